#pragma once
// The key remapping window's editable copy of the key binding table: one record per
// action (its shown name and its binding), the list of actions with the tab that shows
// each, the framework message it sends and the HUD control whose tooltip names its key,
// the names of key values, the capture of a new binding from the keyboard and mouse, and
// the key map block that goes to "KeyMapping.mco" and to the server.
//
// Key values are the ones of the binding table: a modifier 0, 16 Shift, 17 Ctrl or 18
// Alt, and a key that is a virtual-key code, except 245 Tab, 111 the main keyboard's
// slash, 191 the numeric pad's slash, 91 either Windows key, 248-255 the mouse buttons
// (left, right, middle, X1-X5). (0, 0) is no binding.

#include "app/KeyBinding.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class KeyMap;
class KeyMappingRecord;

namespace keyremap {

inline constexpr std::uint8_t kShift = 16;
inline constexpr std::uint8_t kCtrl = 17;
inline constexpr std::uint8_t kAlt = 18;
inline constexpr std::uint8_t kTabKey = 245;
inline constexpr std::uint8_t kMainSlashKey = 111;
inline constexpr std::uint8_t kPadSlashKey = 191;
inline constexpr std::uint8_t kWindowsKey = 91;
inline constexpr std::uint8_t kFirstMouseKey = 248;
inline constexpr std::size_t kTabCount = 3;
inline constexpr std::size_t kSlotsPerPage = 24;
inline constexpr std::size_t kFirstQuickSlotEntry = 47;
// The text of a binding that is none, and the tooltip format "%s %s" (name, binding).
inline constexpr std::uint32_t kNoKeyText = 0x3343908B;
inline constexpr std::uint32_t kTooltipText = 0x9FBEF2E2;

// The HUD control whose tooltip shows an action's binding.
enum class Tooltip : std::uint8_t {
    None,
    MainMenu,        // main menu bar button `m_iButton`
    MiniMapRaid,     // the minimap's expedition button
    MiniMapFullMap,  // the minimap's full map button
    FullMapWorldMap, // the full map's world map button
    MiniHouseRest,
    MiniHouseStore,
    MiniHouseEntrance,
    Status,          // a status window control (it also receives the binding text)
};

struct Action {
    std::uint32_t m_uiName;  // 0: a separator, shown as "--"
    bool m_bSecondTable;     // the name is a text of the second table
    std::uint8_t m_ucTab;    // 1-3, 0 for none
    std::int32_t m_iAction;  // framework message; 0 for none
    Tooltip m_eTooltip;
    std::int32_t m_iButton;
};

// The 95 actions in entry order.
const Action& GetAction(std::size_t uiEntry);
// Entries shown on a tab 0-2: 25, 24 and 48 (the page buttons walk these sizes).
inline constexpr std::array<std::size_t, kTabCount> kTabSizes = {25, 24, 48};

// "Shift + %s" and the others around the key's name (see the source for the names).
std::string KeyName(std::uint8_t ucKey, std::uint8_t ucModifier, const char* pcNoKey);

// The engine keyboard's key code of a key value (0 for none or a mouse button).
std::uint8_t EngineKeyOf(std::uint8_t ucKey);
// The input key map's modifier bits of a modifier value: Shift 64, Ctrl 1, Alt 4.
std::uint32_t ModifierBitsOf(std::uint8_t ucModifier);

struct Record {
    std::string m_kName;
    std::uint8_t m_ucModifier = 0;
    std::uint8_t m_ucKey = 0;
    bool operator==(const Record&) const = default;
};

using Records = std::array<Record, kKeyBindingCount>;

// Every record takes its table entry's binding (with reset, the records are cleared
// first) and its name from the texts.
void LoadRecords(Records& kRecords, const KeyBindingTable& kTable, bool bReset);
// The entries whose record differs from the table, in entry order.
std::vector<std::uint16_t> ChangedEntries(const Records& kRecords, const KeyBindingTable& kTable);
// The records' bindings into the table, with each entry's tab.
void StoreRecords(const Records& kRecords, KeyBindingTable& kTable);
// Binds the record and takes the binding from every other record that had it; gives the
// entries that lost it.
std::vector<std::size_t> Bind(Records& kRecords, std::size_t uiEntry, std::uint8_t ucModifier, std::uint8_t ucKey);
// The 117 pairs of the key map block: the records' bindings, the rest zero.
void FillKeyMapBlock(const Records& kRecords, KeyMappingRecord& kBlock);

// The entries of a tab in the order shown; separators ("--") take no position.
std::vector<std::size_t> TabEntries(const Records& kRecords, std::size_t uiTab);

// The server's default key list (after its 16-bit result): a 16-bit count and that many
// {16-bit entry, modifier, key}. False (nothing changed) when the list claims more than
// the bytes hold; entries of 95 and above are skipped.
bool ApplyServerList(Records& kRecords, const std::uint8_t* pucData, std::size_t uiSize);

// Registers the records' bindings with the input key map, taking away the keys and the
// actions they replace; records that share a binding with an earlier record lose it.
// Then F1-F6 send actions 29-34. Gives the entries whose binding was taken.
std::vector<std::size_t> ApplyToKeyMap(Records& kRecords, KeyMap& kMap);

// One frame of the capture of a new binding: the keyboard's key bitmaps of this frame
// and the last one (engine key codes), the mouse buttons held (bit n: button n).
struct CaptureInput {
    const std::uint8_t* m_pucKeys = nullptr;
    const std::uint8_t* m_pucPrevious = nullptr;
    std::uint32_t m_uiMouseButtons = 0;
};
enum class CaptureResult { Waiting, Captured, Reserved };
// Reads the frame into the record: the modifier held, then the key. F1-F7 cannot be
// bound (Reserved when nothing else was captured); the left and right mouse buttons
// stop the frame's reading. A capture without a modifier held clears the modifier.
CaptureResult CaptureStep(const CaptureInput& kInput, Record& kRecord);

} // namespace keyremap
