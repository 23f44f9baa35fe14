/*
 * Checks the block bitmap format from both sides: BlockMapWriter builds the expected bytes,
 * WdMakeBlockInfo_Byte edits, saves and loads them, and BlockPathFinder loads them to answer
 * whether a cell, point or area is blocked. The two readers refuse the same malformed files but
 * differ in how they fail. Off the grid or without a map the maker answers false while the finder
 * answers blocked. A refused file leaves the maker's bitmap as it was, but leaves the finder with
 * nothing walkable.
 */
#include "world/BlockPathFinder.h"
#include "world/WdMakeBlockInfo_Byte.h"

#include "tests/support/TestDataRoot.h"
#include "tools/mapfiles/BlockMapWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A map of 16 × 16 cells (2 bytes per row) with a few blocked cells.
BlockMapWriter SmallMap() {
    BlockMapWriter map(2);
    map.SetBlocked(0, 0);
    map.SetBlocked(9, 0);   // byte 1, bit 1
    map.SetBlocked(3, 5);   // byte 10, bit 3
    map.SetBlocked(15, 15); // the last cell
    return map;
}

TEST(BlockMapTest, CellsAreLeastSignificantBitFirstRowByRow) {
    const std::vector<std::uint8_t> bytes = SmallMap().Build();
    ASSERT_EQ(bytes.size(), 8u + 32u);
    EXPECT_EQ(bytes[0], 2);  // B
    EXPECT_EQ(bytes[4], 16); // N
    // Cell (x, y) is bit x % 8 of byte y * 2 + x / 8 behind the 8-byte header: (3, 5) gives byte
    // 10 and mask 0x08, (15, 15) gives byte 31 and mask 0x80.
    EXPECT_EQ(bytes[8 + 0], 0x01);
    EXPECT_EQ(bytes[8 + 1], 0x02);
    EXPECT_EQ(bytes[8 + 10], 0x08);
    EXPECT_EQ(bytes[8 + 31], 0x80);

    WdMakeBlockInfo_Byte maker;
    ASSERT_TRUE(maker.LoadFromMemory(bytes.data(), bytes.size()));
    BlockPathFinder finder;
    ASSERT_TRUE(finder.LoadBlockBytes(bytes.data(), bytes.size()));
    EXPECT_EQ(maker.GetCellsPerSide(), 16);
    EXPECT_EQ(maker.GetBlocksPerSide(), 2);
    EXPECT_EQ(maker.GetCellsPerBlock(), 8);
    EXPECT_EQ(maker.GetTotalCells(), 256);
    EXPECT_FLOAT_EQ(maker.GetBlockSize(), 50.0f);
    EXPECT_FLOAT_EQ(maker.GetCellSize(), 6.25f);
    EXPECT_EQ(finder.GetRows(), 16u);
    EXPECT_EQ(finder.GetWidth(), 16u);
    EXPECT_TRUE(finder.OwnsData());
    const BlockMapWriter expected = SmallMap();
    for (std::int32_t y = 0; y < 16; ++y) {
        for (std::int32_t x = 0; x < 16; ++x) {
            EXPECT_EQ(maker.IsCellSet(x, y), expected.IsBlocked(x, y)) << x << "," << y;
            EXPECT_EQ(
                finder.IsCellBlocked(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)),
                expected.IsBlocked(x, y))
                << x << "," << y;
        }
    }
}

TEST(BlockMapTest, PointsTruncateTowardZeroAndOutsideIsBlocked) {
    const std::vector<std::uint8_t> bytes = BlockMapWriter(2).Build(); // all walkable
    BlockPathFinder finder;
    EXPECT_TRUE(finder.IsPointBlocked(10.0f, 10.0f)) << "before any map everything is blocked";
    ASSERT_TRUE(finder.LoadBlockBytes(bytes.data(), bytes.size()));
    struct Case {
        float x;
        float y;
        bool blocked;
    };
    const float edge = 6.25f * 16.0f;
    // A coordinate is divided by 6.25 and truncated: -1 gives -0.16 and lands in cell 0, -7 gives
    // -1.12 and lands in cell -1, off the grid; 100 gives 16, one past the last cell. 1e30 and NaN
    // fit no integer cell, and converting them is undefined in C++, so they have to be caught
    // before the cast.
    const Case cases[] = {
        {0.0f, 0.0f, false},  {-1.0f, 0.0f, false},        {0.0f, -1.0f, false},
        {-7.0f, 0.0f, true},  {0.0f, -7.0f, true},         {edge, 0.0f, true},
        {0.0f, edge, true},   {edge - 0.01f, 3.0f, false}, {1e30f, 0.0f, true},
        {-1e30f, 0.0f, true}, {std::nanf(""), 0.0f, true}, {0.0f, std::nanf(""), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(finder.IsPointBlocked(c.x, c.y), c.blocked) << c.x << "," << c.y;
    }
    EXPECT_TRUE(finder.IsCellBlocked(16, 0));
    EXPECT_TRUE(finder.IsCellBlocked(0, 16));
    EXPECT_TRUE(finder.IsCellBlocked(0xFFFFFFFFu, 0));

    WdMakeBlockInfo_Byte maker;
    ASSERT_TRUE(maker.LoadFromMemory(bytes.data(), bytes.size()));
    EXPECT_FALSE(maker.IsCellSet(16, 0)) << "the maker answers false off the grid";
    EXPECT_FALSE(maker.IsCellSet(-1, 0));
}

TEST(BlockMapTest, AnAreaIsBlockedOnlyWhenAllNineCellsAre) {
    BlockMapWriter map(2);
    map.SetRect(0, 0, 15, 15);   // everything blocked ...
    map.SetBlocked(0, 0, false); // ... but the corner cell
    map.SetBlocked(8, 8, false);
    const std::vector<std::uint8_t> bytes = map.Build();
    BlockPathFinder finder;
    ASSERT_TRUE(finder.LoadBlockBytes(bytes.data(), bytes.size()));
    // On the walkable edge cell: its outside neighbours count as blocked, it does not.
    EXPECT_FALSE(finder.IsAreaBlocked(1.0f, 1.0f));
    // Next to it: one walkable neighbour is enough.
    EXPECT_FALSE(finder.IsAreaBlocked(7.0f, 7.0f));
    // The point is in cell (1, 1), itself blocked; only the free corner (0, 0) made the area test
    // answer false.
    EXPECT_TRUE(finder.IsPointBlocked(7.0f, 7.0f));
    // Two cells away from both walkable cells.
    EXPECT_TRUE(finder.IsAreaBlocked(20.0f, 20.0f));
    // Outside the grid: -7 is cell -1, whose neighbour (0, 0) is walkable.
    EXPECT_FALSE(finder.IsAreaBlocked(-7.0f, 1.0f));
    // -13 is cell -2; its neighbours reach only to column -1, so all nine cells are off the grid.
    EXPECT_TRUE(finder.IsAreaBlocked(-13.0f, 1.0f));
    EXPECT_TRUE(finder.IsAreaBlocked(1e30f, 1.0f));
    EXPECT_TRUE(finder.IsAreaBlocked(std::nanf(""), 1.0f));
}

TEST(BlockMapTest, SaveWritesWhatBothReadersRead) {
    TestDataRoot root("block_map");
    WdMakeBlockInfo_Byte maker;
    EXPECT_FALSE(maker.Save(root.Real("empty.zrbd"))) << "no bitmap";
    // Three blocks of 8 cells make 24 cells a side, one byte per block in a row. Below, the
    // in-block coordinates become x = 1 * 8 + 2 = 10 and y = 2 * 8 + 7 = 23, and index 129 splits
    // into row 5, column 9.
    ASSERT_TRUE(maker.Init(3, 8, 50.0f));
    EXPECT_EQ(maker.GetBytesPerRow(), 3);
    EXPECT_TRUE(maker.SetCell(23, 23, true));
    EXPECT_TRUE(maker.SetCellInBlock(1, 2, 2, 7, true)); // cell (10, 23)
    EXPECT_TRUE(maker.SetCellByIndex(24 * 5 + 9, true)); // cell (9, 5)
    EXPECT_TRUE(maker.SetCell(4, 4, true));
    EXPECT_TRUE(maker.SetCell(4, 4, false));
    EXPECT_FALSE(maker.Save(root.Real("Map/Town.zrbd"))) << "the folder does not exist";
    std::filesystem::create_directories(root.Root() / "Map");
    ASSERT_TRUE(maker.Save(root.Real("Map/Town.zrbd")));

    BlockMapWriter expected(3);
    expected.SetBlocked(23, 23);
    expected.SetBlocked(10, 23);
    expected.SetBlocked(9, 5);
    EXPECT_EQ(root.ReadBytes("Map/Town.zrbd"), expected.Build());

    WdMakeBlockInfo_Byte again;
    ASSERT_TRUE(again.Load("map\\TOWN.zrbd"));
    EXPECT_EQ(again.GetBitmap(), maker.GetBitmap());
    BlockPathFinder finder;
    ASSERT_TRUE(finder.LoadBlockFile("Map\\Town.zrbd"));
    EXPECT_TRUE(finder.IsCellBlocked(10, 23));
    EXPECT_TRUE(finder.IsPointBlocked(9 * 6.25f + 1.0f, 5 * 6.25f + 6.0f));
    EXPECT_FALSE(finder.IsCellBlocked(4, 4));
    EXPECT_FALSE(again.Load("Map\\Missing.zrbd"));
    EXPECT_FALSE(finder.LoadBlockFile("Map\\Missing.zrbd"));
    EXPECT_TRUE(finder.IsPointBlocked(1.0f, 1.0f)) << "a failed load leaves nothing walkable";
    EXPECT_EQ(again.GetBitmap(), maker.GetBitmap()) << "a refused file changes nothing";

    // The failed load above dropped the map, so it is loaded again to give Release something to
    // let go.
    finder.LoadBlockFile("Map\\Town.zrbd");
    finder.Release();
    EXPECT_FALSE(finder.OwnsData());
    EXPECT_TRUE(finder.IsCellBlocked(0, 0));
    again.Clear();
    EXPECT_FALSE(again.IsInitialized());
    EXPECT_FALSE(again.IsCellSet(10, 23));
}

TEST(BlockMapTest, CellsOffTheGridAreRefused) {
    WdMakeBlockInfo_Byte maker;
    EXPECT_FALSE(maker.SetCell(0, 0, true)) << "no bitmap yet";
    ASSERT_TRUE(maker.Init(1, 8, 50.0f));
    EXPECT_FALSE(maker.SetCell(8, 0, true));
    EXPECT_FALSE(maker.SetCell(0, -1, true));
    EXPECT_FALSE(maker.SetCellInBlock(1, 0, 0, 0, true));
    // With y this large, y * 8 + x overflows a 32-bit int, so the range must be tested before an
    // index is formed.
    EXPECT_FALSE(maker.SetCellInBlock(0, 0, 0x7FFFFFFF, 0x7FFFFFFF, true));
    EXPECT_FALSE(maker.SetCellByIndex(64, true));
    EXPECT_FALSE(maker.SetCellByIndex(-1, true));
    EXPECT_EQ(maker.GetBitmap(), std::vector<std::uint8_t>(8, 0));
    EXPECT_FALSE(maker.Init(0, 8, 50.0f));
    // This many blocks of 8 cells is eight times the limit on cells per side.
    EXPECT_FALSE(maker.Init(IMakeBlockInfo::kMaxCellsPerSide, 8, 50.0f));
    EXPECT_EQ(maker.GetCellsPerSide(), 8) << "a refused size changes nothing";

    // The base class accepts a size but keeps no cells: setting, reading, making and loading all
    // answer false.
    IMakeBlockInfo base;
    EXPECT_TRUE(base.Init(2, 8, 50.0f));
    EXPECT_FALSE(base.SetCell(0, 0, true));
    EXPECT_FALSE(base.IsCellSet(0, 0));
    EXPECT_FALSE(base.Make(0, 0));
    EXPECT_FALSE(base.Load("x.zrbd"));
}

TEST(BlockMapTest, MalformedFilesAreRefusedByBothReaders) {
    const BlockMapWriter map = SmallMap();
    std::vector<std::uint8_t> good = map.Build();
    std::vector<std::uint8_t> shortFile = good;
    shortFile.pop_back();
    std::vector<std::uint8_t> longFile = good;
    longFile.push_back(0);
    // 15 rows of 2 bytes, exactly as long as its header says, but not square.
    std::vector<std::uint8_t> notSquare = map.BuildWithHeader(2, 15);
    // Trimmed to 38 bytes so that the length agrees with the header and only the shape can be the
    // reason for refusal.
    notSquare.resize(8 + 15 * 2);
    // For the header with 0x10000000, 8 * B is 0x80000000, one more than a signed 32-bit int
    // holds, so comparing N with 8 * B needs a wider type or a range check first.
    const std::vector<std::vector<std::uint8_t>> files = {
        {},
        {2, 0, 0},
        notSquare,
        map.BuildWithHeader(2, 17), // N is not 8·B
        map.BuildWithHeader(2, 8),  // a map of 8 rows of 2 bytes: not square
        map.BuildWithHeader(0, 0),
        map.BuildWithHeader(-2, -16),
        map.BuildWithHeader(0x10000000, 0x7FFFFFFF),
        shortFile,
        longFile,
    };
    WdMakeBlockInfo_Byte maker;
    ASSERT_TRUE(maker.LoadFromMemory(good.data(), good.size()));
    for (std::size_t i = 0; i < files.size(); ++i) {
        BlockPathFinder finder;
        EXPECT_FALSE(finder.LoadBlockBytes(files[i].data(), files[i].size())) << i;
        // Cell (0, 1) is walkable in the good map, so blocked here means that nothing of the
        // refused file was taken.
        EXPECT_TRUE(finder.IsCellBlocked(0, 1)) << i;
        EXPECT_FALSE(maker.LoadFromMemory(files[i].data(), files[i].size())) << i;
        EXPECT_TRUE(maker.IsCellSet(9, 0)) << "the maker keeps its map: " << i;
    }
}

} // namespace
