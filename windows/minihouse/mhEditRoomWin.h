#pragma once
// The mini house's edit page ("Game\MiniHomeEdit.nif"), tab 2 of the house's pages, for the
// owner: the four furniture stores (item location kinds 3, 13, 14 and 16, 98 slots each,
// two store pages of 49), a drag moving a piece to another slot of the same store (12/11),
// a right click opening the framework's furniture menu, the repair pick, and the embedded
// web view over "Panel02" (no address: an empty panel).

#include "game/MiniHouseWinViews.h"
#include "ui/DropContents.h"
#include "ui/RkWin.h"
#include "ui/RkWinFrame.h"
#include "windows/items/InvWin.h"
#include "windows/minihouse/MiniHousePage.h"

#include <array>
#include <cstdint>

class ColumnBut;
class IDirectMessenger;
class InvTabButWin;
class RkWinSpr;
class mhEditRoomWin;

// One store slot's icon on the edit page.
class mhItemInvIconWin : public InvWin {
public:
    static constexpr std::int32_t kLeftCommand = 11;
    static constexpr std::int32_t kRightCommand = 12;

    static mhItemInvIconWin* New(std::int32_t x, std::int32_t y, std::int32_t iStoreSlot, mhEditRoomWin* pkEdit);
    bool Create(std::int32_t x, std::int32_t y, std::int32_t iStoreSlot, mhEditRoomWin* pkEdit);

    std::int32_t GetStoreSlot() const { return GetSlotIndex(); }
    // The icon belongs to the store page on show.
    void SetOnStorePage(bool bActive) { SetSlotShown(bActive); }
    bool IsOnStorePage() const { return IsSlotShown(); }
    // The store's item of the slot; dimmed while the piece stands in the room.
    void Update(float fTime) override;
    bool CanDropHere(RkWinDrop* pkDrag, std::int32_t x, std::int32_t y) override;
    // In repair mode a press on the icon picks its piece to repair.
    void ShowTooltip() override;
    void FireCommand() override;
    void FireRightCommand() override;

private:
    mhEditRoomWin* m_pkEdit = nullptr;
};

class mhEditRoomWin : public RkWinFrame, public IEditRoomView, public IMiniHouseTabView {
public:
    static constexpr const char* kLayoutFile = "Game\\MiniHomeEdit.nif";
    enum Command : std::int32_t {
        CMD_STORE_FIRST = 13, // .. 16
        CMD_PAGE_FIRST = 17,
        CMD_PAGE_SECOND = 18,
        CMD_CLOSE = 19,
        CMD_HELP = 20,
    };
    static constexpr std::int32_t kOwnTab = 2;
    static constexpr int kStoreCount = 4;
    static constexpr std::int32_t kStoreSlots = 98;
    static constexpr std::int32_t kPageSlots = 49;
    static constexpr std::int32_t kIconCount = kStoreCount * kStoreSlots;
    static constexpr std::array<std::int32_t, kStoreCount> kStoreKinds = {3, 13, 14, 16};
    // A drag's payload type names its store: 14 + the store's index.
    static constexpr std::int32_t kFirstPayload = 14;
    static constexpr std::uint32_t kMovingText = 0x01275B71; // second table
    static constexpr const char* kRepairingText = "수리 중 사용불가LL\n";
    // The furniture record: bit 16 of the first word marks a piece standing in the room,
    // its object id follows.
    static constexpr std::size_t kObjectIdAt = 3;
    static constexpr std::uint8_t kPlacedBit = 0x01; // of record byte 2

    ~mhEditRoomWin() override;
    static mhEditRoomWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The store of the kind (3, 13, 14 or 16; others ignored) on its page 0..1.
    void SelectStore(std::int32_t iKind, std::int32_t iPage);
    void SelectStorePage(std::int32_t iPage);
    void ShowInventory(bool bShow);
    // The icon of the current store's slot; null when it shows no item.
    mhItemInvIconWin* GetIcon(std::int32_t iStoreSlot) const;
    mhItemInvIconWin* GetIconAt(std::int32_t iIndex) const;
    static std::int32_t IconIndex(std::int32_t iKind, std::int32_t iStoreSlot);
    void PickUpItem(std::int32_t iKind, std::int32_t iStoreSlot);
    void OpenFurnitureMenu(std::int32_t iStoreSlot);
    // A drop of this page's drag on the slot: 12/11 within one store; true when sent.
    bool MoveItem(const DropContents& kPayload, std::int32_t iStoreSlot);
    bool SelectRepairTarget(bool bOpen, std::uint16_t usObjectId);
    void OpenWebView(const void* pvKey);

    // Furniture record fields.
    static bool IsPlaced(const Item& kItem);
    static std::uint16_t ObjectIdOf(const Item& kItem);
    // Whether the room is moving a piece or picking one to repair.
    static bool IsMovingPiece();
    static bool IsRepairing();

    void RestoreEditRoom() override { m_kWebView.Restore(*this); }
    MiniHouseEditItem GetEditItem() const override;
    void SelectTab() override { m_kPage.PressOwnTab(true); }

    static std::int32_t GetCurrentKind() { return ms_iCurrentKind; }
    static std::int32_t GetCurrentPage() { return ms_iCurrentPage; }
    const RkWinDrop& GetDrag() const { return m_kDrag; }
    const MiniHouseWebView& GetWebView() const { return m_kWebView; }
    ColumnBut* GetStoreTab(int iStore) const;
    RkWin* GetPageButton(std::int32_t iPage, bool bOn) const;
    MiniHousePage& GetPage() { return m_kPage; }

    void OnOpen() override;
    void OnClose() override;
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

private:
    void SetStoreTab(int iStore);
    // The room refuses: a piece being moved, or repair mode (with their messages).
    bool RoomRefuses();
    void ShowSystemText(const char* pcText);

    static std::int32_t ms_iCurrentKind;
    static std::int32_t ms_iCurrentPage;

    MiniHousePage m_kPage;
    std::array<ColumnBut*, kStoreCount> m_apStoreTabs{};
    std::array<RkWin*, 2> m_apPageOn{};
    std::array<InvTabButWin*, 2> m_apPageDisabled{};
    RkWinSpr* m_pkStorePanel = nullptr;
    std::array<mhItemInvIconWin*, kIconCount> m_apIcons{};
    std::array<RkWinSpr*, kPageSlots> m_apBackdrops{};
    DropContents m_kDragContents;
    RkWinDrop m_kDrag;
    mhItemInvIconWin* m_pkMenuIcon = nullptr;
    std::uint16_t m_usMenuLocation = 0;
    MiniHouseWebView m_kWebView;
};
