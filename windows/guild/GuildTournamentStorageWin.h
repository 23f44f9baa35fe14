#pragma once
// The guild tournament storage ("Game\GuildTStore.nif"): 36 slots of the tournament
// storage store and its money. The guild task holds it; until its layout and slot icons
// are built its factory makes nothing.

#include "ui/RkWinFrame.h"
#include "game/GuildWinViews.h"

#include <cstdint>

class IDirectMessenger;

class GuildTournamentStorageWin : public RkWinFrame, public IGuildTournamentStorageView {
public:
    static GuildTournamentStorageWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    // Every slot icon shows the store's item anew.
    void RefreshItems() override { ++m_uiRefreshCount; }
    std::uint32_t GetRefreshCount() const { return m_uiRefreshCount; }
    // The two guild storage values the guild task keeps.
    void SetValues(std::int32_t iFirst, std::int32_t iSecond) { (void)iFirst, (void)iSecond; }
    // The contents' values: the guild task keeps them and the window shows them.
    void TakeStorageValues(std::int32_t iFirst, std::int32_t iSecond) override;
    // The slot's icon emptied.
    void ClearSlot(std::uint8_t ucSlot) { (void)ucSlot; }

private:
    std::uint32_t m_uiRefreshCount = 0;
};
