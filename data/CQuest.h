#pragma once
// The player's quest state on the client: one 32-byte record per quest the player has
// started, finished or been told about, and the rules that derive a quest's status from
// its quest-info row and the player's state. It applies the quest lists and actions the
// server sends and advances the goals when the game reports events.
//
// CQuest never sends or shows anything itself: it calls its own virtual operations, which
// the client subclass overrides to query the player and to update windows. Here the
// notifications do nothing and the player queries answer 0 or false.

#include "data/QuestInfoTable.h"
#include "data/QuestRecord.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// One quest an NPC offers, with the status the NPC shows for it.
struct NpcQuestEntry {
    std::uint16_t m_usNpcId = 0;
    const QuestInfoRow* m_pkRow = nullptr;
    std::uint32_t m_uiStatus = 0;
    std::int32_t m_iMinLevel = 0;
};

class CQuest {
public:
    static constexpr std::size_t kStatusCount = 32;
    static constexpr std::size_t kResetTimeCount = 4;
    // Result code of a give-up reply that gives the quest up on the client too.
    static constexpr std::uint16_t kGiveUpResult = 2881;
    // Priority given to a status outside the priority table: below every listed one.
    static constexpr std::int32_t kUnlistedPriority = 0x7FFF;

    // `table` is not owned and may be null (then every quest id lacks a row).
    explicit CQuest(const QuestInfoTable* table);
    virtual ~CQuest();
    CQuest(const CQuest&) = delete;
    CQuest& operator=(const CQuest&) = delete;

    // --- Storage ---
    // Makes room for `capacity` records: a smaller array is freed and a zero-filled one of
    // the asked size made; a larger one is kept. The record count becomes 0 in every case.
    // False (no array) when the allocation fails or the capacity is negative.
    bool ReserveRecords(std::int32_t capacity);
    // Record count 0 and last tick time now (at login).
    void ClearRecords();
    // The record of the quest; null when none (or no array is held). Found through an index
    // by quest id, so a record's quest id changes only through AddQuestRecord and
    // RemoveQuestRecord, never in place through the pointers these give out.
    QuestRecord* FindQuestRecord(std::uint16_t questId);
    const QuestRecord* FindQuestRecord(std::uint16_t questId) const;
    // Copies the record over the one with the same quest id; false when there is none.
    bool ReplaceQuestRecord(const QuestRecord& record);
    // Replaces as above, else appends while there is room; false when full.
    bool AddQuestRecord(const QuestRecord& record);
    // Removes the record of the quest; the later ones move down, keeping their order.
    void RemoveQuestRecord(std::uint16_t questId);

    std::int32_t GetRecordCount() const { return m_iRecordCount; }
    std::int32_t GetRecordCapacity() const { return m_iRecordCapacity; }
    QuestRecord* GetRecord(std::int32_t index);
    const QuestInfoTable* GetQuestInfoTable() const { return m_pkTable; }

    // --- Server lists: each takes the message payload after the opcode and answers true
    // when every entry found room. A list whose entries do not fit in the payload is
    // refused whole (false, nothing changed).
    // 4/58: byte 4 first-part flag (clears the records), byte 5 count, 32-byte records
    // from byte 6.
    bool SetDoingQuests(const std::uint8_t* payload, std::size_t size);
    // 4/59: u16 count at 8, entries {u16 quest id, i64 finish time} from byte 12; each
    // becomes {id, status 2, finish time}.
    bool SetDoneQuests(const std::uint8_t* payload, std::size_t size);
    // 4/206: u16 count at 4, u16 quest ids from byte 6; each becomes {id, status 20}.
    bool SetQuestIdList(const std::uint8_t* payload, std::size_t size);
    // 4/215: u16 count at 4, 32-byte records from byte 6.
    bool MergeQuestRecords(const std::uint8_t* payload, std::size_t size);

    // --- Server quest actions ---
    bool StartQuest(std::uint16_t questId);  // action 6
    bool GiveUpQuest(std::uint16_t questId); // action 7
    // 17/8: gives up the quest (first u16) when the result code (second u16) is 2881.
    void GiveUpOnResult(const std::uint8_t* payload, std::size_t size);
    void SetStepValue(std::uint16_t questId, std::uint8_t value); // action 8
    void MarkQuestStatus7(std::uint16_t questId);                 // action 9
    void MarkQuestStatus1(std::uint16_t questId);                 // action 12
    void FinishQuest(std::uint16_t questId);                      // action 10
    // Finishes the record: status 4 (repeatable) or 2, finish count + 1, finish time now,
    // then OnQuestMessage. False when the quest has no row.
    bool CompleteRecord(QuestRecord& record);
    // 17/13: a count byte, then entries {u16 monster id, u16 quest id}: OnMobKilled each.
    // False (nothing applied) when the entries do not fit in the payload.
    bool ApplyMobKills(const std::uint8_t* payload, std::size_t size);
    // 17/30: the four reset times in message order.
    void SetResetTime(std::size_t index, std::int32_t time);
    std::int32_t GetResetTime(std::size_t index) const;

    // --- Queries ---
    std::uint8_t GetQuestStatus(std::uint16_t questId);
    std::uint8_t GetQuestStatus(const QuestInfoRow& row);
    bool IsQuestInProgress(std::uint16_t questId); // status 6, 7 or 8
    bool CanStart(const QuestInfoRow& row);
    bool CanAccept(const QuestInfoRow& row);
    bool CanAccept(std::uint16_t questId);
    bool IsComplete(const QuestRecord& record);
    // Re-derives and stores the status of record `index`; 0 for an index outside the
    // records or a quest without a row.
    std::uint8_t RefreshStatus(std::int32_t index);
    void RefreshAllStatuses();
    static bool IsQuestNpc(const QuestInfoRow& row, std::uint16_t npcId);
    static bool HasVisitGoalAt(const QuestInfoRow& row, std::uint16_t npcId);
    // The NPC of the first used goal of kind 0 (report), or -1.
    static std::int32_t GetReportNpc(const QuestInfoRow& row);
    static std::int32_t GetStatusPriority(std::uint32_t status);

    // --- NPC quest marks ---
    // Evaluates the quest of `entry.m_pkRow` for the NPC of `entry.m_usNpcId`; fills the
    // entry's status and minimum level and answers status != 0.
    bool EvaluateNpcQuest(NpcQuestEntry& entry, std::int32_t playerLevel, std::int32_t levelFlag);
    // Lists, in row order, the quests the NPC shows (level 0, no level test).
    bool BuildNpcQuestList(std::uint16_t npcId);
    std::int32_t GetNpcQuestCount() const { return m_iNpcQuestCount; }
    std::int32_t GetNpcQuestCapacity() const { return m_iNpcQuestCapacity; }
    const NpcQuestEntry* GetNpcQuest(std::int32_t index) const;
    // The mark the NPC of `entry.m_usNpcId` shows: the best status of its quests by the
    // priority table; `fallbackStatus` is taken only while nothing better was found.
    void SelectNpcQuestMark(NpcQuestEntry& entry, std::uint32_t fallbackStatus,
                            std::int32_t playerLevel);
    // When a record in progress waits for a talk with the NPC: SendQuestRequest once, true.
    bool CheckNpcTalk(std::uint16_t npcId);

    std::int64_t GetLastTickTime() const { return m_iLastTickTime; }

    // --- Virtual operations (in slot order) ---
    virtual void SendQuestRequest(std::uint16_t npcId);
    virtual bool OnPlayerLevel(std::uint8_t level);
    virtual bool OnMobKilled(std::uint16_t mobId, std::uint16_t questId);
    virtual bool OnItemGained(std::uint16_t itemId, std::uint16_t count);
    virtual bool OnItemLost(std::uint16_t itemId, std::uint16_t count);
    virtual bool OnPlayerMoved();
    virtual bool OnNpcGoal(std::uint16_t npcId);
    virtual bool OnRaceGoal(std::uint8_t race);
    virtual bool OnClassGoal(std::uint8_t classId);
    // The timer step, every frame: acts at most once per wall-clock second.
    virtual bool UpdateTimers();
    // True when range >= the integer square root of |x - tx| + |y - ty| (unsigned).
    virtual bool IsInRange(std::int32_t x, std::int32_t y, std::int32_t targetX,
                           std::int32_t targetY, std::int32_t range);
    // Notifications.
    virtual void OnMobKillProgress(std::uint16_t questId, std::uint16_t mobId, std::uint8_t count,
                                   std::uint8_t goalCount);
    virtual void OnQuestChanged(std::uint16_t questId, std::uint8_t level, std::uint8_t goalLevel);
    virtual void OnItemProgress(std::uint16_t questId, std::uint16_t itemId, std::uint16_t count,
                                std::uint16_t goalCount);
    virtual void OnQuestListChanged(std::uint16_t questId, std::uint16_t itemId,
                                    std::uint16_t count, std::uint16_t goalCount);
    virtual void OnLocationReached(std::uint16_t questId, std::uint16_t mapId);
    virtual void GetTriggerMgr(std::uint16_t questId, std::uint16_t npcId);
    virtual void OnRaceGoalReached(std::uint16_t questId, std::uint8_t race);
    virtual void OnClassGoalReached(std::uint16_t questId, std::uint8_t classId);
    virtual void OnTimerTick(std::uint16_t questId, std::uint16_t value, std::uint16_t limit);
    virtual void OnQuestCompletable(QuestRecord& record, const QuestInfoRow& row);
    virtual void OnQuestStatus7(QuestRecord& record, const QuestInfoRow& row);
    virtual void OnQuestIncomplete(QuestRecord& record, const QuestInfoRow& row);
    virtual void OnQuestMessage(QuestRecord& record, const QuestInfoRow& row);
    // Player queries. The position query fills map id, x and y; the caller prepares them
    // with "no map" (0xFFFF) and 0, 0, which no location condition matches.
    virtual void OnNothing(std::uint16_t& mapId, std::int32_t& x, std::int32_t& y);
    virtual std::uint8_t GetPlayerLevel();
    virtual std::uint16_t GetItemCount(std::uint16_t itemId);
    virtual std::uint8_t GetPlayerRace();
    virtual std::uint8_t GetPlayerClass();
    virtual std::uint8_t GetPlayerGender();
    virtual bool QueryReserved();
    virtual bool IsItemGoalBlocked(std::uint16_t itemId);
    // A periodic quest (kind 10, reset kind 1-4) finished before its reset time.
    virtual bool IsQuestOfKind10(const QuestRecord& record);

protected:
    static constexpr std::uint16_t kNoMap = 0xFFFF;

    const QuestInfoRow* FindRow(std::uint16_t questId) const;
    std::int32_t FindRecordIndex(std::uint16_t questId) const;
    // The player's position through OnNothing, prepared with "no map".
    void QueryPosition(std::uint16_t& mapId, std::int32_t& x, std::int32_t& y);
    // After a goal step acted on record `index`: refresh, and notify 6 -> 8 or 6 -> 7.
    void RefreshAfterGoal(std::int32_t index, const QuestInfoRow& row);

private:
    bool CheckDate(const QuestInfoRow& row);

    const QuestInfoTable* m_pkTable;
    std::int32_t m_iRecordCount = 0;
    std::int32_t m_iRecordCapacity = 0;
    std::unique_ptr<QuestRecord[]> m_pkRecords;
    // The position of each quest id's record, one entry per possible id (made with the
    // first record): the status queries ask for every row of the quest table, which a
    // search of the records one by one made too slow for a frame. An entry counts only
    // while the record at its position has its id, so a clear needs no reset of it.
    std::vector<std::uint16_t> m_kRecordPositions;
    std::int64_t m_iLastTickTime = 0;
    std::int32_t m_iNpcQuestCapacity = 0;
    std::int32_t m_iNpcQuestCount = 0;
    std::unique_ptr<NpcQuestEntry[]> m_pkNpcQuests;
    std::int32_t m_aiResetTimes[kResetTimeCount] = {};
};
