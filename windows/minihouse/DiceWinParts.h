#pragma once
// What the dice table's side windows (help, rate sheet, hall of fame) share: the head built
// from a layout whose "Frame" node carries its own picture, the yellow title over
// "WinTitle", white button captions, the list kept in step with its scroll bar, and the
// opening and closing through the window manager.

#include "engine/core/NiColor.h"
#include "engine/core/NiNode.h"

#include <cstdint>
#include <initializer_list>

class GameFrameWork;
class IDirectMessenger;
class RkWin;
class RkWinBut;
class RkWinFrame;
class RkWinText;
class SlideBar;
class SlideListWin;
class UIUtil;

namespace dicewin {

constexpr std::uint32_t kThemeTexture = 19;
constexpr int kTitleFont = 7;
inline const NiColorA kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline const NiColorA kYellow{1.0f, 1.0f, 0.0f, 1.0f};

// Loads the layout (a file that does not load is reported through the engine's message box
// as "<pcReportName> load fail", caption "LoadFail"), makes the frame from "Frame" in its
// own picture under the name, sets the builder on the frame's corner and makes the theme
// strip "Theme" (interface texture 19 when there is one) and the panels named. False
// without the file, "Frame" or its picture.
bool LoadFrame(RkWinFrame& kWin, IDirectMessenger* pkOwner, const char* pcLayoutFile, const char* pcReportName,
               const char* pcWindowName, std::initializer_list<const char*> kPanels, NiNodePtr& spLayout,
               UIUtil& kBuilder);
// The title over "WinTitle": font 7, the alignment (1 unless given), yellow, the second
// table's text, not taking input. Null without the node.
RkWinText* MakeTitle(UIUtil& kBuilder, RkWinFrame& kWin, std::uint32_t uiText, std::int32_t iAlign = 1);
// A button from "<prefix>Nor", "<prefix>Click", "<prefix>Over" with a white caption
// (alignment 5) when the text is not null.
RkWinBut* MakeButton(UIUtil& kBuilder, std::int32_t iCommand, const char* pcNor, const char* pcClick,
                     const char* pcOver, const char* pcCaption);
// A text over the node's rectangle in the font slot, not taking input, over the node's own
// sprite when `bSprite` is set; null without the node.
RkWinText* TextOver(UIUtil& kBuilder, const char* pcNode, int iFont, int iAlign, const NiColorA& kColour,
                    const char* pcText, bool bSprite = false);
// The node's sprite, not taking input, with a text of its size one pixel lower (font slot
// 0, alignment given, not taking input); the text, null without the node.
RkWinText* SpriteWithCaption(UIUtil& kBuilder, const char* pcNode, int iAlign, const NiColorA& kColour,
                             const char* pcText);
// The scroll bar "SlideBar" with its buttons and the slider "SlideBar_SlideBtnMiddle".
SlideBar* MakeBar(UIUtil& kBuilder, std::int32_t iCommand);
// The bar's range becomes the list's row count and the list shows from the bar's place.
void SyncScroll(SlideListWin* pkList, SlideBar* pkBar);
// The mouse wheel over a shown list moves its bar by one row.
void ScrollByWheel(SlideListWin* pkList, SlideBar* pkBar);

// The game screen: the window's owner, else the running one; null outside it.
GameFrameWork* Game(const RkWinFrame& kWin);
// Closing and opening go through the dice task (the window manager without it); an open
// window comes to the front.
void Close(RkWin* pkWin);
void ShowOrFront(RkWin* pkWin);
void ShowHelp(const RkWinFrame& kFrom);
void ShowRateSheet(const RkWinFrame& kFrom);
// The second text table's text, or "" when it has none.
const char* Text2(std::uint32_t uiId);
const char* Text1(std::uint32_t uiId);

} // namespace dicewin
