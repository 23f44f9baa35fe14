// The inventory's slot icons: every icon joins the list of slot icons while it lives, and
// the game screen finds the item under the mouse only in a shown, undimmed slot, with the
// slot's right edge and top (where the enchant-gem tooltip stands).

#include "windows/items/InvWin.h"

#include "client/ServiceHooks.h"
#include "data/ItemFactory.h"
#include "game/GameServices.h"
#include "tests/ui/IconTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The fixture places one slot icon holding an item inside a parent window, and the tests change
// one condition at a time: mouse target, shown, dimmed, item. The lookup is static and works on
// the shared list of living icons, first called directly and then through the hook that the game
// screen uses.
constexpr std::uint16_t kDemoItem = 105;

class InvWinTest : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        m_pkParent = Make("InventoryWin", 100, 200, 300, 300);
        m_pkSlot = InvWin::New(40, 10, 7, m_pkParent);
        ASSERT_NE(m_pkSlot, nullptr);
        m_spItem = ItemFactory::CreateById(kDemoItem);
        ASSERT_NE(m_spItem, nullptr);
        m_pkSlot->SetItem(m_spItem, true);
        m_pkSlot->SetSlotShown(true);
    }
    void TearDown() override {
        // The manager must not keep a mouse-over pointer to a window that the base teardown is
        // about to remove.
        m_kMgr.SetMouseOverWin(nullptr);
        GetGameServices() = GameServices();
        m_spItem = nullptr;
        IconTest::TearDown();
    }

    RkWin* m_pkParent = nullptr;
    InvWin* m_pkSlot = nullptr;
    NiPointer<Item> m_spItem;
};

TEST_F(InvWinTest, SlotIconsJoinTheListForTheirLife) {
    EXPECT_EQ(m_pkSlot->GetSlotIndex(), 7);
    EXPECT_EQ(m_pkSlot->GetLocationKind(), InvWin::kBagKind);
    // This is a reference to the live list, so the later checks see icons join and leave without
    // fetching it again.
    const auto& icons = InvWin::GetSlotIcons();
    ASSERT_EQ(std::count(icons.begin(), icons.end(), m_pkSlot), 1);
    InvWin* other = InvWin::New(80, 10, 8, m_pkParent);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(icons.size(), 2u);
    m_kMgr.Destroy(other);
    // Destroy only queues the request; the icon leaves the list once the requests are processed.
    // After that, other may be compared but no longer dereferenced.
    m_kMgr.ProcessRequests();
    EXPECT_EQ(std::count(icons.begin(), icons.end(), other), 0)
        << "a destroyed icon leaves the list";
}

TEST_F(InvWinTest, HoveredItemOnlyInAShownUndimmedSlot) {
    struct Case {
        const char* m_pcName;
        bool m_bOver;
        bool m_bShownSlot;
        bool m_bDimmed;
        bool m_bItem;
        bool m_bFound;
    };
    const Case cases[] = {
        {"shown slot under the mouse", true, true, false, true, true},
        {"mouse elsewhere", false, true, false, true, false},
        {"slot of another page", true, false, false, true, false},
        {"dimmed slot", true, true, true, true, false},
        {"empty slot", true, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        // In the "elsewhere" case the mouse is over the parent, which shows that being over the
        // surrounding window is not enough.
        m_kMgr.SetMouseOverWin(c.m_bOver ? static_cast<RkWin*>(m_pkSlot) : m_pkParent);
        m_pkSlot->SetSlotShown(c.m_bShownSlot);
        m_pkSlot->SetSlotDimmed(c.m_bDimmed);
        m_pkSlot->SetItem(c.m_bItem ? m_spItem.Get() : nullptr, true);
        // No slot edge here can be -1, so a value left at -1 proves that a failed lookup does not
        // touch the output.
        std::int32_t right = -1;
        std::int32_t top = -1;
        Item* found = InvWin::FindHoveredItem(right, top);
        EXPECT_EQ(found, c.m_bFound ? m_spItem.Get() : nullptr);
        if (c.m_bFound) {
            std::int32_t x = 0;
            std::int32_t y = 0;
            m_pkSlot->GetScreenPos(x, y);
            // The right edge is the slot's screen x plus its width of 32; an x of 140 gives 172.
            EXPECT_EQ(right, x + 32);
            EXPECT_EQ(top, y);
        } else {
            EXPECT_EQ(right, -1) << "nothing written";
        }
    }
}

TEST_F(InvWinTest, TheGameScreensHookAsksTheSlots) {
    InstallGameServiceHooks();
    // The hook stays valid through the test, because the services are replaced only in TearDown.
    const auto& hovered = GetGameServices().m_kHoveredSlotItem;
    ASSERT_TRUE(hovered);
    m_kMgr.SetMouseOverWin(m_pkSlot);
    std::int32_t right = 0;
    std::int32_t top = 0;
    EXPECT_EQ(hovered(right, top), m_spItem.Get());
    // Dimming after the first call shows that the hook looks at the slot's state anew each time.
    m_pkSlot->SetSlotDimmed(true);
    EXPECT_EQ(hovered(right, top), nullptr);
}

} // namespace
