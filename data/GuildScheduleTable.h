#pragma once
// The guild table of the tournament schedule: two u32 header values and 31 entries of
// 21 bytes {u8 value, u32 guild number, name (16)}. Built cleared (empty names, zero
// values); the guild task clears and refills it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

class GuildScheduleTable {
public:
    static constexpr std::size_t kEntryCount = 31;
    static constexpr std::size_t kEntrySize = 21;
    static constexpr std::size_t kNameOffset = 5;
    static constexpr std::size_t kNameSize = 16;

    GuildScheduleTable() { Clear(); }

    // Header zero, every entry zero with an empty name.
    void Clear();
    // Copies the 21 bytes of entry `index`; false for an index of 31 or more.
    bool SetEntry(std::size_t index, const std::uint8_t* bytes);
    void SetHeader(std::uint32_t first, std::uint32_t second);
    const std::uint8_t* GetEntry(std::size_t index) const;
    std::uint32_t GetHeader(std::size_t index) const { return index < 2 ? m_auiHeader[index] : 0; }
    // The name (at most 16 bytes) of the first entry of the guild; empty when none has it
    // or the guild number is 0.
    std::string_view FindName(std::uint32_t guild) const;

private:
    std::array<std::uint32_t, 2> m_auiHeader;
    std::array<std::array<std::uint8_t, kEntrySize>, kEntryCount> m_akEntries;
};
