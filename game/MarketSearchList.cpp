/*
 * Turns packed market offers into rows, filters them by the search text and keeps them sorted.
 * TakeResults gathers the matching rows in a list of its own and touches m_kRows only at the end,
 * so a dropped answer changes neither the rows nor the new-search flag. The first answer taken
 * after a new search replaces the old rows, later ones are added, and the whole list is then
 * sorted again.
 */
#include "game/MarketSearchList.h"

#include "data/ByteFields.h"
#include "data/ItemFactory.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string_view kText) {
    std::string kLower(kText);
    for (char& c : kLower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return kLower;
}

} // namespace

// Expects the text in lower case already, so TakeResults lowers it once per answer; an empty text
// matches every item.
bool MarketSearchList::Matches(const Item& kItem, const std::string& kLowerText) {
    return kLowerText.empty() || Lower(kItem.GetInfo().GetName()).find(kLowerText) != std::string::npos;
}

MarketSearchList::Taken MarketSearchList::TakeResults(const std::uint8_t* pucEntries, std::size_t uiSize,
                                                      std::size_t uiCount) {
    std::vector<Row> kCounted;
    const std::string kLowerText = Lower(m_kSearchText);
    std::size_t uiAt = 0;
    for (std::size_t i = 0; i < uiCount && uiAt < uiSize; ++i) {
        const std::size_t uiLength = pucEntries[uiAt];
        // The length byte does not count itself: with length 40 at offset 0 the next entry begins
        // at 41. A length that is too short or runs past the data ends the reading but keeps the
        // rows found so far.
        if (uiLength < kEntryHead + ItemFactory::kPackedHeaderSize || uiAt + 1 + uiLength > uiSize) {
            break;
        }
        const std::uint8_t* pucEntry = pucEntries + uiAt + 1;
        uiAt += 1 + uiLength;
        int iConsumed = 0;
        NiPointer<Item> spItem =
            ItemFactory::CreateFromPacked(pucEntry + kEntryHead, uiLength - kEntryHead, &iConsumed);
        // An offer of an item this client does not know makes the whole answer unreliable.
        if (!spItem || !spItem->GetInfo()) {
            return Taken::Dropped;
        }
        if (!Matches(*spItem, kLowerText)) {
            continue;
        }
        kCounted.push_back(Row{GetU32(pucEntry), GetU16(pucEntry + 4),
                               static_cast<std::uint64_t>(GetU32(pucEntry + 6)) |
                                   static_cast<std::uint64_t>(GetU32(pucEntry + 10)) << 32,
                               spItem});
    }
    Taken eTaken = Taken::Rows;
    if (m_bNewSearch) {
        m_bNewSearch = false;
        m_kRows.clear();
        // NoMatch is given only for the first answer of a search; a later one without matches
        // still returns Rows.
        eTaken = kCounted.empty() ? Taken::NoMatch : Taken::Rows;
    }
    m_kRows.insert(m_kRows.end(), std::make_move_iterator(kCounted.begin()),
                   std::make_move_iterator(kCounted.end()));
    Sort(m_kRows, kByOrdering);
    return eTaken;
}

// Rows without an item read as an empty name here and as 0 in the next three, so sorting needs no
// null check.
std::string_view MarketSearchList::RowName(const Row& kRow) {
    return kRow.m_spItem ? kRow.m_spItem->GetInfo().GetName() : std::string_view();
}

std::int32_t MarketSearchList::RowLevel(const Row& kRow) {
    return kRow.m_spItem ? kRow.m_spItem->GetInfo().I32(kLevelAt) : 0;
}

std::uint32_t MarketSearchList::RowGrade(const Row& kRow) {
    return kRow.m_spItem ? kRow.m_spItem->GetInfo().U32(kGradeAt) : 0;
}

std::uint32_t MarketSearchList::RowOrdering(const Row& kRow) {
    return kRow.m_spItem ? kRow.m_spItem->GetInfo().U32(kOrderingAt) : 0;
}

namespace {

// -1, 0 or 1 as a is below, equal to or above b.
template <class T> int MarketCompare(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Compares raw bytes, so upper-case ASCII sorts before lower case, and a name that begins another
// comes first: "Axe" before "Axes".
int MarketCompareNames(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    return MarketCompare(a.size(), b.size());
}

} // namespace

void MarketSearchList::Sort(std::vector<Row>& kRows, Order eOrder) {
    using Field = int (*)(const Row&, const Row&);
    static constexpr Field kName = [](const Row& a, const Row& b) { return MarketCompareNames(RowName(a), RowName(b)); };
    static constexpr Field kLevel = [](const Row& a, const Row& b) { return MarketCompare(RowLevel(a), RowLevel(b)); };
    static constexpr Field kPrice = [](const Row& a, const Row& b) { return MarketCompare(a.m_ulPrice, b.m_ulPrice); };
    static constexpr Field kOrdering = [](const Row& a, const Row& b) {
        return MarketCompare(RowOrdering(a), RowOrdering(b));
    };
    static constexpr Field kKey = [](const Row& a, const Row& b) { return MarketCompare(a.m_uiRecordId, b.m_uiRecordId); };
    std::vector<Field> kFields;
    // The first field that differs decides and the others only break ties, ending with the record
    // id.
    switch (eOrder) {
    case kByNameUp:
    case kByNameDown:
        kFields = {kName, kLevel, kPrice, kOrdering, kKey};
        break;
    case kByLevelUp:
    case kByLevelDown:
        kFields = {kLevel, kName, kPrice, kOrdering, kKey};
        break;
    case kByPriceUp:
    case kByPriceDown:
        kFields = {kPrice, kName, kLevel, kOrdering, kKey};
        break;
    default:
        kFields = {kOrdering, kKey};
        break;
    }
    const bool bDown = eOrder == kByNameDown || eOrder == kByLevelDown || eOrder == kByPriceDown;
    std::stable_sort(kRows.begin(), kRows.end(), [&](const Row& a, const Row& b) {
        // Empty rows (record id -1) stay last in every order.
        const bool bEmptyA = a.m_uiRecordId == kEmptyRecord;
        const bool bEmptyB = b.m_uiRecordId == kEmptyRecord;
        if (bEmptyA != bEmptyB) {
            return bEmptyB;
        }
        for (Field field : kFields) {
            if (const int c = field(a, b)) {
                // The direction applies to the tie-breakers too: with prices falling, two offers
                // at 500 are listed by name from last to first.
                return bDown ? c > 0 : c < 0;
            }
        }
        return false;
    });
}
