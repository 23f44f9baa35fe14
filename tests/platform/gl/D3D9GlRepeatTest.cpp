// Frames that repeat the one before: their drawing is left out, yet every picture, every
// read-back and every draw after a change are as if each frame had been drawn.

#include "tests/platform/gl/GlDeviceFixture.h"

namespace {

struct RepeatVertex {
    float x, y, z, rhw;
    std::uint32_t colour;
};
constexpr std::uint32_t kRepeatFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

constexpr std::uint32_t kBackground = 0xFF102030;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBlue = 0xFF0000FF;

} // namespace

class GlRepeatTest : public GlDeviceTest {
protected:
    void SetUp() override {
        GlDeviceTest::SetUp();
        m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
        m_pkDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        m_pkDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        m_pkDevice->SetFVF(kRepeatFVF);
        // Frames clear only the colour: a depth test would read what earlier frames left.
        m_pkDevice->SetRenderState(D3DRS_ZENABLE, 0);
    }

    std::uint64_t Repeated() const { return platform::GetGlRepeatedFrameCount(m_pkDevice); }

    // A dynamic buffer of `quads` quads, each of its colour, pixels [8 i, 8 i + 8) x [0, 64).
    IDirect3DVertexBuffer9* MakeQuads(const std::vector<std::uint32_t>& colours) {
        IDirect3DVertexBuffer9* buffer = nullptr;
        const auto size = static_cast<std::uint32_t>(colours.size() * 4 * sizeof(RepeatVertex));
        EXPECT_EQ(m_pkDevice->CreateVertexBuffer(size, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                                                 kRepeatFVF, D3DPOOL_DEFAULT, &buffer),
                  D3D_OK);
        if (buffer) {
            Fill(buffer, colours, D3DLOCK_DISCARD);
        }
        return buffer;
    }

    static void Fill(IDirect3DVertexBuffer9* buffer, const std::vector<std::uint32_t>& colours,
                     std::uint32_t flags) {
        void* data = nullptr;
        ASSERT_EQ(buffer->Lock(0, 0, &data, flags), D3D_OK);
        auto* vertices = static_cast<RepeatVertex*>(data);
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const auto x = static_cast<float>(8 * i);
            const std::uint32_t c = colours[i];
            const float x2 = x + 8.0f;
            const float y2 = kSize;
            vertices[4 * i + 0] = {x - 0.5f, -0.5f, 0, 1, c};
            vertices[4 * i + 1] = {x2 - 0.5f, -0.5f, 0, 1, c};
            vertices[4 * i + 2] = {x - 0.5f, y2 - 0.5f, 0, 1, c};
            vertices[4 * i + 3] = {x2 - 0.5f, y2 - 0.5f, 0, 1, c};
        }
        ASSERT_EQ(buffer->Unlock(), D3D_OK);
    }

    void DrawQuad(IDirect3DVertexBuffer9* buffer, std::uint32_t index) {
        m_pkDevice->SetStreamSource(0, buffer, 0, sizeof(RepeatVertex));
        EXPECT_EQ(m_pkDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 4 * index, 2), D3D_OK);
    }

    void Present() { ASSERT_EQ(m_pkDevice->Present(nullptr, nullptr, nullptr), D3D_OK); }

    // Pixel (x, 32) of the back buffer.
    std::uint32_t At(const std::vector<std::uint32_t>& pixels, std::uint32_t x) const {
        return pixels[32 * kSize + x];
    }
};

// Alike frames are drawn once or twice, then shown again without drawing; a frame that
// differs is drawn.
TEST_F(GlRepeatTest, AlikeFramesAreShownAgainAndAChangeIsDrawn) {
    IDirect3DVertexBuffer9* quads = MakeQuads({kRed, kBlue});
    ASSERT_NE(quads, nullptr);
    const auto frame = [&](std::uint32_t index) {
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
        DrawQuad(quads, index);
    };
    const std::uint64_t drawsBefore = platform::GetGlDrawCallCount(m_pkDevice);
    const std::uint64_t primitivesBefore = platform::GetGlPrimitiveCount(m_pkDevice);
    for (int i = 0; i < 5; ++i) {
        frame(0);
        Present();
        const std::vector<std::uint32_t> pixels = ReadBackBuffer();
        EXPECT_TRUE(Near(At(pixels, 4), kRed)) << i;
        EXPECT_TRUE(Near(At(pixels, 12), kBackground)) << i;
    }
    // The buffer was written before the first frame: the second is drawn for comparing.
    EXPECT_EQ(Repeated(), 3u);
    frame(1);
    Present();
    std::vector<std::uint32_t> pixels = ReadBackBuffer();
    EXPECT_TRUE(Near(At(pixels, 4), kBackground));
    EXPECT_TRUE(Near(At(pixels, 12), kBlue));
    EXPECT_EQ(Repeated(), 3u);
    frame(0);
    Present();
    pixels = ReadBackBuffer();
    EXPECT_TRUE(Near(At(pixels, 4), kRed));
    EXPECT_TRUE(Near(At(pixels, 12), kBackground));
    // The draw calls given and their triangles are counted whether drawn or left out (the
    // benchmark's draw calls and triangles a frame), a held draw carried out once.
    EXPECT_EQ(platform::GetGlDrawCallCount(m_pkDevice) - drawsBefore, 7u);
    EXPECT_EQ(platform::GetGlPrimitiveCount(m_pkDevice) - primitivesBefore, 14u);
    quads->Release();
}

// A read of the target in the middle of a held frame sees that frame's work so far, not
// the picture of the frame before.
TEST_F(GlRepeatTest, AReadInTheMiddleOfAHeldFrameSeesItsWorkSoFar) {
    IDirect3DVertexBuffer9* quads = MakeQuads({kRed});
    ASSERT_NE(quads, nullptr);
    for (int i = 0; i < 3; ++i) {
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
        DrawQuad(quads, 0);
        Present();
    }
    ASSERT_TRUE(platform::IsGlDeviceHoldingDraws(m_pkDevice));
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
    std::vector<std::uint32_t> pixels = ReadBackBuffer();
    EXPECT_TRUE(Near(At(pixels, 4), kBackground));
    DrawQuad(quads, 0);
    Present();
    pixels = ReadBackBuffer();
    EXPECT_TRUE(Near(At(pixels, 4), kRed));
    quads->Release();
}

// A frame after one that something outside its commands changed (here a texture's texels)
// can neither repeat it nor be compared with it: it is drawn as it comes. After several
// such frames in a row the next is not noted either (taken as changed), so of the
// unchanged frames that follow, the first is drawn as it comes, the second is drawn and
// noted, and from the third on they are shown again. Every picture is as if each frame
// had been drawn.
TEST_F(GlRepeatTest, FramesAfterChangedOnesAreDrawnAsTheyCome) {
    IDirect3DVertexBuffer9* quads = MakeQuads({kRed});
    ASSERT_NE(quads, nullptr);
    IDirect3DTexture9* texels = nullptr;
    ASSERT_EQ(m_pkDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texels),
              D3D_OK);
    std::uint32_t written = 0;
    const auto touch = [&] {
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texels->LockRect(0, &locked, nullptr, 0), D3D_OK);
        *static_cast<std::uint32_t*>(locked.pBits) = ++written;
        ASSERT_EQ(texels->UnlockRect(0), D3D_OK);
    };
    const std::uint32_t colours[] = {kRed, kBlue, kRed, kBlue};
    for (const std::uint32_t colour : colours) {
        Fill(quads, {colour}, D3DLOCK_DISCARD);
        touch();
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
        DrawQuad(quads, 0);
        Present();
        EXPECT_FALSE(platform::IsGlDeviceHoldingDraws(m_pkDevice));
        EXPECT_TRUE(Near(At(ReadBackBuffer(), 4), colour));
    }
    for (int i = 0; i < 4; ++i) {
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
        DrawQuad(quads, 0);
        Present();
        EXPECT_EQ(platform::IsGlDeviceHoldingDraws(m_pkDevice), i >= 1) << i;
        const std::vector<std::uint32_t> pixels = ReadBackBuffer();
        EXPECT_TRUE(Near(At(pixels, 4), kBlue)) << i;
        EXPECT_TRUE(Near(At(pixels, 12), kBackground)) << i;
    }
    EXPECT_EQ(Repeated(), 2u);
    // One changed frame alone leaves the next one noted: the one after it is shown again.
    Fill(quads, {kRed}, D3DLOCK_DISCARD);
    touch();
    for (int i = 0; i < 3; ++i) {
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
        DrawQuad(quads, 0);
        Present();
        EXPECT_TRUE(Near(At(ReadBackBuffer(), 4), kRed)) << i;
    }
    EXPECT_EQ(Repeated(), 3u);
    texels->Release();
    quads->Release();
}

// A buffer written before any draw of the frame read it changes nothing outside the
// frame's commands: the draws that read it tell the change (by its bytes, or for a buffer
// that is not dynamic by the count of its changes), so the frames stay held, each picture
// is the new one, and frames written again with the same bytes are shown again.
TEST_F(GlRepeatTest, ABufferWrittenBeforeItsDrawsKeepsTheFramesHeld) {
    for (const bool dynamic : {true, false}) {
        SCOPED_TRACE(dynamic ? "dynamic" : "managed");
        IDirect3DVertexBuffer9* quads = nullptr;
        ASSERT_EQ(m_pkDevice->CreateVertexBuffer(
                      4 * sizeof(RepeatVertex), dynamic ? D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY : 0,
                      kRepeatFVF, dynamic ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED, &quads),
                  D3D_OK);
        const std::uint32_t flags = dynamic ? D3DLOCK_DISCARD : 0;
        const auto frame = [&](std::uint32_t colour) {
            Fill(quads, {colour}, flags);
            m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
            DrawQuad(quads, 0);
            Present();
        };
        for (int i = 0; i < 3; ++i) {
            frame(kRed); // the frames before are held
        }
        const std::uint64_t repeatedBefore = Repeated();
        for (const std::uint32_t colour : {kBlue, kRed, kBlue}) {
            frame(colour);
            EXPECT_TRUE(platform::IsGlDeviceHoldingDraws(m_pkDevice));
            EXPECT_TRUE(Near(At(ReadBackBuffer(), 4), colour));
        }
        EXPECT_EQ(Repeated(), repeatedBefore);
        for (int i = 0; i < 3; ++i) {
            frame(kBlue);
            EXPECT_TRUE(Near(At(ReadBackBuffer(), 4), kBlue)) << i;
        }
        EXPECT_EQ(Repeated() - repeatedBefore, 3u);
        m_pkDevice->SetStreamSource(0, nullptr, 0, 0);
        quads->Release();
    }
}

// A buffer written again in a held frame: the draws before the write read the old bytes,
// those after it the new ones; writing the same bytes again changes nothing.
TEST_F(GlRepeatTest, ABufferWrittenInAHeldFrameKeepsItsOldBytesForEarlierDraws) {
    IDirect3DVertexBuffer9* quads = MakeQuads({kRed, kRed});
    ASSERT_NE(quads, nullptr);
    for (int i = 0; i < 4; ++i) {
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
        DrawQuad(quads, 0);
        Fill(quads, {kRed, kRed}, D3DLOCK_DISCARD); // the same bytes, as a ring refill does
        DrawQuad(quads, 1);
        Present();
    }
    EXPECT_EQ(Repeated(), 2u);
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
    DrawQuad(quads, 0);
    Fill(quads, {kBlue, kBlue}, D3DLOCK_DISCARD);
    DrawQuad(quads, 1);
    Present();
    const std::vector<std::uint32_t> pixels = ReadBackBuffer();
    EXPECT_TRUE(Near(At(pixels, 4), kRed));
    EXPECT_TRUE(Near(At(pixels, 12), kBlue));
    EXPECT_EQ(Repeated(), 2u);
    quads->Release();
}

// Frames that draw onto what earlier frames left (no whole clear) build on it: each one is
// drawn. A texture written between alike frames is drawn with its new texels.
TEST_F(GlRepeatTest, FramesBuildingOnEarlierOnesOrOnNewTexelsAreDrawn) {
    IDirect3DVertexBuffer9* quads = MakeQuads({0x80FFFFFF});
    ASSERT_NE(quads, nullptr);
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    m_pkDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    m_pkDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_pkDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    std::uint32_t last = 0;
    for (int i = 0; i < 4; ++i) {
        DrawQuad(quads, 0);
        Present();
        const std::uint32_t now = At(ReadBackBuffer(), 4) & 0xFF;
        EXPECT_GT(now, last) << i;
        last = now;
    }
    EXPECT_EQ(Repeated(), 0u);
    m_pkDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);

    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(m_pkDevice->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3D_OK);
    const auto paint = [&](std::uint32_t colour) {
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        std::memcpy(locked.pBits, &colour, 4);
        ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    };
    paint(kRed);
    m_pkDevice->SetTexture(0, texture);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    m_pkDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    for (int i = 0; i < 4; ++i) {
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
        DrawQuad(quads, 0);
        Present();
    }
    EXPECT_TRUE(Near(At(ReadBackBuffer(), 4), kRed));
    EXPECT_EQ(Repeated(), 2u);
    paint(kBlue);
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
    DrawQuad(quads, 0);
    Present();
    EXPECT_TRUE(Near(At(ReadBackBuffer(), 4), kBlue));
    m_pkDevice->SetTexture(0, nullptr);
    texture->Release();
    quads->Release();
}
