/*
 * Computes which control points shape a B-spline at a parameter and with what weights, and wraps
 * that in a streamable object holding only the point count. Compute fills the cache and GetValue
 * reads it, so weights must be read before anyone sharing the basis calls Compute with another
 * parameter.
 */
#include "engine/animation/NiBSplineBasisData.h"

#include "engine/core/NiStream.h"

#include <algorithm>
#include <cmath>

NiImplementRTTI(NiBSplineBasisData, NiObject);

void NiBSplineCubicBasis::SetNumControlPoints(unsigned int count) {
    m_uiQuantity = count;
    // Compute clamps its parameter to [0, 1], so -1 can never match and the next call recomputes.
    m_fLastParameter = -1.0f;
    m_uiMin = 0;
    m_uiMax = 3;
}

bool NiBSplineCubicBasis::Compute(float u, unsigned int& first, unsigned int& last) {
    if (m_uiQuantity == 0) {
        return false;
    }
    // Written as a negated test because NaN fails every comparison; as 0 it can also match the
    // cache.
    if (!(u > 0.0f)) {
        u = 0.0f; // also NaN
    } else if (u > 1.0f) {
        u = 1.0f;
    }
    if (u != m_fLastParameter) {
        // Degree p over n points: knots t(k) = clamp(k - p, 0, n - p), x = u (n - p).
        const unsigned int n = m_uiQuantity;
        // The zero check above keeps n - 1 from wrapping. Two points give degree 1, a straight
        // line.
        const unsigned int degree = std::min(3u, n - 1);
        const double spans = static_cast<double>(n - degree);
        const double x = static_cast<double>(u) * spans;
        unsigned int span = n - 1; // the last span holds x = n - p
        if (u < 1.0f) {
            // With n = 6 and u = 0.5, x is 1.5 and span is 1 + 3 = 4, so control points 1 to 4
            // count.
            span = std::min(static_cast<unsigned int>(std::floor(x)) + degree, n - 1);
        }
        // k is signed and 64 bits wide, so k - degree can go below zero and be clamped instead of
        // wrapping.
        const auto knot = [&](long long k) {
            return std::clamp(static_cast<double>(k - degree), 0.0, spans);
        };
        // The non-zero basis values of the span by the triangular scheme of the
        // Cox-de Boor recursion.
        double values[4] = {1.0, 0.0, 0.0, 0.0};
        double left[4] = {0.0, 0.0, 0.0, 0.0};
        double right[4] = {0.0, 0.0, 0.0, 0.0};
        // Pass j turns the j values of degree j - 1 into j + 1 values of degree j. The example
        // above ends with 0.03125, 0.46875, 0.46875, 0.03125, which sum to 1.
        for (unsigned int j = 1; j <= degree; ++j) {
            left[j] = x - knot(static_cast<long long>(span) + 1 - j);
            right[j] = knot(static_cast<long long>(span) + j) - x;
            double saved = 0.0;
            for (unsigned int r = 0; r < j; ++r) {
                const double denominator = right[r + 1] + left[j - r];
                const double term = denominator != 0.0 ? values[r] / denominator : 0.0;
                values[r] = saved + right[r + 1] * term;
                saved = left[j - r] * term;
            }
            values[j] = saved;
        }
        for (unsigned int i = 0; i < 4; ++i) {
            m_afValue[i] = static_cast<float>(values[i]);
        }
        m_fLastParameter = u;
        m_uiMin = span - degree;
        m_uiMax = span;
    }
    first = m_uiMin;
    last = m_uiMax;
    return true;
}

NiObject* NiBSplineBasisData::MakeClone(NiCloneContext& context) {
    auto* clone = new NiBSplineBasisData;
    CopyFieldsInto(clone, context);
    clone->m_kBasis = m_kBasis;
    return clone;
}

bool NiBSplineBasisData::LoadBinary(NiStream& stream) {
    std::uint32_t count = 0;
    if (!NiObject::LoadBinary(stream) || !stream.GetInputStream()->ReadUInt32(count)) {
        return false;
    }
    // Going through the setter also drops weights cached for the former count.
    m_kBasis.SetNumControlPoints(count);
    return true;
}

bool NiBSplineBasisData::SaveBinary(NiStream& stream) {
    return NiObject::SaveBinary(stream) &&
           stream.GetOutputStream()->WriteUInt32(m_kBasis.GetNumControlPoints());
}

bool NiBSplineBasisData::EqualsObject(const NiObject* other) const {
    return NiObject::EqualsObject(other) &&
           GetNumControlPoints() ==
               static_cast<const NiBSplineBasisData*>(other)->GetNumControlPoints();
}

void NiBSplineBasisData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiObject::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiBSplineBasisData"));
}
