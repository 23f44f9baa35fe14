/*
 * Builds and draws one full-screen pass. Creation makes or adopts a target texture, puts a render
 * target group over it, then builds a quad whose shader map 0 is that texture. Other code fills
 * the texture through the group; Render then draws the quad, which reads the texture, into a
 * destination the caller chooses. SetTarget and Resize exchange the texture but keep group and
 * quad, so group buffer 0, map 0 and the stored size have to change together. The quad must exist
 * before its maps or rectangles can be set.
 */
#include "effects/CScreenEffect.h"

#include "engine/core/NiRenderer.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/geometry/NiScreenElementsData.h"
#include "engine/renderer_dx9/NiD3DShaderFactory.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"

NiImplementRTTI(CScreenEffect, CPostProcessEffect);

namespace {

NiRenderTargetGroup* DefaultGroup(NiRenderer* renderer) {
    return renderer ? renderer->GetDefaultRenderTargetGroup() : nullptr;
}

// Whether the texture has the size of the back buffer (whose depth buffer it can share).
bool HasBackBufferSize(NiRenderer* renderer, const NiTexture* texture) {
    // Both dimensions must match exactly: with a 1280x720 back buffer, a 1280x720 texture
    // qualifies and a 640x360 one does not. Without a renderer or a texture the answer is false.
    const NiRenderTargetGroup* group = DefaultGroup(renderer);
    return group && texture && group->GetWidth(0) == texture->GetWidth() &&
           group->GetHeight(0) == texture->GetHeight();
}

NiTexturingProperty* TexturingOf(const NiScreenElements* quad) {
    return quad ? static_cast<NiTexturingProperty*>(
                      quad->GetProperty(NiProperty::TEXTURING))
                : nullptr;
}

} // namespace

CScreenEffect::CScreenEffect(const char* shaderName, bool enabled, std::int32_t kind)
    : CPostProcessEffect(enabled, kind), m_kShaderName(shaderName ? shaderName : "") {
    // The shader is looked up once, at construction, so the factory must already be able to find
    // it by then; otherwise CreateResources refuses.
    m_bSupported = FindShader(m_kShaderName.c_str()) != nullptr;
}

CScreenEffect::~CScreenEffect() = default;

NiTexture::FormatPrefs CScreenEffect::TargetFormat() {
    NiTexture::FormatPrefs prefs;
    prefs.m_ePixelLayout = 2; // 32-bit true colour
    prefs.m_eAlphaFmt = NiTexture::ALPHA_DEFAULT;
    prefs.m_eMipMapped = NiTexture::MIP_DEFAULT;
    return prefs;
}

NiRenderedTexture* CScreenEffect::MakeTarget(std::uint32_t width, std::uint32_t height) {
    return NiRenderedTexture::Create(width, height, NiRenderer::GetRenderer(), TargetFormat());
}

NiShader* CScreenEffect::FindShader(const char* name) {
    NiShaderFactory* factory = NiShaderFactory::GetShaderFactory();
    return factory && name ? factory->RetrieveShader(name, kDefaultImplementation, false)
                           : nullptr;
}

bool CScreenEffect::CopyTarget(NiRenderedTexture* source, NiRenderedTexture* destination) {
    NiRenderer* renderer = NiRenderer::GetRenderer();
    return renderer && source && destination &&
           renderer->FastCopy(source->GetBuffer(), destination->GetBuffer(), nullptr, 0, 0);
}

bool CScreenEffect::DeviceHasShaderModel2() {
    // The version getters belong to the DX9 renderer, so a missing renderer or one of another type
    // fails the cast and answers false.
    const auto* renderer = dynamic_cast<const NiDX9Renderer*>(NiRenderer::GetRenderer());
    return renderer &&
           renderer->GetPixelShaderVersion() >= NiD3DShaderFactory::MakePixelVersion(2, 0) &&
           renderer->GetVertexShaderVersion() >= NiD3DShaderFactory::MakeVertexVersion(1, 1);
}

bool CScreenEffect::Initialize() {
    // The result is stored even on failure, which lets SetEnabled call Initialize again at the
    // next attempt to switch the pass on.
    m_bInitialized = CreateResources(0, 0);
    return m_bInitialized;
}

bool CScreenEffect::CreateResources(std::uint32_t width, std::uint32_t height) {
    if (!m_bSupported) {
        return false;
    }
    NiRenderer* renderer = NiRenderer::GetRenderer();
    const NiRenderTargetGroup* group = DefaultGroup(renderer);
    // Each dimension falls back on its own: (512, 0) with a 1280x720 back buffer gives a 512x720
    // target.
    if (width == 0) {
        width = group ? group->GetWidth(0) : 0;
    }
    if (height == 0) {
        height = group ? group->GetHeight(0) : 0;
    }
    // SetQuadRectangles divides by this size and Resize compares against it, so it has to describe
    // the current target.
    m_uiWidth = width;
    m_uiHeight = height;
    NiRenderedTexturePtr texture = MakeTarget(width, height);
    if (!texture) {
        return false;
    }
    m_spTargetTexture = texture;
    return MakeGroupAndQuad(texture, true, false);
}

bool CScreenEffect::MakeGroupAndQuad(NiRenderedTexture* texture, bool createDepth,
                                     bool shaderAfterMaps) {
    NiRenderer* renderer = NiRenderer::GetRenderer();
    const bool fullSize = HasBackBufferSize(renderer, texture);
    // A full-size target shares the back buffer's depth buffer. With a 1280x720 back buffer, a
    // 640x360 target gets its own depth buffer when it comes from CreateResources, and none when
    // it comes from CreateForTarget.
    m_spRenderTargetGroup = NiRenderTargetGroup::Create(texture->GetBuffer(), renderer, fullSize,
                                                        !fullSize && createDepth);
    if (!m_spRenderTargetGroup) {
        ReleaseAll();
        return false;
    }
    NiScreenElementsDataPtr data = new NiScreenElementsData(false, false, 1, 1, 1, 4, 1, 2, 1);
    const int polygon = data->InsertPolygon(4);
    // Position and texture coordinates both run from 0 to 1, so the quad fills whatever
    // destination it is drawn into and each point reads the same relative place in the maps.
    data->SetRectangle(polygon, 0.0f, 0.0f, 1.0f, 1.0f);
    data->SetTextureRectangle(polygon, 0, 0.0f, 0.0f, 1.0f, 1.0f);
    m_spScreenQuad = new NiScreenElements(data);
    NiShader* shader = FindShader(m_kShaderName.c_str());
    // The caller decides whether the shader is applied before or after map 0 is set. A shader that
    // is not found is no failure here: the quad is still built, just without one.
    if (shader && !shaderAfterMaps) {
        NiShaderFactory::ApplyShader(m_spScreenQuad, shader);
    }
    auto* texturing = new NiTexturingProperty();
    // The property has to be attached before SetQuadMap, which looks it up on the quad and fails
    // without it.
    m_spScreenQuad->AddProperty(texturing);
    if (!SetQuadMap(0, texture)) {
        ReleaseAll();
        return false;
    }
    if (shader && shaderAfterMaps) {
        NiShaderFactory::ApplyShader(m_spScreenQuad, shader);
    }
    return true;
}

// Drops the target as well as the group and quad, because both creating methods store the texture
// before MakeGroupAndQuad can fail.
void CScreenEffect::ReleaseAll() {
    m_spScreenQuad = nullptr;
    m_spTargetTexture = nullptr;
    m_spRenderTargetGroup = nullptr;
}

bool CScreenEffect::SetQuadMap(std::uint32_t index, NiTexture* texture) {
    NiTexturingProperty* texturing = TexturingOf(m_spScreenQuad);
    if (!texturing) {
        return false;
    }
    // A fresh map is made on each call and takes the place of the one at this index, so earlier
    // sampling settings there do not carry over.
    auto* map = new NiTexturingProperty::ShaderMap();
    map->SetTexture(texture);
    map->SetTextureIndex(0);
    map->SetClampMode(NiTexturingProperty::CLAMP_S_CLAMP_T);
    map->SetFilterMode(NiTexturingProperty::FILTER_BILERP);
    texturing->SetShaderMap(index, map);
    if (NiScreenElementsData* data = m_spScreenQuad->GetScreenData()) {
        data->UpdateBound();
    }
    // The engine collects attached properties into the state used for drawing during these
    // updates. They are called on the quad itself because this class never puts it under a parent
    // node that would pass them on.
    m_spScreenQuad->UpdateProperties();
    m_spScreenQuad->UpdateEffects();
    return true;
}

NiTexture* CScreenEffect::GetQuadMap(std::uint32_t index) const {
    const NiTexturingProperty* texturing = TexturingOf(m_spScreenQuad);
    // The index is checked against the array's length first, since the array may be shorter than
    // the caller expects.
    const NiTexturingProperty::ShaderMap* map =
        texturing && index < texturing->GetShaderArrayCount() ? texturing->GetShaderMap(index)
                                                               : nullptr;
    return map ? map->GetTexture() : nullptr;
}

bool CScreenEffect::SetQuadRectangles(const std::vector<NiRect<int>>& pixels) {
    NiScreenElementsData* data = m_spScreenQuad ? m_spScreenQuad->GetScreenData() : nullptr;
    if (!data || m_uiWidth == 0 || m_uiHeight == 0) {
        return false;
    }
    // The new list replaces the earlier rectangles instead of adding to them.
    data->RemoveAll();
    const auto width = static_cast<float>(m_uiWidth);
    const auto height = static_cast<float>(m_uiHeight);
    auto add = [&](float left, float top, float right, float bottom) {
        const int polygon = data->InsertPolygon(4);
        // SetRectangle takes a width and height, while SetTextureRectangle takes the right and
        // bottom edges. On a target 1280 wide, pixels 320 to 640 become left 0.25 and width 0.25,
        // with texture edges 0.25 and 0.5.
        data->SetRectangle(polygon, left, top, right - left, bottom - top);
        data->SetTextureRectangle(polygon, 0, left, top, right, bottom);
    };
    if (pixels.empty()) {
        add(0.0f, 0.0f, 1.0f, 1.0f);
    }
    for (const NiRect<int>& r : pixels) {
        add(static_cast<float>(r.m_left) / width, static_cast<float>(r.m_top) / height,
            static_cast<float>(r.m_right) / width, static_cast<float>(r.m_bottom) / height);
    }
    // The vertices were rewritten in place, so the marks tell the renderer that any copy it holds
    // is out of date.
    data->SetChangedMarks(NiGeometryData::ALL_CHANGED);
    data->UpdateBound();
    return true;
}

void CScreenEffect::ReleaseResources() {
    NiRenderer* renderer = NiRenderer::GetRenderer();
    // Only the renderer's data for the texture is purged. The initialised state stays set, so a
    // later SetEnabled(true) does not run Initialize again.
    if (renderer && m_spTargetTexture) {
        renderer->PurgeTexture(m_spTargetTexture);
    }
}

bool CScreenEffect::CreateForTarget(NiRenderedTexture* texture) {
    if (!texture) {
        return false;
    }
    m_uiWidth = texture->GetWidth();
    m_uiHeight = texture->GetHeight();
    m_spTargetTexture = texture;
    return MakeGroupAndQuad(texture, false, true);
}

bool CScreenEffect::SetTarget(NiRenderedTexture* texture) {
    // The first call builds the group and quad; later calls only exchange the texture, keeping the
    // quad's shader and its maps at other indices.
    if (!m_spRenderTargetGroup) {
        return CreateForTarget(texture);
    }
    if (!texture) {
        return false;
    }
    m_uiWidth = texture->GetWidth();
    m_uiHeight = texture->GetHeight();
    m_spTargetTexture = texture;
    m_spRenderTargetGroup->AttachBuffer(texture->GetBuffer(), 0);
    if (NiTexturingProperty::ShaderMap* map = TexturingOf(m_spScreenQuad)
                                                  ? TexturingOf(m_spScreenQuad)->GetShaderMap(0)
                                                  : nullptr) {
        // Map 0 must follow the group's buffer, or the quad would go on showing the previous
        // texture while new drawing lands in this one.
        map->SetTexture(texture);
    }
    return true;
}

bool CScreenEffect::Resize(std::uint32_t width, std::uint32_t height) {
    // Before anything has been built this acts as a first creation, including the support check
    // and the meaning of size 0.
    if (!m_spRenderTargetGroup) {
        return CreateResources(width, height);
    }
    if (width == m_uiWidth && height == m_uiHeight) {
        return true;
    }
    m_uiWidth = width;
    m_uiHeight = height;
    m_spTargetTexture = nullptr;
    NiRenderedTexturePtr texture = MakeTarget(width, height);
    if (!texture) {
        return false;
    }
    m_spTargetTexture = texture;
    m_spRenderTargetGroup->AttachBuffer(texture->GetBuffer(), 0);
    NiTexturingProperty* texturing = TexturingOf(m_spScreenQuad);
    if (NiTexturingProperty::ShaderMap* map =
            texturing && texturing->GetShaderArrayCount() > 0 ? texturing->GetShaderMap(0)
                                                              : nullptr) {
        // Only map 0 is pointed at the new texture; textures set at other indices are left for
        // their owner to renew.
        map->SetTexture(texture);
    }
    return true;
}

void CScreenEffect::SetShaderName(const char* name) {
    if (m_bInitialized && name) {
        // The stored name is next used when MakeGroupAndQuad builds a new quad. Before Initialize
        // has succeeded the call is ignored.
        m_kShaderName = name;
    }
}

bool CScreenEffect::Render(NiRenderTargetGroup* destination) {
    NiRenderer* renderer = NiRenderer::GetRenderer();
    if (!renderer || !destination || !m_spScreenQuad) {
        return false;
    }
    // Clear mode 0 keeps what the destination already holds, so the quad is drawn over it.
    renderer->BeginUsingRenderTargetGroup(destination, 0);
    if (renderer->GetFrameState() == NiRenderer::FRAMESTATE_INSIDE_FRAME &&
        renderer->IsRenderTargetGroupActive()) {
        // Screen-space camera data makes the quad's 0 to 1 coordinates span the destination. It is
        // set after the group is in use, and only inside a frame with an active group.
        renderer->SetScreenSpaceCameraData();
    }
    m_spScreenQuad->Draw(renderer);
    // Use of an off-screen destination is closed here, so the caller can begin another group
    // straight away.
    if (destination != DefaultGroup(renderer)) {
        renderer->EndUsingRenderTargetGroup();
    }
    return true;
}
