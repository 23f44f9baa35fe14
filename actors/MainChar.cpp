/*
 * Runs the local player's actor on top of Char: it fills the actor from the account's data at game
 * entry, clears what belongs to the old map on a map change, and steps path, emote reports and
 * queued skill once a frame. Several overrides do their own work around the Char version, such as
 * stopping a driven vehicle or asking to leave a seat. Messages to the windows and requests to the
 * server go out through one shared set of hooks, and each hook is tested before it is called.
 * Target, interaction and path flags are shared by these methods, so the order of resets matters.
 * Titles live in a list whose entry 0 stands for no title, while weapon titles are rebuilt from
 * the equipped weapon's kill counters.
 */
#include "actors/MainChar.h"

#include "actors/ActionInfoSet.h"
#include "data/AbStateRows.h"
#include "data/AccountCharData.h"
#include "data/ActorTables.h"
#include "data/SkillTables.h"
#include "data/CharacterTitleTable.h"
#include "data/TextData.h"
#include "data/WeaponTitleTable.h"
#include "engine/core/NiNode.h"
#include "world/FieldScene.h"
#include "world/WdFadeNode.h"

#include <cmath>
#include <cstring>
#include <numbers>

MainChar* g_pkMainChar = nullptr;

namespace {

constexpr std::size_t kMainCharX = 234;
constexpr std::size_t kMainCharY = 238;
// Entries with this id are kept out of the title list; they are shown through m_akWeaponTitles
// instead.
constexpr std::uint8_t kMainCharWeaponTitle = 10;
// Degrees to either side of the facing; a target further round leaves the look weights at their
// defaults.
constexpr float kMainCharLookCone = 65.0f;
// ActSkillInfo row offset of the skill's kind ('$' and '&' mark the charges).
constexpr std::size_t kMainCharSkillMarker = 531;
// The interaction during which the char keeps its seat.
constexpr std::int32_t kMainCharSeatedInteraction = 7;
// Both types count as metamorphosed, but only this one also drops the target when the model is
// ready.
constexpr std::int32_t kMainCharMetamorphType = 17;
constexpr std::int32_t kMainCharMetamorphTypeB = 30;

// A little-endian 32-bit word at `offset`; bytes past `size` count as 0.
std::uint32_t MainCharU32(const std::uint8_t* bytes, std::size_t size, std::size_t offset) {
    std::uint32_t value = 0;
    // With size 240 and offset 238 only bytes 238 and 239 are read, so the upper 16 bits stay 0.
    for (std::size_t i = 0; i < 4 && offset + i < size; ++i) {
        value |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
    }
    return value;
}

// The inclusive class range for which the target byte can be 1; other classes send 0.
bool MainCharIsClassLine21(std::uint8_t classId) {
    return classId >= 21 && classId <= 25;
}

std::string_view MainCharTitleName(std::uint32_t kind, int level) {
    return CharacterTitleTable::Instance().GetTitleName(kind, level);
}

} // namespace

MainChar::Hooks& MainChar::GetHooks() {
    // Built on first use and shared by all callers; an empty function in it means that the hook is
    // not set.
    static Hooks hooks;
    return hooks;
}

MainChar::MainChar() {
    // The player is shown at once.
    m_spRoot->SetAppCulled(false);
    m_kActionReportTimer.m_fInterval = kEmoteReportInterval;
}

MainChar::~MainChar() {
    m_spCDNode = nullptr;
}

// Without a broadcast hook the message is dropped. Some callers pass the address of a local
// variable, so a receiver must read the argument during the call and not keep the pointer.
void MainChar::Broadcast(std::uint32_t message, const void* argument) const {
    if (const auto& broadcast = GetHooks().m_kBroadcast) {
        broadcast(message, argument);
    }
}

void MainChar::BroadcastNoTarget() const {
    // The same value TargetByte gives for a null target.
    const std::uint8_t byte = MainCharIsClassLine21(GetClassId()) ? 1 : 0;
    Broadcast(kMsgTargetChanged, &byte);
}

void MainChar::ChangeStateTo1() {
    // Read before SetState so that the two answers can be compared; the appearance is marked dirty
    // only if mode 45 was entered or left.
    const bool wasInMode45 = IsInMode45();
    SetState(1);
    m_uiResting = 0;
    if (IsInMode45() != wasInMode45) {
        m_ucAppearanceDirty = 1;
    }
}

// ---- game entry and map change -------------------------------------------------------------

bool MainChar::InitFromCharData(const std::uint8_t* record, std::size_t size) {
    // Checked before anything is changed, so a null or short record leaves the actor as it was.
    if (!record || size < kCharDataSize) {
        return false;
    }
    AccountCharData& account = AccountCharData::Instance();
    const CharBaseRecord& base = account.GetMyCharInfo();
    static_cast<void>(account.GetSelectedChar());

    m_usHandle = static_cast<std::uint16_t>(record[0] | record[1] << 8);
    SetName(base.Text(4, 20));
    SetMaxHP(account.GetMaxHP());
    SetStatusValue(2, static_cast<std::int32_t>(account.GetMaxSP()));
    SetHP(static_cast<std::int32_t>(base.U32(42)));
    SetStatusValue(1, static_cast<std::int32_t>(base.U32(46)));
    SetStatusValue(3, 0);
    ChangeStateTo1();

    m_ucPlayerType = 1;
    m_kShape.SetAppearanceBytes(account.GetShape());
    m_kShape.SetClassByte(account.GetClass());
    m_kShape.SetShapeRecord(nullptr);

    SetAppearFlag(true);
    m_ucFieldFlags = 0;
    // The result is not used: a model without its "#CD" node does not stop the game entry.
    LoadModelWithCamera(0);
    for (std::size_t i = 0; i < 3; ++i) {
        // Reads the words at offsets 66, 70 and 74 of the character record.
        ms_auiEntryWords[i] = base.U32(66 + 4 * i);
    }

    // The y word runs two bytes past the 240-byte block; without the word that follows
    // the block its upper half is 0 rather than read from beyond the caller's bytes.
    NiPoint3 point(static_cast<float>(MainCharU32(record, size, kMainCharX)),
                   static_cast<float>(MainCharU32(record, size, kMainCharY)), 0.0f);
    FieldScene& scene = FieldScene::Instance();
    // GetGroundHeight writes the height into point.z, which the placement below needs. On failure
    // the handle, name, HP, shape and model have already been set; guild, position and selected
    // handle have not.
    if (!scene.GetGroundHeight(point.x, point.y, point.z) || scene.IsBlocked(point.x, point.y)) {
        return false;
    }
    SetGuild(0, GetGuildKind());
    // Goes through the override, which also sets up the jump actions and moves the leg end to this
    // point.
    SetPositionAndHeading(point, NiPoint3(0.0f, -1.0f, 0.0f));
    ResetSyncCounter();
    m_usSelectedHandle = 0xFFFF;
    return true;
}

void MainChar::ResetForMapChange() {
    // Has to run while m_iInteraction and the action state still hold their old values, because
    // they decide whether a seat is left. With the interaction zeroed first, interaction 7 would
    // no longer keep the seat.
    ClearMoveTarget();
    PlayIdle();
    // The skill's own end (Char::EndSkill) joins here with the skill phase machine.
    SetTargetHandle(0xFFFF);
    ClearCurrentAction();

    m_usInteractionHandle = 0xFFFF;
    m_iInteraction = 0;
    m_iInteractionData = 0;
    m_iAutoMoveKind = 0;
    m_bArrived = 0;

    // Tells the windows that the target is gone; SetTarget is not used, since it would also run
    // its map-kind check.
    BroadcastNoTarget();
    m_pkTarget = nullptr;
    m_bInteractionStarted = 0;
    ChangeStateTo1();

    ClearAttackSequences();
    RemoveAll(true);
    ResetSyncCounter();
    // The mover may outlive the map change: it must not keep the player in its seat.
    ForgetVehicle();
    m_kJump.Reset(0);
    StopMoving(1);
    m_ucKnockUpActive = 0;

    // Sent after the target, interaction and attack sequences are cleared, so receivers that look
    // at the char find the reset state.
    Broadcast(kMsgMapChanged, this);
    if (IsRiding()) {
        ResetRide();
    }
    // The game framework closes the message boxes, ends the item-use task and removes the
    // effect objects when it hears message 32.
    m_ucFieldFlags = 0;
}

// ---- target and interaction ----------------------------------------------------------------

std::uint8_t MainChar::TargetByte(const Char* pkTarget) const {
    if (!MainCharIsClassLine21(GetClassId())) {
        return 0;
    }
    if (!pkTarget) {
        return 1;
    }
    // Only a mob or a player-type character can give 1, and gather objects and NPCs are taken out
    // again even if they pass that first test.
    const bool attackable = pkTarget->IsMob() || pkTarget->IsPlayerType();
    return attackable && !pkTarget->IsGatherObject() && !pkTarget->IsNpcOfViewKind5() &&
                   !pkTarget->IsNpc()
               ? 1
               : 0;
}

void MainChar::SetTarget(Char* pkTarget) {
    const std::uint8_t byte = TargetByte(pkTarget);
    // Compares handles and not pointers, so another object with the same handle counts as the same
    // target.
    const bool sameHandle =
        m_pkTarget && pkTarget && m_pkTarget->GetHandle() == pkTarget->GetHandle();
    // Classes 21-25 skip the message when the same target is picked again; the other classes send
    // it on each call.
    if (!(MainCharIsClassLine21(GetClassId()) && m_pkTarget && sameHandle)) {
        Broadcast(kMsgTargetChanged, &byte);
    }
    const std::uint8_t mapKind = FieldScene::Instance().GetMapKind();
    // A null target passes this test, so the target can be cleared on any map.
    if (pkTarget && mapKind >= 3 && mapKind <= 6) {
        const char* text = TextData2::GetText(kTextNoTargetHere);
        Broadcast(kMsgInfoText, text ? text : "");
        return;
    }
    m_pkTarget = pkTarget;
    SetTargetHandle(pkTarget ? pkTarget->GetHandle() : 0xFFFF);
}

void MainChar::RequestInteraction(std::int32_t kind) {
    // With 4 pending, a request for 1 gives 1; with 2 pending, the same request is ignored and 2
    // stays.
    if (kind == 1 && m_iInteraction == 4) {
        m_iInteraction = 1;
    } else if (m_iInteraction == 0) {
        m_iInteraction = kind;
    }
}

// ---- placement -----------------------------------------------------------------------------

void MainChar::SetPositionAndHeading(const NiPoint3& position, const NiPoint3& heading) {
    // Done on each placement so that the jump codes match the current action set; a jump in
    // progress is left alone.
    SetupJump();
    Char::SetPositionAndHeading(position, heading);
    m_kLegEnd = position;
}

void MainChar::SetPosition(const NiPoint3& position) {
    Char::SetPosition(position);
    // A collision node standing on its own is moved to the point; one inside the model
    // already follows the model (moving it by the point would take it twice as far).
    if (m_spCDNode && !m_spCDNode->GetParent()) {
        m_spCDNode->SetTranslate(position);
    }
}

void MainChar::SetGroundPosition(float x, float y, std::int32_t flag) {
    // The vehicle is moved before the char's own lock is tested, so it moves even if the char may
    // not. Only the char in seat 0 moves it.
    if (Char* vehicle = m_kVehicle.Get(); vehicle && m_iSeat == 0) {
        vehicle->SetGroundPosition(x, y, flag);
    }
    if (flag == 1 && IsMoveBlocked()) {
        return;
    }
    m_kMover.Stop();
    NiPoint3 point(x, y, 0.0f);
    // Without ground at the point the char keeps its position, yet the mover has stopped and the
    // path state below is still cleared.
    if (FieldScene::Instance().GetGroundHeight(x, y, point.z)) {
        SetPosition(point);
        m_spRoot->SetTranslate(point);
    }
    m_iMoveState = 0;
    m_bPathActive = 0;
}

void MainChar::GetLookWeights(float& yaw, float& pitch) const {
    // Default weights, returned when there is no target, the target is the char itself, the action
    // group does not fit or the target is outside the cone. The pitch is not changed after this.
    yaw = 0.5f;
    pitch = 0.25f;
    const Char* target = m_pkTarget;
    if (!target || target == this) {
        return;
    }
    std::int32_t group = 0;
    GetActionCode(false, &group, nullptr);
    // The head turns to the target only while an action of one of these two groups runs.
    if (group != 100000 && group != 200000) {
        return;
    }
    const NiPoint3 toTarget = *target->GetNodePosition() - *GetNodePosition();
    const float angle = SignedAngleAbout(GetFacing(), toTarget, NiPoint3(0.0f, 0.0f, 1.0f), false) *
                        180.0f / std::numbers::pi_v<float>;
    if (std::fabs(angle) <= kMainCharLookCone) {
        // Maps -90 to 90 degrees onto 0 to 1: straight ahead gives 0.5, 45 degrees gives 0.75, and
        // the cone limit of 65 degrees gives about 0.86.
        yaw = (angle + 90.0f) / 180.0f;
    }
}

// ---- per frame -----------------------------------------------------------------------------

void MainChar::UpdateMovement() {
    float yaw = 0.0f;
    float pitch = 0.0f;
    // The weights are set before Char::UpdateMovement so that the look blend uses this frame's
    // target direction.
    GetLookWeights(yaw, pitch);
    SetLookTargets(yaw, pitch);
    Char::UpdateMovement();
}

void MainChar::Update(float time) {
    Char::Update(time);
    AdvancePath();
    StepMoveState();
    if (m_iActionState == 2) {
        // True only on the first frame of action state 2. The timer restarts there so that time
        // from an earlier emote does not count towards the first report.
        if (!m_ucEmoteReporting) {
            m_ucEmoteReporting = 1;
            m_kActionReportTimer.m_fInterval = kEmoteReportInterval;
            m_kActionReportTimer.Restart(time);
        }
        if (m_kActionReportTimer.Update(time) > 0) {
            const std::int32_t kind = GetActionKind();
            if (const auto& send = GetHooks().m_kSendEmote) {
                // A kind of 0xFFFF is sent as 0.
                send(kind == 0xFFFF ? 0 : kind);
            }
        }
    } else {
        m_ucEmoteReporting = 0;
    }
    if (m_bSkillQueued) {
        const auto& over = GetHooks().m_kSkillCooldownOver;
        // Only the queued flag is dropped here; the skill is not used, and its id stays readable.
        // Without the hook the cooldown counts as over.
        if (!over || over(m_usQueuedSkill)) {
            m_bSkillQueued = 0;
        }
    }
    // A vehicle the char sits on follows the path flag with the mover's path work (Mover).
}

// Asks Char whether others can see the player and switches the glow to match: on while unseen, off
// while seen. The const_cast is needed because this const query changes the glow. The glow is
// touched only when its state differs from the answer, so repeated calls do not set the shader
// names again.
bool MainChar::IsActionBlocked() const {
    const bool seen = Char::IsActionBlocked();
    CSpactralGlow_Shader_Controller& glow = const_cast<MainChar*>(this)->m_kShape.GetGlow();
    if (seen && glow.m_bGlowOn) {
        glow.SetGlow(false);
    } else if (!seen && !glow.m_bGlowOn) {
        glow.SetShaderNames(CSpactralGlow_Shader_Controller::kSkinnedGlow,
                            CSpactralGlow_Shader_Controller::kUnskinnedGlow);
        glow.SetGlow(true);
    }
    // The player always sees himself.
    return true;
}

// ---- actions, skills and states ---------------------------------------------------------

void MainChar::StopMoving(std::int32_t flag) {
    // The vehicle is stopped before the lock test, so a char whose own movement is blocked still
    // stops what it drives. Only flag 1 respects the lock; other values stop the char regardless.
    if (Char* vehicle = m_kVehicle.Get(); vehicle && m_iSeat == 0) {
        vehicle->StopMoving(flag);
    }
    if (flag == 1 && IsMoveBlocked()) {
        return;
    }
    // Queued path points would start the char again.
    m_kPathPoints.clear();
    m_kMover.Stop();
    std::int32_t group = -1;
    GetActionCode(false, &group, nullptr);
    // An action already in group 100000 keeps running and is not restarted.
    if (group != 100000) {
        PlayIdle();
    }
    m_iMoveState = 0;
    m_bPathActive = 0;
    // Drops the pending interaction too, so a caller that wants one has to request it after this
    // call.
    m_iInteraction = 0;
}

void MainChar::UseSkill(float x, float y, std::uint16_t skillId) {
    const ActSkillInfoTab* table = ActSkillInfoTab::GetInstance();
    const ActiveSkillInfo row = table ? table->GetRowById(skillId) : ActiveSkillInfo();
    // A missing table or row gives 0, which matches neither charge marker, so the char is not
    // stopped.
    const std::int32_t marker = row ? row.I32(kMainCharSkillMarker) : 0;
    // Only the front sequence is compared; using the same skill again does not count as another
    // skill.
    const bool otherSkillRuns = !m_kSkills.empty() && m_kSkills.front()->m_usSkillId != skillId;
    if ((marker == '$' || marker == '&') && otherSkillRuns) {
        StopMoving(1);
    }
    Char::UseSkill(x, y, skillId);
}

void MainChar::ClearMoveTarget() {
    if (m_iInteraction != kMainCharSeatedInteraction) {
        const auto& hooks = GetHooks();
        // The order of the tests matters: leaving is requested only in action state 4, and the
        // server message follows only if that request was accepted.
        if (m_iActionState == 4 && hooks.m_kLeaveSeat && hooks.m_kLeaveSeat() &&
            hooks.m_kSendMiniHouse101) {
            hooks.m_kSendMiniHouse101();
        }
    }
    Char::ClearMoveTarget();
}

void MainChar::CancelSitOrAction() {
    // Like ClearMoveTarget, but the answer is ignored and no server message is sent.
    if (m_iInteraction != kMainCharSeatedInteraction && m_iActionState == 4) {
        if (const auto& leave = GetHooks().m_kLeaveSeat) {
            leave();
        }
    }
    // The qualified call skips this class's override, which would ask to leave the seat a second
    // time.
    Char::ClearMoveTarget();
}

void MainChar::GetStanceCode(std::uint16_t emoteId) {
    // In this case Char's version is not called, whether or not the furniture plays the emote.
    if (m_iActionState == 4 && FieldScene::Instance().GetMapKind() != 0) {
        const auto& furniture = GetHooks().m_kFurnitureEmote;
        if (!furniture || !furniture(emoteId)) {
            // Without a hook or a furniture slot the char gives up action state 4 and is placed
            // again where its node stands.
            m_iActionState = 0;
            SetPosition(*GetNodePosition());
        }
        return;
    }
    Char::GetStanceCode(emoteId);
}

void MainChar::Die() {
    // Runs before Char::Die, so the cleanup still finds the char as it was before its death
    // handling.
    if (const auto& cleanup = GetHooks().m_kDeathCleanup) {
        cleanup();
    }
    Char::Die();
}

bool MainChar::IsMetamorphosed() const {
    const MobInfo* mob = GetMobInfo();
    const std::int32_t type = mob ? mob->GetType() : 0;
    return type == kMainCharMetamorphType || type == kMainCharMetamorphTypeB;
}

void MainChar::OnModelReady() {
    const MobInfo* mob = GetMobInfo();
    // Type 30 is left out here: that form keeps its target.
    if (mob && mob->GetType() == kMainCharMetamorphType) {
        BroadcastNoTarget();
        m_pkTarget = nullptr;
    }
}

void MainChar::OnAbStateAdded(AbStateInst& state, bool quiet) {
    Char::OnAbStateAdded(state, quiet);
    const std::uint16_t kind = AbStateKey(GetAbState(state.m_usId));
    // This method only sets the flag; SetSpecialAbState can clear it.
    if (kind == 392 || kind == 350) {
        m_bSpecialAbState = 1;
    }
}

void MainChar::UpdateMover() {
    Char::UpdateMover();
    // Clears the move state and path flag after Char's own step, so IsAvailable answers true
    // again.
    m_iMoveState = 0;
    m_bPathActive = 0;
}

bool MainChar::CanMoveAt(float time, bool (FieldScene::*blocked)(float, float) const) const {
    if (!m_kMover.IsMoving()) {
        return true;
    }
    // The copy is advanced to the asked time, so the running move itself does not change. The
    // member pointer chooses which block test the reached point must pass.
    MoveToTarget probe = m_kMover;
    probe.Update(time);
    NiPoint3 point;
    probe.GetPosition(point);
    return !(FieldScene::Instance().*blocked)(point.x, point.y);
}

bool MainChar::CanMoveOnBlock(float time) const {
    return CanMoveAt(time, &FieldScene::IsBlocked);
}

bool MainChar::CanMoveOnArea(float time) const {
    return CanMoveAt(time, &FieldScene::IsAreaBlocked);
}

// ---- camera and model ----------------------------------------------------------------------

void MainChar::GetLookAtPoint(NiPoint3& out) const {
    // On a vehicle the view follows the vehicle and ignores the model's own "LookAtCamera" node.
    if (const Char* vehicle = m_kVehicle.Get()) {
        out = *vehicle->GetNodePosition() + NiPoint3(0.0f, 0.0f, kCameraHeight);
        return;
    }
    if (NiAVObject* look = m_spRoot->GetObjectByName("LookAtCamera")) {
        out = look->GetWorldTranslate();
        return;
    }
    // The point above the char's feet (its facing alone is no place to look at).
    out = *GetNodePosition() + NiPoint3(0.0f, 0.0f, GetCameraHeight());
}

bool MainChar::LoadModelWithCamera(int mode) {
    if (Char::LoadModel(true, mode)) {
        if (auto* node = NiDynamicCast<NiNode>(m_spRoot->GetObjectByName("#CD"))) {
            // Held by a smart pointer, so the node stays valid without a parent; SetPosition then
            // moves it by itself.
            m_spCDNode = node;
        }
    }
    return m_spCDNode != nullptr;
}

void MainChar::SetupJump() {
    // Resetting now would cut off the running jump.
    if (m_kJump.IsJumping()) {
        return;
    }
    m_kJump.Reset(0);
    m_kJump.SetOwner(this);
    const ActionInfoSet* set = GetActionSet();
    auto code = [set](const char* name) -> std::uint32_t {
        const std::uint8_t* record = set ? set->Find(name) : nullptr;
        // A missing action set or an action name it lacks gives code 0.
        return record ? static_cast<std::uint32_t>(ActionInfoRecord(record).GetActionCode()) : 0;
    };
    m_kJump.Configure(code("JumpStand_JumpStart"), code("JumpRun_JumpStart"), code("Jump_DownHill"),
                      code("JumpStand_Land"), code("JumpRun_Land"));
}

// ---- titles --------------------------------------------------------------------------------

bool MainChar::SetTitleList(const std::uint8_t* body, std::size_t size) {
    constexpr std::size_t kHeader = 6;
    // Entry 0 is made the worn no-title entry before the body is checked, so a rejected message
    // still leaves a usable list of one.
    m_akTitles[0].Set(0, 0, 3);
    SetHasTitle(0);
    SetTitle(MainCharTitleName(0, 0));
    m_iTitleCount = 1;
    if (!body || size < kHeader) {
        return false;
    }
    const std::uint8_t wornId = body[0];
    const std::uint8_t wornLevel = body[1];
    const auto count = static_cast<std::size_t>(body[4] | body[5] << 8);
    // The count is limited first, then the length: 3 entries need 6 + 2 * 3 = 12 bytes.
    if (count > static_cast<std::size_t>(kTitleCapacity) || size < kHeader + 2 * count) {
        return false;
    }
    int kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        TitleEntry entry;
        entry.m_ucId = body[kHeader + 2 * i];
        entry.m_ucLevelState = body[kHeader + 2 * i + 1];
        if (entry.GetState() == 3 && entry.m_ucId != kMainCharWeaponTitle) {
            m_akTitles[0].SetState(2);
        }
        // Id 0 is skipped because entry 0 already stands for it. Entry 0 uses one slot, so at most
        // 511 entries are kept, and those beyond that are dropped without an error.
        if (entry.m_ucId == 0 || entry.m_ucId == kMainCharWeaponTitle ||
            m_iTitleCount + kept >= kTitleCapacity) {
            continue;
        }
        // Only the entry matching the worn id and level in the header may stay worn. With worn id
        // 4 and level 2, the pair 4, 0xC2 stays; 4, 0xC1 becomes 0x81, which is level 1 and owned.
        if (entry.GetState() == 3 && !(entry.m_ucId == wornId && entry.GetLevel() == wornLevel)) {
            entry.SetState(2);
        }
        m_akTitles[m_iTitleCount + kept] = entry;
        ++kept;
    }
    m_iTitleCount += kept;
    for (int i = 1; i < m_iTitleCount; ++i) {
        if (m_akTitles[i].GetState() == 3) {
            m_akTitles[0].SetState(2);
            SetHasTitle(1);
            SetTitle(MainCharTitleName(m_akTitles[i].m_ucId, m_akTitles[i].GetLevel()));
        }
    }
    const auto wornMobId = static_cast<std::uint16_t>(body[2] | body[3] << 8);
    // Comes last so that a worn weapon title replaces the title text set above. A missing text
    // does not make the list fail.
    RefreshWeaponTitles(wornId, wornMobId);
    return true;
}

bool MainChar::AppendTitle(std::uint8_t id, std::uint8_t levelState) {
    if (m_iTitleCount >= kTitleCapacity) {
        return false;
    }
    // No search for an existing entry is made, so the same title can be in the list twice. The
    // byte is stored packed: 0x85 is level 5, owned.
    m_akTitles[m_iTitleCount].m_ucId = id;
    m_akTitles[m_iTitleCount].m_ucLevelState = levelState;
    ++m_iTitleCount;
    return true;
}

void MainChar::WearTitle(std::uint8_t id, std::uint8_t level) {
    // All worn marks are removed before the search, so an id and level that are not in the list
    // leave no title worn.
    for (int i = 0; i < m_iTitleCount; ++i) {
        if (m_akTitles[i].GetState() == 3) {
            m_akTitles[i].SetState(2);
        }
    }
    for (WeaponTitleEntry& entry : m_akWeaponTitles) {
        if (entry.m_ucState == 3) {
            entry.m_ucState = 2;
        }
    }
    if (id == 0) {
        if (m_iTitleCount > 0) {
            m_akTitles[0].SetState(3);
        }
        return;
    }
    for (int i = 0; i < m_iTitleCount; ++i) {
        // The mask lets a packed byte match as well: 0xC5 is compared as level 5.
        if (m_akTitles[i].m_ucId == id && m_akTitles[i].GetLevel() == (level & 0x3F)) {
            m_akTitles[i].SetState(3);
            return;
        }
    }
}

void MainChar::CountWeaponTitles() {
    // Zeroed first, so without a hook or a fitting weapon the list is empty.
    m_iWeaponTitleCount = 0;
    std::uint16_t mobIds[3] = {0xFFFF, 0xFFFF, 0xFFFF};
    std::uint32_t words[3] = {};
    const auto& counters = GetHooks().m_kWeaponKillCounters;
    if (!counters || !counters(mobIds, words)) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        if (mobIds[i] == 0xFFFF) {
            continue;
        }
        // The lookup uses only the low 28 bits of the counter word: 0x30000005 counts as 5.
        const int level = WeaponTitleTable::Instance().GetLevelForValue(mobIds[i], words[i] & 0x0FFFFFFFu);
        // Unused slots (0xFFFF) leave no gap: if only the first and third are filled, they become
        // entries 0 and 1.
        WeaponTitleEntry& entry = m_akWeaponTitles[m_iWeaponTitleCount++];
        entry.m_usMobId = mobIds[i];
        // A negative level is stored as 0, so the mob still gets an entry.
        entry.m_ucLevel = static_cast<std::uint8_t>(level < 0 ? 0 : level);
        // Each rebuild puts the entries back to owned, so the worn one must be marked again
        // afterwards, as RefreshWeaponTitles does.
        entry.m_ucState = 2;
    }
}

bool MainChar::RefreshWeaponTitles(std::uint8_t wornId, std::uint16_t wornMobId) {
    CountWeaponTitles();
    if (wornId != kMainCharWeaponTitle) {
        return true;
    }
    SetTitleKind(kMainCharWeaponTitle);
    // 0xFFFF means that no mob title is worn, so the char shows no title. The loop below then
    // finds nothing, as entries with that id are not stored.
    if (wornMobId == 0xFFFF) {
        CountWeaponTitles();
        m_akTitles[0].SetState(3);
        SetHasTitle(0);
        SetTitle(MainCharTitleName(0, 0));
    }
    const auto& text = GetHooks().m_kMobTitleText;
    for (int i = 0; i < m_iWeaponTitleCount; ++i) {
        WeaponTitleEntry& entry = m_akWeaponTitles[i];
        if (entry.m_usMobId != wornMobId) {
            continue;
        }
        const std::string title = text ? text(entry.m_usMobId, entry.m_ucLevel) : std::string();
        // An unset hook also gives an empty text. Returning before the marks change leaves the
        // entry owned and the shown title as it was.
        if (title.empty()) {
            return false;
        }
        entry.m_ucState = 3;
        m_akTitles[0].SetState(2);
        SetHasTitle(1);
        SetTitle(title);
    }
    return true;
}
