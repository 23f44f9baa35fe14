/*
 * Drives NiInputDI8GamePad through a fake device and checks the buttons and axes it reports. A
 * test queues events with Event, calls UpdateDevice to have them read, and then looks at the pad;
 * nothing queued shows before that call. Pressed, released and changed describe the latest update,
 * while held lasts until a release arrives. Failures are staged by setting result codes on the
 * same fake device.
 */
#include "InputTestSupport.h"

#include "engine/devices/NiInputDI8GamePad.h"

namespace {

constexpr std::uint32_t kPov = 8;

class GamePadTest : public ::testing::Test {
protected:
    void SetUp() override { Build(); }
    // Makes a new pad on whatever device is current. A test that needs a fault during construction
    // replaces the device, sets the fault and calls this again.
    void Build() {
        description = new NiDI8InputSystem::DI8Description;
        pad = new NiInputDI8GamePad(description, device, -100, 100);
    }
    void Event(std::uint32_t action, std::uint32_t value) { device->PushEvent(0, value, action); }
    // The D-pad buttons held, as bits 0 up, 1 down, 2 left, 3 right.
    std::uint32_t DPad() const {
        std::uint32_t held = 0;
        for (std::uint32_t button = 0; button < 4; ++button) {
            held |= pad->IsButtonDown(button) ? 1u << button : 0;
        }
        return held;
    }

    // Initialised with the fixture object, so the device exists by the time SetUp builds the pad
    // on it.
    std::shared_ptr<platform::FakeInputDevice> device =
        platform::FakeInputBackend().AddGamePad("Pad");
    NiPointer<NiDI8InputSystem::DI8Description> description;
    NiPointer<NiInputDI8GamePad> pad;
};

// The range of -100 to 100 passed in Build must reach both the raw and the mapped limits of each
// axis. An axis number past the end gives a null pointer, not a failure.
TEST_F(GamePadTest, ConstructionSetsTheDeadZoneAndTheRanges) {
    EXPECT_EQ(device->properties.at(platform::InputProperty::DeadZone), 2500u);
    EXPECT_TRUE(device->acquired);
    for (std::uint32_t axis = 0; axis < NiInputGamePad::NIGP_NUMAXES; ++axis) {
        EXPECT_EQ(pad->GetAxis(axis)->m_iRawMin, -100);
        EXPECT_EQ(pad->GetAxis(axis)->m_iRawMax, 100);
        EXPECT_EQ(pad->GetAxis(axis)->m_iLow, -100);
        EXPECT_EQ(pad->GetAxis(axis)->m_iHigh, 100);
    }
    EXPECT_EQ(pad->GetButtonCount(), 16u);
    EXPECT_EQ(pad->GetAxis(8), nullptr);
}

TEST_F(GamePadTest, AFailedDeadZoneIsOnlyAWarning) {
    TraceRecorder traces;
    device = platform::FakeInputBackend().AddGamePad("Pad");
    // Must be set before Build, because the constructor is what sets the dead zone. The axis
    // ranges are still filled in afterwards.
    device->setDeadZoneResult = platform::kInputErrGeneric;
    Build();
    EXPECT_TRUE(traces.Contains("DI8GamePad> Warning - Set DeadZone failed!\n"));
    EXPECT_EQ(device->acquireCalls, 0) << "no acquisition follows the warning";
    EXPECT_EQ(pad->GetAxis(0)->m_iRawMax, 100);
}

// Angles are hundredths of a degree, clockwise from up, so 4500 is up and right: 0x1 | 0x8 = 0x9.
// The centred value releases all four.
TEST_F(GamePadTest, DPadAnglesHoldTheirButtons) {
    struct Case {
        std::uint32_t angle;
        std::uint32_t held;
    };
    const Case cases[] = {{0, 0x1},     {4500, 0x9},  {9000, 0x8},
                          {13500, 0xA}, {18000, 0x2}, {22500, 0x6},
                          {27000, 0x4}, {31500, 0x5}, {platform::kInputPovCentred, 0x0}};
    for (const Case& c : cases) {
        Event(kPov, c.angle);
        ASSERT_EQ(pad->UpdateDevice(), NIIERR_OK);
        EXPECT_EQ(DPad(), c.held) << c.angle;
        // One angle event writes all four buttons, so each counts as changed even if it stays as
        // it was, as right does between 4500 and 9000.
        EXPECT_EQ(pad->GetChangedButtons() & 0xF, 0xFu);
    }
    Event(kPov, 4500);
    ASSERT_EQ(pad->UpdateDevice(), NIIERR_OK);
    Event(kPov, 1234); // not a direction: nothing changes
    ASSERT_EQ(pad->UpdateDevice(), NIIERR_OK);
    EXPECT_EQ(DPad(), 0x9u);
}

// Moving from one angle to the next must release what the new angle lacks without pressing again
// what both share.
TEST_F(GamePadTest, UpRightThenRightReleasesUp) {
    Event(kPov, 4500);
    ASSERT_EQ(pad->UpdateDevice(), NIIERR_OK);
    EXPECT_TRUE(pad->ButtonWasPressed(NiInputGamePad::NIGP_DPAD_UP));
    Event(kPov, 9000);
    ASSERT_EQ(pad->UpdateDevice(), NIIERR_OK);
    EXPECT_FALSE(pad->IsButtonDown(NiInputGamePad::NIGP_DPAD_UP));
    EXPECT_TRUE(pad->ButtonWasReleased(NiInputGamePad::NIGP_DPAD_UP));
    EXPECT_TRUE(pad->IsButtonDown(NiInputGamePad::NIGP_DPAD_RIGHT));
    EXPECT_FALSE(pad->ButtonWasPressed(NiInputGamePad::NIGP_DPAD_RIGHT)) << "held since 4500";
}

TEST_F(GamePadTest, ButtonActionsDriveTheirButtons) {
    // The order matters: entry i belongs to action 9 + i, so the twelve entries cover actions 9 to
    // 20.
    const std::uint32_t buttons[] = {
        NiInputGamePad::NIGP_RUP,    NiInputGamePad::NIGP_RDOWN,  NiInputGamePad::NIGP_RLEFT,
        NiInputGamePad::NIGP_RRIGHT, NiInputGamePad::NIGP_L1,     NiInputGamePad::NIGP_R1,
        NiInputGamePad::NIGP_START,  NiInputGamePad::NIGP_SELECT, NiInputGamePad::NIGP_L2,
        NiInputGamePad::NIGP_R2,     NiInputGamePad::NIGP_A,      NiInputGamePad::NIGP_B};
    for (std::uint32_t i = 0; i < 12; ++i) {
        // 0x80 presses and 0 releases. Releasing within the same round leaves nothing held, so the
        // next round's masks contain a single bit.
        Event(9 + i, 0x80);
        ASSERT_EQ(pad->UpdateDevice(), NIIERR_OK);
        EXPECT_TRUE(pad->ButtonWasPressed(buttons[i])) << "action " << 9 + i;
        EXPECT_EQ(pad->GetHeldMask(), 1u << buttons[i]);
        EXPECT_EQ(pad->GetPressedMask(), 1u << buttons[i]);
        EXPECT_EQ(pad->GetButton(buttons[i])->m_ucValue, 255);
        Event(9 + i, 0);
        ASSERT_EQ(pad->UpdateDevice(), NIIERR_OK);
        EXPECT_TRUE(pad->ButtonWasReleased(buttons[i]));
        EXPECT_EQ(pad->GetHeldMask(), 0u);
    }
    Event(21, 0x80); // no such action
    ASSERT_EQ(pad->UpdateDevice(), NIIERR_OK);
    EXPECT_EQ(pad->GetHeldMask(), 0u);
    // Buttons run from 0 to 15; 16 is the first number past them and reads as not down.
    EXPECT_FALSE(pad->IsButtonDown(16));
}

TEST_F(GamePadTest, AxisActionsMapIntoTheRange) {
    Event(0, 100);
    // Event data is unsigned, so -100 travels as its 32-bit two's complement and must be read back
    // as signed.
    Event(1, static_cast<std::uint32_t>(-100));
    Event(2, 10);
    Event(3, 60);
    // Small readings are dropped and the rest stretched to fill the range: 10 becomes 0, 60
    // becomes 50, and the ends stay at 100 and -100.
    ASSERT_EQ(pad->UpdateDevice(), NIIERR_OK);
    EXPECT_EQ(pad->GetAxisValue(0), 100);
    EXPECT_EQ(pad->GetAxisValue(1), -100);
    EXPECT_EQ(pad->GetAxisValue(2), 0);
    EXPECT_EQ(pad->GetAxisValue(3), 50);
    EXPECT_EQ(pad->GetChangedAxes(), 0xFu);
    // For a number past the axes this returns 0, where GetAxis returns null.
    EXPECT_EQ(pad->GetAxisValue(9), 0);

    // Bit n turns round axis n. The same reading of 100 as before now gives -100.
    pad->SetInvertMask(0x1);
    Event(0, 100);
    ASSERT_EQ(pad->UpdateDevice(), NIIERR_OK);
    EXPECT_EQ(pad->GetAxisValue(0), -100);
    EXPECT_EQ(pad->GetAxis(1)->m_iPrevValue, -100) << "unchanged axes move on";
}

// A button counts as down from a value of 32, yet 31 is still stored. A button's modifier word
// holds the other buttons held, without itself: B records A's bit, while the pad's own word has
// both.
TEST_F(GamePadTest, ButtonValuesAndModifierWords) {
    pad->SetButton(NiInputGamePad::NIGP_A, 31);
    EXPECT_FALSE(pad->IsButtonDown(NiInputGamePad::NIGP_A));
    EXPECT_EQ(pad->GetButton(NiInputGamePad::NIGP_A)->m_ucValue, 31);
    pad->SetButton(NiInputGamePad::NIGP_A, 32);
    EXPECT_TRUE(pad->IsButtonDown(NiInputGamePad::NIGP_A));
    pad->SetButton(NiInputGamePad::NIGP_B, 200);
    EXPECT_EQ(pad->GetButton(NiInputGamePad::NIGP_B)->m_uiModifiers, 1u << NiInputGamePad::NIGP_A);
    EXPECT_EQ(pad->GetModifiers(), (1u << NiInputGamePad::NIGP_A) | (1u << NiInputGamePad::NIGP_B));

    pad->ReleaseButton(NiInputGamePad::NIGP_A);
    // Releasing A also takes its bit out of the word B already stored, so that word follows the
    // present state and not the moment B went down.
    EXPECT_EQ(pad->GetButton(NiInputGamePad::NIGP_B)->m_uiModifiers, 0u);
    EXPECT_EQ(pad->GetModifiers(), 1u << NiInputGamePad::NIGP_B);
    pad->SetButton(40, 255); // past the buttons: ignored
    pad->ReleaseButton(40);
    EXPECT_EQ(pad->GetHeldMask(), 1u << NiInputGamePad::NIGP_B);
}

TEST_F(GamePadTest, AnUpdateWithoutEventsMovesEverythingOn) {
    Event(9, 0x80);
    ASSERT_EQ(pad->UpdateDevice(), NIIERR_OK);
    // The queue is empty this time. The update must still run, or the press would go on being
    // reported as new.
    ASSERT_EQ(pad->UpdateDevice(), NIIERR_OK);
    EXPECT_TRUE(pad->IsButtonDown(NiInputGamePad::NIGP_RUP));
    EXPECT_FALSE(pad->ButtonWasPressed(NiInputGamePad::NIGP_RUP));
    EXPECT_EQ(pad->GetPressedMask(), 0u);
    EXPECT_GE(device->pollCalls, 2);
}

// Even entries press and odd ones release. The first update takes entries 0 to 16 and ends on a
// press; the three left are a release, a press and a release, so the second update ends with the
// button up.
TEST_F(GamePadTest, ReadsAtMost17EventsPerUpdate) {
    for (int i = 0; i < 20; ++i) {
        Event(9, i % 2 == 0 ? 0x80 : 0);
    }
    ASSERT_EQ(pad->UpdateDevice(), NIIERR_OK);
    EXPECT_EQ(device->largestRead, 17u);
    EXPECT_EQ(device->events.size(), 3u);
    EXPECT_TRUE(pad->IsButtonDown(NiInputGamePad::NIGP_RUP)) << "event 17 pressed it";
    ASSERT_EQ(pad->UpdateDevice(), NIIERR_OK);
    EXPECT_FALSE(pad->IsButtonDown(NiInputGamePad::NIGP_RUP));
}

TEST_F(GamePadTest, UnpluggedAndFailingPads) {
    Event(9, 0x80);
    // The press is already queued when the device is lost. It must stay in the queue through the
    // failed update and take effect once the device can be acquired again.
    device->acquired = false;
    device->acquireResult = platform::kInputErrUnplugged;
    EXPECT_EQ(pad->UpdateDevice(), NIIERR_UNPLUGGED);
    EXPECT_EQ(pad->GetStatus(), NiInputDevice::STATUS_UNPLUGGED);
    EXPECT_FALSE(pad->IsButtonDown(NiInputGamePad::NIGP_RUP)) << "the state is kept";

    device->acquireResult = platform::kInputOk;
    EXPECT_EQ(pad->UpdateDevice(), NIIERR_OK);
    EXPECT_EQ(pad->GetStatus(), NiInputDevice::STATUS_READY);
    EXPECT_TRUE(pad->IsButtonDown(NiInputGamePad::NIGP_RUP));

    // Acquire, poll and read are made to fail one at a time, each result being reset before the
    // next, so the returned code belongs to one step. A failed acquire or poll gives
    // NIIERR_INVALIDDEVICE, a failed read its own code.
    device->acquireResult = platform::kInputErrGeneric;
    EXPECT_EQ(pad->UpdateDevice(), NIIERR_INVALIDDEVICE);
    device->acquireResult = platform::kInputOk;
    device->pollResult = platform::kInputErrGeneric;
    EXPECT_EQ(pad->UpdateDevice(), NIIERR_INVALIDDEVICE);
    device->pollResult = platform::kInputOk;
    device->nextDataResult = platform::kInputErrGeneric;
    EXPECT_EQ(pad->UpdateDevice(), NIIERR_DEVICEREADFAILED);
}

} // namespace
