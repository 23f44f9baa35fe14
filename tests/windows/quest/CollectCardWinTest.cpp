// The card window's own state: which card it shows (a hidden window shows none), at most
// nine stars, an unidentified card without stars, and its clear and reset; then the four
// card windows of the game screen on the demo data: a card shown once, at most four, the
// roll on its seeded generator (a switch every 0.035 s at most, never the same card twice,
// four seconds, then the white and the item's use), the reveal, the register question.

#include "windows/quest/CollectCardWin.h"

#include "app/GameFrameClock.h"
#include "data/TextData.h"
#include "tests/windows/quest/CollectWinTestSupport.h"
#include "ui/MsgBox.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "windows/quest/CardSlotWin.h"
#include "windows/quest/CollectMainWin.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class CollectCardViewTest : public CollectWinTest {
protected:
    // 12/1: an opened card item (serial, stars) in the bag cell.
    void PlaceOpenedCard(std::uint8_t ucCell, std::uint16_t usItem, std::uint32_t uiSerial, std::uint8_t ucStars) {
        Bytes body{ucCell, 0x24, ucCell, 0x24};
        PutU16(body, usItem);
        PutU32(body, uiSerial);
        body.insert(body.end(), {ucStars, 0, 0});
        Send(12, 1, body);
    }
    static std::string TextOf(const RkWinText* pkText) {
        const char* pcText = pkText ? pkText->GetText() : nullptr;
        return pcText ? pcText : "";
    }
    std::string Shown() {
        std::string text = m_kGame.GetLastSystemMessage();
        m_kGame.ShowSystemMessage("");
        return text;
    }
};

TEST_F(CollectCardViewTest, ShowsOneCardByIdAndSerialWithItsStarsCapped) {
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiStars;
        bool m_bUnidentified;
        std::uint32_t m_uiShownStars;
    };
    const Case cases[] = {
        {"three stars", 3, false, 3},
        {"nine", 9, false, 9},
        {"more than nine", 12, false, 9},
        {"unidentified", 5, true, 0},
    };
    CollectCardWin& win = *m_apkCards[0];
    std::uint32_t serial = 1234;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        win.Show(true);
        win.ShowCard(kWolf, c.m_uiStars, ++serial, c.m_bUnidentified);
        EXPECT_TRUE(win.IsShowingCard(kWolf, serial));
        EXPECT_FALSE(win.IsShowingCard(kWolf, serial + 1)) << "another copy of the card";
        EXPECT_FALSE(win.IsShowingCard(kRat, serial));
        EXPECT_EQ(win.GetStars(), c.m_uiStars);
        EXPECT_EQ(win.GetShownStars(), c.m_uiShownStars);
        EXPECT_EQ(win.IsUnidentifiedShown(), c.m_bUnidentified);
        win.Show(false);
        EXPECT_FALSE(win.IsShowingCard(kWolf, serial)) << "a hidden window shows nothing";
    }
}

TEST_F(CollectCardViewTest, ClearAndResetEmptyTheDrawnCardAndEndItsWork) {
    CollectCardWin& win = *m_apkCards[0];
    win.Show(true);
    win.SetMovable(false);
    win.ShowCard(kRat, 4, 99, false);
    // Showing the same card again changes nothing; another card replaces it.
    win.ShowCard(kRat, 2, 99, false);
    EXPECT_EQ(win.GetShownStars(), 4u);
    win.ShowCard(kBat, 2, 99, false);
    EXPECT_EQ(win.GetCardId(), kBat);
    EXPECT_EQ(win.GetShownStars(), 2u);

    win.ClearCard();
    EXPECT_EQ(win.GetShownStars(), 0u);
    win.Reset();
    EXPECT_FALSE(win.IsBusy());
    EXPECT_EQ(win.GetOverlayAlpha(), 0.0f);
    EXPECT_TRUE(win.IsMovable()) << "a reset card can be dragged again";
}

// The reveal of an opened card: the card shown with its stars, the window white and held
// in place until the flash has faded; a reset ends it.
TEST_F(CollectCardViewTest, TheRevealFlashCoversTheCardAndHoldsTheWindow) {
    CollectCardWin& win = *m_apkCards[0];
    win.Show(true);
    win.ShowCard(kSlime, 5, 123456, false);
    win.StartFlash();
    EXPECT_TRUE(win.IsShowingCard(kSlime, 123456));
    EXPECT_EQ(win.GetShownStars(), 5u);
    EXPECT_TRUE(win.IsFlashing());
    EXPECT_TRUE(win.IsBusy()) << "no other card opens meanwhile";
    EXPECT_EQ(win.GetOverlayAlpha(), 1.0f);
    EXPECT_FALSE(win.IsMovable());
    win.Reset();
    EXPECT_FALSE(win.IsFlashing());
    EXPECT_TRUE(win.IsMovable());
}

TEST_F(CollectCardViewTest, ACardShowsOnceAndAtMostFourAtATime) {
    LoginCards({{kWolf, 10, 100}, {kRat, 1, 200}, {kBat, 1, 300}, {kSlime, 1, 400}, {kTroll, 1, 500}});
    Open(m_pkOwn);
    CollectMainWin* main = m_pkOwn->GetMainPage();
    // The wolf (10 stars: nine drawn), twice.
    EXPECT_TRUE(m_kGame.ShowCollectCard(true, kWolf, 10, kWolf * 1000, false));
    EXPECT_EQ(m_apkCards[0]->GetShownStars(), 9u);
    EXPECT_FALSE(m_kGame.ShowCollectCard(true, kWolf, 10, kWolf * 1000, false));
    EXPECT_EQ(Shown(), TextData2::GetText(0xB443281E));
    for (std::uint32_t slot = 0; slot < 3; ++slot) {
        main->OnCommand(CollectMainWin::CMD_RECENT, static_cast<std::intptr_t>(slot));
    }
    for (CollectCardWin* card : m_apkCards) {
        EXPECT_TRUE(card->IsShown());
    }
    main->OnCommand(CollectMainWin::CMD_RECENT, 3);
    EXPECT_EQ(Shown(), TextData2::GetText(0xC6F2DFC5)) << "a fifth card";
    // The card's parts: its name, grade C's back, its serial line.
    EXPECT_EQ(std::string(m_apkCards[0]->GetTitleText()->GetText()), DemoText("늑대 카드"));
    EXPECT_TRUE(m_apkCards[0]->GetCardBack(3)->IsShown());
    EXPECT_NE(std::string(m_apkCards[0]->GetSerialText()->GetText()).find("@01-0000"), std::string::npos)
        << m_apkCards[0]->GetSerialText()->GetText();
    // The wolf's monster is a normal, human-type one in the demo's MobInfo.
    EXPECT_TRUE(m_apkCards[0]->GetAttackIcon(0)->IsShown());
}

TEST_F(CollectCardViewTest, AnUnidentifiedCardShowsItsNameAndGroupOnly) {
    EXPECT_TRUE(m_kGame.ShowCollectCard(true, kMoth, 4, 55, true));
    CollectCardWin* card = m_apkCards[0];
    EXPECT_TRUE(card->IsUnidentifiedShown());
    EXPECT_EQ(card->GetShownStars(), 0u);
    EXPECT_EQ(TextOf(card->GetSerialText()), "");
    EXPECT_FALSE(card->GetCardBack(3)->IsShown());
    EXPECT_NE(std::string(card->GetDescText()->GetText()).find(DemoText("흔한 몬스터")), std::string::npos);
}

TEST_F(CollectCardViewTest, TheRollSwitchesCardsAtMostEvery35MsThenFlashesAndUsesTheItem) {
    Bytes closed{10, 0x24, 10, 0x24};
    PutU16(closed, kDemoClosedCardId);
    closed.resize(closed.size() + 11, 0);
    Send(12, 1, closed);
    Zone();
    CollectCardWin* card = m_apkCards[0];
    card->SetRandomSeed(7);
    g_fAppTime = 100.0f;
    ASSERT_TRUE(m_kGame.StartCollectCardRoll(10));
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(card->IsRolling());
    EXPECT_FALSE(card->IsMovable());
    EXPECT_FALSE(m_kGame.ShowCollectCard(true, kWolf, 1, 1, false)) << "busy while it rolls";
    std::uint32_t switches = 0;
    std::uint32_t last = card->GetPictureCard();
    std::set<std::uint32_t> seen;
    float lastSwitch = g_fAppTime;
    card->Update(g_fAppTime);
    // 4.6 seconds at 100 frames a second: the roll, then the white.
    for (int frame = 0; frame < 460 && card->IsRolling(); ++frame) {
        g_fAppTime += 0.01f;
        card->Update(g_fAppTime);
        if (card->GetPictureCard() != last) {
            EXPECT_GT(g_fAppTime - lastSwitch, 0.034f);
            EXPECT_NE(card->GetPictureCard(), last) << "never the same card twice in a row";
            last = card->GetPictureCard();
            lastSwitch = g_fAppTime;
            seen.insert(last);
            ++switches;
        }
    }
    EXPECT_FALSE(card->IsRolling());
    EXPECT_GE(switches, 50u);
    EXPECT_LE(switches, 4.6f / 0.035f + 1);
    EXPECT_LE(card->GetPictureLoads(), 22u) << "each picture read once";
    EXPECT_EQ(card->GetPictureLoads(), seen.size() + (seen.count(1) ? 0 : 1));
    EXPECT_EQ(card->GetOverlayAlpha(), 1.0f);
    // The roll's end sends the closed card's use.
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(12, 15, {10})});
    // 49/7 reveals the opened card in the slot; the white fades.
    PlaceOpenedCard(10, kDemoOpenCardSlimeId, 1099001, 2);
    Bytes opened;
    PutU16(opened, 11136);
    opened.push_back(10);
    Send(49, 7, opened);
    EXPECT_TRUE(card->IsShowingCard(kSlime, 1099001));
    EXPECT_TRUE(card->IsFlashing());
    for (int frame = 0; frame < 120; ++frame) {
        g_fAppTime += 0.01f;
        card->Update(g_fAppTime);
    }
    EXPECT_FALSE(card->IsFlashing());
    EXPECT_TRUE(card->IsMovable());
    g_fAppTime = 0.0f;
}

// A reveal that never comes: the white gives up after ten seconds, so the card windows do
// not stay busy for good.
TEST_F(CollectCardViewTest, AWhiteCardWithoutItsRevealGivesUp) {
    CollectCardWin* card = m_apkCards[0];
    Bytes closed{10, 0x24, 10, 0x24};
    PutU16(closed, kDemoClosedCardId);
    closed.resize(closed.size() + 11, 0);
    Send(12, 1, closed);
    ASSERT_TRUE(m_kGame.StartCollectCardRoll(10));
    float now = 10.0f;
    card->Update(now);
    for (int frame = 0; frame < 500 && card->IsRolling(); ++frame) {
        now += 0.02f;
        card->Update(now);
    }
    ASSERT_FALSE(card->IsRolling());
    EXPECT_TRUE(card->IsBusy()) << "white, waiting for the reveal";
    EXPECT_EQ(Zone().size(), 1u) << "the closed card's use";
    for (int frame = 0; frame < 520; ++frame) {
        now += 0.02f;
        card->Update(now);
    }
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(card->IsShown());
    EXPECT_FALSE(card->IsBusy());
    EXPECT_TRUE(m_kGame.ShowCollectCard(true, kRat, 1, 1, false));
}

TEST_F(CollectCardViewTest, ARollWhoseItemLeftTheBagClosesTheCards) {
    Bytes closed{10, 0x24, 10, 0x24};
    PutU16(closed, kDemoClosedCardId);
    closed.resize(closed.size() + 11, 0);
    Send(12, 1, closed);
    Zone();
    ASSERT_TRUE(m_kGame.StartCollectCardRoll(10));
    Send(12, 1, Bytes{10, 0x24, 10, 0x24, 0xFF, 0xFF});
    m_kGame.OnCollectCardRollFinished();
    m_kMgr.ProcessRequests();
    EXPECT_EQ(Zone(), std::vector<Bytes>{});
    EXPECT_FALSE(m_apkCards[0]->IsRolling());
    EXPECT_FALSE(m_apkCards[0]->IsShown());
}

TEST_F(CollectCardViewTest, AnOpenedCardIsShownAndRegisteredOnTheAnswer) {
    LoginCards({{kWolf, 3, 100}});
    PlaceOpenedCard(12, kDemoOpenCardWolfId, 1020304, 5);
    m_kGame.PreviewCollectCardItem(12);
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(m_apkCards[0]->IsShowingCard(kWolf, 1020304));
    EXPECT_EQ(m_apkCards[0]->GetShownStars(), 5u);
    // The question's first answer (262) registers the card of the cell.
    m_kGame.HandleMessage(262, 12, 0);
    m_kMgr.ProcessRequests();
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(49, 8, {12})});
    EXPECT_FALSE(m_apkCards[0]->IsShown());
}

TEST_F(CollectCardViewTest, TheRegisterQuestionComparesTheStarsWithTheRegisteredCard) {
    // The wolf card of five stars against the wolf registered with (0: none) stars.
    const struct {
        std::uint32_t m_uiRegistered;
        std::uint32_t m_uiQuestion; // TextData2
    } cases[] = {{0, 0xC644301E}, {6, 0x004B7C71}, {5, 0x00516870}, {3, 0x182F3381}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_uiRegistered);
        if (c.m_uiRegistered != 0) {
            LoginCards({{kWolf, c.m_uiRegistered, 100}});
        }
        PlaceOpenedCard(12, kDemoOpenCardWolfId, 1020304, 5);
        m_kGame.PreviewCollectCardItem(12);
        m_kMgr.ProcessRequests();
        MsgBox* box = nullptr;
        for (RkWin* win : m_kMgr.GetOpenWindows()) {
            box = dynamic_cast<MsgBox*>(win) ? dynamic_cast<MsgBox*>(win) : box;
        }
        ASSERT_NE(box, nullptr) << "the question is asked";
        const char* line = box->GetLine(0) ? box->GetLine(0)->GetText() : nullptr;
        ASSERT_NE(line, nullptr);
        ASSERT_GT(std::string(line).size(), 8u);
        EXPECT_EQ(std::string(TextData2::GetText(c.m_uiQuestion)).rfind(line, 0), 0u)
            << "the question begins with the box's first line: " << line;
        m_kMgr.Close(box);
        m_kMgr.ProcessRequests();
        m_kGame.ShowCollectCard(false, 0, 0, 0, false);
        m_kMgr.ProcessRequests();
    }
}

// The mouse on a shown card: a click (press and release without moving) closes it, a drag
// moves it and keeps it open; while it rolls neither happens.
TEST_F(CollectCardViewTest, AClickClosesACardADragMovesItNeitherWhileItRolls) {
    CollectCardWin* card = m_apkCards[0];
    const auto step = [this](std::int32_t x, std::int32_t y, bool bPress, bool bHold, bool bRelease) {
        RkWin::ms_iMouseX = x;
        RkWin::ms_iMouseY = y;
        RkWin::ms_kLButtonPressed.Reset(bPress);
        RkWin::ms_kLButtonDown.Reset(bPress || bHold);
        RkWin::ms_kLButtonReleased.Reset(bRelease);
        m_kMgr.ProcessInput(false);
        m_kMgr.ProcessRequests();
    };
    const auto show = [&] {
        ASSERT_TRUE(m_kGame.ShowCollectCard(true, kWolf, 3, 4242, false));
        m_kMgr.ProcessRequests();
        ASSERT_TRUE(card->IsShown());
    };
    ASSERT_NO_FATAL_FAILURE(show());
    // A point of the card's frame below its picture and texts.
    const std::int32_t grabX = 6;
    const std::int32_t grabY = static_cast<std::int32_t>(card->GetHeight()) - 6;

    // The drag: pressed, moved 60 right and 40 down, released.
    const std::int32_t x0 = card->GetX();
    const std::int32_t y0 = card->GetY();
    step(x0 + grabX, y0 + grabY, true, false, false);
    step(x0 + grabX + 30, y0 + grabY + 20, false, true, false);
    step(x0 + grabX + 60, y0 + grabY + 40, false, true, false);
    step(x0 + grabX + 60, y0 + grabY + 40, false, false, true);
    EXPECT_EQ(card->GetX(), x0 + 60);
    EXPECT_EQ(card->GetY(), y0 + 40);
    EXPECT_TRUE(card->IsShown()) << "a drag keeps the card open";
    EXPECT_TRUE(card->IsShowingCard(kWolf, 4242));

    // The click: pressed and released where it stands.
    const std::int32_t x1 = card->GetX();
    const std::int32_t y1 = card->GetY();
    step(x1 + grabX, y1 + grabY, true, false, false);
    step(x1 + grabX, y1 + grabY, false, false, true);
    EXPECT_FALSE(card->IsShown()) << "a click closes the card";
    EXPECT_EQ(card->GetX(), x1);
    EXPECT_FALSE(card->IsShowingCard(kWolf, 4242));

    // A rolling card neither moves nor closes.
    ASSERT_NO_FATAL_FAILURE(show());
    card->StartRoll();
    ASSERT_TRUE(card->IsRolling());
    const std::int32_t x2 = card->GetX();
    const std::int32_t y2 = card->GetY();
    step(x2 + grabX, y2 + grabY, true, false, false);
    step(x2 + grabX + 50, y2 + grabY + 30, false, true, false);
    step(x2 + grabX + 50, y2 + grabY + 30, false, false, true);
    step(x2 + grabX, y2 + grabY, true, false, false);
    step(x2 + grabX, y2 + grabY, false, false, true);
    EXPECT_EQ(card->GetX(), x2);
    EXPECT_EQ(card->GetY(), y2);
    EXPECT_TRUE(card->IsShown()) << "a click on a rolling card does not close it";
    EXPECT_TRUE(card->IsRolling());
    card->Reset();
}

} // namespace
