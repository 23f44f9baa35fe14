#include "ui/DialogLayout.h"

#include "engine/devices/InputKeyCode.h"
#include "engine/devices/NiInputKeyboard.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UiServices.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kDialogSkinTexture = 19;
constexpr int kDialogLabelAlign = RkTextGeometry::FORMAT_CENTRE | RkTextGeometry::FORMAT_VCENTRE;

} // namespace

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
    for (const char* pcFrame : {pcPressed, pcOver}) {
        if (pcFrame) {
            spData->AddFrame(pkLayout, pcFrame);
        }
    }
    RkWinBut* pkButton = RkWinBut::New(x, y, spData, pkParent, iCommand, nullptr, 0);
    if (!pkButton || !pcLabel) {
        return pkButton;
    }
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

void AddDialogLines(RkWin* pkParent, NiPointer<RkWinText>* pkLines, int iCount) {
    constexpr std::int32_t kMargin = 8;
    RkFont* pkFont = GetFontByIndex(0);
    const std::int32_t iLine = pkFont ? std::max(pkFont->GetLineHeight(), 0) : 0;
    const auto uiWidth =
        static_cast<std::uint32_t>(std::max(pkParent ? pkParent->GetWidth() - 2 * kMargin : 0, 0));
    for (int i = 0; i < iCount; ++i) {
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
    }
}

void CenterOnMouse(RkWin* pkWin) {
    if (pkWin) {
        const auto uiHalfWidth = static_cast<std::uint32_t>(pkWin->GetWidth()) / 2u;
        const auto uiHalfHeight = static_cast<std::uint32_t>(pkWin->GetHeight()) / 2u;
        pkWin->SetPos(RkWin::ms_iMouseX - static_cast<std::int32_t>(uiHalfWidth),
                      RkWin::ms_iMouseY - static_cast<std::int32_t>(uiHalfHeight));
    }
}

bool TakeEscapePress() {
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    NiInputKeyboard* pkKeys = pkMgr ? pkMgr->GetKeyboard() : nullptr;
    if (!pkKeys || !pkKeys->KeyWentDown(KEY_ESCAPE)) {
        return false;
    }
    if (const auto& kSetEscape = GetUiServices().m_kSetEscapeToGame) {
        kSetEscape(false);
    }
    return true;
}

bool TakeReturnPress(bool& bDown) {
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    NiInputKeyboard* pkKeys = pkMgr ? pkMgr->GetKeyboard() : nullptr;
    if (!pkKeys) {
        return false;
    }
    if (pkKeys->KeyWentDown(KEY_RETURN) || pkKeys->KeyWentDown(KEY_NUMPADENTER)) {
        bDown = true;
    }
    if (!bDown || pkKeys->KeyIsDown(KEY_RETURN) || pkKeys->KeyIsDown(KEY_NUMPADENTER)) {
        return false;
    }
    bDown = false;
    return true;
}
