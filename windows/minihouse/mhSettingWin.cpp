/*
 * Shows and edits one house's settings, leaving the controls to m_kForm and the tab strip to
 * m_kPage. Values come in through SetHouseSettings and SetLock, change through OnCommand, and
 * leave through Read, which sets them beside the house record. OnOpen takes the editing controls
 * away from anyone but the owner and OnClose gives them back, so one window serves both roles. OK
 * only opens a question, and the yes answer is addressed to the game framework rather than to this
 * window.
 */
#include "windows/minihouse/mhSettingWin.h"

#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/MiniHouseRecord.h"
#include "ui/ColumnBut.h"
#include "ui/EditWin.h"
#include "ui/MsgBox.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinText.h"
#include "world/FieldScene.h"

namespace {

constexpr std::int32_t kSettingConfirmStyle = 2;

const MiniHouseFormSpec kSettingFormSpec = {
    mhSettingWin::kLayoutFile, "mhSettingWin",          4,
    mhSettingWin::kTitleText,  false,                   mhSettingWin::CMD_OK,
    -1,                        mhSettingWin::CMD_LOCK,  mhSettingWin::CMD_OPTION,
    mhSettingWin::CMD_CLOSE,   mhSettingWin::CMD_HELP,
};

} // namespace

mhSettingWin::~mhSettingWin() = default;

mhSettingWin* mhSettingWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<mhSettingWin>(pkOwner);
}

// The form is built first because it hands back the layout from which the frame rectangle and the
// tab strip are then taken.
bool mhSettingWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!m_kForm.Build(*this, pkOwner, kSettingFormSpec, &spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h);
    m_kPage.BuildTabs(*this, spLayout, fx, fy, kOwnTab, false);
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 1.0f, 0.43f);
    return true;
}

// The role is looked up on each call, so a change of role shows at the next OnOpen or lock press
// and not on a window already open.
bool mhSettingWin::IsOwner() const {
    return FieldScene::Instance().GetMiniHouse().GetRole() == MiniHouseRoom::kRoleOwner;
}

void mhSettingWin::SetHouseSettings(const MiniHouseInfoValues& kValues) {
    m_kForm.SetTitle(kValues.m_kName.c_str());
    // Without the framework the greeting keeps its earlier text. The lock toggle is not set in
    // this method; that is SetLock's part.
    if (GameFrameWork* pkGame = MiniHousePage::Game(*this)) {
        m_kForm.SetGreeting(pkGame->GetMiniHouseRecord().m_kNotice.c_str());
    }
    m_kForm.SetToggle(MiniHouseForm::kOption, kValues.m_bCheck);
    m_kForm.SetPassword(kValues.m_kPassword.c_str());
    m_kForm.SetVisitors(kValues.m_kNumberText.c_str());
}

void mhSettingWin::SetLock(std::size_t uiToggle, bool bEnabled, bool bPressed) {
    m_kForm.SetToggle(uiToggle, bPressed);
    m_kForm.EnableToggle(uiToggle, bEnabled);
    EditWin* pkBox = m_kForm.GetPasswordBox();
    if (uiToggle != MiniHouseForm::kLock || !pkBox) {
        return;
    }
    // An enabled lock shows the box only while pressed. A disabled one only takes the focus away
    // and leaves the box shown or hidden as it was.
    if (bEnabled) {
        pkBox->Enable(true);
        pkBox->Show(bPressed);
    } else {
        pkBox->DropFocus(false);
    }
}

// Const for the window but not for the record, whose stored password is overwritten at the end.
void mhSettingWin::Read(MiniHouseSettings& kSettings, MiniHouseRecord& kRecord) const {
    kSettings.m_bInMiniHouse = true;
    m_kForm.Read(kSettings);
    kSettings.m_kCurrentName = kRecord.m_kName.empty() ? kRecord.m_kTitle : kRecord.m_kName;
    kSettings.m_iCurrentLimit = kRecord.m_ucMaxVisitors;
    kSettings.m_kCurrentIntroduction = kRecord.m_kNotice;
    kSettings.m_ucCurrentOption = kRecord.m_bFlag ? 1 : 0;
    // The comparison must come before the store below, or no change would ever be seen. With "12"
    // stored and "34" typed the first call reports a change and stores "34"; a second call reports
    // none.
    kSettings.m_bPasswordChanged = kSettings.m_kPassword != kRecord.m_kPassword;
    kRecord.m_kPassword = kSettings.m_kPassword;
}

void mhSettingWin::OnOpen() {
    RkWinFrame::OnOpen();
    if (IsOwner()) {
        return;
    }
    for (std::size_t i = 0; i < MiniHouseForm::kToggleCount; ++i) {
        m_kForm.EnableToggle(i, false);
    }
    m_kForm.DropFocus();
    m_kForm.SetFocusable(false);
    for (RkWin* pkWin : {static_cast<RkWin*>(m_kForm.GetOkButton()), static_cast<RkWin*>(m_kForm.GetOkLabel())}) {
        if (pkWin) {
            pkWin->Show(false);
        }
    }
}

// Undoes the read-only state without asking for the role, which may have changed since the window
// opened.
void mhSettingWin::OnClose() {
    RkWinFrame::OnClose();
    for (std::size_t i = 0; i < MiniHouseForm::kToggleCount; ++i) {
        m_kForm.EnableToggle(i, true);
    }
    m_kForm.SetToggle(MiniHouseForm::kLock, m_kForm.IsPressed(MiniHouseForm::kLock));
    m_kForm.SetFocusable(true);
    for (RkWin* pkWin : {static_cast<RkWin*>(m_kForm.GetOkButton()), static_cast<RkWin*>(m_kForm.GetOkLabel())}) {
        if (pkWin) {
            pkWin->Show(true);
        }
    }
}

void mhSettingWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    if (!IsShown()) {
        return;
    }
    m_kForm.ShowToggles();
    m_kPage.KeepTabLook();
    if (GameFrameWork* pkGame = MiniHousePage::Game(*this); pkGame && pkGame->IsEscapeToGame()) {
        m_kForm.DropFocus();
        MiniHousePage::TakeEscape(*this);
    }
}

void mhSettingWin::OnCommand(std::int32_t iId, std::intptr_t) {
    // Tab ids share the number range with the commands, so kTabCount may not grow past 7, the
    // value of CMD_OK. Leaving the page also drops a half-typed password.
    if (iId >= 0 && iId < MiniHousePage::kTabCount) {
        m_kPage.PressOwnTab(false);
        if (EditWin* pkBox = m_kForm.GetPasswordBox()) {
            pkBox->SetText("");
        }
        MiniHousePage::SendPageTab(*this, iId);
        return;
    }
    GameFrameWork* pkGame = MiniHousePage::Game(*this);
    switch (iId) {
    case CMD_OK:
        // A house is never locked with an empty password.
        m_kForm.ReleaseEmptyLock();
        if (MsgBox* pkBox = ShowMsgBoxModal(kSettingConfirmStyle, "%s", {FormatArg(TextData2::GetText(kConfirmText))});
            pkBox && pkGame) {
            // Yes reaches the framework as message 195 with 1 as its first value; nothing is sent
            // from here.
            MsgBoxMessage kYes;
            kYes.m_iKind = kSendMessage;
            kYes.m_a = 1;
            pkBox->SetTargets(pkGame, &kYes, nullptr);
        }
        return;
    case CMD_LOCK: {
        // The press flips the present state. The box is emptied both ways, so an old password does
        // not come back with the lock, and only switching the lock on queues message 217.
        const bool bPressed = !m_kForm.IsPressed(MiniHouseForm::kLock);
        if (EditWin* pkBox = m_kForm.GetPasswordBox()) {
            pkBox->SetText("");
        }
        SetLock(MiniHouseForm::kLock, IsOwner(), bPressed);
        if (bPressed && pkGame) {
            pkGame->QueueMessage(kPasswordMessage, 0, 0);
        }
        return;
    }
    case CMD_OPTION:
        m_kForm.SetToggle(MiniHouseForm::kOption, !m_kForm.IsPressed(MiniHouseForm::kOption));
        return;
    case CMD_CLOSE:
        MiniHousePage::Fold(*this);
        return;
    case CMD_HELP:
        MiniHousePage::ShowGuide(*this, "MiniHomeSetting");
        return;
    default:
        return;
    }
}
