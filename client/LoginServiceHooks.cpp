// The login services: the mode name, the shared tooltip, the shortcut lists and the quest
// manager.

#include "client/ServiceHookTables.h"

#include "app/LittleEndian.h"
#include "game/GameFrameWork.h"
#include "gameapp/MainApp.h"
#include "login/LoginServices.h"
#include "windows/character/ShortCutMgr.h"
#include "windows/character/ToolTipWin.h"
#include "windows/quest/CClientQuest.h"
#include "windows/quest/QuestHelperMgr.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// ---- LoginServices -----------------------------------------------------------------------

std::string HookAppModeName() {
    // Before the application object exists the name is empty rather than an error.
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
        // The reader walks the block's own bytes, so the block must outlive the load. Skills are
        // weeded out only after Load reports success; a failed load skips that step.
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

} // namespace

// Only stores the functions and calls none of them. Each shortcut hook looks up its manager when
// it runs, so the manager may come into being after this, and a hook called without one does
// nothing.
void InstallLoginServiceHooks() {
    LoginServices& login = GetLoginServices();
    login.m_kAppModeName = &HookAppModeName;
    login.m_kMakeSharedToolTip = &ToolTipWin::MakeShared;
    login.m_kDestroySharedToolTip = &ToolTipWin::DestroyShared;
    login.m_kClearShortCuts = &HookClearShortCuts;
    login.m_kLoadShortCuts = &HookLoadShortCuts;
    login.m_kLoadShortCutList = &HookLoadShortCutList;
    login.m_kResolveItemShortCuts = &HookResolveItemShortCuts;
    // The cast sits inside the lambda so that its return type is CQuest*, the base the login side
    // works with; a null instance stays null.
    login.m_kQuestManager = [] { return static_cast<CQuest*>(CClientQuest::GetInstance()); };
}
