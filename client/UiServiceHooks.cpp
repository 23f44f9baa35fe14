// The interface services the window manager and its windows reach.

#include "client/ServiceHookTables.h"

#include "effects/SpriteEffect.h"
#include "game/GameFrameWork.h"
#include "ui/BasicInfoTipWin.h"
#include "ui/UiServices.h"
#include "world/WdEffect.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// ---- UiServices --------------------------------------------------------------------------

bool HookIsMarketSearchRecent(float now) {
    const GameFrameWork* pkGame = GameFrameWork::Find();
    // With no game framework the answer is false, and the null test must come first because the
    // call goes through the pointer.
    return pkGame && pkGame->IsMarketSearchRecent(now);
}

void HookSetEscapeToGame(bool escape) {
    // Without a game framework the request is dropped silently; the two senders below do the same.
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
    // This object lasts only for the call, so the caller keeps nothing but the end time. Attach
    // comes first because it supplies the node to work on.
    WdEffect controllers;
    controllers.Attach(node);
    controllers.UpdateAll(time);
    return controllers.GetEndTime();
}

std::unique_ptr<WindowEffect> HookMakeWindowEffect(std::string_view name) {
    // The caller owns the result through the unique_ptr.
    return SpriteEffect::FromEffectScene(name);
}

} // namespace

// Run this before windows use these services. Repeating it stores the same pointers again.
void InstallUiServiceHooks() {
    UiServices& ui = GetUiServices();
    ui.m_kIsMarketSearchRecent = &HookIsMarketSearchRecent;
    ui.m_kSetEscapeToGame = &HookSetEscapeToGame;
    ui.m_kSendAbStateRequest = &HookSendAbStateRequest;
    ui.m_kShowSystemMessage = &HookShowSystemMessage;
    ui.m_kStartControllers = &HookStartControllers;
    ui.m_kMakeWindowEffect = &HookMakeWindowEffect;
    BasicInfoTipWin::ms_kShowBasicInfo = [] {
        // The framework is looked up on each call rather than captured, so the answer follows the
        // current game and is false without one.
        const GameFrameWork* game = GameFrameWork::Find();
        return game && game->IsBasicInfoOption();
    };
}
