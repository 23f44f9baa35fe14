/*
 * Lays out the controls that guild dialogs have in common and places the finished frame.
 * GuildDialogBuilder has to run first, because it gives the builder the layout, parent and origin
 * from which the other creating functions work. BuildGuildDialogControls then adds panels and
 * buttons and returns the buttons, and CentreGuildDialog needs only the frame.
 */
#include "windows/guild/GuildDialogLayout.h"

#include "data/TextData.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"

namespace {

const NiColorA kGuildDialogTextColour(1.0f, 1.0f, 1.0f, 1.0f);

const char* GuildCaptionText(std::uint32_t uiId) {
    // A missing text becomes an empty string, so CreateCaption is never handed null.
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

RkWinBut* GuildCaptionedButton(UIUtil& kBuilder, std::int32_t iCommand, const char* pcPrefix,
                          std::uint32_t uiCaption) {
    RkWinBut* pkBut = kBuilder.CreateButByPrefix(iCommand, pcPrefix, nullptr, kGuildDialogUpToOver);
    if (pkBut) {
        kBuilder.CreateCaption(pkBut, GuildCaptionText(uiCaption), kGuildDialogTextColour, kGuildDialogCentred);
    }
    return pkBut;
}

} // namespace

void GuildDialogBuilder(UIUtil& kBuilder, NiNode* pkLayout, RkWinFrame* pkFrame) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    // Only the corner is used: it becomes the origin for the controls that the builder creates
    // inside the frame.
    GetLayoutNodeRect(pkLayout, "Frame", x, y, w, h);
    kBuilder.SetLayout(pkLayout);
    kBuilder.SetParent(pkFrame);
    kBuilder.SetOrigin(x, y);
}

GuildDialogButtons BuildGuildDialogControls(UIUtil& kBuilder, std::int32_t iConfirm,
                                            std::int32_t iCancel, std::int32_t iHelp,
                                            std::uint32_t uiOkCaption,
                                            std::uint32_t uiCancelCaption) {
    for (const char* pcPanel : {"Panel01", "Panel02", "Theme"}) {
        if (RkWinSpr* pkPanel = kBuilder.CreateSpr(pcPanel, nullptr)) {
            pkPanel->Enable(false);
        }
    }
    GuildDialogButtons kButtons;
    // The close button shares the cancel id, so a dialog handles both in one case.
    kButtons.m_pkClose = kBuilder.CreateButByPrefix(iCancel, "Cls", nullptr, kGuildDialogUpToOver);
    kButtons.m_pkOk = GuildCaptionedButton(kBuilder, iConfirm, "Btn01", uiOkCaption);
    kButtons.m_pkCancel = GuildCaptionedButton(kBuilder, iCancel, "Btn02", uiCancelCaption);
    // The help button is optional and is not part of the returned set; its press concerns the
    // dialog only as the iHelp command.
    if (NiNode* pkLayout = kBuilder.GetLayout(); pkLayout && pkLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(iHelp, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, nullptr);
    }
    return kButtons;
}

RkWinText* GuildDialogText(UIUtil& kBuilder, const char* pcNode, const char* pcText) {
    return kBuilder.CreateTextAtNode(pcNode, pcText, kGuildDialogTextColour, kGuildDialogCentred);
}

void CentreGuildDialog(RkWinFrame* pkFrame) {
    pkFrame->AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
}
