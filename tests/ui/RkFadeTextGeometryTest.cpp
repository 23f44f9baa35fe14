// The fading screen text: a life counted down by the frame time, then a half-second fade
// along sin(fade x pi / 2); a life of 1,000,000 or more never fades; a copy keeps life
// and fade.

#include "ui/RkFadeTextGeometry.h"

#include "app/GameFrameClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

TEST(RkFadeTextGeometryTest, TheLifeRunsDownThenTheTextFadesInHalfASecond) {
    struct FadeCase {
        float m_fLife;
        int m_iFramesFull;  // frames of 0.1 s at alpha 1
        int m_iFramesToZero; // frames until alpha 0 (counted from the start)
    };
    const FadeCase kCases[] = {
        {3.0f, 30, 35},
        {-1.0f, 0, 5},  // a negative life starts the fade at once
        {0.0f, 0, 5},
    };
    for (const FadeCase& kCase : kCases) {
        RkFadeTextGeometry kText(nullptr);
        kText.SetLifeTime(kCase.m_fLife);
        int iFull = 0;
        int iFrames = 0;
        while (kText.Advance(0.1f) > 0.0f && iFrames < 1000) {
            ++iFrames;
            iFull += kText.GetAlpha() == 1.0f ? 1 : 0;
        }
        ++iFrames;
        // Sums of 0.1 s frames may fall one frame either side of the exact time.
        EXPECT_NEAR(iFull, kCase.m_iFramesFull, 1) << kCase.m_fLife;
        EXPECT_NEAR(iFrames, kCase.m_iFramesToZero, 1) << kCase.m_fLife;
        EXPECT_EQ(kText.GetFade(), 0.0f);
    }
    // Halfway through the fade the alpha is sin(pi / 4).
    RkFadeTextGeometry kHalf(nullptr);
    kHalf.SetLifeTime(0.0f);
    kHalf.Advance(0.25f);
    EXPECT_NEAR(kHalf.GetAlpha(), std::sin(std::numbers::pi_v<float> / 4.0f), 1e-5);
}

TEST(RkFadeTextGeometryTest, ALifeOfAMillionSecondsNeverFades) {
    RkFadeTextGeometry kText(nullptr);
    EXPECT_EQ(kText.GetLifeTime(), RkFadeTextGeometry::kForever) << "a new text lasts";
    for (int i = 0; i < 100; ++i) {
        kText.Advance(1000.0f);
    }
    EXPECT_EQ(kText.GetAlpha(), 1.0f);
    EXPECT_EQ(kText.GetLifeTime(), RkFadeTextGeometry::kForever);
}

TEST(RkFadeTextGeometryTest, ACopyKeepsLifeFadeTextAndColour) {
    RkFadeTextGeometry kSource(nullptr);
    kSource.SetText("fading");
    kSource.SetColor(1.0f, 0.5f, 0.0f, 1.0f);
    kSource.SetLifeTime(0.0f);
    kSource.Advance(0.1f);
    RkFadeTextGeometry kCopy(nullptr);
    kCopy.CopyFrom(kSource);
    EXPECT_STREQ(kCopy.GetText(), "fading");
    EXPECT_EQ(kCopy.GetLifeTime(), kSource.GetLifeTime());
    EXPECT_FLOAT_EQ(kCopy.GetFade(), 0.8f);
    EXPECT_FLOAT_EQ(kCopy.GetAlpha(), kSource.GetAlpha());
    EXPECT_FLOAT_EQ(kCopy.GetColorRGB().g, 0.5f);
    // The copy goes on fading from there.
    kCopy.Advance(0.4f);
    EXPECT_EQ(kCopy.GetAlpha(), 0.0f);
}

TEST(RkFadeTextGeometryTest, TheUpdatePassAdvancesOncePerFrameTime) {
    const float fSaved = g_fFrameTime;
    g_fFrameTime = 0.1f;
    RkFadeTextGeometry kText(nullptr);
    kText.SetLifeTime(1.0f);
    kText.UpdateFade(5.0f);
    kText.UpdateFade(5.0f);
    kText.Update(5.0f, false);
    EXPECT_FLOAT_EQ(kText.GetLifeTime(), 0.9f) << "three calls in one frame count once";
    kText.Update(5.1f, false);
    EXPECT_FLOAT_EQ(kText.GetLifeTime(), 0.8f);
    g_fFrameTime = fSaved;
}

} // namespace
