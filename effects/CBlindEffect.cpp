#include "effects/CBlindEffect.h"

#include "app/ResourcePaths.h"
#include "effects/ScreenOverlayQuad.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/geometry/NiScreenElementsData.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Blending on; the source is weighted by one minus its alpha and the scene by the alpha,
// so a vertex alpha a keeps a of the scene under the dark picture.
constexpr std::uint16_t kBlindAlphaFlags = 0x00CF;
// The clamped vignette covers the middle of the screen: these are the texture coordinates
// of the screen's corners.
constexpr float kBlindTexLeft = -2.0f;
constexpr float kBlindTexTop = -0.7f;
constexpr float kBlindTexRight = 3.0f;
constexpr float kBlindTexBottom = 1.7f;
// How far each frame of the last phase widens the vignette (times the square root of the
// alpha), left and right, top and bottom.
constexpr float kBlindWidenX = 0.275f;
constexpr float kBlindWidenY = 0.125f;

} // namespace

CBlindEffect::CBlindEffect() = default;

CBlindEffect::~CBlindEffect() = default;

bool CBlindEffect::Start(float fDuration, float fFadeTime) {
    m_fRemaining = fDuration;
    m_fFadeTime = fFadeTime;
    m_fLastTime = 0.0f;
    m_fStartThreshold = fDuration / 0.8f;
    m_fDuration = fDuration;

    m_spQuad = BuildOverlayQuad(1, kBlindAlphaFlags);
    NiScreenElementsData* pkData = m_spQuad->GetScreenData();
    pkData->SetTextureRectangle(0, 0, kBlindTexLeft, kBlindTexTop, kBlindTexRight,
                                kBlindTexBottom);
    pkData->SetChangedMarks(NiGeometryData::TEXTURES_CHANGED);
    SetOverlayQuadColor(*m_spQuad, NiColorA(0.0f, 0.0f, 0.0f, kDarkAlpha));

    InitResourcePaths();
    const std::string kPath = std::string(GetEffectResourcePath()) + kTextureFile;
    NiSourceTexture::FormatPrefs kPrefs;
    // A missing picture leaves the quad untextured: the texturing property holds no image.
    NiPointer<NiSourceTexture> spTexture = NiSourceTexture::CreateFromFile(kPath.c_str(), kPrefs);
    auto* pkTexturing = new NiTexturingProperty();
    pkTexturing->SetBaseMap(new NiTexturingProperty::Map(
        spTexture, 0, NiTexturingProperty::CLAMP_S_CLAMP_T, NiTexturingProperty::FILTER_BILERP));
    pkTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    m_spQuad->AddProperty(pkTexturing);
    m_spQuad->UpdateProperties();
    m_spQuad->Update(0.0f);
    m_bActive = true;
    return true;
}

void CBlindEffect::Update(float fTime) {
    if (!(m_fRemaining > 0.0f)) {
        Reset();
        return;
    }
    if (m_fLastTime == 0.0f) {
        m_fLastTime = fTime;
    }
    m_fRemaining -= fTime - m_fLastTime;
    m_fLastTime = fTime;
    if (!m_spQuad || !(m_fRemaining < m_fFadeTime)) {
        return;
    }
    const float fAlpha = (m_fFadeTime - m_fRemaining + 1.0f) / (m_fFadeTime + 1.0f);
    SetOverlayQuadColor(*m_spQuad, NiColorA(0.0f, 0.0f, 0.0f, std::clamp(fAlpha, 0.0f, 1.0f)));
    if (fAlpha > kWidenAlpha) {
        // The vignette grows around its centre every frame.
        const float fStep = std::sqrt(fAlpha);
        NiScreenElementsData* pkData = m_spQuad->GetScreenData();
        float fLeft = 0.0f, fTop = 0.0f, fWidth = 0.0f, fHeight = 0.0f;
        if (pkData->GetRectangle(0, fLeft, fTop, fWidth, fHeight)) {
            pkData->SetRectangle(0, fLeft - kBlindWidenX * fStep, fTop - kBlindWidenY * fStep,
                                 fWidth + 2.0f * kBlindWidenX * fStep,
                                 fHeight + 2.0f * kBlindWidenY * fStep);
            pkData->UpdateBound();
        }
    }
    m_spQuad->Update(fTime);
}

void CBlindEffect::EndSoon() {
    if (m_spQuad && m_fFadeTime >= 1.0f && m_fRemaining >= 1.0f) {
        m_fRemaining = std::min(m_fRemaining, m_fFadeTime) / m_fFadeTime;
        m_fFadeTime = 1.0f;
    }
}

void CBlindEffect::Render(NiRenderer* pkRenderer) {
    if (m_spQuad) {
        DrawOverlayQuad(*m_spQuad, pkRenderer);
    }
}

void CBlindEffect::Reset() {
    m_spQuad = nullptr;
    m_fLastTime = 0.0f;
    m_bActive = false;
    m_fStartThreshold = 0.0f;
    m_fDuration = 0.0f;
}

float CBlindEffect::GetAlpha() const {
    return m_spQuad ? GetOverlayQuadColor(*m_spQuad).a : 0.0f;
}
