#pragma once
// The participant list of a kingdom quest without teams ("Game\NPCKDQuest_TeamNone.nif"):
// one list of level, class and name beside the kingdom-quest window, which makes it hidden
// and shows it on its player-list button.

#include "windows/quest/KingdomQuestListBase.h"

#include <array>

class KingdomQuestPlayerListWin : public KingdomQuestListBase {
public:
    static constexpr const char* kLayoutFile = "Game\\NPCKDQuest_TeamNone.nif";
    static constexpr std::int32_t CMD_CLOSE = 0;
    static constexpr std::int32_t CMD_BAR = 1;
    static constexpr std::int32_t CMD_REFRESH = 2;
    static constexpr std::int32_t CMD_SORT = 3;
    static constexpr std::int32_t CMD_ROW = 4;
    // The framework message that opens the player menu for the chosen name.
    static constexpr std::int32_t kNameMenuMessage = 127;

    // Made under the parent window, beside it (less the parent's layout origin fx, fy);
    // hidden. Null when the layout or a node it needs is missing.
    static KingdomQuestPlayerListWin* New(RkWin* pkParent, std::int32_t fx, std::int32_t fy);
    bool Create(RkWin* pkParent, std::int32_t fx, std::int32_t fy);

    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    void Clear() override;
    // A participant (a 23-byte record of the list answer); the own character goes first.
    void AddPlayer(const std::uint8_t* pucRecord) override;
    void ToggleSort(std::int32_t iColumn);
    void OnPlayerChosen();

    SlideListWin* GetList() const { return m_pkList; }

protected:
    std::vector<SlideListWin*> Lists() const override { return {m_pkList}; }

private:
    SlideListWin* m_pkList = nullptr;
    std::array<bool, 3> m_abSortDescending{};
};
