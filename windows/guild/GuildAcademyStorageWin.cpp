/*
 * Builds the academy storage window from a layout and turns clicks, drags and typed amounts into
 * server requests. Slot icons send their page-relative index to OnCommand, which passes it to
 * PressSlot or MoveToBag; SlotLocation adds the page before a request goes out. A drag lives in
 * m_kDropContents and m_kDrop, filled by StartDrag and read back by DropOnSlot when an icon is
 * hit. Nothing here writes to the store: RefreshSlots puts its items into the icons, and Update
 * reads its money on each call. Create has to succeed before the icons can be refreshed, and
 * SelectPage sets m_iPage before it refreshes them.
 */
#include "windows/guild/GuildAcademyStorageWin.h"

#include "data/ByteFields.h"
#include "data/ItemAuthority.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/ItemLocation.h"
#include "data/Money.h"
#include "data/TextData.h"
#include "effects/SoundMgr.h"
#include "game/GameFrameWork.h"
#include "app/NetMgr.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowMessages.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/guild/AcademyStorageModel.h"
#include "windows/guild/GuildAcademyListWin.h"
#include "windows/guild/GuildAcademyTask.h"
#include "windows/guild/GuildTask.h"
#include "windows/items/ItemInfoWin.h"
#include "windows/items/MoneyWin.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Indices for GetInterfaceTexture. Create gives up without the first, which dresses the frame; it
// does not test the second, which goes to the theme sprite.
constexpr std::uint32_t kAcademyStorageTexture = 4;
constexpr std::uint32_t kAcademyStorageTheme = 19;
constexpr int kAcademyStorageCentred = 5;
constexpr int kAcademyStorageMoneyAlign = 6;

const NiColorA kAcademyStorageTitle(1.0f, 1.0f, 0.0f, 1.0f);

// A disabled caption over a frame-relative rectangle.
RkWinText* AcademyStorageText(RkWin* pkParent, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                              int iAlign, const char* pcText) {
    // The sizes become unsigned here, so they are raised to at least 1 first: a layout width of -3
    // would otherwise turn into 4294967293.
    RkWinText* text = RkWinText::New(x, y, static_cast<std::uint32_t>(std::max(w, 1)),
                                     static_cast<std::uint32_t>(std::max(h, 1)), GetFontByIndex(0), pkParent,
                                     nullptr, 0);
    if (text) {
        text->SetAlign(iAlign);
        text->SetText(pcText ? pcText : "");
        text->Enable(false);
    }
    return text;
}

// Keyed by the item id. A null item or a missing sound manager just stays silent, so callers need
// no test of their own.
void AcademyStorageMoveSound(const Item* pkItem) {
    SoundMgr* sound = SoundMgr::GetInstance();
    if (sound && pkItem) {
        sound->PlayItemMoveSound(pkItem->GetItemId());
    }
}

// 12/11: the item at one location moves to another.
void SendAcademyItemMove(std::uint16_t usFrom, std::uint16_t usTo) {
    std::uint8_t body[4];
    PutU16(body, usFrom);
    PutU16(body + 2, usTo);
    NetMgr::Instance().SendToZone(12, 11, body, sizeof(body));
}

// 12/13: that many pieces of a stack move to another location.
void SendAcademyItemSplit(std::uint16_t usFrom, std::uint16_t usTo, std::uint32_t uiCount) {
    // Eight bytes: source at 0, target at 2, count at 4. The count has to be smaller than the
    // stack; DropOnSlot sends a whole stack through SendAcademyItemMove instead.
    std::uint8_t body[8];
    PutU16(body, usFrom);
    PutU16(body + 2, usTo);
    PutU32(body + 4, uiCount);
    NetMgr::Instance().SendToZone(12, 13, body, sizeof(body));
}

// Decides whether items and money may leave or be rearranged. Without a client guild the answer is
// false, so every caller refuses by default.
bool AcademyStorageIsGuildMaster() {
    const CClientGuild* guild = GuildTask::GetClientGuild();
    return guild && guild->IsMaster();
}

bool AcademyStorageInGuild() {
    const CClientGuild* guild = GuildTask::GetClientGuild();
    return guild && guild->IsGuildActive();
}

} // namespace

// ---- a slot ---------------------------------------------------------------------------------

GuildAcademyStorageInvWin* GuildAcademyStorageInvWin::New(std::int32_t x, std::int32_t y, std::int32_t iIndex,
                                                          NiNode* pkParent) {
    // CreateSlot runs as the creation step inside the factory. The window's Create tests the
    // result for null and fails as a whole if one slot is missing.
    return NewRegisteredWindow<GuildAcademyStorageInvWin>(
        [&](GuildAcademyStorageInvWin& icon) { return icon.CreateSlot(x, y, iIndex, pkParent); });
}

// iIndex is the icon's place on the page, 0 to 35, and never changes. Left and right clicks both
// carry it as command data, so OnCommand receives a page-relative index and not a store slot.
bool GuildAcademyStorageInvWin::CreateSlot(std::int32_t x, std::int32_t y, std::int32_t iIndex, NiNode* pkParent) {
    if (!ItemIcon::Create(x, y, pkParent)) {
        return false;
    }
    m_iSlotIndex = iIndex;
    SetCommandData(static_cast<std::intptr_t>(iIndex));
    SetRightCommandData(static_cast<std::intptr_t>(iIndex));
    SetDropTarget(true);
    SetItem(nullptr, true);
    return true;
}

// Performs the drop as well as testing it: DropOnSlot sends the request, and true means one went
// out. Calling this just to ask whether a drop is possible would move the item. The parent must be
// the storage window, since the page needed for the target is known there.
bool GuildAcademyStorageInvWin::CanDropHere(RkWinDrop* pkDrag, std::int32_t, std::int32_t) {
    auto* storage = dynamic_cast<GuildAcademyStorageWin*>(GetParentWin());
    if (!storage || !pkDrag || !pkDrag->m_pkContents) {
        return false;
    }
    return storage->DropOnSlot(*pkDrag->m_pkContents, m_iSlotIndex);
}

void GuildAcademyStorageInvWin::ShowTooltip() {
    ItemInfoWin* info = ItemInfoWin::GetInstance();
    if (!info || !GetItem()) {
        return;
    }
    // The item info window is shared, so it is filled with this slot's item right before it is
    // shown; otherwise it could still describe the item of another slot. Empty slots returned
    // above and get no tooltip.
    info->SetItem(GetItem());
    SetTooltipText("");
    SetTooltipWin(info);
    RkWin::ShowTooltip();
}

// ---- the window -----------------------------------------------------------------------------

GuildAcademyStorageWin::GuildAcademyStorageWin() {
    // One drag record serves every drag of this window. It points at a member of the same object,
    // so the window has to stay where it was built.
    m_kDrop.m_pkSource = this;
    m_kDrop.m_pkContents = &m_kDropContents;
}

GuildAcademyStorageWin::~GuildAcademyStorageWin() {
    // The window manager holds a plain pointer to the drag inside this object. It is cleared if
    // the window goes in the middle of a drag, or it would dangle. A drag started by another
    // window is left alone.
    if (RkWinMgr::ms_pkDrag == &m_kDrop) {
        RkWinMgr::ms_pkDrag = nullptr;
    }
    // The money window was made for pkOwner and not as a child of this window, so it is destroyed
    // here explicitly.
    if (RkWinMgr* manager = RkWinMgr::GetInstance(); manager && m_pkMoneyWin) {
        manager->Destroy(m_pkMoneyWin);
    }
}

GuildAcademyStorageWin* GuildAcademyStorageWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GuildAcademyStorageWin>(pkOwner);
}

// Works in two stages: first everything the window cannot do without is looked up, then the frame
// and its parts are made. The texture, the layout, "Frame", "WinTitle" and all 36 slot nodes are
// required; tabs, coin fields and most sprites may be absent and leave null members that later
// code tests.
bool GuildAcademyStorageWin::Create(IDirectMessenger* pkOwner) {
    NiSourceTexture* texture = GetInterfaceTexture(kAcademyStorageTexture);
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    std::int32_t tx = 0, ty = 0, tw = 0, th = 0;
    if (!texture || !LoadLayout("Game\\NPCBank.nif", spLayout) || !GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h) ||
        !GetLayoutNodeRect(spLayout, "WinTitle", tx, ty, tw, th)) {
        return false;
    }
    // All slot rectangles are read before the frame exists, so a layout lacking a slot fails
    // before any window is made. Node names count from 1: i = 0 is IconSlot001 and i = 35 is
    // IconSlot036.
    std::array<std::array<std::int32_t, 2>, kSlotCount> slotAt{};
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        char node[32];
        std::snprintf(node, sizeof(node), "IconSlot%03zu", i + 1);
        if (!GetLayoutNodeRect(spLayout, node, slotAt[i][0], slotAt[i][1], w, h)) {
            return false;
        }
    }
    if (!CreateFrameFromLayout(spLayout, "Frame", pkOwner, "StorageWin", texture)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    // Layout rectangles are absolute while children are placed relative to the frame. The builder
    // gets the frame's corner as origin; code that places a window by hand subtracts fx and fy
    // itself. With the frame at x 100, a slot node at 130 gives an icon at 31, with its one pixel
    // inset.
    kBuilder.SetOrigin(fx, fy);
    NiSourceTexture* theme = GetInterfaceTexture(kAcademyStorageTheme);
    if (RkWinSpr* sprite = kBuilder.CreateSpr("Theme", theme)) {
        sprite->Enable(false);
    }
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, nullptr);
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, nullptr);
    }
    if (RkWinSpr* panel = kBuilder.CreateSpr("Panel01", nullptr)) {
        panel->Enable(false);
    }
    kBuilder.CreateSpr("Panel02", nullptr);
    if (RkWinText* title = AcademyStorageText(this, tx - fx, ty - fy + 2, tw, th, kAcademyStorageCentred,
                                              AcademyWinText(kTitleText))) {
        title->SetColor(kAcademyStorageTitle);
    }
    kBuilder.CreateSpr("IconSlot", nullptr);
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        char node[32];
        std::snprintf(node, sizeof(node), "IconSlot%03zu", i + 1);
        kBuilder.CreateSpr(node, nullptr);
        GuildAcademyStorageInvWin* slot = GuildAcademyStorageInvWin::New(
            slotAt[i][0] - fx + 1, slotAt[i][1] - fy + 1, static_cast<std::int32_t>(i), this);
        if (!slot) {
            return false;
        }
        // Both click commands are shared by all slots; the index set in CreateSlot tells them
        // apart.
        slot->SetCommandId(CMD_SLOT);
        slot->SetRightCommandId(CMD_SLOT_RIGHT);
        slot->SetTooltipWin(ItemInfoWin::GetInstance());
        slot->SetMarked(true);
        m_apkSlot[i] = slot;
    }
    // A tab is made of up to four parts: the Off picture is the button itself, Dis and On are
    // overlays laid over it, and Num is its number. The overlays start hidden and disabled.
    for (std::size_t i = 0; i < kPageCount; ++i) {
        char off[16], dis[16], on[16], num[16];
        std::snprintf(off, sizeof(off), "Tab%02zu_Off", i + 1);
        std::snprintf(dis, sizeof(dis), "Tab%02zu_Dis", i + 1);
        std::snprintf(on, sizeof(on), "Tab%02zu_On", i + 1);
        std::snprintf(num, sizeof(num), "Num%02zu", i + 1);
        std::int32_t x = 0, y = 0;
        if (RkSprDataPtr spData = CreateSprDataFromLayout(spLayout, off, x, y, nullptr)) {
            // The command is CMD_PAGE plus the page, so OnCommand gets the page back by
            // subtracting: 17 - 16 = 1 is the second page.
            m_apkPageTab[i] = GuildAcademyStorageTabWin::New(x - fx, y - fy, spData, this,
                                                             CMD_PAGE + static_cast<std::int32_t>(i));
            if (m_apkPageTab[i]) {
                m_apkPageTab[i]->SetTooltipWin(GetSharedTooltipWin());
            }
        }
        for (auto [node, sprite] : {std::pair{dis, &m_apkPageDis[i]}, std::pair{on, &m_apkPageOn[i]}}) {
            *sprite = kBuilder.CreateSpr(node, nullptr);
            if (*sprite) {
                (*sprite)->Enable(false);
                (*sprite)->Show(false);
            }
        }
        if (RkWinSpr* number = kBuilder.CreateSpr(num, nullptr)) {
            number->Enable(false);
        }
    }
    // The starting look matches m_iPage = 0. The Dis overlay of the second tab lasts until the
    // first Update, which hides both.
    for (RkWinSpr* sprite : {m_apkPageOn[0], m_apkPageDis[1]}) {
        if (sprite) {
            sprite->Show(true);
        }
    }
    struct MoneyButton {
        std::int32_t m_iCommand;
        const char* m_pcPrefix;
        std::uint32_t m_uiLabel;
    };
    // The prefix selects three layout nodes, for example DrawNor, DrawClick and DrawOver. The
    // label becomes a child of the button, so its position is relative to the button and needs no
    // frame offset.
    for (const MoneyButton& button : {MoneyButton{CMD_WITHDRAW, "Draw", kWithdrawText},
                                      MoneyButton{CMD_DEPOSIT, "Pay", kDepositText}}) {
        const std::string prefix(button.m_pcPrefix);
        if (RkWinBut* made = kBuilder.CreateBut(button.m_iCommand, (prefix + "Nor").c_str(), (prefix + "Click").c_str(),
                                                (prefix + "Over").c_str(), nullptr, nullptr)) {
            AcademyStorageText(made, 0, 1, static_cast<std::int32_t>(made->GetWidth()),
                               static_cast<std::int32_t>(made->GetHeight()), kAcademyStorageCentred,
                               AcademyWinText(button.m_uiLabel));
        }
    }
    // This order fills m_apkMoneyText and has to match the order of the parts in Update, or
    // amounts would appear beside the wrong coin.
    static constexpr const char* kCoins[4] = {"Gem", "Gold", "Silver", "Copper"};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string coin(kCoins[i]);
        std::int32_t x = 0, y = 0;
        // Asked before the sprite is made because the text needs the rectangle. Without the node
        // the text stays null and Update passes over it.
        const bool field = GetLayoutNodeRect(spLayout, (coin + "Input").c_str(), x, y, w, h);
        kBuilder.CreateSpr((coin + "Input").c_str(), nullptr);
        if (field) {
            m_apkMoneyText[i] = AcademyStorageText(this, x - fx, y - fy + 1, w, h, kAcademyStorageMoneyAlign, "");
        }
        // The coin button has command 0, which OnCommand does not list, so a press falls to its
        // default and does nothing.
        kBuilder.CreateBut(0, (coin + "Btn").c_str(), nullptr, nullptr, nullptr, nullptr);
    }
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.5f);
    m_pkMoneyWin = MoneyWin::New(pkOwner);
    return true;
}

// Shows a system text by the shortest way available: directly through the game framework when that
// is the owner, otherwise as a kPostText message to the parent target. A null text becomes an
// empty one on both ways.
void GuildAcademyStorageWin::Tell(const char* pcText) {
    if (auto* game = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork)) {
        game->ShowSystemMessage(pcText ? pcText : "");
    } else if (IDirectMessenger* target = GetParentTarget()) {
        // Without the game framework the academy task hands the text on.
        target->OnMessage(GuildAcademyTask::kPostText, const_cast<char*>(pcText ? pcText : ""), this);
    }
}

// Turns an icon index into the location the server expects, using the page shown now. On the
// second page icon 5 is slot 1 * 36 + 5 = 41. Callers must pass an index already known to be 0 to
// 35.
std::uint16_t GuildAcademyStorageWin::SlotLocation(std::int32_t iIndex) const {
    return ItemLocation::Make(ItemLocation::kGuildAcademyStorage,
                              static_cast<std::uint16_t>(m_iPage * static_cast<std::int32_t>(kSlotCount) + iIndex));
}

// Answers null for an index out of range, a slot that was not made and an empty slot alike, so
// callers need a single test.
Item* GuildAcademyStorageWin::IconItem(std::int32_t iIndex) const {
    if (iIndex < 0 || static_cast<std::size_t>(iIndex) >= kSlotCount || !m_apkSlot[iIndex]) {
        return nullptr;
    }
    return m_apkSlot[iIndex]->GetItem();
}

void GuildAcademyStorageWin::OnOpen() {
    RkWinFrame::OnOpen();
    SelectPage(0);
}

void GuildAcademyStorageWin::OnClose() {
    const std::uint8_t asker = 0;
    NetMgr::Instance().SendToZone(kDepartment, kGiveUpRequest, &asker, 1);
    // Counterpart of GuildAcademyTask::StorageArrived, which sets kInventoryMode before the window
    // opens.
    GameFrameWork::SetInventoryMode(0);
}

// A page out of range changes nothing. Otherwise the On overlay of the chosen tab is the one left
// showing.
void GuildAcademyStorageWin::SelectPage(std::int32_t iPage) {
    if (iPage < 0 || static_cast<std::size_t>(iPage) >= kPageCount) {
        return;
    }
    for (std::size_t i = 0; i < kPageCount; ++i) {
        if (m_apkPageOn[i]) {
            m_apkPageOn[i]->Show(static_cast<std::int32_t>(i) == iPage);
        }
    }
    // Has to come before RefreshSlots, which computes the store slots from m_iPage; the other way
    // round the icons would show the previous page.
    m_iPage = iPage;
    RefreshSlots();
}

void GuildAcademyStorageWin::RefreshSlots() {
    // The first slot stands for the whole set: until it has been made there is nothing to refresh.
    if (!m_apkSlot[0]) {
        return;
    }
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        if (GuildAcademyStorageInvWin* slot = m_apkSlot[i]) {
            // Store slots run on across the pages: the first icon of the second page shows slot
            // 36, the last one slot 71.
            Item* item = GetAcademyStorageItem(static_cast<std::size_t>(m_iPage) * kSlotCount + i);
            slot->SetItem(item, true);
            // An empty slot is hidden and still takes drops.
            slot->Show(item != nullptr);
            slot->Enable(true);
            slot->SetDropTarget(true);
        }
    }
}

void GuildAcademyStorageWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // The amount is read afresh on each call, so a change in the store appears without any notice
    // to this window.
    const std::uint64_t money = GetAcademyStorageMoney();
    const std::uint64_t parts[4] = {GetMoneyGem(money), GetMoneyGold(money), GetMoneySilver(money),
                                    GetMoneyCopper(money)};
    for (std::size_t i = 0; i < 4; ++i) {
        if (m_apkMoneyText[i]) {
            m_apkMoneyText[i]->SetText(std::to_string(parts[i]).c_str());
        }
    }
    // Both pages are always there.
    for (std::size_t i = 0; i < kPageCount; ++i) {
        if (m_apkPageDis[i]) {
            m_apkPageDis[i]->Show(false);
        }
        if (m_apkPageTab[i]) {
            m_apkPageTab[i]->SetTooltipText(
                AcademyWinText(static_cast<std::int32_t>(i) == m_iPage ? kShownPageTip : kOtherPageTip));
        }
    }
}

// Fills the drag record from an icon and makes it the manager's current drag. No request goes out
// yet; that happens in DropOnSlot.
void GuildAcademyStorageWin::StartDrag(std::int32_t iIndex, std::uint32_t uiCount) {
    Item* item = IconItem(iIndex);
    if (!item) {
        return;
    }
    // Starts from a blank record so that no field of an earlier drag survives.
    m_kDropContents = DropContents();
    m_kDropContents.m_iLocation = kSourceStorage;
    // The store-wide slot is kept, not the icon index, so the source stays right when the page is
    // turned in the middle of the drag.
    m_kDropContents.m_iSlot = m_iPage * static_cast<std::int32_t>(kSlotCount) + iIndex;
    m_kDropContents.m_iKind = DropContents::KIND_ITEM;
    m_kDropContents.m_pkItem = item;
    m_kDropContents.m_iCount = static_cast<std::int32_t>(uiCount);
    RkWinMgr::ms_pkDrag = &m_kDrop;
}

// A plain click picks up the whole stack; with Shift held a stack of two or more first asks how
// many pieces to take. Anyone but the guild master is ignored without a text.
void GuildAcademyStorageWin::PressSlot(std::int32_t iIndex) {
    if (!AcademyStorageIsGuildMaster()) {
        return;
    }
    Item* item = IconItem(iIndex);
    if (!platform::IsVirtualKeyDown(platform::VK_SHIFT)) {
        if (item) {
            // Carrying the full count makes DropOnSlot send a plain move and not a split.
            StartDrag(iIndex, item->GetCount());
            AcademyStorageMoveSound(item);
        }
        return;
    }
    m_iSplitSlot = -1;
    GameFrameWork* game = GameFrameWork::Find();
    if (item && item->GetCount() >= 2 && game) {
        // Remembered until the amount comes back as CMD_SPLIT_AMOUNT. The dialog gets the count
        // less one, 9 for a stack of 10, since taking all pieces would be a move.
        m_iSplitSlot = iIndex;
        game->OpenDivideWin(this, CMD_SPLIT_AMOUNT, item->GetCount() - 1, AcademyWinText(kSplitCaption), 2);
    }
}

void GuildAcademyStorageWin::MoveToBag(std::int32_t iIndex) {
    Item* item = IconItem(iIndex);
    GameFrameWork* game = GameFrameWork::Find();
    // A right click during a drag is ignored as well, so one item cannot be both dragged and sent
    // to the bag.
    if (!AcademyStorageIsGuildMaster() || !item || !game || RkWinMgr::ms_pkDrag || !item->GetInfo()) {
        return;
    }
    // The client chooses the target slot itself; a negative answer means no room, and then no
    // request goes out.
    const int target = ItemContainer::Instance().FindFreeSlot(item);
    if (target < 0) {
        Tell(AcademyWinText(kBagFullText));
        return;
    }
    SendAcademyItemMove(SlotLocation(iIndex), ItemLocation::Make(ItemLocation::kBag, static_cast<std::uint16_t>(target)));
    AcademyStorageMoveSound(item);
    // Opens the inventory if it is hidden, so the player can see where the item arrives.
    if (RkWin* inventory = game->GetWin(GameWinSlot::InventoryWin); inventory && !inventory->IsShown()) {
        if (RkWinMgr* manager = RkWinMgr::GetInstance()) {
            manager->Open(inventory);
        }
    }
}

// True means refused, and the text has already been shown, so the caller just stops. An item
// without an info row has nothing to check and is let through.
bool GuildAcademyStorageWin::RefuseBagItem(const Item& kItem) {
    if (kItem.GetInfo()) {
        const ItemAuthority& authority = ItemAuthority::Instance();
        const std::uint32_t kind = kItem.GetInfo().GetAuthorityKind();
        const std::uint32_t belong = Item::GetBelongState(&kItem);
        int reason = 0;
        // A result of 0 from CanMove is the refusal. This test runs first, so an item that fails
        // both tests shows kNoAuthorityText and not kBoundText.
        if (authority.CanMove(kind, belong != 0, ItemLocation::kBag, ItemLocation::kGuildAcademyStorage, &reason) ==
            0) {
            Tell(AcademyWinText(kNoAuthorityText));
            return true;
        }
        if (authority.GetAuthorityValue(kind) != 0 && belong == 1) {
            Tell(AcademyWinText(kBoundText));
            return true;
        }
    }
    return false;
}

// Checks the drop, then sends one request. Guild members may bring items from the bag, while a
// drag out of the storage needs the master. A false result leaves the store untouched and sends
// nothing.
bool GuildAcademyStorageWin::DropOnSlot(const DropContents& kContents, std::int32_t iIndex) {
    if (!AcademyStorageInGuild() || iIndex < 0 || static_cast<std::size_t>(iIndex) >= kSlotCount ||
        kContents.m_iKind != DropContents::KIND_ITEM || kContents.m_iSlot < 0) {
        return false;
    }
    const bool fromBag = kContents.m_iLocation == kSourceBag;
    if (!fromBag && kContents.m_iLocation != kSourceStorage) {
        return false;
    }
    // Only the guild master moves what the storage holds.
    if (!fromBag && !AcademyStorageIsGuildMaster()) {
        return false;
    }
    const std::uint16_t source =
        ItemLocation::Make(fromBag ? ItemLocation::kBag : ItemLocation::kGuildAcademyStorage,
                           static_cast<std::uint16_t>(kContents.m_iSlot));
    const std::uint16_t target = SlotLocation(iIndex);
    // The item is looked up again by its slot instead of trusting the pointer in the drag, because
    // the slot may have been emptied or refilled since the drag began.
    Item* item = fromBag ? ItemContainer::Instance().GetBagItem(static_cast<std::uint32_t>(kContents.m_iSlot))
                         : GetAcademyStorageItem(static_cast<std::size_t>(kContents.m_iSlot));
    if (!item) {
        return false;
    }
    if (fromBag && RefuseBagItem(*item)) {
        return false;
    }
    // Dropped back where it came from. A drag from slot 5 to icon 5 of the second page is a real
    // move, since its target is slot 41.
    if (source == target) {
        return false;
    }
    AcademyStorageMoveSound(item);
    // A split drag carries fewer pieces than its stack: those go, the rest stays.
    if (kContents.m_iCount > 0 && item->GetCount() > 1 &&
        static_cast<std::uint32_t>(kContents.m_iCount) < item->GetCount()) {
        // Dragging 3 out of a stack of 10 comes here with 3.
        SendAcademyItemSplit(source, target, static_cast<std::uint32_t>(kContents.m_iCount));
        return true;
    }
    // Whole stacks end here: 10 of 10, a drag with count 0, or a split amount that is no longer
    // below the stack's present size.
    SendAcademyItemMove(source, target);
    return true;
}

// Opens the amount window with this window as its target. The amount returns later through
// OnCommand under iOkCommand, so nothing is sent here.
void GuildAcademyStorageWin::AskMoney(std::int32_t iOkCommand, std::uint32_t uiCaption, std::uint32_t uiMessage) {
    if (!m_pkMoneyWin) {
        return;
    }
    m_pkMoneyWin->Open(this, iOkCommand, 0, "");
    m_pkMoneyWin->SetCaption(AcademyWinText(uiCaption));
    m_pkMoneyWin->SetMessage(AcademyWinText(uiMessage));
}

// The meaning of data depends on the command: an icon index for slot clicks, a piece count for
// CMD_SPLIT_AMOUNT, and the address of a 64-bit amount for the two money answers.
void GuildAcademyStorageWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_SLOT:
        PressSlot(static_cast<std::int32_t>(data));
        return;
    case CMD_SLOT_RIGHT:
        MoveToBag(static_cast<std::int32_t>(data));
        return;
    case CMD_CLOSE_OTHER:
    case CMD_CLOSE:
        // Closing goes through the game framework when there is one; the window manager is the
        // fallback.
        if (GameFrameWork* game = GameFrameWork::Find()) {
            game->CloseAcademyStorageWin();
        } else if (RkWinMgr* manager = RkWinMgr::GetInstance()) {
            manager->Close(this);
        }
        return;
    case CMD_PAGE:
    case CMD_PAGE + 1:
        SelectPage(iId - CMD_PAGE);
        return;
    case CMD_DEPOSIT:
        if (AcademyStorageInGuild()) {
            AskMoney(CMD_DEPOSIT_AMOUNT, kDepositText, kDepositMessage);
        }
        return;
    case CMD_WITHDRAW:
        if (AcademyStorageIsGuildMaster()) {
            AskMoney(CMD_WITHDRAW_AMOUNT, kWithdrawText, kWithdrawMessage);
        } else {
            Tell(AcademyWinText(kNotMasterText));
        }
        return;
    case CMD_DEPOSIT_AMOUNT:
    case CMD_WITHDRAW_AMOUNT:
        // Zero means no amount was handed over, and amounts of zero or less are dropped as well.
        if (data != 0) {
            const auto amount = *reinterpret_cast<const std::int64_t*>(data);
            if (amount > 0) {
                // 12/49 (deposit) or 12/47 (withdrawal): the 64-bit amount, low half first.
                std::uint8_t body[8];
                // Writing byte by byte fixes the order whatever the machine's own is: 258 goes out
                // as 2, 1 and six zeros.
                for (std::size_t i = 0; i < sizeof(body); ++i) {
                    body[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(amount) >> (8 * i));
                }
                NetMgr::Instance().SendToZone(12, iId == CMD_DEPOSIT_AMOUNT ? 49 : 47, body, sizeof(body));
            }
        }
        return;
    case CMD_SPLIT_AMOUNT:
        if (data > 0 && m_iSplitSlot >= 0) {
            StartDrag(m_iSplitSlot, static_cast<std::uint32_t>(data));
        }
        // Cleared whether or not a drag began, so a second answer finds no slot and does nothing.
        m_iSplitSlot = -1;
        return;
    case CMD_HELP:
        if (GameFrameWork* game = GameFrameWork::Find()) {
            game->ShowPlayGuide("NPCBank");
        }
        return;
    default:
        return;
    }
}
