// The group's records and its walk over the scene graph.

#include "engine/collision/NiCollisionGroup.h"

#include "engine/collision/NiCollisionData.h"
#include "engine/core/NiAVObject.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiSwitchNode.h"

namespace {

// Null for a null object and for a collision object of another class, so the walk treats an object
// carrying some other kind of collision object like one without data.
NiCollisionData* GroupDataOf(const NiAVObject* object) {
    return object ? NiDynamicCast<NiCollisionData>(object->GetCollisionObject()) : nullptr;
}

} // namespace

// --- records ---------------------------------------------------------------------------------

void NiCollisionGroup::Add(RecordList& list, NiAVObject* object, bool createCollisionData,
                           int maxDepth, int minSplit) {
    if (createCollisionData) {
        NiCollisionData::CreateCollisionDataForSubtree(object, NiCollisionData::USE_OBB);
    }
    auto record = std::make_unique<Record>();
    // The group object stays the same all the way down the walk, while m_pkObject is replaced by
    // each child in PairChildren. Both are plain pointers that do not keep the object alive, so
    // the record must be removed before the object goes.
    record->m_pkGroupObject = object;
    record->m_pkObject = object;
    record->m_iMaxDepth = maxDepth;
    record->m_iMinSplit = minSplit;
    list.push_back(std::move(record));
}

void NiCollisionGroup::AddCollider(NiAVObject* object, bool createCollisionData, int maxDepth,
                                   int minSplit) {
    Add(m_kColliders, object, createCollisionData, maxDepth, minSplit);
}

void NiCollisionGroup::AddCollidee(NiAVObject* object, bool createCollisionData, int maxDepth,
                                   int minSplit) {
    Add(m_kCollidees, object, createCollisionData, maxDepth, minSplit);
}

bool NiCollisionGroup::RemoveFrom(RecordList& list, NiAVObject* object) {
    for (auto& record : list) {
        if (record->m_pkObject == object) {
            // The last record fills the gap, so the order of the list changes: removing A from A,
            // B, C leaves C, B. If the match is itself the last record, it is moved onto itself
            // and then popped.
            record = std::move(list.back());
            list.pop_back();
            // Returning at once matters, because pop_back invalidates the loop's end iterator.
            return true;
        }
    }
    return false;
}

void NiCollisionGroup::RemoveCollider(NiAVObject* object) {
    RemoveFrom(m_kColliders, object);
}

void NiCollisionGroup::RemoveCollidee(NiAVObject* object) {
    RemoveFrom(m_kCollidees, object);
}

void NiCollisionGroup::Remove(NiAVObject* object) {
    // An object in both lists loses only its collider record in one call.
    if (!RemoveFrom(m_kColliders, object)) {
        RemoveFrom(m_kCollidees, object);
    }
}

void NiCollisionGroup::RemoveAll() {
    m_kColliders.clear();
    m_kCollidees.clear();
}

// --- the walk ----------------------------------------------------------------------------------

bool NiCollisionGroup::IsSkipped(const Record& record) {
    const NiCollisionData* data = GroupDataOf(record.m_pkObject);
    // Such an object is neither tested nor descended, so no pair with it could find anything. An
    // object without data is not skipped, since its children may have some.
    return data && data->GetCollisionMode() == NiCollisionData::NOTEST &&
           data->GetPropagationMode() != NiCollisionData::PROPAGATE_ALWAYS;
}

void NiCollisionGroup::FindCollisions(float deltaTime) {
    // Every admitted pair is tested, whatever a callback answered for another pair.
    for (std::size_t i = 0; i < m_kColliders.size(); ++i) {
        Record& collider = *m_kColliders[i];
        if (IsSkipped(collider)) {
            continue;
        }
        // Starting at i + 1 gives each pair of colliders one test: three colliders make 0-1, 0-2
        // and 1-2, and two collidees add six more pairs.
        for (std::size_t j = i + 1; j < m_kColliders.size(); ++j) {
            if (!IsSkipped(*m_kColliders[j])) {
                // The answer is dropped on purpose of the loop: COLLIDE_TERMINATE ends the search
                // below this pair and the next pair still runs.
                TestRecords(deltaTime, collider, *m_kColliders[j]);
            }
        }
        for (std::size_t k = 0; k < m_kCollidees.size(); ++k) {
            if (!IsSkipped(*m_kCollidees[k])) {
                TestRecords(deltaTime, collider, *m_kCollidees[k]);
            }
        }
    }
}

int NiCollisionGroup::TestRecords(float deltaTime, Record& a, Record& b) {
    const NiCollisionData* dataA = GroupDataOf(a.m_pkObject);
    const NiCollisionData* dataB = GroupDataOf(b.m_pkObject);
    if (!dataA || !dataB) {
        return DescendWithoutData(deltaTime, a, b);
    }
    // Stays false when either side is NOTEST, so propagation then sees a pair without contact.
    bool found = false;
    if (dataA->GetCollisionMode() != NiCollisionData::NOTEST &&
        dataB->GetCollisionMode() != NiCollisionData::NOTEST &&
        TestObjects(deltaTime, a, b, found) == COLLIDE_TERMINATE) {
        return COLLIDE_TERMINATE;
    }
    return Propagate(deltaTime, a, b, found);
}

int NiCollisionGroup::PairChildren(float deltaTime, Record& parent, Record& other, bool parentFirst,
                                   bool activeOnly) {
    const auto* node = NiDynamicCast<NiNode>(parent.m_pkObject);
    if (!node) {
        return COLLIDE_CONTINUE;
    }
    // Only DescendWithoutData asks for active children; a switch node that has collision data is
    // walked through all its children.
    const auto* switchNode = activeOnly ? NiDynamicCast<const NiSwitchNode>(node) : nullptr;
    for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
        NiAVObject* child = node->GetAt(i);
        if (!child || (switchNode && child != switchNode->GetActiveChild())) {
            continue;
        }
        // A fresh record starts unlocked and lives for one child's search. It inherits the group
        // object and the tree limits, so callbacks and box trees see the settings of the added
        // subtree.
        Record temporary;
        temporary.m_pkGroupObject = parent.m_pkGroupObject;
        temporary.m_pkObject = child;
        temporary.m_iMaxDepth = parent.m_iMaxDepth;
        temporary.m_iMinSplit = parent.m_iMinSplit;
        // The child takes its parent's side, so object 0 in a contact record still comes from the
        // first record's subtree.
        const int result = parentFirst ? TestRecords(deltaTime, temporary, other)
                                       : TestRecords(deltaTime, other, temporary);
        if (result == COLLIDE_TERMINATE) {
            return COLLIDE_TERMINATE;
        }
    }
    return COLLIDE_CONTINUE;
}

int NiCollisionGroup::DescendWithoutData(float deltaTime, Record& a, Record& b) {
    const bool dataA = GroupDataOf(a.m_pkObject) != nullptr;
    const bool dataB = GroupDataOf(b.m_pkObject) != nullptr;
    if (!dataA) {
        if (NiDynamicCast<NiNode>(a.m_pkObject)) {
            return PairChildren(deltaTime, a, b, true, true);
        }
        // A is a leaf without data here, so nothing on its side can be tested against B.
        if (dataB) {
            return COLLIDE_CONTINUE;
        }
    }
    if (!dataB && NiDynamicCast<NiNode>(b.m_pkObject)) {
        // A stays whole while B is opened, and it remains the first side.
        return PairChildren(deltaTime, b, a, false, true);
    }
    return COLLIDE_CONTINUE;
}

// Needs data on both sides, which TestRecords has checked. With both PROPAGATE_ALWAYS, A is first
// paired with B's children, then A's children with B. For A with child a1 and B with child b1 the
// tests run A-B, A-b1, a1-B, a1-b1, each pair once.
int NiCollisionGroup::Propagate(float deltaTime, Record& a, Record& b, bool found) {
    const NiCollisionData* dataA = GroupDataOf(a.m_pkObject);
    const NiCollisionData* dataB = GroupDataOf(b.m_pkObject);
    // Whether the walk goes on below an object after its own test.
    auto goesOn = [found](const NiCollisionData& data) {
        // A NOTEST object has no result of its own to go by, so only PROPAGATE_ALWAYS leads below
        // it, the same rule as in IsSkipped.
        return data.GetCollisionMode() == NiCollisionData::NOTEST
                   ? data.GetPropagationMode() == NiCollisionData::PROPAGATE_ALWAYS
                   : NiCollisionData::ShouldPropagate(data.GetPropagationMode(), found);
    };

    if (a.m_bLocked) {
        // A stays: only B's children are paired with it.
        if (!NiDynamicCast<NiNode>(b.m_pkObject) || !goesOn(*dataB)) {
            return COLLIDE_CONTINUE;
        }
        return PairChildren(deltaTime, b, a, false, false);
    }
    const int propagationA = dataA->GetPropagationMode();
    if (propagationA == NiCollisionData::PROPAGATE_ON_SUCCESS ||
        propagationA == NiCollisionData::PROPAGATE_ON_FAILURE) {
        return PairChildren(deltaTime, a, b, true, false);
    }
    // The lock sends the nested call into the branch above, and it holds for the whole descent
    // through B's subtree because the same record is passed down. Without it, A's children would
    // be paired with B's children here and again below.
    a.m_bLocked = true;
    const int result = Propagate(deltaTime, a, b, found);
    // Unlocked before the result is looked at: this may be the group's own record, and a lock left
    // behind by an early return would keep later pairs from descending it.
    a.m_bLocked = false;
    if (result == COLLIDE_TERMINATE) {
        return COLLIDE_TERMINATE;
    }
    if (!NiDynamicCast<NiNode>(a.m_pkObject) || !goesOn(*dataA)) {
        return COLLIDE_CONTINUE;
    }
    return PairChildren(deltaTime, a, b, true, false);
}
