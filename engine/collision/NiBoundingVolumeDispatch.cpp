// The dispatch tables of the pair tests, indexed by the kind codes of the two operands
// (or of the volume, against a triangle). An empty cell is null; a pair whose cell is
// empty is looked up the other way round.

#include "engine/collision/NiBoundingVolume.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiPairTests.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiUnionBV.h"

namespace {

using DispatchTestCell = bool (*)(float, const NiBoundingVolume&, const NiPoint3&,
                                  const NiBoundingVolume&, const NiPoint3&);
using DispatchFindCell = bool (*)(float, const NiBoundingVolume&, const NiPoint3&,
                                  const NiBoundingVolume&, const NiPoint3&, float&, NiPoint3&, bool,
                                  NiPoint3&, NiPoint3&);
using DispatchTriTestCell = bool (*)(float, const NiBoundingVolume&, const NiPoint3&,
                                     const NiPoint3&, const NiPoint3&, const NiPoint3&,
                                     const NiPoint3&);
using DispatchTriFindCell = bool (*)(float, const NiBoundingVolume&, const NiPoint3&,
                                     const NiPoint3&, const NiPoint3&, const NiPoint3&,
                                     const NiPoint3&, float&, NiPoint3&, bool, NiPoint3&,
                                     NiPoint3&);

// Adapters from the typed tests to the table's signatures; the table's indexes
// guarantee the kinds.
template <class A, class B, bool (*F)(float, const A&, const NiPoint3&, const B&, const NiPoint3&)>
bool DispatchTest(float dt, const NiBoundingVolume& a, const NiPoint3& va,
                  const NiBoundingVolume& b, const NiPoint3& vb) {
    // F is a template argument, so each pair gets a real function with the table's exact
    // signature; calling a typed test through a cast function pointer would be undefined
    // behaviour. The static_casts check nothing, so a cell put in the wrong row or column would
    // read one kind's object as another.
    return F(dt, static_cast<const A&>(a), va, static_cast<const B&>(b), vb);
}

// The same adapter for the find tests, handing the output references straight on to F. Here
// normal0 goes with A and normal1 with B, whichever order the caller of FindIntersect used.
template <class A, class B,
          bool (*F)(float, const A&, const NiPoint3&, const B&, const NiPoint3&, float&, NiPoint3&,
                    bool, NiPoint3&, NiPoint3&)>
bool DispatchFind(float dt, const NiBoundingVolume& a, const NiPoint3& va,
                  const NiBoundingVolume& b, const NiPoint3& vb, float& time, NiPoint3& point,
                  bool calcNormals, NiPoint3& normal0, NiPoint3& normal1) {
    return F(dt, static_cast<const A&>(a), va, static_cast<const B&>(b), vb, time, point,
             calcNormals, normal0, normal1);
}

// Only the volume needs a cast: the corners and velocities have the same types in the typed test
// and in the table.
template <class A, bool (*F)(float, const A&, const NiPoint3&, const NiPoint3&, const NiPoint3&,
                             const NiPoint3&, const NiPoint3&)>
bool DispatchTriTest(float dt, const NiBoundingVolume& a, const NiPoint3& va, const NiPoint3& p0,
                     const NiPoint3& p1, const NiPoint3& p2, const NiPoint3& vt) {
    return F(dt, static_cast<const A&>(a), va, p0, p1, p2, vt);
}

// There is no swapped form of this one, because the triangle is always the second operand; normal0
// therefore stays the volume's and normal1 the triangle's.
template <class A, bool (*F)(float, const A&, const NiPoint3&, const NiPoint3&, const NiPoint3&,
                             const NiPoint3&, const NiPoint3&, float&, NiPoint3&, bool, NiPoint3&,
                             NiPoint3&)>
bool DispatchTriFind(float dt, const NiBoundingVolume& a, const NiPoint3& va, const NiPoint3& p0,
                     const NiPoint3& p1, const NiPoint3& p2, const NiPoint3& vt, float& time,
                     NiPoint3& point, bool calcNormals, NiPoint3& normal0, NiPoint3& normal1) {
    return F(dt, static_cast<const A&>(a), va, p0, p1, p2, vt, time, point, calcNormals, normal0,
             normal1);
}

// Sizes all four tables. If KIND_COUNT grows, cells without an initializer become null, so a new
// kind compiles but reports no contact until its tests are entered.
constexpr int kDispatchKinds = NiBoundingVolume::KIND_COUNT;

// The row is the kind of the first operand, the column that of the second. Each pair of live kinds
// has exactly one filled cell: box against capsule is at [1][2], while [2][1] is null and reaches
// it through the swap in TestIntersect. The union row covers every live kind, and outside the
// union-union cell its B is the base class, so TestUnionAny receives the other operand without a
// downcast.
constexpr DispatchTestCell kTestTable[kDispatchKinds][kDispatchKinds] = {
    // sphere
    {DispatchTest<NiSphereBV, NiSphereBV, NiPairTests::TestSphereSphere>, nullptr, nullptr, nullptr,
     nullptr, nullptr},
    // box
    {DispatchTest<NiBoxBV, NiSphereBV, NiPairTests::TestBoxSphere>,
     DispatchTest<NiBoxBV, NiBoxBV, NiPairTests::TestBoxBox>,
     DispatchTest<NiBoxBV, NiCapsuleBV, NiPairTests::TestBoxCapsule>, nullptr, nullptr, nullptr},
    // capsule
    {DispatchTest<NiCapsuleBV, NiSphereBV, NiPairTests::TestCapsuleSphere>, nullptr,
     DispatchTest<NiCapsuleBV, NiCapsuleBV, NiPairTests::TestCapsuleCapsule>, nullptr, nullptr,
     nullptr},
    // legacy kind: never a live volume
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    // union
    {DispatchTest<NiUnionBV, NiBoundingVolume, NiPairTests::TestUnionAny>,
     DispatchTest<NiUnionBV, NiBoundingVolume, NiPairTests::TestUnionAny>,
     DispatchTest<NiUnionBV, NiBoundingVolume, NiPairTests::TestUnionAny>, nullptr,
     DispatchTest<NiUnionBV, NiUnionBV, NiPairTests::TestUnionUnion>,
     DispatchTest<NiUnionBV, NiBoundingVolume, NiPairTests::TestUnionAny>},
    // half-space
    {DispatchTest<NiHalfSpaceBV, NiSphereBV, NiPairTests::TestHalfSpaceSphere>,
     DispatchTest<NiHalfSpaceBV, NiBoxBV, NiPairTests::TestHalfSpaceBox>,
     DispatchTest<NiHalfSpaceBV, NiCapsuleBV, NiPairTests::TestHalfSpaceCapsule>, nullptr, nullptr,
     DispatchTest<NiHalfSpaceBV, NiHalfSpaceBV, NiPairTests::TestHalfSpaceHalfSpace>},
};

// The rows run in kind-code order: sphere, box, capsule, legacy, union, half-space. A pair of live
// kinds must be filled here in step with kTestTable, otherwise TestIntersect and FindIntersect
// could disagree about whether it can meet at all.
constexpr DispatchFindCell kFindTable[kDispatchKinds][kDispatchKinds] = {
    {DispatchFind<NiSphereBV, NiSphereBV, NiPairTests::FindSphereSphere>, nullptr, nullptr, nullptr,
     nullptr, nullptr},
    {DispatchFind<NiBoxBV, NiSphereBV, NiPairTests::FindBoxSphere>,
     DispatchFind<NiBoxBV, NiBoxBV, NiPairTests::FindBoxBox>,
     DispatchFind<NiBoxBV, NiCapsuleBV, NiPairTests::FindBoxCapsule>, nullptr, nullptr, nullptr},
    {DispatchFind<NiCapsuleBV, NiSphereBV, NiPairTests::FindCapsuleSphere>, nullptr,
     DispatchFind<NiCapsuleBV, NiCapsuleBV, NiPairTests::FindCapsuleCapsule>, nullptr, nullptr,
     nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {DispatchFind<NiUnionBV, NiBoundingVolume, NiPairTests::FindUnionAny>,
     DispatchFind<NiUnionBV, NiBoundingVolume, NiPairTests::FindUnionAny>,
     DispatchFind<NiUnionBV, NiBoundingVolume, NiPairTests::FindUnionAny>,
     DispatchFind<NiUnionBV, NiBoundingVolume, NiPairTests::FindUnionAny>,
     DispatchFind<NiUnionBV, NiUnionBV, NiPairTests::FindUnionUnion>,
     DispatchFind<NiUnionBV, NiBoundingVolume, NiPairTests::FindUnionAny>},
    {DispatchFind<NiHalfSpaceBV, NiSphereBV, NiPairTests::FindHalfSpaceSphere>,
     DispatchFind<NiHalfSpaceBV, NiBoxBV, NiPairTests::FindHalfSpaceBox>,
     DispatchFind<NiHalfSpaceBV, NiCapsuleBV, NiPairTests::FindHalfSpaceCapsule>, nullptr, nullptr,
     DispatchFind<NiHalfSpaceBV, NiHalfSpaceBV, NiPairTests::FindHalfSpaceHalfSpace>},
};

// One dimension is enough, because a triangle has no kind code. The cell at 3, the legacy kind, is
// null, so a cell must be checked before it is called.
constexpr DispatchTriTestCell kTriTestTable[kDispatchKinds] = {
    DispatchTriTest<NiSphereBV, NiPairTests::TestSphereTri>,
    DispatchTriTest<NiBoxBV, NiPairTests::TestBoxTri>,
    DispatchTriTest<NiCapsuleBV, NiPairTests::TestCapsuleTri>,
    nullptr,
    DispatchTriTest<NiUnionBV, NiPairTests::TestUnionTri>,
    DispatchTriTest<NiHalfSpaceBV, NiPairTests::TestHalfSpaceTri>,
};

// Indexed like kTriTestTable; a kind added to one of the two needs its entry in the other as well.
constexpr DispatchTriFindCell kTriFindTable[kDispatchKinds] = {
    DispatchTriFind<NiSphereBV, NiPairTests::FindSphereTri>,
    DispatchTriFind<NiBoxBV, NiPairTests::FindBoxTri>,
    DispatchTriFind<NiCapsuleBV, NiPairTests::FindCapsuleTri>,
    nullptr,
    DispatchTriFind<NiUnionBV, NiPairTests::FindUnionTri>,
    DispatchTriFind<NiHalfSpaceBV, NiPairTests::FindHalfSpaceTri>,
};

// Keeps the table lookups in bounds: a Type() of -1 (BASE_BV) or 6 is refused. The kind is written
// even then, so use it only after a true result. Code 3 passes this range check, which is one
// reason why callers still test the cell for null.
bool DispatchKind(const NiBoundingVolume& volume, int& kind) {
    kind = volume.Type();
    return kind >= 0 && kind < kDispatchKinds;
}

} // namespace

bool NiBoundingVolume::TestIntersect(float time, const NiBoundingVolume& a,
                                     const NiPoint3& velocityA, const NiBoundingVolume& b,
                                     const NiPoint3& velocityB) {
    int ka = 0;
    int kb = 0;
    // Both kinds must be in range before any lookup, since each of them may serve as the row and
    // as the column.
    if (!DispatchKind(a, ka) || !DispatchKind(b, kb)) {
        return false;
    }
    if (DispatchTestCell cell = kTestTable[ka][kb]) {
        return cell(time, a, velocityA, b, velocityB);
    }
    // Sphere (0) against box (1), for example: [0][1] is null, so [1][0] runs TestBoxSphere with
    // the box as first operand.
    if (DispatchTestCell cell = kTestTable[kb][ka]) {
        // The velocities change places together with the volumes; swapping only the volumes would
        // move each along the other's path.
        return cell(time, b, velocityB, a, velocityA);
    }
    // A pair without a test gives the same answer as a miss, so the caller cannot tell the two
    // apart.
    return false;
}

bool NiBoundingVolume::FindIntersect(float time, const NiBoundingVolume& a,
                                     const NiPoint3& velocityA, const NiBoundingVolume& b,
                                     const NiPoint3& velocityB, float& intersectTime,
                                     NiPoint3& intersectPoint, bool calcNormals, NiPoint3& normal0,
                                     NiPoint3& normal1) {
    int ka = 0;
    int kb = 0;
    if (!DispatchKind(a, ka) || !DispatchKind(b, kb)) {
        return false;
    }
    // In the direct order the normals pass through as given. Nothing in this function writes the
    // outputs itself, so when no cell is found they keep the caller's values.
    if (DispatchFindCell cell = kFindTable[ka][kb]) {
        return cell(time, a, velocityA, b, velocityB, intersectTime, intersectPoint, calcNormals,
                    normal0, normal1);
    }
    // Contact time and point belong to the pair rather than to one operand, so they are handed on
    // unchanged by the swap.
    if (DispatchFindCell cell = kFindTable[kb][ka]) {
        // Swapped operands: the normals swap too, so normal0 stays a's.
        return cell(time, b, velocityB, a, velocityA, intersectTime, intersectPoint, calcNormals,
                    normal1, normal0);
    }
    return false;
}

bool NiBoundingVolume::TestTriIntersect(float time, const NiBoundingVolume& a,
                                        const NiPoint3& velocityA, const NiPoint3& p0,
                                        const NiPoint3& p1, const NiPoint3& p2,
                                        const NiPoint3& velocityTri) {
    int ka = 0;
    // The range check stands first so that a refused kind never indexes the table.
    if (!DispatchKind(a, ka) || !kTriTestTable[ka]) {
        return false;
    }
    return kTriTestTable[ka](time, a, velocityA, p0, p1, p2, velocityTri);
}

bool NiBoundingVolume::FindTriIntersect(float time, const NiBoundingVolume& a,
                                        const NiPoint3& velocityA, const NiPoint3& p0,
                                        const NiPoint3& p1, const NiPoint3& p2,
                                        const NiPoint3& velocityTri, float& intersectTime,
                                        NiPoint3& intersectPoint, bool calcNormals,
                                        NiPoint3& normal0, NiPoint3& normal1) {
    int ka = 0;
    // A refused kind or a null cell returns before any output is written, so the time, point and
    // normals keep the caller's values.
    if (!DispatchKind(a, ka) || !kTriFindTable[ka]) {
        return false;
    }
    return kTriFindTable[ka](time, a, velocityA, p0, p1, p2, velocityTri, intersectTime,
                             intersectPoint, calcNormals, normal0, normal1);
}
