/*
 * Runs the attendance calendar: a grid of day cells, a progress line and an effect for the full
 * reward. Setup loads a whole record in a fixed order, and MarkTodayAttended, SetToday and
 * OnRewardReceived then change it step by step. The cells' states are themselves the record of
 * each day, and together with m_uiToday, m_uiAttended and m_bMonthClosed they answer every
 * question about rewards. Weekly gifts are claimed through the button in a week's last cell, while
 * the month's reward is searched for only once the calendar has ended. Update drives the effect
 * and opens the reward window when it stops.
 */
#include "windows/quest/AttendCheckWin.h"

#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "effects/SoundMgr.h"
#include "effects/SpriteEffect.h"
#include "engine/core/NiSystem.h"
#include "game/GameFrameWork.h"
#include "ui/FontSlots.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/quest/AttendRewardRows.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>

namespace {

constexpr int kAttendTitleFont = 7;
constexpr int kAttendCentred = 5;
constexpr int kAttendFontSlot = 9;
constexpr int kAttendBold = 700;
constexpr std::int32_t kAttendCellGap = 2;
constexpr int kAttendEffectFont = 1;

const NiColorA kAttendWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kAttendBlack(0.0f, 0.0f, 0.0f, 1.0f);

// Whether the effect of the full reward runs; the reward window opens when it stopped.
bool s_bAttendFullEffectRunning = false;

const char* AttendText2(std::uint32_t uiId) {
    const char* pcText = TextData2::GetText(uiId);
    // An unknown text id becomes an empty string, so callers can pass the result on without a null
    // test.
    return pcText ? pcText : "";
}

// A bold font of the calendar's slot with a one-pixel outline.
RkFontPtr AttendFont(std::int32_t iHeight) {
    // The changes go to a local description, and the font made from it is separate from the slot's
    // own.
    FontDesc kDesc = GetFontDesc(kAttendFontSlot);
    kDesc.m_iWeight = kAttendBold;
    kDesc.m_iOutlineWidth = 1;
    kDesc.m_iHeight = iHeight;
    return CreateFontFromDesc(kDesc);
}

} // namespace

// Reads consecutive 4-byte values in the machine's byte order. The caller must supply four bytes
// for each field; a null pointer leaves the fields as the constructor set them.
AttendStartDate AttendStartDate::FromBytes(const std::uint8_t* pucBytes) {
    AttendStartDate kDate;
    for (std::size_t i = 0; pucBytes && i < kDate.m_aiFields.size(); ++i) {
        std::uint32_t uiValue = 0;
        // Copied rather than read through an integer pointer, because the bytes need not be
        // aligned.
        std::memcpy(&uiValue, pucBytes + 4 * i, sizeof(uiValue));
        kDate.m_aiFields[i] = static_cast<std::int32_t>(uiValue);
    }
    return kDate;
}

AttendCheckWin::AttendCheckWin() = default;

AttendCheckWin::~AttendCheckWin() = default;

AttendCheckWin* AttendCheckWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<AttendCheckWin>(pkOwner);
}

// Fails without the layout, its Frame or WinTitle node, the effect anchor or the effect. Other
// missing parts are tolerated, and the code that uses them later tests for null.
bool AttendCheckWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout(kLayoutFile, spLayout)) {
        if (NiMessageBoxHook) {
            NiMessageBoxHook("Game\\AttendWin.nif load fail", "LoadFail", 0);
        }
        return false;
    }
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "AttendCheckWin", nullptr)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    if (RkWinSpr* pkPanel = kBuilder.CreateSpr("Panel01", nullptr)) {
        pkPanel->Enable(false);
    }
    kBuilder.CreateBut(CMD_CLOSE, "CloseBtnNor", "CloseBtnClick", "CloseBtnOver", nullptr, nullptr);
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(spLayout, "WinTitle", x, y, w, h)) {
        return false;
    }
    // Layout positions are absolute, so the frame's corner is subtracted to get a place inside the
    // window.
    if (RkWinText* pkTitle = RkWinText::New(x - fx, y - fy, static_cast<std::uint32_t>(std::max(w, 1)),
                                            static_cast<std::uint32_t>(std::max(h, 1)),
                                            GetFontByIndex(kAttendTitleFont), this, nullptr, 0)) {
        pkTitle->SetAlign(kAttendCentred);
        pkTitle->SetText(AttendText2(kTitleText2));
        pkTitle->Enable(false);
    }
    m_spFont14 = AttendFont(14);
    m_spFont16 = AttendFont(16);
    m_pkHeadline = kBuilder.CreateTextAtNode("Text02", AttendText2(kHeadlineText2), kAttendWhite, kAttendCentred);
    // Stays empty until the first Update writes the count.
    m_pkProgress = kBuilder.CreateTextAtNode("Text01", "", kAttendWhite, kAttendCentred);
    if (m_pkHeadline && m_spFont16) {
        m_pkHeadline->SetFont(m_spFont16);
        m_pkHeadline->SetText(AttendText2(kHeadlineText2));
    }
    if (m_pkProgress && m_spFont14) {
        m_pkProgress->SetFont(m_spFont14);
    }
    // The grid: from the first cell's place, two pixels between cells.
    if (GetLayoutNodeRect(spLayout, "Start", x, y, w, h)) {
        for (std::size_t i = 0; i < kDays; ++i) {
            // Cells run row by row. With kWeekDays at 7, cell 9 is row 1, column 2; if a cell is
            // 40 wide, it starts 2 * (40 + 2) = 84 pixels right of the first.
            const auto iRow = static_cast<std::int32_t>(i / kWeekDays);
            const auto iColumn = static_cast<std::int32_t>(i % kWeekDays);
            const std::int32_t cx = x - fx + iColumn * (w + kAttendCellGap);
            const std::int32_t cy = y - fy + iRow * (h + kAttendCellGap);
            m_aupCells[i] = std::make_unique<AttendCheckBut>();
            // The last column carries the gift. Its row number travels as the command data and
            // comes back to OnGiftButton as a reward id.
            if (iColumn == static_cast<std::int32_t>(kWeekDays) - 1) {
                m_aupCells[i]->CreateGift(cx, cy, CMD_GIFT, iRow, this, nullptr);
            } else {
                m_aupCells[i]->Create(cx, cy, this, nullptr);
            }
        }
    }
    // Without the Start node no cell was made above. Blank ones fill the array, because Reset,
    // SetCell and the others use the cells without testing for null.
    for (std::unique_ptr<AttendCheckBut>& upCell : m_aupCells) {
        if (!upCell) {
            upCell = std::make_unique<AttendCheckBut>();
        }
    }
    // A text without content, as large as the frame, that serves only as the window the full
    // reward effect is played on.
    m_pkEffectAnchor = RkWinText::New(0, 0, static_cast<std::uint32_t>(std::max(fw, 1)),
                                      static_cast<std::uint32_t>(std::max(fh, 1)), GetFontByIndex(kAttendEffectFont),
                                      this, nullptr, 0);
    m_upFullEffect = SpriteEffect::FromEffectScene(kFullRewardEffect);
    if (!m_pkEffectAnchor || !m_upFullEffect) {
        return false;
    }
    m_pkEffectAnchor->SetText("");
    m_pkEffectAnchor->Enable(false);
    if (NiNode* pkRoot = m_upFullEffect->GetRoot()) {
        pkRoot->SetTranslate(NiPoint3(0.0f, 0.0f, 1000.0f));
    }
    // Needs the array filled, so it comes after the blank cells were added.
    Reset();
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

GameFrameWork* AttendCheckWin::Game() const {
    // Null when the owner is missing or is not a GameFrameWork; callers test for it.
    return dynamic_cast<GameFrameWork*>(GetOwnerFrameWork());
}

// The index must be below kDays; it is not checked here. Passing false leaves the date's colour as
// it is, and only Reset turns it white again.
void AttendCheckWin::SetCell(std::size_t uiCell, std::int32_t iState, bool bBlackDate) {
    m_aupCells[uiCell]->SetState(iState);
    if (bBlackDate) {
        m_aupCells[uiCell]->SetDateColor(kAttendBlack);
    }
}

// Reward rows may name a cell outside the grid, and -1 stands for no row at all; both give null.
AttendCheckBut* AttendCheckWin::GiftCellOf(std::int32_t iCell) const {
    return iCell >= 0 && iCell < static_cast<std::int32_t>(kDays) ? m_aupCells[static_cast<std::size_t>(iCell)].get()
                                                                  : nullptr;
}

void AttendCheckWin::Setup(const AttendStartDate& kStart, std::uint32_t uiToday, const std::uint8_t* pucMarks,
                           const std::uint8_t* pucReceived, std::size_t uiReceived) {
    // A record replaces the one before: its days are counted afresh, not added.
    Reset();
    // The order matters. The date sets m_uiToday, which the marks need to tell missed days from
    // coming ones, and the rewards need the states that the marks leave in the cells.
    SetStartDate(kStart, uiToday);
    ApplyAttendMarks(pucMarks);
    ApplyReceivedRewards(pucReceived, uiReceived);
    // An ended calendar with too few days attended has no month reward left to wait for, so it
    // counts as closed.
    if (m_uiToday == kEnded && FindMonthReward() == -1) {
        m_bMonthClosed = true;
    }
}

void AttendCheckWin::Reset() {
    // Counted from the reward table each time; ApplyReceivedRewards uses it as the upper limit for
    // weekly reward ids.
    m_uiWeeklyCount = 0;
    for (std::uint32_t i = 0; i < AttendRewardCount(); ++i) {
        const auto kRow = AttendRewardAt(i);
        m_uiWeeklyCount += kRow && kRow->m_uiKind == AttendRewardRow::kWeekly ? 1 : 0;
    }
    m_uiToday = 0;
    m_uiAttended = 0;
    m_bMonthClosed = false;
    for (const std::unique_ptr<AttendCheckBut>& upCell : m_aupCells) {
        upCell->SetState(AttendCheckBut::STATE_NONE);
        upCell->SetDateColor(kAttendWhite);
    }
}

void AttendCheckWin::SetStartDate(const AttendStartDate& kStart, std::uint32_t uiToday) {
    m_kStart = kStart;
    m_uiToday = uiToday;
    // The month counts from 0, as in std::tm. The test is needed because mktime would quietly turn
    // month 12 into January of the next year instead of failing.
    const bool bValid = kStart.Day() >= 1 && kStart.Day() <= 31 && kStart.Month() >= 0 && kStart.Month() <= 11;
    for (std::size_t i = 0; i < kDays; ++i) {
        // Each date from the first day's by the calendar (a day is not always 86,400 s
        // long where the clocks change).
        std::tm kTime{};
        // The day may run past the end of the month, and mktime carries it over. A start on 30
        // January with i = 3 gives day 33, which becomes 2 February.
        kTime.tm_mday = kStart.Day() + static_cast<int>(i);
        kTime.tm_mon = kStart.Month();
        kTime.tm_year = kStart.Year();
        // Lets the C library work out for each date whether daylight saving applies.
        kTime.tm_isdst = -1;
        const bool bShown = bValid && std::mktime(&kTime) != static_cast<std::time_t>(-1);
        if (bShown) {
            m_aupCells[i]->SetDate(kTime.tm_mon + 1, kTime.tm_mday);
        } else {
            m_aupCells[i]->ClearDate();
        }
    }
}

void AttendCheckWin::ApplyAttendMarks(const std::uint8_t* pucMarks) {
    if (!pucMarks) {
        return;
    }
    // Reads kDays bytes, and only the value 1 counts as attended. With today = 3 and marks 1, 0,
    // 1, 0, cells 0 and 2 become attended, cell 1 missed, and cell 3 stays blank because today can
    // still be attended.
    for (std::size_t i = 0; i < kDays; ++i) {
        if (pucMarks[i] == 1) {
            SetCell(i, AttendCheckBut::STATE_ATTENDED, true);
            ++m_uiAttended;
        }
        if (i < m_uiToday && m_aupCells[i]->GetState() == AttendCheckBut::STATE_NONE) {
            SetCell(i, AttendCheckBut::STATE_MISSED, true);
        }
    }
}

// Walks back from the given cell to the start of its week. With kWeekDays at 7, cell 13 checks 13
// down to 7 and stops at 6, the previous gift cell; cell 6 runs down to 0 and leaves the loop.
// Only STATE_ATTENDED passes, so a gift cell already received or claimable gives false.
bool AttendCheckWin::IsWeekAttended(std::size_t uiCell) const {
    // The decrement sits in the test so that the unsigned index can reach 0 without wrapping.
    for (std::size_t i = uiCell + 1; i-- > 0;) {
        if (i != uiCell && (i + 1) % kWeekDays == 0) {
            return true; // the previous week's gift cell
        }
        if (m_aupCells[i]->GetState() != AttendCheckBut::STATE_ATTENDED) {
            return false;
        }
    }
    return true;
}

void AttendCheckWin::ApplyReceivedRewards(const std::uint8_t* pucIds, std::size_t uiCount) {
    for (std::size_t i = 0; pucIds && i < uiCount; ++i) {
        const auto kRow = FindAttendReward(pucIds[i]);
        // An id not in the table ends the list, and the ids after it are not read.
        if (!kRow) {
            break;
        }
        if (kRow->m_uiKind == AttendRewardRow::kMonth) {
            m_bMonthClosed = true;
        } else if (kRow->m_uiKind == AttendRewardRow::kWeekly) {
            AttendCheckBut* pkCell = GiftCellOf(kRow->GiftCell());
            if (!pkCell) {
                break;
            }
            pkCell->SetState(AttendCheckBut::STATE_GIFT_RECEIVED);
        }
    }
    // The second pass takes the weekly rewards to have the ids from 0 up to their number. It runs
    // after the received ones are set, so IsWeekAttended turns those down and a gift already taken
    // does not light up again.
    for (std::uint32_t uiId = 0; uiId < m_uiWeeklyCount; ++uiId) {
        const auto kRow = FindAttendReward(uiId);
        const std::int32_t iCell = kRow ? kRow->GiftCell() : -1;
        AttendCheckBut* pkCell = GiftCellOf(iCell);
        if (!pkCell) {
            continue;
        }
        // A gift cell on today itself is not still to come. It goes on to the week test, and stays
        // blank if today has not been attended.
        if (static_cast<std::uint32_t>(iCell) > m_uiToday) {
            pkCell->SetState(AttendCheckBut::STATE_GIFT_TO_COME);
        } else if (IsWeekAttended(static_cast<std::size_t>(iCell))) {
            pkCell->SetState(AttendCheckBut::STATE_GIFT_CLAIMABLE);
        }
    }
}

// Call it once for each day attended: every call adds one to m_uiAttended, and today itself moves
// on only from the last day.
void AttendCheckWin::MarkTodayAttended() {
    if (m_uiToday >= kEnded) {
        return;
    }
    const std::size_t uiCell = m_uiToday;
    // Today counts as attended for its week.
    m_aupCells[uiCell]->SetState(AttendCheckBut::STATE_ATTENDED);
    const bool bGiftDay = m_aupCells[uiCell]->HasGiftButton();
    // The cell had to be attended for the week test above to pass. Now it gets its final state:
    // claimable if it has a button and the whole week is attended, otherwise plain attended.
    SetCell(uiCell, bGiftDay && IsWeekAttended(uiCell) ? AttendCheckBut::STATE_GIFT_CLAIMABLE
                                                        : AttendCheckBut::STATE_ATTENDED,
            true);
    // Attending the last day ends the calendar at once, so FindMonthReward can answer without
    // waiting for SetToday.
    if (m_uiToday == kEnded - 1) {
        m_uiToday = kEnded;
    }
    ++m_uiAttended;
}

void AttendCheckWin::SetToday(std::uint32_t uiDay) {
    // Once the calendar has ended the day stays put until Reset. This also keeps m_uiToday usable
    // as a cell index below.
    if (uiDay > kEnded || m_uiToday >= kEnded) {
        return;
    }
    const std::int32_t iState = m_aupCells[m_uiToday]->GetState();
    // Judges only the day being left. Attended, received and claimable cells keep their state,
    // while a blank one or a gift still to come was missed.
    if (iState == AttendCheckBut::STATE_NONE || iState == AttendCheckBut::STATE_GIFT_TO_COME) {
        SetCell(m_uiToday, AttendCheckBut::STATE_MISSED, true);
    }
    m_uiToday = uiDay;
    if (uiDay == kEnded) {
        for (std::uint32_t i = 0; i < AttendRewardCount(); ++i) {
            const auto kRow = AttendRewardAt(i);
            if (kRow && kRow->m_uiKind == AttendRewardRow::kMonth) {
                // Only the first month row of the table is looked at. If it asks for 20 days and
                // 18 were attended, the reward is out of reach and the month closes.
                if (kRow->m_ucCount > m_uiAttended) {
                    m_bMonthClosed = true;
                }
                break;
            }
        }
    }
}

// The single-reward counterpart of ApplyReceivedRewards, for a reward received while the calendar
// is loaded. An unknown id changes nothing.
void AttendCheckWin::OnRewardReceived(std::uint32_t uiId) {
    const auto kRow = FindAttendReward(uiId);
    if (!kRow) {
        return;
    }
    if (kRow->m_uiKind == AttendRewardRow::kMonth) {
        m_bMonthClosed = true;
    } else if (kRow->m_uiKind == AttendRewardRow::kWeekly) {
        if (AttendCheckBut* pkCell = GiftCellOf(kRow->GiftCell()); pkCell && pkCell->HasStamp()) {
            pkCell->SetState(AttendCheckBut::STATE_GIFT_RECEIVED);
        }
    }
}

std::int32_t AttendCheckWin::FindMonthReward() const {
    if (m_uiToday < kEnded || m_bMonthClosed) {
        return -1;
    }
    // The search does not stop at the first match, so where several month rows are within reach
    // the last one in the table wins. The result is a reward id, or -1 for none.
    std::int32_t iFound = -1;
    for (std::uint32_t i = 0; i < AttendRewardCount(); ++i) {
        const auto kRow = AttendRewardAt(i);
        if (kRow && kRow->m_uiKind == AttendRewardRow::kMonth && kRow->m_ucCount <= m_uiAttended) {
            iFound = kRow->m_ucId;
        }
    }
    return iFound;
}

bool AttendCheckWin::HasClaimableReward() const {
    if (FindMonthReward() != -1) {
        return true;
    }
    for (std::uint32_t i = 0; i < AttendRewardCount(); ++i) {
        const auto kRow = AttendRewardAt(i);
        if (!kRow || kRow->m_uiKind != AttendRewardRow::kWeekly) {
            continue;
        }
        const AttendCheckBut* pkCell = GiftCellOf(kRow->GiftCell());
        // The weekly rows are taken to be in calendar order: once one gift is still to come, the
        // later ones are too, and the search can end.
        if (!pkCell || pkCell->GetState() == AttendCheckBut::STATE_GIFT_TO_COME) {
            return false;
        }
        if (pkCell->GetState() == AttendCheckBut::STATE_GIFT_CLAIMABLE) {
            return true;
        }
    }
    return false;
}

// Done means the month is closed and no weekly gift is claimable or still to come. Blank, missed
// and received gift cells do not hold it back.
bool AttendCheckWin::IsMonthDone() const {
    if (!m_bMonthClosed) {
        return false;
    }
    for (std::uint32_t i = 0; i < AttendRewardCount(); ++i) {
        const auto kRow = AttendRewardAt(i);
        const AttendCheckBut* pkCell =
            kRow && kRow->m_uiKind == AttendRewardRow::kWeekly ? GiftCellOf(kRow->GiftCell()) : nullptr;
        if (pkCell && (pkCell->GetState() == AttendCheckBut::STATE_GIFT_CLAIMABLE ||
                       pkCell->GetState() == AttendCheckBut::STATE_GIFT_TO_COME)) {
            return false;
        }
    }
    return true;
}

// The sound does not depend on the effect. The flag is set only when the effect was played, since
// Update waits for its end.
void AttendCheckWin::PlayFullRewardEffect() {
    if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
        pkSound->PlayInterfaceSound(kFullRewardSound);
    }
    if (m_upFullEffect && m_pkEffectAnchor) {
        m_upFullEffect->Play(m_pkEffectAnchor);
        s_bAttendFullEffectRunning = true;
    }
}

bool AttendCheckWin::IsFullRewardPlaying() const {
    return m_upFullEffect && m_upFullEffect->IsPlaying();
}

void AttendCheckWin::OnGiftButton(std::int32_t iRow) {
    // A negative row is turned away before the cast, which would make it a large id.
    const auto kRow = iRow >= 0 ? FindAttendReward(static_cast<std::uint32_t>(iRow)) : std::nullopt;
    const std::int32_t iCell = kRow ? kRow->GiftCell() : -1;
    GameFrameWork* pkGame = Game();
    if (!pkGame || iCell < 0 || iCell >= static_cast<std::int32_t>(kDays)) {
        return;
    }
    // Reading kRow is valid here because iCell is -1 without a row, and that case has returned
    // already.
    pkGame->SendChar241(kRow->m_ucId, static_cast<std::uint8_t>(iCell));
}

void AttendCheckWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    if (iId == CMD_CLOSE) {
        if (RkWinMgr* pkWindows = RkWinMgr::GetInstance()) {
            pkWindows->Close(this);
        }
    } else if (iId == CMD_GIFT) {
        OnGiftButton(static_cast<std::int32_t>(data));
    }
}

void AttendCheckWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // The effect moves only through this call, so it stands still while the window is not updated.
    if (m_upFullEffect && m_upFullEffect->IsPlaying()) {
        m_upFullEffect->Update(fTime);
        s_bAttendFullEffectRunning = true;
    }
    // Checked after the step above, so an effect that ends in this frame opens the reward window
    // in the same frame. The flag is cleared first, so the window is asked for once per run.
    if (s_bAttendFullEffectRunning && !IsFullRewardPlaying()) {
        s_bAttendFullEffectRunning = false;
        if (GameFrameWork* pkGame = Game()) {
            pkGame->ShowAttendRewardWin();
        }
    }
    if (m_pkProgress) {
        const std::string kProgress =
            FormatChecked(AttendText2(kProgressText2), {static_cast<int>(m_uiAttended), static_cast<int>(kDays)});
        // Written only when it changed: the text geometry is rebuilt on every change.
        if (kProgress != GetProgressText()) {
            m_pkProgress->SetText(kProgress.c_str());
        }
    }
}

// Never null, which the string comparison in Update relies on.
const char* AttendCheckWin::GetProgressText() const {
    return m_pkProgress && m_pkProgress->GetText() ? m_pkProgress->GetText() : "";
}
