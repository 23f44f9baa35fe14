#pragma once
// What the two loot windows share: the frame from the layout's "Panel01" over interface
// texture 4, the theme, the item slot with its icon, text boxes over layout nodes, the two
// captioned buttons, the placing on the screen and the item tooltip of the icon.

#include "data/Item.h"
#include "engine/core/NiNode.h"

#include <cstdint>

class IDirectMessenger;
class ItemIcon;
class RkWinBut;
class RkWinFrame;
class RkWinText;
class UIUtil;

struct RollingDiceLayout {
    NiNodePtr m_spLayout;
    // Where "Panel01" stands in the layout: the frame's corner.
    std::int32_t m_iX = 0;
    std::int32_t m_iY = 0;
};

// Reads the layout, makes the frame (registered under `pcName`) and the theme; false
// without interface texture 4, the layout or its "Panel01".
bool BuildRollingDiceFrame(RkWinFrame& kFrame, const char* pcFile, const char* pcName,
                           IDirectMessenger* pkOwner, RollingDiceLayout& kLayout);
// The sprite of "InvItemSlot001" and the item icon on it (both at the node's layout
// position) with the shared item tooltip; null without the node.
ItemIcon* BuildRollingDiceIcon(RkWinFrame& kFrame, const RollingDiceLayout& kLayout);
// The sprite of the node (at its layout position) and a text over it in font 0, centred
// both ways, not taking input; `bMultiLine` wraps it. Null without the node.
RkWinText* BuildRollingDiceText(RkWinFrame& kFrame, const RollingDiceLayout& kLayout, const char* pcNode,
                                const char* pcText, bool bMultiLine);
// The button of the nodes "BtnNor<nn>", "BtnClick<nn>", "BtnOver<nn>" with its caption
// (TextData2) one pixel lower in font 7; null without the normal node.
RkWinBut* BuildRollingDiceButton(UIUtil& kBuilder, std::int32_t iCommand, const char* pcNumber,
                                 std::uint32_t uiCaption);
// Centred across the screen, its centre at `fY` of the screen's height.
void PlaceRollingDiceFrame(RkWinFrame& kFrame, float fY);
// The button right under the frame with the command, or null.
RkWinBut* FindRollingDiceButton(const RkWinFrame& kFrame, std::int32_t iCommand);
// While the mouse is over the icon (which has a tooltip window), the shared item tooltip
// takes a display item of the id; `spShown` keeps that item while it is shown and is made
// again only for another id.
void ShowRollingDiceTooltip(ItemIcon* pkIcon, std::uint16_t usItemId, NiPointer<Item>& spShown);
