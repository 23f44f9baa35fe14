/*
 * Turns named nodes of a layout scene into child windows and wraps text to a pixel width. The
 * sprite, button and node text builders read a node's place in layout coordinates and subtract the
 * origin held in CollectOrigin, which gives a place relative to the parent. The text builders all
 * end in CollectText, so the size check and the text defaults live there. Nothing is kept between
 * calls.
 */
#include "windows/quest/CollectLayout.h"

#include "ui/FontSlots.h"
#include "ui/RkFont.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"

#include <cstring>

RkWinSpr* CollectSprite(const CollectOrigin& kAt, const char* pcNode, RkWin* pkParent, bool bInput) {
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spData = kAt.m_pkLayout ? CreateSprDataFromLayout(kAt.m_pkLayout, pcNode, x, y) : nullptr;
    if (!spData) {
        return nullptr;
    }
    // The origin is the layout point of the parent's corner: a node at (120, 80) with an origin of
    // (100, 50) lands at (20, 30) in the parent.
    RkWinSpr* pkSprite = RkWinSpr::New(x - kAt.m_iX, y - kAt.m_iY, spData, pkParent, pcNode, 0);
    if (pkSprite && !bInput) {
        pkSprite->Enable(false);
    }
    return pkSprite;
}

RkWinBut* CollectButton(const CollectOrigin& kAt, const char* pcNode, const char* pcClick, const char* pcOver,
                        const char* pcDisable, RkWin* pkParent, std::int32_t iCommand, std::intptr_t data) {
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spData = kAt.m_pkLayout ? CreateSprDataFromLayout(kAt.m_pkLayout, pcNode, x, y) : nullptr;
    if (!spData) {
        return nullptr;
    }
    // The frames join spData before the button is made from it, in the order click, over, disable.
    for (const char* pcFrame : {pcClick, pcOver, pcDisable}) {
        if (pcFrame) {
            spData->AddFrame(kAt.m_pkLayout, pcFrame);
        }
    }
    RkWinBut* pkButton = RkWinBut::New(x - kAt.m_iX, y - kAt.m_iY, spData, pkParent, iCommand, pcNode, 0);
    if (pkButton) {
        pkButton->SetCommandData(data);
    }
    return pkButton;
}

RkWinText* CollectText(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, RkWin* pkParent,
                       int iFontSlot, int iAlign, const char* pcText) {
    // Tested before the casts below, where a negative size would turn into a huge unsigned one.
    if (w <= 0 || h <= 0) {
        return nullptr;
    }
    RkWinText* pkText = RkWinText::New(x, y, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h),
                                       GetFontByIndex(iFontSlot), pkParent, "CollectText", 0);
    if (pkText) {
        pkText->SetAlign(iAlign);
        pkText->SetText(pcText ? pcText : "");
        pkText->Enable(false);
    }
    return pkText;
}

RkWinText* CollectNodeText(const CollectOrigin& kAt, const char* pcNode, RkWin* pkParent, int iFontSlot,
                           int iAlign, const char* pcText) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!kAt.m_pkLayout || !GetLayoutNodeRect(kAt.m_pkLayout, pcNode, x, y, w, h)) {
        return nullptr;
    }
    return CollectText(x - kAt.m_iX, y - kAt.m_iY, w, h, pkParent, iFontSlot, iAlign, pcText);
}

RkWinText* CollectTextOn(RkWin* pkWin, int iFontSlot, int iAlign, const char* pcText) {
    return pkWin ? CollectText(0, 0, pkWin->GetWidth(), pkWin->GetHeight(), pkWin, iFontSlot, iAlign, pcText)
                 : nullptr;
}

std::string CollectWrapText(RkWinText* pkWin, const char* pcText, std::uint32_t uiWidth) {
    std::string kOut;
    RkFont* pkFont = pkWin ? pkWin->GetFont() : nullptr;
    if (!pcText) {
        return kOut;
    }
    if (!pkFont) {
        return pcText;
    }
    const char* pcAt = pcText;
    const char* pcEnd = pcText + std::strlen(pcText);
    while (pcAt < pcEnd) {
        const char* pcNext = pkFont->FindLineEnd(pcAt, static_cast<int>(uiWidth), false);
        // A result that does not move forward would loop for ever, and one past the end would run
        // off the text, so either ends the loop here.
        if (!pcNext || pcNext <= pcAt || pcNext > pcEnd) {
            kOut.append(pcAt, pcEnd);
            break;
        }
        std::string kLine(pcAt, pcNext);
        // Breaks and spaces at the end of a piece are dropped because the join adds its own break:
        // "gold \n" becomes "gold".
        while (!kLine.empty() && (kLine.back() == '\n' || kLine.back() == ' ')) {
            kLine.pop_back();
        }
        if (!kOut.empty()) {
            kOut += '\n';
        }
        kOut += kLine;
        pcAt = pcNext;
    }
    return kOut;
}

// Unlike the builders, this gives the raw layout position with no origin taken off. The node's
// size is read and dropped.
bool CollectNodePos(NiNode* pkLayout, const char* pcNode, std::int32_t& x, std::int32_t& y) {
    std::int32_t w = 0, h = 0;
    return pkLayout && GetLayoutNodeRect(pkLayout, pcNode, x, y, w, h);
}
