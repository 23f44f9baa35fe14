#pragma once
// The keyboard: two bitmaps of the engine's key codes (this update's and the previous
// one's; bit k is bit k % 8 of byte k / 8), the held modifier keys as the device's
// modifier word, and the Caps Lock toggle. Callers read the bitmaps directly.

#include "engine/devices/InputKeyCode.h"
#include "engine/devices/NiInputDevice.h"

NiSmartPointer(NiInputKeyboard);

class NiInputKeyboard : public NiInputDevice {
    NiDeclareRTTI;

public:
    static constexpr unsigned int KEY_BITMAP_BYTES = 32;

    explicit NiInputKeyboard(Description* description);

    // Key code 0 is never held, pressed or released.
    bool KeyIsDown(std::uint32_t key) const { return Bit(m_aucCurrent, key); }
    // Down at this update and up at the previous one.
    bool KeyWentDown(std::uint32_t key) const {
        return Bit(m_aucCurrent, key) && !Bit(m_aucPrevious, key);
    }
    bool KeyWasReleased(std::uint32_t key) const {
        return !Bit(m_aucCurrent, key) && Bit(m_aucPrevious, key);
    }

    bool GetCapsLock() const { return m_bCapsLock; }
    const std::uint8_t* GetCurrentKeyBits() const { return m_aucCurrent; }
    const std::uint8_t* GetPreviousKeyBits() const { return m_aucPrevious; }

    void StorePreviousState() override;
    bool IsControlMapped(const NiAction* action) const override;
    InputError UpdateActionMap(NiInputSystem* system) override;

    // The modifier bit of a key code (0 for keys that are not modifiers).
    static std::uint32_t ModifierBit(std::uint32_t key);

protected:
    static bool Bit(const std::uint8_t* bits, std::uint32_t key) {
        return key != 0 && key < 8 * KEY_BITMAP_BYTES && (bits[key >> 3] & (1u << (key & 7))) != 0;
    }
    // Records key `key` as held or not, keeping the modifier word and the Caps Lock
    // toggle in step.
    void SetKey(std::uint32_t key, bool down);

    bool m_bCapsLock = false;
    std::uint8_t m_aucCurrent[KEY_BITMAP_BYTES] = {};
    std::uint8_t m_aucPrevious[KEY_BITMAP_BYTES] = {};
};
