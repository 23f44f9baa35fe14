/*
 * Keeps the live key table and the defaults it starts from. The defaults are built at compile
 * time, copied into the table on its first use and copied again by ResetKeyBindings. An entry's
 * index equals its action id, which is what lets FindKeyBinding index the table directly instead
 * of searching.
 */
#include "app/KeyBinding.h"

#include "platform/VirtualKeys.h"

using namespace platform;

namespace {

// A default without the action id, since its position in the array gives that.
struct DefaultKey {
    std::uint8_t m_ucModifier;
    std::uint8_t m_ucKey;
};

// Zero in both fields is the unbound state.
constexpr DefaultKey kNone = {0, 0};

constexpr DefaultKey Key(std::uint8_t key) {
    return {0, key};
}
constexpr DefaultKey Ctrl(std::uint8_t key) {
    return {VK_CONTROL, key};
}
constexpr DefaultKey Shift(std::uint8_t key) {
    return {VK_SHIFT, key};
}
constexpr DefaultKey Alt(std::uint8_t key) {
    return {VK_MENU, key};
}

// The twelve keys of the number row that actions 47-58, 59-70 (with Shift) and 71-82
// (with Alt) use.
constexpr std::uint8_t kNumberRow[12] = {'1', '2', '3', '4', '5',          '6',
                                         '7', '8', '9', '0', VK_OEM_MINUS, VK_OEM_PLUS};

// Fills the array in two parts, a literal list for actions 0-46 and a loop for the number row. The
// position in the list is the action id, so inserting or removing an entry would shift every later
// action.
constexpr std::array<DefaultKey, kKeyBindingCount> BuildDefaults() {
    // Value-initialised to zero, so an action not assigned below is unbound.
    std::array<DefaultKey, kKeyBindingCount> keys{};
    // clang-format off
    const DefaultKey first[47] = {
        Key(VK_F10),                                                              // 0
        Key(VK_ESCAPE), Key('C'), Key('I'), Key('K'), Key('L'), Key('F'),         // 1-6
        Key('H'), Key('V'), Key(VK_RETURN),                                       // 7-9
        Ctrl('N'), Ctrl('G'), Ctrl('P'), Ctrl('W'),                               // 10-13
        Key(VK_OEM_7), Key('X'), Key('G'),                                        // 14-16
        kNone, kNone, kNone, kNone,                                               // 17-20
        Key('R'), Ctrl('A'),                                                      // 21-22
        Key('W'), Key('S'), kNone, Key('A'), Key('D'), Key('Z'), Key(VK_SPACE),   // 23-29
        Key(VK_UP), Key(VK_DOWN), Key(VK_LEFT), Key(VK_RIGHT), Key(VK_HOME),      // 30-34
        Key('T'), Key('Q'), Key('E'), Key(VK_OEM_BACKTAB), Key('B'), Key('P'),    // 35-40
        Key('M'), Key('U'),                                                       // 41-42
        Shift('Z'),                                                               // 43
        kNone, kNone,                                                             // 44-45
        Key(VK_END),                                                              // 46
    };
    // clang-format on
    for (std::size_t i = 0; i < 47; ++i) {
        keys[i] = first[i];
    }
    // Each key serves three actions twelve apart: at i = 10 the minus key goes to 57 plain, 69
    // with Shift and 81 with Alt.
    for (std::size_t i = 0; i < 12; ++i) {
        keys[47 + i] = Key(kNumberRow[i]);
        keys[59 + i] = Shift(kNumberRow[i]);
        keys[71 + i] = Alt(kNumberRow[i]);
    }
    // 83-94 stay unbound.
    return keys;
}

constexpr std::array<DefaultKey, kKeyBindingCount> kDefaults = BuildDefaults();

} // namespace

KeyBindingTable& GetKeyBindings() {
    // Filled once, on the first call from anywhere, so it is ready even for code that runs during
    // static initialisation.
    static KeyBindingTable table = [] {
        KeyBindingTable initial{};
        for (std::size_t i = 0; i < kKeyBindingCount; ++i) {
            initial[i].m_usActionId = static_cast<std::uint16_t>(i);
            initial[i].m_ucModifier = kDefaults[i].m_ucModifier;
            initial[i].m_ucKey = kDefaults[i].m_ucKey;
        }
        return initial;
    }();
    return table;
}

KeyBinding* FindKeyBinding(std::uint16_t actionId) {
    // The pointer goes into the live table, so writing through it changes the binding in use.
    return actionId < kKeyBindingCount ? &GetKeyBindings()[actionId] : nullptr;
}

// Restores fields one by one rather than assigning whole entries, which keeps m_aucState as it
// was. Pointers obtained from FindKeyBinding stay valid.
void ResetKeyBindings() {
    KeyBindingTable& table = GetKeyBindings();
    for (std::size_t i = 0; i < kKeyBindingCount; ++i) {
        table[i].m_usActionId = static_cast<std::uint16_t>(i);
        table[i].m_ucModifier = kDefaults[i].m_ucModifier;
        table[i].m_ucKey = kDefaults[i].m_ucKey;
    }
}
