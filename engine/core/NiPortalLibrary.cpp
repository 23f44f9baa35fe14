#include "engine/core/NiPortalLibrary.h"

#include "engine/core/NiInit.h"
#include "engine/core/NiOldWall.h"
#include "engine/core/NiPortal.h"
#include "engine/core/NiRoom.h"
#include "engine/core/NiRoomGroup.h"
#include "engine/core/NiStream.h"

#include <unordered_set>
#include <vector>

namespace {

struct ClassLoader {
    const char* m_pcName;
    NiCreateFunction m_pfnCreate;
};

const ClassLoader kClassLoaders[] = {
    {"NiPortal", &NiPortal::CreateObject},
    {"NiRoom", &NiRoom::CreateObject},
    {"NiRoomGroup", &NiRoomGroup::CreateObject},
    {"NiWall", &NiOldWall::CreateObject},
};

bool g_bPortalInitialized = false;
unsigned int g_uiRegistrations = 0;

// Every object that `top` keeps alive through children, room lists and shells.
void CollectHeld(NiObject* top, std::unordered_set<const NiObject*>& held,
                 std::vector<NiPortal*>& portals) {
    std::vector<NiObject*> pending{top};
    auto visit = [&](NiObject* object) {
        if (object && held.insert(object).second) {
            pending.push_back(object);
        }
    };
    held.insert(top);
    while (!pending.empty()) {
        NiObject* object = pending.back();
        pending.pop_back();
        if (auto* portal = NiDynamicCast<NiPortal>(object)) {
            portals.push_back(portal);
        }
        if (auto* node = NiDynamicCast<NiNode>(object)) {
            for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
                visit(node->GetAt(i));
            }
        }
        if (auto* room = NiDynamicCast<NiRoom>(object)) {
            for (const NiPortalPtr& portal : room->GetEntryPortals()) {
                visit(portal);
            }
            for (const NiPortalPtr& portal : room->GetExitPortals()) {
                visit(portal);
            }
            for (const NiAVObjectPtr& fixture : room->GetFixtures()) {
                visit(fixture);
            }
        }
        if (auto* group = NiDynamicCast<NiRoomGroup>(object)) {
            visit(group->GetShell());
            for (const NiRoomPtr& room : group->GetRooms()) {
                visit(room);
            }
        }
    }
}

// A portal does not hold what it looks into. After a load only the top objects are
// sure to be kept, so a portal whose adjoiner nothing under the same top holds (a
// damaged or strangely cut file) would soon look into freed memory: it loses the
// adjoiner instead.
void DropUnheldAdjoiners(NiStream&, NiObject* top) {
    std::unordered_set<const NiObject*> held;
    std::vector<NiPortal*> portals;
    CollectHeld(top, held, portals);
    for (NiPortal* portal : portals) {
        if (portal->GetAdjoiner() && !held.count(portal->GetAdjoiner())) {
            portal->SetAdjoiner(nullptr);
        }
    }
}

} // namespace

void NiRegisterPortalLibrary() {
    if (g_uiRegistrations++ == 0) {
        NiStaticDataRegistry::AddLibrary(&NiPortalInit, &NiPortalShutdown);
    }
}

void NiPortalInit() {
    if (g_bPortalInitialized) {
        return;
    }
    g_bPortalInitialized = true;
    for (const ClassLoader& loader : kClassLoaders) {
        NiStream::RegisterLoader(loader.m_pcName, loader.m_pfnCreate);
    }
    NiStream::AddPostProcessFunction(&DropUnheldAdjoiners);
}

void NiPortalShutdown() {
    if (!g_bPortalInitialized) {
        return;
    }
    g_bPortalInitialized = false;
    NiStream::RemovePostProcessFunction(&DropUnheldAdjoiners);
    for (const ClassLoader& loader : kClassLoaders) {
        NiStream::UnregisterLoader(loader.m_pcName);
    }
}
