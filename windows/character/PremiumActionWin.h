#pragma once
// The premium action window: the 42 premium action items of the character (location kind
// 15). A right click uses slot N (8/103 with N), a press drags the item (source kind 21),
// and a premium item dropped on another premium slot asks the server to move it (12/11).
// It shares its place with the action window; its first tab leads back there.

#include "ui/DropContents.h"
#include "ui/ItemIcon.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>

class ActionWin;
class IDirectMessenger;
class Item;
class RkWinSpr;

class PremiumActionIcon : public ItemIcon {
public:
    static PremiumActionIcon* New(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent);
    bool CreateSlot(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent);

    bool CanDropHere(RkWinDrop* pkDrag, std::int32_t x, std::int32_t y) override;
    std::int32_t GetSlot() const { return m_iSlot; }

private:
    std::int32_t m_iSlot = -1;
};

class PremiumActionWin : public RkWinFrame, public DropContents {
public:
    static constexpr int kSlotCount = 42;
    static constexpr std::int32_t kDragSourceKind = 21;
    enum Command : std::int32_t {
        CMD_ACTION_TAB = 3,
        CMD_SLOT_RIGHT = 5,
        CMD_SLOT = 6,
        CMD_HELP = 7,
    };

    ~PremiumActionWin() override;

    static PremiumActionWin* New(IDirectMessenger* pkOwner, ActionWin* pkActionWin);
    bool Create(IDirectMessenger* pkOwner);

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    // Slot N's item used: 8/103 with N, unless the character is busy.
    void UsePremiumAction(int iSlot);
    void SetSlotItem(int iSlot, Item* pkItem);

    PremiumActionIcon* GetSlot(int i) const { return i >= 0 && i < kSlotCount ? m_apSlots[static_cast<std::size_t>(i)] : nullptr; }
    RkWinDrop* GetDrag() { return &m_kDrag; }
    void SetActionWin(ActionWin* pkWin) { m_pkActionWin = pkWin; }

private:
    std::array<PremiumActionIcon*, kSlotCount> m_apSlots{};
    ActionWin* m_pkActionWin = nullptr;
    RkWinDrop m_kDrag;
};
