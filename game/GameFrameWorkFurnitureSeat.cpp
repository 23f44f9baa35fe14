// The walk to a mini-house furniture piece and its use (interaction 7): the main character
// takes a free action position of the piece the room's use target names, walks to the
// piece's "ActPos" node of that position and, once there, asks the server to be seated.

#include "game/GameFrameWork.h"

#include "actors/MainChar.h"
#include "data/ItemInfoTab.h"
#include "data/MiniHouseTables.h"
#include "data/TextData.h"
#include "world/FieldScene.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr std::uint32_t kSeatDepartment = 35;
constexpr std::uint32_t kSeatSitCommand = 98;
// No free action position on the piece (TextData2).
constexpr std::uint32_t kNoFreeSeatText = 0x5A935C05;
// Closer than this (over the ground) the character is set onto the position at once.
constexpr float kSeatSnapDistance = 1.5f;

// The piece's node of the action position ("ActPos00", "ActPos01", ...), or null.
NiAVObject* FurnitureActPosNode(const mhObject& kObject, std::uint8_t ucPosition) {
    NiNode* pkModel = kObject.GetModel();
    if (!pkModel) {
        return nullptr;
    }
    char acName[16];
    std::snprintf(acName, sizeof(acName), "ActPos%02u", static_cast<unsigned>(ucPosition));
    return pkModel->GetObjectByName(acName);
}

void SeatGroundHeight(NiPoint3& kPoint) {
    float z = kPoint.z;
    if (FieldScene::Instance().GetGroundHeight(kPoint.x, kPoint.y, z)) {
        kPoint.z = z;
    }
}

} // namespace

void GameFrameWork::SendFurnitureSit(std::uint16_t usObjectId, std::uint8_t ucPosition, std::uint8_t ucKind) {
    const std::uint8_t aucBody[4] = {static_cast<std::uint8_t>(usObjectId), static_cast<std::uint8_t>(usObjectId >> 8),
                                     ucPosition, ucKind};
    SendZoneMessage(kSeatDepartment, kSeatSitCommand, aucBody, sizeof(aucBody));
}

void GameFrameWork::UseFurnitureActPos() {
    MainChar* main = g_pkMainChar;
    if (!main) {
        return;
    }
    FieldScene& scene = FieldScene::Instance();
    MiniHouseRoom& room = scene.GetMiniHouse();
    if (!room.IsInMiniHouse() || main->GetJump().IsJumping()) {
        main->SetInteraction(0);
        return;
    }
    const MiniHouseRoom::FurnitureUse kUse = room.GetUseTarget();
    const mhObject* object = room.FindObject(kUse.m_usObjectId);
    const DataRow row = object ? FindMiniHouseFurniture(GetItemInfo(object->GetItemId()).GetIndexName()) : DataRow{};
    if (!object || !row) {
        main->SetInteraction(0);
        return;
    }
    const std::uint8_t ucSeat = room.ChooseSeat(kUse.m_usObjectId, main->GetHandle(), kUse.m_ucPosition);
    if (ucSeat == mhObject::kNoSeat) {
        ShowSystemMessage(TextData2::GetText(kNoFreeSeatText));
        main->SetInteraction(0);
        return;
    }
    room.ReserveSeat(kUse.m_usObjectId, ucSeat, main->GetHandle());
    const NiAVObject* node = FurnitureActPosNode(*object, ucSeat);
    if (!node) {
        main->SetInteraction(0);
        return;
    }
    NiPoint3 seat = node->GetWorldTranslate();
    if (row.U8(MiniHouseFurnitureRow::kGroundFlagOffset) != 0) {
        SeatGroundHeight(seat);
    }
    // Still using another piece or position: get up first; the walk follows next frame.
    const MiniHouseRoom::FurnitureUse& kInUse = room.GetPreviousUse();
    if (main->GetActionState() != 0 && (ucSeat != kInUse.m_ucPosition || kUse.m_usObjectId != kInUse.m_usObjectId)) {
        main->SetActionState(0);
        return;
    }
    const NiPoint3 here = *main->GetNodePosition();
    if (here != seat) {
        const float dx = here.x - seat.x;
        const float dy = here.y - seat.y;
        if (std::sqrt(dx * dx + dy * dy) <= kSeatSnapDistance) {
            // The heading stays (a copy: setting it rewrites the one read): the seat
            // turns the character when the server seats it.
            const NiPoint3 heading = *main->GetHeadingVector();
            main->SetPositionAndHeading(seat, heading);
        } else {
            SeatGroundHeight(seat);
            ApproachPoint(seat, 0.0f, 7);
            main->SetInteraction(0);
        }
        return;
    }
    if (kUse.m_usObjectId != mhObject::kNone) {
        main->SuspendAction();
    }
    SendFurnitureSit(kUse.m_usObjectId, ucSeat, kUse.m_ucKind);
    main->SetInteraction(0);
}
