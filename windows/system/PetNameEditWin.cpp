/*
 * Asks for a pet's name in an entry dialog and reports the outcome to its owner by message. Update
 * keeps OK in step with the length of the text, and OnCommand checks the text again before it
 * closes the window. The typed name stays in the field after closing, so the owner can still read
 * it when the message comes; the next OnOpen empties it.
 */
#include "windows/system/PetNameEditWin.h"

#include "data/TextData.h"
#include "data/TextFilterTable.h"
#include "platform/TextEditModel.h"
#include "ui/DialogLayout.h"
#include "ui/EditWin.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"

#include <cstring>

namespace {

// Enter and Tab stay in the field; Escape is left to the window manager.
constexpr int kPetNameKeys = 3;
constexpr int kPetInfoAlign = 0;

} // namespace

PetNameEditWin::~PetNameEditWin() = default;

PetNameEditWin* PetNameEditWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<PetNameEditWin>(
        [&](PetNameEditWin& kWin) { return kWin.Create(pkOwner); });
}

bool PetNameEditWin::Create(IDirectMessenger* pkOwner) {
    EntryDialogNames kNames;
    kNames.m_pcWindowName = "PetNameEditWin";
    kNames.m_pcOkLabel = TextData3::GetText(kOkText3);
    kNames.m_pcCancelLabel = TextData3::GetText(kCancelText3);
    if (!BuildEntryDialog(*this, pkOwner, platform::WS_CHILD_VISIBLE, kMaxNameBytes, kPetNameKeys,
                          m_spEdit, m_aspLines, kNames)) {
        return false;
    }
    // The dialog builder hands back the field and the lines but not the buttons, so OK is found
    // among the children by its command id.
    std::int32_t index = 0;
    while (RkWin* pkChild = GetNextChildWin(index)) {
        if (auto* pkButton = NiDynamicCast<RkWinBut>(pkChild);
            pkButton && pkButton->GetCommandId() == CMD_OK) {
            m_pkOk = pkButton;
            break;
        }
    }
    if (m_aspLines[0]) {
        m_aspLines[0]->SetAlign(kPetInfoAlign);
        m_aspLines[0]->SetText(TextData3::GetText(kInfoText3));
    }
    return true;
}

const char* PetNameEditWin::GetTypedName() const {
    return m_spEdit ? m_spEdit->GetText() : nullptr;
}

void PetNameEditWin::SetTypedName(const char* pcText) {
    if (m_spEdit) {
        m_spEdit->SetTextAtEnd(pcText ? pcText : "");
        m_spEdit->TakeFocus();
    }
}

void PetNameEditWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    if (m_pkOk && m_spEdit) {
        const char* pcName = m_spEdit->GetText();
        // The length counts bytes, not characters: "Rex" leaves OK disabled, "Rexy" enables it.
        // The bad-name filter runs only when OK is pressed.
        m_pkOk->Enable(pcName && std::strlen(pcName) >= kMinNameBytes);
    }
}

void PetNameEditWin::OnOpen() {
    RkWinFrame::OnOpen();
    if (m_spEdit) {
        m_spEdit->SetText("");
        m_spEdit->TakeFocus();
    }
}

void PetNameEditWin::OnClose() {
    if (m_spEdit) {
        m_spEdit->DropFocus(true);
    }
    RkWinFrame::OnClose();
}

void PetNameEditWin::CloseWith(std::uint32_t uiMessage) {
    // The reference keeps the window alive through the close, because Send still needs it
    // afterwards.
    NiPointer<RkWin> spHold = this;
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->Close(this);
    }
    Send(uiMessage, nullptr, ROUTE_UP);
}

void PetNameEditWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_OK: {
        // Without a field there is no name to give: OK does nothing.
        const char* pcName = GetTypedName();
        // A short or filtered name leaves the window open with its text, so the player can correct
        // it.
        if (!pcName || std::strlen(pcName) < kMinNameBytes || IsBadName(pcName)) {
            return;
        }
        CloseWith(kNamedMessage);
        return;
    }
    case CMD_CANCEL:
        CloseWith(kCancelledMessage);
        return;
    default:
        RkWinFrame::OnCommand(iId, data);
        return;
    }
}
