/*
 * Keeps the libraries' init and shut-down functions in one table and runs them at both ends of the
 * process. Registration has to come before NiInit: a library added after it has returned is not
 * started, yet NiShutdown would still call its shut-down.
 */
#include "engine/core/NiInit.h"

#include "engine/core/NiSystem.h"

namespace {

struct LibraryPair {
    NiLibraryFunction m_pfnInit = nullptr;
    NiLibraryFunction m_pfnShutdown = nullptr;
};

struct LibraryRegistry {
    LibraryPair m_kMain;
    LibraryPair m_akAdded[NiStaticDataRegistry::MAX_LIBRARIES];
    unsigned int m_uiCount = 0;
};

// Built on first use, so registering does not depend on the order in which static objects are set
// up.
LibraryRegistry& TheRegistry() {
    static LibraryRegistry registry;
    return registry;
}

} // namespace

void NiStaticDataRegistry::SetMainLibrary(NiLibraryFunction init, NiLibraryFunction shutdown) {
    TheRegistry().m_kMain = {init, shutdown};
}

bool NiStaticDataRegistry::AddLibrary(NiLibraryFunction init, NiLibraryFunction shutdown) {
    LibraryRegistry& registry = TheRegistry();
    if (registry.m_uiCount >= MAX_LIBRARIES) {
        return false;
    }
    // Filled slots are always 0 to count - 1, the range both loops walk.
    registry.m_akAdded[registry.m_uiCount++] = {init, shutdown};
    return true;
}

unsigned int NiStaticDataRegistry::GetLibraryCount() { return TheRegistry().m_uiCount; }

void NiStaticDataRegistry::Clear() {
    TheRegistry() = LibraryRegistry();
}

void NiInit() {
    NiSystemInit();
    const LibraryRegistry& registry = TheRegistry();
    if (registry.m_kMain.m_pfnInit) {
        registry.m_kMain.m_pfnInit();
    }
    // The count is read again on each turn, so a library added by an earlier init function is
    // started in this same loop.
    for (unsigned int i = 0; i < registry.m_uiCount; ++i) {
        if (registry.m_akAdded[i].m_pfnInit) {
            registry.m_akAdded[i].m_pfnInit();
        }
    }
}

void NiShutdown() {
    const LibraryRegistry& registry = TheRegistry();
    // The same order as start-up: a library still finds the loader registry when it
    // unregisters its classes.
    for (unsigned int i = 0; i < registry.m_uiCount; ++i) {
        if (registry.m_akAdded[i].m_pfnShutdown) {
            registry.m_akAdded[i].m_pfnShutdown();
        }
    }
    if (registry.m_kMain.m_pfnShutdown) {
        registry.m_kMain.m_pfnShutdown();
    }
    NiSystemShutdown();
}
