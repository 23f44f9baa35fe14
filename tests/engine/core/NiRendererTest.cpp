// The renderer front-ends against a renderer that records what reaches the
// implementation: the frame state machine, render target groups and their lock, drawing
// outside a frame, buffers and the renderer's drop operations.

#include "engine/core/NiLight.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiRenderedTexture.h"
#include "engine/core/NiScreenTexture.h"

#include "tests/engine/core/NifTestSupport.h"
#include "tests/engine/core/RecordingRenderer.h"

#include <gtest/gtest.h>

namespace {

// Runs the rendering front-end against a recording renderer, so a test can tell a call that was
// stopped early from one that reached the implementation. Switches such as m_bAcceptFrames or
// m_bAcceptGroups make the implementation refuse, and m_kCalls and Count show what arrived.
// Drawing depends on an order: begin a frame, begin using a render target group, draw, end the
// group, end the frame, display it. The later tests create groups, buffers and rendered textures
// against the same renderer and check which requests come back null.
class NiRendererTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_spRenderer = new RecordingRenderer;
        // The renderer has to exist first: creating a group without one gives null.
        m_spGroup = NiRenderTargetGroup::Create(1, m_spRenderer);
    }
    void TearDown() override {
        // Released in the reverse order of SetUp, so the group is gone before the renderer it was
        // created with.
        m_spGroup = nullptr;
        m_spRenderer = nullptr;
        EngineTest::TearDown();
    }

    NiPointer<RecordingRenderer> m_spRenderer;
    NiRenderTargetGroupPtr m_spGroup;
};

TEST_F(NiRendererTest, TheRendererIsTheGlobalOneWhileItLives) {
    EXPECT_EQ(NiRenderer::GetRenderer(), m_spRenderer.Get());
    // This drops the last reference and destroys the renderer while m_spGroup is still alive, so a
    // group does not keep its renderer alive.
    m_spRenderer = nullptr;
    EXPECT_EQ(NiRenderer::GetRenderer(), nullptr);
}

TEST_F(NiRendererTest, FramesGoFromBeginToEndToDisplayOnly) {
    RecordingRenderer& r = *m_spRenderer;
    EXPECT_FALSE(r.EndFrame());
    EXPECT_FALSE(r.DisplayFrame());
    EXPECT_EQ(r.GetFrameState(), NiRenderer::FRAMESTATE_OUTSIDE_FRAME);
    // Steps out of order are turned away by the front-end itself; the implementation hears nothing
    // of them.
    EXPECT_TRUE(r.m_kCalls.empty());

    EXPECT_TRUE(r.BeginFrame());
    EXPECT_FALSE(r.BeginFrame());
    EXPECT_FALSE(r.DisplayFrame());
    EXPECT_TRUE(r.EndFrame());
    EXPECT_EQ(r.GetFrameState(), NiRenderer::FRAMESTATE_WAITING_FOR_DISPLAY);
    EXPECT_FALSE(r.EndFrame());
    EXPECT_TRUE(r.DisplayFrame());
    EXPECT_EQ(r.GetFrameState(), NiRenderer::FRAMESTATE_OUTSIDE_FRAME);
    EXPECT_EQ(r.GetFrameID(), 1u);
    // Of the eight calls so far, only the three accepted ones were passed on.
    EXPECT_EQ(r.m_kCalls,
              (std::vector<std::string>{"DoBeginFrame", "DoEndFrame", "DoDisplayFrame"}));

    // A refused step keeps the state.
    r.m_bAcceptFrames = false;
    EXPECT_FALSE(r.BeginFrame());
    EXPECT_EQ(r.GetFrameState(), NiRenderer::FRAMESTATE_OUTSIDE_FRAME);
    // A frame the implementation runs itself blocks the front-end's.
    r.m_bAcceptFrames = true;
    r.m_eSecondFrameState = NiRenderer::FRAMESTATE_INSIDE_FRAME;
    EXPECT_FALSE(r.BeginFrame());
    r.m_eSecondFrameState = NiRenderer::FRAMESTATE_OUTSIDE_FRAME;
}

TEST_F(NiRendererTest, OneRenderTargetGroupAtATimeHoldingTheRendererLock) {
    RecordingRenderer& r = *m_spRenderer;
    EXPECT_FALSE(r.BeginUsingRenderTargetGroup(m_spGroup, 0)); // outside a frame
    ASSERT_TRUE(r.BeginFrame());
    EXPECT_FALSE(r.BeginUsingRenderTargetGroup(nullptr, 0));
    // With true the question is whether a group is in use; with false being inside a frame is
    // enough.
    EXPECT_FALSE(r.IsRenderTargetGroupActive(true));
    EXPECT_TRUE(r.IsRenderTargetGroupActive(false));

    EXPECT_TRUE(r.BeginUsingRenderTargetGroup(m_spGroup, 0));
    EXPECT_FALSE(r.BeginUsingRenderTargetGroup(m_spGroup, 0));
    // One lock and one hook call: none of the three refused begins so far touched the lock, not
    // even the one for the group already in use.
    EXPECT_EQ(r.GetRendererLock().GetLockCount(), 1u);
    EXPECT_EQ(r.m_iLockHooks, 1);
    EXPECT_TRUE(r.IsRenderTargetGroupActive(true));

    EXPECT_TRUE(r.EndUsingRenderTargetGroup());
    EXPECT_FALSE(r.EndUsingRenderTargetGroup());
    // The second end was refused without unlocking again, so locks and unlocks stay paired.
    EXPECT_EQ(r.GetRendererLock().GetLockCount(), 0u);
    EXPECT_EQ(r.m_iUnlockHooks, 1);

    // A refused begin releases the lock again.
    r.m_bAcceptGroups = false;
    EXPECT_FALSE(r.BeginUsingRenderTargetGroup(m_spGroup, 0));
    EXPECT_EQ(r.GetRendererLock().GetLockCount(), 0u);
    // Here the lock is taken before the implementation is asked, so both hook counts rise to 2.
    // Without the release on refusal the lock would stay held with no group to end.
    EXPECT_EQ(r.m_iLockHooks, 2);
    EXPECT_EQ(r.m_iUnlockHooks, 2);
    ASSERT_TRUE(r.EndFrame());
    EXPECT_FALSE(r.IsRenderTargetGroupActive(false)); // false outside a frame either way
}

TEST_F(NiRendererTest, DrawingOutsideAFrameReplacesTheStatesButDrawsNothing) {
    RecordingRenderer& r = *m_spRenderer;
    NiPropertyStatePtr properties = new NiPropertyState;
    NiDynamicEffectStatePtr effects = new NiDynamicEffectState;
    // The result is true although nothing is drawn, so it does not tell whether the shape reached
    // the implementation.
    EXPECT_TRUE(r.RenderShape(nullptr, properties, effects));
    EXPECT_EQ(r.GetCurrentPropertyState(), properties.Get());
    EXPECT_EQ(r.GetCurrentEffectState(), effects.Get());
    EXPECT_EQ(r.Count("DoRenderShape"), 0);

    ASSERT_TRUE(r.BeginFrame());
    EXPECT_TRUE(r.RenderShape(nullptr, nullptr, nullptr));
    EXPECT_EQ(r.Count("DoRenderShape"), 0); // no group in use
    ASSERT_TRUE(r.BeginUsingRenderTargetGroup(m_spGroup, 0));
    EXPECT_TRUE(r.RenderShape(nullptr, properties, nullptr));
    EXPECT_EQ(r.Count("DoRenderShape"), 1);
    // A null state replaces the current one like any other; it does not mean keeping the earlier
    // state.
    EXPECT_EQ(r.GetCurrentEffectState(), nullptr);

    NiPointer<NiScreenTexture> screen = new NiScreenTexture;
    screen->Draw(&r);
    EXPECT_EQ(r.Count("DoRenderScreenTexture"), 1);
    ASSERT_TRUE(r.EndUsingRenderTargetGroup());
    // The frame is still open but no group is in use, so a screen texture is skipped just as a
    // shape is and the count stays at 1.
    screen->Draw(&r);
    EXPECT_EQ(r.Count("DoRenderScreenTexture"), 1);
    ASSERT_TRUE(r.EndFrame());
}

TEST_F(NiRendererTest, WindowPointsNormaliseAgainstTheCurrentGroupsFirstBuffer) {
    RecordingRenderer& r = *m_spRenderer;
    float u = -1.0f;
    float v = -1.0f;
    EXPECT_FALSE(r.WindowPointToNormalized(400, 150, u, v));
    // The current group is set directly, so this conversion needs no open frame.
    r.m_spCurrentGroup = NiRenderTargetGroup::Create(1, &r);
    EXPECT_FALSE(r.WindowPointToNormalized(400, 150, u, v)); // no buffer: size 0
    r.m_spCurrentGroup->AttachBuffer(Ni2DBuffer::Create(800, 600), 0);
    EXPECT_TRUE(r.WindowPointToNormalized(400, 150, u, v));
    // With an 800 x 600 buffer, u = 400 / 800 = 0.5. The vertical axis is turned over: v = 1 - 150
    // / 600 = 0.75.
    EXPECT_FLOAT_EQ(u, 0.5f);
    EXPECT_FLOAT_EQ(v, 0.75f);
}

TEST_F(NiRendererTest, RenderTargetGroupsRespectTheirBufferLimits) {
    RecordingRenderer& r = *m_spRenderer;
    r.m_uiMaxBuffers = 8;
    // The renderer would allow 8 buffers, so it is the group's own lower limit that refuses 5. The
    // smart pointer around the result frees a group that is returned against expectation.
    EXPECT_EQ(NiRenderTargetGroupPtr(NiRenderTargetGroup::Create(5, &r)), nullptr);
    EXPECT_EQ(NiRenderTargetGroupPtr(NiRenderTargetGroup::Create(1, nullptr)), nullptr);
    r.m_uiMaxBuffers = 2;
    // Now the renderer's limit is the lower one: 3 is more than its 2.
    EXPECT_EQ(NiRenderTargetGroupPtr(NiRenderTargetGroup::Create(3, &r)), nullptr);
    NiRenderTargetGroupPtr group = NiRenderTargetGroup::Create(2, &r);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetBufferCount(), 2u);
    Ni2DBufferPtr buffer = Ni2DBuffer::Create(64, 32);
    // Two buffers means slots 0 and 1, so index 2 is out of range.
    EXPECT_FALSE(group->AttachBuffer(buffer, 2));
    group->SetRendererData(new NiRenderTargetGroup::RendererData);
    EXPECT_TRUE(group->AttachBuffer(buffer, 1));
    EXPECT_EQ(group->GetRendererData(), nullptr); // a buffer change drops the renderer's data
    EXPECT_EQ(group->GetWidth(1), 64u);
    // An empty slot reports size 0, and a buffer without renderer data has no pixel format, so
    // callers must expect both.
    EXPECT_EQ(group->GetWidth(0), 0u);
    EXPECT_EQ(group->GetPixelFormat(1), nullptr);
    EXPECT_EQ(group->GetDepthStencilWidth(), 0u);
}

TEST_F(NiRendererTest, AGroupForOneBufferGetsTheDepthBufferItAsksFor) {
    RecordingRenderer& r = *m_spRenderer;
    Ni2DBufferPtr colour =
        Ni2DBuffer::Create(128, 64, new RecordingRenderer::BufferData(NiPixelFormat::BGRA8888));
    ASSERT_NE(colour, nullptr);
    r.m_spDefaultDepth = NiDepthStencilBuffer::Create(
        128, 64, new RecordingRenderer::BufferData(NiPixelFormat::RGBA32));

    // The third argument chooses the source of the depth buffer: true takes the renderer's default
    // one, false has a new one made for the group.
    NiRenderTargetGroupPtr shared = NiRenderTargetGroup::Create(colour, &r, true, false);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->GetDepthStencilBuffer(), r.m_spDefaultDepth.Get());
    r.m_bDepthCompatible = false;
    shared = NiRenderTargetGroup::Create(colour, &r, true, true);
    // When the default depth buffer does not fit, the group is still created, but without a depth
    // buffer; none is made in its place.
    EXPECT_EQ(shared->GetDepthStencilBuffer(), nullptr);

    NiRenderTargetGroupPtr own = NiRenderTargetGroup::Create(colour, &r, false, true);
    ASSERT_NE(own->GetDepthStencilBuffer(), nullptr);
    // The new depth buffer takes its size from the colour buffer, 128 wide.
    EXPECT_EQ(own->GetDepthStencilWidth(), 128u);
    EXPECT_EQ(own->GetDepthStencilPixelFormat()->GetFormat(), NiPixelFormat::FORMAT_DEPTH_STENCIL);
    // Only the group with its own depth buffer searched for a format; the two that asked for the
    // default one did not.
    EXPECT_EQ(r.Count("FindClosestDepthStencilFormat 32 8"), 1);

    r.m_bAcceptBuffers = false;
    // A refused depth buffer does not fail the group. The temporary smart pointer keeps the group
    // alive until the whole expression is done, so reading from it here is valid.
    EXPECT_EQ(NiRenderTargetGroupPtr(NiRenderTargetGroup::Create(colour, &r, false, true))
                  ->GetDepthStencilBuffer(),
              nullptr);
    EXPECT_EQ(NiRenderTargetGroupPtr(NiRenderTargetGroup::Create(nullptr, &r, false, true)),
              nullptr);
}

TEST_F(NiRendererTest, BuffersNeedValidDataAndADepthStencilFormat) {
    EXPECT_EQ(Ni2DBufferPtr(Ni2DBuffer::Create(4, 4, nullptr)), nullptr);
    // The false marks the data as not valid, and a buffer is refused for that just as for missing
    // data.
    EXPECT_EQ(Ni2DBufferPtr(Ni2DBuffer::Create(
                  4, 4, new RecordingRenderer::BufferData(NiPixelFormat::RGBA32, false))),
              nullptr);
    EXPECT_EQ(NiDepthStencilBufferPtr(
                  NiDepthStencilBuffer::Create(4, 4, m_spRenderer, NiPixelFormat::RGBA32)),
              nullptr);

    Ni2DBufferPtr bare = Ni2DBuffer::Create(4, 4);
    Ni2DBufferPtr backed =
        Ni2DBuffer::Create(4, 4, new RecordingRenderer::BufferData(NiPixelFormat::RGBA32));
    EXPECT_FALSE(bare->FastCopy(backed, nullptr, 0, 0));
    EXPECT_TRUE(backed->FastCopy(backed, nullptr, 0, 0));
    // The copy involving the bare buffer failed before it reached the renderer, so only the second
    // one is counted.
    EXPECT_EQ(m_spRenderer->Count("FastCopy"), 1);
    // This buffer already has its data, so the call succeeds even with a null renderer.
    EXPECT_TRUE(backed->CreateRendererData(nullptr));
}

TEST_F(NiRendererTest, RenderedTexturesNeedPowersOfTwoUnlessTheRendererAllowsOthers) {
    RecordingRenderer& r = *m_spRenderer;
    // 100 is not a power of two, and a size of 0 is refused as well.
    EXPECT_EQ(NiRenderedTexturePtr(NiRenderedTexture::Create(100, 64, &r)), nullptr);
    EXPECT_EQ(NiRenderedTexturePtr(NiRenderedTexture::Create(0, 64, &r)), nullptr);
    // Each side must be a power of two, but the two need not be equal.
    NiRenderedTexturePtr square = NiRenderedTexture::Create(128, 64, &r);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->GetWidth(), 128u);
    EXPECT_EQ(square->GetHeight(), 64u);
    for (std::uint32_t flag :
         {NiRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT, NiRenderer::CAPS_NONPOW2_TEXT}) {
        // Assigned rather than added, so each flag is tried alone and either one is enough to
        // allow 100 x 64.
        r.m_uiFlags = flag;
        EXPECT_NE(NiRenderedTexturePtr(NiRenderedTexture::Create(100, 64, &r)), nullptr) << flag;
    }
    r.m_bAcceptTextures = false;
    // The size is a valid one, so this null comes from the renderer's refusal.
    EXPECT_EQ(NiRenderedTexturePtr(NiRenderedTexture::Create(128, 64, &r)), nullptr);
    EXPECT_EQ(NiRenderedTexturePtr(NiRenderedTexture::Create(128, 64, nullptr)), nullptr);
}

TEST_F(NiRendererTest, DestroyedObjectsAndReleasedScenesLetTheRendererDropItsData) {
    {
        NiPointer<NiMaterialProperty> material = new NiMaterialProperty;
        NiPointer<NiScreenTexture> screen = new NiScreenTexture;
    }
    // Both objects died at the end of the block above. Nobody handed them a renderer, so they
    // reach it through the global one.
    EXPECT_EQ(m_spRenderer->Count("PurgeMaterial"), 1);
    EXPECT_EQ(m_spRenderer->Count("PurgeScreenTextureRendererData"), 1);

    NiPointer<NiNode> root = new NiNode;
    NiPointer<NiNode> child = new NiNode;
    root->AttachChild(child);
    child->AddProperty(new NiMaterialProperty);
    NiPointer<NiAmbientLight> light = new NiAmbientLight;
    root->AttachEffect(light);
    // Releasing walks the tree: it finds the material on the child and the light on the root. All
    // objects are still alive at the checks below, so the material count going from 1 to 2 comes
    // from this call and not from a destructor.
    root->ReleaseRendererData(m_spRenderer);
    EXPECT_EQ(m_spRenderer->Count("PurgeMaterial"), 2);
    EXPECT_EQ(m_spRenderer->Count("PurgeEffect"), 1);
}

} // namespace
