/*
 * Runs the room of a house: its lights, its furniture pieces, the piece being placed and the
 * contacts between them. Init makes the lights, loads the selection effect and makes this room the
 * one the collision callback reports to; Release takes that back and resets the state.
 * TestPlacement resets the contact state, updates the piece being placed, lets the collision group
 * call RoomContact, and picks a light from what NoteContact gathered. Clicks lead through
 * SelectObject, which moves the glow from one piece to the next. One map owns the furniture by id,
 * while another leads from scene nodes to ids.
 */
#include "world/MiniHouseRoom.h"

#include "app/ResourcePaths.h"
#include "data/MiniHouseTables.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiSceneHelpers.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/collision/NiCollisionData.h"
#include "platform/Log.h"
#include "world/MiniHouseRoomShell.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::string_view kRoomRootName = "MiniHouseRoom";

// The room whose contact state the collision callback raises (one at a time: the field
// scene's).
MiniHouseRoom* g_pkContactRoom = nullptr;

// The callback gets no room argument, so the contact reaches the room through the file-level
// pointer; only the names are passed on. Continuing lets one test gather further contacts, which
// NoteContact needs to tell one kind from a mix.
int RoomContact(NiCollisionGroup::Intersect& kContact) {
    if (g_pkContactRoom && kContact.pkObject0 && kContact.pkObject1) {
        g_pkContactRoom->NoteContact(kContact.pkObject0->GetName(), kContact.pkObject1->GetName());
    }
    return NiCollisionGroup::COLLIDE_CONTINUE;
}

std::string VolumeName(int iIndex) {
    char acName[24];
    std::snprintf(acName, sizeof(acName), "CollNode%03d", iIndex);
    return acName;
}

struct RoomLightSpec {
    const char* m_pcName;
    NiColor m_kColour;
    const char* m_pcLine;
};

// In the order they are made.
const RoomLightSpec kRoomLights[] = {
    {MiniHouseRoom::kLightMoveOk, NiColor(0.5f, 1.0f, 0.5f), "----------MiniHouse LightGREEN OK---------- \n"},
    {MiniHouseRoom::kLightMoveNo, NiColor(1.0f, 0.5f, 0.5f), "----------MiniHouse LightRED OK---------- \n"},
    {MiniHouseRoom::kLightNormal, NiColor(1.0f, 1.0f, 1.0f), "----------MiniHouse LightNORMAL OK---------- \n"},
    {MiniHouseRoom::kLightRepair, NiColor(1.0f, 1.0f, 0.2f), "----------MiniHouse LightYELLOW OK---------- \n"},
};

} // namespace

// Gives 2 for a null root with nothing changed, otherwise 1, also when the effect does not load;
// AddGlow then returns false and pieces are selected without a glow.
int MiniHouseRoom::Init(NiNode* pkSceneRoot) {
    if (!pkSceneRoot) {
        return 2;
    }
    m_spSceneRoot = pkSceneRoot;
    MakeLights();
    NiNodePtr effect;
    const std::string path = std::string(GetEffectResourcePath()) + kSelectEffectFile;
    m_spSelectEffect = LoadNifNode(path.c_str(), effect) ? effect.Get() : nullptr;
    g_pkContactRoom = this;
    return 1;
}

namespace {

// The geometries below an object, depth first through its nodes, with their texturing.
template <typename Visit>
void ForEachTexturedGeometry(NiAVObject* pkObject, const Visit& visit) {
    if (auto* geometry = NiDynamicCast<NiGeometry>(pkObject)) {
        if (auto* texturing = static_cast<NiTexturingProperty*>(geometry->GetProperty(NiProperty::TEXTURING))) {
            visit(*texturing);
        }
        return;
    }
    if (auto* node = NiDynamicCast<NiNode>(pkObject)) {
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
            if (NiAVObject* child = node->GetAt(i)) {
                ForEachTexturedGeometry(child, visit);
            }
        }
    }
}

// The first geometry's glow map of the effect; null when it has none.
const NiTexturingProperty::Map* SelectGlowMap(NiAVObject* pkEffect) {
    const NiTexturingProperty::Map* glow = nullptr;
    bool first = true;
    // The walk cannot be stopped from the visitor, so the flag makes later geometries do nothing.
    // A first textured geometry without a glow map gives null even when a later one has one.
    ForEachTexturedGeometry(pkEffect, [&](NiTexturingProperty& texturing) {
        if (first) {
            glow = texturing.GetGlowMap();
            first = false;
        }
    });
    return glow;
}

} // namespace

bool MiniHouseRoom::AddGlow(NiAVObject* pkEffect, NiAVObject* pkModel) {
    const NiTexturingProperty::Map* glow = pkEffect ? SelectGlowMap(pkEffect) : nullptr;
    if (!glow || !pkModel || !pkEffect->GetObjectByName(kSelectEffectNode)) {
        return false;
    }
    ForEachTexturedGeometry(pkModel, [glow](NiTexturingProperty& texturing) {
        texturing.SetGlowMap(new NiTexturingProperty::Map(*glow));
        texturing.UpdateHasMapsFlag(texturing.GetGlowMap());
    });
    pkModel->UpdateProperties();
    return true;
}

void MiniHouseRoom::RemoveGlow(NiAVObject* pkModel) {
    if (!pkModel) {
        return;
    }
    ForEachTexturedGeometry(pkModel, [](NiTexturingProperty& texturing) {
        texturing.SetGlowMap(nullptr);
        texturing.UpdateHasMapsFlag(nullptr);
    });
    pkModel->UpdateProperties();
}

// A repeated id leaves the glow alone but sets the click state back to 1. The glow must leave the
// previous piece before m_usSelected is overwritten, since that id tells which piece carries it.
void MiniHouseRoom::SelectObject(std::uint16_t usId) {
    if (usId != m_usSelected) {
        if (const mhObject* previous = FindObject(m_usSelected)) {
            RemoveGlow(previous->GetModel());
        }
        if (const mhObject* next = FindObject(usId)) {
            AddGlow(m_spSelectEffect, next->GetModel());
        }
    }
    m_usSelected = usId;
    m_iClickState = usId == 0xFFFF ? 0 : 1;
}

void MiniHouseRoom::MakeLights() {
    m_kLights.clear();
    for (const RoomLightSpec& spec : kRoomLights) {
        NiAmbientLightPtr light = new NiAmbientLight;
        light->SetName(spec.m_pcName);
        light->SetAmbientColor(spec.m_kColour);
        light->SetDiffuseColor(spec.m_kColour);
        light->SetSpecularColor(spec.m_kColour);
        light->SetDimmer(1.0f);
        platform::Log(platform::LogLevel::Debug, "%s", spec.m_pcLine);
        m_kLights.emplace(spec.m_pcName, light);
    }
}

NiAmbientLight* MiniHouseRoom::FindLight(std::string_view name) const {
    const auto it = m_kLights.find(name);
    return it == m_kLights.end() ? nullptr : it->second.Get();
}

// Leaves the node under one of the room's lights: the others let go of it first, then the chosen
// one takes it.
bool MiniHouseRoom::ApplyLight(NiNode* pkNode, std::string_view name) {
    NiAmbientLight* chosen = FindLight(name);
    if (!chosen || !pkNode) {
        return false;
    }
    for (const auto& [lightName, light] : m_kLights) {
        if (light != chosen) {
            light->RemoveAffectedNode(pkNode);
        }
    }
    bool affected = false;
    // Looks for the node so that choosing the same light again, as repeated TestPlacement calls
    // do, does not add it twice. GetNext also moves the position on.
    for (auto it = chosen->GetAffectedNodeList().GetHeadPos(); it && !affected;) {
        affected = chosen->GetAffectedNodeList().GetNext(it) == pkNode;
    }
    if (!affected) {
        chosen->AddAffectedNode(pkNode);
    }
    pkNode->UpdateEffects();
    pkNode->UpdateProperties();
    return true;
}

// Returns 1 on success, also for a model without volumes, 10 when a number in the run has no
// object and 11 when a volume has no collision data. The failures leave before the model is
// registered.
int MiniHouseRoom::AddObjectCollision(NiAVObject* pkModel) {
    const int count = MiniHouseRoomShell::CountNumbered(pkModel, "CollNode");
    for (int i = 0; i < count; ++i) {
        NiAVObject* volume = pkModel->GetObjectByName(VolumeName(i).c_str());
        if (!volume) {
            return 10;
        }
        auto* data = NiDynamicCast<NiCollisionData>(volume->GetCollisionObject());
        if (!data) {
            return 11;
        }
        data->SetCollideCallback(&RoomContact);
    }
    // One record per model: the group's walk reaches every volume below it, so a record
    // per volume would only test the same pairs again (five volumes a piece made the
    // group test each pair 25 times), and a model registers at most once.
    if (count > 0) {
        // Taken out first so that a repeated call leaves one record instead of two.
        m_kCollision.Remove(pkModel);
        m_kCollision.AddCollidee(pkModel, false, -1, 1);
    }
    return 1;
}

void MiniHouseRoom::RemoveObjectCollision(NiAVObject* pkModel) {
    m_kCollision.Remove(pkModel);
}

void MiniHouseRoom::AddMovingCollision(NiAVObject* pkClone) {
    if (!pkClone || m_kMovingVolumes.contains(pkClone)) {
        return;
    }
    int renamed = 0;
    for (int i = 0; i < 100; ++i) {
        NiAVObject* volume = pkClone->GetObjectByName(VolumeName(i).c_str());
        if (!volume) {
            // The numbering has to run without gaps: with 0, 1 and 3 present, only two volumes are
            // renamed.
            break;
        }
        // NoteContact ignores two equal names. With the prefix, volume 0 of the clone is
        // "PickCollNode000" and its contact with a placed piece's "CollNode000" counts; without it
        // that pair would be dropped.
        volume->SetName(("Pick" + VolumeName(i)).c_str());
        if (auto* data = NiDynamicCast<NiCollisionData>(volume->GetCollisionObject())) {
            data->SetCollideCallback(&RoomContact);
        }
        ++renamed;
    }
    // One collider record for the clone, as for the placed pieces.
    if (renamed > 0) {
        m_kCollision.AddCollider(pkClone, false, -1, 1);
    }
    // Stored also for 0, which marks the clone as handled and tells RemoveMovingCollision that
    // there is no collider to take out.
    m_kMovingVolumes[pkClone] = renamed;
}

void MiniHouseRoom::RemoveMovingCollision(NiAVObject* pkClone) {
    const auto it = m_kMovingVolumes.find(pkClone);
    if (it == m_kMovingVolumes.end()) {
        return;
    }
    if (it->second > 0) {
        m_kCollision.RemoveCollider(pkClone);
    }
    m_kMovingVolumes.erase(it);
}

// The order matters: the old contact goes first, then the piece's world placement is brought up to
// date, and only then are collisions tested and a light chosen. A null light leaves the highlight
// root lit as it was.
void MiniHouseRoom::TestPlacement(float fTime) {
    ResetContact();
    if (m_spPlacing) {
        m_spPlacing->Update(fTime);
        m_kCollision.FindCollisions(0.0f);
    }
    if (const char* light = ChoosePlacementLight(); light && m_spHighlightRoot) {
        ApplyLight(m_spHighlightRoot, light);
    }
}

void MiniHouseRoom::Release() {
    // Another room may have taken the pointer over with its own Init, and must keep it.
    if (g_pkContactRoom == this) {
        g_pkContactRoom = nullptr;
    }
    m_kCollision.RemoveAll();
    m_kMovingVolumes.clear();
    // The nodes are taken off the lights while both are still held; the resets further down drop
    // the pointers this needs.
    for (const auto& [name, light] : m_kLights) {
        for (NiNode* node : {m_spRoomNode.Get(), m_spHighlightRoot.Get()}) {
            if (node) {
                light->RemoveAffectedNode(node);
            }
        }
    }
    m_kLights.clear();
    m_spSelectEffect = nullptr;
    // The pieces' effect states forget the lights, and the room leaves the scene.
    for (NiNode* node : {m_spRoomNode.Get(), m_spHighlightRoot.Get()}) {
        if (node) {
            node->UpdateEffects();
            // The root the field scene made for the house holds both (FieldScene::EnterMiniHouse).
            NiNodePtr room = node->GetParent();
            // Both nodes can share this parent. The first pass detaches it, after which its own
            // parent is null and the second pass leaves it alone; the smart pointer holds it
            // through the detach.
            if (room && room->GetName() && std::string_view(room->GetName()) == kRoomRootName && room->GetParent()) {
                room->GetParent()->DetachChild(room);
            }
        }
    }
    m_spHighlightRoot = nullptr;
    m_iContact = 0;
    m_spSceneRoot = nullptr;
    m_spPlacing = nullptr;
    m_spRoomNode = nullptr;
    m_kObjects.clear();
    m_kFurniture.clear();
    m_kModels.clear();
    m_kController.Reset();
    m_bNewPlacement = false;
    m_bInMiniHouse = false;
    m_iMode = 0;
    m_iMouseMode = 0;
    m_iEditState = 0;
    m_usSelected = m_usHighlighted = m_usPicked = 0xFFFF;
    m_iClickState = 0;
    m_kPlacingKindText.clear();
    SetPlacingRoomPart(nullptr);
    m_kUseTarget = {};
    m_kPreviousUse = {};
    m_kVisitors.clear();
    m_iPendingState = 1;
    m_usPendingStateId = 0xFFFF;
}

// The node entry and the scene link are removed while the piece still exists, since the model is
// reached through it; erasing the furniture entry then destroys the piece. An unknown id changes
// nothing and gives false.
bool MiniHouseRoom::EraseObject(std::uint16_t usId) {
    const auto it = m_kFurniture.find(usId);
    if (it == m_kFurniture.end()) {
        return false;
    }
    if (NiNode* model = it->second->GetModel()) {
        m_kObjects.erase(model);
        if (NiNode* parent = model->GetParent()) {
            parent->DetachChild(model);
        }
    }
    if (m_usSelected == usId) {
        m_usSelected = 0xFFFF;
        m_iClickState = 0;
    }
    m_kFurniture.erase(it);
    return true;
}

void MiniHouseRoom::ReleaseSeat(std::uint16_t usHandle) {
    for (auto& [id, object] : m_kFurniture) {
        if (object->FindSeatOf(usHandle) != mhObject::kNoSeat) {
            object->LeaveSeat(usHandle);
            return;
        }
    }
}

// Clicks on piece 5 give 1 and then 2, and further ones stay at 2; a click on nothing (0xFFFF)
// clears the selection and gives 0. The portal id changes nothing and returns the current state.
int MiniHouseRoom::ClickObject(std::uint16_t usId) {
    if (usId == kPortalObjectId) {
        return m_iClickState;
    }
    if (usId != 0xFFFF && usId == m_usSelected) {
        m_iClickState = 2;
    } else {
        SelectObject(usId);
    }
    return m_iClickState;
}

void MiniHouseRoom::SetUseTarget(std::uint16_t usObjectId, std::uint8_t ucPosition, std::uint8_t ucKind) {
    m_kPreviousUse = m_kUseTarget;
    m_kUseTarget = {usObjectId, ucPosition, ucKind};
}

namespace {

// The "ActPos" nodes below the node, depth first.
void CollectActPositions(NiAVObject* pkObject, std::vector<NiAVObject*>& kFound) {
    if (!pkObject) {
        return;
    }
    if (const char* name = pkObject->GetName(); name && std::strncmp(name, "ActPos", 6) == 0) {
        kFound.push_back(pkObject);
    }
    if (auto* node = NiDynamicCast<NiNode>(pkObject)) {
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
            CollectActPositions(node->GetAt(i), kFound);
        }
    }
}

} // namespace

std::uint8_t MiniHouseRoom::FindNearestActPos(const mhObject& kObject, const NiPoint3& kPoint) {
    std::vector<NiAVObject*> positions;
    CollectActPositions(kObject.GetModel(), positions);
    // The position nearest to the clicked point wins; the first found keeps a tie.
    const NiAVObject* best = nullptr;
    float bestDistance = 0.0f;
    for (const NiAVObject* position : positions) {
        const float distance = (position->GetWorldTranslate() - kPoint).Length();
        if (!best || distance < bestDistance) {
            best = position;
            bestDistance = distance;
        }
    }
    // Skips the six letters of "ActPos", so "ActPos03" gives 3. A result of 0 can mean either no
    // position at all or one numbered 0.
    return best ? static_cast<std::uint8_t>(std::atoi(best->GetName() + 6)) : 0;
}

std::uint8_t MiniHouseRoom::ChooseSeat(std::uint16_t usObjectId, std::uint16_t usHandle,
                                       std::uint8_t ucWanted) const {
    const mhObject* object = FindObject(usObjectId);
    if (!object) {
        return mhObject::kNoSeat;
    }
    // The wanted seat is also granted when this handle already holds it, so asking again does not
    // move the sitter.
    if (object->IsSeatFree(ucWanted) || object->SeatOccupant(ucWanted) == usHandle) {
        return ucWanted;
    }
    const DataRow row = FindMiniHouseFurnitureOfItem(object->GetItemId());
    const std::uint8_t ucSeats = row ? row.U8(MiniHouseFurnitureRow::kSeatCountOffset) : 0;
    for (std::uint8_t ucSeat = 0; ucSeat < ucSeats; ++ucSeat) {
        if (object->IsSeatFree(ucSeat)) {
            return ucSeat;
        }
    }
    return mhObject::kNoSeat;
}

void MiniHouseRoom::ReserveSeat(std::uint16_t usObjectId, std::uint8_t ucPosition, std::uint16_t usHandle) {
    if (mhObject* object = FindObject(usObjectId)) {
        object->TakeSeat(ucPosition, usHandle);
    }
}

void MiniHouseRoom::BeginTurn(std::int32_t iX, std::int32_t iY, const NiPoint3& kPoint) {
    m_iTurnX = iX;
    m_iTurnY = iY;
    m_kTurnPoint = kPoint;
}

void MiniHouseRoom::TurnPlacing(std::int32_t iDeltaX) {
    if (!m_spPlacing || iDeltaX == 0) {
        return;
    }
    NiMatrix3 turn;
    // A move to the left turns the piece positively.
    turn.MakeZRotation(-static_cast<float>(iDeltaX) * kTurnPerPixel);
    // Multiplied from the left, the turn comes after the piece's present rotation and so runs
    // about the parent's Z axis. A move of -10 pixels turns by 10 * kTurnPerPixel.
    m_spPlacing->SetRotate(turn * m_spPlacing->GetRotate());
}

void MiniHouseRoom::Update(float fTime) {
    // The pieces' animations; of those whose disappear animation has ended the first (by
    // object id) leaves the room, one a frame.
    std::uint16_t gone = mhObject::kNone;
    for (const auto& [id, piece] : m_kFurniture) {
        if (piece->Update(fTime) == mhObjAniActor::kDisappeared && gone == mhObject::kNone) {
            gone = id;
        }
    }
    // Erased after the loop, because removing the entry inside it would invalidate the iterator
    // the loop stands on.
    if (gone != mhObject::kNone) {
        EraseObject(gone);
    }
    for (NiNode* node : {m_spRoomNode.Get(), m_spHighlightRoot.Get()}) {
        if (node) {
            node->Update(fTime);
        }
    }
}

void MiniHouseRoom::RegisterObject(NiAVObject* pkNode, std::uint16_t usId) {
    if (pkNode) {
        m_kObjects[pkNode] = usId;
    }
}

// Climbs from the node towards the root and stops at the nearest object, the node included, that
// is registered or bears a root name. The node map is asked first at each step.
std::uint16_t MiniHouseRoom::FindObjectByNode(NiAVObject* pkNode) const {
    for (const NiAVObject* object = pkNode; object; object = object->GetParent()) {
        const auto it = m_kObjects.find(object);
        if (it != m_kObjects.end()) {
            return it->second;
        }
        // A piece's model root carries its root name ("Rooot@<id>"); the piece is the one
        // whose shown model carries that very name.
        const char* name = object->GetName();
        // A root name settles the search: if no piece shows a model of that name the answer is
        // 0xFFFF, without looking further up.
        if (name && std::string_view(name).substr(0, mhObject::kRootPrefix.size()) == mhObject::kRootPrefix) {
            for (const auto& [id, piece] : m_kFurniture) {
                const NiNode* model = piece->GetModel();
                if (model && model->GetName() && std::string_view(model->GetName()) == name) {
                    return id;
                }
            }
            return 0xFFFF;
        }
    }
    return 0xFFFF;
}

// The first piece of an id wins: a second one is destroyed with the argument and the kept piece
// returned, so the caller must go on with the result, not with its own pointer.
mhObject* MiniHouseRoom::AddObject(std::unique_ptr<mhObject> pkObject) {
    if (!pkObject) {
        return nullptr;
    }
    const std::uint16_t id = pkObject->GetObjectId();
    if (mhObject* kept = FindObject(id)) {
        return kept;
    }
    mhObject* added = pkObject.get();
    m_kFurniture.emplace(id, std::move(pkObject));
    return added;
}

mhObject* MiniHouseRoom::FindObject(std::uint16_t usId) const {
    const auto it = m_kFurniture.find(usId);
    return it == m_kFurniture.end() ? nullptr : it->second.get();
}

mhObject* MiniHouseRoom::FindObjectOfNode(NiAVObject* pkNode) const {
    const std::uint16_t id = FindObjectByNode(pkNode);
    return id == 0xFFFF ? nullptr : FindObject(id);
}

// Gathers contacts into one state: 0 none, 1 only contacts without a character, 2 only contacts
// with one, 3 both. From 0, two furniture volumes touching give 1 and a character contact after
// that gives 3, which further contacts do not change. Equal names and pairs of characters are not
// counted.
void MiniHouseRoom::NoteContact(const char* pcFirst, const char* pcSecond) {
    if (!pcFirst || !pcSecond) {
        return;
    }
    const std::string_view first = pcFirst;
    const std::string_view second = pcSecond;
    if (first == second) {
        return;
    }
    constexpr std::string_view kMain = "_CharZarun_";
    constexpr std::string_view kOther = "_CharZarun_Other_";
    bool bCharacter = false;
    if (first == kMain || first == kOther) {
        if (second == kMain || second == kOther) {
            return;
        }
        bCharacter = true;
    } else {
        bCharacter = second == kMain || second == kOther;
    }
    if (bCharacter) {
        m_iContact = (m_iContact == 0 || m_iContact == 2) ? 2 : 3;
    } else {
        m_iContact = (m_iContact == 0 || m_iContact == 1) ? 1 : 3;
    }
}

// States 2 and 3, and 1 without a piece being placed, choose no light.
const char* MiniHouseRoom::ChoosePlacementLight() const {
    if (m_iContact == 0) {
        return m_iMouseMode == kRepairMouseMode ? kLightRepair : kLightMoveOk;
    }
    if (m_iContact == 1 && m_spPlacing) {
        return kLightMoveNo;
    }
    return nullptr;
}
