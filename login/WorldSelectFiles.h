#pragma once
// The two small files of the world selection, both in the user's data folder: the world
// order ("SOrder.sdf": i32 count, then count i32 world indices in display order; written
// by no one but the player or a tool) and the last choice ("WCInfo.hsb": i32 row, i32
// page; written each time the player connects from the world list). Integers are 32-bit
// little-endian. The readers take whatever the bytes hold and never read past them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace WorldSelectFiles {

inline constexpr const char* kOrderFileName = "SOrder.sdf";
inline constexpr const char* kLastChoiceFileName = "WCInfo.hsb";
inline constexpr std::size_t kLastChoiceSize = 8;
// Larger order files are not read: the list never holds more than 255 worlds.
inline constexpr std::size_t kMaxOrderFileSize = 4 + 4 * 1024;

struct LastChoice {
    std::int32_t m_iRow = -1;
    std::int32_t m_iPage = 0;
};

// The order's entries: count from the first integer; entries are taken until count have
// been read or the bytes end (a partial integer at the end is left out). Empty without a
// count or with a count of 0 or less.
std::vector<std::int32_t> ParseOrder(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> MakeOrder(std::span<const std::int32_t> order);

// Nothing when the bytes are fewer than the two integers.
std::optional<LastChoice> ParseLastChoice(std::span<const std::uint8_t> bytes);
std::array<std::uint8_t, kLastChoiceSize> MakeLastChoice(const LastChoice& choice);

std::string OrderPath();
std::string LastChoicePath();

// The files themselves: a missing or unreadable file reads as empty / nothing; the last
// choice is replaced atomically (false when it could not be written).
std::vector<std::int32_t> LoadOrder();
std::optional<LastChoice> LoadLastChoice();
bool SaveLastChoice(const LastChoice& choice);

} // namespace WorldSelectFiles
