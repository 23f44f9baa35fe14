// The quick-slot bar's and action window's left-overs on the demo data inside a game screen:
// a soul stone's seven-second shadow on the stone icons, a charged-action item that waits
// for its use before its action goes on the bar, and the dimming of the actions a mini
// house does not allow.

#include "windows/character/ActionWin.h"
#include "windows/character/PremiumActionWin.h"
#include "windows/character/ShortCut.h"
#include "windows/character/ShortCutIconWin.h"
#include "windows/character/ShortCutMgr.h"
#include "windows/character/ShortCutWin.h"

#include "app/GameFrameClock.h"
#include "data/ActionViewTable.h"
#include "data/ItemFactory.h"
#include "data/MiniHouseTables.h"
#include "game/ItemUseTask.h"
#include "tests/ui/InterfaceSoundRecorder.h"
#include "tests/windows/character/CharacterWinTestSupport.h"
#include "ui/ClockShadowWin.h"
#include "ui/DialogLayout.h"

#include <memory>

namespace {

// Checks how the quick-slot bar and the action window follow three events: a soul stone's use, a
// charged-action item dropped on the bar, and a mini house's limits. Shortcuts are put into the
// shared ShortCutMgr, and the bar shows them as icons. The bar and the action window are separate,
// so a stone or a house is announced to both. A charged drop takes two steps: the bar remembers
// the slot while the item's use runs, and PlaceChargedAction later fills it.
constexpr std::uint16_t kChargedActionItem = 127;
constexpr std::uint8_t kChargedActionId = 60;
// Basic action ids start at 40, so 48 belongs to place 8; the SP stone is the next id, 49, at
// place 9.
constexpr std::uint8_t kHpStoneAction = 48;
// These two emotes stand at places 0 and 2 of the action window's emote section.
constexpr std::uint8_t kBowAction = 20;
constexpr std::uint8_t kCheerAction = 22;

class BarStonesTest : public CharacterWinTest {
protected:
    void SetUp() override {
        CharacterWinTest::SetUp();
        ASSERT_TRUE(MiniHouseEmotionTab::Load("ResSystem\\MHEmotion.zrn"));
        // A manager that already exists is used as it is; the fixture owns, and later frees, only
        // one it made itself.
        if (!ShortCutMgr::GetInstance()) {
            m_pkShortCuts = std::make_unique<ShortCutMgr>();
        }
        m_pkBar = ShortCutWin::New(&m_kGame, 0, -1);
        ASSERT_NE(m_pkBar, nullptr);
        m_kMgr.Open(m_pkBar);
        m_pkBar->Show(true);
        m_pkActions = Win<ActionWin>(GameWinSlot::ActionWin);
        ASSERT_NE(m_pkActions, nullptr);
        g_fAppTime = 100.0f;
    }
    void TearDown() override {
        if (ShortCutMgr* pkMgr = ShortCutMgr::GetInstance()) {
            // Clearing comes first because a manager the fixture does not own outlives the test
            // and would carry its shortcuts into the next.
            pkMgr->ClearAll();
        }
        if (ItemUseTask* pkTask = ItemUseTask::FindInstance()) {
            // A use started by a drop can still be there after the test body, so its parent target
            // is dropped before the bar is destroyed.
            pkTask->SetParentTarget(nullptr);
        }
        // The bar goes before the manager whose shortcuts it shows.
        m_kMgr.Destroy(m_pkBar);
        m_pkShortCuts.reset();
        MiniHouseEmotionTab::ReleaseInstance();
        CharacterWinTest::TearDown();
    }
    static NiPointer<ShortCut> Action(std::uint8_t ucId, std::uint32_t uiIcon) {
        auto* pkAction = new ShortCutAction;
        pkAction->SetActionId(ucId);
        pkAction->SetIconIndex(uiIcon);
        return pkAction;
    }
    // A null icon counts as not shadowed, so a missing icon fails a true check instead of
    // crashing.
    static bool Shadowed(const IconWin* pkIcon) { return pkIcon && pkIcon->IsCoolTimeRunning(); }

    std::unique_ptr<ShortCutMgr> m_pkShortCuts;
    ShortCutWin* m_pkBar = nullptr;
    ActionWin* m_pkActions = nullptr;
};

TEST_F(BarStonesTest, ASoulStoneShadowsItsStoneIconsOnBarsAndActionWindowForSevenSeconds) {
    ShortCutMgr& kMgr = *ShortCutMgr::GetInstance();
    kMgr.SetShortCut(Action(kHpStoneAction, ActionWin::kHpStoneIndex), 0, false);
    kMgr.SetShortCut(Action(kHpStoneAction + 1, ActionWin::kSpStoneIndex), 1, false);
    // An ordinary action as a control: neither stone may shadow it.
    kMgr.SetShortCut(Action(40, 0), 2, false);
    m_pkBar->Refresh();
    // The game's soul-stone handler: the HP stone (0).
    m_pkBar->RefreshStoneIcons(0);
    m_pkActions->RefreshStoneIcons(0);
    EXPECT_TRUE(Shadowed(m_pkBar->GetIcon(0)));
    EXPECT_FALSE(Shadowed(m_pkBar->GetIcon(1))) << "the other stone";
    EXPECT_FALSE(Shadowed(m_pkBar->GetIcon(2))) << "another action";
    EXPECT_TRUE(Shadowed(m_pkActions->GetBasicIcon(ActionWin::kHpStoneIndex)));
    EXPECT_FALSE(Shadowed(m_pkActions->GetBasicIcon(ActionWin::kSpStoneIndex)));
    ClockShadowWin* pkShadow = m_pkBar->GetIcon(0)->GetCoolTimeShadow();
    ASSERT_NE(pkShadow, nullptr);
    EXPECT_FLOAT_EQ(pkShadow->GetTotal(), ShortCutWin::kStoneCoolSeconds);
    // The SP stone's.
    m_pkBar->RefreshStoneIcons(1);
    // The clock has not moved since the HP stone, so its shadows may still run; only the SP icons
    // are checked now.
    m_pkActions->RefreshStoneIcons(1);
    EXPECT_TRUE(Shadowed(m_pkBar->GetIcon(1)));
    EXPECT_TRUE(Shadowed(m_pkActions->GetBasicIcon(ActionWin::kSpStoneIndex)));
}

TEST_F(BarStonesTest, AChargedActionItemWaitsForItsUseBeforeItsActionGoesOnTheBar) {
    NiPointer<Item> spItem = ItemFactory::CreateById(kChargedActionItem);
    ASSERT_NE(spItem, nullptr);
    // The drop takes the charged path only for this item class, so the demo item must have it for
    // the cases below to mean anything.
    ASSERT_EQ(spItem->GetItemClass(), ShortCutWin::kChargedActionItemClass);
    DropContents kContents;
    kContents.m_iLocation = ShortCutWin::kSourceBag;
    kContents.m_iSlot = 4;
    kContents.m_iKind = DropContents::KIND_ITEM;
    kContents.m_pkItem = spItem;
    RkWinDrop kDrop;
    kDrop.m_pkContents = &kContents;
    ShortCutMgr& kMgr = *ShortCutMgr::GetInstance();

    struct Case {
        const char* m_pcName;
        // The index of the button pressed: 0 is yes, 1 is no.
        std::int32_t m_iAnswer; // -1: no box
        bool m_bRemembered;
        bool m_bPending;
    };
    // The order matters. The third drop starts while the second is still pending, and shows that a
    // new drop resets that state. It also leaves slot 6 remembered, which the placement after the
    // loop needs.
    const Case cases[] = {
        {"the box's no forgets the drop", 1, false, false},
        {"the box's yes leaves it pending", 0, true, true},
        {"no box: it waits", -1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        // False although the drop is taken up: the slot stays empty until the item has been used.
        EXPECT_FALSE(m_pkBar->DropOnSlot(kDrop, 6)) << "nothing placed yet";
        EXPECT_EQ(kMgr.GetShortCut(6), nullptr);
        ASSERT_NE(ItemUseTask::FindInstance(), nullptr) << "the item's use started";
        EXPECT_EQ(ItemUseTask::FindInstance()->GetItemSlot(), 4);
        // Before any answer the drop is remembered in every case; only a no takes that back.
        EXPECT_TRUE(m_pkBar->HasChargedDrop());
        if (c.m_iAnswer >= 0) {
            // The message carries the answer by address, so a local copy is passed instead of the
            // const case's field.
            std::int32_t iAnswer = c.m_iAnswer;
            m_pkBar->OnMessage(kDialogAnswerMessage, &iAnswer, nullptr);
        }
        EXPECT_EQ(m_pkBar->HasChargedDrop(), c.m_bRemembered);
        EXPECT_EQ(m_pkBar->IsChargedDropPending(), c.m_bPending);
    }

    // The item was used: its action (the row named like the item) fills slot 6.
    InterfaceSoundRecorder kSounds;
    // The slot is not an argument: it comes from the remembered drop. The 3 becomes the icon
    // index, and the item leads to action 60.
    m_pkBar->PlaceChargedAction(3, spItem);
    // The cast gives null for an empty slot and for a shortcut of another kind, so one assertion
    // covers both.
    const auto* pkAction = dynamic_cast<const ShortCutAction*>(kMgr.GetShortCut(6));
    ASSERT_NE(pkAction, nullptr);
    EXPECT_EQ(pkAction->GetActionId(), kChargedActionId);
    EXPECT_EQ(pkAction->GetIconIndex(), 3u);
    EXPECT_EQ(pkAction->GetKindWord(), 0u);
    EXPECT_EQ(kSounds.GetLastInterfaceSound(), 4u);
    // Placing uses up the remembered drop, so one use of the item fills one slot.
    EXPECT_FALSE(m_pkBar->HasChargedDrop());
    // Nothing remembered: a second call places nothing.
    kMgr.SetShortCut(nullptr, 6, false);
    // Slot 6 was emptied just before, so a null afterwards shows that this call placed nothing.
    m_pkBar->PlaceChargedAction(3, spItem);
    EXPECT_EQ(kMgr.GetShortCut(6), nullptr);
}

TEST_F(BarStonesTest, AMiniHouseDimsTheActionsItHasNoRowFor) {
    ShortCutMgr& kMgr = *ShortCutMgr::GetInstance();
    kMgr.SetShortCut(Action(kBowAction, 0), 0, false);
    kMgr.SetShortCut(Action(kCheerAction, 2), 1, false);
    m_pkBar->Refresh();
    struct Case {
        const char* m_pcName;
        bool m_bOn;
        std::int32_t m_iHouse;
        bool m_bBowEnabled;
        bool m_bCheerEnabled;
    };
    // With dimming on, an action stays enabled only if the house has a row for it: house 1 has one
    // for 20 but not for 22, while -1 and 7 match no row. The last case names house 1 again yet
    // enables both, so the flag outweighs the house. It follows a case that dimmed both, which
    // proves that the icons come back.
    const Case cases[] = {
        {"house 1 allows the bow", true, 1, true, false},
        {"no house: every action dimmed", true, -1, false, false},
        {"a house without rows", true, 7, false, false},
        {"off again", false, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        m_pkBar->DimActionsForMiniHouse(c.m_bOn, c.m_iHouse);
        m_pkActions->DimForMiniHouse(c.m_bOn, c.m_iHouse);
        EXPECT_EQ(m_pkBar->GetIcon(0)->IsEnabled(), c.m_bBowEnabled);
        EXPECT_EQ(m_pkBar->GetIcon(1)->IsEnabled(), c.m_bCheerEnabled);
        // The indices differ from the bar's: there the icons follow the slots filled above, 0 and
        // 1, here the emote places, 0 and 2.
        EXPECT_EQ(m_pkActions->GetEmoteIcon(0)->IsEnabled(), c.m_bBowEnabled);
        EXPECT_EQ(m_pkActions->GetEmoteIcon(2)->IsEnabled(), c.m_bCheerEnabled);
    }
    // The table itself is asked too, so a change in the demo rows shows up here and not only as a
    // wrongly dimmed icon.
    EXPECT_TRUE(FindMiniHouseEmotion(1, kBowAction));
    EXPECT_FALSE(FindMiniHouseEmotion(1, kCheerAction));
    // House 1's two rows and the demo chair's four furniture-menu rows (group 5).
    EXPECT_EQ(GetMiniHouseEmotionCount(), 6u);
}

} // namespace
