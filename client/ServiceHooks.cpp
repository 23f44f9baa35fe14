#include "client/ServiceHooks.h"

#include "actors/CharacterManager.h"
#include "app/AppServices.h"
#include "app/GameFrameClock.h"
#include "app/KeyBinding.h"
#include "app/NetMgr.h"
#include "data/DataServices.h"
#include "data/ItemInfoTab.h"
#include "effects/SoundMgr.h"
#include "effects/WorldConfigList.h"
#include "game/GameFrameWork.h"
#include "login/ScreenAspect.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "ui/IconWin.h"
#include "ui/SkillIcon.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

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

// The login screens' cameras follow the game framework's resolution table.
std::int32_t HookScreenAspectKind(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    const GameFrameWork* pkGame = GameFrameWork::Find();
    return pkGame ? static_cast<std::int32_t>(pkGame->GetAspectClass(uiWidth, uiHeight)) : 0;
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

} // namespace

void InstallServiceHooks() {
    AppServices& app = GetAppServices();
    app.m_kSetGammaRamp = &HookSetGammaRamp;
    app.m_kSetToonOutline = &HookSetToonOutline;
    app.m_kSetWorldConfigBool = &HookSetWorldConfigBool;
    app.m_kPlayStaticSound = &HookPlayStaticSound;
    app.m_kReportKeyMap = &HookReportKeyMap;
    app.m_kReportGameOptions = &HookReportGameOptions;

    DataServices& data = GetDataServices();
    data.m_kPlayGenderVoice = &HookPlayGenderVoice;
    data.m_kPlayInterfaceSound = &HookPlayInterfaceSound;
    data.m_kSendToZone = &HookSendToZone;
    data.m_kItemNameById = &HookItemNameById;
    data.m_kApplicationTime = &HookApplicationTime;
    data.m_kSetIconCoolTimeByKey = &HookSetIconCoolTimeByKey;
    data.m_kSetIconCoolTimeByGroup = &HookSetIconCoolTimeByGroup;
    data.m_kRefreshSkillIcons = &HookRefreshSkillIcons;

    ScreenAspect::SetSource(&HookScreenAspectKind);
}

void RemoveServiceHooks() {
    GetAppServices() = AppServices();
    GetDataServices() = DataServices();
    ScreenAspect::SetSource(nullptr);
}
