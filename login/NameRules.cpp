/*
 * Checks a character name byte by byte, stepping over double-byte characters as pairs in the first
 * two checks so that a trail byte is not judged as a character of its own.
 */
#include "login/NameRules.h"

#include "platform/Cp949.h"

#include <algorithm>

namespace {

// The bytes of IsNameWithSymbol, in the order they are tested.
constexpr std::string_view kNameSymbolBytes = " '\\/:*?<>|~!@%&;.,\"`()+-#$[]";
// Bytes of a name that IsNameWithSymbol looks at.
constexpr std::size_t kNameSymbolScanLength = 90;

} // namespace

bool IsNameWithForeignWideChar(std::string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto lead = static_cast<std::uint8_t>(name[i]);
        if (!platform::IsCp949Lead(lead)) {
            continue;
        }
        const std::uint8_t trail = i + 1 < name.size() ? static_cast<std::uint8_t>(name[++i]) : 0;
        // The first syllable, bytes 176 and 161, gives 16544 + 161 − 16705 = 0; the last, 200 and
        // 254, gives 2349.
        const int index = lead * 94 + trail - 16705;
        if (index < 0 || index > 2349) {
            return true;
        }
    }
    return false;
}

bool IsNameWithSymbol(std::string_view name) {
    // A zero byte ends the name early, so the padding of a fixed-size field is not scanned.
    name = name.substr(0, std::min(name.find('\0'), kNameSymbolScanLength));
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (platform::IsCp949Lead(name[i])) {
            ++i;
        } else if (kNameSymbolBytes.find(name[i]) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

bool IsNameNotAlnum(std::string_view name) {
    return std::any_of(name.begin(), name.end(), [](char c) {
        return !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 c == '_');
    });
}
