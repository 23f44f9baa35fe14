// Goal steps: the events the game reports advance the records in progress.

#include "data/CQuest.h"

#include "data/WallClock.h"

// The methods here turn game events into quest progress. Each handler walks the records, or looks
// one up by quest id for a kill, and picks those whose row asks for the event. It then notifies
// the subclass and answers whether anything matched. Kill, location, NPC and timer goals also
// write their progress into the record. Most steps end in RefreshAfterGoal, which reads the old
// status before RefreshStatus overwrites it, so that only a change out of in progress is
// announced. It fetches the record again because virtual calls run in between.
void CQuest::RefreshAfterGoal(std::int32_t index, const QuestInfoRow& row) {
    QuestRecord* record = GetRecord(index);
    if (!record) {
        return;
    }
    const std::uint8_t before = record->GetStatus();
    const std::uint8_t after = RefreshStatus(index);
    record = GetRecord(index);
    if (before != QUEST_IN_PROGRESS || !record || record->GetQuestId() != row.GetQuestId()) {
        return;
    }
    if (after == QUEST_COMPLETABLE) {
        OnQuestCompletable(*record, row);
    } else if (after == QUEST_SERVER_7) {
        OnQuestStatus7(*record, row);
    }
}

// Only notifies: the stored status is not refreshed here, and each further call at or above the
// goal level notifies again while the record stays in progress.
bool CQuest::OnPlayerLevel(std::uint8_t level) {
    bool acted = false;
    for (std::int32_t i = 0; i < m_iRecordCount; ++i) {
        const QuestRecord& record = m_pkRecords[i];
        const QuestInfoRow* row = FindRow(record.GetQuestId());
        if (row && record.GetStatus() == QUEST_IN_PROGRESS && row->GetLevelGoalSwitch() == 1 &&
            row->GetGoalLevel() <= level) {
            OnQuestChanged(record.GetQuestId(), level, row->GetGoalLevel());
            acted = true;
        }
    }
    return acted;
}

// One kill counts in every goal slot that names the monster, not just the first. With a goal of 5
// and a counter at 4, the kill stores 5 and reports 5 of 5; the next kill skips the slot.
bool CQuest::OnMobKilled(std::uint16_t mobId, std::uint16_t questId) {
    const std::int32_t index = FindRecordIndex(questId);
    const QuestInfoRow* row = FindRow(questId);
    if (index < 0 || !row || m_pkRecords[index].GetStatus() != QUEST_IN_PROGRESS) {
        return false;
    }
    bool acted = false;
    for (std::size_t j = 0; j < QuestInfoRow::kGoalCount; ++j) {
        // Fetched anew for each slot, since the notifications of the previous slot are virtual and
        // may have changed the records.
        QuestRecord* record = GetRecord(index);
        if (!record || record->GetQuestId() != questId) {
            break;
        }
        if (row->GetGoalUsed(j) != 1 || row->GetGoalKind(j) != QuestInfoRow::kGoalKill ||
            row->GetGoalTarget(j) != mobId || record->GetGoalCounter(j) >= row->GetGoalCount(j)) {
            continue;
        }
        const auto count = static_cast<std::uint8_t>(record->GetGoalCounter(j) + 1);
        record->SetGoalCounter(j, count);
        OnMobKillProgress(questId, mobId, count, row->GetGoalCount(j));
        RefreshAfterGoal(index, *row);
        acted = true;
    }
    return acted;
}

// Nothing is written to the record for an item goal; the refresh alone can change its status. The
// result is true as soon as a slot names the item, even if no refresh follows.
bool CQuest::OnItemGained(std::uint16_t itemId, std::uint16_t count) {
    bool acted = false;
    for (std::int32_t i = 0; i < m_iRecordCount; ++i) {
        const std::uint16_t questId = m_pkRecords[i].GetQuestId();
        const QuestInfoRow* row = FindRow(questId);
        if (!row || m_pkRecords[i].GetStatus() != QUEST_IN_PROGRESS) {
            continue;
        }
        for (std::size_t j = 0; j < QuestInfoRow::kItemGoalCount; ++j) {
            if (row->GetItemGoalUsed(j) != 1 || row->GetItemGoalItem(j) != itemId) {
                continue;
            }
            const std::uint16_t goal = row->GetItemGoalCount(j);
            OnItemProgress(questId, itemId, count, goal);
            if (count <= goal) {
                RefreshAfterGoal(i, *row);
            }
            acted = true;
        }
    }
    return acted;
}

// Unlike the gain step, this one has no status test at the top, so the list notification goes out
// for records in any status that have a row.
bool CQuest::OnItemLost(std::uint16_t itemId, std::uint16_t count) {
    bool acted = false;
    for (std::int32_t i = 0; i < m_iRecordCount; ++i) {
        const std::uint16_t questId = m_pkRecords[i].GetQuestId();
        const QuestInfoRow* row = FindRow(questId);
        if (!row) {
            continue;
        }
        for (std::size_t j = 0; j < QuestInfoRow::kItemGoalCount; ++j) {
            if (row->GetItemGoalUsed(j) != 1 || row->GetItemGoalItem(j) != itemId) {
                continue;
            }
            const std::uint16_t goal = row->GetItemGoalCount(j);
            OnQuestListChanged(questId, itemId, count, goal);
            acted = true;
            // Still enough items, so the status is left alone. With a goal of 10, a count of 10
            // stops here, while 9 goes on to the refresh.
            if (count >= goal) {
                continue;
            }
            QuestRecord* record = GetRecord(i);
            if (!record || record->GetQuestId() != questId) {
                continue;
            }
            // RefreshAfterGoal does not fit here, because it announces changes out of in progress
            // and a lost item matters when the quest was completable. If two slots name the same
            // item, the second sees the status already refreshed, so the fall back is announced
            // once.
            const std::uint8_t before = record->GetStatus();
            const std::uint8_t after = RefreshStatus(i);
            record = GetRecord(i);
            if (before != QUEST_COMPLETABLE || !record || record->GetQuestId() != questId) {
                continue;
            }
            if (after == QUEST_IN_PROGRESS) {
                OnQuestIncomplete(*record, *row);
            } else if (after == QUEST_SERVER_7) {
                OnQuestStatus7(*record, *row);
            }
        }
    }
    return acted;
}

bool CQuest::OnPlayerMoved() {
    std::uint16_t mapId;
    std::int32_t x;
    std::int32_t y;
    // Asked once, so all records in this pass are tested against the same position.
    QueryPosition(mapId, x, y);
    bool acted = false;
    for (std::int32_t i = 0; i < m_iRecordCount; ++i) {
        QuestRecord& record = m_pkRecords[i];
        const QuestInfoRow* row = FindRow(record.GetQuestId());
        if (!row || record.GetStatus() != QUEST_IN_PROGRESS || row->GetLocationGoalSwitch() != 1 ||
            row->GetGoalMap() != mapId || (record.GetGoalFlags() & QuestRecord::kLocationReached) ||
            !IsInRange(x, y, row->GetGoalX(), row->GetGoalY(), row->GetGoalRange())) {
            continue;
        }
        // The flag makes the goal count once. It is set before the callbacks, so a move event
        // raised from inside one of them skips this record.
        record.SetGoalFlags(record.GetGoalFlags() | QuestRecord::kLocationReached);
        OnLocationReached(record.GetQuestId(), mapId);
        RefreshAfterGoal(i, *row);
        acted = true;
    }
    return acted;
}

// Works like the location step, with its own flag bit in the same goal flags, hence the OR that
// keeps the other bits.
bool CQuest::OnNpcGoal(std::uint16_t npcId) {
    bool acted = false;
    for (std::int32_t i = 0; i < m_iRecordCount; ++i) {
        QuestRecord& record = m_pkRecords[i];
        const QuestInfoRow* row = FindRow(record.GetQuestId());
        if (!row || record.GetStatus() != QUEST_IN_PROGRESS || row->GetNpcGoalSwitch() != 1 ||
            row->GetGoalNpc() != npcId || (record.GetGoalFlags() & QuestRecord::kNpcReached)) {
            continue;
        }
        record.SetGoalFlags(record.GetGoalFlags() | QuestRecord::kNpcReached);
        // Returns nothing despite its name: it serves as the notification that the NPC goal was
        // met.
        GetTriggerMgr(record.GetQuestId(), npcId);
        RefreshAfterGoal(i, *row);
        acted = true;
    }
    return acted;
}

// No flag is kept for this goal, so a repeated call with the same race notifies again for as long
// as the record stays in progress.
bool CQuest::OnRaceGoal(std::uint8_t race) {
    bool acted = false;
    for (std::int32_t i = 0; i < m_iRecordCount; ++i) {
        const std::uint16_t questId = m_pkRecords[i].GetQuestId();
        const QuestInfoRow* row = FindRow(questId);
        if (row && m_pkRecords[i].GetStatus() == QUEST_IN_PROGRESS &&
            row->GetRaceGoalSwitch() == 1 && row->GetGoalRace() == race) {
            OnRaceGoalReached(questId, race);
            RefreshAfterGoal(i, *row);
            acted = true;
        }
    }
    return acted;
}

// Same scheme as the race step: no progress is stored, and the quest id is copied before the
// callbacks run.
bool CQuest::OnClassGoal(std::uint8_t classId) {
    bool acted = false;
    for (std::int32_t i = 0; i < m_iRecordCount; ++i) {
        const std::uint16_t questId = m_pkRecords[i].GetQuestId();
        const QuestInfoRow* row = FindRow(questId);
        if (row && m_pkRecords[i].GetStatus() == QUEST_IN_PROGRESS &&
            row->GetClassGoalSwitch() == 1 && row->GetGoalClass() == classId) {
            OnClassGoalReached(questId, classId);
            RefreshAfterGoal(i, *row);
            acted = true;
        }
    }
    return acted;
}

// All timers share m_iLastTickTime, so a second call within the same second changes nothing and
// answers false.
bool CQuest::UpdateTimers() {
    const std::int64_t now = WallClockNow();
    if (now == m_iLastTickTime) {
        return false;
    }
    // The remaining seconds go down by the seconds elapsed, in 16 bits.
    const auto step = static_cast<std::uint16_t>(m_iLastTickTime - now);
    // Stored even when no record has a timer; otherwise a quest started later would be charged for
    // the time before it.
    m_iLastTickTime = now;
    bool acted = false;
    for (std::int32_t i = 0; i < m_iRecordCount; ++i) {
        QuestRecord& record = m_pkRecords[i];
        const QuestInfoRow* row = FindRow(record.GetQuestId());
        // A value above the limit means the timer has run out, because counting below zero wraps
        // to the top of the 16-bit range. Such a record is no longer ticked.
        if (!row || record.GetStatus() != QUEST_IN_PROGRESS || row->GetTimerSwitch() != 1 ||
            record.GetTimerValue() > row->GetTimerLimit()) {
            continue;
        }
        // The step is negative modulo 65536. From time 100 to 103 it is 65533, and 60 + 65533
        // wraps to 57. With 2 seconds left the same step gives 65535, and that last tick is still
        // notified and refreshed.
        const auto value = static_cast<std::uint16_t>(record.GetTimerValue() + step);
        record.SetTimerValue(value);
        OnTimerTick(record.GetQuestId(), value, row->GetTimerLimit());
        RefreshAfterGoal(i, *row);
        acted = true;
    }
    return acted;
}

// Stops at the first match, so several quests waiting for the same NPC cause one request. The
// reached flag is only read here; OnNpcGoal sets it, and until then each talk asks again.
bool CQuest::CheckNpcTalk(std::uint16_t npcId) {
    for (std::int32_t i = 0; i < m_iRecordCount; ++i) {
        const QuestRecord& record = m_pkRecords[i];
        const QuestInfoRow* row = FindRow(record.GetQuestId());
        if (row && record.GetStatus() == QUEST_IN_PROGRESS && row->GetNpcGoalSwitch() == 1 &&
            row->GetGoalNpc() == npcId && !(record.GetGoalFlags() & QuestRecord::kNpcReached)) {
            SendQuestRequest(npcId);
            return true;
        }
    }
    return false;
}
