#pragma once
// A texture the game rewrites on the CPU: it locks the texture through the renderer,
// writes its texels and unlocks it again.

#include "engine/core/NiTexture.h"

class NiRenderer;

class NiDynamicTexture : public NiTexture {
    NiDeclareRTTI;

public:
    // Null without a renderer, for a zero size, or when the renderer refuses its data.
    static NiDynamicTexture* Create(std::uint32_t width, std::uint32_t height, NiRenderer* renderer,
                                    const FormatPrefs& prefs = {});
    ~NiDynamicTexture() override;

    std::uint32_t GetWidth() const override { return m_uiWidth; }
    std::uint32_t GetHeight() const override { return m_uiHeight; }

protected:
    NiDynamicTexture() = default;

    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
};

NiSmartPointer(NiDynamicTexture);
