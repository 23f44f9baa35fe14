#pragma once
// A game pad: sixteen buttons (the D-pad, the shoulder buttons, four right-hand buttons,
// A, B, START and SELECT) and eight axes (four sticks), mapped into the input system's
// axis range with a dead band around the centre.

#include "engine/devices/InputButtonState.h"
#include "engine/devices/NiInputDevice.h"

NiSmartPointer(NiInputGamePad);

class NiInputGamePad : public NiInputDevice {
    NiDeclareRTTI;

public:
    enum Button : std::uint32_t {
        NIGP_DPAD_UP = 0,
        NIGP_DPAD_DOWN = 1,
        NIGP_DPAD_LEFT = 2,
        NIGP_DPAD_RIGHT = 3,
        NIGP_L1 = 4,
        NIGP_L2 = 5,
        NIGP_R1 = 6,
        NIGP_R2 = 7,
        NIGP_RUP = 8,
        NIGP_RDOWN = 9,
        NIGP_RLEFT = 10,
        NIGP_RRIGHT = 11,
        NIGP_A = 12,
        NIGP_B = 13,
        NIGP_START = 14,
        NIGP_SELECT = 15,
        NIGP_NUMBUTTONS = 16
    };
    // Axes: stick n (1-4) is horizontal 2(n-1), vertical 2(n-1)+1.
    static constexpr std::uint32_t NIGP_NUMAXES = 8;
    static constexpr float DEFAULT_DEAD_BAND = 0.2f;

    NiInputGamePad(Description* description, std::int32_t axisLow, std::int32_t axisHigh);

    std::uint32_t GetPadIndex() const { return m_uiPadIndex; }
    void SetPadIndex(std::uint32_t index) { m_uiPadIndex = index; }

    // False past the button count.
    bool IsButtonDown(std::uint32_t button) const;
    bool ButtonWasPressed(std::uint32_t button) const;
    bool ButtonWasReleased(std::uint32_t button) const;
    // The mapped value of an axis (0 past the axis count).
    std::int32_t GetAxisValue(std::uint32_t axis) const;
    const InputButtonState* GetButton(std::uint32_t button) const {
        return button < m_uiButtonCount ? &m_akButtons[button] : nullptr;
    }
    const InputAxisState* GetAxis(std::uint32_t axis) const {
        return axis < m_uiAxisCount ? &m_akAxes[axis] : nullptr;
    }
    std::uint32_t GetButtonCount() const { return m_uiButtonCount; }
    std::uint32_t GetAxisCount() const { return m_uiAxisCount; }
    std::uint32_t GetHeldMask() const { return m_uiHeldMask; }
    std::uint32_t GetPressedMask() const { return m_uiPressedMask; }

    // Bit n inverts axis n.
    std::uint32_t GetInvertMask() const { return m_uiInvertMask; }
    void SetInvertMask(std::uint32_t mask) { m_uiInvertMask = mask; }
    float GetDeadBand() const { return m_fDeadBand; }

    // Sets a button's value: 32 or more reads as pressed, less as released.
    void SetButton(std::uint32_t button, std::uint8_t value);
    // Releases a button and removes its bit from every other button's recorded word.
    void ReleaseButton(std::uint32_t button);
    void SetAxis(std::uint32_t axis, std::int32_t raw);

    void StorePreviousState() override;
    bool IsControlMapped(const NiAction* action) const override;
    InputError UpdateActionMap(NiInputSystem* system) override;
    virtual InputError UpdateButtonActions(NiInputSystem* system);
    virtual InputError UpdateAxisActions(NiInputSystem* system);

protected:
    std::uint32_t m_uiPadIndex = 0;
    std::uint32_t m_uiHeldMask = 0;
    std::uint32_t m_uiPressedMask = 0; // went down at this update
    std::uint32_t m_uiButtonCount = NIGP_NUMBUTTONS;
    InputButtonState m_akButtons[NIGP_NUMBUTTONS];
    std::uint32_t m_uiAxisCount = NIGP_NUMAXES;
    InputAxisState m_akAxes[NIGP_NUMAXES];
    std::uint32_t m_uiInvertMask = 0;
    float m_fDeadBand = DEFAULT_DEAD_BAND;
};
