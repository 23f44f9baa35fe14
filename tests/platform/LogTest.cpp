// What reaches the log's sink: whole lines in UTF-8. The game's code page 949 texts are
// converted, UTF-8 text passes unchanged, the line breaks a text begins or ends with go,
// and a text of nothing but breaks is no line at all.

#include "platform/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_kSaved = platform::SetLogSink([this](platform::LogLevel level, std::string_view text) {
            m_kLines.emplace_back(text);
            m_kLevels.push_back(level);
        });
    }
    void TearDown() override { platform::SetLogSink(m_kSaved); }

    platform::LogSink m_kSaved;
    std::vector<std::string> m_kLines;
    std::vector<platform::LogLevel> m_kLevels;
};

TEST_F(LogTest, SinkGetsWholeUtf8Lines) {
    const struct {
        const char* m_pcCase;
        std::string m_kText;
        std::vector<std::string> m_kLines;
    } kCases[] = {
        {"plain ASCII", "chat: ShowPlayGuideStep 188", {"chat: ShowPlayGuideStep 188"}},
        {"empty", "", {}},
        {"breaks only", "\n\r\n", {}},
        {"a trailing break", "ID = 0, Color RGB = 0.6 0.6 0.62\n", {"ID = 0, Color RGB = 0.6 0.6 0.62"}},
        {"breaks around", "\nLeak report.\n\n", {"Leak report."}},
        {"a break inside stays", "first\nsecond", {"first\nsecond"}},
        {"trailing blanks stay", "script message 31 (9): ", {"script message 31 (9): "}},
        // 한글 in code page 949 and in UTF-8.
        {"code page 949", "game: \xC7\xD1\xB1\xDB", {"game: \xED\x95\x9C\xEA\xB8\x80"}},
        {"UTF-8 already", "home: /home/\xED\x95\x9C\xEA\xB8\x80", {"home: /home/\xED\x95\x9C\xEA\xB8\x80"}},
        // A lone lead byte at the end and a byte no code page holds become '?'.
        {"broken code page 949", "name \xC7\xD1\xC7", {"name \xED\x95\x9C?"}},
        {"not a text at all", "\xFF\xFF ok", {"?? ok"}},
    };
    for (const auto& test : kCases) {
        m_kLines.clear();
        platform::LogText(platform::LogLevel::Info, test.m_kText);
        EXPECT_EQ(m_kLines, test.m_kLines) << test.m_pcCase;
    }
}

TEST_F(LogTest, FormattedLinesGoTheSameWay) {
    platform::Log(platform::LogLevel::Warning, "game: %s\n", "\xC5\xE4\xC5\xA9"); // 토크
    platform::Log(platform::LogLevel::Debug, "%s", "\n");
    ASSERT_EQ(m_kLines, (std::vector<std::string>{"game: \xED\x86\xA0\xED\x81\xAC"}));
    EXPECT_EQ(m_kLevels[0], platform::LogLevel::Warning);
}

} // namespace
