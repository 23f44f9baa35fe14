#pragma once
// The player store window: one window for the four uses of a player store. In mode 1 (own
// sell store) and mode 3 (own buy store) the player sets the store up (items in the slots,
// a price per piece, in a buy store a wanted count), names it and opens it; while it is
// open the window shows what the store has earned. In mode 0 (another player's sell store)
// and mode 2 (another player's buy store) it shows that store's wares with their prices;
// a right click on a ware buys it (one piece at once, more through the quantity dialog).
//
// The game framework keeps the store itself (its mode, slots, prices, counts, title and
// open state, GameFrameWork::GetPrivateStore) and sends the requests; the window draws it
// and turns the player's clicks into the framework's operations.

#include "game/ItemWinViews.h"
#include "ui/RkWinFrame.h"

#include "app/IntervalTimer.h"

#include <array>
#include <cstdint>
#include <string>

class EditWin;
class GameFrameWork;
class IDirectMessenger;
class PrivateStoreInvWin;
class RkWinBut;
class RkWinSpr;
class RkWinText;

class PrivateStoreWin : public RkWinFrame, public IPrivateStoreView {
public:
    static constexpr std::size_t kSlotCount = 20;
    // Slots shown before the usable count is known.
    static constexpr std::size_t kFirstShownSlots = 5;
    static constexpr std::int32_t kTitleChars = 29;
    enum Command : std::int32_t {
        CMD_MONEY_BUTTON = 0,
        CMD_BUY_COUNT = 4,         // quantity dialog: pieces to buy from a sell store
        CMD_WANTED_COUNT = 5,      // quantity dialog: wanted count in the own buy store
        CMD_SLOT = 10,             // press on a slot (data: the slot)
        CMD_SLOT_RIGHT = 11,       // right click on a slot (data: the slot)
        CMD_MAIN = 12,             // open / close the own store, or refresh the shown one
        CMD_CANCEL = 13,
        CMD_CLOSE = 14,
        CMD_SELL_PRICE = 15,       // money dialog: price per piece in the own sell store
        CMD_SELL_PRICE_CANCEL = 16,
        CMD_BUY_PRICE = 17,        // money dialog: price per piece in the own buy store
        CMD_BUY_PRICE_CANCEL = 18,
        CMD_HELP = 19,
    };
    // Quantity dialog kinds (its answer comes back as the command of the same number).
    static constexpr std::int32_t kBuyCountKind = CMD_BUY_COUNT;
    static constexpr std::int32_t kWantedCountKind = CMD_WANTED_COUNT;

    // TextData.
    static constexpr std::uint32_t kSellTitleText = 0xF5D4F4D7;
    static constexpr std::uint32_t kBuyTitleText = 0xA9E104C6;
    static constexpr std::uint32_t kStoreNameText = 0x48443B44;
    static constexpr std::uint32_t kSellListText = 0xE3F7DDDB;
    static constexpr std::uint32_t kBuyListText = 0xEEF50750;
    static constexpr std::uint32_t kPriceMyText = 0x4D427C91;
    static constexpr std::uint32_t kMyMoneyText = 0x3C969088;
    static constexpr std::uint32_t kOpenLabelText = 0x385F4540;
    static constexpr std::uint32_t kRefreshLabelText = 0xDC41502D;
    static constexpr std::uint32_t kCancelLabelText = 0x4D364F8E;
    static constexpr std::uint32_t kQuantityText = 0x37494293;
    static constexpr std::uint32_t kSellPriceCaption = 0x9B9A90D3;
    static constexpr std::uint32_t kSellPriceMessage = 0x3B609389;
    static constexpr std::uint32_t kBuyPriceCaption = 0x8CAB9C90;
    static constexpr std::uint32_t kBuyPriceMessage = 0x90A2F2E2;
    static constexpr std::uint32_t kNoMoneyText = 0x304F413D;
    static constexpr std::uint32_t kRefusedDropText = 0x83A26BE7;
    // TextData2.
    static constexpr std::uint32_t kSellNameHint2 = 0x65A68581;
    static constexpr std::uint32_t kBuyNameHint2 = 0xAAE2DED2;
    static constexpr std::uint32_t kStoreGoneText2 = 0x3D836EA9;
    static constexpr std::uint32_t kSlotTipText2 = 0x614D7B88;
    static constexpr std::uint32_t kCloseLabelText2 = 0xEEC4C250;
    static constexpr std::uint32_t kReopenLabelText2 = 0x31240238;

    ~PrivateStoreWin() override;

    // Registered and built from "Game\PrivateStore.nif"; null without interface texture 4,
    // the layout or one of its required nodes.
    static PrivateStoreWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The mode's captions, labels and slots (the framework's store takes the mode).
    void SetMode(std::uint8_t ucMode);
    // Every slot icon emptied.
    void ClearSlots();
    // The open state of the own store (modes 1 and 3 only).
    void ApplyOpenState(bool bOpen) override;
    // Slots the own store may use (at most 20).
    void SetSlotCount(std::size_t uiCount);
    // The framework's store drawn again: mode, title and every slot.
    void Redraw() override;
    // A bag item put on a store slot while the own store is set up: false (with the reason
    // as a system message) when refused, else the item stands in the slot and the price
    // (sell store) or wanted count (buy store) is asked.
    bool DropOnStoreSlot(std::uint32_t uiBagSlot, std::size_t uiStoreSlot);

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnEditNotify(std::int32_t, std::intptr_t) override {}
    void OnOpen() override;
    void OnClose() override;
    void Update(float fTime) override;

    PrivateStoreInvWin* GetSlot(std::size_t uiSlot) const {
        return uiSlot < kSlotCount ? m_apSlots[uiSlot] : nullptr;
    }
    // A slot's background: shown while the slot is in use in the mode.
    RkWinSpr* GetSlotBack(std::size_t uiSlot) const {
        return uiSlot < kSlotCount ? m_apSlotBacks[uiSlot] : nullptr;
    }
    RkWinText* GetTitleText() const { return m_pkTitle; }
    RkWinText* GetListText() const { return m_pkListText; }
    RkWinText* GetPriceMyText() const { return m_pkPriceMy; }
    RkWinText* GetGoneText() const { return m_pkGoneText; }
    RkWinText* GetMainLabel() const { return m_pkMainLabel; }
    RkWinBut* GetMainButton() const { return m_pkMainBut; }
    EditWin* GetNameBox() const { return m_pkNameBox; }
    RkWinText* GetMoneyText(std::size_t i) const { return i < 4 ? m_apMoneyTexts[i] : nullptr; }
    bool IsNameEditable() const { return m_bNameEditable; }
    bool IsStoreOpenShown() const { return m_bOpen; }
    std::int32_t GetSelectedSlot() const { return m_iSelected; }
    std::size_t GetSlotCount() const { return m_uiSlotCount; }

private:
    GameFrameWork* Game() const;
    void SetNameEditable(bool bEditable);
    bool IsOwnMode() const;
    // The four money texts: gem, gold, silver and copper of the amount.
    void ShowMoney(std::uint64_t ulAmount);
    void ShowSlotsFor(std::uint8_t ucMode);
    // The selected slot's item leaves it: its bag slot is free again, price and count 0.
    void EmptySelectedSlot();
    void DrawSlot(std::size_t uiSlot);
    void PressMain();
    void RightClickSlot(std::size_t uiSlot);
    void AskPrice(std::int32_t iOk, std::int32_t iCancel, std::uint32_t uiCaption, std::uint32_t uiMessage);
    void TakeBuyPrice(std::uint64_t ulPrice);

    RkWinText* m_pkTitle = nullptr;
    RkWinText* m_pkNameLabel = nullptr;
    EditWin* m_pkNameBox = nullptr;
    std::array<PrivateStoreInvWin*, kSlotCount> m_apSlots{};
    std::array<RkWinSpr*, kSlotCount> m_apSlotBacks{};
    RkWinText* m_pkListText = nullptr;
    RkWinText* m_pkGoneText = nullptr;
    RkWinText* m_pkPriceMy = nullptr;
    RkWinBut* m_pkMainBut = nullptr;
    RkWinText* m_pkMainLabel = nullptr;
    RkWinBut* m_pkCancelBut = nullptr;
    RkWinBut* m_pkCloseBut = nullptr;
    std::array<RkWinBut*, 4> m_apMoneyButs{};
    std::array<RkWinText*, 4> m_apMoneyTexts{};
    IntervalTimer m_kRefreshTimer;
    IntervalTimer m_kButtonTimer;
    bool m_bOpen = false;
    bool m_bNameEditable = false;
    bool m_bMainDisabled = false;
    std::int32_t m_iSelected = -1;
    std::size_t m_uiSlotCount = kFirstShownSlots;
    std::uint64_t m_ulMoneyAtOpen = 0;
};
