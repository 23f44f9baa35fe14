/*
 * Keeps the entries in a fixed array whose first m_iCount slots are in use, in the order they were
 * added. Updating, removing and renaming all start from the same linear search over those slots.
 * Slots past the count can still hold old bytes, so the count alone decides what is listed.
 */
#include "data/ChatBlockList.h"

#include <algorithm>
#include <cstring>

ChatBlockEntry ChatBlockEntry::FromBytes(std::span<const std::uint8_t, kSize> bytes) {
    ChatBlockEntry entry;
    std::memcpy(entry.m_aucName.data(), bytes.data(), kNameSize);
    std::memcpy(entry.m_aucFlags.data(), bytes.data() + kNameSize, 2);
    return entry;
}

int ChatBlockList::FindIndex(std::span<const std::uint8_t, ChatBlockEntry::kNameSize> name) const {
    for (int i = 0; i < m_iCount; ++i) {
        if (std::memcmp(m_akEntries[static_cast<std::size_t>(i)].m_aucName.data(), name.data(),
                        ChatBlockEntry::kNameSize) == 0) {
            return i;
        }
    }
    return -1;
}

const ChatBlockEntry*
ChatBlockList::Find(std::span<const std::uint8_t, ChatBlockEntry::kNameSize> name) const {
    const int index = FindIndex(name);
    return index < 0 ? nullptr : &m_akEntries[static_cast<std::size_t>(index)];
}

int ChatBlockList::AddOrUpdate(std::span<const std::uint8_t, ChatBlockEntry::kSize> entry) {
    if (m_iCount > kMaxEntries) {
        return 0;
    }
    const ChatBlockEntry added = ChatBlockEntry::FromBytes(entry);
    // The search comes before the test for a full list, so a listed name can still be updated when
    // all 100 slots are taken.
    const int index = FindIndex(std::span<const std::uint8_t, ChatBlockEntry::kNameSize>(
        entry.data(), ChatBlockEntry::kNameSize));
    if (index >= 0) {
        m_akEntries[static_cast<std::size_t>(index)] = added;
        return 2;
    }
    if (m_iCount == kMaxEntries) {
        return 0;
    }
    m_akEntries[static_cast<std::size_t>(m_iCount++)] = added;
    return 1;
}

bool ChatBlockList::Remove(std::span<const std::uint8_t, ChatBlockEntry::kNameSize> name) {
    const int index = FindIndex(name);
    if (index < 0) {
        return false;
    }
    // Closes the gap by moving later entries down: removing index 1 of 5 moves 2..4 to 1..3, and
    // the count becomes 4.
    std::copy(m_akEntries.begin() + index + 1, m_akEntries.begin() + m_iCount,
              m_akEntries.begin() + index);
    --m_iCount;
    return true;
}

bool ChatBlockList::Rename(std::span<const std::uint8_t, ChatBlockEntry::kNameSize> from,
                           std::span<const std::uint8_t, ChatBlockEntry::kNameSize> to) {
    const int index = FindIndex(from);
    if (index < 0) {
        return false;
    }
    // Only the name changes; the flags and the position stay. The new name is not searched for
    // first.
    std::memcpy(m_akEntries[static_cast<std::size_t>(index)].m_aucName.data(), to.data(),
                ChatBlockEntry::kNameSize);
    return true;
}
