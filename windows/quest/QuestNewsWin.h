#pragma once
// The "Quest News" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing.

#include "game/QuestWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;

class QuestNewsWin : public RkWinFrame, public IQuestNewsView {
public:
    static QuestNewsWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    // The quests the level opens are counted once the window's list is built; true when
    // a new one opened.
    bool RecomputeForLevel(std::uint8_t ucLevel) override {
        m_ucLevel = ucLevel;
        return false;
    }
    // The page is drawn once the window's pages are built.
    void SelectPage(std::int32_t iPage) override { m_iPage = iPage; }

private:
    std::uint8_t m_ucLevel = 0;
    std::int32_t m_iPage = 0;
};
