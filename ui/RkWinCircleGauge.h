#pragma once
// The circular gauge: a window holding a layout shape, a disc cut into eight 45-degree
// slices (triangle i covers i x 45 to (i + 1) x 45 degrees, one corner at the centre and
// two on the rim), that it reshapes so that the disc is filled from a start angle up to
// the angle a value reaches. The slice the angle falls in is cut along its rim edge; the
// slices after it, up to the end angle's slice, collapse.

#include "engine/geometry/NiTriBasedGeom.h"
#include "ui/RkWin.h"

// A copy of the shape in which every triangle corner has a vertex of its own (positions
// and the first set of texture coordinates), listed in order 0, 1, 2, ...; the source's
// properties are attached to it. Null without a shape, triangle list or triangles, or for
// a triangle list that refers past the vertices.
NiTriShapePtr CopyShapeUnshared(NiTriShape* pkShape);

class RkWinCircleGauge : public RkWin {
public:
    RkWinCircleGauge() = default;
    ~RkWinCircleGauge() override;

    // Registered, created, OnCreate; null (nothing registered) without a manager or when
    // the creation fails.
    static RkWinCircleGauge* New(std::int32_t x, std::int32_t y, NiTriShape* pkShape,
                                 std::uint32_t uiDirection, float fStartAngle, float fEndAngle,
                                 NiNode* pkParent);

    using RkWin::Create;
    // The window takes the shape's rectangle as its size and shows an unshared copy of
    // it. False (nothing changed) when the start angle is not below 45 or above 315
    // degrees, an angle is not finite, or the shape cannot be copied.
    bool Create(std::int32_t x, std::int32_t y, NiTriShape* pkShape, std::uint32_t uiDirection,
                float fStartAngle, float fEndAngle, NiNode* pkParent);

    // Both are held to at least 0 and the value to at most the maximum; a change reshapes
    // the disc.
    void SetValue(float fMax, float fValue);
    // Fills the disc up to the angle of value / max between the start and end angles.
    void UpdateShape();

    NiTriShape* GetShape() const { return m_spShape; }
    NiTriShape* GetSourceShape() const { return m_spSourceShape; }
    std::uint32_t GetDirection() const { return m_uiDirection; }
    float GetValue() const { return m_fValue; }
    float GetMax() const { return m_fMax; }

protected:
    std::uint32_t m_uiDirection = 0;
    NiTriShapePtr m_spShape;
    NiTriShapePtr m_spSourceShape;
    float m_fStartAngle = 0.0f;
    float m_fEndAngle = 0.0f;
    float m_fValue = 100.0f;
    float m_fMax = 100.0f;
};

NiSmartPointer(RkWinCircleGauge);
