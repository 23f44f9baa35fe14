/*
 * Keeps a fixed array of 16-byte records in arrival order and fills it from a server list message.
 * The first m_iCount entries are the live ones; adding, removing and clearing keep them
 * contiguous, and the lookups stop at that count.
 */
#include "data/ItemPageRecordList.h"

#include "data/DataRow.h"

bool ItemPageRecord::Read(const std::uint8_t* bytes, std::size_t size, ItemPageRecord& record) {
    if (!bytes || size < kWireSize) {
        return false;
    }
    const DataRow view(bytes, static_cast<std::uint32_t>(kWireSize));
    record.m_uiKey = view.U32(0);
    for (int i = 0; i < 3; ++i) {
        // The three values follow the key at byte offsets 4, 8 and 12.
        record.m_auiValues[i] = view.U32(4 + 4 * static_cast<std::size_t>(i));
    }
    return true;
}

ItemPageRecordList& ItemPageRecordList::Instance() {
    static ItemPageRecordList list;
    return list;
}

bool ItemPageRecordList::Add(const ItemPageRecord& record) {
    if (m_iCount >= kCapacity) {
        return false;
    }
    m_akRecords[m_iCount++] = record;
    return true;
}

bool ItemPageRecordList::Remove(const ItemPageRecord& record) {
    for (int i = 0; i < m_iCount; ++i) {
        if (m_akRecords[i].m_uiKey == record.m_uiKey) {
            for (int j = i + 1; j < m_iCount; ++j) {
                // Moving the tail down keeps the order and leaves no gap, but a pointer from Find
                // or GetAt to this or a later entry then shows a different record.
                m_akRecords[j - 1] = m_akRecords[j];
            }
            --m_iCount;
            return true;
        }
    }
    return false;
}

const ItemPageRecord* ItemPageRecordList::Find(std::uint32_t key) const {
    for (int i = 0; i < m_iCount; ++i) {
        if (m_akRecords[i].m_uiKey == key) {
            return &m_akRecords[i];
        }
    }
    return nullptr;
}

const ItemPageRecord* ItemPageRecordList::GetAt(int index) const {
    return index >= 0 && index < m_iCount ? &m_akRecords[index] : nullptr;
}

void ItemPageRecordList::ApplyListMessage(const std::uint8_t* message, std::size_t size) {
    constexpr std::size_t kHeaderSize = 5;
    if (!message || size < kHeaderSize) {
        return;
    }
    const DataRow head(message, static_cast<std::uint32_t>(kHeaderSize));
    const std::uint16_t count = head.U16(3);
    if (head.U16(0) != kListResultOk || count == 0) {
        return;
    }
    if (head.U8(2) & 1) {
        Clear();
    }
    std::size_t offset = kHeaderSize;
    for (int i = 0; i < count; ++i) {
        ItemPageRecord record;
        // offset grows only after a full record was read, so size - offset can't wrap below zero.
        // A 47-byte message with count 3 yields two records (5 + 32 = 37) and stops at the 10
        // bytes left.
        if (!ItemPageRecord::Read(message + offset, size - offset, record)) {
            break;
        }
        offset += ItemPageRecord::kWireSize;
        Add(record);
    }
}
