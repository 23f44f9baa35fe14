#pragma once
// Sprite data: the pictures of the interface, one frame per state (a button's normal,
// pressed, over and disabled looks are four frames of one sprite). Each frame holds its
// screen-quad geometry, a hit tester and, for frames built from a layout node, an alpha
// property; one texture serves every frame.
//
// One sprite data may serve several windows: their sprite sets share the frame geometry,
// so resizing or cutting a frame changes it in every window made from the same data.

#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiPoint2.h"
#include "engine/core/NiRefObject.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiTArray.h"
#include "engine/geometry/NiScreenElementsData.h"

#include <cstdint>
#include <memory>

class RkSprData : public NiRefObject {
public:
    // Decides which points of a frame take the mouse: the frame's rectangle, and where a
    // mask exists, only its opaque texels.
    class RkHitTester : public NiRefObject {
    public:
        // Corners of the texture coordinates.
        enum Corner { TOP_LEFT = 0, BOTTOM_LEFT = 1, BOTTOM_RIGHT = 2, TOP_RIGHT = 3 };

        // A point of the frame in unscaled frame pixels (0, 0 at its top-left corner, on
        // the frame as currently drawn): inside the shown rectangle and, with a mask, over
        // an opaque texel.
        bool Contains(std::int32_t x, std::int32_t y) const;

        std::unique_ptr<std::uint8_t[]> m_pucMask; // one byte per texel, nonzero = opaque
        std::int32_t m_iX = 0;
        std::int32_t m_iY = 0;
        std::uint32_t m_uiMaskWidth = 0;
        std::uint32_t m_uiMaskHeight = 0;
        std::uint32_t m_uiShownWidth = 0;
        std::uint32_t m_uiShownHeight = 0;
        NiPoint2 m_akUV[4];
        // The next tester while a grid of frames is built; cleared once a frame takes it.
        NiPointer<RkHitTester> m_spNext;
    };
    using RkHitTesterPtr = NiPointer<RkHitTester>;

    RkSprData() = default;

    std::uint32_t GetFrameCount() const { return m_kFrameData.GetSize(); }
    NiScreenElementsData* GetFrameData(std::uint32_t uiFrame) const {
        return m_kFrameData.GetAt(uiFrame);
    }
    RkHitTester* GetHitTester(std::uint32_t uiFrame) const { return m_kHitTesters.GetAt(uiFrame); }
    std::uint32_t GetAlphaPropertyCount() const { return m_kAlphaProps.GetSize(); }
    NiAlphaProperty* GetAlphaProperty(std::uint32_t uiFrame) const {
        return m_kAlphaProps.GetAt(uiFrame);
    }
    NiSourceTexture* GetTexture() const { return m_spTexture; }
    void SetTexture(NiSourceTexture* pkTexture) { m_spTexture = pkTexture; }
    void AddAlphaProperty(NiAlphaProperty* pkProperty) { m_kAlphaProps.Add(pkProperty); }

    // A new frame from the named layout geometry (the object itself, no search below it),
    // with its own alpha property or a new blending one; false when the root, the object,
    // its geometry or the conversion is missing.
    bool AddFrame(NiAVObject* pkRoot, const char* pcName);
    // Appends a frame. With bBuildMask and a texture, the tester comes from the texture's
    // rectangle (x, y, w, h); otherwise it is a w x h tester without mask whose corner
    // coordinates are those of the frame data's first quad.
    void AddFrameData(NiScreenElementsData* pkData, std::uint32_t w, std::uint32_t h,
                      std::int32_t x, std::int32_t y, bool bBuildMask);
    // Appends a frame with a tester made elsewhere.
    void AddFrameWithTester(NiScreenElementsData* pkData, RkHitTester* pkTester);

    // The frame's shown size; 0 for a frame that does not exist.
    std::uint32_t GetFrameWidth(std::uint32_t uiFrame) const;
    std::uint32_t GetFrameHeight(std::uint32_t uiFrame) const;
    // Redraws the frame's first quad w pixels wide (anchored left, or right with
    // fromRight) without touching its texture coordinates; false when the frame, its data
    // or quad is missing or the edge would not move.
    bool SetFrameWidth(std::uint32_t uiFrame, std::uint32_t w, bool bFromRight);
    bool SetFrameHeight(std::uint32_t uiFrame, std::uint32_t h, bool bFromBottom);
    // As Set...; the texture coordinates are cut to the same share of the full frame, so
    // that the frame shows part of its picture instead of squeezing all of it.
    bool CutFrameWidth(std::uint32_t uiFrame, std::uint32_t w, bool bFromRight);
    bool CutFrameHeight(std::uint32_t uiFrame, std::uint32_t h, bool bFromBottom);

private:
    NiTArray<NiScreenElementsDataPtr> m_kFrameData{0, 1};
    NiTArray<RkHitTesterPtr> m_kHitTesters{0, 1};
    NiSourceTexturePtr m_spTexture;
    NiTArray<NiAlphaPropertyPtr> m_kAlphaProps{0, 1};
};

using RkSprDataPtr = NiPointer<RkSprData>;

// Rectangle record of a grid: {x, width, y, height}.
struct RkSprRect {
    std::int32_t m_iX = 0;
    std::int32_t m_iWidth = 0;
    std::int32_t m_iY = 0;
    std::int32_t m_iHeight = 0;
};

// A tester for the texture rectangle. With bBuildMask and 32-bit RGBA pixels in memory,
// the mask marks the texels whose alpha is nonzero (texels outside the image count as
// transparent). Corner coordinates are the rectangle's share of the texture. Null without
// a texture or for a negative size.
RkSprData::RkHitTesterPtr CreateHitTester(NiSourceTexture* pkTexture, bool bBuildMask,
                                          std::int32_t x, std::int32_t y, std::int32_t w,
                                          std::int32_t h);
// One tester per rectangle, linked through m_spNext; null when any fails.
RkSprData::RkHitTesterPtr CreateHitTesterChain(NiSourceTexture* pkTexture, bool bBuildMask,
                                               const RkSprRect* pkRects, std::uint32_t uiCount);

// One frame covering the texture rectangle, with the texture. Null without a texture.
RkSprDataPtr CreateSprDataFromTexture(NiSourceTexture* pkTexture, bool bBuildMask, std::int32_t x,
                                      std::int32_t y, std::int32_t w, std::int32_t h);
// One frame per rectangle, in order. Null without a texture or rectangles.
RkSprDataPtr CreateSprDataFromTextureGrid(NiSourceTexture* pkTexture, bool bBuildMask,
                                          const RkSprRect* pkRects, std::uint32_t uiCount);
// Sprite data from the first geometry at or below the named layout object; x, y receive
// the node's position in the layout. The texture, when given, replaces the geometry's own.
// Null when the object, a geometry or the quad conversion is missing.
RkSprDataPtr CreateSprDataFromLayout(NiAVObject* pkRoot, const char* pcName, std::int32_t& x,
                                     std::int32_t& y, NiSourceTexture* pkTexture = nullptr);
// A new alpha property with blending on (source alpha, one minus source alpha).
NiAlphaProperty* NewBlendingAlphaProperty();
