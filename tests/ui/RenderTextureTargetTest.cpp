// The render-to-texture target on the recording null device: its texture and camera, a
// pass as a frame of its own drawn into the texture (cleared to the background, without
// the renderer's sorter, through the target's camera for the toon outline), and the
// passes that must not touch the renderer at all.

#include "ui/RenderTextureTarget.h"
#include "app/ShaderFolder.h"
#include "engine/core/NiAccumulator.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/renderer_dx9/NiD3DShaderProgramFactory.h"
#include "platform/Log.h"
#include "tests/support/TestDataRoot.h"
#include "tests/ui/WinRendererFixture.h"

#include <string>
#include <vector>

namespace {

// Records the toon outline camera seen while the pass culls it, and whether a sorter ran.
class WatchNode : public NiNode {
public:
    void OnVisible(NiCullingProcess& kCuller) override {
        WdRkToonExtraData* pkToon = GetToonData();
        // The toon data exists only while toon shading is loaded; without it the recorded camera
        // is null.
        m_pkToonCamera = pkToon ? pkToon->m_pCamera : nullptr;
        ++m_uiVisits;
        // The base class goes on to the children. Without this call the quad under the node would
        // not be reached and the pass would draw nothing.
        NiNode::OnVisible(kCuller);
    }
    NiCamera* m_pkToonCamera = nullptr;
    std::uint32_t m_uiVisits = 0;
};

// Counts the calls that start a sort or hand over objects, so a count of 0 after a pass proves the
// renderer's sorter was left out of it.
class TargetCountingSorter : public NiAccumulator {
public:
    void BeginSorting(const NiCamera* pkCamera) override {
        ++m_uiUses;
        NiAccumulator::BeginSorting(pkCamera);
    }
    void AddVisibleObjects(const NiVisibleArray&) override { ++m_uiUses; }
    std::uint32_t m_uiUses = 0;
};

class RenderTextureTargetTest : public NullRendererTest {
protected:
    void SetUp() override {
        NullRendererTest::SetUp();
        ASSERT_NE(CreateWindowed(), nullptr);
        m_spScene = new WatchNode();
        // The quad reaches from -8 to 8 on both axes, well inside the target's view of about -16
        // to 16, so culling keeps it.
        m_spScene->AttachChild(MakeQuad(-8.0f, -8.0f, 16.0f, 16.0f));
        // The properties, effects and world transforms have to be up to date before the scene is
        // culled and drawn; attaching a child does not do this by itself.
        m_spScene->UpdateProperties();
        m_spScene->UpdateEffects();
        m_spScene->Update(0.0f, false);
    }
    void TearDown() override {
        // The target goes before the base class takes the renderer down, because it works with
        // that renderer.
        m_spTarget.reset();
        m_spScene = nullptr;
        NullRendererTest::TearDown();
    }

    NiPointer<WatchNode> m_spScene;
    std::unique_ptr<RenderTextureTarget> m_spTarget;
};

TEST_F(RenderTextureTargetTest, NewMakesASquareTextureOfTwoToTheNAndAThirtyTwoPixelView) {
    // Exponents 5 and 8 give textures of 32 and 256 pixels. The target from the last round stays,
    // so the view checks after the loop show that it is 32 x 32 units even for the larger texture.
    for (const std::uint32_t n : {5u, 8u}) {
        m_spTarget = RenderTextureTarget::New(m_spRenderer, n);
        ASSERT_NE(m_spTarget, nullptr) << n;
        ASSERT_NE(m_spTarget->GetTexture(), nullptr);
        EXPECT_EQ(m_spTarget->GetTexture()->GetWidth(), 1u << n);
        EXPECT_EQ(m_spTarget->GetTexture()->GetHeight(), 1u << n);
        ASSERT_NE(m_spTarget->GetTargetGroup(), nullptr);
        // The group draws straight into the texture's own buffer, so nothing has to be copied
        // after a pass.
        EXPECT_EQ(m_spTarget->GetTargetGroup()->GetBuffer(0),
                  m_spTarget->GetTexture()->GetBuffer());
        EXPECT_EQ(m_spTarget->GetRenderer(), m_spRenderer);
    }
    const NiTexture::FormatPrefs kPrefs = m_spTarget->GetTexture()->GetFormatPrefs();
    EXPECT_EQ(kPrefs.m_ePixelLayout, 2u);
    EXPECT_EQ(kPrefs.m_eMipMapped, 3u);
    EXPECT_EQ(kPrefs.m_eAlphaFmt, 2u);

    // The view: 32 x 32 with pixel centres on whole coordinates, seen from z = -100
    // along +z, up along -y.
    const NiCamera* pkCamera = m_spTarget->GetCamera();
    ASSERT_NE(pkCamera, nullptr);
    const NiFrustum& kFrustum = pkCamera->GetViewFrustum();
    // -15.5 to 16.5 is 32 units. Split into 32 pixels, the first covers -15.5 to -14.5 and has its
    // centre at -15, a whole number.
    EXPECT_FLOAT_EQ(kFrustum.m_fLeft, -15.5f);
    EXPECT_FLOAT_EQ(kFrustum.m_fRight, 16.5f);
    EXPECT_FLOAT_EQ(kFrustum.m_fTop, 15.5f);
    EXPECT_FLOAT_EQ(kFrustum.m_fBottom, -16.5f);
    EXPECT_FLOAT_EQ(kFrustum.m_fFar, 10000.0f);
    EXPECT_TRUE(kFrustum.m_bOrtho);
    EXPECT_EQ(pkCamera->GetWorldLocation(), NiPoint3(0.0f, 0.0f, -100.0f));
    EXPECT_EQ(pkCamera->GetWorldDirection(), NiPoint3(0.0f, 0.0f, 1.0f));
    // With up along -y, the frustum's top of 15.5 lies at y = -15.5 and its bottom at y = 16.5, so
    // y grows downwards as in screen coordinates.
    EXPECT_EQ(pkCamera->GetWorldUpVector(), NiPoint3(0.0f, -1.0f, 0.0f));
    const NiColorA& kBackground = m_spTarget->GetBackground();
    EXPECT_EQ(kBackground, NiColorA(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(RenderTextureTargetTest, NewRefusesWhatCannotBeMade) {
    EXPECT_EQ(RenderTextureTarget::New(nullptr, 5), nullptr);
    EXPECT_EQ(RenderTextureTarget::New(m_spRenderer, RenderTextureTarget::kMaxSizeExponent + 1),
              nullptr);
    // The exponent has to be refused before it is used in a shift: shifting a 32-bit value by 32
    // is undefined in C++, and 31 would ask for a side of 2147483648 pixels.
    EXPECT_EQ(RenderTextureTarget::New(m_spRenderer, 31), nullptr);
    EXPECT_EQ(RenderTextureTarget::New(m_spRenderer, 32), nullptr);
}

TEST_F(RenderTextureTargetTest, APassIsAFrameOfItsOwnDrawnIntoTheTexture) {
    m_spTarget = RenderTextureTarget::New(m_spRenderer, 5);
    ASSERT_NE(m_spTarget, nullptr);
    m_spTarget->SetScene(m_spScene);
    // A sorter and a blue background are set on the renderer so that both differ from what the
    // pass uses; otherwise a pass that failed to restore them would go unnoticed.
    NiPointer<TargetCountingSorter> spSorter = new TargetCountingSorter();
    m_spRenderer->SetAccumulator(spSorter);
    m_spRenderer->SetBackgroundColor(NiColorA(0.0f, 0.0f, 1.0f, 1.0f));
    // Cleared after the target is made, so that the counts below cover the calls of the pass
    // alone.
    m_spLog->Clear();
    const std::uint32_t uiFrames = m_spRenderer->GetFrameID();

    ASSERT_TRUE(m_spTarget->Render());
    EXPECT_EQ(m_spScene->m_uiVisits, 1u);
    EXPECT_EQ(m_spLog->Matching("BeginScene()").size(), 1u);
    // Only the texture was drawn, so the renderer has nothing to present.
    EXPECT_TRUE(m_spLog->Matching("Present()").empty());
    EXPECT_EQ(m_spRenderer->GetFrameID(), uiFrames + 1);
    EXPECT_EQ(m_spRenderer->GetFrameState(), NiRenderer::FRAMESTATE_OUTSIDE_FRAME);
    // The texture is the target, cleared whole (colour and depth; stencil where the
    // depth buffer has one) to opaque red, and the view is its 32 x 32 pixels.
    EXPECT_FALSE(m_spLog->Matching("SetRenderTarget(0, surface)").empty());
    const std::vector<std::string> kClears = m_spLog->Matching("Clear(1 [0 0 32 32], ");
    ASSERT_EQ(kClears.size(), 1u);
    // The flags are the hexadecimal number after "], ", three characters on. Bits 1 and 2 are
    // Direct3D's colour and depth clears; masking with 3 lets the stencil bit 4 come or go, as 7 &
    // 3 is still 3.
    const std::string kFlags = kClears[0].substr(kClears[0].find("], ") + 3);
    EXPECT_EQ(std::stoul(kFlags, nullptr, 16) & 3u, 3u) << kClears[0];
    // The colour is in ARGB order, so the target's background (1, 0, 0, 1) becomes 0xFFFF0000;
    // after it come depth 1 and stencil 0.
    EXPECT_NE(kClears[0].find(", 0xFFFF0000, 1, 0)"), std::string::npos) << kClears[0];
    EXPECT_FALSE(m_spLog->Matching("SetViewport(0, 0, 32, 32").empty());
    EXPECT_EQ(m_spLog->Matching("DrawIndexedPrimitive").size(), 1u);
    // The sorter sat the pass out and is back; the application's background is too.
    EXPECT_EQ(spSorter->m_uiUses, 0u);
    EXPECT_EQ(m_spRenderer->GetAccumulator(), spSorter);
    NiColorA kBackground;
    m_spRenderer->GetBackgroundColor(kBackground);
    EXPECT_EQ(kBackground, NiColorA(0.0f, 0.0f, 1.0f, 1.0f));
    m_spRenderer->SetAccumulator(nullptr);
}

TEST_F(RenderTextureTargetTest, TheToonOutlineUsesTheTargetCameraDuringThePassOnly) {
    TestDataRoot kRoot{"render_target_toon"};
    // The log is silenced while the shader folder loads from the test's data root, and the
    // previous sink is put back right after.
    platform::LogSink kPrevious = platform::SetLogSink([](platform::LogLevel, std::string_view) {});
    NiCameraPtr spSceneCamera = new NiCamera();
    // Loading makes spSceneCamera the toon outline's camera. This is the value the pass must put
    // back.
    ASSERT_TRUE(LoadShaderFolder(spSceneCamera));
    platform::SetLogSink(kPrevious);

    m_spTarget = RenderTextureTarget::New(m_spRenderer, 5);
    ASSERT_NE(m_spTarget, nullptr);
    NiCameraPtr spOwnCamera = new NiCamera();
    m_spTarget->SetCamera(spOwnCamera);
    m_spTarget->SetScene(m_spScene);
    ASSERT_TRUE(m_spTarget->Render());
    // The node recorded this during culling. The line after it reads the toon data once the pass
    // is over, so the two together show the swap and its return.
    EXPECT_EQ(m_spScene->m_pkToonCamera, spOwnCamera);
    EXPECT_EQ(GetToonData()->m_pCamera, spSceneCamera);

    // The toon data and the shader program directory are shared by the whole process, so they are
    // cleared here for the tests that follow.
    ReleaseToonShading();
    NiD3DShaderProgramFactory::ClearProgramDirectory();
}

// Each case leaves a part out or runs inside a frame: the pass does nothing at all.
TEST_F(RenderTextureTargetTest, AMissingPartOrAFrameInProgressLeavesTheRendererUntouched) {
    m_spTarget = RenderTextureTarget::New(m_spRenderer, 5);
    ASSERT_NE(m_spTarget, nullptr);
    NiColorA kBefore;
    m_spRenderer->GetBackgroundColor(kBefore);

    RenderTextureTarget kBare; // no renderer, no group
    kBare.SetScene(m_spScene);
    struct Case {
        const char* m_pcName;
        RenderTextureTarget* m_pkTarget;
        bool m_bScene;
        bool m_bCamera;
        bool m_bInsideFrame;
    };
    const Case kCases[] = {
        {"no scene", m_spTarget.get(), false, true, false},
        {"no camera", m_spTarget.get(), true, false, false},
        {"no renderer or group", &kBare, true, true, false},
        {"inside a frame", m_spTarget.get(), true, true, true},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // This reference keeps the camera alive when the target lets it go below, so it can be put
        // back at the end of the round for the next case.
        NiCameraPtr spCamera = kCase.m_pkTarget->GetCamera();
        kCase.m_pkTarget->SetScene(kCase.m_bScene ? m_spScene.Get() : nullptr);
        if (!kCase.m_bCamera) {
            kCase.m_pkTarget->SetCamera(nullptr);
        }
        if (kCase.m_bInsideFrame) {
            // The frame is opened before the state and frame number are read and the log is
            // cleared, so a difference found below comes from Render alone.
            ASSERT_TRUE(m_spRenderer->BeginFrame());
        }
        const std::int32_t iState = m_spRenderer->GetFrameState();
        const std::uint32_t uiFrames = m_spRenderer->GetFrameID();
        m_spLog->Clear();
        EXPECT_FALSE(kCase.m_pkTarget->Render());
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(m_spLog->GetLines().empty()) << m_spLog->GetLines().front();
        EXPECT_EQ(m_spRenderer->GetFrameState(), iState);
        EXPECT_EQ(m_spRenderer->GetFrameID(), uiFrames);
        NiColorA kAfter;
        m_spRenderer->GetBackgroundColor(kAfter);
        EXPECT_EQ(kAfter, kBefore);
        // The count is never reset between the cases, so it also shows that no earlier case
        // reached the scene.
        EXPECT_EQ(m_spScene->m_uiVisits, 0u);
        if (kCase.m_bInsideFrame) {
            // Closes the frame this case opened, so the renderer is outside a frame again before
            // the test ends.
            m_spRenderer->EndFrame();
            m_spRenderer->DisplayFrame();
        }
        kCase.m_pkTarget->SetCamera(spCamera);
    }
}

} // namespace
