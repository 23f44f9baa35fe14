// Action codes and animation playback of a Char: building a code from its group, sub-action
// and weapon variant, finding its record in the action set and its sequence in the actor
// manager (loaded on demand), and playing it as the main sequence or as an upper-body
// layer.

#include "actors/ActionInfoSet.h"
#include "actors/ActorModelCache.h"
#include "actors/Char.h"
#include "data/ActionViewTable.h"
#include "data/ActorTables.h"
#include "data/ItemInfoTab.h"
#include "data/ItemTables.h"
#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiKFMTool.h"

namespace {

// Finds and plays the animations of a Char by numeric code. PlayActionGroup builds a code from
// group, sub-action and weapon variant, while PlayNamedAction looks one up by name; both start it
// through PlayAction or PlayOverlayAction and then store its record in m_akActionMgr[0]. The main
// sequence is kept in m_iCurrentCode and the upper-body layer in m_iOverlayCode, which
// GetActionCode prefers by default. FindActionSequence loads a missing sequence on first use. The
// emote methods at the end work on m_iActionId and m_iActionState instead, and some of them stop
// the sequence they ask about.
constexpr std::int32_t kCharPlayOnceCode = 301000;
constexpr std::int32_t kCharDeathCode = 501000;

// IsRunAction compares whole names with this list. A run animation missing from it is not
// recognised, so thawing, for one, would not send that char to idle.
constexpr std::string_view kCharRunActions[] = {
    "Run_Bow", "Run_CBow", "Run_Non",        "Run_Sp-Ham", "Run_One",
    "Run_Two", "Run_TwoHandAxe", "Run_TwoS", "Run_1Claw",  "Run_1DSWord",
};

// The item class of the equipped weapon; 7 without a weapon.
std::uint32_t CharWeaponItemClass(const CharShape& shape) {
    const ItemInfo weapon = GetItemInfo(shape.GetItemId(CharShape::POS_WEAPON));
    return weapon ? weapon.GetItemClass() : 7;
}

// Lines 21 and 26 choose by the weapon's item class: peaceful idle 0, battle idle the
// class's variant, run the class's variant when still 0, anything else `other`.
std::int32_t CharItemClassLineVariant(bool idle1, bool idle2, bool run, std::int32_t variant,
                                  std::int32_t byClass, std::int32_t other) {
    if (idle1) {
        return 0;
    }
    if (idle2) {
        return byClass;
    }
    if (run) {
        return variant == 0 ? byClass : variant;
    }
    return other;
}

// The class line's adjustment of a variant (see Char::MakeActionCode).
std::int32_t AdjustCharActionVariant(std::uint8_t line, std::int32_t group, std::int32_t sub,
                                     std::int32_t variant, std::uint32_t itemClass) {
    const bool idle1 = group == 100000 && sub == 1000;
    const bool idle2 = group == 100000 && sub == 2000;
    const bool walk = group == 200000 && sub == 1000;
    const bool run = group == 200000 && sub == 2000;
    const bool altSwing = group == 300000 && (sub == 1500 || sub == 2500 || sub == 3500);
    // Fills in a default only where the weapon gave no variant, so a variant from the weapon wins
    // over the class line.
    const auto whenZero = [variant](std::int32_t value) { return variant == 0 ? value : variant; };
    switch (line) {
    case 1:
        if (idle1 || idle2 || walk || run) {
            return whenZero(10);
        }
        // An alternate swing keeps variant 10 and turns any other into 20, including 0.
        return altSwing && variant != 10 ? 20 : variant;
    case 6:
        return idle1 || idle2 || walk ? whenZero(10) : variant;
    case 11:
        if (idle1 || idle2) {
            return whenZero(40);
        }
        return walk ? whenZero(30) : variant;
    case 16:
        return idle1 || idle2 || walk ? whenZero(60) : variant;
    case 21: {
        // The two differ for item classes other than 17 and 18: idle and run then use 0, but an
        // alternate swing still uses 20.
        const std::int32_t byClass = itemClass == 18 ? 90 : itemClass == 17 ? 20 : 0;
        const std::int32_t swing = itemClass == 18 ? 90 : 20;
        return CharItemClassLineVariant(idle1, idle2, run, variant, byClass,
                                    altSwing ? swing : variant);
    }
    case 26:
        return CharItemClassLineVariant(idle1, idle2, run, variant, itemClass == 19 ? 20 : 0,
                                    altSwing && itemClass == 19 ? 20 : variant);
    default:
        return variant;
    }
}

// The motion kind of the mob condition table for a group and sub-action.
std::int32_t CharConditionMotion(std::int32_t group, std::int32_t sub) {
    // For example, group 200000 with sub-action 2000 gives 3. Combinations without a kind give 0,
    // which ConditionCode still compares with the rows.
    switch (group) {
    case 100000: return 1;
    case 200000: return sub == 1000 ? 2 : sub == 2000 ? 3 : 0;
    case 300000: return 5;
    case 400000: return sub == 1000 ? 7 : sub == 2000 ? 6 : 0;
    case 500000: return 8;
    case 600000: return 9;
    default: return 0;
    }
}

// The WeaponAttrib row of an item class (first 32-bit field); empty when none.
DataRow FindCharWeaponAttrib(std::uint32_t itemClass) {
    const WeaponAttribTab* table = WeaponAttribTab::GetInstance();
    if (!table) {
        return DataRow();
    }
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        const DataRow row = table->GetRow(i);
        if (row.U32(0) == itemClass) {
            return row;
        }
    }
    return DataRow();
}

} // namespace

// The hit flag belongs to the action being dropped, so it is reset together with the entry. The
// codes and the running sequences are not touched.
void Char::ClearCurrentAction() {
    m_akActionMgr[0].ClearCurrentEntry();
    m_ucHitApplied = 0;
}

std::int32_t Char::GetActionCode(bool useBaseOnly, std::int32_t* outGroup,
                                 std::int32_t* outSub) const {
    // In this state the out parameters are not written, so a caller that reads them must set them
    // beforehand, as MatchActionCode does with -1.
    if (m_iActionState == 4) {
        return m_iCurrentCode;
    }
    // The upper-body layer, when there is one, counts as the current action unless the caller asks
    // for the main sequence.
    const std::int32_t code =
        useBaseOnly || m_iOverlayCode == kNoCode ? m_iCurrentCode : m_iOverlayCode;
    if (code == kNoCode) {
        if (outGroup) {
            *outGroup = -1;
        }
        if (outSub) {
            *outSub = -1;
        }
        return kNoCode;
    }
    // Integer division strips the lower digits: 301520 gives group 300000 and sub-action 301500 -
    // 300000 = 1500. The remaining 20 is the variant.
    const std::int32_t group = code / 10000 * 10000;
    if (outGroup) {
        *outGroup = group;
    }
    if (outSub) {
        *outSub = code / 100 * 100 - group;
    }
    return code;
}

// Returns 1 if the value is the current group, 2 if it is the current sub-action and 0 otherwise.
// The group is tested first.
std::uint8_t Char::MatchActionCode(std::int32_t code) const {
    std::int32_t group = -1;
    std::int32_t sub = -1;
    GetActionCode(false, &group, &sub);
    if (code == group) {
        return 1;
    }
    return code == sub ? 2 : 0;
}

// Returns only the variant, not a whole code; callers add group and sub-action to it.
std::int32_t Char::MakeActionCode(std::int32_t group, std::int32_t sub) const {
    const std::uint8_t classId = GetClassId();
    if (classId == 0) {
        return 0;
    }
    std::int32_t variant = 0;
    const bool weaponGroup = group == 100000 || group == 200000 || group == 300000 ||
                             ((group == 600000 || group == 700000) && sub != 9000);
    // A mounted or metamorphosed char ignores its weapon kind and starts from 0. The class line is
    // still applied afterwards and may turn that 0 into its default.
    if (weaponGroup && !m_ucMounted && !m_ucMetamorphFlag) {
        variant = m_kShape.GetWeaponKind();
    }
    return AdjustCharActionVariant(ActionInfoSets::GetClassLine(m_kShape.GetClassByte()), group,
                                   sub, variant, CharWeaponItemClass(m_kShape));
}

const std::uint8_t* Char::FindActionEntry(std::int32_t group, std::int32_t sub) const {
    const ActionInfoSet* set = GetActionSet();
    return set ? set->FindByCode(group + sub + MakeActionCode(group, sub)) : nullptr;
}

// Expects a manager, which FindActionSequence has checked. Null means that the file could not be
// loaded or the manager did not accept the sequence.
NiControllerSequence* Char::LoadMissingSequence(std::uint32_t code) {
    NiActorManager* manager = m_spActorManager;
    NiControllerSequencePtr sequence = ActorModelCache::LoadActionSequence(
        manager, GetClassId(), m_kShape.GetGender(), code);
    if (!sequence || !manager->SetSequence(code, sequence)) {
        return nullptr;
    }
    return manager->GetSequence(code);
}

NiControllerSequence* Char::FindActionSequence(std::uint32_t code) {
    NiActorManager* manager = m_spActorManager;
    if (!manager) {
        return nullptr;
    }
    if (NiControllerSequence* sequence = manager->GetSequence(code)) {
        return sequence;
    }
    // A metamorphosed char shows a monster's model: its missing codes are not loaded.
    if (IsMetamorphosed()) {
        return nullptr;
    }
    // The result is not needed here: the lookup that follows returns the sequence if it was stored
    // and null if it was not.
    LoadMissingSequence(code);
    return manager->GetSequence(code);
}

NiControllerSequence* Char::GetCurrentActionSequence() {
    const std::int32_t code = GetActionCode(false, nullptr, nullptr);
    return code == kNoCode ? nullptr : FindActionSequence(static_cast<std::uint32_t>(code));
}

bool Char::IsCurrentActionSequenceInState(std::uint32_t state) {
    const NiControllerSequence* sequence = GetCurrentActionSequence();
    return sequence && sequence->GetState() == state;
}

// A chain transition runs through further sequences on its way to the target, so they must all be
// loaded before the target is set. Other transitions pass at once. The manager and its KFM tool
// must exist, which PlayAction checks first.
bool Char::LoadChainSequences(std::uint32_t code) {
    NiActorManager* manager = m_spActorManager;
    const NiKFMTool::Transition* transition =
        manager->GetKFMTool()->GetTransition(manager->GetCurrentSequenceID(), code);
    if (!transition || transition->m_eType != NiKFMTool::TRANS_CHAIN) {
        return true;
    }
    for (const NiKFMTool::ChainInfo& step : transition->m_aChainInfo) {
        if (!manager->GetSequence(step.m_uiSequenceID) && !FindActionSequence(step.m_uiSequenceID)) {
            return false;
        }
    }
    return true;
}

// The force flag lifts only the block on killed chars, which the death action needs; a busy char
// still refuses. Everything that can fail comes before m_iCurrentCode is written, so a refused
// call leaves the previous code in place.
bool Char::PlayAction(std::int32_t code, bool force, bool restart) {
    NiActorManager* manager = m_spActorManager;
    if (!manager || (m_ucKilled && !force) || m_ucBusy || !manager->GetKFMTool()) {
        return false;
    }
    const auto id = static_cast<std::uint32_t>(code);
    if (!LoadChainSequences(id)) {
        return false;
    }
    NiControllerSequence* sequence = FindActionSequence(id);
    if (!sequence) {
        return false;
    }
    // The cycle type is stored in the sequence and so outlasts this call. Actions that match
    // neither branch keep the type they already have.
    if (restart) {
        sequence->SetCycleType(NiControllerSequence::LOOP);
    } else if (code == kCharPlayOnceCode) {
        sequence->SetCycleType(NiControllerSequence::CLAMP);
    }
    m_iCurrentCode = code;
    // Setting a target that is already animating would let it run on from where it is. Clearing
    // the time offset makes it begin again. The code was assigned just above, so the comparison
    // fails only while a layer with another code is active.
    if (sequence->GetState() == NiControllerSequence::ANIMATING &&
        code == GetActionCode(false, nullptr, nullptr)) {
        sequence->SetTimeOffset(NiControllerSequence::INVALID_TIME);
    }
    manager->SetTargetSequence(id);
    return true;
}

// Plays on top of the main sequence and leaves m_iCurrentCode alone, so the legs can go on
// walking. A refusal comes before the old layer is touched.
bool Char::PlayOverlayAction(std::int32_t code, std::int32_t priority) {
    NiActorManager* manager = m_spActorManager;
    if (!manager || m_ucKilled || m_ucBusy ||
        !FindActionSequence(static_cast<std::uint32_t>(code))) {
        return false;
    }
    // There is one layer at a time. The old one is dropped without a fade before its code is
    // overwritten, since the code is the only record of what to deactivate.
    if (m_iOverlayCode != kNoCode) {
        manager->DeactivateLayeredSequence(static_cast<std::uint32_t>(m_iOverlayCode), 0.0f);
    }
    m_iOverlayCode = code;
    manager->ActivateLayeredSequence(static_cast<std::uint32_t>(code), priority, true, 1.0f, 0.0f,
                                     NiActorManager::SEQUENCE_NONE);
    return true;
}

// Sets no new entry after clearing the old one, so name checks such as CurrentActionNamed do not
// recognise an action started this way.
bool Char::PlayActionCode(std::int32_t code) {
    ClearCurrentAction();
    if (!m_spActorManager) {
        return false;
    }
    return PlayAction(code, false, false);
}

bool Char::PlayActionWithOverlay(std::int32_t code, std::int32_t overlay) {
    ClearCurrentAction();
    NiActorManager* manager = m_spActorManager;
    if (!manager || m_ucKilled) {
        return false;
    }
    NiControllerSequence* sequence = FindActionSequence(static_cast<std::uint32_t>(code));
    if (!sequence) {
        return false;
    }
    // The layer is taken down even when it is to be kept; the block below then activates it again.
    if (m_iOverlayCode != kNoCode) {
        manager->DeactivateLayeredSequence(static_cast<std::uint32_t>(m_iOverlayCode), 0.0f);
    }
    // The overlay argument has three meanings: 1 removes the layer, 0 or kNoCode keeps the present
    // one, and any other value becomes the new layer's code.
    if (overlay == 1) {
        m_iOverlayCode = kNoCode;
    } else if (overlay != 0 && overlay != kNoCode) {
        m_iOverlayCode = overlay;
    }
    if (m_iOverlayCode != kNoCode) {
        const auto layer = static_cast<std::uint32_t>(m_iOverlayCode);
        NiControllerSequence* layerSequence = FindActionSequence(layer);
        if (layerSequence && manager->ActivateLayeredSequence(layer, 1, true, 1.0f, 0.0f,
                                                              NiActorManager::SEQUENCE_NONE)) {
            layerSequence->SetBeginKeyTime(0.0f);
        }
    }
    // Calling again with the same code lets the main sequence run on, unless it has played out.
    // The length is in real seconds: keys from 0 to 2 at frequency 2 last 1 second. A looping
    // sequence never needs the rewind.
    if (code == m_iCurrentCode) {
        const float length = (sequence->GetEndKeyTime() - sequence->GetBeginKeyTime()) /
                             sequence->GetFrequency();
        if (sequence->GetLastTime() > length &&
            sequence->GetCycleType() != NiControllerSequence::LOOP) {
            SetActionTime(0.0f);
        }
        return true;
    }
    PlayAction(code, false, false);
    return true;
}

bool Char::PlayActionGroup(std::int32_t group, std::int32_t sub) {
    if (IsInMode45()) {
        return false;
    }
    // While an action skill is set, its entry stays current until the new one has been played and
    // stored.
    if (!HasActionSkill()) {
        ClearCurrentAction();
    }
    const std::uint8_t* entry = FindActionEntry(group, sub);
    if (NiActorManager* manager = m_spActorManager) {
        // A layer that accompanied a main action in the 800000 range ends with it, otherwise it
        // would stay on top of the next action.
        if (m_iCurrentCode >= 800000 && m_iCurrentCode <= 899999 && m_iOverlayCode != kNoCode) {
            manager->DeactivateLayeredSequence(static_cast<std::uint32_t>(m_iOverlayCode), 0.0f);
            m_iOverlayCode = kNoCode;
        }
        std::int32_t code = group + sub + MakeActionCode(group, sub);
        DataRow attrib;
        // Each hand item with a class other than 15 overwrites the row, so the last such item
        // decides.
        for (const std::uint16_t item : m_usHandItems) {
            const ItemInfo row = GetItemInfo(item);
            if (row && row.GetItemClass() != 15) {
                attrib = FindCharWeaponAttrib(row.GetItemClass());
            }
        }
        // Only the peaceful idle is varied at random, and a pick of 0 keeps the normal code.
        if (group == 100000 && sub == 1000) {
            if (const std::int32_t random = PickRandomMobEntry()) {
                code = random;
            }
        }
        // Runs after the random pick and so has the last word on the code. ConditionCode reads
        // m_pkMobInfo unchecked, hence the test here.
        if (m_iConditionKey != 0 && m_pkMobInfo) {
            code = ConditionCode(group, sub, code);
        }
        // Only attacks and skills may play on the upper body alone, and only if the weapon's row
        // allows it. Everything else replaces the main sequence.
        const bool upperBody =
            attrib.U8(6) != 0 && (group == 300000 || group == 600000 || group == 700000);
        // Force is set for 500000 + 1000 = 501000 alone, so a killed char can still play its
        // death.
        const bool played = upperBody ? PlayOverlayAction(code, 1)
                                      : PlayAction(code, group + sub == kCharDeathCode, false);
        if (!played) {
            return false;
        }
    }
    // The record belongs to the group and sub-action asked for, even if a random or condition code
    // was played instead, so m_iEntryCode can differ from m_iCurrentCode. Without an actor manager
    // nothing is played, but the entry is still set.
    if (entry) {
        m_akActionMgr[0].m_pucCurrentEntry = entry;
        m_akActionMgr[0].m_iEntryCode = ActionInfoRecord(entry).GetActionCode();
        // Kept apart from the current entry, so the last attack is still known once another action
        // has taken over.
        if (group == 300000) {
            m_akActionMgr[0].m_pucLastAttackEntry = entry;
        }
    }
    m_akActionMgr[0].RestartTimedEffects(FrameTime());
    return true;
}

std::int32_t Char::ConditionCode(std::int32_t group, std::int32_t sub, std::int32_t code) const {
    const MobConditionViewTab* table = MobConditionViewTab::GetInstance();
    if (!table) {
        return code;
    }
    const std::string_view mobName = m_pkMobInfo->GetIdName();
    const std::int32_t motion = CharConditionMotion(group, sub);
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        const DataRow row = table->GetRow(i);
        const std::string_view name = row.Text(0, mob_anim_rows::kConditionNameSize);
        // The row's name needs to be only the beginning of the mob's name, so one row can serve a
        // family of mobs.
        if (mobName.substr(0, name.size()) != name ||
            row.I32(mob_anim_rows::kConditionMotion) != motion ||
            row.I32(mob_anim_rows::kConditionKey) != m_iConditionKey) {
            continue;
        }
        // The first matching row ends the search. A 0 in it means no replacement, and later rows
        // are not tried.
        const std::int32_t replacement = row.I32(mob_anim_rows::kConditionCode);
        return replacement != 0 ? replacement : code;
    }
    return code;
}

// Returns true only once an action has started and its record is stored as the current entry. The
// old entry is cleared early, so a name that is not found leaves the char without a current entry.
bool Char::PlayNamedAction(std::string_view name, bool moving) {
    if (IsInMode45()) {
        return false;
    }
    ClearCurrentAction();
    const ActionInfoSet* set = GetActionSet();
    if (!set) {
        return false;
    }
    bool matchWeapon = IsPlayerType();
    // A metamorphosed char takes its records from the second action manager, but the entry is
    // still stored in the first, where the other methods look for it.
    if (IsMetamorphosed()) {
        set = m_akActionMgr[1].m_pkActionSet;
        matchWeapon = true;
        if (!set) {
            return false;
        }
    }
    const std::uint8_t* record = set->FindByActionName(name, GetWeaponItemRow(), matchWeapon);
    if (!record) {
        return false;
    }
    const ActionInfoRecord action(record);
    if (NiActorManager* manager = m_spActorManager) {
        // If the sequence the manager is heading for has an index name starting with an ampersand,
        // the char goes through idle before the new action.
        const std::uint8_t* target =
            set->FindByCode(static_cast<std::int32_t>(manager->GetTargetSequenceID()));
        if (target && ActionInfoRecord(target).GetIndexName().starts_with("&")) {
            PlayIdle();
        }
    }
    bool played = false;
    if (action.GetActionName() == "ActionCollect") {
        // The last argument makes the sequence loop, so collecting goes on until another action
        // replaces it.
        played = PlayAction(action.GetActionCode(), false, true);
    } else if (moving) {
        // The upper-body layer needs something to play over. A standing char that is available
        // gets the hit reaction first, while a moving one keeps its walk or run.
        if (!IsMovingNow() && IsAvailable()) {
            PlayHitReaction(0.0f);
        }
        played = PlayOverlayAction(action.GetActionCode(), 1);
    } else {
        played = PlayAction(action.GetActionCode(), false, false);
    }
    if (!played) {
        return false;
    }
    // Stored after playing, so that the idle or hit reaction started on the way cannot remain as
    // the current entry.
    m_akActionMgr[0].m_pucCurrentEntry = record;
    m_akActionMgr[0].m_iEntryCode = action.GetActionCode();
    m_akActionMgr[0].RestartTimedEffects(FrameTime());
    return true;
}

// True means there is nothing left to wait for: the sequence has reached its end, or there is no
// manager, code or loaded sequence. A loaded sequence that is not in the ANIMATING state gives
// false. The lookup goes straight to the manager, so asking never loads a file.
bool Char::SyncActionSequence() {
    NiActorManager* manager = m_spActorManager;
    if (!manager) {
        return true;
    }
    std::int32_t code = GetActionCode(false, nullptr, nullptr);
    if (code == kNoCode) {
        code = static_cast<std::int32_t>(manager->GetCurrentSequenceID());
    }
    // The manager's id is unsigned; one with all bits set turns into -1 in the cast above and
    // counts as no sequence.
    if (code == kNoCode || code == -1) {
        return true;
    }
    const NiControllerSequence* sequence = manager->GetSequence(static_cast<std::uint32_t>(code));
    if (!sequence) {
        return true;
    }
    return sequence->GetState() == NiControllerSequence::ANIMATING &&
           sequence->GetLastScaledTime() >= sequence->GetEndKeyTime();
}

void Char::SetActionTime(float time) {
    if (!m_spActorManager) {
        return;
    }
    if (NiControllerSequence* sequence = GetCurrentActionSequence()) {
        // A sequence's position is the actor clock plus its offset. With the clock at 100, a time
        // of 0.5 needs the offset -99.5.
        sequence->SetTimeOffset(time - m_fActorClock);
    }
}

// Each change of state stops the char's movement first, including a change back to 0.
void Char::SetActionState(std::int32_t state) {
    StopMoving(0);
    m_iActionState = state;
}

bool Char::CurrentActionNamed(std::string_view name) const {
    const std::uint8_t* entry = m_akActionMgr[0].m_pucCurrentEntry;
    return entry && ActionInfoRecord(entry).GetActionName() == name;
}

bool Char::IsRunAction() const {
    for (const std::string_view name : kCharRunActions) {
        if (CurrentActionNamed(name)) {
            return true;
        }
    }
    return false;
}

// Returns 0 when the action set is missing or has no such record, so callers must treat 0 as no
// jump start.
std::int32_t Char::GetJumpStartCode() const {
    const ActionInfoSet* set = GetActionSet();
    const std::uint8_t* record = set ? set->Find("JumpStand_JumpStart") : nullptr;
    return record ? ActionInfoRecord(record).GetActionCode() : 0;
}

bool Char::PlayRideEmotion() {
    const ActionInfoSet* set = GetActionSet();
    const std::uint8_t* record = set ? set->Find("Emotion_ActRide") : nullptr;
    return record && PlayActionCode(ActionInfoRecord(record).GetActionCode());
}

bool Char::PlayPetSitEmotion() {
    const ActionInfoSet* set = GetActionSet();
    const std::uint8_t* record = set ? set->Find("Emotion_ActPetSit") : nullptr;
    return record && PlayActionCode(ActionInfoRecord(record).GetActionCode());
}

bool Char::IsMovingNow() const {
    return m_kMover.IsMoving();
}

// ---- emote state ---------------------------------------------------------------------

std::int32_t Char::GetActionId() const {
    // The negative test has to come before the cast below: -1 would become the largest unsigned id
    // and could match a manager that has no current sequence.
    if (m_iActionState == 0 || !m_spActorManager || m_iActionId < 0) {
        return -1;
    }
    const auto current = m_spActorManager->GetCurrentSequenceID();
    // The emote counts only while its sequence is the manager's current one. Once another sequence
    // takes over, the stored id is ignored without being cleared.
    return static_cast<std::uint32_t>(m_iActionId) == current ? m_iActionId : -1;
}

std::int32_t Char::GetActionKind() const {
    constexpr std::int32_t kNoKind = 0xFFFF;
    if (m_iActionState == 4) {
        return kNoKind;
    }
    const std::int32_t id = GetActionId();
    const ActionViewTable* table = ActionViewTable::GetInstance();
    // The row lookup takes 16 bits, so a larger id would wrap and find a wrong row: 65541 would be
    // read as 5. The value 0xFFFF itself is reserved for no kind.
    if (id < 0 || id >= kNoKind || !table) {
        return kNoKind;
    }
    const ActionViewInfo row = table->GetRowById(static_cast<unsigned short>(id));
    return row ? row.U8(0) : kNoKind;
}

float Char::GetActionEndTime() const {
    const std::int32_t id = GetActionId();
    // Only an emote held in state 2 has an end time; otherwise FLT_MAX stands for no end. A valid
    // id also implies a manager, so it is not tested again below.
    if (id < 0 || m_iActionState != 2) {
        return FLT_MAX;
    }
    const NiControllerSequence* sequence =
        m_spActorManager->GetSequence(static_cast<std::uint32_t>(id));
    return sequence ? sequence->GetEndKeyTime() : FLT_MAX;
}

// Not a passive question: GetActionRemaining puts a current emote into state 2, so a second call
// returns false at the state test. A successful seek does the same.
bool Char::IsActionRunning(bool seek, float time) {
    if (m_iActionState == 0 || m_iActionState == 4) {
        return false;
    }
    if (seek && time >= 0.0f) {
        RestartActionAt(time);
    }
    return m_iActionState != 2 && GetActionRemaining() >= 0.0f;
}

// Returns the position the sequence has reached, not the time left. -FLT_MAX stands for no current
// emote and FLT_MAX for no actor manager, so the caller's test against 0 fails in the first case
// and passes in the second.
float Char::GetActionRemaining() {
    if (m_iActionState == 4) {
        return -FLT_MAX;
    }
    if (!m_spActorManager) {
        return FLT_MAX;
    }
    if (m_iActionId < 0 ||
        static_cast<std::uint32_t>(m_iActionId) != m_spActorManager->GetCurrentSequenceID()) {
        return -FLT_MAX;
    }
    // Asking freezes the emote where it stands.
    m_iActionState = 2;
    NiControllerSequence* sequence =
        m_spActorManager->GetSequence(static_cast<std::uint32_t>(m_iActionId));
    if (!sequence) {
        return -FLT_MAX;
    }
    // Frequency 0 stops the sequence's time but leaves it active, so the pose is held. The value
    // stays on the sequence until something sets it again.
    sequence->SetFrequency(0.0f);
    return sequence->GetLastScaledTime();
}

bool Char::RestartActionAt(float time) {
    if (!m_spActorManager || m_iActionId < 0) {
        return false;
    }
    NiControllerSequence* sequence =
        m_spActorManager->GetSequence(static_cast<std::uint32_t>(m_iActionId));
    if (!sequence) {
        return false;
    }
    m_iActionState = 2;
    // Has to come before the two settings below, because PlayAction may clear the time offset of a
    // sequence that is already animating and the seek would be lost.
    PlayAction(m_iActionId, false, false);
    sequence->SetFrequency(0.0f);
    sequence->SetTimeOffset(time - m_fActorClock);
    return true;
}

// Phase 0 starts the timed effects now. Any other phase delays them until the current sequence
// ends: at frame time 50, with end key 2 and position 0.5, they start at 51.5. Without a sequence
// there is no delay.
void Char::SetActionEffectStartTime(std::int32_t skillPhase) {
    float start = FrameTime();
    if (skillPhase != 0) {
        if (const NiControllerSequence* sequence = GetCurrentActionSequence()) {
            start += sequence->GetEndKeyTime() - sequence->GetLastScaledTime();
        }
    }
    m_akActionMgr[0].RestartTimedEffects(start);
}
