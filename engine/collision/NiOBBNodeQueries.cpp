// What oriented-box trees answer: moving box tests down both trees, box and triangle
// contacts, the callbacks that hear of them, and rays.

#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiOBBRoot.h"
#include "engine/collision/NiPairTests.h"
#include "engine/collision/NiPickResultSink.h"
#include "engine/core/NiAVObject.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace {

// Walks two trees of oriented boxes together to find whether, when and where their boxes or
// triangles meet during a time step; rays go down a single tree. Each collision step first brings
// both world boxes up to date by stamp, then tests them with the velocities held by the two roots,
// and goes deeper only where they meet. Inner nodes and leaves have their own versions of the
// three queries, so the walk changes its behaviour on reaching a leaf. Contacts end in
// ReportContact, and a result of 1 or more unwinds the whole walk.
constexpr float kOBBRayParallel = 1e-7f;

// A still triangle that an edge sweeps against: its corners, its plane (unnormalised
// normal n, constant n·t0) and what its barycentric coordinates need.
class OBBSweepTarget {
public:
    OBBSweepTarget(const NiPoint3& t0, const NiPoint3& t1, const NiPoint3& t2)
        : m_kT2(t2), m_kE0(t0 - t2), m_kE1(t1 - t2) {
        // Kept at its raw length, twice the area: Side serves only for signs and for ratios such
        // as a / (a - b), where the length cancels out.
        m_kNormal = (t1 - t0).Cross(t2 - t0);
        m_fConstant = m_kNormal.Dot(t0);
        m_fA = m_kE0.Dot(m_kE0);
        m_fB = m_kE0.Dot(m_kE1);
        m_fC = m_kE1.Dot(m_kE1);
        // Equals the squared length of E0 × E1, so it vanishes when the corners lie on one line.
        m_fDet = m_fA * m_fC - m_fB * m_fB;
    }

    float Side(const NiPoint3& p) const { return m_kNormal.Dot(p) - m_fConstant; }
    // The weights of corners 0 and 1 (corner 2 gets 1 - u - v); false for a triangle
    // without area, which nothing can touch.
    bool Barycentric(const NiPoint3& p, float& u, float& v) const {
        if (m_fDet == 0.0f) {
            return false;
        }
        const NiPoint3 r = p - m_kT2;
        const float d0 = m_kE0.Dot(r);
        const float d1 = m_kE1.Dot(r);
        // Cramer's rule on the 2x2 normal equations. Corners (1,0,0), (0,1,0), (0,0,0) give a
        // determinant of 1, and p = (0.25, 0.5, 0) then gets u = 0.25 and v = 0.5, leaving 0.25
        // for corner 2.
        u = (m_fC * d0 - m_fB * d1) / m_fDet;
        v = (m_fA * d1 - m_fB * d0) / m_fDet;
        return true;
    }

private:
    NiPoint3 m_kT2;
    NiPoint3 m_kE0;
    NiPoint3 m_kE1;
    NiPoint3 m_kNormal;
    float m_fConstant = 0.0f;
    float m_fA = 0.0f;
    float m_fB = 0.0f;
    float m_fC = 0.0f;
    float m_fDet = 0.0f;
};

// A point where the swept edge crosses the plane, with the moment the edge gets there.
struct OBBSweepEnd {
    NiPoint3 m_kPoint;
    float m_fTime = 0.0f;
};

// The edge p-q moving by `velocity` during [0, dt] sweeps a parallelogram; where it
// crosses the target's plane is a segment (or a point). Its first point inside the target
// is a contact; an earlier one than `earliest` replaces it. True on any contact.
bool OBBSweepEdge(const NiPoint3& p, const NiPoint3& q, const NiPoint3& velocity, float dt,
                  const OBBSweepTarget& target, float& earliest, NiPoint3& earliestPoint) {
    const NiPoint3 p1 = p + dt * velocity;
    const NiPoint3 q1 = q + dt * velocity;
    struct Side {
        OBBSweepEnd m_kStart;
        OBBSweepEnd m_kEnd;
        float m_fA;
        float m_fB;
        bool m_bPath; // a corner's path rather than the edge at one moment
    };
    const float sp0 = target.Side(p);
    const float sq0 = target.Side(q);
    const float sp1 = target.Side(p1);
    const float sq1 = target.Side(q1);
    // The edge at time 0 comes first, so an edge that already lies in the plane is taken at time 0
    // and not at a later moment.
    const Side sides[4] = {
        {{p, 0.0f}, {q, 0.0f}, sp0, sq0, false},
        {{p, 0.0f}, {p1, dt}, sp0, sp1, true},
        {{q, 0.0f}, {q1, dt}, sq0, sq1, true},
        {{p1, dt}, {q1, dt}, sp1, sq1, false},
    };
    OBBSweepEnd ends[2];
    int count = 0;
    for (const Side& side : sides) {
        const float a = side.m_fA;
        const float b = side.m_fB;
        // Opposite signs (or a zero): the product a·b <= 0, without the product, which
        // tiny values would round to 0 and huge ones to infinity.
        if (!((a <= 0.0f && b >= 0.0f) || (a >= 0.0f && b <= 0.0f))) {
            continue;
        }
        // Has to come before the divisions below: with both distances 0, a - b would be 0. Past
        // this test a and b differ.
        if (a == 0.0f && b == 0.0f) {
            // The side lies in the plane: it is the crossing.
            ends[0] = side.m_kStart;
            ends[1] = side.m_kEnd;
            count = 2;
            break;
        }
        OBBSweepEnd& end = ends[count++];
        if (side.m_bPath) {
            // A corner at distance 2 at the start and -6 at the end, with dt = 1, crosses at 1 * 2
            // / (2 + 6) = 0.25.
            end.m_fTime = dt * a / (a - b);
            end.m_kPoint = side.m_kStart.m_kPoint + end.m_fTime * velocity;
        } else {
            const float s = a / (a - b);
            end.m_kPoint =
                side.m_kStart.m_kPoint + s * (side.m_kEnd.m_kPoint - side.m_kStart.m_kPoint);
            end.m_fTime = side.m_kStart.m_fTime;
        }
        // Two crossings define the segment; stopping here also keeps count within the ends array.
        if (count == 2) {
            break;
        }
    }
    if (count == 0) {
        return false;
    }
    // A lone crossing becomes a segment of no length. Otherwise the earlier end goes first, so
    // that moving along the segment never goes back in time.
    if (count == 1) {
        ends[1] = ends[0];
    } else if (ends[1].m_fTime < ends[0].m_fTime) {
        std::swap(ends[0], ends[1]);
    }

    float w[2][3];
    for (int k = 0; k < 2; ++k) {
        if (!target.Barycentric(ends[k].m_kPoint, w[k][0], w[k][1])) {
            return false;
        }
        w[k][2] = 1.0f - w[k][0] - w[k][1];
    }
    // The first point of the segment inside the triangle: where the first weight that is
    // negative at the start becomes 0, when the other two are not negative there.
    float s = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (w[0][i] < 0.0f) {
            if (w[1][i] < 0.0f) {
                return false;
            }
            // Weights change linearly along the segment: from -0.25 to 0.75 the zero is at -0.25 /
            // (-0.25 - 0.75) = 0.25. The divisor is not 0, because the start weight is negative
            // and the end weight is not.
            s = w[0][i] / (w[0][i] - w[1][i]);
            for (int j = 0; j < 3; ++j) {
                if (j != i && w[0][j] + s * (w[1][j] - w[0][j]) < 0.0f) {
                    return false;
                }
            }
            break;
        }
    }
    // With no negative weight at the start, s is still 0 and the contact is the start of the
    // segment.
    const float time = ends[0].m_fTime + s * (ends[1].m_fTime - ends[0].m_fTime);
    if (!std::isfinite(time)) {
        return false; // sides beyond float range: no moment to report
    }
    // Strictly earlier, so among equal times the edge swept first keeps its point. The result is
    // true even when nothing is replaced.
    if (time < earliest) {
        earliest = time;
        earliestPoint = ends[0].m_kPoint + s * (ends[1].m_kPoint - ends[0].m_kPoint);
    }
    return true;
}

// Fills in only who met. Time, point and normals are left to the caller, and only
// FindTriangleContact adds the triangles.
NiCollisionGroup::Intersect OBBContactRecord(NiAVObject* groupObject0, NiAVObject* groupObject1,
                                             NiAVObject* object0, NiAVObject* object1) {
    NiCollisionGroup::Intersect record;
    record.pkGroupObject0 = groupObject0;
    record.pkGroupObject1 = groupObject1;
    record.pkObject0 = object0;
    record.pkObject1 = object1;
    return record;
}

// The callback that hears of contacts of a tree: the group object's collision data's,
// or the tested object's when the group object has no collision object.
NiCollisionData::CollideCallback OBBCallbackOf(NiAVObject* groupObject, NiAVObject* object) {
    // Having a collision object decides the holder, not having a callback: if the group object's
    // collision data has no callback, the tested object's is not tried.
    NiAVObject* holder = groupObject && groupObject->GetCollisionObject() ? groupObject : object;
    const NiCollisionData* data =
        holder ? NiDynamicCast<NiCollisionData>(holder->GetCollisionObject()) : nullptr;
    return data ? data->GetCollideCallback() : nullptr;
}

} // namespace

// Refreshes the world box only when the stamp differs from the one it was made with. Stamps are
// compared for equality, not order, so a moved object needs a new stamp or its old box stays in
// use.
void NiOBBNode::LazyUpdate(const NiAVObject* object, std::uint32_t stamp) {
    if (stamp != m_uiStamp) {
        UpdateWorldBox(object ? object->GetWorldTransform() : NiTransform());
        m_uiStamp = stamp;
    }
}

// Both boxes must be refreshed before the test, which reads world boxes only. Nodes the walk does
// not reach keep their old box and stamp until a later query needs them.
bool NiOBBNode::MeetsDuringStep(NiOBBNode* other, const NiAVObject* object0,
                                const NiAVObject* object1, std::uint32_t stamp0,
                                std::uint32_t stamp1) {
    if (!other) {
        return false;
    }
    LazyUpdate(object0, stamp0);
    other->LazyUpdate(object1, stamp1);
    return TestMovingBoxes(*other);
}

// The step length comes from this node's root; the other root supplies only its velocity, so both
// are expected to cover the same step.
bool NiOBBNode::TestMovingBoxes(const NiOBBNode& other) const {
    return NiPairTests::TestBoxBox(m_pkRoot->m_fDeltaTime, m_kWorldBox, m_pkRoot->m_kVelocity,
                                   other.m_kWorldBox, other.m_pkRoot->m_kVelocity);
}

// Tells both sides of a contact and merges their answers. Both callbacks run whatever the first
// one returns, and a side without a callback counts as 0.
int NiOBBNode::ReportContact(NiCollisionGroup::Intersect& record) {
    int c0 = 0;
    if (NiCollisionData::CollideCallback callback =
            OBBCallbackOf(record.pkGroupObject0, record.pkObject0)) {
        c0 = callback(record);
    }
    int c1 = 0;
    // The lookup happens before the swap below, while slot 1 still names the second object.
    if (NiCollisionData::CollideCallback callback =
            OBBCallbackOf(record.pkGroupObject1, record.pkObject1)) {
        // Object 1's view; the record stays turned.
        std::swap(record.pkGroupObject0, record.pkGroupObject1);
        std::swap(record.kNormal0, record.kNormal1);
        c1 = callback(record);
    }
    // A request to stop the pair outranks the rest; any other nonzero answer becomes
    // COLLIDE_TERMINATE.
    if (c0 == NiCollisionGroup::COLLIDE_STOP_PAIR || c1 == NiCollisionGroup::COLLIDE_STOP_PAIR) {
        return NiCollisionGroup::COLLIDE_STOP_PAIR;
    }
    return c0 != 0 || c1 != 0 ? NiCollisionGroup::COLLIDE_TERMINATE
                              : NiCollisionGroup::COLLIDE_CONTINUE;
}

// Reports one contact between two whole boxes. Its callers have already seen the boxes meet in
// MeetsDuringStep, which the still case relies on.
int NiOBBNode::FindBoxContact(NiOBBNode* other, NiAVObject* groupObject0, NiAVObject* groupObject1,
                              NiAVObject* object0, NiAVObject* object1, bool* found) {
    NiCollisionGroup::Intersect record =
        OBBContactRecord(groupObject0, groupObject1, object0, object1);
    const NiPoint3& v0 = m_pkRoot->m_kVelocity;
    const NiPoint3& v1 = other->m_pkRoot->m_kVelocity;
    // With no motion there is no moment of impact to solve for, so the contact is put at time 0,
    // halfway between the centres: (0,0,0) and (2,0,0) give (1,0,0).
    if (v0 == NiPoint3::ZERO && v1 == NiPoint3::ZERO) {
        record.fTime = 0.0f;
        record.kPoint = 0.5f * (m_kWorldBox.GetCenter() + other->m_kWorldBox.GetCenter());
    } else if (!NiPairTests::FindBoxBoxContact(m_pkRoot->m_fDeltaTime, m_kWorldBox, v0,
                                               other->m_kWorldBox, v1, record.fTime,
                                               record.kPoint)) {
        return 0;
    }
    // The flag is only ever raised here, never cleared, so the caller has to start it at false.
    if (found) {
        *found = true;
    }
    GetBoxNormal(record.kPoint, record.kNormal0);
    other->GetBoxNormal(record.kPoint, record.kNormal1);
    return ReportContact(record);
}

// Slab test: intersects the ray's parameter ranges between the three pairs of faces. With the
// centre 5 ahead along a unit direction and an extent of 1, that axis gives the range 4 to 6.
bool NiOBBNode::RayHitsWorldBox(const NiPoint3& origin, const NiPoint3& direction) const {
    float tmin = -FLT_MAX;
    float tmax = FLT_MAX;
    const NiPoint3 c = m_kWorldBox.GetCenter() - origin;
    for (unsigned int i = 0; i < 3; ++i) {
        const NiPoint3& axis = m_kWorldBox.GetAxis(i);
        const float extent = std::fabs(m_kWorldBox.GetExtent(i));
        const float e = axis.Dot(c);
        const float f = axis.Dot(direction);
        // Nearly parallel to these faces, the division would blow up, so the ray's origin alone
        // decides: it must lie between them.
        if (std::fabs(f) > kOBBRayParallel) {
            float t1 = (e + extent) / f;
            float t2 = (e - extent) / f;
            if (t1 > t2) {
                std::swap(t1, t2);
            }
            tmin = std::max(tmin, t1);
            tmax = std::min(tmax, t2);
            // An empty range misses the box, and a negative tmax puts the box behind the origin. A
            // negative tmin is fine: the ray starts inside.
            if (tmax < tmin || tmax < 0.0f) {
                return false;
            }
        } else if (std::fabs(e) > extent) {
            return false;
        }
    }
    return true;
}

// Yes or no on boxes only: even where two leaves meet, their triangles are not compared. Depths
// count levels down to 0; a negative depth never reaches 0 and so sets no limit.
bool NiOBBNode::TestCollision(NiOBBNode* other, NiAVObject* object0, NiAVObject* object1,
                              int depth0, int depth1, std::uint32_t stamp0, std::uint32_t stamp1) {
    if (!MeetsDuringStep(other, object0, object1, stamp0, stamp1)) {
        return false;
    }
    if (depth0 == 0 || depth1 == 0 || !HasChildren()) {
        return true;
    }
    NiOBBNode* const mine[2] = {m_pkChild0, m_pkChild1};
    // The other side cannot be opened further, so only this tree goes down and depth1 is not
    // spent.
    if (other->IsLeaf() || !other->HasChildren()) {
        for (NiOBBNode* child : mine) {
            if (child &&
                child->TestCollision(other, object0, object1, depth0 - 1, depth1, stamp0, stamp1)) {
                return true;
            }
        }
        return false;
    }
    NiOBBNode* const theirs[2] = {other->m_pkChild0, other->m_pkChild1};
    for (NiOBBNode* child : mine) {
        for (NiOBBNode* theirChild : theirs) {
            if (child && theirChild &&
                child->TestCollision(theirChild, object0, object1, depth0 - 1, depth1 - 1, stamp0,
                                     stamp1)) {
                return true;
            }
        }
    }
    return false;
}

// Opens this tree first while the other node stays whole; once a leaf is reached, the leaf's
// version opens the other tree. A positive depth0 that runs out on the way therefore reports
// against the whole box of other.
int NiOBBNode::FindCollisions(NiOBBNode* other, NiAVObject* groupObject0, NiAVObject* groupObject1,
                              NiAVObject* object0, NiAVObject* object1, int depth0, int depth1,
                              std::uint32_t stamp0, std::uint32_t stamp1, bool* found) {
    if (!MeetsDuringStep(other, object0, object1, stamp0, stamp1)) {
        return 0;
    }
    if (depth0 == 0 || depth1 == 0 || !HasChildren()) {
        return FindBoxContact(other, groupObject0, groupObject1, object0, object1, found);
    }
    for (NiOBBNode* child : {m_pkChild0, m_pkChild1}) {
        if (!child) {
            continue;
        }
        const int r = child->FindCollisions(other, groupObject0, groupObject1, object0, object1,
                                            depth0 - 1, depth1, stamp0, stamp1, found);
        // Ends the whole walk, not just this branch: each caller up the stack passes the value on.
        if (r >= 1) {
            return r;
        }
    }
    return 0;
}

// A node without children contributes nothing, even when the ray hits its box, since triangles are
// picked only in leaves.
int NiOBBNode::FindRayIntersections(const NiPoint3& origin, const NiPoint3& direction,
                                    NiPickResultSink& pick, bool* hit, NiAVObject* object,
                                    std::uint32_t stamp) {
    LazyUpdate(object, stamp);
    if (!RayHitsWorldBox(origin, direction)) {
        return 0;
    }
    for (NiOBBNode* child : {m_pkChild0, m_pkChild1}) {
        if (!child) {
            continue;
        }
        const int r = child->FindRayIntersections(origin, direction, pick, hit, object, stamp);
        if (r > 0) {
            return r;
        }
    }
    return 0;
}

// The leaf stays fixed and keeps its depth0 while the other tree is opened below it.
bool NiOBBLeaf::TestCollision(NiOBBNode* other, NiAVObject* object0, NiAVObject* object1,
                              int depth0, int depth1, std::uint32_t stamp0, std::uint32_t stamp1) {
    if (!MeetsDuringStep(other, object0, object1, stamp0, stamp1)) {
        return false;
    }
    if (other->IsLeaf() || depth1 == 0 || !other->HasChildren()) {
        return true;
    }
    for (NiOBBNode* theirChild : {other->GetChild0(), other->GetChild1()}) {
        if (theirChild &&
            TestCollision(theirChild, object0, object1, depth0, depth1 - 1, stamp0, stamp1)) {
            return true;
        }
    }
    return false;
}

int NiOBBLeaf::FindCollisions(NiOBBNode* other, NiAVObject* groupObject0, NiAVObject* groupObject1,
                              NiAVObject* object0, NiAVObject* object1, int depth0, int depth1,
                              std::uint32_t stamp0, std::uint32_t stamp1, bool* found) {
    if (!MeetsDuringStep(other, object0, object1, stamp0, stamp1)) {
        return 0;
    }
    if (other->IsLeaf()) {
        // Triangles are compared only when both depths began negative. A depth of 20 that outlasts
        // the tree is still positive here and yields a box contact.
        if (depth0 < 0 && depth1 < 0) {
            return FindTriangleContact(static_cast<NiOBBLeaf*>(other), groupObject0, groupObject1,
                                       object0, object1, found);
        }
        return FindBoxContact(other, groupObject0, groupObject1, object0, object1, found);
    }
    if (depth1 == 0 || !other->HasChildren()) {
        return FindBoxContact(other, groupObject0, groupObject1, object0, object1, found);
    }
    for (NiOBBNode* theirChild : {other->GetChild0(), other->GetChild1()}) {
        if (!theirChild) {
            continue;
        }
        const int r = FindCollisions(theirChild, groupObject0, groupObject1, object0, object1,
                                     depth0, depth1 - 1, stamp0, stamp1, found);
        if (r >= 1) {
            return r;
        }
    }
    return 0;
}

// Goes straight to the triangle without testing the leaf's box. The vertices are read from the
// shared world array, which LazyUpdate does not move, so they must be current before the call.
int NiOBBLeaf::FindRayIntersections(const NiPoint3& origin, const NiPoint3& direction,
                                    NiPickResultSink& pick, bool* hit, NiAVObject* object,
                                    std::uint32_t stamp) {
    LazyUpdate(object, stamp);
    const bool picked = PickTriangle(pick, object, origin, direction, *m_apkVertex[0],
                                     *m_apkVertex[1], *m_apkVertex[2]);
    if (hit) {
        *hit = picked;
    }
    // Returns 0 even after a pick, so the walk goes on to the remaining leaves.
    return 0;
}

// Sweeps edges both ways, because an edge of one triangle can pierce the other's face while none
// of the other's edges touches the first.
int NiOBBLeaf::FindTriangleContact(NiOBBLeaf* other, NiAVObject* groupObject0,
                                   NiAVObject* groupObject1, NiAVObject* object0,
                                   NiAVObject* object1, bool* found) {
    const NiPoint3& a0 = *m_apkVertex[0];
    const NiPoint3& a1 = *m_apkVertex[1];
    const NiPoint3& a2 = *m_apkVertex[2];
    const NiPoint3& b0 = *other->m_apkVertex[0];
    const NiPoint3& b1 = *other->m_apkVertex[1];
    const NiPoint3& b2 = *other->m_apkVertex[2];
    const float dt = m_pkRoot->m_fDeltaTime;
    const NiPoint3& velocityA = m_pkRoot->m_kVelocity;
    const NiPoint3& velocityB = other->m_pkRoot->m_kVelocity;
    const NiPoint3 w = velocityA - velocityB;

    // A's edges against B held still, then B's edges against A held still.
    const OBBSweepTarget targetB(b0, b1, b2);
    float timeA = FLT_MAX;
    NiPoint3 pointA;
    bool foundA = false;
    const std::pair<const NiPoint3*, const NiPoint3*> edgesA[3] = {
        {&a0, &a1}, {&a0, &a2}, {&a1, &a2}};
    for (const auto& edge : edgesA) {
        // The call stands before the ||, so each edge is swept even after a contact; a later edge
        // may touch sooner.
        foundA = OBBSweepEdge(*edge.first, *edge.second, w, dt, targetB, timeA, pointA) || foundA;
    }
    const OBBSweepTarget targetA(a0, a1, a2);
    float timeB = FLT_MAX;
    NiPoint3 pointB;
    bool foundB = false;
    const std::pair<const NiPoint3*, const NiPoint3*> edgesB[3] = {
        {&b0, &b1}, {&b0, &b2}, {&b1, &b2}};
    for (const auto& edge : edgesB) {
        foundB = OBBSweepEdge(*edge.first, *edge.second, -w, dt, targetA, timeB, pointB) || foundB;
    }
    if (!foundA && !foundB) {
        return 0;
    }

    NiCollisionGroup::Intersect record =
        OBBContactRecord(groupObject0, groupObject1, object0, object1);
    // On equal times A's contact wins. With velocityB = (1,0,0) and timeA = 0.5, the point is
    // shifted by (0.5,0,0) to its place in the world.
    if (foundA && (!foundB || timeB >= timeA)) {
        // Found in B's frame at time 0: B has moved on by then.
        record.fTime = timeA;
        record.kPoint = pointA + timeA * velocityB;
    } else {
        record.fTime = timeB;
        record.kPoint = pointB + timeB * velocityA;
    }
    if (found) {
        *found = true;
    }
    // These point at the leaves' own vertex arrays, so they are valid only as long as the trees.
    record.pkTriangle0 = m_apkVertex;
    record.pkTriangle1 = other->m_apkVertex;
    GetBoxNormal(record.kPoint, record.kNormal0);
    other->GetBoxNormal(record.kPoint, record.kNormal1);
    return ReportContact(record);
}
