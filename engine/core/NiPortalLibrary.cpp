/*
 * Drives the loading of portal classes from one table of class names and factories: start-up walks
 * it to register them and shut-down walks it to unregister them, so the two stay in step.
 */
#include "engine/core/NiPortalLibrary.h"

#include "engine/core/NiInit.h"
#include "engine/core/NiOldWall.h"
#include "engine/core/NiPortal.h"
#include "engine/core/NiRoom.h"
#include "engine/core/NiRoomGraph.h"
#include "engine/core/NiRoomGroup.h"
#include "engine/core/NiStream.h"

namespace {

struct PortalClassLoader {
    const char* m_pcName;
    NiCreateFunction m_pfnCreate;
};

const PortalClassLoader kPortalClassLoaders[] = {
    {"NiPortal", &NiPortal::CreateObject},
    {"NiRoom", &NiRoom::CreateObject},
    {"NiRoomGroup", &NiRoomGroup::CreateObject},
    {"NiWall", &NiOldWall::CreateObject},
};

bool g_bPortalInitialized = false;
unsigned int g_uiPortalRegistrations = 0;

} // namespace

void NiRegisterPortalLibrary() {
    // The count rises on each call, but the registry is touched just on the step from 0 to 1, so a
    // second caller adds no duplicate pair.
    if (g_uiPortalRegistrations++ == 0) {
        NiStaticDataRegistry::AddLibrary(&NiPortalInit, &NiPortalShutdown);
    }
}

void NiPortalInit() {
    if (g_bPortalInitialized) {
        return;
    }
    g_bPortalInitialized = true;
    for (const PortalClassLoader& loader : kPortalClassLoaders) {
        NiStream::RegisterLoader(loader.m_pcName, loader.m_pfnCreate);
    }
    NiStream::AddPostProcessFunction(&NiCheckLoadedRoomGraph);
}

void NiPortalShutdown() {
    if (!g_bPortalInitialized) {
        return;
    }
    g_bPortalInitialized = false;
    NiStream::RemovePostProcessFunction(&NiCheckLoadedRoomGraph);
    // Loaders go by name alone, so a name changed in the table changes here too.
    for (const PortalClassLoader& loader : kPortalClassLoaders) {
        NiStream::UnregisterLoader(loader.m_pcName);
    }
}
