// Presents shown from a thread of their own: the program goes on with its next frame while
// the last one is copied into the window, and nothing it does meanwhile is lost or comes
// too early. The X11 driver's contexts can change threads without a flush (the offscreen
// driver's cannot), so the device runs on a private X server, in a child process as the
// window tests do.

#include "platform/GlPresentThread.h"
#include "tests/platform/WindowPixel.h"
#include "tests/platform/XServerChild.h"
#include "tests/platform/gl/GlDeviceFixture.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <iterator>
#include <thread>

class GlPresentThreadTest : public GlDeviceTest {
protected:
    struct ColourVertex {
        float x, y, z, rhw;
        std::uint32_t colour;
    };
    static constexpr std::uint32_t kColourFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
    static constexpr std::uint32_t kBackground = 0xFF102030;
    static constexpr std::uint32_t kRed = 0xFFFF0000;
    static constexpr std::uint32_t kGreen = 0xFF00FF00;
    static constexpr std::uint32_t kBlue = 0xFF0000FF;
    static constexpr int kNoXServer = -1;
    static constexpr int kNoDevice = 2;
    static constexpr int kNotOnOwnThread = 3;
    static constexpr int kNotClipped = 4;

    // The device is made in the child (below), not here.
    void SetUp() override {}
    void TearDown() override {}

    // Runs `body` in a child process with the fixture's window and device made on a private
    // X server; its result, or kNoXServer, kNoDevice, or kNotOnOwnThread when the device
    // presents on the calling thread.
    int RunOnXServer(const std::function<int()>& body) {
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
            ADD_FAILURE() << "the video part runs already";
            return kNoXServer;
        }
        const PrivateXServer server(640, 480);
        const int status = RunInXServerChild(server, [&] {
            GlDeviceTest::SetUp();
            if (!m_pkDevice) {
                return kNoDevice;
            }
            m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
            m_pkDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
            m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
            m_pkDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
            m_pkDevice->SetFVF(kColourFVF);
            m_pkDevice->SetRenderState(D3DRS_ZENABLE, 0);
            const int result =
                platform::IsGlPresentingOnOwnThread(m_pkDevice) ? body() : kNotOnOwnThread;
            GlDeviceTest::TearDown();
            return result;
        });
        return status == kNoXServerChild ? kNoXServer : status;
    }

    // Writes quads [first, first + colours) of `buffer` (quad i covers pixels
    // [8 i, 8 i + 8) x [0, 64)) with one lock.
    static bool WriteQuads(IDirect3DVertexBuffer9* buffer, std::uint32_t first,
                           const std::vector<std::uint32_t>& colours, std::uint32_t flags) {
        void* data = nullptr;
        const auto quadBytes = static_cast<std::uint32_t>(4 * sizeof(ColourVertex));
        if (buffer->Lock(first * quadBytes, static_cast<std::uint32_t>(colours.size()) * quadBytes,
                         &data, flags) != D3D_OK) {
            return false;
        }
        auto* vertices = static_cast<ColourVertex*>(data);
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const auto x = static_cast<float>(8 * (first + i));
            const std::uint32_t c = colours[i];
            vertices[4 * i + 0] = {x - 0.5f, -0.5f, 0, 1, c};
            vertices[4 * i + 1] = {x + 7.5f, -0.5f, 0, 1, c};
            vertices[4 * i + 2] = {x - 0.5f, kSize - 0.5f, 0, 1, c};
            vertices[4 * i + 3] = {x + 7.5f, kSize - 0.5f, 0, 1, c};
        }
        return buffer->Unlock() == D3D_OK;
    }

    void DrawQuads(IDirect3DVertexBuffer9* buffer, std::uint32_t count) {
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
        m_pkDevice->SetStreamSource(0, buffer, 0, sizeof(ColourVertex));
        for (std::uint32_t i = 0; i < count; ++i) {
            m_pkDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 4 * i, 2);
        }
    }

    // The colour of quad i in the back buffer.
    static std::uint32_t Quad(const std::vector<std::uint32_t>& pixels, std::uint32_t i) {
        return pixels[32 * kSize + 8 * i + 4];
    }

    void ExpectRan(int status) {
        if (status == kNoXServer) {
            GTEST_SKIP() << "no X server (Xvfb) could be started";
        }
        EXPECT_NE(status, kNoDevice) << "no device on the X server";
        EXPECT_NE(status, kNotOnOwnThread) << "the device presents on the calling thread";
        EXPECT_NE(status, kNotClipped) << "no frame was shown in part";
        EXPECT_EQ(status, 0) << "see the child's lines above";
    }
};

// Buffer bytes written while a present still runs are kept until the context comes back,
// and every draw after them reads them: whole writes, discards, and two writes of parts of
// one buffer between two presents.
TEST_F(GlPresentThreadTest, BytesWrittenWhileAPresentRunsAreDrawn) {
    ExpectRan(RunOnXServer([this] {
        IDirect3DVertexBuffer9* buffer = nullptr;
        if (m_pkDevice->CreateVertexBuffer(3 * 4 * sizeof(ColourVertex),
                                           D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kColourFVF,
                                           D3DPOOL_DEFAULT, &buffer) != D3D_OK) {
            return 10;
        }
        struct Write {
            std::uint32_t m_uiFirst;
            std::vector<std::uint32_t> m_kColours;
            std::uint32_t m_uiFlags;
        };
        struct Frame {
            std::vector<Write> m_kWrites;
            std::uint32_t m_auiShown[3];
        };
        // Each frame's writes follow a present at once, before anything else calls GL.
        const Frame frames[] = {
            {{{0, {kRed, kGreen, kBlue}, D3DLOCK_DISCARD}}, {kRed, kGreen, kBlue}},
            {{{0, {kBlue, kBlue, kBlue}, 0}}, {kBlue, kBlue, kBlue}},
            {{{2, {kRed}, D3DLOCK_NOOVERWRITE}, {0, {kGreen}, D3DLOCK_NOOVERWRITE}},
             {kGreen, kBlue, kRed}},
            {{{1, {kRed}, 0}, {0, {kBlue, kGreen}, D3DLOCK_DISCARD}}, {kBlue, kGreen, kRed}},
        };
        int failures = 0;
        for (std::size_t f = 0; f < std::size(frames); ++f) {
            for (const Write& write : frames[f].m_kWrites) {
                failures +=
                    WriteQuads(buffer, write.m_uiFirst, write.m_kColours, write.m_uiFlags) ? 0 : 1;
            }
            DrawQuads(buffer, 3);
            m_pkDevice->Present(nullptr, nullptr, nullptr);
            // The same frame again after the present: held, then shown again.
            DrawQuads(buffer, 3);
            const std::vector<std::uint32_t> pixels = ReadBackBuffer();
            for (std::uint32_t i = 0; i < 3; ++i) {
                if (!Near(Quad(pixels, i), frames[f].m_auiShown[i])) {
                    std::fprintf(stderr, "frame %zu, quad %u: %08X\n", f, i, Quad(pixels, i));
                    ++failures;
                }
            }
            m_pkDevice->Present(nullptr, nullptr, nullptr);
        }
        buffer->Release();
        return failures == 0 ? 0 : 1;
    }));
}

// The window system losing what the window shows (an expose) while a present still runs
// is not lost when that present ends: the next present shows the whole picture, even one
// that repeats the picture before.
TEST_F(GlPresentThreadTest, AWindowLossWhileAPresentRunsHasTheNextPictureShownWhole) {
    m_bShowWindow = true;
    ExpectRan(RunOnXServer([this] {
        const auto frame = [this](std::uint32_t colour) {
            m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
            DrawScreenQuad(0, 0, 32, kSize, kRed);
            DrawScreenQuad(32, 0, kSize, kSize, colour);
            m_pkDevice->Present(nullptr, nullptr, nullptr);
        };
        for (int i = 0; i < 6; ++i) {
            frame(kBlue);
        }
        const std::uint64_t clipped = platform::GetGlClippedFrameCount(m_pkDevice);
        // Shown in part (the right half), and lost while that present runs.
        frame(kGreen);
        SDL_Event exposed{};
        exposed.type = SDL_WINDOWEVENT;
        exposed.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(m_hWindow));
        exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
        SDL_PushEvent(&exposed);
        platform::gl_d3d9::FinishPresents();
        if (platform::GetGlClippedFrameCount(m_pkDevice) == clipped) {
            return kNotClipped;
        }
        // What the window system lost: here, painted over by another program.
        if (!PaintWindowFromOutside(m_hWindow, 0x000000)) {
            return 11;
        }
        frame(kGreen);
        const std::vector<std::uint32_t> shown = ShownWindowImage(m_hWindow, kSize, kSize);
        if (shown.size() != kSize * kSize) {
            return 12;
        }
        int wrong = 0;
        for (std::uint32_t y = 0; y < kSize; ++y) {
            for (std::uint32_t x = 0; x < kSize; ++x) {
                const std::uint32_t expected = x < 32 ? kRed : kGreen;
                wrong += Near(shown[y * kSize + x], expected) ? 0 : 1;
            }
        }
        if (wrong != 0) {
            std::fprintf(stderr, "%d of %u pixels are not the picture (left: %08X)\n", wrong,
                         kSize * kSize, shown[32 * kSize + 4]);
        }
        return wrong == 0 ? 0 : 1;
    }));
}

// A frame drawn again only where it changed is carried out on the present thread, after
// the present returns: the program meanwhile sees the device as the frame left it, and the
// picture is the one the frame draws.
TEST_F(GlPresentThreadTest, AFrameCarriedOutAfterItsPresentLeavesTheStateAndPictureItMade) {
    ExpectRan(RunOnXServer([this] {
        // Many draws in the part that changes, so that carrying the frame out takes a while;
        // a state set before them and set again after them.
        const auto frame = [this](std::uint32_t colour) {
            m_pkDevice->SetRenderState(D3DRS_TEXTUREFACTOR, 1);
            m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
            DrawScreenQuad(0, 0, 32, kSize, kRed);
            for (int i = 0; i < 400; ++i) {
                DrawScreenQuad(32, 0, kSize, kSize, colour);
            }
            m_pkDevice->SetRenderState(D3DRS_TEXTUREFACTOR, 2);
            m_pkDevice->Present(nullptr, nullptr, nullptr);
        };
        for (int i = 0; i < 6; ++i) {
            frame(kBlue);
        }
        const std::uint64_t clipped = platform::GetGlClippedFrameCount(m_pkDevice);
        int failures = 0;
        for (int i = 0; i < 20; ++i) {
            const std::uint32_t colour = i % 2 == 0 ? kGreen : kBlue;
            frame(colour);
            // Well into the frame's draws on the present thread, were they not waited for.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::uint32_t factor = 0;
            m_pkDevice->GetRenderState(D3DRS_TEXTUREFACTOR, &factor);
            if (factor != 2) {
                std::fprintf(stderr, "frame %d: the state read after its present is %u\n", i,
                             factor);
                ++failures;
            }
            const std::vector<std::uint32_t> pixels = ReadBackBuffer();
            if (!Near(pixels[32 * kSize + 4], kRed) || !Near(pixels[32 * kSize + 40], colour)) {
                std::fprintf(stderr, "frame %d: %08X %08X\n", i, pixels[32 * kSize + 4],
                             pixels[32 * kSize + 40]);
                ++failures;
            }
        }
        if (platform::GetGlClippedFrameCount(m_pkDevice) < clipped + 10) {
            return kNotClipped;
        }
        return failures == 0 ? 0 : 1;
    }));
}
