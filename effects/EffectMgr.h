#pragma once
// The effect manager and the text-effect manager (damage numbers and the like). So far
// their lifetime and the start-up and shut-down steps: the start-up list makes them, they
// are published while they live, the application initialises and clears them.

#include "engine/core/NiNode.h"
#include "engine/core/NiTexturePalette.h"
#include "effects/Effect.h"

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

    // The live effects. An effect bound to a node: a clone of the named scene, attached
    // below the node and started at the time; false (out null) when the scene is missing.
    bool AttachEffectToNode(Effect*& out, const char* pcName, NiNode* node, float startTime,
                            bool keepAlive);
    // Shows or hides a live effect, and with `scene` also hangs it on or takes it off its
    // node. An effect that is not live is left alone.
    void ShowEffect(Effect* effect, bool visible, bool scene);
    // Detaches a live effect and releases it; others are ignored.
    void RemoveEffect(Effect* effect);
    bool IsLive(const Effect* effect) const;
    // The effect clock: the time of the last update, at which new effects start.
    void Update(float time) { m_fTime = time; }
    float GetTime() const { return m_fTime; }
    std::size_t GetLiveCount() const { return m_kLive.size(); }

private:
    static EffectMgr* ms_pkInstance;
    static bool ms_bEffectsEnabled;
    NiTexturePalettePtr m_spTexturePalette;
    std::map<std::string, NiNodePtr> m_kNifCache;
    std::vector<EffectPtr> m_kLive;
    float m_fTime = 0.0f;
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
