/*
 * Runs a window with two lists of item slots and keeps three things in step: the icons in the
 * slots, the ids in m_aausIds and the active flag of each list. A drop goes through
 * DropOnForgeSlot to PlaceItem and changes the icons alone. SendList then copies the icons into
 * the ids and sends them, while ApplySavedLists goes the other way, storing ids from a record and
 * letting RefreshSlots rebuild the icons. The button handlers just send requests; the flags and
 * captions change in SetListActive. Item counts reach the slots through ShowCount, and a count of
 * 0 leads to OnItemRunOut, which clears both the icon and the id.
 */
#include "windows/items/MinimonAutoItemUseWin.h"

#include "data/CheckedFormat.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/ItemTables.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/character/SkillListParts.h"
#include "windows/items/ItemInfoWin.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr std::uint32_t kAutoTexture = 4; // "Game\MainInterface"
// TextData3.
constexpr std::uint32_t kAutoTitle3 = 0xCD29242F;
constexpr std::uint32_t kAutoBuffTip3 = 0x2E2E2861;
constexpr std::uint32_t kAutoChargedTip3 = 0x3161264C;
constexpr std::uint32_t kAutoTip3 = 0x2F415D72;
constexpr std::uint32_t kAutoCancel3 = 0x0F857E8A;
constexpr std::uint32_t kAutoStart3 = 0x55807E8A;
constexpr std::uint32_t kAutoStop3 = 0x0F887E8A;
constexpr std::uint32_t kAutoBuffSlotTip3 = 0x4B4B6849;
constexpr std::uint32_t kAutoChargedSlotTip3 = 0x4C4B6849;
constexpr std::uint32_t kAutoNoRow3 = 0xB7CF1B03;
constexpr std::uint32_t kAutoNotBuff3 = 0xB8C81404;
constexpr std::uint32_t kAutoNotCharged3 = 0xF0102043;
constexpr std::uint32_t kAutoTwice3 = 0xFB855966;
constexpr std::uint32_t kAutoRunOut3 = 0x0C1F181B;
// Each list's texts: switched on and off.
constexpr std::uint32_t kAutoOnText3[2] = {0xD0D71223, 0x0842035A};
constexpr std::uint32_t kAutoOffText3[2] = {0xD01D0A23, 0x08424952};
// NC_CHAR: each list's start and stop.
constexpr std::uint32_t kAutoCharDept = 4;
constexpr std::uint32_t kAutoStartRequest[2] = {292, 296};
constexpr std::uint32_t kAutoStopRequest[2] = {294, 298};
// MinimonAutoUseItem: the kind, then the item's index name.
constexpr std::size_t kAutoRowName = 4;
constexpr std::size_t kAutoNameSize = 32;
const NiColorA kAutoWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kAutoYellow(1.0f, 1.0f, 0.0f, 1.0f);

// A missing text becomes an empty string, because the result is also used to build std::string
// arguments for SystemText, and a std::string must not be built from null.
const char* AutoT3(std::uint32_t uiId) {
    const char* pcText = TextData3::GetText(uiId);
    return pcText ? pcText : "";
}

} // namespace

// ---- the slot --------------------------------------------------------------------------------

ItemSlot* ItemSlot::New(std::int32_t x, std::int32_t y, std::int32_t iIndex, std::int32_t iList, RkWin* pkParent,
                        IDirectMessenger* pkOwner) {
    // The list number is set before CreateSlot runs, so GetList is already right while the slot is
    // being built.
    return NewRegisteredWindow<ItemSlot>([&](ItemSlot& kSlot) {
        kSlot.m_iList = iList;
        return kSlot.CreateSlot(x, y, iIndex, pkParent, pkOwner);
    });
}

// Null is shown as an empty text. A slot that has no text object ignores the call, so callers need
// not test for one.
void ItemSlot::SetCountText(const char* pcText) {
    if (m_pkCountText) {
        m_pkCountText->SetText(pcText ? pcText : "");
        m_pkCountText->Show(true);
    }
}

std::string ItemSlot::GetCountText() const {
    return m_pkCountText && m_pkCountText->GetText() ? m_pkCountText->GetText() : "";
}

void ItemSlot::ShowTooltip() {
    // The item of the slot's id as the bag or the body holds it.
    Item* pkItem = HasItem() ? ItemContainer::Instance().FindItemById(GetItemId()) : nullptr;
    ItemInfoWin* pkInfo = ItemInfoWin::GetInstance();
    // Leaving here also skips the base ShowTooltip, so an empty slot or an item that can't be
    // found shows nothing.
    if (!pkItem || !pkInfo) {
        return;
    }
    // The info window is shared, so it is given this slot's item each time before the base class
    // shows it.
    pkInfo->SetItem(pkItem);
    SetTooltipWin(pkInfo);
    ItemIcon::ShowTooltip();
}

// A negative m_fLastRefresh means no valid refresh time, so the count is taken at once. Otherwise
// calls within kRefreshInterval are dropped: after a refresh at 5.00, a call at 5.05 returns
// because 5.10 is still ahead, and one at 5.12 counts again.
void ItemSlot::Update(float fTime) {
    if (m_fLastRefresh >= 0.0f && m_fLastRefresh + kRefreshInterval > fTime) {
        return;
    }
    RefreshCount(fTime);
}

void ItemSlot::RefreshCount(float fTime) {
    if (HasItem()) {
        ShowCount(ItemContainer::Instance().CountItemsById(GetItemId()), fTime);
    } else {
        // An empty slot has nothing to count, but the time is still stored so that the interval
        // keeps running.
        m_fLastRefresh = fTime;
    }
}

// The time is stored before the test for an item, so a call on an empty slot also restarts the
// interval that Update checks.
void ItemSlot::ShowCount(int iCount, float fTime) {
    m_fLastRefresh = fTime;
    if (!HasItem()) {
        return;
    }
    const std::uint16_t usId = GetItemId();
    // Sixteen bytes hold any 32-bit value: the longest, -2147483648, takes 11 characters and the
    // closing zero.
    char acCount[16];
    std::snprintf(acCount, sizeof(acCount), "%d", iCount);
    // The text is laid out again only when what it shows changed.
    const char* pcShown = m_pkCountText ? m_pkCountText->GetText() : nullptr;
    // A hidden text counts as changed even when the number is the same, since SetCountText is also
    // what shows it.
    if (!m_pkCountText || !m_pkCountText->IsShown() || !pcShown || std::strcmp(pcShown, acCount) != 0) {
        SetCountText(acCount);
    }
    // The window clears this very slot from inside the call, so code added after it must not
    // expect the slot to hold an item.
    if (iCount == 0) {
        if (auto* pkWin = dynamic_cast<MinimonAutoItemUseWin*>(GetParentWin())) {
            pkWin->OnItemRunOut(usId);
        }
    }
}

// ---- the window ------------------------------------------------------------------------------

std::uint32_t MinimonAutoItemUseWin::AutoUseKindOf(const Item& kItem) {
    const MinimonAutoUseItemTable* pkTable = MinimonAutoUseItemTable::GetInstance();
    const std::string_view kName = kItem.GetInfo().GetIndexName();
    // A missing table or an empty name stops the loop before its first pass and gives 0, which
    // DropOnForgeSlot treats as an item that can't be listed. The first row with the same name
    // decides the kind.
    for (std::uint32_t i = 0; pkTable && !kName.empty() && i < pkTable->GetRowCount(); ++i) {
        const DataRow kRow = pkTable->GetRow(i);
        if (kRow && kRow.Text(kAutoRowName, kAutoNameSize) == kName) {
            return kRow.U32(0);
        }
    }
    return 0;
}

// The drag record points at this window's own contents, so the two live and die together. The ids
// are filled with kNoItem because their default of 0 would be looked up as an item id by
// RefreshSlots.
MinimonAutoItemUseWin::MinimonAutoItemUseWin() {
    m_kDrag.m_pkSource = this;
    m_kDrag.m_pkContents = &m_kDragContents;
    for (auto& ausIds : m_aausIds) {
        ausIds.fill(kNoItem);
    }
}

// The manager's drag pointer may point at m_kDrag, a member of this window. It is reset here
// because it would dangle once the window is gone.
MinimonAutoItemUseWin::~MinimonAutoItemUseWin() {
    if (RkWinMgr::ms_pkDrag == &m_kDrag) {
        RkWinMgr::ms_pkDrag = nullptr;
    }
}

MinimonAutoItemUseWin* MinimonAutoItemUseWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<MinimonAutoItemUseWin>(
        [&](MinimonAutoItemUseWin& kWin) { return kWin.Create(pkOwner); });
}

bool MinimonAutoItemUseWin::Create(IDirectMessenger* pkOwner) {
    m_pkOwner = pkOwner;
    NiNodePtr spLayout;
    UIUtil kBuilder;
    // This fills the builder and the layout that the rest of Create reads, so a failure ends the
    // build before they are used.
    if (!BeginSkillListFrame(*this, kLayoutFile, "Frame", "MinimonAutoItemUseWin", pkOwner, kBuilder, spLayout)) {
        return false;
    }
    NiSourceTexture* pkTexture = GetInterfaceTexture(kAutoTexture);
    std::int32_t fx = 0, fy = 0, x = 0, y = 0, w = 0, h = 0;
    kBuilder.GetOrigin(fx, fy);
    kBuilder.CreateSpr("Panel01", pkTexture);
    kBuilder.CreateTextAtNode("WinTitle", AutoT3(kAutoTitle3), kAutoYellow, 1);
    kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkOver", "HelpLinkClick", nullptr, pkTexture);
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, pkTexture);
    kBuilder.CreateSpr("BuffIcon", pkTexture);
    kBuilder.CreateSpr("ChargedIcon", pkTexture);
    kBuilder.CreateTextAtNode("BuffTipText", AutoT3(kAutoBuffTip3), kAutoWhite, 0);
    kBuilder.CreateTextAtNode("ChargedTipText", AutoT3(kAutoChargedTip3), kAutoWhite, 0);
    kBuilder.CreateTextAtNode("TipText", AutoT3(kAutoTip3), kAutoWhite, 4);
    // The order of the rows matters: the first two stand at the indexes of LIST_BUFF and
    // LIST_CHARGED, and the loop below uses the row number as the index into m_apkCaptions.
    const struct {
        std::int32_t m_iCommand;
        const char* m_apcNodes[3];
    } kButtons[] = {{CMD_BUFF, {"BuffBtnNor", "BuffBtnClick", "BuffBtnOver"}},
                    {CMD_CHARGED, {"ChargedBtnNor", "ChargedBtnClick", "ChargedBtnOver"}},
                    {CMD_CLOSE, {"CancelNor", "CancelClick", "CancelOver"}}};
    for (int i = 0; i < 3; ++i) {
        RkWinBut* pkBut = kBuilder.CreateBut(kButtons[i].m_iCommand, kButtons[i].m_apcNodes[0], kButtons[i].m_apcNodes[1],
                                             kButtons[i].m_apcNodes[2], nullptr, pkTexture);
        // A button that could not be made leaves its caption pointer null, which SetListActive and
        // GetButtonCaption both test for.
        if (!pkBut) {
            continue;
        }
        RkWinText* pkCaption = kBuilder.CreateCaption(pkBut, AutoT3(i < 2 ? kAutoStart3 : kAutoCancel3), kAutoWhite, 5);
        // The two list captions are kept because they switch between start and stop later. The
        // cancel caption stays the same and is not stored.
        if (i < 2) {
            m_apkCaptions[static_cast<std::size_t>(i)] = pkCaption;
        }
    }
    char acNode[32];
    for (std::int32_t iList = 0; iList < LIST_COUNT; ++iList) {
        for (int i = 0; i < kListSize; ++i) {
            // Node names count from 01 while the slots count from 0, so i = 0 reads "BuffSlot01"
            // and i = 11 in the charged list reads "ChargedSlot12".
            std::snprintf(acNode, sizeof(acNode), iList == LIST_BUFF ? "BuffSlot%02d" : "ChargedSlot%02d", i + 1);
            // A slot without its node stays null in m_aapkSlots, so every user of GetSlot has to
            // test the result.
            if (!GetLayoutNodeRect(spLayout, acNode, x, y, w, h)) {
                continue;
            }
            if (RkWinSpr* pkFrame = kBuilder.CreateSpr(acNode, pkTexture)) {
                pkFrame->SetTooltipWin(GetSharedTooltipWin());
                pkFrame->SetTooltipText(AutoT3(iList == LIST_BUFF ? kAutoBuffSlotTip3 : kAutoChargedSlotTip3));
            }
            // The node position is made relative to the frame's origin and moved in by one: a node
            // at x = 130 in a frame at 100 puts the slot at 31.
            ItemSlot* pkSlot = ItemSlot::New(x - fx + 1, y - fy + 1, i, iList, this, pkOwner);
            if (pkSlot) {
                // List and slot are packed into one number, which RemoveItem takes apart again.
                // Charged slot 3 becomes 1 * 12 + 3 = 15.
                const std::int32_t iData = iList * kListSize + i;
                pkSlot->SetCommandId(CMD_SLOT);
                pkSlot->SetCommandData(iData);
                pkSlot->SetRightCommandId(CMD_SLOT_RIGHT);
                pkSlot->SetRightCommandData(iData);
                pkSlot->SetMarked(true);
                pkSlot->Clear();
            }
            m_aapkSlots[static_cast<std::size_t>(iList)][static_cast<std::size_t>(i)] = pkSlot;
        }
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.3f, 0.5f);
    return true;
}

// Gives null when the owner is not a GameFrameWork. The callers test for that and then send or
// show nothing.
GameFrameWork* MinimonAutoItemUseWin::Game() const {
    return dynamic_cast<GameFrameWork*>(m_pkOwner);
}

void MinimonAutoItemUseWin::SystemText(const std::string& kText) const {
    if (GameFrameWork* pkGame = Game()) {
        pkGame->ShowSystemMessage(kText.c_str());
    }
}

// Null means either an index out of range or a slot whose node was missing when the window was
// built.
ItemSlot* MinimonAutoItemUseWin::GetSlot(std::int32_t iList, int i) const {
    if (iList < 0 || iList >= LIST_COUNT || i < 0 || i >= kListSize) {
        return nullptr;
    }
    return m_aapkSlots[static_cast<std::size_t>(iList)][static_cast<std::size_t>(i)];
}

std::uint16_t MinimonAutoItemUseWin::GetListId(std::int32_t iList, int i) const {
    if (iList < 0 || iList >= LIST_COUNT || i < 0 || i >= kListSize) {
        return kNoItem;
    }
    return m_aausIds[static_cast<std::size_t>(iList)][static_cast<std::size_t>(i)];
}

std::string MinimonAutoItemUseWin::GetButtonCaption(std::int32_t iList) const {
    const RkWinText* pkText = iList >= 0 && iList < LIST_COUNT ? m_apkCaptions[static_cast<std::size_t>(iList)] : nullptr;
    return pkText && pkText->GetText() ? pkText->GetText() : "";
}

// This sends the request and leaves m_abActive as it is; the flag follows when SetListActive is
// called.
void MinimonAutoItemUseWin::SendStop(std::int32_t iList) const {
    if (GameFrameWork* pkGame = Game()) {
        const std::uint8_t ucBody = 0;
        pkGame->SendZoneMessage(kAutoCharDept, kAutoStopRequest[iList == LIST_CHARGED], &ucBody, 1);
    }
}

// The ids are taken from the icons at this moment, so m_aausIds then matches what was sent, even
// if there is no game to send it through. iList must be 0 or 1, as it is used as an index
// unchecked.
void MinimonAutoItemUseWin::SendList(std::int32_t iList) {
    auto& ausIds = m_aausIds[static_cast<std::size_t>(iList)];
    std::uint8_t aucBody[kListSize * 2];
    for (int i = 0; i < kListSize; ++i) {
        const ItemSlot* pkSlot = GetSlot(iList, i);
        // Empty slots are sent as kNoItem instead of being left out, so each id keeps its slot
        // position and the body is always 24 bytes.
        ausIds[static_cast<std::size_t>(i)] = pkSlot && pkSlot->HasItem() ? pkSlot->GetItemId() : kNoItem;
        // The low byte goes first: id 0x1234 is written as 0x34, 0x12. ApplySavedLists reads the
        // same order.
        aucBody[2 * i] = static_cast<std::uint8_t>(ausIds[static_cast<std::size_t>(i)]);
        aucBody[2 * i + 1] = static_cast<std::uint8_t>(ausIds[static_cast<std::size_t>(i)] >> 8);
    }
    if (GameFrameWork* pkGame = Game()) {
        pkGame->SendZoneMessage(kAutoCharDept, kAutoStartRequest[iList == LIST_CHARGED], aucBody, sizeof(aucBody));
    }
}

bool MinimonAutoItemUseWin::DropOnForgeSlot(ForgeSlotInvWin& kSlot, RkWinDrop& kDrag) {
    const DropContents& kDrop = *kDrag.m_pkContents;
    auto* pkSlot = dynamic_cast<ItemSlot*>(&kSlot);
    // Accepted are items whose drag location is the bag, carried either as a plain item or with
    // this window's own drag kind, which RemoveItem sets so that a picked-up item can be dropped
    // in again.
    if (!pkSlot || kDrop.m_iLocation != ForgeSlotInvWin::kFromBag || !kDrop.m_pkItem ||
        (kDrop.m_iKind != DropContents::KIND_ITEM && kDrop.m_iKind != kOwnDragKind)) {
        return false;
    }
    const std::uint32_t uiKind = AutoUseKindOf(*kDrop.m_pkItem);
    // The kind is checked before PlaceItem because PlaceItem does not look at it. An item of kind
    // 2 passes for a buff slot and is refused with a message on a charged one.
    if (uiKind == 0) {
        SystemText(AutoT3(kAutoNoRow3));
        return false;
    }
    if (pkSlot->GetList() == LIST_BUFF && uiKind != kBuffKind) {
        SystemText(AutoT3(kAutoNotBuff3));
        return false;
    }
    if (pkSlot->GetList() == LIST_CHARGED && uiKind != kChargedKind) {
        SystemText(AutoT3(kAutoNotCharged3));
        return false;
    }
    return PlaceItem(*pkSlot, kDrag);
}

bool MinimonAutoItemUseWin::PlaceItem(ItemSlot& kSlot, RkWinDrop& kDrag) {
    const DropContents& kDrop = *kDrag.m_pkContents;
    if (kDrop.m_iLock == 1 || !kDrop.m_pkItem) {
        return false;
    }
    const std::int32_t iList = kSlot.GetList();
    const std::uint16_t usId = kDrop.m_pkItem->GetItemId();
    // The same item may stand in a list once. The target slot is left out of the search, so
    // dropping an item on the slot that already shows it is allowed.
    for (int i = 0; i < kListSize; ++i) {
        const ItemSlot* pkOther = GetSlot(iList, i);
        if (pkOther && pkOther != &kSlot && pkOther->HasItem() && pkOther->GetItemId() == usId) {
            SystemText(AutoT3(kAutoTwice3));
            return false;
        }
    }
    // The stop request goes out after all the refusals, so a rejected drop leaves a running list
    // alone.
    if (IsListActive(iList)) {
        SendStop(iList);
    }
    kSlot.Clear();
    kSlot.Take(kDrag);
    // The bag keeps using the item: its slot stays as it is.
    kSlot.SetSourceDimmed(false);
    // The time of -1 is stored as the last refresh, so the count is shown now and the next Update
    // counts again without waiting for the interval.
    kSlot.RefreshCount(-1.0f);
    return true;
}

void MinimonAutoItemUseWin::RemoveItem(std::int32_t iData) {
    // Undoes the packing: 15 gives list 1, slot 3. Numbers outside 0 to 23 end in a null slot, for
    // example 24 gives list 2 and -1 gives slot -1, and GetSlot refuses both.
    ItemSlot* pkSlot = GetSlot(iData / kListSize, iData % kListSize);
    if (!pkSlot || !pkSlot->HasItem()) {
        return;
    }
    // The id is read while the slot still holds its item, as it is needed for the drag after the
    // move.
    const std::uint16_t usId = pkSlot->GetItemId();
    if (pkSlot->SourceItem()) {
        pkSlot->MoveToCursor(m_kDrag);
        m_kDragContents.m_iKind = kOwnDragKind;
        m_kDragContents.m_usItemId = usId;
    } else {
        // Without a source item there is nothing to put on the cursor, so the slot is just
        // emptied.
        pkSlot->Clear();
    }
    if (IsListActive(pkSlot->GetList())) {
        SendStop(pkSlot->GetList());
    }
}

// The flag read here changes in SetListActive, not on the click, so a second click before that
// call sends the same request again.
void MinimonAutoItemUseWin::ToggleBuffList() {
    if (IsListActive(LIST_BUFF)) {
        SendStop(LIST_BUFF);
    } else {
        SendList(LIST_BUFF);
    }
}

void MinimonAutoItemUseWin::ToggleChargedList() {
    if (IsListActive(LIST_CHARGED)) {
        SendStop(LIST_CHARGED);
    } else {
        SendList(LIST_CHARGED);
    }
}

// Any number other than LIST_CHARGED is taken as the buff list, which keeps the index within the
// arrays. The system message appears on every call, even when the state was already the same.
void MinimonAutoItemUseWin::SetListActive(std::int32_t iList, bool bOn) {
    const std::size_t uiList = iList == LIST_CHARGED ? 1 : 0;
    m_abActive[uiList] = bOn;
    if (RkWinText* pkCaption = m_apkCaptions[uiList]) {
        // The caption names what the next click will do, so an active list shows the stop text.
        pkCaption->SetText(AutoT3(bOn ? kAutoStop3 : kAutoStart3));
    }
    SystemText(AutoT3(bOn ? kAutoOnText3[uiList] : kAutoOffText3[uiList]));
}

void MinimonAutoItemUseWin::SetBuffListActive(bool bOn) {
    SetListActive(LIST_BUFF, bOn);
}

void MinimonAutoItemUseWin::SetChargedListActive(bool bOn) {
    SetListActive(LIST_CHARGED, bOn);
}

void MinimonAutoItemUseWin::ApplySavedLists(const std::uint8_t* pucRecord) {
    if (!pucRecord) {
        return;
    }
    // A zero byte does not switch the list off: its flag and caption stay as they are and no
    // message appears.
    if (pucRecord[0] != 0) {
        SetBuffListActive(true);
    }
    if (pucRecord[1] != 0) {
        SetChargedListActive(true);
    }
    for (std::size_t iList = 0; iList < LIST_COUNT; ++iList) {
        for (std::size_t i = 0; i < kListSize; ++i) {
            // The ids start after the two flag bytes. Charged slot 3 is at 2 + (12 + 3) * 2 = 32,
            // and the last id takes bytes 48 and 49, which makes up kSavedSize.
            const std::uint8_t* pucId = pucRecord + 2 + (iList * kListSize + i) * 2;
            m_aausIds[iList][i] = static_cast<std::uint16_t>(pucId[0] | pucId[1] << 8);
        }
    }
    // The icons are rebuilt from the ids, so this has to follow the loop that stores them.
    RefreshSlots();
}

// Each slot is cleared first, so an icon that was placed but never sent with SendList is dropped
// here in favour of the stored id.
void MinimonAutoItemUseWin::RefreshSlots() {
    ItemContainer& kBag = ItemContainer::Instance();
    for (std::int32_t iList = 0; iList < LIST_COUNT; ++iList) {
        for (int i = 0; i < kListSize; ++i) {
            ItemSlot* pkSlot = GetSlot(iList, i);
            if (!pkSlot) {
                continue;
            }
            const std::uint16_t usId = GetListId(iList, i);
            pkSlot->Clear();
            Item* pkItem = usId != kNoItem ? kBag.FindItemById(usId) : nullptr;
            // The icon stays empty when the item can't be found, but the id is kept in m_aausIds,
            // so a later call can still bring it back.
            if (!pkItem) {
                continue;
            }
            const int iBagSlot = kBag.FindInventorySlotById(usId);
            // The bag slot is tried first; the item itself is set when it has no bag slot or the
            // slot can't be taken.
            if (iBagSlot < 0 || !pkSlot->TakeBagSlot(iBagSlot)) {
                pkSlot->SetItem(pkItem, true);
            }
            pkSlot->SetSourceDimmed(false);
        }
    }
}

void MinimonAutoItemUseWin::OnItemRunOut(std::uint16_t usItemId) {
    if (usItemId == kNoItem) {
        return;
    }
    for (std::int32_t iList = 0; iList < LIST_COUNT; ++iList) {
        for (int i = 0; i < kListSize; ++i) {
            ItemSlot* pkSlot = GetSlot(iList, i);
            if (pkSlot && pkSlot->HasItem() && pkSlot->GetItemId() == usItemId) {
                pkSlot->Clear();
                m_aausIds[static_cast<std::size_t>(iList)][static_cast<std::size_t>(i)] = kNoItem;
                // This leaves the inner loop alone, so the other list is searched too. One match
                // per list is enough because PlaceItem refuses an item twice in a list.
                break;
            }
        }
    }
    if (const Item* pkItem = ItemContainer::Instance().FindItemById(usItemId)) {
        SystemText(FormatChecked(AutoT3(kAutoRunOut3), {std::string(pkItem->GetInfo().GetIndexName())}));
    }
}

void MinimonAutoItemUseWin::RefreshCounts(float fTime) {
    // One pass over the bag counts every listed id (the lists hold at most 24).
    std::array<ItemSlot*, LIST_COUNT * kListSize> apkFilled = {};
    // The three arrays run in parallel: entry i holds a filled slot, its id and its count, and
    // uiIds says how many entries are in use.
    std::array<std::uint16_t, LIST_COUNT * kListSize> ausIds = {};
    std::array<int, LIST_COUNT * kListSize> aiCounts = {};
    std::size_t uiIds = 0;
    for (const auto& apkSlots : m_aapkSlots) {
        for (ItemSlot* pkSlot : apkSlots) {
            if (pkSlot && pkSlot->HasItem()) {
                apkFilled[uiIds] = pkSlot;
                ausIds[uiIds++] = pkSlot->GetItemId();
            }
        }
    }
    const ItemContainer& kBag = ItemContainer::Instance();
    for (std::uint32_t uiCell = 0; uiCell < ItemContainer::kBagSlots && uiIds > 0; ++uiCell) {
        const Item* pkItem = kBag.GetBagItem(uiCell);
        // The search goes on after a match, so an id that stands in both lists is counted for both
        // slots.
        for (std::size_t i = 0; pkItem && i < uiIds; ++i) {
            if (ausIds[i] == pkItem->GetItemId()) {
                // Items that don't stack count as one each, whatever their count field says.
                // Stacks of 20 and 5 give 25, and two unstackable items give 2.
                aiCounts[i] += pkItem->GetMaxStack() == 1 ? 1 : static_cast<int>(pkItem->GetCount());
            }
        }
    }
    // A count of 0 empties slots on the way (ShowCount skips an emptied one).
    for (std::size_t i = 0; i < uiIds; ++i) {
        apkFilled[i]->ShowCount(aiCounts[i], fTime);
    }
}

void MinimonAutoItemUseWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_SLOT:
        RemoveItem(static_cast<std::int32_t>(data));
        return;
    // The right click ends here on purpose and is not passed on to the frame as an unknown command
    // would be.
    case CMD_SLOT_RIGHT:
        return;
    case CMD_BUFF:
        ToggleBuffList();
        return;
    case CMD_CHARGED:
        ToggleChargedList();
        return;
    case CMD_CLOSE:
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            pkManager->Close(this);
        }
        return;
    case CMD_HELP:
        if (GameFrameWork* pkGame = Game()) {
            pkGame->ShowPlayGuide("Minimon_AutoItemUse");
        }
        return;
    default:
        RkWinFrame::OnCommand(iId, data);
    }
}
