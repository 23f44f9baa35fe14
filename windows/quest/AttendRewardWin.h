#pragma once
// The message that an attendance reward arrived: a title and a line by the kind of reward
// (a weekly gift, the whole month, a number of days), the item's icon and name, and OK.

#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;
class Item;
class ItemIcon;
class RkWinText;

class AttendRewardWin : public RkWinFrame {
public:
    static constexpr std::int32_t CMD_OK = 0;
    static constexpr const char* kLayoutFile = "Game\\AttendMsg.nif";
    static constexpr std::uint32_t kOkSound = 49;
    static constexpr std::uint8_t kWholeMonthDays = 28;

    // Registered and built from its layout; null without it or its title node.
    static AttendRewardWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The reward of the id with the item shown; nothing without the item or the row.
    void SetReward(std::uint32_t uiId, Item* pkItem);
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    const char* GetTitleText() const;
    const char* GetMessageText() const;
    const char* GetItemNameText() const;
    ItemIcon* GetItemIcon() const { return m_pkIcon; }

private:
    RkWinText* m_pkTitle = nullptr;
    RkWinText* m_pkMessage = nullptr;
    ItemIcon* m_pkIcon = nullptr;
    RkWinText* m_pkItemName = nullptr;
};
