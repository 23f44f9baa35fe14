#pragma once
// A texture the renderer draws into: it lives with its 2D buffer.

#include "engine/core/Ni2DBuffer.h"
#include "engine/core/NiTexture.h"

class NiRenderer;

class NiRenderedTexture : public NiTexture {
    NiDeclareRTTI;

public:
    // Null without a renderer; for a zero or non-power-of-two size the renderer must allow
    // such textures (either capability); null when it refuses to make its data.
    static NiRenderedTexture* Create(std::uint32_t width, std::uint32_t height,
                                     NiRenderer* renderer, const FormatPrefs& prefs = {});
    ~NiRenderedTexture() override;

    // The buffer's size (0 without one).
    std::uint32_t GetWidth() const override;
    std::uint32_t GetHeight() const override;
    virtual Ni2DBuffer* GetBuffer() const { return m_spBuffer; }

protected:
    NiRenderedTexture() = default;

    Ni2DBufferPtr m_spBuffer;
};

NiSmartPointer(NiRenderedTexture);
