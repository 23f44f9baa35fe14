#include "ui/RenderTextureTarget.h"

#include "app/ShaderFolder.h"
#include "engine/core/NiAccumulator.h"
#include "engine/core/NiCullAndRender.h"

namespace {

// The texture keeps full 32-bit colour with an alpha channel and no mipmaps of its own.
constexpr NiTexture::FormatPrefs kTargetFormat{2, 2, 3};

// Swaps the toon outline camera for the pass and puts the previous one back.
class ToonCameraSwap {
public:
    explicit ToonCameraSwap(NiCamera* pkCamera) : m_pkToon(GetToonData()) {
        if (m_pkToon) {
            m_pkSaved = m_pkToon->m_pCamera;
            m_pkToon->m_pCamera = pkCamera;
        }
    }
    ~ToonCameraSwap() {
        if (m_pkToon) {
            m_pkToon->m_pCamera = m_pkSaved;
        }
    }
    ToonCameraSwap(const ToonCameraSwap&) = delete;
    ToonCameraSwap& operator=(const ToonCameraSwap&) = delete;

private:
    WdRkToonExtraData* m_pkToon;
    NiCamera* m_pkSaved = nullptr;
};

} // namespace

RenderTextureTarget::RenderTextureTarget() : m_spCamera(new NiCamera()) {
    m_spCamera->SetTranslate(NiPoint3(0.0f, 0.0f, -100.0f));
    m_spCamera->LookAt(NiPoint3(0.0f, 0.0f, 100.0f), NiPoint3(0.0f, -1.0f, 0.0f));
    m_spCamera->SetViewFrustum(NiFrustum(-15.5f, 16.5f, 15.5f, -16.5f, 0.01f, 10000.0f, true));
    m_spCamera->Update(0.0f, false);
}

RenderTextureTarget::~RenderTextureTarget() = default;

std::unique_ptr<RenderTextureTarget> RenderTextureTarget::New(NiRenderer* pkRenderer,
                                                              std::uint32_t n) {
    if (!pkRenderer || n > kMaxSizeExponent) {
        return nullptr;
    }
    auto pkTarget = std::make_unique<RenderTextureTarget>();
    pkTarget->m_spRenderer = pkRenderer;
    const std::uint32_t uiSize = 1u << n;
    pkTarget->m_spTexture = NiRenderedTexture::Create(uiSize, uiSize, pkRenderer, kTargetFormat);
    if (!pkTarget->m_spTexture) {
        return nullptr;
    }
    pkTarget->m_spTargetGroup =
        NiRenderTargetGroup::Create(pkTarget->m_spTexture->GetBuffer(), pkRenderer, true, false);
    if (!pkTarget->m_spTargetGroup) {
        return nullptr;
    }
    return pkTarget;
}

bool RenderTextureTarget::Render() {
    NiRenderer* pkRenderer = m_spRenderer;
    if (!pkRenderer || !m_spScene || !m_spTargetGroup || !m_spCamera) {
        return false;
    }
    // A pass begins a frame of its own; inside the application's frame that would fail
    // half-way and leave the renderer's background changed.
    if (pkRenderer->GetFrameState() != NiRenderer::FRAMESTATE_OUTSIDE_FRAME) {
        return false;
    }
    ToonCameraSwap kToon(m_spCamera);
    // The application's frames clear to the colour it set once; the pass leaves it so.
    NiColorA kSavedBackground;
    pkRenderer->GetBackgroundColor(kSavedBackground);
    pkRenderer->SetBackgroundColor(m_kBackground);
    if (!pkRenderer->BeginFrame()) {
        pkRenderer->SetBackgroundColor(kSavedBackground);
        return false;
    }
    bool bDrawn = false;
    if (pkRenderer->BeginUsingRenderTargetGroup(m_spTargetGroup, NiRenderer::CLEAR_BACKBUFFER |
                                                                     NiRenderer::CLEAR_ZBUFFER |
                                                                     NiRenderer::CLEAR_STENCIL)) {
        NiAccumulatorPtr spSorter = pkRenderer->GetAccumulator();
        pkRenderer->SetAccumulator(nullptr);
        NiCullAndRenderScene(m_spCamera, m_spScene, m_kCuller, &m_kVisible);
        pkRenderer->SetAccumulator(spSorter);
        pkRenderer->EndUsingRenderTargetGroup();
        bDrawn = true;
    }
    pkRenderer->EndFrame();
    pkRenderer->DisplayFrame();
    pkRenderer->SetBackgroundColor(kSavedBackground);
    return bDrawn;
}
