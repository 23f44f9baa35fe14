#pragma once
// A renderer on the recording null device for window tests, with the window manager a
// test makes in `m_pkMgr` shut down and freed after it and the process-wide mouse state
// reset; and a textured quad for windows and scenes to draw.

#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriShapeData.h"
#include "tests/engine/renderer_dx9/NullRendererFixture.h"
#include "tests/ui/WinTestSupport.h"

class WinRendererTest : public NullRendererTest {
protected:
    void TearDown() override {
        if (m_pkMgr) {
            m_pkMgr->Shutdown();
            delete m_pkMgr;
            m_pkMgr = nullptr;
        }
        ResetWinInput();
        NullRendererTest::TearDown();
    }

    RkWinMgr* m_pkMgr = nullptr;
};

// A quad over (x, y) to (x + w, y + h) in the z = 0 plane as two triangles, with texture
// coordinates over the whole texture.
inline NiPointer<NiTriShape> MakeQuad(float x, float y, float w, float h) {
    auto* positions = new NiPoint3[4]{{x, y, 0}, {x + w, y, 0}, {x, y + h, 0}, {x + w, y + h, 0}};
    auto* normals = new NiPoint3[4]{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    auto* uvs = new NiPoint2[4]{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    auto* list = new std::uint16_t[6]{0, 1, 2, 2, 1, 3};
    auto* data = new NiTriShapeData(4, positions, normals, nullptr, uvs, 1, 0, 2, list);
    return new NiTriShape(data);
}
