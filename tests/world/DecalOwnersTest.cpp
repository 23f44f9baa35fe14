// The decal owners with their models written by our decal-model writer: the blob shadow
// that follows its actor, and the skill-area circle that follows a position while it is
// active.

#include "engine/core/NiNode.h"
#include "engine/core/NiProperty.h"
#include "engine/core/NiSceneHelpers.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriShapeData.h"
#include "tests/support/GridTerrain.h"
#include "tests/support/TestDataRoot.h"
#include "tests/world/DecalGround.h"
#include "tools/decalmodel/DecalModelWriter.h"
#include "world/CMagicCircleController.h"
#include "world/CRkTerrain.h"
#include "world/Shadow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gives the tests a flat ground that decals can be laid on and a data folder for their models. A
// test writes its model file first and then creates the owner, because the owner loads the model
// from that folder. ExpectLaidAround then judges the result by the texture coordinates of the
// built piece, not by the owner's own position.
class DecalOwnersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitDecalEngine();
    }
    void SetUp() override {
        // A flat ground of 40 x 40 cells of 5 from (0, 0), tested by its box tree.
        m_spScene = new NiNode;
        m_spScene->AttachChild(MakeDecalHouse(40, 40, 5.0f, NiPoint3(0.0f, 0.0f, 0.0f)));
        // Brings the world transforms and bounds up to date after attaching, before a decal is
        // placed on the ground.
        m_spScene->Update(0.0f);
    }
    void WriteModel(const std::string& path, const DecalModelSpec& spec) {
        std::vector<std::uint8_t> bytes;
        std::string error;
        // A failed ASSERT leaves this helper but not the calling test, which then goes on without
        // the file.
        ASSERT_TRUE(WriteDecalModelNif(spec, bytes, error)) << error;
        m_kData.WriteBytes(path, bytes);
    }
    // The centre the first shown piece's texture coordinates are laid around.
    static void ExpectLaidAround(NiNode* decal, float x, float y, float size) {
        ASSERT_NE(decal, nullptr);
        NiTriShape* piece = nullptr;
        // Takes the first child that is a shown triangle shape with dynamic data and active
        // vertices. Hidden or empty pieces are passed over, as is a child of another type, for
        // which the cast gives null.
        for (unsigned int i = 0; i < decal->GetArrayCount() && !piece; ++i) {
            auto* shape = NiDynamicCast<NiTriShape>(decal->GetAt(i));
            auto* data = shape ? NiDynamicCast<NiTriShapeDynamicData>(shape->GetModelData())
                               : nullptr;
            if (data && !shape->GetAppCulled() && data->GetActiveVertexCount() > 0) {
                piece = shape;
            }
        }
        ASSERT_NE(piece, nullptr);
        auto* data = static_cast<NiTriShapeDynamicData*>(piece->GetModelData());
        for (std::uint16_t v = 0; v < data->GetActiveVertexCount(); ++v) {
            // Adding the translation is enough only while the piece has no rotation or scale and
            // the decal's node sits at the origin.
            const NiPoint3 world = piece->GetTranslate() + data->GetVertices()[v];
            // The centre maps to 0.5 and half a size further to 1: with centre 60 and size 50, a
            // vertex at 85 gets 1 and one at 35 gets 0. BuildDecalMesh, called directly in the
            // terrain tests, uses the opposite sign, so it matters which piece was picked.
            EXPECT_NEAR(data->GetTextures()[v].x, (world.x - x) / size + 0.5f, 1e-4f);
            EXPECT_NEAR(data->GetTextures()[v].y, (world.y - y) / size + 0.5f, 1e-4f);
        }
    }

    TestDataRoot m_kData{"decal_owners"};
    NiNodePtr m_spScene;
};

// With no model file written the shadow still constructs, but has no model, and Place answers
// false with or without an owner.
TEST_F(DecalOwnersTest, AShadowWithoutItsModelPlacesNothing) {
    NiPointer<Shadow> shadow = new Shadow(nullptr, m_spScene);
    EXPECT_EQ(shadow->GetModel(), nullptr);
    NiNodePtr owner = new NiNode;
    EXPECT_FALSE(shadow->Place(owner, NiPoint3(50.0f, 50.0f, 0.0f)));
    EXPECT_FALSE(shadow->Place(nullptr, NiPoint3(50.0f, 50.0f, 0.0f)));
}

// The model takes the look of its "Editable Mesh"; the shadow is 50 x 50 and follows its
// owner from place to place.
TEST_F(DecalOwnersTest, AShadowFollowsItsOwner) {
    // The spec's defaults already name the mesh that the shadow looks up through
    // kPropertyObjectName.
    WriteModel("Misc/DecalPlane_Shadow.nif", DecalModelSpec{});
    NiPointer<Shadow> shadow = new Shadow(nullptr, m_spScene);
    NiNode* model = shadow->GetModel();
    ASSERT_NE(model, nullptr);
    NiAVObject* source = model->GetObjectByName(Shadow::kPropertyObjectName);
    ASSERT_NE(source, nullptr);
    NiProperty* texturing = model->GetProperty(NiProperty::TEXTURING);
    ASSERT_NE(texturing, nullptr);
    EXPECT_NE(texturing, source->GetProperty(NiProperty::TEXTURING)); // a clone
    EXPECT_FLOAT_EQ(shadow->GetBuilder().GetXSize(), Shadow::kSize);
    EXPECT_FLOAT_EQ(shadow->GetBuilder().GetYSize(), Shadow::kSize);

    NiNodePtr owner = new NiNode;
    // Both spots lie well inside the 200 x 200 ground, so the 50 x 50 shadow does not reach past
    // its edge. The second owner stands 3 above the ground and still gets its shadow.
    for (const NiPoint3& at : {NiPoint3(60.0f, 70.0f, 0.0f), NiPoint3(120.0f, 40.0f, 3.0f)}) {
        owner->SetTranslate(at);
        // Place is given the world position, which follows SetTranslate only after an Update.
        owner->Update(0.0f);
        ASSERT_TRUE(shadow->Place(owner, owner->GetWorldTranslate()));
        ExpectLaidAround(model, at.x, at.y, Shadow::kSize);
    }
    // Off the ground: only the empty terrain piece is left shown.
    ASSERT_TRUE(shadow->Place(owner, NiPoint3(-500.0f, -500.0f, 0.0f)));
    // Place answered true although no geometry was found, so its result does not tell whether a
    // shadow landed on anything.
    EXPECT_EQ(shadow->GetBuilder().GetGeometriesSeen(), 0);
}

TEST_F(DecalOwnersTest, AShadowModelWithoutItsMeshKeepsTheDefaultSize) {
    DecalModelSpec spec;
    // With the mesh under another name the model still loads, but no texturing reaches the model's
    // node and the size stays 20 instead of Shadow::kSize.
    spec.m_kObjectName = "Plane01";
    WriteModel("Misc/DecalPlane_Shadow.nif", spec);
    NiPointer<Shadow> shadow = new Shadow(nullptr, m_spScene);
    ASSERT_NE(shadow->GetModel(), nullptr);
    EXPECT_EQ(shadow->GetModel()->GetProperty(NiProperty::TEXTURING), nullptr);
    EXPECT_FLOAT_EQ(shadow->GetBuilder().GetXSize(), 20.0f);
}

TEST_F(DecalOwnersTest, TheCircleLoadsOnlyAModelWithItsPlane) {
    DecalModelSpec shadow;
    WriteModel("Misc/DecalPlane_Shadow.nif", shadow);
    DecalModelSpec circle;
    circle.m_kRootName = "SkillAreaMark";
    circle.m_kObjectName = "Plane01";
    circle.m_bRing = true;
    circle.m_bAlphaBlend = true;
    WriteModel("Misc/SkillAreaMark.nif", circle);
    struct LoadCase {
        const char* path;
        bool loaded;
    };
    // The second file exists and loads for the shadow, but has no "Plane01", so the circle refuses
    // it just like a missing file or a null path.
    const LoadCase cases[] = {{"Misc\\Missing.nif", false},
                              {"Misc\\DecalPlane_Shadow.nif", false},
                              {nullptr, false},
                              {CMagicCircleController::kSkillAreaModelPath, true}};
    for (const LoadCase& c : cases) {
        // A new controller for each case, so that a node can't be left over from an earlier load.
        NiPointer<CMagicCircleController> controller = new CMagicCircleController;
        EXPECT_EQ(controller->Load(c.path, nullptr, m_spScene), c.loaded) << (c.path ? c.path : "");
        // A refused load leaves no node behind, so GetNode also tells whether the controller is
        // usable.
        EXPECT_EQ(controller->GetNode() != nullptr, c.loaded);
        if (c.loaded) {
            EXPECT_NE(controller->GetNode()->GetProperty(NiProperty::ALPHA), nullptr);
            EXPECT_NE(controller->GetNode()->GetProperty(NiProperty::TEXTURING), nullptr);
            EXPECT_EQ(controller->GetBuilder().GetTargetScene(), m_spScene);
        }
    }
}

// Active, the circle is shown and laid around its position every update; inactive it
// is hidden and its pieces stay as they were.
TEST_F(DecalOwnersTest, TheCircleFollowsItsPositionWhileActive) {
    DecalModelSpec circle;
    circle.m_kObjectName = "Plane01";
    WriteModel("Misc/SkillAreaMark.nif", circle);
    // The controller is handed this terrain's address, so the terrain must live longer. Declared
    // first, it is destroyed after the controller's pointer is released. Its 11 x 11 vertices in
    // cells of 20 cover the same 200 x 200 as the ground.
    RkWdTerrain::CRkTerrain terrain;
    ASSERT_TRUE(
        LoadGridTerrain(terrain, m_kData, 11, 11, 20.0f, 20.0f, std::vector<float>(121, 0.0f)));
    NiPointer<CMagicCircleController> controller = new CMagicCircleController;
    ASSERT_TRUE(controller->Load(CMagicCircleController::kSkillAreaModelPath, nullptr, m_spScene));
    controller->SetTerrain(&terrain);
    EXPECT_EQ(controller->GetBuilder().GetTerrain(), &terrain);
    // One size serves both directions, hence the check of the builder's y size.
    controller->SetSize(30.0f);
    EXPECT_FLOAT_EQ(controller->GetSize(), 30.0f);
    EXPECT_FLOAT_EQ(controller->GetBuilder().GetYSize(), 30.0f);
    NiNode* node = controller->GetNode();

    EXPECT_FALSE(controller->IsActive());
    // A loaded controller starts inactive, and an update then hides the node without building
    // pieces.
    controller->Update(1.0f);
    EXPECT_TRUE(node->GetAppCulled());
    EXPECT_EQ(node->GetArrayCount(), 0u); // nothing built

    controller->SetActive(true);
    // SetPosition stores the position, and the pieces are laid by the next Update.
    controller->SetPosition(NiPoint3(80.0f, 90.0f, 0.0f));
    EXPECT_EQ(controller->GetPosition(), NiPoint3(80.0f, 90.0f, 0.0f));
    controller->Update(1.5f);
    EXPECT_FALSE(node->GetAppCulled());
    ExpectLaidAround(node, 80.0f, 90.0f, 30.0f);
    // The ground's piece comes first, so that is the one ExpectLaidAround picked above.
    ASSERT_EQ(node->GetArrayCount(), 2u); // the ground's piece, the terrain's piece

    controller->SetPosition(NiPoint3(40.0f, 50.0f, 0.0f));
    controller->Update(2.0f);
    ExpectLaidAround(node, 40.0f, 50.0f, 30.0f);

    controller->SetActive(false);
    // The new position is stored but not built while inactive. The pieces still lie around (40,
    // 50), and ExpectLaidAround finds them because the node is hidden, not the pieces themselves.
    controller->SetPosition(NiPoint3(150.0f, 150.0f, 0.0f));
    controller->Update(2.5f);
    EXPECT_TRUE(node->GetAppCulled());
    ExpectLaidAround(node, 40.0f, 50.0f, 30.0f);
}

} // namespace
