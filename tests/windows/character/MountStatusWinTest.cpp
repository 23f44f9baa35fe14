// The mount status windows on the demo data inside a game screen: the riding pet's row
// (name, faces, maximum, feed) and the mover's (grade, speed, hunger maximum), the hunger
// gauge with its caps and faces, the two seconds of the eating face, the fold by a right
// click on the portrait, and the feed dropped on either window.

#include "windows/character/FeedMoverWin.h"
#include "windows/character/RidePetWin.h"

#include "actors/Mover.h"
#include "actors/PortraitCache.h"
#include "data/ActorTables.h"
#include "data/CheckedFormat.h"
#include "data/Item.h"
#include "data/ItemFactory.h"
#include "data/ItemInfoTab.h"
#include "game/ItemUseTask.h"
#include "game/ITask.h"
#include "tests/windows/character/CharacterWinTestSupport.h"
#include "ui/DropContents.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinBar.h"
#include "ui/RkWinSpr.h"
#include "ui/UIUtil.h"

#include <string>

namespace {

// The wolf and the cart are both 1 but never meet: one goes to SetRiding, the other to SetMover,
// and each is looked up in a table of its own.
constexpr std::uint16_t kWolf = 1;    // the riding wolf: eats "DemoFeed", hunger up to 100
constexpr std::uint16_t kCub = 2;     // the wolf cub: takes no feed ("-")
constexpr std::uint32_t kCart = 1;    // the demo mover: "DemoFeed", up to 120, speed 6.5
constexpr std::uint16_t kFeed = 122;  // "DemoFeed", item class 22
constexpr std::uint16_t kOat = 254;   // "DemoOat", a feed no demo mount eats
constexpr std::uint16_t kSword = 143;
constexpr std::uint16_t kCartItem = 253; // the cart's display name
constexpr std::uint8_t kBagKind = 9;

// A null part counts as hidden, so a part that is absent fails a check that expects it shown
// instead of crashing the test.
bool PartShown(const RkWin* pkWin) {
    return pkWin && pkWin->IsShown();
}

// SetUp loads the five mount tables, borrows the two windows from the window set and replaces two
// pieces of global state, the root task and the application clock. TearDown puts both back,
// because they are shared by the whole test program. The static helpers build items and feed mouse
// input straight into a window, without going through the game's own input loop.
class MountStatusWinTest : public CharacterWinTest {
protected:
    void SetUp() override {
        CharacterWinTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // tables and both window pointers without checking them again.
        ASSERT_TRUE(RidePetTable::Load("ResSystem/Riding.zrn"));
        ASSERT_TRUE(MoverMainTab::Load("ResSystem/MoverMain.zrn"));
        ASSERT_TRUE(MoverViewTab::Load("ResSystem/MoverView.zrn"));
        ASSERT_TRUE(MoverHGTab::Load("ResSystem/MoverHG.zrn"));
        ASSERT_TRUE(MoverUpgradeEffectTab::Load("ResSystem/MoverUpgradeEffect.zrn"));
        m_pkRide = Win<RidePetWin>(GameWinSlot::RidePetWin);
        m_pkMover = Win<FeedMoverWin>(GameWinSlot::FeedMoverWin);
        ASSERT_NE(m_pkRide, nullptr) << "the window set makes the real riding pet window";
        ASSERT_NE(m_pkMover, nullptr) << "the window set makes the real mover window";
        // A root of its own for the item task a feed starts.
        m_pkOldRoot = ITask::GetRootTask();
        ITask::SetRootTask(nullptr);
        // The smart pointer holds a reference to the test's root until TearDown has put the old
        // one back.
        m_spRoot = new ITask();
        ITask::SetRootTask(m_spRoot);
        // The eating test sets this clock to 100 and 200, so the value from before is kept for
        // TearDown.
        m_fSavedTime = g_fAppTime;
    }
    void TearDown() override {
        // This flag and the right button are statics that the tests change; they are reset here
        // too, since a test that stops at an ASSERT may not reach its own reset.
        RkWinMgr::ms_bKeepDrag = false;
        RkWin::ms_kRButtonReleased.Reset(false);
        // The order matters: the tasks are finished first, then the old root goes back, and only
        // then is the reference to the test's root dropped, so the root task never names a
        // released object.
        FinishAllTasks();
        ITask::SetRootTask(m_pkOldRoot);
        m_spRoot = nullptr;
        g_fAppTime = m_fSavedTime;
        // The braced list needs one common type, so a table added here must have a static
        // ReleaseInstance with the same signature as the others.
        for (auto release : {&RidePetTable::ReleaseInstance, &MoverMainTab::ReleaseInstance,
                             &MoverViewTab::ReleaseInstance, &MoverHGTab::ReleaseInstance,
                             &MoverUpgradeEffectTab::ReleaseInstance}) {
            release();
        }
        CharacterWinTest::TearDown();
    }
    // Only the id is set; the rest of the record keeps its defaults. The caller gets the item in a
    // counted pointer and must hold it as long as it is used.
    static NiPointer<Item> MakeItem(std::uint16_t usId) {
        ItemRecord kRecord;
        kRecord.SetItemId(usId);
        return NiPointer<Item>(ItemFactory::CreateFromInfo(&kRecord));
    }
    // A right click released over the window's point (x, y) in its own coordinates.
    static void RightClickAt(MountStatusWin& kWin, std::int32_t x, std::int32_t y) {
        // The conversion changes x and y in place, so from here on they are screen coordinates, as
        // the mouse statics need.
        kWin.ClientToScreen(x, y);
        RkWin::ms_iMouseX = x;
        RkWin::ms_iMouseY = y;
        // The release is on for this one ProcessInput call and off right after it, so two calls of
        // this helper act as two separate clicks.
        RkWin::ms_kRButtonReleased.Reset(true);
        bool bTook = false;
        kWin.ProcessInput(bTook);
        RkWin::ms_kRButtonReleased.Reset(false);
    }
    // The portrait's place inside the window is the difference of the two screen positions, and
    // the 2 moves the point off the corner. With the window at (100, 50) and the portrait at (110,
    // 60) the click goes to (12, 12) in the window.
    static void RightClickPortrait(MountStatusWin& kWin) {
        std::int32_t x = 0, y = 0;
        kWin.GetPortrait()->GetScreenPos(x, y);
        std::int32_t ox = 0, oy = 0;
        kWin.GetScreenPos(ox, oy);
        RightClickAt(kWin, x - ox + 2, y - oy + 2);
    }
    static std::string HungerText(const MountStatusWin& kWin) { return TextOf(kWin.GetHungerText()); }

    RidePetWin* m_pkRide = nullptr;
    FeedMoverWin* m_pkMover = nullptr;
    ITask* m_pkOldRoot = nullptr;
    NiPointer<ITask> m_spRoot;
    float m_fSavedTime = 0.0f;
};

TEST_F(MountStatusWinTest, ARidingPetShowsItsRowAndTheHungerItsCapsAndFaceFollow) {
    EXPECT_EQ(TextOf(m_pkRide->GetNameText()), "TestName") << "the layout's text before any pet";
    m_pkRide->SetRiding(kWolf);
    // The row is read here independently of the window, so the name is compared with the table's
    // data and not with a literal.
    const DataRow kRow = RidePetTable::GetInstance()->GetRowById(kWolf);
    EXPECT_EQ(TextOf(m_pkRide->GetNameText()), std::string(kRow.Text(34, 32)));
    EXPECT_EQ(m_pkRide->GetMaximum(), 100);
    EXPECT_TRUE(m_pkRide->IsFeedable());
    EXPECT_EQ(m_pkRide->GetFeedName(), "DemoFeed");
    EXPECT_EQ(m_pkRide->GetTooltipWin(), nullptr) << "the frame tells the feed only while folded";
    // Both checks are needed: the first alone would also accept the shared no-portrait texture.
    for (const auto eFace : {MountStatusWin::FACE_NORMAL, MountStatusWin::FACE_HUNGRY, MountStatusWin::FACE_EATING}) {
        EXPECT_NE(m_pkRide->GetFaceTexture(eFace), nullptr);
        EXPECT_NE(m_pkRide->GetFaceTexture(eFace), GetNoPortraitTexture()) << "the row's own picture " << eFace;
    }
    struct Case {
        std::int32_t m_iHunger;
        MountStatusWin::Face m_eFace;
        bool m_bStartCap;
        bool m_bEndCap;
        const char* m_pcText;
    };
    // The start cap shows above 0 and the end cap at the maximum, so 40 of 100 has the first
    // without the second. The closing 0 repeats the first case on purpose: coming down from 100
    // must hide both caps again and bring back the hungry face.
    const Case cases[] = {
        {0, MountStatusWin::FACE_HUNGRY, false, false, "0/100"},
        {40, MountStatusWin::FACE_NORMAL, true, false, "40/100"},
        {100, MountStatusWin::FACE_NORMAL, true, true, "100/100"},
        {0, MountStatusWin::FACE_HUNGRY, false, false, "0/100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hunger " << c.m_iHunger);
        m_pkRide->SetHunger(c.m_iHunger);
        EXPECT_EQ(m_pkRide->GetFace(), c.m_eFace);
        EXPECT_EQ(m_pkRide->GetPortrait()->GetSpr(), m_pkRide->GetFaceTexture(c.m_eFace));
        EXPECT_EQ(PartShown(m_pkRide->GetStartCap()), c.m_bStartCap);
        EXPECT_EQ(PartShown(m_pkRide->GetEndCap()), c.m_bEndCap);
        EXPECT_EQ(HungerText(*m_pkRide), c.m_pcText);
        // The bar holds the hunger itself and not a fraction: 40 is 40.0 of 100.0.
        EXPECT_FLOAT_EQ(m_pkRide->GetBar()->GetValue(), static_cast<float>(c.m_iHunger));
        EXPECT_FLOAT_EQ(m_pkRide->GetBar()->GetMax(), 100.0f);
    }
    // The riding item's speed.
    m_pkRide->SetSpeed(4);
    EXPECT_EQ(TextOf(m_pkRide->GetSpeedText()), FormatChecked(TextData2::GetText(MountStatusWin::kSpeedText), {4}));
    // An id without a row changes nothing but the id.
    m_pkRide->SetRiding(77);
    // The new id is taken even though the maximum and the name below are still the wolf's, so the
    // id alone does not prove that a row was found.
    EXPECT_EQ(m_pkRide->GetRidingId(), 77);
    EXPECT_EQ(m_pkRide->GetMaximum(), 100);
    EXPECT_EQ(TextOf(m_pkRide->GetNameText()), std::string(kRow.Text(34, 32)));
}

TEST_F(MountStatusWinTest, TheFeedTooltipCountsTheBagAndAPetWithoutFeedHasNone) {
    RkWin* pkTooltip = RkWin::New(0, 0, 10, 10, nullptr, "tooltip", 0);
    // A bare window is enough here, because the test compares the pointer and never shows the
    // tooltip.
    SetSharedTooltipWin(pkTooltip);
    m_pkRide->SetRiding(kWolf);
    // The 3 is the bag slot, not an amount, which is why the expected count below is asked from
    // the container.
    ItemContainer::Instance().StoreItem(kBagKind, MakeItem(kFeed), 3);
    const auto tip = [](int iCount) {
        return FormatChecked(TextData2::GetText(RidePetWin::kFeedNameText), {GetItemInfo(kFeed).GetName()}) + "\n" +
               FormatChecked(TextData2::GetText(RidePetWin::kFeedCountText), {iCount});
    };
    // The tooltip is read after an Update that follows both the choice of the pet and the filling
    // of the bag; the cub gets an Update of its own further down.
    m_pkRide->Update(1.0f);
    EXPECT_EQ(m_pkRide->FeedTooltip(), tip(ItemContainer::Instance().CountItemsById(kFeed)));
    ASSERT_NE(m_pkRide->GetPicking(), nullptr);
    EXPECT_EQ(std::string(m_pkRide->GetPicking()->GetTooltipText()), m_pkRide->FeedTooltip());
    EXPECT_EQ(m_pkRide->GetPicking()->GetTooltipWin(), pkTooltip);
    m_pkRide->SetRiding(kCub);
    EXPECT_FALSE(m_pkRide->IsFeedable());
    m_pkRide->Update(2.0f);
    EXPECT_EQ(m_pkRide->FeedTooltip(), "");
    EXPECT_EQ(m_pkRide->GetPicking()->GetTooltipWin(), nullptr);
    m_pkRide->ShowDetails(false);
    EXPECT_EQ(m_pkRide->GetTooltipWin(), nullptr) << "folded, a pet without feed tells none";
    m_pkRide->SetRiding(kWolf);
    // The fold is asked for again after SetRiding, so the check does not depend on whether a
    // change of pet leaves the window folded.
    m_pkRide->ShowDetails(false);
    EXPECT_EQ(m_pkRide->GetTooltipWin(), pkTooltip);
    m_pkRide->ShowDetails(true);
    EXPECT_EQ(m_pkRide->GetTooltipWin(), nullptr);
    // The shared pointer is global and would otherwise reach the next test.
    SetSharedTooltipWin(nullptr);
}

TEST_F(MountStatusWinTest, TheEatingFaceLastsTwoSecondsThenTheHungerFaceReturns) {
    // Both windows run the same steps through their common base, since the meal and the faces
    // behave alike in the two. Both mounts are set in each round, whichever window is being
    // checked.
    for (MountStatusWin* pkWin : {static_cast<MountStatusWin*>(m_pkRide), static_cast<MountStatusWin*>(m_pkMover)}) {
        SCOPED_TRACE(pkWin->GetName());
        m_pkRide->SetRiding(kWolf);
        m_pkMover->SetMover(kCart, 0);
        // StartEating takes no time and starts from this clock, while Update is handed the time.
        // The meal begun at 100 ends at 102: 101.9 still shows the eating face and 102.1 does not.
        g_fAppTime = 100.0f;
        pkWin->StartEating();
        EXPECT_EQ(pkWin->GetFace(), MountStatusWin::FACE_EATING);
        pkWin->SetHunger(30);
        EXPECT_EQ(pkWin->GetFace(), MountStatusWin::FACE_EATING) << "the hunger waits for the meal";
        pkWin->Update(101.9f);
        EXPECT_EQ(pkWin->GetFace(), MountStatusWin::FACE_EATING);
        pkWin->Update(102.1f);
        EXPECT_EQ(pkWin->GetFace(), MountStatusWin::FACE_NORMAL);
        // The second meal starts from a fresh clock and ends at 202. The hunger set to 0 during it
        // decides which face follows.
        g_fAppTime = 200.0f;
        pkWin->StartEating();
        pkWin->SetHunger(0);
        pkWin->Update(202.5f);
        EXPECT_EQ(pkWin->GetFace(), MountStatusWin::FACE_HUNGRY);
        EXPECT_EQ(pkWin->GetPortrait()->GetSpr(), pkWin->GetFaceTexture(MountStatusWin::FACE_HUNGRY));
    }
}

TEST_F(MountStatusWinTest, ARightClickOnThePortraitFoldsTheWindowAndASecondOpensIt) {
    m_pkRide->SetRiding(kWolf);
    // Full hunger shows both caps, which the list of parts below needs: at 40 the end cap would be
    // hidden even with the window open.
    m_pkRide->SetHunger(100);
    m_kMgr.Open(m_pkRide);
    // These parts go away in the fold. The portrait and the fourth panel are left out because they
    // stay, and the portrait must stay to take the click that opens the window again.
    const std::vector<RkWin*> kDetails = {m_pkRide->GetNameText(), m_pkRide->GetHungerText(),
                                          m_pkRide->GetSpeedText(), m_pkRide->GetBar(),
                                          m_pkRide->GetStartCap(),  m_pkRide->GetEndCap(),
                                          m_pkRide->GetPanel02(),   m_pkRide->GetPanel03()};
    const auto details = [&kDetails](bool bShown) {
        for (std::size_t i = 0; i < kDetails.size(); ++i) {
            EXPECT_EQ(PartShown(kDetails[i]), bShown) << "part " << i;
        }
    };
    details(true);
    // A click outside the portrait folds nothing.
    RightClickAt(*m_pkRide, m_pkRide->GetWidth() - 4, m_pkRide->GetHeight() - 4);
    EXPECT_TRUE(m_pkRide->IsDetailsShown());
    RightClickPortrait(*m_pkRide);
    EXPECT_FALSE(m_pkRide->IsDetailsShown());
    details(false);
    EXPECT_TRUE(PartShown(m_pkRide->GetPortrait()));
    EXPECT_TRUE(PartShown(m_pkRide->GetPanel04()));
    RightClickPortrait(*m_pkRide);
    EXPECT_TRUE(m_pkRide->IsDetailsShown());
    details(true);
    EXPECT_TRUE(PartShown(m_pkRide->GetEndCap())) << "the caps follow the value again";
    // Boarding a mover opens its window unfolded.
    m_pkMover->ShowDetails(false);
    m_pkMover->SetMover(kCart, 0);
    EXPECT_TRUE(m_pkMover->IsDetailsShown());
}

TEST_F(MountStatusWinTest, AMoverShowsItsGradeInItsNameAndItsSpeed) {
    // The mover's name comes from its display item, so the expectation is read from item 253.
    const std::string kName(GetItemInfo(kCartItem).GetName());
    // The speed of 6.5 is shown as 6, with the fraction dropped and not rounded up; the upgrade's
    // 2.5 is cut to 2 in the same way.
    const std::string kSpeed = FormatChecked(TextData2::GetText(MountStatusWin::kSpeedText), {6});
    const struct {
        std::uint8_t m_ucGrade;
        std::string m_kName;
        std::string m_kSpeed;
    } cases[] = {
        {0, kName, kSpeed},
        {2, "(+2)" + kName, kSpeed},          // its upgrade row holds no speed
        {3, "(+3)" + kName, kSpeed + "(+2)"}, // 25: 2.5, shown 2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "grade " << int(c.m_ucGrade));
        m_pkMover->SetMover(kCart, c.m_ucGrade);
        EXPECT_EQ(TextOf(m_pkMover->GetNameText()), c.m_kName);
        EXPECT_EQ(TextOf(m_pkMover->GetSpeedText()), c.m_kSpeed);
        // The speed stays 6 at grade 3 as well: the upgrade appears as an addition in the text and
        // is not summed into this value.
        EXPECT_EQ(m_pkMover->GetSpeed(), 6);
        EXPECT_EQ(m_pkMover->GetMaximum(), 120);
        EXPECT_EQ(HungerText(*m_pkMover), "0/120");
        EXPECT_EQ(m_pkMover->GetFace(), MountStatusWin::FACE_HUNGRY);
        EXPECT_TRUE(m_pkMover->IsMoverWalking()) << "a hungry mover that eats walks";
    }
    // Any hunger above the 0 of the cases will do to stop the walking; 50 of 120 is well clear of
    // both ends.
    m_pkMover->SetHunger(50);
    EXPECT_FALSE(m_pkMover->IsMoverWalking());
    // A mover without a main row keeps what it showed.
    m_pkMover->SetMover(99, 1);
    // The main row is gone, yet the name is still the one from the last case, with grade 3 and not
    // the 1 just passed in.
    EXPECT_FALSE(m_pkMover->GetMainRow());
    EXPECT_EQ(TextOf(m_pkMover->GetNameText()), "(+3)" + kName);
}

TEST_F(MountStatusWinTest, FeedDroppedOnAWindowIsUsedOnlyWhenTheMountEatsIt) {
    // Used means the drop is taken and an item task holds its slot. The other four refuse it:
    // NoFeed and WrongFeed with a system message, Silent without one, and KeepDrag without one but
    // with the drag left in hand.
    enum class Result { Used, NoFeed, WrongFeed, Silent, KeepDrag };
    struct Case {
        const char* m_pcWhat;
        bool m_bMover;
        std::uint32_t m_uiMount;
        std::uint16_t m_usItem;
        std::int32_t m_iSource;
        Result m_eResult;
    };
    // The two windows differ for an id without a row. The pet numbered 77 takes the feed, although
    // the cub before it refused the same item, while the mover numbered 99 refuses it without a
    // word.
    const Case cases[] = {
        {"the wolf's feed", false, kWolf, kFeed, 0, Result::Used},
        {"another feed", false, kWolf, kOat, 0, Result::WrongFeed},
        {"a pet that takes none", false, kCub, kFeed, 0, Result::NoFeed},
        {"a pet without row", false, 77, kFeed, 0, Result::Used},
        {"no feed at all", false, kWolf, kSword, 0, Result::Silent},
        {"from the equipment", false, kWolf, kFeed, 1, Result::KeepDrag},
        {"the cart's feed", true, kCart, kFeed, 0, Result::Used},
        {"another feed for the cart", true, kCart, kOat, 0, Result::WrongFeed},
        {"a mover without row", true, 99, kFeed, 0, Result::Silent},
    };
    const std::string kNoFeed = TextData::GetText(MountStatusWin::kNoFeedText);
    const std::string kWrong = TextData::GetText(MountStatusWin::kWrongFeedText);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcWhat);
        MountStatusWin* pkWin = c.m_bMover ? static_cast<MountStatusWin*>(m_pkMover) : m_pkRide;
        if (c.m_bMover) {
            m_pkMover->SetMover(c.m_uiMount, 0);
        } else {
            m_pkRide->SetRiding(static_cast<std::uint16_t>(c.m_uiMount));
        }
        // The item task of an earlier case forgets its slot.
        if (ItemUseTask* pkOld = ItemUseTask::FindInstance()) {
            // The slot is the sign of a used feed, so a task left over with slot 9 would make a
            // refused drop look taken.
            pkOld->SetItemSlot(-1);
        }
        // The last message is emptied before each drop, so the cases without a message can be
        // compared with an empty text.
        m_kGame.ShowSystemMessage("");
        RkWinMgr::ms_bKeepDrag = false;
        NiPointer<Item> spItem = MakeItem(c.m_usItem);
        DropContents kContents;
        kContents.m_iLocation = c.m_iSource;
        kContents.m_iSlot = 9;
        kContents.m_iKind = DropContents::KIND_ITEM;
        kContents.m_pkItem = spItem;
        RkWinDrop kDrag{nullptr, &kContents};
        const bool bTaken = pkWin->CanDropHere(&kDrag, 0, 0);
        EXPECT_EQ(bTaken, c.m_eResult == Result::Used);
        EXPECT_EQ(RkWinMgr::ms_bKeepDrag, c.m_eResult == Result::KeepDrag);
        const ItemUseTask* pkTask = ItemUseTask::FindInstance();
        // No task at all counts as not used, so the check also holds for a refusal that comes
        // before any feed was taken.
        EXPECT_EQ(pkTask && pkTask->GetItemSlot() == 9, c.m_eResult == Result::Used);
        const std::string kText = c.m_eResult == Result::NoFeed      ? kNoFeed
                                  : c.m_eResult == Result::WrongFeed ? kWrong
                                                                     : "";
        EXPECT_EQ(m_kGame.GetLastSystemMessage(), kText);
    }
    // A drop over the portrait, under the feed hint, is the window's own.
    m_pkRide->SetRiding(kWolf);
    m_kMgr.Open(m_pkRide);
    NiPointer<Item> spFeed = MakeItem(kFeed);
    DropContents kContents;
    kContents.m_iKind = DropContents::KIND_ITEM;
    // Slot 4 differs from the 9 of the cases and from the -1 that clears them, so only this drop
    // can satisfy the last check.
    kContents.m_iSlot = 4;
    kContents.m_pkItem = spFeed;
    RkWinDrop kDrag{nullptr, &kContents};
    std::int32_t x = 0, y = 0;
    m_pkRide->GetPortrait()->GetScreenPos(x, y);
    // RouteDrop takes screen coordinates and finds the receiver itself, unlike the direct
    // CanDropHere calls above. The 4 keeps the point inside the portrait.
    EXPECT_TRUE(m_pkRide->RouteDrop(&kDrag, x + 4, y + 4));
    ASSERT_NE(ItemUseTask::FindInstance(), nullptr);
    EXPECT_EQ(ItemUseTask::FindInstance()->GetItemSlot(), 4);
}

} // namespace
