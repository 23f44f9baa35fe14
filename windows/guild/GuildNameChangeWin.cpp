/*
 * Builds and runs a small dialog that takes one new guild name and hands it to a stored callback.
 * New makes the window through Create, and Open adds the title and shows it through the window
 * manager; the message and the callback are set on the window that Open returns. Button commands
 * arrive in OnCommand, where confirming runs Submit, which puts the text through the slander
 * filter before the callback sees it. Cancelling and a completed Submit both end the dialog by
 * posting EVENT_DESTROY to itself.
 */
#include "windows/guild/GuildNameChangeWin.h"

#include "data/TextData.h"
#include "data/TextFilterTable.h"
#include "game/GameFrameWork.h"
#include "ui/EditWin.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UiServices.h"
#include "windows/guild/GuildDialogLayout.h"

#include <cstring>

namespace {

constexpr std::uint32_t kGuildNameEditStyle = 0x50000000;

} // namespace

GuildNameChangeWin::~GuildNameChangeWin() = default;

GuildNameChangeWin* GuildNameChangeWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GuildNameChangeWin>(pkOwner);
}

// Only the layout and its "Frame" are required. The title, message and name field may come back
// null, so whatever uses them later tests the pointer first.
bool GuildNameChangeWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout("Game\\GuildChangeName.nif", spLayout) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "GuildNameChangeWin")) {
        return false;
    }
    UIUtil kBuilder;
    GuildDialogBuilder(kBuilder, spLayout, this);
    const GuildDialogButtons kButtons =
        BuildGuildDialogControls(kBuilder, CMD_SUBMIT, CMD_CANCEL, CMD_HELP, kOkCaption, kCancelCaption);
    m_pCloseBut = kButtons.m_pkClose;
    m_pOkBut = kButtons.m_pkOk;
    m_pCancelBut = kButtons.m_pkCancel;
    m_pTitle = GuildDialogText(kBuilder, "WinTitle", "");
    m_pMessage = GuildDialogText(kBuilder, "Text01", "");
    m_pNameEdit = kBuilder.CreateEditBox("Panel03", kMaxNameLength, kGuildNameEditStyle, nullptr, false);
    if (m_pNameEdit) {
        m_pNameEdit->TakeFocus();
    }
    CentreGuildDialog(this);
    return true;
}

GuildNameChangeWin* GuildNameChangeWin::Open(const char* pcTitle) {
    GuildNameChangeWin* pkWin = New(nullptr);
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    if (!pkWin || !pkManager) {
        return nullptr;
    }
    pkWin->SetTitle(pcTitle);
    pkManager->Open(pkWin);
    return pkWin;
}

void GuildNameChangeWin::SetTitle(const char* pcTitle) {
    if (m_pTitle) {
        m_pTitle->SetText(pcTitle ? pcTitle : "");
    }
}

void GuildNameChangeWin::SetMessage(const char* pcText) {
    if (m_pMessage) {
        m_pMessage->SetText(pcText ? pcText : "");
    }
}

const char* GuildNameChangeWin::GetTitle() const {
    return m_pTitle ? m_pTitle->GetText() : nullptr;
}

const char* GuildNameChangeWin::GetMessage() const {
    return m_pMessage ? m_pMessage->GetText() : nullptr;
}

void GuildNameChangeWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_SUBMIT:
        Submit();
        break;
    case CMD_CANCEL:
        PostEvent(this, EVENT_DESTROY, 0, 0);
        break;
    case CMD_HELP:
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            pkGame->ShowPlayGuide("GuildChangeName");
        }
        break;
    default:
        break;
    }
}

// Without a callback nobody takes the name, so the filter is skipped and the dialog just goes. A
// missing or empty field reaches the callback as an empty string; it is not refused here.
void GuildNameChangeWin::Submit() {
    if (m_fnOnName) {
        const char* pcEntered = m_pNameEdit ? m_pNameEdit->GetText() : nullptr;
        // The copy keeps the entered text apart from the edit box while the filter and the
        // callback run.
        const std::string kName = pcEntered ? pcEntered : "";
        const char* pcFiltered = FilterSlanderText(kName.c_str());
        // The filter's verdict is read by comparing its result with the input: one changed byte
        // refuses the name, while a null result counts as unchanged.
        if (pcFiltered && kName != pcFiltered) {
            if (const auto& kShow = GetUiServices().m_kShowSystemMessage) {
                kShow(TextData::GetText(kSlanderText));
            }
            // Leaving before the destroy event keeps the dialog and its text, so the player can
            // correct the name.
            return;
        }
        m_fnOnName(kName);
    }
    PostEvent(this, EVENT_DESTROY, 0, 0);
}
