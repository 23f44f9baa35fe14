/*
 * Turns buffered action events into the button and axis state of a game pad. Each update acquires
 * and polls the device, reads one batch of events and hands them in order to ApplyEvent, which
 * sets an axis, decodes the D-pad angle or sets a button. The two changed masks record which
 * controls an event touched. Those without an event then copy their current state to their
 * previous one, so a press or movement counts as new for one update only.
 */
#include "engine/devices/NiInputDI8GamePad.h"

#include "engine/devices/NiInputTrace.h"

NiImplementRTTI(NiInputDI8GamePad, NiInputGamePad);

namespace {

// The buttons driven by actions 9 to 20.
constexpr std::uint32_t kActionButtons[] = {
    NiInputGamePad::NIGP_RUP,    NiInputGamePad::NIGP_RDOWN,  NiInputGamePad::NIGP_RLEFT,
    NiInputGamePad::NIGP_RRIGHT, NiInputGamePad::NIGP_L1,     NiInputGamePad::NIGP_R1,
    NiInputGamePad::NIGP_START,  NiInputGamePad::NIGP_SELECT, NiInputGamePad::NIGP_L2,
    NiInputGamePad::NIGP_R2,     NiInputGamePad::NIGP_A,      NiInputGamePad::NIGP_B};

constexpr std::uint32_t kPovAction = 8;
// Also the offset into kActionButtons: action 9 picks its first entry, NIGP_RUP, and action 20 its
// last, NIGP_B. The order of that table is therefore part of the action map.
constexpr std::uint32_t kFirstButtonAction = 9;
constexpr std::uint32_t kPovButtons = 0xF; // buttons 0-3: up, down, left, right

// The D-pad buttons an angle holds (bit 0 up, 1 down, 2 left, 3 right); false for an
// angle that is none of the eight directions.
bool PovButtons(std::uint32_t angle, std::uint32_t& held) {
    // Angles are hundredths of a degree, clockwise from up. A diagonal holds two buttons: 4500 is
    // up and right, 0x1 | 0x8 = 0x9.
    switch (angle) {
    case 0:
        held = 0x1;
        return true;
    case 4500:
        held = 0x9;
        return true;
    case 9000:
        held = 0x8;
        return true;
    case 13500:
        held = 0xA;
        return true;
    case 18000:
        held = 0x2;
        return true;
    case 22500:
        held = 0x6;
        return true;
    case 27000:
        held = 0x4;
        return true;
    case 31500:
        held = 0x5;
        return true;
    // Centred is a valid position with nothing held, so it returns true and ApplyPov releases all
    // four buttons.
    case platform::kInputPovCentred:
        held = 0;
        return true;
    default:
        return false;
    }
}

} // namespace

NiInputDI8GamePad::NiInputDI8GamePad(Description* description,
                                     std::shared_ptr<platform::InputDevice> device,
                                     std::int32_t axisLow, std::int32_t axisHigh)
    : NiInputGamePad(description, axisLow, axisHigh), m_spDevice(std::move(device)) {
    if (!m_spDevice) {
        m_eLastError = NIIERR_INVALIDDEVICE;
    } else if (platform::InputFailed(
                   m_spDevice->SetProperty(platform::InputProperty::DeadZone, DEAD_ZONE))) {
        InputTrace("DI8GamePad> Warning - Set DeadZone failed!\n");
    } else if (Acquire() != NIIERR_OK) {
        m_eLastError = NIIERR_DEVICELOST;
    }
    // Runs whatever happened above, so the axes have their range even if the device is missing or
    // could not be acquired.
    for (InputAxisState& axis : m_akAxes) {
        axis.SetRawRange(axisLow, axisHigh);
    }
}

NiInputDI8GamePad::~NiInputDI8GamePad() {
    // The device is shared and may outlive this object, so it is given up here and not left to the
    // pointer's release.
    if (m_spDevice) {
        m_spDevice->Unacquire();
    }
}

InputError NiInputDI8GamePad::Acquire() {
    // Replaces the last error even on success, so an earlier error does not survive this call.
    m_eLastError = m_spDevice ? InputErrorFromAcquire(m_spDevice->Acquire()) : NIIERR_INVALIDDEVICE;
    return m_eLastError;
}

InputError NiInputDI8GamePad::Unacquire() {
    if (m_spDevice) {
        m_spDevice->Unacquire();
    }
    return NIIERR_OK;
}

void NiInputDI8GamePad::ApplyPov(std::uint32_t angle) {
    std::uint32_t held = 0;
    if (PovButtons(angle, held)) {
        // One angle decides all four buttons. Going from 0 to 9000 releases button 0 (up) and
        // presses button 3 (right), with no separate event for the release.
        for (std::uint32_t button = 0; button < 4; ++button) {
            if (held & (1u << button)) {
                SetButton(button, 255);
            } else {
                ReleaseButton(button);
            }
        }
    }
    m_uiChangedButtons |= kPovButtons;
}

void NiInputDI8GamePad::ApplyEvent(std::uint32_t action, std::uint32_t value) {
    // Axis actions use their own number as the axis index. The value arrives unsigned and is read
    // back as signed, so 0xFFFFFFFF means -1.
    if (action < NIGP_NUMAXES) {
        SetAxis(action, static_cast<std::int32_t>(value));
        m_uiChangedAxes |= 1u << action;
    } else if (action == kPovAction) {
        ApplyPov(value);
    } else if (action >= kFirstButtonAction &&
               action < kFirstButtonAction + sizeof(kActionButtons) / sizeof(kActionButtons[0])) {
        const std::uint32_t button = kActionButtons[action - kFirstButtonAction];
        if (value != 0) {
            SetButton(button, 255);
        } else {
            ReleaseButton(button);
        }
        m_uiChangedButtons |= 1u << button;
    }
}

InputError NiInputDI8GamePad::UpdateDevice() {
    m_eLastError = NIIERR_OK;
    // Cleared before any early return, so a failed update does not repeat the presses of the one
    // before.
    m_uiPressedMask = 0;
    if (!m_spDevice) {
        m_eLastError = NIIERR_INVALIDDEVICE;
        return m_eLastError;
    }
    // Calls the device and not this class's Acquire, because the raw result is needed to tell an
    // unplugged pad from other failures.
    const platform::InputResult acquired = m_spDevice->Acquire();
    if (acquired == platform::kInputErrInputLost || acquired == platform::kInputErrNotAcquired ||
        acquired == platform::kInputErrUnplugged) {
        m_eStatus = STATUS_UNPLUGGED;
        m_eLastError = NIIERR_UNPLUGGED;
        return m_eLastError;
    }
    if (platform::InputFailed(acquired)) {
        m_eLastError = NIIERR_INVALIDDEVICE;
        return m_eLastError;
    }
    // Ready means only that the device could be acquired; the poll and the read below can still
    // fail.
    m_eStatus = STATUS_READY;
    if (platform::InputFailed(m_spDevice->Poll())) {
        m_eLastError = NIIERR_INVALIDDEVICE;
        return m_eLastError;
    }
    platform::InputDeviceEvent events[EVENTS_PER_READ];
    // Goes in as the room in the array and comes back as the number of events read.
    std::uint32_t count = EVENTS_PER_READ;
    const platform::InputResult read = m_spDevice->GetDeviceData(events, count);
    if (platform::InputFailed(read)) {
        // A failed read is reported, not passed off as success; the state stays.
        if (read == platform::kInputErrUnplugged || read == platform::kInputErrInputLost) {
            m_eStatus = STATUS_UNPLUGGED;
            m_eLastError = NIIERR_UNPLUGGED;
        } else {
            m_eLastError = NIIERR_DEVICEREADFAILED;
        }
        return m_eLastError;
    }
    // Without events nothing changed, so every control takes its current state as its previous
    // one.
    if (count == 0) {
        StorePreviousState();
        return m_eLastError;
    }
    m_uiChangedButtons = 0;
    m_uiChangedAxes = 0;
    for (std::uint32_t i = 0; i < count && i < EVENTS_PER_READ; ++i) {
        ApplyEvent(events[i].appData, events[i].data);
    }
    // Controls that had an event are left out, as storing here would wipe out the change just
    // applied. The masks hold one bit per control, so neither count may exceed 32.
    for (std::uint32_t button = 0; button < m_uiButtonCount; ++button) {
        if (!(m_uiChangedButtons & (1u << button))) {
            m_akButtons[button].StorePrevious();
        }
    }
    for (std::uint32_t axis = 0; axis < m_uiAxisCount; ++axis) {
        if (!(m_uiChangedAxes & (1u << axis))) {
            m_akAxes[axis].StorePrevious();
        }
    }
    return m_eLastError;
}
