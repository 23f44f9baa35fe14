// The tutorial's two windows: the announcement box that takes the width of its text and
// closes itself after a time, and the kill counter that shows "(count / target)" and
// never counts past its target, beside the counted monster's portrait.

#include "windows/quest/BoxAnnounceWin.h"
#include "windows/quest/MobKillCountWin.h"

#include "actors/PortraitCache.h"
#include "app/ResourcePaths.h"
#include "data/ActorTables.h"
#include "data/DataTableRegistry.h"
#include "tests/data/DemoDataRoot.h"
#include "tests/ui/SpriteTestSupport.h"
#include "ui/FontSlots.h"
#include "ui/RkWinMgr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test starts with the data tables released and the demo data root chosen before the resource
// paths are set up from it. Teardown lets the portraits go before the base fixture ends, and the
// fonts and tables after it, so no state passes to the next test.
class TutorialWindowsTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        ReleaseDataTables();
        DemoDataRoot::Use();
        InitResourcePaths();
        SetGameFace("verdana");
    }
    void TearDown() override {
        ReleasePortraitCache();
        SpriteTest::TearDown();
        ResetFontSlots();
        ReleaseDataTables();
    }
};

TEST_F(TutorialWindowsTest, TheBoxTakesTheWidthOfItsTextAndClosesAfterItsTime) {
    BoxAnnounceWin* pkBox = BoxAnnounceWin::New(nullptr);
    ASSERT_NE(pkBox, nullptr);
    EXPECT_EQ(pkBox->GetWidth(), static_cast<std::int32_t>(BoxAnnounceWin::kBoxWidth));
    EXPECT_FALSE(pkBox->IsEnabled()) << "the box takes no input";

    // The widths depend on the font, so the test compares them with each other and with the margin
    // instead of with fixed pixel counts.
    pkBox->SetText("W");
    const std::int32_t iShort = pkBox->GetWidth();
    pkBox->SetText("Walk to the mark on the ground");
    const std::int32_t iLong = pkBox->GetWidth();
    EXPECT_STREQ(pkBox->GetText(), "Walk to the mark on the ground");
    EXPECT_GT(iShort, static_cast<std::int32_t>(BoxAnnounceWin::kTextMargin));
    EXPECT_GT(iLong, iShort);
    // Null is accepted as a text, and the getter may then give either null or an empty string.
    pkBox->SetText(nullptr);
    const char* pcEmpty = pkBox->GetText();
    EXPECT_TRUE(!pcEmpty || !*pcEmpty) << "no text is an empty text";

    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    ASSERT_TRUE(pkManager->Open(pkBox));
    // The argument is a point in time, not a step. With no limit set, even 100 seconds close
    // nothing.
    pkBox->Update(100.0f);
    EXPECT_TRUE(pkManager->IsOpen(pkBox)) << "without a time limit the box stays";
    // The start is clock time 0, so the limit falls at 2.0: 1.5 is still before it and 2.5 is past
    // it. The earlier update at 100 does not count towards it.
    pkBox->ShowFor(2.0f);
    EXPECT_TRUE(pkBox->IsTimed());
    // The time counts from the application's clock (0 without an application).
    pkBox->Update(1.5f);
    EXPECT_TRUE(pkManager->IsOpen(pkBox));
    pkBox->Update(2.5f);
    EXPECT_FALSE(pkManager->IsOpen(pkBox));
    EXPECT_FALSE(pkBox->IsTimed());
    // Closing by time does not destroy the box. It can still be asked for its state and has to be
    // destroyed here.
    pkManager->Destroy(pkBox);
}

TEST_F(TutorialWindowsTest, TheCounterStopsAtItsTarget) {
    MobKillCountWin* pkWin = MobKillCountWin::New(nullptr);
    ASSERT_NE(pkWin, nullptr);
    pkWin->Setup(2, 2);
    EXPECT_STREQ(pkWin->GetCountText(), "(0 / 2)");
    EXPECT_FALSE(pkWin->IsComplete());
    const struct {
        const char* m_pcText;
        // The third kill comes after the target is met and must leave both the text and the
        // completion as they were.
        bool m_bComplete;
    } kKills[] = {{"(1 / 2)", false}, {"(2 / 2)", true}, {"(2 / 2)", true}};
    for (const auto& kKill : kKills) {
        pkWin->AddKill();
        EXPECT_STREQ(pkWin->GetCountText(), kKill.m_pcText);
        EXPECT_EQ(pkWin->IsComplete(), kKill.m_bComplete);
    }
    // A second setup starts the count again, from 2 back to 0, and replaces the mob and the
    // target.
    pkWin->Setup(3, 0);
    EXPECT_STREQ(pkWin->GetCountText(), "(0 / 0)");
    EXPECT_TRUE(pkWin->IsComplete()) << "a target of 0 is met at once";
    EXPECT_EQ(pkWin->GetMobId(), 3u);
    RkWinMgr::GetInstance()->Destroy(pkWin);
}

TEST_F(TutorialWindowsTest, TheCounterShowsTheMonstersPortrait) {
    // The view table is loaded before the first setup because a mob's portrait is found through
    // its view row.
    ASSERT_TRUE(MobViewInfoTab::Load("ResSystem\\MobViewInfo.zrn"));
    MobKillCountWin* pkWin = MobKillCountWin::New(nullptr);
    ASSERT_NE(pkWin, nullptr);
    ASSERT_NE(pkWin->GetPortrait(), nullptr);
    EXPECT_FALSE(pkWin->GetPortrait()->IsEnabled()) << "the portrait takes no input";
    EXPECT_EQ(pkWin->GetPortrait()->GetSpr(), GetNoPortraitTexture()) << "mob 0 has no picture";
    // The demo wolf (mob 2) has a picture of its own; a mob without a view row has none.
    const struct {
        std::uint32_t m_uiMob;
        bool m_bOwnPicture;
    } kMobs[] = {{2, true}, {0x7777, false}, {2, true}};
    for (const auto& kMob : kMobs) {
        pkWin->Setup(kMob.m_uiMob, 3);
        NiTexture* pkShown = pkWin->GetPortrait()->GetSpr();
        // Comparing pointers shows that the window uses the portrait cache's own texture.
        EXPECT_EQ(pkShown, GetMobPortraitTexture(static_cast<std::uint16_t>(kMob.m_uiMob))) << kMob.m_uiMob;
        EXPECT_EQ(pkShown != GetNoPortraitTexture(), kMob.m_bOwnPicture) << kMob.m_uiMob;
    }
    RkWinMgr::GetInstance()->Destroy(pkWin);
}

} // namespace
