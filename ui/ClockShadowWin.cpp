/*
 * Builds a black shadow of five triangles, then reshapes it in place while a cooldown runs.
 * SetTime stores the start and length and restores the full square; Update turns the elapsed share
 * into a hand angle, flattens the triangles already passed and moves the first vertex of the
 * current one. The helpers write straight into the shape's own vertex array. Update never restores
 * a flattened triangle, so a new wipe has to begin with ResetVertices, which SetTime calls.
 */
#include "ui/ClockShadowWin.h"

#include "data/SkillCooldown.h"
#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiMath.h"
#include "engine/core/NiVertexColorProperty.h"
#include "engine/geometry/NiTriShapeData.h"
#include "ui/RkWinFactory.h"

#include <cmath>

namespace {

// The full square, triangle by triangle: the moving vertex, the centre, the fixed corner.
constexpr float kClockShadowReset[ClockShadowWin::kVertexCount][2] = {
    {16, 0},  {16, 16}, {32, 0},  // 12:00 to the top-right corner
    {32, 0},  {16, 16}, {32, 32}, // the right edge
    {32, 32}, {16, 16}, {0, 32},  // the bottom edge
    {0, 32},  {16, 16}, {0, 0},   // the left edge
    {0, 0},   {16, 16}, {16, 0},  // the top-left corner back to 12:00
};

// The vertices are rewritten in place, so the data must be marked before the renderer can be
// expected to pick up the new positions.
void ClockShadowMarkPositions(NiTriShape* pkShape) {
    if (NiGeometryData* pkData = pkShape ? pkShape->GetModelData() : nullptr) {
        pkData->SetChangedMarks(NiGeometryData::POSITIONS_CHANGED);
    }
}

} // namespace

ClockShadowWin::~ClockShadowWin() {
    m_spShadow = nullptr;
}

ClockShadowWin* ClockShadowWin::New(std::int32_t x, std::int32_t y, NiNode* pkParent) {
    return NewRegisteredWindow<ClockShadowWin>(
        [&](ClockShadowWin& kWin) { return kWin.Create(x, y, pkParent); });
}

bool ClockShadowWin::Create(std::int32_t x, std::int32_t y, NiNode* pkParent) {
    if (!RkWin::Create(x, y, 32, 32, pkParent, nullptr, 0)) {
        return false;
    }
    BuildGeometry();
    Enable(false);
    return true;
}

void ClockShadowWin::BuildGeometry() {
    auto* pkVertices = new NiPoint3[kVertexCount];
    auto* pusTriangles = new std::uint16_t[kVertexCount];
    // No vertex is shared between triangles, so the indices simply run from 0 to 14 and moving one
    // triangle's corner never drags a neighbour along.
    for (std::uint16_t i = 0; i < kVertexCount; ++i) {
        pusTriangles[i] = i;
    }
    m_spShadow = new NiTriShape(kVertexCount, pkVertices, nullptr, nullptr, nullptr, 0, 0,
                                kTriangleCount, pusTriangles);
    ResetVertices();
    // Taken from the full square. Update only moves vertices along that square's border, so this
    // bound still encloses the later shapes and needs no recomputing.
    NiBound kBound;
    kBound.ComputeFromData(kVertexCount, m_spShadow->GetModelData()->GetVertices());
    m_spShadow->GetModelData()->SetBound(kBound);
    m_spShadow->Update(0.0f, false);

    auto* pkAlpha = new NiAlphaProperty;
    pkAlpha->SetAlphaBlending(true);
    pkAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    pkAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    m_spShadow->AddProperty(pkAlpha);
    auto* pkVertexColor = new NiVertexColorProperty;
    pkVertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_IGNORE);
    pkVertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    m_spShadow->AddProperty(pkVertexColor);
    // Black at alpha 0.75 leaves a quarter of the icon's brightness: 0 x 0.75 + icon x 0.25.
    auto* pkMaterial = new NiMaterialProperty;
    pkMaterial->SetEmittance(NiColor(0.0f, 0.0f, 0.0f));
    pkMaterial->SetAlpha(0.75f);
    m_spShadow->AddProperty(pkMaterial);
    m_spShadow->UpdateProperties();
    AttachChild(m_spShadow);
}

const NiPoint3* ClockShadowWin::GetVertices() const {
    return m_spShadow ? m_spShadow->GetModelData()->GetVertices() : nullptr;
}

void ClockShadowWin::ResetVertices() {
    NiPoint3* pkVertices = m_spShadow ? m_spShadow->GetModelData()->GetVertices() : nullptr;
    if (!pkVertices) {
        return;
    }
    for (std::uint16_t i = 0; i < kVertexCount; ++i) {
        pkVertices[i] = NiPoint3(kClockShadowReset[i][0], kClockShadowReset[i][1], 0.0f);
    }
    ClockShadowMarkPositions(m_spShadow);
}

// Two corners then coincide, so the triangle has no area. The positions are not marked as changed
// here; the caller has to do that, as Update does after its collapses.
void ClockShadowWin::CollapseTriangle(int t) {
    NiPoint3* pkVertices = m_spShadow ? m_spShadow->GetModelData()->GetVertices() : nullptr;
    if (!pkVertices || t < 0 || t >= kTriangleCount) {
        return;
    }
    pkVertices[3 * t] = pkVertices[3 * t + 2];
}

void ClockShadowWin::SetTrianglePoint(int t, float x, float y) {
    NiPoint3* pkVertices = m_spShadow ? m_spShadow->GetModelData()->GetVertices() : nullptr;
    if (!pkVertices || t < 0 || t >= kTriangleCount) {
        return;
    }
    pkVertices[3 * t].x = x;
    pkVertices[3 * t].y = y;
    ClockShadowMarkPositions(m_spShadow);
}

void ClockShadowWin::SetTime(float fNow, float fTotal, float fElapsed) {
    m_bRunning = true;
    // With now 100 and elapsed 3 the start is 97, so an Update at 102 measures 5 seconds.
    m_fStart = fNow - fElapsed;
    m_fTotal = fTotal;
    ResetVertices();
}

void ClockShadowWin::Stop() {
    SetAppCulled(true);
    m_bRunning = false;
}

// The key is kept so that Update can remove the record when the wipe runs out; -1 means no key.
// The start stays put, so the hand jumps ahead: 5 of 10 seconds becomes 5 of 9.
void ClockShadowWin::CountDown(std::int16_t sKey) {
    m_sKey = sKey;
    if (m_fTotal != 0.0f) {
        m_fTotal -= 1.0f;
        if (m_fTotal == 0.0f) {
            StopSkillCooldown(static_cast<std::uint16_t>(sKey));
        }
    }
}

void ClockShadowWin::Update(float fNow) {
    const float fElapsed = fNow - m_fStart;
    if (!m_bRunning || fElapsed >= m_fTotal) {
        SetAppCulled(true);
        m_bRunning = false;
        // Resetting the key to -1 keeps later updates of the finished wipe from removing the
        // record again.
        if (m_sKey != -1) {
            m_fTotal = 0.0f;
            StopSkillCooldown(static_cast<std::uint16_t>(m_sKey));
            m_sKey = -1;
        }
        return;
    }
    // The thresholds are the square's corners seen from the centre: 45, 135, 225 and 315 degrees.
    // The tests are not chained with else, because a long gap between updates can pass several
    // corners and each triangle behind the hand must be flattened.
    const float r = fElapsed / m_fTotal;
    int c = 0;
    if (r > 0.125f) {
        CollapseTriangle(0);
        c = 1;
    }
    if (r > 0.375f) {
        CollapseTriangle(1);
        c = 2;
    }
    if (r > 0.625f) {
        CollapseTriangle(2);
        c = 3;
    }
    if (r >= 0.875f) {
        CollapseTriangle(3);
        c = 4;
    }
    if (r >= 1.0f) {
        SetAppCulled(true);
        return;
    }
    SetAppCulled(!m_bShowWhenRunning);
    // Clockwise angle from twelve o'clock. Each case measures it from the middle of its own edge,
    // which keeps the tangent between -1 and 1; times the half side 16 it gives the offset along
    // the edge. At r = 0.25 the angle is 90 degrees, c is 1 and the point is (32, 16).
    const float fTheta = r * 2.0f * NI_PI;
    switch (c) {
    case 0:
        SetTrianglePoint(0, 16.0f + 16.0f * std::tan(fTheta), 0.0f);
        break;
    case 1:
        SetTrianglePoint(1, 32.0f, 16.0f + 16.0f * std::tan(fTheta - NI_PI / 2.0f));
        break;
    case 2:
        SetTrianglePoint(2, 16.0f - 16.0f * std::tan(fTheta - NI_PI), 32.0f);
        break;
    case 3:
        SetTrianglePoint(3, 0.0f, 16.0f - 16.0f * std::tan(fTheta - 3.0f * NI_PI / 2.0f));
        break;
    default:
        SetTrianglePoint(4, 16.0f - 16.0f * std::tan(2.0f * NI_PI - fTheta), 0.0f);
        break;
    }
    ClockShadowMarkPositions(m_spShadow);
}
