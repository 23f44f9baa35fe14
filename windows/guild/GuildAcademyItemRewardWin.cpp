/*
 * Lets the guild master assign one reward item to each of a run of levels, where slot i stands for
 * level kFirstLevel + i. Fill shows the rewards the server sent and asks for the storage contents,
 * against which MarkMissingItems dims rewards no longer in stock. PickUpSlot starts a drag from a
 * slot, and a slot that receives a drag hands it to DropIntoSlot, which changes only what the
 * window shows. Register then collects all slots and their count boxes into one request. Icon and
 * count box of a level share the same index in two arrays, and either may be null.
 */
#include "windows/guild/GuildAcademyRewardWins.h"

#include "app/NetMgr.h"
#include "data/ByteFields.h"
#include "data/CheckedFormat.h"
#include "data/ItemFactory.h"
#include "data/ItemInfoTab.h"
#include "effects/SoundMgr.h"
#include "ui/EditWin.h"
#include "ui/FontSlots.h"
#include "ui/IconWin.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/guild/AcademyStorageModel.h"
#include "windows/guild/GuildAcademyListWin.h"
#include "windows/items/ItemInfoWin.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kItemRewardCentred = 5;
// Option kinds of a reward entry.
constexpr std::uint32_t kIrRewardSingle = 2;
// The option's 64-bit value depends on the kind: Register writes the count for this one, the
// slot's attribute byte for kind 4 and 0 for kind 2.
constexpr std::uint32_t kIrRewardCounted = 3;
constexpr std::uint32_t kIrRewardAttribute = 4;
constexpr std::uint8_t kIrAmountClass = 24;
// Whose count box the master edits when the item is dropped in.
constexpr std::uint8_t kIrEditedCountClasses[] = {0, 1, 2, 14};
// Whose count is registered.
constexpr std::uint8_t kIrCountedClasses[] = {0, 1, 2, 12, 14, 19, 20, 22, 25};

// Taking the array by reference lets the compiler deduce its length, so a class list can grow
// without a separate size to keep in step.
template <std::size_t N> bool IrRewardClassIn(std::uint8_t ucClass, const std::uint8_t (&classes)[N]) {
    return std::find(std::begin(classes), std::end(classes), ucClass) != std::end(classes);
}

// The byte a reward of an equipment item carries: its upgrade level.
std::uint8_t IrRewardAttributeOf(const Item& kItem) {
    return static_cast<std::uint8_t>(kItem.GetUpgradeLevel());
}

RkWinText* ItemRewardText(RkWin* pkParent, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                          const char* pcText) {
    // Sizes are raised to at least 1 before the cast, because a negative width would turn into a
    // huge unsigned one.
    RkWinText* text = RkWinText::New(x, y, static_cast<std::uint32_t>(std::max(w, 1)),
                                     static_cast<std::uint32_t>(std::max(h, 1)), GetFontByIndex(0), pkParent,
                                     nullptr, 0);
    if (text) {
        text->SetAlign(kItemRewardCentred);
        text->SetText(pcText);
        text->Enable(false);
    }
    return text;
}

} // namespace

// ---- a reward slot --------------------------------------------------------------------------

GuildAcademyItemRewardInvWin* GuildAcademyItemRewardInvWin::New(std::int32_t x, std::int32_t y, std::int32_t iSlot,
                                                                NiNode* pkParent) {
    return NewRegisteredWindow<GuildAcademyItemRewardInvWin>(
        [&](GuildAcademyItemRewardInvWin& icon) { return icon.CreateSlot(x, y, iSlot, pkParent); });
}

bool GuildAcademyItemRewardInvWin::CreateSlot(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent) {
    if (!ItemIcon::Create(x, y, pkParent)) {
        return false;
    }
    // The index is kept twice: as command data it tells the window's OnCommand which slot was
    // clicked, and as a member it tells CanDropHere where a drop lands.
    m_iSlotIndex = iSlot;
    SetCommandData(static_cast<std::intptr_t>(iSlot));
    SetRightCommandData(static_cast<std::intptr_t>(iSlot));
    SetDropTarget(true);
    return true;
}

// A missing slot ignores both clicks and shows no tooltip, but it still accepts a drop, since
// CanDropHere does not look at the flag. The new item then clears the mark through ShowInSlot.
void GuildAcademyItemRewardInvWin::SetMissing(bool bMissing) {
    m_bMissing = bMissing;
    // The dimming is set up once and then only switched.
    if (bMissing != m_bDimmed) {
        SetDimmed(this, bMissing);
        m_bDimmed = bMissing;
    }
}

void GuildAcademyItemRewardInvWin::FireCommand() {
    if (!m_bMissing) {
        ItemIcon::FireCommand();
    }
}

void GuildAcademyItemRewardInvWin::FireRightCommand() {
    if (!m_bMissing) {
        ItemIcon::FireRightCommand();
    }
}

// The drop itself is carried out here, not just tested: when this returns true the slot already
// shows the new item. Calling it merely to ask would change the window.
bool GuildAcademyItemRewardInvWin::CanDropHere(RkWinDrop* pkDrag, std::int32_t, std::int32_t) {
    auto* rewards = dynamic_cast<GuildAcademyItemRewardWin*>(GetParentWin());
    if (!rewards || !pkDrag || !pkDrag->m_pkContents) {
        return false;
    }
    return rewards->DropIntoSlot(*pkDrag->m_pkContents, m_iSlotIndex);
}

void GuildAcademyItemRewardInvWin::ShowTooltip() {
    ItemInfoWin* info = ItemInfoWin::GetInstance();
    if (!info || !GetItem() || m_bMissing) {
        return;
    }
    // The info window is reached through one instance, so it must be given this slot's item each
    // time before the base class shows it.
    info->SetItem(GetItem());
    SetTooltipText("");
    SetTooltipWin(info);
    RkWin::ShowTooltip();
}

// ---- the item rewards -----------------------------------------------------------------------

GuildAcademyItemRewardWin::~GuildAcademyItemRewardWin() {
    // The drag pointer is static and outlives this window, while m_kDrop is a member. Without the
    // reset, closing the window in mid-drag would leave the pointer dangling; a drag begun
    // elsewhere is left alone.
    if (RkWinMgr::ms_pkDrag == &m_kDrop) {
        RkWinMgr::ms_pkDrag = nullptr;
    }
}

GuildAcademyItemRewardWin* GuildAcademyItemRewardWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GuildAcademyItemRewardWin>(pkOwner);
}

bool GuildAcademyItemRewardWin::Create(IDirectMessenger* pkOwner) {
    // The drag object is wired to its contents once. PickUpSlot later rewrites only the contents,
    // so these pointers into the window itself must stay valid as long as it lives.
    m_kDrop.m_pkSource = this;
    m_kDrop.m_pkContents = &m_kDropContents;
    UIUtil kBuilder;
    NiNodePtr spLayout;
    const RewardHead head{"Game\\GuildAcademyItemGift.nif", "GuildAcademyItemCompensation", kTitleText, CMD_CLOSE,
                          CMD_HELP, "01", CMD_REGISTER};
    if (!BuildHead(head, pkOwner, kBuilder, spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0;
    // Node rectangles are measured in the layout's space and the children are placed relative to
    // the window, so this origin is subtracted from every position below.
    kBuilder.GetOrigin(fx, fy);
    char node[32] = {};
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    for (int n = 1; n <= 50; ++n) {
        std::snprintf(node, sizeof(node), "Level%02d", n);
        if (GetLayoutNodeRect(spLayout, node, x, y, w, h)) {
            if (RkWinSpr* sprite = kBuilder.CreateSpr(node, nullptr)) {
                sprite->Enable(false);
            }
            char label[16] = {};
            // Node numbers start at 1 and the labels at level 10: Level01 reads "10Lv" and Level50
            // reads "59Lv".
            std::snprintf(label, sizeof(label), "%02dLv", n + 9);
            ItemRewardText(this, x - fx, y - fy, w, h, label);
        }
    }
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        std::snprintf(node, sizeof(node), "Count%02zu", i + 1);
        if (!GetLayoutNodeRect(spLayout, node, x, y, w, h)) {
            continue;
        }
        if (RkWinSpr* sprite = kBuilder.CreateSpr(node, nullptr)) {
            sprite->Enable(false);
        }
        if (EditWin* box = EditWin::New(x - fx + 2, y - fy + 4, w, h, this, EditWin::STYLE_NUMBER, 3, 0, false, 0,
                                        true)) {
            // Boxes start locked. Fill and DropIntoSlot open one only for the master and only for
            // an item whose count can be set.
            box->SetFocusable(false);
            m_apkCountBox[i] = box;
        }
    }
    // The labels of the last level's row.
    if (GetLayoutNodeRect(spLayout, "Count52", x, y, w, h)) {
        ItemRewardText(this, x - fx, y - fy, w, h, AcademyWinText(0xD5D1C1BE));
    }
    // The loop above ends at 59, so the label for level 60 gets its own node.
    if (GetLayoutNodeRect(spLayout, "Count53", x, y, w, h)) {
        ItemRewardText(this, x - fx, y - fy, w, h, "60 Lv");
    }
    BuildButtons(kBuilder, CMD_REGISTER);
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        // Slot 0 uses the node IconSlot01. A node that is absent leaves its slot null and the
        // window still opens, whereas an icon that cannot be created makes Create fail.
        std::snprintf(node, sizeof(node), "IconSlot%02zu", i + 1);
        if (!GetLayoutNodeRect(spLayout, node, x, y, w, h)) {
            continue;
        }
        kBuilder.CreateSpr(node, nullptr);
        GuildAcademyItemRewardInvWin* slot =
            GuildAcademyItemRewardInvWin::New(x - fx + 1, y - fy + 1, static_cast<std::int32_t>(i), this);
        if (!slot) {
            return false;
        }
        slot->SetCommandId(CMD_SLOT);
        slot->SetItem(nullptr, true);
        // The count box beside the slot shows the count; a shown item has none of its own.
        slot->SetCountShown(false);
        slot->SetTooltipWin(ItemInfoWin::GetInstance());
        slot->SetMarked(true);
        m_apkSlot[i] = slot;
    }
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.3f, 0.5f);
    return true;
}

void GuildAcademyItemRewardWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_CLOSE:
        CloseWin();
        break;
    case CMD_SLOT:
        PickUpSlot(static_cast<std::int32_t>(data));
        break;
    case CMD_REGISTER:
        Register();
        break;
    case CMD_RESET:
        DropAllFocus();
        AskReset();
        break;
    case CMD_STORAGE:
        OpenStorage();
        break;
    case CMD_HELP:
        ShowHelp("GuildAcademyItemGift");
        break;
    default:
        break;
    }
}

void GuildAcademyItemRewardWin::DropAllFocus() {
    for (EditWin* box : m_apkCountBox) {
        if (box) {
            box->DropFocus(true);
        }
    }
}

// The index is not checked here; both callers have already tested it against kSlotCount. Each
// newly shown item counts as present until MarkMissingItems runs again.
void GuildAcademyItemRewardWin::ShowInSlot(std::size_t uiSlot, Item* pkItem, std::uint8_t ucAttribute) {
    GuildAcademyItemRewardInvWin* slot = m_apkSlot[uiSlot];
    if (!slot) {
        return;
    }
    slot->SetItem(pkItem, true);
    slot->HideVarOverlay();
    slot->SetAttribute(ucAttribute);
    slot->SetMissing(false);
}

// Only the slots named by an entry are overwritten, and the others keep what they show. Call
// ClearInputs first when the message is meant to replace everything.
void GuildAcademyItemRewardWin::Fill(const std::uint8_t* pucBody, std::size_t uiLength) {
    constexpr std::size_t kEntriesAt = 3;
    const MessageReader reader(pucBody, uiLength);
    std::uint8_t count = 0;
    if (reader.U8(2, count)) {
        // A count beyond the body stops at its end.
        for (std::size_t i = 0; i < count && reader.Has(kEntriesAt + kEntrySize * i, kEntrySize); ++i) {
            const std::uint8_t* entry = pucBody + kEntriesAt + kEntrySize * i;
            // The lower bound also protects the subtraction below, which would wrap to a huge
            // index for a level under kFirstLevel. Level kFirstLevel + 3 goes to slot 3.
            if (entry[0] < kFirstLevel || entry[0] >= kFirstLevel + kSlotCount) {
                continue;
            }
            const std::size_t slot = entry[0] - kFirstLevel;
            NiPointer<Item> item = ItemFactory::CreateById(GetU16(entry + 1));
            if (!item) {
                continue;
            }
            std::uint8_t attribute = 0;
            EditWin* box = m_apkCountBox[slot];
            // One option record at most: the entry has room for one.
            if (entry[3] != 0) {
                const std::uint32_t kind = GetU32(entry + 4);
                // The low half comes first: 5 at offset 8 and 0 at offset 12 make 5, while 0 and 1
                // make 4294967296.
                const std::uint64_t value = (static_cast<std::uint64_t>(GetU32(entry + 12)) << 32) | GetU32(entry + 8);
                if (kind == kIrRewardSingle && box) {
                    box->SetText("1");
                } else if (kind == kIrRewardCounted && box) {
                    box->SetText(std::to_string(value).c_str());
                    // Other members see the count but cannot edit it.
                    if (IsMasterSelf()) {
                        box->SetFocusable(true);
                    }
                } else if (kind == kIrRewardAttribute) {
                    if (box) {
                        box->SetText("1");
                    }
                    // Only the low byte is kept, which undoes the sign extension Register applies:
                    // a byte of 0xFF goes out as 64 set bits and comes back as 0xFF.
                    attribute = static_cast<std::uint8_t>(value);
                }
            }
            ShowInSlot(slot, item, attribute);
            DropAllFocus();
        }
    }
    // The request stands outside the length check, so it goes out even when the body had no
    // readable count.
    AskForStorageContents();
}

void GuildAcademyItemRewardWin::ClearSlot(std::size_t uiSlot) {
    if (uiSlot >= kSlotCount) {
        return;
    }
    if (GuildAcademyItemRewardInvWin* slot = m_apkSlot[uiSlot]) {
        slot->SetItem(nullptr, true);
        slot->SetMissing(false);
        slot->SetAttribute(0);
    }
    if (EditWin* box = m_apkCountBox[uiSlot]) {
        box->SetText("");
        box->SetFocusable(false);
    }
}

// This empties the display only; the server's rewards stay as they are until a request is sent.
void GuildAcademyItemRewardWin::ClearInputs() {
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        ClearSlot(i);
    }
}

void GuildAcademyItemRewardWin::MarkMissingItems() {
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        GuildAcademyItemRewardInvWin* slot = m_apkSlot[i];
        const Item* shown = slot ? slot->GetItem() : nullptr;
        if (!shown) {
            continue;
        }
        bool held = false;
        // The search stops at the first stored item with the same id and the same attribute. A
        // reward at upgrade level 3 is missing if the storage has that item only at level 5.
        // Counts are not compared.
        for (std::size_t s = 0; s < kAcademyStorageSlotCount && !held; ++s) {
            const Item* stored = GetAcademyStorageItem(s);
            held = stored && stored->GetItemId() == shown->GetItemId() &&
                   IrRewardAttributeOf(*stored) == slot->GetAttribute();
        }
        slot->SetMissing(!held);
        // A missing reward locks its count box; a held one leaves the box as it was.
        if (!held && m_apkCountBox[i]) {
            m_apkCountBox[i]->SetFocusable(false);
        }
    }
}

// Starts a drag without emptying the slot. DropIntoSlot does not empty the source either, so
// dragging slot 2 onto slot 5 leaves the item in both.
void GuildAcademyItemRewardWin::PickUpSlot(std::int32_t iSlot) {
    if (iSlot < 0 || static_cast<std::size_t>(iSlot) >= kSlotCount || !IsMasterSelf() || !m_apkSlot[iSlot]) {
        return;
    }
    Item* item = m_apkSlot[iSlot]->GetItem();
    if (!item) {
        return;
    }
    // Starting from fresh contents keeps fields of an earlier drag from leaking into this one. The
    // location set next is what lets DropIntoSlot recognise a reward slot as the source.
    m_kDropContents = DropContents();
    m_kDropContents.m_iLocation = kSourceReward;
    m_kDropContents.m_iSlot = iSlot;
    m_kDropContents.m_iKind = DropContents::KIND_ITEM;
    m_kDropContents.m_pkItem = item;
    m_kDropContents.m_iCount = static_cast<std::int32_t>(item->GetCount());
    RkWinMgr::ms_pkDrag = &m_kDrop;
    if (SoundMgr* sound = SoundMgr::GetInstance()) {
        sound->PlayItemMoveSound(item->GetItemId());
    }
}

// All checks come before the first change, so a refused drop leaves the slot and its count box
// untouched. A wrong role, a wrong source or a partial stack is explained to the player; a bad
// index or an unusable item just returns false.
bool GuildAcademyItemRewardWin::DropIntoSlot(const DropContents& kContents, std::int32_t iSlot) {
    if (iSlot < 0 || static_cast<std::size_t>(iSlot) >= kSlotCount) {
        return false;
    }
    if (!IsMasterSelf()) {
        Tell(AcademyWinText(kNotMasterText));
        return false;
    }
    if (kContents.m_iLocation != kSourceStorage && kContents.m_iLocation != kSourceReward) {
        Tell(AcademyWinText(kWrongSourceText));
        return false;
    }
    const Item* dragged = kContents.m_pkItem;
    if (!dragged || !dragged->GetInfo()) {
        return false;
    }
    // Items of this class can be offered only as a full stack: with a maximum of 100, a stack of
    // 99 is refused.
    if (dragged->GetItemClass() == kIrAmountClass && dragged->GetCount() != dragged->GetMaxStack()) {
        Tell(AcademyWinText(kWholeStackText));
        return false;
    }
    // The slot gets a new item made from the id alone, not the dragged one. The upgrade level is
    // therefore lost with it and has to travel separately as the attribute byte.
    NiPointer<Item> shown = ItemFactory::CreateById(dragged->GetItemId());
    if (!shown) {
        return false;
    }
    // A slot's own item keeps the byte of its slot; a storage item carries its own.
    std::uint8_t attribute = IrRewardAttributeOf(*dragged);
    if (kContents.m_iLocation == kSourceReward && kContents.m_iSlot >= 0 &&
        static_cast<std::size_t>(kContents.m_iSlot) < kSlotCount && m_apkSlot[kContents.m_iSlot]) {
        attribute = m_apkSlot[kContents.m_iSlot]->GetAttribute();
    }
    EditWin* box = m_apkCountBox[iSlot];
    // A class with an editable count opens its box at 1 with the focus in it, ready for typing.
    // Any other class fixes the box at 1 and takes the focus from whichever box had it.
    if (IrRewardClassIn(shown->GetItemClass(), kIrEditedCountClasses)) {
        if (box) {
            box->SetFocusable(true);
            box->TakeFocus();
            box->SetText("1");
        }
    } else {
        if (box) {
            box->SetFocusable(false);
            box->SetText("1");
        }
        DropAllFocus();
    }
    ShowInSlot(static_cast<std::size_t>(iSlot), shown, attribute);
    return true;
}

void GuildAcademyItemRewardWin::Register() {
    DropAllFocus();
    if (!IsMasterSelf()) {
        Tell(AcademyWinText(kNotMasterText));
        return;
    }
    // The first byte counts the entries and is raised as each is appended. Fill reads the same
    // entry layout, but from byte 3, with its count at byte 2.
    std::vector<std::uint8_t> body(1, 0);
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        const Item* item = m_apkSlot[i] ? m_apkSlot[i]->GetItem() : nullptr;
        if (!item) {
            continue;
        }
        std::uint8_t entry[kEntrySize] = {};
        entry[0] = static_cast<std::uint8_t>(kFirstLevel + i);
        PutU16(entry + 1, item->GetItemId());
        entry[3] = 1;
        const std::uint8_t itemClass = item->GetItemClass();
        std::uint32_t kind = kIrRewardSingle;
        std::uint64_t value = 0;
        // This list is wider than the editable one: a dropped item of class 12, for example, is
        // sent as counted with the fixed 1 from its box.
        if (IrRewardClassIn(itemClass, kIrCountedClasses)) {
            kind = kIrRewardCounted;
            const char* text = m_apkCountBox[i] ? m_apkCountBox[i]->GetText() : nullptr;
            // An empty box reads as 0, and a null text is replaced because strtoull needs a valid
            // string. A number too large for 64 bits comes back as the highest value and is
            // stopped by the stack check.
            value = std::strtoull(text ? text : "", nullptr, 10);
            if (value > item->GetMaxStack()) {
                const std::string name(item->GetInfo().GetName());
                Tell(FormatChecked(AcademyWinText(kOverStackText), {FormatArg(name), FormatArg(item->GetMaxStack())})
                         .c_str());
                // One count over its limit cancels the whole request, including the entries
                // already collected, so the server gets either the full list or nothing.
                return;
            }
        } else if (item->GetInfo() && item->GetInfo().GetUpgradeLimit() != 0) {
            kind = kIrRewardAttribute;
            // The byte goes out sign-extended.
            value = static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int8_t>(
                m_apkSlot[i]->GetAttribute())));
        }
        PutU32(entry + 4, kind);
        // The value is split low half first, the order Fill puts together again: a count of 5
        // becomes 5 at offset 8 and 0 at offset 12.
        PutU32(entry + 8, static_cast<std::uint32_t>(value));
        PutU32(entry + 12, static_cast<std::uint32_t>(value >> 32));
        body.insert(body.end(), std::begin(entry), std::end(entry));
        ++body[0];
    }
    // With every slot empty this still sends a body of one zero byte. The window keeps its
    // contents afterwards.
    NetMgr::Instance().SendToWorld(kDepartment, kRegisterRequest, body.data(), static_cast<std::uint32_t>(body.size()));
}

// The request has no body and leaves the slots as shown; emptying them is the job of ClearInputs.
void GuildAcademyItemRewardWin::SendReset() {
    NetMgr::Instance().SendToWorld(kDepartment, kResetRequest, nullptr, 0);
}
