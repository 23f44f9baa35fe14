// The map load over a map written by our own writers: the whole sequence and its order,
// what each failing step leaves behind, the reload, the ground objects' names and rooms.

#include "tests/world/FieldSceneTestSupport.h"

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiFogProperty.h"
#include "engine/core/NiLight.h"
#include "engine/core/NiPortalLibrary.h"
#include "engine/core/NiRoom.h"
#include "engine/core/NiRoomGroup.h"
#include "tools/mapfiles/BlockMapWriter.h"
#include "tools/mapgen/DemoMapWriter.h"
#include "tools/mapgen/MapObjectWriter.h"
#include "world/MapObjectExtract.h"
#include "world/WdFadeNode.h"
#include "world/WdSceneSearch.h"

#include <filesystem>

namespace {

const std::string kMap = "Demo";
const std::string kMapFolder = "ResMap/field/Demo/";

// A field scene that notes the progress frames and the keep-alives of a load.
class ProgressRecordingScene : public TestFieldScene {
public:
    void DrawLoadingProgress(int iPercent, std::string_view) override {
        m_kSteps.push_back("P" + std::to_string(iPercent));
    }
    void KeepZoneAlive() override { m_kSteps.push_back("K"); }
    std::vector<std::string> m_kSteps;
};

// The shared objects of the test map, as the demo maps build them, and a ground model
// with a collision copy, a pick mesh and another collision part deeper down.
NiNodePtr BuildStoreModel() {
    NiNodePtr root = new NiNode;
    NiNodePtr inner = new NiNode;
    inner->SetTranslate(NiPoint3(10.0f, 0.0f, 0.0f));
    NiNodePtr floor = new NiNode;
    floor->SetName("Floor#M");
    floor->SetAppCulled(true);
    NiNodePtr wall = new NiNode;
    wall->SetName("Wall#CD");
    wall->SetTranslate(NiPoint3(0.0f, 5.0f, 0.0f));
    inner->AttachChild(floor);
    inner->AttachChild(wall);
    root->AttachChild(inner);
    return root;
}

// A ground model whose room hangs directly below its root.
NiNodePtr BuildRoomModel() {
    NiNodePtr root = new NiNode;
    NiPointer<NiRoom> hall = new NiRoom;
    hall->SetName("Hall");
    root->AttachChild(hall);
    return root;
}

mapgen::MapObjectSpec TestMapSpec() {
    mapgen::MapObjectSpec spec;
    spec.m_kSky = "ResMap\\Object\\Sky.nif";
    spec.m_kWater = {"ResMap\\Object\\Water.nif"};
    spec.m_kGroundObjects = {"ResMap\\Object\\Platform.nif", "ResMap\\Object\\Store.nif"};
    spec.m_kGlobalLight = {0.5f, 0.4f, 0.3f};
    spec.m_fFogDepth = 4000.0f;
    spec.m_kFogColor = {0.1f, 0.2f, 0.3f};
    spec.m_kBackgroundColor = {0.2f, 0.3f, 0.4f};
    spec.m_fFrustum = 50000.0f;
    mapgen::MapObjectPlacement tree;
    tree.m_afTranslation = {100.0f, 200.0f, 0.0f};
    tree.m_fScale = -2.0f;
    spec.m_kDataObjects = {{"ResMap\\Object\\Missing.nif", {tree, tree}},
                           {"ResMap\\Object\\Tree.nif", {tree}}};
    spec.m_kAmbient = mapgen::Rgb{0.3f, 0.3f, 0.35f};
    spec.m_kDiffuse = mapgen::Rgb{0.8f, 0.8f, 0.7f};
    return spec;
}

class FieldSceneMapLoadTest : public testing::Test {
protected:
    void SetUp() override {
        NiPortalInit();    // rooms in model files
        NiAnimationInit();
        NiCollisionInit(); // the light-and-fog colours are animated
        m_kData.WriteHillTerrain(kMap);
        m_kData.WriteNif("ResMap/Object/Sky.nif", mapgen::BuildSkyModel());
        m_kData.WriteNif("ResMap/Object/Water.nif", mapgen::BuildWaterModel(1000.0f));
        m_kData.WriteNif("ResMap/Object/Platform.nif", mapgen::BuildPlatformModel());
        m_kData.WriteNif("ResMap/Object/Tree.nif", mapgen::BuildTreeModel());
        m_kData.WriteNif("ResMap/Object/Store.nif", BuildStoreModel());
        m_kData.WriteNif("ResMap/Object/Rooms.nif", BuildRoomModel());
        m_kData.WriteNif(kMapFolder + kMap + ".nif", mapgen::BuildLightFogModel());
        WriteMapObjects(mapgen::WriteMapObjectFile(TestMapSpec()));
        BlockMapWriter blocks(8); // 64 x 64 cells of 6.25 units
        blocks.SetBlocked(16, 32);
        m_kData.WriteBytes(kMapFolder + kMap + ".zrbd", blocks.Build());
        const std::string conf = "[WorldSetting]\r\nGround_DL_Enable=TRUE\r\n";
        m_kData.WriteBytes(kMapFolder + kMap + ".conf", {conf.begin(), conf.end()});
        ASSERT_TRUE(m_kScene.Init(1024.0f, 768.0f));
        m_kScene.SetMapName(kMap);
        m_kScene.SetMapKind(0);
    }

    void WriteMapObjects(const std::string& text) {
        ASSERT_FALSE(text.empty());
        m_kData.WriteBytes(kMapFolder + kMap + ".zrmd", {text.begin(), text.end()});
    }

    // The objects of a kind below a root.
    template <class T> static std::vector<T*> Below(NiNode* root) {
        std::vector<T*> found;
        Wd_TourScene walk([](NiAVObject* object, void* context) {
            static_cast<std::vector<T*>*>(context)->push_back(static_cast<T*>(object));
            return static_cast<int>(Wd_TourScene::DESCEND);
        });
        walk.Traverse(root, &T::ms_RTTI, &found);
        return found;
    }

    FieldSceneData m_kData{"field_map_load"};
    ProgressRecordingScene m_kScene;
};

TEST_F(FieldSceneMapLoadTest, AGeneratedMapLoadsWhole) {
    m_kScene.SetLockedViewDistance(100.0f);
    ASSERT_TRUE(m_kScene.LoadMapObjects(false));
    // Progress 40 to 95 %, a keep-alive at the start and after each long step.
    const std::vector<std::string> steps = {"P40", "K", "P60", "P70", "K", "K",   "P85",
                                            "K",   "K", "K",   "P90", "K", "P95", "K"};
    EXPECT_EQ(m_kScene.m_kSteps, steps);
    EXPECT_TRUE(m_kScene.IsScenarioMap() == false);

    EXPECT_EQ(m_kScene.GetTerrainHolder()->GetChildCount(), 1u);
    EXPECT_EQ(m_kScene.GetSkyRoot()->GetChildCount(), 1u);
    EXPECT_EQ(m_kScene.GetWaterRoot()->GetChildCount(), 1u);

    // Ground objects: named by the running counter; their "#CD" and "#M" parts moved out
    // at their world place and shown.
    NiNode* ground = m_kScene.GetGroundObjectRoot();
    ASSERT_GE(ground->GetChildCount(), 2u);
    const int first = std::atoi(ground->GetAt(0)->GetName());
    EXPECT_EQ(std::to_string(first), ground->GetAt(0)->GetName());
    EXPECT_EQ(std::to_string(first + 1), ground->GetAt(1)->GetName());
    EXPECT_EQ(m_kScene.GetRoomGroupBuilder().GetRoomList().size(), 0u);
    NiAVObject* floor = m_kScene.GetPickMeshRoot()->GetObjectByName("Floor#M");
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->GetParent(), m_kScene.GetPickMeshRoot());
    EXPECT_FALSE(floor->GetAppCulled());
    EXPECT_EQ(floor->GetWorldTranslate(), NiPoint3(10.0f, 0.0f, 0.0f));
    NiAVObject* wall = m_kScene.GetCollisionRoot()->GetObjectByName("Wall#CD");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->GetWorldTranslate(), NiPoint3(10.0f, 5.0f, 0.0f));
    EXPECT_EQ(ground->GetObjectByName("Wall#CD"), nullptr);
    EXPECT_EQ(ground->GetCollisionObject(), nullptr);

    // Data objects: the missing model's two lines skipped, the tree placed once at scale 2
    // in a fade node, its collision copy under the collision root at the same place.
    const std::vector<WdFadeNode*> placed = Below<WdFadeNode>(m_kScene.GetStaticObjectRoot());
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->GetScale(), 2.0f);
    EXPECT_EQ(placed[0]->GetTranslate(), NiPoint3(100.0f, 200.0f, 0.0f));
    EXPECT_EQ(placed[0]->GetObjectByName("#CD"), nullptr);
    // Platform's and Store's parts, and the tree's holder.
    EXPECT_EQ(m_kScene.GetCollisionRoot()->GetChildCount(), 3u);
    NiAVObject* treeCollision = m_kScene.GetCollisionRoot()->GetAt(2);
    ASSERT_NE(treeCollision, nullptr);
    EXPECT_EQ(treeCollision->GetScale(), 2.0f);
    EXPECT_EQ(treeCollision->GetTranslate(), NiPoint3(100.0f, 200.0f, 0.0f));
    float height = 0.0f;
    EXPECT_TRUE(m_kScene.GetGroundHeight(100.0f, 200.0f, height));
    EXPECT_NEAR(height, 340.0f, 0.5f) << "the tree's collision box (170 high, scale 2)";

    // Light, fog, background, far plane (50000 taken as 20000, the server's lock gone).
    EXPECT_EQ(m_kScene.GetAmbientLight()->GetAmbientColor(), NiColor(0.5f, 0.4f, 0.3f));
    EXPECT_EQ(m_kScene.GetGlobalLightId(), 0);
    EXPECT_EQ(m_kScene.GetFogProperty()->GetDepth(), 4000.0f);
    EXPECT_EQ(m_kScene.GetFogProperty()->GetFogColor(), NiColor(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(m_kScene.GetBackgroundColor(), NiColor(0.2f, 0.3f, 0.4f));
    EXPECT_FALSE(m_kScene.IsViewDistanceLocked());
    EXPECT_EQ(m_kScene.GetMainFrustum().m_fFar, 20000.0f);
    EXPECT_EQ(m_kScene.GetMainLight()->GetAmbientColor(), NiColor(0.3f, 0.3f, 0.35f));
    EXPECT_EQ(m_kScene.GetMainLight()->GetDiffuseColor(), NiColor(0.8f, 0.8f, 0.7f));
    const NiBound& bound = m_kScene.GetSceneRoot()->GetWorldBound();
    EXPECT_EQ(m_kScene.GetCeilingHeight(), bound.GetCenter().z + bound.GetRadius());

    // The files beside it: block map, light-and-fog animation, configuration.
    EXPECT_TRUE(m_kScene.IsBlocked(16 * 6.25f + 1.0f, 32 * 6.25f + 1.0f));
    EXPECT_FALSE(m_kScene.IsBlocked(17 * 6.25f + 1.0f, 32 * 6.25f + 1.0f));
    EXPECT_NE(m_kScene.GetLightFogCtrl().GetFogMaterial(), nullptr);
    EXPECT_TRUE(m_kScene.GetWorldConfig()->GetGroundLightEnabled());
}

// The demo tree (at (100, 200) on the ground, scale 2: its crown from 160 to 340 units up
// and 180 units across, its trunk 32 wide) stops the camera at its crown and its trunk,
// while the ground under the crown stays the ground for whoever walks there.
TEST_F(FieldSceneMapLoadTest, ATreesCrownStopsTheCameraNotTheWalkersBelowIt) {
    ASSERT_TRUE(m_kScene.LoadMapObjects(false));
    float ground = 0.0f;
    ASSERT_TRUE(m_kScene.GetGroundHeight(160.0f, 200.0f, ground));
    EXPECT_LT(ground, 150.0f) << "the ground beside the trunk, under the crown";

    const struct {
        const char* m_pcWay;
        NiPoint3 m_kFrom;
        NiPoint3 m_kTo;
        NiPoint3 m_kHit;
    } kRays[] = {
        // A player under the crown: the camera above it meets the crown's underside.
        {"up through the crown", {160, 200, 60}, {160, 200, 600}, {160, 200, 160}},
        // A camera behind the crown, the player beyond it: the crown's side.
        {"across the crown", {400, 200, 250}, {0, 200, 250}, {190, 200, 250}},
        {"across the trunk", {400, 200, 100}, {0, 200, 100}, {116, 200, 100}},
    };
    for (const auto& ray : kRays) {
        NiPoint3 point;
        NiPoint3 normal;
        ASSERT_TRUE(m_kScene.PickCameraRay(ray.m_kFrom, ray.m_kTo, point, normal)) << ray.m_pcWay;
        EXPECT_NEAR(point.x, ray.m_kHit.x, 0.5f) << ray.m_pcWay;
        EXPECT_NEAR(point.y, ray.m_kHit.y, 0.5f) << ray.m_pcWay;
        EXPECT_NEAR(point.z, ray.m_kHit.z, 0.5f) << ray.m_pcWay;
        EXPECT_LT(normal.Dot(ray.m_kTo - ray.m_kFrom), 0.0f) << ray.m_pcWay << ": faces the ray";
    }
}

// Each fault stops the load where it lies, false, with what came before it built.
TEST_F(FieldSceneMapLoadTest, AFaultStopsTheLoadWithWhatCameBeforeBuilt) {
    const std::string good = mapgen::WriteMapObjectFile(TestMapSpec());
    const auto replace = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* name;
        std::string text; // empty: no map-object file
        bool sky, water, ground, fog, objects;
    };
    const Case cases[] = {
        {"no file", "", false, false, false, false, false},
        {"older tag", replace("zrmd0_5", "zrmd0_4"), false, false, false, false, false},
        {"sky model missing", replace("Object\\Sky.nif", "Object\\None.nif"), false, false, false,
         false, false},
        {"ground model missing", replace("Object\\Store.nif", "Object\\None.nif"), true, true, true,
         false, false},
        {"keyword misplaced", replace("BackGroundColor", "Background"), true, true, true, true,
         false},
        {"bad block head", replace("Tree.nif 1", "Tree.nif one"), true, true, true, true, false},
        // The one instance line there is placed.
        {"missing instance", replace("Tree.nif 1", "Tree.nif 2"), true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.text.empty()) {
            std::filesystem::remove(m_kData.Root() / (kMapFolder + kMap + ".zrmd"));
        } else {
            WriteMapObjects(c.text);
        }
        platform::PathResolver::Instance().ForgetListings();
        m_kScene.SetFogDepth(1.0f);
        EXPECT_FALSE(m_kScene.LoadMapObjects(false));
        EXPECT_EQ(m_kScene.GetTerrainHolder()->GetChildCount(), 1u) << "the terrain loads first";
        EXPECT_EQ(m_kScene.GetSkyRoot()->GetChildCount(), c.sky ? 1u : 0u);
        EXPECT_EQ(m_kScene.GetWaterRoot()->GetChildCount(), c.water ? 1u : 0u);
        EXPECT_EQ(m_kScene.GetGroundObjectRoot()->GetChildCount() > 0, c.ground);
        EXPECT_EQ(m_kScene.GetFogProperty()->GetDepth(), c.fog ? 4000.0f : 1.0f);
        EXPECT_EQ(Below<WdFadeNode>(m_kScene.GetStaticObjectRoot()).size(), c.objects ? 1u : 0u);
        EXPECT_FALSE(m_kScene.IsBlocked(16 * 6.25f + 1.0f, 32 * 6.25f + 1.0f))
            << "the block map is read after the objects";
        EXPECT_EQ(m_kScene.m_kSteps.back() == "P95", false);
    }
}

// A missing or short block map is logged; doors, areas, light-and-fog and configuration
// are still read, and the load reports false.
TEST_F(FieldSceneMapLoadTest, AMissingBlockMapStillReadsTheRest) {
    for (const std::vector<std::uint8_t>& blocks :
         {std::vector<std::uint8_t>(), std::vector<std::uint8_t>{1, 0, 0, 0, 8, 0, 0, 0, 0}}) {
        SCOPED_TRACE(blocks.size());
        const std::filesystem::path file = m_kData.Root() / (kMapFolder + kMap + ".zrbd");
        if (blocks.empty()) {
            std::filesystem::remove(file);
        } else {
            m_kData.WriteBytes(kMapFolder + kMap + ".zrbd", blocks);
        }
        platform::PathResolver::Instance().ForgetListings();
        m_kScene.GetWorldConfig()->SetGroundLightEnabled(false);
        m_kScene.ClearLightFogAnimation();
        EXPECT_FALSE(m_kScene.LoadMapObjects(false));
        EXPECT_EQ(m_kScene.m_kSteps.back(), "K");
        EXPECT_FALSE(m_kScene.IsBlocked(16 * 6.25f + 1.0f, 32 * 6.25f + 1.0f));
        EXPECT_NE(m_kScene.GetLightFogCtrl().GetFogMaterial(), nullptr);
        EXPECT_TRUE(m_kScene.GetWorldConfig()->GetGroundLightEnabled());
    }
}

// The reload of the map already there reads only the light-and-fog animation, the fog
// depth and the far plane.
TEST_F(FieldSceneMapLoadTest, AReloadRereadsOnlyFogAndFarPlane) {
    ASSERT_TRUE(m_kScene.LoadMapObjects(false));
    const std::string groundName = m_kScene.GetGroundObjectRoot()->GetAt(0)->GetName();
    m_kScene.SetFogDepth(1.0f);
    m_kScene.SetFogColor(NiColor(1.0f, 0.0f, 0.0f));
    m_kScene.SetBackgroundColor(NiColor(1.0f, 0.0f, 0.0f));
    m_kScene.SetLockedViewDistance(100.0f);
    m_kScene.ClearLightFogAnimation();
    m_kScene.m_kSteps.clear();

    ASSERT_TRUE(m_kScene.LoadMapObjects(true));
    EXPECT_EQ(m_kScene.m_kSteps, std::vector<std::string>{"P40"});
    EXPECT_EQ(m_kScene.GetFogProperty()->GetDepth(), 4000.0f);
    EXPECT_EQ(m_kScene.GetMainFrustum().m_fFar, 20000.0f);
    EXPECT_FALSE(m_kScene.IsViewDistanceLocked());
    EXPECT_NE(m_kScene.GetLightFogCtrl().GetFogMaterial(), nullptr);
    EXPECT_EQ(m_kScene.GetFogProperty()->GetFogColor(), NiColor(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_kScene.GetBackgroundColor(), NiColor(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_kScene.GetGroundObjectRoot()->GetAt(0)->GetName(), groundName);
    EXPECT_EQ(Below<WdFadeNode>(m_kScene.GetStaticObjectRoot()).size(), 1u);
}

// A second full load replaces the first map's content; ground names keep counting.
TEST_F(FieldSceneMapLoadTest, ASecondLoadReplacesTheFirstAndNamesStayUnique) {
    ASSERT_TRUE(m_kScene.LoadMapObjects(false));
    const int first = std::atoi(m_kScene.GetGroundObjectRoot()->GetAt(0)->GetName());
    ASSERT_TRUE(m_kScene.LoadMapObjects(false));
    EXPECT_EQ(std::atoi(m_kScene.GetGroundObjectRoot()->GetAt(0)->GetName()), first + 2);
    EXPECT_EQ(m_kScene.GetSkyRoot()->GetChildCount(), 1u);
    EXPECT_EQ(m_kScene.GetWaterRoot()->GetChildCount(), 1u);
    EXPECT_EQ(m_kScene.GetCollisionRoot()->GetChildCount(), 3u);
    EXPECT_EQ(Below<WdFadeNode>(m_kScene.GetStaticObjectRoot()).size(), 1u);
}

// A ground model's rooms join the map's room group, which hangs under the ground-object
// root; the model whose rooms hung directly below it leaves.
TEST_F(FieldSceneMapLoadTest, GroundRoomsJoinTheMapsRoomGroup) {
    mapgen::MapObjectSpec spec = TestMapSpec();
    spec.m_kGroundObjects = {"ResMap\\Object\\Rooms.nif", "ResMap\\Object\\Platform.nif"};
    WriteMapObjects(mapgen::WriteMapObjectFile(spec));
    ASSERT_TRUE(m_kScene.LoadMapObjects(false));
    NiRoomGroup* group = m_kScene.GetRoomGroupBuilder().GetRoomGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetParent(), m_kScene.GetGroundObjectRoot());
    ASSERT_EQ(group->GetRooms().GetSize(), 1u);
    EXPECT_STREQ(group->GetRooms().GetHead()->GetName(), "Hall");
    EXPECT_TRUE(m_kScene.GetRoomGroupBuilder().GetRoomList().empty());
    EXPECT_EQ(m_kScene.GetGroundObjectRoot()->GetChildCount(), 2u) << "platform and group";

    m_kScene.ClearMap();
    EXPECT_EQ(m_kScene.GetRoomGroupBuilder().GetRoomGroup(), nullptr);
}

TEST(MapObjectExtract, AnimatedModelsAskForSelectiveUpdateWithoutRigid) {
    const struct {
        const char* name;
        std::uint16_t flags;
        bool animated;
    } cases[] = {
        {"Scene Root", NiAVObject::SELECTIVE_UPDATE_MASK, true},
        {"Scene Root", NiAVObject::SELECTIVE_UPDATE_MASK | NiAVObject::SELECTIVE_RIGID_MASK, false},
        {"Scene Root", 0, false},
        {"Scene Root2", NiAVObject::SELECTIVE_UPDATE_MASK, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + std::to_string(c.flags));
        NiNodePtr model = new NiNode;
        NiNodePtr root = new NiNode;
        root->SetName(c.name);
        root->SetFlags(c.flags);
        model->AttachChild(root);
        EXPECT_EQ(IsAnimatedModel(model), c.animated);
    }
    EXPECT_FALSE(IsAnimatedModel(nullptr));
}

} // namespace
