// The service hooks of the lower layers, as the client's start-up leaves them on the demo
// data: every slot of every table is listed with its state, so that a slot nobody fills
// cannot go unnoticed. A slot is installed by the start-up and reaches its class, filled
// by its own class, left empty because its layer answers itself, or waiting for the class
// named beside it; shut-down empties what the start-up installed.

#include "StartupTestSupport.h"

#include "actors/ActorRecords.h"
#include "actors/AttackSequenceManager.h"
#include "actors/CarToonShader.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/AppServices.h"
#include "app/GameFrameClock.h"
#include "data/AccountCharData.h"
#include "data/ActorTables.h"
#include "data/DataServices.h"
#include "effects/DirectionControllers.h"
#include "effects/SoundMgr.h"
#include "engine/core/NiLight.h"
#include "game/GameFrameWork.h"
#include "game/GameServices.h"
#include "game/ActServices.h"
#include "game/SightServices.h"
#include "game/SkillServices.h"
#include "game/ItemServices.h"
#include "game/ITask.h"
#include "game/MapNavigator.h"
#include "game/Party.h"
#include "game/RequestFrame.h"
#include "login/LoginInfo.h"
#include "login/LoginServices.h"
#include "login/ScreenAspect.h"
#include "script/ScriptServices.h"
#include "ui/BasicInfoTipWin.h"
#include "ui/ItemIcon.h"
#include "ui/RkWinMgr.h"
#include "ui/UIUtil.h"
#include "ui/UiServices.h"
#include "ui/WindowEffect.h"
#include "windows/character/ShortCutMgr.h"
#include "windows/character/ShortCutRecord.h"
#include "windows/character/ToolTipWin.h"
#include "windows/guild/GuildTask.h"
#include "windows/system/MiniMapMarkWin.h"
#include "world/CWorldConfig.h"
#include "world/FieldScene.h"
#include "world/WorldConfigList.h"
#include "world/WorldServices.h"
#include "effects/DecalMgr.h"
#include "effects/EffectMgr.h"
#include "effects/TextEffMgr.h"
#include "effects/SoundGroupInterface.h"
#include "engine/devices/NiAudioSource.h"
#include "world/WdFadeNode.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <optional>

namespace {

// Keeps a list of the hook slots with the state each should have, and checks it against the
// running client. HookSlots reads the tables anew on each call and returns a snapshot. One test
// compares the number of rows with the size of the tables, without starting the client. The other
// runs the client, compares the snapshot inside the first frame, calls many hooks to see that they
// reach their classes, and takes a second snapshot after shut-down. A new slot therefore needs a
// row here, and a slot that becomes filled needs its state changed.
enum class HookState {
    Installed, // filled by the client's start-up
    Own,       // filled by the class that owns the table
    Default,   // left empty: the layer answers the call itself
    Waiting,   // empty until the named class is built
};

// One row of the list. The filled flag is a copy taken when the row is built, so a row kept across
// start-up or shut-down tells the older state.
struct HookSlot {
    const char* m_pcTable;
    const char* m_pcSlot;
    HookState m_eState;
    bool m_bFilled;
    // Stays null except in Waiting rows; the list test checks this in both directions.
    const char* m_pcWaitsFor = nullptr;
};

// A configuration class whose "Enable" is a float.
class HookTestTuning : public CRTTIClass<HookTestTuning, CBaseObject> {
public:
    static const CRTTIClassDesc* ms_pkClassDesc;
    // The first object built makes the class description and later ones find it set, so the
    // property is added once. Until an object exists the description is null.
    HookTestTuning() {
        if (!ms_pkClassDesc) {
            ms_pkClassDesc = CRTTIClassDesc::Make(
                "class HookTestTuning", CBaseObject::ms_pkClassDesc, [](CRTTIClassDesc& desc) {
                    // The getter and setter deal in float, which makes this a float property
                    // although its name sounds like a switch. The world-config hook must refuse it
                    // for that reason.
                    desc.AddProperty("Enable", &HookTestTuning::Get, &HookTestTuning::Set);
                });
        }
    }
    float Get() const { return m_fEnable; }
    void Set(float value) { m_fEnable = value; }
    // Neither 0 nor 1, so a boolean forced into it would be noticed when the value is compared
    // again.
    float m_fEnable = 0.5f;
};
const CRTTIClassDesc* HookTestTuning::ms_pkClassDesc = nullptr;

// The number of slots of a table made only of function slots.
template <class Table> constexpr std::size_t HookSlotCount() {
    // The count rests on the slots having the same size whatever their signature. A small plain
    // member added to a table would normally leave a remainder and stop the build here instead of
    // giving a wrong count.
    static_assert(sizeof(Table) % sizeof(std::function<void()>) == 0,
                  "a service table holds function slots only");
    // A table of seven slots is seven times the size of one std::function, so the result is 7, the
    // number of AppServices rows in the list below.
    return sizeof(Table) / sizeof(std::function<void()>);
}

// Every slot by table. A slot whose class is built moves from Waiting to Installed here.
std::vector<HookSlot> HookSlots() {
    using enum HookState;
    // These are references to the live tables. The conversion to bool in the rows below is what
    // fixes the state at the time of the call.
    const AppServices& app = GetAppServices();
    const DataServices& data = GetDataServices();
    const UiServices& ui = GetUiServices();
    const LoginServices& login = GetLoginServices();
    const GameServices& game = GetGameServices();
    const ScriptServices& script = GetScriptServices();
    const Char::Services& character = Char::GetServices();
    const AbStateInfectee::Hooks& states = AbStateInfectee::GetHooks();
    const GuildTask::Hooks& guild = GuildTask::GetHooks();
    const MainChar::Hooks& main = MainChar::GetHooks();
    const AttackSequenceManager::Hooks& attack = AttackSequenceManager::GetHooks();
    const DirectionCharHooks& direction = GetDirectionCharHooks();
    const WorldServices& world = GetWorldServices();
    const SightServices& sight = GetSightServices();
    const ActServices& act = GetActServices();
    const MapNavigator::Hooks& navigator = MapNavigator::GetHooks();
    const SkillServices& skill = GetSkillServices();
    const ItemServices& item = GetItemServices();
    // A row gives the table, the slot, the expected state, whether it is filled now and, for a
    // waiting slot, what it waits for. The table name is the key under which the rows are counted,
    // so it must be spelled the same in each row of a table, while the order of the rows is free.
    return {
        {"AppServices", "SetGammaRamp", Installed, bool(app.m_kSetGammaRamp)},
        {"AppServices", "SetToonOutline", Installed, bool(app.m_kSetToonOutline)},
        {"AppServices", "SetWorldConfigBool", Installed, bool(app.m_kSetWorldConfigBool)},
        {"AppServices", "PlayStaticSound", Installed, bool(app.m_kPlayStaticSound)},
        {"AppServices", "ReportKeyMap", Installed, bool(app.m_kReportKeyMap)},
        {"AppServices", "ReportGameOptions", Installed, bool(app.m_kReportGameOptions)},
        {"AppServices", "SetGameClock", Installed, bool(app.m_kSetGameClock)},

        {"DataServices", "PlayGenderVoice", Installed, bool(data.m_kPlayGenderVoice)},
        {"DataServices", "PlayInterfaceSound", Installed, bool(data.m_kPlayInterfaceSound)},
        {"DataServices", "PlayMapMusic", Installed, bool(data.m_kPlayMapMusic)},
        {"DataServices", "StopMusic", Installed, bool(data.m_kStopMusic)},
        {"DataServices", "MainCharacterState", Installed, bool(data.m_kMainCharacterState)},
        {"DataServices", "SendToZone", Installed, bool(data.m_kSendToZone)},
        {"DataServices", "ItemNameById", Installed, bool(data.m_kItemNameById)},
        {"DataServices", "ApplicationTime", Installed, bool(data.m_kApplicationTime)},
        {"DataServices", "SetIconCoolTimeByKey", Installed, bool(data.m_kSetIconCoolTimeByKey)},
        {"DataServices", "SetIconCoolTimeByGroup", Installed, bool(data.m_kSetIconCoolTimeByGroup)},
        {"DataServices", "ClearIconCoolingMarks", Waiting, bool(data.m_kClearIconCoolingMarks),
         "IconWin's cooling mark"},
        {"DataServices", "RefreshSkillIcons", Installed, bool(data.m_kRefreshSkillIcons)},
        {"DataServices", "ShowPlayGuideStep", Installed, bool(data.m_kShowPlayGuideStep)},
        {"DataServices", "SpendFreeStatPoints", Installed, bool(data.m_kSpendFreeStatPoints)},
        {"DataServices", "SetMainCharacterMaxHP", Installed, bool(data.m_kSetMainCharacterMaxHP)},
        {"DataServices", "IsMainCharacterInArea", Installed, bool(data.m_kIsMainCharacterInArea)},
        {"DataServices", "LoadClassActionSets", Installed, bool(data.m_kLoadClassActionSets)},

        {"UiServices", "IsMarketSearchRecent", Installed, bool(ui.m_kIsMarketSearchRecent)},
        {"UiServices", "SetEscapeToGame", Installed, bool(ui.m_kSetEscapeToGame)},
        {"UiServices", "SendAbStateRequest", Installed, bool(ui.m_kSendAbStateRequest)},
        {"UiServices", "ShowSystemMessage", Installed, bool(ui.m_kShowSystemMessage)},
        {"UiServices", "StartControllers", Installed, bool(ui.m_kStartControllers)},
        {"UiServices", "MakeWindowEffect", Installed, bool(ui.m_kMakeWindowEffect)},

        {"LoginServices", "AppModeName", Installed, bool(login.m_kAppModeName)},
        {"LoginServices", "MakeSharedToolTip", Installed, bool(login.m_kMakeSharedToolTip)},
        {"LoginServices", "DestroySharedToolTip", Installed, bool(login.m_kDestroySharedToolTip)},
        {"LoginServices", "ClearShortCuts", Installed, bool(login.m_kClearShortCuts)},
        {"LoginServices", "LoadShortCuts", Installed, bool(login.m_kLoadShortCuts)},
        {"LoginServices", "LoadShortCutList", Installed, bool(login.m_kLoadShortCutList)},
        {"LoginServices", "ResolveItemShortCuts", Installed, bool(login.m_kResolveItemShortCuts)},

        {"GameServices", "IsApplicationActive", Installed, bool(game.m_kIsApplicationActive)},
        {"GameServices", "TakeScreenshotOfWindow", Installed, bool(game.m_kTakeScreenshotOfWindow)},
        {"GameServices", "SendShortCutChanges", Installed, bool(game.m_kSendShortCutChanges)},
        {"GameServices", "RemoveInvalidSkillShortCuts", Installed,
         bool(game.m_kRemoveInvalidSkillShortCuts)},
        {"GameServices", "ShortCutSkillAt", Installed, bool(game.m_kShortCutSkillAt)},
        {"GameServices", "UseShortCutSlot", Installed, bool(game.m_kUseShortCutSlot)},
        {"GameServices", "MakeWindow", Installed, bool(game.m_kMakeWindow)},
        {"GameServices", "IsWindowClassBuilt", Installed, bool(game.m_kIsWindowClassBuilt)},
        {"GameServices", "WindowChild", Installed, bool(game.m_kWindowChild)},
        {"GameServices", "OpenLogoutWait", Installed, bool(game.m_kOpenLogoutWait)},
        {"GameServices", "CloseLogoutWait", Installed, bool(game.m_kCloseLogoutWait)},
        {"GameServices", "OpenPlayGuideEntry", Installed, bool(game.m_kOpenPlayGuideEntry)},
        {"GameServices", "ApplyChatSettings", Installed, bool(game.m_kApplyChatSettings)},
        {"GameServices", "OpenItemMall", Installed, bool(game.m_kOpenItemMall)},
        {"GameServices", "CloseShopBrowser", Installed, bool(game.m_kCloseShopBrowser)},
        {"GameServices", "RestartKingdomQuestTimer", Installed, bool(game.m_kRestartKingdomQuestTimer)},
        {"GameServices", "ShowServerTime", Installed, bool(game.m_kShowServerTime)},
        {"GameServices", "ReadMiniHouseSettings", Installed, bool(game.m_kReadMiniHouseSettings)},
        {"GameServices", "ShowMiniHouseVisitorLimit", Installed, bool(game.m_kShowMiniHouseVisitorLimit)},
        {"GameServices", "CloseMiniHouseCreation", Installed, bool(game.m_kCloseMiniHouseCreation)},
        {"GameServices", "SetCursorPos", Installed, bool(game.m_kSetCursorPos)},
        {"GameServices", "FillNameMenuFacts", Installed, bool(game.m_kFillNameMenuFacts)},
        {"GameServices", "ConfirmLoot", Installed, bool(game.m_kConfirmLoot)},
        {"GameServices", "TakeNameBoardClick", Installed, bool(game.m_kTakeNameBoardClick)},
        {"GameServices", "OpenGuildMarkBox", Installed, bool(game.m_kOpenGuildMarkBox)},
        {"GameServices", "HoveredSlotItem", Installed, bool(game.m_kHoveredSlotItem)},
        {"GameServices", "RaidState", Installed, bool(game.m_kRaidState)},
        {"GameServices", "AcademyStorageArrived", Installed, bool(game.m_kAcademyStorageArrived)},
        {"GameServices", "JoinDiceGame", Installed, bool(game.m_kJoinDiceGame)},
        {"GameServices", "LeaveDiceGame", Installed, bool(game.m_kLeaveDiceGame)},
        {"GameServices", "UpdateBoards", Installed, bool(game.m_kUpdateBoards)},
        {"GameServices", "RenderBoards", Installed, bool(game.m_kRenderBoards)},
        {"GameServices", "ShowColoredSpeech", Installed, bool(game.m_kShowColoredSpeech)},
        {"GameServices", "RemoveStoreSign", Installed, bool(game.m_kRemoveStoreSign)},
        {"GameServices", "TaskWin", Installed, bool(game.m_kTaskWin)},
        {"GameServices", "StartGuildTasks", Installed, bool(game.m_kStartGuildTasks)},
        {"GameServices", "StopGuildTasks", Installed, bool(game.m_kStopGuildTasks)},
        {"GameServices", "ApplyBoardStyle", Installed, bool(game.m_kApplyBoardStyle)},
        {"GameServices", "LinkQuests", Installed, bool(game.m_kLinkQuests)},
        {"GameServices", "StoreRewardChoice", Installed, bool(game.m_kStoreRewardChoice)},
        {"GameServices", "QuestMobTooltip", Installed, bool(game.m_kQuestMobTooltip)},

        {"AbStateInfectee::Hooks", "StopRoute", Installed, bool(states.m_kStopRoute)},
        {"AbStateInfectee::Hooks", "GuildQuitPanel", Installed, bool(states.m_kGuildQuitPanel)},
        {"AbStateInfectee::Hooks", "MiniMapScan", Installed, bool(states.m_kMiniMapScan)},
        {"GuildTask::Hooks", "ShowQuitPanel", Installed, bool(guild.m_kShowQuitPanel)},
        {"GuildTask::Hooks", "ClearMarkers", Installed, bool(guild.m_kClearMarkers)},
        {"GuildTask::Hooks", "AddMarker", Installed, bool(guild.m_kAddMarker)},
        {"AbStateInfectee::Hooks", "CountdownEffect", Waiting, bool(states.m_kCountdownEffect),
         "EffectMgr's numbered countdown"},

        {"Char::Services", "MapName", Own, bool(character.m_kMapName)},
        {"Char::Services", "PartyMemberCount", Installed, bool(character.m_kPartyMemberCount)},
        {"Char::Services", "IsPartyMember", Installed, bool(character.m_kIsPartyMember)},
        {"Char::Services", "OwnEquipment", Installed, bool(character.m_kOwnEquipment)},
        {"Char::Services", "FrameTime", Installed, bool(character.m_kFrameTime)},
        {"Char::Services", "GuildOfHandle", Installed, bool(character.m_kGuildOfHandle)},
        {"Char::Services", "IsGrouped", Installed, bool(character.m_kIsGrouped)},
        {"Char::Services", "GuildWarKind", Waiting, bool(character.m_kGuildWarKind),
         "the map's guild-war kind"},
        {"Char::Services", "AcademyAtWar", Installed, bool(character.m_kAcademyAtWar)},
        {"Char::Services", "AcademyOpponent", Installed, bool(character.m_kAcademyOpponent)},
        {"Char::Services", "HasOwnGuild", Installed, bool(character.m_kHasOwnGuild)},
        {"Char::Services", "IsWarGuild", Installed, bool(character.m_kIsWarGuild)},
        {"Char::Services", "IsWarActiveWith", Installed, bool(character.m_kIsWarActiveWith)},
        {"Char::Services", "IsCurrentWarOpponent", Installed, bool(character.m_kIsCurrentWarOpponent)},
        {"Char", "CharEffectStarter", Installed, bool(Char::GetCharEffectStarter())},

        {"MainChar::Hooks", "Broadcast", Installed, bool(main.m_kBroadcast)},
        {"MainChar::Hooks", "SendEmote", Installed, bool(main.m_kSendEmote)},
        {"MainChar::Hooks", "SkillCooldownOver", Installed, bool(main.m_kSkillCooldownOver)},
        {"MainChar::Hooks", "DeathCleanup", Installed, bool(main.m_kDeathCleanup)},
        {"MainChar::Hooks", "LeaveSeat", Installed, bool(main.m_kLeaveSeat)},
        {"MainChar::Hooks", "SendMiniHouse101", Installed, bool(main.m_kSendMiniHouse101)},
        {"MainChar::Hooks", "FurnitureEmote", Installed, bool(main.m_kFurnitureEmote)},
        {"MainChar::Hooks", "WeaponKillCounters", Installed, bool(main.m_kWeaponKillCounters)},
        {"MainChar::Hooks", "MobTitleText", Installed, bool(main.m_kMobTitleText)},

        {"AttackSequenceManager::Hooks", "CombatText", Installed, bool(attack.m_kCombatText)},
        {"TextEffMgr", "ChestEffectStarter", Installed, bool(TextEffMgr::GetChestEffectStarter())},
        {"AttackSequenceManager::Hooks", "HitSound", Installed, bool(attack.m_kHitSound)},
        {"AttackSequenceManager::Hooks", "CameraShake", Installed, bool(attack.m_kCameraShake)},
        // Unset, the character manager finds the actor.
        {"AttackSequenceManager::Hooks", "FindChar", Default, bool(attack.m_kFindChar)},

        {"WorldServices", "UpdateGameClock", Installed, bool(world.m_kUpdateGameClock)},
        {"WorldServices", "GameDayLength", Installed, bool(world.m_kGameDayLength)},
        {"WorldServices", "MainCharLookAt", Installed, bool(world.m_kMainCharLookAt)},
        {"WorldServices", "MainCharNode", Installed, bool(world.m_kMainCharNode)},
        {"WorldServices", "MainCharHasMovePath", Installed, bool(world.m_kMainCharHasMovePath)},
        {"WorldServices", "TargetInfo", Installed, bool(world.m_kTargetInfo)},
        {"WorldServices", "CharOfNode", Installed, bool(world.m_kCharOfNode)},
        {"WorldServices", "CameraBlockNodes", Installed, bool(world.m_kCameraBlockNodes)},
        {"WorldServices", "DropItemOfNode", Installed, bool(world.m_kDropItemOfNode)},
        {"WorldServices", "UpdateDecals", Installed, bool(world.m_kUpdateDecals)},
        {"WorldServices", "RemoveDecals", Installed, bool(world.m_kRemoveDecals)},
        {"WorldServices", "UpdateEffects", Installed, bool(world.m_kUpdateEffects)},
        {"WorldServices", "ClearMapObjects", Installed, bool(world.m_kClearMapObjects)},
        {"WorldServices", "PassCharOfNode", Installed, bool(world.m_kPassCharOfNode)},
        {"WorldServices", "SetCharHidden", Installed, bool(world.m_kSetCharHidden)},
        {"WorldServices", "SetCharEffectRoot", Installed, bool(world.m_kSetCharEffectRoot)},
        {"WorldServices", "AimedSkillTargetKind", Installed, bool(world.m_kAimedSkillTargetKind)},
        {"WorldServices", "ShadowCasters", Installed, bool(world.m_kShadowCasters)},
        {"WorldServices", "ShadowHouses", Waiting, bool(world.m_kShadowHouses),
         "the mini houses standing in the field"},
        {"WorldServices", "SendMiniHouse", Installed, bool(world.m_kSendMiniHouse)},

        {"SightServices", "AddCharMark", Installed, bool(sight.m_kAddCharMark)},
        {"SightServices", "AddMobRecord", Installed, bool(sight.m_kAddMobRecord)},
        {"SightServices", "AddNpcRecord", Installed, bool(sight.m_kAddNpcRecord)},
        {"SightServices", "AddMobList", Installed, bool(sight.m_kAddMobList)},
        {"SightServices", "RemoveCharMark", Installed, bool(sight.m_kRemoveCharMark)},
        {"SightServices", "RemoveMobMark", Installed, bool(sight.m_kRemoveMobMark)},
        {"SightServices", "ClearMiniMap", Installed, bool(sight.m_kClearMiniMap)},
        {"SightServices", "MiniMapBossGone", Installed, bool(sight.m_kMiniMapBossGone)},
        {"SightServices", "MiniMapValue", Installed, bool(sight.m_kMiniMapValue)},
        {"SightServices", "EffectAt", Installed, bool(sight.m_kEffectAt)},
        {"SightServices", "SetAura", Installed, bool(sight.m_kSetAura)},
        {"SightServices", "AcademyBuff", Installed, bool(sight.m_kAcademyBuff)},
        {"SightServices", "ShowAbState", Installed, bool(sight.m_kShowAbState)},
        {"SightServices", "SetAbStateRemaining", Installed, bool(sight.m_kSetAbStateRemaining)},
        {"SightServices", "RemoveDecal", Installed, bool(sight.m_kRemoveDecal)},
        {"SightServices", "CreateMagicField", Installed, bool(sight.m_kCreateMagicField)},
        {"SightServices", "RemoveMagicField", Installed, bool(sight.m_kRemoveMagicField)},
        {"SightServices", "AddMiniHouseObject", Installed, bool(sight.m_kAddMiniHouseObject)},
        {"SightServices", "RemoveMiniHouseObject", Installed, bool(sight.m_kRemoveMiniHouseObject)},
        {"SightServices", "InMiniHouse", Installed, bool(sight.m_kInMiniHouse)},
        {"SightServices", "LeaveMiniHouse", Installed, bool(sight.m_kLeaveMiniHouse)},
        {"SightServices", "FieldAnnounce", Installed, bool(sight.m_kFieldAnnounce)},
        {"SightServices", "WingStoneSaved", Installed, bool(sight.m_kWingStoneSaved)},
        {"SightServices", "WingStoneUsed", Installed, bool(sight.m_kWingStoneUsed)},
        {"SightServices", "GateChannelList", Installed, bool(sight.m_kGateChannelList)},
        {"SightServices", "CloseGateChannel", Installed, bool(sight.m_kCloseGateChannel)},
        {"SightServices", "ReviveMenuByte", Installed, bool(sight.m_kReviveMenuByte)},
        {"SightServices", "RefreshStatusBars", Installed, bool(sight.m_kRefreshStatusBars)},
        {"SightServices", "ChargedEffectsChanged", Installed, bool(sight.m_kChargedEffectsChanged)},
        {"SightServices", "DeathMenu", Installed, bool(sight.m_kDeathMenu)},
        {"SightServices", "AcademySelectionShown", Installed, bool(sight.m_kAcademySelectionShown)},
        {"SightServices", "OwnMiniMonster", Installed, bool(sight.m_kOwnMiniMonster)},
        {"SightServices", "AttendData", Installed, bool(sight.m_kAttendData)},
        {"SightServices", "AttendDay", Installed, bool(sight.m_kAttendDay)},
        {"SightServices", "AttendMark", Installed, bool(sight.m_kAttendMark)},
        {"SightServices", "AttendReset", Installed, bool(sight.m_kAttendReset)},
        {"SightServices", "AttendReward", Installed, bool(sight.m_kAttendReward)},
        {"SightServices", "MysteryVault", Installed, bool(sight.m_kMysteryVault)},
        {"SightServices", "CharInfo", Installed, bool(sight.m_kCharInfo)},
        {"SightServices", "CollectList", Installed, bool(sight.m_kCollectList)},
        {"SightServices", "CollectValues", Installed, bool(sight.m_kCollectValues)},
        {"SightServices", "CollectFlags", Installed, bool(sight.m_kCollectFlags)},
        {"SightServices", "AutoUseSettings", Installed, bool(sight.m_kAutoUseSettings)},
        {"SightServices", "AutoUseSwitch", Installed, bool(sight.m_kAutoUseSwitch)},
        {"SightServices", "AutoUseItem", Installed, bool(sight.m_kAutoUseItem)},
        {"SightServices", "AttachEffect", Installed, bool(sight.m_kAttachEffect)},
        {"SightServices", "PushLinkFrameWork", Installed, bool(sight.m_kPushLinkFrameWork)},

        {"ActServices", "StopAutoMode", Installed, bool(act.m_kStopAutoMode)},
        {"ActServices", "CameraFollow", Installed, bool(act.m_kCameraFollow)},
        {"ActServices", "RideItemId", Installed, bool(act.m_kRideItemId)},
        {"ActServices", "RideSound", Waiting, bool(act.m_kRideSound), "the riding work"},
        {"ActServices", "ShowRidePetWin", Installed, bool(act.m_kShowRidePetWin)},
        {"ActServices", "HideRidePetWin", Installed, bool(act.m_kHideRidePetWin)},
        {"ActServices", "RidePetFeed", Installed, bool(act.m_kRidePetFeed)},
        {"ActServices", "StartProductBar", Installed, bool(act.m_kStartProductBar)},
        {"ActServices", "ClearProductBar", Installed, bool(act.m_kClearProductBar)},
        {"ActServices", "CentralInform", Installed, bool(act.m_kCentralInform)},
        {"ActServices", "StopNavigatorRoute", Installed, bool(act.m_kStopNavigatorRoute)},
        {"ActServices", "ActionEffect", Installed, bool(act.m_kActionEffect)},
        {"MapNavigator::Hooks", "ShowInform", Installed, bool(navigator.m_kShowInform)},
        {"MapNavigator::Hooks", "ClearInform", Installed, bool(navigator.m_kClearInform)},
        {"MapMarkHooks", "NpcQuestKind", Installed, bool(GetMapMarkHooks().m_kNpcQuestKind)},
        {"MapMarkHooks", "QuestSource", Installed, bool(GetMapMarkHooks().m_kQuestSource)},
        {"SkillServices", "FinishCastingBar", Installed, bool(skill.m_kFinishCastingBar)},
        {"SkillServices", "LockSkill", Installed, bool(skill.m_kLockSkill)},
        {"SkillServices", "UnlockSkill", Installed, bool(skill.m_kUnlockSkill)},
        {"SkillServices", "IsSkillLocked", Installed, bool(skill.m_kIsSkillLocked)},
        {"SkillServices", "CountDownSkill", Installed, bool(skill.m_kCountDownSkill)},
        {"SkillServices", "RefreshProduction", Installed, bool(skill.m_kRefreshProduction)},
        {"SkillServices", "CloseProduction", Installed, bool(skill.m_kCloseProduction)},

        {"DirectionCharHooks", "PlayAction", Own, bool(direction.m_kPlayAction)},
        {"DirectionCharHooks", "EndMetamorphosis", Own, bool(direction.m_kEndMetamorphosis)},

        {"ItemIcon", "QuestItemRecords", Installed, bool(ItemIcon::ms_kQuestItemRecords)},
        {"ItemIcon", "QuestStatus", Installed, bool(ItemIcon::ms_kQuestStatus)},
        {"ItemIcon", "SetTooltipItem", Installed, bool(ItemIcon::ms_kSetTooltipItem)},
        {"BasicInfoTipWin", "ShowBasicInfo", Installed, bool(BasicInfoTipWin::ms_kShowBasicInfo)},
        {"ScreenAspect", "Source", Installed, ScreenAspect::HasSource()},
        {"ScriptServices", "FindWindow", Installed, bool(script.m_kFindWindow)},
        {"ScriptServices", "ShowWindow", Installed, bool(script.m_kShowWindow)},
        {"ScriptServices", "FindElement", Installed, bool(script.m_kFindElement)},
        {"ScriptServices", "SendCommand", Installed, bool(script.m_kSendCommand)},
        {"ScriptServices", "ShopList", Installed, bool(script.m_kShopList)},
        {"ScriptServices", "Query", Installed, bool(script.m_kQuery)},
        {"ScriptServices", "BlinkMainMenu", Installed, bool(script.m_kBlinkMainMenu)},
        {"ScriptServices", "BlinkQuestAccept", Installed, bool(script.m_kBlinkQuestAccept)},
        {"ScriptServices", "RemoveQuestBlink", Installed, bool(script.m_kRemoveQuestBlink)},
        {"ScriptServices", "CreateTutorialWindows", Installed,
         bool(script.m_kCreateTutorialWindows)},
        {"ScriptServices", "DestroyWindow", Installed, bool(script.m_kDestroyWindow)},
        {"ScriptServices", "SetBoxAnnounceText", Installed, bool(script.m_kSetBoxAnnounceText)},
        {"ScriptServices", "ShowBoxAnnounceFor", Installed, bool(script.m_kShowBoxAnnounceFor)},
        {"ScriptServices", "ShowKillCount", Installed, bool(script.m_kShowKillCount)},
        {"ScriptServices", "IsPlayGuideEntryPending", Installed,
         bool(script.m_kIsPlayGuideEntryPending)},
        {"ScriptServices", "ShowPlayGuideEntry", Installed, bool(script.m_kShowPlayGuideEntry)},
        {"ScriptServices", "EnablePlayGuide", Installed, bool(script.m_kEnablePlayGuide)},
        {"ScriptServices", "SetOption", Installed, bool(script.m_kSetOption)},
        {"ScriptServices", "OpenNpcDialog", Installed, bool(script.m_kOpenNpcDialog)},
        {"ScriptServices", "CloseNpcDialog", Installed, bool(script.m_kCloseNpcDialog)},
        {"ScriptServices", "CloseShops", Installed, bool(script.m_kCloseShops)},
        {"ScriptServices", "ShowScriptMsg", Installed, bool(script.m_kShowScriptMsg)},
        {"ScriptServices", "ShowSpeech", Installed, bool(script.m_kShowSpeech)},
        {"ScriptServices", "SetSpeechDuration", Installed, bool(script.m_kSetSpeechDuration)},
        {"ScriptServices", "RemainStatPoints", Installed, bool(script.m_kRemainStatPoints)},
        {"ScriptServices", "QuestStatus", Installed, bool(script.m_kQuestStatus)},
        {"ScriptServices", "SetInputEnabled", Installed, bool(script.m_kSetInputEnabled)},
        {"ScriptServices", "PlayEffect", Installed, bool(script.m_kPlayEffect)},
        {"ScriptServices", "PlaceModel", Installed, bool(script.m_kPlaceModel)},
        {"ScriptServices", "ShowGroundObject", Installed, bool(script.m_kShowGroundObject)},
        {"ScriptServices", "GetCamera", Installed, bool(script.m_kGetCamera)},
        {"ScriptServices", "SetCamera", Installed, bool(script.m_kSetCamera)},
        {"ScriptServices", "StartCameraEffect", Installed, bool(script.m_kStartCameraEffect)},
        {"ScriptServices", "MoveCamera", Installed, bool(script.m_kMoveCamera)},
        {"RequestFrame", "MiniHouseQuery", Installed, RequestFrame::HasMiniHouseQuery()},
        {"LoginServices", "QuestManager", Installed, bool(login.m_kQuestManager)},
        {"QuestMarkerHolder", "Finder", Installed, bool(QuestMarkerHolder::GetFinder())},
        {"ItemServices", "MoveInvPosShortcuts", Installed, bool(item.m_kMoveInvPosShortcuts)},
        {"ItemServices", "NoteQuestItemCount", Installed, bool(item.m_kNoteQuestItemCount)},
        {"ItemServices", "RefreshProductionSelection", Installed,
         bool(item.m_kRefreshProductionSelection)},
        {"ItemServices", "StoreGuildItem", Installed, bool(item.m_kStoreGuildItem)},
        {"ItemServices", "RunDeferredEquipAction", Installed, bool(item.m_kRunDeferredEquipAction)},
        {"ItemServices", "ShowAttachedEffect", Installed, bool(item.m_kShowAttachedEffect)},
        {"ItemServices", "ClearDividePending", Installed, bool(item.m_kClearDividePending)},
        {"ItemServices", "IsRaidMember", Installed, bool(item.m_kIsRaidMember)},
        {"ItemServices", "SetRidePetMaximum", Installed, bool(item.m_kSetRidePetMaximum)},
        {"ItemServices", "RefreshRidePet", Installed, bool(item.m_kRefreshRidePet)},
        {"ItemServices", "SetChargedItems", Installed, bool(item.m_kSetChargedItems)},
        {"ItemServices", "PlayEffectAtActor", Installed, bool(item.m_kPlayEffectAtActor)},
        {"ItemServices", "RepairMiniHouseObject", Installed, bool(item.m_kRepairMiniHouseObject)},
        {"ItemServices", "FillShopItemObjects", Installed, bool(item.m_kFillShopItemObjects)},
        {"ItemServices", "PlayGatherAction", Installed, bool(item.m_kPlayGatherAction)},
        {"ItemServices", "StopAction", Installed, bool(item.m_kStopAction)},
        {"ItemServices", "PlayActedOn", Installed, bool(item.m_kPlayActedOn)},
        {"ItemServices", "PlayProduceAction", Installed, bool(item.m_kPlayProduceAction)},
        {"ItemServices", "ReturnToIdle", Installed, bool(item.m_kReturnToIdle)},
        {"ItemServices", "IsInDiceGame", Installed, bool(item.m_kIsInDiceGame)},
        {"ItemServices", "FillShopLists", Installed, bool(item.m_kFillShopLists)},
        {"ItemServices", "SetSoulShopPrices", Installed, bool(item.m_kSetSoulShopPrices)},
        {"ItemServices", "TrackQuest", Installed, bool(item.m_kTrackQuest)},
        {"ItemServices", "QuestEvent", Installed, bool(item.m_kQuestEvent)},
        {"ItemServices", "IsTradeOpen", Installed, bool(item.m_kIsTradeOpen)},
        {"ItemServices", "OpenGuildNameWin", Installed, bool(item.m_kOpenGuildNameWin)},
        {"ItemServices", "OpenGuildTendencyWin", Installed, bool(item.m_kOpenGuildTendencyWin)},
    };
}

// Needs no running client, since it looks at the number of rows and not at whether the slots are
// filled. It fails when a member is added to one of the tables compared below and no row is
// written for it.
TEST(ServiceHooksListTest, EverySlotOfEveryTableIsListed) {
    std::map<std::string, std::size_t> listed;
    for (const HookSlot& slot : HookSlots()) {
        // The map creates a missing entry with zero, so the first row of a table brings its count
        // to 1.
        ++listed[slot.m_pcTable];
        // Compares two conditions for equality, so it catches a waiting row without a reason as
        // well as a reason left behind after the row was moved to Installed.
        EXPECT_EQ(slot.m_eState == HookState::Waiting, slot.m_pcWaitsFor != nullptr)
            << slot.m_pcSlot << ": a waiting slot names its class";
    }
    // A table with a new member has a larger size on the right, and a row written twice gives a
    // larger count on the left; either one fails.
    EXPECT_EQ(listed["AppServices"], HookSlotCount<AppServices>());
    EXPECT_EQ(listed["DataServices"], HookSlotCount<DataServices>());
    EXPECT_EQ(listed["UiServices"], HookSlotCount<UiServices>());
    // The QuestManager row stands far from the other seven LoginServices rows. Counting by name
    // still brings them together as 8.
    EXPECT_EQ(listed["LoginServices"], HookSlotCount<LoginServices>());
    EXPECT_EQ(listed["GameServices"], HookSlotCount<GameServices>());
    EXPECT_EQ(listed["ScriptServices"], HookSlotCount<ScriptServices>());
    EXPECT_EQ(listed["Char::Services"], HookSlotCount<Char::Services>());
    EXPECT_EQ(listed["MainChar::Hooks"], HookSlotCount<MainChar::Hooks>());
    EXPECT_EQ(listed["AttackSequenceManager::Hooks"],
              HookSlotCount<AttackSequenceManager::Hooks>());
    EXPECT_EQ(listed["DirectionCharHooks"], HookSlotCount<DirectionCharHooks>());
    EXPECT_EQ(listed["WorldServices"], HookSlotCount<WorldServices>());
    EXPECT_EQ(listed["SightServices"], HookSlotCount<SightServices>());
    EXPECT_EQ(listed["ActServices"], HookSlotCount<ActServices>());
    EXPECT_EQ(listed["MapNavigator::Hooks"], HookSlotCount<MapNavigator::Hooks>());
    EXPECT_EQ(listed["MapMarkHooks"], HookSlotCount<MapMarkHooks>());
    EXPECT_EQ(listed["SkillServices"], HookSlotCount<SkillServices>());
    EXPECT_EQ(listed["ItemServices"], HookSlotCount<ItemServices>());
}

// Records the game-wide messages that reach the task tree.
class HookMessageTask : public ITask {
public:
    // Keeps the id and the bare pointer, not the data behind it. The test can thus compare
    // addresses, but must not read through the pointer once the sender's data is gone.
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger*) override {
        m_kMessages.emplace_back(uiId, pvData);
    }
    std::vector<std::pair<std::uint32_t, void*>> m_kMessages;
};

// Works in two halves around Run: the callback set first does its checks while the client is
// alive, and the code after Run looks at what shut-down has left. Anything that needs the main
// character, the scene or the sound manager belongs in the callback.
TEST_F(StartupTest, InstallsEveryServiceHookWhoseAnswerExists) {
    // Keeps the checks to a single pass, and shows after the run that they took place at all.
    bool checked = false;
    // The callback holds references to this function's locals, which is sound because Run is
    // called further down in the same function. A failed ASSERT in it leaves the callback alone;
    // the run goes on to its end and the checks are not tried again.
    m_kRecord.m_kOnStep = [&](const std::string& phase, int step) {
        // Other phases and steps are passed over, so the slots are judged at one fixed point, with
        // start-up behind and shut-down still ahead.
        if (phase != "frame" || step != 1 || checked) {
            return;
        }
        // Set before the first check, so a check that leaves early does not make a later call
        // start over.
        checked = true;
        for (const HookSlot& slot : HookSlots()) {
            // Default and Waiting slots are expected to be empty. A Waiting slot that somebody
            // fills therefore fails here until its row is changed to Installed.
            const bool filled =
                slot.m_eState == HookState::Installed || slot.m_eState == HookState::Own;
            EXPECT_EQ(slot.m_bFilled, filled) << slot.m_pcTable << "::" << slot.m_pcSlot;
        }
        const AppServices& app = GetAppServices();
        const DataServices& data = GetDataServices();

        // Each installed hook reaches its class.
        GammaRamp ramp{};
        ramp.m_ausGreen[255] = 0xFFFF;
        // The log may already hold such calls from start-up, so the number before the call is kept
        // and exactly one more is expected.
        const std::size_t gammaCalls = m_spDeviceLog->Matching("SetGammaRamp(0, 0x0)").size();
        EXPECT_TRUE(app.m_kSetGammaRamp(ramp));
        EXPECT_EQ(m_spDeviceLog->Matching("SetGammaRamp(0, 0x0)").size(), gammaCalls + 1);

        // The field scene's world settings, bound to a node and a light: the hook switches
        // the light through the reflected property, by exact names and boolean type only.
        CWorldConfig* world = FieldScene::Instance().GetWorldConfig();
        ASSERT_NE(world, nullptr);
        // The hook is given an object name and not a pointer, so the settings object must be found
        // in the list under exactly this name.
        EXPECT_EQ(GetWorldConfigList()->Find("WorldSetting"), world);
        // The scene's own main light is bound from the scene's set-up on.
        NiDirectionalLight* mainLight = FieldScene::Instance().GetMainLight();
        ASSERT_NE(mainLight, nullptr);
        EXPECT_EQ(world->GetLight(), mainLight);
        // The light is known to be off here, so its being on after the next call is the hook's
        // doing.
        EXPECT_FALSE(mainLight->GetSwitchState());
        EXPECT_TRUE(app.m_kSetWorldConfigBool("WorldSetting", "Ground_DL_Enable", true));
        EXPECT_TRUE(world->GetGroundLightEnabled());
        EXPECT_TRUE(mainLight->GetSwitchState());
        // Switching back off shows that the hook passes the value on and does not merely turn the
        // light on.
        EXPECT_TRUE(app.m_kSetWorldConfigBool("WorldSetting", "Ground_DL_Enable", false));
        EXPECT_FALSE(mainLight->GetSwitchState());
        NiNodePtr node = new NiNode;
        NiPointer<NiDirectionalLight> light = new NiDirectionalLight;
        // Binds a second light to see that the property acts on whatever light is bound at the
        // time. The scene's own light is put back at the end of this block.
        world->SetNodeAndLight(node, light);
        EXPECT_TRUE(app.m_kSetWorldConfigBool("WorldSetting", "Ground_DL_Enable", true));
        EXPECT_TRUE(world->GetGroundLightEnabled());
        EXPECT_TRUE(light->GetSwitchState());
        // Each of the four refused calls asks for false while the light is on. A property or
        // object name matched without regard to case would switch it off and fail the check of the
        // light that follows.
        EXPECT_FALSE(app.m_kSetWorldConfigBool("WorldSetting", "NoSuchProperty", false));
        EXPECT_FALSE(app.m_kSetWorldConfigBool("WorldSetting", "ground_dl_enable", false));
        EXPECT_FALSE(app.m_kSetWorldConfigBool("worldsetting", "Ground_DL_Enable", false));
        EXPECT_FALSE(app.m_kSetWorldConfigBool("NoSuchObject", "Enable", false));
        EXPECT_TRUE(light->GetSwitchState());
        // A local object, entered in the list by its address. It must be taken out again before it
        // goes out of scope, and the checks in between are EXPECTs, which do not return early and
        // skip the removal.
        HookTestTuning tuning;
        tuning.SetName("HookTestTuning");
        ASSERT_TRUE(GetWorldConfigList()->Add(&tuning));
        EXPECT_FALSE(app.m_kSetWorldConfigBool("HookTestTuning", "Enable", true))
            << "a float property is not set as a boolean";
        // The refusal must also leave the value alone: 1.0 here would mean that true had been
        // converted to a float and stored.
        EXPECT_FLOAT_EQ(tuning.m_fEnable, 0.5f);
        GetWorldConfigList()->Remove(&tuning);
        // The light is taken off the node both as a child and as a light affecting it, so that
        // neither tie remains when the two pointers are dropped.
        node->DetachChild(light);
        light->RemoveAffectedNode(node);
        // Gives the settings back the scene's map root and main light, because the rest of the run
        // goes on using them.
        world->SetNodeAndLight(FieldScene::Instance().GetMapRoot(), mainLight);

        // The outline switch reaches the actors' shading (off is always granted).
        app.m_kSetToonOutline(false);
        EXPECT_FALSE(CarToonShader::GetInstance().IsOutline());

        SoundMgr* sound = SoundMgr::GetInstance();
        ASSERT_NE(sound, nullptr);
        app.m_kPlayStaticSound(27, 0);
        // The manager remembers the last interface sound asked for, so the id can be checked
        // without listening to any output.
        EXPECT_EQ(sound->GetLastInterfaceSound(), 27u);
        data.m_kPlayInterfaceSound("Click");
        // The caller gives the bare name, and the hook's side adds the folder and the ending:
        // "Click" becomes interface\Click.wav.
        EXPECT_EQ(sound->GetLastNamedSound(), "interface\\Click.wav");
        data.m_kPlayGenderVoice("Hello");
        // The folder depends on the own character's gender, where 1 selects the male voices and
        // any other value the female ones. The expected text is chosen at run time, so the test
        // does not depend on the gender the demo account has.
        EXPECT_EQ(sound->GetLastNamedSound(), AccountCharData::Instance().GetGender() == 1
                                                  ? "MaleVoice\\Hello.wav"
                                                  : "FemaleVoice\\Hello.wav");

        EXPECT_EQ(data.m_kItemNameById(105), "DemoWeapon");
        // An id without an item gives an empty name, so a caller can show the result without
        // testing the id first.
        EXPECT_EQ(data.m_kItemNameById(65000), "");
        // Exact comparison of floats is right here: the hook hands on the clock's value without
        // calculating with it, and the clock does not advance within the callback.
        EXPECT_EQ(data.m_kApplicationTime(), g_fAppTime);
        EXPECT_EQ(GetApplicationTime(), g_fAppTime);
        // No zone connection is open yet: the send goes nowhere.
        const std::uint8_t body[2] = {1, 2};
        // There is no result to compare; what is checked is that the call returns and the test
        // goes on.
        data.m_kSendToZone(12, 9, body, sizeof(body));

        // The main character made at start-up answers for its state.
        ASSERT_NE(g_pkMainChar, nullptr);
        EXPECT_EQ(data.m_kMainCharacterState(), g_pkMainChar->GetState());
        // Before the game screen there is no navigator: no route to stop, a death cleans
        // nothing up.
        EXPECT_FALSE(GetActServices().m_kStopNavigatorRoute());
        // Called without a navigator on purpose. The check after it also makes sure that the
        // clean-up has not created one.
        MainChar::GetHooks().m_kDeathCleanup();
        EXPECT_FALSE(GetMapNavigator());
        // The server's push sets the follow flag of the field scene's camera.
        CameraCtrl& camera = FieldScene::Instance().GetCameraCtrl();
        // Clearing the flag first means that finding it set afterwards can only come from the
        // hook.
        camera.ClearFollowFlag(CameraCtrl::kFollowHeading);
        GetActServices().m_kCameraFollow();
        EXPECT_TRUE(camera.IsFollowingHeading());
        // Leaves the flag cleared, so the camera does not go on following in the rest of the run.
        camera.ClearFollowFlag(CameraCtrl::kFollowHeading);

        // The actors' clock is the frame clock; the party and the equipment are the
        // player's own.
        const Char::Services& character = Char::GetServices();
        EXPECT_EQ(character.m_kFrameTime(), g_fAppTime);
        Party* party = Party::GetInstance();
        ASSERT_NE(party, nullptr);
        // The party must start out empty for the count of 1 further down to belong to the one
        // member added.
        EXPECT_EQ(character.m_kPartyMemberCount(), 0u);
        PlayerRecord record;
        std::uint8_t* bytes = record.MutableBytes();
        // The handle is stored with the low byte first: 0xCD and then 0x0B make 0x0BCD, the value
        // the party hook is asked about below.
        bytes[0] = 0xCD;
        bytes[1] = 0x0B;
        // The name follows the two handle bytes directly. It has to match the name added to the
        // party, since that is what links the party member with this char.
        std::memcpy(bytes + 2, "Friend", 6);
        bytes[31] = 1;      // standing
        bytes[32] = 1;      // class 1
        // Puts the class number above the two lowest bits: 1 << 2 is 4. It agrees with the class
        // in the byte before.
        bytes[33] = 1 << 2; // its appearance of class 1
        Char* friendChar = CharacterManager::GetInstance()->CreatePlayerChar(record);
        ASSERT_NE(friendChar, nullptr);
        // Being in sight is not enough: the char with this handle exists already, but the party
        // does not know its name yet.
        EXPECT_FALSE(character.m_kIsPartyMember(0x0BCD));
        ASSERT_NE(party->AddMember(MakeCharName("Friend"), 1), nullptr);
        EXPECT_EQ(character.m_kPartyMemberCount(), 1u);
        // The party was given a name and the question is a handle, so the answer has to go through
        // the char in sight. The handle next to it, 0x0BCE, stays outside the party.
        EXPECT_TRUE(character.m_kIsPartyMember(0x0BCD));
        EXPECT_FALSE(character.m_kIsPartyMember(0x0BCE));
        EXPECT_TRUE(friendChar->IsInRelation(2));
        party->Clear();
        // The same handle was a member before the party was cleared, so the hook must ask the
        // party each time and not remember an earlier answer.
        EXPECT_FALSE(character.m_kIsPartyMember(0x0BCD));
        // A hit sounds by the attacker's weapon class (7: no weapon) and the target's
        // armour type (1: none): the demo's hit sound at the target's hit point.
        const std::vector<NiAudioSource*>& fieldSounds =
            sound->GetFieldEffectGroup()->GetPlaying();
        // The list above is a reference to the group's live list, so its size is noted before the
        // hit and compared with the size after it.
        const std::size_t soundsBefore = fieldSounds.size();
        AttackSequenceManager::GetHooks().m_kHitSound(friendChar, *g_pkMainChar);
        // Must stop the checks when it fails, because the next line takes the last element and the
        // list could be empty.
        ASSERT_EQ(fieldSounds.size(), soundsBefore + 1);
        EXPECT_EQ(fieldSounds.back()->GetLocalName(), "DemoHit.wav");
        // The attacker is a pointer and may be null, while the target is a reference and has to
        // exist. Without an attacker no sound is added.
        AttackSequenceManager::GetHooks().m_kHitSound(nullptr, *g_pkMainChar);
        EXPECT_EQ(fieldSounds.size(), soundsBefore + 1) << "no attacker, no weapon";
        // A char in sight casts a shown blob shadow of the plain size.
        std::vector<FieldShadowCaster> casters;
        GetWorldServices().m_kShadowCasters(casters);
        // The list may hold other casters as well, so this one is looked up by its root node and
        // not by its position.
        const auto caster = std::find_if(casters.begin(), casters.end(), [&](const auto& c) {
            return c.m_pkOwner == friendChar->GetRootNode();
        });
        // Has to come before the iterator is used, as a failed search returns the end of the list.
        ASSERT_NE(caster, casters.end());
        EXPECT_TRUE(caster->m_bShown);
        EXPECT_EQ(caster->m_fSize, 50.0f);
        // The hit sound and the shadow needed this char in the world, so it is removed only now.
        // The pointer must not be used after this line.
        CharacterManager::GetInstance()->RemoveChar(friendChar);

        // The field scene's frame reaches the effects and the decals; a cleared map
        // takes the decals away.
        const WorldServices& worldHooks = GetWorldServices();
        EffectMgr* effects = EffectMgr::GetInstance();
        ASSERT_NE(effects, nullptr);
        // One second ahead of the frame clock, a time the frame's own update cannot have set
        // already. Finding it in the manager shows that the hook passed it on.
        worldHooks.m_kUpdateEffects(g_fAppTime + 1.0f);
        EXPECT_EQ(effects->GetTime(), g_fAppTime + 1.0f);
        NiNode* decalScene = effects->GetEffectNif("DemoEffectObject");
        ASSERT_NE(decalScene, nullptr);
        // A copy is placed, so the effect manager's own model stays out of the decal list. The
        // smart pointer keeps the copy alive until the callback ends.
        const NiObjectPtr decalModel = decalScene->Clone();
        ASSERT_NE(DecalMgr::Instance().AddDecal(static_cast<NiNode*>(decalModel.Get())), nullptr);
        worldHooks.m_kUpdateDecals(g_fAppTime);
        // The decal must still be there after an update at the present time. The count falling to
        // 0 below is then due to the removal and not to the update.
        EXPECT_EQ(DecalMgr::Instance().GetCount(), 1u);
        worldHooks.m_kRemoveDecals();
        EXPECT_EQ(DecalMgr::Instance().GetCount(), 0u);
        // An index below zero and one as high as 1000 give the same 0xFFFF as place 7 does here,
        // so callers have a single value to test for and need not check the range themselves.
        EXPECT_EQ(character.m_kOwnEquipment(7), 0xFFFF);
        EXPECT_EQ(character.m_kOwnEquipment(-1), 0xFFFF);
        EXPECT_EQ(character.m_kOwnEquipment(1000), 0xFFFF);

        // The main character's messages reach the task tree; its other questions reach
        // the cooldowns, the tables and the equipment.
        const MainChar::Hooks& main = MainChar::GetHooks();
        // Building the task is enough to enter it in the tree, which is why it has to be taken out
        // again below. The smart pointer keeps it and its recorded messages alive after that.
        NiPointer<HookMessageTask> task = new HookMessageTask;
        const std::uint8_t target = 1;
        main.m_kBroadcast(MainChar::kMsgTargetChanged, &target);
        // Exactly one message: the broadcast must reach the task once. The assertion also protects
        // the two reads of the first element.
        ASSERT_EQ(task->m_kMessages.size(), 1u);
        EXPECT_EQ(task->m_kMessages[0].first, MainChar::kMsgTargetChanged);
        // The address itself arrives, not a copy, so what a sender points to must stay valid while
        // the message is handled.
        EXPECT_EQ(task->m_kMessages[0].second, &target);
        // Taken out so that messages sent later in the run no longer reach this task.
        ITask::GetRootTask()->RemoveChild(task);
        // With no cooldown running for it, the skill counts as ready.
        EXPECT_TRUE(main.m_kSkillCooldownOver(1201));
        std::uint16_t mobIds[3] = {};
        std::uint32_t words[3] = {};
        // The result tells whether the two arrays were filled, so a caller must look at it before
        // using them.
        EXPECT_FALSE(main.m_kWeaponKillCounters(mobIds, words)) << "no weapon is worn";
        // Compared with the formatting function itself and not with a fixed text, so the wording
        // for an unknown mob can change without breaking this check.
        EXPECT_EQ(main.m_kMobTitleText(0xFFFF, 1), FormatMobDisplayName(0xFFFF, 1));
        // Without a zone connection the requests go nowhere.
        main.m_kSendEmote(3);
        main.m_kSendMiniHouse101();

        // The play guide is the game screen's: nothing is due before the server's list of
        // seen entries, so a step shows nothing.
        const ScriptServices& script = GetScriptServices();
        // Switched on first, so that a disabled guide cannot be the reason why nothing is pending.
        script.m_kEnablePlayGuide(true);
        EXPECT_FALSE(script.m_kIsPlayGuideEntryPending(14));
        data.m_kShowPlayGuideStep(14);
        script.m_kShowPlayGuideEntry(14);
        // Asking for the entry in either of the two ways must not make it pending.
        EXPECT_FALSE(script.m_kIsPlayGuideEntryPending(14));

        // The login screens' cameras follow the game framework's resolution table.
        EXPECT_EQ(ScreenAspect::KindOf(1600, 900), 4);
        // One pixel more than the entry above already gives 0: the size is looked up exactly, and
        // neither rounded nor judged by its proportions.
        EXPECT_EQ(ScreenAspect::KindOf(1601, 900), 0);

        // The server's time of day sets the login information's game clock.
        app.m_kSetGameClock(1, 30, 15, 100.0f);
        // 1:30:15 in seconds is 3600 + 1800 + 15 = 5415. The real time given with it is stored
        // unchanged beside it.
        EXPECT_EQ(LoginInfo::Instance().m_fBaseGameSeconds, 5415.0f);
        EXPECT_EQ(LoginInfo::Instance().m_fBaseRealTime, 100.0f);

        // The account store reaches the main character; the area test stands on it.
        data.m_kSetMainCharacterMaxHP(1234);
        EXPECT_EQ(g_pkMainChar->GetMaxHP(), 1234u);
        // The optional holds a value here, and that value is false: an unknown area is answered
        // with a clear no. An empty optional would be a different answer and would fail this
        // check.
        EXPECT_EQ(data.m_kIsMainCharacterInArea("NoSuchArea"), std::optional<bool>(false));
        EXPECT_TRUE(data.m_kLoadClassActionSets());

        // The windows reach the registered game framework, the world and the effects.
        const UiServices& ui = GetUiServices();
        GameFrameWork* game = GameFrameWork::Find();
        ASSERT_NE(game, nullptr);
        // Switched both ways, which proves that the value is handed on and leaves the flag off for
        // the rest of the run.
        ui.m_kSetEscapeToGame(true);
        EXPECT_TRUE(game->IsEscapeToGame());
        ui.m_kSetEscapeToGame(false);
        EXPECT_FALSE(game->IsEscapeToGame());
        // Compared with the game's own answer for the same time, so the check holds whichever way
        // that answer goes.
        EXPECT_EQ(ui.m_kIsMarketSearchRecent(g_fAppTime), game->IsMarketSearchRecent(g_fAppTime));
        NiNodePtr controlled = new NiNode;
        // A new node has no controllers, and the hook reports that as a length of 0 although 5.0
        // was passed in.
        EXPECT_EQ(ui.m_kStartControllers(controlled, 5.0f), 0.0f) << "nothing to run";
        // An unknown effect name gives null, so a window that asks for an effect has to be ready
        // to go without one.
        EXPECT_EQ(ui.m_kMakeWindowEffect("NoSuchEffect"), nullptr);

        // The game answers of its own state: the automatic mode, the trade, the
        // expedition, the basic-info option, the action waiting for the equipment and the
        // aimed ground skill.
        game->SetAutoRun(true);
        GetActServices().m_kStopAutoMode();
        // The mode was switched on just before, so it can be off here only through the hook.
        EXPECT_FALSE(game->GetAutoMode().IsAutoRun());
        const ItemServices& items = GetItemServices();
        EXPECT_FALSE(items.m_kIsTradeOpen());
        EXPECT_FALSE(items.m_kIsRaidMember("Ann")) << "no expedition";
        // Asked before and after the option is changed, to see that the tip window gets the
        // present value each time. The option is then switched off again.
        EXPECT_FALSE(BasicInfoTipWin::ms_kShowBasicInfo());
        game->SetBasicInfoOption(true);
        EXPECT_TRUE(BasicInfoTipWin::ms_kShowBasicInfo());
        game->SetBasicInfoOption(false);
        int deferred = 0;
        // The stored action refers to a local counter, so it has to be run before the callback
        // ends. The first of the two calls below does that and uses it up, and the second finds
        // nothing to do.
        game->DeferUntilEquipped([&deferred] { ++deferred; });
        items.m_kRunDeferredEquipAction();
        items.m_kRunDeferredEquipAction();
        EXPECT_EQ(deferred, 1) << "a deferred action runs once";
        // -1 stands for no aimed skill, so callers must test for it before they take the result as
        // a kind.
        EXPECT_EQ(GetWorldServices().m_kAimedSkillTargetKind(), -1) << "no ground skill aimed";
        items.m_kShowAttachedEffect(0x1234, false); // no such effect: nothing

        // The login screens reach the game application, the shared tooltip window and the
        // shortcut model.
        const LoginServices& login = GetLoginServices();
        // The login layer gets the mode name through the hook, and it must be the one the running
        // application reports.
        EXPECT_EQ(login.m_kAppModeName(), GetMainApp()->GetAppModeName());
        RkWin* tooltip = login.m_kMakeSharedToolTip();
        // The hook returns the general window type, so the cast checks that the tooltip class was
        // really built. It gives null for any other class, and for a null window too.
        EXPECT_NE(NiDynamicCast<ToolTipWin>(tooltip), nullptr);
        EXPECT_EQ(GetSharedTooltipWin(), tooltip);
        login.m_kDestroySharedToolTip();
        // The shared pointer must be cleared along with the window. The local pointer still holds
        // the old address and is not to be used from here on.
        EXPECT_EQ(GetSharedTooltipWin(), nullptr);
        ShortCutMgr* shortcuts = ShortCutMgr::GetInstance();
        ASSERT_NE(shortcuts, nullptr);
        const std::vector<ShortCutRecord> records = {{40, ShortCutRecord::kCodeInvPos, 7}};
        // The record is turned into the body of a list message first, so the hook is tested on the
        // form it has to read and not on a ready-made record.
        login.m_kLoadShortCutList(ShortCutWire::WriteListBody(records));
        // Slot 40 is the first value of the record above; finding it filled shows that the list
        // was read and stored under its own slot number.
        EXPECT_NE(shortcuts->GetShortCut(40), nullptr);
        login.m_kClearShortCuts();
        EXPECT_EQ(shortcuts->GetShortCut(40), nullptr);

        // The game framework reaches the game application.
        EXPECT_EQ(GetGameServices().m_kIsApplicationActive(), GetMainApp()->IsActive());

        // The window factory makes the classes of the set (every one is built), nothing for
        // a class outside it.
        GameWinRequest request;
        request.m_eClass = GameWinClass::GTInformWin;
        RkWin* inform = GetGameServices().m_kMakeWindow(request);
        EXPECT_NE(inform, nullptr);
        // The window was made for this check alone, so it is handed back to the window manager at
        // once and does not stay on into the following frames.
        RkWinMgr::GetInstance()->Destroy(inform);
        // Count is the end mark of the enumeration and names no window, which makes it a handy
        // value outside the set.
        request.m_eClass = GameWinClass::Count;
        EXPECT_EQ(GetGameServices().m_kMakeWindow(request), nullptr);
        EXPECT_TRUE(GetGameServices().m_kIsWindowClassBuilt(GameWinClass::GTInformWin));
        EXPECT_TRUE(GetGameServices().m_kIsWindowClassBuilt(GameWinClass::MiniMapWin));
        // The question whether a class is built must agree with the factory, which returned null
        // for the same value.
        EXPECT_FALSE(GetGameServices().m_kIsWindowClassBuilt(GameWinClass::Count));
    };
    // Start-up, the frame with the checks above and shut-down all happen inside this call. When it
    // returns, the objects used in the callback can no longer be relied on.
    const ProcessEntryResult result = Run(1);
    // A start-up that fails would leave the slots empty and the loop below would pass for the
    // wrong reason, so the test stops here in that case.
    ASSERT_TRUE(result.m_bInitialized);
    // Without this the test would also pass if the callback had not been reached and nothing had
    // been compared.
    EXPECT_TRUE(checked);
    // A fresh call is needed, since the rows read inside the callback hold the state from before
    // shut-down.
    for (const HookSlot& slot : HookSlots()) {
        // Own slots are left out because the class that owns the table fills them, and clearing
        // them is not the start-up's task. Default and Waiting slots were found empty during the
        // run already.
        if (slot.m_eState == HookState::Installed) {
            EXPECT_FALSE(slot.m_bFilled)
                << slot.m_pcTable << "::" << slot.m_pcSlot << " is emptied at shut-down";
        }
    }
}

} // namespace
