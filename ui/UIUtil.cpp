/*
 * Builds controls in two stages: a node's sprite data or rectangle is read and shifted by the
 * origin, then a window is made from it under the parent. SprDataAt and GetLayoutNodeRect are the
 * two sources; SpriteAt, SpriteWithInnerSize and PrefixSprData build on the first. Layout, parent
 * and origin are read at the moment of a create call, so they must be set before it, and a later
 * change moves nothing already made. The abbreviating texts also share one tooltip pointer kept
 * outside the class.
 */
#include "ui/UIUtil.h"

#include "ui/ColumnBut.h"
#include "ui/EditWin.h"
#include "ui/FontSlots.h"
#include "ui/ImeEditWin.h"
#include "ui/RkEditWin.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinBar.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"

#include <string>

namespace {

// A plain pointer that owns nothing, so whoever sets a window here must clear it when that window
// goes.
RkWin* g_pkUIUtilSharedTooltip = nullptr;
// The edit boxes the builder makes use the font of slot 0.
constexpr std::int32_t kUIUtilEditFontSlot = 0;

// The look of every text the builder makes; most of them also take no input.
template <class Text>
Text* StyleUIUtilText(Text* pkText, const char* pcText, const NiColorA& kColor, int iAlign,
                      bool bDisable = true) {
    // A null from the text's New passes straight through, so callers hand over its result
    // unchecked and return what comes back.
    if (pkText) {
        pkText->SetAlign(iAlign);
        pkText->SetColor(kColor);
        pkText->SetText(pcText);
        if (bDisable) {
            pkText->Enable(false);
        }
    }
    return pkText;
}

// Turns the signed result of the layout arithmetic into the unsigned size given to the window
// makers. It must not be negative: -1 would come out as 4294967295.
std::uint32_t UIUtilSize(std::int32_t iSize) {
    return static_cast<std::uint32_t>(iSize);
}

} // namespace

UIUtil::~UIUtil() = default;

RkWin* UIUtil::SetParent(RkWin* pkParent) {
    m_pkParent = pkParent;
    return pkParent;
}

void UIUtil::SetOrigin(std::int32_t x, std::int32_t y) {
    m_iOriginX = x;
    m_iOriginY = y;
}

void UIUtil::GetOrigin(std::int32_t& x, std::int32_t& y) const {
    x = m_iOriginX;
    y = m_iOriginY;
}

// The conversion from RkWin to NiNode needs the full class, which the header only declares by
// name.
NiNode* UIUtil::ParentNode() const {
    return m_pkParent;
}

// x and y leave here relative to the parent: a node at 340, 220 under an origin of 300, 200 gives
// 40, 20. Without a layout they keep the caller's values, so the returned data must be tested
// before they are used.
RkSprDataPtr UIUtil::SprDataAt(const char* pcNode, NiSourceTexture* pkTheme, std::int32_t& x,
                               std::int32_t& y) const {
    if (!m_spLayout) {
        return nullptr;
    }
    RkSprDataPtr spData = CreateSprDataFromLayout(m_spLayout, pcNode, x, y, pkTheme);
    x -= m_iOriginX;
    y -= m_iOriginY;
    return spData;
}

// The states are tried in the order of kStateSuffixes, which becomes the frame order. The place
// comes from the "Nor" node alone, and that node is required whatever the gap.
RkSprDataPtr UIUtil::PrefixSprData(const char* pcPrefix, NiSourceTexture* pkTheme,
                                   std::int32_t iAcceptedGap, std::int32_t& x,
                                   std::int32_t& y) const {
    if (!pcPrefix) {
        return nullptr;
    }
    const std::string kPrefix(pcPrefix);
    RkSprDataPtr spData = SprDataAt((kPrefix + kStateSuffixes[0]).c_str(), pkTheme, x, y);
    if (!spData) {
        return nullptr;
    }
    for (std::int32_t i = 1; i < 4; ++i) {
        // With prefix "Ok" and a gap of 3, a missing "OkDisable" yields three frames, while a
        // missing "OkClick" yields null. With a gap of 1, a missing "OkClick" ends the button at
        // one frame and "OkOver" is not looked for.
        if (!spData->AddFrame(m_spLayout, (kPrefix + kStateSuffixes[i]).c_str())) {
            // The one suffix at which the button may end early.
            return iAcceptedGap == i ? spData : nullptr;
        }
    }
    return spData;
}

RkWinSpr* UIUtil::SpriteAt(const char* pcNode, NiSourceTexture* pkTheme, std::int32_t& x,
                           std::int32_t& y) const {
    RkSprDataPtr spData = SprDataAt(pcNode, pkTheme, x, y);
    return spData ? RkWinSpr::New(x, y, spData, ParentNode(), nullptr, 0) : nullptr;
}

bool UIUtil::SpriteWithInnerSize(const char* pcNode, NiSourceTexture* pkTheme,
                                 std::int32_t iMargin, std::int32_t& x, std::int32_t& y,
                                 std::uint32_t& w, std::uint32_t& h) const {
    RkWinSpr* pkSprite = SpriteAt(pcNode, pkTheme, x, y);
    if (!pkSprite) {
        return false;
    }
    const RkSprData* pkData = pkSprite->GetSprData();
    // The margin comes off once per axis because the callers also shift the text's start by it: a
    // frame 100 wide with margin 4 gives 96, and a text starting 4 pixels in ends at the sprite's
    // right edge.
    w = UIUtilSize(static_cast<std::int32_t>(pkData->GetFrameWidth(0)) - iMargin);
    h = UIUtilSize(static_cast<std::int32_t>(pkData->GetFrameHeight(0)) - iMargin);
    return true;
}

RkWinSpr* UIUtil::CreateSpr(const char* pcNode, NiSourceTexture* pkTheme) {
    std::int32_t x = 0, y = 0;
    return SpriteAt(pcNode, pkTheme, x, y);
}

RkWinBut* UIUtil::CreateBut(std::int32_t iCommandId, const char* pcNode, const char* pcFrame1,
                            const char* pcFrame2, const char* pcFrame3, NiSourceTexture* pkTheme) {
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spData = SprDataAt(pcNode, pkTheme, x, y);
    if (!spData) {
        return nullptr;
    }
    for (const char* pcFrame : {pcFrame1, pcFrame2, pcFrame3}) {
        // A null name is skipped without leaving an empty frame: with pcFrame1 null and pcFrame2
        // given, the latter becomes frame 1. A given name that is missing gives up the button
        // before its window is made, so nothing has to be undone.
        if (pcFrame && !spData->AddFrame(m_spLayout, pcFrame)) {
            return nullptr;
        }
    }
    return RkWinBut::New(x, y, spData, ParentNode(), iCommandId, nullptr, 0);
}

RkWinBut* UIUtil::CreateButSized(std::int32_t iCommandId, const char* pcNode) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(m_spLayout, pcNode, x, y, w, h)) {
        return nullptr;
    }
    return RkWinBut::NewSized(x - m_iOriginX, y - m_iOriginY, UIUtilSize(w), UIUtilSize(h),
                              ParentNode(), iCommandId, nullptr, 0);
}

RkWinCloseBut* UIUtil::CreateCloseBut(const char* pcNode, const char* pcFrame1,
                                      const char* pcFrame2) {
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spData = SprDataAt(pcNode, nullptr, x, y);
    if (!spData) {
        return nullptr;
    }
    for (const char* pcFrame : {pcFrame1, pcFrame2}) {
        if (pcFrame && !spData->AddFrame(m_spLayout, pcFrame)) {
            return nullptr;
        }
    }
    return RkWinCloseBut::New(x, y, spData, ParentNode());
}

RkWinBut* UIUtil::CreateButByPrefix(std::int32_t iCommandId, const char* pcPrefix,
                                    NiSourceTexture* pkTheme, std::int32_t iAcceptedGap) {
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spData = PrefixSprData(pcPrefix, pkTheme, iAcceptedGap, x, y);
    return spData ? RkWinBut::New(x, y, spData, ParentNode(), iCommandId, nullptr, 0) : nullptr;
}

ColumnBut* UIUtil::CreateColumnButByPrefix(std::int32_t iCommandId, const char* pcPrefix,
                                           NiSourceTexture* pkTheme, std::int32_t iAcceptedGap) {
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spData = PrefixSprData(pcPrefix, pkTheme, iAcceptedGap, x, y);
    return spData ? ColumnBut::New(x, y, spData, ParentNode(), iCommandId, 0) : nullptr;
}

// The caption is a child of the given window, not of the builder's parent, so layout, origin and
// parent play no part here.
RkWinText* UIUtil::CreateCaption(RkWin* pkWindow, const char* pcText, const NiColorA& kColor,
                                 int iAlign) {
    if (!pkWindow) {
        return nullptr;
    }
    RkWinText* pkText =
        RkWinText::New(0, 1, UIUtilSize(pkWindow->GetWidth()), UIUtilSize(pkWindow->GetHeight()),
                       GetFontByIndex(kCaptionFontSlot), pkWindow, nullptr, 0);
    return StyleUIUtilText(pkText, pcText, kColor, iAlign);
}

RkWinText* UIUtil::CreateTextAtNode(const char* pcNode, const char* pcText, const NiColorA& kColor,
                                    int iAlign) {
    return CreateTextAtNodeOffset(pcNode, pcText, kColor, iAlign, 0, 0);
}

RkWinText* UIUtil::CreateTextAtNodeOffset(const char* pcNode, const char* pcText,
                                          const NiColorA& kColor, int iAlign, std::int32_t dx,
                                          std::int32_t dy) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(m_spLayout, pcNode, x, y, w, h)) {
        return nullptr;
    }
    // Both offsets are subtracted, so positive ones move the text left and up. A node at 110, 60
    // with origin 100, 50 and offsets 3, 1 puts the text at 110 - 100 - 3 - 2 = 5 and 60 - 50 - 1
    // + 2 = 11.
    RkWinText* pkText =
        RkWinText::New(x - m_iOriginX - dx - 2, y - m_iOriginY - dy + 2, UIUtilSize(w),
                       UIUtilSize(h), GetFontByIndex(kTextFontSlot), ParentNode(), nullptr, 0);
    return StyleUIUtilText(pkText, pcText, kColor, iAlign);
}

RkWinAbbreviateText* UIUtil::CreateAbbrevText(std::int32_t x, std::int32_t y, std::int32_t w,
                                              std::int32_t h, const char* pcText,
                                              NiNode* pkParent, std::int32_t iMargin,
                                              const NiColorA& kColor, int iAlign,
                                              std::int32_t iUnused, bool bTooltip) {
    (void)iUnused;
    // x and y are layout coordinates, whichever parent is given. The margin moves the left and top
    // edges in while the right and bottom ones stay: x 100, origin 40, width 80 and margin 4 give
    // a start of 64 and a width of 76, ending at 140 as without a margin.
    RkWinAbbreviateText* pkText = RkWinAbbreviateText::New(
        x - m_iOriginX + iMargin, y - m_iOriginY + iMargin, UIUtilSize(w - iMargin),
        UIUtilSize(h - iMargin), GetFontByIndex(kTextFontSlot), pkParent, nullptr, 0, 0, bTooltip,
        GetSharedTooltipWin(), RkWinAbbreviateText::kDefaultWidthReserve);
    return StyleUIUtilText(pkText, pcText, kColor, iAlign);
}

RkWinText* UIUtil::CreateSprWithText(const char* pcNode, const char* pcText, std::int32_t iMargin,
                                     const NiColorA& kColor, int iAlign, NiSourceTexture* pkTheme,
                                     std::int32_t dy, std::int32_t dx) {
    std::int32_t x = 0, y = 0;
    std::uint32_t w = 0, h = 0;
    if (!SpriteWithInnerSize(pcNode, pkTheme, iMargin, x, y, w, h)) {
        return nullptr;
    }
    // The offsets differ in sense: dx is subtracted and moves the text left, dy is added and moves
    // it down. SprDataAt has already taken the origin off x and y.
    RkWinText* pkText = RkWinText::New(x - dx + iMargin, y + dy + iMargin, w, h,
                                       GetFontByIndex(kTextFontSlot), ParentNode(), nullptr, 0);
    return StyleUIUtilText(pkText, pcText, kColor, iAlign);
}

RkWinAbbreviateText* UIUtil::CreateSprWithAbbrevText(const char* pcNode, const char* pcText,
                                                     std::int32_t iMargin, const NiColorA& kColor,
                                                     int iAlign, NiSourceTexture* pkTheme,
                                                     bool bTooltip) {
    std::int32_t x = 0, y = 0;
    std::uint32_t w = 0, h = 0;
    if (!SpriteWithInnerSize(pcNode, pkTheme, iMargin, x, y, w, h)) {
        return nullptr;
    }
    RkWinAbbreviateText* pkText = RkWinAbbreviateText::New(
        x + iMargin, y + iMargin + 2, w, h, GetFontByIndex(kTextFontSlot), ParentNode(), nullptr,
        0, 0, bTooltip,
        GetSharedTooltipWin(), RkWinAbbreviateText::kDefaultWidthReserve);
    // This one keeps taking input: its tooltip shows the full text.
    return StyleUIUtilText(pkText, pcText, kColor, iAlign, false);
}

EditWin* UIUtil::CreateEditBox(const char* pcNode, std::int32_t iMaxLength, std::uint32_t uiStyle,
                               NiSourceTexture* pkTheme, bool bClearOnSubmit) {
    // The node's rectangle first: building the sprite moves the node's quads.
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    // The left operand runs first, which keeps that order, and a node without a rectangle gets no
    // sprite.
    if (!GetLayoutNodeRect(m_spLayout, pcNode, x, y, w, h) || !CreateSpr(pcNode, pkTheme)) {
        return nullptr;
    }
    // x and y are still layout coordinates here, so the origin comes off: a node at 200, 300 and
    // 120 wide with origin 150, 250 gives a box at 52, 54 that is 130 wide.
    return EditWin::New(x - m_iOriginX + 2, y - m_iOriginY + 4, w + 10, h, m_pkParent, uiStyle,
                        iMaxLength, RkEditWin::KEY_ENTER, bClearOnSubmit, kUIUtilEditFontSlot, true);
}

ImeEditWin* UIUtil::CreateImeEditBox(const char* pcNode, std::int32_t iMaxLength,
                                     std::uint32_t uiStyle, NiSourceTexture* pkTheme,
                                     bool bClearOnSubmit) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(m_spLayout, pcNode, x, y, w, h) || !CreateSpr(pcNode, pkTheme)) {
        return nullptr;
    }
    return ImeEditWin::New(x - m_iOriginX + 2, y - m_iOriginY + 2, w - 3, h, m_pkParent, uiStyle,
                           iMaxLength, 0, bClearOnSubmit, kUIUtilEditFontSlot, true, 0);
}

RkWinBar* UIUtil::CreateBar(const char* pcNode, NiSourceTexture* pkTheme) {
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spData = SprDataAt(pcNode, pkTheme, x, y);
    RkWinBar* pkBar =
        spData ? RkWinBar::New(x, y, spData, ParentNode(), RkWinBar::KEEP_LEFT) : nullptr;
    if (pkBar) {
        pkBar->Enable(false);
    }
    return pkBar;
}

RkWinLRBut* UIUtil::CreateIconSlot(const char* pcNode, std::intptr_t data, std::int32_t iCommandId,
                                   std::int32_t iRightCommandId, IconMaker& kMaker) {
    std::int32_t x = 0, y = 0;
    // The sprite call also yields the place, already relative to the parent, from which the icon
    // is set.
    if (!SpriteAt(pcNode, nullptr, x, y)) {
        return nullptr;
    }
    RkWinLRBut* pkIcon = kMaker.Create(x + 1, y + 1, ParentNode());
    if (pkIcon) {
        pkIcon->SetCommandId(iCommandId);
        pkIcon->SetCommandData(data);
        pkIcon->SetRightCommandId(iRightCommandId);
        pkIcon->SetRightCommandData(data);
    }
    return pkIcon;
}

RkFontPtr CreateFontByIndex(int iSlot, int iOutlineWidth) {
    if (iSlot < 0 || iSlot >= kFontSlotCount) {
        return nullptr;
    }
    // A local copy takes the outline width, so the slot's own description stays unchanged.
    FontDesc kDesc = GetFontDesc(iSlot);
    kDesc.m_iOutlineWidth = iOutlineWidth;
    return CreateFontFromDesc(kDesc);
}

void SetSharedTooltipWin(RkWin* pkWin) {
    g_pkUIUtilSharedTooltip = pkWin;
}

// The abbreviating texts are handed this value when they are made, so the tooltip window has to be
// set before them.
RkWin* GetSharedTooltipWin() {
    return g_pkUIUtilSharedTooltip;
}
