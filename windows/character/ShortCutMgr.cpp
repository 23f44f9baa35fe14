/*
 * Keeps the shortcuts of the slots and synchronises them with the server. Incoming lists are
 * parsed into records, turned into shortcuts and placed without being marked, so they are not
 * echoed back. A change made with notify puts its slot number on a list, and SendChanges regularly
 * turns those slots into records and sends them. Records are made from a slot's contents at
 * sending time, not at the time of the change. Separate passes bind items, drop skills and bag
 * positions that no longer hold, and follow items moved in the bag.
 */
#include "windows/character/ShortCutMgr.h"

#include "app/NetMgr.h"
#include "data/ActionViewTable.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "data/ItemInfoTab.h"
#include "data/LearnedSkills.h"
#include "platform/Log.h"

namespace {

// Bag positions a bag-position shortcut may point at.
constexpr std::uint32_t kShortCutMgrBagSlots = ItemContainer::kBagSlots;
// Stackable consumables: the only items a bag-position shortcut keeps.
constexpr std::uint8_t kShortCutMgrAmountClass = 24;

} // namespace

ShortCutMgr* ShortCutMgr::ms_pkInstance = nullptr;

ShortCutMgr::ShortCutMgr() {
    // Room for 20 entries to begin with, not a limit; the list can grow to one entry for each
    // slot.
    m_kChanged.reserve(20);
    // The first instance stays the published one. A second neither replaces it nor, through the
    // check in the destructor, unpublishes it.
    if (!ms_pkInstance) {
        ms_pkInstance = this;
    }
}

ShortCutMgr::~ShortCutMgr() {
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

// The result of the read is dropped on purpose, so a block too short for the word still counts as
// loaded.
bool ShortCutMgr::Load(LittleEndian::Reader& reader) {
    std::uint32_t ignored = 0;
    (void)reader.U32(ignored);
    return true;
}

void ShortCutMgr::Save(std::vector<std::uint8_t>&) const {}

bool ShortCutMgr::SetShortCut(ShortCut* shortcut, std::uint32_t slot, bool notify) {
    if (slot >= kSlotCount) {
        return false;
    }
    // The slot holds a counted reference; assigning lets go of the shortcut that was there.
    m_aspSlots[slot] = shortcut;
    if (shortcut) {
        platform::Log(platform::LogLevel::Debug, "SetShortCut : Type = %d. To = %u",
                      shortcut->GetKind(), slot);
    } else {
        platform::Log(platform::LogLevel::Debug, "SetShortCut : Type = NULL. To = %u", slot);
    }
    if (notify) {
        MarkDirty(slot);
    }
    return true;
}

ShortCut* ShortCutMgr::GetShortCut(std::uint32_t slot) const {
    return slot < kSlotCount ? m_aspSlots[slot].Get() : nullptr;
}

void ShortCutMgr::ClearAll() {
    for (NiPointer<ShortCut>& slot : m_aspSlots) {
        slot = nullptr;
    }
}

bool ShortCutMgr::AddFromRecord(const ShortCutRecord* record) {
    if (!record) {
        return false;
    }
    int kind = 0;
    switch (record->m_usCode) {
    case ShortCutRecord::kCodeItem:
        kind = ShortCut::KIND_ITEM;
        break;
    case ShortCutRecord::kCodeInvPos:
        kind = ShortCut::KIND_INV_POS;
        break;
    case ShortCutRecord::kCodeSkill:
        kind = ShortCut::KIND_SKILL;
        break;
    case ShortCutRecord::kCodeAction:
    case ShortCutRecord::kCodeAction + 1:
    case ShortCutRecord::kCodeLastAction:
        kind = ShortCut::KIND_ACTION;
        break;
    default:
        // An unknown code is skipped but still reported as handled, and the slot keeps what it
        // had.
        return true;
    }
    // Not null here, because the switch above lets through only kinds that CreateByKind knows. The
    // NiPointer owns the shortcut until the slot takes its own reference.
    NiPointer<ShortCut> shortcut = ShortCut::CreateByKind(kind);
    // An action the table does not know is placed all the same.
    (void)shortcut->SetFromRecord(record);
    // The record's slot is a byte and may exceed 99; SetShortCut then refuses it, and this
    // function still returns true.
    SetShortCut(shortcut, record->m_ucSlot, false);
    return true;
}

bool ShortCutMgr::LoadList(std::span<const std::uint8_t> body) {
    const auto records = ShortCutWire::ReadListBody(body);
    if (!records) {
        return false;
    }
    // Done only after the body has been parsed, so a refused body leaves the slots filled.
    ClearAll();
    for (const ShortCutRecord& record : *records) {
        AddFromRecord(&record);
    }
    return true;
}

void ShortCutMgr::MarkDirty(std::uint32_t slot) {
    if (slot >= kSlotCount) {
        return;
    }
    // Each slot is listed once, in the order of first change. Moving a shortcut in and out of slot
    // 5 three times within a second sends one record with the final contents.
    for (std::uint32_t changed : m_kChanged) {
        if (changed == slot) {
            return;
        }
    }
    m_kChanged.push_back(slot);
}

bool ShortCutMgr::MakeChangeRecord(std::uint32_t slot, const ShortCut* shortcut,
                                   ShortCutRecord& record) {
    // Starts from a fresh record, so nothing from an earlier slot is left in the fields that a
    // case does not set.
    record = ShortCutRecord{};
    record.m_ucSlot = static_cast<std::uint8_t>(slot);
    if (!shortcut) {
        record.m_usCode = ShortCutRecord::kCodeEmpty;
        return true;
    }
    switch (shortcut->GetKind()) {
    case ShortCut::KIND_SKILL:
        record.m_usCode = ShortCutRecord::kCodeSkill;
        record.m_uiData = static_cast<const ShortCutSkill*>(shortcut)->GetSkillId();
        return true;
    case ShortCut::KIND_ACTION: {
        const std::uint32_t id = static_cast<const ShortCutAction*>(shortcut)->GetActionId();
        // An id above 0xFFFF gets an empty row instead of a cut-down lookup, and so makes no
        // record.
        const ActionViewInfo row =
            id <= 0xFFFF ? GetActionViewInfo(static_cast<std::uint16_t>(id)) : ActionViewInfo();
        if (!row) {
            return false;
        }
        // The row's type picks the code: type 0 gives 4, type 1 gives 5 and type 2 gives 6.
        // AddFromRecord turns all three back into an action.
        record.m_usCode = static_cast<std::uint16_t>(ShortCutRecord::kCodeAction + row.GetType());
        record.m_uiData = id;
        return true;
    }
    case ShortCut::KIND_ITEM:
        record.m_usCode = ShortCutRecord::kCodeItem;
        record.m_uiData = static_cast<const ShortCutItem*>(shortcut)->GetItemId();
        return true;
    case ShortCut::KIND_INV_POS: {
        const std::uint32_t position = static_cast<const ShortCutInvPosItem*>(shortcut)->GetPosition();
        // The position comes from a record or a setter that does not check it, so the range is
        // tested before the bag is read.
        const Item* item =
            position < kShortCutMgrBagSlots ? ItemContainer::Instance().GetBagItem(position) : nullptr;
        if (!item) {
            return false;
        }
        // An item with an id must have a row in the item table; one without an id is let through.
        if (item->GetItemId() != kNoItemId && !GetItemInfo(item->GetItemId())) {
            return false;
        }
        record.m_usCode = ShortCutRecord::kCodeInvPos;
        record.m_uiData = position;
        return true;
    }
    default: // soul stones have no code
        return false;
    }
}

std::vector<ShortCutRecord> ShortCutMgr::TakeChangeRecords() {
    std::vector<ShortCutRecord> records;
    std::size_t taken = 0;
    // Counts the slots looked at apart from the records made. For changed slots 5, 7 and 9 where 7
    // makes no record, taken ends at 3 with two records, and all three leave the list. Slots
    // beyond a full body wait for the next send. MarkDirty admits only valid slots, so the index
    // below is in range.
    for (; taken < m_kChanged.size() && records.size() < ShortCutWire::kMaxChangeRecords; ++taken) {
        const std::uint32_t slot = m_kChanged[taken];
        ShortCutRecord record;
        if (MakeChangeRecord(slot, m_aspSlots[slot], record)) {
            records.push_back(record);
        }
    }
    m_kChanged.erase(m_kChanged.begin(), m_kChanged.begin() + static_cast<std::ptrdiff_t>(taken));
    return records;
}

void ShortCutMgr::SendChanges(float now) {
    // The first call only starts the clock: if it comes at 10.0, nothing is sent until the time is
    // past 11.0.
    if (!m_bSendTimeSet) {
        m_bSendTimeSet = true;
        m_fLastSendTime = now;
    }
    // The clock is not moved while the list is empty, so a change after a quiet spell goes out on
    // the next call instead of waiting another second.
    if (m_kChanged.empty() || !(now > m_fLastSendTime + 1.0f)) {
        return;
    }
    m_fLastSendTime = now;
    const std::vector<ShortCutRecord> records = TakeChangeRecords();
    const std::vector<std::uint8_t> body = ShortCutWire::WriteChangeBody(records);
    NetMgr::Instance().SendToWorld(kChangeDepartment, kChangeCommand, body.data(),
                                   static_cast<std::uint32_t>(body.size()));
}

// Changes slots directly without marking them, so what it empties is not sent to the server. A
// false result does not mean that nothing was bound, since slots handled before a failure keep
// their new state.
bool ShortCutMgr::ResolveItemShortcuts() {
    bool resolved = true;
    ItemContainer& items = ItemContainer::Instance();
    for (std::uint32_t slot = 0; slot < kSlotCount; ++slot) {
        ShortCut* shortcut = m_aspSlots[slot];
        if (!shortcut) {
            continue;
        }
        if (shortcut->GetKind() == ShortCut::KIND_ITEM) {
            auto* itemShortCut = static_cast<ShortCutItem*>(shortcut);
            const std::uint16_t id = itemShortCut->GetItemId();
            // An unset id makes the result false but leaves the shortcut in its slot.
            if (id == kNoItemId) {
                resolved = false;
                continue;
            }
            if (Item* item = items.FindItemById(id)) {
                itemShortCut->SetItem(item);
                continue;
            }
            // Returns at once, so the slots after this one are not looked at in this pass.
            if (!GetItemInfo(id)) {
                return false;
            }
            // The character no longer has it: show the item as the table describes it.
            ItemRecord record;
            record.SetItemId(id);
            Item* shown = ItemFactory::CreateFromInfo(&record);
            if (shown) {
                // SetItem also takes over the id of the display item, so the shortcut goes on
                // naming the same item.
                itemShortCut->SetItem(shown);
            } else {
                m_aspSlots[slot] = nullptr;
                resolved = false;
            }
        } else if (shortcut->GetKind() == ShortCut::KIND_INV_POS) {
            const std::uint32_t position = static_cast<ShortCutInvPosItem*>(shortcut)->GetPosition();
            const Item* item = position < kShortCutMgrBagSlots ? items.GetBagItem(position) : nullptr;
            // A position that is out of range, empty or holding an item of another class loses its
            // shortcut.
            if (!item || item->GetItemClass() != kShortCutMgrAmountClass) {
                m_aspSlots[slot] = nullptr;
                resolved = false;
            }
        }
    }
    return resolved;
}

void ShortCutMgr::RemoveInvalidSkills() {
    for (NiPointer<ShortCut>& slot : m_aspSlots) {
        if (!slot || slot->GetKind() != ShortCut::KIND_SKILL) {
            continue;
        }
        const std::uint16_t id = static_cast<ShortCutSkill*>(slot.Get())->GetSkillId();
        // Skills in the special passive range are kept although they are not among the active
        // skills.
        if (!HasActiveSkill(id) && !IsPassiveSkillSpecialRange(id)) {
            slot = nullptr;
        }
    }
}

void ShortCutMgr::MoveInvPosShortcuts(std::uint32_t to, std::uint32_t from, bool oneWay) {
    const auto to16 = static_cast<std::uint16_t>(to);
    const auto from16 = static_cast<std::uint16_t>(from);
    for (NiPointer<ShortCut>& slot : m_aspSlots) {
        if (!slot || slot->GetKind() != ShortCut::KIND_INV_POS) {
            continue;
        }
        auto* shortcut = static_cast<ShortCutInvPosItem*>(slot.Get());
        // Read once before any change, so a shortcut just moved to the new position is not matched
        // again and moved back. With to = 3 and from = 10, one at 10 goes to 3 and one at 3 goes
        // to 10; with oneWay the one at 3 stays.
        const auto position = static_cast<std::uint16_t>(shortcut->GetPosition());
        if (position == from16) {
            shortcut->SetPosition(to);
        } else if (!oneWay && position == to16) {
            shortcut->SetPosition(from);
        }
    }
}

bool ShortCutMgr::UpdateActionIcons(int actionId, int icon) {
    // Refused before the casts below, which would turn -1 into 0xFFFFFFFF.
    if (actionId < 0 || icon < 0) {
        return false;
    }
    for (NiPointer<ShortCut>& slot : m_aspSlots) {
        if (slot && slot->GetKind() == ShortCut::KIND_ACTION) {
            auto* action = static_cast<ShortCutAction*>(slot.Get());
            if (action->GetActionId() == static_cast<std::uint32_t>(actionId)) {
                // Replaces the index that ComputeIconIndex gave. The bar icons' tint rules read
                // this value, so it affects more than the picture.
                action->SetIconIndex(static_cast<std::uint32_t>(icon));
            }
        }
    }
    // True means the arguments were valid, even if no slot held the action.
    return true;
}
