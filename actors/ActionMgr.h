#pragma once
// The per-actor action block and the callback object of the actor's animation. Text keys
// placed in the animation clips start action effects and their sounds at the right frame
// ("AE", "DE" and "SS" keys, with a five-digit effect id when the key is seven characters
// long), and the first "SE" key of a clip names the effect a projectile leaves from. The
// block also carries the action set, the current skill and the current action record.
//
// ActorTextKeyMatch is the one text-key matcher every actor registers with: it matches
// the keys that carry "AE", "DE" or "SS".

#include "data/DataRow.h"
#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiTextKeyMatch.h"

#include <cstdint>
#include <list>
#include <map>
#include <string_view>
#include <utility>

class ActionInfoSet;
class Char;
class NiControllerSequence;

class ActorTextKeyMatch : public NiTextKeyMatch {
public:
    ActorTextKeyMatch() : NiTextKeyMatch("AE") {}
    // True (and remembered) for a text holding "AE", "DE" or "SS".
    bool IsKeyMatch(const char* text) override;
    // The process-wide matcher, made when the program starts.
    static ActorTextKeyMatch* GetInstance();
    // Whether a key text is one of the effect keys.
    static bool IsEffectKey(std::string_view text);
    // The effect id a key carries: characters 3-7 of a seven-character key, read as a
    // decimal number; 0 for any other length or when they are not digits.
    static std::uint16_t ParseEffectId(std::string_view text);
};

class ActionMgr : public NiActorManager::CallbackObject {
public:
    // One timed effect: when it starts (seconds into the action) and its effect row.
    using KeyedEffect = std::pair<float, const std::uint8_t*>;
    using KeyedEffects = std::map<std::int32_t, std::list<KeyedEffect>>;

    ActionMgr();

    void SetOwner(Char* owner) { m_pkOwner = owner; }
    Char* GetOwner() const { return m_pkOwner; }
    // The manager reports to this object and its effect keys reach OnTextKey.
    void Register(NiActorManager* manager);

    // ---- actor manager callbacks ----------------------------------------------------
    void OnSequenceActivated(NiActorManager*, NiActorManager::SequenceID, float, float) override {}
    void OnSequenceDeactivated(NiActorManager*, NiActorManager::SequenceID, float, float) override {}
    // An effect key of a clip was reached: its effect plays for the owner (as the current
    // skill's effect while a skill runs), then its sound, at the listener for "SS" keys
    // and at the owner otherwise.
    void OnTextKey(NiActorManager* manager, NiActorManager::SequenceID id, const char* textKey,
                   const NiTextKeyMatch* match, float currentTime, float eventTime) override;
    void OnSequenceEnd(NiActorManager*, NiActorManager::SequenceID, float, float) override {}

    // ---- the action block -------------------------------------------------------------
    void ClearAction();
    void ClearCurrentEntry();
    // The current record's timed effects start again at `time` (effect clock 0); the
    // owner hears of it.
    void Restart(float time);
    // The current record's timed effects start again at `time`, without telling the owner.
    void RestartTimedEffects(float time) {
        m_fStartTime = time;
        m_fEffectClock = 0.0f;
    }
    // The current entry becomes the record (or none); a record's code becomes the entry
    // code, and an attack record (group 300000) also the last attack entry.
    void SetCurrentEntry(const std::uint8_t* record);
    // The code of the action-set entry of that index name; false (the out value left
    // alone) without an action set or such an entry.
    bool FindCodeByName(std::string_view name, std::int32_t& code) const;
    // Empties the lists of every key of the first keyed list.
    void ClearKeyedEffects();
    // Queues an effect row under a key of the first keyed list.
    void AddKeyedEffect(std::int32_t key, float time, const std::uint8_t* row);
    // The row of the key's first entry (deleted with `remove`); null when none.
    const std::uint8_t* TakeKeyedEffect(std::int32_t key, bool remove);
    KeyedEffects& GetKeyedEffects(int list) { return m_akKeyedEffects[list]; }
    // The effect row named by the sequence's first seven-character "SE" key; empty when
    // there is none.
    static DataRow GetProjectileEffect(const NiControllerSequence* sequence);

    // Only for the current record: its effects start at `offset`, or its sound `index`
    // plays.
    void StartActionEffects(float offset, const std::uint8_t* record);
    void PlayActionSound(int index, const std::uint8_t* record);

    const ActionInfoSet* m_pkActionSet = nullptr;
    const std::uint8_t* m_pucCurrentEntry = nullptr;
    std::int32_t m_iEntryCode = -2;
    const std::uint8_t* m_pucLastAttackEntry = nullptr;
    // The ActiveSkill id being used; -1 none.
    std::int32_t m_iSkillId = -1;
    std::uint8_t m_aucFired[5] = {};
    float m_fStartTime = 0.0f;
    float m_fEffectClock = 0.0f;

private:
    void PlayEffectSound(const DataRow& row, bool atListener) const;

    Char* m_pkOwner = nullptr;
    KeyedEffects m_akKeyedEffects[3];
};
