#pragma once
// Engine-wide services of the system layer: start-up and shut-down, the elapsed-time
// clock and the installable message box.

// Seconds since the first call (which answers 0), from the monotonic clock.
float NiGetElapsedSeconds();

// Shows a message to the player: (text, caption, ignored word) → 0. Callers test the
// hook for null before calling; the game reports files that failed to load through it.
using NiMessageBoxFunction = int (*)(const char* text, const char* caption, unsigned int unused);
extern NiMessageBoxFunction NiMessageBoxHook;
// The default: the platform's message box (logged, and shown when a window exists).
int NiDefaultMessageBox(const char* text, const char* caption, unsigned int unused);

// First step of engine start-up (later calls do nothing until shut-down): empties the
// log slots and lets the installed log behaviour open its logs.
void NiSystemInit();
// Last step of engine shut-down, when initialised: closes every log.
void NiSystemShutdown();
bool NiSystemIsInitialized();
