/*
 * Builds the storage window from its layout, mirrors the GuildTournamentStorage store in slot
 * icons and turns clicks and drops into server requests. Clicks and dialog answers arrive in
 * OnCommand, which starts a drag, asks for a count, moves an item to the bag or withdraws money.
 * Drops arrive at a slot icon, which hands them to its parent's OnDrop. The requests leave the
 * icons as they are; RefreshItems and ClearSlot change them, while Update reads the money afresh
 * each time. The split flag ties together a shift click, the count answer and the drop that
 * follows.
 */
#include "windows/guild/GuildTournamentStorageWin.h"

#include "data/CheckedFormat.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/ItemLocation.h"
#include "data/Money.h"
#include "data/TextData.h"
#include "effects/SoundMgr.h"
#include "game/DialogWinViews.h"
#include "game/GameFrameWork.h"
#include "game/GameWindowSet.h"
#include "game/GuildTournamentStorage.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowMessages.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/guild/GuildTask.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr std::uint32_t kGTStoreTexture = 4;
constexpr std::uint32_t kGTStoreHelpTexture = 24;
constexpr int kGTStoreCentre = 5;
constexpr int kGTStoreMoneyAlign = 6;
constexpr std::int32_t kGTStoreDrawShift = 60;
constexpr std::uint16_t kGTStoreDepartment = 29;
const NiColorA kGTStoreTitleColour(1.0f, 1.0f, 0.0f, 1.0f);
const NiColorA kGTStoreWhite(1.0f, 1.0f, 1.0f, 1.0f);

// A null lookup becomes an empty string, so callers can pass the result straight on to controls,
// dialogs and messages.
const char* GTStoreText(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

// Silent without a sound manager or an item, which lets OnDrop pass on the drop's item pointer
// unchecked.
void GTStoreMoveSound(const Item* pkItem) {
    SoundMgr* pkSound = SoundMgr::GetInstance();
    if (pkSound && pkItem) {
        pkSound->PlayItemMoveSound(pkItem->GetItemId());
    }
}

// The cast keeps 16 bits, so the slot must be checked before: -1 would turn into 65535.
// MoveToInventory does it through GTStoreItem, OnDrop through its own range test.
std::uint16_t GTStoreLocation(std::int32_t iSlot) {
    return ItemLocation::Make(ItemLocation::kGuildStorage, static_cast<std::uint16_t>(iSlot));
}

// The sign is tested before the cast, because -1 as a size_t would be a huge index. The upper end
// is left to the store.
Item* GTStoreItem(std::int32_t iSlot) {
    return iSlot < 0 ? nullptr : GuildTournamentStorage::Instance().GetItem(static_cast<std::size_t>(iSlot));
}

// A disabled text over the layout node (frame-relative), dy pixels lower.
RkWinText* GTStoreTextAt(NiNode* pkLayout, const char* pcNode, std::int32_t fx, std::int32_t fy, RkWin* pkParent,
                         int iAlign, const NiColorA& kColour, std::int32_t dy) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    // Without the layout node there is no text and the caller gets null, so each use of the result
    // tests it.
    if (!GetLayoutNodeRect(pkLayout, pcNode, x, y, w, h)) {
        return nullptr;
    }
    // Layout rectangles count from the layout's origin, children from the frame. A node at (130,
    // 50) in a frame at (100, 40) with dy 2 lands at (30, 12). A width or height below 1 is raised
    // to 1 before the unsigned cast, which would turn a negative one into a huge size.
    RkWinText* pkText = RkWinText::New(x - fx, y - fy + dy, static_cast<std::uint32_t>(std::max(w, 1)),
                                       static_cast<std::uint32_t>(std::max(h, 1)), GetFontByIndex(0), pkParent,
                                       nullptr, 0);
    if (pkText) {
        pkText->SetAlign(iAlign);
        pkText->SetColor(kColour);
        pkText->Enable(false);
    }
    return pkText;
}

// Lets the generic slot builder create this window's own icon type: CreateIconSlot passes on only
// position and parent, so the maker carries the slot index.
class GTStoreSlotMaker : public UIUtil::IconMaker {
public:
    explicit GTStoreSlotMaker(std::int32_t iSlot) : m_iSlot(iSlot) {}
    RkWinLRBut* Create(std::int32_t x, std::int32_t y, NiNode* pkParent) override {
        return GTStorageInvWin::New(x, y, m_iSlot, pkParent);
    }

private:
    std::int32_t m_iSlot;
};

} // namespace

// ---- a slot ----------------------------------------------------------------------------------

GTStorageInvWin* GTStorageInvWin::New(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent) {
    return NewRegisteredWindow<GTStorageInvWin>(
        [&](GTStorageInvWin& kIcon) { return kIcon.CreateSlot(x, y, iSlot, pkParent); });
}

bool GTStorageInvWin::CreateSlot(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent) {
    if (!ItemIcon::Create(x, y, pkParent)) {
        return false;
    }
    // Until this line the index is -1, a value OnDrop refuses, so an icon whose creation failed
    // cannot name a slot.
    m_iSlot = iSlot;
    SetDropTarget(true);
    return true;
}

void GTStorageInvWin::ShowItem(Item* pkItem) {
    // Emptied first: an item the view table lacks leaves the slot empty, not showing the
    // item that was there before.
    SetItem(nullptr, true);
    SetItem(pkItem, true);
    // An empty slot is hidden and still takes drops.
    Show(pkItem != nullptr);
    Enable(true);
    SetDropTarget(true);
}

// More than a question: the parent's OnDrop acts on the drop at once. True means that a request
// was sent or that the count dialog was asked for. A parent of another type or a drag without
// contents is refused.
bool GTStorageInvWin::CanDropHere(RkWinDrop* pkDrag, std::int32_t, std::int32_t) {
    auto* pkStorage = dynamic_cast<GuildTournamentStorageWin*>(GetParentWin());
    if (!pkStorage || !pkDrag || !pkDrag->m_pkContents) {
        return false;
    }
    return pkStorage->OnDrop(*pkDrag->m_pkContents, m_iSlot);
}

// ---- the window ------------------------------------------------------------------------------

GuildTournamentStorageWin::GuildTournamentStorageWin() {
    // The drag record is wired once to this window and to its own contents member, so StartDrag
    // has only to fill the contents and publish the record. Both pointers lead into this object,
    // which therefore must keep its address.
    m_kDrag.m_pkSource = this;
    m_kDrag.m_pkContents = &m_kDragContents;
}

GuildTournamentStorageWin::~GuildTournamentStorageWin() {
    // The manager's drag pointer may still lead to this window's member and would dangle after
    // destruction. A drag that belongs to another window is left alone.
    if (RkWinMgr::ms_pkDrag == &m_kDrag) {
        RkWinMgr::ms_pkDrag = nullptr;
    }
}

GuildTournamentStorageWin* GuildTournamentStorageWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GuildTournamentStorageWin>(pkOwner);
}

GameFrameWork* GuildTournamentStorageWin::Game() const {
    return GameFrameWork::Find();
}

bool GuildTournamentStorageWin::Create(IDirectMessenger* pkOwner) {
    NiSourceTexture* pkTexture = GetInterfaceTexture(kGTStoreTexture);
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    std::int32_t nx = 0, ny = 0, nw = 0, nh = 0;
    // The rectangles of "WinTitle" and "Text01" overwrite each other, as these calls only test
    // that the nodes exist. The frame comes last in the chain, so a layout lacking one of them
    // fails before a frame is built.
    if (!pkTexture || !LoadLayout("Game\\GuildTStore.nif", spLayout) ||
        !GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h) ||
        !GetLayoutNodeRect(spLayout, "WinTitle", nx, ny, nw, nh) ||
        !GetLayoutNodeRect(spLayout, "Text01", nx, ny, nw, nh) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "GuildTournamentStorageWin", pkTexture)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    // With the frame's corner as origin the builder can place controls relative to the window, as
    // GTStoreTextAt does by subtracting fx and fy.
    kBuilder.SetOrigin(fx, fy);
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, nullptr);
    kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr,
                       GetInterfaceTexture(kGTStoreHelpTexture));
    if (RkWinSpr* pkPanel = kBuilder.CreateSpr("Panel01", nullptr)) {
        pkPanel->Enable(false);
    }
    kBuilder.CreateSpr("Panel02", nullptr);
    kBuilder.CreateSpr("IconSlot", nullptr);
    if (RkWinText* pkTitle =
            GTStoreTextAt(spLayout, "WinTitle", fx, fy, this, kGTStoreCentre, kGTStoreTitleColour, 2)) {
        pkTitle->SetText(GTStoreText(kTitleText));
    }
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        char acNode[32];
        // The index counts from 0, the layout nodes from 1: index 0 is "IconSlot001" and index 35
        // is "IconSlot036".
        std::snprintf(acNode, sizeof(acNode), "IconSlot%03zu", i + 1);
        GTStoreSlotMaker kMaker(static_cast<std::int32_t>(i));
        // The index given here comes back as the data of CMD_SLOT and CMD_SLOT_RIGHT. It must
        // equal the index held by the maker, which the icon uses for drops.
        auto* pkSlot = dynamic_cast<GTStorageInvWin*>(
            kBuilder.CreateIconSlot(acNode, static_cast<std::intptr_t>(i), CMD_SLOT, CMD_SLOT_RIGHT, kMaker));
        // A slot that cannot be made fails the whole window, whereas the title, tab, withdraw
        // button and money fields may be absent.
        if (!pkSlot) {
            return false;
        }
        pkSlot->ShowItem(nullptr);
        pkSlot->SetMarked(true);
        m_apSlots[i] = pkSlot;
    }
    if (RkWinBut* pkTab = kBuilder.CreateBut(CMD_TAB, "Tab01_Off", "Tab01_Dis", "Tab01_On", nullptr, nullptr)) {
        pkTab->SetTooltipWin(GetSharedTooltipWin());
        pkTab->SetTooltipText(GTStoreText(kTabTip));
    }
    if (RkWinSpr* pkNumber = kBuilder.CreateSpr("Num01", nullptr)) {
        pkNumber->Enable(false);
    }
    if (RkWinBut* pkDraw = kBuilder.CreateBut(CMD_WITHDRAW, "DrawNor", "DrawClick", "DrawOver", nullptr, nullptr)) {
        // The button moves 60 pixels right of its layout place, for example from x 100 to 160. Its
        // label is a child at (0, 0), so it moves along.
        pkDraw->SetPos(pkDraw->GetX() + kGTStoreDrawShift, pkDraw->GetY());
        m_pkWithdrawLabel = RkWinText::New(0, 0, pkDraw->GetWidth(), pkDraw->GetHeight(), GetFontByIndex(0), pkDraw,
                                           nullptr, 0);
        if (m_pkWithdrawLabel) {
            m_pkWithdrawLabel->SetAlign(kGTStoreCentre);
            m_pkWithdrawLabel->SetText(GTStoreText(kWithdrawText));
            m_pkWithdrawLabel->Enable(false);
        }
    }
    static constexpr const char* kCoins[4] = {"Gem", "Gold", "Silver", "Copper"};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string kCoin(kCoins[i]);
        m_apMoneyTexts[i] = kBuilder.CreateSprWithText((kCoin + "Input").c_str(), "", 0, kGTStoreWhite,
                                                       kGTStoreMoneyAlign, nullptr, 0, 0);
        // These buttons post command 0, for which OnCommand has no case, so a click on them does
        // nothing here.
        kBuilder.CreateBut(0, (kCoin + "Btn").c_str(), nullptr, nullptr, nullptr, nullptr);
    }
    m_pkValuesText = GTStoreTextAt(spLayout, "Text01", fx, fy, this, kGTStoreCentre, kGTStoreTitleColour, 2);
    // Must come after the values text is made, since SetValues does nothing while that pointer is
    // null.
    SetValues(0, 0);
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.2f, 0.5f);
    return true;
}

void GuildTournamentStorageWin::Tell(const char* pcText) {
    if (GameFrameWork* pkGame = Game()) {
        pkGame->ShowSystemMessage(pcText);
    }
}

void GuildTournamentStorageWin::RefreshItems() {
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        if (m_apSlots[i]) {
            m_apSlots[i]->ShowItem(GTStoreItem(static_cast<std::int32_t>(i)));
        }
    }
}

// The window shows the values even when there is no guild task to keep them.
void GuildTournamentStorageWin::TakeStorageValues(std::int32_t iFirst, std::int32_t iSecond) {
    if (GuildTask* pkGuild = GuildTask::GetInstance()) {
        pkGuild->SetStorageValues(iFirst, iSecond);
    }
    SetValues(iFirst, iSecond);
}

void GuildTournamentStorageWin::SetValues(std::int32_t iFirst, std::int32_t iSecond) {
    if (m_pkValuesText) {
        const char* pcFormat = TextData2::GetText(kValuesText2);
        // The format comes from the text table, so it goes through the checked formatter, and a
        // null format gives an empty line. Both values are widened to 64 bits and keep their sign.
        m_pkValuesText->SetText(FormatChecked(pcFormat ? pcFormat : "",
                                              {FormatArg(static_cast<std::int64_t>(iFirst)),
                                               FormatArg(static_cast<std::int64_t>(iSecond))})
                                    .c_str());
    }
}

void GuildTournamentStorageWin::ClearSlot(std::uint8_t ucSlot) {
    // The slot number is tested against the array size before it is used: 35 is the last one
    // taken, and 36 and above are ignored. Only the icon is emptied, so a later RefreshItems shows
    // whatever the store still holds there.
    if (ucSlot < kSlotCount && m_apSlots[ucSlot]) {
        m_apSlots[ucSlot]->ShowItem(nullptr);
    }
}

void GuildTournamentStorageWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // The store keeps signed copper; a negative amount shows as nothing held.
    const std::int64_t llMoney = GuildTournamentStorage::Instance().GetMoney();
    const std::uint64_t ulMoney = llMoney > 0 ? static_cast<std::uint64_t>(llMoney) : 0;
    // One copper total is split into four display parts, in the same order as the money texts. As
    // this runs on every Update, a changed balance shows without a separate call.
    const std::uint64_t aulParts[4] = {GetMoneyGem(ulMoney), GetMoneyGold(ulMoney), GetMoneySilver(ulMoney),
                                       GetMoneyCopper(ulMoney)};
    for (std::size_t i = 0; i < 4; ++i) {
        if (m_apMoneyTexts[i]) {
            m_apMoneyTexts[i]->SetTextFormat("%llu", static_cast<unsigned long long>(aulParts[i]));
        }
    }
}

void GuildTournamentStorageWin::OnClose() {
    RkWinFrame::OnClose();
    GameFrameWork::SetInventoryMode(0);
    if (GameFrameWork* pkGame = Game()) {
        pkGame->SendZoneMessage(kGTStoreDepartment, kClosedCommand, nullptr, 0);
    }
}

void GuildTournamentStorageWin::StartDrag(std::int32_t iSlot, std::uint32_t uiCount) {
    // Looked up again by slot, because a count question may have been open since the click and the
    // item may be gone by now.
    Item* pkItem = GTStoreItem(iSlot);
    if (!pkItem) {
        return;
    }
    // Reset first so that fields not set below, such as the shop record or the lock, cannot carry
    // over from an earlier drag.
    m_kDragContents = DropContents();
    m_kDragContents.m_iLocation = kSourceStorage;
    m_kDragContents.m_iSlot = iSlot;
    m_kDragContents.m_iKind = DropContents::KIND_ITEM;
    m_kDragContents.m_pkItem = pkItem;
    // Holds the whole stack after a plain click, or just the answered part after a split question.
    m_kDragContents.m_iCount = static_cast<std::int32_t>(uiCount);
    // Published after the contents are filled, so whoever reads the current drag finds it
    // complete.
    RkWinMgr::ms_pkDrag = &m_kDrag;
    GTStoreMoveSound(pkItem);
}

// The answer returns through OnCommand with iKind as the command id and the count as data, so each
// kind needs its own case there.
void GuildTournamentStorageWin::OpenCount(std::int32_t iKind, std::uint32_t uiBound, std::uint32_t uiCaption) {
    if (GameFrameWork* pkGame = Game()) {
        pkGame->OpenDivideWin(this, iKind, uiBound, GTStoreText(uiCaption), kDivideMode);
    }
}

void GuildTournamentStorageWin::PickUp(std::int32_t iSlot) {
    // Cleared on every click. An abandoned split would otherwise let the next whole-stack drag
    // pass as a split inside the storage.
    m_bSplitPending = false;
    Item* pkItem = GTStoreItem(iSlot);
    if (platform::IsVirtualKeyDown(platform::VK_SHIFT)) {
        // A single piece cannot be split: no question and no drag.
        if (pkItem && pkItem->GetCount() >= 2) {
            m_bSplitPending = true;
            // The answer brings only a count, so the slot has to be remembered here.
            m_iSplitSlot = iSlot;
            // The bound is one less than the stack, so at least one piece stays behind: a stack of
            // 10 asks for up to 9.
            OpenCount(CMD_SPLIT_COUNT, pkItem->GetCount() - 1, kSplitCaption);
        }
        return;
    }
    if (pkItem) {
        StartDrag(iSlot, pkItem->GetCount());
    }
}

void GuildTournamentStorageWin::MoveToInventory(std::int32_t iSlot) {
    Item* pkItem = GTStoreItem(iSlot);
    GameFrameWork* pkGame = Game();
    if (!pkItem || !pkGame || !pkItem->GetInfo()) {
        return;
    }
    const int iTarget = ItemContainer::Instance().FindFreeSlot(pkItem);
    // A negative target means that no bag slot fits the item. The player is told and no request
    // goes out.
    if (iTarget < 0) {
        Tell(GTStoreText(kBagFullText));
        return;
    }
    pkGame->SendItemRelocateReq(GTStoreLocation(iSlot),
                                ItemLocation::Make(ItemLocation::kBag, static_cast<std::uint16_t>(iTarget)));
    GTStoreMoveSound(pkItem);
}

bool GuildTournamentStorageWin::OnDrop(const DropContents& kDrop, std::int32_t iSlot) {
    GameFrameWork* pkGame = Game();
    // The target slot is checked once here, before any branch casts it to a 16-bit location.
    if (!pkGame || iSlot < 0 || static_cast<std::size_t>(iSlot) >= kSlotCount) {
        return false;
    }
    if (kDrop.m_iLock == 0 && kDrop.m_iKind == DropContents::KIND_ITEM) {
        GTStoreMoveSound(kDrop.m_pkItem);
    }
    if (kDrop.m_iLocation == kSourceStorage) {
        // Only the pieces split off a stack move inside the storage, into the target slot.
        if (!m_bSplitPending) {
            return false;
        }
        // Cleared before the checks below, so one count answer is good for a single drop on a
        // slot, whether that is accepted or refused.
        m_bSplitPending = false;
        Item* pkSource = GTStoreItem(kDrop.m_iSlot);
        // The source is read from the store again, as the stack may have shrunk during the drag.
        // An empty slot, a single piece, a count of zero or less, or a drop on the same slot sends
        // nothing.
        if (!pkSource || pkSource->GetCount() <= 1 || kDrop.m_iCount <= 0 || kDrop.m_iSlot == iSlot) {
            return false;
        }
        pkGame->SendItemSplitReq(GTStoreLocation(kDrop.m_iSlot), GTStoreLocation(iSlot),
                                 static_cast<std::uint32_t>(kDrop.m_iCount));
        GTStoreMoveSound(pkSource);
        return true;
    }
    if (kDrop.m_iLocation == kSourceNpcShop) {
        const std::uint8_t* pucEntry = kDrop.m_pucVarRecord;
        if (!pucEntry) {
            return false;
        }
        // The item id lies in bytes 1 and 2 of the shop record, low byte first: 0x34 followed by
        // 0x12 gives 0x1234.
        const auto usId = static_cast<std::uint16_t>(pucEntry[1] | pucEntry[2] << 8);
        const ItemInfo kInfo = GetItemInfo(usId);
        if (!kInfo) {
            return false;
        }
        // With shift held the player is asked for a count up to the item's stack limit, and the id
        // waits in m_usBuyItemId for the answer. Without it a full stack is ordered at once, for
        // example 50 of an item that stacks to 50.
        if (platform::IsVirtualKeyDown(platform::VK_SHIFT)) {
            m_usBuyItemId = usId;
            OpenCount(CMD_BUY_COUNT, kInfo.GetMaxStack(), kBuyCaption);
        } else {
            pkGame->SendNpcShopBuyReq(usId, kInfo.GetMaxStack());
        }
        return true;
    }
    // Nothing else is put into the tournament storage.
    Tell(GTStoreText(kRefusedText));
    return false;
}

// What data means depends on the command: a slot index for clicks, a count for the two quantity
// answers and an address for the money answer.
void GuildTournamentStorageWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    GameFrameWork* pkGame = Game();
    switch (iId) {
    case CMD_SLOT:
        PickUp(static_cast<std::int32_t>(data));
        return;
    case CMD_SLOT_RIGHT:
        MoveToInventory(static_cast<std::int32_t>(data));
        return;
    case CMD_CLOSE:
        // Closing tells the server and leaves the storage's inventory mode (OnClose).
        CloseGameWin(this);
        return;
    case CMD_WITHDRAW:
        if (pkGame) {
            pkGame->OpenMoneyWin(this, CMD_WITHDRAW_AMOUNT, 0, GTStoreText(kWithdrawText),
                                 GTStoreText(kWithdrawMessage));
        }
        return;
    case CMD_WITHDRAW_AMOUNT:
        // Data is a pointer here, so zero means there is no amount to read.
        if (pkGame && data != 0) {
            // 12/38: the 64-bit amount in copper.
            const auto ulAmount = *reinterpret_cast<const std::uint64_t*>(data);
            std::uint8_t aucBody[8];
            for (std::size_t i = 0; i < sizeof(aucBody); ++i) {
                // Written byte by byte, low byte first, so the message does not depend on the
                // machine's byte order: 1000 (0x3E8) becomes E8 03 and six zero bytes.
                aucBody[i] = static_cast<std::uint8_t>(ulAmount >> (8 * i));
            }
            pkGame->SendZoneMessage(12, kWithdrawCommand, aucBody, sizeof(aucBody));
        }
        return;
    case CMD_SPLIT_COUNT:
        // The pending flag stays set while the split part is dragged, because OnDrop needs it to
        // accept the move. A count of zero or less drops the split.
        if (data > 0 && m_bSplitPending) {
            StartDrag(m_iSplitSlot, static_cast<std::uint32_t>(data));
        } else {
            m_bSplitPending = false;
        }
        return;
    case CMD_BUY_COUNT:
        if (pkGame && data > 0 && m_usBuyItemId != 0xFFFF) {
            pkGame->SendNpcShopBuyReq(m_usBuyItemId, static_cast<std::uint32_t>(data));
        }
        // Forgotten after any answer, so a repeated answer cannot order the same item again.
        // 0xFFFF stands for no item.
        m_usBuyItemId = 0xFFFF;
        return;
    case CMD_HELP:
        if (pkGame) {
            pkGame->ShowPlayGuide("GuildTStore");
        }
        return;
    // The tab button's command also ends here and has no effect.
    default:
        return;
    }
}
