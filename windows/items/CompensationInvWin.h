#pragma once
// The compensation side inventory: the items the server gives the player, one page of 24
// at a time (12/45 fills the container's compensation array, location kind 2). A right
// click moves an item into the first free bag slot (12/11).

#include "ui/ItemIcon.h"
#include "windows/items/SideInventoryWin.h"

#include <array>
#include <cstdint>

// One compensation item: the container's compensation item at its index.
class CompensationItemIcon : public ItemIcon {
public:
    static CompensationItemIcon* New(std::int32_t x, std::int32_t y, std::int32_t iIndex, NiNode* pkParent);

    std::int32_t GetIndex() const { return m_iIndex; }
    // The command and the right command carry the index.
    void FireCommand() override;
    void FireRightCommand() override;

private:
    std::int32_t m_iIndex = 0;
};

class CompensationInvWin : public SideInventoryWin {
public:
    static constexpr std::int32_t kMoveCommand = 5;
    static constexpr std::uint32_t kRefreshMessage = 49;
    static constexpr std::uint32_t kBagFullText = 0x91a8cdce;
    // A text for the owner chain to show as a system line.
    static constexpr std::uint32_t kTextMessage = 25;

    static CompensationInvWin* New();
    bool Create();

    // Every icon shows the container's compensation item at its index.
    void Refresh();
    // 12/44 with the page, and the page number shown.
    void RequestPage() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;
    // Nothing is dropped on the compensation items.
    bool CanDropHere(RkWinDrop*, std::int32_t, std::int32_t) override { return false; }

    CompensationItemIcon* GetIcon(std::int32_t n) const {
        return n >= 0 && n < kIcons ? m_apIcons[static_cast<std::size_t>(n)] : nullptr;
    }

private:
    void MoveToBag(std::int32_t iIndex);

    std::array<CompensationItemIcon*, kIcons> m_apIcons{};
};
