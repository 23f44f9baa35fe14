// Particle systems of the particle-scene writer drawn by the renderer on the OpenGL
// device (llvmpipe), compared with their reference pictures (written instead when
// PARTICLE_SYSTEM_WRITE_REFERENCE is "1"): forty particles born by a box emitter over two
// seconds of the project generator's fixed sequence, drawn as camera-facing squares in
// their colours; and the demo data's fountain after two and a half seconds, its jet
// rising, turning blue, shrinking away and bouncing off its floor.

#include "engine/core/RandomMath.h"
#include "engine/particles/NiParticleSystem.h"
#include "tests/client/gl/VertexColourCapture.h"
#include "tools/particlescene/ParticleSceneWriter.h"

#include <cstdlib>

namespace {

constexpr int kParticleShotTolerance = 8;
constexpr double kParticleShotOutlierShare = 0.002;

class ParticleSystemCaptureTest : public VertexColourCaptureTest {
protected:
    void ReleaseScene() override {
        m_spRoot = nullptr;
        VertexColourCaptureTest::ReleaseScene();
    }

    NiNodePtr m_spRoot;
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
