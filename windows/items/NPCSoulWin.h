#pragma once
// The NPC soul-stone shop ("Game\NPCSoul.nif"): two buy buttons, HP stones and SP stones,
// with the price and the carrying limit the server sent with the shop-open message (15/5).
// A left click buys one; a right click buys one, or with the left Ctrl key held the most
// that the limit and the money allow, or with the left Shift key held asks for the count
// (at most that many) in the quantity dialog. The client checks money and limit first.

#include "ui/RkWinBut.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>

class GameFrameWork;
class IDirectMessenger;

// One buy button of the soul-stone shop: data 0 HP, 1 SP; its tooltip is the soul-stone
// information window.
class NPCSoulInvWin : public RkWinLRBut {
public:
    static NPCSoulInvWin* New(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                              std::int32_t iKind);
    std::int32_t GetKind() const { return m_iKind; }
    void ShowTooltip() override;

private:
    std::int32_t m_iKind = -1;
};

class NPCSoulWin : public RkWinFrame {
public:
    enum Kind : std::int32_t { KIND_HP = 0, KIND_SP = 1 };
    enum Command : std::int32_t {
        CMD_BUY_ONE = 0,   // left click (data: the kind)
        CMD_BUY_MORE = 1,  // right click (data: the kind)
        CMD_POWER = 2,     // "PwrSoulNor": no action
        CMD_PREV_PAGE = 5, // no action
        CMD_NEXT_PAGE = 6, // no action
        CMD_CLOSE = 8,
        CMD_HP_AMOUNT = 9,  // the quantity dialog's answer for HP stones (data: the count)
        CMD_SP_AMOUNT = 10, // the same for SP stones
        CMD_HELP = 11,
    };
    static constexpr std::uint32_t kTitleText = 0xA5998A9A;
    static constexpr std::uint32_t kPowerTipText = 0xA7F7F6F2;
    static constexpr std::uint32_t kNoMoneyText = 0x3A4F4135;
    static constexpr std::uint32_t kLimitText = 0x640400E3;
    static constexpr std::uint32_t kHPAmountCaption = 0xEDCBFCE1;
    static constexpr std::uint32_t kSPAmountCaption = 0xEDD6FCE1;

    ~NPCSoulWin() override;

    // Registered and built from "Game\NPCSoul.nif"; null without the layout, "WinTitle",
    // the two stone pictures or the first two slots.
    static NPCSoulWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // The carrying limit and the price of one stone of the kind (15/5's record); false
    // without a record.
    static bool GetStoneTerms(std::int32_t iKind, std::uint32_t& uiLimit, std::uint32_t& uiPrice);
    // 20/1 (HP) or 20/2 (SP) with the count; nothing for 0. A count beyond 16 bits is sent
    // as 65,535 rather than cut to its low bits.
    static void SendBuy(GameFrameWork& kGame, std::int32_t iKind, std::uint64_t ulCount);

    NPCSoulInvWin* GetButton(std::int32_t iKind) const {
        return iKind == KIND_HP || iKind == KIND_SP ? m_apButtons[static_cast<std::size_t>(iKind)] : nullptr;
    }

private:
    GameFrameWork* Game() const;
    void Buy(std::int32_t iKind, bool bMore);

    std::array<NPCSoulInvWin*, 2> m_apButtons{};
};
