// Every demo map has a terrain in its map folder: the description loads with its heights
// and two layers, the blocks get their meshes, and the map's start point stands on the
// ground.

#include "engine/core/NiImageConverter.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiNode.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "platform/MessageBox.h"
#include "tests/support/DemoDataCopy.h"
#include "tests/support/TestDataRoot.h"
#include "tools/mapgen/TerrainWriter.h"
#include "world/CRkTerrain.h"
#include "world/MapObjectFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct DemoMapCase {
    const char* m_pcDescription; // data path of the terrain description
    float m_fStartX;             // the map's start point (the map table's values)
    float m_fStartY;
    std::uint32_t m_uiBlocksAcross;
    std::uint32_t m_uiBlendSide; // a blend pixel at least per grid quad
};

const DemoMapCase kDemoMaps[] = {
    {"ResMap\\field\\Rou\\Rou.ini", 3550.0f, 3634.0f, 2, 32},
    {"ResMap\\field\\Eld\\Eld.ini", 8000.0f, 8000.0f, 4, 64},
    {"ResMap\\field\\RouN\\RouN.ini", 4200.0f, 5100.0f, 2, 32},
    {"ResMap\\MHfield\\EldPri\\EldPri.ini", 500.0f, 500.0f, 1, 16},
};

class DemoMapTerrainTest : public ::testing::TestWithParam<DemoMapCase> {
protected:
    void SetUp() override {
        NiMainInit();
        NiGeometryInit();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        m_kOldBox = platform::SetMessageBoxPresenter(
            [this](std::string_view text, std::string_view caption) {
                m_kBoxes.push_back(std::string(caption) + ": " + std::string(text));
            });
        std::string error;
        ASSERT_TRUE(WriteDemoDataCopy(m_kRoot.Root().string(), error)) << error;
    }
    void TearDown() override {
        platform::SetMessageBoxPresenter(m_kOldBox);
        NiImageConverter::SetImageConverter(nullptr);
        NiGeometryShutdown();
        NiMainShutdown();
    }

    TestDataRoot m_kRoot{"demo_map_terrain"};
    platform::MessageBoxPresenter m_kOldBox;
    std::vector<std::string> m_kBoxes;
};

TEST_P(DemoMapTerrainTest, TheMapsTerrainLoadsAndCarriesItsStartPoint) {
    const DemoMapCase& c = GetParam();
    {
        RkWdTerrain::CRkTerrain terrain;
        ASSERT_TRUE(terrain.Load(c.m_pcDescription)) << c.m_pcDescription;
        EXPECT_TRUE(m_kBoxes.empty()) << m_kBoxes.front();
        ASSERT_EQ(terrain.GetLayers().size(), 2u);
        for (const RkWdTerrain::LayerInfo& layer : terrain.GetLayers()) {
            ASSERT_NE(layer.m_spDiffuse, nullptr);
            EXPECT_TRUE(std::filesystem::exists(m_kRoot.Root() /
                                                mapgen::ToFolderPath(layer.m_kDiffuseFileName)))
                << layer.m_kDiffuseFileName;
            EXPECT_EQ(layer.m_uiBlendWidth, c.m_uiBlendSide) << layer.m_kBlendFileName;
        }
        EXPECT_EQ(terrain.GetBlocksAcross(), c.m_uiBlocksAcross);
        EXPECT_EQ(terrain.GetBlocksDown(), c.m_uiBlocksAcross);
        // Grass in every block; the rock disc over the centre only.
        EXPECT_GT(terrain.GetRoot()->GetArrayCount(), terrain.GetBlocks().size());
        // Inside the grid, with room around it: the start point is on the ground.
        const float extentX = (terrain.GetWidth() - 1) * terrain.GetCellWidth();
        const float extentY = (terrain.GetHeight() - 1) * terrain.GetCellHeight();
        EXPECT_LT(c.m_fStartX, 0.75f * extentX);
        EXPECT_LT(c.m_fStartY, 0.75f * extentY);
        float z = -1.0f;
        EXPECT_TRUE(terrain.GetHeight(c.m_fStartX, c.m_fStartY, z, nullptr));
        EXPECT_GE(z, 0.0f);

        // A map with placed objects: each stands on this terrain, its foot just below.
        std::string objectsPath = c.m_pcDescription;
        objectsPath.replace(objectsPath.size() - 3, 3, "zrmd");
        MapObjectFile objects;
        const bool hasObjects = objects.Load(objectsPath).Ok();
        EXPECT_EQ(hasObjects, objectsPath.find("\\field\\") != std::string::npos);
        if (hasObjects) {
            ASSERT_FALSE(objects.m_kDataObjects.empty());
            for (const MapObjectFile::DataObject& block : objects.m_kDataObjects) {
                for (const MapObjectFile::Instance& instance : block.m_kInstances) {
                    const NiPoint3& at = instance.m_kTranslation;
                    float ground = 0.0f;
                    ASSERT_TRUE(terrain.GetHeight(at.x, at.y, ground, nullptr));
                    EXPECT_LT(at.z, ground) << block.m_kModel;
                    EXPECT_GT(at.z, ground - 10.0f) << block.m_kModel;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDemoMap, DemoMapTerrainTest, ::testing::ValuesIn(kDemoMaps),
                         [](const ::testing::TestParamInfo<DemoMapCase>& info) {
                             const std::string path = info.param.m_pcDescription;
                             const std::size_t slash = path.rfind('\\');
                             return path.substr(slash + 1, path.size() - slash - 5);
                         });

} // namespace
