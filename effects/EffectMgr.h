#pragma once
// The effect manager and the text-effect manager (damage numbers and the like). So far
// their lifetime and the start-up and shut-down steps: the start-up list makes them, they
// are published while they live, the application initialises and clears them.

#include "effects/Effect.h"
#include "engine/core/NiMatrix3.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiPoint3.h"
#include "engine/core/NiTexturePalette.h"

#include <map>
#include <string>
#include <vector>

class EffectMgr {
public:
    EffectMgr();
    ~EffectMgr();
    EffectMgr(const EffectMgr&) = delete;
    EffectMgr& operator=(const EffectMgr&) = delete;
    static EffectMgr* GetInstance() { return ms_pkInstance; }

    // Makes the texture palette the effects share; true.
    bool Initialize();
    // Empties the effect lists and the texture palette.
    void ClearLists();
    NiTexturePalette* GetTexturePalette() const { return m_spTexturePalette; }

    // The effect scene of the name ("ResEffect\<name>.nif"), loaded on first use and kept
    // in the cache (a failed load is tried again next time). The scene is borrowed: users
    // clone it. Null while effects are switched off.
    NiNode* GetEffectNif(const char* pcName);
    static void SetEffectsEnabled(bool bEnabled) { ms_bEffectsEnabled = bEnabled; }
    static bool AreEffectsEnabled() { return ms_bEffectsEnabled; }

    // A new effect from a clone of the named scene, placed at the point with the
    // rotation and added to the live list, not started; null without the scene.
    Effect* CreateEffectByName(const char* pcName, const NiPoint3& kPosition,
                               const NiMatrix3& kRotation);
    // The effect of a 16-bit effect id; null until the effect table is read (the effect
    // list's work answers it).
    Effect* CreateEffectById(std::uint16_t usId, const NiPoint3& kPosition,
                             const NiMatrix3& kRotation);
    void StartEffect(Effect* pkEffect);
    // Takes the effect off the live list.
    void RemoveEffect(Effect* pkEffect);
    std::size_t GetLiveCount() const { return m_kLive.size(); }

private:
    static EffectMgr* ms_pkInstance;
    static bool ms_bEffectsEnabled;
    NiTexturePalettePtr m_spTexturePalette;
    std::map<std::string, NiNodePtr> m_kNifCache;
    std::vector<EffectPtr> m_kLive;
};

class TextEffMgr {
public:
    TextEffMgr();
    ~TextEffMgr();
    TextEffMgr(const TextEffMgr&) = delete;
    TextEffMgr& operator=(const TextEffMgr&) = delete;
    static TextEffMgr* GetInstance() { return ms_pkInstance; }

    // Ready for damage numbers; true.
    bool Init();
    void Shutdown();
    bool IsInitialized() const { return m_bInitialized; }

private:
    bool m_bInitialized = false;
    static TextEffMgr* ms_pkInstance;
};
