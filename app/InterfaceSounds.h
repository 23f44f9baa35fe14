#pragma once
// The interface sound cues: the button click, and the window open and close sounds, each
// one key of the static interface sound group. Opening plays while the open-sound switch
// is on; closing plays once per pending close-sound flag.

// Sound group keys of the cues.
inline constexpr int kButtonSoundKey = 4;
inline constexpr int kWindowSoundKey = 27;
inline constexpr int kSpareSoundKey1 = 28;
inline constexpr int kSpareSoundKey2 = 29;

void PlayButtonSound();
void PlayWindowOpenSound();
// Plays when the close-sound flag is pending, and clears the flag.
void PlayWindowCloseSound();
// The two cues nothing uses yet.
void PlaySpareSound1();
void PlaySpareSound2();

void SetWindowOpenSoundEnabled(bool bEnabled);
bool IsWindowOpenSoundEnabled();
void SetWindowCloseSoundPending(bool bPending);
bool IsWindowCloseSoundPending();
