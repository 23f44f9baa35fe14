/*
 * Runs NiDI8InputSystem against a fake input backend and checks what callers see: devices,
 * descriptions, error codes and button states. Create builds the system from the fixture's params
 * and enumerates at once, so pads and failure codes meant for that step have to be set before it.
 * Pads are opened during the enumeration, while the mouse and keyboard wait for an open call;
 * tests that use Start find those two open already. A device's own error and the system's last
 * error are kept apart, and several tests compare the two.
 */
#include "InputTestSupport.h"

#include "engine/devices/NiInputDI8GamePad.h"

#include <cstring>

namespace {

using System = NiDI8InputSystem;

// Each broken parameter is put right before the next is broken, so each refusal has a single
// cause. The plain base-class parameters are refused although they are not null: the system needs
// its own derived kind.
TEST_F(FakeInputTest, CreateRefusesMissingOrForeignParameters) {
    EXPECT_EQ(NiInputSystem::Create(nullptr), nullptr);
    NiInputSystem::CreateParams plain;
    EXPECT_EQ(NiInputSystem::Create(&plain), nullptr);

    params.SetOwnerWindow(nullptr);
    EXPECT_EQ(Create(), nullptr);
    params.SetOwnerWindow(&window);
    params.SetInputBackend(nullptr);
    EXPECT_EQ(Create(), nullptr);
    params.SetInputBackend(&backend);
    // If the service fails to open, Create must leave the backend closed as well as return null.
    backend.openResult = platform::kInputErrGeneric;
    EXPECT_EQ(Create(), nullptr);
    EXPECT_FALSE(backend.IsOpen());

    backend.openResult = platform::kInputOk;
    ASSERT_NE(Create(), nullptr);
    EXPECT_TRUE(backend.IsOpen());
    EXPECT_EQ(System::GetOwnerWindow(), &window);
}

TEST_F(FakeInputTest, ParametersAreCopied) {
    params.SetGamePadCount(2);
    params.SetAxisRange(-1000, 1000);
    NiPointer<NiRefObject> renderer = new NiRefObject;
    params.SetRenderer(renderer);
    System* input = Create();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->GetKeyboardFlags(), kForegroundShared);
    EXPECT_EQ(input->GetGamePadCount(), 2u);
    EXPECT_EQ(input->GetAxisRangeLow(), -1000);
    EXPECT_EQ(input->GetAxisRangeHigh(), 1000);
    EXPECT_EQ(input->GetRenderer(), renderer);
    EXPECT_EQ(input->GetMode(), NiInputSystem::IMMEDIATE);
    EXPECT_FALSE(input->HasActionPool());

    // A new base-class object shows the defaults, untouched by the values that were put into
    // params.
    NiInputSystem::CreateParams defaults;
    EXPECT_EQ(defaults.GetKeyboardFlags(), 0u);
    EXPECT_EQ(defaults.GetMouseFlags(), 8u);
    EXPECT_EQ(defaults.GetGamePadCount(), 8u);
    EXPECT_EQ(defaults.GetAxisRangeLow(), -100);
    EXPECT_EQ(defaults.GetAxisRangeHigh(), 100);
}

TEST_F(FakeInputTest, EnumerationDescribesEveryDevice) {
    backend.AddGamePad("Pad One");
    backend.AddGamePad("", platform::kInputDevTypeJoystick);
    System* input = Create();
    ASSERT_NE(input, nullptr);

    // Pads come from the action-map enumeration, before the keyboard and the mouse.
    ASSERT_EQ(input->GetAvailableDeviceCount(), 4u);
    struct Expected {
        NiInputDevice::Type type;
        const char* name;
        std::uint32_t buttons, axes, povs;
    };
    const Expected expected[] = {{NiInputDevice::NIID_GAMEPAD, "Pad One", 12, 4, 1},
                                 {NiInputDevice::NIID_GAMEPAD, nullptr, 12, 4, 1},
                                 {NiInputDevice::NIID_KEYBOARD, "Keyboard", 5, 0, 0},
                                 {NiInputDevice::NIID_MOUSE, "Mouse", 5, 3, 0}};
    std::uint32_t index = 0;
    // The system holds the position of this walk itself, so GetNextDeviceDesc continues from the
    // previous call and needs GetFirstDeviceDesc before it.
    for (NiInputDevice::Description* description = input->GetFirstDeviceDesc(); description;
         description = input->GetNextDeviceDesc(), ++index) {
        SCOPED_TRACE(index);
        const Expected& e = expected[index];
        EXPECT_EQ(description->GetIndex(), index);
        EXPECT_EQ(description->GetSubIndex(), 0u);
        EXPECT_EQ(description->GetType(), e.type);
        if (e.name) {
            EXPECT_STREQ(description->GetInstanceName(), e.name);
        } else {
            EXPECT_EQ(description->GetInstanceName(), nullptr) << "an empty name is none";
        }
        EXPECT_EQ(description->GetButtonCount(), e.buttons);
        EXPECT_EQ(description->GetAxisCount(), e.axes);
        EXPECT_EQ(description->GetPOVCount(), e.povs);
        // Enumeration has already opened the pads, so they are in use; the keyboard and mouse are
        // described but not yet open.
        EXPECT_EQ(description->IsInUse(), e.type == NiInputDevice::NIID_GAMEPAD);
    }
    EXPECT_EQ(index, 4u);

    NiInputDevice::Description* mouseDescription = input->GetDeviceDesc(3, 0);
    ASSERT_NE(mouseDescription, nullptr);
    NiInputDevice::ControlDesc* control = mouseDescription->GetFirstControlDesc();
    ASSERT_NE(control, nullptr);
    EXPECT_STREQ(control->GetName(), "X-axis");
    EXPECT_EQ(control->GetType(), NiInputDevice::ControlDesc::AXIS);
    EXPECT_EQ(control->GetFlags(), 0x12u);
    // The mouse lists its three axes first, at indices 0 to 2. Three steps from the first control
    // therefore land on index 3, the first button.
    control = mouseDescription->GetNextControlDesc();
    control = mouseDescription->GetNextControlDesc();
    control = mouseDescription->GetNextControlDesc();
    EXPECT_STREQ(control->GetName(), "Button 0");
    EXPECT_EQ(control->GetIndex(), 3u);
    EXPECT_EQ(control->GetFlags(), 0x11u);
    EXPECT_EQ(input->GetDeviceDesc(9, 0), nullptr);
}

TEST_F(FakeInputTest, DuplicateControlsAreListedOnce) {
    NiPointer<NiInputDevice::Description> description = new NiInputDevice::Description;
    using Control = NiInputDevice::ControlDesc;
    // A control counts as a duplicate when name and type both match: the second one is refused
    // although its other arguments differ, while the same name is accepted as a POV and as an
    // axis.
    EXPECT_TRUE(description->AddControlDesc(new Control(0, "Fire", Control::BUTTON, 0x11, 4)));
    EXPECT_FALSE(description->AddControlDesc(new Control(1, "Fire", Control::BUTTON, 0x11, 8)));
    EXPECT_TRUE(description->AddControlDesc(new Control(1, "Fire", Control::POV, 0x11, 8)));
    EXPECT_TRUE(description->AddControlDesc(new Control(2, "Fire", Control::AXIS, 0x12, 8)));
    EXPECT_EQ(description->GetControlCount(), 3u);
    EXPECT_EQ(description->GetButtonCount(), 1u);
    EXPECT_EQ(description->GetPOVCount(), 1u);
    EXPECT_EQ(description->GetAxisCount(), 1u);
}

TEST_F(FakeInputTest, TheDefaultActionMapIsBuiltAsDescribed) {
    // Indices run from 0 to 20, so 21 is refused. Renaming changes the text alone: actions 0 and
    // 20 keep their default semantics, as the loop below confirms.
    params.SetGamePadActionName(0, "Walk");
    params.SetGamePadActionName(20, "Jump");
    EXPECT_FALSE(params.SetGamePadActionName(21, "none"));
    params.SetAxisRange(-50, 50);
    ASSERT_NE(Create(), nullptr);
    // The format reaches the backend during Create even though no pad is attached.
    ASSERT_TRUE(backend.semanticFormat.has_value());
    const platform::InputActionFormat& format = *backend.semanticFormat;
    EXPECT_EQ(format.size, 328u);
    EXPECT_EQ(format.actionSize, 40u);
    EXPECT_EQ(format.dataSize, 84u);
    ASSERT_EQ(format.actions.size(), 21u);
    for (std::uint32_t i = 0; i < 21; ++i) {
        // The index travels as appData, so an action can be told by number whatever its name is.
        EXPECT_EQ(format.actions[i].appData, i);
        EXPECT_EQ(format.actions[i].semantic, System::GetDefaultActionSemantic(i));
        EXPECT_EQ(format.actions[i].flags, 0u);
    }
    EXPECT_EQ(format.actions[0].name, "Walk");
    EXPECT_EQ(format.actions[1].name, "Stick 1 Vert");
    EXPECT_EQ(format.actions[8].name, "D-Pad (LUP/DOWN/LEFT/RIGHT)");
    EXPECT_EQ(format.actions[8].semantic, 0x09004601u);
    EXPECT_EQ(format.actions[0].semantic, 0x09024204u);
    EXPECT_EQ(format.actions[20].name, "Jump");
    EXPECT_EQ(format.actions[20].semantic, 0xFF00440Bu);
    const std::uint8_t guid[16] = {0xE4, 0x9D, 0x61, 0xC0, 0x81, 0x84, 0x11, 0x42,
                                   0x88, 0x29, 0xB8, 0xF5, 0xE2, 0xCD, 0xEF, 0x93};
    EXPECT_EQ(std::memcmp(format.actionMapGuid.bytes.data(), guid, 16), 0);
    EXPECT_EQ(format.genre, 0x09000000u);
    EXPECT_EQ(format.bufferSize, 21u);
    EXPECT_EQ(format.axisMin, -50);
    EXPECT_EQ(format.axisMax, 50);
    EXPECT_EQ(format.actionMapName, "NiInput Default");
}

TEST_F(FakeInputTest, ActionNamesCanBeRestored) {
    System* input = Create();
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->SetGamePadActionName(3, "Look"));
    EXPECT_STREQ(input->GetGamePadActionName(3), "Look");
    // Null does not clear the name; it brings back the built-in one, so the action is not left
    // without text.
    EXPECT_TRUE(input->SetGamePadActionName(3, nullptr));
    EXPECT_STREQ(input->GetGamePadActionName(3), "Stick 2 Vert");
    EXPECT_FALSE(input->SetGamePadActionName(21, "x"));
    EXPECT_EQ(input->GetGamePadActionName(21), nullptr);
}

TEST_F(FakeInputTest, EnumerationIsReportedOnceAndNeverRepeated) {
    System* input = Create();
    ASSERT_NE(input, nullptr);
    // The first check uses up the completed state; the next reports it as not complete although
    // the devices remain listed. A caller must act on the first OK and not poll for it again.
    EXPECT_EQ(input->CheckEnumerationStatus(), NIIERR_OK);
    EXPECT_EQ(input->CheckEnumerationStatus(), NIIERR_ENUMNOTCOMPLETE);
    EXPECT_EQ(input->EnumerateDevices(), NIIERR_ENUMALREADYDONE);
    EXPECT_EQ(input->GetAvailableDeviceCount(), 2u);
}

TEST_F(FakeInputTest, AFailedEnumerationLeavesTheStatusIncomplete) {
    backend.enumResult = platform::kInputErrGeneric;
    System* input = Create();
    ASSERT_NE(input, nullptr);
    // A failed enumeration does not fail Create: the caller gets a system and has to look at the
    // last error or the status to learn of it.
    EXPECT_EQ(input->GetLastError(), NIIERR_INPUTCREATEFAILED);
    EXPECT_EQ(input->CheckEnumerationStatus(), NIIERR_ENUMNOTCOMPLETE);
}

TEST_F(FakeInputTest, MouseAndKeyboardOpenOnce) {
    System* input = Create();
    ASSERT_NE(input, nullptr);
    NiInputMouse* first = input->OpenMouse();
    ASSERT_NE(first, nullptr);
    // Opening again returns the same object, and OpenDevice leads to it too, so the system has one
    // mouse and one keyboard.
    EXPECT_EQ(input->OpenMouse(), first);
    EXPECT_EQ(input->GetMouse(), first);
    EXPECT_EQ(first->GetStatus(), NiInputDevice::STATUS_READY);
    EXPECT_TRUE(first->GetDescription()->IsInUse());
    EXPECT_EQ(mouse->cooperativeLevel,
              platform::kInputCoopForeground | platform::kInputCoopNonExclusive);

    NiInputKeyboard* keys = input->OpenKeyboard();
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(input->OpenDevice(NiInputDevice::NIID_KEYBOARD, 0, 0), keys);
    EXPECT_EQ(input->OpenDevice(NiInputDevice::NIID_MOUSE, 0, 0), first);
}

TEST_F(FakeInputTest, OpeningWithoutADescriptionOrDeviceFails) {
    platform::FakeInputBackend bare;
    auto pad = bare.AddGamePad("Pad");
    params.SetInputBackend(&bare);
    System* input = Create();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->OpenMouse(), nullptr);
    EXPECT_EQ(input->GetLastError(), NIIERR_NODESCRIPTION);
    EXPECT_EQ(input->OpenKeyboard(), nullptr);
    EXPECT_EQ(input->GetLastError(), NIIERR_NODESCRIPTION);

    params.SetInputBackend(&backend);
    mouse->createResult = platform::kInputErrGeneric;
    input = Create();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->GetAvailableDeviceCount(), 1u) << "an uncreatable device is skipped";
    // Allowing creation now is too late for the mouse: it was skipped during enumeration, so it
    // has no description. The keyboard is the opposite case, described while it worked and then
    // failing when opened, which gives a different error code.
    mouse->createResult = platform::kInputOk;
    EXPECT_EQ(input->OpenMouse(), nullptr);
    EXPECT_EQ(input->GetLastError(), NIIERR_NODESCRIPTION);
    keyboard->createResult = platform::kInputErrGeneric;
    EXPECT_EQ(input->OpenKeyboard(), nullptr);
    EXPECT_EQ(input->GetLastError(), NIIERR_DEVICECREATEFAILED);
}

TEST_F(FakeInputTest, SetUpFailuresOfADeviceDoNotFailTheOpen) {
    mouse->setDataFormatResult = platform::kInputErrInvalidParam;
    System* input = Create();
    ASSERT_NE(input, nullptr);
    NiInputMouse* opened = input->OpenMouse();
    ASSERT_NE(opened, nullptr);
    // The error stays with the device. A caller that looks just at the returned pointer or the
    // system's last error will not notice the failed set-up.
    EXPECT_EQ(opened->GetLastError(), NIIERR_DEVICESETUPFAILED);
    EXPECT_EQ(input->GetLastError(), NIIERR_OK);
}

TEST_F(FakeInputTest, OpenDeviceRefusesUnknownKinds) {
    System* input = Create();
    ASSERT_NE(input, nullptr);
    for (std::uint32_t kind : {0u, 4u, 99u}) {
        EXPECT_EQ(input->OpenDevice(kind, 0, 0), nullptr);
        EXPECT_EQ(input->GetLastError(), NIIERR_INVALIDDEVICE);
    }
    // The cast picks the overload that takes a description, which has to accept null and return
    // null.
    EXPECT_EQ(input->OpenGamePad(static_cast<NiInputDevice::Description*>(nullptr)), nullptr);
}

TEST_F(FakeInputTest, GamePadsAreFoundByDescriptionIndex) {
    backend.AddGamePad("A");
    backend.AddGamePad("B");
    System* input = Create();
    ASSERT_NE(input, nullptr);
    NiInputGamePad* a = input->GetGamePad(0);
    NiInputGamePad* b = input->GetGamePad(1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetPadIndex(), 0u);
    EXPECT_EQ(b->GetPadIndex(), 1u);
    EXPECT_EQ(a->GetStatus(), NiInputDevice::STATUS_READY);
    EXPECT_EQ(input->OpenGamePad(0, 0), a);
    EXPECT_EQ(input->OpenGamePad(1, 0), b);
    EXPECT_EQ(input->OpenGamePad(8, 0), a) << "8 or more: the first open pad";
    EXPECT_EQ(input->OpenGamePad(2, 0), nullptr) << "description 2 is the keyboard";
    EXPECT_EQ(input->OpenDevice(NiInputDevice::NIID_GAMEPAD, 1, 0), b);
    EXPECT_EQ(input->OpenGamePad(input->GetDeviceDesc(1, 0)), b);
    // GetGamePad takes a slot and gives null past the last one, whereas OpenGamePad above treats 8
    // as a request for the first open pad.
    EXPECT_EQ(input->GetGamePad(8), nullptr);

    // The pads got the action map and are acquired.
    const auto& pads = backend.GetDevices();
    // The fake's list starts with the fixture's own two devices, so the pads added here begin at
    // position 2.
    ASSERT_TRUE(pads[2]->actionMap.has_value());
    EXPECT_EQ(pads[2]->actionMap->actions.size(), 21u);
    EXPECT_TRUE(pads[2]->acquired);
}

TEST_F(FakeInputTest, OnlyGameControllersBecomePads) {
    // The recorder has to exist before Create, where these messages are produced. They are
    // compared letter by letter, spelling included, so rewording a trace breaks this test.
    TraceRecorder traces;
    backend.AddGamePad("Wheel", 0x16);
    backend.AddGamePad("Remote", 0x1B);
    backend.AddGamePad("Supplemental", 0x1C);
    System* input = Create();
    ASSERT_NE(input, nullptr);
    EXPECT_NE(input->GetGamePad(0), nullptr);
    EXPECT_NE(input->GetGamePad(1), nullptr);
    EXPECT_EQ(input->GetGamePad(2), nullptr);
    EXPECT_TRUE(traces.Contains("AddDefaultActionMappedDevice> Remote\n"));
    EXPECT_TRUE(
        traces.Contains("AddDefaultActionMappedDevice> Not a gampad - REJECTING DEVICE!\n"));
    EXPECT_TRUE(traces.Contains(
        "AddDefaultActionMappedDevice> Does not use Keyboard or Mouse - REJECTING DEVICE!\n"));
    EXPECT_TRUE(traces.Contains("EDBSCB> Devices Remaining:  4\n"));
    EXPECT_TRUE(traces.Contains("SYSTEM KEYBOARD FOUND.\n"));
    EXPECT_TRUE(traces.Contains("SYSTEM MOUSE FOUND.\n"));
}

// Eight slots: a ninth pad is turned away, but the keyboard and the mouse still open.
TEST_F(FakeInputTest, MoreThanEightPadsNeverBlockStartUp) {
    for (int i = 0; i < 10; ++i) {
        backend.AddGamePad("Pad " + std::to_string(i));
    }
    System* input = Create();
    ASSERT_NE(input, nullptr);
    // Create succeeds with this error left behind. The two surplus pads are dropped and get no
    // description, which is why the count below is 10 and not 12.
    EXPECT_EQ(input->GetLastError(), NIIERR_ALLSLOTSUSED);
    for (std::uint32_t slot = 0; slot < NiInputSystem::MAX_GAMEPADS; ++slot) {
        ASSERT_NE(input->GetGamePad(slot), nullptr) << slot;
        EXPECT_STREQ(input->GetGamePad(slot)->GetDescription()->GetInstanceName(),
                     ("Pad " + std::to_string(slot)).c_str());
    }
    EXPECT_EQ(input->GetAvailableDeviceCount(), 10u) << "8 pads, keyboard, mouse";
    // Position 10 is the ninth pad, after the fixture's two devices and eight pads; without a slot
    // it gets no action map.
    EXPECT_FALSE(backend.GetDevices()[10]->actionMap.has_value());
    EXPECT_EQ(input->CheckEnumerationStatus(), NIIERR_OK);
    EXPECT_NE(input->OpenMouse(), nullptr);
    EXPECT_NE(input->OpenKeyboard(), nullptr);
    EXPECT_EQ(input->GetLastError(), NIIERR_OK);
}

TEST_F(FakeInputTest, APadWithoutItsActionMapDoesNotStopTheOthers) {
    TraceRecorder traces;
    // The two bad pads fail at different steps, one when its map is built and one when it is set.
    // Neither takes up a slot, so the third pad ends in slot 0 and slot 1 stays empty.
    auto broken = backend.AddGamePad("Broken");
    broken->buildActionMapResult = platform::kInputErrGeneric;
    auto refused = backend.AddGamePad("Refused");
    refused->setActionMapResult = platform::kInputErrInvalidParam;
    backend.AddGamePad("Good");
    System* input = Create();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->GetLastError(), NIIERR_ACTIONMAPFAILED);
    EXPECT_TRUE(traces.Contains("BuildActionMap> Failed - 0x80004005!\n"));
    EXPECT_TRUE(traces.Contains("SetActionMap> Failed - 0x80070057!\n"));
    ASSERT_NE(input->GetGamePad(0), nullptr);
    EXPECT_STREQ(input->GetGamePad(0)->GetDescription()->GetInstanceName(), "Good");
    EXPECT_EQ(input->GetGamePad(1), nullptr);
    EXPECT_NE(input->OpenMouse(), nullptr);
    EXPECT_NE(input->OpenKeyboard(), nullptr);
}

TEST_F(FakeInputTest, KeyboardModifiersReachTheMouse) {
    System* input = Start();
    ASSERT_NE(input, nullptr);
    keyboard->SetKey(0x2A, true); // left Shift
    keyboard->SetKey(0x1D, true); // left Ctrl
    mouse->PushEvent(platform::kInputMouseOffsetButton0, 0x80);
    ASSERT_EQ(input->UpdateAllDevices(), NIIERR_OK);
    EXPECT_EQ(input->GetKeyboard()->GetModifiers(), 0x41u);
    // The mouse word carries the keyboard's modifiers in its high byte and its own buttons in the
    // low byte: 0x41 << 8 | 0x01 = 0x4101. Of 0x41, Shift is 0x40 and Ctrl 0x01: once Shift is
    // released, 0x0103 is Ctrl plus buttons 0 and 1.
    EXPECT_EQ(input->GetMouse()->GetModifiers(), 0x4101u);
    std::uint32_t modifiers = 0;
    EXPECT_TRUE(input->GetMouse()->WasButtonPressed(0, modifiers));
    // The value is 0x4100 and not 0, so the keyboard state of the same update has to reach the
    // mouse before its button event is handled.
    EXPECT_EQ(modifiers, 0x4100u) << "the word before the press";

    mouse->PushEvent(platform::kInputMouseOffsetButton0 + 1, 0x80);
    ASSERT_EQ(input->UpdateAllDevices(), NIIERR_OK);
    EXPECT_TRUE(input->GetMouse()->WasButtonPressed(1, modifiers));
    EXPECT_EQ(modifiers, 0x4101u);

    keyboard->SetKey(0x2A, false);
    ASSERT_EQ(input->UpdateAllDevices(), NIIERR_OK);
    EXPECT_EQ(input->GetMouse()->GetModifiers(), 0x0103u);
}

TEST_F(FakeInputTest, ALostKeyboardIsReportedAndReacquired) {
    System* input = Start();
    ASSERT_NE(input, nullptr);
    keyboard->SetKey(0x2A, true);
    ASSERT_EQ(input->UpdateAllDevices(), NIIERR_OK);
    ASSERT_EQ(input->GetMouse()->GetModifiers(), 0x4000u);

    keyboard->Lose();
    // Losing the device is not enough for this test: acquiring has to fail too, otherwise the
    // update might win the keyboard back by itself and no loss would be reported.
    keyboard->acquireResult = platform::kInputErrOtherAppHasPriority;
    keyboard->SetKey(0x2A, false);
    input->GetKeyboard()->SetModifiers(0); // would be synced if the update went through
    EXPECT_EQ(input->UpdateAllDevices(), NIIERR_DEVICELOST);
    EXPECT_EQ(input->GetMouse()->GetModifiers(), 0x4000u) << "not synced in a lost frame";
    EXPECT_EQ(input->ReacquireDevices(), NIIERR_DEVICELOST);

    keyboard->acquireResult = platform::kInputOk;
    // ReacquireDevices goes beyond the lost device, so the mouse must be acquired once more as
    // well.
    const int mouseAcquires = mouse->acquireCalls;
    EXPECT_EQ(input->ReacquireDevices(), NIIERR_OK);
    EXPECT_GT(mouse->acquireCalls, mouseAcquires);
    EXPECT_EQ(input->UpdateAllDevices(), NIIERR_OK);
    EXPECT_EQ(input->GetMouse()->GetModifiers(), 0u);
}

TEST_F(FakeInputTest, AnUnpluggedPadDoesNotAskForReacquisition) {
    auto pad = backend.AddGamePad("Pad");
    System* input = Start();
    ASSERT_NE(input, nullptr);
    pad->acquired = false;
    pad->acquireResult = platform::kInputErrUnplugged;
    // Reacquiring cannot bring back a pad that is not plugged in, so the update reports OK;
    // DEVICELOST would make a caller try in vain. The failure is visible in the pad's own status
    // and error.
    EXPECT_EQ(input->UpdateAllDevices(), NIIERR_OK);
    EXPECT_EQ(input->GetGamePad(0)->GetStatus(), NiInputDevice::STATUS_UNPLUGGED);
    EXPECT_EQ(input->GetGamePad(0)->GetLastError(), NIIERR_UNPLUGGED);
}

TEST_F(FakeInputTest, ConfigureDevicesWithoutADialogChangesNothing) {
    auto pad = backend.AddGamePad("Pad");
    System* input = Start();
    ASSERT_NE(input, nullptr);
    const int padAcquires = pad->acquireCalls;
    // With no dialog available the call still counts as success, and the pad must not be acquired
    // again, since nothing about it has changed.
    EXPECT_EQ(input->ConfigureDevices(), NIIERR_OK);
    EXPECT_EQ(backend.configureCalls, 1);
    EXPECT_EQ(pad->acquireCalls, padAcquires);

    backend.configureResult = platform::kInputOk;
    pad->actionMap.reset();
    EXPECT_EQ(input->ConfigureDevices(), NIIERR_OK);
    EXPECT_TRUE(pad->actionMap.has_value()) << "the action map is applied again";
    EXPECT_EQ(backend.configureFormat->actionMapName, "NiInput Default");
    EXPECT_GT(pad->acquireCalls, padAcquires);
}

TEST_F(FakeInputTest, DevicesCloseAndDescriptionsGo) {
    backend.AddGamePad("Pad");
    System* input = Start();
    ASSERT_NE(input, nullptr);
    NiInputDevice::Description* mouseDescription = input->GetMouse()->GetDescription();
    // The extra reference keeps the description alive, so IsInUse can be read whatever closing the
    // mouse does with it.
    NiPointer<NiInputDevice::Description> hold = mouseDescription;
    EXPECT_EQ(input->CloseDevice(input->GetMouse()), NIIERR_OK);
    EXPECT_EQ(input->GetMouse(), nullptr);
    EXPECT_FALSE(hold->IsInUse());
    EXPECT_EQ(input->CloseDevice(input->GetGamePad(0)), NIIERR_OK);
    EXPECT_EQ(input->GetGamePad(0), nullptr);
    // Closing a device leaves its description listed: three are still there when the walk below
    // starts, and RemoveDevice takes one away.
    EXPECT_NE(input->GetKeyboard(), nullptr);

    // Removing the entry an iteration stands on moves the iteration on.
    ASSERT_NE(input->GetFirstDeviceDesc(), nullptr);
    NiInputDevice::Description* second = input->GetNextDeviceDesc();
    ASSERT_EQ(second->GetIndex(), 1u);
    NiInputDevice::Description* third = input->GetDeviceDesc(2, 0);
    // After index 1 was returned the walk stands on index 2. Removing that entry has to move the
    // walk to the end, or the next call would return a removed description.
    EXPECT_EQ(input->RemoveDevice(2, 0), NIIERR_OK);
    EXPECT_EQ(input->GetNextDeviceDesc(), nullptr);
    EXPECT_EQ(input->GetAvailableDeviceCount(), 2u);
    EXPECT_EQ(input->GetDeviceDesc(2, 0), nullptr);
    EXPECT_NE(third, nullptr);
    EXPECT_EQ(input->RemoveDevice(2, 0), NIIERR_INVALIDPARAMS);
}

TEST_F(FakeInputTest, ShutdownReleasesDevicesAndTheService) {
    System* input = Start();
    ASSERT_NE(input, nullptr);
    NiPointer<NiInputDevice::Description> description = input->GetKeyboard()->GetDescription();
    EXPECT_EQ(input->Shutdown(), NIIERR_OK);
    EXPECT_FALSE(backend.IsOpen());
    EXPECT_FALSE(description->IsInUse());
    EXPECT_FALSE(keyboard->acquired);
    EXPECT_EQ(input->GetAvailableDeviceCount(), 0u);
    EXPECT_EQ(input->GetInputBackend(), nullptr);
    // The system object outlives Shutdown but cannot open devices again, because its backend is
    // gone.
    EXPECT_EQ(input->OpenMouse(), nullptr);
    EXPECT_EQ(input->GetLastError(), NIIERR_INVALIDPARAMS);
}

TEST_F(FakeInputTest, TheBaseClassOffersNoDevices) {
    // A subclass that overrides nothing shows the base behaviour: opening is not implemented,
    // while updating and reacquiring succeed with no devices to handle.
    class BareSystem : public NiInputSystem {};
    NiPointer<NiInputSystem> bare = new BareSystem;
    EXPECT_EQ(bare->OpenMouse(), nullptr);
    EXPECT_EQ(bare->GetLastError(), NIIERR_NOTIMPLEMENTED);
    EXPECT_EQ(bare->OpenKeyboard(), nullptr);
    EXPECT_EQ(bare->OpenGamePad(0, 0), nullptr);
    EXPECT_EQ(bare->ReacquireDevices(), NIIERR_OK);
    EXPECT_EQ(bare->CheckEnumerationStatus(), NIIERR_OK);
    EXPECT_EQ(bare->Initialize(nullptr), NIIERR_INVALIDPARAMS);
    EXPECT_EQ(bare->UpdateAllDevices(), NIIERR_OK);
}

TEST_F(FakeInputTest, TypeTree) {
    System* input = Start();
    ASSERT_NE(input, nullptr);
    EXPECT_STREQ(input->GetTypeObject()->GetName(), "NiDI8InputSystem");
    EXPECT_TRUE(IsKindOf(NiGetRTTI(NiInputSystem), input));
    EXPECT_TRUE(IsKindOf(NiGetRTTI(NiInputMouse), input->GetMouse()));
    EXPECT_TRUE(IsKindOf(NiGetRTTI(NiInputDevice), input->GetMouse()));
    EXPECT_STREQ(input->GetMouse()->GetTypeObject()->GetName(), "NiInputDI8Mouse");
    EXPECT_STREQ(params.GetTypeObject()->GetName(), "NiDI8InputSystem::DI8CreateParams");
    // The derived parameters must be a kind of the base ones in the run-time type tree, because
    // Create is given them through the base type.
    EXPECT_TRUE(params.GetTypeObject()->IsKindOf(NiGetRTTI(NiInputSystem::CreateParams)));
}

} // namespace
