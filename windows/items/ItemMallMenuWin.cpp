/*
 * Builds the small menu window of the item mall from a layout and turns its button commands into
 * calls on the game framework. Create reads the layout, makes the frame first, then places every
 * child relative to the frame's corner. Clicks come back through OnCommand, which needs the owner
 * to be a GameFrameWork and does nothing otherwise. The window keeps no state of its own between
 * commands.
 */
#include "windows/items/ItemMallMenuWin.h"

#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kMallMenuThemeTexture = 19;
constexpr std::uint32_t kMallMenuHelpTexture = 4;

// Falls back to an empty string, so a missing text leaves a blank caption instead of passing null
// on.
const char* MallMenuText(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

} // namespace

ItemMallMenuWin::~ItemMallMenuWin() = default;

ItemMallMenuWin* ItemMallMenuWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<ItemMallMenuWin>(pkOwner);
}

// A missing layout, "Frame" or "WinTitle" node makes this return false; a missing button only
// costs that button and its caption.
bool ItemMallMenuWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout("Game\\MallMenu.nif", spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    std::int32_t tx = 0, ty = 0, tw = 0, th = 0;
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h) ||
        !GetLayoutNodeRect(spLayout, "WinTitle", tx, ty, tw, th) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "ItemMallMenuWin")) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    // Layout nodes use the layout's coordinates, children the window's. With the frame at (300,
    // 200), a node at (320, 210) lands at (20, 10).
    kBuilder.SetOrigin(fx, fy);
    kBuilder.CreateSpr("Theme", GetInterfaceTexture(kMallMenuThemeTexture));
    kBuilder.CreateSpr("Panel01", nullptr);
    kBuilder.CreateSpr("Panel02", nullptr);
    kBuilder.CreateCloseBut("ClsNor", "ClsClick", "ClsOver");
    kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr,
                       GetInterfaceTexture(kMallMenuHelpTexture));
    // The title is placed by hand, so it subtracts the frame corner itself. The size is clamped to
    // 1 because a negative width cast to unsigned would become huge.
    if (RkWinText* pkTitle = RkWinText::New(tx - fx, ty - fy, static_cast<std::uint32_t>(std::max(tw, 1)),
                                            static_cast<std::uint32_t>(std::max(th, 1)), GetFontByIndex(0), this,
                                            nullptr, 0)) {
        pkTitle->SetAlign(1);
        pkTitle->SetColor(NiColorA(1.0f, 1.0f, 0.0f, 1.0f));
        pkTitle->SetText(MallMenuText(kTitleText));
        pkTitle->Enable(false);
    }
    const NiColorA kWhite(1.0f, 1.0f, 1.0f, 1.0f);
    if (RkWinBut* pkOpen = kBuilder.CreateBut(CMD_OPEN_MALL, "Btn01Nor", "Btn01Click", "Btn01Over", nullptr, nullptr)) {
        kBuilder.CreateCaption(pkOpen, MallMenuText(kOpenMallText), kWhite, 5);
    }
    if (RkWinBut* pkList =
            kBuilder.CreateBut(CMD_CHARGED_LIST, "Btn02Nor", "Btn02Click", "Btn02Over", nullptr, nullptr)) {
        kBuilder.CreateCaption(pkList, MallMenuText(kChargedListText), kWhite, 5);
    }
    if (RkWinBut* pkClose = kBuilder.CreateCloseBut("Btn03Nor", "Btn03Click", "Btn03Over")) {
        kBuilder.CreateCaption(pkClose, MallMenuText(kCloseText), kWhite, 5);
    }
    // Done last, once the frame has its size; 0.5 on both axes centres the window on the screen.
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

void ItemMallMenuWin::OnCommand(std::int32_t iId, std::intptr_t) {
    auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
    if (!pkGame) {
        return;
    }
    switch (iId) {
    case CMD_OPEN_MALL:
        // The request carries no payload. The menu closes itself right after asking and does not
        // wait for the reply.
        pkGame->SendWorldMessage(2, 110, nullptr, 0);
        PostEvent(this, EVENT_CLOSE, 0, 0);
        return;
    case CMD_CHARGED_LIST:
        // Only queues the toggle; unlike opening the mall, this leaves the menu open.
        pkGame->QueueMessage(kChargedListMessage, 0, 0);
        return;
    case CMD_HELP:
        pkGame->ShowPlayGuide("MallMenu");
        return;
    default:
        return;
    }
}
