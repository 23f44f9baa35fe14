// Circular gauges: the unshared copy of a layout shape, the creation rules, and the disc's
// geometry for several fractions, both directions and partial end angles.

#include "ui/RkWinCircleGauge.h"
#include "tests/ui/SpriteTestSupport.h"

#include "engine/geometry/NiTriShapeData.h"

#include <cmath>

namespace {

// A 100 x 100 disc (a square around the centre (50, 50)) cut into eight slices the way
// layout exporters build it: nine shared vertices, the centre first. Slice i runs from rim
// point i to rim point i + 1 along the rim (50, 100), (0, 100), (0, 50), (0, 0), (50, 0),
// (100, 0), (100, 50), (100, 100). With bMirrored the disc runs the other way round (x
// mirrored). Texture coordinates: u = x / 200, v = y / 200 + 0.5.
NiTriShapePtr MakeDisc(bool bMirrored, std::uint16_t usSlices = 8) {
    const float afRim[8][2] = {{0, 1},  {-1, 1}, {-1, 0}, {-1, -1},
                               {0, -1}, {1, -1}, {1, 0},  {1, 1}};
    auto* pkPos = new NiPoint3[9];
    auto* pkUV = new NiPoint2[9];
    pkPos[0] = {50, 50, 0};
    for (int i = 0; i < 8; ++i) {
        const float x = bMirrored ? -afRim[i][0] : afRim[i][0];
        pkPos[i + 1] = {50 + 50 * x, 50 + 50 * afRim[i][1], 0};
    }
    for (int i = 0; i < 9; ++i) {
        pkUV[i] = {pkPos[i].x / 200, pkPos[i].y / 200 + 0.5f};
    }
    // Corner order: the centre, then the two rim points in the order the direction
    // expects (direction 0: far edge first, direction 1: near edge first).
    auto* pusList = new std::uint16_t[usSlices * 3u];
    for (std::uint16_t i = 0; i < usSlices; ++i) {
        const auto usNear = static_cast<std::uint16_t>(1 + i);
        const auto usFar = static_cast<std::uint16_t>(1 + (i + 1) % 8);
        pusList[i * 3] = 0;
        pusList[i * 3 + 1] = bMirrored ? usNear : usFar;
        pusList[i * 3 + 2] = bMirrored ? usFar : usNear;
    }
    return new NiTriShape(9, pkPos, nullptr, nullptr, pkUV, 1, 0, usSlices, pusList);
}

NiTriShapeData* DataOf(NiTriShape* pkShape) {
    return NiDynamicCast<NiTriShapeData>(pkShape->GetModelData());
}

class CircleGaugeTest : public SpriteTest {};

TEST_F(CircleGaugeTest, CopiesGiveEveryCornerItsOwnVertex) {
    NiTriShapePtr spDisc = MakeDisc(false);
    NiAlphaPropertyPtr spAlpha = new NiAlphaProperty;
    NiTexturingPropertyPtr spTexturing = new NiTexturingProperty;
    spDisc->AddProperty(spAlpha);
    spDisc->AddProperty(spTexturing);

    NiTriShapePtr spCopy = CopyShapeUnshared(spDisc);
    ASSERT_NE(spCopy, nullptr);
    NiTriShapeData* pkData = DataOf(spCopy);
    ASSERT_NE(pkData, nullptr);
    ASSERT_EQ(pkData->GetVertexCount(), 24u);
    ASSERT_EQ(pkData->GetTriangleCount(), 8u);
    const std::uint16_t* pusSrcList = DataOf(spDisc)->GetTriList();
    for (std::uint16_t i = 0; i < 24; ++i) {
        EXPECT_EQ(pkData->GetTriList()[i], i);
        EXPECT_EQ(pkData->GetVertices()[i], DataOf(spDisc)->GetVertices()[pusSrcList[i]]);
        EXPECT_EQ(pkData->GetTextures()[i], DataOf(spDisc)->GetTextures()[pusSrcList[i]]);
    }
    EXPECT_FLOAT_EQ(pkData->GetBound().GetCenter().x, 50.0f);
    EXPECT_EQ(spCopy->GetProperty(NiProperty::ALPHA), spAlpha);
    EXPECT_EQ(spCopy->GetProperty(NiProperty::TEXTURING), spTexturing);
    EXPECT_EQ(spCopy->GetPropertyList().GetHead(), spDisc->GetPropertyList().GetHead());

    // Nothing to copy, or a list that refers past the vertices.
    EXPECT_EQ(CopyShapeUnshared(nullptr), nullptr);
    NiTriShapePtr spEmpty = new NiTriShape;
    EXPECT_EQ(CopyShapeUnshared(spEmpty), nullptr);
    DataOf(spDisc)->GetTriList()[5] = 9;
    EXPECT_EQ(CopyShapeUnshared(spDisc), nullptr);
}

TEST_F(CircleGaugeTest, OnlyStartAnglesInTheFirstSliceMakeAGauge) {
    const std::uint32_t uiRegistered = m_kMgr.GetRegisteredCount();
    for (float fStart : {45.0f, 90.0f, 200.0f, 315.0f, NAN}) {
        SCOPED_TRACE(fStart);
        EXPECT_EQ(RkWinCircleGauge::New(0, 0, MakeDisc(false), 0, fStart, 360, nullptr), nullptr);
    }
    EXPECT_EQ(RkWinCircleGauge::New(0, 0, nullptr, 0, 0, 360, nullptr), nullptr);
    EXPECT_EQ(RkWinCircleGauge::New(0, 0, MakeDisc(false), 0, 0, INFINITY, nullptr), nullptr);
    EXPECT_EQ(m_kMgr.GetRegisteredCount(), uiRegistered);

    NiTriShapePtr spDisc = MakeDisc(false);
    RkWinCircleGauge* pkGauge = RkWinCircleGauge::New(12, 34, spDisc, 0, 0, 360, nullptr);
    ASSERT_NE(pkGauge, nullptr);
    EXPECT_TRUE(m_kMgr.IsRegistered(pkGauge));
    EXPECT_EQ(pkGauge->GetX(), 12);
    EXPECT_EQ(pkGauge->GetWidth(), 100);
    EXPECT_EQ(pkGauge->GetHeight(), 100);
    EXPECT_EQ(pkGauge->GetId(), 0);
    ASSERT_NE(pkGauge->GetShape(), nullptr);
    EXPECT_EQ(pkGauge->GetShape()->GetParent(), pkGauge);
    EXPECT_FALSE(pkGauge->GetShape()->GetAppCulled());
    EXPECT_NE(pkGauge->GetShape(), pkGauge->GetSourceShape());
    EXPECT_NE(pkGauge->GetShape(), spDisc);

    // A start above 315 degrees is accepted, but the fill must start in the first slice:
    // the disc is never reshaped.
    RkWinCircleGauge* pkLate = RkWinCircleGauge::New(0, 0, MakeDisc(false), 0, 320, 360, nullptr);
    ASSERT_NE(pkLate, nullptr);
    DataOf(pkLate->GetShape())->ClearChangedMarks();
    pkLate->SetValue(100, 50);
    EXPECT_EQ(DataOf(pkLate->GetShape())->GetChangedMarks(), 0u);
}

// Checks the gauge's drawn shape: slices before `k` whole, slice k whole except its far
// rim corner at `kMoved`, slices k + 1 .. e shrunk to the centre, the rest whole.
void ExpectDisc(RkWinCircleGauge& kGauge, int k, int e, std::uint16_t usMovedCorner,
                const NiPoint2& kMoved) {
    const NiTriShapeData* pkData = DataOf(kGauge.GetShape());
    const NiTriShapeData* pkSource = DataOf(kGauge.GetSourceShape());
    const NiPoint3* P = pkData->GetVertices();
    const NiPoint2* Q = pkData->GetTextures();
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE("slice " + std::to_string(i));
        for (std::uint16_t c = 0; c < 3; ++c) {
            const std::uint16_t v = static_cast<std::uint16_t>(i * 3 + c);
            if (i == k && c == usMovedCorner) {
                EXPECT_NEAR(P[v].x, kMoved.x, 2e-3);
                EXPECT_NEAR(P[v].y, kMoved.y, 2e-3);
                EXPECT_NEAR(Q[v].x, kMoved.x / 200, 1e-5);
                EXPECT_NEAR(Q[v].y, kMoved.y / 200 + 0.5f, 1e-5);
            } else if (i > k && i <= e && c > 0) {
                EXPECT_EQ(P[v], NiPoint3(50, 50, 0));
            } else {
                EXPECT_EQ(P[v], pkSource->GetVertices()[v]);
                EXPECT_EQ(Q[v], pkSource->GetTextures()[v]);
            }
        }
    }
    EXPECT_EQ(pkData->GetChangedMarks() & NiGeometryData::POSITIONS_CHANGED,
              NiGeometryData::POSITIONS_CHANGED);
    EXPECT_EQ(pkData->GetChangedMarks() & NiGeometryData::TEXTURES_CHANGED,
              NiGeometryData::TEXTURES_CHANGED);
}

TEST_F(CircleGaugeTest, TheDiscFillsUpToTheValuesAngle) {
    struct Case {
        const char* m_pcWhat;
        bool m_bMirrored;
        float m_fEnd, m_fMax, m_fValue;
        int m_iSlice, m_iLastSlice;
        NiPoint2 m_kMoved; // the far rim corner of the angle's slice
    };
    // Hand-computed with the gauge's approximations (3.14 for pi, 1.57 for pi / 2): at
    // 22.5 degrees tan(0.3925) = 0.41398, so the corner is 0.41398 of the way along the
    // rim edge; at 180 degrees tan(3.14) = -0.00159; at 360 degrees tan(-6.28) = 0.00319.
    const Case akCases[] = {
        {"empty", false, 360, 100, 0, 0, 7, {50, 100}},
        {"22.5 degrees", false, 360, 160, 10, 0, 7, {29.30098f, 100}},
        {"67.5 degrees", false, 360, 160, 30, 1, 7, {0, 70.69902f}},
        {"112.5 degrees", false, 360, 160, 50, 2, 7, {0, 29.30098f}},
        {"157.5 degrees", false, 360, 160, 70, 3, 7, {29.20764f, 0}},
        {"half", false, 360, 100, 50, 4, 7, {49.92037f, 0}},
        {"full", false, 360, 100, 100, 7, 7, {50.15927f, 100}},
        {"value above the maximum", false, 360, 100, 250, 7, 7, {50.15927f, 100}},
        {"half disc, empty", false, 180, 100, 0, 0, 4, {50, 100}},
        {"half disc, half", false, 180, 100, 50, 2, 4, {0, 50}},
        {"other direction, 22.5 degrees", true, 360, 160, 10, 0, 7, {70.69902f, 100}},
        {"other direction, half", true, 360, 100, 50, 4, 7, {50.07963f, 0}},
    };
    for (const Case& k : akCases) {
        SCOPED_TRACE(k.m_pcWhat);
        RkWinCircleGauge* pkGauge = RkWinCircleGauge::New(
            0, 0, MakeDisc(k.m_bMirrored), k.m_bMirrored ? 1 : 0, 0, k.m_fEnd, nullptr);
        ASSERT_NE(pkGauge, nullptr);
        // Start from a different shape so that the restoring is seen.
        pkGauge->SetValue(100, 1);
        pkGauge->SetValue(k.m_fMax, k.m_fValue);
        ExpectDisc(*pkGauge, k.m_iSlice, k.m_iLastSlice, k.m_bMirrored ? 2 : 1, k.m_kMoved);
    }
}

TEST_F(CircleGaugeTest, ValuesAreClampedAndRepeatedValuesChangeNothing) {
    RkWinCircleGauge* pkGauge = RkWinCircleGauge::New(0, 0, MakeDisc(false), 0, 0, 360, nullptr);
    ASSERT_NE(pkGauge, nullptr);
    NiTriShapeData* pkData = DataOf(pkGauge->GetShape());

    pkGauge->SetValue(100, 250);
    EXPECT_FLOAT_EQ(pkGauge->GetValue(), 100.0f);
    EXPECT_FLOAT_EQ(pkGauge->GetMax(), 100.0f);

    // A negative maximum counts as 0: the angle is the start angle, the disc is empty.
    pkGauge->SetValue(-5, 30);
    EXPECT_FLOAT_EQ(pkGauge->GetMax(), 0.0f);
    EXPECT_FLOAT_EQ(pkGauge->GetValue(), 0.0f);
    ExpectDisc(*pkGauge, 0, 7, 1, {50, 100});

    pkGauge->SetValue(100, 40);
    pkData->ClearChangedMarks();
    pkGauge->SetValue(100, 40);
    EXPECT_EQ(pkData->GetChangedMarks(), 0u);
    pkGauge->SetValue(100, NAN);
    EXPECT_FLOAT_EQ(pkGauge->GetValue(), 0.0f);
}

TEST_F(CircleGaugeTest, ASliceWithoutACornerInPlaceIsOnlyRestored) {
    // The first slice of this disc is squeezed to a point: none of its corners lies off
    // its centre, so there is no corner to move.
    NiTriShapePtr spDisc = MakeDisc(false);
    DataOf(spDisc)->GetVertices()[1] = NiPoint3(50, 50, 0);
    DataOf(spDisc)->GetVertices()[2] = NiPoint3(50, 50, 0);
    RkWinCircleGauge* pkGauge = RkWinCircleGauge::New(0, 0, spDisc, 0, 0, 360, nullptr);
    ASSERT_NE(pkGauge, nullptr);
    NiTriShapeData* pkData = DataOf(pkGauge->GetShape());
    pkData->ClearChangedMarks();
    pkGauge->SetValue(160, 10);
    EXPECT_EQ(pkData->GetChangedMarks(), 0u);
    for (std::uint16_t v = 0; v < 24; ++v) {
        EXPECT_EQ(pkData->GetVertices()[v], DataOf(pkGauge->GetSourceShape())->GetVertices()[v]);
    }
}

TEST_F(CircleGaugeTest, ShapesWithFewerSlicesAndNegativeAnglesStayInside) {
    // Three slices: the angle's slice and the end angle's slice are held to the last.
    RkWinCircleGauge* pkGauge = RkWinCircleGauge::New(0, 0, MakeDisc(false, 3), 0, 0, 360, nullptr);
    ASSERT_NE(pkGauge, nullptr);
    pkGauge->SetValue(100, 100);
    EXPECT_EQ(DataOf(pkGauge->GetShape())->GetVertexCount(), 9u);
    // A fill that runs backwards below the first slice stays in the first slice.
    RkWinCircleGauge* pkBack = RkWinCircleGauge::New(0, 0, MakeDisc(false), 0, -10, -200, nullptr);
    ASSERT_NE(pkBack, nullptr);
    pkBack->SetValue(100, 100);
    EXPECT_EQ(DataOf(pkBack->GetShape())->GetVertices()[0], NiPoint3(50, 50, 0));
}

} // namespace
