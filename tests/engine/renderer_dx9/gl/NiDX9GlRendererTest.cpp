// The renderer's frame cycle and render-target groups on the OpenGL device (llvmpipe,
// offscreen video driver), checked by reading back what was drawn.

#include "engine/renderer_dx9/NiDX92DBufferData.h"
#include "engine/renderer_dx9/NiDX9PixelFormats.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "platform/D3D9GlDevice.h"
#include "platform/D3D9States.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Runs whole frames of the renderer on the OpenGL-backed Direct3D device and compares the pixels
// that come back with colours worked out by hand. A test opens a frame and a render-target group,
// clears or draws, then ends and displays the frame before it copies the buffer out of the device.
// Setup brings up the library, the back end, the window and the renderer in that order. Teardown
// undoes them and then counts leftover device objects, so a test must release the raw interfaces
// it creates.
struct ClearAccess : NiDX9Renderer {
    // A protected member may be named through a derived class, and the resulting pointer still
    // belongs to NiDX9Renderer, so it can be called on a plain renderer object.
    static auto Get() { return &ClearAccess::DoClearBuffer; }
};

// The field order and the 28-byte size must match the vertex format DrawQuad sets: position with
// rhw, diffuse colour, one pair of texture coordinates.
struct ColourVertex {
    float x, y, z, rhw;
    std::uint32_t colour;
    float u, v;
};

} // namespace

class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override { Open(800, 600); }

    // The back end must be in place before the renderer is created, because the renderer makes its
    // device through it.
    void Open(std::uint32_t width, std::uint32_t height) {
        NiDX9Renderer::StartupLibrary();
        platform::SetDirect3DBackEnd(platform::MakeGlDirect3DCreate9());
        m_hWindow = platform::CreateRenderWindow("renderer", width, height);
        ASSERT_NE(m_hWindow, nullptr) << platform::GetGlBackEndError();
        m_spRenderer =
            NiDX9Renderer::Create(0, 0, NiDX9Renderer::CREATE_STENCIL, m_hWindow, m_hWindow);
        ASSERT_NE(m_spRenderer, nullptr)
            << NiDX9Renderer::GetLastErrorString() << " " << platform::GetGlBackEndError();
    }

    // The renderer goes first, while its library, back end and window still exist. The object
    // count comes last, so a reference leaked by a test body shows up here.
    void TearDown() override {
        m_spRenderer = nullptr;
        NiDX9Renderer::ShutdownLibrary();
        platform::SetDirect3DBackEnd({});
        platform::DestroyRenderWindow(m_hWindow);
        EXPECT_EQ(platform::GetGlD3D9ObjectCount(), 0u);
    }

    IDirect3DDevice9* Device() const { return m_spRenderer->GetD3DDevice(); }

    // A render target in the default pool cannot be locked, so its contents go through a
    // system-memory surface of the same size and format. The copy assumes four bytes per pixel.
    std::vector<std::uint32_t> ReadBack(Ni2DBuffer* buffer) {
        auto* data = static_cast<NiDX92DBufferData*>(buffer->GetRendererData());
        IDirect3DSurface9* surface = data->GetSurface();
        D3DSURFACE_DESC desc{};
        surface->GetDesc(&desc);
        IDirect3DSurface9* copy = nullptr;
        EXPECT_EQ(Device()->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format,
                                                        D3DPOOL_SYSTEMMEM, &copy),
                  D3D_OK);
        EXPECT_EQ(Device()->GetRenderTargetData(surface, copy), D3D_OK);
        D3DLOCKED_RECT locked{};
        copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(desc.Width) * desc.Height);
        for (std::uint32_t y = 0; y < desc.Height; ++y) {
            // Rows are copied one at a time because the locked pitch may be larger than the width
            // times four; the result is tightly packed.
            std::memcpy(&pixels[static_cast<std::size_t>(y) * desc.Width],
                        static_cast<const std::uint8_t*>(locked.pBits) +
                            static_cast<std::size_t>(y) * static_cast<std::size_t>(locked.Pitch),
                        desc.Width * 4);
        }
        copy->UnlockRect();
        copy->Release();
        return pixels;
    }

    // Pixels of the rectangle whose colour (alpha ignored) is not the expected one.
    static std::uint32_t CountOff(const std::vector<std::uint32_t>& pixels, std::uint32_t width,
                                  std::uint32_t x1, std::uint32_t y1, std::uint32_t x2,
                                  std::uint32_t y2, std::uint32_t colour) {
        std::uint32_t off = 0;
        for (std::uint32_t y = y1; y < y2; ++y) {
            for (std::uint32_t x = x1; x < x2; ++x) {
                off +=
                    ((pixels[static_cast<std::size_t>(y) * width + x] ^ colour) & 0xFFFFFF) ? 1 : 0;
            }
        }
        return off;
    }

    // Direct3D 9 puts pixel centres at whole coordinates, so the half-pixel shift makes the quad
    // cover exactly x1 to x2 - 1. From 100 to 164 the edges lie at 99.5 and 163.5, and pixel 100
    // samples the centre of the first of 64 texels.
    void DrawQuad(float x1, float y1, float x2, float y2, float z, std::uint32_t colour) {
        const ColourVertex quad[4] = {{x1 - 0.5f, y1 - 0.5f, z, 1, colour, 0, 0},
                                      {x2 - 0.5f, y1 - 0.5f, z, 1, colour, 1, 0},
                                      {x1 - 0.5f, y2 - 0.5f, z, 1, colour, 0, 1},
                                      {x2 - 0.5f, y2 - 0.5f, z, 1, colour, 1, 1}};
        Device()->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX(1));
        ASSERT_EQ(Device()->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ColourVertex)),
                  D3D_OK);
    }

    HWND m_hWindow = nullptr;
    NiDX9RendererPtr m_spRenderer;
};

TEST_F(GlRendererTest, ClearRectangleOnAnOnScreenTarget) {
    NiRenderTargetGroup* group = m_spRenderer->GetDefaultRenderTargetGroup();
    ASSERT_EQ(group->GetWidth(0), 800u);
    ASSERT_EQ(group->GetHeight(0), 600u);
    m_spRenderer->SetBackgroundColor(NiColor(0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(group, 7));
    m_spRenderer->SetBackgroundColor(NiColor(1.0f, 0.0f, 0.0f));
    // The rectangle is in fractions of the target: 0.25 and 0.75 give columns 200 and 600 of 800,
    // and rows 150 and 450 of 600. Blue was cleared when the group began, so the new red
    // background shows just where this second clear reaches.
    const NiRect<float> rect(0.25f, 0.75f, 0.75f, 0.25f);
    (m_spRenderer.Get()->*ClearAccess::Get())(&rect, 1);
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    // With no group in use any more, a second end must report failure.
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup() == false);
    ASSERT_TRUE(m_spRenderer->EndFrame());
    ASSERT_TRUE(m_spRenderer->DisplayFrame());
    const std::vector<std::uint32_t> pixels = ReadBack(group->GetBuffer(0));
    EXPECT_EQ(CountOff(pixels, 800, 200, 150, 600, 450, 0xFF0000), 0u);
    // These four bands cover the whole target outside the rectangle, so a clear that spills over
    // any side is caught.
    EXPECT_EQ(CountOff(pixels, 800, 0, 0, 800, 150, 0x0000FF), 0u);
    EXPECT_EQ(CountOff(pixels, 800, 0, 450, 800, 600, 0x0000FF), 0u);
    EXPECT_EQ(CountOff(pixels, 800, 0, 150, 200, 450, 0x0000FF), 0u);
    EXPECT_EQ(CountOff(pixels, 800, 600, 150, 800, 450, 0x0000FF), 0u);
}

TEST_F(GlRendererTest, RenderToTextureThroughAGroupWithItsOwnDepthBuffer) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(Device()->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                      D3DPOOL_DEFAULT, &texture),
              D3D_OK);
    Ni2DBufferPtr buffer;
    ASSERT_NE(NiDX9TextureBufferData::Create(texture, buffer), nullptr);
    NiPixelFormat depthFormat;
    D3DFormatToPixelFormat(D3DFMT_D24S8, depthFormat);
    // The depth buffer has the same 64 x 64 size as the colour texture it is grouped with.
    NiDepthStencilBufferPtr depth = NiDepthStencilBuffer::Create(64, 64, m_spRenderer, depthFormat);
    ASSERT_NE(depth, nullptr);
    NiRenderTargetGroupPtr group = NiRenderTargetGroup::Create(1, m_spRenderer);
    group->AttachBuffer(buffer, 0);
    group->AttachDepthStencilBuffer(depth);
    ASSERT_TRUE(m_spRenderer->ValidateRenderTargetGroup(group));

    m_spRenderer->SetBackgroundColor(NiColor(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(group, 7));
    Device()->SetRenderState(D3DRS_ZENABLE, 1);
    Device()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // The renderer starts with the engine's states (depth test ALWAYS, no depth writes).
    Device()->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    Device()->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    Device()->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    Device()->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    Device()->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    Device()->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    // The nearer red half goes first. The green quad then fails the depth test on the left (0.5 is
    // not <= 0.25) and fills just the right half, which proves that the group's own depth buffer
    // is in use.
    DrawQuad(0, 0, 32, 64, 0.25f, 0xFFFF0000);
    DrawQuad(0, 0, 64, 64, 0.5f, 0xFF00FF00);
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    // Off-screen groups are not presented.
    EXPECT_EQ(m_spRenderer->GetDisplayListCount(), 0u);

    ASSERT_TRUE(
        m_spRenderer->BeginUsingRenderTargetGroup(m_spRenderer->GetDefaultRenderTargetGroup(), 7));
    // Switching groups must also bring back the default depth surface, or the back buffer would be
    // drawn against the 64 x 64 one.
    EXPECT_EQ(NiDX92DBufferData::GetBoundDepthTarget(),
              static_cast<NiDX92DBufferData*>(
                  m_spRenderer->GetDefaultDepthStencilBuffer()->GetRendererData())
                  ->GetSurface());
    // The texture is bound after the target has changed, since a surface cannot be sampled while
    // it is being rendered to.
    Device()->SetTexture(0, texture);
    Device()->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    Device()->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    // A 64-pixel quad shows the 64-texel texture one to one, so its red half lands on columns 100
    // to 131 and its green half on 132 to 163.
    DrawQuad(100, 100, 164, 164, 0.0f, 0xFFFFFFFF);
    Device()->SetTexture(0, nullptr);
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(m_spRenderer->EndFrame());
    ASSERT_TRUE(m_spRenderer->DisplayFrame());

    const std::vector<std::uint32_t> pixels = ReadBack(m_spRenderer->GetDefaultBackBuffer());
    EXPECT_EQ(CountOff(pixels, 800, 100, 100, 132, 164, 0xFF0000), 0u);
    EXPECT_EQ(CountOff(pixels, 800, 132, 100, 164, 164, 0x00FF00), 0u);
    EXPECT_EQ(CountOff(pixels, 800, 0, 0, 100, 100, 0x000000), 0u);
    texture->Release();
}

TEST_F(GlRendererTest, RecreateResizesTheBackBuffer) {
    NiPixelFormat depthFormat;
    D3DFormatToPixelFormat(D3DFMT_D24S8, depthFormat);
    // This extra depth buffer belongs to no group. A device reset requires default-pool surfaces
    // to be released, so the check after Recreate shows that the renderer gives it a surface
    // again.
    NiDepthStencilBufferPtr depth = NiDepthStencilBuffer::Create(64, 64, m_spRenderer, depthFormat);
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(m_spRenderer->Recreate(320, 240, NiDX9Renderer::CREATE_STENCIL, nullptr, 0, 0, 1, 1,
                                     0, 1, 0),
              2u);
    EXPECT_EQ(m_spRenderer->GetResetCounter(), 1u);
    // The back buffer is fetched after Recreate, so that the size and pixels checked are those of
    // the new one.
    Ni2DBuffer* back = m_spRenderer->GetDefaultBackBuffer();
    EXPECT_EQ(back->GetWidth(), 320u);
    EXPECT_EQ(back->GetHeight(), 240u);
    EXPECT_TRUE(static_cast<NiDX92DBufferData*>(depth->GetRendererData())->GetSurface());
    m_spRenderer->SetBackgroundColor(NiColor(0.0f, 1.0f, 0.0f));
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(
        m_spRenderer->BeginUsingRenderTargetGroup(m_spRenderer->GetDefaultRenderTargetGroup(), 7));
    // Nothing is drawn between begin and end; the green comes from the clear alone.
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(m_spRenderer->EndFrame());
    ASSERT_TRUE(m_spRenderer->DisplayFrame());
    const std::vector<std::uint32_t> pixels = ReadBack(back);
    // This has to stop the test on a mismatch, because CountOff indexes the vector with a width of
    // 320 and does no bounds check.
    ASSERT_EQ(pixels.size(), 320u * 240u);
    EXPECT_EQ(CountOff(pixels, 320, 0, 0, 320, 240, 0x00FF00), 0u);
}
