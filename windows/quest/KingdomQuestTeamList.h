#pragma once
// The participant lists of a kingdom quest with two teams ("Game\NPCKDQuest_TeamSelect.nif"):
// the blue team's list and the red team's side by side, a button to join each team and a
// mark on the own team. The kingdom-quest window makes it hidden beside itself.

#include "windows/quest/KingdomQuestListBase.h"

#include <array>

class KingdomQuestTeamList : public KingdomQuestListBase, public IKingdomQuestTeamView {
public:
    static constexpr const char* kLayoutFile = "Game\\NPCKDQuest_TeamSelect.nif";
    static constexpr std::int32_t CMD_CLOSE = 0;
    static constexpr std::int32_t CMD_BAR0 = 1;
    static constexpr std::int32_t CMD_RED = 2;
    static constexpr std::int32_t CMD_ROW0 = 3;
    static constexpr std::int32_t CMD_BAR1 = 4;
    static constexpr std::int32_t CMD_BLUE = 5;
    static constexpr std::int32_t CMD_ROW1 = 6;
    static constexpr std::int32_t CMD_REFRESH = 7;
    static constexpr std::int32_t CMD_SORT = 8;
    static constexpr std::uint32_t kRedLabel = 0xb90a33ff;  // TextData3
    static constexpr std::uint32_t kBlueLabel = 0xb848380a; // TextData3
    // The framework message that opens the short player menu for the chosen name.
    static constexpr std::int32_t kNameMenuMessage = 129;

    static KingdomQuestTeamList* New(RkWin* pkParent, std::int32_t fx, std::int32_t fy);
    bool Create(RkWin* pkParent, std::int32_t fx, std::int32_t fy);

    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // Both lists emptied, both marks hidden.
    void Clear() override;
    // A participant record: team 1 to list 0, team 0 to list 1, other teams nowhere; the
    // own character first in its list, its team marked.
    void AddPlayer(const std::uint8_t* pucRecord) override;
    // The named participant's row moves to the team's list (level and class kept); a name
    // in neither list changes nothing.
    void MovePlayer(const char* pcName, std::uint8_t ucTeam);
    void MoveMember(const CharName& kName, std::uint8_t ucTeam) override;
    // Team 0 marks red, 1 blue, others neither.
    void ShowTeamMark(std::int32_t iTeam) override;
    // Values 0-2 sort list 0 by that column, 3-5 list 1.
    void ToggleSort(std::int32_t iValue);
    void OnPlayerChosen(std::int32_t iList);

    SlideListWin* GetList(std::int32_t iList) const { return m_apLists[iList == 0 ? 0 : 1]; }
    RkWinSpr* GetRedMark() const { return m_pkRedMark; }
    RkWinSpr* GetBlueMark() const { return m_pkBlueMark; }

protected:
    std::vector<SlideListWin*> Lists() const override { return {m_apLists[0], m_apLists[1]}; }

private:
    std::array<SlideListWin*, 2> m_apLists{};
    RkWinSpr* m_pkRedMark = nullptr;
    RkWinSpr* m_pkBlueMark = nullptr;
    std::array<bool, 6> m_abSortDescending{};
};
