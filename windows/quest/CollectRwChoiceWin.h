#pragma once
// The reward choice: the items of one reward (at most five, centred in the room of five);
// the player picks one and OK claims it (49/16). OK needs a pick made since the window was
// last filled, so a refill never claims an item the player did not choose for this reward.

#include "ui/ItemIcon.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>

class GameFrameWork;
class RkWinBut;

// One reward item of the choice; the chosen one shows its mark.
class CollectRwChoiceInv : public ItemIcon {
public:
    static CollectRwChoiceInv* New(std::int32_t x, std::int32_t y, NiNode* pkParent);
    void SetChosen(bool bChosen);
    bool IsChosen() const { return m_bChosen; }
    void Update(float fTime) override;
    // The right button does nothing.
    void FireRightCommand() override {}

private:
    bool m_bChosen = false;
};

class CollectRwChoiceWin : public RkWinFrame {
public:
    static constexpr std::uint32_t kIcons = 5;
    enum Command : std::int32_t { CMD_OK = 0, CMD_CANCEL = 1, CMD_ICON = 2 };

    static CollectRwChoiceWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void SetReward(std::uint32_t uiRewardId, bool bOkEnabled);
    void Choose(std::uint32_t uiIndex);
    void Ok();
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    std::uint32_t GetRewardId() const { return m_uiRewardId; }
    bool HasChoice() const { return m_bChosen; }
    std::uint32_t GetChosenIndex() const { return m_uiChosen; }
    CollectRwChoiceInv* GetIcon(std::uint32_t i) const { return i < kIcons ? m_apkIcons[i] : nullptr; }
    RkWinBut* GetOkButton() const { return m_pkOk; }

private:
    GameFrameWork* Game() const;

    RkWinBut* m_pkOk = nullptr;
    std::array<CollectRwChoiceInv*, kIcons> m_apkIcons{};
    bool m_bChosen = false;
    std::uint32_t m_uiRewardId = 0;
    std::uint32_t m_uiChosen = 0;
    std::int32_t m_iFirstX = 0;
    std::int32_t m_iGap = 0;
};
