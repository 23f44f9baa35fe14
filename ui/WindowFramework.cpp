/*
 * Brings the window layer up and down as a whole. Startup runs sockets, window manager and frame
 * manager in that order and stops at the first failure. Shutdown takes the frames down before the
 * windows, then empties the caches, and ends with the sockets.
 */
#include "ui/WindowFramework.h"

#include "app/RkFrameMgr.h"
#include "app/RkSocket.h"
#include "ui/ActionIcon.h"
#include "ui/GuildEmblemIcon.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinMgr.h"
#include "ui/TextScreenEffect.h"

namespace {

WindowFrameworkSockets g_kSockets{StartupWinsock, CleanupWinsock};

} // namespace

WindowFrameworkSockets SetWindowFrameworkSockets(const WindowFrameworkSockets& kSockets) {
    const WindowFrameworkSockets kPrevious = g_kSockets;
    // A null function selects the Winsock default, so the pointers can be called unchecked. The
    // previous pair is returned so that a caller can put it back.
    g_kSockets.m_pfnStartup = kSockets.m_pfnStartup ? kSockets.m_pfnStartup : StartupWinsock;
    g_kSockets.m_pfnCleanup = kSockets.m_pfnCleanup ? kSockets.m_pfnCleanup : CleanupWinsock;
    return kPrevious;
}

bool StartupWindowFramework() {
    if (!g_kSockets.m_pfnStartup()) {
        return false;
    }
    RkWinMgr* pkWindows = RkWinMgr::GetInstance();
    if (!pkWindows || !pkWindows->Init()) {
        return false;
    }
    return RkFrameMgr::Instance().Init();
}

void ShutdownWindowFramework() {
    RkFrameMgr::Instance().Shutdown();
    TextScreenEffect::ReleaseInstance();
    if (RkWinMgr* pkWindows = RkWinMgr::GetInstance()) {
        pkWindows->Shutdown();
    }
    // The cached interface textures go with the windows, while the renderer still exists,
    // and so do the kept layout files.
    ReleaseInterfaceTextures();
    ClearIconCaches();
    IconWin::ReleaseSharedTemplates();
    RkWinFrame::ReleaseLayoutCache();
    g_kSockets.m_pfnCleanup();
}
