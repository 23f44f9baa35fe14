#pragma once
// The guild tournament's dice ("Game\GuildTDiceWin.nif"): before a match each guild's
// thrower throws one die. The window shows both guilds' names and dice, rolls them while
// they are unsettled, counts down 1 to 5 on the war information line and shows both
// results once the other guild's has arrived. Only the own guild's thrower may throw.

#include "app/IntervalTimer.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>

class IDirectMessenger;
class RkWinSpr;
class RkWinText;

class GTTDiceWin : public RkWinFrame {
public:
    enum Command : std::int32_t { CMD_THROW = 0 };
    static constexpr std::uint16_t kThrowCommand = 211;
    static constexpr float kRollInterval = 0.2f;
    static constexpr float kFastRollInterval = 0.1f;
    static constexpr float kCountInterval = 1.0f;

    static GTTDiceWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // Face 1 on both dice; both unsettled.
    void ResetFaces();
    void StartCountdown(std::int32_t iOn) { m_bCounting = iOn != 0; }
    // A result arrived: the own guild's (false) stops the countdown, the other's (true)
    // settles both dice to the value (the guild task passes 0); the settled dice show their
    // values from the match record.
    void ShowResult(bool bOtherSide, std::int32_t iValue);
    // The own guild's thrower throws (29/211); anyone else sends nothing.
    void Throw();

    void OnOpen() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void Update(float fTime) override;

    // The face shown (1-6) of the own (false) or the other die; 0 when none is.
    std::int32_t GetShownFace(bool bOther) const;
    bool IsRolling() const { return m_bRolling; }
    bool IsCounting() const { return m_bCounting; }
    std::int32_t GetNextCount() const { return m_iCount; }
    float GetRollInterval() const { return m_RollTimer.m_fInterval; }
    const char* GetGuildText(bool bOther) const;

private:
    void ShowFace(std::array<RkWinSpr*, 6>& kFaces, std::int32_t iValue);

    RkWinText* m_pOwnGuildText = nullptr;
    RkWinText* m_pOtherGuildText = nullptr;
    std::array<RkWinSpr*, 6> m_pOwnFaces{};
    std::array<RkWinSpr*, 6> m_pOtherFaces{};
    bool m_bRolling = false;
    bool m_bOwnUnsettled = true;
    bool m_bOtherUnsettled = true;
    IntervalTimer m_RollTimer;
    IntervalTimer m_CountTimer;
    bool m_bCounting = false;
    std::int32_t m_iFace = 0;
    std::int32_t m_iCount = 1;
};
