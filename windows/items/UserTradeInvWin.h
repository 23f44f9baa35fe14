#pragma once
// One slot icon of the player trade window: which of the twelve slots it shows and whose
// side (1 own, 0 partner). Its update follows the trade's slots; a press and a right click
// post the slot's commands with the slot index to the trade window (the button's own
// command data); an own empty slot
// takes a bag item dropped on it (the server chooses where the item lands).

#include "ui/ItemIcon.h"

#include <cstdint>

class UserTradeInvWin : public ItemIcon {
public:
    static constexpr std::int32_t kPartnerSide = 0;
    static constexpr std::int32_t kOwnSide = 1;

    UserTradeInvWin() = default;
    ~UserTradeInvWin() override = default;

    // Registered and created as an icon at (x, y) under the parent node; null when it
    // cannot be made.
    static UserTradeInvWin* New(std::int32_t x, std::int32_t y, std::int32_t iSlot, std::int32_t iSide,
                                NiNode* pkParent);
    virtual bool CreateSlot(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent);

    std::int32_t GetSlotIndex() const { return m_iSlot; }
    std::int32_t GetSide() const { return m_iSide; }
    void SetSide(std::int32_t iSide) { m_iSide = iSide; }

    // The icon shows the item the trade holds in its slot now.
    void ShowTradeItem();
    void Update(float fTime) override;
    void ShowTooltip() override;
    bool CanDropHere(RkWinDrop* pkDrag, std::int32_t x, std::int32_t y) override;

private:
    // The item the trade holds in this slot now (own or partner side).
    Item* TradeItem() const;

    std::int32_t m_iSlot = -1;
    std::int32_t m_iSide = kOwnSide;
};
