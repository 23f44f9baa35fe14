// The quest interface triggers: every kind armed as a quest dialogue arms it and every
// place that fires one run in turn (one 17/2 from the kind's own places, none from the
// others); the status pages kind that needs both stones; the windows arming closes; and
// the timed scenario's ten fast game days.

#include "game/QuestUiTriggers.h"

#include "app/GameFrameClock.h"
#include "login/LoginInfo.h"
#include "tests/game/ItemTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The two bytes differ so that the expected messages also prove the byte order: 0x0B goes out
// first, then 0x0A.
constexpr std::uint16_t kEventId = 0x0A0B;
constexpr std::uint8_t kEventValue = 3;

// Runs each test on the item test's game with the shared quest triggers pointed at it. Send is
// made public because the functions in the firing table stand outside the class and have to call
// it.
class QuestUiTriggersTest : public GameItemTest {
public:
    using GameItemTest::Send;

protected:
    void SetUp() override {
        GameItemTest::SetUp();
        // Every window starts closed, so an opening in a test is a real change from closed to
        // open. Slots without a window are skipped.
        for (std::size_t i = 0; i < kGameWinSlotCount; ++i) {
            if (RkWin* win = m_kGame.GetWin(static_cast<GameWinSlot>(i))) {
                m_kMgr.Close(win);
            }
        }
        GetQuestUiTriggers().Reset();
        GetQuestUiTriggers().SetOwner(&m_kGame);
        // Drops whatever the set-up and the closing of windows sent, so that the tests see only
        // their own messages.
        TakeSent();
    }
    // The triggers outlive the test, so their pointer to this game is cleared before the base
    // class tears down.
    void TearDown() override {
        GetQuestUiTriggers().Reset();
        GetQuestUiTriggers().SetOwner(nullptr);
        GameItemTest::TearDown();
    }
    // A slot with no window also counts as not shown. Tests therefore assert that the window is
    // shown before they expect it to be closed.
    bool Shown(GameWinSlot slot) {
        RkWin* win = m_kGame.GetWin(slot);
        return win && win->IsShown();
    }
    // The quest trigger events (17/2) among what went out since the last look.
    std::vector<GameTestBytes> TakeTriggerEvents() {
        // Taking the sent messages empties the queue, so messages of other kinds are discarded
        // here and can't be looked at afterwards.
        std::vector<GameTestBytes> events;
        for (const GameTestBytes& message : TakeSent()) {
            // The length is tested first because shorter messages can't be indexed. The second
            // byte carries 17 shifted left by two, which is 68.
            if (message.size() >= 2 && message[0] == 0x02 && message[1] == 17 << 2) {
                events.push_back(message);
            }
        }
        return events;
    }
};

// One row of the firing table. Kind 0 marks a place that must report nothing, and the function
// gets both the fixture, for sending server messages, and the game, for direct calls.
struct FiringPoint {
    const char* m_pcName;
    std::int32_t m_iKind;
    std::function<void(QuestUiTriggersTest&, GameFrameWork&)> m_kRun;
};

// Each place the player does an interface step, and the kind it reports. The windows it
// opens are closed again so that the next opening counts.
const std::vector<FiringPoint>& FiringPoints() {
    // The table is built once and shared by all tests, so its functions take the fixture and game
    // as arguments and capture nothing that would die with one test.
    static const std::vector<FiringPoint> points = {
        {"inventory opened", QuestUiTriggers::kInventoryKind,
         [](QuestUiTriggersTest&, GameFrameWork& game) {
             game.OpenInventoryWin();
             game.CloseInventoryWin();
         }},
        {"item equipped (12/2)", QuestUiTriggers::kEquipKind,
         [](QuestUiTriggersTest& test, GameFrameWork&) {
             test.Send(12, 2, ItemJoin({{0, 0, 10}, PackedRecord(kItemBlade)}));
         }},
        {"item taken off (12/2 without an item)", 0,
         [](QuestUiTriggersTest& test, GameFrameWork&) {
             // The same message as the row above, but with 0xFFFF in place of an item. It must not
             // count as equipping, hence kind 0.
             test.Send(12, 2, ItemJoin({{0, 0, 10}, PackedRecord(0xFFFF)}));
         }},
        {"HP stone", QuestUiTriggers::kStatusPagesKind, [](QuestUiTriggersTest&, GameFrameWork& game) { game.UseHPSoulStone(); }},
        {"SP stone", QuestUiTriggers::kStatusPagesKind, [](QuestUiTriggersTest&, GameFrameWork& game) { game.UseSPSoulStone(); }},
        {"upgrade window opened", QuestUiTriggers::kUpgradeKind,
         [](QuestUiTriggersTest&, GameFrameWork& game) {
             game.OpenItemUpgradeWin();
             game.CloseItemUpgradeWin(false);
         }},
        {"weapon title window opened", QuestUiTriggers::kFrameworkWinKind,
         [](QuestUiTriggersTest&, GameFrameWork& game) {
             game.OpenWeaponTitleWin();
             game.CloseWeaponTitleWin();
         }},
        {"gem window key", QuestUiTriggers::kFrameworkWinKind,
         [](QuestUiTriggersTest&, GameFrameWork& game) { game.OpenEnchantGemFromKey(); }},
        {"skill learned (18/4)", QuestUiTriggers::kSkillLearnedKind,
         [](QuestUiTriggersTest& test, GameFrameWork&) { test.Send(18, 4, {2, 0, 0}); }},
    };
    return points;
}

TEST(QuestUiTriggerTable, EveryKindHasItsSlotsAndNoSlotIsShared) {
    struct Case {
        std::int32_t m_iKind;
        std::vector<std::uint8_t> m_kSlots;
    };
    const Case cases[] = {{1, {7}}, {2, {0}}, {3, {4, 5}}, {4, {3}}, {5, {1}}, {6, {8}},
                          {7, {2}}, {8, {6}}, {9, {9}},    {0, {}},  {10, {}}, {15, {}}};
    // Counts how many kinds claim each slot. A 0 would show an unused slot and a 2 a shared one;
    // kind 3 is the only one here with two slots, 4 and 5.
    std::vector<int> owners(QuestUiTriggers::kSlotCount, 0);
    for (const Case& c : cases) {
        const auto slots = QuestUiTriggers::SlotsOf(c.m_iKind);
        EXPECT_EQ(std::vector<std::uint8_t>(slots.begin(), slots.end()), c.m_kSlots) << "kind " << c.m_iKind;
        for (const std::uint8_t slot : slots) {
            ++owners[slot];
        }
    }
    EXPECT_EQ(owners, std::vector<int>(QuestUiTriggers::kSlotCount, 1)) << "each slot belongs to one kind";
}

// Every kind armed, every place run: only the kind's own places send, once, 7 bytes.
TEST_F(QuestUiTriggersTest, EachKindIsReportedOnceByItsOwnPlacesOnly) {
    for (std::int32_t kind = 1; kind <= 9; ++kind) {
        // Just one kind is armed at a time, so an event from any other kind's place is an error.
        QuestUiTriggerMgr::GetInstance()->Arm(kind, kEventId, kEventValue, g_fAppTime);
        std::size_t sent = 0;
        std::vector<std::string> own;
        for (const FiringPoint& point : FiringPoints()) {
            point.m_kRun(*this, m_kGame);
            // Collected after every single place, which ties each event to the place that caused
            // it.
            const std::vector<GameTestBytes> events = TakeTriggerEvents();
            // The loop covers kinds 1 to 9, so the row with kind 0 always lands here and must stay
            // silent.
            if (point.m_iKind != kind) {
                EXPECT_TRUE(events.empty()) << "kind " << kind << " fired by " << point.m_pcName;
                continue;
            }
            own.push_back(point.m_pcName);
            for (const GameTestBytes& event : events) {
                // Two header bytes, then seven of body: the event id with its low byte first, the
                // event value 3, a 1 and three zeros.
                EXPECT_EQ(event, (GameTestBytes{0x02, 17 << 2, 0x0B, 0x0A, kEventValue, 1, 0, 0, 0}))
                    << "kind " << kind << " by " << point.m_pcName;
            }
            // Summed over the places because one kind can have several. For the status pages the
            // HP stone adds 0 and the SP stone 1; where two places report the same kind, the first
            // uses up the arming and the second adds 0.
            sent += events.size();
        }
        // Kinds 5 and 7 have no place; kind 9's place is the shortcut bar (its own test).
        EXPECT_EQ(sent, own.empty() ? 0u : 1u) << "kind " << kind;
        // A second pass without arming again: the step is spent, so even the kind's own places
        // send nothing.
        for (const FiringPoint& point : FiringPoints()) {
            point.m_kRun(*this, m_kGame);
        }
        EXPECT_TRUE(TakeTriggerEvents().empty()) << "kind " << kind << " fires once per arming";
        // Leaves nothing armed for the next round, including kinds that none of these places could
        // fire.
        QuestUiTriggerMgr::GetInstance()->Disarm(kind);
    }
}

TEST_F(QuestUiTriggersTest, StatusPagesNeedBothStonesInEitherOrder) {
    QuestUiTriggers& triggers = GetQuestUiTriggers();
    for (const bool hpFirst : {true, false}) {
        // Arms the triggers directly, without the manager and its time argument. The second round
        // also shows that the kind can be armed again after it has fired.
        triggers.Arm(QuestUiTriggers::kStatusPagesKind, kEventId, kEventValue);
        hpFirst ? m_kGame.UseHPSoulStone() : m_kGame.UseSPSoulStone();
        // The same stone again must not stand in for the other one, so each stone has to be
        // remembered separately.
        hpFirst ? m_kGame.UseHPSoulStone() : m_kGame.UseSPSoulStone();
        EXPECT_TRUE(TakeTriggerEvents().empty()) << "one stone twice is not both";
        hpFirst ? m_kGame.UseSPSoulStone() : m_kGame.UseHPSoulStone();
        EXPECT_EQ(TakeTriggerEvents().size(), 1u);
    }
}

TEST_F(QuestUiTriggersTest, ArmingClosesTheWindowTheStepOpensAndDisarmingSendsNothing) {
    QuestUiTriggerMgr& manager = *QuestUiTriggerMgr::GetInstance();
    m_kGame.OpenInventoryWin();
    ASSERT_TRUE(Shown(GameWinSlot::InventoryWin));
    manager.Arm(QuestUiTriggers::kInventoryKind, kEventId, kEventValue, g_fAppTime);
    EXPECT_FALSE(Shown(GameWinSlot::InventoryWin)) << "the player opens it again";
    m_kGame.OpenInventoryWin();
    EXPECT_EQ(TakeTriggerEvents().size(), 1u);

    m_kGame.OpenItemUpgradeWin();
    ASSERT_TRUE(Shown(GameWinSlot::ItemUpgradeWin));
    // Discards what opening the window sent. The check after arming looks at all messages, not
    // only trigger events, so one left over would fail it.
    TakeSent();
    manager.Arm(QuestUiTriggers::kCloseUpgradeKind, kEventId, kEventValue, g_fAppTime);
    EXPECT_FALSE(Shown(GameWinSlot::ItemUpgradeWin));
    EXPECT_TRUE(TakeSent().empty()) << "closed without telling the server";

    // A dialogue that closes before the step was done takes its step back.
    m_kGame.CloseInventoryWin();
    manager.Arm(QuestUiTriggers::kInventoryKind, kEventId, kEventValue, g_fAppTime);
    // Disarming comes before the window opens, so the same opening that sent an event earlier now
    // sends none.
    manager.Disarm(QuestUiTriggers::kInventoryKind);
    m_kGame.OpenInventoryWin();
    EXPECT_TRUE(TakeTriggerEvents().empty());
}

// Kind 15: ten seconds of one-second game days, then one event (no slot) and the clock
// as it was; a second scenario started meanwhile keeps the first saved clock, and
// disarming kind 15 leaves a running scenario alone.
TEST_F(QuestUiTriggersTest, TimedScenarioSpeedsTheDayForTenSecondsThenReportsOnce) {
    LoginInfo& clock = LoginInfo::Instance();
    // The clock is a single shared object, so a full copy is kept and put back at the end for the
    // tests that follow.
    const LoginInfo before = clock;
    // Gives the clock known values, which are read back below as what the scenario must restore.
    clock.SetGameClock(6, 0, 0, 100.0f);
    const float base = clock.m_fBaseGameSeconds;
    const float baseTime = clock.m_fBaseRealTime;
    const float length = clock.m_fGameDayLength;
    QuestUiTriggerMgr& manager = *QuestUiTriggerMgr::GetInstance();

    manager.Arm(QuestUiTriggers::kTimedScenarioKind, kEventId, kEventValue, 200.0f);
    EXPECT_FLOAT_EQ(clock.m_fGameDayLength, 1.0f);
    // Starts while the day already lasts 1 second. Saving the clock again here would store that
    // fast day and restore it at the end. The different event id tells the two runs apart.
    manager.Arm(QuestUiTriggers::kTimedScenarioKind, kEventId + 1, kEventValue, 205.0f);
    manager.Disarm(QuestUiTriggers::kTimedScenarioKind);
    // The runs end at 210 and 215, so at 209.9 both are still going, in spite of the disarming.
    manager.UpdateScenarios(209.9f);
    EXPECT_EQ(manager.GetRunningCount(), 2u);
    EXPECT_TRUE(TakeTriggerEvents().empty());
    // Only the run started at 200 has had its ten seconds. The event carries the first id, which
    // shows which of the two ended.
    manager.UpdateScenarios(210.1f);
    EXPECT_EQ(manager.GetRunningCount(), 1u);
    EXPECT_EQ(TakeTriggerEvents(), (std::vector<GameTestBytes>{{0x02, 17 << 2, 0x0B, 0x0A, kEventValue, 1, 0, 0, 0}}));
    for (std::size_t i = 0; i < QuestUiTriggers::kSlotCount; ++i) {
        EXPECT_EQ(GetQuestUiTriggers().GetSlot(i).m_ucPending, 0) << "no slot is used";
    }
    // The second run, started at 205, is now past 215. The clock is compared only here, once no
    // run is left.
    manager.UpdateScenarios(215.1f);
    EXPECT_EQ(manager.GetRunningCount(), 0u);
    EXPECT_EQ(TakeTriggerEvents().size(), 1u);
    EXPECT_FLOAT_EQ(clock.m_fGameDayLength, length) << "the real day, not the fast one";
    EXPECT_FLOAT_EQ(clock.m_fBaseGameSeconds, base);
    EXPECT_FLOAT_EQ(clock.m_fBaseRealTime, baseTime);
    clock = before;
}

} // namespace
