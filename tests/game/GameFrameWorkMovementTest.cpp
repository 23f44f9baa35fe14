// The main character's movement modes and the clicks that start them, against the actor
// fixture's tables: what is sent (golden bytes) and where the character is sent to walk.

#include "game/GameFrameWork.h"

#include "actors/MainChar.h"
#include "data/AccountCharData.h"
#include "data/RowScanTables.h"
#include "data/SkillEmpower.h"
#include "data/SkillTables.h"
#include "data/TextData.h"
#include "game/ITask.h"
#include "game/MHDiceGameTask.h"
#include "tests/data/TextTableFiles.h"
#include "tests/game/SightTestSupport.h"
#include "tools/mapfiles/BlockMapWriter.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using MoveBytes = std::vector<std::uint8_t>;

MoveBytes I32Bytes(std::int32_t value) {
    MoveBytes bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

// 8/18 with a position, 8/23 from a point to a point.
MoveBytes PositionMessage(std::int32_t x, std::int32_t y) {
    MoveBytes bytes{0x12, 0x20};
    for (std::int32_t v : {x, y}) {
        const MoveBytes part = I32Bytes(v);
        bytes.insert(bytes.end(), part.begin(), part.end());
    }
    return bytes;
}

MoveBytes MoveMessage(std::int32_t fromX, std::int32_t fromY, std::int32_t toX, std::int32_t toY) {
    MoveBytes bytes{0x17, 0x20};
    for (std::int32_t v : {fromX, fromY, toX, toY}) {
        const MoveBytes part = I32Bytes(v);
        bytes.insert(bytes.end(), part.begin(), part.end());
    }
    return bytes;
}

constexpr std::uint16_t kWolf = 70;
constexpr std::uint16_t kKeeper = 71;
constexpr std::uint16_t kMoveDiceTable = 72;
constexpr std::uint16_t kAnn = 40;
const NiPoint3 kHome(1000.0f, 1000.0f, 0.0f);

class GameFrameWorkMovementTest : public GameSightTest {
protected:
    void SetUp() override {
        GameSightTest::SetUp();
        // An open block map of 512 x 512 cells (3200 units a side).
        LoadBlocks(BlockMapWriter(64));
        m_kGame.SetMilliseconds([this] { return m_uiNow; });
        Send(8, BriefMob(kWolf, MOB_WOLF));
        Send(8, BriefMob(kKeeper, MOB_NPC));
        Send(8, BriefMob(kMoveDiceTable, MOB_GAMBLE));
        Send(6, BriefPlayer(kAnn, "Ann"));
        Main().SetPositionAndHeading(kHome, NiPoint3::UNIT_X);
        Main().SetState(2);
        // Walking: the moves go out as 8/23 (running ones only while the move report is on).
        Main().SetMoveMode(0);
        TakeSent();
    }
    void TearDown() override {
        FieldScene::Instance().GetPathFinder().Release();
        GameSightTest::TearDown();
    }
    static void LoadBlocks(const BlockMapWriter& writer) {
        const std::vector<std::uint8_t> bytes = writer.Build();
        ASSERT_TRUE(FieldScene::Instance().GetPathFinder().LoadBlockBytes(bytes.data(), bytes.size()));
    }
    static MainChar& Main() { return *g_pkMainChar; }
    Char& Actor(std::uint16_t handle) {
        Char* actor = Manager().FindByHandle(handle);
        EXPECT_NE(actor, nullptr);
        return *actor;
    }
    // The actor stands `distance` east of the main character.
    Char& Place(std::uint16_t handle, float distance) {
        Char& actor = Actor(handle);
        actor.SetPositionAndHeading(kHome + NiPoint3(distance, 0.0f, 0.0f), -NiPoint3::UNIT_X);
        return actor;
    }
    void Frame() {
        m_kGame.UpdateInteraction(m_fTime);
        m_fTime += 0.05f;
    }
    // What was sent since the last call.
    std::vector<MoveBytes> TakeSent() {
        const std::vector<MoveBytes> all = Sent();
        std::vector<MoveBytes> sent(all.begin() + static_cast<long>(m_uiTaken), all.end());
        m_uiTaken = all.size();
        return sent;
    }
    NiPoint3 Destination() const { return *g_pkMainChar->GetMoveDestination(); }

    std::size_t m_uiTaken = 0;
    std::uint32_t m_uiNow = 1000;
    float m_fTime = 1.0f;
};

void ExpectPoint(const NiPoint3& actual, float x, float y) {
    EXPECT_NEAR(actual.x, x, 0.01f);
    EXPECT_NEAR(actual.y, y, 0.01f);
}

} // namespace

TEST_F(GameFrameWorkMovementTest, RequestsCarryTheirGoldenBytes) {
    struct Case {
        const char* name;
        void (*send)(GameFrameWork&);
        MoveBytes bytes;
    };
    const std::vector<Case> cases = {
        {"9/1", [](GameFrameWork& g) { g.SendTargetReq(0x1234); }, {0x01, 0x24, 0x34, 0x12}},
        {"8/10", [](GameFrameWork& g) { g.SendAct10(0x0203); }, {0x0A, 0x20, 0x03, 0x02}},
        {"8/36", [](GameFrameWork& g) { g.SendJumpReq(); }, {0x24, 0x20}},
        {"9/43", [](GameFrameWork& g) { g.SendAttackStartReq(); }, {0x2B, 0x24}},
        {"9/50", [](GameFrameWork& g) { g.SendBat50(); }, {0x32, 0x24}},
        {"9/68", [](GameFrameWork& g) { g.SendBat68(); }, {0x44, 0x24}},
        {"12/78", [](GameFrameWork& g) { g.SendItemUseAtReq(3, 0xFFFF, 10, 20); },
         {0x4E, 0x30, 3, 0xFF, 0xFF, 10, 0, 0, 0, 20, 0, 0, 0}},
        {"26/7", [](GameFrameWork& g) { g.SendPrivateStore7(0x0506); }, {0x07, 0x68, 0x06, 0x05}},
    };
    for (const Case& c : cases) {
        TakeSent();
        c.send(m_kGame);
        EXPECT_EQ(TakeSent(), (std::vector<MoveBytes>{c.bytes})) << c.name;
    }
    m_kGame.SetSkillCastState(3);
    m_kGame.SendBat68();
    EXPECT_EQ(m_kGame.GetSkillCastState(), 0) << "the abort ends the cast";
}

TEST_F(GameFrameWorkMovementTest, FollowingWalksFiftyUnitsShortAndNotWhenThatClose) {
    struct Case {
        float distance;
        bool walks;
    };
    for (const Case& c : {Case{50.0f, false}, Case{200.0f, true}}) {
        TakeSent();
        Main().SetInteraction(0);
        Place(kAnn, c.distance);
        m_kGame.StartFollowing(&Actor(kAnn));
        EXPECT_EQ(m_kGame.GetFollowTarget(), &Actor(kAnn));
        Frame();
        if (c.walks) {
            EXPECT_EQ(TakeSent(), (std::vector<MoveBytes>{MoveMessage(1000, 1000, 1150, 1000)}));
        } else {
            EXPECT_TRUE(TakeSent().empty()) << c.distance;
            EXPECT_EQ(Main().GetInteraction(), 0);
        }
    }
    // A follow target that left the map stops the character.
    m_kGame.FollowTarget(nullptr, false);
    EXPECT_EQ(m_kGame.GetFollowTarget(), nullptr);
}

TEST_F(GameFrameWorkMovementTest, NpcTalksBelowHundredFiftyAndIsApproachedFromThere) {
    struct Case {
        float distance;
        std::vector<MoveBytes> sent;
    };
    const std::vector<Case> cases = {
        {149.0f, {{0x0A, 0x20, kKeeper, 0}, PositionMessage(1000, 1000)}},
        {150.0f, {}},
    };
    for (const Case& c : cases) {
        TakeSent();
        Char& keeper = Place(kKeeper, c.distance);
        ASSERT_TRUE(keeper.IsNpc());
        Main().SetTarget(&keeper);
        Main().SetInteraction(0);
        Main().RequestInteraction(2);
        Frame();
        EXPECT_EQ(TakeSent(), c.sent) << c.distance;
        EXPECT_EQ(Main().GetInteraction(), 0);
        if (c.sent.empty()) {
            ExpectPoint(Destination(), 1000.0f + c.distance - GameFrameWork::kApproachShort, 1000.0f);
            EXPECT_EQ(Main().GetAutoMoveKind(), 0);
        }
    }
}

// A dice table or slot machine of the gamble house is not talked to: the dice task, while
// the player is in no game, tells the server the object was reached (47/23), whose answer
// is the seat.
TEST_F(GameFrameWorkMovementTest, AGambleObjectIsReportedReachedNotTalkedTo) {
    const auto talk = [this] {
        TakeSent();
        Char& table = Place(kMoveDiceTable, 100.0f);
        Main().SetTarget(&table);
        Main().SetInteraction(0);
        Main().RequestInteraction(2);
        Frame();
        return TakeSent();
    };
    EXPECT_EQ(talk(), (std::vector<MoveBytes>{PositionMessage(1000, 1000)})) << "without the dice task: nothing";
    NiPointer<ITask> root = new ITask();
    ITask::SetRootTask(root);
    MHDiceGameTask::Create(&m_kGame);
    const MoveBytes reached = {0x17, 0xBC, kMoveDiceTable, 0};
    EXPECT_EQ(talk(), (std::vector<MoveBytes>{reached, PositionMessage(1000, 1000)}));
    MHDiceGameTask::Find()->SetInGame(true);
    EXPECT_EQ(talk(), (std::vector<MoveBytes>{PositionMessage(1000, 1000)})) << "not while in a game";
    MHDiceGameTask::Release();
    ITask::FinishTree(root);
    ITask::SetRootTask(nullptr);
}

TEST_F(GameFrameWorkMovementTest, AttackStartsInReachAndApproachesOtherwise) {
    Char& wolf = Actor(kWolf);
    ASSERT_EQ(Main().GetRelation(&wolf), 3);
    const float contact = Main().GetBodyRadius(&wolf);
    struct Case {
        float distance;
        bool attacks;
    };
    for (const Case& c : {Case{contact + 39.0f, true}, Case{contact + 40.0f, false}}) {
        TakeSent();
        Main().SetEngaged(false);
        Main().ClearAttackSequences();
        Place(kWolf, c.distance);
        Main().SetTarget(&wolf);
        m_kGame.StartAttack(&wolf);
        if (c.attacks) {
            EXPECT_EQ(TakeSent(), (std::vector<MoveBytes>{PositionMessage(1000, 1000), {0x2B, 0x24}}));
        } else {
            EXPECT_TRUE(TakeSent().empty());
            ExpectPoint(Destination(), 1000.0f + c.distance - (contact - 1.0f), 1000.0f);
            EXPECT_EQ(Main().GetAutoMoveKind(), 3) << "engaged: the arrival attacks";
        }
        EXPECT_TRUE(Main().IsEngaged());
    }
}

TEST_F(GameFrameWorkMovementTest, PeaceStanceTurnsToBattleBeforeTheAttack) {
    Main().SetState(1);
    Char& wolf = Place(kWolf, 10.0f);
    Main().SetTarget(&wolf);
    m_kGame.StartAttack(&wolf);
    const std::vector<MoveBytes> sent = TakeSent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), (MoveBytes{0x08, 0x20, 2}));
    EXPECT_EQ(Main().GetState(), 2);
}

TEST_F(GameFrameWorkMovementTest, SkillOutOfRangeApproachesToRangeLessOneThenCasts) {
    ASSERT_TRUE(GetActiveSkillInfo(kCharTestSkill));
    Char& wolf = Actor(kWolf);
    const float range = Main().GetSkillRange(&wolf, kCharTestSkill);
    struct Case {
        float distance;
        std::vector<MoveBytes> sent;
    };
    const std::vector<Case> cases = {
        {range + 50.0f, {}},
        {range + 49.0f,
         {{0x40, 0x24, static_cast<std::uint8_t>(kCharTestSkill), static_cast<std::uint8_t>(kCharTestSkill >> 8),
           kWolf, 0}}},
    };
    for (const Case& c : cases) {
        TakeSent();
        Place(kWolf, c.distance);
        Main().SetTarget(&wolf);
        Main().SetInteraction(0);
        Main().SetPendingSkill(kCharTestSkill);
        Main().RequestInteraction(4);
        Frame();
        EXPECT_EQ(TakeSent(), c.sent) << c.distance;
        if (c.sent.empty()) {
            ExpectPoint(Destination(), 1000.0f + c.distance - (range - 1.0f), 1000.0f);
            EXPECT_EQ(Main().GetAutoMoveKind(), 4);
        } else {
            EXPECT_EQ(Main().GetPendingSkill(), 0xFFFF);
            EXPECT_EQ(m_kGame.GetLastSkillTarget(), kWolf);
        }
    }
}

TEST_F(GameFrameWorkMovementTest, GroundSkillGoesOutAsSkillOrItemUse) {
    struct Case {
        bool item;
        MoveBytes bytes;
    };
    const std::vector<Case> cases = {
        {false, {0x41, 0x24, kCharTestSkill, 0, 0x2C, 0x01, 0, 0, 0x90, 0x01, 0, 0}},
        {true, {0x4E, 0x30, 9, 0xFF, 0xFF, 0x2C, 0x01, 0, 0, 0x90, 0x01, 0, 0}},
    };
    for (const Case& c : cases) {
        TakeSent();
        m_kGame.SetSkillCastState(1);
        m_kGame.SetGroundPoint(300, 400);
        Main().SetItemSkill(c.item, 9);
        Main().SetPendingSkill(kCharTestSkill);
        Main().SetInteraction(0);
        Main().RequestInteraction(6);
        Frame();
        EXPECT_EQ(TakeSent(), (std::vector<MoveBytes>{c.bytes}));
        EXPECT_EQ(m_kGame.GetSkillCastState(), 2);
        EXPECT_EQ(Main().GetInteraction(), 0);
        EXPECT_FALSE(Main().HasItemSkill());
        EXPECT_EQ(m_kGame.GetLastSkillTarget(), 0xFFFF);
        // Without a cast time the point is held as the main character's own (flag 0).
        std::int32_t x = 0;
        std::int32_t y = 0;
        EXPECT_EQ(Main().GetServerPosition(x, y), 0);
        EXPECT_EQ(x, 300);
        EXPECT_EQ(y, 400);
        Main().SetServerPosition(0, 0, 1);
    }
    // No pending skill: nothing goes out and the mode ends.
    TakeSent();
    m_kGame.SetSkillCastState(0);
    Main().ClearPendingSkill();
    Main().RequestInteraction(6);
    Frame();
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(Main().GetInteraction(), 0);
}

TEST_F(GameFrameWorkMovementTest, WatchdogGivesUpOnlyAfterMoreThanTenSeconds) {
    Frame(); // state 0: the stamp is now
    m_kGame.SetSkillCastState(2);
    m_uiNow += GameFrameWork::kSkillWatchdogMs;
    Frame();
    EXPECT_TRUE(TakeSent().empty()) << "exactly ten seconds";
    EXPECT_EQ(m_kGame.GetSkillCastState(), 2);
    m_uiNow += 1;
    Frame();
    EXPECT_EQ(TakeSent(), (std::vector<MoveBytes>{{0x44, 0x24}}));
    EXPECT_EQ(m_kGame.GetSkillCastState(), 0);
    // The next frame renews the stamp: a new request waits its own ten seconds.
    Frame();
    m_kGame.SetSkillCastState(3);
    TakeSent();
    m_uiNow += 5000;
    Frame();
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(GameFrameWorkMovementTest, KeyboardWalkIsCutBeforeTheWallAndSentAsAMove) {
    BlockMapWriter blocks(64);
    // Cells from x = 1037.5 on are walls.
    blocks.SetRect(166, 0, 200, 511);
    LoadBlocks(blocks);
    m_kGame.GetAutoMode().SetViewDirection(NiPoint3::UNIT_X);
    m_kGame.PressMoveKey(AutoMode::FORWARD);
    Frame(); // the keys give a new walk
    m_kGame.PressMoveKey(AutoMode::FORWARD);
    Frame(); // the walk order goes out; the key is still held
    EXPECT_EQ(TakeSent(), (std::vector<MoveBytes>{MoveMessage(1000, 1000, 1037, 1000)}));
    // Letting go stops the character where it is and reports it.
    Frame();
    EXPECT_EQ(TakeSent(), (std::vector<MoveBytes>{PositionMessage(1000, 1000)}));
    EXPECT_FALSE(Main().IsMoving());
}

// The server's push (8/73) sets the camera's follow flag: the keyboard walk goes along the
// heading while the pushed move lasts, and the flag is gone once the character stands, so
// later walks follow the view again.
TEST_F(GameFrameWorkMovementTest, APushSteersTheKeyboardWalkOnlyUntilItsMoveEnds) {
    CameraCtrl camera;
    EXPECT_FALSE(GameFrameWork::FollowsHeading(camera, &Main()));
    camera.SetFollowFlag(CameraCtrl::kFollowHeading);
    Main().MoveTo(NiPoint3(1000.0f, 1400.0f, 0.0f), false, Char::kUnsetPoint, true);
    ASSERT_TRUE(Main().IsMovingNow());
    EXPECT_TRUE(GameFrameWork::FollowsHeading(camera, &Main())) << "while the push lasts";
    EXPECT_TRUE(GameFrameWork::FollowsHeading(camera, &Main()));
    Main().StopMoving(1);
    EXPECT_FALSE(GameFrameWork::FollowsHeading(camera, &Main())) << "the push is over";
    EXPECT_FALSE(camera.IsFollowingHeading());
    Main().MoveTo(NiPoint3(1000.0f, 1400.0f, 0.0f), false, Char::kUnsetPoint, true);
    EXPECT_FALSE(GameFrameWork::FollowsHeading(camera, &Main())) << "a later move is the player's";
    camera.SetFollowFlag(CameraCtrl::kFollowHeading);
    EXPECT_FALSE(GameFrameWork::FollowsHeading(camera, nullptr)) << "no character, no push";

    // Through the frame: the field scene's camera flag, cleared by the first frame after
    // the character stopped.
    CameraCtrl& scene = FieldScene::Instance().GetCameraCtrl();
    Main().StopMoving(1);
    scene.SetFollowFlag(CameraCtrl::kFollowHeading);
    Frame();
    EXPECT_FALSE(scene.IsFollowingHeading());
}

TEST_F(GameFrameWorkMovementTest, BlockedGroundShowsItsTextAndDoesNotWalk) {
    DataTestRoot root;
    root.Write("ResSystem/TextData.zrn", MakeTextTable({{GameFrameWork::kBlockedGroundText, "blocked"}}));
    ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
    BlockMapWriter blocks(64);
    blocks.SetBlocked(200, 160);
    LoadBlocks(blocks);
    m_kGame.MoveMainCharTo(NiPoint3(1252.0f, 1002.0f, 0.0f), true);
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), "blocked");
    EXPECT_EQ(Main().GetInteraction(), 0);
    Frame();
    EXPECT_TRUE(TakeSent().empty());
    m_kGame.MoveMainCharTo(NiPoint3(1200.0f, 1000.0f, 0.0f), true);
    Frame();
    EXPECT_EQ(TakeSent(), (std::vector<MoveBytes>{MoveMessage(1000, 1000, 1200, 1000)}));
}

TEST_F(GameFrameWorkMovementTest, ApproachSearchesFortyByFortyUnitsAroundABlockedPoint) {
    struct Case {
        int freeFromCell;
        bool found;
        float x;
        float y;
    };
    // The approach point (1099, 1000) lies in cell (175, 160); the walls fill cells
    // 165 .. freeFromCell - 1 in x and 150 .. 170 in y.
    for (const Case& c : {Case{186, false, 0.0f, 0.0f}, Case{178, true, 1107.0f, 980.0f}}) {
        BlockMapWriter blocks(64);
        blocks.SetRect(165, 150, c.freeFromCell - 1, 170);
        LoadBlocks(blocks);
        Main().SetMoveDestination(kHome);
        Char& keeper = Place(kKeeper, 0.0f);
        keeper.SetPositionAndHeading(NiPoint3(1000.0f, 1000.0f, 0.0f), NiPoint3::UNIT_X);
        Main().SetPositionAndHeading(NiPoint3(1200.0f, 1000.0f, 0.0f), NiPoint3::UNIT_X);
        m_kGame.ApproachActor(&keeper, GameFrameWork::kApproachShort, 0);
        if (c.found) {
            ExpectPoint(Destination(), c.x, c.y);
        } else {
            ExpectPoint(Destination(), 1000.0f, 1000.0f);
            EXPECT_FALSE(Main().IsMoving());
        }
    }
}

TEST_F(GameFrameWorkMovementTest, ClicksSelectThenActAndOpenANearStore) {
    Char& wolf = Place(kWolf, 300.0f);
    EXPECT_TRUE(m_kGame.SelectActor(&wolf));
    EXPECT_EQ(Main().GetTargetChar(), &wolf);
    EXPECT_EQ(Main().GetInteraction(), 2) << "an attackable actor is acted on";
    EXPECT_EQ(TakeSent(), (std::vector<MoveBytes>{{0x01, 0x24, kWolf, 0}}));
    TakeSent();
    EXPECT_FALSE(m_kGame.SelectActor(nullptr));
    EXPECT_EQ(TakeSent(), (std::vector<MoveBytes>{{0x08, 0x24}}));
    EXPECT_EQ(Main().GetTargetChar(), nullptr);

    struct Case {
        float distance;
        bool opens;
    };
    for (const Case& c : {Case{149.0f, true}, Case{151.0f, false}}) {
        Char& ann = Place(kAnn, c.distance);
        ann.SetState(5);
        Main().SetTarget(&ann);
        Main().SetInteraction(0);
        TakeSent();
        m_kGame.ClickActor(&ann);
        const std::vector<MoveBytes> sent = TakeSent();
        EXPECT_EQ(sent, c.opens ? (std::vector<MoveBytes>{{0x07, 0x68, kAnn, 0}}) : std::vector<MoveBytes>{})
            << c.distance;
    }
}

namespace {

// The frame's mouse and keyboard state as the window manager leaves it, reset afterwards.
class GameInputStateTest : public GameFrameWorkMovementTest {
protected:
    void TearDown() override {
        for (RkWin::Bool* state : {&RkWin::ms_kLButtonDown, &RkWin::ms_kLButtonPressed,
                                   &RkWin::ms_kRButtonDown, &RkWin::ms_kRButtonPressed,
                                   &RkWin::ms_kRButtonReleased}) {
            state->Reset(false);
        }
        RkWin::ms_iWheel = 0;
        RkWin::ms_iMouseDX = 0;
        RkWin::ms_iMouseDY = 0;
        GameFrameWork::GetCursorModes() = {};
        GameFrameWork::GetCursorState() = {};
        FieldScene::Instance().GetCameraCtrl().SetRotationSpeeds(0.0f, 0.0f);
        GameFrameWorkMovementTest::TearDown();
    }
};

} // namespace

TEST_F(GameInputStateTest, WheelZoomsUnlessLockedOrACursorModeOwnsTheFrame) {
    struct Case {
        const char* name;
        bool locked;
        int cursorMode; // -1 none
        bool cursorTaken;
        bool zooms;
        std::int32_t shape;
    };
    const std::vector<Case> cases = {
        {"free", false, -1, false, true, 0},
        {"locked", true, -1, false, false, 0},
        {"mode B armed", false, 1, false, false, 13},
        {"mode C done", false, 2, false, true, 0},
        {"cursor taken", false, -1, true, false, 15},
    };
    CameraCtrl& camera = FieldScene::Instance().GetCameraCtrl();
    for (const Case& c : cases) {
        GameFrameWork::GetCursorModes() = {};
        if (c.cursorMode >= 0) {
            GameFrameWork::GetCursorModes().m_aiModes[static_cast<std::size_t>(c.cursorMode)] =
                c.cursorMode == 2 ? 2 : 1;
        }
        GameFrameWork::GetCursorState().m_iTaken = c.cursorTaken ? 1 : 0;
        m_kGame.SetZoomLocked(c.locked);
        camera.SetDistanceNow(500.0f);
        RkWin::ms_iWheel = -120;
        m_kGame.ProcessGameInput();
        EXPECT_EQ(camera.GetTargetDistance() != 500.0f, c.zooms) << c.name;
        EXPECT_EQ(m_kGame.GetCursorShapeChoice(), c.shape) << c.name;
    }
}

TEST_F(GameInputStateTest, RightButtonTurnsTheCameraWhileHeld) {
    CameraCtrl& camera = FieldScene::Instance().GetCameraCtrl();
    RkWin::ms_kRButtonPressed.Reset(true);
    RkWin::ms_kRButtonDown.Reset(true);
    RkWin::ms_iMouseDX = 10;
    m_kGame.ProcessGameInput();
    EXPECT_TRUE(m_kGame.IsMouseLook());
    EXPECT_FLOAT_EQ(camera.GetYawSpeed(), 3.5f);
    // Let go after a drag: mouse look ends and no right click on an actor follows.
    RkWin::ms_kRButtonPressed.Reset(false);
    RkWin::ms_kRButtonDown.Reset(false);
    RkWin::ms_kRButtonReleased.Reset(true);
    RkWin::ms_iMouseDX = 0;
    m_kGame.ProcessGameInput();
    EXPECT_FALSE(m_kGame.IsMouseLook());
    EXPECT_TRUE(RkWin::ms_kRButtonReleased.IsSet()) << "the release stays for others";
}

TEST_F(GameInputStateTest, BothButtonsWalkForward) {
    m_kGame.GetAutoMode().SetViewDirection(NiPoint3::UNIT_Y);
    RkWin::ms_kLButtonDown.Reset(true);
    RkWin::ms_kRButtonDown.Reset(true);
    // The camera of the test scene is not set up: the view direction stays as given.
    for (int frame = 0; frame < 2; ++frame) {
        m_kGame.ProcessGameInput();
        Frame();
    }
    EXPECT_EQ(TakeSent(), (std::vector<MoveBytes>{MoveMessage(1000, 1000, 1000, 1100)}));
}

// ---- the checks of a pending skill ----------------------------------------------------------

namespace {

// The texts of the skill checks, by table, read back as short names (written beside the
// fixture's tables).
void LoadSkillCheckTexts(const TestDataRoot& root) {
    root.WriteBytes("ResSystem/TextData.zrn", MakeTextTable({{0x2A664B39, "sp"},
                                                             {0xE9E1202B, "weapon"},
                                                             {0xC9E9C6D8, "state 34"},
                                                             {0x8AA587D4, "no target"},
                                                             {0x31667969, "friendly"},
                                                             {0xF042314C, "wrong target"},
                                                             {0xF6EB252E, "cooldown"}})
                                                  .Build());
    root.WriteBytes("ResSystem/TextData2.zrn",
                    MakeTextTable({{0x7E9997EF, "points"}, {0x788F9E81, "map"}}).Build());
    root.WriteBytes("ResSystem/TextData3.zrn", MakeTextTable({{0x40601363, "lp"}}).Build());
    ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
    ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
    ASSERT_TRUE(TextData3::Load("ResSystem/TextData3.zrn"));
}

void ReleaseSkillCheckTexts() {
    TextData::ReleaseInstance();
    TextData2::ReleaseInstance();
    TextData3::ReleaseInstance();
}

// The fixture's skill (range 120, no weapon needed, SP 100) with the case's changes.
ZrnRowBuilder SkillCheckRow() {
    ZrnRowBuilder row(600);
    row.U16(0, kCharTestSkill).Text(2, 32, "Shot01").U32(196, 120).U32(271, 6).U32(160, 100);
    return row;
}

MoveBytes SkillObj(std::uint16_t target) {
    return {0x40, 0x24, static_cast<std::uint8_t>(kCharTestSkill),
            static_cast<std::uint8_t>(kCharTestSkill >> 8), static_cast<std::uint8_t>(target),
            static_cast<std::uint8_t>(target >> 8)};
}

// The learned-skill list: the fixture's skill with the second empower kind at `level`.
void LearnWithEmpower(std::uint8_t level) {
    std::vector<std::uint8_t> list(10 + 12, 0);
    list[1] = 1;
    list[8] = 1;
    list[10] = static_cast<std::uint8_t>(kCharTestSkill);
    list[16] = static_cast<std::uint8_t>(level << 4);
    ASSERT_TRUE(ApplySkillListPacket(list.data(), list.size()));
}

} // namespace

TEST_F(GameFrameWorkMovementTest, PendingSkillChecksCostsWeaponStatesAndPoints) {
    LoadSkillCheckTexts(m_pkTables->Root());
    m_pkTables->LoadAbStates({{34, 34, "Silence"}, {35, 394, "Freedom"}}, {});
    struct Case {
        const char* name;
        void (*row)(ZrnRowBuilder&);
        std::uint32_t sp;
        std::uint32_t lp;
        std::uint8_t empower;     // the second empower kind's learned level
        std::uint16_t state;      // an abnormal state the main character holds (0 none)
        const char* text;         // the refusal shown ("" none)
        bool sent;
        bool pendingKept;         // a refusal that keeps the pending skill
    };
    const std::vector<Case> cases = {
        {"SP short", [](ZrnRowBuilder&) {}, 99, 0, 0, 0, "sp", false, true},
        {"SP enough", [](ZrnRowBuilder&) {}, 100, 0, 0, 0, "", true, false},
        {"SP less the empowered reduction", [](ZrnRowBuilder& r) { r.U32(471, 30); }, 70, 0, 2, 0, "",
         true, false},
        {"SP one short of the reduced cost", [](ZrnRowBuilder& r) { r.U32(471, 30); }, 69, 0, 2, 0,
         "sp", false, true},
        {"a reduction beyond the cost costs nothing", [](ZrnRowBuilder& r) { r.U32(471, 150); }, 0, 0,
         2, 0, "", true, false},
        {"LP short", [](ZrnRowBuilder& r) { r.U32(279, 5); }, 100, 4, 0, 0, "lp", false, true},
        {"LP enough", [](ZrnRowBuilder& r) { r.U32(279, 5); }, 100, 5, 0, 0, "", true, false},
        {"a weapon the hands do not hold", [](ZrnRowBuilder& r) { r.U32(271, 0); }, 100, 0, 0, 0,
         "weapon", false, false},
        {"state 34 held", [](ZrnRowBuilder&) {}, 100, 0, 0, 34, "state 34", false, false},
        {"points the character lacks", [](ZrnRowBuilder& r) { r.U8(369, 1); }, 100, 0, 0, 0, "points",
         false, false},
        {"state 394 waives the points", [](ZrnRowBuilder& r) { r.U8(369, 1); }, 100, 0, 0, 35, "", true,
         false},
    };
    Char& wolf = Place(kWolf, 50.0f);
    for (const Case& c : cases) {
        ZrnRowBuilder row = SkillCheckRow();
        c.row(row);
        m_pkTables->Write("ActiveSkill", ActSkillInfoTab::kTableId, {row});
        ASSERT_TRUE(ActSkillInfoTab::Load("ResSystem\\ActiveSkill.zrn"));
        LearnWithEmpower(c.empower);
        AccountCharData::Instance().SetSP(c.sp);
        AccountCharData::Instance().SetLP(c.lp);
        Main().RemoveAll(true);
        if (c.state != 0) {
            Main().AddAbState(c.state, m_fTime, true);
        }
        m_kGame.ShowSystemMessage("");
        m_kGame.SetSkillCastState(0);
        Main().EndSkill();
        TakeSent();
        Main().SetTarget(&wolf);
        Main().SetInteraction(0);
        Main().SetPendingSkill(kCharTestSkill);
        Main().RequestInteraction(4);
        Frame();
        EXPECT_EQ(m_kGame.GetLastSystemMessage(), c.text) << c.name;
        EXPECT_EQ(TakeSent(), c.sent ? std::vector<MoveBytes>{SkillObj(kWolf)} : std::vector<MoveBytes>{})
            << c.name;
        EXPECT_EQ(Main().GetInteraction(), 0) << c.name;
        EXPECT_EQ(Main().GetPendingSkill(), c.pendingKept ? kCharTestSkill : 0xFFFF) << c.name;
    }
    Main().RemoveAll(true);
    AccountCharData::Instance().SetSP(0);
    AccountCharData::Instance().SetLP(0);
    ReleaseSkillCheckTexts();
}

TEST_F(GameFrameWorkMovementTest, PendingSkillTargetKindsPickWhomTheSkillIsUsedOn) {
    LoadSkillCheckTexts(m_pkTables->Root());
    AccountCharData::Instance().SetSP(100);
    struct Case {
        const char* name;
        std::uint32_t kind;
        std::uint8_t deadFlag;
        bool selfUse;       // the view row lets the skill fall back on its user
        bool wolfDead;
        bool targeted;      // a target is selected
        const char* text;
        std::uint16_t usedOn; // 0: nothing sent
    };
    const std::uint16_t self = Main().GetHandle();
    const std::vector<Case> cases = {
        {"kind 1 is self-use", 1, 0, false, false, true, "", self},
        {"kind 0 on a hostile mob", 0, 0, false, false, true, "", kWolf},
        {"kind 0 without a target", 0, 0, false, false, false, "no target", 0},
        {"kind 0 on a dead mob", 0, 0, false, true, true, "wrong target", 0},
        {"dead-target flag on a dead mob", 0, 1, false, true, true, "", kWolf},
        {"dead-target flag on a living mob", 0, 1, false, false, true, "wrong target", 0},
        {"kind 3 on a hostile mob", 3, 0, false, false, true, "wrong target", 0},
        {"kind 3 falls back on its user", 3, 0, true, false, true, "", self},
        {"kind 3 without a target falls back", 3, 0, true, false, false, "", self},
        {"kind 6 does nothing", 6, 0, false, false, true, "", 0},
    };
    Char& wolf = Place(kWolf, 50.0f);
    for (const Case& c : cases) {
        ZrnRowBuilder row = SkillCheckRow();
        row.U32(275, c.kind).U8(368, c.deadFlag);
        m_pkTables->Write("ActiveSkill", ActSkillInfoTab::kTableId, {row});
        ASSERT_TRUE(ActSkillInfoTab::Load("ResSystem\\ActiveSkill.zrn"));
        ZrnRowBuilder view(616);
        view.U16(0, kCharTestSkill).Text(2, 32, "Shot01").U8(259, c.selfUse ? 1 : 0);
        m_pkTables->Write("ActiveSkillView", ActSkillViewInfoTab::kTableId, {view});
        ASSERT_TRUE(ActSkillViewInfoTab::Load("ResSystem\\ActiveSkillView.zrn"));
        wolf.SetState(c.wolfDead ? 3 : 2);
        m_kGame.SetSkillCastState(0);
        m_kGame.ShowSystemMessage("");
        TakeSent();
        Main().SetTarget(c.targeted ? &wolf : nullptr);
        Main().SetInteraction(0);
        Main().SetPendingSkill(kCharTestSkill);
        Main().RequestInteraction(4);
        Frame();
        EXPECT_EQ(m_kGame.GetLastSystemMessage(), c.text) << c.name;
        EXPECT_EQ(TakeSent(), c.usedOn ? std::vector<MoveBytes>{SkillObj(c.usedOn)} : std::vector<MoveBytes>{})
            << c.name;
        EXPECT_EQ(Main().GetInteraction(), 0) << c.name;
        Main().EndSkill();
    }
    wolf.SetState(2);
    ActSkillViewInfoTab::ReleaseInstance();
    AccountCharData::Instance().SetSP(0);
    ReleaseSkillCheckTexts();
}

TEST_F(GameFrameWorkMovementTest, GroundSkillWaitsForAClickInRangeElseApproaches) {
    AccountCharData::Instance().SetSP(100);
    ZrnRowBuilder row = SkillCheckRow();
    row.U32(275, 4).U32(372, 80).U8(376, 2);
    m_pkTables->Write("ActiveSkill", ActSkillInfoTab::kTableId, {row});
    ASSERT_TRUE(ActSkillInfoTab::Load("ResSystem\\ActiveSkill.zrn"));
    Main().SetPendingSkill(kCharTestSkill);
    Main().RequestInteraction(4);
    Frame();
    EXPECT_TRUE(TakeSent().empty()) << "the cursor waits for the point";
    EXPECT_EQ(m_kGame.GetSkillCastState(), 1);
    EXPECT_EQ(Main().GetPendingSkill(), kCharTestSkill);
    EXPECT_EQ(m_kGame.GetAimedSkillTargetKind(), 2) << "the area marks party members";

    // Beyond the range (120): the click is taken and the character walks to the point.
    EXPECT_TRUE(m_kGame.TakeGroundSkillPoint(kHome + NiPoint3(121.0f, 0.0f, 0.0f), true));
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(Main().GetAutoMoveKind(), 6);
    EXPECT_EQ(m_kGame.GetSkillCastState(), 1);
    // Without walking the far click is left to the field.
    EXPECT_FALSE(m_kGame.TakeGroundSkillPoint(kHome + NiPoint3(121.0f, 0.0f, 0.0f), false));
    // Within the range: 9/65 with the skill and the truncated point.
    Main().StopMoving(1);
    TakeSent();
    EXPECT_TRUE(m_kGame.TakeGroundSkillPoint(kHome + NiPoint3(100.7f, 20.2f, 0.0f), false));
    EXPECT_EQ(TakeSent(), (std::vector<MoveBytes>{{0x41, 0x24, kCharTestSkill, 0, 0x4C, 0x04, 0, 0,
                                                    0xFC, 0x03, 0, 0}}));
    EXPECT_EQ(m_kGame.GetSkillCastState(), 2);
    EXPECT_EQ(Main().GetPendingSkill(), 0xFFFF);
    EXPECT_EQ(m_kGame.GetAimedSkillTargetKind(), -1);
    Main().EndSkill();
    AccountCharData::Instance().SetSP(0);
}

TEST_F(GameFrameWorkMovementTest, MapLimitedSkillIsRefusedWhereTheMapForbidsSkills) {
    LoadSkillCheckTexts(m_pkTables->Root());
    ZrnRowBuilder row = SkillCheckRow();
    row.U8(371, 1);
    AccountCharData::Instance().SetSP(100);
    m_pkTables->Write("ActiveSkill", ActSkillInfoTab::kTableId, {row});
    ASSERT_TRUE(ActSkillInfoTab::Load("ResSystem\\ActiveSkill.zrn"));
    Char& wolf = Place(kWolf, 50.0f);
    struct Case {
        std::uint8_t noSkill;
        const char* text;
        bool sent;
    };
    for (const Case& c : {Case{1, "map", false}, Case{0, "", true}}) {
        ZrnRowBuilder map(140);
        map.U16(0, 1).Text(2, 12, "Rou").U32(72, 2400).U8(80, c.noSkill);
        m_pkTables->Write("MapInfo", MapInfoTab::kTableId, {map});
        ASSERT_TRUE(MapInfoTab::Load("ResSystem\\MapInfo.zrn"));
        FieldScene::Instance().SetMapName("Rou");
        m_kGame.SetSkillCastState(0);
        m_kGame.ShowSystemMessage("");
        TakeSent();
        Main().SetPendingSkill(kCharTestSkill);
        m_kGame.UseSkillOnTarget(kCharTestSkill, m_fTime, &wolf);
        EXPECT_EQ(m_kGame.GetLastSystemMessage(), c.text);
        EXPECT_EQ(TakeSent(), c.sent ? std::vector<MoveBytes>{SkillObj(kWolf)} : std::vector<MoveBytes>{});
        Main().EndSkill();
    }
    AccountCharData::Instance().SetSP(0);
    ReleaseSkillCheckTexts();
}
