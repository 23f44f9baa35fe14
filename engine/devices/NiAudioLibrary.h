#pragma once
// The engine's audio library: its start-up makes the one audio system of the process,
// its shut-down deletes it.

// Registers the audio library with the start-up registry (once; later calls do nothing).
void NiRegisterAudioLibrary();

void NiAudioInit();
void NiAudioShutdown();
