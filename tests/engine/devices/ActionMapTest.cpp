// The engine's action-mapped mode: mapping, the queue of action records and its pool.

#include "InputTestSupport.h"

namespace {

constexpr std::uint32_t kKey = NiAction::KEYBOARD;
constexpr std::uint32_t kMouseButton = NiAction::MOUSE;
constexpr std::uint32_t kMouseAxis = NiAction::MOUSE | NiAction::ANALOG;
constexpr std::uint32_t kPadAxis = NiAction::GAMEPAD | NiAction::ANALOG;

class ActionMapTest : public FakeInputTest {
protected:
    // Every action gets the address of the fixture's window as its context, which is what a queued
    // record is later checked against. The returned pointer lets a test look at the flags that
    // mapping leaves on the action.
    NiAction* Add(std::uint32_t appData, std::uint32_t semantic, std::uint32_t control,
                  std::uint32_t flags = 0, std::int32_t low = 0, std::int32_t high = 0,
                  std::uint32_t modifiers = 0) {
        NiAction* action = new NiAction("action", appData, semantic, control, flags, low, high,
                                        modifiers, &window);
        map->AddAction(action);
        return action;
    }
    // The queued records as (app data, value) pairs, oldest first.
    std::vector<std::pair<std::uint32_t, std::int32_t>> Queue(NiInputSystem* input) {
        // Reads by iterating, not popping, so the records stay queued and a later call sees them
        // again with the newer ones. It also restarts the input system's iteration.
        std::vector<std::pair<std::uint32_t, std::int32_t>> records;
        for (NiActionData* data = input->GetFirstAction(); data; data = input->GetNextAction()) {
            records.emplace_back(data->m_uiAppData, data->m_iValue);
        }
        return records;
    }

    // Google Test builds a new fixture for each test, so actions added in one test do not reach
    // the next.
    NiActionMapPtr map = new NiActionMap("test");
};

using Records = std::vector<std::pair<std::uint32_t, std::int32_t>>;

TEST_F(ActionMapTest, AMapInTheParametersEntersTheMappedMode) {
    Add(1, kKey, KEY_A);
    // Here the map goes in before the system starts; the other tests start without one and call
    // SetActionMap afterwards.
    params.SetActionMap(map);
    NiDI8InputSystem* input = Start();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->GetMode(), NiInputSystem::MAPPED);
    EXPECT_TRUE(input->HasActionPool());
    EXPECT_EQ(input->GetActionMap(), map);
    ASSERT_NE(input->GetKeyboard()->GetActionList(), nullptr);
    EXPECT_EQ(input->GetKeyboard()->GetActionList()->GetSize(), 1u);
    // No action names the mouse, so it has no list at all, rather than an empty one.
    EXPECT_EQ(input->GetMouse()->GetActionList(), nullptr);
}

TEST_F(ActionMapTest, KeyChangesAreQueued) {
    Add(7, kKey, KEY_A);
    Add(8, kKey, KEY_S, 0, 0, 0, InputModifier::LSHIFT);
    NiDI8InputSystem* input = Start();
    ASSERT_NE(input, nullptr);
    ASSERT_EQ(input->SetActionMap(map), NIIERR_OK);

    keyboard->SetKey(0x1E, true);
    keyboard->SetKey(0x1F, true); // S without Shift: not reported
    ASSERT_EQ(input->UpdateActionMap(), NIIERR_OK);
    EXPECT_EQ(Queue(input), (Records{{7, 1}}));
    NiActionData* first = input->GetFirstAction();
    EXPECT_EQ(first->m_uiDeviceID, input->GetKeyboard()->GetDeviceID());
    EXPECT_EQ(first->m_pvContext, &window);

    // Both keys go up before Shift goes down, so the next press of S is a fresh change made with
    // the modifier held. Letting go of A queues {7, 0}; letting go of S queues nothing, as its
    // press was never reported.
    keyboard->SetKey(0x1E, false);
    keyboard->SetKey(0x1F, false);
    ASSERT_EQ(input->UpdateActionMap(), NIIERR_OK);
    keyboard->SetKey(0x2A, true);
    keyboard->SetKey(0x1F, true);
    ASSERT_EQ(input->UpdateActionMap(), NIIERR_OK);
    // The first record is still there because Queue does not remove what it reads.
    EXPECT_EQ(Queue(input), (Records{{7, 1}, {7, 0}, {8, 1}}));
    EXPECT_EQ(input->GetActionCount(), 3u);
}

TEST_F(ActionMapTest, RecordsPopOldestFirstAndGoBackToThePool) {
    Add(1, kKey, KEY_A);
    NiDI8InputSystem* input = Start();
    ASSERT_NE(input, nullptr);
    ASSERT_EQ(input->SetActionMap(map), NIIERR_OK);
    EXPECT_EQ(input->GetFreeActionCount(), 0u) << "blocks are made when needed";

    for (int frame = 0; frame < 10; ++frame) {
        // Even frames press and odd frames release, so each of the ten updates sees one change and
        // queues one record, with values 1, 0, 1, 0 and so on.
        keyboard->SetKey(0x1E, frame % 2 == 0);
        ASSERT_EQ(input->UpdateActionMap(), NIIERR_OK);
    }
    ASSERT_EQ(input->GetActionCount(), 10u);
    // The first 8 records use up the first block and the ninth brings in 16 more: 24 in all, less
    // 10 queued, leaves 14.
    EXPECT_EQ(input->GetFreeActionCount(), 14u) << "blocks of 8, then 16";

    NiActionData* first = input->PopAction();
    NiActionData* second = input->PopAction();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_LT(first->m_uiSequence, second->m_uiSequence);
    EXPECT_EQ(first->m_iValue, 1);
    EXPECT_EQ(second->m_iValue, 0);
    EXPECT_EQ(input->GetActionCount(), 8u);
    EXPECT_EQ(input->GetFreeActionCount(), 14u) << "popped records stay valid until the update";

    // The key has not changed since the last frame, so this update queues nothing and only takes
    // back the two popped records: 14 + 2 = 16. Releasing the 8 still queued then brings all 24
    // back. A popped record must therefore not be used after the next update.
    ASSERT_EQ(input->UpdateActionMap(), NIIERR_OK);
    EXPECT_EQ(input->GetFreeActionCount(), 16u);
    EXPECT_EQ(input->ReleaseActions(), NIIERR_OK);
    EXPECT_EQ(input->GetActionCount(), 0u);
    EXPECT_EQ(input->GetFreeActionCount(), 24u);
    EXPECT_EQ(input->PopAction(), nullptr);
    EXPECT_EQ(input->GetFirstAction(), nullptr);
}

TEST_F(ActionMapTest, PoppingTheRecordAnIterationStandsOnMovesTheIterationOn) {
    Add(1, kKey, KEY_A);
    NiDI8InputSystem* input = Start();
    ASSERT_NE(input, nullptr);
    ASSERT_EQ(input->SetActionMap(map), NIIERR_OK);
    keyboard->SetKey(0x1E, true);
    ASSERT_EQ(input->UpdateActionMap(), NIIERR_OK);
    keyboard->SetKey(0x1E, false);
    ASSERT_EQ(input->UpdateActionMap(), NIIERR_OK);

    input->GetFirstAction(); // the iteration now stands on the second record
    NiActionData* popped = input->PopAction();
    // The popped record is the press, the oldest one. The iteration had already moved past it, so
    // the next step must still give the release with value 0.
    EXPECT_EQ(popped->m_iValue, 1);
    NiActionData* next = input->GetNextAction();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->m_iValue, 0);
    // Only the release record is left, so popping it empties the queue, and the iteration must
    // then end instead of returning a record that is no longer queued.
    input->GetFirstAction();
    input->PopAction(); // pops the record the iteration stands on
    EXPECT_EQ(input->GetNextAction(), nullptr);
}

TEST_F(ActionMapTest, MouseButtonsAndAxes) {
    Add(1, kMouseButton, 0);
    Add(2, kMouseButton, 1, NiAction::RETURN_BOOLEAN);
    Add(3, kMouseAxis, NiInputMouse::AXIS_X);
    Add(4, kMouseAxis, NiInputMouse::AXIS_Z, NiAction::RETURN_BOOLEAN, 100, 1000);
    NiDI8InputSystem* input = Start();
    ASSERT_NE(input, nullptr);
    ASSERT_EQ(input->SetActionMap(map), NIIERR_OK);

    mouse->PushEvent(platform::kInputMouseOffsetButton0, 0x80);
    mouse->PushEvent(platform::kInputMouseOffsetButton0 + 1, 0x80);
    mouse->PushEvent(platform::kInputMouseOffsetX, 5);
    mouse->PushEvent(platform::kInputMouseOffsetZ, 120);
    ASSERT_EQ(input->UpdateActionMap(), NIIERR_OK);
    // The same button data, 0x80, gives 255 for a plain action and 1 for one with RETURN_BOOLEAN.
    // X passes its raw 5 although its range is left at 0 to 0, and Z at 120 lies within 100 to
    // 1000, so it reports 1.
    EXPECT_EQ(Queue(input), (Records{{1, 255}, {2, 1}, {3, 5}, {4, 1}}));
    input->ReleaseActions();

    // Button 0 gets no event here and stays down, which is why app data 1 is missing from the next
    // queue.
    mouse->PushEvent(platform::kInputMouseOffsetButton0 + 1, 0x00);
    mouse->PushEvent(platform::kInputMouseOffsetZ, static_cast<std::uint32_t>(-120));
    ASSERT_EQ(input->UpdateActionMap(), NIIERR_OK);
    // X went from 5 to 0; Z left the range 100-1000.
    EXPECT_EQ(Queue(input), (Records{{2, 0}, {3, 0}, {4, 0}}));
    input->ReleaseActions();

    // Z was already outside its range after -120, so moving to -240 is no change and nothing is
    // queued. X stays at 0 and is silent too.
    mouse->PushEvent(platform::kInputMouseOffsetZ, static_cast<std::uint32_t>(-240));
    ASSERT_EQ(input->UpdateActionMap(), NIIERR_OK);
    EXPECT_EQ(Queue(input), (Records{}));
}

TEST_F(ActionMapTest, PadAxesReportInsideTheirRange) {
    auto pad = backend.AddGamePad("Pad");
    Add(5, kPadAxis, 0, 0, 50, 100);
    NiDI8InputSystem* input = Start();
    ASSERT_NE(input, nullptr);
    ASSERT_EQ(input->SetActionMap(map), NIIERR_OK);
    pad->PushEvent(0, 100, 0);
    ASSERT_EQ(input->UpdateActionMap(), NIIERR_OK);
    pad->PushEvent(0, 10, 0);
    ASSERT_EQ(input->UpdateActionMap(), NIIERR_OK);
    pad->PushEvent(0, static_cast<std::uint32_t>(-100), 0);
    ASSERT_EQ(input->UpdateActionMap(), NIIERR_OK);
    // With the range 50 to 100, the value 100 is reported as it is, 10 leaves the range and gives
    // a single 0, and -100 is still outside, so it adds no third record.
    EXPECT_EQ(Queue(input), (Records{{5, 100}, {5, 0}}));
    EXPECT_EQ(input->GetFirstAction()->m_uiDeviceID, 0u) << "description 0, sub-index 0";
}

TEST_F(ActionMapTest, BadMappingsAreReported) {
    NiAction* first = Add(1, kKey, KEY_A);
    NiAction* twice = Add(2, kKey, KEY_A);
    // Two bad mouse actions, an axis index past the last axis and a button number of 8. The mouse
    // keeps one last error, so the check below does not tell which of them set it.
    Add(3, kMouseAxis, NiInputMouse::AXIS_COUNT);
    Add(4, kMouseButton, 8);
    NiDI8InputSystem* input = Start();
    ASSERT_NE(input, nullptr);
    // The system returns one general code; the cause has to be read from the last error of each
    // device.
    EXPECT_EQ(input->SetActionMap(map), NIIERR_MAPPINGFAILED);
    EXPECT_EQ(input->GetKeyboard()->GetLastError(), NIIERR_CONTROLMAPPEDTWICE);
    EXPECT_EQ(input->GetMouse()->GetLastError(), NIIERR_MOUSEMAPPINGFAILED);
    // The first action keeps the key. The second is marked and left out, so the keyboard's list
    // holds one entry even though the call as a whole failed.
    EXPECT_EQ(first->GetFlags() & NiAction::MAPPED_TWICE, 0u);
    EXPECT_NE(twice->GetFlags() & NiAction::MAPPED_TWICE, 0u);
    EXPECT_EQ(input->GetKeyboard()->GetActionList()->GetSize(), 1u);
}

TEST_F(ActionMapTest, ANullMapLeavesTheMappedMode) {
    Add(1, kKey, KEY_A);
    NiDI8InputSystem* input = Start();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->UpdateActionMap(), NIIERR_NOACTIONMAP);
    ASSERT_EQ(input->SetActionMap(map), NIIERR_OK);
    keyboard->SetKey(0x1E, true);
    ASSERT_EQ(input->UpdateActionMap(), NIIERR_OK);
    // Makes sure a record is waiting, so the count of 0 below shows that leaving the mode drops
    // queued records.
    ASSERT_EQ(input->GetActionCount(), 1u);

    // A null map is a valid request, not an error: the system goes back to immediate mode and
    // gives up its pool and the devices' action lists.
    EXPECT_EQ(input->SetActionMap(nullptr), NIIERR_OK);
    EXPECT_EQ(input->GetMode(), NiInputSystem::IMMEDIATE);
    EXPECT_FALSE(input->HasActionPool());
    EXPECT_EQ(input->GetActionCount(), 0u);
    EXPECT_EQ(input->GetKeyboard()->GetActionList(), nullptr);
    EXPECT_EQ(input->UpdateActionMap(), NIIERR_NOACTIONMAP);
}

TEST_F(ActionMapTest, ALostDeviceIsReportedByTheActionUpdate) {
    Add(1, kKey, KEY_A);
    NiDI8InputSystem* input = Start();
    ASSERT_NE(input, nullptr);
    ASSERT_EQ(input->SetActionMap(map), NIIERR_OK);
    // Losing the mouse is not enough on its own, since it could be acquired again; the second line
    // makes that fail too. Only a key is mapped, so the update reports a lost device even when no
    // action uses it.
    mouse->Lose();
    mouse->acquireResult = platform::kInputErrOtherAppHasPriority;
    EXPECT_EQ(input->UpdateActionMap(), NIIERR_DEVICELOST);
}

} // namespace
