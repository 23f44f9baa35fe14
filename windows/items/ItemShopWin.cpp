/*
 * Runs the NPC shop window: three tabs show the NPC lists page by page and a fourth shows what the
 * player can buy back. The tab and the page index are the central state, and Refresh turns them
 * into slot contents, so a change of either is followed by a Refresh. The slots post their index
 * to OnCommand, which passes a buy command to Buy, and that hands the request to the game. The
 * lists live in NpcShopLists; the slots only point to their entries.
 */
#include "windows/items/ItemShopWin.h"

#include "data/AccountCharData.h"
#include "data/ItemInfoTab.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "script/Tutorial.h"
#include "ui/DialogLayout.h"
#include "ui/FontSlots.h"
#include "ui/IconWin.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/items/ShopInvWin.h"
#include "windows/items/NpcShopLists.h"
#include "windows/items/ShopLayoutRects.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::uint32_t kItemShopTexture = 4;
constexpr int kItemShopCentre = 5;

// A missing text becomes an empty string, so callers can pass the result on without a null test.
const char* ItemShopText(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

const char* ItemShopText3(std::uint32_t uiId) {
    const char* pcText = TextData3::GetText(uiId);
    return pcText ? pcText : "";
}

// Null for the repurchase tab, whose entries are kept in a separate list; GetEntryCount and
// Refresh depend on this to tell the two sources apart.
const ShopEntryList* ItemShopListOfTab(std::int32_t iTab) {
    switch (iTab) {
    case ItemShopWin::TAB_WEAPON:
        return &NpcShopLists::GetShopWeaponList();
    case ItemShopWin::TAB_ARMOR:
        return &NpcShopLists::GetShopArmorList();
    case ItemShopWin::TAB_GOODS:
        return &NpcShopLists::GetShopGoodsList();
    default:
        return nullptr;
    }
}

// Without a tutorial nothing is locked. Refresh reads this flag, so a change shows in the slots
// only at the next Refresh.
bool ItemShopLocked() {
    const Tutorial* pkTutorial = Tutorial::GetInstance();
    return pkTutorial && pkTutorial->m_bItemShopLocked;
}

// Separate from the shop lock: it holds back the tab and page buttons, while buying, closing and
// CMD_SET_PAGE still work.
bool ItemShopTabLocked() {
    const Tutorial* pkTutorial = Tutorial::GetInstance();
    return pkTutorial && pkTutorial->m_bItemShopTabLocked;
}

} // namespace

ItemShopWin::~ItemShopWin() = default;

ItemShopWin* ItemShopWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<ItemShopWin>(pkOwner);
}

// Null when the owner is not a GameFrameWork, so each caller tests the result before using it.
GameFrameWork* ItemShopWin::Game() const {
    return dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
}

// The layout, its rectangles, the frame and every slot are required, and a failure there returns
// false. The title, the page text and the tab buttons are optional and tested before use.
bool ItemShopWin::Create(IDirectMessenger* pkOwner) {
    NiSourceTexture* pkTexture = GetInterfaceTexture(kItemShopTexture);
    NiNodePtr spLayout;
    if (!LoadLayout("Game\\NPCItem.nif", spLayout)) {
        return false;
    }
    ShopLayoutRects kRects;
    if (!ReadShopLayoutRects(spLayout, kSlotCount, kRects)) {
        return false;
    }
    const auto [fx, fy, w, h] = kRects.m_aiFrame;
    const auto [tx, ty, tw, th] = kRects.m_aiTitle;
    const auto [nx, ny, nw, nh] = kRects.m_aiNumber;
    const auto& aiSlotAt = kRects.m_kSlots;
    if (!CreateFrameFromLayout(spLayout, "Frame", pkOwner, "ItemShopWin", pkTexture)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    AddDialogTheme(spLayout, this);
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, nullptr);
    kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, nullptr);
    if (RkWinSpr* pkPanel = kBuilder.CreateSpr("Panel01", nullptr)) {
        pkPanel->Enable(false);
    }
    kBuilder.CreateSpr("Panel02", nullptr);
    // Layout positions share one origin with the frame, so subtracting fx and fy makes them
    // relative to the window. The size is raised to at least 1 before the cast, since a negative
    // int would become a huge unsigned width.
    if (RkWinText* pkTitle = RkWinText::New(tx - fx, ty - fy + 1, static_cast<std::uint32_t>(std::max(tw, 1)),
                                            static_cast<std::uint32_t>(std::max(th, 1)), GetFontByIndex(0), this,
                                            nullptr, 0)) {
        pkTitle->SetAlign(kItemShopCentre);
        pkTitle->SetColor(NiColorA(1.0f, 1.0f, 0.0f, 1.0f));
        pkTitle->SetText(ItemShopText(kTitleText));
        pkTitle->Enable(false);
    }
    kBuilder.CreateSpr("IconSlot", nullptr);
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        char acNode[32];
        // Layout nodes count from 1 and slots from 0: i = 0 gives "IconSlot001".
        std::snprintf(acNode, sizeof(acNode), "IconSlot%03zu", i + 1);
        kBuilder.CreateSpr(acNode, nullptr);
        ShopInvWin* pkSlot = ShopInvWin::New(aiSlotAt[i][0] - fx + 1, aiSlotAt[i][1] - fy + 1,
                                             static_cast<std::int32_t>(i), this);
        if (!pkSlot) {
            return false;
        }
        pkSlot->SetCommandId(CMD_SLOT);
        pkSlot->SetRightCommandId(CMD_BUY);
        // Starts the slot hidden and disabled until Refresh gives it an entry.
        pkSlot->SetShopEntry(nullptr);
        m_apSlots[i] = pkSlot;
    }
    struct TabButton {
        std::int32_t m_iCommand;
        const char* m_pcPrefix;
        const char* m_pcTip;
    };
    // The page buttons share the table because they are built the same way: a prefix such as "Wea"
    // names the nodes "WeaNor", "WeaClick" and "WeaOver".
    const TabButton akTabs[] = {{CMD_TAB_WEAPON, "Wea", ItemShopText(kWeaponTabText)},
                                {CMD_TAB_ARMOR, "Arm", ItemShopText(kArmorTabText)},
                                {CMD_TAB_GOODS, "Acc", ItemShopText(kGoodsTabText)},
                                {CMD_TAB_REPURCHASE, "Repurchase", ItemShopText3(kRepurchaseTabText3)},
                                {CMD_PREV_PAGE, "PrePage", ItemShopText3(kPrevPageText3)},
                                {CMD_NEXT_PAGE, "NextPage", ItemShopText3(kNextPageText3)}};
    for (const TabButton& kTab : akTabs) {
        const std::string kPrefix(kTab.m_pcPrefix);
        RkWinBut* pkButton = kBuilder.CreateBut(
            kTab.m_iCommand, (kPrefix + "Nor").c_str(), (kPrefix + "Click").c_str(), (kPrefix + "Over").c_str(),
            nullptr, nullptr);
        if (pkButton) {
            pkButton->SetTooltipWin(GetSharedTooltipWin());
            pkButton->SetTooltipText(kTab.m_pcTip);
        }
    }
    kBuilder.CreateSpr("Number", nullptr);
    m_pkPageText = RkWinText::New(nx - fx, ny - fy, static_cast<std::uint32_t>(std::max(nw, 1)),
                                  static_cast<std::uint32_t>(std::max(nh, 1)), GetFontByIndex(0), this, nullptr, 0);
    if (m_pkPageText) {
        m_pkPageText->SetAlign(kItemShopCentre);
        m_pkPageText->Enable(false);
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

void ItemShopWin::Tell(const char* pcText) {
    if (GameFrameWork* pkGame = Game()) {
        pkGame->ShowSystemMessage(pcText);
    }
}

std::size_t ItemShopWin::GetEntryCount() const {
    if (m_iTab == TAB_REPURCHASE) {
        return NpcShopLists::GetShopItemObjectCount();
    }
    const ShopEntryList* pkList = ItemShopListOfTab(m_iTab);
    return pkList ? pkList->GetCount() : 0;
}

// Rounds up, and an empty list still counts as one page, so the text reads "1 / 1". Exactly
// kSlotCount entries give 1 page, one more gives 2.
std::int32_t ItemShopWin::GetPageCount() const {
    const std::size_t uiCount = GetEntryCount();
    return uiCount == 0 ? 1 : static_cast<std::int32_t>((uiCount - 1) / kSlotCount + 1);
}

void ItemShopWin::WritePageText() {
    if (m_pkPageText) {
        m_pkPageText->SetTextFormat("%d / %d", m_iPage + 1, GetPageCount());
    }
}

// Empties both kinds of entry in every slot first. Otherwise a slot could keep an old shop entry
// beside a new repurchase entry, and the tooltip and Buy would both take the shop entry.
void ItemShopWin::Refresh() {
    for (ItemShopInvWin* pkSlot : m_apSlots) {
        if (pkSlot) {
            pkSlot->SetShopEntry(nullptr);
            pkSlot->SetRepurchaseEntry(nullptr);
        }
    }
    const std::size_t uiFirst = static_cast<std::size_t>(std::max(m_iPage, 0)) * kSlotCount;
    if (const ShopEntryList* pkList = ItemShopListOfTab(m_iTab)) {
        const bool bLocked = ItemShopLocked();
        for (std::size_t j = 0; j < kSlotCount && uiFirst + j < pkList->GetCount(); ++j) {
            ItemShopInvWin* pkSlot = m_apSlots[j];
            const ShopMenuItem* pkEntry = pkList->GetEntry(uiFirst + j);
            if (!pkSlot) {
                continue;
            }
            pkSlot->SetShopEntry(pkEntry);
            // An empty place in the list still takes up its slot but stays hidden and disabled, so
            // Enable must not run for it.
            if (!pkEntry->IsEmpty()) {
                // The tutorial's shop lock shows the goods greyed and out of reach.
                pkSlot->Enable(!bLocked);
                SetDimmed(pkSlot, bLocked);
            }
        }
    } else if (m_iTab == TAB_REPURCHASE) {
        for (std::size_t j = 0; j < kSlotCount; ++j) {
            if (m_apSlots[j]) {
                m_apSlots[j]->SetRepurchaseEntry(NpcShopLists::GetShopItemObject(uiFirst + j));
            }
        }
    }
    if (IsShown()) {
        WritePageText();
    }
}

// Sets the fields directly because SelectTab returns early when the weapon tab is already chosen,
// which would leave the page and the slots as they were.
void ItemShopWin::Reset() {
    m_iTab = TAB_WEAPON;
    m_iPage = 0;
    Refresh();
}

void ItemShopWin::SetPage(std::int32_t iPage) {
    // The page count is at least 1, so the upper bound never falls below 0, as std::clamp
    // requires. With 3 pages, a request for 7 gives page index 2.
    m_iPage = std::clamp(iPage, 0, GetPageCount() - 1);
    Refresh();
}

void ItemShopWin::SelectTab(std::int32_t iTab) {
    if (iTab == m_iTab) {
        return;
    }
    m_iTab = iTab;
    m_iPage = 0;
    Refresh();
}

// Refresh skips the page text while the window is hidden, so a Reset before opening leaves it
// unwritten; it is made up for here.
void ItemShopWin::OnOpen() {
    RkWinFrame::OnOpen();
    if (IsShown()) {
        WritePageText();
    }
}

void ItemShopWin::Buy(std::size_t uiSlot) {
    ItemShopInvWin* pkSlot = GetSlot(uiSlot);
    GameFrameWork* pkGame = Game();
    if (!pkSlot || !pkGame) {
        return;
    }
    const std::uint64_t ulMoney = AccountCharData::Instance().GetMoney();
    // The shop entry is tried first, and the repurchase branch is reached only when the slot has
    // none or an empty one.
    if (const ShopMenuItem* pkEntry = pkSlot->GetShopEntry(); pkEntry && !pkEntry->IsEmpty()) {
        const ItemInfo kInfo = GetItemInfo(pkEntry->GetItemId());
        if (!kInfo) {
            return;
        }
        // Compares the money before sending, so a purchase the player cannot pay for ends with a
        // message and no request.
        if (ulMoney < NpcShopLists::GetBuyPrice(kInfo)) {
            Tell(ItemShopText(kNoMoneyText));
            return;
        }
        // The NPC sells a whole stack at once; the server decides how many pieces it gives.
        pkGame->SendNpcShopBuyReq(pkEntry->GetItemId(), kInfo.GetMaxStack());
        return;
    }
    if (const ShopItemObject* pkEntry = pkSlot->GetRepurchaseEntry(); pkEntry && pkEntry->m_spItem) {
        NpcShopLists::BuyBack(*pkGame, *pkEntry, ItemShopText(kNoMoneyText));
    }
}

void ItemShopWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    const bool bTabLocked = ItemShopTabLocked();
    switch (iId) {
    case CMD_BUY:
        // A negative index would turn into a huge one in the cast to size_t.
        if (data >= 0) {
            Buy(static_cast<std::size_t>(data));
        }
        return;
    case CMD_TAB_WEAPON:
    case CMD_TAB_ARMOR:
    case CMD_TAB_GOODS:
    case CMD_TAB_REPURCHASE:
        if (!bTabLocked) {
            // The tab is the distance from CMD_TAB_WEAPON, so the four command ids must stay
            // consecutive and in the order of the TAB_ values, starting at 0.
            SelectTab(iId - CMD_TAB_WEAPON);
        }
        return;
    case CMD_PREV_PAGE:
        if (!bTabLocked) {
            if (m_iPage > 0) {
                --m_iPage;
            }
            Refresh();
        }
        return;
    case CMD_NEXT_PAGE:
        if (!bTabLocked) {
            // Moves on only if the next page has at least one entry: on page 0 with exactly
            // kSlotCount entries the test fails and the page stays.
            if (static_cast<std::size_t>(m_iPage) * kSlotCount + kSlotCount < GetEntryCount()) {
                ++m_iPage;
            }
            Refresh();
        }
        return;
    case CMD_CLOSE:
        if (GameFrameWork* pkGame = Game()) {
            pkGame->CloseItemShopWin(true);
        }
        return;
    case CMD_SET_PAGE:
        SetPage(static_cast<std::int32_t>(data));
        return;
    default:
        // CMD_HELP: the "NPCItem" page of the play guide waits for the play guide window.
        return;
    }
}

void ItemShopWin::AddRepurchaseEntry(const std::uint8_t* pucRecord, std::size_t uiSize) {
    // The count before adding is the index the new entry will get, so it must be read before
    // AddShopItemObject. On page 0 with 3 entries the new one belongs in slot 3.
    const std::size_t uiAt = NpcShopLists::GetShopItemObjectCount();
    const std::size_t uiFirst = static_cast<std::size_t>(std::max(m_iPage, 0)) * kSlotCount;
    // The comparison keeps the unsigned subtraction from wrapping when the entry belongs to an
    // earlier page.
    ItemShopInvWin* pkSlot = uiAt >= uiFirst ? GetSlot(uiAt - uiFirst) : nullptr;
    if (pkSlot && pkSlot->GetRepurchaseEntry() && pkSlot->GetRepurchaseEntry()->m_spItem) {
        return;
    }
    const ShopItemObject* pkEntry = NpcShopLists::AddShopItemObject(pucRecord, uiSize);
    // The list grows on any tab, but the slot is filled only while the repurchase tab is showing;
    // on other tabs the entry appears when that tab is selected and Refresh runs.
    if (pkEntry && pkSlot && m_iTab == TAB_REPURCHASE) {
        pkSlot->SetRepurchaseEntry(pkEntry);
    }
}

void ItemShopWin::RemoveRepurchaseEntry(std::uint16_t usKey) {
    // The slots show the list again, so every entry after the removed one moves up.
    if (NpcShopLists::RemoveShopItemObjectByKey(usKey) && m_iTab == TAB_REPURCHASE) {
        Refresh();
    }
}
