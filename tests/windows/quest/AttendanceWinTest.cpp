// The attendance calendar on the demo data (four weekly gifts, ids 0-3, and the month
// rewards 4 for 20 days and 5 for 28), driven through the game screen's messages and the
// client's hooks: 4/237 sets the period up, 4/240 stamps today, 4/245 moves the day, 4/246
// starts a new period, 4/242 brings a reward; the game screen's frame lights or hides the
// button; the claims leave as 4/241 on the world connection. The dates follow the calendar
// with the clock's zone pinned to one that changes its clocks inside the period.

#include "windows/quest/AttendCheckWin.h"
#include "windows/quest/AttendIconWin.h"
#include "windows/quest/AttendRewardWin.h"

#include "client/AttendanceHooks.h"
#include "game/AttendanceViews.h"
#include "game/SightServices.h"
#include "platform/Cp949.h"
#include "tests/windows/items/ItemWorkTestSupport.h"
#include "ui/ItemIcon.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"

#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

using State = AttendCheckBut::State;

// Central European time: summer time ends on 25 October 2026 at 03:00.
constexpr const char* kAttendZone = "CET-1CEST,M3.5.0,M10.5.0/3";

// A missing text gives "?" instead of a null pointer, which std::string cannot be built from, so a
// comparison fails with readable output and the test does not crash.
std::string AttendText2(std::uint32_t uiId) {
    return TextData2::GetText(uiId) ? TextData2::GetText(uiId) : "?";
}

// Wires the global service hooks to this test's own game screen, so a packet sent with Packet()
// runs through the screen, the hook and the Take functions into the three windows. The tests then
// read cell states and button flags from the windows and outgoing claims from World().
class AttendanceTest : public ItemWorkSceneTest {
protected:
    void SetUp() override {
        // The old zone is copied into a string because the setenv below may invalidate the pointer
        // that getenv returned. The flag keeps an unset variable apart from one that was set to an
        // empty text.
        if (const char* pcZone = std::getenv("TZ")) {
            m_kOldZone = pcZone;
            m_bHadZone = true;
        }
        setenv("TZ", kAttendZone, 1);
        // The C library reads TZ again here. This comes before the base SetUp, so whatever the
        // scene works out from local time already uses the pinned zone.
        tzset();
        ItemWorkSceneTest::SetUp();
        m_pkCalendar = Win<AttendCheckWin>(GameWinSlot::AttendCheckWin);
        m_pkButton = Win<AttendIconWin>(GameWinSlot::AttendIconWin);
        m_pkReward = Win<AttendRewardWin>(GameWinSlot::AttendRewardWin);
        ASSERT_NE(m_pkCalendar, nullptr);
        ASSERT_NE(m_pkButton, nullptr);
        ASSERT_NE(m_pkReward, nullptr);
        // What the client's hooks do with the messages, on this test's game screen.
        SightServices& sight = GetSightServices();
        // Each hook captures this fixture, so none of them may outlive the test; TearDown sets all
        // five back to null.
        sight.m_kAttendData = [this](const std::uint8_t* pucBody, std::size_t size) {
            TakeAttendance(m_kGame, pucBody, size);
        };
        sight.m_kAttendDay = [this] { TakeDayAttended(m_kGame); };
        sight.m_kAttendMark = [this](std::uint8_t ucDay) { TakeDayChanged(m_kGame, ucDay); };
        sight.m_kAttendReset = [this](const std::uint8_t* pucBody, std::size_t size) {
            TakeNewPeriod(m_kGame, pucBody, size);
        };
        sight.m_kAttendReward = [this](std::uint8_t ucId, std::uint16_t usItem, std::uint8_t, bool bMonth) {
            TakeAttendReward(m_kGame, ucId, usItem, bMonth);
        };
        // Takes and drops whatever the scene sent while it was being set up, so the first World()
        // of a test returns only that test's own messages.
        World();
    }
    void TearDown() override {
        // The services object is shared and outlives the fixture, so the hooks go first, before
        // the game screen they point at is torn down.
        SightServices& sight = GetSightServices();
        sight.m_kAttendData = nullptr;
        sight.m_kAttendDay = nullptr;
        sight.m_kAttendMark = nullptr;
        sight.m_kAttendReset = nullptr;
        sight.m_kAttendReward = nullptr;
        ItemWorkSceneTest::TearDown();
        // The zone is process-wide state. It is put back after the scene is gone, and removed
        // again if it was not set before, so that later tests see the environment they started
        // with.
        if (m_bHadZone) {
            setenv("TZ", m_kOldZone.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

    // The 36 bytes of a first day (day of month, month 0-11, years since 1900).
    static Bytes StartDate(std::int32_t iDay, std::int32_t iMonth, std::int32_t iYear = 126) {
        Bytes kDate(AttendStartDate::kBytes, 0);
        const std::int32_t fields[3] = {iDay, iMonth, iYear};
        for (int f = 0; f < 3; ++f) {
            for (int b = 0; b < 4; ++b) {
                // Low byte first. The cast to unsigned before the shift keeps negative values well
                // defined: a month of -1 becomes four bytes of 0xFF, and a year of 126 becomes 7E
                // 00 00 00.
                kDate[static_cast<std::size_t>(12 + 4 * f + b)] =
                    static_cast<std::uint8_t>(static_cast<std::uint32_t>(fields[f]) >> (8 * b));
            }
        }
        return kDate;
    }
    // 4/237: days [0, attended) marked, today, the rewards received.
    void Attendance(std::uint8_t ucToday, std::size_t attended, const Bytes& kReceived,
                    const Bytes& kDate = StartDate(20, 9)) {
        // The body is 36 date bytes, the current day, one mark per calendar day, then a count and
        // that many reward ids. With 28 days the count sits at offset 65 and the ids start at 66.
        // The current day counts from 0, so 8 means that cell 7 is already past.
        Bytes kBody = kDate;
        kBody.push_back(ucToday);
        for (std::size_t i = 0; i < AttendCheckWin::kDays; ++i) {
            kBody.push_back(i < attended ? 1 : 0);
        }
        kBody.push_back(static_cast<std::uint8_t>(kReceived.size()));
        kBody.insert(kBody.end(), kReceived.begin(), kReceived.end());
        Packet(4, 237, kBody);
    }
    void Packet(std::uint16_t usDepartment, std::uint16_t usCommand, const Bytes& kBody) {
        // An empty body, as 4/240 has, arrives with size 0 and a data pointer that must not be
        // read.
        m_kGame.OnPacket(usDepartment, usCommand, static_cast<std::int32_t>(kBody.size()), kBody.data());
    }
    // Returns only the messages sent since the previous call; m_uiWorldTaken remembers how far the
    // list has been read. A check therefore uses its messages up, and a second call without new
    // traffic is empty.
    std::vector<Bytes> World() { return GameTestNewMessages(m_kWorldSent, m_uiWorldTaken); }
    std::int32_t StateOf(std::size_t i) const { return m_pkCalendar->GetCell(i).GetState(); }
    std::int32_t StampFrame(std::size_t i) const { return m_pkCalendar->GetCell(i).GetStamp()->GetFrame(); }

    AttendCheckWin* m_pkCalendar = nullptr;
    AttendIconWin* m_pkButton = nullptr;
    AttendRewardWin* m_pkReward = nullptr;
    std::size_t m_uiWorldTaken = 0;
    std::string m_kOldZone;
    bool m_bHadZone = false;
};

// Each row sends a full record, runs one optional event, polls once as the game frame does, and
// then compares cells, stamps, button and claims. Gift days are the last cells of the weeks, 6,
// 13, 20 and 27, for gift ids 0 to 3.
TEST_F(AttendanceTest, TheCalendarStampsDaysLightsGiftsAndClaimsTheMonth) {
    enum class Then { Nothing, DayAttended, DayChanges, OpenCalendar };
    const struct {
        const char* m_pcName;
        std::uint8_t m_ucToday;
        std::size_t m_uiAttended;
        Bytes m_kReceived;
        Then m_eThen;
        // Cell index to expected state. Cells left out of the map are not checked, so a row names
        // only those that matter to it.
        std::map<std::size_t, std::int32_t> m_kStates;
        std::map<std::size_t, std::int32_t> m_kFrames; // stamps shown at these frames
        bool m_bLit;          // the button after the frame's polling
        bool m_bButtonShown;  // the button window after the polling
        std::vector<Bytes> m_kSent;
    } kCases[] = {
        {"the first week attended, today 8",
         8,
         7,
         {},
         Then::Nothing,
         {{0, State::STATE_ATTENDED}, {5, State::STATE_ATTENDED}, {6, State::STATE_GIFT_CLAIMABLE},
          {7, State::STATE_MISSED}, {13, State::STATE_GIFT_TO_COME}, {20, State::STATE_GIFT_TO_COME},
          {27, State::STATE_GIFT_TO_COME}},
         {{7, AttendCheckBut::FRAME_FAIL}, {13, AttendCheckBut::FRAME_GIFT_DISABLED}},
         true,
         true,
         {}},
        {"the same with the first gift received",
         8,
         7,
         {0},
         Then::Nothing,
         {{6, State::STATE_GIFT_RECEIVED}, {13, State::STATE_GIFT_TO_COME}},
         {},
         false,
         true,
         {}},
        {"today's stamp on a gift day after six attended days",
         6,
         6,
         {},
         Then::DayAttended,
         {{5, State::STATE_ATTENDED}, {6, State::STATE_GIFT_CLAIMABLE}},
         {},
         true,
         true,
         {}},
        {"the day moves on from an unattended gift day",
         5,
         5,
         {},
         Then::DayChanges,
         {{5, State::STATE_MISSED}, {6, State::STATE_MISSED}},
         {{6, AttendCheckBut::FRAME_FAIL}},
         false,
         true,
         {}},
        {"the period ended short of every month reward",
         28,
         10,
         {0},
         Then::Nothing,
         {{6, State::STATE_GIFT_RECEIVED}, {13, State::STATE_MISSED}},
         {},
         false,
         false,
         {}},
        {"opening the calendar with the whole month attended claims it",
         28,
         28,
         {0, 1, 2, 3},
         Then::OpenCalendar,
         {{27, State::STATE_GIFT_RECEIVED}},
         {},
         true,
         true,
         {Message(4, 241, {27, 5})}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.m_pcName);
        Attendance(c.m_ucToday, c.m_uiAttended, c.m_kReceived);
        switch (c.m_eThen) {
        case Then::Nothing:
            break;
        case Then::DayAttended:
            // Six attended days fill cells 0 to 5 and the current day is 6, so this stamp lands on
            // cell 6, completes the first week and makes gift 0 claimable.
            Packet(4, 240, {});
            break;
        case Then::DayChanges:
            // The day goes from 5 to 6 and then to 7 with no stamp in between. Cells 5 and 6 both
            // end up missed, and since cell 6 is the gift day, its gift is lost and the button
            // stays dark.
            Packet(4, 245, {6});
            Packet(4, 245, {7});
            break;
        case Then::OpenCalendar:
            // With 28 days attended both month rewards are within reach, yet the one claim
            // expected is cell 27 with id 5, the reward for 28 days, and not id 4 for 20 days.
            m_kGame.ToggleAttendCheckWin();
            break;
        }
        // Button state is read only after this poll, which brings the light and the visibility in
        // line with the record just taken.
        FollowAttendance(m_kGame);
        for (const auto& [uiCell, iState] : c.m_kStates) {
            EXPECT_EQ(StateOf(uiCell), iState) << "cell " << uiCell;
        }
        for (const auto& [uiCell, iFrame] : c.m_kFrames) {
            EXPECT_EQ(StampFrame(uiCell), iFrame) << "cell " << uiCell;
        }
        EXPECT_EQ(m_pkButton->IsLit(), c.m_bLit);
        EXPECT_EQ(m_pkButton->IsShown(), c.m_bButtonShown);
        EXPECT_EQ(m_pkButton->IsAvailable(), c.m_bButtonShown);
        EXPECT_EQ(World(), c.m_kSent);
        // Toggles the calendar shut again, since all rows share one game screen and an open window
        // would carry over into the next row.
        if (c.m_eThen == Then::OpenCalendar) {
            m_kGame.ToggleAttendCheckWin();
        }
        // The next case starts a new period.
        Packet(4, 246, StartDate(20, 9));
        m_kMgr.ProcessRequests();
    }
}

TEST_F(AttendanceTest, TheGiftButtonClaimsItsWeekAndTheRewardShowsItsItem) {
    Attendance(8, 7, {});
    // Parameter 0 picks the first weekly gift. Seven attended days make it claimable, and the
    // claim names cell 6 before the gift id.
    m_pkCalendar->OnCommand(AttendCheckWin::CMD_GIFT, 0);
    EXPECT_EQ(World(), std::vector<Bytes>{Message(4, 241, {6, 0})}) << "the gift cell, then the id";
    // Unknown ids claim nothing and change nothing.
    m_pkCalendar->OnGiftButton(9);
    m_pkCalendar->OnGiftButton(-1);
    EXPECT_TRUE(World().empty());
    Packet(4, 242, {0, 77});
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkReward)) << "an unknown reward shows nothing";
    // Neither sending the claim nor the unknown reward marks the gift as received; the cell
    // changes only when the reward message for id 0 arrives.
    EXPECT_EQ(StateOf(6), State::STATE_GIFT_CLAIMABLE);
    // The weekly gift: the window opens at once; the cell turns received.
    Packet(4, 242, {0, 0});
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkReward));
    EXPECT_STREQ(m_pkReward->GetTitleText(), AttendText2(0x6C9DDED9).c_str());
    // The window holds its text in code page 949 while this source is UTF-8, so the expected name
    // is converted before the bytes are compared.
    EXPECT_EQ(std::string(m_pkReward->GetItemNameText()), platform::Utf8ToCp949Lossy("체력 물약"));
    EXPECT_EQ(m_pkReward->GetItemIcon()->GetItemId(), 211);
    EXPECT_EQ(StateOf(6), State::STATE_GIFT_RECEIVED);
    EXPECT_FALSE(m_pkCalendar->GetCell(6).GetGiftButton()->IsEnabled()) << "shown disabled";
    m_pkReward->OnCommand(AttendRewardWin::CMD_OK, 0);
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkReward));
    // The month reward plays the calendar's effect; the window opens once it ended.
    Attendance(28, 28, {0, 1, 2, 3});
    Packet(4, 242, {0, 5});
    // The month reward counts as closed as soon as the message arrives, while the effect is still
    // playing, so it is no longer found as something to claim.
    EXPECT_TRUE(m_pkCalendar->IsMonthRewardClosed());
    EXPECT_EQ(m_pkCalendar->FindMonthReward(), -1);
    // Moves the clock on by one second, which is enough for the effect to finish on the next
    // update and let the reward window open.
    m_fNow += 1.0f;
    m_pkCalendar->Update(m_fNow);
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkReward));
    EXPECT_STREQ(m_pkReward->GetTitleText(), AttendText2(0x80CFF8D2).c_str()) << "the whole month";
    // The first record had 7 attended days; adding the second on top would show 35.
    EXPECT_EQ(std::string(m_pkCalendar->GetProgressText()), platform::Utf8ToCp949Lossy("출석 28 / 28일"))
        << "a second record counts its days afresh";
}

TEST_F(AttendanceTest, TheDatesFollowTheCalendarAndAreEmptyForNoDate) {
    // From 20 October: the clocks go back on the 25th, yet each day shows once.
    Attendance(0, 0, {}, StartDate(20, 9));
    // Adding 24 hours to midnight on the 25th would give 23:00 on the same day, because that day
    // lasts 25 hours, and cell 6 would repeat 10/25. Cells 11 and 12 check the step into the next
    // month, and cell 27 is 20 + 27 - 31 = 16 November.
    const std::pair<std::size_t, const char*> dates[] = {{0, "10/20"}, {5, "10/25"}, {6, "10/26"},
                                                         {11, "10/31"}, {12, "11/1"}, {27, "11/16"}};
    for (const auto& [uiCell, pcDate] : dates) {
        const AttendCheckBut& kCell = m_pkCalendar->GetCell(uiCell);
        EXPECT_EQ(std::string(kCell.GetMonthText()) + "/" + kCell.GetDayText(), pcDate);
    }
    // Each date lies just outside a range: day 0 and day 32, month -1 and month 12. All of them
    // must leave every cell without a day text.
    for (const Bytes& kDate : {StartDate(0, 3), StartDate(32, 3), StartDate(10, -1), StartDate(10, 12)}) {
        Attendance(0, 0, {}, kDate);
        for (std::size_t i = 0; i < AttendCheckWin::kDays; ++i) {
            EXPECT_STREQ(m_pkCalendar->GetCell(i).GetDayText(), "") << "cell " << i;
        }
    }
    // A record shorter than its received list is dropped whole.
    Bytes kShort = StartDate(1, 0);
    kShort.resize(66, 0);
    // The body ends at 66 bytes, right after the count, but the count promises three ids. Had the
    // record been taken, cell 0 would show day 1 of its valid date; the text stays empty because
    // the record before it had no valid date.
    kShort[65] = 3;
    Packet(4, 237, kShort);
    EXPECT_STREQ(m_pkCalendar->GetCell(0).GetDayText(), "") << "the last good record stays";
}

TEST_F(AttendanceTest, TheButtonOpensTheCalendarAndGoesOut) {
    Attendance(8, 7, {});
    // Gift 0 is claimable after this record, so the poll lights the button; without that the later
    // check that opening puts the light out would prove nothing.
    FollowAttendance(m_kGame);
    ASSERT_TRUE(m_pkButton->IsLit());
    m_pkButton->OnCommand(AttendIconWin::kButtonCommand, 0);
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkCalendar));
    EXPECT_FALSE(m_pkButton->IsLit());
    m_pkCalendar->OnCommand(AttendCheckWin::CMD_CLOSE, 0);
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkCalendar));
    // The hud shows the button only while the attendance runs.
    m_kGame.ShowHud(true);
    EXPECT_TRUE(m_pkButton->IsShown());
    m_pkButton->SetAvailable(false);
    // Showing the hud again must not bring back a button that was made unavailable.
    m_kGame.ShowHud(true);
    EXPECT_FALSE(m_pkButton->IsShown());
}

} // namespace
