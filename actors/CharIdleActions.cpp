// The everyday actions of a Char on top of the action playback: standing and battle idle,
// walking and running, the damage reactions and shake, returning to idle (on request and
// every frame), cancelling, stopping and facing, the emote state machine, the lower-body
// loop under a moving skill, the look blend, moving to a point, and the hit and shot
// points.
//
// Emote states: 0 none, 1 start action playing, 2 frozen, 3 loop action playing,
// 4 suspended.

#include "actors/ActionInfoSet.h"
#include "actors/Char.h"
#include "data/ActionViewTable.h"
#include "data/ActorTables.h"
#include "data/SkillTables.h"
#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/core/NiNode.h"
#include "engine/core/RandomMath.h"
#include "world/FieldScene.h"
#include "world/WdFadeNode.h"

#include <algorithm>
#include <cmath>

namespace {

// Chooses and starts the standing, moving, reaction and emote actions of a char, and brings it
// back to idle when they end. A code is the sum of a group, a sub-group and a variation, and much
// of the logic compares only the first two. Emotes share m_iActionState, m_iActionId and
// m_usEmoteId: GetStanceCode picks the row, StartAction plays it, and UpdateWeaponVisibility,
// called repeatedly, moves it on to its loop or back to idle. ClearMoveTarget resets these three
// fields, so moving, sitting or standing up drops a running emote. UpdateIdleReturn polls the
// other actions and hands finished ones to ReturnToIdle.
constexpr std::int32_t kIdleGroup = 100000;
constexpr std::int32_t kMoveGroup = 200000;
constexpr std::int32_t kReactionGroup = 400000;
constexpr std::int32_t kDeathGroup = 500000;
constexpr std::int32_t kNoEmote = 0xFFFF;
// ActionViewInfo row offsets.
constexpr std::size_t kEmoteStartRow = 65;
constexpr std::size_t kEmoteCode = 105;
constexpr std::size_t kEmoteLoopCode = 109;
// MobViewInfo: the shake id of a mob hit.
constexpr std::size_t kMobViewShake = 178;
// Link nodes of the shape.
constexpr int kChestLink = 5;
constexpr int kWeaponLink = 12;
constexpr int kOtherWeaponLink = 11;
// The look-pose codes: yaw pair, pitch pair.
constexpr std::uint32_t kLookCodes[4] = {203020, 203010, 203030, 203040};

// Integer division cuts off the last four digits: 203020 becomes 20 and then 200000. A negative
// code gives -1, which matches no group.
std::int32_t CharIdleGroupOf(std::int32_t code) {
    return code < 0 ? -1 : code / 10000 * 10000;
}

// Drops the last two digits and takes off the group: 203020 becomes 203000 and leaves 3000.
std::int32_t CharIdleSubOf(std::int32_t code) {
    return code < 0 ? -1 : code / 100 * 100 - CharIdleGroupOf(code);
}

// A missing sequence counts as finished, so an emote without one does not wait for an end that
// cannot come.
bool CharIdleSequenceFinished(const NiControllerSequence* sequence) {
    return !sequence || sequence->GetState() == NiControllerSequence::INACTIVE ||
           sequence->GetLastScaledTime() >= sequence->GetEndKeyTime();
}

} // namespace

// ---- idle, movement and reactions -------------------------------------------------------

bool Char::PlayIdle() {
    // This runs before the refusals below, so even a call that returns false ends the emote state.
    // Only the suspended state 4 survives it.
    if (m_iActionState != 4) {
        m_iActionState = 0;
    }
    if (IsGatherObject() || m_kJump.IsJumping() || m_ucState == 3) {
        return false;
    }
    if (GetClassId() == 0) {
        PlayStandAction();
        return true;
    }
    m_fClockRate = 1.0f;
    // Idle kind 1 is the battle idle; PlayRideIdle handles it for chars on foot as well.
    if (m_iIdleKind == 1) {
        return PlayRideIdle();
    }
    PlayStandAction();
    return true;
}

bool Char::PlayRideIdle() {
    if (IsRiding()) {
        // A ride pet idles beside its rider; a vehicle seat plays nothing here.
        return PlayRideCode(m_aiRideCodes[0], false, true);
    }
    const ActionMgr& actions = m_akActionMgr[0];
    std::int32_t group = -1;
    GetActionCode(false, &group, nullptr);
    // A player's skill action in these two groups is not replaced by the idle. At most the
    // lower-body loop is started, at the time the overlay has reached, and once the overlay has
    // run past its length nothing is played.
    if (IsPlayerType() && actions.m_iSkillId >= 0 &&
        GetActiveSkillInfo(static_cast<std::uint16_t>(actions.m_iSkillId)) &&
        (group == 600000 || group == 700000)) {
        NiControllerSequence* overlay =
            m_iOverlayCode == kNoCode ? nullptr
                                      : FindActionSequence(static_cast<std::uint32_t>(m_iOverlayCode));
        if (overlay) {
            const float length = overlay->GetEndKeyTime() - overlay->GetBeginKeyTime();
            if (overlay->GetLastScaledTime() <= length) {
                return PlayHitReaction(overlay->GetLastScaledTime());
            }
        }
        return false;
    }
    return PlayActionGroup(kIdleGroup, 2000);
}

// Starts a lower-body loop at a point that fits the given time. It returns false without an actor
// manager or the chosen sequence, or while one of the three loops is still active.
bool Char::PlayHitReaction(float time) {
    static constexpr std::int32_t kLoops[3] = {103000, 104000, 105000};
    // The cast to unsigned comes before the modulo, so the index stays within 0 to 2.
    std::int32_t code = kLoops[static_cast<std::uint32_t>(ProjectRand()) % 3];
    const ActionMgr& actions = m_akActionMgr[0];
    if (actions.m_iSkillId >= 0 && IsMovingSkill()) {
        const ActiveSkillInfo skill = GetActiveSkillInfo(static_cast<std::uint16_t>(actions.m_iSkillId));
        if (skill) {
            // With a moving skill the skill's row decides: a zero at 188 picks between 103000 and
            // 104000, anything else gives 105000. Kinds 36 and 38 override both with 102000.
            code = skill.I32(188) == 0 ? kLoops[static_cast<std::uint32_t>(ProjectRand()) % 2]
                                       : 105000;
            const std::uint32_t kind = skill.U32(531);
            if (kind == 36 || kind == 38) {
                code = 102000;
            }
        }
    }
    NiActorManager* manager = m_spActorManager;
    if (!manager) {
        return false;
    }
    bool anyActive = false;
    // The loop does not stop at the first active sequence, because all three must be set to clamp.
    // 102000 is not in the list, so its own activity does not block a start.
    for (const std::int32_t loop : kLoops) {
        if (NiControllerSequence* sequence = FindActionSequence(static_cast<std::uint32_t>(loop))) {
            sequence->SetCycleType(NiControllerSequence::CLAMP);
            anyActive = anyActive || sequence->GetState() != NiControllerSequence::INACTIVE;
        }
    }
    NiControllerSequence* chosen = FindActionSequence(static_cast<std::uint32_t>(code));
    if (!chosen || anyActive) {
        return false;
    }
    const float length = chosen->GetEndKeyTime() - chosen->GetBeginKeyTime();
    if (time < length) {
        chosen->SetTimeOffset(NiControllerSequence::INVALID_TIME);
        chosen->SetBeginKeyTime(0.0f);
        manager->SetTargetSequence(static_cast<std::uint32_t>(code));
        // UpdateIdleReturn reads this code; subs 3000 to 5000 tell it that a lower-body loop is
        // left over and must give way to idle after the skill.
        m_iCurrentCode = code;
        return true;
    }
    // The loop starts part of the way in. With a length of 2, a time of 3 begins at 1; a time of 5
    // gives 3, which is over the length, so one length comes off and it also begins at 1.
    float begin = time - length;
    if (begin > length) {
        begin -= length;
    }
    chosen->SetBeginKeyTime(begin);
    manager->SetTargetSequence(static_cast<std::uint32_t>(code));
    return true;
}

bool Char::PlayDead() {
    m_fClockRate = 1.0f;
    return PlayActionGroup(kDeathGroup, 1000);
}

// Resets the action clock and the current entry, then plays the idle that fits the char's state.
// Gathering objects leave early with code 400 or 100, and the dead and those with a ride model get
// their own pose instead of the idle.
void Char::ReturnToIdle(bool battle) {
    if (IsGatherObject()) {
        PlayAction(m_ucState == 3 ? 400 : 100, false, false);
        return;
    }
    m_fClockRate = 1.0f;
    m_akActionMgr[0].Restart(FrameTime());
    m_fActorClock = 0.0f;
    ClearCurrentAction();
    // NPCs get the 1000 idle even when battle is asked for.
    const std::int32_t sub = battle && !IsNpc() ? 2000 : 1000;
    if (const std::uint8_t* entry = FindActionEntry(kIdleGroup, sub)) {
        m_akActionMgr[0].m_pucCurrentEntry = entry;
        m_akActionMgr[0].m_iEntryCode = ActionInfoRecord(entry).GetActionCode();
    }
    // MakeActionCode supplies only the last part. If it returned 10 for the battle idle, the code
    // would be 100000 + 2000 + 10 = 102010.
    const std::int32_t code = kIdleGroup + sub + MakeActionCode(kIdleGroup, sub);
    NiActorManager* manager = m_spActorManager;
    if (!manager) {
        return;
    }
    if (m_ucState == 3) {
        PlayDead();
        // Updating the manager to the end key time puts the body straight into the last pose, so
        // it does not fall a second time.
        if (const NiControllerSequence* dead = GetCurrentActionSequence()) {
            manager->Update(dead->GetEndKeyTime());
        }
        return;
    }
    if (m_bHasRideModel) {
        PlayPetSitEmotion();
        return;
    }
    if (!PlayAction(code, false, false)) {
        return;
    }
    // Idlers of one kind must not breathe in step: each starts at a random phase.
    if (NiControllerSequence* sequence = FindActionSequence(static_cast<std::uint32_t>(code))) {
        // The phase runs from 0.00 to 0.99. With a phase of 0.25, an end key of 4 and the clock
        // still at the 0 set above, the offset is 1.
        const float phase = static_cast<float>(static_cast<std::uint32_t>(ProjectRand()) % 100) / 100.0f;
        sequence->SetTimeOffset(phase * sequence->GetEndKeyTime() - m_fActorClock);
    }
}

// A riding char returns before SetSpeed, so the mover's speed is left alone. On foot the speed is
// set whether or not the action played.
bool Char::PlayWalk() {
    if (IsRiding()) {
        return PlayRideCode(m_aiRideCodes[2], true, false);
    }
    const bool played = PlayActionGroup(kMoveGroup, 1000);
    m_kMover.SetSpeed(m_fWalkSpeed);
    return played;
}

bool Char::PlayRun() {
    if (IsRiding()) {
        return PlayRideCode(m_aiRideCodes[1], true, false);
    }
    const bool played = PlayActionGroup(kMoveGroup, 2000);
    m_kMover.SetSpeed(m_fRunSpeed);
    return played;
}

bool Char::PlayMoveAction() {
    if (m_kJump.IsJumping()) {
        return false;
    }
    m_fClockRate = 1.0f;
    ClearMoveTarget();
    const bool played = m_uiMoveMode == 0 ? PlayWalk() : PlayRun();
    // A moving skill goes on while the char walks; anything else is stopped here.
    if (!IsMovingSkill()) {
        StopAndClear();
    }
    return played;
}

// Besides sitting down, this is the reaction ShakeOnDamage plays for a char hit while idle.
bool Char::PlaySit() {
    ClearMoveTarget();
    m_fClockRate = 1.0f;
    return PlayActionGroup(kReactionGroup, 1000);
}

bool Char::PlayStandUp() {
    ClearMoveTarget();
    m_fClockRate = 1.0f;
    StopAndClear();
    return PlayActionGroup(kReactionGroup, 2000);
}

// A player type without mob info takes shake record 4 or 5 by gender; others take the id from
// their mob view row. Without a record there is neither shake nor reaction.
void Char::ShakeOnDamage(std::uint32_t, bool explicitValues) {
    DataRow row;
    if (IsPlayerType() && !m_pkMobInfo) {
        row = FindShakeInfo(m_kShape.GetGender() == 1 ? 4 : 5);
    } else if (const MobViewInfo* view = GetMobViewInfo()) {
        row = FindShakeInfo(view->I16(kMobViewShake));
    }
    if (!row) {
        return;
    }
    const float now = FrameTime();
    if (explicitValues) {
        // The record holds whole numbers that are scaled here: 40 in the first field becomes 0.1,
        // and 50 in the second becomes 0.5.
        m_kOscillation.Start(static_cast<float>(row.U32(2)) * 0.0025f,
                             static_cast<float>(row.U32(6)) * 0.01f,
                             static_cast<float>(row.U32(10)) * 0.01f, row.I32(14), now);
    } else {
        m_kOscillation.StartFromRecord(row, now);
    }
    // Only an idle char on foot plays the reaction, so a hit does not break off an attack, a skill
    // or a walk.
    if (MatchActionCode(kIdleGroup) != 0 && !IsRiding()) {
        PlaySit();
    }
}

// While a skill is set, a move or idle action takes its place before EndSkill runs. Without one,
// no new action is started here and only the clearing takes place.
void Char::CancelAction(bool stopMoving) {
    ActionMgr& actions = m_akActionMgr[0];
    if (actions.m_iSkillId >= 0) {
        if (IsMovingNow() && !IsMoveBlocked()) {
            PlayMoveAction();
        } else {
            PlayIdle();
        }
        actions.ClearKeyedEffects();
    }
    EndSkill();
    ClearCurrentAction();
    if (stopMoving) {
        StopMoving(1);
    }
}

// Flag 1 respects a move block; another value stops the char regardless. The waiting path points
// go too, so no later leg is left to walk.
void Char::StopMoving(std::int32_t flag) {
    if (flag == 1 && IsMoveBlocked()) {
        return;
    }
    m_kPathPoints.clear();
    m_kMover.Stop();
    // An idle that already plays is left running rather than started afresh.
    if (MatchActionCode(kIdleGroup) == 0) {
        PlayIdle();
    }
}

// Stops only the mover; path points and the playing action stay as they are.
void Char::UpdateMover() {
    m_kMover.Stop();
}

void Char::SetGroundPosition(float x, float y, std::int32_t flag) {
    if (flag == 1 && IsMoveBlocked()) {
        return;
    }
    // The stop comes before the ground lookup, so where no height is found the char stays at its
    // old place but no longer moves.
    m_kMover.Stop();
    float z = 0.0f;
    if (!FieldScene::Instance().GetGroundHeight(x, y, z)) {
        return;
    }
    const NiPoint3 point(x, y, z);
    // The mover, the stored node position and the scene root each keep the position and must be
    // set together, or the model and the movement logic would disagree.
    m_kMover.SetPosition(point);
    m_kNodePosition = point;
    m_spRoot->SetTranslate(point);
}

void Char::FaceChar(const Char* other) {
    if (!other || other == this) {
        return;
    }
    FacePoint(*other->GetNodePosition());
}

void Char::FacePoint(const NiPoint3& point) {
    NiPoint3 direction = point - m_kNodePosition;
    const float length = direction.Length();
    // A point at the char's own position gives no direction and would divide by zero, so the
    // heading stays.
    if (length <= 0.0f) {
        return;
    }
    direction = direction / length;
    SetPositionAndHeading(m_kNodePosition, direction);
}

void Char::TryRecover() {
    // Not out of a freeze: the freezing state (358, or pair key 110) holds the char.
    if (FirstAbStateIs(358) || HasSubStateKey(110)) {
        return;
    }
    if (IsRiding()) {
        PlayRideCode(m_aiRideCodes[3], false, false);
        return;
    }
    ClearMoveTarget();
    // PlayIdle refuses while a jump runs, so it has to come before the jump is started.
    PlayIdle();
    m_kJump.Start(0.0f, m_kNodePosition.x, m_kNodePosition.y, m_kNodePosition.z);
}

// ---- emotes ---------------------------------------------------------------------------------

void Char::GetStanceCode(std::uint16_t emoteId) {
    std::int32_t group = -1;
    GetActionCode(false, &group, nullptr);
    if (m_iActionState == 4 || (group != kIdleGroup && group != 800000) || m_kJump.IsJumping()) {
        return;
    }
    // A frozen emote is only resumed; the id asked for is not used in that case.
    if (m_iActionState == 2) {
        ResumeAction();
        return;
    }
    const ActionViewInfo row = GetActionViewInfo(emoteId);
    if (!row) {
        return;
    }
    // 0xFFFF here means the emote has no start action, so its own code plays at once. Any other
    // value names the row whose action has to come first.
    const std::uint16_t startId = row.U16(kEmoteStartRow);
    if (startId == kNoEmote) {
        m_usEmoteId = emoteId;
        StartAction(row.I32(kEmoteCode));
        return;
    }
    const ActionViewInfo start = GetActionViewInfo(startId);
    if (!start) {
        return;
    }
    // An emote whose loop already plays goes on with its own action, not the start again.
    if (m_spActorManager &&
        static_cast<std::uint32_t>(start.I32(kEmoteLoopCode)) == m_spActorManager->GetCurrentSequenceID()) {
        m_usEmoteId = emoteId;
        StartAction(row.I32(kEmoteCode));
    } else {
        // The id of the start row is stored, not the requested one, because UpdateWeaponVisibility
        // takes the loop code from the stored row when the start action ends.
        m_usEmoteId = startId;
        StartAction(start.I32(kEmoteCode));
    }
}

void Char::StartAction(std::int32_t code) {
    if (!m_spActorManager) {
        return;
    }
    // Must run while m_iActionId still names the old emote, so that a frozen sequence gets its
    // normal frequency back before the id is replaced.
    ResumeAction();
    m_iActionState = 1;
    PlayAction(code, false, false);
    m_iActionId = code;
    OnActionStarted();
}

// Puts the emote back into a running state: a loop stays 3, every other state becomes 1. From
// state 4 the ids are cleared first, so no sequence is left to speed up again.
void Char::ResumeAction() {
    if (m_iActionState == 4) {
        ClearMoveTarget();
    }
    if (m_iActionState != 3) {
        m_iActionState = 1;
    }
    m_fClockRate = 1.0f;
    // A frozen emote runs on.
    if (m_spActorManager && m_iActionId > 0) {
        if (NiControllerSequence* sequence = m_spActorManager->GetSequence(static_cast<std::uint32_t>(m_iActionId))) {
            sequence->SetFrequency(1.0f);
        }
    }
}

// Ends the emote by resetting its state and both ids; the mover and its destination are not
// touched.
void Char::ClearMoveTarget() {
    m_iActionState = 0;
    m_iActionId = 0;
    m_usEmoteId = kNoEmote;
}

void Char::SuspendAction() {
    // Clearing sets the state to 0, so 4 has to be written after it.
    ClearMoveTarget();
    m_iActionState = 4;
}

// Shows both weapon links on each call and hides them again while an emote state is set. The
// weapons therefore come back by themselves on the first call after the emote ends.
void Char::UpdateWeaponVisibility() {
    NiNode* weapons[2] = {m_kShape.GetLink(kWeaponLink), m_kShape.GetLink(kOtherWeaponLink)};
    for (NiNode* weapon : weapons) {
        if (weapon) {
            weapon->SetAppCulled(false);
        }
    }
    if (m_kJump.IsJumping()) {
        ClearMoveTarget();
    }
    if (m_iActionState == 0) {
        return;
    }
    for (NiNode* weapon : weapons) {
        if (weapon) {
            weapon->SetAppCulled(true);
        }
    }
    NiActorManager* manager = m_spActorManager;
    // The frozen and suspended states keep the weapons hidden but do not move on.
    if ((m_iActionState != 1 && m_iActionState != 3) || !manager || m_iActionId <= 0) {
        return;
    }
    // The sequence must have ended and the manager must have reached its target. Otherwise an
    // emote that is still being blended in could be taken for finished.
    if (!CharIdleSequenceFinished(manager->GetSequence(static_cast<std::uint32_t>(m_iActionId))) ||
        manager->GetCurrentSequenceID() != manager->GetTargetSequenceID()) {
        return;
    }
    const ActionViewInfo row = GetActionViewInfo(m_usEmoteId);
    const std::int32_t loop = row ? row.I32(kEmoteLoopCode) : 0;
    // The stored row stays the same, so a loop that ends finds its own code again and is replayed.
    // A loop code of 0 ends the emote in idle.
    if (loop != 0) {
        m_iActionState = 3;
        m_iActionId = loop;
        PlayAction(loop, false, false);
        return;
    }
    ClearMoveTarget();
    PlayIdle();
}

// ---- the automatic return to idle -----------------------------------------------------------

void Char::UpdateIdleReturn() {
    if (IsGatherObject() || IsCollecting() || IsProducing() || IsRestarting() || IsFlagAction() ||
        IsMovingNow() || !IsAvailable()) {
        return;
    }
    // Two codes are compared below: the last one recorded in m_iCurrentCode and the one
    // GetActionCode reports now. They can differ while a skill runs over a lower-body loop.
    const std::int32_t code = m_iCurrentCode;
    const std::int32_t g = CharIdleGroupOf(GetActionCode(false, nullptr, nullptr));
    const std::int32_t group = CharIdleGroupOf(code);
    const std::int32_t sub = CharIdleSubOf(code);
    // Death and code 910000 are left standing; no automatic return ends them.
    if (group == kDeathGroup || code == 910000) {
        return;
    }
    const bool battle = m_iIdleKind == 1;
    // Moving chars have already returned above, so a move action found here is left over from a
    // walk that has ended.
    if (group == kMoveGroup) {
        ReturnToIdle(battle);
        return;
    }
    if (group == kIdleGroup) {
        // These subs are the loops of PlayHitReaction. They stay while the reported action is in
        // skill group 600000 or 700000; other idles need no return.
        if ((sub == 3000 || sub == 4000 || sub == 5000) && g != 600000 && g != 700000) {
            ReturnToIdle(battle);
        }
        return;
    }
    // Every other action must be through before idle takes over: both codes in one group, the
    // sequence in sync, nothing queued, no emote and no skill.
    if (group != g || !SyncActionSequence() || GetQueuedCount() != 0 || m_iActionState != 0 ||
        HasActionSkill()) {
        return;
    }
    ReturnToIdle(battle);
}

// ---- look blend ----------------------------------------------------------------------------

bool Char::EnableLookBlend() {
    bool all = true;
    // All four pointers are looked up even after a miss, so none is left over from an earlier
    // model. A single missing pose turns the blend off.
    for (int i = 0; i < 4; ++i) {
        m_apkLookSequences[i] = FindActionSequence(kLookCodes[i]);
        all = all && m_apkLookSequences[i];
    }
    m_ucLookBlendOn = all ? 1 : 0;
    return all;
}

void Char::UpdateMovement() {
    if (!m_ucLookBlendOn) {
        return;
    }
    // A dead char looks straight ahead: 0.5 and 0.25 are the middles of the two ranges, 1.0 and
    // 0.5.
    if (m_iHP < 1 || m_ucKilled) {
        m_afLookTargets[0] = 0.5f;
        m_afLookTargets[1] = 0.25f;
    }
    for (int pair = 0; pair < 2; ++pair) {
        NiControllerSequence* first = m_apkLookSequences[2 * pair];
        NiControllerSequence* second = m_apkLookSequences[2 * pair + 1];
        if (!first || !second || first->GetSequenceWeight() == m_afLookTargets[pair]) {
            continue;
        }
        const float top = pair == 0 ? 1.0f : 0.5f;
        const float target = std::clamp(m_afLookTargets[pair], 0.0f, top);
        float d = target - first->GetSequenceWeight();
        if (std::fabs(d) < 0.01f) {
            d = 0.0f;
        }
        const float weight = std::clamp(target + d * 0.006f, 0.0f, top);
        first->SetSequenceWeight(weight);
        // Keeping the written weight as the target lets the comparison above skip this pair until
        // a new target is set.
        m_afLookTargets[pair] = weight;
        // The two weights of a pair add up to its top value: 0.7 for the first yaw pose leaves 0.3
        // for the second.
        second->SetSequenceWeight(std::max(0.0f, top - weight));
    }
}

// ---- moving to a point -----------------------------------------------------------------------

void Char::MoveTo(const NiPoint3& destination, bool force, const NiPoint3& facePoint,
                  bool endSkill) {
    ClearMoveTarget();
    ActionMgr& actions = m_akActionMgr[0];
    actions.ClearKeyedEffects();
    // A skill that cannot be used on the move ends here if the caller allows it; a moving skill
    // keeps running during the walk.
    if (actions.m_iSkillId >= 0 && !IsMovingSkill() && endSkill) {
        StopAndClear();
        actions.m_iSkillId = -1;
        ClearCurrentAction();
    }
    const NiPoint3 start = m_kNodePosition;
    // A destination less than one unit away starts no walk, but the emote and such a skill have
    // already been ended.
    if ((destination - start).Length() < 1.0f) {
        return;
    }
    // GetDirection below reads the path, so the mover has to be started first.
    m_kMover.StartFromTo(start, destination);
    // Both the zero vector and the unset point stand for no face point: the walk faces its
    // own way and plays its move animation.
    const bool faceZero = facePoint == NiPoint3(0.0f, 0.0f, 0.0f) || facePoint == kUnsetPoint;
    NiPoint3 heading;
    if (faceZero) {
        m_kMover.GetDirection(heading);
    } else {
        heading = start - facePoint;
        const float length = heading.Length();
        // A face point at the char's own position has no length and is left undivided; the test
        // below then keeps the old heading.
        heading = length > 0.0f ? heading / length : heading;
    }
    // Height is dropped so that a slope does not tilt the char. The limit of 0.01 is a squared
    // length, so a horizontal part of 0.1 or less does not turn it.
    heading.z = 0.0f;
    if (heading.x * heading.x + heading.y * heading.y > 0.01f) {
        SetPositionAndHeading(start, heading);
    }
    const bool moving = MatchActionCode(kMoveGroup) == 1;
    // A running move action is not restarted unless forced. With a face point, or when the skill
    // must go on, the current animation stays while the char is moved.
    if ((!moving || force) && faceZero && endSkill) {
        PlayMoveAction();
    }
}

bool Char::MoveToChecked(const NiPoint3& destination, bool force, const NiPoint3& facePoint,
                         bool endSkill) {
    // Uses the same one-unit limit as MoveTo, so true means that the mover was really started.
    if (IsDirectionRunning() || (destination - m_kNodePosition).Length() < 1.0f) {
        return false;
    }
    MoveTo(destination, force, facePoint, endSkill);
    return true;
}

// ---- hit and shot points ---------------------------------------------------------------------

NiPoint3 Char::GetHitPoint() const {
    if (const NiNode* chest = m_kShape.GetLink(kChestLink)) {
        return chest->GetWorldTranslate();
    }
    return m_kNodePosition + NiPoint3(0.0f, 0.0f, 30.0f);
}

// Falls back to 25 units above the node when there is no weapon link.
NiPoint3 Char::GetShotPoint() const {
    if (const NiNode* weapon = m_kShape.GetLink(kWeaponLink)) {
        return weapon->GetWorldTranslate();
    }
    return m_kNodePosition + NiPoint3(0.0f, 0.0f, 25.0f);
}
