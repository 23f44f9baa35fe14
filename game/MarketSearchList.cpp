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

bool MarketSearchList::Matches(const Item& kItem, const std::string& kLowerText) {
    return kLowerText.empty() || Lower(kItem.GetInfo().GetName()).find(kLowerText) != std::string::npos;
}

bool MarketSearchList::TakeResults(const std::uint8_t* pucEntries, std::size_t uiSize,
                                   std::size_t uiCount) {
    std::vector<Row> kCounted;
    const std::string kLowerText = Lower(m_kSearchText);
    std::size_t uiAt = 0;
    for (std::size_t i = 0; i < uiCount && uiAt < uiSize; ++i) {
        const std::size_t uiLength = pucEntries[uiAt];
        if (uiLength < kEntryHead + ItemFactory::kPackedHeaderSize || uiAt + 1 + uiLength > uiSize) {
            break;
        }
        const std::uint8_t* pucEntry = pucEntries + uiAt + 1;
        uiAt += 1 + uiLength;
        int iConsumed = 0;
        NiPointer<Item> spItem =
            ItemFactory::CreateFromPacked(pucEntry + kEntryHead, uiLength - kEntryHead, &iConsumed);
        if (!spItem || !Matches(*spItem, kLowerText)) {
            continue;
        }
        kCounted.push_back(Row{GetU32(pucEntry), GetU16(pucEntry + 4),
                               static_cast<std::uint64_t>(GetU32(pucEntry + 6)) |
                                   static_cast<std::uint64_t>(GetU32(pucEntry + 10)) << 32,
                               spItem});
    }
    bool bFound = true;
    if (m_bNewSearch) {
        m_bNewSearch = false;
        m_kRows.clear();
        bFound = !kCounted.empty();
    }
    m_kRows.insert(m_kRows.end(), std::make_move_iterator(kCounted.begin()),
                   std::make_move_iterator(kCounted.end()));
    std::stable_sort(m_kRows.begin(), m_kRows.end(), [](const Row& a, const Row& b) {
        return a.m_ulPrice != b.m_ulPrice ? a.m_ulPrice < b.m_ulPrice : a.m_uiRecordId < b.m_uiRecordId;
    });
    return bFound;
}
