/*
 * Runs one form in two modes: in MODE_NEW the boxes take a report and OK sends it, in MODE_SHOWN a
 * state line replaces the text box and OK withdraws the report by number. Create builds every
 * control once from the layout, and the Show methods then rearrange them as the game's replies
 * arrive. SetMode empties the boxes and resets the state line, so these methods call it before
 * they fill in a number, a state or a text. Controls that could not be built stay null, and the
 * setters pass over them.
 */
#include "windows/system/ReportWin.h"

#include "game/ChatLogView.h"
#include "game/GameFrameWork.h"
#include "ui/EditWin.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/MsgBox.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/system/SystemWinText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr std::uint32_t kReportTexture = 4;
constexpr std::uint32_t kReportStylePlain = 0x50000000;             // WS_CHILD | WS_VISIBLE
constexpr std::uint32_t kReportStyleMultiline = kReportStylePlain | 0x0004; // ES_MULTILINE
// Of Enter, Tab and Escape the boxes take Escape only.
constexpr std::int32_t kReportBoxKeys = 4;
constexpr std::int32_t kReportBoxFont = 0;
constexpr int kReportStateFont = 6;
constexpr int kReportLabelAlign = 4;
constexpr int kReportExplanationSpacing = 5;
constexpr std::int32_t kReportRefusalStyle = 1;
constexpr std::uint8_t kReportWaiting = 0;
constexpr std::uint8_t kReportTaken = 1;
constexpr std::uint8_t kReportHandled = 2;

// A missing box and a null text both read as empty, so Submit can look at the first character
// without further checks.
const char* ReportBoxText(EditWin* pkBox) {
    const char* pcText = pkBox ? pkBox->GetText() : nullptr;
    return pcText ? pcText : "";
}

// A multi-line box over the node's rectangle, after the node's picture.
EditWin* ReportTextBox(UIUtil& kBuilder, NiNode* pkLayout, const char* pcNode, std::int32_t fx,
                       std::int32_t fy, RkWin* pkParent, NiSourceTexture* pkTexture) {
    kBuilder.CreateSpr(pcNode, pkTexture);
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(pkLayout, pcNode, x, y, w, h)) {
        return nullptr;
    }
    // Layout places are absolute while a child's place is relative to the frame: a node at x 120
    // in a frame at x 100 gives 20.
    return EditWin::New(x - fx, y - fy, w, h, pkParent, kReportStyleMultiline, ReportWin::kTextChars,
                        kReportBoxKeys, false, kReportBoxFont, true);
}

void ShowReportWin(RkWin* pkWin, bool bShow) {
    if (pkWin) {
        pkWin->Show(bShow);
    }
}

} // namespace

ReportWin::~ReportWin() = default;

ReportWin* ReportWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<ReportWin>(pkOwner);
}

bool ReportWin::Create(IDirectMessenger* pkOwner) {
    NiSourceTexture* pkTexture = GetInterfaceTexture(kReportTexture);
    NiNodePtr spLayout;
    if (!pkTexture || !LoadLayout(kLayoutFile, spLayout)) {
        return false;
    }
    // The places first: building the frame moves its node's quads.
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h)) {
        return false;
    }
    // Each text node is looked up before anything is built, so a layout without one of them fails
    // here and leaves no half-made window. The sizes found are not used; x, y, w and h only
    // receive them.
    for (const char* pcNode : {"WinTitle", "CharName", "ReportText", "ReportType", "ReportInfo", "ReportProcess"}) {
        std::int32_t x = 0, y = 0;
        if (!GetLayoutNodeRect(spLayout, pcNode, x, y, w, h)) {
            return false;
        }
    }
    if (!CreateFrameFromLayout(spLayout, "Frame", pkOwner, "ReportWin", pkTexture)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    AddLayoutSprite(spLayout, "Theme", 0, GetInterfaceTexture(19));
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, pkTexture);
    // The help button is optional: a layout without its node still gives a working form.
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, pkTexture);
    }
    if (RkWinSpr* pkPanel = kBuilder.CreateSpr("Panel01", pkTexture)) {
        pkPanel->Enable(false);
    }
    NewTextOverNode(spLayout, "WinTitle", fx, fy, this, SystemText(kTitleText), kCaptionAlignTitle,
                    kCaptionYellow);
    m_pkNameLabel = NewTextOverNode(spLayout, "CharName", fx, fy, this, SystemText(kNameLabelText),
                                    kReportLabelAlign, kCaptionWhite);
    // Created empty because FitText lays the explanation out itself, with its own line spacing.
    if (RkWinText* pkExplanation = NewTextOverNode(spLayout, "ReportText", fx, fy, this, "",
                                                   kCaptionAlignTitle, kCaptionWhite)) {
        pkExplanation->FitText(SystemText(kExplanationText), kReportExplanationSpacing);
    }
    // The name box stands two pixels lower than its node.
    kBuilder.SetOrigin(fx, fy - 2);
    // The origin is subtracted from the node's place, so an origin two smaller puts the box two
    // lower: a node at y 150 in a frame at y 100 lands at 52 instead of 50. The origin is put back
    // right after, or the later controls would shift too.
    m_pkNameBox = kBuilder.CreateEditBox("CharNameInput", kNameChars, kReportStylePlain, pkTexture, false);
    kBuilder.SetOrigin(fx, fy);
    m_pkTextBox = ReportTextBox(kBuilder, spLayout, "ReportInfoInput", fx, fy, this, pkTexture);
    NewTextOverNode(spLayout, "ReportType", fx, fy, this, SystemText(kReasonLabelText), kReportLabelAlign,
                    kCaptionWhite);
    m_pkReasonBox = ReportTextBox(kBuilder, spLayout, "ReportTypeInput", fx, fy, this, pkTexture);
    NewTextOverNode(spLayout, "ReportInfo", fx, fy, this, SystemText(kTextLabelText), kReportLabelAlign,
                    kCaptionWhite);
    m_pkStateLine = NewTextOverNode(spLayout, "ReportProcess", fx, fy, this, "", kReportLabelAlign,
                                    kCaptionWhite);
    if (m_pkStateLine) {
        m_pkStateLine->SetFont(GetFontByIndex(kReportStateFont));
        // Hidden at first to match m_iMode, which starts as MODE_NEW.
        m_pkStateLine->Show(false);
    }
    m_pkOk = NewCaptionedButton(kBuilder, CMD_OK, "Ok", "Click", "Over", kSendText);
    // Kept apart from the button because the caption changes between sending and withdrawing, and
    // ShowOk has to switch both.
    m_pkOkLabel = FirstTextChild(m_pkOk);
    NewCaptionedButton(kBuilder, CMD_CANCEL, "Cancel", "Click", "Over", kCancelText);
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

void ReportWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_OK:
        Submit();
        break;
    case CMD_CANCEL:
    case CMD_CLOSE:
        // Cancel and the close button only ask for the window to close. Nothing is sent, and a
        // pending report stays as it is.
        RkWin::PostEvent(this, RkWin::EVENT_CLOSE, 0, 0);
        break;
    case CMD_HELP:
        if (auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork)) {
            pkGame->ShowPlayGuide("ReportWin");
        }
        break;
    default:
        break;
    }
}

void ReportWin::OnClose() {
    // A hidden box must not keep the keyboard.
    for (EditWin* pkBox : {m_pkNameBox, m_pkReasonBox, m_pkTextBox}) {
        if (pkBox) {
            pkBox->DropFocus(true);
        }
    }
}

// ---- the form -------------------------------------------------------------------------------

void ReportWin::SetMode(std::int32_t iMode) {
    m_iMode = iMode;
    // The name box is emptied as well, and it also holds the report number, so a caller that wants
    // the number shown must call SetNumber after this. The OK caption, the name label and the
    // enabled state of the text box are left for the caller to set.
    for (EditWin* pkBox : {m_pkNameBox, m_pkReasonBox, m_pkTextBox}) {
        if (pkBox) {
            pkBox->SetText("");
        }
    }
    const bool bNew = iMode == MODE_NEW;
    ShowReportWin(m_pkTextBox, bNew);
    ShowReportWin(m_pkStateLine, !bNew);
    if (!bNew) {
        // A general text that callers replace with a more exact one after SetMode returns.
        SetStateText(SystemText(kStateShownText));
    }
}

void ReportWin::SetNumber(std::uint32_t uiNumber) {
    // Submit withdraws by this value and not by what stands in the name box, so editing the box
    // cannot change which report is meant.
    m_uiNumber = uiNumber;
    if (m_pkNameBox) {
        char acNumber[16];
        // An int takes at most 11 characters, as in "-2147483648", so it fits in 16 with its
        // terminator.
        std::snprintf(acNumber, sizeof(acNumber), "%i", static_cast<int>(uiNumber));
        m_pkNameBox->SetText(acNumber);
    }
}

void ReportWin::ShowOk(bool bShow) {
    ShowReportWin(m_pkOk, bShow);
    ShowReportWin(m_pkOkLabel, bShow);
}

void ReportWin::SetNameLabel(std::uint32_t uiText) {
    if (m_pkNameLabel) {
        m_pkNameLabel->SetText(SystemText(uiText));
    }
}

void ReportWin::SetStateText(const char* pcText) {
    if (m_pkStateLine) {
        m_pkStateLine->SetText(pcText ? pcText : "");
    }
}

void ReportWin::SetOkText(const char* pcText) {
    if (m_pkOkLabel) {
        m_pkOkLabel->SetText(pcText ? pcText : "");
    }
}

void ReportWin::SetReportText(const char* pcText) {
    if (m_pkTextBox) {
        m_pkTextBox->SetText(pcText ? pcText : "");
    }
}

void ReportWin::ShowAccepted(std::uint32_t uiNumber) {
    // The number overwrites the typed name in the same box, which is why the label changes along
    // with it.
    SetNumber(uiNumber);
    SetNameLabel(kNumberLabelText);
    SetStateText(SystemText(kStateTakenText));
    SetOkText(SystemText(kWithdrawText));
    if (m_pkTextBox) {
        m_pkTextBox->Enable(false);
    }
}

void ReportWin::ShowRejected() {
    // Comes first because SetMode writes its own state text, which would otherwise replace the
    // refusal.
    SetMode(MODE_SHOWN);
    SetStateText(SystemText(kStateRefusedText));
    SetNameLabel(kNameLabelText);
}

void ReportWin::ShowReportWithdrawn(std::uint32_t uiNumber) {
    SetMode(MODE_SHOWN);
    // Set after SetMode, which has just emptied the box that shows it.
    SetNumber(uiNumber);
}

void ReportWin::ShowReportRegistered(std::uint8_t ucState, const std::uint8_t* pucText, std::size_t uiSize) {
    // An earlier reply may have hidden OK, so it is shown again before the state decides.
    ShowOk(true);
    SetMode(MODE_SHOWN);
    // This reply carries no number; the one already held is written again because SetMode cleared
    // the box.
    SetNumber(m_uiNumber);
    SetNameLabel(kNumberLabelText);
    switch (ucState) {
    // Only a waiting report can be withdrawn, so this case keeps OK and gives it the withdraw
    // caption. The taken and handled cases hide it.
    case kReportWaiting:
        SetStateText(SystemText(kStateWaitingText));
        SetOkText(SystemText(kWithdrawText));
        break;
    case kReportTaken:
        ShowOk(false);
        SetStateText(SystemText(kStateTakenText));
        break;
    case kReportHandled:
        ShowOk(false);
        SetStateText(SystemText(kStateHandledText));
        break;
    default:
        break;
    }
    const char* pcStored = reinterpret_cast<const char*>(pucText);
    // The stored text may fill its field without a terminator, so the search stops at the given
    // size or at 128 bytes, whichever is smaller. Twenty bytes holding "spam" and zeros give 4
    // characters; 200 bytes without a zero give 128; a null pointer gives an empty text.
    const std::size_t uiHeld = pucText ? std::min(uiSize, kStoredTextSize) : 0;
    SetReportText(std::string(pcStored ? pcStored : "", pcStored ? strnlen(pcStored, uiHeld) : 0).c_str());
    if (m_pkTextBox) {
        m_pkTextBox->Enable(false);
    }
}

void ReportWin::ShowReportWriting() {
    ShowOk(true);
    SetMode(MODE_NEW);
    SetOkText(SystemText(kSendText));
    if (m_pkTextBox) {
        // Undoes the lock that ShowAccepted and ShowReportRegistered put on the text box.
        m_pkTextBox->Enable(true);
    }
    SetNameLabel(kNameLabelText);
}

void ReportWin::Submit() {
    auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
    // The mode alone decides what OK does; a withdrawal needs none of the box checks below.
    if (m_iMode != MODE_NEW) {
        if (pkGame) {
            pkGame->SendReportCancel(m_uiNumber);
        }
        return;
    }
    // Without a name box nothing happens at all, whereas a missing reason or text box counts as
    // empty and is refused below.
    if (!m_pkNameBox || !m_pkNameBox->GetText()) {
        return;
    }
    const char* pcName = ReportBoxText(m_pkNameBox);
    const char* pcText = ReportBoxText(m_pkTextBox);
    const char* pcReason = ReportBoxText(m_pkReasonBox);
    const struct {
        const char* m_pcText;
        std::uint32_t m_uiRefusal;
    } kBoxes[] = {{pcName, kNoNameText}, {pcReason, kNoReasonText}, {pcText, kNoReportText}};
    // Stops at the first empty box, so the player sees one message at a time: with reason and text
    // both empty, only the reason is asked for.
    for (const auto& kBox : kBoxes) {
        if (*kBox.m_pcText == '\0') {
            ShowMsgBox(kReportRefusalStyle, "%s", {FormatArg(SystemText(kBox.m_uiRefusal))});
            return;
        }
    }
    // Tested after the boxes, so an incomplete form is refused with its message even when the
    // owner is not the game.
    if (!pkGame) {
        return;
    }
    // The log the game masters read: the newest lines of the chat window.
    const auto* pkChat = ViewOf<IChatLogView>(pkGame->GetWin(GameWinSlot::ChatDisplayWin2));
    // The log is handed over before the request, which takes only the three typed texts. Without a
    // chat window it is set to empty, so no log from an earlier report remains.
    pkGame->SetReportText(pkChat ? pkChat->RecentChatText(kLogBytes).c_str() : "");
    // The three pointers come straight from the boxes, so the boxes must not be changed between
    // reading them and this call. The form stays open, and the game's reply changes it.
    pkGame->SendReportReq(pcName, pcReason, pcText);
}
