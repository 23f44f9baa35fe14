#pragma once
// What the guild windows' lists share: a list from its box node, its row frames and its
// column nodes; the scroll bar beside it; a button with a caption; texts in the font slot
// each one is drawn with; and the wheel turning a list through its bar.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class NiNode;
class RkWin;
class RkWinBut;
class RkWinText;
class SlideBar;
class SlideListWin;
class UIUtil;

// The font slots of the guild windows' texts: button captions and the dialogs' titles;
// plain texts; the select window's choices; the list windows' titles, headers and counts;
// the guild window's page labels.
inline constexpr int kGuildCaptionFont = 0;
inline constexpr int kGuildTextFont = 2;
inline constexpr int kGuildChoiceFont = 3;
inline constexpr int kGuildTitleFont = 7;
inline constexpr int kGuildPageFont = 9;

// A column of a guild list: its node, whether a text too wide for it is shortened with
// its full text as a tooltip, and a byte count past which it is shortened (0: none).
struct GuildListColumn {
    GuildListColumn(const char* pcNode, bool bAbbreviated = false, std::int32_t iByteLimit = 0)
        : m_pcNode(pcNode), m_bAbbreviated(bAbbreviated), m_iByteLimit(iByteLimit) {}
    const char* m_pcNode;
    bool m_bAbbreviated;
    std::int32_t m_iByteLimit;
};

// The list at the box node with one row item of the frames and one column item per column
// node, placed relative to the frame at (fx, fy); its cells read colour markup when asked.
// Null when a node is missing.
SlideListWin* MakeGuildList(NiNode* pkLayout, RkWin* pkParent, std::int32_t fx, std::int32_t fy, const char* pcBox,
                            std::vector<std::string> kRowFrames, std::initializer_list<GuildListColumn> kColumns,
                            bool bMarkup = false);

// The scroll bar of the track node and its two step buttons ("<up>Nor" ...), its slider
// "SlideBar_SlideBtnMiddle"; null when a node is missing.
SlideBar* MakeGuildBar(NiNode* pkLayout, RkWin* pkParent, std::int32_t fx, std::int32_t fy, const char* pcTrack,
                       const char* pcUp, const char* pcDown, std::int32_t iCommand);

// The button "<prefix>Nor/Click/Over" with a centred white caption in the font slot (none
// for a null text); null when the nodes are missing.
RkWinBut* MakeGuildButton(UIUtil& kBuilder, std::int32_t iCommand, const char* pcPrefix, const char* pcCaption,
                          int iFont = kGuildCaptionFont);
// A white caption over the window (one pixel lower, of its size) in the font slot.
RkWinText* MakeGuildCaption(UIUtil& kBuilder, RkWin* pkWin, const char* pcText, int iFont, int iAlign);
// A white text over the node in the font slot, disabled for input; the offset is the
// builder's (UIUtil::CreateTextAtNodeOffset: subtracted from the node's place). Null
// without the node.
RkWinText* MakeGuildText(UIUtil& kBuilder, const char* pcNode, const char* pcText, int iFont, int iAlign,
                         std::int32_t dx = 0, std::int32_t dy = 0);
// The white text drawn with the slot's font (nothing for a null text).
void SetGuildTextFont(RkWinText* pkText, int iFont);

// A wheel turn over the shown list moves its bar one step; true when it did (the caller
// then follows the bar as its command does).
bool TurnGuildListByWheel(SlideListWin* pkList, SlideBar* pkBar);
