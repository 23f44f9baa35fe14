// One frame of the game world: reading both connections, the windows, the characters and
// the scene, the helpers that keep windows in step, and the render with the screenshot
// that leaves the interface out.

#include "game/GameFrameWork.h"

#include "actors/CharacterManager.h"
#include "actors/ICharDeadEvent.h"
#include "actors/MainChar.h"
#include "app/ITimer.h"
#include "app/Net.h"
#include "app/NetMgr.h"
#include "app/OneFrameTimers.h"
#include "data/ActorTables.h"
#include "data/ScenarioAreaTriggers.h"
#include "data/SkillCooldown.h"
#include "data/TextData.h"
#include "effects/ScreenEffectMgr.h"
#include "effects/SoundMgr.h"
#include "effects/TextEffMgr.h"
#include "engine/core/NiRenderer.h"
#include "engine/devices/InputKeyCode.h"
#include "engine/devices/NiInputKeyboard.h"
#include "game/GameLookups.h"
#include "game/GameServices.h"
#include "game/AttendanceViews.h"
#include "game/CountdownWindows.h"
#include "game/ITask.h"
#include "game/MapNavigator.h"
#include "game/SocialWinViews.h"
#include "game/QuestUiTriggers.h"
#include "login/LoginInfo.h"
#include "platform/Clock.h"
#include "script/LuaScriptMgr.h"
#include "script/Tutorial.h"
#include "ui/MsgBox.h"
#include "ui/RkWin.h"
#include "ui/KeyMap.h"
#include "ui/RkWinMgr.h"
#include "world/FadeObjectMgr.h"
#include "world/FieldScene.h"
#include "world/WdFadeNode.h"

#include <cmath>

namespace {

constexpr float kGameOXMarkSeconds = 4.0f;

// Where the main character stands (its placed position).
NiPoint3 GameMainCharPosition() {
    if (g_pkMainChar) {
        if (const WdFadeNode* node = g_pkMainChar->GetRootNode()) {
            return node->GetTranslate();
        }
    }
    return NiPoint3(0.0f, 0.0f, 0.0f);
}

} // namespace

NiCamera* GameFrameWork::GetCamera() const {
    return FieldScene::Instance().GetCamera();
}

void GameFrameWork::ArmOXMark(float fNow, bool bRight) {
    m_kOXTimer.Restart(fNow);
    m_kOXTimer.m_fInterval = kGameOXMarkSeconds;
    m_bOXPending = true;
    m_bOXRight = bRight;
}

void GameFrameWork::NoteRecentRequest(float fTime, std::uint16_t usKey, std::uint16_t usOpcode) {
    m_kRecentRequests.push_back({fTime, usKey, usOpcode});
}

void GameFrameWork::NoteAttacker(std::uint16_t usHandle, float fTime) {
    m_kRecentNotices.push_back({usHandle, fTime});
}

void GameFrameWork::PruneRecentRequests(float fTime) {
    std::erase_if(m_kRecentRequests, [fTime](const RecentRequest& request) {
        return request.m_fTime < fTime - kRecentRequestSeconds;
    });
}

void GameFrameWork::PruneRecentNotices(float fTime) {
    m_kRecentNotices.remove_if([fTime](const RecentNotice& notice) {
        return notice.m_fTime < fTime - kRecentNoticeSeconds;
    });
}

void GameFrameWork::CloseWalkAwayWin() {
    const NiPoint3 position = GameMainCharPosition();
    if (m_pkWalkAwayWin) {
        if (LengthSquared(position - m_kWalkAwayPos) > kWalkAwayDistanceSquared) {
            if (RkWinMgr* windows = RkWinMgr::GetInstance()) {
                windows->Close(m_pkWalkAwayWin);
            }
            m_pkWalkAwayWin = nullptr;
        }
        return;
    }
    for (auto pos = m_kWalkAwayWins.GetHeadPos(); pos;) {
        RkWin* window = m_kWalkAwayWins.GetNext(pos);
        if (window && window->IsShown()) {
            m_pkWalkAwayWin = window;
            m_kWalkAwayPos = position;
            return;
        }
    }
}

namespace {

// The target frame shows only for a living target that may be shown (mob kind 29 may not).
bool HasShowableTarget() {
    constexpr std::int32_t kHiddenMobKind = 29;
    const Char* pkTarget = g_pkMainChar ? g_pkMainChar->GetTargetChar() : nullptr;
    if (!pkTarget || !pkTarget->IsAlive()) {
        return false;
    }
    const MobInfo* pkRow = pkTarget->IsMob() ? pkTarget->GetMobInfo() : nullptr;
    return !(pkRow && *pkRow && pkRow->GetType() == kHiddenMobKind);
}

} // namespace

void GameFrameWork::ShowHud(bool bShow) {
    RkWin* pkTargetWin = GetWin(GameWinSlot::TargetWin);
    for (auto pos = m_kHudWins.GetHeadPos(); pos;) {
        RkWin* window = m_kHudWins.GetNext(pos);
        if (!window) {
            continue;
        }
        if (window == pkTargetWin && bShow) {
            // Without a target the frame stays hidden; with one it shows and is open.
            if (HasShowableTarget()) {
                window->Show(true);
                if (RkWinMgr* pkManager = RkWinMgr::GetInstance(); pkManager && !pkManager->IsOpen(window)) {
                    pkManager->Open(window);
                }
            }
            continue;
        }
        // The attendance button shows only while the attendance runs for the character.
        if (const auto* pkAttend = ViewOf<IAttendButtonView>(window); pkAttend && !pkAttend->IsAvailable()) {
            window->Show(false);
            continue;
        }
        window->Show(bShow);
    }
}

void GameFrameWork::CloseFocusLossWins() {
    RkWinMgr* windows = RkWinMgr::GetInstance();
    const auto& isActive = GetGameServices().m_kIsApplicationActive;
    if (!windows || !isActive || isActive()) {
        return;
    }
    for (RkWin* window : m_kFocusLossWins) {
        windows->Close(window);
    }
}

void GameFrameWork::ShowConnectionLost(bool bZone) {
    NetMgr::Instance().DisconnectAll();
    // The shop's embedded pages close (the mini house has none open).
    if (!RequestFrame::IsInMiniHouse()) {
        if (const auto& closeBrowser = GetGameServices().m_kCloseShopBrowser) {
            closeBrowser();
        }
    }
    std::uint32_t text = bZone ? kZoneLostText : kWorldLostText;
    LoginInfo& login = LoginInfo::Instance();
    // The launcher's hand-over, or the server's session notice (3/23 code 1667), names the
    // other reason once.
    if (login.m_bLauncher || login.m_bSessionResult) {
        text = kLauncherLostText;
        login.m_bLauncher = false;
        login.m_bSessionResult = false;
    }
    m_bConnectionLostShown = true;
    MsgBox* box = ShowMsgBoxModal(1, "%s", {FormatArg(TextData::GetText(text))});
    if (box) {
        MsgBoxMessage quit;
        quit.m_iKind = kConnectionLostMessage;
        box->SetTargets(this, &quit, &quit);
    }
}

void GameFrameWork::Update(float fTime) {
    // The O/X quiz mark, once, on the first frame 4 s after the quiz message.
    if (m_kOXTimer.Update(fTime) > 0 && m_bOXPending) {
        NiNode* mark = m_bOXRight ? m_spOXONode : m_spOXXNode;
        if (mark) {
            mark->SetTranslate(NiPoint3(500.0f, -500.0f, 0.0f));
            if (RkWinMgr* windows = RkWinMgr::GetInstance()) {
                windows->ShowOverlay(fTime, mark);
            }
        }
        m_bOXPending = false;
    }
    FollowDisplayMode();

    TickTasks(fTime);

    m_iPacketSource = 0;
    if (m_spZoneNet) {
        m_spZoneNet->ProcessPackets(this, kMaxPacketsPerFrame);
    }
    m_iPacketSource = 1;
    if (m_spWorldNet) {
        m_spWorldNet->ProcessPackets(this, kMaxPacketsPerFrame);
    }

    RkWinMgr* windows = RkWinMgr::GetInstance();
    NiInputKeyboard* keys = windows ? windows->GetKeyboard() : nullptr;
    // A press of Escape is the game's (the key map acts on its release) unless a window
    // takes it first: a dialog that answers it clears the mark, so that the same press
    // does not also close another window or open the system menu.
    if (keys && keys->KeyWentDown(KEY_ESCAPE)) {
        m_bEscapeToGame = true;
    }
    if (windows) {
        windows->Step(fTime);
    }
    // The party windows are drawn again from the party model every few seconds.
    if (m_kPartyRefreshTimer.Update(fTime) > 0) {
        if (IPartyView* pkParty = GetView<IPartyView>(GameWinSlot::PartyWin)) {
            pkParty->RefreshParty();
        }
    }
    CloseWalkAwayWin();
    PruneRecentNotices(fTime);
    // The bound keys that fired queue their actions (Enter opens the chat input).
    if (m_spKeyMap) {
        m_spKeyMap->Update();
    }
    // The skill cooldowns that ran out leave their icons.
    ExpireSkillCooldowns(fTime);
    DispatchQueuedMessages();
    // Escape works for the game again once it has been let go; a press that nothing
    // used ends with its release.
    if (!keys || !keys->KeyIsDown(KEY_ESCAPE)) {
        m_bEscapeArmed = true;
        m_bEscapeToGame = false;
    }

    // The game screen's own input, then the main character's movement modes.
    ProcessGameInput();
    // The rewards whose kill has now been shown (the frame's messages are handled).
    ICharDeadEvent::ProcessQueue();
    if (const MapNavigatorPtr spNavigator = GetMapNavigator()) {
        spNavigator->Update();
    }
    UpdateInteraction(fTime);
    FollowCountdownWindows(*this);
    FollowAttendance(*this);
    // The house clock that furniture lifetimes are counted against runs while its
    // window is closed too.
    if (IRepairObjView* pkRepair = GetView<IRepairObjView>(GameWinSlot::MHRepairObjWin)) {
        pkRepair->StepClock(platform::TickMs());
    }
    if (CharacterManager* characters = CharacterManager::GetInstance()) {
        characters->Update(fTime);
    }
    UpdateDropItems();
    LootWithMiniMonster();
    // The scenario areas the main character walks into or out of are reported.
    if (ScenarioAreaTriggers* pkTriggers = GetAreaTriggers()) {
        pkTriggers->Update();
    }
    FieldScene::Instance().Update(fTime);
    const float elapsed = m_fLastUpdateTime > 0.0f && fTime > m_fLastUpdateTime
                              ? fTime - m_fLastUpdateTime
                              : 0.0f;
    // Where the main character now stands, against the world's collision copies.
    TestMainCharCollisions(elapsed);
    QuestUiTriggerMgr::GetInstance()->UpdateScenarios(fTime);
    UpdateQuestNews();
    GetLuaScriptMgr()->Update(fTime);
    Tutorial::GetInstance()->Update(fTime);
    // The player's shortcut changes go to the world manager at most once a second.
    if (const auto& sendShortCuts = GetGameServices().m_kSendShortCutChanges) {
        sendShortCuts(fTime);
    }
    if (SoundMgr* sound = SoundMgr::GetInstance()) {
        // The ambience areas are entered and left by where the player's model stands.
        if (g_pkMainChar && g_pkMainChar->GetRootNode()) {
            sound->SetPlayerPosition(g_pkMainChar->GetRootNode()->GetWorldTranslate());
        }
        sound->Update(fTime, GetCamera());
    }
    if (m_spBlindEffect) {
        m_spBlindEffect->Update(fTime);
    }
    if (m_spCameraEffect) {
        m_spCameraEffect->Update(fTime);
    }
    if (TextEffMgr* texts = TextEffMgr::GetInstance()) {
        texts->Update(fTime, GetCamera());
    }
    if (const auto& boards = GetGameServices().m_kUpdateBoards) {
        boards(fTime, GetCamera());
    }

    if (m_spZoneNet) {
        m_spZoneNet->Flush();
    }
    if (m_spWorldNet) {
        m_spWorldNet->Flush();
    }
    // A lost connection shows its box once; leaving the zone closes the zone connection
    // on purpose.
    if (!m_bConnectionLostShown) {
        if (m_spZoneNet && m_spZoneNet->IsClosed() && !m_bLeaving) {
            ShowConnectionLost(true);
        } else if (m_spWorldNet && m_spWorldNet->IsClosed()) {
            ShowConnectionLost(false);
        }
    }

    FollowPrisonTime(fTime);
    ShowHud(!m_bHudForcedHidden);
    TickTimers(fTime);
    PruneRecentRequests(fTime);
    // The logout wait's count runs out here; its exit may end this screen.
    UpdateLogoutWait(fTime);
    CloseFocusLossWins();
    FadeObjectMgr::GetInstance().Update(elapsed);
    m_fLastUpdateTime = fTime;
    ShowOpenWindowPlayGuides();
    OneFrameTimers::ClearAll();
}

void GameFrameWork::Render() {
    NiRenderer* renderer = NiRenderer::GetRenderer();
    // The scene, the name boards and the damage texts go through the screen effects; the
    // windows and the screen overlays come after them.
    ScreenEffectMgr* screenEffects = ScreenEffectMgr::Peek();
    if (screenEffects) {
        screenEffects->BeginScene();
    }
    if (m_bRenderScene && renderer) {
        FieldScene::Instance().Render();
    }
    if (m_bRenderBoards) {
        if (const auto& boards = GetGameServices().m_kRenderBoards) {
            boards();
        }
    }
    if (m_bRenderDamageText) {
        if (TextEffMgr* texts = TextEffMgr::GetInstance()) {
            texts->Render();
        }
    }
    if (screenEffects) {
        screenEffects->ApplyEffects();
    }
    if (m_bUiShown) {
        if (m_bRenderUi) {
            if (RkWinMgr* windows = RkWinMgr::GetInstance()) {
                windows->Render(renderer);
            }
        }
    } else if (m_bShotPending) {
        // The frame without the interface is on screen: capture it, then bring it back.
        if (const auto& takeShot = GetGameServices().m_kTakeScreenshotOfWindow) {
            takeShot();
        }
        ++m_uiShotCount;
        m_bShotPending = false;
        m_bUiShown = true;
    }
    if (!m_bUiShown) {
        m_bShotPending = true;
    }
    if (m_spBlindEffect) {
        m_spBlindEffect->Render(renderer);
    }
    if (m_spCameraEffect) {
        m_spCameraEffect->Render(renderer);
    }
}
