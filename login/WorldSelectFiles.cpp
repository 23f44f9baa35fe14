/*
 * Converts the world order and the last choice between bytes and values, and loads or saves them
 * under the user's data folder. The Parse and Make functions work on memory alone and mirror each
 * other, while the Load and Save functions add the path and the file access. Integers are
 * assembled byte by byte, so the result does not depend on the machine's byte order.
 */
#include "login/WorldSelectFiles.h"

#include "platform/AtomicFile.h"
#include "platform/UserFolders.h"

#include <algorithm>

namespace WorldSelectFiles {

namespace {

// The caller must make sure that four bytes exist at the offset; nothing is checked here.
std::int32_t WorldSelectReadI32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(bytes[offset]) | static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
        static_cast<std::uint32_t>(bytes[offset + 2]) << 16 |
        static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}

void WorldSelectWriteI32(std::uint8_t* out, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<std::uint8_t>(u >> (8 * i));
    }
}

} // namespace

std::vector<std::int32_t> ParseOrder(std::span<const std::uint8_t> bytes) {
    std::vector<std::int32_t> order;
    if (bytes.size() < 4) {
        return order;
    }
    const std::int32_t count = WorldSelectReadI32(bytes, 0);
    // A negative count has to be turned away before the cast to an unsigned size below, where it
    // would become a huge number.
    if (count <= 0) {
        return order;
    }
    // Whole integers after the count. With 14 bytes and a count of 5 this is (14 − 4) / 4 = 2, so
    // two entries are read and the last two bytes are ignored.
    const std::size_t whole = (bytes.size() - 4) / 4;
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), whole);
    order.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        order.push_back(WorldSelectReadI32(bytes, 4 + 4 * i));
    }
    return order;
}

std::vector<std::uint8_t> MakeOrder(std::span<const std::int32_t> order) {
    std::vector<std::uint8_t> bytes(4 + 4 * order.size());
    WorldSelectWriteI32(bytes.data(), static_cast<std::int32_t>(order.size()));
    for (std::size_t i = 0; i < order.size(); ++i) {
        WorldSelectWriteI32(bytes.data() + 4 + 4 * i, order[i]);
    }
    return bytes;
}

std::optional<LastChoice> ParseLastChoice(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kLastChoiceSize) {
        return std::nullopt;
    }
    LastChoice choice;
    choice.m_iRow = WorldSelectReadI32(bytes, 0);
    choice.m_iPage = WorldSelectReadI32(bytes, 4);
    return choice;
}

std::array<std::uint8_t, kLastChoiceSize> MakeLastChoice(const LastChoice& choice) {
    std::array<std::uint8_t, kLastChoiceSize> bytes{};
    WorldSelectWriteI32(bytes.data(), choice.m_iRow);
    WorldSelectWriteI32(bytes.data() + 4, choice.m_iPage);
    return bytes;
}

std::string OrderPath() {
    return platform::UserDataFolder() + "/" + kOrderFileName;
}

std::string LastChoicePath() {
    return platform::UserDataFolder() + "/" + kLastChoiceFileName;
}

std::vector<std::int32_t> LoadOrder() {
    std::vector<std::uint8_t> bytes;
    // A failed read gives an empty order, which the world window replaces with the worlds' own
    // order.
    if (platform::ReadWholeFile(OrderPath(), bytes, kMaxOrderFileSize) !=
        platform::FileReadResult::Read) {
        return {};
    }
    return ParseOrder(bytes);
}

std::optional<LastChoice> LoadLastChoice() {
    std::vector<std::uint8_t> bytes;
    if (platform::ReadWholeFile(LastChoicePath(), bytes, 4096) != platform::FileReadResult::Read) {
        return std::nullopt;
    }
    return ParseLastChoice(bytes);
}

bool SaveLastChoice(const LastChoice& choice) {
    const auto bytes = MakeLastChoice(choice);
    return platform::WriteFileAtomically(LastChoicePath(), bytes.data(), bytes.size());
}

} // namespace WorldSelectFiles
