#pragma once
// The play guide's five tables, read once into bounded arrays: the categories
// (BasicInfoTitle.zrn), the pages by page id (BasicInfoLink.zrn), the search words by word
// id (BasicInfoFindWord.zrn), the links from words to pages (BasicInfoFind.zrn) and the
// window topics (BasicInfoFindUI.zrn). The files come from the data folder: a page id
// outside 0-196 or a word id outside 0-89 is skipped, never stored past its array, and every
// text is cut at the end of its row.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PlayGuidePage {
    std::int32_t m_iCategory = 0;
    std::string m_kTitle;
    std::string m_kPicture;
    std::string m_kExplanation;
};

class PlayGuideTables {
public:
    static constexpr std::int32_t kPageCount = 197;
    static constexpr std::int32_t kWordCount = 90;
    static constexpr std::int32_t kMaxCategories = 37;

    // Reads whichever of the five tables are loaded (a missing one reads as empty).
    void Read();
    void Clear();

    std::int32_t GetCategoryCount() const { return static_cast<std::int32_t>(m_kCategories.size()); }
    // The category's caption; null outside the list.
    const std::string* GetCategory(std::int32_t iIndex) const;
    // The page of the id; null for an id outside 0-196 or without a row.
    const PlayGuidePage* GetPage(std::int32_t iId) const;
    // The id of the category's first page in row order; -1 when it has none.
    std::int32_t GetFirstPageOf(std::int32_t iCategory) const;
    // The page's place (1-based) among its category's pages, counted upward from the
    // category's first page id while the ids have rows of that category; 0 when the page
    // is not among them. `iCount` receives how many there are.
    std::int32_t GetPlaceOf(std::int32_t iId, std::int32_t& iCount) const;
    // The nearest id below (above) with a row; -1 at the end.
    std::int32_t GetPreviousPage(std::int32_t iId) const;
    std::int32_t GetNextPage(std::int32_t iId) const;
    // The search word of a window topic ("" when the name or its word is unknown).
    std::string_view GetTopicWord(std::string_view kWindowName) const;
    // The word of the id ("" outside 0-89 or without a row).
    std::string_view GetWord(std::int32_t iId) const;
    // The pages of every word whose text holds `kText` (both compared in lower case), each
    // once, in link-row order; pages without a row are left out.
    std::vector<std::int32_t> Search(std::string_view kText) const;

    // ASCII letters lowered; the two bytes of a code page 949 double-byte character are
    // kept as they are (a trail byte may lie in the ASCII letter range).
    static std::string LowerCase(std::string_view kText);
    // Whether `kText` holds `kPart` starting at a character boundary.
    static bool Contains(std::string_view kText, std::string_view kPart);
    // The text without spaces and line breaks.
    static std::string StripBlanks(std::string_view kText);

private:
    struct Link {
        std::int32_t m_iPage;
        std::int32_t m_iWord;
    };
    struct Topic {
        std::string m_kName;
        std::int32_t m_iWord;
    };

    std::vector<std::string> m_kCategories;
    std::array<std::optional<PlayGuidePage>, kPageCount> m_akPages{};
    // The page ids in row order, for the first page of a category.
    std::vector<std::int32_t> m_kPageOrder;
    std::array<std::optional<std::string>, kWordCount> m_akWords{};
    std::vector<Link> m_kLinks;
    std::vector<Topic> m_kTopics;
};
