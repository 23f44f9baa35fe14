/*
 * Shows the loading picture for the account character's map and then hands over to the game
 * framework. Start posts a message to itself; when Update dispatches it, HandleMessage sets the
 * done flag, and that same Update ends by switching.
 */
#include "gameapp/LoadingFrameWork.h"

#include "app/MapLoadingPicture.h"
#include "app/OneFrameTimers.h"
#include "data/AccountCharData.h"
#include "data/DataRow.h"
#include "engine/core/NiRenderer.h"
#include "game/GameFrameWork.h"
#include "gameapp/LoadingScreen.h"
#include "ui/KeyMap.h"
#include "ui/RkWinMgr.h"
#include "windows/social/boards/ScreenBoardManager.h"

RkImplementFrameWork(LoadingFrameWork, RkFrameWork);

bool LoadingFrameWork::ms_bLoadingDone = false;

LoadingFrameWork::LoadingFrameWork() = default;
LoadingFrameWork::~LoadingFrameWork() = default;

bool LoadingFrameWork::Start(const RkFrameRecord* pkRecord) {
    RkFrameWork::Start(pkRecord);
    // Set to true only at the end, so a map without a usable picture row leaves the framework not
    // running.
    m_bRunning = false;
    // A new map: no board of the old one stays.
    if (ScreenBoardManager* boards = ScreenBoardManager::GetInstance()) {
        boards->ClearBoards();
    }
    m_pkScreen = std::make_unique<LoadingScreen>();
    const DataRow kRow =
        MapLoadingPicture::FindMapViewRow(AccountCharData::Instance().GetMapName());
    if (!m_pkScreen->Build(kRow)) {
        m_pkScreen.reset();
        return false;
    }
    m_spKeyMap = new KeyMap;
    m_spKeyMap->SetOwner(this);
    RkFrameRecord kDone;
    kDone.iKind = MSG_LOADING_DONE;
    PostToSelf(&kDone);
    m_bRunning = true;
    return true;
}

void LoadingFrameWork::Update(float fTime) {
    DispatchQueuedMessages();
    if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
        pkMgr->Step(fTime);
    }
    if (m_spKeyMap) {
        m_spKeyMap->Update();
    }
    // Follows the window step, so windows can read this frame's timer values before they are
    // dropped.
    OneFrameTimers::ClearAll();
    if (ms_bLoadingDone) {
        // The switch comes last because Stop releases the key map and the screen, which the steps
        // above still use.
        SwitchTo(&GameFrameWork::ms_RTTI);
    }
}

void LoadingFrameWork::Render() {
    if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
        pkMgr->Render(NiRenderer::GetRenderer());
    }
}

void LoadingFrameWork::Stop() {
    // The key map was given this framework as its owner, so it is let go before the base class
    // stops.
    m_spKeyMap = nullptr;
    m_pkScreen.reset();
    RkFrameWork::Stop();
}

void LoadingFrameWork::HandleMessage(std::int32_t iKind, std::intptr_t, std::intptr_t) {
    if (iKind == MSG_LOADING_DONE) {
        ms_bLoadingDone = true;
    }
}
