#pragma once
// What the guild's menu windows share ("Game\GuildMenu.nif"): the frame, the theme and
// panels, the title, the help button, a column of buttons each with a caption, and the
// place at the screen's centre.

#include "engine/core/NiPointer.h"

#include <cstdint>
#include <vector>

class IDirectMessenger;
class NiNode;
class RkWin;
class RkWinBut;
class RkWinFrame;
class RkWinText;
class UIUtil;

struct GuildMenuButton {
    RkWinBut* m_pkBut = nullptr;
    RkWinText* m_pkLabel = nullptr;
};

inline constexpr const char* kGuildMenuLayoutFile = "Game\\GuildMenu.nif";
// The close command of a menu whose close button is an ordinary button; -1 makes it a
// close button that closes the window itself.
inline constexpr std::int32_t kGuildMenuSelfClosing = -1;

// The frame registered under the name, its panels, the close button, the help button
// (when the layout has one) and the title; the builder is left set over the layout with
// the frame as parent. False without the layout, the frame or "WinTitle".
bool BuildGuildMenuFrame(RkWinFrame& kWin, IDirectMessenger* pkOwner, const char* pcName,
                         std::uint32_t uiTitleText, std::int32_t iHelpCommand,
                         std::int32_t iCloseCommand, UIUtil& kBuilder, NiPointer<NiNode>& spLayout);
// The button "Btn<NN>" (NN from 01) with its caption (one pixel lower, of the button's
// size, centred both ways); nulls when the layout has no such button.
GuildMenuButton MakeGuildMenuButton(UIUtil& kBuilder, std::int32_t iNumber, std::int32_t iCommand,
                                    const char* pcLabel);
// The button's command (-1 without it), caption (null without it) and whether it shows.
std::int32_t GuildMenuButtonCommand(const GuildMenuButton& kButton);
const char* GuildMenuButtonLabel(const GuildMenuButton& kButton);
bool IsGuildMenuButtonShown(const GuildMenuButton& kButton);
// The button gets the command and its caption the text.
void SetGuildMenuButton(const GuildMenuButton& kButton, std::int32_t iCommand, const char* pcText);
// The button and its caption shown or hidden together.
void ShowGuildMenuButton(const GuildMenuButton& kButton, bool bShow);
void CentreGuildMenu(RkWinFrame& kWin);
// Open with the window manager and not hidden.
bool IsGuildWinShown(const RkWin* pkWin);
