/*
 * Checks three word filters: one replaces listed words in a text, one sends an emote for listed
 * words, and one refuses listed names. The tests write the word tables under the test root, and
 * the filters build themselves from those files on first use. The slander and name filters
 * remember the outcome, even a failure. ResetTextFilters makes them build again, which is why the
 * fixture calls it before and after a test.
 */
#include "data/TextFilterTable.h"

#include "data/ActionViewTable.h"
#include "data/DataServices.h"
#include "data/TextFilter.h"
#include "tests/data/DataTestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The word takes 32 bytes and the rest follows as a zero-ended string, so rows vary in length. The
// rest is the replacement in the slander table and an action name in the emotion table.
ZrnWriter WordTable(std::uint32_t tableId,
                    const std::vector<std::pair<std::string, std::string>>& rows) {
    ZrnWriter writer(tableId);
    for (const auto& [word, rest] : rows) {
        writer.AddRow(
            ZrnRowBuilder(32 + rest.size() + 1).Text(0, 32, word).Text(32, rest.size() + 1, rest));
    }
    return writer;
}

class TextFilterTest : public ::testing::Test {
protected:
    void SetUp() override { ResetTextFilters(); }
    void TearDown() override {
        ResetTextFilters();
        // The emote test installs hooks that refer to its local variables; they must not remain
        // for the next test.
        GetDataServices() = DataServices();
        SlanderFilterTable::ReleaseInstance();
        EmotionFilterTable::ReleaseInstance();
        BadNameFilterTable::ReleaseInstance();
        ActionViewTable::ReleaseInstance();
    }
    void WriteSlander(const std::vector<std::pair<std::string, std::string>>& rows) {
        m_kRoot.Write("ResSystem/SlanderFilter.zrn", WordTable(SlanderFilterTable::kTableId, rows));
    }
    DataTestRoot m_kRoot;
};

TEST_F(TextFilterTest, SlanderWordsAreReplacedAsWholeWords) {
    WriteSlander({{"bad", "***"}, {"worse", "#"}, {"\xC7\xD1", "**"}}); // "한"
    // Punctuation inside a word is passed over and replaced with it, so b.a.d becomes ***, but
    // punctuation after a word stays. badly is kept because the match does not end at a word end.
    // A %s at the start loses its percent sign when a blank follows; %sa and 100%s stay.
    const struct {
        const char* text;
        const char* filtered;
    } cases[] = {
        {"bad", "***"},
        {"BaD", "***"},
        {"so bad", "so ***"},
        {"bad day", "*** day"},
        {"badly", "badly"},
        {"a bad and worse thing", "a *** and # thing"},
        {"b.a.d then", "*** then"},
        {"so b-a-d", "so ***"},
        {"worse!", "#!"},
        {"%s tail", "s tail"},
        {"%sa", "%sa"},
        {"100%s", "100%s"},
        {"bad bad", "*** ***"},
        {"\xC7\xD1 x", "** x"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(FilterSlanderText(c.text), c.filtered) << c.text;
    }
}

TEST_F(TextFilterTest, EndOfTextMatchesNeedABlankBeforeThemExceptNearTheStart) {
    WriteSlander({{"bad", "***"}});
    EXPECT_STREQ(FilterSlanderText("so bad"), "so ***");
    EXPECT_STREQ(FilterSlanderText("nobad"), "nobad");
    // A match that ends the text and starts at byte 1 passes the rule (kept as the
    // filter has always behaved).
    EXPECT_STREQ(FilterSlanderText("xbad"), "x***");
}

TEST_F(TextFilterTest, DoubleByteCharactersAreMatchedWhole) {
    // "AB" must not match across the trail byte of one character and the next byte.
    WriteSlander({{"AB", "--"}});
    // A plain byte search would find AB at byte 1, ending the text, which the end rule in the test
    // above lets pass. Stepping by whole characters is what keeps it out.
    const std::string text = std::string("\xB0") + "A" + "B"; // lead 0xB0 with trail 'A', then 'B'
    EXPECT_EQ(std::string(FilterSlanderText(text.c_str())), text);
    // Trail bytes that look like punctuation or letters are not dropped or upper-cased.
    EXPECT_STREQ(FilterSlanderText("ab"), "--");
}

TEST_F(TextFilterTest, LaterMatchesStayOnTheirBytesAfterALengthChange) {
    WriteSlander({{"bad", "terrible"}, {"evil", "x"}});
    // Replacing bad adds five bytes, so evil moves from offset 8 to 13. In the next line evil
    // shrinks by three and bad moves from 9 to 6.
    EXPECT_STREQ(FilterSlanderText("bad and evil"), "terrible and x");
    EXPECT_STREQ(FilterSlanderText("evil and bad"), "x and terrible");
    EXPECT_STREQ(FilterSlanderText("bad bad bad"), "terrible terrible terrible");
}

TEST_F(TextFilterTest, ReplacementsNeverGrowPastTheBuffer) {
    WriteSlander({{"a", std::string(200, 'z')}});
    std::string text;
    for (int i = 0; i < 4; ++i) {
        text += "a ";
    }
    const std::string filtered = FilterSlanderText(text.c_str());
    EXPECT_LT(filtered.size(), TextFilterBuffer::kSize);
    // Each replacement adds 199 bytes to the eight given: 207, then 406. A third would make 605,
    // so it is left out whole and the last two letters stay.
    EXPECT_EQ(filtered, std::string(200, 'z') + " " + std::string(200, 'z') + " a a ");
}

TEST_F(TextFilterTest, LongTextsPassUnfiltered) {
    WriteSlander({{"bad", "***"}});
    const std::string text = "bad " + std::string(508, 'x');
    ASSERT_EQ(text.size(), 512u);
    // Comparing two char pointers compares addresses: a text of 512 bytes comes back as the very
    // pointer passed in. At 511 bytes filtering still takes place.
    EXPECT_EQ(FilterSlanderText(text.c_str()), text.c_str());
    const std::string fits = "bad " + std::string(507, 'x');
    EXPECT_EQ(std::string(FilterSlanderText(fits.c_str())), "*** " + std::string(507, 'x'));
}

TEST_F(TextFilterTest, WithoutTheTableTextsPassUnchangedAndTheBuildIsNotRetried) {
    EXPECT_STREQ(FilterSlanderText("%s bad"), "%s bad");
    WriteSlander({{"bad", "***"}});
    // The file exists now, but the failed first build stands until ResetTextFilters.
    EXPECT_STREQ(FilterSlanderText("%s bad"), "%s bad");
    EXPECT_TRUE(CheckSlanderFilterFile());
    ResetTextFilters();
    EXPECT_STREQ(FilterSlanderText("%s bad"), "s ***");
}

TEST_F(TextFilterTest, CheckSlanderFilterFileLoadsAndFrees) {
    EXPECT_FALSE(CheckSlanderFilterFile());
    WriteSlander({{"bad", "***"}});
    EXPECT_TRUE(CheckSlanderFilterFile());
    // The check gives the table's memory back; the zero capacity shows that the read buffer went
    // too, not just the rows.
    EXPECT_EQ(SlanderFilterTable::GetInstance()->GetRowCount(), 0u);
    EXPECT_EQ(SlanderFilterTable::GetInstance()->GetReader().GetBufferCapacity(), 0u);
}

TEST_F(TextFilterTest, EmotionWordsSendOneEmotePerOccurrence) {
    m_kRoot.Write("ResSystem/EmotionFilter.zrn",
                  WordTable(EmotionFilterTable::kTableId, {{"hi", "wave"}, {"lol", "laugh"}}));
    ZrnWriter actions(ActionViewTable::kTableId);
    actions.AddRow(ZrnRowBuilder(33).U8(0, 12).Text(1, 32, "wave"));
    m_kRoot.Write("ResSystem/ActionViewInfo.zrn", actions);
    ASSERT_TRUE(ActionViewTable::Load("ResSystem/ActionViewInfo.zrn"));

    std::vector<std::vector<std::uint8_t>> sent;
    int state = 0;
    // Captured by reference so that the loop below can change the state; in states 4 and 5 no
    // emote is sent.
    GetDataServices().m_kMainCharacterState = [&] { return state; };
    GetDataServices().m_kSendToZone = [&](std::uint8_t dept, std::uint8_t cmd,
                                          const std::uint8_t* body, std::size_t size) {
        sent.push_back({dept, cmd});
        sent.back().insert(sent.back().end(), body, body + size);
    };
    const char* text = "Hi there, hi! lol";
    TextFilterTable::FilterEmotion(text);
    EXPECT_STREQ(text, "Hi there, hi! lol");
    // "laugh" has no action row: nothing is sent for it.
    EXPECT_EQ(sent, (std::vector<std::vector<std::uint8_t>>{{8, 32, 12}, {8, 32, 12}}));
    sent.clear();
    for (int blocked : {4, 5}) {
        state = blocked;
        TextFilterTable::FilterEmotion("hi");
    }
    EXPECT_TRUE(sent.empty());
}

TEST_F(TextFilterTest, BadNamesByKind) {
    ZrnWriter writer(BadNameFilterTable::kTableId);
    // With 1 at offset 32 the word is refused anywhere in a name, so xGmx is bad; with 0 the whole
    // name has to match, so admin2 passes. Both ignore case.
    writer.AddRow(ZrnRowBuilder(36).Text(0, 32, "GM").U32(32, 1));
    writer.AddRow(ZrnRowBuilder(36).Text(0, 32, "admin").U32(32, 0));
    // An empty word is part of every name, so it must be skipped or Player would be refused.
    writer.AddRow(ZrnRowBuilder(36).Text(0, 32, "").U32(32, 1));
    writer.AddRow(ZrnRowBuilder(36).Text(0, 32, "\xB0\xA1").U32(32, 1)); // "가"
    m_kRoot.Write("ResSystem/BadNameFilter.zrn", writer);
    const struct {
        const char* name;
        bool bad;
    } cases[] = {
        {"gm", true},
        {"xGmx", true},
        {"Admin", true},
        {"ADMIN", true},
        {"admin2", false},
        {"adm", false},
        {"Player", false},
        {"\xB0\xA1nada", true},
        {"\xC7\xD1", false},
        // "GM" appears only across a trail byte and the next byte: not a match.
        {"\xB0G"
         "M",
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsBadName(c.name), c.bad) << c.name;
    }
    EXPECT_TRUE(IsBadName(std::string(128, 'a').c_str())) << "over-long names are refused";
    EXPECT_FALSE(IsBadName(std::string(127, 'a').c_str()));
}

TEST_F(TextFilterTest, WithoutTheNameTableEveryNameIsRefused) {
    // Without its table this check refuses, while the slander filter lets the text through.
    EXPECT_TRUE(IsBadName("Player"));
    ZrnWriter writer(BadNameFilterTable::kTableId);
    m_kRoot.Write("ResSystem/BadNameFilter.zrn", writer);
    EXPECT_TRUE(IsBadName("Player")) << "the failure is remembered";
}

TEST(TextFilterHelpers, BlankEdgesAndPunctuation) {
    EXPECT_TRUE(IsEmptyOrBlankEdged(nullptr));
    EXPECT_TRUE(IsEmptyOrBlankEdged(""));
    EXPECT_TRUE(IsEmptyOrBlankEdged(" name"));
    EXPECT_TRUE(IsEmptyOrBlankEdged("name "));
    EXPECT_FALSE(IsEmptyOrBlankEdged("two words"));
    EXPECT_FALSE(IsEmptyOrBlankEdged("x"));
    for (char c : std::string("`~!#$^&*()_+|-=\\[]{};':\",.<>/?")) {
        EXPECT_TRUE(IsFilterPunctuation(static_cast<std::uint8_t>(c))) << c;
    }
    // The percent and at signs do not count as punctuation, nor do the blank and the tab.
    for (char c : std::string("%@ aZ09\t")) {
        EXPECT_FALSE(IsFilterPunctuation(static_cast<std::uint8_t>(c))) << c;
    }
}

} // namespace
