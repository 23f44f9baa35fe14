/*
 * Builds the pieces a money dialog is made of from a loaded layout. BuildMoneyDialog has to run
 * first, because it fills in the layout whose nodes NewMoneyDialogText then measures. No state is
 * kept here between calls: the made buttons and the layout go back through the caller's
 * references.
 */
#include "windows/items/MoneyDialogParts.h"

#include "data/Money.h"
#include "ui/DialogLayout.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinText.h"

#include <algorithm>

const char* const kMoneyCoinNodes[kMoneyCoinCount] = {"MyCopperBtn", "MySilverBtn", "MyGoldBtn",
                                                      "MyGemBtn"};
const char* const kMoneyInputNodes[kMoneyCoinCount] = {"MyCopperInput", "MySilverInput",
                                                       "MyGoldInput", "MyGemInput"};

namespace {

constexpr std::uint32_t kMoneyFrameTexture = 4;

} // namespace

bool BuildMoneyDialog(RkWinFrame& kWin, const char* pcLayout, const char* pcName,
                      IDirectMessenger* pkOwner, MoneyDialogButtons& kButtons,
                      NiPointer<NiNode>& spLayout) {
    NiSourceTexture* pkTexture = GetInterfaceTexture(kMoneyFrameTexture);
    // The order matters, since the frame is created from the layout that LoadLayout has just
    // filled in. The first failure ends the build before any button exists.
    if (!pkTexture || !RkWinFrame::LoadLayout(pcLayout, spLayout) ||
        !kWin.CreateFrameFromLayout(spLayout, "Plane01", pkOwner, pcName, pkTexture)) {
        return false;
    }
    AddDialogTheme(spLayout, &kWin);
    kButtons.m_pkOk = AddDialogButton(spLayout, &kWin, "OKNor", "OKClick", "OKOver", 0,
                                      kButtons.m_pcOkLabel);
    kButtons.m_pkCancel = AddDialogButton(spLayout, &kWin, "CancelNor", "CancelClick",
                                          "CancelOver", 1, kButtons.m_pcCancelLabel);
    // A coin node the layout lacks is skipped and does not fail the build.
    for (const char* pcNode : kMoneyCoinNodes) {
        if (RkWin* pkCoin = kWin.AddLayoutSprite(spLayout, pcNode, 0, pkTexture)) {
            pkCoin->Enable(false);
        }
    }
    return true;
}

RkWinText* NewMoneyDialogText(NiAVObject* pkLayout, const char* pcNode, RkWin* pkParent) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(pkLayout, pcNode, x, y, w, h)) {
        return nullptr;
    }
    // A negative size is raised to 0 before the cast; a width of -1 would otherwise turn into
    // 4294967295.
    RkWinText* pkText =
        RkWinText::New(x, y, static_cast<std::uint32_t>(std::max(w, 0)),
                       static_cast<std::uint32_t>(std::max(h, 0)), GetFontByIndex(0), pkParent,
                       nullptr, 0);
    if (pkText) {
        pkText->Enable(false);
        pkText->SetAlign(RkTextGeometry::FORMAT_CENTRE | RkTextGeometry::FORMAT_VCENTRE);
    }
    return pkText;
}

void SplitMoneyParts(std::uint64_t uiAmount, std::uint64_t (&auiParts)[kMoneyCoinCount]) {
    // The indices follow kMoneyCoinNodes and kMoneyInputNodes, so one index serves for part,
    // picture and field.
    auiParts[0] = GetMoneyCopper(uiAmount);
    auiParts[1] = GetMoneySilver(uiAmount);
    auiParts[2] = GetMoneyGold(uiAmount);
    auiParts[3] = GetMoneyGem(uiAmount);
}

void CloseMoneyDialogOnEscape(RkWin* pkWin) {
    // The window is tested first, so a null window does not use up the Escape press.
    if (pkWin && TakeEscapePress()) {
        RkWin::PostEvent(pkWin, RkWin::EVENT_CLOSE, 0, 0);
    }
}
