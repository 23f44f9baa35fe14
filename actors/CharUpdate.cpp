// The char's per-frame step: the distance cut of far NPCs, the actor clock, the position
// and turning steps, the visibility pass with its fades, the bone level of detail, the
// body's shake, the weapons' visibility, the speed trail and the knock-up arc; and the
// animation step the field scene asks for separately (SetEffectRoot), which hidden and
// unchanged chars skip.

#include "actors/Char.h"
#include "actors/MainChar.h"
#include "actors/Mover.h"
#include "data/ActorTables.h"
#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiControllerManager.h"
#include "engine/core/NiMatrix3.h"
#include "engine/core/NiNode.h"
#include "world/FieldScene.h"
#include "world/WdFadeNode.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr float kCharUpdateSightBonus = 500.0f;
constexpr float kCharUpdateShowRootDistance = 500.0f;
constexpr std::int32_t kCharUpdateIdleCode = 100000;
constexpr std::size_t kCharUpdateNoFadeNameSize = 32;

// Mobs listed in the no-fade-in table appear at once.
bool CharUpdateIsMobNoFadeIn(std::string_view idName) {
    const MobNoFadeInTab* table = MobNoFadeInTab::GetInstance();
    if (!table || idName.empty()) {
        return false;
    }
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        if (table->GetRow(i).Text(0, kCharUpdateNoFadeNameSize) == idName) {
            return true;
        }
    }
    return false;
}

// The local player's view distance; without a local player nothing is cut.
float CharUpdateViewDistance() {
    return g_pkMainChar ? static_cast<float>(g_pkMainChar->GetViewDistance()) : FLT_MAX;
}

float CharUpdateDistanceToView(const NiPoint3& position) {
    return (position - FieldScene::Instance().GetViewCenter()).Length();
}

// The world transforms of a subtree from its parent's, without controllers or bounds.
void CharUpdateCarryTransforms(NiAVObject* object) {
    object->ComputeWorldTransform();
    if (auto* node = NiDynamicCast<NiNode>(object)) {
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
            if (NiAVObject* child = node->GetAt(i)) {
                CharUpdateCarryTransforms(child);
            }
        }
    }
}

} // namespace

float Char::GetSightRange() const {
    return IsNpc() ? m_fSightRange + kCharUpdateSightBonus : m_fSightRange;
}

bool Char::IsVisible() const {
    return m_ucShown == 1 || !m_spRoot->GetAppCulled();
}

void Char::FadeIn() {
    if (m_spRoot) {
        m_spRoot->StartFade(m_fActorClock, false);
    }
    m_iEffectRoot = -1;
    m_pkEffectRoot = nullptr;
}

void Char::FadeOut() {
    if (m_spRoot) {
        m_spRoot->StartFade(m_fActorClock, true);
    }
    m_iEffectRoot = -1;
    m_pkEffectRoot = nullptr;
}

void Char::ClearFadeFlag() {
    if (m_spRoot) {
        m_spRoot->SetSetup(false);
    }
}

void Char::HideByDistance() {
    m_ucPreviousHidden = m_ucHidden;
    m_ucHidden = 1;
    m_spRoot->SetAppCulled(true);
    m_ucShown = 1;
}

void Char::ShowEffectSets(bool shown) {
    // The shape's item effects, the item-effect list and the held effects hang below the
    // link nodes and node D; switching node D covers the effects held so far (the item
    // effects come with the shape's item-effect work).
    if (m_spNodeD) {
        m_spNodeD->SetAppCulled(!shown);
    }
}

// ---- the per-frame step ----------------------------------------------------------------

void Char::Update(float time) {
    if (m_ucFreezeDeferred && !m_kJump.IsJumping()) {
        m_ucFreeze = 1;
        m_ucFreezeDeferred = 0;
    }
    // Far NPCs are cut before anything else, without a fade.
    if (IsNpc() && !IsNpcOfViewKind5() && !m_ucAlwaysShown &&
        CharUpdateDistanceToView(*GetNodePosition()) > CharUpdateViewDistance()) {
        HideByDistance();
        return;
    }
    // A char without a root, or hidden, still ends its skill sequence and applies its
    // pending damage so that none is lost.
    if (!m_spRoot) {
        EndSkillSequence(this, true, false);
        ApplyAllPending(1);
        return;
    }
    if (m_ucShown == 0 || m_ucHidden == 1) {
        EndSkillSequence(this, true, false);
        ApplyAllPending(1);
    }
    if (m_fLastUpdateTime == kNotStarted) {
        m_fLastUpdateTime = time;
        m_fActorClock = time;
    } else {
        m_fActorClock += m_fClockRate * (time - m_fLastUpdateTime);
        m_fLastUpdateTime = time;
    }
    if (m_ucAlwaysShown && ms_bToonOutlineOption && m_pkMobInfo) {
        const std::string_view idName = m_pkMobInfo->GetIdName();
        if (idName == "OX_gate" || idName == "KQSpringDoor") {
            HideByDistance();
            return;
        }
    }

    UpdateQuestMarker();
    UpdatePathPoints();
    UpdateEffects(time);
    UpdateBoneLod(time);
    UpdateRotation(time);
    if (!UpdateVisibility(time)) {
        return;
    }

    UpdateBlink();
    // While a skill is current its phases run and the swing tracking stands still.
    AttackSequenceManager::Update(time);
    if (HasActionSkill()) {
        UpdateAttackSequence(m_fActorClock);
    } else {
        UpdateTargetTracking(m_fActorClock);
        UpdateRideTracking();
        UpdateGatherObject();
    }
    UpdateDoorSwitch();
    UpdateTimes(time);
    // The body's shake: across the camera's view, or straight up for a vertical shake.
    m_kOscillation.Update(time);
    if (m_spNodeA) {
        NiPoint3 axis = FieldScene::Instance().GetCameraRotation().GetCol(1);
        if (m_kOscillation.GetAxisSelector() == 1) {
            axis.z = 1.0f;
        } else {
            axis.y = 0.0f;
        }
        axis.Unitize();
        m_spNodeA->SetTranslate(axis * m_kOscillation.GetDisplacement());
    }

    UpdateWeaponVisibility();
    UpdateEquipmentVisibility();
    UpdateIdleReturn();
    if (m_ucNpcIdleState != 3) {
        UpdateNpcIdle(m_fActorClock);
    }
    if (IsPlayerType()) {
        UpdateMovement();
    }

    UpdateSpeedTrail(time);
    UpdateWeaponTrail(time);
    if (m_ucKnockUpActive) {
        UpdateKnockUp(time);
    }
}

void Char::ShowHandToggles(bool shown) {
    m_kShape.ShowAutoLootEffect(shown && m_kShape.GetAutoLootFlag());
    m_kShape.ShowAutoUseEffect(shown && m_kShape.GetAutoUseFlag());
}

void Char::UpdateEquipmentVisibility() {
    // Weapons go away during production actions and while riding (the weapon step shows
    // them again every frame); a metamorphosed body hides its chest piece; the mini
    // monsters of the hands hide with them and in the mode models.
    if (IsProducing() || IsRiding()) {
        m_kShape.SetLinkVisible(CharShape::LINK_WEAPON, false);
        m_kShape.SetLinkVisible(CharShape::LINK_SHIELD, false);
        m_kShape.ShowItemEffects(false);
        // A seat whose slot is active keeps its rider's hand toggles.
        const Char* vehicle = GetVehicle();
        if (!vehicle || !vehicle->IsMover() ||
            !static_cast<const Mover*>(vehicle)->IsSlotActive(static_cast<std::uint32_t>(m_iSeat), true)) {
            ShowHandToggles(false);
        }
    } else if (IsMetamorphosed()) {
        m_kShape.SetLinkVisible(CharShape::LINK_CHEST, false);
        m_kShape.ShowItemEffects(false);
        ShowHandToggles(false);
    } else if (IsInMode45()) {
        m_kShape.ShowItemEffects(false);
        ShowHandToggles(false);
    } else if (m_kShape.GetAutoLootFlag() || m_kShape.GetAutoUseFlag()) {
        ShowHandToggles(true);
    }
}

bool Char::UpdateVisibility(float) {
    const float distance = CharUpdateDistanceToView(m_spRoot->GetTranslate());
    const float viewDistance = CharUpdateViewDistance();
    const bool local = g_pkMainChar && static_cast<const Char*>(g_pkMainChar) == this;
    m_ucVisibleNow = 0;
    bool result = true;

    const bool stealthed = !IsShownToOthers() && !(g_pkMainChar && g_pkMainChar->GetClassId() == 15);
    if (stealthed) {
        m_spRoot->SetAppCulled(true);
        if (m_spActorManager || m_usModeModelId != 0) {
            m_ucShown = 1;
        }
    } else {
        const bool inSight = m_ucShownAtAnyDistance || IsNpcOfViewKind5() || m_ucAlwaysShown ||
                             (distance < GetSightRange() && m_ucReadyToShow && IsActionBlocked());
        if (!inSight) {
            if (m_ucShown == 1) {
                FadeOut();
                ShowEffectSets(false);
            }
            m_ucShown = 0;
            m_ucPreviousHidden = m_ucHidden;
            m_ucHidden = 1;
        } else {
            m_ucPreviousHidden = m_ucHidden;
            m_ucHidden = 0;
            if (m_ucEquipmentEffectsShown) {
                ShowEffectSets(!(IsMetamorphosed() || m_kShape.GetGlow().m_bGlowOn));
            }
            if (m_kVehicle.Get()) {
                m_ucShown = 1;
            }
            if (m_ucShown == 0 && !IsNpcOfViewKind5() && !m_ucAlwaysShown) {
                if (m_pkMobInfo && CharUpdateIsMobNoFadeIn(m_pkMobInfo->GetIdName())) {
                    m_spRoot->SetAppCulled(false);
                } else {
                    FadeIn();
                }
            }
            if (!local && m_ucShown && m_spRoot->GetAppCulled() &&
                distance < kCharUpdateShowRootDistance) {
                m_spRoot->SetAppCulled(false);
            }
            m_ucVisibleNow = 1;
            if (m_spActorManager || m_usModeModelId != 0) {
                m_ucShown = 1;
            }
        }
    }

    if (IsActionBlocked() && (m_ucModeByte == 4 || IsNpc() || distance <= viewDistance)) {
        return result;
    }
    if (IsShownToOthers()) {
        ShowEffectSets(false);
        return false;
    }
    return result;
}

void Char::UpdateBoneLod(float) {
    NiBoneLODController* bones = m_spActorManager ? m_spActorManager->GetBoneLODController() : nullptr;
    if (!bones) {
        return;
    }
    const FieldScene& scene = FieldScene::Instance();
    const float scaled =
        (scene.GetCameraPosition() - m_spRoot->GetTranslate()).Length() * scene.GetLODScale();
    const std::int32_t level = scaled <= m_fBoneLodNear ? 0 : scaled > m_fBoneLodFar ? 2 : 1;
    if (level != m_iBoneLodLevel) {
        m_iBoneLodLevel = level;
        bones->SetBoneLOD(level);
    }
}

void Char::SetEffectRoot(NiNode* node, bool rehung) {
    if (rehung || node != m_pkEffectRoot || m_iEffectRoot == -1) {
        m_spRoot->UpdateEffects();
        m_spRoot->UpdateProperties();
        m_pkEffectRoot = node;
        m_iEffectRoot = node ? 1 : 0;
    }
    std::int32_t group = -1;
    std::int32_t baseGroup = -1;
    GetActionCode(false, &group, nullptr);
    GetActionCode(true, &baseGroup, nullptr);
    const bool settled = group == kCharUpdateIdleCode && baseGroup == kCharUpdateIdleCode &&
                         m_spActorManager &&
                         m_spActorManager->GetCurrentSequenceID() ==
                             m_spActorManager->GetTargetSequenceID();
    if (m_ucHidden == m_ucPreviousHidden && !m_ucVisibleNow && settled && !GetHoldFlag() &&
        !IsFading() && !IsQuestMarkerAnimated() && !m_kJump.IsJumping()) {
        return;
    }
    if (m_spActorManager) {
        if (m_ucFreeze) {
            return;
        }
        // The actions, their text keys (hits, sounds, effects) and the ride go on whether
        // the char is seen or not.
        m_spActorManager->Update(m_fActorClock);
        UpdateRide(m_fActorClock);
    }
    if (m_ucFreeze) {
        return;
    }
    if (m_ucHidden && MayRestTree()) {
        // Outside the view nobody sees the pose: the sequences step on (their states and
        // the frames a transition starts from stay those of the clock), the tree keeps its
        // pose and only follows the root. Back in view the full update below runs in the
        // same frame, at the clock.
        if (m_spActorManager) {
            if (NiControllerManager* sequences = m_spActorManager->GetControllerManager()) {
                sequences->Update(m_fActorClock);
            }
        }
        CarryRestingTree();
        m_bTreeResting = true;
        return;
    }
    m_spRoot->Update(m_fActorClock);
    m_bTreeResting = false;
}

bool Char::MayRestTree() const {
    // The local player is always posed; a vehicle and its riders place each other by
    // their seat nodes.
    const bool local = g_pkMainChar && static_cast<const Char*>(g_pkMainChar) == this;
    return !local && !IsMover() && !m_kVehicle.Get();
}

void Char::CarryRestingTree() {
    const NiTransform before = m_spRoot->GetWorldTransform();
    m_spRoot->ComputeWorldTransform();
    const NiTransform& after = m_spRoot->GetWorldTransform();
    if (after == before || before.m_fScale == 0.0f) {
        return;
    }
    // The nodes that effects, sounds and boards follow move with the root; the bound the
    // next frame's cull reads moves with it as a whole (the pose it encloses is the same).
    for (unsigned int i = 0; i < m_spRoot->GetArrayCount(); ++i) {
        if (NiAVObject* child = m_spRoot->GetAt(i)) {
            CharUpdateCarryTransforms(child);
        }
    }
    NiTransform inverse;
    before.Invert(inverse);
    NiBound own;
    own.SetTransformed(m_spRoot->GetWorldBound(), inverse);
    NiBound moved;
    moved.SetTransformed(own, after);
    m_spRoot->SetWorldBound(moved);
}

void Char::RefreshAnimation() {
    if (!m_spActorManager || m_ucHidden) {
        return;
    }
    m_spActorManager->Update(m_fActorClock);
    UpdateRide(m_fActorClock);
    m_spRoot->Update(m_fActorClock);
    m_bTreeResting = false;
}

// ---- quest marker ----------------------------------------------------------------------

bool Char::IsQuestMarkerAnimated() const {
    switch (m_iQuestMarkerKind) {
    case 4:
    case 5:
    case 6:
    case 8:
    case 20: return true;
    default: return false;
    }
}

void Char::UpdateQuestMarker() {
    if (!IsNpc() || !IsMob()) {
        return;
    }
    if (!m_pkQuestMarker) {
        m_pkQuestMarker = std::make_unique<QuestMarkerHolder>();
    }
    NiNode* marker = m_pkQuestMarker->GetNode();
    marker->SetTranslate(NiPoint3(0.0f, 0.0f, m_kShape.GetHeadHeight()));
    if (ms_bQuestMarksStale) {
        m_pkQuestMarker->Rebuild(m_pkMobInfo ? m_pkMobInfo->GetId() : m_kShape.GetMobId());
        m_iQuestMarkerKind = m_pkQuestMarker->GetKind();
        if (marker->GetParent() != m_spRoot) {
            m_spRoot->AttachChild(marker);
        }
        m_iEffectRoot = -1;
        m_pkEffectRoot = nullptr;
    }
}
