#pragma once
// The control points of B-spline channels, as floats or as 16-bit compact values. A
// channel of dimension d with n control points is n * d consecutive values starting at
// its handle: control point i is the d values at handle + i * d. Compact values s stand
// for offset + half range * s / 32767 with the channel's own offset and half range.

#include "engine/core/NiObject.h"

#include <cstdint>
#include <vector>

class NiBSplineBasisData;

class NiBSplineData : public NiObject {
    NiDeclareRTTI;

public:
    NiBSplineData() = default;
    static NiObject* CreateObject() { return new NiBSplineData; }

    unsigned int GetNumControlPoints() const {
        return static_cast<unsigned int>(m_kControlPoints.size());
    }
    unsigned int GetNumCompactControlPoints() const {
        return static_cast<unsigned int>(m_kCompactControlPoints.size());
    }
    const float* GetControlPoints() const { return m_kControlPoints.data(); }
    const std::int16_t* GetCompactControlPoints() const { return m_kCompactControlPoints.data(); }

    // Appends a channel's values (count control points of `dimension` values each) and
    // returns its handle.
    unsigned int AddControlPoints(const float* values, unsigned int count, unsigned int dimension);
    // The same as compact values: offset and half range are chosen to span the values.
    unsigned int AddCompactControlPoints(const float* values, unsigned int count,
                                         unsigned int dimension, float& offset, float& halfRange);

    // The d values of a channel at spline parameter u into `out`. False, with `out` left
    // alone, without basis or when the span the parameter needs lies outside the values.
    bool EvaluateCubic(float u, float* out, unsigned int dimension, NiBSplineBasisData* basis,
                       unsigned int handle) const;
    bool EvaluateCubicCompact(float u, float* out, unsigned int dimension,
                              NiBSplineBasisData* basis, unsigned int handle, float offset,
                              float halfRange) const;

    // Float count and floats, compact count and compact values.
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    // The two counts only, not the values.
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    // Reads the values the span at u needs, through `value` (index -> float), and sums
    // them with the basis values.
    template <class Value>
    bool Evaluate(float u, float* out, unsigned int dimension, NiBSplineBasisData* basis,
                  unsigned int handle, std::size_t count, Value value) const;

    std::vector<float> m_kControlPoints;
    std::vector<std::int16_t> m_kCompactControlPoints;
};

NiSmartPointer(NiBSplineData);
