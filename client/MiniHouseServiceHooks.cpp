// The mini house's answers to the sight messages, the main character and the request
// frame: the houses standing in the field, whether the player is in a house, a character
// leaving the room's sight, the main character leaving its seat, the room's requests
// on the zone connection, and the furniture repair's reply.

#include "client/ServiceHooks.h"
#include "client/ServiceHookTables.h"

#include "actors/MainChar.h"
#include "data/ByteFields.h"
#include "data/ItemContainer.h"
#include "effects/EffectMgr.h"
#include "game/GameFrameWork.h"
#include "game/GameServices.h"
#include "game/ItemServices.h"
#include "game/MiniHouseEntrances.h"
#include "game/RequestFrame.h"
#include "game/SightServices.h"
#include "world/FieldScene.h"
#include "ui/RkWinMgr.h"
#include "minihouse/mhObject.h"
#include "windows/minihouse/mhJoinWin.h"
#include "windows/minihouse/mhRepairObjWin.h"
#include "windows/minihouse/mhSettingWin.h"
#include "world/WorldServices.h"

#include <string>

namespace {

constexpr std::uint32_t kMiniHouseDepartment = 35;
// The brief information's mini-house record.
constexpr std::size_t kBriefHouseRecord = 64;

MiniHouseRoom& Room() {
    return FieldScene::Instance().GetMiniHouse();
}

bool InMiniHouse() {
    return Room().IsInMiniHouse() || Room().GetMouseMode() != 0;
}

// The house's entrance form, when the game screen has one.
mhJoinWin* EntranceForm() {
    const RkWinMgr* windows = RkWinMgr::GetInstance();
    return windows ? dynamic_cast<mhJoinWin*>(windows->FindWindowByName("mhJoinWin")) : nullptr;
}

// The house's settings page while it is on show.
mhSettingWin* SettingsPage() {
    const RkWinMgr* windows = RkWinMgr::GetInstance();
    auto* page = windows ? dynamic_cast<mhSettingWin*>(windows->FindWindowByName("mhSettingWin")) : nullptr;
    return page && page->IsShown() ? page : nullptr;
}

} // namespace

void InstallMiniHouseServiceHooks() {
    SightServices& sight = GetSightServices();
    sight.m_kAddMiniHouseObject = [](const std::uint8_t* record) {
        MiniHouseEntrances::Instance().Add(record, kBriefHouseRecord);
    };
    sight.m_kRemoveMiniHouseObject = [](std::uint16_t id) { MiniHouseEntrances::Instance().Remove(id); };
    sight.m_kInMiniHouse = &InMiniHouse;
    sight.m_kLeaveMiniHouse = [](Char& actor) {
        FieldScene& scene = FieldScene::Instance();
        scene.RemoveMiniHouseVisitor(actor.GetHandle());
        scene.ReleaseSeat(actor.GetHandle());
    };
    RequestFrame::SetMiniHouseQuery(&InMiniHouse);
    GetWorldServices().m_kSendMiniHouse = [](std::uint32_t command, const std::uint8_t* body, std::size_t size) {
        if (GameFrameWork* game = GameFrameWork::Find()) {
            game->SendZoneMessage(kMiniHouseDepartment, command, body, static_cast<std::uint32_t>(size));
        }
    };
    // The set-up request reads the entrance form; inside a house the settings page on show
    // holds the values, set against the house's record.
    GameServices& services = GetGameServices();
    services.m_kReadMiniHouseSettings = [](MiniHouseSettings& settings) {
        if (GameFrameWork::GetMiniHouseState() > 0) {
            mhSettingWin* page = SettingsPage();
            auto* game = page ? dynamic_cast<GameFrameWork*>(page->GetOwnerFrameWork()) : nullptr;
            if (!page || !game) {
                return false;
            }
            page->Read(settings, game->GetMiniHouseRecord());
            return true;
        }
        mhJoinWin* form = EntranceForm();
        if (!form) {
            return false;
        }
        settings.m_bInMiniHouse = false;
        form->GetForm().Read(settings);
        return true;
    };
    services.m_kShowMiniHouseVisitorLimit = [](std::int32_t limit) {
        if (mhJoinWin* form = EntranceForm()) {
            form->GetForm().SetVisitors(std::to_string(limit).c_str());
        }
    };
    services.m_kCloseMiniHouseCreation = [] {
        if (mhJoinWin* form = EntranceForm()) {
            RkWinMgr::GetInstance()->Close(form);
        }
    };
    MainChar::Hooks& hooks = MainChar::GetHooks();
    // Leaving the seat: the use target is let go and the seat freed; true when the
    // character was using a piece.
    hooks.m_kLeaveSeat = [] {
        MiniHouseRoom& room = Room();
        const std::uint16_t used = room.GetUseTarget().m_usObjectId;
        if (used == mhObject::kNone) {
            return false;
        }
        if (g_pkMainChar) {
            room.ReleaseSeat(g_pkMainChar->GetHandle());
        }
        room.SetUseTarget(mhObject::kNone, room.GetUseTarget().m_ucPosition, 0);
        return true;
    };
    // An emote while seated stays on the piece when the character holds one of its seats.
    hooks.m_kFurnitureEmote = [](std::uint16_t) {
        const MiniHouseRoom& room = Room();
        const mhObject* used = room.FindObject(room.GetUseTarget().m_usObjectId);
        return used && g_pkMainChar && used->FindSeatOf(g_pkMainChar->GetHandle()) != mhObject::kNoSeat;
    };
    // The house repair's reply: the piece the repair window asked for takes its new packed
    // end date, the repair effect plays where it stands; the scene's selection is let go.
    GetItemServices().m_kRepairMiniHouseObject = [](std::uint32_t durability) {
        GameFrameWork* game = GameFrameWork::Find();
        auto* window = game ? dynamic_cast<mhRepairObjWin*>(game->GetWin(GameWinSlot::MHRepairObjWin)) : nullptr;
        const std::uint16_t objectId = window ? window->TakeAskedTarget() : mhRepairObjWin::kNoTarget;
        if (window) {
            window->ForgetObject();
        }
        FieldScene& scene = FieldScene::Instance();
        scene.GetMiniHouse().SelectObject(mhObject::kNone);
        Item* piece = objectId != mhRepairObjWin::kNoTarget ? ItemContainer::Instance().FindFurnitureByHandle(objectId)
                                                            : nullptr;
        if (!piece) {
            return false;
        }
        PutU32(piece->GetRecord().m_aucBytes + mhRepairObjWin::kPackedDateAt, durability);
        const mhObject* object = scene.FindMiniHouseObject(objectId);
        NiNode* model = object ? object->GetModel() : nullptr;
        if (EffectMgr* effects = EffectMgr::GetInstance(); effects && model) {
            effects->PlayEffectAt(mhRepairObjWin::kRepairEffect, model->GetWorldTranslate(), NiPoint3(0.0f, 1.0f, 0.0f),
                                  HookFrameTime(), 1.0f);
        }
        return true;
    };
}
