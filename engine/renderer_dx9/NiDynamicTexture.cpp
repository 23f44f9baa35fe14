/*
 * Builds a texture for CPU writes by storing the size and format preferences first, because the
 * renderer receives only the texture when asked to create its data.
 */
#include "engine/renderer_dx9/NiDynamicTexture.h"

#include "engine/core/NiRenderer.h"

NiImplementRTTI(NiDynamicTexture, NiTexture);

NiDynamicTexture* NiDynamicTexture::Create(std::uint32_t width, std::uint32_t height,
                                           NiRenderer* renderer, const FormatPrefs& prefs) {
    if (!renderer || width == 0 || height == 0) {
        return nullptr;
    }
    auto* texture = new NiDynamicTexture;
    texture->m_kFormatPrefs = prefs;
    texture->m_uiWidth = width;
    texture->m_uiHeight = height;
    if (!renderer->CreateDynamicTextureRendererData(texture)) {
        NiDynamicTexturePtr discard = texture; // destroyed with the last reference
        return nullptr;
    }
    // No reference is held yet; the caller has to take the first one.
    return texture;
}

NiDynamicTexture::~NiDynamicTexture() = default;
