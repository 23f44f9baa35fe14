/*
 * Shows one tab of the stored items at a time and turns clicks, drops and dialog answers into
 * requests to the server. OnCommand is the entry for buttons and dialogs, while drops arrive from
 * the slot icons through OnDrop. Slots are numbered 0..35 within the tab, but ItemStorage, drags
 * and requests use one index over all tabs, tab * 36 + slot, so m_iTab must be right before a slot
 * is looked up. No stored item is changed here: the slots are redrawn by Refresh, and Update reads
 * money and tab state anew.
 */
#include "windows/items/StorageWin.h"

#include "data/ChargedEffectTable.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/ItemLocation.h"
#include "data/ItemStorage.h"
#include "data/Money.h"
#include "data/TextData.h"
#include "effects/SoundMgr.h"
#include "game/GameFrameWork.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowMessages.h"
#include "ui/DialogLayout.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/items/InventoryWin.h"
#include "windows/items/MoneyWin.h"
#include "windows/items/StorageInvWin.h"
#include "windows/items/StorageTabButWin.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::uint32_t kStorageTexture = 4;
constexpr int kStorageCentre = 5;
constexpr int kStorageMoneyAlign = 6;

// Gives an empty string for a missing text, so the result can go to SetText or ShowSystemMessage
// without a check.
const char* StorageText(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

const char* StorageText2(std::uint32_t uiId) {
    const char* pcText = TextData2::GetText(uiId);
    return pcText ? pcText : "";
}

// A disabled text over the rectangle (frame-relative once fx, fy are taken off).
RkWinText* StorageTextIn(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t fx,
                         std::int32_t fy, RkWin* pkParent, int iAlign, const char* pcText, std::int32_t dy) {
    // The sizes are raised to at least 1 before the cast, as a negative width would turn into a
    // huge unsigned number.
    RkWinText* pkText = RkWinText::New(x - fx, y - fy + dy, static_cast<std::uint32_t>(std::max(w, 1)),
                                       static_cast<std::uint32_t>(std::max(h, 1)), GetFontByIndex(0), pkParent,
                                       nullptr, 0);
    if (pkText) {
        pkText->SetAlign(iAlign);
        pkText->SetText(pcText);
        pkText->Enable(false);
    }
    return pkText;
}

// A missing node gives null and no text. Create goes on without it, so users of the result check
// for null.
RkWinText* StorageTextAt(NiNode* pkLayout, const char* pcNode, std::int32_t fx, std::int32_t fy, RkWin* pkParent,
                         int iAlign, const char* pcText, std::int32_t dy) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(pkLayout, pcNode, x, y, w, h)) {
        return nullptr;
    }
    return StorageTextIn(x, y, w, h, fx, fy, pkParent, iAlign, pcText, dy);
}

// Accepts null because tabs and sprites that the layout lacks leave null entries in the arrays.
void StorageShow(RkWin* pkWin, bool bShown) {
    if (pkWin) {
        pkWin->Show(bShown);
    }
}

void StorageMoveSound(const Item* pkItem) {
    SoundMgr* pkSound = SoundMgr::GetInstance();
    if (pkSound && pkItem) {
        pkSound->PlayItemMoveSound(pkItem->GetItemId());
    }
}

} // namespace

// The drag record points into this same object, so the window must stay at its address while the
// drag is in use.
StorageWin::StorageWin() {
    m_kDrag.m_pkSource = this;
    m_kDrag.m_pkContents = &m_kDragContents;
}

StorageWin::~StorageWin() {
    // The manager's drag pointer is global and would dangle once m_kDrag is gone. A drag of
    // another window is left alone.
    if (RkWinMgr::ms_pkDrag == &m_kDrag) {
        RkWinMgr::ms_pkDrag = nullptr;
    }
}

StorageWin* StorageWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<StorageWin>(pkOwner);
}

// Null when the owner is not a GameFrameWork, so each caller tests the result before sending or
// opening anything.
GameFrameWork* StorageWin::Game() const {
    return dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
}

bool StorageWin::Create(IDirectMessenger* pkOwner) {
    NiSourceTexture* pkTexture = GetInterfaceTexture(kStorageTexture);
    NiNodePtr spLayout;
    if (!LoadLayout("Game\\NPCBank.nif", spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    std::int32_t tx = 0, ty = 0;
    // The nodes that must exist are read before the frame is built, so a layout without them fails
    // before any window part is made. The shared w and h are overwritten by each lookup and serve
    // only as scratch here.
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h) || !GetLayoutNodeRect(spLayout, "WinTitle", tx, ty, w, h)) {
        return false;
    }
    // The slot places are collected before any sprite is built, because building one moves its
    // node and a later lookup would give another position.
    std::array<std::array<std::int32_t, 2>, kSlotCount> aiSlotAt{};
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        char acNode[32];
        // Node names count from 1 and slots from 0: slot 0 is "IconSlot001" and slot 35 is
        // "IconSlot036".
        std::snprintf(acNode, sizeof(acNode), "IconSlot%03zu", i + 1);
        if (!GetLayoutNodeRect(spLayout, acNode, aiSlotAt[i][0], aiSlotAt[i][1], w, h)) {
            return false;
        }
    }
    if (!CreateFrameFromLayout(spLayout, "Frame", pkOwner, "NPCBankWin", pkTexture)) {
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
    if (RkWinText* pkTitle = StorageTextAt(spLayout, "WinTitle", fx, fy, this, kStorageCentre,
                                           StorageText(kTitleText), 1)) {
        pkTitle->SetColor(NiColorA(1.0f, 1.0f, 0.0f, 1.0f));
    }
    kBuilder.CreateSpr("IconSlot", nullptr);
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        char acNode[32];
        std::snprintf(acNode, sizeof(acNode), "IconSlot%03zu", i + 1);
        kBuilder.CreateSpr(acNode, nullptr);
        // Layout positions become relative to the frame, then move in by 1. A node at x = 110 in a
        // frame at x = 100 puts the icon at 11.
        StorageInvWin* pkSlot = StorageInvWin::New(aiSlotAt[i][0] - fx + 1, aiSlotAt[i][1] - fy + 1,
                                                   static_cast<std::int32_t>(i), this);
        if (!pkSlot) {
            return false;
        }
        // CreateSlot has already stored the index as command data, so a click on slot 5 reaches
        // OnCommand as CMD_SLOT with 5.
        pkSlot->SetCommandId(CMD_SLOT);
        pkSlot->SetRightCommandId(CMD_SLOT_RIGHT);
        pkSlot->ShowItem(nullptr);
        m_apSlots[i] = pkSlot;
    }
    for (std::size_t i = 0; i < kTabCount; ++i) {
        char acOff[32], acDis[32], acOn[32], acNum[32];
        std::snprintf(acOff, sizeof(acOff), "Tab%02zu_Off", i + 1);
        std::snprintf(acDis, sizeof(acDis), "Tab%02zu_Dis", i + 1);
        std::snprintf(acOn, sizeof(acOn), "Tab%02zu_On", i + 1);
        std::snprintf(acNum, sizeof(acNum), "Num%02zu", i + 1);
        std::int32_t x = 0, y = 0;
        if (RkSprDataPtr spData = CreateSprDataFromLayout(spLayout, acOff, x, y, nullptr)) {
            // The tab index is part of the command id, so tab 2 sends 18. OnCommand lists these
            // four ids one by one and CMD_DEPOSIT follows at 20, so a fifth tab would collide with
            // it.
            m_apTabs[i] = StorageTabButWin::New(x - fx, y - fy, spData, this, CMD_TAB + static_cast<std::int32_t>(i));
            if (m_apTabs[i]) {
                m_apTabs[i]->SetTooltipWin(GetSharedTooltipWin());
            }
        }
        // Both sprites start hidden. SelectTab then switches the "On" sprite and Update the lock.
        for (auto [pcNode, ppkSprite] : {std::pair{acDis, &m_apTabLocks[i]}, std::pair{acOn, &m_apTabOn[i]}}) {
            *ppkSprite = kBuilder.CreateSpr(pcNode, nullptr);
            if (*ppkSprite) {
                (*ppkSprite)->Enable(false);
                (*ppkSprite)->Show(false);
            }
        }
        if (RkWinSpr* pkNumber = kBuilder.CreateSpr(acNum, nullptr)) {
            pkNumber->Enable(false);
        }
    }
    // Matches the initial m_iTab of 0.
    StorageShow(m_apTabOn[0], true);
    struct MoneyButton {
        std::int32_t m_iCommand;
        const char* m_pcPrefix;
        std::uint32_t m_uiLabel;
    };
    for (const MoneyButton& kButton : {MoneyButton{CMD_WITHDRAW, "Draw", kWithdrawText},
                                       MoneyButton{CMD_DEPOSIT, "Pay", kDepositText}}) {
        const std::string kPrefix(kButton.m_pcPrefix);
        if (RkWinBut* pkButton = kBuilder.CreateBut(kButton.m_iCommand, (kPrefix + "Nor").c_str(),
                                                    (kPrefix + "Click").c_str(), (kPrefix + "Over").c_str(), nullptr,
                                                    nullptr)) {
            if (RkWinText* pkLabel = RkWinText::New(0, 0, pkButton->GetWidth(), pkButton->GetHeight(),
                                                    GetFontByIndex(0), pkButton, nullptr, 0)) {
                pkLabel->SetAlign(kStorageCentre);
                pkLabel->SetText(StorageText(kButton.m_uiLabel));
                pkLabel->Enable(false);
            }
        }
    }
    static constexpr const char* kCoins[4] = {"Gem", "Gold", "Silver", "Copper"};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string kCoin(kCoins[i]);
        // The field's place first: building its sprite moves the node.
        std::int32_t x = 0, y = 0;
        const bool bField = GetLayoutNodeRect(spLayout, (kCoin + "Input").c_str(), x, y, w, h);
        kBuilder.CreateSpr((kCoin + "Input").c_str(), nullptr);
        if (bField) {
            m_apMoneyTexts[i] = StorageTextIn(x, y, w, h, fx, fy, this, kStorageMoneyAlign, "", 0);
        }
        // Command 0 has no case in OnCommand, so pressing a coin button does nothing there.
        kBuilder.CreateBut(0, (kCoin + "Btn").c_str(), nullptr, nullptr, nullptr, nullptr);
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    // May be null without failing Create; AskMoney then does nothing.
    m_pkMoneyWin = MoneyWin::New(pkOwner);
    return true;
}

void StorageWin::Tell(const char* pcText) {
    if (GameFrameWork* pkGame = Game()) {
        pkGame->ShowSystemMessage(pcText);
    }
}

// Packs the storage-wide index with the storage kind: slot 5 on tab 2 is 2 * 36 + 5 = 77.
std::uint16_t StorageWin::StorageLocation(std::int32_t iSlot) const {
    return ItemLocation::Make(ItemLocation::kStorage,
                              static_cast<std::uint16_t>(m_iTab * static_cast<std::int32_t>(kSlotCount) + iSlot));
}

// The bounds test keeps a bad slot number from reaching into the neighbouring tab: on tab 0, slot
// 36 would otherwise be the first slot of tab 1.
Item* StorageWin::SlotItem(std::int32_t iSlot) const {
    if (iSlot < 0 || static_cast<std::size_t>(iSlot) >= kSlotCount) {
        return nullptr;
    }
    return ItemStorage::Instance().GetItem(static_cast<std::uint32_t>(m_iTab) * kSlotCount +
                                           static_cast<std::uint32_t>(iSlot));
}

std::uint32_t StorageWin::GetUsableTabs() {
    // Starts at 0 so that the base of two tabs holds when no value is written. An extension of 1
    // makes tabs 0 to 2 usable.
    std::uint32_t uiExtension = 0;
    GetChargedEffectValue(kStorageExtensionEffect, &uiExtension);
    return kBaseUsableTabs + uiExtension;
}

// A shown window given key 6 turns to tab 6 % 4 = 2, while key 2 only redraws the current tab. A
// hidden one is not redrawn, as OnOpen selects tab 0 and fills the slots.
void StorageWin::OnStorageData(std::int32_t iTabKey) {
    if (!IsShown()) {
        m_iTab = 0;
        return;
    }
    if (iTabKey > 3) {
        SelectTab(iTabKey % static_cast<std::int32_t>(kTabCount));
    } else {
        Refresh();
    }
}

void StorageWin::SelectTab(std::int32_t iTab) {
    if (iTab < 0 || static_cast<std::size_t>(iTab) >= kTabCount) {
        return;
    }
    for (std::size_t i = 0; i < kTabCount; ++i) {
        StorageShow(m_apTabOn[i], static_cast<std::int32_t>(i) == iTab);
    }
    // Set before Refresh, which finds its items through m_iTab.
    m_iTab = iTab;
    Refresh();
}

// A slot without an item gets null, which hides its icon but keeps it as a drop target.
void StorageWin::Refresh() {
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        if (m_apSlots[i]) {
            m_apSlots[i]->ShowItem(SlotItem(static_cast<std::int32_t>(i)));
        }
    }
}

void StorageWin::OnOpen() {
    RkWinFrame::OnOpen();
    SelectTab(0);
}

// Money, page count and extensions are polled on each update, so a change shows up without a call
// to Refresh.
void StorageWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    const std::uint64_t ulMoney = ItemStorage::Instance().GetMoney();
    const std::uint64_t aulParts[4] = {GetMoneyGem(ulMoney), GetMoneyGold(ulMoney), GetMoneySilver(ulMoney),
                                       GetMoneyCopper(ulMoney)};
    for (std::size_t i = 0; i < 4; ++i) {
        if (m_apMoneyTexts[i]) {
            m_apMoneyTexts[i]->SetTextFormat("%llu", static_cast<unsigned long long>(aulParts[i]));
        }
    }
    const std::uint32_t uiUsable = GetUsableTabs();
    const std::uint32_t uiExisting = ItemStorage::Instance().GetPageCount();
    for (std::uint32_t i = 0; i < kTabCount; ++i) {
        // Existing and usable are separate: with four pages and two usable tabs, tabs 2 and 3 are
        // visible under a lock. A tab without a page shows neither button nor lock.
        const bool bExists = i < uiExisting;
        const bool bUsable = i < uiUsable;
        StorageShow(m_apTabs[i], bExists);
        StorageShow(m_apTabLocks[i], bExists && !bUsable);
        if (!m_apTabs[i]) {
            continue;
        }
        const bool bExtra = i >= kBaseUsableTabs;
        // The locked tip stands unless the tab is usable. With three usable tabs and tab 2 open,
        // tab 2 gets kCurrentExtraTabTip, tab 0 kOtherTabTip and tab 3 the locked one.
        std::uint32_t uiTip = kLockedTabTip;
        if (bUsable && static_cast<std::int32_t>(i) == m_iTab) {
            uiTip = bExtra ? kCurrentExtraTabTip : kCurrentTabTip;
        } else if (bUsable) {
            uiTip = bExtra ? kOtherExtraTabTip : kOtherTabTip;
        }
        m_apTabs[i]->SetTooltipText(StorageText(uiTip));
    }
}

// Starts a drag of uiCount pieces without touching the stored stack. The count later decides the
// request: the full stack is relocated, a smaller number is split off.
void StorageWin::StartDrag(std::int32_t iSlot, std::uint32_t uiCount) {
    Item* pkItem = SlotItem(iSlot);
    if (!pkItem) {
        return;
    }
    // Cleared first so that no field of the previous drag survives.
    m_kDragContents = DropContents();
    m_kDragContents.m_iLocation = kSourceStorage;
    // The storage-wide index, not the slot on the tab, so the source stays right when the player
    // changes tabs during the drag.
    m_kDragContents.m_iSlot = m_iTab * static_cast<std::int32_t>(kSlotCount) + iSlot;
    m_kDragContents.m_iKind = DropContents::KIND_ITEM;
    m_kDragContents.m_pkItem = pkItem;
    m_kDragContents.m_iCount = static_cast<std::int32_t>(uiCount);
    RkWinMgr::ms_pkDrag = &m_kDrag;
    StorageMoveSound(pkItem);
}

// A plain press drags the whole stack. With Shift held, a stack of two or more opens the quantity
// dialog, and a single item does nothing.
void StorageWin::PressSlot(std::int32_t iSlot) {
    Item* pkItem = SlotItem(iSlot);
    if (!pkItem) {
        return;
    }
    if (!platform::IsVirtualKeyDown(platform::VK_SHIFT)) {
        StartDrag(iSlot, pkItem->GetCount());
        return;
    }
    GameFrameWork* pkGame = Game();
    if (pkItem->GetCount() > 1 && pkGame) {
        // The dialog's answer carries just a count, so the slot is remembered here until
        // CMD_SPLIT_AMOUNT comes.
        m_iSplitSlot = iSlot;
        // One less than the stack is passed, 9 for a stack of 10, because OnDrop splits only when
        // the count is below the stack's.
        pkGame->OpenDivideWin(this, CMD_SPLIT_AMOUNT, pkItem->GetCount() - 1, StorageText(kSplitCaption), 2);
    }
}

// Does nothing while a drag is under way, so one item is not dragged and sent to the bag at once.
// The icon stays in its slot until the storage data changes.
void StorageWin::MoveToBag(std::int32_t iSlot) {
    Item* pkItem = SlotItem(iSlot);
    GameFrameWork* pkGame = Game();
    if (!pkItem || !pkGame || RkWinMgr::ms_pkDrag || !pkItem->GetInfo()) {
        return;
    }
    const int iTarget = ItemContainer::Instance().FindFreeSlot(pkItem);
    if (iTarget < 0) {
        Tell(StorageText(kBagFullText));
        return;
    }
    pkGame->SendItemRelocateReq(StorageLocation(iSlot),
                                ItemLocation::Make(ItemLocation::kBag, static_cast<std::uint16_t>(iTarget)));
    StorageMoveSound(pkItem);
}

// Tests the drop, picks a split or a relocation and sends it. False means that no request went
// out, even where a message or sound was given.
bool StorageWin::OnDrop(const DropContents& kDrop, std::int32_t iSlot) {
    GameFrameWork* pkGame = Game();
    if (!pkGame || iSlot < 0 || static_cast<std::size_t>(iSlot) >= kSlotCount) {
        return false;
    }
    // Stands before the general source test, which would turn this drag away without telling the
    // player why.
    if (kDrop.m_iLocation == kSourcePremiumAction) {
        Tell(StorageText2(kPremiumRefusedText2));
        return false;
    }
    if (kDrop.m_iKind != DropContents::KIND_ITEM ||
        (kDrop.m_iLocation != kSourceBag && kDrop.m_iLocation != kSourceStorage)) {
        return false;
    }
    const bool bFromBag = kDrop.m_iLocation == kSourceBag;
    const std::int32_t iIndex = kDrop.m_iSlot;
    if (iIndex < 0) {
        return false;
    }
    // The source index is used as it came, since a storage drag already holds the index over all
    // tabs. Only the target is worked out from the current tab.
    const std::uint16_t usSource =
        ItemLocation::Make(bFromBag ? ItemLocation::kBag : ItemLocation::kStorage, static_cast<std::uint16_t>(iIndex));
    const std::uint16_t usTarget = StorageLocation(iSlot);
    Item* pkItem = bFromBag ? ItemContainer::Instance().GetBagItem(static_cast<std::uint32_t>(iIndex))
                            : ItemStorage::Instance().GetItem(static_cast<std::uint32_t>(iIndex));
    if (!pkItem) {
        return false;
    }
    // A split drag carries fewer pieces than its stack: the pieces go, the rest stays.
    if (kDrop.m_iCount > 0 && pkItem->GetCount() > 1 && static_cast<std::uint32_t>(kDrop.m_iCount) < pkItem->GetCount()) {
        // Pieces dropped back on their own stack need no request.
        if (usSource == usTarget) {
            return false;
        }
        pkGame->SendItemSplitReq(usSource, usTarget, static_cast<std::uint32_t>(kDrop.m_iCount));
        StorageMoveSound(pkItem);
        return true;
    }
    if (bFromBag && pkItem->GetInfo()) {
        // For a whole bag item the inventory window has a say: when MayStore refuses, the drop
        // ends without a request.
        auto* pkInventory = dynamic_cast<InventoryWin*>(pkGame->GetWin(GameWinSlot::InventoryWin));
        if (pkInventory && !pkInventory->MayStore(pkItem)) {
            return false;
        }
    }
    // Played before the same-slot test, so an icon put back in its place also sounds, though
    // nothing is sent.
    StorageMoveSound(pkItem);
    if (usSource == usTarget) {
        return false;
    }
    pkGame->SendItemRelocateReq(usSource, usTarget);
    return true;
}

// Opens the money dialog with the command its answer should come back under. Deposit and
// withdrawal share the dialog, so caption and message are set anew each time.
void StorageWin::AskMoney(std::int32_t iOkCommand, std::uint32_t uiCaption, std::uint32_t uiMessage) {
    if (!m_pkMoneyWin) {
        return;
    }
    m_pkMoneyWin->Open(this, iOkCommand, 0, "");
    m_pkMoneyWin->SetCaption(StorageText(uiCaption));
    m_pkMoneyWin->SetMessage(StorageText(uiMessage));
}

// The meaning of data depends on the command: a slot index for clicks, a piece count for a split
// and the address of a 64-bit amount for money answers.
void StorageWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    GameFrameWork* pkGame = Game();
    switch (iId) {
    case CMD_SLOT:
        PressSlot(static_cast<std::int32_t>(data));
        return;
    case CMD_SLOT_RIGHT:
        MoveToBag(static_cast<std::int32_t>(data));
        return;
    case CMD_CLOSE_OTHER:
    case CMD_CLOSE:
        if (pkGame) {
            pkGame->CloseStorageWin();
        }
        return;
    case CMD_TAB:
    case CMD_TAB + 1:
    case CMD_TAB + 2:
    case CMD_TAB + 3:
        SelectTab(iId - CMD_TAB);
        return;
    case CMD_DEPOSIT:
        AskMoney(CMD_DEPOSIT_AMOUNT, kDepositText, kDepositMessage);
        return;
    case CMD_WITHDRAW:
        AskMoney(CMD_WITHDRAW_AMOUNT, kWithdrawText, kWithdrawMessage);
        return;
    case CMD_DEPOSIT_AMOUNT:
    case CMD_WITHDRAW_AMOUNT:
        if (pkGame && data != 0) {
            // Read at once through the pointer, which is not kept. Zero and negative amounts send
            // nothing.
            const auto iAmount = *reinterpret_cast<const std::int64_t*>(data);
            if (iAmount > 0) {
                // 12/28 (deposit) or 12/30 (withdrawal): the 64-bit amount in copper.
                std::uint8_t aucBody[8];
                for (std::size_t i = 0; i < sizeof(aucBody); ++i) {
                    // Writes the lowest byte first whatever the machine's byte order: 258 becomes
                    // 2, 1 and six zeros.
                    aucBody[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(iAmount) >> (8 * i));
                }
                pkGame->SendZoneMessage(12, iId == CMD_DEPOSIT_AMOUNT ? 28 : 30, aucBody, sizeof(aucBody));
            }
        }
        return;
    case CMD_SPLIT_AMOUNT:
        // A count of zero or less starts no drag. The remembered slot is cleared either way, so a
        // second answer cannot start a drag from an old slot.
        if (data > 0 && m_iSplitSlot >= 0) {
            StartDrag(m_iSplitSlot, static_cast<std::uint32_t>(data));
        }
        m_iSplitSlot = -1;
        return;
    default:
        // CMD_HELP: the "NPCBank" page of the play guide waits for the play guide window.
        return;
    }
}
