/*
 * Holds the building steps and the scrolling logic that several skill windows share. A window
 * first calls BeginSkillListFrame, which leaves the builder set on the new frame, and then makes
 * its list, buttons and texts through that builder. In a SkillListView the bar holds the scroll
 * position and the list follows it; the view's methods do nothing unless both parts exist.
 */
#include "windows/character/SkillListParts.h"

#include "ui/DialogLayout.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::uint32_t kListFrameTexture = 4;
const NiColorA kCaptionWhite(1.0f, 1.0f, 1.0f, 1.0f);

} // namespace

bool BeginSkillListFrame(RkWinFrame& kFrame, const char* pcFile, const char* pcNode, const char* pcName,
                         IDirectMessenger* pkOwner, UIUtil& kBuilder, NiPointer<NiNode>& spLayout) {
    if (!RkWinFrame::LoadLayout(pcFile, spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(spLayout, pcNode, fx, fy, w, h) ||
        !kFrame.CreateFrameFromLayout(spLayout, pcNode, pkOwner, pcName, GetInterfaceTexture(kListFrameTexture))) {
        return false;
    }
    // The builder is set up after the frame exists, since the frame becomes the parent of what it
    // builds. The node's corner becomes the origin, so later parts are placed relative to the
    // frame.
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(&kFrame);
    kBuilder.SetOrigin(fx, fy);
    AddDialogTheme(spLayout, &kFrame);
    return true;
}

void SkillListView::FollowBar() const {
    if (!*this) {
        return;
    }
    // The bar's range is brought up to the row count before its position is read. A negative
    // position is raised to 0, because the cast would turn -1 into 4294967295.
    m_pkBar->SetRange(m_pkList->GetRowCount());
    m_pkList->SetFirstVisible(static_cast<std::uint32_t>(std::max(0, m_pkBar->GetScrollPos())));
    m_pkList->Refresh();
}

void SkillListView::Finish() const {
    if (!*this) {
        return;
    }
    m_pkList->Refresh();
    m_pkBar->SetRange(m_pkList->GetRowCount());
}

void SkillListView::ToTop() const {
    if (!*this) {
        return;
    }
    m_pkBar->SetPos(0);
    m_pkList->SetFirstVisible(0);
}

void SkillListView::ScrollByWheel() const {
    if (!*this || RkWin::ms_iWheel == 0 || !m_pkList->IsShownWithParents() ||
        !m_pkList->IsInside(RkWin::ms_iMouseX, RkWin::ms_iMouseY)) {
        return;
    }
    m_pkBar->SetRange(m_pkList->GetRowCount());
    // The size of the turn is ignored: from position 5, a wheel value of 1 or 3 asks for 4, and a
    // negative one for 6. FollowBar then moves the list to match.
    m_pkBar->SetPos(m_pkBar->GetScrollPos() + (RkWin::ms_iWheel > 0 ? -1 : 1));
    FollowBar();
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->SetWheelUsed(true);
    }
}

void SkillListView::Enable(bool bEnable) const {
    if (!*this) {
        return;
    }
    m_pkList->Enable(bEnable);
    m_pkList->EnableChildren(bEnable);
    m_pkBar->Enable(bEnable);
    m_pkBar->EnableChildren(bEnable);
}

SkillListView MakeSkillList(UIUtil& kBuilder, const char* pcBox, std::initializer_list<const char*> kHeader,
                            std::initializer_list<const char*> kColumns, std::int32_t iSelect,
                            std::int32_t iBarCommand, std::int32_t iRowGap) {
    // The view may come back half filled: without the list no bar is made, and a list without a
    // bar still stands, but the view's methods leave it alone.
    SkillListView kView;
    NiNode* pkLayout = kBuilder.GetLayout();
    RkWin* pkParent = kBuilder.GetParent();
    if (!pkLayout || !pkParent) {
        return kView;
    }
    kView.m_pkList = MakeLayoutSlideList(kBuilder, GetInterfaceTexture(kListFrameTexture), pcBox, kHeader,
                                         kColumns, iRowGap);
    if (!kView.m_pkList) {
        return kView;
    }
    kView.m_pkList->SetSelectCommand(iSelect);
    kView.m_pkList->SetAlignAll(4);
    kView.m_pkList->Refresh();
    std::int32_t ox = 0, oy = 0, sx = 0, sy = 0;
    kBuilder.GetOrigin(ox, oy);
    RkSprDataPtr spSlider = CreateSprDataFromLayout(pkLayout, "SlideBar_SlideBtnMiddle", sx, sy);
    kView.m_pkBar = spSlider ? SlideBar::New(pkLayout, "SlideBar", "SlideBar_UpBtn", "SlideBar_DnBtn", spSlider, 0,
                                             pkParent)
                             : nullptr;
    if (kView.m_pkBar) {
        kView.m_pkBar->SetCommandId(iBarCommand);
        // The bar finds its nodes in layout coordinates: bring it under the window.
        kView.m_pkBar->RkWin::SetPos(-ox, -oy);
    }
    return kView;
}

RkWinBut* MakeSkillButton(UIUtil& kBuilder, std::int32_t iCommand, const char* pcPrefix, const char* pcCaption,
                          RkWinText** ppkCaption) {
    RkWinBut* pkBut = kBuilder.CreateButByPrefix(iCommand, pcPrefix, GetInterfaceTexture(kListFrameTexture), 3);
    if (pkBut && pcCaption) {
        RkWinText* pkCaption = kBuilder.CreateCaption(pkBut, pcCaption, kCaptionWhite, 5);
        // With no button or no caption text the caller's pointer is not written, so the caller
        // should set it to null beforehand.
        if (ppkCaption) {
            *ppkCaption = pkCaption;
        }
    }
    return pkBut;
}

RkWinText* MakeSkillText(UIUtil& kBuilder, const char* pcNode, const char* pcText, const NiColorA& kColour,
                         int iAlign) {
    RkWinText* pkText = kBuilder.CreateTextAtNode(pcNode, pcText, kColour, iAlign);
    if (pkText) {
        pkText->Enable(false);
    }
    return pkText;
}
