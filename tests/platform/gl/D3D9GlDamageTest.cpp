// Frames that differ from the one before in a part of the target are drawn again only
// there: every picture of a run of changing frames is the very picture a whole redraw
// makes, pixel for pixel, for screen-space, transformed, blended and vertex-program draws.

#include "platform/ShaderTranslator.h"
#include "tests/platform/gl/GlDeviceFixture.h"

#include <string>

namespace {

struct SceneVertex {
    float x, y, z;
    std::uint32_t colour;
    float u, v;
};
constexpr std::uint32_t kSceneFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX(1);

struct BlendVertex {
    float x, y, z, weight;
    std::uint32_t colour;
};
constexpr std::uint32_t kBlendFVF = D3DFVF_XYZB1 | D3DFVF_DIFFUSE;

struct ClipVertex {
    float x, y, z;
    std::uint32_t colour;
};
constexpr std::uint32_t kClipFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE;

D3DMATRIX Identity() {
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

D3DMATRIX Translation(float x, float y, float z) {
    D3DMATRIX m = Identity();
    m._41 = x;
    m._42 = y;
    m._43 = z;
    return m;
}

// A left-handed perspective projection (row vectors) with a 90 degree view.
D3DMATRIX Perspective() {
    D3DMATRIX m{};
    const float nearZ = 0.5f;
    const float farZ = 50.0f;
    m._11 = 1.0f;
    m._22 = 1.0f;
    m._33 = farZ / (farZ - nearZ);
    m._34 = 1.0f;
    m._43 = -nearZ * farZ / (farZ - nearZ);
    return m;
}

} // namespace

class GlDamageTest : public GlDeviceTest {
protected:
    void SetUp() override {
        GlDeviceTest::SetUp();
        ASSERT_EQ(m_pkDevice->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                            &m_pkChecker),
                  D3D_OK);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(m_pkChecker->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (int y = 0; y < 8; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.pBits) +
                                                         y * locked.Pitch);
            for (int x = 0; x < 8; ++x) {
                row[x] = ((x + y) & 1) ? 0xFF3060C0u : 0xFFE0C020u;
            }
        }
        m_pkChecker->UnlockRect(0);

        // A strip of quads leaning on blend matrix 1 at its right end.
        const BlendVertex corners[4] = {{-0.2f, 0.2f, 2.0f, 1.0f, 0xFF20E040u},
                                        {0.2f, 0.2f, 2.0f, 0.0f, 0xFF20E040u},
                                        {-0.2f, -0.2f, 2.0f, 1.0f, 0xFF20E040u},
                                        {0.2f, -0.2f, 2.0f, 0.0f, 0xFF20E040u}};
        ASSERT_EQ(m_pkDevice->CreateVertexBuffer(sizeof(corners), 0, kBlendFVF, D3DPOOL_MANAGED,
                                                 &m_pkBlended),
                  D3D_OK);
        void* data = nullptr;
        ASSERT_EQ(m_pkBlended->Lock(0, 0, &data, 0), D3D_OK);
        std::memcpy(data, corners, sizeof(corners));
        m_pkBlended->Unlock();

        ASSERT_EQ(m_pkDevice->CreateVertexBuffer(4 * sizeof(ScreenVertex), 0, kScreenFVF,
                                                 D3DPOOL_MANAGED, &m_pkRewritten),
                  D3D_OK);
        WriteQuad(0.0f);

        std::vector<std::uint32_t> tokens;
        std::string errors;
        const std::string source = "vs_2_0\ndcl_position v0\ndcl_color v1\n"
                                   "mov oPos, v0\nmov oD0, v1\n";
        ASSERT_TRUE(platform::AssembleShader(source.data(), source.size(), tokens, errors))
            << errors;
        ASSERT_EQ(m_pkDevice->CreateVertexShader(
                      tokens.data(), static_cast<std::uint32_t>(tokens.size()), &m_pkProgram),
                  D3D_OK);
    }

    void TearDown() override {
        if (m_pkDevice) {
            m_pkDevice->SetTexture(0, nullptr);
            m_pkDevice->SetStreamSource(0, nullptr, 0, 0);
            m_pkDevice->SetVertexShader(nullptr);
        }
        if (m_pkChecker) {
            m_pkChecker->Release();
        }
        if (m_pkBlended) {
            m_pkBlended->Release();
        }
        if (m_pkRewritten) {
            m_pkRewritten->Release();
        }
        if (m_pkProgram) {
            m_pkProgram->Release();
        }
        GlDeviceTest::TearDown();
    }

    // One frame of a scene where what moves depends on `step`; `moving` picks the parts
    // that move (the others stay as at step 0).
    enum Part : std::uint32_t {
        SCREEN_QUAD = 1,
        WORLD_QUAD = 2,
        BLENDED = 4,
        PROGRAM = 8,
        // A screen quad drawn from a (managed) buffer whose bytes are written again each
        // frame before it is drawn; and the same buffer drawn once more before that write.
        REWRITTEN = 16,
        READ_BEFORE_REWRITE = 32,
        // A backdrop over the whole target whose colour changes with the step.
        BACKDROP = 64,
    };
    // The rewritten buffer's quad, `left` pixels from its first place.
    void WriteQuad(float left) {
        const float x = 60.0f + left;
        const ScreenVertex quad[4] = {{x - 0.5f, 20.0f, 0.0f, 1.0f, 0xFFFF40A0u, 0.0f, 0.0f},
                                      {x + 7.5f, 20.0f, 0.0f, 1.0f, 0xFFFF40A0u, 1.0f, 0.0f},
                                      {x - 0.5f, 28.0f, 0.0f, 1.0f, 0xFFFF40A0u, 0.0f, 1.0f},
                                      {x + 7.5f, 28.0f, 0.0f, 1.0f, 0xFFFF40A0u, 1.0f, 1.0f}};
        void* data = nullptr;
        ASSERT_EQ(m_pkRewritten->Lock(0, 0, &data, 0), D3D_OK);
        std::memcpy(data, quad, sizeof(quad));
        m_pkRewritten->Unlock();
    }
    void DrawRewritten() {
        m_pkDevice->SetFVF(kScreenFVF);
        m_pkDevice->SetStreamSource(0, m_pkRewritten, 0, sizeof(ScreenVertex));
        EXPECT_EQ(m_pkDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
        m_pkDevice->SetStreamSource(0, nullptr, 0, 0);
    }
    void DrawScene(int step, std::uint32_t moving) {
        const auto at = [&](Part part) { return (moving & part) ? step : 0; };
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL,
                          0xFF101820u, 1.0f, 0);
        if (moving & BACKDROP) {
            m_pkDevice->SetRenderState(D3DRS_ZENABLE, 0);
            m_pkDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
            m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
            m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
            DrawScreenQuad(0.0f, 0.0f, kSize, kSize, 0xFF000000u | (0x30u * (at(BACKDROP) & 3)));
        }
        m_pkDevice->SetRenderState(D3DRS_ZENABLE, 1);
        m_pkDevice->SetRenderState(D3DRS_ZWRITEENABLE, 1);
        m_pkDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        m_pkDevice->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
        const D3DMATRIX identity = Identity();
        const D3DMATRIX projection = Perspective();
        m_pkDevice->SetTransform(D3DTS_VIEW, &identity);
        m_pkDevice->SetTransform(D3DTS_PROJECTION, &projection);

        // A textured floor through the camera, partly behind the eye.
        m_pkDevice->SetTexture(0, m_pkChecker);
        m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        m_pkDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        m_pkDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        m_pkDevice->SetTransform(D3DTS_WORLD, &identity);
        const SceneVertex floor[4] = {{-8, -1, -1, 0xFFFFFFFF, 0, 0},
                                      {8, -1, -1, 0xFFFFFFFF, 6, 0},
                                      {-8, -1, 20, 0xFFFFFFFF, 0, 6},
                                      {8, -1, 20, 0xFFFFFFFF, 6, 6}};
        m_pkDevice->SetFVF(kSceneFVF);
        EXPECT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, floor, sizeof(SceneVertex)),
                  D3D_OK);
        // A wall behind everything.
        const SceneVertex wall[4] = {{-3, 3, 8, 0xFFC0C0C0, 0, 0},
                                     {3, 3, 8, 0xFFC0C0C0, 3, 0},
                                     {-3, -3, 8, 0xFFC0C0C0, 0, 3},
                                     {3, -3, 8, 0xFFC0C0C0, 3, 3}};
        EXPECT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, wall, sizeof(SceneVertex)),
                  D3D_OK);

        // A textured quad moved by its world matrix, in depth against the wall.
        const D3DMATRIX moved = Translation(-0.6f + 0.15f * at(WORLD_QUAD), 0.3f, 0.0f);
        m_pkDevice->SetTransform(D3DTS_WORLD, &moved);
        const SceneVertex quad[4] = {{-0.3f, 0.3f, 3, 0xFFFF8080, 0, 0},
                                     {0.3f, 0.3f, 3, 0xFFFF8080, 1, 0},
                                     {-0.3f, -0.3f, 3, 0xFFFF8080, 0, 1},
                                     {0.3f, -0.3f, 3, 0xFFFF8080, 1, 1}};
        EXPECT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SceneVertex)),
                  D3D_OK);
        m_pkDevice->SetTexture(0, nullptr);
        m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
        m_pkDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        m_pkDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);

        // A blended quad whose right edge follows blend matrix 1.
        const D3DMATRIX lean = Translation(0.0f, -0.05f * at(BLENDED), 0.0f);
        m_pkDevice->SetTransform(D3DTS_WORLDMATRIX(0), &identity);
        m_pkDevice->SetTransform(D3DTS_WORLDMATRIX(1), &lean);
        m_pkDevice->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_1WEIGHTS);
        m_pkDevice->SetFVF(kBlendFVF);
        m_pkDevice->SetStreamSource(0, m_pkBlended, 0, sizeof(BlendVertex));
        EXPECT_EQ(m_pkDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
        m_pkDevice->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
        m_pkDevice->SetTransform(D3DTS_WORLD, &identity);

        // A vertex program's rectangle in clip space, with its bound told.
        const float x = -0.9f + 0.1f * static_cast<float>(at(PROGRAM));
        const ClipVertex rect[4] = {{x, -0.5f, 0.2f, 0xFF8040FF},
                                    {x + 0.3f, -0.5f, 0.2f, 0xFF8040FF},
                                    {x, -0.8f, 0.2f, 0xFF8040FF},
                                    {x + 0.3f, -0.8f, 0.2f, 0xFF8040FF}};
        const float low[3] = {x, -0.8f, 0.2f};
        const float high[3] = {x + 0.3f, -0.5f, 0.2f};
        m_pkDevice->SetVertexShader(m_pkProgram);
        m_pkDevice->SetFVF(kClipFVF);
        platform::SetGlNextDrawBound(m_pkDevice, low, high, identity);
        EXPECT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, rect, sizeof(ClipVertex)),
                  D3D_OK);
        m_pkDevice->SetVertexShader(nullptr);

        // Screen-space quads: one moving, one half-transparent over where it passes.
        m_pkDevice->SetRenderState(D3DRS_ZENABLE, 0);
        const float left = 2.0f + 3.0f * static_cast<float>(at(SCREEN_QUAD));
        DrawScreenQuad(left, 40.0f, left + 9.0f, 50.0f, 0xFFFFFF00u);
        m_pkDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        m_pkDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        m_pkDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        DrawScreenQuad(10.0f, 36.0f, 30.0f, 56.0f, 0x8000FFFFu);
        m_pkDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);

        if (moving & READ_BEFORE_REWRITE) {
            DrawRewritten(); // the quad where the last frame left it
        }
        WriteQuad(2.0f * static_cast<float>(at(REWRITTEN)));
        DrawRewritten();
    }

    // The pictures of steps 0..steps-1 with the frames drawn clipped or whole.
    std::vector<std::vector<std::uint32_t>> Run(int steps, std::uint32_t moving, bool clipped) {
        platform::SetGlClippedRedraw(m_pkDevice, clipped);
        WriteQuad(0.0f); // each run starts from the same buffer
        std::vector<std::vector<std::uint32_t>> pictures;
        for (int step = 0; step < steps; ++step) {
            DrawScene(step, moving);
            EXPECT_EQ(m_pkDevice->Present(nullptr, nullptr, nullptr), D3D_OK);
            pictures.push_back(ReadBackBuffer());
        }
        platform::SetGlClippedRedraw(m_pkDevice, true);
        return pictures;
    }

    IDirect3DTexture9* m_pkChecker = nullptr;
    IDirect3DVertexBuffer9* m_pkBlended = nullptr;
    IDirect3DVertexBuffer9* m_pkRewritten = nullptr;
    IDirect3DVertexShader9* m_pkProgram = nullptr;
};

// Each kind of draw moving alone, and all at once: the clipped frames' pictures are the
// whole redraws' pictures, and the frames were indeed drawn clipped.
TEST_F(GlDamageTest, ClippedFramesAreWholeRedrawsPixelForPixel) {
    struct MovingCase {
        const char* m_pcName;
        std::uint32_t m_uiMoving;
    };
    const MovingCase cases[] = {
        {"screen quad", SCREEN_QUAD}, {"world quad", WORLD_QUAD},
        {"blended quad", BLENDED},    {"vertex program", PROGRAM},
        {"screen and program", SCREEN_QUAD | PROGRAM},
        {"world and screen", WORLD_QUAD | SCREEN_QUAD},
        // A buffer's bytes changed before any draw of the frame read them: its draws tell
        // the change, and the frame is still drawn clipped.
        {"rewritten buffer", REWRITTEN},
        {"rewritten buffer and screen", REWRITTEN | SCREEN_QUAD},
    };
    constexpr int kSteps = 6;
    for (const MovingCase& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        const std::vector<std::vector<std::uint32_t>> whole = Run(kSteps, c.m_uiMoving, false);
        const std::uint64_t clippedBefore = platform::GetGlClippedFrameCount(m_pkDevice);
        const std::vector<std::vector<std::uint32_t>> clipped = Run(kSteps, c.m_uiMoving, true);
        // The first frame follows the last step of the whole run: it differs nearly all over.
        EXPECT_GE(platform::GetGlClippedFrameCount(m_pkDevice) - clippedBefore,
                  static_cast<std::uint64_t>(kSteps - 2));
        for (int step = 0; step < kSteps; ++step) {
            std::uint32_t differing = 0;
            for (std::size_t i = 0; i < whole[step].size(); ++i) {
                differing += whole[step][i] != clipped[step][i] ? 1 : 0;
            }
            EXPECT_EQ(differing, 0u) << "step " << step;
        }
        // The moving part did move (the scene is not still).
        EXPECT_NE(whole[0], whole[kSteps - 1]);
    }
}

// A buffer written again after a draw of the frame read it: the held draws are carried out
// with the bytes as they were, and the frame is drawn whole; its picture is the whole
// redraw's. A buffer written again with the bytes it holds changes nothing: such frames
// are shown again without drawing.
TEST_F(GlDamageTest, ABufferReadBeforeItIsWrittenAgainDrawsTheFrameWhole) {
    constexpr int kSteps = 4;
    const std::uint32_t moving = REWRITTEN | READ_BEFORE_REWRITE;
    const std::vector<std::vector<std::uint32_t>> whole = Run(kSteps, moving, false);
    const std::uint64_t clippedBefore = platform::GetGlClippedFrameCount(m_pkDevice);
    const std::vector<std::vector<std::uint32_t>> clipped = Run(kSteps, moving, true);
    // Only the first is clipped: the run's own write came before any of its draws.
    EXPECT_EQ(platform::GetGlClippedFrameCount(m_pkDevice) - clippedBefore, 1u);
    for (int step = 0; step < kSteps; ++step) {
        EXPECT_EQ(whole[step], clipped[step]) << "step " << step;
    }
    EXPECT_NE(whole[0], whole[kSteps - 1]);

    Run(2, 0, true);
    const std::uint64_t repeatedBefore = platform::GetGlRepeatedFrameCount(m_pkDevice);
    Run(3, 0, true); // the quad written each frame where it already is
    EXPECT_EQ(platform::GetGlRepeatedFrameCount(m_pkDevice) - repeatedBefore, 3u);
}

// Frames that change all over cannot be drawn clipped: after a few of them their draws are
// neither noted nor held for some frames (nothing would use the notes), then a frame is
// noted and the next compared again. Every picture is the whole redraw's, and once the
// scene stands still its frames are shown again within a few frames.
TEST_F(GlDamageTest, FramesChangingAllOverRestTheirNotes) {
    constexpr int kSteps = 12;
    const std::vector<std::vector<std::uint32_t>> whole = Run(kSteps, BACKDROP, false);
    Run(2, 0, true);
    const std::uint64_t restedBefore = platform::GetGlRestedFrameCount(m_pkDevice);
    const std::vector<std::vector<std::uint32_t>> clipped = Run(kSteps, BACKDROP, true);
    // Three whole frames, then rests of four frames each followed by one noted frame and
    // one compared frame.
    EXPECT_GE(platform::GetGlRestedFrameCount(m_pkDevice) - restedBefore, 6u);
    for (int step = 0; step < kSteps; ++step) {
        EXPECT_EQ(whole[step], clipped[step]) << "step " << step;
    }
    EXPECT_NE(whole[0], whole[1]);
    const std::uint64_t repeatedBefore = platform::GetGlRepeatedFrameCount(m_pkDevice);
    Run(8, 0, true);
    EXPECT_GE(platform::GetGlRepeatedFrameCount(m_pkDevice) - repeatedBefore, 2u);
    // A scene changing in a part only never rests.
    const std::uint64_t restedNow = platform::GetGlRestedFrameCount(m_pkDevice);
    Run(kSteps, SCREEN_QUAD, true);
    EXPECT_EQ(platform::GetGlRestedFrameCount(m_pkDevice), restedNow);
}

// Two changes apart are drawn again each in its own rectangle: together they cost no more
// pixels than each alone, where one rectangle round both would take the rows between them.
TEST_F(GlDamageTest, ChangesApartAreRedrawnApart) {
    constexpr int kSteps = 5;
    const auto pixels = [&](std::uint32_t moving) {
        Run(2, moving, true); // the frames before are of this scene too
        const std::uint64_t before = platform::GetGlClippedPixelCount(m_pkDevice);
        const std::uint64_t framesBefore = platform::GetGlClippedFrameCount(m_pkDevice);
        Run(kSteps, moving, true);
        EXPECT_EQ(platform::GetGlClippedFrameCount(m_pkDevice) - framesBefore,
                  static_cast<std::uint64_t>(kSteps));
        return platform::GetGlClippedPixelCount(m_pkDevice) - before;
    };
    const std::uint64_t world = pixels(WORLD_QUAD);
    const std::uint64_t screen = pixels(SCREEN_QUAD);
    const std::uint64_t both = pixels(WORLD_QUAD | SCREEN_QUAD);
    EXPECT_GT(world, 0u);
    EXPECT_GT(screen, 0u);
    EXPECT_LE(both, world + screen);
}

// A draw whose bound is not told, or a frame with a target drawn elsewhere, is drawn
// whole; so is every frame while clipping is turned off.
TEST_F(GlDamageTest, FramesWithoutKnownBoundsAreDrawnWhole) {
    Run(3, SCREEN_QUAD, true);
    const std::uint64_t before = platform::GetGlClippedFrameCount(m_pkDevice);
    Run(3, SCREEN_QUAD, false);
    EXPECT_EQ(platform::GetGlClippedFrameCount(m_pkDevice), before);
    // A vertex program draw that moves without a bound reaches its whole viewport.
    const D3DMATRIX identity = Identity();
    for (int step = 0; step < 3; ++step) {
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL,
                          0xFF000000u, 1.0f, 0);
        m_pkDevice->SetTransform(D3DTS_WORLD, &identity);
        const float x = -0.5f + 0.1f * static_cast<float>(step);
        const ClipVertex rect[4] = {{x, 0.1f, 0.2f, 0xFFFFFFFF},
                                    {x + 0.2f, 0.1f, 0.2f, 0xFFFFFFFF},
                                    {x, -0.1f, 0.2f, 0xFFFFFFFF},
                                    {x + 0.2f, -0.1f, 0.2f, 0xFFFFFFFF}};
        m_pkDevice->SetVertexShader(m_pkProgram);
        m_pkDevice->SetFVF(kClipFVF);
        EXPECT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, rect, sizeof(ClipVertex)),
                  D3D_OK);
        m_pkDevice->SetVertexShader(nullptr);
        EXPECT_EQ(m_pkDevice->Present(nullptr, nullptr, nullptr), D3D_OK);
    }
    EXPECT_EQ(platform::GetGlClippedFrameCount(m_pkDevice), before);
}

// A window given another size than asked shows a scaled copy of the back buffer; a clipped
// frame makes that copy again only where its rectangles reach. Each rectangle is scaled
// from the back buffer, however many the frame has: the second one was scaled from the
// copy itself (still bound for reading after the first was shown) and smeared the figures.
// The copy after two parts apart is the copy a whole scaling makes.
TEST_F(GlDamageTest, AScaledCopyMadeAgainInPartsIsTheWholeCopy) {
    const int width = kSize * 3 / 4 + 1;
    const int height = kSize * 5 / 8 + 1;
    const auto frame = [&](std::initializer_list<std::pair<D3DRECT, std::uint32_t>> spots) {
        ASSERT_EQ(m_pkDevice->BeginScene(), D3D_OK);
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF204080u, 1.0f, 0);
        for (const auto& [rect, colour] : spots) {
            m_pkDevice->Clear(1, &rect, D3DCLEAR_TARGET, colour, 1.0f, 0);
        }
        ASSERT_EQ(m_pkDevice->EndScene(), D3D_OK);
    };
    const D3DRECT upperLeft{4, 4, 20, 14};
    const D3DRECT lowerRight{kSize - 22, kSize - 18, kSize - 6, kSize - 5};
    frame({{upperLeft, 0xFFFFFFFFu}});
    ASSERT_TRUE(platform::MakeGlFittedCopy(m_pkDevice, width, height));
    const std::vector<std::uint32_t> before = platform::ReadGlFittedCopy(m_pkDevice);
    // The white spot leaves, a red and a green one come: two parts far apart.
    frame({{D3DRECT{6, 6, 18, 12}, 0xFFE02020u}, {lowerRight, 0xFF20E020u}});
    const RECT parts[2] = {{upperLeft.x1, upperLeft.y1, upperLeft.x2, upperLeft.y2},
                           {lowerRight.x1, lowerRight.y1, lowerRight.x2, lowerRight.y2}};
    ASSERT_TRUE(platform::RemakeGlFittedParts(m_pkDevice, parts, 2));
    const std::vector<std::uint32_t> inParts = platform::ReadGlFittedCopy(m_pkDevice);
    ASSERT_TRUE(platform::MakeGlFittedCopy(m_pkDevice, width, height));
    const std::vector<std::uint32_t> whole = platform::ReadGlFittedCopy(m_pkDevice);
    ASSERT_EQ(whole.size(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    EXPECT_NE(before, whole) << "the frames differ";
    std::size_t differing = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        differing += inParts[i] != whole[i] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u) << "of " << whole.size() << " scaled pixels";
}
