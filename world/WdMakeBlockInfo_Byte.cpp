/*
 * Keeps a square grid of cells as one bit each in a byte array and moves it to and from a block
 * file. Init fixes the sizes and allocates the bitmap, and until it succeeds the setters and Save
 * refuse. The setters differ only in how they name a cell; all of them write the same bitmap.
 * Loading parses the bytes first, then runs Init and copies the rows over the zeroed bitmap.
 */
#include "world/WdMakeBlockInfo_Byte.h"

#include "world/BlockFile.h"

#include "app/LittleEndian.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"

#include <algorithm>

namespace {

bool CellOffTheGrid(std::int32_t x, std::int32_t y) {
    platform::Log(platform::LogLevel::Warning, "block maker: cell (%d, %d) is off the grid", x, y);
    return false;
}

} // namespace

bool IMakeBlockInfo::Init(std::int32_t blocksPerSide, std::int32_t cellsPerBlock, float blockSize) {
    // Multiplied in 64 bits so a huge count cannot wrap past the limit: 4096 blocks of 8 cells
    // make 32768 and pass, 4097 make 32776 and fail. Nothing is written before this test, so a
    // refusal keeps the old grid.
    if (blocksPerSide < 1 || cellsPerBlock < 1 ||
        static_cast<std::int64_t>(blocksPerSide) * cellsPerBlock > kMaxCellsPerSide) {
        return false;
    }
    m_fBlockSize = blockSize;
    m_iBlocksPerSide = blocksPerSide;
    m_iCellsPerBlock = cellsPerBlock;
    m_iCellsPerSide = blocksPerSide * cellsPerBlock;
    // At the largest side, 32768, the square is 1073741824 and still fits; the clamp matters only
    // if that limit is raised.
    m_iTotalCells = static_cast<std::int32_t>(std::min<std::int64_t>(
        static_cast<std::int64_t>(m_iCellsPerSide) * m_iCellsPerSide, INT32_MAX));
    m_fCellSize = blockSize / static_cast<float>(cellsPerBlock);
    const std::size_t side = static_cast<std::size_t>(cellsPerBlock) + 1;
    m_kBlockBytes.assign(side * side, 0);
    m_bInitialized = true;
    return true;
}

void IMakeBlockInfo::Clear() {
    m_fBlockSize = 0.0f;
    m_iBlocksPerSide = 0;
    m_iCellsPerBlock = 0;
    m_iTotalCells = 0;
    m_iCellsPerSide = 0;
    m_fCellSize = 0.0f;
    m_kBlockBytes.clear();
    m_kBlockBytes.shrink_to_fit();
    m_bInitialized = false;
}

bool WdMakeBlockInfo_Byte::Init(std::int32_t blocksPerSide, std::int32_t cellsPerBlock,
                                float blockSize) {
    if (!IMakeBlockInfo::Init(blocksPerSide, cellsPerBlock, blockSize)) {
        return false;
    }
    // Rounds up to whole bytes, so 20 cells take 3 bytes and leave 4 unused bits per row. The
    // assign below also wipes marks from an earlier grid.
    m_iBytesPerRow = (m_iCellsPerSide + 7) / 8;
    m_kBitmap.assign(
        static_cast<std::size_t>(m_iBytesPerRow) * static_cast<std::size_t>(m_iCellsPerSide), 0);
    return true;
}

// The index counts bits of the bitmap, padding included, so cell (x, y) is y * bytes per row * 8 +
// x. With 8 bytes per row, index 130 is byte 16, bit 2: cell (2, 2).
bool WdMakeBlockInfo_Byte::SetCellByIndex(std::int32_t index, bool on) {
    if (index < 0 || static_cast<std::size_t>(index) / 8 >= m_kBitmap.size()) {
        return CellOffTheGrid(index, 0);
    }
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << (index % 8));
    std::uint8_t& byte = m_kBitmap[static_cast<std::size_t>(index) / 8];
    byte = on ? static_cast<std::uint8_t>(byte | bit) : static_cast<std::uint8_t>(byte & ~bit);
    return true;
}

bool WdMakeBlockInfo_Byte::SetCellInBlock(std::int32_t blockX, std::int32_t cellX,
                                          std::int32_t blockY, std::int32_t cellY, bool on) {
    // Only the resulting grid position is checked, so cell 9 of block 0 is accepted as cell 1 of
    // block 1 when blocks have 8 cells.
    const std::int64_t x = static_cast<std::int64_t>(blockX) * m_iCellsPerBlock + cellX;
    const std::int64_t y = static_cast<std::int64_t>(blockY) * m_iCellsPerBlock + cellY;
    if (x < 0 || y < 0 || x >= m_iCellsPerSide || y >= m_iCellsPerSide) {
        return CellOffTheGrid(
            static_cast<std::int32_t>(std::clamp<std::int64_t>(x, INT32_MIN, INT32_MAX)),
            static_cast<std::int32_t>(std::clamp<std::int64_t>(y, INT32_MIN, INT32_MAX)));
    }
    return SetCell(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), on);
}

bool WdMakeBlockInfo_Byte::SetCell(std::int32_t x, std::int32_t y, bool on) {
    if (m_kBitmap.empty() || x < 0 || y < 0 || x >= m_iCellsPerSide || y >= m_iCellsPerSide) {
        return CellOffTheGrid(x, y);
    }
    // With 4 bytes per row, cell (10, 3) is bit 2 of byte 3 * 4 + 1 = 13.
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << (x % 8));
    std::uint8_t& byte =
        m_kBitmap[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_iBytesPerRow) +
                  static_cast<std::size_t>(x / 8)];
    byte = on ? static_cast<std::uint8_t>(byte | bit) : static_cast<std::uint8_t>(byte & ~bit);
    return true;
}

bool WdMakeBlockInfo_Byte::IsCellSet(std::int32_t x, std::int32_t y) const {
    // Unlike the setters this logs nothing, and off the grid reads the same as an unblocked cell.
    if (m_kBitmap.empty() || x < 0 || y < 0 || x >= m_iCellsPerSide || y >= m_iCellsPerSide) {
        return false;
    }
    const std::uint8_t byte =
        m_kBitmap[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_iBytesPerRow) +
                  static_cast<std::size_t>(x / 8)];
    return (byte >> (x % 8) & 1) != 0;
}

bool WdMakeBlockInfo_Byte::Save(const std::string& path) const {
    if (m_kBitmap.empty()) {
        return false;
    }
    // The header carries bytes per row and cells per side. A side that is not a multiple of 8
    // saves a pair Load refuses: 20 cells give 3 and 20, not 24.
    std::vector<std::uint8_t> bytes(block_file::kHeaderSize + m_kBitmap.size());
    LittleEndian::WriteI32(bytes.data(), m_iBytesPerRow);
    LittleEndian::WriteI32(bytes.data() + 4, m_iCellsPerSide);
    std::copy(m_kBitmap.begin(), m_kBitmap.end(), bytes.begin() + block_file::kHeaderSize);
    return platform::WriteFileAtomically(path, bytes.data(), bytes.size());
}

bool WdMakeBlockInfo_Byte::Load(std::string_view path) {
    std::vector<std::uint8_t> bytes;
    return block_file::ReadFile(path, bytes) && LoadBytes(bytes.data(), bytes.size(), path);
}

bool WdMakeBlockInfo_Byte::LoadFromMemory(const std::uint8_t* data, std::size_t size) {
    return LoadBytes(data, size, "in memory");
}

bool WdMakeBlockInfo_Byte::LoadBytes(const std::uint8_t* data, std::size_t size,
                                     std::string_view source) {
    block_file::View view;
    // Parse runs first so that refused data leaves the current grid alone. Bytes per row serves as
    // the block count because a block of 8 cells is one byte wide.
    if (!block_file::Parse(data, size, view, source) ||
        !Init(view.m_iBytesPerRow, kCellsPerBlock, kBlockSize)) {
        return false;
    }
    std::copy(view.m_pucRows, view.m_pucRows + m_kBitmap.size(), m_kBitmap.begin());
    return true;
}

void WdMakeBlockInfo_Byte::Clear() {
    IMakeBlockInfo::Clear();
    m_kBitmap.clear();
    // Clearing alone keeps the capacity; this asks for the memory back.
    m_kBitmap.shrink_to_fit();
    m_iBytesPerRow = 0;
}
