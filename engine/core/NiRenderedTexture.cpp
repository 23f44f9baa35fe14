/*
 * Builds a texture that a renderer can draw into: a 2D buffer plus the data the renderer makes for
 * it. The size is checked against the renderer's capabilities before anything is allocated.
 */
#include "engine/core/NiRenderedTexture.h"

#include "engine/core/NiRenderer.h"

#include <bit>

NiImplementRTTI(NiRenderedTexture, NiTexture);

NiRenderedTexture* NiRenderedTexture::Create(std::uint32_t width, std::uint32_t height,
                                             NiRenderer* renderer, const FormatPrefs& prefs) {
    if (!renderer) {
        return nullptr;
    }
    // Zero has no set bit, so it counts as a non-power-of-two size: 256x128 passes here, while
    // 640x480 or 0x64 needs a capability bit.
    const bool powersOfTwo = std::has_single_bit(width) && std::has_single_bit(height);
    const std::uint32_t anySize =
        NiRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT | NiRenderer::CAPS_NONPOW2_TEXT;
    if (!powersOfTwo && (renderer->GetFlags() & anySize) == 0) {
        return nullptr;
    }
    auto* texture = new NiRenderedTexture;
    texture->m_kFormatPrefs = prefs;
    texture->m_spBuffer = Ni2DBuffer::Create(width, height);
    // Preferences and buffer are already in place, so the renderer can read them from the texture.
    if (!renderer->CreateRenderedTextureRendererData(texture)) {
        NiRenderedTexturePtr discard = texture; // destroyed with the last reference
        return nullptr;
    }
    return texture;
}

NiRenderedTexture::~NiRenderedTexture() = default;

std::uint32_t NiRenderedTexture::GetWidth() const {
    return m_spBuffer ? m_spBuffer->GetWidth() : 0;
}

std::uint32_t NiRenderedTexture::GetHeight() const {
    return m_spBuffer ? m_spBuffer->GetHeight() : 0;
}
