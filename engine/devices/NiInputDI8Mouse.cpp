/*
 * Drains the mouse's event buffer once per update. Movement events are summed per axis, while
 * button events go through ApplyButton in the order they arrived. An update first shows the
 * releases held back by the last one, then reads events until the buffer is empty or a read fails,
 * and finally publishes the sums and settles the untouched buttons. Three masks carry the button
 * logic: events seen and presses made in this update, and releases waiting for the next.
 */
#include "engine/devices/NiInputDI8Mouse.h"

#include "engine/devices/NiDI8InputSystem.h"
#include "engine/devices/NiInputTrace.h"

NiImplementRTTI(NiInputDI8Mouse, NiInputMouse);

namespace {

// More events than the buffer can hold cannot arrive in one update; the limit only
// guards against a device that never runs dry.
constexpr std::uint32_t kMaxEventsPerUpdate = 4 * NiInputDI8Mouse::BUFFER_SIZE;

} // namespace

NiInputDI8Mouse::NiInputDI8Mouse(Description* description,
                                 std::shared_ptr<platform::InputDevice> device, std::uint32_t flags)
    : NiInputMouse(description), m_spDevice(std::move(device)) {
    if (!m_spDevice) {
        m_eLastError = NIIERR_INVALIDDEVICE;
        return;
    }
    InputError setup = NIIERR_OK;
    // The first step that fails skips the ones after it, but the acquisition below is tried all
    // the same.
    if (platform::InputFailed(m_spDevice->SetDataFormat(platform::InputDataFormat::Mouse)) ||
        platform::InputFailed(m_spDevice->SetCooperativeLevel(
            NiDI8InputSystem::GetOwnerWindow(), NiDI8InputSystem::CooperativeLevel(flags))) ||
        platform::InputFailed(
            m_spDevice->SetProperty(platform::InputProperty::BufferSize, m_uiBufferSize))) {
        setup = NIIERR_DEVICESETUPFAILED;
    }
    m_eLastError = Acquire() != NIIERR_OK ? NIIERR_DEVICELOST : setup;
}

NiInputDI8Mouse::~NiInputDI8Mouse() {
    if (m_spDevice) {
        m_spDevice->Unacquire();
    }
}

InputError NiInputDI8Mouse::Acquire() {
    m_eLastError = m_spDevice ? InputErrorFromAcquire(m_spDevice->Acquire()) : NIIERR_INVALIDDEVICE;
    return m_eLastError;
}

InputError NiInputDI8Mouse::Unacquire() {
    if (m_spDevice) {
        m_spDevice->Unacquire();
    }
    return NIIERR_OK;
}

void NiInputDI8Mouse::ApplyButton(std::uint32_t button, bool pressed) {
    const std::uint32_t bit = 1u << button;
    InputButtonState& state = m_akButtons[button];
    m_uiEventMask |= bit;
    if (pressed) {
        if (m_uiPendingRelease & bit) {
            // Pressed again before the latched release was shown: it simply stays down.
            m_uiPendingRelease &= ~bit;
            return;
        }
        // The button's own bit is added only after Press, which thus receives what was held
        // before: with just button 0 down, pressing button 1 passes 0x1 and leaves 0x3.
        state.Press(255, m_uiModifiers);
        m_uiModifiers |= bit;
        m_uiPressedMask |= bit;
        return;
    }
    // Down, up, down, up within one update latches the release, cancels it and latches it again,
    // so it shows as a single click. The modifier bit stays set while the button is still shown as
    // down.
    if ((m_uiPressedMask & bit) && state.m_bDown) {
        // Pressed at this same update: show it down now, released at the next update.
        m_uiPendingRelease |= bit;
        return;
    }
    state.Release();
    m_uiModifiers &= ~bit;
}

// The buttons held are released and count as changed, so their release shows at this
// update; the others keep whatever this update already did to them.
void NiInputDI8Mouse::ReleaseAllButtons() {
    for (std::uint32_t button = 0; button < BUTTON_COUNT; ++button) {
        const std::uint32_t bit = 1u << button;
        if (m_akButtons[button].m_bDown) {
            m_akButtons[button].Release();
            m_uiEventMask |= bit;
        }
        m_uiModifiers &= ~bit;
    }
    // Every held button has just been released, so a latch left here would release it a second
    // time at the next update.
    m_uiPendingRelease = 0;
}

InputError NiInputDI8Mouse::UpdateDevice() {
    if (!m_spDevice) {
        m_eLastError = NIIERR_INVALIDDEVICE;
        return m_eLastError;
    }
    std::int32_t sums[AXIS_COUNT] = {};
    // Both masks are cleared before the latched releases are applied, because those releases set
    // event bits of their own.
    m_uiEventMask = 0;
    m_uiPressedMask = 0;
    Acquire();

    // Releases latched at the last update show now.
    for (std::uint32_t button = 0; button < BUTTON_COUNT; ++button) {
        const std::uint32_t bit = 1u << button;
        if (m_uiPendingRelease & bit) {
            m_uiPendingRelease &= ~bit;
            m_akButtons[button].Release();
            m_uiModifiers &= ~bit;
            m_uiEventMask |= bit;
        }
    }

    // Kept in a local until the end, since each Acquire in the loop overwrites m_eLastError.
    InputError error = NIIERR_OK;
    for (std::uint32_t read = 0; read < kMaxEventsPerUpdate; ++read) {
        platform::InputDeviceEvent event;
        // Events are taken one at a time; a count of zero coming back means the buffer is empty.
        std::uint32_t count = 1;
        const platform::InputResult result = m_spDevice->GetDeviceData(&event, count);
        if (platform::InputFailed(result)) {
            // Once reading fails a release may have been missed, so held buttons are let go rather
            // than left stuck down.
            ReleaseAllButtons();
            m_spDevice->Unacquire();
            if (result == platform::kInputErrBufferOverflow) {
                InputTrace("Mouse> BUFFER OVERFLOW!\n");
                error = NIIERR_DEVICEREADFAILED;
            } else if (IsInputLostResult(result)) {
                error = NIIERR_DEVICELOST;
            } else {
                error = NIIERR_DEVICEREADFAILED;
            }
            // Leaves only the loop: movement summed before the failure is still published below.
            break;
        }
        if (count == 0) {
            break;
        }
        const std::uint32_t offset = event.offset;
        if (offset == platform::kInputMouseOffsetX) {
            // The data is a signed step carried in an unsigned field, so 5 followed by 0xFFFFFFFE
            // (-2) adds up to 3.
            sums[AXIS_X] += static_cast<std::int32_t>(event.data);
        } else if (offset == platform::kInputMouseOffsetY) {
            sums[AXIS_Y] += static_cast<std::int32_t>(event.data);
        } else if (offset == platform::kInputMouseOffsetZ) {
            sums[AXIS_Z] += static_cast<std::int32_t>(event.data);
        } else if (offset >= platform::kInputMouseOffsetButton0 &&
                   offset < platform::kInputMouseOffsetButton0 + BUTTON_COUNT) {
            // Bit 0x80 set means pressed, clear means released.
            ApplyButton(offset - platform::kInputMouseOffsetButton0, (event.data & 0x80) != 0);
        }
        Acquire();
    }

    for (std::uint32_t axis = 0; axis < AXIS_COUNT; ++axis) {
        m_akAxes[axis].m_iPrevValue = m_akAxes[axis].m_iValue;
        // The sum replaces the old value instead of adding to it, so an update without movement
        // reads as 0.
        m_akAxes[axis].m_iValue = sums[axis];
    }
    for (std::uint32_t button = 0; button < BUTTON_COUNT; ++button) {
        // A button with an event already has its old and new state for this update; storing again
        // would erase the change.
        if (!(m_uiEventMask & (1u << button))) {
            m_akButtons[button].StorePrevious();
        }
    }
    m_spDevice->FlushDeviceData();
    m_eLastError = error;
    return m_eLastError;
}
