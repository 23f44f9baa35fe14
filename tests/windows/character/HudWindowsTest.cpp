// The HUD windows on the demo data's layouts, made by the game screen's window set: the
// casting and gathering bars (fill, 95 % rule, fade-out, one attempt per sweep), the
// status window (values, experience, soul-stone use), the target frames (souls, grades,
// the target-of-target click) and the hooks through which the server's messages reach them.

#include "windows/character/AnnounceWin.h"
#include "windows/character/CastingProgressWin.h"
#include "windows/character/PrisonTimeWin.h"
#include "windows/character/RidePetWin.h"
#include "windows/character/GatheringWin.h"
#include "windows/character/MainCharHPBarWin.h"
#include "windows/character/StatusWin.h"
#include "windows/character/TargetOfTheTargetWin.h"
#include "windows/character/TargetWin.h"

#include "actors/ActorModelCache.h"
#include "actors/CharacterManager.h"
#include "actors/ICharDeadEvent.h"
#include "actors/MainChar.h"
#include "app/AppServices.h"
#include "app/GameFrameClock.h"
#include "app/NetMgr.h"
#include "app/RkFrameMgr.h"
#include "client/GameWindowFactory.h"
#include "client/ServiceHooks.h"
#include "data/AccountCharData.h"
#include "data/ActorTables.h"
#include "tools/demodata/DemoTables.h"
#include "game/ItemServices.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/GameMessageTable.h"
#include "game/GameServices.h"
#include "game/CharacterWinViews.h"
#include "tests/windows/character/CharacterWinTestSupport.h"
#include "tests/actors/CharTestSupport.h"
#include "tests/game/GameTestSockets.h"
#include "tests/game/GameWindowTestSupport.h"
#include "tests/ui/IconTestSupport.h"
#include "tests/ui/InterfaceSoundRecorder.h"
#include "ui/IconWin.h"
#include "ui/RkWinBar.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Bytes = GameTestBytes;

// The handles of the own character and of the second player, Bob. Both fit in one byte, so the
// message bodies below can write a handle as that byte followed by 0.
constexpr std::uint16_t kOwnHandle = 7;
constexpr std::uint16_t kOther = 40;
constexpr float kStart = 100.0f;

// A parent target that keeps the ids of the messages it hears.
class HeardMessages : public IDirectMessenger {
public:
    void OnMessage(std::uint32_t uiId, void*, IDirectMessenger*) override { m_kIds.push_back(uiId); }
    std::vector<std::uint32_t> m_kIds;
};

// Builds a game screen with real HUD windows, an own character, a second player and connections
// that record what is sent. Windows can be driven directly, through Frame, or through a routed
// server message once a test has installed the hooks.
class HudWindowsTest : public IconTest {
protected:
    // The characters, connections, factory and account values come before CreateWindows, since the
    // HUD windows are made from them and some tests check a window without running a frame.
    void SetUp() override {
        IconTest::SetUp();
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
        // The model cache is made before the character manager, and TearDown releases the two in
        // the opposite order.
        m_pkCache = std::make_unique<ActorModelCache>();
        m_pkManager = std::make_unique<CharacterManager>();
        // Registered, so that the hooks find the game screen's windows.
        m_pkGame = new GameFrameWork;
        // The fixture has no delete for the game screen: it is handed to the frame manager here,
        // and TearDown shuts that manager down.
        RkFrameMgr::Instance().Register(m_pkGame);
        ASSERT_TRUE(m_pkManager->CreateMainChar());
        // A character record of zeros apart from the handle, whose low byte is the first byte of
        // the block.
        std::vector<std::uint8_t> block(MainChar::kCharDataSize, 0);
        block[0] = kOwnHandle;
        g_pkMainChar->InitFromCharData(block.data(), block.size());
        m_pkOther = m_pkManager->CreatePlayerChar(CharTestPlayerRecord(kOther, "Bob"));
        ASSERT_NE(m_pkOther, nullptr);
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        ASSERT_TRUE(m_pkGame->AttachConnections());
        GameServices& services = GetGameServices();
        // Only the classes listed become real windows; every other slot gets a plain one. A test
        // that wants another class from its slot has to add it here, otherwise Win returns null
        // for it.
        services.m_kMakeWindow = [](const GameWinRequest& request) -> RkWin* {
            switch (request.m_eClass) {
            case GameWinClass::StatusWin:
            case GameWinClass::TargetWin:
            case GameWinClass::TargetOfTheTargetWin:
            case GameWinClass::MainCharHPBarWin:
            case GameWinClass::CastingProgressWin:
            case GameWinClass::AnnounceWin:
            case GameWinClass::PrisonTimeWin:
            case GameWinClass::RidePetWin:
                return MakeGameWindow(request);
            default:
                return RkWin::New(0, 0, 100, 40, nullptr, GameWinClassName(request.m_eClass), 0);
            }
        };
        services.m_kIsWindowClassBuilt = IsGameWindowClassBuilt;
        // The own values are set before the windows are made, because the status window's test
        // expects "350/1200" and "30/60" without an update. HP and SP are below their maximum,
        // which lets the soul stones be used.
        AccountCharData& data = AccountCharData::Instance();
        data.SetLevel(10);
        data.SetMaxHP(1200);
        data.SetHP(350);
        data.SetMaxSP(60);
        data.SetSP(30);
        data.SetClass(1);
        g_fAppTime = kStart;
        g_fFrameTime = 0.0f;
        ASSERT_TRUE(m_pkGame->CreateWindows());
        // Drops whatever was sent during the setup, so a test's first Zone call returns its own
        // messages only.
        Zone();
    }
    // The hooks go first, so nothing reaches the windows while they are taken down. The windows
    // follow while the services and connections still stand, and the characters go after the game
    // screen.
    void TearDown() override {
        RemoveServiceHooks();
        DestroyGameTestWindows(*m_pkGame, m_kMgr);
        m_kMgr.ProcessRequests();
        GetGameServices() = GameServices();
        GetAppServices() = AppServices();
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        RkFrameMgr::Instance().Shutdown();
        m_pkManager.reset();
        m_pkCache.reset();
        // The account data outlives the test, so values a later test could trip over are set back
        // by hand.
        AccountCharData& data = AccountCharData::Instance();
        data.SetHPStoneCount(0);
        data.SetSPStoneCount(0);
        data.SetClass(0);
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        IconTest::TearDown();
    }
    // Returns only the messages sent since the last call and moves m_uiZoneTaken on, so every call
    // uses up what it returns.
    std::vector<Bytes> Zone() { return GameTestNewMessages(m_kZoneSent, m_uiZoneTaken); }
    // Gives null both for an empty slot and for a window of another class, so one null check in
    // the test covers the two.
    template <class T> T* Win(GameWinSlot eSlot) { return dynamic_cast<T*>(m_pkGame->GetWin(eSlot)); }
    // One frame at the time with the frame time.
    static void Frame(RkWin& kWin, float fTime, float fFrameTime = 0.0f) {
        // Both globals are set, as the bars take their progress from the clock and their fade from
        // the frame time. With the default frame time of 0 a fade does not move, so a bar that has
        // just stopped still reads a fade of 1.
        g_fAppTime = fTime;
        g_fFrameTime = fFrameTime;
        kWin.Update(fTime);
    }

    std::unique_ptr<ActorModelCache> m_pkCache;
    std::unique_ptr<CharacterManager> m_pkManager;
    Char* m_pkOther = nullptr;
    GameFrameWork* m_pkGame = nullptr;
    GameTestBytes m_kLoginSent;
    GameTestBytes m_kWorldSent;
    GameTestBytes m_kZoneSent;
    std::size_t m_uiZoneTaken = 0;
};

// ---- the casting bar ------------------------------------------------------------------------

TEST_F(HudWindowsTest, ACastFillsToFullAt95PercentThenWaitsOrStopsByItself) {
    auto* bar = Win<CastingProgressWin>(GameWinSlot::CastingProgressWin);
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->IsShown()) << "hidden until a cast starts";
    struct Case {
        float m_fAt;       // seconds after the start of a 2000 ms cast
        float m_fValue;    // the gauge's value over its maximum
        float m_fMax;
        bool m_bStartCap;
        bool m_bEndCap;
    };
    // The gauge's maximum is 0.95 during the cast, so the bar looks full at 1.9 s of 2 s, when the
    // value reaches 0.95 and the end cap appears. The value itself runs on to 1, and only after
    // the end does the maximum become 1 as well.
    const Case cases[] = {
        {0.0f, 0.0f, 0.95f, true, false}, {1.0f, 0.5f, 0.95f, true, false},
        {1.9f, 0.95f, 0.95f, true, true}, {2.0f, 1.0f, 0.95f, true, true},
        {2.5f, 1.0f, 1.0f, true, true},
    };
    for (bool stopAtEnd : {false, true}) {
        // Start takes no time and reckons from the global clock, which the frames of the round
        // before have moved on.
        g_fAppTime = kStart;
        bar->Start(2000, stopAtEnd);
        EXPECT_TRUE(bar->IsShown());
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "stop at end " << stopAtEnd << ", at " << c.m_fAt);
            Frame(*bar, kStart + c.m_fAt);
            // A cast that stops at its end is over at 2.5 s. At exactly 2.0 s it is still running
            // in both modes, so only a later time counts as past the end.
            if (stopAtEnd && c.m_fAt > 2.0f) {
                EXPECT_FALSE(bar->IsRunning()) << "the server's cast ends by itself";
                EXPECT_FLOAT_EQ(bar->GetFade(), 1.0f);
                continue;
            }
            EXPECT_TRUE(bar->IsRunning());
            EXPECT_NEAR(bar->GetGauge()->GetValue(), c.m_fValue, 1e-3f);
            EXPECT_FLOAT_EQ(bar->GetGauge()->GetMax(), c.m_fMax);
            EXPECT_EQ(Shown(bar->GetStartCap()), c.m_bStartCap);
            EXPECT_EQ(Shown(bar->GetEndCap()), c.m_bEndCap);
        }
    }
    // Waiting full: Finish shows the full gauge with both caps and fades.
    bar->Start(2000, false);
    // One second past the end, the bar is still running and full, as it was told not to stop by
    // itself.
    Frame(*bar, kStart + 3.0f);
    bar->Finish();
    EXPECT_FALSE(bar->IsRunning());
    EXPECT_FLOAT_EQ(bar->GetGauge()->GetValue(), 1.0f);
    EXPECT_TRUE(Shown(bar->GetEndCap()));
}

TEST_F(HudWindowsTest, AStoppedBarFadesOutOverHalfASecondAtAnyFrameRate) {
    auto* bar = Win<CastingProgressWin>(GameWinSlot::CastingProgressWin);
    ASSERT_NE(bar, nullptr);
    // The frame times include one that does not divide half a second: with 0.3 s the bar is still
    // there at 0.3 and gone at 0.6.
    for (float frame : {0.1f, 1.0f / 60.0f, 0.3f}) {
        SCOPED_TRACE(testing::Message() << "frame time " << frame);
        g_fAppTime = kStart;
        bar->Start(1000);
        // Clearing the timer right after the start is what begins the fade; no cast time has to
        // pass.
        bar->ClearTimer();
        float t = kStart;
        float elapsed = 0.0f;
        // The limit of 2 s ends the loop if the bar should never hide, so a failure is reported
        // instead of hanging the test.
        while (bar->IsShown() && elapsed < 2.0f) {
            t += frame;
            elapsed += frame;
            Frame(*bar, t, frame);
            // The fade falls by 2 per second and the alpha follows a quarter sine of it. After 0.1
            // s the fade is 0.8 and the alpha sin(72 degrees), about 0.95, so the bar dims slowly
            // at first and faster towards the end.
            const float fade = std::max(0.0f, 1.0f - 2.0f * elapsed);
            if (fade > 0.0f) {
                EXPECT_NEAR(bar->GetAlpha(), std::sin(fade * std::numbers::pi_v<float> / 2.0f), 1e-4f);
                EXPECT_TRUE(bar->IsShown());
            }
        }
        EXPECT_FALSE(bar->IsShown());
        // Together these two bounds name the exact frame: the bar hides at or after 0.5 s, and the
        // frame before was still short of it. The small tolerance covers the rounding of the
        // summed frame times.
        EXPECT_GE(elapsed, 0.5f - 1e-4f);
        EXPECT_LT(elapsed - frame, 0.5f - 1e-4f) << "gone at the first frame from 0.5 s";
    }
}

TEST_F(HudWindowsTest, DeathBreaksTheCastOffUntilTheNextStart) {
    auto* bar = Win<CastingProgressWin>(GameWinSlot::CastingProgressWin);
    ASSERT_NE(bar, nullptr);
    bar->Start(3000, false);
    Frame(*bar, kStart + 0.5f);
    // State 3 is the death the bar looks for in its own update. Nothing tells it directly, so the
    // break shows only after the next frame.
    g_pkMainChar->SetState(3);
    Frame(*bar, kStart + 0.6f, 0.1f);
    EXPECT_FALSE(bar->IsRunning());
    EXPECT_TRUE(bar->IsInterrupted());
    // The interruption is remembered. Going back to state 1 does not clear it, although the cast
    // would have time left at 1.0 s of 3 s.
    g_pkMainChar->SetState(1);
    Frame(*bar, kStart + 1.0f, 0.4f);
    EXPECT_FALSE(bar->IsRunning()) << "a revival does not bring the cast back";
    // Only a new start takes the interruption back.
    bar->Start(1000);
    EXPECT_FALSE(bar->IsInterrupted());
    EXPECT_TRUE(bar->IsRunning());
}

TEST_F(HudWindowsTest, TheServersCastMessagesDriveTheCastingBarThroughTheHooks) {
    // Without the hooks the routed messages would not reach the windows.
    InstallServiceHooks();
    auto* bar = Win<CastingProgressWin>(GameWinSlot::CastingProgressWin);
    ASSERT_NE(bar, nullptr);
    // Hands a body straight to the message table, as if it had just arrived, without going through
    // a socket.
    const auto route = [this](std::uint32_t department, std::uint32_t command, const Bytes& body) {
        GameMessageTable::Route(*m_pkGame, department, command, static_cast<std::int32_t>(body.size()),
                                body.data(), -1);
    };
    // The duration is 16 bits with the low byte first: 0xD0, 0x07 is 0x07D0 = 2000.
    route(8, 71, {0xD0, 0x07}); // 2000 ms, ending by itself
    EXPECT_TRUE(bar->IsRunning());
    Frame(*bar, kStart + 2.5f);
    EXPECT_FALSE(bar->IsRunning());

    g_fAppTime = kStart;
    route(8, 71, {0xD0, 0x07});
    // Both bytes are 0x31, and 0x3131 is 12593. The cast stops at once, without a frame, and the
    // fade still stands at its start.
    route(12, 79, {0x31, 0x31}); // 12593: the cast is reset
    EXPECT_FALSE(bar->IsRunning());
    EXPECT_FLOAT_EQ(bar->GetFade(), 1.0f);
    route(8, 71, {0xD0, 0x07});
    // The same message with the code 1 must leave a running cast alone, so the code decides and
    // not the arrival of the message.
    route(12, 79, {0x01, 0x00}); // another result leaves it
    EXPECT_TRUE(bar->IsRunning());
}

// ---- the riding pet window ------------------------------------------------------------------

// Mounting the demo's riding wolf (8/63) opens the riding pet window through the hooks; its hunger
// (8/70) of 0 holds the rider to walking until it is fed; a feed's use (12/22) shows the
// eating face, a riding item's use sets the speed from the riding row named like it; the
// dismount (8/66) closes the window.
TEST_F(HudWindowsTest, TheRidingMessagesDriveTheRidingPetWindowThroughTheHooks) {
    InstallServiceHooks();
    // The riding rows are not loaded by the fixture. Mounting looks up the id there, and the speed
    // comes from there too.
    ASSERT_TRUE(RidePetTable::Load("ResSystem/Riding.zrn"));
    auto* ride = Win<RidePetWin>(GameWinSlot::RidePetWin);
    ASSERT_NE(ride, nullptr);
    // An empty body is passed as a null pointer with size 0, which the dismount message below
    // needs.
    const auto route = [this](std::uint32_t department, std::uint32_t command, const Bytes& body) {
        GameMessageTable::Route(*m_pkGame, department, command, static_cast<std::int32_t>(body.size()),
                                body.empty() ? nullptr : body.data(), -1);
    };
    g_pkMainChar->SetHP(100);
    route(8, 63, {1, 0});
    EXPECT_TRUE(m_kMgr.IsOpen(ride));
    EXPECT_EQ(ride->GetRidingId(), 1);
    // The expected line is looked up by its id, so the test checks which message was shown and
    // does not depend on its wording.
    EXPECT_EQ(m_pkGame->GetLastSystemMessage(), TextData::GetText(0x43482579));
    route(8, 70, {0, 0});
    EXPECT_EQ(ride->GetFace(), MountStatusWin::FACE_HUNGRY);
    EXPECT_EQ(g_pkMainChar->GetMoveMode(), 0u) << "a hungry pet walks";
    EXPECT_EQ(m_pkGame->GetLastSystemMessage(), TextData::GetText(0x81A4DDE2));
    // The toggle is refused while the hunger is 0, so the mode stays at 0, walking.
    m_pkGame->ToggleWalkRun();
    EXPECT_EQ(g_pkMainChar->GetMoveMode(), 0u) << "and may not run";
    // Feeding only lifts the ban and does not start a run: the toggle afterwards goes from walking
    // to running, which it could not if the pet already ran.
    route(8, 70, {50, 0});
    EXPECT_EQ(ride->GetHunger(), 50);
    m_pkGame->ToggleWalkRun();
    EXPECT_EQ(g_pkMainChar->GetMoveMode(), 1u) << "fed, it runs";
    // The feed's use is confirmed: the eating face.
    g_fAppTime = kStart;
    route(12, 22, {0x00, 0x07, 122, 0});
    EXPECT_EQ(ride->GetFace(), MountStatusWin::FACE_EATING);
    // The eating face ends by the clock alone: 2.5 s after the use the normal face is back without
    // another message.
    Frame(*ride, kStart + 2.5f);
    EXPECT_EQ(ride->GetFace(), MountStatusWin::FACE_NORMAL);
    // A riding item named like the wolf's row: 45 tenths, shown 4.
    GetItemServices().m_kSetRidePetMaximum("RideWolf");
    // The row's speed is in tenths and is cut to whole units for display, so 45 / 10 shows 4.
    EXPECT_EQ(ride->GetSpeed(), 4);
    route(8, 66, {});
    EXPECT_FALSE(m_kMgr.IsOpen(ride));
}

// ---- the announcement lines and the prison clock ------------------------------------------

// A field state reaches the main announcement window through the hooks as a timed line in
// colour row 50 with the static sound 2; the four windows stand at their places.
TEST_F(HudWindowsTest, AFieldStateIsATimedAnnouncementOfTheMainWindow) {
    InstallServiceHooks();
    InterfaceSoundRecorder sounds;
    // The timed mark is static and the fixture does not reset it, so it is cleared here before the
    // test and again at its end.
    AnnounceWin::ClearTimedAnnouncement();
    auto* announce = Win<AnnounceWin>(GameWinSlot::AnnounceWin);
    auto* welcome = Win<AnnounceWin>(GameWinSlot::WelcomeMsgWin);
    ASSERT_NE(announce, nullptr);
    ASSERT_NE(welcome, nullptr);
    // Several slots hold the same class, so the name is what shows that this one is the welcome
    // window.
    EXPECT_STREQ(welcome->GetName(), "WelcomeMsgWin");
    ASSERT_NE(Win<AnnounceWin>(GameWinSlot::AnnounceWin2), nullptr);
    // Screen y grows downwards, so a smaller value means a higher place.
    EXPECT_LT(Win<AnnounceWin>(GameWinSlot::AnnounceWin2)->GetY(), announce->GetY()) << "the second above";
    EXPECT_LT(announce->GetY(), welcome->GetY()) << "the welcome line under the main one";
    GameMessageTable::Route(*m_pkGame, 6, 18, 0, nullptr, -1);
    const char* text = announce->GetLine(AnnounceWin::kLineCount - 1)->GetText();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, TextData2::GetText(0x8AF6DEFC));
    EXPECT_TRUE(AnnounceWin::IsTimedAnnouncementActive());
    EXPECT_EQ(sounds.GetLastInterfaceSound(), 2u);
    AnnounceWin::ClearTimedAnnouncement();
}

// 31/5 with 3497 sets the prison clock and opens it with the next frame; 3496 ends it and
// the same frame closes it.
TEST_F(HudWindowsTest, ThePrisonClockOpensWithItsTimeAndClosesTheFrameItEnds) {
    auto* prison = Win<PrisonTimeWin>(GameWinSlot::PrisonTimeWin);
    ASSERT_NE(prison, nullptr);
    // Builds the body by hand: a 16-bit code and a 32-bit number of seconds, low bytes first. 3725
    // is 0x0E8D and becomes 8D 0E 00 00.
    const auto route = [this](std::uint16_t code, std::uint32_t seconds) {
        const Bytes body{static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(code >> 8),
                         static_cast<std::uint8_t>(seconds), static_cast<std::uint8_t>(seconds >> 8),
                         static_cast<std::uint8_t>(seconds >> 16), static_cast<std::uint8_t>(seconds >> 24)};
        GameMessageTable::Route(*m_pkGame, 31, 5, static_cast<std::int32_t>(body.size()), body.data(), -1);
    };
    route(3497, 3725);
    // The message only stores the time. Opening and closing the window is the work of this
    // per-frame step, which is called by hand here.
    m_pkGame->FollowPrisonTime(kStart);
    EXPECT_TRUE(m_kMgr.IsOpen(prison));
    Frame(*prison, kStart);
    EXPECT_EQ(TextOf(prison->GetTimeText()), "01:02:05");
    EXPECT_EQ(TextOf(prison->GetDayText()), "00");
    route(3496, 0);
    m_pkGame->FollowPrisonTime(kStart + 0.1f);
    EXPECT_FALSE(m_kMgr.IsOpen(prison));
}

// ---- the gathering bar ----------------------------------------------------------------------

TEST_F(HudWindowsTest, TheGatheringBarTakesOneAttemptPerSweep) {
    // The game screen does not make this bar, so the test makes it and destroys it itself at the
    // end.
    GatheringWin* bar = GatheringWin::New(nullptr);
    ASSERT_NE(bar, nullptr);
    // Stands in for the gathering task: the bar reports a hit to its parent target, and the
    // recorded ids show how often.
    HeardMessages task;
    bar->SetParentTarget(&task);
    std::vector<int> sounds;
    GetAppServices().m_kPlayStaticSound = [&sounds](int key, int) { sounds.push_back(key); };
    // The zone's place is random. A fixed seed puts it at the same place in every run, and the
    // checks below work with the place the bar reports.
    bar->SetRandomSeed(5);
    g_fAppTime = kStart;
    // One sweep takes 1000 ms, and the zone is a quarter of the gauge's width.
    bar->Start(1000, 4, 3);
    ASSERT_TRUE(bar->IsRunning());
    const RkWinBar* gauge = bar->GetGauge();
    const std::int32_t zoneWidth = bar->GetZoneEnd() - bar->GetZoneStart();
    EXPECT_EQ(zoneWidth, bar->GetGaugeWidth() / 4);
    // Wherever the random place falls, the whole zone has to lie inside the gauge.
    EXPECT_GE(bar->GetZoneStart(), bar->GetGaugeX());
    EXPECT_LE(bar->GetZoneEnd(), bar->GetGaugeX() + bar->GetGaugeWidth());
    EXPECT_TRUE(Shown(bar->GetPickPoint()));

    // The fill runs out on even sweeps and back on odd ones.
    Frame(*bar, kStart + 0.5f);
    EXPECT_NEAR(gauge->GetValue(), 0.5f, 1e-3f);
    // At 1.25 s the bar is a quarter into sweep 1, which runs backwards: 1 - 0.25 = 0.75.
    Frame(*bar, kStart + 1.25f);
    EXPECT_NEAR(gauge->GetValue(), 0.75f, 1e-3f);

    // The time in sweep `n` when the fill stands at the zone's middle, and a screen point
    // in the zone's middle (or left of the window).
    const float middle = static_cast<float>(bar->GetZoneStart() + zoneWidth / 2 - bar->GetGaugeX()) /
                         static_cast<float>(bar->GetGaugeWidth());
    // Sweep n begins n seconds after the start. In an even sweep the fill reaches the middle after
    // that fraction of a second, in an odd one after the rest: with a middle of 0.3, sweep 2 gives
    // 2.3 s and sweep 3 gives 3.7 s.
    const auto timeAtMiddle = [&](int sweep) {
        return kStart + static_cast<float>(sweep) + (sweep % 2 == 0 ? middle : 1.0f - middle);
    };
    // Click takes screen coordinates, so the point two pixels below the gauge's top edge is
    // converted from the window's own.
    std::int32_t x = bar->GetZoneStart() + zoneWidth / 2, y = gauge->GetY() + 2;
    bar->ClientToScreen(x, y);

    EXPECT_TRUE(bar->Click(timeAtMiddle(2), x, y)) << "cursor and fill in the zone";
    EXPECT_EQ(task.m_kIds, std::vector<std::uint32_t>{GatheringWin::kHitMessage});
    // The cursor and the fill are still in the zone, so only the one-attempt rule can refuse this
    // click. It brings no second message and no sound.
    EXPECT_FALSE(bar->Click(timeAtMiddle(2) + 0.01f, x, y)) << "a second click in the sweep";
    EXPECT_EQ(task.m_kIds.size(), 1u);
    EXPECT_EQ(sounds, std::vector<int>{GatheringWin::kHitSound});

    // Sweep 3: the cursor in the zone while the fill is not; sweep 4: outside the window.
    const float away = kStart + 3.0f + (middle > 0.5f ? 0.95f : 0.05f);
    // Sweep 3 runs backwards, so 0.95 s into it the fill stands at 0.05, and 0.05 s into it at
    // 0.95. The time was chosen from the side the middle is on, which keeps the fill at least 0.45
    // from it, while the zone reaches only 0.125 to each side.
    EXPECT_FALSE(bar->Click(away, x, y));
    EXPECT_EQ(sounds.back(), GatheringWin::kMissSound);
    const std::size_t soundsBefore = sounds.size();
    EXPECT_FALSE(bar->Click(timeAtMiddle(4), x - 2000, y));
    EXPECT_EQ(sounds.size(), soundsBefore) << "a click outside the window makes no sound";
    // This click would be a hit on its own, so its refusal shows that the click outside the window
    // had counted as the attempt.
    EXPECT_FALSE(bar->Click(timeAtMiddle(4) + 0.01f, x, y)) << "but it used up the sweep";
    EXPECT_EQ(task.m_kIds.size(), 1u);

    bar->Stop();
    EXPECT_FALSE(bar->IsRunning());
    // A single frame of 0.6 s is longer than the half-second fade, so the bar is gone after it.
    Frame(*bar, kStart + 5.0f, 0.6f);
    EXPECT_FALSE(bar->IsShown());
    EXPECT_FALSE(Shown(bar->GetPickPoint()));
    m_kMgr.Destroy(bar);
}

// The item-use and production tasks make their own bar from the production layout, and the
// gathering task its gathering bar; they drive them through the bars' views.
TEST_F(HudWindowsTest, TheTasksDriveTheirOwnBarsThroughTheirViews) {
    // Made directly and not taken from the game screen's slots, as each task has its own bar. Both
    // are destroyed at the end of the test.
    CastingProgressWin* use = CastingProgressWin::New(nullptr, 1);
    GatheringWin* gather = GatheringWin::New(nullptr);
    ASSERT_NE(use, nullptr);
    ASSERT_NE(gather, nullptr);
    // The tasks reach the bars through the game's views of them.
    ICastingBarView& useBar = *use;
    IGatheringView& gatherBar = *gather;
    useBar.StartBar(3000); // the cast scroll's three seconds
    EXPECT_TRUE(use->IsRunning());
    // One second past the end of the cast: a bar started through the view waits for an answer and
    // does not stop by itself.
    Frame(*use, kStart + 4.0f);
    EXPECT_TRUE(use->IsRunning()) << "it waits full for the task's answer";
    useBar.Finish();
    EXPECT_FALSE(use->IsRunning());
    EXPECT_FLOAT_EQ(use->GetGauge()->GetValue(), 1.0f);
    // The two ways out are tried in turn: Finish above fills the gauge for a success, and
    // ClearTimer here breaks off a fresh cast.
    useBar.StartBar(3000);
    useBar.ClearTimer();
    EXPECT_FALSE(use->IsRunning());

    gatherBar.Start(1000, 5, 0);
    EXPECT_TRUE(gather->IsRunning());
    EXPECT_TRUE(gather->IsShown());
    gatherBar.Stop();
    EXPECT_FALSE(gather->IsRunning());
    // No frame has run since the stop, so the fade has begun but still stands at 1.
    EXPECT_FLOAT_EQ(gather->GetFade(), 1.0f);
    m_kMgr.Destroy(use);
    m_kMgr.Destroy(gather);
}

// ---- the status window ----------------------------------------------------------------------

TEST_F(HudWindowsTest, TheStatusWindowShowsTheValuesAndTheLpClassesTheirLpBar) {
    auto* status = Win<StatusWin>(GameWinSlot::StatusWin);
    ASSERT_NE(status, nullptr);
    // The texts are right without a frame, so the window took the account's values when it was
    // made.
    EXPECT_EQ(TextOf(status->GetHPText()), "350/1200");
    EXPECT_EQ(TextOf(status->GetSPText()), "30/60");
    EXPECT_FLOAT_EQ(status->GetHPBar()->GetValue(), 350.0f);
    EXPECT_FLOAT_EQ(status->GetHPBar()->GetMax(), 1200.0f);
    EXPECT_TRUE(Shown(status->GetSPBar()));
    EXPECT_FALSE(Shown(status->GetLPBar()));

    AccountCharData& data = AccountCharData::Instance();
    data.SetHP(1200);
    data.SetLP(40);
    data.SetMaxLP(90);
    // Classes 26 and 27 use LP in place of SP: their bar and number take the place of the SP ones,
    // and the two are never shown together.
    for (std::uint8_t lpClass : {26, 27}) {
        g_pkMainChar->SetSavedClass(lpClass);
        // Reads the values again at once, so the check needs no frame.
        status->RefreshBars();
        EXPECT_EQ(TextOf(status->GetHPText()), "1200/1200");
        EXPECT_TRUE(Shown(status->GetLPBar())) << int(lpClass);
        EXPECT_TRUE(Shown(status->GetLPText()));
        EXPECT_EQ(TextOf(status->GetLPText()), "40/90");
        EXPECT_FALSE(Shown(status->GetSPBar()));
        EXPECT_FALSE(Shown(status->GetSPText()));
    }
    g_pkMainChar->SetSavedClass(0);
}

// What the fight's messages do to the own values reaches the bars on the next frame, not
// only the HP message (9/14): a hit's HP after (9/72) and a level-up's new maxima (9/12,
// applied when the killed monster's death has been shown).
TEST_F(HudWindowsTest, HitsAndALevelUpReachTheStatusBarsOnTheNextFrame) {
    InstallServiceHooks();
    auto* status = Win<StatusWin>(GameWinSlot::StatusWin);
    ASSERT_NE(status, nullptr);
    const auto route = [this](std::uint32_t department, std::uint32_t command, const Bytes& body) {
        GameMessageTable::Route(*m_pkGame, department, command, static_cast<std::int32_t>(body.size()),
                                body.data(), -1);
    };
    AccountCharData::Instance().SetHP(1200);
    status->RefreshBars();
    // The filled length at full HP is the measure for the rest of the test; shorter bars are
    // checked as a fraction of it.
    const std::uint32_t fullLength = status->GetHPBar()->GetFilledLength();
    ASSERT_GT(fullLength, 0u);

    struct Hit {
        std::uint32_t m_uiHPAfter;
        std::uint16_t m_usSequence;
        const char* m_pcText;
    };
    // The third report is older than the second: the shown HP stays.
    for (const Hit& hit : {Hit{900, 100, "900/1200"}, Hit{300, 102, "300/1200"}, Hit{800, 101, "300/1200"}}) {
        // The attacker's handle and the own handle as the one hit, followed by more fields; the HP
        // left after the hit comes next as 32 bits, low byte first.
        Bytes body = {kOther, 0, kOwnHandle, 0, 0, 0, 50, 0};
        for (int i = 0; i < 4; ++i) {
            body.push_back(static_cast<std::uint8_t>(hit.m_uiHPAfter >> (8 * i)));
        }
        // The sequence number follows the HP in 16 bits, low byte first. By it a report that
        // arrives late is recognised: 101 after 102 is ignored, so 800 never shows.
        body.insert(body.end(), {static_cast<std::uint8_t>(hit.m_usSequence),
                                 static_cast<std::uint8_t>(hit.m_usSequence >> 8), 0, 1});
        route(9, 72, body);
        Frame(*status, kStart);
        EXPECT_EQ(TextOf(status->GetHPText()), hit.m_pcText);
    }
    EXPECT_FLOAT_EQ(status->GetHPBar()->GetValue(), 300.0f);
    // 300 of 1200 is a quarter of the full length. The product is taken before the division, so no
    // part is lost early.
    EXPECT_EQ(status->GetHPBar()->GetFilledLength(), fullLength * 300 / 1200);

    // Level 11 with 1500 HP and 90 SP at most; the killed monster (handle 900) is not in
    // sight, so the level-up applies at once.
    Bytes levelUp(CharDeadEvent_LevelUp::kBodySize, 0);
    // The level is the first byte and the killed monster's handle the two after it: 0x84, 0x03 is
    // 900. The new maxima stand further back: 0xDC, 0x05 at 146 is 1500 HP, and 90 at 150 is the
    // SP.
    levelUp[0] = 11;
    levelUp[1] = 0x84, levelUp[2] = 0x03;
    levelUp[146] = 0xDC, levelUp[147] = 0x05;
    levelUp[150] = 90;
    route(9, 12, levelUp);
    // The level-up waits in the queue of death events and is applied here. Without this call the
    // frame below would still show the old maxima.
    ICharDeadEvent::ProcessQueue();
    Frame(*status, kStart);
    EXPECT_EQ(TextOf(status->GetHPText()), "300/1500");
    EXPECT_EQ(TextOf(status->GetSPText()), "30/90");
    // HP 1500 with the sequence number 103, one newer than the last accepted hit, so it is taken.
    // No frame runs before the check, unlike after the hits.
    route(9, 14, {0xDC, 0x05, 0x00, 0x00, 103, 0x00});
    EXPECT_EQ(TextOf(status->GetHPText()), "1500/1500") << "the HP message refreshes at once";
    // The bar measures against the new maximum: 1500 of 1500 is the full length again.
    EXPECT_EQ(status->GetHPBar()->GetFilledLength(), fullLength);
}

TEST_F(HudWindowsTest, ExperienceFillsNineSegmentsAndTheCircleTakesTheRest) {
    auto* status = Win<StatusWin>(GameWinSlot::StatusWin);
    ASSERT_NE(status, nullptr);
    AccountCharData& data = AccountCharData::Instance();
    // The level runs from 1000 to 2000 experience.
    std::vector<std::uint8_t> stats(232, 0);
    // Two 64-bit values, low byte first: 0x03E8 = 1000 begins the level at offset 0, and 0x07D0 =
    // 2000 ends it at offset 8.
    stats[0] = 0xE8, stats[1] = 0x03;
    stats[8] = 0xD0, stats[9] = 0x07;
    ASSERT_TRUE(data.SetLevelUpStats(stats.data(), stats.size()));
    data.SetMaxHP(1200);
    struct Case {
        std::uint64_t m_ulExp;
        std::int64_t m_iPercent;
        int m_iSegments;
    };
    // The percentage is taken within the level and rounded down: 1379 is 379 of 1000, so 37. Each
    // full ten per cent lights a segment, 3 here, and the count stops at 9 even at 100, because
    // the last part belongs to the circle.
    for (const Case& c : {Case{1000, 0, 0}, Case{1379, 37, 3}, Case{2000, 100, 9}, Case{1999, 99, 9}}) {
        data.SetExp(c.m_ulExp);
        Frame(*status, kStart);
        EXPECT_EQ(status->GetExpPercent(), c.m_iPercent) << c.m_ulExp;
        int full = 0;
        for (int i = 0; i < StatusWin::kExpSegments; ++i) {
            // An unlit segment differs from a lit one only by its alpha, so the test counts those
            // above a half.
            full += status->GetExpSegment(i)->GetAlpha() > 0.5f ? 1 : 0;
        }
        EXPECT_EQ(full, c.m_iSegments) << c.m_ulExp;
    }
    data.SetExp(0);
}

TEST_F(HudWindowsTest, ASoulStoneIsAskedForOnlyWhenItMayBeUsed) {
    auto* status = Win<StatusWin>(GameWinSlot::StatusWin);
    ASSERT_NE(status, nullptr);
    AccountCharData& data = AccountCharData::Instance();
    // The two requests carry no body, so the department and the command make up the whole expected
    // message.
    const Bytes useHP = GameTestMessage(20, 7);
    const Bytes useSP = GameTestMessage(20, 9);
    data.SetHPStoneCount(3);
    data.SetSPStoneCount(0);

    data.SetHP(1200);
    EXPECT_FALSE(status->UseHPStone()) << "HP is full";
    data.SetHP(350);
    // The button's command and the direct call take the same way; the test uses both.
    status->OnCommand(StatusWin::kHPStoneCommand, 0);
    EXPECT_EQ(Zone(), std::vector<Bytes>{useHP});
    // The server's answer starts the recovery circle; the next use waits five seconds.
    status->StartHPStoneCooldown();
    // The wait is counted from the start of the circle, at kStart: refused at 4 s, allowed at
    // exactly 5 s.
    g_fAppTime = kStart + 4.0f;
    EXPECT_FALSE(status->UseHPStone());
    g_fAppTime = kStart + 5.0f;
    EXPECT_TRUE(status->UseHPStone());
    // A single message although two uses were tried since the last read, so the refused one sent
    // nothing.
    EXPECT_EQ(Zone(), std::vector<Bytes>{useHP});

    // SP stands at 30 of 60, so a full gauge is not the reason; the missing stone alone refuses
    // the use.
    EXPECT_FALSE(status->UseSPStone()) << "no SP stone left";
    data.SetSPStoneCount(1);
    status->OnCommand(StatusWin::kSPStoneCommand, 0);
    EXPECT_EQ(Zone(), std::vector<Bytes>{useSP});
    EXPECT_TRUE(Zone().empty());
}

TEST_F(HudWindowsTest, FewStonesBlinkAndNewCharactersLowOnHpAreReminded) {
    auto* status = Win<StatusWin>(GameWinSlot::StatusWin);
    ASSERT_NE(status, nullptr);
    AccountCharData& data = AccountCharData::Instance();
    data.SetHPStoneCount(1);
    std::vector<bool> light;
    for (int i = 0; i <= 4; ++i) {
        // The light changes every half second. The extra 0.01 keeps each frame clear of the moment
        // of change, so rounding cannot shift the pattern.
        Frame(*status, kStart + 0.5f * static_cast<float>(i) + 0.01f);
        light.push_back(Shown(status->GetHPLight()));
    }
    EXPECT_EQ(light, (std::vector<bool>{false, true, false, true, false}));
    // Two stones are enough to end the blinking, so the light is off at a time when it was not
    // tested with one.
    data.SetHPStoneCount(2);
    Frame(*status, kStart + 3.0f);
    EXPECT_FALSE(Shown(status->GetHPLight()));
    EXPECT_EQ(TextOf(status->GetHPStoneText()), "2");

    struct Case {
        std::uint8_t m_ucLevel;
        std::uint32_t m_uiHP; // of 1000
        bool m_bReminded;
    };
    data.SetMaxHP(1000);
    float t = kStart + 10.0f;
    // The reminder needs a level of at most 5 and HP below 30 per cent: 290 of 1000 is below, 300
    // is not, and level 6 gets none even at 100.
    for (const Case& c : {Case{6, 100, false}, Case{5, 290, true}, Case{5, 300, false}}) {
        data.SetLevel(c.m_ucLevel);
        data.SetHP(c.m_uiHP);
        bool seen = false;
        // The reminder is looked for over six frames, half a second apart, since it need not be
        // visible in each. The time t runs on from case to case and is never set back.
        for (int i = 0; i < 6; ++i, t += 0.5f) {
            Frame(*status, t);
            seen = seen || Shown(status->GetReminderText());
        }
        EXPECT_EQ(seen, c.m_bReminded) << int(c.m_ucLevel) << " " << c.m_uiHP;
    }
}

// ---- the target frames ----------------------------------------------------------------------

TEST_F(HudWindowsTest, SoulsGainedAndSpentPlayOnTheChangedSlots) {
    auto* target = Win<TargetWin>(GameWinSlot::TargetWin);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetSoulCount(), 0);
    target->SetSoulCount(2, true, false);
    EXPECT_EQ(target->GetSoulCount(), 2);
    // Going from 2 to 5 plays a gain on the slots that were empty, 2, 3 and 4. Slots count from 0,
    // so the old count is the first index that changes.
    target->SetSoulCount(5, true, true);
    EXPECT_EQ(target->GetSoulCount(), 5);
    EXPECT_TRUE(target->WasLastSoulEffectGain());
    EXPECT_EQ(target->GetLastSoulEffects(), (std::vector<int>{2, 3, 4}));
    // Going down from 5 to 1 plays the loss on slots 1 to 4, and slot 0 stays lit.
    target->SetSoulCount(1, true, true);
    EXPECT_FALSE(target->WasLastSoulEffectGain());
    EXPECT_EQ(target->GetLastSoulEffects(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(Shown(target->GetSoulOn(0)));
    EXPECT_TRUE(Shown(target->GetSoulOff(1)));
    // A count above the row's length is cut to it, so a large value from a message cannot reach
    // past the last slot.
    target->SetSoulCount(200, true, false);
    EXPECT_EQ(target->GetSoulCount(), TargetWin::kSoulSlots) << "seven slots at most";
    // With the row hidden, the count given is dropped and reads 0, and the unlit slots are hidden
    // too.
    target->SetSoulCount(3, false, false);
    EXPECT_EQ(target->GetSoulCount(), 0) << "the hidden row shows nothing";
    EXPECT_FALSE(Shown(target->GetSoulOff(5)));
}

TEST_F(HudWindowsTest, TheTargetFrameShowsTheOwnCharacterAndGradesPlayersByLevel) {
    auto* target = Win<TargetWin>(GameWinSlot::TargetWin);
    ASSERT_NE(target, nullptr);
    // The own character is a valid target, and its numbers come from the account's values.
    g_pkMainChar->SetTarget(g_pkMainChar);
    Frame(*target, kStart);
    Frame(*target, kStart);
    ASSERT_TRUE(target->IsShown());
    EXPECT_EQ(TextOf(target->GetHPText()), "350/1200");
    EXPECT_EQ(target->GetHPText()->GetY(), target->GetHPBar()->GetY()) << "the number over its gauge";
    EXPECT_EQ(target->GetHPText()->GetX(), target->GetHPBar()->GetX());
    EXPECT_EQ(TextOf(target->GetLevelText()), "10");
    const NiColorA own = target->GetNameColour();
    // Colours run from 0 to 1 here. Scaling and rounding them gives whole numbers that can be
    // compared exactly.
    EXPECT_EQ(std::lround(own.r * 255), 225);
    EXPECT_EQ(std::lround(own.g * 255), 198);
    EXPECT_EQ(std::lround(own.b * 255), 31);

    g_pkMainChar->SetTarget(m_pkOther);
    struct Case {
        std::uint8_t m_ucLevel; // own level 10
        std::int32_t m_iCell;
    };
    // The icon depends on the difference to the own level 10: 7 is three below, 11 one above, 13
    // three above and 31 twenty-one above, each with its own cell. An equal level and an unknown
    // level of 0 leave the icon blank.
    for (const Case& c : {Case{7, 51}, Case{11, 52}, Case{31, 49}, Case{13, 48}, Case{10, MobIconWin::kBlankCell},
                          Case{0, MobIconWin::kBlankCell}}) {
        target->SetTargetLevel(c.m_ucLevel);
        Frame(*target, kStart);
        EXPECT_EQ(target->GetGradeIcon()->GetIconCell(), c.m_iCell) << int(c.m_ucLevel);
    }
    EXPECT_EQ(TextOf(target->GetNameText()), "Bob");
    // Another player shows its numbers until "showHP", which gives them to monsters.
    m_pkOther->SetMaxHP(800);
    m_pkOther->SetHP(200);
    Frame(*target, kStart);
    EXPECT_EQ(TextOf(target->GetHPText()), "200/800");
    EXPECT_TRUE(Shown(target->GetHPText()));
    // The switch works the opposite way for players: it takes the numbers away from Bob's frame.
    target->SetNumbersShown(true);
    Frame(*target, kStart);
    EXPECT_FALSE(Shown(target->GetHPText()));
    // 30 is exactly twenty above level 10 and already counts as too high: the sign replaces the
    // number, and the level's text is emptied.
    target->SetTargetLevel(30);
    Frame(*target, kStart);
    EXPECT_TRUE(Shown(target->GetLevelOver())) << "twenty levels above the player";
    EXPECT_EQ(TextOf(target->GetLevelText()), "");

    g_pkMainChar->SetTarget(nullptr);
    Frame(*target, kStart);
    EXPECT_FALSE(target->IsShown());
}

// The target's information (9/2, the answer to the targeting) fills the target frame's
// numbers and bars.
TEST_F(HudWindowsTest, TheTargetInformationFillsTheTargetFramesBars) {
    InstallServiceHooks();
    auto* target = Win<TargetWin>(GameWinSlot::TargetWin);
    ASSERT_NE(target, nullptr);
    // The body is a kind of 0 for the target itself, the handle, six 32-bit values beginning with
    // HP and maximum HP, then the level and a 16-bit sequence number: 1 + 2 + 24 + 1 + 2 = 30
    // bytes. Each call uses a higher sequence number than the one before.
    const auto info = [this, target](std::uint32_t hp, std::uint16_t sequence) {
        Bytes body = {0, kOther, 0};
        for (const std::uint32_t value : {hp, 800u, 10u, 20u, 0u, 0u}) {
            for (int i = 0; i < 4; ++i) {
                body.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
            }
        }
        body.insert(body.end(), {3, static_cast<std::uint8_t>(sequence), 0});
        GameMessageTable::Route(*m_pkGame, 9, 2, static_cast<std::int32_t>(body.size()), body.data(), -1);
        Frame(*target, kStart);
        Frame(*target, kStart);
    };
    info(800, 1);
    // The test has set no target itself, so the message is what made Bob the target.
    ASSERT_EQ(g_pkMainChar->GetTargetChar(), m_pkOther) << "the information makes it the target";
    EXPECT_EQ(TextOf(target->GetHPText()), "800/800");
    const std::uint32_t full = target->GetHPBar()->GetFilledLength();
    EXPECT_GT(full, 0u);
    info(600, 2);
    EXPECT_EQ(TextOf(target->GetHPText()), "600/800");
    EXPECT_EQ(TextOf(target->GetLevelText()), "3");
    // 600 of 800 is three quarters of the length measured at full HP.
    EXPECT_EQ(target->GetHPBar()->GetFilledLength(), full * 600 / 800);
    g_pkMainChar->SetTarget(nullptr);
}

TEST_F(HudWindowsTest, TheTargetOfTheTargetIsPickedByItsPortraitAndFoldsAway) {
    auto* target = Win<TargetWin>(GameWinSlot::TargetWin);
    auto* other = Win<TargetOfTheTargetWin>(GameWinSlot::TargetOfTheTargetWin);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(other, nullptr);
    // The target information of the target's target (9/2 kind 1): Bob, level 12.
    Bytes info(30, 0);
    // The same 30-byte layout, with kind 1 for the target's target: the handle at 1, the HP at 3,
    // the maximum at 7 (0x0320 = 800) and the level at 27.
    info[0] = 1;
    info[1] = kOther;
    info[3] = 0xC8;  // HP 200
    info[7] = 0x20, info[8] = 0x03; // of 800
    info[27] = 12;
    GameMessageTable::Route(*m_pkGame, 9, 2, static_cast<std::int32_t>(info.size()), info.data(), -1);
    m_kMgr.ProcessRequests();
    // The target's target is kept as the selected handle and is not made the target; that happens
    // only when it is picked below.
    EXPECT_EQ(g_pkMainChar->GetSelectedHandle(), kOther);
    EXPECT_EQ(other->GetLevel(), 12);
    EXPECT_TRUE(m_kMgr.IsOpen(other));
    Frame(*other, kStart);
    EXPECT_EQ(TextOf(other->GetNameText()), "Bob");
    EXPECT_EQ(TextOf(other->GetLevelText()), "12");
    EXPECT_FLOAT_EQ(other->GetHPBar()->GetValue(), 200.0f);

    ASSERT_TRUE(other->SelectShown());
    EXPECT_EQ(g_pkMainChar->GetTargetChar(), m_pkOther);
    // Picking it sets the target on the client and tells the server, with the handle as two bytes,
    // low byte first.
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(9, 1, {kOther, 0})});

    // Folding closes it and survives a map change; unfolding opens it again.
    target->OnCommand(TargetWin::kCollapseCommand, 0);
    // The fold asks for the close, which happens here. The state is also stored in a static value
    // that outlives the window.
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(target->IsTargetOfTargetExpanded());
    EXPECT_FALSE(TargetWin::GetSavedExpanded());
    EXPECT_FALSE(m_kMgr.IsOpen(other));
    // The same message that opened the window before. It must respect the fold, or the window
    // would come back with every update from the server.
    GameMessageTable::Route(*m_pkGame, 9, 2, static_cast<std::int32_t>(info.size()), info.data(), -1);
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(other)) << "folded away, the message leaves it closed";
    // Restoring the saved state is what a new map does: false keeps the window folded, and true
    // below opens it and saves the new state.
    target->RestoreTargetOfTargetState(TargetWin::GetSavedExpanded());
    EXPECT_FALSE(target->IsTargetOfTargetExpanded());
    target->RestoreTargetOfTargetState(true);
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(TargetWin::GetSavedExpanded());
    EXPECT_TRUE(m_kMgr.IsOpen(other));

    // Without its character it closes itself.
    g_pkMainChar->SetSelectedHandle(0xFFFF);
    // The handle 0xFFFF names no character. The window notices this in its own update and asks to
    // be closed.
    Frame(*other, kStart);
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(other));
    // With no character to pick, nothing is selected, and the check below shows that no request is
    // sent either.
    EXPECT_FALSE(other->SelectShown());
    EXPECT_TRUE(Zone().empty());
}

// ---- the bars over the heads -----------------------------------------------------------------

TEST_F(HudWindowsTest, TheHeadBarsFollowTheOptionsAndTheTarget) {
    // Both slots hold the same class. One follows the own character, the other its target, and
    // IsOwnCharBar tells which is which.
    auto* own = Win<MainCharHPBarWin>(GameWinSlot::MainCharHPBarWin);
    auto* targetBar = Win<MainCharHPBarWin>(GameWinSlot::TargetHPBarWin);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(targetBar, nullptr);
    EXPECT_TRUE(own->IsOwnCharBar());
    EXPECT_FALSE(targetBar->IsOwnCharBar());
    Frame(*own, kStart);
    EXPECT_FLOAT_EQ(own->GetHPBar()->GetValue(), 350.0f);
    EXPECT_FLOAT_EQ(own->GetHPBar()->GetMax(), 1200.0f);
    EXPECT_TRUE(Shown(own->GetSPBar()));
    EXPECT_FALSE(Shown(own->GetLPBar()));
    // An LP class changes the bar over the head on the next frame, just as it does in the status
    // window.
    g_pkMainChar->SetSavedClass(26);
    Frame(*own, kStart);
    EXPECT_FALSE(Shown(own->GetSPBar()));
    EXPECT_TRUE(Shown(own->GetLPBar()));
    g_pkMainChar->SetSavedClass(0);

    Frame(*targetBar, kStart);
    EXPECT_FALSE(targetBar->IsShown()) << "no target";
    g_pkMainChar->SetTarget(m_pkOther);
    m_pkOther->SetMaxHP(800);
    m_pkOther->SetHP(200);
    Frame(*targetBar, kStart);
    EXPECT_FALSE(targetBar->IsShown()) << "not switched on";
    // The switch alone is not enough. The gauge now takes Bob's values, yet the bar stays hidden
    // because he is a player.
    targetBar->SetTargetBarShown(true);
    Frame(*targetBar, kStart);
    EXPECT_FLOAT_EQ(targetBar->GetHPBar()->GetValue(), 200.0f);
    EXPECT_FLOAT_EQ(targetBar->GetHPBar()->GetMax(), 800.0f);
    EXPECT_FALSE(targetBar->IsShown()) << "a player gets no bar over its head";
}

// The demo's gamble-house dice table, an NPC that is furniture and no fighter: its row has
// no hit points and the server answers its targeting with none. The frame shows it (named
// in the NPC colour) over empty gauges: no fill, neither end cap, no numbers; and a target
// without hit points is not taken for a dead one.
TEST_F(HudWindowsTest, ADiceTableWithoutHitPointsShowsItsNameOverEmptyGauges) {
    InstallServiceHooks();
    auto* target = Win<TargetWin>(GameWinSlot::TargetWin);
    ASSERT_NE(target, nullptr);
    // The NPC's row is read from these tables, so they have to be loaded before InitFromMobInfo.
    ASSERT_TRUE(MobInfoTab::Load("ResSystem/MobInfo.zrn"));
    ASSERT_TRUE(MobViewInfoTab::Load("ResSystem/MobViewInfo.zrn"));
    constexpr std::uint16_t kTable = 0x7011;
    Char* table = m_pkManager->CreatePlayerChar(CharTestPlayerRecord(kTable, "Table"));
    ASSERT_NE(table, nullptr);
    // The character is first made from a player record and then turned into the NPC by the mob's
    // row, which also replaces its hit points.
    ASSERT_TRUE(table->InitFromMobInfo(kDemoGambleDiceTableMob, kTable));
    ASSERT_TRUE(table->IsNpc());
    EXPECT_EQ(table->GetMaxHP(), 0) << "the demo's dice table has no hit points";
    // The targeting's answer: no HP, SP or LP, level 0.
    Bytes body = {0, static_cast<std::uint8_t>(kTable), static_cast<std::uint8_t>(kTable >> 8)};
    // The rest of the 30 bytes stays 0, so HP, the maxima, the level and the sequence number are
    // all 0.
    body.resize(30, 0);
    GameMessageTable::Route(*m_pkGame, 9, 2, static_cast<std::int32_t>(body.size()), body.data(), -1);
    ASSERT_EQ(g_pkMainChar->GetTargetChar(), table);
    Frame(*target, kStart);
    Frame(*target, kStart);
    ASSERT_TRUE(target->IsShown());
    EXPECT_EQ(TextOf(target->GetNameText()), table->GetName());
    const NiColorA name = target->GetNameColour();
    // A colour of its own for NPCs, different from the 225, 198, 31 of the own character's name.
    EXPECT_EQ(std::lround(name.r * 255), 255);
    EXPECT_EQ(std::lround(name.g * 255), 243);
    EXPECT_EQ(std::lround(name.b * 255), 50);
    // A maximum of 0 leaves no ratio to fill by, so the length has to come out as 0 and not as a
    // full bar.
    for (RkWinBar* pkBar : {target->GetHPBar(), target->GetSPBar()}) {
        ASSERT_NE(pkBar, nullptr);
        EXPECT_EQ(pkBar->GetFilledLength(), 0u);
    }
    EXPECT_FALSE(Shown(target->GetHPFullCap())) << "no full cap without a maximum";
    EXPECT_FALSE(Shown(target->GetHPAboveZeroCap()));
    EXPECT_FALSE(Shown(target->GetHPText())) << "a mob's numbers only after showHP";
    // HP of 0 with a maximum of 0 must not count as death, or the frame would drop its target
    // right after the targeting.
    EXPECT_EQ(g_pkMainChar->GetTargetChar(), table) << "kept: not dead";
    // The target is let go and a frame run before the tables are released, so the frame no longer
    // shows a character that came from them.
    g_pkMainChar->SetTarget(nullptr);
    Frame(*target, kStart);
    MobViewInfoTab::ReleaseInstance();
    MobInfoTab::ReleaseInstance();
}

} // namespace
