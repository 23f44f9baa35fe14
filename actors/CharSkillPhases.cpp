// A skill the server starts for a char runs as a small phase machine: an optional
// cast-start action, an optional cast loop that waits for the hold, then the execute
// action whose "Hit" text keys release the skill's queued damage or launch its projectile.

#include "actors/Char.h"
#include "data/LearnedSkills.h"
#include "data/SkillTables.h"
#include "engine/animation/NiControllerSequence.h"

namespace {

// ActiveSkillView fields of the phases (the projectile's are SkillProjectileView's).
constexpr std::size_t kSkillViewHasCastStart = 87;
// The three action names lie back to back, each kSkillViewNameSize long: 95 + 32 = 127 and 127 +
// 32 = 159. A change to one offset or to the size moves the others.
constexpr std::size_t kSkillViewCastStart = 95;
constexpr std::size_t kSkillViewLoop = 127;
constexpr std::size_t kSkillViewExecute = 159;
constexpr std::size_t kSkillViewNameSize = 32;
// ActiveSkill fields.
constexpr std::size_t kSkillMoving = 192;
constexpr std::size_t kSkillCastTime = 203;
constexpr std::size_t kSkillKind = 531;
constexpr std::size_t kSkillMultiHit = 669;
constexpr std::int32_t kSkillChargeA = 36;
constexpr std::int32_t kSkillChargeB = 38;
constexpr std::uint32_t kSkillHoldType = 67;
constexpr float kSkillChargeArrival = 50.0f;

// A negative id has to be caught before the cast, since -1 would become row id 65535. The empty
// view returned instead tests as false.
ActiveSkillViewInfo SkillPhaseView(std::int32_t id) {
    const ActSkillViewInfoTab* table = ActSkillViewInfoTab::GetInstance();
    return table && id >= 0 ? table->GetRowById(static_cast<std::uint16_t>(id))
                            : ActiveSkillViewInfo();
}

std::string SkillViewName(const DataRow& view, std::size_t offset) {
    return std::string(view.Text(offset, kSkillViewNameSize));
}

bool SkillIsMoving(const ActiveSkillInfo& skill) {
    return skill && skill.U8(kSkillMoving) != 0;
}

} // namespace

// ---- starting --------------------------------------------------------------------------

bool Char::StartSkill(Char* target, const NiPoint3* point, std::uint16_t skillId) {
    // These resets hold even when the start is refused below.
    m_iActionState = 0;
    m_iActionId = 0;
    m_usEmoteId = 0xFFFF;
    if (!IsInSightRange(*GetNodePosition())) {
        return false;
    }
    // The previous skill's sequence is ended before the new id is stored.
    EndSkillSequence(this, true, false);
    const ActiveSkillInfo skill = GetActiveSkillInfo(skillId);
    CancelAction(!SkillIsMoving(skill) && !HasSubStateType(kSkillHoldType));
    if (target) {
        m_usTargetHandle = target->GetHandle();
    }
    // UpdateAttackSequence does nothing without a view row, so the id is stored only once the row
    // is known to exist.
    if (!SkillPhaseView(skillId)) {
        return false;
    }
    m_akActionMgr[0].m_iSkillId = skillId;
    // No clock is at hand here, so phase 0 lets the first update stamp it.
    m_iSkillPhase = 0;
    if (target) {
        FaceChar(target);
    } else if (point) {
        FacePoint(*point);
    }
    // SetActionHold moves the phase on only from a cleared hold, so one left set would leave the
    // new skill waiting in its loop.
    m_ucActionHold = 0;
    SetActionRate(1.0f);
    return true;
}

void Char::OnChaseReport(Char* target, bool ok, std::uint16_t skillId) {
    if (ok) {
        StartSkill(target, nullptr, skillId);
    }
}

void Char::OnMoveReport(float x, float y, bool ok, std::uint16_t skillId) {
    if (ok) {
        // The report carries no height, so the char's own z is used.
        const NiPoint3 point(x, y, m_kNodePosition.z);
        StartSkill(nullptr, &point, skillId);
    }
}

// ---- the phases ------------------------------------------------------------------------

void Char::UpdateAttackSequence(float clock) {
    const std::int32_t skillId = m_akActionMgr[0].m_iSkillId;
    const ActiveSkillViewInfo view = SkillPhaseView(skillId);
    if (!view) {
        return; // only a skill with its view row is started
    }
    const ActiveSkillInfo skill = GetActiveSkillInfo(static_cast<std::uint16_t>(skillId));
    const bool moving = SkillIsMoving(skill);
    const std::string loop = SkillViewName(view, kSkillViewLoop);
    // Each call takes at most one phase step, so a new action is first checked for its end on the
    // next update.
    switch (m_iSkillPhase) {
    case 0:
        m_iSkillPhase = 1;
        m_fSkillStartClock = clock;
        break;
    case 1: {
        // Without a cast start the loop is skipped as well, even if the row names one.
        if (view.I32(kSkillViewHasCastStart) == 0) {
            m_iSkillPhase = 5;
            break;
        }
        if (!PlayNamedAction(SkillViewName(view, kSkillViewCastStart), moving)) {
            EndSkill();
            return;
        }
        const std::uint32_t castTime = skill.U32(kSkillCastTime);
        const std::int32_t delay = GetCastDelay();
        // With a cast time of 1000 and a delay of 500 the rate is 1000 / 1500, about 0.67, so the
        // action takes one and a half times as long. The 64-bit sum keeps large values from
        // wrapping.
        if (castTime > 0 && delay > 0 && !SkillProjectileView::Names(loop)) {
            // The cast-time extension of the held states slows the cast-start down.
            SetActionRate(static_cast<float>(castTime) /
                          static_cast<float>(static_cast<std::int64_t>(delay) + castTime));
        }
        m_iSkillPhase = 2;
        break;
    }
    case 2:
        if (SyncActionSequence()) {
            // The slowed rate must not carry over into the loop or execute action.
            SetActionRate(1.0f);
            m_iSkillPhase = SkillProjectileView::Names(loop) ? 3 : 5;
        }
        break;
    case 3:
        // A loop that cannot be played yet is tried again on the next update, whereas a failed
        // cast start ends the skill.
        if (PlayNamedAction(loop, moving)) {
            m_iSkillPhase = 4;
        }
        break;
    case 4:
        break; // the hold moves it on
    case 5: {
        const std::int32_t kind = skill.I32(kSkillKind);
        const std::string execute = SkillViewName(view, kSkillViewExecute);
        // These two kinds go on to phase 6 even if their execute action does not play; other kinds
        // end here.
        if (kind == kSkillChargeA || kind == kSkillChargeB) {
            PlayNamedAction(execute, false);
        } else if (!PlayNamedAction(execute, moving)) {
            EndSkill();
            return;
        }
        StartWeaponTrail(CurrentActionSeconds());
        // The execute action's keys take the place of any swing's left in the queue.
        ClearActionEffects();
        RestartActionEffects();
        m_ucHitApplied = 0;
        m_iSkillPhase = 6;
        break;
    }
    case 6:
        if (ReadSkillProjectileView(view).m_bProjectile) {
            UpdateProjectileSkillHits();
        } else {
            UpdateSkillHits(skill.I16(kSkillMultiHit) != 0);
        }
        break;
    default:
        break;
    }
}

void Char::UpdateSkillHits(bool multiHit) {
    const bool finished = SyncActionSequence();
    if (SkillHitKeyReached()) {
        m_ucHitApplied = 1;
        // The last argument is true only for the final key: with three queued it is false, false,
        // true. If the call returns false while the action still runs, the key stays and is tried
        // again next update.
        const bool done = EndSkillSequence(this, !multiHit, m_kHitKeys.size() == 1);
        if (done || finished) {
            RemoveActionEffect(0);
        }
        return;
    }
    if (!m_kHitKeys.empty()) {
        return;
    }
    if (finished) {
        EndSkillSequence(this, true, false);
        EndSkill();
        return;
    }
    if (IsDashing()) {
        const NiPoint3 offset = m_kMover.GetTarget() - *GetNodePosition();
        // Height is ignored: an offset of (30, 30, 200) measures about 42 and ends the charge.
        if (NiPoint3(offset.x, offset.y, 0.0f).Length() < kSkillChargeArrival) {
            EndSkill();
        }
    }
}

void Char::UpdateProjectileSkillHits() {
    std::int32_t group = 0;
    GetActionCode(false, &group, nullptr);
    const bool launches =
        group == 300000 || group == 600000 || group == 700000 || IsCollecting();
    // An action outside these groups ends the skill before any launch.
    if (!launches) {
        EndSkillSequence(this, true, false);
        EndSkill();
        return;
    }
    if (SkillHitKeyReached()) {
        RemoveActionEffect(0);
        LaunchSkillProjectile();
        m_ucHitApplied = 1;
    }
    // Before the first launch a finished action does not end the skill here.
    if (m_ucHitApplied && SyncActionSequence()) {
        EndSkill();
    }
}

void Char::LaunchSkillProjectile() {
    const SkillProjectileView view =
        ReadSkillProjectileView(SkillPhaseView(m_akActionMgr[0].m_iSkillId));
    DamageInfoList damage;
    for (const auto& sequence : m_kSkills) {
        damage.AppendCopies(sequence->m_kDamage);
    }
    // The queue is emptied once its damage is copied, so the same damage is not also applied from
    // there.
    m_kSkills.clear();
    if (!LaunchSkillShot(this, FindChar(m_usSkillTarget), view, damage, true)) {
        // Nothing flies: the damage is not lost.
        damage.ApplyAll(this, 1);
    }
}

// ---- the hit keys of the execute action -------------------------------------------------

// The skill's keys are the one hit-key queue (CharHitKeys.cpp). A key counts as reached
// also once the execute action has finished, so that no key of a short action is left.
bool Char::SkillHitKeyReached() {
    if (m_kHitKeys.empty()) {
        return false;
    }
    const NiControllerSequence* sequence = GetCurrentActionSequence();
    // With no current sequence the key counts as reached, so it cannot wait forever.
    return !sequence || sequence->GetLastScaledTime() >= m_kHitKeys.front() ||
           SyncActionSequence();
}

// ---- hold, end and queries ----------------------------------------------------------------

void Char::SetActionHold(std::uint8_t hold) {
    // The stored hold is tested, not the new value. Phase 6 is left alone because going back to 5
    // would replay the execute action.
    if (!m_ucActionHold && m_iSkillPhase != 0 && m_iSkillPhase != 6) {
        m_iSkillPhase = 5;
        SetActionRate(1.0f);
    }
    m_ucActionHold = hold;
}

// Queued damage is not settled here; callers that need it call EndSkillSequence first.
void Char::EndSkill() {
    m_iSkillPhase = 0;
    m_akActionMgr[0].m_iSkillId = -1;
    m_ucActionHold = 0;
    ClearServerPosition();
    ClearActionEffects();
}

bool Char::IsSkillCasting() const {
    return HasActionSkill() && m_iSkillPhase >= 2 && m_iSkillPhase <= 4;
}

bool Char::IsSkillInProgress() const {
    // During the execute action the skill counts only until its last hit key is gone, even if the
    // action still plays.
    return HasActionSkill() && (m_iSkillPhase != 6 || !m_kHitKeys.empty());
}

bool Char::IsCurrentSkillFlagged() const {
    return HasActionSkill() &&
           IsActiveSkillFlagSet(static_cast<std::uint16_t>(m_akActionMgr[0].m_iSkillId));
}
