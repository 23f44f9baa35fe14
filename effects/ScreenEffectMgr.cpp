/*
 * Owns the full-screen effects and routes the rendered scene through those that are enabled. Build
 * creates the effects, stores them in drawing order and registers each with the world
 * configuration list, while Unregister and Clear undo this in that order. In each frame BeginScene
 * has to come before the scene is drawn and ApplyEffects after it; both use NextEnabled to pick
 * targets, so the enabled flags should not change between the two calls.
 */
#include "effects/ScreenEffectMgr.h"

#include "effects/CAfterImageEffect.h"
#include "effects/CDepthOfFieldEffect.h"
#include "effects/CGlowScreenEffect.h"
#include "effects/CHazeScreenEffect.h"
#include "engine/core/NiRenderer.h"
#include "world/WorldConfigList.h"

ScreenEffectMgr* ScreenEffectMgr::ms_pkInstance = nullptr;

namespace {

constexpr std::uint32_t kClearAll =
    NiRenderer::CLEAR_BACKBUFFER | NiRenderer::CLEAR_STENCIL | NiRenderer::CLEAR_ZBUFFER;

// Gives null when the effect is not also a CBaseObject. Build uses the result without a test, so
// any effect added to its rows must be one.
CBaseObject* ConfigObjectOf(CScreenEffect* effect) {
    return dynamic_cast<CBaseObject*>(effect);
}

} // namespace

ScreenEffectMgr* ScreenEffectMgr::GetInstance() {
    if (!ms_pkInstance) {
        ms_pkInstance = new ScreenEffectMgr();
        ms_pkInstance->Build();
    }
    return ms_pkInstance;
}

void ScreenEffectMgr::Destroy() {
    if (ms_pkInstance) {
        // The configuration list is cleared of the effects while they still exist; after Clear its
        // entries would refer to deleted objects.
        ms_pkInstance->Unregister();
        ms_pkInstance->Clear();
    }
    delete ms_pkInstance;
    ms_pkInstance = nullptr;
}

ScreenEffectMgr::~ScreenEffectMgr() = default;

void ScreenEffectMgr::RegisterClassDescs() {
    CDepthOfFieldEffect::RegisterClassDesc();
    CAfterImageEffect::RegisterClassDesc();
    CGlowScreenEffect::RegisterClassDesc();
    CHazeScreenEffect::RegisterClassDesc();
}

void ScreenEffectMgr::Build() {
    RegisterClassDescs();
    struct Row {
        std::unique_ptr<CScreenEffect> m_pkEffect;
        const char* m_pcConfigName;
        // Set for effects that must start switched off. A row with false keeps whatever state its
        // constructor gave it.
        bool m_bSwitchOff;
    };
    // The row order becomes the order in m_kEffects and so the order of the passes. Each name has
    // to appear in kConfigNames too, or Unregister will not find the effect.
    Row rows[] = {
        {std::make_unique<CDepthOfFieldEffect>("FxDOFEffect", true), "DOFEffect", true},
        {std::make_unique<CAfterImageEffect>("FxAfterImageEffect", true), "AfterImageEffect",
         true},
        {std::make_unique<CGlowScreenEffect>("FxGlowScreenEffect", false), "GlowScreenEffect",
         false},
        {std::make_unique<CHazeScreenEffect>("FxHazeScreenEffect", false), "HazeScreenEffect",
         true},
    };
    for (Row& row : rows) {
        // The plain pointer is taken before the move below empties the row; the effect itself
        // stays at the same address.
        CScreenEffect* effect = row.m_pkEffect.get();
        CBaseObject* config = ConfigObjectOf(effect);
        config->SetName(row.m_pcConfigName);
        m_kEffects.push_back(std::move(row.m_pkEffect));
        if (row.m_bSwitchOff) {
            effect->SetEnabled(false);
        }
        GetWorldConfigList()->Add(config);
    }
}

void ScreenEffectMgr::Unregister() {
    WorldConfigList* list = GetWorldConfigList();
    for (const char* name : kConfigNames) {
        if (CBaseObject* object = list->Find(name)) {
            list->Remove(object);
        }
    }
}

void ScreenEffectMgr::Clear() {
    for (const std::unique_ptr<CScreenEffect>& effect : m_kEffects) {
        effect->ReleaseResources();
    }
    m_kEffects.clear();
}

void ScreenEffectMgr::Rebuild() {
    Unregister();
    Clear();
    Build();
}

CScreenEffect* ScreenEffectMgr::FindByKind(std::int32_t kind) const {
    for (const std::unique_ptr<CScreenEffect>& effect : m_kEffects) {
        if (effect->GetKind() == kind) {
            return effect.get();
        }
    }
    return nullptr;
}

bool ScreenEffectMgr::AnyEnabled() const {
    return NextEnabled(static_cast<std::size_t>(-1)) != nullptr;
}

CScreenEffect* ScreenEffectMgr::NextEnabled(std::size_t index) const {
    // Passing the largest size_t starts the search at the front, since adding 1 wraps to 0.
    // Passing the last valid index ends the loop at once and gives null.
    for (std::size_t i = index + 1; i < m_kEffects.size(); ++i) {
        if (m_kEffects[i]->IsEnabled()) {
            return m_kEffects[i].get();
        }
    }
    return nullptr;
}

void ScreenEffectMgr::BeginScene() {
    CScreenEffect* first = NextEnabled(static_cast<std::size_t>(-1));
    NiRenderer* renderer = NiRenderer::GetRenderer();
    if (!first || !renderer) {
        return;
    }
    // Only one render target group can be in use at a time, so an active one is ended before the
    // effect's own target is begun and cleared.
    if (renderer->IsRenderTargetGroupActive()) {
        renderer->EndUsingRenderTargetGroup();
    }
    renderer->BeginUsingRenderTargetGroup(first->GetRenderTargetGroup(), kClearAll);
}

void ScreenEffectMgr::ApplyEffects() {
    NiRenderer* renderer = NiRenderer::GetRenderer();
    if (!renderer) {
        return;
    }
    for (std::size_t i = 0; i < m_kEffects.size(); ++i) {
        CScreenEffect& effect = *m_kEffects[i];
        if (!effect.IsEnabled()) {
            continue;
        }
        if (renderer->IsRenderTargetGroupActive()) {
            renderer->EndUsingRenderTargetGroup();
        }
        // With only effects 0 and 2 enabled, effect 0 renders into the target of 2, and 2 finds no
        // successor and renders into the default group. Disabled effects are passed over without
        // breaking the chain.
        const CScreenEffect* next = NextEnabled(i);
        effect.Render(next ? next->GetRenderTargetGroup()
                           : renderer->GetDefaultRenderTargetGroup());
    }
}
