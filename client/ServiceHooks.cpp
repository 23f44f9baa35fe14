/*
 * Connects the lower layers' service tables to the code that answers them, and disconnects them
 * again. Installing is a plain run of per-area installers that fill process-wide tables reached
 * through getters; removing assigns freshly default-constructed tables over the same getters and
 * clears the hooks that are stored singly. Both functions work on that shared state and keep none
 * of their own, so a hook added to an installer also needs its place in the removal. The window
 * lookup beside them is independent of the tables.
 */
#include "client/ServiceHooks.h"

#include "actors/AbStateInfectee.h"
#include "actors/AttackSequenceManager.h"
#include "actors/MainChar.h"
#include "app/AppServices.h"
#include "client/ServiceHookTables.h"
#include "data/DataServices.h"
#include "effects/QuestPigeonEffect.h"
#include "effects/TextEffMgr.h"
#include "game/ActServices.h"
#include "game/GameFrameWork.h"
#include "game/GameServices.h"
#include "game/ItemServices.h"
#include "game/MapNavigator.h"
#include "game/RequestFrame.h"
#include "game/SightServices.h"
#include "game/SkillServices.h"
#include "login/LoginServices.h"
#include "login/ScreenAspect.h"
#include "script/ScriptServices.h"
#include "ui/BasicInfoTipWin.h"
#include "ui/ItemIcon.h"
#include "ui/UiServices.h"
#include "windows/guild/GuildTask.h"
#include "windows/system/MiniMapMarkWin.h"
#include "world/WorldServices.h"

// Null while no game framework is found, so callers must test the result; otherwise it is whatever
// the framework holds for the slot. The framework is looked up afresh on each call, and nothing is
// kept between calls.
RkWin* GameSlotRkWin(GameWinSlot slot) {
    const GameFrameWork* game = GameFrameWork::Find();
    return game ? game->GetWin(slot) : nullptr;
}

void InstallServiceHooks() {
    InstallAppServices();
    InstallDataServices();
    InstallUiServiceHooks();
    InstallLoginServiceHooks();
    InstallGameServiceHooks();
    InstallCharServices();
    InstallMainCharHooks();
    InstallScriptServiceHooks();
    InstallWorldServices();
    // Also runs the character-window and attendance installers, which is why neither appears in
    // this list.
    InstallSightServiceHooks();
    InstallActServiceHooks();
    InstallMapNavigatorHooks();
    InstallSkillServiceHooks();
    InstallMiniHouseServiceHooks();
    ScreenAspect::SetSource(&HookScreenAspectKind);
}

// Assigning a whole default table drops each entry in it, whichever installer or test set it, so
// no record of what was installed is needed.
void RemoveServiceHooks() {
    GetAppServices() = AppServices();
    GetDataServices() = DataServices();
    GetUiServices() = UiServices();
    GetLoginServices() = LoginServices();
    GetGameServices() = GameServices();
    RemoveCharServices();
    MainChar::GetHooks() = MainChar::Hooks();
    AbStateInfectee::GetHooks() = AbStateInfectee::Hooks();
    GuildTask::GetHooks() = GuildTask::Hooks();
    GetScriptServices() = ScriptServices();
    // These hooks are separate static pointers, with no table to assign over, so each one has to
    // be cleared by name.
    ItemIcon::ms_kQuestStatus = nullptr;
    QuestPigeonEffect::SetQuestNewsHook(nullptr);
    ItemIcon::ms_kQuestItemRecords = nullptr;
    ItemIcon::ms_kSetTooltipItem = nullptr;
    BasicInfoTipWin::ms_kShowBasicInfo = nullptr;
    GetWorldServices() = WorldServices();
    GetSightServices() = SightServices();
    GetActServices() = ActServices();
    GetSkillServices() = SkillServices();
    GetItemServices() = ItemServices();
    MapNavigator::GetHooks() = MapNavigator::Hooks();
    GetMapMarkHooks() = MapMarkHooks();
    // Cleared member by member: unlike the tables replaced whole above, a further member added to
    // this struct would keep its value until it gets a line here.
    AttackSequenceManager::GetHooks().m_kCameraShake = nullptr;
    AttackSequenceManager::GetHooks().m_kHitSound = nullptr;
    AttackSequenceManager::GetHooks().m_kCombatText = nullptr;
    TextEffMgr::SetChestEffectStarter(nullptr);
    ScreenAspect::SetSource(nullptr);
    RequestFrame::SetMiniHouseQuery(nullptr);
}
