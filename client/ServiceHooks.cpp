#include "client/ServiceHooks.h"

#include "actors/ActionInfoSet.h"
#include "actors/AttackSequenceManager.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/AppServices.h"
#include "app/GameFrameClock.h"
#include "app/KeyBinding.h"
#include "app/LittleEndian.h"
#include "app/NetMgr.h"
#include "app/OptionFiles.h"
#include "app/OptionRecords.h"
#include "client/GameWindowFactory.h"
#include "data/AccountCharData.h"
#include "data/ActorTables.h"
#include "data/CharName.h"
#include "data/DataServices.h"
#include "data/ItemClasses.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/SkillCooldown.h"
#include "data/WorldTables.h"
#include "effects/DecalMgr.h"
#include "effects/EffectMgr.h"
#include "effects/MagicField.h"
#include "effects/SoundMgr.h"
#include "effects/SpriteEffect.h"
#include "effects/TextEffMgr.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "game/ActServices.h"
#include "game/GameFrameWork.h"
#include "game/GameLookups.h"
#include "game/GameServices.h"
#include "game/GameWindowSet.h"
#include "game/GuildIdMap.h"
#include "game/ITask.h"
#include "game/ItemServices.h"
#include "game/MapNavigator.h"
#include "game/MHDiceGameTask.h"
#include "game/NameMenu.h"
#include "client/CharacterWinHooks.h"
#include "game/SightServices.h"
#include "game/ProductTask.h"
#include "game/SkillServices.h"
#include "game/StatPointReqTask.h"
#include "game/Party.h"
#include "game/SightServices.h"
#include "gameapp/LinkFrameWork.h"
#include "gameapp/MainApp.h"
#include "login/LoginInfo.h"
#include "login/LoginServices.h"
#include "login/ScreenAspect.h"
#include "platform/AppWindow.h"
#include "script/ScriptServices.h"
#include "script/Tutorial.h"
#include "ui/IconWin.h"
#include "ui/ItemIcon.h"
#include "ui/RkWinMgr.h"
#include "ui/SkillIcon.h"
#include "ui/UiServices.h"
#include "windows/character/CastingProgressWin.h"
#include "windows/character/MainMenuWin.h"
#include "windows/character/StatusWin.h"
#include "windows/character/WaitingForLogoutWin.h"
#include "windows/items/ChargedItemListWin.h"
#include "windows/items/DivideWin.h"
#include "windows/items/InventoryWin.h"
#include "windows/items/ProductionWin.h"
#include "windows/character/ShortCutMgr.h"
#include "windows/character/ShortCutWin.h"
#include "windows/items/InventoryWin.h"
#include "windows/character/SkillWin.h"
#include "windows/character/ToolTipWin.h"
#include "windows/guild/GTInformWin.h"
#include "windows/guild/GuildCombatPropensityChangeWin.h"
#include "windows/guild/GuildNameChangeWin.h"
#include "windows/guild/GTTSkillWin.h"
#include "windows/guild/GuildAcademyStorageWin.h"
#include "windows/items/NpcShopLists.h"
#include "windows/guild/GuildAcademyTask.h"
#include "windows/guild/GuildListTask.h"
#include "windows/guild/GuildNpcMenuWin.h"
#include "windows/guild/GuildTask.h"
#include "windows/guild/GuildTournamentStorageWin.h"
#include "windows/items/InvWin.h"
#include "windows/items/ItemInfoWin.h"
#include "windows/social/RollingDiceMsgWin.h"
#include "windows/social/boards/ScreenBoardManager.h"
#include "world/CBaseObject.h"
#include "world/FieldScene.h"
#include "world/WdEffect.h"
#include "world/Oscillation.h"
#include "world/WdFadeNode.h"
#include "world/WorldConfigList.h"
#include "game/RaidInfo.h"
#include "windows/quest/BoxAnnounceWin.h"
#include "windows/quest/CClientQuest.h"
#include "windows/quest/CQuestWin2.h"
#include "windows/quest/QuestHelperMgr.h"
#include "windows/quest/MobKillCountWin.h"
#include "windows/quest/NpcDialogWin.h"
#include "windows/system/MiniMapWin.h"
#include "windows/social/chat/ChatDisplayWin2.h"
#include "world/CBaseObject.h"
#include "world/FieldScene.h"
#include "world/Oscillation.h"
#include "world/WdEffect.h"
#include "world/WdFadeNode.h"
#include "world/WorldConfigList.h"
#include "world/WorldServices.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// ---- AppServices -------------------------------------------------------------------------

bool HookSetGammaRamp(const GammaRamp& ramp) {
    auto* renderer = NiDynamicCast<NiDX9Renderer>(NiRenderer::GetRenderer());
    IDirect3DDevice9* device = renderer ? renderer->GetD3DDevice() : nullptr;
    if (!device) {
        return false;
    }
    D3DGAMMARAMP d3dRamp;
    std::memcpy(d3dRamp.red, ramp.m_ausRed, sizeof(d3dRamp.red));
    std::memcpy(d3dRamp.green, ramp.m_ausGreen, sizeof(d3dRamp.green));
    std::memcpy(d3dRamp.blue, ramp.m_ausBlue, sizeof(d3dRamp.blue));
    device->SetGammaRamp(0, 0, &d3dRamp); // swap chain 0, no calibration
    return true;
}

bool HookSetWorldConfigBool(std::string_view object, std::string_view property, bool value) {
    CBaseObject* config = GetWorldConfigList()->Find(object);
    return config && SetPropertyByName(*config, property, value);
}

void HookSetToonOutline(bool enabled) {
    if (CharacterManager* characters = CharacterManager::GetInstance()) {
        characters->ApplyToonShading(enabled);
    }
}

void HookPlayStaticSound(int key, int) {
    if (SoundMgr* sound = SoundMgr::GetInstance()) {
        sound->PlayInterfaceSound(static_cast<std::uint32_t>(key));
    }
}

// After the server's key map was taken: every entry of the live table.
void HookReportKeyMap() {
    if (GameFrameWork* pkGame = GameFrameWork::Find()) {
        std::vector<std::uint16_t> kEntries(kKeyBindingCount);
        for (std::size_t i = 0; i < kEntries.size(); ++i) {
            kEntries[i] = static_cast<std::uint16_t>(i);
        }
        pkGame->SendKeyMapReq(kEntries);
    }
}

void HookReportGameOptions() {
    if (GameFrameWork* pkGame = GameFrameWork::Find()) {
        pkGame->SendOptionsReq();
    }
}

void HookSetGameClock(std::uint8_t hour, std::uint8_t minute, std::uint8_t second, float now) {
    LoginInfo::Instance().SetGameClock(hour, minute, second, now);
}

void InstallAppServices() {
    AppServices& app = GetAppServices();
    app.m_kSetGammaRamp = &HookSetGammaRamp;
    app.m_kSetToonOutline = &HookSetToonOutline;
    app.m_kSetWorldConfigBool = &HookSetWorldConfigBool;
    app.m_kPlayStaticSound = &HookPlayStaticSound;
    app.m_kReportKeyMap = &HookReportKeyMap;
    app.m_kReportGameOptions = &HookReportGameOptions;
    app.m_kSetGameClock = &HookSetGameClock;
}

// ---- DataServices ------------------------------------------------------------------------

void HookPlayGenderVoice(std::string_view name) {
    if (SoundMgr* sound = SoundMgr::GetInstance()) {
        sound->PlayGenderVoice(name);
    }
}

void HookPlayInterfaceSound(std::string_view name) {
    if (SoundMgr* sound = SoundMgr::GetInstance()) {
        sound->PlayInterfaceSoundByName(name);
    }
}

void HookPlayMapMusic(std::uint16_t mapId) {
    if (SoundMgr* sound = SoundMgr::GetInstance()) {
        sound->PlayMapBgm(mapId);
    }
}

void HookStopMusic() {
    if (SoundMgr* sound = SoundMgr::GetInstance()) {
        sound->StopBgm();
    }
}

int HookMainCharacterState() {
    return g_pkMainChar ? g_pkMainChar->GetState() : -1;
}

void HookSendToZone(std::uint8_t department, std::uint8_t command, const std::uint8_t* body,
                    std::size_t size) {
    NetMgr::Instance().SendToZone(department, command, body, static_cast<std::uint32_t>(size));
}

std::string HookItemNameById(std::uint16_t itemId) {
    return std::string(GetItemInfo(itemId).GetName());
}

float HookApplicationTime() {
    return g_fAppTime;
}

void HookSetIconCoolTimeByKey(std::uint16_t skillId, float now, float length, float elapsed) {
    SetIconCoolTimeByKey(static_cast<std::int16_t>(skillId), now, length, elapsed);
}

void HookSetIconCoolTimeByGroup(std::uint16_t itemActionId, float now, float length,
                                float elapsed) {
    SetIconCoolTimeByGroup(itemActionId, now, length, elapsed);
}

void HookRefreshSkillIcons() {
    SkillIcon::RefreshAll();
}

void HookSetMainCharacterMaxHP(std::uint32_t maxHp) {
    if (g_pkMainChar) {
        g_pkMainChar->SetMaxHP(maxHp);
    }
}

std::optional<bool> HookIsMainCharacterInArea(std::string_view area) {
    const Char* mainChar = g_pkMainChar;
    if (!mainChar) {
        return std::nullopt;
    }
    const NiPoint3* position = mainChar->GetNodePosition();
    return FieldScene::Instance().IsInArea(area, position->x, position->y);
}

bool HookLoadClassActionSets() {
    return ActionInfoSets::LoadClassSets();
}

// The play guide of the game screen, while it runs.
void HookShowPlayGuideStep(int entry) {
    if (GameFrameWork* pkGame = GameFrameWork::Find()) {
        pkGame->ShowPlayGuideStep(entry);
    }
}

bool HookIsPlayGuideEntryPending(int entry) {
    const GameFrameWork* pkGame = GameFrameWork::Find();
    return pkGame && pkGame->IsPlayGuideStepDue(entry);
}

void HookEnablePlayGuide(bool on) {
    if (GameFrameWork* pkGame = GameFrameWork::Find()) {
        pkGame->SetPlayGuideEnabled(on);
    }
}

void InstallDataServices() {
    DataServices& data = GetDataServices();
    data.m_kPlayGenderVoice = &HookPlayGenderVoice;
    data.m_kPlayInterfaceSound = &HookPlayInterfaceSound;
    data.m_kPlayMapMusic = &HookPlayMapMusic;
    data.m_kStopMusic = &HookStopMusic;
    data.m_kMainCharacterState = &HookMainCharacterState;
    data.m_kSendToZone = &HookSendToZone;
    data.m_kItemNameById = &HookItemNameById;
    data.m_kApplicationTime = &HookApplicationTime;
    data.m_kSetIconCoolTimeByKey = &HookSetIconCoolTimeByKey;
    data.m_kSetIconCoolTimeByGroup = &HookSetIconCoolTimeByGroup;
    data.m_kRefreshSkillIcons = &HookRefreshSkillIcons;
    data.m_kSetMainCharacterMaxHP = &HookSetMainCharacterMaxHP;
    data.m_kIsMainCharacterInArea = &HookIsMainCharacterInArea;
    data.m_kLoadClassActionSets = &HookLoadClassActionSets;
    data.m_kShowPlayGuideStep = &HookShowPlayGuideStep;
    data.m_kSpendFreeStatPoints = &StatPointReqTask::SpendFreePoints;
}

// ---- Char::Services ----------------------------------------------------------------------

std::uint32_t HookPartyMemberCount() {
    const Party* party = Party::GetInstance();
    return party ? party->GetMemberCount() : 0;
}

// The party keeps its members by name: the actor of the handle is a member when the party
// has a member of its name.
bool HookIsPartyMember(std::uint16_t handle) {
    const Party* party = Party::GetInstance();
    const CharacterManager* characters = CharacterManager::GetInstance();
    const Char* actor = characters ? characters->FindByHandle(handle) : nullptr;
    return party && actor && party->FindMember(MakeCharName(actor->GetName())) != nullptr;
}

std::uint16_t HookOwnEquipment(int slot) {
    if (slot < 0) {
        return 0xFFFF;
    }
    const Item* item = ItemContainer::Instance().GetEquipItem(static_cast<std::uint32_t>(slot));
    return item ? item->GetItemId() : 0xFFFF;
}

// The relation test's grouping: the own party by name. The expedition's members join it
// with RaidInfo.
bool HookIsGrouped(const char* name) {
    const Party* party = Party::GetInstance();
    return party && name && party->FindMember(MakeCharName(name)) != nullptr;
}

float HookFrameTime() {
    return g_fAppTime;
}

bool HookGuildOfHandle(std::uint16_t handle, std::uint32_t& guild) {
    const std::optional<std::uint32_t> found = GetGuildIdMap().Find(handle);
    if (found) {
        guild = *found;
    }
    return found.has_value();
}

// An effect started on a char by name (the speed trail's images): at the char's model,
// standing where it was made while the char moves on.
void HookStartCharEffect(Char& character, const char* name, float time) {
    if (EffectMgr* effects = EffectMgr::GetInstance()) {
        Effect* effect = nullptr;
        effects->AttachEffectToChar(effect, name, &character, 0, time, false, false, true, true);
    }
}

// The NPC's quest marker: the client quest manager's states derived again, then its
// choice; no marker while the quest tables cannot be loaded.
QuestMarkerHolder::Choice HookFindNpcMarker(std::uint16_t mobId, std::int32_t preferred, std::int32_t level,
                                            std::int32_t flag) {
    CClientQuest* quests = CClientQuest::GetInstance();
    if (!quests) {
        return {};
    }
    quests->RefreshQuestStates();
    const CClientQuest::NpcMarker marker = quests->FindNpcMarker(mobId, preferred, level, flag);
    return {marker.m_iKind, marker.m_pkQuest, marker.m_iLevel};
}

// The map name is the char's own (it asks the field scene itself).
void InstallCharServices() {
    Char::Services& services = Char::GetServices();
    services.m_kPartyMemberCount = &HookPartyMemberCount;
    services.m_kIsPartyMember = &HookIsPartyMember;
    services.m_kOwnEquipment = &HookOwnEquipment;
    services.m_kFrameTime = &HookFrameTime;
    services.m_kIsGrouped = &HookIsGrouped;
    services.m_kGuildOfHandle = &HookGuildOfHandle;
    // The own guild's wars decide hostility between guild members.
    services.m_kHasOwnGuild = [] {
        const CClientGuild* guild = GuildTask::GetClientGuild();
        return guild && guild->IsGuildActive();
    };
    services.m_kIsWarGuild = [](std::uint32_t other) {
        const CClientGuild* guild = GuildTask::GetClientGuild();
        return guild && guild->IsWarGuild(other);
    };
    services.m_kIsWarActiveWith = [](std::uint32_t other) {
        const CClientGuild* guild = GuildTask::GetClientGuild();
        return guild && guild->IsWarActiveWith(other);
    };
    services.m_kIsCurrentWarOpponent = [](std::uint32_t other) {
        const CClientGuild* guild = GuildTask::GetClientGuild();
        return guild && guild->IsCurrentWarOpponent(other);
    };
    Char::SetCharEffectStarter(&HookStartCharEffect);
    QuestMarkerHolder::GetFinder() = &HookFindNpcMarker;
}

void RemoveCharServices() {
    QuestMarkerHolder::GetFinder() = nullptr;
    Char::SetCharEffectStarter(nullptr);
    Char::Services& services = Char::GetServices();
    services.m_kPartyMemberCount = nullptr;
    services.m_kIsPartyMember = nullptr;
    services.m_kOwnEquipment = nullptr;
    services.m_kFrameTime = nullptr;
    services.m_kIsGrouped = nullptr;
    services.m_kGuildOfHandle = nullptr;
    services.m_kHasOwnGuild = nullptr;
    services.m_kIsWarGuild = nullptr;
    services.m_kIsWarActiveWith = nullptr;
    services.m_kIsCurrentWarOpponent = nullptr;
}

// ---- MainChar::Hooks ---------------------------------------------------------------------

// The receivers of a game-wide message read its argument and never write it.
void HookBroadcast(std::uint32_t message, const void* argument) {
    BroadcastMessage(static_cast<std::int32_t>(message), const_cast<void*>(argument));
}

void HookSendEmote(std::int32_t kind) {
    if (GameFrameWork* pkGame = GameFrameWork::Find()) {
        pkGame->SendEmoteReq(static_cast<std::uint8_t>(kind));
    }
}

void HookSendMiniHouse101() {
    if (GameFrameWork* pkGame = GameFrameWork::Find()) {
        pkGame->SendMiniHouse101();
    }
}

bool HookWeaponKillCounters(std::uint16_t (&mobIds)[3], std::uint32_t (&words)[3]) {
    const Item* worn = ItemContainer::Instance().GetEquippedWeapon();
    if (!worn) {
        return false;
    }
    // The equipped weapon is always of the weapon class.
    const auto* weapon = static_cast<const ItemWeapon*>(worn);
    for (int i = 0; i < ItemWeapon::kLicenceCount; ++i) {
        mobIds[i] = weapon->GetLicenceMobId(i);
        words[i] = weapon->GetLicenceCounter(i);
    }
    return true;
}

std::string HookMobTitleText(std::uint16_t mobId, int level) {
    return FormatMobDisplayName(mobId, static_cast<std::uint8_t>(level));
}

void InstallMainCharHooks() {
    MainChar::Hooks& hooks = MainChar::GetHooks();
    hooks.m_kBroadcast = &HookBroadcast;
    hooks.m_kSendEmote = &HookSendEmote;
    hooks.m_kDeathCleanup = [] {
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            pkGame->CleanUpForDeath();
        }
    };
    hooks.m_kSkillCooldownOver = &IsSkillCooldownOver;
    hooks.m_kSendMiniHouse101 = &HookSendMiniHouse101;
    hooks.m_kWeaponKillCounters = &HookWeaponKillCounters;
    hooks.m_kMobTitleText = &HookMobTitleText;
}

// ---- UiServices --------------------------------------------------------------------------

bool HookIsMarketSearchRecent(float now) {
    const GameFrameWork* pkGame = GameFrameWork::Find();
    return pkGame && pkGame->IsMarketSearchRecent(now);
}

void HookSetEscapeToGame(bool escape) {
    if (GameFrameWork* pkGame = GameFrameWork::Find()) {
        pkGame->SetEscapeToGame(escape);
    }
}

void HookSendAbStateRequest(std::uint16_t key) {
    if (GameFrameWork* pkGame = GameFrameWork::Find()) {
        pkGame->SendAbStateRequest(key);
    }
}

void HookShowSystemMessage(const char* text) {
    if (GameFrameWork* pkGame = GameFrameWork::Find()) {
        pkGame->ShowSystemMessage(text);
    }
}

float HookStartControllers(NiNode* node, float time) {
    WdEffect controllers;
    controllers.Attach(node);
    controllers.UpdateAll(time);
    return controllers.GetEndTime();
}

std::unique_ptr<WindowEffect> HookMakeWindowEffect(std::string_view name) {
    return SpriteEffect::FromEffectScene(name);
}

// ---- LoginServices -----------------------------------------------------------------------

std::string HookAppModeName() {
    const MainApp* app = GetMainApp();
    return app ? app->GetAppModeName() : std::string();
}

void HookClearShortCuts() {
    if (ShortCutMgr* shortcuts = ShortCutMgr::GetInstance()) {
        shortcuts->ClearAll();
    }
}

void HookLoadShortCuts(std::span<const std::uint8_t> block) {
    if (ShortCutMgr* shortcuts = ShortCutMgr::GetInstance()) {
        LittleEndian::Reader reader(block.data(), block.size());
        if (shortcuts->Load(reader)) {
            shortcuts->RemoveInvalidSkills();
        }
    }
}

void HookLoadShortCutList(std::span<const std::uint8_t> body) {
    if (ShortCutMgr* shortcuts = ShortCutMgr::GetInstance()) {
        // A count past the entries leaves the stored slots as they were.
        (void)shortcuts->LoadList(body);
    }
}

void HookResolveItemShortCuts() {
    if (ShortCutMgr* shortcuts = ShortCutMgr::GetInstance()) {
        shortcuts->ResolveItemShortcuts();
    }
}

// ---- GameServices ------------------------------------------------------------------------

// Without the game application the window counts as active.
bool HookIsApplicationActive() {
    const auto* app = dynamic_cast<const MainApp*>(NiApplication::GetApplication());
    return !app || app->IsActive();
}

void HookTakeScreenshotOfWindow() {
    if (auto* app = dynamic_cast<MainApp*>(NiApplication::GetApplication())) {
        app->TakeScreenshotOfWindow();
    }
}

void HookSendShortCutChanges(float now) {
    if (ShortCutMgr* shortcuts = ShortCutMgr::GetInstance()) {
        shortcuts->SendChanges(now);
    }
}

std::int32_t HookShortCutSkillAt(std::uint32_t slot) {
    const ShortCutMgr* shortcuts = ShortCutMgr::GetInstance();
    const ShortCut* shortcut = shortcuts ? shortcuts->GetShortCut(slot) : nullptr;
    if (!shortcut || shortcut->GetKind() != ShortCut::KIND_SKILL) {
        return -1;
    }
    return static_cast<const ShortCutSkill*>(shortcut)->GetSkillId();
}

// Items go to the inventory's slot use (the first bag slot with the item's id, or the
// shortcut's own bag position); actions wait for the action windows (ActionWin).
void HookUseShortCutSlot(std::uint32_t slot, bool flag) {
    const ShortCutMgr* shortcuts = ShortCutMgr::GetInstance();
    const ShortCut* shortcut = shortcuts ? shortcuts->GetShortCut(slot) : nullptr;
    GameFrameWork* game = GameFrameWork::Find();
    auto* inventory = game ? dynamic_cast<InventoryWin*>(game->GetWin(GameWinSlot::InventoryWin)) : nullptr;
    if (!shortcut || !inventory) {
        return;
    }
    ItemContainer& items = ItemContainer::Instance();
    if (shortcut->GetKind() == ShortCut::KIND_ITEM) {
        const int bagSlot = items.FindInventorySlotById(static_cast<const ShortCutItem*>(shortcut)->GetItemId());
        if (bagSlot >= 0) {
            inventory->HandleSlotClick(bagSlot, true);
        }
    } else if (shortcut->GetKind() == ShortCut::KIND_INV_POS) {
        const std::uint32_t position = static_cast<const ShortCutInvPosItem*>(shortcut)->GetPosition();
        const Item* item = position < 144 ? items.GetBagItem(position) : nullptr;
        if (item && item->GetItemId() != 0xFFFF) {
            inventory->HandleSlotClick(static_cast<std::int32_t>(position), flag);
        }
    }
}

void HookRemoveInvalidSkillShortCuts() {
    if (ShortCutMgr* shortcuts = ShortCutMgr::GetInstance()) {
        shortcuts->RemoveInvalidSkills();
    }
}

// ---- ScreenAspect ------------------------------------------------------------------------

// The login screens' cameras follow the game framework's resolution table.
std::int32_t HookScreenAspectKind(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    const GameFrameWork* pkGame = GameFrameWork::Find();
    return pkGame ? static_cast<std::int32_t>(pkGame->GetAspectClass(uiWidth, uiHeight)) : 0;
}

// ---- ScriptServices ----------------------------------------------------------------------

void HookSetInputEnabled(bool enabled) {
    if (MainApp* app = GetMainApp()) {
        app->SetInputEnabled(enabled);
    }
}

// The game screen's window in a member; null outside the game screen and while the member
// is empty. The window set's factory puts only the member's own class into it.
template <class T> T* GameSlotWin(GameWinSlot slot) {
    const GameFrameWork* game = GameFrameWork::Find();
    return static_cast<T*>(game ? game->GetWin(slot) : nullptr);
}

// The game framework's member that holds each window the scripts name; Count for those
// the framework keeps none of (the free-stat window) and for the tutorial's own.
GameWinSlot ScriptWindowSlot(ScriptWindow window) {
    switch (window) {
    case ScriptWindow::CharInfo:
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

// ---- WorldServices -----------------------------------------------------------------------

bool HookMainCharLookAt(NiPoint3& point) {
    if (!g_pkMainChar) {
        return false;
    }
    g_pkMainChar->GetLookAtPoint(point);
    return true;
}

NiAVObject* HookMainCharNode() {
    return g_pkMainChar ? g_pkMainChar->GetRootNode() : nullptr;
}

bool HookMainCharHasMovePath() {
    return g_pkMainChar && g_pkMainChar->GetPathCount() > 0;
}

bool HookTargetInfo(FieldTargetInfo& info) {
    const Char* target = g_pkMainChar ? g_pkMainChar->GetTarget() : nullptr;
    if (!target || !target->GetRootNode()) {
        return false;
    }
    info = FieldTargetInfo();
    info.m_kPosition = target->GetRootNode()->GetTranslate();
    if (target == g_pkMainChar) {
        info.m_iKind = FieldTargetInfo::TARGET_SELF;
    } else if (target->IsNpc()) {
        info.m_iKind = FieldTargetInfo::TARGET_NPC;
    } else if (target->IsMob()) {
        info.m_iKind = FieldTargetInfo::TARGET_MONSTER;
        info.m_iLevelDifference =
            target->GetMobLevel() - static_cast<int>(AccountCharData::Instance().GetLevel());
    }
    info.m_bPartyMember = target != g_pkMainChar && HookIsPartyMember(target->GetHandle());
    return true;
}

// The char whose root ("_CharZarun_") node this is.
bool HookCharOfNode(NiAVObject* node, FieldPickedChar& picked) {
    const CharacterManager* characters = CharacterManager::GetInstance();
    if (!node || !characters) {
        return false;
    }
    for (Char* actor : characters->GetCharList()) {
        if (actor && actor->GetRootNode() == node) {
            picked.m_pkChar = actor;
            picked.m_bMainChar = actor == g_pkMainChar;
            picked.m_bMonster = actor->IsMob();
            picked.m_bAlive = actor->IsAlive();
            return true;
        }
    }
    return false;
}

// The sound of a hit: DamageSoundInfo holds one row per weapon class (1-21) with one
// 32-byte sound name per armour type (1-11); "-" (or nothing) is silence. It plays at the
// target's hit point.
void HookHitSound(Char* attacker, Char& target) {
    constexpr std::int32_t kWeaponClasses = 21;
    constexpr std::int32_t kArmourTypes = 11;
    constexpr std::size_t kNameSize = 32;
    const DmgSndTab* table = DmgSndTab::GetInstance();
    SoundMgr* sound = SoundMgr::GetInstance();
    if (!attacker || !table || !sound) {
        return;
    }
    const std::int32_t weapon = attacker->GetWeaponClass();
    const std::int32_t armour = target.GetArmorType();
    if (weapon < 1 || weapon > kWeaponClasses || armour < 1 || armour > kArmourTypes ||
        static_cast<std::uint32_t>(weapon) > table->GetRowCount()) {
        return;
    }
    const DataRow row = table->GetRow(static_cast<std::uint32_t>(weapon - 1));
    const std::string name(row.Text(static_cast<std::size_t>(armour - 1) * kNameSize, kNameSize));
    if (!name.empty() && name[0] != '-') {
        sound->PlaySoundAt(name.c_str(), target.GetHitPoint());
    }
}

// What the frame's character pass reads of the char behind a node of the character set.
bool HookPassCharOfNode(NiAVObject* node, FieldPassChar& pass) {
    const CharacterManager* characters = CharacterManager::GetInstance();
    Char* actor = characters && node ? characters->FindByNode(node) : nullptr;
    if (!actor) {
        return false;
    }
    pass.m_pkChar = actor;
    pass.m_bVisible = actor->IsVisible();
    // The vanish skill's hiding comes with the char's skill-hidden byte.
    pass.m_bHiddenBySkill = false;
    actor->GetPosition(pass.m_kPosition);
    pass.m_uiTint = actor->GetAbStateFlags();
    pass.m_bHostile = g_pkMainChar && g_pkMainChar->GetRelation(actor) == 3;
    pass.m_bNpc = actor->IsNpc();
    pass.m_bGatherObject = actor->IsGatherObject();
    pass.m_bDying = actor->IsKilled();
    const Party* party = Party::GetInstance();
    pass.m_bPartyMember = party && party->FindMember(MakeCharName(actor->GetName())) != nullptr;
    // The overhead anchor comes with the name boards; until then the head is 10 up.
    pass.m_kHeadPoint = pass.m_kPosition + NiPoint3(0.0f, 0.0f, 10.0f);
    return true;
}

void HookShadowCasters(std::vector<FieldShadowCaster>& casters) {
    const CharacterManager* characters = CharacterManager::GetInstance();
    if (!characters) {
        return;
    }
    for (Char* actor : characters->GetCharList()) {
        if (!actor || !actor->GetRootNode()) {
            continue;
        }
        FieldShadowCaster caster;
        caster.m_pkOwner = actor->GetRootNode();
        caster.m_kPosition = *actor->GetNodePosition();
        caster.m_bPlainShader = actor->UsesPlainShaderEx();
        if (actor->IsMob() || actor->IsNpc()) {
            if (const MobViewInfo* view = actor->GetMobViewInfo()) {
                caster.m_fSize = static_cast<float>(view->GetMarkSize());
            }
        }
        caster.m_bShown = actor->GetShape().GetRenderFlag() == 0 && actor->IsActionBlocked();
        casters.push_back(caster);
    }
}

void InstallWorldServices() {
    WorldServices& world = GetWorldServices();
    world.m_kUpdateGameClock = [](float now) { return LoginInfo::Instance().UpdateGameClock(now); };
    world.m_kGameDayLength = [] { return LoginInfo::Instance().m_fGameDayLength; };
    world.m_kMainCharLookAt = &HookMainCharLookAt;
    world.m_kMainCharNode = &HookMainCharNode;
    world.m_kMainCharHasMovePath = &HookMainCharHasMovePath;
    world.m_kTargetInfo = &HookTargetInfo;
    world.m_kCharOfNode = &HookCharOfNode;
    world.m_kUpdateDecals = [](float time) { DecalMgr::Instance().UpdateDecals(time); };
    world.m_kRemoveDecals = [] { DecalMgr::Instance().RemoveAll(); };
    world.m_kPassCharOfNode = &HookPassCharOfNode;
    world.m_kSetCharHidden = [](Char* actor, bool hidden) { actor->SetHiddenInView(hidden); };
    world.m_kSetCharEffectRoot = [](Char* actor, NiNode* root, bool rehung) {
        actor->SetEffectRoot(root, rehung);
    };
    world.m_kShadowCasters = &HookShadowCasters;
    world.m_kUpdateEffects = [](float time) {
        if (EffectMgr* effects = EffectMgr::GetInstance()) {
            effects->Update(time);
        }
    };
    AttackSequenceManager::GetHooks().m_kHitSound = &HookHitSound;
    AttackSequenceManager::GetHooks().m_kCombatText = [](Char& target, std::uint32_t flags) {
        if (TextEffMgr* texts = TextEffMgr::GetInstance()) {
            texts->ShowCombatText(target.GetHandle(), flags);
        }
    };
    // A critical hit's chest effect: attached to the chest node (kind 2) and started.
    TextEffMgr::SetChestEffectStarter([](Char& target, const char* name, float time) {
        EffectMgr* effects = EffectMgr::GetInstance();
        return effects && effects->AttachEffectByKind(name, &target, 2, time, true) != nullptr;
    });
    // The local player's hard hits shake the camera with shake record 1 when the option
    // allows it.
    AttackSequenceManager::GetHooks().m_kCameraShake = [] {
        if (GetSystemOptions().m_ucCameraShake != 0) {
            FieldScene::Instance().StartCameraShake(FindShakeInfo(1));
        }
    };
}

} // namespace

void InstallUiServiceHooks() {
    UiServices& ui = GetUiServices();
    ui.m_kIsMarketSearchRecent = &HookIsMarketSearchRecent;
    ui.m_kSetEscapeToGame = &HookSetEscapeToGame;
    ui.m_kSendAbStateRequest = &HookSendAbStateRequest;
    ui.m_kShowSystemMessage = &HookShowSystemMessage;
    ui.m_kStartControllers = &HookStartControllers;
    ui.m_kMakeWindowEffect = &HookMakeWindowEffect;
}

// The quest manager follows the game screen; the tracker is rebuilt at its start and
// destroyed at its stop.
static void HookLinkQuests(GameFrameWork* game) {
    CClientQuest* quests = CClientQuest::GetInstance();
    if (quests) {
        quests->SetFrameWork(game);
    }
    if (game) {
        QuestHelperMgr::GetInstance()->Clear();
        QuestHelperMgr::GetInstance()->Rebuild();
    } else {
        QuestHelperMgr::GetInstance()->Clear();
        QuestHelperMgr::DestroyInstance();
    }
}

// The quest start and finish messages: the tracker follows the quest.
static void HookTrackQuest(std::uint16_t quest, bool track) {
    QuestHelperMgr* helper = QuestHelperMgr::GetInstance();
    track ? helper->AddQuest(quest) : helper->RemoveQuest(quest);
}

// 17/12: the client event the server confirmed.
static void HookQuestEvent(std::uint16_t code) {
    if (CClientQuest* quests = CClientQuest::GetInstance()) {
        quests->OnNpcGoal(code);
    }
}

void InstallLoginServiceHooks() {
    LoginServices& login = GetLoginServices();
    login.m_kAppModeName = &HookAppModeName;
    login.m_kMakeSharedToolTip = &ToolTipWin::MakeShared;
    login.m_kDestroySharedToolTip = &ToolTipWin::DestroyShared;
    login.m_kClearShortCuts = &HookClearShortCuts;
    login.m_kLoadShortCuts = &HookLoadShortCuts;
    login.m_kLoadShortCutList = &HookLoadShortCutList;
    login.m_kResolveItemShortCuts = &HookResolveItemShortCuts;
    login.m_kQuestManager = [] { return static_cast<CQuest*>(CClientQuest::GetInstance()); };
}

// 2/69: the chat settings the world manager keeps go to the game screen's tabbed chat window.
static void HookApplyChatSettings(const std::uint8_t* pucBody, std::size_t uiLength) {
    const GameFrameWork* pkGame = GameFrameWork::Find();
    if (!pkGame) {
        return;
    }
    if (auto* pkChat = dynamic_cast<ChatDisplayWin2*>(pkGame->GetWin(GameWinSlot::ChatDisplayWin2))) {
        pkChat->ApplySpamSettings(pucBody, uiLength);
    }
}

// A bag cell changed: the client quest manager hears the item's new total in the bag (its
// item-count operation; counts beyond what a quest counter holds are held at the top).
void HookNoteQuestItemCount(std::uint16_t itemId, std::int32_t count) {
    if (CClientQuest* quests = CClientQuest::GetInstance()) {
        quests->OnItemLost(itemId, static_cast<std::uint16_t>(std::clamp<std::int32_t>(count, 0, 0xFFFF)));
    }
}

// The production window refreshes its selection while the production task shows it.
void HookRefreshProduction() {
    if (auto* win = dynamic_cast<ProductionWin*>(ProductTask::GetProductionWin());
        win && win->IsShown()) {
        win->RefreshSelection();
    }
}

// The server answered a split: no split of the quantity dialog's requester is pending.
void HookClearDividePending() {
    GameFrameWork* pkGame = GameFrameWork::Find();
    if (auto* divide = pkGame ? dynamic_cast<DivideWin*>(pkGame->GetWin(GameWinSlot::DivideWin)) : nullptr) {
        divide->SetRequesterFlag(0);
    }
}

// The overhead boards: their frame pass, the store signs the store messages drop, the
// click on a store sign or a guild emblem and the guild box it opens; and the inventory
// slot under the mouse.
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
    }
    return nullptr;
}

void InstallBoardHooks(GameServices& game) {
    game.m_kUpdateBoards = [](float time, const NiCamera* camera) {
        if (ScreenBoardManager* boards = ScreenBoardManager::GetInstance()) {
            boards->Update(time, camera);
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
    game.m_kStartGuildTasks = [](GameFrameWork* frame) {
        if (ITask::GetRootTask()) {
            GuildTask::New(frame);
            GuildListTask::New(frame);
        }
        GuildAcademyTask::New(frame);
    };
    game.m_kStopGuildTasks = [] {
        GuildTask::Release();
        GuildListTask::Release();
        GuildAcademyTask::Release();
    };
    game.m_kLinkQuests = &HookLinkQuests;
}

// The question before picking up an item that binds: the game screen's window takes the
// item and the ground item and opens.
bool HookConfirmLoot(std::uint16_t itemId, std::uint16_t handle) {
    const GameFrameWork* frame = GameFrameWork::Find();
    auto* question = frame ? dynamic_cast<RollingDiceMsgWin*>(frame->GetWin(GameWinSlot::RollingDiceMsgWin)) : nullptr;
    RkWinMgr* manager = RkWinMgr::GetInstance();
    if (!question || !manager) {
        return false;
    }
    question->Set(itemId, handle);
    manager->Open(question);
    return true;
}

// The name menu's facts of the expedition, the dice table, the own guild's rank and the
// chat block list.
void HookFillNameMenuFacts(const char* name, NameMenuFacts& facts) {
    const NiPointer<MHDiceGameTask> dice = GetDiceGameTask();
    facts.m_bInDiceGame = dice && dice->IsInGame();
    const CharName named = MakeCharName(name ? name : "");
    if (const RaidInfo* raid = RaidInfo::GetInstance(); raid && raid->IsActive()) {
        facts.m_bExpeditionActive = true;
        facts.m_bExpeditionMember = raid->FindMember(named) != nullptr;
        facts.m_bExpeditionLeader = raid->IsMainCharLeader();
        facts.m_bExpeditionAssistant = raid->IsMainCharSubLeader();
        facts.m_bMemberIsAssistant = raid->IsSubMaster(named);
        // The name beside the leader's is the loot master's; the leader may hand that role
        // on while the gain method is the loot master's.
        facts.m_bExpeditionSecondName = raid->IsLootMaster(named);
        facts.m_bExpeditionModeTwo = raid->GetFirstLootRule() == RaidInfo::kLootMasterRule;
    }
    const CClientGuild* guild = GuildTask::GetClientGuild();
    facts.m_bGuildRankZero = guild && guild->IsMaster();
    if (const GameFrameWork* frame = GameFrameWork::Find(); frame && name && *name) {
        facts.m_bChatBlocked =
            frame->GetSocialLists().m_kChatBlocks.Find(named) != nullptr;
    }
}

void InstallGameServiceHooks() {
    GameServices& game = GetGameServices();
    game.m_kFillNameMenuFacts = &HookFillNameMenuFacts;
    game.m_kConfirmLoot = &HookConfirmLoot;
    // The dice table: joining, and leaving it when the player leaves the house.
    game.m_kJoinDiceGame = [] {
        if (const NiPointer<MHDiceGameTask> dice = GetDiceGameTask()) {
            dice->RequestJoin();
        }
    };
    game.m_kLeaveDiceGame = [] {
        if (const NiPointer<MHDiceGameTask> dice = GetDiceGameTask()) {
            dice->SetLeaveHouse(true);
            dice->RequestExit();
        }
    };
    game.m_kApplyChatSettings = &HookApplyChatSettings;
    // The chat commands' view of the expedition.
    game.m_kRaidState = []() -> std::uint32_t {
        const RaidInfo* pkRaid = RaidInfo::GetInstance();
        if (!pkRaid) {
            return 0;
        }
        return (pkRaid->IsActive() ? GameServices::kRaidActive : 0) |
               (pkRaid->IsMainCharLeader() ? GameServices::kRaidLeader : 0) |
               (pkRaid->IsMainCharSubLeader() ? GameServices::kRaidAssistant : 0);
    };
    game.m_kIsApplicationActive = &HookIsApplicationActive;
    game.m_kTakeScreenshotOfWindow = &HookTakeScreenshotOfWindow;
    game.m_kSendShortCutChanges = &HookSendShortCutChanges;
    game.m_kRemoveInvalidSkillShortCuts = &HookRemoveInvalidSkillShortCuts;
    game.m_kShortCutSkillAt = &HookShortCutSkillAt;
    game.m_kUseShortCutSlot = &HookUseShortCutSlot;
    // Mouse look puts the pointer back where the look began.
    game.m_kSetCursorPos = [](std::int32_t x, std::int32_t y) {
        platform::SetCursorClientPosition(x, y);
    };
    InstallBoardHooks(game);
    // The logout countdown's overlay opens for an exit and closes when it ends.
    game.m_kOpenLogoutWait = &WaitingForLogoutWin::OpenFor;
    game.m_kCloseLogoutWait = &WaitingForLogoutWin::CloseAll;
    InstallGameWindowFactory();
    ItemServices& items = GetItemServices();
    items.m_kIsInDiceGame = [] {
        const NiPointer<MHDiceGameTask> dice = GetDiceGameTask();
        return dice && dice->IsInGame();
    };
    items.m_kRefreshProductionSelection = &HookRefreshProduction;
    items.m_kClearDividePending = &HookClearDividePending;
    items.m_kNoteQuestItemCount = &HookNoteQuestItemCount;
    items.m_kTrackQuest = &HookTrackQuest;
    items.m_kQuestEvent = &HookQuestEvent;
    items.m_kMoveInvPosShortcuts = [](std::uint32_t uiTo, std::uint32_t uiFrom, bool bOneWay) {
        if (ShortCutMgr* shortcuts = ShortCutMgr::GetInstance()) {
            shortcuts->MoveInvPosShortcuts(uiTo, uiFrom, bOneWay);
        }
    };
    // The gathering and production actions are the actors' own; a stopped action returns
    // to idle, which also gives back the hands a collect held.
    items.m_kPlayGatherAction = [](Char& gatherer, Char& target, std::uint16_t itemId) {
        gatherer.StartCollect(&target, itemId);
    };
    items.m_kStopAction = [](Char& actor) { actor.ReturnToIdle(false); };
    items.m_kPlayActedOn = [](Char& target) { target.PlayInteractAnimation(); };
    items.m_kPlayProduceAction = [](Char& actor) { actor.StartProduce(); };
    items.m_kReturnToIdle = [](Char& actor) { actor.ReturnToIdle(false); };
    items.m_kPlayEffectAtActor = [](const char* effect, Char* actor) {
        EffectMgr* effects = EffectMgr::GetInstance();
        if (effects && actor) {
            effects->PlayEffectAt(effect, *actor->GetNodePosition(), *actor->GetHeadingVector(),
                                  HookFrameTime(), 1.0f);
        }
    };
    // The NPC shop lists (kind 0 the item shop's, 1 the title shop's, 2 the skill shop's, 3
    // the general list), the repurchase list and the soul-stone prices.
    items.m_kFillShopLists = [](std::int32_t kind, const std::uint8_t* entries, std::size_t count) {
        switch (kind) {
        case 0:
            NpcShopLists::FillNpcShopLists(entries, count);
            break;
        case 1:
            NpcShopLists::FillNpcSellLists(entries, count);
            break;
        case 2:
            NpcShopLists::FillSkillShopLists(entries, count);
            break;
        case 3:
            NpcShopLists::FillNpcGeneralList(entries, count);
            break;
        default:
            break;
        }
    };
    items.m_kFillShopItemObjects = [](const std::uint8_t* body, std::size_t size) {
        NpcShopLists::FillShopItemObjects(body, size);
    };
    items.m_kSetSoulShopPrices = &NpcShopLists::SetSoulShopInfo;
    items.m_kOpenGuildNameWin = [](const char* title, const char* message,
                                   std::function<void(const std::string&)> onName) {
        GuildNameChangeWin* dialog = GuildNameChangeWin::Open(title);
        if (dialog) {
            dialog->SetMessage(message);
            dialog->SetCallback(std::move(onName));
        }
        return dialog != nullptr;
    };
    items.m_kOpenGuildTendencyWin = [](const char* title, const char* const* lines,
                                       std::function<void(std::int32_t)> onChoice) {
        GuildCombatPropensityChangeWin* dialog = GuildCombatPropensityChangeWin::Open(title);
        if (dialog) {
            dialog->SetTexts(lines[0], lines[1], lines[2]);
            dialog->SetCallback(std::move(onChoice));
        }
        return dialog != nullptr;
    };
}

// ---- SightServices ---------------------------------------------------------------------

void HookEffectAt(const char* name, const NiPoint3& position) {
    EffectMgr* effects = EffectMgr::GetInstance();
    if (!effects) {
        return;
    }
    if (Effect* effect = effects->CreateEffectByName(name, position, NiMatrix3::IDENTITY)) {
        effects->StartEffect(effect);
    }
}

// The minimap's marks: players in sight as kingdom-quest team marks, NPCs in sight as NPC
// marks (a repeated record adds nothing), the map change's clean-up and the event mode of
// 6/44. Nothing while the game screen has no minimap.
static MiniMapWin* HookMiniMap() {
    return GameSlotWin<MiniMapWin>(GameWinSlot::MiniMapWin);
}

static void InstallMiniMapHooks(SightServices& sight) {
    sight.m_kAddCharMark = [](std::uint16_t handle) {
        if (MiniMapWin* miniMap = HookMiniMap()) {
            miniMap->AddKQTeamMark(handle);
        }
    };
    sight.m_kAddMobRecord = [](const std::uint8_t* record) {
        if (MiniMapWin* miniMap = HookMiniMap()) {
            miniMap->AddNpcMark(record);
        }
    };
    sight.m_kAddNpcRecord = sight.m_kAddMobRecord;
    sight.m_kAddMobList = [](const std::uint8_t* body, std::size_t size) {
        if (MiniMapWin* miniMap = HookMiniMap()) {
            miniMap->AddNpcMarks(body, size);
        }
    };
    sight.m_kRemoveCharMark = [](std::uint16_t handle) {
        if (MiniMapWin* miniMap = HookMiniMap()) {
            miniMap->RemoveKQTeamMark(handle);
        }
    };
    sight.m_kRemoveMobMark = [](std::uint16_t handle) {
        if (MiniMapWin* miniMap = HookMiniMap()) {
            miniMap->RemoveNpcMark(handle);
        }
    };
    sight.m_kClearMiniMap = [] {
        if (MiniMapWin* miniMap = HookMiniMap()) {
            miniMap->ClearForMapChange();
        }
    };
    sight.m_kMiniMapValue = [](std::uint32_t value) {
        if (MiniMapWin* miniMap = HookMiniMap()) {
            miniMap->SetEventMode(value);
        }
    };
}

void InstallSightServiceHooks() {
    SightServices& sight = GetSightServices();
    sight.m_kEffectAt = &HookEffectAt;
    sight.m_kPushLinkFrameWork = &LinkFrameWork::PushOverGame;
    sight.m_kRemoveDecal = [](std::uint16_t id) { DecalMgr::Instance().RemoveDecalById(id); };
    sight.m_kCreateMagicField = [](const std::uint8_t* record, const Char* caster) {
        if (const auto field = MagicFieldRecord::Read(record, MagicFieldRecord::kSize)) {
            CreateMagicFieldOfCaster(*field, caster);
        }
    };
    sight.m_kRemoveMagicField = &RemoveMagicField;
    sight.m_kChargedEffectsChanged = [] {
        if (auto* list = GameSlotWin<ChargedItemListWin>(GameWinSlot::ChargedItemListWin)) {
            list->RefreshPage();
        }
    };
    sight.m_kRefreshStatusBars = [] {
        if (auto* status = GameSlotWin<StatusWin>(GameWinSlot::StatusWin)) {
            status->RefreshBars();
        }
    };
    // The mini monster's view switch as the zone answered it, announced in the inventory.
    sight.m_kOwnMiniMonster = [](bool on) {
        const GameFrameWork* frame = GameFrameWork::Find();
        if (auto* inventory = frame ? dynamic_cast<InventoryWin*>(frame->GetWin(GameWinSlot::InventoryWin)) : nullptr) {
            inventory->SetMiniMonSwitch(on, true);
        }
    };
    InstallCharacterWinHooks();
    InstallMiniMapHooks(sight);
}

// ---- ActServices ---------------------------------------------------------------------------

void HookActionEffect(const DataRow& row, Char& actor) {
    if (EffectMgr* effects = EffectMgr::GetInstance()) {
        effects->PlaySkillEffect(row, actor.GetCurrentCode(), 0.0f, &actor, nullptr, 0xFFFF,
                                 nullptr);
    }
}

// The game screen's central information window, while it runs.
GTInformWin* HookInformWin() {
    GameFrameWork* game = GameFrameWork::Find();
    return game ? dynamic_cast<GTInformWin*>(game->GetWin(GameWinSlot::GTInformWin)) : nullptr;
}

void HookShowInform(const char* text, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                    std::uint8_t a, float seconds, bool clearFirst) {
    if (GTInformWin* inform = HookInformWin()) {
        inform->ShowInform(text, NiColorA(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f),
                           clearFirst, seconds);
    }
}

void HookCentralInform(const char* text, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                       std::uint8_t a, float seconds) {
    if (GTInformWin* inform = HookInformWin()) {
        inform->ClearInform();
        HookShowInform(text, r, g, b, a, seconds, false);
    }
}

bool HookStopNavigatorRoute() {
    const MapNavigatorPtr navigator = GetMapNavigator();
    return navigator && navigator->StopRoute();
}

// The game screen's casting bar, while it runs.
CastingProgressWin* HookCastingBar() {
    return GameSlotWin<CastingProgressWin>(GameWinSlot::CastingProgressWin);
}

// The rides, the riding-pet window, the automatic mode and the camera's follow flag wait
// for their classes.
void InstallActServiceHooks() {
    ActServices& act = GetActServices();
    // The server's cast (8/71) stops by itself at its end.
    act.m_kStartProductBar = [](std::uint32_t ms) {
        if (CastingProgressWin* bar = HookCastingBar()) {
            bar->Start(ms, true);
        }
    };
    act.m_kClearProductBar = [] {
        if (CastingProgressWin* bar = HookCastingBar()) {
            bar->ClearTimer();
        }
    };
    act.m_kActionEffect = &HookActionEffect;
    act.m_kCentralInform = &HookCentralInform;
    AbStateInfectee::GetHooks().m_kStopRoute = &StopNavigatorRouteWithNotice;
    act.m_kStopNavigatorRoute = &HookStopNavigatorRoute;
}

// The quick-slot bars of the game screen that runs (none without one).
std::array<RkWin*, 10> ShortCutBarsNow() {
    GameFrameWork* game = GameFrameWork::Find();
    return game ? game->GetShortCutBars() : std::array<RkWin*, 10>{};
}

template <class Op> void ForEachShortCutBar(Op op) {
    for (RkWin* win : ShortCutBarsNow()) {
        if (auto* bar = dynamic_cast<ShortCutWin*>(win)) {
            op(*bar);
        }
    }
}

// The quick-slot bars answer for the skills they show, the casting bar for the cast, the
// production window while the production task shows it.
void InstallSkillServiceHooks() {
    SkillServices& skill = GetSkillServices();
    skill.m_kLockSkill = [](std::uint16_t id) { ForEachShortCutBar([id](ShortCutWin& bar) { bar.SetSkillToggled(id); }); };
    skill.m_kUnlockSkill = [](std::uint16_t id) {
        ForEachShortCutBar([id](ShortCutWin& bar) { bar.ClearSkillToggled(id); });
    };
    skill.m_kIsSkillLocked = [](std::uint16_t id) {
        bool locked = false;
        ForEachShortCutBar([&](ShortCutWin& bar) { locked = locked || bar.IsSkillToggled(id); });
        return locked;
    };
    skill.m_kCountDownSkill = [](std::uint16_t id) {
        ForEachShortCutBar([id](ShortCutWin& bar) { bar.NotifySkillCoolTime(id); });
    };
    skill.m_kFinishCastingBar = [] {
        if (CastingProgressWin* bar = HookCastingBar()) {
            bar->Finish();
        }
    };
    skill.m_kRefreshProduction = &HookRefreshProduction;
    skill.m_kCloseProduction = [] {
        auto* win = dynamic_cast<ProductionWin*>(ProductTask::GetProductionWin());
        if (RkWinMgr* manager = RkWinMgr::GetInstance(); win && manager && win->IsShown()) {
            manager->Close(win);
        }
    };
}

void InstallMapNavigatorHooks() {
    MapNavigator::Hooks& hooks = MapNavigator::GetHooks();
    hooks.m_kShowInform = [](const char* text, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                             std::uint8_t a, float seconds) {
        HookShowInform(text, r, g, b, a, seconds, false);
    };
    hooks.m_kClearInform = [] {
        if (GTInformWin* inform = HookInformWin()) {
            inform->ClearInform();
        }
    };
}

// The game screen's camera effect, while it runs.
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
    script.m_kShowWindow = &HookShowScriptWindow;
    script.m_kBlinkMainMenu = &HookBlinkMainMenu;
    script.m_kOpenNpcDialog = &HookOpenNpcDialog;
    script.m_kCloseNpcDialog = &HookCloseNpcDialog;
    script.m_kBlinkQuestAccept = &HookBlinkQuestAccept;
    script.m_kRemoveQuestBlink = &HookRemoveQuestBlink;
    script.m_kCreateTutorialWindows = &HookCreateTutorialWindows;
    script.m_kDestroyWindow = &HookDestroyTutorialWindow;
    script.m_kSetBoxAnnounceText = &HookSetBoxAnnounceText;
    script.m_kShowKillCount = &HookShowKillCount;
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
    InstallSightServiceHooks();
    InstallActServiceHooks();
    InstallMapNavigatorHooks();
    InstallSkillServiceHooks();
    ScreenAspect::SetSource(&HookScreenAspectKind);
}

void RemoveServiceHooks() {
    GetAppServices() = AppServices();
    GetDataServices() = DataServices();
    GetUiServices() = UiServices();
    GetLoginServices() = LoginServices();
    GetGameServices() = GameServices();
    RemoveCharServices();
    MainChar::GetHooks() = MainChar::Hooks();
    AbStateInfectee::GetHooks() = AbStateInfectee::Hooks();
    GetScriptServices() = ScriptServices();
    ItemIcon::ms_kQuestStatus = nullptr;
    ItemIcon::ms_kQuestItemRecords = nullptr;
    ItemIcon::ms_kSetTooltipItem = nullptr;
    GetWorldServices() = WorldServices();
    GetSightServices() = SightServices();
    GetActServices() = ActServices();
    GetSkillServices() = SkillServices();
    GetItemServices() = ItemServices();
    MapNavigator::GetHooks() = MapNavigator::Hooks();
    AttackSequenceManager::GetHooks().m_kCameraShake = nullptr;
    AttackSequenceManager::GetHooks().m_kHitSound = nullptr;
    AttackSequenceManager::GetHooks().m_kCombatText = nullptr;
    TextEffMgr::SetChestEffectStarter(nullptr);
    ScreenAspect::SetSource(nullptr);
}
