/*
 * Reads "name = value" text into a map of overrides and answers lookups from it, falling back to
 * the caller's default. LoadFile passes the file's bytes to LoadText, which merges them into the
 * one shared map. The mutex guards that map, and lookups return copies, so a result stays valid
 * after a later load or Reset.
 */
#include "platform/Settings.h"

#include "platform/AtomicFile.h"

#include <cstdint>

namespace platform {
namespace {

// A settings file holds a few dozen lines.
constexpr std::size_t kSettingsFileMaxSize = 1u << 20;

std::string_view Trim(std::string_view text) {
    const char* space = " \t\r\n";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

// Returns -1 for anything that is not a hexadecimal digit, which ParseHexBytes takes as a failure.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

// Pairs digits across separators, commas included: "1 A,2b" gives 0x1A and 0x2B. The output is
// replaced only on success; empty text succeeds with no bytes.
bool ParseHexBytes(std::string_view text, std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> parsed;
    int high = -1;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',') {
            continue;
        }
        const int digit = HexDigit(c);
        if (digit < 0) {
            return false;
        }
        if (high < 0) {
            high = digit;
        } else {
            parsed.push_back(static_cast<std::uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    if (high >= 0) {
        return false;
    }
    bytes = std::move(parsed);
    return true;
}

Settings& Settings::Instance() {
    static Settings settings;
    return settings;
}

bool Settings::LoadFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (ReadWholeFile(path, bytes, kSettingsFileMaxSize) != FileReadResult::Read) {
        return false;
    }
    return LoadText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool Settings::LoadText(std::string_view text) {
    // Lines collect here first, so a malformed one leaves the overrides unchanged. A name given
    // twice keeps its last value.
    std::map<std::string, std::string, std::less<>> parsed;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // The comment is cut before anything else, so a value cannot contain '#'.
        const size_t comment = line.find('#');
        if (comment != std::string_view::npos) {
            line = line.substr(0, comment);
        }
        line = Trim(line);
        if (line.empty()) {
            continue;
        }
        // Splits at the first '=', so "a = b=c" gives the value "b=c". "a =" is accepted as an
        // empty override, which GetText returns instead of the fallback.
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos || Trim(line.substr(0, equals)).empty()) {
            return false;
        }
        parsed[std::string(Trim(line.substr(0, equals)))] = std::string(Trim(line.substr(equals + 1)));
    }
    std::lock_guard lock(m_mutex);
    // Merges: names loaded earlier and absent here keep their overrides.
    for (auto& [name, value] : parsed) {
        m_overrides[name] = std::move(value);
    }
    return true;
}

void Settings::Reset() {
    std::lock_guard lock(m_mutex);
    m_overrides.clear();
}

std::string Settings::GetText(std::string_view name, std::string_view fallback) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_overrides.find(name);
    return found != m_overrides.end() ? found->second : std::string(fallback);
}

// The fallback also sets the required length: for a 16-byte default, an override of 15 bytes is
// ignored without notice.
std::vector<std::uint8_t> Settings::GetBytes(std::string_view name,
                                             const std::vector<std::uint8_t>& fallback) const {
    std::vector<std::uint8_t> bytes;
    std::lock_guard lock(m_mutex);
    const auto found = m_overrides.find(name);
    if (found != m_overrides.end() && ParseHexBytes(found->second, bytes) &&
        bytes.size() == fallback.size()) {
        return bytes;
    }
    return fallback;
}

} // namespace platform
