/*
 * Runs the login screen: it builds the windows and the 3D background, talks to the login server
 * and leads the player on to a world. Login stores the name and password and opens the connection;
 * from there the server's packets drive OnPacket through seed, build stamp, login prompt, world
 * list and world address. Buttons, keys and message boxes come back as numbered messages to
 * HandleMessage. m_kWait limits how long a login or a world request may stay unanswered, and
 * m_bWorldRequested blocks a second request meanwhile. Stop releases the scene and windows, while
 * the static flags and an armed re-login outlive it.
 */
#include "login/AccountFrameWork.h"

#include "app/SteamGlue.h"

#include "actors/CarToonShader.h"
#include "app/AppSettings.h"
#include "app/DisplayModeQuery.h"
#include "app/DisplayState.h"
#include "app/FrameWorkIds.h"
#include "app/NetMgr.h"
#include "app/OptionFiles.h"
#include "app/OptionRecords.h"
#include "app/ResourcePaths.h"
#include "app/RkFrameMgr.h"
#include "app/SteamGlue.h"
#include "data/AccountCharData.h"
#include "data/CMD5Checksum.h"
#include "data/ErrorCodeText.h"
#include "data/TextData.h"
#include "effects/SoundGroupBgm.h"
#include "effects/SoundMgr.h"
#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiFogProperty.h"
#include "engine/core/NiImageConverter.h"
#include "engine/core/NiSceneHelpers.h"
#include "engine/core/NiSortAdjustNode.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiTimeController.h"
#include "engine/core/NiVertexColorProperty.h"
#include "login/AccountWin.h"
#include "login/CharSelectFrameWork.h"
#include "login/LoginFrameStep.h"
#include "login/LoginInfo.h"
#include "login/LoginRoomRender.h"
#include "login/LoginServices.h"
#include "login/LoginShadows.h"
#include "login/LoginWorldNetFrameWork.h"
#include "login/WorldSelectWin.h"
#include "login/ZoneLoginNetFrameWork.h"
#include "platform/AtomicFile.h"
#include "platform/CrashHandler.h"
#include "platform/Log.h"
#include "platform/UserFolders.h"
#include "ui/EditWin.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/KeyMap.h"
#include "ui/MsgBox.h"
#include "ui/PopupMenuItems.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkWinCamera.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "world/Shadow.h"
#include "world/WorldConfigList.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

RkImplementFrameWork(AccountFrameWork, RkFrameWork);

// Static, so it outlives Stop: the logo's intro is shown on the first visit to this screen, and
// later visits go straight to the finished logo.
bool AccountFrameWork::ms_bShownBefore = false;
// Static as well: the SpawnApps window opens by itself once in a program run, at the first
// accepted world list.
bool AccountFrameWork::ms_bSpawnAppsShown = false;

namespace {

// CreateWindows picks these by index, so their order must stay in step with it.
constexpr const char* kAccountPictureNames[4] = {"darkround", "age12", "logo", "publisher"};
constexpr std::uint32_t kAccountMenuTexture = 1;
constexpr const char* kAccountMusic = "X_Rou.mp3";
// The order matters: casters found in the scene are paired by index with the shadows.
constexpr const char* kAccountCasterNames[3] = {"dragon", "cat", "Sphere01"};
constexpr const char* kAccountGroundNames[3] = {"Object05", "Object049", "Object04"};
constexpr std::uint32_t kAccountSignUpUrlText = 0x2641359D;    // third text table
constexpr std::uint32_t kAccountForgotPasswordText = 0x29418899; // third text table

// A missing text becomes an empty string, so that callers can pass the result to %s formatting.
const char* AccountText(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

// The picture of the screen: read through the image converter with the engine's format
// preferences; null when there is no such file.
NiSourceTexture* AccountPicture(const char* pcName) {
    char acPath[260];
    std::snprintf(acPath, sizeof(acPath), "%sAccount\\%s.tga",
                  std::string(GetMenuResourcePath()).c_str(), pcName);
    NiSourceTexture::FormatPrefs kPrefs;
    return NiSourceTexture::CreateFromFile(acPath, kPrefs);
}

RkWinSpr* AccountPictureWin(const char* pcName) {
    NiSourceTexture* pkTexture = AccountPicture(pcName);
    // Without its file a picture becomes a window of size 0 by 0, and the null texture is not
    // read.
    const std::int32_t w = pkTexture ? static_cast<std::int32_t>(pkTexture->GetWidth()) : 0;
    const std::int32_t h = pkTexture ? static_cast<std::int32_t>(pkTexture->GetHeight()) : 0;
    RkWinSpr* pkWin =
        RkWinSpr::NewFromTextureRect(0, 0, pkTexture, false, 0, 0, w, h, nullptr, pcName, 0);
    if (pkWin) {
        pkWin->Enable(false);
    }
    return pkWin;
}

// Clears the pointer it is given by reference, even when there is no manager to destroy the
// window.
void AccountDestroy(RkWinMgr* pkMgr, RkWin*& pkWin) {
    if (pkWin && pkMgr) {
        pkMgr->Destroy(pkWin);
    }
    pkWin = nullptr;
}

} // namespace

AccountFrameWork::AccountFrameWork() = default;
AccountFrameWork::~AccountFrameWork() = default;

// The mode name from the login services wins unless it is empty or "Original"; then, or when no
// such function is set, the channel from the settings is used as it is.
std::string AccountFrameWork::GetChannelName() {
    if (const auto& kAppModeName = GetLoginServices().m_kAppModeName) {
        const std::string kMode = kAppModeName();
        if (kMode != "Original" && !kMode.empty()) {
            return kMode;
        }
    }
    return AppSettings::ClientChannel();
}

// An empty channel name from the settings counts as a SpawnApps channel too, since it differs from
// "Original".
bool AccountFrameWork::IsSpawnAppsChannel() {
    return GetChannelName() != "Original";
}

std::string AccountFrameWork::GetConnectWorldInfoPath() {
    return platform::LogFolder() + "/ConnectWorldInfo.txt";
}

// --- start and stop -----------------------------------------------------------------------

bool AccountFrameWork::Start(const RkFrameRecord* pkRecord) {
    RkFrameWork::Start(pkRecord);
    // The state of an earlier run is reset first. m_bRunning turns true only after the windows and
    // the scene have been made, so a failed start leaves it false.
    m_bRunning = false;
    m_pkLogoController = nullptr;
    m_pkLogoIntro = nullptr;
    m_pkLogo = nullptr;
    m_fStartTime = 0.0f;
    m_bWorldListShown = false;
    m_iSelectedWorld = -1;
    m_bWorldListTimerRunning = false;

    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    // Windows that were open before are noted here and brought to the front after CreateWindows;
    // otherwise the screen-sized shade picture, opened later, could cover them.
    std::vector<RkWin*> kRemembered;
    if (pkMgr) {
        kRemembered = pkMgr->GetOpenWindows();
    }
    if (!CreateWindows()) {
        return false;
    }
    if (pkMgr) {
        for (RkWin* pkWin : kRemembered) {
            pkMgr->BringToFront(pkWin);
        }
    }

    NetMgr& kNet = NetMgr::Instance();
    m_spLoginNet = kNet.GetLogin();
    m_spWorldNet = kNet.GetWorld();
    LoginInfo& kInfo = LoginInfo::Instance();
    m_bWorldRequested = false;

    // The refresh key sends its message on release. It is bound from the start, but
    // SendWorldListRequest ignores it until a world list has been accepted.
    if (!m_spKeyMap) {
        m_spKeyMap = new KeyMap;
        m_spKeyMap->SetOwner(this);
    }
    m_spKeyMap->SetKey(MSG_REQUEST_WORLD_LIST, kRefreshKey, KeyMap::TRIGGER_RELEASE, 0,
                       KeyMap::MATCH_ANY);

    if (!CreateScene()) {
        return false;
    }
    // Needs the property node and the caster and ground lists that CreateScene fills.
    CreateShadows();
    // Set only after CreateScene, which reads the flag to choose between the intro and the
    // finished logo.
    ms_bShownBefore = true;
    m_bRunning = true;

    if (m_spLoginNet) {
        // With a launcher and no m_bServerFromTip, the address in the settings replaces whatever
        // the connection held. In the other cases an address already in the connection is kept,
        // and LoginInfo fills in only an empty one.
        if (kInfo.m_bLauncher && !kInfo.m_bServerFromTip) {
            m_spLoginNet->SetAddress(AppSettings::LoginServerAddress().c_str());
            m_spLoginNet->SetPort(AppSettings::LoginServerPort());
        } else if (m_spLoginNet->GetAddress()[0] == '\0') {
            // The login server named at start-up (command line, launcher ticket or the
            // settings module) is the one the connection calls.
            m_spLoginNet->SetAddress(std::string(kInfo.GetLoginAddress()).c_str());
            m_spLoginNet->SetPort(kInfo.m_uiLoginPort);
        }
        // Written back so that LoginInfo and the connection name the same server, whichever branch
        // was taken.
        kInfo.SetLoginAddress(m_spLoginNet->GetAddress());
        kInfo.m_uiLoginPort = m_spLoginNet->GetPort();
    }
    // A launcher login sends a token instead of a typed name and password, so the form is not
    // needed.
    if (kInfo.m_bLauncher && m_pkAccountWin && pkMgr) {
        pkMgr->Close(m_pkAccountWin);
    }
    // A re-login armed before this start connects at once, without the form. SendLoginRequest then
    // answers the server's prompt with the stored key.
    if (m_bRelogin && m_spLoginNet && m_spLoginNet->ConnectStored()) {
        m_kWait.Begin(WAIT_LOGIN);
    }
    if (WorldConfigList* pkConfigs = GetWorldConfigList()) {
        pkConfigs->Load(std::string(GetMenuResourcePath()) + "Account\\Account.conf");
    }
    m_pkResolutionMenu = PopupMenuWin::New(GetInterfaceTexture(kAccountMenuTexture), 5, 5, this);
    if (pkMgr) {
        m_iWidth = static_cast<std::int32_t>(RkWin::ms_uiScreenWidth);
        m_iHeight = static_cast<std::int32_t>(RkWin::ms_uiScreenHeight);
    }
    return true;
}

// Gives false only for a Steam login without a user id. A window that could not be made stays
// null, which is why the other methods test each pointer before using it.
bool AccountFrameWork::CreateWindows() {
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    if (!pkMgr) {
        return true; // no window framework (a server-only run): the protocol still works
    }
    m_pkShadeWin = AccountPictureWin(kAccountPictureNames[0]);
    m_pkAgeWin = AccountPictureWin(kAccountPictureNames[1]);
    m_pkCornerLogoWin = AccountPictureWin(kAccountPictureNames[2]);
    m_pkPublisherWin = AccountPictureWin(kAccountPictureNames[3]);
    PlacePictures();
    m_pkAccountWin = AccountWin::New(this);
    m_pkWorldSelectWin = WorldSelectWin::New(this);
    if (m_pkWorldSelectWin) {
        m_pkWorldSelectWin->CreateSubWindows(this);
    } else {
        platform::Log(platform::LogLevel::Error, "the world selection window cannot be made");
    }
    // The shade is opened first and the login form last. The world selection window is left out
    // here: OnWorldListAccepted opens it once there are worlds to show.
    for (RkWin* pkWin : {static_cast<RkWin*>(m_pkShadeWin), static_cast<RkWin*>(m_pkAgeWin),
                         static_cast<RkWin*>(m_pkCornerLogoWin),
                         static_cast<RkWin*>(m_pkPublisherWin),
                         static_cast<RkWin*>(m_pkAccountWin)}) {
        if (pkWin) {
            pkMgr->Open(pkWin);
        }
    }
    // Both windows are made here, but only the sign-up window opens now; the other waits for the
    // world list.
    if (IsSpawnAppsChannel()) {
        m_pkSpawnAppsWin = SpawnAppsWin::New(this);
        m_pkSignUpWin = SignUpWin::New(this);
        if (m_pkSignUpWin) {
            pkMgr->Open(m_pkSignUpWin);
        }
    }
    if (m_pkAccountWin) {
        if (IsSteamLogin()) {
            // A Steam login signs up on the start page of the player's Steam id; without
            // a signed-in user the screen cannot start.
            const std::optional<std::int64_t> kUserId = GetSteamUserId();
            if (!kUserId) {
                platform::Log(platform::LogLevel::Error,
                              "Steam login without a signed-in user: the login screen stops");
                // A stopped screen leaves no login form open behind it.
                DestroyWindows();
                return false;
            }
            m_pkAccountWin->SetSignUpUrl(GetSteamStartURL(*kUserId));
        } else {
            m_pkAccountWin->SetSignUpUrl(TextData3::GetText(kAccountSignUpUrlText));
        }
        m_pkAccountWin->SetForgotPasswordUrl(TextData3::GetText(kAccountForgotPasswordText));
    }
    return true;
}

// Used at creation and again from Relayout. It reads the screen size from RkWin's static fields,
// not from Relayout's arguments, so those fields must hold the new size by then.
void AccountFrameWork::PlacePictures() {
    const std::uint32_t w = RkWin::ms_uiScreenWidth;
    const std::uint32_t h = RkWin::ms_uiScreenHeight;
    if (m_pkShadeWin) {
        m_pkShadeWin->SetX(0);
        m_pkShadeWin->SetY(0);
        m_pkShadeWin->SetSprWidth(w);
        m_pkShadeWin->SetSprHeight(h);
    }
    if (m_pkAgeWin) {
        m_pkAgeWin->AlignInParentOffset(w, h, 0.9f, 0.1f);
    }
    if (m_pkCornerLogoWin) {
        m_pkCornerLogoWin->AlignInParentOffset(w, h, 1.0f, 1.0f);
    }
    if (m_pkPublisherWin) {
        m_pkPublisherWin->AlignInParentOffset(w, h, 0.0f, 1.0f);
    }
}

// Loads the background and looks up by name the nodes that the shadows, the music and the logo
// need. A missing node is tolerated; a missing file or camera makes the start fail, since nothing
// could be drawn.
bool AccountFrameWork::CreateScene() {
    auto* pkRoot = new NiSortAdjustNode;
    pkRoot->SetSortingMode(NiSortAdjustNode::SORTING_INHERIT);
    m_spRoot = pkRoot;
    m_spPropertyNode = LoginShadows::NewPropertyNode();
    const std::string kPath = std::string(GetMenuResourcePath()) + "Account\\LoginBackground.nif";
    NiNode* pkScene = LoadNifObject(kPath.c_str());
    if (!pkScene) {
        platform::Log(platform::LogLevel::Error, "the login background cannot be loaded");
        return false;
    }
    m_spRoot->AttachChild(pkScene);
    m_kCasterNodes.clear();
    m_kGroundNodes.clear();
    for (const char* pcName : kAccountCasterNames) {
        // Names that are not found are skipped and the list closes up: without "dragon", "cat"
        // takes index 0 and with it shadow 0.
        if (NiAVObject* pkCaster = m_spRoot->GetObjectByName(pcName)) {
            m_kCasterNodes.push_back(pkCaster);
        }
    }
    for (const char* pcName : kAccountGroundNames) {
        if (NiAVObject* pkGround = m_spRoot->GetObjectByName(pcName)) {
            m_kGroundNodes.push_back(pkGround);
        }
    }
    m_spRoot->AttachChild(m_spPropertyNode);
    // This controller times the end of the intro and also switches on the music: without it Update
    // neither starts the music nor swaps the logos.
    if (NiAVObject* pkLogoNode = m_spRoot->GetObjectByName("LOGIN_BG_1_C")) {
        m_pkLogoController = pkLogoNode->GetControllers();
    }
    m_pkLogoIntro = m_spRoot->GetObjectByName("logo02");
    m_pkLogo = m_spRoot->GetObjectByName("logo01");
    // The two logos get opposite states, so one shows at a time. On the first visit
    // ms_bShownBefore is false: the intro is visible and the logo hidden; on later visits it is
    // the reverse.
    if (m_pkLogoIntro) {
        m_pkLogoIntro->SetAppCulled(ms_bShownBefore);
    }
    if (m_pkLogo) {
        m_pkLogo->SetAppCulled(!ms_bShownBefore);
    }
    NiAVObject* pkCamera = nullptr;
    if (!FindFirstCamera(m_spRoot, pkCamera)) {
        platform::Log(platform::LogLevel::Error, "the login background has no camera");
        return false;
    }
    // The cast relies on FindFirstCamera reporting success for camera objects alone.
    m_spCamera = static_cast<NiCamera*>(pkCamera);
    m_spRoot->UpdateProperties();
    m_spRoot->UpdateEffects();
    m_spRoot->Update(0.0f);
    return true;
}

// Makes the shadows and points them at the node returned by GatherGround. That node must be
// attached and the root updated before the loop, because the loop reads the casters' world bounds.
void AccountFrameWork::CreateShadows() {
    m_uiShadowCount = kShadowCount;
    LoginShadows::MakeShadows(m_spPropertyNode, m_uiShadowCount, m_kShadows);
    NiNodePtr spShadowNode = LoginShadows::GatherGround(m_kGroundNodes);
    m_spRoot->AttachChild(spShadowNode);
    m_spRoot->Update(0.0f);
    m_spRoot->UpdateProperties();
    m_spRoot->UpdateEffects();
    for (std::size_t i = 0; i < m_kShadows.size(); ++i) {
        m_kShadows[i]->GetBuilder().SetTargetScene(spShadowNode);
        // There may be fewer casters than shadows, hence the index test: with two casters found,
        // shadow 2 keeps its default size. A radius exactly equal to the limit keeps it too.
        if (i < m_kCasterNodes.size() &&
            m_kCasterNodes[i]->GetWorldBound().GetRadius() > kLargeCasterRadius) {
            m_kShadows[i]->GetBuilder().SetSize(kLargeCasterShadowSize, kLargeCasterShadowSize);
        }
    }
}

// Update calls this before it updates the scene, so the shadows are placed at the casters' centres
// as the last scene update left them.
void AccountFrameWork::PlaceShadows() {
    LoginShadows::Place(m_kShadows, m_uiShadowCount, m_kCasterNodes,
                        [](NiAVObject* pkCaster) { return pkCaster->GetWorldBound().GetCenter(); });
}

// Called by Stop and by a CreateWindows that gives up. A second call finds null pointers and does
// nothing.
void AccountFrameWork::DestroyWindows() {
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    if (m_pkWorldSelectWin) {
        // The sub-windows are registered windows of their own.
        RkWin* apkSubWins[] = {m_pkWorldSelectWin->GetExitWin(),
                               m_pkWorldSelectWin->GetOptionWin(),
                               m_pkWorldSelectWin->GetOptionSetWin(), m_pkWorldSelectWin};
        for (RkWin*& pkWin : apkSubWins) {
            AccountDestroy(pkMgr, pkWin);
        }
        m_pkWorldSelectWin = nullptr;
    }
    RkWin* apkWins[] = {m_pkShadeWin,   m_pkAgeWin,      m_pkCornerLogoWin, m_pkPublisherWin,
                        m_pkAccountWin, m_pkSignUpWin,   m_pkSpawnAppsWin,  m_pkResolutionMenu};
    // The loop clears the array's copies, not the members, so the members are set to null by hand
    // below; otherwise they would point at destroyed windows.
    for (RkWin*& pkWin : apkWins) {
        AccountDestroy(pkMgr, pkWin);
    }
    m_pkShadeWin = m_pkAgeWin = m_pkCornerLogoWin = m_pkPublisherWin = nullptr;
    m_pkAccountWin = nullptr;
    m_pkSignUpWin = nullptr;
    m_pkSpawnAppsWin = nullptr;
    m_pkResolutionMenu = nullptr;
}

void AccountFrameWork::Stop() {
    // The controller and the logo nodes were found inside the background, so they are stopped and
    // forgotten before m_spRoot lets the scene go. m_bRelogin and its key are left alone on
    // purpose of the next Start, which looks at them.
    if (m_pkLogoController) {
        m_pkLogoController->Stop();
    }
    m_pkLogoController = nullptr;
    m_pkLogoIntro = nullptr;
    m_pkLogo = nullptr;
    m_kCasterNodes.clear();
    m_kGroundNodes.clear();
    m_kShadows.clear();
    m_spPropertyNode = nullptr;
    m_spCamera = nullptr;
    m_spRoot = nullptr;
    m_spKeyMap = nullptr;
    DestroyWindows();
    m_bWorldRequested = false;
    m_bWorldListShown = false;
    m_kWait.Clear();
    m_spLoginNet = nullptr;
    m_spWorldNet = nullptr;
    // Overwritten before it is cleared, because clear only sets the length to zero and may leave
    // the characters in memory.
    m_kPassword.assign(m_kPassword.size(), '\0');
    m_kPassword.clear();
    RkFrameWork::Stop();
}

// --- per frame ----------------------------------------------------------------------------

void AccountFrameWork::Update(float fTime) {
    LoginFrameStep::Begin(*this, m_spLoginNet, kMaxPacketsPerFrame, fTime);
    if (m_spKeyMap) {
        m_spKeyMap->Update();
    }
    PlaceShadows();
    // Zero means that no frame has run yet. Scene time counts from the first frame: if that came
    // at 12.5, the frame at 14.0 updates the scene at 1.5.
    if (m_fStartTime == 0.0f) {
        m_fStartTime = fTime;
    }
    if (m_pkLogoController) {
        PlayAccountMusic();
    }
    // With a start at 12.5 and an end key time of 4.0, the first frame at 16.5 or later swaps the
    // logos. The intro is hidden from then on, so the test fails afterwards and the swap happens
    // once.
    if (m_pkLogoController && m_pkLogoIntro && !m_pkLogoIntro->GetAppCulled() &&
        fTime - m_fStartTime >= m_pkLogoController->GetEndKeyTime()) {
        m_pkLogoIntro->SetAppCulled(true);
        if (m_pkLogo) {
            m_pkLogo->SetAppCulled(false);
        }
    }
    if (m_spLoginNet) {
        m_spLoginNet->Flush();
    }
    if (m_spRoot) {
        m_spRoot->Update(fTime - m_fStartTime);
    }
    // Losses are looked at before the wait below. A loss clears the wait, so that it is not
    // reported a second time as a missing answer.
    CheckLostConnection(m_spLoginNet, kLostLoginText);
    CheckLostConnection(m_spWorldNet, kLostWorldText);
    switch (m_kWait.Update(fTime)) {
    case WAIT_LOGIN:
        OnNoAnswer(kConnectFailedText);
        break;
    case WAIT_WORLD:
        OnNoAnswer(kLostLoginText);
        break;
    default:
        break;
    }
    if (m_bWorldListShown) {
        // The first frame with the list only starts the clock: the list has just arrived, so the
        // first refresh is due a full interval later.
        if (!m_bWorldListTimerRunning) {
            m_bWorldListTimerRunning = true;
            m_fWorldListTimerStart = fTime;
        } else if (fTime - m_fWorldListTimerStart >= kWorldListIntervalSeconds) {
            m_fWorldListTimerStart = fTime;
            SendWorldListRequest();
        }
    }
    if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
        pkSound->Update(fTime);
    }
    RunSteamCallbacks();
}

// The screen's music starts again whenever it is not playing.
void AccountFrameWork::PlayAccountMusic() {
    SoundMgr* pkSound = SoundMgr::GetInstance();
    if (pkSound && pkSound->GetBgmGroup() && !pkSound->GetBgmGroup()->IsPlaying()) {
        pkSound->PlayBgm(kAccountMusic);
    }
}

// Update calls this for both connections. When one is lost all are closed, and the box leads back
// to the form; with a launcher, HandleMessage turns that same message into quitting.
void AccountFrameWork::CheckLostConnection(Net* pkNet, std::uint32_t uiLostText) {
    if (!pkNet || !pkNet->IsClosed()) {
        return;
    }
    NetMgr::Instance().DisconnectAll();
    pkNet->Disconnect(); // the closed flag is taken: one box per loss
    m_kWait.Clear();
    LoginInfo& kInfo = LoginInfo::Instance();
    std::uint32_t uiText = uiLostText;
    // A session result packet that came before the loss explains it better than the general text.
    // The flag is used up here, so that a later loss is not given the same reason.
    if (kInfo.m_bSessionResult) {
        uiText = kSessionResultText;
        kInfo.m_bSessionResult = false;
    }
    ShowBox(uiText, MSG_BACK_TO_LOGIN_FORM, false);
}

// The login server left a request unanswered: its connection is closed and the player is
// told; the box leads back to the login form, where the next log-in connects anew.
void AccountFrameWork::OnNoAnswer(std::uint32_t uiText) {
    platform::Log(platform::LogLevel::Error, "the login server did not answer in time");
    // Cleared so that RequestWorld accepts a new choice after the player has logged in again.
    m_bWorldRequested = false;
    NetMgr::Instance().CloseConnections();
    ShowBox(uiText, MSG_BACK_TO_LOGIN_FORM, true);
}

void AccountFrameWork::Render() {
    ++m_uiRenderCount;
    LoginRoomRender::Draw(m_spCamera, m_spRoot, true);
}

// The size is stored for others to read; the placing itself goes by RkWin's static screen size.
void AccountFrameWork::Relayout(std::int32_t width, std::int32_t height) {
    m_iWidth = width;
    m_iHeight = height;
    PlacePictures();
    if (m_pkWorldSelectWin) {
        m_pkWorldSelectWin->Relayout();
    }
}

// --- boxes and messages -------------------------------------------------------------------

void AccountFrameWork::ShowBoxText(const char* pcText, std::int32_t iFirstButtonMessage,
                                   bool bQuitInLauncher) {
    // The text is kept before the box is tried, so it can be read even where no box can be shown.
    m_kLastBoxText = pcText ? pcText : "";
    // The text is passed as an argument to "%s", so a percent sign in a server or table text is
    // not taken for a format.
    MsgBox* pkBox = ShowMsgBoxModal(1, "%s", {FormatArg(pcText ? pcText : "")});
    if (!pkBox) {
        // Without a box (no window framework) the answer follows at once.
        if (iFirstButtonMessage != 0) {
            QueueMessage(iFirstButtonMessage, 0, 0);
        }
        return;
    }
    MsgBoxMessage kFirst;
    kFirst.m_iKind = iFirstButtonMessage;
    // With a launcher both buttons quit and iFirstButtonMessage is not used.
    if (bQuitInLauncher && LoginInfo::Instance().m_bLauncher) {
        MsgBoxMessage kQuit;
        kQuit.m_iKind = MSG_QUIT;
        pkBox->SetTargets(this, &kQuit, &kQuit);
    } else {
        pkBox->SetTargets(this, &kFirst, nullptr);
    }
}

void AccountFrameWork::ShowBox(std::uint32_t uiTextId, std::int32_t iFirstButtonMessage,
                               bool bQuitInLauncher) {
    ShowBoxText(AccountText(uiTextId), iFirstButtonMessage, bQuitInLauncher);
}

// The counterpart of the DisableInput call in Login, for the paths where the player may try again.
void AccountFrameWork::ReenableAccountWin() {
    if (m_pkAccountWin) {
        m_pkAccountWin->EnableInput();
    }
}

// The messages come from box buttons, windows and the key map. The first argument matters only for
// a refused world login, where it carries the error code.
void AccountFrameWork::HandleMessage(std::int32_t iKind, std::intptr_t a, std::intptr_t) {
    switch (iKind) {
    case MSG_WORLD_CONNECT_FAILED:
        // The login connection closed when the world's address came: the box leads back
        // to the login form, where the next log-in opens a new one.
        ShowBox(kWorldConnectFailedText, MSG_BACK_TO_LOGIN_FORM, true);
        ReenableAccountWin();
        break;
    case MSG_TO_CHAR_SELECT:
        SwitchTo(&CharSelectFrameWork::ms_RTTI);
        break;
    case MSG_WORLD_LOGIN_REFUSED: {
        char acText[MsgBox::kTextBufferSize];
        // The code is printed in octal: a code of 10 appears as 12.
        std::snprintf(acText, sizeof(acText), "%s error_code: %o",
                      AccountText(kWorldLoginRefusedText), static_cast<unsigned>(a));
        ShowBoxText(acText, MSG_BACK_TO_LOGIN_FORM, true);
        ReenableAccountWin();
        break;
    }
    case MSG_START_ZONE_LOGIN:
        StartOther(&ZoneLoginNetFrameWork::ms_RTTI);
        break;
    case MSG_LOGIN_FAILED:
        ShowBox(kWorldLoginRefusedText, 0, false);
        ReenableAccountWin();
        break;
    case MSG_QUIT:
        RkFrameMgr::Instance().RequestQuit(0);
        break;
    case MSG_BOX_15:
        ShowBox(kBox15Text, 0, false);
        ReenableAccountWin();
        break;
    case MSG_TO_LOADING:
        SwitchTo(GetFrameWorkIds().pkLoading);
        break;
    case MSG_BOX_17:
        ShowBox(kBox17Text, 0, false);
        ReenableAccountWin();
        break;
    case MSG_DISCONNECT_AND_QUIT:
        NetMgr::Instance().DisconnectAll();
        RkFrameMgr::Instance().RequestQuit(0);
        break;
    case MSG_REQUEST_WORLD_LIST:
        SendWorldListRequest();
        break;
    case MSG_BACK_TO_LOGIN_FORM:
        // The request and the wait are dropped first, so that an old wait cannot run out while the
        // form is open. Unlike BackToLoginForm, this path does not close the connections or open
        // the sign-up window.
        m_bWorldRequested = false;
        m_kWait.Clear();
        if (LoginInfo::Instance().m_bLauncher) {
            QuitFromLauncher();
        } else {
            ShowLoginForm();
        }
        break;
    case MSG_RESOLUTION_MENU:
        OpenResolutionMenu();
        break;
    default:
        // The resolution messages form one unbroken range, and the distance from its start is the
        // menu index: MSG_FIRST_RESOLUTION + 3 selects entry 3.
        if (iKind >= MSG_FIRST_RESOLUTION && iKind <= MSG_LAST_RESOLUTION) {
            SelectResolution(iKind - MSG_FIRST_RESOLUTION);
        }
        break;
    }
}

// The menu is made once in Start but filled at each opening, so it follows the current modes and
// the full-screen option. It appears at the mouse position.
void AccountFrameWork::OpenResolutionMenu() {
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    if (!pkMgr || !m_pkResolutionMenu) {
        return;
    }
    pkMgr->DoModal(m_pkResolutionMenu);
    // The sizes of the table that the first adapter lists.
    const std::unique_ptr<DisplayModeQuery> kQuery = MakeRendererDisplayModeQuery();
    std::uint32_t uiDesktopW = 0, uiDesktopH = 0;
    const std::vector<PopupDisplayMode> kModes =
        QueryResolutionModes(kQuery.get(), uiDesktopW, uiDesktopH);
    const SystemOptionRecord& kOptions = GetSystemOptions();
    FillResolutionMenu(m_pkResolutionMenu, kModes, kOptions.m_ucFullScreen != 0, uiDesktopW,
                       uiDesktopH, true);
    m_pkResolutionMenu->SetX(RkWin::ms_iMouseX);
    m_pkResolutionMenu->SetY(RkWin::ms_iMouseY);
    pkMgr->OpenPopup(nullptr, m_pkResolutionMenu);
}

// Changes only the options and raises a request flag; the display mode is not switched here. An
// index without a size in the table changes nothing.
void AccountFrameWork::SelectResolution(std::int32_t iIndex) {
    std::uint32_t uiWidth = 0, uiHeight = 0;
    if (!GetResolutionMenuSize(iIndex, uiWidth, uiHeight)) {
        return;
    }
    SystemOptionRecord& kOptions = GetSystemOptions();
    kOptions.m_uiScreenWidth = uiWidth;
    kOptions.m_uiScreenHeight = uiHeight;
    GetDisplayState().m_bOptionDisplayModeRequest = true;
    if (m_pkWorldSelectWin && m_pkWorldSelectWin->GetOptionSetWin()) {
        char acText[32];
        // Two integers of at most 11 characters and the 3 of " x " make 25, so the text and its
        // terminator fit into 32 bytes.
        std::snprintf(acText, sizeof(acText), "%i x %i", static_cast<int>(uiWidth),
                      static_cast<int>(uiHeight));
        m_pkWorldSelectWin->GetOptionSetWin()->SetResolutionText(acText);
    }
}

// --- the login road -----------------------------------------------------------------------

bool AccountFrameWork::Login(std::string_view name, std::string_view password) {
    // Longer input is cut, not refused, so the digest is made from the cut password. True as a
    // result means only that connecting has begun; the server's verdict arrives later through
    // OnPacket.
    m_kName.assign(name.substr(0, kNameCapacity));
    m_kPassword.assign(password.substr(0, kPasswordCapacity));
    AccountCharData::Instance().SetAccountName(m_kName);
    if (m_pkAccountWin) {
        m_pkAccountWin->DisableInput();
    }
    // A log-in begins on a new connection: its seed starts the login.
    if (m_spLoginNet && m_spLoginNet->IsConnected()) {
        m_spLoginNet->Disconnect();
    }
    // Success starts the wait that ends with an accepted or refused login; the password stays in
    // memory until SendLoginRequest has used it.
    if (m_spLoginNet && m_spLoginNet->ConnectStored()) {
        m_kWait.Begin(WAIT_LOGIN);
        return true;
    }
    m_kPassword.assign(m_kPassword.size(), '\0');
    m_kPassword.clear();
    const bool bLauncher = LoginInfo::Instance().m_bLauncher;
    // A launcher's box quits by either button anyway; MSG_QUIT matters when no box can be made and
    // the message is queued directly. Without a launcher the 0 sends nothing, and the form is
    // simply enabled again.
    ShowBox(kConnectFailedText, bLauncher ? MSG_QUIT : 0, true);
    if (!bLauncher) {
        ReenableAccountWin();
    }
    return false;
}

void AccountFrameWork::SendBuildStamp() {
    if (!m_spLoginNet) {
        return;
    }
    const auto kPayload = AccountLogin::MakeBuildStamp(AppSettings::ClientBuildStamp());
    // An opcode holds the department above the lower 10 bits and the command within them:
    // department 3 with command 5 would give 3 * 1024 + 5 = 3077. Append puts it ahead of the
    // payload that Send passes on.
    const std::uint16_t usOpcode = AccountLogin::kUser << 10 | AccountLogin::kBuildStampCommand;
    m_spLoginNet->Append(&usOpcode, sizeof(usOpcode));
    m_spLoginNet->Send(kPayload.data(), static_cast<std::uint32_t>(kPayload.size()));
}

void AccountFrameWork::SendLoginRequest() {
    if (!m_spLoginNet) {
        return;
    }
    // A re-login key serves once. Flag and key are cleared after sending, so a later prompt is
    // answered with the token or the password.
    if (m_bRelogin) {
        const std::uint16_t usOpcode = AccountLogin::kUser << 10 | AccountLogin::kReloginCommand;
        m_spLoginNet->Append(&usOpcode, sizeof(usOpcode));
        m_spLoginNet->Send(m_aucReloginKey.data(),
                           static_cast<std::uint32_t>(m_aucReloginKey.size()));
        m_bRelogin = false;
        m_aucReloginKey.fill(0);
        return;
    }
    const LoginInfo& kInfo = LoginInfo::Instance();
    const std::string kChannel = GetChannelName();
    std::array<std::uint8_t, AccountLogin::kLoginSize> kPayload{};
    // The launcher's token takes the place of name and password. Otherwise the payload carries the
    // MD5 digest of the password as hex text, not the password itself.
    if (kInfo.m_bLauncher) {
        kPayload = AccountLogin::MakeLauncherLogin(kInfo.m_kToken, kChannel);
    } else {
        std::string kDigest = ComputeMD5Hex(m_kPassword.data(), m_kPassword.size());
        kPayload = AccountLogin::MakeLogin(m_kName, kDigest, kChannel);
        kDigest.assign(kDigest.size(), '\0');
    }
    const std::uint16_t usOpcode = AccountLogin::kUser << 10 | AccountLogin::kLoginCommand;
    m_spLoginNet->Append(&usOpcode, sizeof(usOpcode));
    m_spLoginNet->Send(kPayload.data(), static_cast<std::uint32_t>(kPayload.size()));
    // The payload holds the token or the digest, so this copy is wiped as well.
    kPayload.fill(0);
    // The password is not kept once its digest has gone.
    m_kPassword.assign(m_kPassword.size(), '\0');
    m_kPassword.clear();
    if (m_pkAccountWin && m_pkAccountWin->GetPasswordBox()) {
        m_pkAccountWin->GetPasswordBox()->SetText("");
    }
}

void AccountFrameWork::SendVersion() {
    if (!m_spLoginNet) {
        return;
    }
    const auto kPayload = AccountLogin::MakeVersion(AppSettings::ClientVersionText());
    const std::uint16_t usOpcode = AccountLogin::kUser << 10 | AccountLogin::kVersionCommand;
    m_spLoginNet->Append(&usOpcode, sizeof(usOpcode));
    m_spLoginNet->Send(kPayload.data(), static_cast<std::uint32_t>(kPayload.size()));
}

// Reached by the timer in Update and by the refresh key; the test of m_bWorldListShown keeps the
// key from sending a request before the login is accepted.
void AccountFrameWork::SendWorldListRequest() {
    if (!m_spLoginNet || !m_bWorldListShown) {
        return;
    }
    const std::uint16_t usOpcode =
        AccountLogin::kUser << 10 | AccountLogin::kWorldListRequestCommand;
    // There is no payload, so the opcode itself is the data given to Send and no Append is needed.
    m_spLoginNet->Send(&usOpcode, sizeof(usOpcode));
}

// Without a window framework there is no selection window, and the member supplies the choice.
std::int32_t AccountFrameWork::GetSelectedWorld() const {
    return m_pkWorldSelectWin ? m_pkWorldSelectWin->GetSelectedWorld() : m_iSelectedWorld;
}

void AccountFrameWork::RequestWorld() {
    const std::int32_t iWorld = GetSelectedWorld();
    // The choice travels as one byte, hence 0 to 255; a negative value means that no world is
    // selected. A repeated click is ignored until the answer, the timeout or a return to the form
    // clears the flag.
    if (iWorld < 0 || iWorld > 255 || m_bWorldRequested) {
        return;
    }
    SendWorldChoice(static_cast<std::uint8_t>(iWorld));
    m_bWorldRequested = true;
    m_kWait.Begin(WAIT_WORLD);
}

void AccountFrameWork::SendWorldChoice(std::uint8_t ucWorld) {
    if (m_spLoginNet) {
        const std::uint16_t usOpcode =
            AccountLogin::kUser << 10 | AccountLogin::kWorldChoiceCommand;
        m_spLoginNet->Append(&usOpcode, sizeof(usOpcode));
        m_spLoginNet->Send(&ucWorld, 1);
    }
    WriteConnectWorldInfo(ucWorld);
}

void AccountFrameWork::WriteConnectWorldInfo(std::uint8_t ucWorld) {
    // Room for 16 characters and a terminator; zeroed first, so it reads as an empty name if
    // nothing is written to it.
    char acName[17] = {};
    LoginInfo::Instance().GetWorldName(ucWorld, acName);
    const std::string kLine = AccountLogin::FormatConnectWorldInfo(acName) + "\n";
    const std::string kPath = GetConnectWorldInfoPath();
    // The file is attached to crash logs only once it has been written in full.
    if (platform::WriteFileAtomically(kPath, kLine.data(), kLine.size())) {
        platform::AttachCrashLogFile(kPath);
    }
}

void AccountFrameWork::QuitFromLauncher() {
    if (m_spLoginNet) {
        m_spLoginNet->Disconnect();
    }
    if (m_spWorldNet) {
        m_spWorldNet->Disconnect();
    }
    RkFrameMgr::Instance().RequestQuit(0);
    NetMgr::Instance().DisconnectAll();
}

// Clearing the flag also stops the periodic list requests. It does so even without a window
// manager.
void AccountFrameWork::ShowLoginForm() {
    m_bWorldListShown = false;
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    if (pkMgr && m_pkWorldSelectWin) {
        pkMgr->Close(m_pkWorldSelectWin);
    }
    ReenableAccountWin();
    if (pkMgr && m_pkAccountWin) {
        pkMgr->Open(m_pkAccountWin);
    }
}

// The complete way back: besides showing the form it closes the connections and opens the sign-up
// window, which OnWorldListAccepted had closed.
void AccountFrameWork::BackToLoginForm() {
    if (LoginInfo::Instance().m_bLauncher) {
        QuitFromLauncher();
        return;
    }
    m_bWorldRequested = false;
    m_kWait.Clear();
    ShowLoginForm();
    NetMgr::Instance().DisconnectAll();
    if (RkWinMgr* pkMgr = RkWinMgr::GetInstance(); pkMgr && m_pkSignUpWin) {
        pkMgr->Open(m_pkSignUpWin);
    }
}

// Only stores the key. The next Start connects because of the flag, and SendLoginRequest sends the
// key when the server prompts.
void AccountFrameWork::ArmRelogin(
    const std::array<std::uint8_t, AccountLogin::kReloginKeySize>& kKey) {
    m_aucReloginKey = kKey;
    m_bRelogin = true;
}

void AccountFrameWork::OnWorldListAccepted() {
    // Set before the manager is looked up, so that a run without windows keeps its world list
    // fresh too.
    m_bWorldListShown = true;
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    if (!pkMgr) {
        return;
    }
    if (m_pkAccountWin) {
        pkMgr->Close(m_pkAccountWin);
    }
    if (m_pkWorldSelectWin) {
        pkMgr->Open(m_pkWorldSelectWin);
    }
    if (m_pkSignUpWin) {
        pkMgr->Close(m_pkSignUpWin);
    }
    if (m_pkSpawnAppsWin && !ms_bSpawnAppsShown) {
        ms_bSpawnAppsShown = true;
        pkMgr->Open(m_pkSpawnAppsWin);
    }
}

// Takes the server's answer to SendWorldChoice. The wait and the request flag are released first,
// whatever the result, so that after a refusal another world can be chosen at once.
void AccountFrameWork::OnWorldAddress(const AccountLogin::WorldAddress& kAddress) {
    m_bWorldRequested = false;
    m_kWait.End(WAIT_WORLD);
    const std::uint8_t ucResult = kAddress.m_ucResult;
    // Codes below the first success index the table of refusal texts, which therefore needs an
    // entry for every code from 0 to kFirstWorldSuccess - 1. Codes above the last success have no
    // text of their own.
    if (ucResult < AccountLogin::kFirstWorldSuccess) {
        ShowBox(kWorldRefusalTexts[ucResult], 0, true);
        return;
    }
    if (ucResult > AccountLogin::kLastWorldSuccess) {
        ShowBoxText(kUnknownWorldRefusal, 0, true);
        return;
    }
    if (m_spWorldNet) {
        m_spWorldNet->SetAddress(kAddress.m_kAddress.c_str());
        m_spWorldNet->SetPort(kAddress.m_usPort);
    }
    // Address, port and key are all stored before the world login is started below, so they are
    // ready when it begins.
    AccountCharData::Instance().SetLoginBlock(kAddress.m_aucKey.data(), kAddress.m_aucKey.size());
    platform::Log(platform::LogLevel::Debug, "server_ack");
    if (m_spLoginNet) {
        m_spLoginNet->Disconnect();
    }
    if (m_spWorldNet) {
        m_spWorldNet->Disconnect();
    }
    StartOther(&LoginWorldNetFrameWork::ms_RTTI);
}

// Gives iLength for a packet that was dealt with or deliberately ignored, and 0 for one that is
// unknown or cannot be read.
std::int32_t AccountFrameWork::OnPacket(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                        std::int32_t iLength, const std::uint8_t* pucPayload) {
    using namespace AccountLogin;
    // A null payload or a negative length becomes an empty span. Without the max, a length of -1
    // would turn into a huge size.
    const std::span<const std::uint8_t> kPayload(
        pucPayload, pucPayload ? static_cast<std::size_t>(std::max(iLength, 0)) : 0);
    if (uiDepartment == kMisc && uiCommand == kSeedCommand) {
        const std::optional<std::uint16_t> kSeed = ReadCode(kPayload);
        if (!kSeed) {
            return 0;
        }
        // The seed is set before the build stamp goes out, because the stamp is the first packet
        // sent after it.
        if (m_spLoginNet) {
            m_spLoginNet->SetCipherSeed(*kSeed);
        }
        SendBuildStamp();
        return iLength;
    }
    if (uiDepartment == kAct && uiCommand == kIgnoredActCommand) {
        return iLength;
    }
    if (uiDepartment != kUser) {
        return 0;
    }
    switch (uiCommand) {
    case kLoginPromptCommand:
        SendLoginRequest();
        SendVersion();
        return iLength;
    case kRefusedCommand: {
        // A refusal without its code is a refusal all the same: the generic text.
        const std::optional<std::uint16_t> kCode = ReadCode(kPayload);
        const char* pcText =
            kCode ? GetErrorCodeText(*kCode) : TextData::GetText(kGenericErrorTextId);
        m_kWait.End(WAIT_LOGIN);
        ShowBoxText(pcText ? pcText : "", MSG_BACK_TO_LOGIN_FORM, true);
        if (m_spLoginNet) {
            // Closing from this side keeps CheckLostConnection from adding a second box when the
            // server hangs up after its refusal.
            m_spLoginNet->Disconnect();
        }
        return iLength;
    }
    case kAcceptedCommand:
        // The list is read before the wait is ended, so after an unreadable one the login wait
        // still runs and can report the failure.
        if (!LoginInfo::Instance().ReadWorldList(kPayload)) {
            return 0;
        }
        m_kWait.End(WAIT_LOGIN);
        OnWorldListAccepted();
        return iLength;
    case kWorldListCommand:
        if (!LoginInfo::Instance().ReadWorldList(kPayload)) {
            return 0;
        }
        // LoginInfo has the new list either way; the window is refreshed only while the player can
        // see it.
        if (m_pkWorldSelectWin && m_pkWorldSelectWin->IsShown()) {
            m_pkWorldSelectWin->RefreshStatus();
        }
        return iLength;
    case kWorldAddressCommand: {
        const std::optional<WorldAddress> kAddress = ReadWorldAddress(kPayload);
        // An unreadable address leaves the world wait running, so the player is told when it runs
        // out.
        if (!kAddress) {
            return 0;
        }
        OnWorldAddress(*kAddress);
        return iLength;
    }
    case kSessionResultCommand: {
        const std::optional<std::uint16_t> kCode = ReadCode(kPayload);
        if (!kCode) {
            return 0;
        }
        // Nothing is shown yet: the flag changes the text of the box when the connection is lost.
        // Other codes are accepted without effect.
        if (*kCode == kSessionResultOtherText) {
            LoginInfo::Instance().m_bSessionResult = true;
        }
        return iLength;
    }
    case kForcedExitCommand:
        m_kWait.Clear(); // the server's answer: leave
        ShowBox(kForcedExitText, MSG_DISCONNECT_AND_QUIT, false);
        return iLength;
    case kIgnoredUserCommand:
        return iLength;
    default:
        return 0;
    }
}
