#pragma once
// The expedition's members listed for the leader to name the loot master: a click on a
// name sends 44/58 with it (nothing when it already is the loot master) and closes the
// list. The rows are rebuilt every frame, the loot master's in yellow; the clicked name is
// kept across the rebuilds, so the row stays selected until the click is handled.

#include "data/CharName.h"
#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;
class SlideBar;
class SlideListWin;

class ExpeditionLootSelectWin : public RkWinFrame {
public:
    static constexpr const char* kLayoutFile = "Game\\RaidRootSelect.nif";
    enum Command : std::int32_t { CMD_CLOSE = 0, CMD_SCROLL = 3, CMD_ROW = 4 };

    static ExpeditionLootSelectWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // The rows again from the expedition model.
    void RebuildList();
    // The bar's range from the rows, the list from the bar's place.
    void ScrollList();

    SlideListWin* GetList() const { return m_pMemberList; }
    const CharName& GetSelectedName() const { return m_kSelectedName; }

private:
    SlideBar* m_pSlideBar = nullptr;
    SlideListWin* m_pMemberList = nullptr;
    CharName m_kSelectedName{};
};
