// B-spline interpolators: the cubic basis against a plain Cox-de Boor recursion, compact
// values, the parameter kept inside the curve, posed channels, sizes and time ranges, the
// file layouts of every class, and curves that do not fit their data.

#include "engine/animation/NiBSplineColorInterpolator.h"
#include "engine/animation/NiBSplineFloatInterpolator.h"
#include "engine/animation/NiBSplinePoint3Interpolator.h"
#include "engine/animation/NiBSplineTransformInterpolator.h"
#include "tests/engine/animation/InterpolatorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// The clamped uniform knot vector of degree 3 over n control points.
std::vector<double> BSplineKnots(unsigned int n) {
    std::vector<double> knots;
    // There are n + 4 knots: the first four are 0, the last four are n - 3, and those between go
    // up by one. For n = 5 the result is 0, 0, 0, 0, 1, 2, 2, 2, 2. With n below 3 the upper bound
    // of the clamp would fall under the lower one, which std::clamp does not allow; the callers
    // use 4 or more.
    for (unsigned int k = 0; k < n + 4; ++k) {
        knots.push_back(std::clamp(static_cast<double>(k) - 3.0, 0.0, n - 3.0));
    }
    return knots;
}

// N(i, p) at x by the textbook recursion; the last non-empty interval also holds its end.
double CoxDeBoor(const std::vector<double>& t, unsigned int i, unsigned int p, double x) {
    if (p == 0) {
        // Intervals are half open, so an inner knot belongs to one interval only and the degree 0
        // functions add up to 1 there.
        const bool inside = t[i] <= x && x < t[i + 1];
        // Without this case all functions would be 0 at the very end of the curve. For n = 4 and x
        // = 1 only i = 3, the interval from 0 to 1, counts as holding the end; the empty intervals
        // after it do not.
        const bool atEnd = x == t.back() && t[i] < t[i + 1] && t[i + 1] == t.back();
        return inside || atEnd ? 1.0 : 0.0;
    }
    double value = 0.0;
    // Repeated knots at the ends make this width 0. The term then counts as 0 by convention, and
    // skipping it avoids dividing by zero.
    if (t[i + p] != t[i]) {
        value += (x - t[i]) / (t[i + p] - t[i]) * CoxDeBoor(t, i, p - 1, x);
    }
    if (t[i + p + 1] != t[i + 1]) {
        value += (t[i + p + 1] - x) / (t[i + p + 1] - t[i + 1]) * CoxDeBoor(t, i + 1, p - 1, x);
    }
    return value;
}

// Compares the fast basis with the slow recursion for every control point, not just the four in
// the span. A span that starts at the wrong point therefore fails as well, because the reference
// is not zero where the basis is taken as zero.
TEST(NiBSplineCubicBasis, MatchesTheCoxDeBoorRecursion) {
    for (unsigned int n : {4u, 5u, 7u, 12u}) {
        const std::vector<double> knots = BSplineKnots(n);
        NiBSplineCubicBasis basis;
        basis.SetNumControlPoints(n);
        for (float u : {0.0f, 0.1f, 0.25f, 0.3333f, 0.5f, 0.6f, 0.875f, 0.999f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << "n " << n << " u " << u);
            unsigned int first = 0;
            unsigned int last = 0;
            ASSERT_TRUE(basis.Compute(u, first, last));
            ASSERT_EQ(last - first, 3u);
            ASSERT_LT(last, n);
            // The curve has n - 3 pieces, each one unit long in x. For n = 7 and u = 0.5, x is 2,
            // the start of the third piece.
            const double x = u * (n - 3.0);
            for (unsigned int i = 0; i < n; ++i) {
                const double expected = CoxDeBoor(knots, i, 3, x);
                // GetValue counts from the first point of the span, not from the first point of
                // the curve, hence the subtraction. Points outside the span have no influence.
                const double got = i >= first && i <= last ? basis.GetValue(i - first) : 0.0;
                EXPECT_NEAR(got, expected, 1e-6) << "control point " << i;
            }
        }
    }
}

TEST(NiBSplineCubicBasis, SpansAndValuesOfTheKnownCases) {
    NiBSplineCubicBasis four;
    four.SetNumControlPoints(4);
    unsigned int first = 0;
    unsigned int last = 0;
    ASSERT_TRUE(four.Compute(0.5f, first, last));
    EXPECT_EQ(first, 0u);
    // Four points make a single piece, the cubic Bezier curve. At u = 0.5 the weights are 0.5
    // cubed = 0.125 at the ends and 3 times 0.125 = 0.375 in the middle.
    const float bernstein[4] = {0.125f, 0.375f, 0.375f, 0.125f};
    for (unsigned int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(four.GetValue(i), bernstein[i]);
    }

    NiBSplineCubicBasis seven;
    seven.SetNumControlPoints(7);
    ASSERT_TRUE(seven.Compute(0.25f, first, last)); // x = 1
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(last, 4u);
    // At u = 1, x is 4, which taken as a piece number would give points 4 to 7, one more than
    // exist. The span has to stay on the last piece, points 3 to 6, with all weight on the last
    // point.
    ASSERT_TRUE(seven.Compute(1.0f, first, last));
    EXPECT_EQ(first, 3u);
    EXPECT_EQ(last, 6u);
    EXPECT_FLOAT_EQ(seven.GetValue(3), 1.0f);
    EXPECT_FLOAT_EQ(seven.GetValue(0) + seven.GetValue(1) + seven.GetValue(2), 0.0f);

    // Outside [0, 1] (and NaN) the parameter is clamped: the span stays in the curve.
    for (float u : {-3.0f, 7.0f, std::nanf(""), FLT_MAX}) {
        ASSERT_TRUE(seven.Compute(u, first, last));
        EXPECT_LE(last, 6u);
        EXPECT_EQ(last - first, 3u);
    }

    // A basis that was never given a number of control points has no span to report, so Compute
    // returns false.
    NiBSplineCubicBasis none;
    EXPECT_FALSE(none.Compute(0.5f, first, last));
}

// Fewer than four control points give a curve through all of them (the Bezier curve of
// that many points), never reading past the channel.
TEST(NiBSplineCubicBasis, FewPointsMakeALowerDegreeCurve) {
    const struct {
        unsigned int m_uiCount;
        float m_fU;
        std::vector<float> m_kValues;
    } cases[] = {
        {1, 0.7f, {1}},
        {2, 0.25f, {0.75f, 0.25f}},
        {3, 0.5f, {0.25f, 0.5f, 0.25f}},
        {3, 1.0f, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_uiCount);
        NiBSplineCubicBasis basis;
        basis.SetNumControlPoints(c.m_uiCount);
        // Starting both at 9, which is no valid index in these cases, shows that Compute sets them
        // even for a single point.
        unsigned int first = 9;
        unsigned int last = 9;
        ASSERT_TRUE(basis.Compute(c.m_fU, first, last));
        EXPECT_EQ(first, 0u);
        EXPECT_EQ(last, c.m_uiCount - 1);
        for (unsigned int i = 0; i < c.m_uiCount; ++i) {
            // The weights are those of a Bezier curve of degree count - 1: two points at 0.25 give
            // 0.75 and 0.25, three points at 0.5 give 0.25, 0.5 and 0.25.
            EXPECT_NEAR(basis.GetValue(i), c.m_kValues[i], 1e-6f);
        }
    }
}

TEST(NiBSplineData, CompactValuesAreDequantised) {
    NiBSplineDataPtr data = new NiBSplineData;
    NiBSplineBasisDataPtr basis = new NiBSplineBasisData(4);
    // One compact channel of four points: the ends are reached at u = 0 and u = 1.
    const float points[4] = {3, 1, 1, -1};
    float offset = 0;
    float halfRange = 0;
    // The values run from -1 to 3, so the offset is their middle, 1, and the half range is 2. Each
    // point is stored as (value - offset) / halfRange * 32767: 3 becomes 32767, 1 becomes 0 and -1
    // becomes -32767.
    const unsigned int handle = data->AddCompactControlPoints(points, 4, 1, offset, halfRange);
    EXPECT_EQ(offset, 1);
    EXPECT_EQ(halfRange, 2);
    EXPECT_EQ(data->GetCompactControlPoints()[0], 32767);
    EXPECT_EQ(data->GetCompactControlPoints()[1], 0);
    EXPECT_EQ(data->GetCompactControlPoints()[3], -32767);
    const struct {
        float m_fU;
        float m_fValue;
    } cases[] = {{0, 3}, {1, -1}, {0.5f, 1}};
    // The middle case can be checked by hand: 0.125 * 3 + 0.375 * 1 + 0.375 * 1 + 0.125 * -1 = 1.
    for (const auto& c : cases) {
        float value = 0;
        ASSERT_TRUE(
            data->EvaluateCubicCompact(c.m_fU, &value, 1, basis, handle, offset, halfRange));
        EXPECT_FLOAT_EQ(value, c.m_fValue) << c.m_fU;
    }
}

TEST(NiBSplineData, CurvesThatDoNotFitTheirDataAreNotEvaluated) {
    NiBSplineDataPtr data = new NiBSplineData;
    const float points[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    data->AddControlPoints(points, 12, 1);
    NiBSplineBasisDataPtr basis = new NiBSplineBasisData(4);
    float out[3] = {-1, -1, -1};
    EXPECT_TRUE(data->EvaluateCubic(1, out, 1, basis, 8));  // points 8 .. 11
    EXPECT_FALSE(data->EvaluateCubic(1, out, 1, basis, 9)); // one past the end
    // The handle counts single floats, not points, so the need is 1 + 4 * 3 = 13 values where only
    // 12 are stored.
    EXPECT_FALSE(data->EvaluateCubic(1, out, 3, basis, 1)); // four points of 3 need 12
    // In 32 bits this handle plus four points wraps round to 3, which would look as if it fitted;
    // the range check must not be fooled by the overflow.
    EXPECT_FALSE(data->EvaluateCubic(1, out, 1, basis, 0xFFFFFFFFu));
    EXPECT_FALSE(data->EvaluateCubic(1, out, 1, nullptr, 0));
    EXPECT_FALSE(data->EvaluateCubicCompact(0, out, 1, basis, 0, 0, 1)); // no compact values
    // Here the count is the huge number: a curve from handle 0 with this many points cannot fit
    // into 12 values.
    NiBSplineBasisDataPtr huge = new NiBSplineBasisData(0xFFFFFFFFu);
    EXPECT_FALSE(data->EvaluateCubic(0.5f, out, 1, huge, 0));
}

using BSplineTest = AnimationTest;

// A float curve over four points 0, 0, 10, 10 between times 1 and 3.
NiBSplineFloatInterpolatorPtr BSplineRamp(NiBSplineData* data, NiBSplineBasisData* basis) {
    const float points[4] = {0, 0, 10, 10};
    NiBSplineFloatInterpolatorPtr interp =
        new NiBSplineFloatInterpolator(data, data->AddControlPoints(points, 4, 1), basis);
    interp->SetTimeRange(1, 3);
    return interp;
}

TEST_F(BSplineTest, TimeMapsOntoTheCurveAndIsClampedToIt) {
    NiBSplineDataPtr data = new NiBSplineData;
    NiBSplineBasisDataPtr basis = new NiBSplineBasisData(4);
    NiBSplineFloatInterpolatorPtr interp = BSplineRamp(data, basis);
    // Time 2 is halfway between 1 and 3, so u = 0.5 and the value is 0.375 * 10 + 0.125 * 10 = 5.
    // It is asked again after the clamped times to show that they leave nothing behind.
    const struct {
        float m_fTime;
        float m_fValue;
    } cases[] = {{1, 0}, {2, 5}, {3, 10}, {-100, 0}, {1e9f, 10}, {2, 5}};
    for (const auto& c : cases) {
        float value = -1;
        ASSERT_TRUE(interp->UpdateFloat(c.m_fTime, nullptr, value));
        EXPECT_NEAR(value, c.m_fValue, 1e-5f) << c.m_fTime;
    }
    float start = 0;
    float end = 0;
    interp->GetActiveTimeRange(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
    // A B-spline interpolator offers no separate interpolator for a part of its time range and
    // answers with null.
    EXPECT_EQ(interp->GetSequenceInterpolator(1, 2), nullptr);

    // Without a curve the pose value stands; never-set times give the range (0, 0).
    NiBSplineFloatInterpolatorPtr posed = new NiBSplineFloatInterpolator;
    posed->SetPoseValue(4);
    float value = 0;
    EXPECT_TRUE(posed->UpdateFloat(7, nullptr, value));
    EXPECT_EQ(value, 4);
    EXPECT_TRUE(posed->IsChannelPosed(0));
    EXPECT_FALSE(posed->IsChannelPosed(1));
    posed->GetActiveTimeRange(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);

    // A curve that does not fit the data keeps the pose value.
    NiBSplineFloatInterpolatorPtr broken = new NiBSplineFloatInterpolator(data, 2, basis);
    broken->SetPoseValue(-2);
    EXPECT_TRUE(broken->UpdateFloat(2, nullptr, value));
    EXPECT_EQ(value, -2);
}

TEST_F(BSplineTest, TransformChannelsWithoutCurvesKeepTheirPose) {
    NiBSplineDataPtr data = new NiBSplineData;
    NiBSplineBasisDataPtr basis = new NiBSplineBasisData(4);
    NiQuaternion a;
    a.FromAngleAxis(0.2f, NiPoint3::UNIT_Z);
    // All four control points are the same quaternion, in the order w, x, y, z. As the weights add
    // up to 1, the curve is that rotation at any time.
    const float rotations[16] = {a.m_fW, a.m_fX, a.m_fY, a.m_fZ, a.m_fW, a.m_fX, a.m_fY, a.m_fZ,
                                 a.m_fW, a.m_fX, a.m_fY, a.m_fZ, a.m_fW, a.m_fX, a.m_fY, a.m_fZ};
    const unsigned int rotHandle = data->AddControlPoints(rotations, 4, 4);
    NiBSplineTransformInterpolatorPtr interp =
        new NiBSplineTransformInterpolator(data, NiBSplineInterpolator::INVALID_HANDLE, rotHandle,
                                           NiBSplineInterpolator::INVALID_HANDLE, basis);
    interp->SetTimeRange(0, 1);
    // The pose has the identity rotation, which differs from the curve's. Its dot product with a
    // would be cos(0.1), about 0.995, outside the tolerance used below, so the check proves that
    // the curve wins over the pose.
    interp->SetPoseValue(NiQuatTransform(NiPoint3(1, 2, 3), NiQuaternion::IDENTITY, 2));
    NiQuatTransform value;
    ASSERT_TRUE(interp->UpdateTransform(0.4f, nullptr, value));
    EXPECT_EQ(value.GetTranslate(), NiPoint3(1, 2, 3));
    EXPECT_EQ(value.GetScale(), 2);
    EXPECT_NEAR(NiQuaternion::Dot(value.GetRotate(), a), 1, 1e-3f);
    EXPECT_TRUE(interp->IsChannelPosed(NiBSplineTransformInterpolator::POSITION));
    EXPECT_FALSE(interp->IsChannelPosed(NiBSplineTransformInterpolator::ROTATION));
    EXPECT_EQ(interp->GetControlPointCount(NiBSplineTransformInterpolator::ROTATION), 4u);
    // The basis has four points, but a channel without a handle has no curve and so reports none.
    EXPECT_EQ(interp->GetControlPointCount(NiBSplineTransformInterpolator::SCALE), 0u);

    // Nothing valid at all: false.
    NiBSplineTransformInterpolatorPtr empty = new NiBSplineTransformInterpolator;
    EXPECT_FALSE(empty->UpdateTransform(0, nullptr, value));
    EXPECT_FALSE(empty->IsChannelPosed(NiBSplineTransformInterpolator::SCALE));
    // There are three channels, so 7 is out of range and gives the invalid handle instead of
    // reading past them.
    EXPECT_EQ(empty->GetControlHandle(7), NiBSplineInterpolator::INVALID_HANDLE);
}

TEST_F(BSplineTest, ChannelSizes) {
    NiBSplineDataPtr data = new NiBSplineData;
    NiBSplineBasisDataPtr basis = new NiBSplineBasisData(10);
    NiBSplineCompTransformInterpolatorPtr compact =
        new NiBSplineCompTransformInterpolator(data, 0, 0, 0, basis);
    NiBSplineTransformInterpolatorPtr plain =
        new NiBSplineTransformInterpolator(data, 0, 0, 0, basis);
    // Size is points times components times bytes per value: 10 * 4 * 2 = 80 for compact
    // rotations, 10 * 4 * 4 = 160 for float ones and 10 * 1 * 4 = 40 for scale. Channel 3 does not
    // exist and counts as 0.
    EXPECT_EQ(compact->GetAllocatedSize(NiBSplineTransformInterpolator::ROTATION), 80u);
    EXPECT_EQ(plain->GetAllocatedSize(NiBSplineTransformInterpolator::ROTATION), 160u);
    EXPECT_EQ(plain->GetAllocatedSize(NiBSplineTransformInterpolator::SCALE), 40u);
    EXPECT_EQ(plain->GetAllocatedSize(3), 0u);
    EXPECT_EQ(plain->GetDegree(2), 3u);
    EXPECT_EQ(plain->GetDegree(3), 0u);
    NiBSplineColorInterpolatorPtr color = new NiBSplineColorInterpolator(data, 0, nullptr);
    EXPECT_EQ(color->GetControlPointCount(0), 0u); // no basis: no control points
    EXPECT_EQ(color->GetDimension(0), 4u);
}

TEST_F(BSplineTest, EveryClassRoundTripsAndClonesShareTheData) {
    NiBSplineDataPtr data = new NiBSplineData;
    NiBSplineBasisDataPtr basis = new NiBSplineBasisData(4);
    // Sixteen values are just enough for the curves below: four points of four components from
    // handle 0, four points of three from handle 4, or four single values from handle 12 all end
    // at 16 or before.
    const float points[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    data->AddControlPoints(points, 16, 1);
    float offset = 0;
    float halfRange = 0;
    data->AddCompactControlPoints(points, 16, 1, offset, halfRange);
    NiBSplineCompFloatInterpolatorPtr compFloat =
        new NiBSplineCompFloatInterpolator(data, 0, basis);
    // The shared data keeps only the 16-bit values, so the interpolator must be told the offset
    // and half range, both 7.5 here, to turn them back into floats.
    compFloat->SetCompactRange(0, offset, halfRange);
    NiBSplineCompTransformInterpolatorPtr compTransform =
        new NiBSplineCompTransformInterpolator(data, 0, 0, 4, basis);
    compTransform->SetCompactRange(0, offset, halfRange);
    compTransform->SetCompactRange(1, 0.5f, 0.5f);
    const NiObjectPtr interps[] = {
        NiObjectPtr(new NiBSplineFloatInterpolator(data, 4, basis)),
        NiObjectPtr(new NiBSplinePoint3Interpolator(data, 0, basis)),
        NiObjectPtr(new NiBSplineColorInterpolator(data, 0, basis)),
        NiObjectPtr(new NiBSplineTransformInterpolator(data, 0, 0, 12, basis)),
        NiObjectPtr(new NiBSplineCompPoint3Interpolator(data, 4, basis)),
        NiObjectPtr(new NiBSplineCompColorInterpolator(data, 0, basis)),
        compFloat,
        compTransform,
    };
    for (const NiObjectPtr& object : interps) {
        // The cast needs no check because every entry of the array is a B-spline interpolator;
        // keep it so when adding one.
        auto* interp = static_cast<NiBSplineInterpolator*>(object.Get());
        SCOPED_TRACE(interp->GetTypeObject()->GetName());
        interp->SetTimeRange(0.5f, 2);
        NiObjectPtr loaded = RoundTrip(interp);
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(loaded->EqualsObject(interp));
        // Comparing the saved bytes is stricter than EqualsObject, which would miss changed
        // control points since data objects compare by their counts.
        EXPECT_EQ(Save({loaded}), Save({interp}));

        NiObjectPtr clone = interp->Clone();
        auto* copy = static_cast<NiBSplineInterpolator*>(clone.Get());
        EXPECT_TRUE(copy->EqualsObject(interp));
        EXPECT_EQ(copy->GetData(), data.Get());
        // A clone points to the same control points but has a basis object of its own.
        EXPECT_NE(copy->GetBasisData(), basis.Get());
        NiDebugStringArray lines;
        interp->GetDebugStrings(lines);
        EXPECT_NE(std::find(lines.begin(), lines.end(), "m_fEndTime = 2"), lines.end());
    }
    // The compact float curve equals its float curve within the quantisation.
    float plainValue = 0;
    float compactValue = 0;
    NiBSplineFloatInterpolatorPtr plain = new NiBSplineFloatInterpolator(data, 0, basis);
    plain->SetTimeRange(0.5f, 2);
    ASSERT_TRUE(plain->UpdateFloat(1.1f, nullptr, plainValue));
    ASSERT_TRUE(compFloat->UpdateFloat(1.1f, nullptr, compactValue));
    // One compact step is 7.5 / 32767, about 0.00023, so the tolerance leaves room for rounding
    // while still catching a wrong offset or range.
    EXPECT_NEAR(compactValue, plainValue, 1e-3f);

    // Data objects compare by their counts only.
    NiBSplineDataPtr other = new NiBSplineData;
    float shifted[16];
    // Every value is moved by 1 while the counts stay the same, so equality below can come only
    // from the counts.
    std::transform(points, points + 16, shifted, [](float p) { return p + 1; });
    other->AddControlPoints(shifted, 16, 1);
    other->AddCompactControlPoints(shifted, 16, 1, offset, halfRange);
    EXPECT_TRUE(other->EqualsObject(data));
}

// The current layout by hand: the compressed float class.
TEST_F(BSplineTest, CompressedFloatLayout) {
    const std::uint32_t version = NiStream::GetCurrentVersion();
    NifBytes interp;
    // In order: start and end time, links to the data and the basis, the pose value 9, the handle,
    // the offset 1 and the half range 2. Links are positions in the object list below, counted
    // from 0. The pose value differs from both expected results, so falling back to it would show.
    interp.F32(0).F32(2).Link(1).Link(2).F32(9).U32(0).F32(1).F32(2);
    NifBytes data;
    // No float values, then four compact ones: two at the top of the range and two at the bottom.
    data.U32(0)
        .U32(4)
        .U16(32767)
        .U16(32767)
        .U16(static_cast<std::uint16_t>(-32767))
        .U16(static_cast<std::uint16_t>(-32767));
    NifBytes basis;
    basis.U32(4);
    NiObjectPtr loaded = LoadObjects(version, {{"NiBSplineCompFloatInterpolator", interp.Bytes()},
                                               {"NiBSplineData", data.Bytes()},
                                               {"NiBSplineBasisData", basis.Bytes()}});
    ASSERT_TRUE(loaded);
    auto* floats = NiDynamicCast<NiBSplineCompFloatInterpolator>(loaded.Get());
    ASSERT_TRUE(floats);
    EXPECT_TRUE(floats->UsesCompactControlPoints());
    float value = 0;
    ASSERT_TRUE(floats->UpdateFloat(0, nullptr, value));
    // The curve starts at its first point, 1 + 2 * 1 = 3, and ends at its last, 1 + 2 * -1 = -1.
    EXPECT_FLOAT_EQ(value, 3);
    ASSERT_TRUE(floats->UpdateFloat(2, nullptr, value));
    EXPECT_FLOAT_EQ(value, -1);

    // Links to the wrong kinds fail the load.
    NifBytes swapped;
    swapped.F32(0).F32(2).Link(2).Link(1).F32(9).U32(0).F32(1).F32(2);
    EXPECT_FALSE(LoadObjects(version, {{"NiBSplineCompFloatInterpolator", swapped.Bytes()},
                                       {"NiBSplineData", data.Bytes()},
                                       {"NiBSplineBasisData", basis.Bytes()}}));
}

} // namespace
