// Gauge bars: the filled length for values and maxima of every kind, the four directions,
// bars that grow back after a cut, and the factories.

#include "ui/RkWinBar.h"
#include "tests/ui/SpriteTestSupport.h"

#include <limits>

namespace {

// The shown quad of a bar: left, top, right, bottom and the texture rectangle.
struct QuadView {
    float m_fLeft, m_fTop, m_fRight, m_fBottom;
    float m_fU0, m_fV0, m_fU1, m_fV1;
};

// The top-left and bottom-right corners are enough for an upright rectangle. The values are
// returned in the member order of QuadView, which the aggregate initialisation relies on.
QuadView ShownQuad(const RkWinBar& kBar) {
    NiScreenElementsData* pkData = kBar.GetSprData()->GetFrameData(0);
    const NiPoint3* v = pkData->GetVertices(0);
    const NiPoint2* uv = pkData->GetTextureCoords(0, 0);
    return {v[0].x, v[0].y, v[2].x, v[2].y, uv[0].x, uv[0].y, uv[2].x, uv[2].y};
}

void ExpectQuad(const QuadView& kGot, const QuadView& kWant) {
    EXPECT_FLOAT_EQ(kGot.m_fLeft, kWant.m_fLeft);
    EXPECT_FLOAT_EQ(kGot.m_fTop, kWant.m_fTop);
    EXPECT_FLOAT_EQ(kGot.m_fRight, kWant.m_fRight);
    EXPECT_FLOAT_EQ(kGot.m_fBottom, kWant.m_fBottom);
    EXPECT_FLOAT_EQ(kGot.m_fU0, kWant.m_fU0);
    EXPECT_FLOAT_EQ(kGot.m_fV0, kWant.m_fV0);
    EXPECT_FLOAT_EQ(kGot.m_fU1, kWant.m_fU1);
    EXPECT_FLOAT_EQ(kGot.m_fV1, kWant.m_fV1);
}

// The whole 100 x 40 frame over the top-left quarter of a 200 x 80 texture.
constexpr QuadView kFull = {0, 0, 100, 40, 0, 0, 0.5f, 0.5f};

class WinBarTest : public SpriteTest {
protected:
    RkWinBar* MakeBar(std::uint32_t uiDirection) {
        m_spTexture = MakeRgbaTexture(200, 80);
        // The bar stands at (3, 4), but the quads expected below start at 0: vertices are relative
        // to the bar, not to the screen.
        return RkWinBar::NewFromTextureRect(3, 4, m_spTexture, false, 0, 0, 100, 40, nullptr,
                                            uiDirection);
    }
    NiSourceTexturePtr m_spTexture;
};

TEST_F(WinBarTest, TheFilledShareOfTheBarShowsTheSameShareOfThePicture) {
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* m_pcWhat;
        // Names the edge that stays in place: 0 right, 1 bottom, 2 left, 3 top. Any other value
        // leaves the bar uncut.
        std::uint32_t m_uiDirection;
        float m_fValue, m_fMax;
        QuadView m_kWant;
    };
    // The length is cut down to whole pixels: 33.9 gives 33, and u = 33 / 200 = 0.165. An empty
    // bar has a quad of no width but keeps one texel of texture, 1 / 200 = 0.005, or 99 / 200 =
    // 0.495 from the right. Two negatives would divide to a half, yet the bar is empty, so the
    // maximum is judged by itself. 1e30 / 1e-30 overflows a float to infinity and must be limited
    // before it becomes a pixel count.
    const Case akCases[] = {
        {"left kept, partial, truncated", 2, 33.9f, 100, {0, 0, 33, 40, 0, 0, 0.165f, 0.5f}},
        {"left kept, empty", 2, 0, 100, {0, 0, 0, 40, 0, 0, 0.005f, 0.5f}},
        {"left kept, full", 2, 100, 100, kFull},
        {"left kept, above the maximum", 2, 150, 100, kFull},
        {"left kept, far above the maximum", 2, 1e30f, 1e-30f, kFull},
        {"zero maximum", 2, 50, 0, {0, 0, 0, 40, 0, 0, 0.005f, 0.5f}},
        {"negative maximum", 2, 50, -100, {0, 0, 0, 40, 0, 0, 0.005f, 0.5f}},
        {"negative value and maximum", 2, -50, -100, {0, 0, 0, 40, 0, 0, 0.005f, 0.5f}},
        {"value not a number", 2, fNaN, 100, {0, 0, 0, 40, 0, 0, 0.005f, 0.5f}},
        {"right kept, a quarter", 0, 25, 100, {75, 0, 100, 40, 0.375f, 0, 0.5f, 0.5f}},
        {"right kept, empty", 0, 0, 100, {100, 0, 100, 40, 0.495f, 0, 0.5f, 0.5f}},
        {"bottom kept, a quarter", 1, 25, 100, {0, 30, 100, 40, 0, 0.375f, 0.5f, 0.5f}},
        {"top kept, a half", 3, 50, 100, {0, 0, 100, 20, 0, 0, 0.5f, 0.25f}},
        {"top kept, above the maximum", 3, 120, 100, kFull},
        {"never cut", 4, 10, 100, kFull},
        {"never cut, far value", 0xFFFFFFFFu, 0, 100, kFull},
    };
    for (const Case& k : akCases) {
        SCOPED_TRACE(k.m_pcWhat);
        RkWinBar* pkBar = MakeBar(k.m_uiDirection);
        ASSERT_NE(pkBar, nullptr);
        // Each case uses a new bar, because a bar starts at 100 of 100 and SetValue skips values
        // it already has. The case with 100 of 100 therefore shows the frame as it was created.
        pkBar->SetValue(k.m_fValue, k.m_fMax);
        ExpectQuad(ShownQuad(*pkBar), k.m_kWant);
    }
}

TEST_F(WinBarTest, BarsGrowBackToTheirFullLength) {
    // The full length is the frame's uncut size, not the size of the last cut.
    for (std::uint32_t uiDirection : {0u, 1u, 2u, 3u}) {
        SCOPED_TRACE(uiDirection);
        RkWinBar* pkBar = MakeBar(uiDirection);
        ASSERT_NE(pkBar, nullptr);
        // The small value comes first on purpose. Measured against the 10 pixels left by this cut,
        // 80 percent would be 8 pixels instead of 80.
        pkBar->SetValue(10, 100);
        pkBar->SetValue(80, 100);
        const QuadView k = ShownQuad(*pkBar);
        const bool bHorizontal = uiDirection == 0 || uiDirection == 2;
        EXPECT_FLOAT_EQ(bHorizontal ? k.m_fRight - k.m_fLeft : k.m_fBottom - k.m_fTop,
                        bHorizontal ? 80.0f : 32.0f);
        pkBar->SetValue(100, 100);
        ExpectQuad(ShownQuad(*pkBar), kFull);
        // The window's own size has to grow back with the quad.
        EXPECT_EQ(pkBar->GetWidth(), 100);
        EXPECT_EQ(pkBar->GetHeight(), 40);
    }
}

TEST_F(WinBarTest, OnlyAChangedValueOrMaximumRecutsTheBar) {
    RkWinBar* pkBar = MakeBar(2);
    ASSERT_NE(pkBar, nullptr);
    // Created full: value and maximum 100, nothing cut yet.
    EXPECT_FLOAT_EQ(pkBar->GetValue(), 100.0f);
    EXPECT_FLOAT_EQ(pkBar->GetMax(), 100.0f);
    pkBar->SetSprWidth(60); // squeezed behind the bar's back
    pkBar->SetValue(100, 100);
    // The width of 60 serves as a marker: a recut would have brought the quad back to 100.
    EXPECT_FLOAT_EQ(ShownQuad(*pkBar).m_fRight, 60.0f);

    pkBar->SetValue(30, 100);
    EXPECT_FLOAT_EQ(ShownQuad(*pkBar).m_fRight, 30.0f);
    pkBar->SetSprWidth(70);
    pkBar->SetValue(30, 100);
    // The same marker after a real cut: a repeated 30 of 100 must not bring back the 30 pixels.
    EXPECT_FLOAT_EQ(ShownQuad(*pkBar).m_fRight, 70.0f);
    // A new maximum alone recuts.
    pkBar->SetValue(30, 60);
    // 30 of 60 is a half, so 50 of the 100 pixels are filled although the value stayed the same.
    EXPECT_FLOAT_EQ(ShownQuad(*pkBar).m_fRight, 50.0f);
    EXPECT_EQ(pkBar->GetFilledLength(), 50u);
}

TEST_F(WinBarTest, FactoriesKeepTheDirectionOrRegisterNothing) {
    NiSourceTexturePtr spTexture = MakeRgbaTexture(64, 16);
    RkSprDataPtr spData = CreateSprDataFromTexture(spTexture, false, 0, 0, 64, 16);
    RkWinBar* pkBar = RkWinBar::New(7, 8, spData, nullptr, 1);
    ASSERT_NE(pkBar, nullptr);
    EXPECT_TRUE(m_kMgr.IsRegistered(pkBar));
    EXPECT_EQ(pkBar->GetDirection(), 1u);
    EXPECT_EQ(pkBar->GetX(), 7);
    // The factory takes neither an id nor a frame number; both start at 0.
    EXPECT_EQ(pkBar->GetId(), 0);
    EXPECT_EQ(pkBar->GetFrame(), 0);

    // A null result alone would not show whether a half-made bar had stayed behind in the manager,
    // so the number of registered windows is compared too.
    const std::uint32_t uiRegistered = m_kMgr.GetRegisteredCount();
    EXPECT_EQ(RkWinBar::New(0, 0, nullptr, nullptr, 2), nullptr);
    EXPECT_EQ(RkWinBar::NewFromTextureRect(0, 0, nullptr, false, 0, 0, 8, 8, nullptr, 2), nullptr);
    EXPECT_EQ(m_kMgr.GetRegisteredCount(), uiRegistered);
}

} // namespace
