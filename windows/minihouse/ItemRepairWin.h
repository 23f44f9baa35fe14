#pragma once
// The costume repair dialog ("Game\MyHomeRepairKit.nif"): a repair kit used from the bag
// gives its slot and repair amount, the item chosen in the inventory (a costume weapon of
// class 26 or a costume shield of class 37) gives its durability; OK asks the zone server to
// repair it (12/53 for a weapon, 12/100 for a shield), after a question when the kit would
// repair more than the item lacks. ItemRepairTask ends the flow with the server's reply.

#include "data/Item.h"
#include "game/ItemRepairTargetView.h"
#include "game/ItemWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;
class ItemIcon;
class MsgBox;
class RkWinText;

class ItemRepairWin : public RkWinFrame, public IItemRepairView, public IItemRepairTargetView {
public:
    static constexpr const char* kLayoutFile = "Game\\MyHomeRepairKit.nif";
    enum Command : std::int32_t { CMD_CLOSE = 11, CMD_OK = 12, CMD_CANCEL = 13 };
    static constexpr std::uint32_t kAnswerMessage = 27;
    static constexpr std::uint8_t kWeaponClass = 26;
    static constexpr std::uint8_t kShieldClass = 37;
    static constexpr std::uint32_t kRepairKitKind = 27;
    static constexpr std::uint32_t kItemDepartment = 12;
    static constexpr std::uint32_t kWeaponRequest = 53;
    static constexpr std::uint32_t kShieldRequest = 100;
    static constexpr std::int32_t kPicking = 2;
    // TextData2.
    static constexpr std::uint32_t kCancelText = 0x6EE2F3B5;
    static constexpr std::uint32_t kFinishText = 0x2F2F8D8C;
    static constexpr std::uint32_t kFullText = 0x1D603E91;
    static constexpr std::uint32_t kWaitingText = 0x075F1A1C;
    static constexpr std::uint32_t kAskText = 0xD8461A2B;

    ~ItemRepairWin() override;
    // Registered and built from its layout; null without the layout, "Frame" or "WinTitle".
    static ItemRepairWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The item at an inventory location: equipment (kind 8) below 30, bag (kind 9) below
    // 144; null otherwise.
    static Item* ItemAt(std::uint16_t usLocation);
    // Costume durability (0 for an item that is no costume piece) and setting it.
    static bool IsCostume(const Item* pkItem);
    static std::uint32_t GetDurability(const Item* pkItem);
    static std::uint32_t GetMaxDurability(const Item* pkItem);
    static void SetDurability(Item* pkItem, std::uint32_t uiValue);

    // The kit in the bag slot: its repair amount from its charged-effect row of kind 27.
    void SetKit(std::int32_t iSlot);
    void SetTarget(std::uint16_t usLocation) override;
    // OK: the full and waiting checks, then the question or the request.
    void Repair();
    // Back to idle: the item-use state ended, icons undimmed, the inventory reopened, the
    // cancel (or finished) text shown, every value cleared, the dialog closed.
    void Cancel();
    void Finish();
    void CancelAndClose();

    // The item-use task gives the kit's slot; picking while a kit waits for its item.
    void TakeRepairSlot(std::int32_t iSlot) override { SetKit(iSlot); }
    std::int32_t GetPickMode() const override { return m_spKit && !m_spTarget ? kPicking : 0; }
    void CancelPick() override { Cancel(); }

    void OnOpen() override;
    void OnClose() override {}
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    bool IsSent() const { return m_bSent; }
    Item* GetKit() const { return m_spKit; }
    Item* GetTarget() const { return m_spTarget; }
    std::uint16_t GetTargetLocation() const { return m_usTarget; }
    std::uint16_t GetAmount() const { return m_usAmount; }
    std::uint32_t GetCurrent() const { return m_uiCurrent; }
    std::uint16_t GetMaximum() const { return m_usMaximum; }
    MsgBox* GetQuestion() const { return m_pkBox; }
    RkWinText* GetAmountField() const { return m_pkAmount; }
    RkWinText* GetDurabilityField() const { return m_pkDurability; }
    ItemIcon* GetIcon() const { return m_pkIcon; }

private:
    void Reset(std::uint32_t uiText);
    void SendRequest();

    bool m_bSent = false;
    NiPointer<Item> m_spKit;
    NiPointer<Item> m_spTarget;
    std::uint8_t m_ucKitSlot = 0;
    std::uint16_t m_usTarget = 0;
    std::uint16_t m_usAmount = 0;
    std::uint32_t m_uiCurrent = 0;
    std::uint16_t m_usMaximum = 0;
    MsgBox* m_pkBox = nullptr;
    RkWinText* m_pkAmount = nullptr;
    RkWinText* m_pkDurability = nullptr;
    ItemIcon* m_pkIcon = nullptr;
};
