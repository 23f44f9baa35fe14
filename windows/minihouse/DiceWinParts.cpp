/*
 * Builds the side windows of the dice table from their layouts and opens and closes them.
 * LoadFrame comes first: it gives the builder its layout, parent and origin, which the makers of
 * titles, buttons, texts and bars then work from. A title or text whose node is absent comes back
 * null. Closing, the help and the rate sheet go to the running dice task first, and turn to the
 * window manager or the game screen only without it.
 */
#include "windows/minihouse/DiceWinParts.h"

#include "data/TextData.h"
#include "engine/core/NiSystem.h"
#include "game/GameFrameWork.h"
#include "game/MHDiceGameTask.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "windows/minihouse/MiniHousePage.h"

#include <algorithm>
#include <string>

namespace dicewin {

namespace {

const NiColorA& kDiceTitleColour = kYellow;
const NiColorA& kDiceCaptionColour = kWhite;

} // namespace

bool LoadFrame(RkWinFrame& kWin, IDirectMessenger* pkOwner, const char* pcLayoutFile, const char* pcReportName,
               const char* pcWindowName, std::initializer_list<const char*> kPanels, NiNodePtr& spLayout,
               UIUtil& kBuilder) {
    if (!RkWinFrame::LoadLayout(pcLayoutFile, spLayout)) {
        // The hook can be unset, and then the failure shows only in the return value.
        if (NiMessageBoxHook) {
            NiMessageBoxHook((std::string(pcReportName) + " load fail").c_str(), "LoadFail", 0);
        }
        return false;
    }
    std::int32_t fx = 0, fy = 0;
    RkSprDataPtr spFrame = CreateSprDataFromLayout(spLayout, "Frame", fx, fy);
    // The frame shows its own picture: a "Frame" without one makes no window.
    if (!spFrame || !spFrame->GetTexture() || !kWin.CreateFrame(0, 0, spFrame, nullptr, pkOwner, pcWindowName, 0)) {
        return false;
    }
    // Only a finished frame reaches the builder. The origin is the frame's place in the layout,
    // and taking it off turns layout places into window places: with the frame at (200, 100), a
    // node at (230, 110) lands at (30, 10).
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(&kWin);
    kBuilder.SetOrigin(fx, fy);
    kBuilder.CreateSpr("Theme", GetInterfaceTexture(kThemeTexture));
    for (const char* pcPanel : kPanels) {
        kBuilder.CreateSpr(pcPanel, nullptr);
    }
    return true;
}

RkWinText* MakeTitle(UIUtil& kBuilder, RkWinFrame& kWin, std::uint32_t uiText, std::int32_t iAlign) {
    std::int32_t x = 0, y = 0, w = 0, h = 0, ox = 0, oy = 0;
    if (!GetLayoutNodeRect(kBuilder.GetLayout(), "WinTitle", x, y, w, h)) {
        return nullptr;
    }
    kBuilder.GetOrigin(ox, oy);
    // A width or height of 0 or less is raised to 1, since a negative one would turn into a huge
    // number when made unsigned.
    RkWinText* pkTitle = RkWinText::New(x - ox, y - oy, static_cast<std::uint32_t>(std::max(w, 1)),
                                        static_cast<std::uint32_t>(std::max(h, 1)), GetFontByIndex(kTitleFont), &kWin,
                                        nullptr, 0);
    if (pkTitle) {
        pkTitle->SetAlign(iAlign);
        pkTitle->SetColor(kDiceTitleColour);
        pkTitle->SetText(Text2(uiText));
        pkTitle->Enable(false);
    }
    return pkTitle;
}

RkWinBut* MakeButton(UIUtil& kBuilder, std::int32_t iCommand, const char* pcNor, const char* pcClick,
                     const char* pcOver, const char* pcCaption) {
    RkWinBut* pkBut = kBuilder.CreateBut(iCommand, pcNor, pcClick, pcOver, nullptr, nullptr);
    if (pkBut && pcCaption) {
        kBuilder.CreateCaption(pkBut, pcCaption, kDiceCaptionColour, 5);
    }
    return pkBut;
}

RkWinText* TextOver(UIUtil& kBuilder, const char* pcNode, int iFont, int iAlign, const NiColorA& kColour,
                    const char* pcText, bool bSprite) {
    std::int32_t x = 0, y = 0, w = 0, h = 0, ox = 0, oy = 0;
    RkWin* pkParent = kBuilder.GetParent();
    // Without a parent or the node it returns before any sprite is made, so none is left behind
    // without its text.
    if (!pkParent || !GetLayoutNodeRect(kBuilder.GetLayout(), pcNode, x, y, w, h)) {
        return nullptr;
    }
    // A node made into a sprite leaves the layout: it is measured first.
    if (bSprite) {
        kBuilder.CreateSpr(pcNode, nullptr);
    }
    kBuilder.GetOrigin(ox, oy);
    RkWinText* pkText = RkWinText::New(x - ox, y - oy, static_cast<std::uint32_t>(std::max(w, 1)),
                                       static_cast<std::uint32_t>(std::max(h, 1)), GetFontByIndex(iFont), pkParent,
                                       nullptr, 0);
    if (pkText) {
        pkText->SetAlign(iAlign);
        pkText->SetColor(kColour);
        pkText->SetText(pcText ? pcText : "");
        pkText->Enable(false);
    }
    return pkText;
}

RkWinText* SpriteWithCaption(UIUtil& kBuilder, const char* pcNode, int iAlign, const NiColorA& kColour,
                             const char* pcText) {
    RkWinSpr* pkSprite = kBuilder.CreateSpr(pcNode, nullptr);
    if (!pkSprite) {
        return nullptr;
    }
    pkSprite->Enable(false);
    return kBuilder.CreateCaption(pkSprite, pcText ? pcText : "", kColour, iAlign);
}

SlideBar* MakeBar(UIUtil& kBuilder, std::int32_t iCommand) {
    // The house pages' bar: the same nodes, under the window.
    return MiniHousePage::MakeBar(kBuilder, iCommand);
}

void SyncScroll(SlideListWin* pkList, SlideBar* pkBar) {
    if (!pkList || !pkBar) {
        return;
    }
    // The range is set before the place is read, so the list follows whatever place the bar has
    // under the new row count.
    pkBar->SetRange(pkList->GetRowCount());
    // A negative place becomes 0; cast as it is, -1 would be row 4294967295.
    pkList->SetFirstVisible(static_cast<std::uint32_t>(std::max(0, pkBar->GetScrollPos())));
    pkList->Refresh();
}

void ScrollByWheel(SlideListWin* pkList, SlideBar* pkBar) {
    // The mouse place and the wheel are shared by the windows, so only a list that is shown and
    // under the mouse may react.
    if (!pkList || !pkBar || RkWin::ms_iWheel == 0 || !pkList->IsShownWithParents() ||
        !pkList->IsInside(RkWin::ms_iMouseX, RkWin::ms_iMouseY)) {
        return;
    }
    pkBar->SetRange(pkList->GetRowCount());
    // One row a call, however far the wheel turned: from place 5 a positive wheel asks for 4, a
    // negative one for 6.
    pkBar->SetPos(pkBar->GetScrollPos() + (RkWin::ms_iWheel > 0 ? -1 : 1));
    SyncScroll(pkList, pkBar);
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->SetWheelUsed(true);
    }
}

GameFrameWork* Game(const RkWinFrame& kWin) {
    // An owner that is absent or of another type gives null from the cast, and the running game
    // screen is used instead.
    if (auto* pkGame = dynamic_cast<GameFrameWork*>(kWin.GetOwnerFrameWork())) {
        return pkGame;
    }
    return GameFrameWork::Find();
}

void Close(RkWin* pkWin) {
    if (MHDiceGameTask* pkTask = MHDiceGameTask::Find()) {
        pkTask->CloseWindow(pkWin);
        return;
    }
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    if (pkManager && pkWin) {
        pkManager->Close(pkWin);
    }
}

void ShowOrFront(RkWin* pkWin) {
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    if (!pkManager || !pkWin) {
        return;
    }
    if (pkManager->IsOpen(pkWin)) {
        pkManager->BringToFront(pkWin);
    } else {
        pkManager->Open(pkWin);
    }
}

void ShowHelp(const RkWinFrame& kFrom) {
    if (MHDiceGameTask* pkTask = MHDiceGameTask::Find()) {
        pkTask->ShowHelp();
    } else if (GameFrameWork* pkGame = Game(kFrom)) {
        // The window from GetWin needs no test here, as ShowOrFront returns on null.
        ShowOrFront(pkGame->GetWin(GameWinSlot::MHDiceHelpWin));
    }
}

void ShowRateSheet(const RkWinFrame& kFrom) {
    if (MHDiceGameTask* pkTask = MHDiceGameTask::Find()) {
        pkTask->ShowRateSheet();
    } else if (GameFrameWork* pkGame = Game(kFrom)) {
        ShowOrFront(pkGame->GetWin(GameWinSlot::MHDiceRateSheetWin));
    }
}

// A lookup without a text gives an empty string, so callers such as MakeTitle can pass the result
// on untested.
const char* Text2(std::uint32_t uiId) {
    const char* pcText = TextData2::GetText(uiId);
    return pcText ? pcText : "";
}

const char* Text1(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

} // namespace dicewin
