#pragma once
// The captions of the small system windows: a text window over a layout node's rectangle
// (relative to the frame's corner) or over a whole button, in a font slot, not taking
// input.

#include "engine/core/NiColor.h"
#include "engine/core/NiNode.h"

#include <cstdint>
#include <string>

class RkWin;
class RkWinBut;
class RkWinText;
class UIUtil;

// The captions' alignments (title: top centre; labels: centred) and colours.
inline constexpr int kCaptionAlignTitle = 1;
inline constexpr int kCaptionAlignCentre = 5;
inline const NiColorA kCaptionYellow(1.0f, 1.0f, 0.0f, 1.0f);
inline const NiColorA kCaptionWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Over the node's rectangle less (ox, oy); null when the node is missing.
RkWinText* NewTextOverNode(NiNode* pkLayout, const char* pcNode, std::int32_t ox,
                           std::int32_t oy, RkWin* pkParent, const char* pcText, int iAlign,
                           const NiColorA& kColor);
// Over the whole window, `dy` pixels lower.
RkWinText* NewTextOverWin(RkWin* pkWin, std::int32_t dy, const char* pcText, int iAlign,
                          const NiColorA& kColor);

// The first text window among the window's children (a button's caption), or null.
RkWinText* FirstTextChild(RkWin* pkWin);

// The first text table's text; "" when the table has none.
const char* SystemText(std::uint32_t uiId);
// A button from the nodes <prefix>"Nor", <prefix><second> and <prefix><third>, with the
// first table's text `uiLabel` (none for 0) as a white centred caption one pixel lower.
RkWinBut* NewCaptionedButton(UIUtil& kBuilder, std::int32_t iCommand, const std::string& kPrefix,
                             const char* pcSecond, const char* pcThird, std::uint32_t uiLabel);
