// The char's model, placement and per-frame step as the character manager drives them.

#include "actors/ActionInfoSet.h"
#include "actors/ActorModelCache.h"
#include "actors/ActorRecords.h"
#include "actors/CarToonShader.h"
#include "actors/Char.h"
#include "actors/CharacterManager.h"
#include "actors/Mover.h"
#include "data/ActionViewTable.h"
#include "data/ActorTables.h"
#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiBoneLODController.h"
#include "engine/collision/NiBoundingVolumeGeometry.h"
#include "engine/core/NiNode.h"
#include "world/WdFadeNode.h"
#include "world/WdSceneSearch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// MobViewInfo: 1 draws the mob in grey.
constexpr std::size_t kCharModelGreyscale = 180;
// The name of the model's collision wire frames.
constexpr const char* kCharModelWireName = "WireABVTemp";

// Detaches from the last slot down. The loop relies on the array count shrinking as its last slot
// is emptied; detaching from the front could leave holes and never reach a count of 0.
void CharModelEmpty(NiNode* node) {
    while (node->GetArrayCount() > 0) {
        node->DetachChildAt(node->GetArrayCount() - 1);
    }
}

} // namespace

// Chooses an animated actor and its action set by what the char is, then hands over to
// SetupActionSequences, which builds the scene below the root. A false return means that no actor
// was found or the setup failed.
bool Char::LoadModel(bool reload, int mode) {
    // The metamorphosis set the class byte to 0. Ending it first puts the saved byte back, which
    // the player branch below needs to pick the actor and the action set.
    if (IsMetamorphosed()) {
        EndMetamorphosis();
    }
    ShowBody(true);
    if (IsInMode45()) {
        // The mini-house model stands in for the body.
        m_ucAppearanceDirty = 1;
        // This call returns at once unless the dirty flag is set, hence the assignment before it.
        // No actor is loaded on this path, which is why RestoreNormalAppearance may have to load
        // one later.
        ApplyModeAppearance(nullptr);
        m_spRoot->SetSetup(false);
        m_spRoot->UpdateProperties();
        m_spRoot->UpdateEffects();
        m_spRoot->Update(0.0f);
        return true;
    }
    m_akActionMgr[0].ClearAction();
    m_akActionMgr[2].ClearAction();
    ActorModelCache* cache = ActorModelCache::GetInstance();
    NiActorManagerPtr actor;
    const ActionInfoSet* actions = nullptr;
    if (IsPlayerType()) {
        const std::uint8_t classByte = m_kShape.GetClassByte();
        actor = cache ? cache->GetPlayerActor(classByte, m_kShape.GetGender(), mode) : nullptr;
        actions = ActionInfoSets::GetClassSet(classByte, m_kShape.GetGender());
    } else if (const NpcViewInfo npcView = GetNpcView()) {
        // An NPC drawn as a person of a class, or (kind 5 and others) as the view's mob.
        const std::uint8_t classCode = ApplyNpcAppearance(npcView);
        // Code 64 selects the mob named by the view. With another code, the equipment is applied
        // and the actor of that class is fetched, with mode 0 instead of the caller's mode.
        if (classCode == 64) {
            actor = cache ? cache->GetMobActor(npcView.GetMobId()) : nullptr;
            actions = ActionInfoSets::GetMobSet(npcView.GetMobId());
        } else {
            ApplyNpcEquipment(npcView);
            const std::uint8_t gender = m_kShape.GetGender();
            actor = cache ? cache->GetPlayerActor(classCode, gender, 0) : nullptr;
            actions = ActionInfoSets::GetClassSet(classCode, gender);
        }
    } else {
        actor = cache ? cache->GetMobActor(m_kShape.GetMobId()) : nullptr;
        actions = ActionInfoSets::GetMobSet(m_kShape.GetMobId());
    }
    // Stored before the actor is checked, so the new action set stays in place even when the load
    // fails, while the actor manager bound earlier is kept.
    m_akActionMgr[0].m_pkActionSet = actions;
    if (IsNpcOfViewKind5() || m_ucAlwaysShown) {
        m_spRoot->SetAppCulled(false);
    }
    if (!actor) {
        return false;
    }
    // The text-key callback is registered by the action manager (ActionMgr).
    SetActorManager(actor);
    return SetupActionSequences(reload);
}

// The short way to put a ready actor under the char: it swaps the model and shades it, but sets up
// no layered sequences, jump actions, face or hair. An actor without a scene root leaves the body
// node empty and still gives true.
bool Char::BindModel(NiActorManager* actor) {
    if (!actor) {
        return false;
    }
    SetActorManager(actor);
    CharModelEmpty(m_spNodeB);
    if (NiAVObject* model = actor->GetNIFRoot()) {
        m_spNodeB->AttachChild(model);
    }
    m_spRoot->SetSetup(false);
    m_spRoot->Update(0.0f);
    m_kShape.SetReady(true);
    ApplyModelShading();
    return true;
}

void Char::ApplyModelShading() {
    // Gathering objects of types 9 and 10 and the "KQ_Gate5" gate keep their own shading.
    const MobInfo* info = GetMobInfo();
    // Without a mob record this is false, so such a char does get the shared shading.
    const bool ownShading =
        info && (info->GetType() == 9 || info->GetType() == 10 || info->GetIdName() == "KQ_Gate5");
    if (!ownShading) {
        CarToonShader& toon = CarToonShader::GetInstance();
        if (UsesPlainShader() || IsGatherObject()) {
            toon.ApplyPlain(m_spRoot);
        } else {
            toon.Apply(m_spRoot);
        }
    }
}

// Rebuilds what depends on the actor manager, which must be set beforehand. The order matters: the
// model is attached and bound to the shape before face and hair are applied, and shading follows
// once those parts are in place.
bool Char::SetupActionSequences(bool reload) {
    NiActorManager* actor = m_spActorManager;
    if (!actor) {
        return false;
    }
    static constexpr std::uint32_t kLayeredCodes[4] = {203020, 203010, 203030, 203040};
    m_ucLayeredPresent = 1;
    for (int i = 0; i < 4; ++i) {
        m_apkLayered[i] = FindActionSequence(kLayeredCodes[i]);
        // One missing sequence brings the flag to 0 and it stays there: if only the second of the
        // four is absent, the flag runs 1, 0, 0, 0 and none of them is activated below.
        m_ucLayeredPresent = m_apkLayered[i] && m_ucLayeredPresent ? 1 : 0;
    }
    m_afLayeredWeights[0] = 0.5f;
    m_afLayeredWeights[1] = 0.5f;
    if (m_ucLayeredPresent) {
        for (std::uint32_t code : kLayeredCodes) {
            actor->ActivateLayeredSequence(code, 3, false, 0.5f, 0.0f,
                                           NiActorManager::SEQUENCE_NONE);
        }
    }
    // The overload with an argument stops the jump and raises the ended flag. The one without
    // would also release the jump node, so the curve would have to be loaded again.
    m_kJump.Reset(0);
    m_kJump.SetOwner(this);
    const ActionInfoSet* actions = GetActionSet();
    // A name the set lacks, or a missing set, gives 0, a code that CharJump::IsPlaying answers
    // with false.
    const auto codeOf = [actions](const char* name) -> std::uint32_t {
        const std::uint8_t* record = actions ? actions->Find(name) : nullptr;
        return record ? static_cast<std::uint32_t>(ActionInfoRecord(record).GetActionCode()) : 0;
    };
    m_kJump.Configure(codeOf("JumpStand_JumpStart"), codeOf("JumpRun_JumpStart"),
                      codeOf("Jump_DownHill"), codeOf("JumpStand_Land"), codeOf("JumpRun_Land"));
    NiAVObject* model = actor->GetNIFRoot();
    if (StartItemEffects(NiDynamicCast<NiNode>(model), m_usHandle)) {
        // Wire frames of the model's collision volumes, hidden until a debug switch shows
        // them.
        AttachBoundingVolumeGeometry(model, NiColor(0.0f, 0.0f, 1.0f), 1.0f, kCharModelWireName, false);
        WdFindObjectByName wires;
        wires.Find(NiDynamicCast<NiNode>(model), kCharModelWireName);
        for (unsigned int i = 0; i < wires.GetCount(); ++i) {
            wires.GetAt(i)->SetAppCulled(true);
        }
    }
    if (model) {
        model->Update(0.0f);
        NiMatrix3 turn;
        // Builds a half turn about the z axis: a point (1, 2, 3) goes to (-1, -2, 3). It is
        // multiplied onto the rotation the model already has, so applying it a second time to the
        // same model would turn it back.
        turn.MakeIdentity();
        turn.SetEntry(0, 0, -1.0f);
        turn.SetEntry(1, 1, -1.0f);
        model->SetRotate(model->GetRotate() * turn);
    }
    // The previous model has to leave the node first, or both would be drawn together.
    CharModelEmpty(m_spNodeB);
    if (model) {
        m_spNodeB->AttachChild(model);
    }
    m_kShape.BindBody(model);
    m_kShape.SetReady(model != nullptr);
    // A class byte of 0 skips face and hair. Metamorphose relies on this by clearing the byte
    // before it calls here.
    if (m_kShape.GetClassByte() != 0) {
        m_kShape.LoadShapeRecord();
        m_kShape.ApplyFace();
        m_kShape.SetHair(m_kShape.GetHairId());
        m_kShape.ApplyHairColor(m_kShape.GetHairColor());
    }
    m_spRoot->SetSetup(false);
    m_spRoot->Update(0.0f);
    // A level of -1 records that the actor has no bone LOD controller.
    m_iBoneLodLevel = actor->GetBoneLODController()
                          ? static_cast<std::int32_t>(actor->GetBoneLODController()->GetBoneLOD())
                          : -1;
    ApplyModelShading();
    UpdateQuestMarker();
    if (IsNpc()) {
        // The new model's marker is chosen at the next step.
        ms_bQuestMarksStale = true;
    }
    if (reload) {
        RefreshShape();
    }
    if (m_ucState == 6) {
        // On a vehicle (its seat) or else on the shape's ride pet.
        if (m_usVehicleHandle != 0xFFFF) {
            // The handle may name a char that is gone, is this char itself or is no mover. The
            // seat is taken only when all three are ruled out, and the mover test is also what
            // permits the static cast.
            CharacterManager* manager = CharacterManager::GetInstance();
            Char* vehicle = manager ? manager->FindByHandle(m_usVehicleHandle) : nullptr;
            if (vehicle && vehicle != this && vehicle->IsMover()) {
                static_cast<Mover*>(vehicle)->SeatChar(this, static_cast<std::uint32_t>(m_iSeat));
            }
        } else if (!m_kVehicle.Get()) {
            // Reached only while no ride is linked, so setting up the model again does not mount a
            // second pet.
            Mount(m_kShape.GetRideValue());
        }
    } else {
        ResetRide();
    }
    m_spRoot->UpdateProperties();
    m_spRoot->UpdateEffects();
    m_iEffectRoot = 0;
    ResetBlink();
    const MobViewInfo* view = GetMobViewInfo();
    if (view && view->U8(kCharModelGreyscale) == 1) {
        CSpactralGlow_Shader_Controller& glow = m_kShape.GetGlow();
        glow.SetShaderNames("FxSkinning_Greyscale", "FxNoSkinning_Greyscale");
        glow.SetGlow(true);
    }
    return true;
}

void Char::StopOtherLayers() {
    NiActorManager* actor = m_spActorManager;
    if (!actor) {
        return;
    }
    // Works on a copy of the list, so deactivating a sequence cannot disturb the loop.
    const std::vector<NiActorManager::SequenceID> layers = actor->GetLayeredSequences();
    for (NiActorManager::SequenceID id : layers) {
        // These are the codes of kLayeredCodes in SetupActionSequences. A change to one list must
        // be made in the other too, or a base layer would be stopped here.
        if (id != 203020 && id != 203010 && id != 203030 && id != 203040) {
            actor->DeactivateLayeredSequence(id, 0.0f);
        }
    }
}

void Char::RefreshShape() {
    if (m_kShape.GetClassByte() != 0 && m_kShape.GetBodyRoot()) {
        m_kShape.LoadShapeRecord();
    }
}

// Swaps which of two nodes hangs below node A: B with the normal body or C with the mode's model.
// The other one is both detached and culled, and the parent test keeps a node from being attached
// twice.
void Char::ShowBody(bool on) {
    if (on) {
        m_spNodeC->SetAppCulled(true);
        m_spNodeB->SetAppCulled(false);
        m_spNodeA->DetachChild(m_spNodeC);
        if (m_spNodeB->GetParent() != m_spNodeA) {
            m_spNodeA->AttachChild(m_spNodeB);
        }
    } else {
        m_spNodeA->DetachChild(m_spNodeB);
        if (m_spNodeC->GetParent() != m_spNodeA) {
            m_spNodeA->AttachChild(m_spNodeC);
        }
        m_spNodeC->SetAppCulled(false);
        m_spNodeB->SetAppCulled(true);
    }
    // Attaching and detaching changes which properties and effects the subtree inherits, and the
    // engine passes these down only when asked.
    m_spRoot->UpdateEffects();
    m_spRoot->UpdateProperties();
}

// Needs the dirty flag set by the caller and does not clear it. The body is hidden before the
// model is looked up, so an unknown model id leaves node C empty and neither appearance visible.
void Char::ApplyModeAppearance(const PlayerRecord*) {
    if (!m_ucAppearanceDirty) {
        return;
    }
    ShowBody(false);
    CharModelEmpty(m_spNodeC);
    ForgetNameAnchor();
    ActorModelCache* cache = ActorModelCache::GetInstance();
    NiPointer<NiNode> model = cache ? cache->GetMiniHouseModel(m_usModeModelId) : nullptr;
    if (!model) {
        return;
    }
    CarToonShader& toon = CarToonShader::GetInstance();
    if (UsesPlainShader()) {
        toon.ApplyPlain(model);
    } else {
        toon.Apply(model);
    }
    // The glow of the first held abnormal state (kind 373) comes with the state reactions.
    m_kShape.GetGlow().SetTarget(model);
    m_kShape.GetGlow().SetGlow(false);
    m_spNodeC->AttachChild(model);
    ForgetNameAnchor();
    m_spNodeC->UpdateEffects();
    m_spNodeC->UpdateProperties();
    m_spNodeC->Update(0.0f);
}

void Char::RestoreNormalAppearance(const PlayerRecord* record) {
    if (!m_ucAppearanceDirty) {
        return;
    }
    ShowBody(true);
    // With an actor manager present, showing the body node again is enough. Otherwise, as for a
    // char first loaded in mode 45, the model is built from the record, and without a record
    // nothing is loaded.
    if (m_spActorManager) {
        return;
    }
    if (record) {
        SetShapeData(record->GetAppearance(), record->GetEquipment());
        LoadModel(true, 0);
    }
}

bool Char::StartEmoteAt(std::uint8_t rowId, std::int32_t elapsedMs) {
    // The value 0xFF stands for no emote and is not looked up; it ends in the same false as an
    // unknown row.
    const ActionViewInfo row = rowId == 0xFF ? ActionViewInfo() : GetActionViewInfo(rowId);
    if (!row) {
        return false;
    }
    // The row names an emote, not an action code: the stance step picks the emote's
    // start or loop action.
    GetStanceCode(row.GetId());
    // A negative time leaves the action at its beginning. Otherwise the milliseconds become
    // seconds, so 1500 moves it to 1.5.
    if (elapsedMs >= 0) {
        IsActionRunning(true, static_cast<float>(elapsedMs) / 1000.0f);
    }
    return true;
}

void Char::ApplyPlayerMode(const PlayerRecord* record) {
    if (!record) {
        return;
    }
    SetState(record->GetState());
    m_ucAppearanceDirty = 1;
    if (IsInMode45()) {
        // The id must be stored before ApplyModeAppearance runs, which asks the cache for the
        // model by it.
        m_usModeModelId = record->GetModeModelId();
        if (IsInMode5()) {
            m_ucMode5Flag = record->GetMode5Flag() != 0 ? 1 : 0;
        }
        ApplyModeAppearance(record);
        return;
    }
    m_spRoot->SetAppCulled(true);
    // The elapsed time is an unsigned 16-bit value, at most 65535 or about 65.5 seconds. It is
    // never negative, so a valid row is always moved to its place.
    StartEmoteAt(record->U8(84), record->U16(85));
}

bool Char::Metamorphose(std::uint16_t mobId) {
    if (IsMetamorphosed() || IsDirectionRunning()) {
        return false;
    }
    ActorModelCache* cache = ActorModelCache::GetInstance();
    NiActorManagerPtr actor = cache ? cache->GetMobActor(mobId) : nullptr;
    // The actor is fetched before anything is changed, so a failure leaves the char as it was.
    if (!actor) {
        return false;
    }
    ClearCurrentAction();
    StopAndClear();
    SetActorManager(actor);
    // Zero means that no class is saved. An earlier saved byte is kept, since the current one may
    // already have been cleared.
    if (!m_ucSavedClass) {
        m_ucSavedClass = m_kShape.GetClassByte();
    }
    // The mob's actions go into slot 1 and leave alone the set that LoadModel put into slot 0, so
    // EndMetamorphosis only has to empty slot 1.
    m_akActionMgr[1].m_pkActionSet = ActionInfoSets::GetMobSet(mobId);
    m_kShape.SetClassByte(0);
    SetMobId(mobId);
    SetupActionSequences(false);
    ReturnToIdle(true);
    OnModelReady();
    return true;
}

bool Char::StartMetamorphosis(std::uint16_t mobId) {
    // The order is fixed, as Metamorphose refuses while a direction runs. A false result can also
    // mean that the form did change but the direction did not start.
    return Metamorphose(mobId) && StartDirection("Metamorphosis");
}

void Char::EndMetamorphosis() {
    if (!IsMetamorphosed()) {
        return;
    }
    // Restored before the setup below, which applies face and hair only for a class byte other
    // than 0.
    m_kShape.SetClassByte(m_ucSavedClass);
    ActorModelCache* cache = ActorModelCache::GetInstance();
    NiActorManagerPtr actor =
        cache ? cache->GetPlayerActor(m_ucSavedClass, m_kShape.GetGender(), 1) : nullptr;
    m_akActionMgr[1].m_pkActionSet = nullptr;
    SetMobId(0xFFFF);
    if (actor) {
        SetActorManager(actor);
        SetupActionSequences(true);
    }
    ReturnToIdle(false);
    // Cleared so that the next metamorphosis saves the class byte anew.
    m_ucSavedClass = 0;
    ClearCurrentAction();
    m_uiResting = 0;
    PlayStandAction();
}

bool Char::IsFading() const {
    return m_spRoot->GetFadeState() != WdFadeNode::FADE_NONE;
}

bool Char::IsFadingIn() const {
    return m_spRoot->GetFadeState() == WdFadeNode::FADE_IN;
}

bool Char::IsFadingOut() const {
    return m_spRoot->GetFadeState() == WdFadeNode::FADE_OUT;
}

void Char::SetObjectName(std::string_view name) {
    // A longer name is cut to leave one byte for the terminator, which is written by hand because
    // a string view need not end in one. An empty name gives an empty string.
    const std::size_t length = std::min(name.size(), sizeof(m_acObjectName) - 1);
    std::memcpy(m_acObjectName, name.data(), length);
    m_acObjectName[length] = '\0';
}
