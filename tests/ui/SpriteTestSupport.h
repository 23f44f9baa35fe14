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

#include <memory>
#include <vector>

// A rectangle of a layout and the texture coordinates of its corners.
struct LayoutQuad {
    float m_fX, m_fY, m_fW, m_fH;
    float m_fU0 = 0.0f, m_fV0 = 0.0f, m_fU1 = 1.0f, m_fV1 = 1.0f;
};

// A triangle-list geometry of the quads, each drawn as the triangles (TL, TR, BL) and
// (BL, TR, BR) as layout exporters write them.
inline NiPointer<NiTriShape> MakeLayoutShape(const char* pcName,
                                             const std::vector<LayoutQuad>& kQuads) {
    const auto uiQuads = static_cast<std::uint16_t>(kQuads.size());
    auto* pkPos = new NiPoint3[uiQuads * 4u];
    auto* pkUV = new NiPoint2[uiQuads * 4u];
    auto* pusList = new std::uint16_t[uiQuads * 6u];
    for (std::uint16_t q = 0; q < uiQuads; ++q) {
        const LayoutQuad& k = kQuads[q];
        const std::uint16_t b = static_cast<std::uint16_t>(q * 4);
        pkPos[b + 0] = {k.m_fX, k.m_fY, 0};
        pkPos[b + 1] = {k.m_fX + k.m_fW, k.m_fY, 0};
        pkPos[b + 2] = {k.m_fX, k.m_fY + k.m_fH, 0};
        pkPos[b + 3] = {k.m_fX + k.m_fW, k.m_fY + k.m_fH, 0};
        pkUV[b + 0] = {k.m_fU0, k.m_fV0};
        pkUV[b + 1] = {k.m_fU1, k.m_fV0};
        pkUV[b + 2] = {k.m_fU0, k.m_fV1};
        pkUV[b + 3] = {k.m_fU1, k.m_fV1};
        const std::uint16_t aus[6] = {b,
                                      static_cast<std::uint16_t>(b + 1),
                                      static_cast<std::uint16_t>(b + 2),
                                      static_cast<std::uint16_t>(b + 2),
                                      static_cast<std::uint16_t>(b + 1),
                                      static_cast<std::uint16_t>(b + 3)};
        std::copy(aus, aus + 6, pusList + q * 6);
    }
    NiPointer<NiTriShape> spShape =
        new NiTriShape(uiQuads * 4u, pkPos, nullptr, nullptr, pkUV, 1, 0,
                       static_cast<std::uint16_t>(uiQuads * 2u), pusList);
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
