#pragma once
// The client's one quest manager: the quest model over the quest tables of the data folder
// ("QuestDialog.zrn" for the names, "QuestData.zrn" for the quests), answering the model's
// player queries from the own character. Whatever asks about quests reaches them through
// GetInstance. The NPC quest markers ask it which marker an NPC shows. Main thread only.

#include "data/CDataReader.h"
#include "data/CQuest.h"
#include "data/QuestInfoTable.h"

#include <cstdint>

class CClientQuest : public CQuest {
public:
    static constexpr const char* kDialogPath = "ResSystem\\QuestDialog.zrn";
    static constexpr const char* kQuestPath = "ResSystem\\QuestData.zrn";

    // The marker an NPC shows: its kind (the quest status it stands for, 0 none), the
    // quest row it stands for (null when none) and that quest's minimum level (-1 none).
    struct NpcMarker {
        std::int32_t m_iKind = 0;
        const QuestInfoRow* m_pkQuest = nullptr;
        std::int32_t m_iLevel = -1;
    };

    // The manager, its tables loaded on first use; null while either table cannot be
    // loaded (each later call tries again).
    static CClientQuest* GetInstance();
    // Forgets the tables and the records: the next GetInstance loads the tables again
    // (another data folder).
    static void Unload();

    // Derives the status of every quest record again (level, items and class change).
    void RefreshQuestStates() { RefreshAllStatuses(); }
    // The marker of the NPC for a player of `level`: the best status of the NPC's quests,
    // the `preferred` status taken only while nothing better was found. The last argument
    // is not used.
    NpcMarker FindNpcMarker(std::uint16_t npcId, std::int32_t preferred, std::int32_t level, std::int32_t unused);

    std::uint8_t GetPlayerLevel() override;
    // The count of the item over the bag's slots (at most 0xFFFF).
    std::uint16_t GetItemCount(std::uint16_t itemId) override;
    std::uint8_t GetPlayerRace() override;
    std::uint8_t GetPlayerClass() override;
    std::uint8_t GetPlayerGender() override;

private:
    CClientQuest();
    static CClientQuest& Manager();
    bool LoadTables();

    CDataReader m_kDialog;
    QuestInfoTable m_kTable;
    bool m_bLoaded = false;
};
