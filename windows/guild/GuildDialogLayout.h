#pragma once
// What the two guild dialogs share: their frame and panels from the layout, the confirm
// and cancel buttons with their captions, the help button and the place at the screen's
// centre.

#include "ui/UIUtil.h"

class RkWinBut;
class RkWinFrame;

// Texts centred both ways; buttons whose "Disable" frame may be missing.
constexpr int kGuildDialogCentred = 5;
constexpr std::int32_t kGuildDialogUpToOver = 3;

struct GuildDialogButtons {
    RkWinBut* m_pkClose = nullptr;
    RkWinBut* m_pkOk = nullptr;
    RkWinBut* m_pkCancel = nullptr;
};

// The builder set over the layout with the frame as parent and origin.
void GuildDialogBuilder(UIUtil& kBuilder, NiNode* pkLayout, RkWinFrame* pkFrame);
// Panels "Panel01", "Panel02", "Theme"; the close button "Cls" (cancel), "Btn01" (confirm)
// and "Btn02" (cancel) with their captions, and the help button when the layout has one.
GuildDialogButtons BuildGuildDialogControls(UIUtil& kBuilder, std::int32_t iConfirm,
                                            std::int32_t iCancel, std::int32_t iHelp,
                                            std::uint32_t uiOkCaption,
                                            std::uint32_t uiCancelCaption);
// A text over the node (centred), disabled for input.
RkWinText* GuildDialogText(UIUtil& kBuilder, const char* pcNode, const char* pcText);
void CentreGuildDialog(RkWinFrame* pkFrame);
