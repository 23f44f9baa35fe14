// The overhead boards and the task windows the game services reach: the boards' frame
// pass, the store signs, the clicks on them and the guild box; the guild and academy tasks'
// windows.

#include "client/ServiceHookTables.h"

#include "actors/AbStateInfectee.h"
#include "game/GameFrameWork.h"
#include "data/ItemLocation.h"
#include "game/GameServices.h"
#include "game/GuildTournamentStorage.h"
#include "game/ItemServices.h"
#include "game/ITask.h"
#include "script/ScriptServices.h"
#include "windows/guild/GTTSkillWin.h"
#include "windows/guild/GuildAcademyStorageWin.h"
#include "windows/guild/GuildAcademyTask.h"
#include "windows/guild/GuildListTask.h"
#include "windows/guild/GuildNpcMenuWin.h"
#include "windows/guild/GuildTask.h"
#include "windows/guild/GTIFlagWin.h"
#include "windows/guild/WeddingTask.h"
#include "windows/minihouse/ItemRepairTask.h"
#include "windows/guild/GuildTournamentStorageWin.h"
#include "windows/items/InvWin.h"
#include "windows/social/boards/ScreenBoardManager.h"
#include "windows/system/MiniMapWin.h"

namespace {

// The windows the guild task and the academy task hold.
RkWin* FindTaskWin(TaskWin win) {
    const GuildTask* guild = GuildTask::GetInstance();
    switch (win) {
    case TaskWin::GuildNpcMenu:
        return guild ? guild->GetNpcMenuWin() : nullptr;
    case TaskWin::TournamentSkill:
        return guild ? guild->GetTournamentSkillWin() : nullptr;
    case TaskWin::TournamentMiniSkill:
        return guild ? guild->GetTournamentMiniSkillWin() : nullptr;
    case TaskWin::TournamentStorage:
        return guild ? guild->GetTournamentStorageWin() : nullptr;
    case TaskWin::AcademyStorage: {
        const GuildAcademyTask* academy = GuildAcademyTask::GetInstance();
        return academy ? academy->GetStorageWin() : nullptr;
    }
    case TaskWin::TournamentBlueFlag:
        return GuildTask::GetFirstFlagWin();
    case TaskWin::TournamentRedFlag:
        return GuildTask::GetSecondFlagWin();
    }
    return nullptr;
}

} // namespace

// The overhead boards: their frame pass, the store signs the store messages drop, the
// click on a store sign or a guild emblem and the guild box it opens; and the inventory
// slot under the mouse.
void InstallBoardHooks(GameServices& game) {
    ScriptServices& script = GetScriptServices();
    script.m_kShowSpeech = [](std::uint16_t handle, const char* text, float seconds) {
        if (ScreenBoardManager* boards = ScreenBoardManager::GetInstance()) {
            boards->ShowSpeechTimed(handle, text ? text : "", seconds);
        }
    };
    script.m_kSetSpeechDuration = [](std::uint16_t handle, float seconds) {
        if (ScreenBoardManager* boards = ScreenBoardManager::GetInstance()) {
            boards->SetSpeechDuration(handle, seconds);
        }
    };
    game.m_kUpdateBoards = [](float time, const NiCamera* camera) {
        if (ScreenBoardManager* boards = ScreenBoardManager::GetInstance()) {
            boards->Update(time, camera);
        }
    };
    game.m_kRenderBoards = [] {
        if (ScreenBoardManager* boards = ScreenBoardManager::GetInstance()) {
            boards->Render();
        }
    };
    game.m_kShowColoredSpeech = [](std::uint16_t handle, const char* text, std::uint8_t colour,
                                   std::uint8_t frame) {
        if (ScreenBoardManager* boards = ScreenBoardManager::GetInstance()) {
            boards->ShowColoredSpeech(handle, text ? text : "", colour, frame);
        }
    };
    game.m_kRemoveStoreSign = [](std::uint16_t handle) {
        if (ScreenBoardManager* boards = ScreenBoardManager::GetInstance()) {
            boards->RemovePrivateStoreBoard(boards->FindPrivateStoreBoard(handle));
        }
    };
    game.m_kTakeNameBoardClick = [] {
        GameServices::NameBoardClick click;
        if (const ScreenBoardManager* boards = ScreenBoardManager::GetInstance()) {
            const ScreenBoardManager::BoardClick hit =
                boards->GetClickedBoard(RkWin::ms_iMouseX, RkWin::ms_iMouseY);
            click.m_bClicked = hit.m_bClicked;
            click.m_usHandle = hit.m_usHandle;
            click.m_bGuildMark = hit.m_bGuildMark;
        }
        return click;
    };
    game.m_kOpenGuildMarkBox = [](std::uint16_t handle) {
        if (GuildTask* guild = GuildTask::GetInstance()) {
            guild->OpenGuildMarkBox(handle, GameFrameWork::Find());
        }
    };
    game.m_kHoveredSlotItem = &InvWin::FindHoveredItem;
    game.m_kTaskWin = &FindTaskWin;
    game.m_kApplyBoardStyle = [] {
        if (ScreenBoardManager* boards = ScreenBoardManager::GetInstance()) {
            boards->ApplyStyleOption();
        }
    };
    // The guild task's minimap: its guild quit panel, shown by the quit-panel message and
    // by the main character's quit state (which the guild model's flag follows).
    GuildTask::GetHooks().m_kShowQuitPanel = [](bool shown) {
        if (auto* miniMap = GameSlotWin<MiniMapWin>(GameWinSlot::MiniMapWin)) {
            miniMap->ShowGuildQuitPanel(shown);
        }
    };
    // The tournament's scan points (29/243) and the main character's scan state.
    GuildTask::GetHooks().m_kClearMarkers = [] {
        if (auto* miniMap = GameSlotWin<MiniMapWin>(GameWinSlot::MiniMapWin)) {
            miniMap->RemoveAllGTIScanMarks();
        }
    };
    GuildTask::GetHooks().m_kAddMarker = [](std::uint32_t x, std::uint32_t y) {
        if (auto* miniMap = GameSlotWin<MiniMapWin>(GameWinSlot::MiniMapWin)) {
            miniMap->AddGTIScanMark(x, y);
        }
    };
    AbStateInfectee::GetHooks().m_kMiniMapScan = [](bool on) {
        if (auto* miniMap = GameSlotWin<MiniMapWin>(GameWinSlot::MiniMapWin)) {
            if (on) {
                miniMap->PlayGTIScanEffect();
            } else {
                miniMap->RemoveAllGTIScanMarks();
                miniMap->StopGTIScanEffect();
            }
        }
    };
    AbStateInfectee::GetHooks().m_kGuildQuitPanel = [](bool shown) {
        if (GuildTask* guild = GuildTask::GetInstance()) {
            guild->SetQuitPanelShown(shown);
        }
        if (auto* miniMap = GameSlotWin<MiniMapWin>(GameWinSlot::MiniMapWin)) {
            miniMap->ShowGuildQuitPanel(shown);
        }
    };
    game.m_kStartGuildTasks = [](GameFrameWork* frame) {
        if (ITask::GetRootTask()) {
            // The wedding task first, then the guild's.
            WeddingTask::New(frame);
            GuildTask::New(frame);
            GuildListTask::New(frame);
            // The academy after the guild task, then the academy selection's task.
            GuildAcademyTask::New(frame);
            GuildAcademySelectTask::New(frame);
            // The costume repair's replies and durability warnings.
            ItemRepairTask::New(frame);
        }
    };
    game.m_kStopGuildTasks = [] {
        WeddingTask::Release();
        GuildTask::Release();
        GuildListTask::Release();
        GuildAcademyTask::Release();
        GuildAcademySelectTask::Release();
        ItemRepairTask::Release();
    };
}

// The guild stores' slots: the academy storage contents that arrived go to the reward
// window that asked for them, or open the storage window.
void InstallAcademyServiceHooks(GameServices& game, ItemServices& items) {
    game.m_kAcademyStorageArrived = []() -> RkWin* { return GuildAcademyTask::StorageArrived(); };
    // A cell of the guild academy storage (location kind 0) or of the guild tournament
    // storage (kind 4) changed: the store takes the item and its windows show it.
    items.m_kStoreGuildItem = [](std::uint16_t location, Item* item) {
        if (ItemLocation::GetKind(location) == ItemLocation::kGuildAcademyStorage) {
            GuildAcademyTask::StoreItem(ItemLocation::GetSlot(location), item);
            return;
        }
        if (ItemLocation::GetKind(location) != ItemLocation::kGuildStorage) {
            return;
        }
        GuildTournamentStorage::Instance().SetItem(item, ItemLocation::GetSlot(location));
        const GuildTask* guild = GuildTask::GetInstance();
        if (GuildTournamentStorageWin* storage = guild ? guild->GetTournamentStorageWin() : nullptr) {
            storage->RefreshItems();
        }
    };
}
