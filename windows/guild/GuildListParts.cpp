/*
 * Builds the lists, scroll bars, buttons and texts of the guild windows from named layout nodes,
 * and turns a list by the wheel. The layout's coordinates are not relative to the frame, so the
 * list and bar makers subtract the frame's place (fx, fy). The makers of buttons, captions and
 * texts work through a UIUtil builder, and the latter two finish in SetGuildTextFont, which
 * accepts null, so a text that could not be made comes back as null.
 */
#include "windows/guild/GuildListParts.h"

#include "ui/RkLayoutGeometry.h"
#include "ui/FontSlots.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"

namespace {

constexpr std::int32_t kGuildListRowGap = 2;
constexpr std::int32_t kGuildButtonUpToOver = 3;
constexpr int kGuildCaptionCentred = 5;
const NiColorA kGuildTextWhite(1.0f, 1.0f, 1.0f, 1.0f);

} // namespace

// Describes the row and the columns in an SLWCreateInfo first and creates the window last, so a
// missing column node, a failed Resolve or a missing box returns null before any window exists.
SlideListWin* MakeGuildList(NiNode* pkLayout, RkWin* pkParent, std::int32_t fx, std::int32_t fy, const char* pcBox,
                            std::vector<std::string> kRowFrames, std::initializer_list<GuildListColumn> kColumns,
                            bool bMarkup) {
    SLWCreateInfo kInfo;
    SLWCreateInfo::Item* pkRow = kInfo.AddItem();
    pkRow->m_iKind = SLWCreateInfo::KIND_ROW;
    pkRow->m_pkLayout = pkLayout;
    pkRow->m_kNames = std::move(kRowFrames);
    for (const GuildListColumn& kColumn : kColumns) {
        if (!pkLayout->GetObjectByName(kColumn.m_pcNode)) {
            return nullptr;
        }
        SLWCreateInfo::Item* pkColumn = kInfo.AddItem();
        pkColumn->m_iKind = SLWCreateInfo::KIND_COLUMN;
        pkColumn->m_pkLayout = pkLayout;
        pkColumn->m_kNames = {kColumn.m_pcNode};
        pkColumn->m_bTooltip = kColumn.m_bAbbreviated;
        pkColumn->m_iByteLimit = kColumn.m_iByteLimit;
    }
    // Shifts the row and column nodes by the same amount as the box below; otherwise the cells
    // would not line up with it. With the frame at 100, a box at 120 is placed at 20.
    kInfo.m_iOriginX = -fx;
    kInfo.m_iOriginY = -fy;
    if (!kInfo.Resolve(nullptr)) {
        return nullptr;
    }
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spBox = CreateSprDataFromLayout(pkLayout, pcBox, x, y, nullptr);
    return spBox ? SlideListWin::New(x - fx, y - fy, spBox, pkParent, kInfo, kGuildListRowGap, bMarkup) : nullptr;
}

SlideBar* MakeGuildBar(NiNode* pkLayout, RkWin* pkParent, std::int32_t fx, std::int32_t fy, const char* pcTrack,
                       const char* pcUp, const char* pcDown, std::int32_t iCommand) {
    std::int32_t sx = 0, sy = 0;
    RkSprDataPtr spSlider = CreateSprDataFromLayout(pkLayout, "SlideBar_SlideBtnMiddle", sx, sy);
    // The slider's sprite is made first because the bar takes it on creation; its own place (sx,
    // sy) is not used.
    SlideBar* pkBar = spSlider ? SlideBar::New(pkLayout, pcTrack, pcUp, pcDown, spSlider, 0, pkParent) : nullptr;
    if (pkBar) {
        // With two arguments SetPos moves the window; with one, as in TurnGuildListByWheel, it
        // sets the scroll position.
        pkBar->SetPos(-fx, -fy);
        pkBar->SetCommandId(iCommand);
    }
    return pkBar;
}

RkWinBut* MakeGuildButton(UIUtil& kBuilder, std::int32_t iCommand, const char* pcPrefix, const char* pcCaption,
                          int iFont) {
    RkWinBut* pkBut = kBuilder.CreateButByPrefix(iCommand, pcPrefix, nullptr, kGuildButtonUpToOver);
    // A caption that cannot be made does not fail the button, which is returned all the same.
    if (pkBut && pcCaption) {
        MakeGuildCaption(kBuilder, pkBut, pcCaption, iFont, kGuildCaptionCentred);
    }
    return pkBut;
}

RkWinText* MakeGuildCaption(UIUtil& kBuilder, RkWin* pkWin, const char* pcText, int iFont, int iAlign) {
    RkWinText* pkText = kBuilder.CreateCaption(pkWin, pcText ? pcText : "", kGuildTextWhite, iAlign);
    SetGuildTextFont(pkText, iFont);
    return pkText;
}

RkWinText* MakeGuildText(UIUtil& kBuilder, const char* pcNode, const char* pcText, int iFont, int iAlign,
                         std::int32_t dx, std::int32_t dy) {
    RkWinText* pkText =
        kBuilder.CreateTextAtNodeOffset(pcNode, pcText ? pcText : "", kGuildTextWhite, iAlign, dx, dy);
    SetGuildTextFont(pkText, iFont);
    return pkText;
}

void SetGuildTextFont(RkWinText* pkText, int iFont) {
    // A text already in the slot's font is left untouched, its colour included.
    if (!pkText || pkText->GetFont() == GetFontByIndex(iFont)) {
        return;
    }
    // A new font starts white without a shadow and measures the text again only when the
    // text changes: the guild texts are white, and the text is set anew.
    const std::string text = pkText->GetText() ? pkText->GetText() : "";
    pkText->SetFont(GetFontByIndex(iFont));
    pkText->SetColor(kGuildTextWhite);
    // Emptied first, because setting the same text again would be no change and would keep the
    // measurements of the old font.
    pkText->SetText("");
    pkText->SetText(text.c_str());
}

// Acts only while the list is shown and the mouse is over it, so lists elsewhere on the screen
// ignore the turn.
bool TurnGuildListByWheel(SlideListWin* pkList, SlideBar* pkBar) {
    if (!pkList || !pkBar || RkWin::ms_iWheel == 0 || !pkList->IsShownWithParents() ||
        !pkList->IsInside(RkWin::ms_iMouseX, RkWin::ms_iMouseY)) {
        return false;
    }
    // Only the wheel's sign counts, so a large turn is still one step: from position 4 a positive
    // wheel goes to 3, a negative one to 5.
    pkBar->SetPos(pkBar->GetScrollPos() + (RkWin::ms_iWheel > 0 ? -1 : 1));
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->SetWheelUsed(true);
    }
    return true;
}
