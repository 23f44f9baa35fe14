/*
 * Copies the rows of the loaded guide tables into members and answers page, word and topic queries
 * from those copies. Read fills them and has to run before the queries find anything; until then
 * they return null, -1 or empty results. Pages and words sit in arrays indexed by id, while links
 * and topics stay in row order and are scanned. A search goes from text to matching words, then
 * through the links to pages. Pointers and views handed out refer to the members, so they last
 * only until the next Read or Clear.
 */
#include "data/PlayGuideTables.h"

#include "data/DataRow.h"
#include "data/GameInfoTables.h"

#include <algorithm>

namespace {

// BasicInfoTitle.zrn: the caption after a 32-bit id.
constexpr std::size_t kTitleTextAt = 4;
// BasicInfoLink.zrn: category, page id, then (after the step keys) title, picture and
// explanation.
constexpr std::size_t kLinkCategoryAt = 0;
constexpr std::size_t kLinkPageAt = 4;
constexpr std::size_t kLinkTitleAt = 77;
constexpr std::size_t kLinkTitleSize = 256;
constexpr std::size_t kLinkPictureAt = 333;
constexpr std::size_t kLinkPictureSize = 64;
constexpr std::size_t kLinkExplanationAt = 397;
// BasicInfoFindWord.zrn: word id, word.
constexpr std::size_t kWordIdAt = 0;
constexpr std::size_t kWordTextAt = 4;
// BasicInfoFind.zrn: page id, word id.
constexpr std::size_t kFindPageAt = 0;
constexpr std::size_t kFindWordAt = 4;
// BasicInfoFindUI.zrn: window name, word id.
constexpr std::size_t kTopicNameSize = 64;
constexpr std::size_t kTopicWordAt = 64;

// Marks the first byte of a two-byte character; LowerCase and Contains then step over both bytes
// together.
bool IsLeadByte(unsigned char c) {
    return c >= 0x81 && c <= 0xFE;
}

// A table without an instance gives no iterations, and rows that test false are skipped, so the
// callbacks see usable rows only.
template <class Tab, class Each> void ForEachRow(Each each) {
    const Tab* pkTable = Tab::GetInstance();
    for (std::uint32_t i = 0; pkTable && i < pkTable->GetRowCount(); ++i) {
        if (const DataRow kRow = pkTable->GetRow(i)) {
            each(kRow);
        }
    }
}

} // namespace

void PlayGuideTables::Clear() {
    m_kCategories.clear();
    m_akPages.fill(std::nullopt);
    m_kPageOrder.clear();
    m_akWords.fill(std::nullopt);
    m_kLinks.clear();
    m_kTopics.clear();
}

void PlayGuideTables::Read() {
    Clear();
    ForEachRow<BasicInfoTitleTab>([&](const DataRow& kRow) {
        // A category's index is its place among the rows read; the id in the row's first four
        // bytes is not used. Rows past the 37th are dropped.
        if (static_cast<std::int32_t>(m_kCategories.size()) < kMaxCategories) {
            m_kCategories.emplace_back(kRow.Text(kTitleTextAt));
        }
    });
    ForEachRow<BasicInfoLinkTab>([&](const DataRow& kRow) {
        const std::int32_t iId = kRow.I32(kLinkPageAt);
        // The range tests must come before the array access. The first row of an id wins, so a
        // duplicate neither replaces the page nor enters m_kPageOrder twice.
        if (!kRow.Has(kLinkPageAt, 4) || iId < 0 || iId >= kPageCount || m_akPages[static_cast<std::size_t>(iId)]) {
            return;
        }
        m_akPages[static_cast<std::size_t>(iId)] =
            PlayGuidePage{kRow.I32(kLinkCategoryAt), std::string(kRow.Text(kLinkTitleAt, kLinkTitleSize)),
                          std::string(kRow.Text(kLinkPictureAt, kLinkPictureSize)),
                          std::string(kRow.Text(kLinkExplanationAt))};
        // Ids are added only after their page is stored, which is why GetFirstPageOf can
        // dereference GetPage without a null test.
        m_kPageOrder.push_back(iId);
    });
    ForEachRow<BasicInfoFindWordTab>([&](const DataRow& kRow) {
        const std::int32_t iId = kRow.I32(kWordIdAt);
        if (kRow.Has(kWordIdAt, 4) && iId >= 0 && iId < kWordCount && !m_akWords[static_cast<std::size_t>(iId)]) {
            m_akWords[static_cast<std::size_t>(iId)] = std::string(kRow.Text(kWordTextAt));
        }
    });
    ForEachRow<BasicInfoFindTab>([&](const DataRow& kRow) {
        // The word id is the later field, so a row that holds it holds the page id too. Neither id
        // is range-checked here; Search does that before indexing.
        if (kRow.Has(kFindWordAt, 4)) {
            m_kLinks.push_back({kRow.I32(kFindPageAt), kRow.I32(kFindWordAt)});
        }
    });
    ForEachRow<BasicInfoFindUITab>([&](const DataRow& kRow) {
        if (kRow.Has(kTopicWordAt, 4)) {
            m_kTopics.push_back({std::string(kRow.Text(0, kTopicNameSize)), kRow.I32(kTopicWordAt)});
        }
    });
}

const std::string* PlayGuideTables::GetCategory(std::int32_t iIndex) const {
    return iIndex >= 0 && iIndex < GetCategoryCount() ? &m_kCategories[static_cast<std::size_t>(iIndex)] : nullptr;
}

const PlayGuidePage* PlayGuideTables::GetPage(std::int32_t iId) const {
    if (iId < 0 || iId >= kPageCount) {
        return nullptr;
    }
    const std::optional<PlayGuidePage>& kPage = m_akPages[static_cast<std::size_t>(iId)];
    return kPage ? &*kPage : nullptr;
}

std::int32_t PlayGuideTables::GetFirstPageOf(std::int32_t iCategory) const {
    // Row order decides, not the lowest id: with rows for pages 12 and then 10 in one category,
    // the answer is 12.
    for (std::int32_t iId : m_kPageOrder) {
        if (GetPage(iId)->m_iCategory == iCategory) {
            return iId;
        }
    }
    return -1;
}

std::int32_t PlayGuideTables::GetPlaceOf(std::int32_t iId, std::int32_t& iCount) const {
    iCount = 0;
    const PlayGuidePage* pkPage = GetPage(iId);
    if (!pkPage) {
        return 0;
    }
    std::int32_t iPlace = 0;
    // Walks consecutive ids, so a gap or a page of another category ends the run. With pages 10,
    // 11, 12 and 14 in one category and 10 first in the table, id 11 gives place 2 of 3, while id
    // 14 gives place 0 with a count of 3.
    for (std::int32_t i = GetFirstPageOf(pkPage->m_iCategory); i >= 0 && i < kPageCount; ++i) {
        const PlayGuidePage* pkRun = GetPage(i);
        if (!pkRun || pkRun->m_iCategory != pkPage->m_iCategory) {
            break;
        }
        ++iCount;
        if (i == iId) {
            iPlace = iCount;
        }
    }
    return iPlace;
}

std::int32_t PlayGuideTables::GetPreviousPage(std::int32_t iId) const {
    // The clamp keeps an id past the end usable: 500 starts the search at 196.
    for (std::int32_t i = std::min(iId, kPageCount) - 1; i >= 0; --i) {
        if (GetPage(i)) {
            return i;
        }
    }
    return -1;
}

std::int32_t PlayGuideTables::GetNextPage(std::int32_t iId) const {
    // Ids below -1 are raised to -1, so the search starts at page 0.
    for (std::int32_t i = std::max(iId, -1) + 1; i < kPageCount; ++i) {
        if (GetPage(i)) {
            return i;
        }
    }
    return -1;
}

std::string_view PlayGuideTables::GetWord(std::int32_t iId) const {
    if (iId < 0 || iId >= kWordCount) {
        return {};
    }
    // Bound by reference because the returned view points into this string; a local copy would
    // leave it dangling.
    const std::optional<std::string>& kWord = m_akWords[static_cast<std::size_t>(iId)];
    return kWord ? std::string_view(*kWord) : std::string_view();
}

std::string_view PlayGuideTables::GetTopicWord(std::string_view kWindowName) const {
    for (const Topic& kTopic : m_kTopics) {
        // The name must match byte for byte, case included, and the first topic with it decides
        // even if its word is missing.
        if (kTopic.m_kName == kWindowName) {
            return GetWord(kTopic.m_iWord);
        }
    }
    return {};
}

std::vector<std::int32_t> PlayGuideTables::Search(std::string_view kText) const {
    std::vector<std::int32_t> kResults;
    const std::string kPart = LowerCase(kText);
    // Contains accepts an empty part everywhere, so without this exit an empty search would match
    // every word.
    if (kPart.empty()) {
        return kResults;
    }
    // The words are matched first, so each text is lowered and compared once however many links
    // point to it.
    std::array<bool, kWordCount> abMatched{};
    bool bAny = false;
    for (std::size_t i = 0; i < m_akWords.size(); ++i) {
        if (m_akWords[i] && Contains(LowerCase(*m_akWords[i]), kPart)) {
            abMatched[i] = bAny = true;
        }
    }
    if (!bAny) {
        return kResults;
    }
    std::array<bool, kPageCount> abTaken{};
    for (const Link& kLink : m_kLinks) {
        // The word id's range is tested before it indexes abMatched; the page id's before it
        // indexes the two page arrays below.
        if (kLink.m_iWord < 0 || kLink.m_iWord >= kWordCount || !abMatched[static_cast<std::size_t>(kLink.m_iWord)] ||
            kLink.m_iPage < 0 || kLink.m_iPage >= kPageCount) {
            continue;
        }
        const auto uiPage = static_cast<std::size_t>(kLink.m_iPage);
        // A page linked from several matching words is added at its first link only. If words 2
        // and 7 match, links (page 5, word 2), (3, 2), (5, 7) give 5, 3.
        if (!abTaken[uiPage] && m_akPages[uiPage]) {
            abTaken[uiPage] = true;
            kResults.push_back(kLink.m_iPage);
        }
    }
    return kResults;
}

std::string PlayGuideTables::LowerCase(std::string_view kText) {
    std::string kLower(kText);
    for (std::size_t i = 0; i < kLower.size(); ++i) {
        const auto c = static_cast<unsigned char>(kLower[i]);
        // The extra step skips the trail byte: in 0xB0 0x41 the second byte equals 'A' but must
        // not change. A lead byte at the very end just ends the loop.
        if (IsLeadByte(c)) {
            ++i;
        } else if (c >= 'A' && c <= 'Z') {
            kLower[i] = static_cast<char>(c - 'A' + 'a');
        }
    }
    return kLower;
}

bool PlayGuideTables::Contains(std::string_view kText, std::string_view kPart) {
    if (kPart.empty()) {
        return true;
    }
    // Adding on the left avoids an unsigned wrap when the part is longer than the text. Stepping
    // by whole characters means "a" is not found in 0xB0 0x61, whose second byte equals 'a'.
    for (std::size_t i = 0; i + kPart.size() <= kText.size();
         i += IsLeadByte(static_cast<unsigned char>(kText[i])) ? 2 : 1) {
        if (kText.compare(i, kPart.size(), kPart) == 0) {
            return true;
        }
    }
    return false;
}

std::string PlayGuideTables::StripBlanks(std::string_view kText) {
    std::string kOut;
    kOut.reserve(kText.size());
    // Going byte by byte does not split double-byte characters, since code page 949 trail bytes
    // start at 0x41, above the removed codes. Tabs are kept.
    for (char c : kText) {
        if (c != ' ' && c != '\r' && c != '\n') {
            kOut.push_back(c);
        }
    }
    return kOut;
}
