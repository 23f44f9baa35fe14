/*
 * Sets up the orthographic camera and the root node for the windows, and keeps both matched to the
 * screen size. The constructor builds the root, then FitToScreen sets the frustum, moves the root
 * and records the size it used. FollowScreen compares that record with the renderer's present size
 * and fits again only on a difference.
 */
#include "ui/RkWinCamera.h"

#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiRenderTargetGroup.h"
#include "engine/core/NiZBufferProperty.h"

RkWinCamera::RkWinCamera(NiRenderer* pkRenderer) : m_spRenderer(pkRenderer) {
    // Looking down +z with up along -y, so screen y grows downwards.
    SetTranslate(NiPoint3(0.0f, 0.0f, 0.0f));
    LookAt(NiPoint3(0.0f, 0.0f, 100.0f), NiPoint3(0.0f, -1.0f, 0.0f));

    m_spUIRoot = new NiNode();
    m_spUIRoot->SetTranslate(NiPoint3(0.0f, 0.0f, 2.0f));
    NiZBufferPropertyPtr spDepth = new NiZBufferProperty();
    // With depth test and depth writes off, windows cover one another by drawing order alone.
    spDepth->SetZBufferTest(false);
    spDepth->SetZBufferWrite(false);
    m_spUIRoot->AddProperty(spDepth);
    NiMaterialPropertyPtr spMaterial = new NiMaterialProperty();
    spMaterial->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
    m_spUIRoot->AddProperty(spMaterial);
    m_spUIRoot->UpdateProperties();
    m_spUIRoot->UpdateEffects();

    // FitToScreen moves the UI root, so the root must exist by now; the translation given above is
    // replaced here.
    FitToScreen();
    Update(0.0f, false);
}

RkWinCamera::~RkWinCamera() = default;

bool RkWinCamera::GetScreenSize(const NiRenderer* pkRenderer, std::uint32_t& uiWidth,
                                std::uint32_t& uiHeight) {
    if (!pkRenderer) {
        return false;
    }
    const NiRenderTargetGroup* pkGroup = pkRenderer->GetDefaultRenderTargetGroup();
    if (!pkGroup) {
        return false;
    }
    uiWidth = pkGroup->GetWidth(0);
    uiHeight = pkGroup->GetHeight(0);
    return true;
}

void RkWinCamera::FitToScreen() {
    std::uint32_t uiWidth = kDefaultWidth;
    std::uint32_t uiHeight = kDefaultHeight;
    // The result can be ignored: on failure nothing is written and the default size set above
    // stays.
    GetScreenSize(m_spRenderer, uiWidth, uiHeight);
    m_uiFittedWidth = uiWidth;
    m_uiFittedHeight = uiHeight;
    const float fW = static_cast<float>(uiWidth);
    const float fH = static_cast<float>(uiHeight);
    const float fNear = 1.0f;
    SetViewFrustum(NiFrustum(0.5f, fW + 0.5f, fH - 0.5f, -0.5f, fNear, 10000.0f, true));
    m_spUIRoot->SetTranslate(NiPoint3(0.0f, -fH, fNear));
}

bool RkWinCamera::FollowScreen() {
    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    // While no size can be read, the last fitting stands.
    if (!GetScreenSize(m_spRenderer, uiWidth, uiHeight) ||
        (uiWidth == m_uiFittedWidth && uiHeight == m_uiFittedHeight)) {
        return false;
    }
    FitToScreen();
    Update(0.0f, false);
    return true;
}
