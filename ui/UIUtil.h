#pragma once
// The layout builder that windows use in their create operation: it turns the named
// nodes of a layout scene into controls under a parent window. The origin (the layout's
// coordinates of the parent's top-left corner) is subtracted from every node position.
//
//     UIUtil kBuilder;
//     kBuilder.SetLayout(spScene);
//     kBuilder.SetParent(this);
//     kBuilder.SetOrigin(iFrameX, iFrameY);
//     m_pkOk = kBuilder.CreateButByPrefix(kOkCommand, "Ok", nullptr, 3);
//
// Every operation returns the new window, or null (and makes nothing) when a named node is
// missing or the window cannot be made. When the sprite of a combined operation is made
// but its second control fails, the sprite stays. Texts use the font of slot 2, captions
// that of slot 0. A theme texture, when given, replaces the node's own picture.

#include "engine/core/NiColor.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiSourceTexture.h"
#include "ui/RkFont.h"

#include <cstdint>

class ColumnBut;
class EditWin;
class ImeEditWin;
class RkWin;
class RkWinAbbreviateText;
class RkWinBar;
class RkWinBut;
class RkWinCloseBut;
class RkWinLRBut;
class RkWinSpr;
class RkWinText;
class RkSprData;

class UIUtil {
public:
    // Makes the icon of an icon slot (an item icon, a skill icon, ...).
    class IconMaker {
    public:
        virtual ~IconMaker() = default;
        virtual RkWinLRBut* Create(std::int32_t x, std::int32_t y, NiNode* pkParent) = 0;
    };

    // The button suffixes of a layout, in the buttons' frame order.
    static constexpr const char* kStateSuffixes[4] = {"Nor", "Click", "Over", "Disable"};
    // Font slots of texts and captions.
    static constexpr int kTextFontSlot = 2;
    static constexpr int kCaptionFontSlot = 0;

    UIUtil() = default;
    virtual ~UIUtil();
    UIUtil(const UIUtil&) = delete;
    UIUtil& operator=(const UIUtil&) = delete;

    RkWin* SetParent(RkWin* pkParent);
    RkWin* GetParent() const { return m_pkParent; }
    void SetOrigin(std::int32_t x, std::int32_t y);
    void GetOrigin(std::int32_t& x, std::int32_t& y) const;
    void SetLayout(NiNode* pkLayout) { m_spLayout = pkLayout; }
    NiNode* GetLayout() const { return m_spLayout; }

    RkWinSpr* CreateSpr(const char* pcNode, NiSourceTexture* pkTheme);
    // Frames from the first node and from each further name that is not null.
    RkWinBut* CreateBut(std::int32_t iCommandId, const char* pcNode, const char* pcFrame1,
                        const char* pcFrame2, const char* pcFrame3, NiSourceTexture* pkTheme);
    // An invisible clickable area over the node's rectangle.
    RkWinBut* CreateButSized(std::int32_t iCommandId, const char* pcNode);
    RkWinCloseBut* CreateCloseBut(const char* pcNode, const char* pcFrame1, const char* pcFrame2);
    // A button from the nodes prefix + "Nor", "Click", "Over", "Disable". The accepted gap
    // names the one suffix (1 "Click", 2 "Over", 3 "Disable") at which the button may end
    // early; any other value requires all four.
    RkWinBut* CreateButByPrefix(std::int32_t iCommandId, const char* pcPrefix,
                                NiSourceTexture* pkTheme, std::int32_t iAcceptedGap);
    ColumnBut* CreateColumnButByPrefix(std::int32_t iCommandId, const char* pcPrefix,
                                       NiSourceTexture* pkTheme, std::int32_t iAcceptedGap);
    // A text over the whole window, one pixel lower, disabled for input.
    RkWinText* CreateCaption(RkWin* pkWindow, const char* pcText, const NiColorA& kColor,
                             int iAlign);
    // A text over the node's rectangle, 2 pixels left and 2 lower, disabled for input.
    RkWinText* CreateTextAtNode(const char* pcNode, const char* pcText, const NiColorA& kColor,
                                int iAlign);
    RkWinText* CreateTextAtNodeOffset(const char* pcNode, const char* pcText,
                                      const NiColorA& kColor, int iAlign, std::int32_t dx,
                                      std::int32_t dy);
    // An abbreviating text inside the rectangle by the margin, disabled for input.
    // `iUnused` is kept for the callers' sake; the builder does not read it.
    RkWinAbbreviateText* CreateAbbrevText(std::int32_t x, std::int32_t y, std::int32_t w,
                                          std::int32_t h, const char* pcText, NiNode* pkParent,
                                          std::int32_t iMargin, const NiColorA& kColor,
                                          int iAlign, std::int32_t iUnused, bool bTooltip);
    // The sprite at the node with a text on it (disabled for input); returns the text.
    RkWinText* CreateSprWithText(const char* pcNode, const char* pcText, std::int32_t iMargin,
                                 const NiColorA& kColor, int iAlign, NiSourceTexture* pkTheme,
                                 std::int32_t dy, std::int32_t dx);
    // The sprite at the node with an abbreviating text on it (enabled); returns the text.
    RkWinAbbreviateText* CreateSprWithAbbrevText(const char* pcNode, const char* pcText,
                                                 std::int32_t iMargin, const NiColorA& kColor,
                                                 int iAlign, NiSourceTexture* pkTheme,
                                                 bool bTooltip);
    // The sprite at the node, then an edit box 2 pixels right and 4 lower, 10 pixels wider
    // than the node (Enter submits, font slot 0, a click gives it the focus).
    EditWin* CreateEditBox(const char* pcNode, std::int32_t iMaxLength, std::uint32_t uiStyle,
                           NiSourceTexture* pkTheme, bool bClearOnSubmit);
    // The sprite at the node, then an IME edit box 2 pixels right and lower, 3 pixels
    // narrower than the node (no submit key, font slot 0, a click gives it the focus).
    ImeEditWin* CreateImeEditBox(const char* pcNode, std::int32_t iMaxLength,
                                 std::uint32_t uiStyle, NiSourceTexture* pkTheme,
                                 bool bClearOnSubmit);
    // A gauge keeping its left end, disabled for input.
    RkWinBar* CreateBar(const char* pcNode, NiSourceTexture* pkTheme);
    // The sprite at the node, then the maker's icon one pixel in from its corner with both
    // commands carrying the data.
    RkWinLRBut* CreateIconSlot(const char* pcNode, std::intptr_t data, std::int32_t iCommandId,
                               std::int32_t iRightCommandId, IconMaker& kMaker);

private:
    // The node's sprite data and layout position; null when the node is missing.
    NiPointer<RkSprData> SprDataAt(const char* pcNode, NiSourceTexture* pkTheme,
                                   std::int32_t& x, std::int32_t& y) const;
    // The sprite window at the node (its place in x, y); null when the node is missing.
    RkWinSpr* SpriteAt(const char* pcNode, NiSourceTexture* pkTheme, std::int32_t& x,
                       std::int32_t& y) const;
    // The same; w and h receive the size of its first frame less the margin.
    bool SpriteWithInnerSize(const char* pcNode, NiSourceTexture* pkTheme, std::int32_t iMargin,
                             std::int32_t& x, std::int32_t& y, std::uint32_t& w,
                             std::uint32_t& h) const;
    // The sprite data of a prefix button (see CreateButByPrefix).
    NiPointer<RkSprData> PrefixSprData(const char* pcPrefix, NiSourceTexture* pkTheme,
                                       std::int32_t iAcceptedGap, std::int32_t& x,
                                       std::int32_t& y) const;
    NiNode* ParentNode() const;

    std::int32_t m_iOriginX = 0;
    std::int32_t m_iOriginY = 0;
    RkWin* m_pkParent = nullptr;
    NiNodePtr m_spLayout;
};

// A new font of its own for the slot's description with the outline width; null for a
// slot outside 0-11. The font is returned even when it could not be initialised.
RkFontPtr CreateFontByIndex(int iSlot, int iOutlineWidth);

// The one tooltip window of the abbreviating texts (not counted); null until a screen
// makes it. The screen frameworks set it when they make their ToolTipWin and clear it
// when they destroy it.
void SetSharedTooltipWin(RkWin* pkWin);
RkWin* GetSharedTooltipWin();
