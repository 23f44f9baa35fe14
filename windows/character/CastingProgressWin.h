#pragma once
// The "Casting Progress" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing.

#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;

class CastingProgressWin : public RkWinFrame {
public:
    static CastingProgressWin* New(IDirectMessenger* pkOwner, std::int32_t iMode) {
        (void)pkOwner;
        (void)iMode;
        return nullptr;
    }
    // The bar runs for the time, completes, or stops with its timer cleared.
    void Start(std::uint32_t uiMs) { m_uiRunningMs = uiMs; }
    void Finish() { m_uiRunningMs = 0; }
    void ClearTimer() { m_uiRunningMs = 0; }
    std::uint32_t GetRunningMs() const { return m_uiRunningMs; }

private:
    std::uint32_t m_uiRunningMs = 0;
};
