// Riding a ride pet and sitting in a vehicle's seat: both hang the char's body holder
// (node B) on a seat node of the other model, and a ride's model plays its own idle, walk,
// run and jump beside the rider's seated pose.

#include "actors/ActionInfoSet.h"
#include "actors/ActorModelCache.h"
#include "actors/CarToonShader.h"
#include "actors/Char.h"
#include "actors/Mover.h"
#include "actors/SpactralGlowController.h"
#include "data/ActorTables.h"
#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/core/NiMatrix3.h"
#include "engine/core/NiNode.h"
#include "world/WdFadeNode.h"

namespace {

// Riding rows: the ride id (16 bits) at 0, the rider's seated action name at 66.
constexpr std::size_t kCharRideSeatedAction = 66;
constexpr std::size_t kCharRideNameSize = 32;
// The abnormal-state kind of stealth: its glow covers the ride too.
constexpr std::uint32_t kCharRideStealthKey = 373;

// Scans the rows in order and returns the first match. Only the low 16 bits of the id are
// compared; a missing table or an unknown id gives an empty row, which callers must test.
DataRow CharRideFindRow(std::int32_t rideId) {
    const RidePetTable* table = RidePetTable::GetInstance();
    for (std::uint32_t i = 0; table && i < table->GetRowCount(); ++i) {
        const DataRow row = table->GetRow(i);
        if (row.U16(0) == static_cast<std::uint16_t>(rideId)) {
            return row;
        }
    }
    return DataRow();
}

// The half turn about the vertical axis.
NiMatrix3 CharRideHalfTurn() {
    // Negating x and y and keeping z takes (0, 1, 0) to (0, -1, 0), so the model faces the other
    // way and stays upright.
    NiMatrix3 turn;
    turn.MakeIdentity();
    turn.SetEntry(0, 0, -1.0f);
    turn.SetEntry(1, 1, -1.0f);
    return turn;
}

// Detaches from the end and relies on the array count shrinking each time, which is what ends the
// loop. A null node is accepted.
void CharRideEmptyNode(NiNode* node) {
    while (node && node->GetArrayCount() > 0) {
        node->DetachChildAt(node->GetArrayCount() - 1);
    }
}

// The body holder back under node A, unturned, and nothing left under node D.
void CharRideBodyBack(NiNode* nodeA, NiNode* nodeB, NiNode* nodeD) {
    NiMatrix3 identity;
    identity.MakeIdentity();
    nodeB->SetRotate(identity);
    // The holder may still hang on a seat inside the ride under node D, so it has to move out
    // before that node is emptied, or the body would go with the ride.
    if (nodeB->GetParent() != nodeA) {
        nodeA->AttachChild(nodeB);
    }
    CharRideEmptyNode(nodeD);
}

} // namespace

NiActorManager* Char::GetRideModel() const {
    return m_spRideModel;
}

// Tells the mover that this char is gone and drops the link. It does not release the seat, which
// ResetRide does separately.
void Char::ForgetVehicle() {
    if (Char* vehicle = m_kVehicle.Get(); vehicle && vehicle->IsMover()) {
        static_cast<Mover*>(vehicle)->ForgetOccupant(this);
    }
    m_kVehicle.Reset();
}

void Char::ResetRide() {
    // The seat must be released first, because ForgetVehicle clears the link this step needs to
    // reach the mover.
    if (Char* vehicle = m_kVehicle.Get(); vehicle && vehicle->IsMover()) {
        static_cast<Mover*>(vehicle)->ReleaseSeat(static_cast<std::uint32_t>(m_iSeat));
    }
    ForgetVehicle();
    if (m_spRideModel) {
        Dismount();
    }
    // Cleared here as well because Dismount can return early without touching them.
    m_bHasRideModel = false;
    m_ucMounted = 0;
}

// The char is stripped to its plain body before the new ride is looked up, so an unknown id or a
// model that fails to load leaves it on foot, not on the old ride.
void Char::Mount(std::uint16_t rideId) {
    // Back to the plain body first: the old ride goes.
    m_spRideModel = nullptr;
    ForgetNameAnchor();
    m_bHasRideModel = false;
    m_akActionMgr[2].ClearAction();
    CharRideBodyBack(m_spNodeA, m_spNodeB, m_spNodeD);
    m_fNameBoardOffset = 0.0f;

    ActorModelCache* cache = ActorModelCache::GetInstance();
    NiPointer<NiActorManager> ride = cache ? cache->GetMountActor(rideId) : nullptr;
    const DataRow row = CharRideFindRow(rideId);
    NiAVObject* rideRoot = ride ? ride->GetNIFRoot() : nullptr;
    if (!row || !rideRoot) {
        return;
    }
    m_akActionMgr[2].SetOwner(this);
    m_akActionMgr[2].m_pkActionSet = ActionInfoSets::GetRideSet(rideId);
    m_akActionMgr[2].Register(ride);
    m_kShape.SetRideId(rideId);
    m_iRideBlockId = rideId;
    m_spRideModel = ride;
    ForgetNameAnchor();
    m_bHasRideModel = true;
    // The slots are idle, run, walk and jump start. RestartRideIdle reads slot 0, and
    // UpdateRideTracking reads 2 for walking and 1 otherwise, so the order must match.
    m_aiRideCodes[0] = 101000;
    m_aiRideCodes[1] = 202000;
    m_aiRideCodes[2] = 201000;
    m_aiRideCodes[3] = GetJumpStartCode();

    rideRoot->SetRotate(CharRideHalfTurn());
    NiAVObject* chair = rideRoot->GetObjectByName("#Chair");
    // World transforms are current only after an update. The ride is not yet under node D, so the
    // chair's z read next is its height within the ride's model and not its place in the field.
    rideRoot->Update(0.0f);
    m_fNameBoardOffset = chair ? chair->GetWorldTranslate().z : 0.0f;
    // The ride's root is turned by the same half turn; under the seat the two cancel out, so the
    // rider faces the same way as before.
    m_spNodeB->SetRotate(CharRideHalfTurn());

    if (auto* rideNode = NiDynamicCast<NiNode>(rideRoot)) {
        CarToonShader::GetInstance().Apply(rideNode);
    }
    // Created on the first mount and kept for later ones; each mount only points it at the new
    // root.
    if (!m_spRideGlow) {
        m_spRideGlow = new CSpactralGlow_Shader_Controller;
    }
    m_spRideGlow->SetTarget(rideRoot);
    // A stealthed rider's ride glows with it.
    if (FirstAbStateIs(kCharRideStealthKey)) {
        m_spRideGlow->SetShaderNames(CSpactralGlow_Shader_Controller::kSkinnedGlow,
                                     CSpactralGlow_Shader_Controller::kUnskinnedGlow);
        m_spRideGlow->SetGlow(true);
    } else {
        m_spRideGlow->SetGlow(false);
    }

    m_spNodeD->AttachChild(rideRoot);
    // Attaching to the seat takes the body holder away from node A, so the rider follows the
    // chair's animation. Without a "#Chair" that is a node, the holder stays under node A.
    if (auto* seat = NiDynamicCast<NiNode>(chair)) {
        seat->AttachChild(m_spNodeB);
    }
    rideRoot->UpdateEffects();
    rideRoot->UpdateProperties();

    const std::string_view seated = row.Text(kCharRideSeatedAction, kCharRideNameSize);
    std::int32_t code = 0;
    // The seated pose is layered over the rider's base action and needs both a code for its name
    // and a loaded sequence; if either is missing the ride still works without the pose.
    if (!seated.empty() && m_akActionMgr[0].FindCodeByName(seated, code) &&
        FindActionSequence(static_cast<std::uint32_t>(code)) && m_spActorManager) {
        m_spActorManager->ActivateLayeredSequence(static_cast<std::uint32_t>(code), 1, false, 1.0f,
                                                  0.0f, NiActorManager::SEQUENCE_NONE);
    }
    if (IsMovingNow()) {
        PlayMoveAction();
    } else {
        PlayIdle();
    }
}

void Char::Dismount() {
    // Only a ride pet: a vehicle seat is the vehicle's to release.
    if (!IsRiding() || !m_spRideModel) {
        return;
    }
    // Mount stored this id in the shape, so the same row and action name lead back to the layered
    // sequence it started.
    const DataRow row = CharRideFindRow(m_kShape.GetRideId());
    std::int32_t code = 0;
    if (row && m_spActorManager &&
        m_akActionMgr[0].FindCodeByName(row.Text(kCharRideSeatedAction, kCharRideNameSize), code)) {
        m_spActorManager->DeactivateLayeredSequence(static_cast<std::uint32_t>(code), 0.0f);
    }
    if (m_spRideModel) {
        // Other pointers may keep the model alive after this one is dropped, so it must stop
        // reporting to this char's callback first.
        m_spRideModel->SetCallbackObject(nullptr);
    }
    m_spRideModel = nullptr;
    ForgetNameAnchor();
    m_bHasRideModel = false;
    m_iRideBlockId = -1;
    m_akActionMgr[2].ClearAction();
    // Node D still holds the ride's root after the model pointer is cleared; this takes the body
    // out and then lets the root go.
    CharRideBodyBack(m_spNodeA, m_spNodeB, m_spNodeD);
    m_fNameBoardOffset = 0.0f;
    if (IsMovingNow()) {
        PlayMoveAction();
    } else {
        PlayIdle();
    }
}

// All checks come before the first change, so a false return leaves the char as it was.
bool Char::SitInVehicle(Char* vehicle, NiNode* vehicleNode, bool show, std::int32_t seat) {
    if (!vehicle || !vehicleNode || !vehicle->IsMover() || !vehicle->GetActorManager() ||
        !vehicle->GetActorManager()->GetNIFRoot()) {
        return false;
    }
    auto* seatNode = NiDynamicCast<NiNode>(
        static_cast<Mover*>(vehicle)->GetSeatNode(static_cast<std::uint32_t>(seat)));
    if (!seatNode) {
        return false;
    }
    // Moving from another vehicle tells the old one first. Sitting down again in the same vehicle
    // skips this and only changes the seat.
    if (const Char* current = m_kVehicle.Get(); current && current != vehicle) {
        ForgetVehicle();
    }
    m_fNameBoardOffset = seatNode->GetWorldTranslate().z;
    m_spNodeB->SetRotate(CharRideHalfTurn());
    seatNode->AttachChild(m_spNodeB);
    // With show false the char still occupies the seat and moves with it, but its body is not
    // drawn.
    m_spNodeB->SetAppCulled(!show);
    m_iSeat = seat;
    m_kVehicle = vehicle->GetLink();
    m_usVehicleHandle = vehicle->GetHandle();
    SetState(6);
    NiPoint3 position;
    vehicle->GetPosition(position);
    m_spRoot->SetTranslate(position);
    // The vehicle's model now holds the body holder: one pass over it brings the holder's
    // transforms, effects and properties along. The char's own tree lost a branch but
    // gained nothing, so only its place moves (no second state pass to allocate for).
    NiAVObject* vehicleRoot = vehicle->GetActorManager()->GetNIFRoot();
    vehicleRoot->Update(0.0f);
    vehicleRoot->UpdateEffects();
    vehicleRoot->UpdateProperties();
    m_spRoot->Update(0.0f);
    return true;
}

// Undoes only the char's side: no seat is released and the vehicle is not notified. It returns
// true even if the vehicle no longer exists, in which case the char stays where it stands.
bool Char::LeaveVehicle() {
    if (const Char* vehicle = m_kVehicle.Get()) {
        const NiPoint3 position = *vehicle->GetNodePosition();
        SetPosition(position);
        // SetPosition moves the mover and the stored position but not the scene node, so the node
        // is placed here too.
        m_spRoot->SetTranslate(position);
        SetHeading(*vehicle->GetHeadingVector());
    }
    m_iOverlayCode = kNoCode;
    m_kVehicle.Reset();
    CharRideBodyBack(m_spNodeA, m_spNodeB, m_spNodeD);
    m_fNameBoardOffset = 0.0f;
    // Makes the body visible again in case SitInVehicle hid it.
    m_spNodeB->SetAppCulled(false);
    m_spNodeB->Update(0.0f);
    // Read before the state is overwritten, so the comparison below sees a change of mode caused
    // by leaving the seat and marks the appearance for rebuilding only then.
    const bool wasMode45 = IsInMode45();
    m_ucState = 1;
    m_iIdleKind = 0;
    if (wasMode45 != IsInMode45()) {
        m_ucAppearanceDirty = 1;
    }
    PlayIdle();
    return true;
}

void Char::SetRideAction(std::int32_t actionId) {
    ActionMgr& callback = m_akActionMgr[2];
    const ActionInfoSet* set = callback.m_pkActionSet;
    const std::uint8_t* record = set ? set->FindByCode(actionId) : nullptr;
    // The ride keeps the code it plays even when its action set lacks the entry, so that
    // a finished action still returns to the idle.
    callback.m_iEntryCode = actionId;
    callback.SetCurrentEntry(record);
    callback.RestartTimedEffects(FrameTime());
}

void Char::RestartRideIdle() {
    if (!m_spRideModel) {
        return;
    }
    const auto idle = static_cast<std::uint32_t>(m_aiRideCodes[0]);
    // Compares the target and not the current sequence, so a ride already blending towards its
    // idle is not restarted.
    if (m_spRideModel->GetTargetSequenceID() != idle) {
        m_spRideModel->SetTargetSequence(idle);
        SetRideAction(m_aiRideCodes[0]);
    }
}

void Char::UpdateRide(float time) {
    if (!m_spRideModel) {
        return;
    }
    // A finished action counts only when the entry code, the current and the target sequence
    // agree, meaning no transition is under way. A non-looping sequence at its end key then gives
    // way to the idle. As this is tested before the update, an end reached in this update is
    // noticed on the next call.
    const NiActorManager::SequenceID current = m_spRideModel->GetCurrentSequenceID();
    if (current == static_cast<std::uint32_t>(m_akActionMgr[2].m_iEntryCode) &&
        current == m_spRideModel->GetTargetSequenceID()) {
        const NiControllerSequence* sequence = m_spRideModel->GetSequence(current);
        if (sequence && sequence->GetCycleType() != NiControllerSequence::LOOP &&
            sequence->GetLastScaledTime() >= sequence->GetEndKeyTime()) {
            RestartRideIdle();
        }
    }
    m_spRideModel->Update(time);
}

// True means that a ride exists, not that a new sequence began. If both flags are set, emotion
// wins over sitEmotion.
bool Char::PlayRideCode(std::int32_t code, bool emotion, bool sitEmotion) {
    if (!m_spRideModel) {
        return false;
    }
    if (emotion) {
        PlayRideEmotion();
    } else if (sitEmotion) {
        PlayPetSitEmotion();
    }
    if (m_spRideModel->GetCurrentSequenceID() != static_cast<std::uint32_t>(code)) {
        m_spRideModel->SetTargetSequence(static_cast<std::uint32_t>(code));
        SetRideAction(code);
    }
    return true;
}

void Char::UpdateRideTracking() {
    if (!IsMovingNow()) {
        return;
    }
    // Move mode 0 is walking; any other mode takes the run code.
    const bool walking = GetMoveMode() == 0;
    if (m_spRideModel) {
        const std::int32_t code = m_aiRideCodes[walking ? 2 : 1];
        // Changing the target only when it differs lets the ride's walk or run play on instead of
        // starting over at each call.
        if (m_spRideModel->GetTargetSequenceID() != static_cast<std::uint32_t>(code)) {
            m_spRideModel->SetTargetSequence(static_cast<std::uint32_t>(code));
            SetRideAction(code);
        }
    } else if (IsMover()) {
        // A mover that is itself moving has no ride model, so it plays its own walk or run.
        if (walking) {
            PlayWalk();
        } else {
            PlayRun();
        }
    }
}
