// The command line and "./cmdline.txt" come from outside. First byte even: the rest is a
// "cmdline.txt" image for the engine's option holder. Odd: the rest is the process's
// arguments (separated by NUL bytes) for both passes of the game application.

#include "app/NiAppCommandLine.h"
#include "fuzz/FuzzTarget.h"
#include "gameapp/MainApp.h"
#include "login/LoginInfo.h"
#include "platform/CrashHandler.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace command_line_target {

namespace {

class NoDisplay : public DisplayModeQuery {
public:
    bool HasHardwareDevice() const override { return true; }
    bool CanRenderWindowed() const override { return true; }
    bool HasMode(std::uint32_t w, std::uint32_t h) const override { return w == 1024 && h == 768; }
    std::uint32_t FirstMultisampleCount(std::uint32_t, std::uint32_t) const override { return 0; }
    bool GetDesktopSize(std::int32_t& w, std::int32_t& h) const override {
        w = 1024;
        h = 768;
        return true;
    }
};

MainApp& App() {
    static MainApp* app = [] {
        const char* argv[] = {"client"};
        auto* made = new MainApp(1, argv, std::make_unique<NoDisplay>());
        // The fuzzer's own crash handling stays in charge.
        platform::UninstallCrashHandler();
        return made;
    }();
    return *app;
}

void FuzzOptionText(const std::uint8_t* data, std::size_t size) {
    const std::string text = NiAppCommandLine::TextFromFileBytes(data, size);
    if (text.size() > NiAppCommandLine::kMaxFileText) {
        std::abort();
    }
    NiAppCommandLine options(text);
    if (options.GetWordCount() > text.size()) {
        std::abort();
    }
    for (const char* name : {"full", "refrast", "swvertex", "nvperf", "full"}) {
        const std::uint32_t number = options.HasOption(name);
        if (number > options.GetWordCount() || (number && !options.IsConsumed(number))) {
            std::abort();
        }
    }
    for (std::uint32_t i = 0; i <= options.GetWordCount() + 1; ++i) {
        if (options.GetWord(i).size() > text.size()) {
            std::abort();
        }
    }
}

void FuzzArguments(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args{"client"};
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    args.push_back(current);
    MainApp& app = App();
    LoginInfo::Instance() = LoginInfo();
    app.SetArguments(args);
    app.ParseCommandLine1();
    app.ParseCommandLine2();
    if (LoginInfo::Instance().GetLoginAddress().size() > LoginInfo::kAddressSize) {
        std::abort();
    }
}

} // namespace

// Longest input: "cmdline.txt" holds at most 1023 characters; arguments likewise.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 4096);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    if (data[0] % 2 == 0) {
        FuzzOptionText(data + 1, size - 1);
    } else {
        FuzzArguments(data + 1, size - 1);
    }
    return 0;
}

} // namespace command_line_target
