// The script services: the windows the scripts open and blink, the NPC dialogue, the quest
// blinks, the tutorial windows, the camera effects and the quest item records.

#include "client/ServiceHookTables.h"

#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "data/ItemClasses.h"
#include "game/GameFrameWork.h"
#include "game/GameWindowSet.h"
#include "gameapp/MainApp.h"
#include "script/ScriptServices.h"
#include "script/Tutorial.h"
#include "ui/ItemIcon.h"
#include "ui/RkWinMgr.h"
#include "windows/character/MainMenuWin.h"
#include "windows/character/SkillWin.h"
#include "windows/guild/GTTSkillWin.h"
#include "windows/guild/GuildAcademyStorageWin.h"
#include "windows/guild/GuildTournamentStorageWin.h"
#include "windows/items/InventoryWin.h"
#include "windows/items/ItemInfoWin.h"
#include "windows/items/ProductionWin.h"
#include "windows/quest/BoxAnnounceWin.h"
#include "windows/quest/CClientQuest.h"
#include "windows/quest/CQuestWin2.h"
#include "windows/quest/MobKillCountWin.h"
#include "windows/quest/NpcDialogWin.h"
#include "windows/social/RollingDiceMsgWin.h"
#include "windows/system/MiniMapWin.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// ---- ScriptServices ----------------------------------------------------------------------

void HookSetInputEnabled(bool enabled) {
    if (MainApp* app = GetMainApp()) {
        app->SetInputEnabled(enabled);
    }
}

// The game framework's member that holds each window the scripts name; Count for the
// tutorial's own. The scripts' free-stat window is the character sheet, whose command 21
// opens its stat points and shows its five raise buttons.
GameWinSlot ScriptWindowSlot(ScriptWindow window) {
    switch (window) {
    case ScriptWindow::CharInfo:
    case ScriptWindow::FreeStat:
        return GameWinSlot::CharInfoWin;
    case ScriptWindow::Inventory:
        return GameWinSlot::InventoryWin;
    case ScriptWindow::Skill:
        return GameWinSlot::SkillWin;
    case ScriptWindow::Announce:
        return GameWinSlot::AnnounceWin;
    case ScriptWindow::QuestNews:
        return GameWinSlot::QuestNewsWin;
    case ScriptWindow::MiniMapSide:
        return GameWinSlot::MiniMapWin;
    case ScriptWindow::NpcDialog:
        return GameWinSlot::NpcDialogWin;
    case ScriptWindow::ItemShop:
        return GameWinSlot::ItemShopWin;
    case ScriptWindow::SkillShop:
        return GameWinSlot::NPCSkillWin;
    case ScriptWindow::SoulShop:
        return GameWinSlot::NPCSoulWin;
    case ScriptWindow::PlayGuide:
        return GameWinSlot::PlayGuideWin;
    case ScriptWindow::MainMenu:
        return GameWinSlot::MainMenuWin;
    case ScriptWindow::Quest:
        return GameWinSlot::CQuestWin2;
    case ScriptWindow::Help:
        return GameWinSlot::HelpWin;
    default:
        return GameWinSlot::Count;
    }
}

RkWin* HookFindScriptWindow(ScriptWindow window) {
    switch (window) {
    case ScriptWindow::BoxAnnounce:
        return Tutorial::GetInstance()->GetBoxAnnounceWin();
    case ScriptWindow::QuestCondition:
        return Tutorial::GetInstance()->GetQuestConditionWin();
    default:
        break;
    }
    const GameWinSlot slot = ScriptWindowSlot(window);
    return slot != GameWinSlot::Count ? GameSlotWin<RkWin>(slot) : nullptr;
}

// Opens or closes the window through the window manager. The side part of the minimap is
// a part of its window, not a window of its own: the minimap shows or hides it.
void HookShowScriptWindow(ScriptWindow window, bool open) {
    if (window == ScriptWindow::MiniMapSide) {
        if (auto* miniMap = GameSlotWin<MiniMapWin>(GameWinSlot::MiniMapWin)) {
            miniMap->ShowSideWin(open);
        }
        return;
    }
    RkWin* win = HookFindScriptWindow(window);
    RkWinMgr* manager = RkWinMgr::GetInstance();
    if (!win || !manager) {
        return;
    }
    if (open) {
        if (window == ScriptWindow::Skill) {
            static_cast<SkillWin*>(win)->RefreshSkillList();
        }
        manager->Open(win);
    } else {
        manager->Close(win);
    }
}

// The main menu's blink: the button stored and the other buttons dimmed.
void HookBlinkMainMenu(bool on, int button) {
    if (auto* menu = GameSlotWin<MainMenuWin>(GameWinSlot::MainMenuWin)) {
        menu->SetBlink(on, button);
    }
}

// The NPC dialogue the scripts open: closed, opened for the NPC with the text, shown.
void HookOpenNpcDialog(int npc, const char* text, bool flag) {
    auto* dialog = GameSlotWin<NpcDialogWin>(GameWinSlot::NpcDialogWin);
    RkWinMgr* manager = RkWinMgr::GetInstance();
    if (!dialog || !manager) {
        return;
    }
    dialog->CloseDialog();
    dialog->OpenForNpc(npc, text, flag);
    manager->Open(dialog);
}

void HookCloseNpcDialog() {
    if (auto* dialog = GameSlotWin<NpcDialogWin>(GameWinSlot::NpcDialogWin)) {
        dialog->CloseDialog();
        if (RkWinMgr* manager = RkWinMgr::GetInstance()) {
            manager->Close(dialog);
        }
    }
    if (g_pkMainChar) {
        g_pkMainChar->SetTarget(nullptr);
    }
}

// The quest window's current quest on its blinking accept list: the quest (0 for none).
std::uint32_t HookBlinkQuestAccept() {
    CQuestWin2* quests = GameSlotWin<CQuestWin2>(GameWinSlot::CQuestWin2);
    const std::uint32_t quest = quests ? quests->GetCurrentQuestId() : 0;
    if (quest != 0) {
        quests->AddAcceptBlink(quest);
    }
    return quest;
}

bool HookRemoveQuestBlink(RkWin* win) {
    CQuestWin2* quests = GameSlotWin<CQuestWin2>(GameWinSlot::CQuestWin2);
    return quests && win == quests && quests->RemoveAcceptBlink(quests->GetCurrentQuestId());
}

// The tutorial's announcement box and quest condition window, made for the game screen.
void HookCreateTutorialWindows(RkWin*& box, RkWin*& condition) {
    GameFrameWork* game = GameFrameWork::Find();
    box = BoxAnnounceWin::New(game);
    condition = MobKillCountWin::New(game);
}

void HookDestroyTutorialWindow(RkWin* win) {
    RkWinMgr* manager = RkWinMgr::GetInstance();
    if (manager && manager->IsRegistered(win)) {
        manager->Destroy(win);
    }
}

// The tutorial hands back only the windows HookCreateTutorialWindows made.
void HookSetBoxAnnounceText(RkWin* box, const char* text) {
    static_cast<BoxAnnounceWin*>(box)->SetText(text);
}

void HookShowBoxAnnounceFor(RkWin* box, float seconds) {
    static_cast<BoxAnnounceWin*>(box)->ShowFor(seconds);
}

// A count of 0 is a new count; every other call is one kill more (the window, like the
// tutorial, stops at the target).
void HookShowKillCount(RkWin* win, std::uint32_t mob, int count, int target) {
    auto* counter = static_cast<MobKillCountWin*>(win);
    if (count == 0) {
        counter->Setup(mob, static_cast<std::uint32_t>(std::max(target, 0)));
    } else {
        counter->AddKill();
    }
}

CameraEffect* HookCameraEffect() {
    GameFrameWork* pkGame = GameFrameWork::Find();
    return pkGame ? pkGame->GetCameraEffect() : nullptr;
}

// A script's camera sequence: half-second steps from now, once.
void HookStartCameraEffect(int kind) {
    if (CameraEffect* pkEffect = HookCameraEffect()) {
        pkEffect->Start(g_fAppTime, 0.5f, static_cast<std::uint32_t>(kind), 1);
    }
}

// A script's view of a place: the screen is covered, then the override applied.
void HookMoveCamera(const NiPoint3& offset, float first, float second, float parameter) {
    if (CameraEffect* pkEffect = HookCameraEffect()) {
        pkEffect->m_kCameraOffset = offset;
        pkEffect->SetTargetAngles(first, second);
        pkEffect->m_fCameraParam = parameter;
        pkEffect->Start(g_fAppTime, 0.5f, 3, 1);
    }
}

// The player's status of a quest in the client quest manager; 0 while its tables cannot be
// loaded.
std::uint8_t HookQuestStatus(std::uint16_t questId) {
    CClientQuest* quests = CClientQuest::GetInstance();
    return quests ? quests->GetQuestStatus(questId) : 0;
}

// The quests items start, as the item icons read them: every row of the client quest
// manager's quest table in row order, with its start-NPC switch, required-item switch,
// required item and quest id; nothing while its tables cannot be loaded.
void HookQuestItemRecords(const std::function<bool(const ItemIcon::QuestItemRecord&)>& visit) {
    CClientQuest* quests = CClientQuest::GetInstance();
    const QuestInfoTable* table = quests ? quests->GetQuestInfoTable() : nullptr;
    for (std::uint32_t i = 0; table && i < table->GetCount(); ++i) {
        const QuestInfoRow* row = table->GetByIndex(i);
        if (row && !visit(ItemIcon::QuestItemRecord{row->GetStartNpcSwitch() != 0, row->GetRequiredItemSwitch() != 0,
                                                    row->GetRequiredItem(), row->GetQuestId()})) {
            return;
        }
    }
}

// The item under the mouse into the game screen's item information window.
void HookSetTooltipItem(Item* item) {
    if (ItemInfoWin* window = ItemInfoWin::GetInstance()) {
        window->SetItem(item);
    }
}

} // namespace

void InstallScriptServiceHooks() {
    ScriptServices& script = GetScriptServices();
    script.m_kQuestStatus = [](int questId) { return int(HookQuestStatus(static_cast<std::uint16_t>(questId))); };
    ItemIcon::ms_kQuestStatus = &HookQuestStatus;
    ItemIcon::ms_kQuestItemRecords = &HookQuestItemRecords;
    ItemIcon::ms_kSetTooltipItem = &HookSetTooltipItem;
    script.m_kStartCameraEffect = &HookStartCameraEffect;
    script.m_kMoveCamera = &HookMoveCamera;
    script.m_kSetInputEnabled = &HookSetInputEnabled;
    script.m_kIsPlayGuideEntryPending = &HookIsPlayGuideEntryPending;
    script.m_kShowPlayGuideEntry = &HookShowPlayGuideStep;
    script.m_kEnablePlayGuide = &HookEnablePlayGuide;
    script.m_kFindWindow = &HookFindScriptWindow;
    // The script binding "cScriptMsg": the row over the character.
    script.m_kShowScriptMsg = [](std::uint16_t rowId, std::uint16_t handle) {
        if (GameFrameWork* game = GameFrameWork::Find()) {
            game->ShowScriptMessage(rowId, nullptr, handle);
        }
    };
    script.m_kShowWindow = &HookShowScriptWindow;
    script.m_kBlinkMainMenu = &HookBlinkMainMenu;
    script.m_kOpenNpcDialog = &HookOpenNpcDialog;
    script.m_kCloseNpcDialog = &HookCloseNpcDialog;
    script.m_kBlinkQuestAccept = &HookBlinkQuestAccept;
    script.m_kRemoveQuestBlink = &HookRemoveQuestBlink;
    script.m_kCreateTutorialWindows = &HookCreateTutorialWindows;
    script.m_kDestroyWindow = &HookDestroyTutorialWindow;
    script.m_kSetBoxAnnounceText = &HookSetBoxAnnounceText;
    script.m_kShowBoxAnnounceFor = &HookShowBoxAnnounceFor;
    script.m_kShowKillCount = &HookShowKillCount;
    InstallScriptSceneHooks(script);
}
