// The SDL input service driven by events pushed into SDL, with SDL's offscreen video
// driver; game pads are SDL virtual joysticks.

#include "platform/SdlInputBackend.h"
#include "platform/AppWindow.h"
#include "platform/KeyCodes.h"
#include "platform/SdlInputInjection.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

namespace {

using namespace platform;

// A level needs one choice from each pair, foreground or background and exclusive or not; a lone
// flag is refused, as CooperativeLevelsMustBeWhole shows.
constexpr std::uint32_t kForegroundShared = kInputCoopForeground | kInputCoopNonExclusive;

// The engine key must be one the key table knows, because the lookup result is dereferenced
// unchecked.
int Scancode(std::uint8_t engineKey) {
    return FindKeyByEngineKey(engineKey)->sdlScancode;
}

// Gives each test a session with a window, an opened backend and the input focus. Tests push
// events through the session and read them back through devices made by the backend.
class SdlInputBackendTest : public ::testing::Test {
protected:
    // The focus is pushed last, and the tests rely on it: a foreground device can't be acquired
    // without it.
    void SetUp() override {
        session.emplace(true);
        ASSERT_TRUE(session->IsReady()) << session->GetError();
        ASSERT_EQ(backend.Open(kInputServiceVersion), kInputOk);
        ASSERT_TRUE(session->PushFocus(true));
    }
    // Events a test left unread are drained first, so they can't reach the test that follows.
    void TearDown() override {
        SdlInputSession::DrainEvents();
        backend.Close();
    }

    // The device comes back configured but not acquired, so a test can still set properties such
    // as the buffer size. The checks are EXPECT because gtest's ASSERT macros can't be used in a
    // function that returns a value.
    std::shared_ptr<InputDevice> Create(const InputGuid& guid, InputDataFormat format) {
        std::shared_ptr<InputDevice> device;
        EXPECT_EQ(backend.CreateDevice(guid, device), kInputOk);
        EXPECT_EQ(device->SetDataFormat(format), kInputOk);
        EXPECT_EQ(device->SetCooperativeLevel(session->GetWindow(), kForegroundShared), kInputOk);
        return device;
    }

    // Built in SetUp rather than with the fixture, so a failed start can end the test with its
    // error text. Being declared before the backend, it is destroyed after it.
    std::optional<SdlInputSession> session;
    SdlInputBackend backend;
};

// A refused version leaves the backend closed, and a closed backend creates no devices.
TEST_F(SdlInputBackendTest, OpenNeedsTheRightVersion) {
    SdlInputBackend other;
    EXPECT_EQ(other.Open(0x0700), kInputErrBadVersion);
    EXPECT_FALSE(other.IsOpen());
    std::shared_ptr<InputDevice> device;
    EXPECT_EQ(other.CreateDevice(kInputGuidSysKeyboard, device), kInputErrNotInitialized);
}

TEST_F(SdlInputBackendTest, PushedKeysDriveTheKeyboardState) {
    auto keyboard = Create(kInputGuidSysKeyboard, InputDataFormat::Keyboard);
    ASSERT_EQ(keyboard->Acquire(), kInputOk);
    EXPECT_EQ(keyboard->Acquire(), kInputNoEffect);

    // The state array is indexed by engine key code: 30 is 0x1E, and further down 57 is 0x39. A
    // key that is down reads as 0x80.
    ASSERT_TRUE(session->PushKey(Scancode(30), true)); // A
    std::uint8_t state[256] = {};
    ASSERT_EQ(keyboard->GetDeviceState(state, sizeof(state)), kInputOk);
    EXPECT_EQ(state[0x1E], 0x80);
    EXPECT_TRUE(backend.IsScanDown(0x1E));

    // A tap between two reads still shows once.
    ASSERT_TRUE(session->PushKey(Scancode(57), true)); // Space
    // Space goes down and up before the next read, so that read still reports 0x80 and the one
    // after it 0x00. The press of A was already reported, so its release shows at once.
    ASSERT_TRUE(session->PushKey(Scancode(57), false));
    ASSERT_TRUE(session->PushKey(Scancode(30), false));
    ASSERT_EQ(keyboard->GetDeviceState(state, sizeof(state)), kInputOk);
    EXPECT_EQ(state[0x39], 0x80);
    EXPECT_EQ(state[0x1E], 0x00);
    ASSERT_EQ(keyboard->GetDeviceState(state, sizeof(state)), kInputOk);
    EXPECT_EQ(state[0x39], 0x00);
}

TEST_F(SdlInputBackendTest, LosingTheFocusLosesForegroundDevices) {
    auto keyboard = Create(kInputGuidSysKeyboard, InputDataFormat::Keyboard);
    ASSERT_EQ(keyboard->Acquire(), kInputOk);
    ASSERT_TRUE(session->PushKey(Scancode(42), true)); // left Shift, held while the focus goes

    ASSERT_TRUE(session->PushFocus(false));
    std::uint8_t state[256] = {};
    // The loss shows up when the device is read. Acquiring it again is then refused until the
    // window has the focus back.
    EXPECT_EQ(keyboard->GetDeviceState(state, sizeof(state)), kInputErrInputLost);
    EXPECT_EQ(keyboard->Acquire(), kInputErrOtherAppHasPriority);

    ASSERT_TRUE(session->PushFocus(true));
    // Getting the focus back is not enough by itself; the device has to be acquired again before
    // it can be read.
    EXPECT_EQ(keyboard->Acquire(), kInputOk);
    ASSERT_EQ(keyboard->GetDeviceState(state, sizeof(state)), kInputOk);
    EXPECT_EQ(state[0x2A], 0x00) << "no key-up arrives for a key held while unfocused";

    // A background device does not care about the focus.
    std::shared_ptr<InputDevice> background;
    ASSERT_EQ(backend.CreateDevice(kInputGuidSysKeyboard, background), kInputOk);
    ASSERT_EQ(background->SetDataFormat(InputDataFormat::Keyboard), kInputOk);
    ASSERT_EQ(background->SetCooperativeLevel(session->GetWindow(),
                                              kInputCoopBackground | kInputCoopNonExclusive),
              kInputOk);
    ASSERT_TRUE(session->PushFocus(false));
    EXPECT_EQ(background->Acquire(), kInputOk);
}

TEST_F(SdlInputBackendTest, CooperativeLevelsMustBeWhole) {
    std::shared_ptr<InputDevice> keyboard;
    ASSERT_EQ(backend.CreateDevice(kInputGuidSysKeyboard, keyboard), kInputOk);
    void* window = session->GetWindow();
    // Refused in turn: no flags at all, no choice of exclusive or not, foreground together with
    // background, and a valid level without a window.
    EXPECT_EQ(keyboard->SetCooperativeLevel(window, 0), kInputErrInvalidParam);
    EXPECT_EQ(keyboard->SetCooperativeLevel(window, kInputCoopForeground), kInputErrInvalidParam);
    EXPECT_EQ(keyboard->SetCooperativeLevel(window, kInputCoopForeground | kInputCoopBackground |
                                                        kInputCoopExclusive),
              kInputErrInvalidParam);
    EXPECT_EQ(keyboard->SetCooperativeLevel(nullptr, kForegroundShared), kInputErrInvalidParam);
    // Without a data format the device cannot be acquired.
    EXPECT_EQ(keyboard->Acquire(), kInputErrInvalidParam);
}

TEST_F(SdlInputBackendTest, MouseEventsAreBufferedInOrderAndMotionIsFolded) {
    auto mouse = Create(kInputGuidSysMouse, InputDataFormat::Mouse);
    // The mouse has no event buffer until a size is set, and GetDeviceData fails without one.
    ASSERT_EQ(mouse->SetProperty(InputProperty::BufferSize, 8), kInputOk);
    ASSERT_EQ(mouse->Acquire(), kInputOk);

    // The two motions fold into one X event of 3 + 5 = 8 and one Y event of -2 + -2 = -4. With the
    // press, the folded wheel and the release that makes five events.
    ASSERT_TRUE(session->PushMouseMotion(10, 20, 3, -2));
    ASSERT_TRUE(session->PushMouseMotion(15, 18, 5, -2));
    ASSERT_TRUE(session->PushMouseButton(kSdlMouseRight, true, 15, 18));
    ASSERT_TRUE(session->PushMouseWheel(2));
    ASSERT_TRUE(session->PushMouseWheel(1, true));
    ASSERT_TRUE(session->PushMouseButton(kSdlMouseRight, false, 15, 18));

    InputDeviceEvent events[8];
    std::uint32_t count = 8;
    ASSERT_EQ(mouse->GetDeviceData(events, count), kInputOk);
    ASSERT_EQ(count, 5u);
    EXPECT_EQ(events[0].offset, kInputMouseOffsetX);
    // The data field is unsigned, so relative values are cast back to signed before they are
    // compared.
    EXPECT_EQ(static_cast<std::int32_t>(events[0].data), 8);
    EXPECT_EQ(events[1].offset, kInputMouseOffsetY);
    EXPECT_EQ(static_cast<std::int32_t>(events[1].data), -4);
    EXPECT_EQ(events[2].offset, kInputMouseOffsetButton0 + 1); // right is button 1
    EXPECT_EQ(events[2].data, 0x80u);
    EXPECT_EQ(events[3].offset, kInputMouseOffsetZ);
    // A notch counts 120 and a flipped one counts backwards: 2 * 120 - 1 * 120 = 120.
    EXPECT_EQ(static_cast<std::int32_t>(events[3].data), 120) << "2 notches, then 1 flipped";
    EXPECT_EQ(events[4].offset, kInputMouseOffsetButton0 + 1);
    EXPECT_EQ(events[4].data, 0u);
    // Sequence numbers grow with the order of arrival, which lets a reader order events by them.
    EXPECT_LT(events[0].sequence, events[4].sequence);

    int x = 0;
    int y = 0;
    // The backend's position is the one carried by the last mouse events, not the sum of the
    // relative motions.
    ASSERT_TRUE(backend.GetCursorPosition(x, y));
    EXPECT_EQ(x, 15);
    EXPECT_EQ(y, 18);
}

// GetCursorClientPosition asks for the real pointer, so a pushed motion leaves it alone, whereas
// the backend's GetCursorPosition in the test above follows pushed events.
TEST_F(SdlInputBackendTest, MovedPointerIsTheCursorPositionAPushedMotionIsNot) {
    session->MovePointer(40, 30);
    // The move has to be pumped through SDL before the position is read.
    SdlInputSession::Pump();
    std::int32_t x = -1;
    std::int32_t y = -1;
    ASSERT_TRUE(GetCursorClientPosition(x, y));
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 30);
    ASSERT_TRUE(session->PushMouseMotion(90, 70, 50, 40));
    SdlInputSession::Pump();
    ASSERT_TRUE(GetCursorClientPosition(x, y));
    EXPECT_EQ(x, 40) << "a pushed event is not the pointer";
    EXPECT_EQ(y, 30);
}

TEST_F(SdlInputBackendTest, AFullMouseBufferReportsAnOverflowOnce) {
    auto mouse = Create(kInputGuidSysMouse, InputDataFormat::Mouse);
    ASSERT_EQ(mouse->SetProperty(InputProperty::BufferSize, 4), kInputOk);
    ASSERT_EQ(mouse->Acquire(), kInputOk);
    // Three clicks make six events for a buffer of four.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(session->PushMouseButton(kSdlMouseLeft, true, 0, 0));
        ASSERT_TRUE(session->PushMouseButton(kSdlMouseLeft, false, 0, 0));
    }
    InputDeviceEvent event;
    std::uint32_t count = 1;
    // The overflow is reported by one read only; the next succeeds with a count of 0, so a reader
    // must not expect the clicks afterwards.
    EXPECT_EQ(mouse->GetDeviceData(&event, count), kInputErrBufferOverflow);
    count = 1;
    EXPECT_EQ(mouse->GetDeviceData(&event, count), kInputOk);
    EXPECT_EQ(count, 0u);
}

// No buffer size is set here, and that alone makes the event read fail even though the device is
// acquired.
TEST_F(SdlInputBackendTest, UnbufferedMouseRefusesToRead) {
    auto mouse = Create(kInputGuidSysMouse, InputDataFormat::Mouse);
    ASSERT_EQ(mouse->Acquire(), kInputOk);
    InputDeviceEvent event;
    std::uint32_t count = 1;
    EXPECT_EQ(mouse->GetDeviceData(&event, count), kInputErrNotBuffered);
}

// Describes five actions whose appData is their index, 0 to 4, which is how the tests tell the
// events apart. The axis range is the caller's, so the same stick position gives different data
// for different ranges.
InputActionFormat PadFormat(std::int32_t low, std::int32_t high) {
    InputActionFormat format;
    const std::uint32_t semantics[] = {0x09024204, 0x09010202, 0x09004601, 0xFF004401, 0xFF004408};
    for (std::uint32_t i = 0; i < 5; ++i) {
        format.actions.push_back({i, semantics[i], 0, "action"});
    }
    format.bufferSize = 16;
    format.axisMin = low;
    format.axisMax = high;
    return format;
}

TEST_F(SdlInputBackendTest, VirtualPadServesTheActionMap) {
    SdlVirtualPad pad;
    ASSERT_TRUE(pad.IsAttached());
    std::shared_ptr<InputDevice> device;
    int found = 0;
    ASSERT_EQ(backend.EnumDevicesBySemantics(
                  PadFormat(-100, 100),
                  [&](const InputDeviceInstance& instance, const std::shared_ptr<InputDevice>& d,
                      std::uint32_t remaining) {
                      ++found;
                      // The device type is in the low byte of devType, so the rest is masked off
                      // before comparing.
                      if ((instance.devType & 0xFF) == kInputDevTypeGamepad) {
                          device = d;
                          // The pad is the last device offered, hence none remaining.
                          EXPECT_EQ(remaining, 0u);
                      }
                      // Returning true keeps the enumeration going, which the count of three
                      // devices depends on.
                      return true;
                  }),
              kInputOk);
    EXPECT_EQ(found, 3) << "keyboard, mouse, pad";
    ASSERT_NE(device, nullptr);

    const InputActionFormat format = PadFormat(-100, 100);
    // The map is built and set before the device is acquired.
    ASSERT_EQ(device->BuildActionMap(format), kInputOk);
    ASSERT_EQ(device->SetActionMap(format), kInputOk);
    ASSERT_EQ(device->Acquire(), kInputOk);

    InputDeviceEvent events[16];
    std::uint32_t count = 16;
    // This first read also empties the buffer, so the later one holds only what the pad does next.
    ASSERT_EQ(device->GetDeviceData(events, count), kInputOk);
    EXPECT_EQ(count, 2u) << "both stick axes are reported once at the start";

    ASSERT_TRUE(pad.SetAxis(SdlVirtualPad::LEFT_X, 32767));
    ASSERT_TRUE(pad.SetAxis(SdlVirtualPad::LEFT_Y, -32768));
    ASSERT_TRUE(pad.SetButton(SdlVirtualPad::DPAD_UP, true));
    ASSERT_TRUE(pad.SetButton(SdlVirtualPad::DPAD_RIGHT, true));
    ASSERT_TRUE(pad.SetButton(SdlVirtualPad::A, true));
    ASSERT_TRUE(pad.SetAxis(SdlVirtualPad::LEFT_TRIGGER, 32767));
    // The pad's new state is fetched by Poll before the events are read.
    ASSERT_EQ(device->Poll(), kInputOk);

    count = 16;
    ASSERT_EQ(device->GetDeviceData(events, count), kInputOk);
    // One action may report several times, for instance when the second direction button joins the
    // first, so only the last value of each is kept.
    std::map<std::uint32_t, std::int32_t> last;
    for (std::uint32_t i = 0; i < count; ++i) {
        last[events[i].appData] = static_cast<std::int32_t>(events[i].data);
    }
    // The stick's ends map to the ends of the range: 32767 gives 100 and -32768 gives -100.
    EXPECT_EQ(last.at(0), 100);
    EXPECT_EQ(last.at(1), -100);
    // The direction pad reports an angle in hundredths of a degree, clockwise from up, so 4500 is
    // 45 degrees.
    EXPECT_EQ(last.at(2), 4500) << "up and right";
    EXPECT_EQ(last.at(3), 0x80);
    EXPECT_EQ(last.at(4), 0x80) << "the trigger acts as a button";

    pad.Detach();
    // The removal has to be pumped before the device can know of it; from then on both acquiring
    // and reading report it as unplugged.
    SdlInputSession::Pump();
    EXPECT_EQ(device->Acquire(), kInputErrUnplugged);
    count = 16;
    EXPECT_EQ(device->GetDeviceData(events, count), kInputErrUnplugged);
}

TEST_F(SdlInputBackendTest, PadDeadZoneAndRangeScaleTheAxes) {
    SdlVirtualPad pad;
    ASSERT_TRUE(pad.IsAttached());
    // 8000 of 32767 is about 24.4 percent, just under the dead zone set below as 2500 of 10000.
    ASSERT_TRUE(pad.SetAxis(SdlVirtualPad::LEFT_X, 8000)); // inside a 25% dead zone
    SdlInputSession::Pump();
    std::shared_ptr<InputDevice> device;
    // This pad is found by plain enumeration and created from its instance GUID, unlike in the
    // test above, where the enumeration hands over the device itself.
    backend.EnumDevices([&](const InputDeviceInstance& instance) {
        if ((instance.devType & 0xFF) == kInputDevTypeGamepad) {
            EXPECT_EQ(backend.CreateDevice(instance.instanceGuid, device), kInputOk);
        }
        return true;
    });
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->SetProperty(InputProperty::DeadZone, 2500), kInputOk);
    ASSERT_EQ(device->SetActionMap(PadFormat(0, 1000)), kInputOk);
    ASSERT_EQ(device->Acquire(), kInputOk);

    InputDeviceEvent events[16];
    std::uint32_t count = 16;
    ASSERT_EQ(device->GetDeviceData(events, count), kInputOk);
    ASSERT_GE(count, 1u);
    EXPECT_EQ(events[0].appData, 0u);
    // Inside the dead zone the axis reads as centred: halfway between 0 and 1000 is 500, although
    // the stick is slightly to the right.
    EXPECT_EQ(events[0].data, 500u) << "centre of 0..1000";

    // Beyond the dead zone the axis still reaches the very end of its range, here 0. Only this
    // axis moved, so a single event is expected.
    ASSERT_TRUE(pad.SetAxis(SdlVirtualPad::LEFT_X, -32768));
    ASSERT_EQ(device->Poll(), kInputOk);
    count = 16;
    ASSERT_EQ(device->GetDeviceData(events, count), kInputOk);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(events[0].data, 0u);
}

} // namespace
