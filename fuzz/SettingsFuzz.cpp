// The settings file is read at start-up from beside the program or from the command line:
// whatever it holds, a load either takes every line or changes nothing, and every value
// the program reads through the settings keeps its shape (byte tables of their exact
// length, keys and salts of their allowed lengths), falling back to the built-in value.

#include "app/AppSettings.h"
#include "data/DataSettings.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "platform/Settings.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace settings_file_target {

namespace {

using fuzzing::Check;

// Everything the program reads through the settings, as it reads it.
struct SettingsValues {
    std::array<std::uint8_t, AppSettings::kPacketScrambleSize> m_kScramble;
    std::array<std::uint8_t, AppSettings::kListFileKeySize> m_kListKey;
    std::string m_kFontKey;
    std::string m_kSalt;
    std::vector<std::uint8_t> m_kZrnKey;

    static SettingsValues Read() {
        return {AppSettings::PacketScrambleTable(), AppSettings::ListFileKey(),
                AppSettings::FontFileKey(), AppSettings::SteamStartUrlSalt(),
                DataSettings::ZrnBodyKey()};
    }
    bool operator==(const SettingsValues&) const = default;
};

} // namespace

// Longest input: a settings file of a few tables written as hexadecimal digits.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 16384);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    platform::Settings& settings = platform::Settings::Instance();
    settings.Reset();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SettingsValues before = SettingsValues::Read();
    const bool loaded = settings.LoadText(text);
    const SettingsValues after = SettingsValues::Read();
    if (!loaded) {
        Check(after == before); // a refused file changes nothing
    }
    Check(after.m_kFontKey.size() >= 1 &&
          after.m_kFontKey.size() <= AppSettings::kMaxFontFileKeyLength);
    Check(after.m_kSalt.size() == AppSettings::kSteamStartUrlSaltLength);
    Check(after.m_kZrnKey.size() == DataSettings::kZrnBodyKeySize);
    // A second load of the same text settles on the same values.
    Check(settings.LoadText(text) == loaded);
    Check(SettingsValues::Read() == after);
    settings.Reset();
    return 0;
}

} // namespace settings_file_target
