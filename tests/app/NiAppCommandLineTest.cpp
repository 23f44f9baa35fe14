// The engine's option holder and the "cmdline.txt" text.

#include "app/NiAppCommandLine.h"
#include "OptionTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Turns option text, whether given directly, read from a file or joined from program arguments,
// into numbered words and looks options up in them. Words count from 1, so a 0 from HasOption
// means not found. A successful lookup uses its word up, which makes the order of the expectations
// matter: the two "-full" words answer 1, then 4, then 0.
TEST(NiAppCommandLineTest, WordsQuotesAndOneLookupPerWord) {
    NiAppCommandLine options("-full\t-nvperf \"-quoted word\"\r\n-full -refrast\"x\" trailing\"");
    EXPECT_EQ(options.GetWordCount(), 6u);
    // A quote at the start of a word groups blanks and is dropped. One inside or at the end of a
    // word, as in words 5 and 6, is an ordinary character.
    EXPECT_EQ(options.GetWord(3), "-quoted word");
    EXPECT_EQ(options.GetWord(5), "-refrast\"x\"");
    EXPECT_EQ(options.GetWord(6), "trailing\"");
    EXPECT_EQ(options.GetWord(0), "");
    EXPECT_EQ(options.GetWord(7), "");
    EXPECT_EQ(options.HasOption("full"), 1u);
    EXPECT_TRUE(options.IsConsumed(1));
    EXPECT_EQ(options.HasOption("full"), 4u) << "given twice, found twice";
    EXPECT_EQ(options.HasOption("full"), 0u);
    EXPECT_EQ(options.GetLastError(), "option not found");
    EXPECT_EQ(options.HasOption("nvperf"), 2u);
    EXPECT_EQ(options.HasOption("refrast"), 0u) << "the whole word must match";
    EXPECT_EQ(options.HasOption("quoted word"), 3u);
    EXPECT_EQ(options.HasOption(""), 0u);
    NiAppCommandLine open("\"-swvertex");
    EXPECT_EQ(open.HasOption("swvertex"), 1u) << "an open quote runs to the end";
}

TEST(NiAppCommandLineTest, FileTextIsCutAndLineBreaksAreBlanks) {
    std::vector<std::uint8_t> bytes(2000, 'a');
    bytes[0] = '\r';
    bytes[1] = '\n';
    const std::string text = NiAppCommandLine::TextFromFileBytes(bytes.data(), bytes.size());
    EXPECT_EQ(text.size(), NiAppCommandLine::kMaxFileText);
    EXPECT_EQ(text.substr(0, 3), "  a");
    const std::uint8_t nul[] = {'-', 'f', 0, '-', 'x'};
    EXPECT_EQ(NiAppCommandLine::TextFromFileBytes(nul, sizeof(nul)), "-f");
    const std::uint8_t breaks[] = {'\r', '\n', '\n'};
    const std::string blank = NiAppCommandLine::TextFromFileBytes(breaks, sizeof(breaks));
    EXPECT_EQ(blank, "   ");
    EXPECT_EQ(NiAppCommandLine(blank).GetWordCount(), 0u);
    EXPECT_EQ(NiAppCommandLine::TextFromFileBytes(nullptr, 5), "");
}

TEST(NiAppCommandLineTest, OptionFileIsReadFromTheDataRoot) {
    OptionDataRoot root;
    std::string text;
    EXPECT_FALSE(NiAppCommandLine::ReadOptionFile("cmdline.txt", text));
    // The options take 26 characters and the filler 1500, so 1526 are cut to 1023 and the leading
    // options survive.
    std::string big = "-full\r\n-refrast -swvertex ";
    big.append(1500, 'z');
    root.WriteText("CmdLine.TXT", big);
    ASSERT_TRUE(NiAppCommandLine::ReadOptionFile("cmdline.txt", text));
    EXPECT_EQ(text.size(), 1023u);
    NiAppCommandLine options(text);
    EXPECT_EQ(options.HasOption("full"), 1u);
    EXPECT_EQ(options.HasOption("refrast"), 2u);
}

TEST(NiAppCommandLineTest, ArgumentsAreJoinedWithQuotesWhereNeeded) {
    const char* argv[] = {"client", "-i", "1.2.3.4", "-app", "My Caption", ""};
    // The program name is skipped, and an empty argument is written as a pair of quotes instead of
    // vanishing.
    EXPECT_EQ(NiAppCommandLine::JoinArguments(6, argv), "-i 1.2.3.4 -app \"My Caption\" \"\"");
    EXPECT_EQ(NiAppCommandLine::JoinArguments(1, argv), "");
    EXPECT_EQ(NiAppCommandLine::JoinArguments(3, nullptr), "");
}

} // namespace
