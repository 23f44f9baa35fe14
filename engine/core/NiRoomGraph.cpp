/*
 * Gathers what an object reaches through held references and uses that set to tell whether one
 * object keeps another alive, and which portals look at something outside it. AddHeld lists the
 * direct references of one object; Walk repeats it from a starting object until nothing new turns
 * up. A portal's adjoiner is not followed, since the portal does not hold it.
 */
#include "engine/core/NiRoomGraph.h"

#include "engine/core/NiPortal.h"
#include "engine/core/NiRoom.h"
#include "engine/core/NiRoomGroup.h"

#include <unordered_set>
#include <vector>

namespace {

using ObjectSet = std::unordered_set<const NiObject*>;

// The objects `object` holds by reference among those that can lead back to a room:
// children, a room's portals and fixtures, a group's shell, rooms and last room.
void AddHeld(NiObject* object, std::vector<NiObject*>& out) {
    // The three tests are not exclusive: a room or a group is a node too, so its children are
    // added besides its own lists. Entries may be null or repeated; Walk drops both.
    if (auto* node = NiDynamicCast<NiNode>(object)) {
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
            if (NiAVObject* child = node->GetAt(i)) {
                out.push_back(child);
            }
        }
    }
    if (auto* room = NiDynamicCast<NiRoom>(object)) {
        for (const NiPortalPtr& portal : room->GetEntryPortals()) {
            out.push_back(portal);
        }
        for (const NiPortalPtr& portal : room->GetExitPortals()) {
            out.push_back(portal);
        }
        for (const NiAVObjectPtr& fixture : room->GetFixtures()) {
            out.push_back(fixture);
        }
    }
    if (auto* group = NiDynamicCast<NiRoomGroup>(object)) {
        out.push_back(group->GetShell());
        for (const NiRoomPtr& room : group->GetRooms()) {
            out.push_back(room);
        }
        out.push_back(group->GetLastRoom());
    }
}

// Walks everything `from` holds; stops early once `target` (when given) is found.
bool Walk(NiObject* from, const NiObject* target, ObjectSet& reached) {
    reached = {from};
    std::vector<NiObject*> pending{from};
    std::vector<NiObject*> held;
    while (!pending.empty()) {
        NiObject* object = pending.back();
        pending.pop_back();
        if (object == target) {
            return true;
        }
        held.clear();
        AddHeld(object, held);
        for (NiObject* next : held) {
            // Marking an object when it is first seen puts it on the stack once, so a loop of
            // references still ends.
            if (next && reached.insert(next).second) {
                pending.push_back(next);
            }
        }
    }
    return false;
}

} // namespace

bool NiHoldsOnTo(NiObject* from, const NiObject* target) {
    ObjectSet reached;
    return from && target && Walk(from, target, reached);
}

void NiCheckLoadedRoomGraph(NiStream&, NiObject* top) {
    if (!top) {
        return;
    }
    ObjectSet held;
    Walk(top, nullptr, held);
    // Clearing an adjoiner leaves the set correct, because Walk did not go through it.
    for (const NiObject* object : held) {
        auto* portal = NiDynamicCast<NiPortal>(const_cast<NiObject*>(object));
        if (portal && portal->GetAdjoiner() && !held.count(portal->GetAdjoiner())) {
            portal->SetAdjoiner(nullptr);
        }
    }
}
