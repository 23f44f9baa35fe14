// The presentation parameters creation fills: back buffers, intervals, refresh rates,
// multisampling and the automatic formats, as the device receives them.
#include "tests/engine/renderer_dx9/NullRendererFixture.h"

namespace {

using PresentParamsTest = NullRendererTest;

// CreateDevice's line without its device type and behaviour: "WxH, fmt ..., interval ...".
std::string Parameters(const std::vector<std::string>& lines, std::size_t index = 0) {
    // Turns a missing call into readable text, so a comparison fails with a message instead of
    // reading past the vector. It also covers callers that pass size() - 1 for an empty list,
    // which wraps to the largest index.
    if (index >= lines.size()) {
        return "(no call)";
    }
    const std::string& line = lines[index];
    std::size_t start = 0;
    // Skips three fields. Adding 2 steps over the comma and the blank, so after the third round
    // start lies on the first character of the size.
    for (int i = 0; i < 3; ++i) {
        start = line.find(", ", start) + 2;
    }
    return line.substr(start);
}

// The arguments of one creation, with defaults for a plain windowed device: size 0 leaves the
// dimensions to the window, and format 0 asks for the automatic choice. A test changes only the
// fields it is about.
struct Arguments {
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
    std::uint32_t m_uiFlags = 0;
    std::uint32_t m_uiFrameBufferFormat = 0;
    std::uint32_t m_uiDepthFormat = 0;
    std::uint32_t m_uiInterval = NiDX9Renderer::PRESENT_INTERVAL_ONE;
    std::uint32_t m_uiSwapEffect = NiDX9Renderer::SWAPEFFECT_DISCARD;
    std::uint32_t m_uiMode = NiDX9Renderer::FBMODE_DEFAULT;
    std::uint32_t m_uiBackBuffers = 1;
    std::uint32_t m_uiRefresh = 0;
};

// Adds a Create helper that can be called many times in one test, each time with a clean log and
// trace, so counts refer to the latest creation.
class PresentParamsCases : public NullRendererTest {
protected:
    // Returns a pointer borrowed from m_spRenderer, null when creation failed. The next call
    // destroys that renderer, so the pointer must not be kept across calls.
    NiDX9Renderer* Create(const Arguments& a) {
        // The old renderer goes in a step of its own. Left to the assignment below, it would still
        // exist while the new one is created, and the calls of its destruction would land in the
        // log after it was cleared.
        m_spRenderer = nullptr;
        m_spLog->Clear();
        m_kTrace.clear();
        m_spRenderer = NiDX9Renderer::Create(
            a.m_uiWidth, a.m_uiHeight, a.m_uiFlags, m_hWindow, m_hWindow, 0,
            NiDX9Renderer::DEVKIND_HAL_PURE, a.m_uiFrameBufferFormat, a.m_uiDepthFormat,
            a.m_uiInterval, a.m_uiSwapEffect, a.m_uiMode, a.m_uiBackBuffers, a.m_uiRefresh);
        return m_spRenderer;
    }
};

TEST_F(PresentParamsCases, WindowedDefaults) {
    ASSERT_NE(Create({}), nullptr);
    // Zero sizes are passed on as they are. The automatic choice gives fmt 22 (X8R8G8B8) and depth
    // 77 (D24X8), and the interval is immediate although the arguments ask for one, because the
    // device is windowed.
    EXPECT_EQ(Parameters(CreateDeviceLines()),
              "0x0, fmt 22, count 1, ms 0/0, swap 1, windowed 1, depth 1/77, flags 0x0, "
              "refresh 0, interval 0x80000000) -> D3D_OK");
    // The device filled the window's size.
    EXPECT_EQ(m_spRenderer->GetPresentParams().BackBufferWidth, 800u);
    // The back buffer object takes the size the device wrote back, not the zeros that were asked
    // for.
    EXPECT_EQ(m_spRenderer->GetDefaultBackBuffer()->GetWidth(), 800u);
    EXPECT_EQ(m_spRenderer->GetDefaultBackBuffer()->GetHeight(), 600u);
}

TEST_F(PresentParamsCases, BackBufferCountIsKeptBetweenOneAndThree) {
    struct Case {
        std::uint32_t m_uiAsked;
        const char* m_pcSent;
    };
    // 0 is raised to 1 and 5 is lowered to 3, while 1 and 3, the ends of the range, pass
    // unchanged.
    for (const Case c :
         {Case{0, "count 1"}, Case{1, "count 1"}, Case{3, "count 3"}, Case{5, "count 3"}}) {
        Arguments a;
        a.m_uiBackBuffers = c.m_uiAsked;
        ASSERT_NE(Create(a), nullptr) << c.m_uiAsked;
        EXPECT_NE(Parameters(CreateDeviceLines()).find(c.m_pcSent), std::string::npos)
            << c.m_uiAsked;
    }
}

TEST_F(PresentParamsCases, BackBufferCountLoweredByTheDeviceIsRetriedOnce) {
    // The device's own limit of 2 lies below the 3 the renderer allows, so the request passes the
    // renderer's check and fails at the device.
    m_kProfile.m_uiMaxBackBuffers = 2;
    Install();
    Arguments a;
    a.m_uiBackBuffers = 3;
    ASSERT_NE(Create(a), nullptr);
    const std::vector<std::string> lines = CreateDeviceLines();
    // One refused call and one accepted call. Direct3D writes the count it can do into the
    // parameters when it refuses, and the second attempt goes out with that 2.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("count 3"), std::string::npos);
    EXPECT_NE(lines[0].find("D3DERR_INVALIDCALL"), std::string::npos);
    EXPECT_NE(lines[1].find("count 2"), std::string::npos);
    EXPECT_NE(lines[1].find("D3D_OK"), std::string::npos);
    EXPECT_EQ(Traces("NiDX9Renderer::Initialize> Specified number of backbuffers was invalid - "
                     "trying fewer backbuffers\n")
                  .size(),
              1u);
    // The renderer keeps the count that worked, not the one asked for.
    EXPECT_EQ(m_spRenderer->GetPresentParams().BackBufferCount, 2u);
}

TEST_F(PresentParamsCases, WindowedDeviceIgnoresRefreshAndInterval) {
    Arguments a;
    // Direct3D wants a refresh rate of 0 for a windowed device, so the 75 must not get through.
    // The interval of two likewise gives way to immediate.
    a.m_uiRefresh = 75;
    a.m_uiInterval = NiDX9Renderer::PRESENT_INTERVAL_TWO;
    ASSERT_NE(Create(a), nullptr);
    EXPECT_NE(Parameters(CreateDeviceLines()).find("refresh 0, interval 0x80000000"),
              std::string::npos);
}

TEST_F(PresentParamsCases, FullScreenIntervalsTheDeviceCannotDoBecomeOne) {
    struct Case {
        const char* m_pcProfile;
        std::uint32_t m_uiInterval;
        const char* m_pcSent;
    };
    // The engine numbers its intervals, Direct3D uses flags, so 4 becomes 0x8 and 0 becomes the
    // immediate flag 0x80000000. An interval missing from the profile's capabilities falls back to
    // 0x1, as the same request for two shows on the modern and the old profile.
    const Case cases[] = {
        {"modern", 9, "interval 0x1)"}, // default: never in the capabilities
        {"modern", 2, "interval 0x2)"}, // two
        {"modern", 4, "interval 0x8)"}, // four
        {"modern", 0, "interval 0x80000000)"},
        {"old", 2, "interval 0x1)"}, // the old card only does one and immediate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.m_pcProfile) + " " + std::to_string(c.m_uiInterval));
        // Direct3D is released and started again before the profile changes, so each row begins
        // with a fresh library.
        NiDX9Renderer::ReleaseDirect3D();
        NiDX9Renderer::StartupLibrary();
        UseProfile(c.m_pcProfile);
        Arguments a;
        a.m_uiWidth = 1024;
        a.m_uiHeight = 768;
        // Full screen is needed for the interval to count at all, since a windowed device replaces
        // it with immediate.
        a.m_uiFlags = NiDX9Renderer::CREATE_FULLSCREEN;
        a.m_uiInterval = c.m_uiInterval;
        ASSERT_NE(Create(a), nullptr) << NiDX9Renderer::GetLastErrorString();
        const std::vector<std::string> lines = CreateDeviceLines();
        // The last line is the attempt that decided the outcome, even if creation needed more than
        // one.
        EXPECT_NE(Parameters(lines, lines.size() - 1).find(c.m_pcSent), std::string::npos)
            << Parameters(lines, lines.size() - 1);
    }
}

TEST_F(PresentParamsCases, FullScreenRefreshRateIsTheClosestOfTheMode) {
    struct Case {
        std::uint32_t m_uiAsked;
        const char* m_pcSent;
        std::size_t m_uiTraces;
    };
    // 61 moves to 60 and 90 to 85, each with one trace. 75 matches exactly, and 0 is no request at
    // all, so it passes through silently.
    for (const Case c : {Case{61, "refresh 60,", 1}, Case{75, "refresh 75,", 0},
                         Case{0, "refresh 0,", 0}, Case{90, "refresh 85,", 1}}) {
        Arguments a;
        a.m_uiWidth = 1024;
        a.m_uiHeight = 768;
        a.m_uiFlags = NiDX9Renderer::CREATE_FULLSCREEN;
        a.m_uiRefresh = c.m_uiAsked;
        ASSERT_NE(Create(a), nullptr) << c.m_uiAsked;
        EXPECT_NE(Parameters(CreateDeviceLines()).find(c.m_pcSent), std::string::npos)
            << Parameters(CreateDeviceLines());
        EXPECT_EQ(Traces("NiDX9Renderer::Initialize> Could not match requested fullscreen "
                         "refresh rate - using closest\n")
                      .size(),
                  c.m_uiTraces);
    }
}

TEST_F(PresentParamsCases, FrameBufferModes) {
    // m_uiMaxBuffers is the number of buffers a render target group may have: 1 in the
    // multisampled rows, 4 in the others.
    struct Case {
        std::uint32_t m_uiMode;
        std::uint32_t m_uiSwap;
        const char* m_pcSent;
        std::uint32_t m_uiMaxBuffers;
    };
    // Multisampling works only with the discard swap effect, so swap 2 becomes 1 in the first and
    // last rows but stays 2 in the second, where the back buffer is lockable (flag 0x1). With the
    // top bit set, the low bits are a quality level, held to the device's highest: 5 and 7 become
    // 2, while 1 stays.
    const Case cases[] = {
        {4, 2, "ms 4/0, swap 1, windowed 1, depth 1/77, flags 0x0,", 1},
        {1, 2, "ms 0/0, swap 2, windowed 1, depth 1/77, flags 0x1,", 4},
        {0, 3, "ms 0/0, swap 3,", 4},
        // Non-maskable quality 5 on a device with three levels uses level 2.
        {0x80000005, 1, "ms 1/2, swap 1,", 1},
        {0x80000001, 1, "ms 1/1, swap 1,", 1},
        // Sixteen samples are not supported: no multisampling (and no stale quality).
        {16, 1, "ms 0/0, swap 1,", 4},
        {0x80000000 | 7, 2, "ms 1/2, swap 1,", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_uiMode);
        Arguments a;
        a.m_uiMode = c.m_uiMode;
        a.m_uiSwapEffect = c.m_uiSwap;
        ASSERT_NE(Create(a), nullptr) << NiDX9Renderer::GetLastErrorString();
        EXPECT_NE(Parameters(CreateDeviceLines()).find(c.m_pcSent), std::string::npos)
            << Parameters(CreateDeviceLines());
        EXPECT_EQ(m_spRenderer->GetMaxBuffersPerRenderTargetGroup(), c.m_uiMaxBuffers);
    }
    // Create clears the trace, so this looks at the last row only: lowering the quality level is
    // not reported as losing antialiasing.
    EXPECT_EQ(Traces("NiDX9Renderer::Initialize> Could not support requested antialiasing mode - "
                     "disabling\n")
                  .size(),
              0u);
    Arguments a;
    // Sixteen samples are refused altogether, and this is the case that leaves the trace.
    a.m_uiMode = 16;
    ASSERT_NE(Create(a), nullptr);
    EXPECT_EQ(Traces("NiDX9Renderer::Initialize> Could not support requested antialiasing mode - "
                     "disabling\n")
                  .size(),
              1u);
}

TEST_F(PresentParamsCases, AutomaticDepthFormats) {
    struct Case {
        std::uint32_t m_uiFlags;
        const char* m_pcSent;
    };
    // The number before the slash says whether the device makes the depth buffer itself. Without
    // one the format is still chosen and sent, hence 0/77 in the last row.
    const Case cases[] = {
        {0, "depth 1/77,"},                             // 32 bits: D24X8
        {NiDX9Renderer::CREATE_STENCIL, "depth 1/75,"}, // 24 + 8: D24S8
        {NiDX9Renderer::CREATE_16BIT, "depth 1/80,"},   // D16 after D16_LOCKABLE
        {NiDX9Renderer::CREATE_NO_AUTO_DEPTH, "depth 0/77,"},
    };
    for (const Case& c : cases) {
        Arguments a;
        a.m_uiFlags = c.m_uiFlags;
        ASSERT_NE(Create(a), nullptr) << c.m_uiFlags;
        EXPECT_NE(Parameters(CreateDeviceLines()).find(c.m_pcSent), std::string::npos)
            << Parameters(CreateDeviceLines());
    }
    // Relies on the last row being CREATE_NO_AUTO_DEPTH: that renderer has no depth buffer to hand
    // out.
    EXPECT_EQ(m_spRenderer->GetDefaultDepthStencilBuffer(), nullptr);

    // A format given by the caller is used as it is.
    Arguments a;
    // The automatic choice passes over the lockable format for a 16-bit request, yet a caller who
    // names it gets it: 70 is sent instead of 80.
    a.m_uiDepthFormat = D3DFMT_D16_LOCKABLE;
    a.m_uiFrameBufferFormat = NiDX9Renderer::FBFMT_X8R8G8B8;
    ASSERT_NE(Create(a), nullptr);
    EXPECT_NE(Parameters(CreateDeviceLines())
                  .find("fmt 22, count 1, ms 0/0, swap 1, windowed 1, "
                        "depth 1/70,"),
              std::string::npos);
}

} // namespace
