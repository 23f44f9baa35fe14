// The effect manager's operations that turn an effect name into a running effect of a
// kind: free effects, effects on nodes and characters, skill and action effects at their
// link points (or as ground decals), projectiles and the quest pigeon.

#include "effects/EffectMgr.h"

#include "actors/ActionInfoSet.h"
#include "actors/ActorModelCache.h"
#include "actors/Char.h"
#include "actors/CharacterManager.h"
#include "data/DataRow.h"
#include "data/DataServices.h"
#include "data/ItemTables.h"
#include "data/SkillTables.h"
#include "effects/AfterImgEff.h"
#include "effects/ArrowEff.h"
#include "effects/AttachEff.h"
#include "effects/ClientEffect.h"
#include "effects/CharDecal.h"
#include "effects/DecalMgr.h"
#include "effects/EffectLinkKinds.h"
#include "effects/EffectTexts.h"
#include "effects/QuestPigeonEffect.h"
#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/core/NiCloneContext.h"
#include "platform/Log.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <strings.h>

namespace {

// ActionEffectInfo row fields.
constexpr std::size_t kRowEffectName = 4;
// Each field starts where the one before it ends: the name fills bytes 4 to 35, so the link name
// starts at 36, and its 17 bytes end at 52, just before the attach flag at 53. Changing one size
// means moving the offsets that follow.
constexpr std::size_t kRowNameSize = 32;
constexpr std::size_t kRowLinkName = 36;
constexpr std::size_t kRowLinkSize = 17;
constexpr std::size_t kRowAttach = 53;
constexpr std::size_t kRowRotate = 54;
constexpr std::size_t kRowDecal = 55;
// The ActiveSkill row's area (the decal's side).
constexpr std::size_t kSkillArea = 259;
constexpr float kProjectileLife = 1000.0f;
// AttachEffectToChar freezes the translation of an effect with exactly this name even when its
// bFixed argument is false. The comparison is case-sensitive.
constexpr const char* kFrozenEffect = "Sta_TimeAttackLast";

// The name without its leading "*", and whether it had one.
std::string PlayEffectName(std::string_view name, bool& bBound) {
    // One star is removed, so "**Fire" becomes "*Fire". The flag makes the skill and action paths
    // store the action code on the effect through SetOwnerActionCode.
    bBound = name.starts_with("*");
    return std::string(bBound ? name.substr(1) : name);
}

// The life of a skill's decal: the time of the sequence's "Hit" key; every key before it
// leaves the end key time (and says so once per key); 0 without keys.
float PlayDecalLife(const NiControllerSequence* pkSequence) {
    // A null sequence gives null keys, which the loop condition tests before it counts, so the
    // life stays 0.
    const NiTextKeyExtraData* pkKeys = pkSequence ? pkSequence->GetTextKeys() : nullptr;
    float fLife = 0.0f;
    for (unsigned int i = 0; pkKeys && i < pkKeys->GetNumKeys(); ++i) {
        const NiTextKey& key = pkKeys->GetKeys()[i];
        const char* pcText = key.GetText();
        // The match is exact and the first one ends the search. With keys "start" at 0, "Hit" at
        // 0.4 and an end key time of 1.2 the life is 0.4; without the "Hit" key it is 1.2. A key
        // with null text counts as a key that is no hit.
        if (pcText && std::string_view(pcText) == "Hit") {
            return key.GetTime();
        }
        fLife = pkSequence->GetEndKeyTime();
        platform::Log(platform::LogLevel::Debug, "%s", kEffectTextDecalNoHitTime);
    }
    return fLife;
}

// The abnormal-state row of the index, and whether a sub-state row carries its sub-state
// name (at 212).
DataRow PlayAbState(std::uint16_t usIndex) {
    const AbnormalStateInfoTab* pkStates = AbnormalStateInfoTab::GetInstance();
    // Without the table the caller gets an empty row, which tests false, so it has to test the row
    // before reading fields from it.
    return pkStates ? pkStates->GetRowById(usIndex) : DataRow();
}

bool PlayHasSubAbState(const DataRow& state) {
    const SubAbStateInfoTab* pkSubStates = SubAbStateInfoTab::GetInstance();
    const std::string_view name = state.Text(212, 32);
    // A linear scan over the sub-state rows, comparing the name at offset 2 of each. Without the
    // table the loop body does not run and the answer is false.
    for (std::uint32_t i = 0; pkSubStates && i < pkSubStates->GetRowCount(); ++i) {
        if (pkSubStates->GetRow(i).Text(2, 32) == name) {
            return true;
        }
    }
    return false;
}

// An attached effect of the named scene on the character's node of the attach kind (the
// model root when the kind names none), registered with the character; null without the
// character or the scene.
NiPointer<AttachEff> MakeCharEffect(EffectMgr& kEffects, const char* pcName, Char* pkChar,
                                    std::int32_t iKind) {
    // The character is tested before the clone is made, so a null character costs no copy. A clone
    // also proves that pcName is neither null nor empty, which lets the code below and the callers
    // use the name without a test.
    const NiAVObjectPtr spClone = pkChar ? kEffects.CloneEffectNif(pcName) : nullptr;
    if (!spClone) {
        return nullptr;
    }
    NiPointer<AttachEff> spEffect = new AttachEff(spClone);
    spEffect->SetName(pcName);
    NiAVObject* pkNode = EffectMgr::GetCharAttachNode(iKind, pkChar);
    // The root stands in for kinds such as 4 and 5, which GetCharAttachNode does not map, and for
    // a mapped link that yields no node. The returned effect is not yet registered with the
    // manager, in the scene or started; the callers do that.
    spEffect->Attach(pkNode ? pkNode : GetCharModelRoot(pkChar), pkChar);
    return spEffect;
}

} // namespace

void EffectMgr::InstallEffectKinds() {
    AfterImgEff::InstallTrailMaker();
    SetArrowType(&ArrowEff::ms_RTTI);
    SetArrowAttackId(&ArrowEff::AttackIdOf);
}

// The shared way from a name to a private copy of its scene. A null or empty name, or one
// GetEffectNif cannot resolve, gives null, and the callers turn that into their own failure
// result. Each call makes a new clone, so changing one effect's root transform leaves the cached
// scene as it was.
NiAVObjectPtr EffectMgr::CloneEffectNif(const char* pcName) {
    NiNode* pkScene = pcName && *pcName ? GetEffectNif(pcName) : nullptr;
    if (!pkScene) {
        return nullptr;
    }
    // The default copy type is a global setting, so it is set before the clone rather than relying
    // on what earlier code left there. COPY_EXACT makes the cloned objects keep their names. The
    // setting stays in force after the call.
    NiCloneContext::SetDefaultCopyType(COPY_EXACT);
    return static_cast<NiAVObject*>(pkScene->Clone());
}

// Builds and registers the effect but neither puts it in the scene nor starts it; both are left to
// the caller. The local smart pointer ends with the function, so the raw pointer returned owns
// nothing, and a caller that keeps it needs its own reference.
Effect* EffectMgr::CreateEffectByName(const char* pcName, const NiPoint3& kPosition,
                                      const NiPoint3& kDirection, bool bHasDirection) {
    const NiAVObjectPtr spClone = CloneEffectNif(pcName);
    if (!spClone) {
        return nullptr;
    }
    EffectPtr spEffect = new Effect(spClone);
    spEffect->SetName(pcName);
    spEffect->SetTranslate(kPosition);
    // Without a direction the rotation stays as the constructor left it and kDirection is not
    // read.
    if (bHasDirection) {
        spEffect->SetRotateAngles(kDirection);
    }
    AddEffect(spEffect);
    return spEffect;
}

// The complete counterpart of CreateEffectByName: it also scales the effect, puts it in the scene
// and starts it. The caller learns just whether the scene was found and gets no pointer to change
// or stop the effect with.
bool EffectMgr::PlayEffectAt(const char* pcName, const NiPoint3& kPosition,
                             const NiPoint3& kDirection, float fStartTime, float fScale) {
    const NiAVObjectPtr spClone = CloneEffectNif(pcName);
    if (!spClone) {
        return false;
    }
    EffectPtr spEffect = new Effect(spClone);
    spEffect->SetName(pcName);
    spEffect->SetTranslate(kPosition);
    spEffect->SetRotateAngles(kDirection);
    spEffect->SetScale(fScale);
    AddEffect(spEffect);
    AttachToScene(spEffect);
    spEffect->Start(fStartTime);
    return true;
}

// Stores the handle without looking the character up, so an effect is made even if the handle
// matches nobody. No node is chosen and nothing is started here.
Effect* EffectMgr::CreateAttachEffectByName(const char* pcName, std::uint16_t usCharHandle,
                                            const NiPoint3& kDirection) {
    const NiAVObjectPtr spClone = CloneEffectNif(pcName);
    if (!spClone) {
        return nullptr;
    }
    NiPointer<AttachEff> spEffect = new AttachEff(spClone);
    spEffect->SetName(pcName);
    spEffect->SetCharHandle(usCharHandle);
    spEffect->SetRotateAngles(kDirection);
    AddEffect(spEffect);
    return spEffect;
}

ClientEffect* EffectMgr::CreateClientEffect(const char* pcName, std::uint16_t usCharHandle) {
    const NiAVObjectPtr spClone = CloneEffectNif(pcName);
    if (!spClone) {
        return nullptr;
    }
    NiPointer<ClientEffect> spEffect = new ClientEffect(spClone);
    spEffect->SetName(pcName);
    spEffect->SetFollowHandle(usCharHandle);
    AddEffect(spEffect);
    return spEffect;
}

LookAtEffect* EffectMgr::CreateLookAtEffect(const char* pcName, float fX, float fY, float fZ,
                                            Char* pkChar) {
    // Tested before cloning, since the follow handle is read from the character.
    if (!pkChar) {
        return nullptr;
    }
    const NiAVObjectPtr spClone = CloneEffectNif(pcName);
    if (!spClone) {
        return nullptr;
    }
    NiPointer<LookAtEffect> spEffect = new LookAtEffect(spClone);
    spEffect->SetName(pcName);
    spEffect->SetFollowHandle(pkChar->GetHandle());
    spEffect->SetTarget(NiPoint3(fX, fY, fZ));
    // FaceTarget takes no argument, so the target has to be set before it.
    spEffect->FaceTarget();
    AddEffect(spEffect);
    return spEffect;
}

// On success out points to the registered and started effect; on failure it is null, because it is
// cleared before anything can fail. The pointer carries no ownership.
bool EffectMgr::AttachScaledEffect(Effect*& out, const char* pcName, NiAVObject* pkNode,
                                   float fScale, float fStartTime) {
    out = nullptr;
    // Only the clone is scaled: the cached scene serves every later use of the name at the
    // scale it was made with.
    const NiAVObjectPtr spClone = CloneEffectNif(pcName);
    if (!spClone) {
        return false;
    }
    // The sign is dropped, so -1.5 scales like 1.5, while 0 stays 0.
    spClone->SetScale(std::fabs(fScale));
    NiPointer<AttachEff> spEffect = new AttachEff(spClone);
    spEffect->SetName(pcName);
    // No character goes with the node here, so the effect is tied to the node alone.
    spEffect->Attach(pkNode, nullptr);
    spEffect->SetKeepAlive(true);
    out = spEffect;
    AddEffect(spEffect);
    AttachToScene(spEffect);
    spEffect->Start(fStartTime);
    return true;
}

// Maps an attach kind to a node of the character. Kinds 4, 5 and those outside 0 to 7 give null,
// which MakeCharEffect replaces with the model root and AttachEffectByKind passes on unchanged.
// Kind 6 tests the character itself because it dereferences it; the other mapped kinds leave that
// to the helper they call.
NiAVObject* EffectMgr::GetCharAttachNode(std::int32_t iKind, const Char* pkChar) {
    switch (iKind) {
    case 0:
    case 1:
        return GetCharModelRoot(pkChar);
    case 2:
        return FindCharLinkNode(pkChar, "Chest");
    case 3:
        return FindCharLinkNode(pkChar, "HairLink");
    case 6:
        return pkChar ? pkChar->GetShape().GetLink(6) : nullptr;
    case 7:
        return FindCharLinkNode(pkChar, "TopLink");
    default:
        return nullptr;
    }
}

Effect* EffectMgr::AttachEffectByKind(const char* pcName, Char* pkChar, std::int32_t iKind,
                                      float fStartTime, bool bStart) {
    if (!pkChar) {
        return nullptr;
    }
    const NiAVObjectPtr spClone = CloneEffectNif(pcName);
    if (!spClone) {
        return nullptr;
    }
    NiPointer<AttachEff> spEffect = new AttachEff(spClone);
    spEffect->SetName(pcName);
    spEffect->Attach(GetCharAttachNode(iKind, pkChar), pkChar);
    spEffect->SetCharHandle(pkChar->GetHandle());
    AddEffect(spEffect);
    // With bStart false the effect is registered but is neither started nor in the scene, so the
    // caller has to do both.
    if (bStart) {
        spEffect->Start(fStartTime);
        AttachToScene(spEffect);
    }
    return spEffect;
}

// Attaches through MakeCharEffect, so a kind without a node ends up on the model root. With
// bStartNow false the effect is still registered and in the scene, and Start is left to the
// caller, who gets the effect through out.
bool EffectMgr::AttachEffectToChar(Effect*& out, const char* pcName, Char* pkChar,
                                   std::int32_t iKind, float fStartTime, bool bKeepAlive,
                                   bool bHideable, bool bFixed, bool bStartNow) {
    out = nullptr;
    NiPointer<AttachEff> spEffect = MakeCharEffect(*this, pcName, pkChar, iKind);
    if (!spEffect) {
        return false;
    }
    spEffect->SetKeepAlive(bKeepAlive);
    // The freeze applies to a follow node, so it is skipped when attaching left none, even if
    // bFixed is set.
    if ((bFixed || std::string_view(pcName) == kFrozenEffect) && spEffect->GetFollowNode()) {
        spEffect->FreezeTranslation(true);
    }
    out = spEffect;
    spEffect->SetCharHandle(pkChar->GetHandle());
    if (bHideable) {
        spEffect->SetHideable(true);
        spEffect->SetShowMode(1);
    }
    AddEffect(spEffect);
    AttachToScene(spEffect);
    if (bStartNow) {
        spEffect->Start(fStartTime);
    }
    return true;
}

// Works like AttachEffectToChar but keeps the effect alive in every case and ties it to a state
// for tracking. It does not call Start; the caller has the effect in out for that.
bool EffectMgr::AttachAbStateEffect(Effect*& out, const char* pcName, Char* pkChar,
                                    std::int32_t iKind, std::uint16_t usAbStateIndex) {
    out = nullptr;
    NiPointer<AttachEff> spEffect = MakeCharEffect(*this, pcName, pkChar, iKind);
    if (!spEffect) {
        return false;
    }
    spEffect->SetKeepAlive(true);
    out = spEffect;
    spEffect->SetCharHandle(pkChar->GetHandle());
    // -1 means no state id. The id at offset 34 replaces it when the state row exists and a
    // sub-state row carries its sub-state name.
    std::int16_t sStateId = -1;
    if (const DataRow state = PlayAbState(usAbStateIndex); state && PlayHasSubAbState(state)) {
        sStateId = static_cast<std::int16_t>(state.U16(34));
    }
    // The handle is unsigned and the tracking argument signed, so the cast keeps the 16 bits but
    // not the value: handle 40000 is passed as -25536. Compare it after casting back or in the
    // same signed type.
    spEffect->SetTracking(static_cast<std::int16_t>(pkChar->GetHandle()), sStateId);
    AddEffect(spEffect);
    AttachToScene(spEffect);
    return true;
}

// Resolves the name and then the place, and after that takes one of three ways: a ground decal, an
// effect attached to a node, or a free effect at a point. Failing to find the scene or the place
// ends the call without an effect.
void EffectMgr::PlaySkillEffect(const DataRow& row, std::int32_t actionCode, float delay,
                                Char* caster, Char* target, std::uint16_t skillId,
                                NiControllerSequence* sequence) {
    if (!row || !caster) {
        return;
    }
    // The count and the record are updated before the name and the place are resolved, so they
    // cover requests that end up showing nothing as well.
    ++m_uiSkillEffectCount;
    m_kLastSkillEffect = {row.U16(0), actionCode, delay, caster, target, skillId, sequence};
    bool bBound = false;
    const std::string kName = PlayEffectName(row.Text(kRowEffectName, kRowNameSize), bBound);
    const std::int32_t iKind = GetLinkPointIndex(row.Text(kRowLinkName, kRowLinkSize));
    // This lookup serves as an early test; the clone further down finds the scene again by name.
    NiNode* pkScene = GetEffectNif(kName.c_str());
    if (!pkScene) {
        return;
    }
    EffectLinkPlace kPlace;
    if (!ResolveEffectLinkPlace(iKind, caster, target, true, kPlace)) {
        return;
    }
    // The decal flag wins over the attach flag. A decal takes no rotation, size-bound scale, owner
    // action code or delay from this method, so those row fields and arguments have no effect on
    // it.
    if (row.U8(kRowDecal) != 0) {
        float fArea = 0.0f;
        if (const ActiveSkillInfo skill = GetActiveSkillInfo(skillId)) {
            fArea = static_cast<float>(skill.U32(kSkillArea));
            // A zero area is logged and the decal is still added, with size 0. A missing skill row
            // also leaves 0 but logs nothing.
            if (fArea == 0.0f) {
                platform::Log(platform::LogLevel::Debug, "pkSkillInfo->Area == 0, SkillID[ %d ]",
                              skillId);
            }
        }
        const float fLife = PlayDecalLife(sequence);
        const NiAVObjectPtr spClone = CloneEffectNif(kName.c_str());
        if (CharDecal* pkDecal = DecalMgr::Instance().AddDecal(spClone)) {
            pkDecal->SetLife(fLife);
            pkDecal->SetSize(fArea);
            pkDecal->SetPosition(kPlace.m_kPoint);
            // The decal gets a character handle if the place has an anchor; otherwise it has just
            // its point.
            if (kPlace.m_pkAnchor) {
                pkDecal->SetCharHandle(kPlace.m_pkAnchor->GetHandle());
            }
        }
        return;
    }
    const NiAVObjectPtr spClone = CloneEffectNif(kName.c_str());
    EffectPtr spEffect;
    // The flag alone is not enough: without both a node and an anchor the effect falls back to a
    // free one at the resolved point.
    const bool bAttach = row.U8(kRowAttach) != 0 && kPlace.m_pkAttachNode && kPlace.m_pkAnchor;
    if (bAttach) {
        NiPointer<AttachEff> spAttached = new AttachEff(spClone, false, caster);
        spAttached->Attach(kPlace.m_pkAttachNode, kPlace.m_pkAnchor);
        spEffect = spAttached.Get();
    } else {
        spEffect = new Effect(spClone, true, caster);
        spEffect->SetTranslate(kPlace.m_kPoint);
    }
    spEffect->SetName(kName);
    if (bBound) {
        spEffect->SetOwnerActionCode(actionCode);
    }
    // The test reads the row's flag, not bAttach. Flag 0 takes the caster's facing; flag 1
    // anchored to the target does too; flag 1 anchored to the caster does not, even when a missing
    // node turned the effect into a free one.
    if (row.U8(kRowRotate) != 0 && (row.U8(kRowAttach) == 0 || caster != kPlace.m_pkAnchor)) {
        spEffect->SetRotateAngles(caster->GetFacing());
    }
    // The scale is measured against the caster's model even when the effect sits on the target.
    // Action effects do not get this step.
    spEffect->SetScale(ComputeSizeBoundScale(spEffect->GetNode(), GetCharModelRoot(caster)));
    // A negative delay counts as none: at application time 100, a delay of 0.3 starts at 100.3 and
    // one of -0.5 at 100.
    spEffect->Start(GetApplicationTime() + std::max(delay, 0.0f));
    AddEffect(spEffect);
    AttachToScene(spEffect);
}

// Plays one effect slot of an action record. It follows the attach and free ways of
// PlaySkillEffect but has no decal, delay or size-bound scale.
void EffectMgr::PlayActionEffect(const std::uint8_t* pucActionRecord, int iSlot, Char* pkCaster,
                                 Char* pkTarget, bool bUseSpot) {
    if (!pucActionRecord || !pkCaster || iSlot < 0 || iSlot >= ActionInfoRecord::kEffectSlots) {
        return;
    }
    const ActionInfoRecord kRecord(pucActionRecord);
    bool bBound = false;
    const std::string kName = PlayEffectName(kRecord.GetEffectName(iSlot), bBound);
    // "-" marks a slot without an effect. Testing the scene here also stops the call before a
    // place is resolved for a name that cannot be shown.
    if (kName == "-" || !GetEffectNif(kName.c_str())) {
        return;
    }
    EffectLinkPlace kPlace;
    // With a ground spot on the caster, kind 13 replaces the link kind of the slot, which is then
    // not read.
    if (bUseSpot && pkCaster->HasGroundSpot()) {
        ResolveEffectLinkPlace(13, pkCaster, pkTarget, true, kPlace);
    } else if (!ResolveEffectLinkPlace(kRecord.GetEffectLinkKind(iSlot), pkCaster, pkTarget,
                                       false, kPlace)) {
        return;
    }
    const NiAVObjectPtr spClone = CloneEffectNif(kName.c_str());
    EffectPtr spEffect;
    const bool bAttachFlag = kRecord.GetEffectAttach(iSlot);
    if (bAttachFlag && kPlace.m_pkAttachNode && kPlace.m_pkAnchor) {
        NiPointer<AttachEff> spAttached = new AttachEff(spClone, false, pkCaster);
        spAttached->Attach(kPlace.m_pkAttachNode, kPlace.m_pkAnchor);
        spEffect = spAttached.Get();
    } else {
        spEffect = new Effect(spClone, true, pkCaster);
        spEffect->SetTranslate(kPlace.m_kPoint);
    }
    spEffect->SetName(kName);
    if (bBound) {
        spEffect->SetOwnerActionCode(kRecord.GetActionCode());
    }
    // The same rule as in PlaySkillEffect: the record's attach flag decides, not whether the
    // effect was really attached.
    if (kRecord.GetEffectRotate(iSlot) && (!bAttachFlag || pkCaster != kPlace.m_pkAnchor)) {
        spEffect->SetRotateAngles(pkCaster->GetFacing());
    }
    spEffect->Start(GetApplicationTime());
    AddEffect(spEffect);
    AttachToScene(spEffect);
}

// Distance per second from a flight time in milliseconds: 12 units in 800 ms give 12 / 0.8 = 15. A
// zero time or a distance that is not positive gives 0, and LaunchShot refuses a speed of 0. The
// negated comparison also catches NaN.
float EffectMgr::FlightSpeed(float fDistance, std::uint32_t uiFlightMs) {
    if (uiFlightMs == 0 || !(fDistance > 0.0f)) {
        return 0.0f;
    }
    return fDistance / (static_cast<float>(uiFlightMs) / 1000.0f);
}

namespace {

// What differs between the three public launch methods. Each fills in the fields it has and leaves
// the defaults for the rest, with -1 and 0xFFFF as the unset ids. The text pointers are borrowed,
// so the strings must live until LaunchShot returns.
struct ShotSetup {
    std::int16_t m_sAttackId = -1;
    const char* m_pcHitEffect = nullptr;
    const char* m_pcHitSound = nullptr;
    std::uint16_t m_usWeaponEffectId = 0xFFFF;
};

// The model of a shot: a copy of the caster's right-hand weapon for "MyWeapon...", else a
// clone of the named scene.
NiAVObjectPtr ShotModel(EffectMgr& kEffects, const char* pcName, const Char& kCaster) {
    // Eight characters are compared without regard to case, so "myweapon_2" also selects the
    // weapon copy. A shorter name goes to the scene lookup.
    if (std::string_view(pcName).size() >= 8 && strncasecmp(pcName, ArrowEff::kWeaponName, 8) == 0) {
        NiAVObject* pkHand = FindCharLinkNode(&kCaster, "RightHand");
        if (!pkHand) {
            return nullptr;
        }
        NiCloneContext::SetDefaultCopyType(COPY_EXACT);
        NiAVObjectPtr spWeapon = static_cast<NiAVObject*>(pkHand->Clone());
        // The exact copy carries the hand node's name, so it is renamed to mark it as a shot's
        // weapon.
        spWeapon->SetName(ArrowEff::kWeaponName);
        NiMatrix3 kTurn;
        // A quarter turn of -90 degrees about Z, which replaces the rotation copied from the hand.
        kTurn.MakeZRotation(-std::numbers::pi_v<float> / 2.0f);
        spWeapon->SetRotate(kTurn);
        return spWeapon;
    }
    return kEffects.CloneEffectNif(pcName);
}

// Shared by the three public launch methods. It builds the model, fills in the shot, sets the
// mover going and then registers and starts the effect. A missing name, character or model, or a
// speed of 0, returns false before a shot is created.
bool LaunchShot(EffectMgr& kEffects, const char* pcName, Char* pkCaster, Char* pkTarget,
                float fStartTime, float fSpeed, const DamageInfoList* pkDamage,
                std::uint32_t uiAimKind, bool bRightHand, const ShotSetup& kSetup) {
    if (!pkCaster || !pkTarget || fSpeed == 0.0f || !pcName) {
        return false;
    }
    const NiAVObjectPtr spModel = ShotModel(kEffects, pcName, *pkCaster);
    if (!spModel) {
        return false;
    }
    ArrowEffPtr spShot = new ArrowEff(spModel, false, pkCaster);
    spShot->SetName(pcName);
    spShot->SetDamageInfo(kSetup.m_sAttackId, pkDamage);
    spShot->SetHitEffectName(kSetup.m_pcHitEffect);
    spShot->SetLifeTime(kProjectileLife);
    spShot->SetTargetHandle(pkTarget->GetHandle());
    spShot->SetShooterHandle(pkCaster->GetHandle());
    spShot->SetSpeed(fSpeed);
    spShot->SetAimKind(uiAimKind);
    if (kSetup.m_pcHitSound) {
        spShot->SetHitSoundName(kSetup.m_pcHitSound);
    }
    // The launch heading is the caster's own facing, while the shot is turned along the line to
    // the target below; the two differ when the caster is not facing the target.
    spShot->SetLaunchHeading(pkCaster->GetFacing());
    spShot->SetWeaponEffectId(kSetup.m_usWeaponEffectId);
    NiPoint3 kDirection = pkCaster->GetDirectionTo(pkTarget);
    kDirection.Unitize();
    spShot->SetRotateAngles(kDirection);
    NiPoint3 kStart;
    if (bRightHand) {
        kStart = pkCaster->GetShotPoint();
    } else {
        pkCaster->GetLeftHandPoint(kStart);
    }
    // The hand gives x and y, the caster's hit point the height: a hand at (1, 2, 5) and a hit
    // point at z 3 start the shot at (1, 2, 3).
    kStart.z = pkCaster->GetHitPoint().z;
    spShot->SetTranslate(kStart);
    // The effect and its mover are given the same start point, so both have to change together.
    // The mover receives the target's hit point as it is at launch.
    spShot->GetMover().Warp(kStart);
    spShot->GetMover().Start(fStartTime, kStart, pkTarget->GetHitPoint());
    kEffects.AddEffect(spShot);
    kEffects.AttachToScene(spShot);
    spShot->Start(fStartTime);
    return true;
}

} // namespace

// Leaves the attack id at -1 and the weapon effect id at 0xFFFF.
bool EffectMgr::LaunchProjectile(const char* pcName, const char* pcHitEffect,
                                 const char* pcHitSound, Char* pkCaster, Char* pkTarget,
                                 float fStartTime, float fSpeed, const DamageInfoList* pkDamage,
                                 std::uint32_t uiAimKind, bool bRightHand) {
    ShotSetup kSetup;
    kSetup.m_pcHitEffect = pcHitEffect;
    kSetup.m_pcHitSound = pcHitSound;
    return LaunchShot(*this, pcName, pkCaster, pkTarget, fStartTime, fSpeed, pkDamage, uiAimKind,
                      bRightHand, kSetup);
}

bool EffectMgr::LaunchSequenceProjectile(const char* pcName, const DataRow& kHitRow,
                                         Char* pkCaster, Char* pkTarget, float fStartTime,
                                         float fSpeed, std::int16_t sAttackId,
                                         const DamageInfoList* pkDamage, std::uint32_t uiAimKind,
                                         bool bRightHand) {
    // Declared at function level because kSetup borrows its characters until LaunchShot returns.
    std::string kHitName;
    if (kHitRow) {
        kHitName = std::string(kHitRow.Text(kRowEffectName, kRowNameSize));
        // A name starting with "-" means no hit effect and, like an empty row, is passed on as a
        // null pointer. This tests the first character, whereas PlayActionEffect compares the
        // whole name with "-".
        if (kHitName.starts_with("-")) {
            kHitName.clear();
        }
    }
    ShotSetup kSetup;
    kSetup.m_sAttackId = sAttackId;
    kSetup.m_pcHitEffect = kHitName.empty() ? nullptr : kHitName.c_str();
    return LaunchShot(*this, pcName, pkCaster, pkTarget, fStartTime, fSpeed, pkDamage, uiAimKind,
                      bRightHand, kSetup);
}

// Passes a weapon effect id along, but no hit sound and no attack id.
bool EffectMgr::LaunchTaggedProjectile(const char* pcName, const char* pcHitEffect,
                                       Char* pkCaster, Char* pkTarget, float fStartTime,
                                       float fSpeed, const DamageInfoList* pkDamage,
                                       std::uint32_t uiAimKind, bool bRightHand,
                                       std::uint16_t usWeaponEffectId) {
    ShotSetup kSetup;
    kSetup.m_pcHitEffect = pcHitEffect;
    kSetup.m_usWeaponEffectId = usWeaponEffectId;
    return LaunchShot(*this, pcName, pkCaster, pkTarget, fStartTime, fSpeed, pkDamage, uiAimKind,
                      bRightHand, kSetup);
}

bool EffectMgr::AddQuestPigeonEffect(Char* pkTarget, float fStartTime) {
    ActorModelCache* pkCache = ActorModelCache::GetInstance();
    // A missing cache leaves the bird null, so the test below covers both cases.
    NiPointer<NiActorManager> spBird = pkCache ? pkCache->GetLetterWingActor() : nullptr;
    if (!spBird || !pkTarget) {
        return false;
    }
    NiPointer<QuestPigeonEffect> spPigeon = new QuestPigeonEffect(spBird, pkTarget);
    const CharacterManager* pkChars = CharacterManager::GetInstance();
    // The target's handle must lead back to this same object in the character manager; a character
    // that is not registered there gets no pigeon. The effect built above is then released by its
    // smart pointer without having been added.
    if (!pkChars || pkChars->FindByHandle(pkTarget->GetHandle()) != pkTarget) {
        return false;
    }
    AddEffect(spPigeon);
    AttachToScene(spPigeon);
    spPigeon->Start(fStartTime);
    return true;
}
