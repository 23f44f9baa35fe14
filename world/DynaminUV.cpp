/*
 * Draws a geometry with one cell of an icon atlas, using fixed-function texture stages. The
 * constructor builds a single pass with one stage, and every geometry using the shader shares it.
 * UpdatePipeline therefore sets the texture and texture matrix anew for each geometry, taking the
 * cell number from the geometry's extra data.
 */
#include "world/DynaminUV.h"

#include "engine/core/NiGeometry.h"
#include "engine/core/NiIntegerExtraData.h"
#include "engine/core/NiPropertyState.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/renderer_dx9/NiD3DRenderStateGroup.h"
#include "engine/renderer_dx9/NiD3DTextureStage.h"
#include "engine/renderer_dx9/NiD3DTextureStageGroup.h"
#include "platform/D3D9States.h"

#include <utility>

NiImplementRTTI(DynaminUV, NiD3DDefaultShader);

DynaminUV::DynaminUV() {
    SetName(kName);
    CreatePass();
}

bool DynaminUV::Initialize(NiDX9Renderer* renderer) {
    return NiD3DDefaultShader::Initialize(renderer);
}

void DynaminUV::CreatePass() {
    NiD3DTextureStage* pkStage = NiD3DTextureStage::CreateFromPool();
    pkStage->SetStage(0);
    pkStage->SetTexture(nullptr);
    pkStage->SetUseTextureTransform(true);
    NiD3DTextureStageGroup* pkGroup = pkStage->GetTextureStageGroup();
    pkGroup->SetStageState(D3DTSS_TEXCOORDINDEX, 0, false);
    // Two coordinates come out of the texture matrix, which is what lets IconMatrix pick a cell.
    pkGroup->SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2, false);
    pkGroup->SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE, false);
    pkGroup->SetStageState(D3DTSS_COLORARG1, D3DTA_TEXTURE, false);
    pkGroup->SetStageState(D3DTSS_COLORARG2, D3DTA_DIFFUSE, false);
    pkGroup->SetStageState(D3DTSS_ALPHAOP, D3DTOP_MODULATE, false);
    pkGroup->SetStageState(D3DTSS_ALPHAARG1, D3DTA_TEXTURE, false);
    pkGroup->SetStageState(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE, false);

    NiD3DPass* pkPass = NiD3DPass::CreateFromPool();
    pkPass->SetStage(0, pkStage);
    // Each creation reference is dropped only after the new holder, the pass or m_spPass, has
    // taken the object; the other order could free it too early.
    pkStage->DecRefCount();
    m_spPass = pkPass;
    pkPass->DecRefCount();

    if (!m_pkRenderStateGroup) {
        m_pkRenderStateGroup = NiD3DRenderStateGroup::CreateFromPool();
    }
    // Icons are cut out by their alpha and lit and fogged like the ground they lie on.
    const std::pair<std::uint32_t, std::uint32_t> kStates[] = {
        {D3DRS_CULLMODE, D3DCULL_CW},
        {D3DRS_ZENABLE, 1},
        {D3DRS_ZWRITEENABLE, 1},
        {D3DRS_ALPHABLENDENABLE, 1},
        {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
        {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
        {D3DRS_FOGENABLE, 1},
        {D3DRS_LIGHTING, 1},
        {D3DRS_ALPHATESTENABLE, 1},
        {D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL},
        {D3DRS_ALPHAREF, 16},
    };
    // With these alpha states a pixel of alpha 16 is blended in, while one of alpha 15 is rejected
    // and writes no depth either.
    for (const auto& [uiState, uiValue] : kStates) {
        m_pkRenderStateGroup->SetRenderState(uiState, uiValue, false);
    }
}

// Scales the coordinates to one cell and shifts them to its column and row. With N cells a side,
// icon N + 1 lies in column 1, row 1 and shifts by 1/N both ways. The shift sits in the third row
// because Direct3D extends two-dimensional coordinates with a 1 in third place.
D3DMATRIX DynaminUV::IconMatrix(std::uint32_t icon) {
    constexpr float kCell = 1.0f / static_cast<float>(kAtlasCells);
    D3DMATRIX kMatrix{};
    kMatrix._11 = kMatrix._22 = kCell;
    kMatrix._33 = kMatrix._44 = 1.0f;
    kMatrix._31 = static_cast<float>(icon % kAtlasCells) * kCell;
    kMatrix._32 = static_cast<float>(icon / kAtlasCells) * kCell;
    return kMatrix;
}

// On false, for a null geometry or one without integer data under the key, `icon` is left as it
// was.
bool DynaminUV::ReadIcon(const NiGeometry* geometry, std::uint32_t& icon) {
    auto* pkExtra = geometry
                        ? NiDynamicCast<NiIntegerExtraData>(geometry->GetExtraData(kIconExtraData))
                        : nullptr;
    if (!pkExtra) {
        return false;
    }
    icon = static_cast<std::uint32_t>(pkExtra->GetValue());
    return true;
}

std::uint32_t DynaminUV::UpdatePipeline(NiGeometry* geometry, NiSkinInstance*,
                                        NiDX9GeometryBufferData*, NiPropertyState* properties,
                                        NiDynamicEffectState*, const NiTransform&, const NiBound&) {
    // Puts the shader's own pass back if the pass list no longer consists of just that one.
    if (GetPassCount() != 1 || GetPass(0) != m_spPass) {
        ResetPasses();
        SetPassCount(1);
        SetPass(0, m_spPass);
    }
    NiD3DTextureStage* pkStage = m_spPass->GetStage(0);
    NiTexturingProperty* pkTexturing = properties ? properties->GetTexturing() : nullptr;
    NiTexturingProperty::Map* pkBase = pkTexturing ? pkTexturing->GetBaseMap() : nullptr;
    pkStage->SetTexture(pkBase ? pkBase->GetTexture() : nullptr);
    // A geometry without an icon gets the identity and shows the whole texture; leaving the matrix
    // unset would keep the cell of the geometry drawn before.
    D3DMATRIX kMatrix{};
    kMatrix._11 = kMatrix._22 = kMatrix._33 = kMatrix._44 = 1.0f;
    std::uint32_t uiIcon = 0;
    const bool bIcon = ReadIcon(geometry, uiIcon);
    pkStage->SetTextureTransformation(bIcon ? IconMatrix(uiIcon) : kMatrix);
    pkStage->DecRefCount(); // the reference GetStage handed out
    return bIcon ? 1u : 0u;
}
