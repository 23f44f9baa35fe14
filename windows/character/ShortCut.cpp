/*
 * Builds shortcuts by kind number and moves each kind's data between its members, a byte buffer
 * and a slot record. For the kinds that carry data, SetData reads the layout that GetData writes,
 * so the two must keep the same field order and sizes. A buffer that is too short gives 0 and
 * leaves the members alone. SetFromRecord works from the record's data word instead, and an action
 * is accepted only if the action table has a row for it. An item shortcut holds an id and a bound
 * item, and loading fills in only the id.
 */
#include "windows/character/ShortCut.h"

#include "app/LittleEndian.h"
#include "data/ActionViewTable.h"
#include "data/LearnedSkills.h"
#include "windows/character/ShortCutRecord.h"

namespace {

// One little-endian field of a kind's data: its size, or 0 when the buffer is too short
// (nothing moved then).
template <class T> std::size_t ShortCutPutField(std::span<std::uint8_t> buffer, T value) {
    if (buffer.size() < sizeof(T)) {
        return 0;
    }
    // Lowest byte first: the 16-bit value 0x1234 goes out as 0x34, 0x12.
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        buffer[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    return sizeof(T);
}

template <class T> std::size_t ShortCutTakeField(std::span<const std::uint8_t> buffer, T& value) {
    if (buffer.size() < sizeof(T)) {
        return 0;
    }
    T read = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        // The shift widens a 16-bit T to int, hence the outer cast back. Bytes 0x34, 0x12 give
        // 0x34 first, then 0x34 | 0x1200 = 0x1234.
        read = static_cast<T>(read | static_cast<T>(buffer[i]) << (8 * i));
    }
    value = read;
    return sizeof(T);
}

} // namespace

// The result is a raw pointer to a reference-counted object, so the caller should hold it in a
// NiPointer at once, as ShortCutMgr::AddFromRecord does.
ShortCut* ShortCut::CreateByKind(int kind) {
    switch (kind) {
    case KIND_SKILL:
        return new ShortCutSkill;
    case KIND_ACTION:
        return new ShortCutAction;
    case KIND_SOUL_STONE:
        return new ShortCutSoulStone;
    case KIND_ITEM:
        return new ShortCutItem;
    case KIND_INV_POS:
        return new ShortCutInvPosItem;
    default:
        return nullptr;
    }
}

// --- skill ---------------------------------------------------------------------------------

std::size_t ShortCutSkill::GetData(std::span<std::uint8_t> buffer) {
    return ShortCutPutField(buffer, m_usSkillId);
}

std::size_t ShortCutSkill::SetData(std::span<const std::uint8_t> buffer) {
    return ShortCutTakeField(buffer, m_usSkillId);
}

bool ShortCutSkill::SetFromRecord(const ShortCutRecord* record) {
    if (!record) {
        return false;
    }
    m_usSkillId = static_cast<std::uint16_t>(record->m_uiData);
    return true;
}

bool ShortCutSkill::IsUsable() const {
    return HasActiveSkill(m_usSkillId);
}

// --- action --------------------------------------------------------------------------------

std::size_t ShortCutAction::GetData(std::span<std::uint8_t> buffer) {
    // Three 32-bit words, checked together before the first one is written, so the buffer never
    // gets part of an action.
    if (buffer.size() < 12) {
        return 0;
    }
    LittleEndian::WriteU32(buffer.data(), m_uiActionId);
    LittleEndian::WriteU32(buffer.data() + 4, m_uiKindWord);
    LittleEndian::WriteU32(buffer.data() + 8, m_uiIconIndex);
    return 12;
}

std::size_t ShortCutAction::SetData(std::span<const std::uint8_t> buffer) {
    if (buffer.size() < 12) {
        return 0;
    }
    m_uiActionId = LittleEndian::ReadU32(buffer.data());
    m_uiKindWord = LittleEndian::ReadU32(buffer.data() + 4);
    m_uiIconIndex = LittleEndian::ReadU32(buffer.data() + 8);
    return 12;
}

bool ShortCutAction::SetFromRecord(const ShortCutRecord* record) {
    if (!record || !GetActionViewInfo(static_cast<std::uint16_t>(record->m_uiData))) {
        return false;
    }
    m_uiActionId = record->m_uiData;
    // Any other code leaves the kind word as it was, which is 0 in a new shortcut.
    if (record->m_usCode >= ShortCutRecord::kCodeAction &&
        record->m_usCode <= ShortCutRecord::kCodeLastAction) {
        m_uiKindWord = record->m_usCode;
    }
    m_uiIconIndex = ComputeIconIndex(m_uiActionId);
    return true;
}

std::uint32_t ShortCutAction::ComputeIconIndex(std::uint32_t actionId) {
    const ActionViewTable* table = ActionViewTable::GetInstance();
    // The lookup takes 16 bits, so a wider id would be cut down to the id of some other row.
    if (!table || actionId > 0xFFFF) {
        return 0;
    }
    const ActionViewInfo action = table->GetRowById(static_cast<std::uint16_t>(actionId));
    if (!action) {
        return 0;
    }
    std::uint32_t index = 0;
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        const ActionViewInfo row = table->GetRow(i);
        // Stops at the action's own row, so it does not count itself. With rows of type 0, type 2,
        // type 0 with a parent, then this type 0 action, only the first row counts and the index
        // is 1.
        if (row.Data() == action.Data()) {
            break;
        }
        if (row.GetParentId() == ActionViewInfo::kNoParent && row.GetType() == action.GetType()) {
            ++index;
        }
    }
    return index;
}

// --- item ----------------------------------------------------------------------------------

std::size_t ShortCutItem::GetData(std::span<std::uint8_t> buffer) {
    // The size is tested before the id is refreshed, so a failed call leaves the stored id alone.
    if (!m_spItem || buffer.size() < sizeof(m_usItemId)) {
        return 0;
    }
    m_usItemId = m_spItem->GetItemId();
    return ShortCutPutField(buffer, m_usItemId);
}

std::size_t ShortCutItem::SetData(std::span<const std::uint8_t> buffer) {
    const std::size_t size = ShortCutTakeField(buffer, m_usItemId);
    // The bound item belonged to the old id. Once it is released, GetData returns 0 until SetItem
    // binds another.
    if (size != 0) {
        m_spItem = nullptr;
    }
    return size;
}

bool ShortCutItem::SetFromRecord(const ShortCutRecord* record) {
    if (!record) {
        return false;
    }
    // Sets the id only; ShortCutMgr::ResolveItemShortcuts later binds an item to it.
    m_usItemId = static_cast<std::uint16_t>(record->m_uiData);
    return true;
}

void ShortCutItem::SetItem(Item* item) {
    m_spItem = item;
    m_usItemId = item ? item->GetItemId() : kNoItemId;
}

// --- inventory position --------------------------------------------------------------------

std::size_t ShortCutInvPosItem::GetData(std::span<std::uint8_t> buffer) {
    return ShortCutPutField(buffer, m_uiPosition);
}

std::size_t ShortCutInvPosItem::SetData(std::span<const std::uint8_t> buffer) {
    return ShortCutTakeField(buffer, m_uiPosition);
}

bool ShortCutInvPosItem::SetFromRecord(const ShortCutRecord* record) {
    if (!record) {
        return false;
    }
    // Stored without a range check; ShortCutMgr compares it with the bag size before it looks up
    // the item.
    m_uiPosition = record->m_uiData;
    return true;
}
