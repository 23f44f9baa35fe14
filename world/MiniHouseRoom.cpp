#include "world/MiniHouseRoom.h"

#include "data/MiniHouseTables.h"

int MiniHouseRoom::Init(NiNode* pkSceneRoot) {
    if (!pkSceneRoot) {
        return 2;
    }
    m_spSceneRoot = pkSceneRoot;
    return 1;
}

void MiniHouseRoom::Release() {
    m_spSceneRoot = nullptr;
    m_spPlacing = nullptr;
    m_spRoomNode = nullptr;
    m_kObjects.clear();
    m_kFurniture.clear();
    m_kController.Reset();
    m_bNewPlacement = false;
    m_bInMiniHouse = false;
    m_iMode = 0;
    m_iMouseMode = 0;
    m_iEditState = 0;
    m_usSelected = m_usHighlighted = m_usPicked = 0xFFFF;
    m_kPlacingKindText.clear();
    SetPlacingRoomPart(nullptr);
    m_kUseTarget = {};
    m_kPreviousUse = {};
}

void MiniHouseRoom::SetUseTarget(std::uint16_t usObjectId, std::uint8_t ucPosition, std::uint8_t ucKind) {
    m_kPreviousUse = m_kUseTarget;
    m_kUseTarget = {usObjectId, ucPosition, ucKind};
}

std::uint8_t MiniHouseRoom::ChooseSeat(std::uint16_t usObjectId, std::uint16_t usHandle,
                                       std::uint8_t ucWanted) const {
    const mhObject* object = FindObject(usObjectId);
    if (!object) {
        return mhObject::kNoSeat;
    }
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
    turn.MakeZRotation(static_cast<float>(iDeltaX) * kTurnPerPixel);
    m_spPlacing->SetRotate(turn * m_spPlacing->GetRotate());
}

void MiniHouseRoom::Update(float fTime) {
    if (m_spRoomNode) {
        m_spRoomNode->Update(fTime);
    }
}

void MiniHouseRoom::RegisterObject(NiAVObject* pkNode, std::uint16_t usId) {
    if (pkNode) {
        m_kObjects[pkNode] = usId;
    }
}

std::uint16_t MiniHouseRoom::FindObjectByNode(NiAVObject* pkNode) const {
    for (const NiAVObject* object = pkNode; object; object = object->GetParent()) {
        const auto it = m_kObjects.find(object);
        if (it != m_kObjects.end()) {
            return it->second;
        }
    }
    return 0xFFFF;
}

mhObject* MiniHouseRoom::AddObject(std::unique_ptr<mhObject> pkObject) {
    if (!pkObject) {
        return nullptr;
    }
    const std::uint16_t id = pkObject->GetObjectId();
    if (mhObject* kept = FindObject(id)) {
        return kept;
    }
    RegisterObject(pkObject->GetModel(), id);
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
