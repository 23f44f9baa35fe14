#pragma once
// The shared popup menu entries: made on first use by their getters, kept until
// ReleasePopupMenuItems, and moved from menu to menu (an entry stands in the menu it was
// last added to). Getters answer null when the entry cannot be made; the caller then adds
// nothing.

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

// The two entries (index 0, 1) that open the shared sub-menu, and the same two texts as
// plain entries; null for any other index.
PopupMenuSubMenu* GetSubMenuItem(std::int32_t iIndex);
PopupMenu* GetPlainSubMenuTextItem(std::int32_t iIndex);
// The shared sub-menu window (frame texture 1, at (5, 5)) with its two entries.
PopupMenuWin* GetSharedSubMenu();

// The teardown at the end of the game: every shared entry and the shared sub-menu go.
void ReleasePopupMenuItems();
