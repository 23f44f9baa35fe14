#pragma once
// The first contact of two triangles that move with constant velocities during one time
// step: whether they touch, when, where, and the two triangles' unit normals.
//
// A separating-axis test over the step: both triangles are projected onto the candidate
// axes (the two normals, then either the nine edge-pair cross products or, for parallel
// planes, the six in-plane edge normals), and for each axis the moment the projected
// intervals first meet is found. The latest such moment is the first contact; the axis
// that gave it tells which features (corner, edge or face of each triangle) meet, and
// the contact point is taken from them. Touching counts as contact, also at exactly the
// end of the step.
//
// One object serves one triangle pair: Init, then one FindContact. The corners and
// velocities are read through the pointers, not copied; they must stay valid meanwhile.

#include "engine/core/NiPoint3.h"

#include <cstdint>

class NiTriTriContact {
public:
    NiTriTriContact() = default;
    NiTriTriContact(const NiTriTriContact&) = delete;
    NiTriTriContact& operator=(const NiTriTriContact&) = delete;

    void Init(const NiPoint3* a0, const NiPoint3* a1, const NiPoint3* a2, const NiPoint3* velocity0,
              const NiPoint3* b0, const NiPoint3* b1, const NiPoint3* b2,
              const NiPoint3* velocity1);

    // True on contact within [0, step]: the time (0 when they already overlap), the point
    // and, when asked, the unit normals (e1 - e0) × (e2 - e0) of triangle 0 and of
    // triangle 1 (zero for a degenerate triangle). Nothing is written on false.
    bool FindContact(float step, float& time, NiPoint3& point, bool calcNormals, NiPoint3& normal0,
                     NiPoint3& normal1);

    // Identifiers of the axes, as GetContactAxis reports the winning one.
    enum Axis : std::uint32_t {
        AXIS_NONE = 0,
        AXIS_N0 = 1,
        AXIS_N1 = 2,
        AXIS_E0F0 = 4, // then E0×F1 8, E0×F2 16, E1×F0 32, ... E2×F2 1024
        AXIS_N0E0 = 2048,
        AXIS_N0E1 = 4096,
        AXIS_N0E2 = 8192,
        AXIS_N1F0 = 16384,
        AXIS_N1F1 = 32768,
        AXIS_N1F2 = 65536,
    };
    // The axis that gave the first-contact time of the last query; AXIS_NONE when the
    // triangles overlapped at its start.
    std::uint32_t GetContactAxis() const { return m_uiContactAxis; }

private:
    // Three projections sorted low to high, with the corner (0, 1, 2) of each.
    struct Config {
        float m_afValue[3] = {0.0f, 0.0f, 0.0f};
        int m_aiCorner[3] = {0, 1, 2};
    };
    static Config Sort(float a, float b, float c);

    // One axis: false when it separates the triangles for the whole step; otherwise a
    // later first-contact time becomes the current one, with its configurations.
    bool UpdateAxis(std::uint32_t axis, float a0, float a1, float a2, float b0, float b1, float b2,
                    float speed);
    bool TestEdgeAxes();
    bool TestInPlaneAxes();

    NiPoint3 Moved0(int corner) const;
    NiPoint3 Moved1(int corner) const;
    void ComputePoint();
    void EdgeToEdge(int p, int q, int r, int s);
    void EdgeToFace(int p, int q);
    void FaceToEdge(int p, int q);
    void FaceToFace();

    const NiPoint3* m_apkTri0[3] = {nullptr, nullptr, nullptr};
    const NiPoint3* m_pkVelocity0 = nullptr;
    const NiPoint3* m_apkTri1[3] = {nullptr, nullptr, nullptr};
    const NiPoint3* m_pkVelocity1 = nullptr;
    NiPoint3 m_kD; // B0 - A0 (moved to the moment the planes meet, for parallel planes)
    NiPoint3 m_kW; // V1 - V0 (zero after that move)

    // Kept for the contact step: the projections on N0 × E0 and N0 × E1 of D, W, F0, F1.
    float m_fL0D = 0.0f, m_fL0W = 0.0f, m_fL0F0 = 0.0f, m_fL0F1 = 0.0f;
    float m_fL1D = 0.0f, m_fL1W = 0.0f, m_fL1F0 = 0.0f, m_fL1F1 = 0.0f;

    NiPoint3 m_kE0, m_kE1, m_kE2;
    NiPoint3 m_kN0;
    float m_fN0Sqr = 0.0f;
    NiPoint3 m_kF0, m_kF1, m_kF2;
    NiPoint3 m_kN1;
    float m_fN1Sqr = 0.0f;

    std::uint32_t m_uiContactAxis = AXIS_NONE;
    Config m_kConfig0;
    Config m_kConfig1;
    float m_fTMax = 0.0f;
    float m_fTFirst = 0.0f;
    NiPoint3 m_kPoint;
};
