// The project's random sequence and the small routines on it and on the arc cosine.

#include "engine/core/RandomMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

// Equality is exact rather than approximate: inputs at or beyond -1 must give the float pi, inputs
// at or beyond 1 must give 0, and 0.5 must match the plain arc cosine bit for bit.
TEST(RandomMathTest, SafeAcosClampsAndHandlesNotANumber) {
    struct Case {
        float m_fIn;
        float m_fOut;
    };
    const float fPi = 3.1415927f;
    for (const Case& kCase : {Case{-1.0f, fPi}, Case{-1.5f, fPi}, Case{-1e30f, fPi},
                              Case{1.0f, 0.0f}, Case{2.0f, 0.0f},
                              Case{0.0f, static_cast<float>(std::acos(0.0))},
                              Case{0.5f, std::acos(0.5f)}}) {
        EXPECT_EQ(SafeAcos(kCase.m_fIn), kCase.m_fOut) << kCase.m_fIn;
    }
    // NaN compares false with everything, so range checks alone can let it through to the arc
    // cosine. The expected result is the one for the low end, pi.
    EXPECT_EQ(SafeAcos(std::numeric_limits<float>::quiet_NaN()), fPi);
    EXPECT_EQ(SafeAcos(-std::numeric_limits<float>::infinity()), fPi);
}

TEST(RandomMathTest, RandomSignedSpansMinusOneToOneAndNeverZero) {
    // The expected values fit 2r / 32767 - 1: 16383 gives 32766 / 32767 - 1 = -1/32767. The
    // divisor is odd, so no whole r lands on 0.
    EXPECT_EQ(RandomSignedOf(0), -1.0f);
    EXPECT_EQ(RandomSignedOf(32767), 1.0f);
    // The two middle values lie one step either side of 0.
    EXPECT_FLOAT_EQ(RandomSignedOf(16383), -1.0f / 32767.0f);
    EXPECT_FLOAT_EQ(RandomSignedOf(16384), 1.0f / 32767.0f);
    for (std::int32_t r = 0; r <= kRandomMax; ++r) {
        ASSERT_NE(RandomSignedOf(r), 0.0f) << r;
    }
}

TEST(RandomMathTest, SequenceIsSeededAndEachCallTakesOneValue) {
    ProjectSeedRand(7);
    std::vector<std::int32_t> kValues;
    std::set<std::int32_t> kDistinct;
    for (int i = 0; i < 1000; ++i) {
        kValues.push_back(ProjectRand());
        ASSERT_GE(kValues.back(), 0);
        ASSERT_LE(kValues.back(), kRandomMax);
        kDistinct.insert(kValues.back());
    }
    EXPECT_GT(kDistinct.size(), 900u);
    // Seeding with 7 again restarts the sequence, so the stored values predict what the next calls
    // draw.
    ProjectSeedRand(7);
    EXPECT_EQ(RandomSigned(), RandomSignedOf(kValues[0]));
    EXPECT_EQ(RandomSigned(), RandomSignedOf(kValues[1]));
    EXPECT_EQ(ProjectRand(), kValues[2]);
    // Leaves a fixed seed behind, so later users of the shared generator do not continue from this
    // test's position.
    ProjectSeedRand(1);
}
