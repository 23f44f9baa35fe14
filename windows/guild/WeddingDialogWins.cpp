/*
 * Builds and runs four wedding dialogs: one to write a proposal, one to answer it, one that shows
 * the answer and one to enter the wedding. Each Create lets BuildWeddingDialog make the frame and
 * the common controls from a layout, then adds its own texts, boxes and buttons and centres the
 * window. SetProposal, SetResult and SetEntry unpack message bodies into those controls, so they
 * do their work after Create. Button presses arrive in OnCommand, and the requests go to the zone
 * server through NetMgr. The answer dialog keeps the proposer's handle from SetProposal and sends
 * it back in Answer, so the proposal has to be set first.
 */
#include "windows/guild/WeddingDialogWins.h"

#include "actors/MainChar.h"
#include "app/NetMgr.h"
#include "data/ByteFields.h"
#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "data/TextFilterTable.h"
#include "game/GameFrameWork.h"
#include "ui/EditWin.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/guild/GuildListParts.h"
#include "windows/guild/WeddingTask.h"

#include <cstring>
#include <string>

namespace {

// The three requests below all go out under this department number: 79 from SendProposal, 81 from
// Answer and 88 from the entry dialog's enter button.
constexpr std::uint32_t kWeddingDepartment = 8;
constexpr std::uint32_t kProposalRequest = 79;
constexpr std::uint32_t kAnswerRequest = 81;
constexpr std::uint32_t kEnterRequest = 88;
constexpr int kWeddingLabelAlign = 4;  // left, centred up and down
constexpr int kWeddingTitleAlign = 1;  // centred across
constexpr int kWeddingValueAlign = 5;  // centred both ways
constexpr std::int32_t kWeddingEditFont = 0;
constexpr int kWeddingNativeIme = 1;
constexpr std::size_t kResultMessageLength = 128;

// A missing text becomes an empty string, so callers can hand the result straight to a control or
// to FormatChecked without a null check.
const char* WeddingText(std::uint32_t uiId) {
    const char* text = TextData::GetText(uiId);
    return text ? text : "";
}

// What the four dialogs share: the layout, the frame under its name, the title, the panels
// and, where the dialog has them, the close and help buttons.
struct WeddingDialogDesc {
    const char* m_pcLayout;
    const char* m_pcName;
    std::uint32_t m_uiTitle;
    bool m_bClose;
    std::int32_t m_iHelp; // -1: none
};

// Lives for one Create call. The builder and the layout stay usable after BuildWeddingDialog so
// that the dialog can add its own controls, and m_iX and m_iY hold the frame's position in the
// layout, which WeddingEdit needs as well.
struct WeddingDialogParts {
    UIUtil m_kBuilder;
    NiNodePtr m_spLayout;
    std::int32_t m_iX = 0;
    std::int32_t m_iY = 0;
};

// Fills kParts and returns false when the layout, its title node or its frame node is missing, or
// when the frame can't be created. Create must then stop, because the builder has not been set up.
bool BuildWeddingDialog(RkWinFrame& kWin, IDirectMessenger* pkOwner, const WeddingDialogDesc& kDesc,
                        WeddingDialogParts& kParts) {
    std::int32_t w = 0, h = 0;
    // The order matters: the later tests use the loaded layout, and the frame is created last, so
    // a layout without a title or frame node fails before the window is touched.
    if (!RkWinFrame::LoadLayout(kDesc.m_pcLayout, kParts.m_spLayout) ||
        !kParts.m_spLayout->GetObjectByName("WinTitle") ||
        !GetLayoutNodeRect(kParts.m_spLayout, "Frame", kParts.m_iX, kParts.m_iY, w, h) ||
        !kWin.CreateFrameFromLayout(kParts.m_spLayout, "Frame", pkOwner, kDesc.m_pcName)) {
        return false;
    }
    UIUtil& kBuilder = kParts.m_kBuilder;
    kBuilder.SetLayout(kParts.m_spLayout);
    kBuilder.SetParent(&kWin);
    kBuilder.SetOrigin(kParts.m_iX, kParts.m_iY);
    for (const char* pcPanel : {"Theme", "Panel01", "Panel02", "Panel03"}) {
        // A panel that yields no sprite is skipped, so the four dialogs can share one list of
        // names.
        if (RkWinSpr* pkPanel = kBuilder.CreateSpr(pcPanel, nullptr)) {
            pkPanel->Enable(false);
        }
    }
    MakeGuildText(kBuilder, "WinTitle", WeddingText(kDesc.m_uiTitle), kGuildTitleFont, kWeddingTitleAlign);
    if (kDesc.m_bClose) {
        kBuilder.CreateCloseBut("ClsNor", "ClsClick", "ClsOver");
    }
    // The help button needs both a command id and its node in the layout. The id comes back
    // through the dialog's OnCommand; the entry dialog passes -1 and gets no button.
    if (kDesc.m_iHelp >= 0 && kParts.m_spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(kDesc.m_iHelp, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, nullptr);
    }
    return true;
}

// An edit box over the field node, taking the native input method; null without the node.
EditWin* WeddingEdit(RkWinFrame& kWin, const WeddingDialogParts& kParts, const char* pcNode, std::uint32_t uiStyle,
                     std::size_t uiLength) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(kParts.m_spLayout, pcNode, x, y, w, h)) {
        return nullptr;
    }
    // Node positions are in layout coordinates while the box is placed inside the window, so the
    // frame's origin is taken off. With the frame at (100, 50) and the field at (120, 90), the box
    // lands at (20, 40).
    EditWin* pkEdit = EditWin::New(x - kParts.m_iX, y - kParts.m_iY, w, h, &kWin, uiStyle,
                                   static_cast<std::int32_t>(uiLength), 0, false, kWeddingEditFont, true);
    if (pkEdit) {
        pkEdit->SetImeNative(kWeddingNativeIme);
    }
    return pkEdit;
}

void CentreWeddingDialog(RkWinFrame& kWin) {
    kWin.AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
}

void CloseWeddingDialog(RkWin* pkWin) {
    if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
        pkMgr->Close(pkWin);
    }
}

void ShowWeddingGuide(const char* pcName) {
    if (GameFrameWork* pkGame = GameFrameWork::Find()) {
        pkGame->ShowPlayGuide(pcName);
    }
}

// The box's text through the chat filter; empty when there is no text to send.
std::string FilteredWeddingText(EditWin* pkEdit) {
    // A missing box, a null text and an empty text all end as an empty string, which SendProposal
    // and Answer take as the sign to send nothing.
    const char* pcText = pkEdit ? pkEdit->GetText() : nullptr;
    if (!pcText || !*pcText) {
        return std::string();
    }
    const char* pcFiltered = FilterSlanderText(pcText);
    // A null from the filter also counts as no text. The result is copied into a string of its
    // own, so it doesn't depend on the filter's buffer.
    return pcFiltered ? std::string(pcFiltered) : std::string();
}

// The text is a format with one argument, the name looked up from the character's handle.
std::string NamedWeddingText(std::uint32_t uiId, std::uint16_t usHandle) {
    return FormatChecked(WeddingText(uiId), {FormatArg(WeddingCharName(usHandle))});
}

// The null test is needed because WeddingEdit returns null when the layout lacks the field node,
// and Create still succeeds in that case.
void SetEditText(EditWin* pkEdit, const std::string& kText) {
    if (pkEdit) {
        pkEdit->SetText(kText.c_str());
    }
}

} // namespace

// ---- WeddingProposeInputWin ---------------------------------------------------------------

WeddingProposeInputWin* WeddingProposeInputWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<WeddingProposeInputWin>(pkOwner);
}

bool WeddingProposeInputWin::Create(IDirectMessenger* pkOwner) {
    WeddingDialogParts kParts;
    if (!BuildWeddingDialog(*this, pkOwner,
                            {"Game\\WeddingProposeInput.nif", "WeddingProposeInputWin", 0x84C0B9CA, true, CMD_HELP},
                            kParts)) {
        return false;
    }
    MakeGuildText(kParts.m_kBuilder, "Text01", WeddingText(0x20440A48), kGuildTextFont, kWeddingLabelAlign);
    // The box gets the same length constant that sizes the text part of the request body in
    // SendProposal, so the two change together.
    m_pkProposalEdit =
        WeddingEdit(*this, kParts, "Text01_Field", EditWin::STYLE_MULTILINE, WeddingTask::kTextSize);
    MakeGuildButton(kParts.m_kBuilder, CMD_SEND, "Btn01", WeddingText(0xA6BE8DE4));
    CentreWeddingDialog(*this);
    return true;
}

// Empties the box on each opening, so an earlier draft doesn't show up again.
void WeddingProposeInputWin::OnOpen() {
    RkWinFrame::OnOpen();
    SetEditText(m_pkProposalEdit, std::string());
}

void WeddingProposeInputWin::OnCommand(std::int32_t iId, std::intptr_t) {
    if (iId == CMD_SEND) {
        SendProposal();
    } else if (iId == CMD_HELP) {
        ShowWeddingGuide("WeddingProposeInput");
    }
}

// Without text the dialog stays open and nothing is sent. With text it closes either way: after
// sending when a character is targeted, or after posting a notice when none is.
void WeddingProposeInputWin::SendProposal() {
    const std::string kText = FilteredWeddingText(m_pkProposalEdit);
    if (kText.empty()) {
        return;
    }
    // The target is read when the button is pressed, not when the dialog opens, so the proposal
    // goes to whoever is selected at that moment.
    const Char* pkTarget = g_pkMainChar ? g_pkMainChar->GetTargetChar() : nullptr;
    if (pkTarget) {
        // The handle takes bytes 0 and 1 and the text starts at byte 2. The whole array is sent
        // whatever the text's length, and the zero fill keeps the unused tail defined.
        std::uint8_t body[2 + WeddingTask::kTextSize] = {};
        PutU16(body, pkTarget->GetHandle());
        PutWeddingText(body + 2, kText.c_str());
        NetMgr::Instance().SendToZone(kWeddingDepartment, kProposalRequest, body, sizeof(body));
    } else {
        WeddingTask::PostText(WeddingText(kNoTargetText));
    }
    CloseWeddingDialog(this);
}

// ---- WeddingProposeOutputWin --------------------------------------------------------------

WeddingProposeOutputWin* WeddingProposeOutputWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<WeddingProposeOutputWin>(pkOwner);
}

bool WeddingProposeOutputWin::Create(IDirectMessenger* pkOwner) {
    WeddingDialogParts kParts;
    // No close button: the proposal is answered one way or the other.
    if (!BuildWeddingDialog(*this, pkOwner,
                            {"Game\\WeddingProposeOutput.nif", "WeddingProposeOutputWin", 0x84C0B9CA, false, CMD_HELP},
                            kParts)) {
        return false;
    }
    UIUtil& kBuilder = kParts.m_kBuilder;
    // Created empty; SetProposal writes the line with the proposer's name into it.
    m_pkProposerLine = MakeGuildText(kBuilder, "Text01", "", kGuildTextFont, kWeddingLabelAlign);
    m_pkProposalEdit =
        WeddingEdit(*this, kParts, "Text01_Field", EditWin::STYLE_MULTILINE, WeddingTask::kTextSize);
    MakeGuildText(kBuilder, "Text02", WeddingText(0x020ADDDE), kGuildTextFont, kWeddingLabelAlign);
    m_pkAnswerEdit = WeddingEdit(*this, kParts, "Text02_Field", EditWin::STYLE_PLAIN, kAnswerLength);
    MakeGuildButton(kBuilder, CMD_ACCEPT, "Btn01", WeddingText(0xDD03DFE0));
    MakeGuildButton(kBuilder, CMD_DECLINE, "Btn02", WeddingText(0xFC131F1F));
    CentreWeddingDialog(*this);
    return true;
}

void WeddingProposeOutputWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_ACCEPT:
        Accept();
        break;
    case CMD_DECLINE:
        Decline();
        break;
    case CMD_HELP:
        ShowWeddingGuide("WeddingProposeOutput");
        break;
    default:
        break;
    }
}

// The body holds the proposer's handle at 0 and the proposal text from 2 on. If the handle can't
// be read, the dialog keeps what it showed before.
void WeddingProposeOutputWin::SetProposal(const std::uint8_t* pucBody, std::size_t uiLength) {
    const MessageReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    if (!kReader.U16(0, usHandle)) {
        return;
    }
    // Kept for Answer, which addresses its reply with this handle.
    m_usProposer = usHandle;
    if (m_pkProposerLine) {
        m_pkProposerLine->SetText(NamedWeddingText(0x1F64505F, usHandle).c_str());
    }
    // The subtraction is unsigned and would wrap on a body shorter than two bytes; the handle read
    // above has to succeed first.
    SetEditText(m_pkProposalEdit, ReadWeddingText(pucBody + 2, uiLength - 2));
    // Clears any answer typed for an earlier proposal.
    SetEditText(m_pkAnswerEdit, std::string());
}

// Accepting and declining both need some text: with an empty box nothing is sent and the dialog
// stays open.
void WeddingProposeOutputWin::Answer(bool bAccept) {
    const std::string kText = FilteredWeddingText(m_pkAnswerEdit);
    if (kText.empty()) {
        return;
    }
    // Bytes 0 and 1 hold the proposer's handle, byte 2 is 1 for yes or 0 for no, and the text
    // starts at 3. As with the proposal, the full size is sent.
    std::uint8_t body[3 + WeddingTask::kTextSize] = {};
    PutU16(body, m_usProposer);
    body[2] = bAccept ? 1 : 0;
    PutWeddingText(body + 3, kText.c_str());
    NetMgr::Instance().SendToZone(kWeddingDepartment, kAnswerRequest, body, sizeof(body));
    CloseWeddingDialog(this);
}

// ---- WeddingProposeResultWin --------------------------------------------------------------

WeddingProposeResultWin* WeddingProposeResultWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<WeddingProposeResultWin>(pkOwner);
}

bool WeddingProposeResultWin::Create(IDirectMessenger* pkOwner) {
    WeddingDialogParts kParts;
    if (!BuildWeddingDialog(*this, pkOwner,
                            {"Game\\WeddingProposeResult.nif", "WeddingProposeResultWin", 0x94C274D7, true, CMD_HELP},
                            kParts)) {
        return false;
    }
    UIUtil& kBuilder = kParts.m_kBuilder;
    MakeGuildText(kBuilder, "Text02", WeddingText(0x020ADDDE), kGuildTextFont, kWeddingLabelAlign);
    // Here the answer goes into a plain text control, while the composed result message goes into
    // the edit box created next.
    m_pkAnswerText = MakeGuildText(kBuilder, "Text02_Field", "", kGuildTextFont, kWeddingLabelAlign);
    m_pkMessageEdit = WeddingEdit(*this, kParts, "Text01_Field", EditWin::STYLE_MULTILINE, kResultMessageLength);
    MakeGuildButton(kBuilder, CMD_CLOSE, "Btn01", WeddingText(0xA6BE8DE4));
    CentreWeddingDialog(*this);
    return true;
}

void WeddingProposeResultWin::OnCommand(std::int32_t iId, std::intptr_t) {
    if (iId == CMD_CLOSE) {
        CloseWeddingDialog(this);
    } else if (iId == CMD_HELP) {
        ShowWeddingGuide("WeddingProposeResult");
    }
}

// The body holds a handle at 0, the result at 2 and the answer text from 4 on. Both numbers are
// read before any control changes, so a body that is too short leaves the dialog as it was.
void WeddingProposeResultWin::SetResult(const std::uint8_t* pucBody, std::size_t uiLength) {
    const MessageReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    std::uint16_t usResult = 0;
    if (!kReader.U16(0, usHandle) || !kReader.U16(2, usResult)) {
        return;
    }
    if (m_pkAnswerText) {
        m_pkAnswerText->SetText(ReadWeddingText(pucBody + 4, uiLength - 4).c_str());
    }
    // Any result other than kAnswerAccepted shows the declined text. The chosen text is then
    // completed with the name behind the handle.
    const std::uint32_t uiText = usResult == WeddingTask::kAnswerAccepted ? kAcceptedText : kDeclinedText;
    SetEditText(m_pkMessageEdit, NamedWeddingText(uiText, usHandle));
}

// ---- WeddingEntryWin ----------------------------------------------------------------------

WeddingEntryWin* WeddingEntryWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<WeddingEntryWin>(pkOwner);
}

bool WeddingEntryWin::Create(IDirectMessenger* pkOwner) {
    WeddingDialogParts kParts;
    if (!BuildWeddingDialog(*this, pkOwner, {"Game\\WeddingEntry.nif", "WeddingEntryWin", 0xE3FEFE20, true, -1},
                            kParts)) {
        return false;
    }
    UIUtil& kBuilder = kParts.m_kBuilder;
    const std::uint32_t labels[kValueCount] = {0x2D51287F, 0xDE02D6EB, 0x274B5F5B, 0x86E6B8C0};
    for (int i = 0; i < kValueCount; ++i) {
        // Index 0 gives the label node "Text01" and the value node "Text01_Field", and so on. The
        // order of m_apkValue matters to SetEntry, which puts names in slots 0 and 1 and times in
        // 2 and 3.
        const std::string kLabel = "Text0" + std::to_string(i + 1);
        MakeGuildText(kBuilder, kLabel.c_str(), WeddingText(labels[i]), kGuildTextFont, kWeddingLabelAlign);
        m_apkValue[i] =
            MakeGuildText(kBuilder, (kLabel + "_Field").c_str(), "", kGuildTextFont, kWeddingValueAlign);
    }
    MakeGuildText(kBuilder, "Text05", WeddingText(0x759FEBE9), kGuildTextFont, kWeddingValueAlign);
    MakeGuildButton(kBuilder, CMD_ENTER, "Btn01", WeddingText(0xE71DE12C));
    MakeGuildButton(kBuilder, CMD_CANCEL, "Btn02", WeddingText(0xDF01DB26));
    CentreWeddingDialog(*this);
    return true;
}

void WeddingEntryWin::OnCommand(std::int32_t iId, std::intptr_t) {
    if (iId == CMD_ENTER) {
        // The request has no body, and the dialog closes at once without waiting for a reply.
        NetMgr::Instance().SendToZone(kWeddingDepartment, kEnterRequest, nullptr, 0);
        CloseWeddingDialog(this);
    } else if (iId == CMD_CANCEL) {
        CloseWeddingDialog(this);
    }
}

// Each pass fills one name and one time: pass 0 takes the name at 2 into slot 0 and the time at 66
// into slot 2, pass 1 the name at 22 into slot 1 and the time at 102 into slot 3.
void WeddingEntryWin::SetEntry(const std::uint8_t* pucBody, std::size_t uiLength) {
    // Names at 2 and 22, times at 66 and 102 (the third, at 138, is only checked).
    constexpr std::size_t kNameAt[2] = {2, 22};
    constexpr std::size_t kTimeAt[2] = {66, 102};
    const MessageReader kReader(pucBody, uiLength);
    for (int i = 0; i < 2; ++i) {
        const auto* pcName = reinterpret_cast<const char*>(kReader.At(kNameAt[i], WEDDING_INFO::kNameSize));
        // The length is bounded by the field size because a name that fills its field has no
        // terminator. A name that can't be read becomes empty.
        const std::string kName = pcName ? std::string(pcName, strnlen(pcName, WEDDING_INFO::kNameSize)) : "";
        if (m_apkValue[i]) {
            m_apkValue[i]->SetText(kName.c_str());
        }
        std::string kTime;
        // One time takes 36 bytes, so the first runs from 66 up to the second at 102. If it can't
        // be read, kTime stays empty and the control is cleared instead of keeping an old value.
        const std::uint8_t* pucTime = kReader.At(kTimeAt[i], 36);
        if (pucTime) {
            FormatWeddingTime(pucTime, kTime);
        }
        if (m_apkValue[2 + i]) {
            m_apkValue[2 + i]->SetText(kTime.c_str());
        }
    }
}
