/*
 * Turns wire entries into guild records, keeps them in one vector and renders them as rows of text
 * on demand. Add, Finish, Search and ToggleSort reorder that vector in place through SortBy, so
 * its current order is the order in which BuildRows lists the guilds. Rows are copies, so they
 * have to be built again after a change to the entries, the order or the search. The search state
 * belongs to each object, while the header toggles are shared by all of them.
 */
#include "windows/guild/GuildListEntries.h"

#include "data/ByteFields.h"
#include "ui/ColorMarkup.h"
#include "windows/guild/GuildTask.h"

#include <algorithm>
#include <cstring>

namespace {

// The toggles of the five headers: set by the first click of the run.
std::array<bool, GuildListEntries::kColumnCount> g_abGuildListToggles{};

constexpr std::size_t kGuildListNameAt = 4;
constexpr std::size_t kGuildListMasterAt = 20;
constexpr std::size_t kGuildListKindAt = 40;
constexpr std::size_t kGuildListNumberAAt = 41;
constexpr std::size_t kGuildListNumberBAt = 42;

bool GuildListIsDoubleByte(const char* p) {
    return ColorMarkup::CharLength(p) == 2;
}

} // namespace

// Reads fixed offsets without a length check, so the caller must have made sure that 46 bytes are
// there. The first four bytes and the last two (44 and 45) are not read.
GuildListEntry GuildListEntry::FromWire(const std::uint8_t* pucEntry) {
    GuildListEntry entry;
    entry.m_kGuildName = GuildFieldText(pucEntry + kGuildListNameAt, kNameLength);
    entry.m_kMasterName = GuildFieldText(pucEntry + kGuildListMasterAt, kNameLength);
    entry.m_iKind = pucEntry[kGuildListKindAt];
    entry.m_iNumberA = pucEntry[kGuildListNumberAAt];
    entry.m_iNumberB = GetU16(pucEntry + kGuildListNumberBAt);
    return entry;
}

void GuildListEntries::ResetToggles() {
    g_abGuildListToggles.fill(false);
}

void GuildListEntries::Clear() {
    m_kSearch.clear();
    m_kEntries.clear();
}

void GuildListEntries::Add(const GuildListEntry& kEntry) {
    m_kEntries.push_back(kEntry);
    // Only the first entry after construction or OnClose sorts; later ones are appended in arrival
    // order and wait for the next sort, at the latest the one in Finish.
    if (!m_bSorted) {
        SortBy(kGuildName, true);
        m_bSorted = true;
    }
}

void GuildListEntries::Finish() {
    m_bSearching = false;
    m_kSearch.clear();
    SortBy(kGuildName, true);
}

void GuildListEntries::ToggleSort(Column eColumn) {
    // The column indexes the toggle array below, so kColumnCount itself is refused too.
    if (eColumn < 0 || eColumn >= kColumnCount) {
        return;
    }
    // The sorts made by Add, Finish and Search leave the toggles alone, so a header goes on from
    // its own last click whatever order the list is in now.
    bool& toggle = g_abGuildListToggles[static_cast<std::size_t>(eColumn)];
    toggle = !toggle;
    // Set now: the click that set it sorts descending.
    SortBy(eColumn, toggle);
}

bool GuildListEntries::Search(const char* pcText) {
    if (!pcText) {
        return false;
    }
    m_kSearch.assign(pcText, strnlen(pcText, kSearchLength));
    // This only orders the entries and raises the flag; the filtering happens when BuildRows(true)
    // is called afterwards. A search kind other than master counts as guild name.
    SortBy(m_iSearchKind == kSearchMaster ? kMasterName : kGuildName, true);
    m_bSearching = true;
    return true;
}

void GuildListEntries::OnClose() {
    // Lets the next Add sort again; as the entries stay, that sort covers them too unless Clear
    // came first.
    m_bSorted = false;
    m_iSearchKind = kSearchGuild;
    m_kSearch.clear();
}

void GuildListEntries::SortBy(Column eColumn, bool bDescending) {
    m_eOrder = eColumn;
    m_bDescending = bDescending;
    const auto key = [eColumn](const GuildListEntry& a, const GuildListEntry& b) {
        switch (eColumn) {
        case kMasterName: return a.m_kMasterName.compare(b.m_kMasterName);
        case kKind: return a.m_iKind < b.m_iKind ? -1 : a.m_iKind > b.m_iKind ? 1 : 0;
        case kNumberA: return a.m_iNumberA < b.m_iNumberA ? -1 : a.m_iNumberA > b.m_iNumberA ? 1 : 0;
        case kNumberB: return a.m_iNumberB < b.m_iNumberB ? -1 : a.m_iNumberB > b.m_iNumberB ? 1 : 0;
        default: return a.m_kGuildName.compare(b.m_kGuildName);
        }
    };
    // Both directions compare strictly, so equal entries give false either way, as std::sort
    // requires; negating the ascending test would break that. The sort is not stable: guilds with
    // the same key may swap places.
    std::sort(m_kEntries.begin(), m_kEntries.end(), [&](const GuildListEntry& a, const GuildListEntry& b) {
        const int order = key(a, b);
        return bDescending ? order > 0 : order < 0;
    });
}

std::vector<GuildListEntries::Row> GuildListEntries::BuildRows(bool bFilter) const {
    std::vector<Row> rows;
    // With a search in force the unfiltered list is empty, so chunks still arriving cannot replace
    // the search result with every guild.
    if (!bFilter && m_bSearching) {
        return rows;
    }
    const char* needle = m_kSearch.c_str();
    for (const GuildListEntry& entry : m_kEntries) {
        const std::string& searched = m_iSearchKind == kSearchMaster ? entry.m_kMasterName : entry.m_kGuildName;
        if (bFilter && !m_kSearch.empty() && FindText(searched.c_str(), needle) < 0) {
            continue;
        }
        Row row;
        // Counts the rows kept, not the entries: if only the first and third entries match, they
        // are numbered 1 and 2.
        row[0] = std::to_string(rows.size() + 1);
        row[1] = m_iSearchKind == kSearchGuild ? MarkFirstMatch(entry.m_kGuildName, needle) : entry.m_kGuildName;
        row[2] = m_iSearchKind == kSearchMaster ? MarkFirstMatch(entry.m_kMasterName, needle) : entry.m_kMasterName;
        row[3] = std::to_string(entry.m_iKind); // the window turns it into its text
        row[4] = std::to_string(entry.m_iNumberA);
        row[5] = std::to_string(entry.m_iNumberB);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::int32_t GuildListEntries::FindText(const char* pcText, const char* pcNeedle) {
    if (!pcText || !pcNeedle || *pcNeedle == 0) {
        return -1;
    }
    const std::size_t needleLength = std::strlen(pcNeedle);
    // The width of the needle's first character must agree with the text's, so a single-byte
    // needle is never compared with a double-byte character.
    const bool needleDouble = GuildListIsDoubleByte(pcNeedle);
    for (const char* p = pcText; *p != 0;) {
        const int length = ColorMarkup::CharLength(p);
        // The comparison is case-sensitive and stops at the text's terminator, so a needle longer
        // than the rest of the text simply fails. "Fox" in "Red Fox" gives 4.
        if ((length == 2) == needleDouble && std::strncmp(p, pcNeedle, needleLength) == 0) {
            return static_cast<std::int32_t>(p - pcText);
        }
        p += length;
    }
    return -1;
}

std::string GuildListEntries::MarkFirstMatch(const std::string& kText, const char* pcNeedle) {
    const std::int32_t at = FindText(kText.c_str(), pcNeedle);
    if (at < 0) {
        return kText;
    }
    // The match has exactly the needle's bytes, so its length cuts the text: "Red Fox" with "Fox"
    // becomes "Red {color,yellow,Fox}".
    const std::size_t length = std::strlen(pcNeedle);
    return kText.substr(0, static_cast<std::size_t>(at)) + "{color,yellow," +
           kText.substr(static_cast<std::size_t>(at), length) + "}" +
           kText.substr(static_cast<std::size_t>(at) + length);
}
