#pragma once
// The attendance calendar: 28 day cells in four weeks of seven, each showing its date and
// stamped attended or missed as the server reports; the last day of each week carries the
// week's gift button, lit once the whole week was attended; the month reward is claimed
// when the period ended with enough days. The server decides every day and reward; the
// calendar only shows them and sends the claims (4/241).

#include "game/AttendanceViews.h"
#include "game/QuestWinViews.h"
#include "ui/RkFont.h"
#include "ui/RkWinFrame.h"
#include "windows/quest/AttendCheckBut.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class GameFrameWork;
class IDirectMessenger;
class RkWinText;
class SpriteEffect;

// The period's first day as the server sends it: nine 32-bit fields of a broken-down
// calendar time (seconds, minutes, hours, day of month 1..31, month 0..11, years since
// 1900, weekday, day of year, daylight flag).
struct AttendStartDate {
    static constexpr std::size_t kBytes = 36;
    std::array<std::int32_t, 9> m_aiFields{};

    static AttendStartDate FromBytes(const std::uint8_t* pucBytes);
    std::int32_t Day() const { return m_aiFields[3]; }
    std::int32_t Month() const { return m_aiFields[4]; }
    std::int32_t Year() const { return m_aiFields[5]; }
};

class AttendCheckWin : public RkWinFrame, public IAttendCheckView, public IAttendanceView {
public:
    enum Command : std::int32_t {
        CMD_CLOSE = 0,
        CMD_GIFT = 1,
    };
    static constexpr const char* kLayoutFile = "Game\\AttendWin.nif";
    static constexpr const char* kFullRewardEffect = "AttendRewardFull";
    static constexpr std::size_t kDays = 28;
    static constexpr std::size_t kWeekDays = 7;
    static constexpr std::uint32_t kEnded = 28;
    // The day index of the month reward's claim.
    static constexpr std::uint8_t kMonthClaimDay = 27;
    static constexpr std::uint32_t kFullRewardSound = 45;
    static constexpr std::uint32_t kTitleText2 = 0xE53D4A31;
    static constexpr std::uint32_t kHeadlineText2 = 0x327E8F83;
    static constexpr std::uint32_t kProgressText2 = 0xDE3B4A41;

    AttendCheckWin();
    ~AttendCheckWin() override;

    // Registered and built from its layout; null without it, its title node or the full
    // reward's effect.
    static AttendCheckWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // 4/237: the period, the day, the attended days (28 marks, 1 attended; null for none)
    // and the rewards received, on a calendar reset first.
    void Setup(const AttendStartDate& kStart, std::uint32_t uiToday, const std::uint8_t* pucMarks,
               const std::uint8_t* pucReceived, std::size_t uiReceived);
    void Reset();
    // The 28 dates from the first day; a date that is no calendar date leaves them empty.
    void SetStartDate(const AttendStartDate& kStart, std::uint32_t uiToday);
    void ApplyAttendMarks(const std::uint8_t* pucMarks);
    void ApplyReceivedRewards(const std::uint8_t* pucIds, std::size_t uiCount);
    // 4/240: today was attended.
    void MarkTodayAttended();
    // 4/245: the day changed (ignored past 28 and once the period ended).
    void SetToday(std::uint32_t uiDay);
    // 4/242: the reward arrived.
    void OnRewardReceived(std::uint32_t uiId);
    // The month reward that can be claimed now; -1 for none.
    std::int32_t FindMonthReward() const;
    bool HasClaimableReward() const override;
    bool IsMonthDone() const override;
    std::uint32_t GetToday() const override { return m_uiToday; }
    std::int32_t GetPendingDay() const override { return FindMonthReward(); }
    void PlayFullRewardEffect();
    // The gift button of a calendar row: its week's claim.
    void OnGiftButton(std::int32_t iRow);

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void Update(float fTime) override;

    const AttendCheckBut& GetCell(std::size_t i) const { return *m_aupCells[i]; }
    std::uint32_t GetAttendedCount() const { return m_uiAttended; }
    bool IsMonthRewardClosed() const { return m_bMonthClosed; }
    std::uint32_t GetWeeklyRewardCount() const { return m_uiWeeklyCount; }
    const char* GetProgressText() const;
    bool IsFullRewardPlaying() const;

private:
    GameFrameWork* Game() const;
    // Whether the cell and every earlier one of its week are attended.
    bool IsWeekAttended(std::size_t uiCell) const;
    void SetCell(std::size_t uiCell, std::int32_t iState, bool bBlackDate);
    AttendCheckBut* GiftCellOf(std::int32_t iCell) const;

    std::uint32_t m_uiWeeklyCount = 0;
    std::array<std::unique_ptr<AttendCheckBut>, kDays> m_aupCells;
    RkWinText* m_pkHeadline = nullptr;
    RkWinText* m_pkProgress = nullptr;
    AttendStartDate m_kStart;
    std::uint32_t m_uiToday = 0;
    std::uint32_t m_uiAttended = 0;
    bool m_bMonthClosed = false;
    std::unique_ptr<SpriteEffect> m_upFullEffect;
    RkWinText* m_pkEffectAnchor = nullptr;
    RkFontPtr m_spFont14;
    RkFontPtr m_spFont16;
};
