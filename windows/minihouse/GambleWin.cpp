/*
 * Builds the gamble house's money window and balance card, and the two one-button windows that
 * stand for a folded money window and slot machine. The first pair shares BuildBalanceFrame and
 * the second BuildFoldedButton; each Create adds only its own buttons and screen position.
 * Commands go on to the game framework, which swaps folded and unfolded windows, or to the server
 * for leaving. The folded slot machine also keeps the real machine's updates going while that
 * window is out of sight.
 */
#include "windows/minihouse/GambleWin.h"

#include "data/TextData.h"
#include "engine/core/NiSystem.h"
#include "game/GambleHouseMessages.h"
#include "game/GameFrameWork.h"
#include "game/MHDiceGameTask.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/minihouse/GambleHouseCardWin.h"
#include "windows/minihouse/GambleMiniWin.h"
#include "windows/minihouse/MiniSlotMachineWin.h"
#include "windows/minihouse/SlotMachineWin.h"

#include <cstdio>

namespace {

constexpr std::uint32_t kGambleFrameTexture = 4;
constexpr std::uint32_t kGambleThemeTexture = 19;
// TextData2.
constexpr std::uint32_t kGambleLeaveCaption = 0x31525197;
constexpr std::uint32_t kGambleTitle = 0x2b548f7f;
constexpr std::uint32_t kGambleCardTitle = 0xd1f84b38;
constexpr std::uint32_t kGambleCoinLabel = 0x3544492b;
constexpr std::uint32_t kGambleHouseCoinLabel = 0xc2bd3c17;
// Only the card takes its coin word from the text table; the money window passes the literal
// "Coin".
constexpr std::uint32_t kGambleCardCoinText = 0x96a2f6df;
// Tooltip of both folded windows, since BuildFoldedButton sets it for either.
constexpr std::uint32_t kGambleMiniTip = 0xd7f9364e;
const NiColorA kGambleWhite(1.0f, 1.0f, 1.0f, 1.0f);

const char* GambleWinText2(std::uint32_t uiId) {
    const char* pcText = TextData2::GetText(uiId);
    // An unknown id becomes an empty string, so callers always have a valid pointer to pass on.
    return pcText ? pcText : "";
}

GameFrameWork* GambleWinGame(IDirectMessenger* pkOwner) {
    // The owner is preferred when it is the framework itself; a null or different owner falls back
    // to the global lookup, which may also find nothing, so callers check the result.
    if (auto* pkGame = dynamic_cast<GameFrameWork*>(pkOwner)) {
        return pkGame;
    }
    return GameFrameWork::Find();
}

// The frame (interface texture 4), theme, panel, title, the two labels, the two coin words
// and the balance texts of the money window and the card.
bool BuildBalanceFrame(RkWinFrame& kWin, IDirectMessenger* pkOwner, const char* pcFile, const char* pcName,
                       std::uint32_t uiTitle, const char* pcCoinWord, NiNodePtr& spLayout, UIUtil& kBuilder,
                       GambleBalanceTexts& kBalances) {
    NiSourceTexture* pkFrameTexture = GetInterfaceTexture(kGambleFrameTexture);
    // A missing frame texture, layout or "Frame" node ends the build with false. The sprites and
    // texts further down are optional, and their absence does not stop the window.
    if (!pkFrameTexture || !RkWinFrame::LoadLayout(pcFile, spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h) ||
        !kWin.CreateFrameFromLayout(spLayout, "Frame", pkOwner, pcName)) {
        return false;
    }
    // Layout, parent and origin must be set before the builder creates anything: the nodes are
    // looked up in this layout, become children of this window and are placed relative to the
    // frame's corner.
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(&kWin);
    kBuilder.SetOrigin(fx, fy);
    kBuilder.CreateSpr("Theme", GetInterfaceTexture(kGambleThemeTexture));
    if (RkWinSpr* pkPanel = kBuilder.CreateSpr("Panel01", nullptr)) {
        pkPanel->Enable(false);
    }
    if (RkWinText* pkTitle = kBuilder.CreateTextAtNode("WinTitle", GambleWinText2(uiTitle), kGambleWhite, 5)) {
        pkTitle->SetFont(GetFontByIndex(7));
    }
    kBuilder.CreateTextAtNode("Text01", GambleWinText2(kGambleCoinLabel), kGambleWhite, 5);
    kBuilder.CreateTextAtNode("Text02", GambleWinText2(kGambleHouseCoinLabel), kGambleWhite, 5);
    kBuilder.CreateTextAtNode("TextCoin01", pcCoinWord, kGambleWhite, 5);
    kBuilder.CreateTextAtNode("TextCoin02", pcCoinWord, kGambleWhite, 5);
    // The two balance texts are made with the same builder, so they rely on the setup above; their
    // values are filled in by a later Refresh.
    kBalances.Build(kBuilder);
    return true;
}

// A folded window of one button (its own layout; a layout that does not load is reported).
RkWinBut* BuildFoldedButton(RkWinFrame& kWin, IDirectMessenger* pkOwner, const char* pcFile, const char* pcNor,
                            const char* pcClick, const char* pcOver) {
    NiNodePtr spLayout;
    if (!RkWinFrame::LoadLayout(pcFile, spLayout)) {
        if (NiMessageBoxHook) {
            // The path is cut to the buffer if it is too long, and nothing is reported when no
            // message hook is installed.
            char acText[128];
            std::snprintf(acText, sizeof(acText), "%s load fail", pcFile);
            NiMessageBoxHook(acText, "LoadFail", 0);
        }
        return nullptr;
    }
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spData = CreateSprDataFromLayout(spLayout, pcNor, x, y);
    // The normal picture is frame 0, with click and over added in that order. A null name skips
    // its frame, while a name that is given but cannot be added fails the whole window.
    if (!spData || (pcClick && !spData->AddFrame(spLayout, pcClick)) || (pcOver && !spData->AddFrame(spLayout, pcOver))) {
        return nullptr;
    }
    // No frame of its own: the window is the button's size.
    if (!kWin.RkWin::Create(0, 0, spData->GetFrameWidth(0), spData->GetFrameHeight(0), nullptr, pcNor, 0)) {
        return nullptr;
    }
    kWin.SetOwner(pkOwner);
    // The button has command id 0, the only id the folded windows react to.
    RkWinBut* pkBut = RkWinBut::New(0, 0, spData, &kWin, 0, nullptr, 0);
    if (pkBut) {
        pkBut->SetTooltipWin(GetSharedTooltipWin());
        pkBut->SetTooltipText(GambleWinText2(kGambleMiniTip));
    }
    return pkBut;
}

} // namespace

// ---- GambleWin -----------------------------------------------------------------------------

GambleWin::~GambleWin() = default;

GambleWin* GambleWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GambleWin>(pkOwner);
}

// The close and leave buttons are added to the shared frame. The leave button is kept in a member
// because EnableLeave switches it later.
bool GambleWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    UIUtil kBuilder;
    if (!BuildBalanceFrame(*this, pkOwner, kLayoutFile, "GambleWin", kGambleTitle, "Coin", spLayout, kBuilder,
                           m_kBalances)) {
        return false;
    }
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, nullptr);
    m_pkLeave = kBuilder.CreateBut(CMD_LEAVE, "BtnNor", "BtnClick", "BtnOver", nullptr, nullptr);
    kBuilder.CreateCaption(m_pkLeave, GambleWinText2(kGambleLeaveCaption), kGambleWhite, 5);
    PlaceAtScreenRatio(ms_uiScreenWidth, ms_uiScreenHeight, 1.0f, 0.3f);
    return true;
}

void GambleWin::OnOpen() {
    // Refreshing before the base class opens the window lets it come up with current values.
    Refresh();
    RkWinFrame::OnOpen();
}

void GambleWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_LEAVE:
        // The leave request is sent only while the gamble task exists; without one the click does
        // nothing.
        if (MHDiceGameTask::Find()) {
            SendGambleRequest(kLeaveCommand, nullptr, 0);
        }
        return;
    case CMD_CLOSE:
        if (GameFrameWork* pkGame = GambleWinGame(m_pkOwnerFrameWork)) {
            // The close button folds the window through the framework instead of closing it;
            // GambleMiniWin makes the same call to unfold it.
            pkGame->SwapGambleWin(false);
        }
        return;
    default:
        return;
    }
}

void GambleWin::EnableLeave(bool bEnable) {
    // The button may be null, before Create has run or if it could not be made.
    if (m_pkLeave) {
        m_pkLeave->Enable(bEnable);
    }
}

// ---- GambleHouseCardWin --------------------------------------------------------------------

GambleHouseCardWin::~GambleHouseCardWin() = default;

GambleHouseCardWin* GambleHouseCardWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GambleHouseCardWin>(pkOwner);
}

bool GambleHouseCardWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    UIUtil kBuilder;
    // Differs from the money window in title, coin word and buttons: the card has just a close
    // button, with id 0.
    if (!BuildBalanceFrame(*this, pkOwner, kLayoutFile, "GambleHouseCardWin", kGambleCardTitle,
                           GambleWinText2(kGambleCardCoinText), spLayout, kBuilder, m_kBalances)) {
        return false;
    }
    kBuilder.CreateBut(0, "ClsNor", "ClsClick", "ClsOver", nullptr, nullptr);
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

void GambleHouseCardWin::OnOpen() {
    // The card may have been closed while the balances changed, so they are read again on each
    // opening.
    Refresh();
    RkWinFrame::OnOpen();
}

void GambleHouseCardWin::OnCommand(std::int32_t iId, std::intptr_t) {
    if (iId == 0) {
        // Closing goes through a posted event rather than a direct call from the button's own
        // handler.
        PostEvent(this, EVENT_CLOSE, 0, 0);
    }
}

// ---- GambleMiniWin -------------------------------------------------------------------------

GambleMiniWin::~GambleMiniWin() = default;

GambleMiniWin* GambleMiniWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GambleMiniWin>(pkOwner);
}

bool GambleMiniWin::Create(IDirectMessenger* pkOwner) {
    // Losing the button means losing the window, as it has no other content.
    if (!BuildFoldedButton(*this, pkOwner, kLayoutFile, "MinimumNor", "MinimumClick", "MinimumOver")) {
        return false;
    }
    PlaceAtScreenRatio(ms_uiScreenWidth, ms_uiScreenHeight, 0.98f, 0.3f);
    return true;
}

void GambleMiniWin::OnCommand(std::int32_t iId, std::intptr_t) {
    if (iId != 0) {
        return;
    }
    if (GameFrameWork* pkGame = GambleWinGame(m_pkOwnerFrameWork)) {
        pkGame->SwapGambleWin(false);
    }
}

// ---- MiniSlotMachineWin --------------------------------------------------------------------

MiniSlotMachineWin::~MiniSlotMachineWin() = default;

MiniSlotMachineWin* MiniSlotMachineWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<MiniSlotMachineWin>(pkOwner);
}

bool MiniSlotMachineWin::Create(IDirectMessenger* pkOwner) {
    // This button has a single picture, so the click and over names are null and no frames are
    // added for them.
    if (!BuildFoldedButton(*this, pkOwner, kLayoutFile, "GB_SlotMachineMin", nullptr, nullptr)) {
        return false;
    }
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.1f, 0.3f);
    return true;
}

void MiniSlotMachineWin::OnCommand(std::int32_t iId, std::intptr_t) {
    if (iId != 0) {
        return;
    }
    if (GameFrameWork* pkGame = GambleWinGame(m_pkOwnerFrameWork)) {
        // Leaves the swap to the framework, which owns the choice of window; nothing happens if it
        // cannot be found.
        pkGame->SwapSlotMachineWin();
    }
}

void MiniSlotMachineWin::Update(float fTime) {
    // The folded window is updated first, then the machine it stands for if that is needed.
    RkWinFrame::Update(fTime);
    MHDiceGameTask* pkTask = MHDiceGameTask::Find();
    GameFrameWork* pkGame = GambleWinGame(m_pkOwnerFrameWork);
    RkWin* pkMachine = pkGame ? pkGame->GetWin(GameWinSlot::SlotMachineWin) : nullptr;
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    // The update is passed on only in the slot machine state and only while the machine is not
    // both open and shown, so a visible machine gets no extra step from here. A missing window
    // manager counts as not open.
    if (pkTask && pkMachine && pkTask->GetGameState() == MHDiceGameTask::kStateSlotMachine &&
        !(pkManager && pkManager->IsOpen(pkMachine) && pkMachine->IsShown())) {
        pkMachine->Update(fTime);
    }
}
