#pragma once
// The screen-effect chain: depth of field, after-image, glow and haze, in that order,
// each a full-screen pass over the rendered 3D scene before the windows are drawn. The
// scene goes into the target of the first enabled effect, each enabled effect draws into
// the target of the next enabled one, and the last into the back buffer. With none
// enabled nothing changes: the scene goes straight to the back buffer.
//
// The effects are configuration objects ("DOFEffect", "AfterImageEffect",
// "GlowScreenEffect", "HazeScreenEffect") registered with the world configuration list,
// through which configuration files and the glow option switch and tune them.

#include "effects/CScreenEffect.h"

#include <cstdint>
#include <memory>
#include <vector>

class ScreenEffectMgr {
public:
    // The one manager, made and built on the first call.
    static ScreenEffectMgr* GetInstance();
    // The manager when it exists, without making it.
    static ScreenEffectMgr* Peek() { return ms_pkInstance; }
    // Unregisters and deletes the effects and the manager; a later GetInstance makes a
    // new one.
    static void Destroy();

    // Before the 3D scene: the first enabled effect's target becomes the one drawn into.
    void BeginScene();
    // After it: every enabled effect draws into the next one's target, the last into the
    // back buffer, which stays in use for the windows.
    void ApplyEffects();
    // After the renderer was made again (a display-mode change): every effect anew,
    // disabled, at the new size when first enabled.
    void Rebuild();

    // The first effect of that kind code, or null.
    CScreenEffect* FindByKind(std::int32_t kind) const;
    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(m_kEffects.size()); }
    CScreenEffect* GetAt(std::uint32_t index) const {
        return index < m_kEffects.size() ? m_kEffects[index].get() : nullptr;
    }
    // Whether any effect is enabled.
    bool AnyEnabled() const;

    // The configuration names, in the order Rebuild unregisters them.
    static constexpr const char* kConfigNames[] = {"GlowScreenEffect", "DOFEffect",
                                                   "AfterImageEffect", "HazeScreenEffect"};
    // Makes the class descriptors of the four effects (once).
    static void RegisterClassDescs();

private:
    ScreenEffectMgr() = default;
    ~ScreenEffectMgr();

    void Build();
    void Unregister();
    void Clear();
    // The enabled effect after `index`, or null.
    CScreenEffect* NextEnabled(std::size_t index) const;

    static ScreenEffectMgr* ms_pkInstance;
    std::vector<std::unique_ptr<CScreenEffect>> m_kEffects;
};
