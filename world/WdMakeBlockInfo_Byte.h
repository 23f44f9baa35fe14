#pragma once
// The block maker: the walkability bitmap of a map as its block file ("zrbd") holds it,
// a square grid of cells, one bit per cell, set = blocked. The field scene's maker reads
// the map's block file (its successful read is a condition of the map load); the tools
// fill and save one.
//
// Block file, little-endian: i32 B (bytes per row, also the number of 8-cell blocks per
// side), i32 N (cells per side; N = 8·B), then N rows of B bytes, row 0 first. Cell (x, y)
// is bit x mod 8 (least significant first) of byte y·B + x div 8.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class IMakeBlockInfo {
public:
    // The largest grid a maker holds: cells per side.
    static constexpr std::int32_t kMaxCellsPerSide = 32768;

    IMakeBlockInfo() = default;
    virtual ~IMakeBlockInfo() = default;
    IMakeBlockInfo(const IMakeBlockInfo&) = delete;
    IMakeBlockInfo& operator=(const IMakeBlockInfo&) = delete;

    // Sets the grid: blocks per side, cells per block, world units per block; the cell
    // size is block size / cells per block. False (nothing changed) for a count that is
    // not positive or a grid above kMaxCellsPerSide cells per side.
    virtual bool Init(std::int32_t blocksPerSide, std::int32_t cellsPerBlock, float blockSize);
    // Nothing in the client makes a block map from geometry: false.
    virtual bool Make(std::int32_t, std::int32_t) { return false; }
    virtual bool SetCellByIndex(std::int32_t, bool) { return false; }
    virtual bool SetCellInBlock(std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool) {
        return false;
    }
    virtual bool SetCell(std::int32_t, std::int32_t, bool) { return false; }
    virtual bool IsCellSet(std::int32_t, std::int32_t) const { return false; }
    virtual bool Save(const std::string&) const { return false; }
    virtual bool Load(std::string_view) { return false; }
    // Zeroes the sizes and the initialised flag and frees the block array.
    virtual void Clear();

    float GetBlockSize() const { return m_fBlockSize; }
    std::int32_t GetBlocksPerSide() const { return m_iBlocksPerSide; }
    std::int32_t GetCellsPerBlock() const { return m_iCellsPerBlock; }
    std::int32_t GetTotalCells() const { return m_iTotalCells; }
    std::int32_t GetCellsPerSide() const { return m_iCellsPerSide; }
    float GetCellSize() const { return m_fCellSize; }
    bool IsInitialized() const { return m_bInitialized; }

protected:
    float m_fBlockSize = 0.0f;
    std::int32_t m_iBlocksPerSide = 0;
    std::int32_t m_iCellsPerBlock = 0;
    std::int32_t m_iTotalCells = 0;
    std::int32_t m_iCellsPerSide = 0;
    float m_fCellSize = 0.0f;
    // (cells per block + 1)² entries, kept for makers that build from geometry.
    std::vector<std::uint8_t> m_kBlockBytes;
    bool m_bInitialized = false;
};

class WdMakeBlockInfo_Byte : public IMakeBlockInfo {
public:
    // Cells per block and world units per block of every block map.
    static constexpr std::int32_t kCellsPerBlock = 8;
    static constexpr float kBlockSize = 50.0f;

    // The base's grid, then a zeroed bitmap of ceil(cells per side / 8) bytes per row.
    bool Init(std::int32_t blocksPerSide, std::int32_t cellsPerBlock, float blockSize) override;
    // Set or clear one cell; false (nothing changed) for a cell off the grid, which is
    // logged.
    bool SetCellByIndex(std::int32_t index, bool on) override;
    bool SetCellInBlock(std::int32_t blockX, std::int32_t cellX, std::int32_t blockY,
                        std::int32_t cellY, bool on) override;
    bool SetCell(std::int32_t x, std::int32_t y, bool on) override;
    // False without a bitmap and for a cell off the grid.
    bool IsCellSet(std::int32_t x, std::int32_t y) const override;
    // Writes the block file (a path of this system; written whole or not at all). False
    // without a bitmap or when the file cannot be written.
    bool Save(const std::string& path) const override;
    // Reads the block file (a data path). Refused (false, logged, the maker unchanged):
    // a file that does not open, N other than 8·B, a B that is not positive or too large,
    // and a file shorter or longer than its header says.
    bool Load(std::string_view path) override;
    // The same for file bytes in memory.
    bool LoadFromMemory(const std::uint8_t* data, std::size_t size);
    void Clear() override;

    const std::vector<std::uint8_t>& GetBitmap() const { return m_kBitmap; }
    std::int32_t GetBytesPerRow() const { return m_iBytesPerRow; }

private:
    bool LoadBytes(const std::uint8_t* data, std::size_t size, std::string_view source);

    std::vector<std::uint8_t> m_kBitmap;
    std::int32_t m_iBytesPerRow = 0;
};
