#pragma once
// Small keyed lists of texts that come with the program ("SteamStartURL.hb",
// "SpawnApps.hb" in "ResSystem\", the ini file "%sTamsel.ini"), stored scrambled: up to
// 64 entries {i32 key, i32 value, 128-byte text}, used entries first in ascending key
// order, a key of -1 marking an empty entry.
//
// File: u32 count (its lowest byte XORed with key byte 0), then the used entries, 136
// bytes each, scrambled: key ^= key byte 1, value ^= key byte 2 (only the lowest byte of
// each changes), text byte j ^= key byte (j mod 32). The 32-byte key is ours, from the
// settings module; a file can be read only with the key that wrote it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ScrambledListFile {
public:
    static constexpr int kMaxEntries = 64;
    static constexpr std::size_t kTextSize = 128;
    static constexpr std::size_t kEntrySize = 136;
    static constexpr std::size_t kCountSize = 4;
    static constexpr std::size_t kKeySize = 32;
    static constexpr std::int32_t kEmptyKey = -1;

    struct Entry {
        std::int32_t m_iKey;
        std::int32_t m_iValue;
        char m_acText[kTextSize];

        bool IsEmpty() const { return m_iKey == kEmptyKey; }
        // The text up to its first zero (at most 128 bytes).
        std::string_view GetText() const;
    };

    // Empty (every entry byte 0xFF), with the key of the settings module.
    ScrambledListFile();
    // The same with a key of our choosing (tests and tools).
    explicit ScrambledListFile(const std::array<std::uint8_t, kKeySize>& key);

    // Reads a list file (a data path, resolved in any letter case, or an absolute path).
    // False, with the list empty, when it cannot be read or is damaged: a count of 65 or
    // more, or a size other than 4 + 136 x count.
    bool Load(std::string_view path);
    bool LoadFromMemory(const std::uint8_t* data, std::size_t size);

    // The value of the last entry with the key; -1 for keys outside 0-63 and when no
    // entry has it.
    std::int32_t GetValue(std::int32_t key) const;
    // The first entry with the key and value, and its byte offset in the entry array;
    // null when none. The walk stops at the first key above the asked one.
    const Entry* FindEntry(std::int32_t key, std::int32_t value,
                           std::size_t* offset = nullptr) const;

    int GetCount() const { return m_iCount; }
    const Entry& GetEntry(int index) const { return m_akEntries[static_cast<std::size_t>(index)]; }

    // Writing side, for our tools.
    // The file's bytes.
    std::vector<std::uint8_t> ToBytes() const;
    // Writes the file through a temporary file and a rename.
    bool Save(const std::string& path) const;
    // Inserts in key order, after the entries of the same key; false when all 64 entries
    // are used, for the empty key -1, or for a text of 128 bytes or more.
    bool Insert(std::int32_t key, std::int32_t value, std::string_view text);
    // Stores one entry directly (the count grows to cover it); false for an index
    // outside 0-63 or a text of 128 bytes or more.
    bool SetEntry(int index, std::int32_t key, std::int32_t value, std::string_view text);
    // The index after the last used entry whose key is not above `key`.
    int FindInsertIndex(std::int32_t key) const;
    // The number of runs of equal keys among the used entries.
    int CountKeyRuns() const;
    void Clear();

    // Scrambles an entry in place (applying it twice restores it); an empty entry stays.
    void Scramble(Entry& entry) const;

private:
    void EntryToBytes(const Entry& entry, std::uint8_t* bytes) const;

    std::int32_t m_iCount = 0;
    std::array<Entry, kMaxEntries> m_akEntries;
    std::array<std::uint8_t, kKeySize> m_aucKey;
};
