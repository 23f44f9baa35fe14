#pragma once
// The small window that runs during a kingdom quest: the time left as minutes and seconds,
// up to five life icons and the kills still needed (a reward picture once none are). The
// server starts the count; the window counts down by itself once a second, warns at five
// minutes and at one, and hides when the time is up. The game screen opens it while time
// remains and closes it once the count is over.

#include "app/IntervalTimer.h"
#include "game/CountdownWindows.h"
#include "game/KingdomQuestWinViews.h"
#include "windows/quest/QuestTimeBaseWin.h"

#include <array>
#include <cstdint>
#include <string>

class IDirectMessenger;
class RkWinSpr;
class RkWinText;

class KQuestTimeWin : public QuestTimeBaseWin, public IKingdomQuestTimeView, public ICountdownView {
public:
    static constexpr int kLifeIcons = 5;
    static constexpr std::uint32_t kWarnSeconds = 300;
    static constexpr std::uint32_t kWarnText = 0xBAEA2A3E;
    // The kill-count icon's frames.
    static constexpr std::uint32_t kKillFrameOff = 0;
    static constexpr std::uint32_t kKillFrameOn = 1;
    static constexpr std::uint32_t kKillFrameReward = 2;

    // Registered and built from its layout; null when a node it needs is missing.
    static KQuestTimeWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The time left, one value for the whole program: only this window changes it.
    static std::uint32_t GetRemainingTime() { return ms_uiRemainingTime; }
    // A new count from now; a count set while one runs keeps the five-minute notice given.
    void SetRemainingTime(std::uint32_t uiSeconds, float fNow);
    std::uint32_t GetTimeLeft() const override { return ms_uiRemainingTime; }

    // The first `iLives` of the five life icons.
    void SetLives(int iLives) override;
    // The kills still needed: the number over the icon with the hint as its tooltip; none
    // needed hides the number.
    void SetRemaining(int iCount, bool bShown, const char* pcHint) override;
    void Update(float fTime) override;

    bool IsLifeShown(int iIcon) const;
    int GetLives() const { return m_iLives; }
    int GetKillCount() const { return m_iKillCount; }
    const char* GetKillText() const;
    bool IsKillTextShown() const;
    std::uint32_t GetKillFrame() const;
    const char* GetKillTooltip() const;
    bool IsWarned() const { return m_bWarned; }
    const NiColorA& GetKillColour() const { return m_kKillColour; }

private:
    static std::uint32_t ms_uiRemainingTime;

    IntervalTimer m_kSecondTimer;
    std::array<RkWinSpr*, kLifeIcons> m_apLives{};
    int m_iLives = 0;
    bool m_bWarned = false;
    int m_iKillCount = 0;
    RkWinText* m_pkKillText = nullptr;
    RkWinSpr* m_pkKillIcon = nullptr;
    NiColorA m_kKillColour{1.0f, 1.0f, 1.0f, 1.0f};
};
