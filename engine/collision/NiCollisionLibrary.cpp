#include "engine/collision/NiCollisionLibrary.h"

#include "engine/collision/NiCollisionData.h"
#include "engine/core/NiInit.h"
#include "engine/core/NiStream.h"

namespace {

bool g_bCollisionLibraryStarted = false;

} // namespace

void NiCollisionInit() {
    if (g_bCollisionLibraryStarted) {
        return;
    }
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
