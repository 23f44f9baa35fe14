// The card collection on the demo data: the tables' rules (serial line parts, rewards as
// runs of rows), the state the login messages fill (4/228, 4/231, 4/234), registrations
// (49/11: the card moves first, notices only when a count equals a requirement, at most
// two), the album (49/15 0xFFFF empties it), the main page's rewards and gauges, and the
// card list (a grade's 13th card on page 2 at slot 0, the page strip).

#include "tests/windows/quest/CollectWinTestSupport.h"

#include "app/AppServices.h"
#include "ui/ColumnBut.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkWinBar.h"
#include "ui/RkWinText.h"
#include "windows/quest/CardSlotWin.h"
#include "windows/quest/CollectCardChoiceWin.h"
#include "windows/quest/CollectCardListWin.h"
#include "windows/quest/CollectMainWin.h"
#include "windows/quest/CollectPageWin.h"
#include "windows/quest/CollectPopupWin.h"
#include "windows/quest/CollectRwChoiceWin.h"
#include "windows/quest/CollectRwItemWin.h"
#include "windows/quest/CollectTables.h"

namespace {

using Steps = std::vector<std::uint32_t>;

TEST_F(CollectWinTest, TheTablesSplitSerialsAndCountRewardsByRunsOfRows) {
    const CollectSerialParts parts = SplitCollectSerial(1234567);
    EXPECT_EQ(parts.m_cLetter, 'A');
    EXPECT_EQ(parts.m_uiMiddle, 23u);
    EXPECT_EQ(parts.m_uiLast, 4567u);
    EXPECT_EQ(SplitCollectSerial(999).m_cLetter, '@') << "below a million: the letter before A";
    // Rewards 1 (three rows) and 2 (six rows) of all grades; 3 and 4 of grade C; B none.
    EXPECT_EQ(CountCollectRewards(0), 2u);
    EXPECT_EQ(CountCollectRewards(4), 2u);
    EXPECT_EQ(CountCollectRewards(3), 0u);
    EXPECT_EQ(CountCollectRewardRows(2), 6u);
    EXPECT_EQ(CountCollectCardsOfGrade(3), 13u);
    // One reward entry per run of rows, in table order.
    std::vector<std::uint32_t> ids;
    for (const CollectRewardEntry& entry : m_pkOwn->GetRewards()) {
        ids.push_back(entry.m_uiRewardId);
    }
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(m_pkOwn->GetCards().size(), 22u);
    // The serial line: head byte (the card's row number), grade, letter, middle, last.
    const std::string line = FormatCollectSerialLine(FindCollectCardView(kWolf), 3, 1234567);
    EXPECT_NE(line.find("No.10"), std::string::npos) << line;
    EXPECT_NE(line.find("A23-4567"), std::string::npos) << line;
}

TEST_F(CollectWinTest, TheLoginMessagesFillTheOwnCollectionOnly) {
    LoginCards({{kWolf, 3, 100}, {kTroll, 4, 200}, {999, 1, 300}});
    Bytes album(4, 0);
    PutU16(album, 3);
    for (std::uint32_t v : {0u, kWolf, 59u, kTroll, 60u, kBear}) {
        PutU16(album, v);
    }
    Send(4, 231, album);
    Bytes rewards(4, 0);
    PutU16(rewards, 1);
    PutU16(rewards, 6);
    Send(4, 234, rewards);
    const CollectCardEntry* wolf = m_pkOwn->FindCardEntry(kWolf);
    ASSERT_NE(wolf, nullptr);
    EXPECT_EQ(wolf->m_uiStars, 3u);
    EXPECT_EQ(wolf->m_uiSerial, kWolf * 1000);
    EXPECT_EQ(wolf->m_iTime, 100);
    EXPECT_EQ(m_pkOwn->CountRegistered(3), 1u);
    EXPECT_EQ(m_pkOwn->CountOfCategory(0), 2u) << "all grades: the sum of the grades";
    // An unknown card enters only the recent list.
    EXPECT_EQ(m_pkOwn->GetRecentCards().size(), 3u);
    EXPECT_EQ(m_pkOwn->GetAlbum()[0], kWolf);
    EXPECT_EQ(m_pkOwn->GetAlbum()[59], kTroll);
    EXPECT_TRUE(m_pkOwn->GetRewards().back().m_bReceived);
    EXPECT_EQ(m_pkView->CountRegistered(3), 0u) << "the view instance is not touched";
    // A list of none changes nothing; a count the body does not hold is dropped whole.
    Bytes none(4, 0);
    PutU16(none, 0);
    Send(4, 228, none);
    Bytes overlong(4, 0);
    PutU16(overlong, 2);
    PutCard(overlong, 1, 1, kRat, 1);
    Send(4, 228, overlong);
    EXPECT_EQ(m_pkOwn->CountRegistered(3), 1u);
}

TEST_F(CollectWinTest, ARegistrationMovesTheCardFirstAndNoticesOnlyExactCounts) {
    int sounds = 0;
    GetAppServices().m_kPlayStaticSound = [&sounds](int key, int) { sounds += key == 49 ? 1 : 0; };
    LoginCards({{kWolf, 3, 100}, {kRat, 1, 200}, {kBat, 1, 300}, {kSlime, 1, 400}, {kTroll, 1, 500}});
    Open(m_pkOwn);
    // Six registered cards: reward 2 of all grades needs 7; the dragon is the seventh and
    // grants a title: two notices (reward 2, the title).
    LoginCards({{kBear, 1, 600}});
    Registered(kDragon, 2, 1234567);
    EXPECT_EQ(m_pkOwn->CountOfCategory(0), 7u);
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkOwn->GetPopup(0)));
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkOwn->GetPopup(1)));
    EXPECT_EQ(sounds, 1);
    // The window switched to the dragon's grade list.
    EXPECT_EQ(m_pkOwn->GetListPage()->GetMode(), CollectCardListWin::MODE_GRADE);
    EXPECT_EQ(m_pkOwn->GetListPage()->GetSlot(0)->GetCardId(), kDragon);
    // Registered again: stars and serial replaced, first among the recent cards, no notice.
    m_kMgr.Close(m_pkOwn->GetPopup(0));
    m_kMgr.Close(m_pkOwn->GetPopup(1));
    m_kMgr.ProcessRequests();
    Registered(kWolf, 6, 2000001);
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkOwn->GetPopup(0))) << "a second copy gives no notice";
    EXPECT_EQ(m_pkOwn->FindCardEntry(kWolf)->m_uiStars, 6u);
    m_pkOwn->SelectTab(CollectWin::TAB_MAIN);
    EXPECT_EQ(m_pkOwn->GetMainPage()->GetRecentSlot(0)->GetCardId(), kWolf);
    EXPECT_EQ(m_pkOwn->GetMainPage()->GetRecentSlot(1)->GetCardId(), kDragon);
    EXPECT_EQ(sounds, 1);
}

TEST_F(CollectWinTest, AtMostTwoNoticesAndOnlyWhenACountEqualsItsRequirement) {
    // Two C cards and a bear; the slime would make three of all grades (reward 1), the
    // dragon's title is not its; reward 5 of S needs two.
    LoginCards({{kWolf, 1, 1}, {kRat, 1, 2}});
    bool title = false;
    m_pkOwn->SetCardState(kSlime, 1, 1, 3);
    EXPECT_EQ(m_pkOwn->CollectNoticeRewards(kSlime, title), (Steps{1}));
    EXPECT_FALSE(title);
    m_pkOwn->SetCardState(kBear, 1, 1, 4);
    EXPECT_EQ(m_pkOwn->CollectNoticeRewards(kBear, title), Steps{}) << "4 is past 3 and short of 7";
    // Seven of all grades with the dragon (reward 2), five of C (reward 3), the title:
    // three notices found, two shown.
    for (std::uint32_t card : {kBat, 14u, kDragon}) {
        m_pkOwn->SetCardState(card, 1, 1, 5);
    }
    EXPECT_EQ(m_pkOwn->CollectNoticeRewards(kDragon, title), (Steps{2, 3}));
    EXPECT_TRUE(title);
    m_pkOwn->ShowNotices(kDragon);
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkOwn->GetPopup(0)));
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkOwn->GetPopup(1)));
    EXPECT_EQ(m_pkOwn->GetPopup(2), nullptr);
}

TEST_F(CollectWinTest, TheAlbumAnswerFillsAndEmptiesAPosition) {
    LoginCards({{kWolf, 3, 100}});
    Open(m_pkOwn);
    m_pkOwn->SelectTab(CollectWin::TAB_ALBUM);
    CollectCardListWin* list = m_pkOwn->GetListPage();
    const auto album = [this](std::uint32_t position, std::uint32_t card) {
        Bytes body;
        PutU16(body, position);
        PutU16(body, card);
        PutU16(body, 11168);
        Send(49, 15, body);
    };
    album(2, kWolf);
    EXPECT_TRUE(list->GetSlot(2)->IsShown());
    EXPECT_EQ(list->GetSlot(2)->GetCardId(), kWolf);
    EXPECT_FALSE(list->GetAddButton(2)->IsShown());
    album(2, 0xFFFF);
    EXPECT_EQ(m_pkOwn->GetAlbum()[2], 0xFFFFu) << "a cleared position keeps 0xFFFF";
    EXPECT_FALSE(list->GetSlot(2)->IsShown());
    EXPECT_TRUE(list->GetAddButton(2)->IsShown());
    // A card that is not registered shows an empty position too.
    album(3, kRat);
    EXPECT_FALSE(list->GetSlot(3)->IsShown());
    EXPECT_TRUE(list->GetAddButton(3)->IsShown());
    album(2, kWolf);
    EXPECT_TRUE(list->GetSlot(2)->IsShown());
    // The menu's remove entry sends the position with 0xFFFF; the slot stays until 49/15.
    list->OnCommand(CollectCardListWin::CMD_SLOT_MENU, 2);
    list->OnMessage(CollectCardListWin::kMenuRemove, nullptr, nullptr);
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(49, 12, {2, 0, 0xFF, 0xFF})});
    EXPECT_TRUE(list->GetSlot(2)->IsShown());
}

TEST_F(CollectWinTest, AGradesThirteenthCardStandsOnPageTwoAtSlotZero) {
    LoginCards({{kMoth, 2, 100}});
    Open(m_pkOwn);
    m_pkOwn->SelectTab(CollectWin::TAB_FIRST_GRADE + 3);
    CollectCardListWin* list = m_pkOwn->GetListPage();
    CollectPageWin* pages = list->GetPages();
    EXPECT_EQ(pages->GetLastPage(), 1u) << "13 cards: two pages";
    EXPECT_EQ(list->GetSlot(0)->GetCardId(), kWolf);
    EXPECT_EQ(list->GetSlot(11)->GetCardId(), 21u);
    EXPECT_TRUE(list->GetSlot(0)->GetUnidentifiedMark()->IsShown()) << "not registered";
    EXPECT_FALSE(list->GetAddButton(0)->IsShown()) << "no add buttons in grade mode";
    pages->OnCommand(CollectPageWin::kArrowCommand, 2);
    // The strip's event reaches the list, whose own reaches the window.
    m_kMgr.ProcessRequests();
    m_kMgr.ProcessRequests();
    EXPECT_EQ(list->GetSlot(0)->GetCardId(), kMoth);
    EXPECT_FALSE(list->GetSlot(0)->GetUnidentifiedMark()->IsShown());
    EXPECT_FALSE(list->GetSlot(1)->IsShown());
    // A registration switches to the card's page.
    m_pkOwn->SelectTab(CollectWin::TAB_MAIN);
    m_pkOwn->ShowCardGrade(kMoth);
    EXPECT_EQ(pages->GetCurrentPage(), 1u);
    EXPECT_EQ(list->GetSlot(0)->GetCardId(), kMoth);
    // The album menu opens in album mode only.
    list->OpenAlbumMenu(0);
    EXPECT_FALSE(m_kMgr.IsOpen(list->GetAlbumMenu()));
}

TEST_F(CollectWinTest, TheMainPageShowsTheRewardsOfACategoryOneAtATime) {
    LoginCards({{kWolf, 3, 100}, {kRat, 1, 500}, {kBat, 2, 300}, {kSlime, 1, 400}, {kTroll, 1, 200}});
    Open(m_pkOwn);
    CollectMainWin* main = m_pkOwn->GetMainPage();
    // The latest four registered cards, latest first.
    EXPECT_EQ(main->GetRecentSlot(0)->GetCardId(), kRat);
    EXPECT_EQ(main->GetRecentSlot(3)->GetCardId(), kTroll);
    EXPECT_EQ(std::string(main->GetGaugeLabel(0)->GetText()), "5/22");
    EXPECT_EQ(std::string(main->GetGaugeLabel(4)->GetText()), "4/13");
    // Reward 1 (3 cards) of all grades is due.
    CollectRwItemWin* reward = main->GetRewardButton();
    EXPECT_EQ(reward->GetRewardId(), 1u);
    EXPECT_EQ(reward->GetRewardState(), CollectRwItemWin::DUE);
    EXPECT_TRUE(reward->GetDueMark()->IsShown());
    // Next: reward 2 (7): locked, the reward gauge counts from 3.
    main->OnCommand(CollectMainWin::CMD_BROWSE, 1);
    m_kMgr.ProcessRequests();
    EXPECT_EQ(reward->GetRewardId(), 2u);
    EXPECT_EQ(reward->GetRewardState(), CollectRwItemWin::LOCKED);
    EXPECT_EQ(main->GetGauge(CollectMainWin::kRewardGauge)->GetValue(), 2.0f);
    EXPECT_EQ(main->GetGauge(CollectMainWin::kRewardGauge)->GetMax(), 4.0f);
    main->OnCommand(CollectMainWin::CMD_BROWSE, 1);
    m_kMgr.ProcessRequests();
    EXPECT_EQ(reward->GetRewardId(), 2u) << "Next on the last keeps it";
    // Category B has no reward: no button. Category C: reward 3 (5 cards), 4 of 5.
    main->OnCommand(CollectMainWin::CMD_CATEGORY, 3);
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(reward->IsShown());
    main->OnCommand(CollectMainWin::CMD_CATEGORY, 4);
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(reward->IsShown());
    EXPECT_EQ(reward->GetRewardId(), 3u);
    EXPECT_TRUE(main->GetTab(4)->IsSelected());
    EXPECT_FALSE(main->GetTab(0)->IsSelected());
    // 49/19 marks a reward received.
    main->OnCommand(CollectMainWin::CMD_CATEGORY, 0);
    m_kMgr.ProcessRequests();
    Bytes body;
    PutU16(body, 1);
    PutU16(body, 11176);
    Send(49, 19, body);
    EXPECT_EQ(reward->GetRewardState(), CollectRwItemWin::RECEIVED);
}

TEST_F(CollectWinTest, AnotherPlayersCollectionFillsTheViewWindowWithoutActions) {
    Bytes body(20, 0);
    PutU16(body, 11200);
    body.resize(26, 0);
    PutU16(body, 2);
    PutCard(body, 50, 1000001, kDragon, 3);
    PutCard(body, 60, 1000002, kWolf, 1);
    Send(49, 5, body);
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(m_pkView->IsShown());
    EXPECT_EQ(m_pkView->CountOfCategory(0), 2u);
    EXPECT_EQ(m_pkView->GetMainPage()->GetRecentSlot(0)->GetCardId(), kWolf);
    EXPECT_EQ(m_pkView->GetMainPage()->GetRewardButton(), nullptr);
    EXPECT_EQ(m_pkView->GetRewardChoice(), nullptr);
    EXPECT_FALSE(m_pkView->GetMainPage()->GetTab(0)->IsEnabled());
    // A second answer starts again.
    Bytes again(20, 0);
    PutU16(again, 11200);
    again.resize(26, 0);
    PutU16(again, 1);
    PutCard(again, 70, 1, kBear, 1);
    Send(49, 5, again);
    EXPECT_EQ(m_pkView->CountOfCategory(0), 1u);
    EXPECT_EQ(m_pkOwn->CountOfCategory(0), 0u);
}

TEST_F(CollectWinTest, ThePageStripCentresItsButtonsAndPostsOnlyChanges) {
    CollectPageWin* pages = m_pkOwn->GetListPage()->GetPages();
    pages->SetPages(0, 4, 0, 0);
    for (std::uint32_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(pages->GetPageButton(i)->IsShown());
        EXPECT_EQ(std::string(pages->GetPageLabel(i)->GetText()), std::to_string(i + 1));
    }
    const std::int32_t firstX = pages->GetPageButton(0)->GetX();
    const std::int32_t step = pages->GetPageButton(1)->GetX() - firstX;
    pages->SetPages(5, 5, 0, 0);
    EXPECT_TRUE(pages->GetPageButton(0)->IsShown());
    EXPECT_FALSE(pages->GetPageButton(1)->IsShown());
    EXPECT_EQ(std::string(pages->GetPageLabel(0)->GetText()), "6");
    EXPECT_EQ(pages->GetPageButton(0)->GetX(), firstX + 2 * step) << "one button in the middle of five";
    // The shown page posts nothing; Next on the last page posts it unchanged.
    Open(m_pkOwn);
    m_pkOwn->SelectTab(CollectWin::TAB_ALBUM);
    m_pkOwn->SetAlbumPosition(12, 0);
    pages->OnCommand(CollectPageWin::kPageCommand, 0);
    EXPECT_EQ(pages->GetCurrentPage(), 0u);
    pages->OnCommand(CollectPageWin::kArrowCommand, 3);
    EXPECT_EQ(pages->GetCurrentPage(), 4u);
    pages->OnCommand(CollectPageWin::kArrowCommand, 2);
    EXPECT_EQ(pages->GetCurrentPage(), 4u);
    pages->OnCommand(CollectPageWin::kArrowCommand, 1);
    EXPECT_EQ(pages->GetCurrentPage(), 3u);
}

} // namespace
