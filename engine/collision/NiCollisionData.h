#pragma once
// The collision data of a scene object, hung in its collision-object slot: how the object
// is tested (collision mode), whether the test goes on into its children (propagation
// mode), the bounding volume that stands for it, how fast it moves during a query's
// time step, and the callback that hears of its contacts.
//
// The data keeps the bounding volume in the object's model space and a volume of the
// same kind in world space, refreshed from it on every change of the object's world
// transform. Objects tested by their triangles also get, on first use, a world-space copy
// of their vertices (recomputed on use after the world transform changed) and an
// oriented-box tree over their triangles.
//
// In files: after the collision-object part, the propagation and collision modes (one
// legacy code before 10.0.1.6), a byte telling whether a volume follows, and the volume.
// Velocities, callbacks, vertex copies and trees are not stored.

#include "engine/collision/NiBoundingVolume.h"
#include "engine/collision/NiCollisionGroup.h"
#include "engine/core/NiCollisionObject.h"
#include "engine/core/NiPoint3.h"

#include <cstdint>
#include <memory>

class NiGeometryData;
class NiOBBRoot;

class NiCollisionData : public NiCollisionObject {
    NiDeclareRTTI;

public:
    enum CollisionMode : int {
        USE_OBB = 0,     // triangles through the oriented-box tree
        USE_TRI = 1,     // triangles one by one
        USE_ABV = 2,     // the object's own bounding volume
        NOTEST = 3,      // never tested itself; only the propagation mode matters
        USE_NIBOUND = 4, // the scene graph's world bounding sphere
    };
    enum PropagationMode : int {
        PROPAGATE_ON_SUCCESS = 0,
        PROPAGATE_ON_FAILURE = 1,
        PROPAGATE_ALWAYS = 2,
        PROPAGATE_NEVER = 3,
    };
    // A contact callback: one of NiCollisionGroup's COLLIDE_ answers.
    using CollideCallback = int (*)(NiCollisionGroup::Intersect& intersect);

    // Unbound, or bound to the object (which then holds this data).
    explicit NiCollisionData(NiAVObject* sceneObject = nullptr);
    ~NiCollisionData() override;
    NiCollisionData(const NiCollisionData&) = delete;
    NiCollisionData& operator=(const NiCollisionData&) = delete;

    static NiObject* CreateObject();

    // --- modes ------------------------------------------------------------------------
    // Also marks a geometry's data to keep its arrays for modes USE_OBB and USE_TRI.
    void SetCollisionMode(int mode);
    int GetCollisionMode() const { return m_eCollisionMode; }
    void SetPropagationMode(int mode) { m_ePropagationMode = mode; }
    int GetPropagationMode() const { return m_ePropagationMode; }
    // Whether children are tested after the object's own test found (or not) a contact.
    static bool ShouldPropagate(int mode, bool found);

    // --- volumes ------------------------------------------------------------------------
    // Takes the model-space volume over (null removes it) and makes its world volume, at
    // once from the bound object's world transform.
    void SetLocalBoundingVolume(std::unique_ptr<NiBoundingVolume> volume);
    NiBoundingVolume* GetModelABV() const { return m_pkModelABV.get(); }
    NiBoundingVolume* GetWorldABV() const { return m_pkWorldABV.get(); }
    // The world volume from the model volume and the object's current world transform.
    void RefreshWorldABV(const NiAVObject& object);
    // Fits a box to the model vertices of triangle geometry without a volume that has
    // more than 25 vertices (the first test's cheap gate); false when none was made.
    bool FitModelABV(NiAVObject& object);

    // --- motion and callbacks -----------------------------------------------------------
    void SetLocalVelocity(const NiPoint3& velocity) { m_kLocalVelocity = velocity; }
    const NiPoint3& GetLocalVelocity() const { return m_kLocalVelocity; }
    // Per unit of time, for the next queries.
    void SetWorldVelocity(const NiPoint3& velocity) { m_kWorldVelocity = velocity; }
    const NiPoint3& GetWorldVelocity() const { return m_kWorldVelocity; }
    void SetCollideCallback(CollideCallback callback) { m_pfnCollideCallback = callback; }
    CollideCallback GetCollideCallback() const { return m_pfnCollideCallback; }
    // The caller's; the library never reads it.
    void SetCollideCallbackData(void* data) { m_pvCollideCallbackData = data; }
    void* GetCollideCallbackData() const { return m_pvCollideCallbackData; }
    // Run the callbacks even where a propagation mode would keep them quiet.
    void SetAlwaysReport(bool always) { m_bAlwaysReport = always; }
    bool GetAlwaysReport() const { return m_bAlwaysReport; }

    // --- triangles --------------------------------------------------------------------
    // Makes the world vertex copy of triangle geometry with vertices, when there is none;
    // false without one.
    bool MakeWorldVertices(NiAVObject& object);
    // Recomputes the copy from the geometry's active vertices when it is out of date.
    void RefreshWorldVertices(NiAVObject& object);
    NiPoint3* GetWorldVertices() const { return m_pkWorldVertices.get(); }
    std::uint16_t GetWorldVertexCount() const { return m_usNumVertices; }
    std::uint16_t GetTriangleCount() const { return m_usNumTriangles; }
    bool AreWorldVerticesDirty() const { return m_bWorldVerticesDirty; }
    // Triangle `triangle` of the object: pointers to its corners in the world copy and,
    // when `model` is given, in the model vertices. False for a triangle that does not
    // exist, indexes past either array, or has two equal indices.
    bool GetWorldTriangle(const NiAVObject& object, std::uint16_t triangle,
                          const NiPoint3* world[3], const NiPoint3** model = nullptr) const;
    // Builds the tree of triangle geometry (its world copy made first) when there is
    // none; false without one.
    bool MakeOBBTree(NiAVObject& object, int minSplit);
    NiOBBRoot* GetOBBRoot() const { return m_pkOBBRoot.get(); }

    // --- collision-object slots -----------------------------------------------------------
    void SetSceneObject(NiAVObject* sceneObject) override;
    void UpdateWorldData() override;
    // The geometry's data changed: the vertex copy, the tree and a box the first test
    // fitted to the old vertices go, to be made again from the new data on next use.
    void RebuildWorldData() override;
    // An old file's object record: the legacy propagation code and, when flagged, a
    // bounding volume read from the stream.
    bool InitializeFromRecord(const Record& record) override;
    // Files before 10.0.1.6 stored a legacy code in place of both modes.
    void ConvertOldData(std::uint32_t version, void* data) override;

    // --- stream and clone -----------------------------------------------------------------
    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    void AfterResolveLinks(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    // Same class, both bound or both not, equal modes, and model volumes of the same kind
    // (their contents are not compared) or none on both.
    bool EqualsObject(const NiObject* other) const override;
    void AddDebugStrings(NiDebugStringArray& strings) const override;

    // --- helpers ------------------------------------------------------------------------
    // The data of a geometry (null for anything else); modes USE_OBB and USE_TRI also
    // mark it to keep positions, normals, indices and bone data after upload.
    static NiGeometryData* GetGeometryData(NiAVObject* object, int collisionMode);
    // Gives every triangle geometry of the subtree without a collision object data of its
    // own (the mode, PROPAGATE_NEVER).
    static void CreateCollisionDataForSubtree(NiAVObject* object, int collisionMode);
    // The nearest strict ancestor with a collision object, or null.
    static NiAVObject* FindCollisionAncestor(NiAVObject* object);

private:
    NiPoint3 m_kLocalVelocity;
    NiPoint3 m_kWorldVelocity;
    int m_ePropagationMode = PROPAGATE_ALWAYS;
    int m_eCollisionMode = NOTEST;
    std::unique_ptr<NiBoundingVolume> m_pkModelABV;
    std::unique_ptr<NiBoundingVolume> m_pkWorldABV;
    std::unique_ptr<NiOBBRoot> m_pkOBBRoot;
    CollideCallback m_pfnCollideCallback = nullptr;
    void* m_pvCollideCallbackData = nullptr;
    std::unique_ptr<NiPoint3[]> m_pkWorldVertices;
    bool m_bWorldVerticesDirty = false;
    std::uint16_t m_usNumVertices = 0;
    std::uint16_t m_usNumTriangles = 0;
    bool m_bAlwaysReport = false;
    bool m_bFittedABV = false; // the model volume is a box fitted by the first test
};

NiSmartPointer(NiCollisionData);
