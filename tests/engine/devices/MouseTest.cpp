/*
 * Drives the engine's mouse device against a fake input device. Each test queues raw events or
 * failures on the fake, calls UpdateDevice, then checks the axes, button states and modifier word
 * the mouse reports. A queued event has no effect until the next UpdateDevice, and a press or
 * release shows for one update, so the order of pushes, updates and checks is what the tests are
 * about. Later tests inject overflow, loss and read errors and check that held buttons are let go.
 */
#include "InputTestSupport.h"

#include "engine/devices/NiInputDI8Mouse.h"

namespace {

using platform::kInputMouseOffsetButton0;

class MouseTest : public ::testing::Test {
protected:
    // The fake device already exists here, made by its member initializer, so the mouse can set it
    // up while being constructed.
    void SetUp() override {
        description = new NiDI8InputSystem::DI8Description;
        mouse = new NiInputDI8Mouse(description, device, kFlags);
    }

    // Queues a raw button event; 0x80 is the high bit that marks a button as down. Call
    // UpdateDevice before looking at the result.
    void Button(std::uint32_t button, bool down) {
        device->PushEvent(kInputMouseOffsetButton0 + button, down ? 0x80 : 0x00);
    }
    bool Pressed(std::uint32_t button) const {
        std::uint32_t modifiers = 0;
        return mouse->WasButtonPressed(button, modifiers);
    }
    bool Released(std::uint32_t button) const {
        std::uint32_t modifiers = 0;
        return mouse->WasButtonReleased(button, modifiers);
    }
    bool Down(std::uint32_t button) const {
        std::uint32_t modifiers = 0;
        return mouse->IsButtonDown(button, modifiers);
    }

    static constexpr std::uint32_t kFlags = NiInputSystem::FOREGROUND | NiInputSystem::NONEXCLUSIVE;
    std::shared_ptr<platform::FakeInputDevice> device = platform::FakeInputBackend().AddMouse();
    NiPointer<NiDI8InputSystem::DI8Description> description;
    NiPointer<NiInputDI8Mouse> mouse;
};

TEST_F(MouseTest, ConstructionSetsABufferOf64Events) {
    EXPECT_EQ(device->dataFormat, platform::InputDataFormat::Mouse);
    EXPECT_EQ(device->properties.at(platform::InputProperty::BufferSize), 64u);
    EXPECT_TRUE(device->acquired);
    EXPECT_EQ(mouse->GetLastError(), NIIERR_OK);

    // The failure has to be planted before construction, because the constructor is what sets the
    // buffer size; its outcome is then read through GetLastError.
    auto failing = platform::FakeInputBackend().AddMouse();
    failing->setBufferSizeResult = platform::kInputErrInvalidParam;
    NiPointer<NiInputDI8Mouse> other = new NiInputDI8Mouse(description, failing, kFlags);
    EXPECT_EQ(other->GetLastError(), NIIERR_DEVICESETUPFAILED);
}

// Relative motion adds up within one update: 3 - 1 = 2 on X, 120 + 120 = 240 on the wheel. The
// event at offset 40 must neither alter an axis nor make the update fail.
TEST_F(MouseTest, MotionAndWheelAreSummedPerUpdate) {
    device->PushEvent(platform::kInputMouseOffsetX, 3);
    device->PushEvent(platform::kInputMouseOffsetX, static_cast<std::uint32_t>(-1));
    device->PushEvent(platform::kInputMouseOffsetY, 5);
    device->PushEvent(platform::kInputMouseOffsetZ, 120);
    device->PushEvent(platform::kInputMouseOffsetZ, 120);
    device->PushEvent(40, 7); // an offset of no control
    ASSERT_EQ(mouse->UpdateDevice(), NIIERR_OK);
    std::int32_t x = 0, y = 0, z = 0;
    mouse->GetPositionDelta(x, y, z);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 5);
    EXPECT_EQ(z, 240);

    // With no new events the deltas fall back to 0 and the wheel's 240 moves to the previous
    // value.
    ASSERT_EQ(mouse->UpdateDevice(), NIIERR_OK);
    mouse->GetPositionDelta(x, y, z);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(z, 0);
    EXPECT_EQ(mouse->GetAxis(NiInputMouse::AXIS_Z)->m_iPrevValue, 240);
    EXPECT_GE(device->flushCalls, 2);
}

TEST_F(MouseTest, ButtonHeldAcrossUpdates) {
    Button(0, true);
    ASSERT_EQ(mouse->UpdateDevice(), NIIERR_OK);
    EXPECT_TRUE(Pressed(0));
    EXPECT_TRUE(Down(0));
    EXPECT_EQ(mouse->GetModifiers(), 0x1u);

    // Pressed covers the update in which the button went down; Down lasts until the release.
    ASSERT_EQ(mouse->UpdateDevice(), NIIERR_OK);
    EXPECT_FALSE(Pressed(0));
    EXPECT_TRUE(Down(0));

    Button(0, false);
    ASSERT_EQ(mouse->UpdateDevice(), NIIERR_OK);
    EXPECT_TRUE(Released(0));
    EXPECT_EQ(mouse->GetModifiers(), 0u);

    ASSERT_EQ(mouse->UpdateDevice(), NIIERR_OK);
    EXPECT_FALSE(Released(0));
    EXPECT_FALSE(Pressed(8));
    EXPECT_FALSE(Down(8));
}

// Both events arrive in one update, yet the release is held back to the following one, so that a
// fast click is still seen as a press.
TEST_F(MouseTest, AClickBetweenTwoUpdatesIsPressedThenReleased) {
    Button(1, true);
    Button(1, false);
    ASSERT_EQ(mouse->UpdateDevice(), NIIERR_OK);
    EXPECT_TRUE(Pressed(1));
    EXPECT_FALSE(Released(1));

    ASSERT_EQ(mouse->UpdateDevice(), NIIERR_OK);
    EXPECT_FALSE(Down(1));
    EXPECT_TRUE(Released(1));

    ASSERT_EQ(mouse->UpdateDevice(), NIIERR_OK);
    EXPECT_FALSE(Released(1));
}

// The second press cancels the held-back release: the next update finds the button down and
// reports no release.
TEST_F(MouseTest, ClickThenPressAgainStaysDown) {
    Button(0, true);
    Button(0, false);
    Button(0, true);
    ASSERT_EQ(mouse->UpdateDevice(), NIIERR_OK);
    EXPECT_TRUE(Pressed(0));
    ASSERT_EQ(mouse->UpdateDevice(), NIIERR_OK);
    EXPECT_TRUE(Down(0));
    EXPECT_FALSE(Released(0));
    // Its next release is an ordinary one.
    Button(0, false);
    ASSERT_EQ(mouse->UpdateDevice(), NIIERR_OK);
    EXPECT_TRUE(Released(0));
}

TEST_F(MouseTest, ButtonsRecordTheWordAtTheirPress) {
    Button(0, true);
    ASSERT_EQ(mouse->UpdateDevice(), NIIERR_OK);
    mouse->SetModifiers(mouse->GetModifiers() | 0x4100); // keyboard Shift and Ctrl, as synced
    // Button 2 records the word as it stood before its own bit joined: 0x1 | 0x4100 = 0x4101. Its
    // bit 0x4 then makes the shared word 0x4105.
    Button(2, true);
    ASSERT_EQ(mouse->UpdateDevice(), NIIERR_OK);
    std::uint32_t modifiers = 0;
    EXPECT_TRUE(mouse->WasButtonPressed(2, modifiers));
    EXPECT_EQ(modifiers, 0x4101u);
    EXPECT_EQ(mouse->GetModifiers(), 0x4105u);
    Button(2, false);
    ASSERT_EQ(mouse->UpdateDevice(), NIIERR_OK);
    EXPECT_TRUE(mouse->WasButtonReleased(2, modifiers));
    EXPECT_EQ(modifiers, 0u);
    // On release the current record is cleared and the press's word moves to the previous one.
    EXPECT_EQ(mouse->GetButton(2)->m_uiPrevModifiers, 0x4101u);
}

TEST_F(MouseTest, OverflowReleasesHeldButtons) {
    TraceRecorder traces;
    Button(0, true);
    ASSERT_EQ(mouse->UpdateDevice(), NIIERR_OK);
    // This release is lost with the overflowing buffer, so the mouse has to let go of button 0 by
    // itself or it would stay down.
    Button(0, false);
    device->nextDataResult = platform::kInputErrBufferOverflow;
    EXPECT_EQ(mouse->UpdateDevice(), NIIERR_DEVICEREADFAILED);
    EXPECT_TRUE(Released(0));
    EXPECT_EQ(mouse->GetModifiers(), 0u);
    EXPECT_FALSE(device->acquired);
    EXPECT_TRUE(device->events.empty()) << "the buffer is flushed";
    EXPECT_TRUE(traces.Contains("Mouse> BUFFER OVERFLOW!\n"));

    EXPECT_EQ(mouse->UpdateDevice(), NIIERR_OK) << "acquired again at the next update";
    EXPECT_FALSE(Released(0));
}

TEST_F(MouseTest, ReadFailuresTellLostFromBroken) {
    Button(3, true);
    ASSERT_EQ(mouse->UpdateDevice(), NIIERR_OK);
    // The device is lost and cannot be acquired again, which gives DEVICELOST; below, acquiring
    // works but the read fails, which gives DEVICEREADFAILED.
    device->Lose();
    device->acquireResult = platform::kInputErrOtherAppHasPriority;
    EXPECT_EQ(mouse->UpdateDevice(), NIIERR_DEVICELOST);
    EXPECT_TRUE(Released(3));

    device->acquireResult = platform::kInputOk;
    device->nextDataResult = platform::kInputErrGeneric;
    EXPECT_EQ(mouse->UpdateDevice(), NIIERR_DEVICEREADFAILED);
    EXPECT_FALSE(Released(3)) << "a release shows once";
}

} // namespace
