#pragma once
// An announcement window of the game screen: up to three lines in large type, the newest
// at the bottom. Each line stays for its seconds (15 by default) and then fades out in half
// a second; a new announcement pushes the older lines up and the oldest leaves. The window
// has no layout file and takes no input. The game screen makes four: the main one (the
// server's notices, field states, scripts), a second one that a map change empties, a third
// for notices that stay until cleared and the welcome line ("WelcomeMsgWin", font 6).
//
// A timed announcement (a field state or a server notice) holds a process-wide mark for 30
// seconds, which the shout refuses to send under.

#include "app/IntervalTimer.h"
#include "game/MapChangeWinView.h"
#include "game/QuestWinViews.h"
#include "ui/RkFadeTextGeometry.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>

class IDirectMessenger;

class AnnounceWin : public RkWinFrame, public IAnnounceView, public IMapChangeResetView {
public:
    static constexpr int kLineCount = 3;
    static constexpr int kDefaultFont = 3;
    static constexpr float kDefaultSeconds = 15.0f;
    static constexpr float kTimedSeconds = 30.0f;
    static constexpr float kIdleInterval = 1000000.0f;
    static constexpr std::uint32_t kWidth = 500;
    static constexpr std::uint32_t kHeight = 45;
    static constexpr std::uint32_t kLineColourRow = 50;
    static constexpr std::uint32_t kDefaultColourRow = 7;

    AnnounceWin() = default;
    ~AnnounceWin() override;

    // iFont: the font slot of the lines; below 0 the default (3).
    static AnnounceWin* New(IDirectMessenger* pkOwner, std::int32_t iFont);
    bool Create(IDirectMessenger* pkOwner, std::int32_t iFont);

    void ShowAnnouncement(const char* pcText, const GameColor& kColour, bool bClear, float fSeconds) override;
    void MarkNextTimed() override { m_bTimedNext = true; }
    void MarkNextDefaultColour() override { m_bDefaultColourNext = true; }
    // Every line empty, fading at once; the timed mark cleared.
    void ClearLines() override;
    // A map change takes the lines of the map left away.
    void ResetForMapChange() override { ClearLines(); }
    void SetLineFont(RkFont* pkFont);
    // The process-wide mark ends once the 30 seconds of the last timed announcement ran out.
    void Update(float fTime) override;

    RkFadeTextGeometry* GetLine(int i) const { return m_aspLines[static_cast<std::size_t>(i)]; }
    bool IsTimedNext() const { return m_bTimedNext; }
    // Whether a timed announcement's 30 seconds are running (any window's).
    static bool IsTimedAnnouncementActive() { return ms_bTimedActive; }
    static void ClearTimedAnnouncement() { ms_bTimedActive = false; }

private:
    std::array<RkFadeTextGeometryPtr, kLineCount> m_aspLines;
    IntervalTimer m_kTimedTimer;
    bool m_bTimedNext = false;
    bool m_bDefaultColourNext = false;
    static bool ms_bTimedActive;
};

NiSmartPointer(AnnounceWin);
