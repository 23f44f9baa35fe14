/*
 * Fills a paged grid of 42 shop slots from the lists in NpcShopLists and turns clicks on them into
 * purchase requests. Shop kind, tab and page together decide what is shown; a change of any of
 * them ends in Refresh, which empties the slots and fills them again. Clicks, tabs and dialog
 * answers arrive in OnCommand. A purchase runs from Buy through WorkOutAmount to the server
 * request, either at once or after the quantity dialog, with m_usWaitingId bridging the wait.
 * TakeShopRecord changes the repurchase list from incoming records and updates the grid only while
 * that tab is selected.
 */
#include "windows/items/NPCItemWin.h"

#include "data/AccountCharData.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/ItemTables.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "platform/KeyboardFocus.h"
#include "platform/VirtualKeys.h"
#include "ui/DialogLayout.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/items/DivideWin.h"
#include "windows/items/NpcShopLists.h"
#include "windows/items/ShopInvWin.h"
#include "windows/items/ShopLayoutRects.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <list>
#include <string>

namespace {

constexpr std::uint32_t kNpcItemTexture = 4;
constexpr std::uint32_t kNpcItemThemeTexture = 19;
constexpr std::uint32_t kNpcItemPageTexture = 28;
constexpr std::uint32_t kNpcItemTabTexture = 29;
constexpr int kNpcItemCentre = 5;

// Any table number other than 2 or 3 reads TextData. A missing text becomes an empty string, so
// callers can pass the result on without a null test.
const char* NpcItemText(std::int32_t iTable, std::uint32_t uiId) {
    const char* pcText = iTable == 2   ? TextData2::GetText(uiId)
                         : iTable == 3 ? TextData3::GetText(uiId)
                                       : TextData::GetText(uiId);
    return pcText ? pcText : "";
}

// The exchange-item price of the item: the ItemMoney row named as its view row, and the
// ItemInfo row of what it is paid with (either may be missing).
struct ExchangePrice {
    // Holds two names of 32 bytes at offsets 0 and 32 (the goods, then the payment item) and the
    // required number of pieces as 16 bits at offset 64.
    DataRow m_kRow;
    ItemInfo m_kPayment;
};

// The tables are joined by name, not by id: item id to view row, its index name to the ItemMoney
// row, and that row's second name to the payment item. The row can be found while the payment item
// is not, so callers have to test both.
ExchangePrice FindExchangePrice(const ItemInfo& kInfo) {
    ExchangePrice kPrice;
    const ItemViewInfo kView = GetItemViewInfo(kInfo.GetId());
    // Without a view row there is no name to search by, and the empty result reads as "no exchange
    // price".
    if (!kView) {
        return kPrice;
    }
    const std::string_view kName = kView.GetIndexName();
    kPrice.m_kRow = FirstTableRow<ItemMoneyTab>([&](const DataRow& row) { return row.Text(0, 32) == kName; });
    if (kPrice.m_kRow) {
        kPrice.m_kPayment = GetItemInfoByName(kPrice.m_kRow.Text(32, 32));
    }
    return kPrice;
}

// The own guild's money. The client holds no guild treasury yet, so a guild-money price
// is refused as if the guild had none (also what a player without a guild gets).
std::uint64_t OwnGuildMoney() { return 0; }

} // namespace

// The drag object points at this window and at a member of it, so a copied or moved window would
// carry pointers into the first one.
NPCItemWin::NPCItemWin() {
    m_kDrag.m_pkSource = this;
    m_kDrag.m_pkContents = &m_kDragContents;
}

NPCItemWin::~NPCItemWin() {
    // The manager keeps a plain pointer to the current drag. Closing the window for good in
    // mid-drag would leave it pointing into freed memory; another window's drag is left alone.
    if (RkWinMgr::ms_pkDrag == &m_kDrag) {
        RkWinMgr::ms_pkDrag = nullptr;
    }
}

NPCItemWin* NPCItemWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<NPCItemWin>(pkOwner);
}

// Gives null when the owner is not a GameFrameWork, which is why callers test the result before
// using it.
GameFrameWork* NPCItemWin::Game() const {
    return dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
}

// Layout, rectangles, frame and all slots are required, and failing any of them returns false.
// Buttons, title and page text may be missing; later code tests those pointers. The rectangles are
// read before the frame is made from the same layout.
bool NPCItemWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout("Game\\NPCWTitle.nif", spLayout)) {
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
    if (!CreateFrameFromLayout(spLayout, "Frame", pkOwner, "NPCItemWin", GetInterfaceTexture(kNpcItemTexture))) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    // Layout rectangles and the window's children use different origins. The builder subtracts the
    // frame's corner itself, while the texts and slots made by hand below do it explicitly: a
    // title at x 340 in a frame at x 300 goes to 40.
    kBuilder.SetOrigin(fx, fy);
    kBuilder.CreateSpr("Theme", GetInterfaceTexture(kNpcItemThemeTexture));
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, nullptr);
    kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, nullptr);
    if (RkWinSpr* pkPanel = kBuilder.CreateSpr("Panel01", nullptr)) {
        pkPanel->Enable(false);
    }
    kBuilder.CreateSpr("Panel02", nullptr);
    // Sizes are raised to at least 1 before the cast, because a negative width would turn into a
    // huge unsigned one.
    if (RkWinText* pkTitle = RkWinText::New(tx - fx, ty - fy + 1, static_cast<std::uint32_t>(std::max(tw, 1)),
                                            static_cast<std::uint32_t>(std::max(th, 1)), GetFontByIndex(0), this,
                                            nullptr, 0)) {
        pkTitle->SetAlign(kNpcItemCentre);
        pkTitle->SetColor(NiColorA(1.0f, 1.0f, 0.0f, 1.0f));
        pkTitle->SetText(NpcItemText(1, kTitleText));
        pkTitle->Enable(false);
    }
    kBuilder.CreateSpr("IconSlot", nullptr);
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        char acNode[32];
        // Node names count from 1 with three digits: index 0 is "IconSlot001" and index 41 is
        // "IconSlot042".
        std::snprintf(acNode, sizeof(acNode), "IconSlot%03zu", i + 1);
        kBuilder.CreateSpr(acNode, nullptr);
        ShopInvWin* pkSlot = ShopInvWin::New(aiSlotAt[i][0] - fx + 1, aiSlotAt[i][1] - fy + 1,
                                             static_cast<std::int32_t>(i), this);
        // A single missing slot fails the whole window, so after a successful Create all 42
        // pointers are set.
        if (!pkSlot) {
            return false;
        }
        pkSlot->SetCommandId(CMD_SLOT);
        pkSlot->SetRightCommandId(CMD_BUY);
        pkSlot->SetShopEntry(nullptr);
        m_apSlots[i] = pkSlot;
    }
    struct Control {
        std::int32_t m_iCommand;
        std::intptr_t m_iData;
        const char* m_pcPrefix;
        const char* m_pcTip;
        std::uint32_t m_uiTexture;
    };
    const Control akPages[] = {
        {CMD_PREV_PAGE, 0, "PrePage", NpcItemText(3, kPrevPageText3), kNpcItemPageTexture},
        {CMD_NEXT_PAGE, 0, "NextPage", NpcItemText(3, kNextPageText3), kNpcItemPageTexture}};
    // The first index is the tab group, the second the place within it. Both tabs of a group send
    // the same command and are told apart only by their data, the Tab value.
    const Control akTabs[2][2] = {
        {{CMD_TAB_A, TAB_LICENCE, "WTitle", NpcItemText(2, kLicenceTabText2), kNpcItemTabTexture},
         {CMD_TAB_A, TAB_ENCHANT, "Enchant", NpcItemText(2, kEnchantTabText2), kNpcItemTabTexture}},
        {{CMD_TAB_B, TAB_GENERAL, "General", NpcItemText(3, kGeneralTabText3), kNpcItemTabTexture},
         {CMD_TAB_B, TAB_REPURCHASE, "Repurchase", NpcItemText(3, kRepurchaseTabText3), kNpcItemTabTexture}}};
    // Builds one button from three nodes that share a prefix, such as "PrePageNor", "PrePageClick"
    // and "PrePageOver". It may return null, which is stored as it is for the tabs.
    auto make = [&](const Control& kControl) {
        const std::string kPrefix(kControl.m_pcPrefix);
        RkWinBut* pkButton = kBuilder.CreateBut(kControl.m_iCommand, (kPrefix + "Nor").c_str(),
                                                (kPrefix + "Click").c_str(), (kPrefix + "Over").c_str(), nullptr,
                                                GetInterfaceTexture(kControl.m_uiTexture));
        if (pkButton) {
            pkButton->SetCommandData(kControl.m_iData);
            pkButton->SetTooltipWin(GetSharedTooltipWin());
            pkButton->SetTooltipText(kControl.m_pcTip);
        }
        return pkButton;
    };
    for (const Control& kPage : akPages) {
        make(kPage);
    }
    kBuilder.CreateSpr("Number", nullptr);
    m_pkPageText = RkWinText::New(nx - fx, ny - fy, static_cast<std::uint32_t>(std::max(nw, 1)),
                                  static_cast<std::uint32_t>(std::max(nh, 1)), GetFontByIndex(0), this, nullptr, 0);
    if (m_pkPageText) {
        m_pkPageText->SetAlign(kNpcItemCentre);
        m_pkPageText->Enable(false);
    }
    for (std::size_t g = 0; g < 2; ++g) {
        for (std::size_t t = 0; t < 2; ++t) {
            m_apTabs[g][t] = make(akTabs[g][t]);
            // The tab says what it holds; the tooltip says it again.
            kBuilder.CreateCaption(m_apTabs[g][t], akTabs[g][t].m_pcTip, NiColorA(1.0f, 1.0f, 1.0f, 1.0f),
                                   kNpcItemCentre);
        }
        // Both groups start hidden; Refresh later shows the one that fits the shop kind.
        ShowTabGroup(static_cast<std::int32_t>(g), false);
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

void NPCItemWin::Tell(std::int32_t iTable, std::uint32_t uiText) {
    if (GameFrameWork* pkGame = Game()) {
        pkGame->ShowSystemMessage(NpcItemText(iTable, uiText));
    }
}

// The range test comes first because the number is then used as an index. The answer is the
// recorded flag, so it holds even if a tab button could not be made.
bool NPCItemWin::IsTabGroupShown(std::int32_t iGroup) const {
    return (iGroup == GROUP_A || iGroup == GROUP_B) && m_abGroupShown[static_cast<std::size_t>(iGroup)];
}

void NPCItemWin::ShowTabGroup(std::int32_t iGroup, bool bShown) {
    if (iGroup != GROUP_A && iGroup != GROUP_B) {
        return;
    }
    m_abGroupShown[static_cast<std::size_t>(iGroup)] = bShown;
    for (RkWinBut* pkTab : m_apTabs[static_cast<std::size_t>(iGroup)]) {
        if (pkTab) {
            pkTab->Show(bShown);
        }
    }
}

// Runs in full even for the same kind, so a reopened shop starts on its first page again. Kinds
// without tabs get tab 0 too, which keeps TakeShopRecord from putting repurchase entries in their
// slots.
void NPCItemWin::SetShopKind(std::int32_t iKind) {
    m_iPage = 0;
    m_iShopKind = iKind;
    m_iTab = iKind == kGeneralShopKind ? TAB_GENERAL : TAB_LICENCE;
    Refresh();
}

// The page is reset because the new list may be shorter. A tab that does not belong to a shop of
// kind 3 or 14 is accepted but gives an empty list.
void NPCItemWin::SelectTab(std::int32_t iTab) {
    if (iTab == m_iTab) {
        return;
    }
    m_iTab = iTab;
    m_iPage = 0;
    Refresh();
}

// Has to choose the list by the same rules as Refresh. If the two differed, the page count and the
// next-page test would not fit what the slots show.
std::size_t NPCItemWin::GetEntryCount() const {
    if (m_iShopKind == kGeneralShopKind) {
        return m_iTab == TAB_GENERAL      ? NpcShopLists::GetNpcGeneralList().size()
               : m_iTab == TAB_REPURCHASE ? NpcShopLists::GetShopItemObjectCount()
                                          : 0;
    }
    if (m_iShopKind == kTitleShopKind) {
        return m_iTab == TAB_LICENCE   ? NpcShopLists::GetNpcItemListB().GetCount()
               : m_iTab == TAB_ENCHANT ? NpcShopLists::GetNpcItemListA().GetCount()
                                       : 0;
    }
    return NpcShopLists::GetNpcGeneralList().size();
}

std::int32_t NPCItemWin::GetPageCount() const {
    const std::size_t uiCount = GetEntryCount();
    // Rounds up: 42 entries give 41 / 42 + 1 = 1 page, 43 give 42 / 42 + 1 = 2. Zero is handled
    // apart because the unsigned 0 - 1 would wrap to a huge number.
    return uiCount == 0 ? 1 : static_cast<std::int32_t>((uiCount - 1) / kSlotCount + 1);
}

void NPCItemWin::WritePageText() {
    if (m_pkPageText) {
        m_pkPageText->SetTextFormat("%d / %d", m_iPage + 1, GetPageCount());
    }
}

void NPCItemWin::Refresh() {
    // Both kinds of entry are cleared, since a short page does not reach every slot and Buy looks
    // at the shop entry first: one left over from another tab would be bought in place of the
    // repurchase entry.
    for (ItemShopInvWin* pkSlot : m_apSlots) {
        if (pkSlot) {
            pkSlot->SetShopEntry(nullptr);
            pkSlot->SetRepurchaseEntry(nullptr);
        }
    }
    ShowTabGroup(GROUP_A, false);
    ShowTabGroup(GROUP_B, false);
    // Page 1 starts at entry 42, page 2 at entry 84.
    const std::size_t uiFirst = static_cast<std::size_t>(std::max(m_iPage, 0)) * kSlotCount;
    const ShopEntryList* pkList = nullptr;
    bool bGeneral = false;
    if (m_iShopKind == kGeneralShopKind) {
        ShowTabGroup(GROUP_B, true);
        bGeneral = m_iTab == TAB_GENERAL;
        if (m_iTab == TAB_REPURCHASE) {
            for (std::size_t j = 0; j < kSlotCount; ++j) {
                if (m_apSlots[j]) {
                    m_apSlots[j]->SetRepurchaseEntry(NpcShopLists::GetShopItemObject(uiFirst + j));
                }
            }
        }
    } else if (m_iShopKind == kTitleShopKind) {
        ShowTabGroup(GROUP_A, true);
        pkList = m_iTab == TAB_LICENCE   ? &NpcShopLists::GetNpcItemListB()
                 : m_iTab == TAB_ENCHANT ? &NpcShopLists::GetNpcItemListA()
                                         : nullptr;
    } else {
        bGeneral = true;
    }
    if (pkList) {
        for (std::size_t j = 0; j < kSlotCount && uiFirst + j < pkList->GetCount(); ++j) {
            if (m_apSlots[j]) {
                m_apSlots[j]->SetShopEntry(pkList->GetEntry(uiFirst + j));
            }
        }
    }
    if (bGeneral) {
        const std::list<ShopMenuItem>& kList = NpcShopLists::GetNpcGeneralList();
        auto it = kList.begin();
        // Walking to the page costs a step per node: the list has no upper bound.
        std::advance(it, static_cast<std::ptrdiff_t>(std::min(uiFirst, kList.size())));
        for (std::size_t j = 0; j < kSlotCount && it != kList.end(); ++j, ++it) {
            if (m_apSlots[j]) {
                // This is the address of the element inside the list. std::list keeps it valid
                // while other elements come and go, but not once this one is erased.
                m_apSlots[j]->SetShopEntry(&*it);
            }
        }
    }
    // While the window is hidden the text is left alone; OnOpen writes it when the window appears.
    if (IsShown()) {
        WritePageText();
    }
}

void NPCItemWin::OnOpen() {
    RkWinFrame::OnOpen();
    if (IsShown()) {
        WritePageText();
    }
}

// Works in two stages: first a check that the player can pay at all, then the amount by the first
// price that applies, in the order exchange item, guild money, money, points, coins. With 1000
// money and a stack of 50, a price of 300 gives 3, and a price of 10 gives 100, cut to 50. Amount
// 0 without a refusal text means that nothing is sent and nothing is said.
NPCItemWin::Affordable NPCItemWin::WorkOutAmount(const ItemInfo& kInfo) {
    Affordable kResult;
    const AccountCharData& kChar = AccountCharData::Instance();
    const std::uint32_t uiStack = kInfo.GetMaxStack();
    const ExchangePrice kExchange = FindExchangePrice(kInfo);
    // The held pieces are counted only when both the row and its payment item were found;
    // otherwise the money check below decides. A buy price of 0 passes that check, which lets
    // items sold for points or coins through.
    if (kExchange.m_kRow && kExchange.m_kPayment) {
        const std::uint16_t usRequired = kExchange.m_kRow.U16(64);
        const int iHeld = ItemContainer::Instance().CountAllById(kExchange.m_kPayment.GetId());
        if (iHeld < static_cast<int>(usRequired)) {
            kResult.m_uiRefusal = kFewPaymentItemsText3;
            kResult.m_iRefusalTable = 3;
            return kResult;
        }
    } else if (kChar.GetMoney() < NpcShopLists::GetBuyPrice(kInfo)) {
        kResult.m_uiRefusal = kNoMoneyForExchangeText;
        kResult.m_iRefusalTable = 1;
        return kResult;
    }
    // The quotient of a large sum and a small price can exceed 32 bits, so it stays in 64 bits
    // until it has been capped.
    std::uint64_t ulAmount = 0;
    // A row that asks for 0 pieces does not count as an exchange price here and falls through to
    // the other prices.
    if (kExchange.m_kRow && kExchange.m_kRow.U16(64) > 0) {
        // Paid in exchange items: one stack, whatever the money.
        ulAmount = uiStack;
    } else if (const std::uint32_t uiGuild = kInfo.GetGuildPrice(); uiGuild != 0) {
        ulAmount = OwnGuildMoney() / uiGuild;
        if (ulAmount == 0) {
            kResult.m_uiRefusal = kNoGuildMoneyText2;
            kResult.m_iRefusalTable = 2;
            return kResult;
        }
    } else if (const std::uint32_t uiPrice = NpcShopLists::GetBuyPrice(kInfo); uiPrice != 0) {
        ulAmount = kChar.GetMoney() / uiPrice;
        // Too little money has mostly been refused further up. This still catches an item whose
        // exchange row is complete but asks for 0 pieces, because that one skipped the money
        // check.
        if (ulAmount == 0) {
            kResult.m_uiRefusal = kNoMoneyText;
            kResult.m_iRefusalTable = 1;
            return kResult;
        }
    } else if (kInfo.GetPointPrice() != 0) {
        ulAmount = uiStack;
    } else if (const std::uint32_t uiCoins = kInfo.GetCoinPrice(); uiCoins != 0) {
        ulAmount = kChar.GetCoin() / uiCoins;
        if (ulAmount == 0) {
            kResult.m_uiRefusal = kNoCoinsText2;
            kResult.m_iRefusalTable = 2;
            return kResult;
        }
    } else {
        return kResult; // no price at all: not for sale, silently
    }
    // Capping before the cast keeps the value within the 32 bits of the stack size.
    kResult.m_uiAmount = static_cast<std::uint32_t>(std::min<std::uint64_t>(ulAmount, uiStack));
    return kResult;
}

// A slot out of range comes back from GetSlot as null and ends the call quietly. Shop entries go
// through WorkOutAmount, repurchase entries straight to BuyBack.
void NPCItemWin::Buy(std::size_t uiSlot) {
    ItemShopInvWin* pkSlot = GetSlot(uiSlot);
    GameFrameWork* pkGame = Game();
    if (!pkSlot || !pkGame) {
        return;
    }
    if (const ShopMenuItem* pkEntry = pkSlot->GetShopEntry(); pkEntry && !pkEntry->IsEmpty()) {
        const ItemInfo kInfo = GetItemInfo(pkEntry->GetItemId());
        if (!kInfo) {
            return;
        }
        const Affordable kAmount = WorkOutAmount(kInfo);
        // The refusal is looked at before the amount, because the amount is 0 in both cases and
        // only this one has something to tell the player.
        if (kAmount.m_uiRefusal != 0) {
            Tell(kAmount.m_iRefusalTable, kAmount.m_uiRefusal);
            return;
        }
        if (kAmount.m_uiAmount == 0) {
            return;
        }
        if (platform::IsVirtualKeyDown(platform::VK_SHIFT)) {
            // The dialog answers with an amount alone, so the item id has to be kept here until
            // CMD_AMOUNT arrives.
            m_usWaitingId = pkEntry->GetItemId();
            pkGame->OpenDivideWin(this, CMD_AMOUNT, kAmount.m_uiAmount, NpcItemText(1, kAmountCaption), 0);
            // The dialog starts at 1 with the affordable amount as its bound.
            if (auto* pkDialog = dynamic_cast<DivideWin*>(pkGame->GetWin(GameWinSlot::DivideWin))) {
                pkDialog->SetValue(1);
            }
            return;
        }
        pkGame->SendNpcShopBuyReq(pkEntry->GetItemId(), kAmount.m_uiAmount);
        return;
    }
    // Reached only when the slot has no filled shop entry. Shift makes no difference here.
    if (const ShopItemObject* pkEntry = pkSlot->GetRepurchaseEntry(); pkEntry && pkEntry->m_spItem) {
        NpcShopLists::BuyBack(*pkGame, *pkEntry, NpcItemText(1, kNoMoneyToBuyBackText));
    }
}

void NPCItemWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_BUY:
        // Negative data would become a huge index after the cast; indexes that are too large are
        // caught by GetSlot.
        if (data >= 0) {
            Buy(static_cast<std::size_t>(data));
        }
        return;
    case CMD_TAB_A:
    case CMD_TAB_B:
        if (data >= TAB_LICENCE && data <= TAB_REPURCHASE) {
            SelectTab(static_cast<std::int32_t>(data));
        }
        return;
    case CMD_PREV_PAGE:
        if (m_iPage > 0) {
            --m_iPage;
            Refresh();
        }
        return;
    case CMD_NEXT_PAGE:
        // Asks whether an entry exists after this page: on page 0, 42 entries give 42 < 42 and the
        // page stays, while 43 let it turn.
        if (static_cast<std::size_t>(m_iPage) * kSlotCount + kSlotCount < GetEntryCount()) {
            ++m_iPage;
            Refresh();
        }
        return;
    case CMD_CLOSE:
        if (GameFrameWork* pkGame = Game()) {
            // The tab groups are hidden after this call, so CloseNPCItemWin must leave this object
            // alive.
            pkGame->CloseNPCItemWin();
        }
        ShowTabGroup(GROUP_A, false);
        ShowTabGroup(GROUP_B, false);
        return;
    case CMD_AMOUNT:
        // kEmptyId means that no question has been asked yet. The amount is sent as answered,
        // without being worked out again.
        if (data > 0 && m_usWaitingId != ShopMenuItem::kEmptyId) {
            if (GameFrameWork* pkGame = Game()) {
                pkGame->SendNpcShopBuyReq(m_usWaitingId, static_cast<std::uint32_t>(data));
            }
        }
        return;
    case CMD_HELP:
        if (GameFrameWork* pkGame = Game()) {
            pkGame->ShowPlayGuide("NPCWTitle");
        }
        return;
    case CMD_SLOT:
        if (data >= 0) {
            DragEntry(static_cast<std::size_t>(data));
        }
        return;
    default:
        return;
    }
}

// Only shop entries can be dragged: a slot with a repurchase entry has no shop entry and returns
// here, as does an empty one.
void NPCItemWin::DragEntry(std::size_t uiSlot) {
    const ItemShopInvWin* pkSlot = GetSlot(uiSlot);
    const ShopMenuItem* pkEntry = pkSlot ? pkSlot->GetShopEntry() : nullptr;
    if (RkWin::ms_bShiftPressed || !pkEntry || pkEntry->IsEmpty()) {
        return;
    }
    // Starts from fresh contents, so that no field of an earlier drag is carried over.
    m_kDragContents = DropContents();
    m_kDragContents.m_iLocation = kSourceShop;
    m_kDragContents.m_iSlot = static_cast<std::int32_t>(uiSlot);
    m_kDragContents.m_iKind = DropContents::KIND_VAR_ITEM;
    // Only a pointer to the record is stored, so its bytes have to stay valid until the drag is
    // over.
    m_kDragContents.m_pucVarRecord = pkEntry->Data();
    // Set last, when the contents are complete, since this makes the drag visible to the other
    // windows.
    RkWinMgr::ms_pkDrag = &m_kDrag;
}

// The size alone tells the two messages apart: exactly 2 bytes remove an entry, any other size is
// handed to AddShopItemObject. The key is little-endian, so the bytes 34 12 (hex) mean 0x1234.
void NPCItemWin::TakeShopRecord(const std::uint8_t* pucRecord, std::size_t uiSize) {
    if (!pucRecord) {
        return;
    }
    if (uiSize == 2) {
        // The removal comes first in the condition, so it happens whatever tab is open. The
        // entries behind it move up by one, which is why the whole page is filled again.
        if (NpcShopLists::RemoveShopItemObjectByKey(static_cast<std::uint16_t>(pucRecord[0] | pucRecord[1] << 8)) &&
            m_iTab == TAB_REPURCHASE) {
            Refresh();
        }
        return;
    }
    // The count before the addition is the index of the new entry. With 45 entries and page 1
    // showing, 45 - 42 gives slot 3; on page 0 the result 45 is out of range and no slot changes.
    // Testing uiAt >= uiFirst keeps the unsigned subtraction from wrapping.
    const std::size_t uiAt = NpcShopLists::GetShopItemObjectCount();
    const ShopItemObject* pkEntry = NpcShopLists::AddShopItemObject(pucRecord, uiSize);
    const std::size_t uiFirst = static_cast<std::size_t>(std::max(m_iPage, 0)) * kSlotCount;
    if (pkEntry && m_iTab == TAB_REPURCHASE && uiAt >= uiFirst) {
        if (ItemShopInvWin* pkSlot = GetSlot(uiAt - uiFirst)) {
            pkSlot->SetRepurchaseEntry(pkEntry);
        }
    }
}

