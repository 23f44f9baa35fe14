/*
 * Drives the renderer on a null Direct3D 9 device through frames, render target groups, resets and
 * device loss, and judges it mostly by the calls that reach the device's log. A frame runs
 * BeginFrame, then one or more groups begun and ended, then EndFrame and DisplayFrame, and the
 * tests keep to that order because the renderer refuses a new frame before the display. The log is
 * shared state and is cleared just before the step under test, so that setup calls do not count.
 * Bound render targets are recorded statically in NiDX92DBufferData, which is why several tests
 * look for calls that must be absent.
 */
#include "tests/engine/renderer_dx9/NullRendererFixture.h"

#include "engine/renderer_dx9/NiDX92DBufferData.h"
#include "engine/renderer_dx9/NiDX9PixelFormats.h"

#include <algorithm>

namespace {

// The renderer's clear, which the engine reaches only through its own wrappers.
struct ClearAccess : NiDX9Renderer {
    // Naming the member through a derived struct makes a protected function reachable, while the
    // resulting pointer still has the base class's type. It can therefore be called on the real
    // renderer, and no ClearAccess object is ever created here.
    static auto Get() { return &ClearAccess::DoClearBuffer; }
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// The position of the first line beginning with `start`, or the line count.
std::size_t IndexOf(const std::vector<std::string>& lines, const std::string& start) {
    // Compares just the first start.size() characters, so callers can leave out arguments and
    // results they do not care about. The line count serves as the not found value and is out of
    // range on purpose: callers check against it before comparing positions.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].compare(0, start.size(), start) == 0) {
            return i;
        }
    }
    return lines.size();
}

} // namespace

class FrameCycleTest : public NullRendererTest {
protected:
    // The base set-up has to run first, since it prepares what CreateWindowed uses. Creating the
    // renderer makes device calls of its own, so the log is cleared at the end and every test
    // starts from an empty one.
    void SetUp() override {
        NullRendererTest::SetUp();
        ASSERT_NE(CreateWindowed(NiDX9Renderer::CREATE_STENCIL), nullptr)
            << NiDX9Renderer::GetLastErrorString();
        m_spLog->Clear();
    }

    // A render-target texture of the device with its buffer.
    Ni2DBufferPtr MakeTextureBuffer(std::uint32_t width, std::uint32_t height) {
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(
            m_spRenderer->GetD3DDevice()->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET,
                                                        D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture),
            D3D_OK);
        Ni2DBufferPtr buffer;
        EXPECT_NE(NiDX9TextureBufferData::Create(texture, buffer), nullptr);
        // Drops the reference from CreateTexture. The buffer is used after this, so its renderer
        // data has to keep the texture's surface alive by itself.
        texture->Release();
        return buffer;
    }

    // Returns null when the device refuses the format, so callers check the result before
    // attaching it. The default size matches the 800 by 600 back buffer.
    NiDepthStencilBufferPtr MakeDepthBuffer(D3DFORMAT format, std::uint32_t width = 800,
                                            std::uint32_t height = 600) {
        NiPixelFormat pixelFormat;
        D3DFormatToPixelFormat(format, pixelFormat);
        return NiDepthStencilBuffer::Create(width, height, m_spRenderer, pixelFormat);
    }

    std::size_t Count(const std::string& start) const { return m_spLog->Matching(start).size(); }
};

TEST_F(FrameCycleTest, ClearRectangleIsFractionsOfTheTargetWithYUpward) {
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    // Flags of 0 begin the group without clearing, so that the one clear in the log is the
    // explicit one below.
    ASSERT_TRUE(
        m_spRenderer->BeginUsingRenderTargetGroup(m_spRenderer->GetDefaultRenderTargetGroup(), 0));
    m_spLog->Clear();
    // The order is left, right, top, bottom, with y measured from the bottom. On an 800 by 600
    // target, x runs from 0.25 * 800 = 200 to 0.75 * 800 = 600, and y from (1 - 0.75) * 600 = 150
    // to (1 - 0.25) * 600 = 450.
    const NiRect<float> rect(0.25f, 0.75f, 0.75f, 0.25f);
    (m_spRenderer.Get()->*ClearAccess::Get())(&rect, 1);
    const std::vector<std::string> lines = m_spLog->GetLines();
    ASSERT_EQ(lines.size(), 2u) << Joined(lines);
    // Direct3D limits a clear to the current viewport, so the viewport is first set to the whole
    // target. With a smaller one left over from earlier drawing, part of the rectangle would stay
    // uncleared.
    EXPECT_EQ(lines[0], "SetViewport(0, 0, 800, 600, 0, 1) -> D3D_OK");
    EXPECT_EQ(lines[1], "Clear(1 [200 150 600 450], 0x1, 0xFF808080, 1, 0) -> D3D_OK");
    EXPECT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    EXPECT_TRUE(m_spRenderer->EndFrame());
    EXPECT_TRUE(m_spRenderer->DisplayFrame());
}

TEST_F(FrameCycleTest, ClearFlagsFollowTheDepthFormatsPlanes) {
    struct Case {
        D3DFORMAT m_eDepth;
        std::uint32_t m_uiEngineFlags;
        const char* m_pcExpected;
    };
    // Asking to clear a plane that the target lacks makes Direct3D fail the whole call, so missing
    // planes are taken out of the flags. D24X8 has no stencil and turns 6 into 2; without any
    // depth buffer 7 becomes 1.
    const Case cases[] = {
        {D3DFMT_D24X8, 6, "Clear(1 [0 0 800 600], 0x2,"},
        {D3DFMT_D24S8, 6, "Clear(1 [0 0 800 600], 0x6,"},
        {D3DFMT_D24S8, 7, "Clear(1 [0 0 800 600], 0x7,"},
        {D3DFMT_UNKNOWN, 7, "Clear(1 [0 0 800 600], 0x1,"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh group around the same back buffer, so the depth buffer is the
        // only difference between them.
        NiRenderTargetGroupPtr group = NiRenderTargetGroup::Create(1, m_spRenderer);
        group->AttachBuffer(m_spRenderer->GetDefaultBackBuffer(), 0);
        if (c.m_eDepth != D3DFMT_UNKNOWN) {
            NiDepthStencilBufferPtr depth = MakeDepthBuffer(c.m_eDepth);
            ASSERT_NE(depth, nullptr);
            group->AttachDepthStencilBuffer(depth);
        }
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        m_spLog->Clear();
        ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(group, c.m_uiEngineFlags));
        const std::vector<std::string> clears = m_spLog->Matching("Clear(");
        ASSERT_EQ(clears.size(), 1u);
        // Compares the beginning of the line up to the flags; colour, depth and stencil values
        // after them are not of interest here.
        EXPECT_EQ(clears[0].compare(0, std::string(c.m_pcExpected).size(), c.m_pcExpected), 0)
            << clears[0];
        EXPECT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
        EXPECT_TRUE(m_spRenderer->EndFrame());
        EXPECT_TRUE(m_spRenderer->DisplayFrame());
    }
}

// Ending an on-screen group queues its buffer for display. Using the same group twice in a frame
// must not queue it twice, since a second present would show the back buffer after its contents
// were given away.
TEST_F(FrameCycleTest, AGroupEndedTwicePresentsOnce) {
    NiRenderTargetGroup* group = m_spRenderer->GetDefaultRenderTargetGroup();
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(group, 1));
        ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    }
    EXPECT_EQ(m_spRenderer->GetDisplayListCount(), 1u);
    ASSERT_TRUE(m_spRenderer->EndFrame());
    ASSERT_TRUE(m_spRenderer->DisplayFrame());
    EXPECT_EQ(Count("Present("), 1u);
    EXPECT_EQ(m_spRenderer->GetDisplayListCount(), 0u);
    // Both uses of the group share one scene, which belongs to the frame and not to the group.
    EXPECT_EQ(m_spLog->Matching("BeginScene(").size(), 1u);
    EXPECT_EQ(m_spLog->Matching("EndScene(").size(), 1u);
}

TEST_F(FrameCycleTest, AFrameThatIsNotDisplayedDropsItsQueue) {
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(
        m_spRenderer->BeginUsingRenderTargetGroup(m_spRenderer->GetDefaultRenderTargetGroup(), 0));
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(m_spRenderer->EndFrame());
    EXPECT_EQ(m_spRenderer->GetDisplayListCount(), 1u);
    // The base refuses a new frame before the display; the next frame drops the queue.
    EXPECT_FALSE(m_spRenderer->BeginFrame());
    // This display hands the queued buffer to the device and completes the first frame, after
    // which BeginFrame is accepted again.
    ASSERT_TRUE(m_spRenderer->DisplayFrame());
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    EXPECT_EQ(m_spRenderer->GetDisplayListCount(), 0u);
    ASSERT_TRUE(m_spRenderer->EndFrame());
    ASSERT_TRUE(m_spRenderer->DisplayFrame());
    // The one present comes from the first DisplayFrame. The second frame ends no group, so it has
    // nothing queued to show.
    EXPECT_EQ(Count("Present("), 1u);
}

TEST_F(FrameCycleTest, BindRecordsSkipCallsThatChangeNothing) {
    IDirect3DDevice9* device = m_spRenderer->GetD3DDevice();
    Ni2DBufferPtr buffer = MakeTextureBuffer(64, 64);
    auto* data = static_cast<NiDX92DBufferData*>(buffer->GetRendererData());
    m_spLog->Clear();
    EXPECT_TRUE(data->SetRenderTarget(device, 2));
    // The second bind finds the surface already recorded at index 2 and reports success without
    // calling the device, which leaves one call in the log.
    EXPECT_TRUE(data->SetRenderTarget(device, 2));
    EXPECT_EQ(Count("SetRenderTarget(2, surface)"), 1u);
    // Four buffers per group on this device: index 4 is refused without a call.
    EXPECT_EQ(NiDX92DBufferData::GetMaxBuffersPerGroup(), 4u);
    EXPECT_FALSE(data->SetRenderTarget(device, 4));
    // Direct3D 9 does not allow render target 0 to be null, so unbinding index 0 makes no device
    // call. The count below stays at the one bind from before.
    NiDX92DBufferData::UnbindRenderTarget(device, 0);
    EXPECT_EQ(Count("SetRenderTarget("), 1u);
    NiDX92DBufferData::UnbindRenderTarget(device, 2);
    NiDX92DBufferData::UnbindRenderTarget(device, 2);
    EXPECT_EQ(Count("SetRenderTarget(2, null)"), 1u);
    EXPECT_EQ(NiDX92DBufferData::GetBoundRenderTarget(2), nullptr);
}

// Goes from a group of four targets to a group of two. Targets left bound from the first group
// would still be written by the device, and Direct3D requires simultaneous targets to suit each
// other.
TEST_F(FrameCycleTest, BeginningAGroupUnbindsTheTargetsItDoesNotUse) {
    NiRenderTargetGroupPtr four = NiRenderTargetGroup::Create(4, m_spRenderer);
    for (std::uint32_t i = 0; i < 4; ++i) {
        four->AttachBuffer(MakeTextureBuffer(64, 64), i);
    }
    NiRenderTargetGroupPtr two = NiRenderTargetGroup::Create(2, m_spRenderer);
    two->AttachBuffer(MakeTextureBuffer(64, 64), 0);
    two->AttachBuffer(MakeTextureBuffer(64, 64), 1);
    ASSERT_TRUE(m_spRenderer->ValidateRenderTargetGroup(four));
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(four, 0));
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    // The calls made for the first group are dropped here; its four targets remain bound and
    // recorded, which is the state the next group starts from.
    m_spLog->Clear();
    ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(two, 0));
    const std::vector<std::string> targets = m_spLog->Matching("SetRenderTarget(");
    // Indexes 1 to 3 are emptied before anything new is bound, including index 1, which the new
    // group uses itself. That way a new target 0 is never paired with an old target 1. Index 0 is
    // replaced directly, as it cannot be null.
    const std::vector<std::string> expected = {
        "SetRenderTarget(1, null) -> D3D_OK", "SetRenderTarget(2, null) -> D3D_OK",
        "SetRenderTarget(3, null) -> D3D_OK", "SetRenderTarget(0, surface) -> D3D_OK",
        "SetRenderTarget(1, surface) -> D3D_OK"};
    EXPECT_EQ(targets, expected) << Joined(m_spLog->GetLines());
    // Neither group has a depth buffer: it was unbound once, and stays so without calls.
    EXPECT_EQ(Count("SetDepthStencilSurface("), 0u);
    EXPECT_EQ(NiDX92DBufferData::GetBoundDepthTarget(), nullptr);
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(m_spRenderer->EndFrame());
    ASSERT_TRUE(m_spRenderer->DisplayFrame());
    // Only on-screen buffers are presented.
    EXPECT_EQ(Count("Present("), 0u);
}

TEST_F(FrameCycleTest, AGroupWithoutDepthUnbindsTheDepthSurfaceOnce) {
    NiRenderTargetGroupPtr group = NiRenderTargetGroup::Create(1, m_spRenderer);
    group->AttachBuffer(MakeTextureBuffer(800, 600), 0);
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    // The second pass finds no depth surface recorded and must not call the device again.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(group, 0));
        ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    }
    EXPECT_EQ(m_spLog->Matching("SetDepthStencilSurface(null)").size(), 1u);
    ASSERT_TRUE(
        m_spRenderer->BeginUsingRenderTargetGroup(m_spRenderer->GetDefaultRenderTargetGroup(), 0));
    // The default group brings its own depth buffer, so the surface that was taken away has to be
    // bound again.
    EXPECT_EQ(m_spLog->Matching("SetDepthStencilSurface(surface)").size(), 1u);
    EXPECT_EQ(m_spRenderer->GetOnscreenRenderTargetGroup(),
              m_spRenderer->GetDefaultRenderTargetGroup());
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(m_spRenderer->EndFrame());
    ASSERT_TRUE(m_spRenderer->DisplayFrame());
}

// A group is valid when each index has a buffer and the buffers fit together.
TEST_F(FrameCycleTest, ValidationComparesEveryPairOfBuffers) {
    NiRenderTargetGroupPtr one = NiRenderTargetGroup::Create(1, m_spRenderer);
    one->AttachBuffer(MakeTextureBuffer(64, 64), 0);
    m_spLog->Clear();
    EXPECT_TRUE(m_spRenderer->ValidateRenderTargetGroup(one));
    // A group with one buffer has no pair to compare, so it passes without a question to the
    // device.
    EXPECT_TRUE(m_spLog->GetLines().empty());

    NiRenderTargetGroupPtr mixed = NiRenderTargetGroup::Create(2, m_spRenderer);
    mixed->AttachBuffer(MakeTextureBuffer(64, 64), 0);
    mixed->AttachBuffer(MakeTextureBuffer(32, 32), 1);
    // The two buffers have the same format but 64 by 64 and 32 by 32 pixels, so the size alone
    // makes the group invalid.
    EXPECT_FALSE(m_spRenderer->ValidateRenderTargetGroup(mixed));

    NiRenderTargetGroupPtr missing = NiRenderTargetGroup::Create(2, m_spRenderer);
    missing->AttachBuffer(MakeTextureBuffer(64, 64), 0);
    // Index 1 has no buffer. The gap and the null group below are both answered with false and do
    // not need a check by the caller.
    EXPECT_FALSE(m_spRenderer->ValidateRenderTargetGroup(missing));
    EXPECT_FALSE(m_spRenderer->ValidateRenderTargetGroup(nullptr));
}

TEST_F(FrameCycleTest, DepthBuffersForTheGame) {
    EXPECT_FALSE(m_spRenderer->CreateDepthStencilRendererData(
        m_spRenderer->GetDefaultBackBuffer(),
        m_spRenderer->GetDefaultDepthStencilBuffer()->GetPixelFormat()));
    // The live count of extra depth buffers is taken before the attempts, to show that a failed
    // creation adds nothing and that a released buffer is counted down once.
    const std::uint32_t before = NiDX9AdditionalDepthStencilBufferData::GetCount();
    // The modern profile has no 32-bit depth format.
    EXPECT_EQ(MakeDepthBuffer(D3DFMT_D32), nullptr);
    EXPECT_EQ(
        Traces("NiDX9AdditionalDepthStencilBufferData::Create> FAILED D3DERR_NOTAVAILABLE").size(),
        1u);
    EXPECT_EQ(NiDX9AdditionalDepthStencilBufferData::GetCount(), before);
    {
        NiDepthStencilBufferPtr depth = MakeDepthBuffer(D3DFMT_D24X8, 256, 128);
        ASSERT_NE(depth, nullptr);
        EXPECT_EQ(NiDX9AdditionalDepthStencilBufferData::GetCount(), before + 1);
        auto* data = static_cast<NiDX9DepthStencilBufferData*>(depth->GetRendererData());
        EXPECT_TRUE(data->HasDepthBits());
        EXPECT_FALSE(data->HasStencilBits());
        EXPECT_TRUE(m_spRenderer->IsDepthBufferCompatible(MakeTextureBuffer(256, 128), depth));
        // The formats are the same as in the check above; just the width differs, 512 against 256.
        EXPECT_FALSE(m_spRenderer->IsDepthBufferCompatible(MakeTextureBuffer(512, 128), depth));
        // After Shutdown the data object still exists but has no surface. Binding it must fail,
        // and it reports no depth bits, so a clear would leave the depth plane out.
        data->Shutdown();
        EXPECT_FALSE(data->SetDepthTarget(m_spRenderer->GetD3DDevice()));
        EXPECT_FALSE(data->HasDepthBits());
    }
    EXPECT_EQ(NiDX9AdditionalDepthStencilBufferData::GetCount(), before);
}

namespace {
// A global, because the notification is a plain function and is registered below with a null data
// pointer.
std::shared_ptr<platform::D3D9CallLog> g_spCallbackLog;
bool LogReset(bool before, void*) {
    // The marks go into the same log as the device calls, so the callbacks can be placed in order
    // among them.
    g_spCallbackLog->Add(before ? "callback(before)" : "callback(after)");
    return true;
}
} // namespace

// Direct3D 9 refuses a reset while resources in the default pool exist, so everything of that kind
// has to be let go first and rebuilt afterwards. The test checks this sequence through the
// positions of log lines.
TEST_F(FrameCycleTest, ResetReleasesThenResetsThenRebuildsInOrder) {
    g_spCallbackLog = m_spLog;
    m_spRenderer->AddResetNotificationFunc(&LogReset, nullptr);
    NiDepthStencilBufferPtr depth = MakeDepthBuffer(D3DFMT_D24X8);
    ASSERT_NE(depth, nullptr);
    // Leave render target 1 bound so the reset has it to unbind.
    NiRenderTargetGroupPtr two = NiRenderTargetGroup::Create(2, m_spRenderer);
    two->AttachBuffer(MakeTextureBuffer(800, 600), 0);
    two->AttachBuffer(MakeTextureBuffer(800, 600), 1);
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(two, 0));
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(m_spRenderer->EndFrame());
    ASSERT_TRUE(m_spRenderer->DisplayFrame());
    m_spLog->Clear();

    // The result has three values in these tests: 2 for a reset with the wanted parameters, 1 when
    // the device refused and the old parameters were restored, and 0 when the request was turned
    // down before any reset.
    EXPECT_EQ(m_spRenderer->Recreate(640, 480, NiDX9Renderer::CREATE_STENCIL, nullptr, 0, 0, 1, 1,
                                     0, 1, 0),
              2u);
    const std::vector<std::string> lines = m_spLog->GetLines();
    // The extra target is unbound and the game told to let go before the reset; then the new back
    // buffer and depth surface are fetched, the game's own depth buffer is made again, and the
    // second callback runs last, when everything can be used. 77 is the value of D3DFMT_D24X8.
    const std::vector<std::size_t> order = {
        IndexOf(lines, "SetRenderTarget(1, null)"),
        IndexOf(lines, "callback(before)"),
        IndexOf(lines, "Reset(640x480"),
        IndexOf(lines, "GetRenderTarget(0)"),
        IndexOf(lines, "GetDepthStencilSurface()"),
        IndexOf(lines, "CreateDepthStencilSurface(800, 600, 77"),
        IndexOf(lines, "callback(after)"),
    };
    for (std::size_t i = 0; i < order.size(); ++i) {
        // A missing line has the line count as its position and would pass the order check below
        // if it came last, so presence is tested first.
        ASSERT_LT(order[i], lines.size()) << i << "\n" << Joined(lines);
        if (i > 0) {
            EXPECT_LT(order[i - 1], order[i]) << Joined(lines);
        }
    }
    EXPECT_EQ(m_spRenderer->GetResetCounter(), 1u);
    EXPECT_EQ(m_spRenderer->GetDefaultBackBuffer()->GetWidth(), 640u);
    EXPECT_EQ(m_spRenderer->GetDefaultBackBuffer()->GetHeight(), 480u);
    EXPECT_EQ(m_spRenderer->GetDefaultDepthStencilBuffer()->GetWidth(), 640u);
    // The game's depth buffer keeps its size.
    EXPECT_EQ(depth->GetWidth(), 800u);
    EXPECT_TRUE(static_cast<NiDX92DBufferData*>(depth->GetRendererData())->GetSurface());
    // After the reset the back buffer binds again with a device call.
    m_spLog->Clear();
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(
        m_spRenderer->BeginUsingRenderTargetGroup(m_spRenderer->GetDefaultRenderTargetGroup(), 0));
    // The surfaces from before the reset are gone, so the record of bound targets has to be
    // emptied with them. If it were kept, the bind could be skipped as unchanged and the device
    // would be left without the engine's target.
    EXPECT_EQ(Count("SetRenderTarget(0, surface)"), 1u);
    EXPECT_EQ(Count("SetDepthStencilSurface(surface)"), 1u);
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(m_spRenderer->EndFrame());
    ASSERT_TRUE(m_spRenderer->DisplayFrame());
    // The callback writes through the global log, so it is removed before that pointer is emptied.
    m_spRenderer->RemoveResetNotificationFunc(&LogReset);
    g_spCallbackLog = nullptr;
}

TEST_F(FrameCycleTest, RecreateToAModeTheAdapterLacksTouchesNoDevice) {
    // 1280 x 1024 is not among the adapter's modes.
    EXPECT_EQ(m_spRenderer->Recreate(1280, 1024, NiDX9Renderer::CREATE_FULLSCREEN, nullptr, 0, 0, 1,
                                     1, 0, 1, 0),
              0u);
    // The mode is checked before the device is involved, so a rejected request leaves the running
    // windowed setup as it was.
    EXPECT_TRUE(m_spLog->Matching("Reset(").empty());
    EXPECT_NE(m_spRenderer->GetPresentParams().Windowed, 0);
    // The same call with a mode the adapter has, 800 by 600 at 60 Hz, goes through and switches to
    // full screen.
    EXPECT_EQ(m_spRenderer->Recreate(800, 600, NiDX9Renderer::CREATE_FULLSCREEN, nullptr, 0, 0, 1,
                                     1, 0, 1, 60),
              2u);
    EXPECT_EQ(m_spRenderer->GetPresentParams().Windowed, 0);
    EXPECT_EQ(m_spRenderer->GetDefaultBackBuffer()->GetWidth(), 800u);
}

TEST_F(NullRendererTest, RecreateThatTheDeviceRefusesRestoresTheOldParameters) {
    // The profile has to be changed before Install and the creation of the renderer, because the
    // limit is enforced by the device made from it. The other tests of this kind in the fixture
    // class follow the same order.
    m_kProfile.m_uiMaxBackBuffers = 1;
    Install();
    ASSERT_NE(CreateWindowed(), nullptr);
    m_spLog->Clear();
    // Two back buffers are asked for while the device allows one, so the first reset fails with
    // D3DERR_INVALIDCALL.
    EXPECT_EQ(m_spRenderer->Recreate(640, 480, 0, nullptr, 0, 0, 1, 1, 0, 2, 0), 1u);
    const std::vector<std::string> resets = m_spLog->Matching("Reset(");
    ASSERT_EQ(resets.size(), 2u);
    EXPECT_EQ(resets[0], "Reset(640x480, fmt 22, count 2, windowed 1) -> D3DERR_INVALIDCALL");
    // After a refused reset the device cannot draw until one succeeds. The second reset, with the
    // old 800 by 600 size, is what brings it back.
    EXPECT_EQ(resets[1].compare(0, 16, "Reset(800x600, f"), 0) << resets[1];
    EXPECT_EQ(
        Traces("NiDX9Renderer::Recreate> Could not reset device to desired parameters").size(), 1u);
    EXPECT_EQ(m_spRenderer->GetDefaultBackBuffer()->GetWidth(), 800u);
    // Two resets were tried but one succeeded, and the counter follows the successful ones.
    EXPECT_EQ(m_spRenderer->GetResetCounter(), 1u);
}

TEST_F(FrameCycleTest, BackgroundColourRoundTrips) {
    m_spRenderer->SetBackgroundColor(NiColorA(1.0f, 0.5f, 0.25f, 0.0f));
    NiColorA colour;
    m_spRenderer->GetBackgroundColor(colour);
    EXPECT_FLOAT_EQ(colour.r, 1.0f);
    // Colours are stored with eight bits a channel and the fraction is cut off: 0.5 * 255 = 127.5
    // becomes 127, and 0.25 * 255 = 63.75 becomes 63. The way back therefore gives slightly less
    // than was set, except for 0 and 1.
    EXPECT_NEAR(colour.g, 127.0f / 255.0f, 1e-6);
    EXPECT_NEAR(colour.b, 63.0f / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(colour.a, 0.0f);
}

TEST_F(FrameCycleTest, AGroupLetGoWhileCurrentStaysUsable) {
    {
        // The test's pointer to the group ends with this block, before EndFrame, while the group
        // is still the renderer's current one. The renderer needs a reference of its own to go on
        // using it.
        NiRenderTargetGroupPtr group = NiRenderTargetGroup::Create(1, m_spRenderer);
        group->AttachBuffer(MakeTextureBuffer(64, 32), 0);
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(group, 0));
        ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    }
    // The renderer still clears at the group's size, not from freed memory.
    m_spLog->Clear();
    (m_spRenderer.Get()->*ClearAccess::Get())(nullptr, 1);
    // The rectangle of 64 by 32 pixels can come only from the released group's buffer, as the
    // default group is 800 by 600.
    EXPECT_EQ(m_spLog->Matching("Clear(1 [0 0 64 32]").size(), 1u) << Joined(m_spLog->GetLines());
    ASSERT_TRUE(m_spRenderer->EndFrame());
    ASSERT_TRUE(m_spRenderer->DisplayFrame());
}

namespace {
// Counts the loss notifications. It is global because the callback is a plain function registered
// without data, and the test sets it to zero before use.
int g_iLostCalls = 0;
bool CountLoss(void*) {
    ++g_iLostCalls;
    return true;
}
} // namespace

// While the device is lost the game may go on calling the frame functions as usual: they succeed
// but send nothing to the device.
TEST_F(NullRendererTest, ALostDeviceSkipsFramesUntilItCanBeReset) {
    // The device's scripted answers are lost, lost, then ready to be reset. They line up with the
    // two skipped frames in the loop and the third frame, which performs the reset.
    m_kProfile.m_kCooperativeLevels = {D3DERR_DEVICELOST, D3DERR_DEVICELOST, D3DERR_DEVICENOTRESET};
    Install();
    ASSERT_NE(CreateWindowed(), nullptr);
    g_iLostCalls = 0;
    m_spRenderer->AddLostDeviceNotificationFunc(&CountLoss, nullptr);
    m_spLog->Clear();
    for (int frame = 0; frame < 2; ++frame) {
        // BeginFrame returns true even though the device is lost, so its result does not tell the
        // caller that nothing will be drawn; IsDeviceLost does.
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        EXPECT_TRUE(m_spRenderer->IsDeviceLost());
        ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(
            m_spRenderer->GetDefaultRenderTargetGroup(), 1));
        ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
        ASSERT_TRUE(m_spRenderer->EndFrame());
        ASSERT_TRUE(m_spRenderer->DisplayFrame());
    }
    // Nothing reached the device, and the loss was announced once.
    EXPECT_TRUE(m_spLog->GetLines().empty());
    // Two frames found the device lost, but the notification marks the change from usable to lost
    // and is therefore sent once.
    EXPECT_EQ(g_iLostCalls, 1);
    // The device can be reset now: the next frame resets it and draws again.
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    EXPECT_FALSE(m_spRenderer->IsDeviceLost());
    EXPECT_EQ(m_spRenderer->GetResetCounter(), 1u);
    EXPECT_EQ(m_spLog->Matching("Reset(").size(), 1u);
    // The scene begins in the same BeginFrame that did the reset, so no further frame is lost once
    // the device is back.
    EXPECT_EQ(m_spLog->Matching("BeginScene(").size(), 1u);
    ASSERT_TRUE(m_spRenderer->EndFrame());
    ASSERT_TRUE(m_spRenderer->DisplayFrame());
}
