/*
 * Keeps the table of rebindable actions and the logic that edits, stores and applies their keys.
 * One entry number indexes kActions, Records and KeyBindingTable alike, and ties them together.
 * LoadRecords makes an editable copy of the stored table, CaptureStep turns input into a key and
 * modifier for one record, and Bind assigns such a pair while taking it from other entries.
 * ChangedEntries, StoreRecords and FillKeyMapBlock carry the result out again, and ApplyToKeyMap
 * translates it into engine keys. Key bytes are mostly Windows virtual-key codes, with separate
 * values for such keys as Tab and the mouse buttons.
 */
#include "windows/system/KeyRemapRecords.h"

#include "app/OptionRecords.h"
#include "data/TextData.h"
#include "engine/devices/InputKeyCode.h"
#include "platform/KeyCodes.h"
#include "platform/VirtualKeys.h"
#include "ui/KeyMap.h"

#include <algorithm>
#include <cstdio>

namespace keyremap {

namespace {

using enum Tooltip;

// Name 0 makes RecordName return "--", and action 0 makes ApplyToKeyMap pass the entry over.
constexpr Action kSeparator = {0, false, 0, 0, None, 0};

// A row's position is its entry number, which StoreRecords writes into the binding table and
// ApplyServerList reads from the server's data. Rows therefore must not be moved or removed;
// separators hold the unused places. The third field is the tab counted from 1, so the last row,
// with tab 0, appears on no tab but is still applied to the key map.
constexpr Action kFirstActions[kFirstQuickSlotEntry] = {
    {0xD8DC563D, false, 1, 17, MainMenu, 8},   // 0
    {0x392C5A44, false, 1, 28, MainMenu, 0},   // 1
    {0x1E6A9D86, false, 1, 105, MainMenu, 9},  // 2
    {0x35849D96, false, 1, 106, MainMenu, 6},  // 3
    {0xDE33523A, false, 1, 107, MainMenu, 5},  // 4
    {0xE8395936, false, 1, 16, MainMenu, 4},   // 5
    {0x3085A787, false, 1, 109, MainMenu, 3},  // 6
    {0x2B6EA294, false, 1, 156, MainMenu, 1},  // 7
    {0x24244F45, false, 1, 108, MainMenu, 2},  // 8
    {0x29205A79, false, 1, 11, None, 0},       // 9
    {0x6F6B96F6, false, 1, 181, None, 0},      // 10
    {0x9B609A7D, false, 1, 182, None, 0},      // 11
    {0x877EA286, false, 1, 183, None, 0},      // 12
    {0x687E0CCD, false, 1, 184, None, 0},      // 13
    {0xC1E4E133, false, 1, 185, None, 0},      // 14
    {0xE2F5413C, false, 1, 20, MainMenu, 7},   // 15
    {0x839E68F4, true, 1, 239, None, 0},       // 16
    {0xE2DAD147, true, 1, 240, None, 0},       // 17
    {0xCDC81050, true, 1, 242, None, 0},       // 18
    {0x7C857D9E, true, 1, 243, None, 0},       // 19
    {0xC0EA0236, true, 1, 241, None, 0},       // 20
    {0xFDF7DB2E, true, 1, 248, MiniMapRaid, 0}, // 21
    {0xABCEBA58, true, 1, 244, None, 0},       // 22
    {0xE2DB06F1, false, 2, 97, None, 0},       // 23
    {0xD4D65134, false, 2, 98, None, 0},       // 24
    kSeparator,                                // 25
    {0xD8E05A37, false, 2, 99, None, 0},       // 26
    {0xDC3A4E38, false, 2, 100, None, 0},      // 27
    {0x293D518B, false, 2, 102, None, 0},      // 28
    {0xE8DE563E, false, 2, 101, None, 0},      // 29
    kSeparator,                                // 30
    kSeparator,                                // 31
    kSeparator,                                // 32
    kSeparator,                                // 33
    {0xD83A4B44, false, 2, 167, MiniHouseRest, 0},  // 34
    {0xE7E75640, false, 2, 111, None, 0},           // 35
    {0x312B5A44, false, 2, 103, Status, 0},         // 36
    {0x31365A44, false, 2, 104, Status, 1},         // 37
    {0x7D6E9C97, false, 2, 43, None, 0},            // 38
    {0xE72C5840, false, 2, 166, MiniHouseStore, 0}, // 39
    {0xD43D5A43, false, 2, 110, None, 0},           // 40
    {0x2F2FA284, false, 2, 175, MiniMapFullMap, 0}, // 41
    {0x83D5E5D9, false, 2, 176, FullMapWorldMap, 0}, // 42
    {0xAE1E232B, false, 2, 177, None, 0},           // 43
    {0, false, 1, 0, None, 0},                      // 44: a separator on the first tab
    {0xFB453836, true, 2, 246, None, 0},            // 45
    {0x9BF6EDF0, true, 0, 208, MiniHouseEntrance, 0}, // 46
};

// Derives the text id from the slot's place in rows of 12. Each row adds 0x01000000; the first
// nine columns step by 0x100, and the last three use a second base and step by 0x10000. Slot 13 is
// row 1, column 1 and gives 0x509ADEF4; slot 10 is row 0, column 10 and gives 0x4FCBDDF4.
constexpr std::uint32_t QuickSlotName(std::size_t uiSlot) {
    const std::uint32_t r = static_cast<std::uint32_t>(uiSlot / 12);
    const std::uint32_t c = static_cast<std::uint32_t>(uiSlot % 12);
    return c < 9 ? 0x4F9ADDF4u + r * 0x01000000u + c * 0x100u : 0x4FCADDF4u + r * 0x01000000u + (c - 9) * 0x10000u;
}

constexpr std::array<Action, kKeyBindingCount> BuildActions() {
    std::array<Action, kKeyBindingCount> akActions{};
    for (std::size_t i = 0; i < kFirstQuickSlotEntry; ++i) {
        akActions[i] = kFirstActions[i];
    }
    for (std::size_t i = kFirstQuickSlotEntry; i < kKeyBindingCount; ++i) {
        // Quick slots all belong to the third tab, take their names from the first text table and
        // have an action number three below their entry number.
        akActions[i] = {QuickSlotName(i - kFirstQuickSlotEntry), false, 3, static_cast<std::int32_t>(i - 3), None, 0};
    }
    return akActions;
}

constexpr std::array<Action, kKeyBindingCount> kActions = BuildActions();

constexpr const char* kSeparatorName = "--";

// The actions a binding fires while its key is held.
bool IsHeldAction(std::int32_t iAction) {
    // These are the actions of entries 23, 24, 26 and 27; ApplyToKeyMap gives all others the
    // release trigger.
    return iAction >= 97 && iAction <= 100;
}

// The entry is not checked here, so it must be below kKeyBindingCount. A missing text becomes an
// empty string, since a std::string cannot be built from null.
std::string RecordName(std::size_t uiEntry) {
    const Action& kAction = kActions[uiEntry];
    if (kAction.m_uiName == 0) {
        return kSeparatorName;
    }
    const char* pcText =
        kAction.m_bSecondTable ? TextData2::GetText(kAction.m_uiName) : TextData::GetText(kAction.m_uiName);
    return pcText ? pcText : "";
}

bool IsSeparator(const Record& kRecord) {
    // Goes by the loaded name, not the action table, so LoadRecords must have filled the record
    // first. Any text that starts with "--" counts as a separator.
    return kRecord.m_kName.starts_with(kSeparatorName);
}

// The keys the capture reads, in its order: the key's engine code and the value stored.
struct CaptureKey {
    std::uint8_t m_ucEngine;
    std::uint8_t m_ucValue;
};

using namespace platform;

// CaptureStep reads the whole table and later rows overwrite earlier ones, so the order decides
// between keys held together: with 1 and A both down, A is stored. Keys that share a value, such
// as Return and the numpad's Enter, cannot be told apart afterwards.
constexpr CaptureKey kCaptureKeys[] = {
    {KEY_ESCAPE, VK_ESCAPE}, {KEY_RETURN, VK_RETURN}, {KEY_NUMPADENTER, VK_RETURN},
    {KEY_1, '1'}, {KEY_2, '2'}, {KEY_3, '3'}, {KEY_4, '4'}, {KEY_5, '5'}, {KEY_6, '6'}, {KEY_7, '7'},
    {KEY_8, '8'}, {KEY_9, '9'}, {KEY_0, '0'}, {KEY_MINUS, VK_OEM_MINUS}, {KEY_EQUALS, VK_OEM_PLUS},
    {KEY_Q, 'Q'}, {KEY_W, 'W'}, {KEY_E, 'E'}, {KEY_R, 'R'}, {KEY_T, 'T'}, {KEY_Y, 'Y'}, {KEY_U, 'U'},
    {KEY_I, 'I'}, {KEY_O, 'O'}, {KEY_P, 'P'}, {KEY_LBRACKET, VK_OEM_4}, {KEY_RBRACKET, VK_OEM_6},
    {KEY_A, 'A'}, {KEY_S, 'S'}, {KEY_D, 'D'}, {KEY_F, 'F'}, {KEY_G, 'G'}, {KEY_H, 'H'}, {KEY_J, 'J'},
    {KEY_K, 'K'}, {KEY_L, 'L'}, {KEY_SEMICOLON, VK_OEM_1}, {KEY_APOSTROPHE, VK_OEM_7},
    {KEY_BACKSLASH, VK_OEM_5}, {KEY_Z, 'Z'}, {KEY_X, 'X'}, {KEY_C, 'C'}, {KEY_V, 'V'}, {KEY_B, 'B'},
    {KEY_N, 'N'}, {KEY_M, 'M'}, {KEY_COMMA, VK_OEM_COMMA}, {KEY_PERIOD, VK_OEM_PERIOD},
    {KEY_SLASH, kMainSlashKey}, {KEY_MULTIPLY, VK_MULTIPLY}, {KEY_SPACE, VK_SPACE},
    // F1-F7 are the reserved keys (value 0).
    {KEY_F1, 0}, {KEY_F2, 0}, {KEY_F3, 0}, {KEY_F4, 0}, {KEY_F5, 0}, {KEY_F6, 0}, {KEY_F7, 0},
    {KEY_F8, VK_F1 + 7}, {KEY_F9, VK_F1 + 8}, {KEY_F10, VK_F10}, {KEY_SUBTRACT, VK_SUBTRACT},
    {KEY_ADD, VK_ADD}, {KEY_NUMPAD0, VK_NUMPAD0}, {KEY_NUMPAD1, VK_NUMPAD0 + 1},
    {KEY_NUMPAD2, VK_NUMPAD0 + 2}, {KEY_NUMPAD3, VK_NUMPAD0 + 3}, {KEY_NUMPAD4, VK_NUMPAD0 + 4},
    {KEY_NUMPAD5, VK_NUMPAD0 + 5}, {KEY_NUMPAD6, VK_NUMPAD0 + 6}, {KEY_NUMPAD7, VK_NUMPAD0 + 7},
    {KEY_NUMPAD8, VK_NUMPAD0 + 8}, {KEY_NUMPAD9, VK_NUMPAD0 + 9}, {KEY_DECIMAL, VK_DECIMAL},
    {KEY_F11, VK_F11}, {KEY_F12, VK_F12}, {KEY_DIVIDE, kPadSlashKey}, {KEY_GRAVE, VK_OEM_3},
    {KEY_CAPITAL, VK_CAPITAL}, {KEY_NUMLOCK, VK_NUMLOCK}, {KEY_SCROLL, VK_SCROLL}, {KEY_HOME, VK_HOME},
    {KEY_UP, VK_UP}, {KEY_LEFT, VK_LEFT}, {KEY_RIGHT, VK_RIGHT}, {KEY_END, VK_END}, {KEY_DOWN, VK_DOWN},
    {KEY_NEXT, VK_NEXT}, {KEY_PRIOR, VK_PRIOR}, {KEY_INSERT, VK_INSERT}, {KEY_DELETE, VK_DELETE},
    {KEY_LWIN, kWindowsKey}, {KEY_RWIN, kWindowsKey}, {KEY_TAB, kTabKey}, {KEY_BACK, VK_BACK},
    {KEY_PAUSE, VK_PAUSE},
};

struct ModifierKey {
    std::uint8_t m_ucLeft;
    std::uint8_t m_ucRight;
    std::uint8_t m_ucValue;
};

// Left and right keys store the same value. When several modifiers are held the last row wins, so
// Ctrl with Alt is recorded as Alt.
constexpr ModifierKey kModifierKeys[] = {
    {KEY_LSHIFT, KEY_RSHIFT, kShift}, {KEY_LCONTROL, KEY_RCONTROL, kCtrl}, {KEY_LMENU, KEY_RMENU, kAlt}};

// The key states are packed eight to a byte: key 30 is bit 6 of byte 3. A null array or key 0
// reads as not pressed.
bool CaptureBit(const std::uint8_t* pucBits, std::uint8_t ucKey) {
    return pucBits && ucKey != 0 && (pucBits[ucKey >> 3] & (1u << (ucKey & 7))) != 0;
}

// Mouse buttons 2-7 (middle, X1-X5) bind as 250-255.
constexpr std::uint32_t kFirstBindableButton = 2;
// Button 7 becomes 248 + 7 = 255, the highest value the key byte can hold.
constexpr std::uint32_t kMouseButtonCount = 8;

} // namespace

// An entry out of range yields a static separator, so the returned reference is valid for any
// argument.
const Action& GetAction(std::size_t uiEntry) {
    static constexpr Action kNone = kSeparator;
    return uiEntry < kActions.size() ? kActions[uiEntry] : kNone;
}

// Builds the text shown for a binding. Several codes share a label: 109 and 189 both read "-", 111
// and 191 both read "/".
std::string KeyName(std::uint8_t ucKey, std::uint8_t ucModifier, const char* pcNoKey) {
    std::string kName;
    switch (ucKey) {
    case 0: kName = pcNoKey ? pcNoKey : ""; break;
    case 8: kName = "BackSpace"; break;
    case 13: kName = "Enter"; break;
    case 16: kName = "Shift"; break;
    case 17: kName = "Ctrl"; break;
    case 18: kName = "Alt"; break;
    case 19: kName = "Pause Break"; break;
    case 20: kName = "Caps Lock"; break;
    case 27: kName = "Esc"; break;
    case 32: kName = "Space"; break;
    case 33: kName = "PGUP"; break;
    case 34: kName = "PGDN"; break;
    case 35: kName = "End"; break;
    case 36: kName = "Home"; break;
    case 37: kName = "Left"; break;
    case 38: kName = "Up"; break;
    case 39: kName = "Right"; break;
    case 40: kName = "Down"; break;
    case 45: kName = "Ins"; break;
    case 46: kName = "Del"; break;
    case 91: kName = "Win"; break;
    case 106: kName = "*"; break;
    case 107: kName = "+"; break;
    case 109: kName = "-"; break;
    case 110: kName = "Decimal"; break;
    case 111: kName = "/"; break;
    case 144: kName = "Num Lock"; break;
    case 145: kName = "Scroll Lock"; break;
    case 186: kName = ";"; break;
    case 187: kName = "="; break;
    case 188: kName = ","; break;
    case 189: kName = "-"; break;
    case 190: kName = "."; break;
    case 191: kName = "/"; break;
    case 192: kName = "`"; break;
    case 219: kName = "["; break;
    case 220: kName = "\\"; break;
    case 221: kName = "]"; break;
    case 222: kName = "'"; break;
    case 245: kName = "Tab"; break;
    case 248: kName = "LMB"; break;
    case 249: kName = "RMB"; break;
    case 250: kName = "MMB"; break;
    default:
        // The number is taken from the distance to the range's start: 101 gives "Num5", 115 gives
        // "F4" and 251 gives "MMOD_X1".
        if (ucKey >= 96 && ucKey <= 105) {
            kName = "Num" + std::to_string(ucKey - 96);
        } else if (ucKey >= 112 && ucKey <= 123) {
            kName = "F" + std::to_string(ucKey - 111);
        } else if (ucKey >= 251) {
            kName = "MMOD_X" + std::to_string(ucKey - 250);
        } else {
            // Letters and digits have virtual-key codes equal to their ASCII characters, so the
            // code itself is the label.
            kName = std::string(1, static_cast<char>(ucKey));
        }
        break;
    }
    switch (ucModifier) {
    case kShift: return "Shift + " + kName;
    case kCtrl: return "Ctrl + " + kName;
    case kAlt: return "Alt + " + kName;
    default: return kName;
    }
}

// Values that need their own mapping are settled before the virtual-key lookup. Keys that exist
// twice, such as Shift or the Windows key, resolve to the left one only. Mouse values have no
// engine key, and a code the lookup does not find returns 0, which ApplyToKeyMap takes as nothing
// to bind.
std::uint8_t EngineKeyOf(std::uint8_t ucKey) {
    switch (ucKey) {
    case 0: return KEY_NOKEY;
    case kTabKey: return KEY_TAB;
    case kMainSlashKey: return KEY_SLASH;
    case kPadSlashKey: return KEY_DIVIDE;
    case kWindowsKey: return KEY_LWIN;
    case kShift: return KEY_LSHIFT;
    case kCtrl: return KEY_LCONTROL;
    case kAlt: return KEY_LMENU;
    default: break;
    }
    if (ucKey >= kFirstMouseKey) {
        return KEY_NOKEY;
    }
    const KeyCodeEntry* pkEntry = FindKeyByVirtualKey(ucKey);
    return pkEntry ? pkEntry->engineKey : std::uint8_t{0};
}

// A record holds one modifier value, so the result is a single bit or 0, never a combination.
std::uint32_t ModifierBitsOf(std::uint8_t ucModifier) {
    switch (ucModifier) {
    case kShift: return 64;
    case kCtrl: return 1;
    case kAlt: return 4;
    default: return 0;
    }
}

// With bReset the records first return to their defaults. Either way the loop then overwrites
// modifier, key and name for every entry, so unsaved edits are lost.
void LoadRecords(Records& kRecords, const KeyBindingTable& kTable, bool bReset) {
    if (bReset) {
        kRecords.fill(Record{});
    }
    for (std::size_t i = 0; i < kKeyBindingCount; ++i) {
        kRecords[i].m_ucModifier = kTable[i].m_ucModifier;
        kRecords[i].m_ucKey = kTable[i].m_ucKey;
        kRecords[i].m_kName = RecordName(i);
    }
}

// Lists the entries whose key or modifier differs, in ascending order. It has to run before
// StoreRecords, which makes both sides equal and would leave the list empty.
std::vector<std::uint16_t> ChangedEntries(const Records& kRecords, const KeyBindingTable& kTable) {
    std::vector<std::uint16_t> kEntries;
    for (std::size_t i = 0; i < kKeyBindingCount; ++i) {
        if (kRecords[i].m_ucModifier != kTable[i].m_ucModifier || kRecords[i].m_ucKey != kTable[i].m_ucKey) {
            kEntries.push_back(static_cast<std::uint16_t>(i));
        }
    }
    return kEntries;
}

void StoreRecords(const Records& kRecords, KeyBindingTable& kTable) {
    for (std::size_t i = 0; i < kKeyBindingCount; ++i) {
        // The id written is the entry number, not the m_iAction value from kActions.
        kTable[i].m_usActionId = static_cast<std::uint16_t>(i);
        kTable[i].m_ucModifier = kRecords[i].m_ucModifier;
        kTable[i].m_ucKey = kRecords[i].m_ucKey;
    }
}

// Gives the pair to one entry and takes it from every other entry that had it, returning those so
// the caller can tell which lost their key. Key and modifier must both match: A and Ctrl + A can
// live side by side.
std::vector<std::size_t> Bind(Records& kRecords, std::size_t uiEntry, std::uint8_t ucModifier, std::uint8_t ucKey) {
    std::vector<std::size_t> kLost;
    if (uiEntry >= kKeyBindingCount) {
        return kLost;
    }
    kRecords[uiEntry].m_ucModifier = ucModifier;
    kRecords[uiEntry].m_ucKey = ucKey;
    // Key 0 means unbound, which many entries may share, so clearing a binding must not touch the
    // others.
    if (ucKey == 0) {
        return kLost;
    }
    for (std::size_t i = 0; i < kKeyBindingCount; ++i) {
        Record& kOther = kRecords[i];
        if (i != uiEntry && kOther.m_ucModifier == ucModifier && kOther.m_ucKey == ucKey) {
            kOther.m_ucModifier = 0;
            kOther.m_ucKey = 0;
            kLost.push_back(i);
        }
    }
    return kLost;
}

void FillKeyMapBlock(const Records& kRecords, KeyMappingRecord& kBlock) {
    kBlock.m_uiSlotCount = KeyMappingRecord::kSlotCount;
    // Slots beyond the last binding stay 0.
    kBlock.m_ausSlots.fill(0);
    for (std::size_t i = 0; i < kKeyBindingCount; ++i) {
        // Each pair is {modifier, key} in byte order.
        kBlock.m_ausSlots[i] = static_cast<std::uint16_t>(kRecords[i].m_ucModifier | kRecords[i].m_ucKey << 8);
    }
}

std::vector<std::size_t> TabEntries(const Records& kRecords, std::size_t uiTab) {
    std::vector<std::size_t> kEntries;
    for (std::size_t i = 0; i < kKeyBindingCount; ++i) {
        // uiTab counts from 0 while the table counts tabs from 1, so the first tab is asked for
        // with 0.
        if (kActions[i].m_ucTab == uiTab + 1 && !IsSeparator(kRecords[i])) {
            kEntries.push_back(i);
        }
    }
    return kEntries;
}

// Reads a 16-bit count followed by 4-byte entries: a 16-bit entry number, the modifier and the
// key, low byte first. Entries not listed keep their binding, and if one is listed twice the later
// values stand.
bool ApplyServerList(Records& kRecords, const std::uint8_t* pucData, std::size_t uiSize) {
    constexpr std::size_t kEntrySize = 4;
    if (!pucData || uiSize < 2) {
        return false;
    }
    const std::size_t uiCount = static_cast<std::size_t>(pucData[0] | pucData[1] << 8);
    // The whole length is checked before the first write, so a list that is too short changes
    // nothing. A count of 3 needs 2 + 3 * 4 = 14 bytes; extra bytes are ignored.
    if (uiCount > (uiSize - 2) / kEntrySize) {
        return false;
    }
    for (std::size_t i = 0; i < uiCount; ++i) {
        const std::uint8_t* pucEntry = pucData + 2 + i * kEntrySize;
        const std::size_t uiEntry = static_cast<std::size_t>(pucEntry[0] | pucEntry[1] << 8);
        // An unknown entry number is skipped without failing the rest of the list.
        if (uiEntry < kKeyBindingCount) {
            kRecords[uiEntry].m_ucModifier = pucEntry[2];
            kRecords[uiEntry].m_ucKey = pucEntry[3];
        }
    }
    return true;
}

// Installs each bound record in the key map and returns the entries that lost their key to an
// earlier one. The records are changed too: a duplicate is cleared in them, not merely left out of
// the map.
std::vector<std::size_t> ApplyToKeyMap(Records& kRecords, KeyMap& kMap) {
    std::vector<std::size_t> kTaken;
    for (std::size_t i = 0; i < kKeyBindingCount; ++i) {
        Record& kRecord = kRecords[i];
        const std::int32_t iAction = kActions[i].m_iAction;
        if (kRecord.m_ucKey == 0 || iAction == 0 || IsSeparator(kRecord)) {
            continue;
        }
        const std::int32_t iTrigger = IsHeldAction(iAction) ? KeyMap::TRIGGER_HELD : KeyMap::TRIGGER_RELEASE;
        const std::uint32_t uiBits = ModifierBitsOf(kRecord.m_ucModifier);
        if (kRecord.m_ucKey >= kFirstMouseKey) {
            const std::uint32_t uiButton = kRecord.m_ucKey - kFirstMouseKey;
            // The left and right buttons, 0 and 1, are not installed, though the duplicate search
            // below still runs for them.
            if (uiButton >= kFirstBindableButton && uiButton < kMouseButtonCount) {
                // The mouse keeps the modifier bits eight bits higher.
                kMap.RemoveByMouseButton(static_cast<std::int32_t>(uiButton), uiBits << 8);
                kMap.RemoveByAction(iAction);
                kMap.SetMouseBinding(iAction, static_cast<std::int32_t>(uiButton), iTrigger,
                                     static_cast<std::int32_t>(uiBits), 0);
            }
        } else if (const std::uint8_t ucEngine = EngineKeyOf(kRecord.m_ucKey)) {
            // Both the key's old use and the action's old key are removed before the new binding
            // is set, so neither lingers beside it.
            kMap.RemoveByKey(ucEngine, uiBits);
            kMap.RemoveByAction(iAction);
            kMap.SetKey(iAction, ucEngine, iTrigger, uiBits, 0);
        }
        // The lower entry wins. Searching from i + 1 is enough, because an earlier entry with the
        // same pair would already have cleared this one; a cleared entry is skipped when the outer
        // loop reaches it.
        for (std::size_t j = i + 1; j < kKeyBindingCount; ++j) {
            Record& kOther = kRecords[j];
            if (kOther.m_ucKey == kRecord.m_ucKey && kOther.m_ucModifier == kRecord.m_ucModifier) {
                kOther.m_ucKey = 0;
                kOther.m_ucModifier = 0;
                kTaken.push_back(j);
            }
        }
    }
    // The target keys F1-F6 stay fixed.
    for (std::int32_t i = 0; i < 6; ++i) {
        // Actions 29 to 34 get F1 to F6 whatever the records say; the sum relies on those six
        // engine codes being consecutive.
        kMap.SetKey(29 + i, KEY_F1 + i, KeyMap::TRIGGER_RELEASE, 0, 0);
    }
    return kTaken;
}

// Examines one moment of input, and needs the previous key state as well to notice a release. The
// record may be written even when the result is Waiting or Reserved, so its contents count as a
// finished binding only on Captured.
CaptureResult CaptureStep(const CaptureInput& kInput, Record& kRecord) {
    bool bModifierHeld = false;
    for (const ModifierKey& kKey : kModifierKeys) {
        if (CaptureBit(kInput.m_pucKeys, kKey.m_ucLeft) || CaptureBit(kInput.m_pucKeys, kKey.m_ucRight)) {
            kRecord.m_ucModifier = kKey.m_ucValue;
            bModifierHeld = true;
        }
    }
    bool bCaptured = false;
    bool bReserved = false;
    for (const CaptureKey& kKey : kCaptureKeys) {
        if (!CaptureBit(kInput.m_pucKeys, kKey.m_ucEngine)) {
            continue;
        }
        // A reserved key cancels a capture from an earlier row, but a later row can still capture:
        // A with F1 ends as Reserved, F1 with F8 as F8.
        if (kKey.m_ucValue == 0) {
            bReserved = true;
            bCaptured = false;
        } else {
            kRecord.m_ucKey = kKey.m_ucValue;
            bCaptured = true;
        }
    }
    // A modifier let go alone binds the modifier itself.
    for (const ModifierKey& kKey : kModifierKeys) {
        for (const std::uint8_t ucKey : {kKey.m_ucLeft, kKey.m_ucRight}) {
            // Down before and up now marks the release. This comes after the key scan, so the
            // released modifier replaces a key found there.
            if (!CaptureBit(kInput.m_pucKeys, ucKey) && CaptureBit(kInput.m_pucPrevious, ucKey)) {
                kRecord.m_ucKey = kKey.m_ucValue;
                bCaptured = true;
            }
        }
    }
    constexpr std::uint32_t kLeftRight = 0x3;
    // While the left or right button is down the other buttons are ignored. Otherwise the highest
    // pressed one wins, and button 3 is stored as 248 + 3 = 251.
    if ((kInput.m_uiMouseButtons & kLeftRight) == 0) {
        for (std::uint32_t uiButton = kFirstBindableButton; uiButton < kMouseButtonCount; ++uiButton) {
            if (kInput.m_uiMouseButtons & (1u << uiButton)) {
                kRecord.m_ucKey = static_cast<std::uint8_t>(kFirstMouseKey + uiButton);
                bCaptured = true;
            }
        }
    }
    if (bCaptured) {
        // Clears a modifier left in the record by an earlier step; without this, Shift released
        // alone would be stored as Shift + Shift.
        if (!bModifierHeld) {
            kRecord.m_ucModifier = 0;
        }
        return CaptureResult::Captured;
    }
    return bReserved ? CaptureResult::Reserved : CaptureResult::Waiting;
}

} // namespace keyremap
