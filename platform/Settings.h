#pragma once
// The values the game leaves to us (scramble tables, keys, salts, the crash-report
// server): built-in defaults, overridable by a settings file read at start-up. The
// client, the data writers and the development server all read them from here, so
// they always agree. Nothing logs or shows these values.
//
// Settings file: one "name = value" per line; '#' starts a comment; byte tables are
// written as hexadecimal digits (whitespace between bytes allowed). Unknown names are
// kept but unused.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Settings {
public:
    static Settings& Instance();

    // Reads overrides from a file; false (and nothing changed) when the file cannot be
    // read or a line is malformed.
    bool LoadFile(const std::string& path);
    // The same from text already in memory.
    bool LoadText(std::string_view text);
    // Drops every override: the built-in defaults apply again.
    void Reset();

    // The override of `name`, or `fallback`.
    std::string GetText(std::string_view name, std::string_view fallback) const;
    // A byte table: the override (hexadecimal) when it parses to exactly `size` bytes,
    // else `fallback`.
    std::vector<std::uint8_t> GetBytes(std::string_view name,
                                       const std::vector<std::uint8_t>& fallback) const;

private:
    mutable std::mutex m_mutex;
    std::map<std::string, std::string, std::less<>> m_overrides;
};

// Parses hexadecimal digits (whitespace ignored) into bytes; false on anything else or
// an odd digit count.
bool ParseHexBytes(std::string_view text, std::vector<std::uint8_t>& bytes);

} // namespace platform
