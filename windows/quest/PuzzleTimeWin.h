#pragma once
// The stop-watch of a timed puzzle: minutes and seconds left as digit pictures on a watch
// at the top middle of the screen. The server's 27/29 starts the count (the window opens
// while the scenario camera is on) or closes it; it counts down once a second while open,
// and at ten seconds left the watch catches fire once, with its sound.

#include "app/IntervalTimer.h"
#include "game/QuestWinViews.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>
#include <memory>

class IDirectMessenger;
class RkWinSpr;
class SpriteEffect;

class PuzzleTimeWin : public RkWinFrame, public ITimeCountView {
public:
    static constexpr const char* kLayoutFile = "Game\\StopWatch.nif";
    static constexpr const char* kFireEffect = "StopWatchFire";
    static constexpr const char* kFireSound = "StopWatchFire";
    static constexpr std::uint32_t kFireAtSeconds = 10;
    static constexpr std::int32_t kTop = 70;
    // The four digit places: tens of minutes, minutes, tens of seconds, seconds.
    static constexpr std::size_t kPlaces = 4;
    static constexpr std::array<std::uint32_t, kPlaces> kDigitCounts{6, 10, 6, 10};

    PuzzleTimeWin();
    ~PuzzleTimeWin() override;

    // Registered and built from the stop-watch layout; null without it or one of its
    // digit pictures.
    static PuzzleTimeWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The puzzle's time left, one value for the whole program.
    static std::uint32_t GetPuzzleRemainingSeconds() { return ms_uiPuzzleRemainingSeconds; }
    // A new count of `uiSeconds` from `fNow`; every digit hides until the first second.
    void Start(std::uint32_t uiSeconds, float fNow);
    void StartCountDown(std::uint32_t uiSeconds) override;
    void Update(float fTime) override;

    // The digit shown at a place; -1 for none.
    std::int32_t GetShownDigit(std::size_t uiPlace) const;
    bool HasFired() const { return m_bFired; }
    bool IsFirePlaying() const;

private:
    static std::uint32_t ms_uiPuzzleRemainingSeconds;

    RkWinSpr* m_pkPanel = nullptr;
    std::array<std::array<RkWinSpr*, 10>, kPlaces> m_aapDigits{};
    std::unique_ptr<SpriteEffect> m_upFire;
    IntervalTimer m_kSecondTimer;
    bool m_bFired = false;
};
