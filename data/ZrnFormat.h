#pragma once
// Layout of the .zrn table files, shared by the reader and the writers. Integers are
// little-endian; offsets are from the start of the file.
//
//   0x00 u32 table id          0x1C u32 scramble flag (non-zero: bytes from 0x24 on are
//   0x04 24 bytes, unused           scrambled)
//   0x20 u32 unused             0x24 u32 unused (first scrambled byte)
//   0x28 u32 row count          0x2C u32 row record size (row structure + 2)
//   0x30 u32 column count C     0x34 C column descriptors of 56 bytes
//   then row-count records: u16 length L (counting itself), L - 2 bytes of row data.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zrn {

constexpr std::size_t kTableIdOffset = 0x00;
constexpr std::size_t kScrambleFlagOffset = 0x1C;
constexpr std::size_t kBodyOffset = 0x24;
constexpr std::size_t kRowCountOffset = 0x28;
constexpr std::size_t kRowRecordSizeOffset = 0x2C;
constexpr std::size_t kColumnCountOffset = 0x30;
constexpr std::size_t kHeaderSize = 0x34;
constexpr std::size_t kColumnDescriptorSize = 56;
constexpr std::size_t kRowLengthSize = 2;

// Our column descriptor (the reader skips descriptors; the writers fill them):
//   0 name char[32] (NUL-padded), 32 u32 type, 36 u32 offset in the row, 40 u32 size,
//   44 u32 element count (1 unless an array), 48 8 bytes zero.
constexpr std::size_t kColumnNameSize = 32;
enum ColumnType : std::uint32_t {
    kColumnBytes = 0, // raw bytes or a text field
    kColumnU8 = 1,
    kColumnU16 = 2,
    kColumnU32 = 3,
    kColumnI8 = 4,
    kColumnI16 = 5,
    kColumnI32 = 6,
    kColumnF32 = 7,
    kColumnText = 8,
};

// The body scramble: our own reversible transform of the bytes from kBodyOffset to the
// end of the file. `body` points at the first scrambled byte; `key` must not be empty.
void ScrambleBody(std::uint8_t* body, std::size_t size, const std::vector<std::uint8_t>& key);
void UnscrambleBody(std::uint8_t* body, std::size_t size, const std::vector<std::uint8_t>& key);

inline std::uint16_t ReadU16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}
inline std::uint32_t ReadU32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

} // namespace zrn
