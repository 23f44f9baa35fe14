/*
 * Tests the scalar math helpers and the replaceable functions that transform arrays of points and
 * vectors. The square root tests work on the bits of floats, because the root is put together from
 * a halved exponent and a table of mantissas. The transform tests compare the variants with the
 * plain operators, then check which variant gets installed and how a caller can swap it. The
 * installed functions are process-wide state, so the fixture restores them after each test, and
 * first-use behaviour is checked in child processes.
 */
#include "engine/core/NiMath.h"
#include "engine/core/NiTransform.h"
#include "tests/engine/core/MathTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Copying the bytes is the well-defined way to see a float's bits; a pointer cast would break the
// aliasing rules.
std::uint32_t Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

TEST(NiFastSqrt, TableEntriesAreTheMantissasOfTheRoots) {
    // The entries checked here fit a table of two halves. Entry i below 128 belongs to the root of
    // 1 + i/128, and entry 128 + i to the root of twice that. So 64 stands for 1.5 and 128 + 64
    // for 3. The mask 0x7FFFFF keeps the 23 mantissa bits and drops sign and exponent.
    const std::uint32_t* table = NiGetFastSqrtTable();
    ASSERT_EQ(table, NiGetFastSqrtTable()); // built once
    EXPECT_EQ(table[0], 0u);                // sqrt(1)
    EXPECT_EQ(table[128], Bits(std::sqrt(2.0f)) & 0x7FFFFFu);
    EXPECT_EQ(table[64], Bits(std::sqrt(1.5f)) & 0x7FFFFFu);
    EXPECT_EQ(table[128 + 64], Bits(std::sqrt(3.0f)) & 0x7FFFFFu);
}

TEST(NiFastSqrt, ExponentParityPicksTheTableHalf) {
    EXPECT_EQ(NiFastSqrt(4.0f), 2.0f);
    EXPECT_EQ(NiFastSqrt(1.0f), 1.0f);
    // 25 is 1.5625 x 2^4. The fraction 0.5625 x 128 = 72 is a whole index, so the result is exact:
    // 1.25 x 2^2 = 5.
    EXPECT_EQ(NiFastSqrt(25.0f), 5.0f);
    // 0.5 has exponent -1 (odd): entry 128 with exponent -1.
    const float half = NiFastSqrt(0.5f);
    // 126 is the biased form of exponent -1, since 127 stands for 0.
    EXPECT_EQ(Bits(half), (126u << 23) | NiGetFastSqrtTable()[128]);
    EXPECT_NEAR(half, 0.70710678f, 1e-6f);
    // 2 has exponent 1 (odd): entry 128 with exponent 0.
    EXPECT_EQ(NiFastSqrt(2.0f), std::sqrt(2.0f));
    // The low mantissa bits are ignored.
    EXPECT_EQ(NiFastSqrt(4.0001f), 2.0f);
    EXPECT_EQ(NiFastSqrt(0.0f), 0.0f);
    // Negative input gives 0, where std::sqrt would give NaN.
    EXPECT_EQ(NiFastSqrt(-4.0f), 0.0f);
}

TEST(NiFastSqrt, StaysWithinTheTableResolution) {
    // Multiplying by 1.37 spreads the samples over even and odd exponents and many mantissas.
    for (float value = 1e-6f; value < 1e6f; value *= 1.37f) {
        const float exact = std::sqrt(value);
        // Dropping the mantissa bits below the seventh changes the value by less than 1/128, about
        // 0.0078. A root halves a small relative error, giving about 0.0039, just inside 0.004.
        EXPECT_NEAR(NiFastSqrt(value), exact, exact * 0.004f) << value;
    }
}

TEST(NiMath, MaxFloatPrefersTheSecondOnTiesAndNaN) {
    EXPECT_EQ(MaxFloat(2.0f, 1.0f), 2.0f);
    EXPECT_EQ(MaxFloat(1.0f, 2.0f), 2.0f);
    // The sign bit is tested because 0.0f == -0.0f would hold for either result.
    EXPECT_TRUE(std::signbit(MaxFloat(0.0f, -0.0f))); // a tie gives b
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A comparison with NaN is false, so the second argument comes back: NaN here, 1 in the
    // swapped call below.
    EXPECT_TRUE(std::isnan(MaxFloat(1.0f, nan)));
    EXPECT_EQ(MaxFloat(nan, 1.0f), 1.0f);
}

TEST(NiMath, PowerOfTwoTest) {
    // Zero needs its own case, as n & (n - 1) alone would accept it. 0x80000000 is the highest
    // power that fits and would be negative in a signed type.
    const struct {
        std::uint32_t n;
        bool expected;
    } cases[] = {{0, false},          {1, true},           {2, true},    {3, false},
                 {64, true},          {96, false},         {1024, true}, {1023, false},
                 {0x80000000u, true}, {0xFFFFFFFFu, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(NiIsPowerOf2(c.n), c.expected) << c.n;
    }
}

TEST(NiMath, DequantizeMapsTheSixteenBitRange) {
    const std::int16_t values[] = {32767, -32767, 0, 16384};
    float out[4] = {};
    // Each output is 1 + 2 x value / 32767, so the extremes give 3 and -1, and 0 gives the centre
    // 1. 16384 is slightly more than half the range, hence about 2.00003 and the looser check.
    NiDequantize(4, values, 1.0f, 2.0f, out);
    EXPECT_FLOAT_EQ(out[0], 3.0f);
    EXPECT_FLOAT_EQ(out[1], -1.0f);
    EXPECT_FLOAT_EQ(out[2], 1.0f);
    EXPECT_NEAR(out[3], 2.0f, 1e-4f);
}

TEST(NiMath, MapNameEqualsComparesTwelveBytesAtAnyAlignment) {
    // Offsets 1 and 17 keep the two names off four-byte boundaries relative to each other's buffer
    // start, with room for 12 bytes each.
    char buffer[32] = {};
    std::memcpy(buffer + 1, "Bip01 Head\0\0", 12);
    std::memcpy(buffer + 17, "Bip01 Head\0\0", 12);
    EXPECT_TRUE(MapNameEquals(buffer + 1, buffer + 17));
    buffer[17 + 11] = 'x'; // the last byte counts
    EXPECT_FALSE(MapNameEquals(buffer + 1, buffer + 17));
    // The last byte is put back first, so that the next check depends on the first byte alone. It
    // also shows that case matters.
    buffer[17 + 11] = 0;
    buffer[17] = 'b';
    EXPECT_FALSE(MapNameEquals(buffer + 1, buffer + 17));
}

TEST(NiMath, CompareFloatArraysFirstDifferenceDecides) {
    const struct {
        std::vector<float> a;
        std::vector<float> b;
        int expected;
    } cases[] = {
        {{1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}, 0},
        {{1.0f, 2.0f, 3.0f}, {1.0f, 2.5f, 0.0f}, -1},
        {{1.0f, 3.0f, 0.0f}, {1.0f, 2.5f, 9.0f}, 1},
        {{-1.0f}, {1.0f}, -1},
        {{}, {}, 0},
    };
    for (const auto& c : cases) {
        // The count is in floats. For the empty case data() may be null, so a count of 0 must not
        // touch either pointer.
        EXPECT_EQ(CompareFloatArrays(c.a.data(), c.b.data(), static_cast<unsigned int>(c.a.size())),
                  c.expected);
    }
}

class NiTransformFunctionsTest : public testing::Test {
protected:
    void SetUp() override {
        m_kTransform.m_kRotate.MakeRotation(0.7f, Unit(1.0f, 2.0f, -0.5f));
        m_kTransform.m_kTranslate = NiPoint3(3.0f, -1.0f, 0.5f);
        m_kTransform.m_fScale = 1.75f;
        // The points have coordinates of both signs; z runs from -25 to 24.
        for (int i = 0; i < 50; ++i) {
            const float f = static_cast<float>(i);
            m_points.emplace_back(std::sin(f) * 10.0f, std::cos(f * 0.3f) * 5.0f, f - 25.0f);
        }
    }
    // Undoes any replacement a test installed, which would otherwise leak into later tests.
    void TearDown() override { NiInitTransformFunctions(); }

    NiTransform m_kTransform;
    std::vector<NiPoint3> m_points;
};

TEST_F(NiTransformFunctionsTest, VariantsAgreeApartFromRounding) {
    const auto count = static_cast<std::uint16_t>(m_points.size());
    std::vector<NiPoint3> plain(count), scaled(count), vectors(count);
    NiTransformPointsPlain(count, m_points.data(), plain.data(), m_kTransform);
    // This variant is compared with the plain one under a wider tolerance, because its arithmetic
    // may round differently.
    NiTransformPointsScaled(count, m_points.data(), scaled.data(), m_kTransform);
    NiTransformVectorsPlain(count, m_points.data(), vectors.data(), m_kTransform);
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_TRUE(PointNear(plain[i], m_kTransform * m_points[i], 1e-5f));
        EXPECT_TRUE(PointNear(scaled[i], plain[i], 1e-4f)) << i;
        // Vectors are rotated only.
        EXPECT_TRUE(PointNear(vectors[i], m_kTransform.m_kRotate * m_points[i], 1e-5f));
    }
}

TEST_F(NiTransformFunctionsTest, TransformsInPlace) {
    // Computed before the call, which overwrites m_points by using it as both source and
    // destination.
    std::vector<NiPoint3> expected(m_points.size());
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        expected[i] = m_kTransform * m_points[i];
    }
    const auto count = static_cast<std::uint16_t>(m_points.size());
    NiTransformPoints(count, m_points.data(), m_points.data(), m_kTransform);
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        EXPECT_TRUE(PointNear(m_points[i], expected[i], 1e-4f)) << i;
    }
}

TEST_F(NiTransformFunctionsTest, StartUpInstallsTheProcessorsVariant) {
    const NiProcessorKind kind = NiInitTransformFunctions();
    EXPECT_EQ(kind, NiGetProcessorKind());
#if defined(__x86_64__)
    EXPECT_GE(kind, NI_PROCESSOR_SSE2); // every x86-64 processor has SSE2
#endif
    // Just the unknown kind gets the plain point function. Vectors use the plain function whatever
    // the processor.
    const NiTransformFunction expected =
        kind == NI_PROCESSOR_UNKNOWN ? &NiTransformPointsPlain : &NiTransformPointsScaled;
    EXPECT_EQ(NiGetTransformPointsFunction(), expected);
    EXPECT_EQ(NiGetTransformVectorsFunction(), &NiTransformVectorsPlain);
}

int g_mathCalls = 0;
void CountingTransform(std::uint16_t count, const NiPoint3* source, NiPoint3* destination,
                       const NiTransform& transform) {
    // Counts calls, not points, and then does the real work so that callers still get correct
    // results.
    ++g_mathCalls;
    NiTransformPointsPlain(count, source, destination, transform);
}

TEST_F(NiTransformFunctionsTest, PointersCanBeReplacedAndRestored) {
    const NiTransformFunction before = NiGetTransformPointsFunction();
    // The setter returns the function that was installed until now.
    EXPECT_EQ(NiSetTransformPointsFunction(&CountingTransform), before);
    g_mathCalls = 0;
    NiPoint3 p(1.0f, 2.0f, 3.0f);
    NiTransformPoints(1, &p, &p, m_kTransform);
    EXPECT_EQ(g_mathCalls, 1);

    // Null restores the processor's choice: never a null pointer.
    EXPECT_EQ(NiSetTransformPointsFunction(nullptr), &CountingTransform);
    EXPECT_EQ(NiGetTransformPointsFunction(), before);
    EXPECT_EQ(NiSetTransformVectorsFunction(nullptr), &NiTransformVectorsPlain);
    NiTransformPoints(1, &p, &p, m_kTransform);
    // Still 1: the second transform no longer went through the counting function.
    EXPECT_EQ(g_mathCalls, 1);
}

// A fresh process, so that nothing has chosen the transform functions yet.
TEST(NiTransformFunctionsFirstUse, TheFirstCallChoosesUnlessACallerInstalledOne) {
    // In this style the child process runs the test binary anew instead of continuing from a fork,
    // so it starts with fresh static state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code, 0 for success. _Exit ends it at once, without
    // running static destructors or exit handlers.
    EXPECT_EXIT(
        {
            NiPoint3 p(1.0f, 2.0f, 3.0f);
            NiTransform identity;
            NiTransformPoints(1, &p, &p, identity);
            const NiTransformFunction expected = NiGetProcessorKind() == NI_PROCESSOR_UNKNOWN
                                                     ? &NiTransformPointsPlain
                                                     : &NiTransformPointsScaled;
            const bool ok =
                p == NiPoint3(1.0f, 2.0f, 3.0f) && NiGetTransformPointsFunction() == expected;
            std::_Exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    // Installing a function before any transform must survive the first call, which still has to
    // choose the vector function. The count starts at 0 in this new process and ends at 1, since
    // the vector call does not pass through the counting function.
    EXPECT_EXIT(
        {
            NiSetTransformPointsFunction(&CountingTransform);
            NiPoint3 p;
            NiTransform identity;
            NiTransformPoints(1, &p, &p, identity);
            NiTransformVectors(1, &p, &p, identity);
            const bool ok = g_mathCalls == 1 &&
                            NiGetTransformPointsFunction() == &CountingTransform &&
                            NiGetTransformVectorsFunction() == &NiTransformVectorsPlain;
            std::_Exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
