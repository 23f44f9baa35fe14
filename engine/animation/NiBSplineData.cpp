/*
 * Stores the control points of many channels back to back in two arrays, one of floats and one of
 * 16-bit values, and evaluates a channel as a weighted sum. Adding a channel returns its start
 * index as the handle. Neither the channel's length nor its dimension is recorded, so the caller
 * must pass the matching dimension and basis each time. Both evaluators share one template and
 * differ only in how they fetch a value.
 */
#include "engine/animation/NiBSplineData.h"

#include "engine/animation/NiBSplineBasisData.h"
#include "engine/core/NiStream.h"

#include <algorithm>
#include <cmath>

NiImplementRTTI(NiBSplineData, NiObject);

namespace {

constexpr float kBSplineCompactRange = 32767.0f;

} // namespace

// The handle is the array size before the append: after a first channel of 5 points with 4 values
// each, the next handle is 20. `values` must not point into this array, since the insert may move
// it.
unsigned int NiBSplineData::AddControlPoints(const float* values, unsigned int count,
                                             unsigned int dimension) {
    const auto handle = static_cast<unsigned int>(m_kControlPoints.size());
    m_kControlPoints.insert(m_kControlPoints.end(), values, values + count * dimension);
    return handle;
}

unsigned int NiBSplineData::AddCompactControlPoints(const float* values, unsigned int count,
                                                    unsigned int dimension, float& offset,
                                                    float& halfRange) {
    const auto handle = static_cast<unsigned int>(m_kCompactControlPoints.size());
    const unsigned int size = count * dimension;
    // An empty range has no smallest or largest element to dereference below.
    if (size == 0) {
        offset = 0.0f;
        halfRange = 0.0f;
        return handle;
    }
    // The range covers all dimensions together, so one widely spread component makes the steps
    // coarser for the others. Values 2 and 6 give offset 4 and half range 2.
    const auto [low, high] = std::minmax_element(values, values + size);
    offset = (*low + *high) * 0.5f;
    halfRange = (*high - *low) * 0.5f;
    for (unsigned int i = 0; i < size; ++i) {
        // When all values are equal the half range is 0; storing 0 avoids the division and decodes
        // to exactly the offset.
        const float scaled = halfRange > 0.0f ? (values[i] - offset) / halfRange : 0.0f;
        const float clamped =
            std::clamp(scaled * kBSplineCompactRange, -kBSplineCompactRange, kBSplineCompactRange);
        // With offset 4 and half range 2, the value 5 scales to 16383.5 and is stored as 16384,
        // which decodes to about 5.00003. The clamp keeps rounding errors inside the 16-bit range.
        m_kCompactControlPoints.push_back(static_cast<std::int16_t>(std::lround(clamped)));
    }
    return handle;
}

template <class Value>
bool NiBSplineData::Evaluate(float u, float* out, unsigned int dimension, NiBSplineBasisData* basis,
                             unsigned int handle, std::size_t count, Value value) const {
    unsigned int first = 0;
    unsigned int last = 0;
    if (!basis || dimension == 0 || !basis->GetDegree3Basis().Compute(u, first, last)) {
        return false;
    }
    // Every value of the span must lie inside the array.
    const std::uint64_t start = handle + static_cast<std::uint64_t>(first) * dimension;
    // One past the last value needed, in 64 bits so that a huge handle fails the check instead of
    // wrapping. Handle 20, dimension 4 and span 1 to 4 give 24 up to 40.
    const std::uint64_t end = handle + (static_cast<std::uint64_t>(last) + 1) * dimension;
    if (end > count) {
        return false;
    }
    const NiBSplineCubicBasis& weights = basis->GetDegree3Basis();
    for (unsigned int k = 0; k < dimension; ++k) {
        float sum = 0.0f;
        // Weight j belongs to control point first + j, whose component k lies j * dimension + k
        // after start.
        for (unsigned int j = 0; j <= last - first; ++j) {
            sum += weights.GetValue(j) * value(static_cast<std::size_t>(start) + j * dimension + k);
        }
        out[k] = sum;
    }
    return true;
}

bool NiBSplineData::EvaluateCubic(float u, float* out, unsigned int dimension,
                                  NiBSplineBasisData* basis, unsigned int handle) const {
    return Evaluate(u, out, dimension, basis, handle, m_kControlPoints.size(),
                    [this](std::size_t i) { return m_kControlPoints[i]; });
}

bool NiBSplineData::EvaluateCubicCompact(float u, float* out, unsigned int dimension,
                                         NiBSplineBasisData* basis, unsigned int handle,
                                         float offset, float halfRange) const {
    return Evaluate(
        u, out, dimension, basis, handle, m_kCompactControlPoints.size(), [&](std::size_t i) {
            // The divisor is a float, so the 16-bit value is not cut down by integer division.
            return offset + halfRange * (m_kCompactControlPoints[i] / kBSplineCompactRange);
        });
}

bool NiBSplineData::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    std::uint32_t count = 0;
    std::uint32_t compactCount = 0;
    // The && chain fixes the reading order and stops at the first failure, which can leave the
    // arrays partly loaded.
    return NiObject::LoadBinary(stream) && in.ReadUInt32(count) &&
           in.ReadArray(m_kControlPoints, count) && in.ReadUInt32(compactCount) &&
           in.ReadArray(m_kCompactControlPoints, compactCount);
}

bool NiBSplineData::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    return NiObject::SaveBinary(stream) && out.WriteUInt32(GetNumControlPoints()) &&
           out.WriteValues(m_kControlPoints.data(), GetNumControlPoints()) &&
           out.WriteUInt32(GetNumCompactControlPoints()) &&
           out.WriteValues(m_kCompactControlPoints.data(), GetNumCompactControlPoints());
}

bool NiBSplineData::EqualsObject(const NiObject* other) const {
    if (!NiObject::EqualsObject(other)) {
        return false;
    }
    // The cast relies on the base comparison having passed.
    const auto* data = static_cast<const NiBSplineData*>(other);
    return GetNumControlPoints() == data->GetNumControlPoints() &&
           GetNumCompactControlPoints() == data->GetNumCompactControlPoints();
}

void NiBSplineData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiObject::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiBSplineData"));
    strings.push_back(NiMakeDebugUInt("m_uiControlPointCount", GetNumControlPoints()));
    strings.push_back(
        NiMakeDebugUInt("m_uiCompactControlPointCount", GetNumCompactControlPoints()));
}
