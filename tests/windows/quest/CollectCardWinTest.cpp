// The card window's own state: which card it shows (a hidden window shows none), at most
// nine stars, an unidentified card without stars, and its clear and reset.

#include "windows/quest/CollectCardWin.h"

#include <gtest/gtest.h>

namespace {

TEST(CollectCardWinTest, ShowsOneCardByIdAndSerialWithItsStarsCapped) {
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        NiPointer<CollectCardWin> spWin = new CollectCardWin();
        CollectCardWin& win = *spWin;
        win.ShowCard(40, c.m_uiStars, 1234, c.m_bUnidentified);
        EXPECT_TRUE(win.IsShowingCard(40, 1234));
        EXPECT_FALSE(win.IsShowingCard(40, 1235)) << "another copy of the card";
        EXPECT_FALSE(win.IsShowingCard(41, 1234));
        EXPECT_EQ(win.GetStars(), c.m_uiStars);
        EXPECT_EQ(win.GetShownStars(), c.m_uiShownStars);
        EXPECT_EQ(win.IsUnidentifiedShown(), c.m_bUnidentified);
        win.Show(false);
        EXPECT_FALSE(win.IsShowingCard(40, 1234)) << "a hidden window shows nothing";
    }
}

TEST(CollectCardWinTest, ClearAndResetEmptyTheDrawnCardAndEndItsWork) {
    NiPointer<CollectCardWin> spWin = new CollectCardWin();
    CollectCardWin& win = *spWin;
    win.SetMovable(false);
    win.ShowCard(7, 4, 99, false);
    // Showing the same card again changes nothing; another card replaces it.
    win.ShowCard(7, 2, 99, false);
    EXPECT_EQ(win.GetShownStars(), 4u);
    win.ShowCard(8, 2, 99, false);
    EXPECT_EQ(win.GetCardId(), 8u);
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
TEST(CollectCardWinTest, TheRevealFlashCoversTheCardAndHoldsTheWindow) {
    NiPointer<CollectCardWin> spWin = new CollectCardWin();
    CollectCardWin& win = *spWin;
    win.ShowCard(31, 5, 123456, false);
    win.StartFlash();
    EXPECT_TRUE(win.IsShowingCard(31, 123456));
    EXPECT_EQ(win.GetShownStars(), 5u);
    EXPECT_TRUE(win.IsFlashing());
    EXPECT_TRUE(win.IsBusy()) << "no other card opens meanwhile";
    EXPECT_EQ(win.GetOverlayAlpha(), 1.0f);
    EXPECT_FALSE(win.IsMovable());
    win.Reset();
    EXPECT_FALSE(win.IsFlashing());
    EXPECT_TRUE(win.IsMovable());
}

} // namespace
