// Status derivation: start and accept conditions, completion, periodic resets.

#include "data/CQuest.h"

#include "data/WallClock.h"

#include <cmath>
#include <cstdlib>

namespace {

// Priority of each status for the NPC quest mark: lower is preferred.
constexpr std::int32_t kStatusPriorities[CQuest::kStatusCount] = {
    22,                                     // 0
    21, 21, 21, 21,                         // 1-4
    2,                                      // 5
    1,                                      // 6
    2,                                      // 7
    0,                                      // 8
    21, 21, 21, 21, 21, 21, 21, 21, 21, 21, // 9-18
    21,                                     // 19
    2,                                      // 20
    5,                                      // 21
    11,                                     // 22
    1,                                      // 23
    0,                                      // 24
    11,                                     // 25
    3,                                      // 26
    2,  2,  2,                              // 27-29
    4,                                      // 30
    11,                                     // 31
};

} // namespace

// A status at or past kStatusCount gets kUnlistedPriority, so the table is not read past its end.
// Statuses 8 and 24 yield 0, the lowest value in the table, while status 5 yields 2.
std::int32_t CQuest::GetStatusPriority(std::uint32_t status) {
    return status < kStatusCount ? kStatusPriorities[status] : kUnlistedPriority;
}

// True when the row has kind 10 and the record was finished before the matching reset time.
// GetQuestStatus then offers the quest again, and CanStart stops counting it as a met
// prerequisite.
bool CQuest::IsQuestOfKind10(const QuestRecord& record) {
    const QuestInfoRow* row = FindRow(record.GetQuestId());
    if (!row || row->GetQuestKind() != 10) {
        return false;
    }
    const std::uint8_t resetKind = row->GetResetKind();
    // This check also keeps the index 4 - resetKind within 0..3.
    if (resetKind < 1 || resetKind > 4) {
        return false;
    }
    // Reset kinds 1..4 select reset times 3..0.
    const std::int64_t resetTime = m_aiResetTimes[4 - resetKind];
    // A finish exactly at the reset time belongs to the new period: with a reset time of 1000, 999
    // gives true and 1000 gives false.
    return record.GetFinishTime() < resetTime;
}

// Takes the square root of |dx| + |dy|, drops the fraction and compares the result with the range.
// Offsets 50 and 70 sum to 120, whose root 10.95 becomes 10, so a range of 10 accepts them; a sum
// of 121 needs 11.
bool CQuest::IsInRange(std::int32_t x, std::int32_t y, std::int32_t targetX, std::int32_t targetY,
                       std::int32_t range) {
    // The coordinates are widened before subtracting, because the difference of two 32-bit values
    // can overflow 32 bits.
    const std::int64_t distance = std::llabs(static_cast<std::int64_t>(x) - targetX) +
                                  std::llabs(static_cast<std::int64_t>(y) - targetY);
    const auto root = static_cast<std::uint32_t>(std::sqrt(static_cast<double>(distance)));
    return static_cast<std::uint32_t>(range) >= root;
}

void CQuest::QueryPosition(std::uint16_t& mapId, std::int32_t& x, std::int32_t& y) {
    // Defaults go in before the call, so whatever OnNothing leaves untouched reads as no map at 0,
    // 0.
    mapId = kNoMap;
    x = 0;
    y = 0;
    OnNothing(mapId, x, y);
}

// Kinds 0 to 2 compare one calendar field and ignore the others: kind 2 with start day 5 and end
// day 10 accepts the 5th to the 10th of any month. Kind 3 compares the full times. Both ends are
// included, and other kinds set no limit.
bool CQuest::CheckDate(const QuestInfoRow& row) {
    const std::int64_t now = WallClockNow();
    const std::int64_t start = row.GetDateStart();
    const std::int64_t end = row.GetDateEnd();
    std::tm nowFields;
    std::tm startFields;
    std::tm endFields;
    LocalCalendar(now, nowFields);
    LocalCalendar(start, startFields);
    LocalCalendar(end, endFields);
    const auto within = [](int low, int value, int high) { return low <= value && value <= high; };
    switch (row.GetDateKind()) {
    case 0:
        return within(startFields.tm_year, nowFields.tm_year, endFields.tm_year);
    case 1:
        return within(startFields.tm_mon, nowFields.tm_mon, endFields.tm_mon);
    case 2:
        return within(startFields.tm_mday, nowFields.tm_mday, endFields.tm_mday);
    case 3:
        return start <= now && now <= end;
    default:
        return true;
    }
}

// Tests each condition whose switch is on in the row; a switched-off condition passes. The level
// test is looser than in CanAccept, and GetQuestStatus reports that gap as QUEST_LEVEL_NEAR.
bool CQuest::CanStart(const QuestInfoRow& row) {
    if (row.GetLevelSwitch()) {
        const std::uint8_t level = GetPlayerLevel();
        // The 5-level margin is computed in 8 bits, as the level is stored.
        const auto margin = static_cast<std::uint8_t>(level + 5);
        // With a minimum of 20, level 15 passes because its margin is 20, and level 14 fails with
        // 19. The maximum gets no margin.
        if (margin < row.GetMinLevel() || level > row.GetMaxLevel()) {
            return false;
        }
    }
    if (row.GetRequiredItemSwitch() &&
        GetItemCount(row.GetRequiredItem()) < row.GetRequiredItemCount()) {
        return false;
    }
    if (row.GetStartLocationSwitch()) {
        std::uint16_t mapId;
        std::int32_t x;
        std::int32_t y;
        QueryPosition(mapId, x, y);
        if (mapId != row.GetStartMap() ||
            !IsInRange(x, y, row.GetStartX(), row.GetStartY(), row.GetStartRange())) {
            return false;
        }
    }
    if (row.GetPrerequisiteSwitch()) {
        // The prerequisite is judged by its stored status, which is not derived again here.
        const QuestRecord* before = FindQuestRecord(row.GetPrerequisiteQuest());
        if (!before) {
            return false;
        }
        const std::uint8_t status = before->GetStatus();
        // A finished prerequisite counts only while IsQuestOfKind10 is false for it; once its
        // reset time has passed, it no longer opens this quest.
        if (status != QUEST_REPEATABLE &&
            !(status == QUEST_FINISHED && !IsQuestOfKind10(*before))) {
            return false;
        }
    }
    if (row.GetRaceSwitch() && GetPlayerRace() != row.GetRace()) {
        return false;
    }
    if (row.GetClassSwitch() && GetPlayerClass() != row.GetClass()) {
        return false;
    }
    if (row.GetGenderSwitch() && GetPlayerGender() != row.GetGender()) {
        return false;
    }
    if (row.GetDateSwitch() && !CheckDate(row)) {
        return false;
    }
    return true;
}

// Repeats the level test without the margin: for a minimum of 20, level 17 passes CanStart but
// fails here.
bool CQuest::CanAccept(const QuestInfoRow& row) {
    if (!CanStart(row)) {
        return false;
    }
    if (row.GetLevelSwitch()) {
        const std::uint8_t level = GetPlayerLevel();
        return row.GetMinLevel() <= level && level <= row.GetMaxLevel();
    }
    return true;
}

bool CQuest::CanAccept(std::uint16_t questId) {
    const QuestInfoRow* row = FindRow(questId);
    return row && CanAccept(*row);
}

// Every goal switched on in the row must hold, so a row without goals is complete at once.
// Counters, flags and the timer come from the record; level, items, position, race and class are
// asked of the player on each call.
bool CQuest::IsComplete(const QuestRecord& record) {
    const QuestInfoRow* found = FindRow(record.GetQuestId());
    if (!found) {
        return false;
    }
    const QuestInfoRow& row = *found;
    if (row.GetLevelGoalSwitch() && GetPlayerLevel() < row.GetGoalLevel()) {
        return false;
    }
    for (std::size_t j = 0; j < QuestInfoRow::kGoalCount; ++j) {
        // Counters matter only for kinds from kGoalKill to kGoalVisit; a used slot of another kind
        // does not hold completion back.
        const std::uint8_t kind = row.GetGoalKind(j);
        if (row.GetGoalUsed(j) && kind >= QuestInfoRow::kGoalKill &&
            kind <= QuestInfoRow::kGoalVisit && record.GetGoalCounter(j) < row.GetGoalCount(j)) {
            return false;
        }
    }
    for (std::size_t j = 0; j < QuestInfoRow::kItemGoalCount; ++j) {
        if (!row.GetItemGoalUsed(j)) {
            continue;
        }
        const std::uint16_t item = row.GetItemGoalItem(j);
        // A blocked item fails the goal however many of it the player has.
        if (IsItemGoalBlocked(item) || GetItemCount(item) < row.GetItemGoalCount(j)) {
            return false;
        }
    }
    if (row.GetLocationGoalSwitch()) {
        std::uint16_t mapId;
        std::int32_t x;
        std::int32_t y;
        QueryPosition(mapId, x, y);
        if (mapId != row.GetGoalMap() ||
            !IsInRange(x, y, row.GetGoalX(), row.GetGoalY(), row.GetGoalRange())) {
            return false;
        }
    }
    if (row.GetNpcGoalSwitch() && !(record.GetGoalFlags() & QuestRecord::kNpcReached)) {
        return false;
    }
    if (row.GetRaceGoalSwitch() && GetPlayerRace() != row.GetGoalRace()) {
        return false;
    }
    if (row.GetClassGoalSwitch() && GetPlayerClass() != row.GetGoalClass()) {
        return false;
    }
    // The timer value must stay below the limit: with a limit of 600, 599 passes and 600 fails.
    if (row.GetTimerSwitch() && record.GetTimerValue() >= row.GetTimerLimit()) {
        return false;
    }
    return true;
}

std::uint8_t CQuest::GetQuestStatus(std::uint16_t questId) {
    const QuestInfoRow* row = FindRow(questId);
    return row ? GetQuestStatus(*row) : QUEST_NOT_AVAILABLE;
}

// Derives the status from the stored one and the player's present state without storing it;
// RefreshStatus does the storing. A quest without a record can only be acceptable, near in level
// or not available.
std::uint8_t CQuest::GetQuestStatus(const QuestInfoRow& row) {
    const QuestRecord* found = FindQuestRecord(row.GetQuestId());
    if (!found) {
        if (CanAccept(row)) {
            return QUEST_ACCEPTABLE;
        }
        return CanStart(row) ? QUEST_LEVEL_NEAR : QUEST_NOT_AVAILABLE;
    }
    // The notifications may change the records: work on a copy.
    const QuestRecord record = *found;
    switch (record.GetStatus()) {
    case QUEST_FINISHED:
        // A finished quest becomes acceptable again only when its reset time has passed and the
        // player still meets the conditions; otherwise it stays finished.
        return IsQuestOfKind10(record) && CanAccept(row) ? QUEST_ACCEPTABLE : QUEST_FINISHED;
    case QUEST_LEVEL_NEAR:
        if (CanAccept(row)) {
            return QUEST_ACCEPTABLE;
        }
        return CanStart(row) ? QUEST_LEVEL_NEAR : QUEST_NOT_AVAILABLE;
    case QUEST_REPEATABLE:
        return CanAccept(row) ? QUEST_REPEATABLE : QUEST_NOT_AVAILABLE;
    case QUEST_ACCEPTABLE:
        return CanAccept(row) ? QUEST_ACCEPTABLE : QUEST_NOT_AVAILABLE;
    case QUEST_IN_PROGRESS:
    case QUEST_COMPLETABLE:
        // Completion is worked out anew in both directions, so a completable quest falls back to
        // in progress when, say, a required item is gone.
        return IsComplete(record) ? QUEST_COMPLETABLE : QUEST_IN_PROGRESS;
    case QUEST_KNOWN_BY_ID:
        return CanAccept(row) ? QUEST_KNOWN_BY_ID : QUEST_NOT_AVAILABLE;
    default:
        // Statuses without a rule above pass through as stored; QUEST_SERVER_7, which
        // IsQuestInProgress accepts, arrives this way.
        return record.GetStatus();
    }
}

bool CQuest::IsQuestInProgress(std::uint16_t questId) {
    const std::uint8_t status = GetQuestStatus(questId);
    return status == QUEST_IN_PROGRESS || status == QUEST_SERVER_7 || status == QUEST_COMPLETABLE;
}

// Returns the derived status even when the record at the index has changed meanwhile and nothing
// is stored.
std::uint8_t CQuest::RefreshStatus(std::int32_t index) {
    QuestRecord* record = GetRecord(index);
    if (!record) {
        return QUEST_NOT_AVAILABLE;
    }
    const QuestInfoRow* row = FindRow(record->GetQuestId());
    if (!row) {
        return QUEST_NOT_AVAILABLE;
    }
    const std::uint8_t status = GetQuestStatus(*row);
    // The player queries may have changed the records: store only into the same quest.
    record = GetRecord(index);
    if (record && record->GetQuestId() == row->GetQuestId()) {
        record->SetStatus(status);
    }
    return status;
}

void CQuest::RefreshAllStatuses() {
    // The count is read again on each pass, so the loop follows a list that changes during a
    // refresh. A prerequisite at a lower index already has its new status when later quests check
    // it.
    for (std::int32_t i = 0; i < m_iRecordCount; ++i) {
        RefreshStatus(i);
    }
}

// Looks only at the row, not at the player's progress: the NPC matches as the starter or as the
// target of a used report or visit goal.
bool CQuest::IsQuestNpc(const QuestInfoRow& row, std::uint16_t npcId) {
    if (row.GetStartNpcSwitch() && row.GetStartNpc() == npcId) {
        return true;
    }
    for (std::size_t j = 0; j < QuestInfoRow::kGoalCount; ++j) {
        const std::uint8_t kind = row.GetGoalKind(j);
        if (row.GetGoalUsed(j) &&
            (kind == QuestInfoRow::kGoalReport || kind == QuestInfoRow::kGoalVisit) &&
            row.GetGoalTarget(j) == npcId) {
            return true;
        }
    }
    return false;
}

bool CQuest::HasVisitGoalAt(const QuestInfoRow& row, std::uint16_t npcId) {
    for (std::size_t j = 0; j < QuestInfoRow::kGoalCount; ++j) {
        if (row.GetGoalUsed(j) && row.GetGoalKind(j) == QuestInfoRow::kGoalVisit &&
            row.GetGoalTarget(j) == npcId) {
            return true;
        }
    }
    return false;
}

// The first used report goal in slot order wins; -1 means the row has none.
std::int32_t CQuest::GetReportNpc(const QuestInfoRow& row) {
    for (std::size_t j = 0; j < QuestInfoRow::kGoalCount; ++j) {
        if (row.GetGoalUsed(j) && row.GetGoalKind(j) == QuestInfoRow::kGoalReport) {
            return row.GetGoalTarget(j);
        }
    }
    return -1;
}
