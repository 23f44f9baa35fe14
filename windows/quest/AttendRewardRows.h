#pragma once
// The attendance rewards ("AttendReward.zrn"): a weekly gift (kind 0) on the last day of
// its week, or the month reward (kind 1) for a number of attended days; each names its
// item by index name.

#include <cstdint>
#include <optional>
#include <string>

struct AttendRewardRow {
    static constexpr std::uint32_t kWeekly = 0;
    static constexpr std::uint32_t kMonth = 1;

    std::uint8_t m_ucId = 0;
    std::uint32_t m_uiKind = 0;
    // Weekly: the week 1..4; month: the attended days needed.
    std::uint8_t m_ucCount = 0;
    std::string m_kItem;

    // The day cell of a weekly reward: the last of its week (-1 for week 0, 27 for 4);
    // callers check it lies in 0..27.
    std::int32_t GiftCell() const { return static_cast<std::int32_t>(m_ucCount) * 7 - 1; }
};

// The row of the id; none without the table or the row.
std::optional<AttendRewardRow> FindAttendReward(std::uint32_t uiId);
// The row at a position of the table (0 .. count - 1); none outside.
std::optional<AttendRewardRow> AttendRewardAt(std::uint32_t uiIndex);
std::uint32_t AttendRewardCount();
