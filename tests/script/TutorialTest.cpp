// The tutorial state: blink entries by id over the game's window elements, the shop page
// positions, locks, the quest condition counter, and what Reset keeps.

#include "script/Tutorial.h"
#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiStream.h"
#include "data/DataTableRegistry.h"
#include "data/ItemInfoTab.h"
#include "script/ScriptServices.h"
#include "tests/data/DataTestFiles.h"
#include "tests/support/TestDataRoot.h"
#include "ui/RkWinMgr.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

// Drives the Tutorial singleton against plain RkWin objects instead of the game's real screens.
// The fixture installs service callbacks that look windows up in its two maps, so a test decides
// what exists by filling them, and a missing entry reads as a closed window. Tutorial and the
// script services outlive a single test, so both SetUp and TearDown reset the tutorial, and
// TearDown also replaces the services. The tests then follow blinks from their window lookup to
// the id they get, and check locks, counters and the flags that Reset clears.
class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The manager comes first because Make registers each window with it. A failed assertion
        // here also keeps the test body from running.
        ASSERT_TRUE(m_kMgr.Init());
        Tutorial::GetInstance()->Reset();
        // The game's window elements: one window per (element, index).
        GetScriptServices().m_kFindElement = [this](TutorialElement eElement, int iIndex,
                                                    const char*) -> RkWin* {
            // Looks up with find, not operator[], so that asking for an absent element leaves no
            // null entry behind.
            auto kKey = std::make_pair(static_cast<int>(eElement), iIndex);
            auto kFound = m_kElements.find(kKey);
            return kFound == m_kElements.end() ? nullptr : kFound->second;
        };
        GetScriptServices().m_kFindWindow = [this](ScriptWindow eWindow) -> RkWin* {
            auto kFound = m_kWindows.find(eWindow);
            return kFound == m_kWindows.end() ? nullptr : kFound->second;
        };
    }
    // Resets the tutorial while the callbacks and the window manager are still there. The services
    // are then replaced because their lambdas hold this fixture's address, and GoogleTest destroys
    // the fixture after each test.
    void TearDown() override {
        Tutorial::GetInstance()->Reset();
        GetScriptServices() = ScriptServices();
        m_kMgr.Shutdown();
    }

    RkWin* Make(const char* pcName) {
        RkWin* pkWin = new RkWin;
        // EXPECT_TRUE is used because ASSERT_TRUE returns without a value and so does not compile
        // in a function that returns a pointer.
        EXPECT_TRUE(m_kMgr.Register(pkWin));
        pkWin->Create(0, 0, 40, 20, nullptr, pcName, 0);
        return pkWin;
    }
    // Gives the window for this element and index, making it on the first call. The reference
    // points into the map, so storing the new window also makes it visible to the m_kFindElement
    // callback; later calls return the same window.
    RkWin* Element(TutorialElement eElement, int iIndex) {
        RkWin*& pkWin = m_kElements[std::make_pair(static_cast<int>(eElement), iIndex)];
        if (!pkWin) {
            pkWin = Make("element");
        }
        return pkWin;
    }

    RkWinMgr m_kMgr;
    // Keyed by the element's number and its index.
    std::map<std::pair<int, int>, RkWin*> m_kElements;
    std::map<ScriptWindow, RkWin*> m_kWindows;
};

TEST_F(TutorialTest, BlinkIdsComeFromACounterSoNoLiveBlinkIsReplaced) {
    Tutorial& kTutorial = *Tutorial::GetInstance();
    // Both slots must exist before the blinks are asked for, since a blink on a missing element
    // fails.
    Element(TutorialElement::StoneShopSlot, 0);
    Element(TutorialElement::StoneShopSlot, 1);
    int iFirst = -1, iSecond = -1, iThird = -1;
    ASSERT_TRUE(kTutorial.BlinkStoneShopSlot(0, iFirst));
    ASSERT_TRUE(kTutorial.BlinkStoneShopSlot(1, iSecond));
    EXPECT_EQ(iFirst, 0);
    EXPECT_EQ(iSecond, 1);
    RkWin* pkSecond = kTutorial.GetBlink(iSecond);
    ASSERT_NE(pkSecond, nullptr);
    // A blink is a child window of the element it marks, so its parent tells which slot was
    // chosen.
    EXPECT_EQ(pkSecond->GetParentWin(), Element(TutorialElement::StoneShopSlot, 1));
    kTutorial.RemoveBlink(iFirst);
    EXPECT_EQ(kTutorial.GetBlink(iFirst), nullptr);
    ASSERT_TRUE(kTutorial.BlinkStoneShopSlot(0, iThird));
    // The entry count would give id 1 again and drop the second blink from the map.
    EXPECT_EQ(iThird, 2);
    EXPECT_EQ(kTutorial.GetBlink(iSecond), pkSecond);
    // Ids 1 and 2 are live here: three blinks were added and id 0 was removed.
    EXPECT_EQ(kTutorial.GetBlinkCount(), 2u);
    kTutorial.RemoveBlink(iSecond);
    EXPECT_EQ(kTutorial.GetBlink(iSecond), nullptr);
    kTutorial.RemoveBlink(99); // an unknown id changes nothing
    EXPECT_EQ(kTutorial.GetBlinkCount(), 1u);
}

TEST_F(TutorialTest, BlinksNeedTheirWindows) {
    Tutorial& kTutorial = *Tutorial::GetInstance();
    int iId = -1, iCount = -1;
    // Both maps are empty in this test, so none of these five calls finds a window to blink on.
    EXPECT_FALSE(kTutorial.BlinkStoneShopSlot(2, iId));
    EXPECT_FALSE(kTutorial.BlinkStoneShopSlot(0, iId));
    EXPECT_FALSE(kTutorial.BlinkShortCut(iId));
    EXPECT_FALSE(kTutorial.BlinkFreeStat(iId, iCount));
    EXPECT_FALSE(kTutorial.BlinkQuestAccept(iId));
    // No target registered under type 0 yet: nothing added, a count of 0.
    const Tutorial::eBlinkEffectType aeTypes[] = {Tutorial::BLINK_MINIHOUSE_REST};
    // A listed type without a target still returns true, so the caller must read the count. Only
    // the empty list further down returns false.
    ASSERT_TRUE(kTutorial.BlinkTargets(aeTypes, iId, iCount));
    EXPECT_EQ(iCount, 0);
    EXPECT_EQ(kTutorial.GetBlinkCount(), 0u);
    kTutorial.RegisterBlinkTarget(Tutorial::BLINK_MINIHOUSE_REST, Make("rest"));
    ASSERT_TRUE(kTutorial.BlinkTargets(aeTypes, iId, iCount));
    EXPECT_EQ(iCount, 1);
    EXPECT_FALSE(kTutorial.BlinkTargets({}, iId, iCount));
    kTutorial.RegisterBlinkTarget(Tutorial::BLINK_MINIHOUSE_REST, nullptr);
}

TEST_F(TutorialTest, FreeStatBlinksItsFiveButtonsUnderConsecutiveIds) {
    Tutorial& kTutorial = *Tutorial::GetInstance();
    // BlinkFreeStat gets both the window and its five buttons here; the test above shows it
    // failing when they are absent.
    m_kWindows[ScriptWindow::FreeStat] = Make("free stat");
    for (int i = 0; i < 5; ++i) {
        Element(TutorialElement::FreeStatButton, i);
    }
    int iId = -1;
    // This blink takes id 0 first, so the five buttons must get ids 1 to 5. A run that always
    // began at 0 would be caught.
    Element(TutorialElement::StoneShopSlot, 0);
    ASSERT_TRUE(kTutorial.BlinkStoneShopSlot(0, iId));
    int iFirst = -1, iCount = -1;
    ASSERT_TRUE(kTutorial.BlinkFreeStat(iFirst, iCount));
    EXPECT_EQ(iFirst, 1);
    EXPECT_EQ(iCount, 5);
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(kTutorial.GetBlink(iFirst + i), nullptr);
        // Button i carries id iFirst + i, so a caller can reach the whole group from the first id
        // and the count.
        EXPECT_EQ(kTutorial.GetBlink(iFirst + i)->GetParentWin(),
                  Element(TutorialElement::FreeStatButton, i));
    }
}

// Needs no fixture, because FindPagePosition is static and works on the list it is given.
TEST(TutorialPagesTest, PagePositionsOfShopLists) {
    // The 7 stands at entries 1 and 3, so the same id is found on page 0 and again on page 1.
    const std::vector<std::uint16_t> kList = {5, 7, 9, 7, 11, 12, 13};
    struct Case {
        std::uint16_t m_usId;
        int m_iPage;
        int m_iPageSize;
        int m_iPosition;
    };
    // Positions count from the start of the page. With a page size of 3, page 1 covers entries 3
    // to 5, so the 7 at entry 3 has position 0. Page 2 holds only entry 6, the 13. An id that is
    // not on the asked page gives -1.
    const Case akCases[] = {
        {7, 0, 3, 1},   // first match on the page
        {7, 1, 3, 0},   // the page starts at entry 3
        {9, 1, 3, -1},  // an item of another page
        {13, 2, 3, 0},  // the last, short page
        {13, 3, 3, -1}, // a page past the list
        {5, -1, 3, -1}, // a negative page
        {12, 0, 42, 5}, // a whole item-shop page
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(Tutorial::FindPagePosition(kList, kCase.m_usId, kCase.m_iPage, kCase.m_iPageSize),
                  kCase.m_iPosition)
            << kCase.m_usId << " page " << kCase.m_iPage;
    }
}

TEST_F(TutorialTest, QuestConditionCountsUpToItsTarget) {
    Tutorial& kTutorial = *Tutorial::GetInstance();
    // Without its window there is nothing to count.
    kTutorial.OpenQuestCondition(100, 2);
    kTutorial.CountQuestCondition();
    EXPECT_FALSE(kTutorial.IsQuestConditionDone());

    std::vector<std::pair<int, int>> kShown;
    RkWin* pkBox = Make("box");
    RkWin* pkCondition = Make("condition");
    // Hands the tutorial its two windows through the reference parameters, the box first and the
    // condition window second.
    GetScriptServices().m_kCreateTutorialWindows = [&](RkWin*& pkB, RkWin*& pkC) {
        pkB = pkBox;
        pkC = pkCondition;
    };
    // Records each count shown, so that the order of updates can be compared as a whole below.
    GetScriptServices().m_kShowKillCount = [&](RkWin* pkWin, std::uint32_t uiMob, int iCount,
                                               int iTarget) {
        EXPECT_EQ(pkWin, pkCondition);
        EXPECT_EQ(uiMob, 100u);
        kShown.emplace_back(iCount, iTarget);
    };
    kTutorial.Setup(nullptr); // no mark file: no mark and no windows
    EXPECT_EQ(kTutorial.GetQuestConditionWin(), nullptr);
    EXPECT_EQ(kTutorial.GetMarkNode(), nullptr);

    TestDataRoot kRoot("tutorial_mark");
    // The engine library is started before any node or stream is made.
    NiMainInit();
    {
        NiNodePtr spScene = new NiNode;
        NiNodePtr spPlane = new NiNode;
        spPlane->SetName("Plane01");
        // The property sits on the child and not on the scene root, so finding it on the mark node
        // later shows that it was taken from the plane.
        spPlane->AddProperty(new NiAlphaProperty);
        spScene->AttachChild(spPlane);
        NiStream kSaver;
        kSaver.InsertObject(spScene);
        std::unique_ptr<unsigned char[]> spBlock;
        unsigned int uiSize = 0;
        ASSERT_TRUE(kSaver.SaveToMemory(spBlock, uiSize));
        // The file has to be in place before the second Setup, which then creates the mark and the
        // windows that the first one left out.
        kRoot.WriteBytes("ResSystem/Misc/TutorialMark.nif",
                         std::vector<std::uint8_t>(spBlock.get(), spBlock.get() + uiSize));
    }
    kTutorial.Setup(nullptr);
    NiMainShutdown();
    ASSERT_NE(kTutorial.GetMarkNode(), nullptr);
    EXPECT_NE(kTutorial.GetMarkNode()->GetProperty(NiProperty::ALPHA), nullptr)
        << "the mark takes the plane's properties";
    kTutorial.ShowMark(true, 10.0f, 20.0f, 3.0f, 50.0f);
    EXPECT_FALSE(kTutorial.GetMarkNode()->GetAppCulled());
    EXPECT_EQ(kTutorial.GetMarkPosition(), NiPoint3(10.0f, 20.0f, 3.0f));
    EXPECT_EQ(kTutorial.GetMarkBuilder().GetXSize(), 50.0f);
    // Hiding keeps the node and only sets its cull flag.
    kTutorial.ShowMark(false, 10.0f, 20.0f, 3.0f, 50.0f);
    EXPECT_TRUE(kTutorial.GetMarkNode()->GetAppCulled());
    ASSERT_EQ(kTutorial.GetQuestConditionWin(), pkCondition);
    kTutorial.OpenQuestCondition(100, 2);
    EXPECT_FALSE(kTutorial.IsQuestConditionDone());
    // Counts three times against a target of 2, to go one past the end.
    for (int i = 0; i < 3; ++i) {
        kTutorial.CountQuestCondition();
    }
    EXPECT_TRUE(kTutorial.IsQuestConditionDone());
    // Opening shows 0 of 2 itself. The counts then show 1 and 2, and the third shows 2 again: the
    // counter stops at its target but still reports.
    const std::vector<std::pair<int, int>> kExpected = {{0, 2}, {1, 2}, {2, 2}, {2, 2}};
    EXPECT_EQ(kShown, kExpected);
    kTutorial.OpenQuestCondition(100, 0);
    EXPECT_TRUE(kTutorial.IsQuestConditionDone()) << "a target of 0 is done at once";
}

TEST_F(TutorialTest, ResetClearsTheFlagsButKeepsTheFirstPlayGuideFlag) {
    Tutorial& kTutorial = *Tutorial::GetInstance();
    // One list of member pointers serves both the setting and the checking, so a flag is covered
    // by adding it here once.
    bool Tutorial::*apFlags[] = {
        &Tutorial::m_bEnabled,           &Tutorial::m_bCharWinOpened,
        &Tutorial::m_bInvenWinOpened,    &Tutorial::m_bSkillWinOpened,
        &Tutorial::m_bStoneBought,       &Tutorial::m_bStoneUsed,
        &Tutorial::m_bSkillRegistered,   &Tutorial::m_bItemSellLocked,
        &Tutorial::m_bItemShopLocked,    &Tutorial::m_bSkillShopLocked,
        &Tutorial::m_bItemShopTabLocked, &Tutorial::m_bSkillShopTabLocked,
        &Tutorial::m_bQuestGiveUpHidden, &Tutorial::m_bQuestWinOpened,
    };
    for (bool Tutorial::*pFlag : apFlags) {
        kTutorial.*pFlag = true;
    }
    kTutorial.m_bFirstPlayGuidePending = true;
    Element(TutorialElement::StoneShopSlot, 0);
    int iId = -1;
    ASSERT_TRUE(kTutorial.BlinkStoneShopSlot(0, iId));
    kTutorial.Reset();
    for (bool Tutorial::*pFlag : apFlags) {
        EXPECT_FALSE(kTutorial.*pFlag);
    }
    EXPECT_TRUE(kTutorial.m_bFirstPlayGuidePending);
    EXPECT_EQ(kTutorial.GetBlinkCount(), 0u);
    EXPECT_EQ(kTutorial.GetMarkNode(), nullptr);
    // Reset keeps this flag, so TearDown would leave it set for later tests in the same process.
    // The test puts it back itself.
    kTutorial.m_bFirstPlayGuidePending = false;
}

TEST_F(TutorialTest, StoneShopLocksDimTheOtherSlot) {
    RkWin* pkFirst = Element(TutorialElement::StoneShopSlot, 0);
    RkWin* pkSecond = Element(TutorialElement::StoneShopSlot, 1);
    // Both slots exist by now, so the missing soul shop window alone makes this fail.
    EXPECT_FALSE(Tutorial::LockStoneShopSlots(0)) << "no shop window";
    m_kWindows[ScriptWindow::SoulShop] = Make("soul shop");
    // The argument is the slot that stays enabled, here slot 0.
    ASSERT_TRUE(Tutorial::LockStoneShopSlots(0));
    EXPECT_TRUE(pkFirst->IsEnabled());
    EXPECT_FALSE(pkSecond->IsEnabled());
    // Locking the whole shop also disables the slot spared above. Unlocking enables both,
    // including the one LockStoneShopSlots had disabled.
    ASSERT_TRUE(Tutorial::SetStoneShopLocked(true));
    EXPECT_FALSE(pkFirst->IsEnabled());
    ASSERT_TRUE(Tutorial::SetStoneShopLocked(false));
    EXPECT_TRUE(pkFirst->IsEnabled());
    EXPECT_TRUE(pkSecond->IsEnabled());
}

TEST_F(TutorialTest, ShopEntriesBlinkTheItemsButtonOrThePagesFirstAndLocksSpareOnlyIt) {
    DataTestRoot kRoot;
    ZrnWriter kInfo(ItemInfoTab::kTableId);
    for (const auto& [usId, pcName] :
         {std::pair<std::uint16_t, const char*>{7, "Potion"}, {9, "Sword"}}) {
        // The first text starts at offset 2 and is 32 wide, so the second follows at 34. Both hold
        // the same name.
        kInfo.AddRow(ZrnRowBuilder(400).U16(0, usId).Text(2, 32, pcName).Text(34, 64, pcName));
    }
    kRoot.Write("ResSystem/ItemInfo.zrn", kInfo);
    ASSERT_TRUE(ItemInfoTab::Load("ResSystem\\ItemInfo.zrn"));
    // The index is built from the loaded table, so this has to follow Load.
    BuildItemNameIndex();
    // Page 0 holds the potion third; the sword is on page 1 only.
    std::vector<std::uint16_t> kList(Tutorial::kItemShopPageSize + 1, 5);
    kList[2] = 7;
    kList.back() = 9;
    GetScriptServices().m_kShopList = [&](ScriptWindow, int) { return kList; };
    Tutorial& kTutorial = *Tutorial::GetInstance();
    struct Case {
        const char* m_pcItem;
        int m_iButton;
    } const akCases[] = {{"Potion", 2}, {"Sword", 0}};
    // An item on the asked page blinks its own button, so the potion at entry 2 gets button 2. The
    // sword is a known item but not on page 0, so the blink falls back to button 0.
    for (const Case& kCase : akCases) {
        // The button is made just before its blink. For the potion no other entry button exists
        // yet, so a wrong position would find no window.
        RkWin* pkButton = Element(TutorialElement::ItemShopEntry, kCase.m_iButton);
        int iId = -1;
        ASSERT_TRUE(kTutorial.BlinkItemShopEntry(kCase.m_pcItem, 0, 0, iId)) << kCase.m_pcItem;
        ASSERT_NE(kTutorial.GetBlink(iId), nullptr);
        EXPECT_EQ(kTutorial.GetBlink(iId)->GetParentWin(), pkButton) << kCase.m_pcItem;
    }
    int iId = -1;
    // A name missing from the item table fails and does not fall back to the first button.
    EXPECT_FALSE(kTutorial.BlinkItemShopEntry("NoSuchItem", 0, 0, iId));

    m_kWindows[ScriptWindow::ItemShop] = Make("item shop");
    for (int i = 0; i < 4; ++i) {
        // Buttons 0 and 2 remain from the loop above; this adds 1 and 3.
        Element(TutorialElement::ItemShopEntry, i);
    }
    ASSERT_TRUE(Tutorial::LockItemShopEntries("Potion", 0, 0));
    for (int i = 0; i < 4; ++i) {
        // Only the potion's button stays enabled.
        EXPECT_EQ(Element(TutorialElement::ItemShopEntry, i)->IsEnabled(), i == 2) << i;
    }
    // Drops the tables loaded here, so that later tests do not find these two items.
    ReleaseDataTables();
}

} // namespace
