#pragma once
// Settings files in the profile ("ini") format, read the way the system's private-profile
// reader reads them:
//
//   [Section]        starts a section; blanks around the name are dropped
//   Key = Value      a key of the section above; blanks around key and value are dropped
//   ; comment        a line whose first non-blank character is ';' is ignored
//
// Section and key names match in any letter case (ASCII). A value written inside one
// pair of matching quotes ('...' or "...") loses that pair. When a section name occurs
// twice only the first section is searched, and within it the first key of a name wins.
// Lines outside any section, lines without '=' and lines with an empty key are ignored.
// Values are cut to kProfileValueLength characters.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// The longest value a read gives back.
constexpr std::size_t kProfileValueLength = 255;
// Larger files are not read (a read gives the default).
constexpr std::size_t kProfileFileMaxSize = 1024 * 1024;

class ProfileFile {
public:
    // Replaces the content with the sections of `text`.
    void Parse(std::string_view text);
    // Reads a file (a data path). False, leaving the content empty, when the file does
    // not exist, cannot be read or is larger than kProfileFileMaxSize.
    bool Load(std::string_view path);

    // The value of `key` in `section` (whole, not cut), or null when there is none.
    const std::string* Find(std::string_view section, std::string_view key) const;
    std::size_t GetSectionCount() const { return m_kSections.size(); }

private:
    struct Section {
        std::string m_kName;
        std::vector<std::pair<std::string, std::string>> m_kKeys;
    };
    std::vector<Section> m_kSections;
};

// True when a file exists at `path` (a data path).
bool ProfileFileExists(std::string_view path);

// The value of `key` in `section` of the file at `path` (a data path), cut to
// `maxLength` characters; `defaultText` (also cut) when the file does not exist or has
// no such key. The file is tested for existence before it is read.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultText, std::string_view path,
                                    std::size_t maxLength = kProfileValueLength);

} // namespace platform
