#pragma once
// The attack and skill sequences of an actor, with the damage that waits for their hit
// keys. The server decides every hit; the actor shows the swing and makes the damage
// appear on the target when the animation strikes. Every Char is one of these: it answers
// the actor, owner, rate and time operations.
//
// A basic swing (AttackSequence) is queued when its message arrives and its animation
// speed is fitted so that the swing ends at the server's hit time; its damage is applied
// on the swing's hit keys, when the swing ends (finish at end), when the next swing
// pushes it out, or all at once when the actor stops fighting. A skill use
// (SkillSequence) keeps its damage until the skill ends.

#include <cstdint>
#include <functional>
#include <list>
#include <memory>

class Char;
class NiActorManager;
struct SkillProjectileView;

// One hit on one target.
struct DamageInfo {
    // Flag bits read when the hit is applied.
    static constexpr std::uint32_t kKills = 0x80000000u;
    static constexpr std::uint32_t kCameraShake = 0x40000000u;
    static constexpr std::uint32_t kNoSerial = 0x20000000u;
    static constexpr std::uint32_t kSpecialText = 0x10000000u;
    static constexpr std::uint32_t kNoDeath = 0x04000000u;
    static constexpr std::uint32_t kTextWithNoDeath = 0x01000000u;
    static constexpr std::uint32_t kNoSound = 0x00800000u;
    // The combat text sees these bits of the flags.
    static constexpr std::uint32_t kTextMask = 0x77D0FFFFu;
    // hp serial values: none, and an extra hit that travels with the next real one.
    static constexpr std::uint32_t kSerialNone = 0xFFFF0000u;
    static constexpr std::uint32_t kSerialExtra = 0xFFFE0000u;

    std::uint8_t m_ucShow = 0;
    std::uint32_t m_uiFlags = 0;
    std::uint16_t m_usTarget = 0xFFFF;
    std::uint32_t m_uiHP = 0;
    std::uint32_t m_uiHPSerial = kSerialNone;
    // -1 marks a record that may be reused; records are made in use (0).
    std::int16_t m_sFreeMarker = 0;
    std::int16_t m_sSequenceId = -1;

    // Shows the hit on its target (found by handle; a missing target is skipped).
    void Apply(Char* attacker) const;
};

// The hits of one swing or skill use, oldest first.
class DamageInfoList {
public:
    // Adds a hit; a hit without sequence id on the same target as the newest record
    // overwrites that record, and with `reuse` the newest free record is taken. The
    // target's hit points follow the reported value.
    void Add(std::uint32_t flags, std::uint16_t target, std::uint32_t hpSerial, std::uint32_t hp,
             std::uint8_t show, bool reuse, std::int16_t sequenceId);
    // Mode 1 applies and deletes every record (true). Mode 0 applies from the oldest up to
    // and including the first real hit (shown, or not an extra hit): true when one was
    // reached, false when the list ran out.
    bool ApplyAll(Char* owner, int mode);
    void DeleteAll() { m_kRecords.clear(); }
    bool IsEmpty() const { return m_kRecords.empty(); }
    std::size_t GetCount() const { return m_kRecords.size(); }
    DamageInfo* GetFirst() { return m_kRecords.empty() ? nullptr : m_kRecords.front().get(); }
    // Visits every record, oldest first, until `visit` answers true; whether it did.
    template <typename Visit>
    bool AnyOf(Visit visit) {
        for (const auto& record : m_kRecords) {
            if (visit(*record)) {
                return true;
            }
        }
        return false;
    }
    DamageInfo* GetNewestFree();
    // The newest record with the sequence id, or null.
    DamageInfo* FindLastWithSequence(std::int16_t sequenceId);
    // Copies of the other list's records join the tail of this one.
    void AppendCopies(const DamageInfoList& other);

private:
    std::list<std::unique_ptr<DamageInfo>> m_kRecords;
};

// One basic swing of the owner.
struct AttackSequence {
    std::uint8_t m_ucSwingKind = 0;
    // Game time when the message arrived, and seconds from then until the server's hit.
    float m_fStartTime = 0.0f;
    float m_fDuration = 0.0f;
    std::uint8_t m_ucStarted = 0;
    std::uint8_t m_ucLocal = 0;
    std::uint8_t m_ucFinishAtEnd = 0;
    DamageInfoList m_kDamage;
    std::int32_t m_iSerial = -1;
    std::uint8_t m_ucDamageArrived = 0;
    std::int16_t m_sSequenceId = -1;
};

// One skill use.
struct SkillSequence {
    std::uint16_t m_usSkillId = 0xFFFF;
    DamageInfoList m_kDamage;
    std::int16_t m_sSequenceId = -1;
};

class AttackSequenceManager {
public:
    static constexpr int kMaxQueued = 4;
    static constexpr float kMinRate = 0.1f;
    static constexpr float kMaxRate = 3.0f;

    // What other subsystems answer for the hits.
    struct Hooks {
        // TextEffMgr::ShowCombatText (target, masked flags); waits for it.
        std::function<void(Char&, std::uint32_t)> m_kCombatText;
        // Plays the hit sound for (attacker, target) at the target (SoundMgr::PlaySoundAt
        // with the DmgSndTab name). Waits for Char::GetWeaponItemClass and the lookup of
        // that table.
        std::function<void(Char*, Char&)> m_kHitSound;
        // The camera shake of the local player's hard hits (FieldScene::StartCameraShake,
        // which it waits for).
        std::function<void()> m_kCameraShake;
        // The actor of a handle (CharacterManager::FindByHandle by default).
        std::function<Char*(std::uint16_t)> m_kFindChar;
    };
    static Hooks& GetHooks();
    static Char* FindChar(std::uint16_t handle);

    AttackSequenceManager() = default;
    AttackSequenceManager(const AttackSequenceManager&) = delete;
    AttackSequenceManager& operator=(const AttackSequenceManager&) = delete;
    virtual ~AttackSequenceManager();

    virtual NiActorManager* GetActor() = 0;
    virtual Char* GetOwner() = 0;
    // The rate of the owner's animation clock.
    virtual void SetActionRate(float rate) = 0;
    // Moves the owner's running action to `time` on its own clock.
    virtual void SetActionTime(float time) = 0;
    // Shows a swing's hits directly (a Char's ranged swings fly instead): mode 1 all,
    // mode 0 up to the next real hit. Returns the list's answer.
    virtual bool ApplySequenceHit(AttackSequence& sequence, int mode);

    // Queues a swing (taking it over); an owner that cannot swing now shows its damage
    // at once.
    void BeginSequence(std::unique_ptr<AttackSequence> sequence, float now);
    void QueueSkillSequence(std::unique_ptr<SkillSequence> sequence);
    // A damage report; false when no swing knew the id and the hit was shown at once.
    bool AddDamage(std::int16_t sequenceId, std::int16_t subId, std::uint32_t flags,
                   std::uint16_t target, std::uint32_t hpSerial, std::uint32_t hp, std::uint8_t show);
    // The per-frame step of the queued swings.
    void Update(float now);
    // Applies the damage of every swing that has it (mode 1: all of it) and deletes all
    // swings.
    void ApplyAllPending(int mode);
    // Shows what is pending and ends the swing.
    void EndSequence();
    // Applies the oldest skill use; with `remove` it is deleted too.
    bool EndSkillSequence(Char* owner, bool remove, bool check);
    // The newest swing's damage becomes `damage` (nothing without a queued swing).
    void ReplaceSkillDamage(DamageInfoList damage);
    // The swing begun last, or null.
    AttackSequence* GetCurrentSequence() {
        return m_kAttacks.empty() ? nullptr : m_kAttacks.back().get();
    }
    // Gives up the swing begun last when the server never reported its damage (a swing
    // with damage keeps it, for the pending damage to land).
    void DropCurrentSequence();
    // The killer's pending damage on `dead` takes its death: a pending record that already
    // kills defers the death, else the first shown record aimed at it becomes the killing
    // blow (death bit, HP 0) and `dead` is marked dying. False when no record is aimed
    // at it (the death shows at once).
    bool AssignKillingBlow(Char& dead);
    // Delete without applying.
    void ClearAttackSequences();
    void ClearSkillSequences();
    // Both of the above.
    void StopAndClear();

    std::uint32_t GetQueuedCount() const { return static_cast<std::uint32_t>(m_kAttacks.size()); }
    std::uint32_t GetSkillCount() const { return static_cast<std::uint32_t>(m_kSkills.size()); }
    bool HasSkillSequence(std::int16_t sequenceId) const {
        return const_cast<AttackSequenceManager*>(this)->FindSkillSequence(sequenceId) != nullptr;
    }
    // The queued skill use of the sequence id, or null.
    SkillSequence* FindSkillSequence(std::int16_t sequenceId) {
        for (const auto& skill : m_kSkills) {
            if (skill->m_sSequenceId == sequenceId) {
                return skill.get();
            }
        }
        return nullptr;
    }
    // The handle of the newest queued swing's target; 0xFFFF when none.
    std::uint16_t GetLastTarget() const { return m_usLastTarget; }
    std::int32_t GetDroppedCount() const { return m_iDroppedCount; }
    float GetRate() const { return m_fRate; }
    float GetRateTarget() const { return m_fRateTarget; }
    bool IsWaitingForHit() const { return m_ucWaitingForHit != 0; }
    AttackSequence* GetOldestSequence() {
        return m_kAttacks.empty() ? nullptr : m_kAttacks.front().get();
    }

protected:
    // Starts the oldest swing: the owner swings at its first target and the animation
    // speed is fitted to the server's hit time.
    void StartHeadSequence(float now);
    void ApplyAndDropHead(int mode);
    // The oldest skill use lands: directly, or a projectile skill launches its effect
    // carrying the damage.
    bool ApplySkillSequenceHit(Char* owner, SkillSequence& skill, int mode);
    // A skill's projectile from the owner to the target carrying (a copy of) the damage,
    // and the skill's sound at the owner's shot point. False when nothing flies: no
    // effect name, target or effect manager, or a refused launch.
    static bool LaunchSkillShot(Char* owner, Char* target, const SkillProjectileView& view,
                                const DamageInfoList& damage, bool rightHand);
    // Plain speed, no hit awaited.
    void ResetSpeed();

    std::list<std::unique_ptr<AttackSequence>> m_kAttacks;
    std::list<std::unique_ptr<SkillSequence>> m_kSkills;
    float m_fRate = 1.0f;
    float m_fRateTarget = 1.0f;
    std::int32_t m_iStartCode = 0;
    std::uint8_t m_ucSequencesBusy = 0;
    std::uint16_t m_usLastTarget = 0xFFFF;
    std::int32_t m_iDroppedCount = 0;
    std::int32_t m_iSerialCounter = 0;
    float m_fArmTime = 100.0f;
    std::uint8_t m_ucArmed = 0;
    std::uint8_t m_ucWaitingForHit = 0;
};
