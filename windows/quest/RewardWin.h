#pragma once
// The rewards of a quest: up to ten that the player always gets and up to ten of which the
// player picks one. An embedded panel: the quest window shows it below its description
// and the quest start item window borrows it while it is open. It sends nothing itself;
// whoever hands the quest in reads the pick.

#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>

class IDirectMessenger;
class QuestInfoRow;
class RewardInvWin;
class RkWinSpr;
class RkWinText;

class RewardWin : public RkWinFrame {
public:
    static constexpr const char* kLayoutFile = "Game\\RewardWin.nif";
    static constexpr std::size_t kIconCount = 10;
    static constexpr std::int32_t CMD_SELECT = 10;
    static constexpr std::int32_t CMD_SELECT_RIGHT = 11;
    static constexpr std::uint32_t kRewardText = 0x3D403A6E;
    static constexpr std::uint32_t kSelectText = 0x1F483544;

    static RewardWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // Empties the icons and fills them with the quest's rewards in entry order: the always
    // given into the fixed icons, the others into the selectable ones. An item id that
    // makes no item ends the filling there.
    void ShowQuestReward(std::int32_t iQuest);
    // Empties all twenty icons.
    void Clear();
    // Whether a click picks a selectable reward; marks the selectable icons.
    void SetSelectionEnabled(bool bEnabled);
    // Shows or hides the selectable part: its caption, icons and boxes.
    void ShowSelectableRewards(bool bShown);
    // The entry index (0-11) of the picked reward: the n-th selectable entry of the quest
    // for the n-th pick; -1 without a pick or without the quest's row.
    std::int32_t GetSelectedRewardIndex() const;

    // As the child of a window: at the left edge of the window's list `kAbove`, the bottom
    // 8 pixels below the list's, not movable.
    void PlaceUnder(const RkWin& kAbove);

    // Whether one of the quest's entries is to choose from.
    static bool HasSelectableReward(std::int32_t iQuest);
    // The item rewards the quest gives: every item not to choose from, and one more when an
    // item is among those to choose from.
    static std::int32_t CountRewardItems(std::int32_t iQuest);

    std::int32_t GetQuest() const { return m_iQuest; }
    bool HasSelectable() const { return m_bHasSelectable; }
    bool IsSelectionEnabled() const { return m_bSelectionEnabled; }
    std::int32_t GetSelection() const { return m_iSelection; }
    RewardInvWin* GetFixedIcon(std::size_t i) const { return i < kIconCount ? m_apFixed[i] : nullptr; }
    RewardInvWin* GetSelectableIcon(std::size_t i) const { return i < kIconCount ? m_apSelectable[i] : nullptr; }

    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

private:
    std::array<RewardInvWin*, kIconCount> m_apFixed{};
    std::array<RewardInvWin*, kIconCount> m_apSelectable{};
    std::array<RkWinSpr*, kIconCount> m_apSelectBoxes{};
    RkWinText* m_pkSelectText = nullptr;
    std::int32_t m_iQuest = -1;
    bool m_bHasSelectable = false;
    bool m_bSelectionEnabled = false;
    std::int32_t m_iSelection = -1;
};
