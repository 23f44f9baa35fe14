// The mini house's share of the game screen's mouse: clicks in the room (picking an
// object up, confirming a placement, the question of a fixed object), and the held
// furniture turned with left Ctrl, moved with Ctrl and Alt or following the cursor where
// the room part it stands in allows its kind.

#include "game/GameFrameWork.h"

#include "data/TextData.h"
#include "engine/devices/InputKeyCode.h"
#include "engine/devices/NiInputKeyboard.h"
#include "game/GameServices.h"
#include "game/MiniHouseWinViews.h"
#include "ui/MsgBox.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"
#include "world/FieldScene.h"

#include <string_view>

namespace {

// The room click's codes: a placement committed or refused, an object that ends the
// editing, a fixed object (asks first).
constexpr std::int32_t kRoomRefused = 5;
constexpr std::int32_t kRoomCommitted = 6;
constexpr std::int32_t kRoomDone = 7;
constexpr std::int32_t kRoomTaken = 8;
constexpr std::int32_t kRoomQuestion = 9;
// The mini-house mouse modes that move the held furniture.
constexpr int kMoveHeldMode = 3;
constexpr int kFloorOnlyMode = 5;
// Kind texts shorter than this name no placeable kind.
constexpr std::size_t kMinKindText = 6;

struct RoomKeys {
    bool m_bCtrl = false;
    bool m_bCtrlBefore = false;
    bool m_bAlt = false;
};

RoomKeys ReadRoomKeys() {
    RoomKeys keys;
    const RkWinMgr* windows = RkWinMgr::GetInstance();
    const NiInputKeyboard* keyboard = windows ? windows->GetKeyboard() : nullptr;
    if (keyboard) {
        keys.m_bCtrl = keyboard->KeyIsDown(KEY_LCONTROL);
        keys.m_bCtrlBefore = (keys.m_bCtrl && !keyboard->KeyWentDown(KEY_LCONTROL)) ||
                             keyboard->KeyWasReleased(KEY_LCONTROL);
        keys.m_bAlt = keyboard->KeyIsDown(KEY_LMENU);
    }
    return keys;
}

bool StartsWith(std::string_view text, std::string_view word) {
    return text.substr(0, word.size()) == word;
}

} // namespace

bool GameFrameWork::HandleRoomEditMouse(std::int32_t iPickResult, const NiPoint3& kOrigin,
                                        const NiPoint3& kDirection, std::int32_t& iClickCode,
                                        NiPoint3& kPoint) {
    FieldScene& scene = FieldScene::Instance();
    MiniHouseRoom& room = scene.GetMiniHouse();
    const int mode = room.GetMouseMode();
    RkWin::Bool& press = RkWin::ms_kLButtonPressed;
    if (mode == 0) {
        return false;
    }
    if (mode < 0) {
        if (!press.IsSet()) {
            return false;
        }
        return scene.PickMiniHouseClick(kOrigin, kDirection, iClickCode, kPoint) == kRoomTaken;
    }
    IMouseControlView* control = GetView<IMouseControlView>(GameWinSlot::MHMouseControlWin);
    const auto setMode = [control](int iMode) {
        if (control) {
            control->SetMode(iMode);
        }
    };
    if (control) {
        control->PlaceAtCursor(RkWin::ms_iMouseX, RkWin::ms_iMouseY);
    }
    std::int32_t code = iPickResult;
    if (press.IsSet()) {
        code = scene.PickMiniHouseClick(kOrigin, kDirection, iClickCode, kPoint);
        // A click in the room selects the piece under it; a second one offers its effect.
        if (mode == MiniHouseRoom::kPickMouseMode && !room.GetPlacing()) {
            ClickMiniHouseFurniture(code == kRoomTaken ? room.FindObject(room.GetHighlighted()) : nullptr);
        }
        if (code == kRoomCommitted || code == kRoomDone) {
            setMode(0);
            if (code == kRoomDone) {
                return true;
            }
        } else if (code == kRoomQuestion) {
            if (MsgBox* box = ShowMsgBoxModal(2, "%s", {FormatArg(TextData2::GetText(kRoomEditQuestionText))})) {
                MsgBoxMessage answer;
                answer.m_iKind = kRoomEditAnswerMessage;
                box->SetTargets(this, &answer, nullptr);
            }
        }
    }
    if (!room.GetPlacing() || code == kRoomRefused) {
        return false;
    }
    const RoomKeys keys = ReadRoomKeys();
    if (keys.m_bCtrl && keys.m_bAlt) {
        MoveHeldFurniture(kPoint);
    } else if (keys.m_bCtrl && !keys.m_bCtrlBefore) {
        room.BeginTurn(RkWin::ms_iMouseX, RkWin::ms_iMouseY, kPoint);
        setMode(1);
    } else if (keys.m_bCtrl) {
        room.TurnPlacing(RkWin::ms_iMouseDX);
    } else if (keys.m_bCtrlBefore) {
        if (const auto& warp = GetGameServices().m_kSetCursorPos) {
            warp(room.GetTurnStartX(), room.GetTurnStartY());
        }
        setMode(0);
    } else {
        MoveHeldFurniture(kPoint);
    }
    return false;
}

void GameFrameWork::MoveHeldFurniture(const NiPoint3& kPoint) {
    MiniHouseRoom& room = FieldScene::Instance().GetMiniHouse();
    NiAVObject* held = room.GetPlacing();
    if (!held || held->GetTranslate() == kPoint) {
        return;
    }
    const std::string_view kind = room.GetPlacingKindText();
    if (kind.size() < kMinKindText) {
        return;
    }
    bool allowed = false;
    if (room.GetMouseMode() == kMoveHeldMode) {
        const MiniHouseRoom::RoomPartFlags* part = room.GetPlacingRoomPart();
        if (!part) {
            return;
        }
        allowed = StartsWith(kind, "Floor")  ? part->m_ucFloor == 1
                  : StartsWith(kind, "Wall") ? part->m_ucWall == 1
                  : StartsWith(kind, "Roof") ? part->m_ucRoof == 1
                                             : false;
    } else if (room.GetMouseMode() == kFloorOnlyMode) {
        allowed = StartsWith(kind, "Floor");
    }
    if (allowed) {
        held->SetTranslate(kPoint);
    }
}
