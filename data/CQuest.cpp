/*
 * Holds the player's quest records in a fixed-capacity array, with a table from quest id to array
 * position for direct lookup. Server lists and quest actions go through AddQuestRecord, which
 * replaces a record with the same id or appends a new one. ReserveRecords must succeed before
 * records can be added, and the first part of the doing list empties the array, so lists that
 * should survive have to come after it. Starting, giving up and finishing also need the quest's
 * row in the info table.
 */
#include "data/CQuest.h"

#include "data/WallClock.h"

#include <new>

// A null table is accepted: FindRow then finds nothing, so quests cannot be started, given up or
// completed.
CQuest::CQuest(const QuestInfoTable* table) : m_pkTable(table), m_iLastTickTime(WallClockNow()) {}

CQuest::~CQuest() = default;

// --- Storage ---

bool CQuest::ReserveRecords(std::int32_t capacity) {
    // Runs before the checks, so the records are dropped even when the call fails.
    m_iRecordCount = 0;
    if (capacity < 0) {
        return false;
    }
    // An array that is already large enough is reused, so the capacity may stay above the one
    // asked for.
    if (m_pkRecords && m_iRecordCapacity < capacity) {
        m_pkRecords.reset();
        m_iRecordCapacity = 0;
    }
    if (!m_pkRecords) {
        m_pkRecords.reset(new (std::nothrow) QuestRecord[static_cast<std::size_t>(capacity)]);
        if (!m_pkRecords) {
            return false;
        }
        m_iRecordCapacity = capacity;
    }
    return true;
}

// Leaves the position table as it is; the count of 0 is enough to make FindRecordIndex reject the
// old positions.
void CQuest::ClearRecords() {
    m_iRecordCount = 0;
    m_iLastTickTime = WallClockNow();
}

QuestRecord* CQuest::GetRecord(std::int32_t index) {
    return m_pkRecords && index >= 0 && index < m_iRecordCount ? &m_pkRecords[index] : nullptr;
}

std::int32_t CQuest::FindRecordIndex(std::uint16_t questId) const {
    if (!m_pkRecords || m_kRecordPositions.empty()) {
        return -1;
    }
    // The position may be stale, or 0 for an id never added, so it counts only if it lies below
    // the record count and the record there carries this id. Without both tests a removed quest
    // could be taken for another one.
    const std::int32_t index = m_kRecordPositions[questId];
    return index < m_iRecordCount && m_pkRecords[index].GetQuestId() == questId ? index : -1;
}

QuestRecord* CQuest::FindQuestRecord(std::uint16_t questId) {
    const std::int32_t index = FindRecordIndex(questId);
    return index >= 0 ? &m_pkRecords[index] : nullptr;
}

const QuestRecord* CQuest::FindQuestRecord(std::uint16_t questId) const {
    const std::int32_t index = FindRecordIndex(questId);
    return index >= 0 ? &m_pkRecords[index] : nullptr;
}

bool CQuest::ReplaceQuestRecord(const QuestRecord& record) {
    QuestRecord* existing = FindQuestRecord(record.GetQuestId());
    if (!existing) {
        return false;
    }
    *existing = record;
    return true;
}

// Replacement is tried first, so updating a known quest works even when the array is full; only a
// new id can fail for lack of room.
bool CQuest::AddQuestRecord(const QuestRecord& record) {
    if (ReplaceQuestRecord(record)) {
        return true;
    }
    if (!m_pkRecords || m_iRecordCount >= m_iRecordCapacity) {
        return false;
    }
    // Created on the first append with 65536 slots, one per possible u16 id, so lookups need no
    // bounds check on the id.
    if (m_kRecordPositions.empty()) {
        m_kRecordPositions.resize(std::size_t{0xFFFF} + 1);
    }
    // Ids are unique among the records, so no position passes 0xFFFF.
    m_kRecordPositions[record.GetQuestId()] = static_cast<std::uint16_t>(m_iRecordCount);
    m_pkRecords[m_iRecordCount++] = record;
    return true;
}

// Closes the gap by shifting, which keeps the record order. Removing index 1 of 5 moves 2, 3 and 4
// down to 1, 2 and 3 and rewrites their positions. Record pointers obtained earlier may then refer
// to a different quest.
void CQuest::RemoveQuestRecord(std::uint16_t questId) {
    const std::int32_t index = FindRecordIndex(questId);
    if (index < 0) {
        return;
    }
    for (std::int32_t i = index; i + 1 < m_iRecordCount; ++i) {
        m_pkRecords[i] = m_pkRecords[i + 1];
        m_kRecordPositions[m_pkRecords[i].GetQuestId()] = static_cast<std::uint16_t>(i);
    }
    --m_iRecordCount;
}

const QuestInfoRow* CQuest::FindRow(std::uint16_t questId) const {
    return m_pkTable ? m_pkTable->Find(questId) : nullptr;
}

// --- Server lists ---

bool CQuest::SetDoingQuests(const std::uint8_t* payload, std::size_t size) {
    const MessageReader message(payload, size);
    std::uint8_t firstPart = 0;
    std::uint8_t count = 0;
    if (!message.U8(4, firstPart) || !message.U8(5, count) ||
        !message.HasEntries(6, count, QuestRecord::kSize)) {
        return false;
    }
    // Only a part flagged as first clears the records; later parts add to them. The size check
    // above comes first, so a malformed message clears nothing.
    if (firstPart) {
        ClearRecords();
    }
    bool all = true;
    for (std::size_t i = 0; i < count; ++i) {
        // The &= does not short-circuit, so the remaining entries are still tried after one fails,
        // and the answer is false if any did not fit.
        all &= AddQuestRecord(
            QuestRecord::FromBytes(message.At(6 + i * QuestRecord::kSize, QuestRecord::kSize)));
    }
    return all;
}

// Entries are a u16 id followed by a 64-bit finish time. Each builds a blank record, so a quest
// already held loses its previous progress and counts.
bool CQuest::SetDoneQuests(const std::uint8_t* payload, std::size_t size) {
    constexpr std::size_t kEntrySize = 10;
    const MessageReader message(payload, size);
    std::uint16_t count = 0;
    if (!message.U16(8, count) || !message.HasEntries(12, count, kEntrySize)) {
        return false;
    }
    bool all = true;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = message.At(12 + i * kEntrySize, kEntrySize);
        QuestRecord record;
        record.SetQuestId(GetU16(entry));
        record.SetStatus(QUEST_FINISHED);
        record.SetFinishTime(GetI64(entry + 2));
        all &= AddQuestRecord(record);
    }
    return all;
}

bool CQuest::SetQuestIdList(const std::uint8_t* payload, std::size_t size) {
    const MessageReader message(payload, size);
    std::uint16_t count = 0;
    if (!message.U16(4, count) || !message.HasEntries(6, count, 2)) {
        return false;
    }
    bool all = true;
    for (std::size_t i = 0; i < count; ++i) {
        QuestRecord record;
        record.SetQuestId(GetU16(message.At(6 + i * 2, 2)));
        // Only the id is known here; StartQuest looks for this status to tell such a stub from a
        // full record.
        record.SetStatus(QUEST_KNOWN_BY_ID);
        all &= AddQuestRecord(record);
    }
    return all;
}

// Same record layout as the doing list, but with a u16 count and no first-part flag, so quests not
// named in it are kept.
bool CQuest::MergeQuestRecords(const std::uint8_t* payload, std::size_t size) {
    const MessageReader message(payload, size);
    std::uint16_t count = 0;
    if (!message.U16(4, count) || !message.HasEntries(6, count, QuestRecord::kSize)) {
        return false;
    }
    bool all = true;
    for (std::size_t i = 0; i < count; ++i) {
        all &= AddQuestRecord(
            QuestRecord::FromBytes(message.At(6 + i * QuestRecord::kSize, QuestRecord::kSize)));
    }
    return all;
}

// --- Server quest actions ---

bool CQuest::StartQuest(std::uint16_t questId) {
    if (!FindRow(questId)) {
        return false;
    }
    const std::int64_t now = WallClockNow();
    QuestRecord* record = FindQuestRecord(questId);
    if (record) {
        // A stub is rebuilt from blank, and the id is set again because the assignment wipes it. A
        // full record is kept and only has its progress cleared.
        if (record->GetStatus() == QUEST_KNOWN_BY_ID) {
            *record = QuestRecord();
            record->SetQuestId(questId);
            record->SetStartTime(now);
        } else {
            record->ClearProgress();
        }
        record->SetStatus(QUEST_IN_PROGRESS);
        return true;
    }
    QuestRecord fresh;
    fresh.SetQuestId(questId);
    fresh.SetStatus(QUEST_IN_PROGRESS);
    fresh.SetStartTime(now);
    return AddQuestRecord(fresh);
}

// A repeatable quest keeps its record, marked as available again, while others are removed
// entirely. Without a table row the kind is unknown, so nothing changes.
bool CQuest::GiveUpQuest(std::uint16_t questId) {
    QuestRecord* record = FindQuestRecord(questId);
    const QuestInfoRow* row = FindRow(questId);
    if (!record || !row) {
        return false;
    }
    if (row->IsRepeatable()) {
        record->SetStatus(QUEST_REPEATABLE);
        record->ClearProgress();
    } else {
        RemoveQuestRecord(questId);
    }
    return true;
}

void CQuest::GiveUpOnResult(const std::uint8_t* payload, std::size_t size) {
    const MessageReader message(payload, size);
    std::uint16_t questId = 0;
    std::uint16_t result = 0;
    // Any other result code, or a message under 4 bytes, leaves the quest untouched.
    if (message.U16(0, questId) && message.U16(2, result) && result == kGiveUpResult) {
        GiveUpQuest(questId);
    }
}

void CQuest::SetStepValue(std::uint16_t questId, std::uint8_t value) {
    if (QuestRecord* record = FindQuestRecord(questId)) {
        record->SetStepValue(value);
    }
}

void CQuest::MarkQuestStatus7(std::uint16_t questId) {
    if (QuestRecord* record = FindQuestRecord(questId)) {
        record->SetStatus(QUEST_SERVER_7);
    }
}

void CQuest::MarkQuestStatus1(std::uint16_t questId) {
    if (QuestRecord* record = FindQuestRecord(questId)) {
        record->SetStatus(QUEST_SERVER_1);
    }
}

void CQuest::FinishQuest(std::uint16_t questId) {
    if (QuestRecord* record = FindQuestRecord(questId)) {
        CompleteRecord(*record);
    }
}

// The status, count and time are written before OnQuestMessage runs, so an override sees the
// finished record. Without a row the record stays unchanged.
bool CQuest::CompleteRecord(QuestRecord& record) {
    const QuestInfoRow* row = FindRow(record.GetQuestId());
    if (!row) {
        return false;
    }
    record.SetStatus(row->IsRepeatable() ? QUEST_REPEATABLE : QUEST_FINISHED);
    record.SetFinishCount(record.GetFinishCount() + 1);
    record.SetFinishTime(WallClockNow());
    OnQuestMessage(record, *row);
    return true;
}

bool CQuest::ApplyMobKills(const std::uint8_t* payload, std::size_t size) {
    const MessageReader message(payload, size);
    std::uint8_t count = 0;
    // The whole list is checked up front, so a truncated message applies no kills at all rather
    // than the first few.
    if (!message.U8(0, count) || !message.HasEntries(1, count, 4)) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = message.At(1 + i * 4, 4);
        OnMobKilled(GetU16(entry), GetU16(entry + 2));
    }
    return true;
}

// An index outside the table is ignored, and GetResetTime answers 0 for it, which cannot be told
// from a stored 0.
void CQuest::SetResetTime(std::size_t index, std::int32_t time) {
    if (index < kResetTimeCount) {
        m_aiResetTimes[index] = time;
    }
}

std::int32_t CQuest::GetResetTime(std::size_t index) const {
    return index < kResetTimeCount ? m_aiResetTimes[index] : 0;
}

// --- Virtual operations that do nothing or answer 0 here ---

void CQuest::SendQuestRequest(std::uint16_t) {}
void CQuest::OnMobKillProgress(std::uint16_t, std::uint16_t, std::uint8_t, std::uint8_t) {}
void CQuest::OnQuestChanged(std::uint16_t, std::uint8_t, std::uint8_t) {}
void CQuest::OnItemProgress(std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t) {}
void CQuest::OnQuestListChanged(std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t) {}
void CQuest::OnLocationReached(std::uint16_t, std::uint16_t) {}
void CQuest::GetTriggerMgr(std::uint16_t, std::uint16_t) {}
void CQuest::OnRaceGoalReached(std::uint16_t, std::uint8_t) {}
void CQuest::OnClassGoalReached(std::uint16_t, std::uint8_t) {}
void CQuest::OnTimerTick(std::uint16_t, std::uint16_t, std::uint16_t) {}
void CQuest::OnQuestCompletable(QuestRecord&, const QuestInfoRow&) {}
void CQuest::OnQuestStatus7(QuestRecord&, const QuestInfoRow&) {}
void CQuest::OnQuestIncomplete(QuestRecord&, const QuestInfoRow&) {}
// CompleteRecord calls this last; with the empty body, finishing a quest has no effect beyond its
// record.
void CQuest::OnQuestMessage(QuestRecord&, const QuestInfoRow&) {}
void CQuest::OnNothing(std::uint16_t&, std::int32_t&, std::int32_t&) {}
// A fixed answer that reads no state; a derived class has to override it to report a real level.
std::uint8_t CQuest::GetPlayerLevel() {
    return 0;
}
std::uint16_t CQuest::GetItemCount(std::uint16_t) {
    return 0;
}
std::uint8_t CQuest::GetPlayerRace() {
    return 0;
}
std::uint8_t CQuest::GetPlayerClass() {
    return 0;
}
std::uint8_t CQuest::GetPlayerGender() {
    return 0;
}
bool CQuest::QueryReserved() {
    return false;
}
bool CQuest::IsItemGoalBlocked(std::uint16_t) {
    return false;
}
