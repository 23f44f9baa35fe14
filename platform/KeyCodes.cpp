/*
 * Translates between SDL scancodes, engine keys, DirectInput scan codes and Windows virtual-key
 * codes. The hand-written rows give the other columns, and BuildTable derives the engine key from
 * the scan code at compile time. The lookups by key entry search the resulting table from the
 * front, so row order decides which key wins when a code is shared. The two conversions between
 * scan codes and engine keys bypass that table and use the extended scan list, so they also cover
 * codes that have no row.
 */
#include "platform/KeyCodes.h"

#include <SDL_scancode.h>

#include <array>

namespace platform {
namespace {

// The scan codes of engine keys 84 to 144, in order.
constexpr std::array<std::uint8_t, kLastEngineKey - 83> kExtendedScans = {
    0x56, 0x57, 0x58, 0x64, 0x65, 0x66, 0x70, 0x73, 0x79, 0x7B, 0x7D, 0x7E, 0x8D, 0x90, 0x91, 0x92,
    0x93, 0x94, 0x95, 0x96, 0x97, 0x99, 0x9C, 0x9D, 0xA0, 0xA1, 0xA2, 0xA4, 0xAE, 0xB0, 0xB2, 0xB3,
    0xB5, 0xB7, 0xB8, 0xC5, 0xC7, 0xC8, 0xC9, 0xCB, 0xCD, 0xCF, 0xD0, 0xD1, 0xD2, 0xD3, 0xDB, 0xDC,
    0xDD, 0xDE, 0xDF, 0xE3, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED};

// Codes 0x01 to 0x53 keep their number; the others get 84 plus their position in kExtendedScans.
// 0x9C stands at index 22 and so becomes 106. A code outside both sets gives 0, as do 0x00 and
// 0x54.
constexpr std::uint8_t EngineKeyOf(std::uint8_t scan) {
    if (scan >= 0x01 && scan <= 0x53) {
        return scan;
    }
    for (std::size_t i = 0; i < kExtendedScans.size(); ++i) {
        if (kExtendedScans[i] == scan) {
            return static_cast<std::uint8_t>(84 + i);
        }
    }
    return 0;
}

// These checks pin down engine key numbers that the saved key maps depend on. Adding or removing a
// scan code in the middle of kExtendedScans would shift the number of each key after it, and the
// build would stop here.
static_assert(EngineKeyOf(0x9C) == 106 && EngineKeyOf(0x9D) == 107 && EngineKeyOf(0xB8) == 118);
static_assert(EngineKeyOf(0xC7) == 120 && EngineKeyOf(0xC8) == 121 && EngineKeyOf(0xCB) == 123);
static_assert(EngineKeyOf(0xCD) == 124 && EngineKeyOf(0xD0) == 126 && EngineKeyOf(0xDB) == 130);
// The last scan code must land on 144, which also shows that the list is full. With one entry too
// few the array would end in a zero, and 0xED would come out as 143.
static_assert(EngineKeyOf(0xDC) == 131 && EngineKeyOf(0xED) == kLastEngineKey);

// One key as written by hand. The engine key has no column here because it follows from the scan
// code, so the two cannot disagree.
struct Row {
    SDL_Scancode sdl;
    // 0 for keys without a scan code, such as F16. A code that is set may still have no engine
    // key: Hangul's 0xF2 is not in kExtendedScans.
    std::uint8_t scan;
    // 0 where no virtual-key code is given, as for Stop and Power. Letter keys use their capital
    // letter, whose character value equals the Windows code.
    std::uint8_t vk;
    const char* name;
};

// Keys that share a virtual-key code come after the key that code stands for.
constexpr Row kRows[] = {
    {SDL_SCANCODE_ESCAPE, 0x01, 0x1B, "Esc"},
    {SDL_SCANCODE_1, 0x02, 0x31, "1"},
    {SDL_SCANCODE_2, 0x03, 0x32, "2"},
    {SDL_SCANCODE_3, 0x04, 0x33, "3"},
    {SDL_SCANCODE_4, 0x05, 0x34, "4"},
    {SDL_SCANCODE_5, 0x06, 0x35, "5"},
    {SDL_SCANCODE_6, 0x07, 0x36, "6"},
    {SDL_SCANCODE_7, 0x08, 0x37, "7"},
    {SDL_SCANCODE_8, 0x09, 0x38, "8"},
    {SDL_SCANCODE_9, 0x0A, 0x39, "9"},
    {SDL_SCANCODE_0, 0x0B, 0x30, "0"},
    {SDL_SCANCODE_MINUS, 0x0C, 0xBD, "-"},
    {SDL_SCANCODE_EQUALS, 0x0D, 0xBB, "="},
    {SDL_SCANCODE_BACKSPACE, 0x0E, 0x08, "Backspace"},
    {SDL_SCANCODE_TAB, 0x0F, 0x09, "Tab"},
    {SDL_SCANCODE_Q, 0x10, 'Q', "Q"},
    {SDL_SCANCODE_W, 0x11, 'W', "W"},
    {SDL_SCANCODE_E, 0x12, 'E', "E"},
    {SDL_SCANCODE_R, 0x13, 'R', "R"},
    {SDL_SCANCODE_T, 0x14, 'T', "T"},
    {SDL_SCANCODE_Y, 0x15, 'Y', "Y"},
    {SDL_SCANCODE_U, 0x16, 'U', "U"},
    {SDL_SCANCODE_I, 0x17, 'I', "I"},
    {SDL_SCANCODE_O, 0x18, 'O', "O"},
    {SDL_SCANCODE_P, 0x19, 'P', "P"},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A, 0xDB, "["},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, 0xDD, "]"},
    {SDL_SCANCODE_RETURN, 0x1C, 0x0D, "Enter"},
    {SDL_SCANCODE_LCTRL, 0x1D, 0x11, "Left Ctrl"},
    {SDL_SCANCODE_A, 0x1E, 'A', "A"},
    {SDL_SCANCODE_S, 0x1F, 'S', "S"},
    {SDL_SCANCODE_D, 0x20, 'D', "D"},
    {SDL_SCANCODE_F, 0x21, 'F', "F"},
    {SDL_SCANCODE_G, 0x22, 'G', "G"},
    {SDL_SCANCODE_H, 0x23, 'H', "H"},
    {SDL_SCANCODE_J, 0x24, 'J', "J"},
    {SDL_SCANCODE_K, 0x25, 'K', "K"},
    {SDL_SCANCODE_L, 0x26, 'L', "L"},
    {SDL_SCANCODE_SEMICOLON, 0x27, 0xBA, ";"},
    {SDL_SCANCODE_APOSTROPHE, 0x28, 0xDE, "'"},
    {SDL_SCANCODE_GRAVE, 0x29, 0xC0, "`"},
    {SDL_SCANCODE_LSHIFT, 0x2A, 0x10, "Left Shift"},
    {SDL_SCANCODE_BACKSLASH, 0x2B, 0xDC, "\\"},
    {SDL_SCANCODE_Z, 0x2C, 'Z', "Z"},
    {SDL_SCANCODE_X, 0x2D, 'X', "X"},
    {SDL_SCANCODE_C, 0x2E, 'C', "C"},
    {SDL_SCANCODE_V, 0x2F, 'V', "V"},
    {SDL_SCANCODE_B, 0x30, 'B', "B"},
    {SDL_SCANCODE_N, 0x31, 'N', "N"},
    {SDL_SCANCODE_M, 0x32, 'M', "M"},
    {SDL_SCANCODE_COMMA, 0x33, 0xBC, ","},
    {SDL_SCANCODE_PERIOD, 0x34, 0xBE, "."},
    {SDL_SCANCODE_SLASH, 0x35, 0xBF, "/"},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, 0x6A, "Num *"},
    {SDL_SCANCODE_LALT, 0x38, 0x12, "Left Alt"},
    {SDL_SCANCODE_SPACE, 0x39, 0x20, "Space"},
    {SDL_SCANCODE_CAPSLOCK, 0x3A, 0x14, "Caps Lock"},
    {SDL_SCANCODE_F1, 0x3B, 0x70, "F1"},
    {SDL_SCANCODE_F2, 0x3C, 0x71, "F2"},
    {SDL_SCANCODE_F3, 0x3D, 0x72, "F3"},
    {SDL_SCANCODE_F4, 0x3E, 0x73, "F4"},
    {SDL_SCANCODE_F5, 0x3F, 0x74, "F5"},
    {SDL_SCANCODE_F6, 0x40, 0x75, "F6"},
    {SDL_SCANCODE_F7, 0x41, 0x76, "F7"},
    {SDL_SCANCODE_F8, 0x42, 0x77, "F8"},
    {SDL_SCANCODE_F9, 0x43, 0x78, "F9"},
    {SDL_SCANCODE_F10, 0x44, 0x79, "F10"},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, 0x90, "Num Lock"},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, 0x91, "Scroll Lock"},
    {SDL_SCANCODE_KP_7, 0x47, 0x67, "Num 7"},
    {SDL_SCANCODE_KP_8, 0x48, 0x68, "Num 8"},
    {SDL_SCANCODE_KP_9, 0x49, 0x69, "Num 9"},
    {SDL_SCANCODE_KP_MINUS, 0x4A, 0x6D, "Num -"},
    {SDL_SCANCODE_KP_4, 0x4B, 0x64, "Num 4"},
    {SDL_SCANCODE_KP_5, 0x4C, 0x65, "Num 5"},
    {SDL_SCANCODE_KP_6, 0x4D, 0x66, "Num 6"},
    {SDL_SCANCODE_KP_PLUS, 0x4E, 0x6B, "Num +"},
    {SDL_SCANCODE_KP_1, 0x4F, 0x61, "Num 1"},
    {SDL_SCANCODE_KP_2, 0x50, 0x62, "Num 2"},
    {SDL_SCANCODE_KP_3, 0x51, 0x63, "Num 3"},
    {SDL_SCANCODE_KP_0, 0x52, 0x60, "Num 0"},
    {SDL_SCANCODE_KP_PERIOD, 0x53, 0x6E, "Num ."},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56, 0xE2, "OEM 102"},
    {SDL_SCANCODE_F11, 0x57, 0x7A, "F11"},
    {SDL_SCANCODE_F12, 0x58, 0x7B, "F12"},
    {SDL_SCANCODE_F13, 0x64, 0x7C, "F13"},
    {SDL_SCANCODE_F14, 0x65, 0x7D, "F14"},
    {SDL_SCANCODE_F15, 0x66, 0x7E, "F15"},
    {SDL_SCANCODE_LANG1, 0xF2, 0x15, "Hangul"},
    {SDL_SCANCODE_LANG2, 0xF1, 0x19, "Hanja"},
    {SDL_SCANCODE_INTERNATIONAL1, 0x73, 0xC1, "Ro"},
    {SDL_SCANCODE_INTERNATIONAL4, 0x79, 0x1C, "Convert"},
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B, 0x1D, "No Convert"},
    {SDL_SCANCODE_KP_EQUALS, 0x8D, 0x92, "Num ="},
    {SDL_SCANCODE_AUDIOPREV, 0x90, 0xB1, "Previous Track"},
    {SDL_SCANCODE_STOP, 0x95, 0x00, "Stop"},
    {SDL_SCANCODE_AUDIONEXT, 0x99, 0xB0, "Next Track"},
    {SDL_SCANCODE_MUTE, 0xA0, 0xAD, "Mute"},
    {SDL_SCANCODE_CALCULATOR, 0xA1, 0xB7, "Calculator"},
    {SDL_SCANCODE_AUDIOPLAY, 0xA2, 0xB3, "Play/Pause"},
    {SDL_SCANCODE_AUDIOSTOP, 0xA4, 0xB2, "Media Stop"},
    {SDL_SCANCODE_VOLUMEDOWN, 0xAE, 0xAE, "Volume Down"},
    {SDL_SCANCODE_VOLUMEUP, 0xB0, 0xAF, "Volume Up"},
    {SDL_SCANCODE_AC_HOME, 0xB2, 0xAC, "Web Home"},
    {SDL_SCANCODE_KP_COMMA, 0xB3, 0x6C, "Num ,"},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5, 0x6F, "Num /"},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7, 0x2C, "Print Screen"},
    {SDL_SCANCODE_PAUSE, 0xC5, 0x13, "Pause"},
    {SDL_SCANCODE_HOME, 0xC7, 0x24, "Home"},
    {SDL_SCANCODE_UP, 0xC8, 0x26, "Up"},
    {SDL_SCANCODE_PAGEUP, 0xC9, 0x21, "Page Up"},
    {SDL_SCANCODE_LEFT, 0xCB, 0x25, "Left"},
    {SDL_SCANCODE_RIGHT, 0xCD, 0x27, "Right"},
    {SDL_SCANCODE_END, 0xCF, 0x23, "End"},
    {SDL_SCANCODE_DOWN, 0xD0, 0x28, "Down"},
    {SDL_SCANCODE_PAGEDOWN, 0xD1, 0x22, "Page Down"},
    {SDL_SCANCODE_INSERT, 0xD2, 0x2D, "Insert"},
    {SDL_SCANCODE_DELETE, 0xD3, 0x2E, "Delete"},
    {SDL_SCANCODE_LGUI, 0xDB, 0x5B, "Left Windows"},
    {SDL_SCANCODE_RGUI, 0xDC, 0x5C, "Right Windows"},
    {SDL_SCANCODE_APPLICATION, 0xDD, 0x5D, "Application"},
    {SDL_SCANCODE_POWER, 0xDE, 0x00, "Power"},
    {SDL_SCANCODE_SLEEP, 0xDF, 0x5F, "Sleep"},
    {SDL_SCANCODE_AC_SEARCH, 0xE5, 0xAA, "Web Search"},
    {SDL_SCANCODE_AC_BOOKMARKS, 0xE6, 0xAB, "Web Favorites"},
    {SDL_SCANCODE_AC_REFRESH, 0xE7, 0xA8, "Web Refresh"},
    {SDL_SCANCODE_AC_STOP, 0xE8, 0xA9, "Web Stop"},
    {SDL_SCANCODE_AC_FORWARD, 0xE9, 0xA7, "Web Forward"},
    {SDL_SCANCODE_AC_BACK, 0xEA, 0xA6, "Web Back"},
    {SDL_SCANCODE_COMPUTER, 0xEB, 0xB6, "My Computer"},
    {SDL_SCANCODE_MAIL, 0xEC, 0xB4, "Mail"},
    {SDL_SCANCODE_MEDIASELECT, 0xED, 0xB5, "Media Select"},
    // Keys without a scan code of the engine's keyboard state.
    {SDL_SCANCODE_F16, 0x00, 0x7F, "F16"},
    {SDL_SCANCODE_F17, 0x00, 0x80, "F17"},
    {SDL_SCANCODE_F18, 0x00, 0x81, "F18"},
    {SDL_SCANCODE_F19, 0x00, 0x82, "F19"},
    {SDL_SCANCODE_F20, 0x00, 0x83, "F20"},
    {SDL_SCANCODE_F21, 0x00, 0x84, "F21"},
    {SDL_SCANCODE_F22, 0x00, 0x85, "F22"},
    {SDL_SCANCODE_F23, 0x00, 0x86, "F23"},
    {SDL_SCANCODE_F24, 0x00, 0x87, "F24"},
    // Second keys of a virtual-key code.
    {SDL_SCANCODE_RSHIFT, 0x36, 0x10, "Right Shift"},
    {SDL_SCANCODE_RCTRL, 0x9D, 0x11, "Right Ctrl"},
    {SDL_SCANCODE_RALT, 0xB8, 0x12, "Right Alt"},
    {SDL_SCANCODE_KP_ENTER, 0x9C, 0x0D, "Num Enter"},
    {SDL_SCANCODE_INTERNATIONAL2, 0x70, 0x15, "Kana"},
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D, 0xDC, "Yen"},
};

// Taken from the array itself, so a new row enlarges the finished table without a second number to
// change.
constexpr std::size_t kRowCount = sizeof(kRows) / sizeof(kRows[0]);

// Copies the rows in their order and adds the engine key. Right Ctrl has scan code 0x9D and gets
// engine key 107; F16 has scan code 0 and gets 0. The order must survive, since the searches
// return the first match.
constexpr std::array<KeyCodeEntry, kRowCount> BuildTable() {
    std::array<KeyCodeEntry, kRowCount> table{};
    for (std::size_t i = 0; i < kRowCount; ++i) {
        const Row& row = kRows[i];
        table[i] = KeyCodeEntry{static_cast<int>(row.sdl), EngineKeyOf(row.scan), row.scan, row.vk,
                                row.name};
    }
    return table;
}

// Computed at compile time, so it is ready before any run-time initialiser could ask for a key.
// Its entries live as long as the program, and pointers to them stay valid.
constexpr std::array<KeyCodeEntry, kRowCount> kKeyCodeTable = BuildTable();

// A linear search from the front that returns a pointer into the table, or null. For a shared code
// the earlier row wins: 0x10 gives Left Shift because Right Shift is listed near the end.
template <class Match> const KeyCodeEntry* FindFirst(Match match) {
    for (const KeyCodeEntry& entry : kKeyCodeTable) {
        if (match(entry)) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

// The span refers to the static table without copying it, so callers may keep it but must not
// change the entries.
std::span<const KeyCodeEntry> GetKeyCodeTable() {
    return kKeyCodeTable;
}

const KeyCodeEntry* FindKeyBySdlScancode(int sdlScancode) {
    // SDL uses 0 for an unknown key, and the table has no row for it or for negative values.
    if (sdlScancode <= 0) {
        return nullptr;
    }
    return FindFirst([&](const KeyCodeEntry& e) { return e.sdlScancode == sdlScancode; });
}

const KeyCodeEntry* FindKeyByEngineKey(std::uint8_t engineKey) {
    // Several rows carry engine key 0. Without this test, 0 would find Hangul, the first of them.
    if (engineKey == 0) {
        return nullptr;
    }
    // Null is possible inside 1 to 144 too: engine key 98 stands for scan code 0x91, which has no
    // row. DirectInputScanFromEngineKey still converts it.
    return FindFirst([&](const KeyCodeEntry& e) { return e.engineKey == engineKey; });
}

const KeyCodeEntry* FindKeyByDirectInputScan(std::uint8_t scan) {
    // Without this test, 0 would find F16, the first row that has no scan code.
    if (scan == 0) {
        return nullptr;
    }
    return FindFirst([&](const KeyCodeEntry& e) { return e.directInputScan == scan; });
}

const KeyCodeEntry* FindKeyByVirtualKey(std::uint8_t virtualKey) {
    // Without this test, 0 would find Stop, the first row that has no virtual-key code.
    if (virtualKey == 0) {
        return nullptr;
    }
    // The scan code plays no part here, so the second key of a pair cannot be found this way: 0x0D
    // gives the main Enter key and 0x11 gives Left Ctrl.
    return FindFirst([&](const KeyCodeEntry& e) { return e.virtualKey == virtualKey; });
}

// Tells apart keys that share a virtual-key code: 0x0D with 0x1C gives Enter, and 0x0D with 0x9C
// gives Num Enter.
const KeyCodeEntry* FindKeyByVirtualKey(std::uint8_t virtualKey, std::uint8_t scan) {
    if (virtualKey == 0) {
        return nullptr;
    }
    // Both codes must match in the same row, and there is no fallback to the virtual key alone:
    // 0x24 with scan code 0x47 gives null, as Home is listed with 0xC7. A scan code of 0 is
    // accepted, so 0x7F with 0 finds F16.
    return FindFirst([&](const KeyCodeEntry& e) {
        return e.virtualKey == virtualKey && e.directInputScan == scan;
    });
}

// Makes the compile-time mapping available at run time. It accepts the full range of a byte, so a
// caller can walk through the keyboard state without testing the index first.
std::uint8_t EngineKeyFromDirectInputScan(std::uint8_t scan) {
    return EngineKeyOf(scan);
}

std::uint8_t DirectInputScanFromEngineKey(std::uint8_t engineKey) {
    // Keeps the index below inside kExtendedScans, whose last element belongs to engine key 144.
    if (engineKey == 0 || engineKey > kLastEngineKey) {
        return 0;
    }
    // 0x53 is 83, the last key whose two numbers are equal.
    if (engineKey <= 0x53) {
        return engineKey;
    }
    // Undoes the search in EngineKeyOf: 84 reads index 0 and gives 0x56, and 106 reads index 22
    // and gives 0x9C.
    return kExtendedScans[engineKey - 84];
}

} // namespace platform
