/*
 * Runs two small dialogs that collect a line of text and differ in how the answer travels.
 * InputBox sends its answer as a message while the text is still in the field, then posts its own
 * close or destruction according to its close mode. InputTextWin remembers a target and a command
 * in Open, and on confirmation posts that command without the text, leaving the target to fetch
 * it. In both, key notices from the field and button commands lead to the same confirming step,
 * and closing releases the field's focus.
 */
#include "ui/InputBox.h"

#include "data/TextData.h"
#include "ui/DialogLayout.h"
#include "ui/EditWin.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkEditWin.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"

#include <algorithm>

NiImplementRTTI(InputBox, RkWinFrame);
NiImplementRTTI(InputTextWin, RkWinFrame);

namespace {

constexpr std::int32_t kInputMaxLength = 16;

std::uint32_t InputSize(std::int32_t v) {
    // Layout sizes are signed; without the clamp a width of -5 would turn into 4294967291.
    return static_cast<std::uint32_t>(std::max(v, 0));
}

} // namespace

// --- InputBox -----------------------------------------------------------------------------

InputBox::InputBox() = default;
InputBox::~InputBox() = default;

InputBox* InputBox::New() {
    return NewRegisteredWindow<InputBox>([](InputBox& kBox) { return kBox.CreateInput(); });
}

EditWin* InputBox::GetEdit() const {
    return m_spEdit;
}

RkWinText* InputBox::GetPrompt() const {
    return m_spPrompt;
}

bool InputBox::CreateInput() {
    NiNodePtr spLayout;
    // The layout has to load before the frame can be cut from its "Panel01"; the short-circuit
    // keeps that order.
    if (!LoadLayout("Game\\AddFriendList.nif", spLayout) ||
        !CreateFrameFromLayout(spLayout, "Panel01", nullptr, "InputBox")) {
        return false;
    }
    AddDialogTheme(spLayout, this);
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    // A layout without the prompt's node fails the whole creation, whereas a prompt or field that
    // cannot be made is tolerated and tested for at each use.
    if (!GetLayoutNodeRect(spLayout, "TextBox", x, y, w, h)) {
        return false;
    }
    m_spPrompt = RkWinText::New(x, y, InputSize(w), InputSize(h), GetFontByIndex(0), this,
                                nullptr, 0);
    if (m_spPrompt) {
        // The prompt is display only, so it is disabled.
        m_spPrompt->Enable(false);
        m_spPrompt->SetAlign(RkTextGeometry::FORMAT_CENTRE);
        m_spPrompt->SetColor(NiColorA(1.0f, 1.0f, 0.0f, 1.0f));
    }
    AddDialogButton(spLayout, this, "BtnNor02", "BtnClick02", "BtnOver02", kOkCommand,
                    TextData::GetText(kDialogOkTextId));
    AddDialogButton(spLayout, this, "BtnNor03", "BtnClick03", "BtnOver03", kCancelCommand,
                    TextData::GetText(kDialogCancelTextId));
    UIUtil kBuilder;
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(0, 0);
    kBuilder.SetLayout(spLayout);
    // The builder takes the field's place from the layout node of this name, with this box as
    // parent set above.
    m_spEdit = kBuilder.CreateEditBox("InputBox", kInputMaxLength, EditWin::STYLE_PLAIN, nullptr,
                                      true);
    if (m_spEdit) {
        m_spEdit->SetText("");
        if (RkEditWin* pkControl = m_spEdit->GetEditControl()) {
            // Enter answers, Escape cancels; the text stays for the answer to carry.
            pkControl->SetFlags(RkEditWin::KEY_ENTER | RkEditWin::KEY_ESCAPE);
            pkControl->SetClearOnSubmit(false);
        }
    }
    return true;
}

void InputBox::SetText(const char* pcPrompt) {
    if (m_spPrompt) {
        m_spPrompt->SetText(pcPrompt);
    }
}

void InputBox::FocusEdit() {
    if (m_spEdit) {
        m_spEdit->TakeFocus();
    }
}

void InputBox::OnOpen() {
    RkWinFrame::OnOpen();
    if (m_spEdit) {
        // Emptied on each opening, so a reused box does not offer the previous answer.
        m_spEdit->ClearAll();
        m_spEdit->TakeFocus();
    }
}

// The base's close step is deliberately not called, which is what keeps the box silent on closing.
void InputBox::OnClose() {
    if (m_spEdit) {
        m_spEdit->DropFocus(true);
    }
}

void InputBox::OnEditNotify(std::int32_t a, std::intptr_t) {
    // Other notices are ignored, so a key that is neither of these two leaves the box waiting.
    if (a == RkEditWin::KEY_ENTER) {
        Accept();
    } else if (a == RkEditWin::KEY_ESCAPE) {
        Cancel();
    }
}

void InputBox::OnCommand(std::int32_t iId, std::intptr_t) {
    if (iId == kOkCommand) {
        Accept();
    } else if (iId == kCancelCommand) {
        Cancel();
    }
}

void InputBox::Accept() {
    Answer(0);
}

void InputBox::Cancel() {
    Answer(1);
}

void InputBox::Answer(std::int32_t iResult) {
    RkWinPtr spHold = this; // a listener may destroy the box
    InputBoxAnswer kAnswer;
    kAnswer.m_iResult = iResult;
    // The pointer refers to the field's text, not to a copy. A listener that needs the text after
    // the message must copy it, because the next opening empties the field.
    kAnswer.m_pcText = m_spEdit ? m_spEdit->GetText() : nullptr;
    Send(MSG_INPUT_ANSWER, &kAnswer, ROUTE_DOWN);
    // The mode is read after the message has gone out, so a listener can still change it with
    // SetCloseMode while it handles the answer. Both outcomes are posted rather than carried out
    // inside this call.
    if (m_iCloseMode == CLOSE_ON_ANSWER) {
        PostEvent(this, EVENT_CLOSE, 0, 0);
    } else if (m_iCloseMode == DESTROY_ON_ANSWER) {
        PostEvent(this, EVENT_DESTROY, 0, 0);
    }
}

// --- InputTextWin -------------------------------------------------------------------------

InputTextWin::InputTextWin() = default;
InputTextWin::~InputTextWin() = default;

InputTextWin* InputTextWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<InputTextWin>(
        [&](InputTextWin& kWin) { return kWin.CreateText(pkOwner); });
}

EditWin* InputTextWin::GetEdit() const {
    return m_spEdit;
}

RkWinText* InputTextWin::GetLine(int iIndex) const {
    return iIndex >= 0 && iIndex < kLineCount ? m_aspLines[iIndex].Get() : nullptr;
}

bool InputTextWin::CreateText(IDirectMessenger* pkOwner) {
    // The edit field and the line array are passed in for the shared builder to fill. Enter and
    // Tab are the submit keys, which OnEditNotify relies on.
    return BuildEntryDialog(*this, pkOwner, EditWin::STYLE_PLAIN, kInputMaxLength,
                            RkEditWin::KEY_ENTER | RkEditWin::KEY_TAB, m_spEdit, m_aspLines);
}

void InputTextWin::Open(RkWin* pkTarget, std::int32_t iCommand, const char* pcPrompt) {
    if (m_aspLines[0]) {
        m_aspLines[0]->SetText(pcPrompt);
    }
    if (m_spEdit) {
        m_spEdit->TakeFocus();
    }
    // Replaces the target and command of the previous use: one frame serves one request at a time.
    m_spTarget = pkTarget;
    m_iCommand = iCommand;
    if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
        pkMgr->DoModal(this);
    }
    CenterOnMouse(this);
}

void InputTextWin::Confirm() {
    // The close is queued ahead of the command, so the target must not expect the frame to be open
    // still. Nothing here clears the field, because the target reads it while handling the
    // command.
    PostEvent(this, EVENT_CLOSE, 0, 0);
    PostCommand(m_spTarget, m_iCommand, 0);
    // The close that follows takes the focus away again.
    if (m_spEdit) {
        m_spEdit->TakeFocus();
    }
}

void InputTextWin::OnEditNotify(std::int32_t, std::intptr_t) {
    // The key is not checked: the field was built to submit on Enter and Tab, and both mean OK.
    Confirm();
}

void InputTextWin::OnCommand(std::int32_t iId, std::intptr_t) {
    if (iId == kOkCommand) {
        Confirm();
    } else if (iId == kCancelCommand) {
        // Cancelling posts just the close; the target hears nothing.
        PostEvent(this, EVENT_CLOSE, 0, 0);
    }
}

void InputTextWin::OnClose() {
    // The field lets go of the focus first, while the frame has not yet gone through its own close
    // step.
    if (m_spEdit) {
        m_spEdit->DropFocus(true);
    }
    RkWinFrame::OnClose();
}
