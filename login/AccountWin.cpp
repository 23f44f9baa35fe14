/*
 * Builds three windows of the login screen from layout files: the name and password form, a button
 * that opens a web page, and a notice with a web page embedded in it. The form leads the focus
 * from the name to the password, checks that both are filled and hands the texts to the owning
 * screen, which does the actual login. The notice keeps its page as a separate handle that has to
 * be created, moved and destroyed along with the window. The page addresses of the button and the
 * notice come from a list file, those of the form from its setters.
 */
#include "login/AccountWin.h"

#include "app/ResourcePaths.h"
#include "app/RkFrameMgr.h"
#include "app/ScrambledListFile.h"
#include "data/TextData.h"
#include "login/AccountFrameWork.h"
#include "login/LoginInfo.h"
#include "platform/Process.h"
#include "ui/DialogLayout.h"
#include "ui/EditWin.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/MsgBox.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/WebCtrlWindow.h"

#include <algorithm>

NiImplementRTTI(AccountWin, RkWinFrame);
NiImplementRTTI(SignUpWin, RkWinFrame);
NiImplementRTTI(SpawnAppsWin, RkWinFrame);

namespace {

constexpr int kAccountWinAlphanumeric = 2;
constexpr std::int32_t kAccountWinSubmitKeys = 3; // Enter and Tab

// Layout sizes are signed; without the clamp a width of -1 would become 4294967295 in the cast.
std::uint32_t AccountWinSize(std::int32_t v) {
    return static_cast<std::uint32_t>(std::max(v, 0));
}

// A missing box counts as empty, so CheckInput refuses the input when the layout had no such
// field.
bool AccountWinIsEmpty(EditWin* pkBox) {
    const char* pcText = pkBox ? pkBox->GetText() : nullptr;
    return !pcText || pcText[0] == '\0';
}

void AccountWinOpenPage(const std::string& kUrl) {
    if (!kUrl.empty()) {
        OpenWebCtrlAddress(kUrl);
    }
}

} // namespace

// SignUpWin reads entry 0 and SpawnAppsWin entry 1. An empty string stands for every failure: the
// file does not load, the value under 1 is negative, or the entry is absent.
std::string ReadSpawnAppsTarget(std::int32_t iValue) {
    ScrambledListFile kList;
    const std::string kPath = std::string(GetResourcePath(ResourceFolder::System)) + "SpawnApps.hb";
    if (!kList.Load(kPath) || kList.GetValue(1) < 0) {
        return {};
    }
    const ScrambledListFile::Entry* pkEntry = kList.FindEntry(1, iValue);
    return pkEntry ? std::string(pkEntry->GetText()) : std::string();
}

// --- AccountWin ---------------------------------------------------------------------------

AccountWin::AccountWin() = default;
AccountWin::~AccountWin() = default;

AccountWin* AccountWin::New(AccountFrameWork* pkOwner) {
    return NewWindow<AccountWin>(pkOwner);
}

// The texture, the layout and the frame are required. The two edit boxes are not: a layout without
// their nodes still gives a window, which is why the other methods test both pointers.
bool AccountWin::Create(AccountFrameWork* pkOwner) {
    m_pkOwner = pkOwner;
    if (!GetInterfaceTexture(kSpriteTexture)) {
        return false;
    }
    NiNodePtr spLayout;
    if (!LoadLayout("Account\\LoginInputPanel.nif", spLayout) ||
        !CreateFrameFromLayout(spLayout, "InputPanel", pkOwner, "AccountWin")) {
        return false;
    }
    AddDialogButton(spLayout, this, "Login", "LoginClick", "LoginOver", CMD_LOGIN, nullptr);
    AddDialogButton(spLayout, this, "Quit", "QuitClick", "QuitOver", CMD_QUIT, nullptr);
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (GetLayoutNodeRect(spLayout, "ID", x, y, w, h)) {
        // The box is shifted into its node but keeps the node's size: a node at (100, 50) puts it
        // at (102, 54).
        m_spNameBox = EditWin::New(x + 2, y + 4, w, h, this, EditWin::STYLE_PLAIN, kNameMaxLength,
                                   kAccountWinSubmitKeys, false, 0, true);
    }
    if (GetLayoutNodeRect(spLayout, "Password", x, y, w, h)) {
        m_spPasswordBox =
            EditWin::New(x + 2, y + 4, w, h, this, EditWin::STYLE_PASSWORD, kPasswordMaxLength,
                         kAccountWinSubmitKeys, false, 0, true);
    }
    if (m_spNameBox) {
        m_spNameBox->TakeFocus();
        m_spNameBox->SetImeNative(kAccountWinAlphanumeric);
    }
    if (m_spPasswordBox) {
        m_spPasswordBox->SetImeNative(kAccountWinAlphanumeric);
    }
    AddDialogButton(spLayout, this, "RegisterNomal", "RegisterClick", "RegisterOver", CMD_SIGN_UP,
                    nullptr);
    AddDialogButton(spLayout, this, "ForgotPWNomal", "ForgotPWClick", "ForgotPWOver",
                    CMD_FORGOT_PASSWORD, nullptr);
    std::int32_t iX = 0, iY = 0;
    // Has to follow CreateFrameFromLayout, because the frame's width and height go into the
    // position.
    CalcCenteredPosByRatio(ms_uiScreenWidth, ms_uiScreenHeight, AccountWinSize(GetWidth()),
                           AccountWinSize(GetHeight()), 0.836f, 0.75f, iX, iY);
    SetX(iX);
    SetY(iY);
    SetMovable(false);
    return true;
}

// m_iFocus records which box is being filled: 0 none, 1 the name, 2 the password. OnEditNotify
// relies on it to tell which box a submit key came from, so it is set together with the focus.
void AccountWin::FocusName() {
    if (m_spNameBox) {
        m_iFocus = 1;
        m_spNameBox->TakeFocus();
    }
}

void AccountWin::FocusPassword() {
    if (m_spNameBox && m_spPasswordBox) {
        m_iFocus = 2;
        m_spPasswordBox->TakeFocus();
    }
}

void AccountWin::OnOpen() {
    RkWinFrame::OnOpen();
    FocusName();
}

// Clears the focus state along with the boxes' focus, so a submit arriving afterwards is not taken
// as coming from the password box.
void AccountWin::OnClose() {
    RkWinFrame::OnClose();
    m_iFocus = 0;
    if (m_spNameBox) {
        m_spNameBox->DropFocus(true);
    }
    if (m_spPasswordBox) {
        m_spPasswordBox->DropFocus(true);
    }
}

void AccountWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    if (m_spNameBox) {
        m_spNameBox->SetImeNative(kAccountWinAlphanumeric);
    }
    if (m_spPasswordBox) {
        m_spPasswordBox->SetImeNative(kAccountWinAlphanumeric);
        // The password box can hold the focus without FocusPassword having run. Without this step
        // m_iFocus could still be 1, and a submit would only focus the password box again instead
        // of logging in.
        if (m_spPasswordBox->HasFocus() && m_spNameBox) {
            m_iFocus = 2;
        }
    }
    // In launcher mode the login starts by itself, without CheckInput, so empty boxes do not stop
    // it. The flag limits it to once per window object; otherwise every frame would start another
    // login.
    if (LoginInfo::Instance().m_bLauncher && !m_bAutoLoginDone) {
        m_bAutoLoginDone = true;
        LogIn();
        Show(false);
    }
}

// A submit in the name box moves on to the password. In the password box it logs in only if a is 1
// and both boxes are filled. Everything else, such as an empty password, returns to the name box
// without a message, so the error CheckInput may have stored is cleared.
void AccountWin::OnEditNotify(std::int32_t a, std::intptr_t) {
    if (m_iFocus == 1) {
        FocusPassword();
        return;
    }
    if (m_iFocus == 2 && a == 1 && CheckInput()) {
        LogIn();
        return;
    }
    m_iInputError = ERROR_NONE;
    FocusName();
}

void AccountWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_LOGIN:
        // Unlike a submit key, the button tells the user which field is empty.
        if (CheckInput()) {
            LogIn();
        } else {
            ShowInputError();
        }
        break;
    case CMD_QUIT:
        RkFrameMgr::Instance().RequestQuit(0);
        break;
    // Sent by the message box of ShowInputError, not by a button of this window.
    case CMD_FOCUS_ERROR:
        FocusErrorField();
        break;
    case CMD_SIGN_UP:
        AccountWinOpenPage(m_kSignUpUrl);
        break;
    case CMD_FORGOT_PASSWORD:
        AccountWinOpenPage(m_kForgotPasswordUrl);
        break;
    default:
        break;
    }
}

void AccountWin::LogIn() {
    if (!m_pkOwner) {
        return;
    }
    const char* pcName = m_spNameBox ? m_spNameBox->GetText() : nullptr;
    const char* pcPassword = m_spPasswordBox ? m_spPasswordBox->GetText() : nullptr;
    // Login takes string views, which must not be built from a null pointer, so a missing box or
    // text is passed as an empty string.
    m_pkOwner->Login(pcName ? pcName : "", pcPassword ? pcPassword : "");
}

// Readies the form for another attempt: the name stays, the password has to be typed again.
void AccountWin::EnableInput() {
    FocusName();
    EnableChildButtons(true);
    if (m_spPasswordBox) {
        m_spPasswordBox->SetText("");
    }
}

// Counterpart of EnableInput. With the focus dropped and the buttons off, the form does not start
// a second login while one is under way.
void AccountWin::DisableInput() {
    if (m_spNameBox) {
        m_iFocus = 0;
        m_spNameBox->DropFocus(true);
        if (m_spPasswordBox) {
            m_spPasswordBox->DropFocus(true);
        }
    }
    EnableChildButtons(false);
}

// The name is tested first, so with both boxes empty the name is reported. The result stays in
// m_iInputError, which ShowInputError and FocusErrorField read later; call this before them.
bool AccountWin::CheckInput() {
    if (AccountWinIsEmpty(m_spNameBox)) {
        m_iInputError = ERROR_EMPTY_NAME;
    } else if (AccountWinIsEmpty(m_spPasswordBox)) {
        m_iInputError = ERROR_EMPTY_PASSWORD;
    } else {
        m_iInputError = ERROR_NONE;
    }
    return m_iInputError == ERROR_NONE;
}

void AccountWin::ShowInputError() {
    if (m_iInputError == ERROR_NONE) {
        return;
    }
    const std::uint32_t uiText =
        m_iInputError == ERROR_EMPTY_NAME ? kEmptyNameText : kEmptyPasswordText;
    const char* pcText = TextData::GetText(uiText);
    if (MsgBox* pkBox = ShowMsgBoxModal(1, pcText ? pcText : "")) {
        // The box's first event comes back to this window as CMD_FOCUS_ERROR, and OnCommand then
        // calls FocusErrorField. m_iInputError must therefore keep its value until the box is
        // answered.
        MsgBoxEvent kFocus;
        kFocus.m_iKind = EVENT_COMMAND;
        kFocus.m_a = CMD_FOCUS_ERROR;
        pkBox->SetTargetWindow(this, kFocus, MsgBoxEvent());
    }
    // Both boxes lose the focus so that typing does not reach them behind the message box.
    if (m_spNameBox) {
        m_spNameBox->DropFocus(true);
    }
    if (m_spPasswordBox) {
        m_spPasswordBox->DropFocus(true);
    }
    m_iFocus = 0;
}

void AccountWin::FocusErrorField() {
    if (m_iInputError == ERROR_EMPTY_NAME) {
        FocusName();
    } else if (m_iInputError == ERROR_EMPTY_PASSWORD) {
        FocusPassword();
    }
    // The error is used up here; a second call would move no focus.
    m_iInputError = ERROR_NONE;
}

// A null or empty address leaves the earlier one in place. Longer ones are cut to kUrlCapacity - 1
// characters.
void AccountWin::SetSignUpUrl(const char* pcUrl) {
    if (pcUrl && pcUrl[0] != '\0') {
        m_kSignUpUrl.assign(pcUrl, strnlen(pcUrl, kUrlCapacity - 1));
    }
}

void AccountWin::SetForgotPasswordUrl(const char* pcUrl) {
    if (pcUrl && pcUrl[0] != '\0') {
        m_kForgotPasswordUrl.assign(pcUrl, strnlen(pcUrl, kUrlCapacity - 1));
    }
}

// --- SignUpWin ----------------------------------------------------------------------------

SignUpWin* SignUpWin::New(AccountFrameWork* pkOwner) {
    return NewWindow<SignUpWin>(pkOwner);
}

bool SignUpWin::Create(AccountFrameWork* pkOwner) {
    NiNodePtr spLayout;
    if (!GetInterfaceTexture(kSpriteTexture) ||
        !LoadLayout("Account\\SpawnAppsButton.nif", spLayout) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "SignUpWin")) {
        return false;
    }
    AddDialogButton(spLayout, this, "RegisterNor", "RegisterClick", "RegisterOver", 0, nullptr);
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.8f, 0.7f);
    // An empty target does not fail the creation; the button then simply opens nothing.
    m_kTarget = ReadSpawnAppsTarget(0).substr(0, kTargetCapacity - 1);
    return true;
}

void SignUpWin::OnCommand(std::int32_t iId, std::intptr_t) {
    if (iId == 0) {
        Open();
    }
}

void SignUpWin::Open() {
    AccountWinOpenPage(m_kTarget);
}

// --- SpawnAppsWin -------------------------------------------------------------------------

SpawnAppsWin::SpawnAppsWin() = default;

// The page is held by handle, so it must be destroyed explicitly if the window goes away while
// still open. After a normal close the handle is already 0.
SpawnAppsWin::~SpawnAppsWin() {
    DestroyWebCtrlWindow(m_iPage);
}

SpawnAppsWin* SpawnAppsWin::New(AccountFrameWork* pkOwner) {
    return NewWindow<SpawnAppsWin>(pkOwner);
}

// The "Title" and "WebPage" nodes are both required here, while a title text that cannot be
// created is passed over.
bool SpawnAppsWin::Create(AccountFrameWork* pkOwner) {
    NiNodePtr spLayout;
    if (!GetInterfaceTexture(kSpriteTexture) ||
        !LoadLayout("Account\\SpawnAppsNotice.nif", spLayout) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "SpawnAppsWin")) {
        return false;
    }
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(spLayout, "Title", x, y, w, h)) {
        return false;
    }
    if (RkWinText* pkTitle = RkWinText::New(x, y, AccountWinSize(w), AccountWinSize(h),
                                            GetFontByIndex(0), this, nullptr, 0)) {
        pkTitle->SetAlign(1);
        pkTitle->SetColor(NiColorA(1.0f, 1.0f, 0.0f, 1.0f));
        const char* pcTitle = TextData2::GetText(kTitleText);
        pkTitle->SetText(pcTitle ? pcTitle : "");
        pkTitle->Enable(false);
    }
    if (!GetLayoutNodeRect(spLayout, "WebPage", m_aiPageNodeRect[0], m_aiPageNodeRect[1],
                           m_aiPageNodeRect[2], m_aiPageNodeRect[3])) {
        return false;
    }
    AddDialogButton(spLayout, this, "ClsNor", "ClsClick", "ClsOver", kCloseCommand, nullptr);
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.5f);
    SetMovable(false);
    m_kUrl = ReadSpawnAppsTarget(1);
    // Needs the window's position and the node rectangle, so it comes after both are set.
    PlacePage();
    return true;
}

// Turns the node's rectangle, relative to the window, into the page's: a window at (300, 200) with
// a node at (20, 60) puts the page at (320, 260), its size unchanged.
void SpawnAppsWin::PlacePage() {
    m_aiPageRect[0] = GetX() + m_aiPageNodeRect[0];
    m_aiPageRect[1] = GetY() + m_aiPageNodeRect[1];
    m_aiPageRect[2] = m_aiPageNodeRect[2];
    m_aiPageRect[3] = m_aiPageNodeRect[3];
}

void SpawnAppsWin::OnOpen() {
    RkWinFrame::OnOpen();
    // Drops a page left from an earlier opening, whose handle would otherwise be overwritten and
    // lost.
    DestroyWebCtrlWindow(m_iPage);
    // The page starts at the last computed rectangle. The centring below may move the window, and
    // the next Update brings the page after it.
    m_iPage = CreateWebCtrlWindow(m_kUrl, m_aiPageRect[0], m_aiPageRect[1], m_aiPageRect[2],
                                  m_aiPageRect[3]);
    RECT kRect{};
    GetScreenRect(kRect);
    const std::int32_t w = kRect.right - kRect.left;
    const std::int32_t h = kRect.bottom - kRect.top;
    const auto sw = static_cast<std::int32_t>(ms_uiScreenWidth);
    const auto sh = static_cast<std::int32_t>(ms_uiScreenHeight);
    // On a 1024x768 screen a 600x400 window goes to (212, 184). One larger than the screen in
    // either direction goes to (0, 0), as centring would give a negative coordinate.
    if (sw >= w && sh >= h) {
        SetX((sw - w) / 2);
        SetY((sh - h) / 2);
    } else {
        SetX(0);
        SetY(0);
    }
}

void SpawnAppsWin::OnClose() {
    RkWinFrame::OnClose();
    DestroyWebCtrlWindow(m_iPage);
    m_iPage = 0;
}

void SpawnAppsWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // The page does not move with the window by itself, so its rectangle is computed and applied
    // again every frame while it exists.
    if (IsWebCtrlWindow(m_iPage)) {
        PlacePage();
        MoveWebCtrlWindow(m_iPage, m_aiPageRect[0], m_aiPageRect[1], m_aiPageRect[2],
                          m_aiPageRect[3]);
    }
}

void SpawnAppsWin::OnCommand(std::int32_t iId, std::intptr_t) {
    if (iId == kCloseCommand) {
        DestroyWebCtrlWindow(m_iPage);
        // Zeroed before the window closes, so OnClose and the destructor do not destroy the same
        // handle again.
        m_iPage = 0;
        if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
            pkMgr->Close(this);
        }
    }
}
