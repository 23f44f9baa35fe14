#pragma once
// The mini-house item window ("Game\MinihouseInv.nif"): eleven slots of the house's own
// items (the first holds the house item, whose picture the window shows) and twenty-four
// stored items. A right click on a stored item uses it (35/1 with the slot + 11); bag items
// dropped on the grids are handled by the bag, a stored item dropped on the house slot is
// used. The slots follow the item container's mini-house arrays (location kind 12: slots
// 0-10 the house's items, 11 on the stored ones) every frame.

#include "game/ItemWinViews.h"
#include "ui/ItemIcon.h"
#include "ui/RkWin.h"
#include "ui/RkWinFrame.h"
#include "ui/DropContents.h"

#include <array>
#include <cstdint>

class IDirectMessenger;
class RkWinSpr;
class MiniHouseInventoryWin;

// One slot of the window: a house slot (kind 8) or a stored one (kind 9), both read from
// the container's mini-house arrays.
class MiniHouseInvWin : public ItemIcon {
public:
    static constexpr std::int32_t kHouseKind = 8;
    static constexpr std::int32_t kStoredKind = 9;

    static MiniHouseInvWin* New(std::int32_t x, std::int32_t y, std::int32_t iSlot, MiniHouseInventoryWin* pkParent);
    bool CreateSlot(std::int32_t x, std::int32_t y, std::int32_t iSlot, MiniHouseInventoryWin* pkParent);

    std::int32_t GetSlotIndex() const { return m_iSlot; }
    std::int32_t GetKind() const { return m_iKind; }
    void SetKind(std::int32_t iKind) { m_iKind = iKind; }
    void SetVisible(bool bVisible) { m_bVisible = bVisible; }
    bool IsVisible() const { return m_bVisible; }
    void SetLocked(bool bLocked) { m_bLocked = bLocked; }
    // The container's item of the slot (the location index counts the house slots first).
    Item* ContainerItem() const;

    void Update(float fTime) override;
    bool CanDropHere(RkWinDrop* pkDrag, std::int32_t x, std::int32_t y) override;
    void ShowTooltip() override;
    void FireCommand() override;
    void FireRightCommand() override;

private:
    MiniHouseInventoryWin* m_pkOwner = nullptr;
    std::int32_t m_iSlot = -1;
    std::int32_t m_iKind = kStoredKind;
    bool m_bVisible = false;
    bool m_bLocked = false;
};

class MiniHouseInventoryWin : public RkWinFrame, public IMiniHouseInventoryView {
public:
    static constexpr const char* kLayoutFile = "Game\\MinihouseInv.nif";
    enum Command : std::int32_t {
        CMD_STORED_LEFT = 3,
        CMD_STORED_RIGHT = 4,
        CMD_HOUSE_LEFT = 5,
        CMD_HOUSE_RIGHT = 6,
        CMD_PAGE_BACK = 8,
        CMD_PAGE_NEXT = 9,
        CMD_HELP = 14,
    };
    static constexpr std::int32_t kHouseSlots = 11;
    static constexpr std::int32_t kStoredSlots = 24;
    static constexpr std::int32_t kDragPayload = 10;
    static constexpr std::uint32_t kTitleText = 0x96F8F4F0; // main table
    static constexpr const char* kMushroomName = "House_MushRoom";
    static constexpr const char* kDefaultPicture = "mushroom";
    // The main character's states in which nothing is used (resting, a private store).
    static constexpr std::int32_t kBusyStateA = 4;
    static constexpr std::int32_t kBusyStateB = 5;

    ~MiniHouseInventoryWin() override;
    static MiniHouseInventoryWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The framework's item messages: slots 0-10 the house's items, 11 on the stored ones.
    // A house slot left empty while a "House_MushRoom" is stored uses that one.
    void SetSlotItem(std::int32_t iKind, Item* pkItem, std::int32_t iIndex) override;
    void ShowPage(std::int32_t iPage);
    // A stored slot's item used (35/1 with slot + 11), unless the character is busy or a
    // drag is going on.
    void UseStored(std::int32_t iSlot);
    // The picture of the house item's row (MiniHouse.zrn by the item's index name).
    void FollowHouseItem();

    MiniHouseInvWin* GetHouseSlot(std::int32_t i) const;
    MiniHouseInvWin* GetStoredSlot(std::int32_t i) const;
    std::int32_t GetPage() const { return m_iPage; }
    std::int32_t GetPictureItem() const { return m_iPictureItem; }
    const RkWinDrop& GetDrag() const { return m_kDrag; }

    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

private:
    void BeginDrag(std::int32_t iSlot);

    std::array<MiniHouseInvWin*, kHouseSlots> m_apHouse{};
    std::array<MiniHouseInvWin*, kStoredSlots> m_apStored{};
    DropContents m_kDragContents;
    RkWinDrop m_kDrag;
    std::int32_t m_iPage = 0;
    RkWinSpr* m_pkPicture = nullptr;
    std::int32_t m_iPictureItem = -1;
};
