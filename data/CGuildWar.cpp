// The opposing-guild list of CGuild and the war messages that change it.

#include "data/CGuild.h"

#include "data/ByteFields.h"

#include <cstring>

// Returns a pointer into the list itself, so callers can edit the entry in place; it must not be
// used after that entry is removed or the list cleared.
GuildWarEntry* CGuild::FindWar(std::uint32_t declaringGuild) {
    for (GuildWarEntry& entry : m_kWarList) {
        if (entry.GetDeclaringGuild() == declaringGuild) {
            return &entry;
        }
    }
    return nullptr;
}

// Overwriting a match keeps at most one entry per declaring guild, which FindWar relies on when it
// stops at the first hit.
void CGuild::AddOrUpdateWar(const GuildWarEntry& entry) {
    if (GuildWarEntry* existing = FindWar(entry.GetDeclaringGuild())) {
        *existing = entry;
    } else {
        m_kWarList.push_back(entry);
    }
}

void CGuild::RemoveWar(std::uint32_t declaringGuild) {
    m_kWarList.remove_if([declaringGuild](const GuildWarEntry& e) {
        return e.GetDeclaringGuild() == declaringGuild;
    });
}

// The full length is checked before the list is touched, so a refused message changes nothing.
// Entries go through AddOrUpdateWar, so a guild repeated in the message ends up with its last
// entry.
int CGuild::SetWarList(const std::uint8_t* message, std::size_t size) {
    const MessageReader reader(message, size);
    std::uint16_t result = 0;
    std::uint8_t flags = 0;
    std::uint16_t count = 0;
    if (!reader.U16(0, result) || result != kSuccess || !reader.U8(2, flags) ||
        !reader.U16(3, count) || !reader.HasEntries(5, count, GuildWarEntry::kSize)) {
        return 0;
    }
    // Bit 0 starts a fresh list; without it the entries are merged into those already held, which
    // lets a list arrive in several messages.
    if (flags & 1) {
        m_kWarList.clear();
    }
    for (std::size_t i = 0; i < count; ++i) {
        AddOrUpdateWar(GuildWarEntry::FromBytes(
            reader.At(5 + i * GuildWarEntry::kSize, GuildWarEntry::kSize)));
    }
    return 1;
}

int CGuild::OnWarDeclared(const std::uint8_t* message, std::size_t size) {
    const std::uint8_t* bytes = MessageReader(message, size).At(0, GuildWarEntry::kSize);
    if (!IsJoined() || !bytes) {
        return 0;
    }
    const GuildWarEntry entry = GuildWarEntry::FromBytes(bytes);
    // When the player's own guild is the declarer, the war is also mirrored into the guild record,
    // field group by field group because the two layouts differ. Wars declared by others go only
    // into the list.
    if (entry.GetDeclaringGuild() == GetGuildNumber()) {
        std::uint8_t* record = m_aucRecord.data();
        record[kOwnWarStateOffset] = entry.GetState();
        std::memcpy(record + kOwnWarTimesOffset, bytes + GuildWarEntry::kTimesOffset, 12);
        std::memcpy(record + kOwnWarBreakdownsOffset, bytes + GuildWarEntry::kBreakdownsOffset,
                    3 * kBreakdownSize);
        std::memcpy(record + kOwnWarGuildOffset, bytes, 4 + kNameSize);
        record[kOwnWarByteOffset] = bytes[20];
        std::memcpy(record + kOwnWarRestOffset, bytes + 150, GuildWarEntry::kSize - 150);
    }
    AddOrUpdateWar(entry);
    return 1;
}

// Message layout: declaring guild at 16, a 4-byte time at 20, a breakdown from 24. A war that is
// not in the list is refused rather than created.
int CGuild::OnWarStarted(const std::uint8_t* message, std::size_t size) {
    const MessageReader reader(message, size);
    std::uint32_t declaring = 0;
    const std::uint8_t* start = reader.At(20, 4 + kBreakdownSize);
    if (!IsJoined() || !reader.U32(16, declaring) || !start) {
        return 0;
    }
    GuildWarEntry* entry = FindWar(declaring);
    if (!entry) {
        return 0;
    }
    entry->SetState(2);
    // Fills the third 4-byte time slot (offset 8) and, below, the third breakdown (index 2); the
    // first two of each stay as declared.
    std::memcpy(entry->Bytes() + GuildWarEntry::kTimesOffset + 8, start, 4);
    std::memcpy(entry->Bytes() + GuildWarEntry::kBreakdownsOffset + 2 * kBreakdownSize, start + 4,
                kBreakdownSize);
    return 1;
}

int CGuild::OnWarEnded(const std::uint8_t* message, std::size_t size) {
    const MessageReader reader(message, size);
    std::uint32_t declaring = 0;
    std::uint32_t points = 0;
    std::uint8_t outcome = 0;
    // All three fields are read before anything changes, so a short message cannot leave the war
    // half ended.
    if (!IsJoined() || !reader.U32(16, declaring) || !reader.U32(28, points) ||
        !reader.U8(32, outcome)) {
        return 0;
    }
    // The player's own declared war stays listed with state 3, while a war declared by another
    // guild is dropped from the list.
    if (declaring == GetGuildNumber()) {
        if (GuildWarEntry* entry = FindWar(declaring)) {
            entry->SetState(3);
        }
        m_aucRecord[kOwnWarStateOffset] = 3;
    } else {
        RemoveWar(declaring);
    }
    // The points replace the stored total; they are not added to it.
    PutU32(m_aucRecord.data() + kWarPointsOffset, points);
    // Outcomes 0 to 2 select one of three consecutive u32 counters, so outcome 2 raises the one 8
    // bytes in. The bound keeps larger values from writing past them; those count nothing.
    if (outcome < 3) {
        std::uint8_t* counter = m_aucRecord.data() + kWarResultsOffset + 4 * outcome;
        PutU32(counter, GetU32(counter) + 1);
    }
    return 1;
}

// Ignores the message body. The record's mirror of the war is marked empty by zeroing its guild
// number and state, and the list entry goes too; the other mirrored bytes keep their old contents.
int CGuild::OnOwnWarCancelled(const std::uint8_t*, std::size_t) {
    if (!IsJoined()) {
        return 0;
    }
    PutU32(m_aucRecord.data() + kOwnWarGuildOffset, 0);
    m_aucRecord[kOwnWarStateOffset] = 0;
    RemoveWar(GetGuildNumber());
    return 1;
}
