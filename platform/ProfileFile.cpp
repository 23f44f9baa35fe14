/*
 * Reads settings files made of [section] headings and key=value lines, and looks values up by
 * section and key. GetPrivateProfileString ties it together: it checks that the file exists, loads
 * and parses it on each call, and falls back to the default text when any step finds nothing.
 * Sections and keys are kept in file order, duplicates included, and the first match wins.
 */
#include "platform/ProfileFile.h"

#include "platform/AsciiCase.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/PathResolver.h"

#include <sys/stat.h>

#include <cstdint>

namespace platform {

namespace {

bool IsProfileBlank(char c) {
    // The carriage return is included so that lines ending in CR LF lose it when trimmed.
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view TrimProfileBlanks(std::string_view text) {
    while (!text.empty() && IsProfileBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsProfileBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// One pair of matching quotes around the whole value goes.
std::string_view Unquote(std::string_view value) {
    // The length check keeps a lone quote from matching itself as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

} // namespace

void ProfileFile::Parse(std::string_view text) {
    m_kSections.clear();
    Section* current = nullptr;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Without a further line break, `end` is npos and the rest of the text is the last line.
        std::string_view line = TrimProfileBlanks(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // A semicolon starts a comment at the front of a line; later in a line it stays part of
        // the value.
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            // A heading without its closing bracket takes the rest of the line. For "[Video]" the
            // bracket is at 6, so 5 characters are taken.
            const std::string_view name = TrimProfileBlanks(line.substr(
                1, close == std::string_view::npos ? std::string_view::npos : close - 1));
            m_kSections.push_back(Section{std::string(name), {}});
            // Adding a section may move the others in memory, so the pointer is taken again after
            // each push.
            current = &m_kSections.back();
            continue;
        }
        const std::size_t equals = line.find('=');
        // Lines before the first heading and lines without "=" are dropped.
        if (!current || equals == std::string_view::npos) {
            continue;
        }
        const std::string_view key = TrimProfileBlanks(line.substr(0, equals));
        if (key.empty()) {
            continue;
        }
        // The first "=" splits the line, so "a=b=c" gives "b=c". Blanks go before the quotes, so
        // blanks inside quotes survive.
        current->m_kKeys.emplace_back(
            std::string(key), std::string(Unquote(TrimProfileBlanks(line.substr(equals + 1)))));
    }
}

bool ProfileFile::Load(std::string_view path) {
    // Cleared first, so a failed load leaves no earlier settings behind.
    m_kSections.clear();
    const ResolvedPath resolved = PathResolver::Instance().Resolve(path);
    if (!resolved) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    const FileReadResult result = ReadWholeFile(resolved.path, bytes, kProfileFileMaxSize);
    if (result != FileReadResult::Read) {
        if (result == FileReadResult::TooLarge) {
            Log(LogLevel::Warning, "settings file %s is larger than %zu bytes: not read",
                resolved.path.c_str(), kProfileFileMaxSize);
        }
        return false;
    }
    Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return true;
}

// The returned pointer refers to this object's storage and holds until the next Parse or Load.
const std::string* ProfileFile::Find(std::string_view section, std::string_view key) const {
    for (const Section& candidate : m_kSections) {
        if (!EqualsIgnoringAsciiCase(candidate.m_kName, section)) {
            continue;
        }
        for (const auto& [name, value] : candidate.m_kKeys) {
            if (EqualsIgnoringAsciiCase(name, key)) {
                return &value;
            }
        }
        return nullptr; // only the first section of a name is searched
    }
    return nullptr;
}

bool ProfileFileExists(std::string_view path) {
    const ResolvedPath resolved = PathResolver::Instance().Resolve(path);
    struct stat info;
    return resolved && ::stat(resolved.path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultText, std::string_view path,
                                    std::size_t maxLength) {
    std::string_view value = defaultText;
    // Declared outside the condition because `value` may point into it until the return copies the
    // text.
    ProfileFile file;
    if (ProfileFileExists(path) && file.Load(path)) {
        if (const std::string* found = file.Find(section, key)) {
            // A key present with an empty value gives the empty text, not the default.
            value = *found;
        }
    }
    // The limit counts bytes and cuts the default text as well.
    return std::string(value.substr(0, maxLength));
}

} // namespace platform
