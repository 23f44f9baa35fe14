/*
 * Shoots a ray through a scene subtree and collects what it hits as records. Pick sends the target
 * through TestObject, which prunes by bound or collision volume and descends through TestChildren
 * to TestTriangles; the test kind decides whether objects, volumes or triangles make the records.
 * The list owns the records and m_pkLastResult only points at one of them. Mode flags persist from
 * one pick to the next. Setup restores the defaults and drops the target, so it has to come before
 * the target is set.
 */
#include "world/WdABVPicking.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiRayIntersect.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiSwitchNode.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "platform/Log.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

WdABVPicking::~WdABVPicking() = default;

void WdABVPicking::Setup() {
    Teardown();
    m_fBoxMargin = 0.0f;
    m_iClosestOnly = 0;
    m_iFirstHitOnly = 0;
    m_iTestKind = TEST_OBJECTS;
    m_iCoordinateType = 1;
    m_bFrontFacesOnly = true;
    m_bSkipHidden = false;
    m_bWantTexture = false;
    m_bWantNormal = false;
    m_bSmoothNormal = false;
    m_bWantColor = false;
}

// The last-result pointer goes together with the list, since it points at a record the list owns.
void WdABVPicking::Teardown() {
    ClearResults();
    m_pkLastResult = nullptr;
    m_spTarget = nullptr;
}

// --- picks -------------------------------------------------------------------------------

bool WdABVPicking::Pick(const NiPoint3& kOrigin, const NiPoint3& kDirection, bool bAppend) {
    // An appending pick keeps the earlier records, so the closest choice and the sort below cover
    // old and new hits together.
    if (!bAppend) {
        ClearResults();
        m_pkLastResult = nullptr;
    }
    if (!TestObject(kOrigin, kDirection, m_spTarget)) {
        return false;
    }
    if (m_kResults.empty()) {
        return false;
    }
    // Object records carry no distance to compare, and a first-hit pick keeps the order of the
    // walk, so both leave before the choice by distance.
    if (m_iFirstHitOnly == 1 || m_iTestKind == TEST_OBJECTS || m_kResults.size() == 1) {
        return true;
    }
    if (m_iClosestOnly == 1) {
        // The earlier of two equal distances stays.
        std::size_t uiBest = 0;
        for (std::size_t i = 1; i < m_kResults.size(); ++i) {
            if (m_kResults[uiBest]->m_fDistance > m_kResults[i]->m_fDistance) {
                uiBest = i;
            }
        }
        // Moved out before the clear, which destroys the other records; m_pkLastResult is set
        // again because it may have pointed at one of them.
        std::unique_ptr<Record> spBest = std::move(m_kResults[uiBest]);
        m_kResults.clear();
        m_kResults.push_back(std::move(spBest));
        m_pkLastResult = m_kResults.front().get();
        return true;
    }
    // Exchange sort to ascending distance: 5, 3, 4 becomes 3, 5, 4 and then 3, 4, 5. Only the
    // owning pointers move, so m_pkLastResult stays valid but need not be the last entry any more.
    // Equal distances may change places.
    for (std::size_t i = 0; i < m_kResults.size(); ++i) {
        for (std::size_t j = i + 1; j < m_kResults.size(); ++j) {
            if (m_kResults[i]->m_fDistance > m_kResults[j]->m_fDistance) {
                std::swap(m_kResults[i], m_kResults[j]);
            }
        }
    }
    return true;
}

// The records are triangle hits; bounds only prune the walk. The mode set here stays in force for
// later Pick calls.
bool WdABVPicking::PickByBound(const NiPoint3& kOrigin, const NiPoint3& kDirection) {
    m_iClosestOnly = 0;
    m_iFirstHitOnly = 0;
    m_iTestKind = TEST_TRIANGLES;
    return Pick(kOrigin, kDirection, false);
}

bool WdABVPicking::PickByCollisionData(const NiPoint3& kOrigin, const NiPoint3& kDirection) {
    m_iClosestOnly = 0;
    m_iFirstHitOnly = 0;
    m_iTestKind = TEST_VOLUMES;
    return Pick(kOrigin, kDirection, false);
}

// Leaves the test kind as it was, so that kind decides what is recorded.
bool WdABVPicking::PickAll(const NiPoint3& kOrigin, const NiPoint3& kDirection) {
    m_iClosestOnly = 0;
    m_iFirstHitOnly = 0;
    return Pick(kOrigin, kDirection, false);
}

// The first-hit flag makes Pick return before its choice by distance, so the result is the first
// hit the walk meets, not necessarily the nearest. The closest flag still matters for
// TEST_OBJECTS, see TestChildren.
bool WdABVPicking::PickFirst(const NiPoint3& kOrigin, const NiPoint3& kDirection) {
    m_iClosestOnly = 1;
    m_iFirstHitOnly = 1;
    return Pick(kOrigin, kDirection, false);
}

// --- results -----------------------------------------------------------------------------

NiAVObject* WdABVPicking::GetResultObject(unsigned int uiIndex) const {
    const Record* pkRecord = GetResult(uiIndex);
    return pkRecord ? pkRecord->m_spObject.Get() : nullptr;
}

// Answers -1 when there is no such record, so test for it before using the value as a length.
float WdABVPicking::GetResultDistance(unsigned int uiIndex) const {
    const Record* pkRecord = GetResult(uiIndex);
    return pkRecord ? pkRecord->m_fDistance : -1.0f;
}

// Without a record kPoint keeps the caller's value; GetResultNormal treats its argument the same
// way.
bool WdABVPicking::GetResultPoint(NiPoint3& kPoint, unsigned int uiIndex) const {
    const Record* pkRecord = GetResult(uiIndex);
    if (pkRecord) {
        kPoint = pkRecord->m_kPoint;
    }
    return pkRecord != nullptr;
}

bool WdABVPicking::GetResultNormal(NiPoint3& kNormal, unsigned int uiIndex) const {
    const Record* pkRecord = GetResult(uiIndex);
    if (pkRecord) {
        kNormal = pkRecord->m_kNormal;
    }
    return pkRecord != nullptr;
}

// Each record is its own allocation, so the returned pointer survives growth of the list and ends
// only with the record.
WdABVPicking::Record* WdABVPicking::Append(std::unique_ptr<Record> spRecord) {
    m_kResults.push_back(std::move(spRecord));
    m_pkLastResult = m_kResults.back().get();
    return m_pkLastResult;
}

void WdABVPicking::AddPick(const NiPick& kPick) {
    auto spRecord = std::make_unique<Record>(kPick.m_pkObject);
    spRecord->m_kPoint = kPick.m_kPoint;
    spRecord->m_fDistance = kPick.m_fDistance;
    if (kPick.m_bHasNormal) {
        spRecord->m_kNormal = kPick.m_kNormal;
    }
    Append(std::move(spRecord));
}

// --- the walk ----------------------------------------------------------------------------

bool WdABVPicking::TestObject(const NiPoint3& kOrigin, const NiPoint3& kDirection,
                              NiAVObject* pkObject) {
    // With m_bSkipHidden a culled node takes its whole subtree out of the walk.
    if (!pkObject || (m_bSkipHidden && pkObject->GetAppCulled())) {
        return false;
    }
    auto* pkData = NiDynamicCast<NiCollisionData>(pkObject->GetCollisionObject());
    bool bTestBound = true;
    if (pkObject->GetCollisionObject() && m_iTestKind == TEST_VOLUMES && pkData) {
        // TestVolume answers 1 for a recorded hit, 2 for stop here and 0 for go on. After 0 the
        // bound test is left out, so the children are walked even when the ray misses this
        // object's bound.
        const int iResult = TestVolume(kOrigin, kDirection, *pkData, pkObject);
        if (iResult == 1) {
            return true;
        }
        if (iResult == 2) {
            return false;
        }
        bTestBound = false;
    }
    if (bTestBound && !IntersectRayBound(*pkObject, kOrigin, kDirection)) {
        return false;
    }
    if (auto* pkNode = NiDynamicCast<NiNode>(pkObject)) {
        return TestChildren(kOrigin, kDirection, pkNode);
    }
    if (auto* pkGeometry = NiDynamicCast<NiTriBasedGeom>(pkObject)) {
        return TestTriangles(kOrigin, kDirection, pkGeometry);
    }
    return false;
}

int WdABVPicking::TestVolume(const NiPoint3& kOrigin, const NiPoint3& kDirection,
                             NiCollisionData& kData, NiAVObject* pkObject) {
    auto spRecord = std::make_unique<Record>(pkObject);
    bool bHit = false;
    const NiBoundingVolume* pkVolume = kData.GetWorldABV();
    // Without an active volume, or with a volume type not handled below, bHit stays false and the
    // propagation mode alone decides.
    if (kData.GetCollisionMode() == NiCollisionData::USE_ABV && pkVolume) {
        float fT = 0.0f;
        switch (pkVolume->Type()) {
        case NiBoundingVolume::BOX_BV: {
            const auto& kBox = static_cast<const NiBoxBV&>(*pkVolume);
            const NiPoint3 akAxis[3] = {kBox.GetAxis(0), kBox.GetAxis(1), kBox.GetAxis(2)};
            // The margin widens the box on both sides of each axis: an extent of 3 with a margin
            // of 0.5 reaches 3.5 from the centre.
            const float afExtent[3] = {kBox.GetExtent(0) + m_fBoxMargin,
                                       kBox.GetExtent(1) + m_fBoxMargin,
                                       kBox.GetExtent(2) + m_fBoxMargin};
            NiPoint3 kNormal;
            bHit = RayBox(kOrigin, kDirection, kBox.GetCenter(), akAxis, afExtent, fT, kNormal);
            if (bHit) {
                spRecord->m_kNormal = kNormal;
                spRecord->m_iVolumeKind = VOLUME_BOX;
            }
            break;
        }
        case NiBoundingVolume::SPHERE_BV: {
            const auto& kSphere = static_cast<const NiSphereBV&>(*pkVolume);
            bHit = RaySphere(kOrigin, kDirection, kSphere.GetCenter(), kSphere.GetRadius(), fT);
            if (bHit) {
                spRecord->m_iVolumeKind = VOLUME_SPHERE;
            }
            break;
        }
        case NiBoundingVolume::CAPSULE_BV: {
            const auto& kCapsule = static_cast<const NiCapsuleBV&>(*pkVolume);
            const NiSegment& kSegment = kCapsule.GetSegment();
            bHit = RayCapsule(kOrigin, kDirection, kSegment.m_kOrigin, kSegment.m_kDirection,
                              kCapsule.GetRadius(), fT);
            if (bHit) {
                spRecord->m_iVolumeKind = VOLUME_CAPSULE;
            }
            break;
        }
        default:
            break;
        }
        if (bHit) {
            // The distance counts in lengths of the direction: with a direction of length 2, a hit
            // 10 units away gives 5. It is a true length only for a unit direction.
            spRecord->m_kPoint = kOrigin + kDirection * fT;
            spRecord->m_fDistance = fT;
        }
    }
    // PROPAGATE_NEVER is the one mode that keeps the record; the others only steer the descent,
    // and the record is freed on return.
    switch (kData.GetPropagationMode()) {
    case NiCollisionData::PROPAGATE_ON_SUCCESS:
        return bHit ? 0 : 2;
    case NiCollisionData::PROPAGATE_ON_FAILURE:
    case NiCollisionData::PROPAGATE_ALWAYS:
        return 0;
    case NiCollisionData::PROPAGATE_NEVER:
        if (!bHit) {
            return 2;
        }
        Append(std::move(spRecord));
        return 1;
    default:
        return 2;
    }
}

bool WdABVPicking::TestChildren(const NiPoint3& kOrigin, const NiPoint3& kDirection,
                                NiNode* pkNode) {
    // The node stands for everything below it: its bound was hit, so it is recorded and the walk
    // does not descend.
    if (m_iClosestOnly == 1 && m_iTestKind == TEST_OBJECTS) {
        Append(std::make_unique<Record>(pkNode));
        return true;
    }
    if (auto* pkSwitch = NiDynamicCast<NiSwitchNode>(pkNode)) {
        if (StopAtFirst() && !m_kResults.empty() && m_iTestKind != TEST_VOLUMES) {
            return true;
        }
        // Only the active child is tested; an index outside the array, such as -1, is no hit.
        const int iIndex = pkSwitch->GetIndex();
        if (iIndex < 0 || static_cast<unsigned int>(iIndex) >= pkSwitch->GetArrayCount()) {
            return false;
        }
        return TestObject(kOrigin, kDirection, pkSwitch->GetAt(static_cast<unsigned int>(iIndex)));
    }
    bool bAny = false;
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
        // Checked before each child, so a hit in one sibling ends the loop. In an appending pick a
        // record from an earlier pick ends it too.
        if (StopAtFirst() && !m_kResults.empty()) {
            return true;
        }
        if (NiAVObject* pkChild = pkNode->GetAt(i)) {
            // The call stands left of the || so that it still runs after an earlier child has hit;
            // the other way round, later children would be skipped.
            bAny = TestObject(kOrigin, kDirection, pkChild) || bAny;
        }
    }
    return bAny;
}

bool WdABVPicking::TestTriangles(const NiPoint3& kOrigin, const NiPoint3& kDirection,
                                 NiTriBasedGeom* pkGeometry) {
    if (m_iTestKind == TEST_VOLUMES) {
        return false;
    }
    // The bound test in TestObject already was the hit, so the record names the geometry without a
    // computed point or distance.
    if (m_iTestKind == TEST_OBJECTS) {
        Append(std::make_unique<Record>(pkGeometry));
        return true;
    }
    NiTriBasedGeomData* pkData = pkGeometry->GetTriData();
    if (!pkData) {
        return false;
    }
    const NiMatrix3& kRotate = pkGeometry->GetWorldRotate();
    const NiPoint3& kTranslate = pkGeometry->GetWorldTranslate();
    const float fScale = pkGeometry->GetWorldScale();
    // The ray is divided by the scale below.
    if (fScale == 0.0f) {
        return false;
    }
    // The ray parameter is the same in both spaces.
    const NiPoint3 kModelOrigin = kRotate.MultiplyVectorTransposed(kOrigin - kTranslate) / fScale;
    // Dividing the direction as well as the origin keeps the parameter: at scale 2 a triangle at
    // model x = 5 lies at world x = 10, and both 10 / 1 and 5 / 0.5 give 10.
    const NiPoint3 kModelDirection = kRotate.MultiplyVectorTransposed(kDirection) / fScale;

    const NiPoint3* pkVertices = pkData->GetVertices();
    const std::uint16_t usVertexCount = pkData->GetVertexCount();
    const NiPoint3* pkNormals = pkData->GetNormals();
    const NiPoint2* pkTextures = pkData->GetTextures();
    const NiColorA* pkColors = pkData->GetColors();
    bool bAny = false;
    const std::uint16_t usTriangles = pkData->GetActiveTriangleCount();
    for (std::uint16_t usTriangle = 0; usTriangle < usTriangles; ++usTriangle) {
        if (!pkVertices) {
            platform::LogText(platform::LogLevel::Error, "picking: geometry without positions");
            break;
        }
        std::uint16_t ausCorner[3] = {0, 0, 0};
        // The corners index positions, normals, textures and colours alike, so a triangle with a
        // corner past the vertex count is skipped before anything is read through it.
        if (!pkData->GetTriangleIndices(usTriangle, ausCorner[0], ausCorner[1], ausCorner[2]) ||
            ausCorner[0] >= usVertexCount || ausCorner[1] >= usVertexCount ||
            ausCorner[2] >= usVertexCount) {
            continue;
        }
        const NiPoint3& kP0 = pkVertices[ausCorner[0]];
        const NiPoint3& kP1 = pkVertices[ausCorner[1]];
        const NiPoint3& kP2 = pkVertices[ausCorner[2]];
        NiPoint3 kPoint;
        float fT = 0.0f;
        float fW1 = 0.0f;
        float fW2 = 0.0f;
        if (!IntersectRayTriangle(kModelOrigin, kModelDirection, kP0, kP1, kP2, m_bFrontFacesOnly,
                                  kPoint, fT, fW1, fW2)) {
            continue;
        }
        // Corner 0 gets what the weights of corners 1 and 2 leave: 0.25 and 0.25 leave 0.5. The
        // three weights blend the per-vertex values below.
        const float fW0 = 1.0f - fW1 - fW2;
        auto spRecord = std::make_unique<Record>(pkGeometry);
        // The hit point comes in model space; type 1 takes it back to the world by scale, rotation
        // and translation, the ray's transform undone in reverse.
        spRecord->m_kPoint =
            m_iCoordinateType == 1 ? kTranslate + kRotate * kPoint * fScale : kPoint;
        spRecord->m_fDistance = fT;
        spRecord->m_usTriangle = usTriangle;
        std::copy(std::begin(ausCorner), std::end(ausCorner), spRecord->m_ausCorner);
        if (m_bWantTexture && pkTextures) {
            const NiPoint2& kT0 = pkTextures[ausCorner[0]];
            const NiPoint2& kT1 = pkTextures[ausCorner[1]];
            const NiPoint2& kT2 = pkTextures[ausCorner[2]];
            spRecord->m_kTexture = NiPoint2(fW0 * kT0.x + fW1 * kT1.x + fW2 * kT2.x,
                                            fW0 * kT0.y + fW1 * kT1.y + fW2 * kT2.y);
        }
        if (m_bWantNormal) {
            if (m_bSmoothNormal && pkNormals) {
                spRecord->m_kNormal = pkNormals[ausCorner[0]] * fW0 +
                                      pkNormals[ausCorner[1]] * fW1 + pkNormals[ausCorner[2]] * fW2;
            } else {
                // The corner order sets the side this flat normal points to. Rotation alone takes
                // it to the world, since a translation or a positive uniform scale does not turn a
                // direction.
                NiPoint3 kNormal = (kP1 - kP0).Cross(kP2 - kP0);
                kNormal.Unitize();
                spRecord->m_kNormal = m_iCoordinateType == 1 ? kRotate * kNormal : kNormal;
            }
        }
        if (m_bWantColor && pkColors) {
            const NiColorA& kC0 = pkColors[ausCorner[0]];
            const NiColorA& kC1 = pkColors[ausCorner[1]];
            const NiColorA& kC2 = pkColors[ausCorner[2]];
            spRecord->m_kColor = NiColorA(fW0 * kC0.r + fW1 * kC1.r + fW2 * kC2.r,
                                          fW0 * kC0.g + fW1 * kC1.g + fW2 * kC2.g,
                                          fW0 * kC0.b + fW1 * kC1.b + fW2 * kC2.b,
                                          fW0 * kC0.a + fW1 * kC1.a + fW2 * kC2.a);
        }
        Append(std::move(spRecord));
        bAny = true;
        // Ends at the first hit in triangle order, which need not be the nearest.
        if (StopAtFirst()) {
            return true;
        }
    }
    return bAny;
}

// --- volume tests ------------------------------------------------------------------------

bool WdABVPicking::RayBox(const NiPoint3& kOrigin, const NiPoint3& kDirection,
                          const NiPoint3& kCenter, const NiPoint3 (&akAxis)[3],
                          const float (&afExtent)[3], float& fT, NiPoint3& kNormal) {
    // Each axis narrows the stretch from fEntry to fExit in which the ray lies between that axis's
    // two faces. The box is missed once the stretch is empty or wholly behind the origin.
    float fEntry = -FLT_MAX;
    float fExit = FLT_MAX;
    int iEntryAxis = -1;
    int iExitAxis = -1;
    const NiPoint3 kToCenter = kCenter - kOrigin;
    for (int i = 0; i < 3; ++i) {
        const float fF = akAxis[i].Dot(kToCenter);
        const float fG = akAxis[i].Dot(kDirection);
        if (std::fabs(fG) > 1e-7f) {
            // With the centre 10 ahead, extent 2 and fG = 1 the faces lie at 12 and 8, swapped to
            // 8 and 12. For a ray running against the axis they come out in order.
            float fT1 = (fF + afExtent[i]) / fG;
            float fT2 = (fF - afExtent[i]) / fG;
            if (fT1 > fT2) {
                std::swap(fT1, fT2);
            }
            if (fT1 > fEntry) {
                fEntry = fT1;
                iEntryAxis = i;
            }
            if (fT2 < fExit) {
                fExit = fT2;
                iExitAxis = i;
            }
            if (fEntry > fExit || fExit < 0.0f) {
                return false;
            }
        } else if (std::fabs(fF) > afExtent[i]) {
            // The ray runs parallel to these faces: outside them it can never get between them,
            // while inside them the axis sets no limit.
            return false;
        }
    }
    int iAxis = -1;
    // From inside the box the entry lies behind the origin, so the exit is given: a centre 1 ahead
    // with extent 2 yields -1 and 3, hence 3.
    if (fEntry > 0.0f) {
        fT = fEntry;
        iAxis = iEntryAxis;
    } else {
        fT = fExit;
        iAxis = iExitAxis;
    }
    // No axis was chosen, as with a zero direction from inside the box, so there is no face to
    // report.
    if (iAxis < 0) {
        return false;
    }
    kNormal = akAxis[iAxis];
    // The normal is turned against the ray, whichever of the axis's two faces was hit.
    if (kNormal.Dot(kDirection) > 0.0f) {
        kNormal = -kNormal;
    }
    return true;
}

bool WdABVPicking::RaySphere(const NiPoint3& kOrigin, const NiPoint3& kDirection,
                             const NiPoint3& kCenter, float fRadius, float& fT) {
    const NiPoint3 kFromCenter = kOrigin - kCenter;
    const float fB = kFromCenter.SqrLength();
    const float fC = fB - fRadius * fRadius;
    // An origin inside or on the sphere is a hit at 0, whereas RayBox and RayCapsule give the way
    // out from inside.
    if (fC <= 0.0f) {
        fT = 0.0f;
        return true;
    }
    const float fA = kFromCenter.Dot(kDirection);
    const float fDD = kDirection.SqrLength();
    // Misses when the ray does not approach the centre or the discriminant is negative. With the
    // centre 10 ahead, radius 2 and a unit direction, fA is -10 and fC is 96, so 100 - 96 = 4 and
    // t = 10 - 2 = 8.
    if (fA >= 0.0f || fA * fA < fC * fDD || fDD == 0.0f) {
        return false;
    }
    // The nearer root of |origin + t d - centre| = r, a distance for a unit direction, so
    // the point lies on the sphere also for rays not aimed at its centre.
    fT = (-fA - std::sqrt(std::max(fA * fA - fC * fDD, 0.0f))) / fDD;
    return true;
}

bool WdABVPicking::RayCapsule(const NiPoint3& kOrigin, const NiPoint3& kDirection,
                              const NiPoint3& kStart, const NiPoint3& kAxis, float fRadius,
                              float& fT) {
    NiPoint3 akPoints[2];
    float afT[2] = {0.0f, 0.0f};
    int iCount = 0;
    if (!RayCapsuleIntersect(kOrigin, kDirection, kStart, kAxis, fRadius, akPoints, afT, iCount)) {
        return false;
    }
    // The two hits come in no fixed order, so the smaller is taken. From inside the capsule only
    // the exit is left.
    fT = iCount > 1 ? std::min(afT[0], afT[1]) : afT[0];
    return true;
}

namespace {

// The capsule test works in double because its quadratics subtract squares of similar size, where
// float would lose digits.
struct AbvVec {
    double x, y, z;
    AbvVec operator-(const AbvVec& o) const { return {x - o.x, y - o.y, z - o.z}; }
    AbvVec operator*(double s) const { return {x * s, y * s, z * s}; }
    double Dot(const AbvVec& o) const { return x * o.x + y * o.y + z * o.z; }
    AbvVec Cross(const AbvVec& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    double Length() const { return std::sqrt(Dot(*this)); }
};

AbvVec AbvFrom(const NiPoint3& kPoint) { return {kPoint.x, kPoint.y, kPoint.z}; }

// Roots of a t^2 + 2 b t + c = 0 in increasing order; the count.
int AbvSolve(double fA, double fB, double fC, double (&afRoot)[2]) {
    if (fA == 0.0) {
        return 0;
    }
    // With 2b as the middle term the factor 4 drops out: 1, -10, 96 gives 100 - 96 = 4 and the
    // roots 8 and 12. The increasing order needs fA above 0, which holds for the sums of squares
    // passed in.
    const double fDisc = fB * fB - fA * fC;
    if (fDisc < 0.0) {
        return 0;
    }
    const double fRoot = std::sqrt(fDisc);
    afRoot[0] = (-fB - fRoot) / fA;
    afRoot[1] = (-fB + fRoot) / fA;
    return fDisc == 0.0 ? 1 : 2;
}

} // namespace

// Solves in a frame with the segment's start at the origin and its axis along z, so the segment
// runs from z = 0 to fLength. Gives up to two hits, unsorted, with parameters in lengths of
// kDirection; iCount is 0 on failure.
bool RayCapsuleIntersect(const NiPoint3& kOrigin, const NiPoint3& kDirection,
                         const NiPoint3& kStart, const NiPoint3& kAxis, float fRadius,
                         NiPoint3 (&akPoints)[2], float (&afT)[2], int& iCount) {
    iCount = 0;
    const AbvVec kAxisD = AbvFrom(kAxis);
    const double fLength = kAxisD.Length();
    const double fR = fRadius;
    // A capsule without length is a sphere at its start.
    const AbvVec kA = fLength > 0.0 ? kAxisD * (1.0 / fLength) : AbvVec{0.0, 0.0, 1.0};
    // u across the axis: built from x or y, whichever lies less along it.
    AbvVec kU = std::fabs(kA.x) < std::fabs(kA.y) ? AbvVec{0.0, -kA.z, kA.y}
                                                  : AbvVec{kA.z, 0.0, -kA.x};
    // The choice above never yields a zero vector for a unit axis, so the division holds.
    kU = kU * (1.0 / kU.Length());
    const AbvVec kV = kU.Cross(kA);

    const AbvVec kD = AbvFrom(kDirection);
    const AbvVec kM = AbvFrom(kOrigin) - AbvFrom(kStart);
    AbvVec kLd{kU.Dot(kD), kV.Dot(kD), kA.Dot(kD)};
    const double fDirLength = kLd.Length();
    if (fDirLength < 1.1920929e-7) {
        return false;
    }
    // The local direction gets unit length, so the roots below are true distances; multiplying by
    // fK turns them back into parameters of the caller's direction.
    const double fK = 1.0 / fDirLength;
    kLd = kLd * fK;
    const AbvVec kLo{kU.Dot(kM), kV.Dot(kM), kA.Dot(kM)};

    double afFound[2] = {0.0, 0.0};
    int iFound = 0;
    if (std::fabs(kLd.z) >= 0.9999999) {
        // Along the axis: both caps or nothing.
        const double fH2 = fR * fR - kLo.x * kLo.x - kLo.y * kLo.y;
        if (fH2 < 0.0) {
            return false;
        }
        // Half the chord through a cap at the ray's distance from the axis: radius 5 and distance
        // 3 give 4. With length 10 and a start at z = -14 going up, a unit direction meets the
        // caps at 10 and 28.
        const double fH = std::sqrt(fH2);
        if (kLd.z < 0.0) {
            afFound[0] = (kLo.z + fH) * fK;
            afFound[1] = -(fLength - kLo.z + fH) * fK;
        } else {
            afFound[0] = -(kLo.z + fH) * fK;
            afFound[1] = (fLength - kLo.z + fH) * fK;
        }
        iFound = 2;
    } else {
        double afRoot[2];
        // The infinite cylinder, within the segment.
        const int iCylinder =
            AbvSolve(kLd.x * kLd.x + kLd.y * kLd.y, kLo.x * kLd.x + kLo.y * kLd.y,
                     kLo.x * kLo.x + kLo.y * kLo.y - fR * fR, afRoot);
        // A line crosses the capsule's surface at most twice, so two hits suffice. Roots beyond
        // the segment's ends are left to the caps.
        for (int i = 0; i < iCylinder && iFound < 2; ++i) {
            const double fZ = kLo.z + afRoot[i] * kLd.z;
            if (fZ >= 0.0 && fZ <= fLength) {
                afFound[iFound++] = afRoot[i];
            }
        }
        // The caps: the sphere at the start below it, the one at the end above it.
        for (int iCap = 0; iCap < 2 && iFound < 2; ++iCap) {
            const AbvVec kC{0.0, 0.0, iCap == 0 ? 0.0 : fLength};
            const AbvVec kOc = kLo - kC;
            const int iSphere = AbvSolve(1.0, kOc.Dot(kLd), kOc.Dot(kOc) - fR * fR, afRoot);
            for (int i = 0; i < iSphere && iFound < 2; ++i) {
                const double fZ = kLo.z + afRoot[i] * kLd.z;
                // Only the outer half of each sphere belongs to the surface; the inner half lies
                // within the capsule. For a capsule without length the two halves make up the
                // whole sphere.
                if (iCap == 0 ? fZ <= 0.0 : fZ >= fLength) {
                    afFound[iFound++] = afRoot[i];
                }
            }
        }
        for (int i = 0; i < iFound; ++i) {
            afFound[i] *= fK;
        }
    }
    for (int i = 0; i < iFound; ++i) {
        // Hits behind the origin are dropped, which leaves one from inside and none when the
        // capsule lies behind.
        if (afFound[i] >= 0.0) {
            const double fTi = afFound[i];
            akPoints[iCount] = NiPoint3(static_cast<float>(kOrigin.x + fTi * kDirection.x),
                                        static_cast<float>(kOrigin.y + fTi * kDirection.y),
                                        static_cast<float>(kOrigin.z + fTi * kDirection.z));
            afT[iCount] = static_cast<float>(fTi);
            ++iCount;
        }
    }
    return iCount > 0;
}
