/*
 * Tracks keys as two bitmaps and reports an action when its key differs between them.
 * StorePreviousState has to run before SetKey records new states; otherwise the earlier state is
 * lost and presses and releases go unseen.
 */
#include "engine/devices/NiInputKeyboard.h"

#include "engine/devices/InputButtonState.h"
#include "engine/devices/NiInputSystem.h"

#include <cstring>

NiImplementRTTI(NiInputKeyboard, NiInputDevice);

NiInputKeyboard::NiInputKeyboard(Description* description) : NiInputDevice(description) {}

std::uint32_t NiInputKeyboard::ModifierBit(std::uint32_t key) {
    switch (key) {
    case KEY_LCONTROL:
        return InputModifier::LCONTROL;
    case KEY_RCONTROL:
        return InputModifier::RCONTROL;
    case KEY_LMENU:
        return InputModifier::LMENU;
    case KEY_RMENU:
        return InputModifier::RMENU;
    case KEY_LWIN:
        return InputModifier::LWIN;
    case KEY_RWIN:
        return InputModifier::RWIN;
    case KEY_LSHIFT:
        return InputModifier::LSHIFT;
    case KEY_RSHIFT:
        return InputModifier::RSHIFT;
    case KEY_CAPITAL:
        return InputModifier::CAPS_LOCK;
    default:
        return 0;
    }
}

void NiInputKeyboard::StorePreviousState() {
    std::memcpy(m_aucPrevious, m_aucCurrent, sizeof(m_aucCurrent));
}

void NiInputKeyboard::SetKey(std::uint32_t key, bool down) {
    // Codes 0 and 256 upwards always read as up, so they need their own tests to keep a press from
    // being written. An unchanged key also stops here, which keeps a held Caps Lock from toggling
    // again.
    if (key == 0 || key >= 8 * KEY_BITMAP_BYTES || Bit(m_aucCurrent, key) == down) {
        return;
    }
    // Key 58 lands in byte 7 (58 >> 3) under mask 4 (1 << 2).
    const auto mask = static_cast<std::uint8_t>(1u << (key & 7));
    if (down) {
        m_aucCurrent[key >> 3] |= mask;
        m_uiModifiers |= ModifierBit(key);
        // The toggle flips on the press alone, while the modifier bit set above lasts only as long
        // as the key is held.
        if (key == KEY_CAPITAL) {
            m_bCapsLock = !m_bCapsLock;
        }
    } else {
        m_aucCurrent[key >> 3] &= static_cast<std::uint8_t>(~mask);
        m_uiModifiers &= ~ModifierBit(key);
    }
}

bool NiInputKeyboard::IsControlMapped(const NiAction* action) const {
    return action && HasMappedControl(action->GetControl(), false);
}

InputError NiInputKeyboard::UpdateActionMap(NiInputSystem* system) {
    const InputError error = UpdateDevice();
    if (error != NIIERR_OK || !system || !m_pkActions) {
        return error;
    }
    for (const NiActionPtr& action : *m_pkActions) {
        const std::uint32_t key = action->GetControl();
        const bool pressed = KeyWentDown(key);
        // The modifiers are tested at the release too: if they were let go before the key, no 0
        // record is queued.
        if ((pressed || KeyWasReleased(key)) && action->ModifiersHeld(m_uiModifiers)) {
            system->ReportAction(action, GetDeviceID(), pressed ? 1 : 0);
        }
    }
    return NIIERR_OK;
}
