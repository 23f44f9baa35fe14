#pragma once
// Brute-force answers for moving pairs: the two shapes are compared at many times of
// the step, each time with plain separating-axis tests written here. Each shape is
// grown (or shrunk) by a margin, so the samples give answers that hold between them.

#include "engine/collision/NiBoxBV.h"
#include "engine/core/NiPoint3.h"

#include <cmath>
#include <optional>
#include <vector>

// Whether the two convex point sets (given by corners) overlap along every axis once
// each is grown by `margin` (a negative margin shrinks).
inline bool OracleOverlapAlong(const std::vector<NiPoint3>& axes, const std::vector<NiPoint3>& a,
                               const std::vector<NiPoint3>& b, float margin) {
    for (const NiPoint3& axis : axes) {
        const float length = axis.Length();
        if (length < 1e-6f) {
            continue;
        }
        const NiPoint3 unit = axis / length;
        float aMin = 3.4e38f;
        float aMax = -3.4e38f;
        float bMin = 3.4e38f;
        float bMax = -3.4e38f;
        for (const NiPoint3& p : a) {
            aMin = std::fmin(aMin, unit.Dot(p));
            aMax = std::fmax(aMax, unit.Dot(p));
        }
        for (const NiPoint3& p : b) {
            bMin = std::fmin(bMin, unit.Dot(p));
            bMax = std::fmax(bMax, unit.Dot(p));
        }
        if (aMax + margin < bMin - margin || bMax + margin < aMin - margin) {
            return false;
        }
    }
    return true;
}

inline std::vector<NiPoint3> OracleBoxCorners(const NiBoxBV& box, const NiPoint3& offset) {
    std::vector<NiPoint3> corners;
    for (int i = 0; i < 8; ++i) {
        NiPoint3 p = box.GetCenter() + offset;
        for (unsigned int k = 0; k < 3; ++k) {
            p += ((i >> k) & 1 ? box.GetExtent(k) : -box.GetExtent(k)) * box.GetAxis(k);
        }
        corners.push_back(p);
    }
    return corners;
}

// The fifteen axes of two boxes, or the thirteen of a box and a triangle (edges given).
inline std::vector<NiPoint3> OracleAxes(const NiBoxBV& box, const std::vector<NiPoint3>& edges,
                                        const std::vector<NiPoint3>& faces) {
    std::vector<NiPoint3> axes = faces;
    for (unsigned int i = 0; i < 3; ++i) {
        axes.push_back(box.GetAxis(i));
        for (const NiPoint3& e : edges) {
            axes.push_back(box.GetAxis(i).Cross(e));
        }
    }
    return axes;
}

// What the samples say about a moving pair.
struct OracleAnswer {
    std::optional<float> m_kSureTime;  // first sample where the shrunk shapes overlap
    std::optional<float> m_kMaybeTime; // first sample where the grown shapes overlap
};

// overlapAt(time, margin): whether the shapes at `time` overlap when grown by margin.
template <class OverlapAt>
OracleAnswer OracleSample(float dt, float relativeSpeed, float scale, OverlapAt&& overlapAt) {
    constexpr int kSamples = 1000;
    const float spacing = dt / kSamples;
    const float grow = 0.5f * relativeSpeed * spacing + 1e-4f * scale;
    const float shrink = -1e-3f * scale;
    OracleAnswer answer;
    for (int k = 0; k <= kSamples; ++k) {
        const float t = k * spacing;
        if (!answer.m_kMaybeTime && overlapAt(t, grow)) {
            answer.m_kMaybeTime = t;
        }
        if (overlapAt(t, shrink)) {
            answer.m_kSureTime = t;
            break;
        }
    }
    return answer;
}
