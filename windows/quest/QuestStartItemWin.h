#pragma once
// The quest an item starts: opened when the player uses such an item from the bag, it
// describes the quest and lets the player take it on the spot (17/20) or put it away.

#include "game/QuestWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>

class GameFrameWork;
class IDirectMessenger;
class RewardWin;
class RkWinBut;
class SlideBar;
class SlideListWin;

class QuestStartItemWin : public RkWinFrame, public IQuestStartItemView {
public:
    static constexpr const char* kLayoutFile = "Game\\QuestWin_QuickStart.nif";
    static constexpr std::int32_t CMD_CLOSE = 0;
    static constexpr std::int32_t CMD_SCROLL = 1;
    static constexpr std::int32_t CMD_ACCEPT = 2;
    static constexpr std::int32_t CMD_HELP = 3;
    static constexpr std::uint32_t kTitleText = 0xA6A69872;
    static constexpr std::uint32_t kAcceptText = 0xDD03DFE0;
    static constexpr std::uint32_t kDismissText = 0x9AE7FBE7;
    static constexpr std::int32_t kBarShift = 18;

    static QuestStartItemWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // Every quest the item starts that the player may take now (status 4, 5 or 9), in
    // table order, is shown in turn (the last stays); the bag closes and this window comes
    // to the front. False when the item starts none.
    bool ShowItemQuests(std::uint16_t usItem) override;

    // The description from its first row, no scrolling.
    void ResetScroll();
    // Borrows the quest window's reward window (a hidden child under the description until
    // the description is scrolled to its end) and shows the quest's description (empty for
    // a quest without a row) and rewards.
    void SetQuest(std::int32_t iQuest);
    std::int32_t GetQuest() const { return m_iQuest; }
    SlideListWin* GetDescription() const { return m_pkDesc; }
    // The borrowed reward window; null while the quest window has it.
    RewardWin* GetBorrowedRewardWin() const { return m_pkReward; }

    void OnOpen() override;
    // However the window closes, the reward window goes back to the quest window.
    void OnClose() override;
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

private:
    void CloseWindow();
    void ReturnRewardWin();

    SlideListWin* m_pkDesc = nullptr;
    SlideBar* m_pkBar = nullptr;
    RkWinBut* m_pkAccept = nullptr;
    RewardWin* m_pkReward = nullptr;
    std::int32_t m_iQuest = -1;
};
