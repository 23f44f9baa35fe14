/*
 * Compares points, matrices and quaternions component by component against an absolute, inclusive
 * tolerance, and builds unit directions. The comparisons return a gtest assertion result, so a
 * failed EXPECT_TRUE prints both values.
 */
#pragma once
// Tolerance comparisons for the math value types.

#include "engine/core/NiMatrix3.h"
#include "engine/core/NiPoint3.h"
#include "engine/core/NiQuaternion.h"

#include <gtest/gtest.h>

#include <cmath>

inline testing::AssertionResult PointNear(const NiPoint3& a, const NiPoint3& b, float tolerance) {
    if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
        std::fabs(a.z - b.z) <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

inline testing::AssertionResult MatrixNear(const NiMatrix3& a, const NiMatrix3& b,
                                           float tolerance) {
    for (unsigned int i = 0; i < 3; ++i) {
        for (unsigned int j = 0; j < 3; ++j) {
            // Negated rather than written as a greater-than, because ordered comparisons with NaN
            // are false: a NaN entry fails here instead of slipping through.
            if (!(std::fabs(a.GetEntry(i, j) - b.GetEntry(i, j)) <= tolerance)) {
                return testing::AssertionFailure()
                       << NiMakeDebugMatrix("a", a) << " vs " << NiMakeDebugMatrix("b", b);
            }
        }
    }
    return testing::AssertionSuccess();
}

inline testing::AssertionResult QuaternionNear(const NiQuaternion& a, const NiQuaternion& b,
                                               float tolerance) {
    // Signs count: a quaternion and its negative are the same rotation, yet W of 1 against -1
    // differs by 2 and fails at a smaller tolerance.
    if (std::fabs(a.m_fW - b.m_fW) <= tolerance && std::fabs(a.m_fX - b.m_fX) <= tolerance &&
        std::fabs(a.m_fY - b.m_fY) <= tolerance && std::fabs(a.m_fZ - b.m_fZ) <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << a.GetDebugString("a") << " vs " << b.GetDebugString("b");
}

// A unit vector from any non-zero direction.
inline NiPoint3 Unit(float x, float y, float z) {
    NiPoint3 p(x, y, z);
    // Works in place: (3, 0, 4) has length 5 and becomes about (0.6, 0, 0.8).
    p.Normalize();
    return p;
}
