// The round on the screen: the board's fade-in, the dealer's line, the betting countdown
// with its sounds, and the result's winnings and highlights; outside a game, the walk to a
// gamble-house table.

#include "actors/MainChar.h"
#include "data/TextData.h"
#include "effects/SoundMgr.h"
#include "game/DiceGameWinViews.h"
#include "game/GameFrameWork.h"
#include "game/MHDiceGameTask.h"
#include "game/QuestWinViews.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"

#include <cmath>

namespace {

constexpr std::uint32_t kDiceStartBettingSound = 33;
constexpr std::uint32_t kDiceClockSound = 39;
constexpr std::uint32_t kDiceAlarmSound = 40;
constexpr std::uint32_t kDiceWaitingDealerText = 0x367E5072;
constexpr std::uint32_t kDiceBettingDealerText = 0x2232FDAA;
constexpr float kDiceStartSoundDelay = 2.0f;
constexpr float kDiceAlarmBefore = 5.0f;
constexpr float kDiceResultDelay = 0.3f;
constexpr float kDiceHighlightDelay = 3.5f;
constexpr float kDiceResultBlinkStep = 0.1f;
// The walk to a gamble-house seat: close enough to sit, far enough to give up.
constexpr float kDiceSeatReach = 5.0f;
constexpr float kDiceSeatGiveUp = 200.0f;
constexpr float kSlotSeatReach = 30.0f;
constexpr float kSlotSeatGiveUp = 300.0f;

float GroundDistance(const float afTarget[3]) {
    if (!g_pkMainChar) {
        return 0.0f;
    }
    NiPoint3 position;
    g_pkMainChar->GetPosition(position);
    return std::hypot(position.x - afTarget[0], position.y - afTarget[1]);
}

} // namespace

void MHDiceGameTask::PlayDiceSound(std::uint32_t uiIndex) {
    if (SoundMgr* sounds = SoundMgr::GetInstance()) {
        sounds->PlayInterfaceSound(uiIndex);
    }
}

void MHDiceGameTask::SetWalkTarget(std::int32_t iState, float fX, float fY, std::int32_t iHandle,
                                   std::uint8_t ucByte) {
    m_iGameState = iState;
    m_afWalkTarget = {fX, fY, 0.0f};
    m_iWalkTargetHandle = iHandle;
    m_ucWalkTargetByte = ucByte;
}

void MHDiceGameTask::ResetPresentation() {
    m_bClockStarted = false;
    m_bStartSoundPlayed = false;
    m_bClockSoundPlayed = false;
    m_bAlarmSoundPlayed = false;
    m_bResultComputed = false;
    m_bResultHighlighted = false;
    m_bLogoShown = false;
    m_fBlink = 0.0f;
    m_fResultBlink = 0.0f;
    m_ullWinnings = 0;
}

void MHDiceGameTask::Update(float fTime) {
    if (!m_bInGame) {
        // A walk to a gamble-house table (or slot machine): close enough asks to sit; too
        // far gives up.
        const bool dice = m_iGameState == kStateWalkToDice;
        if (!dice && m_iGameState != kStateWalkToSlot) {
            return;
        }
        const float distance = GroundDistance(m_afWalkTarget.data());
        if (distance < (dice ? kDiceSeatReach : kSlotSeatReach) && m_iWalkTargetHandle != -1) {
            m_iGameState = kStateNone;
            const auto handle = static_cast<std::uint16_t>(m_iWalkTargetHandle);
            if (dice) {
                SendSitDiceTable(handle, m_ucWalkTargetByte);
            } else {
                SendSitSlotMachine(handle, m_ucWalkTargetByte);
            }
        } else if (distance > (dice ? kDiceSeatGiveUp : kSlotSeatGiveUp)) {
            m_iGameState = kStateNone;
        }
        return;
    }
    if (!m_bClockStarted) {
        m_bClockStarted = true;
        m_fStartTime = fTime;
        m_fLastTime = fTime;
        m_fSinceStart = 0.0f;
        m_fDelta = 0.0f;
    } else {
        m_fSinceStart = fTime - m_fStartTime;
        m_fDelta = fTime - m_fLastTime;
        m_fLastTime = fTime;
    }
    if (m_iGameState == kStateSlotMachine) {
        if (m_fFade < 1.0f) {
            m_fFade = std::min(1.0f, m_fFade + m_fDelta);
            if (RkWin* slot = m_pkFramework ? m_pkFramework->GetWin(GameWinSlot::SlotMachineWin) : nullptr) {
                slot->SetAlpha(m_fFade);
            }
        }
        return;
    }
    UpdateRound(fTime);
}

void MHDiceGameTask::UpdateRound(float) {
    RkWin* board = GetBoardWin();
    IDiceBoardView* view = ViewOf<IDiceBoardView>(board);
    RkWinMgr* mgr = RkWinMgr::GetInstance();
    RkWin* dealerWin = m_pkFramework ? m_pkFramework->GetWin(GameWinSlot::DiceGameNpcDlgWin) : nullptr;

    // 1. The board fades in; then the dealer greets (or the betting logo shows).
    if (m_fFade < 1.0f) {
        m_fFade = std::min(1.0f, m_fFade + m_fDelta);
        if (board) {
            board->SetAlpha(m_fFade);
            if (m_fFade >= 1.0f) {
                board->Enable(true);
            }
        }
        if (m_fFade >= 1.0f) {
            if (m_iPhase == kBetting) {
                if (view && !m_bLogoShown) {
                    view->ShowBettingStart();
                }
                m_bLogoShown = true;
            } else {
                ShowDealerLine(m_iPhase == kWaiting   ? kDiceWaitingDealerText
                               : m_iPhase == kRolling ? 0
                                                      : kDiceBettingDealerText);
            }
        }
    }

    // 2. The betting countdown.
    if (!m_bLateJoin) {
        if (m_iPhase == kWaiting) {
            if (view) {
                view->SetTimerProgress(0.0f);
                view->ShowCountdown(0.0f, false);
            }
            // Leaving the gamble house is allowed again while no stake stands.
            if (IsGambleBoard()) {
                EnableGambleWinControls(true);
            }
        }
        if (m_uiRoundFlag == 0) {
            if ((m_iPhase == kWaiting || m_iPhase == kBetting) && m_fSinceStart > kDiceStartSoundDelay &&
                !m_bStartSoundPlayed) {
                m_bStartSoundPlayed = true;
                PlayDiceSound(kDiceStartBettingSound);
            }
            if (m_iPhase == kBetting) {
                UpdateCountdown(view);
            } else if (m_iPhase == kResult && view) {
                view->SetTimerProgress(0.0f);
            }
        } else if (view) {
            view->SetTimerProgress(0.0f);
        }
    }

    // 3. The result: the winnings, then the highlights, then the blinking ring.
    if (m_iPhase == kResult && !m_bLateJoin) {
        m_fResultTimer += m_fDelta;
        if (m_fResultTimer > kDiceResultDelay && !m_bResultComputed) {
            m_bResultComputed = true;
            const Player* own = OwnRecord();
            const std::array<std::uint32_t, kPositionCount> bets = own ? own->m_auiBets
                                                                       : std::array<std::uint32_t, kPositionCount>{};
            for (std::uint32_t kind = 0; kind < kPositionCount; ++kind) {
                if (bets[kind] == 0 && view) {
                    view->MarkBetResult(kind, false, true);
                }
            }
            m_ullWinnings = ComputeWinnings(m_kOutcomes, IsGambleBoard() ? m_kGambleRates : m_kRates,
                                            m_uiOutcomeIndex, bets, m_usFee);
            if (view) {
                view->SetShownAmountTarget(m_ullWinnings);
            }
        }
        if (m_fResultTimer > kDiceHighlightDelay && !m_bResultHighlighted) {
            m_bResultHighlighted = true;
            // The hall of fame, when open, asks again for the list it shows (the mini-house
            // table answers with both).
            RkWin* rank = m_pkFramework ? m_pkFramework->GetWin(GameWinSlot::MHDiceRankWin) : nullptr;
            if (mgr && rank && mgr->IsOpen(rank)) {
                const IDiceRankView* ranks = ViewOf<IDiceRankView>(rank);
                if (IsGambleBoard() && ranks && ranks->GetCurrentTab() == 2) {
                    RequestRankList();
                } else {
                    RequestRank();
                }
            }
            DiceWinningBets winners;
            m_kOutcomes.GetWinningBets(m_uiOutcomeIndex, &winners);
            std::array<bool, kPositionCount> won{};
            for (std::uint8_t i = 0; i < winners.m_ucCount; ++i) {
                if (winners.m_akEntries[i].m_uiKind < kPositionCount) {
                    won[winners.m_akEntries[i].m_uiKind] = true;
                }
            }
            for (std::uint32_t kind = 0; kind < kPositionCount; ++kind) {
                if (GetOwnBet(kind) != 0 && view) {
                    view->MarkBetResult(kind, won[kind], false);
                }
            }
        } else if (m_bResultHighlighted) {
            m_fResultBlink += m_fDelta;
            if (m_fResultBlink > kDiceResultBlinkStep) {
                m_fResultBlink = 0.0f;
                if (view) {
                    view->UpdateResultLights(false, false, true);
                }
            }
        }
    }

    // 4. Betting runs: the dealer's line goes and the betting logo shows.
    if (mgr && dealerWin && mgr->IsOpen(dealerWin) && m_iPhase == kBetting) {
        if (INpcDialogView* dealer = ViewOf<INpcDialogView>(dealerWin)) {
            dealer->CloseDialog();
        } else {
            mgr->Close(dealerWin);
        }
        if (view && !m_bLogoShown) {
            view->ShowBettingStart();
        }
        m_bLogoShown = true;
    }
}

void MHDiceGameTask::UpdateCountdown(IDiceBoardView* pkView) {
    const float betting = static_cast<float>(m_usBettingTime);
    m_fElapsed += m_fDelta;
    if (!m_bClockSoundPlayed) {
        m_bClockSoundPlayed = true;
        PlayDiceSound(kDiceClockSound);
        // No leaving the gamble house while the stakes run.
        if (IsGambleBoard()) {
            EnableGambleWinControls(false);
        }
    }
    const float left = betting - m_fElapsed;
    if (left < kDiceAlarmBefore && !m_bAlarmSoundPlayed) {
        m_bAlarmSoundPlayed = true;
        StopInterfaceSounds();
        PlayDiceSound(kDiceAlarmSound);
    }
    if (!pkView) {
        return;
    }
    pkView->SetTimerProgress(betting > 0.0f ? std::min(1.0f, m_fElapsed / betting) : 1.0f);
    // The ring's chaser steps faster as the time runs out. The seconds stay shown: in the
    // last seconds the step comes every frame or two, and digits that blinked with it were
    // gone from the screen just when the player reads them.
    m_fBlink += m_fDelta;
    const float period = betting > 0.0f ? (left / betting) * 0.1f : 0.0f;
    if (m_fBlink > period) {
        m_fBlink = 0.0f;
        pkView->UpdateResultLights(false, true, false);
    }
    pkView->ShowCountdown(left, true);
}
