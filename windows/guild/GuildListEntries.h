#pragma once
// The rows of the guild list: every guild of the world with its master, a kind and two
// numbers, sortable by five columns and searchable by guild or master name. The list
// transfer (29/4) arrives in chunks: entries are kept as they come and shown once a chunk
// asks for it or the transfer ends.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct GuildListEntry {
    static constexpr std::size_t kWireSize = 46;
    static constexpr std::size_t kNameLength = 16;

    std::string m_kGuildName;
    std::string m_kMasterName;
    std::int32_t m_iKind = 0;
    std::int32_t m_iNumberA = 0;
    std::int32_t m_iNumberB = 0;

    // One 46-byte wire entry: guild name (4, 16 bytes), master name (20, 20 bytes; the first
    // 16 characters kept), kind (40), number A (41), u16 number B (42).
    static GuildListEntry FromWire(const std::uint8_t* pucEntry);
};

class GuildListEntries {
public:
    enum Column : int { kGuildName = 0, kMasterName, kKind, kNumberA, kNumberB, kColumnCount };
    static constexpr std::int32_t kSearchGuild = 23;
    static constexpr std::int32_t kSearchMaster = 24;
    static constexpr std::size_t kSearchLength = 16;
    // One shown row: running number, guild name, master name (both possibly marked), kind,
    // the two numbers.
    using Row = std::array<std::string, 6>;

    // Forgets the entries and the search text.
    void Clear();
    // Keeps the entry; the first entry of a transfer puts the list in the default order
    // (guild name, descending).
    void Add(const GuildListEntry& kEntry);
    // The transfer ended: the search is dropped and every entry listed in the default order.
    void Finish();
    // A column header: the first click of the run sorts descending, the next ascending,
    // and so on (the toggles are shared by every list of the run).
    void ToggleSort(Column eColumn);
    // Filters by the text (at most 16 bytes) in the name the search kind picks; false when
    // there is no text to search for.
    bool Search(const char* pcText);
    // Drops the search and lists every entry.
    void ShowAll() { Finish(); }
    // The window closed: the next transfer gets the default order once more, the search
    // kind is the guild name and the search text is emptied. The entries stay.
    void OnClose();
    void SetSearchKind(std::int32_t iKind) { m_iSearchKind = iKind; }
    std::int32_t GetSearchKind() const { return m_iSearchKind; }
    bool IsSearching() const { return m_bSearching; }

    // The rows as they are listed now: unfiltered (while a search is in force none) or
    // filtered by the search text, with the first match of the search text marked in the
    // searched column.
    std::vector<Row> BuildRows(bool bFilter) const;
    std::size_t GetCount() const { return m_kEntries.size(); }
    const std::vector<GuildListEntry>& GetEntries() const { return m_kEntries; }

    // Forgets the sort toggles of the run (tests; the game never resets them).
    static void ResetToggles();

    // The byte offset of the first match of `pcNeedle` in `pcText`, counted only at
    // character starts (a double-byte character counts as one and matches only a needle
    // that starts with one); -1 without a match. An empty needle matches nowhere.
    static std::int32_t FindText(const char* pcText, const char* pcNeedle);
    // The text with its first match marked "{color,yellow,<match>}".
    static std::string MarkFirstMatch(const std::string& kText, const char* pcNeedle);

private:
    void SortBy(Column eColumn, bool bDescending);

    std::vector<GuildListEntry> m_kEntries;
    Column m_eOrder = kGuildName;
    bool m_bDescending = true;
    bool m_bSorted = false;
    bool m_bSearching = false;
    std::int32_t m_iSearchKind = kSearchGuild;
    std::string m_kSearch;
};
