#pragma once
// The engine's software mouse cursor: a 32 x 32-pixel screen-space quad with a texture,
// a hot spot and a position in pixels, drawn over everything else. Shown while its show
// count is above 0 (Show calls nest). Moves are kept inside bounds the owner sets.

#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiRTTI.h"
#include "engine/core/NiRefObject.h"
#include "engine/core/NiRenderer.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/geometry/NiScreenElements.h"
#include "engine/geometry/NiScreenSpaceCamera.h"

#include <cstdint>
#include <string>
#include <vector>

class NiCursor : public NiRefObject {
    NiDeclareRootRTTI;

public:
    static constexpr std::uint32_t kImageSize = 32;

    explicit NiCursor(NiRenderer* renderer);
    ~NiCursor() override;

    virtual void GetViewerStrings(std::vector<std::string>& strings) const;
    // +1 for true, -1 for false; the new count.
    virtual std::int32_t Show(bool show);
    // True when x or y changed (the quad follows).
    virtual bool SetPosition(float unused, std::int32_t x, std::int32_t y);
    // Steps that stay inside the bounds are taken, each axis on its own; true when the
    // cursor moved.
    virtual bool Move(float unused, std::int32_t dx, std::int32_t dy);
    virtual void Draw();
    virtual void SetFlags(std::uint32_t flags) { m_uiFlags = flags; }
    virtual bool SetImage(const char* fileName);
    virtual bool UpdateScreenPosition();

    void SetHotSpot(std::uint32_t x, std::uint32_t y) {
        m_uiHotSpotX = x;
        m_uiHotSpotY = y;
    }
    void SetBounds(std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom) {
        m_iLeft = left;
        m_iRight = right;
        m_iTop = top;
        m_iBottom = bottom;
    }
    std::int32_t GetX() const { return m_iX; }
    std::int32_t GetY() const { return m_iY; }
    std::int32_t GetShowCount() const { return m_iShowCount; }
    std::uint32_t GetFlags() const { return m_uiFlags; }
    std::uint32_t GetImageWidth() const { return m_uiWidth; }
    std::uint32_t GetImageHeight() const { return m_uiHeight; }
    NiScreenElements* GetQuad() const { return m_spQuad; }
    NiSourceTexture* GetTexture() const { return m_spTexture; }

protected:
    // The size of the render target the quad is placed on (1 x 1 without one).
    void GetTargetSize(float& width, float& height) const;

    NiRendererPtr m_spRenderer;
    std::uint32_t m_uiFlags = 0;
    std::uint32_t m_uiHotSpotX = 0;
    std::uint32_t m_uiHotSpotY = 0;
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
    NiAlphaPropertyPtr m_spAlpha;
    NiSourceTexturePtr m_spTexture;
    NiTexturingPropertyPtr m_spTexturing;
    NiScreenElementsPtr m_spQuad;
    NiPointer<NiScreenSpaceCamera> m_spScreenCamera;
    std::int32_t m_iX = 0;
    std::int32_t m_iY = 0;
    std::int32_t m_iShowCount = 0;
    std::int32_t m_iLeft = 0;
    std::int32_t m_iRight = 0;
    std::int32_t m_iTop = 0;
    std::int32_t m_iBottom = 0;
};

NiSmartPointer(NiCursor);
