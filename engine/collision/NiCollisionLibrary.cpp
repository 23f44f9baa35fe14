#include "engine/collision/NiCollisionLibrary.h"

#include "engine/collision/NiCollisionData.h"
#include "engine/core/NiInit.h"
#include "engine/core/NiStream.h"

namespace {

bool g_bCollisionLibraryStarted = false;

} // namespace

void NiCollisionInit() {
    // Registered every time: a restart of the main library drops every loader, ours with
    // them, while this library still counts as started.
    g_bCollisionLibraryStarted = true;
    NiStream::RegisterLoader("NiCollisionData", &NiCollisionData::CreateObject);
}

void NiCollisionShutdown() {
    if (!g_bCollisionLibraryStarted) {
        return;
    }
    g_bCollisionLibraryStarted = false;
    NiStream::UnregisterLoader("NiCollisionData");
}

void NiRegisterCollisionLibrary() {
    static const bool registered =
        NiStaticDataRegistry::AddLibrary(&NiCollisionInit, &NiCollisionShutdown);
    (void)registered;
}
