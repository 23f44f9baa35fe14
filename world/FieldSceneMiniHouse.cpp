// The furniture of the mini-house room as the game screen handles it: adding a piece,
// finding it by id or along the mouse ray, and starting or cancelling the move of a piece.

#include "world/FieldScene.h"

#include "data/MiniHouseTables.h"
#include "world/WdABVPicking.h"

int FieldScene::AddMiniHouseFurniture(std::uint16_t usObjectId, std::uint16_t usItemId,
                                      const NiPoint3& kPosition, float fAngle,
                                      std::uint8_t ucState, bool) {
    if (!FindMiniHouseFurnitureOfItem(usItemId)) {
        return 0;
    }
    mhObject* object = m_kMiniHouse.FindObject(usObjectId);
    if (!object) {
        // The piece's model file comes with the room's model cache; until then the piece
        // is its (empty) root node, which still carries its place and its name.
        auto made = std::make_unique<mhObject>();
        made->Init(usObjectId, usItemId, new NiNode);
        object = m_kMiniHouse.AddObject(std::move(made));
        NiNode* parent = m_kMiniHouse.GetRoomNode() ? m_kMiniHouse.GetRoomNode() : GetHouseObjectRoot();
        if (object && parent) {
            parent->AttachChild(object->GetModel());
        }
    }
    if (!object) {
        return 0;
    }
    object->SetPosition(kPosition);
    object->SetRotation(fAngle);
    object->SetState(ucState);
    return 1;
}

mhObject* FieldScene::FindMiniHouseObject(std::uint16_t usObjectId) const {
    return m_kMiniHouse.FindObject(usObjectId);
}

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
    ClearMiniHouseSelection();
    m_kMiniHouse.SetMouseMode(MiniHouseRoom::kMoveMouseMode);
    m_kMiniHouse.SetNewPlacement(bNewPlacement);
    m_kMiniHouse.SetPlacing(object->GetModel());
    m_kMiniHouse.SetPlacingKindText(row.Text(Row::kKindOffset, Row::kKindSize));
    m_kMiniHouse.PickObject(object->GetObjectId(), MiniHouseRoom::kMoveMouseMode);
    return 1;
}

int FieldScene::ClearMiniHouseSelection() {
    m_kMiniHouse.ClearSelection();
    m_kMiniHouse.SetNewPlacement(false);
    if (m_kMiniHouse.GetMouseMode() == MiniHouseRoom::kMoveMouseMode) {
        m_kMiniHouse.SetMouseMode(MiniHouseRoom::kPickMouseMode);
    }
    return 1;
}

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
