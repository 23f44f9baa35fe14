// The test of two objects that both carry collision data: the pair code from their
// collision modes, the bounding-volume gate, the test the code chooses, and the callbacks.

#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionGroup.h"
#include "engine/collision/NiOBBRoot.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiTriTriContact.h"
#include "engine/core/NiAVObject.h"
#include "engine/core/NiBound.h"

#include <algorithm>
#include <utility>

namespace {

using GroupRecord = NiCollisionGroup::Record;
using GroupIntersect = NiCollisionGroup::Intersect;

// The tests the pair codes choose.
enum GroupPairCode : int {
    GROUP_TREES_OBB_OBB = 0,
    GROUP_TREES_OBB_TRI = 1,
    // USE_OBB against USE_ABV: trees if both sides already have world vertices, otherwise the
    // volume against the triangles.
    GROUP_TREES_OR_TRIANGLES = 2,
    // Despite the box tree of one side, this pair is settled by volumes alone, without looking at
    // triangles.
    GROUP_VOLUMES_OBB_NIBOUND = 3,
    GROUP_TRI_TRI = 4,
    GROUP_TRIANGLES_TRI_ABV = 5,
    GROUP_TRIANGLES_TRI_NIBOUND = 6,
    GROUP_VOLUMES_ABV_ABV = 7,
    GROUP_VOLUMES_ABV_NIBOUND = 8,
    GROUP_VOLUMES_NIBOUND_NIBOUND = 9,
    GROUP_NO_TEST = 10,
};

// Turns two modes into one code regardless of their order, so A against B and B against A choose
// the same test. Modes outside the enum, which a file may contain, give no test.
GroupPairCode GroupPairCodeOf(int mode0, int mode1) {
    const int lo = std::min(mode0, mode1);
    const int hi = std::max(mode0, mode1);
    if (lo < NiCollisionData::USE_OBB || hi > NiCollisionData::USE_NIBOUND ||
        mode0 == NiCollisionData::NOTEST || mode1 == NiCollisionData::NOTEST) {
        return GROUP_NO_TEST;
    }
    // The larger mode plus five times the smaller is unique for five modes: USE_NIBOUND (4) with
    // USE_TRI (1) gives 4 + 5 = 9, whichever side has which.
    switch (hi + 5 * lo) {
    case 0:
        return GROUP_TREES_OBB_OBB;
    case 1:
        return GROUP_TREES_OBB_TRI;
    case 2:
        return GROUP_TREES_OR_TRIANGLES;
    case 4:
        return GROUP_VOLUMES_OBB_NIBOUND;
    case 6:
        return GROUP_TRI_TRI;
    case 7:
        return GROUP_TRIANGLES_TRI_ABV;
    case 9:
        return GROUP_TRIANGLES_TRI_NIBOUND;
    case 12:
        return GROUP_VOLUMES_ABV_ABV;
    case 14:
        return GROUP_VOLUMES_ABV_NIBOUND;
    case 24:
        return GROUP_VOLUMES_NIBOUND_NIBOUND;
    // The ten pairs of the four testable modes are all listed above, so a new mode needs its cases
    // added here and a larger factor in the switch.
    default:
        return GROUP_NO_TEST;
    }
}

// Used by the gate to decide who may get a fitted box, and by the volume-against-triangles test to
// tell the two sides apart.
bool GroupTestsTriangles(int mode) {
    return mode == NiCollisionData::USE_OBB || mode == NiCollisionData::USE_TRI;
}

// One side of an object test.
struct GroupSide {
    // References only: a side lives for one TestObjects call, and anything changed through it
    // stays changed in the object's data.
    GroupRecord& m_kRecord;
    NiAVObject& m_kObject;
    NiCollisionData& m_kData;

    int Mode() const { return m_kData.GetCollisionMode(); }
    const NiPoint3& Velocity() const { return m_kData.GetWorldVelocity(); }
    // The world vertex copy, made and brought up to date.
    bool WorldVertices() {
        // Making does nothing when a copy exists, so the refresh is needed to bring an older copy
        // up to date. The result is false when there is still no copy, as for an object that is
        // not triangle geometry.
        m_kData.MakeWorldVertices(m_kObject);
        m_kData.RefreshWorldVertices(m_kObject);
        return m_kData.GetWorldVertices() != nullptr;
    }
};

// The world bound as a sphere in the object's model space, written into its model volume.
void GroupBoundToModelSphere(GroupSide& side) {
    NiTransform inverse;
    side.m_kObject.GetWorldTransform().Invert(inverse);
    const NiBound& bound = side.m_kObject.GetWorldBound();
    const NiPoint3 center = inverse * bound.GetCenter();
    // The inverse scale undoes the world scale: a world radius of 6 under a scale of 2 becomes 6 *
    // 0.5 = 3 in model space, and refreshing the world volume brings it back to 6.
    const float radius = bound.GetRadius() * inverse.m_fScale;
    NiBoundingVolume* model = side.m_kData.GetModelABV();
    if (model && model->Type() == NiBoundingVolume::SPHERE_BV) {
        auto* sphere = static_cast<NiSphereBV*>(model);
        sphere->SetCenter(center);
        sphere->SetRadius(radius);
        // The setters touch only the model sphere, so the world sphere must be refreshed before
        // the gate compares it.
        side.m_kData.RefreshWorldABV(side.m_kObject);
    } else {
        // Another kind would be misread as a sphere: a sphere replaces it.
        side.m_kData.SetLocalBoundingVolume(std::make_unique<NiSphereBV>(center, radius));
        side.m_kData.RefreshWorldABV(side.m_kObject);
    }
}

// Volume against volume: each side's world volume, or a sphere of its world bound; the
// bounds' own query when neither side has a volume. `record` null asks whether they
// meet at all; otherwise the first contact goes into it.
bool GroupVolumesMeet(float dt, GroupSide& a, GroupSide& b, GroupIntersect* record) {
    // A side counts as having a volume by its model volume; the world volume is only derived from
    // that.
    const NiBoundingVolume* volumeA = a.m_kData.GetModelABV() ? a.m_kData.GetWorldABV() : nullptr;
    const NiBoundingVolume* volumeB = b.m_kData.GetModelABV() ? b.m_kData.GetWorldABV() : nullptr;
    // Returning from this case also makes sure that the two sphere conversions below never both
    // run in one call, which would leave both sides pointing at the one shared sphere.
    if (!volumeA && !volumeB) {
        const NiBound& boundA = a.m_kObject.GetWorldBound();
        const NiBound& boundB = b.m_kObject.GetWorldBound();
        if (!record) {
            return NiBound::TestIntersect(dt, boundA, a.Velocity(), boundB, b.Velocity());
        }
        return NiBound::FindIntersect(dt, boundA, a.Velocity(), boundB, b.Velocity(), record->fTime,
                                      record->kPoint, true, record->kNormal0, record->kNormal1);
    }
    // At most one side uses the shared sphere.
    if (!volumeA) {
        volumeA = MakeStaticSphereFromBound(a.m_kObject.GetWorldBound());
    }
    if (!volumeB) {
        volumeB = MakeStaticSphereFromBound(b.m_kObject.GetWorldBound());
    }
    // The yes-or-no query serves the gate, which needs no time, point or normals.
    if (!record) {
        return NiBoundingVolume::TestIntersect(dt, *volumeA, a.Velocity(), *volumeB, b.Velocity());
    }
    return NiBoundingVolume::FindIntersect(dt, *volumeA, a.Velocity(), *volumeB, b.Velocity(),
                                           record->fTime, record->kPoint, true, record->kNormal0,
                                           record->kNormal1);
}

// Whether the pair is examined further: volumes on both sides must meet.
bool GroupGate(float dt, GroupPairCode code, GroupSide& a, GroupSide& b) {
    if (code == GROUP_NO_TEST) {
        return false;
    }
    // The volume test that follows for this code compares the same two volumes, so a gate would
    // only do the work twice.
    if (code == GROUP_VOLUMES_ABV_ABV) {
        return true;
    }
    int present = 0;
    if (code == GROUP_TRIANGLES_TRI_NIBOUND) {
        // Puts the world bound into the volume slot of the USE_NIBOUND side, where both the gate
        // and GroupVolumeTriangles look for it. That side is counted here because the loop below
        // counts only the other modes.
        GroupBoundToModelSphere(a.Mode() == NiCollisionData::USE_NIBOUND ? a : b);
        present = 1;
    }
    for (GroupSide* side : {&a, &b}) {
        const int mode = side->Mode();
        if (GroupTestsTriangles(mode)) {
            // The result can be ignored, since the check below looks for the volume itself. The
            // box also serves USE_OBB against USE_NIBOUND, where the later volume test uses it.
            side->m_kData.FitModelABV(side->m_kObject);
        }
        if ((GroupTestsTriangles(mode) || mode == NiCollisionData::USE_ABV) &&
            side->m_kData.GetModelABV()) {
            ++present;
        }
    }
    // With fewer than two volumes nothing can be ruled out cheaply, so the pair passes. A USE_TRI
    // mesh of 20 vertices without a volume gets no fitted box, so against a USE_ABV object it
    // counts 1 and goes straight to the triangles.
    return present < 2 || GroupVolumesMeet(dt, a, b, nullptr);
}

NiCollisionData* GroupDataOfObject(const NiAVObject* object) {
    return object ? NiDynamicCast<NiCollisionData>(object->GetCollisionObject()) : nullptr;
}

// The callback of the tested object's data, else (when that data has none) of the group
// object's data.
NiCollisionData::CollideCallback GroupCallbackOf(const NiAVObject* object,
                                                 const NiAVObject* groupObject) {
    const NiCollisionData* data = GroupDataOfObject(object);
    if (!data) {
        return nullptr;
    }
    if (NiCollisionData::CollideCallback callback = data->GetCollideCallback()) {
        return callback;
    }
    // This lets one callback on the added object hear the contacts of all tested descendants that
    // have none of their own.
    const NiCollisionData* groupData = GroupDataOfObject(groupObject);
    return groupData ? groupData->GetCollideCallback() : nullptr;
}

// Swaps everything that belongs to a side; time and point are common to both and stay. A second
// call restores the record.
void GroupTurn(GroupIntersect& record) {
    std::swap(record.pkGroupObject0, record.pkGroupObject1);
    std::swap(record.pkObject0, record.pkObject1);
    std::swap(record.kNormal0, record.kNormal1);
    std::swap(record.pkTriangle0, record.pkTriangle1);
}

bool GroupQuietMode(int propagation) {
    return propagation == NiCollisionData::PROPAGATE_ON_SUCCESS ||
           propagation == NiCollisionData::PROPAGATE_ON_FAILURE;
}

// Both objects' callbacks for one contact, object B's seeing the record from its side.
int GroupRunCallbacks(GroupIntersect& record, const NiCollisionData& runner, const GroupSide& a,
                      const GroupSide& b) {
    // One quiet side silences both callbacks, and only the runner's flag can override that. The
    // contact still counts, because callers set found before or regardless of this call.
    if (!runner.GetAlwaysReport() && (GroupQuietMode(a.m_kData.GetPropagationMode()) ||
                                      GroupQuietMode(b.m_kData.GetPropagationMode()))) {
        return NiCollisionGroup::COLLIDE_CONTINUE;
    }
    // Both callbacks run before either answer is weighed, so a COLLIDE_TERMINATE from the first
    // does not keep the second from hearing of the contact.
    int c = 0;
    if (auto callback = GroupCallbackOf(record.pkObject0, record.pkGroupObject0)) {
        c = callback(record);
    }
    // Turned, so that object B's callback also finds its own object, normal and triangle under
    // index 0.
    GroupTurn(record);
    int l = 0;
    if (auto callback = GroupCallbackOf(record.pkObject0, record.pkGroupObject0)) {
        l = callback(record);
    }
    // Turned back because the triangle loops reuse the record, and its object pointers are filled
    // only once, in TestObjects.
    GroupTurn(record);
    // COLLIDE_TERMINATE from either side wins, then any other nonzero value: answers 1 and 2 give
    // 1, 0 and 5 give COLLIDE_STOP_PAIR, 0 and 0 go on.
    if (c == NiCollisionGroup::COLLIDE_TERMINATE || l == NiCollisionGroup::COLLIDE_TERMINATE) {
        return NiCollisionGroup::COLLIDE_TERMINATE;
    }
    return c == 0 && l == 0 ? NiCollisionGroup::COLLIDE_CONTINUE
                            : NiCollisionGroup::COLLIDE_STOP_PAIR;
}

// Whether the callbacks' answer ends a triangle loop, and the test's answer then: 1 ends
// the search of the pair of records, any other nonzero answer only the loop.
bool GroupEndsLoop(int result, int& answer) {
    // COLLIDE_STOP_PAIR (2) thus ends the loop with answer 0, and the walk over the scene graph
    // continues.
    answer = result == NiCollisionGroup::COLLIDE_TERMINATE ? NiCollisionGroup::COLLIDE_TERMINATE
                                                           : NiCollisionGroup::COLLIDE_CONTINUE;
    return result != NiCollisionGroup::COLLIDE_CONTINUE;
}

int GroupTrees(float dt, GroupSide& a, GroupSide& b, bool& found) {
    NiOBBRoot* roots[2] = {nullptr, nullptr};
    GroupSide* sides[2] = {&a, &b};
    for (int i = 0; i < 2; ++i) {
        GroupSide& side = *sides[i];
        // Brings an existing vertex copy up to date before the tree is used. Its result is not
        // needed, as MakeOBBTree reports failure for an object without usable geometry.
        side.WorldVertices();
        // The split threshold matters only when the tree is first built; a tree already there is
        // kept as it is, even if another record asks for a different value.
        if (!side.m_kData.MakeOBBTree(side.m_kObject, side.m_kRecord.m_iMinSplit)) {
            return NiCollisionGroup::COLLIDE_CONTINUE;
        }
        roots[i] = side.m_kData.GetOBBRoot();
        // The tree stays with the data between queries, so step, velocity and world transform must
        // be set again for each test.
        roots[i]->m_fDeltaTime = dt;
        roots[i]->m_kVelocity = side.Velocity();
        roots[i]->UpdateWorldTransform(side.m_kObject.GetWorldTransform());
    }
    // The tree test is given the objects themselves instead of the contact record, and it reports
    // contacts through found and its return value.
    return roots[0]->FindCollisions(roots[1], a.m_kRecord.m_pkGroupObject,
                                    b.m_kRecord.m_pkGroupObject, &a.m_kObject, &b.m_kObject,
                                    a.m_kRecord.m_iMaxDepth, b.m_kRecord.m_iMaxDepth, &found);
}

int GroupTriangles(float dt, GroupSide& a, GroupSide& b, GroupIntersect& record, bool& found) {
    if (!a.WorldVertices() || !b.WorldVertices()) {
        return NiCollisionGroup::COLLIDE_CONTINUE;
    }
    // References into the data, so a velocity set by a callback takes effect from the next pair of
    // triangles on.
    const NiPoint3& velocityA = a.Velocity();
    const NiPoint3& velocityB = b.Velocity();
    const NiPoint3* triangleA[3];
    const NiPoint3* triangleB[3];
    // Tries each triangle of A against each of B, so the cost is the product: 100 and 200
    // triangles make up to 20000 contact tests.
    for (std::uint16_t i = 0; i < a.m_kData.GetTriangleCount(); ++i) {
        if (!a.m_kData.GetWorldTriangle(a.m_kObject, i, triangleA)) {
            continue;
        }
        for (std::uint16_t j = 0; j < b.m_kData.GetTriangleCount(); ++j) {
            if (!b.m_kData.GetWorldTriangle(b.m_kObject, j, triangleB)) {
                continue;
            }
            NiTriTriContact contact;
            contact.Init(triangleA[0], triangleA[1], triangleA[2], &velocityA, triangleB[0],
                         triangleB[1], triangleB[2], &velocityB);
            if (!contact.FindContact(dt, record.fTime, record.kPoint, true, record.kNormal0,
                                     record.kNormal1)) {
                continue;
            }
            // The record points at this function's local arrays, which the next triangles
            // overwrite, so a callback must copy what it wants to keep.
            record.pkTriangle0 = triangleA;
            record.pkTriangle1 = triangleB;
            // Set even if the callbacks stay quiet, because propagation depends on the contact and
            // not on who heard of it.
            found = true;
            int answer = 0;
            if (GroupEndsLoop(GroupRunCallbacks(record, a.m_kData, a, b), answer)) {
                return answer;
            }
        }
    }
    return NiCollisionGroup::COLLIDE_CONTINUE;
}

int GroupVolumeTriangles(float dt, GroupSide& a, GroupSide& b, GroupIntersect& record,
                         bool& found) {
    // Either side may be the one with the triangles; the roles are sorted out here while a and b
    // keep their order for the record and the callbacks.
    const bool trianglesA = GroupTestsTriangles(a.Mode());
    GroupSide& triangles = trianglesA ? a : b;
    GroupSide& volumeSide = trianglesA ? b : a;
    // Without a volume or a vertex copy there is nothing to compare, so the pair ends without a
    // contact.
    if (!volumeSide.m_kData.GetModelABV() || !triangles.WorldVertices()) {
        return NiCollisionGroup::COLLIDE_CONTINUE;
    }
    volumeSide.m_kData.RefreshWorldABV(volumeSide.m_kObject);
    // Held through the whole loop, so a callback must not replace this side's volume.
    const NiBoundingVolume& volume = *volumeSide.m_kData.GetWorldABV();
    const NiPoint3* corners[6]; // world corners, then the same corners in model space
    for (std::uint16_t i = 0; i < triangles.m_kData.GetTriangleCount(); ++i) {
        // Both halves go into one array, so a callback given the world corners finds the model
        // corners at indices 3 to 5.
        if (!triangles.m_kData.GetWorldTriangle(triangles.m_kObject, i, corners, corners + 3)) {
            continue;
        }
        NiPoint3 volumeNormal;
        NiPoint3 triangleNormal;
        if (!NiBoundingVolume::FindTriIntersect(dt, volume, volumeSide.Velocity(), *corners[0],
                                                *corners[1], *corners[2], triangles.Velocity(),
                                                record.fTime, record.kPoint, true, volumeNormal,
                                                triangleNormal)) {
            continue;
        }
        // The query returns normals by role, the record wants them by side: when B has the
        // triangles, kNormal0 is the volume's normal and kNormal1 the triangle's.
        record.kNormal0 = trianglesA ? triangleNormal : volumeNormal;
        record.kNormal1 = trianglesA ? volumeNormal : triangleNormal;
        record.pkTriangle0 = trianglesA ? corners : nullptr;
        record.pkTriangle1 = trianglesA ? nullptr : corners;
        found = true;
        int answer = 0;
        // The runner is the side with the triangles, whether A or B, so it is that side's
        // always-report flag that counts.
        if (GroupEndsLoop(GroupRunCallbacks(record, triangles.m_kData, a, b), answer)) {
            return answer;
        }
    }
    return NiCollisionGroup::COLLIDE_CONTINUE;
}

} // namespace

int NiCollisionGroup::TestObjects(float deltaTime, Record& a, Record& b, bool& found) {
    NiCollisionData* dataA = GroupDataOfObject(a.m_pkObject);
    NiCollisionData* dataB = GroupDataOfObject(b.m_pkObject);
    if (!dataA || !dataB) {
        return COLLIDE_CONTINUE;
    }
    GroupSide sideA{a, *a.m_pkObject, *dataA};
    GroupSide sideB{b, *b.m_pkObject, *dataB};
    const GroupPairCode code =
        GroupPairCodeOf(dataA->GetCollisionMode(), dataB->GetCollisionMode());
    // The gate may also change the data, fitting a box or writing the bound's sphere, and the
    // tests below rely on that.
    if (!GroupGate(deltaTime, code, sideA, sideB)) {
        return COLLIDE_CONTINUE;
    }
    GroupIntersect record;
    record.pkGroupObject0 = a.m_pkGroupObject;
    record.pkGroupObject1 = b.m_pkGroupObject;
    record.pkObject0 = a.m_pkObject;
    record.pkObject1 = b.m_pkObject;
    switch (code) {
    case GROUP_TREES_OBB_OBB:
    case GROUP_TREES_OBB_TRI:
        return GroupTrees(deltaTime, sideA, sideB, found);
    case GROUP_TREES_OR_TRIANGLES:
        // No copy is made at this point; only copies that already exist count. A USE_ABV object
        // without one is tested by its volume.
        if (dataA->GetWorldVertices() && dataB->GetWorldVertices()) {
            return GroupTrees(deltaTime, sideA, sideB, found);
        }
        return GroupVolumeTriangles(deltaTime, sideA, sideB, record, found);
    case GROUP_TRI_TRI:
        return GroupTriangles(deltaTime, sideA, sideB, record, found);
    case GROUP_TRIANGLES_TRI_ABV:
    case GROUP_TRIANGLES_TRI_NIBOUND:
        return GroupVolumeTriangles(deltaTime, sideA, sideB, record, found);
    case GROUP_VOLUMES_OBB_NIBOUND:
    case GROUP_VOLUMES_ABV_ABV:
    case GROUP_VOLUMES_ABV_NIBOUND:
    case GROUP_VOLUMES_NIBOUND_NIBOUND:
        // The gate asked at most whether the volumes meet; this call fills in time, point and
        // normals for the callbacks.
        if (!GroupVolumesMeet(deltaTime, sideA, sideB, &record)) {
            return COLLIDE_CONTINUE;
        }
        found = true;
        // There is no loop to stop here, so COLLIDE_STOP_PAIR is passed up as it is, and
        // TestRecords treats it like COLLIDE_CONTINUE.
        return GroupRunCallbacks(record, *dataA, sideA, sideB);
    default:
        return COLLIDE_CONTINUE;
    }
}
