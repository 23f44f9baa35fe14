// The input system over the SDL input service, driven by events pushed into SDL (SDL's
// offscreen video driver; game pads are SDL virtual joysticks).

#include "InputTestSupport.h"

#include "platform/KeyCodes.h"
#include "platform/SdlInputBackend.h"
#include "platform/SdlInputInjection.h"

#include <list>
#include <optional>

namespace {

using platform::SdlInputSession;
using platform::SdlVirtualPad;

// Dereferences the lookup result without a check, so pass only keys that the platform key table
// lists.
int Scancode(std::uint8_t engineKey) {
    return platform::FindKeyByEngineKey(engineKey)->sdlScancode;
}

// Tests push events through session, call UpdateAllDevices once per simulated frame, then query
// the devices. params is filled in SetUp but read only when Start creates the system, so a test
// can still change it in between, as the axis range test does.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        session.emplace(true);
        ASSERT_TRUE(session->IsReady()) << session->GetError();
        // The parameters hold the address of the backend member, so backend has to outlive the
        // input system created from them.
        params.SetInputBackend(&backend);
        params.SetOwnerWindow(session->GetWindow());
        params.SetKeyboardFlags(NiInputSystem::FOREGROUND | NiInputSystem::NONEXCLUSIVE);
        params.SetMouseFlags(NiInputSystem::FOREGROUND | NiInputSystem::NONEXCLUSIVE);
    }
    void TearDown() override {
        // Teardown order matters: the input system goes first because it reads from the backend
        // and the pads, then the virtual pads, and the session last, because the pads and the
        // event queue belong to the SDL it runs.
        input = nullptr;
        pads.clear();
        SdlInputSession::DrainEvents();
        session.reset();
    }

    // Creates the system and opens what the program opens: mouse, keyboard, pad 0.
    NiInputSystem* Start() {
        input = NiInputSystem::Create(&params);
        // ASSERT macros return void and cannot be used in a function that returns a pointer, hence
        // EXPECT with an explicit null return. Callers wrap Start in ASSERT_NE to stop the test.
        EXPECT_NE(input, nullptr);
        if (!input) {
            return nullptr;
        }
        EXPECT_EQ(input->CheckEnumerationStatus(), NIIERR_OK);
        // The offscreen window never gets SDL's focus; the service learns it from the
        // window event, as it would from a desktop's.
        EXPECT_TRUE(session->PushFocus(true));
        EXPECT_NE(input->OpenMouse(), nullptr);
        EXPECT_NE(input->OpenKeyboard(), nullptr);
        // The result is ignored because the keyboard and mouse tests attach no pad. Tests that
        // need slot 0 fetch the pad themselves and check it.
        input->OpenGamePad(0, 0);
        return input;
    }

    // Optional, so that the session starts in SetUp and ends at a chosen point in TearDown instead
    // of living exactly as long as the fixture.
    std::optional<SdlInputSession> session;
    // A list keeps its elements in place, so the references that tests take from emplace_back stay
    // valid when more pads are added.
    std::list<SdlVirtualPad> pads;
    platform::SdlInputBackend backend;
    NiDI8InputSystem::DI8CreateParams params;
    NiInputSystemPtr input;
};

// Edge queries such as KeyWentDown compare one update with the one before, while KeyIsDown gives
// the current state. Left shift is never released here, so it stays held through the later steps.
TEST_F(SdlInputTest, KeysAcrossFrames) {
    ASSERT_NE(Start(), nullptr);
    NiInputKeyboard* keyboard = input->GetKeyboard();

    ASSERT_TRUE(session->PushKey(Scancode(KEY_A), true));
    ASSERT_TRUE(session->PushKey(Scancode(KEY_LSHIFT), true));
    ASSERT_EQ(input->UpdateAllDevices(), NIIERR_OK);
    EXPECT_TRUE(keyboard->KeyWentDown(KEY_A));
    EXPECT_TRUE(keyboard->KeyIsDown(KEY_A));
    // An exact comparison: A is held too but must not add any modifier bit.
    EXPECT_EQ(keyboard->GetModifiers(), InputModifier::LSHIFT);

    // A repeat arrives as another key-down event. It must leave the key held without counting as a
    // new press, or holding a key would trigger its action again and again.
    ASSERT_TRUE(session->PushKey(Scancode(KEY_A), true, true)); // key repeat
    ASSERT_EQ(input->UpdateAllDevices(), NIIERR_OK);
    EXPECT_TRUE(keyboard->KeyIsDown(KEY_A));
    EXPECT_FALSE(keyboard->KeyWentDown(KEY_A));

    ASSERT_TRUE(session->PushKey(Scancode(KEY_A), false));
    ASSERT_EQ(input->UpdateAllDevices(), NIIERR_OK);
    EXPECT_TRUE(keyboard->KeyWasReleased(KEY_A));
    EXPECT_FALSE(keyboard->KeyIsDown(KEY_A));

    // A tap shorter than a frame still shows as pressed, then as released.
    ASSERT_TRUE(session->PushKey(Scancode(KEY_NUMPADENTER), true));
    // Press and release are both queued before a single update. If the release were applied at
    // once, the frame would see no press at all, so it has to wait for the next update.
    ASSERT_TRUE(session->PushKey(Scancode(KEY_NUMPADENTER), false));
    ASSERT_EQ(input->UpdateAllDevices(), NIIERR_OK);
    EXPECT_TRUE(keyboard->KeyWentDown(KEY_NUMPADENTER));
    // The keypad's Enter and the main Return key are separate keys, so pressing one must not show
    // as the other.
    EXPECT_FALSE(keyboard->KeyIsDown(KEY_RETURN));
    // Nothing is pushed before this update; the release it reports is the one held back from the
    // previous frame.
    ASSERT_EQ(input->UpdateAllDevices(), NIIERR_OK);
    EXPECT_TRUE(keyboard->KeyWasReleased(KEY_NUMPADENTER));
}

// Covers the three kinds of mouse data: movement and wheel summed over a frame, button edges with
// the modifiers held at that time, and the absolute cursor position, which is read from the
// backend and not from the mouse device.
TEST_F(SdlInputTest, MouseButtonsPositionAndWheel) {
    ASSERT_NE(Start(), nullptr);
    NiInputMouse* mouse = input->GetMouse();

    // Pushed ahead of the click so that control is already down when the button event is handled
    // within the same frame.
    ASSERT_TRUE(session->PushKey(Scancode(KEY_LCONTROL), true));
    // The first pair is the absolute position, the second the relative movement. The deltas of
    // both events add up to 4 + 6 = 10 and -3 + 2 = -1, while the cursor ends at the last absolute
    // position, 106, 52.
    ASSERT_TRUE(session->PushMouseMotion(100, 50, 4, -3));
    ASSERT_TRUE(session->PushMouseMotion(106, 52, 6, 2));
    ASSERT_TRUE(session->PushMouseButton(platform::kSdlMouseLeft, true, 106, 52));
    ASSERT_TRUE(session->PushMouseWheel(-1));
    ASSERT_EQ(input->UpdateAllDevices(), NIIERR_OK);

    std::int32_t dx = 0, dy = 0, wheel = 0;
    mouse->GetPositionDelta(dx, dy, wheel);
    EXPECT_EQ(dx, 10);
    EXPECT_EQ(dy, -1);
    // One wheel step counts as 120 units, so a push of -1 reads as -120.
    EXPECT_EQ(wheel, -120);
    std::uint32_t modifiers = 0;
    EXPECT_TRUE(mouse->WasButtonPressed(0, modifiers));
    // Keyboard modifiers sit in their own bits of a mouse result, moved up by
    // MOUSE_KEYBOARD_SHIFT, so left control has to be shifted before comparing.
    EXPECT_EQ(modifiers, InputModifier::LCONTROL << InputModifier::MOUSE_KEYBOARD_SHIFT);
    int x = 0, y = 0;
    ASSERT_TRUE(backend.GetCursorPosition(x, y));
    EXPECT_EQ(x, 106);
    EXPECT_EQ(y, 52);

    // Right and middle keep the engine's order (1 right, 2 middle).
    ASSERT_TRUE(session->PushMouseButton(platform::kSdlMouseRight, true, 106, 52));
    ASSERT_TRUE(session->PushMouseButton(platform::kSdlMouseMiddle, true, 106, 52));
    // Released in the same frame in which two other buttons go down, which shows that each button
    // keeps its own state.
    ASSERT_TRUE(session->PushMouseButton(platform::kSdlMouseLeft, false, 106, 52));
    ASSERT_EQ(input->UpdateAllDevices(), NIIERR_OK);
    EXPECT_TRUE(mouse->WasButtonPressed(1, modifiers));
    EXPECT_TRUE(mouse->WasButtonPressed(2, modifiers));
    EXPECT_TRUE(mouse->WasButtonReleased(0, modifiers));
    mouse->GetPositionDelta(dx, dy, wheel);
    // Deltas cover one frame. The button events carry coordinates but no movement, so the totals
    // of the previous frame must be gone.
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(wheel, 0);

    // A click between two frames is seen as pressed, then released.
    ASSERT_TRUE(session->PushMouseButton(platform::kSdlMouseX1, true, 106, 52));
    ASSERT_TRUE(session->PushMouseButton(platform::kSdlMouseX1, false, 106, 52));
    ASSERT_EQ(input->UpdateAllDevices(), NIIERR_OK);
    EXPECT_TRUE(mouse->WasButtonPressed(3, modifiers));
    ASSERT_EQ(input->UpdateAllDevices(), NIIERR_OK);
    EXPECT_TRUE(mouse->WasButtonReleased(3, modifiers));
}

// The left button is held when the focus goes, which makes it possible to see what happens to
// input that was down at that moment.
TEST_F(SdlInputTest, LosingTheFocusAsksForReacquisition) {
    ASSERT_NE(Start(), nullptr);
    ASSERT_TRUE(session->PushMouseButton(platform::kSdlMouseLeft, true, 1, 1));
    ASSERT_EQ(input->UpdateAllDevices(), NIIERR_OK);

    ASSERT_TRUE(session->PushFocus(false));
    // The update reports the lost device instead of OK, which tells the caller to try
    // ReacquireDevices.
    EXPECT_EQ(input->UpdateAllDevices(), NIIERR_DEVICELOST);
    std::uint32_t modifiers = 0;
    // No button release was pushed. The loss of focus has to produce it, or the button would stay
    // down while its real release goes to another window.
    EXPECT_TRUE(input->GetMouse()->WasButtonReleased(0, modifiers));
    // Reacquiring fails as long as the window lacks the focus, so a caller has to keep trying
    // until it returns OK.
    EXPECT_EQ(input->ReacquireDevices(), NIIERR_DEVICELOST);

    ASSERT_TRUE(session->PushFocus(true));
    EXPECT_EQ(input->ReacquireDevices(), NIIERR_OK);
    EXPECT_EQ(input->UpdateAllDevices(), NIIERR_OK);
}

TEST_F(SdlInputTest, VirtualPadAxesStayInTheConfiguredRange) {
    SdlVirtualPad& pad = pads.emplace_back();
    ASSERT_TRUE(pad.IsAttached());
    // Has to come before Start, which passes params to Create.
    params.SetAxisRange(-1000, 1000);
    ASSERT_NE(Start(), nullptr);
    // Start has already opened slot 0 but dropped the result; opening it again must hand back a
    // usable pad.
    NiInputGamePad* gamePad = input->OpenGamePad(0, 0);
    ASSERT_NE(gamePad, nullptr);
    EXPECT_EQ(gamePad->GetStatus(), NiInputDevice::STATUS_READY);

    ASSERT_EQ(input->UpdateAllDevices(), NIIERR_OK);
    // An untouched stick rests at 0, the middle of -1000 to 1000.
    EXPECT_EQ(gamePad->GetAxisValue(0), 0);

    struct Case {
        std::int16_t raw;
        std::int32_t low; // the mapped value lies in [low, high]
        std::int32_t high;
    };
    // Both raw ends must reach the full range although -32768 has no positive counterpart. Half
    // deflection need only fall strictly inside the range, which leaves the exact curve open. 4000
    // lies in the dead zone: a plain linear mapping would give about 122, but 0 is required.
    const Case cases[] = {{32767, 1000, 1000}, {-32768, -1000, -1000}, {0, 0, 0},
                          {16384, 1, 999},     {-16384, -999, -1},     {4000, 0, 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(pad.SetAxis(SdlVirtualPad::LEFT_X, c.raw));
        ASSERT_TRUE(pad.SetAxis(SdlVirtualPad::RIGHT_Y, c.raw));
        ASSERT_EQ(input->UpdateAllDevices(), NIIERR_OK);
        // LEFT_X is read as engine axis 0 and RIGHT_Y as axis 3. Both get the same raw value, so
        // one interval serves for both.
        for (std::uint32_t axis : {0u, 3u}) {
            EXPECT_GE(gamePad->GetAxisValue(axis), c.low) << c.raw << " axis " << axis;
            EXPECT_LE(gamePad->GetAxisValue(axis), c.high) << c.raw << " axis " << axis;
        }
    }
}

TEST_F(SdlInputTest, VirtualPadButtonsAndDPad) {
    SdlVirtualPad& pad = pads.emplace_back();
    ASSERT_TRUE(pad.IsAttached());
    ASSERT_NE(Start(), nullptr);
    NiInputGamePad* gamePad = input->GetGamePad(0);
    ASSERT_NE(gamePad, nullptr);

    ASSERT_TRUE(pad.SetButton(SdlVirtualPad::A, true));
    ASSERT_TRUE(pad.SetButton(SdlVirtualPad::START, true));
    ASSERT_TRUE(pad.SetButton(SdlVirtualPad::DPAD_DOWN, true));
    ASSERT_TRUE(pad.SetButton(SdlVirtualPad::DPAD_LEFT, true));
    // SDL delivers a trigger as an axis, but the engine shows it as button R2. 30000 of at most
    // 32767 is well past the point where it counts as down.
    ASSERT_TRUE(pad.SetAxis(SdlVirtualPad::RIGHT_TRIGGER, 30000));
    ASSERT_EQ(input->UpdateAllDevices(), NIIERR_OK);
    EXPECT_TRUE(gamePad->ButtonWasPressed(NiInputGamePad::NIGP_RDOWN));
    EXPECT_TRUE(gamePad->ButtonWasPressed(NiInputGamePad::NIGP_START));
    EXPECT_TRUE(gamePad->IsButtonDown(NiInputGamePad::NIGP_DPAD_DOWN));
    EXPECT_TRUE(gamePad->IsButtonDown(NiInputGamePad::NIGP_DPAD_LEFT));
    // Down and left are held together as a diagonal; the direction opposite to down must stay off.
    EXPECT_FALSE(gamePad->IsButtonDown(NiInputGamePad::NIGP_DPAD_UP));
    EXPECT_TRUE(gamePad->IsButtonDown(NiInputGamePad::NIGP_R2));

    ASSERT_TRUE(pad.SetButton(SdlVirtualPad::A, false));
    ASSERT_TRUE(pad.SetButton(SdlVirtualPad::DPAD_LEFT, false));
    ASSERT_EQ(input->UpdateAllDevices(), NIIERR_OK);
    EXPECT_TRUE(gamePad->ButtonWasReleased(NiInputGamePad::NIGP_RDOWN));
    EXPECT_TRUE(gamePad->IsButtonDown(NiInputGamePad::NIGP_START));
    // START is still held from the previous frame, so it is down but no longer newly pressed.
    EXPECT_FALSE(gamePad->ButtonWasPressed(NiInputGamePad::NIGP_START));
    EXPECT_TRUE(gamePad->ButtonWasReleased(NiInputGamePad::NIGP_DPAD_LEFT));
    // Letting go of left turns the diagonal back into plain down, which must not be released along
    // with it.
    EXPECT_TRUE(gamePad->IsButtonDown(NiInputGamePad::NIGP_DPAD_DOWN));

    pad.Detach();
    SdlInputSession::Pump();
    EXPECT_EQ(input->UpdateAllDevices(), NIIERR_OK) << "an unplugged pad does not stop the frame";
    // The pad object obtained earlier stays usable after the unplugging and reports the change
    // through its status.
    EXPECT_EQ(gamePad->GetStatus(), NiInputDevice::STATUS_UNPLUGGED);
}

// Start opens just slot 0, yet with ten pads attached each slot up to MAX_GAMEPADS must hold a
// pad, and keyboard and mouse must still open and update.
TEST_F(SdlInputTest, TenPadsNeverBlockStartUp) {
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(pads.emplace_back().IsAttached());
    }
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(input->GetLastError(), NIIERR_OK);
    for (std::uint32_t slot = 0; slot < NiInputSystem::MAX_GAMEPADS; ++slot) {
        EXPECT_NE(input->GetGamePad(slot), nullptr) << slot;
    }
    EXPECT_NE(input->GetKeyboard(), nullptr);
    EXPECT_NE(input->GetMouse(), nullptr);
    EXPECT_EQ(input->UpdateAllDevices(), NIIERR_OK);
}

} // namespace
