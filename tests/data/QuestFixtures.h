/*
 * Builds quest-info files in memory and stands in for the player and the interface around a quest
 * object. A test describes quests by chaining QuestRow setters, LoadQuests turns the rows into
 * file bytes and loads them into a table, and a TestQuest is made on that table. The quest logic
 * then asks TestQuest about the player, which answers from public fields the test can change at
 * any time, and reports events, which end up as text lines in m_kLog. The setters write at fixed
 * byte offsets, so they must stay in step with the row layout that QuestInfoTable reads.
 */
#pragma once
// Quest-info rows for tests, written with the quest data writer, and a quest object whose
// player queries answer from fields and whose notifications are logged.

#include "data/CQuest.h"
#include "data/QuestInfoTable.h"
#include "tools/zrn/QuestDataWriter.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The fixed part of one quest-info row, field by field.
class QuestRow {
public:
    explicit QuestRow(std::uint16_t questId) : m_kRow(QuestInfoRow::kFixedSize) {
        m_kRow.U16(0x04, questId);
    }
    QuestRow& NameDialog(std::uint32_t id) { return U32(0x08, id); }
    QuestRow& Kind(std::uint8_t kind) { return U8(0x11, kind); }
    QuestRow& Repeatable() { return U8(0x12, 1); }
    QuestRow& ResetKind(std::uint8_t kind) { return U8(0x13, kind); }
    // Most conditions and goals follow this pattern: a byte set to 1 marks the condition as
    // present and its values come after it. Writing both in one call keeps a test from setting a
    // value that is not switched on.
    QuestRow& Level(std::uint8_t min, std::uint8_t max) {
        return U8(0x1a, 1).U8(0x1b, min).U8(0x1c, max);
    }
    QuestRow& StartNpc(std::uint16_t npc) { return U8(0x1d, 1).U16(0x1e, npc); }
    QuestRow& RequiredItem(std::uint16_t item, std::uint16_t count) {
        return U8(0x20, 1).U16(0x22, item).U16(0x24, count);
    }
    // The values are aligned to their size, so bytes such as 0x27 and 0x2a to 0x2b are left out on
    // purpose; closing the gaps would shift every later field.
    QuestRow& StartLocation(std::uint16_t map, std::int32_t x, std::int32_t y, std::int32_t r) {
        return U8(0x26, 1).U16(0x28, map).I32(0x2c, x).I32(0x30, y).I32(0x34, r);
    }
    QuestRow& Prerequisite(std::uint16_t quest) { return U8(0x38, 1).U16(0x3a, quest); }
    QuestRow& Race(std::uint8_t race) { return U8(0x3c, 1).U8(0x3d, race); }
    QuestRow& Class(std::uint8_t cls) { return U8(0x3e, 1).U8(0x3f, cls); }
    QuestRow& Gender(std::uint8_t gender) { return U8(0x40, 1).U8(0x41, gender); }
    QuestRow& Date(std::uint8_t kind, std::int64_t start, std::int64_t end) {
        return U8(0x42, 1).U8(0x43, kind).I64(0x48, start).I64(0x50, end);
    }
    QuestRow& LevelGoal(std::uint8_t level) { return U8(0x59, 1).U8(0x5a, level); }
    // Each goal slot takes 8 bytes, so goal 1 has its flag at 0x64, target at 0x66, kind at 0x68
    // and count at 0x69. Slots 0 to 4 end at 0x84, where the item goals begin; j is not checked,
    // and a 5 would write over them. Passing 0 for used fills a slot without switching it on.
    QuestRow& Goal(std::size_t j, std::uint8_t kind, std::uint16_t target, std::uint8_t count,
                   std::uint8_t used = 1) {
        return U8(0x5c + 8 * j, used)
            .U16(0x5e + 8 * j, target)
            .U8(0x60 + 8 * j, kind)
            .U8(0x61 + 8 * j, count);
    }
    // Slots of 6 bytes, again 0 to 4: a sixth would start at 0xa2, the flag of the location goal.
    QuestRow& ItemGoal(std::size_t j, std::uint16_t item, std::uint16_t count) {
        return U8(0x84 + 6 * j, 1).U16(0x86 + 6 * j, item).U16(0x88 + 6 * j, count);
    }
    QuestRow& LocationGoal(std::uint16_t map, std::int32_t x, std::int32_t y, std::int32_t r) {
        return U8(0xa2, 1).U16(0xa4, map).I32(0xa8, x).I32(0xac, y).I32(0xb0, r);
    }
    QuestRow& NpcGoal(std::uint16_t npc) { return U8(0xb4, 1).U16(0xb6, npc); }
    QuestRow& RaceGoal(std::uint8_t race) { return U8(0xb8, 1).U8(0xb9, race); }
    QuestRow& ClassGoal(std::uint8_t cls) { return U8(0xba, 1).U8(0xbb, cls); }
    QuestRow& Timer(std::uint16_t limit) { return U8(0xbc, 1).U16(0xbe, limit); }

    // The plain writers take any offset, so a test can also set bytes that have no named setter or
    // overwrite what one has written.
    QuestRow& U8(std::size_t offset, std::uint8_t value) {
        m_kRow.U8(offset, value);
        return *this;
    }
    QuestRow& U16(std::size_t offset, std::uint16_t value) {
        m_kRow.U16(offset, value);
        return *this;
    }
    QuestRow& U32(std::size_t offset, std::uint32_t value) {
        m_kRow.U32(offset, value);
        return *this;
    }
    QuestRow& I32(std::size_t offset, std::int32_t value) {
        m_kRow.I32(offset, value);
        return *this;
    }
    QuestRow& I64(std::size_t offset, std::int64_t value) {
        std::uint8_t bytes[8];
        for (int i = 0; i < 8; ++i) {
            // Stores the lowest byte first, whatever the byte order of the machine: 0x0102 becomes
            // 02 01 and six zeros. The cast to unsigned comes before the shift so that negative
            // values give their plain bit pattern, -1 being eight times 0xFF.
            bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i));
        }
        m_kRow.Raw(offset, bytes, 8);
        return *this;
    }
    const ZrnRowBuilder& Builder() const { return m_kRow; }

private:
    ZrnRowBuilder m_kRow;
};

// The rows go into the file in the order given.
inline std::vector<std::uint8_t> QuestFileBytes(const std::vector<QuestRow>& rows) {
    QuestDataWriter writer;
    for (const QuestRow& row : rows) {
        writer.AddRow(row.Builder());
    }
    return writer.Build();
}

// Takes the same route as a real file's bytes and returns the table's own verdict, so a test
// should check it before using the table.
inline bool LoadQuests(QuestInfoTable& table, const std::vector<QuestRow>& rows) {
    const std::vector<std::uint8_t> bytes = QuestFileBytes(rows);
    return table.LoadFromMemory(bytes.data(), bytes.size(), QuestInfoTable::kLoadWhole);
}

// A quest object with a settable player and a log of every notification.
class TestQuest : public CQuest {
public:
    // Makes room for records before a test adds any with Put; a test that needs more than 16
    // passes its own capacity.
    explicit TestQuest(const QuestInfoTable* table, std::int32_t capacity = 16) : CQuest(table) {
        ReserveRecords(capacity);
    }

    std::uint8_t m_ucLevel = 10;
    // Item id to the number held. An item without an entry counts as zero.
    std::map<std::uint16_t, std::uint16_t> m_kItems;
    std::uint8_t m_ucRace = 1;
    std::uint8_t m_ucClass = 1;
    std::uint8_t m_ucGender = 0;
    bool m_bHasPosition = false;
    std::uint16_t m_usMap = 0;
    std::int32_t m_iX = 0;
    std::int32_t m_iY = 0;
    std::vector<std::string> m_kLog;

    // Despite its name this is the position query. With m_bHasPosition false the three outputs are
    // left untouched, so the caller keeps whatever it had put in them.
    void OnNothing(std::uint16_t& mapId, std::int32_t& x, std::int32_t& y) override {
        if (m_bHasPosition) {
            mapId = m_usMap;
            x = m_iX;
            y = m_iY;
        }
    }
    std::uint8_t GetPlayerLevel() override { return m_ucLevel; }
    std::uint16_t GetItemCount(std::uint16_t item) override {
        // Uses find rather than the index operator, which would add an empty entry for each item
        // asked about.
        const auto it = m_kItems.find(item);
        return it == m_kItems.end() ? 0 : it->second;
    }
    std::uint8_t GetPlayerRace() override { return m_ucRace; }
    std::uint8_t GetPlayerClass() override { return m_ucClass; }
    std::uint8_t GetPlayerGender() override { return m_ucGender; }

    void SendQuestRequest(std::uint16_t npc) override { Log("request", npc); }
    void OnMobKillProgress(std::uint16_t q, std::uint16_t mob, std::uint8_t n,
                           std::uint8_t goal) override {
        Log("kill", q, mob, n, goal);
    }
    // The log words name the event and not the method: this one writes level, OnQuestListChanged
    // writes itemlost and GetTriggerMgr writes npc. Tests compare against these words.
    void OnQuestChanged(std::uint16_t q, std::uint8_t level, std::uint8_t goal) override {
        Log("level", q, level, goal);
    }
    void OnItemProgress(std::uint16_t q, std::uint16_t item, std::uint16_t n,
                        std::uint16_t goal) override {
        Log("item", q, item, n, goal);
    }
    void OnQuestListChanged(std::uint16_t q, std::uint16_t item, std::uint16_t n,
                            std::uint16_t goal) override {
        Log("itemlost", q, item, n, goal);
    }
    void OnLocationReached(std::uint16_t q, std::uint16_t map) override { Log("place", q, map); }
    void GetTriggerMgr(std::uint16_t q, std::uint16_t npc) override { Log("npc", q, npc); }
    void OnRaceGoalReached(std::uint16_t q, std::uint8_t race) override { Log("race", q, race); }
    void OnClassGoalReached(std::uint16_t q, std::uint8_t cls) override { Log("class", q, cls); }
    void OnTimerTick(std::uint16_t q, std::uint16_t value, std::uint16_t limit) override {
        Log("timer", q, value, limit);
    }
    // Just the quest id is logged for the status events; the record and the row are left
    // unchanged.
    void OnQuestCompletable(QuestRecord& r, const QuestInfoRow&) override {
        Log("completable", r.GetQuestId());
    }
    void OnQuestStatus7(QuestRecord& r, const QuestInfoRow&) override {
        Log("status7", r.GetQuestId());
    }
    void OnQuestIncomplete(QuestRecord& r, const QuestInfoRow&) override {
        Log("incomplete", r.GetQuestId());
    }
    void OnQuestMessage(QuestRecord& r, const QuestInfoRow&) override {
        Log("finished", r.GetQuestId());
    }

    // Adds a record {id, status} with the rest zero.
    void Put(std::uint16_t questId, std::uint8_t status) {
        QuestRecord record;
        record.SetQuestId(questId);
        record.SetStatus(status);
        AddQuestRecord(record);
    }

private:
    // Joins the word and its values with single blanks, so Log("kill", 5, 12, 1, 3) adds the line
    // "kill 5 12 1 3". The cast makes one-byte values appear as numbers like the others.
    template <class... Values> void Log(const char* what, Values... values) {
        std::string line = what;
        ((line += " " + std::to_string(static_cast<long long>(values))), ...);
        m_kLog.push_back(line);
    }
};
