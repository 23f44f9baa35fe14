// The shader translator's own process: texts and byte code the library crashes on are
// refused while this process goes on (and the next program is translated again), what was
// made is kept in the cache folder and found there without starting a translator, and the
// messages between the two processes refuse what is no message.

#include "platform/ShaderTranslationWire.h"
#include "platform/ShaderTranslator.h"
#include "platform/ShaderTranslatorProcess.h"
#include "tests/support/TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::ShaderTranslationMessage;
using platform::TranslatedShader;

constexpr const char* kGoodProgram = "vs_1_1\ndcl_position v0\nm4x4 oPos, v0, c10\n";

// Each test keeps its programs in a folder of its own and leaves the translator as it
// found it.
class ShaderTranslatorProcessTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetShaderTranslationCacheFolder(m_kCache.Path().string()); }
    void TearDown() override {
        platform::ShaderTranslatorProcess::Instance().SetProgramPath({});
        platform::SetShaderTranslationCacheFolder("");
    }

    static bool Assemble(const std::string& text, std::vector<std::uint32_t>& tokens,
                         std::string& errors) {
        return platform::AssembleShader(text.data(), text.size(), tokens, errors);
    }
    static void ExpectGoodProgramTranslates() {
        std::vector<std::uint32_t> tokens;
        std::string errors;
        ASSERT_TRUE(Assemble(kGoodProgram, tokens, errors)) << errors;
        TranslatedShader shader;
        ASSERT_TRUE(platform::TranslateShader(tokens.data(), tokens.size(), shader, errors))
            << errors;
        EXPECT_EQ(shader.m_eKind, platform::ShaderKind::VERTEX);
        EXPECT_FALSE(shader.m_kGlsl.empty());
    }
    static std::size_t KeptEntries(const std::filesystem::path& folder) {
        std::size_t count = 0;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            count += entry.is_regular_file() ? 1 : 0;
        }
        return count;
    }

    TestTempFolder m_kCache{"shaders"};
};

// Texts the library's preprocessor crashes on (a division by zero, failed assertions, a
// null file name): each is refused with a reason, and the program after it is assembled
// and translated by a new translator.
TEST_F(ShaderTranslatorProcessTest, TextsTheLibraryCrashesOnAreRefused) {
    const struct {
        const char* m_pcWhat;
        const char* m_pcText;
    } cases[] = {
        {"division by zero in a condition", "vs_1_1\n#if 1/0\n#endif\n"},
        {"remainder of a division by zero", "vs_1_1\n#if 1%0\n#endif\n"},
        {"a parameter list ending in a comma", "vs_1_1\n#define m(m,)\n"},
        {"a stringizing operator with nothing after it", "vs_1_1\n#define m(a) a #\nm(1)\n"},
        {"a condition deeper than the evaluator's stack",
         "vs_1_1\n#if ~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~1\n#endif\n"},
        {"the file's name", "vs_1_1\n__FILE__\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcWhat);
        std::vector<std::uint32_t> tokens;
        std::string errors;
        EXPECT_FALSE(Assemble(c.m_pcText, tokens, errors));
        EXPECT_FALSE(errors.empty());
        EXPECT_TRUE(tokens.empty());
        ExpectGoodProgramTranslates();
    }
}

// What the translator made is kept: with no translator to start, the same programs come
// from the cache, while a program never made before is refused with the reason.
TEST_F(ShaderTranslatorProcessTest, KeptProgramsNeedNoTranslator) {
    ExpectGoodProgramTranslates();
    EXPECT_EQ(KeptEntries(m_kCache.Path()), 2u) << "the byte code and its translation";

    platform::ShaderTranslatorProcess::Instance().SetProgramPath(m_kCache / "no-translator");
    ExpectGoodProgramTranslates();
    std::vector<std::uint32_t> tokens;
    std::string errors;
    EXPECT_FALSE(Assemble("vs_1_1\ndcl_position v0\nmov oPos, v0\n", tokens, errors));
    EXPECT_NE(errors.find("cannot be started"), std::string::npos) << errors;

    // An entry that cannot be read is made again.
    for (const auto& entry : std::filesystem::directory_iterator(m_kCache.Path())) {
        std::filesystem::resize_file(entry.path(), 7);
    }
    platform::ShaderTranslatorProcess::Instance().SetProgramPath({});
    ExpectGoodProgramTranslates();
    EXPECT_EQ(KeptEntries(m_kCache.Path()), 2u);
}

// Byte code the library dies on (here: a translator that ends without an answer, as one
// that crashed does) is refused with a reason, never taken as made, and nothing is kept
// for it; the next program is translated by a new translator.
TEST_F(ShaderTranslatorProcessTest, ByteCodeTheTranslatorDiesOnIsRefused) {
    std::vector<std::uint32_t> tokens;
    std::string errors;
    ASSERT_TRUE(Assemble(kGoodProgram, tokens, errors)) << errors;
    const std::size_t kept = KeptEntries(m_kCache.Path());
    platform::ShaderTranslatorProcess::Instance().SetProgramPath("/bin/true");
    TranslatedShader shader;
    EXPECT_FALSE(platform::TranslateShader(tokens.data(), tokens.size(), shader, errors));
    EXPECT_FALSE(errors.empty());
    EXPECT_TRUE(shader.m_kGlsl.empty());
    EXPECT_EQ(KeptEntries(m_kCache.Path()), kept);
    platform::ShaderTranslatorProcess::Instance().SetProgramPath({});
    ExpectGoodProgramTranslates();
}

// A translator that ended between two requests is started again for the next.
TEST_F(ShaderTranslatorProcessTest, AnEndedTranslatorIsStartedAgain) {
    platform::SetShaderTranslationCacheFolder("");
    ExpectGoodProgramTranslates();
    platform::ShaderTranslatorProcess::Instance().Stop();
    ExpectGoodProgramTranslates();
}

TEST(ShaderTranslationWireTest, MessagesRoundTripAndWhatIsNoMessageIsRefused) {
    ShaderTranslationMessage request;
    request.m_eKind = ShaderTranslationMessage::ASSEMBLE;
    request.m_kFirst = std::string("vs_1_1\n\0", 8);
    request.m_kSecond = "comment";
    const std::string bytes = request.Encode() + ShaderTranslationMessage::Made({1, 2}).Encode();

    // Taken a byte at a time, the two messages come out whole and in order.
    std::string buffer;
    std::vector<ShaderTranslationMessage> read;
    for (const char c : bytes) {
        buffer += c;
        ShaderTranslationMessage message;
        bool malformed = true;
        while (ShaderTranslationMessage::Decode(buffer, message, malformed)) {
            read.push_back(message);
        }
        ASSERT_FALSE(malformed);
    }
    ASSERT_EQ(read.size(), 2u);
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(read[0].m_eKind, ShaderTranslationMessage::ASSEMBLE);
    EXPECT_EQ(read[0].m_kFirst, request.m_kFirst);
    EXPECT_EQ(read[0].m_kSecond, "comment");
    std::vector<std::uint32_t> tokens;
    ASSERT_TRUE(read[1].TakeTokens(tokens));
    EXPECT_EQ(tokens, (std::vector<std::uint32_t>{1, 2}));

    const std::string good = request.Encode();
    std::string badMagic = good;
    badMagic[0] = 'X';
    std::string badKind = good;
    badKind[4] = 7; // one past the last kind
    std::string hugeLength = good;
    std::memset(hugeLength.data() + 5, 0xFF, 4);
    for (const std::string& bad : {badMagic, badKind, hugeLength}) {
        std::string copy = bad;
        ShaderTranslationMessage message;
        bool malformed = false;
        EXPECT_FALSE(ShaderTranslationMessage::Decode(copy, message, malformed));
        EXPECT_TRUE(malformed);
    }
    ShaderTranslationMessage odd;
    odd.m_kFirst = "abc";
    EXPECT_FALSE(odd.TakeTokens(tokens)) << "no whole number of tokens";
}

} // namespace
