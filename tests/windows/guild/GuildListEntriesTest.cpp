// The guild list: the reply's chunks become rows only when a chunk or the end of the
// transfer asks, the header toggles sort descending then ascending, a search filters and
// marks the first match of the searched column, and matches start only at whole
// characters.

#include "windows/guild/GuildListTask.h"

#include "data/ByteFields.h"
#include "tests/windows/guild/GuildTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Checks the guild list's entries in two ways: through the running task, by feeding reply bodies
// to it, and directly, by adding entries decoded from one-entry chunks to a local
// GuildListEntries. Results are read back as rows of text cells, and comparing one column at a
// time shows order, filtering and marking as plain string lists. The sort toggles are shared by
// all GuildListEntries objects, so they are reset before and after each test.
std::vector<std::string> Column(const std::vector<GuildListEntries::Row>& rows, std::size_t column) {
    std::vector<std::string> cells;
    for (const auto& row : rows) {
        cells.push_back(row[column]);
    }
    return cells;
}

// In no column are the three values already sorted in either direction, so a sort that left the
// arrival order alone would fail.
const std::vector<ListGuild> kGuilds = {
    {"Bears", "Zed", 1, 5, 300},
    {"Lions", "Amy", 0, 9, 100},
    {"Crows", "Moe", 2, 1, 200},
};

class GuildListEntriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        GuildListEntries::ResetToggles();
        m_pkTask = GuildListTask::New(nullptr);
    }
    void TearDown() override { GuildListEntries::ResetToggles(); }
    // The result tells whether the command was handled, not whether its body was well formed.
    bool Take(const GuildBytes& body) { return GuildTaskTree::Take(29, 4, body); }

    GuildTaskTree m_kTree;
    GuildListTask* m_pkTask = nullptr;
};

TEST_F(GuildListEntriesTest, ChunksListOnlyWhenAskedAndTheEndListsAllByNameDescending) {
    EXPECT_TRUE(Take(ListChunk(GuildListTask::kChunkResult, GuildListTask::kClearFlag, {kGuilds[0]})));
    EXPECT_TRUE(m_pkTask->GetRows().empty());
    // The list flag builds rows for all entries held, including the one from the earlier chunk.
    EXPECT_TRUE(Take(ListChunk(GuildListTask::kChunkResult, GuildListTask::kListFlag, {kGuilds[1]})));
    // The default order is applied once per transfer: later entries are appended.
    EXPECT_EQ(Column(m_pkTask->GetRows(), 1), (std::vector<std::string>{"Bears", "Lions"}));
    // Without the list flag the third guild is held but gets no row until the end of the transfer.
    EXPECT_TRUE(Take(ListChunk(GuildListTask::kChunkResult, 0, {kGuilds[2]})));
    // A search in force hides the unfiltered list; the end drops it.
    m_pkTask->GetEntries().Search("o");
    EXPECT_TRUE(m_pkTask->GetEntries().BuildRows(false).empty());
    // The end carries no entries; it sorts what is held, so the arrival order Bears, Lions, Crows
    // becomes Lions, Crows, Bears.
    EXPECT_TRUE(Take(ListChunk(GuildListTask::kEndResult, 0, {})));
    EXPECT_FALSE(m_pkTask->GetEntries().IsSearching());
    const auto& rows = m_pkTask->GetRows();
    EXPECT_EQ(Column(rows, 0), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(Column(rows, 1), (std::vector<std::string>{"Lions", "Crows", "Bears"}));
    EXPECT_EQ(rows[0], (GuildListEntries::Row{"1", "Lions", "Amy", "0", "9", "100"}));
    // The total is the one the reply states, not the three entries held.
    EXPECT_EQ(m_pkTask->GetTotal(), 40);
}

TEST_F(GuildListEntriesTest, MalformedOrUnknownRepliesChangeNothing) {
    Take(ListChunk(GuildListTask::kChunkResult, GuildListTask::kListFlag, kGuilds));
    const struct {
        const char* m_pcWhy;
        GuildBytes m_kBody;
    } kCases[] = {
        {"more entries counted than held", ListChunk(GuildListTask::kChunkResult, 3, {kGuilds[0]}, 2)},
        {"cut in the header", GuildBytes{0x41, 0x0C, 3}},
        {"another result", ListChunk(1234, 3, {kGuilds[0]})},
        {"empty", GuildBytes{}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.m_pcWhy);
        // A bad body still counts as handled. The bad chunks carry flags 3, clear and list
        // together, so applying even their flags would change the three entries counted below.
        EXPECT_TRUE(Take(c.m_kBody));
        EXPECT_EQ(m_pkTask->GetEntries().GetCount(), 3u);
        EXPECT_EQ(m_pkTask->GetRows().size(), 3u);
    }
    EXPECT_FALSE(GuildTaskTree::Take(29, 5, ListChunk(GuildListTask::kChunkResult, 1, {})));
}

TEST_F(GuildListEntriesTest, HeadersSortDescendingThenAscending) {
    GuildListEntries entries;
    for (const ListGuild& g : kGuilds) {
        // The entry's bytes start after the chunk's 7-byte header. The chunk is a temporary that
        // lives until the end of this statement, so the pointer must not be used later.
        entries.Add(GuildListEntry::FromWire(ListChunk(0, 0, {g}).data() + 7));
    }
    const struct {
        GuildListEntries::Column m_eColumn;
        std::vector<std::string> m_kFirstClick;
    } kCases[] = {
        {GuildListEntries::kGuildName, {"Lions", "Crows", "Bears"}},
        {GuildListEntries::kMasterName, {"Bears", "Crows", "Lions"}},
        {GuildListEntries::kKind, {"Crows", "Bears", "Lions"}},
        {GuildListEntries::kNumberA, {"Lions", "Bears", "Crows"}},
        {GuildListEntries::kNumberB, {"Bears", "Crows", "Lions"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.m_eColumn);
        // The first click on a column sorts descending even though the column before it was left
        // ascending.
        entries.ToggleSort(c.m_eColumn);
        EXPECT_EQ(Column(entries.BuildRows(false), 1), c.m_kFirstClick);
        entries.ToggleSort(c.m_eColumn);
        // No two guilds share a value in any column, so ascending is exactly the reverse.
        const std::vector<std::string> reversed(c.m_kFirstClick.rbegin(), c.m_kFirstClick.rend());
        EXPECT_EQ(Column(entries.BuildRows(false), 1), reversed);
    }
}

TEST_F(GuildListEntriesTest, SearchFiltersTheChosenNameAndMarksTheFirstMatch) {
    GuildListEntries entries;
    // "Lo" begins a name in both guilds, once as guild and once as master, so searching the wrong
    // column would return the wrong row.
    for (const ListGuild& g : {ListGuild{"Lolo", "Amy", 0, 0, 0}, ListGuild{"Bears", "Lomax", 0, 0, 0}}) {
        entries.Add(GuildListEntry::FromWire(ListChunk(0, 0, {g}).data() + 7));
    }
    const struct {
        std::int32_t m_iKind;
        const char* m_pcText;
        std::vector<std::string> m_kGuildCells;
        std::vector<std::string> m_kMasterCells;
    } kCases[] = {
        {GuildListEntries::kSearchGuild, "lo", {"Lo{color,yellow,lo}"}, {"Amy"}},
        {GuildListEntries::kSearchGuild, "Lo", {"{color,yellow,Lo}lo"}, {"Amy"}},
        {GuildListEntries::kSearchMaster, "Lo", {"Bears"}, {"{color,yellow,Lo}max"}},
        // An empty text filters nothing out and marks nothing.
        {GuildListEntries::kSearchGuild, "", {"Lolo", "Bears"}, {"Amy", "Lomax"}},
        {GuildListEntries::kSearchGuild, "x", {}, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.m_pcText);
        entries.SetSearchKind(c.m_iKind);
        // A search without any match, such as "x", still succeeds; it only yields no rows.
        // Matching respects case: "lo" skips the start of "Lolo" and marks bytes 2 and 3.
        ASSERT_TRUE(entries.Search(c.m_pcText));
        const auto rows = entries.BuildRows(true);
        EXPECT_EQ(Column(rows, 1), c.m_kGuildCells);
        EXPECT_EQ(Column(rows, 2), c.m_kMasterCells);
    }
    // Null is refused, unlike the empty text.
    EXPECT_FALSE(entries.Search(nullptr));
}

TEST_F(GuildListEntriesTest, MatchesStartOnlyAtWholeCharacters) {
    // "\xB0\xA1" is one double-byte character; its trail byte is not a place to match.
    const struct {
        // The literals are split before "b" because b is a hex digit and would otherwise be taken
        // into the escape.
        const char* m_pcText;
        const char* m_pcNeedle;
        // The byte offset of the match, or -1. In the third case byte 1 equals "b" but is a trail
        // byte, so the match is at 2.
        std::int32_t m_iAt;
    } kCases[] = {
        {"a\xB0\xA1" "b", "\xB0\xA1", 1},
        {"\xB0\xA1" "b", "\xA1" "b", -1},
        {"\xB0\x62" "b", "b", 2},
        {"abcabc", "bc", 1},
        {"abc", "", -1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.m_pcNeedle);
        EXPECT_EQ(GuildListEntries::FindText(c.m_pcText, c.m_pcNeedle), c.m_iAt);
    }
}

} // namespace
