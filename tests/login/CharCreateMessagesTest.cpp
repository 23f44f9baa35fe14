// The creation request's bytes, the answers' readers on short and exact payloads, the
// name check and the refusal texts.

#include "login/CharCreateMessages.h"

#include "data/DataTableRegistry.h"
#include "data/TextFilterTable.h"
#include "tests/data/DemoDataRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The bad-name filter comes from the demo tables.
class CharCreateNameTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no name is judged without its
    // filter. Releasing first drops tables another test may have left loaded, and the filter
    // checked below is the one just read.
    void SetUp() override {
        DemoDataRoot::Use();
        ReleaseDataTables();
        ASSERT_TRUE(BadNameFilterTable::Load(BadNameFilterTable::kPath));
    }
    void TearDown() override { ReleaseDataTables(); }
};

} // namespace

// The slot goes out as a single byte, so 0x103 must arrive as 0x03. With the 20-byte name field
// and the four shape bytes the request is 1 + 20 + 4 = 25 bytes.
TEST(CharCreateMessages, RequestIsSlotNameFieldAndLooks) {
    // A 16-byte name fills its field's first 16 bytes and leaves 4 zeros.
    const auto body = CharCreate::MakeCreateRequest(0x103, MakeCharName("Abcdefghijklmnop"),
                                                    CharCreate::ShapeBytes{0x99, 2, 1, 3});
    const std::vector<std::uint8_t> expected = {0x03, 'A', 'b', 'c',  'd', 'e', 'f', 'g', 'h',
                                                'i',  'j', 'k', 'l',  'm', 'n', 'o', 'p', 0,
                                                0,    0,   0,   0x99, 2,   1,   3};
    EXPECT_EQ(std::vector<std::uint8_t>(body.begin(), body.end()), expected);
}

TEST(CharCreateMessages, ReadersRefuseShortPayloads) {
    // The two marker bytes pin where the record lies in the payload: payload byte 1 becomes record
    // byte 0 and the last payload byte the last record byte, so byte 0 is not part of the record.
    std::vector<std::uint8_t> created(CharCreate::kCreatedSize, 0);
    created[1] = 0x2A;
    created.back() = 0x55;
    const auto record = CharCreate::ReadCreated(created);
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)[0], 0x2A);
    EXPECT_EQ((*record)[CharCreate::kSlotRecordSize - 1], 0x55);
    // One byte less than the full size must give no record at all, not a partly filled one.
    created.pop_back();
    EXPECT_FALSE(CharCreate::ReadCreated(created));

    // The code is read low byte first: 0x81 + 0x01 * 256 = 129 + 256 = 385.
    const std::vector<std::uint8_t> code = {0x81, 0x01};
    EXPECT_EQ(CharCreate::ReadCode(code), std::optional<std::uint16_t>(385));
    EXPECT_FALSE(CharCreate::ReadCode(std::span(code).first(1)));
}

TEST(CharCreateMessages, RefusalCodesAndTheirTexts) {
    // A code without a text of its own gives 0. Code 134 stands just past the run 130 to 133 and
    // guards its upper edge.
    const std::pair<std::uint16_t, std::uint32_t> cases[] = {{130, 0xCEFE072F},
                                                             {131, 0xCBCCB516},
                                                             {132, 0xA9BFDEC5},
                                                             {133, 0x0C896A91},
                                                             {385, 0xC6C2C0D7},
                                                             {200, 0},
                                                             {0, 0},
                                                             {134, 0}};
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(CharCreate::RefusalText(code), text) << code;
    }
}

TEST_F(CharCreateNameTest, OnlyFourToSixteenLettersDigitsAndUnderscorePass) {
    // An expected 0 means the name passes. The empty name has its own text and is not reported as
    // short. "a_b1" and the sixteen letters sit on the two length limits. "abc\x80" is four bytes
    // long, so its last byte refuses it and not its length. "Admin2" passes because "Admin" is
    // matched only against the whole name.
    const std::pair<std::string, std::uint32_t> cases[] = {
        {"", CharCreate::kNoNameText},
        {"abc", CharCreate::kShortNameText},
        {"a_b1", 0},
        {"Abcdefghijklmnop", 0},
        {"ab cd", CharCreate::kBadNameText},
        {"ab-cd", CharCreate::kBadNameText},
        {"ab.cd", CharCreate::kBadNameText},
        {"abc\x80", CharCreate::kBadNameText},
        {"\xB0\xA1\xB0\xA1", CharCreate::kBadNameText}, // Hangul, but not a letter here
        {"abcd\xFF", CharCreate::kBadNameText},
        {"Admin", CharCreate::kBadNameText},  // a whole-name word of the filter
        {"xxGMxx", CharCreate::kBadNameText}, // a word it finds anywhere
        {"Admin2", 0},
    };
    for (const auto& [name, text] : cases) {
        EXPECT_EQ(CharCreate::CheckName(name), text) << name;
    }
}
