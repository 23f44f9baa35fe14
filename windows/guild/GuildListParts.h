#pragma once
// What the guild windows' lists share: a list from its box node, its row frames and its
// column nodes; the scroll bar beside it; a button with a caption; and the wheel turning
// a list through its bar.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class NiNode;
class RkWin;
class RkWinBut;
class SlideBar;
class SlideListWin;
class UIUtil;

// The list at the box node with one row item of the frames and one column item per column
// node, placed relative to the frame at (fx, fy); its cells read colour markup when asked.
// Null when a node is missing.
SlideListWin* MakeGuildList(NiNode* pkLayout, RkWin* pkParent, std::int32_t fx, std::int32_t fy, const char* pcBox,
                            std::vector<std::string> kRowFrames, std::initializer_list<const char*> kColumns,
                            bool bMarkup = false);

// The scroll bar of the track node and its two step buttons ("<up>Nor" ...), its slider
// "SlideBar_SlideBtnMiddle"; null when a node is missing.
SlideBar* MakeGuildBar(NiNode* pkLayout, RkWin* pkParent, std::int32_t fx, std::int32_t fy, const char* pcTrack,
                       const char* pcUp, const char* pcDown, std::int32_t iCommand);

// The button "<prefix>Nor/Click/Over" with a centred white caption (none for a null text);
// null when the nodes are missing.
RkWinBut* MakeGuildButton(UIUtil& kBuilder, std::int32_t iCommand, const char* pcPrefix, const char* pcCaption);

// A wheel turn over the shown list moves its bar one step; true when it did (the caller
// then follows the bar as its command does).
bool TurnGuildListByWheel(SlideListWin* pkList, SlideBar* pkBar);
