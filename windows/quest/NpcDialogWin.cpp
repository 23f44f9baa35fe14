/*
 * Drives one reusable dialogue window made of a face sprite and a speech bubble. The openers share
 * a path: BeginDialog resets the state, SetFacePicture loads or hides the face, the bubble is
 * filled, and only then is it placed, because the placement reads its width and height. Quest
 * dialogues also scan their script for a delay, which becomes a deadline that Update checks. A
 * dialogue ends through Finish, called by CloseDialog or the deadline, or through the bubble's
 * close message in OnMessage, where m_bKeepOpen can absorb one close.
 */
#include "windows/quest/NpcDialogWin.h"

#include "app/GameFrameClock.h"
#include "app/NetMgr.h"
#include "app/ResourcePaths.h"
#include "data/ActorTables.h"
#include "data/QuestScriptReader.h"
#include "engine/core/NiImageConverter.h"
#include "game/GameFrameWork.h"
#include "login/ZoneCharMessages.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkSprData.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "windows/quest/DlgQuestListWin.h"
#include "windows/quest/FlexDlgBtn.h"

#include <algorithm>

namespace {

// Placement: the bubble's right edge at W x 650 / 1024, its middle at H x 570 / 768.
constexpr std::int32_t kNpcDlgMenuRight = 650;
constexpr std::int32_t kNpcDlgMenuMiddle = 570;
constexpr std::int32_t kNpcDlgWideBase = 1024;
constexpr std::int32_t kNpcDlgTallBase = 768;
// These two bases replace 1024 and 768 in OpenQuestDialog when the screen is at most 800 wide and
// 600 high.
constexpr std::int32_t kNpcDlgSmallWideBase = 800;
constexpr std::int32_t kNpcDlgSmallTallBase = 700;
constexpr std::int32_t kNpcDlgTextMargin = 30;
constexpr std::int32_t kNpcDlgTownPortalShift = 35;
constexpr std::int32_t kNpcDlgNoFaceRight = 440;
constexpr std::int32_t kNpcDlgNoFaceMiddle = 370;
// Left edge for a quest bubble so wide that it would otherwise start left of the screen.
constexpr std::int32_t kNpcDlgMinX = 20;
constexpr float kNpcDlgArrowShare = 0.8f;

std::int32_t NpcDlgScreenW() {
    return static_cast<std::int32_t>(RkWin::ms_uiScreenWidth);
}
std::int32_t NpcDlgScreenH() {
    return static_cast<std::int32_t>(RkWin::ms_uiScreenHeight);
}

// Returns null when there is no converter or the file gives no pixels; SetFacePicture relies on
// that to try the second file type and then to hide the face.
NiSourceTexturePtr NpcDlgReadPicture(const std::string& kPath) {
    NiImageConverter* pkConverter = NiImageConverter::GetImageConverter();
    NiPixelDataPtr spPixels = pkConverter ? pkConverter->ReadImageFile(kPath.c_str(), nullptr) : nullptr;
    if (!spPixels) {
        return nullptr;
    }
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_eMipMapped = NiTexture::MIP_NO;
    return NiSourceTexture::CreateFromPixelData(spPixels, kPrefs);
}

} // namespace

NpcDialogWin* NpcDialogWin::New(IDirectMessenger* pkOwner, const char* pcName, std::int32_t iKind) {
    (void)iKind;
    return NewRegisteredWindow<NpcDialogWin>([&](NpcDialogWin& kWin) { return kWin.Create(pkOwner, pcName); });
}

bool NpcDialogWin::Create(IDirectMessenger* pkOwner, const char* pcName) {
    NiSourceTexture* pkTexture = GetInterfaceTexture(kFaceTexture);
    NiNodePtr spLayout;
    // The window itself is created empty at 0, 0; what the player sees comes from its two
    // children, the face and the bubble.
    if (!pkTexture || !LoadLayout(kFaceLayoutFile, spLayout) ||
        !CreateEmpty(0, 0, nullptr, pkOwner, pcName ? pcName : "NPCDialogWin", 0)) {
        return false;
    }
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spFace = CreateSprDataFromLayout(spLayout, "NPCFace", x, y, pkTexture);
    m_pkFace = spFace ? RkWinSpr::New(0, 0, spFace, this, "NPCFace", 0) : nullptr;
    if (!m_pkFace) {
        return false;
    }
    // The sprite is made at 0, 0 and moved afterwards, since the corner position needs its width
    // and height. It stays hidden until SetFacePicture finds a picture.
    m_pkFace->SetPos(NpcDlgScreenW() - m_pkFace->GetWidth(), NpcDlgScreenH() - m_pkFace->GetHeight());
    m_pkFace->Show(false);
    m_pkFace->Enable(false);
    m_pkBubble = SpeechBubbleDlgWin::New(pkOwner);
    if (!m_pkBubble) {
        return false;
    }
    m_pkBubble->SetTargetMode(SpeechBubbleWin::kFixedPoint);
    m_pkBubble->Show(true);
    AttachChild(m_pkBubble);
    m_kBlink.m_fInterval = kBlinkSeconds;
    SetPlaySound(false);
    return true;
}

bool NpcDialogWin::IsOpenOnScreen() const {
    const RkWinMgr* pkManager = RkWinMgr::GetInstance();
    return pkManager && pkManager->IsOpen(this);
}

bool NpcDialogWin::IsFaceShown() const {
    return m_pkFace && m_pkFace->IsShown();
}

// The name is appended to a folder path, so separators, drive colons and parent steps are refused:
// "guard" passes, while "a/b", "c:x" and "a..b" do not.
bool NpcDialogWin::IsPlainFaceName(const std::string& kName) {
    return !kName.empty() && kName.find_first_of("\\/:") == std::string::npos &&
           kName.find("..") == std::string::npos;
}

void NpcDialogWin::SetFacePicture(const char* pcName) {
    // The name is kept before any check, so GetFaceName returns what was asked for even when no
    // picture is shown.
    m_kFaceName = pcName ? pcName : "";
    if (!m_pkFace) {
        return;
    }
    NiSourceTexturePtr spPicture;
    if (IsPlainFaceName(m_kFaceName)) {
        const std::string kBase = std::string(GetMenuResourcePath()) + "Game\\NPCFaceCut\\" + m_kFaceName;
        spPicture = NpcDlgReadPicture(kBase + ".png");
        if (!spPicture) {
            spPicture = NpcDlgReadPicture(kBase + ".tga");
        }
    }
    // On failure the sprite keeps its former texture and is only hidden. A null or empty name
    // takes this way too, which is how the quest openers remove the face.
    if (spPicture) {
        m_pkFace->SetSprTexture(spPicture);
    }
    m_pkFace->Show(spPicture != nullptr);
}

// Clears m_bKeepOpen and m_bAutoClose, so an opener that wants either must set it after this call.
// The bubble is shown again because a failed NPC lookup hides it, and its target mode is put back
// because OpenQuestDialogNoFace leaves it following an actor. On a 1024 x 768 screen the arrow
// aims at about 819, 614.
void NpcDialogWin::BeginDialog(std::int32_t iNpcId) {
    m_iNpcId = iNpcId;
    m_bKeepOpen = false;
    if (m_pkBubble) {
        m_pkBubble->Show(true);
    }
    m_bAutoClose = false;
    if (m_pkBubble) {
        m_pkBubble->SetTargetMode(SpeechBubbleWin::kFixedPoint);
        m_pkBubble->SetTargetPoint(kNpcDlgArrowShare * NpcDlgScreenW(), kNpcDlgArrowShare * NpcDlgScreenH());
    }
}

// The caller must have checked m_pkBubble and filled it. On a 1280 x 1024 screen the right edge is
// 1280 * 650 / 1024 = 812 and the middle 1024 * 570 / 768 = 760, so a 400 x 200 bubble goes to
// 412, 660. Multiplying before dividing keeps the integer result from falling to 0.
void NpcDialogWin::PlaceAsMenu(std::int32_t iShift) {
    const std::int32_t iRight = NpcDlgScreenW() * kNpcDlgMenuRight / kNpcDlgWideBase;
    m_pkBubble->SetPos(iRight - m_pkBubble->GetWidth() + iShift,
                       NpcDlgScreenH() * kNpcDlgMenuMiddle / kNpcDlgTallBase - m_pkBubble->GetHeight() / 2);
}

bool NpcDialogWin::OpenNpcMenu(std::uint16_t usNpcId, std::int32_t iEventBlock) {
    const SpeechBubbleDlgWin::NpcDialogRow kRow = SpeechBubbleDlgWin::FindNpcDialogRow(usNpcId);
    if (!m_pkBubble || !kRow.m_bFound) {
        // The caller opens the window all the same: it shows nothing.
        if (m_pkBubble) {
            m_pkBubble->Show(false);
        }
        return false;
    }
    BeginDialog(usNpcId);
    const MobViewInfo kView = FindMobViewInfo(usNpcId);
    // An NPC without view data counts as no portal. At a width of 1024 a portal menu gets 650 as
    // its right limit and is then shifted by 35; other menus get 620 and no shift.
    const bool bPortal = kView && kView.GetViewKind() == kTownPortalViewKind;
    const std::int32_t iRight = NpcDlgScreenW() * kNpcDlgMenuRight / kNpcDlgWideBase;
    SetFacePicture(kRow.m_kFace.c_str());
    m_pkBubble->ShowNpcMenu(usNpcId, bPortal ? iRight : iRight - kNpcDlgTextMargin, iEventBlock);
    PlaceAsMenu(bPortal ? kNpcDlgTownPortalShift : 0);
    // Set after BeginDialog, which clears it. For a non-zero event block the first close message
    // then only drops the flag, and the second closes the window.
    m_bKeepOpen = iEventBlock != 0;
    return true;
}

void NpcDialogWin::LoadFaceCut(std::int32_t iFirst, std::int32_t iSecond) {
    OpenNpcMenu(static_cast<std::uint16_t>(iFirst), iSecond);
}

void NpcDialogWin::OpenForNpc(std::int32_t iNpcId, const char* pcText, bool bCloseButton) {
    if (!m_pkBubble) {
        return;
    }
    BeginDialog(iNpcId);
    const MobInfo kMob = GetMobInfo(static_cast<std::uint16_t>(iNpcId));
    // The temporary string lives until the call returns, and SetFacePicture copies the name, so
    // the pointer does not outlive its text.
    SetFacePicture(kMob ? std::string(kMob.GetIdName()).c_str() : "");
    m_pkBubble->ShowText(pcText, bCloseButton,
                         NpcDlgScreenW() * kNpcDlgMenuRight / kNpcDlgWideBase - kNpcDlgTextMargin);
    PlaceAsMenu(0);
}

void NpcDialogWin::OpenWithFace(const char* pcFace, const char* pcText, bool bCloseButton) {
    // Queued buttons turn this call into OpenWithButtons, and bCloseButton is then not used. The
    // queue is emptied before the text opens, so the buttons serve one dialogue only.
    if (!m_kPendingButtons.empty()) {
        const std::vector<SpeechBubbleDlgWin::MenuButton> kButtons = std::move(m_kPendingButtons);
        m_kPendingButtons.clear();
        OpenWithButtons(pcFace, pcText, kButtons);
        return;
    }
    if (!m_pkBubble) {
        return;
    }
    BeginDialog(kNoNpc);
    SetFacePicture(pcFace);
    m_pkBubble->ShowText(pcText, bCloseButton,
                         NpcDlgScreenW() * kNpcDlgMenuRight / kNpcDlgWideBase - kNpcDlgTextMargin);
    PlaceAsMenu(0);
}

void NpcDialogWin::OpenWithButtons(const char* pcFace, const char* pcText,
                                   const std::vector<SpeechBubbleDlgWin::MenuButton>& kButtons) {
    if (!m_pkBubble) {
        return;
    }
    BeginDialog(kNoNpc);
    SetFacePicture(pcFace);
    m_pkBubble->ShowTextWithButtons(pcText, kButtons,
                                    NpcDlgScreenW() * kNpcDlgMenuRight / kNpcDlgWideBase - kNpcDlgTextMargin);
    PlaceAsMenu(0);
}

void NpcDialogWin::ShowFaceCut(std::uint16_t usNpcId) {
    OpenNpcMenu(usNpcId, 1);
    // Event block 1 has just set m_bKeepOpen; clearing it afterwards lets the first close message
    // close the window.
    SetKeepOpen(false);
}

// Buttons pile up in call order until the next OpenWithFace; the other openers leave the queue
// alone. Null strings become empty ones.
void NpcDialogWin::AddPendingButton(const char* pcAction, const char* pcCaption) {
    SpeechBubbleDlgWin::MenuButton kButton;
    kButton.m_kCaption = pcCaption ? pcCaption : "";
    kButton.m_kAction = pcAction ? pcAction : "";
    m_kPendingButtons.push_back(std::move(kButton));
}

bool NpcDialogWin::OpenQuestDialog(std::uint32_t uiNpcId, std::uint32_t uiDialogId, std::int32_t iQuestId,
                                   std::uint8_t ucValue, bool bMenu) {
    if (!m_pkBubble) {
        return false;
    }
    // With kNoNpc the row lookup is skipped and the dialogue opens without a face. Any other id
    // needs a row, or the bubble is hidden and nothing else changes.
    const bool bNpc = uiNpcId != kNoNpc;
    const SpeechBubbleDlgWin::NpcDialogRow kRow =
        bNpc ? SpeechBubbleDlgWin::FindNpcDialogRow(static_cast<std::uint16_t>(uiNpcId))
             : SpeechBubbleDlgWin::NpcDialogRow{};
    if (bNpc && !kRow.m_bFound) {
        m_pkBubble->Show(false);
        return false;
    }
    BeginDialog(static_cast<std::int32_t>(uiNpcId));
    ArmAutoClose(uiDialogId);
    const std::int32_t W = NpcDlgScreenW();
    const std::int32_t H = NpcDlgScreenH();
    // At 800 x 600 the anchor is X = 800 * 650 / 800 = 650 and Y = 600 * 570 / 700 = 488; at 1024
    // x 768 it is 650, 570.
    const bool bLarge = W > kNpcDlgSmallWideBase || H > 600;
    const std::int32_t X = bLarge ? W * kNpcDlgMenuRight / kNpcDlgWideBase : W * kNpcDlgMenuRight / kNpcDlgSmallWideBase;
    const std::int32_t Y = bLarge ? H * kNpcDlgMenuMiddle / kNpcDlgTallBase : H * kNpcDlgMenuMiddle / kNpcDlgSmallTallBase;
    if (bNpc) {
        SetFacePicture(kRow.m_kFace.c_str());
    } else {
        SetFacePicture(nullptr);
    }
    m_pkBubble->ShowQuestDialog(uiNpcId, uiDialogId, iQuestId, ucValue, X - kNpcDlgTextMargin, bMenu);
    const std::int32_t x = X - m_pkBubble->GetWidth();
    // With X = 650 a bubble 700 wide would start at -50, so it is put at 20 instead.
    m_pkBubble->SetPos(x < 0 ? kNpcDlgMinX : x, Y - m_pkBubble->GetHeight() / 2);
    return true;
}

void NpcDialogWin::OpenQuestDialogNoFace(std::uint32_t uiDialogId, std::int32_t iQuestId, std::uint8_t ucValue) {
    if (!m_pkBubble) {
        return;
    }
    BeginDialog(kNoNpc);
    ArmAutoClose(uiDialogId);
    SetFacePicture(nullptr);
    const std::int32_t iRight = NpcDlgScreenW() * kNpcDlgNoFaceRight / kNpcDlgWideBase;
    m_pkBubble->ShowQuestDialog(kNoNpc, uiDialogId, iQuestId, ucValue, iRight - kNpcDlgTextMargin, false);
    m_pkBubble->SetPos(iRight - m_pkBubble->GetWidth(),
                       NpcDlgScreenH() * kNpcDlgNoFaceMiddle / kNpcDlgTallBase - m_pkBubble->GetHeight() / 2);
    // Must come after BeginDialog, which sets the fixed point mode.
    m_pkBubble->SetTargetMode(SpeechBubbleWin::kFollowActor);
}

// Reads tokens until the first delay, whose value is taken as seconds, and ignores later ones. The
// flag is cleared first, so a script without a delay leaves the dialogue open.
void NpcDialogWin::ArmAutoClose(std::uint32_t uiDialogId) {
    m_bAutoClose = false;
    QuestScriptReader kReader;
    kReader.Open(ZoneCharMessages::GetQuestManager(), uiDialogId);
    QuestScriptToken kToken;
    for (QuestScriptReader::Kind eKind; (eKind = kReader.NextToken(kToken)) != QuestScriptReader::kEnd;) {
        if (eKind == QuestScriptReader::kDelay) {
            ArmAutoCloseIn(static_cast<float>(kToken.m_iValue));
            return;
        }
    }
}

void NpcDialogWin::ArmAutoCloseIn(float fSeconds) {
    m_bAutoClose = true;
    // If the last Update was at 100 and the clock stands at 160, a delay of 5 gives 165. Counting
    // from 100 would give 105, and the next Update would close the dialogue at once.
    m_fAutoCloseAt = std::max(m_fNow, g_fAppTime) + fSeconds;
}

// Closes whatever m_bKeepOpen says. Members are still used after Close(this), so this relies on
// the window outliving its close.
void NpcDialogWin::Finish() {
    NetMgr::Instance().SendToZone(8, 11, nullptr, 0);
    if (m_pkFace) {
        m_pkFace->Show(false);
    }
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->Close(this);
    }
    if (m_pkBubble) {
        m_pkBubble->SetTownPortalMode(false);
    }
}

// The quest list is a separate window for the manager and needs its own close. The deadline in
// Update runs Finish alone, without the steps below.
void NpcDialogWin::CloseDialog() {
    Finish();
    DlgQuestListWin* pkList = m_pkBubble ? m_pkBubble->GetQuestList() : nullptr;
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    if (pkList && pkManager) {
        pkManager->Close(pkList);
    }
    if (GameFrameWork* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork)) {
        pkGame->ShowPlayGuideStep(kPlayGuideAfterDialog);
    }
}

void NpcDialogWin::Update(float fTime) {
    m_fNow = fTime;
    RkWinFrame::Update(fTime);
    if (m_bAutoClose && fTime >= m_fAutoCloseAt) {
        // Disarmed before Finish so that the deadline fires and sends its message once.
        m_bAutoClose = false;
        Finish();
    }
    if (m_pkFace) {
        // Placed anew in each frame, so the face stays in the corner when the screen size or the
        // sprite's size changes.
        m_pkFace->SetPos(NpcDlgScreenW() - m_pkFace->GetWidth(), NpcDlgScreenH() - m_pkFace->GetHeight());
    }
    if (!m_pkBubble) {
        return;
    }
    m_pkBubble->UpdateArrow();
    // Each count from the timer flips the state once: after a long frame that yields 2 it ends as
    // it was, after 3 it is reversed.
    for (std::uint32_t n = m_kBlink.Update(fTime); n > 0; --n) {
        m_bBlinkOn = !m_bBlinkOn;
    }
    if (m_pkBubble->HasMoreQuests()) {
        if (FlexDlgBtn* pkMore = m_pkBubble->GetMoreQuestsButton()) {
            pkMore->Show(m_bBlinkOn);
        }
    }
}

// Clears what a later dialogue must not inherit: the mark for more quests, which makes the button
// blink, and the face. The play guide step follows only if the body had at least two reply
// buttons.
void NpcDialogWin::OnClose() {
    if (m_pkBubble) {
        m_pkBubble->SetMoreQuests(false);
    }
    if (IsFaceShown()) {
        m_pkFace->Show(false);
    }
    AutoSizingDialogWin* pkBody = m_pkBubble ? m_pkBubble->GetBody() : nullptr;
    if (pkBody && pkBody->GetReplyButtonCount() > 1) {
        if (GameFrameWork* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork)) {
            pkGame->ShowPlayGuideStep(kPlayGuideAfterDialog);
        }
    }
    if (pkBody) {
        // The body's armed interface step ends with the dialogue.
        pkBody->OnClose();
    }
    RkWinFrame::OnClose();
}

void NpcDialogWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    (void)pvData;
    (void)pkFrom;
    if (uiId != SpeechBubbleDlgWin::kCloseMessage) {
        return;
    }
    if (m_pkBubble) {
        m_pkBubble->SetTownPortalMode(false);
    }
    // A kept dialogue uses up its flag here and stays open, face included. The quest list below is
    // closed in both cases.
    if (m_bKeepOpen) {
        m_bKeepOpen = false;
    } else {
        if (m_pkFace) {
            m_pkFace->Show(false);
        }
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            pkManager->Close(this);
        }
    }
    DlgQuestListWin* pkList = m_pkBubble ? m_pkBubble->GetQuestList() : nullptr;
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    if (pkList && pkManager) {
        pkManager->Close(pkList);
    }
}
