/*
 * Queues a character's swings and skill sequences, fits the animation speed to the time each swing
 * has, and lands the hits they carry. BeginSequence queues a swing, AddDamage attaches the
 * server's damage to it by sequence id, and Update, run with the current time, starts the head
 * swing, adjusts its rate and applies its hits when the animation ends. Damage that finds no swing
 * lands at once. Skill sequences wait in a second queue and land directly or leave with a
 * projectile. Both queues share the busy flag and the action rate, and the outside effects of a
 * hit go through one set of hooks.
 */
#include "actors/AttackSequenceManager.h"

#include "actors/Char.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "data/SkillTables.h"
#include "effects/EffectMgr.h"
#include "effects/SoundMgr.h"
#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiKFMTool.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::int32_t kAttackSeqDeadGroup = 500000;
// Used as the arm time when no earlier swing is playing: an animation time below 1000 passes the
// check in Update, so the first swing arms without waiting for a restart.
constexpr float kAttackSeqEmptyArmTime = 1000.0f;
// Floor for the time a swing has left; it also keeps the division in Update away from zero.
constexpr float kAttackSeqMinLeft = 0.1f;
constexpr float kAttackSeqCatchUpRate = 5.0f;
constexpr float kAttackSeqRateStep = 0.1f;

// The group stays -1 when GetActionCode does not write one, and -1 matches neither the dead group
// nor a swing group.
std::int32_t AttackSeqGroup(const Char& owner) {
    std::int32_t group = -1;
    owner.GetActionCode(false, &group, nullptr);
    return group;
}

// Lists the action groups in which a swing may be queued. In other groups, the dead group 500000
// among them, BeginSequence lands the hits immediately.
bool AttackSeqCanSwing(std::int32_t group) {
    switch (group) {
    case 100000:
    case 200000:
    case 300000:
    case 400000:
    case 600000:
    case 700000: return true;
    default: return false;
    }
}

// The multi-hit word of the ActiveSkill row.
constexpr std::size_t kAttackSeqMultiHit = 669;

// A missing table or row counts as not multi-hit, so EndSequence then removes the skill sequence.
bool AttackSeqIsMultiHit(std::uint16_t skillId) {
    const ActSkillInfoTab* table = ActSkillInfoTab::GetInstance();
    const ActiveSkillInfo row = table ? table->GetRowById(skillId) : ActiveSkillInfo();
    return row && row.I16(kAttackSeqMultiHit) != 0;
}

float AttackSeqFrameTime() {
    const auto& clock = Char::GetServices().m_kFrameTime;
    return clock ? clock() : 0.0f;
}

// The time the sequence has reached; a sequence that has not run a frame yet stands at
// its start (its time is not set then).
float AttackSeqLastTime(const NiControllerSequence& sequence) {
    const float time = sequence.GetLastScaledTime();
    return time == NiControllerSequence::INVALID_TIME ? 0.0f : time;
}

} // namespace

// ---- one hit ---------------------------------------------------------------------------------

void DamageInfo::Apply(Char* attacker) const {
    // The target is looked up by handle when the hit lands, not when it is queued, so a hit on a
    // character that has gone in the meantime does nothing.
    Char* target = AttackSequenceManager::FindChar(m_usTarget);
    if (!target) {
        return;
    }
    if (static_cast<std::uint32_t>(target->GetHP()) == target->GetMaxHP()) {
        target->SetPreviousHP(target->GetHP());
    }
    // Read before anything below can call Die, so the shake and the text both judge the target as
    // it was when the hit arrived.
    const bool targetDead = AttackSeqGroup(*target) == kAttackSeqDeadGroup;
    if (!(m_uiFlags & (kNoSerial | kSpecialText | kNoDeath)) && !targetDead) {
        target->ShakeOnDamage(m_uiFlags, false);
    }
    const auto& hooks = AttackSequenceManager::GetHooks();
    // A target already in the dead group shows text only for a hit that carries the kill flag.
    const bool textAllowed = (m_uiFlags & kKills) || !targetDead;
    // kNoDeath suppresses the text unless kNoSerial or kTextWithNoDeath is also set; m_ucShow must
    // be set in either case.
    if (m_ucShow && textAllowed &&
        (!(m_uiFlags & kNoDeath) || (m_uiFlags & (kNoSerial | kTextWithNoDeath)))) {
        if (hooks.m_kCombatText) {
            // For special text the mask keeps the low 16 bits and bit 28 of the flags; other hits
            // pass only the bits in kTextMask.
            const std::uint32_t mask = (m_uiFlags & kSpecialText) ? 0x1000FFFFu : kTextMask;
            hooks.m_kCombatText(*target, m_uiFlags & mask);
        }
    }
    if (!(m_uiFlags & (kSpecialText | kNoSound | kNoSerial | kNoDeath)) && hooks.m_kHitSound) {
        hooks.m_kHitSound(attacker, *target);
    }
    // The camera shakes only when the attacker is the player's own character, so hits by others
    // leave the view still.
    if ((m_uiFlags & kCameraShake) && attacker && attacker == static_cast<Char*>(g_pkMainChar) &&
        hooks.m_kCameraShake) {
        hooks.m_kCameraShake();
    }
    // kNoDeath wins over kKills, and a target already in state 3 is not told to die again.
    if (target->GetState() != 3 && (m_uiFlags & kKills) && !(m_uiFlags & kNoDeath)) {
        target->Die();
    }
}

// ---- the hits of one sequence ---------------------------------------------------------------

DamageInfo* DamageInfoList::GetNewestFree() {
    // Searches from the back, so the result is the latest record whose marker is -1, or null when
    // there is none.
    for (auto it = m_kRecords.rbegin(); it != m_kRecords.rend(); ++it) {
        if ((*it)->m_sFreeMarker == -1) {
            return it->get();
        }
    }
    return nullptr;
}

DamageInfo* DamageInfoList::FindLastWithSequence(std::int16_t sequenceId) {
    for (auto it = m_kRecords.rbegin(); it != m_kRecords.rend(); ++it) {
        if ((*it)->m_sSequenceId == sequenceId) {
            return it->get();
        }
    }
    return nullptr;
}

// Clones each record, so the two lists own their hits separately and applying one does not empty
// the other.
void DamageInfoList::AppendCopies(const DamageInfoList& other) {
    for (const auto& record : other.m_kRecords) {
        m_kRecords.push_back(std::make_unique<DamageInfo>(*record));
    }
}

void DamageInfoList::Add(std::uint32_t flags, std::uint16_t target, std::uint32_t hpSerial,
                         std::uint32_t hp, std::uint8_t show, bool reuse, std::int16_t sequenceId) {
    DamageInfo* record = nullptr;
    // With sequence id -1, a hit on the same target as the newest record overwrites that record.
    // Two such calls for target 7 leave one record with the second call's values; a different
    // target in between prevents the merge.
    if (!m_kRecords.empty() && sequenceId == -1 && m_kRecords.back()->m_usTarget == target) {
        record = m_kRecords.back().get();
    } else {
        // With reuse set a free record is overwritten in place, so the hit takes that record's
        // position in the landing order; otherwise it goes to the back.
        record = reuse ? GetNewestFree() : nullptr;
        if (!record) {
            m_kRecords.push_back(std::make_unique<DamageInfo>());
            record = m_kRecords.back().get();
        }
        record->m_sSequenceId = sequenceId;
    }
    record->m_uiFlags = flags;
    record->m_usTarget = target;
    record->m_uiHP = hp;
    record->m_uiHPSerial = hpSerial;
    record->m_ucShow = show;
    // The guild-war serial rules join here with the guild work (GuildTask); the target
    // frame of the selected target follows with the target window.
    if (Char* victim = AttackSequenceManager::FindChar(target); victim && !(flags & DamageInfo::kNoSerial)) {
        // The target's counter is updated when the damage is added, before the hit lands. The
        // serial is cut to 16 bits here, so 65537 is passed as 1, while the record keeps the full
        // value.
        victim->SetSyncCounter(static_cast<std::uint16_t>(hpSerial), static_cast<std::int32_t>(hp));
    }
}

// Lands hits from the front. A nonzero mode empties the list and returns true. Mode 0 stops after
// the first hit that is shown or whose serial is not kSerialExtra: with a silent extra, then two
// shown hits, one call lands the extra and the first shown hit, returns true and leaves the last.
// In mode 0 false means the list ran out before such a hit.
bool DamageInfoList::ApplyAll(Char* owner, int mode) {
    while (!m_kRecords.empty()) {
        // The record leaves the list before it is applied, so the list holds only hits still to
        // land while Apply runs.
        const std::unique_ptr<DamageInfo> record = std::move(m_kRecords.front());
        m_kRecords.pop_front();
        record->Apply(owner);
        if (mode == 0 && (record->m_ucShow || record->m_uiHPSerial != DamageInfo::kSerialExtra)) {
            return true;
        }
    }
    return mode != 0;
}

// ---- the manager ---------------------------------------------------------------------------

AttackSequenceManager::Hooks& AttackSequenceManager::GetHooks() {
    // One set of hooks serves all managers, so a change made through any of them is seen by the
    // rest.
    static Hooks hooks;
    return hooks;
}

Char* AttackSequenceManager::FindChar(std::uint16_t handle) {
    // When this hook is set it replaces the character manager completely, even if it returns null.
    if (const auto& find = GetHooks().m_kFindChar) {
        return find(handle);
    }
    const CharacterManager* manager = CharacterManager::GetInstance();
    return manager ? manager->FindByHandle(handle) : nullptr;
}

AttackSequenceManager::~AttackSequenceManager() = default;

bool AttackSequenceManager::ApplySequenceHit(AttackSequence& sequence, int mode) {
    // The hit lands directly; a Char's ranged swings fly instead (Char::ApplySequenceHit).
    return sequence.m_kDamage.ApplyAll(GetOwner(), mode);
}

void AttackSequenceManager::BeginSequence(std::unique_ptr<AttackSequence> sequence, float now) {
    if (!sequence) {
        return;
    }
    Char* owner = GetOwner();
    // An owner that cannot swing would never play this sequence to its end, so mode 1 lands all
    // its hits now and the sequence is not queued.
    if (owner && !AttackSeqCanSwing(AttackSeqGroup(*owner))) {
        sequence->m_kDamage.ApplyAll(owner, 1);
        return;
    }
    m_ucSequencesBusy = 1;
    if (owner && owner->IsMob()) {
        sequence->m_ucFinishAtEnd = 1;
    }
    if (const DamageInfo* first = sequence->m_kDamage.GetFirst()) {
        // Update watches this handle to notice that the target has died or gone.
        m_usLastTarget = first->m_usTarget;
        if (first->m_uiFlags & DamageInfo::kKills) {
            sequence->m_ucFinishAtEnd = 1;
        }
    }
    if (m_kAttacks.empty()) {
        m_fArmTime = kAttackSeqEmptyArmTime;
    }
    // The size is tested before the push. Above the limit, the oldest swing without damage makes
    // room; if damage has arrived for every queued swing, the new one is not queued.
    if (m_kAttacks.size() > static_cast<std::size_t>(kMaxQueued)) {
        const auto undamaged = std::find_if(m_kAttacks.begin(), m_kAttacks.end(),
                                            [](const auto& queued) { return !queued->m_ucDamageArrived; });
        if (undamaged == m_kAttacks.end()) {
            return;
        }
        m_kAttacks.erase(undamaged);
    }
    sequence->m_iSerial = m_iSerialCounter++;
    m_kAttacks.push_back(std::move(sequence));
    static_cast<void>(now);
}

void AttackSequenceManager::QueueSkillSequence(std::unique_ptr<SkillSequence> sequence) {
    if (sequence) {
        m_ucSequencesBusy = 1;
        m_kSkills.push_back(std::move(sequence));
    }
}

bool AttackSequenceManager::AddDamage(std::int16_t sequenceId, std::int16_t subId, std::uint32_t flags,
                                      std::uint16_t target, std::uint32_t hpSerial, std::uint32_t hp,
                                      std::uint8_t show) {
    // The oldest swing still holding id -1 takes the incoming id and is marked as answered, which
    // ends the call. Only when no swing waits for an id are the queued ids compared.
    for (const auto& queued : m_kAttacks) {
        if (queued->m_sSequenceId == -1) {
            queued->m_sSequenceId = sequenceId;
            queued->m_ucDamageArrived = 1;
            return true;
        }
    }
    for (const auto& queued : m_kAttacks) {
        if (queued->m_sSequenceId != sequenceId) {
            continue;
        }
        queued->m_ucDamageArrived = 1;
        Char* owner = GetOwner();
        // A ranged swing first fills its newest free record and adds one only when none is free. A
        // melee swing passes subId as the record's sequence id, so its hits merge by target only
        // when subId is -1.
        if (owner && owner->IsRangedAttacker()) {
            // The flying projectile of this id takes the hit once projectiles exist
            // (EffectMgr); until then the swing's own list keeps it.
            if (DamageInfo* free = queued->m_kDamage.GetNewestFree()) {
                free->m_uiFlags = flags;
                free->m_usTarget = target;
                free->m_uiHPSerial = hpSerial;
                free->m_uiHP = hp;
                free->m_ucShow = show;
            } else {
                queued->m_kDamage.Add(flags, target, hpSerial, hp, show, subId != 0, -1);
            }
        } else {
            queued->m_kDamage.Add(flags, target, hpSerial, hp, show, true, subId);
        }
        return true;
    }
    // No queued swing has this id. The hit still goes through Add, so the target's counter is
    // updated, and the single record then lands at once. The false result tells the caller that no
    // swing took it.
    DamageInfoList now;
    now.Add(flags, target, hpSerial, hp, show, subId != 0, -1);
    now.ApplyAll(GetOwner(), 0);
    return false;
}

void AttackSequenceManager::StartHeadSequence(float now) {
    Char* owner = GetOwner();
    NiActorManager* actor = GetActor();
    // Calling this again for a started head is harmless; Update clears m_ucStarted when it wants
    // the speed fitted anew.
    if (m_kAttacks.empty() || m_kAttacks.front()->m_ucStarted || !owner || !actor) {
        return;
    }
    AttackSequence& head = *m_kAttacks.front();
    owner->ApplyDeferredEquipment();
    if (const DamageInfo* first = head.m_kDamage.GetFirst()) {
        owner->StartAttackOn(FindChar(first->m_usTarget), owner->GetWeaponHitKind(head.m_ucSwingKind));
    } else if (owner->IsRangedAttacker()) {
        // A ranged head without a damage record has no target to shoot at and is removed. The
        // queue can therefore be empty on return, and callers must check before touching the head.
        m_kAttacks.pop_front();
        return;
    }
    if (NiKFMTool* kfm = actor->GetKFMTool()) {
        const std::int32_t code = owner->GetActionCode(false, nullptr, nullptr);
        float length = 0.0f;
        if (const NiControllerSequence* sequence = owner->FindActionSequence(static_cast<std::uint32_t>(code))) {
            length = sequence->GetEndKeyTime();
        }
        // Without an overlay action, the blend into the target sequence also takes up time, so it
        // counts towards the length to be played.
        if (owner->GetOverlayCode() == Char::kNoCode) {
            if (const NiKFMTool::Transition* transition =
                    kfm->GetTransition(actor->GetCurrentSequenceID(), actor->GetTargetSequenceID())) {
                length += std::max(transition->m_fDuration, 0.0f);
            }
        }
        // The swing's duration counts from its start time, not from now. With duration 1.0,
        // started 0.25 ago, 0.75 is left; a length of 1.5 then gives a rate of 2.0 before the
        // clamp.
        float left = head.m_fDuration - (now - head.m_fStartTime);
        if (left < 0.0f) {
            left = kAttackSeqMinLeft;
        }
        m_fRate = std::clamp(length / left, kMinRate, kMaxRate);
        // Rate and target start equal, so Update does not ease away from the fitted speed until it
        // sets a new target.
        m_fRateTarget = m_fRate;
        SetActionRate(m_fRate);
        head.m_ucStarted = 1;
        // Update compares the running action with this code to detect that the action changed
        // under the swing.
        m_iStartCode = code;
    }
}

// The queue must not be empty. The head is taken off before its hits land, so code reached from
// the hit no longer sees it in the queue.
void AttackSequenceManager::ApplyAndDropHead(int mode) {
    std::unique_ptr<AttackSequence> head = std::move(m_kAttacks.front());
    m_kAttacks.pop_front();
    ApplySequenceHit(*head, mode);
}

void AttackSequenceManager::Update(float now) {
    m_ucWaitingForHit = 0;
    Char* owner = GetOwner();
    // The running action's shake events, whether or not a swing waits.
    if (owner) {
        owner->DoOscillation();
    }
    NiActorManager* actor = GetActor();
    // While an action skill runs the swings stay queued untouched; their time still passes, so
    // they are fitted to a shorter remainder afterwards.
    if (m_kAttacks.empty() || !owner || !actor || owner->HasActionSkill()) {
        return;
    }
    // With the target dead, gone or unset, the newest swing is marked to finish when its animation
    // ends instead of being held for a follow-up.
    if (m_usLastTarget != 0xFFFF) {
        const Char* target = FindChar(m_usLastTarget);
        if (!target || target->IsKilled()) {
            m_kAttacks.back()->m_ucFinishAtEnd = 1;
            m_usLastTarget = 0xFFFF;
        }
    } else {
        m_kAttacks.back()->m_ucFinishAtEnd = 1;
    }
    const std::int32_t code = owner->GetActionCode(false, nullptr, nullptr);
    NiControllerSequence* sequence = owner->FindActionSequence(static_cast<std::uint32_t>(code));
    if (!sequence) {
        return;
    }
    StartHeadSequence(now);
    // StartHeadSequence may have removed a ranged head without damage.
    if (m_kAttacks.empty()) {
        return;
    }
    const bool animating = sequence->GetState() == NiControllerSequence::ANIMATING;
    if (!m_ucArmed) {
        // Until the swing's animation has started again (its time fell below the arm
        // time) it plays at the plain speed; the fitted speed holds from then on.
        if (AttackSeqLastTime(*sequence) < m_fArmTime) {
            m_ucArmed = 1;
        } else {
            m_fRate = m_fRateTarget = 1.0f;
        }
    } else if (!animating) {
        // An armed swing whose animation is not running falls back to plain speed, so the old
        // fitted rate does not carry over.
        m_fRate = m_fRateTarget = 1.0f;
    } else if (code != m_iStartCode) {
        // The action changed during the swing, so the rate was fitted to the wrong length.
        // Clearing the flag makes StartHeadSequence measure the new action against the time left.
        m_kAttacks.front()->m_ucStarted = 0;
        StartHeadSequence(now);
        if (m_kAttacks.empty()) {
            return;
        }
    }
    // Taken only here, because the calls above can remove the head and would leave an earlier
    // reference dangling.
    AttackSequence& head = *m_kAttacks.front();
    const bool melee = !owner->IsRangedAttacker();
    if (m_kAttacks.size() == 1) {
        float remaining = sequence->GetEndKeyTime() - AttackSeqLastTime(*sequence);
        // True when the damage has arrived or the owner is ranged; a melee swing still without
        // damage is flagged as waiting for its hit instead.
        if (!(!head.m_ucDamageArrived && melee)) {
            if (remaining < 0.0f) {
                // The last swing is over: the arming state and speed are reset before its hits
                // land, so the next swing starts as it would in an empty queue.
                if (head.m_ucFinishAtEnd) {
                    m_fArmTime = kAttackSeqEmptyArmTime;
                    m_ucArmed = 0;
                    m_fRate = m_fRateTarget = 1.0f;
                    SetActionRate(1.0f);
                    ApplyAndDropHead(1);
                    return;
                }
                ++m_iDroppedCount;
                remaining = 0.0f;
            }
        } else {
            m_ucWaitingForHit = 1;
        }
        const float left = std::max(head.m_fDuration - (now - head.m_fStartTime), kAttackSeqMinLeft);
        // Spreads the rest of the animation over the time left. At 0.6 of a 1.2 animation, with
        // 0.3 left, the target is 0.6 / 0.3 = 2.0.
        m_fRateTarget = std::max(remaining, 0.0f) / left;
    } else {
        // Other swings are waiting, so a melee head whose damage has not arrived gives up its
        // place rather than hold them back.
        if (!head.m_ucDamageArrived && melee) {
            m_kAttacks.pop_front();
            ++m_iDroppedCount;
            StartHeadSequence(now);
            return;
        }
        if (!animating || AttackSeqLastTime(*sequence) >= sequence->GetEndKeyTime()) {
            m_ucArmed = 0;
            // The next swing arms once the animation time falls below this value. If this one
            // ended at 1.2, a time still at 1.2 or more means the animation has not restarted.
            m_fArmTime = AttackSeqLastTime(*sequence);
            ApplyAndDropHead(1);
            ++m_iDroppedCount;
            StartHeadSequence(now);
            return;
        }
        // The head is still playing with others behind it, so it is hurried towards five times the
        // plain speed.
        m_fRateTarget = kAttackSeqCatchUpRate;
    }
    // The rate only eases upwards, closing a tenth of the gap per update: from 1.0 towards 5.0 it
    // goes to 1.4, then 1.76. A lower target leaves the rate as it is.
    if (m_fRateTarget > m_fRate) {
        m_fRate += (m_fRateTarget - m_fRate) * kAttackSeqRateStep;
    }
    SetActionRate(m_fRate);
}

// Empties the swing queue. Mode 1 lands the hits of every swing; any other mode lands only those
// whose damage has arrived and discards the rest.
void AttackSequenceManager::ApplyAllPending(int mode) {
    while (!m_kAttacks.empty()) {
        std::unique_ptr<AttackSequence> head = std::move(m_kAttacks.front());
        m_kAttacks.pop_front();
        if (mode == 1 || head->m_ucDamageArrived) {
            ApplySequenceHit(*head, 1);
        }
    }
}

void AttackSequenceManager::EndSequence() {
    // Swings with arrived damage land first, wherever they stand in the queue. Applying them in
    // mode 1 takes the hits out of their lists, so the second pass does not land them twice.
    for (const auto& queued : m_kAttacks) {
        if (queued->m_ucDamageArrived) {
            ApplySequenceHit(*queued, 1);
        }
    }
    ApplyAllPending(1);
    // A multi-hit skill keeps its sequence for its next hits; a plain one ends here.
    const bool multiHit = !m_kSkills.empty() && AttackSeqIsMultiHit(m_kSkills.front()->m_usSkillId);
    // A multi-hit skill is not removed, so it is applied in mode 0 and at most one counted hit
    // lands per call.
    EndSkillSequence(GetOwner(), !multiHit, false);
    // A linked looping action keeps its own speed (with the action-link work, ActionMgr).
    ResetSpeed();
}

// Applies the oldest skill sequence. With remove set all its hits go and it leaves the queue.
// Otherwise false is returned only when check is set and either no counted hit landed or hits
// remain: two shown hits queued and one landed gives false, so the caller knows the skill is not
// finished.
bool AttackSequenceManager::EndSkillSequence(Char* owner, bool remove, bool check) {
    if (!owner || m_kSkills.empty()) {
        return true;
    }
    SkillSequence& oldest = *m_kSkills.front();
    const bool applied = ApplySkillSequenceHit(owner, oldest, remove ? 1 : 0);
    if (remove) {
        m_kSkills.pop_front();
        return true;
    }
    return !(check && (!applied || !oldest.m_kDamage.IsEmpty()));
}

bool AttackSequenceManager::ApplySkillSequenceHit(Char* owner, SkillSequence& skill, int mode) {
    const ActSkillViewInfoTab* views = ActSkillViewInfoTab::GetInstance();
    const SkillProjectileView view =
        ReadSkillProjectileView(views ? views->GetRowById(skill.m_usSkillId) : ActiveSkillViewInfo());
    if (!view.m_bProjectile) {
        return skill.m_kDamage.ApplyAll(owner, mode);
    }
    // A projectile skill sends all its queued damage with its effect; the hits land when
    // it arrives. Without an effect, a target or a launch the damage lands now, so none
    // is lost.
    if (skill.m_kDamage.IsEmpty()) {
        // Nothing to send counts as success; this test also protects the GetFirst call below.
        return true;
    }
    Char* target = FindChar(skill.m_kDamage.GetFirst()->m_usTarget);
    if (!LaunchSkillShot(owner, target, view, skill.m_kDamage, false)) {
        return skill.m_kDamage.ApplyAll(owner, 1);
    }
    // The launched effect now carries these hits, so they must leave the list or a later call
    // would land them again.
    skill.m_kDamage.DeleteAll();
    return true;
}

bool AttackSequenceManager::LaunchSkillShot(Char* owner, Char* target, const SkillProjectileView& view,
                                            const DamageInfoList& damage, bool rightHand) {
    // The launch sound depends only on the owner and the view, so it plays even when no projectile
    // can start.
    if (SoundMgr* sounds = SoundMgr::GetInstance(); sounds && owner && view.HasSound()) {
        sounds->PlaySoundAt(view.m_kSound.c_str(), owner->GetShotPoint());
    }
    EffectMgr* effects = EffectMgr::GetInstance();
    if (!view.HasEffect() || !owner || !target || !effects) {
        // False means the shot did not leave, so the caller still has to land the damage itself.
        return false;
    }
    return effects->LaunchProjectile(view.m_kEffect.c_str(), view.m_kHitEffect.c_str(),
                                     view.m_kHitSound.c_str(), owner, target, AttackSeqFrameTime(),
                                     static_cast<float>(view.m_uiSpeed), &damage, view.m_uiAimKind,
                                     rightHand);
}

// Works on the newest queued swing, not on the skill queue. Its former hits are replaced, not
// landed.
void AttackSequenceManager::ReplaceSkillDamage(DamageInfoList damage) {
    if (!m_kAttacks.empty()) {
        m_kAttacks.back()->m_kDamage = std::move(damage);
    }
}

void AttackSequenceManager::DropCurrentSequence() {
    // Only the newest swing can be withdrawn, and only before its damage arrives; after that it
    // stays so its hits still land.
    if (!m_kAttacks.empty() && !m_kAttacks.back()->m_ucDamageArrived) {
        m_kAttacks.pop_back();
    }
}

// Makes sure a queued hit carries this character's death. If one already kills, nothing changes.
// Otherwise the first shown hit on the character becomes the killing one, swings being searched
// before skills. False means no queued hit can carry the death, so the caller must handle it.
bool AttackSequenceManager::AssignKillingBlow(Char& dead) {
    const std::uint16_t handle = dead.GetHandle();
    DamageInfo* blow = nullptr;
    bool killing = false;
    // Returning true stops the search. A shown hit is only remembered, because a later record may
    // already have the kill flag: with shown hits A and B and no killer, the search runs to the
    // end and A is chosen.
    auto look = [&](DamageInfo& record) {
        if (record.m_usTarget != handle) {
            return false;
        }
        if (record.m_uiFlags & DamageInfo::kKills) {
            killing = true;
            return true;
        }
        if (!blow && record.m_ucShow) {
            blow = &record;
        }
        return false;
    };
    for (const auto& swing : m_kAttacks) {
        if (swing->m_kDamage.AnyOf(look)) {
            break;
        }
    }
    if (!killing) {
        for (const auto& skill : m_kSkills) {
            if (skill->m_kDamage.AnyOf(look)) {
                break;
            }
        }
    }
    if (killing) {
        return true;
    }
    if (!blow) {
        return false;
    }
    blow->m_uiFlags |= DamageInfo::kKills;
    blow->m_uiHP = 0;
    // Marked as killed now, although Die is called only when the blow lands; Update reads this
    // through IsKilled and lets the last swing finish.
    dead.SetKilled(true);
    return true;
}

void AttackSequenceManager::ResetSpeed() {
    m_fRate = m_fRateTarget = 1.0f;
    SetActionRate(1.0f);
    m_ucWaitingForHit = 0;
}

// Discards the queued hits without landing them. Where they still matter, EndSequence or
// ApplyAllPending has to run first.
void AttackSequenceManager::ClearAttackSequences() {
    m_kAttacks.clear();
    m_ucSequencesBusy = 0;
    ResetSpeed();
}

void AttackSequenceManager::ClearSkillSequences() {
    m_kSkills.clear();
    m_ucSequencesBusy = 0;
    ResetSpeed();
}

// Drops both queues and their hits, unlike EndSequence, which lands the swings' hits before it
// resets the speed.
void AttackSequenceManager::StopAndClear() {
    ClearAttackSequences();
    ClearSkillSequences();
}
