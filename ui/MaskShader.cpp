/*
 * Builds a fixed two-stage texture pass once and refills it for each geometry that is drawn. The
 * constructor calls CreatePass, which sets up the stages, the pass and the render states; after
 * that only the textures and the picture's matrix change. UpdatePipeline writes those from the
 * geometry's texturing property and extra data. Because all geometries using one of the shaders
 * share its pass, the pass holds the values of the latest call only. The two shaders differ in the
 * blend flag given to the constructor.
 */
#include "ui/MaskShader.h"

#include "engine/core/NiExtraData.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiPropertyState.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/renderer_dx9/NiD3DRenderStateGroup.h"
#include "engine/renderer_dx9/NiD3DTextureStage.h"
#include "engine/renderer_dx9/NiD3DTextureStageGroup.h"
#include "platform/D3D9States.h"

#include <cstring>
#include <utility>

NiImplementRTTI(MaskShader, NiD3DDefaultShader);
NiImplementRTTI(MaskShader_NoAlphaBlend, MaskShader);

NiPointer<MaskShader> MaskShader::ms_spInstance;
NiPointer<MaskShader_NoAlphaBlend> MaskShader_NoAlphaBlend::ms_spInstance;

MaskShader::MaskShader(bool bAlphaBlend, const char* pcName) : m_bAlphaBlend(bAlphaBlend) {
    SetName(pcName);
    // CreatePass reads m_bAlphaBlend, so the flag has to be set first, as the initialiser list
    // does.
    CreatePass();
}

MaskShader* MaskShader::GetInstance() {
    if (!ms_spInstance) {
        ms_spInstance = new MaskShader(true, "ZIVerazezu");
    }
    return ms_spInstance;
}

void MaskShader::ReleaseInstance() {
    // Drops only this reference: the shader lives on while others hold one, and a later
    // GetInstance makes a new one.
    ms_spInstance = nullptr;
}

MaskShader_NoAlphaBlend::MaskShader_NoAlphaBlend() : MaskShader(false, "ZIVerazezu22") {}

MaskShader_NoAlphaBlend* MaskShader_NoAlphaBlend::GetInstance() {
    // This class's own static hides the base's of the same name, so both shaders can exist side by
    // side.
    if (!ms_spInstance) {
        ms_spInstance = new MaskShader_NoAlphaBlend();
    }
    return ms_spInstance;
}

void MaskShader_NoAlphaBlend::ReleaseInstance() {
    ms_spInstance = nullptr;
}

void ReleaseMaskShaders() {
    MaskShader::ReleaseInstance();
    MaskShader_NoAlphaBlend::ReleaseInstance();
}

void MaskShader::CreatePass() {
    NiD3DTextureStage* pkPicture = NiD3DTextureStage::CreateFromPool();
    pkPicture->SetStage(0);
    pkPicture->SetTexture(nullptr);
    pkPicture->SetUseTextureTransform(true);
    NiD3DTextureStageGroup* pkGroup = pkPicture->GetTextureStageGroup();
    // The picture uses coordinate set 0 with a two-component transform, and its colour and alpha
    // pass on unchanged; SELECTARG1 does not read the second argument.
    pkGroup->SetStageState(D3DTSS_TEXCOORDINDEX, 0, false);
    pkGroup->SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2, false);
    pkGroup->SetStageState(D3DTSS_COLOROP, D3DTOP_SELECTARG1, false);
    pkGroup->SetStageState(D3DTSS_COLORARG1, D3DTA_TEXTURE, false);
    pkGroup->SetStageState(D3DTSS_COLORARG2, D3DTA_DIFFUSE, false);
    pkGroup->SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1, false);
    pkGroup->SetStageState(D3DTSS_ALPHAARG1, D3DTA_TEXTURE, false);
    pkPicture->SetFilterMode(NiTexturingProperty::FILTER_TRILERP);

    NiD3DTextureStage* pkMask = NiD3DTextureStage::CreateFromPool();
    pkMask->SetStage(1);
    pkMask->SetTexture(nullptr);
    pkGroup = pkMask->GetTextureStageGroup();
    // The mask has its own coordinate set and gets no matrix, so it stays in place while the
    // picture moves. MODULATE multiplies it with the result of stage 0: a picture alpha of 0.8
    // under a mask alpha of 0.5 gives 0.4.
    pkGroup->SetStageState(D3DTSS_TEXCOORDINDEX, 1, false);
    pkGroup->SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE, false);
    pkGroup->SetStageState(D3DTSS_COLORARG1, D3DTA_TEXTURE, false);
    pkGroup->SetStageState(D3DTSS_COLORARG2, D3DTA_CURRENT, false);
    pkGroup->SetStageState(D3DTSS_ALPHAOP, D3DTOP_MODULATE, false);
    pkGroup->SetStageState(D3DTSS_ALPHAARG1, D3DTA_TEXTURE, false);
    pkGroup->SetStageState(D3DTSS_ALPHAARG2, D3DTA_CURRENT, false);

    NiD3DPass* pkPass = NiD3DPass::CreateFromPool();
    pkPass->SetStage(0, pkPicture);
    pkPass->SetStage(1, pkMask);
    // The pass holds the stages now, so the references from CreateFromPool are given back. The
    // pass itself is released only after m_spPass has taken it; the other way round it could be
    // freed too early.
    pkPicture->DecRefCount();
    pkMask->DecRefCount();
    m_spPass = pkPass;
    pkPass->DecRefCount();

    // A group that already exists is reused and the states below are written into it.
    if (!m_pkRenderStateGroup) {
        m_pkRenderStateGroup = NiD3DRenderStateGroup::CreateFromPool();
    }
    // Depth is neither tested nor written, so the drawing order decides what lies on top. With
    // blending on, an alpha of 0.25 mixes a quarter of the picture with three quarters of the
    // background; with it off, the two blend factors have no effect. The alpha test against 0 lets
    // every pixel through.
    const std::pair<std::uint32_t, std::uint32_t> kStates[] = {
        {D3DRS_CULLMODE, D3DCULL_CW},
        {D3DRS_ZENABLE, 0},
        {D3DRS_ZWRITEENABLE, 0},
        {D3DRS_ALPHABLENDENABLE, m_bAlphaBlend ? 1u : 0u},
        {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
        {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
        {D3DRS_FOGENABLE, 0},
        {D3DRS_LIGHTING, 0},
        {D3DRS_ALPHATESTENABLE, 1},
        {D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL},
        {D3DRS_ALPHAREF, 0},
    };
    for (const auto& [uiState, uiValue] : kStates) {
        m_pkRenderStateGroup->SetRenderState(uiState, uiValue, false);
    }
}

bool MaskShader::Initialize(NiDX9Renderer* renderer) {
    return NiD3DDefaultShader::Initialize(renderer);
}

bool MaskShader::ReadTexMatrix(const NiGeometry* pkGeometry, std::array<float, 4>& kMatrix) {
    auto* pkExtra = pkGeometry ? NiDynamicCast<NiBinaryExtraData>(pkGeometry->GetExtraData("*texmat"))
                               : nullptr;
    // Data shorter than four floats is refused before the copy, and kMatrix is then left as the
    // caller set it.
    if (!pkExtra || pkExtra->GetSize() < sizeof(float) * 4 || !pkExtra->GetValue()) {
        return false;
    }
    std::memcpy(kMatrix.data(), pkExtra->GetValue(), sizeof(float) * 4);
    return true;
}

std::uint32_t MaskShader::UpdatePipeline(NiGeometry* geometry, NiSkinInstance*,
                                         NiDX9GeometryBufferData*, NiPropertyState* properties,
                                         NiDynamicEffectState*, const NiTransform&, const NiBound&) {
    // The pass list is rebuilt only when it is not exactly this one pass.
    if (GetPassCount() != 1 || GetPass(0) != m_spPass) {
        ResetPasses();
        SetPassCount(1);
        SetPass(0, m_spPass);
    }
    NiD3DTextureStage* pkPicture = m_spPass->GetStage(0);
    NiD3DTextureStage* pkMask = m_spPass->GetStage(1);
    if (NiTexturingProperty* pkTexturing = properties ? properties->GetTexturing() : nullptr) {
        NiTexturingProperty::Map* pkBase = pkTexturing->GetBaseMap();
        pkPicture->SetTexture(pkBase ? pkBase->GetTexture() : nullptr);
        if (NiTexturingProperty::Map* pkDark = pkTexturing->GetDarkMap()) {
            pkMask->SetTexture(pkDark->GetTexture());
        }
    }
    // Starting from identity shows the picture unscaled when there is no "*texmat", and clears the
    // matrix of the geometry drawn before.
    D3DMATRIX kMatrix{};
    kMatrix._11 = kMatrix._22 = kMatrix._33 = kMatrix._44 = 1.0f;
    std::array<float, 4> kTexMat{};
    if (ReadTexMatrix(geometry, kTexMat)) {
        // Direct3D extends a two-component coordinate to (u, v, 1), so the third row acts as the
        // offset. With {0.1, 0, 0.5, 1} a u of 0.4 becomes 0.4 * 0.5 + 0.1 = 0.3.
        kMatrix._11 = kTexMat[2];
        kMatrix._22 = kTexMat[3];
        kMatrix._31 = kTexMat[0];
        kMatrix._32 = kTexMat[1];
    }
    pkPicture->SetTextureTransformation(kMatrix);
    // The references GetStage handed out.
    pkPicture->DecRefCount();
    pkMask->DecRefCount();
    return 0;
}
