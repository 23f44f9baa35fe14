/*
 * Plays the interface cues through the application's sound callback, with two file-wide flags,
 * both off at start, gating the window sounds.
 */
#include "app/InterfaceSounds.h"

#include "app/AppServices.h"

namespace {

bool g_bOpenSound = false;
bool g_bCloseSoundPending = false;

void Play(int key) {
    // With no callback set the cue is silently dropped.
    if (const auto& play = GetAppServices().m_kPlayStaticSound) {
        play(key, 0);
    }
}

} // namespace

void PlayButtonSound() {
    Play(kButtonSoundKey);
}

void PlayWindowOpenSound() {
    if (g_bOpenSound) {
        Play(kWindowSoundKey);
    }
}

void PlayWindowCloseSound() {
    if (g_bCloseSoundPending) {
        // Cleared before playing, so a pending close is used up even when no callback is set.
        g_bCloseSoundPending = false;
        Play(kWindowSoundKey);
    }
}

void PlaySpareSound1() {
    Play(kSpareSoundKey1);
}

void PlaySpareSound2() {
    Play(kSpareSoundKey2);
}

void SetWindowOpenSoundEnabled(bool bEnabled) {
    g_bOpenSound = bEnabled;
}

bool IsWindowOpenSoundEnabled() {
    return g_bOpenSound;
}

void SetWindowCloseSoundPending(bool bPending) {
    g_bCloseSoundPending = bPending;
}

bool IsWindowCloseSoundPending() {
    return g_bCloseSoundPending;
}
