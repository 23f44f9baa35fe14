// "QuestData.zrn" comes from the data folder, which a player can change: whatever the
// bytes, a load must either refuse them (leaving nothing) or hand out rows whose fixed part
// and texts lie inside what was read, and the quest rules must run over them.

#include "data/CQuest.h"
#include "data/QuestInfoTable.h"
#include "fuzz/FuzzTarget.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace quest_data_target {

// Longest input: a table of a few hundred quests.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    for (int mode : {QuestInfoTable::kLoadByRow, QuestInfoTable::kLoadWhole}) {
        QuestInfoTable table(nullptr);
        if (!table.LoadFromMemory(data, size, mode)) {
            if (table.GetCount() != 0 || table.GetByIndex(0) || table.GetErrorCode() == 0) {
                std::abort(); // a refused file must leave nothing behind
            }
            continue;
        }
        std::uint64_t sum = 0;
        std::size_t total = 4;
        for (std::uint32_t i = 0; i < table.GetCount(); ++i) {
            const QuestInfoRow* row = table.GetByIndex(i);
            if (!row) {
                std::abort();
            }
            for (std::size_t b = 0; b < QuestInfoRow::kFixedSize; ++b) {
                sum += row->Data()[b];
            }
            for (std::string_view text : {row->GetTextA(), row->GetTextB(), row->GetTextC()}) {
                for (char c : text) {
                    sum += static_cast<unsigned char>(c);
                }
            }
            total += row->GetTotalSize();
        }
        if (total > size) {
            std::abort(); // rows claim more bytes than the file has
        }
        // The quest rules over every row: statuses, NPC lists and marks.
        CQuest quest(&table);
        quest.ReserveRecords(static_cast<std::int32_t>(table.GetCount()));
        for (std::uint32_t i = 0; i < table.GetCount(); ++i) {
            const std::uint16_t id = table.GetByIndex(i)->GetQuestId();
            quest.StartQuest(id);
            sum += quest.GetQuestStatus(id);
            quest.OnMobKilled(static_cast<std::uint16_t>(i), id);
        }
        quest.RefreshAllStatuses();
        for (std::uint16_t npc : {0, 1, 0xFFFF}) {
            quest.BuildNpcQuestList(npc);
            NpcQuestEntry entry;
            entry.m_usNpcId = npc;
            quest.SelectNpcQuestMark(entry, 6, 10);
        }
        (void)sum;
    }
    return 0;
}

} // namespace quest_data_target
