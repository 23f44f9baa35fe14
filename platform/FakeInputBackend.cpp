/*
 * Stands in for an input service with devices kept in memory. FakeInputBackend owns the device
 * list, and enumeration and CreateDevice serve it only once Open has succeeded. FakeInputDevice
 * generally checks the scripted result of an operation first and then works on its own state, so a
 * scripted failure leaves the recorded settings alone. State and event reads also need an acquired
 * device: Lose or Unacquire stops them until Acquire succeeds again.
 */
#include "platform/FakeInputBackend.h"

#include <algorithm>
#include <string>
#include <utility>

namespace platform {

FakeInputDevice::FakeInputDevice(InputDeviceInstance instance, std::vector<InputObjectInfo> list)
    : objects(std::move(list)), m_instance(std::move(instance)) {}

void FakeInputDevice::PushEvent(std::uint32_t offset, std::uint32_t data, std::uint32_t appData) {
    // Numbers start at 1 and keep rising, since neither reads nor flushes reset the counter. The
    // queue has no limit of its own: a buffer size set as a property is recorded but does not cap
    // it.
    events.push_back(InputDeviceEvent{offset, data, 0, ++m_uiSequence, appData});
}

void FakeInputDevice::Lose() {
    // Both flags are needed: clearing acquired makes Poll fail and lets the next Acquire take
    // effect, while lost picks the error that reads report. Queued events stay.
    acquired = false;
    lost = true;
}

InputResult FakeInputDevice::SetDataFormat(InputDataFormat format) {
    if (InputFailed(setDataFormatResult)) {
        return setDataFormatResult;
    }
    dataFormat = format;
    return kInputOk;
}

InputResult FakeInputDevice::SetCooperativeLevel(void* owner, std::uint32_t level) {
    if (InputFailed(setCooperativeLevelResult)) {
        return setCooperativeLevelResult;
    }
    window = owner;
    cooperativeLevel = level;
    return kInputOk;
}

InputResult FakeInputDevice::SetProperty(InputProperty property, std::uint32_t value) {
    // Every property other than BufferSize takes the dead zone result.
    const InputResult result =
        property == InputProperty::BufferSize ? setBufferSizeResult : setDeadZoneResult;
    if (InputFailed(result)) {
        return result;
    }
    properties[property] = value;
    return kInputOk;
}

InputResult FakeInputDevice::Acquire() {
    // Counted before the scripted failure, so refused attempts show up as well.
    ++acquireCalls;
    if (InputFailed(acquireResult)) {
        return acquireResult;
    }
    // Acquiring twice is reported as having no effect and changes nothing.
    if (acquired) {
        return kInputNoEffect;
    }
    acquired = true;
    lost = false;
    return kInputOk;
}

InputResult FakeInputDevice::Unacquire() {
    ++unacquireCalls;
    // The old state is kept because it decides the result after the flag is cleared. lost is not
    // touched, so after Lose and Unacquire reads still report lost input.
    const bool was = acquired;
    acquired = false;
    return was ? kInputOk : kInputNoEffect;
}

InputResult FakeInputDevice::ReadFailure() const {
    // Tested first because Lose clears acquired too; in the other order each loss would be
    // reported as not acquired.
    if (lost) {
        return kInputErrInputLost;
    }
    if (!acquired) {
        return kInputErrNotAcquired;
    }
    return kInputOk;
}

InputResult FakeInputDevice::GetDeviceState(std::uint8_t* state, std::size_t size) {
    if (InputFailed(stateResult)) {
        return stateResult;
    }
    if (const InputResult failure = ReadFailure(); InputFailed(failure)) {
        return failure;
    }
    // Checked last, so a bad buffer on an unacquired device reports the acquisition error. Any
    // size up to 256 copies that many leading keys; 257 is refused.
    if (!state || size > keys.size()) {
        return kInputErrInvalidParam;
    }
    std::copy_n(keys.begin(), size, state);
    return kInputOk;
}

InputResult FakeInputDevice::GetDeviceData(InputDeviceEvent* out, std::uint32_t& count) {
    // Noted before anything can fail, so the size of a failed read counts too.
    largestRead = std::max(largestRead, count);
    // Takes the scripted result and puts kInputOk back in one step, so the failure hits a single
    // read. It comes before the lost and acquired checks and hides their errors for that read.
    if (const InputResult once = std::exchange(nextDataResult, kInputOk); InputFailed(once)) {
        count = 0;
        return once;
    }
    if (const InputResult failure = ReadFailure(); InputFailed(failure)) {
        count = 0;
        return failure;
    }
    std::uint32_t taken = 0;
    // count is the room in the array on entry and the number of events on return. With 5 queued
    // and room for 3, the first read takes the oldest 3 and the next takes 2.
    while (taken < count && !events.empty()) {
        out[taken++] = events.front();
        events.pop_front();
    }
    count = taken;
    return kInputOk;
}

InputResult FakeInputDevice::FlushDeviceData() {
    ++flushCalls;
    // Works on an unacquired device as well.
    events.clear();
    return kInputOk;
}

InputResult FakeInputDevice::Poll() {
    ++pollCalls;
    if (InputFailed(pollResult)) {
        return pollResult;
    }
    // Unlike the reads, a lost device is reported here as merely not acquired.
    return acquired ? kInputOk : kInputErrNotAcquired;
}

InputResult FakeInputDevice::EnumObjects(std::vector<InputObjectInfo>& out) {
    out = objects;
    return kInputOk;
}

InputResult FakeInputDevice::BuildActionMap(const InputActionFormat&) {
    // The format is ignored; only SetActionMap keeps a copy of it.
    return buildActionMapResult;
}

InputResult FakeInputDevice::SetActionMap(const InputActionFormat& format) {
    if (InputFailed(setActionMapResult)) {
        return setActionMapResult;
    }
    actionMap = format;
    return kInputOk;
}

std::shared_ptr<FakeInputDevice> FakeInputBackend::AddKeyboard() {
    InputDeviceInstance instance{kInputGuidSysKeyboard, kInputGuidSysKeyboard,
                                 kInputDevTypeKeyboard, "Keyboard", "Keyboard"};
    std::vector<InputObjectInfo> objects;
    for (const char* name : {"Esc", "1", "2", "A", "Left Shift"}) {
        // All five keys carry the same 0x0C, so only their names tell them apart.
        objects.push_back({InputObjectKind::Key, 0x0C, name});
    }
    return AddDevice(std::move(instance), std::move(objects));
}

std::shared_ptr<FakeInputDevice> FakeInputBackend::AddMouse() {
    InputDeviceInstance instance{kInputGuidSysMouse, kInputGuidSysMouse, kInputDevTypeMouse,
                                 "Mouse", "Mouse"};
    std::vector<InputObjectInfo> objects = {{InputObjectKind::XAxis, 0x001, "X-axis"},
                                            {InputObjectKind::YAxis, 0x101, "Y-axis"},
                                            {InputObjectKind::ZAxis, 0x201, "Wheel"}};
    for (std::uint32_t i = 0; i < 5; ++i) {
        // The axes use 0 to 2 in the bits above the low byte, so buttons go on from 3: "Button 0"
        // is 0x304 and "Button 4" is 0x704.
        objects.push_back(
            {InputObjectKind::Button, 0x04 | ((i + 3) << 8), "Button " + std::to_string(i)});
    }
    return AddDevice(std::move(instance), std::move(objects));
}

std::shared_ptr<FakeInputDevice> FakeInputBackend::AddGamePad(const std::string& name,
                                                              std::uint32_t devType) {
    InputDeviceInstance instance;
    // The device count makes each pad's GUID differ: after a keyboard and a mouse the first pad
    // gets 3. The value is cut to one byte, so it repeats after 256 devices. The product GUID is
    // the same for all pads.
    instance.instanceGuid.bytes[0] = static_cast<std::uint8_t>(m_devices.size() + 1);
    instance.instanceGuid.bytes[15] = 0xFA;
    instance.productGuid.bytes[15] = 0xFB;
    instance.devType = devType;
    instance.instanceName = name;
    instance.productName = name;
    std::vector<InputObjectInfo> objects = {{InputObjectKind::XAxis, 0x002, "X Axis"},
                                            {InputObjectKind::YAxis, 0x102, "Y Axis"},
                                            {InputObjectKind::RxAxis, 0x202, "X Rotation"},
                                            {InputObjectKind::RyAxis, 0x302, "Y Rotation"},
                                            {InputObjectKind::Pov, 0x010, "Hat Switch"}};
    for (std::uint32_t i = 0; i < 12; ++i) {
        // Here the numbers begin at 1, so "Button 0" is 0x104 and "Button 11" is 0xC04.
        objects.push_back(
            {InputObjectKind::Button, 0x04 | ((i + 1) << 8), "Button " + std::to_string(i)});
    }
    return AddDevice(std::move(instance), std::move(objects));
}

std::shared_ptr<FakeInputDevice> FakeInputBackend::AddDevice(InputDeviceInstance instance,
                                                             std::vector<InputObjectInfo> objects) {
    auto device = std::make_shared<FakeInputDevice>(std::move(instance), std::move(objects));
    m_devices.push_back(device);
    return device;
}

InputResult FakeInputBackend::Open(std::uint32_t version) {
    if (InputFailed(openResult)) {
        return openResult;
    }
    // A refused version leaves m_bOpen as it was, so a service already open stays open.
    if (version != kInputServiceVersion) {
        return kInputErrBadVersion;
    }
    m_bOpen = true;
    return kInputOk;
}

InputResult FakeInputBackend::EnumDevices(const DeviceCallback& callback) {
    if (!m_bOpen) {
        return kInputErrNotInitialized;
    }
    if (InputFailed(enumResult)) {
        return enumResult;
    }
    for (const auto& device : m_devices) {
        // Returning false ends the walk, which still counts as success. The callback must not add
        // devices, since growing m_devices would invalidate the loop.
        if (!callback(device->GetInstance())) {
            break;
        }
    }
    return kInputOk;
}

InputResult FakeInputBackend::EnumDevicesBySemantics(const InputActionFormat& format,
                                                     const SemanticCallback& callback) {
    if (!m_bOpen) {
        return kInputErrNotInitialized;
    }
    // Kept before the scripted failure, so the request can be read back even when the call fails,
    // but not when the service is closed.
    semanticFormat = format;
    if (InputFailed(semanticEnumResult)) {
        return semanticEnumResult;
    }
    const auto count = static_cast<std::uint32_t>(m_devices.size());
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto& device = m_devices[i];
        // The last argument is how many devices are still to come: 2, 1, 0 for three devices.
        if (!callback(device->GetInstance(), device, count - i - 1)) {
            break;
        }
    }
    return kInputOk;
}

InputResult FakeInputBackend::CreateDevice(const InputGuid& instance,
                                           std::shared_ptr<InputDevice>& device) {
    // Cleared first, so each failure leaves the caller with null.
    device.reset();
    if (!m_bOpen) {
        return kInputErrNotInitialized;
    }
    for (const auto& candidate : m_devices) {
        // The first match wins: of two keyboards, which share the system GUID, only the one added
        // first can be created.
        if (candidate->GetInstance().instanceGuid == instance) {
            if (InputFailed(candidate->createResult)) {
                return candidate->createResult;
            }
            device = candidate;
            return kInputOk;
        }
    }
    return kInputErrDeviceNotFound;
}

InputResult FakeInputBackend::ConfigureDevices(void*, const InputActionFormat& format) {
    // Needs no open service, and the call and its format are recorded whatever the result.
    ++configureCalls;
    configureFormat = format;
    return configureResult;
}

bool FakeInputBackend::GetCursorPosition(int& x, int& y) const {
    x = cursorX;
    y = cursorY;
    return true;
}

} // namespace platform
