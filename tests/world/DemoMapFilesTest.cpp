// The demo maps' files as the map load reads them: the map-object file whole, the block,
// door and area files through the field scene, the configuration through the world
// configuration list, and the models with their collision copies.

#include "tools/mapgen/DemoMapWriter.h"
#include "tools/mapgen/GambleHouseWriter.h"

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiMaterialColorController.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiSceneHelpers.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiGeometryData.h"
#include "engine/core/NiStringExtraData.h"
#include "engine/core/NiVertexColorProperty.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "platform/ProfileFile.h"
#include "tests/support/TestDataRoot.h"
#include "world/FieldScene.h"
#include "world/MapObjectFile.h"
#include "world/WdABVPicking.h"
#include "world/WdSceneSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace {

class DemoMapFilesTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        NiMainInit();
        NiGeometryInit();
        NiAnimationInit();
        NiCollisionInit(); // the collision copies carry their volumes
    }
    void SetUp() override {
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        const std::vector<mapgen::MapFile> files = mapgen::AllDemoMapFiles();
        ASSERT_FALSE(files.empty());
        for (const mapgen::MapFile& file : files) {
            Write(file);
        }
        EXPECT_EQ(m_kWritten.size(), files.size()) << "each path once";
        EXPECT_TRUE(m_kWritten.count("ResItem\\GroundItem\\GrdNIFLargeEffect_Noloop.nif"));
        EXPECT_TRUE(m_kWritten.count("ResMap\\field\\Eld\\Eld.zrmd"));
    }
    void TearDown() override { NiImageConverter::SetImageConverter(new NiImageConverter); }

    void Write(const mapgen::MapFile& file) {
        m_kRoot.WriteBytes(mapgen::ToFolderPath(file.m_kPath), file.m_kBytes);
        m_kWritten.insert(file.m_kPath);
    }

    static int CountNamed(NiNode* root, const char* text) {
        WdFindObjectByName find;
        find.Find(root, text);
        return static_cast<int>(find.GetCount());
    }

    TestDataRoot m_kRoot{"demo_maps"};
    std::set<std::string> m_kWritten;
};

TEST_F(DemoMapFilesTest, EveryMapLoadsItsObjectsBlocksDoorsAreasAndSettings) {
    ASSERT_EQ(mapgen::DemoMaps().size(), 3u);
    for (const mapgen::DemoMapSpec& map : mapgen::DemoMaps()) {
        SCOPED_TRACE(map.m_kName);
        const std::string base = mapgen::MapFolder(map.m_kName) + map.m_kName;
        MapObjectFile objects;
        const MapObjectFile::Result read = objects.Load(base + ".zrmd");
        ASSERT_TRUE(read.Ok()) << read.m_kError;
        EXPECT_EQ(objects.GetViewDistance(), 20000.0f);
        // Every model the file names is one of ours and loads as a node.
        std::vector<std::string> models = {objects.m_kSky};
        models.insert(models.end(), objects.m_kWater.begin(), objects.m_kWater.end());
        models.insert(models.end(), objects.m_kGroundObjects.begin(),
                      objects.m_kGroundObjects.end());
        for (const MapObjectFile::DataObject& block : objects.m_kDataObjects) {
            models.push_back(block.m_kModel);
            EXPECT_FALSE(block.m_kInstances.empty()) << block.m_kModel;
        }
        for (const std::string& model : models) {
            EXPECT_TRUE(m_kWritten.count(model)) << model;
            NiNodePtr node;
            EXPECT_TRUE(LoadNifNode(model.c_str(), node)) << model;
        }

        FieldScene scene;
        scene.CreateBlockMaker();
        ASSERT_TRUE(scene.LoadBlockMaps(base));
        EXPECT_FALSE(scene.IsBlocked(map.m_fSpawnX, map.m_fSpawnY)) << "the entry point";
        const auto& rock = objects.m_kDataObjects[1].m_kInstances[0].m_kTranslation;
        EXPECT_TRUE(scene.IsBlocked(rock.x, rock.y)) << "under a rock";
        EXPECT_EQ(scene.GetDoorBlocks().GetCount(), 1u);
        EXPECT_FALSE(scene.IsBlocked(map.m_fSpawnX - 190.0f, map.m_fSpawnY));
        scene.SetDoorBlock("Gate", true);
        EXPECT_TRUE(scene.IsBlocked(map.m_fSpawnX - 190.0f, map.m_fSpawnY)) << "the closed gate";
        EXPECT_TRUE(scene.IsInArea("Square", map.m_fSpawnX, map.m_fSpawnY));
        EXPECT_TRUE(scene.HasArea("Grove"));
        scene.DeleteBlockMaker();

        // The world settings switch the ground light on.
        EXPECT_EQ(platform::GetPrivateProfileString("WorldSetting", "Ground_DL_Enable",
                                                    "STRING_DEFAULT", base + ".conf", 255),
                  "TRUE");

        // The light-and-fog colours and the global-light zone.
        NiNodePtr lightFog;
        ASSERT_TRUE(LoadNifNode((base + ".nif").c_str(), lightFog));
        for (const char* part : {"Fog", "Light", "BackGround"}) {
            NiAVObject* holder = lightFog->GetObjectByName(part);
            ASSERT_NE(holder, nullptr) << part;
            NiAVObject* geometry = nullptr;
            ASSERT_TRUE(FindFirstGeometry(holder, geometry)) << part;
            auto* material =
                NiDynamicCast<NiMaterialProperty>(geometry->GetProperty(NiProperty::MATERIAL));
            ASSERT_NE(material, nullptr) << part;
            // The diffuse colour follows the day: ten key seconds, looping.
            auto* day = NiDynamicCast<NiMaterialColorController>(material->GetControllers());
            ASSERT_NE(day, nullptr) << part;
            EXPECT_EQ(day->GetSelector(), NiMaterialColorController::DIFF) << part;
            EXPECT_EQ(day->GetEndKeyTime(), 10.0f) << part;
        }
        NiNodePtr zones;
        ASSERT_TRUE(
            LoadNifNode((mapgen::MapFolder(map.m_kName) + "GlobalLight.nif").c_str(), zones));
        NiAVObject* zone = zones->GetObjectByName("GlobalLight01");
        ASSERT_NE(zone, nullptr);
        auto* text = NiDynamicCast<NiStringExtraData>(zone->GetExtraDataAt(0));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::string(text->GetValue()).substr(0, 8), "AmbLight");

        NiPixelDataPtr minimap = NiImageConverter::GetImageConverter()->ReadImageFile(
            ("ResMenu\\minimap\\" + map.m_kName + ".dds").c_str(), nullptr);
        EXPECT_NE(minimap, nullptr);
    }
}

TEST_F(DemoMapFilesTest, PlacedModelsCarryACollisionCopy) {
    // The copies of what stands in the way carry their box as a volume for the main
    // character's collision test; the ground's copy does not.
    const struct {
        const char* model;
        bool volume;
    } models[] = {{"Platform", false}, {"Tree", true}, {"Rock", true}};
    for (const auto& model : models) {
        SCOPED_TRACE(model.model);
        NiNodePtr node;
        ASSERT_TRUE(
            LoadNifNode((std::string("ResMap\\Object\\") + model.model + ".nif").c_str(), node));
        EXPECT_EQ(CountNamed(node, "#CD"), 1);
        NiAVObject* copy = node->GetObjectByName("#CD");
        ASSERT_NE(copy, nullptr);
        const auto* data = dynamic_cast<const NiCollisionData*>(copy->GetCollisionObject());
        EXPECT_EQ(data != nullptr, model.volume);
        if (data) {
            EXPECT_EQ(data->GetCollisionMode(), NiCollisionData::USE_ABV);
            ASSERT_NE(data->GetModelABV(), nullptr);
            EXPECT_EQ(data->GetModelABV()->Type(), NiBoundingVolume::BOX_BV);
        }
    }
    NiNodePtr sky;
    ASSERT_TRUE(LoadNifNode("ResMap\\Object\\Sky.nif", sky));
    EXPECT_EQ(CountNamed(sky, "#CD"), 0);
}

// The sky is seen from inside: whichever way the camera looks, up to the zenith and a
// little below the horizon, it faces a side of the sky (drawn, not culled as a back
// face), which glows with its own colours: blue overhead, pale at the horizon.
TEST_F(DemoMapFilesTest, TheSkySurroundsTheCameraInBlue) {
    NiNodePtr sky;
    ASSERT_TRUE(LoadNifNode("ResMap\\Object\\Sky.nif", sky));
    sky->Update(0.0f);
    WdABVPicking picker;
    picker.SetTarget(sky);
    picker.m_bFrontFacesOnly = true;
    picker.m_bWantColor = true;
    const float degree = 3.14159265f / 180.0f;
    for (const float elevation : {-20.0f, 0.0f, 10.0f, 45.0f, 80.0f, 90.0f}) {
        for (const float turn : {0.0f, 50.0f, 135.0f, 222.0f, 300.0f}) {
            const NiPoint3 direction(std::cos(elevation * degree) * std::cos(turn * degree),
                                     std::cos(elevation * degree) * std::sin(turn * degree),
                                     std::sin(elevation * degree));
            EXPECT_TRUE(picker.PickByBound(NiPoint3(0, 0, 0), direction))
                << elevation << " degrees up, " << turn << " round";
        }
    }
    NiAVObject* geometry = nullptr;
    ASSERT_TRUE(FindFirstGeometry(sky, geometry));
    const NiGeometryData* data = static_cast<NiGeometry*>(geometry)->GetModelData();
    ASSERT_NE(data->GetColors(), nullptr);
    auto* glow = NiDynamicCast<NiVertexColorProperty>(geometry->GetProperty(NiProperty::VERTEX_COLOR));
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->GetSourceMode(), NiVertexColorProperty::SOURCE_EMISSIVE);
    // The highest vertex and one at the horizon.
    std::uint16_t top = 0;
    std::uint16_t horizon = 0;
    for (std::uint16_t i = 0; i < data->GetVertexCount(); ++i) {
        const NiPoint3& v = data->GetVertices()[i];
        top = v.z > data->GetVertices()[top].z ? i : top;
        horizon = std::fabs(v.z) < std::fabs(data->GetVertices()[horizon].z) ? i : horizon;
    }
    const NiColorA& zenith = data->GetColors()[top];
    const NiColorA& edge = data->GetColors()[horizon];
    EXPECT_GT(zenith.b, zenith.r + 0.3f) << "blue overhead";
    EXPECT_GT(edge.r + edge.g + edge.b, zenith.r + zenith.g + zenith.b) << "paler at the horizon";
}

// A walk from the entry to the ground behind the yard wall: the plan bends around one of
// the wall's ends, and no leg of it crosses a blocked cell.
TEST_F(DemoMapFilesTest, TheWalkBehindTheYardWallGoesAroundIt) {
    const mapgen::DemoMapSpec map = mapgen::DemoMaps()[0];
    const std::string base = mapgen::MapFolder(map.m_kName) + map.m_kName;
    FieldScene scene;
    scene.CreateBlockMaker();
    ASSERT_TRUE(scene.LoadBlockMaps(base));
    const float x = map.m_fSpawnX;
    const float y = map.m_fSpawnY;
    // The wall's middle and its ends as the block map holds them.
    EXPECT_TRUE(scene.IsBlocked(x, y + (mapgen::kYardWallSouth + mapgen::kYardWallNorth) / 2));
    EXPECT_TRUE(scene.IsBlocked(x + mapgen::kYardWallWest + 1, y + mapgen::kYardWallNorth - 1));
    EXPECT_TRUE(scene.IsBlocked(x + mapgen::kYardWallEast - 1, y + mapgen::kYardWallSouth + 1));
    EXPECT_FALSE(scene.IsBlocked(x + mapgen::kYardWallWest - 7, y + mapgen::kYardWallNorth - 1));

    constexpr float kCell = 6.25f; // of the block map
    const float toX = x + 10.0f;
    const float toY = y - 90.0f;
    float points[32][2];
    bool reaches = false;
    const int count = scene.FindPath(x, y, toX, toY, points, 32, reaches);
    ASSERT_GT(count, 1) << "a straight leg would cross the wall";
    EXPECT_TRUE(reaches);
    float fromX = x;
    float fromY = y;
    float farthest = 0.0f;
    for (int i = 0; i < count; ++i) {
        // Each waypoint is free, and each leg walked in unit steps passes the wall's rows
        // only at its ends (a waypoint is a cell's corner: a leg may graze the corner
        // cell beside it, never go through the wall).
        EXPECT_FALSE(scene.IsBlocked(points[i][0], points[i][1])) << "waypoint " << i;
        const float dx = points[i][0] - fromX;
        const float dy = points[i][1] - fromY;
        const int steps = static_cast<int>(std::ceil(std::hypot(dx, dy)));
        for (int k = 1; k <= steps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(steps);
            const float sx = fromX + dx * t - x;
            const float sy = fromY + dy * t - y;
            if (sy > mapgen::kYardWallSouth && sy < mapgen::kYardWallNorth) {
                EXPECT_TRUE(sx < mapgen::kYardWallWest + kCell || sx > mapgen::kYardWallEast - kCell)
                    << "leg " << i << " goes through the wall at " << sx;
            }
        }
        const float ax = points[i][0] - x;
        const float ay = points[i][1] - y;
        farthest = std::max(farthest, std::fabs(ax * (toY - y) - ay * (toX - x)) /
                                          std::hypot(toX - x, toY - y));
        fromX = points[i][0];
        fromY = points[i][1];
    }
    EXPECT_GT(farthest, 20.0f) << "the way bends around an end of the wall";
    scene.DeleteBlockMaker();
}

// The gamble house: its map-object file names the hall as its ground; the hall's floor
// carries the copy the characters stand on, its walls and pillars stand in the way; the
// block map keeps the player on the floor between the walls, the entry and the places of
// the dice table and the slot machine free.
TEST_F(DemoMapFilesTest, TheGambleHouseIsAHallWithinItsWalls) {
    const std::string base = mapgen::MapFolder(mapgen::kDemoGambleMap) + mapgen::kDemoGambleMap;
    MapObjectFile objects;
    const MapObjectFile::Result read = objects.Load(base + ".zrmd");
    ASSERT_TRUE(read.Ok()) << read.m_kError;
    ASSERT_EQ(objects.m_kGroundObjects.size(), 1u);
    NiNodePtr hall;
    ASSERT_TRUE(LoadNifNode(objects.m_kGroundObjects[0].c_str(), hall));
    const struct {
        const char* m_pcPart;
        bool m_bInTheWay;
        bool m_bCopy;
    } kParts[] = {{"GBHallFloor", false, true},  {"GBHallCarpet", false, false}, {"GBHallWallN", true, true},
                  {"GBHallWallW", true, true},   {"GBHallWallE", true, true},    {"GBHallPillarW", true, true}};
    for (const auto& part : kParts) {
        SCOPED_TRACE(part.m_pcPart);
        auto* node = NiDynamicCast<NiNode>(hall->GetObjectByName(part.m_pcPart));
        ASSERT_NE(node, nullptr);
        NiAVObject* copy = node->GetObjectByName("#CD");
        ASSERT_EQ(copy != nullptr, part.m_bCopy);
        if (copy) {
            EXPECT_EQ(copy->GetCollisionObject() != nullptr, part.m_bInTheWay);
        }
    }

    FieldScene scene;
    scene.CreateBlockMaker();
    ASSERT_TRUE(scene.LoadBlockMaps(base));
    const struct {
        float m_fX;
        float m_fY;
        bool m_bBlocked;
        const char* m_pcWhat;
    } kPoints[] = {
        {mapgen::kDemoGambleEntryX, mapgen::kDemoGambleEntryY, false, "the entry"},
        {mapgen::kDemoDiceTableX, mapgen::kDemoDiceTableY - 63.0f, false, "before the dice table"},
        {mapgen::kDemoSlotMachineX, mapgen::kDemoSlotMachineY - 54.0f, false, "before the slot machine"},
        {mapgen::kDemoGambleWest + 10.0f, 700.0f, false, "along the west wall"},
        {mapgen::kDemoGambleWest - 5.0f, 700.0f, true, "in the west wall"},
        {mapgen::kDemoGambleEast + 5.0f, 700.0f, true, "in the east wall"},
        {800.0f, mapgen::kDemoGambleNorth + 5.0f, true, "in the back wall"},
        {800.0f, mapgen::kDemoGambleSouth - 20.0f, true, "off the open side"},
        {100.0f, 100.0f, true, "out on the hill"},
    };
    for (const auto& point : kPoints) {
        EXPECT_EQ(scene.IsBlocked(point.m_fX, point.m_fY), point.m_bBlocked) << point.m_pcWhat;
    }
    scene.DeleteBlockMaker();
}

} // namespace
