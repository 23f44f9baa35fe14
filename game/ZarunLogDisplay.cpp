#include "game/ZarunLogDisplay.h"

#include "game/GameFrameWork.h"

#include <cstdarg>
#include <cstdio>

namespace {

// The one buffer every display formats into (main thread only).
char g_acZarunLogBuffer[ZarunLogDisplay::kBufferSize];

} // namespace

void ZarunLogDisplay::Display(const char* pcFormat, ...) {
    if (!pcFormat) {
        return;
    }
    va_list args;
    va_start(args, pcFormat);
    std::vsnprintf(g_acZarunLogBuffer, sizeof(g_acZarunLogBuffer), pcFormat, args);
    va_end(args);
    if (m_pkGame) {
        m_pkGame->ShowSystemMessage(g_acZarunLogBuffer);
    }
}
