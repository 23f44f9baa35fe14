// The guild tournament's windows on the demo layouts, fed through the guild task as the
// server's messages arrive: the base window's requests and its entry question, the request
// list, the bracket (colours, match times, the clock two minutes on, the phases, a slot's
// watch request), the battle boards, the dice and the capture flags.

#include "windows/guild/GuildTournamentWins.h"

#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "data/AccountCharData.h"
#include "data/ByteFields.h"
#include "data/GameInfoTables.h"
#include "data/TextData.h"
#include "game/GameServices.h"
#include "game/GameWindowSet.h"
#include "ui/EditWin.h"
#include "tests/windows/guild/GuildDemoWinTest.h"
#include "tests/windows/guild/GuildNetTest.h"
#include "ui/MsgBox.h"
#include "ui/SlideListWin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Sent = std::vector<GameTestBytes>;

RkWin* MakeTournamentTestWindow(const GameWinRequest& kRequest) {
    switch (kRequest.m_eClass) {
    case GameWinClass::GuildTournamentBaseWin:
        return GuildTournamentBaseWin::New(kRequest.m_pkOwner);
    case GameWinClass::GuildTournamentScheduleWin:
        return GuildTournamentScheduleWin::New(kRequest.m_pkOwner);
    case GameWinClass::GTTDiceWin:
        return GTTDiceWin::New(kRequest.m_pkOwner);
    case GameWinClass::GTStatusWin:
        return GTStatusWin::New(kRequest.m_pkOwner);
    case GameWinClass::GTStatusMiniWin:
        return GTStatusMiniWin::New(kRequest.m_pkOwner);
    case GameWinClass::GTIFlagWin:
        return GTIFlagWin::New(kRequest.m_pkOwner, kRequest.m_iValue);
    default:
        return nullptr;
    }
}

GuildBytes Bytes32(std::initializer_list<std::int32_t> values) {
    GuildBytes bytes;
    for (std::int32_t value : values) {
        bytes.resize(bytes.size() + 4);
        PutU32(bytes.data() + bytes.size() - 4, static_cast<std::uint32_t>(value));
    }
    return bytes;
}

GuildBytes Cat(std::initializer_list<GuildBytes> parts) {
    GuildBytes all;
    for (const GuildBytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

GuildBytes Field(const char* text, std::size_t size) {
    GuildBytes field(size, 0);
    std::memcpy(field.data(), text, std::min(std::strlen(text), size));
    return field;
}

// A time breakdown: seconds, minutes, hours, day, month 0-11, years since 1900, weekday,
// day of the year, daylight flag.
GuildBytes Breakdown(int minute, int hour, int day, int month, int year) {
    return Bytes32({0, minute, hour, day, month, year - 1900, 0, 0, 0});
}

// The schedule (29/127): phase, breakdown B, the first round's first-half match time and
// the slots (state, guild, name).
struct ScheduleSlot {
    std::size_t m_uiSlot;
    std::uint8_t m_ucState;
    std::uint32_t m_uiGuild;
    const char* m_pcName;
};
GuildBytes ScheduleBody(std::uint8_t phase, const GuildBytes& breakdownB, std::initializer_list<ScheduleSlot> slots) {
    GuildBytes body(GuildTournamentScheduleWin::kBodySize, 0);
    PutU16(body.data(), 3392);
    PutU32(body.data() + 2, 77);
    const GuildBytes a = Breakdown(30, 20, 18, 11, 2026);
    std::copy(a.begin(), a.end(), body.begin() + 38);
    const GuildBytes firstHalf = Breakdown(0, 21, 18, 11, 2026);
    std::copy(firstHalf.begin(), firstHalf.end(), body.begin() + 146);
    const GuildBytes secondRound = Breakdown(0, 22, 18, 11, 2026);
    std::copy(secondRound.begin(), secondRound.end(), body.begin() + 218);
    std::copy(breakdownB.begin(), breakdownB.end(), body.begin() + 326);
    body[362] = phase;
    for (const ScheduleSlot& slot : slots) {
        std::uint8_t* entry = body.data() + 363 + slot.m_uiSlot * 21;
        entry[0] = slot.m_ucState;
        PutU32(entry + 1, slot.m_uiGuild);
        std::memcpy(entry + 5, slot.m_pcName, std::strlen(slot.m_pcName));
    }
    return body;
}

// A fighter record of the status message (44 bytes).
GuildBytes Fighter(const char* name, std::int32_t first, std::int32_t grade = 0) {
    return Cat({Field(name, 20), Bytes32({first, 2, 3, 4, grade, 5})});
}
GuildBytes Status(std::uint8_t mode, std::uint32_t guild, std::int32_t score, std::int32_t count,
                  std::initializer_list<GuildBytes> fighters) {
    GuildBytes body = Cat({{mode}, Bytes32({static_cast<std::int32_t>(guild), score, count,
                                             static_cast<std::int32_t>(fighters.size())})});
    for (const GuildBytes& fighter : fighters) {
        body.insert(body.end(), fighter.begin(), fighter.end());
    }
    return body;
}

class GuildTournamentWinsTest : public GuildDemoWinTest {
protected:
    void SetUp() override {
        GuildDemoWinTest::SetUp();
        m_kOldName = AccountCharData::Instance().GetCharName();
        AccountCharData::Instance().SetCharName("Me");
        GetGameServices().m_kMakeWindow = MakeTournamentTestWindow;
        m_pkTask = GuildTask::New(&m_kPosts);
        TickTasks(0.0f);
        GTStatusWin::ResetToggles();
        m_kMain.SetGuild(10, 0);
        g_pkMainChar = &m_kMain;
    }
    void TearDown() override {
        g_pkMainChar = nullptr;
        m_kMgr.CloseAll();
        GetGameServices().m_kMakeWindow = nullptr;
        AccountCharData::Instance().SetCharName(m_kOldName);
        GuildDemoWinTest::TearDown();
    }
    // The own guild Red (10) in the schedule with Blue (20) and Green (30); Red meets Blue.
    void SetUpMatch() {
        ASSERT_TRUE(GuildTaskTree::Take(4, 18, GuildDataMessage(10, "Red")));
        ASSERT_TRUE(GuildTaskTree::Take(
            29, 127, ScheduleBody(2, Breakdown(0, 20, 18, 11, 2026), {{0, 1, 10, "Red"}, {1, 0, 20, "Blue"},
                                                                      {2, 0, 30, "Green"}})));
        ASSERT_TRUE(GuildTaskTree::Take(29, 131, Cat({Bytes32({10, 20}), {7, 0}, Bytes32({10})})));
        m_kPosts.Clear();
    }
    std::string ShownBoxText() {
        std::string text;
        for (RkWin* win : m_kMgr.GetOpenWindows()) {
            if (auto* box = dynamic_cast<MsgBox*>(win); box && box->GetLine(0)) {
                text = box->GetLine(0)->GetText();
            }
        }
        return text;
    }

    std::string m_kOldName;
    GuildPostRecorder m_kPosts;
    GuildTask* m_pkTask = nullptr;
    MainChar m_kMain;
};

// ---- the base window and the request list -------------------------------------------------

TEST_F(GuildTournamentWinsTest, TheBaseWindowAsksTheServersAndConfirmsTheEntryWithItsFee) {
    GuildTournamentBaseWin* base = GuildTask::GetTournamentBaseWin();
    ASSERT_NE(base, nullptr);
    ASSERT_NE(base->GetRequestListWin(), nullptr);
    EXPECT_STREQ(base->GetRequestListWin()->GetName(), "GuildListWin") << "the guild list's name";
    for (int i = 1; i <= 4; ++i) {
        ASSERT_NE(base->GetButtonLabel(i), nullptr);
        EXPECT_STRNE(base->GetButtonLabel(i), "") << "button " << i << " has its caption";
    }
    ASSERT_TRUE(GuildTaskTree::Take(4, 18, GuildDataMessage(77, "Lions")));
    World();
    Zone();
    base->OnCommand(GuildTournamentBaseWin::CMD_SCHEDULE, 0);
    base->OnCommand(GuildTournamentBaseWin::CMD_LIST, 0);
    EXPECT_EQ(World(), (Sent{GameTestMessage(29, 126), GameTestMessage(29, 233)}));
    base->OnCommand(GuildTournamentBaseWin::CMD_STORAGE, 0);
    EXPECT_EQ(Zone(), (Sent{GameTestMessage(29, 145)}));

    // Without the requirement table the button does nothing.
    base->OnCommand(GuildTournamentBaseWin::CMD_ENTER, 0);
    EXPECT_EQ(ShownBoxText(), "");
    // The demo's fee, 5 000 000 copper, is five gold.
    ASSERT_TRUE(GTRequireTab::Load("ResSystem\\GuildTournamentRequire.zrn"));
    base->OnCommand(GuildTournamentBaseWin::CMD_ENTER, 0);
    const std::string fee = std::string("5") + TextData::GetText(0x47A395A3);
    EXPECT_NE(ShownBoxText().find(fee), std::string::npos) << ShownBoxText() << " / " << fee;
    std::int32_t answer = 1;
    base->OnMessage(27, &answer, nullptr);
    EXPECT_TRUE(World().empty()) << "another button sends nothing";
    answer = 0;
    base->OnMessage(27, &answer, nullptr);
    EXPECT_EQ(World(), (Sent{GameTestMessage(29, 122, {77, 0, 0, 0})})) << "the own guild's number";

    // The fee's text: nothing for 0, the parts that are not 0 without separators.
    EXPECT_EQ(GuildTournamentBaseWin::FeeText(0), "");
    EXPECT_EQ(GuildTournamentBaseWin::FeeText(1000), std::string("1") + TextData::GetText(0x98B595EF));
    EXPECT_EQ(GuildTournamentBaseWin::FeeText(100001001),
              std::string("1") + TextData::GetText(0x475F9699) + "1" + TextData::GetText(0x98B595EF) + "1" +
                  TextData::GetText(0x88AF99F5));
}

TEST_F(GuildTournamentWinsTest, TheRequestListFillsFromItsChunksAndShowsAllAtTheEnd) {
    GTRequestListWin* list = GuildTask::GetTournamentBaseWin()->GetRequestListWin();
    const auto entry = [](const char* guild, const char* master, std::uint8_t kind) {
        return Cat({Bytes32({1}), Field(guild, 16), Field(master, 20), {kind, 3, 9, 0, 0, 0}});
    };
    const auto chunk = [](std::uint8_t flags, std::initializer_list<GuildBytes> entries) {
        GuildBytes body = Cat({{0x48, 0x1C, flags, 0, 0, 0, 0}, {static_cast<std::uint8_t>(entries.size()), 0}});
        for (const GuildBytes& e : entries) {
            body.insert(body.end(), e.begin(), e.end());
        }
        return body;
    };
    ASSERT_TRUE(GuildTaskTree::Take(29, 234, chunk(1, {entry("Bears", "Bo", 0), entry("Owls", "Ola", 1)})));
    EXPECT_TRUE(m_kMgr.IsOpen(list));
    ASSERT_EQ(list->GetList()->GetRowCount(), 2);
    // The first entry of a transfer sorts; the others follow as they come until the end.
    EXPECT_STREQ(list->GetList()->GetCellText(0, 1), "Bears");
    // A search in force: further entries are kept, no row is shown until the end.
    list->GetSearchEdit()->SetText("Ow");
    list->Search();
    ASSERT_EQ(list->GetList()->GetRowCount(), 1);
    ASSERT_TRUE(GuildTaskTree::Take(29, 234, chunk(0, {entry("Wolves", "Wu", 0)})));
    EXPECT_EQ(list->GetList()->GetRowCount(), 0);
    EXPECT_EQ(list->GetRequestEntries().GetCount(), 3u);
    ASSERT_TRUE(GuildTaskTree::Take(29, 234, GuildBytes{0x4B, 0x1C}));
    ASSERT_EQ(list->GetList()->GetRowCount(), 3);
    EXPECT_STREQ(list->GetList()->GetCellText(0, 1), "Wolves") << "guild name, descending";
    EXPECT_STREQ(list->GetList()->GetCellText(2, 1), "Bears");
    // A chunk with the clear flag starts anew.
    ASSERT_TRUE(GuildTaskTree::Take(29, 234, chunk(1, {entry("Lynx", "Ly", 1)})));
    EXPECT_EQ(list->GetRequestEntries().GetCount(), 1u);
}

// ---- the bracket -------------------------------------------------------------------------

TEST_F(GuildTournamentWinsTest, TheBracketColoursItsGuildsAndShowsPendingMatchTimes) {
    GuildTournamentScheduleWin* schedule = m_pkTask->GetTournamentScheduleWin();
    ASSERT_NE(schedule, nullptr);
    m_pkTask->SetOpenScheduleOnReply(true);
    // Slot 0 won (yellow), slot 1 lost (grey), slot 2 an odd state (open, white), slot 3
    // empty; slot 16 holds the winner, slot 17 waits for the match of slots 2 and 3.
    ASSERT_TRUE(GuildTaskTree::Take(
        29, 127,
        ScheduleBody(4, Breakdown(58, 23, 31, 11, 2026),
                     {{0, 1, 10, "Red"}, {1, 2, 20, "Blue"}, {2, 9, 30, "Green"}, {16, 1, 10, "Red"}})));
    EXPECT_TRUE(m_kMgr.IsOpen(schedule)) << "the base window asked for it";
    EXPECT_STREQ(schedule->GetSlotText(0), "Red");
    EXPECT_EQ(schedule->GetSlotColour(0).b, 0.0f) << "yellow";
    EXPECT_STREQ(schedule->GetSlotText(1), "Blue");
    EXPECT_NEAR(schedule->GetSlotColour(1).r, 0.502f, 1e-3) << "grey";
    EXPECT_STREQ(schedule->GetSlotText(2), "Green");
    EXPECT_EQ(schedule->GetSlotColour(2).b, 1.0f) << "an odd state shows white";
    EXPECT_STREQ(schedule->GetSlotText(3), "");
    EXPECT_STREQ(schedule->GetSlotText(16), "Red");
    // Slot 17's first feeder (slot 2) counts as open: the first half's match time.
    EXPECT_NE(std::string(schedule->GetSlotText(17)).find("12/18 21:00"), std::string::npos)
        << schedule->GetSlotText(17);
    EXPECT_EQ(schedule->GetScheduleValue(), 77);
    // The server's clock two minutes on: 23:58 on the last day of the year is the next
    // year's first minute.
    EXPECT_NE(std::string(schedule->GetTimeText(2)).find("01/01 00:00"), std::string::npos)
        << schedule->GetTimeText(2);
    EXPECT_NE(std::string(schedule->GetTimeText(1)).find("12/18 20:30"), std::string::npos);

    // A slot's click asks to watch its match, whether or not it holds a guild.
    Zone();
    schedule->OnCommand(3, 0);
    EXPECT_EQ(Zone(), (Sent{GameTestMessage(29, 215, {3})}));
    EXPECT_EQ(schedule->GetSelectedSlot(), 3);

    // The phases: 11 is ignored, above 10 the number, 1 empties the slots.
    const std::string before = schedule->GetPhaseText();
    ASSERT_TRUE(GuildTaskTree::Take(29, 128, {11}));
    EXPECT_EQ(schedule->GetPhaseText(), before);
    ASSERT_TRUE(GuildTaskTree::Take(29, 128, {12}));
    EXPECT_STREQ(schedule->GetPhaseText(), "Type : 12");
    ASSERT_TRUE(GuildTaskTree::Take(29, 128, {1}));
    EXPECT_STREQ(schedule->GetSlotText(0), "");
}

TEST_F(GuildTournamentWinsTest, TheServerClockRollsMinutesHoursAndDates) {
    struct Case {
        int m_iMinute, m_iHour, m_iDay, m_iMonth, m_iYear;
        std::int32_t m_aiExpected[6]; // minute, hour, day, month, years since 1900
    };
    const Case cases[] = {
        {10, 20, 5, 3, 2026, {12, 20, 5, 3, 126}},
        {58, 20, 5, 3, 2026, {0, 21, 5, 3, 126}},
        {59, 20, 5, 3, 2026, {1, 21, 5, 3, 126}},
        {58, 23, 28, 1, 2026, {0, 0, 1, 2, 126}},   // 28 February into March
        {59, 23, 31, 11, 2026, {1, 0, 1, 0, 127}},  // New Year
    };
    for (const Case& c : cases) {
        const GuildBytes in = Breakdown(c.m_iMinute, c.m_iHour, c.m_iDay, c.m_iMonth, c.m_iYear);
        const auto out = GuildTournamentScheduleWin::TwoMinutesLater(in.data());
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(static_cast<std::int32_t>(GetU32(out.data() + 4 * (i + 1))), c.m_aiExpected[i])
                << c.m_iHour << ":" << c.m_iMinute << " field " << i + 1;
        }
    }
    // A breakdown out of range stays for the text's range check, which writes nothing.
    const GuildBytes bad = Breakdown(58, 23, 40, 11, 2026);
    const auto out = GuildTournamentScheduleWin::TwoMinutesLater(bad.data());
    EXPECT_EQ(GuildTask::BreakdownText(out.data(), "%d", 31), "");
}

// ---- the battle boards ---------------------------------------------------------------------

TEST_F(GuildTournamentWinsTest, TheBoardsKeepOneRowPerFighterWithTheOwnRowFirst) {
    SetUpMatch();
    GTStatusWin* status = m_pkTask->GetTournamentStatusWin();
    GTStatusMiniWin* mini = m_pkTask->GetTournamentStatusMiniWin();
    ASSERT_NE(status, nullptr);
    ASSERT_NE(mini, nullptr);
    ASSERT_TRUE(GuildTaskTree::Take(29, 221, Status(1, 10, 3, 1, {Fighter("Ann", 5), Fighter("Me", 1)})));
    ASSERT_TRUE(GuildTaskTree::Take(29, 221, Status(0, 20, 2, 0, {Fighter("Bob", 9)})));
    EXPECT_TRUE(m_kMgr.IsOpen(mini));
    EXPECT_STREQ(mini->GetName(0), "Red");
    EXPECT_STREQ(mini->GetScore(0), "3");
    EXPECT_STREQ(mini->GetName(1), "Blue");
    EXPECT_STREQ(mini->GetCount(1), "0");
    EXPECT_STREQ(status->GetScore(1), "2");
    EXPECT_EQ(status->GetRowNames(), (std::vector<std::string>{"Me", "Ann", "Bob"})) << "the own row first";
    EXPECT_EQ(status->GetRowColour(0), (std::array<std::int32_t, 3>{116, 245, 250}));
    EXPECT_EQ(status->GetRowColour(1), (std::array<std::int32_t, 3>{255, 255, 0}));
    // The first value sorted once: Bob came later and stays behind.
    ASSERT_TRUE(GuildTaskTree::Take(29, 221, Status(0, 10, 3, 1, {Fighter("Ann", 0)})));
    EXPECT_EQ(status->GetRowNames(), (std::vector<std::string>{"Me", "Ann", "Bob"})) << "replaced in place";
    EXPECT_EQ(status->GetMembers().size(), 3u);
    // After the match's end the next fighter sorts the list again.
    ASSERT_TRUE(GuildTaskTree::Take(29, 132, {}));
    ASSERT_TRUE(GuildTaskTree::Take(29, 131, Cat({Bytes32({10, 20}), {7, 0}, Bytes32({10})})));
    ASSERT_TRUE(GuildTaskTree::Take(29, 221, Status(0, 20, 2, 0, {Fighter("Cy", 4)})));
    EXPECT_EQ(status->GetRowNames(), (std::vector<std::string>{"Me", "Bob", "Cy", "Ann"}));
    // Tabs: the own guild's fighters, the other guild's.
    status->OnCommand(GTStatusWin::CMD_TAB_OWN, 0);
    EXPECT_EQ(status->GetRowNames(), (std::vector<std::string>{"Me", "Ann"}));
    status->OnCommand(GTStatusWin::CMD_TAB_OTHER, 0);
    EXPECT_EQ(status->GetRowNames(), (std::vector<std::string>{"Bob", "Cy"}));
    // A column clicked twice: descending, then ascending.
    status->OnCommand(GTStatusWin::CMD_TAB_ALL, 0);
    status->OnCommand(GTStatusWin::CMD_SORT_FIRST, 0);
    EXPECT_EQ(status->GetRowNames(), (std::vector<std::string>{"Me", "Cy", "Bob", "Ann"}));
    status->OnCommand(GTStatusWin::CMD_SORT_FIRST, 0);
    EXPECT_EQ(status->GetRowNames(), (std::vector<std::string>{"Me", "Ann", "Bob", "Cy"}));

    // A full refresh without fighters clears both boards and sets neither header; mode 2
    // changes nothing.
    ASSERT_TRUE(GuildTaskTree::Take(29, 221, Status(1, 10, 3, 1, {})));
    EXPECT_TRUE(status->GetRowNames().empty());
    EXPECT_STREQ(mini->GetName(0), "");
    ASSERT_TRUE(GuildTaskTree::Take(29, 221, Status(2, 10, 3, 1, {Fighter("Ann", 5)})));
    EXPECT_TRUE(status->GetMembers().empty());
    // The boards switch into each other.
    mini->OnCommand(GTStatusMiniWin::CMD_MAXIMISE, 0);
    EXPECT_FALSE(m_kMgr.IsOpen(mini));
    EXPECT_TRUE(m_kMgr.IsOpen(status));
    status->OnCommand(GTStatusWin::CMD_MINIMISE, 0);
    EXPECT_TRUE(m_kMgr.IsOpen(mini));
    EXPECT_FALSE(m_kMgr.IsOpen(status));
}

TEST_F(GuildTournamentWinsTest, WatchingShowsBothSidesInTheirColoursAndKeepsToTheAllTab) {
    SetUpMatch();
    // Watching the match of Blue (first) and Green (second).
    ASSERT_TRUE(GuildTaskTree::Take(29, 216, Cat({{0x40, 0x1B, 1}, Bytes32({20, 30})})));
    ASSERT_TRUE(m_pkTask->IsQuitPanelShown());
    GTStatusWin* status = m_pkTask->GetTournamentStatusWin();
    GTStatusMiniWin* mini = m_pkTask->GetTournamentStatusMiniWin();
    ASSERT_TRUE(GuildTaskTree::Take(29, 221, Status(1, 30, 4, 0, {Fighter("Gus", 3)})));
    ASSERT_TRUE(GuildTaskTree::Take(29, 221, Status(0, 20, 6, 0, {Fighter("Bob", 2)})));
    ASSERT_TRUE(GuildTaskTree::Take(29, 221, Status(0, 10, 1, 0, {Fighter("Ann", 1)})));
    EXPECT_STREQ(mini->GetName(0), "Blue") << "the first guild on the left";
    EXPECT_STREQ(mini->GetName(1), "Green");
    EXPECT_EQ(status->GetRowNames(), (std::vector<std::string>{"Gus", "Bob", "Ann"}));
    EXPECT_EQ(status->GetRowColour(0), (std::array<std::int32_t, 3>{62, 158, 255}));
    EXPECT_EQ(status->GetRowColour(1), (std::array<std::int32_t, 3>{255, 0, 0}));
    EXPECT_EQ(status->GetRowColour(2), (std::array<std::int32_t, 3>{255, 255, 0})) << "a third guild";
    status->OnCommand(GTStatusWin::CMD_TAB_OWN, 0);
    status->OnCommand(GTStatusWin::CMD_TAB_OTHER, 0);
    EXPECT_EQ(status->GetTab(), GTStatusWin::CMD_TAB_ALL);
    EXPECT_EQ(status->GetRowNames().size(), 3u);
}

// ---- the dice ------------------------------------------------------------------------------

TEST_F(GuildTournamentWinsTest, OnlyTheThrowerThrowsAndTheResultsSettleBothDice) {
    SetUpMatch();
    GTTDiceWin* dice = m_pkTask->GetTournamentDiceWin();
    ASSERT_NE(dice, nullptr);
    // Red (10) throws by handle 5, Blue (20) by the main character's handle.
    const auto throwMessage = [](std::int16_t redThrower) {
        return Cat({Bytes32({10}), {static_cast<std::uint8_t>(redThrower), static_cast<std::uint8_t>(redThrower >> 8)},
                    Field("Ann", 20), Bytes32({20}), {0xFF, 0xFF}, Field("Bob", 20)});
    };
    ASSERT_TRUE(GuildTaskTree::Take(29, 210, throwMessage(5)));
    ASSERT_TRUE(m_kMgr.IsOpen(dice));
    EXPECT_STREQ(dice->GetGuildText(false), "Red");
    EXPECT_STREQ(dice->GetGuildText(true), "Blue");
    Zone();
    dice->OnCommand(GTTDiceWin::CMD_THROW, 0);
    EXPECT_TRUE(Zone().empty()) << "not the own guild's thrower";
    EXPECT_FALSE(dice->IsRolling());
    // The other guild's result first: the own die hides its faces, the other shows 4.
    ASSERT_TRUE(GuildTaskTree::Take(29, 213, Bytes32({20, 4})));
    EXPECT_EQ(dice->GetShownFace(false), 0);
    EXPECT_EQ(dice->GetShownFace(true), 4);

    // The next throw: Red throws by the main character's handle.
    ASSERT_TRUE(GuildTaskTree::Take(29, 132, {}));
    ASSERT_TRUE(GuildTaskTree::Take(29, 131, Cat({Bytes32({10, 20}), {7, 0}, Bytes32({10})})));
    ASSERT_TRUE(GuildTaskTree::Take(29, 210, throwMessage(-1)));
    EXPECT_EQ(dice->GetShownFace(false), 1);
    dice->OnCommand(GTTDiceWin::CMD_THROW, 0);
    EXPECT_EQ(Zone(), (Sent{GameTestMessage(29, 211)}));
    EXPECT_TRUE(dice->IsRolling());
    // The countdown: one number a second, the dice spin faster at 5, over on the sixth.
    ASSERT_TRUE(GuildTaskTree::Take(29, 214, Bytes32({4})));
    EXPECT_FALSE(dice->IsCounting()) << "only 5 starts it";
    ASSERT_TRUE(GuildTaskTree::Take(29, 214, Bytes32({5})));
    EXPECT_TRUE(dice->IsCounting());
    m_kPosts.Clear();
    float now = g_fAppTime;
    for (int tick = 0; tick < 6; ++tick) {
        now += 1.01f;
        dice->Update(now);
    }
    EXPECT_EQ(m_kPosts.m_kInforms, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_FLOAT_EQ(dice->GetRollInterval(), GTTDiceWin::kFastRollInterval);
    EXPECT_FALSE(dice->IsCounting());
    // The own result first: both keep rolling; the other's settles both.
    ASSERT_TRUE(GuildTaskTree::Take(29, 214, Bytes32({5})));
    ASSERT_TRUE(GuildTaskTree::Take(29, 213, Bytes32({10, 6})));
    EXPECT_FALSE(dice->IsCounting()) << "the own result stops the countdown";
    dice->Update(now + 0.5f);
    const int rolling = dice->GetShownFace(false);
    EXPECT_GE(rolling, 1);
    ASSERT_TRUE(GuildTaskTree::Take(29, 213, Bytes32({20, 2})));
    EXPECT_EQ(dice->GetShownFace(false), 6);
    EXPECT_EQ(dice->GetShownFace(true), 2);
}

// ---- the flags -------------------------------------------------------------------------------

TEST_F(GuildTournamentWinsTest, AFlagOpensForASideOfTheMatchOnly) {
    SetUpMatch();
    GTIFlagWin* blue = GuildTask::GetFirstFlagWin();
    GTIFlagWin* red = GuildTask::GetSecondFlagWin();
    ASSERT_NE(blue, nullptr);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(blue->GetIndex(), 0);
    EXPECT_EQ(red->GetIndex(), 1);
    ASSERT_TRUE(GuildTaskTree::Take(29, 242, Cat({{2}, Bytes32({30})})));
    EXPECT_FALSE(m_kMgr.IsOpen(blue));
    EXPECT_FALSE(m_kMgr.IsOpen(red)) << "a third guild opens none";
    ASSERT_TRUE(GuildTaskTree::Take(29, 242, Cat({{2}, Bytes32({10})})));
    EXPECT_TRUE(m_kMgr.IsOpen(red)) << "the first guild's red flag";
    ASSERT_TRUE(GuildTaskTree::Take(29, 242, Cat({{2}, Bytes32({20})})));
    EXPECT_TRUE(m_kMgr.IsOpen(blue));
    ASSERT_TRUE(GuildTaskTree::Take(29, 242, Cat({{1}, Bytes32({10})})));
    EXPECT_FALSE(m_kMgr.IsOpen(red));
    // One placement, at creation and after a resize: side by side at the top.
    EXPECT_LT(blue->GetX(), red->GetX());
    EXPECT_EQ(blue->GetY(), red->GetY());
    ASSERT_TRUE(GuildTaskTree::Take(29, 132, {}));
    EXPECT_FALSE(m_kMgr.IsOpen(blue));
}

} // namespace
