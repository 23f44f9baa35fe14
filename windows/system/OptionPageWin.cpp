/*
 * Gives the option pages their shared building blocks. CreatePage must come first: it creates the
 * page's window, loads the layout and hands it back, and AddLabel and AddCheck then place controls
 * from that layout. SetCheck and IsChecked write and read a box's state, and CloseFrame closes the
 * surrounding frame.
 */
#include "windows/system/OptionPageWin.h"

#include "ui/ColumnBut.h"
#include "ui/FontSlots.h"
#include "ui/RkSprData.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "windows/system/OptionBaseWin.h"
#include "windows/system/SystemWinText.h"

namespace {

// The page stands this far left of the frame's corner (its nodes are laid out for that).
constexpr std::int32_t kOptionPageX = -15;
constexpr int kOptionLabelFont = 0;
constexpr int kOptionLabelAlign = 4;

} // namespace

bool OptionPageWin::CreatePage(IDirectMessenger* pkOwner, const char* pcLayout, const char* pcPanel,
                               NiNodePtr& spLayout) {
    m_pkOwner = pkOwner;
    if (!RkWin::Create(kOptionPageX, 0, 0, 0, nullptr, "", 0)) {
        return false;
    }
    if (!RkWinFrame::LoadLayout(pcLayout, spLayout)) {
        return false;
    }
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spPanel = CreateSprDataFromLayout(spLayout, pcPanel, x, y);
    if (!spPanel) {
        return false;
    }
    // x and y now hold the panel's place in the layout, filled in by CreateSprDataFromLayout.
    RkWinSpr* pkPanel = RkWinSpr::New(x, y, spPanel, this, nullptr, 0);
    if (!pkPanel) {
        return false;
    }
    pkPanel->Enable(false);
    return true;
}

RkWinText* OptionPageWin::AddLabel(NiNode* pkLayout, const char* pcNode, const char* pcText) {
    RkWinText* pkText = NewTextOverNode(pkLayout, pcNode, 0, 0, this, pcText, kOptionLabelAlign, kCaptionWhite);
    if (pkText) {
        pkText->SetFont(GetFontByIndex(kOptionLabelFont));
    }
    return pkText;
}

ColumnBut* OptionPageWin::AddCheck(NiNode* pkLayout, std::int32_t iCommand, const char* pcNormal,
                                   const char* pcClicked) {
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spData = CreateSprDataFromLayout(pkLayout, pcNormal, x, y);
    // The clicked picture becomes a further frame of the same sprite data, so one box can show
    // either.
    if (!spData || !spData->AddFrame(pkLayout, pcClicked)) {
        return nullptr;
    }
    return ColumnBut::New(x, y, spData, this, iCommand, 0);
}

void OptionPageWin::SetCheck(ColumnBut* pkCheck, bool bOn) {
    if (pkCheck) {
        // Both calls are needed: IsChecked reads the selected flag, while the state chooses the
        // picture shown.
        pkCheck->SetSelected(bOn);
        pkCheck->SetState(bOn ? ColumnBut::STATE_SELECTED : 0);
    }
}

bool OptionPageWin::IsChecked(const ColumnBut* pkCheck) {
    return pkCheck && pkCheck->IsSelected();
}

void OptionPageWin::CloseFrame() {
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    // Nothing happens when the page has no frame or the frame is not open, so a repeated call does
    // no harm.
    if (m_pkFrame && pkManager && pkManager->IsOpen(m_pkFrame)) {
        pkManager->Close(m_pkFrame);
    }
}
