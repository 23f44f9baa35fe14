// Particle systems of the particle-scene writer drawn by the renderer on the OpenGL
// device (llvmpipe), compared with their reference pictures (written instead when
// PARTICLE_SYSTEM_WRITE_REFERENCE is "1"): forty particles born by a box emitter over two
// seconds of the project generator's fixed sequence, drawn as camera-facing squares in
// their colours; and the demo data's fountain after two and a half seconds, its jet
// rising, turning blue, shrinking away and bouncing off its floor.

#include "engine/core/RandomMath.h"
#include "engine/particles/NiParticleSystem.h"
#include "engine/renderer_dx9/NiD3DRenderStateGroup.h"
#include "engine/renderer_dx9/NiD3DShader.h"
#include "tests/client/gl/CaptureRun.h"
#include "tests/engine/renderer_dx9/gl/OrthoRendererFixture.h"
#include "tools/particlescene/ParticleSceneWriter.h"

#include <cstdlib>

namespace {

constexpr int kParticleShotTolerance = 8;
constexpr double kParticleShotOutlierShare = 0.002;

class ParticleSystemCaptureTest : public OrthoRendererGlTest {
protected:
    void ReleaseScene() override {
        m_spRoot = nullptr;
        m_spShader = nullptr;
    }

    // One unlit pass showing the vertex colour.
    void UseVertexColourShader() {
        m_spShader = new NiD3DShader;
        NiD3DPass* pass = NiD3DPass::CreateFromPool();
        NiD3DTextureStage* stage = NiD3DTextureStage::CreateFromPool();
        NiD3DTextureStageGroup* group = stage->GetTextureStageGroup();
        group->SetStageState(D3DTSS_COLOROP, D3DTOP_SELECTARG2, false);
        group->SetStageState(D3DTSS_COLORARG2, D3DTA_DIFFUSE, false);
        group->SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG2, false);
        group->SetStageState(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE, false);
        pass->SetStage(0, stage);
        stage->DecRefCount();
        NiD3DRenderStateGroup* states = NiD3DRenderStateGroup::CreateFromPool();
        states->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE, true);
        states->SetRenderState(D3DRS_LIGHTING, 0, true);
        pass->SetRenderStateGroup(states);
        m_spShader->SetPass(0, pass);
        pass->DecRefCount();
        m_spShader->SetUpdateRenderStates(true);
        ASSERT_TRUE(m_spShader->Initialize(m_spRenderer));
        m_spRenderer->SetDefaultShader(m_spShader);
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

    NiNodePtr m_spRoot;
    NiD3DShaderPtr m_spShader;
};

TEST_F(ParticleSystemCaptureTest, ABoxEmittersParticlesMatchTheReference) {
    const char* pcReference = std::getenv("PARTICLE_SYSTEM_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set PARTICLE_SYSTEM_REFERENCE to the reference picture";
    UseVertexColourShader();
    ParticleSceneDesc desc;
    desc.m_afVolume[0] = 1.6f;
    desc.m_afVolume[1] = 1.6f;
    desc.m_fRadius = 0.06f;
    desc.m_fRadiusVar = 0.02f;
    desc.m_fBirthRate = 20.0f;
    m_spRoot = BuildParticleScene(desc);
    ProjectSeedRand(1);
    for (float time : {0.5f, 1.0f, 1.5f, 2.0f}) {
        m_spRoot->Update(time);
    }
    NiParticleSystem* system = FindParticleSystem(m_spRoot);
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(system->GetPSysData()->GetActiveVertexCount(), 40);
    ASSERT_TRUE(m_spRenderer->RenderPoints(system));

    const CaptureShot shot = Shot();
    if (CaptureWriteAsked("PARTICLE_SYSTEM_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, shot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, shot, kParticleShotTolerance, kParticleShotOutlierShare);
}

TEST_F(ParticleSystemCaptureTest, TheDemoFountainMatchesTheReference) {
    const char* pcReference = std::getenv("DEMO_FOUNTAIN_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set DEMO_FOUNTAIN_REFERENCE to the reference picture";
    UseVertexColourShader();
    m_spRoot = BuildParticleScene(DemoFountainDesc());
    // The fountain stands along z; the camera looks along z with y up.
    m_spRoot->SetRotate(NiMatrix3(NiPoint3(1, 0, 0), NiPoint3(0, 0, -1), NiPoint3(0, 1, 0)));
    ProjectSeedRand(1);
    for (int step = 1; step <= 75; ++step) {
        m_spRoot->Update(static_cast<float>(step) / 30.0f);
    }
    NiParticleSystem* system = FindParticleSystem(m_spRoot);
    ASSERT_NE(system, nullptr);
    const std::uint16_t live = system->GetPSysData()->GetActiveVertexCount();
    // About 1.4 s of births at 80 a second live at once.
    EXPECT_GT(live, 80);
    EXPECT_LT(live, 160);
    // Nothing falls through the floor.
    for (std::uint16_t i = 0; i < live; ++i) {
        EXPECT_GT(system->GetPSysData()->GetVertices()[i].y, -0.8f - 0.05f);
    }
    ASSERT_TRUE(m_spRenderer->RenderPoints(system));

    const CaptureShot shot = Shot();
    if (CaptureWriteAsked("PARTICLE_SYSTEM_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, shot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, shot, kParticleShotTolerance, kParticleShotOutlierShare);
}

} // namespace
