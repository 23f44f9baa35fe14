#pragma once
// The "Target" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing.

#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;

class TargetWin : public RkWinFrame {
public:
    static TargetWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    // The target's grade (its frame picture once the frame is built).
    void SetGrade(std::uint8_t ucGrade) { m_ucGrade = ucGrade; }
    std::uint8_t GetGrade() const { return m_ucGrade; }
    // The option byte: the target's target window follows the target.
    bool IsTargetOfTargetShown() const { return m_ucShowTargetOfTarget != 0; }
    void SetTargetOfTargetShown(bool bShown) { m_ucShowTargetOfTarget = bShown ? 1 : 0; }
    // `count` of the seven marks lit (at most seven); the newly lit ones light up when
    // `animate`.
    void SetSoulCount(std::uint8_t ucCount, bool bShown, bool bAnimate) {
        m_ucSoulCount = ucCount < kSoulMarks ? ucCount : kSoulMarks;
        (void)bShown;
        (void)bAnimate;
    }
    std::uint8_t GetSoulCount() const { return m_ucSoulCount; }
    static constexpr std::uint8_t kSoulMarks = 7;

private:
    std::uint8_t m_ucGrade = 0;
    std::uint8_t m_ucShowTargetOfTarget = 1;
    std::uint8_t m_ucSoulCount = 0;
};
