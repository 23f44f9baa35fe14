/*
 * Implements the part common to SDL input devices, and the keyboard and mouse on top of it. A
 * device needs a data format and, at the foreground level, the focused window before Acquire
 * succeeds; from then on events from the core change what reads return, until Unacquire or a focus
 * loss. The keyboard reads the core's shared key table plus its own latches, while the mouse
 * queues records of its own. The core's mutex guards all of this, and methods ending in Locked
 * expect the caller to hold it.
 */
#include "platform/KeyCodes.h"
#include "platform/SdlInputCore.h"

#include <algorithm>
#include <string>
#include <utility>

namespace platform {
namespace {

// Exactly one flag of each pair must be set: foreground with exclusive passes, while foreground
// alone, or foreground and background together, fails.
bool ValidLevel(std::uint32_t level) {
    const bool foreground = (level & kInputCoopForeground) != 0;
    const bool background = (level & kInputCoopBackground) != 0;
    const bool exclusive = (level & kInputCoopExclusive) != 0;
    const bool shared = (level & kInputCoopNonExclusive) != 0;
    return foreground != background && exclusive != shared;
}

// SDL numbers the buttons left 1, middle 2, right 3, X1 4, X2 5; the mouse records put
// right before middle.
int MouseButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        // SDL buttons 4 to 8 become 3 to 7. Other numbers give -1, and the caller drops the event.
        return sdlButton >= 4 && sdlButton <= 8 ? sdlButton - 1 : -1;
    }
}

} // namespace

// ---------------------------------------------------------------- shared device part

SdlInputDeviceBase::SdlInputDeviceBase(std::shared_ptr<SdlInputCore> core,
                                       InputDeviceInstance instance)
    : m_core(std::move(core)), m_instance(std::move(instance)) {}

// Separate from the constructor because the watch may call the device's virtual methods from
// another thread as soon as it is listed, so the object must be complete by then. The search keeps
// a repeated call from delivering events twice.
void SdlInputDeviceBase::Register() {
    std::lock_guard lock(m_core->mutex);
    if (std::find(m_core->devices.begin(), m_core->devices.end(), this) == m_core->devices.end()) {
        m_core->devices.push_back(this);
    }
}

// Taking the mutex waits for an event being handed out on another thread, so no handler is running
// on this device afterwards. The base destructor's second call finds nothing to erase.
void SdlInputDeviceBase::Unregister() {
    std::lock_guard lock(m_core->mutex);
    std::erase(m_core->devices, this);
}

InputResult SdlInputDeviceBase::SetDataFormat(InputDataFormat) {
    std::lock_guard lock(m_core->mutex);
    if (m_bAcquired) {
        return kInputErrInvalidParam;
    }
    m_bHasFormat = true;
    return kInputOk;
}

InputResult SdlInputDeviceBase::SetCooperativeLevel(void* window, std::uint32_t level) {
    if (!window || !ValidLevel(level)) {
        return kInputErrInvalidParam;
    }
    auto* sdlWindow = static_cast<SDL_Window*>(window);
    // The SDL queries come before the lock, and an id of 0 means SDL does not know the window.
    const Uint32 id = SDL_GetWindowID(sdlWindow);
    if (id == 0) {
        return kInputErrInvalidParam;
    }
    const bool focused = (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_INPUT_FOCUS) != 0;
    std::lock_guard lock(m_core->mutex);
    // Makes a foreground Acquire possible right away if the window already has the focus. A window
    // without the focus changes nothing here, since another window of the program may hold it.
    if (focused) {
        m_core->focusedWindow = id;
    }
    m_window = id;
    m_level = level;
    return kInputOk;
}

InputResult SdlInputDeviceBase::SetProperty(InputProperty, std::uint32_t) {
    return kInputErrNotImplemented;
}

// The missing format is reported before the missing focus. Background devices skip the focus test.
InputResult SdlInputDeviceBase::CanAcquireLocked() const {
    if (!m_bHasFormat) {
        return kInputErrInvalidParam;
    }
    if ((m_level & kInputCoopForeground) && m_core->focusedWindow != m_window) {
        return kInputErrOtherAppHasPriority;
    }
    return kInputOk;
}

InputResult SdlInputDeviceBase::Acquire() {
    std::lock_guard lock(m_core->mutex);
    // Tested before the acquired flag, so the reason for a refusal takes precedence over the
    // no-effect answer.
    if (const InputResult refusal = CanAcquireLocked(); InputFailed(refusal)) {
        return refusal;
    }
    if (m_bAcquired) {
        return kInputNoEffect;
    }
    m_bAcquired = true;
    // A new acquisition ends the lost state, and the hook then discards input the derived device
    // kept from an earlier one.
    m_bLost = false;
    AcquiredLocked();
    return kInputOk;
}

// Leaves m_bLost alone: after a focus loss this has no effect, and reads go on reporting lost
// input until Acquire succeeds.
InputResult SdlInputDeviceBase::Unacquire() {
    std::lock_guard lock(m_core->mutex);
    const bool was = std::exchange(m_bAcquired, false);
    return was ? kInputOk : kInputNoEffect;
}

// Background devices, and those tied to another window, stay acquired. The lost flag is set only
// for a device that was acquired, so one that never was still reads as not acquired.
void SdlInputDeviceBase::FocusLostLocked(Uint32 window) {
    if ((m_level & kInputCoopForeground) && window == m_window && m_bAcquired) {
        m_bAcquired = false;
        m_bLost = true;
    }
}

InputResult SdlInputDeviceBase::ReadFailureLocked() const {
    if (m_bAcquired) {
        return kInputOk;
    }
    return m_bLost ? kInputErrInputLost : kInputErrNotAcquired;
}

// On entry count is the room in events, on return the number taken. With five records queued and
// count 3, the oldest three are moved out and two remain. A null events is accepted only with a
// count of 0, which takes nothing.
InputResult SdlInputDeviceBase::TakeEventsLocked(std::deque<InputDeviceEvent>& queue,
                                                 InputDeviceEvent* events, std::uint32_t& count) {
    if (count > 0 && !events) {
        count = 0;
        return kInputErrInvalidParam;
    }
    std::uint32_t taken = 0;
    while (taken < count && !queue.empty()) {
        events[taken++] = queue.front();
        queue.pop_front();
    }
    count = taken;
    return kInputOk;
}

InputResult SdlInputDeviceBase::GetDeviceState(std::uint8_t*, std::size_t) {
    return kInputErrNotImplemented;
}

InputResult SdlInputDeviceBase::GetDeviceData(InputDeviceEvent*, std::uint32_t& count) {
    count = 0;
    return kInputErrNotImplemented;
}

InputResult SdlInputDeviceBase::FlushDeviceData() {
    return kInputOk;
}

// There is nothing to fetch, as the watch delivers input when it happens; the call only tells
// whether a read would succeed.
InputResult SdlInputDeviceBase::Poll() {
    std::lock_guard lock(m_core->mutex);
    const InputResult failure = ReadFailureLocked();
    return InputFailed(failure) ? failure : kInputNoEffect;
}

InputResult SdlInputDeviceBase::BuildActionMap(const InputActionFormat&) {
    return kInputErrNotImplemented;
}

InputResult SdlInputDeviceBase::SetActionMap(const InputActionFormat&) {
    return kInputErrNotImplemented;
}

// ---------------------------------------------------------------- keyboard

SdlKeyboardDevice::SdlKeyboardDevice(std::shared_ptr<SdlInputCore> core)
    : SdlInputDeviceBase(std::move(core),
                         InputDeviceInstance{kInputGuidSysKeyboard, kInputGuidSysKeyboard,
                                             kInputDevTypeKeyboard, "Keyboard", "Keyboard"}) {}

// A byte is 0x80 if the key is down now or went down since this device's last read. For a key
// pressed and released between two reads, the table says up but the latch is set, so the first
// read gives 0x80 and the next 0x00. The size limit keeps the index inside the 256 entries.
InputResult SdlKeyboardDevice::GetDeviceState(std::uint8_t* state, std::size_t size) {
    if (!state || size == 0 || size > 256) {
        return kInputErrInvalidParam;
    }
    std::lock_guard lock(m_core->mutex);
    if (const InputResult failure = ReadFailureLocked(); InputFailed(failure)) {
        return failure;
    }
    for (std::size_t scan = 0; scan < size; ++scan) {
        state[scan] = (m_core->keys[scan] || m_latched[scan]) ? 0x80 : 0x00;
    }
    m_latched.fill(false);
    return kInputOk;
}

InputResult SdlKeyboardDevice::EnumObjects(std::vector<InputObjectInfo>& objects) {
    objects.clear();
    for (const KeyCodeEntry& entry : GetKeyCodeTable()) {
        if (entry.directInputScan != 0) {
            // The object id carries the scan code above its low byte: scan code 0x1E gives 0x1E0C.
            objects.push_back({InputObjectKind::Key,
                               0x0Cu | (static_cast<std::uint32_t>(entry.directInputScan) << 8),
                               entry.name});
        }
    }
    return kInputOk;
}

void SdlKeyboardDevice::HandleEventLocked(const SDL_Event& event) {
    // Repeats are left out because a repeat arriving after a read would set the latch again, and
    // the key would read as down once more after its release.
    if (event.type != SDL_KEYDOWN || !m_bAcquired || event.key.repeat) {
        return;
    }
    if (const KeyCodeEntry* entry = FindKeyBySdlScancode(event.key.keysym.scancode)) {
        if (entry->directInputScan != 0) {
            m_latched[entry->directInputScan] = true;
        }
    }
}

// ---------------------------------------------------------------- mouse

SdlMouseDevice::SdlMouseDevice(std::shared_ptr<SdlInputCore> core)
    : SdlInputDeviceBase(std::move(core),
                         InputDeviceInstance{kInputGuidSysMouse, kInputGuidSysMouse,
                                             kInputDevTypeMouse, "Mouse", "Mouse"}) {}

InputResult SdlMouseDevice::SetProperty(InputProperty property, std::uint32_t value) {
    if (property != InputProperty::BufferSize) {
        return kInputErrNotImplemented;
    }
    std::lock_guard lock(m_core->mutex);
    // The buffer size is fixed while the device is acquired, so the limit cannot change under
    // queued records.
    if (m_bAcquired) {
        return kInputErrInvalidParam;
    }
    m_uiBufferSize = value;
    return kInputOk;
}

void SdlMouseDevice::AcquiredLocked() {
    m_queue.clear();
    m_bOverflow = false;
}

InputResult SdlMouseDevice::GetDeviceData(InputDeviceEvent* events, std::uint32_t& count) {
    std::lock_guard lock(m_core->mutex);
    if (const InputResult failure = ReadFailureLocked(); InputFailed(failure)) {
        count = 0;
        return failure;
    }
    // A size of 0 means unbuffered. It is tested before the overflow flag, because with no room
    // each appended record sets that flag.
    if (m_uiBufferSize == 0) {
        count = 0;
        return kInputErrNotBuffered;
    }
    // An overflow is reported once and the kept records go with it, as they no longer form a full
    // history: a button's release may be among those dropped. The next read starts with what
    // arrives afterwards.
    if (m_bOverflow) {
        m_bOverflow = false;
        m_queue.clear();
        count = 0;
        return kInputErrBufferOverflow;
    }
    return TakeEventsLocked(m_queue, events, count);
}

InputResult SdlMouseDevice::FlushDeviceData() {
    std::lock_guard lock(m_core->mutex);
    m_queue.clear();
    return kInputOk;
}

InputResult SdlMouseDevice::EnumObjects(std::vector<InputObjectInfo>& objects) {
    objects = {{InputObjectKind::XAxis, 0x001, "X-axis"},
               {InputObjectKind::YAxis, 0x101, "Y-axis"},
               {InputObjectKind::ZAxis, 0x201, "Wheel"}};
    for (std::uint32_t i = 0; i < 5; ++i) {
        // Numbers 0 to 2 in the upper part belong to the axes, so the buttons start at 3: button 0
        // is 0x304 and button 4 is 0x704.
        objects.push_back(
            {InputObjectKind::Button, 0x04u | ((i + 3) << 8), "Button " + std::to_string(i)});
    }
    return kInputOk;
}

// When the queue is full the new record is dropped and the older ones stay; GetDeviceData reports
// the gap. The dropped record has already used up a sequence number.
void SdlMouseDevice::AppendLocked(const InputDeviceEvent& event) {
    if (m_queue.size() >= m_uiBufferSize) {
        m_bOverflow = true;
        return;
    }
    m_queue.push_back(event);
}

// Motion between two button records only ever matters as a sum, so it is folded into the
// axis's record since the last button record instead of using up the buffer.
void SdlMouseDevice::AddAxisLocked(std::uint32_t offset, std::int32_t delta, Uint32 time) {
    if (delta == 0) {
        return;
    }
    // Searches from the newest record back to the last button record, so motion is not moved
    // across a click. X +3, Y +1, X +2 leaves X 5 and Y 1; after a button record, X +4 starts a
    // new record.
    for (auto it = m_queue.rbegin(); it != m_queue.rend(); ++it) {
        if (it->offset >= kInputMouseOffsetButton0) {
            break;
        }
        if (it->offset == offset) {
            // The delta is held as unsigned bits, so the sum is made in signed form: 3 and then -5
            // gives -2, stored as 0xFFFFFFFE. The record keeps its place and sequence number and
            // takes the newer time.
            it->data = static_cast<std::uint32_t>(static_cast<std::int32_t>(it->data) + delta);
            it->timeStamp = time;
            return;
        }
    }
    AppendLocked({offset, static_cast<std::uint32_t>(delta), time, NextSequenceLocked(), 0});
}

void SdlMouseDevice::HandleEventLocked(const SDL_Event& event) {
    // Input that arrives while the device is not acquired is not kept for later.
    if (!m_bAcquired) {
        return;
    }
    switch (event.type) {
    case SDL_MOUSEMOTION:
        AddAxisLocked(kInputMouseOffsetX, event.motion.xrel, event.motion.timestamp);
        AddAxisLocked(kInputMouseOffsetY, event.motion.yrel, event.motion.timestamp);
        break;
    case SDL_MOUSEWHEEL: {
        std::int32_t notches = event.wheel.y;
        // SDL reports flipped scrolling with the sign reversed; turning it back gives the same
        // wheel direction the same sign with either setting.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
            notches = -notches;
        }
        AddAxisLocked(kInputMouseOffsetZ, notches * kInputWheelDelta, event.wheel.timestamp);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int index = MouseButtonIndex(event.button.button);
        if (index >= 0) {
            // Button records are appended one by one and never folded, so each press and release
            // keeps its order relative to the motion around it.
            AppendLocked({kInputMouseOffsetButton0 + static_cast<std::uint32_t>(index),
                          event.type == SDL_MOUSEBUTTONDOWN ? 0x80u : 0x00u, event.button.timestamp,
                          NextSequenceLocked(), 0});
        }
        break;
    }
    default:
        break;
    }
}

} // namespace platform
