/*
 * Builds the trail by feedback between two off-screen histories: an update draws the scene mixed
 * with one history into the other, and the effect's own quad then shows the one just written.
 * CreateResources must succeed before Render does anything. Render clears new histories, updates
 * one when enough frames have passed, draws the quad, and copies the scene into both after a
 * reset. Resize goes back to that starting state.
 */
#include "effects/CAfterImageEffect.h"

#include "engine/core/NiRenderer.h"

NiImplementRTTI(CAfterImageEffect, CScreenEffect);

const CRTTIClassDesc* CAfterImageEffect::ms_pkClassDesc = nullptr;

namespace {

constexpr const char* kHistoryShader = "FxAfterImage";
// The histories are updated when the counter is past the last update by more than this.
constexpr std::int32_t kUpdateSpacing = 2;

// Shared by all instances: each initialized Render advances it, and a seeding sets it back to
// zero.
std::int32_t g_iFrameCounter = 0;

} // namespace

void CAfterImageEffect::RegisterClassDesc() {
    if (ms_pkClassDesc) {
        return;
    }
    // The base descriptor has to exist first, since its pointer is passed to Make below.
    CBaseObject::RegisterClassDesc();
    ms_pkClassDesc = CRTTIClassDesc::Make(
        "class CAfterImageEffect", CBaseObject::ms_pkClassDesc, [](CRTTIClassDesc& desc) {
            desc.AddProperty("Enable", &CAfterImageEffect::GetEnable,
                             &CAfterImageEffect::SetEnable);
            desc.AddProperty("Reset", &CAfterImageEffect::GetReset, &CAfterImageEffect::SetReset);
        });
}

CAfterImageEffect::CAfterImageEffect(const char* shaderName, bool enabled)
    : CScreenEffect(shaderName, enabled, KIND_AFTER_IMAGE) {
    m_bSupported = m_bSupported || DeviceHasShaderModel2();
}

CAfterImageEffect::~CAfterImageEffect() {
    m_pkHistoryA.reset();
    m_pkHistoryB.reset();
}

std::int32_t CAfterImageEffect::GetFrameCounter() {
    return g_iFrameCounter;
}

void CAfterImageEffect::SetFrameCounter(std::int32_t value) {
    g_iFrameCounter = value;
}

bool CAfterImageEffect::CreateResources(std::uint32_t width, std::uint32_t height) {
    if (!m_bSupported) {
        return false;
    }
    m_pkHistoryA = std::make_unique<CScreenEffect>(kHistoryShader, true, KIND_AUXILIARY);
    m_pkHistoryB = std::make_unique<CScreenEffect>(kHistoryShader, true, KIND_AUXILIARY);
    m_iCurrentHistory = 0;
    m_bHistoriesCleared = false;
    // All three targets must exist before CrossHistories hands their textures to the quads.
    if (!CScreenEffect::CreateResources(width, height) ||
        !m_pkHistoryA->CreateResources(width, height) ||
        !m_pkHistoryB->CreateResources(width, height)) {
        return false;
    }
    CrossHistories();
    m_iLastUpdateFrame = 0;
    return true;
}

void CAfterImageEffect::CrossHistories() {
    // A history update draws the scene mixed with the other history straight from the
    // scene's target (a copy of the scene into the history first would change nothing:
    // the pass writes every pixel of it).
    m_pkHistoryA->SetQuadMap(0, m_spTargetTexture);
    m_pkHistoryB->SetQuadMap(0, m_spTargetTexture);
    // Each history reads the other one, so a pass never samples the target it is drawing into.
    m_pkHistoryA->SetQuadMap(1, m_pkHistoryB->GetTarget());
    m_pkHistoryB->SetQuadMap(1, m_pkHistoryA->GetTarget());
}

void CAfterImageEffect::ClearHistories() {
    NiRenderer* renderer = NiRenderer::GetRenderer();
    if (!renderer) {
        return;
    }
    NiColorA background;
    // The background colour belongs to the renderer and is used by other clears too, so it is
    // saved here and put back at the end.
    renderer->GetBackgroundColor(background);
    renderer->SetBackgroundColor(NiColorA(0.0f, 0.0f, 0.0f, 0.0f));
    for (CScreenEffect* history : {m_pkHistoryA.get(), m_pkHistoryB.get()}) {
        if (renderer->BeginUsingRenderTargetGroup(history->GetRenderTargetGroup(),
                                                  NiRenderer::CLEAR_BACKBUFFER)) {
            renderer->EndUsingRenderTargetGroup();
            // Stays false when neither target could be opened, and the next Render tries again.
            m_bHistoriesCleared = true;
        }
    }
    renderer->SetBackgroundColor(background);
}

void CAfterImageEffect::ReleaseResources() {
    // The histories are null when CreateResources has not run or was refused for lack of support.
    if (m_pkHistoryA) {
        m_pkHistoryA->ReleaseResources();
    }
    if (m_pkHistoryB) {
        m_pkHistoryB->ReleaseResources();
    }
    CScreenEffect::ReleaseResources();
}

bool CAfterImageEffect::Render(NiRenderTargetGroup* destination) {
    if (!m_bInitialized) {
        return false;
    }
    if (!m_bHistoriesCleared) {
        ClearHistories();
    }
    // With one instance, seeding leaves the counter at 1: the renders at 1 and 2 only draw, the
    // one at 3 updates, and the next update comes at 6.
    if (g_iFrameCounter > m_iLastUpdateFrame + kUpdateSpacing) {
        m_iLastUpdateFrame = g_iFrameCounter;
        CScreenEffect& history = *GetHistory(m_iCurrentHistory);
        history.Render(history.GetRenderTargetGroup());
        // The index now names the older history, which the next update overwrites while reading
        // the newer one.
        m_iCurrentHistory = 1 - m_iCurrentHistory;
        SetQuadMap(0, history.GetTarget());
    }
    CScreenEffect::Render(destination);
    // False asks for seeding. It comes after the draw, so this frame still shows the quad's
    // present map, and both histories then start from the same scene picture.
    if (!m_bReset) {
        CopyTarget(m_spTargetTexture, m_pkHistoryA->GetTarget());
        CopyTarget(m_spTargetTexture, m_pkHistoryB->GetTarget());
        m_bReset = true;
        g_iFrameCounter = 0;
        m_iLastUpdateFrame = 0;
    }
    ++g_iFrameCounter;
    return true;
}

bool CAfterImageEffect::Resize(std::uint32_t width, std::uint32_t height) {
    if (!CScreenEffect::Resize(width, height)) {
        return false;
    }
    // Without histories only the effect's own target had to change.
    if (!m_pkHistoryA || !m_pkHistoryB) {
        return true;
    }
    if (!m_pkHistoryA->Resize(width, height) || !m_pkHistoryB->Resize(width, height)) {
        return false;
    }
    CrossHistories();
    // The own quad shows the scene again until the next history update.
    SetQuadMap(0, m_spTargetTexture);
    // Both flags drop together, so the next Render clears the resized histories and then seeds
    // them.
    m_bHistoriesCleared = false;
    m_bReset = false;
    return true;
}
