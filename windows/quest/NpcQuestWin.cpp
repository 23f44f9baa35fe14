/*
 * Builds a quest window from a layout file: a frame, a title, decorations, two tabs, a close
 * button and, if the layout has one, a help link. Create fails only when the layout, its frame
 * node or the window frame is not available; other parts may be absent. The buttons report back
 * through OnCommand, which posts the close event or opens the play guide.
 */
#include "windows/quest/NpcQuestWin.h"

#include "game/GameFrameWork.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/quest/QuestWinParts.h"

namespace {

constexpr std::uint32_t kNpcQuestHelpTexture = 4;
constexpr int kNpcQuestFont = 0;
constexpr int kNpcQuestAlignCentre = 5;
const NiColorA kNpcQuestWhite(1.0f, 1.0f, 1.0f, 1.0f);

} // namespace

NpcQuestWin* NpcQuestWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<NpcQuestWin>(pkOwner);
}

bool NpcQuestWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    // The order matters: the layout must load before the frame node's rectangle is read, and that
    // rectangle supplies the title's size and the builder's origin.
    if (!LoadLayout(kLayoutFile, spLayout) || !GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "NpcQuestWin")) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    // Makes the places of the controls relative to the frame's corner, as they are children of
    // this window.
    kBuilder.SetOrigin(fx, fy);
    if (RkWinText* pkTitle = RkWinText::New(0, 0, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h),
                                            GetFontByIndex(kNpcQuestFont), this, nullptr, 0)) {
        pkTitle->SetText(QuestText1(kTitleText));
        pkTitle->SetAlign(kNpcQuestAlignCentre);
        // The title's box is as large as the whole frame; left enabled, it could take clicks meant
        // for the buttons.
        pkTitle->Enable(false);
    }
    kBuilder.CreateCloseBut("CloseButton", "CloseButtonClick", nullptr);
    for (const char* pcNode : {"panel", "line", "title1", "title2"}) {
        kBuilder.CreateSpr(pcNode, nullptr);
    }
    kBuilder.CreateBut(CMD_TAB1, "tab1", "tab1On", nullptr, nullptr, nullptr);
    kBuilder.CreateBut(CMD_TAB2, "tab2", "tab2On", nullptr, nullptr, nullptr);
    if (RkWinBut* pkClose = kBuilder.CreateBut(CMD_CLOSE, "button1", "button1Click", nullptr, nullptr, nullptr)) {
        if (RkWinText* pkCaption =
                kBuilder.CreateCaption(pkClose, QuestText1(kCloseText), kNpcQuestWhite, kNpcQuestAlignCentre)) {
            pkCaption->SetFont(GetFontByIndex(kNpcQuestFont));
        }
    }
    // The node is looked up first, so a layout without a help link still gives a working window.
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr,
                           GetInterfaceTexture(kNpcQuestHelpTexture));
    }
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.0f, 0.5f);
    return true;
}

void NpcQuestWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_CLOSE:
        // The close goes out as an event to this window, so the handler does not close it
        // directly.
        PostEvent(this, EVENT_CLOSE, 0, 0);
        return;
    case CMD_HELP:
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            pkGame->ShowPlayGuide("NpcQuestWin");
        }
        return;
    case CMD_TAB1:
    case CMD_TAB2:
        return;
    default:
        // Ids not listed above go to the base frame, so its own commands keep working.
        RkWinFrame::OnCommand(iId, data);
    }
}
