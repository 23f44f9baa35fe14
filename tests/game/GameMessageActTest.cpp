// Department 8's movement side: the speeds that keep another character's arrival time,
// fast moves and paths, the server's corrections of the main character, mounts and riding
// pets, stances, results and the production bar, and the golden bytes of the requests the
// main character sends. Actors stand on a flat ground of 17 x 17 points 100 apart, so a
// point beyond 1600 has no ground.

#include "actors/ActorRecords.h"
#include "data/TextData.h"
#include "game/ActServices.h"
#include "tests/data/TextTableFiles.h"
#include "tests/game/SightTestSupport.h"
#include "tests/support/GridTerrain.h"

#include <cmath>
#include <memory>

namespace {

// Sends hand-built message bodies of department 8 to the game screen and checks the actors, the
// callbacks and the bytes sent back. The Act helpers and the two body builders make the bytes.
// SetUp puts a walker and the main character on the ground and swaps the act services for
// recorders, which write to one call list in the order they run. TakeCalls empties that list, so a
// check sees what has happened since the one before. Send gives back the body's length even when
// the handler refuses the body, so refusals are checked by state that stays unchanged.
constexpr std::uint16_t kWalker = 40;
// No actor is made with this handle, so a message that names it makes the game ask for the
// character's brief.
constexpr std::uint16_t kUnknown = 99;

// Low byte first: 2689 is 0x0A81 and becomes 81 0A.
SightBytes ActU16(std::uint16_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
}

// Low byte first, so 5000, which is 0x1388, becomes 88 13 00 00.
SightBytes ActU32(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// The parts follow one another without padding, so the length of a body is the plain sum of its
// fields.
SightBytes ActJoin(std::initializer_list<SightBytes> parts) {
    SightBytes bytes;
    for (const SightBytes& part : parts) {
        bytes.insert(bytes.end(), part.begin(), part.end());
    }
    return bytes;
}

// The body of 8/24, 8/26 and 8/105 (without the flags byte).
SightBytes Segment(std::uint16_t handle, std::uint32_t fromX, std::uint32_t fromY,
                   std::uint32_t toX, std::uint32_t toY, std::uint16_t speed) {
    // 2 bytes of handle, four coordinates of 4 bytes and 2 bytes of speed make 20, the length the
    // walk and run tests expect back.
    return ActJoin(
        {ActU16(handle), ActU32(fromX), ActU32(fromY), ActU32(toX), ActU32(toY), ActU16(speed)});
}

// A header of 6 bytes (handle, speed, a zero byte and the count) and 8 bytes for each point, so
// two points make 22 bytes. The count is a single byte, so a list of more than 255 points would
// wrap.
SightBytes PathBody(std::uint16_t handle, std::uint16_t speed,
                    const std::vector<std::pair<std::uint32_t, std::uint32_t>>& points) {
    SightBytes bytes = ActJoin({ActU16(handle), ActU16(speed)});
    bytes.push_back(0);
    bytes.push_back(static_cast<std::uint8_t>(points.size()));
    for (const auto& [x, y] : points) {
        bytes = ActJoin({bytes, ActU32(x), ActU32(y)});
    }
    return bytes;
}

// Gives the tests the same ground, default speeds, texts and starting places. The fixture owns the
// ground while FieldScene holds just a pointer to it, and the recorders capture the fixture, so
// both have to be taken back in TearDown.
class GameMessageActTest : public GameSightTest {
protected:
    void SetUp() override {
        GameSightTest::SetUp();
        // The walk default of 60 is what a walker gets when a walk message has zero speed or an
        // empty segment.
        Char::SetDefaultSpeeds(60.0f, 115.0f);
        m_pkGround = std::make_unique<RkWdTerrain::CRkTerrain>();
        ASSERT_TRUE(LoadGridTerrain(*m_pkGround, m_pkTables->Root(), 17, 17, 100.0f, 100.0f,
                                    std::vector<float>(17 * 17, 0.0f)));
        FieldScene::Instance().SetTerrain(m_pkGround.get());
        // The keys are the ones the handlers look up. Each text is different, so a check on the
        // shown message also tells which entry was used.
        m_pkTables->Root().WriteBytes(
            "ResSystem/TextData.zrn",
            MakeTextTable(
                {{0x3B582498, "ride refused"}, {0x43482579, "pet on"}, {0x81A4DDE2, "pet hungry"}})
                .Build());
        // The two ride refusals lie in different tables, so codes 2691 and 2694 together check
        // that the handler reads both.
        m_pkTables->Root().WriteBytes(
            "ResSystem/TextData2.zrn",
            MakeTextTable({{0x786078BD, "ride refused too"}, {0x3C517589, "route off"}}).Build());
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
        m_pkWalker =
            Manager().CreatePlayerChar(CharTestPlayerRecord(kWalker, "Walker", 1, 100, 100));
        ASSERT_NE(m_pkWalker, nullptr);
        Place(*m_pkWalker, 100.0f, 100.0f);
        Place(*g_pkMainChar, 800.0f, 800.0f);

        // A reference to the shared services, so the recorders set here stay in force until
        // TearDown replaces them.
        ActServices& act = GetActServices();
        act.m_kStopAutoMode = [this] { m_kCalls.push_back("auto off"); };
        act.m_kCameraFollow = [this] { m_kCalls.push_back("follow"); };
        // A fixed id that comes back in the riding test as the ride sound's number and as the main
        // character's mount id.
        act.m_kRideItemId = [] { return std::uint16_t{321}; };
        act.m_kRideSound = [this](std::uint16_t id) {
            m_kCalls.push_back("ride sound " + std::to_string(id));
        };
        act.m_kShowRidePetWin = [this](std::uint16_t id) {
            m_kCalls.push_back("pet win " + std::to_string(id));
        };
        act.m_kHideRidePetWin = [this] { m_kCalls.push_back("pet win off"); };
        act.m_kRidePetFeed = [this](std::uint16_t value) {
            m_kCalls.push_back("feed " + std::to_string(value));
        };
        act.m_kStartProductBar = [this](std::uint32_t ms) {
            m_kCalls.push_back("bar " + std::to_string(ms));
        };
        act.m_kClearProductBar = [this] { m_kCalls.push_back("bar off"); };
        // The seconds are cut to a whole number to keep the expected text short, so this recorder
        // would not show a change from 3.0 to 3.5.
        act.m_kCentralInform = [this](const char* text, std::uint8_t r, std::uint8_t g,
                                      std::uint8_t b, std::uint8_t a, float seconds) {
            m_kCalls.push_back(std::string("inform ") + text + " " + std::to_string(r) + "," +
                               std::to_string(g) + "," + std::to_string(b) + "," +
                               std::to_string(a) + " " + std::to_string(static_cast<int>(seconds)));
        };
        // The result tells the game whether a route was running, and the notice on the screen
        // depends on it.
        act.m_kStopNavigatorRoute = [this] {
            m_kCalls.push_back("route off");
            return m_bRouteOn;
        };
    }
    void TearDown() override {
        // The recorders hold a pointer to this fixture, which is gone after the test, so they must
        // not stay in the shared services.
        GetActServices() = ActServices{};
        FieldScene::Instance().GetCameraCtrl() = CameraCtrl();
        // The scene lets go of the ground before the ground is freed; the other order would leave
        // it with a dangling pointer.
        FieldScene::Instance().SetTerrain(nullptr);
        m_pkGround.reset(); // its nodes go before the engine shuts down
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        Char::SetDefaultSpeeds(0.0f, 0.0f);
        GameSightTest::TearDown();
    }
    // The mover is stopped first, so that a move left over from an earlier case does not carry the
    // actor away from its new place. The heading is +y, which the camera test relies on to tell
    // left from right.
    static void Place(Char& actor, float x, float y) {
        actor.GetMover().Stop();
        actor.SetPositionAndHeading(NiPoint3(x, y, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f));
    }
    static NiPoint3 Position(const Char& actor) {
        NiPoint3 position;
        actor.GetPosition(position);
        return position;
    }
    std::unique_ptr<RkWdTerrain::CRkTerrain> m_pkGround;
    // Made by the character manager and not freed here.
    Char* m_pkWalker = nullptr;
    // What the route recorder answers; a test sets it to false to act as if no route were running.
    bool m_bRouteOn = true;
};

// ---- other characters -------------------------------------------------------------------------

TEST_F(GameMessageActTest, WalksAndRunsScaleTheSpeedToWhatIsLeftOfTheSegment) {
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiCommand;
        std::uint32_t m_uiMode; // the walker's move mode before
        std::uint32_t m_auiSegment[4];
        std::uint16_t m_usSpeed;
        float m_fSpeed; // the walk (24) or run (26) speed after
        std::uint32_t m_uiModeAfter;
        bool m_bPlacedAtEnd;
    };
    // The segment from (100, 400) to (400, 800) is 500 long, which takes 10 seconds at speed 50.
    // The walker stands at (100, 100), about 761.6 from the end, so it needs about 76.2 to arrive
    // at the same time.
    const float fFar = std::hypot(300.0f, 700.0f) * 50.0f / 500.0f;
    for (const Case& c : {
             Case{"from where it stands", 24, 0, {100, 100, 400, 500}, 50, 50.0f, 0, false},
             Case{"behind the segment", 24, 0, {100, 400, 400, 800}, 50, fFar, 0, false},
             Case{"a run turns to a walk", 24, 1, {100, 100, 400, 500}, 50, 50.0f, 0, false},
             Case{"zero speed", 24, 0, {100, 100, 400, 500}, 0, 60.0f, 0, false},
             Case{"an empty segment", 24, 0, {400, 500, 400, 500}, 50, 60.0f, 0, false},
             Case{"run", 26, 0, {100, 100, 400, 500}, 80, 80.0f, 1, false},
             Case{"run at its end point", 26, 1, {0, 100, 100, 100}, 80, 80.0f, 1, true},
             Case{"run over an empty segment", 26, 0, {300, 300, 300, 300}, 90, 90.0f, 1, true},
         }) {
        SCOPED_TRACE(c.m_pcName);
        // The cases share one walker, so place and mode are set again for each. The queued point
        // is there to show that the message drops an older path.
        Place(*m_pkWalker, 100.0f, 100.0f);
        m_pkWalker->SetMoveMode(c.m_uiMode);
        m_pkWalker->PushPathPoint(NiPoint3(1.0f, 1.0f, 0.0f));
        const SightBytes body = Segment(kWalker, c.m_auiSegment[0], c.m_auiSegment[1],
                                        c.m_auiSegment[2], c.m_auiSegment[3], c.m_usSpeed);
        EXPECT_EQ(Send(8, c.m_uiCommand, body), 20);
        EXPECT_EQ(m_pkWalker->GetPathPointCount(), 0u);
        EXPECT_NEAR(c.m_uiCommand == 24 ? m_pkWalker->GetWalkSpeed() : m_pkWalker->GetRunSpeed(),
                    c.m_fSpeed, 0.01f);
        EXPECT_EQ(m_pkWalker->GetMoveMode(), c.m_uiModeAfter);
        const NiPoint3 end(static_cast<float>(c.m_auiSegment[2]),
                           static_cast<float>(c.m_auiSegment[3]), 0.0f);
        if (c.m_bPlacedAtEnd) {
            EXPECT_NEAR(Position(*m_pkWalker).x, end.x, 0.01f);
            EXPECT_NEAR(Position(*m_pkWalker).y, end.y, 0.01f);
            EXPECT_FALSE(m_pkWalker->GetMover().IsMoving());
        } else {
            ASSERT_TRUE(m_pkWalker->GetMover().IsMoving());
            EXPECT_EQ(m_pkWalker->GetMover().GetTarget(), end);
            // It faces where it walks, not away from the unset point.
            EXPECT_GT(m_pkWalker->GetFacing().Dot(end - Position(*m_pkWalker)), 0.0f);
        }
    }
}

TEST_F(GameMessageActTest, OwnWalksAreIgnoredUnknownWalkersAskedForShortBodiesDropped) {
    // Kept so that the check can show that a walk message about the main character leaves its
    // speed alone as well as its place.
    const float fWalk = g_pkMainChar->GetWalkSpeed();
    EXPECT_EQ(Send(8, 24, Segment(kOwnHandle, 800, 800, 900, 900, 20)), 20);
    EXPECT_EQ(Send(8, 26, Segment(kOwnHandle, 800, 800, 900, 900, 20)), 20);
    EXPECT_FALSE(g_pkMainChar->GetMover().IsMoving());
    EXPECT_EQ(g_pkMainChar->GetWalkSpeed(), fWalk);
    EXPECT_EQ(BriefRequestsSent(), 0u);

    EXPECT_EQ(Send(8, 24, Segment(kUnknown, 1, 1, 2, 2, 20)), 20);
    EXPECT_EQ(BriefRequestsSent(), 1u);

    // One byte short for 24 and 26, and two short for 105, which also carries a flags byte. The
    // walker has not moved before, so one check after the loop covers all three.
    SightBytes cut = Segment(kWalker, 100, 100, 400, 500, 50);
    cut.pop_back();
    for (std::uint32_t command : {24u, 26u, 105u}) {
        EXPECT_EQ(Send(8, command, cut), 19);
    }
    EXPECT_FALSE(m_pkWalker->GetMover().IsMoving());
}

TEST_F(GameMessageActTest, FastMovesAndPathsSetBothSpeeds) {
    // 8/105: no scaling; flag bit 0 gives the end as the facing point.
    SightBytes fast = Segment(kWalker, 0, 0, 400, 100, 70);
    // The flags byte, with bit 0 set.
    fast.push_back(1);
    m_pkWalker->PushPathPoint(NiPoint3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(Send(8, 105, fast), 21);
    EXPECT_EQ(m_pkWalker->GetPathPointCount(), 0u);
    EXPECT_EQ(m_pkWalker->GetWalkSpeed(), 70.0f);
    EXPECT_EQ(m_pkWalker->GetRunSpeed(), 70.0f);
    ASSERT_TRUE(m_pkWalker->GetMover().IsMoving());
    EXPECT_EQ(m_pkWalker->GetMover().GetTarget(), NiPoint3(400.0f, 100.0f, 0.0f));
    EXPECT_LT(m_pkWalker->GetFacing().x, 0.0f) << "turned away from the end point";
    // The main character's move target follows it.
    SightBytes pushed = Segment(kOwnHandle, 0, 0, 900, 700, 70);
    pushed.push_back(0);
    EXPECT_EQ(Send(8, 105, pushed), 21);
    EXPECT_EQ(g_pkMainChar->GetMoveDestination()->x, 900.0f);
    EXPECT_EQ(g_pkMainChar->GetMoveDestination()->y, 700.0f);

    struct Case {
        const char* m_pcName;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> m_kPoints;
        bool m_bCut;
        std::size_t m_uiQueued;
        float m_fSpeed;
    };
    // The old queue goes first, then points are added until one has no ground: 5000 lies outside,
    // so just the first is left and the speeds stay at 70. A count that the body cannot hold is
    // refused before anything is touched, which leaves the 7 old points. An empty list still
    // clears the queue and sets the speeds.
    for (const Case& c :
         {Case{"three points", {{200, 200}, {300, 300}, {400, 300}}, false, 3, 90.0f},
          Case{"a point without ground", {{200, 200}, {5000, 300}, {400, 300}}, false, 1, 70.0f},
          Case{"a count beyond the body", {{200, 200}, {300, 300}}, true, 7, 70.0f},
          Case{"no points", {}, false, 0, 90.0f}}) {
        SCOPED_TRACE(c.m_pcName);
        m_pkWalker->ClearPathPoints();
        // Seven is a number that none of the new paths has, so old points can be told from new
        // ones.
        for (int i = 0; i < 7; ++i) {
            m_pkWalker->PushPathPoint(NiPoint3(1.0f, 1.0f, 0.0f));
        }
        m_pkWalker->SetWalkSpeed(70.0f);
        m_pkWalker->SetRunSpeed(70.0f);
        SightBytes body = PathBody(kWalker, 90, c.m_kPoints);
        if (c.m_bCut) {
            body.pop_back();
        }
        EXPECT_EQ(Send(8, 106, body), static_cast<std::int32_t>(body.size()));
        EXPECT_EQ(m_pkWalker->GetPathPointCount(), c.m_uiQueued);
        EXPECT_EQ(m_pkWalker->GetWalkSpeed(), c.m_fSpeed);
        EXPECT_EQ(m_pkWalker->GetRunSpeed(), c.m_fSpeed);
    }
}

// The main character faces +y: a first point to its left turns the camera one way, to its
// right the other (a negative turn is queued in 14 steps, a positive one in 15).
TEST_F(GameMessageActTest, APathForTheMainCharacterTurnsTheCameraTowardItsFirstPoint) {
    struct Case {
        std::uint32_t m_uiX;
        unsigned m_uSteps;
        bool m_bPositive;
    };
    // The main character stands at (800, 800), so 700 is on its left and 900 on its right.
    for (const Case& c : {Case{700, 15, true}, Case{900, 14, false}}) {
        SCOPED_TRACE(c.m_uiX);
        // A new camera for each case, since the steps queued by the first would otherwise be
        // counted in the second.
        FieldScene::Instance().GetCameraCtrl() = CameraCtrl();
        EXPECT_EQ(Send(8, 106, PathBody(kOwnHandle, 90, {{c.m_uiX, 900}, {c.m_uiX, 1000}})), 22);
        CameraCtrl& camera = FieldScene::Instance().GetCameraCtrl();
        ASSERT_EQ(camera.GetQueuedSteps(), c.m_uSteps);
        EXPECT_EQ(camera.GetYawSteps().front() > 0.0f, c.m_bPositive);
        // Still 2 after the second message, so the new path replaces the old one and is not added
        // to it.
        EXPECT_EQ(g_pkMainChar->GetPathPointCount(), 2u);
    }
    FieldScene::Instance().GetCameraCtrl() = CameraCtrl();
    EXPECT_EQ(Send(8, 106, PathBody(kWalker, 90, {{700, 900}})), 14);
    EXPECT_EQ(FieldScene::Instance().GetCameraCtrl().GetQueuedSteps(), 0u)
        << "not the main character";
}

// ---- the main character's corrections
// -------------------------------------------------------------

TEST_F(GameMessageActTest, CorrectionsPlaceOrMoveTheMainCharacter) {
    MainChar& main = *g_pkMainChar;
    const SightBytes to500 = ActJoin({ActU32(500), ActU32(600)});
    // 8/27: not while its position is held.
    main.SetMoveLockCount(1);
    EXPECT_EQ(Send(8, 27, to500), 8);
    EXPECT_EQ(Position(main).x, 800.0f);
    main.SetMoveLockCount(0);
    EXPECT_EQ(Send(8, 27, to500), 8);
    EXPECT_EQ(Position(main).x, 500.0f);
    EXPECT_EQ(Position(main).y, 600.0f);
    // 8/74 always.
    main.SetMoveLockCount(1);
    EXPECT_EQ(Send(8, 74, ActJoin({ActU32(700), ActU32(650)})), 8);
    EXPECT_EQ(Position(main).x, 700.0f);
    main.SetMoveLockCount(0);

    // 8/73: exactly 8 bytes, a holding state, ground under the point.
    struct Case {
        const char* m_pcName;
        SightBytes m_kBody;
        std::int32_t m_iMoveLock, m_iActLock;
        bool m_bMoves;
    };
    const SightBytes to300 = ActJoin({ActU32(300), ActU32(400)});
    // The first three cases each break one condition and keep the other two, so a refusal can be
    // put down to that one. Either lock count is enough to allow the move.
    for (const Case& c : {Case{"nine bytes", ActJoin({to300, {0}}), 1, 0, false},
                          Case{"no holding state", to300, 0, 0, false},
                          Case{"no ground there", ActJoin({ActU32(5000), ActU32(400)}), 1, 0, false},
                          Case{"held from moving", to300, 1, 0, true},
                          Case{"held from acting", to300, 0, 1, true}}) {
        SCOPED_TRACE(c.m_pcName);
        Place(main, 800.0f, 800.0f);
        // Starts in walk mode, so the run mode checked below must come from the handler.
        main.SetMoveMode(0);
        main.SetMoveLockCount(c.m_iMoveLock);
        main.SetActLockCount(c.m_iActLock);
        EXPECT_EQ(Send(8, 73, c.m_kBody), static_cast<std::int32_t>(c.m_kBody.size()));
        EXPECT_EQ(main.GetMover().IsMoving(), c.m_bMoves);
        // The camera is told to follow just when the move is really made; a refused correction
        // leaves no call.
        EXPECT_EQ(TakeCalls(),
                  c.m_bMoves ? std::vector<std::string>{"follow"} : std::vector<std::string>{});
        if (c.m_bMoves) {
            EXPECT_EQ(main.GetMover().GetTarget(), NiPoint3(300.0f, 400.0f, 0.0f));
            EXPECT_EQ(main.GetMoveMode(), 1u) << "run mode";
        }
    }
    // The locks are cleared so that 8/77 is seen to work without the holding state that 8/73 asks
    // for.
    main.SetMoveLockCount(0);
    main.SetActLockCount(0);

    // 8/77: in walk mode, without a holding state, also where there is no ground.
    Place(main, 800.0f, 800.0f);
    // Starts in run mode, the opposite of what the message should leave.
    main.SetMoveMode(1);
    EXPECT_EQ(Send(8, 77, ActJoin({ActU32(5000), ActU32(800)})), 8);
    EXPECT_EQ(main.GetMoveMode(), 0u);
    ASSERT_TRUE(main.GetMover().IsMoving());
    EXPECT_EQ(main.GetMover().GetTarget().x, 5000.0f);
}

// ---- mounts and riding pets ---------------------------------------------------------------------

TEST_F(GameMessageActTest, RideResultsReachTheRidingStateOfTheMainCharacter) {
    MainChar& main = *g_pkMainChar;
    struct Case {
        std::uint32_t m_uiCommand;
        std::uint16_t m_usCode;
        std::uint8_t m_ucState;
        const char* m_pcMessage;
        std::vector<std::string> m_kCalls;
    };
    // 2689 is the success code of both commands: for 40 it leads to state 4, for 43 back to state
    // 1. A failed 43 keeps the rider in state 4, while a failed 40 ends in state 1. Code 7 has no
    // text of its own but still sets the state back.
    for (const Case& c :
         {Case{40, 2689, 4, "", {"auto off", "ride sound 321"}}, Case{43, 2690, 4, "", {}},
          Case{43, 2689, 1, "", {"ride sound 321"}}, Case{40, 2691, 1, "ride refused", {}},
          Case{40, 2694, 1, "ride refused too", {}}, Case{40, 7, 1, "", {}}}) {
        SCOPED_TRACE(std::to_string(c.m_uiCommand) + " " + std::to_string(c.m_usCode));
        // State 2 is not expected after any case, so a handler that did nothing for command 40
        // would be noticed.
        main.SetState(2);
        if (c.m_uiCommand == 43) {
            main.SetState(4);
        }
        // The last message stays until another replaces it, so it is emptied to keep one case's
        // text out of the next.
        m_kGame.ShowSystemMessage("");
        EXPECT_EQ(Send(8, c.m_uiCommand, ActU16(c.m_usCode)), 2);
        EXPECT_EQ(main.GetState(), c.m_ucState);
        EXPECT_EQ(m_kGame.GetLastSystemMessage(), c.m_pcMessage);
        EXPECT_EQ(TakeCalls(), c.m_kCalls);
    }
    // The id taken in the first case is still there after the later dismount and the refusals.
    EXPECT_EQ(main.GetMountId(), 321u);
    main.SetState(4);
    EXPECT_EQ(Send(8, 61, {}), 0);
    EXPECT_EQ(main.GetState(), 1u);
    // A lone 0x81 is the low byte of 2689 and must not be taken for the success code.
    EXPECT_EQ(Send(8, 40, {0x81}), 1) << "short";
    EXPECT_EQ(main.GetState(), 1u);
}

TEST_F(GameMessageActTest, OthersRideOnAndOffWithTheirShapeRecord) {
    // For another character the mount id comes in the message itself, here 55, and not from the
    // ride item service.
    EXPECT_EQ(Send(8, 41, ActJoin({ActU16(kWalker), ActU16(55)})), 4);
    EXPECT_EQ(m_pkWalker->GetState(), 4u);
    EXPECT_EQ(m_pkWalker->GetMountId(), 55u);
    SightBytes off = ActU16(kWalker);
    // Filled up to the full length and then cut by one byte, so the first try fails on its length
    // alone; the same body with the byte put back is accepted.
    off.resize(2 + CharShape::kRecordSize, 0xFF);
    off.pop_back();
    EXPECT_EQ(Send(8, 44, off), static_cast<std::int32_t>(off.size()));
    EXPECT_EQ(m_pkWalker->GetState(), 4u) << "a short shape record";
    off.push_back(0xFF);
    EXPECT_EQ(Send(8, 44, off), static_cast<std::int32_t>(off.size()));
    EXPECT_EQ(m_pkWalker->GetState(), 1u);
}

TEST_F(GameMessageActTest, RidingPetsComeAndGoWithTheirEffectsWindowAndMoveMode) {
    MainChar& main = *g_pkMainChar;
    // Starts in walk mode to show that mounting the pet switches to run mode.
    main.SetMoveMode(0);
    EXPECT_EQ(Send(8, 63, ActU16(12)), 2);
    EXPECT_EQ(main.GetState(), 6u);
    EXPECT_EQ(main.GetMoveMode(), 1u);
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), "pet on");
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"effect Pet_St01", "pet win 12"}));

    // A feed value above zero changes nothing but the display. Zero puts the main character into
    // walk mode and shows the hungry text.
    EXPECT_EQ(Send(8, 70, ActU16(5)), 2);
    EXPECT_EQ(main.GetMoveMode(), 1u);
    EXPECT_EQ(Send(8, 70, ActU16(0)), 2);
    EXPECT_EQ(main.GetMoveMode(), 0u);
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), "pet hungry");
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"feed 5", "feed 0"}));

    EXPECT_EQ(Send(8, 66, {}), 0);
    EXPECT_EQ(main.GetState(), 1u);
    // The hungry pet had left walk mode on, so getting off has to bring run mode back.
    EXPECT_EQ(main.GetMoveMode(), 1u);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"effect Pet_Fi01", "pet win off"}));

    m_kGame.ShowSystemMessage("");
    EXPECT_EQ(Send(8, 64, ActJoin({ActU16(kWalker), ActU16(12)})), 4);
    EXPECT_EQ(m_pkWalker->GetState(), 6u);
    EXPECT_EQ(Send(8, 67, ActU16(kWalker)), 2);
    EXPECT_EQ(m_pkWalker->GetState(), 1u);
    // Another rider gets the same two effects, but the pet window belongs to the main character
    // and is not called.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"effect Pet_St01", "effect Pet_Fi01"}));
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), "") << "no text for others";
    EXPECT_EQ(Send(8, 64, ActJoin({ActU16(kUnknown), ActU16(12)})), 4);
    EXPECT_EQ(BriefRequestsSent(), 1u);
}

// ---- stances, speeds, results ------------------------------------------------------------------

TEST_F(GameMessageActTest, StatesStopsSpeedsAndResults) {
    EXPECT_EQ(Send(8, 9, ActJoin({ActU16(kWalker), {2}})), 3);
    EXPECT_EQ(m_pkWalker->GetState(), 2u);
    EXPECT_EQ(Send(8, 9, ActJoin({ActU16(kUnknown), {2}})), 3);
    EXPECT_EQ(BriefRequestsSent(), 1u);

    // Set moving first, so that the stop message has a move to end; the walker is then put at the
    // point in the message.
    m_pkWalker->MoveTo(NiPoint3(600.0f, 600.0f, 0.0f), false, Char::kUnsetPoint, false);
    EXPECT_EQ(Send(8, 19, ActJoin({ActU16(kWalker), ActU32(250), ActU32(260)})), 10);
    EXPECT_FALSE(m_pkWalker->GetMover().IsMoving());
    EXPECT_EQ(Position(*m_pkWalker).x, 250.0f);
    EXPECT_EQ(Position(*m_pkWalker).y, 260.0f);

    // 8/38 names a character and gives its run speed. 8/62 has no handle: its two values are the
    // main character's walk and run speeds, in that order.
    EXPECT_EQ(Send(8, 38, ActJoin({ActU16(kWalker), ActU16(140)})), 4);
    EXPECT_EQ(m_pkWalker->GetRunSpeed(), 140.0f);
    EXPECT_EQ(Send(8, 62, ActJoin({ActU16(33), ActU16(99)})), 4);
    EXPECT_EQ(g_pkMainChar->GetWalkSpeed(), 33.0f);
    EXPECT_EQ(g_pkMainChar->GetRunSpeed(), 99.0f);

    // 7208 is the code that shows nothing, so the old text must still be there; the next code has
    // to replace it.
    m_kGame.ShowSystemMessage("kept");
    EXPECT_EQ(Send(8, 104, ActU16(7208)), 2);
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), "kept");
    EXPECT_EQ(Send(8, 104, ActU16(7209)), 2);
    EXPECT_NE(m_kGame.GetLastSystemMessage(), "kept");

    EXPECT_EQ(Send(8, 71, ActU16(2500)), 2);
    EXPECT_EQ(Send(8, 72, {}), 0);
    // Auto mode is switched off before the bar starts, and clearing the bar makes no further call
    // to it.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"auto off", "bar 2500", "bar off"}));
}

TEST_F(GameMessageActTest, ANavigatorRefusalSwitchesTheRouteOff) {
    // 9216 is the code that leaves the route alone; the other codes tried here switch it off.
    EXPECT_EQ(Send(8, 113, ActU16(9216)), 2);
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(Send(8, 113, ActU16(9217)), 2);
    // The first entry is the recorder's own mark. The words after inform are the text from
    // TextData2, shown in 255,144,0,255 for 3 seconds.
    EXPECT_EQ(TakeCalls(),
              (std::vector<std::string>{"route off", "inform route off 255,144,0,255 3"}));
    m_bRouteOn = false;
    EXPECT_EQ(Send(8, 113, ActU16(1)), 2);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"route off"})) << "no route was on";
}

TEST(GameMessageActCodeTest, WireActionCodesSplitIntoGroupAndSubCode) {
    struct Case {
        std::uint32_t m_uiCode;
        std::int32_t m_iGroup, m_iSub;
    };
    // The code is read in decimal digits: 123456 gives 12 times 10000 and 34 times 100, and the
    // last two digits, 56, are dropped. A code below 100 therefore gives 0 for both.
    for (const Case& c : {Case{123456, 120000, 3400}, Case{100000, 100000, 0},
                          Case{809901, 800000, 9900}, Case{99, 0, 0}, Case{999999, 990000, 9900}}) {
        SCOPED_TRACE(c.m_uiCode);
        const auto [group, sub] = GameFrameWork::SplitActionCode(c.m_uiCode);
        EXPECT_EQ(group, c.m_iGroup);
        EXPECT_EQ(sub, c.m_iSub);
    }
}

TEST_F(GameMessageActTest, NamedActionsNeverReadPastTheBody) {
    // Names without a terminator end with the body.
    for (std::uint32_t command : {116u, 117u}) {
        // Three letters right up to the end of the body, and then a body that stops after the
        // handle, where the name has no bytes at all.
        const SightBytes body = ActJoin({ActU16(kWalker), {'A', 'c', 't'}});
        EXPECT_EQ(Send(8, command, body), 5);
        EXPECT_EQ(Send(8, command, ActU16(kWalker)), 2);
    }
}

// ---- requests ----------------------------------------------------------------------------------

TEST_F(GameMessageActTest, RequestsCarryTheirGoldenBytes) {
    MainChar& main = *g_pkMainChar;
    // Whole numbers that are easy to find again in the bytes of the position sent.
    Place(main, 12.0f, 34.0f);
    m_kGame.SendAct8(2);
    m_kGame.SendEmoteTimeReq(5, 1500);
    m_kGame.SendJumpReq();
    main.SetState(1);
    m_kGame.SendStandReq(); // not seated: nothing
    // State 4 is one from which SendStandReq does send, unlike state 1 just before.
    main.SetState(4);
    m_kGame.SendSitReq();
    m_kGame.SendStandReq();
    // The first two bytes are the command word, low byte first: 0x2008 is department 8 times 1024
    // plus command 8. 1500 is 0x05DC and goes out as DC 05. The fourth message carries the
    // position as two 32-bit whole numbers, 12 and 34.
    EXPECT_EQ(Sent(), (std::vector<GameTestBytes>{{0x08, 0x20, 2},
                                                  {0x22, 0x20, 5, 0xDC, 0x05},
                                                  {0x24, 0x20},
                                                  {0x12, 0x20, 12, 0, 0, 0, 34, 0, 0, 0},
                                                  {0x27, 0x20},
                                                  {0x2A, 0x20}}));
}

TEST_F(GameMessageActTest, TheNavigatorsDoneRequestStopsTheMoverAndTheMoveReport) {
    g_pkMainChar->MoveTo(NiPoint3(900.0f, 900.0f, 0.0f), false, Char::kUnsetPoint, false);
    ASSERT_TRUE(g_pkMainChar->GetMover().IsMoving());
    // Switched on first, so that the check below shows the done request turning it off.
    m_kGame.SetMoveReport(true);
    m_kGame.SendNavigatorDoneReq();
    EXPECT_FALSE(g_pkMainChar->GetMover().IsMoving());
    EXPECT_FALSE(m_kGame.IsMoveReport());
    // With the move report off this sends nothing, so the done request stays the one message in
    // the list.
    m_kGame.SendMoveModeReq(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_EQ(Sent(), (std::vector<GameTestBytes>{{0x70, 0x20, 0}}));
}

} // namespace
