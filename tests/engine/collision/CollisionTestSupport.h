/*
 * Builds boxes, rotations and repeatable random values for collision tests, and compares points
 * within a tolerance. CollisionRotation gives a matrix whose columns CollisionBox takes as the
 * box's axes, and CollisionAxisBox does the same with the identity. CollisionRandom draws
 * everything from one engine, so adding a draw changes the values that follow it.
 */
#pragma once
// Shapes and comparisons the collision tests share.

#include "engine/collision/NiBoxBV.h"
#include "engine/core/NiMatrix3.h"
#include "engine/core/NiPoint3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

// The tolerance applies to each axis separately and includes the limit itself. A NaN coordinate
// fails, since its comparison is false.
inline testing::AssertionResult CollisionNear(const NiPoint3& a, const NiPoint3& b,
                                              float tolerance) {
    if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
        std::fabs(a.z - b.z) <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

// A rotation about a unit axis.
inline NiMatrix3 CollisionRotation(float angle, NiPoint3 axis) {
    // The axis is a copy, so the caller's vector stays as it was; {1, 1, 0} becomes about (0.707,
    // 0.707, 0).
    axis.Normalize();
    NiMatrix3 rotation;
    rotation.MakeRotation(angle, axis);
    return rotation;
}

// A box whose axes are the columns of `rotation` (a right-handed frame).
inline NiBoxBV CollisionBox(const NiPoint3& center, const NiMatrix3& rotation,
                            const NiPoint3& extents) {
    return NiBoxBV(center, rotation.GetCol(0), rotation.GetCol(1), rotation.GetCol(2), extents);
}

inline NiBoxBV CollisionAxisBox(const NiPoint3& center, const NiPoint3& extents) {
    return CollisionBox(center, NiMatrix3::IDENTITY, extents);
}

// Fixed-seed random numbers, so every run tests the same shapes.
class CollisionRandom {
public:
    explicit CollisionRandom(unsigned int seed) : m_kEngine(seed) {}

    float Uniform(float low, float high) {
        return low + (high - low) * std::generate_canonical<float, 24>(m_kEngine);
    }
    NiPoint3 Point(float scale) {
        return NiPoint3(Uniform(-scale, scale), Uniform(-scale, scale), Uniform(-scale, scale));
    }
    NiPoint3 UnitVector() {
        // Points from the cube are redrawn until one falls between lengths 0.1 and 1. Dropping the
        // cube's corners keeps directions even, and the lower limit avoids dividing by almost
        // nothing.
        for (;;) {
            NiPoint3 p = Point(1.0f);
            const float length = p.Length();
            if (length > 0.1f && length <= 1.0f) {
                return p / length;
            }
        }
    }
    NiMatrix3 Rotation() { return CollisionRotation(Uniform(0.0f, 6.2831853f), UnitVector()); }

private:
    std::mt19937 m_kEngine;
};
