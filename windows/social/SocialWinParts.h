#pragma once
// What the friend, friend call, holy-promise and chat block list windows share: their
// texts, their lists with a scroll bar beside them, captioned buttons, the popup of a
// list and the rows of a name record (name, class, level, online colour).

#include "data/CharName.h"
#include "engine/core/NiNode.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class GameFrameWork;
class IDirectMessenger;
class NiSourceTexture;
class PopupMenuWin;
class RkWin;
class RkWinBut;
class RkWinFrame;
class RkWinText;
class SlideBar;
class SlideListWin;
class UIUtil;
class NiColorA;

// The text of table 1, 2 or 3 ("" when the id has none).
const char* SocialText(std::uint32_t uiId, int iTable = 1);
// The game framework that owns the frame (null in a frame without one).
GameFrameWork* SocialGame(const RkWinFrame* pkFrame);

// Loads the layout, makes the frame from the node (drawn with `pkFrameTexture` when not
// null) and registers it under the name, sets the builder on the frame at the node's
// place and adds the "Theme" sprite (interface texture 19). False when the layout or the
// node is missing; `spLayout` keeps the scene for the rest of the building.
bool BeginSocialFrame(RkWinFrame& kFrame, const char* pcFile, const char* pcNode, const char* pcName,
                      IDirectMessenger* pkOwner, UIUtil& kBuilder, NiPointer<NiNode>& spLayout,
                      NiSourceTexture* pkFrameTexture = nullptr);

// A list and its scroll bar.
struct SocialList {
    SlideListWin* m_pkList = nullptr;
    SlideBar* m_pkBar = nullptr;

    explicit operator bool() const { return m_pkList && m_pkBar; }
    // The bar's range set to the list's scroll range, the list shown from the bar's
    // position and redrawn.
    void FollowBar() const;
    // The list redrawn and the bar's range set to the scroll range.
    void Finish() const;
    // The bar and the list back at their first row.
    void ToTop() const;
    // A wheel turn over the list (shown) scrolls it a row per step; the wheel is then
    // used up for the camera.
    void ScrollByWheel() const;
};

// The list on the node `pcBox` with the header frames (normal, click and over names; null
// names are left out) and the columns, under the builder's parent; a left click on a row
// sends `iLeft`, a right click `iRight`. Null when a node is missing.
SlideListWin* MakeSocialList(UIUtil& kBuilder, NiSourceTexture* pkTheme, const char* pcBox,
                             std::initializer_list<const char*> kHeader,
                             std::initializer_list<const char*> kColumns, std::int32_t iLeft,
                             std::int32_t iRight);
// The scroll bar from "<track>", "<track>_UpBtn", "<track>_DnBtn" and the slider node,
// sending `iCommand`; null when a node is missing.
SlideBar* MakeSocialSlideBar(UIUtil& kBuilder, const char* pcTrack, const char* pcSlider,
                             std::int32_t iCommand);
// The button "<prefix>Nor/Click/Over" with a caption (one pixel lower); null when
// missing.
RkWinBut* MakeSocialButton(UIUtil& kBuilder, NiSourceTexture* pkTheme, std::int32_t iCommand,
                           const char* pcPrefix, const char* pcCaption, int iAlign = 5,
                           RkWinText** ppkCaption = nullptr);
// A text over the node, not input-enabled.
RkWinText* MakeSocialText(UIUtil& kBuilder, const char* pcNode, const char* pcText,
                          const NiColorA& kColour, int iAlign);
// A hidden popup whose entries (text, command) report to `pkTarget`.
PopupMenuWin* MakeSocialPopup(RkWin* pkTarget, std::initializer_list<std::pair<const char*, std::int32_t>> kEntries);
// The popup opened at the mouse.
void OpenSocialPopup(PopupMenuWin* pkPopup);
// The shared tooltip hidden when it shows for the window or one of its children.
void HideSocialTooltipOf(const RkWin* pkWin);

// The 20-byte name of a row's text: cut before the first "(" and the character before
// it; at most 20 bytes.
CharName NameOfBlockRow(const char* pcText);
// The row colour of a partner: yellow online, grey offline.
void ColourSocialRow(SlideListWin& kList, std::int32_t iRow, bool bOnline);
// Row indexes of the texts, in order of `texts` by text (stable); by number when
// `bNumeric`.
std::vector<std::size_t> SortedSocialRows(const std::vector<std::string>& kTexts, bool bNumeric);
// The class name of a job class ("" for none).
std::string SocialClassName(std::uint8_t ucClass);

class FriendRecord;
// A friend's basic row: name, class, level ("%d") and mark ("o" set, "x" clear), the
// record's index as row data, cell value 1 and the online colour. The row's index.
std::int32_t AddFriendRow(SlideListWin& kList, const FriendRecord& kRecord, std::int32_t iIndex);
// Whether the friend is online (bit 0 of the login word).
bool IsFriendOnline(const FriendRecord& kRecord);
