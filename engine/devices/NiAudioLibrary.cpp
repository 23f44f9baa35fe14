/*
 * Starts and stops the audio library through a pair of functions handed to the start-up registry.
 * Starting registers the stream loaders and then installs a new audio system; stopping removes the
 * same loaders and gives the system up. A flag makes a repeated start or stop do nothing.
 */
#include "engine/devices/NiAudioLibrary.h"

#include "engine/core/NiInit.h"
#include "engine/core/NiStream.h"
#include "engine/devices/NiAudioListener.h"
#include "engine/devices/NiAudioSource.h"
#include "engine/devices/NiAudioSystem.h"

namespace {
bool g_bAudioLibraryStarted = false;
unsigned int g_uiAudioLibraryRegistrations = 0;
NiAudioSystem* g_pkAudioLibrarySystem = nullptr;

// The abstract source class makes nothing.
NiObject* NiAudioLibraryNoSource() {
    return nullptr;
}

// Pairs a class name found in a stream with the function that answers its object. Start and stop
// walk the same table, so a name added there is also unregistered.
struct NiAudioLoader {
    const char* m_pcName;
    NiCreateFunction m_pfnCreate;
};

// The listener and system names answer the existing objects.
constexpr NiAudioLoader kNiAudioLoaders[] = {
    {"NiAudioListener", &NiAudioListener::CreateObject},
    {"NiAudioSource", &NiAudioLibraryNoSource},
    {"NiAudioSystem", &NiAudioSystem::CreateObject},
    {"NiMilesListener", &NiAudioListener::CreateObject},
    {"NiMilesSource", &NiMilesSource::CreateObject},
    {"NiMilesAudioSystem", &NiAudioSystem::CreateObject},
};
} // namespace

void NiRegisterAudioLibrary() {
    // The count is never lowered, so a registration after shut-down adds nothing either.
    if (g_uiAudioLibraryRegistrations++ == 0) {
        NiStaticDataRegistry::AddLibrary(&NiAudioInit, &NiAudioShutdown);
    }
}

void NiAudioInit() {
    if (g_bAudioLibraryStarted) {
        return;
    }
    g_bAudioLibraryStarted = true;
    for (const NiAudioLoader& loader : kNiAudioLoaders) {
        NiStream::RegisterLoader(loader.m_pcName, loader.m_pfnCreate);
    }
    g_pkAudioLibrarySystem = new NiMilesAudioSystem;
    // The library holds its own reference, which NiAudioShutdown gives back.
    g_pkAudioLibrarySystem->IncRefCount();
    NiAudioSystem::SetAudioSystem(g_pkAudioLibrarySystem);
}

void NiAudioShutdown() {
    if (!g_bAudioLibraryStarted) {
        return;
    }
    g_bAudioLibraryStarted = false;
    for (const NiAudioLoader& loader : kNiAudioLoaders) {
        NiStream::UnregisterLoader(loader.m_pcName);
    }
    NiAudioSystem* system = g_pkAudioLibrarySystem;
    g_pkAudioLibrarySystem = nullptr;
    system->DecRefCount();
    NiAudioSystem::SetAudioSystem(nullptr);
}
