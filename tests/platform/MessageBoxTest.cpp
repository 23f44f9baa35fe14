// Message boxes: the log has each one readable, the presenter gets the game's own bytes.

#include "platform/MessageBox.h"

#include "platform/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(MessageBoxTest, TheLogReadsTheGameTextAsUtf8AndThePresenterGetsItsBytes) {
    std::vector<std::string> logged;
    const platform::LogSink previousSink =
        platform::SetLogSink([&logged](platform::LogLevel level, std::string_view line) {
            if (level == platform::LogLevel::Error) {
                logged.emplace_back(line);
            }
        });
    std::vector<std::string> presented;
    platform::MessageBoxPresenter previous = platform::SetMessageBoxPresenter(
        [&presented](std::string_view text, std::string_view caption) {
            presented.emplace_back(std::string(caption) + "|" + std::string(text));
        });
    // "에러" (error) in code page 949, the display fall-back's box; then a plain one.
    platform::ShowMessageBox("\xBF\xA1\xB7\xAF", "\xBF\xA1\xB7\xAF");
    platform::ShowMessageBox("Shader Loading Error", "Error");
    platform::SetMessageBoxPresenter(std::move(previous));
    platform::SetLogSink(previousSink);
    EXPECT_EQ(logged,
              (std::vector<std::string>{"\xEC\x97\x90\xEB\x9F\xAC: \xEC\x97\x90\xEB\x9F\xAC",
                                        "Error: Shader Loading Error"}));
    EXPECT_EQ(presented, (std::vector<std::string>{"\xBF\xA1\xB7\xAF|\xBF\xA1\xB7\xAF",
                                                   "Error|Shader Loading Error"}));
}

} // namespace
