#pragma once
// One reward of a quest as a 32 x 32 icon: an item shows its own picture, an amount, money
// and a value the menu icons' pictures. A left or right click posts the icon's command
// with its slot index to the reward window; the tooltip is the item information window,
// written for the kind of reward.

#include "data/Item.h"
#include "ui/ItemIcon.h"

#include <cstdint>
#include <optional>

// A reward as the reward icons hold it.
struct RewardInvItem {
    enum Kind : std::int32_t { kAmount = 0, kMoney = 1, kItem = 2, kValue = 4 };

    std::int32_t m_iKind = kAmount;
    NiPointer<Item> m_spItem;    // kItem
    std::uint64_t m_ulMoney = 0; // kMoney
    std::int64_t m_llAmount = 0; // kAmount
    std::int32_t m_iValue = 0;   // kValue
};

class RewardInvWin : public ItemIcon {
public:
    // Cells of the menu icon "VarItem000" for the rewards that are not items.
    static constexpr const char* kRewardIcons = "VarItem000";
    static constexpr std::int32_t kAmountCell = 9;
    static constexpr std::int32_t kMoneyCell = 10;
    static constexpr std::int32_t kValueCell = 22;

    // Registered and created at (x, y) under the parent node with its slot index, empty;
    // null when it cannot be made.
    static RewardInvWin* New(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent);
    bool CreateSlot(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent);

    // Shows the reward (shown and enabled); none clears the picture, hides and disables it.
    void SetReward(std::optional<RewardInvItem> kReward);
    const std::optional<RewardInvItem>& GetReward() const { return m_kReward; }
    std::int32_t GetSlotIndex() const { return m_iSlot; }
    // The selection highlight: shown only while the icon holds a reward.
    void ShowSelection(bool bSelected);
    bool IsSelectionShown() const { return m_bSelected; }

    void ShowTooltip() override;

private:
    std::optional<RewardInvItem> m_kReward;
    std::int32_t m_iSlot = -1;
    bool m_bSelected = false;
};
