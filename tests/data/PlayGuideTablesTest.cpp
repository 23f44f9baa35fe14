// The play guide's tables as the data folder may hold them: ids outside the guide's arrays,
// short rows, repeated ids, double-byte words whose trail bytes fall in the ASCII letter
// range, and the counting of a category's pages.

#include "data/PlayGuideTables.h"

#include "data/GameInfoTables.h"
#include "tests/data/DataTestFiles.h"
#include "tools/zrn/ZrnWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct GuideLink {
    std::int32_t m_iCategory;
    std::int32_t m_iPage;
    const char* m_pcTitle;
};

// Writes table files into a temporary data root and loads them through the real table classes. A
// test fills the tables it needs first and calls Read last, because Read gathers what is loaded at
// that moment.
class PlayGuideTablesTest : public ::testing::Test {
protected:
    // The tables are shared instances that outlive a test, so without this the rows of one test
    // would still be there in the next.
    void TearDown() override {
        BasicInfoTitleTab::ReleaseInstance();
        BasicInfoLinkTab::ReleaseInstance();
        BasicInfoFindWordTab::ReleaseInstance();
        BasicInfoFindTab::ReleaseInstance();
        BasicInfoFindUITab::ReleaseInstance();
    }
    // A failed ASSERT_TRUE leaves just this method, not the test that called it, so the test body
    // runs on with the failure recorded.
    template <class Tab> void Load(const char* pcFile, const ZrnWriter& kWriter) {
        m_kRoot.Write(std::string("ResSystem/") + pcFile, kWriter);
        ASSERT_TRUE(Tab::Load(std::string("ResSystem/") + pcFile));
    }
    // The fields lie end to end: title 77 to 332, picture 333 to 396, text 397 to 456, all within
    // the default 460 bytes. A smaller row size would have to leave room for them.
    void Links(const std::vector<GuideLink>& kLinks, std::size_t uiRowSize = 460) {
        ZrnWriter kWriter(BasicInfoLinkTab::kTableId);
        for (const GuideLink& kLink : kLinks) {
            kWriter.AddRow(ZrnRowBuilder(uiRowSize)
                               .I32(0, kLink.m_iCategory)
                               .I32(4, kLink.m_iPage)
                               .Text(77, 256, kLink.m_pcTitle)
                               .Text(333, 64, "Pic")
                               .Text(397, 60, "Text of the page"));
        }
        Load<BasicInfoLinkTab>("BasicInfoLink.zrn", kWriter);
    }
    void Words(const std::vector<std::pair<std::int32_t, std::string>>& kWords) {
        ZrnWriter kWriter(BasicInfoFindWordTab::kTableId);
        for (const auto& [iId, kWord] : kWords) {
            kWriter.AddRow(ZrnRowBuilder(40).I32(0, iId).Text(4, 36, kWord));
        }
        Load<BasicInfoFindWordTab>("BasicInfoFindWord.zrn", kWriter);
    }
    // Each pair links a page id to the id of a word that leads to it, in that order.
    void Finds(const std::vector<std::pair<std::int32_t, std::int32_t>>& kPageWords) {
        ZrnWriter kWriter(BasicInfoFindTab::kTableId);
        for (const auto& [iPage, iWord] : kPageWords) {
            kWriter.AddRow(ZrnRowBuilder(8).I32(0, iPage).I32(4, iWord));
        }
        Load<BasicInfoFindTab>("BasicInfoFind.zrn", kWriter);
    }
    PlayGuideTables Read() {
        PlayGuideTables kTables;
        kTables.Read();
        return kTables;
    }

    DataTestRoot m_kRoot;
};

TEST_F(PlayGuideTablesTest, IdsOutsideTheArraysAreSkippedNeverStored) {
    // Page ids run from 0 to 196. Page 196 comes twice, in different categories, to show which row
    // wins.
    Links({{0, -1, "negative"}, {0, 197, "one past"}, {0, 100000, "far past"}, {0, 196, "last"}, {1, 196, "again"},
           {2, 0, "first"}});
    Words({{90, "ninety"}, {-3, "below"}, {1 << 30, "far"}, {89, "last word"}, {0, "first word"}});
    // Word ids run from 0 to 89, so just two of these links are usable: 196 with word 89 and 0
    // with word 0.
    Finds({{196, 89}, {197, 89}, {-5, 89}, {0, 90}, {0, 1 << 30}, {0, -1}, {0, 0}});
    const PlayGuideTables kTables = Read();
    EXPECT_EQ(kTables.GetPage(197), nullptr);
    EXPECT_EQ(kTables.GetPage(-1), nullptr);
    ASSERT_NE(kTables.GetPage(196), nullptr);
    EXPECT_EQ(kTables.GetPage(196)->m_kTitle, "last") << "a repeated id keeps its first row";
    EXPECT_EQ(kTables.GetPage(196)->m_kExplanation, "Text of the page");
    EXPECT_EQ(kTables.GetWord(89), "last word");
    EXPECT_EQ(kTables.GetWord(90), "");
    EXPECT_EQ(kTables.GetWord(-3), "");
    EXPECT_EQ(kTables.Search("last"), (std::vector<std::int32_t>{196})) << "links past the pages are left out";
    EXPECT_EQ(kTables.Search("ninety"), (std::vector<std::int32_t>{})) << "word 90 was never read";
    EXPECT_EQ(kTables.Search("first"), (std::vector<std::int32_t>{0}));
}

TEST_F(PlayGuideTablesTest, ShortRowsReadAsFarAsTheyGo) {
    // A row that ends inside the title: the title is cut there, picture and text are empty;
    // a row too short for its page id is no page.
    ZrnWriter kWriter(BasicInfoLinkTab::kTableId);
    // The title starts at 77 and its 7 characters end exactly at the row's 84 bytes, with no
    // terminator behind them.
    kWriter.AddRow(ZrnRowBuilder(84).I32(0, 3).I32(4, 7).Text(77, 7, "Cut off"));
    // The page id needs bytes 4 to 7, but this row ends after byte 5.
    kWriter.AddRow(ZrnRowBuilder(6).I32(0, 3).U16(4, 8));
    Load<BasicInfoLinkTab>("BasicInfoLink.zrn", kWriter);
    ZrnWriter kUi(BasicInfoFindUITab::kTableId);
    // The word id starts at 64, so a 66-byte row holds half of it and the topic has no word. The
    // next row is long enough and names word 5.
    kUi.AddRow(ZrnRowBuilder(66).Text(0, 64, "NoWordWin"));
    kUi.AddRow(ZrnRowBuilder(72).Text(0, 64, "QuestWin").I32(64, 5).I32(68, 61));
    Load<BasicInfoFindUITab>("BasicInfoFindUI.zrn", kUi);
    Words({{5, "quest"}});
    const PlayGuideTables kTables = Read();
    ASSERT_NE(kTables.GetPage(7), nullptr);
    EXPECT_EQ(kTables.GetPage(7)->m_kTitle, "Cut off");
    EXPECT_EQ(kTables.GetPage(7)->m_kPicture, "");
    EXPECT_EQ(kTables.GetPage(8), nullptr);
    EXPECT_EQ(kTables.GetTopicWord("QuestWin"), "quest");
    EXPECT_EQ(kTables.GetTopicWord("NoWordWin"), "");
    EXPECT_EQ(kTables.GetTopicWord("Elsewhere"), "");
}

TEST_F(PlayGuideTablesTest, LowerCasingLeavesDoubleByteCharactersWhole) {
    // "\xC7\x41" and "\xC7\x61" are two different characters: lowering the trail byte of
    // the first would make it the second.
    const struct {
        const char* m_pcText;
        const char* m_pcLower;
    } kCases[] = {
        {"HP Potion", "hp potion"},
        {"\xC7\x41", "\xC7\x41"},
        {"\xB0\x5A" "Z", "\xB0\x5A" "z"},
        {"A\xC7", "a\xC7"},
    };
    // In the third case the first 0x5A is a trail byte and stays, while the Z after it is a letter
    // of its own and is lowered. The last case ends in a lead byte without its trail byte, which
    // is kept as it is.
    for (const auto& kCase : kCases) {
        EXPECT_EQ(PlayGuideTables::LowerCase(kCase.m_pcText), kCase.m_pcLower) << kCase.m_pcText;
    }
    Links({{0, 1, "one"}, {0, 2, "two"}, {0, 3, "three"}});
    // The third literal is split because B and C are hex digits and would otherwise be read as
    // part of the escape.
    Words({{0, "\xC7\x41\xC7\x41"}, {1, "HP Potion"}, {2, "\xB0\xA1" "BC"}});
    Finds({{1, 0}, {2, 1}, {3, 2}});
    const PlayGuideTables kTables = Read();
    EXPECT_EQ(kTables.Search("\xC7\x61\xC7\x61"), (std::vector<std::int32_t>{})) << "another character";
    EXPECT_EQ(kTables.Search("\xC7\x41"), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(kTables.Search("hp"), (std::vector<std::int32_t>{2})) << "both sides in lower case";
    // In lower case word 2 is B0 A1 b c. The bytes A1 b do occur in it, but A1 is the second half
    // of a character, so this is no match.
    EXPECT_EQ(kTables.Search("\xA1" "b"), (std::vector<std::int32_t>{})) << "a match starts on a character";
}

TEST_F(PlayGuideTablesTest, APagesPlaceCountsItsCategorysRunOfIds) {
    // Category 1 has the unbroken run 10 to 14; page 20 belongs to it too but is cut off by page
    // 15 of category 2. The row for page 3 comes last in the file, yet the neighbours below go by
    // id.
    Links({{1, 10, "a"}, {1, 11, "b"}, {1, 12, "c"}, {1, 13, "d"}, {1, 14, "e"}, {2, 15, "other"}, {1, 20, "stray"},
           {0, 3, "before"}});
    const PlayGuideTables kTables = Read();
    const struct {
        std::int32_t m_iPage, m_iPlace, m_iCount;
    } kCases[] = {{10, 1, 5}, {12, 3, 5}, {14, 5, 5}, {15, 1, 1}, {20, 0, 5}, {3, 1, 1}, {99, 0, 0}};
    for (const auto& kCase : kCases) {
        std::int32_t iCount = -1;
        EXPECT_EQ(kTables.GetPlaceOf(kCase.m_iPage, iCount), kCase.m_iPlace) << kCase.m_iPage;
        EXPECT_EQ(iCount, kCase.m_iCount) << kCase.m_iPage;
    }
    EXPECT_EQ(kTables.GetFirstPageOf(1), 10);
    EXPECT_EQ(kTables.GetFirstPageOf(7), -1);
    // Stepping ignores categories and skips ids without a page, so 10 goes back to 3 and 15 goes
    // on to 20. At either end the result is -1, and the starting id need not exist.
    EXPECT_EQ(kTables.GetPreviousPage(10), 3);
    EXPECT_EQ(kTables.GetPreviousPage(3), -1);
    EXPECT_EQ(kTables.GetNextPage(15), 20);
    EXPECT_EQ(kTables.GetNextPage(20), -1);
    EXPECT_EQ(kTables.GetNextPage(-50), 3);
}

TEST_F(PlayGuideTablesTest, ASearchTakesEachPageOnceInLinkOrder) {
    Links({{0, 1, "one"}, {0, 2, "two"}, {0, 3, "three"}});
    Words({{0, "Quest"}, {1, "Quest reward"}, {2, "Skill"}});
    // Page 9 has no row; page 2 is linked by both matching words.
    Finds({{3, 1}, {2, 0}, {9, 0}, {2, 1}, {1, 2}});
    const PlayGuideTables kTables = Read();
    // Both matching words are looked for along the links: 3, 2, 9, 2. Page 9 is dropped for want
    // of a row and the second 2 as a repeat. Going word by word would have put 2 first.
    EXPECT_EQ(kTables.Search("quest"), (std::vector<std::int32_t>{3, 2}));
    EXPECT_EQ(kTables.Search("REWARD"), (std::vector<std::int32_t>{3, 2}));
    EXPECT_EQ(kTables.Search("nothing"), (std::vector<std::int32_t>{}));
    EXPECT_EQ(PlayGuideTables::StripBlanks(" a b\r\nc "), "abc");
}

} // namespace
