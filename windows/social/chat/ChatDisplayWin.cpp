/*
 * Shared behaviour of a chat window whose parts a subclass creates. Text goes to one current
 * board, commands come in through OnCommand, and presses and panel resizing through OnMessage.
 * Each frame Update repeats held scroll buttons, decides whether the window counts as hovered and
 * steps the fade, whose result sets the panel's visibility, the window's enabled state and the
 * material alpha together. Methods test the panel, boards and buttons for null, so a part that is
 * absent is passed over. AddFormatted copies text through m_acLine, one scratch buffer whose
 * content lasts only until the next copy.
 */
#include "windows/social/chat/ChatDisplayWin.h"

#include "app/GameFrameClock.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/ColumnBut.h"
#include "ui/FrameBoxWin.h"
#include "ui/PopupMenu.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkWinText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr std::uint32_t kBoardLabelTexts[ChatDisplayWin::kBoardCount] = {0xEF05252B, 0xF54E1743,
                                                                         0xF605CB45, 0xEEFCDF27};

} // namespace

// --- shared parts ------------------------------------------------------------------------

int ChatRepeatButton::TakeSteps(float fNow) {
    // m_fTime moves on in whole steps instead of jumping to fNow, which carries the remainder into
    // the next frame. Pressed at 10.0 and asked at 10.35, it takes three steps, leaves m_fTime
    // near 10.3 and keeps about 0.05 s for later.
    int iSteps = 0;
    // A long frame takes every elapsed step; the bound only guards a clock jump.
    while (m_bHeld && fNow - m_fTime > ChatDisplayWin::kRepeatSeconds && iSteps < 100000) {
        m_fTime += ChatDisplayWin::kRepeatSeconds;
        ++iSteps;
    }
    return iSteps;
}

ChatFade::Panel ChatFade::Step(bool bHovered, bool bResizing, float fDelayRate, float fFrameTime) {
    if (bHovered) {
        // With a delay of 1.0, rate 1 waits one second and rate 10 a tenth of one. The last
        // subtraction may end slightly below zero, which the tests treat like zero.
        if (m_fDelay > 0.0f) {
            m_fDelay -= fDelayRate * fFrameTime;
        }
        if (m_fDelay > 0.0f) {
            return PANEL_KEEP;
        }
        // Clamped to exactly 1, because other code compares the alpha with 1.0 to tell whether the
        // window is fully shown.
        m_fAlpha = std::min(1.0f, m_fAlpha + 2.0f * fFrameTime);
        return PANEL_SHOW;
    }
    // A resize drag can take the mouse off the panel; holding the alpha here keeps the window from
    // fading out under the drag.
    if (bResizing) {
        return PANEL_KEEP;
    }
    // Already faded out: the hide is reported again each frame, and a partly used delay is left as
    // it is, so a broken-off wait continues on the next hover.
    if (m_fAlpha <= 0.0f) {
        return PANEL_HIDE;
    }
    m_fAlpha -= 2.0f * fFrameTime;
    if (m_fAlpha <= 0.0f) {
        m_fAlpha = 0.0f;
        m_fDelay = ChatDisplayWin::kFadeDelaySeconds;
        return PANEL_HIDE;
    }
    return PANEL_KEEP;
}

// Bends the linear alpha into an eased one: 0.5 becomes sin(pi / 4), about 0.71. The two ends are
// returned as constants so that they come out exact.
float ChatFade::FrameAlpha() const {
    if (m_fAlpha >= 1.0f) {
        return 1.0f;
    }
    return m_fAlpha <= 0.0f ? 0.0f : std::sin(m_fAlpha * std::numbers::pi_v<float> / 2.0f);
}

// A window with a hidden parent does not count, even with the mouse inside its rectangle. Null
// gives false, so callers can pass optional controls untested.
bool IsChatMouseOver(const RkWin* pkWin) {
    return pkWin && pkWin->IsShownWithParents() && pkWin->IsInside(RkWin::ms_iMouseX, RkWin::ms_iMouseY);
}

// --- ChatDisplayWin ----------------------------------------------------------------------

ChatDisplayWin::ChatDisplayWin() = default;

ChatDisplayWin::~ChatDisplayWin() = default;

void ChatDisplayWin::OnDestroy() {
    // The menu leaves the manager after the window (the manager may be walking its
    // windows now).
    if (m_spFilterMenu) {
        PostEvent(m_spFilterMenu, EVENT_DESTROY, 0, 0);
    }
    m_spFilterMenu = nullptr;
    RkWinFrame::OnDestroy();
}

void ChatDisplayWin::AddFormatted(std::uint32_t uiKind, const char* pcText) {
    if (!m_pCurrentBoard) {
        return;
    }
    // The text is an argument of %s, so percent signs in a player's message are not read as
    // conversions. Text too long for m_acLine is cut and still terminated; null becomes an empty
    // line.
    std::snprintf(m_acLine, sizeof(m_acLine), "%s", pcText ? pcText : "");
    m_pCurrentBoard->AddText(uiKind, m_acLine);
}

void ChatDisplayWin::AddOwnAreaLine(const char* pcText, std::uint8_t ucCode) {
    if (m_pCurrentBoard) {
        m_pCurrentBoard->AddOwnAreaTextWithColor(pcText, ucCode);
    }
}

void ChatDisplayWin::AddAreaLine(const char* pcText, std::uint8_t ucCode) {
    if (m_pCurrentBoard) {
        m_pCurrentBoard->AddTextWithColor(CHAT_AREA, pcText, ucCode);
    }
}

void ChatDisplayWin::AddNpcLine(const char* pcText) {
    if (m_pCurrentBoard) {
        m_pCurrentBoard->AddText(CHAT_AREA, pcText);
    }
}

void ChatDisplayWin::AddChatLine(const char* pcText) { AddFormatted(CHAT_NORMAL, pcText); }
void ChatDisplayWin::AddWhisperLine(const char* pcText) { AddFormatted(CHAT_WHISPER, pcText); }
void ChatDisplayWin::AddMarkedWhisperLine(const char* pcText) {
    AddFormatted(CHAT_WHISPER_MARKED, pcText);
}
void ChatDisplayWin::AddPartyLine(const char* pcText) { AddFormatted(CHAT_PARTY, pcText); }
void ChatDisplayWin::AddGuildLine(const char* pcText) { AddFormatted(CHAT_GUILD, pcText); }
void ChatDisplayWin::AddSystemLine(const char* pcText) { AddFormatted(CHAT_SYSTEM, pcText); }
void ChatDisplayWin::AddNoticeLine(const char* pcText) { AddFormatted(CHAT_NOTICE, pcText); }
void ChatDisplayWin::AddInfoLine(const char* pcText) { AddFormatted(CHAT_INFO, pcText); }

// A bad index or a board that was not created leaves the current selection untouched. The bound is
// also what keeps the index inside kBoardLabelTexts.
void ChatDisplayWin::SelectBoard(int iIndex) {
    if (iIndex < 0 || iIndex >= kBoardCount || !m_aspBoard[static_cast<std::size_t>(iIndex)]) {
        return;
    }
    m_pCurrentBoard = m_aspBoard[static_cast<std::size_t>(iIndex)];
    m_pCurrentBoard->SetNameClickDisabled(true);
    m_iBoardIndex = iIndex;
    if (m_pBoardLabel) {
        m_pBoardLabel->SetText(TextData::GetText(kBoardLabelTexts[iIndex]));
    }
}

void ChatDisplayWin::SetFilter(std::uint32_t uiMask) {
    if (m_aspBoard[0]) {
        m_aspBoard[0]->m_uiFilter = uiMask;
    }
    if (!m_spFilterMenu) {
        return;
    }
    // Each pair is a menu entry and its check state. The states follow the mask except for two
    // fixed ones: entry 21 is cleared and entry 25 is checked whatever the mask says.
    const PopupMenuCheckState akMarks[] = {
        {17, (uiMask & CHAT_OWN_AREA) ? 1 : 0}, {18, (uiMask & CHAT_WHISPER) ? 1 : 0},
        {19, (uiMask & CHAT_PARTY) ? 1 : 0},    {20, (uiMask & CHAT_GUILD) ? 1 : 0},
        {21, 0},                                {26, (uiMask & CHAT_INFO) ? 1 : 0},
        {25, 1},
    };
    // Iterates by value because the message takes a non-const void pointer while the array is
    // const.
    for (PopupMenuCheckState kMark : akMarks) {
        m_spFilterMenu->OnMessage(PopupMenu::MSG_SET_CHECK, &kMark, this);
        m_spFilterMenu->BroadcastToChildren(PopupMenu::MSG_SET_CHECK, &kMark, this);
    }
}

// Changes the mask alone; unlike SetFilter it sends no check marks to the menu.
void ChatDisplayWin::AddFilterBits(std::uint32_t uiBits) {
    if (m_aspBoard[0]) {
        m_aspBoard[0]->m_uiFilter |= uiBits;
    }
}

void ChatDisplayWin::RemoveFilterBits(std::uint32_t uiBits) {
    if (m_aspBoard[0]) {
        m_aspBoard[0]->m_uiFilter &= ~uiBits;
    }
}

void ChatDisplayWin::RestoreSize() {
    Resize(m_iDefaultWidth, m_iDefaultHeight);
}

std::int32_t ChatDisplayWin::GetPanelEdgeState() const {
    if (m_kFade.m_fAlpha < 1.0f || !m_pPanel) {
        return 0;
    }
    if (m_pPanel->IsResizing()) {
        return 2;
    }
    return m_pPanel->HitTestEdges() ? 1 : 0;
}

void ChatDisplayWin::GetPanelSize(std::int32_t& iWidth, std::int32_t& iHeight) const {
    iWidth = m_pPanel ? m_pPanel->GetBoxWidth() : 0;
    iHeight = m_pPanel ? m_pPanel->GetBoxHeight() : 0;
}

float ChatDisplayWin::GetFrameAlpha() const {
    return m_spFrameMaterial ? m_spFrameMaterial->GetAlpha() : m_kFade.FrameAlpha();
}

bool ChatDisplayWin::IsLocked() const {
    return m_pLockBut && m_pLockBut->IsSelected();
}

void ChatDisplayWin::SetFrameMaterialAlpha(float fAlpha) {
    if (m_spFrameMaterial) {
        m_spFrameMaterial->SetAlpha(fAlpha);
    }
    if (m_pBoardLabel) {
        m_pBoardLabel->SetAlpha(fAlpha);
    }
}

void ChatDisplayWin::RepeatScroll(float fTime) {
    if (!m_pCurrentBoard) {
        return;
    }
    for (int i = m_kPreUp.TakeSteps(fTime); i > 0; --i) {
        m_pCurrentBoard->ScrollUp();
    }
    for (int i = m_kNextDown.TakeSteps(fTime); i > 0; --i) {
        m_pCurrentBoard->ScrollDown();
    }
}

void ChatDisplayWin::StepFade(bool bHovered, float fDelayRate) {
    const bool bResizing = m_pPanel && m_pPanel->IsResizing();
    switch (m_kFade.Step(bHovered, bResizing, fDelayRate, g_fFrameTime)) {
    case ChatFade::PANEL_SHOW:
        if (m_pPanel) {
            m_pPanel->Show(true);
        }
        Enable(true);
        break;
    case ChatFade::PANEL_HIDE:
        if (m_pPanel) {
            m_pPanel->Show(false);
        }
        Enable(false);
        break;
    case ChatFade::PANEL_KEEP:
        break;
    }
    // Written on PANEL_KEEP as well, since the alpha goes on changing while the panel's visibility
    // does not.
    SetFrameMaterialAlpha(m_kFade.FrameAlpha());
}

void ChatDisplayWin::Update(float fTime) {
    RepeatScroll(fTime);
    PopupMenuWin* pkMenu = m_spFilterMenu;
    // An open filter menu holds the window visible while the mouse is on the menu and off the
    // window.
    const bool bMenuShown = pkMenu && pkMenu->IsShown() && RkWinMgr::GetInstance() &&
                            RkWinMgr::GetInstance()->IsOpen(pkMenu);
    const bool bHovered = IsChatMouseOver(m_pPanel) || IsChatMouseOver(this) ||
                          IsChatMouseOver(m_pFilterBut) || bMenuShown || IsAlwaysShown();
    StepFade(bHovered, 1.0f);
    if (auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork)) {
        pkGame->ScrollChatByWheel(m_pPanel, m_pCurrentBoard);
    }
}

bool ChatDisplayWin::ScrollCommand(std::int32_t iId) {
    if (iId != CMD_SCROLL_UP && iId != CMD_SCROLL_DOWN && iId != CMD_SCROLL_BOTTOM) {
        return false;
    }
    // Still true without a board: the id was a scroll command, so the caller must not pass it on.
    if (!m_pCurrentBoard) {
        return true;
    }
    if (iId == CMD_SCROLL_UP) {
        m_pCurrentBoard->ScrollUp();
    } else if (iId == CMD_SCROLL_DOWN) {
        m_pCurrentBoard->ScrollDown();
    } else {
        m_pCurrentBoard->ScrollToBottom();
    }
    return true;
}

void ChatDisplayWin::ToggleLock() {
    if (!m_pLockBut) {
        return;
    }
    // The button's selected state is the only record of the lock, read back by IsLocked; movable
    // and resizable are set from it here.
    const bool bLocked = !m_pLockBut->IsSelected();
    m_pLockBut->SetSelected(bLocked);
    SetMovable(!bLocked);
    if (m_pPanel) {
        m_pPanel->SetResizable(!bLocked);
    }
}

void ChatDisplayWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    if (ScrollCommand(iId)) {
        return;
    }
    switch (iId) {
    case CMD_FILTER_MENU:
        if (m_spFilterMenu && RkWinMgr::GetInstance()) {
            m_spFilterMenu->SetPos(ms_iMouseX, ms_iMouseY);
            RkWinMgr::GetInstance()->OpenPopup(nullptr, m_spFilterMenu);
        }
        return;
    case CMD_LOCK:
        ToggleLock();
        return;
    case CMD_REPORT:
        if (auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork)) {
            pkGame->RequestReportStatus();
        }
        return;
    default:
        RkWinFrame::OnCommand(iId, data);
        return;
    }
}

// Runs when the panel already has its new size, so old measures are recovered from the growth.
// Positions of children are relative to the window: moving the window carries them along, and the
// panel must be shifted back where it should stay put on screen.
void ChatDisplayWin::OnPanelResized(std::int32_t iMoveX, std::int32_t iMoveY,
                                    std::int32_t iGrowWidth, std::int32_t iGrowHeight) {
    if (!m_pPanel) {
        return;
    }
    // The controls in the lower half (an input line, the scroll-to-bottom button) keep to
    // the panel's bottom edge; those in the upper half to its top, which the window's own
    // move keeps.
    const std::int32_t iOldMiddle = m_pPanel->GetY() + (m_pPanel->GetBoxHeight() - iGrowHeight) / 2;
    const auto IsBoard = [this](const RkWin* pkWin) {
        return std::find(m_aspBoard.begin(), m_aspBoard.end(), pkWin) != m_aspBoard.end();
    };
    // A panel at Y 20 that grew from 200 to 260 had its middle at 120. A button 20 high at Y 200
    // has its centre at 210 and moves to 260, while one at Y 30 stays. The boards are left out
    // because they are placed from the panel below.
    if (iGrowHeight != 0) {
        std::int32_t iIndex = 0;
        while (RkWin* pkChild = GetNextChildWin(iIndex)) {
            if (pkChild != m_pPanel && !IsBoard(pkChild) &&
                pkChild->GetY() + pkChild->GetHeight() / 2 > iOldMiddle) {
                pkChild->SetY(pkChild->GetY() + iGrowHeight);
            }
        }
    }
    SetY(GetY() + iMoveY);
    m_pPanel->SetX(m_pPanel->GetX() + iMoveX);
    // Growth at the right edge: from 400 to 500 wide, the window goes 100 right and the panel 100
    // back left inside it, so the panel's left edge stays on screen and the other controls follow
    // its right edge. When iMoveX is set, the left edge moved and the window stays.
    if (iGrowWidth != 0 && iMoveX == 0) {
        SetX(GetX() + iGrowWidth);
        m_pPanel->SetX(m_pPanel->GetX() - iGrowWidth);
    }
    const std::int32_t iInnerW = m_pPanel->GetBoxWidth() - 2 * m_pPanel->GetBorderWidth();
    const std::int32_t iInnerH = m_pPanel->GetBoxHeight() - 2 * m_pPanel->GetBorderHeight();
    for (NiPointer<ChatBoardFlex>& spBoard : m_aspBoard) {
        if (!spBoard) {
            continue;
        }
        spBoard->SetPos(m_pPanel->GetX() + m_pPanel->GetBorderWidth(),
                        m_pPanel->GetY() + m_pPanel->GetBorderHeight());
        // The floor of 1 matters for a panel thinner than its borders: a negative size would turn
        // into a huge number in the unsigned cast.
        spBoard->SetWidth(static_cast<std::uint32_t>(std::max(iInnerW, 1)));
        spBoard->SetHeight(static_cast<std::uint32_t>(std::max(iInnerH, 1)));
        spBoard->Update(g_fAppTime);
    }
    if (m_spLockNode) {
        m_spLockNode->SetTranslate(NiPoint3(static_cast<float>(GetWidth() - m_pPanel->GetBoxWidth()),
                                            m_spLockNode->GetTranslate().y, 0.0f));
    }
    if (m_spScrollNode) {
        m_spScrollNode->SetTranslate(NiPoint3(static_cast<float>(GetWidth()),
                                              static_cast<float>(m_pPanel->GetBoxHeight()), 0.0f));
    }
    NiNode::Update(0.0f, false);
}

void ChatDisplayWin::Resize(std::int32_t iWidth, std::int32_t iHeight) {
    if (!m_pPanel) {
        return;
    }
    const std::int32_t iOldW = m_pPanel->GetBoxWidth();
    const std::int32_t iOldH = m_pPanel->GetBoxHeight();
    m_pPanel->SetBoxSize(iWidth, iHeight);
    // The left edge takes the whole change in width: going from 400 to 500 gives a move of -100
    // and a growth of 100, so the right edge and the top stay in place.
    FrameBoxResize kResize{iOldW - iWidth, 0, iWidth - iOldW, iHeight - iOldH};
    // A direct call, so the boards are laid out again before Resize returns.
    OnMessage(FrameBoxWin::MSG_BOX_RESIZED, &kResize, m_pPanel);
}

void ChatDisplayWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    RkWin* pkBoard = m_pCurrentBoard;
    // The test of pkFrom is needed because a missing panel or board is null too, and a message
    // without a sender would otherwise match it.
    const bool bOnPanel = pkFrom && (pkFrom == static_cast<IDirectMessenger*>(m_pPanel) ||
                                     pkFrom == static_cast<IDirectMessenger*>(pkBoard));
    switch (uiId) {
    case MSG_LBUTTON_PRESSED:
        if (bOnPanel) {
            m_kFade.m_fDelay = 0.0f;
        }
        if (pkFrom && pkFrom == static_cast<IDirectMessenger*>(m_kNextDown.m_pBut)) {
            // The start time has to be on the same clock as the fTime given to Update, since
            // TakeSteps subtracts one from the other.
            m_kNextDown.Press(g_fAppTime);
        }
        if (pkFrom && pkFrom == static_cast<IDirectMessenger*>(m_kPreUp.m_pBut)) {
            m_kPreUp.Press(g_fAppTime);
        }
        return;
    case MSG_LBUTTON_RELEASED:
        if (pkFrom && pkFrom == static_cast<IDirectMessenger*>(m_kNextDown.m_pBut)) {
            m_kNextDown.m_bHeld = false;
        }
        if (pkFrom && pkFrom == static_cast<IDirectMessenger*>(m_kPreUp.m_pBut)) {
            m_kPreUp.m_bHeld = false;
        }
        return;
    case MSG_RBUTTON_PRESSED:
        if (bOnPanel) {
            m_kFade.m_fDelay = 0.0f;
        }
        return;
    case FrameBoxWin::MSG_BOX_RESIZED:
        if (pvData && pkFrom == static_cast<IDirectMessenger*>(m_pPanel)) {
            const auto* pkResize = static_cast<const FrameBoxResize*>(pvData);
            OnPanelResized(pkResize->m_iMoveX, pkResize->m_iMoveY, pkResize->m_iGrowWidth,
                           pkResize->m_iGrowHeight);
        }
        return;
    default:
        return;
    }
}
