#pragma once
// What the login screens ask of higher layers: the game application's hosted-window mode,
// the shared tooltip window, the shortcut model of the game windows and the quest
// manager. The client's
// start-up installs every service whose answering class exists (client/ServiceHooks.cpp);
// an empty one does nothing (or answers "none"), which is also what the login tests rely
// on unless they install their own.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

class CQuest;
class RkWin;

struct LoginServices {
    // The name of the hosted-window mode read from the ini file, "Original" without one
    // (MainApp::GetAppModeName).
    std::function<std::string()> m_kAppModeName;

    // The shared tooltip window of the creation screen and the hair shop, made when there
    // is none (ToolTipWin::MakeShared); null when none can be made.
    std::function<RkWin*()> m_kMakeSharedToolTip;
    // Destroys the shared tooltip window (ToolTipWin::DestroyShared).
    std::function<void()> m_kDestroySharedToolTip;

    // The shortcut model of the quick-slot bars (ShortCutMgr), while it lives: empties
    // every slot; loads the stored option block, then empties the slots of skills the
    // character cannot use; loads a 28/50 list body; binds the item shortcuts to the
    // character's items again.
    std::function<void()> m_kClearShortCuts;
    std::function<void(std::span<const std::uint8_t> block)> m_kLoadShortCuts;
    std::function<void(std::span<const std::uint8_t> body)> m_kLoadShortCutList;
    std::function<void()> m_kResolveItemShortCuts;

    // The client quest manager (CClientQuest::GetInstance), asked while no manager has
    // been set on the zone character messages; null while its tables cannot be loaded.
    std::function<CQuest*()> m_kQuestManager;
};

// The installed services (a process-wide object).
LoginServices& GetLoginServices();
