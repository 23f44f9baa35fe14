/*
 * Builds area files in memory, feeds them to AreaInfoData and checks which points its shapes
 * contain, which names it finds and how it handles cut or oversized input. The last test goes
 * further: it writes a file to disk and loads it by path into the areas of the FieldScene
 * singleton. That test touches process-wide state, so the data root has to be set before loading
 * and the areas are cleared at the end.
 */
#include "world/AreaInfoData.h"
#include "world/FieldScene.h"

#include "platform/PathResolver.h"
#include "tests/support/TestTempFolder.h"
#include "tools/mapfiles/AreaFileWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

void Load(AreaInfoData& areas, const std::vector<std::uint8_t>& bytes) {
    areas.LoadFromMemory(bytes.data(), bytes.size());
}

// Turned and Flat share their centre and half extents, 10 by 5, so only the angle can make their
// answers differ.
std::vector<std::uint8_t> ThreeShapes() {
    AreaFileWriter file;
    file.AddCircle("Circle", 100.0f, 100.0f, 10.0f);
    file.AddRectangle("Turned", 0.0f, 0.0f, 10.0f, 5.0f, 90.0f);
    file.AddRectangle("Flat", 0.0f, 0.0f, 10.0f, 5.0f, 0.0f);
    return file.Build();
}

TEST(AreaInfoData, CircleBorderIsOutsideRectangleBorderInside) {
    AreaInfoData areas;
    Load(areas, ThreeShapes());
    ASSERT_EQ(areas.GetCount(), 3);
    const AreaInfoData::AE_Shape* circle = areas.Find("Circle");
    ASSERT_NE(circle, nullptr);
    // The point lies exactly 10 from the centre, equal to the radius, so the circle's test is a
    // strict less-than; at 109.9 the distance is 9.9 and counts as inside.
    EXPECT_FALSE(circle->Contains(110.0f, 100.0f));
    EXPECT_TRUE(circle->Contains(109.9f, 100.0f));
    const AreaInfoData::AE_Shape* turned = areas.Find("Turned");
    ASSERT_NE(turned, nullptr);
    // Turned by 90 degrees, the long half extent of 10 runs along y: 8 fits within it, while 7
    // along x exceeds the short one of 5.
    EXPECT_TRUE(turned->Contains(0.0f, 8.0f)) << "u = -8, v = 0";
    EXPECT_FALSE(turned->Contains(7.0f, 0.0f)) << "v = 7";
    const AreaInfoData::AE_Shape* flat = areas.Find("Flat");
    EXPECT_TRUE(flat->Contains(10.0f, 5.0f)) << "the border is inside";
    EXPECT_FALSE(flat->Contains(10.01f, 0.0f));
}

TEST(AreaInfoData, NamesMatchExactlyAndTheSearchStopsAtAGap) {
    AreaInfoData areas;
    AreaFileWriter file;
    file.AddCircle("Area1", 0, 0, 1);
    file.AddOtherKind("Odd", 2);
    file.AddCircle("After", 0, 0, 1);
    Load(areas, file.Build());
    EXPECT_EQ(areas.GetCount(), 3);
    EXPECT_NE(areas.Find("Area1"), nullptr);
    EXPECT_EQ(areas.Find("area1"), nullptr) << "case counts";
    EXPECT_EQ(areas.GetShape(1), nullptr) << "kind 2 leaves its slot empty";
    ASSERT_NE(areas.GetShape(2), nullptr) << "the next record follows the kind word";
    // Find walks the slots from 0 and ends at the first null one, so a shape behind it, here in
    // slot 2, can be reached by index only.
    EXPECT_EQ(areas.Find("After"), nullptr) << "the search stops at the empty slot";
    EXPECT_EQ(areas.Find(std::string(40, 'x')), nullptr);
}

// g++ 12's optimiser reports overlapping copies inside the string concatenation; the
// strings are distinct.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
TEST(AreaInfoData, ShortAndOversizedFiles) {
    AreaInfoData areas;
    AreaFileWriter two;
    two.AddCircle("One", 1, 2, 3);
    two.AddRectangle("Two", 1, 2, 3, 4, 5);
    std::vector<std::uint8_t> cut = two.Build();
    cut.resize(cut.size() - 12); // the rectangle's last three values
    Load(areas, cut);
    EXPECT_EQ(areas.GetCount(), 1) << "a record cut short ends the reading";
    EXPECT_NE(areas.Find("One"), nullptr);
    EXPECT_EQ(areas.Find("Two"), nullptr);

    AreaFileWriter one;
    one.AddCircle("Only", 0, 0, 1);
    // The count comes from the records actually read, not from the header: 1000 with one record
    // behind it yields 1, and a negative count yields none and drops the shape loaded before.
    Load(areas, one.BuildWithCount(1000));
    EXPECT_EQ(areas.GetCount(), 1);
    Load(areas, one.BuildWithCount(-5));
    EXPECT_EQ(areas.GetCount(), 0);
    EXPECT_EQ(areas.Find("Only"), nullptr);

    AreaFileWriter many;
    for (int i = 0; i < 300; ++i) {
        many.AddCircle("A" + std::to_string(i), 0, 0, 1);
    }
    Load(areas, many.Build());
    EXPECT_EQ(areas.GetCount(), 256);
    EXPECT_NE(areas.Find("A255"), nullptr);
    EXPECT_EQ(areas.Find("A256"), nullptr);
    areas.LoadFromMemory(nullptr, 0);
    EXPECT_EQ(areas.GetCount(), 0);
}
#pragma GCC diagnostic pop

TEST(FieldScene, NamedAreasFromTheMapsAreaFile) {
    const TestTempFolder folder("world_test");
    const std::filesystem::path& root = folder.Path();
    std::filesystem::create_directories(root / "ResMap");
    AreaFileWriter gate;
    gate.AddCircle("Gate", 5, 5, 2);
    const std::vector<std::uint8_t> bytes = gate.Build();
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before anything loads it.
    std::ofstream(root / "ResMap" / "town.aid", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    platform::PathResolver::Instance().SetDataRoot(root.string());
    platform::PathResolver::Instance().ForgetListings();

    FieldScene& scene = FieldScene::Instance();
    EXPECT_FALSE(scene.HasArea("Gate"));
    EXPECT_FALSE(scene.GetAreaInfo().Load("ResMap\\missing.aid"));
    ASSERT_TRUE(scene.GetAreaInfo().Load("ResMap\\Town.aid"));
    EXPECT_TRUE(scene.HasArea("Gate"));
    EXPECT_TRUE(scene.IsInArea("Gate", 6.0f, 5.0f));
    EXPECT_FALSE(scene.IsInArea("Gate", 7.0f, 5.0f));
    EXPECT_FALSE(scene.IsInArea("Hall", 5.0f, 5.0f));
    EXPECT_FALSE(scene.GetAreaInfo().Load("ResMap\\missing.aid"));
    EXPECT_TRUE(scene.HasArea("Gate")) << "a file that does not open changes nothing";
    scene.GetAreaInfo().Clear();
    EXPECT_FALSE(scene.HasArea("Gate"));
}

} // namespace
