#pragma once
// The mini-house room that lives on the field scene: the state the scene's set-up, frame
// and picks read. The room's objects, their edit modes and the room's lights come with
// the mini-house issue; until then the room is empty, its modes are 0 and every request
// is answered as by an empty room.

#include "engine/collision/NiCollisionGroup.h"
#include "engine/core/NiLight.h"
#include "engine/core/NiNode.h"
#include "minihouse/mhObject.h"
#include "minihouse/mhObjectController.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class MiniHouseRoom {
public:
    // 1 with a scene root, 2 without.
    int Init(NiNode* pkSceneRoot);
    void Release();
    // The pieces' animations (a piece whose disappear animation has ended leaves the room,
    // the first by object id, one a frame), then the room's nodes.
    void Update(float fTime);

    bool IsInMiniHouse() const { return m_bInMiniHouse; }
    void SetInMiniHouse(bool bIn) { m_bInMiniHouse = bIn; }
    // The player's role in the house: 0 outside, 1 a visitor, 2 the owner (who may edit).
    static constexpr int kRoleVisitor = 1;
    static constexpr int kRoleOwner = 2;
    int GetRole() const { return m_iRole; }
    void SetRole(int iRole) { m_iRole = iRole; }
    // 3: placing an object.
    int GetMode() const { return m_iMode; }
    void SetMode(int iMode) { m_iMode = iMode; }
    // The mouse mode of the edit picks: picking a piece, picking one to repair, moving one.
    static constexpr int kPickMouseMode = 1;
    static constexpr int kRepairMouseMode = 2;
    static constexpr int kMoveMouseMode = 3;
    int GetMouseMode() const { return m_iMouseMode; }
    void SetMouseMode(int iMode) { m_iMouseMode = iMode; }
    NiAVObject* GetPlacing() const { return m_spPlacing; }
    void SetPlacing(NiAVObject* pkObject) { m_spPlacing = pkObject; }
    std::uint8_t GetPlacingKind() const { return m_ucPlacingKind; }
    int GetEditState() const { return m_iEditState; }
    NiNode* GetRoomNode() const { return m_spRoomNode; }
    void SetRoomNode(NiNode* pkNode) { m_spRoomNode = pkNode; }
    const std::vector<std::string>& GetExcludedPickNames() const { return m_kExcluded; }
    std::string& LastPickName() { return m_kLastPickName; }
    bool IsWindowBusy() const { return false; }

    // A room object: a node below the room node (the owner's "_MiniHouse_Node_") and its
    // 16-bit id.
    void RegisterObject(NiAVObject* pkNode, std::uint16_t usId);
    void UnregisterObject(const NiAVObject* pkNode) { m_kObjects.erase(pkNode); }
    // The room object of a picked node or of its first registered ancestor: its id,
    // 0xFFFF for none.
    std::uint16_t FindObjectByNode(NiAVObject* pkNode) const;
    // Selecting a piece moves the select glow from the piece selected before to it.
    void SelectObject(std::uint16_t usId);
    // The glow of the selected piece: the select effect ("FurnitureSelectEffect.nif",
    // loaded by Init; a file missing only leaves the pieces without glow) lends its glow
    // map to every textured geometry of the piece's shown model. An effect without a
    // textured geometry with a glow map, or without its "EffectNode", lends nothing.
    static constexpr const char* kSelectEffectFile = "FurnitureSelectEffect.nif";
    static constexpr const char* kSelectEffectNode = "EffectNode";
    void SetSelectEffect(NiAVObject* pkEffect) { m_spSelectEffect = pkEffect; }
    NiAVObject* GetSelectEffect() const { return m_spSelectEffect; }
    static bool AddGlow(NiAVObject* pkEffect, NiAVObject* pkModel);
    static void RemoveGlow(NiAVObject* pkModel);
    // A click on a piece (0xFFFF: on none): none -> first click (1) -> double click (2)
    // on the same piece; another piece -> 1; none -> 0. The portal (kPortalObjectId) is
    // never selected by a click and changes nothing. The click state comes back.
    static constexpr std::uint16_t kPortalObjectId = 60000;
    int ClickObject(std::uint16_t usId);
    int GetClickState() const { return m_iClickState; }
    std::uint16_t GetSelected() const { return m_usSelected; }
    void HighlightObject(std::uint16_t usId) { m_usHighlighted = usId; }
    std::uint16_t GetHighlighted() const { return m_usHighlighted; }
    void PickObject(std::uint16_t usId, int iMode) {
        m_usPicked = usId;
        m_iPickMode = iMode;
    }
    std::uint16_t GetPicked() const { return m_usPicked; }
    // A placement in hand or an object picked up to be moved; dropping both cancels the
    // move in progress.
    bool IsSelectionPending() const { return m_spPlacing || m_usPicked != 0xFFFF; }
    void ClearSelection() {
        m_spPlacing = nullptr;
        m_usPicked = 0xFFFF;
        m_iPickMode = 0;
    }

    // The held furniture object's kind text (placeable kinds begin with "Floor", "Wall"
    // or "Roof") and the placement flags of the room part it stands in (null: none).
    struct RoomPartFlags {
        std::uint8_t m_ucWall = 0;
        std::uint8_t m_ucFloor = 0;
        std::uint8_t m_ucRoof = 0;
    };
    void SetPlacingKindText(std::string_view kText) { m_kPlacingKindText = kText; }
    const std::string& GetPlacingKindText() const { return m_kPlacingKindText; }
    void SetPlacingRoomPart(const RoomPartFlags* pkFlags) {
        m_bPlacingRoomPart = pkFlags != nullptr;
        m_kPlacingRoomPart = pkFlags ? *pkFlags : RoomPartFlags{};
    }
    const RoomPartFlags* GetPlacingRoomPart() const {
        return m_bPlacingRoomPart ? &m_kPlacingRoomPart : nullptr;
    }
    // Turning the held object with the cursor: the turn begins at a cursor position (and
    // picked point); each horizontal cursor pixel then turns it by 1/40 radian about the
    // upright axis (a move to the left turning positively).
    static constexpr float kTurnPerPixel = 1.0f / 40.0f;
    void BeginTurn(std::int32_t iX, std::int32_t iY, const NiPoint3& kPoint);
    void TurnPlacing(std::int32_t iDeltaX);
    std::int32_t GetTurnStartX() const { return m_iTurnX; }
    std::int32_t GetTurnStartY() const { return m_iTurnY; }

    // The pieces of furniture by object id. Adding registers the piece's model for picks
    // and gives the piece kept (a piece already there stays, the new one is dropped).
    mhObject* AddObject(std::unique_ptr<mhObject> pkObject);
    mhObject* FindObject(std::uint16_t usId) const;
    // The piece a picked node belongs to (its model or a node below it), or null.
    mhObject* FindObjectOfNode(NiAVObject* pkNode) const;
    std::size_t GetObjectCount() const { return m_kFurniture.size(); }
    // The handler of the information and use requests of single pieces.
    mhObjectController& GetObjectController() { return m_kController; }
    // A held piece placed from the furniture store (not yet in the room on the server).
    void SetNewPlacement(bool bNew) { m_bNewPlacement = bNew; }
    bool IsNewPlacement() const { return m_bNewPlacement; }

    // The piece the main character was sent to use: its object id (kNone: none), the
    // action position asked for and the kind of use the sit request carries. Setting a
    // new one keeps the one before it as the previous use.
    struct FurnitureUse {
        std::uint16_t m_usObjectId = mhObject::kNone;
        std::uint8_t m_ucPosition = 0;
        std::uint8_t m_ucKind = 0;
    };
    void SetUseTarget(std::uint16_t usObjectId, std::uint8_t ucPosition, std::uint8_t ucKind);
    const FurnitureUse& GetUseTarget() const { return m_kUseTarget; }
    const FurnitureUse& GetPreviousUse() const { return m_kPreviousUse; }
    // The action position of the piece for the character: the wanted one when it is free
    // or already the character's, else the lowest free one below the piece's seat count;
    // mhObject::kNoSeat without the piece, its furniture row or a free position.
    std::uint8_t ChooseSeat(std::uint16_t usObjectId, std::uint16_t usHandle, std::uint8_t ucWanted) const;
    // The action position ("ActPos" + its number, anywhere below the piece's model)
    // nearest to the clicked point: its number, 0 for a model without one.
    static std::uint8_t FindNearestActPos(const mhObject& kObject, const NiPoint3& kPoint);
    // The position is held for the character (a position already held keeps its holder).
    void ReserveSeat(std::uint16_t usObjectId, std::uint8_t ucPosition, std::uint16_t usHandle);

    // The piece out of the room: its model leaves its parent and the piece is deleted;
    // false when the id is not in the room.
    bool EraseObject(std::uint16_t usId);
    // A state change that came for the piece being moved waits until the move ends.
    void SetPendingState(std::int32_t iState, std::uint16_t usId) {
        m_iPendingState = iState;
        m_usPendingStateId = usId;
    }
    std::int32_t GetPendingState() const { return m_iPendingState; }
    std::uint16_t GetPendingStateId() const { return m_usPendingStateId; }

    // The room's model cache: one loaded model element per furniture item id (a second
    // one for the same item is dropped).
    const mhResTableElement* FindModelElement(std::uint16_t usItemId) const {
        const auto it = m_kModels.find(usItemId);
        return it == m_kModels.end() ? nullptr : it->second.get();
    }
    bool AddModelElement(std::unique_ptr<mhResTableElement> pkElement) {
        if (!pkElement) {
            return false;
        }
        const std::uint16_t id = pkElement->GetItemId();
        return m_kModels.emplace(id, std::move(pkElement)).second;
    }
    std::size_t GetModelCount() const { return m_kModels.size(); }

    // The characters present in the house: handle -> the value the server gave with it
    // (an existing handle keeps its value). 0 for a handle not present.
    bool AddVisitor(std::uint16_t usHandle, std::uint8_t ucValue) {
        return m_kVisitors.emplace(usHandle, ucValue).second;
    }
    bool RemoveVisitor(std::uint16_t usHandle) { return m_kVisitors.erase(usHandle) != 0; }
    std::uint8_t GetVisitorValue(std::uint16_t usHandle) const {
        const auto it = m_kVisitors.find(usHandle);
        return it == m_kVisitors.end() ? 0 : it->second;
    }
    const std::map<std::uint16_t, std::uint8_t>& GetVisitors() const { return m_kVisitors; }
    // The first piece (ascending id) holding a seat of the handle lets it go.
    void ReleaseSeat(std::uint16_t usHandle);

    // What the piece in hand touches, raised by the contact test and reset each frame:
    // 0 nothing, 1 furniture or the room, 2 a character only, 3 both.
    int GetContactState() const { return m_iContact; }
    void ResetContact() { m_iContact = 0; }
    // The contact test's pair of touching volumes by their names: a character's volume
    // ("_CharZarun_" the main character, "_CharZarun_Other_" the others) against another
    // volume is a character contact, anything else an object contact; the main
    // character against another character, equal names or a missing name count nothing.
    void NoteContact(const char* pcFirst, const char* pcSecond);
    // The room light that shows the piece in hand this frame (the four lights below), by
    // the contact state and the edit mode; null keeps the one shown.
    static constexpr const char* kLightNormal = "LightAmbNormal";
    static constexpr const char* kLightMoveOk = "LightAmbMoveOK";
    static constexpr const char* kLightMoveNo = "LightAmbMoveNO";
    static constexpr const char* kLightRepair = "LightAmbMoveRepair";
    const char* ChoosePlacementLight() const;
    // The four room lights (made by Init): the node is lit by the named one only; false
    // for an unknown name or a null node.
    bool ApplyLight(NiNode* pkNode, std::string_view name);
    NiAmbientLight* FindLight(std::string_view name) const;
    // The root the piece in hand (and its light) hangs from; null outside a house.
    NiNode* GetHighlightRoot() const { return m_spHighlightRoot; }
    void SetHighlightRoot(NiNode* pkNode) { m_spHighlightRoot = pkNode; }

    // The placement test: the placed pieces' numbered "CollNode" volumes are collidees,
    // the volumes of the clone in hand colliders; a contact raises the contact state.
    // Adding a piece: 1, 10 when a counted volume is missing, 11 when one carries no
    // collision data. A model with volumes is one collidee record (added again, still
    // one); removing it drops that record.
    int AddObjectCollision(NiAVObject* pkModel);
    void RemoveObjectCollision(NiAVObject* pkModel);
    // The clone's volumes are renamed "Pick" + name and the clone becomes one collider
    // record; ending the move removes it.
    void AddMovingCollision(NiAVObject* pkClone);
    void RemoveMovingCollision(NiAVObject* pkClone);
    // One frame of the test: the contact state is found again and the placement light
    // applied to the highlight root.
    void TestPlacement(float fTime);
    NiCollisionGroup& GetCollisionGroup() { return m_kCollision; }

private:
    void MakeLights();

    NiCollisionGroup m_kCollision;
    std::map<std::string, NiAmbientLightPtr, std::less<>> m_kLights;
    NiNodePtr m_spHighlightRoot;
    NiAVObjectPtr m_spSelectEffect;
    std::map<const NiAVObject*, int> m_kMovingVolumes;
    std::map<std::uint16_t, std::unique_ptr<mhResTableElement>> m_kModels;
    int m_iContact = 0;
    std::map<std::uint16_t, std::uint8_t> m_kVisitors;
    std::int32_t m_iPendingState = 1;
    std::uint16_t m_usPendingStateId = 0xFFFF;
    std::map<std::uint16_t, std::unique_ptr<mhObject>> m_kFurniture;
    FurnitureUse m_kUseTarget;
    FurnitureUse m_kPreviousUse;
    bool m_bNewPlacement = false;
    mhObjectController m_kController;
    std::string m_kPlacingKindText;
    bool m_bPlacingRoomPart = false;
    RoomPartFlags m_kPlacingRoomPart;
    std::int32_t m_iTurnX = 0;
    std::int32_t m_iTurnY = 0;
    NiPoint3 m_kTurnPoint{0.0f, 0.0f, 0.0f};
    NiNodePtr m_spSceneRoot;
    NiNodePtr m_spRoomNode;
    NiAVObjectPtr m_spPlacing;
    std::vector<std::string> m_kExcluded;
    std::map<const NiAVObject*, std::uint16_t> m_kObjects;
    std::string m_kLastPickName;
    bool m_bInMiniHouse = false;
    int m_iRole = 0;
    int m_iMode = 0;
    int m_iMouseMode = 0;
    int m_iEditState = 0;
    std::uint8_t m_ucPlacingKind = 0;
    int m_iClickState = 0;
    std::uint16_t m_usSelected = 0xFFFF;
    std::uint16_t m_usHighlighted = 0xFFFF;
    std::uint16_t m_usPicked = 0xFFFF;
    int m_iPickMode = 0;
};
