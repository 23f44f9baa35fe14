// Device enumeration of the input system: the default game-pad action map, the game
// pads found through it, and the descriptions of the keyboard and mouse.

#include "engine/devices/NiDI8InputSystem.h"

#include "engine/devices/NiInputDI8GamePad.h"
#include "engine/devices/NiInputTrace.h"

namespace {

// One row of the default action map. A row's position is the action's number, shared with the
// replacement names, so reordering rows would attach existing names and game code to other
// controls.
struct DefaultAction {
    const char* name;
    std::uint32_t semantic;
};

// The array takes its length from DEFAULT_ACTION_COUNT. Raising that count without adding rows
// here would leave null names and zero semantics at the end.
constexpr DefaultAction kDefaultActions[NiDI8InputSystem::DEFAULT_ACTION_COUNT] = {
    {"Stick 1 Horz", 0x09024204},
    {"Stick 1 Vert", 0x09010202},
    {"Stick 2 Horz", 0x09008201},
    {"Stick 2 Vert", 0x09018203},
    {"Stick 3 Horz", 0xFF004201},
    {"Stick 3 Vert", 0xFF004202},
    {"Stick 4 Horz", 0xFF004203},
    {"Stick 4 Vert", 0xFF004204},
    {"D-Pad (LUP/DOWN/LEFT/RIGHT)", 0x09004601},
    {"R UP", 0xFF004400},
    {"R DOWN", 0xFF004401},
    {"R LEFT", 0xFF004402},
    {"R RIGHT", 0xFF004403},
    {"L1", 0xFF004404},
    {"R1", 0xFF004405},
    {"START", 0xFF004406},
    {"SELECT", 0xFF004407},
    {"L2", 0xFF004408},
    {"R2", 0xFF004409},
    {"A", 0xFF00440A},
    {"B", 0xFF00440B},
};

constexpr platform::InputGuid kDefaultActionMapGuid = {{0xE4, 0x9D, 0x61, 0xC0, 0x81, 0x84, 0x11,
                                                        0x42, 0x88, 0x29, 0xB8, 0xF5, 0xE2, 0xCD,
                                                        0xEF, 0x93}};

bool IsKeyboardOrMouse(std::uint32_t type) {
    return type == platform::kInputDevTypeMouse || type == platform::kInputDevTypeKeyboard ||
           type == platform::kInputDevTypeScreenPointer;
}

// Expects the device type already cut down to its low byte. The range has a gap: 0x19, 0x1A and
// 0x1B are turned away while 0x1C is accepted.
bool IsGameController(std::uint32_t type) {
    return (type >= 0x14 && type <= 0x18) || type == 0x1C;
}

} // namespace

const char* NiDI8InputSystem::GetDefaultActionName(std::uint32_t index) {
    return index < DEFAULT_ACTION_COUNT ? kDefaultActions[index].name : nullptr;
}

std::uint32_t NiDI8InputSystem::GetDefaultActionSemantic(std::uint32_t index) {
    return index < DEFAULT_ACTION_COUNT ? kDefaultActions[index].semantic : 0;
}

// Rebuilds the whole map from the names and the axis range in force at the moment of the call. A
// name or range changed afterwards does not reach m_kActionFormat until the next build.
void NiDI8InputSystem::BuildDefaultActionFormat() {
    platform::InputActionFormat& format = m_kActionFormat;
    // Clearing first also empties the action list, so a second build does not append another set
    // of actions behind the old ones.
    format = {};
    format.size = 328;
    format.actionSize = 40;
    // Four bytes of device data per action, so 21 actions give 84. The count must stay within
    // DEFAULT_ACTION_COUNT, because the loop below indexes the table without a check.
    format.dataSize = 4 * m_uiDefaultActionCount;
    for (std::uint32_t i = 0; i < m_uiDefaultActionCount; ++i) {
        format.actions.push_back({i, kDefaultActions[i].semantic, 0, GetGamePadActionName(i)});
    }
    format.actionMapGuid = kDefaultActionMapGuid;
    format.genre = 0x09000000;
    format.bufferSize = m_uiDefaultActionCount;
    format.axisMin = m_iAxisRangeLow;
    format.axisMax = m_iAxisRangeHigh;
    format.timeStamp = 0;
    format.crc = 0;
    format.actionMapName = "NiInput Default";
}

// Runs two passes: the first builds the game pads through the action map, the second describes the
// keyboard and mouse. Pads therefore take the lower description indices. A failure in either pass
// returns before the completion flag is set, so CheckEnumerationStatus does not report a
// half-finished run as complete.
InputError NiDI8InputSystem::EnumerateDevices() {
    if (!m_pkDirectInput) {
        m_eLastError = NIIERR_INVALIDPARAMS;
        return m_eLastError;
    }
    if (m_bEnumerated) {
        m_eLastError = NIIERR_ENUMALREADYDONE;
        return m_eLastError;
    }
    // Set before the work starts, so a failed enumeration also counts as the one attempt and a
    // later call gets NIIERR_ENUMALREADYDONE. This keeps a repeat from listing the same devices
    // twice.
    m_bEnumerated = true;
    BuildDefaultActionFormat();
    const platform::InputResult semantic = m_pkDirectInput->EnumDevicesBySemantics(
        m_kActionFormat,
        [this](const platform::InputDeviceInstance& instance,
               const std::shared_ptr<platform::InputDevice>& device, std::uint32_t remaining) {
            InputTrace("EDBSCB> Devices Remaining: %2d\n", static_cast<int>(remaining));
            // A rejected pad does not stop the pass, since the callback returns true whatever
            // happened to the device.
            AddDefaultActionMappedDevice(instance, device);
            return true;
        });
    if (platform::InputFailed(semantic)) {
        m_eLastError = NIIERR_INPUTCREATEFAILED;
        return m_eLastError;
    }
    const platform::InputResult plain =
        m_pkDirectInput->EnumDevices([this](const platform::InputDeviceInstance& instance) {
            return AddDescribedDevice(instance);
        });
    if (platform::InputFailed(plain)) {
        m_eLastError = NIIERR_INPUTCREATEFAILED;
        return m_eLastError;
    }
    m_bEnumerationComplete = true;
    return NIIERR_OK;
}

// Takes a device through type check, free slot, action map, description and pad object, in that
// order. Each failed step returns before m_aspGamePads is touched, so a slot is filled only by a
// pad that passed them all.
void NiDI8InputSystem::AddDefaultActionMappedDevice(
    const platform::InputDeviceInstance& instance,
    const std::shared_ptr<platform::InputDevice>& device) {
    InputTrace("AddDefaultActionMappedDevice> %s\n", instance.instanceName.c_str());
    // Only the low byte identifies the kind of device. A devType of 0x0215 is compared as 0x15 and
    // passes as a game controller.
    const std::uint32_t type = instance.devType & 0xFF;
    if (IsKeyboardOrMouse(type)) {
        InputTrace("AddDefaultActionMappedDevice> Does not use Keyboard or Mouse - REJECTING "
                   "DEVICE!\n");
        return;
    }
    if (!IsGameController(type)) {
        InputTrace("AddDefaultActionMappedDevice> Not a gampad - REJECTING DEVICE!\n");
        return;
    }
    // The first empty slot is used, so pads are numbered in the order the service reports them.
    // The bound is tested before the array is read, which keeps a full table from being read past
    // its end.
    std::uint32_t slot = 0;
    while (slot < MAX_GAMEPADS && m_aspGamePads[slot]) {
        ++slot;
    }
    if (slot == MAX_GAMEPADS) {
        m_eLastError = NIIERR_ALLSLOTSUSED;
        return;
    }
    // Only this device's own result decides: an earlier pad's failure must not turn
    // away the pads after it.
    if (ApplyActionFormat(device.get()) != NIIERR_OK) {
        return;
    }
    DI8DescriptionPtr description = new DI8Description;
    FillDescription(&instance, description);
    EnumerateControls(description, device.get());
    const unsigned int count = AddAvailableDevice(description);
    // FillDescription numbers the description with the device count before the add, so a
    // successful add must return one more. With two devices listed, the index is 2 and the
    // expected count is 3; another result means no pad is made.
    if (count != description->GetIndex() + 1) {
        return;
    }
    NiInputGamePadPtr pad =
        new NiInputDI8GamePad(description, device, m_iAxisRangeLow, m_iAxisRangeHigh);
    pad->SetPadIndex(slot);
    pad->SetStatus(NiInputDevice::STATUS_READY);
    m_aspGamePads[slot] = pad;
    // In MAPPED mode the pad is mapped at once. It must already have its index, status and slot by
    // then.
    if (m_eMode == MAPPED) {
        MapDevice(pad);
    }
}

InputError NiDI8InputSystem::ApplyActionFormat(platform::InputDevice* device) {
    if (!device) {
        m_eLastError = NIIERR_INVALIDPARAMS;
        return m_eLastError;
    }
    // DirectInput refuses to change the action map of an acquired device, so the device is
    // released first and acquired again only after both map calls have succeeded.
    device->Unacquire();
    platform::InputResult result = device->BuildActionMap(m_kActionFormat);
    if (platform::InputFailed(result)) {
        InputTrace("BuildActionMap> Failed - 0x%08x!\n", static_cast<unsigned int>(result));
        m_eLastError = NIIERR_ACTIONMAPFAILED;
        return m_eLastError;
    }
    result = device->SetActionMap(m_kActionFormat);
    if (platform::InputFailed(result)) {
        InputTrace("SetActionMap> Failed - 0x%08x!\n", static_cast<unsigned int>(result));
        m_eLastError = NIIERR_ACTIONMAPFAILED;
        return m_eLastError;
    }
    device->Acquire();
    return NIIERR_OK;
}

// Creates the device just long enough to list its controls; the local reference goes away on
// return, and the Open methods work later from the stored description. Game controllers fall
// through without a description here because the action-map pass already handled them.
bool NiDI8InputSystem::AddDescribedDevice(const platform::InputDeviceInstance& instance) {
    if (!m_pkDirectInput) {
        return false;
    }
    std::shared_ptr<platform::InputDevice> device;
    if (platform::InputFailed(m_pkDirectInput->CreateDevice(instance.instanceGuid, device)) ||
        !device) {
        // A device that cannot be created is skipped, and returning true lets the enumeration go
        // on to the next one.
        return true;
    }
    if (instance.instanceGuid == platform::kInputGuidSysKeyboard) {
        InputTrace("SYSTEM KEYBOARD FOUND.\n");
    } else if (instance.instanceGuid == platform::kInputGuidSysMouse) {
        InputTrace("SYSTEM MOUSE FOUND.\n");
    }
    if (IsKeyboardOrMouse(instance.devType & 0xFF)) {
        DI8DescriptionPtr description = new DI8Description;
        FillDescription(&instance, description);
        EnumerateControls(description, device.get());
        AddAvailableDevice(description);
    }
    return true;
}

bool NiDI8InputSystem::FillDescription(const platform::InputDeviceInstance* instance,
                                       DI8Description* description) const {
    if (!instance || !description) {
        return false;
    }
    // The index is the number of devices listed so far, so the description has to be added before
    // another one is filled, or both would carry the same index.
    description->SetIndex(GetAvailableDeviceCount());
    description->SetGuid(instance->instanceGuid);
    description->SetProductName(instance->productName.c_str());
    description->SetInstanceName(instance->instanceName.c_str());
    const std::uint32_t type = instance->devType & 0xFF;
    // Screen pointers are described as mice, so a search for the first mouse can also find one of
    // them. A type outside these three groups leaves the description's type as it was.
    if (type == platform::kInputDevTypeMouse || type == platform::kInputDevTypeScreenPointer) {
        description->SetType(NiInputDevice::NIID_MOUSE);
    } else if (type == platform::kInputDevTypeKeyboard) {
        description->SetType(NiInputDevice::NIID_KEYBOARD);
    } else if (IsGameController(type)) {
        description->SetType(NiInputDevice::NIID_GAMEPAD);
    }
    return true;
}

InputError NiDI8InputSystem::EnumerateControls(NiInputDevice::Description* description,
                                               platform::InputDevice* device) {
    if (!m_pkDirectInput || !device || !description) {
        m_eLastError = NIIERR_INVALIDPARAMS;
        return m_eLastError;
    }
    std::vector<platform::InputObjectInfo> objects;
    if (platform::InputFailed(device->EnumObjects(objects))) {
        // A device whose objects cannot be listed still counts as described, just with no
        // controls.
        return NIIERR_OK;
    }
    using Control = NiInputDevice::ControlDesc;
    for (const platform::InputObjectInfo& object : objects) {
        // Buttons are the default, and a POV changes only the type, so it keeps the button flags.
        Control::Type type = Control::BUTTON;
        std::uint32_t flags = Control::BUTTON_FLAGS;
        switch (object.kind) {
        case platform::InputObjectKind::XAxis:
        case platform::InputObjectKind::YAxis:
        case platform::InputObjectKind::ZAxis:
        case platform::InputObjectKind::RxAxis:
        case platform::InputObjectKind::RyAxis:
        case platform::InputObjectKind::RzAxis:
        case platform::InputObjectKind::Slider:
            type = Control::AXIS;
            flags = Control::AXIS_FLAGS;
            break;
        case platform::InputObjectKind::Button:
            break;
        case platform::InputObjectKind::Pov:
            type = Control::POV;
            break;
        case platform::InputObjectKind::Key:
            // Keys are only counted and get no control entry, so they do not use up control
            // numbers.
            description->CountKey();
            continue;
        default:
            continue;
        }
        description->AddControlDesc(new Control(description->GetControlCount(), object.name.c_str(),
                                                type, flags, object.type));
    }
    return NIIERR_OK;
}
