#pragma once
// The prison clock of the game screen ("\Game\PrisonTime.nif"): the time a character has
// left in prison as days ("Day") and "%02d:%02d:%02d", red below five minutes and blinking
// below one, with the warning sound once at the last minute. The game screen keeps the
// count (GameFrameWork::GetPrisonSeconds): it counts down while this window is open and
// closes it at 0; the window shows that count, or the one it was given without a game.

#include "game/CharacterWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>
#include <string>

class IDirectMessenger;
class RkWinText;

class PrisonTimeWin : public RkWinFrame, public IPrisonTimeView {
public:
    static constexpr const char* kLayoutFile = "\\Game\\PrisonTime.nif";
    static constexpr std::uint32_t kRedBelow = 300;
    static constexpr std::uint32_t kBlinkBelow = 60;
    static constexpr std::uint32_t kWarningAt = 60;
    static constexpr std::uint32_t kWarningSound = 25;
    static constexpr std::int32_t kPlaceY = 160;

    static PrisonTimeWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void SetPrisonTime(std::uint32_t uiSeconds) override;
    std::uint32_t GetShownSeconds() const { return m_uiSeconds; }
    void Update(float fTime) override;

    // "%02d:%02d:%02d" of the hours of the day, minutes and seconds, and "%02d" of the days.
    static std::string ClockText(std::uint32_t uiSeconds);
    static std::string DayText(std::uint32_t uiSeconds);
    // The colour of the clock: white; red below 300 s; below 60 s red on odd seconds.
    static bool IsRed(std::uint32_t uiSeconds);

    RkWinText* GetTimeText() const { return m_pkTime; }
    RkWinText* GetDayText() const { return m_pkDay; }

private:
    void ShowSeconds(std::uint32_t uiSeconds);

    RkWinText* m_pkTime = nullptr;
    RkWinText* m_pkDay = nullptr;
    std::uint32_t m_uiSeconds = 0;
    // The second at which the warning sounded last (it sounds once per minute mark reached).
    std::uint32_t m_uiWarnedAt = 0;
};

NiSmartPointer(PrisonTimeWin);
