#pragma once
// The state records of buttons and axes that callers read directly, and the bits of a
// device's modifier word.

#include <cstdint>

// Modifier bits. The keyboard's word holds the held modifier keys; the mouse's holds its
// held buttons (bits 0-7) and a copy of the keyboard's bits eight places higher; a game
// pad's holds its held buttons.
namespace InputModifier {
inline constexpr std::uint32_t LCONTROL = 0x001;
inline constexpr std::uint32_t RCONTROL = 0x002;
inline constexpr std::uint32_t LMENU = 0x004; // left Alt
inline constexpr std::uint32_t RMENU = 0x008; // right Alt
inline constexpr std::uint32_t LWIN = 0x010;
inline constexpr std::uint32_t RWIN = 0x020;
inline constexpr std::uint32_t LSHIFT = 0x040;
inline constexpr std::uint32_t RSHIFT = 0x080;
inline constexpr std::uint32_t CAPS_LOCK = 0x100;
inline constexpr std::uint32_t KEYBOARD_MASK = 0x1FF;
// Where the mouse keeps its copy of the keyboard's bits.
inline constexpr unsigned int MOUSE_KEYBOARD_SHIFT = 8;
} // namespace InputModifier

class InputButtonState {
public:
    // Went down at the last update; `modifiers` always receives the word recorded at the
    // button's last change.
    bool WasPressed(std::uint32_t& modifiers) const {
        modifiers = m_uiModifiers;
        return m_bDown && !m_bPrevDown;
    }
    bool WasReleased(std::uint32_t& modifiers) const {
        modifiers = m_uiModifiers;
        return !m_bDown && m_bPrevDown;
    }
    bool IsDown() const { return m_bDown; }

    // Current fields into the previous ones.
    void StorePrevious() {
        m_ucPrevValue = m_ucValue;
        m_bPrevDown = m_bDown;
        m_uiPrevModifiers = m_uiModifiers;
    }
    // Previous fields take the current ones, then the button reads as pressed with the
    // given value and modifier word.
    void Press(std::uint8_t value, std::uint32_t modifiers) {
        StorePrevious();
        m_ucValue = value;
        m_bDown = true;
        m_uiModifiers = modifiers;
    }
    // Previous fields take the current ones, then value, down and modifier word are 0.
    void Release() {
        StorePrevious();
        m_ucValue = 0;
        m_bDown = false;
        m_uiModifiers = 0;
    }

    std::uint8_t m_ucValue = 0; // 0 released, 255 pressed (game pads keep other values)
    bool m_bDown = false;
    std::uint8_t m_ucPrevValue = 0;
    bool m_bPrevDown = false;
    std::uint32_t m_uiModifiers = 0;     // the device's word when the button went down
    std::uint32_t m_uiPrevModifiers = 0; // the same at the change before
};

class InputAxisState {
public:
    // Stores a new raw value and maps it into [low, high]: raw values within the central
    // `deadBand` fraction of the raw range map to the middle, the rest of each half maps
    // linearly onto its half of the mapped range, truncated toward zero. An inverted
    // axis reads max + min - raw.
    void SetRaw(std::int32_t raw, bool inverted, float deadBand);
    void StorePrevious() {
        m_iPrevRaw = m_iRaw;
        m_iPrevValue = m_iValue;
    }
    void SetRawRange(std::int32_t minimum, std::int32_t maximum) {
        m_iRawMin = minimum;
        m_iRawMax = maximum;
    }
    void SetMappedRange(std::int32_t low, std::int32_t high) {
        m_iLow = low;
        m_iHigh = high;
    }

    std::int32_t m_iRaw = 0;
    std::int32_t m_iValue = 0;
    std::int32_t m_iPrevRaw = 0;
    std::int32_t m_iPrevValue = 0;
    std::int32_t m_iRawMin = 0;
    std::int32_t m_iRawMax = 255;
    std::int32_t m_iLow = -1;
    std::int32_t m_iHigh = 1;
};
