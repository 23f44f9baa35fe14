/*
 * Builds a form of four text boxes and turns its contents into one of two requests to the game
 * framework. Create lays out the frame, labels, boxes and two action buttons; OnCommand maps those
 * buttons to Submit with true or false. Submit reads all the boxes, stops at the first empty one
 * with a message, and otherwise sends the name, minutes, reason and remark. SetTargetName fills
 * the name box from outside, and OnClose takes the keyboard focus away from the boxes.
 */
#include "windows/system/GMPrisonWin.h"

#include "data/CharName.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/EditWin.h"
#include "ui/InterfaceTexture.h"
#include "ui/MsgBox.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "ui/UIUtil.h"
#include "windows/system/SystemWinText.h"

#include <cstdlib>

namespace {

constexpr std::uint32_t kPrisonTexture = 4;
constexpr std::uint32_t kStylePlain = 0x50000000;                   // WS_CHILD | WS_VISIBLE
constexpr std::uint32_t kStyleNumber = kStylePlain | 0x2000;         // ES_NUMBER
constexpr std::uint32_t kStyleMultiline = kStylePlain | 0x0004;      // ES_MULTILINE
constexpr std::int32_t kRemarkKeys = 4;
constexpr std::int32_t kRemarkFont = 0;
constexpr std::int32_t kRefusalBoxStyle = 1;

// An id without a text gives an empty string, so captions and message boxes are never handed null.
const char* PrisonText(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

// A box that was not made and a box without text both read as empty, so Submit can test the first
// character without a null check.
const char* BoxText(EditWin* pkBox) {
    const char* pcText = pkBox ? pkBox->GetText() : nullptr;
    return pcText ? pcText : "";
}

// The minutes as the decimal conversion reads them, cut to their low 16 bits. The box
// takes at most 14 digits, which a 64-bit number holds.
std::uint16_t PrisonMinutes(const char* pcText) {
    // Only the remainder modulo 65536 is kept: "90" gives 90, while "70000" gives 70000 - 65536 =
    // 4464.
    return static_cast<std::uint16_t>(std::strtoll(pcText, nullptr, 10));
}

// A one-frame button from the node with a caption over it.
RkWinBut* CaptionedButton(UIUtil& kBuilder, std::int32_t iCommand, const char* pcNode,
                          NiSourceTexture* pkTexture, std::uint32_t uiText) {
    RkWinBut* pkButton = kBuilder.CreateBut(iCommand, pcNode, nullptr, nullptr, nullptr, pkTexture);
    NewTextOverWin(pkButton, 0, PrisonText(uiText), kCaptionAlignCentre, kCaptionWhite);
    return pkButton;
}

} // namespace

GMPrisonWin* GMPrisonWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GMPrisonWin>(pkOwner);
}

bool GMPrisonWin::Create(IDirectMessenger* pkOwner) {
    NiSourceTexture* pkTexture = GetInterfaceTexture(kPrisonTexture);
    NiNodePtr spLayout;
    if (!pkTexture || !LoadLayout(kLayoutFile, spLayout)) {
        return false;
    }
    // The places first: building the frame moves its node's quads.
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h)) {
        return false;
    }
    // Only the presence of these nodes matters here, so the rectangles are overwritten and not
    // used. Testing them before the frame is made lets Create fail without leaving a half-built
    // window.
    for (const char* pcNode : {"WinTitle", "ID", "Time", "Reason"}) {
        std::int32_t x = 0, y = 0;
        if (!GetLayoutNodeRect(spLayout, pcNode, x, y, w, h)) {
            return false;
        }
    }
    std::int32_t ex = 0, ey = 0, ew = 0, eh = 0;
    // This node is optional: its absence does not fail Create but leaves the remark box unmade.
    // Its place is read now, while the layout is still unmoved, and used after the frame is built.
    const bool bEditor = GetLayoutNodeRect(spLayout, "Editor", ex, ey, ew, eh);
    if (!CreateFrameFromLayout(spLayout, "Frame", pkOwner, "GMPrisonWin", pkTexture)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    kBuilder.CreateBut(CMD_CLOSE_BUTTON, "ClsNor", "ClsClick", "ClsOver", nullptr, pkTexture);
    if (RkWinSpr* pkPanel = kBuilder.CreateSpr("Panel01", pkTexture)) {
        pkPanel->Enable(false);
    }
    NewTextOverNode(spLayout, "WinTitle", fx, fy, this, PrisonText(kTitleText), kCaptionAlignTitle,
                    kCaptionYellow);
    NewTextOverNode(spLayout, "ID", fx, fy, this, PrisonText(kNameLabelText), kCaptionAlignTitle,
                    kCaptionWhite);
    NewTextOverNode(spLayout, "Time", fx, fy, this, PrisonText(kMinutesLabelText), kCaptionAlignTitle,
                    kCaptionWhite);
    NewTextOverNode(spLayout, "Reason", fx, fy, this, PrisonText(kReasonLabelText), kCaptionAlignTitle,
                    kCaptionWhite);
    // The boxes stand two pixels higher than their nodes.
    kBuilder.SetOrigin(fx, fy + 2);
    m_pkNameBox = kBuilder.CreateEditBox("InputID", kNameChars, kStylePlain, pkTexture, false);
    m_pkMinutesBox = kBuilder.CreateEditBox("InputTime", kMinutesChars, kStyleNumber, pkTexture, false);
    m_pkReasonBox = kBuilder.CreateEditBox("InputReason", kReasonChars, kStylePlain, pkTexture, false);
    // Back to the frame's corner, or the sprite and buttons below would be raised as well. With
    // the frame at y 40, a node at y 100 lands at 100 - 42 = 58 under the raised origin and at 60
    // under this one.
    kBuilder.SetOrigin(fx, fy);
    kBuilder.CreateSpr("Editor", pkTexture);
    if (bEditor) {
        // This box is made without the builder, so the frame's corner is subtracted by hand to get
        // a place inside the window. The two-pixel raise of the other boxes does not apply to it.
        m_pkRemarkBox = EditWin::New(ex - fx, ey - fy, ew, eh, this, kStyleMultiline, kRemarkChars,
                                     kRemarkKeys, false, kRemarkFont, true);
    }
    m_pkImprisonBut = CaptionedButton(kBuilder, CMD_IMPRISON, "Ok", pkTexture, kImprisonLabelText);
    m_pkChangeBut = CaptionedButton(kBuilder, CMD_CHANGE, "Modif", pkTexture, kChangeLabelText);
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

void GMPrisonWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_IMPRISON:
        Submit(true);
        break;
    case CMD_CHANGE:
        Submit(false);
        break;
    case CMD_CLOSE:
    case CMD_CLOSE_BUTTON:
        RkWin::PostEvent(this, RkWin::EVENT_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

void GMPrisonWin::OnClose() {
    // A hidden box must not keep the keyboard.
    for (EditWin* pkBox : {m_pkNameBox, m_pkMinutesBox, m_pkReasonBox, m_pkRemarkBox}) {
        if (pkBox) {
            pkBox->DropFocus(true);
        }
    }
}

void GMPrisonWin::Submit(bool bImprison) {
    // Without a name box, or when it returns no text pointer, nothing happens and no message
    // appears. An empty but valid string passes on to the loop below and is refused there with a
    // message.
    if (!m_pkNameBox || !m_pkNameBox->GetText()) {
        return;
    }
    const char* pcName = BoxText(m_pkNameBox);
    const char* pcMinutes = BoxText(m_pkMinutesBox);
    const char* pcReason = BoxText(m_pkReasonBox);
    const char* pcRemark = BoxText(m_pkRemarkBox);
    // The order of the entries is the order of refusal: with both the minutes and the reason
    // empty, only the message for the minutes is shown.
    const struct {
        const char* m_pcText;
        std::uint32_t m_uiRefusal;
    } kBoxes[] = {{pcName, kNoNameText},
                  {pcMinutes, kNoMinutesText},
                  {pcReason, kNoReasonText},
                  {pcRemark, kNoRemarkText}};
    for (const auto& kBox : kBoxes) {
        if (*kBox.m_pcText == '\0') {
            ShowMsgBox(kRefusalBoxStyle, PrisonText(kBox.m_uiRefusal));
            return;
        }
    }
    // The requests exist on the game framework, while the owner is held as a more general type.
    // Under any other owner the form still reports empty boxes but sends nothing.
    auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
    if (!pkGame) {
        return;
    }
    const CharName kName = MakeCharName(pcName);
    const std::uint16_t usMinutes = PrisonMinutes(pcMinutes);
    if (bImprison) {
        pkGame->SendPrisonReq(kName, usMinutes, pcReason, pcRemark);
    } else {
        pkGame->SendPrisonAltReq(kName, usMinutes, pcReason, pcRemark);
    }
}

void GMPrisonWin::SetTargetName(const char* pcName) {
    if (m_pkNameBox) {
        m_pkNameBox->SetText(pcName ? pcName : "");
    }
}
