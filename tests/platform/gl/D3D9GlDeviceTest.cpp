/*
 * Pixel-level checks of a Direct3D 9 device that runs on OpenGL, after two tests that need no
 * device: reading the version out of a driver's text and refusing a driver that is too old. The
 * fixture tests clear, draw or lock through m_pkDevice, then compare the back buffer read into a
 * vector with the colours expected. Pixel (x, y) sits at index y * kSize + x with row 0 at the
 * top, and CountOff must give 0 for a region of one colour. The literal coordinates count on a
 * target 64 pixels wide and high.
 */
#include "tests/platform/gl/GlDeviceFixture.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

TEST(GlVersionTest, ReadsTheLeadingVersion) {
    struct Case {
        const char* m_pcText;
        std::uint32_t m_uiMajor;
        std::uint32_t m_uiMinor;
        bool m_bExpected;
    };
    // The version is compared as numbers, major first: "4.1" fails 4.5 on the minor alone, while
    // "10.0" passes because 10 is above 4, though as text it would sort lower. An empty or null
    // text counts as too old, not as an error.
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
    // 9.9 is asked for so that the driver's version is too low and creation has to fail.
    setup.m_uiRequiredMajor = 9;
    setup.m_uiRequiredMinor = 9;
    IDirect3D9* d3d = platform::CreateGlDirect3D9(setup);
    EXPECT_EQ(d3d, nullptr);
    const std::string error = platform::GetGlBackEndError();
    // The searched text stops after 4.5, so the rest of the driver's version string may differ;
    // the test does need a driver whose text starts with 4.5.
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
    // The rectangle covers columns 8 to 23 and rows 16 to 47. Pixels (7, 16), (8, 48) and (8, 15)
    // lie just past its left, bottom and top edges and must keep the first clear's colour.
    EXPECT_EQ(pixels[16 * kSize + 7], 0xFF204060u);
    EXPECT_EQ(pixels[48 * kSize + 8], 0xFF204060u);
    EXPECT_EQ(pixels[15 * kSize + 8], 0xFF204060u);
}

// A clear of the whole depth buffer may wait until a draw tests depth; whatever way the
// commands come, a depth-tested draw meets exactly the depth the clears left. A red quad at
// depth 0.3 covers the picture, then each case's clears, then a green quad at depth 0.6
// tested with "less or equal"; a frame may end in between.
TEST_F(GlDeviceTest, DepthClearsHoldForTheDrawsThatTestDepth) {
    struct DepthCase {
        const char* m_pcName;
        void (*m_pfnClears)(IDirect3DDevice9* device);
        std::uint32_t m_uiLeft;  // the colour at the left half's centre
        std::uint32_t m_uiRight; // and at the right half's
    };
    constexpr std::uint32_t kRed = 0xFFFF0000u;
    constexpr std::uint32_t kGreen = 0xFF00FF00u;
    // The green quad at 0.6 shows where the depth left is 0.6 or more: after a clear to 1.0 it
    // covers the red, after one to 0.5 the red stays.
    const DepthCase cases[] = {
        {"depth cleared", [](IDirect3DDevice9* d) { d->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0); },
         kGreen, kGreen},
        {"depth cleared nearer", [](IDirect3DDevice9* d) { d->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.5f, 0); },
         kRed, kRed},
        {"a second whole clear",
         [](IDirect3DDevice9* d) {
             d->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.5f, 0);
             d->Clear(0, nullptr, D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.0f, 0);
         },
         kGreen, kGreen},
        {"a part cleared after the whole",
         [](IDirect3DDevice9* d) {
             d->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
             const D3DRECT left{0, 0, 32, 64};
             // The left half ends at 0.0, where 0.6 fails, and the right half keeps 1.0. If the
             // whole clear were carried out after this one, it would wipe the 0.0 and the left
             // half would turn green.
             d->Clear(1, &left, D3DCLEAR_ZBUFFER, 0, 0.0f, 0);
         },
         kRed, kGreen},
        {"an untested draw between",
         [](IDirect3DDevice9* d) {
             d->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
             // A colour clear of a 4 by 4 corner with depth testing off comes between the depth
             // clear and the green quad. The depth clear must not get lost on the way; the corner
             // lies away from the pixels checked at x 16 and 48.
             d->SetRenderState(D3DRS_ZENABLE, 0);
             d->Clear(1, std::array<D3DRECT, 1>{D3DRECT{0, 0, 4, 4}}.data(), D3DCLEAR_TARGET,
                      0xFF0000FFu, 1.0f, 0);
             d->SetRenderState(D3DRS_ZENABLE, 1);
         },
         kGreen, kGreen},
        {"a frame ends between",
         [](IDirect3DDevice9* d) {
             d->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
             d->Present(nullptr, nullptr, nullptr);
         },
         kGreen, kGreen},
        {"the colour cleared with the depth",
         [](IDirect3DDevice9* d) {
             d->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.5f, 0);
             d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kRed, 1.0f, 0);
         },
         kGreen, kGreen},
    };
    // Both operations select argument 2, the diffuse colour, so a quad's colour reaches the target
    // unchanged.
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    m_pkDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    m_pkDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        // Twice: the second time the frames before are alike.
        for (int round = 0; round < 2; ++round) {
            // Back to depth 1.0, so that the red quad at 0.3 passes whatever the round before
            // left.
            m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL,
                              0xFF000000u, 1.0f, 0);
            m_pkDevice->SetRenderState(D3DRS_ZENABLE, 1);
            m_pkDevice->SetRenderState(D3DRS_ZWRITEENABLE, 1);
            m_pkDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
            // This writes depth 0.3 everywhere. Without a later clear green at 0.6 would fail, so
            // a green pixel proves that the clear took effect.
            DrawScreenQuad(0, 0, 64, 64, kRed, 0.3f);
            c.m_pfnClears(m_pkDevice);
            DrawScreenQuad(0, 0, 64, 64, kGreen, 0.6f);
            m_pkDevice->SetRenderState(D3DRS_ZENABLE, 0);
            const std::vector<std::uint32_t> pixels = ReadBackBuffer();
            EXPECT_EQ(pixels[32 * kSize + 16], c.m_uiLeft) << "round " << round;
            EXPECT_EQ(pixels[32 * kSize + 48], c.m_uiRight) << "round " << round;
            EXPECT_EQ(m_pkDevice->Present(nullptr, nullptr, nullptr), D3D_OK);
        }
    }
}

// As a little-endian word 0xFFFF0000 lies in memory as the bytes 00 00 FF FF, that is blue, green,
// red, alpha. Taken as RGBA, the red and blue halves would swap. The right quad's alpha of 0x80
// shows that alpha comes through as well.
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

// A texture locked again and again (a font's glyph page) writes only the locked rectangle
// each time: every write reaches the texture that is drawn, the pixels around each
// rectangle stay, and a copy made into the texture behind the locks' back is what the
// next lock sees.
TEST_F(GlDeviceTest, RepeatedRectangleLocksReachTheDrawnTexture) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(m_pkDevice->CreateTexture(kSize, kSize, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                        &texture),
              D3D_OK);
    IDirect3DSurface9* surface = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(0, &surface), D3D_OK);
    struct Fill {
        RECT m_kRect;
        std::uint32_t m_uiColour;
    };
    // Left, top, right, bottom, with the far edges left out. The first fill paints the whole
    // texture red and the three smaller ones do not overlap, so red must remain around them.
    const Fill fills[] = {
        {{0, 0, static_cast<std::int32_t>(kSize), static_cast<std::int32_t>(kSize)}, 0xFFFF0000},
        {{8, 8, 24, 24}, 0xFF00FF00},
        {{40, 36, 56, 48}, 0xFF0000FF},
        {{10, 40, 12, 42}, 0xFFFFFF00},
    };
    for (const Fill& fill : fills) {
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(surface->LockRect(&locked, &fill.m_kRect, 0), D3D_OK);
        for (std::int32_t y = 0; y < fill.m_kRect.bottom - fill.m_kRect.top; ++y) {
            // pBits points at the first texel of the locked rectangle, so y counts from 0 within
            // it. Pitch is the step in bytes from one row to the next, not the rectangle's width,
            // so it is added before the cast.
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.pBits) +
                                                         y * locked.Pitch);
            std::fill(row, row + (fill.m_kRect.right - fill.m_kRect.left), fill.m_uiColour);
        }
        ASSERT_EQ(surface->UnlockRect(), D3D_OK);
    }

    // The texture drawn over the whole target, texel for pixel.
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    m_pkDevice->SetTexture(0, texture);
    m_pkDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    m_pkDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    m_pkDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    DrawScreenQuad(0, 0, kSize, kSize, 0xFFFFFFFF);
    m_pkDevice->SetTexture(0, nullptr);
    const std::vector<std::uint32_t> pixels = ReadBackBuffer();
    EXPECT_EQ(CountOff(pixels, kSize, 8, 8, 24, 24, 0xFF00FF00), 0u);
    EXPECT_EQ(CountOff(pixels, kSize, 40, 36, 56, 48, 0xFF0000FF), 0u);
    EXPECT_EQ(CountOff(pixels, kSize, 10, 40, 12, 42, 0xFFFFFF00), 0u);
    EXPECT_EQ(CountOff(pixels, kSize, 0, 0, kSize, 8, 0xFFFF0000), 0u);
    EXPECT_EQ(CountOff(pixels, kSize, 24, 8, 40, 36, 0xFFFF0000), 0u);
    EXPECT_EQ(CountOff(pixels, kSize, 0, 48, kSize, kSize, 0xFFFF0000), 0u);

    // A copy into the texture: the next lock reads what it left.
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF204060u, 1.0f, 0);
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(m_pkDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    // This changes the texture through the device and not through a lock, so a copy kept from the
    // fills above would still hold red at the corner. The null rectangles mean the whole surface.
    ASSERT_EQ(m_pkDevice->StretchRect(back, nullptr, surface, nullptr, D3DTEXF_POINT), D3D_OK);
    back->Release();
    D3DLOCKED_RECT locked{};
    const RECT corner{0, 0, 4, 4};
    ASSERT_EQ(surface->LockRect(&locked, &corner, D3DLOCK_READONLY), D3D_OK);
    std::uint32_t texel = 0;
    std::memcpy(&texel, locked.pBits, sizeof(texel));
    EXPECT_TRUE(Near(texel, 0xFF204060u)) << std::hex << texel;
    surface->UnlockRect();
    surface->Release();
    texture->Release();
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
    // Sizes in bytes: 64 * 64 * 4 = 16384 at four bytes a texel, and 64 * 64 / 2 = 2048 for DXT1,
    // which stores 4 by 4 texels in 8 bytes. The checks walk the lock as one block, so they count
    // on rows without padding.
    const Case cases[] = {
        {"texture", D3DFMT_A8R8G8B8, true, kEdge * kEdge * 4},
        {"compressed texture", D3DFMT_DXT1, true, kEdge * kEdge / 2},
        {"plain surface", D3DFMT_X8R8G8B8, false, kEdge * kEdge * 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        void* dirty = std::malloc(c.m_uiBytes);
        std::memset(dirty, 0xAB, c.m_uiBytes);
        // Tells the compiler that the block may be read here; without it the memset could be
        // dropped, as the memory is freed straight after.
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
        // Byte i holds (i * 7 + 1) modulo 256: 1, 8, 15 and so on, and 4 at i = 37, where 260
        // wraps. The values repeat only after 256 bytes.
        for (std::size_t i = 0; i < c.m_uiBytes; ++i) {
            bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
        }
        ASSERT_EQ(surface->UnlockRect(), D3D_OK);
        ASSERT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        // The second lock may give another address, so the pointer is taken again.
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
