#pragma once
// The shared popup menu entries: made on first use by their getters, kept until
// ReleasePopupMenuItems, and moved from menu to menu (an entry stands in the menu it was
// last added to). Getters answer null when the entry cannot be made; the caller then adds
// nothing.

#include <array>
#include <cstdint>
#include <vector>

class PopupMenu;
class PopupMenuWin;
class PopupMenuSubMenu;

// The close entry (command 126, tag 9), usually the last of a menu.
PopupMenu* GetMenuCloseItem();

// The shared text entry of a tag (1-5, 8, 1020-1027, 1031, 1034-1037; 9 is the close
// entry); null for another tag. The entries that carry the object a menu was opened for
// take `pOwnerValue` as their owner value and command data on every call (tag 10 as its
// owner value only); the others ignore it.
PopupMenu* GetTaggedMenuItem(std::int32_t iTag, std::intptr_t pOwnerValue = 0);

// The fifteen resolution entries (index 0-14; null otherwise), shared by the game's menu
// (commands 141-155) and the login screens' (commands 22-36): the last getter called sets
// the label and the command.
PopupMenu* GetResolutionMenuItem(std::int32_t iIndex);
PopupMenu* GetLoginResolutionMenuItem(std::int32_t iIndex);
inline constexpr std::int32_t kResolutionMenuItemCount = 15;
// The screen size of a resolution entry; false outside 0-14.
bool GetResolutionMenuSize(std::int32_t iIndex, std::uint32_t& uiWidth, std::uint32_t& uiHeight);

// A display mode offered by the adapter.
struct PopupDisplayMode {
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
};
// Fills a resolution menu: its entries are removed; each resolution entry whose size is
// one of the adapter's modes is added once, in table order, except 800 x 600; in window
// mode a size beyond the desktop is left out. A size that two entries share (1600 x 900)
// is offered once. Then the close entry; the menu is fitted. The number of resolution
// entries added.
std::uint32_t FillResolutionMenu(PopupMenuWin* pkMenu, const std::vector<PopupDisplayMode>& kModes,
                                 bool bFullScreen, std::uint32_t uiDesktopWidth,
                                 std::uint32_t uiDesktopHeight, bool bLogin);

// The resolution entries' sizes that the display offers (in table order), and the
// desktop's size (0 x 0 when the display cannot tell).
class DisplayModeQuery;
std::vector<PopupDisplayMode> QueryResolutionModes(const DisplayModeQuery* pkQuery,
                                                   std::uint32_t& uiDesktopWidth,
                                                   std::uint32_t& uiDesktopHeight);
// The two entries (index 0, 1) that open the shared sub-menu, and the same two texts as
// plain entries; null for any other index.
PopupMenuSubMenu* GetSubMenuItem(std::int32_t iIndex);
PopupMenu* GetPlainSubMenuTextItem(std::int32_t iIndex);
// The shared sub-menu window (frame texture 1, at (5, 5)) with its two entries.
PopupMenuWin* GetSharedSubMenu();

// The entries for a name (the character a menu is opened for): tag 6 (follow; the label is
// the display text of the action named "stick", else "Stick"), 7, 1005, 1014, and tag 0,
// the name itself in the bold font (made anew at each call). Every call copies the name,
// cut to 255 bytes, into the one shared name buffer, which becomes the entry's owner value
// and command data. Null for another tag.
PopupMenu* GetNameMenuItem(std::int32_t iTag, const char* pcName);
// The shared name buffer: the last name asked for, terminated.
const char* GetPopupMenuName();

// The entries that carry only a command (tag 0): 186, 187, 188, 189 (made anew at each
// call), 190 (variants 0 and 1: two texts, one command), 192, 193, 214, 216, 220, 224 and
// 225. Null for another command or variant.
PopupMenu* GetCommandMenuItem(std::int32_t iCommand, std::int32_t iVariant = 0);
// Made anew at each call: tag 1000, command 191 when asked with flag 1, else 222.
PopupMenu* GetObjectInfoMenuItem(std::int32_t iFlag);
// A title, "<" name ">", without a command (made anew at each call).
PopupMenu* GetTitleMenuItem(const char* pcName);
// Made anew at each call, command 126: its own text for 100000 and for 200000, else the
// amount in the amount text.
PopupMenu* GetAmountMenuItem(std::int32_t iAmount);
// Made anew at each call, command 126: the number in the number text.
PopupMenu* GetNumberMenuItem(std::int32_t iNumber);

// The five named slots (kind 0-4): the entry of a kind is made anew with the text as its
// label and command 231 + kind; the slot keeps the text (cut to 255 bytes), the value and
// the kind for the owner's handler of that command. Null for another kind.
inline constexpr std::int32_t kPopupNamedSlotCount = 5;
inline constexpr std::int32_t kPopupNamedSlotCommand = 231;
struct PopupNamedSlot {
    std::array<char, 256> m_acText{};
    std::uint16_t m_usValue = 0;
    std::int32_t m_iKind = 0;
};
PopupMenu* GetNamedSlotMenuItem(std::int32_t iKind, const char* pcText, std::uint16_t usValue);
// The slot of a kind (null for another kind).
const PopupNamedSlot* GetPopupNamedSlot(std::int32_t iKind);

// The teardown at the end of the game: every shared entry and the shared sub-menu go.
void ReleasePopupMenuItems();
