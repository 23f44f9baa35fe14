#pragma once
// Support for portal and room tests: a fixture that starts the portal library next to
// the main one, square portal outlines, box-shaped rooms and a probe that records the
// frustum it was culled with.

#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiPortal.h"
#include "engine/core/NiPortalLibrary.h"
#include "engine/core/NiRoom.h"

#include "tests/engine/core/NifTestSupport.h"

#include <vector>

class PortalTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        NiPortalInit();
    }
    void TearDown() override {
        NiPortalShutdown();
        EngineTest::TearDown();
    }
};

// A square of half-size `half` in the plane x = `x`, centred at (x, y, z), wound so that
// its normal points toward -x (toward a camera at smaller x) unless asked otherwise.
inline std::vector<NiPoint3> SquareAtX(float x, float half, bool facingNegativeX = true,
                                       float y = 0.0f, float z = 0.0f) {
    std::vector<NiPoint3> square = {
        NiPoint3(x, y - half, z - half), NiPoint3(x, y - half, z + half),
        NiPoint3(x, y + half, z + half), NiPoint3(x, y + half, z - half)};
    if (!facingNegativeX) {
        std::swap(square[1], square[3]);
    }
    return square;
}

inline NiPortal* MakePortal(const std::vector<NiPoint3>& outline, NiAVObject* adjoiner) {
    auto* portal = new NiPortal;
    portal->SetVertices(outline);
    portal->SetAdjoiner(adjoiner);
    return portal;
}

// A room holding the box x0 <= x <= x1, |y| <= 10, |z| <= 10 (walls face inward).
inline NiRoom* MakeBoxRoom(float x0, float x1) {
    auto* room = new NiRoom;
    room->AddWall(NiPlane(NiPoint3(1, 0, 0), x0));
    room->AddWall(NiPlane(NiPoint3(-1, 0, 0), -x1));
    room->AddWall(NiPlane(NiPoint3(0, 1, 0), -10.0f));
    room->AddWall(NiPlane(NiPoint3(0, -1, 0), -10.0f));
    room->AddWall(NiPlane(NiPoint3(0, 0, 1), -10.0f));
    room->AddWall(NiPlane(NiPoint3(0, 0, -1), -10.0f));
    return room;
}

// Records the frustum of each pass that reaches it; its bound holds everything near.
class FrustumProbe : public NiAVObject {
public:
    void ComputeWorldBound() override {
        m_kWorldBound.SetCenterAndRadius(m_kWorld.m_kTranslate, 1000.0f);
    }
    void OnVisible(NiCullingProcess& culler) override { m_kSeen.push_back(culler.GetFrustum()); }
    std::vector<NiFrustum> m_kSeen;
};
