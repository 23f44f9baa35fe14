#include "engine/devices/NiAudioLibrary.h"

#include "engine/core/NiInit.h"
#include "engine/devices/NiAudioSystem.h"

namespace {
bool g_bAudioLibraryStarted = false;
unsigned int g_uiAudioLibraryRegistrations = 0;
NiAudioSystem* g_pkAudioLibrarySystem = nullptr;
} // namespace

void NiRegisterAudioLibrary() {
    if (g_uiAudioLibraryRegistrations++ == 0) {
        NiStaticDataRegistry::AddLibrary(&NiAudioInit, &NiAudioShutdown);
    }
}

void NiAudioInit() {
    if (g_bAudioLibraryStarted) {
        return;
    }
    g_bAudioLibraryStarted = true;
    g_pkAudioLibrarySystem = new NiMilesAudioSystem;
    g_pkAudioLibrarySystem->IncRefCount();
    NiAudioSystem::SetAudioSystem(g_pkAudioLibrarySystem);
}

void NiAudioShutdown() {
    if (!g_bAudioLibraryStarted) {
        return;
    }
    g_bAudioLibraryStarted = false;
    NiAudioSystem* system = g_pkAudioLibrarySystem;
    g_pkAudioLibrarySystem = nullptr;
    system->DecRefCount();
    NiAudioSystem::SetAudioSystem(nullptr);
}
