/*
 * Tests printf-style formatting into rotating temporary buffers, and the checked formatter that
 * pairs conversions with arguments by kind. The buffer tests compare returned pointers to show
 * that eight buffers are used in turn and that a text is cut to 511 bytes. The rotation carries on
 * from one test to the next, so the tests compare pointers from their own calls and do not assume
 * which buffer comes first.
 */
#include "data/FormatTempString.h"

#include "data/CheckedFormat.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(CheckedFormat, ConversionsTakeOnlyArgumentsOfTheirKind) {
    // A conversion that does not fit the next argument stays literal and leaves that argument for
    // a later one: with 5, "%s needs %d" keeps its %s and gives 5 to %d. Integers are widened to
    // 64 bits, so -1 under %u prints 2^64 - 1.
    const struct {
        const char* format;
        std::initializer_list<FormatArg> args;
        const char* expected;
    } cases[] = {
        {"%s: %d", {"Failed", 1}, "Failed: 1"},
        {"%d%%", {50}, "50%"},
        {"%05.1f|%-4d|%x|%c", {2.25, 7, 255u, 65}, "002.2|7   |ff|A"},
        {"%u", {-1}, "18446744073709551615"},
        {"%ld %I64d %hhu", {1, 2, 3}, "1 2 3"},
        {"%d items", {}, "%d items"},
        {"%s needs %d", {5}, "%s needs 5"},
        {"%d then %s", {"text", 3}, "%d then text"},
        {"%n%p", {1, 2}, "%n%p"},
        {"%1234d", {1}, "%1234d"},
        {"%*d", {3, 4}, "%*d"},
        {"tail %", {1}, "tail %"},
        {"%f", {3}, "3.000000"},
        {"%5s|%.2s", {"ab", "xyz"}, "   ab|xy"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatChecked(c.format, c.args), c.expected) << c.format;
    }
}

TEST(FormatTempString, EightBuffersRotate) {
    std::set<char*> seen;
    char* first = FormatTempString("%d", 0);
    seen.insert(first);
    for (int i = 1; i < 8; ++i) {
        seen.insert(FormatTempString("%d", i));
    }
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_STREQ(first, "0") << "still valid after seven further calls";
    char* ninth = FormatTempString("nine");
    EXPECT_EQ(ninth, first);
    EXPECT_STREQ(first, "nine");
    // A null format is accepted and still moves on to another buffer.
    char* next = FormatTempString(nullptr);
    EXPECT_NE(next, first);
}

TEST(FormatTempString, LongResultsAreCutOnACharacterBoundary) {
    // 509 ASCII bytes, then a double-byte character that would straddle the 511th byte.
    const std::string text = std::string(510, 'a') + "\xC7\xD1"; // "한"
    // The text has 510 + 2 = 512 bytes, one over the limit. Cutting at 511 would keep half of the
    // last character, so both of its bytes go.
    EXPECT_EQ(std::string(FormatTempString("%s", text.c_str())), std::string(510, 'a'));
    EXPECT_EQ(std::string(FormatTempStringChecked("%s", {text.c_str()})), std::string(510, 'a'));
    const std::string ascii(600, 'b');
    EXPECT_EQ(std::string(FormatTempStringChecked("%s", {ascii.c_str()})).size(), 511u);
}

TEST(FormatTempString, ALongResultStaysInItsOwnBuffer) {
    char* buffers[8];
    for (int i = 0; i < 8; ++i) {
        buffers[i] = FormatTempString("buffer %d", i);
    }
    // The next call reuses the first buffer; its neighbours keep their texts.
    const std::string ascii(600, 'b');
    // The two arguments make 1200 bytes. If the text ran on into a neighbouring buffer, the loop
    // below would find it changed.
    char* longest = FormatTempString("%s%s", ascii.c_str(), ascii.c_str());
    EXPECT_EQ(longest, buffers[0]);
    EXPECT_EQ(std::string(longest), std::string(511, 'b')) << "cut to 511 bytes";
    for (int i = 1; i < 8; ++i) {
        EXPECT_EQ(std::string(buffers[i]), "buffer " + std::to_string(i));
    }
    // A result of exactly 511 bytes is kept whole.
    EXPECT_EQ(std::string(FormatTempString("%s", std::string(511, 'c').c_str())).size(), 511u);
}

} // namespace
