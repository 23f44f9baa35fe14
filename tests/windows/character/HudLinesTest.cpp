// The announcement lines and the two clocks on the demo data: an announcement's 15 seconds
// and half-second fade, three lines with the oldest leaving, a clearing announcement, the
// timed mark's 30 seconds and the default colour; the server clock's text, offset, date
// and lock; the prison clock's texts, colours and its one warning sound.

#include "windows/character/AnnounceWin.h"
#include "windows/character/PrisonTimeWin.h"
#include "windows/character/ServerTimeWin.h"

#include "app/GameFrameClock.h"
#include "data/DataTableRegistry.h"
#include "data/SmallIdTables.h"
#include "engine/devices/NiDevImageConverter.h"
#include "game/GameLookups.h"
#include "game/ServerCalendar.h"
#include "tests/data/DemoDataRoot.h"
#include "tests/ui/InterfaceSoundRecorder.h"
#include "tests/ui/SpriteTestSupport.h"
#include "tests/windows/character/AnnounceTestSupport.h"
#include "ui/ColumnBut.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinText.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {

// Works on the demo data with the announcement support's fixture. The calendar and the clock
// function are static, so they are reset around each test.
class HudLinesTest : public AnnounceDemoTest {
protected:
    void SetUp() override {
        AnnounceDemoTest::SetUp();
        // A server time left by an earlier test would break the check that the clock shows nothing
        // before the first one arrives.
        ServerCalendar::Instance().Clear();
    }
    void TearDown() override {
        // A test may have set a function that refers to its own local variable. That variable is
        // gone by now, so the function must not stay behind for a later window to call.
        ServerTimeWin::ms_kNow = nullptr;
        ServerCalendar::Instance().Clear();
        AnnounceDemoTest::TearDown();
    }
    // A line without a string counts as empty, which is how the tests see a cleared line.
    static std::string LineText(const AnnounceWin& kWin, int i) {
        const char* pcText = kWin.GetLine(i)->GetText();
        return pcText ? pcText : "";
    }
    static std::string Shown(const RkWinText* pkText) {
        return pkText && pkText->GetText() ? pkText->GetText() : "";
    }
};

// ---- announcements ------------------------------------------------------------------------

TEST_F(HudLinesTest, AnAnnouncementStaysItsSecondsThenFadesInHalfASecond) {
    AnnounceWin* pkWin = AnnounceWin::New(nullptr, -1);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_EQ(pkWin->GetWidth(), 500);
    EXPECT_FALSE(pkWin->IsEnabled()) << "clicks pass through";
    struct Case {
        float m_fSeconds;  // given
        float m_fStays;    // the life the newest line gets
    };
    // A length of 0 stands for the default of 15 s; any other length given here is taken as it is.
    for (const Case& c : {Case{0.0f, 15.0f}, Case{4.0f, 4.0f}}) {
        SCOPED_TRACE(c.m_fSeconds);
        pkWin->ShowAnnouncement("hello", GameColor{10, 20, 30, 255}, false, c.m_fSeconds);
        // The newest announcement is always on the last line; older ones stand at lower indices.
        RkFadeTextGeometry* pkLine = pkWin->GetLine(AnnounceWin::kLineCount - 1);
        EXPECT_EQ(pkLine->GetLifeTime(), c.m_fStays);
        EXPECT_NEAR(pkLine->GetColorRGB().b, 30.0f / 255.0f, 1e-4f);
        // The margin of 0.05 absorbs the drift of adding 0.1f over and over. For 4 s the last step
        // runs at t = 3.9, the fortieth, so the line has then lived its whole time and must still
        // be fully visible.
        for (float t = 0.0f; t < c.m_fStays - 0.05f; t += 0.1f) {
            pkLine->Advance(0.1f);
        }
        EXPECT_EQ(pkLine->GetFadeAlpha(), 1.0f) << "whole until its time is up";
        pkLine->Advance(0.1f);
        pkLine->Advance(0.25f);
        EXPECT_GT(pkLine->GetFadeAlpha(), 0.0f);
        EXPECT_LT(pkLine->GetFadeAlpha(), 1.0f);
        pkLine->Advance(0.25f);
        EXPECT_EQ(pkLine->GetFadeAlpha(), 0.0f) << "gone half a second after";
    }
}

TEST_F(HudLinesTest, NewLinesPushTheOlderUpAndAClearingOneFadesThemAtOnce) {
    AnnounceWin* pkWin = AnnounceWin::New(nullptr, -1);
    ASSERT_NE(pkWin, nullptr);
    const GameColor kColour{255, 255, 255, 255};
    for (const char* pcText : {"one", "two", "three"}) {
        pkWin->ShowAnnouncement(pcText, kColour, false, 0.0f);
    }
    EXPECT_EQ(LineText(*pkWin, 0), "one");
    EXPECT_EQ(LineText(*pkWin, 1), "two");
    EXPECT_EQ(LineText(*pkWin, 2), "three");
    // With all lines in use, a fourth announcement moves each text one index down, and "one" is
    // dropped.
    pkWin->ShowAnnouncement("four", kColour, false, 0.0f);
    EXPECT_EQ(LineText(*pkWin, 0), "two") << "the oldest leaves";
    EXPECT_EQ(LineText(*pkWin, 2), "four");

    // The third argument asks for a clearing announcement: the older lines are emptied while the
    // new text still goes to the last line.
    pkWin->ShowAnnouncement("only", kColour, true, 0.0f);
    EXPECT_EQ(LineText(*pkWin, 2), "only");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(LineText(*pkWin, i), "");
        // A negative life time puts a line past its end, so its fade starts without waiting.
        EXPECT_LT(pkWin->GetLine(i)->GetLifeTime(), 0.0f) << "fading at once";
    }
    // This empties the newest line as well, which the clearing announcement had left standing.
    pkWin->ClearLines();
    EXPECT_EQ(LineText(*pkWin, 2), "");
    EXPECT_LT(pkWin->GetLine(2)->GetLifeTime(), 0.0f);
}

TEST_F(HudLinesTest, ATimedAnnouncementHoldsItsMarkThirtySecondsAndTheFlagsLastOneLine) {
    AnnounceWin* pkWin = AnnounceWin::New(nullptr, -1);
    ASSERT_NE(pkWin, nullptr);
    m_kMgr.Open(pkWin);
    pkWin->ShowAnnouncement("plain", GameColor{1, 2, 3, 255}, false, 0.0f);
    EXPECT_FALSE(AnnounceWin::IsTimedAnnouncementActive());
    // The mark belongs to the next announcement and is used up by it. The active state it starts
    // is static, which is why it is asked of the class and not of the window.
    pkWin->MarkNextTimed();
    pkWin->ShowAnnouncement("timed", GameColor{1, 2, 3, 255}, false, 0.0f);
    EXPECT_TRUE(AnnounceWin::IsTimedAnnouncementActive());
    EXPECT_FALSE(pkWin->IsTimedNext()) << "one announcement only";
    struct Step {
        float m_fAt;
        bool m_bActive;
    };
    // The offsets are added to 100, so the mark still holds at 129.9 and is gone at 130.1. The
    // last step shows that it does not come back.
    for (const Step& s : {Step{10.0f, true}, Step{29.9f, true}, Step{30.1f, false}, Step{60.0f, false}}) {
        SCOPED_TRACE(s.m_fAt);
        pkWin->Update(100.0f + s.m_fAt);
        EXPECT_EQ(AnnounceWin::IsTimedAnnouncementActive(), s.m_bActive);
    }

    // The default colour (row 7) once, whatever colour is given; then the given one again.
    pkWin->MarkNextDefaultColour();
    pkWin->ShowAnnouncement("default", GameColor{1, 2, 3, 255}, false, 0.0f);
    // The expected colour is read from the table, so the test follows the demo data instead of
    // repeating its values. Table colours run to 255 and shown ones to 1, hence the division.
    const GameColor kRow7 = GetColorInfo(AnnounceWin::kDefaultColourRow);
    const NiColor kShown = pkWin->GetLine(2)->GetColorRGB();
    EXPECT_NEAR(kShown.r, kRow7.r / 255.0f, 1e-4f);
    EXPECT_NEAR(kShown.g, kRow7.g / 255.0f, 1e-4f);
    // The default colour was used up by the line before, so this green appears as given.
    pkWin->ShowAnnouncement("given", GameColor{0, 255, 0, 255}, false, 0.0f);
    EXPECT_NEAR(pkWin->GetLine(2)->GetColorRGB().g, 1.0f, 1e-4f);
    EXPECT_NEAR(pkWin->GetLine(2)->GetColorRGB().r, 0.0f, 1e-4f);
}

TEST_F(HudLinesTest, TheWelcomeWindowTakesItsOwnFont) {
    AnnounceWin* pkMain = AnnounceWin::New(nullptr, -1);
    AnnounceWin* pkWelcome = AnnounceWin::New(nullptr, 6);
    ASSERT_NE(pkMain, nullptr);
    ASSERT_NE(pkWelcome, nullptr);
    // The font argument -1 selects the default font, and any other index is used directly. The
    // lines' measuring font shows which one was taken.
    EXPECT_EQ(pkMain->GetLine(0)->GetMeasureFont(), GetFontByIndex(AnnounceWin::kDefaultFont));
    EXPECT_EQ(pkWelcome->GetLine(0)->GetMeasureFont(), GetFontByIndex(6));
}

// ---- the server clock ---------------------------------------------------------------------

TEST_F(HudLinesTest, TheServerClockAdvancesAndShowsItsOffsetInYellow) {
    // 2026-03-14 14:05:30, a Saturday.
    const std::int32_t aiFields[6] = {30, 5, 14, 14, 2, 126};
    // The six fields are seconds, minutes, hours, day, month and year as in struct tm: month 2 is
    // March, since months count from 0, and year 126 is 1900 + 126 = 2026.
    struct Case {
        std::int64_t m_iElapsed;
        std::int8_t m_cOffset;
        const char* m_pcClock;
        const char* m_pcDate;
    };
    // The offset is only displayed and never added: 14:05 stands beside -5, +0 and +9 alike. From
    // 14:05:30, 29 s end at 14:05:59 and 30 s turn the minute, while ten hours pass midnight and
    // move the date and weekday too. -128 is the lowest value of the signed byte.
    const Case cases[] = {
        {0, -5, "14:05 {color,yellow,GMT(-5)}", "2026-03-14 (Sat)"},
        {0, 0, "14:05 {color,yellow,GMT(+0)}", "2026-03-14 (Sat)"},
        {29, 9, "14:05 {color,yellow,GMT(+9)}", "2026-03-14 (Sat)"},
        {30, 9, "14:06 {color,yellow,GMT(+9)}", "2026-03-14 (Sat)"},
        {10 * 3600, -128, "00:05 {color,yellow,GMT(-128)}", "2026-03-15 (Sun)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcClock);
        EXPECT_EQ(ServerTimeWin::ClockText(aiFields, c.m_iElapsed, c.m_cOffset), c.m_pcClock);
        EXPECT_EQ(ServerTimeWin::DateText(aiFields, c.m_iElapsed), c.m_pcDate);
    }
}

TEST_F(HudLinesTest, TheServerClockWindowReadsTheCalendarAndItsLockPinsIt) {
    ServerTimeWin* pkWin = ServerTimeWin::New(nullptr, true);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_STREQ(pkWin->GetName(), "ServerTimeWin");
    pkWin->Update(100.0f);
    EXPECT_EQ(Shown(pkWin->GetTimeText()), "") << "nothing before the server's time came";

    std::array<std::uint8_t, ServerCalendar::kBodySize> aucBody{};
    // The nine fields of struct tm for 2025-12-31 23:59:00, a Wednesday: month 11 is December,
    // weekday 3 counts from Sunday, and day 364 is the last of the year counted from 0.
    const std::int32_t aiFields[9] = {0, 59, 23, 31, 11, 125, 3, 364, 0};
    for (std::size_t i = 0; i < 9; ++i) {
        std::memcpy(aucBody.data() + 4 * i, &aiFields[i], 4);
    }
    // The offset is a signed byte right behind the nine four-byte fields, at 9 * 4 = 36.
    aucBody[36] = static_cast<std::uint8_t>(-5);
    // The last argument is the clock reading at which the server's time arrived. The time shown is
    // the server's time plus what has passed since that reading.
    ServerCalendar::Instance().Read(aucBody.data(), 100.0f, 1000.0);
    double dNow = 1000.0;
    // The function reads dNow by reference, so the test moves time on just by assigning to it.
    ServerTimeWin::ms_kNow = [&dNow] { return dNow; };
    pkWin->Update(100.0f);
    EXPECT_EQ(Shown(pkWin->GetTimeText()), "23:59 {color,yellow,GMT(-5)}");
    dNow = 1061.5;
    // Puts the mouse two pixels inside the window in screen coordinates, so that the next update
    // treats it as hovered and sets the tooltip with the date.
    std::int32_t x = 2, y = 2;
    pkWin->ClientToScreen(x, y);
    RkWin::ms_iMouseX = x;
    RkWin::ms_iMouseY = y;
    pkWin->Update(100.0f);
    // 61.5 s after 23:59:00 is one second past midnight, so the clock wraps and the tooltip
    // already names the next day, in the next year.
    EXPECT_EQ(Shown(pkWin->GetTimeText()), "00:00 {color,yellow,GMT(-5)}") << "past midnight";
    EXPECT_STREQ(pkWin->GetTooltipText(), "2026-01-01 (Thu)");

    ASSERT_NE(pkWin->GetLock(), nullptr);
    EXPECT_TRUE(pkWin->IsMovable());
    // The lock's command is a toggle: the first one pins the window and selects the button, the
    // second frees it again.
    pkWin->OnCommand(ServerTimeWin::kLockCommand, 0);
    EXPECT_FALSE(pkWin->IsMovable()) << "locked: pinned";
    EXPECT_TRUE(pkWin->GetLock()->IsSelected());
    pkWin->OnCommand(ServerTimeWin::kLockCommand, 0);
    EXPECT_TRUE(pkWin->IsMovable());
    // A running clock would show 00:15 at 2000, which is 1000 s after the server's time. The old
    // text proves that a stopped one is not refreshed.
    pkWin->SetRunning(false);
    dNow = 2000.0;
    pkWin->Update(100.0f);
    EXPECT_EQ(Shown(pkWin->GetTimeText()), "00:00 {color,yellow,GMT(-5)}") << "stopped";
}

// ---- the prison clock ---------------------------------------------------------------------

TEST_F(HudLinesTest, ThePrisonClockShowsDaysHoursMinutesAndSecondsRedNearTheEnd) {
    struct Case {
        std::uint32_t m_uiSeconds;
        const char* m_pcTime;
        const char* m_pcDay;
        bool m_bRed;
    };
    // The days are split off first and the clock shows the rest: 90061 = 86400 + 3661 gives day 01
    // and 01:01:01. Red covers 59 to 299 s, both included; the cases on either side, 300 and 58,
    // hold the two edges.
    const Case cases[] = {
        {3725, "01:02:05", "00", false},
        // A day and more: the hours of the day, the days apart (not 25 hours, not minutes).
        {90061, "01:01:01", "01", false},
        {3 * 86400 + 23 * 3600, "23:00:00", "03", false},
        {300, "00:05:00", "00", false},
        {299, "00:04:59", "00", true},
        {60, "00:01:00", "00", true},
        {59, "00:00:59", "00", true},
        {58, "00:00:58", "00", false},
        {0, "00:00:00", "00", false},
    };
    PrisonTimeWin* pkWin = PrisonTimeWin::New(nullptr);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_TRUE(pkWin->IsMovable());
    EXPECT_EQ(pkWin->GetY(), PrisonTimeWin::kPlaceY);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_uiSeconds);
        // The static functions are checked first, then the window with the same value.
        // SetPrisonTime alone has to bring the texts up to date, as no update is run.
        EXPECT_EQ(PrisonTimeWin::ClockText(c.m_uiSeconds), c.m_pcTime);
        EXPECT_EQ(PrisonTimeWin::DayText(c.m_uiSeconds), c.m_pcDay);
        EXPECT_EQ(PrisonTimeWin::IsRed(c.m_uiSeconds), c.m_bRed);
        pkWin->SetPrisonTime(c.m_uiSeconds);
        EXPECT_EQ(Shown(pkWin->GetTimeText()), c.m_pcTime);
        EXPECT_EQ(Shown(pkWin->GetDayText()), c.m_pcDay);
    }
}

TEST_F(HudLinesTest, TheLastMinuteSoundsOnceNotOnEveryFrameOfThatSecond) {
    InterfaceSoundRecorder kSounds;
    PrisonTimeWin* pkWin = PrisonTimeWin::New(nullptr);
    ASSERT_NE(pkWin, nullptr);
    pkWin->SetPrisonTime(61);
    pkWin->Update(100.0f);
    EXPECT_EQ(kSounds.GetInterfaceSoundCount(), 0u);
    // Thirty frames over 0.87 s all see the same 60 s left. The sound belongs to reaching that
    // value and not to a frame, so it plays once.
    pkWin->SetPrisonTime(60);
    for (int i = 0; i < 30; ++i) {
        pkWin->Update(100.0f + 0.03f * static_cast<float>(i));
    }
    EXPECT_EQ(kSounds.GetInterfaceSoundCount(), 1u);
    EXPECT_EQ(kSounds.GetLastInterfaceSound(), PrisonTimeWin::kWarningSound);
    // The next second is inside the last minute too but adds no second sound.
    pkWin->SetPrisonTime(59);
    pkWin->Update(101.0f);
    EXPECT_EQ(kSounds.GetInterfaceSoundCount(), 1u);
}

} // namespace
