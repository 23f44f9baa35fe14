#pragma once
// The dark clock wipe drawn over a 32 x 32 icon while its skill or item cools down. At
// the start the whole square is covered; as time passes the covered part shrinks
// clockwise from twelve o'clock until nothing is covered and the shadow hides itself.
//
// The geometry is five triangles around the centre (16, 16), one per stretch of the
// border: 12:00 to the top-right corner, the right edge, the bottom edge, the left edge,
// and the top-left corner back to 12:00. The hand moves the first vertex of the triangle
// it is in along the border; the triangles it has passed collapse to nothing.

#include "engine/geometry/NiTriBasedGeom.h"
#include "ui/RkWin.h"

#include <cstdint>

class ClockShadowWin : public RkWin {
public:
    static constexpr std::uint16_t kVertexCount = 15;
    static constexpr std::uint16_t kTriangleCount = 5;

    ClockShadowWin() = default;
    ~ClockShadowWin() override;

    // Registered, created at (x, y) under the parent, OnCreate; null on failure.
    static ClockShadowWin* New(std::int32_t x, std::int32_t y, NiNode* pkParent);

    // A 32 x 32 window with the shadow geometry, disabled for input so the icon beneath
    // keeps the mouse.
    virtual bool Create(std::int32_t x, std::int32_t y, NiNode* pkParent);

    // Starts (or restarts) the wipe: it began `fElapsed` seconds before `fNow` and lasts
    // `fTotal` seconds. The vertices go back to the full square.
    void SetTime(float fNow, float fTotal, float fElapsed);
    // Hides the shadow and ends the wipe.
    void Stop();
    // Remembers the skill key and shortens the wipe by one second; when that ends it, the
    // key's cooldown record is removed.
    void CountDown(std::int16_t sKey);
    void Update(float fNow) override;

    bool IsRunning() const { return m_bRunning; }
    bool GetShowWhenRunning() const { return m_bShowWhenRunning; }
    void SetShowWhenRunning(bool bShow) { m_bShowWhenRunning = bShow; }
    float GetStart() const { return m_fStart; }
    float GetTotal() const { return m_fTotal; }
    std::int16_t GetKey() const { return m_sKey; }
    NiTriShape* GetShadow() const { return m_spShadow; }
    // The shadow's vertex positions (kVertexCount); null before Create.
    const NiPoint3* GetVertices() const;

    // Geometry helpers: vertex 3t takes the position of vertex 3t + 2 / the point (x, y).
    void CollapseTriangle(int t);
    void SetTrianglePoint(int t, float x, float y);
    // Every vertex back to the full square.
    void ResetVertices();

protected:
    void BuildGeometry();

    NiTriShapePtr m_spShadow;
    bool m_bRunning = false;
    float m_fStart = 0.0f;
    float m_fTotal = 0.0f;
    bool m_bShowWhenRunning = true;
    std::int16_t m_sKey = -1;
};

NiSmartPointer(ClockShadowWin);
