/*
 * Turns the values handed to the board into sprite frames, positions, colours and sounds, and
 * turns button commands back into calls on the dice task. The task is looked up with
 * MHDiceGameTask::Find at each use and not kept, so the code also runs when there is none. Child
 * windows are held as plain pointers and tested for null before use, so a missing sprite leaves a
 * gap in the display and the rest goes on. The digit rows, the purse and ResetBoard share
 * m_ullShownAmount, which has to be up to date before ShowPurse runs.
 */
#include "windows/minihouse/DiceGameWinBase.h"

#include "app/AppServices.h"
#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "game/MHDiceGameTask.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "windows/minihouse/BettingBut.h"
#include "windows/minihouse/DiceWinParts.h"
#include "windows/minihouse/ToggleBut.h"

#include <algorithm>
#include <string>

// The display operations the dice task calls, the board's commands and input, and the
// digits, lights, history and timer they show.

namespace {

const NiColorA kDisplayWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kDisplayRed(1.0f, 0.0f, 0.0f, 1.0f);

} // namespace

// The sound hook of the application services may be unset, in which case the board stays silent.
void DiceGameWinBase::PlaySound(int iSound) const {
    if (const auto& kPlay = GetAppServices().m_kPlayStaticSound) {
        kPlay(iSound, 0);
    }
}

// An override of 0 or more wins over a running task; the default of -1 leaves the choice to the
// task. Without a task the phase is kWaiting.
std::int32_t DiceGameWinBase::Phase() const {
    if (m_iPhaseOverride >= 0) {
        return m_iPhaseOverride;
    }
    const MHDiceGameTask* pkTask = MHDiceGameTask::Find();
    return pkTask ? pkTask->GetPhase() : MHDiceGameTask::kWaiting;
}

// A board with narrow amounts keeps the low 32 bits, so 4294967301 becomes 5.
std::uint64_t DiceGameWinBase::Amount(std::uint64_t ullValue) const {
    return m_kSpec.m_bWideAmounts ? ullValue : static_cast<std::uint32_t>(ullValue);
}

// Only the target changes here. The shown amount, which ShowPurse takes off the purse, stays as it
// is.
void DiceGameWinBase::SetShownAmountTarget(std::uint64_t ullAmount) {
    m_ullAmountTarget = Amount(ullAmount);
}

void DiceGameWinBase::SelectChip(std::int32_t iIndex) {
    if (iIndex < 0 || iIndex >= static_cast<std::int32_t>(ChipCount())) {
        return;
    }
    ToggleBut* pkChosen = m_apkChips[static_cast<std::size_t>(iIndex)];
    // A chip that is not released is the selected one, so a repeated click ends here without a
    // sound and without a call to the task.
    if (pkChosen && !pkChosen->IsReleased()) {
        return;
    }
    for (std::size_t i = 0; i < ChipCount(); ++i) {
        if (m_apkChips[i]) {
            m_apkChips[i]->SetReleased(static_cast<std::int32_t>(i) != iIndex);
        }
    }
    PlaySound(kChipSound);
    m_iChipIndex = iIndex;
    if (MHDiceGameTask* pkTask = MHDiceGameTask::Find()) {
        pkTask->SetChipIndex(iIndex);
    }
}

void DiceGameWinBase::EnableChipsForLimit(std::uint64_t ullLimit) {
    for (std::size_t i = 0; i < ChipCount(); ++i) {
        if (ToggleBut* pkChip = m_apkChips[i]) {
            pkChip->Enable(true);
            // The state is set again from the release flag after enabling, so the selection
            // survives the pass: a released chip gets STATE_PRESSED, the selected one
            // STATE_NORMAL.
            pkChip->SetState(pkChip->IsReleased() ? RkWinBut::STATE_PRESSED : RkWinBut::STATE_NORMAL);
            // A chip without an entry in the limit list counts as 0 and stays enabled. With a need
            // of 1000, a limit of 999 disables the chip and a limit of 1000 does not.
            const std::uint32_t uiNeeds = i < m_kSpec.m_kChipLimits.size() ? m_kSpec.m_kChipLimits[i] : 0;
            if (uiNeeds != 0 && ullLimit < uiNeeds) {
                pkChip->Enable(false);
            }
        }
    }
}

// A kind of 52 or more gets a null share from GetShare and is ignored.
void DiceGameWinBase::SetBetShare(std::uint32_t uiKind, bool bShown, std::int32_t iFrame, bool bSound) {
    RkWinSpr* pkShare = GetShare(uiKind);
    if (!pkShare) {
        return;
    }
    if (!bShown) {
        pkShare->Show(false);
        return;
    }
    // Frames outside 0-4 are pulled to the nearest end, and the sound follows the clamped value: a
    // frame of 7 shows frame 4 with the pair sound, a frame of 2 plays the single one.
    const std::int32_t iClamped = std::clamp(iFrame, 0, 4);
    pkShare->SetFrame(static_cast<std::uint32_t>(iClamped));
    pkShare->Show(true);
    if (bSound) {
        PlaySound(iClamped < 4 ? kPileSingleSound : kPilePairSound);
    }
}

void DiceGameWinBase::SetTimerProgress(float fFraction) {
    if (!m_pkTimer || !m_pkTrackBack) {
        return;
    }
    const float fClamped = std::clamp(fFraction, 0.0f, 1.0f);
    // The run is 25 less than the track's width, so at full progress 25 units of the track remain.
    // With a width of 225 and a fraction of 0.5 the run is 200 and the progress 100: the marker
    // moves 100 to the right, and the back starts 100 further right with a width of 125, which
    // keeps its right end in place.
    const std::int32_t iRun = std::max(m_iTrackW - 25, 0);
    const auto iProgress = static_cast<std::int32_t>(fClamped * static_cast<float>(iRun));
    m_pkTimer->SetPos(m_iMarkerX + iProgress, m_pkTimer->GetY());
    m_pkTrackBack->SetPos(m_iTrackX + iProgress, m_pkTrackBack->GetY());
    m_pkTrackBack->SetSprWidth(static_cast<std::uint32_t>(std::max(m_iTrackW - iProgress, 1)));
}

void DiceGameWinBase::SetStakeText(const char* pcText) {
    if (m_pkTitle) {
        m_pkTitle->SetText(pcText ? pcText : "");
    }
}

// Lights are numbered from 1 here while the array starts at 0; 0 and 33 fall outside and count as
// not shown.
bool DiceGameWinBase::IsLightShown(std::size_t uiLight) const {
    const RkWinSpr* pkLight = uiLight >= 1 && uiLight <= kLightCount ? m_apkLights[uiLight - 1] : nullptr;
    return pkLight && pkLight->IsShown();
}

void DiceGameWinBase::UpdateResultLights(bool bAllOn, bool bStep, bool bAlternate) {
    auto show = [this](std::size_t uiLight, bool bShow) {
        if (RkWinSpr* pkLight = m_apkLights[uiLight]) {
            pkLight->Show(bShow);
        }
    };
    if (bAlternate) {
        // Light 1 has to be read before the loop, which overwrites it at index 0. Both halves are
        // set from this one value, so neighbours end up opposite whatever pattern was lit before.
        const bool bFirst = IsLightShown(1);
        for (std::size_t i = 0; i < kLightCount; ++i) {
            // Lights 1, 3, ... 31 (indexes 0, 2, ...) take the opposite of light 1's state.
            show(i, i % 2 == 0 ? !bFirst : bFirst);
        }
        m_ausChase = {7, 15, 23, 31};
        return;
    }
    if (bAllOn) {
        for (std::size_t i = 0; i < kLightCount; ++i) {
            show(i, true);
        }
        m_ausChase = {7, 15, 23, 31};
    } else {
        for (std::size_t i = 0; i < kLightCount; ++i) {
            show(i, false);
        }
        for (std::uint16_t& usChase : m_ausChase) {
            if (usChase > 31) {
                usChase = 0;
            }
        }
    }
    if (bStep) {
        // Each chaser darkens its old light and lights the next, wrapping after index 31: from 7,
        // 15, 23, 31 they go to 8, 16, 24, 0. After the all-on pass this leaves four dark lights
        // in a lit ring, after the all-off pass four lit ones in a dark ring.
        for (std::uint16_t& usChase : m_ausChase) {
            show(usChase, false);
            usChase = static_cast<std::uint16_t>((usChase + 1) % kLightCount);
            show(usChase, true);
        }
    }
}

void DiceGameWinBase::ShowCountdown(float fSeconds, bool bShown) {
    if (!m_pkCountdown) {
        return;
    }
    if (!bShown) {
        m_pkCountdown->Show(false);
        return;
    }
    m_pkCountdown->Show(true);
    // Fractions are cut off and negative times count as 0, so 10.9 seconds shows as 10 and is
    // already red.
    const std::int32_t iSeconds = fSeconds > 0.0f ? static_cast<std::int32_t>(fSeconds) : 0;
    // The text and colour are rebuilt only when the whole second changes. The stored value starts
    // at -1, which no countdown gives, so the first shown call always writes.
    if (iSeconds == m_iShownSeconds) {
        return;
    }
    m_iShownSeconds = iSeconds;
    m_bCountdownRed = iSeconds <= 10;
    m_pkCountdown->SetColor(m_bCountdownRed ? kDisplayRed : kDisplayWhite);
    const char* pcFormat = TextData2::GetText(kCountdownText);
    m_pkCountdown->SetText(pcFormat ? FormatChecked(pcFormat, {iSeconds}).c_str() : std::to_string(iSeconds).c_str());
}

void DiceGameWinBase::SetBetButtonMode(std::uint32_t uiKind, std::int32_t iMode, bool bHighlight) {
    BettingBut* pkBet = GetBetButton(uiKind);
    if (!pkBet) {
        return;
    }
    pkBet->SetMode(iMode);
    pkBet->SetHighlight(bHighlight);
    // Only the normal mode puts the face back to 0; the other modes keep the face the button has.
    if (iMode == BettingBut::MODE_NORMAL) {
        pkBet->SetFace(0);
    }
}

// The list holds three entries for each roll with the oldest roll at the front, so 21 entries are
// seven rolls and trimming takes the first three. The sprites are destroyed through the window
// manager before their pointers leave the list.
void DiceGameWinBase::AddHistory(const std::array<std::uint8_t, 3>& aucDice, bool bClear) {
    auto drop = [](RkWinSpr* pkSprite) {
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance(); pkManager && pkSprite) {
            pkManager->Destroy(pkSprite);
        }
    };
    if (bClear) {
        for (RkWinSpr* pkSprite : m_kHistory) {
            drop(pkSprite);
        }
        m_kHistory.clear();
        return;
    }
    if (m_kHistory.size() >= kHistoryLimit) {
        for (std::size_t i = 0; i < 3; ++i) {
            drop(m_kHistory[i]);
        }
        m_kHistory.erase(m_kHistory.begin(), m_kHistory.begin() + 3);
    }
    // Every remaining roll moves one row down (the newest roll is the last in the list).
    const std::size_t uiRolls = m_kHistory.size() / 3;
    for (std::size_t r = 0; r < uiRolls; ++r) {
        const std::size_t uiRow = uiRolls - r; // newest first: row 1 becomes row 2 ...
        for (std::size_t p = 0; p < 3; ++p) {
            RkWinSpr* pkSprite = m_kHistory[(uiRolls - 1 - r) * 3 + p];
            RkWinSpr* pkPlace = uiRow < kHistoryRows ? m_apkHistoryPlaces[uiRow * 3 + (2 - p)] : nullptr;
            if (pkSprite && pkPlace) {
                pkSprite->SetPos(pkPlace->GetX(), pkPlace->GetY());
            }
        }
    }
    if (std::find(aucDice.begin(), aucDice.end(), 0) != aucDice.end()) {
        return;
    }
    for (std::size_t p = 0; p < 3; ++p) {
        // The first die under "History1_3", the second under "History1_2", the third
        // under "History1_1".
        RkWinSpr* pkPlace = m_apkHistoryPlaces[2 - p];
        // The zero check above is needed here, as 0 - 1 would wrap to a huge index. A die of 1
        // gives face 0, and 6 or more gives face 5.
        const std::size_t uiFace = std::min<std::size_t>(aucDice[p], 6) - 1;
        RkSprData* pkFace = m_aspFaces[uiFace];
        RkWinSpr* pkSprite = pkPlace && pkFace
                                 ? RkWinSpr::New(pkPlace->GetX(), pkPlace->GetY(), pkFace, this, nullptr, 0)
                                 : nullptr;
        if (pkSprite) {
            pkSprite->Enable(false);
        }
        // A null sprite is stored too, because the row arithmetic and the trimming rely on exactly
        // three entries for each roll.
        m_kHistory.push_back(pkSprite);
    }
}

// Fills the places from the last one, the units, to the first. On four places 42 shows as 0042,
// and 12345 loses its top digit and shows 2345. A missing place still uses up its digit, so the
// others keep their value.
void DiceGameWinBase::ShowDigits(const std::vector<RkWinSpr*>& kDigits, std::uint64_t ullValue) {
    for (auto it = kDigits.rbegin(); it != kDigits.rend(); ++it) {
        if (*it) {
            (*it)->SetFrame(static_cast<std::uint32_t>(ullValue % 10));
        }
        ullValue /= 10;
    }
}

std::vector<std::int32_t> DiceGameWinBase::DigitsOf(const std::vector<RkWinSpr*>& kDigits) {
    std::vector<std::int32_t> kOut;
    for (const RkWinSpr* pkDigit : kDigits) {
        // A missing place is reported as -1, which keeps the positions aligned with the layout.
        kOut.push_back(pkDigit ? pkDigit->GetFrame() : -1);
    }
    return kOut;
}

std::vector<std::int32_t> DiceGameWinBase::GetStakeDigits() const {
    return DigitsOf(m_kStakeDigits);
}

std::vector<std::int32_t> DiceGameWinBase::GetWinningsDigits() const {
    return DigitsOf(m_kWinDigits);
}

std::vector<std::int32_t> DiceGameWinBase::GetPurseDigits() const {
    return DigitsOf(m_kPurseDigits);
}

void DiceGameWinBase::ShowPurse() {
    // The amounts are unsigned, so the comparison comes before the subtraction: 500 less 120 shows
    // 380, while 100 less 120 would wrap and shows 0.
    const std::uint64_t ullPurse = GetPurse();
    // The purse less the stake shown; below nothing the purse shows 0.
    ShowDigits(m_kPurseDigits, ullPurse > m_ullShownAmount ? ullPurse - m_ullShownAmount : 0);
}

void DiceGameWinBase::ResetBoard() {
    for (BettingBut* pkBet : m_apkBets) {
        if (pkBet) {
            pkBet->ResetLook();
        }
    }
    for (RkWinSpr* pkShare : m_apkShares) {
        if (pkShare) {
            pkShare->Show(false);
        }
    }
    ShowDigits(m_kStakeDigits, 0);
    ShowDigits(m_kWinDigits, 0);
    m_ullAmountTarget = 0;
    // Cleared before ShowPurse, which would otherwise still take the old round's stake off the
    // purse.
    m_ullShownAmount = 0;
    ShowPurse();
    m_fThrowTimer = 0.0f;
    m_fDiceTimer = 0.0f;
    m_fResultTimer = 0.0f;
    m_iNextFlash = 0;
    // The thrown dice go with the flag that would have hidden them.
    if (m_bDiceShown && !m_bResultShown) {
        ShowDice(false);
    }
    m_bDiceShown = false;
    m_bResultShown = false;
    m_bCountFinished = false;
    m_bJackpot = false;
}

void DiceGameWinBase::SetAlpha(float fAlpha) {
    RkWinFrame::SetAlpha(fAlpha);
    // The board keeps an alpha within 0-1 for its buttons and shares. The test is written so that
    // a NaN fails it and gives 0.
    m_fBoardAlpha = fAlpha >= 0.0f ? std::min(fAlpha, 1.0f) : 0.0f;
    for (BettingBut* pkBet : m_apkBets) {
        if (pkBet) {
            pkBet->SetBoardAlpha(m_fBoardAlpha);
        }
    }
    for (RkWinSpr* pkShare : m_apkShares) {
        if (pkShare) {
            pkShare->SetAlpha(m_fBoardAlpha);
        }
    }
}

// The ids follow one another: 0-51 are the bets, then the chips from 52, then the four board
// commands. With six chips, leave is 58, minimise 59, hall of fame 60 and help 61.
void DiceGameWinBase::OnCommand(std::int32_t iId, std::intptr_t data) {
    if (!IsEnabled()) {
        return;
    }
    MHDiceGameTask* pkTask = MHDiceGameTask::Find();
    if (iId >= 0 && iId < static_cast<std::int32_t>(kBetCount)) {
        // A left click (1) places a chip, a right click (0) takes one back, while the
        // table takes bets.
        const std::int32_t iPhase = Phase();
        // A bet needs a running task even when the phase comes from the override.
        if (pkTask && (iPhase == MHDiceGameTask::kWaiting || iPhase == MHDiceGameTask::kBetting)) {
            data != 0 ? pkTask->PlaceBet(static_cast<std::uint32_t>(iId))
                      : pkTask->CancelBet(static_cast<std::uint32_t>(iId));
        }
        return;
    }
    if (iId >= CMD_FIRST_CHIP && iId < LeaveCommand()) {
        SelectChip(iId - CMD_FIRST_CHIP);
        return;
    }
    if (iId == LeaveCommand()) {
        if (pkTask) {
            RequestLeave(*pkTask);
        }
    } else if (iId == MinimizeCommand()) {
        if (pkTask) {
            pkTask->ToggleMinimize();
        }
    } else if (iId == RankingCommand()) {
        // The task may be null here, unlike for leaving, so each variant's RequestRanking has to
        // cope with that.
        RequestRanking(pkTask);
    } else if (iId == HelpCommand()) {
        dicewin::ShowHelp(*this);
    }
}

void DiceGameWinBase::ProcessInput(bool& bTook) {
    // A pending press stays pending for the child buttons while the frame takes its step.
    // Only a pending one: a count raised from nothing would be a press of the frame every
    // frame, which brought the board in front of the windows its buttons open.
    Bool* const apkPresses[] = {&ms_kLButtonPressed, &ms_kRButtonPressed};
    bool abRaised[2] = {};
    for (std::size_t i = 0; i < 2; ++i) {
        abRaised[i] = apkPresses[i]->IsSet();
        if (abRaised[i]) {
            ++apkPresses[i]->m_iCount;
        }
    }
    RkWinFrame::ProcessInput(bTook);
    // What was noted before the frame's step decides, not the present count, since the step may
    // have changed it. Each raised count is thus matched by one Consume.
    for (std::size_t i = 0; i < 2; ++i) {
        if (abRaised[i]) {
            apkPresses[i]->Consume();
        }
    }
}
