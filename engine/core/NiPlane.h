#pragma once
// Plane with a unit normal and a constant: a point P lies on it when normal · P = constant.
// Points with normal · P > constant are on the positive side.

#include "engine/core/NiPoint3.h"

#include <string>

class NiBinaryStream;

class NiPlane {
public:
    // Normal (0, 0, 0), constant 0.
    constexpr NiPlane() = default;
    constexpr NiPlane(const NiPoint3& normal, float constant)
        : m_kNormal(normal), m_fConstant(constant) {}
    // The plane through `point` with that normal.
    constexpr NiPlane(const NiPoint3& normal, const NiPoint3& point)
        : m_kNormal(normal), m_fConstant(normal.Dot(point)) {}

    // normal as given; constant = normal · point.
    void Set(const NiPoint3& normal, const NiPoint3& point) {
        m_kNormal = normal;
        m_fConstant = normal.Dot(point);
    }
    const NiPoint3& GetNormal() const { return m_kNormal; }
    void SetNormal(const NiPoint3& normal) { m_kNormal = normal; }
    float GetConstant() const { return m_fConstant; }
    void SetConstant(float constant) { m_fConstant = constant; }

    // Signed distance normal · point - constant (positive on the normal's side).
    constexpr float Distance(const NiPoint3& point) const {
        return m_kNormal.Dot(point) - m_fConstant;
    }

    constexpr bool operator==(const NiPlane& p) const {
        return m_kNormal == p.m_kNormal && m_fConstant == p.m_fConstant;
    }
    constexpr bool operator!=(const NiPlane& p) const { return !(*this == p); }

    // Normal (three float32), then constant (float32).
    bool LoadBinary(NiBinaryStream& stream);
    bool SaveBinary(NiBinaryStream& stream) const;

    NiPoint3 m_kNormal;
    float m_fConstant = 0.0f;
};

// "(%g,%g,%g), %g": normal and constant. The member name is not printed; the parameter
// is kept so that every debug helper is called the same way.
std::string NiMakeDebugPlane(const char* name, const NiPlane& plane);
