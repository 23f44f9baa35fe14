#pragma once
// What the skill power-up and production windows share: their frame from a layout with
// the skin strip, a list with its scroll bar beside it, captioned buttons, and the
// slots that hold one skill icon.

#include "engine/core/NiNode.h"

#include <cstdint>
#include <initializer_list>

class IDirectMessenger;
class NiColorA;
class RkWin;
class RkWinBut;
class RkWinFrame;
class RkWinText;
class SlideBar;
class SlideListWin;
class UIUtil;

// Loads the layout, makes the frame from the node (interface texture 4) under the name,
// sets the builder on the frame at the node's place and adds the skin strip. False when
// the layout or the node is missing.
bool BeginSkillListFrame(RkWinFrame& kFrame, const char* pcFile, const char* pcNode, const char* pcName,
                         IDirectMessenger* pkOwner, UIUtil& kBuilder, NiPointer<NiNode>& spLayout);

// A list and its scroll bar ("SlideBar", "SlideBar_UpBtn", "SlideBar_DnBtn", slider
// "SlideBar_SlideBtnMiddle").
struct SkillListView {
    SlideListWin* m_pkList = nullptr;
    SlideBar* m_pkBar = nullptr;

    explicit operator bool() const { return m_pkList && m_pkBar; }
    // The list shown from the bar's position and redrawn; the bar's range its row count.
    void FollowBar() const;
    // The list redrawn and the bar's range set to its row count.
    void Finish() const;
    // The bar and the list back at the first row.
    void ToTop() const;
    // A wheel turn over the shown list scrolls it a row per step.
    void ScrollByWheel() const;
    // The list's row controls and the bar's buttons take input or not.
    void Enable(bool bEnable) const;
};

// The list on `pcBox` with the header frames (null names left out) and the columns,
// `iSelect` sent on a left click on a row, and the bar beside it sending `iBarCommand`.
// Either part is null when a node is missing.
SkillListView MakeSkillList(UIUtil& kBuilder, const char* pcBox, std::initializer_list<const char*> kHeader,
                            std::initializer_list<const char*> kColumns, std::int32_t iSelect,
                            std::int32_t iBarCommand, std::int32_t iRowGap);

// The button "<prefix>Nor/Click/Over" with a caption; null when missing.
RkWinBut* MakeSkillButton(UIUtil& kBuilder, std::int32_t iCommand, const char* pcPrefix, const char* pcCaption,
                          RkWinText** ppkCaption = nullptr);
// A text over the node (2 pixels left, 2 lower), not taking input; null when missing.
RkWinText* MakeSkillText(UIUtil& kBuilder, const char* pcNode, const char* pcText, const NiColorA& kColour,
                         int iAlign);
