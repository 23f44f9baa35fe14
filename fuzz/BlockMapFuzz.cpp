// A map's block file ("zrbd") comes from the data folder: whatever its bytes, both of its
// readers take or refuse it alike, never read past it, and once taken they answer the
// same for every cell; a point answers as its cell, an area is never blocked around a
// walkable cell, and the maker saves the file it read byte for byte. A path search over
// the map, also from and to cells off it, ends: at most 32 waypoints, each seen straight
// from the one before, on the grid or the start itself, the last the goal when reached.
//
// Input: the block file.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "world/BlockPathFinder.h"
#include "world/WdMakeBlockInfo_Byte.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace block_map_target {

namespace {

using fuzzing::Check;

} // namespace

// Longest input: a map of 360 cells per side (45 bytes per row).
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 16384);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so a read past it is caught.
    const std::vector<std::uint8_t> bytes(data, data + size);
    WdMakeBlockInfo_Byte maker;
    BlockPathFinder finder;
    const bool made = maker.LoadFromMemory(bytes.data(), bytes.size());
    const bool found = finder.LoadBlockBytes(bytes.data(), bytes.size());
    Check(made == found);
    if (!made) {
        Check(finder.IsPointBlocked(1.0f, 1.0f) && !maker.IsCellSet(0, 0));
        return 0;
    }
    const std::int32_t side = maker.GetCellsPerSide();
    Check(side == static_cast<std::int32_t>(finder.GetRows()) &&
          side == 8 * maker.GetBytesPerRow());
    Check(bytes.size() == 8 + static_cast<std::size_t>(side) * maker.GetBytesPerRow());
    for (std::int32_t y = -1; y <= side; y += side > 64 ? 7 : 1) {
        for (std::int32_t x = -1; x <= side; x += side > 64 ? 5 : 1) {
            const bool inside = x >= 0 && y >= 0 && x < side && y < side;
            const bool blocked =
                finder.IsCellBlocked(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
            Check(inside ? blocked == maker.IsCellSet(x, y) : blocked && !maker.IsCellSet(x, y));
            // The middle of the cell; for column or row -1 a point that truncates to -1 (the
            // middle, -3.125, would truncate to 0).
            const float cx =
                x < 0 ? -7.0f : (static_cast<float>(x) + 0.5f) * BlockPathFinder::kCellSize;
            const float cy =
                y < 0 ? -7.0f : (static_cast<float>(y) + 0.5f) * BlockPathFinder::kCellSize;
            Check(finder.IsPointBlocked(cx, cy) == (inside ? blocked : true));
            Check(blocked || !finder.IsAreaBlocked(cx, cy));
        }
    }
    const BlockPathFinder::Cell ends[][2] = {
        {{0, 0}, {side - 1, side - 1}},
        {{side / 2, 0}, {0, side - 1}},
        {{-1, 3}, {side + 5, side / 3}},
        {{side / 3, side / 2}, {-40, -9}},
    };
    for (const auto& pair : ends) {
        finder.SetStart(pair[0]);
        finder.SetGoal(pair[1]);
        finder.Search();
        const auto result = finder.GetResult();
        Check(result.size() <= BlockPathFinder::kResultCapacity &&
              finder.GetRawPath().size() <= BlockPathFinder::kRawCapacity);
        BlockPathFinder::Cell from = pair[0];
        for (const BlockPathFinder::Cell& waypoint : result) {
            Check(!finder.IsLineBlocked(from, waypoint));
            Check(waypoint == pair[0] ||
                  (waypoint.x >= 0 && waypoint.y >= 0 && waypoint.x < side && waypoint.y < side));
            from = waypoint;
        }
        Check(!finder.HasReachedGoal() || (!result.empty() && result.back() == finder.GetGoal()));
    }
    const std::string saved = (fuzzing::PrivateFolder() / "saved.zrbd").string();
    Check(maker.Save(saved));
    std::ifstream in(saved, std::ios::binary);
    Check(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}) == bytes);
    return 0;
}

} // namespace block_map_target
