/*
 * Provides the shared construction and handling of the guild menu windows. BuildGuildMenuFrame
 * comes first: it loads the layout, creates the frame and leaves the builder set up, and
 * MakeGuildMenuButton then uses that builder to add buttons. A button and its caption are separate
 * objects held in one GuildMenuButton, and the helpers accept nulls in it, so a layout with fewer
 * buttons needs no special handling by the windows.
 */
#include "windows/guild/GuildMenuLayout.h"

#include "data/TextData.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/guild/GuildListParts.h"

#include <cstdio>

namespace {

constexpr int kGuildMenuCentred = 5;
constexpr int kGuildMenuTitleAlign = 1;
// Buttons whose "Disable" frame may be missing.
constexpr std::int32_t kGuildMenuUpToOver = 3;

} // namespace

bool BuildGuildMenuFrame(RkWinFrame& kWin, IDirectMessenger* pkOwner, const char* pcName,
                         std::uint32_t uiTitleText, std::int32_t iHelpCommand,
                         std::int32_t iCloseCommand, UIUtil& kBuilder, NiPointer<NiNode>& spLayout) {
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    // The tests run from left to right, and spLayout is used only once it has loaded. On failure
    // the builder has not been set up, so the caller must not add buttons.
    if (!RkWinFrame::LoadLayout(kGuildMenuLayoutFile, spLayout) || !spLayout->GetObjectByName("WinTitle") ||
        !GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh) ||
        !kWin.CreateFrameFromLayout(spLayout, "Frame", nullptr, pcName)) {
        return false;
    }
    // The owner hears what the window posts once, as its parent target (a frame owner
    // would hear it a second time).
    kWin.SetParentTarget(pkOwner);
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(&kWin);
    // The frame's corner in the layout becomes the origin for the pieces the builder places under
    // the frame.
    kBuilder.SetOrigin(fx, fy);
    for (const char* pcPanel : {"Theme", "Panel01", "Panel02"}) {
        if (RkWinSpr* pkPanel = kBuilder.CreateSpr(pcPanel, nullptr)) {
            pkPanel->Enable(false);
        }
    }
    // With -1 the close button is of the self-closing kind; any other value makes an ordinary
    // button that sends that command, and closing is then up to its receiver.
    if (iCloseCommand == kGuildMenuSelfClosing) {
        kBuilder.CreateCloseBut("ClsNor", "ClsClick", "ClsOver");
    } else {
        kBuilder.CreateButByPrefix(iCloseCommand, "Cls", nullptr, kGuildMenuUpToOver);
    }
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(iHelpCommand, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, nullptr);
    }
    MakeGuildText(kBuilder, "WinTitle", TextData::GetText(uiTitleText), kGuildCaptionFont, kGuildMenuTitleAlign);
    return true;
}

GuildMenuButton MakeGuildMenuButton(UIUtil& kBuilder, std::int32_t iNumber, std::int32_t iCommand,
                                    const char* pcLabel) {
    char acPrefix[16];
    // Number 1 gives "Btn01" and 12 gives "Btn12". The longest 32-bit number takes 11 characters,
    // so prefix, number and terminator need at most 15 of the 16 bytes.
    std::snprintf(acPrefix, sizeof(acPrefix), "Btn%02d", iNumber);
    GuildMenuButton kButton;
    kButton.m_pkBut = kBuilder.CreateButByPrefix(iCommand, acPrefix, nullptr, kGuildMenuUpToOver);
    // The caption is placed from the button, so without a button both pointers stay null.
    if (kButton.m_pkBut) {
        kButton.m_pkLabel = MakeGuildCaption(kBuilder, kButton.m_pkBut, pcLabel, kGuildCaptionFont, kGuildMenuCentred);
    }
    return kButton;
}

std::int32_t GuildMenuButtonCommand(const GuildMenuButton& kButton) {
    return kButton.m_pkBut ? kButton.m_pkBut->GetCommandId() : -1;
}

const char* GuildMenuButtonLabel(const GuildMenuButton& kButton) {
    return kButton.m_pkLabel ? kButton.m_pkLabel->GetText() : nullptr;
}

bool IsGuildMenuButtonShown(const GuildMenuButton& kButton) {
    return kButton.m_pkBut && kButton.m_pkBut->IsShown();
}

// Changes an existing button in place, so one button can serve different commands. A null text
// empties the caption.
void SetGuildMenuButton(const GuildMenuButton& kButton, std::int32_t iCommand, const char* pcText) {
    if (kButton.m_pkBut) {
        kButton.m_pkBut->SetCommandId(iCommand);
    }
    if (kButton.m_pkLabel) {
        kButton.m_pkLabel->SetText(pcText ? pcText : "");
    }
}

// The caption does not rely on the button's visibility; both are switched so that no label is left
// without its button.
void ShowGuildMenuButton(const GuildMenuButton& kButton, bool bShow) {
    if (kButton.m_pkBut) {
        kButton.m_pkBut->Show(bShow);
    }
    if (kButton.m_pkLabel) {
        kButton.m_pkLabel->Show(bShow);
    }
}

void CentreGuildMenu(RkWinFrame& kWin) {
    kWin.AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
}

// Being open with the manager is not enough, because an open window may be hidden. A null window
// or a missing manager counts as not shown.
bool IsGuildWinShown(const RkWin* pkWin) {
    const RkWinMgr* pkManager = RkWinMgr::GetInstance();
    return pkWin && pkManager && pkManager->IsOpen(pkWin) && pkWin->IsShown();
}
