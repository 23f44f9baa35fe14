#pragma once
// The local player's actor. Exactly one exists once the character manager has made it at
// start-up (until then g_pkMainChar is null); it is initialised again from the account's
// character data at every game entry and reset at every map change. Besides the Char it
// keeps the target, the interaction the player asked for, the path-following state, the
// titles, a skill queued behind its cooldown, the map's view distance and the camera
// points ("#CD" node, look-at point).

#include "actors/Char.h"

class FieldScene;

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// One title the player owns (also its wire form): title id; level in bits 0-5 and state
// in bits 6-7 (3 worn, 2 owned).
struct TitleEntry {
    std::uint8_t m_ucId = 0;
    std::uint8_t m_ucLevelState = 0;

    std::uint8_t GetLevel() const { return m_ucLevelState & 0x3F; }
    std::uint8_t GetState() const { return static_cast<std::uint8_t>(m_ucLevelState >> 6); }
    void Set(std::uint8_t id, std::uint8_t level, std::uint8_t state) {
        m_ucId = id;
        m_ucLevelState = static_cast<std::uint8_t>((level & 0x3F) | (state & 3) << 6);
    }
    void SetState(std::uint8_t state) { Set(m_ucId, GetLevel(), state); }
};

// A mob title earned with the equipped weapon.
struct WeaponTitleEntry {
    std::uint8_t m_ucLevel = 0;
    std::uint16_t m_usMobId = 0xFFFF;
    std::uint8_t m_ucState = 0;
};

class MainChar : public Char {
public:
    static constexpr int kTitleCapacity = 512;
    static constexpr int kWeaponTitleCapacity = 3;
    static constexpr int kPathCapacity = 100;
    static constexpr std::size_t kCharDataSize = 240;
    static constexpr float kCameraHeight = 32.0f;
    static constexpr float kEmoteReportInterval = 3.0f;
    // Window message ids the main character broadcasts.
    static constexpr std::uint32_t kMsgTargetChanged = 'L';
    static constexpr std::uint32_t kMsgInfoText = 25;
    static constexpr std::uint32_t kMsgMapChanged = 32;
    static constexpr std::uint32_t kTextNoTargetHere = 0x01275B71;

    // What the game framework answers for the main character.
    struct Hooks {
        // GameFrameWork::BroadcastMessage (message id, argument).
        std::function<void(std::uint32_t, const void*)> m_kBroadcast;
        // GameFrameWork::SendEmoteReq (the running action's kind).
        std::function<void(std::int32_t)> m_kSendEmote;
        // IsSkillCooldownOver (skill id); a queued skill waits while it is false.
        std::function<bool(std::uint16_t)> m_kSkillCooldownOver;
        // GameFrameWork's part of the death (GameFrameWork::CleanUpForDeath): the
        // private-store set-up and the trade window closed and the map navigator stopped
        // with its information line.
        std::function<void()> m_kDeathCleanup;
        // The field scene's request to leave the object the char sits on (mini house);
        // true when accepted. Waits for the field scene's mini-house room.
        std::function<bool()> m_kLeaveSeat;
        // GameFrameWork::SendMiniHouse101 after leaving a mini-house seat.
        std::function<void()> m_kSendMiniHouse101;
        // Plays an emote through the mini-house furniture the char uses; false when no
        // furniture slot is found. Waits for the field scene's mini-house room.
        std::function<bool(std::uint16_t)> m_kFurnitureEmote;
        // The kill counters of the equipped weapon (ItemContainer::GetEquippedWeapon):
        // false unless it is an item of class 5; else three (mob id, word) pairs.
        std::function<bool(std::uint16_t (&)[3], std::uint32_t (&)[3])> m_kWeaponKillCounters;
        // FormatMobDisplayName (mob id, level); empty when there is no text.
        std::function<std::string(std::uint16_t, int)> m_kMobTitleText;
    };
    static Hooks& GetHooks();

    MainChar();
    ~MainChar() override;

    // ---- game entry and map change ---------------------------------------------------------
    // The account's 240-byte stat block (u16 handle at 0, u32 x at 234, u32 y at 238,
    // whose upper half lies in the word after the block: 0 unless `size` covers it) with
    // the account's character data. False for a short block or when the point has no
    // ground or is blocked (the char is not placed then).
    bool InitFromCharData(const std::uint8_t* record, std::size_t size);
    // Three words of the character data the game framework reads after game entry.
    static const std::uint32_t* GetEntryWords() { return ms_auiEntryWords; }
    void ResetForMapChange();

    // ---- target and interaction ------------------------------------------------------------
    // Broadcasts the target byte; on maps of kinds 3-6 a new target is refused with an
    // information text and the old one stays.
    void SetTarget(Char* pkTarget);
    Char* GetTargetChar() const { return m_pkTarget; }
    // Kind 1 replaces a pending 4; otherwise only taken when nothing is pending.
    void RequestInteraction(std::int32_t kind);
    std::int32_t GetInteraction() const { return m_iInteraction; }
    // The game framework clears the command (0) once it has carried it out.
    void SetInteraction(std::int32_t kind) { m_iInteraction = kind; }
    void SetAutoMoveKind(std::uint32_t kind) { m_iAutoMoveKind = static_cast<std::int32_t>(kind); }
    std::int32_t GetAutoMoveKind() const { return m_iAutoMoveKind; }
    void SetSelectedHandle(std::uint16_t handle) { m_usSelectedHandle = handle; }
    std::uint16_t GetSelectedHandle() const { return m_usSelectedHandle; }
    void SetQueuedSkill(std::uint8_t queued, std::uint16_t skillId) {
        m_bSkillQueued = queued;
        m_usQueuedSkill = skillId;
    }
    bool HasQueuedSkill() const { return m_bSkillQueued != 0; }
    std::uint16_t GetQueuedSkill() const { return m_usQueuedSkill; }
    void SetSpecialAbState(std::uint8_t on) { m_bSpecialAbState = on; }
    std::uint8_t GetSpecialAbState() const { return m_bSpecialAbState; }
    std::uint8_t GetFieldFlags() const { return m_ucFieldFlags; }

    // ---- the movement modes' state (the game framework's interaction step) ---------------
    // Set when an approach is made to attack or to use a skill; cleared when it ends.
    bool IsEngaged() const { return m_bEngaged != 0; }
    void SetEngaged(bool engaged) { m_bEngaged = engaged ? 1 : 0; }
    // The mini monster stopped looting because the bag was full (its switch-off request
    // went out); cleared when it is switched on again.
    bool IsLootStoppedFull() const { return m_bLootStoppedFull != 0; }
    void SetLootStoppedFull(bool stopped) { m_bLootStoppedFull = stopped ? 1 : 0; }
    // The char of the attack last started (not counted; the character manager owns it).
    Char* GetAttackTarget() const { return m_pkAttackTarget; }
    void SetAttackTarget(Char* pkTarget) { m_pkAttackTarget = pkTarget; }
    // The skill the interaction mode 4 uses (0xFFFF none), with its word.
    std::uint16_t GetPendingSkill() const { return m_usPendingSkill; }
    void SetPendingSkill(std::uint16_t skillId, std::int32_t word = 0) {
        m_usPendingSkill = skillId;
        m_iPendingSkillWord = word;
    }
    // Pending skill 0xFFFF, its word 0 and auto-move kind 0.
    void ClearPendingSkill() {
        SetPendingSkill(0xFFFF, 0);
        m_iAutoMoveKind = 0;
    }
    // The next skill use goes out as the use of the item in this bag slot.
    bool HasItemSkill() const { return m_bItemSkill != 0; }
    std::uint8_t GetItemSkillSlot() const { return m_ucItemSkillSlot; }
    void SetItemSkill(bool on, std::uint8_t slot) {
        m_bItemSkill = on ? 1 : 0;
        m_ucItemSkillSlot = on ? slot : 0;
    }
    // A char that leaves the character manager is dropped from the references above.
    void ForgetChar(const Char* pkChar) {
        if (m_pkAttackTarget == pkChar) {
            m_pkAttackTarget = nullptr;
        }
    }
    void SetFieldFlags(std::uint8_t flags) { m_ucFieldFlags = flags; }

    // The view distance of the current map, set with the map by the game framework.
    std::uint32_t GetViewDistance() const { return m_uiViewDistance; }
    void SetViewDistance(std::uint32_t distance) { m_uiViewDistance = distance; }

    // ---- actions, skills and states -------------------------------------------------------
    // Stops the vehicle it drives too; the path ends and no interaction is pending.
    void StopMoving(std::int32_t flag) override;
    // A charge skill while another skill's sequence runs stops the char first.
    void UseSkill(float x, float y, std::uint16_t skillId) override;
    // Leaves a mini-house seat (telling the server) before the Char's clearing.
    void ClearMoveTarget() override;
    // Seated in a mini house, emotes play through the furniture.
    void GetStanceCode(std::uint16_t emoteId) override;
    void Die() override;
    // The player counts as metamorphosed while its MobInfo type is 17 or 30.
    bool IsMetamorphosed() const override;
    void OnModelReady() override;
    void OnAbStateAdded(AbStateInst& state, bool quiet) override;
    void UpdateMover() override;
    // Leaves a seat (unless interaction 7 runs), then the Char's clearing.
    void CancelSitOrAction();
    // Whether the point the running move reaches at `time` is free of blocks (or of a
    // fully blocked area); true when not moving.
    bool CanMoveOnBlock(float time) const;
    bool CanMoveOnArea(float time) const;

    // ---- path following -----------------------------------------------------------------
    void SetMoveDestination(const NiPoint3& point);
    const NiPoint3* GetMoveDestination() const { return &m_kMovePoint; }
    // Takes a pending destination and runs the path steps once at once.
    void StartPendingMove();
    // The server placed the char: following ends, the point is the new leg end.
    void ResetPath(const NiPoint3& point);
    void PlanPath();
    void AdvancePath();
    void StepMoveState();
    void AdvanceStep();
    bool HasReachedStep();
    bool HasReachedLegEnd() const;
    std::int32_t GetMoveState() const { return m_iMoveState; }
    void SetChaseTarget(bool chase) { m_bChaseTarget = chase ? 1 : 0; }
    bool HasArrived() const { return m_bArrived != 0; }
    int GetPathCount() const { return m_iPathCount; }
    int GetPathIndex() const { return m_iPathIndex; }
    const NiPoint3& GetPathPoint(int index) const { return m_akPath[index]; }

    // ---- placement and movement ------------------------------------------------------------
    void SetPositionAndHeading(const NiPoint3& position, const NiPoint3& heading) override;
    // Also moves the camera node.
    void SetPosition(const NiPoint3& position) override;
    // Stands the char on the ground at (x, y) (nothing when `flag` is 1 and a state locks
    // movement); the path ends.
    void SetGroundPosition(float x, float y, std::int32_t flag) override;
    // The look weights towards the target, then the body's look blend.
    void UpdateMovement() override;
    bool IsAvailable() const override { return m_bPathActive == 0; }
    bool IsPathActive() const { return m_bPathActive != 0; }
    const NiPoint3& GetLegEnd() const { return m_kLegEnd; }
    // Look weights towards the target (yaw, pitch), for the look blend of the body.
    void GetLookWeights(float& yaw, float& pitch) const;

    // ---- per frame -------------------------------------------------------------------------
    void Update(float time) override;
    // Others may see the char under its states; the spectral glow follows the answer.
    bool IsActionBlocked() const override;

    // ---- camera and model ------------------------------------------------------------------
    float GetCameraHeight() const { return kCameraHeight; }
    void GetLookAtPoint(NiPoint3& out) const;
    NiNode* GetCameraNode() const { return m_spCDNode; }
    // The model with its "#CD" node (the collision node the game screen tests against the
    // world); false without that node.
    bool LoadModelWithCamera(int mode);
    // Gives the idle jump controller the five jump actions of the char's action set.
    void SetupJump();
    bool PlayActionDirect(std::int32_t code) { return PlayAction(code, false, false); }

    // ---- titles ----------------------------------------------------------------------------
    // The title-list message: u8 worn title id, u8 worn level, u16 worn mob id, u16 count,
    // then count 2-byte entries. False for a count above 512 or a body shorter than it
    // says (the list then holds the no-title entry only).
    bool SetTitleList(const std::uint8_t* body, std::size_t size);
    int GetTitleCount() const { return m_iTitleCount; }
    // Appends an owned title {id, level and flags}; false when the list is full.
    bool AppendTitle(std::uint8_t id, std::uint8_t levelState);
    // The title {id, level} is worn: every worn title and weapon title goes back to owned,
    // then the entry of the id and level (for id 0 the first entry) is marked worn. The
    // shown title and its text are the caller's.
    void WearTitle(std::uint8_t id, std::uint8_t level);
    const TitleEntry& GetTitle(int index) const { return m_akTitles[index]; }
    // The list itself, for the title window, which orders it in place before showing it.
    TitleEntry* GetTitleList() { return m_akTitles; }
    int GetWeaponTitleCount() const { return m_iWeaponTitleCount; }
    const WeaponTitleEntry& GetWeaponTitle(int index) const { return m_akWeaponTitles[index]; }
    // The mob titles of the equipped weapon; with a worn weapon title (id 10) the one of
    // the worn mob becomes the title shown. False when that title has no text.
    bool RefreshWeaponTitles(std::uint8_t wornId, std::uint16_t wornMobId);
    // The weapon-title state: the licence of the equipped weapon that matches its title
    // (0xFFFF for none), set whenever equipment arrives.
    void SetWeaponTitle(std::uint16_t usTitle) { m_usWeaponTitle = usTitle; }
    std::uint16_t GetWeaponTitle() const { return m_usWeaponTitle; }

private:
    void Broadcast(std::uint32_t message, const void* argument) const;
    // The target byte of message 'L' for a new target (classes 21-25 only).
    std::uint8_t TargetByte(const Char* pkTarget) const;
    void BroadcastNoTarget() const;
    void ChangeStateTo1();
    void TakePendingDestination();
    void CountWeaponTitles();
    // Whether the point the running move reaches at `time` passes `blocked`.
    bool CanMoveAt(float time, bool (FieldScene::*blocked)(float, float) const) const;

    static inline std::uint32_t ms_auiEntryWords[3] = {};

    TitleEntry m_akTitles[kTitleCapacity];
    std::int32_t m_iTitleCount = 0;
    WeaponTitleEntry m_akWeaponTitles[kWeaponTitleCapacity];
    std::int32_t m_iWeaponTitleCount = 0;
    std::uint16_t m_usWeaponTitle = 0xFFFF;
    IntervalTimer m_kActionReportTimer;
    NiPointer<NiNode> m_spCDNode;
    NiPoint3 m_kLegEnd;
    std::uint8_t m_bLegClamped = 0;
    Char* m_pkTarget = nullptr;
    std::int32_t m_bChaseTarget = 0;
    std::uint16_t m_usSelectedHandle = 0xFFFF;
    std::uint8_t m_bInteractionStarted = 0;
    std::int32_t m_iInteraction = 0;
    std::int32_t m_iInteractionData = 0;
    std::uint16_t m_usInteractionHandle = 0xFFFF;
    NiPoint3 m_kMovePoint;
    std::uint8_t m_bArrived = 0;
    std::uint8_t m_ucFieldFlags = 0;
    float m_fStepLength = 250.0f;
    std::int32_t m_iAutoMoveKind = 0;
    std::int32_t m_iMoveState = 0;
    NiPoint3 m_kStepStart;
    NiPoint3 m_kStepPoint;
    NiPoint3 m_kLegOrigin;
    NiPoint3 m_kLegDir;
    float m_fLegLength = 0.0f;
    NiPoint3 m_akPath[kPathCapacity];
    std::uint8_t m_bPathActive = 0;
    std::int32_t m_iPathCount = 0;
    std::int32_t m_iPathIndex = 0;
    std::uint8_t m_bPathReachesGoal = 0;
    std::uint8_t m_bDestinationPending = 0;
    NiPoint3 m_kSavedDestination;
    std::int32_t m_iLegCount = 0;
    std::uint32_t m_uiViewDistance = 0;
    std::uint8_t m_ucFrameworkByte = 0;
    std::uint8_t m_bSpecialAbState = 0;
    std::uint8_t m_bSkillQueued = 0;
    std::uint16_t m_usQueuedSkill = 0xFFFF;
    std::uint8_t m_ucFrameworkFlag = 0;
    std::int32_t m_iFrameworkValue = 0;
    // The emote report timer restarts with the next running emote.
    std::uint8_t m_ucEmoteReporting = 0;
    std::uint8_t m_bEngaged = 0;
    std::uint8_t m_bLootStoppedFull = 0;
    Char* m_pkAttackTarget = nullptr;
    std::uint16_t m_usPendingSkill = 0xFFFF;
    std::int32_t m_iPendingSkillWord = 0;
    std::uint8_t m_bItemSkill = 0;
    std::uint8_t m_ucItemSkillSlot = 0;
};

// The main character; null before the character manager made it.
extern MainChar* g_pkMainChar;
