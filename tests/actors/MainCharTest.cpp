// The local player's actor: game entry from the 240-byte block, the target broadcasts,
// the interaction requests, the look weights towards the target, the emote report every
// three seconds, the title list and the reset at a map change.

#include "actors/MainChar.h"
#include "data/AccountCharData.h"
#include "tests/support/GridTerrain.h"
#include "world/CRkTerrain.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

// A main character whose current action code the test sets.
class MainCharProbe : public MainChar {
public:
    void SetCurrentCode(std::int32_t code) { m_iCurrentCode = code; }
    void SetVehicle(Char* vehicle, std::int32_t seat) {
        m_kVehicle = CharLink::To(vehicle);
        m_iSeat = seat;
    }
    void ForceActionState(std::int32_t state) { m_iActionState = state; }
};

// A char with a handle.
class MainCharOther : public Char {
public:
    explicit MainCharOther(std::uint16_t handle) { m_usHandle = handle; }
};

// The broadcasts and emote reports the main character makes.
class MainCharStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hooks are shared by the whole process and this lambda captures the fixture, so
        // TearDown has to take it out again before the fixture is destroyed.
        MainChar::GetHooks().m_kBroadcast = [this](std::uint32_t message, const void* argument) {
            // The argument is read as one byte for the target message alone. Other messages are
            // recorded with -1 and their pointer is not touched.
            const int value =
                message == MainChar::kMsgTargetChanged ? *static_cast<const std::uint8_t*>(argument) : -1;
            m_kBroadcasts.emplace_back(message, value);
        };
        MainChar::GetHooks().m_kSendEmote = [this](std::int32_t kind) { m_kEmotes.push_back(kind); };
        g_pkMainChar = &m_kMain;
    }
    void TearDown() override {
        // Empty hooks replace the lambdas, which would otherwise point into a destroyed fixture.
        // The scene is shared as well, and a terrain set by a test is a local of its body, so its
        // pointer must not stay behind for the next test.
        MainChar::GetHooks() = MainChar::Hooks{};
        FieldScene::Instance().SetMapKind(0);
        FieldScene::Instance().SetTerrain(nullptr);
        g_pkMainChar = nullptr;
    }
    // Hands out the recorded broadcasts and empties the list, so each comparison covers only what
    // was sent since the previous call.
    std::vector<std::pair<std::uint32_t, int>> Take() { return std::exchange(m_kBroadcasts, {}); }

    MainCharProbe m_kMain;
    std::vector<std::pair<std::uint32_t, int>> m_kBroadcasts;
    std::vector<std::int32_t> m_kEmotes;
};

using MainCharCalls = std::vector<std::pair<std::uint32_t, int>>;
constexpr std::uint32_t kMainCharL = MainChar::kMsgTargetChanged;

TEST_F(MainCharStateTest, TargetBroadcastsDependOnClassAndMapKind) {
    MainCharOther wolf(40);
    // Two objects with one handle let the test tell a comparison of handles from a comparison of
    // pointers.
    MainCharOther wolfAgain(40);
    MainCharOther other(41);

    // Another class: 'L' with 0 every time, also for the same handle.
    m_kMain.GetShape().SetClassByte(3);
    m_kMain.SetTarget(&wolf);
    m_kMain.SetTarget(&wolfAgain);
    EXPECT_EQ(Take(), (MainCharCalls{{kMainCharL, 0}, {kMainCharL, 0}}));
    // The pointer moves to the second object although the handle is the same.
    EXPECT_EQ(m_kMain.GetTargetChar(), &wolfAgain);

    // Classes 21-25: the byte says whether the target may be attacked; re-targeting the
    // same handle is not broadcast.
    m_kMain.GetShape().SetClassByte(22);
    // Of these four calls three broadcast: clearing the target, taking handle 40 and taking handle
    // 41. The second object with handle 40 is the silent one.
    m_kMain.SetTarget(nullptr);
    m_kMain.SetTarget(&wolf);
    m_kMain.SetTarget(&wolfAgain);
    m_kMain.SetTarget(&other);
    EXPECT_EQ(Take(), (MainCharCalls{{kMainCharL, 1}, {kMainCharL, 1}, {kMainCharL, 1}}));
    EXPECT_EQ(m_kMain.GetTargetHandle(), 41);

    // Maps of kinds 3-6 refuse a new target with an information text.
    for (const std::uint8_t kind : {std::uint8_t{3}, std::uint8_t{6}}) {
        FieldScene::Instance().SetMapKind(kind);
        m_kMain.SetTarget(&wolf);
        EXPECT_EQ(m_kMain.GetTargetChar(), &other);
        const MainCharCalls calls = Take();
        // Even a refused target gives two broadcasts, the second being the information text, while
        // the old target stays in place.
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[1].first, MainChar::kMsgInfoText);
    }
    FieldScene::Instance().SetMapKind(7);
    m_kMain.SetTarget(&wolf);
    EXPECT_EQ(m_kMain.GetTargetChar(), &wolf);
}

TEST_F(MainCharStateTest, InteractionRequestsReplaceOnlyAPendingFour) {
    // Each row makes two requests in a row. With 4 pending, a request for 1 takes over but a
    // request for 2 does not; a pending 3 or 2 stays whatever follows; with 0 pending the new
    // request is simply taken.
    const struct {
        std::int32_t m_iPending;
        std::int32_t m_iRequest;
        std::int32_t m_iExpected;
    } cases[] = {{0, 3, 3}, {4, 1, 1}, {4, 2, 4}, {3, 1, 3}, {2, 5, 2}};
    for (const auto& test : cases) {
        // Every row needs a fresh actor, because an interaction left over from the row before
        // would decide whether the first request is accepted.
        MainChar main;
        main.RequestInteraction(test.m_iPending);
        main.RequestInteraction(test.m_iRequest);
        EXPECT_EQ(main.GetInteraction(), test.m_iExpected)
            << test.m_iPending << " then " << test.m_iRequest;
    }
}

TEST_F(MainCharStateTest, LookWeightsFollowATargetWithinSixtyFiveDegrees) {
    m_kMain.SetPositionAndHeading(NiPoint3(0, 0, 0), NiPoint3(0, 1, 0));
    m_kMain.SetCurrentCode(101000);
    Char target;
    std::vector<float> yaws;
    for (const float degrees : {0.0f, 65.0f, -65.0f, 90.0f, -120.0f}) {
        const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        // The main character looks along +y, so an angle measured from that axis puts sine in x
        // and cosine in y: 0 degrees is (0, 100), 90 degrees is (100, 0). The distance is 100 in
        // each case.
        target.SetPositionAndHeading(NiPoint3(100 * std::sin(radians), 100 * std::cos(radians), 0),
                                     NiPoint3(0, 1, 0));
        m_kMain.SetTarget(&target);
        float yaw = 0.0f;
        float pitch = 0.0f;
        m_kMain.GetLookWeights(yaw, pitch);
        // The pitch weight is the same for all five angles, including those where the yaw falls
        // back to the middle.
        EXPECT_EQ(pitch, 0.25f);
        yaws.push_back(yaw);
    }
    EXPECT_NEAR(yaws[0], 0.5f, 1e-4f) << "straight ahead";
    // The yaw weight spreads 180 degrees over 0 to 1 with 0.5 straight ahead. At 65 degrees to
    // either side that gives (90 - 65) / 180 = 0.139 and (90 + 65) / 180 = 0.861. Taking the
    // minimum and maximum leaves open which side gets the smaller weight.
    EXPECT_NEAR(std::min(yaws[1], yaws[2]), 25.0f / 180.0f, 1e-3f);
    EXPECT_NEAR(std::max(yaws[1], yaws[2]), 155.0f / 180.0f, 1e-3f);
    EXPECT_EQ(yaws[3], 0.5f) << "beyond 65 degrees";
    EXPECT_EQ(yaws[4], 0.5f);

    // Only while idle or moving.
    m_kMain.SetCurrentCode(301000);
    float yaw = 0.0f;
    float pitch = 0.0f;
    m_kMain.GetLookWeights(yaw, pitch);
    EXPECT_EQ(yaw, 0.5f);
}

TEST_F(MainCharStateTest, EmoteIsReportedEveryThreeSecondsWhileItRuns) {
    m_kMain.SetActionState(2);
    for (int second = 0; second <= 7; ++second) {
        m_kMain.Update(static_cast<float>(second));
    }
    EXPECT_EQ(m_kEmotes.size(), 2u) << "at 3 and 6 seconds";
    // Leaving the emote state stops the reports: 12 is six seconds after the last one, yet the
    // count stays at 2.
    m_kMain.SetActionState(0);
    m_kMain.Update(8.0f);
    m_kMain.Update(12.0f);
    EXPECT_EQ(m_kEmotes.size(), 2u);
    // The next emote starts its own three seconds.
    m_kMain.SetActionState(2);
    // The new three seconds run from this update, the first one after the emote began. At 15 only
    // two have passed, at 16 all three, so the third report comes there.
    m_kMain.Update(13.0f);
    m_kMain.Update(15.0f);
    EXPECT_EQ(m_kEmotes.size(), 2u);
    m_kMain.Update(16.0f);
    ASSERT_EQ(m_kEmotes.size(), 3u);
    EXPECT_EQ(m_kEmotes.back(), 0) << "no running action kind";
}

// The stat block; with `withWord` also the word after it, which holds y's upper half.
std::vector<std::uint8_t> MainCharEntryBlock(std::uint16_t handle, std::uint32_t x, std::uint32_t y,
                                             bool withWord = false) {
    // The y value starts at byte 238 and takes four bytes, so it reaches two bytes past the 240 of
    // the block. The buffer is made longer first so that the copy fits, and is cut to the wanted
    // size at the end.
    std::vector<std::uint8_t> block(MainChar::kCharDataSize + 4, 0);
    block[0] = static_cast<std::uint8_t>(handle);
    block[1] = static_cast<std::uint8_t>(handle >> 8);
    // The offset 234 is not a multiple of four, so the value is copied bytewise and not stored
    // through a pointer to a 32-bit integer.
    std::memcpy(block.data() + 234, &x, 4);
    std::memcpy(block.data() + 238, &y, 4);
    block.resize(withWord ? MainChar::kCharDataSize + 4 : MainChar::kCharDataSize);
    return block;
}

TEST_F(MainCharStateTest, GameEntryPlacesTheCharOnTheGroundFacingSouth) {
    AccountCharData& account = AccountCharData::Instance();
    // Name and SP are not part of the block built here; game entry takes them from the account
    // data, which is why they are set before the call.
    account.SetCharName("Hero");
    account.SetSP(17);
    account.SetMaxSP(40);
    // A selection from before the entry, so that the reset to 0xFFFF further down can be seen.
    m_kMain.SetSelectedHandle(5);

    const auto block = MainCharEntryBlock(0x1234, 100, 150);
    // One byte less than the block size is refused, and so is a null pointer with a full size.
    EXPECT_FALSE(m_kMain.InitFromCharData(block.data(), block.size() - 1));
    EXPECT_FALSE(m_kMain.InitFromCharData(nullptr, block.size()));

    TestDataRoot root("main_char_ground");
    RkWdTerrain::CRkTerrain terrain;
    // All four heights are 7, so the z of 7 expected below can only come from the terrain: the
    // block passes no height.
    ASSERT_TRUE(LoadGridTerrain(terrain, root, 2, 2, 200.0f, 200.0f, {7.0f, 7.0f, 7.0f, 7.0f}));
    FieldScene::Instance().SetTerrain(&terrain);
    ASSERT_TRUE(m_kMain.InitFromCharData(block.data(), block.size()));
    EXPECT_EQ(m_kMain.GetHandle(), 0x1234);
    EXPECT_STREQ(m_kMain.GetName(), "Hero");
    EXPECT_EQ(m_kMain.GetStatusValue(1), 17);
    EXPECT_EQ(m_kMain.GetStatusValue(2), 40);
    EXPECT_EQ(*m_kMain.GetNodePosition(), NiPoint3(100, 150, 7));
    // The end of the walking leg is moved along with the position, so no way is left to walk after
    // the entry.
    EXPECT_EQ(m_kMain.GetLegEnd(), NiPoint3(100, 150, 7));
    EXPECT_NEAR(m_kMain.GetFacing().y, -1.0f, 1e-6f);
    EXPECT_EQ(m_kMain.GetSelectedHandle(), 0xFFFF);
    NiPoint3 look;
    m_kMain.GetLookAtPoint(look);
    EXPECT_EQ(look, NiPoint3(100, 150, 39)) << "32 units above the feet";

    // No ground under the point: refused, the char stays where it was. The y of 65686 is
    // read whole only with the word after the block (else it is 150).
    const auto away = MainCharEntryBlock(0x1234, 100, 65686, true);
    EXPECT_FALSE(m_kMain.InitFromCharData(away.data(), away.size()));
    EXPECT_EQ(*m_kMain.GetNodePosition(), NiPoint3(100, 150, 7));
    account.SetCharName("");
}

std::vector<std::uint8_t> MainCharTitleBody(std::uint8_t wornId, std::uint8_t wornLevel,
                                            const std::vector<TitleEntry>& entries,
                                            std::uint16_t count) {
    // The layout is worn id, worn level, two filler bytes, the count with its low byte first, then
    // two bytes for each entry. The count is a parameter of its own so that a body can claim more
    // entries than it carries.
    std::vector<std::uint8_t> body = {wornId, wornLevel, 0xFF, 0xFF,
                                      static_cast<std::uint8_t>(count),
                                      static_cast<std::uint8_t>(count >> 8)};
    for (const TitleEntry& entry : entries) {
        body.push_back(entry.m_ucId);
        body.push_back(entry.m_ucLevelState);
    }
    return body;
}

TitleEntry MainCharTitle(std::uint8_t id, std::uint8_t level, std::uint8_t state) {
    TitleEntry entry;
    entry.Set(id, level, state);
    return entry;
}

TEST_F(MainCharStateTest, TitleListKeepsRealTitlesAndMarksOnlyTheWornOne) {
    // Five entries arrive and four titles remain: slot 0 for no title, then ids 5, 6 and 7 in the
    // order received. Id 10 is not listed, and the received id 0 gets no second slot.
    const std::vector<TitleEntry> entries = {
        MainCharTitle(0, 0, 2), MainCharTitle(10, 1, 3), MainCharTitle(5, 2, 3),
        MainCharTitle(6, 1, 3), MainCharTitle(7, 0, 2)};
    const auto body = MainCharTitleBody(5, 2, entries, 5);
    ASSERT_TRUE(m_kMain.SetTitleList(body.data(), body.size()));
    ASSERT_EQ(m_kMain.GetTitleCount(), 4);
    EXPECT_EQ(m_kMain.GetTitle(0).GetState(), 2) << "a worn title replaces the no-title entry";
    EXPECT_EQ(m_kMain.GetTitle(1).m_ucId, 5);
    EXPECT_EQ(m_kMain.GetTitle(1).GetState(), 3);
    EXPECT_EQ(m_kMain.GetTitle(2).m_ucId, 6);
    // State 3 marks the worn title and 2 one that is not worn. Id 6 arrives with 3, but the header
    // names id 5, so it is lowered to 2.
    EXPECT_EQ(m_kMain.GetTitle(2).GetState(), 2) << "not the header's worn title";
    EXPECT_EQ(m_kMain.GetTitle(3).m_ucId, 7);
    EXPECT_TRUE(m_kMain.HasTitle());

    // Refused bodies leave the no-title entry alone.
    const auto tooMany = MainCharTitleBody(0, 0, {}, 513);
    const auto shortBody = MainCharTitleBody(0, 0, {MainCharTitle(5, 1, 2)}, 2);
    for (const auto* bad : {&tooMany, &shortBody}) {
        EXPECT_FALSE(m_kMain.SetTitleList(bad->data(), bad->size()));
        // A refused body does not keep the previous list. The four titles from above are gone and
        // slot 0 is marked worn, which means that no title is worn.
        EXPECT_EQ(m_kMain.GetTitleCount(), 1);
        EXPECT_EQ(m_kMain.GetTitle(0).GetState(), 3);
        EXPECT_FALSE(m_kMain.HasTitle());
    }

    // 512 received titles: 511 fit beside the no-title entry.
    std::vector<TitleEntry> full(512, MainCharTitle(9, 1, 2));
    const auto fullBody = MainCharTitleBody(0, 0, full, 512);
    ASSERT_TRUE(m_kMain.SetTitleList(fullBody.data(), fullBody.size()));
    EXPECT_EQ(m_kMain.GetTitleCount(), MainChar::kTitleCapacity);
}

TEST_F(MainCharStateTest, MapChangeEndsTargetInteractionAndStates) {
    MainCharOther wolf(40);
    m_kMain.SetTarget(&wolf);
    m_kMain.RequestInteraction(4);
    m_kMain.SetAutoMoveKind(3);
    m_kMain.SetFieldFlags(5);
    m_kMain.SetActionState(2);
    m_kMain.PushPathPoint(NiPoint3(10, 0, 0));
    // Throws away the broadcast made by setting the target, so that the last comparison sees only
    // those of the reset.
    Take();
    m_kMain.ResetForMapChange();
    EXPECT_EQ(m_kMain.GetTargetChar(), nullptr);
    EXPECT_EQ(m_kMain.GetTargetHandle(), 0xFFFF);
    EXPECT_EQ(m_kMain.GetInteraction(), 0);
    EXPECT_EQ(m_kMain.GetAutoMoveKind(), 0);
    EXPECT_EQ(m_kMain.GetFieldFlags(), 0);
    EXPECT_EQ(m_kMain.GetState(), 1);
    EXPECT_EQ(m_kMain.GetPathPointCount(), 0u);
    // The order counts: the lost target is announced before the map change. The target byte is 0
    // because the class was not set to one of 21-25, and -1 is the recorder's mark for a message
    // whose argument is not read.
    EXPECT_EQ(Take(), (MainCharCalls{{kMainCharL, 0}, {MainChar::kMsgMapChanged, -1}}));
}

// ---- path following ------------------------------------------------------------------------

class MainCharPathTest : public MainCharStateTest {
protected:
    // The mover arrives at (x, y); the frame's path steps follow.
    void ArriveAt(float x, float y) {
        // Warping places the mover at the point without any time passing. AdvancePath then picks
        // the next step or ends the path, and StepMoveState follows it as in a frame.
        m_kMain.GetMover().Warp(NiPoint3(x, y, 0.0f));
        m_kMain.AdvancePath();
        m_kMain.StepMoveState();
    }
    NiPoint3 Goal() const { return *m_kMain.GetMoveDestination(); }
};

TEST_F(MainCharPathTest, LegIsWalkedBy250UnitStepsEndingExactlyAtTheWaypoint) {
    m_kMain.GetMover().Warp(NiPoint3(0.0f, 0.0f, 0.0f));
    m_kMain.SetAutoMoveKind(2);
    // The height of 35 is there to be dropped; the goal is checked for z = 0 below.
    m_kMain.SetMoveDestination(NiPoint3(600.0f, 0.0f, 35.0f));
    m_kMain.StartPendingMove();
    EXPECT_EQ(m_kMain.GetMoveState(), 2);
    EXPECT_TRUE(m_kMain.IsPathActive());
    EXPECT_EQ(m_kMain.GetInteraction(), 1) << "the framework is asked to walk";
    std::vector<float> steps{Goal().x};
    for (const float x : {250.0f, 500.0f}) {
        // Clearing the interaction before each arrival shows that every step makes its own request
        // to walk, and that the 1 is not left from the start.
        m_kMain.SetInteraction(0);
        ArriveAt(x, 0.0f);
        steps.push_back(Goal().x);
        EXPECT_EQ(m_kMain.GetInteraction(), 1);
    }
    // The way of 600 is cut into 250, 500 and a last step of only 100, because a full step would
    // end at 750, past the waypoint.
    EXPECT_EQ(steps, (std::vector<float>{250.0f, 500.0f, 600.0f}));
    EXPECT_FLOAT_EQ(Goal().z, 0.0f) << "destinations lie on the ground plane";

    // The leg's end is the path's end: the arrival asks for the auto-move's interaction.
    m_kMain.SetInteraction(0);
    ArriveAt(600.0f, 0.0f);
    EXPECT_EQ(m_kMain.GetInteraction(), 2);
    EXPECT_EQ(m_kMain.GetMoveState(), 3);
    // The path is still active in the frame of the arrival itself; only the following AdvancePath
    // switches it off.
    m_kMain.AdvancePath();
    EXPECT_FALSE(m_kMain.IsPathActive()) << "the next frame finds the waypoints used up";

    // A short leg is one clamped step; a goal in the char's own cell plans nothing.
    m_kMain.SetMoveDestination(NiPoint3(700.0f, 0.0f, 0.0f));
    m_kMain.StartPendingMove();
    EXPECT_FLOAT_EQ(Goal().x, 700.0f);
    m_kMain.StopMoving(0);
    // The char stands at (600, 0). The destination is taken over all the same, only without a
    // path.
    m_kMain.SetMoveDestination(NiPoint3(602.0f, 1.0f, 0.0f));
    m_kMain.StartPendingMove();
    EXPECT_FALSE(m_kMain.IsPathActive());
    EXPECT_FLOAT_EQ(Goal().x, 602.0f);
}

TEST_F(MainCharPathTest, ArrivalDependsOnTheAutoMoveKind) {
    struct Case {
        std::uint32_t m_uiKind;
        std::int32_t m_iInteraction;
        bool m_bArrived;
    };
    // Kind 1 just ends the walk, kind 2 asks for interaction 2, and kind 3 asks for interaction 3
    // and also marks the char as arrived.
    for (const Case& test : {Case{1, 0, false}, Case{2, 2, false}, Case{3, 3, true}}) {
        SCOPED_TRACE(test.m_uiKind);
        MainCharProbe main;
        main.GetMover().Warp(NiPoint3(0.0f, 0.0f, 0.0f));
        main.SetAutoMoveKind(test.m_uiKind);
        main.SetMoveDestination(NiPoint3(0.0f, 100.0f, 0.0f));
        main.StartPendingMove();
        // Starting the move has asked for the walk with interaction 1. It is cleared here, so the
        // value checked below comes from the arrival alone.
        main.SetInteraction(0);
        main.GetMover().Warp(NiPoint3(0.0f, 100.0f, 0.0f));
        main.AdvancePath();
        main.StepMoveState();
        EXPECT_EQ(main.GetInteraction(), test.m_iInteraction);
        EXPECT_EQ(main.HasArrived(), test.m_bArrived);
    }
}

TEST_F(MainCharPathTest, StopsAndPlacementsEndFollowingAndCarryTheVehicle) {
    MainCharOther vehicle(90);
    vehicle.GetMover().SetSpeed(100.0f);
    vehicle.GetMover().StartFromTo(NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(500.0f, 0.0f, 0.0f));
    // Seat 0 is the driver's, and stopping or placing the driver acts on the vehicle too.
    m_kMain.SetVehicle(&vehicle, 0);
    m_kMain.SetMoveDestination(NiPoint3(600.0f, 0.0f, 0.0f));
    m_kMain.StartPendingMove();
    ASSERT_TRUE(m_kMain.IsPathActive());
    m_kMain.StopMoving(1);
    EXPECT_FALSE(m_kMain.IsPathActive());
    EXPECT_EQ(m_kMain.GetMoveState(), 0);
    // The stop also withdraws the request to walk made by StartPendingMove.
    EXPECT_EQ(m_kMain.GetInteraction(), 0);
    EXPECT_FALSE(vehicle.IsMoving()) << "the driver stops the vehicle";

    // A placement needs ground under it: a flat terrain.
    TestDataRoot root("main_char_placement");
    RkWdTerrain::CRkTerrain ground;
    ASSERT_TRUE(LoadGridTerrain(ground, root, 2, 2, 1000.0f, 1000.0f, {0.0f, 0.0f, 0.0f, 0.0f}));
    FieldScene::Instance().SetTerrain(&ground);
    // A second path is started so that the placement, like the stop before it, has one to end.
    m_kMain.SetMoveDestination(NiPoint3(600.0f, 0.0f, 0.0f));
    m_kMain.StartPendingMove();
    m_kMain.SetGroundPosition(40.0f, 50.0f, 0);
    FieldScene::Instance().SetTerrain(nullptr);
    EXPECT_FALSE(m_kMain.IsPathActive());
    EXPECT_EQ(*vehicle.GetStoredPosition(), NiPoint3(40.0f, 50.0f, 0.0f)) << "the vehicle goes along";
    EXPECT_EQ(*m_kMain.GetNodePosition(), NiPoint3(40.0f, 50.0f, 0.0f));
    // The vehicle is a local while the main character belongs to the fixture and lives longer, so
    // the link is removed before the vehicle goes.
    m_kMain.SetVehicle(nullptr, 0);
}

// ---- seats, death, states and weapon titles ----------------------------------------------

TEST_F(MainCharStateTest, MiniHouseSeatsAndEmotesGoThroughTheFramework) {
    int left = 0;
    int told = 0;
    bool accept = true;
    bool furniture = false;
    auto& hooks = MainChar::GetHooks();
    // Counts every question to the scene, whether or not it agrees, so a refused attempt shows in
    // `left` but not in `told`.
    hooks.m_kLeaveSeat = [&] { ++left; return accept; };
    hooks.m_kSendMiniHouse101 = [&] { ++told; };
    hooks.m_kFurnitureEmote = [&](std::uint16_t) { return furniture; };

    // Seated: clearing leaves the seat and tells the server when the scene agrees.
    m_kMain.ForceActionState(4);
    m_kMain.ClearMoveTarget();
    EXPECT_EQ(std::make_pair(left, told), std::make_pair(1, 1));
    EXPECT_EQ(m_kMain.GetActionState(), 0);
    m_kMain.ForceActionState(4);
    accept = false;
    m_kMain.ClearMoveTarget();
    // The scene was asked a second time and refused, so the server was told nothing.
    EXPECT_EQ(std::make_pair(left, told), std::make_pair(2, 1));
    // While interaction 7 runs the seat is kept; cancelling only asks to leave.
    m_kMain.ForceActionState(4);
    m_kMain.SetInteraction(7);
    m_kMain.ClearMoveTarget();
    m_kMain.CancelSitOrAction();
    // Neither call reached the scene: interaction 7 is looked at before the hook is called.
    EXPECT_EQ(std::make_pair(left, told), std::make_pair(2, 1));
    m_kMain.SetInteraction(0);
    m_kMain.ForceActionState(4);
    m_kMain.CancelSitOrAction();
    EXPECT_EQ(std::make_pair(left, told), std::make_pair(3, 1));

    // Emotes while seated in a mini house: through the furniture, else the seat ends.
    FieldScene::Instance().SetMapKind(2);
    for (const bool found : {true, false}) {
        furniture = found;
        m_kMain.ForceActionState(4);
        // Asking for the stance code is no mere lookup here. It offers the emote to the furniture,
        // and when that declines it ends the seat, so the action state drops from 4 to 0.
        m_kMain.GetStanceCode(5);
        EXPECT_EQ(m_kMain.GetActionState(), found ? 4 : 0);
    }
}

TEST_F(MainCharStateTest, DeathStatesAndWeaponTitlesAskTheFramework) {
    std::vector<std::string> calls;
    auto& hooks = MainChar::GetHooks();
    // The state is read at the moment of the call, which shows that the cleanup runs while the
    // char is not yet in state 3.
    hooks.m_kDeathCleanup = [&] { calls.push_back(m_kMain.GetState() == 3 ? "after" : "before"); };
    m_kMain.Die();
    EXPECT_EQ(calls, (std::vector<std::string>{"before"}));
    EXPECT_EQ(m_kMain.GetState(), 3);

    CharTestTables tables;
    std::vector<AbStateDesc> states;
    for (const std::uint16_t key : {349, 350, 392}) {
        AbStateDesc desc;
        desc.m_usId = key;
        desc.m_usKey = key;
        states.push_back(desc);
    }
    tables.LoadAbStates(states, {});
    for (const std::uint16_t key : {349, 350, 392}) {
        // The flag is cleared for each key, since a value left by 350 would hide whether 392 sets
        // it. Key 349, just below 350, leaves it at 0.
        m_kMain.SetSpecialAbState(0);
        m_kMain.AddAbState(key, -1.0f, true);
        EXPECT_EQ(m_kMain.GetSpecialAbState(), key == 349 ? 0 : 1) << key;
    }
    m_kMain.RemoveAll(true);

    // The weapon kills mobs 300 and 301; only 300 has a title text.
    hooks.m_kWeaponKillCounters = [](std::uint16_t (&mobs)[3], std::uint32_t (&words)[3]) {
        // Only slots 0 and 2 are filled. The untouched slot 1 gives no title, so the list closes
        // up and mob 301 from slot 2 is found at index 1.
        mobs[0] = 300;
        words[0] = 0xF0000005u;
        mobs[2] = 301;
        words[2] = 7;
        return true;
    };
    hooks.m_kMobTitleText = [](std::uint16_t mob, int) { return mob == 300 ? std::string("Wolf Bane") : std::string(); };
    ASSERT_TRUE(m_kMain.RefreshWeaponTitles(10, 300));
    ASSERT_EQ(m_kMain.GetWeaponTitleCount(), 2);
    EXPECT_EQ(m_kMain.GetWeaponTitle(0).m_ucState, 3);
    EXPECT_EQ(m_kMain.GetWeaponTitle(1).m_usMobId, 301);
    EXPECT_EQ(m_kMain.GetWeaponTitle(1).m_ucState, 2);
    EXPECT_STREQ(m_kMain.Char::GetTitle(), "Wolf Bane");
    EXPECT_TRUE(m_kMain.HasTitle());
    EXPECT_EQ(m_kMain.GetTitleKind(), 10);
    EXPECT_FALSE(m_kMain.RefreshWeaponTitles(10, 301)) << "a worn title without text";
    // Not a weapon title: the titles are only counted.
    EXPECT_TRUE(m_kMain.RefreshWeaponTitles(3, 300));
    EXPECT_EQ(m_kMain.GetWeaponTitle(0).m_ucState, 2);
}

} // namespace
