// The golden image of an idling character on the OpenGL device (llvmpipe): the generated
// Joker model (its line idles on the plain idle code) is loaded through the model cache
// and shaded by the cartoon shading, returned to idle and stepped half a second into its
// idle, then drawn and compared with reference/ActorIdle.png with a per-channel tolerance.
// With ACTOR_IDLE_WRITE_REFERENCE=1 the test writes the reference instead; a changed
// reference is a reviewed change.
//
// The shader folder holds the demo data's skinned character effects, loaded by the
// start-up's shader step: the body's skinned, textured parts get the outlined base-map
// shader, a black outline around the lit figure. The face, eyes and hair are not skinned:
// they go to the toon register, whose outline programs this folder does not hold, so they
// show no outline here.

#include "actors/ActorModelCache.h"
#include "actors/CarToonShader.h"
#include "actors/Char.h"
#include "app/ShaderFolder.h"
#include "data/ActorTables.h"
#include "data/DataFileCheckList.h"
#include "data/RowScanTables.h"
#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiCullAndRender.h"
#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiVisibleArray.h"
#include "engine/devices/NiPNGWriter.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "engine/renderer_dx9/NiD3DShaderFactory.h"
#include "engine/renderer_dx9/NiD3DShaderProgramFactory.h"
#include "platform/Log.h"
#include "tests/engine/renderer_dx9/gl/OrthoRendererFixture.h"
#include "tests/support/ReferencePicture.h"
#include "tests/support/TestDataRoot.h"
#include "tools/demodata/CharModelWriter.h"
#include "tools/demodata/DemoSkinningEffects.h"
#include "tools/zrn/ZrnWriter.h"
#include "world/WdFadeNode.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCharIdleShotTolerance = 24;
constexpr double kCharIdleShotOutlierShare = 0.01;
constexpr std::uint8_t kCharIdleClass = 21; // the Joker line idles on 101000
constexpr float kCharIdleOutlineWidth = 0.08f;

class CharIdleGlTest : public OrthoRendererGlTest {
protected:
    void SetUp() override {
        OrthoRendererGlTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        NiGeometryInit();
        NiAnimationInit();
        NiCollisionInit();
        DataFileCheckList::Instance().Reset();
        m_pkRoot = std::make_unique<TestDataRoot>("actor_idle_gl");
        for (const charmodel::File& file : charmodel::BuildClassFolder("Joker", true)) {
            m_pkRoot->WriteBytes(file.m_kPath, file.m_kBytes);
        }
        ZrnWriter classes(CharClass::kTableId);
        for (int i = 0; i < 28; ++i) {
            ZrnRowBuilder row(64);
            row.U8(0, static_cast<std::uint8_t>(i));
            if (i == kCharIdleClass) {
                row.Text(5, 16, "Joker");
            }
            classes.AddRow(row);
        }
        m_pkRoot->WriteBytes("ResSystem/ClassName.zrn", classes.Build());
        ASSERT_TRUE(CharClass::Load("ResSystem\\ClassName.zrn"));
        m_pkRoot->WriteText(std::string("shader/") + kDemoSkinningEffectFile, kDemoSkinningEffect);
        // The folder has no binary shader library: its loader's message is expected.
        const platform::LogSink previous =
            platform::SetLogSink([](platform::LogLevel, std::string_view) {});
        const bool loaded = LoadShaderFolder(nullptr);
        platform::SetLogSink(previous);
        ASSERT_TRUE(loaded);
        ASSERT_TRUE(CarToonShader::GetInstance().SetOutline(true));
        // The figure is scaled down into the small picture: so is the outline width (in
        // world units), to about one and a half pixels.
        const float width = kCharIdleOutlineWidth;
        ASSERT_TRUE(SetGlobalShaderConstant("OutlineWidth", sizeof(width), &width));
        m_pkCache = std::make_unique<ActorModelCache>();
    }

    void ReleaseScene() override {
        m_pkChar.reset();
        m_pkCache.reset();
        m_spCamera = nullptr;
        ReleaseToonShading();
        NiD3DShaderProgramFactory::ClearProgramDirectory();
        CharClass::ReleaseInstance();
        m_pkRoot.reset();
        NiCollisionShutdown();
        NiAnimationShutdown();
        NiGeometryShutdown();
    }

    std::unique_ptr<TestDataRoot> m_pkRoot;
    std::unique_ptr<ActorModelCache> m_pkCache;
    std::unique_ptr<Char> m_pkChar;
    NiPointer<NiCamera> m_spCamera;
};

TEST_F(CharIdleGlTest, AnIdlingCartoonShadedCharacterDrawsItsGoldenImage) {
    const char* reference = std::getenv("ACTOR_IDLE_REFERENCE");
    ASSERT_NE(reference, nullptr) << "set ACTOR_IDLE_REFERENCE to the reference picture";

    m_pkChar = std::make_unique<Char>();
    Char& actor = *m_pkChar;
    const std::uint8_t appearance[4] = {static_cast<std::uint8_t>(kCharIdleClass << 2 | 0x80), 0, 0, 0};
    actor.GetShape().SetClassByte(kCharIdleClass);
    actor.SetShapeData(appearance, nullptr);
    ASSERT_TRUE(actor.LoadModel(false, ActorModelCache::MODE_GAME));
    ASSERT_NE(actor.GetActorManager(), nullptr);
    // The body's skinned parts took the outlined shader of the shader folder.
    auto* body = NiDynamicCast<NiGeometry>(actor.GetRootNode()->GetObjectByName("BodyMesh0"));
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->GetShader(), nullptr);
    EXPECT_STREQ(body->GetShader()->GetName(), "FxSkinningBaseMapWithOutLine");

    actor.ReturnToIdle(false);
    EXPECT_EQ(actor.GetCurrentCode(), 101000);
    // A fixed phase: the random start phase is for crowds, the picture wants one pose.
    actor.SetActorClock(0.0f);
    actor.GetActorManager()->GetSequence(101000)->SetTimeOffset(0.0f);
    for (const float time : {0.0f, 0.25f, 0.5f}) {
        actor.Update(time);
        // The animation step (which the char's SetEffectRoot skips for a char out of sight,
        // as this one is: it stands on no map).
        actor.GetActorManager()->Update(time);
        actor.GetRootNode()->Update(time);
    }
    EXPECT_EQ(actor.GetActorManager()->GetCurrentSequenceID(), 101000u);

    // The eyes the binding hid open with the first blink state.
    actor.GetShape().SetEyeState(0x10);
    // The model stands on its +Z; the loading turned its front toward the char's +Y: the
    // root turns it to face the camera (which looks down +Z with +Y up) and scales it into
    // the view.
    WdFadeNode* root = actor.GetRootNode();
    root->SetAppCulled(false);
    NiMatrix3 turn;
    turn.SetCol(0, NiPoint3(1.0f, 0.0f, 0.0f));
    turn.SetCol(1, NiPoint3(0.0f, 0.0f, -1.0f));
    turn.SetCol(2, NiPoint3(0.0f, 1.0f, 0.0f));
    root->SetRotate(turn);
    root->SetScale(1.0f / 34.0f);
    root->SetTranslate(NiPoint3(0.0f, -0.85f, 0.0f));
    // The scene has no lights: the figure glows in a light colour so that a dark outline
    // would show around it.
    NiPointer<NiMaterialProperty> glow = new NiMaterialProperty;
    glow->SetEmittance(NiColor(0.85f, 0.75f, 0.55f));
    root->AddProperty(glow);
    root->UpdateProperties();
    root->Update(0.5f);

    m_spCamera = new NiCamera;
    NiFrustum frustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 100.0f);
    frustum.m_bOrtho = true;
    m_spCamera->SetViewFrustum(frustum);
    NiMatrix3 look;
    look.SetCol(0, NiPoint3(0.0f, 0.0f, 1.0f));
    look.SetCol(1, NiPoint3(0.0f, 1.0f, 0.0f));
    look.SetCol(2, NiPoint3(-1.0f, 0.0f, 0.0f));
    m_spCamera->SetRotate(look);
    m_spCamera->SetTranslate(NiPoint3(0.0f, 0.0f, -10.0f));
    m_spCamera->Update(0.0f);
    // The model was loaded inside the fixture's frame: what its shading queued for packing
    // is packed here, as the start of the next frame would.
    m_spRenderer->PerformPrecache();
    NiVisibleArray visible;
    NiCullingProcess culler(&visible);
    NiCullAndRenderScene(m_spCamera, root, culler, &visible);
    EXPECT_GE(visible.GetCount(), 5u) << "the body's three parts, the face and the eyes";

    const std::vector<std::uint32_t> pixels = ReadBackBuffer();
    std::vector<std::uint8_t> rgb;
    for (const std::uint32_t pixel : pixels) {
        rgb.push_back(static_cast<std::uint8_t>(pixel >> 16));
        rgb.push_back(static_cast<std::uint8_t>(pixel >> 8));
        rgb.push_back(static_cast<std::uint8_t>(pixel));
    }
    const char* write = std::getenv("ACTOR_IDLE_WRITE_REFERENCE");
    if (write && std::string(write) == "1") {
        ASSERT_TRUE(NiWritePNGFile(reference, kSize, kSize, rgb));
        GTEST_SKIP() << "reference written to " << reference;
    }
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    std::vector<std::uint8_t> want;
    ASSERT_TRUE(ReadReferencePicture(reference, w, h, want)) << reference;
    ASSERT_EQ(w, kSize);
    ASSERT_EQ(h, kSize);
    const std::size_t outliers = CountPixelsOffReference(want, rgb, kCharIdleShotTolerance);
    EXPECT_LE(static_cast<double>(outliers) / (double(w) * h), kCharIdleShotOutlierShare)
        << outliers << " pixels differ";
}

} // namespace
