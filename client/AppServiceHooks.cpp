// The application services: gamma, world settings, sounds, the key map and game option
// reports and the game clock.

#include "client/ServiceHookTables.h"

#include "actors/CharacterManager.h"
#include "app/AppServices.h"
#include "app/KeyBinding.h"
#include "effects/SoundMgr.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "game/GameFrameWork.h"
#include "login/LoginInfo.h"
#include "world/CBaseObject.h"
#include "world/WorldConfigList.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// ---- AppServices -------------------------------------------------------------------------

bool HookSetGammaRamp(const GammaRamp& ramp) {
    // A renderer of another kind, or one without a device, ends in the false return below with the
    // ramp left as it was.
    auto* renderer = NiDynamicCast<NiDX9Renderer>(NiRenderer::GetRenderer());
    IDirect3DDevice9* device = renderer ? renderer->GetD3DDevice() : nullptr;
    if (!device) {
        return false;
    }
    D3DGAMMARAMP d3dRamp;
    // The sizes come from the Direct3D side, 256 WORDs or 512 bytes a channel, so each source
    // channel must hold at least that much.
    std::memcpy(d3dRamp.red, ramp.m_ausRed, sizeof(d3dRamp.red));
    std::memcpy(d3dRamp.green, ramp.m_ausGreen, sizeof(d3dRamp.green));
    std::memcpy(d3dRamp.blue, ramp.m_ausBlue, sizeof(d3dRamp.blue));
    device->SetGammaRamp(0, 0, &d3dRamp); // swap chain 0, no calibration
    // SetGammaRamp returns nothing, so true means only that the ramp was handed to the device.
    return true;
}

bool HookSetWorldConfigBool(std::string_view object, std::string_view property, bool value) {
    CBaseObject* config = GetWorldConfigList()->Find(object);
    // False for an unknown object name as well as for a property that could not be set; the caller
    // can't tell the two apart.
    return config && SetPropertyByName(*config, property, value);
}

void HookSetToonOutline(bool enabled) {
    if (CharacterManager* characters = CharacterManager::GetInstance()) {
        characters->ApplyToonShading(enabled);
    }
}

// The second argument is part of the slot's signature and is ignored here.
void HookPlayStaticSound(int key, int) {
    if (SoundMgr* sound = SoundMgr::GetInstance()) {
        sound->PlayInterfaceSound(static_cast<std::uint32_t>(key));
    }
}

// After the server's key map was taken: every entry of the live table.
void HookReportKeyMap() {
    if (GameFrameWork* pkGame = GameFrameWork::Find()) {
        // The request takes entry indices, not the bindings themselves: 0 up to kKeyBindingCount -
        // 1, which names the whole table.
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

} // namespace

// The hooks that need the renderer, the sound manager, the characters or the game screen look them
// up at each call, so installing does not require these to exist yet.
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
