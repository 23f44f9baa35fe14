/*
 * Builds the character inventory window and keeps its bag pages, equipment slots, side inventories
 * and buttons in step with the player's state. Create lays out an icon for each bag slot of all
 * pages, stacked at the same places; ShowPage then decides which of them are on display, and
 * m_bBagShown folds the whole bag part away. Clicks arrive in OnCommand, which starts drags,
 * switches views or sends requests. Update polls money, tabs and effects every frame. The slot
 * searches read ItemContainer directly, so they do not depend on the page shown.
 */
#include "windows/items/InventoryWin.h"

#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "app/NetMgr.h"
#include "data/AccountCharData.h"
#include "data/ChargedEffectTable.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/ItemPageRecordList.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/GameWindowSet.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "ui/UiServices.h"
#include "ui/WindowEffect.h"
#include "windows/items/ChargedItemInvenWin.h"
#include "windows/items/CompensationInvWin.h"
#include "windows/items/InvTabButWin.h"
#include "windows/items/InvWin.h"
#include "windows/items/RandomOptCountRecoverWin.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace {

constexpr std::uint32_t kInvFrameTexture = 4;
constexpr int kInvTitleFont = 7;
constexpr int kInvTitleAlign = 1;
constexpr int kInvMoneyFont = 2;
constexpr int kInvMoneyAlign = 2;
constexpr float kInvAlignX = 0.82f;
constexpr float kInvAlignY = 0.58f;
// Charged effect kinds: extra bag pages, remote storage.
constexpr std::uint32_t kInvExtraPagesEffect = 2;
constexpr std::uint32_t kInvRemoteStorageEffect = 33;
const NiColorA kInvTitleColor(1.0f, 1.0f, 0.0f, 1.0f);
const NiColorA kInvWhite(1.0f, 1.0f, 1.0f, 1.0f);

// The table may have no text for an id; callers then get an empty string and can pass the result
// on without a null test.
const char* InvText1(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

const char* InvText2(std::uint32_t uiId) {
    const char* pcText = TextData2::GetText(uiId);
    return pcText ? pcText : "";
}

// Most controls come from layout nodes and can be null when a node is missing. This helper and the
// next two accept null, so the view code below needs no tests of its own.
void InvShowWin(RkWin* pkWin, bool bShow) {
    if (pkWin) {
        pkWin->Show(bShow);
    }
}

void InvEnableWin(RkWin* pkWin, bool bEnable) {
    if (pkWin) {
        pkWin->Enable(bEnable);
    }
}

void InvSetTip(RkWin* pkWin, const char* pcText) {
    if (pkWin) {
        pkWin->SetTooltipText(pcText);
        pkWin->SetTooltipWin(GetSharedTooltipWin());
    }
}

RkWinSpr* InvDisabledSpr(UIUtil& kBuilder, const char* pcNode, NiSourceTexture* pkTexture) {
    RkWinSpr* pkSpr = kBuilder.CreateSpr(pcNode, pkTexture);
    InvEnableWin(pkSpr, false);
    return pkSpr;
}

} // namespace

std::uint16_t InventoryWin::ms_usPendingLocation = 0;

InventoryWin::InventoryWin() {
    // The drag record and its contents are members, so a drag started here points into this
    // window. That is why the destructor and OnClose take the record back from the window manager.
    m_kDrag.m_pkSource = this;
    m_kDrag.m_pkContents = &m_kDragContents;
}

InventoryWin::~InventoryWin() {
    // The manager's pointer is cleared just when it is this window's record; a drag that belongs
    // to another window goes on.
    if (RkWinMgr::ms_pkDrag == &m_kDrag) {
        RkWinMgr::ms_pkDrag = nullptr;
    }
}

InventoryWin* InventoryWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<InventoryWin>(pkOwner);
}

// Null when the owner is not a GameFrameWork, so each use has to test the result.
GameFrameWork* InventoryWin::Game() const {
    return dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
}

bool InventoryWin::Create(IDirectMessenger* pkOwner) {
    // The slot confirmation and the sort animations, when the effects exist.
    if (const auto& kMakeEffect = GetUiServices().m_kMakeWindowEffect) {
        m_upSlotEffect = kMakeEffect("PutOnClear");
        m_aupSortEffects[0] = kMakeEffect("ItemSort_Button_US");
        m_aupSortEffects[1] = kMakeEffect("ItemSort_Bar_US");
    }
    NiSourceTexture* pkTexture = GetInterfaceTexture(kInvFrameTexture);
    NiNodePtr spLayout;
    if (!LoadLayout("Game\\ChrInv.nif", spLayout)) {
        return false;
    }
    // The places first: building the frame moves its node's quads.
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    // fx and fy become the origin for everything placed by hand below: a node at x = 300 in a
    // layout whose frame starts at 280 lands at 20 in the window. The w and h values are
    // overwritten by the slot look-ups that follow.
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h)) {
        return false;
    }
    std::array<std::array<std::int32_t, 2>, kEquipNodes> aiEquipAt{};
    std::array<bool, kEquipNodes> abEquipNode{};
    for (std::size_t i = 0; i < kEquipNodes; ++i) {
        char acNode[32];
        // Node names count from 1 while the arrays count from 0, so i = 0 reads "EquipSlot001". A
        // missing node is noted in abEquipNode and its icon is skipped later; it does not fail the
        // creation.
        std::snprintf(acNode, sizeof(acNode), "EquipSlot%03zu", i + 1);
        abEquipNode[i] = GetLayoutNodeRect(spLayout, acNode, aiEquipAt[i][0], aiEquipAt[i][1], w, h);
    }
    std::array<std::array<std::int32_t, 2>, kPageSlots> aiBagAt{};
    std::array<bool, kPageSlots> abBagNode{};
    for (std::size_t i = 0; i < kPageSlots; ++i) {
        char acNode[32];
        std::snprintf(acNode, sizeof(acNode), "InvItemSlot%03zu", i + 1);
        abBagNode[i] = GetLayoutNodeRect(spLayout, acNode, aiBagAt[i][0], aiBagAt[i][1], w, h);
    }
    static constexpr const char* kMoneyNodes[4][2] = {
        {"CopperBtn", "CopperInput"}, {"SilverBtn", "SilverInput"}, {"GoldBtn", "GoldInput"}, {"GemBtn", "GemInput"}};
    std::array<std::array<std::int32_t, 4>, 5> aiTextAt{};
    std::array<bool, 5> abTextNode{};
    for (std::size_t i = 0; i < 5; ++i) {
        // Entries 0 to 3 are the money fields in the order copper, silver, gold, gem, and entry 4
        // is the title. The textAt calls below rely on these indices.
        const char* pcNode = i < 4 ? kMoneyNodes[i][1] : "WinTitle";
        abTextNode[i] = GetLayoutNodeRect(spLayout, pcNode, aiTextAt[i][0], aiTextAt[i][1], aiTextAt[i][2],
                                          aiTextAt[i][3]);
    }
    // A text over a node's place (moved by dx, dy), null without the node.
    const auto textAt = [&](std::size_t i, std::int32_t dx, std::int32_t dy, int iFont, int iAlign,
                            const NiColorA& kColor, const char* pcText) -> RkWinText* {
        if (!abTextNode[i]) {
            return nullptr;
        }
        const auto& r = aiTextAt[i];
        // Width and height are raised to at least 1 before the cast, since a negative size would
        // turn into a huge unsigned one.
        RkWinText* pkText = RkWinText::New(r[0] - fx + dx, r[1] - fy + dy, static_cast<std::uint32_t>(std::max(r[2], 1)),
                                           static_cast<std::uint32_t>(std::max(r[3], 1)), GetFontByIndex(iFont), this,
                                           nullptr, 0);
        if (pkText) {
            pkText->SetAlign(iAlign);
            pkText->SetColor(kColor);
            pkText->SetText(pcText);
        }
        return pkText;
    };
    if (!CreateFrameFromLayout(spLayout, "Frame", pkOwner, "InventoryWin", pkTexture)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    static constexpr const char* kPanels[] = {"Theme",  "Panel01", "Panel02", "Plane01", "Object02",
                                              "Panel03", "Theme01", "Panel04", "Panel05"};
    for (std::size_t i = 0; i < m_apPanels.size(); ++i) {
        m_apPanels[i] = kBuilder.CreateSpr(kPanels[i], nullptr);
    }
    kBuilder.CreateCloseBut("ClsNor", "ClsClick", "ClsOver");
    kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, nullptr);
    if (RkWinText* pkTitle = textAt(4, 0, 2, kInvTitleFont, kInvTitleAlign, kInvTitleColor, InvText1(kTitleText))) {
        pkTitle->Enable(false);
    }
    for (std::size_t i = 0; i < kPages; ++i) {
        char acOff[32], acDis[32], acOn[32];
        std::snprintf(acOff, sizeof(acOff), "Inv%zuthTabOff", i + 1);
        std::snprintf(acDis, sizeof(acDis), "Inv%zuthTabDis", i + 1);
        std::snprintf(acOn, sizeof(acOn), "Inv%zuthTabOn", i + 1);
        std::int32_t x = 0, y = 0;
        if (RkSprDataPtr spData = CreateSprDataFromLayout(spLayout, acOff, x, y, nullptr)) {
            // The page index is carried in the command id: tab i sends CMD_TAB + i, and OnCommand
            // subtracts CMD_TAB again to get the page.
            m_apTabs[i] = InvTabButWin::New(x - fx, y - fy, spData, this, CMD_TAB + static_cast<std::int32_t>(i));
        }
        m_apTabDis[i] = InvDisabledSpr(kBuilder, acDis, nullptr);
        m_apTabOn[i] = InvDisabledSpr(kBuilder, acOn, nullptr);
        InvShowWin(m_apTabOn[i], i == 0);
    }
    {
        std::int32_t x = 0, y = 0;
        if (RkSprDataPtr spData = CreateSprDataFromLayout(spLayout, "PCBangOff", x, y, nullptr)) {
            m_pkCompensationBut = InvTabButWin::New(x - fx, y - fy, spData, this, CMD_COMPENSATION);
            InvSetTip(m_pkCompensationBut, InvText1(0x8a91aad2));
        }
    }
    m_pkCompensationOn = kBuilder.CreateSpr("PCBangOn", nullptr);
    m_pkCompensationDis = InvDisabledSpr(kBuilder, "PCBangDis", nullptr);
    m_pkCompensationNew = kBuilder.CreateSpr("NewItem01", nullptr);
    m_pkChargedBut = kBuilder.CreateBut(CMD_CHARGED, "InvCommercialOff", nullptr, nullptr, nullptr, nullptr);
    InvSetTip(m_pkChargedBut, InvText1(0xb9f8d72a));
    m_pkChargedOn = InvDisabledSpr(kBuilder, "InvCommercialOn", nullptr);
    m_pkChargedDis = InvDisabledSpr(kBuilder, "InvCommercialDis", nullptr);
    InvShowWin(m_pkChargedDis, false);
    m_pkChargedNew = kBuilder.CreateSpr("NewItem", nullptr);
    kBuilder.CreateSpr("IconSlot", nullptr);
    InvShowWin(m_pkCompensationOn, false);
    InvShowWin(m_pkChargedOn, false);
    InvShowWin(m_pkCompensationNew, false);
    InvShowWin(m_pkChargedNew, false);

    for (std::size_t i = 0; i < kEquipNodes; ++i) {
        char acNode[32];
        std::snprintf(acNode, sizeof(acNode), "EquipSlot%03zu", i + 1);
        kBuilder.CreateSpr(acNode, nullptr);
        const std::int32_t iEquip = kEquipOfNode[i];
        // The slot's background sprite is made before this test, so a node mapped to equipment
        // slot 0 still shows its picture but gets no icon.
        if (!abEquipNode[i] || iEquip == 0) {
            continue;
        }
        InvWin* pkIcon = InvWin::New(aiEquipAt[i][0] - fx + 1, aiEquipAt[i][1] - fy + 1, iEquip, this);
        // A missing node is tolerated, but an icon that cannot be made fails the whole window.
        if (!pkIcon) {
            return false;
        }
        pkIcon->SetItem(nullptr, true);
        // The command has to fire on the press, not on the release, because it is what starts
        // dragging the item.
        pkIcon->SetFireMode(RkWinBut::FIRE_ON_PRESS);
        pkIcon->SetCommandId(CMD_EQUIP_PRESS);
        pkIcon->SetCommandData(iEquip);
        pkIcon->SetRightCommandId(CMD_EQUIP_RIGHT);
        pkIcon->SetRightCommandData(iEquip);
        pkIcon->SetLocationKind(InvWin::kEquipmentKind);
        pkIcon->SetMarked(true);
        // Equipment slots are on display from the start. The bag icons further down stay off until
        // ShowPage turns on those of one page.
        pkIcon->SetSlotShown(true);
        m_apEquip[static_cast<std::size_t>(iEquip)] = pkIcon;
    }
    for (std::size_t i = 0; i < kPageSlots; ++i) {
        char acNode[32];
        std::snprintf(acNode, sizeof(acNode), "InvItemSlot%03zu", i + 1);
        m_apSlotBacks[i] = kBuilder.CreateSpr(acNode, nullptr);
        if (!abBagNode[i]) {
            continue;
        }
        for (std::int32_t iPage = 0; iPage < kPages; ++iPage) {
            // The icons of all pages share the node's place and differ in their slot number: the
            // third node (i = 2) gives slot 2 on page 0 and 2 + kPageSlots on page 1. ShowPage
            // uses the same formula to find them.
            const std::int32_t iSlot = static_cast<std::int32_t>(i) + iPage * kPageSlots;
            InvWin* pkIcon = InvWin::New(aiBagAt[i][0] - fx + 1, aiBagAt[i][1] - fy + 1, iSlot, this);
            if (!pkIcon) {
                return false;
            }
            pkIcon->SetItem(nullptr, true);
            pkIcon->SetFireMode(RkWinBut::FIRE_ON_PRESS);
            pkIcon->SetCommandId(CMD_BAG_PRESS);
            pkIcon->SetCommandData(iSlot);
            pkIcon->SetRightCommandId(CMD_BAG_RIGHT);
            pkIcon->SetRightCommandData(iSlot);
            pkIcon->SetLocationKind(InvWin::kBagKind);
            pkIcon->SetMarked(true);
            m_apBag[static_cast<std::size_t>(iSlot)] = pkIcon;
        }
    }
    for (std::size_t i = 0; i < 4; ++i) {
        m_apMoneySprites[i * 2] = kBuilder.CreateSpr(kMoneyNodes[i][0], nullptr);
        InvSetTip(m_apMoneySprites[i * 2], InvText1(kMoneyTips[i]));
        m_apMoneySprites[i * 2 + 1] = kBuilder.CreateSpr(kMoneyNodes[i][1], nullptr);
        m_apMoneyTexts[i] = textAt(i, -2, 2, kInvMoneyFont, kInvMoneyAlign, kInvWhite, "0");
        if (i == 1 || i == 3) {
            InvEnableWin(m_apMoneyTexts[i], false);
        }
    }
    m_pkMiniMonBut = kBuilder.CreateBut(CMD_MINIMON, "MiniMonNor", "MiniMonClick", "MiniMonOver", nullptr, nullptr);
    InvSetTip(m_pkMiniMonBut, InvText2(0xb110c907));
    // The live button starts hidden and disabled while its disabled twin is visible.
    // UpdateViewButtons swaps the two when the minimon view is allowed.
    InvShowWin(m_pkMiniMonBut, false);
    InvEnableWin(m_pkMiniMonBut, false);
    m_pkMiniMonDis = kBuilder.CreateBut(0, "MiniMonDisable", nullptr, nullptr, nullptr, nullptr);
    InvSetTip(m_pkMiniMonDis, InvText2(0x0759331b));
    m_pkMiniMonOn = kBuilder.CreateSpr("MiniMonON", nullptr);
    InvShowWin(m_pkMiniMonOn, false);
    m_pkMiniMonOff = kBuilder.CreateSpr("MiniMonOFF", nullptr);
    // The side inventories lie over the bag slots, hidden until their tab is chosen.
    m_pkChargedWin = ChargedItemInvenWin::New();
    m_pkCompensationWin = CompensationInvWin::New();
    // Either window may be null if it could not be made. Being hidden is not enough here: they are
    // also disabled, and ShowSideInventory and HideSideWindows change both states together.
    for (RkWin* pkSide : std::initializer_list<RkWin*>{m_pkChargedWin, m_pkCompensationWin}) {
        if (pkSide) {
            AttachChildWin(pkSide);
            pkSide->Show(false);
            pkSide->Enable(false);
        }
    }
    m_pkAutoArrangeBut =
        kBuilder.CreateBut(CMD_AUTO_ARRANGE, "AutoArrayNor", "AutoArrayClick", "AutoArrayOver", nullptr, nullptr);
    InvSetTip(m_pkAutoArrangeBut, InvText2(0xdbe83345));
    m_pkAutoArrangeDis = kBuilder.CreateSpr("AutoArrayDisable", nullptr);
    InvSetTip(m_pkAutoArrangeDis, TextData3::GetText(0x7d918182) ? TextData3::GetText(0x7d918182) : "");
    InvShowWin(m_pkAutoArrangeDis, false);
    m_pkStorageBut = kBuilder.CreateBut(CMD_STORAGE, "InventoryOpenNor", "InventoryOpenClick", "InventoryOpenOver",
                                        nullptr, nullptr);
    InvShowWin(m_pkStorageBut, false);
    InvEnableWin(m_pkStorageBut, false);
    m_pkStorageDis = kBuilder.CreateBut(0, "InventoryOpenDisable", nullptr, nullptr, nullptr, nullptr);
    m_pkAutoUseBut = kBuilder.CreateBut(CMD_AUTO_USE, "MiniMonAutoUseNor", "MiniMonAutoUseClick",
                                        "MiniMonAutoUseOver", nullptr, nullptr);
    InvShowWin(m_pkAutoUseBut, false);
    InvEnableWin(m_pkAutoUseBut, false);
    m_pkAutoUseDis = kBuilder.CreateBut(0, "MiniMonAutoUseDisable", nullptr, nullptr, nullptr, nullptr);
    for (std::size_t i = 0; i < kPages; ++i) {
        char acNode[32];
        std::snprintf(acNode, sizeof(acNode), "Num%02zu", i + 1);
        m_apNum[i] = InvDisabledSpr(kBuilder, acNode, nullptr);
    }
    m_pkBagViewBut = kBuilder.CreateBut(CMD_BAG_VIEW, "ChrEquipON", "ChrEquipOff", nullptr, nullptr, nullptr);
    // Unlike the other buttons this one is required, and creation fails without it.
    if (!m_pkBagViewBut) {
        return false;
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, kInvAlignX, kInvAlignY);
    // This comes last because it touches the tab sprites, the bag icons and the side windows,
    // which have to exist by now.
    ShowPage(0);
    return true;
}

// ---- views ------------------------------------------------------------------------------------

std::int32_t InventoryWin::OpenPageCount() {
    // Two pages are open without any effect, and uiExtra stays 0 if the look-up writes nothing.
    // The extra value is capped before the addition: 2 + 0xFFFFFFFF would wrap to 1 in 32 bits and
    // close pages instead of opening them.
    std::uint32_t uiExtra = 0;
    GetChargedEffectValue(kInvExtraPagesEffect, &uiExtra);
    return static_cast<std::int32_t>(std::min<std::uint32_t>(2 + std::min<std::uint32_t>(uiExtra, kPages), kPages));
}

std::array<std::int64_t, 4> InventoryWin::SplitMoney(std::int64_t llCopper) {
    // The parts run from the largest coin to the smallest: 1234567890 copper gives 12 gems, 34
    // gold, 567 silver and 890 copper. Gold rolls over at 100, silver and copper at 1000; the gem
    // part has no upper limit.
    return {llCopper / 100000000, (llCopper / 1000000) % 100, (llCopper / 1000) % 1000, llCopper % 1000};
}

void InventoryWin::InitSlotView() {
    for (InvWin* pkIcon : m_apBag) {
        if (pkIcon && m_bBagShown) {
            pkIcon->SetSlotShown(true);
        }
    }
    for (InvWin* pkIcon : m_apEquip) {
        if (pkIcon) {
            pkIcon->SetSlotShown(true);
        }
    }
    // The loop above marks the bag icons of all pages as shown; ShowPage(0) then leaves just those
    // of the first page on. With the bag folded its icons are left alone.
    if (m_bBagShown) {
        ShowPage(0);
    }
}

void InventoryWin::HideSideWindows() {
    InvShowWin(m_pkChargedOn, false);
    InvShowWin(m_pkChargedWin, false);
    InvEnableWin(m_pkChargedWin, false);
    InvShowWin(m_pkCompensationOn, false);
    InvShowWin(m_pkCompensationWin, false);
    InvEnableWin(m_pkCompensationWin, false);
    // The item page is cleared before the compensation window refreshes, so the refresh works on
    // the emptied page. ShowSideInventory keeps the same order.
    ItemContainer::Instance().ClearItemPage();
    if (m_pkCompensationWin) {
        m_pkCompensationWin->Refresh();
    }
}

void InventoryWin::ShowPage(std::int32_t iPage) {
    if (iPage < 0 || iPage >= kPages) {
        return;
    }
    for (std::size_t i = 0; i < kPages; ++i) {
        InvShowWin(m_apTabOn[i], static_cast<std::int32_t>(i) == iPage);
    }
    // First the icons of all pages go off, then those of the chosen page come on. Pages share
    // their places, so a leftover icon would lie over the new page.
    for (InvWin* pkIcon : m_apBag) {
        if (pkIcon) {
            pkIcon->SetSlotShown(false);
        }
    }
    for (std::int32_t i = 0; i < kPageSlots; ++i) {
        if (InvWin* pkIcon = m_apBag[static_cast<std::size_t>(iPage * kPageSlots + i)]) {
            // With the bag folded the icons stay off, yet the page is still remembered in m_iPage,
            // and ApplyBagView shows it when the bag unfolds.
            pkIcon->SetSlotShown(m_bBagShown);
        }
    }
    for (InvWin* pkIcon : m_apBag) {
        if (pkIcon) {
            // SetSlotShown just sets a flag; the update with no elapsed time applies visibility
            // and drop target at once instead of in the next frame.
            pkIcon->Update(0.0f);
        }
    }
    m_iFirstSlot = iPage * kPageSlots;
    HideSideWindows();
    m_iPage = iPage;
}

void InventoryWin::ShowChargedInventory() {
    ShowSideInventory(true);
}

void InventoryWin::ShowCompensationInventory() {
    ShowSideInventory(false);
}

void InventoryWin::ShowSideInventory(bool bCharged) {
    // No page tab stays lit while a side inventory is open. m_iPage is not changed, so OnClose and
    // ApplyBagView can return to the last bag page.
    for (RkWinSpr* pkOn : m_apTabOn) {
        InvShowWin(pkOn, false);
    }
    for (InvWin* pkIcon : m_apBag) {
        if (pkIcon) {
            pkIcon->SetSlotShown(false);
            pkIcon->Update(0.0f);
        }
    }
    InvShowWin(m_pkChargedOn, bCharged);
    InvShowWin(m_pkChargedWin, bCharged);
    InvEnableWin(m_pkChargedWin, bCharged);
    InvShowWin(m_pkCompensationOn, !bCharged);
    InvShowWin(m_pkCompensationWin, !bCharged);
    InvEnableWin(m_pkCompensationWin, !bCharged);
    ItemContainer::Instance().ClearItemPage();
    if (m_pkCompensationWin) {
        m_pkCompensationWin->Refresh();
    }
    ItemPageRecordList::Instance().Clear();
    if (m_pkChargedWin) {
        m_pkChargedWin->Refresh();
    }
    // The request goes out after both stores are cleared, so its answer is not mixed with old
    // entries. Clearing the unseen flag afterwards lets the matching refresh method work again.
    SendSidePage(bCharged);
    (bCharged ? m_bChargedUnseen : m_bCompensationUnseen) = false;
}

void InventoryWin::SendSidePage(bool bCharged) const {
    if (bCharged && m_pkChargedWin) {
        m_pkChargedWin->RequestPage();
    } else if (!bCharged && m_pkCompensationWin) {
        m_pkCompensationWin->RequestPage();
    }
}

std::int32_t InventoryWin::GetChargedPage() const {
    return m_pkChargedWin ? m_pkChargedWin->GetPage() : 0;
}

void InventoryWin::LowerChargedPage() {
    // Stops at page 0. It changes the page number alone and sends no request; SendSidePage has to
    // be called for the new page.
    if (m_pkChargedWin && m_pkChargedWin->GetPage() > 0) {
        m_pkChargedWin->SetPage(m_pkChargedWin->GetPage() - 1);
    }
}

void InventoryWin::RefreshCompensationIfSeen() {
    // The refresh is skipped while the side tab is marked unseen, that is, from MarkSideTabsUnseen
    // until ShowSideInventory opens it.
    if (!m_bCompensationUnseen && m_pkCompensationWin) {
        m_pkCompensationWin->Refresh();
    }
}

void InventoryWin::RefreshChargedIfSeen() {
    if (!m_bChargedUnseen && m_pkChargedWin) {
        m_pkChargedWin->Refresh();
    }
}

void InventoryWin::RedrawPage() {
    RefreshCompensationIfSeen();
    RefreshChargedIfSeen();
}

// True means that the kind and index are valid, even when no icon exists there. For bag and
// equipment slots the item lasts just until the icon's next Update if the container holds a
// different one, so the container has to be changed as well.
bool InventoryWin::SetItemAt(std::int32_t iKind, Item* pkItem, std::int32_t iIndex) {
    InvWin* pkIcon = nullptr;
    if (iKind == InvWin::kBagKind) {
        if (iIndex < 0 || iIndex >= kBagSlots) {
            return false;
        }
        pkIcon = m_apBag[static_cast<std::size_t>(iIndex)];
    } else if (iKind == InvWin::kEquipmentKind) {
        if (iIndex < 0 || iIndex >= kEquipSlots) {
            return false;
        }
        pkIcon = m_apEquip[static_cast<std::size_t>(iIndex)];
    } else if (iKind == 2) {
        // The compensation window holds 24 icons: a later index has none to show.
        if (iIndex < 0 || iIndex >= kBagSlots) {
            return false;
        }
        if (CompensationItemIcon* pkSide = m_pkCompensationWin ? m_pkCompensationWin->GetIcon(iIndex) : nullptr) {
            pkSide->SetItem(pkItem, true);
        }
        return true;
    } else {
        return false;
    }
    if (pkIcon) {
        pkIcon->SetItem(pkItem, true);
    }
    return true;
}

void InventoryWin::UpdateTabs() {
    const std::int32_t iOpen = OpenPageCount();
    for (std::int32_t i = 0; i < kPages; ++i) {
        const auto u = static_cast<std::size_t>(i);
        if (m_bBagShown) {
            // The disabled picture covers tabs from the first closed page on. With three open
            // pages, tabs 0 to 2 are clear and a tab at index 3 would be covered and get the
            // closed text.
            InvShowWin(m_apTabDis[u], i >= iOpen);
        }
        std::uint32_t uiTip = kTabClosedText;
        if (i < iOpen) {
            if (i == m_iPage) {
                // The first two pages, which are open without an effect, have their own tips;
                // later pages use the texts for extra pages.
                uiTip = i < 2 ? kTabShownText : kTabShownExtraText;
            } else {
                uiTip = i < 2 ? kTabOpenText : kTabOpenExtraText;
            }
        }
        InvSetTip(m_apTabs[u], InvText1(uiTip));
    }
}

void InventoryWin::UpdateStorageButton() {
    const bool bRemote = HasChargedEffect(kInvRemoteStorageEffect);
    // The two buttons are opposites, so exactly one is shown and enabled. Update calls this just
    // while the bag is unfolded, as it would otherwise bring a button back into the folded window.
    InvShowWin(m_pkStorageBut, bRemote);
    InvEnableWin(m_pkStorageBut, bRemote);
    InvShowWin(m_pkStorageDis, !bRemote);
    InvEnableWin(m_pkStorageDis, !bRemote);
    InvSetTip(bRemote ? m_pkStorageBut : m_pkStorageDis, InvText2(bRemote ? kStorageButText2 : kStorageOffText2));
}

void InventoryWin::Update(float fTime) {
    // The effect is updated just while an icon is set; a result of 1 means that it has ended, and
    // the slot is then forgotten.
    if (m_pkEffectIcon && m_upSlotEffect && m_upSlotEffect->Update(g_fAppTime) == 1) {
        // The effect left the icon as it ended.
        m_pkEffectIcon = nullptr;
        m_iEffectSlot = -1;
    }
    if (m_bSortPlaying) {
        // The flag is dropped and raised again by any effect that still returns -1, so it stays on
        // until both sort effects are done.
        m_bSortPlaying = false;
        for (auto& upEffect : m_aupSortEffects) {
            if (upEffect && upEffect->Update(g_fAppTime) == -1) {
                m_bSortPlaying = true;
            }
        }
    }
    const auto aMoney = SplitMoney(static_cast<std::int64_t>(AccountCharData::Instance().GetMoney()));
    // The texts run copper, silver, gold, gem.
    for (std::size_t i = 0; i < 4; ++i) {
        if (m_apMoneyTexts[i]) {
            char acText[32];
            // SplitMoney puts gems first while the texts start with copper, hence 3 - i: text 0
            // takes part 3, the copper.
            std::snprintf(acText, sizeof(acText), "%" PRId64, aMoney[3 - i]);
            m_apMoneyTexts[i]->SetText(acText);
        }
    }
    UpdateTabs();
    if (m_bBagShown) {
        UpdateStorageButton();
    }
    RkWinFrame::Update(fTime);
}

void InventoryWin::ApplyBagView() {
    const bool bShown = m_bBagShown;
    for (std::size_t i = 0; i < kPages; ++i) {
        InvShowWin(m_apTabs[i], bShown);
        InvShowWin(m_apNum[i], bShown);
        if (!bShown) {
            InvShowWin(m_apTabOn[i], false);
            InvShowWin(m_apTabDis[i], false);
        }
    }
    for (InvWin* pkIcon : m_apBag) {
        if (pkIcon) {
            pkIcon->SetMarked(bShown);
            // Folding turns the slots off here. Unfolding leaves them off for now, since ShowPage
            // below picks the page whose icons come back.
            if (!bShown) {
                pkIcon->SetSlotShown(false);
            }
            pkIcon->Update(0.0f);
        }
    }
    for (RkWinSpr* pkBack : m_apSlotBacks) {
        InvShowWin(pkBack, bShown);
    }
    for (RkWinText* pkText : m_apMoneyTexts) {
        InvShowWin(pkText, bShown);
    }
    for (RkWinSpr* pkSpr : m_apMoneySprites) {
        InvShowWin(pkSpr, bShown);
    }
    // These indices follow the kPanels order in Create: Theme, Panel01, Panel02, Panel03 and
    // Panel04. Reordering that list would hide the wrong panels.
    for (std::size_t i : {0u, 1u, 2u, 5u, 7u}) {
        InvShowWin(m_apPanels[i], bShown);
    }
    InvShowWin(m_pkAutoArrangeBut, bShown);
    InvShowWin(m_pkCompensationBut, bShown);
    InvShowWin(m_pkChargedBut, bShown);
    if (bShown) {
        // ShowPage reads m_bBagShown, so the flag has to be switched before this method runs. It
        // also closes a side inventory that was open before the bag was folded.
        ShowPage(m_iPage);
        // The marks come back from their stored flags, which may have changed while the bag was
        // folded.
        InvShowWin(m_pkCompensationNew, m_bCompensationNew);
        InvShowWin(m_pkChargedNew, m_bChargedNew);
        UpdateStorageButton();
        UpdateAutoUseButtons();
        UpdateViewButtons();
        return;
    }
    for (RkWin* pkWin : std::initializer_list<RkWin*>{m_pkChargedWin, m_pkCompensationWin, m_pkCompensationOn,
                                                     m_pkCompensationDis, m_pkCompensationNew,
                                                     m_pkChargedOn, m_pkChargedDis, m_pkChargedNew, m_pkStorageBut,
                                                     m_pkStorageDis, m_pkMiniMonBut, m_pkMiniMonDis, m_pkMiniMonOn,
                                                     m_pkMiniMonOff, m_pkAutoUseBut, m_pkAutoUseDis}) {
        InvShowWin(pkWin, false);
    }
}

void InventoryWin::FlipBagView() {
    if (!m_bBagShown) {
        // Unfolding at the bottom of the screen first moves the window up until it fits.
        std::int32_t iFolded = 0;
        for (std::size_t i : {0u, 6u, 5u}) {
            if (m_apPanels[i]) {
                iFolded += static_cast<std::int32_t>(m_apPanels[i]->GetHeight());
            }
        }
        // The lowest y at which the unfolded window fits. With a screen height of 768, panels
        // adding up to 200 and a window height of 300 the limit is 268, so a window at y = 400
        // moves to 268. The casts keep the sum signed, as the limit can be negative on a small
        // screen; y is then set to 0.
        const std::int32_t iLimit = static_cast<std::int32_t>(RkWin::ms_uiScreenHeight) - iFolded -
                                    static_cast<std::int32_t>(GetHeight());
        std::int32_t x = 0, y = 0;
        GetPos(x, y);
        if (y > iLimit) {
            SetPos(x, std::max(iLimit, 0));
        }
    }
    m_bBagShown = !m_bBagShown;
    ApplyBagView();
}

void InventoryWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    // For slot commands the data is the slot index that Create gave the icon; for the count
    // answers it is the number entered.
    const auto iData = static_cast<std::int32_t>(data);
    const bool bPlayerMode5 = g_pkMainChar && g_pkMainChar->IsInMode5();
    switch (iId) {
    case CMD_BAG_PRESS:
        BeginSlotDrag(iData);
        return;
    case CMD_BAG_RIGHT:
        if (!bPlayerMode5) {
            HandleSlotClick(iData, false);
        }
        return;
    case CMD_EQUIP_PRESS:
        if (!bPlayerMode5) {
            BeginEquipDrag(iData);
        }
        return;
    case CMD_EQUIP_RIGHT:
        // Taking equipment off by right click is refused while something hangs on the cursor and
        // in the repair mode, besides the mode 5 test that the other slot clicks share.
        if (!bPlayerMode5 && !IsDragging() && GameFrameWork::GetInventoryMode() != MODE_REPAIR) {
            UnequipToBag(iData);
        }
        return;
    case CMD_COMPENSATION:
        ShowCompensationInventory();
        return;
    case CMD_CHARGED:
        ShowChargedInventory();
        return;
    case CMD_SPLIT_COUNT:
    case CMD_SELL_COUNT:
    case CMD_BUY_COUNT:
    case CMD_STORE_SELL_COUNT:
        OnCountAnswer(iId, static_cast<std::uint32_t>(data));
        return;
    case CMD_MINIMON:
        // The switch is flipped without an announcement, because the refusal is shown below. When
        // the view is not allowed the setter leaves the switch off and no message is queued;
        // otherwise message 247 carries the new state as 1 or 0.
        SetMiniMonSwitch(!m_bMiniMonSwitch, false);
        if (m_bMiniMonViewAllowed) {
            if (GameFrameWork* pkGame = Game()) {
                pkGame->QueueMessage(247, m_bMiniMonSwitch ? 1 : 0, 0);
            }
        } else {
            ShowMessage(InvText2(kMiniMonRefusedText2));
        }
        return;
    case CMD_AUTO_ARRANGE:
        // Sends a request with an empty body; nothing is rearranged on this side.
        NetMgr::Instance().SendToZone(12, 74, nullptr, 0);
        return;
    case CMD_AUTO_USE:
        // The minimon's automatic item use window opens, or closes when open.
        if (GameFrameWork* pkGame = Game(); pkGame && pkGame->GetWin(GameWinSlot::MinimonAutoItemUseWin)) {
            RkWin* pkAutoUse = pkGame->GetWin(GameWinSlot::MinimonAutoItemUseWin);
            // The button toggles: an open window is closed, a closed one opened. Without a window
            // manager nothing happens.
            if (RkWinMgr* pkManager = RkWinMgr::GetInstance(); pkManager && pkManager->IsOpen(pkAutoUse)) {
                pkManager->Close(pkAutoUse);
            } else if (pkManager) {
                pkManager->Open(pkAutoUse);
            }
        }
        return;
    case CMD_STORAGE:
        if (StorageWindowShown()) {
            if (GameFrameWork* pkGame = Game()) {
                pkGame->CloseStorageWin();
            }
        } else {
            InvShowWin(m_pkStorageBut, true);
            InvEnableWin(m_pkStorageBut, true);
            // The storage window is not opened here; the zone server is merely asked with an empty
            // message.
            NetMgr::Instance().SendToZone(12, 76, nullptr, 0);
        }
        return;
    case CMD_BAG_VIEW:
        FlipBagView();
        return;
    default:
        // Tab ids form a range and are tested here instead of as cases. An item dragged onto a tab
        // fires the same command, which is how the page turns in the middle of a drag. Unknown ids
        // go on to the frame.
        if (iId >= CMD_TAB && iId < CMD_TAB + kPages) {
            ShowPage(iId - CMD_TAB);
            return;
        }
        RkWinFrame::OnCommand(iId, data);
        return;
    }
}

bool InventoryWin::StorageWindowShown() const {
    GameFrameWork* pkGame = Game();
    return pkGame && GameFrameWork::IsOnScreen(pkGame->GetWin(GameWinSlot::StorageWin));
}

void InventoryWin::OnClose() {
    if (m_bBagShown) {
        // Going back to the bag page also hides an open side inventory, so the window opens with
        // the bag next time.
        ShowPage(m_iPage);
    }
    const std::int32_t iMode = GameFrameWork::GetInventoryMode();
    // A mode that waits for a slot to be picked cannot outlive the window: the tool mode is ended
    // through message 260, the other two are cancelled directly, which also undims their slot.
    if (iMode == MODE_TOOL) {
        if (GameFrameWork* pkGame = Game()) {
            pkGame->QueueMessage(260, 0, 0);
        }
    } else if (iMode == MODE_SOCKET) {
        CancelItemUse();
    } else if (iMode == MODE_OPTION_RECOVERY) {
        CancelItemSelect();
    }
    if (RkWinMgr::ms_pkDrag == &m_kDrag) {
        RkWinMgr::ms_pkDrag = nullptr;
    }
    RkWinFrame::OnClose();
}

// ---- look-ups -------------------------------------------------------------------------------

std::int32_t InventoryWin::FindSlotByItemId(std::uint16_t usId) const {
    const ItemContainer& kItems = ItemContainer::Instance();
    // Searches upwards, so with several stacks of the item the lowest slot is returned. Items
    // without an information record are skipped.
    for (std::uint32_t i = 0; i < ItemContainer::kBagSlots; ++i) {
        const Item* pkItem = kItems.GetBagItem(i);
        if (pkItem && pkItem->GetInfo() && pkItem->GetInfo().GetId() == usId) {
            return static_cast<std::int32_t>(i);
        }
    }
    return kNoBagSlot;
}

std::int32_t InventoryWin::FindSlotByItemName(std::string_view kName) const {
    const ItemInfo kInfo = GetItemInfoByName(kName);
    // A name without an item record gives the same result as an item that is not in the bag.
    return kInfo ? FindSlotByItemId(kInfo.GetId()) : kNoBagSlot;
}

std::int32_t InventoryWin::FindEquipSlotByItemId(std::uint16_t usId) const {
    const ItemContainer& kItems = ItemContainer::Instance();
    for (std::uint32_t i = 0; i < ItemContainer::kEquipSlots; ++i) {
        const Item* pkItem = kItems.GetEquipItem(i);
        if (pkItem && pkItem->GetInfo() && pkItem->GetInfo().GetId() == usId) {
            return static_cast<std::int32_t>(i);
        }
    }
    return kNoEquipSlot;
}

std::int32_t InventoryWin::FindEquipSlotByItemName(std::string_view kName) const {
    const ItemInfo kInfo = GetItemInfoByName(kName);
    return kInfo ? FindEquipSlotByItemId(kInfo.GetId()) : kNoEquipSlot;
}

std::int32_t InventoryWin::CountItemsById(std::uint16_t usId) const {
    // 0xFFFF is treated as no item and counts as 0 without a search.
    if (usId == 0xFFFF) {
        return 0;
    }
    std::int32_t iCount = 0;
    const ItemContainer& kItems = ItemContainer::Instance();
    for (std::uint32_t i = 0; i < ItemContainer::kBagSlots; ++i) {
        const Item* pkItem = kItems.GetBagItem(i);
        if (pkItem && pkItem->GetItemId() == usId) {
            // Adds up stack sizes, not slots: stacks of 20 and 5 give 25. The id is read from the
            // item itself, so an item without an information record counts too, unlike in
            // FindSlotByItemId.
            iCount += static_cast<std::int32_t>(pkItem->GetCount());
        }
    }
    return iCount;
}

std::int32_t InventoryWin::CountItemsBySpecialKind(std::int32_t iKind) const {
    std::int32_t iCount = 0;
    const ItemContainer& kItems = ItemContainer::Instance();
    for (std::uint32_t i = 0; i < ItemContainer::kBagSlots; ++i) {
        const Item* pkItem = kItems.GetBagItem(i);
        if (pkItem && pkItem->GetInfo() && pkItem->GetInfo().GetToolKind() == iKind) {
            iCount += static_cast<std::int32_t>(pkItem->GetCount());
        }
    }
    return iCount;
}

// ---- dimming --------------------------------------------------------------------------------

void InventoryWin::SetAllDimmed(bool bEquipment, bool bDimmed) {
    // Each call changes one group and leaves the other as it is; dimming the whole window takes
    // two calls.
    if (bEquipment) {
        for (InvWin* pkIcon : m_apEquip) {
            if (pkIcon) {
                pkIcon->SetSlotDimmed(bDimmed);
            }
        }
        return;
    }
    for (InvWin* pkIcon : m_apBag) {
        if (pkIcon) {
            pkIcon->SetSlotDimmed(bDimmed);
        }
    }
}

void InventoryWin::DimAllSlots() {
    SetAllDimmed(false, true);
}

void InventoryWin::UndimAllSlots() {
    SetAllDimmed(false, false);
}

void InventoryWin::DimEquipSlots() {
    SetAllDimmed(true, true);
}

void InventoryWin::UndimEquipSlots() {
    SetAllDimmed(true, false);
}

void InventoryWin::SetBagSlotDimmed(std::int32_t iSlot, bool bDimmed) {
    if (InvWin* pkIcon = GetBagIcon(iSlot)) {
        pkIcon->SetSlotDimmed(bDimmed);
    }
}

InvWin* InventoryWin::GetBagIcon(std::int32_t iSlot) const {
    // Null also stands for a valid slot whose layout node was missing. An index of -1 is accepted,
    // so callers can pass a slot that was never set.
    return iSlot >= 0 && iSlot < kBagSlots ? m_apBag[static_cast<std::size_t>(iSlot)] : nullptr;
}

InvWin* InventoryWin::GetEquipIcon(std::int32_t iSlot) const {
    return iSlot >= 0 && iSlot < kEquipSlots ? m_apEquip[static_cast<std::size_t>(iSlot)] : nullptr;
}

// ---- selections and marks -------------------------------------------------------------------

void InventoryWin::CancelItemUse() {
    // The mode is reset just when it is still the socket mode, so a mode that was entered since is
    // not overwritten.
    if (GameFrameWork::GetInventoryMode() == MODE_SOCKET) {
        GameFrameWork::SetInventoryMode(MODE_NORMAL);
    }
    SetBagSlotDimmed(m_iSocketSlot, false);
    if (m_pkSocketBox) {
        if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
            pkMgr->Destroy(m_pkSocketBox);
        }
        m_pkSocketBox = nullptr;
    }
    // The slot is forgotten last because the undimming above needs it. A second call finds -1 and
    // does no harm.
    m_iSocketSlot = -1;
}

void InventoryWin::SetOptionCountResult(bool bSucceeded) {
    if (m_pkRecoverWin) {
        // The window gets the result before it is closed.
        m_pkRecoverWin->OnResult(bSucceeded);
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance(); pkManager && pkManager->IsOpen(m_pkRecoverWin)) {
            pkManager->Close(m_pkRecoverWin);
        }
    }
}

void InventoryWin::CancelItemSelect() {
    if (GameFrameWork::GetInventoryMode() == MODE_OPTION_RECOVERY) {
        GameFrameWork::SetInventoryMode(MODE_NORMAL);
    }
    // As in CancelItemUse, the slot has to be undimmed before it is forgotten.
    SetBagSlotDimmed(m_iOptionSlot, false);
    m_iOptionSlot = -1;
}

std::int32_t InventoryWin::GetItemUsePick() const {
    // The pick state is derived from the inventory mode and not stored, so it ends by itself when
    // the mode changes.
    return GameFrameWork::GetInventoryMode() == MODE_SOCKET ? 2 : 0;
}

std::int32_t InventoryWin::GetItemSelectPick() const {
    return GameFrameWork::GetInventoryMode() == MODE_OPTION_RECOVERY ? 2 : 0;
}

void InventoryWin::MarkCellBusy(std::int32_t iSlot) {
    // The item task names the slot of the item in hand before it enters its mode.
    m_iSocketSlot = iSlot;
    m_iOptionSlot = iSlot;
    m_iEffectSlot = iSlot;
}

bool InventoryWin::SetToolSlot(std::int32_t iSlot) {
    m_iToolSlot = iSlot;
    // -1 stands for no slot and is stored as well; the result tells whether a slot is now chosen.
    return iSlot != -1;
}

void InventoryWin::ClearToolSelect() {
    m_iToolSlot = -1;
    // The effect plays on m_iEffectSlot and not on the tool slot, so clearing the tool slot first
    // does not matter.
    PlaySlotEffect();
}

void InventoryWin::PlaySlotEffect() {
    RkWin* pkIcon = GetBagIcon(m_iEffectSlot);
    if (!pkIcon || !m_upSlotEffect) {
        return;
    }
    m_upSlotEffect->Play(pkIcon);
    // Remembering the icon is what makes Update drive the effect until it ends.
    m_pkEffectIcon = pkIcon;
}

void InventoryWin::HighlightMarkers() {
    if (!m_pkAutoArrangeBut) {
        return;
    }
    for (auto& upEffect : m_aupSortEffects) {
        if (upEffect) {
            upEffect->Play(m_pkAutoArrangeBut);
            // Raised just when an effect was started, so Update has nothing to poll when none
            // could be made.
            m_bSortPlaying = true;
        }
    }
}

void InventoryWin::MarkSideTabsUnseen() {
    // Both flags hold back the refreshes and allow the new marks to be lit, until
    // ShowSideInventory clears the flag of the tab it opens.
    m_bCompensationUnseen = true;
    m_bChargedUnseen = true;
}

void InventoryWin::RequestSidePages() {
    // The compensation page's request also writes its page number.
    SendSidePage(false);
    // Both pages are requested without being opened, so their unseen flags stay as they are.
    SendSidePage(true);
}

void InventoryWin::SetCompensationNewMark(bool bOn) {
    // A tab already seen cannot be marked as new. The flag is kept apart from the visibility: set
    // while the bag is folded, the mark stays hidden and appears when the bag unfolds.
    m_bCompensationNew = m_bCompensationUnseen && bOn;
    InvShowWin(m_pkCompensationNew, m_bCompensationNew && m_bBagShown);
}

void InventoryWin::SetChargedNewMark(bool bOn) {
    m_bChargedNew = m_bChargedUnseen && bOn;
    InvShowWin(m_pkChargedNew, m_bChargedNew && m_bBagShown);
}

void InventoryWin::SetMiniMonSwitch(bool bOn, bool bAnnounce) {
    // Without these three controls the switch keeps its old state and nothing is announced.
    if (!m_pkMiniMonBut || !m_pkMiniMonOn || !m_pkMiniMonOff) {
        return;
    }
    // The request to switch on is overruled when the view is not allowed; the announcement is then
    // the refusal and not the on or off text.
    m_bMiniMonSwitch = m_bMiniMonViewAllowed && bOn;
    const std::uint32_t uiAnnounce =
        !m_bMiniMonViewAllowed ? kMiniMonRefusedText2 : (m_bMiniMonSwitch ? 0xcbf9d9ccU : 0xc3f9d912U);
    if (m_bBagShown) {
        InvShowWin(m_pkMiniMonOn, m_bMiniMonSwitch);
        InvShowWin(m_pkMiniMonOff, !m_bMiniMonSwitch);
    }
    if (bAnnounce) {
        ShowMessage(InvText2(uiAnnounce));
    }
}

void InventoryWin::UpdateViewButtons() {
    const bool bOn = m_bMiniMonViewAllowed;
    // Visibility needs both the permission and an unfolded bag, while enabling depends on the
    // permission alone. The button is thus ready when ApplyBagView unfolds the bag and calls this
    // again.
    InvShowWin(m_pkMiniMonBut, bOn && m_bBagShown);
    InvEnableWin(m_pkMiniMonBut, bOn);
    InvShowWin(m_pkMiniMonDis, !bOn && m_bBagShown);
    if (m_bBagShown) {
        InvShowWin(m_pkMiniMonOn, m_bMiniMonSwitch);
        InvShowWin(m_pkMiniMonOff, !m_bMiniMonSwitch);
    }
}

void InventoryWin::UpdateAutoUseButtons() {
    const bool bOn = m_bMiniMonAutoUse;
    // Follows the same rule as UpdateViewButtons, with the automatic use flag in place of the view
    // permission.
    InvShowWin(m_pkAutoUseBut, bOn && m_bBagShown);
    InvEnableWin(m_pkAutoUseBut, bOn);
    InvShowWin(m_pkAutoUseDis, !bOn && m_bBagShown);
}

void InventoryWin::ShowAutoArrange(bool bShow) {
    // One of the two is shown at a time: the working button or its disabled picture.
    InvShowWin(m_pkAutoArrangeBut, bShow);
    InvShowWin(m_pkAutoArrangeDis, !bShow);
}

void InventoryWin::ShowMessage(const char* pcText) {
    // Null and empty texts are dropped, so a text missing from the table, which InvText2 turns
    // into "", does not produce a blank message.
    if (GameFrameWork* pkGame = Game(); pkGame && pcText && *pcText) {
        pkGame->ShowSystemMessage(pcText);
    }
}

void InventoryWin::Report(const char* pcText) {
    ShowMessage(pcText);
}
