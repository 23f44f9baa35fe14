/*
 * Builds the popup menu entries that menus share, plus a resolution menu and a sub-menu made from
 * them. Constant tables tie tags, commands and indexes to texts, and one static holder keeps the
 * windows. A getter finds its row, makes the entry if its slot is empty and writes this call's
 * values into it. Entries that are made anew go through RenewPopupItem, which parks the old window
 * while a menu holds it. Names and slot data live in the holder as well, so handlers can read them
 * after the getter returns. ReleasePopupMenuItems empties the holder.
 */
#include "ui/PopupMenuItems.h"

#include "app/DisplayModeQuery.h"
#include "data/ActionViewTable.h"
#include "data/FormatTempString.h"
#include "data/TextData.h"
#include "ui/InterfaceTexture.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkWinMgr.h"
#include "ui/UiTexts.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace {

// How an entry takes the value passed to GetTaggedMenuItem: CommandData stores it as owner value
// and command data, OwnerOnly as owner value alone, None ignores it.
enum class PopupOwnerUse { None, CommandData, OwnerOnly };

// Rows may share a command, as tags 1 and 8 do with 120; the tag then tells the choices apart.
struct PopupTaggedRow {
    std::int32_t m_iTag;
    std::uint32_t m_uiText;
    bool m_bSecondTable;
    std::int32_t m_iCommand;
    PopupOwnerUse m_eOwner;
};

// Tags have to stay unique: the holder keeps one entry per tag, and the search in
// GetTaggedMenuItem runs to the end, so a repeated tag would take its last row.
constexpr PopupTaggedRow kPopupTaggedRows[] = {
    {1, 0xF44C4B3B, false, 120, PopupOwnerUse::CommandData},
    {8, 0x4E427E7C, false, 120, PopupOwnerUse::None},
    {2, 0x353D9AAA, false, 121, PopupOwnerUse::CommandData},
    {3, 0xF2D4CFE7, false, 0, PopupOwnerUse::CommandData},
    {10, 0x2C517CA2, false, 0, PopupOwnerUse::OwnerOnly},
    {4, 0xC1DDF228, false, 123, PopupOwnerUse::CommandData},
    {5, 0x48423F8B, false, 124, PopupOwnerUse::None},
    {9, 0xDDE7EBEF, false, 126, PopupOwnerUse::None},
    {1020, 0x8C936CB2, true, 0, PopupOwnerUse::CommandData},
    {1021, 0xFAF92532, true, 0, PopupOwnerUse::CommandData},
    {1022, 0xFAF11B2A, true, 0, PopupOwnerUse::CommandData},
    {1023, 0x07E4D726, true, 0, PopupOwnerUse::CommandData},
    {1024, 0x54386E79, true, 0, PopupOwnerUse::CommandData},
    {1025, 0x64462634, true, 0, PopupOwnerUse::CommandData},
    {1026, 0xA17D6DD2, true, 0, PopupOwnerUse::CommandData},
    {1027, 0x032F1B1A, true, 0, PopupOwnerUse::CommandData},
    {1031, 0x104B1C2F, true, 125, PopupOwnerUse::None},
    {1034, 0xED457D64, true, 0, PopupOwnerUse::CommandData},
    {1035, 0x1B50368C, false, 0, PopupOwnerUse::CommandData},
    {1036, 0x2240866B, true, 0, PopupOwnerUse::CommandData},
    {1037, 0x93958BA1, true, 0, PopupOwnerUse::CommandData},
};

struct PopupResolutionRow {
    const char* m_pcLabel;
    std::uint32_t m_uiWidth;
    std::uint32_t m_uiHeight;
};

// A row's position is its index in the getters and sets its command, so a row put in the middle
// would shift the commands of those after it. A missing row would still compile and leave a null
// label with size 0 x 0.
constexpr PopupResolutionRow kPopupResolutions[kResolutionMenuItemCount] = {
    {"800x600", 800, 600},
    {"1024x768", 1024, 768},
    {"1280x768(wide)", 1280, 768},
    {"1280x960", 1280, 960},
    {"1280x1024", 1280, 1024},
    {"1400x1050", 1400, 1050},
    {"1600x1200", 1600, 1200},
    {"1600x900(wide)", 1600, 900},
    {"1920x1440", 1920, 1440},
    {"1920x1200(wide)", 1920, 1200},
    {"1680x1050(wide)", 1680, 1050},
    {"1280x800(wide)", 1280, 800},
    {"1600x900(wide)", 1600, 900},
    {"1440x900(wide)", 1440, 900},
    {"1920x1080(wide)", 1920, 1080},
};
// The row index is added to this: 1280x1024 at index 4 gets 145 in the game's menu and 26 in the
// login screens'.
constexpr std::int32_t kPopupGameResolutionCommand = 141;
constexpr std::int32_t kPopupLoginResolutionCommand = 22;

// The entries for a name; tag 6's label comes from the action view table.
struct PopupNameRow {
    std::int32_t m_iTag;
    std::uint32_t m_uiText;
    bool m_bSecondTable;
};
// Tag 0 has no row; GetNameMenuItem handles it apart, as the bold name. The text id of tag 6 is
// not read.
constexpr PopupNameRow kPopupNameRows[] = {
    {6, 0, false},
    {7, 0xBEEF0012, false},
    {1005, 0xD937143F, false},
    {1014, 0x4F9E7082, true},
};
constexpr const char* kPopupStickAction = "stick";
constexpr const char* kPopupStickLabel = "Stick";

// The command-only entries (second text table unless the text is the program's own).
struct PopupCommandRow {
    std::int32_t m_iCommand;
    // Part of the key in m_kCommands, so that the two texts of command 190 get an entry each.
    std::int32_t m_iVariant;
    std::uint32_t m_uiText;
    // When not null it replaces the lookup of m_uiText, as in the row of command 220.
    const char* m_pcOwnText;
    bool m_bAnew;
};
constexpr PopupCommandRow kPopupCommandRows[] = {
    {186, 0, 0xD3C92430, nullptr, false}, {187, 0, 0x999D9181, nullptr, false},
    {188, 0, 0x1B33685C, nullptr, false}, {189, 0, 0x46424637, nullptr, true},
    {190, 0, 0xE82F1F1D, nullptr, false}, {190, 1, 0x2D2F636B, nullptr, false},
    {192, 0, 0x666EEAB1, nullptr, false}, {193, 0, 0x48828BCD, nullptr, false},
    {214, 0, 0xE4EAF2C1, nullptr, false}, {216, 0, 0x2B4A44A7, nullptr, false},
    {220, 0, 0, kUiTextClearSelection, false},
    {224, 0, 0x8E78C7CD, nullptr, false}, {225, 0, 0x30807D88, nullptr, false},
};

constexpr std::uint32_t kPopupObjectInfoText = 0x5599F7CB;
constexpr std::int32_t kPopupObjectInfoTag = 1000;
constexpr std::int32_t kPopupObjectInfoCommand = 191;
constexpr std::int32_t kPopupObjectInfoPlainCommand = 222;

// Amount and number entries close the menu with the close entry's command.
constexpr std::int32_t kPopupValueCommand = 126;
constexpr std::int32_t kPopupAmountFirst = 100000;
constexpr std::int32_t kPopupAmountSecond = 200000;
constexpr std::uint32_t kPopupAmountFirstText = 0xA5CAE523;
constexpr std::uint32_t kPopupAmountSecondText = 0xDF1C7F5A;
constexpr std::uint32_t kPopupAmountText = 0x51819BC5;
constexpr std::uint32_t kPopupNumberText = 0x606EA4BD;

constexpr std::uint32_t kPopupSubMenuTexts[2] = {0xE54F4142, 0x78A8A1CF};
// Set on the two entries inside the shared sub-menu; the opening and the plain entries with the
// same texts get no tag here.
constexpr std::int32_t kPopupSubMenuTags[2] = {15, 16};
constexpr std::uint32_t kPopupSubMenuFrameTexture = 1;

// Every shared entry, kept with one reference until the teardown.
struct PopupSharedItems {
    std::map<std::int32_t, PopupMenuPtr> m_kTagged;
    std::array<PopupMenuPtr, kResolutionMenuItemCount> m_aspResolutions;
    std::array<PopupMenuSubMenuPtr, 2> m_aspSubMenuItems;
    std::array<PopupMenuPtr, 2> m_aspPlainSubMenuItems;
    // The entries that stand inside m_spSubMenu, not the ones that open it.
    std::array<PopupMenuPtr, 2> m_aspSubMenuEntries;
    PopupMenuWinPtr m_spSubMenu;
    std::map<std::int32_t, PopupMenuPtr> m_kNamed;
    PopupMenuPtr m_spBoldName;
    std::map<std::pair<std::int32_t, std::int32_t>, PopupMenuPtr> m_kCommands;
    PopupMenuPtr m_spObjectInfo;
    PopupMenuPtr m_spTitle;
    PopupMenuPtr m_spAmount;
    PopupMenuPtr m_spNumber;
    std::array<PopupMenuPtr, kPopupNamedSlotCount> m_aspNamedSlots;
    // Runs parallel to m_aspNamedSlots, with the kind as index.
    std::array<PopupNamedSlot, kPopupNamedSlotCount> m_akNamedSlots;
    // Entries made anew that a menu still held when their slot was renewed.
    std::vector<PopupMenuPtr> m_kRetired;
    // The name the name entries were last asked for; their owner value points here.
    std::array<char, 256> m_acName{};
};

// The holder is built on the first call and stays at one address until the program ends, which the
// pointers to the name and the named slots rely on. ReleasePopupMenuItems clears it without ending
// its life, so a later getter call would fill it again.
PopupSharedItems& SharedPopupItems() {
    static PopupSharedItems kItems;
    return kItems;
}

const char* PopupText(std::uint32_t uiText, bool bSecondTable) {
    return bSecondTable ? TextData2::GetText(uiText) : TextData::GetText(uiText);
}

// Takes a shared window out of its menu and out of the manager.
template <class T> void DropSharedPopupWindow(NiPointer<T>& spWin) {
    // Entries are made on demand, so the teardown can meet slots that were not filled.
    if (!spWin) {
        return;
    }
    // Detached first, so that no menu has the window among its children when the manager destroys
    // it. The reference in spWin keeps the object alive through both steps.
    if (RkWin* pkParent = spWin->GetParentWin()) {
        pkParent->DetachChild(spWin);
    }
    // Without a manager, or when it does not know the window, dropping the reference is all that
    // remains to do.
    if (RkWinMgr* pkMgr = RkWinMgr::GetInstance(); pkMgr && pkMgr->IsRegistered(spWin)) {
        pkMgr->Destroy(spWin);
    }
    spWin = nullptr;
}

// Copies a text into a 256-byte buffer, cut to 255 bytes and terminated.
void CopyPopupText(std::array<char, 256>& acBuffer, const char* pcText) {
    // Stopping at 255 leaves room for the terminator: a 300-byte text gives 255 copied bytes and
    // one zero. A null text counts as empty.
    const std::size_t uiLength = pcText ? strnlen(pcText, acBuffer.size() - 1) : 0;
    std::memcpy(acBuffer.data(), pcText ? pcText : "", uiLength);
    // Zeroing the whole rest also clears what a longer earlier text left behind.
    std::fill(acBuffer.begin() + static_cast<std::ptrdiff_t>(uiLength), acBuffer.end(), '\0');
}

// The entry of a slot made anew. Entries made anew may stand several in one menu (one
// amount entry per amount), so the previous one stays while a menu holds it; it leaves
// the manager once no menu does.
PopupMenu* RenewPopupItem(PopupMenuPtr& spItem, const char* pcText, std::int32_t iCommand,
                          std::int32_t iTag, bool bBold = false) {
    // The list is common to the renewed slots. A returned entry has to be put in a menu before its
    // slot is renewed again, or the sweep below drops it at that renewal.
    std::vector<PopupMenuPtr>& kRetired = SharedPopupItems().m_kRetired;
    if (spItem) {
        kRetired.push_back(spItem);
        spItem = nullptr;
    }
    // Each renewal also sweeps entries retired earlier, from whichever slot. If a menu holds two
    // amount entries, asking for a third retires the second, and both stay because they have a
    // parent; once the menu lets them go, the next renewal drops them.
    std::erase_if(kRetired, [](PopupMenuPtr& spOld) {
        if (spOld->GetParentWin()) {
            return false;
        }
        DropSharedPopupWindow(spOld);
        return true;
    });
    // On failure the slot stays null and the caller gets null; the previous entry has already left
    // the slot.
    spItem = PopupMenuText::New(pcText, iCommand, nullptr, nullptr, 0, bBold);
    if (spItem) {
        spItem->SetTag(iTag);
    }
    return spItem;
}

// Both public getters come here with the first command of their range, so one window per row
// serves both menus.
PopupMenu* GetResolutionItem(std::int32_t iIndex, std::int32_t iFirstCommand) {
    if (iIndex < 0 || iIndex >= kResolutionMenuItemCount) {
        return nullptr;
    }
    PopupMenuPtr& spItem = SharedPopupItems().m_aspResolutions[static_cast<std::size_t>(iIndex)];
    const PopupResolutionRow& kRow = kPopupResolutions[iIndex];
    if (!spItem) {
        spItem = PopupMenuText::New(kRow.m_pcLabel, iFirstCommand + iIndex, nullptr, nullptr, 0);
    }
    if (spItem) {
        // Set on each call, because the window may have been made for the other menu: index 2 made
        // for the login screens carries 24 and becomes 143 when the game's menu asks for it.
        spItem->SetCommandId(iFirstCommand + iIndex);
    }
    return spItem;
}

} // namespace

// There is one window per tag, so a call for another object also changes the value of an entry
// that a menu already shows.
PopupMenu* GetTaggedMenuItem(std::int32_t iTag, std::intptr_t pOwnerValue) {
    const PopupTaggedRow* pkRow = nullptr;
    for (const PopupTaggedRow& kRow : kPopupTaggedRows) {
        if (kRow.m_iTag == iTag) {
            pkRow = &kRow;
        }
    }
    if (!pkRow) {
        return nullptr;
    }
    // The lookup adds an empty slot for a new tag. The reference stays valid when other tags are
    // added, as std::map does not move its elements.
    PopupMenuPtr& spItem = SharedPopupItems().m_kTagged[iTag];
    if (!spItem) {
        spItem = PopupMenuText::New(PopupText(pkRow->m_uiText, pkRow->m_bSecondTable),
                                    pkRow->m_iCommand, nullptr, nullptr, 0);
        if (!spItem) {
            // Takes the empty slot out again; spItem refers to nothing after this.
            SharedPopupItems().m_kTagged.erase(iTag);
            return nullptr;
        }
        spItem->SetTag(iTag);
    }
    // For CommandData this test and the next both hold: the owner value travels in message 15, the
    // command data with the command.
    if (pkRow->m_eOwner != PopupOwnerUse::None) {
        spItem->SetOwnerValue(pOwnerValue);
    }
    if (pkRow->m_eOwner == PopupOwnerUse::CommandData) {
        spItem->SetCommandData(pOwnerValue);
    }
    return spItem;
}

PopupMenu* GetMenuCloseItem() {
    return GetTaggedMenuItem(9);
}

PopupMenu* GetResolutionMenuItem(std::int32_t iIndex) {
    return GetResolutionItem(iIndex, kPopupGameResolutionCommand);
}

PopupMenu* GetLoginResolutionMenuItem(std::int32_t iIndex) {
    return GetResolutionItem(iIndex, kPopupLoginResolutionCommand);
}

// When the answer is false, the two outputs keep their old values.
bool GetResolutionMenuSize(std::int32_t iIndex, std::uint32_t& uiWidth, std::uint32_t& uiHeight) {
    if (iIndex < 0 || iIndex >= kResolutionMenuItemCount) {
        return false;
    }
    uiWidth = kPopupResolutions[iIndex].m_uiWidth;
    uiHeight = kPopupResolutions[iIndex].m_uiHeight;
    return true;
}

// Asks the display about the table's sizes, so a mode outside the table does not appear. The
// result can hold 1600 x 900 twice, once per row; FillResolutionMenu offers it once all the same.
std::vector<PopupDisplayMode> QueryResolutionModes(const DisplayModeQuery* pkQuery,
                                                   std::uint32_t& uiDesktopWidth,
                                                   std::uint32_t& uiDesktopHeight) {
    std::vector<PopupDisplayMode> kModes;
    uiDesktopWidth = 0;
    uiDesktopHeight = 0;
    if (!pkQuery) {
        return kModes;
    }
    for (std::int32_t i = 0; i < kResolutionMenuItemCount; ++i) {
        PopupDisplayMode kMode;
        if (GetResolutionMenuSize(i, kMode.m_uiWidth, kMode.m_uiHeight) &&
            pkQuery->HasMode(kMode.m_uiWidth, kMode.m_uiHeight)) {
            kModes.push_back(kMode);
        }
    }
    std::int32_t iWidth = 0;
    std::int32_t iHeight = 0;
    if (pkQuery->GetDesktopSize(iWidth, iHeight)) {
        // A negative size becomes 0; cast directly, it would turn into a huge unsigned number and
        // let each size pass the desktop test.
        uiDesktopWidth = static_cast<std::uint32_t>(std::max(iWidth, 0));
        uiDesktopHeight = static_cast<std::uint32_t>(std::max(iHeight, 0));
    }
    return kModes;
}

std::uint32_t FillResolutionMenu(PopupMenuWin* pkMenu, const std::vector<PopupDisplayMode>& kModes,
                                 bool bFullScreen, std::uint32_t uiDesktopWidth,
                                 std::uint32_t uiDesktopHeight, bool bLogin) {
    if (!pkMenu) {
        return 0;
    }
    // A refill starts from an empty menu, which also puts the close entry last again.
    pkMenu->RemoveAllItems();
    std::uint32_t uiAdded = 0;
    // Sizes already offered: the table lists 1600 x 900 twice.
    std::set<std::pair<std::uint32_t, std::uint32_t>> kListed;
    for (std::int32_t i = 0; i < kResolutionMenuItemCount; ++i) {
        const PopupResolutionRow& kRow = kPopupResolutions[i];
        const std::pair<std::uint32_t, std::uint32_t> kSize(kRow.m_uiWidth, kRow.m_uiHeight);
        if ((kRow.m_uiWidth == 800 && kRow.m_uiHeight == 600) || kListed.count(kSize)) {
            continue;
        }
        // One side that is too large is enough: on a 1280 x 1024 desktop 1280 x 960 stays, while
        // 1440 x 900 goes because of its width. A desktop of 0 x 0 leaves no resolution in window
        // mode.
        if (!bFullScreen && (kRow.m_uiWidth > uiDesktopWidth || kRow.m_uiHeight > uiDesktopHeight)) {
            continue;
        }
        bool bOffered = false;
        for (const PopupDisplayMode& kMode : kModes) {
            bOffered = bOffered || (kMode.m_uiWidth == kRow.m_uiWidth &&
                                    kMode.m_uiHeight == kRow.m_uiHeight);
        }
        if (!bOffered) {
            continue;
        }
        PopupMenu* pkItem = bLogin ? GetLoginResolutionMenuItem(i) : GetResolutionMenuItem(i);
        // A size counts as listed once its entry is really in the menu. If index 7 (1600 x 900)
        // cannot be added, index 12 with the same size still gets its turn.
        if (pkItem && pkMenu->AddItem(pkItem)) {
            kListed.insert(kSize);
            ++uiAdded;
        }
    }
    // Not counted in the result, so 0 can still mean a menu with a close entry.
    if (PopupMenu* pkClose = GetMenuCloseItem()) {
        pkMenu->AddItem(pkClose);
    }
    // Comes after the last addition, so that the fit takes in the close entry.
    pkMenu->FitToItems(0);
    return uiAdded;
}

PopupMenuWin* GetSharedSubMenu() {
    PopupSharedItems& kItems = SharedPopupItems();
    if (kItems.m_spSubMenu) {
        return kItems.m_spSubMenu;
    }
    kItems.m_spSubMenu =
        PopupMenuWin::New(GetInterfaceTexture(kPopupSubMenuFrameTexture), 5, 5, nullptr);
    if (!kItems.m_spSubMenu) {
        return nullptr;
    }
    for (std::size_t i = 0; i < 2; ++i) {
        kItems.m_aspSubMenuEntries[i] =
            PopupMenuText::New(TextData::GetText(kPopupSubMenuTexts[i]), 0, nullptr, nullptr, 0);
        // An entry that cannot be made is left out. The window exists by now, so later calls
        // return it as it is, without another try.
        if (kItems.m_aspSubMenuEntries[i]) {
            kItems.m_aspSubMenuEntries[i]->SetTag(kPopupSubMenuTags[i]);
            kItems.m_spSubMenu->AddItem(kItems.m_aspSubMenuEntries[i]);
        }
    }
    kItems.m_spSubMenu->FitToItems(0);
    // Stays hidden until an entry that opens it is chosen.
    kItems.m_spSubMenu->Show(false);
    return kItems.m_spSubMenu;
}

PopupMenuSubMenu* GetSubMenuItem(std::int32_t iIndex) {
    if (iIndex < 0 || iIndex > 1) {
        return nullptr;
    }
    PopupMenuSubMenuPtr& spItem = SharedPopupItems().m_aspSubMenuItems[static_cast<std::size_t>(iIndex)];
    if (!spItem) {
        spItem = PopupMenuSubMenu::New(TextData::GetText(kPopupSubMenuTexts[iIndex]), 0, nullptr,
                                       nullptr, 0);
        if (spItem) {
            // Both opening entries lead to the same window, and each holds a reference to it that
            // the teardown has to release.
            spItem->SetSubMenu(GetSharedSubMenu());
        }
    }
    return spItem;
}

PopupMenu* GetPlainSubMenuTextItem(std::int32_t iIndex) {
    if (iIndex < 0 || iIndex > 1) {
        return nullptr;
    }
    PopupMenuPtr& spItem =
        SharedPopupItems().m_aspPlainSubMenuItems[static_cast<std::size_t>(iIndex)];
    if (!spItem) {
        spItem = PopupMenuText::New(TextData::GetText(kPopupSubMenuTexts[iIndex]), 0, nullptr,
                                    nullptr, 0);
    }
    return spItem;
}

// The name goes into the shared buffer, the entry is found or made, and the buffer's address is
// then stored on it. The bold name is a new window each time because its label is the name; the
// others keep a fixed label.
PopupMenu* GetNameMenuItem(std::int32_t iTag, const char* pcName) {
    PopupSharedItems& kItems = SharedPopupItems();
    const PopupNameRow* pkRow = nullptr;
    for (const PopupNameRow& kRow : kPopupNameRows) {
        if (kRow.m_iTag == iTag) {
            pkRow = &kRow;
        }
    }
    // An unknown tag leaves before the copy, so the stored name is not touched.
    if (!pkRow && iTag != 0) {
        return nullptr;
    }
    // Has to come before the entry is made, since the bold entry takes its label from the buffer.
    // Name entries already in a menu refer to the new name from here on.
    CopyPopupText(kItems.m_acName, pcName);
    PopupMenu* pkItem = nullptr;
    if (!pkRow) {
        pkItem = RenewPopupItem(kItems.m_spBoldName, kItems.m_acName.data(), 0, 0, true);
    } else {
        PopupMenuPtr& spItem = kItems.m_kNamed[iTag];
        if (!spItem) {
            std::string kLabel;
            if (pkRow->m_iTag == 6) {
                const ActionViewInfo kStick = FindActionViewByName(kPopupStickAction);
                // Looked up when the entry is made; later calls keep that label.
                kLabel = kStick ? std::string(kStick.GetDisplayText()) : kPopupStickLabel;
            } else {
                kLabel = PopupText(pkRow->m_uiText, pkRow->m_bSecondTable);
            }
            spItem = PopupMenuText::New(kLabel.c_str(), 0, nullptr, nullptr, 0);
            if (!spItem) {
                kItems.m_kNamed.erase(iTag);
                return nullptr;
            }
            spItem->SetTag(iTag);
        }
        pkItem = spItem;
    }
    if (pkItem) {
        const auto pName = reinterpret_cast<std::intptr_t>(kItems.m_acName.data());
        pkItem->SetOwnerValue(pName);
        pkItem->SetCommandData(pName);
    }
    return pkItem;
}

const char* GetPopupMenuName() {
    return SharedPopupItems().m_acName.data();
}

PopupMenu* GetCommandMenuItem(std::int32_t iCommand, std::int32_t iVariant) {
    for (const PopupCommandRow& kRow : kPopupCommandRows) {
        if (kRow.m_iCommand != iCommand || kRow.m_iVariant != iVariant) {
            continue;
        }
        const char* pcText = kRow.m_pcOwnText ? kRow.m_pcOwnText : TextData2::GetText(kRow.m_uiText);
        PopupSharedItems& kItems = SharedPopupItems();
        PopupMenuPtr& spItem = kItems.m_kCommands[{iCommand, iVariant}];
        if (kRow.m_bAnew) {
            // Writes through the reference into the map's slot, so the null check below covers
            // both ways of making the entry.
            RenewPopupItem(spItem, pcText, iCommand, 0);
        } else if (!spItem) {
            spItem = PopupMenuText::New(pcText, iCommand, nullptr, nullptr, 0);
        }
        if (!spItem) {
            kItems.m_kCommands.erase({iCommand, iVariant});
            return nullptr;
        }
        return spItem;
    }
    return nullptr;
}

PopupMenu* GetObjectInfoMenuItem(std::int32_t iFlag) {
    return RenewPopupItem(SharedPopupItems().m_spObjectInfo,
                          TextData2::GetText(kPopupObjectInfoText),
                          iFlag == 1 ? kPopupObjectInfoCommand : kPopupObjectInfoPlainCommand,
                          kPopupObjectInfoTag);
}

PopupMenu* GetTitleMenuItem(const char* pcName) {
    // The cut applies to the name alone, so the label has at most 257 bytes. A null name gives
    // "<>".
    std::array<char, 256> acName{};
    CopyPopupText(acName, pcName);
    const std::string kTitle = std::string("<") + acName.data() + ">";
    return RenewPopupItem(SharedPopupItems().m_spTitle, kTitle.c_str(), 0, 0);
}

PopupMenu* GetAmountMenuItem(std::int32_t iAmount) {
    const char* pcText = nullptr;
    // The match is exact: 100001 already goes into the general text as a number.
    if (iAmount == kPopupAmountFirst) {
        pcText = TextData2::GetText(kPopupAmountFirstText);
    } else if (iAmount == kPopupAmountSecond) {
        pcText = TextData2::GetText(kPopupAmountSecondText);
    } else {
        pcText = FormatTempStringChecked(TextData2::GetText(kPopupAmountText), {iAmount});
    }
    return RenewPopupItem(SharedPopupItems().m_spAmount, pcText, kPopupValueCommand, 0);
}

PopupMenu* GetNumberMenuItem(std::int32_t iNumber) {
    // Has a slot of its own, so a number entry does not retire the amount entry, though both carry
    // command 126.
    return RenewPopupItem(SharedPopupItems().m_spNumber,
                          FormatTempStringChecked(TextData2::GetText(kPopupNumberText), {iNumber}),
                          kPopupValueCommand, 0);
}

PopupMenu* GetNamedSlotMenuItem(std::int32_t iKind, const char* pcText, std::uint16_t usValue) {
    if (iKind < 0 || iKind >= kPopupNamedSlotCount) {
        return nullptr;
    }
    PopupSharedItems& kItems = SharedPopupItems();
    const auto uiKind = static_cast<std::size_t>(iKind);
    PopupNamedSlot& kSlot = kItems.m_akNamedSlots[uiKind];
    // Filled before the entry is made, so the slot holds this call's data even if that fails. With
    // one slot per kind, the handler of command 233 finds what the last call with kind 2 stored.
    CopyPopupText(kSlot.m_acText, pcText);
    kSlot.m_usValue = usValue;
    kSlot.m_iKind = iKind;
    // The label takes the text as passed; the cut to 255 bytes applies to the slot's copy.
    return RenewPopupItem(kItems.m_aspNamedSlots[uiKind], pcText ? pcText : "",
                          kPopupNamedSlotCommand + iKind, 0);
}

// The pointer leads into the holder, so what it shows changes with the next GetNamedSlotMenuItem
// of that kind. Before the first one, the text is empty and the numbers are 0.
const PopupNamedSlot* GetPopupNamedSlot(std::int32_t iKind) {
    if (iKind < 0 || iKind >= kPopupNamedSlotCount) {
        return nullptr;
    }
    return &SharedPopupItems().m_akNamedSlots[static_cast<std::size_t>(iKind)];
}

// Each group of windows is dropped before its container is cleared, and the sub-menu goes last,
// after the entries that open it and those inside it.
void ReleasePopupMenuItems() {
    PopupSharedItems& kItems = SharedPopupItems();
    for (auto& kEntry : kItems.m_kNamed) {
        DropSharedPopupWindow(kEntry.second);
    }
    kItems.m_kNamed.clear();
    for (auto& kEntry : kItems.m_kCommands) {
        DropSharedPopupWindow(kEntry.second);
    }
    kItems.m_kCommands.clear();
    for (PopupMenuPtr* pspItem : {&kItems.m_spBoldName, &kItems.m_spObjectInfo, &kItems.m_spTitle,
                                  &kItems.m_spAmount, &kItems.m_spNumber}) {
        DropSharedPopupWindow(*pspItem);
    }
    for (PopupMenuPtr& spItem : kItems.m_aspNamedSlots) {
        DropSharedPopupWindow(spItem);
    }
    // Unlike the sweep in RenewPopupItem, this drops retired entries even while a menu holds them.
    for (PopupMenuPtr& spItem : kItems.m_kRetired) {
        DropSharedPopupWindow(spItem);
    }
    kItems.m_kRetired.clear();
    kItems.m_akNamedSlots = {};
    // Cleared after the name entries that carry its address have been dropped.
    kItems.m_acName = {};
    for (auto& kEntry : kItems.m_kTagged) {
        DropSharedPopupWindow(kEntry.second);
    }
    kItems.m_kTagged.clear();
    for (PopupMenuPtr& spItem : kItems.m_aspResolutions) {
        DropSharedPopupWindow(spItem);
    }
    for (PopupMenuSubMenuPtr& spItem : kItems.m_aspSubMenuItems) {
        if (spItem) {
            // Releases the entry's reference to the sub-menu; an opening entry still referenced
            // elsewhere would otherwise keep that window alive.
            spItem->SetSubMenu(nullptr);
        }
        DropSharedPopupWindow(spItem);
    }
    for (PopupMenuPtr& spItem : kItems.m_aspPlainSubMenuItems) {
        DropSharedPopupWindow(spItem);
    }
    if (kItems.m_spSubMenu) {
        // Its entries leave the window while it still exists, and are then dropped one by one.
        kItems.m_spSubMenu->RemoveAllItems();
    }
    for (PopupMenuPtr& spItem : kItems.m_aspSubMenuEntries) {
        DropSharedPopupWindow(spItem);
    }
    DropSharedPopupWindow(kItems.m_spSubMenu);
}
