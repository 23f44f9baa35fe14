#pragma once
// The market search's result rows as its window shows them, the search text the rows are
// filtered by, the new-search flag and the store the player had located.
//
// Result entry (wire): u8 length L of the rest; u32 record id; u16 store owner handle;
// u32 price low; u32 price high; item record (u16 item id, then its attributes), L - 14
// bytes. The next entry follows at 1 + L.

#include "data/Item.h"
#include "engine/core/NiPointer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class MarketSearchList {
public:
    static constexpr std::size_t kEntryHead = 14;
    static constexpr std::uint16_t kNoStore = 0xFFFF;
    static constexpr std::uint32_t kEmptyRecord = 0xFFFFFFFFu;
    // Item row fields: the ordering field, the grade (its colour), the required level.
    static constexpr std::size_t kOrderingAt = 114;
    static constexpr std::size_t kGradeAt = 118;
    static constexpr std::size_t kLevelAt = 127;

    struct Row {
        std::uint32_t m_uiRecordId = 0;
        std::uint16_t m_usOwner = kNoStore;
        std::uint64_t m_ulPrice = 0;
        NiPointer<Item> m_spItem;
    };

    // The orders of the rows: 0 after each answer (the item row's ordering field, then
    // the record id); the headers' name, level and price, each descending (the header's
    // first click) or ascending (its second), with the other fields after it.
    enum Order : int {
        kByOrdering = 0,
        kByNameUp = 1,
        kByNameDown = 2,
        kByLevelUp = 3,
        kByLevelDown = 4,
        kByPriceUp = 5,
        kByPriceDown = 6,
    };
    // What an answer did to the rows.
    enum class Taken { Rows, NoMatch, Dropped };

    // The fields the orders compare: the item's name (unsigned bytes), required level
    // (signed), grade and ordering field of its item row.
    static std::string_view RowName(const Row& kRow);
    static std::int32_t RowLevel(const Row& kRow);
    static std::uint32_t RowGrade(const Row& kRow);
    static std::uint32_t RowOrdering(const Row& kRow);
    // A stable sort of the rows in the order.
    static void Sort(std::vector<Row>& kRows, Order eOrder);
    void SortRows(Order eOrder) { Sort(m_kRows, eOrder); }

    // The search field's text; rows count only when their item's name holds it (letter
    // case ignored).
    void SetSearchText(std::string_view kText) { m_kSearchText = kText; }
    const std::string& GetSearchText() const { return m_kSearchText; }
    // The search button: the old rows go when the answer brings any.
    void StartNewSearch() { m_bNewSearch = true; }
    bool IsNewSearch() const { return m_bNewSearch; }

    // Takes `uiCount` entries of a search answer (`uiSize` bytes); an entry that does not
    // fit ends the list. An entry whose item is unknown drops the whole answer (Dropped,
    // nothing changed). After a new search the previous rows are dropped (all of them, and
    // NoMatch answered when no entry counts: the no-result notice). The rows are then
    // sorted in order 0.
    Taken TakeResults(const std::uint8_t* pucEntries, std::size_t uiSize, std::size_t uiCount);
    const std::vector<Row>& GetRows() const { return m_kRows; }
    void Clear() { m_kRows.clear(); }

    std::uint16_t GetLocatedStore() const { return m_usLocated; }
    void SetLocatedStore(std::uint16_t usHandle) { m_usLocated = usHandle; }

private:
    static bool Matches(const Item& kItem, const std::string& kLowerText);

    std::vector<Row> m_kRows;
    std::string m_kSearchText;
    bool m_bNewSearch = false;
    std::uint16_t m_usLocated = kNoStore;
};
