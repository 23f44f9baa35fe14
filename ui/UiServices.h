#pragma once
// What the window framework asks of higher layers: the game framework's state and
// requests, the world's controller sets and the effects played on windows. The client's
// start-up installs every service whose answering class exists (client/ServiceHooks.cpp);
// an empty one does nothing (or answers "no"), which is also what the window tests rely
// on unless they install their own. The interface sounds of the windows go through the
// application's services (app/AppServices.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

class NiNode;
class WindowEffect;

struct UiServices {
    // Whether the last market search of the game framework was too recent to search again
    // at the application time (GameFrameWork::IsMarketSearchRecent).
    std::function<bool(float fNow)> m_kIsMarketSearchRecent;
    // The game framework's switch that sends Escape to the game (GameFrameWork::
    // SetEscapeToGame).
    std::function<void(bool bEscape)> m_kSetEscapeToGame;
    // The abnormal-state request (GameFrameWork::SendAbStateRequest) and a line of the
    // game's system messages (GameFrameWork::ShowSystemMessage).
    std::function<void(std::uint16_t usKey)> m_kSendAbStateRequest;
    std::function<void(const char* pcText)> m_kShowSystemMessage;

    // Starts every time controller below the node at the time and answers when the last
    // one ends (a WdEffect of the world over the node).
    std::function<float(NiNode* pkNode, float fTime)> m_kStartControllers;
    // A new effect of the effect manager's scene of that name, to be played on a window
    // (SpriteEffect::FromEffectScene); null when there is no such scene.
    std::function<std::unique_ptr<WindowEffect>(std::string_view name)> m_kMakeWindowEffect;
};

// The installed services (a process-wide object).
UiServices& GetUiServices();
