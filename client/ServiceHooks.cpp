#include "client/ServiceHooks.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/AppServices.h"
#include "app/GameFrameClock.h"
#include "app/KeyBinding.h"
#include "app/NetMgr.h"
#include "data/ActorTables.h"
#include "data/CharName.h"
#include "data/DataServices.h"
#include "data/ItemClasses.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/SkillCooldown.h"
#include "effects/SoundMgr.h"
#include "effects/WorldConfigList.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "game/GameFrameWork.h"
#include "game/GameLookups.h"
#include "game/ITask.h"
#include "game/Party.h"
#include "login/ScreenAspect.h"
#include "ui/IconWin.h"
#include "ui/SkillIcon.h"

#include <cstring>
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
    CWorldConfig* config = GetWorldConfigList()->Find(object);
    bool current = false;
    if (!config || !config->GetBool(property, current)) {
        return false;
    }
    config->SetValue(property, value ? "TRUE" : "FALSE");
    return true;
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

void InstallAppServices() {
    AppServices& app = GetAppServices();
    app.m_kSetGammaRamp = &HookSetGammaRamp;
    app.m_kSetToonOutline = &HookSetToonOutline;
    app.m_kSetWorldConfigBool = &HookSetWorldConfigBool;
    app.m_kPlayStaticSound = &HookPlayStaticSound;
    app.m_kReportKeyMap = &HookReportKeyMap;
    app.m_kReportGameOptions = &HookReportGameOptions;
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

float HookFrameTime() {
    return g_fAppTime;
}

// The map name is the char's own (it asks the field scene itself).
void InstallCharServices() {
    Char::Services& services = Char::GetServices();
    services.m_kPartyMemberCount = &HookPartyMemberCount;
    services.m_kIsPartyMember = &HookIsPartyMember;
    services.m_kOwnEquipment = &HookOwnEquipment;
    services.m_kFrameTime = &HookFrameTime;
}

void RemoveCharServices() {
    Char::Services& services = Char::GetServices();
    services.m_kPartyMemberCount = nullptr;
    services.m_kIsPartyMember = nullptr;
    services.m_kOwnEquipment = nullptr;
    services.m_kFrameTime = nullptr;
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

// The key lies at offset 34 of the state's AbState row.
std::uint16_t HookAbStateKey(std::uint32_t stateId) {
    if (stateId > 0xFFFF) {
        return 0;
    }
    const DataRow row = GetAbState(static_cast<std::uint16_t>(stateId));
    return row ? row.U16(34) : 0;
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
    hooks.m_kSkillCooldownOver = &IsSkillCooldownOver;
    hooks.m_kSendMiniHouse101 = &HookSendMiniHouse101;
    hooks.m_kAbStateKey = &HookAbStateKey;
    hooks.m_kWeaponKillCounters = &HookWeaponKillCounters;
    hooks.m_kMobTitleText = &HookMobTitleText;
}

// ---- ScreenAspect ------------------------------------------------------------------------

// The login screens' cameras follow the game framework's resolution table.
std::int32_t HookScreenAspectKind(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    const GameFrameWork* pkGame = GameFrameWork::Find();
    return pkGame ? static_cast<std::int32_t>(pkGame->GetAspectClass(uiWidth, uiHeight)) : 0;
}

} // namespace

void InstallServiceHooks() {
    InstallAppServices();
    InstallDataServices();
    InstallCharServices();
    InstallMainCharHooks();
    ScreenAspect::SetSource(&HookScreenAspectKind);
}

void RemoveServiceHooks() {
    GetAppServices() = AppServices();
    GetDataServices() = DataServices();
    RemoveCharServices();
    MainChar::GetHooks() = MainChar::Hooks();
    ScreenAspect::SetSource(nullptr);
}
