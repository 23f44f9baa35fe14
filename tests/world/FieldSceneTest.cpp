// The field scene's set-up and frame: the scene tree with its properties and markers,
// the failures of the set-up, the map file paths, the order of a frame's steps and of
// the render passes, and the release.

#include "engine/core/NiAccumulator.h"
#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiFogProperty.h"
#include "engine/core/NiMaterialProperty.h"
#include "data/DataServices.h"
#include "data/RowScanTables.h"
#include "data/WorldTables.h"
#include "engine/core/NiSortAdjustNode.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiVisibleArray.h"
#include "engine/core/NiVertexColorProperty.h"
#include "engine/core/NiZBufferProperty.h"
#include "tests/engine/core/RecordingRenderer.h"
#include "tests/world/FieldSceneTestSupport.h"
#include "world/CMagicCircleController.h"
#include "world/CRkTerrain.h"
#include "tools/zrn/ZrnWriter.h"
#include "world/WorldConfigList.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A recording renderer with an alpha accumulator for the length of a test.
struct EngineTestRenderer {
    // The members are built in the order they are declared, so the renderer exists before the body
    // hands it the accumulator.
    EngineTestRenderer() : m_spRenderer(new RecordingRenderer), m_spAccumulator(new NiAlphaAccumulator) {
        m_spRenderer->SetAccumulator(m_spAccumulator);
    }
    // The body runs before the members are destroyed, so the renderer lets go of the accumulator
    // while both are still alive.
    ~EngineTestRenderer() { m_spRenderer->SetAccumulator(nullptr); }
    NiPointer<RecordingRenderer> m_spRenderer;
    NiPointer<NiAlphaAccumulator> m_spAccumulator;
};

// The cast is unchecked: the caller must pair T with the matching NiProperty type. A null object
// and a missing property both come back as null, so callers assert before they read a value that
// matters.
template <class T> T* FieldProperty(NiAVObject* object, int type) {
    return object ? static_cast<T*>(object->GetProperty(type)) : nullptr;
}

TEST(FieldSceneInit, BuildsTheTreeWithItsPropertiesAndMarkers) {
    // Declared before the scene and therefore destroyed after it. Its constructor sets up the
    // engine, registers the CWorldConfig class and writes the marker models, all of which must be
    // done before Init.
    FieldSceneData data("field_init");
    TestFieldScene scene;
    // Counted once the data folder and the scene object exist, so that whatever they hold
    // themselves is on both sides of the comparison after Release.
    const std::uint32_t before = NiRefObject::GetLiveObjectCount();
    ASSERT_TRUE(scene.Init(1024.0f, 768.0f));

    // Where each node hangs.
    NiNode* root = scene.GetSceneRoot();
    // The pointer is asserted, not merely expected, because the checks below go through it.
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(scene.GetWorldRoot()->GetParent(), root);
    EXPECT_EQ(scene.GetCharLightRoot()->GetParent(), root);
    EXPECT_EQ(scene.GetGlobalLightRoot()->GetParent(), root);
    EXPECT_EQ(scene.GetMapRoot()->GetParent(), scene.GetWorldRoot());
    EXPECT_EQ(scene.GetTerrainRoot()->GetParent(), scene.GetMapRoot());
    EXPECT_EQ(scene.GetTerrainHolder()->GetParent(), scene.GetTerrainRoot());
    EXPECT_EQ(scene.GetObjectRoot()->GetParent(), scene.GetMapRoot());
    EXPECT_STREQ(scene.GetObjectRoot()->GetName(), "[PN]");
    EXPECT_EQ(scene.GetGroundObjectRoot()->GetParent(), scene.GetObjectRoot());
    EXPECT_EQ(scene.GetAnimatedObjectRoot()->GetParent(), scene.GetObjectRoot());
    EXPECT_EQ(scene.GetStaticObjectRoot()->GetParent(), scene.GetObjectRoot());
    EXPECT_EQ(scene.GetActorRoot()->GetParent(), scene.GetWorldRoot());
    EXPECT_EQ(scene.GetCharRoot()->GetParent(), scene.GetActorRoot());
    EXPECT_EQ(scene.GetHouseObjectRoot()->GetParent(), scene.GetActorRoot());
    // These four hang directly below the world root and not below the map root, unlike the terrain
    // and the object branches.
    for (NiNode* branch : {scene.GetShadowRoot(), scene.GetDropItemRoot(), scene.GetWaterRoot(),
                           scene.GetEffectRoot()}) {
        EXPECT_EQ(branch->GetParent(), scene.GetWorldRoot());
    }
    // Drawn in passes of their own or never.
    for (NiNode* apart : {scene.GetSkyRoot(), scene.GetCollisionRoot(), scene.GetPickMeshRoot()}) {
        // A null root would crash the parent check on the next line, so the test stops here
        // instead.
        ASSERT_NE(apart, nullptr);
        EXPECT_EQ(apart->GetParent(), nullptr);
    }
    auto* holder = NiDynamicCast<NiSortAdjustNode>(scene.GetTerrainHolder());
    ASSERT_NE(holder, nullptr);
    // The terrain holder turns sorting off for what hangs below it, while the object root leaves
    // the choice to its parents.
    EXPECT_EQ(holder->GetSortingMode(), NiSortAdjustNode::SORTING_OFF);
    EXPECT_EQ(NiDynamicCast<NiSortAdjustNode>(scene.GetObjectRoot())->GetSortingMode(),
              NiSortAdjustNode::SORTING_INHERIT);

    // The root fogs the world linearly with depth.
    auto* fog = FieldProperty<NiFogProperty>(root, NiProperty::FOG);
    ASSERT_NE(fog, nullptr);
    EXPECT_TRUE(fog->GetFog());
    EXPECT_EQ(fog->GetFogFunction(), NiFogProperty::FOG_Z_LINEAR);
    EXPECT_FLOAT_EQ(fog->GetDepth(), 0.6f);
    EXPECT_EQ(fog->GetFogColor(), NiColor(1.0f, 1.0f, 1.0f));
    auto* material = FieldProperty<NiMaterialProperty>(root, NiProperty::MATERIAL);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetEmittance(), NiColor(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(FieldProperty<NiVertexColorProperty>(root, NiProperty::VERTEX_COLOR)->GetSourceMode(),
              NiVertexColorProperty::SOURCE_AMB_DIFF);
    // Shadows multiply what lies below them, unfogged.
    auto* shadowAlpha = FieldProperty<NiAlphaProperty>(scene.GetShadowRoot(), NiProperty::ALPHA);
    ASSERT_NE(shadowAlpha, nullptr);
    EXPECT_TRUE(shadowAlpha->GetAlphaBlending());
    // With ZERO and SRCCOLOR the result is the colour already there times the shadow's colour: a
    // white texel leaves the ground as it was, and a grey of 0.5 halves it.
    EXPECT_EQ(shadowAlpha->GetSrcBlendMode(), NiAlphaProperty::ALPHA_ZERO);
    EXPECT_EQ(shadowAlpha->GetDestBlendMode(), NiAlphaProperty::ALPHA_SRCCOLOR);
    EXPECT_TRUE(shadowAlpha->GetAlphaTesting());
    EXPECT_EQ(shadowAlpha->GetTestMode(), NiAlphaProperty::TEST_GREATER);
    // Together with TEST_GREATER a reference of 8 drops alpha values from 0 to 8; 9 is the first
    // that is drawn.
    EXPECT_EQ(shadowAlpha->GetTestRef(), 8);
    // The shadow root needs a fog property of its own, switched off, since it would otherwise
    // inherit the fog of the scene root. Fog blended into a multiplying colour would tint the
    // ground a second time.
    EXPECT_FALSE(FieldProperty<NiFogProperty>(scene.GetShadowRoot(), NiProperty::FOG)->GetFog());
    EXPECT_EQ(FieldProperty<NiVertexColorProperty>(scene.GetShadowRoot(), NiProperty::VERTEX_COLOR)
                  ->GetSourceMode(),
              NiVertexColorProperty::SOURCE_EMISSIVE);
    // The sky lies at the far plane: tested against the scene's depth, writing none.
    auto* skyDepth = FieldProperty<NiZBufferProperty>(scene.GetSkyRoot(), NiProperty::ZBUFFER);
    ASSERT_NE(skyDepth, nullptr);
    EXPECT_TRUE(skyDepth->GetZBufferTest());
    // LESSEQUAL lets a sky pixel through where the stored depth equals its own, which a plain LESS
    // would reject at the far plane.
    EXPECT_EQ(skyDepth->GetTestFunction(), NiAlphaProperty::TEST_LESSEQUAL);
    EXPECT_FALSE(skyDepth->GetZBufferWrite());

    // The three markers hang below the root.
    ASSERT_NE(scene.GetMoveTargetMark(), nullptr);
    EXPECT_EQ(scene.GetMoveTargetMark()->GetParent(), root);
    ASSERT_NE(scene.GetTargetMark(), nullptr);
    EXPECT_EQ(scene.GetTargetMark()->GetParent(), root);
    EXPECT_NE(scene.GetTargetMark()->GetProperty(NiProperty::TEXTURING), nullptr)
        << "the ring takes the look of the model's Plane01";
    ASSERT_NE(scene.GetSkillAreaMark(), nullptr);
    EXPECT_EQ(scene.GetSkillAreaMark()->GetNode()->GetParent(), root);
    EXPECT_NE(scene.GetTexturePalette(), nullptr);
    EXPECT_NE(scene.GetBlockMaker(), nullptr);
    EXPECT_NE(scene.GetPicker(), nullptr);
    // Init enters the scene's configuration in the global list, which outlives the scene. Release
    // must therefore take it out again, as the last check of this test confirms.
    EXPECT_EQ(GetWorldConfigList()->Find("WorldSetting"), scene.GetWorldConfig());

    // Released by hand because the checks below need the scene object itself. The destructor of
    // TestFieldScene calls Release once more, so a second call must do no harm.
    scene.Release();
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), before) << "the release leaves no engine object";
    EXPECT_FALSE(scene.IsInitialized());
    EXPECT_EQ(scene.GetSceneRoot(), nullptr);
    EXPECT_EQ(scene.GetMoveTargetMark(), nullptr);
    EXPECT_EQ(GetWorldConfigList()->Find("WorldSetting"), nullptr);
}

// Each marker model is needed: without one the set-up fails.
TEST(FieldSceneInit, AMissingMarkerFailsTheSetUp) {
    for (const char* missing : kFieldMarkerFiles) {
        SCOPED_TRACE(missing);
        // The second argument names the marker that is not written. Folder and scene are made anew
        // in each round, so one missing file cannot affect the next case.
        FieldSceneData data("field_marker", missing);
        TestFieldScene scene;
        EXPECT_FALSE(scene.Init(1024.0f, 768.0f));
        // Release has to cope with a tree that Init left half built.
        scene.Release();
    }
}

TEST(FieldSceneInit, TheMiniHouseNeedsTheSceneRoot) {
    TestFieldScene scene;
    // The result is a code and not a bool: 2 stands for the missing root and 1 for success, so
    // testing it for non-zero would take the failure for a success.
    EXPECT_EQ(scene.InitMiniHouse(nullptr), 2);
    NiNodePtr root = new NiNode;
    EXPECT_EQ(scene.InitMiniHouse(root), 1);
}

TEST(FieldScenePaths, MapFilesLieInTheFolderOfTheMapKind) {
    struct Case {
        std::uint8_t m_ucKind;
        const char* m_pcPath; // null: the output is left alone
    };
    // Kinds 0, 4, 6 and 7 share the plain field folder, and 1, 2 and 3 have folders of their own.
    // Kind 5 and the tested kinds from 8 up give no path.
    const Case cases[] = {
        {0, "ResMap\\field\\Rou\\Rou.zrmd"},   {1, "ResMap\\KDfield\\Rou\\Rou.zrmd"},
        {2, "ResMap\\MHfield\\Rou\\Rou.zrmd"}, {3, "ResMap\\IDfield\\Rou\\Rou.zrmd"},
        {4, "ResMap\\field\\Rou\\Rou.zrmd"},   {5, nullptr},
        {6, "ResMap\\field\\Rou\\Rou.zrmd"},   {7, "ResMap\\field\\Rou\\Rou.zrmd"},
        {8, nullptr},                          {255, nullptr},
    };
    TestFieldScene scene;
    // The name a scene has before a map is set; neither this nor the path building needs Init.
    EXPECT_EQ(scene.GetMapName(), "nonMap");
    scene.SetMapName("Rou");
    for (const Case& c : cases) {
        scene.SetMapKind(c.m_ucKind);
        // Filled beforehand so that an output left alone can be told from one that was emptied.
        // For kind 5 the string must still read "kept" afterwards.
        std::string path = "kept";
        scene.BuildMapFilePath(path, "zrmd");
        // The kind is cast to int for the message because a std::uint8_t would be printed as a
        // character.
        EXPECT_EQ(path, c.m_pcPath ? c.m_pcPath : "kept") << "kind " << int(c.m_ucKind);
    }
}

// A scene that notes the steps of its frame instead of doing them.
class RecordingFieldScene : public TestFieldScene {
public:
    // None of these overrides calls its base, so Update can run on a scene that was never
    // initialised, and the list holds nothing but the order of the calls.
    void UpdateSky(float) override { m_kSteps.push_back("sky"); }
    void UpdateEnvironment(float) override { m_kSteps.push_back("environment"); }
    void UpdateCamera(float) override { m_kSteps.push_back("camera"); }
    void UpdateMoveTargetMark(float) override { m_kSteps.push_back("move mark"); }
    void UpdateTargetMark(float) override { m_kSteps.push_back("target mark"); }
    void FollowPlayer(float) override { m_kSteps.push_back("follow"); }
    void UpdateShadows(float) override { m_kSteps.push_back("shadows"); }
    void UpdateMiniHouse(float) override { m_kSteps.push_back("mini house"); }
    void UpdateSkillArea(float) override { m_kSteps.push_back("skill area"); }
    void UpdateDecals(float) override { m_kSteps.push_back("decals"); }
    void UpdateCharacters(float) override { m_kSteps.push_back("characters"); }
    // The far distance and the array sizes are copied at the moment of the call, so the notes do
    // not depend on the frustum or the array living on after the pass.
    void RenderPass(NiNode* root, const NiFrustum& frustum, NiVisibleArray& array) override {
        m_kPasses.push_back({root, frustum.m_fFar, array.GetAllocatedSize(), array.GetGrowBy()});
    }
    // This call is given no frustum, so the far distance is read from the scene's sky frustum.
    // Both kinds of pass go into one list, which is what makes their order visible.
    void RenderSky(NiVisibleArray& array) override {
        m_kPasses.push_back({GetSkyRoot(), GetSkyFrustum().m_fFar, array.GetAllocatedSize(),
                             array.GetGrowBy()});
    }
    struct Pass {
        NiNode* m_pkRoot;
        float m_fFar;
        unsigned int m_uiSize;
        unsigned int m_uiGrowBy;
    };
    std::vector<std::string> m_kSteps;
    std::vector<Pass> m_kPasses;
};

TEST(FieldSceneFrame, UpdateRunsItsStepsInOrder) {
    RecordingFieldScene scene;
    scene.Update(1.0f);
    const std::vector<std::string> outside = {"sky",        "environment", "camera", "move mark",
                                              "target mark", "follow",     "shadows", "skill area",
                                              "decals",      "characters"};
    EXPECT_EQ(scene.m_kSteps, outside);
    // In a mini house its update comes after the shadows.
    scene.m_kSteps.clear();
    scene.GetMiniHouse().SetInMiniHouse(true);
    scene.Update(2.0f);
    std::vector<std::string> inside = outside;
    // Index 7 is the place of "skill area": the steps count from 0 for "sky" to 6 for "shadows",
    // so the insertion lands directly behind the shadows.
    inside.insert(inside.begin() + 7, "mini house");
    EXPECT_EQ(scene.m_kSteps, inside);
    scene.GetMiniHouse().SetInMiniHouse(false);
    // The world effects run inside the character pass only, never a second time around it.
    WorldServicesReset reset;
    // The slot captures the scene by reference. The reset object is declared after the scene and
    // so destroyed before it, which empties the slot while the scene still exists.
    GetWorldServices().m_kUpdateEffects = [&scene](float time) {
        scene.m_kSteps.push_back("effects " + std::to_string(static_cast<int>(time)));
    };
    scene.m_kSteps.clear();
    scene.Update(3.0f);
    // The character step is replaced by a note here, so the slot must stay uncalled. If Update
    // called it directly, an "effects 3" would show up in the list.
    EXPECT_EQ(scene.m_kSteps, outside);
}

// Without a sorting accumulator the sky has no place behind the opaque scene: it is
// drawn first, then the scene.
TEST(FieldSceneFrame, WithoutASortingAccumulatorTheSkyComesFirst) {
    FieldSceneData data("field_render");
    RecordingFieldScene scene;
    // No renderer with an accumulator is set up in this test, which is the case it is about. Init
    // is needed because the passes are compared with the real roots.
    ASSERT_TRUE(scene.Init(1024.0f, 768.0f));
    scene.Render();
    ASSERT_EQ(scene.m_kPasses.size(), 2u);
    EXPECT_EQ(scene.m_kPasses[0].m_pkRoot, scene.GetSkyRoot());
    EXPECT_EQ(scene.m_kPasses[0].m_fFar, 1000000.0f);
    // The sky gets a small array of 16 entries, while the scene starts with 1024 and grows by
    // 1024.
    EXPECT_EQ(scene.m_kPasses[0].m_uiSize, 16u);
    EXPECT_EQ(scene.m_kPasses[1].m_pkRoot, scene.GetSceneRoot());
    EXPECT_EQ(scene.m_kPasses[1].m_fFar, 6000.0f);
    EXPECT_EQ(scene.m_kPasses[1].m_uiSize, 1024u);
    EXPECT_EQ(scene.m_kPasses[1].m_uiGrowBy, 1024u);
    scene.Release();
}

// Geometry that notes its drawing and the frustum the scene's camera has at that moment.
class FrustumNotingShape : public NiGeometry {
public:
    // The shape keeps a bare pointer to the camera and a reference to the list, so both must still
    // exist whenever it is drawn.
    FrustumNotingShape(const char* name, float x, const NiCamera* camera,
                       std::vector<std::pair<std::string, float>>& drawn)
        : m_pkCamera(camera), m_kDrawn(drawn) {
        SetName(name);
        SetTranslate(NiPoint3(x, 0.0f, 0.0f));
    }
    // The shape is given no model data to take a bound from, so it sets a sphere of radius 1
    // around its world position. "ground", for instance, gets its centre at (200, 0, 0).
    void ComputeWorldBound() override {
        m_kWorldBound.SetCenterAndRadius(m_kWorld.m_kTranslate, 1.0f);
    }
    void RenderImmediate(NiRenderer* renderer) override {
        NiGeometry::RenderImmediate(renderer);
        // The far distance is read while the shape is being drawn, so the entry shows which
        // frustum the camera had then: 6000 for the scene, 1000000 for the sky.
        m_kDrawn.emplace_back(GetName(), m_pkCamera->GetViewFrustum().m_fFar);
    }
    const NiCamera* m_pkCamera;
    std::vector<std::pair<std::string, float>>& m_kDrawn;
};

// With the renderer's alpha accumulator the sky, through its own frustum, comes after the
// opaque scene and before the blended geometry, which is still sorted and drawn once; the
// camera has the main frustum again afterwards.
TEST(FieldSceneFrame, TheSkyIsDrawnAfterTheOpaqueSceneAndBeforeTheBlended) {
    FieldSceneData data("field_render_order");
    // Declared before the scene so that it is destroyed after it, and the scene is released while
    // the renderer is still there.
    EngineTestRenderer renderer;
    TestFieldScene scene;
    ASSERT_TRUE(scene.Init(1024.0f, 768.0f));
    NiCamera* camera = scene.GetCamera();
    ASSERT_NE(camera, nullptr);
    std::vector<std::pair<std::string, float>> drawn;
    // Each shape gets its own alpha property, and its blending flag decides whether the shape is
    // drawn with the opaque scene or kept back for sorting. The parent's reference keeps the shape
    // alive, so nothing is deleted here.
    const auto add = [&](NiNode* root, const char* name, float x, bool blended) {
        auto* shape = new FrustumNotingShape(name, x, camera, drawn);
        auto* alpha = new NiAlphaProperty;
        alpha->SetAlphaBlending(blended);
        shape->AddProperty(alpha);
        root->AttachChild(shape);
    };
    // The camera looks along +x from the origin.
    add(scene.GetWorldRoot(), "water", 300.0f, true);
    add(scene.GetWorldRoot(), "ground", 200.0f, false);
    add(scene.GetWorldRoot(), "glass", 100.0f, true);
    // 3000 lies within both far distances, so the dome would be visible through either frustum;
    // only the noted distance tells which one was used.
    add(scene.GetSkyRoot(), "dome", 3000.0f, false);
    // The sky root has no parent, so an update of the scene root does not reach it. New properties
    // and positions take effect only after both calls, and culling and sorting depend on them.
    for (NiNode* root : {scene.GetSceneRoot(), scene.GetSkyRoot()}) {
        root->UpdateProperties();
        root->Update(0.0f);
    }
    camera->Update(0.0f);
    scene.Render();
    const std::vector<std::pair<std::string, float>> want = {
        {"ground", 6000.0f}, {"dome", 1000000.0f}, {"water", 6000.0f}, {"glass", 6000.0f}};
    // Comparing the whole list checks order, frustum and number of draws at once. Blended shapes
    // go from back to front, so water at 300 comes before glass at 100.
    EXPECT_EQ(drawn, want);
    EXPECT_EQ(camera->GetViewFrustum().m_fFar, 6000.0f);
    // Nothing may be left over for the next frame, neither sorted items nor the sky set beneath
    // them.
    EXPECT_EQ(renderer.m_spAccumulator->GetItemCount(), 0u);
    EXPECT_FALSE(renderer.m_spAccumulator->HasUnderlay());
    scene.Release();
}

// Clearing a map keeps the name and the tree, empties the content and gives a new, empty
// terrain.
TEST(FieldSceneFrame, ClearMapEmptiesTheContent) {
    FieldSceneData data("field_clear");
    // The files land in ResMap/field/Rou, so the name set on the scene below must be the same, and
    // they must be written before LoadTerrain.
    data.WriteHillTerrain("Rou");
    TestFieldScene scene;
    ASSERT_TRUE(scene.Init(1024.0f, 768.0f));
    scene.SetMapName("Rou");
    ASSERT_TRUE(scene.LoadTerrain());
    EXPECT_EQ(scene.GetTerrainHolder()->GetChildCount(), 1u);
    // The smart pointers of this test keep its nodes alive after ClearMap detaches them, so that
    // the character can still be asked for afterwards.
    NiNodePtr effect = new NiNode;
    ASSERT_TRUE(scene.AttachEffectNode(effect));
    NiNodePtr ground = new NiNode;
    ground->SetName("Gate");
    scene.GetGroundObjectRoot()->AttachChild(ground);
    EXPECT_EQ(scene.FindGroundObject("Gate"), ground.Get());
    NiNodePtr character = new NiNode;
    ASSERT_TRUE(scene.AddChar(character));
    WorldServicesReset reset;
    int decalWipes = 0;
    GetWorldServices().m_kRemoveDecals = [&decalWipes] { ++decalWipes; };

    scene.ClearMap();
    // Read directly after ClearMap, before the Release at the end could add to the count.
    EXPECT_EQ(decalWipes, 1) << "the map's decals go with it";
    EXPECT_EQ(scene.GetMapName(), "Rou");
    EXPECT_EQ(scene.GetTerrainHolder()->GetChildCount(), 0u);
    EXPECT_EQ(scene.GetEffectRoot()->GetChildCount(), 0u);
    EXPECT_EQ(scene.FindGroundObject("Gate"), nullptr);
    EXPECT_FALSE(scene.HasChar(character));
    // The terrain must be a valid object even when no map is loaded, so callers ask IsLoaded
    // instead of testing for null.
    ASSERT_NE(scene.GetTerrain(), nullptr);
    EXPECT_FALSE(scene.GetTerrain()->IsLoaded());
    EXPECT_EQ(scene.GetSceneRoot()->GetParent(), nullptr);
    EXPECT_EQ(scene.GetCharRoot()->GetParent(), scene.GetActorRoot()) << "the tree stays";
    scene.Release();
}

TEST(FieldSceneGraph, AttachOperationsRefuseNull) {
    FieldSceneData data("field_attach");
    TestFieldScene scene;
    ASSERT_TRUE(scene.Init(800.0f, 600.0f));
    EXPECT_FALSE(scene.AttachEffectNode(nullptr));
    EXPECT_FALSE(scene.DetachEffectNode(nullptr));
    EXPECT_FALSE(scene.AttachDropItemNode(nullptr));
    EXPECT_FALSE(scene.DetachDropItemNode(nullptr));
    EXPECT_FALSE(scene.AttachHouseObjectNode(nullptr));
    EXPECT_FALSE(scene.DetachHouseObjectNode(nullptr));
    EXPECT_FALSE(scene.AddChar(nullptr));
    // Held by a smart pointer because detaching gives up the scene's reference; the node would
    // otherwise be gone before its parent is read.
    NiNodePtr item = new NiNode;
    ASSERT_TRUE(scene.AttachDropItemNode(item));
    EXPECT_EQ(item->GetParent(), scene.GetDropItemRoot());
    ASSERT_TRUE(scene.DetachDropItemNode(item));
    EXPECT_EQ(item->GetParent(), nullptr);
    scene.Release();
}

TEST(FieldSceneGraph, TargetRingColours) {
    struct Case {
        int m_iKind;
        int m_iLevels;
        bool m_bParty;
        NiColor m_kColor;
    };
    using T = FieldTargetInfo;
    // The level differences lie on both sides of each limit: 6 and up is red, 3 to 5 orange, -2 to
    // 2 yellow, -5 to -3 green, and -6 grey. Membership of the party comes before kind and level:
    // a monster 6 levels off is red, but takes the party colour once the flag is set.
    const Case cases[] = {
        {T::TARGET_NPC, 0, false, {255, 243, 50}},
        {T::TARGET_MONSTER, 6, false, {190, 37, 29}},
        {T::TARGET_MONSTER, 9, false, {190, 37, 29}},
        {T::TARGET_MONSTER, 5, false, {255, 160, 37}},
        {T::TARGET_MONSTER, 3, false, {255, 160, 37}},
        {T::TARGET_MONSTER, 2, false, {255, 243, 50}},
        {T::TARGET_MONSTER, -2, false, {255, 243, 50}},
        {T::TARGET_MONSTER, -3, false, {90, 231, 86}},
        {T::TARGET_MONSTER, -5, false, {90, 231, 86}},
        {T::TARGET_MONSTER, -6, false, {192, 192, 192}},
        {T::TARGET_SELF, 0, false, {225, 198, 31}},
        {T::TARGET_PLAYER, 0, false, {255, 255, 255}},
        {T::TARGET_MONSTER, 6, true, {146, 164, 245}},
        {T::TARGET_PLAYER, 0, true, {146, 164, 245}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TargetMarkColor(c.m_iKind, c.m_iLevels, c.m_bParty), c.m_kColor)
            << "kind " << c.m_iKind << ", " << c.m_iLevels << " levels, party " << c.m_bParty;
    }
}

TEST(FieldSceneGraph, TheTargetRingFollowsTheTarget) {
    FieldSceneData data("field_ring");
    WorldServicesReset reset;
    TestFieldScene scene;
    ASSERT_TRUE(scene.Init(800.0f, 600.0f));
    NiNode* ring = scene.GetTargetMark();
    // No target: hidden.
    scene.UpdateTargetMark(0.0f);
    // The target slot is still empty here, and an empty slot must count as having no target.
    EXPECT_TRUE(ring->GetAppCulled());

    FieldTargetInfo target;
    target.m_iKind = FieldTargetInfo::TARGET_MONSTER;
    target.m_iLevelDifference = 6;
    target.m_kPosition = NiPoint3(10.0f, 20.0f, 0.0f);
    // The slot captures the target by reference, so a later change to it reaches the next update
    // without filling the slot again. Returning true says that there is a target.
    GetWorldServices().m_kTargetInfo = [&](FieldTargetInfo& out) {
        out = target;
        return true;
    };
    scene.UpdateTargetMark(1.0f);
    EXPECT_FALSE(ring->GetAppCulled());
    auto* material = FieldProperty<NiMaterialProperty>(ring, NiProperty::MATERIAL);
    ASSERT_NE(material, nullptr);
    // A difference of 6 levels picks the red of the colour table, and its parts go into the
    // emittance in the range 0 to 255.
    EXPECT_EQ(material->GetEmittance(), NiColor(190.0f, 37.0f, 29.0f)) << "not divided by 255";
    auto* colors = FieldProperty<NiVertexColorProperty>(ring, NiProperty::VERTEX_COLOR);
    ASSERT_NE(colors, nullptr);
    // With emissive lighting alone, the lights of the scene do not change the ring's colour.
    EXPECT_EQ(colors->GetLightingMode(), NiVertexColorProperty::LIGHTING_E);

    // The target's hiding flag hides the ring again.
    target.m_bHidden = true;
    scene.UpdateTargetMark(2.0f);
    EXPECT_TRUE(ring->GetAppCulled());
    scene.Release();
}

TEST(FieldSceneGraph, TheMoveMarkShowsOnlyWhileAPathIsWalked) {
    FieldSceneData data("field_move_mark");
    WorldServicesReset reset;
    TestFieldScene scene;
    ASSERT_TRUE(scene.Init(800.0f, 600.0f));
    bool walking = false;
    // Captured by reference, so setting the flag below is enough to change the answer for the next
    // update.
    GetWorldServices().m_kMainCharHasMovePath = [&] { return walking; };
    scene.UpdateMoveTargetMark(0.0f);
    EXPECT_TRUE(scene.GetMoveTargetMark()->GetAppCulled());
    walking = true;
    scene.UpdateMoveTargetMark(0.1f);
    EXPECT_FALSE(scene.GetMoveTargetMark()->GetAppCulled());
    scene.Release();
}

} // namespace

namespace {

// The map's rows: "Rou" with a minimap and music, "Eld" without music ("-").
class FieldSceneMapRows : public ::testing::Test {
protected:
    void SetUp() override {
        ZrnWriter views(MapViewInfoTab::kTableId);
        // Each row is 216 bytes long: the map id at offset 0, the map name at 2, the music at 14
        // and the minimap at 118. Each Text call gives offset, width and content.
        views.AddRow(ZrnRowBuilder(216).U16(0, 4).Text(2, 12, "Rou").Text(14, 32, "Town").Text(118, 12, "RouMini"));
        views.AddRow(ZrnRowBuilder(216).U16(0, 5).Text(2, 12, "Eld").Text(14, 32, "-").Text(118, 12, "EldMini"));
        m_kData.WriteBytes("ResSystem/MapViewInfo.zrn", views.Build());
        // The table is a single shared instance. Releasing it before loading makes sure that
        // lookups see the rows written above and not those of an earlier test.
        MapViewInfoTab::ReleaseInstance();
        ASSERT_TRUE(MapViewInfoTab::Load("ResSystem/MapViewInfo.zrn"));
        ZrnWriter maps(MapInfoTab::kTableId);
        // Only "Rou" has a row in this table; "Eld" is known to the view table alone.
        maps.AddRow(ZrnRowBuilder(80).U16(0, 4).Text(2, 12, "Rou").Text(59, 12, "RouMini"));
        m_kData.WriteBytes("ResSystem/MapInfo.zrn", maps.Build());
        MapInfoTab::ReleaseInstance();
        ASSERT_TRUE(MapInfoTab::Load("ResSystem/MapInfo.zrn"));
        GetDataServices().m_kPlayMapMusic = [this](std::uint16_t map) { m_kMusic.push_back(map); };
        // -1 cannot be mistaken for a map, because the ids are unsigned 16-bit values from 0 to
        // 65535.
        GetDataServices().m_kStopMusic = [this] { m_kMusic.push_back(-1); };
    }
    // The music slots capture the fixture, so they must be emptied before it is destroyed. The
    // tables are shared as well and would carry these rows into later tests.
    void TearDown() override {
        GetDataServices() = DataServices();
        MapViewInfoTab::ReleaseInstance();
        MapInfoTab::ReleaseInstance();
    }

    FieldSceneData m_kData{"field_rows"};
    std::vector<int> m_kMusic;
};

TEST_F(FieldSceneMapRows, MusicPlaysUnlessTheRowSaysNone) {
    TestFieldScene scene;
    struct Case {
        const char* m_pcMap;
        int m_iHeard; // the map id played, -1 stopped
    };
    // "Nowhere" has no row at all and must be handled like a row without music: whatever is
    // playing is stopped.
    for (const Case& c : {Case{"Rou", 4}, Case{"Eld", -1}, Case{"Nowhere", -1}}) {
        m_kMusic.clear();
        scene.SetMapName(c.m_pcMap);
        scene.PlayMapMusic();
        // The list must hold exactly one entry, so a stop followed by a play would fail as well.
        EXPECT_EQ(m_kMusic, std::vector<int>{c.m_iHeard}) << c.m_pcMap;
    }
}

// A map without its minimap file shows a black one.
TEST_F(FieldSceneMapRows, AMissingMinimapIsBlack) {
    TestFieldScene scene;
    scene.SetMapName("Rou");
    // False reports that no image was found, yet a texture is set all the same, so callers can
    // draw the minimap without looking at the result.
    EXPECT_FALSE(scene.LoadMinimapTexture());
    NiSourceTexture* black = scene.GetMinimapTexture();
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(black->GetWidth(), 1u);
    // The current map's name is refused and keeps the texture.
    EXPECT_FALSE(scene.LoadMinimapTextureOf("Rou"));
    EXPECT_EQ(scene.GetMinimapTexture(), black);
    // Another map's name is accepted, but its image is missing too. The scene may have replaced
    // its texture by now, so the pointer taken earlier must not be used from here on.
    EXPECT_FALSE(scene.LoadMinimapTextureOf("Eld"));
    EXPECT_NE(scene.GetMinimapTexture(), nullptr);
    scene.ReleaseMinimapTexture();
    EXPECT_EQ(scene.GetMinimapTexture(), nullptr);
}

} // namespace
