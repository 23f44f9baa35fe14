/*
 * Asks the player whether to join the inviter's party and passes the reply to the game. Create
 * builds the two lines and the buttons and fills in the sentence from the Party model; a later
 * Start refreshes the sentence and arms the timer. Both buttons, Escape and the time-out lead to
 * Answer, where m_bAnswered lets just the first one through. Answer tells the game framework, then
 * posts the window's own destruction.
 */
#include "windows/social/PartyJoinProposeWin.h"

#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/Party.h"
#include "ui/DialogLayout.h"
#include "ui/RkWinBut.h"

#include <cstring>
#include <string>

namespace {

constexpr int kProposeCentred = 1;
constexpr int kProposeLeft = 0;
constexpr float kProposeCentreY = 0.2f;

const char* ProposeText(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

} // namespace

PartyJoinProposeWin* PartyJoinProposeWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<PartyJoinProposeWin>(pkOwner);
}

GameFrameWork* PartyJoinProposeWin::Game() const {
    return dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
}

bool PartyJoinProposeWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout(kLayoutFile, spLayout) ||
        !CreateFrameFromLayout(spLayout, "Panel01", pkOwner, "PartyJoinProposeWin")) {
        return false;
    }
    AddDialogTheme(spLayout, this);
    AddDialogLines(this, m_aspLine.data(), 2);
    m_pAcceptBut = AddDialogButton(spLayout, this, "BtnNor02", "BtnClick02", "BtnOver02", CMD_ACCEPT,
                                   ProposeText(kAcceptCaption));
    m_pDeclineBut = AddDialogButton(spLayout, this, "BtnNor03", "BtnClick03", "BtnOver03", CMD_DECLINE,
                                    ProposeText(kDeclineCaption));
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, kProposeCentreY);
    // The negative time fills in the sentence without arming the timer; Start arms it from zero
    // seconds up.
    Start(-1.0f);
    return true;
}

void PartyJoinProposeWin::Start(float fSeconds) {
    const Party* pkParty = Party::GetInstance();
    // One byte more than the 20 copied, so a name that fills all 20 still ends in a zero. Without
    // a party model the name stays empty.
    char acName[21] = {};
    if (pkParty) {
        std::memcpy(acName, pkParty->GetInviterName().data(), 20);
    }
    SetMessage(FormatChecked(ProposeText(kMessageText), {static_cast<const char*>(acName)}).c_str());
    if (fSeconds >= 0.0f) {
        Arm(fSeconds);
    }
}

void PartyJoinProposeWin::SetMessage(const char* pcText) {
    for (const NiPointer<RkWinText>& spLine : m_aspLine) {
        if (spLine) {
            spLine->SetText("");
        }
    }
    if (!pcText || pcText[0] == 0) {
        return;
    }
    RkWinText* apLines[2] = {m_aspLine[0], m_aspLine[1]};
    if (!apLines[0] || !apLines[1]) {
        return;
    }
    const int iUsed = FitTextIntoWindows(apLines, 2, pcText);
    // A sentence that fits the first line is centred; one that spills into the second starts at
    // the left in both.
    const bool bTwoLines = iUsed > 1 && apLines[1]->GetText() && apLines[1]->GetText()[0] != 0;
    apLines[0]->SetAlign(bTwoLines ? kProposeLeft : kProposeCentred);
    apLines[1]->SetAlign(kProposeLeft);
}

void PartyJoinProposeWin::Answer(bool bAccept) {
    if (m_bAnswered) {
        return;
    }
    // Set before the answer goes out, because the window lives on until the posted destroy event
    // is handled, and a second click or the timer may still call in here.
    m_bAnswered = true;
    GameFrameWork* pkGame = Game();
    if (pkGame) {
        if (bAccept) {
            pkGame->AcceptPartyInvite();
        } else {
            pkGame->RefusePartyInvite();
        }
    } else if (Party* pkParty = Party::GetInstance()) {
        // Without a game framework as owner no answer is sent; the invitation is just dropped from
        // the model.
        pkParty->ClearInvitation();
    }
    PostEvent(this, EVENT_DESTROY, 0, 0);
    if (pkGame) {
        pkGame->ShowPlayGuideStep(kGuideStep);
    }
}

void PartyJoinProposeWin::Accept() { Answer(true); }

void PartyJoinProposeWin::Decline() { Answer(false); }

void PartyJoinProposeWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_ACCEPT:
        Accept();
        return;
    case CMD_DECLINE:
        Decline();
        return;
    default:
        RkWinFrame::OnCommand(iId, data);
        return;
    }
}

void PartyJoinProposeWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    if (IsShown() && !m_bAnswered && TakeEscapePress()) {
        Decline();
    }
}

void PartyJoinProposeWin::OnTimer() {
    Decline();
}
