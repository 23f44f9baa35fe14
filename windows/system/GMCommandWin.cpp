/*
 * Builds a small panel from a layout file and gives it a frame, a title, a close button and a
 * table-driven row of captioned buttons. New hands over to Create, which reads the places it
 * needs, makes the frame, then lets one UIUtil builder add the children. The button table drives
 * that last step: each entry becomes a button, stored under its index for GetButton, with its
 * caption laid over it.
 */
#include "windows/system/GMCommandWin.h"

#include "data/TextData.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/UIUtil.h"
#include "ui/UiTexts.h"
#include "windows/system/SystemWinText.h"

namespace {

struct CommandButton {
    std::int32_t m_iCommand;
    const char* m_pcNode;
    // The label: a literal, or the text of the first table when null.
    const char* m_pcLabel;
};

constexpr CommandButton kButtons[GMCommandWin::kButtonCount] = {
    {1, "Btn01Nor", kUiTextGMTrack},
    {2, "Btn02Nor", kUiTextGMFollow},
    {3, "Btn03Nor", nullptr},
    {4, "Btn04Nor", kUiTextGMSaveTalk},
};

} // namespace

GMCommandWin* GMCommandWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GMCommandWin>(pkOwner);
}

bool GMCommandWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    // The places first: building the frame moves its node's quads.
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    std::int32_t tx = 0, ty = 0, tw = 0, th = 0;
    // The tests run left to right and stop at the first failure, so a missing node is found before
    // a frame exists. The title's rectangle is read only to prove that "WinTitle" is there; the
    // caption later finds the node by name.
    if (!LoadLayout(kLayoutFile, spLayout) || !GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h) ||
        !GetLayoutNodeRect(spLayout, "WinTitle", tx, ty, tw, th) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "GMCommandWin")) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    kBuilder.CreateSpr("Panel01", nullptr);
    kBuilder.CreateCloseBut("ClsNor", "ClsClick", "ClsOver");
    NewTextOverNode(spLayout, "WinTitle", fx, fy, this, kUiTextGMCommandTitle, kCaptionAlignTitle,
                    kCaptionYellow);
    for (int i = 0; i < kButtonCount; ++i) {
        const CommandButton& kButton = kButtons[i];
        RkWinBut* pkButton =
            kBuilder.CreateBut(kButton.m_iCommand, kButton.m_pcNode, nullptr, nullptr, nullptr, nullptr);
        m_apButtons[static_cast<std::size_t>(i)] = pkButton;
        const char* pcLabel = kButton.m_pcLabel ? kButton.m_pcLabel : TextData::GetText(kThirdLabelText);
        NewTextOverWin(pkButton, 1, pcLabel, kCaptionAlignCentre, kCaptionWhite);
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 1.0f, 0.5f);
    return true;
}

void GMCommandWin::OnCommand(std::int32_t, std::intptr_t) {
    // The four commands are not defined yet.
}

RkWinBut* GMCommandWin::GetButton(int i) const {
    // An index outside 0 to 3 gives null instead of reading past the array.
    return i >= 0 && i < kButtonCount ? m_apButtons[static_cast<std::size_t>(i)] : nullptr;
}
