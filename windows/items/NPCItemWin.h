#pragma once
// The "NPC Item" window of the game screen: the goods of an NPC whose shop kind decides
// its tabs (14 the weapon-title shop, 3 the general shop with repurchases). The game
// screen makes it with the rest of its window set and goes on without it until its
// layout, controls and slots are built: until then its factory makes nothing.

#include "game/ItemWinViews.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>

class IDirectMessenger;

class NPCItemWin : public RkWinFrame, public INpcItemView {
public:
    static constexpr std::int32_t kGeneralShopKind = 3;
    static constexpr std::int32_t kGeneralTab = 2;

    static NPCItemWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    // The shop kind of the NPC: the first page of its first tab (the general list for a
    // general shop), shown anew.
    void SetShopKind(std::int32_t iKind) override {
        m_iPage = 0;
        m_iShopKind = iKind;
        m_iTab = iKind == kGeneralShopKind ? kGeneralTab : 0;
        ++m_uiRefreshCount;
    }
    // Tab group 0 (the title shop's tabs) or 1 (the general shop's) shown or hidden.
    void ShowTabGroup(std::int32_t iGroup, bool bShown) override {
        if (iGroup == 0 || iGroup == 1) {
            m_abGroupShown[static_cast<std::size_t>(iGroup)] = bShown;
        }
    }
    // The repurchase list comes with the general shop's slots.
    void TakeShopRecord(const std::uint8_t*, std::size_t) override {}
    std::int32_t GetShopKind() const { return m_iShopKind; }
    std::int32_t GetTab() const { return m_iTab; }
    std::int32_t GetPage() const { return m_iPage; }
    bool IsTabGroupShown(std::int32_t iGroup) const {
        return (iGroup == 0 || iGroup == 1) && m_abGroupShown[static_cast<std::size_t>(iGroup)];
    }
    std::uint32_t GetRefreshCount() const { return m_uiRefreshCount; }

private:
    std::int32_t m_iShopKind = 0;
    std::int32_t m_iTab = 0;
    std::int32_t m_iPage = 0;
    std::array<bool, 2> m_abGroupShown{};
    std::uint32_t m_uiRefreshCount = 0;
};
