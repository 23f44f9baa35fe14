/*
 * Runs the screen on which the account's characters stand in a room and one is picked to play,
 * rename or delete. Start builds windows, scene and avatars in that order, Update drives network,
 * picking, timeouts and poses each frame, and Stop takes everything down again. The selected slot
 * lives in AccountCharData, not here, and picking, starting, deleting and the pose change all read
 * it there. Requests end in framework messages: HandleMessage either unlocks the menu again or
 * switches to another screen. m_bStartRequested holds off a second start and any change of
 * selection while a start is under way.
 */
#include "login/CharSelectFrameWork.h"

#include "actors/ActorModelCache.h"
#include "actors/Avatar.h"
#include "actors/CharacterManager.h"
#include "app/FrameWorkIds.h"
#include "app/Net.h"
#include "app/NetMgr.h"
#include "app/ResourcePaths.h"
#include "app/RkFrameMgr.h"
#include "data/AccountCharData.h"
#include "data/ItemContainer.h"
#include "data/ItemStorage.h"
#include "data/TextData.h"
#include "effects/SoundGroupBgm.h"
#include "effects/SoundGroupDynamic.h"
#include "effects/SoundMgr.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiLight.h"
#include "engine/core/NiSceneHelpers.h"
#include "engine/core/NiSortAdjustNode.h"
#include "login/AccountFrameWork.h"
#include "login/ChangeNameWin.h"
#include "login/CharCreateFrameWork.h"
#include "login/CharSelectMenuWin.h"
#include "login/CharSelectMessages.h"
#include "login/LoginFrameStep.h"
#include "login/LoginInfo.h"
#include "login/LoginRoomLights.h"
#include "login/LoginRoomRender.h"
#include "login/ScreenAspect.h"
#include "platform/Log.h"
#include "ui/MsgBox.h"
#include "ui/RkWinMgr.h"
#include "world/FieldScene.h"
#include "world/WdABVPicking.h"
#include "world/WdFadeNode.h"
#include "world/WorldConfigList.h"

#include <cstdio>
#include <cstring>
#include <string>

RkImplementFrameWork(CharSelectFrameWork, RkFrameWork);

// Static, so the mark outlives a Stop and Start of the screen: the title sound is asked for on the
// first successful build and not on later returns.
bool CharSelectFrameWork::ms_bTitleSoundPlayed = false;
// Set when a slot is selected and cleared by Update once the action in ms_iPendingPoseAction has
// run to its end; the two belong together.
bool CharSelectFrameWork::ms_bPosePending = false;
std::int32_t CharSelectFrameWork::ms_iPendingPoseAction = 0;

namespace {

std::string g_kCharSelectLastBoxText;

// Gives an empty string for a missing text, so the result can go straight into a "%s" argument.
const char* CharSelectText(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

// The slot digit of the first object named "Avatar0" ... "Avatar6" from the object up
// through its parents; 255 for none.
std::uint8_t CharSelectFindAvatarSlot(NiAVObject* pkObject) {
    for (NiAVObject* pkAt = pkObject; pkAt; pkAt = pkAt->GetParent()) {
        const char* pcName = pkAt->GetName();
        // The order of the tests keeps the reads inside the string: six equal characters mean that
        // index 6 exists, and a digit there means that index 7 does. "Avatar3" gives 3, while
        // "Avatar7" and "Avatar12" do not match and the walk goes on to the parent.
        if (pcName && std::strncmp(pcName, "Avatar", 6) == 0 && pcName[6] >= '0' &&
            pcName[6] <= '6' && pcName[7] == '\0') {
            return static_cast<std::uint8_t>(pcName[6] - '0');
        }
    }
    return AccountCharData::kNoSlot;
}

} // namespace

CharSelectFrameWork::CharSelectFrameWork() = default;

CharSelectFrameWork::~CharSelectFrameWork() {
    DestroyWaitBox();
}

MsgBox* CharSelectFrameWork::ShowBox(const char* pcText) {
    // The text is noted before the box is made, so GetLastBoxText reports it even when no box
    // comes up.
    g_kCharSelectLastBoxText = pcText ? pcText : "";
    // The text travels as an argument and not as the format, so a percent sign in it is shown as
    // it is.
    return ShowMsgBoxModal(1, "%s", {FormatArg(pcText ? pcText : "")});
}

void CharSelectFrameWork::ShowBoxThen(const char* pcText, std::int32_t iButtonMessage) {
    MsgBox* pkBox = ShowBox(pcText);
    if (!pkBox) {
        // Without a box (no window framework) the answer follows at once.
        QueueMessage(iButtonMessage, 0, 0);
        return;
    }
    MsgBoxMessage kButton;
    kButton.m_iKind = iButtonMessage;
    pkBox->SetTargets(this, &kButton, nullptr);
}

const std::string& CharSelectFrameWork::GetLastBoxText() {
    return g_kCharSelectLastBoxText;
}

void CharSelectFrameWork::SetLastBoxText(const char* pcText) {
    g_kCharSelectLastBoxText = pcText ? pcText : "";
}

void CharSelectFrameWork::ClearLastBoxText() {
    g_kCharSelectLastBoxText.clear();
}

NiNode* CharSelectFrameWork::GetAvatarNode(int iSlot) const {
    return iSlot >= 0 && iSlot < kSlots ? static_cast<NiNode*>(m_aspAvatarNodes[iSlot]) : nullptr;
}

Avatar* CharSelectFrameWork::GetAvatar(int iSlot) const {
    return iSlot >= 0 && iSlot < kSlots ? m_apkAvatars[iSlot] : nullptr;
}

NiSortAdjustNode* CharSelectFrameWork::GetRoot() const {
    // The downcast holds because CreateScene puts nothing but a NiSortAdjustNode into m_spRoot.
    // Before Start and after Stop the result is null.
    return static_cast<NiSortAdjustNode*>(static_cast<NiNode*>(m_spRoot));
}

const char* CharSelectFrameWork::CameraFileFor(std::int32_t iAspectKind) {
    if (ScreenAspect::IsWide(iAspectKind)) {
        // Both paths begin with a backslash. CreateScene skips it with + 1, as it appends the name
        // directly to the menu path.
        return "\\CharSelect\\SelectCam_16_9.nif";
    }
    return "\\CharSelect\\SelectCam_4_3.nif";
}

// --- start and stop -----------------------------------------------------------------------

bool CharSelectFrameWork::Start(const RkFrameRecord* pkRecord) {
    RkFrameWork::Start(pkRecord);
    // Stays false until everything below has succeeded, so a failed Start leaves the screen marked
    // as not running.
    m_bRunning = false;
    if (!CreateWindows()) {
        return false;
    }
    if (!CreateScene()) {
        return false;
    }
    // Needs what the two steps before it made: the avatar nodes and the camera from CreateScene,
    // and the menu window for the hint that there are no characters.
    CreateAvatars();
    m_spWorldNet = NetMgr::Instance().GetWorld();
    if (!ms_bTitleSoundPlayed) {
        SoundMgr* pkSound = SoundMgr::GetInstance();
        if (pkSound && pkSound->GetNpcVoiceGroup()) {
            pkSound->GetNpcVoiceGroup()->PlayByKey(SoundKey::Name(kTitleSound), false, false);
        }
        ms_bTitleSoundPlayed = true;
    }
    // Nothing of the last map or character stays while the account's characters are shown;
    // the map name no map has makes the next entry load its map anew, also the same one.
    FieldScene& kField = FieldScene::Instance();
    kField.ReleaseMap();
    kField.SetMapName(kNoMapName);
    ItemContainer::Instance().ClearAll();
    ItemStorage::Instance().ClearAll();
    m_bStartRequested = false;
    m_iDeleteSlot = -1;
    m_bRunning = true;
    if (WorldConfigList* pkConfigs = GetWorldConfigList()) {
        pkConfigs->Load(std::string(GetMenuResourcePath()) + "charselect\\charselect.conf");
    }
    return true;
}

bool CharSelectFrameWork::CreateWindows() {
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    if (!pkMgr) {
        return true; // no window framework (a protocol-only run)
    }
    m_pkMenuWin = CharSelectMenuWin::New(this);
    if (!m_pkMenuWin) {
        platform::Log(platform::LogLevel::Error, "the character select menu cannot be made");
        return false;
    }
    m_pkMenuWin->Enable(false);
    pkMgr->Open(m_pkMenuWin);
    // Made here but not opened. CheckSelectedName opens it for a rename and OpenDelete for a
    // deletion, each setting its mode.
    m_pkChangeNameWin = ChangeNameWin::New(this);
    PlayMusic();
    return true;
}

// Does nothing while the music group is playing. Update calls it every frame, so the piece starts
// anew when it has run out or something else has stopped it.
void CharSelectFrameWork::PlayMusic() {
    SoundMgr* pkSound = SoundMgr::GetInstance();
    if (pkSound && pkSound->GetBgmGroup() && !pkSound->GetBgmGroup()->IsPlaying()) {
        pkSound->StopBgm();
        pkSound->GetBgmGroup()->SetFadeTime(0.0f);
        pkSound->PlayBgm(kMusic);
    }
}

bool CharSelectFrameWork::CreateScene() {
    auto* pkRoot = new NiSortAdjustNode;
    pkRoot->SetSortingMode(NiSortAdjustNode::SORTING_INHERIT);
    m_spRoot = pkRoot;
    m_spLitNode = LoginRoomLights::MakeLitNode(0.8f);

    const std::string kMenu(GetMenuResourcePath());
    NiNodePtr spBack = LoadNifObject((kMenu + "CharSelect\\selectBack.nif").c_str());
    if (!spBack) {
        platform::Log(platform::LogLevel::Error, "the character select room cannot be loaded");
        return false;
    }
    char acName[24];
    for (int i = 0; i < kSlots; ++i) {
        std::snprintf(acName, sizeof(acName), "Avatar%d", i);
        NiAVObject* pkObject = spBack->GetObjectByName(acName);
        NiNode* pkNode = NiDynamicCast<NiNode>(pkObject);
        // A node the room file lacks is stored as null and is no error; CreateAvatars then still
        // makes that slot's avatar but attaches it nowhere.
        m_aspAvatarNodes[i] = pkNode;
        if (pkNode) {
            // The spots have to hang under the lit node for two reasons: the models attached to
            // them later belong to its lighting, and PickSlot searches only this node, so the room
            // itself cannot be hit.
            m_spLitNode->AttachChild(pkNode); // leaves the background
            pkNode->SetScale(1.0f);
        }
    }
    m_spRoot->AttachChild(spBack);
    m_spRoot->AttachChild(m_spLitNode);

    NiNodePtr spCameraScene =
        LoadNifObject((kMenu + (CameraFileFor(ScreenAspect::CurrentKind()) + 1)).c_str());
    if (!spCameraScene) {
        platform::Log(platform::LogLevel::Error, "the character select camera cannot be loaded");
        return false;
    }
    NiAVObject* pkCamera = nullptr;
    if (!FindFirstCamera(spCameraScene, pkCamera)) {
        platform::Log(platform::LogLevel::Error, "the character select camera file has no camera");
        return false;
    }
    // Only the camera is remembered, but the whole camera scene is attached to the root below, so
    // that the camera's place is updated along with the rest of the tree.
    m_spCamera = static_cast<NiCamera*>(pkCamera);
    m_spRoot->AttachChild(spCameraScene);
    m_spRoot->UpdateProperties();
    m_spRoot->UpdateEffects();
    m_spRoot->Update(0.0f);
    return true;
}

void CharSelectFrameWork::CreateAvatars() {
    // Comes after CreateScene because it takes the camera. ReleaseAvatars hands back what is taken
    // here, before ReleaseScene lets the camera go.
    m_kToon.Take(m_spCamera, kOutlineWidth);
    AccountCharData& kAccount = AccountCharData::Instance();
    CharacterManager* pkChars = CharacterManager::GetInstance();
    bool bAny = false;
    for (int i = 0; i < kSlots; ++i) {
        m_apkAvatars[i] = nullptr;
        // Slots without a record keep a null avatar, so the array index always equals the slot
        // number and may have gaps: characters in slots 0 and 2 leave index 1 null.
        const CharSlotInfo* pkRecord = kAccount.FindCharSlot(static_cast<std::uint8_t>(i));
        if (!pkRecord || !pkChars) {
            continue;
        }
        // The cache may hold the game's models of the class (the start-up preloads them):
        // emptied, it reads the screen's own animation sets, which hold the poses.
        if (ActorModelCache* pkCache = ActorModelCache::GetInstance()) {
            pkCache->Clear();
        }
        Avatar* pkAvatar = pkChars->CreateAvatarFromPreview(
            pkRecord->Bytes(), CharSlotInfo::kSize, NiPoint3(0.0f, 0.0f, 0.0f),
            NiPoint3(0.0f, -1.0f, 0.0f), 1);
        m_apkAvatars[i] = pkAvatar;
        if (!pkAvatar) {
            continue;
        }
        bAny = true;
        NiNode* pkNode = m_aspAvatarNodes[i];
        if (!pkNode) {
            continue;
        }
        pkNode->Update(0.0f, false);
        if (NiNode* pkModel = static_cast<NiNode*>(pkAvatar->GetRootNode())) {
            pkNode->AttachChild(pkModel);
            // A preview stands on its spot from the start; no fade brings it in.
            pkModel->SetAppCulled(false);
            pkModel->Update(0.0f, false);
        }
        // The model has just joined a new parent, so the effects and properties that it inherits
        // from the nodes above have to be worked out again.
        pkNode->UpdateEffects();
        pkNode->UpdateProperties();
        PlayIdlePose(pkAvatar, i);
    }
    if (!bAny && m_pkMenuWin) {
        m_pkMenuWin->ShowNoCharHint();
    }
    // SelectSlot treats a click on the selected slot as a wish to start the game. A selection left
    // from an earlier visit would make the very first click do that, so every visit begins with
    // none.
    kAccount.SetSelectedSlot(AccountCharData::kNoSlot);
    m_pkPicker = std::make_unique<WdABVPicking>();
    m_pkPicker->Setup();
}

void CharSelectFrameWork::Stop() {
    m_kWait.Clear();
    m_spWorldNet = nullptr;
    // Avatars go before the scene, since their models hang on its nodes and the toon setup uses
    // its camera.
    ReleaseAvatars();
    ReleaseScene();
    DestroyWindows();
    RkFrameWork::Stop();
}

void CharSelectFrameWork::ReleaseAvatars() {
    m_kToon.GiveBack();
    for (int i = 0; i < kSlots; ++i) {
        // The avatars belong to the character manager, so the pointers to them are dropped here
        // together with the RemoveAll below; GetAvatar then answers null instead of a stale
        // pointer.
        m_aspAvatarNodes[i] = nullptr;
        m_apkAvatars[i] = nullptr;
    }
    if (CharacterManager* pkChars = CharacterManager::GetInstance()) {
        pkChars->RemoveAll();
    }
    if (m_pkPicker) {
        m_pkPicker->Teardown();
        m_pkPicker.reset();
    }
}

void CharSelectFrameWork::ReleaseScene() {
    m_spCamera = nullptr;
    m_spLitNode = nullptr;
    m_spRoot = nullptr;
}

// May be called at any time, also twice or with no box up, because the pointer is emptied after
// the first call. The destructor, Stop and the error paths rely on that.
void CharSelectFrameWork::DestroyWaitBox() {
    if (m_spWaitBox) {
        if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
            pkMgr->Destroy(m_spWaitBox);
        }
        m_spWaitBox = nullptr;
    }
}

void CharSelectFrameWork::DestroyWindows() {
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    if (m_pkMenuWin && pkMgr) {
        pkMgr->Destroy(m_pkMenuWin);
    }
    m_pkMenuWin = nullptr;
    DestroyWaitBox();
    // The name window gets its OnClose call even without a window manager; only the Destroy
    // depends on one.
    if (m_pkChangeNameWin) {
        m_pkChangeNameWin->OnClose();
        if (pkMgr) {
            pkMgr->Destroy(m_pkChangeNameWin);
        }
    }
    m_pkChangeNameWin = nullptr;
}

// --- per frame ----------------------------------------------------------------------------

void CharSelectFrameWork::Update(float fTime) {
    LoginFrameStep::Begin(*this, m_spWorldNet, kMaxPacketsPerFrame, fTime);
    PickAvatar();
    if (CharacterManager* pkChars = CharacterManager::GetInstance()) {
        pkChars->UpdatePreviewChars(fTime);
    }
    // Flushed after picking, so that a request caused by this frame's click can leave in the same
    // frame.
    if (m_spWorldNet) {
        m_spWorldNet->Flush();
    }
    if (m_spRoot) {
        m_spRoot->Update(fTime);
    }
    // Looked at before the timeout, because it clears the wait: a lost connection is then reported
    // once and not a second time as a missing answer.
    CheckLostConnection();
    if (m_kWait.Update(fTime) != 0) {
        OnNoAnswer();
    }
    if (ms_bPosePending) {
        const std::uint8_t ucSlot = AccountCharData::Instance().GetSelectedSlot();
        Avatar* pkAvatar = ucSlot < kSlots ? m_apkAvatars[ucSlot] : nullptr;
        if (!pkAvatar) {
            return;
        }
        NiControllerSequence* pkSequence =
            pkAvatar->FindActionSequence(static_cast<std::uint32_t>(ms_iPendingPoseAction));
        // The action is over when the last time played has reached the sequence's end key. With an
        // end key at 2.0, a last time of 1.9 keeps waiting and 2.0 moves on to the selected idle
        // pose. A sequence that is not found leaves the pose pending for the next frame.
        if (pkSequence && pkSequence->GetEndKeyTime() <= pkSequence->GetLastTime()) {
            ms_bPosePending = false;
            PlaySelectedIdlePose(pkAvatar, ucSlot);
        }
    }
    PlayMusic();
    if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
        pkSound->Update(fTime);
    }
}

void CharSelectFrameWork::CheckLostConnection() {
    if (!m_spWorldNet || !m_spWorldNet->IsClosed()) {
        return;
    }
    DestroyWaitBox();
    m_kWait.Clear();
    NetMgr::Instance().DisconnectAll();
    m_spWorldNet->Disconnect(); // the closed flag is taken: one box per loss
    LoginInfo& kInfo = LoginInfo::Instance();
    std::uint32_t uiText = kLostText;
    // A session result received earlier explains the loss, so its text replaces the general one.
    // The mark is used up here, or a later loss would show the same explanation.
    if (kInfo.m_bSessionResult) {
        uiText = kSessionLostText;
        kInfo.m_bSessionResult = false;
    }
    MsgBox* pkBox = ShowBox(CharSelectText(uiText));
    MsgBoxMessage kQuit;
    kQuit.m_iKind = MSG_QUIT;
    if (pkBox) {
        pkBox->SetTargets(this, &kQuit, nullptr);
    }
}

// The world manager left a request unanswered: the session is taken as lost. Its
// connection is closed at once (no late answer is read), and the box leads back to the
// login screen, where the next log-in connects anew.
void CharSelectFrameWork::OnNoAnswer() {
    platform::Log(platform::LogLevel::Error, "the world manager did not answer in time");
    DestroyWaitBox();
    if (m_spWorldNet) {
        m_spWorldNet->Disconnect();
    }
    ShowBoxThen(CharSelectText(kLostText), MSG_CLOSED);
}

void CharSelectFrameWork::Render() {
    LoginRoomRender::Draw(m_spCamera, m_spRoot, true);
}

// --- picking and selection ----------------------------------------------------------------

void CharSelectFrameWork::PickAvatar() {
    // Works on the press, not on a held button, and needs the camera to turn the mouse position
    // into a ray through the scene.
    if (!RkWin::ms_kLButtonPressed.IsSet() || !m_spCamera) {
        return;
    }
    NiPoint3 kOrigin, kDirection;
    if (!m_spCamera->ScreenPointToRay(static_cast<float>(RkWin::ms_iMouseX),
                                      static_cast<float>(RkWin::ms_iMouseY), kOrigin, kDirection)) {
        return;
    }
    const std::uint8_t ucSlot = PickSlot(kOrigin, kDirection);
    if (ucSlot == AccountCharData::kNoSlot) {
        return;
    }
    SelectSlot(ucSlot);
    if (m_pkMenuWin) {
        m_pkMenuWin->HighlightStart(true);
    }
}

std::uint8_t CharSelectFrameWork::PickSlot(const NiPoint3& kOrigin, const NiPoint3& kDirection) {
    if (!m_pkPicker || !m_spLitNode) {
        return AccountCharData::kNoSlot;
    }
    // The target is set again on every pick, so the search runs on the lit node of the current
    // scene.
    m_pkPicker->SetTarget(m_spLitNode);
    if (!m_pkPicker->PickByCollisionData(kOrigin, kDirection) || m_pkPicker->GetResultCount() == 0) {
        return AccountCharData::kNoSlot;
    }
    // Only the first result counts. The object hit is usually some part of a model, so the slot is
    // found from the name of the spot above it; a hit outside the spots gives kNoSlot.
    return CharSelectFindAvatarSlot(m_pkPicker->GetResultObject(0));
}

// Returns true when the character may be played or deleted under its present name, and enables
// those buttons. Otherwise it opens the name window in the fitting mode, disables them and returns
// false, as it also does for an empty slot or without a name window. Callers use it for these
// effects as much as for its answer.
bool CharSelectFrameWork::CheckSelectedName(std::uint8_t ucSlot) {
    CharSlotInfo* pkRecord = AccountCharData::Instance().FindCharSlot(ucSlot);
    if (!pkRecord || !m_pkChangeNameWin) {
        return false;
    }
    const std::string kName(CharNameText(CharNameAt(pkRecord->Bytes() + 4)));
    std::int32_t iMode = ChangeNameWin::MODE_NONE;
    // The forced rename is tested first and wins over the search for "-", so a name that meets
    // both conditions opens in the forced mode.
    if (pkRecord->IsRenameRequired()) {
        iMode = ChangeNameWin::MODE_FORCED_RENAME;
    } else {
        // A "-" outside double-byte characters.
        for (std::size_t i = 0; i < kName.size(); ++i) {
            const auto c = static_cast<unsigned char>(kName[i]);
            // A byte from 0x81 to 0xFE starts a double-byte character, and the extra step passes
            // over its second byte. In "Ab-c" the "-" at index 2 is found, while in the bytes 0xA4
            // 0x2D 0x41 the 0x2D is skipped as a second half.
            if (c >= 0x81 && c <= 0xFE) {
                ++i;
            } else if (c == '-') {
                iMode = ChangeNameWin::MODE_RENAME;
                break;
            }
        }
    }
    if (iMode == ChangeNameWin::MODE_NONE) {
        if (m_pkMenuWin) {
            m_pkMenuWin->SetStartDeleteEnabled(true);
        }
        return true;
    }
    m_pkChangeNameWin->SetNameText(kName.c_str());
    if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
        pkMgr->Open(m_pkChangeNameWin);
    }
    m_pkChangeNameWin->SetMode(iMode, true);
    if (m_pkMenuWin) {
        m_pkMenuWin->SetStartDeleteEnabled(false);
    }
    return false;
}

void CharSelectFrameWork::SelectSlot(std::uint8_t ucSlot) {
    AccountCharData& kAccount = AccountCharData::Instance();
    const std::uint8_t ucPrev = kAccount.GetSelectedSlot();
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    // A name window still open belongs to the previous choice, so it is closed before anything
    // else; CheckSelectedName opens it again if the new choice needs it.
    if (m_pkChangeNameWin && pkMgr && pkMgr->IsOpen(m_pkChangeNameWin)) {
        pkMgr->Close(m_pkChangeNameWin);
    }
    // A second click on the selected character means entering the game: with slot 2 selected,
    // another click on 2 checks the name and calls StartGame. This branch always returns, so the
    // selection cannot move while a start is under way, and StartGame itself turns away the
    // repeated request.
    if (ucSlot == ucPrev || m_bStartRequested) {
        if (ucPrev == AccountCharData::kNoSlot || !m_pkChangeNameWin ||
            !kAccount.FindCharSlot(ucSlot)) {
            return;
        }
        if (CheckSelectedName(ucSlot)) {
            StartGame();
        }
        return;
    }
    // Stored before any pose starts, because Update looks up the avatar of a pending pose through
    // this selection.
    kAccount.SetSelectedSlot(ucSlot);
    if (Avatar* pkAvatar = GetAvatar(ucSlot)) {
        ms_bPosePending = true;
        PlaySelectedPose(pkAvatar, ucSlot);
        const CharSlotInfo* pkRecord = kAccount.FindCharSlot(ucSlot);
        if (!pkRecord) {
            return;
        }
        if (m_pkMenuWin) {
            m_pkMenuWin->ShowCharInfo(pkRecord);
        }
    }
    // The character chosen before goes back to its idle pose, so only one avatar at a time stands
    // in the selected one.
    if (ucPrev != AccountCharData::kNoSlot) {
        if (Avatar* pkPrev = GetAvatar(ucPrev)) {
            PlayIdlePose(pkPrev, ucPrev);
        }
    }
    if (m_pkChangeNameWin) {
        // The answer is not needed here, as a first click only selects; the call sets the buttons
        // or opens the rename window.
        CheckSelectedName(ucSlot);
    }
}

void CharSelectFrameWork::EnableMenu(bool bEnable) {
    if (m_pkMenuWin) {
        m_pkMenuWin->EnableChildButtons(bEnable);
    }
}

void CharSelectFrameWork::StartGame() {
    AccountCharData& kAccount = AccountCharData::Instance();
    const std::uint8_t ucSlot = kAccount.GetSelectedSlot();
    if (ucSlot == AccountCharData::kNoSlot || m_bStartRequested) {
        return;
    }
    const CharSlotInfo* pkRecord = kAccount.FindCharSlot(ucSlot);
    if (!pkRecord) {
        return;
    }
    if (pkRecord->IsRenameRequired()) {
        // This text comes from the second text table, which CharSelectText does not read, so the
        // null case is handled on the spot.
        const char* pcText = TextData2::GetText(kMustRenameText2);
        ShowBox(pcText ? pcText : "");
        return;
    }
    // Set before the request goes out, so further clicks cannot send another. MSG_START_ENDED
    // clears it after a failed zone login, and so does the next Start.
    m_bStartRequested = true;
    DestroyWaitBox();
    m_spWaitBox = ShowMsgBoxModal(0, "%s", {FormatArg(CharSelectText(kWaitText))});
    EnableMenu(false);
    SendStartRequest();
}

void CharSelectFrameWork::OpenCreate() {
    // Anything but -1 means that a deletion is still open. Creating is held back until then, since
    // the deletion may change which slots are free.
    if (m_iDeleteSlot != -1) {
        return;
    }
    if (AccountCharData::Instance().GetFreeSlotNumber() < 0) {
        ShowBox(CharSelectText(kNoFreeSlotText));
        return;
    }
    if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
        pkSound->PlayInterfaceSound(kCreateSound);
    }
    SwitchTo(&CharCreateFrameWork::ms_RTTI);
    if (m_pkMenuWin) {
        m_pkMenuWin->HighlightStart(false);
    }
}

void CharSelectFrameWork::OpenDelete() {
    AccountCharData& kAccount = AccountCharData::Instance();
    const std::uint8_t ucSlot = kAccount.GetSelectedSlot();
    if (ucSlot == AccountCharData::kNoSlot || !kAccount.FindCharSlot(ucSlot)) {
        ShowBox(CharSelectText(kNoSelectionText));
        return;
    }
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    // One window serves both renaming and deleting, so a rename in progress is not turned into a
    // deletion.
    if (!m_pkChangeNameWin || (pkMgr && pkMgr->IsOpen(m_pkChangeNameWin))) {
        return;
    }
    if (pkMgr) {
        pkMgr->Open(m_pkChangeNameWin);
    }
    m_pkChangeNameWin->SetMode(ChangeNameWin::MODE_DELETE, true);
    // Left empty, unlike in a rename, where the character's present name is filled in.
    m_pkChangeNameWin->SetNameText("");
    if (m_pkMenuWin) {
        m_pkMenuWin->SetStartDeleteEnabled(false);
    }
}

void CharSelectFrameWork::BackToWorldSelect() {
    if (auto* pkAccount = static_cast<AccountFrameWork*>(
            RkFrameMgr::Instance().GetFrameWork(&AccountFrameWork::ms_RTTI))) {
        pkAccount->DisarmRelogin();
    }
    NetMgr::Instance().SendToWorld(CharSelectMsg::kUser, CharSelectMsg::kBackCommand, nullptr, 0);
    // The screen does not change here; it stays until the answer arrives. If none comes in time,
    // Update calls OnNoAnswer, which closes the connection and leads back to the login screen.
    m_kWait.Begin(WAIT_BACK);
}

void CharSelectFrameWork::ReturnToLogin() {
    NetMgr& kNet = NetMgr::Instance();
    if (Net* pkLogin = kNet.GetLogin()) {
        pkLogin->Disconnect();
    }
    if (Net* pkWorld = kNet.GetWorld()) {
        pkWorld->Disconnect();
    }
    SwitchTo(&AccountFrameWork::ms_RTTI);
}

// --- poses ----------------------------------------------------------------------------------

std::int32_t CharSelectFrameWork::PoseLine(std::uint8_t ucClassId) {
    if (ucClassId >= 1 && ucClassId <= 25) {
        return (ucClassId - 1) / 5 + 1;
    }
    if (ucClassId == 26 || ucClassId == 27) {
        return 3;
    }
    return 0;
}

std::int32_t CharSelectFrameWork::PoseCode(std::uint8_t ucClassId, bool bGenderFlag, int iSlot,
                                           std::int32_t iPhase) {
    const std::int32_t iLine = PoseLine(ucClassId);
    if (iLine == 0) {
        return -1;
    }
    // Each part has its own decimal places: line, gender, slot, phase. Class 7 with the gender
    // flag set in slot 3 gives 20000000 + 100000 + 3000 = 20103000 plus the phase. The parts stay
    // apart as long as the slot is below 100 and the phase below 1000.
    return iLine * 10000000 + (bGenderFlag ? 1 : 2) * 100000 + iSlot * 1000 + iPhase;
}

void CharSelectFrameWork::PlayPose(Avatar* pkAvatar, int iSlot, std::int32_t iPhase) {
    if (!pkAvatar) {
        return;
    }
    const std::int32_t iCode = PoseCode(pkAvatar->GetClassId(),
                                        pkAvatar->GetShape().GetGender() != 0, iSlot, iPhase);
    if (iCode < 0) {
        return;
    }
    // Only this pose is followed by another, so only its code is kept for Update to watch; the
    // idle poses leave it alone.
    if (iPhase == POSE_SELECTED) {
        ms_iPendingPoseAction = iCode;
    }
    pkAvatar->PlayAction(iCode, false, false);
}

void CharSelectFrameWork::PlayIdlePose(Avatar* pkAvatar, int iSlot) {
    PlayPose(pkAvatar, iSlot, POSE_IDLE);
}

void CharSelectFrameWork::PlaySelectedPose(Avatar* pkAvatar, int iSlot) {
    PlayPose(pkAvatar, iSlot, POSE_SELECTED);
}

void CharSelectFrameWork::PlaySelectedIdlePose(Avatar* pkAvatar, int iSlot) {
    PlayPose(pkAvatar, iSlot, POSE_SELECTED_IDLE);
}

// --- framework messages ---------------------------------------------------------------------

void CharSelectFrameWork::HandleMessage(std::int32_t iKind, std::intptr_t a, std::intptr_t) {
    switch (iKind) {
    case MSG_CONNECT_FAILED:
    case MSG_CLOSED:
    case MSG_ZONE_DATA_MISMATCH:
        NetMgr::Instance().CloseConnections();
        SwitchTo(&AccountFrameWork::ms_RTTI);
        break;
    case MSG_ZONE_CONNECT_FAILED:
    case MSG_ZONE_REFUSED: {
        DestroyWaitBox();
        // The start stays requested and the menu locked until the box is answered, which brings
        // MSG_START_ENDED.
        ShowBoxThen(CharSelectText(kZoneFailedText), MSG_START_ENDED);
        break;
    }
    case MSG_START_ENDED:
        m_iDeleteSlot = -1;
        m_bStartRequested = false;
        EnableMenu(true);
        break;
    case MSG_ZONE_LOGIN_DONE:
        // CreateAvatars emptied the cache to get this screen's own animation sets. The player
        // actors are released and the class models loaded again before the loading screen takes
        // over, so the game does not go on with the poses of this screen.
        if (ActorModelCache* pkCache = ActorModelCache::GetInstance()) {
            pkCache->ReleasePlayerActors();
            pkCache->PreloadClassModels();
        }
        SwitchTo(GetFrameWorkIds().pkLoading);
        break;
    case MSG_DELETE_CONFIRMED:
        // Locked before the request is sent, so that no start or second deletion can be asked for
        // from the menu meanwhile.
        EnableMenu(false);
        SendDeleteRequest();
        break;
    case MSG_DELETE_CANCELLED:
        m_iDeleteSlot = -1;
        EnableMenu(true);
        break;
    case MSG_TO_ACCOUNT:
        SwitchTo(&AccountFrameWork::ms_RTTI);
        break;
    case MSG_QUIT:
        NetMgr::Instance().DisconnectAll();
        RkFrameMgr::Instance().RequestQuit(0);
        break;
    case MSG_QUESTION_ANSWER:
        // Any nonzero answer is sent as 1, so the request carries only 0 or 1.
        SendQuestionAnswer(a != 0 ? 1 : 0);
        break;
    default:
        break;
    }
}
