// Dropped items: the glow models of the start-up, items built from the server's record
// with their icon cell and ground scale, the distance pass, and the icon-atlas shader.

#include "world/DropItemManager.h"
#include "world/FieldScene.h"

#include "app/ResourcePaths.h"
#include "data/DataFileCheckList.h"
#include "data/ItemInfoTab.h"
#include "engine/core/NiIntegerExtraData.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiPropertyState.h"
#include "engine/core/NiSceneHelpers.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/renderer_dx9/NiD3DRenderStateGroup.h"
#include "engine/renderer_dx9/NiD3DTextureStage.h"
#include "platform/D3D9States.h"
#include "tests/support/TestDataRoot.h"
#include "tools/dds/DdsWriter.h"
#include "tools/mapgen/GroundItemWriter.h"
#include "tools/zrn/ZrnWriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Ids of the rows SetUp writes. 700 is 0x02BC, so the packet test stores it as the bytes 0xBC and
// 0x02, low byte first.
constexpr std::uint16_t kSword = 700;
constexpr std::uint16_t kShield = 701; // negative ground scale
constexpr std::uint16_t kNoIcon = 702; // its icon file is missing
constexpr std::uint16_t kNoView = 703; // an item row without a view row

// Gives each test a folder of freshly written data files, both item tables loaded from it, and the
// field scene's drop-item root. The scene, the tables and the image converter are shared by the
// whole process, so whatever SetUp puts there TearDown has to take back, or the next test starts
// on old state.
class DropItemManagerTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        NiMainInit();
        NiGeometryInit();
    }

    void SetUp() override {
        InitResourcePaths();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        for (const mapgen::MapFile& file : mapgen::GroundItemFiles()) {
            m_kRoot.WriteBytes(mapgen::ToFolderPath(file.m_kPath), file.m_kBytes);
        }
        // 16 x 16 pixels of 4 bytes make 1024 bytes, all 200. A plain picture is enough, because
        // the tests look at the cell number and the matrix and not at pixels.
        m_kRoot.WriteBytes("ResMenu/Icon/Atlas.dds",
                           WriteDds32(16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 200)));
        ZrnWriter infos(ItemInfoTab::kTableId);
        ZrnWriter views(ItemViewInfoTab::kTableId);
        // Icon 9 lies in column 1 of row 1 of the 8 x 8 atlas, and 63 is its last cell. "Missing"
        // names an atlas that is never written, so that item has both rows and still cannot be
        // built.
        const struct {
            std::uint16_t id;
            const char* name;
            std::uint32_t icon;
            const char* atlas;
            float scale;
        } items[] = {{kSword, "Sword", 9, "Atlas", 1.5f},
                     {kShield, "Shield", 63, "Atlas", -2.0f},
                     {kNoIcon, "Lost", 0, "Missing", 1.0f}};
        for (const auto& item : items) {
            infos.AddRow(ZrnRowBuilder(240).U16(0, item.id).Text(34, 64, item.name));
            std::uint32_t scale = 0;
            // The row takes a 32-bit integer, so the float's bits are copied unchanged: 1.5f goes
            // in as 0x3FC00000. A cast would convert it to 1 and lose the fraction.
            std::memcpy(&scale, &item.scale, sizeof(scale));
            views.AddRow(ZrnRowBuilder(400)
                             .U16(0, item.id)
                             .U32(34, item.icon)
                             .Text(38, 32, item.atlas)
                             .U32(242, scale));
        }
        // This id gets no row in the view table, which lets a test reach the case where the item
        // is known but its look is not.
        infos.AddRow(ZrnRowBuilder(240).U16(0, kNoView).Text(34, 64, "Ghost"));
        m_kRoot.WriteBytes("ResSystem/ItemInfo.zrn", infos.Build());
        m_kRoot.WriteBytes("ResSystem/ItemViewInfo.zrn", views.Build());
        DataFileCheckList::Instance().Reset();
        // The tables can be loaded only after both files are written. A failed assertion here
        // skips the test body, but TearDown still runs.
        ASSERT_TRUE(ItemInfoTab::Load("ResSystem\\ItemInfo.zrn"));
        ASSERT_TRUE(ItemViewInfoTab::Load("ResSystem\\ItemViewInfo.zrn"));
        // The items hang below the field scene's drop-item root.
        ASSERT_TRUE(FieldScene::Instance().BuildSceneGraph());
        // Kept so that the tests can count the nodes in the scene graph itself, beside the
        // manager's own count.
        m_spRoot = FieldScene::Instance().GetDropItemRoot();
    }

    void TearDown() override {
        // The items go first, while the root they hang below still exists. The test's own
        // reference to the root is dropped next, before the scene is released.
        m_kDrops.Release();
        m_spRoot = nullptr;
        FieldScene::Instance().Release();
        ItemInfoTab::ReleaseInstance();
        ItemViewInfoTab::ReleaseInstance();
        NiImageConverter::SetImageConverter(new NiImageConverter);
    }

    // The first geometry below the item's node (its ground model's square).
    static NiGeometry* Square(const DropItem& item) {
        // The search hands back a general scene object, hence the cast. The result is null when
        // there is no geometry, so callers check it before use.
        NiAVObject* geometry = nullptr;
        return FindFirstGeometry(item.GetNode(), geometry) ? NiDynamicCast<NiGeometry>(geometry)
                                                           : nullptr;
    }

    // Members are destroyed in reverse order: the manager, then the root reference, then the data
    // folder, which therefore outlives both.
    TestDataRoot m_kRoot{"drop_items"};
    NiNodePtr m_spRoot;
    DropItemManager m_kDrops;
};

TEST_F(DropItemManagerTest, InitNeedsBothGlowModels) {
    ASSERT_TRUE(m_kDrops.Init());
    EXPECT_NE(m_kDrops.GetShader(), nullptr);
    EXPECT_STREQ(m_kDrops.GetShader()->GetName(), "ZRDynamicUV");
    EXPECT_NE(m_kDrops.GetLoopEffect(), nullptr);
    EXPECT_NE(m_kDrops.GetOneShotEffect(), nullptr);
    // Release has to leave the manager ready for another Init, since the loop below starts the
    // same object again.
    m_kDrops.Release();
    EXPECT_EQ(m_kDrops.GetShader(), nullptr);

    // Without the one-shot glow, then without either.
    for (const char* missing : {"GrdNIFLargeEffect_Noloop", "GrdNIFLargeEffect_Loop"}) {
        std::filesystem::remove(m_kRoot.Root() / "ResItem/GroundItem" /
                                (std::string(missing) + ".nif"));
        // The file was deleted behind the resolver's back, so its listings are dropped before Init
        // looks for the model again.
        platform::PathResolver::Instance().ForgetListings();
        EXPECT_FALSE(m_kDrops.Init()) << missing;
        EXPECT_FALSE(m_kDrops.IsInitialized()) << missing;
        EXPECT_EQ(m_kDrops.GetOneShotEffect(), nullptr) << missing;
        // A failed Init is released too, so that the second round does not begin with anything the
        // first one loaded.
        m_kDrops.Release();
    }
}

TEST_F(DropItemManagerTest, AnItemShowsItsIconCellAtItsGroundScale) {
    ASSERT_TRUE(m_kDrops.Init());
    // The server's record: handle 5, the sword, at (300, 400), a large drop.
    std::uint8_t record[DropItemManager::kRecordSize] = {5, 0, kSword & 0xFF, kSword >> 8};
    // The position travels as two 32-bit integers at offsets 4 and 8, while the node holds floats.
    // No height is written, and the node is expected at z 0.
    const std::uint32_t x = 300;
    const std::uint32_t y = 400;
    std::memcpy(record + 4, &x, 4);
    std::memcpy(record + 8, &y, 4);
    // Byte 14 holds the flags. With the large flag alone the item gets the looping glow and not
    // the one-shot one, which makes two children below.
    record[14] = DropItemManager::kLargeDropFlag;
    EXPECT_FALSE(m_kDrops.AddFromPacket(record, sizeof(record) - 1)) << "a short record";
    ASSERT_TRUE(m_kDrops.AddFromPacket(record, sizeof(record)));
    DropItem* sword = m_kDrops.FindByHandle(5);
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->GetItemId(), kSword);
    EXPECT_TRUE(sword->IsLarge());
    EXPECT_EQ(sword->GetName().value_or(""), "Sword");
    NiNode* node = sword->GetNode();
    EXPECT_STREQ(node->GetName(), "_DropItem_");
    EXPECT_EQ(node->GetParent(), m_spRoot);
    EXPECT_EQ(node->GetTranslate(), NiPoint3(300.0f, 400.0f, 0.0f));
    // An exact comparison works here because 1.5 has an exact float form and its bits pass through
    // the table unchanged.
    EXPECT_EQ(node->GetScale(), 1.5f);
    EXPECT_EQ(node->GetArrayCount(), 2u) << "the model and the looping glow";
    EXPECT_EQ(m_kDrops.FindByNode(node), sword);

    NiGeometry* square = Square(*sword);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->GetShader(), m_kDrops.GetShader());
    // The cell number travels on the geometry as extra data, where the shader reads it for each
    // square. That is how one shader object can serve items with different icons.
    auto* icon = NiDynamicCast<NiIntegerExtraData>(square->GetExtraData("*icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetValue(), 9);
    auto* texturing =
        NiDynamicCast<NiTexturingProperty>(square->GetProperty(NiProperty::TEXTURING));
    ASSERT_NE(texturing, nullptr);
    EXPECT_NE(texturing->GetBaseTexture(), nullptr);

    // Without the large flag no glow; with the one-shot flag too, both glows.
    ASSERT_TRUE(m_kDrops.Add(kShield, 6, false, NiPoint3(0, 0, 0), true));
    // The one-shot flag counts only together with the large flag: here it is set alone, so the
    // model is the only child. Handle 7 below sets both and has three children.
    EXPECT_EQ(m_kDrops.FindByHandle(6)->GetNode()->GetArrayCount(), 1u);
    EXPECT_EQ(m_kDrops.FindByHandle(6)->GetNode()->GetScale(), 2.0f) << "negative scale";
    ASSERT_TRUE(m_kDrops.Add(kShield, 7, true, NiPoint3(0, 0, 0), true));
    EXPECT_EQ(m_kDrops.FindByHandle(7)->GetNode()->GetArrayCount(), 3u);

    // The same handle again replaces the item.
    ASSERT_TRUE(m_kDrops.Add(kShield, 5, false, NiPoint3(1, 2, 3), false));
    // Handles 5, 6 and 7 remain, so the count is 3 and not 4. The item is looked up again because
    // the earlier pointer belonged to the one that was replaced.
    EXPECT_EQ(m_kDrops.GetCount(), 3u);
    EXPECT_EQ(m_kDrops.FindByHandle(5)->GetItemId(), kShield);
    EXPECT_EQ(m_spRoot->GetChildCount(), 3u) << "the replaced node left the root";
}

TEST_F(DropItemManagerTest, RefusedItemsLeaveNothingBehind) {
    ASSERT_TRUE(m_kDrops.Init());
    struct RefusedCase {
        const char* what;
        std::uint16_t item;
        std::uint16_t handle;
    };
    // Each row fails for a different reason. The first has a valid item, so only the handle 0xFFFF
    // can be what refuses it.
    const RefusedCase cases[] = {{"no handle", kSword, 0xFFFF},
                                 {"no view row", kNoView, 1},
                                 {"an unknown id", 999, 2},
                                 {"a missing icon", kNoIcon, 3}};
    for (const RefusedCase& c : cases) {
        EXPECT_FALSE(m_kDrops.Add(c.item, c.handle, true, NiPoint3(0, 0, 0), false)) << c.what;
    }
    // Both counts matter: a node hung below the root before a later step failed would show in the
    // second one only.
    EXPECT_EQ(m_kDrops.GetCount(), 0u);
    EXPECT_EQ(m_spRoot->GetChildCount(), 0u);
    // Handle 1 was passed to a refused Add, so there must be nothing to remove under it.
    EXPECT_FALSE(m_kDrops.Remove(1));
    EXPECT_EQ(m_kDrops.FindByNode(nullptr), nullptr);
}

TEST_F(DropItemManagerTest, TheDistancePassShowsHidesAndDeletes) {
    ASSERT_TRUE(m_kDrops.Init());
    // View distance 1500: shown nearer than 500, deleted beyond 1500.
    const struct {
        std::uint16_t handle;
        float distance;
        bool shown;
        bool kept;
    } cases[] = {{1, 499.0f, true, true},
                 {2, 500.0f, false, true},
                 {3, 1500.0f, false, true},
                 {4, 1501.0f, false, false}};
    // The viewer stands away from the origin so that a distance measured from the wrong point
    // shows up: handle 1 is 499 from the viewer but about 1802 from the origin, and would be
    // deleted.
    const NiPoint3 viewer(1000.0f, 1000.0f, 0.0f);
    for (const auto& c : cases) {
        ASSERT_TRUE(
            m_kDrops.Add(kSword, c.handle, false, viewer + NiPoint3(0, c.distance, 0), false));
    }
    // The margin is 1000, so 1500 gives a show limit of 500. Both limits are strict: at exactly
    // 500 an item is already hidden, and at exactly 1500 it is still kept.
    m_kDrops.Update(viewer, 1500);
    for (const auto& c : cases) {
        DropItem* item = m_kDrops.FindByHandle(c.handle);
        ASSERT_EQ(item != nullptr, c.kept) << c.distance;
        if (item) {
            EXPECT_EQ(!item->GetNode()->GetAppCulled(), c.shown) << c.distance;
        }
    }
    // A hidden item is only culled and stays below the root. Just the deleted fourth one has left
    // it.
    EXPECT_EQ(m_spRoot->GetChildCount(), 3u);
    // A view distance below the margin shows nothing instead of wrapping round.
    m_kDrops.Update(viewer, 600);
    // 600 less the margin of 1000 is -400, which as an unsigned number would be huge and show
    // everything. The item at 499 is within 600, so it is kept but hidden.
    EXPECT_TRUE(m_kDrops.FindByHandle(1)->GetNode()->GetAppCulled());
    EXPECT_EQ(m_kDrops.GetCount(), 2u) << "the item 1500 away is beyond 600";
    m_kDrops.Clear();
    EXPECT_EQ(m_kDrops.GetCount(), 0u);
    EXPECT_EQ(m_spRoot->GetChildCount(), 0u);
}

TEST(DynaminUVTest, TheIconCellFillsTheTextureCoordinates) {
    struct CellCase {
        std::uint32_t icon;
        float u, v;
    };
    // The atlas has 8 cells to a row, each 1/8 wide. The column is icon % 8 and the row icon / 8,
    // so 9 gives (1, 1), or 0.125 each way. Icons 7 and 8 check the step from the end of one row
    // to the start of the next.
    const CellCase cases[] = {{0, 0.0f, 0.0f},
                              {9, 0.125f, 0.125f},
                              {63, 0.875f, 0.875f},
                              {7, 0.875f, 0.0f},
                              {8, 0.0f, 0.125f}};
    for (const CellCase& c : cases) {
        const D3DMATRIX m = DynaminUV::IconMatrix(c.icon);
        EXPECT_FLOAT_EQ(m._11, 0.125f);
        EXPECT_FLOAT_EQ(m._22, 0.125f);
        // Direct3D 9 extends a two-part texture coordinate with a 1 in third place, so the offset
        // has to stand in the third matrix row, not the fourth.
        EXPECT_FLOAT_EQ(m._31, c.u) << c.icon;
        EXPECT_FLOAT_EQ(m._32, c.v) << c.icon;
        EXPECT_FLOAT_EQ(m._12 + m._21, 0.0f);
    }

    DynaminUVPtr shader = new DynaminUV;
    EXPECT_STREQ(shader->GetName(), "ZRDynamicUV");
    const std::pair<std::uint32_t, std::uint32_t> states[] = {
        {D3DRS_ZWRITEENABLE, 1},    {D3DRS_ALPHABLENDENABLE, 1},
        {D3DRS_FOGENABLE, 1},       {D3DRS_LIGHTING, 1},
        {D3DRS_ALPHATESTENABLE, 1}, {D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL},
        {D3DRS_ALPHAREF, 16},       {D3DRS_CULLMODE, D3DCULL_CW}};
    // With GREATEREQUAL and a reference of 16, pixels of alpha 0 to 15 are dropped and those from
    // 16 up are drawn.
    for (const auto& [state, expected] : states) {
        std::uint32_t value = 0;
        bool save = true;
        ASSERT_TRUE(shader->GetRenderStateGroup()->GetRenderState(state, value, save)) << state;
        EXPECT_EQ(value, expected) << state;
    }

    NiNodePtr model = mapgen::BuildGroundItemModel(10.0f);
    auto* square = NiDynamicCast<NiGeometry>(model->GetAt(0));
    ASSERT_NE(square, nullptr);
    NiTexturePtr texture = CreateSolidColorTexture(1, 2, 3, 4);
    auto* texturing =
        NiDynamicCast<NiTexturingProperty>(square->GetProperty(NiProperty::TEXTURING));
    texturing->SetBaseTexture(texture);
    NiPropertyStatePtr state = new NiPropertyState;
    // The shader takes the texture from the property state it is handed, so the texturing property
    // must be in there before the pipeline is updated.
    state->SetProperty(texturing);
    const NiTransform world;
    const NiBound bound;
    // This call must come before the extra data is added: without a cell number the matrix is the
    // identity, and the square shows the whole atlas.
    EXPECT_EQ(shader->UpdatePipeline(square, nullptr, nullptr, state, nullptr, world, bound), 0u);
    NiD3DTextureStage* stage = shader->GetPass(0)->GetStage(0);
    EXPECT_EQ(stage->GetTexture(), texture);
    EXPECT_TRUE(stage->GetUseTextureTransform());
    EXPECT_FLOAT_EQ(stage->GetTextureTransformation()._11, 1.0f);
    EXPECT_FLOAT_EQ(stage->GetTextureTransformation()._31, 0.0f);
    square->AddExtraData("*icon", new NiIntegerExtraData(9));
    // The same square now carries cell 9. The stage fetched earlier is checked again, so the
    // update has to rewrite that stage and not put another in its place.
    EXPECT_EQ(shader->UpdatePipeline(square, nullptr, nullptr, state, nullptr, world, bound), 1u);
    EXPECT_FLOAT_EQ(stage->GetTextureTransformation()._11, 0.125f);
    EXPECT_FLOAT_EQ(stage->GetTextureTransformation()._31, 0.125f);
    EXPECT_FLOAT_EQ(stage->GetTextureTransformation()._32, 0.125f);
}

} // namespace
