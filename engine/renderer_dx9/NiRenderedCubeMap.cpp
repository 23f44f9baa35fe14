/*
 * Creates a cube texture with six equally sized square buffers and tracks which face is drawn
 * into. Create fills the faces before it calls the renderer, and SetCurrentCubeFace then selects
 * the buffer that GetBuffer returns.
 */
#include "engine/renderer_dx9/NiRenderedCubeMap.h"

#include "engine/core/NiRenderer.h"

NiImplementRTTI(NiRenderedCubeMap, NiRenderedTexture);

NiRenderedCubeMap* NiRenderedCubeMap::Create(std::uint32_t size, NiRenderer* renderer,
                                             const FormatPrefs& prefs) {
    if (!renderer || size == 0) {
        return nullptr;
    }
    auto* texture = new NiRenderedCubeMap;
    texture->m_kFormatPrefs = prefs;
    for (Ni2DBufferPtr& buffer : texture->m_aspFaceBuffers) {
        buffer = Ni2DBuffer::Create(size, size);
    }
    // The inherited buffer pointer shares the +X face, which is also the initial current face.
    texture->m_spBuffer = texture->m_aspFaceBuffers[FACE_POS_X];
    if (!renderer->CreateRenderedCubeMapRendererData(texture)) {
        NiRenderedCubeMapPtr discard = texture; // destroyed with the last reference
        return nullptr;
    }
    return texture;
}

NiRenderedCubeMap::~NiRenderedCubeMap() = default;

// All faces have the same size, so +X answers for the whole cube; without that buffer the result
// is 0.
std::uint32_t NiRenderedCubeMap::GetWidth() const {
    return m_aspFaceBuffers[FACE_POS_X] ? m_aspFaceBuffers[FACE_POS_X]->GetWidth() : 0;
}

std::uint32_t NiRenderedCubeMap::GetHeight() const {
    return m_aspFaceBuffers[FACE_POS_X] ? m_aspFaceBuffers[FACE_POS_X]->GetHeight() : 0;
}

Ni2DBuffer* NiRenderedCubeMap::GetBuffer() const {
    // The index needs no check here because SetCurrentCubeFace refuses values of FACE_NUM and
    // above.
    return m_aspFaceBuffers[m_uiCurrentFace];
}

Ni2DBuffer* NiRenderedCubeMap::GetFaceBuffer(std::uint32_t face) const {
    return face < FACE_NUM ? m_aspFaceBuffers[face].Get() : nullptr;
}

bool NiRenderedCubeMap::SetCurrentCubeFace(std::uint32_t face) {
    if (face >= FACE_NUM) {
        return false;
    }
    m_uiCurrentFace = face;
    return true;
}
