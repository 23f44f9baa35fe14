// Where the map windows put things: the minimap's world-to-map placement (centre, lead of
// the x position, half pixel of the y position, zoom factors, the square box and the round
// area's rim), the part of the picture it shows, the full map's pixel of a world point,
// the map list's order and what each alpha step makes of the full map.

#include "windows/system/FullMapWin.h"
#include "windows/system/MiniMapView.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// The demo's minimap: a 160-pixel round area at (10, 24), a picture of 512 texels whose
// scale spans 8000 world units, centred on the player at (4000, 4000).
MiniMapView DemoView(bool bZoomedIn) {
    MiniMapView kView;
    kView.m_fL = 10.0f;
    kView.m_fT = 24.0f;
    kView.m_fW = 160.0f;
    kView.m_fH = 160.0f;
    kView.m_fK = 0.3125f;
    kView.m_iBx1 = 511;
    kView.m_iBy1 = 511;
    kView.m_fTh = 512.0f * 0.3125f;
    kView.m_bZoomedIn = bZoomedIn;
    kView.CentreOn(4000.0f, 4000.0f);
    return kView;
}

struct PlaceCase {
    const char* m_pcName;
    bool m_bZoomedIn;
    float m_fX, m_fY;
    std::optional<std::pair<float, float>> m_kAt; // none: not shown
};

TEST(MiniMapViewTest, PlacesWorldPointsByZoomInsideTheRoundArea) {
    const PlaceCase kCases[] = {
        {"the player at the centre", true, 4000, 4000, std::pair(90.0f, 104.5f)},
        // 400 units east: 20 pixels at 0.4 map units a pixel, plus the 8-pixel lead.
        {"east, zoomed in", true, 4400, 4000, std::pair(118.0f, 104.5f)},
        {"east, zoomed out", false, 4400, 4000, std::pair(90.0f + 8.0f / 0.7f + 4.0f, 104.5f)},
        {"north goes up", true, 4000, 4400, std::pair(90.0f, 84.5f)},
        {"south goes down", false, 4000, 3300, std::pair(90.0f, 124.5f)},
        // 74 pixels from the centre lie inside the radius sqrt(80 x 80 - 900); 75 do not.
        {"rim north, inside", true, 4000, 5480, std::pair(90.0f, 30.5f)},
        {"rim north, outside", true, 4000, 5500, std::nullopt},
        {"rim south, inside", true, 4000, 2520, std::pair(90.0f, 178.5f)},
        {"rim south, outside", true, 4000, 2500, std::nullopt},
        {"rim zoomed out, inside", false, 4000, 6590, std::pair(90.0f, 30.5f)},
        {"rim zoomed out, outside", false, 4000, 6625, std::nullopt},
        // dx exactly half the width passes the box but not the circle.
        {"box edge", true, 5600, 4000, std::nullopt},
        {"far away", true, 9000, 9000, std::nullopt},
    };
    for (const PlaceCase& c : kCases) {
        SCOPED_TRACE(c.m_pcName);
        float x = -1.0f, y = -1.0f;
        const bool bShown = DemoView(c.m_bZoomedIn).WorldToMap(c.m_fX, c.m_fY, 4000.0f, x, y);
        ASSERT_EQ(bShown, c.m_kAt.has_value());
        if (c.m_kAt) {
            EXPECT_NEAR(x, c.m_kAt->first, 1e-3f);
            EXPECT_NEAR(y, c.m_kAt->second, 1e-3f);
        }
    }
}

TEST(MiniMapViewTest, ShowsThePictureAroundTheCentre) {
    struct Case {
        bool m_bZoomedIn;
        float m_fTh;
        MiniMapTexRect m_kRect;
    } const kCases[] = {
        // 64 map units of 160 around the centre at 80.
        {true, 160.0f, {0.3f, 0.3f, 0.4f, 0.4f}},
        {false, 160.0f, {0.15f, 0.15f, 0.7f, 0.7f}},
        // Without a picture the height counts 512 map units.
        {true, 512.0f, {0.3f, 2.5f, 0.4f, 0.4f}},
    };
    for (const Case& c : kCases) {
        MiniMapView kView = DemoView(c.m_bZoomedIn);
        kView.m_fTh = c.m_fTh;
        const MiniMapTexRect kRect = kView.ViewRect();
        EXPECT_NEAR(kRect.m_fLeft, c.m_kRect.m_fLeft, 1e-5f);
        EXPECT_NEAR(kRect.m_fTop, c.m_kRect.m_fTop, 1e-5f);
        EXPECT_NEAR(kRect.m_fWidth, c.m_kRect.m_fWidth, 1e-5f);
        EXPECT_NEAR(kRect.m_fHeight, c.m_kRect.m_fHeight, 1e-5f);
    }
}

TEST(FullMapTransformTest, MapsTheBoundsCornerToTheAreaCorner) {
    // Bounds 0..511 give ratio 1: the picture is the map's 512 map units.
    const FullMapTransform kWhole = FullMapTransform::Of(0.3125f, 0, 0, 511, 511);
    EXPECT_FLOAT_EQ(kWhole.m_fSx, 1.0f);
    float x = 0.0f, y = 0.0f;
    EXPECT_TRUE(kWhole.WorldToMap(4000.0f, 4000.0f, x, y));
    EXPECT_NEAR(x, 256.0f, 1e-3f);
    EXPECT_NEAR(y, 256.0f, 1e-3f);
    // A quarter of the map: its corner lands at 0, 0 and its pixels grow four times.
    const FullMapTransform kPart = FullMapTransform::Of(0.3125f, 128, 256, 255, 383);
    EXPECT_FLOAT_EQ(kPart.m_fSx, 4.0f);
    EXPECT_TRUE(kPart.WorldToMap(128.0f * 0.3125f / 0.02f, (512.0f - 256.0f) * 0.3125f / 0.02f, x, y));
    EXPECT_NEAR(x, 0.0f, 1e-3f);
    EXPECT_NEAR(y, 0.0f, 1e-3f);
}

TEST(FullMapListTest, ListsRowsByOrderValueOnce) {
    struct Case {
        const char* m_pcName;
        std::vector<std::uint8_t> m_kOrders;
        std::vector<std::size_t> m_kRows;
    } const kCases[] = {
        {"no rows", {}, {}},
        {"in table order", {1, 2, 3}, {0, 1, 2}},
        {"by value", {3, 1, 2}, {1, 2, 0}},
        {"equal values keep table order", {2, 1, 2, 1}, {1, 3, 0, 2}},
        {"0 and values past the row count never", {0, 1, 5, 3}, {1, 3}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_pcName);
        EXPECT_EQ(FullMapWin::MapListOrder(c.m_kOrders), c.m_kRows);
    }
}

TEST(FullMapAlphaTest, EachStepSetsPictureFrameControlsAndClicks) {
    struct Case {
        std::int32_t m_iStep;
        float m_fFrame;
        float m_fControls;
        bool m_bClicks;
    } const kCases[] = {
        {0, 0.0f, 0.6f, false},  {49, 0.0f, 0.6f, false}, {50, 0.0f, 0.5f, false},
        {89, 0.0f, 0.89f, false}, {90, 1.0f, 0.9f, true}, {99, 1.0f, 0.99f, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_iStep);
        const FullMapAlpha kAlpha = FullMapAlpha::OfStep(c.m_iStep);
        EXPECT_FLOAT_EQ(kAlpha.m_fPicture, c.m_iStep / 100.0f);
        EXPECT_EQ(kAlpha.m_fFrame, c.m_fFrame);
        EXPECT_FLOAT_EQ(kAlpha.m_fControls, c.m_fControls);
        EXPECT_EQ(kAlpha.m_bTakesClicks, c.m_bClicks);
    }
}

} // namespace
