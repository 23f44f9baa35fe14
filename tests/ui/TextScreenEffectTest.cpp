// The screen text effect's steps (fade to black, scroll, fade back, finish) and the
// blink effect's pulse.

#include "ui/TextScreenEffect.h"

#include "app/GameFrameClock.h"
#include "tests/ui/IconTestSupport.h"

#include <gtest/gtest.h>

namespace {

class TextScreenEffectTest : public IconTest {
protected:
    // The effect is a single instance that outlives a test, so it is released here, before the
    // base fixture is torn down, and the next test starts with a new one.
    void TearDown() override {
        TextScreenEffect::ReleaseInstance();
        IconTest::TearDown();
    }
};

// The way from 768 down to -100 is 868 pixels, which at half a pixel a step takes 1,736 steps.
// Only calls that return false are counted; the one after them reports the end.
TEST(TextScreenScroll, AHundredPixelTextLeavesAfter1736Steps) {
    float fScrollY = 768.0f;
    int iSteps = 0;
    while (!StepTextScroll(fScrollY, 100)) {
        ++iSteps;
        ASSERT_LT(iSteps, 10000);
    }
    EXPECT_EQ(iSteps, 1736);
    EXPECT_FLOAT_EQ(fScrollY, -100.0f) << "the 1,737th step places the text at -100";
}

// Steps wait in a queue, and an Update with no step running starts the next one. The Update that
// ends a step does not start another, so the scroll begins only at 10.6.
TEST_F(TextScreenEffectTest, FadeStepsRunOverTheFadeTime) {
    TextScreenEffect& kEffect = TextScreenEffect::Instance();
    kEffect.Start("The end", 10.0f, 0.5f);
    ASSERT_NE(kEffect.GetWin(), nullptr);
    ASSERT_NE(kEffect.GetFade(), nullptr);
    EXPECT_FALSE(m_kMgr.IsOpen(kEffect.GetWin())) << "opened only for the scroll";
    kEffect.AddStep(TextScreenEffect::STEP_FADE_OUT);
    kEffect.AddStep(TextScreenEffect::STEP_SCROLL);
    kEffect.Update(10.0f);
    EXPECT_EQ(kEffect.GetStep(), TextScreenEffect::STEP_FADE_OUT);
    // A quarter second into a fade of half a second: 0.25 / 0.5 = 0.5.
    kEffect.Update(10.25f);
    EXPECT_FLOAT_EQ(kEffect.GetFadeAlpha(), 0.5f);
    kEffect.Update(10.5f);
    EXPECT_EQ(kEffect.GetStep(), TextScreenEffect::STEP_NONE);
    EXPECT_FLOAT_EQ(kEffect.GetFadeAlpha(), 0.5f) << "the quad keeps its last alpha";
    kEffect.Update(10.6f);
    EXPECT_EQ(kEffect.GetStep(), TextScreenEffect::STEP_SCROLL);

    // A new start replaces the text and abandons the running and waiting steps.
    kEffect.AddStep(TextScreenEffect::STEP_FADE_IN);
    kEffect.Start("Again", 20.0f, 1.0f);
    EXPECT_EQ(kEffect.GetStep(), TextScreenEffect::STEP_NONE);
    EXPECT_EQ(kEffect.GetWaitingSteps(), 0u);
    EXPECT_STREQ(kEffect.GetWin()->GetTextWin()->GetText(), "Again");
    EXPECT_FALSE(kEffect.IsFinished());

    kEffect.AddStep(TextScreenEffect::STEP_FADE_IN);
    kEffect.Update(20.0f);
    kEffect.Update(20.25f);
    // The new fade time is 1 second and this fade runs downwards: 1 - 0.25 / 1 = 0.75.
    EXPECT_FLOAT_EQ(kEffect.GetFadeAlpha(), 0.75f) << "fading back";
}

TEST_F(TextScreenEffectTest, TheScrollEndsTheStepAndFinishReleasesEverything) {
    TextScreenEffect& kEffect = TextScreenEffect::Instance();
    kEffect.Start("", 0.0f, 0.5f);
    // This reference keeps the window alive after the effect lets go of it, so the manager can
    // still be asked about it at the end.
    TextScreenWinPtr spWin = kEffect.GetWin();
    ASSERT_NE(spWin, nullptr);
    kEffect.AddStep(TextScreenEffect::STEP_SCROLL);
    kEffect.AddStep(TextScreenEffect::STEP_FINISH);
    kEffect.Update(1.0f);
    m_kMgr.Open(spWin);
    ASSERT_EQ(kEffect.GetStep(), TextScreenEffect::STEP_SCROLL);
    // An empty text has no height: it leaves once its top passes the screen's top.
    int iFrames = 0;
    // The window scrolls in its own Update. The effect learns of the end only when it is updated
    // afterwards.
    while (!spWin->IsFinished() && iFrames < 5000) {
        spWin->Update(0.0f);
        ++iFrames;
    }
    // From 768 to 0 at half a pixel a frame is 1,536 frames, and one more reports the end.
    EXPECT_EQ(iFrames, 1537);
    kEffect.Update(2.0f);
    EXPECT_EQ(kEffect.GetStep(), TextScreenEffect::STEP_NONE);
    EXPECT_FALSE(m_kMgr.IsOpen(spWin)) << "the window closes after its scroll";
    // The finish step starts and does its work within this one Update.
    kEffect.Update(3.0f);
    EXPECT_EQ(kEffect.GetWin(), nullptr);
    EXPECT_EQ(kEffect.GetFade(), nullptr);
    EXPECT_FALSE(m_kMgr.IsRegistered(spWin));
    EXPECT_FALSE(kEffect.IsFinished());
}

TEST_F(TextScreenEffectTest, TheWindowHasTwoBlackBarsAndTheScreenSizedText) {
    TextScreenWin* pkWin = TextScreenWin::New();
    ASSERT_NE(pkWin, nullptr);
    ASSERT_NE(pkWin->GetTextWin(), nullptr);
    EXPECT_EQ(pkWin->GetTextWin()->GetWidth(), 1024);
    EXPECT_FLOAT_EQ(pkWin->GetScrollY(), 768.0f);
    std::vector<std::pair<std::int32_t, std::int32_t>> kBars;
    std::int32_t index = 0;
    // GetNextChildWin moves the index on by itself and returns null after the last child, which
    // ends the loop.
    while (RkWin* pkChild = pkWin->GetNextChildWin(index)) {
        if (dynamic_cast<RkWinSpr*>(pkChild)) {
            kBars.emplace_back(pkChild->GetY(), pkChild->GetHeight());
        }
    }
    // The bars cover rows 0 to 192 and 576 to 768, leaving 384 rows between them.
    EXPECT_EQ(kBars, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 192}, {576, 192}}));
}

TEST_F(TextScreenEffectTest, TheBlinkPulsesOverItsTargetWithoutTakingTheMouse) {
    LogWin* pkButton = Make("button", 30, 30, 40, 20);
    UIBlinkEffect* pkBlink = UIBlinkEffect::New(pkButton, NiColorA(255, 255, 0, 255));
    ASSERT_NE(pkBlink, nullptr);
    EXPECT_EQ(pkBlink->GetParentWin(), pkButton);
    // The position is relative to the button, so 0 lies on the button's own left edge at 30.
    EXPECT_EQ(pkBlink->GetX(), 0);
    EXPECT_EQ(pkBlink->GetWidth(), 40);
    EXPECT_EQ(pkBlink->GetHeight(), 20);
    EXPECT_FALSE(pkBlink->IsEnabled());
    // The pulse is driven by this global frame time, not by the argument of Update, so the old
    // value must be put back for other tests.
    const float fSaved = g_fFrameTime;
    g_fFrameTime = 0.25f;
    pkBlink->SetAlpha(0.5f);
    std::vector<float> kAlphas;
    for (int i = 0; i < 6; ++i) {
        pkBlink->Update(0.0f);
        kAlphas.push_back(pkBlink->GetAlpha());
    }
    g_fFrameTime = fSaved;
    // Alpha changes by the frame time, turning round at 1. Quarters are exact in binary, so
    // comparing the floats for equality is sound.
    EXPECT_EQ(kAlphas, (std::vector<float>{0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f}));
    // Without a target the effect is still made, but with no size.
    UIBlinkEffect* pkEmpty = UIBlinkEffect::New(nullptr, NiColorA(0, 0, 0, 255));
    ASSERT_NE(pkEmpty, nullptr);
    EXPECT_EQ(pkEmpty->GetWidth(), 0);
    EXPECT_EQ(pkEmpty->GetHeight(), 0);
}

} // namespace
