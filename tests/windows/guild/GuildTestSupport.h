#pragma once
// What the guild tests share: a task tree for the guild task (a root made for the test,
// the guild task dropped and every task finished at its end), and the bodies of the guild
// messages as the server sends them: the zone entry's guild data (4/18), the war list
// (29/39), member list pages (29/27), single-member messages (a 20-byte name and a value)
// and guild list entries (29/37).

#include "data/ByteFields.h"
#include "data/CGuild.h"
#include "data/CGuildMember.h"
#include "game/ITask.h"
#include "windows/guild/GuildListEntries.h"
#include "windows/guild/GuildTask.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using GuildBytes = std::vector<std::uint8_t>;

class GuildTaskTree {
public:
    GuildTaskTree() : m_spRoot(new ITask()) { ITask::SetRootTask(m_spRoot); }
    ~GuildTaskTree() {
        GuildTask::Release();
        ITask::FinishTree(m_spRoot);
        TickTasks(0.0f);
        ITask::SetRootTask(nullptr);
    }
    GuildTaskTree(const GuildTaskTree&) = delete;
    GuildTaskTree& operator=(const GuildTaskTree&) = delete;

    // Offers a message to the tree as the framework does; true when a task took it.
    static bool Take(std::int32_t department, std::int32_t command, const GuildBytes& body) {
        return DispatchPacketToTasks(department, command, static_cast<std::int32_t>(body.size()),
                                     body.empty() ? nullptr : body.data());
    }

private:
    NiPointer<ITask> m_spRoot;
};

// 4/18: u32 in-guild flag, then the 1067-byte record (number at 0, name at 4).
inline GuildBytes GuildDataMessage(std::uint32_t number, const char* name) {
    GuildBytes body(4 + CGuild::kRecordSize, 0);
    PutU32(body.data(), number != 0 ? 1 : 0);
    PutU32(body.data() + 4, number);
    std::memcpy(body.data() + 4 + CGuild::kNameOffset, name, std::strlen(name));
    if (number == 0) {
        body.resize(4);
    }
    return body;
}

// 29/39 war list: result 3137, flags (bit 0 empties the list), u16 count, then 234-byte
// records {other guild, war state}; the declaring guild at 146 counts from 900.
inline GuildBytes WarListMessage(const std::vector<std::pair<std::uint32_t, std::uint8_t>>& wars) {
    GuildBytes body(5 + GuildWarEntry::kSize * wars.size(), 0);
    PutU16(body.data(), CGuild::kSuccess);
    body[2] = 1;
    PutU16(body.data() + 3, static_cast<std::uint16_t>(wars.size()));
    for (std::size_t i = 0; i < wars.size(); ++i) {
        std::uint8_t* record = body.data() + 5 + GuildWarEntry::kSize * i;
        PutU32(record, wars[i].first);
        record[GuildWarEntry::kStateOffset] = wars[i].second;
        PutU32(record + GuildWarEntry::kDeclaringGuildOffset, 900 + static_cast<std::uint32_t>(i));
    }
    return body;
}

// 29/27: u16 (unread), u16 first index, u16 count, 110-byte records {name, grade}.
inline GuildBytes MemberPage(std::uint16_t first,
                             const std::vector<std::pair<const char*, std::uint8_t>>& members) {
    GuildBytes body(6 + CGuildMember::kRecordSize * members.size(), 0);
    PutU16(body.data() + 2, first);
    PutU16(body.data() + 4, static_cast<std::uint16_t>(members.size()));
    for (std::size_t i = 0; i < members.size(); ++i) {
        std::uint8_t* record = body.data() + 6 + CGuildMember::kRecordSize * i;
        std::memcpy(record, members[i].first, std::strlen(members[i].first));
        record[CGuildMember::kGradeOffset] = members[i].second;
    }
    return body;
}

// 29/54: one member record.
inline GuildBytes MemberRecord(const char* name, std::uint8_t grade) {
    const GuildBytes page = MemberPage(0, {{name, grade}});
    return GuildBytes(page.begin() + 6, page.end());
}

// A single-member message: the 20-byte name, then `value` bytes from offset 20.
inline GuildBytes MemberMessage(const char* name, GuildBytes value = {}) {
    GuildBytes body(20, 0);
    std::memcpy(body.data(), name, std::strlen(name));
    body.insert(body.end(), value.begin(), value.end());
    return body;
}

// 29/37: result, flags, u16 count, then the 42-byte entries given (which may be fewer
// than the count says).
inline GuildBytes GuildListMessage(std::uint16_t result, std::uint8_t flags, std::uint16_t count,
                                   const std::vector<std::uint32_t>& guilds) {
    GuildBytes body(5, 0);
    PutU16(body.data(), result);
    body[2] = flags;
    PutU16(body.data() + 3, count);
    for (const std::uint32_t guild : guilds) {
        GuildBytes entry(CGuild::kListEntrySize, 0);
        PutU32(entry.data(), guild);
        const std::string name = "G" + std::to_string(guild);
        std::memcpy(entry.data() + 4, name.data(), name.size());
        body.insert(body.end(), entry.begin(), entry.end());
    }
    return body;
}

// A guild of the guild list (29/4).
struct ListGuild {
    const char* m_pcName;
    const char* m_pcMaster;
    std::uint8_t m_ucKind;
    std::uint8_t m_ucNumberA;
    std::uint16_t m_usNumberB;
};

// 29/4: result, flags, u16 total, u16 count, 46-byte entries.
inline GuildBytes ListChunk(std::uint16_t result, std::uint8_t flags, const std::vector<ListGuild>& guilds,
                            std::uint16_t count = 0xFFFF) {
    GuildBytes body(7, 0);
    PutU16(body.data(), result);
    body[2] = flags;
    PutU16(body.data() + 3, 40);
    PutU16(body.data() + 5, count == 0xFFFF ? static_cast<std::uint16_t>(guilds.size()) : count);
    for (const ListGuild& g : guilds) {
        GuildBytes entry(GuildListEntry::kWireSize, 0);
        std::memcpy(entry.data() + 4, g.m_pcName, std::strlen(g.m_pcName));
        std::memcpy(entry.data() + 20, g.m_pcMaster, std::strlen(g.m_pcMaster));
        entry[40] = g.m_ucKind;
        entry[41] = g.m_ucNumberA;
        PutU16(entry.data() + 42, g.m_usNumberB);
        body.insert(body.end(), entry.begin(), entry.end());
    }
    return body;
}
