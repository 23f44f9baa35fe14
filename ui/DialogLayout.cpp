/*
 * Builds the common parts of dialogs from layout scenes, places the windows on the screen and
 * reads the Escape and Enter keys for them. BuildEntryDialog puts the parts together: the frame
 * first, because the other pieces become its children and the text lines take their width from it,
 * then backdrop, input field, buttons and lines, and the centring last. CenterOnScreen also moves
 * a window away from open ones that it would hide or be hidden by.
 */
#include "ui/DialogLayout.h"

#include "engine/devices/InputKeyCode.h"
#include "engine/devices/NiInputKeyboard.h"
#include "data/TextData.h"
#include "ui/EditWin.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UiServices.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::uint32_t kDialogSkinTexture = 19;
constexpr int kDialogLabelAlign = RkTextGeometry::FORMAT_CENTRE | RkTextGeometry::FORMAT_VCENTRE;
constexpr std::uint32_t kEntryFrameTexture = 4;
constexpr int kEntryLineCount = 2;
// The first line of an entry dialog until its opener gives a prompt.
constexpr std::uint32_t kEntryPromptTextId = 0xEAF9353B;

} // namespace

// Returns null when the layout gives no sprite data for the backdrop, so a dialog can do without
// one.
RkWinSpr* AddDialogTheme(NiAVObject* pkLayout, RkWin* pkParent) {
    std::int32_t x = 0;
    std::int32_t y = 0;
    RkSprDataPtr spData =
        CreateSprDataFromLayout(pkLayout, "Theme", x, y, GetInterfaceTexture(kDialogSkinTexture));
    RkWinSpr* pkTheme = spData ? RkWinSpr::New(x, y, spData, pkParent, nullptr, 0) : nullptr;
    if (pkTheme) {
        pkTheme->Enable(false);
    }
    return pkTheme;
}

RkWinBut* AddDialogButton(NiAVObject* pkLayout, RkWin* pkParent, const char* pcNormal,
                          const char* pcPressed, const char* pcOver, std::int32_t iCommand,
                          const char* pcLabel, int iFontSlot, const NiColorA& kLabelColor) {
    std::int32_t x = 0;
    std::int32_t y = 0;
    RkSprDataPtr spData = CreateSprDataFromLayout(pkLayout, pcNormal, x, y);
    if (!spData) {
        return nullptr;
    }
    // The normal picture is already the first frame; the pressed and over pictures follow in this
    // order. A null name adds no frame.
    for (const char* pcFrame : {pcPressed, pcOver}) {
        if (pcFrame) {
            spData->AddFrame(pkLayout, pcFrame);
        }
    }
    RkWinBut* pkButton = RkWinBut::New(x, y, spData, pkParent, iCommand, nullptr, 0);
    // A button without a label is a valid result; null comes back only when the button itself
    // could not be made.
    if (!pkButton || !pcLabel) {
        return pkButton;
    }
    // The label is a child at (0, 0) with the button's full size, so its centred alignment puts
    // the text in the middle of the button.
    RkWinText* pkLabel = RkWinText::New(0, 0, static_cast<std::uint32_t>(pkButton->GetWidth()),
                                        static_cast<std::uint32_t>(pkButton->GetHeight()),
                                        GetFontByIndex(iFontSlot), pkButton, nullptr, 0);
    if (pkLabel) {
        pkLabel->Enable(false);
        pkLabel->SetAlign(kDialogLabelAlign);
        pkLabel->SetColor(kLabelColor);
        pkLabel->SetText(pcLabel);
    }
    return pkButton;
}

// The caller's array must have room for iCount entries; whatever it held is replaced.
void AddDialogLines(RkWin* pkParent, NiPointer<RkWinText>* pkLines, int iCount) {
    constexpr std::int32_t kMargin = 8;
    RkFont* pkFont = GetFontByIndex(0);
    const std::int32_t iLine = pkFont ? std::max(pkFont->GetLineHeight(), 0) : 0;
    // Clamped at 0 before the cast, since a parent narrower than 16 would otherwise give a huge
    // unsigned width. A parent of 200 gives 184.
    const auto uiWidth =
        static_cast<std::uint32_t>(std::max(pkParent ? pkParent->GetWidth() - 2 * kMargin : 0, 0));
    for (int i = 0; i < iCount; ++i) {
        // One pixel separates the lines: with a line height of 14 they start at y = 8, 23, 38.
        pkLines[i] = RkWinText::New(kMargin, (iLine + 1) * i + kMargin, uiWidth,
                                    static_cast<std::uint32_t>(iLine), pkFont, pkParent, nullptr, 0);
        if (pkLines[i]) {
            pkLines[i]->Enable(false);
        }
    }
}

void CenterOnScreen(RkWin* pkWin) {
    if (pkWin) {
        pkWin->AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
        StepAsideFromOpenDialogs(pkWin);
    }
}

// Works in two steps. A window lying exactly on another shown one is moved diagonally until it
// covers none; then, if it still shares its centre with a window, which happens with different
// sizes, it is put beside that one.
void StepAsideFromOpenDialogs(RkWin* pkWin) {
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    if (!pkWin || !pkMgr) {
        return;
    }
    const std::vector<RkWin*> kOpen = pkMgr->GetOpenWindows();
    const auto shownOther = [&](const RkWin* pkOther) { return pkOther != pkWin && pkOther->IsShown(); };
    // Only an identical position and size count as covered; a partial overlap is left as it is.
    const auto covered = [&] {
        return std::any_of(kOpen.begin(), kOpen.end(), [&](const RkWin* pkOther) {
            return shownOther(pkOther) && pkOther->GetX() == pkWin->GetX() && pkOther->GetY() == pkWin->GetY() &&
                   pkOther->GetWidth() == pkWin->GetWidth() && pkOther->GetHeight() == pkWin->GetHeight();
        });
    };
    const auto iRight = static_cast<std::int64_t>(RkWin::ms_uiScreenWidth);
    const auto iBottom = static_cast<std::int64_t>(RkWin::ms_uiScreenHeight);
    // At most one step per open window; never off the screen.
    for (std::size_t i = 0; i < kOpen.size() && covered(); ++i) {
        const std::int32_t x = pkWin->GetX() + kDialogCascadeStep;
        const std::int32_t y = pkWin->GetY() + kDialogCascadeStep;
        // Computed in 64 bits, so the sums cannot overflow and compare correctly with the unsigned
        // screen size. When the next step would cross the edge, the window keeps the place it has
        // reached.
        if (x + static_cast<std::int64_t>(pkWin->GetWidth()) > iRight ||
            y + static_cast<std::int64_t>(pkWin->GetHeight()) > iBottom) {
            return;
        }
        pkWin->SetPos(x, y);
    }
    // Twice the centre, so that odd sizes compare exactly.
    const auto centreX2 = [](const RkWin* pkOf) { return 2 * std::int64_t{pkOf->GetX()} + pkOf->GetWidth(); };
    const auto centreY2 = [](const RkWin* pkOf) { return 2 * std::int64_t{pkOf->GetY()} + pkOf->GetHeight(); };
    // Takes the first match in the manager's order; other windows with the same centre are not
    // considered.
    const auto centred = std::find_if(kOpen.begin(), kOpen.end(), [&](const RkWin* pkOther) {
        return shownOther(pkOther) && centreX2(pkOther) == centreX2(pkWin) && centreY2(pkOther) == centreY2(pkWin);
    });
    if (centred == kOpen.end()) {
        return;
    }
    // With the other window at x = 300 and 200 wide, a window of 250 goes to the left at x = 50.
    // One of 350 would start at -50, so it goes to the right at x = 500 if the screen is at least
    // 850 wide. If neither side fits, it stays.
    const std::int64_t iLeft = std::int64_t{(*centred)->GetX()} - pkWin->GetWidth();
    const std::int64_t iBeside = std::int64_t{(*centred)->GetX()} + (*centred)->GetWidth();
    if (iLeft >= 0) {
        pkWin->SetPos(static_cast<std::int32_t>(iLeft), pkWin->GetY());
    } else if (iBeside + pkWin->GetWidth() <= iRight) {
        pkWin->SetPos(static_cast<std::int32_t>(iBeside), pkWin->GetY());
    }
}

bool BuildEntryDialog(RkWinFrame& kWin, IDirectMessenger* pkOwner, std::uint32_t uiStyle,
                      std::int32_t iMaxLength, int iSubmitKeys, NiPointer<EditWin>& spEdit,
                      NiPointer<RkWinText>* pkLines, const EntryDialogNames& kNames) {
    NiSourceTexture* pkFrameTexture = GetInterfaceTexture(kEntryFrameTexture);
    NiNodePtr spLayout;
    // These tests run in order and stop at the first failure, so no child is added unless the
    // frame was created.
    if (!pkFrameTexture || !RkWinFrame::LoadCachedLayout("Game\\MessageWin.nif", spLayout) ||
        !kWin.CreateFrameFromLayout(spLayout, "Panel01", pkOwner, kNames.m_pcWindowName, pkFrameTexture)) {
        return false;
    }
    AddDialogTheme(spLayout, &kWin);
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    // A layout without this node gives a dialog with no input field: spEdit is left untouched and
    // the result is still true.
    if (GetLayoutNodeRect(spLayout, "LotInput", x, y, w, h)) {
        kWin.AddLayoutSprite(spLayout, "LotInput", 0, pkFrameTexture);
        spEdit = EditWin::New(x + 2, y + 4, w, h, &kWin, uiStyle, iMaxLength, iSubmitKeys, false, 0,
                              true);
    }
    // The confirming button sends command 0 and the cancelling one command 1. A null label in
    // kNames selects the standard text.
    AddDialogButton(spLayout, &kWin, "BtnNor02", "BtnClick02", "BtnOver02", 0,
                    kNames.m_pcOkLabel ? kNames.m_pcOkLabel : TextData::GetText(kDialogOkTextId));
    AddDialogButton(spLayout, &kWin, "BtnNor04", "BtnClick04", "BtnOver04", 1,
                    kNames.m_pcCancelLabel ? kNames.m_pcCancelLabel : TextData::GetText(kDialogCancelTextId));
    // pkLines must therefore point to at least two entries. Only the first gets a text here; the
    // second stays empty for the opener.
    AddDialogLines(&kWin, pkLines, kEntryLineCount);
    if (pkLines[0]) {
        pkLines[0]->SetAlign(kDialogLabelAlign);
        pkLines[0]->SetText(TextData::GetText(kEntryPromptTextId));
    }
    CenterOnScreen(&kWin);
    return true;
}

void CenterOnMouse(RkWin* pkWin) {
    if (pkWin) {
        // Whole-number halves: with the mouse at x = 400, a window 101 wide starts at 400 - 50 =
        // 350.
        const auto uiHalfWidth = static_cast<std::uint32_t>(pkWin->GetWidth()) / 2u;
        const auto uiHalfHeight = static_cast<std::uint32_t>(pkWin->GetHeight()) / 2u;
        pkWin->SetPos(RkWin::ms_iMouseX - static_cast<std::int32_t>(uiHalfWidth),
                      RkWin::ms_iMouseY - static_cast<std::int32_t>(uiHalfHeight));
    }
}

// True only on the frame in which the key goes down, so it has to be asked every frame.
bool TakeEscapePress() {
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    NiInputKeyboard* pkKeys = pkMgr ? pkMgr->GetKeyboard() : nullptr;
    if (!pkKeys || !pkKeys->KeyWentDown(KEY_ESCAPE)) {
        return false;
    }
    // The service may not be set, hence the test before the call.
    if (const auto& kSetEscape = GetUiServices().m_kSetEscapeToGame) {
        kSetEscape(false);
    }
    return true;
}

// Reports Enter when it is released, not when it is pressed. bDown belongs to the caller and must
// live from frame to frame, starting as false; a key already held when the dialog opens is not
// counted, because its press was not seen here.
bool TakeReturnPress(bool& bDown) {
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    NiInputKeyboard* pkKeys = pkMgr ? pkMgr->GetKeyboard() : nullptr;
    if (!pkKeys) {
        return false;
    }
    if (pkKeys->KeyWentDown(KEY_RETURN) || pkKeys->KeyWentDown(KEY_NUMPADENTER)) {
        bDown = true;
    }
    // Both Enter keys have to be up, so releasing one while the other is held reports nothing yet.
    if (!bDown || pkKeys->KeyIsDown(KEY_RETURN) || pkKeys->KeyIsDown(KEY_NUMPADENTER)) {
        return false;
    }
    // Cleared so that one press is reported once.
    bDown = false;
    return true;
}
