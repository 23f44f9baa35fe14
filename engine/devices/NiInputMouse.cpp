/*
 * Answers queries on the mouse's button and axis records and reports mapped changes to the input
 * system. UpdateActionMap reads the device first, so the button and axis reports that follow work
 * on fresh records.
 */
#include "engine/devices/NiInputMouse.h"

#include "engine/devices/NiInputSystem.h"

NiImplementRTTI(NiInputMouse, NiInputDevice);

NiInputMouse::NiInputMouse(Description* description) : NiInputDevice(description) {}

bool NiInputMouse::IsButtonDown(std::uint32_t button, std::uint32_t& modifiers) const {
    // On this path `modifiers` is left untouched, so the caller's own value remains.
    if (button >= BUTTON_COUNT) {
        return false;
    }
    // Filled in even when the button turns out to be up; the return value alone tells whether it
    // is held.
    modifiers = m_akButtons[button].m_uiModifiers;
    return m_akButtons[button].m_bDown;
}

bool NiInputMouse::WasButtonPressed(std::uint32_t button, std::uint32_t& modifiers) const {
    return button < BUTTON_COUNT && m_akButtons[button].WasPressed(modifiers);
}

bool NiInputMouse::WasButtonReleased(std::uint32_t button, std::uint32_t& modifiers) const {
    return button < BUTTON_COUNT && m_akButtons[button].WasReleased(modifiers);
}

void NiInputMouse::GetPositionDelta(std::int32_t& x, std::int32_t& y, std::int32_t& z) const {
    x = m_akAxes[AXIS_X].m_iValue;
    y = m_akAxes[AXIS_Y].m_iValue;
    z = m_akAxes[AXIS_Z].m_iValue;
}

void NiInputMouse::StorePreviousState() {
    for (InputAxisState& axis : m_akAxes) {
        axis.StorePrevious();
    }
    for (InputButtonState& button : m_akButtons) {
        button.StorePrevious();
    }
}

bool NiInputMouse::IsControlMapped(const NiAction* action) const {
    // The analog flag keeps the two kinds of control apart, since button 0 and axis 0 share a
    // number.
    return action && HasMappedControl(action->GetControl(), action->IsAnalog());
}

InputError NiInputMouse::UpdateActionMap(NiInputSystem* system) {
    const InputError error = UpdateDevice();
    // A failed read ends the update before anything is queued. With no system or no mapped
    // actions, the successful read is the whole update.
    if (error != NIIERR_OK || !system || !m_pkActions) {
        return error;
    }
    UpdateButtonActions(system);
    UpdateAxisActions(system);
    return NIIERR_OK;
}

InputError NiInputMouse::UpdateButtonActions(NiInputSystem* system) {
    ReportButtonActions(system, m_akButtons, BUTTON_COUNT);
    return NIIERR_OK;
}

InputError NiInputMouse::UpdateAxisActions(NiInputSystem* system) {
    ReportAxisActions(system, m_akAxes, AXIS_COUNT);
    return NIIERR_OK;
}
