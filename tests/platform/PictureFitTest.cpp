// The program's picture shown whole in a window of other proportions, and pointer
// positions mapped back into it.

#include "platform/PictureFit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

namespace platform {
// How a failed comparison shows a rectangle.
inline void PrintTo(const PictureRect& rect, std::ostream* out) {
    *out << "(" << rect.m_iX << ", " << rect.m_iY << ", " << rect.m_iWidth << " x "
         << rect.m_iHeight << ")";
}
} // namespace platform

namespace {

using platform::DrawablePointToPicture;
using platform::PicturePointToDrawable;
using platform::FitPicture;
using platform::PictureRect;

struct FitCase {
    const char* m_pcName;
    int m_iPictureWidth;
    int m_iPictureHeight;
    int m_iDrawableWidth;
    int m_iDrawableHeight;
    PictureRect m_kExpected;
};

TEST(PictureFitTest, ThePictureKeepsItsProportionsAndStandsCentred) {
    const FitCase cases[] = {
        {"the same size fills the drawable", 1024, 768, 1024, 768, {0, 0, 1024, 768}},
        // A title bar takes 20 rows of a 768-row screen.
        {"fewer rows: bars left and right", 1024, 768, 1024, 748, {13, 0, 997, 748}},
        {"the same proportions scale down", 1024, 768, 800, 600, {0, 0, 800, 600}},
        {"a wider window: bars left and right", 1024, 768, 1280, 800, {106, 0, 1067, 800}},
        {"a higher window: bars above and below", 1024, 768, 1024, 1000, {0, 116, 1024, 768}},
        {"a larger window scales up", 640, 480, 1280, 960, {0, 0, 1280, 960}},
        {"a refused full screen of 1280 x 1024 in an 800 x 600 window",
         1280,
         1024,
         800,
         600,
         {25, 0, 750, 600}},
        {"a picture without pixels gives the whole drawable", 0, 768, 1024, 748, {0, 0, 1024, 748}},
        {"a drawable without pixels shows nothing", 1024, 768, 0, 0, {0, 0, 0, 0}},
        {"a sliver keeps at least one pixel", 4000, 10, 100, 100, {0, 49, 100, 1}},
    };
    for (const FitCase& c : cases) {
        EXPECT_EQ(FitPicture(c.m_iPictureWidth, c.m_iPictureHeight, c.m_iDrawableWidth,
                             c.m_iDrawableHeight),
                  c.m_kExpected)
            << c.m_pcName;
    }
}

struct PointCase {
    const char* m_pcName;
    int m_iX;
    int m_iY;
    int m_iExpectedX;
    int m_iExpectedY;
};

TEST(PictureFitTest, APointerInTheFittedPictureHitsThePixelShownUnderIt) {
    // 1024 x 768 shown in the 1024 x 748 a window manager leaves below a title bar.
    const PictureRect shown = FitPicture(1024, 768, 1024, 748);
    const PointCase cases[] = {
        {"the picture's first pixel", 13, 0, 0, 0},
        {"the picture's last pixel", 13 + 996, 747, 1023, 767},
        {"the middle", 13 + 498, 374, 512, 384},
        // A button whose bottom row is at 760 of 768 (the creation screen's buttons).
        {"a point near the bottom of the picture", 310, 740, 305, 760},
        {"the left bar: the nearest picture pixel", 0, 100, 0, 103},
        {"the right bar: the nearest picture pixel", 1023, 747, 1023, 767},
        {"outside the window: clamped into the picture", -40, 900, 0, 767},
    };
    for (const PointCase& c : cases) {
        int x = c.m_iX;
        int y = c.m_iY;
        DrawablePointToPicture(shown, 1024, 768, x, y);
        EXPECT_EQ(x, c.m_iExpectedX) << c.m_pcName;
        EXPECT_EQ(y, c.m_iExpectedY) << c.m_pcName;
    }
}

// Each picture pixel's own place in the drawable maps back to it, shrunk or enlarged: a
// control is hit where it is seen, up to its last row and column.
TEST(PictureFitTest, EveryPicturePixelIsHitAtItsPlaceInTheDrawable) {
    struct Size {
        int m_iWidth;
        int m_iHeight;
    };
    const Size drawables[] = {{1024, 748}, {800, 600}, {2048, 1536}, {1300, 700}};
    constexpr int kWidth = 1024;
    constexpr int kHeight = 768;
    for (const Size& drawable : drawables) {
        const PictureRect shown =
            FitPicture(kWidth, kHeight, drawable.m_iWidth, drawable.m_iHeight);
        int missed = 0;
        for (int px = 0; px < kWidth; ++px) {
            // Where the picture pixel's centre lands in the drawable (where the pointer is
            // put back to it), and back.
            int x = px;
            int y = kHeight / 2;
            PicturePointToDrawable(shown, kWidth, kHeight, x, y);
            EXPECT_GE(x, shown.m_iX);
            EXPECT_LT(x, shown.m_iX + shown.m_iWidth);
            DrawablePointToPicture(shown, kWidth, kHeight, x, y);
            // Shrunk, neighbours may share a drawable pixel: the hit is within one.
            const int tolerance = shown.m_iWidth < kWidth ? 1 : 0;
            missed += std::abs(x - px) > tolerance ? 1 : 0;
        }
        EXPECT_EQ(missed, 0) << drawable.m_iWidth << " x " << drawable.m_iHeight;
    }
}

} // namespace
