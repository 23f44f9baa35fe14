/*
 * Builds the house access form inside a window supplied by the caller and moves its values between
 * the controls and MiniHouseSettings. Build comes first, as it fills the control pointers that the
 * other methods work on; a control that could not be made stays null and is skipped or read as
 * empty. SetToggle is the one place that changes a toggle, so the stored flag, the button's look
 * and the password box stay in step. The owning window handles the commands and calls ShowToggles
 * each frame.
 */
#include "windows/minihouse/MiniHouseForm.h"

#include "data/TextData.h"
#include "ui/ColumnBut.h"
#include "ui/EditWin.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/minihouse/HouseFrameLayout.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::uint32_t kHouseFormThemeTexture = 19;
constexpr int kHouseFormFont = 7;
const NiColorA kHouseFormTitleColour(1.0f, 1.0f, 0.0f, 1.0f);
const NiColorA kHouseFormLabelColour(1.0f, 1.0f, 1.0f, 1.0f);

struct HouseFormLabel {
    const char* m_pcNode;
    std::uint32_t m_uiText;
    bool m_bMainTable;
};

// The flag picks the text table: true for TextData, false for TextData2. "Text02_1" and "Text05_1"
// share one text, as they label the two toggles alike.
constexpr HouseFormLabel kHouseFormLabels[] = {
    {"Text01", 0x2218767D, false},   {"Text02", 0x9DAEF6E1, false}, {"Text03", 0xA7F6EEE4, true},
    {"Text04", 0x7EC0BBE2, false},   {"Text05", 0xEA563B2F, false}, {"Text02_1", 0x725F917B, false},
    {"Text05_1", 0x725F917B, false}, {"Text06", 0x9798BBB1, true},
};

// Turns a missing text into an empty string, so callers can pass the result on without a null
// check.
const char* HouseFormText(std::uint32_t uiId, bool bMainTable) {
    const char* pcText = bMainTable ? TextData::GetText(uiId) : TextData2::GetText(uiId);
    return pcText ? pcText : "";
}

// A text window over the node's rectangle (relative to the frame's corner), disabled.
RkWinText* HouseFormLabelWin(RkWin& kParent, NiNode* pkLayout, const char* pcNode, std::int32_t fx, std::int32_t fy,
                         const char* pcText, const NiColorA& kColour, int iAlign) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(pkLayout, pcNode, x, y, w, h)) {
        return nullptr;
    }
    // Layout positions are made relative to the frame's corner. The size is held at 1 or more
    // before the cast, since a negative width such as -3 would become 4294967293 as an unsigned
    // number.
    RkWinText* pkText = RkWinText::New(x - fx, y - fy, static_cast<std::uint32_t>(std::max(w, 1)),
                                       static_cast<std::uint32_t>(std::max(h, 1)), GetFontByIndex(kHouseFormFont),
                                       &kParent, nullptr, 0);
    if (pkText) {
        pkText->SetAlign(iAlign);
        pkText->SetColor(kColour);
        pkText->SetText(pcText);
        pkText->Enable(false);
    }
    return pkText;
}

// An edit box over the node, two pixels inside it, in native input mode.
EditWin* HouseFormBox(RkWin& kParent, NiNode* pkLayout, const char* pcNode, std::int32_t fx, std::int32_t fy,
                      std::uint32_t uiStyle, std::int32_t iMaxLength) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(pkLayout, pcNode, x, y, w, h)) {
        return nullptr;
    }
    // Two pixels on both sides take four off the size: a node at x 50, 100 wide, in a frame at x
    // 10 gives a box at x 42, 96 wide. Very small nodes still give a size of 1.
    EditWin* pkBox = EditWin::New(x - fx + 2, y - fy + 2, std::max(w - 4, 1), std::max(h - 4, 1), &kParent, uiStyle,
                                  iMaxLength, 0, false, 0, true);
    if (pkBox) {
        pkBox->SetImeNative(1);
    }
    return pkBox;
}

std::string HouseBoxText(EditWin* pkBox) {
    const char* pcText = pkBox ? pkBox->GetText() : nullptr;
    return pcText ? pcText : "";
}

void SetHouseBoxText(EditWin* pkBox, const char* pcText) {
    if (pkBox) {
        pkBox->SetText(pcText ? pcText : "");
    }
}

} // namespace

// Fails only when the frame cannot be loaded. Single nodes missing further down do not stop the
// build, and *pspLayout is written only on success.
bool MiniHouseForm::Build(RkWinFrame& kWin, IDirectMessenger* pkOwner, const MiniHouseFormSpec& kSpec,
                          NiNodePtr* pspLayout) {
    HouseFrameLayout head;
    if (!LoadHouseFrame(kWin, pkOwner, kSpec.m_pcLayoutFile, kSpec.m_pcWindowName, head)) {
        return false;
    }
    NiNodePtr spLayout = head.m_spLayout;
    const std::int32_t fx = head.m_iFrameX, fy = head.m_iFrameY;
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(&kWin);
    kBuilder.SetOrigin(fx, fy);
    kBuilder.CreateSpr("Theme", GetInterfaceTexture(kHouseFormThemeTexture));
    for (int i = 1; i <= kSpec.m_iPanelCount; ++i) {
        // The name has room for one digit: a count of 2 gives "Panel01" and "Panel02", and counts
        // above 9 do not fit this pattern.
        const std::string kPanel = "Panel0" + std::to_string(i);
        kBuilder.CreateSpr(kPanel.c_str(), nullptr);
    }
    HouseFormLabelWin(kWin, spLayout, "WinTitle", fx, fy, HouseFormText(kSpec.m_uiTitleText, kSpec.m_bTitleInMainTable),
                  kHouseFormTitleColour, 1);
    kBuilder.CreateBut(kSpec.m_iCloseCommand, "ClsNor", "ClsClick", "ClsOver", nullptr, nullptr);
    kBuilder.CreateBut(kSpec.m_iHelpCommand, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, nullptr);
    // The OK button and its caption are kept for the owning window to reach; the cancel button is
    // not.
    m_pkOk = kBuilder.CreateBut(kSpec.m_iOkCommand, "OKBtnNor", "OKBTNClick", "OKBtnOver", nullptr, nullptr);
    m_pkOkLabel = kBuilder.CreateCaption(m_pkOk, HouseFormText(kOkText, true), kHouseFormLabelColour, 5);
    if (kSpec.m_iCancelCommand >= 0) {
        RkWinBut* pkCancel = kBuilder.CreateBut(kSpec.m_iCancelCommand, "CancelBtnNor", "CancelBTNClick",
                                                "CancelBtnOver", nullptr, nullptr);
        kBuilder.CreateCaption(pkCancel, HouseFormText(kCancelText, true), kHouseFormLabelColour, 5);
    }
    m_apToggles[kLock] = kBuilder.CreateColumnButByPrefix(kSpec.m_iLockCommand, "Text02", nullptr, 2);
    m_apToggles[kOption] = kBuilder.CreateColumnButByPrefix(kSpec.m_iOptionCommand, "Text05", nullptr, 2);
    m_pkTitle = HouseFormBox(kWin, spLayout, "TextField01", fx, fy, EditWin::STYLE_PLAIN, kTitleChars);
    // The node numbers do not follow the order of the members: visitors are in "TextField04" and
    // the password is in "TextField03".
    m_pkVisitors = HouseFormBox(kWin, spLayout, "TextField04", fx, fy, EditWin::STYLE_NUMBER, kVisitorChars);
    m_pkPassword = HouseFormBox(kWin, spLayout, "TextField03", fx, fy, EditWin::STYLE_PASSWORD, kPasswordChars);
    m_pkGreeting = HouseFormBox(kWin, spLayout, "TextField06", fx, fy, EditWin::STYLE_MULTILINE, kGreetingChars);
    for (const HouseFormLabel& kLabel : kHouseFormLabels) {
        HouseFormLabelWin(kWin, spLayout, kLabel.m_pcNode, fx, fy, HouseFormText(kLabel.m_uiText, kLabel.m_bMainTable),
                      kHouseFormLabelColour, 5);
    }
    // This has to follow the creation of the boxes. Releasing the lock hides the password box, and
    // an earlier call would find a null pointer and leave the box visible.
    SetToggle(kLock, false);
    SetToggle(kOption, false);
    if (pspLayout) {
        *pspLayout = spLayout;
    }
    return true;
}

ColumnBut* MiniHouseForm::GetToggle(std::size_t uiToggle) const {
    return uiToggle < kToggleCount ? m_apToggles[uiToggle] : nullptr;
}

// The flag is stored even when the button is missing, so IsPressed and Read still give the state
// that was set. An index out of range is ignored.
void MiniHouseForm::SetToggle(std::size_t uiToggle, bool bPressed) {
    if (uiToggle >= kToggleCount) {
        return;
    }
    m_abPressed[uiToggle] = bPressed;
    if (ColumnBut* pkToggle = m_apToggles[uiToggle]) {
        pkToggle->SetSelected(bPressed);
        pkToggle->SetState(bPressed ? ColumnBut::STATE_SELECTED : static_cast<std::uint32_t>(RkWinBut::STATE_NORMAL));
    }
    if (uiToggle == kLock && m_pkPassword) {
        // The focus is given up before the box is hidden, so that typing does not go on into a box
        // that can't be seen.
        if (!bPressed) {
            m_pkPassword->DropFocus(false);
        }
        // Hidden is enough to keep it from the mouse; a disabled box would not take the
        // keyboard again once shown.
        m_pkPassword->Show(bPressed);
    }
}

void MiniHouseForm::ShowToggles() {
    // A button the mouse leaves shows its normal look: a pressed toggle is shown pressed
    // again each frame.
    for (std::size_t i = 0; i < kToggleCount; ++i) {
        if (m_apToggles[i] && m_abPressed[i]) {
            m_apToggles[i]->SetState(ColumnBut::STATE_SELECTED);
        }
    }
}

bool MiniHouseForm::IsPressed(std::size_t uiToggle) const {
    return uiToggle < kToggleCount && m_abPressed[uiToggle];
}

void MiniHouseForm::EnableToggle(std::size_t uiToggle, bool bEnable) {
    if (ColumnBut* pkToggle = GetToggle(uiToggle)) {
        pkToggle->Enable(bEnable);
    }
}

// Null counts as empty. The text is written before the toggle changes, so the box already holds
// its new content when it is shown.
void MiniHouseForm::SetPassword(const char* pcPassword) {
    const bool bSet = pcPassword && *pcPassword;
    SetHouseBoxText(m_pkPassword, bSet ? pcPassword : "");
    SetToggle(kLock, bSet);
}

void MiniHouseForm::DropFocus() {
    for (EditWin* pkBox : {m_pkTitle, m_pkVisitors, m_pkPassword, m_pkGreeting}) {
        if (pkBox) {
            pkBox->DropFocus(true);
        }
    }
}

void MiniHouseForm::SetFocusable(bool bFocusable) {
    for (EditWin* pkBox : {m_pkTitle, m_pkVisitors, m_pkPassword, m_pkGreeting}) {
        if (pkBox) {
            pkBox->SetFocusable(bFocusable);
        }
    }
}

// Spaces count as a password here, since only a text of length zero releases the lock.
void MiniHouseForm::ReleaseEmptyLock() {
    if (IsPressed(kLock) && GetPassword().empty()) {
        SetToggle(kLock, false);
    }
}

void MiniHouseForm::Read(MiniHouseSettings& kSettings) const {
    // An empty box reads as 0. The box takes at most kVisitorChars characters, so two digits limit
    // the typed value to 99.
    kSettings.m_iVisitorLimit = std::atoi(GetVisitors().c_str());
    // Releasing the lock by hand hides the password but leaves it in the box, so the lock decides
    // what is sent: "1234" under a released lock is read as an empty password.
    kSettings.m_kPassword = IsPressed(kLock) ? GetPassword() : std::string();
    kSettings.m_kName = GetTitle();
    kSettings.m_ucOption = IsPressed(kOption) ? 1 : 0;
    kSettings.m_kIntroduction = GetGreeting();
}

std::string MiniHouseForm::GetTitle() const {
    return HouseBoxText(m_pkTitle);
}

std::string MiniHouseForm::GetVisitors() const {
    return HouseBoxText(m_pkVisitors);
}

std::string MiniHouseForm::GetPassword() const {
    return HouseBoxText(m_pkPassword);
}

std::string MiniHouseForm::GetGreeting() const {
    return HouseBoxText(m_pkGreeting);
}

// A null text clears the box, as in the other setters.
void MiniHouseForm::SetTitle(const char* pcText) {
    SetHouseBoxText(m_pkTitle, pcText);
}

void MiniHouseForm::SetVisitors(const char* pcText) {
    SetHouseBoxText(m_pkVisitors, pcText);
}

void MiniHouseForm::SetGreeting(const char* pcText) {
    SetHouseBoxText(m_pkGreeting, pcText);
}
