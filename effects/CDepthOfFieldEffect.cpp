#include "effects/CDepthOfFieldEffect.h"

#include "engine/core/NiRenderer.h"
#include "engine/core/NiSourceTexture.h"

NiImplementRTTI(CDepthOfFieldEffect, CScreenEffect);

const CRTTIClassDesc* CDepthOfFieldEffect::ms_pkClassDesc = nullptr;

namespace {

constexpr const char* kDofBlurShader = "FxBlur";

} // namespace

void CDepthOfFieldEffect::RegisterClassDesc() {
    if (ms_pkClassDesc) {
        return;
    }
    CBaseObject::RegisterClassDesc();
    ms_pkClassDesc = CRTTIClassDesc::Make(
        "class CDepthOfFieldEffect", CBaseObject::ms_pkClassDesc, [](CRTTIClassDesc& desc) {
            desc.AddProperty("Enable", &CDepthOfFieldEffect::GetEnable,
                             &CDepthOfFieldEffect::SetEnable);
        });
}

CDepthOfFieldEffect::CDepthOfFieldEffect(const char* shaderName, bool enabled)
    : CScreenEffect(shaderName, enabled, KIND_DEPTH_OF_FIELD) {
    m_bSupported = m_bSupported || DeviceHasShaderModel2();
}

CDepthOfFieldEffect::~CDepthOfFieldEffect() {
    m_pkBlurPassA.reset();
    m_pkBlurPassB.reset();
    m_spMaskTexture = nullptr;
}

bool CDepthOfFieldEffect::CreateResources(std::uint32_t width, std::uint32_t height) {
    if (!m_bSupported) {
        return false;
    }
    m_pkBlurPassA = std::make_unique<CScreenEffect>(kDofBlurShader, true, KIND_AUXILIARY);
    m_pkBlurPassB = std::make_unique<CScreenEffect>(kDofBlurShader, true, KIND_AUXILIARY);
    // The quad made next draws with the shader that needs no second render target.
    m_kShaderName = kDrawShader;
    const NiRenderer* renderer = NiRenderer::GetRenderer();
    const NiRenderTargetGroup* group = renderer ? renderer->GetDefaultRenderTargetGroup() : nullptr;
    if (width == 0) {
        width = group ? group->GetWidth(0) : 0;
    }
    if (height == 0) {
        height = group ? group->GetHeight(0) : 0;
    }
    if (!CScreenEffect::CreateResources(width, height)) {
        return false;
    }
    m_spMaskTexture = NiSourceTexture::CreateFromFile(kMaskFile, TargetFormat());
    if (m_spMaskTexture) {
        SetQuadMap(1, m_spMaskTexture);
    }
    if (!m_pkBlurPassA->CreateResources(width, height) ||
        !m_pkBlurPassB->CreateResources(width, height)) {
        return false;
    }
    ChainBlurs();
    return true;
}

void CDepthOfFieldEffect::ChainBlurs() {
    m_pkBlurPassA->SetQuadMap(0, m_spTargetTexture);
    m_pkBlurPassB->SetQuadMap(0, m_pkBlurPassA->GetTarget());
    SetQuadMap(2, m_pkBlurPassB->GetTarget());
}

void CDepthOfFieldEffect::ReleaseResources() {
    if (m_pkBlurPassA) {
        m_pkBlurPassA->ReleaseResources();
    }
    if (m_pkBlurPassB) {
        m_pkBlurPassB->ReleaseResources();
    }
    CScreenEffect::ReleaseResources();
}

bool CDepthOfFieldEffect::Render(NiRenderTargetGroup* destination) {
    if (!m_bInitialized) {
        return false;
    }
    m_pkBlurPassA->Render(m_pkBlurPassA->GetRenderTargetGroup());
    m_pkBlurPassB->Render(m_pkBlurPassB->GetRenderTargetGroup());
    return CScreenEffect::Render(destination);
}

bool CDepthOfFieldEffect::Resize(std::uint32_t width, std::uint32_t height) {
    if (!CScreenEffect::Resize(width, height)) {
        return false;
    }
    if (!m_pkBlurPassA || !m_pkBlurPassB) {
        return true;
    }
    if (!m_pkBlurPassA->Resize(width, height) || !m_pkBlurPassB->Resize(width, height)) {
        return false;
    }
    ChainBlurs();
    return true;
}
