// The game application's frame and shut-down.

#include "gameapp/MainApp.h"

#include "actors/ActorModelCache.h"
#include "actors/CharacterManager.h"
#include "actors/PortraitCache.h"
#include "app/DisplayState.h"
#include "app/GameFrameClock.h"
#include "app/NetMgr.h"
#include "app/OptionFiles.h"
#include "app/WindowPositions.h"
#include "app/RkFrameMgr.h"
#include "app/RkSocket.h"
#include "app/ShaderFolder.h"
#include "data/ItemContainer.h"
#include "data/ItemStorage.h"
#include "effects/EffectMgr.h"
#include "effects/TextEffMgr.h"
#include "effects/ScreenEffectMgr.h"
#include "effects/SoundMgr.h"
#include "gameapp/CreateFrameWorks.h"
#include "login/AccountFrameWork.h"
#include "platform/AppWindow.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowMessages.h"
#include "ui/CursorMgr.h"
#include "ui/FontFiles.h"
#include "ui/InterfaceTexture.h"
#include "ui/MaskShader.h"
#include "ui/RkWinMgr.h"
#include "ui/SpScreenGeometryClip.h"
#include "ui/WebCtrlWindow.h"
#include "ui/WindowFramework.h"
#include "windows/character/ShortCutMgr.h"
#include "windows/items/NpcShopLists.h"
#include "windows/quest/CClientQuest.h"
#include "windows/social/boards/ScreenBoardManager.h"
#include "world/DropItemManager.h"
#include "world/FadeObjectMgr.h"
#include "world/FieldScene.h"

// Drives the game one frame at a time and takes it down at the end. OnIdle serves display requests
// first, then stops unless MeasureTime lets a frame through; after that it advances the shared
// clock g_fAppTime, reads input, updates the network and the frameworks with that same time, and
// draws. ProcessInput passes the pointer position to the game cursor and leaves the old position
// standing when it can't be read. Terminate releases game objects and windows while the engine is
// still up, then the engine, then sound, fonts and the instance lock.
void MainApp::ProcessInput() {
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (!platform::GetCursorClientPosition(x, y)) {
        return;
    }
    SetGameCursorPos(x, y);
    if (m_kCursor) {
        m_kCursor(x, y);
    }
}

void MainApp::OnIdle() {
    Report("frame", 1);
    // The key test below looks at held keys, so Alt+Enter kept down would ask again on the next
    // idle call; no toggle happens while this guard is set. The time compared is still the last
    // drawn frame's, as the clock moves further down.
    if (m_bToggleGuard && m_kToggleTimer.Update(g_fAppTime) >= 1) {
        m_bToggleGuard = false;
    }
    Report("frame", 2);
    if (platform::IsVirtualKeyDown(platform::VK_RETURN) &&
        platform::IsVirtualKeyDown(platform::VK_MENU) && !m_bToggleGuard) {
        ToggleWindowMode();
    }
    Report("frame", 3);
    DisplayState& display = GetDisplayState();
    if (display.m_bDisplayModeRequest) {
        // Cleared before the call, so a request raised while the mode is being applied is kept for
        // the next pass. Both requests are served ahead of the MeasureTime gate, even when this
        // call draws nothing.
        display.m_bDisplayModeRequest = false;
        ApplyDisplayMode();
    }
    if (display.m_bOptionDisplayModeRequest) {
        display.m_bOptionDisplayModeRequest = false;
        ApplyDisplayMode();
        // The sizes are read after ApplyDisplayMode, so the account screen is laid out for the
        // values in force then.
        if (auto* account = static_cast<AccountFrameWork*>(
                RkFrameMgr::Instance().GetFrameWork(GetFrameWorkIds().pkAccount))) {
            account->Relayout(display.m_iScreenWidth, display.m_iScreenHeight);
        }
    }
    Report("frame", 4);
    if (!MeasureTime()) {
        return;
    }
    Report("frame", 5);
    // The old time is kept before the clock is overwritten: 12.50 followed by 12.52 gives a frame
    // time of 0.02.
    const float previous = g_fAppTime;
    g_fAppTime = GetCurrentTime();
    g_fFrameTime = g_fAppTime - previous;
    Report("frame", 6);
    if (m_bInputEnabled) {
        UpdateInput();
    }
    Report("frame", 7);
    ProcessInput();
    Report("frame", 8);
    UpdateDragItemCursor();
    Report("frame", 9);
    NetMgr::Instance().SetTime(g_fAppTime);
    Report("frame", 10);
    RkFrameMgr::Instance().Update(g_fAppTime);
    Report("frame", 11);
    // The quest timers: the quest object acts at most once a second of the wall clock.
    if (CClientQuest* quest = CClientQuest::GetInstance()) {
        quest->UpdateTimers();
    }
    Report("frame", 12);
    if (m_spRenderer) {
        // Must come before drawing, so that a frame after a device reset doesn't use portraits
        // cached before it.
        FollowDeviceReset(m_spRenderer->GetResetCounter());
        // A frame or target group that is already open is continued rather than begun twice; the
        // calls after the drawing close both either way.
        if (m_spRenderer->GetFrameState() == NiRenderer::FRAMESTATE_OUTSIDE_FRAME) {
            m_spRenderer->BeginFrame();
        }
        if (!m_spRenderer->IsRenderTargetGroupActive()) {
            m_spRenderer->BeginUsingRenderTargetGroup(m_spRenderer->GetDefaultRenderTargetGroup(),
                                                      kClearAll);
        }
        RkFrameMgr::Instance().Render();
        // Drawn after the frameworks so that the cursor lies on top of them.
        DrawCursor();
        m_spRenderer->EndUsingRenderTargetGroup();
        m_spRenderer->EndFrame();
        m_spRenderer->DisplayFrame();
    }
    IncrementFrameCount();
    if (++m_uiGameFrames == 1 && m_kFirstFrame) {
        m_kFirstFrame();
    }
    Report("frame", 13);
    // A limit of 0 means no limit; with 3, the third frame asks for the end. The message is
    // posted, so this frame returns normally before the window is destroyed.
    if (RkFrameMgr::Instance().IsQuitRequested() ||
        (m_uiFrameLimit != 0 && m_uiGameFrames >= m_uiFrameLimit)) {
        platform::PostWindowMessage(GetWindowReference(), platform::WM_DESTROY, 0, 0);
    }
}

// Acts when the counter differs from the stored one: with 2 stored, a 3 refreshes the cursor and
// portraits and is stored, and the next frame's 3 returns false.
bool MainApp::FollowDeviceReset(std::uint32_t uiResetCounter) {
    if (uiResetCounter == m_uiResetCount) {
        return false;
    }
    ReapplyHardwareCursorShape();
    ReleasePortraitCache();
    m_uiResetCount = uiResetCounter;
    return true;
}

void MainApp::Terminate() {
    Report("terminate", 1);
    ScreenEffectMgr::Destroy();
    Report("terminate", 2);
    if (TextEffMgr* texts = TextEffMgr::GetInstance()) {
        texts->Shutdown();
    }
    Report("terminate", 3);
    if (ScreenBoardManager* boards = ScreenBoardManager::GetInstance()) {
        boards->Shutdown();
    }
    Report("terminate", 4);
    if (EffectMgr* effects = EffectMgr::GetInstance()) {
        effects->ClearLists();
    }
    Report("terminate", 5);
    ReleaseToonShading();
    Report("terminate", 6);
    FieldScene::Instance().Release();
    ReleaseAllInterfaceTextures();
    Report("terminate", 7);
    if (DropItemManager* drops = DropItemManager::GetInstance()) {
        drops->Release();
    }
    FadeObjectMgr::GetInstance().Clear();
    Report("terminate", 8);
    if (ActorModelCache* models = ActorModelCache::GetInstance()) {
        models->Clear();
    }
    if (CharacterManager* characters = CharacterManager::GetInstance()) {
        characters->ReleaseAll();
    }
    Report("terminate", 9);
    NetMgr::Instance().Release();
    Report("terminate", 10);
    ShutdownCursor();
    Report("terminate", 11);
    // The camera references and the clip pointer are dropped before the window framework goes
    // down, so clipping keeps no pointer to a camera whose manager has been shut down.
    m_kScreenCameras.clear();
    SpScreenGeometryClip::SetClipCamera(nullptr); // it is the window manager's camera
    UnregisterWebCtrlClass();
    ShutdownWindowFramework();
    // The window positions the game screen saved as it closed live for the run, which
    // ends here: their list goes before the engine's shut-down frees the list pool.
    ClearWindowPositions();
    Report("terminate", 12);
    if (ShortCutMgr* shortcuts = ShortCutMgr::GetInstance()) {
        shortcuts->ClearAll();
    }
    ItemContainer::Instance().ClearAll();
    ItemStorage::Instance().ClearAll();
    NpcShopLists::ReleaseNpcShopLists();
    Report("terminate", 13);
    SaveOptions();
    Report("terminate", 14);
    // Both shaders must be released while the engine still runs, ahead of
    // NiApplication::Terminate.
    MaskShader::ReleaseInstance();
    MaskShader_NoAlphaBlend::ReleaseInstance();
    Report("terminate", 15);
    NiApplication::Terminate();
    Report("terminate", 16);
    if (SoundMgr* sound = SoundMgr::GetInstance()) {
        sound->Shutdown();
    }
    Report("terminate", 17);
    ShutdownFonts();
    // Comes last, so a second copy can't get past the lock in Initialize until this one has
    // finished its shut-down.
    m_kInstanceLock.Release();
}
