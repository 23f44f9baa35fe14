/*
 * Keeps up to 64 keyed texts in a fixed array and converts them to and from a scrambled byte
 * image. Entries are plain in memory: LoadFromMemory unscrambles each one as it copies it in, and
 * EntryToBytes scrambles a copy on the way out. The count and the array are the shared state, and
 * the lookups rely on the used entries standing in ascending key order, because they stop at the
 * first larger key. Insert keeps that order by itself, while SetEntry and the loader take entries
 * in the order they are given.
 */
#include "app/ScrambledListFile.h"

#include "app/AppSettings.h"
#include "app/LittleEndian.h"
#include "platform/AtomicFile.h"
#include "platform/PathResolver.h"

#include <algorithm>
#include <cstring>

namespace {

// 4 + 136 x 64 = 8708 bytes, the size of a full list; Load passes it on as the limit for reading.
constexpr std::size_t kMaxScrambledFileSize =
    ScrambledListFile::kCountSize +
    ScrambledListFile::kEntrySize * static_cast<std::size_t>(ScrambledListFile::kMaxEntries);

} // namespace

std::string_view ScrambledListFile::Entry::GetText() const {
    // The length is bounded because a text from a file may fill all 128 bytes without a zero. A
    // cleared entry holds only 0xFF bytes and so gives the full 128.
    return {m_acText, strnlen(m_acText, kTextSize)};
}

ScrambledListFile::ScrambledListFile() : ScrambledListFile(AppSettings::ListFileKey()) {}

ScrambledListFile::ScrambledListFile(const std::array<std::uint8_t, kKeySize>& key)
    : m_aucKey(key) {
    // The entry array has no initial values of its own, so it must be filled here before any
    // method looks at a key.
    Clear();
}

void ScrambledListFile::Clear() {
    for (Entry& entry : m_akEntries) {
        entry.m_iKey = kEmptyKey;
        entry.m_iValue = -1;
        std::memset(entry.m_acText, 0xFF, sizeof(entry.m_acText));
    }
    m_iCount = 0;
}

// The same XOR serves both directions, so loader and writer share this method. Text byte 33 uses
// key byte 1, since 33 mod 32 is 1.
void ScrambledListFile::Scramble(Entry& entry) const {
    if (entry.m_iKey == kEmptyKey) {
        return;
    }
    entry.m_iKey ^= m_aucKey[1];
    entry.m_iValue ^= m_aucKey[2];
    for (std::size_t j = 0; j < kTextSize; ++j) {
        entry.m_acText[j] = static_cast<char>(entry.m_acText[j] ^ m_aucKey[j % kKeySize]);
    }
}

bool ScrambledListFile::Load(std::string_view path) {
    // Cleared before the path is resolved, so a file that is not found or not read leaves an empty
    // list instead of the previous one.
    Clear();
    const platform::ResolvedPath resolved = platform::PathResolver::Instance().Resolve(path);
    if (!resolved) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (platform::ReadWholeFile(resolved.path, bytes, kMaxScrambledFileSize) !=
        platform::FileReadResult::Read) {
        return false;
    }
    return LoadFromMemory(bytes.data(), bytes.size());
}

bool ScrambledListFile::LoadFromMemory(const std::uint8_t* data, std::size_t size) {
    Clear();
    if (!data || size < kCountSize) {
        return false;
    }
    const std::uint32_t count = LittleEndian::ReadU32(data) ^ m_aucKey[0];
    // The count is bounded first, then the size must match exactly: 2 entries need 4 + 272 = 276
    // bytes. A count of 0 with just 4 bytes is a valid empty list.
    if (count >= static_cast<std::uint32_t>(kMaxEntries) + 1 ||
        size != kCountSize + kEntrySize * count) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* source = data + kCountSize + kEntrySize * i;
        Entry& entry = m_akEntries[i];
        entry.m_iKey = LittleEndian::ReadI32(source);
        entry.m_iValue = LittleEndian::ReadI32(source + 4);
        std::memcpy(entry.m_acText, source + 8, kTextSize);
        Scramble(entry);
    }
    // Set only once the entries are in place. Entries past the count keep the empty key from
    // Clear, which is where ToBytes stops.
    m_iCount = static_cast<std::int32_t>(count);
    return true;
}

std::int32_t ScrambledListFile::GetValue(std::int32_t key) const {
    if (key < 0 || key >= kMaxEntries) {
        return -1;
    }
    std::int32_t value = -1;
    // The walk goes on through equal keys, so the last one wins: with keys 3, 3, 5, asking for 3
    // gives the second entry's value.
    for (int i = 0; i < m_iCount && m_akEntries[static_cast<std::size_t>(i)].m_iKey <= key; ++i) {
        const Entry& entry = m_akEntries[static_cast<std::size_t>(i)];
        if (entry.m_iKey == key) {
            value = entry.m_iValue;
        }
    }
    return value;
}

// The offset is written only on a match and counts from the start of the array, without the file's
// count field: index 2 gives 272. The returned pointer refers to the list's own storage, so a
// later Insert can shift a different entry under it.
const ScrambledListFile::Entry* ScrambledListFile::FindEntry(std::int32_t key, std::int32_t value,
                                                             std::size_t* offset) const {
    for (int i = 0; i < m_iCount && m_akEntries[static_cast<std::size_t>(i)].m_iKey <= key; ++i) {
        const Entry& entry = m_akEntries[static_cast<std::size_t>(i)];
        if (entry.m_iKey == key && entry.m_iValue == value) {
            if (offset) {
                *offset = static_cast<std::size_t>(i) * kEntrySize;
            }
            return &entry;
        }
    }
    return nullptr;
}

void ScrambledListFile::EntryToBytes(const Entry& entry, std::uint8_t* bytes) const {
    // A copy is scrambled so that the list itself stays readable. The caller must provide 136
    // bytes at the target.
    Entry scrambled = entry;
    Scramble(scrambled);
    LittleEndian::WriteI32(bytes, scrambled.m_iKey);
    LittleEndian::WriteI32(bytes + 4, scrambled.m_iValue);
    std::memcpy(bytes + 8, scrambled.m_acText, kTextSize);
}

std::vector<std::uint8_t> ScrambledListFile::ToBytes() const {
    // The entries up to the first empty one; the count says exactly how many follow.
    std::uint32_t used = 0;
    while (used < static_cast<std::uint32_t>(kMaxEntries) && !m_akEntries[used].IsEmpty()) {
        ++used;
    }
    std::vector<std::uint8_t> bytes(kCountSize + kEntrySize * used);
    // XORed with the same key byte that LoadFromMemory uses. An empty list still produces these 4
    // bytes.
    LittleEndian::WriteU32(bytes.data(), used ^ m_aucKey[0]);
    for (std::uint32_t i = 0; i < used; ++i) {
        EntryToBytes(m_akEntries[i], &bytes[kCountSize + kEntrySize * i]);
    }
    return bytes;
}

bool ScrambledListFile::Save(const std::string& path) const {
    const std::vector<std::uint8_t> bytes = ToBytes();
    return platform::WriteFileAtomically(path, bytes.data(), bytes.size());
}

// Looks at all used entries and remembers the place after the last fitting one. With keys 1, 3, 3,
// 7, key 3 gives index 3 and key 0 gives index 0.
int ScrambledListFile::FindInsertIndex(std::int32_t key) const {
    int index = 0;
    for (int i = 0; i < m_iCount; ++i) {
        const Entry& entry = m_akEntries[static_cast<std::size_t>(i)];
        if (!entry.IsEmpty() && entry.m_iKey <= key) {
            index = i + 1;
        }
    }
    return index;
}

bool ScrambledListFile::Insert(std::int32_t key, std::int32_t value, std::string_view text) {
    // A text must be shorter than 128 bytes so that at least one zero remains behind it.
    if (m_iCount >= kMaxEntries || key == kEmptyKey || text.size() >= kTextSize) {
        return false;
    }
    const int index = FindInsertIndex(key);
    // Moves from the back so that no entry is overwritten before it has been copied. The highest
    // index written is the old count, at most 63 after the check above.
    for (int i = m_iCount; i > index; --i) {
        m_akEntries[static_cast<std::size_t>(i)] = m_akEntries[static_cast<std::size_t>(i - 1)];
    }
    ++m_iCount;
    Entry& entry = m_akEntries[static_cast<std::size_t>(index)];
    entry.m_iKey = key;
    entry.m_iValue = value;
    std::memset(entry.m_acText, 0, kTextSize);
    std::memcpy(entry.m_acText, text.data(), text.size());
    return true;
}

bool ScrambledListFile::SetEntry(int index, std::int32_t key, std::int32_t value,
                                 std::string_view text) {
    if (index < 0 || index >= kMaxEntries || text.size() >= kTextSize) {
        return false;
    }
    Entry& entry = m_akEntries[static_cast<std::size_t>(index)];
    entry.m_iKey = key;
    entry.m_iValue = value;
    std::memset(entry.m_acText, 0, kTextSize);
    std::memcpy(entry.m_acText, text.data(), text.size());
    // Storing at index 5 of an empty list makes the count 6; the entries skipped over keep the
    // empty key. Nothing is sorted here, so the caller must choose indexes that keep the keys
    // ascending.
    m_iCount = std::max(m_iCount, index + 1);
    return true;
}

int ScrambledListFile::CountKeyRuns() const {
    int runs = 0;
    for (int i = 0; i < m_iCount; ++i) {
        const Entry& entry = m_akEntries[static_cast<std::size_t>(i)];
        if (entry.IsEmpty()) {
            continue;
        }
        // Testing runs first keeps index 0 from looking at the entry before it. Keys 1, 1, 4, 4, 9
        // give 3 runs; an empty entry between two equal keys splits them into two runs.
        if (runs == 0 || entry.m_iKey != m_akEntries[static_cast<std::size_t>(i - 1)].m_iKey) {
            ++runs;
        }
    }
    return runs;
}
