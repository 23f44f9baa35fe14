#pragma once
// The effect manager and the text-effect manager (damage numbers and the like). So far
// their lifetime and the start-up and shut-down steps: the start-up list makes them, they
// are published while they live, the application initialises and clears them.

#include "effects/Effect.h"
#include "engine/core/NiMatrix3.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiPoint3.h"
#include "engine/core/NiTexturePalette.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Char;
class DataRow;
class NiControllerSequence;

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

    // One request to play an action effect on a caster.
    struct SkillEffectRequest {
        std::uint16_t m_usRowId = 0;
        std::int32_t m_iActionCode = 0;
        float m_fDelay = 0.0f;
        Char* m_pkCaster = nullptr;
        Char* m_pkTarget = nullptr;
        std::uint16_t m_usSkillId = 0xFFFF;
        NiControllerSequence* m_pkSequence = nullptr;
    };
    // Plays the ActionEffectInfo row's effect for the caster (toward the target, as part
    // of the skill and the caster's sequence when given). So far the request is counted
    // and kept; building the effect scene comes with the effect playback.
    void PlaySkillEffect(const DataRow& row, std::int32_t actionCode, float delay, Char* caster,
                         Char* target, std::uint16_t skillId, NiControllerSequence* sequence);
    std::uint32_t GetSkillEffectCount() const { return m_uiSkillEffectCount; }
    const SkillEffectRequest& GetLastSkillEffect() const { return m_kLastSkillEffect; }

private:
    static EffectMgr* ms_pkInstance;
    static bool ms_bEffectsEnabled;
    std::uint32_t m_uiSkillEffectCount = 0;
    SkillEffectRequest m_kLastSkillEffect;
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
