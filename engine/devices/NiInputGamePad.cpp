/*
 * Keeps a pad's button and axis records, answers queries on them and reports mapped changes to the
 * input system. SetButton and SetAxis fill the records, and access by number is checked against
 * the counts first. Held buttons double as modifiers: each owns one bit of the device's modifier
 * word, which a button copies whenever it is set.
 */
#include "engine/devices/NiInputGamePad.h"

#include "engine/devices/NiInputSystem.h"

NiImplementRTTI(NiInputGamePad, NiInputDevice);

NiInputGamePad::NiInputGamePad(Description* description, std::int32_t axisLow,
                               std::int32_t axisHigh)
    : NiInputDevice(description) {
    for (InputAxisState& axis : m_akAxes) {
        axis.SetMappedRange(axisLow, axisHigh);
    }
}

bool NiInputGamePad::IsButtonDown(std::uint32_t button) const {
    return button < m_uiButtonCount && m_akButtons[button].m_bDown;
}

bool NiInputGamePad::ButtonWasPressed(std::uint32_t button) const {
    std::uint32_t modifiers = 0;
    return button < m_uiButtonCount && m_akButtons[button].WasPressed(modifiers);
}

bool NiInputGamePad::ButtonWasReleased(std::uint32_t button) const {
    std::uint32_t modifiers = 0;
    return button < m_uiButtonCount && m_akButtons[button].WasReleased(modifiers);
}

std::int32_t NiInputGamePad::GetAxisValue(std::uint32_t axis) const {
    return axis < m_uiAxisCount ? m_akAxes[axis].m_iValue : 0;
}

void NiInputGamePad::SetButton(std::uint32_t button, std::uint8_t value) {
    if (button >= m_uiButtonCount) {
        return;
    }
    InputButtonState& state = m_akButtons[button];
    // The old state has to be saved before it is overwritten, or a press could not be told from a
    // button that stays down.
    state.StorePrevious();
    state.m_ucValue = value;
    // Copied before this button's own bit is added below, so a fresh press does not list itself
    // among its modifiers.
    state.m_uiModifiers = m_uiModifiers;
    state.m_bDown = value >= 32;
    const std::uint32_t bit = 1u << button;
    if (!state.m_bDown) {
        m_uiModifiers &= ~bit;
        m_uiHeldMask &= ~bit;
        return;
    }
    // Only a change from up to down counts as a press; a further value of 200 for a held button
    // leaves the pressed mask alone.
    if (!(m_uiHeldMask & bit)) {
        m_uiPressedMask |= bit;
    }
    m_uiModifiers |= bit;
    m_uiHeldMask |= bit;
}

void NiInputGamePad::ReleaseButton(std::uint32_t button) {
    if (button >= m_uiButtonCount) {
        return;
    }
    m_akButtons[button].Release();
    const std::uint32_t bit = 1u << button;
    m_uiModifiers &= ~bit;
    m_uiHeldMask &= ~bit;
    // Other buttons may have copied this bit while the button was held. For button 4 it is 0x10,
    // cleared here from their words.
    for (std::uint32_t other = 0; other < m_uiButtonCount; ++other) {
        if (other != button) {
            m_akButtons[other].m_uiModifiers &= ~bit;
        }
    }
}

void NiInputGamePad::SetAxis(std::uint32_t axis, std::int32_t raw) {
    if (axis >= m_uiAxisCount) {
        return;
    }
    // With an invert mask of 0x2, only axis 1 is inverted.
    m_akAxes[axis].SetRaw(raw, (m_uiInvertMask >> axis) & 1u, m_fDeadBand);
}

void NiInputGamePad::StorePreviousState() {
    for (std::uint32_t i = 0; i < m_uiButtonCount; ++i) {
        m_akButtons[i].StorePrevious();
    }
    for (std::uint32_t i = 0; i < m_uiAxisCount; ++i) {
        m_akAxes[i].StorePrevious();
    }
}

bool NiInputGamePad::IsControlMapped(const NiAction* action) const {
    return action && HasMappedControl(action->GetControl(), action->IsAnalog());
}

InputError NiInputGamePad::UpdateActionMap(NiInputSystem* system) {
    const InputError error = UpdateDevice();
    // Without a system or mapped actions the device has still been read, and the result of that
    // read is returned.
    if (error != NIIERR_OK || !system || !m_pkActions) {
        return error;
    }
    UpdateButtonActions(system);
    UpdateAxisActions(system);
    return NIIERR_OK;
}

InputError NiInputGamePad::UpdateButtonActions(NiInputSystem* system) {
    ReportButtonActions(system, m_akButtons, m_uiButtonCount);
    return NIIERR_OK;
}

InputError NiInputGamePad::UpdateAxisActions(NiInputSystem* system) {
    ReportAxisActions(system, m_akAxes, m_uiAxisCount);
    return NIIERR_OK;
}
