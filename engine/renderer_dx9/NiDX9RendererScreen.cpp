// Screen textures: 2D rectangles in pixels, drawn pre-transformed through the default
// shader with vertex colours, alpha blending and no depth test.

#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiScreenTexture.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/core/NiVertexColorProperty.h"
#include "engine/core/NiZBufferProperty.h"
#include "engine/renderer_dx9/NiD3DGeometryGroupManager.h"
#include "engine/renderer_dx9/NiD3DShaderInterface.h"
#include "engine/renderer_dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiGeometryGroup.h"
#include "engine/renderer_dx9/NiVBSet.h"

namespace {
// A coordinate wrapped into 0 .. size - 1 (sizes of 0 leave it as it is).
float Wrap(float value, float size) {
    if (size <= 0.0f) {
        return value;
    }
    // A whole size is added or taken off per turn, so at a size of 640 the value -10 becomes 630
    // and 650 becomes 10. Sizes of 0 or less must leave before these loops, which could otherwise
    // run without end.
    while (value < 0.0f) {
        value += size;
    }
    while (value > size - 1.0f) {
        value -= size;
    }
    return value;
}
} // namespace

// Swaps the current properties and effects for the screen texture's own set, brings the buffers up
// to date through PackScreenTexture, draws, and puts the old state back. With no rectangles, a
// lost device or no group manager it returns before any state is touched.
void NiDX9Renderer::DoRenderScreenTexture(NiScreenTexture* screenTexture) {
    if (!screenTexture || screenTexture->GetNumScreenRects() == 0 || m_bDeviceLost ||
        !m_pkGeometryGroupManager) {
        return;
    }
    // Built on first use and kept for later calls; after that the texturing property is the one
    // entry that changes.
    if (!m_spScreenTextureProperties) {
        m_spScreenTextureProperties = new NiPropertyState;
        auto* vertexColor = new NiVertexColorProperty;
        vertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
        vertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
        auto* alpha = new NiAlphaProperty;
        alpha->SetFlags(0x00ED);
        auto* depth = new NiZBufferProperty;
        depth->SetZBufferTest(false);
        depth->SetZBufferWrite(false);
        m_spScreenTextureProperties->SetProperty(vertexColor);
        m_spScreenTextureProperties->SetProperty(alpha);
        m_spScreenTextureProperties->SetProperty(depth);
    }
    if (screenTexture->GetTexturingProperty()) {
        m_spScreenTextureProperties->SetProperty(screenTexture->GetTexturingProperty());
    }
    NiPropertyState* savedProperties = m_pkCurrProp;
    NiDynamicEffectState* savedEffects = m_pkCurrEffects;
    m_pkCurrProp = m_spScreenTextureProperties;
    m_pkCurrEffects = nullptr;

    // The buffer is fetched after joining the group. It may still be null, and then nothing is
    // packed or drawn.
    m_pkGeometryGroupManager->AddObjectToGroup(m_pkDefaultGroup, screenTexture);
    auto* buffer = static_cast<NiDX9GeometryBufferData*>(screenTexture->GetRendererData());
    bool packed = false;
    if (buffer) {
        // An invalid buffer, or one in a dynamic group, is repacked with all four flag bits.
        // Otherwise just the dirty parts are written, and no dirty bits means the earlier contents
        // still stand, which counts as packed.
        if (!buffer->IsValid()) {
            buffer->SetStreamCount(0);
            buffer->SetStreamCount(1);
            buffer->SetBaseVertexIndex(0);
            packed = PackScreenTexture(screenTexture, buffer, 0x0F);
        } else if (buffer->GetGeometryGroup() && buffer->GetGeometryGroup()->IsDynamic()) {
            packed = PackScreenTexture(screenTexture, buffer, 0x0F);
        } else {
            const std::uint32_t dirty = screenTexture->GetDirtyFlags();
            packed = dirty == 0 || PackScreenTexture(screenTexture, buffer, dirty);
        }
        screenTexture->ClearDirtyFlags();
    }
    if (packed && buffer->IsValid()) {
        // The positions are already in pixels, so no world transform may move them.
        const NiTransform identity;
        DrawPrimitive(nullptr, nullptr, buffer, identity, m_kWorldBound, nullptr);
    }
    // The shared state outlives this call. Without this reset, a later screen texture with no
    // texturing property would be drawn with this one's texture.
    m_spScreenTextureProperties->SetProperty(
        NiPropertyState::GetDefaultProperty(NiProperty::TEXTURING));
    m_pkCurrProp = savedProperties;
    m_pkCurrEffects = savedEffects;
}

// Expands the rectangles into four vertices each in the renderer's scratch arrays, hands those to
// the vertex buffer manager and, when bit 0x08 of the flags is set, writes the index buffer too.
// False makes the caller skip the draw.
bool NiDX9Renderer::PackScreenTexture(NiScreenTexture* screenTexture,
                                      NiDX9GeometryBufferData* buffer, std::uint32_t dirty) {
    const std::uint32_t rects = screenTexture->GetNumScreenRects();
    const std::uint32_t vertices = 4 * rects;
    // 16383 rectangles give 65532 vertices and pass; 16384 give 65536 and are refused before the
    // buffer is changed.
    if (vertices > 0xFFFF) {
        return false; // 16-bit indices
    }
    buffer->SetTriCount(2 * rects);
    buffer->SetMaxTriCount(2 * rects);
    buffer->SetActiveVertexCount(vertices);
    buffer->SetVertexCount(vertices);
    buffer->SetArrays(1, nullptr);
    buffer->SetType(D3DPT_TRIANGLELIST);

    if (dirty & 0x08) {
        // The three scratch arrays are resized together, so the size of the positions speaks for
        // all of them.
        if (m_kScreenPositions.size() < 2u * vertices) {
            m_kScreenPositions.resize(2u * vertices);
            m_kScreenColors.resize(vertices);
            m_kScreenTextures.resize(2u * vertices);
        }
        const NiVBChip* chip = buffer->GetVBChip(0);
        // A chip too small for the new vertex count cannot be updated in part, so every part is
        // asked for.
        if (chip && chip->m_uiSize < vertices * buffer->GetVertexStride(0)) {
            dirty = 0x0F;
        }
    } else if (m_kScreenPositions.size() < 2u * vertices) {
        // This also sets bit 0x08, so the index buffer is written further down as well.
        dirty |= 0x0F;
        m_kScreenPositions.resize(2u * vertices);
        m_kScreenColors.resize(vertices);
        m_kScreenTextures.resize(2u * vertices);
    }

    const NiRenderTargetGroup* group = m_spCurrRenderTargetGroup;
    // With no render target group both sizes are 0, and Wrap then leaves the positions unwrapped.
    const auto width = static_cast<float>(group ? group->GetWidth(0) : 0);
    const auto height = static_cast<float>(group ? group->GetHeight(0) : 0);
    const NiTexturingProperty* texturing = screenTexture->GetTexturingProperty();
    const NiTexture* texture = texturing ? texturing->GetBaseTexture() : nullptr;
    // 1 replaces a missing texture or a zero size, which keeps the divisions below defined.
    const float tw =
        texture && texture->GetWidth() ? static_cast<float>(texture->GetWidth()) : 1.0f;
    const float th =
        texture && texture->GetHeight() ? static_cast<float>(texture->GetHeight()) : 1.0f;
    for (std::uint32_t k = 0; k < rects; ++k) {
        const NiScreenTexture::ScreenRect* rect = screenTexture->GetScreenRect(k);
        const float x = Wrap(rect->m_sPixLeft, width);
        const float y = Wrap(rect->m_sPixTop, height);
        const float w = rect->m_usPixWidth;
        const float h = rect->m_usPixHeight;
        for (std::uint32_t j = 0; j < 4; ++j) {
            const std::uint32_t v = 4 * k + j;
            // The corners run top left, bottom left, top right, bottom right. The index pattern
            // below relies on this order.
            const bool right = j >= 2;
            const bool bottom = (j & 1) != 0;
            // Direct3D 9 puts pixel centres on whole coordinates, so the half-pixel shift lines
            // texels up with pixels: x 10 and width 32 give edges at 9.5 and 41.5.
            m_kScreenPositions[2 * v] = (right ? x + w : x) - 0.5f;
            m_kScreenPositions[2 * v + 1] = (bottom ? y + h : y) - 0.5f;
            // Texels become texture coordinates: a left edge of 64 and a width of 32 in a 256-wide
            // texture give 0.25 to 0.375.
            m_kScreenTextures[2 * v] = (rect->m_usTexLeft + (right ? w : 0.0f)) / tw;
            m_kScreenTextures[2 * v + 1] = (rect->m_usTexTop + (bottom ? h : 0.0f)) / th;
            m_kScreenColors[v] = rect->m_kColor;
        }
    }
    NiVBChip* chip = m_spVBManager->PackScreenVertices(
        buffer, vertices, m_kScreenPositions.data(), m_kScreenColors.data(),
        m_kScreenTextures.data(), dirty, buffer->GetVBChip(0), nullptr);
    if (!chip) {
        return false;
    }
    buffer->SetVBChip(0, chip);
    if (!(dirty & 0x08)) {
        return true;
    }
    const std::uint32_t indexCount = 6 * rects;
    // The indices of a rectangle depend on its number alone, so a list made for more rectangles
    // also serves fewer and is refilled just when it must grow.
    if (m_kScreenIndices.size() < indexCount) {
        m_kScreenIndices.resize(indexCount);
        for (std::uint32_t k = 0; k < rects; ++k) {
            const auto base = static_cast<std::uint16_t>(4 * k);
            // Two triangles with the same winding share the diagonal; rectangle 1 gives 4, 5, 6
            // and 6, 5, 7.
            const std::uint16_t quad[6] = {base,
                                           static_cast<std::uint16_t>(base + 1),
                                           static_cast<std::uint16_t>(base + 2),
                                           static_cast<std::uint16_t>(base + 2),
                                           static_cast<std::uint16_t>(base + 1),
                                           static_cast<std::uint16_t>(base + 3)};
            std::copy(quad, quad + 6, m_kScreenIndices.begin() + 6 * k);
        }
    }
    std::uint32_t size = buffer->GetIBSize();
    IDirect3DIndexBuffer9* old = buffer->GetIB();
    IDirect3DIndexBuffer9* ib = m_spIBManager->PackBuffer(
        m_kScreenIndices.data(), indexCount, indexCount, old, size, D3DPOOL_MANAGED, 0);
    if (!ib) {
        return false;
    }
    // A new buffer replaces (and releases) the old one; the old one refilled stays.
    buffer->SetIB(ib, indexCount, size);
    return true;
}
