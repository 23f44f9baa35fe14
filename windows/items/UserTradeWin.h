#pragma once
// The player trade window: the twelve slots and the money each side offers, the lock and
// trade buttons and the partner's lock and confirm lamps. It keeps no rules: it sends the
// player's steps and shows what the trade's messages stored in the game's trade slots
// (GameFrameWork::GetTradeSlots). Items appear in the own slots only when the server says
// where it put them.

#include "game/ItemWinViews.h"
#include "ui/RkWinFrame.h"

#include "ui/DropContents.h"

#include <array>
#include <cstdint>
#include <string>

class EditWin;
class GameFrameWork;
class IDirectMessenger;
class Item;
class RkWinBut;
class RkWinSpr;
class RkWinText;
class UserTradeInvWin;

// The own amount's four boxes clamped to the player's money (see UserTradeWin::Update):
// the fields in the order gem, gold, silver, copper, which of them were lowered, and the
// amount in copper.
struct TradeMoneyClamp {
    std::array<std::uint64_t, 4> m_aulFields{};
    std::array<bool, 4> m_abLowered{};
    std::uint64_t m_ulAmount = 0;

    bool AnyLowered() const { return m_abLowered[0] || m_abLowered[1] || m_abLowered[2] || m_abLowered[3]; }
};

class UserTradeWin : public RkWinFrame, public ITradeView {
public:
    static constexpr std::size_t kSlotCount = 12;
    static constexpr std::int32_t kMoneyChars = 3;
    // The amount goes to the server this long after it last changed.
    static constexpr float kMoneySendDelay = 0.7f;
    static constexpr std::int32_t kDragKind = 7;
    enum Command : std::int32_t {
        CMD_MONEY = 0,
        CMD_SLOT = 10,
        CMD_SLOT_RIGHT = 11,
        CMD_LOCK = 15,
        CMD_TRADE = 16,
        CMD_CANCEL = 17,
        CMD_CLOSE = 18,
        CMD_HELP = 19,
    };
    // TextData.
    static constexpr std::uint32_t kTitleText = 0xA7F8ECE9;
    static constexpr std::uint32_t kTradeLabelText = 0x2D37918E;
    static constexpr std::uint32_t kCancelLabelText = 0xE2E7EBF6;
    static constexpr std::uint32_t kMoneyLoweredText = 0xD4DAF036;
    static constexpr std::uint32_t kNoTradeRightText = 0xCCDE2219;
    static constexpr std::uint32_t kNoMoveText = 0x83A26BE7;
    static constexpr std::uint32_t kTermItemText = 0x9E948B81;
    static constexpr std::int32_t kPlayGuideStep = 146;

    ~UserTradeWin() override;

    // Registered and built from "Game\UserTrade.nif"; null without the layout, its frame,
    // "WinTitle" or "MyName".
    static UserTradeWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void SetNames(const char* pcOwn, const char* pcPartner) override;
    // The partner's amount in its four texts (gem, gold, silver, copper).
    void SetPartnerMoney(std::uint64_t ulMoney) override;
    // The own side may change its offer again: the lock button and the money boxes.
    void Unlock() override;
    // Cancels the trade (19/10) and closes the window.
    void Cancel();
    // Every slot icon shows what the trade holds in its slot now.
    void RefreshSlots() override;
    // A bag item dropped on an own empty slot: false (with the reason as a system message)
    // when refused, else 19/13 goes out.
    bool DropOnTradeSlot(const DropContents& kDrop);

    // Gem, gold, silver, copper as typed, clamped to the money (each field from gem down is
    // lowered to the player's count while the typed count is at least that count); an
    // amount still above the money (a lower field typed past its unit) is lowered to the
    // money itself.
    static TradeMoneyClamp ClampMoney(const std::array<std::uint64_t, 4>& aulTyped, std::uint64_t ulMoney);

    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnEditNotify(std::int32_t, std::intptr_t) override {}
    void OnOpen() override;
    void OnClose() override;

    GameFrameWork* Game() const;
    UserTradeInvWin* GetOwnSlot(std::size_t i) const { return i < kSlotCount ? m_apOwnSlots[i] : nullptr; }
    UserTradeInvWin* GetPartnerSlot(std::size_t i) const { return i < kSlotCount ? m_apPartnerSlots[i] : nullptr; }
    // Gem, gold, silver, copper.
    EditWin* GetMoneyBox(std::size_t i) const { return i < 4 ? m_apMoneyBoxes[i] : nullptr; }
    RkWinText* GetPartnerMoneyText(std::size_t i) const { return i < 4 ? m_apPartnerMoney[i] : nullptr; }
    RkWinText* GetOwnNameText() const { return m_pkOwnName; }
    RkWinText* GetPartnerNameText() const { return m_pkPartnerName; }
    RkWinBut* GetLockButton() const { return m_pkLockBut; }
    RkWinBut* GetTradeButton() const { return m_pkTradeBut; }
    RkWinSpr* GetPartnerLockSprite() const { return m_pkPartnerLock; }
    RkWinSpr* GetPartnerConfirmSprite() const { return m_pkPartnerConfirm; }
    bool IsTradeArmed() const { return m_bTradeArmed; }
    bool IsMoneyChanged() const { return m_bMoneyChanged; }
    std::uint64_t GetLastMoney() const { return m_ulLastMoney; }

private:
    bool OwnLocked() const;
    // Step 3 of the update: the boxes read, clamped (lowered fields written back and
    // announced); the amount.
    std::uint64_t ReadMoneyBoxes();
    void SetMoneyBoxesFocusable(bool bFocusable);
    void StartSlotDrag(std::size_t uiSlot);

    RkWinSpr* m_pkPartnerLock = nullptr;
    RkWinSpr* m_pkPartnerConfirm = nullptr;
    RkWinText* m_pkPartnerName = nullptr;
    RkWinText* m_pkOwnName = nullptr;
    RkWinBut* m_pkLockBut = nullptr;
    RkWinBut* m_pkTradeBut = nullptr;
    RkWinBut* m_pkCancelBut = nullptr;
    RkWinBut* m_pkCloseBut = nullptr;
    std::array<RkWinBut*, 4> m_apMoneyButs{};
    std::array<EditWin*, 4> m_apMoneyBoxes{};
    std::array<RkWinBut*, 4> m_apPartnerMoneyButs{};
    std::array<RkWinText*, 4> m_apPartnerMoney{};
    std::array<UserTradeInvWin*, kSlotCount> m_apPartnerSlots{};
    std::array<UserTradeInvWin*, kSlotCount> m_apOwnSlots{};
    RkWinDrop m_kDrag;
    DropContents m_kDragContents;
    bool m_bMoneyChanged = false;
    std::uint64_t m_ulLastMoney = 0;
    float m_fMoneySendTime = 0.0f;
    bool m_bTradeArmed = false;
};
