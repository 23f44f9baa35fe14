// NPC quest lists and the quest mark an NPC shows.

#include "data/CQuest.h"

#include <new>
#include <vector>

// Decides which quests an NPC shows and with what status. EvaluateNpcQuest judges one row for one
// NPC and fills the entry only when the quest is shown. BuildNpcQuestList runs it over the whole
// table without the level test and keeps the results for GetNpcQuest. SelectNpcQuestMark runs it
// with the level test over the NPC's own rows and reduces them to one mark.
bool CQuest::EvaluateNpcQuest(NpcQuestEntry& entry, std::int32_t playerLevel,
                              std::int32_t levelFlag) {
    const QuestInfoRow* row = entry.m_pkRow;
    const std::uint16_t npcId = entry.m_usNpcId;
    if (!row || !IsQuestNpc(*row, npcId)) {
        return false;
    }
    const bool startsHere = row->GetStartNpcSwitch() && row->GetStartNpc() == npcId;
    std::uint32_t status = GetQuestStatus(*row);
    switch (status) {
    case QUEST_NOT_AVAILABLE:
    case QUEST_SERVER_1:
    case QUEST_FINISHED:
    case QUEST_LEVEL_NEAR:
        return false;
    case QUEST_REPEATABLE:
    case QUEST_ACCEPTABLE:
    case QUEST_SERVER_7:
    case QUEST_KNOWN_BY_ID:
        if (!startsHere) {
            return false;
        }
        break;
    case QUEST_IN_PROGRESS:
        if (!HasVisitGoalAt(*row, npcId) && !startsHere) {
            return false;
        }
        break;
    // For a quest started at NPC 10 and reported to NPC 20, NPC 20 shows it as completable, NPC 10
    // as in progress, and another NPC not at all. A report NPC of -1 equals no id.
    case QUEST_COMPLETABLE:
        if (GetReportNpc(*row) != npcId) {
            if (!startsHere) {
                return false;
            }
            status = QUEST_IN_PROGRESS;
        }
        break;
    default:
        break;
    }
    // With a minimum level of 10, a level 15 player still sees the quest as offered; from level 16
    // it counts as too easy.
    if (levelFlag == 1 && (status == QUEST_ACCEPTABLE || status == QUEST_KNOWN_BY_ID) &&
        row->GetMinLevel() + 5 < playerLevel) {
        status = QUEST_TOO_EASY;
    }
    entry.m_uiStatus = status;
    entry.m_iMinLevel = row->GetMinLevel();
    return status != QUEST_NOT_AVAILABLE;
}

// Counts first, then fills. The array only grows, and growing it invalidates pointers handed out
// by GetNpcQuest. False means either no quests or a failed allocation.
bool CQuest::BuildNpcQuestList(std::uint16_t npcId) {
    const std::uint32_t rows = m_pkTable ? m_pkTable->GetCount() : 0;
    std::int32_t needed = 0;
    for (std::uint32_t i = 0; i < rows; ++i) {
        NpcQuestEntry probe;
        probe.m_usNpcId = npcId;
        probe.m_pkRow = m_pkTable->GetByIndex(i);
        if (EvaluateNpcQuest(probe, 0, 0)) {
            ++needed;
        }
    }
    if (m_iNpcQuestCapacity < needed) {
        m_pkNpcQuests.reset(new (std::nothrow) NpcQuestEntry[static_cast<std::size_t>(needed)]);
        if (!m_pkNpcQuests) {
            // The old array is already gone, so both numbers must drop to 0 to keep GetNpcQuest
            // from indexing it.
            m_iNpcQuestCount = 0;
            m_iNpcQuestCapacity = 0;
            return false;
        }
        m_iNpcQuestCapacity = needed;
    }
    // The statuses come from virtual queries: the second pass may find more quests than
    // the first, so the fill stops at the capacity.
    m_iNpcQuestCount = 0;
    for (std::uint32_t i = 0; i < rows && m_iNpcQuestCount < m_iNpcQuestCapacity; ++i) {
        NpcQuestEntry entry;
        entry.m_usNpcId = npcId;
        entry.m_pkRow = m_pkTable->GetByIndex(i);
        if (EvaluateNpcQuest(entry, 0, 0)) {
            m_pkNpcQuests[m_iNpcQuestCount++] = entry;
        }
    }
    return m_iNpcQuestCount > 0;
}

const NpcQuestEntry* CQuest::GetNpcQuest(std::int32_t index) const {
    return index >= 0 && index < m_iNpcQuestCount ? &m_pkNpcQuests[index] : nullptr;
}

void CQuest::SelectNpcQuestMark(NpcQuestEntry& entry, std::uint32_t fallbackStatus,
                                std::int32_t playerLevel) {
    std::uint32_t best = QUEST_NOT_AVAILABLE;
    const QuestInfoRow* bestRow = nullptr;
    std::int32_t bestMinLevel = -1;
    std::vector<const QuestInfoRow*> rows;
    if (m_pkTable) {
        m_pkTable->GetNpcQuestRows(entry.m_usNpcId, rows);
    }
    for (const QuestInfoRow* row : rows) {
        NpcQuestEntry candidate;
        candidate.m_usNpcId = entry.m_usNpcId;
        candidate.m_pkRow = row;
        if (!EvaluateNpcQuest(candidate, playerLevel, 1)) {
            continue;
        }
        const std::uint32_t status = candidate.m_uiStatus;
        // A row without a level requirement gets -1 and so wins a tie against one that has a
        // minimum level.
        const std::int32_t minLevel = row->GetLevelSwitch() ? row->GetMinLevel() : -1;
        const std::int32_t priority = GetStatusPriority(status);
        const std::int32_t bestPriority = GetStatusPriority(best);
        bool take;
        if (status != fallbackStatus) {
            // A smaller number is the better priority. A fallback held so far gives way to any
            // other status.
            if (priority < bestPriority || best == fallbackStatus) {
                take = true;
            } else if (priority == bestPriority) {
                // On equal priority the lower minimum level wins: 12 replaces 20, and an equal
                // level keeps the earlier row.
                take = minLevel < bestMinLevel;
            } else {
                // Too easy and known by id yield even to a worse priority, so row order can affect
                // the result.
                take = bestPriority < priority &&
                       (best == QUEST_TOO_EASY || best == QUEST_KNOWN_BY_ID);
            }
        } else {
            take = bestRow == nullptr;
        }
        if (take) {
            best = status;
            bestRow = row;
            bestMinLevel = minLevel;
        }
    }
    // Overwrites the caller's entry even when nothing was found: not available, null row, level
    // -1.
    entry.m_uiStatus = best;
    entry.m_pkRow = bestRow;
    entry.m_iMinLevel = bestMinLevel;
}
