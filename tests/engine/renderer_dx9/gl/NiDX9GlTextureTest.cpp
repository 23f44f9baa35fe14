// Screen shots and surface copies of the renderer on the OpenGL device (llvmpipe,
// offscreen video driver), checked by reading back the pixels.

#include "engine/core/NiPixelData.h"
#include "engine/core/NiRenderedTexture.h"
#include "engine/renderer_dx9/NiDX92DBufferData.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "platform/D3D9GlDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// Fixture that runs a real renderer on the OpenGL back end and checks it by its pixels. SetUp
// builds the window and renderer, ClearGroup gives a render target a known colour through a whole
// frame, and ReadBack brings a buffer into plain memory for the tests to compare. The members
// carry this state between the steps, and TearDown takes it apart and checks that no device object
// is left over.
class GlTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        NiDX9Renderer::StartupLibrary();
        // The back end is chosen before Create, so that the renderer is built on the OpenGL
        // device.
        platform::SetDirect3DBackEnd(platform::MakeGlDirect3DCreate9());
        m_hWindow = platform::CreateRenderWindow("textures", 320, 240);
        ASSERT_NE(m_hWindow, nullptr) << platform::GetGlBackEndError();
        m_spRenderer = NiDX9Renderer::Create(0, 0, 0, m_hWindow, m_hWindow);
        ASSERT_NE(m_spRenderer, nullptr) << NiDX9Renderer::GetLastErrorString();
    }

    void TearDown() override {
        // gtest runs TearDown even when an ASSERT in SetUp failed, so the renderer may already be
        // null here. It goes before the back end and the window it was created with, and the
        // object count is read last, when everything should be released.
        m_spRenderer = nullptr;
        NiDX9Renderer::ShutdownLibrary();
        platform::SetDirect3DBackEnd({});
        platform::DestroyRenderWindow(m_hWindow);
        EXPECT_EQ(platform::GetGlD3D9ObjectCount(), 0u);
    }

    // Clears the group's buffers to the colour inside one frame.
    void ClearGroup(NiRenderTargetGroup* group, const NiColor& colour) {
        m_spRenderer->SetBackgroundColor(colour);
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        // A failed ASSERT leaves only this helper; the calling test is marked as failed but goes
        // on.
        ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(group, 7));
        ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
        ASSERT_TRUE(m_spRenderer->EndFrame());
        ASSERT_TRUE(m_spRenderer->DisplayFrame());
    }

    // The buffer's pixels as 0xAARRGGBB words.
    std::vector<std::uint32_t> ReadBack(Ni2DBuffer* buffer) {
        IDirect3DDevice9* device = m_spRenderer->GetD3DDevice();
        IDirect3DSurface9* surface =
            static_cast<NiDX92DBufferData*>(buffer->GetRendererData())->GetSurface();
        D3DSURFACE_DESC desc{};
        surface->GetDesc(&desc);
        IDirect3DSurface9* copy = nullptr;
        // GetRenderTargetData needs a system memory surface of the same size and format, hence the
        // values from desc. EXPECT is used because ASSERT cannot return from a function that has a
        // result.
        EXPECT_EQ(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format,
                                                      D3DPOOL_SYSTEMMEM, &copy),
                  D3D_OK);
        EXPECT_EQ(device->GetRenderTargetData(surface, copy), D3D_OK);
        D3DLOCKED_RECT locked{};
        copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(desc.Width) * desc.Height);
        for (std::uint32_t y = 0; y < desc.Height; ++y) {
            // Rows are copied one at a time because Pitch may be larger than the row's pixels.
            // Four bytes per pixel are assumed, so the buffer must have a 32-bit format.
            std::memcpy(&pixels[static_cast<std::size_t>(y) * desc.Width],
                        static_cast<const std::uint8_t*>(locked.pBits) +
                            static_cast<std::size_t>(y) * static_cast<std::size_t>(locked.Pitch),
                        desc.Width * 4);
        }
        copy->UnlockRect();
        copy->Release();
        return pixels;
    }

    HWND m_hWindow = nullptr;
    NiDX9RendererPtr m_spRenderer;
};

TEST_F(GlTextureTest, ScreenShotsReadWhatTheBackBufferShows) {
    ClearGroup(m_spRenderer->GetDefaultRenderTargetGroup(), NiColor(1.0f, 0.0f, 0.0f));
    const NiRect<int> rect(10, 2000, 20, 30);
    NiPixelDataPtr shot = m_spRenderer->TakeScreenShot(&rect);
    ASSERT_NE(shot, nullptr);
    // The right edge 2000 is cut to the 320 pixel window: 320 - 10 = 310. The bottom edge counts
    // as part of the shot: 30 - 20 + 1 = 11 rows.
    EXPECT_EQ(shot->GetWidth(0), 310u);
    EXPECT_EQ(shot->GetHeight(0), 11u);
    const std::uint8_t* pixels = shot->GetPixels(0, 0);
    std::uint32_t off = 0;
    for (std::uint32_t i = 0; i < 310u * 11u; ++i) {
        // Memory order blue, green, red.
        off += (pixels[i * 4] != 0 || pixels[i * 4 + 1] != 0 || pixels[i * 4 + 2] != 0xFF);
    }
    EXPECT_EQ(off, 0u);
}

TEST_F(GlTextureTest, FastCopyKeepsTheSizeOfTheSourceRectangle) {
    NiTexture::FormatPrefs prefs;
    prefs.m_ePixelLayout = 2;
    prefs.m_eAlphaFmt = 0;
    NiRenderedTexturePtr green = NiRenderedTexture::Create(64, 64, m_spRenderer, prefs);
    NiRenderedTexturePtr blue = NiRenderedTexture::Create(64, 64, m_spRenderer, prefs);
    ASSERT_TRUE(green && blue);
    // ClearGroup works on groups, so each texture gets one of its own with its buffer in slot 0.
    NiRenderTargetGroupPtr greenGroup = NiRenderTargetGroup::Create(1, m_spRenderer);
    greenGroup->AttachBuffer(green->GetBuffer(), 0);
    NiRenderTargetGroupPtr blueGroup = NiRenderTargetGroup::Create(1, m_spRenderer);
    blueGroup->AttachBuffer(blue->GetBuffer(), 0);
    ClearGroup(greenGroup, NiColor(0.0f, 1.0f, 0.0f));
    ClearGroup(blueGroup, NiColor(0.0f, 0.0f, 1.0f));

    // Source left 8, right 24, top 0, bottom 16 to (40, 40): a 16 x 16 square.
    const NiRect<int> source(8, 24, 0, 16);
    ASSERT_TRUE(m_spRenderer->FastCopy(green->GetBuffer(), blue->GetBuffer(), &source, 40, 40));
    const std::vector<std::uint32_t> pixels = ReadBack(blue->GetBuffer());
    std::uint32_t greenCount = 0;
    for (std::uint32_t y = 0; y < 64; ++y) {
        for (std::uint32_t x = 0; x < 64; ++x) {
            // The right and bottom edges are left out here, unlike in the screen shot: 24 - 8 = 16
            // columns, x from 40 to 55. A copy that included them would turn x = 56 green and
            // fail.
            const bool inside = x >= 40 && x < 56 && y >= 40 && y < 56;
            const std::uint32_t rgb = pixels[y * 64 + x] & 0xFFFFFF;
            EXPECT_EQ(rgb, inside ? 0x00FF00u : 0x0000FFu) << x << ", " << y;
            greenCount += rgb == 0x00FF00u;
            // Stops at the first wrong pixel instead of reporting up to 4096 of them.
            if (HasFailure()) {
                return;
            }
        }
    }
    EXPECT_EQ(greenCount, 256u);
}
