// The collection's dialogs on the demo data: the reward choice (three items centred in the
// room of five, more than five rows show five; OK claims only an item picked since the
// window was filled), the card choice (OK without a card says so and sends nothing; a card
// chosen and OK sets the album position) and the notice banner (it closes itself after
// three seconds).

#include "tests/windows/quest/CollectWinTestSupport.h"

#include "app/GameFrameClock.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "windows/quest/CardSlotWin.h"
#include "windows/quest/CollectCardChoiceWin.h"
#include "windows/quest/CollectCardListWin.h"
#include "windows/quest/CollectPageWin.h"
#include "windows/quest/CollectPopupWin.h"
#include "windows/quest/CollectRwChoiceWin.h"

namespace {

TEST_F(CollectWinTest, TheRewardChoiceCentresItsItemsAndClaimsOnlyAPick) {
    CollectRwChoiceWin* choice = m_pkOwn->GetRewardChoice();
    ASSERT_NE(choice, nullptr);
    const std::int32_t first = choice->GetIcon(0)->GetX();
    const std::int32_t step = choice->GetIcon(1)->GetX() - first;
    // Reward 1: three items, centred in five.
    choice->SetReward(1, true);
    EXPECT_EQ(choice->GetIcon(0)->GetX(), first + step);
    EXPECT_TRUE(choice->GetIcon(2)->IsShown());
    EXPECT_FALSE(choice->GetIcon(3)->IsShown());
    EXPECT_EQ(std::string(choice->GetIcon(2)->GetCountText()->GetText()), "2");
    // Reward 2: six rows, five shown from the first place.
    choice->SetReward(2, true);
    EXPECT_EQ(choice->GetIcon(0)->GetX(), first);
    EXPECT_TRUE(choice->GetIcon(4)->IsShown());
    // OK without a pick sends nothing; a pick, then OK, claims its item.
    choice->OnCommand(CollectRwChoiceWin::CMD_OK, 0);
    EXPECT_EQ(Zone(), std::vector<Bytes>{});
    choice->OnCommand(CollectRwChoiceWin::CMD_ICON, 1);
    // Filled again: the pick is gone.
    choice->SetReward(1, true);
    choice->OnCommand(CollectRwChoiceWin::CMD_OK, 0);
    EXPECT_EQ(Zone(), std::vector<Bytes>{});
    choice->OnCommand(CollectRwChoiceWin::CMD_ICON, 1);
    choice->OnCommand(CollectRwChoiceWin::CMD_OK, 0);
    const std::uint16_t ring = kDemoCardRewardFirstId + 1;
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(49, 16, {1, 0, static_cast<std::uint8_t>(ring),
                                                                  static_cast<std::uint8_t>(ring >> 8)})});
    // A locked reward's OK cannot be pressed.
    choice->SetReward(4, false);
    EXPECT_FALSE(choice->GetOkButton()->IsEnabled());
}

TEST_F(CollectWinTest, TheCardChoiceNeedsACardAndSetsTheAlbumPosition) {
    LoginCards({{kWolf, 3, 100}, {kRat, 1, 200}, {kTroll, 2, 300}});
    Open(m_pkOwn);
    m_pkOwn->SelectTab(CollectWin::TAB_ALBUM);
    CollectCardListWin* list = m_pkOwn->GetListPage();
    list->OnCommand(CollectCardListWin::CMD_ADD, 4);
    m_kMgr.ProcessRequests();
    CollectCardChoiceWin* choice = m_pkOwn->GetCardChoice();
    ASSERT_TRUE(m_kMgr.IsOpen(choice));
    EXPECT_EQ(choice->GetAlbumPosition(), 4u);
    // Grade S first: no registered card, one page of hidden slots.
    EXPECT_FALSE(choice->GetSlot(0)->IsShown());
    EXPECT_EQ(choice->GetPages()->GetLastPage(), 0u);
    choice->OnCommand(CollectCardChoiceWin::CMD_OK, 0);
    EXPECT_EQ(Zone(), std::vector<Bytes>{});
    EXPECT_NE(m_kGame.GetLastSystemMessage(), "");
    EXPECT_TRUE(m_kMgr.IsOpen(choice)) << "the window waits for a card";
    // Grade C: the wolf and the rat; the rat chosen and OK.
    choice->OnCommand(CollectCardChoiceWin::CMD_GRADE, 3);
    EXPECT_EQ(choice->GetSlot(0)->GetCardId(), kWolf);
    EXPECT_EQ(choice->GetSlot(1)->GetCardId(), kRat);
    EXPECT_FALSE(choice->GetSlot(2)->IsShown());
    EXPECT_TRUE(choice->GetSlot(1)->GetDim()->IsShown());
    choice->OnCommand(CollectCardChoiceWin::CMD_SLOT, 1);
    EXPECT_FALSE(choice->GetSlot(1)->GetDim()->IsShown());
    EXPECT_TRUE(choice->GetSlot(0)->GetDim()->IsShown());
    choice->OnCommand(CollectCardChoiceWin::CMD_OK, 0);
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(49, 12, {4, 0, static_cast<std::uint8_t>(kRat), 0})});
}

TEST_F(CollectWinTest, ANoticeBannerClosesItselfAfterThreeSeconds) {
    CollectPopupWin* popup = m_pkOwn->GetPopup(0);
    g_fAppTime = 10.0f;
    popup->SetText("notice");
    Open(popup);
    const std::int32_t narrow = popup->GetMiddle()->GetWidth();
    popup->SetText("a much longer notice than that");
    EXPECT_GT(popup->GetMiddle()->GetWidth(), narrow);
    EXPECT_EQ(popup->GetLeftCap()->GetX() + popup->GetLeftCap()->GetWidth(), popup->GetMiddle()->GetX());
    EXPECT_EQ(popup->GetRightCap()->GetX(), popup->GetMiddle()->GetX() + popup->GetMiddle()->GetWidth());
    g_fAppTime = 12.5f;
    popup->Update(g_fAppTime);
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(m_kMgr.IsOpen(popup));
    g_fAppTime = 13.5f;
    popup->Update(g_fAppTime);
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(popup));
    g_fAppTime = 0.0f;
}

} // namespace
