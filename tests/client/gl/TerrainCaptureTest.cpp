// The map generator's two-layer terrain drawn from above by the renderer on the OpenGL
// device (llvmpipe) through the terrain shader, with a blob shadow laid on the hill's
// side: a camera culls and draws the scene as the application's frame does, and the
// picture is compared with the reference (written instead when TERRAIN_WRITE_REFERENCE
// is "1").

#include "app/ShaderFolder.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiCullAndRender.h"
#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/core/NiVertexColorProperty.h"
#include "engine/core/NiVisibleArray.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "engine/renderer_dx9/NiD3DShaderProgramFactory.h"
#include "platform/Log.h"
#include "tests/client/gl/CaptureRun.h"
#include "tests/engine/renderer_dx9/gl/OrthoRendererFixture.h"
#include "tests/support/TestDataRoot.h"
#include "tools/decalmodel/DecalModelWriter.h"
#include "tools/demodata/DemoShaders.h"
#include "tools/mapgen/TerrainWriter.h"
#include "world/CRkTerrain.h"
#include "world/Shadow.h"

#include <cstdlib>

namespace {

constexpr int kTerrainShotTolerance = 8;
constexpr double kTerrainShotOutlierShare = 0.002;
// The view: a square of 2 x kViewHalf world units around (kViewX, kViewY).
constexpr float kViewX = 560.0f;
constexpr float kViewY = 560.0f;
constexpr float kViewHalf = 400.0f;
constexpr float kShadowX = 420.0f;
constexpr float kShadowY = 460.0f;

class TerrainCaptureTest : public OrthoRendererGlTest {
protected:
    void ReleaseScene() override {
        m_spScene = nullptr;
        m_spCamera = nullptr;
        m_spShadow = nullptr;
        m_pkTerrain.reset();
        NiShaderFactory::ReleaseAllShaders();
        // The shader folder's toon register holds device objects of its own.
        ReleaseToonShading();
        NiD3DShaderProgramFactory::ClearProgramDirectory();
        NiD3DShaderProgramFactory::DestroyInstance();
        NiCollisionShutdown();
        NiGeometryShutdown();
    }

    void WriteData(const std::string& dataPath, const std::vector<std::uint8_t>& bytes) {
        m_kRoot.WriteBytes(mapgen::ToFolderPath(dataPath), bytes);
    }

    CaptureShot Shot() { return CaptureShotOf(ReadBackBuffer(), kSize); }

    TestDataRoot m_kRoot{"terrain_capture"};
    std::unique_ptr<RkWdTerrain::CRkTerrain> m_pkTerrain;
    NiPointer<Shadow> m_spShadow;
    NiNodePtr m_spScene;
    NiPointer<NiCamera> m_spCamera;
};

TEST_F(TerrainCaptureTest, TheTwoLayerTerrainWithAShadowMatchesTheReference) {
    const char* pcReference = std::getenv("TERRAIN_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set TERRAIN_REFERENCE to the reference picture";
    NiGeometryInit();
    NiCollisionInit();
    m_kRoot.WriteText("shader/RkTerrain.nsf", kDemoTerrainShaderSource);
    NiD3DShaderProgramFactory::CreateInstance();
    // The folder has no effect file: the effect library's loading message is expected.
    const platform::LogSink previous =
        platform::SetLogSink([](platform::LogLevel, std::string_view) {});
    const bool loaded = LoadShaderFolder(nullptr);
    platform::SetLogSink(previous);
    ASSERT_TRUE(loaded);
    for (const mapgen::MapFile& file : mapgen::DemoTerrainFiles("Map\\Demo\\Terrain.ini")) {
        WriteData(file.m_kPath, file.m_kBytes);
    }
    std::vector<std::uint8_t> shadowModel;
    std::string error;
    DecalModelSpec shadowSpec;
    shadowSpec.m_bAlphaBlend = true;
    ASSERT_TRUE(WriteDecalModelNif(shadowSpec, shadowModel, error)) << error;
    WriteData("Misc\\DecalPlane_Shadow.nif", shadowModel);

    m_pkTerrain = std::make_unique<RkWdTerrain::CRkTerrain>();
    ASSERT_TRUE(m_pkTerrain->Load("Map\\Demo\\Terrain.ini"));
    NiNode* root = m_pkTerrain->GetRoot();
    ASSERT_EQ(root->GetArrayCount(), 2u) << "one block, a mesh for each layer";
    for (unsigned int i = 0; i < root->GetArrayCount(); ++i) {
        auto* mesh = NiDynamicCast<NiGeometry>(root->GetAt(i));
        ASSERT_NE(mesh, nullptr);
        EXPECT_NE(mesh->GetShader(), nullptr) << "the terrain shader was not applied";
    }

    m_spShadow = new Shadow(m_pkTerrain.get(), nullptr);
    ASSERT_NE(m_spShadow->GetModel(), nullptr);
    NiNodePtr owner = new NiNode;
    ASSERT_TRUE(m_spShadow->Place(owner, NiPoint3(kShadowX, kShadowY, 0.0f)));

    // The scene has no lights: the vertex colour lights the layers and the shadow.
    m_spScene = new NiNode;
    NiPointer<NiVertexColorProperty> colours = new NiVertexColorProperty;
    colours->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    colours->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    m_spScene->AddProperty(colours);
    m_spScene->AttachChild(root);
    m_spScene->AttachChild(m_spShadow->GetModel());
    m_spScene->UpdateProperties();
    m_spScene->Update(0.0f);

    // Straight down on the hill's south-west side (x to the right, y up), the grass
    // corner, the rock disc's rim and the shadow in view.
    m_spCamera = new NiCamera;
    NiFrustum frustum(-kViewHalf, kViewHalf, kViewHalf, -kViewHalf, 1.0f, 10000.0f);
    frustum.m_bOrtho = true;
    m_spCamera->SetViewFrustum(frustum);
    NiMatrix3 look;
    look.SetCol(0, NiPoint3(0.0f, 0.0f, -1.0f));
    look.SetCol(1, NiPoint3(0.0f, 1.0f, 0.0f));
    look.SetCol(2, NiPoint3(1.0f, 0.0f, 0.0f));
    m_spCamera->SetRotate(look);
    m_spCamera->SetTranslate(NiPoint3(kViewX, kViewY, 3000.0f));
    m_spCamera->Update(0.0f);
    NiVisibleArray visible;
    NiCullingProcess culler(&visible);
    NiCullAndRenderScene(m_spCamera, m_spScene, culler, &visible);
    EXPECT_EQ(visible.GetCount(), 3u) << "the two layer meshes and the shadow's piece";

    const CaptureShot shot = Shot();
    if (CaptureWriteAsked("TERRAIN_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, shot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, shot, kTerrainShotTolerance, kTerrainShotOutlierShare);
}

} // namespace
