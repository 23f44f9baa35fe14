// The quest and event timers and the kingdom quest score on the demo data. The kingdom
// quest timer counts down once a second from 2/16 (minutes wrap at an hour; white, red
// under five minutes, blinking through the last), warns once at five minutes until a
// count has ended, shows up to five lives and the kills still needed (the reward picture
// at none). The dungeon timer (27/22) counts hours, minutes and seconds in the same
// colours; the game screen keeps both open exactly while time remains. The event timer
// counts up from 27/33 and closes the seconds 27/34 gives after it. The score window
// shows both sides from 22/54. The event ranking (27/32) opens on its second list and
// toggles between the two. The result ranking (22/20) lists every participant, the first
// one's name above the list; an empty one keeps that name. The live ranking (22/33) keeps
// one entry a player, places them by score and lists the own entry, then the others of
// the first nine.

#include "windows/character/PkRealTiemRankWin.h"
#include "windows/quest/EventRankWin.h"
#include "windows/quest/EventTimeWin.h"
#include "windows/quest/IDTimeWin.h"
#include "windows/quest/KQScoreWin.h"
#include "windows/quest/KQuestTimeWin.h"
#include "windows/quest/PkKqRankingWin.h"

#include "data/AccountCharData.h"
#include "game/CountdownWindows.h"
#include "tests/windows/character/CharacterWinTestSupport.h"
#include "ui/RkWinMgr.h"
#include "ui/SlideListWin.h"

#include <string>

namespace {

class KingdomQuestTimeWinTest : public CharacterWinTest {
protected:
    void SetUp() override {
        CharacterWinTest::SetUp();
        m_pkTime = Win<KQuestTimeWin>(GameWinSlot::KQuestTimeWin);
        m_pkScore = Win<KQScoreWin>(GameWinSlot::KQScoreWin);
        m_pkDungeon = Win<IDTimeWin>(GameWinSlot::IDTimeWin);
        m_pkEvent = Win<EventTimeWin>(GameWinSlot::EventTimeWin);
        ASSERT_NE(m_pkTime, nullptr) << "the window set makes the real timer";
        ASSERT_NE(m_pkScore, nullptr) << "the window set makes the real score";
        ASSERT_NE(m_pkDungeon, nullptr);
        ASSERT_NE(m_pkEvent, nullptr);
        Restart(0);
        // What the client's hook does with 2/16 on this test's game screen.
        GetGameServices().m_kRestartKingdomQuestTimer = [this](std::uint16_t usSeconds) { Restart(usSeconds); };
    }
    void TearDown() override {
        if (m_pkTime) {
            Restart(0);
        }
        if (m_pkDungeon) {
            m_pkDungeon->Start(0, m_fNow);
        }
        CharacterWinTest::TearDown();
    }
    // The timer from `seconds`, counting from the test's clock.
    void Restart(std::uint32_t seconds) { m_pkTime->SetRemainingTime(seconds, m_fNow); }
    // One second later: the window's tick.
    void Tick() {
        m_fNow += 1.0f;
        m_pkTime->Update(m_fNow);
    }
    static std::string Colour(const NiColorA& c) {
        return c.r == 1.0f && c.g == 1.0f && c.b == 1.0f ? "white" : c.r == 1.0f && c.g == 0.0f ? "red" : "other";
    }

    KQuestTimeWin* m_pkTime = nullptr;
    KQScoreWin* m_pkScore = nullptr;
    IDTimeWin* m_pkDungeon = nullptr;
    EventTimeWin* m_pkEvent = nullptr;
    float m_fNow = 10.0f;
};

TEST_F(KingdomQuestTimeWinTest, TheTimeCountsDownOnceASecondInItsColours) {
    const struct {
        std::uint32_t m_uiStart;
        const char* m_pcShown; // after one tick
        const char* m_pcColour;
    } cases[] = {
        {3726, "02:05", "white"}, // minutes wrap at the hour
        {301, "05:00", "white"},
        {300, "04:59", "red"},
        {61, "01:00", "red"},
        {60, "00:59", "red"}, // odd seconds of the last minute red
        {59, "00:58", "white"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_uiStart);
        Restart(c.m_uiStart);
        Tick();
        EXPECT_EQ(KQuestTimeWin::GetRemainingTime(), c.m_uiStart - 1);
        EXPECT_STREQ(m_pkTime->GetTimeText(), c.m_pcShown);
        EXPECT_EQ(Colour(m_pkTime->GetTimeColour()), c.m_pcColour);
    }
    // A frame within the second counts nothing.
    Restart(100);
    m_pkTime->Update(m_fNow + 0.5f);
    EXPECT_EQ(KQuestTimeWin::GetRemainingTime(), 100u);
}

// Every timer shows its time over the layout's time field (32, 2 in the frame; the text
// two pixels lower), not at the frame's corner over the lives.
TEST_F(KingdomQuestTimeWinTest, EachTimerShowsItsTimeOverTheTimeField) {
    const QuestTimeBaseWin* timers[] = {m_pkTime, m_pkDungeon, m_pkEvent};
    for (const QuestTimeBaseWin* timer : timers) {
        const RkWinText* text = timer->GetTimeTextWin();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetX(), 32);
        EXPECT_EQ(text->GetY(), 4);
        EXPECT_EQ(text->GetWidth(), 120);
    }
}

TEST_F(KingdomQuestTimeWinTest, TheFiveMinuteNoticeComesOnceUntilACountHasEnded) {
    Restart(301);
    Tick();
    EXPECT_TRUE(m_pkTime->IsWarned()) << "at 300 s";
    Restart(400);
    EXPECT_TRUE(m_pkTime->IsWarned()) << "a new time while running does not warn again";
    Restart(1);
    Tick();
    EXPECT_EQ(KQuestTimeWin::GetRemainingTime(), 0u);
    Restart(301);
    EXPECT_FALSE(m_pkTime->IsWarned()) << "after the count ended a new one may warn";
    Tick();
    EXPECT_TRUE(m_pkTime->IsWarned());
}

TEST_F(KingdomQuestTimeWinTest, LivesAndKillsFromTheirMessages) {
    auto lives = [this] {
        int shown = 0;
        for (int i = 0; i < KQuestTimeWin::kLifeIcons; ++i) {
            shown += m_pkTime->IsLifeShown(i) ? 1 : 0;
        }
        return shown;
    };
    for (const auto& [ucLives, iIcons] : {std::pair<std::uint8_t, int>{1, 0}, {3, 2}, {6, 5}, {9, 5}}) {
        const Bytes body{ucLives};
        m_kGame.OnPacket(22, 24, 1, body.data());
        EXPECT_EQ(lives(), iIcons) << int(ucLives) << " lives";
    }
    // 22/34: kills done and needed.
    const Bytes three{2, 0, 5, 0};
    m_kGame.OnPacket(22, 34, 4, three.data());
    EXPECT_STREQ(m_pkTime->GetKillText(), "3");
    EXPECT_TRUE(m_pkTime->IsKillTextShown());
    Restart(11);
    Tick(); // 10 left: even
    EXPECT_EQ(m_pkTime->GetKillFrame(), KQuestTimeWin::kKillFrameOff);
    EXPECT_EQ(Colour(m_pkTime->GetKillColour()), "red");
    Tick(); // 9 left: odd
    EXPECT_EQ(m_pkTime->GetKillFrame(), KQuestTimeWin::kKillFrameOn);
    const Bytes done{5, 0, 5, 0};
    m_kGame.OnPacket(22, 34, 4, done.data());
    EXPECT_FALSE(m_pkTime->IsKillTextShown()) << "none needed: no number";
    Tick();
    EXPECT_EQ(m_pkTime->GetKillFrame(), KQuestTimeWin::kKillFrameReward);
}

TEST_F(KingdomQuestTimeWinTest, TheGameScreenKeepsTheTimerOpenWhileTimeRemains) {
    RkWinMgr& windows = m_kMgr;
    FollowCountdownWindows(m_kGame);
    windows.ProcessRequests();
    EXPECT_FALSE(windows.IsOpen(m_pkTime)) << "no count: closed";
    // 2/16 of kind 1 (another kind leaves the timer alone).
    const Bytes other{2, 90, 0};
    m_kGame.OnPacket(2, 16, 3, other.data());
    EXPECT_EQ(KQuestTimeWin::GetRemainingTime(), 0u);
    const Bytes start{1, 2, 0};
    m_kGame.OnPacket(2, 16, 3, start.data());
    EXPECT_EQ(KQuestTimeWin::GetRemainingTime(), 2u);
    FollowCountdownWindows(m_kGame);
    windows.ProcessRequests();
    EXPECT_TRUE(windows.IsOpen(m_pkTime));
    m_pkTime->SetRemainingTime(1, m_fNow);
    Tick();
    m_pkTime->Update(m_fNow);
    EXPECT_FALSE(m_pkTime->IsShown()) << "the count ended: hidden";
    FollowCountdownWindows(m_kGame);
    windows.ProcessRequests();
    EXPECT_FALSE(windows.IsOpen(m_pkTime));
}

TEST_F(KingdomQuestTimeWinTest, TheScoreShowsBothSidesUntilItsTextsAreReleased) {
    const Bytes scores{12, 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF};
    m_kGame.OnPacket(22, 54, 8, scores.data());
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(m_pkScore->IsShown());
    EXPECT_STREQ(m_pkScore->GetScoreText(0), "12");
    EXPECT_STREQ(m_pkScore->GetScoreText(1), "-3");
    m_pkScore->SetScore(2, 5);
    EXPECT_STREQ(m_pkScore->GetScoreText(1), "-3") << "no third side";
    m_pkScore->ReleaseScoreTexts();
    m_pkScore->SetScore(0, 40);
    EXPECT_STREQ(m_pkScore->GetScoreText(0), "");
}

TEST_F(KingdomQuestTimeWinTest, TheDungeonTimerCountsHoursAndClosesWhenItsTimeIsUp) {
    const struct {
        std::uint32_t m_uiStart;
        const char* m_pcShown; // after one tick
        const char* m_pcColour;
    } cases[] = {
        {302, "00:05:01", "white"},
        {300, "00:04:59", "red"},
        {60, "00:00:59", "red"},
        {59, "00:00:58", "white"},
        {7201, "02:00:00", "white"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_uiStart);
        m_pkDungeon->Start(c.m_uiStart, m_fNow);
        m_fNow += 1.0f;
        m_pkDungeon->Update(m_fNow);
        EXPECT_STREQ(m_pkDungeon->GetTimeText(), c.m_pcShown);
        EXPECT_EQ(Colour(m_pkDungeon->GetTimeColour()), c.m_pcColour);
    }
    // 27/22 with 0 s: closed on the next frame.
    const Bytes start{10, 0};
    m_kGame.OnPacket(27, 22, 2, start.data());
    EXPECT_EQ(IDTimeWin::GetIndunRemainingSeconds(), 10u);
    FollowCountdownWindows(m_kGame);
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkDungeon));
    const Bytes none{0, 0};
    m_kGame.OnPacket(27, 22, 2, none.data());
    FollowCountdownWindows(m_kGame);
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkDungeon));
}

TEST_F(KingdomQuestTimeWinTest, TheEventTimerCountsUpThenFreezesAndClosesLater) {
    m_pkEvent->Start(m_fNow);
    m_kMgr.Open(m_pkEvent);
    m_kMgr.ProcessRequests();
    for (int i = 0; i < 3; ++i) {
        m_fNow += 1.0f;
        m_pkEvent->Update(m_fNow);
    }
    m_fNow += 5.0f;
    m_pkEvent->Update(m_fNow);
    EXPECT_EQ(m_pkEvent->GetSeconds(), 4u) << "one second an update at most";
    EXPECT_STREQ(m_pkEvent->GetTimeText(), "00:04");
    m_pkEvent->StopAndCloseAfter(5, m_fNow);
    m_fNow += 4.0f;
    m_pkEvent->Update(m_fNow);
    m_kMgr.ProcessRequests();
    EXPECT_EQ(m_pkEvent->GetSeconds(), 4u) << "frozen";
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkEvent));
    m_fNow += 1.0f;
    m_pkEvent->Update(m_fNow);
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkEvent)) << "closed five seconds after the stop";
    // A later start counts from 00:00 again; an hour shows as 00:00 again.
    m_pkEvent->Start(m_fNow);
    m_pkEvent->Update(m_fNow);
    EXPECT_STREQ(m_pkEvent->GetTimeText(), "00:00");
    for (int i = 0; i < 3600; ++i) {
        m_fNow += 1.0f;
        m_pkEvent->Update(m_fNow);
    }
    EXPECT_STREQ(m_pkEvent->GetTimeText(), "00:00");
    // A stop of 0 s closes on the next frame.
    m_kMgr.Open(m_pkEvent);
    m_kMgr.ProcessRequests();
    m_pkEvent->StopAndCloseAfter(0, m_fNow);
    m_fNow += 0.05f;
    m_pkEvent->Update(m_fNow);
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkEvent));
}

TEST_F(KingdomQuestTimeWinTest, TheEventRankingOpensOnTheSecondListAndToggles) {
    auto* ranks = Win<EventRankWin>(GameWinSlot::EventRankWin);
    ASSERT_NE(ranks, nullptr);
    // 27/32: forty entries of 25 bytes; the first twenty empty, two in the second list,
    // one with a name of exactly twenty characters.
    Bytes body(40 * 25, 0);
    auto put = [&body](std::size_t i, std::uint8_t rank, const std::string& name, std::int32_t score) {
        std::uint8_t* entry = body.data() + i * 25;
        entry[0] = rank;
        std::copy(name.begin(), name.end(), entry + 1);
        for (int b = 0; b < 4; ++b) {
            entry[21 + b] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(score) >> (8 * b));
        }
    };
    put(20, 1, "Rook", 900);
    put(21, 2, "ABCDEFGHIJKLMNOPQRST", 450);
    m_kGame.OnPacket(27, 32, static_cast<std::int32_t>(body.size()), body.data());
    m_kMgr.ProcessRequests();
    m_kMgr.ProcessRequests();
    ASSERT_TRUE(m_kMgr.IsOpen(ranks));
    SlideListWin* list = ranks->GetList();
    ASSERT_EQ(list->GetRowCount(), 2) << "the second list shows";
    EXPECT_STREQ(list->GetCellText(0, 1), "Rook");
    EXPECT_STREQ(list->GetCellText(1, 1), "ABCDEFGHIJKLMNOPQRST") << "twenty characters whole";
    EXPECT_STREQ(list->GetCellText(1, 2), "450");
    EXPECT_EQ(ranks->GetToggleCommand(), EventRankWin::CMD_SHOW_FIRST);
    ranks->OnCommand(ranks->GetToggleCommand(), 0);
    EXPECT_EQ(list->GetRowCount(), 0) << "the first list is empty";
    EXPECT_EQ(ranks->GetToggleCommand(), EventRankWin::CMD_SHOW_SECOND);
    EXPECT_STREQ(ranks->GetToggleCaption(), TextData3::GetText(EventRankWin::kFirstShownText3));
    EXPECT_STRNE(ranks->GetToggleCaption(), "") << "the demo gives it a caption";
    ranks->OnCommand(EventRankWin::CMD_CLOSE, 0);
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(ranks));
    EXPECT_EQ(ranks->GetEntryCount(1), 0u) << "closing empties both lists";
}

TEST_F(KingdomQuestTimeWinTest, TheResultRankingListsEveryoneAndKeepsTheTopNameWhenEmpty) {
    auto* ranking = Win<PkKqRankingWin>(GameWinSlot::PkKqRankingWin);
    ASSERT_NE(ranking, nullptr);
    // 22/20: n, a value, then n entries of 38 bytes.
    auto entry = [](const std::string& name, std::int32_t a, std::int32_t b) {
        Bytes e(38, 0);
        std::copy(name.begin(), name.end(), e.begin());
        for (int i = 0; i < 4; ++i) {
            e[22 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(a) >> (8 * i));
            e[26 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(b) >> (8 * i));
        }
        return e;
    };
    Bytes body{2, 77, 0, 0, 0};
    for (const Bytes& e : {entry("Ann", 5, 6), entry("Rook", 3, -2)}) {
        body.insert(body.end(), e.begin(), e.end());
    }
    m_kGame.OnPacket(22, 20, static_cast<std::int32_t>(body.size()), body.data());
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(m_kMgr.IsOpen(ranking));
    SlideListWin* list = ranking->GetList();
    ASSERT_EQ(list->GetRowCount(), 2);
    EXPECT_STREQ(list->GetCellText(0, 0), "1");
    EXPECT_STREQ(list->GetCellText(0, 1), "Ann");
    EXPECT_STREQ(list->GetCellText(0, 3), "-6") << "shown negated";
    EXPECT_STREQ(list->GetCellText(1, 3), "2");
    EXPECT_STREQ(ranking->GetTopName(), "\" Ann \"");
    EXPECT_EQ(ranking->GetRankingValue(), 77u);
    const Bytes none{0, 1, 0, 0, 0};
    m_kGame.OnPacket(22, 20, 5, none.data());
    EXPECT_EQ(list->GetRowCount(), 0);
    EXPECT_STREQ(ranking->GetTopName(), "\" Ann \"") << "an empty ranking keeps the top name";
}

class LiveRankTest : public KingdomQuestTimeWinTest {
protected:
    void SetUp() override {
        KingdomQuestTimeWinTest::SetUp();
        m_kOldName = std::string(AccountCharData::Instance().GetCharName());
        AccountCharData::Instance().SetCharName("Demo");
        m_pkLive = Win<PkRealTiemRankWin>(GameWinSlot::PkRealTiemRankWin);
        ASSERT_NE(m_pkLive, nullptr);
    }
    void TearDown() override {
        AccountCharData::Instance().SetCharName(m_kOldName);
        KingdomQuestTimeWinTest::TearDown();
    }
    // 22/33 with one entry: name, wins, losses, score.
    void Update(const std::string& name, std::int32_t wins, std::int32_t losses, std::int32_t score) {
        Bytes body(18 + 32, 0);
        body[0] = 1;
        std::copy(name.begin(), name.end(), body.begin() + 18);
        for (int i = 0; i < 4; ++i) {
            body[18 + 20 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(wins) >> (8 * i));
            body[18 + 24 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(losses) >> (8 * i));
            body[18 + 28 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(score) >> (8 * i));
        }
        m_kGame.OnPacket(22, 33, static_cast<std::int32_t>(body.size()), body.data());
    }
    // The list's names, top to bottom.
    std::string Names() const {
        std::string names;
        SlideListWin* list = m_pkLive->GetList();
        for (std::int32_t row = 0; row < list->GetRowCount(); ++row) {
            names += std::string(row ? " " : "") + list->GetCellText(row, 2);
        }
        return names;
    }

    PkRealTiemRankWin* m_pkLive = nullptr;
    std::string m_kOldName;
};

TEST_F(LiveRankTest, TheOwnEntryComesFirstThenTheOthersOfTheFirstNine) {
    const struct {
        std::int32_t m_iOwnScore;
        const char* m_pcNames;
    } cases[] = {
        // Eleven others scoring 110 .. 10: the own entry in place 11 (score 15), then 1-9.
        {15, "Demo P1 P2 P3 P4 P5 P6 P7 P8 P9"},
        // In place 3: the own row and the other eight of the first nine.
        {95, "Demo P1 P2 P3 P4 P5 P6 P7 P8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_iOwnScore);
        m_pkLive->Clear();
        for (int i = 1; i <= 11; ++i) {
            Update("P" + std::to_string(i), 0, 0, 120 - 10 * i);
        }
        Update("Demo", 0, 0, c.m_iOwnScore);
        EXPECT_EQ(Names(), c.m_pcNames);
        EXPECT_TRUE(m_pkLive->IsShown());
    }
}

TEST_F(LiveRankTest, AKnownNameIsUpdatedNeverDoubledAndTheChosenOrderStays) {
    Update("Ann", 1, 0, 30);
    Update("Bob", 0, 1, 20);
    Update("Cid", 2, 2, 10);
    Update("Bob", 5, 1, 40);
    ASSERT_EQ(m_pkLive->GetEntries().size(), 3u) << "never doubled";
    EXPECT_EQ(Names(), "Bob Ann Cid");
    EXPECT_STREQ(m_pkLive->GetList()->GetCellText(0, 0), "1") << "the place follows the score";
    // By name; a later update keeps the name order while the places follow the scores.
    m_pkLive->OnCommand(PkRealTiemRankWin::CMD_BY_NAME, 0);
    EXPECT_EQ(Names(), "Ann Bob Cid");
    Update("Cid", 2, 2, 90);
    EXPECT_EQ(Names(), "Ann Bob Cid");
    EXPECT_STREQ(m_pkLive->GetList()->GetCellText(2, 0), "1");
    // Folded: the list hides; unfolded it shows again.
    m_pkLive->OnCommand(PkRealTiemRankWin::CMD_FOLD, 0);
    EXPECT_FALSE(m_pkLive->GetList()->IsShown());
    m_pkLive->OnCommand(PkRealTiemRankWin::CMD_FOLD, 0);
    EXPECT_TRUE(m_pkLive->GetList()->IsShown());
}

} // namespace
