/*
 * Parses section and key/value text into a map of named objects and answers lookups on it. Load
 * turns a path into bytes and passes them to LoadText, which does all the parsing and adds to
 * whatever the list already holds. Section names and keys go through Upper both when stored and
 * when looked up, which is what makes lookups ignore letter case.
 */
#include "effects/WorldConfigList.h"

#include "platform/AtomicFile.h"
#include "platform/PathResolver.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::size_t kMaxFileSize = 1024 * 1024;

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Plain char may be negative, and toupper is undefined for negative values other than EOF,
        // hence the cast through unsigned char.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

const std::string* CWorldConfig::FindValue(std::string_view key) const {
    const auto found = m_kValues.find(Upper(key));
    return found == m_kValues.end() ? nullptr : &found->second;
}

bool CWorldConfig::GetBool(std::string_view key, bool& value) const {
    const std::string* text = FindValue(key);
    // An empty text must stop here: strtol would consume nothing and leave end on the terminator,
    // so it would pass as the number 0.
    if (!text || text->empty()) {
        return false;
    }
    const std::string upper = Upper(*text);
    if (upper == "TRUE") {
        value = true;
        return true;
    }
    if (upper == "FALSE") {
        value = false;
        return true;
    }
    char* end = nullptr;
    const long number = std::strtol(upper.c_str(), &end, 10);
    // The whole text has to be a number: "2" gives true, "0" gives false, and "1x" stops at the x
    // and is refused with value untouched.
    if (end && *end == '\0') {
        value = number != 0;
        return true;
    }
    return false;
}

void CWorldConfig::SetValue(std::string_view key, std::string value) {
    m_kValues[Upper(key)] = std::move(value);
}

bool WorldConfigList::Load(std::string_view path) {
    const platform::ResolvedPath resolved = platform::PathResolver::Instance().Resolve(path);
    if (!resolved) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (platform::ReadWholeFile(resolved.path, bytes, kMaxFileSize) !=
        platform::FileReadResult::Read) {
        return false;
    }
    return LoadText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool WorldConfigList::LoadText(std::string_view text) {
    CWorldConfig* current = nullptr;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Trimming also removes the '\r' that a CRLF line keeps after the split at '\n'.
        line = Trim(line);
        if (line.empty() || line.front() == ';' || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            if (close == std::string_view::npos) {
                return false;
            }
            // For "[A]" close is 2, so one character is taken. Text after the bracket is ignored.
            const std::string_view name = Trim(line.substr(1, close - 1));
            if (name.empty()) {
                return false;
            }
            const std::string key = Upper(name);
            auto found = m_kObjects.find(key);
            if (found == m_kObjects.end()) {
                // A repeated section continues the existing object, which keeps the spelling of
                // its first header.
                found = m_kObjects.emplace(key, CWorldConfig(std::string(name))).first;
            }
            // Map nodes do not move on insertion, so this pointer stays valid while later sections
            // are added.
            current = &found->second;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!current || equals == std::string_view::npos) {
            return false;
        }
        const std::string_view key = Trim(line.substr(0, equals));
        if (key.empty()) {
            return false;
        }
        // Only the first '=' splits, so "a=b=c" stores "b=c". A repeated key overwrites the
        // earlier value, and an empty value is stored as such.
        current->SetValue(key, std::string(Trim(line.substr(equals + 1))));
    }
    return true;
}

CWorldConfig* WorldConfigList::Find(std::string_view name) {
    const auto found = m_kObjects.find(Upper(name));
    return found == m_kObjects.end() ? nullptr : &found->second;
}

WorldConfigList* GetWorldConfigList() {
    static WorldConfigList list;
    return &list;
}
