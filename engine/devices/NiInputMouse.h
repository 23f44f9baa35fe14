#pragma once
// The mouse: eight button records (0 left, 1 right, 2 middle, 3-7 further buttons) and
// three axes holding this update's motion (X, Y) and wheel turn (Z). It keeps no screen
// position; the cursor position comes from the input service.

#include "engine/devices/InputButtonState.h"
#include "engine/devices/NiInputDevice.h"

NiSmartPointer(NiInputMouse);

class NiInputMouse : public NiInputDevice {
    NiDeclareRTTI;

public:
    enum Axis : std::uint32_t { AXIS_X = 0, AXIS_Y = 1, AXIS_Z = 2, AXIS_COUNT = 3 };
    static constexpr std::uint32_t BUTTON_COUNT = 8;

    explicit NiInputMouse(Description* description);

    // Each is false for a button above 7; otherwise `modifiers` receives the word the
    // button recorded when it went down.
    bool IsButtonDown(std::uint32_t button, std::uint32_t& modifiers) const;
    bool WasButtonPressed(std::uint32_t button, std::uint32_t& modifiers) const;
    bool WasButtonReleased(std::uint32_t button, std::uint32_t& modifiers) const;

    // This update's motion and wheel turn (120 per wheel notch).
    void GetPositionDelta(std::int32_t& x, std::int32_t& y, std::int32_t& z) const;

    const InputButtonState* GetButton(std::uint32_t button) const {
        return button < BUTTON_COUNT ? &m_akButtons[button] : nullptr;
    }
    const InputAxisState* GetAxis(std::uint32_t axis) const {
        return axis < AXIS_COUNT ? &m_akAxes[axis] : nullptr;
    }

    void StorePreviousState() override;
    bool IsControlMapped(const NiAction* action) const override;
    InputError UpdateActionMap(NiInputSystem* system) override;
    virtual InputError UpdateButtonActions(NiInputSystem* system);
    virtual InputError UpdateAxisActions(NiInputSystem* system);

protected:
    InputAxisState m_akAxes[AXIS_COUNT];
    InputButtonState m_akButtons[BUTTON_COUNT];
};
