#pragma once
// Oriented-box trees over the triangles of one mesh. Each node holds an oriented box
// around its triangles and has two children or none; a leaf holds one triangle. The
// collision data of an object tested by its triangles builds one tree on first use
// (NiOBBRoot) and keeps it.
//
// The tree is built once in the mesh's model space. Boxes reach world space lazily: the
// root counts the changes of the world transform it is given, and a node recomputes its
// world box from the object's current world transform only when the count passed to it
// differs from the one it last saw.
//
// Two trees are tested against each other over a time step: boxes that cannot meet
// during the step prune whole subtrees, and where two leaves meet (both depth limits
// unlimited) their moving triangles decide. Contacts go to the callbacks of the objects'
// collision data. A tree can also be walked by a ray for picking.
//
// The leaves point into the collision data's world vertex copy, which must outlive the
// tree and must not be reallocated while it lives. The root keeps all nodes of its tree
// in two blocks (a tree of n triangles has at most n leaves and n - 1 other nodes) and
// frees them together.

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionGroup.h"
#include "engine/core/NiTransform.h"

#include <cstdint>
#include <memory>

class NiAVObject;
class NiOBBLeaf;
class NiOBBNode;
class NiPickResultSink;
struct NiOBBBuild;

class NiOBBRoot {
public:
    // triangles: three vertex indices per triangle (triangle j at 3j, 3j + 1, 3j + 2),
    // every index below the vertex count. With one triangle the root node is its leaf;
    // otherwise a node is built over all of them, splitting while a range holds more
    // than minSplit triangles (every triangle ends in a leaf for minSplit <= 1). The
    // triangle list and model vertices are read here only. Callers give a mesh without
    // triangles no tree.
    NiOBBRoot(std::uint16_t triangleCount, const std::uint16_t* triangles,
              const NiPoint3* modelVertices, NiPoint3* worldVertices, int minSplit);
    virtual ~NiOBBRoot();
    NiOBBRoot(const NiOBBRoot&) = delete;
    NiOBBRoot& operator=(const NiOBBRoot&) = delete;

    // Copies the transform and advances the change count when it differs from the last.
    void UpdateWorldTransform(const NiTransform& world);

    // The boxes of the two trees meet during the step (leaf boxes meeting count: no
    // triangle is tested). False against itself.
    virtual bool TestCollision(NiOBBRoot* other, NiAVObject* object0, NiAVObject* object1,
                               int depth0, int depth1);
    // The contacts of the two trees; the first whose callbacks answer nonzero ends the
    // search with that answer (0 when none did, and against itself). found is set when
    // a contact was found.
    virtual int FindCollisions(NiOBBRoot* other, NiAVObject* groupObject0, NiAVObject* groupObject1,
                               NiAVObject* object0, NiAVObject* object1, int depth0, int depth1,
                               bool* found);
    // Hands the sink every triangle the ray hits; `hit` ends with the result of the last
    // triangle tested. `stamp` must be the change count after UpdateWorldTransform with
    // the object's world transform. Returns 0.
    virtual int FindRayIntersections(const NiPoint3& origin, const NiPoint3& direction,
                                     NiPickResultSink& pick, bool* hit, NiAVObject* object,
                                     std::uint32_t stamp);

    float m_fDeltaTime = 0.0f; // set before each query: the time step
    NiPoint3 m_kVelocity;      // and the object's world velocity

    NiOBBNode* GetRootNode() const { return m_pkRoot; }
    const NiTransform& GetWorldTransform() const { return m_kWorld; }
    std::uint32_t GetChangeCount() const { return m_uiChangeCount; }

private:
    std::unique_ptr<NiOBBNode[]> m_pkNodeStore;
    std::unique_ptr<NiOBBLeaf[]> m_pkLeafStore;
    NiOBBNode* m_pkRoot = nullptr; // in one of the stores
    NiTransform m_kWorld;
    std::uint32_t m_uiChangeCount = 0;
};

class NiOBBNode {
public:
    virtual ~NiOBBNode() = default;
    NiOBBNode(const NiOBBNode&) = delete;
    NiOBBNode& operator=(const NiOBBNode&) = delete;

    virtual bool IsLeaf() const { return false; }
    virtual bool TestCollision(NiOBBNode* other, NiAVObject* object0, NiAVObject* object1,
                               int depth0, int depth1, std::uint32_t stamp0, std::uint32_t stamp1);
    virtual int FindCollisions(NiOBBNode* other, NiAVObject* groupObject0, NiAVObject* groupObject1,
                               NiAVObject* object0, NiAVObject* object1, int depth0, int depth1,
                               std::uint32_t stamp0, std::uint32_t stamp1, bool* found);
    virtual int FindRayIntersections(const NiPoint3& origin, const NiPoint3& direction,
                                     NiPickResultSink& pick, bool* hit, NiAVObject* object,
                                     std::uint32_t stamp);

    bool HasChildren() const { return m_pkChild0 || m_pkChild1; }
    NiOBBNode* GetChild0() const { return m_pkChild0; }
    NiOBBNode* GetChild1() const { return m_pkChild1; }
    NiOBBRoot* GetRoot() const { return m_pkRoot; }
    const NiBoxBV& GetModelBox() const { return m_kModelBox; }
    const NiBoxBV& GetWorldBox() const { return m_kWorldBox; }
    std::uint32_t GetStamp() const { return m_uiStamp; }

    // World box = the model box under the transform.
    void UpdateWorldBox(const NiTransform& world);
    // The moving-box test of the two world boxes over this root's step.
    bool TestMovingBoxes(const NiOBBNode& other) const;
    // The unit normal of the world box at a point: a flat box answers with the axis of
    // its zero extent, otherwise the direction in which the box's quadratic form grows.
    void GetBoxNormal(const NiPoint3& point, NiPoint3& normal) const;
    // Runs the callbacks of the record's objects: 2 when either answered 2, else 1 when
    // either answered nonzero, else 0. Object 1's callback sees the record turned to its
    // view (group objects and normals swapped).
    static int ReportContact(NiCollisionGroup::Intersect& record);

    // Recomputes the world box from the object's world transform when the stamp differs
    // from the one it was made for.
    void LazyUpdate(const NiAVObject* object, std::uint32_t stamp);
    // Both world boxes brought up to date, then whether they meet during the step; false
    // without another node.
    bool MeetsDuringStep(NiOBBNode* other, const NiAVObject* object0, const NiAVObject* object1,
                         std::uint32_t stamp0, std::uint32_t stamp1);
    // The contact of two meeting boxes: at rest, time 0 and the midpoint of the centres;
    // moving, the first contact of the two boxes (none when they stay apart).
    int FindBoxContact(NiOBBNode* other, NiAVObject* groupObject0, NiAVObject* groupObject1,
                       NiAVObject* object0, NiAVObject* object1, bool* found);
    // The half-line origin + t direction (t >= 0) meets the world box.
    bool RayHitsWorldBox(const NiPoint3& origin, const NiPoint3& direction) const;

protected:
    friend class NiOBBRoot;
    friend struct NiOBBBuild;

    NiOBBNode() = default;

    NiBoxBV m_kModelBox;
    NiBoxBV m_kWorldBox;
    NiOBBRoot* m_pkRoot = nullptr;
    NiOBBNode* m_pkChild0 = nullptr; // the triangles on the positive side
    NiOBBNode* m_pkChild1 = nullptr;
    std::uint32_t m_uiStamp = 0;
};

class NiOBBLeaf : public NiOBBNode {
public:
    bool IsLeaf() const override { return true; }
    bool TestCollision(NiOBBNode* other, NiAVObject* object0, NiAVObject* object1, int depth0,
                       int depth1, std::uint32_t stamp0, std::uint32_t stamp1) override;
    int FindCollisions(NiOBBNode* other, NiAVObject* groupObject0, NiAVObject* groupObject1,
                       NiAVObject* object0, NiAVObject* object1, int depth0, int depth1,
                       std::uint32_t stamp0, std::uint32_t stamp1, bool* found) override;
    int FindRayIntersections(const NiPoint3& origin, const NiPoint3& direction,
                             NiPickResultSink& pick, bool* hit, NiAVObject* object,
                             std::uint32_t stamp) override;

    // The triangle's corners in the world vertex copy, in the order of its indices.
    NiPoint3* const* GetVertices() const { return m_apkVertex; }

protected:
    friend class NiOBBRoot;
    friend struct NiOBBBuild;

    NiOBBLeaf() = default;
    // The box of triangle `triangle` of the list.
    void Build(NiOBBRoot* root, std::uint16_t triangle, const std::uint16_t* triangles,
               const NiPoint3* modelVertices, NiPoint3* worldVertices);

private:
    // The moving triangles of two leaves: the earliest touch of an edge of one with the
    // other triangle.
    int FindTriangleContact(NiOBBLeaf* other, NiAVObject* groupObject0, NiAVObject* groupObject1,
                            NiAVObject* object0, NiAVObject* object1, bool* found);

    NiPoint3* m_apkVertex[3] = {nullptr, nullptr, nullptr};
};
