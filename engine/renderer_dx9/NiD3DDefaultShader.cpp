// The default shader's life cycle, its effect lists and the stage builders of its passes.

#include "engine/renderer_dx9/NiD3DDefaultShader.h"

#include "engine/core/NiDynamicEffectState.h"
#include "engine/core/NiPropertyState.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiTextureEffect.h"
#include "engine/core/NiTextureTransform.h"
#include "engine/renderer_dx9/NiD3DRenderStateGroup.h"
#include "engine/renderer_dx9/NiDX9LightManager.h"
#include "engine/renderer_dx9/NiDX9RenderState.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiDX9TextureManager.h"
#include "platform/D3D9Caps.h"
#include "platform/D3D9States.h"

#include <cstring>

NiImplementRTTI(NiD3DDefaultShader, NiD3DShader);

namespace {
// The texture manager's answer for a texture it has no format for.
constexpr std::uint32_t NO_TEXTURE_FORMAT = 22;
} // namespace

NiD3DDefaultShader::NiD3DDefaultShader() = default;

NiD3DDefaultShader::~NiD3DDefaultShader() {
    ResetEffectLists();
    delete[] m_pbFogPasses;
    m_pbFogPasses = nullptr;
    m_uiFogPassCapacity = 0;
}

// Does nothing when already set up for this renderer. Otherwise it reads from the device which
// texture operations the stage builders may use.
bool NiD3DDefaultShader::Initialize(NiDX9Renderer* renderer) {
    if (m_bInitialized && renderer && renderer == m_pkD3DRenderer) {
        return true;
    }
    if (!NiD3DShader::Initialize(renderer)) {
        return false;
    }
    const std::uint32_t ops = renderer->GetDeviceCaps().TextureOpCaps;
    m_bBlendTextureAlpha = (ops & D3DTEXOPCAPS_BLENDTEXTUREALPHA) != 0;
    // The luminance form is preferred because it also applies the bump map's luma scale and
    // offset. A device with plain bump mapping gets that form, and with neither bit m_uiBumpOp
    // keeps the value it had.
    if (ops & D3DTEXOPCAPS_BUMPENVMAPLUMINANCE) {
        m_uiBumpOp = D3DTOP_BUMPENVMAPLUMINANCE;
    } else if (ops & D3DTEXOPCAPS_BUMPENVMAP) {
        m_uiBumpOp = D3DTOP_BUMPENVMAP;
    }
    return true;
}

void NiD3DDefaultShader::HandleResetDevice() {
    NiD3DShader::HandleResetDevice();
    if (NiDX9Renderer* renderer = m_pkD3DRenderer) {
        // Without clearing the flag, Initialize would return at its first check and the
        // capabilities would not be read again for the reset device.
        m_bInitialized = false;
        Initialize(renderer);
    }
}

std::uint32_t NiD3DDefaultShader::PreProcessPipeline(NiGeometry* geometry, NiSkinInstance* skin,
                                                     NiDX9GeometryBufferData* buffer,
                                                     NiPropertyState* properties,
                                                     NiDynamicEffectState* effects,
                                                     const NiTransform& world,
                                                     const NiBound& bound) {
    // Property state and lights are applied before the base step. Null properties are passed on to
    // the lighting as null texturing and vertex colour.
    if (m_pkD3DRenderState) {
        m_pkD3DRenderState->ApplyPropertyState(properties);
    }
    if (m_pkD3DRenderer && m_pkD3DRenderer->GetLightManager()) {
        m_pkD3DRenderer->GetLightManager()->ApplyLighting(
            effects, properties ? properties->GetTexturing() : nullptr,
            properties ? properties->GetVertexColor() : nullptr);
    }
    const std::uint32_t result =
        NiD3DShader::PreProcessPipeline(geometry, skin, buffer, properties, effects, world, bound);
    // The lighting state is read once the steps above have settled it. PostProcessPipeline writes
    // this value back, so passes in between may change lighting freely.
    if (m_pkD3DRenderState) {
        m_uiOldLightingValue = m_pkD3DRenderState->GetRenderState(D3DRS_LIGHTING);
    }
    return result;
}

std::uint32_t NiD3DDefaultShader::PostProcessPipeline(NiGeometry* geometry, NiSkinInstance* skin,
                                                      NiDX9GeometryBufferData* buffer,
                                                      NiPropertyState* properties,
                                                      NiDynamicEffectState* effects,
                                                      const NiTransform& world,
                                                      const NiBound& bound) {
    // Undoes lighting changes made by the passes before the base step ends the pipeline.
    if (m_pkD3DRenderState) {
        m_pkD3DRenderState->SetRenderState(D3DRS_LIGHTING, m_uiOldLightingValue, false);
    }
    return NiD3DShader::PostProcessPipeline(geometry, skin, buffer, properties, effects, world,
                                            bound);
}

// --- effect lists ------------------------------------------------------------------------

void NiD3DDefaultShader::ResetEffectLists() {
    m_kClippedProjLights.RemoveAll();
    m_kUnclippedProjLights.RemoveAll();
    m_kClippedProjShadows.RemoveAll();
    m_kUnclippedProjShadows.RemoveAll();
    m_kEnvironmentMaps.RemoveAll();
    m_kFogMaps.RemoveAll();
    m_spLastEffectState = nullptr;
}

void NiD3DDefaultShader::SetDynamicEffectState(NiDynamicEffectState* effects) {
    // The comparison is by pointer. An effect switched on or off inside the same state object is
    // not noticed until ResetEffectLists runs or another state comes in. A null state after a
    // reset also ends here, with the lists already empty.
    if (effects == m_spLastEffectState) {
        return;
    }
    ResetEffectLists();
    m_spLastEffectState = effects;
    if (!effects) {
        return;
    }
    NiDX9TextureManager* textures =
        m_pkD3DRenderer ? m_pkD3DRenderer->GetTextureManager() : nullptr;
    // Sorts one effect into its list. Null effects, switched-off ones, those without a texture and
    // those whose texture has no usable format are dropped here, so the lists hold effects that
    // can be drawn. Without a texture manager the format test is left out.
    const auto add = [&](NiTextureEffect* effect, bool clippable) {
        if (!effect || !effect->GetSwitchState() || !effect->GetEffectTexture()) {
            return;
        }
        if (textures &&
            textures->GetTextureFormatIndex(effect->GetEffectTexture()) == NO_TEXTURE_FORMAT) {
            return;
        }
        // Projected lights and shadows are split by clipping because a clipped one needs an extra
        // stage from AddClippingStage. Environment and fog maps come in as not clippable, so their
        // clipping flag is not looked at.
        const bool clipped = clippable && effect->GetClippingPlaneEnable();
        switch (effect->GetTextureType()) {
        case NiTextureEffect::PROJECTED_LIGHT:
            (clipped ? m_kClippedProjLights : m_kUnclippedProjLights).Add(effect);
            break;
        case NiTextureEffect::PROJECTED_SHADOW:
            (clipped ? m_kClippedProjShadows : m_kUnclippedProjShadows).Add(effect);
            break;
        case NiTextureEffect::ENVIRONMENT_MAP:
            m_kEnvironmentMaps.Add(effect);
            break;
        case NiTextureEffect::FOG_MAP:
            m_kFogMaps.Add(effect);
            break;
        default:
            break;
        }
    };
    // The getter moves pos on by itself, which is why the loop has no step of its own.
    for (auto pos = effects->GetProjLightHeadPos(); pos;) {
        add(effects->GetNextProjLight(pos), true);
    }
    for (auto pos = effects->GetProjShadowHeadPos(); pos;) {
        add(effects->GetNextProjShadow(pos), true);
    }
    add(effects->GetEnvironmentMap(), false);
    add(effects->GetFogMap(), false);
}

// --- passes ------------------------------------------------------------------------------

bool NiD3DDefaultShader::OpenPass(std::uint32_t srcBlend, std::uint32_t destBlend,
                                  bool reserveFinalStage, bool firstStageAlphaFromDiffuse) {
    // One pass can be open at a time; ClosePass has to come before the next OpenPass.
    if (m_spCurrentPass) {
        return false;
    }
    NiD3DPass* pass = NiD3DPass::CreateFromPool();
    if (!pass) {
        return false;
    }
    // The first pass gets no blend states here, so the blend pair passed in has no effect on it.
    // Later passes draw over its result and need their own blending.
    if (m_uiPassCount > 0) {
        NiD3DRenderStateGroup* group = pass->GetRenderStateGroup();
        if (!group) {
            group = NiD3DRenderStateGroup::CreateFromPool();
            pass->SetRenderStateGroup(group);
        }
        // One times the source plus zero times the destination is a plain overwrite, so blending
        // is switched off. A pair such as one and one, which adds the pass to what is there, takes
        // the other branch.
        if (srcBlend == D3DBLEND_ONE && destBlend == D3DBLEND_ZERO) {
            group->SetRenderState(D3DRS_ALPHABLENDENABLE, 0, true);
        } else {
            group->SetRenderState(D3DRS_SRCBLEND, srcBlend, false);
            group->SetRenderState(D3DRS_DESTBLEND, destBlend, false);
            group->SetRenderState(D3DRS_ALPHABLENDENABLE, 1, true);
        }
    }
    m_spCurrentPass = pass;
    // Stored without counting: the pass count only grows when the pass is closed.
    if (m_uiPassCount >= m_kPasses.GetAllocatedSize()) {
        m_kPasses.SetAllocatedSize(m_uiPassCount + m_kPasses.GetGrowBy());
    }
    m_kPasses.SetAt(m_uiPassCount, pass);
    pass->DecRefCount(); // the array and the current pointer hold it
    m_uiCurrentPass = m_uiPassCount;
    m_bReserveFinalStage = reserveFinalStage;
    m_bFirstStageAlphaFromDiffuse = firstStageAlphaFromDiffuse;
    // Holds one stage and one texture back for ClosePass. With 8 stages and 4 textures, a
    // reserving pass starts with 7 and 3. The comparisons keep the unsigned counts from wrapping
    // when a limit is 0.
    const std::uint32_t reserve = reserveFinalStage ? 1 : 0;
    const std::uint32_t stages = NiD3DPass::GetMaxTextureStages();
    const std::uint32_t textures = NiD3DPass::GetMaxSimultaneousTextures();
    m_uiRemainingStages = stages > reserve ? stages - reserve : 0;
    m_uiRemainingTextures = textures > reserve ? textures - reserve : 0;
    return true;
}

// Finishes the open pass and counts it. Without an open pass nothing happens, so the count can't
// grow by mistake. If a stage was reserved but no base map is given, it stays unused.
void NiD3DDefaultShader::ClosePass(NiTexturingProperty::Map* baseMap) {
    if (!m_spCurrentPass) {
        return;
    }
    if (m_bReserveFinalStage && baseMap) {
        // The reserved stage and texture come back for the base map's alpha.
        ++m_uiRemainingStages;
        ++m_uiRemainingTextures;
        m_bReserveFinalStage = false;
        if (NiD3DTextureStage* stage = AddMapStage(baseMap, baseMap->GetTextureIndex())) {
            NiD3DTextureStageGroup* group = stage->GetTextureStageGroup();
            // AddMapStage has set the stage to show the map's colour. Here the colour of the
            // earlier stages passes through instead, and alpha becomes texture alpha times diffuse
            // alpha: 0.5 and 0.5 give 0.25. If no stage could be had, the pass closes without this
            // step.
            group->SetStageState(D3DTSS_COLOROP, D3DTOP_SELECTARG2, false);
            group->SetStageState(D3DTSS_ALPHAOP, D3DTOP_MODULATE, false);
            group->SetStageState(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE, false);
        }
    }
    // The pass itself stays in m_kPasses at the index it was stored under; just the current
    // pointer lets go.
    m_spCurrentPass = nullptr;
    ++m_uiPassCount;
    m_uiRemainingStages = 0;
    m_uiRemainingTextures = 0;
}

bool NiD3DDefaultShader::CurrentPassBlendIs(std::uint32_t srcBlend, std::uint32_t destBlend) const {
    // The first pass, or no open pass at all, counts as a match for any pair, since OpenPass has
    // set no blending that could conflict.
    if (m_uiPassCount == 0 || !m_spCurrentPass) {
        return true;
    }
    const NiD3DRenderStateGroup* group = m_spCurrentPass->GetRenderStateGroup();
    std::uint32_t src = 0;
    std::uint32_t dest = 0;
    bool save = false;
    // A pass without both states draws unblended: it matches no blend pair.
    return group && group->GetRenderState(D3DRS_SRCBLEND, src, save) &&
           group->GetRenderState(D3DRS_DESTBLEND, dest, save) && src == srcBlend &&
           dest == destBlend;
}

// Appends an empty stage to the open pass, or returns null with the budgets unchanged. The member
// counts respect the reserved stage, while CanAddStages asks the pass itself. The stage builders
// go through here, so their callers must expect null when a pass is full.
NiD3DTextureStage* NiD3DDefaultShader::TakeStage(bool needsTexture) {
    if (!m_spCurrentPass || m_uiRemainingStages == 0 ||
        (needsTexture && m_uiRemainingTextures == 0) ||
        !m_spCurrentPass->CanAddStages(1, needsTexture ? 1 : 0)) {
        return nullptr;
    }
    NiD3DTextureStage* stage = NiD3DTextureStage::CreateFromPool();
    if (!stage) {
        return nullptr;
    }
    // The current count is the next free index, so stages stay in sequence without gaps.
    const std::uint32_t index = m_spCurrentPass->GetStageCount();
    stage->SetStage(index);
    m_spCurrentPass->SetStage(index, stage);
    stage->DecRefCount(); // the pass holds it
    --m_uiRemainingStages;
    // An untextured stage can be taken when no textures are left, and the unsigned count would
    // wrap below zero without this test.
    if (m_uiRemainingTextures > 0) {
        --m_uiRemainingTextures;
    }
    return stage;
}

// Gives the second alpha argument for a new stage and uses up the flag: the first call after
// OpenPass can answer diffuse, later ones answer the running result. Call it once for a stage, and
// after TakeStage has succeeded, or a failed attempt would spend the diffuse start.
std::uint32_t NiD3DDefaultShader::AlphaArg2() {
    if (m_bFirstStageAlphaFromDiffuse) {
        m_bFirstStageAlphaFromDiffuse = false;
        return D3DTA_DIFFUSE;
    }
    return D3DTA_CURRENT;
}

namespace {
// Sets the stage's texture matrix from the map, or switches the transform off explicitly when the
// map has none.
void SetMapTransform(NiD3DTextureStage* stage, NiTexturingProperty::Map* map) {
    NiD3DTextureStageGroup* group = stage->GetTextureStageGroup();
    NiTextureTransform* transform = map->GetTextureTransform();
    if (!transform) {
        stage->SetUseTextureTransform(false);
        group->SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, 0, false);
        return;
    }
    // The matrix is rebuilt lazily, so it must be brought up to date before it is read.
    if (transform->IsMatrixDirty()) {
        transform->UpdateMatrix();
    }
    const NiMatrix3& m = transform->GetMatrix();
    D3DMATRIX d{};
    // Copies the top two rows as columns, because Direct3D multiplies a row vector by the matrix.
    // Two-dimensional coordinates arrive as (u, v, 1), so the offset belongs in the third row: u
    // of 0.5 with an offset of 0.25 and no other change gives 0.75.
    for (int i = 0; i < 3; ++i) {
        d.m[i][0] = m.GetEntry(0, i);
        d.m[i][1] = m.GetEntry(1, i);
    }
    stage->SetTextureTransformation(d);
    stage->SetUseTextureTransform(true);
    group->SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2, false);
}

// Writes both operations with both of their arguments, including an argument the operation
// ignores. ClosePass depends on that: it changes the colour operation to select the second
// argument and finds the current colour already there.
void SetColorAlpha(NiD3DTextureStageGroup* group, std::uint32_t colorOp, std::uint32_t colorArg1,
                   std::uint32_t colorArg2, std::uint32_t alphaOp, std::uint32_t alphaArg1,
                   std::uint32_t alphaArg2) {
    group->SetStageState(D3DTSS_COLOROP, colorOp, false);
    group->SetStageState(D3DTSS_COLORARG1, colorArg1, false);
    group->SetStageState(D3DTSS_COLORARG2, colorArg2, false);
    group->SetStageState(D3DTSS_ALPHAOP, alphaOp, false);
    group->SetStageState(D3DTSS_ALPHAARG1, alphaArg1, false);
    group->SetStageState(D3DTSS_ALPHAARG2, alphaArg2, false);
}
} // namespace

// Adds a stage that replaces the colour with the map's texture, or with the diffuse colour when
// there is no map or texture. Alpha is carried along unchanged, so a caller that wants the map's
// alpha has to set the alpha operation afterwards, as ClosePass does.
NiD3DTextureStage* NiD3DDefaultShader::AddMapStage(NiTexturingProperty::Map* map,
                                                   std::uint32_t texCoordIndex) {
    const bool textured = map && map->GetTexture();
    // Asks for a texture slot just when there is a texture, so a plain diffuse stage still fits
    // when the slots are used up.
    NiD3DTextureStage* stage = TakeStage(textured);
    if (!stage) {
        return nullptr;
    }
    NiD3DTextureStageGroup* group = stage->GetTextureStageGroup();
    group->SetStageState(D3DTSS_RESULTARG, D3DTA_CURRENT, false);
    if (textured) {
        stage->SetTexture(map->GetTexture());
        group->SetStageState(D3DTSS_TEXCOORDINDEX, ClampIndex(texCoordIndex), false);
        SetColorAlpha(group, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG2,
                      D3DTA_TEXTURE, AlphaArg2());
        stage->SetFilterMode(map->GetFilterMode());
        stage->SetClampMode(map->GetClampMode());
        SetMapTransform(stage, map);
    } else {
        // The same one-time flag as in AlphaArg2, but here it picks the operation: diffuse alpha
        // is the first argument and the running alpha the second.
        const bool fromDiffuse = m_bFirstStageAlphaFromDiffuse;
        m_bFirstStageAlphaFromDiffuse = false;
        SetColorAlpha(group, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT,
                      fromDiffuse ? D3DTOP_SELECTARG1 : D3DTOP_SELECTARG2, D3DTA_DIFFUSE,
                      D3DTA_CURRENT);
    }
    return stage;
}

NiD3DTextureStage* NiD3DDefaultShader::AddBumpStage(NiTexturingProperty::BumpMap* map,
                                                    std::uint32_t texCoordIndex) {
    // Checked before a stage is taken, so a missing bump map costs nothing from the pass's budget.
    if (!map || !map->GetTexture()) {
        return nullptr;
    }
    NiD3DTextureStage* stage = TakeStage(true);
    if (!stage) {
        return nullptr;
    }
    NiD3DTextureStageGroup* group = stage->GetTextureStageGroup();
    stage->SetTexture(map->GetTexture());
    group->SetStageState(D3DTSS_TEXCOORDINDEX, ClampIndex(texCoordIndex), false);
    // A bump operation leaves the running colour as it is and shifts the texture coordinates of
    // the stage after it. The stage that samples the shifted map therefore has to be added right
    // behind this one.
    SetColorAlpha(group, m_uiBumpOp, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG2, D3DTA_TEXTURE,
                  AlphaArg2());
    stage->SetFilterMode(map->GetFilterMode());
    stage->SetClampMode(map->GetClampMode());
    SetMapTransform(stage, map);
    // Stage states are 32-bit integers, and Direct3D expects the float's bit pattern in them
    // rather than a converted number: 1.0f has to arrive as 0x3F800000, not as 1.
    const auto bits = [](float value) {
        std::uint32_t out = 0;
        static_assert(sizeof(out) == sizeof(value));
        std::memcpy(&out, &value, sizeof(out));
        return out;
    };
    group->SetStageState(D3DTSS_BUMPENVMAT00, bits(map->m_fBumpMat00), false);
    group->SetStageState(D3DTSS_BUMPENVMAT01, bits(map->m_fBumpMat01), false);
    group->SetStageState(D3DTSS_BUMPENVMAT10, bits(map->m_fBumpMat10), false);
    group->SetStageState(D3DTSS_BUMPENVMAT11, bits(map->m_fBumpMat11), false);
    // The luma values matter for the luminance operation alone; plain bump mapping ignores them.
    group->SetStageState(D3DTSS_BUMPENVLSCALE, bits(map->m_fLumaScale), false);
    group->SetStageState(D3DTSS_BUMPENVLOFFSET, bits(map->m_fLumaOffset), false);
    return stage;
}

// Adds a stage that shows the effect's texture, placed by the effect's world projection instead of
// a map's own transform. It selects the texture colour outright, so blending it with other light
// is left to the pass or to the caller.
NiD3DTextureStage* NiD3DDefaultShader::AddProjectedTextureStage(NiTextureEffect* effect) {
    if (!effect) {
        return nullptr;
    }
    NiD3DTextureStage* stage = TakeStage(true);
    if (!stage) {
        return nullptr;
    }
    NiD3DTextureStageGroup* group = stage->GetTextureStageGroup();
    stage->SetTexture(effect->GetEffectTexture());
    group->SetStageState(D3DTSS_TEXCOORDINDEX, 1, false);
    SetColorAlpha(group, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG2,
                  D3DTA_TEXTURE, AlphaArg2());
    NiD3DTextureStage::ApplyProjection(
        effect->GetTextureCoordGen(), effect->GetWorldProjectionMatrix(),
        effect->GetWorldProjectionTranslation(), stage, false, m_pkD3DRenderer);
    stage->SetFilterMode(effect->GetTextureFilter());
    stage->SetClampMode(effect->GetTextureClamp());
    return stage;
}

// Adds a stage that blacks out the colour on one side of the effect's clipping plane. It samples a
// texture of its own, so a clipped effect uses two texture slots: one for its image and one here.
// The renderer is required for both the texture and the inverse view matrix.
NiD3DTextureStage* NiD3DDefaultShader::AddClippingStage(NiTextureEffect* effect) {
    if (!effect || !m_pkD3DRenderer) {
        return nullptr;
    }
    NiD3DTextureStage* stage = TakeStage(true);
    if (!stage) {
        return nullptr;
    }
    NiD3DTextureStageGroup* group = stage->GetTextureStageGroup();
    stage->SetTexture(m_pkD3DRenderer->GetDefaultShaderFallbackTexture());
    // The device supplies the vertex's camera-space position as the coordinate, so the mesh needs
    // no texture coordinates for this stage.
    group->SetStageState(D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEPOSITION, false);
    group->SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2, false);
    // Multiplying by black or white either clears the colour built so far or keeps it, so this
    // stage has to come after the one it clips.
    SetColorAlpha(group, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG2,
                  D3DTA_TEXTURE, AlphaArg2());
    stage->SetFilterMode(0);
    stage->SetClampMode(0);
    const NiPlane& plane = effect->GetWorldClippingPlane();
    NiPoint3 n = plane.GetNormal();
    float d = plane.GetConstant();
    // Turning both the normal and the constant round flips the sign of the distance, so for
    // shadows the black and white sides change places.
    if (effect->GetTextureType() == NiTextureEffect::PROJECTED_SHADOW) {
        n = -n;
        d = -d;
    }
    // The camera-space position goes back to world space and is measured against the
    // plane; the 2x1 clamped texture turns the signed distance into black or white.
    const D3DMATRIX& v = m_pkD3DRenderer->GetInvView();
    D3DMATRIX m{};
    // Only the first column is filled, giving one coordinate: the world position's dot product
    // with the normal. The last row carries the camera's position into the sum.
    for (int row = 0; row < 4; ++row) {
        m.m[row][0] = v.m[row][0] * n.x + v.m[row][1] * n.y + v.m[row][2] * n.z;
    }
    // The half puts the plane on the border between the two texels. With normal (0,0,1) and
    // constant 2, a point at height 2 gives 0.5, height 3 gives 1.5 and clamps to the second
    // texel, and height 1 gives -0.5 and clamps to the first.
    m.m[3][0] += 0.5f - d;
    stage->SetTextureTransformation(m);
    stage->SetUseTextureTransform(true);
    return stage;
}
