#pragma once
// The random option recovery dialogue ("Game\MessageWin03.nif"): the inventory opens it
// (as the modal window) when an item with used re-rolls is picked in its recovery mode.
// It shows the item and lets the player choose how many re-rolls to give back, one
// "RandomOption_Recover" item each: from 1 up to the item's used re-rolls, starting at as
// many as the bag's recovery items allow. Ok sends 12/107 (bag slot, count); the answer
// (12/108, through the inventory) names the item on success and empties the dialogue.

#include "ui/RkWinFrame.h"

#include <cstdint>
#include <string>

class ForgeSlotInvWin;
class GameFrameWork;
class Item;
class RkWinText;

class RandomOptCountRecoverWin : public RkWinFrame {
public:
    static constexpr const char* kLayoutFile = "Game\\MessageWin03.nif";
    static constexpr const char* kRecoverItemName = "RandomOption_Recover";
    static constexpr std::int32_t CMD_PLUS = 10;
    static constexpr std::int32_t CMD_MINUS = 11;
    static constexpr std::int32_t CMD_OK = 12;
    static constexpr std::int32_t CMD_CANCEL = 13;

    // Registered and built; null without the layout or "Frame".
    static RandomOptCountRecoverWin* New(IDirectMessenger* pkOwner);
    virtual bool Create(IDirectMessenger* pkOwner);

    void OnClose() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void Update(float fTime) override;

    // The item of the bag slot: shown, its bag slot dimmed, the count as many as both the
    // used re-rolls and the recovery items allow.
    void SetItem(std::int32_t iBagSlot, Item* pkItem);
    // The icon emptied, the bag slot undimmed, every number 0.
    void Reset();
    void OnResult(bool bSucceeded);
    void Confirm();
    void Cancel();

    std::int32_t GetCount() const { return m_iCount; }
    std::int32_t GetMost() const { return m_iMost; }
    std::int32_t GetAvailable() const { return m_iAvailable; }
    std::string GetCountText() const;
    ForgeSlotInvWin* GetSlot() const { return m_pkSlot; }

private:
    GameFrameWork* Game() const;
    void WriteTexts();

    IDirectMessenger* m_pkOwner = nullptr;
    ForgeSlotInvWin* m_pkSlot = nullptr;
    RkWinText* m_pkCount = nullptr;
    RkWinText* m_pkText02 = nullptr;
    RkWinText* m_pkText03 = nullptr;
    std::uint16_t m_usLimit = 0;
    std::int32_t m_iMost = 0;
    std::int32_t m_iAvailable = 0;
    std::int32_t m_iCount = 0;
    bool m_bRedraw = false;
};
