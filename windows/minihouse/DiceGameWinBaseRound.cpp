/*
 * Plays a round of the dice table from a chain of timers that Update advances frame by frame.
 * ShowDiceThrow sets the throw timer going, the result phase lets it grow, and once it has moved
 * the dice timer runs until the dice models appear; from then on the result timer counts toward
 * ShowResult and the count-up. MarkBetResult has to run before ShowResult, because it decides
 * whether the win is a jackpot. Pointers to effects and sprites are tested before use, so a piece
 * that is absent drops out while the timers go on.
 */
#include "windows/minihouse/DiceGameWinBase.h"

#include "data/DataServices.h"
#include "effects/PlacedEffect.h"
#include "effects/SoundGroupInterface.h"
#include "effects/SoundMgr.h"
#include "effects/SpriteEffect.h"
#include "engine/core/NiMath.h"
#include "engine/core/NiSystem.h"
#include "game/MHDiceGameTask.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "windows/minihouse/BettingBut.h"

#include <algorithm>
#include <cmath>

// The round's presentation: the throw, the dice falling and showing their faces, the
// result with its effects and banners, the count-up of the winnings, the coins and flashes.

namespace {

// The count-up's step for what is left to count.
std::uint64_t CountStep(std::uint64_t uiLeft) {
    // The step is never more than what is left, so the count lands exactly on the target: 345 left
    // goes down by three steps of 100 to 45, four of 10 to 5, and one of 5. Above 100000 the step
    // stays at 100000, so larger winnings take longer to count.
    if (uiLeft <= 10) {
        return uiLeft;
    }
    if (uiLeft <= 100) {
        return 10;
    }
    if (uiLeft <= 1000) {
        return 100;
    }
    if (uiLeft <= 10000) {
        return 1000;
    }
    if (uiLeft <= 100000) {
        return 10000;
    }
    return 100000;
}

// The turn of an angle about an axis.
NiQuaternion RoundTurn(float fAngle, const NiPoint3& kAxis) {
    NiQuaternion kTurn;
    kTurn.FromAngleAxis(fAngle, kAxis);
    return kTurn;
}

// Where the throw and the jackpot play against the board's corner (the overlay's y runs up
// from the screen's foot).
constexpr float kRoundOverlayDX = 540.0f;
constexpr float kRoundOverlayDY = -420.0f;

} // namespace

void DiceGameWinBase::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // The clock's first tick gives a step of 0, so the timers below do not jump by the whole
    // running time on the window's first frame.
    m_kClock.Tick(fTime);
    const float fDelta = m_kClock.m_fDelta;
    // Kept for ShowResult and ThrowCoin, which get no time of their own. The result flashes and
    // the coin start on this time and so are updated with fTime, while the throw, the win and the
    // button flashes run on the application time.
    m_fNow = fTime;
    const float fEffectTime = GetApplicationTime();
    const std::int32_t iPhase = Phase();
    if (iPhase == MHDiceGameTask::kWaiting) {
        for (RkWinSpr* pkDie : m_apkResultDice) {
            if (pkDie) {
                pkDie->Show(false);
            }
        }
    }
    if (iPhase == MHDiceGameTask::kWaiting || iPhase == MHDiceGameTask::kBetting) {
        for (std::size_t i = 0; i < kBetCount; ++i) {
            BettingBut* pkBet = m_apkBets[i];
            if (!pkBet) {
                continue;
            }
            const bool bOver = pkBet->IsInside(ms_iMouseX, ms_iMouseY);
            if (m_apkShares[i]) {
                m_apkShares[i]->SetAlpha((bOver ? 0.3f : 1.0f) * m_fBoardAlpha);
            }
            pkBet->SetHighlight(bOver);
            if (bOver) {
                if (const MHDiceGameTask* pkTask = MHDiceGameTask::Find()) {
                    pkBet->SetTooltipText(pkTask->GetBetTooltip(static_cast<std::uint32_t>(i)).c_str());
                }
            } else {
                pkBet->SetState(BettingBut::STATE_PLAIN);
            }
        }
        if (m_ullAmountTarget != m_ullShownAmount) {
            m_ullShownAmount = m_ullAmountTarget;
            ShowDigits(m_kStakeDigits, m_ullShownAmount);
            ShowPurse();
        }
    } else if (iPhase == MHDiceGameTask::kRolling) {
        // Both amounts go back to 0 here, so the stakes are not taken for winnings and the
        // result's count-up starts from nothing.
        m_ullAmountTarget = 0;
        m_ullShownAmount = 0;
    } else if (iPhase == MHDiceGameTask::kResult) {
        // Zero means that no throw is running; ShowDiceThrow starts the timer at 0.1 so that it
        // passes this test.
        if (m_fThrowTimer != 0.0f) {
            m_fThrowTimer += fDelta;
        }
        for (auto& upFlash : m_aupFlashes) {
            if (upFlash) {
                upFlash->Update(fEffectTime);
            }
        }
        // A player who sat down during the roll takes part from the next round.
        if (const MHDiceGameTask* pkTask = m_iPhaseOverride < 0 ? MHDiceGameTask::Find() : nullptr;
            pkTask && pkTask->IsLateJoin()) {
            ResetBoard();
        }
        // The dice are shown further down in this method, so this timer gets its first step in the
        // frame after they appear.
        if (m_bDiceShown) {
            m_fResultTimer += fDelta;
        }
        if (m_fResultTimer > kResultEffectSeconds && !m_bResultShown) {
            ShowResult();
        }
        if (m_fResultTimer > kCountUpSeconds && !m_bCountFinished) {
            // One step per frame, so the pace follows the frame rate. With nothing won, 0 equals 0
            // and the count finishes in its first pass; a shown amount above the target is set
            // back to it.
            if (m_ullShownAmount < m_ullAmountTarget) {
                m_ullShownAmount += CountStep(m_ullAmountTarget - m_ullShownAmount);
            } else {
                m_ullShownAmount = m_ullAmountTarget;
            }
            ShowDigits(m_kWinDigits, m_ullShownAmount);
            if (m_ullShownAmount == m_ullAmountTarget) {
                m_bCountFinished = true;
            }
        }
        for (auto& upFlash : m_aupResultFlashes) {
            if (upFlash) {
                upFlash->Update(fTime);
            }
        }
    }
    // The dice fall 1.66 s after the throw; that starts the result timer.
    if (m_fThrowTimer > 0.1f) {
        // The start value of 0.1 fails the test above, so the dice timer waits until the result
        // phase has moved the throw timer at least once. This block stands outside the phase
        // branches, so after that it runs on in other phases too.
        if (m_upThrow) {
            m_upThrow->Update(fEffectTime);
        }
        m_fDiceTimer += fDelta;
        if (m_fDiceTimer > kDiceShowSeconds && !m_bDiceShown) {
            m_bDiceShown = true;
            ShowDice(true);
            for (std::size_t i = 0; i < 3; ++i) {
                m_akDieActors[i].PlaySequence(m_akDieActors[i].GetValue(), m_akDice[i].GetActor(), fTime);
            }
            PlaySound(kDiceShowSound);
        }
    }
    for (std::size_t i = 0; i < 3; ++i) {
        m_akDieActors[i].Update(fTime, m_akDice[i].GetActor());
    }
    if (m_upCoin) {
        m_upCoin->Update(fTime);
    }
    if (m_upWin) {
        m_upWin->Update(fEffectTime);
    }
}

// The flag set first keeps Update from calling this again for the same result. A win with a
// jackpot gets the overlay and the fanfare, a plain win gets the win effect, and a round without
// winnings gets neither; the dice sprites and their flashes follow in each case.
void DiceGameWinBase::ShowResult() {
    m_bResultShown = true;
    if (m_ullAmountTarget != 0) {
        if (m_bJackpot) {
            if (m_spJackpot) {
                m_spJackpot->SetTranslate(NiPoint3(static_cast<float>(GetX()) + kRoundOverlayDX,
                                                   static_cast<float>(GetY()) + kRoundOverlayDY, 1000.0f));
                m_spJackpot->SetAppCulled(false);
                if (RkWinMgr* pkWindows = RkWinMgr::GetInstance()) {
                    pkWindows->ShowOverlay(GetApplicationTime(), m_spJackpot, RkWinMgr::OverlayLayer::OverWindows);
                }
            }
            PlaySound(kFanfareSound);
        } else if (m_upWin && m_pkEffectLayer) {
            m_upWin->Play(m_pkEffectLayer);
        }
    }
    ShowDice(false);
    for (std::size_t i = 0; i < 3; ++i) {
        RkWinSpr* pkDie = m_apkResultDice[i];
        if (!pkDie) {
            continue;
        }
        pkDie->Show(true);
        if (PlacedEffect* pkFlash = m_aupResultFlashes[i].get(); pkFlash && m_pkEffectLayer) {
            // The flash sits on the sprite's centre: a die at x 100 with a width of 40 puts it at
            // 120.
            pkFlash->Play(m_pkEffectLayer, m_fNow, NiQuaternion::IDENTITY,
                          NiPoint3(static_cast<float>(pkDie->GetX()) + 0.5f * static_cast<float>(pkDie->GetWidth()),
                                   static_cast<float>(pkDie->GetY()) + 0.5f * static_cast<float>(pkDie->GetHeight()),
                                   0.0f));
        }
    }
    if (!m_bJackpot) {
        PlaySound(kFinalResultSound);
    }
}

// Starts the chain that Update carries on. The dice timer and the shown flags are not touched
// here, so they have to be clear already, or the dice would appear too early or not at all.
void DiceGameWinBase::ShowDiceThrow(const std::array<std::uint32_t, 3>& auiValues) {
    m_fThrowTimer = 0.1f;
    if (NiNode* pkThrow = m_upThrow ? m_upThrow->GetRoot() : nullptr) {
        pkThrow->SetTranslate(NiPoint3(static_cast<float>(GetX()) + kRoundOverlayDX,
                                       static_cast<float>(GetY()) + kRoundOverlayDY, 1000.0f));
        if (RkWinMgr* pkWindows = RkWinMgr::GetInstance()) {
            pkWindows->ShowOverlay(GetApplicationTime(), pkThrow, RkWinMgr::OverlayLayer::OverWindows);
        }
    }
    PlaySound(kDiceRollSound);
    for (std::size_t i = 0; i < 3; ++i) {
        // The hundreds pick the frame: 300 and 350 both give frame 2, and 600 gives 5. A value
        // outside 100 to 600 is passed over and that die keeps its earlier value; the limits also
        // keep the frame between 0 and 5.
        if (auiValues[i] >= 100 && auiValues[i] <= 600) {
            m_akDieActors[i].SetValue(static_cast<std::uint16_t>(auiValues[i]));
            if (m_apkResultDigits[i]) {
                m_apkResultDigits[i]->SetFrame(auiValues[i] / 100 - 1);
            }
        }
    }
}

void DiceGameWinBase::ShowBettingStart() {
    const std::int32_t iPhase = Phase();
    if (!m_spBettingStart || (iPhase != MHDiceGameTask::kWaiting && iPhase != MHDiceGameTask::kBetting)) {
        return;
    }
    m_spBettingStart->SetTranslate(NiPoint3(static_cast<float>(ms_uiScreenWidth / 2), -500.0f, 0.0f));
    m_spBettingStart->SetAppCulled(false);
    if (RkWinMgr* pkWindows = RkWinMgr::GetInstance()) {
        pkWindows->ShowOverlay(GetApplicationTime(), m_spBettingStart, RkWinMgr::OverlayLayer::OverWindows);
    }
    // Stopping the interface sounds comes first; after PlaySound it could cut off the new sound
    // too.
    if (SoundMgr* pkSounds = SoundMgr::GetInstance(); pkSounds && pkSounds->GetInterfaceGroup()) {
        pkSounds->GetInterfaceGroup()->StopAll();
    }
    PlaySound(kBettingLogoSound);
}

void DiceGameWinBase::ThrowCoin(std::uint32_t uiKind, std::int32_t iChip) {
    (void)iChip;
    // Without the window to play on, the whole call is dropped, the bet level and the sound
    // included, not just the coin.
    if (!m_pkMinimize) {
        return;
    }
    BettingBut* pkBet = GetBetButton(uiKind);
    RkWinSpr* pkLight = m_apkLights[6];
    if (m_upCoin && pkBet && pkLight) {
        // The coin falls toward the kind's side of the ring: straight down for a kind below
        // light 7, slanted for one to its left or right.
        NiPoint3 kDir(static_cast<float>(pkBet->GetX() - pkLight->GetX()),
                      static_cast<float>(pkBet->GetY() - pkLight->GetY()), 0.0f);
        const float fLength = std::sqrt(kDir.x * kDir.x + kDir.y * kDir.y);
        if (fLength > 0.0f) {
            kDir.x /= fLength;
            kDir.y /= fLength;
        }
        // The angle from the vertical, the same upward as downward because of the absolute value.
        // The cap at 1 keeps a rounding excess from making acos return NaN. An offset of (30, 100)
        // gives about 0.29, under pi / 7 (about 0.45), and falls straight; (-100, 100) gives about
        // 0.79 and takes the branch for a negative x.
        const float fAngle = std::acos(std::min(std::fabs(kDir.y), 1.0f));
        const NiPoint3 kUp(0.0f, 0.0f, 1.0f);
        if (fAngle <= NI_PI / 7.0f) {
            m_upCoin->Play(m_pkMinimize, m_fNow, RoundTurn(NI_PI, kUp), NiPoint3(-400.0f, 200.0f, 0.0f));
        } else if (kDir.x < 0.0f) {
            m_upCoin->Play(m_pkMinimize, m_fNow, RoundTurn(NI_PI - 0.4f, kUp), NiPoint3(-600.0f, 200.0f, 0.0f));
        } else {
            m_upCoin->Play(m_pkMinimize, m_fNow, RoundTurn(NI_PI + 0.4f, kUp), NiPoint3(-200.0f, 200.0f, 0.0f));
        }
    }
    if (MHDiceGameTask* pkTask = MHDiceGameTask::Find()) {
        pkTask->RefreshBetLevel(uiKind, true);
    }
    PlaySound(kCoinSound);
}

// Gives a bet button its look for the result. An unstaked kind is frozen whether it won or not:
// bUnstaked is tested first, so such a kind gets no flash and cannot set the jackpot.
void DiceGameWinBase::MarkBetResult(std::uint32_t uiKind, bool bWon, bool bUnstaked) {
    BettingBut* pkBet = GetBetButton(uiKind);
    if (!pkBet) {
        return;
    }
    if (bUnstaked) {
        pkBet->SetHighlight(false);
        pkBet->SetFace(2);
        pkBet->SetMode(BettingBut::MODE_FROZEN);
    } else if (bWon) {
        pkBet->SetHighlight(true);
        pkBet->SetMode(BettingBut::MODE_WON);
        pkBet->SetFace(1);
        // The next of the flashes at the button's centre (at most nine kinds win a roll).
        SpriteEffect* pkFlash = m_aupFlashes[static_cast<std::size_t>(m_iNextFlash) % kButtonFlashes].get();
        if (NiNode* pkRoot = pkFlash ? pkFlash->GetRoot() : nullptr; pkRoot && m_pkEffectLayer) {
            pkRoot->SetTranslate(NiPoint3(static_cast<float>(pkBet->GetX()) + 0.5f * static_cast<float>(pkBet->GetWidth()),
                                          static_cast<float>(pkBet->GetY()) + 0.5f * static_cast<float>(pkBet->GetHeight()),
                                          pkRoot->GetTranslate().z));
            pkFlash->Play(m_pkEffectLayer);
        }
        ++m_iNextFlash;
        // A given triple, any triple, or a total of 4, 5, 16 or 17.
        if ((uiKind >= 10 && uiKind <= 18) || uiKind == 29 || uiKind == 30) {
            // One such win is enough, and the calls that follow do not clear the flag, so the
            // order in which the kinds are marked does not matter.
            m_bJackpot = true;
        }
    } else {
        pkBet->SetHighlight(false);
        pkBet->SetMode(BettingBut::MODE_LOST);
    }
}

// Hides by culling, so the models stay attached; IsDieModelShown therefore tests both the cull
// flag and the parent.
void DiceGameWinBase::ShowDice(bool bShow) {
    for (ResElement& kDie : m_akDice) {
        if (NiAVObject* pkRoot = kDie.GetRoot()) {
            pkRoot->SetAppCulled(!bShow);
        }
    }
}

void DiceGameWinBase::HideInnerNode() {
    ShowDice(false);
    for (RkWinSpr* pkDie : m_apkResultDice) {
        if (pkDie) {
            pkDie->Show(false);
        }
    }
    if (m_upWin) {
        m_upWin->Detach(m_pkEffectLayer);
    }
    for (auto& upFlash : m_aupFlashes) {
        if (upFlash) {
            upFlash->Detach(m_pkEffectLayer);
        }
    }
    for (auto& upFlash : m_aupResultFlashes) {
        if (upFlash) {
            upFlash->Stop();
        }
    }
    if (m_upCoin) {
        m_upCoin->Stop();
    }
    // The overlays (throw, betting start, jackpot) leave the overlay root when theirs ends.
    for (NiNode* pkNode : {m_upThrow ? m_upThrow->GetRoot() : nullptr, m_spBettingStart.Get(), m_spJackpot.Get()}) {
        // A node without a parent is not on show. The smart pointers still hold the betting start
        // and the jackpot after the detach, so they can be shown again.
        if (NiNode* pkParent = pkNode ? pkNode->GetParent() : nullptr) {
            pkParent->DetachChild(pkNode);
        }
    }
}

bool DiceGameWinBase::HasEffects() const {
    return m_upThrow && m_upWin && m_upCoin && m_spBettingStart && m_spJackpot && m_aupFlashes[0] &&
           m_aupResultFlashes[0];
}

// The throw counts as playing while its root has a parent: ShowDiceThrow hands it to the overlay,
// and HideInnerNode ends it by detaching.
bool DiceGameWinBase::IsThrowPlaying() const {
    return m_upThrow && m_upThrow->GetRoot() && m_upThrow->GetRoot()->GetParent();
}

bool DiceGameWinBase::IsWinPlaying() const {
    return m_upWin && m_upWin->IsPlaying();
}

bool DiceGameWinBase::IsCoinPlaying() const {
    return m_upCoin && m_upCoin->IsPlaying();
}

std::size_t DiceGameWinBase::GetPlayingButtonFlashes() const {
    return static_cast<std::size_t>(std::count_if(m_aupFlashes.begin(), m_aupFlashes.end(),
                                                  [](const auto& up) { return up && up->IsPlaying(); }));
}

std::size_t DiceGameWinBase::GetPlayingResultFlashes() const {
    return static_cast<std::size_t>(std::count_if(m_aupResultFlashes.begin(), m_aupResultFlashes.end(),
                                                  [](const auto& up) { return up && up->IsPlaying(); }));
}

NiNode* DiceGameWinBase::GetEffectLayerNode() const {
    return m_pkEffectLayer;
}

bool DiceGameWinBase::IsDieModelShown(std::size_t i) const {
    const NiAVObject* pkRoot = i < 3 ? m_akDice[i].GetRoot() : nullptr;
    return pkRoot && !pkRoot->GetAppCulled() && pkRoot->GetParent();
}

bool DiceGameWinBase::IsResultDieShown(std::size_t i) const {
    return i < 3 && m_apkResultDice[i] && m_apkResultDice[i]->IsShown();
}
