#pragma once
// One symbol cell of the slot machine: a sprite whose texture is a vertical strip of nine
// symbols. It spins the strip, runs out over thirteen symbols and a small random overshoot
// onto a chosen symbol, then settles back by the overshoot. The window decides when a cell
// starts and where it stops.

#include "ui/RkWinSpr.h"
#include "windows/minihouse/EaseRamp.h"
#include "windows/minihouse/FrameClock.h"

#include <cstdint>
#include <functional>

class UIUtil;

class SlotReelCell {
public:
    enum Phase : std::int32_t { kSpinning = 0, kRunningOut = 1, kSettling = 2, kStopped = 3 };
    static constexpr float kSymbolHeight = 1.0f / 9.0f;
    // One texture unit of the strip counts as this many pixels of movement.
    static constexpr float kPixelsPerUnit = 512.0f;
    static constexpr std::uint32_t kStripTexture = 25;

    // The sprite of the node with the strip texture (a cell bound before lets its sprite
    // go); the strip repeats. Then Reset.
    bool Bind(UIUtil& kBuilder, const char* pcNode, float fTopSpeed, float fSpinUpTime);
    // Stopped on symbol 0.
    void Reset();
    void StartSpin();
    // Runs out onto symbol s (0..8).
    void StopAt(std::uint32_t s);
    // One frame at `fTime` (seconds).
    void Step(float fTime);

    Phase GetPhase() const { return m_ePhase; }
    // The top texture coordinate of the strip.
    float GetTop() const { return m_fTop; }
    float GetOvershoot() const { return m_fOvershoot; }
    RkWinSpr* GetSprite() const { return m_spSprite; }
    // Any uniform integer source; the overshoot is (value mod 57) / 4 pixels.
    void SetRandomSource(std::function<std::uint32_t()> kSource) { m_kRandom = std::move(kSource); }

private:
    void SetTop(float fTop);

    RkWinSprPtr m_spSprite;
    Phase m_ePhase = kStopped;
    float m_fTopSpeed = 550.0f;
    float m_fSpinUpTime = 5.0f;
    EaseRamp m_kSpeed;
    FrameClock m_kClock;
    float m_fOvershoot = 0.0f;
    float m_fLoopTimer = 0.0f;
    float m_fTop = 0.0f;
    std::function<std::uint32_t()> m_kRandom;
};
