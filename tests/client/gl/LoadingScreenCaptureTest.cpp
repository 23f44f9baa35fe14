// The loading screen as the player sees it: after each of the eight progress points the
// window is read back and compared with the reference computed from the demo pictures:
// the picture fills the window, and the bar shows the left part of its picture (not a
// squeezed whole) from its left edge to percent / 100 of its full width.

#include "engine/core/NiPixelData.h"
#include "engine/core/NiRenderer.h"
#include "engine/devices/NiDevImageConverter.h"
#include "gameapp/MainApp.h"
#include "tests/client/gl/CaptureRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr float kBarLeft = 0.2773475f;
constexpr float kBarTop = 0.7552f;
constexpr float kBarFullWidth = 0.5f;
constexpr float kBarHeight = 0.015f;
constexpr int kTolerance = 24; // filtering at the texel edges

struct Capture {
    int m_iPercent = 0;
    CaptureShot m_kShot;
};

// RGB of a texel of an image read by the engine (nearest texel of u, v in 0..1).
void Texel(const NiPixelData& image, float u, float v, int rgb[3]) {
    const std::uint32_t w = image.GetWidth();
    const std::uint32_t h = image.GetHeight();
    const std::uint32_t x = std::min(w - 1, static_cast<std::uint32_t>(u * static_cast<float>(w)));
    const std::uint32_t y = std::min(h - 1, static_cast<std::uint32_t>(v * static_cast<float>(h)));
    const std::uint8_t* p =
        image.GetPixels() + (static_cast<std::size_t>(y) * w + x) * image.GetPixelStride();
    rgb[0] = p[0];
    rgb[1] = p[1];
    rgb[2] = p[2];
}

// RGB of a window pixel of a capture.
void Pixel(const CaptureShot& shot, std::uint32_t x, std::uint32_t y, int rgb[3]) {
    const std::uint8_t* p = shot.m_kRgb.data() + (static_cast<std::size_t>(y) * shot.m_uiWidth + x) * 3;
    rgb[0] = p[0];
    rgb[1] = p[1];
    rgb[2] = p[2];
}

bool Near(const int a[3], const int b[3]) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(a[i] - b[i]) > kTolerance) {
            return false;
        }
    }
    return true;
}

TEST(LoadingScreenCaptureTest, EachProgressPointMatchesTheReference) {
    CaptureRun run("loading_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();
    std::vector<Capture> captures;
    // Each loading frame is complete when the next step begins: read it back then.
    int pending = 0;
    const ProcessEntryResult result =
        run.Run({"client"}, 1, {}, [&](MainApp& app, const char* phase, int step) {
            if (pending && app.GetRenderer()) {
                captures.push_back({pending, ReadBackWindow(app)});
                pending = 0;
            }
            if (std::string(phase) == "loading") {
                pending = step;
            }
        });
    ASSERT_TRUE(result.m_bInitialized);
    const TestDataRoot& data = run.Data();

    NiDevImageConverter converter;
    NiPixelDataPtr picture =
        converter.ReadImageFile(data.Real("ResMenu/loading/NowLoading.TGA").c_str(), nullptr);
    NiPixelDataPtr bar =
        converter.ReadImageFile(data.Real("ResMenu/loading/ProgressBar.tga").c_str(), nullptr);
    ASSERT_TRUE(picture && bar);
    ASSERT_EQ(captures.size(), 8u);
    for (const Capture& capture : captures) {
        const CaptureShot& shot = capture.m_kShot;
        ASSERT_FALSE(shot.m_kRgb.empty()) << capture.m_iPercent;
        const float w = static_cast<float>(shot.m_uiWidth);
        const float h = static_cast<float>(shot.m_uiHeight);
        const float fraction = static_cast<float>(capture.m_iPercent) / 100.0f;
        const std::uint32_t y = static_cast<std::uint32_t>((kBarTop + kBarHeight * 0.5f) * h);
        int seen[3];
        int wanted[3];
        // Inside the revealed part: the bar picture at the same distance from its left edge.
        for (float u = 0.05f; u < fraction * 0.95f; u += 0.1f) {
            const std::uint32_t x = static_cast<std::uint32_t>((kBarLeft + u * kBarFullWidth) * w);
            Pixel(shot, x, y, seen);
            Texel(*bar, u, 0.5f, wanted);
            EXPECT_TRUE(Near(seen, wanted)) << capture.m_iPercent << "% at u " << u;
        }
        // Right of it: the loading picture.
        if (capture.m_iPercent < 100) {
            const float right = kBarLeft + (fraction + 0.05f) * kBarFullWidth;
            Pixel(shot, static_cast<std::uint32_t>(right * w), y, seen);
            Texel(*picture, right, kBarTop + kBarHeight * 0.5f, wanted);
            EXPECT_TRUE(Near(seen, wanted)) << capture.m_iPercent << "% right of the bar";
        }
        // Far from the bar: the picture stretched over the window.
        Pixel(shot, static_cast<std::uint32_t>(0.25f * w), static_cast<std::uint32_t>(0.25f * h),
              seen);
        Texel(*picture, 0.25f, 0.25f, wanted);
        EXPECT_TRUE(Near(seen, wanted)) << capture.m_iPercent << "% background";
    }
}

} // namespace
