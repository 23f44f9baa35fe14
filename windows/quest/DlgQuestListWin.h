#pragma once
// The list of the quests an NPC offers, opened from the NPC dialogue's "more quests"
// button ("Game\QuestList.nif"). Ready quests come first, then available ones, then those
// in progress; within each, higher levels first. Choosing a row asks the NPC for that
// quest (17/15) and closes the list.

#include "ui/RkWinFrame.h"

#include <cstdint>
#include <string>
#include <vector>

class CQuest;
class SlideBar;
class SlideListWin;

class DlgQuestListWin : public RkWinFrame {
public:
    static constexpr const char* kLayoutFile = "Game\\QuestList.nif";
    static constexpr std::int32_t CMD_CHOOSE = 0;
    static constexpr std::int32_t CMD_SCROLL = 1;
    static constexpr std::int32_t CMD_CLOSE = 2;
    static constexpr std::int32_t CMD_HELP = 3;
    // Texts: the title (second table); the status words (first table).
    static constexpr std::uint32_t kTitleText2 = 0xF8FBDA5C;
    static constexpr std::uint32_t kAvailableText = 0x8988D7BA;
    static constexpr std::uint32_t kInProgressText = 0xA4FDEBBD;
    static constexpr std::uint32_t kReadyText = 0x859CC9CD;

    // One quest of the list while it is built and sorted.
    struct QuestListRow {
        std::uint16_t m_usQuestId = 0;
        std::string m_kName;
        std::int32_t m_iLevel = 0;
        std::uint32_t m_uiStatus = 0;
        std::uint8_t m_ucKind = 0;
        bool m_bStartItem = false;
        bool m_bPrerequisite = false;
        bool m_bRepeatable = false;
    };
    // The NPC's quests as rows (unsorted); empty when the list cannot be built.
    static std::vector<QuestListRow> BuildRows(CQuest& kQuests, std::uint16_t usNpcId);
    // The list's order (see the class comment): seven stable sorts, the last the primary.
    static void SortRows(std::vector<QuestListRow>& kRows);
    // "(level)  name  (status word)"; the status word is "." for a status without one.
    static std::string RowText(const QuestListRow& kRow);
    // The row colour by status: yellow available, cyan in progress, white otherwise.
    static void RowColour(std::uint32_t uiStatus, std::int32_t& r, std::int32_t& g, std::int32_t& b);

    // 17/15: the NPC is asked for the quest.
    static void SendQuestChoice(std::uint16_t usNpcId, std::uint16_t usQuestId);

    static DlgQuestListWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void SetNpcId(std::int32_t iNpcId) { m_iNpcId = iNpcId; }
    std::int32_t GetNpcId() const { return m_iNpcId; }
    // Refills the list with the NPC's quests; false when the NPC's list cannot be built.
    bool Fill();
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void Update(float fTime) override;

    SlideListWin* GetList() const { return m_pkList; }

private:
    void SyncBar();

    SlideListWin* m_pkList = nullptr;
    SlideBar* m_pkBar = nullptr;
    std::int32_t m_iNpcId = -1;
};
