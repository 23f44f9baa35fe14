/*
 * Keeps the schedule's guild entries as raw bytes: SetEntry copies a block without looking inside
 * it, and FindName decodes the number and name on lookup, returning a view into the table's own
 * storage.
 */
#include "data/GuildScheduleTable.h"

#include "data/ByteFields.h"

void GuildScheduleTable::Clear() {
    m_auiHeader.fill(0);
    for (auto& entry : m_akEntries) {
        entry.fill(0);
    }
}

bool GuildScheduleTable::SetEntry(std::size_t index, const std::uint8_t* bytes) {
    if (index >= kEntryCount || !bytes) {
        return false;
    }
    std::memcpy(m_akEntries[index].data(), bytes, kEntrySize);
    return true;
}

void GuildScheduleTable::SetHeader(std::uint32_t first, std::uint32_t second) {
    m_auiHeader = {first, second};
}

const std::uint8_t* GuildScheduleTable::GetEntry(std::size_t index) const {
    return index < kEntryCount ? m_akEntries[index].data() : nullptr;
}

std::string_view GuildScheduleTable::FindName(std::uint32_t guild) const {
    // Cleared entries carry guild number 0, so a search for 0 could match one of them.
    if (guild == 0) {
        return {};
    }
    for (const auto& entry : m_akEntries) {
        if (GetU32(entry.data() + 1) == guild) {
            const char* name = reinterpret_cast<const char*>(entry.data() + kNameOffset);
            std::size_t length = 0;
            // A name that fills all 16 bytes has no terminating zero.
            while (length < kNameSize && name[length] != 0) {
                ++length;
            }
            return {name, length};
        }
    }
    return {};
}
