// World effects drawn by the renderer on the OpenGL device (llvmpipe), compared with their
// reference picture (written instead when EFFECT_CAPTURE_WRITE_REFERENCE is "1"): the demo
// data's effect object loaded by the effect manager from the effect folder, placed twice
// (the second one half as large again), started together and run for two seconds of the
// project generator's fixed sequence as the field scene runs it: the manager's update,
// then the effect root's. Each effect's sparks rise from its ring and fade from yellow to
// red.

#include "data/DataServices.h"
#include "effects/Effect.h"
#include "effects/EffectMgr.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/RandomMath.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "engine/particles/NiParticleLibrary.h"
#include "engine/particles/NiParticleSystem.h"
#include "tests/client/gl/VertexColourCapture.h"
#include "tests/support/DemoDataCopy.h"
#include "tests/support/TestDataRoot.h"
#include "tools/demodata/DemoData.h"
#include "tools/particlescene/ParticleSceneWriter.h"
#include "world/FieldScene.h"

#include <cstdlib>
#include <memory>

namespace {

constexpr int kEffectShotTolerance = 8;
constexpr double kEffectShotOutlierShare = 0.002;

class EffectCaptureTest : public VertexColourCaptureTest {
protected:
    void SetUp() override {
        OrthoRendererGlTest::SetUp();
        NiAnimationInit();
        NiCollisionInit();
        NiGeometryInit();
        NiParticleInit();
        for (const DemoFile& file : DemoDataFiles()) {
            if (file.m_kPath == "ResEffect/DemoEffectObject.nif") {
                m_kRoot.WriteBytes(file.m_kPath, file.m_kBytes);
            }
        }
        GetDataServices().m_kApplicationTime = [] { return 0.0f; };
        ASSERT_TRUE(FieldScene::Instance().BuildSceneGraph());
        m_pkEffects = std::make_unique<EffectMgr>();
        m_pkEffects->Initialize();
    }
    void ReleaseScene() override {
        m_pkEffects.reset();
        FieldScene::Instance().Release();
        GetDataServices().m_kApplicationTime = nullptr;
        VertexColourCaptureTest::ReleaseScene();
        NiParticleShutdown();
        NiGeometryShutdown();
        NiCollisionShutdown();
        NiAnimationShutdown();
    }

    TestDataRoot m_kRoot{"effect_capture"};
    std::unique_ptr<EffectMgr> m_pkEffects;
};

TEST_F(EffectCaptureTest, TheDemoEffectObjectsMatchTheReference) {
    const char* pcReference = std::getenv("EFFECT_CAPTURE_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set EFFECT_CAPTURE_REFERENCE to the reference picture";
    UseVertexColourShader();
    // The effects stand along z; the camera looks along z with y up.
    const NiMatrix3 upright(NiPoint3(1, 0, 0), NiPoint3(0, 0, -1), NiPoint3(0, 1, 0));
    Effect* effects[2] = {};
    const float scales[2] = {0.02f, 0.03f};
    const float xs[2] = {-0.45f, 0.45f};
    for (int i = 0; i < 2; ++i) {
        effects[i] = m_pkEffects->CreateEffectByName("DemoEffectObject",
                                                     NiPoint3(xs[i], -0.7f, 0.0f), upright);
        ASSERT_NE(effects[i], nullptr);
        effects[i]->SetScale(scales[i]);
        effects[i]->SetLoop(true);
        m_pkEffects->StartEffect(effects[i]);
    }
    ProjectSeedRand(1);
    NiNode* root = FieldScene::Instance().GetEffectRoot();
    for (int step = 1; step <= 60; ++step) {
        const float time = static_cast<float>(step) / 30.0f;
        m_pkEffects->Update(time);
        root->Update(time);
    }
    ASSERT_EQ(m_pkEffects->GetLiveCount(), 2u) << "placed effects loop";
    for (Effect* effect : effects) {
        NiParticleSystem* system = FindParticleSystem(effect->GetPosNode());
        ASSERT_NE(system, nullptr);
        EXPECT_GT(system->GetPSysData()->GetActiveVertexCount(), 20);
        ASSERT_TRUE(m_spRenderer->RenderPoints(system));
    }

    const CaptureShot shot = Shot();
    if (CaptureWriteAsked("EFFECT_CAPTURE_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, shot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, shot, kEffectShotTolerance, kEffectShotOutlierShare);
}

} // namespace
