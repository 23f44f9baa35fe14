#pragma once
// The block file ("zrbd") as both of its readers check it: i32 B (bytes per row), i32 N
// (cells per side), then N·B bytes of rows. A file is taken only when N = 8·B, B lies
// between 1 and the largest grid (IMakeBlockInfo::kMaxCellsPerSide / 8) and the file
// holds exactly its header and N·B bytes; anything else is refused with a log line
// naming the fault.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace block_file {

constexpr std::size_t kHeaderSize = 8;

struct View {
    std::int32_t m_iBytesPerRow = 0;         // B
    std::int32_t m_iCellsPerSide = 0;        // N
    const std::uint8_t* m_pucRows = nullptr; // N·B bytes
};

// Checks file bytes; `source` names them in the log.
bool Parse(const std::uint8_t* data, std::size_t size, View& view, std::string_view source);
// Reads the file (a data path) whole; false (logged) when it does not open or is larger
// than any block file can be.
bool ReadFile(std::string_view path, std::vector<std::uint8_t>& bytes);

} // namespace block_file
