#pragma once
// The quest tracker: the quests being done (statuses 6, 7 and 8), where the monsters they
// need live (the links the map windows draw), the monster groups named by the objectives,
// and the progress texts of a quest and of a hovered monster. Rows are borrowed from the
// client quest manager's table; counters are read from the records when a text is built.

#include "data/DataRow.h"

#include <cstdint>
#include <string>
#include <vector>

class CClientQuest;
class QuestInfoRow;

class QuestHelperMgr {
public:
    // One place of a monster a tracked quest needs (no place: the row is empty).
    struct QuestMC {
        const QuestInfoRow* m_pkQuest = nullptr;
        DataRow m_kPlace;
    };
    struct ProgressQuestMobGroup {
        std::uint16_t m_usQuest = 0;
        std::uint16_t m_usMob = 0;
        std::string m_kGroupName;
    };

    static QuestHelperMgr* GetInstance();
    static void DestroyInstance();

    // Tracks every quest of the table in status 6, 7 or 8, in table order.
    void Rebuild();
    // Tracks the quest (on start); an id without a row changes nothing.
    void AddQuest(std::uint16_t usQuest);
    // Forgets the first tracked entry of the quest and all of its links and groups.
    void RemoveQuest(std::uint16_t usQuest);
    void Clear();
    const QuestInfoRow* FindQuest(std::uint16_t usQuest) const;
    // Whether a link of the quest exists (the map can show where to go).
    bool HasLinksOf(std::uint16_t usQuest) const;
    // Every objective of the quest met (status 8).
    static bool IsQuestDone(std::uint16_t usQuest);

    static bool SkipsFirstObjective(const QuestInfoRow& row);
    static bool QuestNeedsMob(const QuestInfoRow& row, std::uint16_t usMob);
    static bool QuestStillNeedsMob(const QuestInfoRow& row, std::uint16_t usMob);

    // The text operations append to `kText`.
    static void AppendTitle(const QuestInfoRow& row, std::string& kText);
    static void AppendLevelLine(const QuestInfoRow& row, std::string& kText);
    static void AppendObjectiveLines(const QuestInfoRow& row, std::string& kText, std::uint16_t usKey, bool bFilter);
    static void AppendItemLines(const QuestInfoRow& row, std::string& kText, std::uint32_t uiItem, bool bFilter);
    static void AppendPositionLine(const QuestInfoRow& row, std::string& kText);
    // The line of objective j or item objective j alone (no line feed); empty when the
    // objective is unused or gives no line.
    static std::string ObjectiveLine(const QuestInfoRow& row, std::size_t j);
    static std::string ItemLine(const QuestInfoRow& row, std::size_t j);
    // The monster of the quest's first drop entry that yields the item; 0xFFFF for none.
    static std::uint16_t ItemSourceMob(const QuestInfoRow& row, std::uint16_t usItem);
    static bool AppendMobQuestText(std::uint16_t usKey, const QuestInfoRow& row, std::string& kText);
    // The whole text of one quest; it becomes the text buffer.
    const std::string& BuildQuestText(const QuestInfoRow& row, std::uint16_t usKey);
    // The tooltip text of a hovered monster (handle, id); rebuilt only for another handle.
    const std::string& BuildMobTooltip(std::uint16_t usHandle, std::uint16_t usMob);
    const std::string& GetText() const { return m_kText; }
    void ClearText() { m_kText.clear(); }
    // The next monster tooltip is built anew, whichever monster it is for.
    void ForgetHoveredMob() { m_iLastHandle = -1; }

    const std::vector<const QuestInfoRow*>& GetTracked() const { return m_kTracked; }
    const std::vector<ProgressQuestMobGroup>& GetGroups() const { return m_kGroups; }
    // The process-wide links, in the order they were made.
    static const std::vector<QuestMC>& GetLinks();

    // Drop entries of a quest row: count at 192, 32-byte entries from 196.
    static constexpr std::size_t kDropCountAt = 192;
    static constexpr std::size_t kDropsAt = 196;
    static constexpr std::size_t kDropBytes = 32;
    static constexpr std::size_t kMaxDrops = 10;
    static std::size_t DropCount(const QuestInfoRow& row);

private:
    void Track(const QuestInfoRow& row);
    void LinkQuestMobs(const QuestInfoRow& row);
    void AddMobCoordinates(const QuestInfoRow& row, std::uint16_t usMob);
    void AddMobGroups(const QuestInfoRow& row);
    const ProgressQuestMobGroup* FindMobGroupName(std::uint16_t usQuest, std::string_view kName) const;

    std::vector<const QuestInfoRow*> m_kTracked;
    std::vector<ProgressQuestMobGroup> m_kGroups;
    std::string m_kText;
    std::int32_t m_iLastHandle = -1;
};
