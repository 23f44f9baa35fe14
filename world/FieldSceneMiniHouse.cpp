// The furniture of the mini-house room as the game screen handles it: adding a piece,
// finding it by id or along the mouse ray, and starting or cancelling the move of a piece.

#include "world/FieldScene.h"

#include "app/ResourcePaths.h"
#include "data/MiniHouseTables.h"
#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiFile.h"
#include "platform/Log.h"
#include "world/WdABVPicking.h"

#include <cstdio>
#include <cstring>

namespace {

// The room has two placement requests: 31 goes out for a piece that already stands in the room, 34
// for one being put down for the first time. EndMiniHouseMove chooses between them by
// IsNewPlacement.
constexpr std::uint32_t kPlaceRequest = 31;
constexpr std::uint32_t kNewPlacementRequest = 34;
// A drop never sends the angle 0.0 (a move with 0.0 keeps the piece's rotation): a zero
// angle goes out as this product of two small factors.
constexpr float kZeroAngleFactor = 0.001f;

// Passes the request to the world service's handler. With no handler set the request is dropped
// silently, and the caller gets no sign of it.
void SendRoomRequest(std::uint32_t uiCommand, const std::uint8_t* pucBody, std::size_t uiSize) {
    if (const auto& send = GetWorldServices().m_kSendMiniHouse) {
        send(uiCommand, pucBody, uiSize);
    }
}

// The piece whose clone is in hand shows through: blending (source factor zero,
// destination factor source colour) with an alpha test (greater or equal, reference 9).
constexpr std::uint16_t kGhostAlphaFlags = 0x1A43;
constexpr std::uint8_t kGhostAlphaReference = 9;

// Any alpha property is removed before the new one is added, so a repeated call leaves one ghost
// property and not two. Switching the look off is the removal alone. A null node is ignored.
void SetGhostLook(NiAVObject* pkNode, bool bOn) {
    if (!pkNode) {
        return;
    }
    pkNode->RemoveProperty(NiProperty::ALPHA);
    if (bOn) {
        NiAlphaProperty* alpha = new NiAlphaProperty;
        alpha->SetFlags(kGhostAlphaFlags);
        alpha->SetTestRef(kGhostAlphaReference);
        pkNode->AddProperty(alpha);
    }
    pkNode->UpdateProperties();
}

// Copies the bytes with memcpy because the floats of the request body start at odd offsets (3, 7,
// 11, 15), where a direct float store could be misaligned. The byte order is that of the machine.
void PutFloat(std::uint8_t* pucAt, float fValue) {
    std::memcpy(pucAt, &fValue, sizeof(fValue));
}

} // namespace

// Makes sure the item's model is loaded, creates the piece, then places it. Returns 0 for an item
// without a furniture row, 9 when its model can't be loaded, and otherwise the code of
// CreateMiniHouseObject. An id already in the room also yields 1 there, so adding it again moves
// the standing piece and sets its state instead of making a second one.
int FieldScene::AddMiniHouseFurniture(std::uint16_t usObjectId, std::uint16_t usItemId,
                                      const NiPoint3& kPosition, float fAngle,
                                      std::uint8_t ucState, bool) {
    using Row = MiniHouseFurnitureRow;
    const DataRow row = FindMiniHouseFurnitureOfItem(usItemId);
    if (!row) {
        return 0;
    }
    // Model elements are kept per item id, so a second chair of the same item reuses the loaded
    // one. The lookup is repeated after loading because ownership has passed to the room by then.
    const mhResTableElement* element = m_kMiniHouse.FindModelElement(usItemId);
    if (!element) {
        auto loaded = std::make_unique<mhResTableElement>();
        const std::string model(row.Text(Row::kModelOffset, Row::kModelSize));
        if (loaded->Load(GetResourcePath(ResourceFolder::MHItem), model, usItemId) == 1) {
            m_kMiniHouse.AddModelElement(std::move(loaded));
        }
        element = m_kMiniHouse.FindModelElement(usItemId);
        if (!element) {
            return 9;
        }
    }
    const int made = CreateMiniHouseObject(usObjectId, usItemId, *element);
    mhObject* object = m_kMiniHouse.FindObject(usObjectId);
    // No object here means that creation failed, and made holds the reason (2 or 5).
    if (!object) {
        return made;
    }
    object->SetPosition(kPosition);
    // The angle is applied even when it is 0.0, unlike in MoveMiniHouseObject, where 0.0 means
    // "keep the rotation".
    object->SetRotation(fAngle);
    SetMiniHouseObjectState(ucState, usObjectId);
    return made;
}

// Builds the piece completely before handing it to the room. Returns 1 when the id exists or the
// piece was added, 2 when a variant file is present but won't load, and 5 when the room refuses
// the piece. On 2 the half-built object is destroyed with its unique_ptr, so the room never sees
// it.
int FieldScene::CreateMiniHouseObject(std::uint16_t usObjectId, std::uint16_t usItemId, const mhResTableElement& kElement) {
    if (m_kMiniHouse.FindObject(usObjectId)) {
        return 1;
    }
    auto object = std::make_unique<mhObject>();
    object->Init(usObjectId, usItemId, &kElement);
    object->PlayAnimationOfKind(mhObjAniActor::kAppearKind);
    // The variant models lie beside the normal one: "<model>_02.nif" and "<model>_03.nif".
    for (const int variant : {2, 3}) {
        const std::string path = InsertBeforeDot(kElement.GetPath(), "_0" + std::to_string(variant));
        // Variants are optional: a file that can't be opened is skipped, and the piece simply has
        // no model for that state.
        if (!NiFile::CanOpen(path.c_str(), NiFile::READ_ONLY)) {
            continue;
        }
        auto model = std::make_unique<ResElement>();
        if (!model->Load(path, object->GetRootName())) {
            return 2;
        }
        object->AddStateModel(variant, std::move(model));
    }
    return m_kMiniHouse.AddObject(std::move(object)) ? 1 : 5;
}

// Puts a piece at its final place and ends any move in progress. The move is ended with force and
// cancel set, so no further request goes out, the clone in hand is removed and the real model
// becomes solid and opaque again. Returns 0 for an unknown id.
int FieldScene::MoveMiniHouseObject(std::uint16_t usObjectId, const NiPoint3& kPosition, float fAngle) {
    mhObject* object = m_kMiniHouse.FindObject(usObjectId);
    if (!object) {
        return 0;
    }
    object->SetPosition(kPosition);
    if (fAngle != 0.0f) {
        object->SetRotation(fAngle);
    }
    EndMiniHouseMove(true, true);
    if (NiNode* model = object->GetModel()) {
        model->Update(0.0f);
    }
    return 1;
}

// Returns 8 for an unknown id and 1 when the piece is gone or is playing its disappear animation.
// In the second case it stays in the room's list for a while, but no longer blocks anything.
int FieldScene::RemoveMiniHouseObject(std::uint16_t usObjectId, bool bCancel) {
    if (!m_kMiniHouse.FindObject(usObjectId)) {
        return 8;
    }
    // 0xFFFF stands for "no object" throughout the room code. The selection is dropped first so
    // that it doesn't point to a piece that is about to go.
    if (m_kMiniHouse.GetSelected() == usObjectId) {
        m_kMiniHouse.SelectObject(0xFFFF);
    }
    // The move must end before the collision is removed: ClearMiniHouseSelection adds the
    // collision of the held piece again, which would undo a removal made earlier.
    EndMiniHouseMove(true, bCancel);
    mhObject* object = m_kMiniHouse.FindObject(usObjectId);
    if (object && object->GetModel()) {
        m_kMiniHouse.RemoveObjectCollision(object->GetModel());
    }
    // A piece with a disappear animation plays it; the room's update removes it after.
    if (object && object->PlayAnimationOfKind(mhObjAniActor::kDisappearKind)) {
        return 1;
    }
    return m_kMiniHouse.EraseObject(usObjectId) ? 1 : 0;
}

// Swaps the model shown for the piece. The old model leaves the collision set and the scene before
// SetState, because GetModel may return another node afterwards. The current model is then
// attached and made solid again, even when SetState reports false.
bool FieldScene::SetMiniHouseObjectState(std::int32_t iState, std::uint16_t usObjectId) {
    mhObject* object = m_kMiniHouse.FindObject(usObjectId);
    if (!object) {
        return false;
    }
    // While this piece is in hand its model must not be swapped under the clone. The state is
    // stored instead, and EndMiniHouseMove applies it when the move is cancelled or completed.
    if (m_kMiniHouse.GetPlacing() && m_kMiniHouse.GetPicked() == usObjectId) {
        m_kMiniHouse.SetPendingState(iState, usObjectId);
        return true;
    }
    // This also ends the move of any other piece that is in hand.
    ClearMiniHouseSelection();
    if (NiNode* shown = object->GetModel()) {
        m_kMiniHouse.RemoveObjectCollision(shown);
        if (shown->GetParent()) {
            shown->GetParent()->DetachChild(shown);
        }
    }
    const bool switched = object->SetState(iState);
    NiNode* parent = m_kMiniHouse.GetRoomNode() ? m_kMiniHouse.GetRoomNode() : GetHouseObjectRoot();
    if (NiNode* model = object->GetModel(); model && parent) {
        object->PlayAnimationOfKind(mhObjAniActor::kAppearKind);
        parent->AttachChild(model);
        model->SetAppCulled(false);
        model->UpdateProperties();
        model->UpdateEffects();
        model->Update(0.0f);
        m_kMiniHouse.AddObjectCollision(model);
    }
    return switched;
}

// Finishes the move of the piece in hand. With bCancel false it sends the clone's place as a
// request; with bCancel true it drops the clone and applies a stored state. Returns 1 when done or
// when nothing is in hand, and 0 when the move can't end now.
int FieldScene::EndMiniHouseMove(bool bForce, bool bCancel) {
    NiAVObject* held = m_kMiniHouse.GetPlacing();
    if (!held) {
        return 1;
    }
    // A non-zero contact state blocks the drop, and the clone stays in hand. bForce skips this
    // test.
    if (m_kMiniHouse.GetContactState() != 0 && !bForce) {
        return 0;
    }
    if (m_kMiniHouse.GetMouseMode() != MiniHouseRoom::kMoveMouseMode) {
        return 0;
    }
    const std::uint16_t id = m_kMiniHouse.GetPicked();
    if (!m_kMiniHouse.FindObject(id)) {
        ClearMiniHouseSelection();
        return 0;
    }
    if (!bCancel) {
        float fAngle = 0.0f;
        NiPoint3 axis(0.0f, 0.0f, 1.0f);
        held->GetRotate().ToAngleAxis(fAngle, axis);
        // The turn is sent as one signed angle about z: the rotation angle times the z part of its
        // axis. An angle of 0.5 about (0, 0, -1) goes out as -0.5. A zero product is replaced by
        // 0.001 * 0.001 = 0.000001, which passes the non-zero test in MoveMiniHouseObject.
        float fTurn = fAngle;
        float fUp = axis.z;
        if (fTurn * fUp == 0.0f) {
            fTurn = fUp = kZeroAngleFactor;
        }
        const NiPoint3& at = held->GetTranslate();
        // Body layout: byte 0 is 1, bytes 1 and 2 hold the id with the low byte first (0x1234
        // becomes 0x34, 0x12), then x, y, z and the angle follow as floats at 3, 7, 11 and 15.
        // Bytes 19 to 21 stay zero.
        std::uint8_t aucBody[22] = {1, static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8)};
        PutFloat(aucBody + 3, at.x);
        PutFloat(aucBody + 7, at.y);
        PutFloat(aucBody + 11, at.z);
        PutFloat(aucBody + 15, fTurn * fUp);
        if (m_kMiniHouse.IsNewPlacement()) {
            SendRoomRequest(kNewPlacementRequest, aucBody, sizeof(aucBody));
            m_kMiniHouse.SetNewPlacement(false);
        } else {
            SendRoomRequest(kPlaceRequest, aucBody, sizeof(aucBody));
        }
        // The clone stays in hand after the request. It is cleared by a later call that cancels,
        // such as the one in MoveMiniHouseObject.
        return 1;
    }
    ClearMiniHouseSelection();
    // The selection is cleared first, since SetMiniHouseObjectState would only store the state
    // again while the piece counts as held. The stored entry is reset only if the state was really
    // applied.
    const std::uint16_t pendingId = m_kMiniHouse.GetPendingStateId();
    if (pendingId != 0xFFFF && SetMiniHouseObjectState(m_kMiniHouse.GetPendingState(), pendingId)) {
        m_kMiniHouse.SetPendingState(1, 0xFFFF);
    }
    return 1;
}

// A visitor asking for mode 1 just gets that mouse mode, with the selection left alone. Otherwise
// modes 1 and 2 end a running move, and mode 1 also deselects.
int FieldScene::SetMiniHouseEditMode(int iMode) {
    if (iMode == 1 && m_kMiniHouse.GetRole() == MiniHouseRoom::kRoleVisitor) {
        m_kMiniHouse.SetMouseMode(1);
        return 1;
    }
    if (iMode == 1 || iMode == 2) {
        ClearMiniHouseSelection();
        if (iMode == 1) {
            m_kMiniHouse.SelectObject(0xFFFF);
        }
    }
    // Must come after ClearMiniHouseSelection, which itself turns the move mode back into the pick
    // mode.
    m_kMiniHouse.SetMouseMode(iMode);
    return 1;
}

// Finds the seat's marker node in the piece's model by name: seat 3 looks for "ActPos03". The
// position is the marker's, but the turn is that of the whole model. Both outputs are left
// untouched when the piece, its row or the marker is absent.
bool FieldScene::FindSeatPlace(std::uint16_t usObjectId, std::uint8_t ucSeat, NiPoint3& kPosition,
                               NiMatrix3& kTurn) const {
    const mhObject* object = m_kMiniHouse.FindObject(usObjectId);
    NiNode* model = object ? object->GetModel() : nullptr;
    const DataRow row = object ? FindMiniHouseFurnitureOfItem(object->GetItemId()) : DataRow{};
    if (!model || !row) {
        return false;
    }
    char acName[16];
    std::snprintf(acName, sizeof(acName), "ActPos%02u", static_cast<unsigned>(ucSeat));
    const NiAVObject* node = model->GetObjectByName(acName);
    if (!node) {
        return false;
    }
    kPosition = node->GetWorldTranslate();
    // Pieces with this flag seat the character at ground height. If no ground is found there, the
    // marker's own z stays.
    if (row.U8(MiniHouseFurnitureRow::kGroundFlagOffset) != 0) {
        float z = kPosition.z;
        if (GetGroundHeight(kPosition.x, kPosition.y, z)) {
            kPosition.z = z;
        }
    }
    kTurn = model->GetWorldRotate();
    return true;
}

void FieldScene::EnterMiniHouse(bool bOwner) {
    platform::Log(platform::LogLevel::Debug, "Welcome To MiniHouse\n");
    // Any earlier room is taken down first. Doing it later would wipe the flag, role and mouse
    // mode set below, since leaving releases and initialises the room anew.
    LeaveMiniHouse();
    m_kMiniHouse.SetInMiniHouse(true);
    m_kMiniHouse.SetRole(bOwner ? MiniHouseRoom::kRoleOwner : MiniHouseRoom::kRoleVisitor);
    m_kMiniHouse.SetMouseMode(1);
    // The room root holds the placed pieces (lit by the normal light) and the highlight
    // root with the piece in hand (lit by the placement light).
    NiNodePtr room = new NiNode;
    room->SetName("MiniHouseRoom");
    NiNodePtr objects = new NiNode;
    NiNodePtr highlight = new NiNode;
    room->AttachChild(objects);
    room->AttachChild(highlight);
    // The room node is the inner node of the placed pieces and not the outer root. LeaveMiniHouse
    // therefore goes to its parent to detach the whole room.
    m_kMiniHouse.SetRoomNode(objects);
    m_kMiniHouse.SetHighlightRoot(highlight);
    m_kMiniHouse.ApplyLight(objects, MiniHouseRoom::kLightNormal);
    m_kMiniHouse.ApplyLight(highlight, MiniHouseRoom::kLightMoveOk);
    AttachHouseObjectNode(room);
}

// Does nothing when no room was entered, so EnterMiniHouse can call it every time.
void FieldScene::LeaveMiniHouse() {
    if (!m_kMiniHouse.IsInMiniHouse() && !m_kMiniHouse.GetRoomNode()) {
        return;
    }
    platform::Log(platform::LogLevel::Debug, "MiniHouse Out\n");
    // Clearing needs the pieces and their collision, so it has to run before Release. Init
    // afterwards leaves the room ready for the next entry.
    ClearMiniHouseSelection();
    if (NiNode* objects = m_kMiniHouse.GetRoomNode()) {
        NiNode* room = objects->GetParent();
        DetachHouseObjectNode(room ? room : objects);
    }
    NiNode* sceneRoot = m_spSceneRoot;
    m_kMiniHouse.Release();
    m_kMiniHouse.Init(sceneRoot);
}

mhObject* FieldScene::FindMiniHouseObject(std::uint16_t usObjectId) const {
    return m_kMiniHouse.FindObject(usObjectId);
}

// Takes a piece in hand: a clone follows the mouse while the real model stays in place as a ghost.
// Returns 4 for a null node (which also clears the selection), 8 when the node belongs to no piece
// or can't be cloned, 0 when the item's flag forbids it, and 1 on success.
int FieldScene::PickMiniHouseObject(NiAVObject* pkNode, int, bool bNewPlacement) {
    if (!pkNode) {
        ClearMiniHouseSelection();
        return 4;
    }
    mhObject* object = m_kMiniHouse.FindObjectOfNode(pkNode);
    if (!object) {
        return 8;
    }
    using Row = MiniHouseFurnitureRow;
    const DataRow row = FindMiniHouseFurnitureOfItem(object->GetItemId());
    if (!row || row.U8(Row::kFlagOffset) == 0) {
        return 0;
    }
    // An earlier move ends only after the checks above, so a refused pick leaves it running.
    ClearMiniHouseSelection();
    NiNode* model = object->GetModel();
    NiObject* copy = model ? model->Clone() : nullptr;
    NiAVObjectPtr clone = copy ? NiDynamicCast<NiAVObject>(copy) : nullptr;
    if (!clone) {
        return 8;
    }
    clone->SetName(object->GetRootName().c_str());
    clone->RemoveProperty(NiProperty::ALPHA);
    if (NiNode* parent = m_kMiniHouse.GetHighlightRoot() ? m_kMiniHouse.GetHighlightRoot() : model->GetParent()) {
        parent->AttachChild(clone);
    }
    // The ghost look is set after cloning, so the clone doesn't inherit it.
    SetGhostLook(model, true);
    clone->UpdateProperties();
    clone->UpdateEffects();
    clone->Update(0.0f);
    // The piece does not stand in its own way while its clone is in hand.
    m_kMiniHouse.RemoveObjectCollision(model);
    m_kMiniHouse.AddMovingCollision(clone);
    m_kMiniHouse.SetMouseMode(MiniHouseRoom::kMoveMouseMode);
    m_kMiniHouse.SetNewPlacement(bNewPlacement);
    m_kMiniHouse.SetPlacing(clone);
    m_kMiniHouse.SetPlacingKindText(row.Text(Row::kKindOffset, Row::kKindSize));
    m_kMiniHouse.PickObject(object->GetObjectId(), MiniHouseRoom::kMoveMouseMode);
    return 1;
}

// Undoes what PickMiniHouseObject set up: removes the clone, gives the real model its normal look
// and collision back, and leaves the move mode. It can be called with nothing in hand.
int FieldScene::ClearMiniHouseSelection() {
    if (NiAVObject* clone = m_kMiniHouse.GetPlacing()) {
        m_kMiniHouse.RemoveMovingCollision(clone);
        if (NiNode* parent = clone->GetParent()) {
            parent->DetachChild(clone);
        }
        // The picked id has to be read before ClearSelection below, as it is the only link from
        // the clone to its piece.
        if (const std::uint16_t held = m_kMiniHouse.GetPicked(); held != 0xFFFF) {
            if (mhObject* object = m_kMiniHouse.FindObject(held); object && object->GetModel()) {
                SetGhostLook(object->GetModel(), false);
                m_kMiniHouse.AddObjectCollision(object->GetModel());
            }
        }
    }
    m_kMiniHouse.ClearSelection();
    m_kMiniHouse.SetNewPlacement(false);
    if (m_kMiniHouse.GetMouseMode() == MiniHouseRoom::kMoveMouseMode) {
        m_kMiniHouse.SetMouseMode(MiniHouseRoom::kPickMouseMode);
    }
    return 1;
}

// Finds the piece under a ray without changing the selection. Hits that belong to no piece are
// passed over, so a piece behind them can still be found.
mhObject* FieldScene::PickMiniHouseFurniture(const NiPoint3& kOrigin, const NiPoint3& kDirection) const {
    NiNode* root = m_kMiniHouse.GetRoomNode() ? m_kMiniHouse.GetRoomNode() : GetHouseObjectRoot();
    if (!root || !m_pkPicker || m_kMiniHouse.GetObjectCount() == 0) {
        return nullptr;
    }
    m_pkPicker->SetTarget(root);
    if (!m_pkPicker->PickByCollisionData(kOrigin, kDirection)) {
        return nullptr;
    }
    // The results come nearest first.
    for (unsigned int i = 0; i < m_pkPicker->GetResultCount(); ++i) {
        if (mhObject* object = m_kMiniHouse.FindObjectOfNode(m_pkPicker->GetResultObject(i))) {
            return object;
        }
    }
    return nullptr;
}
