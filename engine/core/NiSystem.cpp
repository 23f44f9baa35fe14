/*
 * Brings the system layer up and down around one flag, and supplies the elapsed time and a
 * replaceable message box. Repeated init or shutdown calls do nothing, and init can run again
 * after a shutdown.
 */
#include "engine/core/NiSystem.h"

#include "engine/core/NiLog.h"
#include "platform/Clock.h"
#include "platform/MemoryPolicy.h"
#include "platform/MessageBox.h"

namespace {

bool g_bSystemInitialized = false;

} // namespace

float NiGetElapsedSeconds() {
    // Set on the first call, so time counts from there. Subtracting as doubles keeps small steps
    // that large float values would lose.
    static const double s_dStart = platform::MonotonicSeconds();
    return static_cast<float>(platform::MonotonicSeconds() - s_dStart);
}

NiMessageBoxFunction NiMessageBoxHook = &NiDefaultMessageBox;

int NiDefaultMessageBox(const char* text, const char* caption, unsigned int) {
    platform::ShowMessageBox(text ? text : "", caption ? caption : "");
    return 0;
}

void NiSystemInit() {
    if (g_bSystemInitialized) {
        return;
    }
    // Set before the work starts, so a nested call returns at once.
    g_bSystemInitialized = true;
    // Images, models and tables come and go in blocks of megabytes: the heap keeps them.
    platform::KeepFreedMemoryForReuse();
    NiLogResetSlots();
    NiLogBehavior::Get()->Initialize();
}

void NiSystemShutdown() {
    if (!g_bSystemInitialized) {
        return;
    }
    g_bSystemInitialized = false;
    NiLogCloseAll();
}

bool NiSystemIsInitialized() {
    return g_bSystemInitialized;
}
