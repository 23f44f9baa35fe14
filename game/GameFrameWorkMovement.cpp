// The main character's movement modes: once a frame the interaction the main character
// asked for is carried out (walk, act on the target, attack, skill, arrival at an item or
// a furniture object), then the field input turns clicks and movement keys into walks,
// then the skill-cast watchdog gives up on a skill the server left unanswered.

#include "game/GameFrameWork.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "data/ActorTables.h"
#include "data/AccountCharData.h"
#include "data/ItemContainer.h"
#include "data/LearnedSkills.h"
#include "data/RowScanTables.h"
#include "data/SkillEmpower.h"
#include "data/SkillCooldown.h"
#include "data/SkillTables.h"
#include "data/TextData.h"
#include "game/CharacterWinViews.h"
#include "game/GambleHouseMessages.h"
#include "game/ITask.h"
#include "game/MHDiceGameTask.h"
#include "platform/Clock.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"
#include "world/FieldScene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace {

// Broadcasts of the movement modes: a collection ends, a production ends.
constexpr std::int32_t kCollectEndBroadcast = 32;
constexpr std::int32_t kProduceEndBroadcast = 35;
// The abnormal-state kinds that hold the main character in place while a walk waits.
constexpr std::uint32_t kHoldStateA = 358;
constexpr std::uint32_t kHoldStateB = 110;
// Attacks start within this reach plus the body radius, less the margin.
constexpr float kMoveAttackReach = 50.0f;
// The margin keeps attack and chase from flipping back and forth. With a body radius of 15,
// StartAttack swings below 50 + 15 - 10 = 55, while WatchAttackRange resumes the chase beyond 50 +
// 15 = 65.
constexpr float kMoveAttackMargin = 10.0f;
// A skill is cast from its range plus this slack.
constexpr float kMoveSkillSlack = 50.0f;
// The approach search: 40 x 40 one-unit offsets around a blocked destination.
constexpr int kApproachSearchFirst = -20;
// Both ends are included, so -20 to 19 gives 40 steps on an axis and up to 1600 probes in all.
constexpr int kApproachSearchLast = 19;
// The texts of the skill checks: cooldown, SP, wrong weapon, state 34, no target, a
// friendly NPC, a target that does not fit (TextData); LP (TextData3); points, the held
// mob, the map forbids the skill, no weapon (TextData2).
constexpr std::uint32_t kCooldownText = 0xF6EB252E;
constexpr std::uint32_t kNoSpText = 0x2A664B39;
constexpr std::uint32_t kWrongWeaponText = 0xE9E1202B;
constexpr std::uint32_t kNoSkillStateText = 0xC9E9C6D8;
constexpr std::uint32_t kNoTargetText = 0x8AA587D4;
constexpr std::uint32_t kFriendlyTargetText = 0x31667969;
constexpr std::uint32_t kWrongTargetText = 0xF042314C;
constexpr std::uint32_t kNoLpText = 0x40601363;
constexpr std::uint32_t kNoPointsText = 0x7E9997EF;
constexpr std::uint32_t kTargetHeldText = 0xD05E2A2C;
constexpr std::uint32_t kMapNoSkillText = 0x788F9E81;
constexpr std::uint32_t kNoSkillWeaponText = 0x43B5B3C5;
// A gathering skill hands over to the gathering task.
constexpr std::int32_t kGatherSkillBroadcast = 33;
// A skill row whose weapon kind is 6 needs no weapon.
constexpr std::uint32_t kAnyWeaponKind = 6;
// A moving caster stops for a mob target when the skill reaches less than this.
constexpr std::uint32_t kStopCastRange = 51;
// MapInfo: the byte that forbids map-limited skills (our tables keep it after the region).
constexpr std::size_t kMapNoSkillOffset = 80;
// MobInfo types whose NPC talk goes through the dice game, and the guild NPC.
constexpr std::uint32_t kDiceNpcTypeA = 23;
constexpr std::uint32_t kDiceNpcTypeB = 26;
constexpr std::uint32_t kGuildNpcType = 15;

// The locks of the main character's abnormal-state holder, as the movement modes read
// them: walking forbidden, attacks and skills forbidden, and the two walk-block counters.
bool MoveWalkLocked(const MainChar& main) {
    return main.GetMoveLockCount() != 0;
}

bool MoveActionLocked(const MainChar& main) {
    return main.GetKind335Sum() > 0;
}

// Wider than MoveWalkLocked: a positive act lock count blocks here as well, even when the move
// lock count is zero.
bool MoveBlockCounted(const MainChar& main) {
    return main.GetMoveLockCount() >= 1 || main.GetActLockCount() > 0;
}

// The dying flag: a hit left the char with no HP.
bool MoveDying(const Char& actor) {
    return actor.IsKilled();
}

void MoveBroadcastEnds(const MainChar& main) {
    if (main.IsCollecting()) {
        BroadcastMessage(kCollectEndBroadcast, nullptr);
    }
    if (main.IsProducing()) {
        BroadcastMessage(kProduceEndBroadcast, nullptr);
    }
}

std::uint32_t MoveMobType(const Char& actor) {
    const MobInfo* info = actor.GetMobInfo();
    return info ? static_cast<std::uint32_t>(info->GetType()) : 0;
}

float MoveDistance(const Char& from, const Char& to) {
    return (*to.GetNodePosition() - *from.GetNodePosition()).Length();
}

} // namespace

// ---- the frame step ------------------------------------------------------------------------

void GameFrameWork::UpdateInteraction(float fTime) {
    // The frame time is kept because click and attack paths without a time argument use it later,
    // for the follow timer, the move mark and the start of a swing.
    m_fInputTime = fTime;
    if (MainChar* main = g_pkMainChar) {
        // Handlers reset the mode to 0 when they are done. One that returns without doing so is
        // waiting, and the same mode runs again next frame, for example until a jump has ended.
        switch (main->GetInteraction()) {
        case 0:
            WatchAttackRange();
            break;
        case 1:
            IssueMoveOrder(fTime, 0);
            break;
        case 2:
            InteractWithTarget();
            break;
        case 3:
            ContinueAttack();
            break;
        case 4:
            UsePendingSkill(fTime);
            break;
        case 5:
            // The mode is cleared before the pick-up, so a mode that the call itself might set is
            // not wiped afterwards.
            main->SetInteraction(0);
            PickUpApproachedDrop();
            break;
        case 6:
            // 0xFFFF means no skill is pending. State 2 is entered when UseSkillAtPoint returns
            // true, that is, once a request has gone out, and from then on the watchdog below
            // counts.
            if (main->GetPendingSkill() != 0xFFFF &&
                UseSkillAtPoint(main->GetPendingSkill(), fTime, m_iGroundX, m_iGroundY)) {
                m_iSkillCastState = 2;
            }
            if (g_pkMainChar) {
                g_pkMainChar->SetInteraction(0);
            }
            break;
        case 7:
            UseFurnitureActPos();
            break;
        default:
            break;
        }
    }
    // Input comes after the mode switch, so a mode set by a click is carried out in the next
    // frame.
    ProcessFieldInput();

    // The watchdog: a skill requested or casting for more than ten seconds is given up.
    const std::uint32_t now = m_kMilliseconds ? m_kMilliseconds() : platform::TickMs();
    // The first frame sets the stamp to the present; otherwise the first difference would be
    // measured from a value that was not taken from this clock.
    if (!m_bWatchdogStarted) {
        m_bWatchdogStarted = true;
        m_uiWatchdogStamp = now;
    }
    // States 0 and 1 keep renewing the stamp, so the difference measures the time spent in the
    // other states. The unsigned subtraction survives a clock wrap: now 0x10 less stamp 0xFFFFFFF0
    // gives 0x20, or 32 ms.
    if (m_iSkillCastState == 0 || m_iSkillCastState == 1) {
        m_uiWatchdogStamp = now;
    } else if (now - m_uiWatchdogStamp > kSkillWatchdogMs) {
        SendBat68();
        if (g_pkMainChar) {
            g_pkMainChar->CancelAction(true);
        }
    }
}

// ---- blocks, stops and auto-run ---------------------------------------------------------------

bool GameFrameWork::IsMoveBlocked() {
    // This is more than a query: in cast state 3, with the action hold gone, it also ends the cast
    // through ResetGroundSkillState. A missing main character counts as blocked.
    MainChar* main = g_pkMainChar;
    if (!main) {
        return true;
    }
    if (MoveDying(*main) || MoveWalkLocked(*main)) {
        return true;
    }
    const ActionMgr& actions = main->GetActionMgr(0);
    // A running skill with its flag set lets the character move, so the cast state and action
    // skill checks are skipped. The lock counters at the end still apply to it.
    const bool flagged = actions.m_iSkillId >= 0 &&
                         IsActiveSkillFlagSet(static_cast<std::uint16_t>(actions.m_iSkillId));
    if (!flagged) {
        if (m_iSkillCastState == 2) {
            return true;
        }
        if (m_iSkillCastState == 3) {
            if (main->GetActionHold()) {
                return true;
            }
            ResetGroundSkillState();
        }
        if (main->HasActionSkill()) {
            return true;
        }
    }
    return MoveBlockCounted(*main) || MoveWalkLocked(*main);
}

// State 1 is plain aiming and is dropped locally. State 3 has to be ended with the server too, and
// only once the action hold is over: the position goes first, then the cancel message, then the
// local action ends. State 2 is left untouched.
void GameFrameWork::ResetGroundSkillState() {
    MainChar* main = g_pkMainChar;
    if (m_iSkillCastState == 3) {
        if (main && !main->GetActionHold()) {
            const NiPoint3& at = *main->GetNodePosition();
            SendPositionReq(at.x, at.y);
            SendBat68();
            main->CancelAction(true);
        }
    } else if (m_iSkillCastState == 1) {
        m_iSkillCastState = 0;
    }
}

// The character is stopped before its position is read, so the server gets the spot where it now
// stands.
void GameFrameWork::StopAndReport() {
    if (MainChar* main = g_pkMainChar) {
        main->StopMoving(1);
        const NiPoint3& at = *main->GetNodePosition();
        SendPositionReq(at.x, at.y);
    }
}

void GameFrameWork::StopIfMoving() {
    MainChar* main = g_pkMainChar;
    if (!main || !main->IsMoving()) {
        return;
    }
    StopAndReport();
    if (Char* vehicle = main->GetVehicle()) {
        vehicle->StopMoving(1);
    }
}

void GameFrameWork::SetAutoRun(bool bOn) {
    // The message depends on what Set returns. ProcessFieldInput calls Set directly when it pauses
    // auto-run for a click, so that pause and its undoing stay silent.
    if (m_kAutoMode.Set(bOn)) {
        ShowSystemMessage(
            TextData2::GetText(bOn ? AutoMode::kAutoRunOnText : AutoMode::kAutoRunOffText));
    }
}

// ---- following and approaching ----------------------------------------------------------------

bool GameFrameWork::IsCharKnown(const Char* pkChar) const {
    const CharacterManager* characters = CharacterManager::GetInstance();
    return pkChar && characters && characters->FindByHandle(pkChar->GetHandle()) == pkChar;
}

// The stored pointer is compared but not dereferenced, because the actor may be gone. If the
// handle has since passed to another actor, the pointers differ and null is returned.
Char* GameFrameWork::GetFollowTarget() const {
    // The follow target is kept by handle: an actor that left the map is no target.
    const CharacterManager* characters = CharacterManager::GetInstance();
    if (!m_pkFollowTarget || !characters ||
        characters->FindByHandle(m_usFollowHandle) != m_pkFollowTarget) {
        return nullptr;
    }
    return m_pkFollowTarget;
}

// The interval is one second, and the first walk is forced so that following begins without
// waiting for the timer or for the target to move.
void GameFrameWork::StartFollowing(Char* pkActor) {
    m_kFollowTimer.Restart(m_fInputTime);
    m_kFollowTimer.m_fInterval = 1.0f;
    FollowTarget(pkActor, true);
}

void GameFrameWork::FollowTarget(Char* pkActor, bool bForce) {
    // Following is dropped first and taken up again further down, so each early return leaves no
    // target behind. 0xFFFF is the handle for none.
    m_pkFollowTarget = nullptr;
    m_usFollowHandle = 0xFFFF;
    MainChar* main = g_pkMainChar;
    if (!pkActor || !main || pkActor == main || main->GetQueuedCount() > 0) {
        return;
    }
    if (!IsCharKnown(pkActor)) {
        main->StopMoving(1);
        return;
    }
    m_pkFollowTarget = pkActor;
    m_usFollowHandle = pkActor->GetHandle();
    // The actor being followed may sit on a vehicle, in which case the vehicle's movement decides
    // whether a new walk is due.
    const Char* mover = pkActor->IsRiding() && pkActor->GetVehicle() ? pkActor->GetVehicle()
                                                                      : pkActor;
    const bool due = m_kFollowTimer.Update(m_fInputTime) > 0 && mover->IsMoving();
    if (!due && !bForce) {
        return;
    }
    FollowWalk(pkActor);
}

void GameFrameWork::FollowWalk(Char* pkActor) {
    const NiPoint3& own = *g_pkMainChar->GetNodePosition();
    const NiPoint3& other = *pkActor->GetNodePosition();
    const NiPoint3 offset = own - other;
    // Squared lengths avoid a root. Returning here also keeps a zero offset, with both standing on
    // one spot, away from Normalize.
    if (offset.SqrLength() <= kFollowDistance * kFollowDistance) {
        return;
    }
    NiPoint3 toMain = offset;
    toMain.Normalize();
    // The goal lies on the line between the two, kFollowDistance short of the actor. With the
    // actor at x 100, the main character at x 300 and a distance of 40, it would be x 140.
    MoveMainCharTo(other + toMain * kFollowDistance, false);
}

// Walks to a point fStop short of the actor, on the main character's side. With the actor at x
// 100, the main character at x 200 and a stop of 30, the goal is x 130. A walk lock ends the call
// before anything is recorded.
void GameFrameWork::ApproachActor(Char* pkActor, float fStop, std::int32_t iKind) {
    MainChar* main = g_pkMainChar;
    if (!main || !pkActor || MoveWalkLocked(*main)) {
        return;
    }
    // The direction from the actor to the main character (the offset, made a unit).
    NiPoint3 toMain = pkActor->GetDirectionTo(main);
    toMain.Normalize();
    NiPoint3 destination = *pkActor->GetNodePosition() + toMain * fStop;
    FieldScene& scene = FieldScene::Instance();
    if (scene.IsAreaBlocked(destination.x, destination.y)) {
        bool found = false;
        // The first free offset wins, not the nearest one. Around a blocked (100, 100) the search
        // starts at (80, 80), runs through y before x advances, and ends at (119, 119). The outer
        // loop stops through found, since break leaves the inner loop alone.
        for (int i = kApproachSearchFirst; i <= kApproachSearchLast && !found; ++i) {
            for (int j = kApproachSearchFirst; j <= kApproachSearchLast; ++j) {
                const float x = destination.x + static_cast<float>(i);
                const float y = destination.y + static_cast<float>(j);
                if (!scene.IsAreaBlocked(x, y)) {
                    destination.x = x;
                    destination.y = y;
                    found = true;
                    break;
                }
            }
        }
        if (!found) {
            ShowSystemMessage(TextData::GetText(kBlockedGroundText));
            main->StopMoving(1);
            return;
        }
    }
    main->MoveTo(destination, false, Char::kUnsetPoint, true);
    if (NiAVObject* mark = scene.GetMoveTargetMark()) {
        // The mark gets its own copy, so putting it at ground height does not change the
        // destination recorded below.
        NiPoint3 ground = destination;
        scene.GetGroundHeight(destination.x, destination.y, ground.z);
        mark->SetTranslate(ground);
        mark->Update(m_fInputTime);
    }
    // StartAttack sets the engaged flag before it calls this with kind 0, so its approaches are
    // recorded as kind 3. Other kinds, such as 4 for a skill, pass through unchanged.
    if (iKind == 0 && main->IsEngaged()) {
        iKind = 3;
    }
    main->SetAutoMoveKind(static_cast<std::uint32_t>(iKind));
    main->SetMoveDestination(destination);
}

void GameFrameWork::ApproachPoint(const NiPoint3& kPoint, float fStop, std::int32_t iKind) {
    MainChar* main = g_pkMainChar;
    if (!main || MoveWalkLocked(*main)) {
        return;
    }
    NiPoint3 toMain = *main->GetNodePosition() - kPoint;
    toMain.Normalize();
    const NiPoint3 destination = kPoint + toMain * fStop;
    // A blocked character does not start to walk, yet the mark, the kind and the destination are
    // still recorded below.
    if (!IsMoveBlocked()) {
        main->MoveTo(destination, false, Char::kUnsetPoint, true);
    }
    FieldScene& scene = FieldScene::Instance();
    if (NiAVObject* mark = scene.GetMoveTargetMark()) {
        mark->SetTranslate(destination);
    }
    if (iKind == 0 && main->IsEngaged()) {
        iKind = 3;
    }
    main->SetAutoMoveKind(static_cast<std::uint32_t>(iKind));
    main->SetMoveDestination(destination);
}

// ---- the mode handlers -----------------------------------------------------------------------

void GameFrameWork::WatchAttackRange() {
    MainChar* main = g_pkMainChar;
    Char* target = main->GetTargetChar();
    // Anything that cannot be fought ends the engagement: no target, a dead one, an NPC, or an
    // actor that is neither a mob nor in relation 3.
    if (!target || !target->IsAlive() || target->IsNpc() ||
        (!target->IsMob() && main->GetRelation(target) != 3)) {
        main->SetEngaged(false);
        main->SetAttackTarget(nullptr);
        return;
    }
    if (target == main) {
        main->SetInteraction(0);
        main->SetEngaged(false);
        return;
    }
    // A standing character with a sequence still queued is in the middle of an attack, so this is
    // where a target that has moved off is noticed. With a body radius of 12 the reach is 62, and
    // squared distances above 3844 count as out of reach.
    if (!main->IsMoving() && main->GetQueuedCount() > 0) {
        const float reach = kMoveAttackReach + main->GetBodyRadius(target);
        if ((*target->GetNodePosition() - *main->GetNodePosition()).SqrLength() > reach * reach) {
            main->SetInteraction(0);
            main->SetEngaged(false);
            // The actor-act path asks for mode 2, which approaches again.
            main->RequestInteraction(2);
        }
    }
}

void GameFrameWork::IssueMoveOrder(float /*fTime*/, std::int32_t iArgument) {
    MainChar* main = g_pkMainChar;
    if (IsMoveBlocked()) {
        main->SetInteraction(0);
        return;
    }
    // A walk breaks off a running attack: the server is told first, then the local sequence ends.
    if (main->GetQueuedCount() > 0) {
        SendBat50();
        main->EndSequence();
    }
    MoveBroadcastEnds(*main);
    // The mode is not cleared here, so the order waits in mode 1 and goes out once both states are
    // gone.
    if (main->HasAbState(kHoldStateA) || main->HasAbState(kHoldStateB)) {
        return;
    }
    Char* mover = main;
    // Seat 0 steers: its walk moves the vehicle, and the position sent is the vehicle's. In other
    // seats the order goes to the main character itself.
    if (Char* vehicle = main->GetVehicle(); vehicle && main->GetSeat() == 0) {
        mover = vehicle;
    }
    const NiPoint3 destination = *main->GetMoveDestination();
    mover->MoveTo(destination, iArgument != 0, Char::kUnsetPoint, true);
    const NiPoint3 from = *mover->GetNodePosition();
    // The mover's move mode selects which of the two requests reports the walk; both carry the
    // start and the destination.
    if (mover->GetMoveMode() == 0) {
        SendMoveReq(from.x, from.y, destination.x, destination.y);
    } else {
        SendMoveModeReq(from.x, from.y, destination.x, destination.y);
    }
    main->SetInteraction(0);
    main->SetEngaged(false);
}

void GameFrameWork::InteractWithTarget() {
    MainChar* main = g_pkMainChar;
    Char* target = main->GetTargetChar();
    // The target is already being collected, so acting on it again would disturb the collection.
    if (main->IsCollecting() && target && target == main->GetAttackTarget()) {
        return;
    }
    // Being unable to walk does not rule out everything. An NPC is still addressed, at whatever
    // distance, and a walk-locked character in state 2 may attack on the spot. Outside the NPC
    // case the mode stays 2 and is tried again next frame.
    if (IsMoveBlocked()) {
        if (target && target->IsNpc()) {
            SendAct10(target->GetHandle());
            main->SetInteraction(0);
        } else if (target && main->GetState() == 2 && MoveWalkLocked(*main)) {
            // A walk-locked character still attacks from where it stands.
            StartAttack(target);
        }
        return;
    }
    if (main->IsProducing()) {
        BroadcastMessage(kProduceEndBroadcast, nullptr);
    }
    if (!target) {
        main->SetInteraction(0);
        main->SetEngaged(false);
        StopAndReport();
        return;
    }
    // The mode is kept during a jump, so the interaction goes ahead after landing.
    if (main->GetJump().IsJumping()) {
        return;
    }
    const float distance = main->DistanceTo(target);
    if (target->IsNpc()) {
        if (distance < kTalkDistance) {
            const std::uint32_t type = MoveMobType(*target);
            if (type != kDiceNpcTypeA && type != kDiceNpcTypeB) {
                SendAct10(target->GetHandle());
            } else if (const MHDiceGameTask* dice = MHDiceGameTask::Find(); dice && !dice->IsInGame()) {
                // A dice table or a slot machine of the gamble house: the server answers
                // with the seat (47/24), and the dice task walks the player there.
                SendGambleObjectReached(target->GetHandle());
            }
            // Talking to an NPC normally stops the character and reports its position; the guild
            // NPC type is left out of that.
            if (type != kGuildNpcType) {
                StopAndReport();
            }
        } else {
            ApproachActor(target, kApproachShort, 0);
        }
        main->SetInteraction(0);
        return;
    }
    // An actor in state 5 is treated as a private store: near enough, its store is requested,
    // otherwise the character walks closer.
    if (target->GetState() == 5) {
        if (distance < kTalkDistance) {
            SendPrivateStore7(target->GetHandle());
            StopAndReport();
        } else {
            ApproachActor(target, kApproachShort, 0);
        }
        main->SetInteraction(0);
        return;
    }
    const float range = main->GetAttackRange(target);
    const bool alive = target->IsAlive();
    // Fighting comes first, since StartAttack does its own distance handling. Otherwise, with a
    // range of 60, a distance of 120 exceeds 110 and leads to a walk that stops at 59, while a
    // distance of 100 just stops the character.
    if (alive && main->GetState() == 2) {
        StartAttack(target);
    } else if (range + kMoveSkillSlack < distance) {
        ApproachActor(target, range - 1.0f, 0);
    } else {
        StopAndReport();
    }
    if (g_pkMainChar) {
        g_pkMainChar->SetInteraction(0);
        if (!alive) {
            g_pkMainChar->SetEngaged(false);
        }
    }
}

void GameFrameWork::ContinueAttack() {
    MainChar* main = g_pkMainChar;
    // These cases leave the mode at 3, so the attack resumes by itself once the skill or action is
    // over.
    if (main->HasActionSkill() || main->MatchActionCode(500000) || MoveDying(*main)) {
        return;
    }
    BroadcastMessage(kCollectEndBroadcast, nullptr);
    if (main->IsProducing()) {
        BroadcastMessage(kProduceEndBroadcast, nullptr);
    }
    if (main->GetJump().IsJumping()) {
        return;
    }
    Char* target = main->GetTargetChar();
    // A new swing needs a living target that is no NPC, a character still engaged, and state 2.
    // Missing any of these ends the attack mode and the engagement.
    if (target && target->IsAlive() && !target->IsNpc() && main->IsEngaged() &&
        main->GetState() == 2) {
        StartAttack(target);
        if (g_pkMainChar) {
            g_pkMainChar->SetInteraction(0);
        }
        return;
    }
    main->SetInteraction(0);
    main->SetEngaged(false);
}

// ---- attacks ------------------------------------------------------------------------------------

void GameFrameWork::StartAttack(Char* pkTarget) {
    // Decides between walking up and swinging. Out of reach, it marks the character engaged and
    // approaches; within reach, it reports the position, stops, and either hands over to gathering
    // or starts a local sequence along with the attack request.
    MainChar* main = g_pkMainChar;
    if (!main || !pkTarget) {
        return;
    }
    const float distance = MoveDistance(*main, *pkTarget);
    const float contact = main->GetBodyRadius(pkTarget);
    // State 1 is switched to state 2 and reported before anything else, as the callers check for
    // state 2 before they go on attacking.
    if (main->GetState() == 1) {
        main->SetState(2);
        SendAct8(2);
    }
    const std::int32_t relation = main->GetRelation(pkTarget);
    if (main->HasActionSkill()) {
        return;
    }
    if (main->IsCollecting()) {
        BroadcastMessage(kCollectEndBroadcast, nullptr);
    }
    // With a contact radius of 20 a swing needs a distance below 60, and a walk aims for 19.
    // Relation 1 takes the walking branch even at close range, so such a target is not struck from
    // here. Writing the test negated also sends an unordered distance to the walk.
    if (!(distance < kMoveAttackReach + contact - kMoveAttackMargin) || relation == 1) {
        main->SetEngaged(true);
        ApproachActor(pkTarget, contact - 1.0f, 0);
        return;
    }
    // A sequence already queued ends the call, so repeated calls do not pile swings on top of each
    // other.
    if (MoveDying(*main) || MoveDying(*pkTarget) || MoveActionLocked(*main) ||
        main->GetQueuedCount() > 0) {
        return;
    }
    main->SetAttackTarget(main->GetTargetChar());
    const NiPoint3& at = *main->GetNodePosition();
    SendPositionReq(at.x, at.y);
    main->StopMoving(1);
    if (pkTarget->IsGatherObject()) {
        // The gathering task takes it over; the message carries a pointer to the actor
        // pointer.
        Char* pkGathered = pkTarget;
        BroadcastMessage(30, &pkGathered);
        return;
    }
    if (!HasSkillWeapon()) {
        return;
    }
    // The swing starts locally without waiting for the server, which is why it is marked local and
    // gets a provisional length.
    auto sequence = std::make_unique<AttackSequence>();
    sequence->m_fStartTime = m_fInputTime;
    sequence->m_ucLocal = 1;
    // The swing's interval until the server's answer sets it: one second.
    sequence->m_fDuration = 1.0f;
    main->SetEngaged(true);
    SendAttackStartReq();
    const Char* target = main->GetTargetChar();
    // A provisional hit without a serial, so that the sequence has an entry for its target from
    // the start; 0xFFFF stands for no target.
    sequence->m_kDamage.Add(DamageInfo::kNoSerial, target ? target->GetHandle() : 0xFFFF,
                            static_cast<std::uint32_t>(-0x20000), 0, 0, false, -1);
    // Ownership of the sequence passes to the main character, so it must not be used here after
    // this.
    main->BeginSequence(std::move(sequence), m_fInputTime);
}

// ---- skills -------------------------------------------------------------------------------------

bool GameFrameWork::HasSkillWeapon() {
    if (!g_pkMainChar) {
        return false;
    }
    // The item container keeps no separate weapon marker: without a costume weapon every
    // character may use its skills and swing, bare-handed too.
    const ItemContainer& items = ItemContainer::Instance();
    // Refusal takes a costume weapon with no real weapon beneath it. The message is shown here, so
    // callers need not show one of their own.
    if (!items.GetEquippedCostumeWeapon() || items.GetEquippedWeapon()) {
        return true;
    }
    ShowSystemMessage(TextData2::GetText(kNoSkillWeaponText));
    return false;
}

std::int32_t GameFrameWork::GetSkillPoints() const {
    // Only the classes 21 to 25 gather points, in a window not built yet: every other
    // class has none.
    return 0;
}

// The target kinds of a skill row: who the skill may be used on.
namespace {

// UsePendingSkill turns the two self kinds into a cast on the main character and the ground kind
// into aiming, and does nothing for kTargetNone. The remaining kinds go through the target checks
// in UseSkillOnPendingTarget.
enum SkillTargetKind : std::uint32_t {
    kTargetEnemy = 0,
    kTargetSelfA = 1,
    kTargetSelfB = 2,
    kTargetFriend = 3,
    kTargetGround = 4,
    kTargetOther = 5,
    kTargetNone = 6,
    kTargetShown = 7,
    kTargetSpecial = 8,
};

// Relations (Char::GetRelation): 1 friendly NPC, 3 hostile.
constexpr std::int32_t kRelationFriendlyNpc = 1;
constexpr std::int32_t kRelationHostile = 3;
// Abnormal states: 34 forbids skills; 394 waives the points a skill needs; effect 336
// already holds the special skill's mob.
constexpr std::uint32_t kNoSkillState = 34;
constexpr std::uint32_t kFreePointsState = 394;
constexpr std::uint32_t kSpecialHeldState = 336;
// Kind 8 with skill kind 5 works on mobs of MobInfo type 16.
constexpr std::int32_t kSpecialSkillKind = 5;
constexpr std::uint32_t kSpecialMobType = 16;

// Either sign is enough: an actor whose killed flag is set counts as dead even while IsAlive still
// holds.
bool SkillTargetDead(const Char& target) {
    return !target.IsAlive() || target.IsKilled();
}

} // namespace

void GameFrameWork::UsePendingSkill(float fTime) {
    MainChar* main = g_pkMainChar;
    // Both forms leave mode 4. With false the skill id stays pending, as for missing SP or LP;
    // with true it is dropped, as for a wrong weapon or a forbidding state.
    auto fail = [main](bool clear) {
        main->SetInteraction(0);
        if (clear) {
            main->ClearPendingSkill();
        }
    };
    // The mode stays 4 while another skill runs, so the pending skill gets its turn when that one
    // ends.
    if (main->HasActionSkill()) {
        return;
    }
    if (main->MatchActionCode(500000) || MoveDying(*main) || main->IsInMode45()) {
        fail(false);
        return;
    }
    if (main->GetJump().IsJumping()) {
        return;
    }
    const std::uint16_t skill = main->GetPendingSkill();
    const ActiveSkillInfo row = GetActiveSkillInfo(skill);
    if (!row) {
        fail(false);
        return;
    }
    if (MoveActionLocked(*main) || MoveBlockCounted(*main)) {
        fail(true);
        return;
    }
    if (IsPassiveSkillSpecialRange(skill)) {
        main->SetInteraction(0);
        if (IsGatheringSkill(skill)) {
            // The broadcast is delivered before it returns: the id may live here.
            std::uint16_t gathering = skill;
            BroadcastMessage(kGatherSkillBroadcast, &gathering);
        }
        return;
    }
    // The costs: SP less the empowered reduction, then LP.
    const AccountCharData& account = AccountCharData::Instance();
    if (account.GetSP() < GetEmpoweredValue160(skill)) {
        ShowSystemMessage(TextData::GetText(kNoSpText));
        fail(false);
        return;
    }
    if (account.GetLP() < row.GetLpCost()) {
        ShowSystemMessage(TextData3::GetText(kNoLpText));
        fail(false);
        return;
    }
    if (!ItemContainer::Instance().EquippedWeaponMatches(row.GetWeaponKind())) {
        ShowSystemMessage(TextData::GetText(kWrongWeaponText));
        fail(true);
        return;
    }
    if (main->HasAbState(kNoSkillState)) {
        ShowSystemMessage(TextData::GetText(kNoSkillStateText));
        fail(true);
        return;
    }
    // GetSkillPoints returns 0 at present, so a row asking for 3 points is refused unless the
    // character has state 394.
    if (!main->HasAbState(kFreePointsState) && row.GetRequiredPoints() != 0 &&
        row.GetRequiredPoints() > GetSkillPoints()) {
        ShowSystemMessage(TextData2::GetText(kNoPointsText));
        fail(true);
        main->SetEngaged(false);
        return;
    }

    const std::uint32_t kind = row.GetTargetKind();
    switch (kind) {
    case kTargetSelfA:
    case kTargetSelfB:
        UseSkillOnTarget(skill, fTime, main);
        break;
    case kTargetGround:
        // A ground skill is not cast yet. State 1 begins the aiming, and the skill id stays
        // pending because TakeGroundSkillPoint reads it again once a point is clicked.
        if (IsSkillCooldownOver(skill) && !main->HasActionSkill()) {
            FieldScene::Instance().SetSkillAreaSize(static_cast<float>(row.GetAreaRadius()));
            m_iSkillCastState = 1;
        } else {
            ShowSystemMessage(TextData::GetText(kCooldownText));
        }
        break;
    case kTargetNone:
        break;
    default:
        UseSkillOnPendingTarget(skill, fTime, row);
        break;
    }
    if (g_pkMainChar) {
        g_pkMainChar->SetInteraction(0);
    }
}

// Settles who the skill falls on, refuses with a message when the target does not fit, and then
// either walks into range or casts. The order matters: the fallback to self may replace the
// target, and the refusals and the distance must see the final one.
void GameFrameWork::UseSkillOnPendingTarget(std::uint16_t usSkill, float fTime,
                                            const ActiveSkillInfo& kRow) {
    MainChar* main = g_pkMainChar;
    const std::uint32_t kind = kRow.GetTargetKind();
    Char* target = main->GetTargetChar();
    bool ok = false;
    if (target) {
        const bool dead = SkillTargetDead(*target);
        // The row's flag says which condition it wants: 1 accepts dead targets and 0 living ones.
        // Gathering objects are refused by this first check in either case.
        ok = dead ? kRow.GetDeadTargetFlag() == 1 : kRow.GetDeadTargetFlag() == 0;
        if (target->IsGatherObject()) {
            ok = false;
        }
    }
    std::int32_t relation = main->GetRelation(target);
    const bool special = kind == kTargetSpecial && kRow.GetSkillKind() == kSpecialSkillKind;
    // Changes target, relation and ok together, so that the checks below judge the new choice. A
    // friendly skill aimed at a hostile mob thus becomes a cast on oneself, provided the skill's
    // view row allows it.
    auto fallBackOnSelf = [&] {
        const ActSkillViewInfoTab* views = ActSkillViewInfoTab::GetInstance();
        const ActiveSkillViewInfo view = views ? views->GetRowById(usSkill) : ActiveSkillViewInfo();
        if (view && view.AllowsSelfUse() &&
            (!target || !ok || relation == kRelationHostile || relation == kRelationFriendlyNpc)) {
            target = main;
            relation = 0;
            ok = true;
        }
    };
    if (kind == kTargetFriend) {
        fallBackOnSelf();
    } else if (kind == kTargetShown) {
        // This replaces the verdict on dead or living made above. A missing target passes here but
        // is still refused below.
        ok = !target || target->IsShown();
    } else if (kind == kTargetSpecial) {
        // A fitting mob is accepted whatever the dead-target flag said.
        if (special && target && target->IsMob() && MoveMobType(*target) == kSpecialMobType) {
            ok = true;
        } else {
            fallBackOnSelf();
        }
    }

    // The first matching reason wins, so one message appears. The held-mob text comes from
    // TextData2 and is set directly, because refusal ids are looked up in TextData.
    std::uint32_t refusal = 0;
    const char* text = nullptr;
    if (!target) {
        refusal = kNoTargetText;
    } else if (relation == kRelationFriendlyNpc) {
        refusal = kFriendlyTargetText;
    } else if (!ok || (kind == kTargetEnemy && relation != kRelationHostile) ||
               (kind == kTargetFriend && relation == kRelationHostile)) {
        refusal = kWrongTargetText;
    } else if (special && target->HasAbState(kSpecialHeldState)) {
        text = TextData2::GetText(kTargetHeldText);
    }
    if (refusal != 0) {
        text = TextData::GetText(refusal);
    }
    if (text) {
        ShowSystemMessage(text);
        main->SetEngaged(false);
        return;
    }
    const float distance = MoveDistance(*main, *target);
    const float range = main->GetSkillRange(target, usSkill);
    // With a range of 100 the skill is cast at distance 149, but at 150 the character walks to
    // within 99 instead. Kind 4 marks this as a skill approach, and auto-run and following end
    // because they would pull the character elsewhere.
    if (range + kMoveSkillSlack <= distance) {
        SetAutoRun(false);
        m_pkFollowTarget = nullptr;
        main->SetEngaged(true);
        ApproachActor(target, range - 1.0f, 4);
        return;
    }
    if (kRow.GetStopFirstFlag() != 0 && main->IsEngaged()) {
        const NiPoint3& at = *main->GetNodePosition();
        SendPositionReq(at.x, at.y);
    }
    UseSkillOnTarget(usSkill, fTime, target);
}

// A skill with a cast time opens the casting bar and returns there. One without it sets the action
// hold, except for ground skills whose view row marks them as instant.
void GameFrameWork::StartSkillCastTime(std::uint16_t usSkill, bool bGround, std::int32_t iX,
                                       std::int32_t iY) {
    MainChar* main = g_pkMainChar;
    const ActiveSkillInfo row = GetActiveSkillInfo(usSkill);
    const std::uint32_t cast = row ? row.GetCastMs() : 0;
    if (cast != 0) {
        // The delay may shorten the cast: 1500 ms with a delay of -300 gives 1200. A negative sum
        // is raised to 0, since the conversion to unsigned would turn it into a huge time.
        const std::int32_t total = static_cast<std::int32_t>(cast) + main->GetCastDelay();
        if (ICastingBarView* bar = GetView<ICastingBarView>(GameWinSlot::CastingProgressWin)) {
            bar->StartBar(static_cast<std::uint32_t>(std::max(total, 0)));
        }
        return;
    }
    if (bGround) {
        const ActSkillViewInfoTab* views = ActSkillViewInfoTab::GetInstance();
        const ActiveSkillViewInfo view = views ? views->GetRowById(usSkill) : ActiveSkillViewInfo();
        if (view && view.IsInstant()) {
            return;
        }
        // The client's own point until the server's answer places the skill.
        main->SetServerPosition(iX, iY, 0);
    }
    // IsMoveBlocked reads this hold in cast state 3: while it is set the character stays put, and
    // once it is gone the cast is ended.
    main->SetActionHold(1);
}

// The checks come first and change little; past the cooldown test the call is committed. It then
// ends walk, gathering and attack, starts the local cast, remembers target and skill, and sends
// one request.
void GameFrameWork::UseSkillOnTarget(std::uint16_t usSkill, float /*fTime*/, Char* pkTarget) {
    MainChar* main = g_pkMainChar;
    if (!main || !pkTarget || MoveActionLocked(*main)) {
        return;
    }
    if (main->GetState() == 1) {
        main->SetState(2);
        SendAct8(2);
    }
    if (main->MatchActionCode(500000) || main->IsMetamorphosed()) {
        return;
    }
    main->SetActionState(0);
    // Used when the skill row or the map row cannot be found: aiming, the pending skill, the mode
    // and the engagement all go together.
    auto giveUp = [this, main] {
        ResetGroundSkillState();
        main->ClearPendingSkill();
        main->SetInteraction(0);
        main->SetEngaged(false);
    };
    const ActiveSkillInfo row = GetActiveSkillInfo(usSkill);
    if (!row) {
        giveUp();
        return;
    }
    // Some skills are kept off maps whose row forbids them.
    if (row.GetMapLimit() == 1) {
        const DataRow map = FindMapInfoRow(FieldScene::Instance().GetMapName());
        if (!map) {
            giveUp();
            return;
        }
        if (map.U8(kMapNoSkillOffset) != 0) {
            ShowSystemMessage(TextData2::GetText(kMapNoSkillText));
            return;
        }
    }
    if (MoveDying(*main)) {
        return;
    }
    // Weapon kind 6 is tested first, so a skill that needs no weapon does not trigger the message
    // inside HasSkillWeapon.
    if (row.GetWeaponKind() != kAnyWeaponKind && !HasSkillWeapon()) {
        main->ClearPendingSkill();
        main->SetInteraction(0);
        main->SetEngaged(false);
        return;
    }
    // The refusal returns before ClearPendingSkill, so the skill id is still pending afterwards.
    if (!IsSkillCooldownOver(usSkill) || main->HasActionSkill()) {
        ShowSystemMessage(TextData::GetText(kCooldownText));
        return;
    }
    main->ClearPendingSkill();
    main->SetInteraction(0);
    // Against a mob a range of 50 stops the walk even when the skill's flag is set, while a range
    // of 51 with the flag lets it go on. Without the flag every moving caster stops.
    if (main->IsMoving() && ((pkTarget->IsMob() && row.GetRange() < kStopCastRange) ||
                             !IsActiveSkillFlagSet(usSkill))) {
        SetAutoRun(false);
        m_pkFollowTarget = nullptr;
        StopAndReport();
    }
    MoveBroadcastEnds(*main);
    if (m_iSkillCastState == 1) {
        m_iSkillCastState = 0;
    }
    // A swing still in progress is ended before the cast begins.
    main->EndSequence();
    const ActSkillViewInfoTab* views = ActSkillViewInfoTab::GetInstance();
    if (views && views->GetRowById(usSkill)) {
        main->OnChaseReport(pkTarget, true, usSkill);
        StartSkillCastTime(usSkill, false);
    }
    m_usLastSkillTarget = pkTarget->GetHandle();
    m_usLastSkillId = usSkill;
    // A skill that comes from an item is requested through the item's slot instead of the skill
    // id. The slot must be read before SetItemSkill resets it below.
    if (main->HasItemSkill()) {
        SendItemUseAtReq(main->GetItemSkillSlot(), pkTarget->GetHandle(), 0, 0);
    } else {
        SendSkillObjReq(usSkill, pkTarget->GetHandle());
        m_bGroundPoint = false;
    }
    main->SetItemSkill(false, 0);
    main->SetEngaged(true);
}

// Returns true when a request has been sent. The callers rely on this to enter cast state 2, so
// each refusal has to return false.
bool GameFrameWork::UseSkillAtPoint(std::uint16_t usSkill, float /*fTime*/, std::int32_t iX,
                                    std::int32_t iY) {
    MainChar* main = g_pkMainChar;
    if (!main || MoveActionLocked(*main)) {
        return false;
    }
    if (main->GetState() == 1) {
        main->SetState(2);
        SendAct8(2);
    }
    if (main->MatchActionCode(500000)) {
        return false;
    }
    main->SetActionState(0);
    if (!HasSkillWeapon()) {
        // Without a usable weapon the aiming is dropped too, along with the pending skill and the
        // mode.
        if (m_iSkillCastState != 0) {
            ResetGroundSkillState();
        }
        main->ClearPendingSkill();
        main->SetInteraction(0);
        main->SetEngaged(false);
        return false;
    }
    if (main->IsMetamorphosed() || MoveDying(*main)) {
        return false;
    }
    if (!IsSkillCooldownOver(usSkill) || main->HasActionSkill()) {
        ShowSystemMessage(TextData::GetText(kCooldownText));
        return false;
    }
    main->SetInteraction(0);
    main->ClearPendingSkill();
    if (main->IsMoving() && !IsActiveSkillFlagSet(usSkill)) {
        SetAutoRun(false);
        m_pkFollowTarget = nullptr;
        StopAndReport();
    }
    MoveBroadcastEnds(*main);
    if (GetActiveSkillInfo(usSkill).GetWeaponKind() != kAnyWeaponKind && !HasSkillWeapon()) {
        main->ClearPendingSkill();
        main->SetInteraction(0);
        main->SetEngaged(false);
        return false;
    }
    main->OnMoveReport(static_cast<float>(iX), static_cast<float>(iY), true, usSkill);
    StartSkillCastTime(usSkill, true, iX, iY);
    // A cast at a point has no target, and 0xFFFF says so both here and in the item request.
    m_usLastSkillTarget = 0xFFFF;
    m_usLastSkillId = usSkill;
    if (main->HasItemSkill()) {
        SendItemUseAtReq(main->GetItemSkillSlot(), 0xFFFF, iX, iY);
    } else {
        SendSkillFieldReq(usSkill, iX, iY);
    }
    main->SetItemSkill(false, 0);
    main->SetEngaged(true);
    return true;
}

// Works only while aiming, in state 1. False means the click was not used, and the caller may
// treat it as an ordinary one.
bool GameFrameWork::HandleGroundSkillClick(bool bWalk) {
    MainChar* main = g_pkMainChar;
    if (!main || m_iSkillCastState != 1) {
        return false;
    }
    NiPoint3 hit;
    if (!FieldScene::Instance().PickRay(m_kRayOrigin, m_kRayDirection, hit)) {
        return false;
    }
    return TakeGroundSkillPoint(hit, bWalk);
}

bool GameFrameWork::TakeGroundSkillPoint(const NiPoint3& hit, bool bWalk) {
    MainChar* main = g_pkMainChar;
    if (!main || m_iSkillCastState != 1) {
        return false;
    }
    // The point is sent in whole units, cut towards zero, so 12.9 becomes 12. The range test below
    // still uses the exact hit.
    SetGroundPoint(static_cast<std::int32_t>(hit.x), static_cast<std::int32_t>(hit.y));
    const ActiveSkillInfo row = GetActiveSkillInfo(main->GetPendingSkill());
    const float range = row ? static_cast<float>(row.GetRange()) : 0.0f;
    const NiPoint3& at = *main->GetNodePosition();
    const float dx = hit.x - at.x;
    const float dy = hit.y - at.y;
    // Height is ignored and the edge is out of range: an offset of 30 and 40 gives 2500, which
    // passes a range of 60 (3600) but not one of 50. Without a skill row the range is 0, so no
    // point is close enough.
    if (dx * dx + dy * dy < range * range) {
        if (UseSkillAtPoint(main->GetPendingSkill(), m_fInputTime, m_iGroundX, m_iGroundY)) {
            m_iSkillCastState = 2;
        }
        // The click counts as used even when the cast was refused, so it does not turn into a
        // walk.
        return true;
    }
    SetAutoRun(false);
    m_pkFollowTarget = nullptr;
    if (bWalk) {
        // Kind 6 marks a walk towards a ground point. Without bWalk nothing is started and the
        // click is handed back as unused.
        ApproachPoint(hit, range, 6);
    }
    return bWalk;
}

// ---- commands -----------------------------------------------------------------------------------

void GameFrameWork::JumpMainChar() {
    // A dead, attacking, casting, gathering or producing character does not jump, nor does one
    // that is aiming a ground skill.
    MainChar* main = g_pkMainChar;
    if (!main || main->GetHP() <= 0 || main->GetQueuedCount() > 0 || main->HasActionSkill() ||
        main->IsInMode45() || main->IsCollecting() || main->IsProducing() ||
        m_iSkillCastState != 0) {
        return;
    }
    BroadcastMessage(kCollectEndBroadcast, nullptr);
    main->TryRecover();
    // Whether a jump really began is read back from the character. If not, the character is
    // stopped and its position reported instead.
    if (main->GetJump().IsJumping()) {
        SendJumpReq();
    } else {
        StopAndReport();
    }
}

void GameFrameWork::ToggleAutoRun() {
    MainChar* main = g_pkMainChar;
    if (!main || main->GetHP() <= 0 || main->GetQueuedCount() > 0 || main->HasActionSkill() ||
        main->IsInMode45() || main->IsCollecting() || main->IsProducing()) {
        return;
    }
    if (MoveBlockCounted(*main) || m_iSkillCastState != 0) {
        return;
    }
    SetAutoRun(!m_kAutoMode.IsAutoRun());
    // The mode is read again after the change: if auto-run is now off, the walk it left behind has
    // to be ended.
    if (!m_kAutoMode.IsAutoRun()) {
        StopIfMoving();
    }
}

void GameFrameWork::ReselectTarget() {
    MainChar* main = g_pkMainChar;
    CharacterManager* characters = CharacterManager::GetInstance();
    Char* target = main ? main->GetTargetChar() : nullptr;
    if (!target || !characters || target == main) {
        return;
    }
    // The target is looked up anew by its handle, so the click goes to the actor that the manager
    // holds now.
    if (Char* found = characters->FindByHandle(target->GetHandle()); found && found != main) {
        ClickActor(found);
    }
}

// ---- field input ----------------------------------------------------------------------------

bool GameFrameWork::FollowsHeading(CameraCtrl& kCamera, const Char* pkMain) {
    // The server's move that set the flag is over once the character stands.
    if (kCamera.IsFollowingHeading() && (!pkMain || !pkMain->IsMovingNow())) {
        kCamera.ClearFollowFlag(CameraCtrl::kFollowHeading);
    }
    return kCamera.IsFollowingHeading();
}

void GameFrameWork::ProcessFieldInput() {
    MainChar* main = g_pkMainChar;
    // A reference to the shared press flag, so Consume takes the click away from every other
    // reader of it as well.
    RkWin::Bool& press = RkWin::ms_kLButtonPressed;
    FieldScene& scene = FieldScene::Instance();
    // A press over a window is the window's, whether it took it or not.
    const RkWinMgr* windows = RkWinMgr::GetInstance();
    const bool pending = press.IsSet() && !(windows && windows->IsMouseOverUI());
    bool autoRunPaused = false;
    // Auto-run is switched off silently before Update so that the click can be handled like one
    // made while standing. If Update leaves it off, it is switched on again below with the result
    // IDLE, and clicks on actors or items do not end it.
    if (pending && m_kAutoMode.IsAutoRun()) {
        m_kAutoMode.Set(false);
        autoRunPaused = true;
    }
    AutoMode::World world;
    world.m_kIsBlocked = [&scene](float x, float y) { return scene.IsBlocked(x, y); };
    if (main) {
        m_kAutoMode.SetPosition(*main->GetNodePosition());
        world.m_kHeading = *main->GetHeadingVector();
    }
    world.m_bFollowHeading = FollowsHeading(scene.GetCameraCtrl(), main);
    std::int32_t result = m_kAutoMode.Update(world);
    if (autoRunPaused && !m_kAutoMode.IsAutoRun()) {
        result = AutoMode::IDLE;
        m_kAutoMode.Set(true);
    }
    // Without a main character the step ends here, but only after a paused auto-run has been put
    // back.
    if (!main) {
        return;
    }
    NiPoint3 ground;
    Char* actor = nullptr;
    DropItem* item = nullptr;
    std::uint16_t houseObject = 0xFFFF;
    switch (result) {
    case AutoMode::IDLE: {
        if (!pending) {
            break;
        }
        // Aiming has the first claim on the click. An out-of-range point starts a walk towards it,
        // and the ordinary picking is skipped.
        if (HandleGroundSkillClick(true)) {
            return;
        }
        const int pick =
            scene.PickMouseTarget(m_kRayOrigin, m_kRayDirection, ground, actor, item, houseObject);
        if (pick == FieldScene::PICK_CHAR) {
            ClickActor(actor);
            press.Consume();
        } else if (pick == FieldScene::PICK_DROP_ITEM) {
            WalkToDropItem(item);
            press.Consume();
        } else if (pick == FieldScene::PICK_HOUSE_OBJECT && houseObject != 0xFFFF) {
            // A house standing in the field: ask to visit it.
            SendMiniHouseVisit(houseObject);
            press.Consume();
        } else if (pick == FieldScene::PICK_GROUND) {
            m_pkFollowTarget = nullptr;
            // Following ends with a click on the ground even when the move lock then prevents the
            // walk.
            if (main->GetMoveLockCount() <= 0) {
                MoveMainCharTo(ground, true);
            }
            press.Consume();
            // A ground click is the one IDLE pick that ends auto-run for good, this time with the
            // message.
            if (autoRunPaused) {
                SetAutoRun(false);
                return;
            }
        }
        break;
    }
    // Ground skills get false here, so a point out of range starts no walk. A click on an actor
    // then falls back to selecting it.
    case AutoMode::HELD: {
        if (!pending) {
            break;
        }
        const int pick =
            scene.PickMouseTarget(m_kRayOrigin, m_kRayDirection, ground, actor, item, houseObject);
        if (pick == FieldScene::PICK_CHAR) {
            if (!HandleGroundSkillClick(false)) {
                ClickActor(actor);
            }
            press.Consume();
        } else if (pick == FieldScene::PICK_DROP_ITEM) {
            WalkToDropItem(item);
            press.Consume();
        } else if (pick == FieldScene::PICK_GROUND) {
            HandleGroundSkillClick(false);
        }
        break;
    }
    // A destination from the auto mode replaces following; otherwise the two would keep sending
    // the character to different places.
    case AutoMode::NEW_WALK:
        m_pkFollowTarget = nullptr;
        MoveMainCharTo(m_kAutoMode.GetDestination(), false);
        break;
    // The walk ends with the release. The vehicle is stopped as well, because it may be the one
    // that carries out the movement.
    case AutoMode::RELEASED:
        if (main->IsMoving()) {
            StopAndReport();
            if (Char* vehicle = main->GetVehicle()) {
                vehicle->StopMoving(1);
            }
        }
        break;
    default:
        return;
    }
    if (autoRunPaused && result != AutoMode::IDLE) {
        SetAutoRun(false);
    }
}
