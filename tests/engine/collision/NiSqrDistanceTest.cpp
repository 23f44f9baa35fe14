// Every distance routine against a brute-force minimum over its parameters, on shapes
// drawn from a fixed seed at three scales, plus degenerate and crossing shapes.

#include "engine/collision/NiSqrDistance.h"
#include "engine/collision/NiBoxBV.h"
#include "tests/engine/collision/CollisionTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

// Parameters of a routine: each in [0, 1]; a pair flagged as a triangle also keeps
// s + t <= 1.
template <size_t N> struct DistanceOracleDomain {
    // Entry i set to true ties parameters i and i + 1 together as a triangle's s and t. The braces
    // start all entries at false, so a domain passed as {} is the plain unit cube. The last entry
    // is not read, because it has no next parameter.
    std::array<bool, N> m_abTriangleWithNext{};

    // Moves p to an allowed point in place. The clamp has to come first: (1.5, -0.5) already sums
    // to 1 and would pass the triangle check with both values out of range. A flagged pair that
    // sums to more than 1 then loses half the excess from each value, which is the shortest way to
    // the line s + t = 1: (1, 0.5) becomes (0.75, 0.25).
    void Project(std::array<float, N>& p) const {
        for (float& x : p) {
            x = std::clamp(x, 0.0f, 1.0f);
        }
        for (size_t i = 0; i + 1 < N; ++i) {
            if (m_abTriangleWithNext[i] && p[i] + p[i + 1] > 1.0f) {
                const float excess = 0.5f * (p[i] + p[i + 1] - 1.0f);
                p[i] = std::max(0.0f, p[i] - excess);
                // The min with 1 - p[i] stops rounding in the two subtractions from leaving the
                // sum above 1.
                p[i + 1] = std::min(1.0f - p[i], std::max(0.0f, p[i + 1] - excess));
            }
        }
    }
};

// The smallest value of f over the domain: a grid, then a pattern search with a
// shrinking step from the best grid point.
template <size_t N>
float DistanceOracle(const std::function<float(const std::array<float, N>&)>& f,
                     const DistanceOracleDomain<N>& domain) {
    // The grid gets coarser as parameters are added, because the evaluation count is (kSteps + 1)
    // to the power N: 2001 for one parameter, 14641 for two, 35937 for three and 50625 for four.
    // The search further down makes up for the coarse grids.
    constexpr int kSteps = N == 1 ? 2000 : (N == 2 ? 120 : (N == 3 ? 32 : 14));
    std::array<float, N> best{};
    float bestValue = 3.4e38f;
    std::array<int, N> index{};
    for (;;) {
        std::array<float, N> p;
        for (size_t i = 0; i < N; ++i) {
            // Index 0 gives exactly 0 and index kSteps exactly 1, so the ends of each range, where
            // many closest points lie, are sampled themselves.
            p[i] = static_cast<float>(index[i]) / kSteps;
        }
        // Grid points beyond a triangle's long edge are folded back onto it. Some points are
        // therefore evaluated twice, which does not change a minimum.
        domain.Project(p);
        const float value = f(p);
        if (value < bestValue) {
            bestValue = value;
            best = p;
        }
        size_t i = 0;
        // Counts like an odometer: the first index steps up, and one that passes kSteps returns to
        // 0 and carries into the next. With two parameters, (120, 0) is followed by (0, 1). When
        // the carry runs off the end, i equals N and the whole grid has been visited.
        while (i < N && ++index[i] > kSteps) {
            index[i++] = 0;
        }
        if (i == N) {
            break;
        }
    }
    // The step starts at one grid cell and has no update in the loop header, because it shrinks
    // only after a round without progress. Each accepted move strictly lowers bestValue, so the
    // rounds at one step size come to an end. The functions passed in by these tests are squared
    // distances between points that vary linearly with the parameters, hence convex, so walking
    // downhill does not get caught in a false minimum.
    for (float step = 1.0f / kSteps; step > 1e-7f;) {
        bool improved = false;
        for (size_t i = 0; i < N; ++i) {
            for (float sign : {1.0f, -1.0f}) {
                // Each trial starts from the current best, so a gain made on one parameter is kept
                // while the next one is tried in the same round.
                std::array<float, N> p = best;
                p[i] += sign * step;
                domain.Project(p);
                const float value = f(p);
                if (value < bestValue) {
                    bestValue = value;
                    best = p;
                    improved = true;
                }
            }
        }
        // Along the triangle's long edge too, which a single parameter cannot follow.
        for (size_t i = 0; i + 1 < N; ++i) {
            if (!domain.m_abTriangleWithNext[i]) {
                continue;
            }
            for (float sign : {1.0f, -1.0f}) {
                std::array<float, N> p = best;
                // Equal and opposite changes keep s + t as it was: with a step of 0.1, (0.3, 0.7)
                // moves to (0.4, 0.6) and stays on the edge.
                p[i] += sign * step;
                p[i + 1] -= sign * step;
                domain.Project(p);
                const float value = f(p);
                if (value < bestValue) {
                    bestValue = value;
                    best = p;
                    improved = true;
                }
            }
        }
        if (!improved) {
            step *= 0.5f;
        }
    }
    return bestValue;
}

// Compares two squared distances, so the length `scale` is squared to match them. Its term sets an
// absolute floor for shapes that touch, and the oracle term allows a relative error for shapes far
// apart: scale 2 and oracle 5 allow 1e-4 * (4 + 5) = 0.0009. The check works in both directions,
// so a routine that reports less than the true minimum fails too, and so does a NaN, since it
// compares false.
testing::AssertionResult DistanceAgrees(float routine, float oracle, float scale) {
    const float tolerance = 1e-4f * (scale * scale + oracle);
    if (std::fabs(routine - oracle) <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "routine " << routine << ", brute force " << oracle;
}

// Both ends count and there is no slack, so routines must clamp exactly. NaN and the -1 that the
// tests preset are both rejected.
bool InUnit(float x) {
    return x >= 0.0f && x <= 1.0f;
}

// Random shapes at three scales; each routine's test draws from it.
struct DistanceShapes {
    // All shapes of one test come from this single stream, so adding or reordering a draw changes
    // the shapes drawn after it.
    explicit DistanceShapes(unsigned int seed) : m_kRandom(seed) {}

    // Cycles with the case number: cases 0, 1, 2, 3 get 0.02, 1, 50, 0.02. The small and large
    // sizes bring out fixed thresholds that only suit shapes of about unit size.
    float Scale(int i) const { return i % 3 == 0 ? 0.02f : (i % 3 == 1 ? 1.0f : 50.0f); }
    // The second vector is the direction from the start to the end, not the end point. Braced
    // values are evaluated left to right, so the start is drawn first.
    NiSegment Segment(float scale) { return {m_kRandom.Point(scale), m_kRandom.Point(scale)}; }
    // A corner followed by two edge vectors leaving it, not three corners.
    NiTrigon Triangle(float scale) {
        return {m_kRandom.Point(scale), m_kRandom.Point(scale), m_kRandom.Point(scale)};
    }
    // Same layout as a triangle, but the two edge parameters each run over the full range from 0
    // to 1.
    NiParallelogram Parallelogram(float scale) {
        return {m_kRandom.Point(scale), m_kRandom.Point(scale), m_kRandom.Point(scale)};
    }
    // Extents are half sizes measured from the centre, so they are drawn from 0 upwards. Small
    // draws give thin boxes.
    NiBoxBV Box(float scale) {
        return CollisionBox(m_kRandom.Point(scale), m_kRandom.Rotation(),
                            NiPoint3(m_kRandom.Uniform(0.0f, scale), m_kRandom.Uniform(0.0f, scale),
                                     m_kRandom.Uniform(0.0f, scale)));
    }

    // Open to the tests, which draw their query points from the same stream as the shapes.
    CollisionRandom m_kRandom;
};

// A multiple of 3, so each scale gets 15 cases.
constexpr int kDistanceRandomCases = 45;

// The tests here share this pattern: listed special cases, then random ones, each checked in two
// ways. Rebuilding the distance from the returned parameters shows that they belong to the result,
// and the oracle shows that no other parameters do better. For the listed cases the squared
// distances are 2 at the zero-length segment, 9 beyond the end (s = 1) and 26 before the start (s
// = 0).
TEST(NiSqrDistance, PointSegment) {
    DistanceShapes shapes(11);
    std::vector<std::pair<NiPoint3, NiSegment>> cases = {
        {{1, 1, 0}, {{0, 0, 0}, {0, 0, 0}}}, // zero length
        {{5, 0, 0}, {{0, 0, 0}, {2, 0, 0}}}, // beyond the end
        {{-5, 1, 0}, {{0, 0, 0}, {2, 0, 0}}},
    };
    for (int i = 0; i < kDistanceRandomCases; ++i) {
        const float scale = shapes.Scale(i);
        // Points are drawn at twice the segment's scale so that the clamped ends get exercised as
        // well as the middle.
        cases.push_back({shapes.m_kRandom.Point(2 * scale), shapes.Segment(scale)});
    }
    for (const auto& pair : cases) {
        const auto& point = pair.first;
        const auto& segment = pair.second;
        // Preset outside the valid range, so a routine that leaves it unwritten fails the next
        // check.
        float s = -1.0f;
        const float d = SqrDistPointSegment(point, segment, s);
        // A failed ASSERT leaves the whole test, skipping the remaining cases, while the EXPECT
        // checks below let the loop go on.
        ASSERT_TRUE(InUnit(s));
        EXPECT_FLOAT_EQ(d, (point - GetSegmentPoint(segment, s)).SqrLength());
        // The parameter count is spelled out because it cannot be deduced from a lambda. The empty
        // braces give a domain without triangle pairs.
        const float oracle = DistanceOracle<1>(
            [&](const std::array<float, 1>& p) {
                return (point - GetSegmentPoint(segment, p[0])).SqrLength();
            },
            {});
        // The added 1e-3 keeps the scale above 0 for the zero-length segment.
        EXPECT_TRUE(DistanceAgrees(d, oracle, segment.m_kDirection.Length() + 1e-3f));
    }
}

// The listed pairs have squared distances 1 (overlapping), 5 (x from 0 to 2 against 4 to 5, one
// apart in y), 3 (two points) and 0 (crossing). Parallel pairs matter because they can have many
// closest pairs, which is why the loop compares distances with the oracle and not parameters.
TEST(NiSqrDistance, SegmentSegment) {
    DistanceShapes shapes(12);
    std::vector<std::pair<NiSegment, NiSegment>> cases = {
        {{{0, 0, 0}, {2, 0, 0}}, {{1, 1, 0}, {3, 0, 0}}},  // parallel, overlapping
        {{{0, 0, 0}, {2, 0, 0}}, {{5, 1, 0}, {-1, 0, 0}}}, // parallel, apart
        {{{0, 0, 0}, {0, 0, 0}}, {{1, 1, 1}, {0, 0, 0}}},  // two points
        {{{0, 0, 0}, {2, 0, 0}}, {{1, -1, 0}, {0, 2, 0}}}, // crossing
        {{{0, 0, 0}, {0.01f, 0, 0}}, {{0.005f, 0.001f, 0.002f}, {0, 0.01f, 0.001f}}},
    };
    for (int i = 0; i < kDistanceRandomCases; ++i) {
        const float scale = shapes.Scale(i);
        cases.push_back({shapes.Segment(scale), shapes.Segment(scale)});
    }
    for (const auto& pair : cases) {
        const auto& a = pair.first;
        const auto& b = pair.second;
        float s0 = -1.0f;
        float s1 = -1.0f;
        const float d = SqrDistSegmentSegment(a, b, s0, s1);
        ASSERT_TRUE(InUnit(s0) && InUnit(s1));
        EXPECT_FLOAT_EQ(d, (GetSegmentPoint(a, s0) - GetSegmentPoint(b, s1)).SqrLength());
        const float oracle = DistanceOracle<2>(
            [&](const std::array<float, 2>& p) {
                return (GetSegmentPoint(a, p[0]) - GetSegmentPoint(b, p[1])).SqrLength();
            },
            {});
        // No floor is added to the scale here: for the two points both lengths are 0, but the
        // oracle's value of 3 still gives a tolerance of 0.0003.
        EXPECT_TRUE(DistanceAgrees(d, oracle, a.m_kDirection.Length() + b.m_kDirection.Length()));
    }

    // Parallel segments keep the second parameter at 0 where that is a closest pair.
    float s0 = -1.0f;
    float s1 = -1.0f;
    // The second segment lies over x from 1 to 3, so each s1 has a partner at s0 = (1 + 2 * s1) /
    // 4 at the same distance. Choosing s1 = 0 gives s0 = 0.25. This pins down which of the tied
    // answers is returned.
    EXPECT_FLOAT_EQ(SqrDistSegmentSegment({{0, 0, 0}, {4, 0, 0}}, {{1, 1, 0}, {2, 0, 0}}, s0, s1),
                    1.0f);
    EXPECT_EQ(s1, 0.0f);
    EXPECT_FLOAT_EQ(s0, 0.25f);
}

// Points of the triangle are its corner plus s and t times the edges. The point (2, 2, 0) is
// nearest to (0.5, 0.5, 0), at 1.5 * 1.5 * 2 = 4.5. The triangle without area covers x from 0 to 2
// and is at 2 from its point. Several s and t reach that same spot, so they are checked only
// through the distance they give.
TEST(NiSqrDistance, PointTriangle) {
    DistanceShapes shapes(13);
    std::vector<std::pair<NiPoint3, NiTrigon>> cases = {
        {{0.2f, 0.2f, 1}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, // above the inside
        {{2, 2, 0}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},       // beyond the long edge
        {{1, 1, 1}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}},       // no area
        {{1, 1, 1}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},       // a point
        {{0.01f, 0.01f, 0.01f}, {{0, 0, 0}, {0.05f, 0, 0}, {0, 0.05f, 0}}},
    };
    for (int i = 0; i < kDistanceRandomCases; ++i) {
        const float scale = shapes.Scale(i);
        cases.push_back({shapes.m_kRandom.Point(2 * scale), shapes.Triangle(scale)});
    }
    DistanceOracleDomain<2> domain;
    domain.m_abTriangleWithNext[0] = true;
    for (const auto& pair : cases) {
        const auto& point = pair.first;
        const auto& triangle = pair.second;
        float s = -1.0f;
        float t = -1.0f;
        const float d = SqrDistPointTriangle(point, triangle, s, t);
        // s and t may not be negative at all, but their sum may pass 1 by a rounding error.
        // Together these also bound each of them from above.
        ASSERT_TRUE(s >= 0.0f && t >= 0.0f && s + t <= 1.0f + 1e-6f);
        EXPECT_FLOAT_EQ(d, (point - triangle.GetPoint(s, t)).SqrLength());
        const float oracle = DistanceOracle<2>(
            [&](const std::array<float, 2>& p) {
                return (point - triangle.GetPoint(p[0], p[1])).SqrLength();
            },
            domain);
        EXPECT_TRUE(DistanceAgrees(d, oracle, triangle.m_kEdge0.Length() + 1e-3f));
    }
}

// The segment passing outside the triangle crosses its plane at (2, 2, 0), so its squared distance
// is 4.5 and not 0: meeting the plane is not enough. The segment parallel above stays at 1, and
// the triangle without area is nearest to the segment's start, at 2.
TEST(NiSqrDistance, SegmentTriangle) {
    DistanceShapes shapes(14);
    const NiTrigon unit{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    std::vector<std::pair<NiSegment, NiTrigon>> cases = {
        {{{0.2f, 0.2f, -1}, {0, 0, 2}}, unit},                       // through the inside
        {{{0.2f, 0.2f, 1}, {0.5f, 0.5f, 0}}, unit},                  // parallel above
        {{{-1, -1, 0}, {3, 3, 0}}, unit},                            // in the plane, across
        {{{2, 2, 1}, {0, 0, -2}}, unit},                             // through the plane outside
        {{{0.2f, 0.2f, 1}, {0, 0, 0}}, unit},                        // a point
        {{{1, 1, 1}, {0, 0, 1}}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}}, // no area
        {{{0.01f, 0.01f, -0.01f}, {0, 0, 0.02f}}, {{0, 0, 0}, {0.03f, 0, 0}, {0, 0.03f, 0}}},
    };
    for (int i = 0; i < kDistanceRandomCases; ++i) {
        const float scale = shapes.Scale(i);
        cases.push_back({shapes.Segment(scale), shapes.Triangle(scale)});
    }
    DistanceOracleDomain<3> domain;
    // Parameter 0 is the position along the segment, so the triangle's pair starts at 1.
    domain.m_abTriangleWithNext[1] = true;
    for (const auto& pair : cases) {
        const auto& segment = pair.first;
        const auto& triangle = pair.second;
        float q = -1.0f;
        float s = -1.0f;
        float t = -1.0f;
        const float d = SqrDistSegmentTriangle(segment, triangle, q, s, t);
        ASSERT_TRUE(InUnit(q) && s >= 0.0f && t >= 0.0f && s + t <= 1.0f + 1e-6f);
        // The margin is absolute near 0 and relative for large values. EXPECT_FLOAT_EQ would be
        // too strict for a crossing, where the routine may give 0 while the distance rebuilt from
        // rounded parameters leaves a tiny remainder.
        EXPECT_NEAR(d, (GetSegmentPoint(segment, q) - triangle.GetPoint(s, t)).SqrLength(),
                    1e-5f * (1.0f + d));
        const float oracle = DistanceOracle<3>(
            [&](const std::array<float, 3>& p) {
                return (GetSegmentPoint(segment, p[0]) - triangle.GetPoint(p[1], p[2])).SqrLength();
            },
            domain);
        EXPECT_TRUE(DistanceAgrees(
            d, oracle, segment.m_kDirection.Length() + triangle.m_kEdge0.Length() + 1e-3f));
    }
}

// u and v are independent, so the oracle runs over the full square. In the flat case the point at
// x = 1.8 lies over the covered stretch, so the squared distance is 1, reached wherever u + v =
// 1.8.
TEST(NiSqrDistance, PointParallelogram) {
    DistanceShapes shapes(15);
    std::vector<std::pair<NiPoint3, NiParallelogram>> cases = {
        {{0.5f, 0.5f, 1}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
        // Flat: both edges along x, so it covers x from 0 to 2.
        {{1.8f, 1, 0}, {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}}},
        // Small but not flat.
        {{0.02f, 0.02f, 0.01f}, {{0, 0, 0}, {0.05f, 0, 0}, {0, 0.05f, 0}}},
    };
    for (int i = 0; i < kDistanceRandomCases; ++i) {
        const float scale = shapes.Scale(i);
        cases.push_back({shapes.m_kRandom.Point(2 * scale), shapes.Parallelogram(scale)});
    }
    for (const auto& pair : cases) {
        const auto& point = pair.first;
        const auto& parallelogram = pair.second;
        float u = -1.0f;
        float v = -1.0f;
        const float d = SqrDistPointParallelogram(point, parallelogram, u, v);
        ASSERT_TRUE(InUnit(u) && InUnit(v));
        EXPECT_FLOAT_EQ(d, (point - parallelogram.GetPoint(u, v)).SqrLength());
        const float oracle = DistanceOracle<2>(
            [&](const std::array<float, 2>& p) {
                return (point - parallelogram.GetPoint(p[0], p[1])).SqrLength();
            },
            {});
        EXPECT_TRUE(DistanceAgrees(d, oracle, parallelogram.m_kEdge0.Length() + 1e-3f));
    }
}

// The flat case has its closest pair at the segment's start: 1 away in y and 1 in z, so 2 squared.
// Its edges span no plane, so no crossing can be worked out from a normal.
TEST(NiSqrDistance, SegmentParallelogram) {
    DistanceShapes shapes(16);
    std::vector<std::pair<NiSegment, NiParallelogram>> cases = {
        {{{0.5f, 0.5f, -1}, {0, 0, 2}}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
        // Small shapes crossing: the crossing is found whatever their size.
        {{{0.01f, 0.01f, -0.01f}, {0, 0, 0.02f}}, {{0, 0, 0}, {0.02f, 0, 0}, {0, 0.02f, 0}}},
        {{{1.8f, 1, 1}, {0, 0, 1}}, {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}}},
    };
    for (int i = 0; i < kDistanceRandomCases; ++i) {
        const float scale = shapes.Scale(i);
        cases.push_back({shapes.Segment(scale), shapes.Parallelogram(scale)});
    }
    for (const auto& pair : cases) {
        const auto& segment = pair.first;
        const auto& parallelogram = pair.second;
        float q = -1.0f;
        float u = -1.0f;
        float v = -1.0f;
        const float d = SqrDistSegmentParallelogram(segment, parallelogram, q, u, v);
        ASSERT_TRUE(InUnit(q) && InUnit(u) && InUnit(v));
        EXPECT_NEAR(d, (GetSegmentPoint(segment, q) - parallelogram.GetPoint(u, v)).SqrLength(),
                    1e-5f * (1.0f + d));
        const float oracle = DistanceOracle<3>(
            [&](const std::array<float, 3>& p) {
                return (GetSegmentPoint(segment, p[0]) - parallelogram.GetPoint(p[1], p[2]))
                    .SqrLength();
            },
            {});
        EXPECT_TRUE(DistanceAgrees(
            d, oracle, segment.m_kDirection.Length() + parallelogram.m_kEdge0.Length() + 1e-3f));
    }
    // The small crossing is at distance 0.
    float q = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    // Compared exactly, since a crossing must give 0 itself and not a small remainder. The segment
    // meets the middle of the parallelogram at q = u = v = 0.5. The index refers to the listed
    // cases above, so a new case put before this one would shift it.
    EXPECT_EQ(SqrDistSegmentParallelogram(cases[1].first, cases[1].second, q, u, v), 0.0f);
}

// The stacked pair lies 1 apart over a whole area, so its closest parameters are not unique. The
// second triangle rises from z = -1 to z = 1 through the inside of the parallelogram, which gives
// 0.
TEST(NiSqrDistance, TriangleParallelogram) {
    DistanceShapes shapes(17);
    std::vector<std::pair<NiTrigon, NiParallelogram>> cases = {
        {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, // stacked
        {{{0.2f, 0.2f, -1}, {0, 0, 2}, {0.1f, 0, 2}}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
    };
    for (int i = 0; i < kDistanceRandomCases; ++i) {
        const float scale = shapes.Scale(i);
        cases.push_back({shapes.Triangle(scale), shapes.Parallelogram(scale)});
    }
    DistanceOracleDomain<4> domain;
    // The triangle's s and t come first in the oracle's parameters here. The u and v after them
    // stay independent.
    domain.m_abTriangleWithNext[0] = true;
    for (const auto& pair : cases) {
        const auto& triangle = pair.first;
        const auto& parallelogram = pair.second;
        float s = -1.0f;
        float t = -1.0f;
        float u = -1.0f;
        float v = -1.0f;
        const float d = SqrDistTriangleParallelogram(triangle, parallelogram, s, t, u, v);
        ASSERT_TRUE(s >= 0.0f && t >= 0.0f && s + t <= 1.0f + 1e-6f && InUnit(u) && InUnit(v));
        EXPECT_NEAR(d, (triangle.GetPoint(s, t) - parallelogram.GetPoint(u, v)).SqrLength(),
                    1e-5f * (1.0f + d));
        const float oracle = DistanceOracle<4>(
            [&](const std::array<float, 4>& p) {
                return (triangle.GetPoint(p[0], p[1]) - parallelogram.GetPoint(p[2], p[3]))
                    .SqrLength();
            },
            domain);
        EXPECT_TRUE(DistanceAgrees(
            d, oracle, triangle.m_kEdge0.Length() + parallelogram.m_kEdge0.Length() + 1e-3f));
    }
}

NiPoint3 BoxPoint(const NiBoxBV& box, float c0, float c1, float c2) {
    // The coordinates are signed offsets from the centre along the box's own axes, so a turned box
    // needs no special treatment.
    return box.GetCenter() + c0 * box.GetAxis(0) + c1 * box.GetAxis(1) + c2 * box.GetAxis(2);
}

// Box coordinates from parameters in [0, 1].
NiPoint3 BoxParameterPoint(const NiBoxBV& box, const float* p) {
    // 2 * p - 1 takes 0, 0.5 and 1 to -1, 0 and 1. With an extent of 3, a parameter of 0.75 gives
    // the coordinate 1.5.
    return BoxPoint(box, (2 * p[0] - 1) * box.GetExtent(0), (2 * p[1] - 1) * box.GetExtent(1),
                    (2 * p[2] - 1) * box.GetExtent(2));
}

bool InBox(const NiBoxBV& box, float c0, float c1, float c2) {
    // No tolerance: a coordinate clamped to a face must equal the extent exactly.
    return std::fabs(c0) <= box.GetExtent(0) && std::fabs(c1) <= box.GetExtent(1) &&
           std::fabs(c2) <= box.GetExtent(2);
}

TEST(NiSqrDistance, PointBox) {
    DistanceShapes shapes(18);
    const NiBoxBV turned =
        CollisionBox(NiPoint3(1, 2, 3), CollisionRotation(0.5f, {1, 1, 0}), NiPoint3(1, 2, 3));
    // Starts at 1 so that the zeros expected below show the routine wrote them. A point inside the
    // box is its own closest point, so the centre gives distance 0 and zero coordinates.
    float c[3] = {1, 1, 1};
    EXPECT_EQ(SqrDistPointBox(turned.GetCenter(), turned, c[0], c[1], c[2]), 0.0f);
    EXPECT_EQ(c[0], 0.0f);
    EXPECT_EQ(c[1], 0.0f);
    EXPECT_EQ(c[2], 0.0f);

    for (int i = 0; i < kDistanceRandomCases; ++i) {
        const float scale = shapes.Scale(i);
        const NiPoint3 point = shapes.m_kRandom.Point(2 * scale);
        const NiBoxBV box = shapes.Box(scale);
        const float d = SqrDistPointBox(point, box, c[0], c[1], c[2]);
        ASSERT_TRUE(InBox(box, c[0], c[1], c[2]));
        EXPECT_NEAR(d, (point - BoxPoint(box, c[0], c[1], c[2])).SqrLength(), 1e-5f * (1 + d));
        const float oracle = DistanceOracle<3>(
            [&](const std::array<float, 3>& p) {
                return (point - BoxParameterPoint(box, p.data())).SqrLength();
            },
            {});
        EXPECT_TRUE(DistanceAgrees(d, oracle, scale));
    }
}

// Against the box reaching 1 from the origin, the point at x = 3 gives 4, the segment past a face
// at x = 2 gives 1, and the one past an edge at (2, 2) gives 1 + 1 = 2.
TEST(NiSqrDistance, SegmentBox) {
    DistanceShapes shapes(19);
    const NiBoxBV turned =
        CollisionBox(NiPoint3(1, 2, 3), CollisionRotation(0.5f, {1, 1, 0}), NiPoint3(1, 2, 3));
    std::vector<std::pair<NiSegment, NiBoxBV>> cases = {
        {{turned.GetCenter() - NiPoint3(5, 5, 5), NiPoint3(10, 10, 10)}, turned},   // through
        {{NiPoint3(3, 0, 0), NiPoint3(0, 0, 0)}, CollisionAxisBox({}, {1, 1, 1})},  // a point
        {{NiPoint3(2, -3, 0), NiPoint3(0, 6, 0)}, CollisionAxisBox({}, {1, 1, 1})}, // past a face
        {{NiPoint3(2, 2, -3), NiPoint3(0, 0, 6)}, CollisionAxisBox({}, {1, 1, 1})}, // past an edge
    };
    for (int i = 0; i < kDistanceRandomCases; ++i) {
        const float scale = shapes.Scale(i);
        cases.push_back({shapes.Segment(2 * scale), shapes.Box(scale)});
    }
    for (const auto& pair : cases) {
        const auto& segment = pair.first;
        const auto& box = pair.second;
        float q = -1.0f;
        float c[3];
        const float d = SqrDistSegmentBox(segment, box, q, c[0], c[1], c[2]);
        ASSERT_TRUE(InUnit(q) && InBox(box, c[0], c[1], c[2]));
        EXPECT_NEAR(d, (GetSegmentPoint(segment, q) - BoxPoint(box, c[0], c[1], c[2])).SqrLength(),
                    1e-5f * (1 + d));
        // The first parameter runs along the segment and the other three across the box, with none
        // of them tied together.
        const float oracle = DistanceOracle<4>(
            [&](const std::array<float, 4>& p) {
                return (GetSegmentPoint(segment, p[0]) - BoxParameterPoint(box, p.data() + 1))
                    .SqrLength();
            },
            {});
        EXPECT_TRUE(DistanceAgrees(d, oracle, box.GetExtent(0) + segment.m_kDirection.Length()));
    }
    // Through the box: distance 0.
    float q = 0.0f;
    float c[3];
    // The segment starts 5 before the centre on each axis and runs 10, so it passes the centre at
    // q = 0.5. The result must be exactly 0, and cases[0] must remain this segment.
    EXPECT_EQ(SqrDistSegmentBox(cases[0].first, turned, q, c[0], c[1], c[2]), 0.0f);
}

} // namespace
