/*
 * Checks that named doors change a pathfinder's blocked cells as their closed and open bit masks
 * say. The fixture loads a finder and makes it the target; a test then builds door bytes with
 * DoorBlockWriter, loads them, calls SetDoorBlock and compares text pictures of the bitmap. With
 * the target set before loading, records are checked against the map at once; otherwise that check
 * waits until a door is used. The last test goes through FieldScene, which reads blocks, doors and
 * areas from three files under one base name.
 */
#include "world/InstantBlock.h"
#include "world/BlockPathFinder.h"
#include "world/FieldScene.h"
#include "world/WdMakeBlockInfo_Byte.h"

#include "platform/Log.h"
#include "platform/MessageBox.h"
#include "tests/support/TestDataRoot.h"
#include "tools/mapfiles/AreaFileWriter.h"
#include "tools/mapfiles/BlockMapWriter.h"
#include "tools/mapfiles/DoorBlockWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The cells of a rectangle of the finder's bitmap, row by row ('#' blocked, '.' free).
std::string Cells(const BlockPathFinder& finder, std::uint32_t x0, std::uint32_t y0,
                  std::uint32_t x1, std::uint32_t y1) {
    std::string cells;
    for (std::uint32_t y = y0; y <= y1; ++y) {
        for (std::uint32_t x = x0; x <= x1; ++x) {
            cells.push_back(finder.IsCellBlocked(x, y) ? '#' : '.');
        }
        cells.push_back('\n');
    }
    return cells;
}

// `row` repeated `count` times, one line each.
std::string Rows(const std::string& row, int count) {
    std::string rows;
    for (int i = 0; i < count; ++i) {
        rows += row + "\n";
    }
    return rows;
}

// Collects the message boxes shown while it lives.
class ShownBoxes {
public:
    // The presenter captures this, so the object has to stay at its address until the destructor
    // puts the earlier presenter back. Each box is kept as caption, colon and text.
    ShownBoxes()
        : m_kPrevious(platform::SetMessageBoxPresenter(
              [this](std::string_view text, std::string_view caption) {
                  m_kBoxes.push_back(std::string(caption) + ": " + std::string(text));
              })) {}
    ~ShownBoxes() { platform::SetMessageBoxPresenter(m_kPrevious); }
    const std::vector<std::string>& Get() const { return m_kBoxes; }

private:
    // Declared before m_kPrevious because members are built in this order: the list exists by the
    // time the installed presenter can append to it.
    std::vector<std::string> m_kBoxes;
    platform::MessageBoxPresenter m_kPrevious;
};

class InstantBlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 32 × 32 cells; three cells inside the gate are blocked by the map itself.
        BlockMapWriter map(4);
        // (9, 10) and (14, 20) lie in the closed mask's columns 9 to 14, so opening shows what
        // becomes of them. (8, 12) lies under the left post, where the closed mask is clear, and
        // tells adding cells from overwriting them.
        map.SetBlocked(9, 10);
        map.SetBlocked(14, 20);
        map.SetBlocked(8, 12);
        const std::vector<std::uint8_t> bytes = map.Build();
        ASSERT_TRUE(m_kFinder.LoadBlockBytes(bytes.data(), bytes.size()));
        m_kDoors.SetTarget(&m_kFinder);
    }

    // "Gate": 8 columns × 16 rows at (8, 8); closed blocks its six middle columns, open
    // keeps the two posts at its sides.
    static DoorBlockWriter::Door Gate() {
        // One mask byte covers eight columns, lowest bit leftmost, so 16 rows take 16 bytes. 0x7E
        // has bits 1 to 6 set, giving columns 8 + 1 to 8 + 6; 0x81 has bits 0 and 7.
        DoorBlockWriter::Door gate = DoorBlockWriter::SolidDoor("Gate", 8, 8, 15, 23);
        gate.m_kClosedMask.assign(16, 0x7E); // columns 9 to 14
        gate.m_kOpenMask.assign(16, 0x81);   // columns 8 and 15
        return gate;
    }

    void Load(const DoorBlockWriter& writer) {
        const std::vector<std::uint8_t> bytes = writer.Build();
        // A failed ASSERT returns from this helper only and the calling test goes on, so a test
        // should check GetCount before it relies on the doors.
        ASSERT_TRUE(m_kDoors.LoadFromMemory(bytes.data(), bytes.size()));
    }

    // Declared before m_kDoors and so destroyed after it, which keeps the target pointer valid as
    // long as the doors live.
    BlockPathFinder m_kFinder;
    InstantBlock m_kDoors;
};

TEST_F(InstantBlockTest, ClosingAddsBlockedCellsOpeningWritesTheOpenMaskWhole) {
    DoorBlockWriter writer;
    writer.Add(Gate());
    Load(writer);
    ASSERT_EQ(m_kDoors.GetCount(), 1u);
    const std::string before = Cells(m_kFinder, 0, 0, 31, 31);

    m_kDoors.SetDoorBlock("gATE", true); // names in any case
    // The picture starts at map row 8, so its fifth row is row 12, where the map's own cell at
    // column 8 survives beside the six door cells.
    EXPECT_EQ(Cells(m_kFinder, 8, 8, 15, 23),
              Rows(".######.", 4) + Rows("#######.", 1) + Rows(".######.", 11))
        << "a clear bit of the closed mask leaves the cell as the map has it";
    const std::string closedOnce = Cells(m_kFinder, 0, 0, 31, 31);
    m_kDoors.SetDoorBlock("Gate", true);
    EXPECT_EQ(Cells(m_kFinder, 0, 0, 31, 31), closedOnce) << "closing twice is closing once";

    m_kDoors.SetDoorBlock("GATE", false);
    const std::string open = Rows("#......#", 16);
    // (9, 10) and (14, 20) come out free though the map had blocked them, so closing and opening a
    // door does not bring back the map's own cells.
    EXPECT_EQ(Cells(m_kFinder, 8, 8, 15, 23), open)
        << "the open mask exactly, also over cells the map itself had blocked";
    // A row of 32 cells takes 33 characters with its line feed, so 33 * 8 covers rows 0 to 7,
    // above the gate. The two probes after it are the first cell to the right and the first one
    // below.
    EXPECT_EQ(Cells(m_kFinder, 0, 0, 31, 7), before.substr(0, 33 * 8)) << "nothing outside";
    EXPECT_FALSE(m_kFinder.IsCellBlocked(16, 8));
    EXPECT_FALSE(m_kFinder.IsCellBlocked(8, 24));

    m_kDoors.SetDoorBlock("Gat", true);
    m_kDoors.SetDoorBlock("Gate2", true);
    EXPECT_EQ(Cells(m_kFinder, 8, 8, 15, 23), open) << "other names match no door";
}

// Here column c of row r is bit c % 8 of mask byte r * 2 + c / 8. Byte 3 is therefore the second
// byte of row 1, and its 0x04, bit 2, is column 8 + 2 = 10.
TEST_F(InstantBlockTest, WideDoorsMapMaskBytesAlongTheRow) {
    DoorBlockWriter::Door wide = DoorBlockWriter::SolidDoor("Wide", 0, 0, 15, 7);
    ASSERT_EQ(wide.m_kClosedMask.size(), 16u); // 2 bytes per row, 8 rows
    wide.m_kClosedMask.assign(16, 0);
    wide.m_kClosedMask[0] = 0x01; // row 0, column 0
    wide.m_kClosedMask[1] = 0x80; // row 0, column 15
    wide.m_kClosedMask[3] = 0x04; // row 1, column 10
    DoorBlockWriter writer;
    writer.Add(DoorBlockWriter::SolidDoor("First", 16, 0, 23, 7));
    writer.Add(wide);
    Load(writer);
    m_kDoors.SetDoorBlock("wide", true);
    EXPECT_EQ(Cells(m_kFinder, 0, 0, 15, 1), "#..............#\n..........#.....\n");
    EXPECT_EQ(Cells(m_kFinder, 16, 0, 23, 0), "........\n");
    m_kDoors.SetDoorBlock(nullptr, true); // no name: the first record
    EXPECT_EQ(Cells(m_kFinder, 16, 0, 23, 0), "########\n");
}

// The row count is checked when a door is switched, not when it is loaded: both records are taken,
// and "Twelve" fails on use because 12 % 8 is 4. The refusal writes no cell and leaves the other
// door usable.
TEST_F(InstantBlockTest, RowsNotAMultipleOfEightShowTheErrorAndChangeNothing) {
    DoorBlockWriter writer;
    writer.Add(DoorBlockWriter::SolidDoor("Twelve", 0, 0, 7, 11));
    writer.Add(DoorBlockWriter::SolidDoor("Sixteen", 16, 0, 23, 15));
    Load(writer);
    ASSERT_EQ(m_kDoors.GetCount(), 2u);
    const std::string before = Cells(m_kFinder, 0, 0, 31, 31);
    ShownBoxes boxes;
    m_kDoors.SetDoorBlock("Twelve", true);
    EXPECT_EQ(boxes.Get(), std::vector<std::string>{"Error: Error Door Block Data"});
    EXPECT_EQ(Cells(m_kFinder, 0, 0, 31, 31), before);
    m_kDoors.SetDoorBlock("Sixteen", true);
    EXPECT_EQ(boxes.Get().size(), 1u);
    EXPECT_TRUE(m_kFinder.IsCellBlocked(23, 15));
}

TEST_F(InstantBlockTest, RecordsThatDoNotFitAreRefusedOneByOne) {
    // The good record is added last, so a loader that stopped at the first refusal would end with
    // none. Refused records leave no gap either: "Fine" gets index 0.
    DoorBlockWriter writer;
    writer.Add(DoorBlockWriter::SolidDoor("Columns", 0, 0, 11, 7));  // 12 columns
    writer.Add(DoorBlockWriter::SolidDoor("Outside", 24, 0, 39, 7)); // past column 31
    writer.Add(DoorBlockWriter::SolidDoor("Below", 0, 24, 7, 39));   // past row 31
    writer.Add(DoorBlockWriter::SolidDoor("Negative", -8, 0, -1, 7));
    DoorBlockWriter::Door tall = DoorBlockWriter::SolidDoor("TallMask", 0, 16, 7, 23);
    // The rectangle, rows 16 to 23, fits by itself; the mask does not. At one byte a row, 17 bytes
    // run from row 16 to row 32, and the last row is 31.
    tall.m_kClosedMask.assign(17, 0xFF); // its 17th row would be row 32
    tall.m_kOpenMask.assign(17, 0);
    writer.Add(tall);
    writer.Add(DoorBlockWriter::SolidDoor("Fine", 0, 0, 7, 7));
    Load(writer);
    ASSERT_EQ(m_kDoors.GetCount(), 1u);
    EXPECT_STREQ(m_kDoors.GetRecord(0).m_acName.data(), "Fine");

    // A record read before the map is known is checked when it is used.
    InstantBlock loose;
    DoorBlockWriter later;
    later.Add(DoorBlockWriter::SolidDoor("Later", 24, 24, 39, 31));
    const std::vector<std::uint8_t> bytes = later.Build();
    ASSERT_TRUE(loose.LoadFromMemory(bytes.data(), bytes.size()));
    ASSERT_EQ(loose.GetCount(), 1u);
    // With no target there is nothing to write to, and the call must simply return. The second
    // call has a map, and the door is refused whole: columns 24 to 31 would fit but stay unchanged
    // too.
    loose.SetDoorBlock("Later", true);
    loose.SetTarget(&m_kFinder);
    const std::string before = Cells(m_kFinder, 0, 0, 31, 31);
    loose.SetDoorBlock("Later", true);
    EXPECT_EQ(Cells(m_kFinder, 0, 0, 31, 31), before);
}

// A failed load leaves neither records nor mask bytes, not even those of the load before. A record
// whose masks leave the blob is milder: the load succeeds and drops that record.
TEST_F(InstantBlockTest, MalformedFilesLeaveTheTableEmpty) {
    DoorBlockWriter one;
    one.Add(Gate());
    const std::vector<std::uint8_t> good = one.Build();
    std::vector<std::uint8_t> shortBlob = good;
    shortBlob.pop_back();
    std::vector<std::uint8_t> longBlob = good;
    longBlob.push_back(0);
    std::vector<std::uint8_t> cutRecord(good.begin(), good.begin() + 40);
    std::vector<std::uint8_t> negativeMask = good;
    // The 4 skips the record count at the start of the file; 48 is the field's place within the
    // record.
    negativeMask[4 + 48] = 0xFF; // mask byte count -1
    negativeMask[4 + 49] = 0xFF;
    negativeMask[4 + 50] = 0xFF;
    negativeMask[4 + 51] = 0xFF;
    std::vector<std::uint8_t> offsetOut = good;
    // The gate has 16 + 16 = 32 mask bytes, so from offset 1 they would end at byte 33 of a
    // 32-byte blob.
    offsetOut[4 + 52] = 1; // offset 1: the open mask's last byte lies past the blob
    DoorBlockWriter many;
    for (int i = 0; i < 257; ++i) {
        many.Add(DoorBlockWriter::SolidDoor("D" + std::to_string(i), 0, 0, 7, 7));
    }
    std::vector<std::uint8_t> negativeCount = {0xFF, 0xFF, 0xFF, 0xFF};

    for (const auto& bytes : {shortBlob, longBlob, cutRecord, negativeMask, many.Build(),
                              negativeCount, std::vector<std::uint8_t>{1, 0}}) {
        // Gives the failing load something to clear; without it the count of 0 could be left over
        // from the round before.
        m_kDoors.LoadFromMemory(good.data(), good.size());
        ASSERT_EQ(m_kDoors.GetCount(), 1u);
        EXPECT_FALSE(m_kDoors.LoadFromMemory(bytes.data(), bytes.size()));
        EXPECT_EQ(m_kDoors.GetCount(), 0u);
        EXPECT_TRUE(m_kDoors.GetMaskBlob().empty());
    }
    EXPECT_TRUE(m_kDoors.LoadFromMemory(offsetOut.data(), offsetOut.size()));
    EXPECT_EQ(m_kDoors.GetCount(), 0u) << "the record whose masks leave the blob";
    DoorBlockWriter full;
    for (int i = 0; i < 256; ++i) {
        full.Add(DoorBlockWriter::SolidDoor("D" + std::to_string(i), 0, 0, 7, 7));
    }
    const std::vector<std::uint8_t> fullBytes = full.Build();
    EXPECT_TRUE(m_kDoors.LoadFromMemory(fullBytes.data(), fullBytes.size()));
    EXPECT_EQ(m_kDoors.GetCount(), 256u);
}

TEST(FieldSceneBlockMapsTest, TheMapLoadReadsBlocksDoorsAndAreas) {
    TestDataRoot root("field_blocks");
    // Two blocks a side make 16 × 16 cells. Point (7, 7) falls in the blocked cell (1, 1), and
    // (60, 1) in the door's columns 8 to 15, free until the door closes.
    BlockMapWriter map(2);
    map.SetBlocked(1, 1);
    root.WriteBytes("ResMap/Town.zrbd", map.Build());
    DoorBlockWriter doors;
    doors.Add(DoorBlockWriter::SolidDoor("Door", 8, 0, 15, 7));
    root.WriteBytes("ResMap/Town.sbi", doors.Build());
    AreaFileWriter areas;
    areas.AddCircle("Square", 50.0f, 50.0f, 10.0f);
    root.WriteBytes("ResMap/Town.aid", areas.Build());
    root.WriteBytes("ResMap/Field.zrbd", map.Build());
    root.WriteBytes("ResMap/Broken.zrbd", map.BuildWithHeader(2, 15));

    FieldScene scene;
    scene.CreateBlockMaker();
    ASSERT_NE(scene.GetBlockMaker(), nullptr);
    ASSERT_TRUE(scene.LoadBlockMaps("ResMap\\town"));
    EXPECT_TRUE(scene.GetBlockMaker()->IsCellSet(1, 1));
    EXPECT_TRUE(scene.GetPathFinder().IsPointBlocked(7.0f, 7.0f));
    EXPECT_FALSE(scene.GetPathFinder().IsPointBlocked(60.0f, 1.0f));
    scene.SetDoorBlock("door", true);
    EXPECT_TRUE(scene.GetPathFinder().IsPointBlocked(60.0f, 1.0f));
    EXPECT_TRUE(scene.HasArea("Square"));

    // A map without door and area files: no doors, no areas.
    ASSERT_TRUE(scene.LoadBlockMaps("ResMap\\Field"));
    EXPECT_EQ(scene.GetDoorBlocks().GetCount(), 0u);
    EXPECT_FALSE(scene.HasArea("Square"));
    EXPECT_FALSE(scene.GetPathFinder().IsPointBlocked(60.0f, 1.0f)) << "the block file again";
    scene.SetDoorBlock("Door", true);
    EXPECT_FALSE(scene.GetPathFinder().IsPointBlocked(60.0f, 1.0f));

    // The scene's own walk queries read the loaded block map.
    ASSERT_TRUE(scene.LoadBlockMaps("ResMap\\town"));
    EXPECT_TRUE(scene.IsBlocked(7.0f, 7.0f));
    // The door was closed on the first visit to this map, but a load starts from the block file
    // again.
    EXPECT_FALSE(scene.IsBlocked(60.0f, 1.0f));
    EXPECT_TRUE(scene.IsBlocked(-7.0f, 1.0f)) << "off the map";
    EXPECT_FALSE(scene.IsAreaBlocked(7.0f, 7.0f)) << "walkable neighbours";

    // A refused or missing block map: false, logged, but the areas still load and nothing
    // of the previous map stays blocked.
    for (const char* map : {"Broken", "Missing"}) {
        areas.AddCircle(map, 0.0f, 0.0f, 5.0f);
        root.WriteBytes(std::string("ResMap/") + map + ".aid", areas.Build());
        std::vector<std::string> lines;
        // The sink writes into a vector local to this round, so the previous sink has to be back
        // before the round ends. A failed ASSERT in between would leave the test with this one
        // still set.
        const platform::LogSink previous = platform::SetLogSink(
            [&lines](platform::LogLevel, std::string_view line) { lines.emplace_back(line); });
        EXPECT_FALSE(scene.LoadBlockMaps(std::string("ResMap\\") + map));
        platform::SetLogSink(previous);
        EXPECT_TRUE(scene.HasArea(map)) << map;
        EXPECT_FALSE(scene.IsBlocked(7.0f, 7.0f)) << map;
        // While a map was loaded, a point off its edge was blocked. With none loaded there is no
        // edge, and even (-7, -7) is free.
        EXPECT_FALSE(scene.IsAreaBlocked(-7.0f, -7.0f)) << map;
        bool logged = false;
        for (const std::string& line : lines) {
            logged = logged || line.find("no block map") != std::string::npos;
        }
        EXPECT_TRUE(logged) << map;
    }
    scene.DeleteBlockMaker();
    EXPECT_EQ(scene.GetBlockMaker(), nullptr);
}

} // namespace
