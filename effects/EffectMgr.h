#pragma once
// The owner of every world effect in play.
//
// The effect manager keeps the live list (every effect handed to AddEffect, owned from
// then on), updates it once a frame, removes finished effects (their follow-ups are
// attached and started in the same frame) and caches the effect scenes by name so that
// each file is read once and cloned for every use. Around that: a keyed map of effects a
// message handler stops as a group, one held-effect slot, showing and hiding the effects
// marked hideable, finding a live attached effect or projectile, timing abnormal-state
// effects to the state's remaining duration, and wiping everything on a map change.
//
// The held slot, the keyed map and an effect's follow-up are raw references to effects
// in the live list; the manager clears them when it removes those effects itself (a
// finished held effect, every effect on DetachAll), and a keyed effect leaves the map
// when it is destroyed.

#include "effects/Effect.h"
#include "engine/core/NiMatrix3.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiPoint3.h"
#include "engine/core/NiTexturePalette.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

class AttachEff;
class Char;
class ClientEffect;
class LookAtEffect;
class DamageInfoList;
class DataRow;
class NiControllerSequence;

// The remaining time of one character's abnormal state, as the server reports it.
struct AbStateTiming {
    std::uint32_t m_uiStateId = 0;
    std::uint32_t m_uiRemainingMs = 0;
    std::uint32_t m_uiStrength = 0;
    std::uint16_t m_usHandle = 0xFFFF;
};

class EffectMgr {
public:
    // The authored length in seconds of the abnormal-state effect scenes.
    static constexpr float kAbStateSceneLength = 6.667f;

    EffectMgr();
    ~EffectMgr();
    EffectMgr(const EffectMgr&) = delete;
    EffectMgr& operator=(const EffectMgr&) = delete;
    static EffectMgr* GetInstance() { return ms_pkInstance; }

    // ---- cache and scene ---------------------------------------------------------------
    // Makes the texture palette the effect scenes share; true.
    bool Initialize() {
        CreateTexturePalette();
        return true;
    }
    void CreateTexturePalette();
    NiTexturePalette* GetTexturePalette() const { return m_spTexturePalette; }
    // The effect scene of the name ("ResEffect\<name>.nif"), loaded on first use and kept
    // in the cache (a failed load is tried again next time). The scene is borrowed: users
    // clone it. Null while effects are switched off.
    NiNode* GetEffectNif(const char* pcName);
    std::size_t GetCachedSceneCount() const { return m_kNifCache.size(); }
    static void SetEffectsEnabled(bool bEnabled) { ms_bEffectsEnabled = bEnabled; }
    static bool AreEffectsEnabled() { return ms_bEffectsEnabled; }
    // The model's "SizeBound" radius over the effect's: how much an effect authored around
    // its own marker is scaled for the model; 1.0 without either or for a zero radius.
    static float ComputeSizeBoundScale(NiAVObject* pkEffectScene, NiAVObject* pkModel);
    float GetSizeBoundScale(const char* pcName, NiAVObject* pkModel);
    // The effect's root (after its children's) below the field scene's effect root; off it
    // again for a live effect.
    void AttachToScene(Effect* pkEffect);
    void DetachFromScene(Effect* pkEffect);
    // Attaches the effect and starts it at the application time.
    void StartEffect(Effect* pkEffect);

    // ---- list ----------------------------------------------------------------------------
    // The manager owns the effect from now on; not attached, not started.
    void AddEffect(Effect* pkEffect);
    // A live effect leaves the list and is released; others are ignored.
    void RemoveFromList(Effect* pkEffect);
    // DetachFromScene, then RemoveFromList.
    void RemoveEffect(Effect* pkEffect);
    bool IsLive(const Effect* pkEffect) const {
        return m_kManagedSet.count(const_cast<Effect*>(pkEffect)) != 0;
    }
    std::size_t GetLiveCount() const { return m_kLive.size(); }
    const std::list<EffectPtr>& GetLiveEffects() const { return m_kLive; }
    // Shows or hides a live effect, and with `scene` also hangs it on or takes it off the
    // scene. An effect that is not live is left alone.
    void ShowEffect(Effect* pkEffect, bool bVisible, bool bScene);
    // Shows or hides every live effect marked hideable.
    void ShowFlaggedEffects(bool bVisible);
    // Clearing the slot (null) stops the held effect so that the next update removes it;
    // replacing it by another effect leaves the old one running.
    void SetHeldEffect(Effect* pkEffect);
    Effect* GetHeldEffect() const { return m_pkHeldEffect; }

    // ---- creation ------------------------------------------------------------------------
    // A new effect from a clone of the named scene, placed at the point with the rotation
    // and added to the live list, not started; null without the scene.
    Effect* CreateEffectByName(const char* pcName, const NiPoint3& kPosition,
                               const NiMatrix3& kRotation);
    // The same facing the direction when `hasDirection` is set (EffectMgrPlay.cpp).
    Effect* CreateEffectByName(const char* pcName, const NiPoint3& kPosition,
                               const NiPoint3& kDirection, bool bHasDirection);
    // An attached effect of the scene itself (not cloned) following the node: added,
    // attached and started at the time. False (out null) for a null scene.
    bool AttachNifToNode(Effect*& out, NiAVObject* pkScene, NiAVObject* pkNode, float fStartTime,
                         bool bKeepAlive, std::uint16_t usId);
    // The same with a clone of the named scene; false (out null) without the scene or node.
    bool AttachEffectToNode(Effect*& out, const char* pcName, NiNode* pkNode, float fStartTime,
                            bool bKeepAlive);

    // ---- playing effects by kind (EffectMgrPlay.cpp) --------------------------------------
    // A clone of the named scene (with its names), or null.
    NiAVObjectPtr CloneEffectNif(const char* pcName);
    // A free effect at the point facing the direction, its position node scaled by
    // |scale|: added, attached and started at the time.
    bool PlayEffectAt(const char* pcName, const NiPoint3& kPosition, const NiPoint3& kDirection,
                      float fStartTime, float fScale);
    // An attached effect following the character of the handle, facing the direction;
    // added only.
    Effect* CreateAttachEffectByName(const char* pcName, std::uint16_t usCharHandle,
                                     const NiPoint3& kDirection);
    // Markers and messengers over a character: an effect following the character of the
    // handle (a look-at effect also keeps facing the point); added only. Null for a scene
    // that does not load, or (look-at) without a character.
    ClientEffect* CreateClientEffect(const char* pcName, std::uint16_t usCharHandle);
    LookAtEffect* CreateLookAtEffect(const char* pcName, float fX, float fY, float fZ,
                                     Char* pkChar);
    // A kept-alive attached effect of the named scene on the node, its clone scaled by
    // |scale| (the cached scene keeps its own scale): added, attached, started.
    bool AttachScaledEffect(Effect*& out, const char* pcName, NiAVObject* pkNode, float fScale,
                            float fStartTime);
    // The character's node for an attach kind: 0 and 1 the model root, 2 "Chest", 3
    // "HairLink", 6 the link of attach kind 6, 7 "TopLink"; null for the others.
    static NiAVObject* GetCharAttachNode(std::int32_t iKind, const Char* pkChar);
    Effect* AttachEffectByKind(const char* pcName, Char* pkChar, std::int32_t iKind,
                               float fStartTime, bool bStart);
    bool AttachEffectToChar(Effect*& out, const char* pcName, Char* pkChar, std::int32_t iKind,
                            float fStartTime, bool bKeepAlive, bool bHideable, bool bFixed,
                            bool bStartNow);
    // Kept alive and not started: the state's timing starts it (ApplyAbStateTiming).
    bool AttachAbStateEffect(Effect*& out, const char* pcName, Char* pkChar, std::int32_t iKind,
                             std::uint16_t usAbStateIndex);
    // Slot 0-2 of the action record for the caster (toward the target); with `useSpot`
    // the caster's stored ground spot is the place.
    void PlayActionEffect(const std::uint8_t* pucActionRecord, int iSlot, Char* pkCaster,
                          Char* pkTarget, bool bUseSpot);
    // Shots from the caster's hand to the target at `speed` units per second (0 refused).
    // A name starting with "MyWeapon" (any case) throws a copy of the right-hand weapon.
    bool LaunchProjectile(const char* pcName, const char* pcHitEffect, const char* pcHitSound,
                          Char* pkCaster, Char* pkTarget, float fStartTime, float fSpeed,
                          const DamageInfoList* pkDamage, std::uint32_t uiAimKind,
                          bool bRightHand);
    bool LaunchSequenceProjectile(const char* pcName, const DataRow& kHitRow, Char* pkCaster,
                                  Char* pkTarget, float fStartTime, float fSpeed,
                                  std::int16_t sAttackId, const DamageInfoList* pkDamage,
                                  std::uint32_t uiAimKind, bool bRightHand);
    bool LaunchTaggedProjectile(const char* pcName, const char* pcHitEffect, Char* pkCaster,
                                Char* pkTarget, float fStartTime, float fSpeed,
                                const DamageInfoList* pkDamage, std::uint32_t uiAimKind,
                                bool bRightHand, std::uint16_t usWeaponEffectId);
    // The speed that covers the distance in the flight time (the server gives shots a
    // time in ms); 0 (refused) for a non-positive time.
    static float FlightSpeed(float fDistance, std::uint32_t uiFlightMs);
    // The letter bird ("LetterWing") flying to the character; false without the model or
    // for a character the character manager does not hold.
    bool AddQuestPigeonEffect(Char* pkTarget, float fStartTime);

    // ---- lookups -------------------------------------------------------------------------
    // The first live attached effect of the character handle (the id's low 16 bits).
    AttachEff* FindAttachEffect(std::uint32_t uiId) const;
    // The first live projectile of the shooter with the attack id (ArrowEff answers it).
    Effect* FindArrowEffect(std::uint16_t usAttackId, std::uint16_t usShooterHandle) const;
    // The attack id of a projectile effect (answered by ArrowEff; without it no effect
    // is a projectile).
    using ArrowAttackId = std::uint16_t (*)(const Effect&);
    static void SetArrowAttackId(ArrowAttackId pfn) { ms_pfnArrowAttackId = pfn; }
    static void SetArrowType(const NiRTTI* pkType) { ms_pkArrowType = pkType; }

    // ---- keyed effects -------------------------------------------------------------------
    void AddKeyedEffect(std::int32_t iKey, Effect* pkEffect) {
        m_kKeyedEffects.emplace(iKey, pkEffect);
    }
    // Stops every effect under the key and drops the key's entries.
    void StopKeyedEffects(std::int32_t iKey);
    void ClearKeyedEffects();
    // Drops the first entry of the effect.
    void ForgetKeyedEffect(const Effect* pkEffect);
    std::size_t GetKeyedCount(std::int32_t iKey) const { return m_kKeyedEffects.count(iKey); }
    // The first effect under the key, or null.
    Effect* FindKeyedEffect(std::int32_t iKey) const {
        const auto it = m_kKeyedEffects.find(iKey);
        return it == m_kKeyedEffects.end() ? nullptr : it->second;
    }

    // ---- abnormal-state timing -----------------------------------------------------------
    // (state id, remaining ms, strength) of the character.
    void SetAbStateTiming(std::uint16_t usHandle, const std::uint32_t (&auiRecord)[3]);
    void ApplyAbStateTiming(std::uint32_t uiStateId);
    const std::vector<AbStateTiming>& GetAbStateTimings() const { return m_kAbStateTimings; }

    // ---- per frame and lifecycle ---------------------------------------------------------
    // Removes the finished effects (in reverse list order), starts their follow-ups at the
    // application time and updates every live effect.
    void Update(float fTime);
    // The time of the last update.
    float GetTime() const { return m_fTime; }
    // Every effect leaves the scene and is released (map change, framework stop); the
    // held slot is cleared with them.
    void DetachAll();
    // A character is deleted: no live effect and no kept request points at it any more
    // (an arrow in flight when its shooter leaves sight plays on without an owner).
    void ForgetChar(const Char* pkChar);
    // The palette, every effect and the cache go.
    void Shutdown();
    void ClearLists() { Shutdown(); }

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
    // of the skill and the caster's sequence when given): at the row's link point, as a
    // ground decal, attached to a character node or free. Each request is counted and the
    // last one kept.
    void PlaySkillEffect(const DataRow& row, std::int32_t actionCode, float delay, Char* caster,
                         Char* target, std::uint16_t skillId, NiControllerSequence* sequence);
    std::uint32_t GetSkillEffectCount() const { return m_uiSkillEffectCount; }
    const SkillEffectRequest& GetLastSkillEffect() const { return m_kLastSkillEffect; }

private:
    // The trail maker of after-image nodes and the projectile kind of the lookups.
    static void InstallEffectKinds();
    // Detaches the children's roots and the effect's own from the field scene.
    static void DetachTree(Effect& kEffect);
    static void AttachTree(Effect& kEffect);

    static EffectMgr* ms_pkInstance;
    static bool ms_bEffectsEnabled;
    static ArrowAttackId ms_pfnArrowAttackId;
    static const NiRTTI* ms_pkArrowType;
    std::list<EffectPtr> m_kLive;
    std::map<Effect*, std::list<EffectPtr>::iterator> m_kManagedSet;
    std::map<std::string, NiNodePtr> m_kNifCache;
    NiTexturePalettePtr m_spTexturePalette;
    Effect* m_pkHeldEffect = nullptr;
    std::vector<AbStateTiming> m_kAbStateTimings;
    std::multimap<std::int32_t, Effect*> m_kKeyedEffects;
    float m_fTime = 0.0f;
    std::uint32_t m_uiSkillEffectCount = 0;
    SkillEffectRequest m_kLastSkillEffect;
};
