#pragma once
// The basis of a uniform cubic B-spline over n control points: the clamped knot vector
// 0, 0, 0, 0, 1, 2, ..., n - 3, n - 3, n - 3, n - 3, so the curve starts at the first
// control point and ends at the last. A parameter u in [0, 1] maps to x = u (n - 3); at
// most four basis values are non-zero there, those of the control points first..last.
// The last evaluation is cached: every channel of the same point count, and every
// interpolator sharing the basis, reuses it at the same parameter.
//
// Parameters outside [0, 1] are clamped (NaN counts as 0). Fewer than four control points
// make a curve of lower degree through all of them (a Bezier curve: degree n - 1).

#include "engine/core/NiObject.h"

class NiBSplineCubicBasis {
public:
    unsigned int GetNumControlPoints() const { return m_uiQuantity; }
    // Also forgets the cached evaluation.
    void SetNumControlPoints(unsigned int count);

    // The control point span at `u` (first and last index; last - first is the degree,
    // 3 from four points on) and its basis values, GetValue(0 .. last - first). False
    // without control points.
    bool Compute(float u, unsigned int& first, unsigned int& last);
    float GetValue(unsigned int i) const { return m_afValue[i]; }

private:
    unsigned int m_uiQuantity = 0;
    float m_afValue[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_fLastParameter = -1.0f;
    unsigned int m_uiMin = 0;
    unsigned int m_uiMax = 3;
};

class NiBSplineBasisData : public NiObject {
    NiDeclareRTTI;

public:
    NiBSplineBasisData() = default;
    explicit NiBSplineBasisData(unsigned int controlPoints) {
        m_kBasis.SetNumControlPoints(controlPoints);
    }
    static NiObject* CreateObject() { return new NiBSplineBasisData; }

    NiBSplineCubicBasis& GetDegree3Basis() { return m_kBasis; }
    unsigned int GetNumControlPoints() const { return m_kBasis.GetNumControlPoints(); }

    // The control point count only; the basis values and the cache are not stored.
    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    NiBSplineCubicBasis m_kBasis;
};

NiSmartPointer(NiBSplineBasisData);
