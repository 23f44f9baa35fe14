// Path animation: percentage mapping with and without constant velocity, arc lengths
// against circles, the orientation frame (follow axes, flip, banking, smoothing on open
// and closed paths), the interpolator's cache, clones and files, and the older
// controller form.

#include "engine/animation/NiPathController.h"
#include "engine/animation/NiKeyTypeTable.h"
#include "engine/animation/NiPathInterpolator.h"
#include "tests/engine/animation/ControllerTestSupport.h"
#include "tests/engine/animation/KeyMakers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float kPathPi = 3.14159265f;

using PathTest = AnimationTest;

// Linear path keys through the points at the given times (percentages).
NiPosDataPtr PathLinData(const std::vector<NiPoint3>& points, const std::vector<float>& times) {
    auto* keys = new NiPosKeyLin[points.size()];
    for (std::size_t i = 0; i < points.size(); ++i) {
        keys[i] = PosKey(times[i], points[i]);
    }
    NiPosDataPtr data = new NiPosData;
    data->ReplaceKeys(keys, static_cast<unsigned int>(points.size()), LINKEY);
    return data;
}

// Bezier keys that trace a circle of radius r about the origin in the xy plane, one
// quarter per segment (the usual cubic approximation, off by at most 0.03 % of r);
// `quarters` segments, starting at (r, 0, 0) and turning counter-clockwise.
NiPosDataPtr PathCircleData(float r, unsigned int quarters) {
    const float handle = 3.0f * 0.5522847f * r;
    auto* keys = new NiPosKeyBez[quarters + 1];
    for (unsigned int i = 0; i <= quarters; ++i) {
        const float angle = 0.5f * kPathPi * static_cast<float>(i);
        const NiPoint3 at(r * std::cos(angle), r * std::sin(angle), 0.0f);
        const NiPoint3 along(-std::sin(angle) * handle, std::cos(angle) * handle, 0.0f);
        keys[i] = PosBez(static_cast<float>(i) / static_cast<float>(quarters), at, along, along);
    }
    NiPosKeyBez::FillDerivedValues(keys, quarters + 1);
    NiPosDataPtr data = new NiPosData;
    data->ReplaceKeys(keys, quarters + 1, BEZKEY);
    return data;
}

// Percentage equal to the time over [-2, 2].
NiFloatDataPtr PathPercentEqualsTime() {
    NiFloatDataPtr data = new NiFloatData;
    data->ReplaceKeys(KeyArrayOf({FloatKey(-2.0f, -2.0f), FloatKey(2.0f, 2.0f)}), 2, LINKEY);
    return data;
}

NiPathInterpolatorPtr PathInterp(NiPosData* path, std::uint16_t extraFlags = 0) {
    NiPathInterpolatorPtr interp = new NiPathInterpolator(path, PathPercentEqualsTime());
    NiPathCurve& curve = interp->GetPath();
    curve.SetFlags(static_cast<std::uint16_t>(curve.GetFlags() | extraFlags));
    curve.Prepare();
    return interp;
}

NiMatrix3 PathRotationOf(const NiQuatTransform& value) {
    NiMatrix3 m;
    value.GetRotate().ToRotation(m);
    return m;
}

void PathExpectNear(const NiPoint3& actual, const NiPoint3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void PathExpectRotation(const NiMatrix3& m) {
    EXPECT_NEAR(m.Determinant(), 1.0f, 1e-4f);
    for (unsigned int c = 0; c < 3; ++c) {
        EXPECT_NEAR(m.GetCol(c).Length(), 1.0f, 1e-4f) << c;
    }
}

TEST_F(PathTest, ConstantVelocityMeasuresArcLengthAndWrapsPercentages) {
    // Two uneven segments along x: 1 unit, then 9. At constant velocity the percentage is
    // a share of the 10 units; without it, it is matched against the key times.
    NiPosDataPtr data =
        PathLinData({NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(10, 0, 0)}, {0.0f, 0.5f, 1.0f});
    NiPathInterpolatorPtr steady = PathInterp(data, NiPathCurve::CONSTANT_VELOCITY);
    EXPECT_FLOAT_EQ(steady->GetPath().GetTotalLength(), 10.0f);
    ASSERT_EQ(steady->GetPath().GetLengthTable().size(), 3u);
    EXPECT_FLOAT_EQ(steady->GetPath().GetLengthTable()[1], 1.0f);
    EXPECT_FALSE(steady->GetPath().GetFlag(NiPathCurve::ARC_LENGTH_STALE));
    NiPathInterpolatorPtr byTime = PathInterp(data);

    const struct {
        float p;
        float steadyX;
        float byTimeX;
    } cases[] = {
        {0.0f, 0.0f, 0.0f},
        {0.05f, 0.5f, 0.1f},
        {0.5f, 5.0f, 1.0f},
        {0.75f, 7.5f, 5.5f},
        {1.0f, 10.0f, 10.0f}, // the last key exactly
        {1.25f, 2.5f, 10.0f}, // wraps to 0.25 / clamps at the last point
        {-0.25f, 7.5f, 0.0f}, // wraps to 0.75 / clamps at the first point
        {-1.0f, 10.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p);
        NiQuatTransform value;
        ASSERT_TRUE(steady->UpdateTransform(c.p, nullptr, value));
        PathExpectNear(value.GetTranslate(), NiPoint3(c.steadyX, 0, 0), 1e-4f);
        EXPECT_FALSE(value.IsRotateValid()) << "no rotation without following";
        EXPECT_FALSE(value.IsScaleValid()) << "the scale is never touched";
        ASSERT_TRUE(byTime->UpdateTransform(c.p, nullptr, value));
        PathExpectNear(value.GetTranslate(), NiPoint3(c.byTimeX, 0, 0), 1e-4f);
    }

    // The straight two-key path lands half way with t = 0.5.
    NiPathCurve line;
    line.SetPathData(PathLinData({NiPoint3(0, 0, 0), NiPoint3(4, 4, 2)}, {0.0f, 1.0f}));
    line.SetFlag(NiPathCurve::CONSTANT_VELOCITY, true);
    unsigned int i1 = 9;
    unsigned int i2 = 9;
    float t = -1.0f;
    ASSERT_TRUE(line.MapPercentage(0.5f, i1, i2, t));
    EXPECT_EQ(i1, 0u);
    EXPECT_EQ(i2, 1u);
    EXPECT_NEAR(t, 0.5f, 1e-5f);
}

TEST_F(PathTest, ArcLengthsAndCurvatureMatchCircles) {
    for (float r : {1.0f, 5.0f, 40.0f}) {
        SCOPED_TRACE(r);
        NiPathInterpolatorPtr circle = PathInterp(PathCircleData(r, 4), NiPathCurve::CONSTANT_VELOCITY);
        NiPathCurve& curve = circle->GetPath();
        EXPECT_NEAR(curve.GetTotalLength(), 2.0f * kPathPi * r, 1e-3f * r);
        EXPECT_NEAR(curve.SegmentLength(1, 0.5f), 0.25f * kPathPi * r, 1e-3f * r);
        // Equal shares of the length are equal angles round the circle.
        for (float p : {0.125f, 0.3f, 0.6f, 0.9f}) {
            NiQuatTransform value;
            ASSERT_TRUE(circle->UpdateTransform(p, nullptr, value));
            const float angle = 2.0f * kPathPi * p;
            PathExpectNear(value.GetTranslate(), NiPoint3(r * std::cos(angle), r * std::sin(angle), 0),
                           2e-3f * r);
        }
        // The frame's curvature measure is |P' x P''| / |P'|^2: the curvature 1 / r times
        // the speed, the same for every radius.
        const NiAnimKey* keys = curve.GetPathData()->GetKeys();
        const unsigned char size = curve.GetPathData()->GetKeySize();
        const NiAnimKey* k0 = NiAnimKey::GetKeyAt(keys, 0, size);
        const NiAnimKey* k1 = NiAnimKey::GetKeyAt(keys, 1, size);
        NiPoint3 tangent, normal, binormal, velocity;
        float curvature = 0.0f;
        NiPosKey::CoordinateFrame(0.5f, k0, k1, BEZKEY, tangent, normal, binormal, curvature);
        NiKeyTypeTable::Get(KC_POS, BEZKEY).m_pfnFirstDerivative(0.5f, k0, k1, &velocity);
        EXPECT_NEAR(curvature / velocity.Length(), 1.0f / r, 1e-2f / r); // cubic, not a true circle
        const float diagonal = std::sqrt(0.5f);
        PathExpectNear(tangent, NiPoint3(-diagonal, diagonal, 0), 1e-3f);
        PathExpectNear(normal, NiPoint3(-diagonal, -diagonal, 0), 1e-3f); // toward the centre
        PathExpectNear(binormal, NiPoint3(0, 0, 1), 1e-3f);
        EXPECT_GE(curve.GetMaxCurvature(), curvature);
        EXPECT_NEAR(curve.GetMaxCurvature(), PathInterp(PathCircleData(1.0f, 4))->GetPath().GetMaxCurvature(),
                    1e-4f);
    }
}

TEST_F(PathTest, FollowAxesAndFlipTurnTheObjectAlongThePath) {
    // Along +x; the local axis named by the follow axis points along the path, or back
    // along it with flip.
    const struct {
        short axis;
        bool flip;
        float sign;
    } cases[] = {{0, false, 1}, {1, false, 1}, {2, false, 1}, {0, true, -1}, {1, true, -1}, {2, true, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.axis << " " << c.flip);
        NiPathInterpolatorPtr interp = PathInterp(
            PathLinData({NiPoint3(0, 0, 0), NiPoint3(5, 0, 0)}, {0.0f, 1.0f}), NiPathCurve::FOLLOW);
        interp->GetPath().SetFollowAxis(c.axis);
        interp->GetPath().SetFlag(NiPathCurve::FLIP, c.flip);
        NiQuatTransform value;
        ASSERT_TRUE(interp->UpdateTransform(0.5f, nullptr, value));
        ASSERT_TRUE(value.IsRotateValid());
        const NiMatrix3 m = PathRotationOf(value);
        PathExpectRotation(m);
        PathExpectNear(m.GetCol(static_cast<unsigned int>(c.axis)), NiPoint3(c.sign, 0, 0), 1e-5f);
    }
}

TEST_F(PathTest, BankingFollowsCurvature) {
    const float maxAngle = 0.6f;
    const auto bankOf = [](NiPathCurve& curve, unsigned int i, float t) {
        // The angle about the tangent between the banked and the plain frame.
        curve.SetFlag(NiPathCurve::BANK, false);
        const NiMatrix3 plain = curve.Frame(i, i + 1, t);
        curve.SetFlag(NiPathCurve::BANK, true);
        const NiMatrix3 banked = curve.Frame(i, i + 1, t);
        const NiPoint3 a = plain.GetCol(1);
        const NiPoint3 b = banked.GetCol(1);
        const NiPoint3 tangent = plain.GetCol(0);
        return std::atan2(a.Cross(b).Dot(tangent), a.Dot(b));
    };

    // A path without any curvature banks by the full angle everywhere, to the side the
    // direction gives.
    for (int direction : {1, -1}) {
        NiPathCurve line;
        line.SetPathData(PathLinData({NiPoint3(0, 0, 0), NiPoint3(0, 3, 0)}, {0.0f, 1.0f}));
        line.Prepare();
        line.SetBankDirection(direction);
        line.SetMaxBankAngle(maxAngle);
        EXPECT_NEAR(std::fabs(bankOf(line, 0, 0.3f)), maxAngle, 1e-5f) << direction;
    }
    NiPathCurve line;
    line.SetPathData(PathLinData({NiPoint3(0, 0, 0), NiPoint3(0, 3, 0)}, {0.0f, 1.0f}));
    line.SetMaxBankAngle(maxAngle);
    line.SetBankDirection(1);
    const float right = bankOf(line, 0, 0.3f);
    line.SetBankDirection(-1);
    EXPECT_NEAR(bankOf(line, 0, 0.3f), -right, 1e-5f);

    // A quarter circle then a straight run: full bank where the bend's curvature is the
    // path's maximum (its ends), less inside it, none on the straight.
    auto* keys = new NiPosKeyBez[3];
    const float handle = 3.0f * 0.5522847f * 2.0f;
    keys[0] = PosBez(0.0f, NiPoint3(2, 0, 0), NiPoint3(0, handle, 0), NiPoint3(0, handle, 0));
    keys[1] = PosBez(0.5f, NiPoint3(0, 2, 0), NiPoint3(-handle, 0, 0), NiPoint3(-4, 0, 0));
    keys[2] = PosBez(1.0f, NiPoint3(-4, 2, 0), NiPoint3(-4, 0, 0), NiPoint3(-4, 0, 0));
    NiPosKeyBez::FillDerivedValues(keys, 3);
    NiPosDataPtr bend = new NiPosData;
    bend->ReplaceKeys(keys, 3, BEZKEY);
    NiPathCurve curve;
    curve.SetPathData(bend);
    curve.Prepare();
    EXPECT_GT(curve.GetMaxCurvature(), 0.0f);
    curve.SetMaxBankAngle(maxAngle);
    EXPECT_NEAR(std::fabs(bankOf(curve, 0, 0.0f)), maxAngle, 1e-3f);
    EXPECT_NEAR(std::fabs(bankOf(curve, 0, 1.0f)), maxAngle, 1e-3f);
    const float inside = std::fabs(bankOf(curve, 0, 0.5f));
    EXPECT_GT(inside, 0.5f * maxAngle);
    EXPECT_LT(inside, maxAngle - 1e-3f);
    EXPECT_NEAR(bankOf(curve, 1, 0.5f), 0.0f, 1e-5f);
}

TEST_F(PathTest, SmoothingBlendsNormalsAcrossSegmentEndsOfClosedPathsOnly) {
    // Three keys bending left then right: the two segments' normals point to opposite
    // sides, so a blend is plain to see in the frame's second column (minus the normal).
    auto* keys = new NiPosKeyBez[3];
    keys[0] = PosBez(0.0f, NiPoint3(0, 0, 0), NiPoint3(4, 0, 0), NiPoint3(4, 0, 0));
    keys[1] = PosBez(0.5f, NiPoint3(4, 2, 0), NiPoint3(0, 4, 0), NiPoint3(0, 4, 0));
    keys[2] = PosBez(1.0f, NiPoint3(8, 4, 0), NiPoint3(4, 0, 0), NiPoint3(4, 0, 0));
    NiPosKeyBez::FillDerivedValues(keys, 3);
    NiPosDataPtr data = new NiPosData;
    data->ReplaceKeys(keys, 3, BEZKEY);
    const NiPosKeyBez* k = static_cast<const NiPosKeyBez*>(data->GetKeys());
    const auto normalOf = [&](unsigned int segment, float u) {
        NiPoint3 t, n, b;
        float curvature = 0.0f;
        NiPosKey::CoordinateFrame(u, &k[segment], &k[segment + 1], BEZKEY, t, n, b, curvature);
        return n;
    };
    const auto blend = [](const NiPoint3& a, float wa, const NiPoint3& b, float wb) {
        NiPoint3 n = a * wa + b * wb;
        n.Normalize();
        return n;
    };
    const float s = 0.1f;

    const struct {
        bool open;
        unsigned int segment;
        float t;
        NiPoint3 normal;
    } cases[] = {
        // The start of segment 0 meets the end of the last segment only on a closed path.
        {false, 0, 0.0f, blend(normalOf(0, s), 0.5f, normalOf(1, 1.0f - s), 0.5f)},
        {true, 0, 0.0f, normalOf(0, 0.0f)},
        {false, 0, 0.05f, blend(normalOf(0, s), 0.75f, normalOf(1, 1.0f - s), 0.25f)},
        // The end of the last segment meets segment 0 only on a closed path.
        {false, 1, 1.0f, blend(normalOf(1, 1.0f - s), 0.5f, normalOf(0, s), 0.5f)},
        {true, 1, 1.0f, normalOf(1, 1.0f)},
        // Inner segment ends blend on both kinds; the middle never does.
        {true, 0, 0.95f, blend(normalOf(0, 1.0f - s), 0.75f, normalOf(1, s), 0.25f)},
        {true, 1, 0.0f, blend(normalOf(1, s), 0.5f, normalOf(0, 1.0f - s), 0.5f)},
        {false, 0, 0.5f, normalOf(0, 0.5f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.open << " " << c.segment << " " << c.t);
        NiPathCurve curve;
        curve.SetPathData(data);
        curve.SetFlag(NiPathCurve::CURVE_FRAME, true);
        curve.SetFlag(NiPathCurve::OPEN_CURVE, c.open);
        curve.SetSmoothing(s);
        const NiMatrix3 frame = curve.Frame(c.segment, c.segment + 1, c.t);
        PathExpectNear(frame.GetCol(1), -c.normal, 1e-5f);
    }
}

TEST_F(PathTest, TheInterpolatorAnswersTheSameTimeFromItsCache) {
    NiPosDataPtr data = PathLinData({NiPoint3(0, 0, 0), NiPoint3(2, 0, 0)}, {0.0f, 1.0f});
    NiPathInterpolatorPtr interp = PathInterp(data, NiPathCurve::FOLLOW);
    NiQuatTransform first;
    ASSERT_TRUE(interp->UpdateTransform(0.5f, nullptr, first));
    // The keys change under it: the same time still answers the kept values.
    static_cast<NiPosKeyLin*>(data->GetKeys())[1].m_kPos = NiPoint3(0, 8, 0);
    NiQuatTransform again;
    ASSERT_TRUE(interp->UpdateTransform(0.5f, nullptr, again));
    EXPECT_EQ(again.GetTranslate(), first.GetTranslate());
    EXPECT_EQ(again.GetRotate(), first.GetRotate());
    NiQuatTransform later;
    ASSERT_TRUE(interp->UpdateTransform(0.25f, nullptr, later));
    PathExpectNear(later.GetTranslate(), NiPoint3(0, 2, 0), 1e-5f);

    // Without keys of either kind there is no value.
    NiPathInterpolatorPtr empty = new NiPathInterpolator(data, nullptr);
    NiQuatTransform none;
    EXPECT_FALSE(empty->UpdateTransform(0.5f, nullptr, none));
    EXPECT_FALSE(none.IsTranslateValid());
    NiPathInterpolatorPtr single =
        new NiPathInterpolator(PathLinData({NiPoint3(1, 2, 3)}, {0.0f}), PathPercentEqualsTime());
    single->GetPath().SetFlag(NiPathCurve::FOLLOW, true);
    ASSERT_TRUE(single->UpdateTransform(0.5f, nullptr, none));
    EXPECT_EQ(none.GetTranslate(), NiPoint3(1, 2, 3)) << "a path of one point stays there";
    EXPECT_EQ(PathRotationOf(none), NiMatrix3::IDENTITY);
}

TEST_F(PathTest, ClonesAndFilesKeepEverySetting) {
    NiPathInterpolatorPtr source =
        PathInterp(PathCircleData(3.0f, 3),
                   NiPathCurve::CONSTANT_VELOCITY | NiPathCurve::FOLLOW | NiPathCurve::BANK |
                       NiPathCurve::CURVE_FRAME);
    NiPathCurve& curve = source->GetPath();
    curve.SetMaxBankAngle(0.4f);
    curve.SetBankDirection(-1);
    curve.SetSmoothing(0.2f);
    curve.SetFollowAxis(1);

    NiPathInterpolatorPtr clone = NiDynamicCast<NiPathInterpolator>(source->Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->EqualsObject(source));
    EXPECT_EQ(clone->GetPath().GetPathData(), curve.GetPathData()) << "data is shared";
    EXPECT_FLOAT_EQ(clone->GetPath().GetMaxCurvature(), curve.GetMaxCurvature());
    NiPathInterpolatorPtr loaded = NiDynamicCast<NiPathInterpolator>(RoundTrip(source).Get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->EqualsObject(source));
    for (float time : {0.1f, 0.33f, 0.5f, 0.97f}) {
        NiQuatTransform a, b, c;
        ASSERT_TRUE(source->UpdateTransform(time, nullptr, a));
        ASSERT_TRUE(clone->UpdateTransform(time, nullptr, b));
        ASSERT_TRUE(loaded->UpdateTransform(time, nullptr, c));
        EXPECT_EQ(a, b) << time;
        EXPECT_EQ(a, c) << time;
    }
    // A change of any setting tells them apart.
    clone->GetPath().SetSmoothing(0.3f);
    EXPECT_FALSE(clone->EqualsObject(source));

    // Sequence copies keep the percentages of their range; the path is shared.
    float start = 0.0f;
    float end = 0.0f;
    source->GetActiveTimeRange(start, end);
    EXPECT_FLOAT_EQ(start, -2.0f);
    EXPECT_FLOAT_EQ(end, 2.0f);
    NiPointer<NiInterpolator> copy = source->GetSequenceInterpolator(0.0f, 1.0f);
    auto* part = NiDynamicCast<NiPathInterpolator>(copy.Get());
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetPath().GetPathData(), curve.GetPathData());
    ASSERT_NE(part->GetPath().GetPercentData(), curve.GetPercentData());
    EXPECT_EQ(part->GetKeyContent(1), KC_FLOAT);
    EXPECT_EQ(part->GetKeyContent(0), KC_POS);
    EXPECT_EQ(part->GetKeyCount(2), 0u);
    EXPECT_EQ(part->GetKeyArray(2), nullptr);
}

TEST_F(PathTest, ControllersOfOldFilesTakeTheirFlagsFromTheControllerFlags) {
    // Before 10.0.1.1 the flag word is stored with the path bits from bit 4 up; FOLLOW
    // (0x20) then stands at 0x10 and the controller bits active + clamp at 0x0C.
    const std::uint32_t version = NiStream::GetVersion(4, 2, 2, 0);
    NifBytes controller = ObjectBody(version);
    controller.Link(NiStream::NULL_LINKID).U16(0x0C | (0x22 << 4)).F32(1).F32(0).F32(0).F32(1)
        .Link(NiStream::NULL_LINKID);
    controller.I32(1).F32(0).F32(0).U16(0).Link(1).Link(2);
    NifBytes path = ObjectBody(version);
    path.U32(2).U32(LINKEY).F32(0).F32(0).F32(0).F32(0).F32(1).F32(0).F32(6).F32(0);
    NifBytes percent = ObjectBody(version);
    percent.U32(2).U32(LINKEY).F32(0).F32(0).F32(1).F32(1);
    NiObjectPtr loaded = LoadObjects(version, {{"NiPathController", controller.Bytes()},
                                                {"NiPosData", path.Bytes()},
                                                {"NiFloatData", percent.Bytes()}});
    auto* pathController = NiDynamicCast<NiPathController>(loaded.Get());
    ASSERT_NE(pathController, nullptr);
    EXPECT_TRUE(pathController->GetPath().GetFlag(NiPathCurve::FOLLOW));
    EXPECT_TRUE(pathController->GetPath().GetFlag(NiPathCurve::OPEN_CURVE));
    EXPECT_FALSE(pathController->GetPath().GetFlag(NiPathCurve::CONSTANT_VELOCITY));

    NiNodePtr target = new NiNode;
    pathController->SetTarget(target);
    pathController->Update(0.5f);
    PathExpectNear(target->GetTranslate(), NiPoint3(0, 3, 0), 1e-5f);
    PathExpectNear(target->GetRotate().GetCol(0), NiPoint3(0, 1, 0), 1e-5f); // follows the path
    // A second update at the same time is skipped by the gate.
    target->SetTranslate(NiPoint3(9, 9, 9));
    pathController->Update(0.5f);
    EXPECT_EQ(target->GetTranslate(), NiPoint3(9, 9, 9));

    // The current layout round-trips and clones with the same settings.
    pathController->SetTarget(nullptr);
    NiObjectPtr again = RoundTrip(pathController);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->EqualsObject(pathController));
    NiObjectPtr clone = pathController->Clone();
    EXPECT_TRUE(clone->EqualsObject(pathController));
}

} // namespace
