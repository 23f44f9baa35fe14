// The map generator's two-layer terrain drawn from above by the renderer on the OpenGL
// device (llvmpipe) through the terrain shader, with a blob shadow laid on the hill's
// side, compared with the reference picture (written instead when
// TERRAIN_WRITE_REFERENCE is "1").
//
// Not finished: the shader loads and the meshes take it, but the picture stays the bare
// background (camera or render path still wrong) and three device objects outlive the
// test; disabled until it draws and its reference picture is made and looked at.

#include "app/ShaderFolder.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/core/NiVertexColorProperty.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "engine/renderer_dx9/NiD3DShaderProgramFactory.h"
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

class TerrainCaptureTest : public OrthoRendererGlTest {
protected:
    void ReleaseScene() override {
        m_spShadow = nullptr;
        m_pkTerrain.reset();
        NiShaderFactory::ReleaseAllShaders();
    }

    void WriteData(const std::string& dataPath, const std::vector<std::uint8_t>& bytes) {
        std::string relative = dataPath;
        for (char& c : relative) {
            c = c == '\\' ? '/' : c;
        }
        m_kRoot.WriteBytes(relative, bytes);
    }

    void RenderBelow(NiAVObject* object) {
        if (!object || object->GetAppCulled()) {
            return;
        }
        if (auto* shape = NiDynamicCast<NiTriShape>(object)) {
            ASSERT_TRUE(m_spRenderer->RenderShape(shape));
            return;
        }
        if (auto* node = NiDynamicCast<NiNode>(object)) {
            for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
                RenderBelow(node->GetAt(i));
            }
        }
    }

    CaptureShot Shot() {
        CaptureShot shot;
        shot.m_uiWidth = kSize;
        shot.m_uiHeight = kSize;
        for (std::uint32_t pixel : ReadBackBuffer()) {
            shot.m_kRgb.push_back(static_cast<std::uint8_t>(pixel >> 16));
            shot.m_kRgb.push_back(static_cast<std::uint8_t>(pixel >> 8));
            shot.m_kRgb.push_back(static_cast<std::uint8_t>(pixel));
        }
        return shot;
    }

    TestDataRoot m_kRoot{"terrain_capture"};
    std::unique_ptr<RkWdTerrain::CRkTerrain> m_pkTerrain;
    NiPointer<Shadow> m_spShadow;
};

TEST_F(TerrainCaptureTest, DISABLED_TheTwoLayerTerrainWithAShadowMatchesTheReference) {
    const char* pcReference = std::getenv("TERRAIN_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set TERRAIN_REFERENCE to the reference picture";
    NiGeometryInit();
    NiCollisionInit();
    m_kRoot.WriteText("shader/RkTerrain.nsf", kDemoTerrainShaderSource);
    NiD3DShaderProgramFactory::CreateInstance();
    ASSERT_TRUE(LoadShaderFolder(nullptr));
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
    ASSERT_EQ(root->GetArrayCount(), 2u);
    // The vertex colour lights the layers.
    NiPointer<NiVertexColorProperty> colours = new NiVertexColorProperty;
    colours->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    colours->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    root->AddProperty(colours);
    root->UpdateProperties();
    root->Update(0.0f);
    for (unsigned int i = 0; i < root->GetArrayCount(); ++i) {
        auto* mesh = NiDynamicCast<NiGeometry>(root->GetAt(i));
        ASSERT_NE(mesh, nullptr);
        EXPECT_NE(mesh->GetShader(), nullptr) << "the terrain shader was not applied";
    }

    m_spShadow = new Shadow(m_pkTerrain.get(), nullptr);
    ASSERT_NE(m_spShadow->GetModel(), nullptr);
    NiNodePtr owner = new NiNode;
    ASSERT_TRUE(m_spShadow->Place(owner, NiPoint3(560.0f, 620.0f, 0.0f)));
    m_spShadow->GetModel()->AddProperty(colours);
    m_spShadow->GetModel()->UpdateProperties();
    m_spShadow->GetModel()->Update(0.0f);

    // From above the hill's top, the whole 1,600 x 1,600 grid in view.
    NiFrustum frustum(-850.0f, 850.0f, 850.0f, -850.0f, 1.0f, 10000.0f);
    frustum.m_bOrtho = true;
    ASSERT_TRUE(m_spRenderer->SetCameraData(NiPoint3(800.0f, 800.0f, 3000.0f), NiPoint3(0.0f, 0.0f, -1.0f),
                                            NiPoint3(0.0f, -1.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f),
                                            frustum, NiViewport{}));
    RenderBelow(root);
    RenderBelow(m_spShadow->GetModel());

    const CaptureShot shot = Shot();
    if (CaptureWriteAsked("TERRAIN_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, shot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, shot, kTerrainShotTolerance, kTerrainShotOutlierShare);
}

} // namespace
