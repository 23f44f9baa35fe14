/*
 * Checks the vector and colour arithmetic: operators, lengths, the exact and the fast way of
 * scaling to unit length, bulk work over arrays, and debug text. Results that are exact in
 * floating point are compared with ==, while rounded or approximate ones go through a tolerance.
 * Vectors too short to have a usable direction must come out as zero, not as the result of a
 * division by almost nothing. The bulk routines take a count, and one also a byte stride, so those
 * tests look at the memory around the result as well.
 */
#include "engine/core/NiPoint3.h"
#include "engine/core/NiColor.h"
#include "engine/core/NiPoint2.h"
#include "tests/engine/core/MathTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

TEST(NiPoint3, OperatorsWorkComponentWise) {
    const NiPoint3 a(1.0f, 2.0f, 3.0f);
    const NiPoint3 b(4.0f, -5.0f, 6.0f);
    EXPECT_EQ(a + b, NiPoint3(5.0f, -3.0f, 9.0f));
    EXPECT_EQ(a - b, NiPoint3(-3.0f, 7.0f, -3.0f));
    EXPECT_EQ(-a, NiPoint3(-1.0f, -2.0f, -3.0f));
    EXPECT_EQ(a * 2.0f, NiPoint3(2.0f, 4.0f, 6.0f));
    EXPECT_EQ(2.0f * a, a * 2.0f);
    // Between two points * is the dot product, here 12, and not a component-wise product as it is
    // for colours.
    EXPECT_FLOAT_EQ(a * b, 4.0f - 10.0f + 18.0f);
    EXPECT_FLOAT_EQ(a.Dot(b), a * b);
    // Works out to (27, 6, -13). Swapping the operands would flip all three signs.
    EXPECT_EQ(a.Cross(b), NiPoint3(2.0f * 6.0f - 3.0f * -5.0f, 3.0f * 4.0f - 1.0f * 6.0f,
                                   1.0f * -5.0f - 2.0f * 4.0f));
    EXPECT_EQ(NiPoint3::UNIT_X.Cross(NiPoint3::UNIT_Y), NiPoint3::UNIT_Z);
    // Division multiplies by the reciprocal.
    EXPECT_EQ(a / 3.0f, a * (1.0f / 3.0f));

    // The differences sit in the last and then the first component, so a comparison that skipped
    // either end would fail.
    EXPECT_TRUE(a != NiPoint3(1.0f, 2.0f, 3.5f));
    EXPECT_TRUE(a != NiPoint3(1.5f, 2.0f, 3.0f));
    EXPECT_FALSE(a != NiPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(a[0], 1.0f);
    EXPECT_EQ(a[2], 3.0f);
}

TEST(NiPoint3, NormalizeReturnsTheLengthAndZeroesTinyVectors) {
    NiPoint3 p(3.0f, 4.0f, 0.0f);
    EXPECT_FLOAT_EQ(p.Normalize(), 5.0f);
    EXPECT_TRUE(PointNear(p, NiPoint3(0.6f, 0.8f, 0.0f), 1e-7f));

    // 1e-7 is under the length limit: the return value is 0 and the vector itself is cleared, so
    // callers can test the result for "no direction".
    NiPoint3 tiny(0.0f, 0.0f, 1e-7f);
    EXPECT_EQ(tiny.Normalize(), 0.0f);
    EXPECT_EQ(tiny, NiPoint3::ZERO);

    // Just above the limit still normalises.
    NiPoint3 small(0.0f, 2e-6f, 0.0f);
    EXPECT_FLOAT_EQ(small.Normalize(), 2e-6f);
    EXPECT_TRUE(PointNear(small, NiPoint3::UNIT_Y, 1e-6f));
}

TEST(NiPoint3, NormalizedCrossIsUnitOrZero) {
    // The plain cross product is (0, 0, 6); scaling it to unit length gives the z axis.
    const NiPoint3 c = NiPoint3(2.0f, 0.0f, 0.0f).NormalizedCross(NiPoint3(0.0f, 3.0f, 0.0f));
    EXPECT_TRUE(PointNear(c, NiPoint3::UNIT_Z, 1e-7f));
    // Parallel vectors have no cross product.
    EXPECT_EQ(NiPoint3(1.0f, 1.0f, 0.0f).NormalizedCross(NiPoint3(2.0f, 2.0f, 0.0f)),
              NiPoint3::ZERO);
    // A product of length 1e-7 counts as none.
    EXPECT_EQ(NiPoint3(1e-4f, 0.0f, 0.0f).NormalizedCross(NiPoint3(0.0f, 1e-3f, 0.0f)),
              NiPoint3::ZERO);
}

TEST(NiPoint3, UnitizeIsCloseToNormalizeAndKeepsZero) {
    const NiPoint3 samples[] = {{3.0f, 4.0f, 0.0f},
                                {1.0f, 1.0f, 1.0f},
                                {-7.5f, 0.01f, 2.0f},
                                {1e-4f, 2e-4f, 0.0f},
                                {1e5f, -3e5f, 2e4f}};
    for (const NiPoint3& sample : samples) {
        NiPoint3 fast = sample;
        const float length = fast.Unitize();
        // Unitize trades accuracy for speed, so 0.4 percent is allowed: a true length of 5 may
        // come back up to 0.02 off.
        EXPECT_NEAR(length, sample.Length(), sample.Length() * 0.004f);
        EXPECT_NEAR(fast.Length(), 1.0f, 0.004f);
        NiPoint3 exact = sample;
        exact.Normalize();
        EXPECT_TRUE(PointNear(fast, exact, 0.004f));
    }
    // Relies on the default constructor giving the zero vector.
    NiPoint3 zero;
    EXPECT_EQ(zero.Unitize(), 0.0f);
    EXPECT_EQ(zero, NiPoint3::ZERO);
}

TEST(NiPoint3, NormalizeVectorsWalksTheStride) {
    // Packed: (3, 4, 0) becomes (0.6, 0.8, 0) exactly (25 has an exact table root) and the
    // zero vector stays zero.
    NiPoint3 packed[2] = {{3.0f, 4.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    NiPoint3::NormalizeVectors(packed, 2, sizeof(NiPoint3));
    EXPECT_EQ(packed[0], NiPoint3(3.0f / 5.0f, 4.0f / 5.0f, 0.0f));
    EXPECT_EQ(packed[1], NiPoint3::ZERO);

    // Interleaved: a vertex of position, normal and a marker; only the normals are touched,
    // and the layout need not be aligned (stride 29, start at an odd address).
    constexpr unsigned int kStride = 29;
    // The normal covers bytes 13 to 24 of a vertex, which leaves bytes 25 to 28 for the marker.
    constexpr unsigned int kNormalOffset = 13;
    // One spare byte in front shifts all vertices, so the normals start at 14, 43 and 72. The fill
    // value 0xAB makes stray writes visible.
    std::vector<unsigned char> buffer(1 + 3 * kStride, 0xAB);
    const float normals[3][3] = {{3.0f, 4.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, -2.0f, 0.0f}};
    for (unsigned int i = 0; i < 3; ++i) {
        // Copied as bytes, because a float must not be accessed through a misaligned pointer.
        std::memcpy(&buffer[1 + i * kStride + kNormalOffset], normals[i], sizeof(normals[i]));
    }
    NiPoint3::NormalizeVectors(&buffer[1 + kNormalOffset], 3, kStride);
    const float expected[3][3] = {{0.6f, 0.8f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}};
    for (unsigned int i = 0; i < 3; ++i) {
        float got[3];
        std::memcpy(got, &buffer[1 + i * kStride + kNormalOffset], sizeof(got));
        EXPECT_TRUE(PointNear(NiPoint3(got[0], got[1], got[2]),
                              NiPoint3(expected[i][0], expected[i][1], expected[i][2]), 1e-6f))
            << i;
    }
    // Every byte outside the three normals is untouched.
    for (unsigned int b = 0; b < buffer.size(); ++b) {
        // This is (b - 1) modulo the stride, written so that b = 0 does not wrap below zero. Byte
        // 14 gives 42 % 29 = 13, the first byte of a normal, and byte 26 gives 25, the first one
        // past it.
        const unsigned int offset = (b + kStride - 1) % kStride;
        const bool inNormal = b >= 1 && offset >= kNormalOffset && offset < kNormalOffset + 12;
        if (!inNormal) {
            EXPECT_EQ(buffer[b], 0xAB) << b;
        }
    }
}

TEST(NiPoint3, AddWeightedVectorsAddsOnlyTheCount) {
    NiPoint3 destination[2] = {{1.0f, 1.0f, 1.0f}, {9.0f, 9.0f, 9.0f}};
    const NiPoint3 source[2] = {{2.0f, 4.0f, 6.0f}, {1.0f, 1.0f, 1.0f}};
    // The weighted source is added to what is there: 1 + 0.5 * 2 = 2 for x. With a count of 1 the
    // second pair must stay unused.
    NiPoint3::AddWeightedVectors(destination, 0.5f, source, 1);
    EXPECT_EQ(destination[0], NiPoint3(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(destination[1], NiPoint3(9.0f, 9.0f, 9.0f));
}

TEST(NiPoint3, ConstantsAndDebugString) {
    EXPECT_EQ(NiPoint3::UNIT_ALL, NiPoint3(1.0f, 1.0f, 1.0f));
    // The marker is the lowest finite float and not a NaN, so it can be found with ==.
    EXPECT_EQ(NiPoint3::INVALID_POINT.x, -3.402823466e+38f);
    // Points print in the shortest form, with an exponent for tiny values, while colours print
    // three fixed decimals.
    EXPECT_EQ(NiPoint3(1.5f, -2.0f, 1e-7f).GetDebugString("m_kPos"), "m_kPos = (1.5,-2,1e-07)");
}

TEST(NiPoint2, OperatorsAndDebugString) {
    const NiPoint2 a(1.0f, 2.0f);
    EXPECT_EQ(a + NiPoint2(0.5f, 0.5f), NiPoint2(1.5f, 2.5f));
    EXPECT_EQ(a - a, NiPoint2::ZERO);
    EXPECT_EQ(2.0f * a, NiPoint2(2.0f, 4.0f));
    EXPECT_FLOAT_EQ(a.Dot(NiPoint2(3.0f, 4.0f)), 11.0f);
    EXPECT_FLOAT_EQ(NiPoint2(3.0f, 4.0f).Length(), 5.0f);
    EXPECT_TRUE(a != NiPoint2(1.0f, 2.5f));
    EXPECT_TRUE(a != NiPoint2(1.5f, 2.0f));
    EXPECT_FALSE(a != NiPoint2(1.0f, 2.0f));
    EXPECT_EQ(a.GetDebugString("uv"), "uv = (1,2)");
}

TEST(NiColor, OperatorsAndDebugStrings) {
    const NiColor c(0.25f, 0.5f, 1.0f);
    // Here * works channel by channel and nothing is clamped to 1, as the doubled NiColorA with a
    // blue of 2.0 shows further down.
    EXPECT_EQ(c * NiColor(2.0f, 2.0f, 0.5f), NiColor(0.5f, 1.0f, 0.5f));
    EXPECT_EQ(c + c, c * 2.0f);
    EXPECT_TRUE(c != NiColor(0.25f, 0.5f, 0.9f));
    EXPECT_FALSE(c != NiColor(0.25f, 0.5f, 1.0f));
    EXPECT_EQ(c.GetDebugString("m_kAmb"), "m_kAmb = (0.250,0.500,1.000)");

    const NiColorA a(0.25f, 0.5f, 1.0f, 0.125f);
    EXPECT_TRUE(a != NiColorA(0.25f, 0.5f, 1.0f, 0.0f));
    EXPECT_FALSE(a != NiColorA(0.25f, 0.5f, 1.0f, 0.125f));
    EXPECT_EQ(a * 2.0f, NiColorA(0.5f, 1.0f, 2.0f, 0.25f));
    EXPECT_EQ(a.GetDebugString("Color"), "Color = (0.250,0.500,1.000,0.125)");
    EXPECT_EQ(NiColorA::INVALID_COLOR.a, -3.402823466e+38f);
    // Black is opaque: its alpha is 1, not 0.
    EXPECT_EQ(NiColorA::BLACK, NiColorA(0.0f, 0.0f, 0.0f, 1.0f));
}

} // namespace
