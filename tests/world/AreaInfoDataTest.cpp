#include "world/AreaInfoData.h"
#include "world/FieldScene.h"

#include "platform/PathResolver.h"
#include "tests/support/TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>


namespace {

// An area file written record by record.
class AreaFile {
public:
    AreaFile& Count(std::int32_t count) {
        m_iCount = count;
        m_bCountSet = true;
        return *this;
    }
    AreaFile& Area(const std::string& name, std::int32_t kind, std::vector<float> values) {
        ++m_iRecords;
        std::uint8_t fixed[36] = {};
        std::memcpy(fixed, name.data(), std::min<std::size_t>(name.size(), 32));
        std::memcpy(fixed + 32, &kind, 4);
        m_kBody.insert(m_kBody.end(), fixed, fixed + 36);
        for (float value : values) {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
            m_kBody.insert(m_kBody.end(), bytes, bytes + 4);
        }
        return *this;
    }
    std::vector<std::uint8_t> Bytes() const {
        const std::int32_t count = m_bCountSet ? m_iCount : m_iRecords;
        std::vector<std::uint8_t> bytes(4);
        std::memcpy(bytes.data(), &count, 4);
        bytes.insert(bytes.end(), m_kBody.begin(), m_kBody.end());
        return bytes;
    }

private:
    std::int32_t m_iCount = 0;
    std::int32_t m_iRecords = 0;
    bool m_bCountSet = false;
    std::vector<std::uint8_t> m_kBody;
};

void Load(AreaInfoData& areas, const AreaFile& file) {
    const std::vector<std::uint8_t> bytes = file.Bytes();
    areas.LoadFromMemory(bytes.data(), bytes.size());
}

TEST(AreaInfoData, CircleBorderIsOutsideRectangleBorderInside) {
    AreaInfoData areas;
    Load(areas, AreaFile()
                    .Area("Circle", 0, {100.0f, 100.0f, 10.0f})
                    .Area("Turned", 1, {0.0f, 0.0f, 10.0f, 5.0f, 90.0f})
                    .Area("Flat", 1, {0.0f, 0.0f, 10.0f, 5.0f, 0.0f}));
    ASSERT_EQ(areas.GetCount(), 3);
    const AreaInfoData::AE_Shape* circle = areas.Find("Circle");
    ASSERT_NE(circle, nullptr);
    EXPECT_FALSE(circle->Contains(110.0f, 100.0f));
    EXPECT_TRUE(circle->Contains(109.9f, 100.0f));
    const AreaInfoData::AE_Shape* turned = areas.Find("Turned");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->Contains(0.0f, 8.0f)) << "u = -8, v = 0";
    EXPECT_FALSE(turned->Contains(7.0f, 0.0f)) << "v = 7";
    const AreaInfoData::AE_Shape* flat = areas.Find("Flat");
    EXPECT_TRUE(flat->Contains(10.0f, 5.0f)) << "the border is inside";
    EXPECT_FALSE(flat->Contains(10.01f, 0.0f));
}

TEST(AreaInfoData, NamesMatchExactlyAndTheSearchStopsAtAGap) {
    AreaInfoData areas;
    Load(areas,
         AreaFile().Area("Area1", 0, {0, 0, 1}).Area("Odd", 2, {}).Area("After", 0, {0, 0, 1}));
    EXPECT_EQ(areas.GetCount(), 3);
    EXPECT_NE(areas.Find("Area1"), nullptr);
    EXPECT_EQ(areas.Find("area1"), nullptr) << "case counts";
    EXPECT_EQ(areas.GetShape(1), nullptr) << "kind 2 leaves its slot empty";
    ASSERT_NE(areas.GetShape(2), nullptr) << "the next record follows the kind word";
    EXPECT_EQ(areas.Find("After"), nullptr) << "the search stops at the empty slot";
    EXPECT_EQ(areas.Find(std::string(40, 'x')), nullptr);
}

// g++ 12's optimiser reports overlapping copies inside the string concatenation; the
// strings are distinct.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
TEST(AreaInfoData, ShortAndOversizedFiles) {
    AreaInfoData areas;
    AreaFile cut = AreaFile().Area("One", 0, {1, 2, 3}).Area("Two", 1, {1, 2});
    Load(areas, cut);
    EXPECT_EQ(areas.GetCount(), 1) << "a record cut short ends the reading";
    EXPECT_NE(areas.Find("One"), nullptr);
    EXPECT_EQ(areas.Find("Two"), nullptr);

    Load(areas, AreaFile().Count(1000).Area("Only", 0, {0, 0, 1}));
    EXPECT_EQ(areas.GetCount(), 1);
    Load(areas, AreaFile().Count(-5).Area("Never", 0, {0, 0, 1}));
    EXPECT_EQ(areas.GetCount(), 0);
    EXPECT_EQ(areas.Find("Never"), nullptr);

    AreaFile many;
    for (int i = 0; i < 300; ++i) {
        many.Area("A" + std::to_string(i), 0, {0, 0, 1});
    }
    Load(areas, many);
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
    const std::vector<std::uint8_t> bytes = AreaFile().Area("Gate", 0, {5, 5, 2}).Bytes();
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
