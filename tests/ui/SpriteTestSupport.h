#pragma once
// Layout scenes for the sprite and frame tests, made in memory or saved with the engine's
// own NIF writer: a node holding named quad geometries (two triangles per quad, the way
// layout files draw their pictures), and small RGBA textures.

#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "tests/ui/WinTestSupport.h"
#include "tools/layout/LayoutWriter.h"

#include <memory>
#include <vector>

// A rectangle of a layout and the texture coordinates of its corners.
struct LayoutQuad {
    float m_fX, m_fY, m_fW, m_fH;
    float m_fU0 = 0.0f, m_fV0 = 0.0f, m_fU1 = 1.0f, m_fV1 = 1.0f;
};

// A triangle-list geometry of the quads as the layout writer makes them (see
// MakeLayoutQuads).
inline NiPointer<NiTriShape> MakeLayoutShape(const char* pcName,
                                             const std::vector<LayoutQuad>& kQuads) {
    std::vector<LayoutQuadSpec> kSpecs;
    for (const LayoutQuad& k : kQuads) {
        kSpecs.push_back({{k.m_fX, k.m_fY, k.m_fW, k.m_fH}, k.m_fU0, k.m_fV0, k.m_fU1, k.m_fV1});
    }
    NiPointer<NiTriShape> spShape = MakeLayoutQuads(kSpecs);
    spShape->SetName(pcName);
    return spShape;
}

// A w x h RGBA texture whose texels are opaque except where `transparent` says so.
inline NiSourceTexturePtr MakeRgbaTexture(std::uint32_t w, std::uint32_t h,
                                          bool (*transparent)(std::uint32_t,
                                                              std::uint32_t) = nullptr) {
    NiPixelDataPtr spPixels = new NiPixelData(w, h, NiPixelFormat::RGBA32, 1, 1);
    std::uint8_t* puc = spPixels->GetPixels(0, 0);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint8_t* p = puc + (y * w + x) * 4;
            p[0] = p[1] = p[2] = 200;
            p[3] = transparent && transparent(x, y) ? 0 : 255;
        }
    }
    NiTexture::FormatPrefs kPrefs;
    return NiSourceTexture::CreateFromPixelData(spPixels, kPrefs);
}

// The NIF bytes of one top object, written by the engine's writer.
inline std::vector<std::uint8_t> SaveNif(NiObject* pkTop) {
    NiStream kStream;
    kStream.InsertObject(pkTop);
    std::unique_ptr<unsigned char[]> pucBlock;
    unsigned int uiSize = 0;
    EXPECT_TRUE(kStream.SaveToMemory(pucBlock, uiSize));
    return std::vector<std::uint8_t>(pucBlock.get(), pucBlock.get() + uiSize);
}

// The window tests with the engine's stream loaders started.
class SpriteTest : public WinMgrTest {
protected:
    void SetUp() override {
        NiMainInit();
        NiGeometryInit();
        WinMgrTest::SetUp();
    }
    void TearDown() override {
        WinMgrTest::TearDown();
        NiGeometryShutdown();
        NiMainShutdown();
    }
};
