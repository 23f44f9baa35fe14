#pragma once
// What a ray hits and where: walks a scene from a target node, culls subtrees by their
// world bounding spheres and tests either the triangles of the geometries or the
// collision volumes (boxes, spheres, capsules) the map objects carry. Hits come back as
// records with point, distance, normal, texture coordinate and colour, sorted by distance
// (or only the nearest). The engine's collision library hands its own picks to it too.

#include "engine/collision/NiPickResultSink.h"
#include "engine/core/NiAVObject.h"
#include "engine/core/NiColor.h"
#include "engine/core/NiPoint2.h"
#include "engine/core/NiPoint3.h"

#include <cstdint>
#include <memory>
#include <vector>

class NiBoxBV;
class NiCapsuleBV;
class NiCollisionData;
class NiNode;
class NiTriBasedGeom;

class WdABVPicking : public NiPickResultSink {
public:
    enum TestKind : int { TEST_OBJECTS = 0, TEST_TRIANGLES = 1, TEST_VOLUMES = 2 };
    enum VolumeKind : int { VOLUME_NONE = -1, VOLUME_SPHERE = 0, VOLUME_BOX = 1, VOLUME_CAPSULE = 2 };

    struct Record {
        explicit Record(NiAVObject* pkObject) : m_spObject(pkObject) {}
        NiAVObjectPtr m_spObject;
        NiPoint3 m_kPoint{0.0f, 0.0f, 0.0f};
        float m_fDistance = 0.0f; // the ray parameter: a distance for a unit direction
        std::uint16_t m_usTriangle = 0;
        std::uint16_t m_ausCorner[3] = {0, 0, 0};
        NiPoint2 m_kTexture{0.0f, 0.0f};
        NiPoint3 m_kNormal{0.0f, 0.0f, 0.0f};
        NiColorA m_kColor{0.0f, 0.0f, 0.0f, 1.0f};
        int m_iVolumeKind = VOLUME_NONE;
    };

    WdABVPicking() = default;
    ~WdABVPicking() override;
    WdABVPicking(const WdABVPicking&) = delete;
    WdABVPicking& operator=(const WdABVPicking&) = delete;

    // Back to a fresh picker with the test kind of the object level.
    void Setup();
    // Drops the results and the target.
    void Teardown();

    // Picks from the target: false when nothing was hit. Without `bAppend` the previous
    // results go first.
    bool Pick(const NiPoint3& kOrigin, const NiPoint3& kDirection, bool bAppend);
    // Every hit, by triangles / by collision volumes / with the test kind as set.
    bool PickByBound(const NiPoint3& kOrigin, const NiPoint3& kDirection);
    bool PickByCollisionData(const NiPoint3& kOrigin, const NiPoint3& kDirection);
    bool PickAll(const NiPoint3& kOrigin, const NiPoint3& kDirection);
    // The first hit only.
    bool PickFirst(const NiPoint3& kOrigin, const NiPoint3& kDirection);
    void ClearResults() { m_kResults.clear(); }

    unsigned int GetResultCount() const { return static_cast<unsigned int>(m_kResults.size()); }
    const Record* GetResult(unsigned int uiIndex) const {
        return uiIndex < m_kResults.size() ? m_kResults[uiIndex].get() : nullptr;
    }
    const Record* GetLastResult() const { return m_pkLastResult; }
    // Null / -1 / false past the results.
    NiAVObject* GetResultObject(unsigned int uiIndex) const;
    float GetResultDistance(unsigned int uiIndex) const;
    bool GetResultPoint(NiPoint3& kPoint, unsigned int uiIndex) const;
    bool GetResultNormal(NiPoint3& kNormal, unsigned int uiIndex) const;

    // --- options, set by the owner ---------------------------------------------------
    void SetTarget(NiAVObject* pkTarget) { m_spTarget = pkTarget; }
    NiAVObject* GetTarget() const { return m_spTarget; }
    float m_fBoxMargin = 0.0f;
    int m_iClosestOnly = 0;
    int m_iFirstHitOnly = 0;
    int m_iTestKind = TEST_TRIANGLES;
    int m_iCoordinateType = 1; // 1: world space, else the hit geometry's model space
    bool m_bFrontFacesOnly = true;
    bool m_bSkipHidden = false;
    bool m_bWantTexture = false;
    bool m_bWantNormal = false;
    bool m_bSmoothNormal = false;
    bool m_bWantColor = false;

    // --- the engine's pick sink --------------------------------------------------------
    bool GetCullBackFaces() const override { return m_bFrontFacesOnly; }
    bool GetWantsNormals() const override { return m_bWantNormal; }
    void AddPick(const NiPick& kPick) override;

    // --- the volume tests ----------------------------------------------------------------
    // The ray against a box (centre, unit axes, half-extents): the entry parameter, or
    // the exit one for an origin inside, with the face's normal turned against the ray.
    static bool RayBox(const NiPoint3& kOrigin, const NiPoint3& kDirection, const NiPoint3& kCenter,
                       const NiPoint3 (&akAxis)[3], const float (&afExtent)[3], float& fT,
                       NiPoint3& kNormal);
    // The ray against a sphere: the entry parameter, 0 for an origin inside.
    static bool RaySphere(const NiPoint3& kOrigin, const NiPoint3& kDirection,
                          const NiPoint3& kCenter, float fRadius, float& fT);
    // The ray against a capsule (start point, axis vector from start to end, radius), in
    // double precision: the nearest parameter >= 0.
    static bool RayCapsule(const NiPoint3& kOrigin, const NiPoint3& kDirection,
                           const NiPoint3& kStart, const NiPoint3& kAxis, float fRadius, float& fT);

private:
    bool TestObject(const NiPoint3& kOrigin, const NiPoint3& kDirection, NiAVObject* pkObject);
    // 0 go on into the object, 1 recorded, 2 skip it.
    int TestVolume(const NiPoint3& kOrigin, const NiPoint3& kDirection, NiCollisionData& kData,
                   NiAVObject* pkObject);
    bool TestChildren(const NiPoint3& kOrigin, const NiPoint3& kDirection, NiNode* pkNode);
    bool TestTriangles(const NiPoint3& kOrigin, const NiPoint3& kDirection,
                       NiTriBasedGeom* pkGeometry);
    Record* Append(std::unique_ptr<Record> spRecord);
    bool StopAtFirst() const { return m_iClosestOnly == 1 && m_iFirstHitOnly == 1; }

    NiAVObjectPtr m_spTarget;
    std::vector<std::unique_ptr<Record>> m_kResults;
    Record* m_pkLastResult = nullptr;
};

// The points where a ray (origin, direction) meets a capsule (start point, axis vector,
// radius), in double precision, and their ray parameters, in the order found; only
// parameters >= 0 are kept (at most two). False when there is none.
bool RayCapsuleIntersect(const NiPoint3& kOrigin, const NiPoint3& kDirection,
                         const NiPoint3& kStart, const NiPoint3& kAxis, float fRadius,
                         NiPoint3 (&akPoints)[2], float (&afT)[2], int& iCount);
