#pragma once
// An actor of the world: another player, a monster, an NPC, a gathering object or a gate,
// and through subclasses the local player, the preview actor, pets, mounts and map
// objects. A Char is its abnormal-state holder, an effect holder and its own attack
// sequence manager; it owns a node tree (a fading root "_CharZarun_" with nodes A-D), its
// animation (an actor manager, once the model is loaded), its shape, its mover and turning
// controllers and its jump state.
//
// Action codes are six-digit numbers: group = code / 10000 * 10000 (100000 idle, 200000
// move, 300000 attack, 400000 reactions, 500000 death, 600000/700000 skills, 800000 and
// 900000 other actions), a sub-action in the hundreds and thousands, and a weapon or class
// variant in the last two digits; -2 means no code.

#include "actors/AbStateInfectee.h"
#include "actors/ActionMgr.h"
#include "actors/AttackSequenceManager.h"
#include "actors/CharJump.h"
#include "actors/CharLink.h"
#include "actors/CharShape.h"
#include "effects/IEffectHolder.h"
#include "actors/MoveToTarget.h"
#include "actors/QuestMarkerHolder.h"
#include "engine/core/NiPoint3.h"
#include "engine/core/NiPointer.h"
#include "app/IntervalTimer.h"
#include "world/Oscillation.h"
#include "world/RotateControler.h"

#include <cfloat>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ActionInfoSet;
class DirectionControllers;
class Item;
class ItemInfo;
class MobInfo;
class MobViewInfo;
class Effect;
class NiActorManager;
class NiAmbientLight;
class NiControllerSequence;
class NiMatrix3;
class NiNode;
class NiTextKey;
class CSpactralGlow_Shader_Controller;
class NpcViewInfo;
class PlayerRecord;
class WdFadeNode;

class Char : public AbStateInfectee, public IEffectHolder, public AttackSequenceManager {
public:
    static constexpr std::int32_t kNoCode = -2;
    static constexpr std::uint32_t kNoSequence = 0xFFFF0000u;
    static constexpr float kNotStarted = FLT_MAX;
    static constexpr const char* kRootName = "_CharZarun_";
    static constexpr std::size_t kNameSize = 40;
    static constexpr std::size_t kSecondTextSize = 42;
    static constexpr std::size_t kTitleSize = 256;
    // The point that stands for no point where a move takes a facing point.
    static constexpr NiPoint3 kUnsetPoint{9999.9f, 9999.9f, 9999.9f};

    Char();
    ~Char() override;

    // ---- kinds -------------------------------------------------------------------------
    virtual bool IsMob() const;
    bool IsAlive() const { return m_ucState != 3; }
    bool IsInMode45() const { return m_ucState == 4 || m_ucState == 5; }
    bool IsInMode5() const { return m_ucState == 5; }
    bool IsNpc() const;
    bool IsNpcOfViewKind5() const;
    bool IsGatherObject() const;
    bool IsRangedAttacker() const;
    bool UsesPlainShader() const;
    bool UsesPlainShaderEx() const;
    virtual bool IsMetamorphosed() const;
    bool IsRiding() const { return m_bHasRideModel || m_kVehicle.Get() != nullptr; }
    virtual bool IsMover() const { return false; }
    virtual bool IsPet() const { return false; }
    bool IsPlayerType() const { return m_ucPlayerType != 0; }

    // ---- identity and values -----------------------------------------------------------
    std::uint16_t GetHandle() const { return m_usHandle; }
    // The link other actors keep to this char: null once it is destroyed.
    CharLink GetLink() const { return m_kSelfLink; }
    const char* GetName() const { return m_acName; }
    // At most 39 characters and the terminator.
    void SetName(std::string_view name);
    const char* GetSecondText() const;
    // Refused (false) unless IsNpcOfViewKind5.
    bool SetSecondText(std::string_view text);
    const char* GetTitle() const { return m_acTitle; }
    void SetTitle(std::string_view title);
    void SetHasTitle(std::uint8_t hasTitle) { m_ucHasTitle = hasTitle; }

    std::uint8_t GetState() const { return m_ucState; }
    void SetState(std::uint8_t state);
    // (on) enters a mode state, (off) returns to state 1; the appearance is marked dirty.
    void ChangeState(bool on, std::uint8_t state);
    bool IsAppearanceDirty() const { return m_ucAppearanceDirty != 0; }
    void ClearAppearanceDirty() { m_ucAppearanceDirty = 0; }
    std::uint32_t GetResting() const { return m_uiResting; }
    bool IsReadyToShow() const { return m_ucReadyToShow != 0; }
    void SetReadyToShow(bool ready) { m_ucReadyToShow = ready ? 1 : 0; }

    std::int32_t GetHP() const { return m_iHP; }
    std::int32_t GetPreviousHP() const { return m_iPreviousHP; }
    virtual void SetHP(std::int32_t hp);
    void SetPreviousHP(std::int32_t hp) { m_iPreviousHP = hp; }
    void SetMaxHP(std::uint32_t maxHP) { m_uiMaxHP = maxHP; }
    std::uint32_t GetMaxHP() const { return m_uiMaxHP; }
    std::int32_t GetStatusValue(int index) const;    // 1-8
    void SetStatusValue(int index, std::int32_t value);
    void SetSyncCounter(std::uint16_t sequence, std::int32_t hp);
    void SetStatusValue7Synced(std::uint16_t sequence, std::int32_t value);
    void ResetSyncCounter() { m_uiHPSequence = kNoSequence; }
    std::uint32_t GetHPSequence() const { return m_uiHPSequence; }

    std::uint8_t GetClassId() const { return m_ucSavedClass ? m_ucSavedClass : m_kShape.GetClassByte(); }
    std::uint8_t GetSavedClass() const { return m_ucSavedClass; }
    void SetSavedClass(std::uint8_t savedClass) { m_ucSavedClass = savedClass; }
    std::int32_t GetLevel() const { return m_iLevel; }
    void SetLevel(std::int32_t level) { m_iLevel = level; }
    std::int32_t GetMobLevel() const;
    std::uint8_t GetModeByte() const { return m_ucModeByte; }
    void SetModeByte(std::uint8_t mode) { m_ucModeByte = mode; }
    std::uint8_t GetTeam() const { return m_ucTeam; }
    std::uint32_t GetGuildId() const { return m_uiGuildId; }
    std::uint16_t GetVehicleHandle() const { return m_usVehicleHandle; }
    // The mount the ride messages name (the ride item's id for the main character).
    void SetMountId(std::uint16_t id) { m_usMountId = id; }
    std::uint16_t GetMountId() const { return m_usMountId; }
    std::int32_t GetSeat() const { return m_iSeat; }
    std::uint16_t GetModeModelId() const { return m_usModeModelId; }
    void SetModeData(const std::int32_t (&data)[7], std::uint8_t modeByte, bool flag);
    const std::int32_t* GetModeData() const { return m_aiModeData; }
    std::uint8_t GetMode5Flag() const { return m_ucMode5Flag; }
    // A store's sign: its 28-byte title (kept in the mode data), the value beside it and the
    // sign kind (set: a sell store). The look value is the store's model value.
    static constexpr std::size_t kStoreTitleSize = 28;
    void SetStoreSign(const char* title, std::uint16_t value, bool kind);
    std::string_view GetStoreTitle() const;
    std::uint16_t GetStoreSignValue() const { return m_usStoreSignValue; }
    void SetModeModelId(std::uint16_t id) { m_usModeModelId = id; }
    // A scripted NPC action: its mode and value bytes.
    void SetNpcAction(std::uint8_t mode, std::uint8_t value) {
        m_ucNpcActionMode = mode;
        m_ucNpcActionValue = value;
    }
    std::uint8_t GetNpcActionMode() const { return m_ucNpcActionMode; }
    std::uint8_t GetNpcActionValue() const { return m_ucNpcActionValue; }
    void SetAlwaysShown(bool shown) { m_ucAlwaysShown = shown ? 1 : 0; }
    void SetConditionKey(std::int32_t key) { m_iConditionKey = key; }
    void SetInfoWord(std::uint32_t word) { m_uiInfoWord = word; }
    std::uint32_t GetInfoWord() const { return m_uiInfoWord; }

    // Stores the MobInfo id and looks up its MobInfo and MobViewInfo rows.
    const MobViewInfo* SetMobId(std::uint16_t id);
    const MobInfo* GetMobInfo() const;
    const MobViewInfo* GetMobViewInfo() const;

    CharShape& GetShape() { return m_kShape; }
    const CharShape& GetShape() const { return m_kShape; }
    // Switches the shape's glow shaders (the names its controller holds) on or off.
    void SetShapeGlow(bool on);
    // (appearance bytes or null, equipment block or null): each given one goes to the shape.
    void SetShapeData(const std::uint8_t* appearance, const std::uint8_t* equipment);
    std::int32_t GetWeaponGroup() const;
    std::int32_t GetWeaponClass() const;
    // ItemInfo row of the weapon position (when it has a weapon class), else of the shield
    // position; empty when none.
    ItemInfo GetWeaponItemRow() const;
    void SetHandItems(std::uint16_t first, std::uint16_t second);

    // ---- initialisers ------------------------------------------------------------------
    // False for a missing record or one whose appearance class bits disagree with its
    // class byte (the record is left as it is; the character manager drops the char).
    virtual bool InitFromPlayerRecord(const PlayerRecord* record);
    virtual bool InitFromMobInfo(std::uint16_t mobId, std::uint16_t handle);
    // A character-list entry: map name at 27, appearance at 44, equipment at 48.
    virtual bool InitFromPreview(const std::uint8_t* entry, std::size_t size);

    // ---- value rules -------------------------------------------------------------------
    std::int32_t GetLevelGapGrade(std::int32_t otherLevel) const;
    bool IsInRelation(std::int32_t kind) const;
    virtual float GetBodyRadius(const Char* target) const;
    virtual float GetAttackRange(const Char* target) const;
    virtual float GetSkillRange(const Char* target, std::uint16_t skillId) const;
    virtual std::int32_t GetArmorType() const;
    virtual std::int32_t PickRandomMobEntry() const;
    virtual void PlayStandAction();
    virtual void Die();
    // The map's sight range; 500 more for NPCs (mode byte 4 or an NPC mob).
    float GetSightRange() const;

    // ---- actions -----------------------------------------------------------------------
    NiActorManager* GetActorManager() const;
    // Takes a reference; the previous manager is released.
    void SetActorManager(NiActorManager* manager);
    void SetActionSet(const ActionInfoSet* set) { m_akActionMgr[0].m_pkActionSet = set; }
    const ActionInfoSet* GetActionSet() const { return m_akActionMgr[0].m_pkActionSet; }
    void SetMetamorphActionSet(const ActionInfoSet* set) { m_akActionMgr[1].m_pkActionSet = set; }
    ActionMgr& GetActionMgr(int i) { return m_akActionMgr[i]; }

    std::int32_t GetActionCode(bool useBaseOnly, std::int32_t* outGroup, std::int32_t* outSub) const;
    std::uint8_t MatchActionCode(std::int32_t code) const;
    virtual std::int32_t MakeActionCode(std::int32_t group, std::int32_t sub) const;
    const std::uint8_t* FindActionEntry(std::int32_t group, std::int32_t sub) const;
    virtual NiControllerSequence* FindActionSequence(std::uint32_t code);
    NiControllerSequence* GetCurrentActionSequence();
    bool IsCurrentActionSequenceInState(std::uint32_t state);
    virtual bool PlayAction(std::int32_t code, bool force, bool restart);
    virtual bool PlayOverlayAction(std::int32_t code, std::int32_t priority);
    bool PlayActionGroup(std::int32_t group, std::int32_t sub);
    bool PlayActionCode(std::int32_t code);
    bool PlayActionWithOverlay(std::int32_t code, std::int32_t overlay);
    bool PlayNamedAction(std::string_view name, bool moving);
    virtual bool SyncActionSequence();
    bool HasActionTarget() const { return m_akActionMgr[0].m_pucCurrentEntry != nullptr; }
    bool HasActionSkill() const { return m_akActionMgr[0].m_iSkillId >= 0; }
    void ClearCurrentAction();
    void SetPendingCommand(std::uint32_t id, std::uint16_t value) {
        m_uiPendingCommandId = id;
        m_usPendingCommandValue = value;
    }
    std::uint32_t GetPendingCommandId() const { return m_uiPendingCommandId; }
    std::uint16_t GetPendingCommandValue() const { return m_usPendingCommandValue; }
    bool IsCollecting() const { return CurrentActionNamed("ActionCollect"); }
    bool IsProducing() const { return CurrentActionNamed("ActionProduct"); }
    bool IsRestarting() const { return CurrentActionNamed("Restart"); }
    bool IsFlagAction() const { return CurrentActionNamed("ActionFlag"); }
    // The current action entry has this action name.
    bool IsCurrentActionNamed(std::string_view name) const { return CurrentActionNamed(name); }
    bool IsRunAction() const;
    std::int32_t GetJumpStartCode() const;
    bool PlayRideEmotion();
    bool PlayPetSitEmotion();

    // The emote started by StartAction while it is the actor's current sequence, else -1
    // (always -1 in action state 0).
    std::int32_t GetActionId() const;
    // The first byte of the action view row of GetActionId; 0xFFFF in action state 4, for
    // no action or no row.
    std::int32_t GetActionKind() const;
    // The current sequence's end key time while the emote is current and frozen (state 2);
    // otherwise FLT_MAX.
    float GetActionEndTime() const;
    // (seek, time): false in action states 0 and 4; with seek and time >= 0 the emote is
    // restarted frozen at `time` first. True when the emote is running unfrozen.
    bool IsActionRunning(bool seek, float time);
    // Frozen emote (state 2): the time of its sequence; the lowest float otherwise.
    virtual float GetActionRemaining();
    // Restarts the emote frozen at `time` (state 2); false without its sequence.
    virtual bool RestartActionAt(float time);
    // The first ActionMgr's timed effects start now, or, while a skill phase runs, when
    // the current action sequence ends.
    void SetActionEffectStartTime(std::int32_t skillPhase);

    std::int32_t GetCurrentCode() const { return m_iCurrentCode; }
    std::int32_t GetOverlayCode() const { return m_iOverlayCode; }
    std::int32_t GetActionState() const { return m_iActionState; }
    void SetActionState(std::int32_t state);
    void SetKilled(bool killed) { m_ucKilled = killed ? 1 : 0; }
    bool IsKilled() const { return m_ucKilled != 0; }
    void SetBusy(bool busy) { m_ucBusy = busy ? 1 : 0; }
    void SetMounted(bool mounted) { m_ucMounted = mounted ? 1 : 0; }
    void SetMetamorphFlag(bool on) { m_ucMetamorphFlag = on ? 1 : 0; }
    // The skill's hold: a cast waiting in phases 1-4 goes on to its execute action.
    void SetActionHold(std::uint8_t hold);
    std::uint8_t GetActionHold() const { return m_ucActionHold; }
    // The ground point of an area skill and its flag: 1 while a point the server sent for
    // another caster's skill stands, 0 for the client's own cast and once the skill ends
    // (EndSkill clears it). GetServerPosition writes the point and answers the flag.
    void SetServerPosition(std::int32_t x, std::int32_t y, std::uint8_t flag) {
        m_iServerX = x;
        m_iServerY = y;
        m_ucServerPositionFlag = flag;
    }
    std::uint8_t GetServerPosition(std::int32_t& x, std::int32_t& y) const {
        x = m_iServerX;
        y = m_iServerY;
        return m_ucServerPositionFlag;
    }
    void ClearServerPosition() { m_ucServerPositionFlag = 0; }
    // The char's own animation clock.
    float GetActorClock() const { return m_fActorClock; }
    void SetActorClock(float time) { m_fActorClock = time; }
    float GetClockRate() const { return m_fClockRate; }

    // ---- idle, movement, emotes and reactions -------------------------------------------
    // Standing idle (idle kind 0) or battle idle (kind 1); the emote state is cleared
    // unless suspended. Gathering objects, jumping and dead chars are left alone.
    virtual bool PlayIdle();
    // The battle idle; under a moving skill the lower-body loop goes on instead.
    virtual bool PlayRideIdle();
    // The lower-body loop under a moving skill, restarted at `time` into the overlay.
    virtual bool PlayHitReaction(float time);
    virtual bool PlayDead();
    // (battle): the idle record becomes current and its code plays from a random phase;
    // battle idles 2000 for players, 1000 for NPCs.
    virtual void ReturnToIdle(bool battle);
    // With an actor manager: emote state 1 and the code played as the emote.
    virtual void StartAction(std::int32_t code);
    virtual bool PlayWalk();
    virtual bool PlayRun();
    // Walk or run by the move mode (nothing while jumping); the emote is cleared.
    virtual bool PlayMoveAction();
    virtual bool PlaySit();
    virtual bool PlayStandUp();
    // The damage shake of the char's kind; an idle char also sits back.
    virtual void ShakeOnDamage(std::uint32_t flags, bool explicitValues);
    virtual void ResumeAction();
    // Clears the emote: state 0, code 0, id 0xFFFF.
    virtual void ClearMoveTarget();
    // Clears the emote and suspends emotes (state 4).
    virtual void SuspendAction();
    // Starts the emote of an ActionViewInfo id (through its start row when it has one).
    virtual void GetStanceCode(std::uint16_t emoteId);
    // Per frame: weapons hidden during an emote; a finished start action goes on to its
    // loop, or to idle.
    virtual void UpdateWeaponVisibility();
    // Per frame for the player's char: the look poses blend toward their targets.
    virtual void UpdateMovement();
    // Moves toward `destination`, facing along the way (or away from `facePoint` when
    // that is neither the origin nor kUnsetPoint).
    virtual void MoveTo(const NiPoint3& destination, bool force, const NiPoint3& facePoint,
                        bool endSkill);
    // As MoveTo; false while a staging sequence runs or for a destination under 1 unit.
    bool MoveToChecked(const NiPoint3& destination, bool force, const NiPoint3& facePoint,
                       bool endSkill);
    virtual void SetGroundPosition(float x, float y, std::int32_t flag);
    virtual void UpdateMover();
    virtual void FaceChar(const Char* other);
    virtual void FacePoint(const NiPoint3& point);
    // A jump in place.
    virtual void TryRecover();
    // Ends the current skill and action (moving or idling first while a skill runs).
    void CancelAction(bool stopMoving);
    // Per frame after the actions: a finished action returns to idle.
    void UpdateIdleReturn();
    // Where hits land (the "Chest" link, else 30 above the node) and where shots leave
    // (the "Weapon" link, else 25 above the node).
    NiPoint3 GetHitPoint() const;
    NiPoint3 GetShotPoint() const;
    // Where the name board is drawn: the "#Name" object of the model that carries the char
    // (the mode model's "Name" in states 4/5, the ride's, the vehicle seat's "#Name" or
    // "#NameNN"), else above the node position by the model height and the name-board
    // offset (56 in states 4/5, half the height on a ride).
    NiPoint3 GetNameBoardPosition() const;
    // The name board's object is looked up once per model and name (the boards ask every
    // frame); a change of the model forgets it.
    void ForgetNameAnchor();
    // The effect anchor points: the link node's world position, else the node position
    // raised by the point's fallback height (53, 25, 10, 10, 53). Written to `out`.
    NiPoint3& GetHairLinkPoint(NiPoint3& out) const;
    NiPoint3& GetLeftHandPoint(NiPoint3& out) const;
    NiPoint3& GetLeftShoesAccPoint(NiPoint3& out) const;
    NiPoint3& GetRightShoesAccPoint(NiPoint3& out) const;
    NiPoint3& GetTopLinkPoint(NiPoint3& out) const;
    std::int32_t GetEmoteState() const { return m_iActionState; }
    std::int32_t GetEmoteCode() const { return m_iActionId; }
    std::uint16_t GetEmoteId() const { return m_usEmoteId; }
    void SetIdleKind(std::int32_t kind) { m_iIdleKind = kind; }
    std::int32_t GetIdleKind() const { return m_iIdleKind; }
    void SetMoveMode(std::uint32_t mode) { m_uiMoveMode = mode; }
    // The look blend: its four pose sequences are looked up (false when one is missing).
    bool EnableLookBlend();
    void SetLookTargets(float yaw, float pitch) {
        m_afLookTargets[0] = yaw;
        m_afLookTargets[1] = pitch;
    }
    float GetLookTarget(int i) const { return m_afLookTargets[i]; }
    const OscillationEx& GetOscillation() const { return m_kOscillation; }
    // A skill whose ActiveSkill row moves the char while it runs (comes with the skill use).
    bool IsMovingSkill() const { return false; }
    // Start the root's fade in (or out) at the actor clock; the effect root is forgotten.
    void FadeIn();
    void FadeOut();
    std::int32_t GetEffectRoot() const { return m_iEffectRoot; }
    // The per-frame turning step (frame time): the facing turns towards its target and the
    // drawn rotation follows; then the staging sequences. Chars in states 4 and 5 skip it.
    virtual void UpdateRotation(float time);
    // ---- staging sequences and shakes --------------------------------------------------
    DirectionControllers* GetDirections() const { return m_spDirections.Get(); }
    // While a staging sequence runs the char refuses shape changes, skill actions and
    // another sequence.
    bool IsDirectionRunning() const;
    bool StartDirection(const char* name);
    // The per-frame step of the staging sequences (absolute seconds).
    void UpdateDirections(float time);
    // Ends a metamorphosis: the saved class returns, the mob rows and the second action
    // set are dropped and the char stands.
    virtual void EndMetamorphosis();
    // Stages the way back from a metamorphosis (the shape changes two seconds later);
    // false unless metamorphosed and no staging sequence runs.
    bool StartUnmetamorphosis();
    // Shake events of the current action: kind (0-8) -> text-key time -> shake id.
    using ShakeTimes = std::map<float, std::int16_t>;
    ShakeTimes* GetShakeTimes(int kind);
    // Whether any kind still waits for a time of the running action.
    bool HasShakeEvents() const;
    void ClearShakeEvents();
    // The current action started: its shake tables are built anew from the text keys of
    // its sequence (each shake name with the two-character key at the same time).
    virtual void OnActionStarted();
    // Fires, once each, the shake events whose time the running action has passed (none
    // while the options switch camera shaking off): kinds 0-7 the camera, 8 the body.
    void DoOscillation();
    // The effects the model carries itself: every object "NOOUTLINE" below the root (and,
    // when the root carries the extra data "#EF", every "Scene Root") becomes an effect
    // attached where it hung, owned by the handle. Whether any was made.
    bool StartItemEffects(NiNode* root, std::uint16_t handle);
    // Removes the item effects; each object goes back under the node it was taken from,
    // so that a model still worn gives its effects again at the next start.
    void StopItemEffects();
    void ShowItemEffects(bool on);
    std::size_t GetItemEffectCount() const { return m_kItemEffects.size(); }
    // The item effects of the model as it is worn now (the shape calls it after each
    // equipment change): a model taken off leaves its effects behind.
    void RestartItemEffects();
    // The hand item's weapon trail (its text-key node in the weapon link, animated by the
    // char's actor manager, life 60 s, hung in the field scene): made anew for a new
    // weapon, else restarted; shown for `seconds` from now. Nothing without such a node.
    void StartWeaponTrail(float seconds);
    void StopWeaponTrail();
    // Hides the trail once its time is over.
    void UpdateWeaponTrail(float time);
    Effect* GetWeaponTrail() const { return m_pkWeaponTrail; }
    // The length of the current action's sequence; 1.5 s without one.
    float CurrentActionSeconds();
    // A swing's hit: a class-11-line player with weapon class 10 or 2 shoots "Arrow", a
    // mob (or a metamorphosed char) whose view row is ranged shoots the row's projectile,
    // at speed 800 carrying the damage (applied at once when nothing can fly); every other
    // swing lands directly. No second shot of a sequence id already flying.
    bool ApplySequenceHit(AttackSequence& sequence, int mode) override;
    // The projectile of the char's swings; none for a direct hitter.
    std::optional<std::string> GetSwingProjectileName() const;
    // The action-effect row of the current action's sequence; the row of id 0 without an
    // action record or row.
    DataRow GetProjectileInfo(const std::uint8_t* actionRecord) const;
    // The value of the first two-character key within 0.0001 s of the time; 0 for none.
    static int GetShakeParam(const NiTextKey* keys, unsigned int count, float time);
    // Whether the handle's death may show now: false at the first pending record aimed
    // at it that already kills; at the first shown one, whether its char exists; true
    // when no record decides.
    bool HasPendingDamageFor(std::uint16_t handle);
    // The character the char targets (through the character manager), or null.
    Char* GetTarget() const;
    void SetTargetHandle(std::uint16_t handle) { m_usTargetHandle = handle; }
    std::uint16_t GetTargetHandle() const { return m_usTargetHandle; }
    // Off the ride pet and out of the vehicle seat, whichever the char is in.
    void ResetRide();
    // ---- riding and vehicle seats -------------------------------------------------------
    // On a ride pet: the ride's model hangs under node D and the body holder on its
    // "#Chair"; the name board rises by the chair's height. Without a Riding row or model
    // the char stays dismounted (a previous ride is released all the same).
    void Mount(std::uint16_t rideId);
    // Off the ride pet: the seated layer stops and the body holder returns to node A.
    void Dismount();
    // Seats the char on a vehicle's seat node (hidden unless `show`): state 6, the
    // vehicle's handle and seat kept. False without vehicle, node, vehicle model or seat.
    bool SitInVehicle(Char* vehicle, NiNode* vehicleNode, bool show, std::int32_t seat);
    // Out of the vehicle at its position and heading; state 1 and idle. Always true.
    bool LeaveVehicle();
    Char* GetVehicle() const { return m_kVehicle.Get(); }
    NiActorManager* GetRideModel() const;
    const CSpactralGlow_Shader_Controller* GetRideGlow() const { return m_spRideGlow; }
    float GetNameBoardOffset() const { return m_fNameBoardOffset; }
    // The ride callback's current record: the ride action set's entry of that code.
    void SetRideAction(std::int32_t actionId);
    // The ride goes back to its idle unless that is already its target.
    void RestartRideIdle();
    // A finished ride action returns to the ride's idle; the ride advances to `time`.
    void UpdateRide(float time);
    // Stops the move controller (not while a movement-blocking state holds, with flag 1);
    // a char that is not idling idles.
    virtual void StopMoving(std::int32_t flag);
    bool IsMovingNow() const;
    virtual bool IsAvailable() const { return true; }

    // ---- abnormal-state reactions (CharAbStates.cpp) -------------------------------------
    // The state's effects, action, freeze, stealth, speed trail, head items and knock-ups.
    void OnAbStateAdded(AbStateInst& state, bool quiet) override;
    void OnAbStateRemoved(AbStateInst& state, bool quiet) override;
    // Adds (or refreshes) the state of the key and plays its action; true when the
    // action plays (or the state was added but its action could not start).
    bool OnAbStateViewStart(std::uint32_t key, float time, bool quiet) override;
    void OnAbStateViewEnd(std::uint32_t key) override;
    // 1 freezes the animation (once a running jump has ended), 0 thaws it.
    void SetFrozen(std::int32_t value);
    bool IsFrozen() const { return m_ucFreeze != 0; }
    bool IsFreezeDeferred() const { return m_ucFreezeDeferred != 0; }
    // The current action is the action a held state's view names.
    bool IsCurrentActionLinked() const;
    // The cast-time extension (milliseconds) the held states add.
    std::int32_t GetCastDelay() const { return GetKey29Total(); }

    // ---- skill use and the skill phases (CharSkillPhases.cpp) ---------------------------
    // The server starts a skill on a target or at a point (only with ok).
    virtual void OnChaseReport(Char* target, bool ok, std::uint16_t skillId);
    virtual void OnMoveReport(float x, float y, bool ok, std::uint16_t skillId);
    // One phase step a frame while a skill is current (instead of the swing update).
    virtual void UpdateAttackSequence(float clock);
    void EndSkill();
    // A current skill in its cast (phases 2-4); in progress until its last hit key.
    bool IsSkillCasting() const;
    bool IsSkillInProgress() const;
    std::int32_t GetSkillPhase() const { return m_iSkillPhase; }
    // One projectile for all queued skill damage; every skill sequence goes.
    void LaunchSkillProjectile();
    // A current skill whose ActiveSkill row has its moving flag set.
    bool IsCurrentSkillFlagged() const;

protected:
    bool StartSkill(Char* target, const NiPoint3* point, std::uint16_t skillId);
    void UpdateSkillHits(bool multiHit);
    void UpdateProjectileSkillHits();
    // The first queued hit key is due (or the execute action has finished).
    bool SkillHitKeyReached();
    std::int32_t m_iSkillPhase = 0;
    float m_fSkillStartClock = 0.0f;

    // The state's start and keep effects as its view names them.
    void StartAbStateEffects(AbStateInst& state, const DataRow& view);
    // The keep effect of every held head-item state (key 376) starts again.
    void RestartHeadStateEffects();
    // Shows (or hides) the held states' keep effects (finished ones stay hidden).
    void ShowKeepEffects(bool shown);
    void SetStealthGlow(bool on);
    void StartStealthGlow();
    void EndStealthGlow();

public:

    // ---- AttackSequenceManager ---------------------------------------------------------
    NiActorManager* GetActor() override { return GetActorManager(); }
    Char* GetOwner() override { return this; }
    void SetActionRate(float rate) override { m_fClockRate = rate; }
    void SetActionTime(float time) override;

    // ---- nodes and movement ------------------------------------------------------------
    WdFadeNode* GetRootNode() const;
    NiNode* GetNodeA() const;
    NiNode* GetNodeB() const;
    NiNode* GetNodeC() const;
    NiNode* GetNodeD() const;
    NiAmbientLight* GetAmbientLight(int i) const;
    void SetScale(float scale);
    // The drawn position: the root node's translation.
    const NiPoint3* GetNodePosition() const;
    void SetNodePosition(const NiPoint3& position);
    CharJump& GetJump() { return m_kJump; }
    MoveToTarget& GetMover() { return m_kMover; }
    void SetNeverCulled(bool on) { m_ucShownAtAnyDistance = on ? 1 : 0; }
    bool IsNeverCulled() const { return m_ucShownAtAnyDistance != 0; }

    // The walk and run speeds every new character takes (set once at start-up).
    static void SetDefaultSpeeds(float walk, float run) {
        ms_fDefaultWalkSpeed = walk;
        ms_fDefaultRunSpeed = run;
    }
    static float GetDefaultWalkSpeed() { return ms_fDefaultWalkSpeed; }
    static float GetDefaultRunSpeed() { return ms_fDefaultRunSpeed; }
    // The effective speeds: speed factor x walk (run) speed. Setting one gives the mover
    // its effective value.
    float GetWalkSpeed() const { return m_fSpeedFactor * m_fWalkSpeed; }
    float GetRunSpeed() const { return m_fSpeedFactor * m_fRunSpeed; }
    void SetWalkSpeed(float speed);
    void SetRunSpeed(float speed);

    // ---- model, placement and the character manager's roads -----------------------------
    // A skill's move: charge skills (kinds 36 and 38) run to (x, y) at ten times the run
    // speed, every other skill puts the char there at once.
    virtual void UseSkill(float x, float y, std::uint16_t skillId);
    // The point and skill another actor's skill aims at, kept until that skill's own
    // message plays it (skills of target kind 67).
    void SetPendingSkillPoint(float x, float y, std::uint16_t skillId) {
        m_kPendingSkillPoint = NiPoint3(x, y, 0.0f);
        m_usPendingSkill = skillId;
    }
    const NiPoint3& GetPendingSkillPoint() const { return m_kPendingSkillPoint; }
    std::uint16_t GetPendingSkill() const { return m_usPendingSkill; }
    // After a metamorphosis has set up the new model.
    virtual void OnModelReady() {}
    // The basic swing of hit kind 0-7 at a target.
    virtual void StartAttackOn(Char* target, std::int32_t kind);
    // The hit kind of a swing kind for the char's class line and weapon.
    std::int32_t GetWeaponHitKind(std::uint8_t kind) const;
    // The three swings of the attack group (sub-actions 1000, 2000, 3000): the emote is
    // cleared and the new action's hit keys are queued.
    virtual void PlayAttack1();
    virtual void PlayAttack2();
    virtual void PlayAttack3();
    // The attack-group code of a swing kind (0-7); 0 for other kinds.
    std::int32_t GetAttackCodeForKind(std::int32_t kind) const;

    // ---- hit keys: when a swing's or a skill's damage lands (CharHitKeys.cpp) ------------
    // The one queue is the current action's "Hit" text-key times in animation order; each
    // one the animation passes lands the next real hit of the oldest queued swing, or, for
    // a skill's execute action, its queued skill damage (CharSkillPhases.cpp).
    // Refills the queue from the current action's sequence.
    virtual void RestartActionEffects();
    virtual void ClearActionEffects();
    // Removes the queued key at `index` (nothing for an index past the end).
    virtual void RemoveActionEffect(std::size_t index);
    // Code 0: the queued keys; another code: the "Hit" keys of its sequence (0 without one).
    virtual std::uint32_t GetActionEffectCount(std::int32_t code);
    // Whether the running attack, skill or collecting action has passed its first queued
    // key; with `pop` that key is consumed.
    virtual bool UpdateActionEffects(bool pop);
    const std::vector<float>& GetHitKeys() const { return m_kHitKeys; }
    // Per frame for a char without a current skill: the attack target is let go once it
    // is gone or dead, and a swing whose animation passed a hit key lands its next hit.
    virtual void UpdateTargetTracking(float clock);
    // The eye blink, each frame; and its restart after a model load.
    void UpdateBlink();
    void ResetBlink();
    std::uint8_t GetBlinkState() const { return m_ucBlinkState; }

    // Takes the actor manager and action set of the char's kind from the model cache and
    // puts the model under node B; false (no model) when the cache has none. States 4/5
    // keep their mode model and answer true.
    virtual bool LoadModel(bool reload, int mode);
    // The per-frame step (see CharUpdate.cpp for its order).
    virtual void Update(float time);
    // The mover, the stored position and the root node take the point; a heading at least
    // 0.01 long becomes the facing, and the root turns to it (+Y forward, +Z up).
    virtual void SetPositionAndHeading(const NiPoint3& position, const NiPoint3& heading);
    const NiPoint3& GetFacing() const { return m_kTurn.GetDirection(); }
    // A player announced again: the record's state; states 4/5 take the mode model id
    // (and the mode-5 flag), others hide the root and restart the record's emote.
    virtual void ApplyPlayerMode(const PlayerRecord* record);
    // Starts the emote of an action-view row (0xFF: none), moved on by `elapsedMs` when
    // that is not negative; false without the row.
    bool StartEmoteAt(std::uint8_t rowId, std::int32_t elapsedMs);
    // Takes a mob's model and actions for a while (the real class is saved); false when
    // already metamorphosed, while a staging sequence runs or when the mob has no model.
    bool Metamorphose(std::uint16_t mobId);
    // The fade node's state: fading at all, in, or out.
    bool IsFading() const;
    bool IsFadingIn() const;
    bool IsFadingOut() const;
    // A door's end state at once (only for always-shown chars): open plays the second
    // idle and lets the scene picking pass the door, closed plays the stand action and
    // lets the picking descend into it.
    void ShowDoorOpen();
    void ShowDoorClosed();
    // Plays the door's open (906020) or close (906030) action; its end state follows once
    // the action's sequence has run its length. A close that cannot play closes at once;
    // an open that cannot play changes nothing.
    void PlayDoorAction(float time, bool close);
    bool IsDoorSwitchPending() const { return m_ucDoorSwitchPending != 0; }

    // ---- gathering, production, flags (CharGathering.cpp) --------------------------------
    // Gathering from the object with the tool in hand: weapon, shield and overlays are held
    // (an earlier hold is put back first) and come back with ApplyHeldEquipment.
    void StartCollect(Char* object, std::uint16_t toolId);
    void StartProduce();
    void StartRestart();
    void StartFlagAction();
    // A gathering object being worked (code 300).
    void PlayInteractAnimation();
    // The gathering object's target sequence is being worked (300) or its follow-up (400).
    bool IsGatherHitPlaying() const;
    bool IsAlwaysShown() const { return m_ucAlwaysShown != 0; }
    void SetAppearFlag(bool on) { m_ucAppear = on ? 1 : 0; }
    bool GetAppearFlag() const { return m_ucAppear != 0; }
    void SetRecordFlag(std::uint8_t flag) { m_ucRecordFlag = flag ? 1 : 0; }
    std::uint8_t GetRecordFlag() const { return m_ucRecordFlag; }
    void SetTeam(std::uint8_t team) { m_ucTeam = team; }
    void SetGuild(std::uint32_t guildId, std::uint8_t guildKind) {
        m_uiGuildId = guildId;
        m_ucGuildKind = guildKind;
    }
    std::uint8_t GetGuildKind() const { return m_ucGuildKind; }
    void SetTitleKind(std::uint8_t kind) { m_ucTitleKind = kind; }
    std::uint8_t GetTitleKind() const { return m_ucTitleKind; }
    bool HasTitle() const { return m_ucHasTitle != 0; }
    void SetIdleVariant(std::uint8_t variant) { m_ucIdleVariant = variant; }
    std::uint8_t GetIdleVariant() const { return m_ucIdleVariant; }
    // A map object's own name: at most 32 characters, always terminated.
    void SetObjectName(std::string_view name);
    const char* GetObjectName() const { return m_acObjectName; }

    // ---- model set-up, appearance modes, metamorphosis, equipment changes -----------------
    // Prepares a loaded model: layered sequences, jump codes, node B, the shape (a player
    // rebuilds its equipment, face and hair), shading, the ride and the eye blink.
    virtual bool SetupActionSequences(bool reload);
    bool ReloadModel() { return LoadModel(true, 0); }
    bool IsShapeReady() const { return m_kShape.IsReady(); }
    // Equips the shape record again on the bound model (players).
    void RefreshShape();
    // States 4/5: the mini-house model of the mode model id in node C instead of the body.
    virtual void ApplyModeAppearance(const PlayerRecord* record);
    // Back to the body; without an actor manager the record's appearance is loaded.
    virtual void RestoreNormalAppearance(const PlayerRecord* record);
    // On: node B (the body) in node A and shown, node C out; off the other way round.
    void ShowBody(bool on);
    bool StartMetamorphosis(std::uint16_t mobId);
    // ---- NPC views ----------------------------------------------------------------------
    // The NPC view row the char's MobViewInfo row names; empty without one.
    NpcViewInfo GetNpcView() const;
    // An NPC (mode byte 4 or NPC mob) with an existing NPC view.
    bool HasNpcView() const;
    // A mob that is no NPC but has an existing NPC view (its idle actions).
    bool HasIdleNpcView() const;
    // The NPC view's flag byte (bit 0: scripted); 0 without a view.
    std::uint8_t GetNpcViewFlag() const;
    // The view's kind gives the class (0-3 the lines 1, 6, 11, 16; 4 the local player's,
    // 64 without one; 5 and others 64: no person, nothing changes); a person takes the
    // view's gender, hair, colour and face, keeping its mob id. Returns the class code.
    std::uint8_t ApplyNpcAppearance(const NpcViewInfo& row);
    // The view's 18 item names (ids by index name, none when unknown) as the shape record;
    // kind 4 wears the local player's record.
    void ApplyNpcEquipment(const NpcViewInfo& row);
    // The view's idle action (restarted with force); false without an idle code or for a
    // mob with random idle entries.
    bool PlayNpcIdleAction(bool force);
    // A mob whose NPC view has an idle action code (the character manager starts it at
    // creation and the char's step keeps it going).
    bool HasNpcIdleAction() const;
    // Per frame (actor clock): a finished action goes back to the idle action, and in the
    // waiting state the idle action plays again once the view's interval has passed.
    void UpdateNpcIdle(float clock);
    void ResumeNpcIdle();
    // A server-driven action of a scripted NPC (unless already its target sequence).
    void PlayNpcScriptedAction(std::int32_t code, std::uint8_t value);
    std::uint8_t GetNpcIdleState() const { return m_ucNpcIdleState; }
    // One of the two equipment-change sets (the held set, the attack-deferred set): per
    // deferrable equip kind (10, 12, 11, 13, 29 in this order) an item id (0xFFFF none),
    // an upgrade value (kinds 10 and 12) and a remove flag; pending once something waits.
    struct EquipmentChangeSet {
        static constexpr int kKinds[5] = {10, 12, 11, 13, 29};
        std::uint16_t m_ausIds[5] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
        std::uint8_t m_aucValues[5] = {};
        std::uint8_t m_aucRemove[5] = {};
        std::uint16_t m_usPending = 0;
        // The index of a deferrable kind, -1 for others.
        static int IndexOf(int kind);
    };
    // Server equipment changes: held while an equipment hold is active, deferred while an
    // attack or skill plays, else applied at once. Items without an ItemInfo row are
    // ignored.
    void EquipById(std::uint16_t id);
    void EquipByIdWithUpgrade(std::uint16_t id, std::uint8_t value);
    void EquipItem(const Item* item);
    void Unequip(int kind);
    void ApplyHeldEquipment();
    void ApplyDeferredEquipment();
    bool ReplayCurrentAction();
    void SetEquipmentHold(std::uint16_t hold) { m_usEquipmentHold = hold; }
    std::uint16_t GetEquipmentHold() const { return m_usEquipmentHold; }
    const EquipmentChangeSet& GetHeldEquipment() const { return m_akEquipmentSets[0]; }
    const EquipmentChangeSet& GetDeferredEquipment() const { return m_akEquipmentSets[1]; }
    // The mini-monster flags the server sends (A auto loot, B auto item use) and the two
    // option bytes that also switch auto item use.
    void SetShapeToggleA(std::uint8_t value);
    void SetShapeToggleB(std::uint8_t value);
    void SetToggleOptionA(std::uint8_t value);
    void SetToggleOptionB(std::uint8_t value);
    // The four layered sequences 203020, 203010, 203030, 203040 (null when missing).
    NiControllerSequence* GetLayeredSequence(int index) const {
        return index >= 0 && index < 4 ? m_apkLayered[index] : nullptr;
    }
    bool AreLayeredSequencesPresent() const { return m_ucLayeredPresent != 0; }
    // Deactivates every active layered sequence but the four above.
    void StopOtherLayers();

    // ==== per-frame update, visibility and bone level of detail ============================
    // The visibility pass; false skips the rest of the frame's step.
    virtual bool UpdateVisibility(float time);
    virtual void UpdateBoneLod(float time);
    std::int32_t GetBoneLodLevel() const { return m_iBoneLodLevel; }
    void SetBoneLodDistances(float nearDistance, float farDistance) {
        m_fBoneLodNear = nearDistance;
        m_fBoneLodFar = farDistance;
    }
    // A new effect root updates the root's effects, and so does a root hung again after a
    // time out of the scene (`rehung`): whatever updated its effects while it hung nowhere
    // saw none of the scene's lights. Then the animation advances to the actor clock unless
    // nothing about the char changed.
    virtual void SetEffectRoot(NiNode* node, bool rehung = false);
    // Whether the last animation step left the tree's poses and bounds as they were (the
    // char stood outside the view): only its actions, their keys and its placement moved.
    bool IsTreeResting() const { return m_bTreeResting; }
    // Whether the char's tree may keep its pose while it stands outside the view.
    bool MayRestTree() const;
    // Moves a resting tree's world transforms and bound along with its root.
    void CarryRestingTree();
    bool IsVisible() const;
    bool IsShown() const { return m_ucShown != 0; }
    bool IsHidden() const { return m_ucHidden != 0; }
    // The field scene's sight result of the frame: the hidden byte moves to the previous
    // one and takes the new value.
    void SetHiddenInView(bool hidden) {
        m_ucPreviousHidden = m_ucHidden;
        m_ucHidden = hidden ? 1 : 0;
    }
    bool IsVisibleNow() const { return m_ucVisibleNow != 0; }
    void ClearFadeFlag();
    // The NPC's quest marker sits above its head and is rebuilt while the quest marks are
    // marked stale.
    void UpdateQuestMarker();
    bool IsQuestMarkerAnimated() const;
    void SetQuestMarkerKind(std::int32_t kind) { m_iQuestMarkerKind = kind; }
    NiNode* GetQuestMarkerNode() const { return m_pkQuestMarker ? m_pkQuestMarker->GetNode() : nullptr; }
    const QuestMarkerHolder* GetQuestMarker() const { return m_pkQuestMarker.get(); }
    // Advances the animation, the ride model and the root to the actor clock (not hidden).
    void RefreshAnimation();
    // Set by the quest message handlers: every NPC rebuilds its marker at its next step.
    static void SetQuestMarksStale(bool stale) { ms_bQuestMarksStale = stale; }
    static bool AreQuestMarksStale() { return ms_bQuestMarksStale; }
    // The toon-outline option (the character manager records it with the switch): with it
    // on, the "OX_gate" and "KQSpringDoor" gates are not drawn.
    static void SetToonOutlineOption(bool on) { ms_bToonOutlineOption = on; }
    static bool IsToonOutlineOption() { return ms_bToonOutlineOption; }

    // ==== position, heading, movement and knock-up =========================================
    virtual void SetPosition(const NiPoint3& position);
    void SetHeading(const NiPoint3& direction);
    const NiPoint3* GetNodePositionRef() const { return GetNodePosition(); }
    void GetPosition(NiPoint3& out) const;
    const NiPoint3* GetStoredPosition() const { return &m_kNodePosition; }
    const NiPoint3* GetHeadingVector() const { return &m_kTurn.GetDirection(); }
    void GetRotation(NiMatrix3& out) const;
    void GetHeadingPoint(NiPoint3& out) const { out = m_kTurn.GetDirection(); }
    std::uint32_t GetMoveMode() const { return m_uiMoveMode; }
    virtual bool IsMoving() const { return m_kMover.IsMoving(); }
    bool GetHoldFlag() const { return m_kTurn.IsActive(); }
    RotateControler& GetTurn() { return m_kTurn; }
    float GetTurnRate() const { return m_kTurn.m_fAngularSpeed; }
    void SetSpeedFactor(float factor);
    float GetSpeedFactor() const { return m_fSpeedFactor; }
    void SetWalkAnimRate(float rate);
    void SetRunAnimRate(float rate);
    // The per-frame position step: the mover advances and the char stands on the ground.
    virtual void UpdateEffects(float time);
    // The offset to the other char (or point) when at least 1 unit long, else the facing.
    NiPoint3 GetDirectionTo(const Char* other) const;
    NiPoint3 GetDirectionToPoint(const NiPoint3& point) const;
    // The length of the offset to the other char (three components).
    float DistanceTo(const Char* other) const {
        return other ? (*other->GetNodePosition() - *GetNodePosition()).Length() : 0.0f;
    }
    // The server's path points for this char, walked one after the other.
    void PushPathPoint(const NiPoint3& point) { m_kPathPoints.push_back(point); }
    void ClearPathPoints() { m_kPathPoints.clear(); }
    std::size_t GetPathPointCount() const { return m_kPathPoints.size(); }
    void UpdatePathPoints();
    // The knock-up arc: rises at 140 units/s against gravity 190, may hold at the apex
    // until `holdDuration` (seconds from the start) and falls back to the ground.
    void StartKnockUp(bool on);
    void SetKnockUpHold(float holdDuration) { m_fKnockUpHold = holdDuration; }
    float GetKnockUpHold() const { return m_fKnockUpHold; }
    void UpdateKnockUp(float time);
    static float KnockUpHeight(float arcTime);
    bool IsKnockUpActive() const { return m_ucKnockUpActive != 0; }
    // The speed trail of the speed state: an effect every 0.04 s while the char moves.
    void SetSpeedTrail(bool on);
    bool IsSpeedTrailOn() const { return m_ucSpeedTrail != 0; }
    void UpdateSpeedTrail(float time);

    // The map point a ground-targeted skill stored for its effects ("Spot" link point).
    void SetGroundSpot(std::uint32_t x, std::uint32_t y) {
        m_auiGroundSpot[0] = x;
        m_auiGroundSpot[1] = y;
        m_bHasGroundSpot = true;
    }
    bool HasGroundSpot() const { return m_bHasGroundSpot; }
    std::uint32_t GetGroundSpotX() const { return m_auiGroundSpot[0]; }
    std::uint32_t GetGroundSpotY() const { return m_auiGroundSpot[1]; }
    void ClearGroundSpot() { m_bHasGroundSpot = false; }

    // Effects started on a char by name (EffectMgr::AttachEffectToChar answers it; nothing
    // is started while unset).
    using CharEffectStarter = std::function<void(Char&, const char*, float)>;
    static void SetCharEffectStarter(CharEffectStarter starter) {
        GetCharEffectStarter() = std::move(starter);
    }
    static CharEffectStarter& GetCharEffectStarter();

    // ==== relations and targeting tests (CharRelations.cpp) =================================
    // How the other stands to this char: 0 not hostile (also null and itself), 1 friendly
    // NPC or guild-allied object, 2 NPC whose MobInfo NPC kind is 2, 3 hostile, 9 pet.
    std::int32_t GetRelation(const Char* other) const;
    // May this char select the other as its target.
    bool CanTarget(const Char* other) const;
    // May the char sit down to rest now.
    bool CanRest() const;
    // The point is nearer to the field scene's view centre than the char's sight range.
    bool IsInSightRange(const NiPoint3& point) const;
    // The MobInfo type when it is 17 or 30, else 0.
    std::int32_t GetSpecialMobType() const;
    // The gathering cursor of a mob's MobInfo type (8 -> 6, 9 -> 5, 10 -> 4, 21 -> 8,
    // 22 -> 7); 0 otherwise and for null or non-mobs.
    static std::int32_t GetGatherCursorKind(const Char* actor);
    bool IsDashing() const { return m_fDashSavedRunSpeed != 0.0f; }
    void SetInCombat(bool on) { m_ucInCombat = on ? 1 : 0; }
    // The classes that wear an aura (4, 5, 9, 10, 14, 15, 19, 20, 24, 25, 27), and the aura
    // effect of a level: "Aura100" below 120, "Aura120" from 120 up.
    static bool IsAuraClass(std::uint8_t classId);
    static const char* AuraEffectName(std::uint8_t level);
    // The aura level players of the aura classes show.
    void SetAuraLevel(std::uint8_t level) { m_ucAuraLevel = level; }
    std::uint8_t GetAuraLevel() const { return m_ucAuraLevel; }
    // Guild academy members carry the academy mark with their guild number.
    void SetAcademyMember(bool on) { m_ucAcademyMember = on ? 1 : 0; }
    bool IsAcademyMember() const { return m_ucAcademyMember != 0; }
    bool IsInCombat() const { return m_ucInCombat != 0; }

    // ---- services answered by later classes --------------------------------------------
    struct Services {
        // The field scene's current 12-character map name (answered by FieldScene).
        std::function<std::string_view()> m_kMapName;
        // The local player's party: member count and whether a handle is a member
        // (answered by the game framework's Party).
        std::function<std::uint32_t()> m_kPartyMemberCount;
        std::function<bool(std::uint16_t)> m_kIsPartyMember;
        // The local player's equipped item id in an equipment slot; 0xFFFF when empty
        // (answered by the item container of the own character).
        std::function<std::uint16_t(int)> m_kOwnEquipment;
        // The application's frame time in seconds (answered by the frame clock).
        std::function<float()> m_kFrameTime;
        // ---- what the relation test asks of the guild and party models ----
        // The guild number the guild-id map holds for a handle; false when it has none
        // (GuildIdMap::Find).
        std::function<bool(std::uint16_t, std::uint32_t&)> m_kGuildOfHandle;
        // The name is in the own party (Party::FindMember) or expedition
        // (RaidInfo::FindMember).
        std::function<bool(const char*)> m_kIsGrouped;
        // The current map's guild-war kind (4: guild wars count there).
        std::function<std::uint8_t()> m_kGuildWarKind;
        // The guild academy is at war, and whether its opponent list holds a guild with
        // state 2 (GuildAcademyTask::GetClientGuildAcademy).
        std::function<bool()> m_kAcademyAtWar;
        std::function<bool(std::uint32_t)> m_kAcademyOpponent;
        // The own guild (GuildTask::GetClientGuild): whether there is one, whether it
        // counts a guild as a war guild, whether the war with it is active
        // (CClientGuild::IsWarActiveWith), and whether its current war opponent with
        // state 2 is that guild.
        std::function<bool()> m_kHasOwnGuild;
        std::function<bool(std::uint32_t)> m_kIsWarGuild;
        std::function<bool(std::uint32_t)> m_kIsWarActiveWith;
        std::function<bool(std::uint32_t)> m_kIsCurrentWarOpponent;
    };
    static Services& GetServices();

protected:
    // Makes the actor manager the char's, hangs its model under node B and shades it;
    // false without an actor manager.
    bool BindModel(NiActorManager* actor);
    bool CurrentActionNamed(std::string_view name) const;
    void SetSightRangeFromMap(std::string_view mapName);
    void RunDeathCleanup();
    static bool TakeSequenceNumber(std::uint32_t& last, std::uint16_t number);
    float FrameTime() const;
    bool LoadChainSequences(std::uint32_t code);
    NiControllerSequence* LoadMissingSequence(std::uint32_t code);
    // The mob condition table's code for the condition key, else `code`.
    std::int32_t ConditionCode(std::int32_t group, std::int32_t sub, std::int32_t code) const;

    // Field order follows the layout of the original actor.
    std::uint32_t m_uiHPSequence = kNoSequence;
    std::uint32_t m_uiTargetHPSequence = kNoSequence;
    std::uint16_t m_usModeModelId = 0;
    std::int32_t m_aiModeData[7] = {};
    std::uint8_t m_ucMode5Byte = 0;
    std::uint8_t m_ucMode5Flag = 0;
    std::uint16_t m_usStoreSignValue = 0;
    std::uint8_t m_ucNpcActionMode = 0;
    std::uint8_t m_ucNpcActionValue = 0;
    char m_acTitle[kTitleSize] = {};
    std::uint8_t m_ucHasTitle = 0;
    float m_fDashSavedRunSpeed = 0.0f;
    std::uint16_t m_usEquipmentHold = 0xFFFF;
    std::vector<Effect*> m_kItemEffects;
    // Where each item effect's object hung (parallel to m_kItemEffects).
    struct ItemEffectSource {
        NiPointer<NiAVObject> m_spObject;
        NiPointer<NiNode> m_spParent;
    };
    std::vector<ItemEffectSource> m_kItemEffectSources;
    Effect* m_pkWeaponTrail = nullptr;
    const NiAVObject* m_pkWeaponTrailNode = nullptr;
    float m_fWeaponTrailEnd = 0.0f;
    std::int32_t m_iEffectRoot = 0;
    std::uint16_t m_usHandle = 0xFFFF;
    char m_acName[kNameSize] = {};
    char m_acSecondText[kSecondTextSize] = {};
    std::int32_t m_iHP = 0;
    std::int32_t m_iPreviousHP = 0;
    std::uint32_t m_uiMaxHP = 0;
    std::int32_t m_aiStatus[8] = {};
    std::uint32_t m_uiGuildId = 0;
    std::uint8_t m_ucGuildTag = 255;
    std::list<NiPoint3> m_kPathPoints;
    NiPointer<NiActorManager> m_spActorManager;
    NiPointer<WdFadeNode> m_spRoot;
    NiPointer<NiNode> m_spNodeA;
    NiPointer<NiNode> m_spNodeB;
    NiPointer<NiNode> m_spNodeC;
    NiPointer<NiNode> m_spNodeD;
    NiPointer<NiNode> m_spExtraNode1;
    NiPointer<NiNode> m_spExtraNode2;
    CharShape m_kShape;
    std::uint8_t m_ucEquipmentEffectsShown = 1;
    std::uint8_t m_ucWasMoving = 0;
    std::uint8_t m_ucReadyToShow = 0;
    std::uint8_t m_ucActionHold = 0;
    std::int32_t m_iServerX = 0;
    std::int32_t m_iServerY = 0;
    std::uint8_t m_ucServerPositionFlag = 0;
    float m_fLastUpdateTime = kNotStarted;
    float m_fClockRate = 1.0f;
    float m_fActorClock = kNotStarted;
    float m_fSightRange = 1000.0f;
    float m_fBoneLodNear = 200.0f;
    float m_fBoneLodFar = 500.0f;
    std::uint8_t m_ucTargetTracking = 0;
    NiPoint3 m_kFacing{0.0f, 1.0f, 0.0f};
    NiPoint3 m_kUp{0.0f, 0.0f, 1.0f};
    float m_fTurnRate = 0.0f;
    MoveToTarget m_kMover;
    CharJump m_kJump;
    // Made at the first marker step of an NPC.
    std::unique_ptr<QuestMarkerHolder> m_pkQuestMarker;
    NiPoint3 m_kNodePosition;
    std::int32_t m_iCurrentCode = kNoCode;
    std::int32_t m_iOverlayCode = kNoCode;
    float m_fWalkSpeed = ms_fDefaultWalkSpeed;
    float m_fRunSpeed = ms_fDefaultRunSpeed;
    float m_fSpeedFactor = 1.0f;
    std::int32_t m_iActionState = 0;
    std::int32_t m_iActionId = -1;
    std::uint32_t m_uiPendingCommandId = 0;
    std::uint16_t m_usPendingCommandValue = 0xFFFF;
    std::uint8_t m_ucShown = 0;
    std::uint8_t m_ucVisibleNow = 0;
    std::uint8_t m_ucState = 1;
    std::uint8_t m_ucAppearanceDirty = 0;
    std::uint32_t m_uiResting = 0;
    std::uint32_t m_uiMoveMode = 1;
    std::uint8_t m_ucModeByte = 0;
    std::uint16_t m_usSkillTarget = 0xFFFF;
    NiPoint3 m_kPendingSkillPoint{0.0f, 0.0f, 0.0f};
    std::uint16_t m_usPendingSkill = 0xFFFF;
    std::uint32_t m_uiInfoWord = 0;
    NiPointer<NiAmbientLight> m_aspLights[2];
    std::uint8_t m_ucHidden = 1;
    std::uint8_t m_ucPreviousHidden = 0;
    // A char outside the view keeps its pose; its tree only follows the root's placement.
    bool m_bTreeResting = false;
    ActionMgr m_akActionMgr[3];
    std::uint16_t m_usTargetHandle = 0xFFFF;
    std::uint8_t m_ucKilled = 0;
    std::uint8_t m_ucBusy = 0;
    std::uint8_t m_ucMounted = 0;
    std::uint8_t m_ucHitApplied = 0;
    std::uint8_t m_ucShownAtAnyDistance = 0;
    std::uint8_t m_ucAlwaysShown = 0;
    // A door action plays and its end state is still to be set; 0 open, 1 close.
    std::uint8_t m_ucDoorSwitchPending = 0;
    std::int32_t m_iDoorRequest = 0;
    std::int32_t m_iBoneLodLevel = -1;
    bool m_bHasRideModel = false;
    std::uint8_t m_ucPlayerType = 1;
    std::uint8_t m_ucSavedClass = 0;
    std::uint16_t m_usHandItems[2] = {0xFFFF, 0xFFFF};
    const MobInfo* m_pkMobInfo = nullptr;
    const MobViewInfo* m_pkMobViewInfo = nullptr;
    std::int32_t m_iLevel = -1;
    std::uint8_t m_ucMetamorphFlag = 0;
    // ---- model set-up and equipment changes (CharModel.cpp) ----
    NiControllerSequence* m_apkLayered[4] = {};
    std::uint8_t m_ucLayeredPresent = 0;
    float m_afLayeredWeights[2] = {0.5f, 0.5f};
    EquipmentChangeSet m_akEquipmentSets[2];
    std::uint8_t m_aucToggleOptions[2] = {};
    void ChangeEquipment(int kind, std::uint16_t id, std::uint8_t value, const Item* item,
                         bool remove);
    void EquipNow(std::uint16_t id, std::uint8_t value, const Item* item);
    void ClearDeferredHands();
    // Toon shading of the char's tree, except for the kinds that keep their own shaders.
    void ApplyModelShading();
    float m_fJumpGravity = 190.0f;
    float m_fJumpSpeed = 140.0f;
    CharLink m_kSelfLink;
    std::uint16_t m_usVehicleHandle = 0xFFFF;
    std::uint16_t m_usMountId = 0xFFFF;
    std::int32_t m_iSeat = 0;
    // The vehicle while the char sits in it: a link, so a vehicle removed first leaves
    // nothing dangling here.
    CharLink m_kVehicle;
    std::int32_t m_iConditionKey = 0;
    std::uint8_t m_ucTeam = 2;
    NiPointer<DirectionControllers> m_spDirections;
    ShakeTimes m_akShakeTimes[9];
    bool m_bShakeKindsOpen = false;

    std::uint8_t m_ucAppear = 0;
    std::uint8_t m_ucRecordFlag = 0;
    std::uint8_t m_ucGuildKind = 0;
    std::uint8_t m_ucTitleKind = 0;
    std::uint8_t m_ucInCombat = 0;
    std::uint8_t m_ucAuraLevel = 0;
    std::uint8_t m_ucAcademyMember = 0;
    std::uint8_t m_ucIdleVariant = 0;
    char m_acObjectName[33] = {};
    // NPC idle actions: timer (seconds), scripted value, state (0 waiting, 1 idle action,
    // 2 scripted action, 3 none yet).
    float m_fNpcIdleTimer = 0.0f;
    float m_fNpcIdleClock = kNotStarted;
    std::uint8_t m_ucNpcIdleValue = 0;
    std::uint8_t m_ucNpcIdleState = 3;
    // The ride block: the ride's idle, run, walk and jump codes, its Riding id, its model
    // (the third ActionMgr is its callback) and its glow.
    std::int32_t m_aiRideCodes[4] = {101000, 202000, 201000, 0};
    std::int32_t m_iRideBlockId = -1;
    NiPointer<NiActorManager> m_spRideModel;
    NiPointer<CSpactralGlow_Shader_Controller> m_spRideGlow;
    float m_fNameBoardOffset = 0.0f;
    // The last lookup of the name board's object: the model it was made in (held, so
    // that no other model takes its address while it is the key), the object's name, the
    // shape's count of tree changes then, and what was found (null: the model has none).
    struct NameAnchorCache {
        NiPointer<NiAVObject> m_spModel;
        char m_acName[24] = {};
        std::uint32_t m_uiTreeChanges = 0;
        NiPointer<NiAVObject> m_spFound;
        bool m_bValid = false;
    };
    mutable NameAnchorCache m_kNameAnchor;
    NiAVObject* FindNameAnchor(NiAVObject* model, const char* name, std::uint32_t uiTreeChanges) const;
    // The ride model plays `code` (with the rider's ride emotion first when asked) unless
    // it already does; false without a ride model.
    bool PlayRideCode(std::int32_t code, bool emotion, bool sitEmotion);
    // Out of the vehicle's seat list, without leaving it (the vehicle goes or the char
    // does).
    void ForgetVehicle();
    // The door's end state once its action has run; a gathering object's follow-ups.
    void UpdateDoorSwitch();
    void UpdateGatherObject();
    // A moving rider's ride keeps the walk or run of the move mode; a moving mover without
    // a ride plays its own walk or run.
    void UpdateRideTracking();

    // ---- idle, movement, emotes and reactions -----------------------------------------
    std::uint16_t m_usEmoteId = 0xFFFF;
    std::int32_t m_iIdleKind = 0;
    std::uint8_t m_ucLookBlendOn = 0;
    float m_afLookTargets[2] = {};
    // Codes 203020 and 203010 (yaw pair), 203030 and 203040 (pitch pair).
    NiControllerSequence* m_apkLookSequences[4] = {};
    OscillationEx m_kOscillation;

    // ==== per-frame update, position and movement ==========================================
    // Hides (or shows) the shape's item effects, the item-effect list and held effects.
    void ShowEffectSets(bool shown);
    // The per-frame hiding of weapons, chest piece, item effects and mini monsters.
    void UpdateEquipmentVisibility();
    void ShowHandToggles(bool shown);
    bool IsFrozenForMove() const;
    void HideByDistance();

    RotateControler m_kTurn;
    NiNode* m_pkEffectRoot = nullptr;
    std::uint8_t m_ucFreeze = 0;
    std::uint8_t m_ucFreezeDeferred = 0;
    std::int32_t m_iQuestMarkerKind = 0;
    std::uint8_t m_ucKnockUpActive = 0;
    std::uint8_t m_ucKnockUpHolding = 0;
    std::uint8_t m_ucKnockUpHoldDone = 0;
    float m_fKnockUpStart = 0.0f;
    float m_fKnockUpElapsed = 0.0f;
    float m_fKnockUpDelta = 0.0f;
    float m_fKnockUpHold = 0.0f;
    float m_fKnockUpArcTime = 0.0f;
    NiPoint3 m_kKnockUpStartPoint;
    std::uint8_t m_ucSpeedTrail = 0;
    IntervalTimer m_kSpeedTrailTimer;
    std::uint8_t m_ucBlinkState = 0;
    std::uint32_t m_uiBlinkTime = 0;

    std::uint32_t m_auiGroundSpot[2] = {0, 0};
    bool m_bHasGroundSpot = false;

    // ---- hit keys (CharHitKeys.cpp) ----
    std::vector<float> m_kHitKeys;

private:
    static inline bool ms_bQuestMarksStale = false;
    static inline bool ms_bToonOutlineOption = false;
    static inline float ms_fDefaultWalkSpeed = 0.0f;
    static inline float ms_fDefaultRunSpeed = 0.0f;
    // The rows behind m_pkMobInfo / m_pkMobViewInfo.
    struct RowViews;
    std::unique_ptr<RowViews> m_pkRows;
};
