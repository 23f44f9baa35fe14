#pragma once
// The client's one quest manager: the quest model over the quest tables of the data folder
// ("QuestDialog.zrn" for the names, "QuestData.zrn" for the quests), answering the model's
// player queries from the own character. Whatever asks about quests reaches them through
// GetInstance. The NPC quest markers ask it which marker an NPC shows. Main thread only.

#include "data/CDataReader.h"
#include "data/CQuest.h"
#include "data/QuestInfoTable.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class GameFrameWork;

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

    // The in-game framework links itself at its start and unlinks at its stop; while no
    // framework is linked the announcements and system messages are skipped.
    void SetFrameWork(GameFrameWork* pkGame) { m_pkGame = pkGame; }
    GameFrameWork* GetFrameWork() const { return m_pkGame; }

    // The two refresh flags. The quest-changed flag is the NPC quest marks' stale flag
    // (the character manager clears it after choosing the marks again); the quest-window
    // flag is cleared by the quest window after it rebuilt its list.
    static void NoteQuestChanged();
    static bool IsQuestChanged();
    static void SetQuestWinChanged(bool bChanged) { ms_bQuestWinChanged = bChanged; }
    static bool IsQuestWinChanged() { return ms_bQuestWinChanged; }

    // The selectable reward the player picked for a quest, kept until the finish report
    // reads it; Take gives -1 when none is stored and forgets the stored one.
    void StoreRewardChoice(std::uint16_t usQuest, std::int32_t iIndex) { m_kRewardChoices[usQuest] = iIndex; }
    std::int32_t TakeRewardChoice(std::uint16_t usQuest);

    // "name count/target percent%": the percent is 0 unless both numbers are nonzero.
    static std::string FormatProgress(std::string_view kName, std::uint32_t uiCount, std::uint32_t uiTarget);
    // The name a kill objective shows for a monster: 0 the MobInfo name, 1-4 the
    // alternative names of its MobViewInfo row; empty when a row or the selector is missing.
    static std::string MobNameBySelector(std::uint16_t usMob, std::uint8_t ucSelector);
    // The system-message lines of the rewards a finished quest shows: the fixed ones and
    // the selectable one at `iChoice` (-1 shows none of the selectable ones).
    static std::vector<std::string> RewardLines(const QuestInfoRow& row, std::int32_t iChoice);
    // One reward entry (12 bytes) as its line; empty for a type without a line.
    static std::string RewardLine(const std::uint8_t* pucEntry);

    void SendQuestRequest(std::uint16_t usCode) override;
    void OnMobKillProgress(std::uint16_t questId, std::uint16_t mobId, std::uint8_t count,
                           std::uint8_t goalCount) override;
    void OnQuestChanged(std::uint16_t questId, std::uint8_t level, std::uint8_t goalLevel) override;
    void OnItemProgress(std::uint16_t questId, std::uint16_t itemId, std::uint16_t count,
                        std::uint16_t goalCount) override;
    void OnQuestListChanged(std::uint16_t questId, std::uint16_t itemId, std::uint16_t count,
                            std::uint16_t goalCount) override;
    void OnLocationReached(std::uint16_t questId, std::uint16_t mapId) override;
    void GetTriggerMgr(std::uint16_t questId, std::uint16_t npcId) override;
    void OnRaceGoalReached(std::uint16_t questId, std::uint8_t race) override;
    void OnClassGoalReached(std::uint16_t questId, std::uint8_t classId) override;
    void OnTimerTick(std::uint16_t questId, std::uint16_t value, std::uint16_t limit) override;
    void OnQuestCompletable(QuestRecord& record, const QuestInfoRow& row) override;
    void OnQuestStatus7(QuestRecord& record, const QuestInfoRow& row) override;
    void OnQuestIncomplete(QuestRecord& record, const QuestInfoRow& row) override;
    // The finish report: the system messages of the quest and its rewards, then the
    // finish time taken from the server's calendar (when one was received).
    void OnQuestMessage(QuestRecord& record, const QuestInfoRow& row) override;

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

    void ShowProgress(const std::string& kText);
    void ShowSystemText(const std::string& kText);

    CDataReader m_kDialog;
    QuestInfoTable m_kTable;
    bool m_bLoaded = false;
    std::map<std::uint16_t, std::int32_t> m_kRewardChoices;
    GameFrameWork* m_pkGame = nullptr;
    static inline bool ms_bQuestWinChanged = false;
};
