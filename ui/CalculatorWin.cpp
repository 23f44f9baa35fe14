/*
 * Builds a modal number pad from a layout and turns its key commands into changes of one amount.
 * The edit field holds the working number: OnCommand picks a method, which reads the field into
 * m_uiValue if it builds on the shown number, computes, and writes the result back. Open must come
 * before the keys are of use, because it sets the maximum, target and command that the later steps
 * rely on. Confirm reads the field once more, caps the amount and posts it to the target.
 */
#include "ui/CalculatorWin.h"

#include "data/TextData.h"
#include "ui/DialogLayout.h"
#include "ui/EditWin.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkEditWin.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

NiImplementRTTI(CalculatorWin, RkWinFrame);

namespace {

constexpr std::uint32_t kPadFrameTexture = 4;
constexpr int kPadDigitFontSlot = 2;
constexpr std::uint32_t kPadMaxValue = std::numeric_limits<std::uint32_t>::max();

// A key of the pad: its normal node; the pressed and over frames are the node's name with
// "Nor" replaced by (or, without it, followed by) "Click" and "Over".
struct PadKey {
    std::string m_kNode;
    std::int32_t m_iCommand;
    std::string m_kLabel;
    bool m_bBlack;
    int m_iFontSlot;
};

std::string PadFrameName(const std::string& kNode, const char* pcState) {
    constexpr std::string_view kNormal = "Nor";
    // The length test comes first because the unsigned subtraction would wrap for a name shorter
    // than "Nor". "OkNor" with "Click" gives "OkClick", "CalMax" gives "CalMaxClick".
    if (kNode.size() >= kNormal.size() &&
        kNode.compare(kNode.size() - kNormal.size(), kNormal.size(), kNormal) == 0) {
        return kNode.substr(0, kNode.size() - kNormal.size()) + pcState;
    }
    return kNode + pcState;
}

// A negative size becomes 0; a plain cast would turn it into a huge unsigned one.
std::uint32_t PadSize(std::int32_t v) {
    return static_cast<std::uint32_t>(std::max(v, 0));
}

} // namespace

std::uint32_t ReadPadNumber(const char* pcText) {
    if (!pcText) {
        return 0;
    }
    const char* p = pcText;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') {
        ++p;
    }
    bool bNegative = false;
    if (*p == '+' || *p == '-') {
        bNegative = *p == '-';
        ++p;
    }
    // Held at one above the 32-bit maximum after each digit, so the next multiplication by 10 fits
    // in 64 bits however long the text is. "5000000000" stops at 4294967296 here and is returned
    // as 4294967295; "12a" ends at the letter and gives 12.
    std::uint64_t uiValue = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        uiValue = std::min<std::uint64_t>(uiValue * 10 + static_cast<std::uint64_t>(*p - '0'),
                                          std::uint64_t{kPadMaxValue} + 1);
    }
    if (bNegative) {
        return 0;
    }
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(uiValue, kPadMaxValue));
}

CalculatorWin::CalculatorWin() = default;
CalculatorWin::~CalculatorWin() = default;

CalculatorWin* CalculatorWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<CalculatorWin>(
        [&](CalculatorWin& kPad) { return kPad.CreatePad(pkOwner); });
}

EditWin* CalculatorWin::GetEdit() const {
    return m_spEdit;
}

// Null for an index outside the two lines, and also for a line that could not be made.
RkWinText* CalculatorWin::GetLine(int iIndex) const {
    return iIndex >= 0 && iIndex < kLineCount ? m_aspLines[iIndex].Get() : nullptr;
}

bool CalculatorWin::CreatePad(IDirectMessenger* pkOwner) {
    NiSourceTexture* pkFrameTexture = GetInterfaceTexture(kPadFrameTexture);
    NiNodePtr spLayout;
    // The order matters: LoadLayout fills spLayout, which the frame creation then reads.
    if (!pkFrameTexture || !LoadLayout("Game\\Calculator.nif", spLayout) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "CalculatorWin", pkFrameTexture)) {
        return false;
    }
    AddLayoutSprite(spLayout, "Panel01", 0, pkFrameTexture);
    AddLayoutSprite(spLayout, "Panel02", 0, pkFrameTexture);

    std::vector<PadKey> kKeys = {
        {"OkNor", CMD_OK, TextData::GetText(kDialogOkTextId), false, 0},
        {"CancelNor", CMD_CANCEL, TextData::GetText(kDialogCancelTextId), false, 0},
    };
    for (int iDigit = 0; iDigit <= 9; ++iDigit) {
        const std::string kDigit = std::to_string(iDigit);
        // Digit 7 becomes node "CalNum07", command 9 and label "7". OnCommand gets the digit back
        // by subtracting CMD_DIGIT_0, so the ten commands must stay consecutive.
        kKeys.push_back({"CalNum0" + kDigit, CMD_DIGIT_0 + iDigit, kDigit, true, kPadDigitFontSlot});
    }
    kKeys.push_back({"CalNum000", CMD_ZEROS, "00", true, 0});
    kKeys.push_back({"CalMax", CMD_MAX, "M", true, 0});
    kKeys.push_back({"CalClear", CMD_CLEAR, "C", true, 0});
    const NiColorA kBlack(0.0f, 0.0f, 0.0f, 1.0f);
    const NiColorA kWhite(1.0f, 1.0f, 1.0f, 1.0f);
    for (const PadKey& kKey : kKeys) {
        // The frame names are temporaries that live only until this call returns.
        AddDialogButton(spLayout, this, kKey.m_kNode.c_str(),
                        PadFrameName(kKey.m_kNode, "Click").c_str(),
                        PadFrameName(kKey.m_kNode, "Over").c_str(), kKey.m_iCommand,
                        kKey.m_kLabel.c_str(), kKey.m_iFontSlot, kKey.m_bBlack ? kBlack : kWhite);
    }

    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(spLayout, "CalTex", x, y, w, h)) {
        return false;
    }
    RkFont* pkFont = GetFontByIndex(0);
    const std::int32_t iLine = pkFont ? pkFont->GetLineHeight() : 0;
    // The lines adjoin without overlapping: with y = 10 and a line height of 16, the first covers
    // 12 to 30 and the second starts at 30. Without a font the line height counts as 0.
    const std::int32_t aiLineY[kLineCount] = {y + 2, y + iLine + 4};
    const int aiAlign[kLineCount] = {RkTextGeometry::FORMAT_CENTRE, 0};
    for (int i = 0; i < kLineCount; ++i) {
        m_aspLines[i] =
            RkWinText::New(x, aiLineY[i], PadSize(w), PadSize(iLine + 2), pkFont, this, nullptr, 0);
        if (m_aspLines[i]) {
            m_aspLines[i]->Enable(false);
            m_aspLines[i]->SetAlign(aiAlign[i]);
        }
    }

    if (!GetLayoutNodeRect(spLayout, "CalNumInput", x, y, w, h)) {
        return false;
    }
    // Inset by 4 at the left and right and by 1 at the top. Ten digits are enough for 4294967295.
    // A missing field does not fail the creation, which is why the other methods test m_spEdit.
    m_spEdit = EditWin::New(x + 4, y + 1, w - 8, h - 1, this, EditWin::STYLE_NUMBER, kMaxDigits,
                            RkEditWin::KEY_ENTER, true, 0, true);

    AddDialogButton(spLayout, this, "PlusNor", "PlusClick", "PlusOver", CMD_PLUS, nullptr);
    AddDialogButton(spLayout, this, "MinusNor", "MinusClick", "MinusOver", CMD_MINUS, nullptr);
    CenterOnScreen(this);
    return true;
}

// The pad can be opened again with another target and maximum. An amount left in m_uiValue does no
// harm, as the keys and OK either read the emptied field or overwrite the value.
void CalculatorWin::Open(RkWin* pkTarget, std::int32_t iCommand, std::uint32_t uiMaximum,
                         const char* pcMessage) {
    m_spTarget = pkTarget;
    m_iCommand = iCommand;
    m_uiMaximum = uiMaximum;
    RkWinText* apkLines[kLineCount] = {m_aspLines[0], m_aspLines[1]};
    for (RkWinText* pkLine : apkLines) {
        if (pkLine) {
            pkLine->SetText("");
        }
    }
    // The message is spread over both lines together, so it is left out if either is missing.
    if (apkLines[0] && apkLines[1]) {
        FitTextIntoWindows(apkLines, kLineCount, pcMessage);
    }
    if (m_spEdit) {
        m_spEdit->SetText("");
    }
    if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
        pkMgr->DoModal(this);
    }
}

void CalculatorWin::OnCommand(std::int32_t iId, std::intptr_t) {
    // Digits are taken as a range ahead of the switch; ids that match no key are ignored.
    if (iId >= CMD_DIGIT_0 && iId < CMD_DIGIT_0 + 10) {
        AppendDigit(static_cast<std::uint32_t>(iId - CMD_DIGIT_0));
        return;
    }
    switch (iId) {
    case CMD_OK:
        Confirm();
        break;
    case CMD_CANCEL:
        Close();
        break;
    case CMD_ZEROS:
        AppendZeros();
        break;
    case CMD_MAX:
        SetToMax();
        break;
    case CMD_CLEAR:
        Clear();
        break;
    case CMD_PLUS:
        Increment();
        break;
    case CMD_MINUS:
        Decrement();
        break;
    default:
        break;
    }
}

// Takes 64 bits so that callers can compute first and cap afterwards: the largest value times 10
// plus 9 is 42949672959, which would wrap in 32 bits. With a maximum of 500, digit 5 after 60
// gives 605 and is stored as 500.
void CalculatorWin::SetCapped(std::uint64_t uiValue) {
    m_uiValue = static_cast<std::uint32_t>(std::min<std::uint64_t>(uiValue, m_uiMaximum));
}

// Does not apply the pad's maximum; that is left to SetCapped.
void CalculatorWin::ReadValue() {
    m_uiValue = 0;
    const char* pcText = m_spEdit ? m_spEdit->GetText() : nullptr;
    if (pcText && *pcText != '\0') {
        m_uiValue = ReadPadNumber(pcText);
    }
}

void CalculatorWin::WriteValue() {
    if (m_spEdit) {
        m_spEdit->SetTextAtEnd(std::to_string(m_uiValue).c_str());
    }
}

void CalculatorWin::AppendDigit(std::uint32_t uiDigit) {
    ReadValue();
    SetCapped(std::uint64_t{m_uiValue} * 10 + uiDigit);
    WriteValue();
}

void CalculatorWin::AppendZeros() {
    ReadValue();
    // Appending "00" is a multiplication by 100: 7 becomes 700, and an empty field becomes 0.
    SetCapped(std::uint64_t{m_uiValue} * 100);
    WriteValue();
}

void CalculatorWin::SetToMax() {
    m_uiValue = m_uiMaximum;
    WriteValue();
}

void CalculatorWin::Clear() {
    m_uiValue = 0;
    WriteValue();
}

void CalculatorWin::Increment() {
    ReadValue();
    SetCapped(std::uint64_t{m_uiValue} + 1);
    WriteValue();
}

void CalculatorWin::Decrement() {
    ReadValue();
    // Stays at 0, since an unsigned step below it would wrap to 4294967295.
    if (m_uiValue != 0) {
        --m_uiValue;
    }
    WriteValue();
}

// Fixes the amount before anything is posted. An amount of 900 typed into a pad opened for 500 is
// sent as 500, and an empty field sends 0.
void CalculatorWin::Confirm() {
    ReadValue();
    SetCapped(m_uiValue);
    PostEvent(this, EVENT_CLOSE, 0, 0);
    if (m_spTarget) {
        PostCommand(m_spTarget, m_iCommand, static_cast<std::intptr_t>(m_uiValue));
    }
}

void CalculatorWin::Close() {
    PostEvent(this, EVENT_CLOSE, 0, 0);
}
