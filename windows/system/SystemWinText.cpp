/*
 * Creates the text windows that serve as captions and looks up their texts. NewTextOverNode and
 * NewTextOverWin differ only in where the rectangle comes from and share NewCaption for the rest.
 * NewCaptionedButton joins a button from the builder with a looked-up text, and FirstTextChild
 * finds such a caption again from the button.
 */
#include "windows/system/SystemWinText.h"

#include "data/TextData.h"
#include "ui/FontSlots.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWin.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"

#include <algorithm>

namespace {

constexpr int kCaptionFontSlot = 0;

RkWinText* NewCaption(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, RkWin* pkParent,
                      const char* pcText, int iAlign, const NiColorA& kColor) {
    // The sizes are raised to at least 1 before the cast, because a negative width such as -3
    // would turn into 4294967293.
    RkWinText* pkText = RkWinText::New(x, y, static_cast<std::uint32_t>(std::max(w, 1)),
                                       static_cast<std::uint32_t>(std::max(h, 1)),
                                       GetFontByIndex(kCaptionFontSlot), pkParent, nullptr, 0);
    if (pkText) {
        pkText->SetAlign(iAlign);
        pkText->SetColor(kColor);
        pkText->SetText(pcText ? pcText : "");
        // A caption can cover its whole button, so it is disabled to leave the input to the
        // button.
        pkText->Enable(false);
    }
    return pkText;
}

} // namespace

RkWinText* NewTextOverNode(NiNode* pkLayout, const char* pcNode, std::int32_t ox,
                           std::int32_t oy, RkWin* pkParent, const char* pcText, int iAlign,
                           const NiColorA& kColor) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!pkParent || !GetLayoutNodeRect(pkLayout, pcNode, x, y, w, h)) {
        return nullptr;
    }
    // A node at (120, 80) with the offset (100, 50) puts the caption at (20, 30) inside the
    // parent.
    return NewCaption(x - ox, y - oy, w, h, pkParent, pcText, iAlign, kColor);
}

RkWinText* NewTextOverWin(RkWin* pkWin, std::int32_t dy, const char* pcText, int iAlign,
                          const NiColorA& kColor) {
    if (!pkWin) {
        return nullptr;
    }
    return NewCaption(0, dy, pkWin->GetWidth(), pkWin->GetHeight(), pkWin, pcText, iAlign, kColor);
}

RkWinText* FirstTextChild(RkWin* pkWin) {
    std::int32_t index = 0;
    // The loop relies on GetNextChildWin to move the index on and to return null after the last
    // child. A null window ends it at the first test.
    while (RkWin* pkChild = pkWin ? pkWin->GetNextChildWin(index) : nullptr) {
        if (auto* pkText = NiDynamicCast<RkWinText>(pkChild)) {
            return pkText;
        }
    }
    return nullptr;
}

const char* SystemText(std::uint32_t uiId) {
    // Id 0 means no text and is not looked up. The result is never null, so callers can pass it
    // straight on.
    const char* pcText = uiId ? TextData::GetText(uiId) : nullptr;
    return pcText ? pcText : "";
}

RkWinBut* NewCaptionedButton(UIUtil& kBuilder, std::int32_t iCommand, const std::string& kPrefix,
                             const char* pcSecond, const char* pcThird, std::uint32_t uiLabel) {
    RkWinBut* pkButton = kBuilder.CreateBut(iCommand, (kPrefix + "Nor").c_str(), (kPrefix + pcSecond).c_str(),
                                            (kPrefix + pcThird).c_str(), nullptr, nullptr);
    if (pkButton && uiLabel) {
        // The caption's result is not checked: a button whose caption could not be made is still
        // returned.
        NewTextOverWin(pkButton, 1, SystemText(uiLabel), kCaptionAlignCentre, kCaptionWhite);
    }
    return pkButton;
}
