#pragma once
// The door table of a map: named rectangles of cells of the block map with two masks
// each, the closed and the open one. When a door changes state its mask is written into
// the path finder's bitmap, so paths open and close at run time.
//
// Door file ("sbi"), little-endian: i32 record count (at most 256); per record a 32-byte
// NUL-terminated name and six i32: x0, y0, x1, y1 (an inclusive cell rectangle), mask
// byte count, mask offset (into the blob); 56 bytes in all. Then the mask blob of
// 2 × mask byte count bytes per record: each record's closed mask at its offset, its
// open mask right behind. Mask byte j covers 8 cells of one row: with W = x1 - x0 + 1
// columns and R = W / 8 bytes per row, byte j is row y0 + j div R, and its bit k (least
// significant first) is column x0 + (8·j) mod W + k.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class BlockPathFinder;

struct DoorBlockRecord {
    static constexpr std::size_t kNameSize = 32;
    std::array<char, kNameSize> m_acName{}; // NUL-terminated unless 32 characters long
    std::int32_t m_iX0 = 0;
    std::int32_t m_iY0 = 0;
    std::int32_t m_iX1 = 0;
    std::int32_t m_iY1 = 0;
    std::int32_t m_iMaskBytes = 0;
    std::int32_t m_iMaskOffset = 0;
};

class InstantBlock {
public:
    static constexpr std::size_t kMaxRecords = 256;
    static constexpr std::size_t kRecordSize = 56;

    // Empties the table (no records, no blob); the target stays.
    void Clear();
    // Empties the table and reads the door file (a data path). False when it does not
    // open, and (logged, the table left empty) for more than 256 records or a blob that
    // is not exactly the size the records give. Records whose columns are not a
    // positive multiple of 8, whose rectangle or masks do not fit, or whose cells leave
    // the target's bitmap are refused one by one (logged); the others are kept.
    bool Load(std::string_view path);
    bool LoadFromMemory(const std::uint8_t* data, std::size_t size);
    // The bitmap the doors write into (the field scene's path finder).
    void SetTarget(BlockPathFinder* target) { m_pkTarget = target; }
    BlockPathFinder* GetTarget() const { return m_pkTarget; }

    // Writes a door's mask into the target bitmap: the first record, in table order,
    // whose name equals `name` in any letter case (null: the first record). Closing sets
    // the cells of the closed mask's set bits and leaves the others; opening writes the
    // open mask whole. A record whose rows are not a multiple of 8 shows the box "Error
    // Door Block Data" and changes nothing, as does one that would leave the bitmap.
    void SetDoorBlock(const char* name, bool closed);

    std::size_t GetCount() const { return m_kRecords.size(); }
    const DoorBlockRecord& GetRecord(std::size_t index) const { return m_kRecords[index]; }
    const std::vector<std::uint8_t>& GetMaskBlob() const { return m_kMasks; }

private:
    bool LoadBytes(const std::uint8_t* data, std::size_t size, std::string_view source);
    // False (logged) for a record whose masks or cells do not fit.
    bool RecordFits(const DoorBlockRecord& record, std::string_view source) const;

    std::vector<DoorBlockRecord> m_kRecords;
    std::vector<std::uint8_t> m_kMasks;
    BlockPathFinder* m_pkTarget = nullptr;
};
