/*
 * Keeps the blocked chat names in memory and moves them to and from a file of fixed-size name
 * fields. Blocking, unblocking and lookup all shorten the name with StoredName first, so an
 * overlong name still matches the entry made from it. Save empties the list, so names must be
 * loaded or blocked again before a lookup finds them. The free functions at the end work on the
 * shared instance and the default path.
 */
#include "data/LocalBlockList.h"

#include "data/ByteFields.h"

#include "platform/Cp949.h"
#include "platform/UserFolders.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// The first 31 bytes of the name, not ending inside a double-byte character.
std::string_view StoredName(std::string_view name) {
    const std::size_t limit = LocalBlockList::kNameSize - 1;
    if (name.size() <= limit) {
        return name;
    }
    std::size_t end = 0;
    // Steps by whole characters: after 30 single-byte characters, a double-byte one would end at
    // 32, past the limit of 31, so 30 bytes are kept.
    while (end < name.size()) {
        const std::size_t step = platform::Cp949CharLength(name, end);
        if (end + step > limit) {
            break;
        }
        end += step;
    }
    return name.substr(0, end);
}

} // namespace

LocalBlockList& LocalBlockList::Instance() {
    static LocalBlockList list;
    return list;
}

std::string LocalBlockList::DefaultPath() {
    return platform::UserDataFolder() + kFileName;
}

// Two long names that shorten to the same bytes count as the same name.
bool LocalBlockList::IsBlocked(std::string_view name) const {
    const std::string_view stored = StoredName(name);
    return std::find(m_kNames.begin(), m_kNames.end(), stored) != m_kNames.end();
}

void LocalBlockList::Block(std::string_view name) {
    const std::string_view stored = StoredName(name);
    if (stored.empty() || IsBlocked(stored)) {
        return;
    }
    if (m_kNames.size() >= kMaxNames) {
        m_kNames.erase(m_kNames.begin());
    }
    m_kNames.emplace_back(stored);
}

void LocalBlockList::Unblock(std::string_view name) {
    const std::string_view stored = StoredName(name);
    m_kNames.erase(std::remove(m_kNames.begin(), m_kNames.end(), stored), m_kNames.end());
}

bool LocalBlockList::Save(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!m_kNames.empty()) {
        // The zero fill supplies the padding and each name's terminator. Two names take 68 bytes,
        // the second starting at 36.
        bytes.assign(4 + kNameSize * m_kNames.size(), 0);
        PutU32(bytes.data(), static_cast<std::uint32_t>(m_kNames.size()));
        for (std::size_t i = 0; i < m_kNames.size(); ++i) {
            std::memcpy(bytes.data() + 4 + kNameSize * i, m_kNames[i].data(),
                        std::min(m_kNames[i].size(), kNameSize - 1));
        }
    }
    // The bytes to write are already complete, so the list is emptied whether or not the file work
    // below succeeds.
    m_kNames.clear();

    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        return false;
    }
    const bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing flushes buffered data and can fail, so its result counts as part of the write. The
    // rename comes only after both succeed, so a failed write leaves an existing file as it was.
    const bool closed = std::fclose(file) == 0;
    std::error_code error;
    if (written && closed) {
        std::filesystem::rename(temporary, path, error);
        if (!error) {
            return true;
        }
    }
    std::filesystem::remove(temporary, error);
    return false;
}

bool LocalBlockList::Load(const std::string& path) {
    m_kNames.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return false;
    }
    std::uint8_t countBytes[4];
    std::vector<std::uint8_t> names;
    bool ok = std::fread(countBytes, 1, sizeof(countBytes), file) == sizeof(countBytes);
    if (ok) {
        const std::uint32_t count = static_cast<std::uint32_t>(countBytes[0]) | countBytes[1] << 8 |
                                    countBytes[2] << 16 |
                                    static_cast<std::uint32_t>(countBytes[3]) << 24;
        // Checked before the resize, so a damaged count cannot ask for more than 3200 bytes.
        ok = count <= kMaxNames;
        if (ok) {
            names.resize(kNameSize * count);
            ok = names.empty() || std::fread(names.data(), 1, names.size(), file) == names.size();
        }
    }
    std::fclose(file);
    if (!ok) {
        return false;
    }
    for (std::size_t at = 0; at < names.size(); at += kNameSize) {
        const char* field = reinterpret_cast<const char*>(names.data() + at);
        // The length is bounded by the field, so 32 bytes without a terminator do not run into the
        // next name; Block then shortens them.
        const std::string_view name(field, strnlen(field, kNameSize));
        if (!name.empty()) {
            // Going through Block also drops names the file holds twice.
            Block(name);
        }
    }
    // A readable file with a count of 0 ends here with false as well.
    return !m_kNames.empty();
}

bool IsChatBlocked(std::string_view name) {
    return LocalBlockList::Instance().IsBlocked(name);
}
void BlockChat(std::string_view name) {
    LocalBlockList::Instance().Block(name);
}
void UnblockChat(std::string_view name) {
    LocalBlockList::Instance().Unblock(name);
}
void SaveChatBlockList() {
    LocalBlockList::Instance().Save(LocalBlockList::DefaultPath());
}
void LoadChatBlockList() {
    LocalBlockList::Instance().Load(LocalBlockList::DefaultPath());
}
