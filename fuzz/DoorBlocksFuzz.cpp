// A map's door file ("sbi") comes from the data folder: whatever its bytes, the door table
// takes at most 256 doors whose masks lie in its blob and whose cells lie on the map, and
// opening and closing any of them writes only cells of its own columns and mask rows.
//
// Input: the door file, read against a map of 64 × 64 cells with a pattern of blocked
// cells.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "world/BlockPathFinder.h"
#include "world/InstantBlock.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace door_blocks_target {

namespace {

using fuzzing::Check;

constexpr std::uint32_t kDoorMapBytesPerRow = 8;
constexpr std::uint32_t kDoorMapSide = 8 * kDoorMapBytesPerRow;

std::vector<std::uint8_t> DoorFuzzMap() {
    std::vector<std::uint8_t> bytes = {kDoorMapBytesPerRow, 0, 0, 0, kDoorMapSide, 0, 0, 0};
    for (std::uint32_t i = 0; i < kDoorMapSide * kDoorMapBytesPerRow; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(i * 37));
    }
    return bytes;
}

// True when the cell lies in the columns and mask rows of some door.
bool DoorMayWrite(const InstantBlock& doors, std::uint32_t x, std::uint32_t y) {
    for (std::size_t i = 0; i < doors.GetCount(); ++i) {
        const DoorBlockRecord& door = doors.GetRecord(i);
        const std::int64_t bytesPerRow =
            (static_cast<std::int64_t>(door.m_iX1) - door.m_iX0 + 1) / 8;
        const std::int64_t lastRow =
            door.m_iY0 + (door.m_iMaskBytes > 0 ? (door.m_iMaskBytes - 1) / bytesPerRow : 0);
        if (x >= static_cast<std::uint32_t>(door.m_iX0) &&
            x <= static_cast<std::uint32_t>(door.m_iX1) &&
            y >= static_cast<std::uint32_t>(door.m_iY0) && y <= lastRow) {
            return true;
        }
    }
    return false;
}

} // namespace

// Longest input: 256 door records (14,340 bytes) and some masks.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 32768);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const std::vector<std::uint8_t> map = DoorFuzzMap();
    BlockPathFinder finder;
    Check(finder.LoadBlockBytes(map.data(), map.size()));
    const std::vector<std::uint8_t> before = finder.GetBitmap();

    const std::vector<std::uint8_t> bytes(data, data + size);
    InstantBlock doors;
    doors.SetTarget(&finder);
    doors.LoadFromMemory(bytes.data(), bytes.size());
    Check(doors.GetCount() <= InstantBlock::kMaxRecords);
    for (std::size_t i = 0; i < doors.GetCount(); ++i) {
        const DoorBlockRecord& door = doors.GetRecord(i);
        Check((door.m_iX1 - door.m_iX0 + 1) % 8 == 0 &&
              door.m_iX1 < static_cast<std::int32_t>(kDoorMapSide));
        Check(static_cast<std::size_t>(door.m_iMaskOffset) +
                  2 * static_cast<std::size_t>(door.m_iMaskBytes) <=
              doors.GetMaskBlob().size());
        const std::string name(door.m_acName.data(), strnlen(door.m_acName.data(), 32));
        doors.SetDoorBlock(name.c_str(), true);
        doors.SetDoorBlock(name.c_str(), false);
    }
    doors.SetDoorBlock(nullptr, true);
    doors.SetDoorBlock("", false);

    Check(finder.GetBitmap().size() == before.size());
    for (std::uint32_t y = 0; y < kDoorMapSide; ++y) {
        for (std::uint32_t x = 0; x < kDoorMapSide; ++x) {
            const std::size_t byte = y * kDoorMapBytesPerRow + x / 8;
            const bool changed = ((finder.GetBitmap()[byte] ^ before[byte]) >> (x % 8) & 1) != 0;
            Check(!changed || DoorMayWrite(doors, x, y));
        }
    }
    return 0;
}

} // namespace door_blocks_target
