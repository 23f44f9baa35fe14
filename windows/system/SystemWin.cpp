/*
 * Builds the menu from its layout and hands each command on to whoever carries it out: the options
 * window, the window manager or the framework's message queue. The rows of kButtons, the entries
 * of m_apkButtons and the command ids 1 to 9 run in step, with the id one above the index; Create
 * and GetButton both depend on that shift. OnCommand looks its partners up on every call and skips
 * the action when one is absent.
 */
#include "windows/system/SystemWin.h"

#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "ui/UIUtil.h"
#include "windows/system/OptionBaseWin.h"
#include "windows/system/SystemWinText.h"

#include <string>

namespace {

constexpr std::uint32_t kSystemWinThemeTexture = 19;
constexpr std::uint32_t kSystemWinHelpTexture = 4;

} // namespace

SystemWin* SystemWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<SystemWin>(pkOwner);
}

bool SystemWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout(kLayoutFile, spLayout)) {
        return false;
    }
    // The places first: building the frame moves its node's quads.
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h)) {
        return false;
    }
    std::int32_t tx = 0, ty = 0, tw = 0, th = 0;
    // This rectangle serves as a presence test, so that a layout without a title node fails before
    // the frame is built; NewTextOverNode reads the node again for the caption.
    if (!GetLayoutNodeRect(spLayout, "WinTitle", tx, ty, tw, th)) {
        return false;
    }
    if (!CreateFrameFromLayout(spLayout, "Frame", pkOwner, "SystemWin")) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    // The theme and the close button stand relative to the frame in both axes; the rest
    // take x relative to the frame and y as their node's own.
    kBuilder.SetOrigin(fx, fy);
    kBuilder.CreateSpr("Theme", GetInterfaceTexture(kSystemWinThemeTexture));
    kBuilder.CreateCloseBut("ClsNor", "ClsClick", "ClsOver");
    kBuilder.SetOrigin(fx, 0);
    kBuilder.CreateSpr("Panel01", nullptr);
    kBuilder.CreateSpr("Panel02", nullptr);
    std::int32_t hx = 0, hy = 0;
    // The help link is optional: without its node the button is left out and creation goes on,
    // unlike the nine menu buttons below.
    if (GetLayoutNodeRect(spLayout, "HelpLinkNor", hx, hy, w, h)) {
        kBuilder.CreateBut(CMD_HELP_LINK, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr,
                           GetInterfaceTexture(kSystemWinHelpTexture));
    }
    // The offsets (fx, 0) match the builder's current origin. With the frame at x = 300, a title
    // node at x = 350 lands at 50 while its y stays as it is.
    NewTextOverNode(spLayout, "WinTitle", fx, 0, this, SystemText(kTitleText), kCaptionAlignTitle,
                    kCaptionYellow);
    for (std::int32_t i = 0; i < kButtonCount; ++i) {
        // Row i gets command i + 1, and its prefix names three nodes: "Help" leads to "HelpNor",
        // "HelpClick" and "HelpOver". Moving a row without changing the Command enum would give a
        // button another button's action.
        RkWinBut* pkButton = NewCaptionedButton(kBuilder, i + 1, kButtons[i].m_pcPrefix, "Click", "Over",
                                                kButtons[i].m_uiLabel);
        if (!pkButton) {
            return false;
        }
        m_apkButtons[i] = pkButton;
    }
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

RkWinBut* SystemWin::GetButton(std::int32_t iCommand) const {
    // The bounds also turn away CMD_HELP_LINK (10), whose button is not kept in the array. Before
    // Create has filled an entry, the result is null as well.
    return iCommand >= 1 && iCommand <= kButtonCount ? m_apkButtons[iCommand - 1] : nullptr;
}

void SystemWin::EnableGraphicButton(bool bEnabled) {
    if (RkWinBut* pkButton = GetButton(CMD_GRAPHIC_OPTIONS)) {
        pkButton->Enable(bEnabled);
    }
}

void SystemWin::OnCommand(std::int32_t iId, std::intptr_t) {
    // An owner of another type gives null here, and a null game makes the options pointer null
    // too, so the cases below test just the pointers they use.
    auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    auto* pkOptions = pkGame ? dynamic_cast<OptionBaseWin*>(pkGame->GetWin(GameWinSlot::OptionBaseWin)) : nullptr;
    switch (iId) {
    case CMD_HELP:
        if (RkWin* pkHelp = pkGame ? pkGame->GetWin(GameWinSlot::HelpWin) : nullptr; pkHelp && pkManager) {
            pkManager->Open(pkHelp);
        }
        return;
    case CMD_GAME_OPTIONS:
    case CMD_GRAPHIC_OPTIONS:
    case CMD_SOUND_OPTIONS:
        if (pkOptions) {
            // The last arm takes whatever is left, here CMD_SOUND_OPTIONS. A further case label
            // added to this group would open the sound page unless the expression is extended.
            pkOptions->ShowPage(iId == CMD_GAME_OPTIONS      ? OptionBaseWin::PAGE_SYSTEM
                                : iId == CMD_GRAPHIC_OPTIONS ? OptionBaseWin::PAGE_GRAPHIC
                                                             : OptionBaseWin::PAGE_SOUND);
        }
        return;
    case CMD_KEY_REMAPPING:
        if (pkOptions) {
            pkOptions->ShowKeyRemapping();
        }
        return;
    case CMD_SELECT_CHAR:
    case CMD_LOGOUT:
    case CMD_QUIT:
        if (pkGame) {
            // The same pattern applies here: the last arm stands for CMD_QUIT, so another exit
            // added to the group needs its own arm or it would quit the game.
            pkGame->QueueMessage(iId == CMD_SELECT_CHAR ? kSelectCharMessage
                                 : iId == CMD_LOGOUT    ? kLogoutMessage
                                                        : kQuitMessage,
                                 0, 0);
        }
        return;
    case CMD_CANCEL:
        if (pkManager) {
            pkManager->Close(this);
        }
        return;
    default:
        return;
    }
}
