/*
 * Drives one window through both halves of a vote: a request that picks or writes a reason, and a
 * ballot that agrees or refuses before a count-down ends. SetMode switches captions, buttons and
 * flags between the two, and button clicks arrive through OnCommand. ShowVote fills in names,
 * reason and end time, which SetMode(false) and UpdateTimer then use, so the reason index must be
 * stored before voting mode is entered. m_bEditHoldsTableText says whether a click may still empty
 * the reason box. Accept, Refuse, Escape and an expired count-down all finish in Close, which
 * itself sends nothing.
 */
#include "windows/quest/VoteWin.h"

#include "app/AppServices.h"
#include "data/CharName.h"
#include "data/CheckedFormat.h"
#include "data/GameInfoTables.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/ServerCalendar.h"
#include "ui/EditWin.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/quest/VoteReasonWin.h"

#include <ctime>

namespace {

constexpr std::uint32_t kVoteThemeTexture = 19;
constexpr std::uint32_t kVoteHelpTexture = 4;
constexpr int kVoteAlignCentre = 5;
constexpr std::int32_t kReasonFont = 0;
const NiColorA kVoteWhite(1.0f, 1.0f, 1.0f, 1.0f);

// A missing text becomes "", so the result can go straight into SetText or a caption without a
// null test.
const char* VoteText2(std::uint32_t uiId) {
    const char* pcText = TextData2::GetText(uiId);
    return pcText ? pcText : "";
}

// Returns a copy, so the caller's string does not change when the widget's text is replaced later.
// A missing widget and a null text both give "".
std::string VoteTextOf(const RkWinText* pkText) {
    const char* pcText = pkText ? pkText->GetText() : nullptr;
    return pcText ? pcText : "";
}

// The two flags are independent: voting mode passes false, true for the reason button, which
// leaves it visible but not clickable.
void VoteShowEnabled(RkWin* pkWin, bool bEnable, bool bShow) {
    if (pkWin) {
        pkWin->Enable(bEnable);
        pkWin->Show(bShow);
    }
}

// Nine calendar fields as local time, in seconds.
std::int64_t VoteCalendarSeconds(const std::int32_t* piFields) {
    // Only the first six fields are copied; mktime works out the weekday and day of the year
    // itself. The month counts from 0 and the year from 1900, so 0, 30, 20, 5, 0, 125 is 20:30:00
    // on 5 January 2025.
    std::tm kTime{};
    kTime.tm_sec = piFields[0];
    kTime.tm_min = piFields[1];
    kTime.tm_hour = piFields[2];
    kTime.tm_mday = piFields[3];
    kTime.tm_mon = piFields[4];
    kTime.tm_year = piFields[5];
    // A negative value lets mktime decide whether daylight saving applies on that date; a fixed 0
    // would shift summer times by an hour.
    kTime.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&kTime));
}

} // namespace

VoteWin* VoteWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<VoteWin>(pkOwner);
}

DataRow VoteWin::FindVoteReason(std::int32_t iId) {
    const KQVoteDescTable* pkTable = KQVoteDescTable::GetInstance();
    if (!pkTable) {
        return DataRow();
    }
    // Ids count from 1 while the window's reason index counts from 0, so callers holding an index
    // pass index + 1: index 2 finds the row with id 3. The id is a single byte in column 0, so a
    // value outside 0-255 matches no row.
    for (std::uint32_t i = 0; i < pkTable->GetRowCount(); ++i) {
        const DataRow kRow = pkTable->GetRow(i);
        if (kRow && kRow.U8(0) == iId) {
            return kRow;
        }
    }
    return DataRow();
}

bool VoteWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    // The layout, both node rectangles and reason row 1 are all checked before the frame is
    // created, so those failures leave before any child window exists.
    if (!LoadLayout(kLayoutFile, spLayout) || !GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h)) {
        return false;
    }
    std::int32_t ex = 0, ey = 0, ew = 0, eh = 0;
    if (!GetLayoutNodeRect(spLayout, "Text04", ex, ey, ew, eh)) {
        return false;
    }
    // Row 1 is required because it pre-fills both the short caption and the reason box, the same
    // state SetMode(true) restores later.
    const DataRow kFirst = FindVoteReason(1);
    if (!kFirst || !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "VoteWin")) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    if (RkWinSpr* pkTheme = kBuilder.CreateSpr("Theme", GetInterfaceTexture(kVoteThemeTexture))) {
        pkTheme->Enable(false);
    }
    kBuilder.CreateSpr("Panel01", nullptr);
    kBuilder.CreateTextAtNode("WinTitle", VoteText2(kTitleText), kVoteWhite, kVoteAlignCentre);
    kBuilder.CreateCloseBut("ClsNor", "ClsClick", "ClsOver");
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateButByPrefix(CMD_HELP, "HelpLink", GetInterfaceTexture(kVoteHelpTexture), 3);
    }
    kBuilder.CreateSprWithAbbrevText("User", VoteText2(kUserLabelText), 0, kVoteWhite, kVoteAlignCentre, nullptr, false);
    kBuilder.CreateSprWithAbbrevText("TargetName", VoteText2(kTargetLabelText), 0, kVoteWhite, kVoteAlignCentre, nullptr,
                                     false);
    m_pkUserText = kBuilder.CreateTextAtNode("Text01", "", kVoteWhite, kVoteAlignCentre);
    m_pkTargetText = kBuilder.CreateTextAtNode("Text02", "", kVoteWhite, kVoteAlignCentre);
    // Both buttons send CMD_REASON_LIST, so either one opens and closes the pull-down. SetMode
    // treats them differently: voting mode hides this one and only disables the other, which
    // carries the caption.
    m_pkReasonListBut = kBuilder.CreateButByPrefix(CMD_REASON_LIST, "Reason01", nullptr, 3);
    m_pkReasonBut = kBuilder.CreateButByPrefix(CMD_REASON_LIST, "Reason", nullptr, 3);
    if (!m_pkUserText || !m_pkTargetText || !m_pkReasonListBut || !m_pkReasonBut) {
        return false;
    }
    // A row holds the id in byte 0, the short text in the 64 bytes from 1, and the long text from
    // 65 on.
    const std::string kShort(kFirst.Text(1, 64));
    const std::string kLong(kFirst.Text(65));
    m_pkReasonText = kBuilder.CreateCaption(m_pkReasonBut, kShort.c_str(), kVoteWhite, kVoteAlignCentre);
    // Layout rectangles share one origin, while the box is placed inside the frame, so the frame's
    // corner is subtracted. With the frame at 100, 80 and Text04 at 130, 200, the box goes to 30,
    // 122, the last 2 being the extra downward shift.
    m_pkReasonEdit = EditWin::New(ex - fx, ey - fy + 2, ew, eh, this, kReasonBoxStyle, kReasonChars, 0, false,
                                  kReasonFont, false);
    // A button on the same node as the edit box reports a click there as CMD_REASON_EDIT, which is
    // how the table text gets cleared. Voting mode hides and disables it.
    m_pkReasonEditBut = kBuilder.CreateButSized(CMD_REASON_EDIT, "Text04");
    if (!m_pkReasonText || !m_pkReasonEdit || !m_pkReasonEditBut) {
        return false;
    }
    m_pkReasonEdit->SetText(kLong.c_str());
    m_pkReasonList = VoteReasonWin::New(spLayout, fx, fy, this);
    if (!m_pkReasonList) {
        return false;
    }
    // The list starts hidden and is shown only by ToggleReasonList.
    m_pkReasonList->Show(false);
    m_pkTimerText = kBuilder.CreateTextAtNode("Text07", "", kVoteWhite, kVoteAlignCentre);
    RkWinBut* pkAccept = kBuilder.CreateButByPrefix(CMD_ACCEPT, "Btn01", nullptr, 3);
    RkWinBut* pkRefuse = kBuilder.CreateButByPrefix(CMD_REFUSE, "Btn02", nullptr, 3);
    if (!m_pkTimerText || !pkAccept || !pkRefuse) {
        return false;
    }
    // The captions start with the request texts to agree with m_bRequest, which is true by
    // default. Both pointers are kept so that SetMode can swap the texts.
    m_pkAcceptCaption = kBuilder.CreateCaption(pkAccept, VoteText2(kRequestAcceptText), kVoteWhite, kVoteAlignCentre);
    m_pkRefuseCaption = kBuilder.CreateCaption(pkRefuse, VoteText2(kRequestRefuseText), kVoteWhite, kVoteAlignCentre);
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 1.0f, 0.5f);
    return true;
}

GameFrameWork* VoteWin::Game() const {
    // Gives null when there is no owner or it is not a GameFrameWork, so callers test the result
    // before sending.
    return dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
}

bool VoteWin::IsOpenOnScreen() const {
    const RkWinMgr* pkManager = RkWinMgr::GetInstance();
    // Asks the window manager rather than the window's own shown state. Without a manager the
    // window counts as closed, which also lets the names be changed.
    return pkManager && pkManager->IsOpen(this);
}

// ---- what the window shows ------------------------------------------------------------------

void VoteWin::SetUserName(const char* pcName) {
    // Ignored while the window is open, so a second notice cannot change the name under a vote the
    // player is reading. Set the names before opening.
    if (m_pkUserText && !IsOpenOnScreen()) {
        m_pkUserText->SetText(pcName ? pcName : "");
    }
}

void VoteWin::SetTargetName(const char* pcName) {
    if (m_pkTargetText && !IsOpenOnScreen()) {
        m_pkTargetText->SetText(pcName ? pcName : "");
    }
}

void VoteWin::SetReasonIndex(std::int32_t iIndex) {
    m_iReasonIndex = iIndex;
    // Stores the index and marks the box as holding table text, but changes neither the caption
    // nor the box. In voting mode SetMode(false) looks up the caption from this index.
    m_bEditHoldsTableText = true;
    if (m_pkReasonEdit) {
        m_pkReasonEdit->DropFocus(true);
    }
}

void VoteWin::SetReasonEditText(const char* pcText) {
    if (m_pkReasonEdit) {
        m_pkReasonEdit->SetText(pcText ? pcText : "");
    }
}

void VoteWin::SetEndTime(const std::uint8_t* pucFields) {
    if (!pucFields) {
        return;
    }
    // The caller must supply all 36 bytes; ShowVote checks the size first. Each field is put
    // together lowest byte first, so the result depends on neither the host's byte order nor the
    // buffer's alignment: 7D 00 00 00 gives 125.
    for (std::size_t i = 0; i < m_aiEndTime.size(); ++i) {
        const std::uint8_t* p = pucFields + i * 4;
        m_aiEndTime[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                                   static_cast<std::uint32_t>(p[2]) << 16 |
                                                   static_cast<std::uint32_t>(p[3]) << 24);
    }
}

void VoteWin::SetMode(bool bRequest) {
    m_bRequest = bRequest;
    if (bRequest) {
        // Table text is back in the box, so the player's first click on it may empty it again.
        m_bEditHoldsTableText = true;
        if (const DataRow kRow = FindVoteReason(1)) {
            // Index 0 stands for the row with id 1. If that row is missing, the index, caption and
            // box keep what they had.
            m_iReasonIndex = 0;
            if (m_pkReasonText) {
                m_pkReasonText->SetText(std::string(kRow.Text(1, 64)).c_str());
            }
            SetReasonEditText(std::string(kRow.Text(65)).c_str());
        }
        if (m_pkAcceptCaption && m_pkRefuseCaption) {
            m_pkAcceptCaption->SetText(VoteText2(kRequestAcceptText));
            m_pkRefuseCaption->SetText(VoteText2(kRequestRefuseText));
        }
        VoteShowEnabled(m_pkTimerText, false, false);
        VoteShowEnabled(m_pkReasonListBut, true, true);
        VoteShowEnabled(m_pkReasonBut, true, true);
        VoteShowEnabled(m_pkReasonEditBut, true, true);
        return;
    }
    // The box now shows the proposer's words, so a click must not clear them. This also undoes the
    // true that SetReasonIndex leaves behind.
    m_bEditHoldsTableText = false;
    m_bTimerRunning = true;
    if (m_pkReasonText) {
        // Reads the index as it stands now, so SetReasonIndex or ShowVote has to come before this
        // call. An index without a row clears the caption.
        const DataRow kRow = FindVoteReason(m_iReasonIndex + 1);
        m_pkReasonText->SetText(kRow ? std::string(kRow.Text(1, 64)).c_str() : "");
    }
    if (m_pkAcceptCaption && m_pkRefuseCaption) {
        m_pkAcceptCaption->SetText(VoteText2(kVotingAcceptText));
        m_pkRefuseCaption->SetText(VoteText2(kVotingRefuseText));
    }
    VoteShowEnabled(m_pkTimerText, false, true);
    VoteShowEnabled(m_pkReasonListBut, false, false);
    VoteShowEnabled(m_pkReasonBut, false, true);
    VoteShowEnabled(m_pkReasonEditBut, false, false);
    // The pull-down may still be open from request mode, and its buttons could otherwise change
    // the reason during a vote.
    if (m_pkReasonList) {
        m_pkReasonList->Show(false);
    }
}

std::string VoteWin::GetUserName() const {
    return VoteTextOf(m_pkUserText);
}

std::string VoteWin::GetTargetName() const {
    return VoteTextOf(m_pkTargetText);
}

std::string VoteWin::GetReasonText() const {
    return VoteTextOf(m_pkReasonText);
}

std::string VoteWin::GetRemainingText() const {
    return VoteTextOf(m_pkTimerText);
}

std::string VoteWin::GetReasonEditText() const {
    const char* pcText = m_pkReasonEdit ? m_pkReasonEdit->GetText() : nullptr;
    return pcText ? pcText : "";
}

// ---- the player's choices -------------------------------------------------------------------

void VoteWin::Accept() {
    if (GameFrameWork* pkGame = Game()) {
        if (m_bRequest) {
            // What goes out is the box's current content, whether table text or the player's own,
            // together with the index of the last reason chosen.
            const std::string kReason = GetReasonEditText();
            pkGame->SendKQVoteStartReq(MakeCharName(GetTargetName()), static_cast<std::uint8_t>(m_iReasonIndex),
                                       kReason.c_str());
        } else {
            // The answer is recorded next to the send and Close leaves it alone, so GetAnswerSent
            // still reports it after the window has gone. Without a game nothing is recorded or
            // sent, but the window closes all the same.
            m_iAnswerSent = kAgreed;
            pkGame->SendKQVoteAnswerReq(kAgreed);
        }
    }
    Show(false);
    Close();
}

void VoteWin::Refuse() {
    // In request mode refusing just cancels: there is no vote to answer yet, so nothing is sent.
    if (GameFrameWork* pkGame = Game(); pkGame && !m_bRequest) {
        m_iAnswerSent = kRefused;
        pkGame->SendKQVoteAnswerReq(kRefused);
    }
    Show(false);
    if (m_pkReasonEdit) {
        m_pkReasonEdit->DropFocus(true);
    }
    Close();
}

void VoteWin::ToggleReasonList() {
    if (m_pkReasonList) {
        m_pkReasonList->Show(!m_pkReasonList->IsShown());
    }
}

void VoteWin::ClearReasonEdit() {
    // Clearing the flag makes this happen once: OnCommand tests it, so later clicks on the box
    // leave the player's text alone until a reason is chosen again.
    m_bEditHoldsTableText = false;
    if (m_pkReasonEdit) {
        m_pkReasonEdit->SetText("");
        m_pkReasonEdit->TakeFocus();
    }
}

void VoteWin::ChooseReason(std::int32_t iIndex) {
    m_bEditHoldsTableText = true;
    m_iReasonIndex = iIndex;
    if (m_pkReasonEdit) {
        m_pkReasonEdit->DropFocus(true);
    }
    if (m_pkReasonText && m_pkReasonList) {
        // The short text comes from the pull-down's own slot, so the caption matches the button
        // that was clicked; the long text below is read from the table by id, index + 1.
        m_pkReasonText->SetText(m_pkReasonList->GetSlotText(iIndex).c_str());
    }
    const DataRow kRow = FindVoteReason(iIndex + 1);
    SetReasonEditText(kRow ? std::string(kRow.Text(65)).c_str() : "");
    if (m_pkReasonList) {
        m_pkReasonList->Show(false);
    }
}

void VoteWin::ShowVote(const CharName& kProposer, const CharName& kTarget, std::int32_t iReason,
                       const char* pcReason, const std::uint8_t* pucEnd, std::size_t uiEndSize) {
    // The names stay while the window is open.
    SetUserName(std::string(CharNameText(kProposer)).c_str());
    SetTargetName(std::string(CharNameText(kTarget)).c_str());
    SetReasonIndex(iReason);
    // A null or empty reason leaves the box as it was instead of blanking it.
    if (pcReason && *pcReason) {
        SetReasonEditText(pcReason);
    }
    // Nine fields of 4 bytes need 36; a shorter block is ignored whole and the previous end time
    // stays.
    if (pucEnd && uiEndSize >= m_aiEndTime.size() * 4) {
        SetEndTime(pucEnd);
    }
}

void VoteWin::Close() {
    // Stopping the timer here keeps UpdateTimer from closing the window a second time. m_bRequest,
    // the reason index and the recorded answer survive.
    m_bTimerRunning = false;
    m_bEditHoldsTableText = false;
    if (m_pkReasonEdit) {
        m_pkReasonEdit->DropFocus(true);
    }
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->Close(this);
    }
}

void VoteWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_ACCEPT:
        Accept();
        break;
    case CMD_REFUSE:
        Refuse();
        break;
    case CMD_REASON_LIST:
        ToggleReasonList();
        break;
    case CMD_REASON_EDIT:
        // Only text from the table is emptied; text the player has typed must survive further
        // clicks.
        if (m_bEditHoldsTableText) {
            ClearReasonEdit();
        }
        break;
    case CMD_HELP:
        if (GameFrameWork* pkGame = Game()) {
            pkGame->ShowPlayGuide("KQVote");
        }
        break;
    default:
        break;
    }
}

void VoteWin::OnOpen() {
    RkWinFrame::OnOpen();
    Show(true);
}

// ---- every frame ----------------------------------------------------------------------------

void VoteWin::UpdateTimer(float fNow) {
    if (!m_bTimerRunning) {
        return;
    }
    // The server's calendar time of its last 2/73 and the frame seconds since; before any
    // came, the local clock.
    const ServerCalendar& kCalendar = ServerCalendar::Instance();
    // The local clock serves only until the calendar has been set.
    std::int64_t iNow = static_cast<std::int64_t>(std::time(nullptr));
    if (kCalendar.IsSet()) {
        // Adds the whole seconds elapsed since the calendar arrived. If it read 20:28:00 at frame
        // time 100.0 and fNow is 110.7, the time is 20:28:10; with an end of 20:30:00, 110 seconds
        // remain.
        iNow = VoteCalendarSeconds(kCalendar.GetFields().data()) +
               static_cast<std::int64_t>(fNow - kCalendar.GetArrivalFrameTime());
    }
    const std::int64_t iRemaining = VoteCalendarSeconds(m_aiEndTime.data()) - iNow;
    // Zero already counts as over, so the text never shows 0 or a negative number.
    if (iRemaining <= 0) {
        Close();
        return;
    }
    if (m_pkTimerText) {
        m_pkTimerText->SetText(FormatChecked(VoteText2(kRemainingText), {static_cast<int>(iRemaining)}).c_str());
    }
}

void VoteWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    if (!IsOpenOnScreen()) {
        return;
    }
    // Escape closes the vote and does nothing else this frame.
    if (GameFrameWork* pkGame = Game(); pkGame && pkGame->IsEscapeToGame()) {
        pkGame->SetEscapeToGame(false);
        Close();
        return;
    }
    // Runs last, since it may close the window.
    UpdateTimer(fTime);
}
