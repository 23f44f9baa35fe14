/*
 * Builds the options window frame from a layout and shows at most one registered page in it at a
 * time. Pages are handed over through AddPage, and button commands then reach the page whose index
 * SetPage stored last. ShowPage closes the frame, swaps the attached page and opens the frame
 * again, while OnClose takes out whatever page is still attached. Confirm and defaults share a
 * button lock, which LockButtons sets and Update lifts by timer.
 */
#include "windows/system/OptionBaseWin.h"

#include "app/DisplayState.h"
#include "app/GameFrameClock.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/FontSlots.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/system/OptionPageWin.h"
#include "windows/system/SystemWinText.h"

#include <string>

namespace {

// A missing text becomes an empty string, so callers never pass on a null pointer.
const char* OptionBaseText2(std::uint32_t uiId) {
    const char* pcText = TextData2::GetText(uiId);
    return pcText ? pcText : "";
}

} // namespace

OptionBaseWin* OptionBaseWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<OptionBaseWin>(pkOwner);
}

bool OptionBaseWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout(kLayoutFile, spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    // WinTitle is only tested for presence here: its rectangle lands in w and h and is not used,
    // so fx and fy keep the Frame corner that everything below is placed from.
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h) ||
        !GetLayoutNodeRect(spLayout, "WinTitle", w, h, w, h)) {
        return false;
    }
    if (!CreateFrameFromLayout(spLayout, "Frame", pkOwner, "OptionBaseWin")) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    for (const char* pcNode : {"Theme", "Panel01", "Panel02", "IconSlot"}) {
        kBuilder.CreateSpr(pcNode, nullptr);
    }
    NewTextOverNode(spLayout, "WinTitle", fx, fy, this, SystemText(kTitleText), kCaptionAlignTitle,
                    kCaptionYellow);
    NewCaptionedButton(kBuilder, CMD_CANCEL, "Cls", "Click", "Over", 0);
    std::int32_t x = 0, y = 0;
    // The help button is optional: a layout without this node still builds the window.
    if (GetLayoutNodeRect(spLayout, "HelpLinkNor", x, y, w, h)) {
        NewCaptionedButton(kBuilder, CMD_HELP, "HelpLink", "Click", "Over", 0);
    }
    // Node names and commands differ here: "Ok" restores the defaults, while "Creat" confirms.
    m_pkOkBut = NewCaptionedButton(kBuilder, CMD_DEFAULTS, "Ok", "Click", "Over", kOkText);
    m_pkCreatBut = NewCaptionedButton(kBuilder, CMD_CONFIRM, "Creat", "Click", "Over", kCreatText);
    NewCaptionedButton(kBuilder, CMD_CANCEL, "Quit", "Click", "Over", kQuitText);
    // Both subtitles start with the texts of page index 1 and keep them until SetPage replaces
    // them.
    m_pkSubtitle1 = NewTextOverNode(spLayout, "SubTitle01", fx, fy, this, SystemText(kSubtitles[1][0]),
                                    kCaptionAlignTitle, kCaptionWhite);
    m_pkSubtitle2 = NewTextOverNode(spLayout, "SubTitle02", fx, fy, this, SystemText(kSubtitles[1][1]),
                                    kCaptionAlignTitle, kCaptionWhite);
    NewTextOverNode(spLayout, "Text01", fx, fy, this, OptionBaseText2(kNoteText2), kCaptionAlignTitle,
                    kCaptionWhite);
    // Left edge, centred vertically.
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.0f, 0.5f);
    m_kButtonTimer.m_fInterval = kButtonLockSeconds;
    m_kButtonTimer.Restart(g_fAppTime);
    return true;
}

// Registers a page under its own index and leaves it hidden. A null page or an index out of range
// is ignored, and a second page with the same index replaces the first. SetFrame matters later,
// since HidePage skips a page that has no frame.
void OptionBaseWin::AddPage(OptionPageWin* pkPage) {
    if (!pkPage) {
        return;
    }
    const std::int32_t iPage = pkPage->GetPageIndex();
    if (iPage < PAGE_SYSTEM || iPage > PAGE_SOUND) {
        return;
    }
    m_apkPages[static_cast<std::size_t>(iPage)] = pkPage;
    pkPage->SetFrame(this);
    pkPage->Show(false);
}

void OptionBaseWin::AddPageWin(RkWin* pkPage) {
    // A window of another type casts to null, which AddPage ignores.
    AddPage(dynamic_cast<OptionPageWin*>(pkPage));
}

OptionPageWin* OptionBaseWin::GetPage(std::int32_t iPage) const {
    return iPage >= PAGE_SYSTEM && iPage <= PAGE_SOUND ? m_apkPages[static_cast<std::size_t>(iPage)] : nullptr;
}

void OptionBaseWin::HidePage(std::int32_t iPage) {
    OptionPageWin* pkPage = GetPage(iPage);
    if (!pkPage || !pkPage->GetFrame()) {
        return;
    }
    // A page belongs to the frame only while it is shown in it: the window set owns it.
    if (pkPage->GetParent() == this) {
        DetachChild(pkPage);
    }
    pkPage->Show(false);
}

void OptionBaseWin::ShowPage(std::int32_t iPage) {
    OptionPageWin* pkPage = GetPage(iPage);
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    if (!pkPage || !pkManager) {
        return;
    }
    // The frame is closed before its children change. An unregistered page has already returned
    // above, so a bad index leaves the current page in place.
    pkManager->Close(this);
    for (std::int32_t i = PAGE_SYSTEM; i <= PAGE_SOUND; ++i) {
        if (i != iPage) {
            HidePage(i);
        }
    }
    pkPage->TakeLiveRecord();
    SetPage(iPage);
    AttachChildWin(pkPage);
    pkPage->Show(true);
    pkManager->Open(this);
}

void OptionBaseWin::ShowKeyRemapping() {
    // The page is hidden even when the key window can't be found; the frame itself is not closed
    // here.
    HidePage(PAGE_SYSTEM);
    auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
    RkWin* pkKeys = pkGame ? pkGame->GetWin(GameWinSlot::KeyRemappingWin) : nullptr;
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance(); pkKeys && pkManager) {
        pkManager->Open(pkKeys);
    }
}

void OptionBaseWin::SetPage(std::int32_t iPage) {
    // The index is stored even when out of range; GetPage then returns null, so confirm and
    // defaults reach no page.
    m_iPage = iPage;
    if (iPage < PAGE_SYSTEM || iPage > PAGE_SOUND) {
        return;
    }
    const auto& kTexts = kSubtitles[static_cast<std::size_t>(iPage)];
    if (m_pkSubtitle1) {
        m_pkSubtitle1->SetText(SystemText(kTexts[0]));
    }
    if (m_pkSubtitle2) {
        m_pkSubtitle2->SetText(SystemText(kTexts[1]));
    }
}

void OptionBaseWin::CancelPages() {
    // Registration is enough: these pages are cancelled whether or not they are the one showing.
    if (OptionPageWin* pkGraphic = GetPage(PAGE_GRAPHIC)) {
        pkGraphic->Cancel();
    }
    if (OptionPageWin* pkSystem = GetPage(PAGE_SYSTEM)) {
        pkSystem->Cancel();
    }
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->Close(this);
    }
}

void OptionBaseWin::RequestDisplayChange() {
    // Only raises a request flag in the shared display state; nothing is switched here.
    GetDisplayState().m_bDisplayModeRequest = true;
}

void OptionBaseWin::LockButtons() {
    for (RkWinBut* pkButton : {m_pkOkBut, m_pkCreatBut}) {
        if (pkButton) {
            pkButton->Enable(false);
        }
    }
}

void OptionBaseWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_SYSTEM_PAGE:
    case CMD_GRAPHIC_PAGE:
    case CMD_SOUND_PAGE:
        // The three page commands must stay consecutive and in page order, as the difference is
        // the page index: CMD_SYSTEM_PAGE + 1 gives 1.
        ShowPage(iId - CMD_SYSTEM_PAGE);
        return;
    case CMD_DEFAULTS:
    case CMD_CONFIRM: {
        // Locking comes before the page lookup, so the buttons go grey even if no page takes the
        // command; Update frees them again.
        LockButtons();
        OptionPageWin* pkPage = GetPage(m_iPage);
        if (!pkPage) {
            return;
        }
        if (iId == CMD_DEFAULTS) {
            pkPage->RestoreDefaults();
        } else {
            pkPage->Confirm();
        }
        return;
    }
    case CMD_CANCEL:
        CancelPages();
        return;
    default:
        return;
    }
}

void OptionBaseWin::Update(float fTime) {
    // A button that was not built counts as enabled, otherwise the early return below would never
    // be taken.
    const bool bOkEnabled = !m_pkOkBut || m_pkOkBut->IsEnabled();
    const bool bCreatEnabled = !m_pkCreatBut || m_pkCreatBut->IsEnabled();
    if (bOkEnabled && bCreatEnabled) {
        return;
    }
    if (m_kButtonTimer.Update(fTime) == 0) {
        return;
    }
    m_kButtonTimer.Restart(fTime);
    for (RkWinBut* pkButton : {m_pkOkBut, m_pkCreatBut}) {
        if (pkButton) {
            pkButton->Enable(true);
        }
    }
}

void OptionBaseWin::ProcessInput(bool& bTook) {
    // While inactive, the frame leaves bTook untouched.
    if (IsActive()) {
        RkWinFrame::ProcessInput(bTook);
    }
}

void OptionBaseWin::OnClose() {
    RkWinFrame::OnClose();
    for (std::int32_t i = PAGE_SYSTEM; i <= PAGE_SOUND; ++i) {
        OptionPageWin* pkPage = GetPage(i);
        if (pkPage && pkPage->GetParent() == this) {
            // The page is told while it is still attached; HidePage then detaches it, so closing
            // the frame does not leave it as a child.
            pkPage->OnFrameClosed();
            HidePage(i);
        }
    }
}
