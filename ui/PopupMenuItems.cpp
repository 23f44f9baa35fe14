#include "ui/PopupMenuItems.h"

#include "data/TextData.h"
#include "ui/InterfaceTexture.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkWinMgr.h"

#include <array>
#include <map>
#include <set>
#include <utility>

namespace {

enum class PopupOwnerUse { None, CommandData, OwnerOnly };

struct PopupTaggedRow {
    std::int32_t m_iTag;
    std::uint32_t m_uiText;
    bool m_bSecondTable;
    std::int32_t m_iCommand;
    PopupOwnerUse m_eOwner;
};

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
constexpr std::int32_t kPopupGameResolutionCommand = 141;
constexpr std::int32_t kPopupLoginResolutionCommand = 22;

constexpr std::uint32_t kPopupSubMenuTexts[2] = {0xE54F4142, 0x78A8A1CF};
constexpr std::int32_t kPopupSubMenuTags[2] = {15, 16};
constexpr std::uint32_t kPopupSubMenuFrameTexture = 1;

// Every shared entry, kept with one reference until the teardown.
struct PopupSharedItems {
    std::map<std::int32_t, PopupMenuPtr> m_kTagged;
    std::array<PopupMenuPtr, kResolutionMenuItemCount> m_aspResolutions;
    std::array<PopupMenuSubMenuPtr, 2> m_aspSubMenuItems;
    std::array<PopupMenuPtr, 2> m_aspPlainSubMenuItems;
    std::array<PopupMenuPtr, 2> m_aspSubMenuEntries;
    PopupMenuWinPtr m_spSubMenu;
};

PopupSharedItems& SharedPopupItems() {
    static PopupSharedItems kItems;
    return kItems;
}

const char* PopupText(std::uint32_t uiText, bool bSecondTable) {
    return bSecondTable ? TextData2::GetText(uiText) : TextData::GetText(uiText);
}

// Takes a shared window out of its menu and out of the manager.
template <class T> void DropSharedPopupWindow(NiPointer<T>& spWin) {
    if (!spWin) {
        return;
    }
    if (RkWin* pkParent = spWin->GetParentWin()) {
        pkParent->DetachChild(spWin);
    }
    if (RkWinMgr* pkMgr = RkWinMgr::GetInstance(); pkMgr && pkMgr->IsRegistered(spWin)) {
        pkMgr->Destroy(spWin);
    }
    spWin = nullptr;
}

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
        spItem->SetCommandId(iFirstCommand + iIndex);
    }
    return spItem;
}

} // namespace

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
    PopupMenuPtr& spItem = SharedPopupItems().m_kTagged[iTag];
    if (!spItem) {
        spItem = PopupMenuText::New(PopupText(pkRow->m_uiText, pkRow->m_bSecondTable),
                                    pkRow->m_iCommand, nullptr, nullptr, 0);
        if (!spItem) {
            SharedPopupItems().m_kTagged.erase(iTag);
            return nullptr;
        }
        spItem->SetTag(iTag);
    }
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

bool GetResolutionMenuSize(std::int32_t iIndex, std::uint32_t& uiWidth, std::uint32_t& uiHeight) {
    if (iIndex < 0 || iIndex >= kResolutionMenuItemCount) {
        return false;
    }
    uiWidth = kPopupResolutions[iIndex].m_uiWidth;
    uiHeight = kPopupResolutions[iIndex].m_uiHeight;
    return true;
}

std::uint32_t FillResolutionMenu(PopupMenuWin* pkMenu, const std::vector<PopupDisplayMode>& kModes,
                                 bool bFullScreen, std::uint32_t uiDesktopWidth,
                                 std::uint32_t uiDesktopHeight, bool bLogin) {
    if (!pkMenu) {
        return 0;
    }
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
        if (pkItem && pkMenu->AddItem(pkItem)) {
            kListed.insert(kSize);
            ++uiAdded;
        }
    }
    if (PopupMenu* pkClose = GetMenuCloseItem()) {
        pkMenu->AddItem(pkClose);
    }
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
        if (kItems.m_aspSubMenuEntries[i]) {
            kItems.m_aspSubMenuEntries[i]->SetTag(kPopupSubMenuTags[i]);
            kItems.m_spSubMenu->AddItem(kItems.m_aspSubMenuEntries[i]);
        }
    }
    kItems.m_spSubMenu->FitToItems(0);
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

void ReleasePopupMenuItems() {
    PopupSharedItems& kItems = SharedPopupItems();
    for (auto& kEntry : kItems.m_kTagged) {
        DropSharedPopupWindow(kEntry.second);
    }
    kItems.m_kTagged.clear();
    for (PopupMenuPtr& spItem : kItems.m_aspResolutions) {
        DropSharedPopupWindow(spItem);
    }
    for (PopupMenuSubMenuPtr& spItem : kItems.m_aspSubMenuItems) {
        if (spItem) {
            spItem->SetSubMenu(nullptr);
        }
        DropSharedPopupWindow(spItem);
    }
    for (PopupMenuPtr& spItem : kItems.m_aspPlainSubMenuItems) {
        DropSharedPopupWindow(spItem);
    }
    if (kItems.m_spSubMenu) {
        kItems.m_spSubMenu->RemoveAllItems();
    }
    for (PopupMenuPtr& spItem : kItems.m_aspSubMenuEntries) {
        DropSharedPopupWindow(spItem);
    }
    DropSharedPopupWindow(kItems.m_spSubMenu);
}
