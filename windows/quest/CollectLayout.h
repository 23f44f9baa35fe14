#pragma once
// The pieces the collection windows build from their layout scenes: sprites, buttons and
// text windows at named nodes, placed relative to a parent whose corner stands at the
// layout point (ox, oy). Each returns null (and makes nothing) without its node.

#include "engine/core/NiNode.h"

#include <cstdint>
#include <string>

class RkWin;
class RkWinBut;
class RkWinSpr;
class RkWinText;

struct CollectOrigin {
    NiNode* m_pkLayout = nullptr;
    std::int32_t m_iX = 0;
    std::int32_t m_iY = 0;
};

// A sprite at the node, disabled for input unless `bInput`.
RkWinSpr* CollectSprite(const CollectOrigin& kAt, const char* pcNode, RkWin* pkParent, bool bInput = false);
// A button from the first node with the further frames (null names skipped).
RkWinBut* CollectButton(const CollectOrigin& kAt, const char* pcNode, const char* pcClick, const char* pcOver,
                        const char* pcDisable, RkWin* pkParent, std::int32_t iCommand, std::intptr_t data = 0);
// A text window over the rectangle in the font slot with the alignment and text,
// disabled for input.
RkWinText* CollectText(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, RkWin* pkParent,
                       int iFontSlot, int iAlign, const char* pcText);
// A text window over the node's rectangle.
RkWinText* CollectNodeText(const CollectOrigin& kAt, const char* pcNode, RkWin* pkParent, int iFontSlot,
                           int iAlign, const char* pcText);
// A text window of the window's own size on it.
RkWinText* CollectTextOn(RkWin* pkWin, int iFontSlot, int iAlign, const char* pcText);
// The text broken into lines that fit `uiWidth` pixels in the window's font, joined by
// "\n".
std::string CollectWrapText(RkWinText* pkWin, const char* pcText, std::uint32_t uiWidth);
// The node's layout position; false without it.
bool CollectNodePos(NiNode* pkLayout, const char* pcNode, std::int32_t& x, std::int32_t& y);
