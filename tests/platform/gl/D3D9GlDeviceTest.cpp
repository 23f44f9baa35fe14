#include "tests/platform/gl/GlDeviceFixture.h"

#include <algorithm>
#include <string>

TEST(GlVersionTest, ReadsTheLeadingVersion) {
    struct Case {
        const char* m_pcText;
        std::uint32_t m_uiMajor;
        std::uint32_t m_uiMinor;
        bool m_bExpected;
    };
    const Case cases[] = {
        {"4.5 (Compatibility Profile) Mesa 22.3.6", 4, 5, true},
        {"4.6.0 Vendor 535.1", 4, 5, true},
        {"3.3 (Core Profile) Mesa 20.0", 4, 5, false},
        {"4.1 Metal", 4, 5, false},
        {"10.0", 4, 5, true},
        {"OpenGL ES 3.2", 4, 5, false},
        {"", 4, 5, false},
        {nullptr, 4, 5, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::GlVersionAtLeast(c.m_pcText, c.m_uiMajor, c.m_uiMinor), c.m_bExpected)
            << (c.m_pcText ? c.m_pcText : "null");
    }
}

TEST(GlBackEndTest, TooOldADriverGetsAClearMessage) {
    platform::D3D9GlSetup setup;
    setup.m_uiRequiredMajor = 9;
    setup.m_uiRequiredMinor = 9;
    IDirect3D9* d3d = platform::CreateGlDirect3D9(setup);
    EXPECT_EQ(d3d, nullptr);
    const std::string error = platform::GetGlBackEndError();
    EXPECT_NE(error.find("OpenGL 9.9 compatibility profile is needed; the driver offers \"4.5"),
              std::string::npos)
        << error;
    EXPECT_EQ(platform::GetGlD3D9ObjectCount(), 0u);
}

TEST_F(GlDeviceTest, ClearsTheViewportAndRectangles) {
    ASSERT_EQ(m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF204060, 1.0f, 0), D3D_OK);
    const D3DRECT rect{8, 16, 24, 48};
    ASSERT_EQ(m_pkDevice->Clear(1, &rect, D3DCLEAR_TARGET, 0x80FF0000, 1.0f, 0), D3D_OK);
    const std::vector<std::uint32_t> pixels = ReadBackBuffer();
    EXPECT_EQ(pixels[0], 0xFF204060u);
    EXPECT_EQ(CountOff(pixels, kSize, 8, 16, 24, 48, 0x80FF0000, 0), 0u);
    EXPECT_EQ(pixels[16 * kSize + 7], 0xFF204060u);
    EXPECT_EQ(pixels[48 * kSize + 8], 0xFF204060u);
    EXPECT_EQ(pixels[15 * kSize + 8], 0xFF204060u);
}

TEST_F(GlDeviceTest, VertexColoursAreBgraWords) {
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    m_pkDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    m_pkDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    DrawScreenQuad(0, 0, 32, 64, 0xFFFF0000);
    DrawScreenQuad(32, 0, 64, 64, 0x800000FF);
    const std::vector<std::uint32_t> pixels = ReadBackBuffer();
    EXPECT_EQ(CountOff(pixels, kSize, 0, 0, 32, 64, 0xFFFF0000), 0u);
    EXPECT_EQ(CountOff(pixels, kSize, 32, 0, 64, 64, 0x800000FF), 0u);
}

// What a lock hands out before anything was written is zero, never what the memory held
// before (the heap is dirtied with a block of the same size first); what was written
// comes back on the next lock, also after a texture gave up its copy.
TEST_F(GlDeviceTest, LocksShowZerosFirstThenWhatWasWritten) {
    constexpr std::uint32_t kEdge = 64;
    struct Case {
        const char* m_pcName;
        D3DFORMAT m_eFormat;
        bool m_bTexture; // a texture level, else an offscreen plain surface
        std::size_t m_uiBytes;
    };
    const Case cases[] = {
        {"texture", D3DFMT_A8R8G8B8, true, kEdge * kEdge * 4},
        {"compressed texture", D3DFMT_DXT1, true, kEdge * kEdge / 2},
        {"plain surface", D3DFMT_X8R8G8B8, false, kEdge * kEdge * 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        void* dirty = std::malloc(c.m_uiBytes);
        std::memset(dirty, 0xAB, c.m_uiBytes);
        asm volatile("" : : "r"(dirty) : "memory");
        std::free(dirty);
        IDirect3DTexture9* texture = nullptr;
        IDirect3DSurface9* surface = nullptr;
        if (c.m_bTexture) {
            ASSERT_EQ(m_pkDevice->CreateTexture(kEdge, kEdge, 1, 0, c.m_eFormat, D3DPOOL_MANAGED,
                                                &texture),
                      D3D_OK);
            ASSERT_EQ(texture->GetSurfaceLevel(0, &surface), D3D_OK);
        } else {
            ASSERT_EQ(m_pkDevice->CreateOffscreenPlainSurface(kEdge, kEdge, c.m_eFormat,
                                                              D3DPOOL_SYSTEMMEM, &surface),
                      D3D_OK);
        }
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), D3D_OK);
        auto* bytes = static_cast<std::uint8_t*>(locked.pBits);
        EXPECT_EQ(std::count(bytes, bytes + c.m_uiBytes, 0), static_cast<long>(c.m_uiBytes));
        for (std::size_t i = 0; i < c.m_uiBytes; ++i) {
            bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
        }
        ASSERT_EQ(surface->UnlockRect(), D3D_OK);
        ASSERT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        bytes = static_cast<std::uint8_t*>(locked.pBits);
        std::size_t kept = 0;
        for (std::size_t i = 0; i < c.m_uiBytes; ++i) {
            kept += bytes[i] == static_cast<std::uint8_t>(i * 7 + 1) ? 1 : 0;
        }
        EXPECT_EQ(kept, c.m_uiBytes);
        surface->UnlockRect();
        surface->Release();
        if (texture) {
            texture->Release();
        }
    }
}
