/*
 * Asks about one ground item and sends the pick-up request when the player agrees. Create builds
 * the window once; for each question Set stores the item id and handle and changes the icon, but
 * does not open the window. OnCommand uses the stored handle and closes the window, and Update
 * feeds the tooltip from the stored id.
 */
#include "windows/social/RollingDiceMsgWin.h"

#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/ItemIcon.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/UIUtil.h"
#include "windows/social/RollingDiceLayout.h"

namespace {

// Share of the screen height for the window's centre: on a height of 1080, 648.
constexpr float kQuestionPlaceY = 0.6f;

} // namespace

RollingDiceMsgWin* RollingDiceMsgWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<RollingDiceMsgWin>(pkOwner);
}

bool RollingDiceMsgWin::Create(IDirectMessenger* pkOwner) {
    RollingDiceLayout kLayout;
    if (!BuildRollingDiceFrame(*this, kLayoutFile, "RollingDiceMsgWin", pkOwner, kLayout)) {
        return false;
    }
    m_pItemIcon = BuildRollingDiceIcon(*this, kLayout);
    m_pText = BuildRollingDiceText(*this, kLayout, "TextBox", TextData2::GetText(kExplainText), true);
    UIUtil kBuilder;
    kBuilder.SetLayout(kLayout.m_spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(kLayout.m_iX, kLayout.m_iY);
    m_pPickUpBut = BuildRollingDiceButton(kBuilder, CMD_PICK_UP, "02", kPickUpCaption);
    m_pCancelBut = BuildRollingDiceButton(kBuilder, CMD_CANCEL, "03", kCancelCaption);
    PlaceRollingDiceFrame(*this, kQuestionPlaceY);
    return true;
}

RkWinBut* RollingDiceMsgWin::GetButton(std::int32_t iCommand) const {
    return FindRollingDiceButton(*this, iCommand);
}

void RollingDiceMsgWin::Set(std::uint16_t usItemId, std::uint16_t usHandle) {
    m_usItemId = usItemId;
    m_usHandle = usHandle;
    if (m_pItemIcon) {
        // The tooltip item is not touched here; ShowRollingDiceTooltip notices the changed id on
        // the next hover.
        m_pItemIcon->SetItemById(usItemId);
    }
}

void RollingDiceMsgWin::OnCommand(std::int32_t iId, std::intptr_t) {
    if (iId == CMD_PICK_UP) {
        // One request per question: a second press (or a question never set) sends none.
        auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
        // Without a GameFrameWork as owner nothing is sent, yet the handle is still cleared and
        // the window closed.
        if (pkGame && m_usHandle != kNone) {
            pkGame->SendItem9(m_usHandle);
        }
        m_usHandle = kNone;
        Close();
    } else if (iId == CMD_CANCEL) {
        Close();
    }
}

void RollingDiceMsgWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    ShowRollingDiceTooltip(m_pItemIcon, m_usItemId, m_spTooltipItem);
}

void RollingDiceMsgWin::Close() {
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->Close(this);
    }
}
