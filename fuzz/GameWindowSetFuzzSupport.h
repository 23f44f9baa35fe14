// The game screen with its whole window set for the fuzz targets that feed its windows: made
// once on the demo data by the client's factory, with the client's service hooks, and
// registered with the frame manager so that the hooks find it. Lives for the process, as
// the client's screens do.

#pragma once

#include "app/RkFrameMgr.h"
#include "client/GameWindowFactory.h"
#include "client/ServiceHooks.h"
#include "data/AccountCharData.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/ScreenFuzzSupport.h"
#include "game/GameFrameWork.h"
#include "game/ITask.h"
#include "ui/RkWin.h"

#include <cstdlib>
#include <functional>

namespace fuzzing {

// `kBeforeWindows` runs once the data is in place, before the window set is made.
inline GameFrameWork* MakeGameWithWindowSet(ScreenFixtures& kFixtures, const std::function<void()>& kBeforeWindows = {}) {
    setenv("XDG_DATA_HOME", PrivateFolder().c_str(), 1);
    MakeScreenFixtures(kFixtures);
    RkWin::ms_uiScreenWidth = 1024;
    RkWin::ms_uiScreenHeight = 768;
    ITask* pkRoot = new ITask;
    pkRoot->IncRefCount(); // lives for the process, as the start-up list's root does
    ITask::SetRootTask(pkRoot);
    Check(kFixtures.m_pkCharacters->CreateMainChar());
    AccountCharData::Instance().SetCharName("Me");
    InstallServiceHooks();
    InstallGameWindowFactory();
    if (kBeforeWindows) {
        kBeforeWindows();
    }
    auto* pkGame = new GameFrameWork;
    RkFrameMgr::Instance().Register(pkGame);
    Check(pkGame->CreateWindows());
    return pkGame;
}

} // namespace fuzzing
