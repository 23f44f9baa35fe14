#pragma once
// The tutorial's quest condition window: the kills of a monster towards a target, shown
// as "(count / target)" on a half-dark box near the upper middle of the screen. The
// tutorial state makes it when the game screen starts; scripts set it up and open it, and
// the monster-death message counts the player's kills on it. The monster's portrait stands
// at the window's corner, at the picture's own size.

#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;
class RkWinSpr;
class RkWinText;

class MobKillCountWin : public RkWinFrame {
public:
    static constexpr int kFontSlot = 0;
    static constexpr std::int32_t kBoxX = 20;
    static constexpr std::int32_t kBoxY = 5;
    static constexpr std::uint32_t kBoxWidth = 100;
    static constexpr std::uint32_t kBoxHeight = 30;
    static constexpr float kPlaceX = 0.5f;
    static constexpr float kPlaceY = 0.35f;

    static MobKillCountWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // A new count of the monster: 0 of the target.
    void Setup(std::uint32_t uiMobId, std::uint32_t uiTarget);
    // One kill more, never past the target.
    void AddKill();
    bool IsComplete() const { return m_uiCount == m_uiTarget; }
    std::uint32_t GetMobId() const { return m_uiMobId; }
    std::uint32_t GetCount() const { return m_uiCount; }
    std::uint32_t GetTarget() const { return m_uiTarget; }
    const char* GetCountText() const;
    RkWinSpr* GetPortrait() const { return m_pkPortrait; }

private:
    void ShowCount();

    RkWinSpr* m_pkPortrait = nullptr;
    RkWinSpr* m_pkBox = nullptr;
    RkWinText* m_pkCountText = nullptr;
    std::uint32_t m_uiMobId = 0;
    std::uint32_t m_uiCount = 0;
    std::uint32_t m_uiTarget = 0;
};
