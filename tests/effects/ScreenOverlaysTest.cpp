// The screen overlays: the blind vignette's dark, brightening and widening phases and its
// early end, the camera fade's step queues, override and angle wrapping, and the result
// banners' slots.

#include "effects/CBlindEffect.h"
#include "effects/CameraEffect.h"
#include "effects/ResultBannerSet.h"

#include "effects/SoundMgr.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "engine/geometry/NiScreenElementsData.h"
#include "tests/support/TestDataRoot.h"
#include "tools/combattext/CombatTextWriter.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Starts the engine libraries for each test and shuts them down in the opposite order, since the
// later ones build on the earlier ones.
class ScreenOverlaysTest : public ::testing::Test {
protected:
    void SetUp() override {
        NiMainInit();
        NiGeometryInit();
        NiAnimationInit();
        NiCollisionInit();
    }
    void TearDown() override {
        NiCollisionShutdown();
        NiAnimationShutdown();
        NiGeometryShutdown();
        NiMainShutdown();
    }
};

// Left edge of the vignette's rectangle. It moves left as the picture widens, which lets a test
// detect widening from one number. The quad must exist.
float QuadLeft(const CBlindEffect& blind) {
    float left = 0.0f, top = 0.0f, width = 0.0f, height = 0.0f;
    blind.GetQuad()->GetScreenData()->GetRectangle(0, left, top, width, height);
    return left;
}

TEST_F(ScreenOverlaysTest, ABlindOfEightSecondsStaysDarkThenBrightensAndOpens) {
    TestDataRoot root("blind_overlay");
    root.WriteBytes("ResEffect/BlindEffect.dds", combattext::BuildBlindTexture(16));
    CBlindEffect blind;
    // Eight seconds in all, of which the last six are the fade. Start takes no clock value; the
    // first Update fixes the start time, which is why the test can begin at 100.
    ASSERT_TRUE(blind.Start(8.0f, 6.0f));
    EXPECT_TRUE(blind.IsActive());
    ASSERT_NE(blind.GetQuad(), nullptr);
    const float start = 100.0f;
    // The alpha stays at 0.1 until six seconds are left, then rises by a seventh each second: 4/7
    // at 5 s, 6/7 at 7 s. Widening belongs to the last second. The update at 7.1 s is the first
    // with less than a second left and does not move the quad yet; the one at 7.2 s does.
    const struct {
        float m_fAt; // seconds since the start
        float m_fAlpha;
        bool m_bWidened;
    } steps[] = {
        {0.0f, 0.1f, false}, {1.0f, 0.1f, false},         {2.0f, 0.1f, false},
        {5.0f, 4.0f / 7.0f, false}, {7.0f, 6.0f / 7.0f, false}, {7.1f, 6.1f / 7.0f, false},
        {7.2f, 6.2f / 7.0f, true},  {7.5f, 6.5f / 7.0f, true},
    };
    // Taken before the first update, so the first step also has an edge to compare with.
    float lastLeft = QuadLeft(blind);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.m_fAt);
        blind.Update(start + step.m_fAt);
        ASSERT_NE(blind.GetQuad(), nullptr);
        EXPECT_NEAR(blind.GetAlpha(), step.m_fAlpha, 1e-3f);
        const float left = QuadLeft(blind);
        // Compares in both directions: the edge must move left where widening is expected and must
        // not where it is not.
        EXPECT_EQ(left < lastLeft, step.m_bWidened) << "the vignette widens every frame";
        lastLeft = left;
    }
    // Two updates past the end are run before the quad is expected to be gone; the state between
    // them is not checked.
    blind.Update(start + 8.01f);
    blind.Update(start + 8.02f);
    EXPECT_EQ(blind.GetQuad(), nullptr) << "gone once the time is over";
    EXPECT_FALSE(blind.IsActive());
}

TEST_F(ScreenOverlaysTest, EndSoonShortensOnlyALongEnoughRunningBlind) {
    // EndSoon squeezes the fade into one second and keeps its progress: 5 s left of a 6 s fade
    // becomes 5/6 s of a 1 s fade. With 19 s left, more than the fade, the remaining time becomes
    // the full second. A blind with 0.5 s left, or with a fade of 0.5 s, is already short enough
    // and keeps its values.
    const struct {
        const char* m_pcName;
        bool m_bStarted;
        float m_fDuration;
        float m_fFade;
        float m_fRemaining; // after an update at 0 and one this much later
        float m_fExpectRemaining;
        float m_fExpectFade;
    } cases[] = {
        {"5 s left of a 6 s fade", true, 8.0f, 6.0f, 3.0f, 5.0f / 6.0f, 1.0f},
        {"more left than the fade", true, 20.0f, 6.0f, 1.0f, 1.0f, 1.0f},
        {"less than a second left", true, 8.0f, 6.0f, 7.5f, 0.5f, 6.0f},
        {"a fade under a second", true, 8.0f, 0.5f, 1.0f, 7.0f, 0.5f},
        {"not started", false, 8.0f, 6.0f, 0.0f, 0.0f, 0.0f},
    };
    TestDataRoot root("blind_end_soon");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        CBlindEffect blind;
        if (c.m_bStarted) {
            blind.Start(c.m_fDuration, c.m_fFade);
            // The first update only sets the start time; the second lets the given seconds pass.
            blind.Update(10.0f);
            blind.Update(10.0f + c.m_fRemaining);
        }
        blind.EndSoon();
        EXPECT_NEAR(blind.GetRemaining(), c.m_fExpectRemaining, 1e-4f);
        EXPECT_EQ(blind.GetFadeTime(), c.m_fExpectFade);
    }
}

TEST_F(ScreenOverlaysTest, ABlindWithoutItsPictureStillDarkens) {
    TestDataRoot root("blind_no_picture");
    CBlindEffect blind;
    // No picture was written to this data root, yet Start succeeds and a quad is made. With 2 s
    // left and a 1.5 s fade, the blind is still in its dark phase at 0.1.
    ASSERT_TRUE(blind.Start(2.0f, 1.5f));
    blind.Update(1.0f);
    ASSERT_NE(blind.GetQuad(), nullptr);
    EXPECT_NEAR(blind.GetAlpha(), 0.1f, 1e-6f);
}

// The steps a camera effect runs, one update a step, for `updates` updates.
std::vector<std::uint32_t> RunSteps(CameraEffect& effect, int updates) {
    std::vector<std::uint32_t> steps;
    float time = 1.0f;
    for (int i = 0; i < updates; ++i, time += 1.0f) {
        effect.Update(time);
        // The update that ends a fade leaves no current step and is skipped. A fade thus takes two
        // updates, and 20 updates yield ten steps.
        if (effect.GetCurrentStep() != CameraEffect::STEP_NONE) {
            steps.push_back(effect.GetCurrentStep());
        }
        // Each fade ends at the next update (its length is 0.5 s).
    }
    return steps;
}

TEST_F(ScreenOverlaysTest, SequencesQueueTheirSteps) {
    // Step 3 fades the cover in, 2 fades it out, 6 removes the overlay, and 4 and 5 are the camera
    // steps. Kind 5 repeats the pair 3, 2 by its count, so 2 gives 3, 2, 3, 2, 6 and 0 leaves just
    // the removal. Kind 6 queues one pair and loops it. Kind 7 queues nothing, yet Start still
    // succeeds and makes the quad.
    const struct {
        std::uint32_t m_uiKind;
        std::uint32_t m_uiCount;
        std::vector<std::uint32_t> m_kQueue;
        bool m_bLoop;
    } cases[] = {
        {1, 1, {3}, false},          {2, 1, {2, 6}, false},
        {3, 1, {3, 4}, false},       {4, 1, {3, 5}, false},
        {5, 2, {3, 2, 3, 2, 6}, false}, {5, 0, {6}, false},
        {6, 1, {3, 2}, true},        {7, 1, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_uiKind);
        CameraEffectPtr effect = new CameraEffect;
        ASSERT_TRUE(effect->Start(0.0f, 0.5f, c.m_uiKind, c.m_uiCount));
        // Read before any Update, because updates take steps off the queue.
        EXPECT_EQ(std::vector<std::uint32_t>(effect->GetQueue().begin(), effect->GetQueue().end()),
                  c.m_kQueue);
        EXPECT_EQ(effect->IsLooping(), c.m_bLoop);
        EXPECT_NE(effect->GetQuad(), nullptr);
    }
}

TEST_F(ScreenOverlaysTest, TwoBlinksThenTheOverlayGoesButKindSixBlinksUntilStopped) {
    CameraEffectPtr twice = new CameraEffect;
    twice->Start(0.0f, 0.5f, 5, 2);
    // Fade in, fade out (each ends at the update after the one that took it), twice.
    std::vector<std::uint32_t> seen;
    float time = 1.0f;
    // Stops as soon as the overlay is removed. Four fades at two updates each need eight, so
    // twelve leave room for step 6 and still bound the loop if the overlay never goes.
    for (int i = 0; i < 12 && twice->GetQuad(); ++i, time += 1.0f) {
        twice->Update(time);
        // Records a step once however many updates it spans. Neighbouring steps differ in this
        // sequence, so no two separate fades are merged.
        if (twice->GetCurrentStep() != CameraEffect::STEP_NONE &&
            (seen.empty() || seen.back() != twice->GetCurrentStep())) {
            seen.push_back(twice->GetCurrentStep());
        }
    }
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{3, 2, 3, 2}));
    EXPECT_EQ(twice->GetQuad(), nullptr) << "step 6 removed the overlay";

    CameraEffectPtr blinking = new CameraEffect;
    blinking->Start(0.0f, 0.5f, 6, 1);
    // Ten steps from 20 updates are five full blinks, well past the single pair that was queued,
    // so the loop must have refilled the queue.
    EXPECT_EQ(RunSteps(*blinking, 20), (std::vector<std::uint32_t>{3, 2, 3, 2, 3, 2, 3, 2, 3, 2}));
    EXPECT_NE(blinking->GetQuad(), nullptr) << "still blinking";
    // A looping effect has no step 6, so Stop is what removes its quad and clears the queue.
    blinking->Stop();
    EXPECT_EQ(blinking->GetQuad(), nullptr);
    EXPECT_TRUE(blinking->GetQueue().empty());
}

TEST_F(ScreenOverlaysTest, AFadeCoversTheScreenOverItsStepAndKeepsItsLastColour) {
    CameraEffectPtr effect = new CameraEffect;
    effect->m_fMaxAlpha = 0.8f;
    effect->Start(0.0f, 2.0f, 1, 1);
    // The update at 10 takes the step and starts its clock, so alpha is 0. At 11 half of the 2 s
    // has passed, giving 0.5 * 0.8 = 0.4, and at 11.5 it is 0.75 * 0.8 = 0.6. The update at 12
    // ends the step without writing a new colour, so the cover stays at 0.6 and does not reach
    // 0.8.
    const struct {
        float m_fTime;
        float m_fAlpha;
    } steps[] = {{10.0f, 0.0f}, {11.0f, 0.4f}, {11.5f, 0.6f}, {12.0f, 0.6f}, {13.0f, 0.6f}};
    for (const auto& step : steps) {
        effect->Update(step.m_fTime);
        EXPECT_NEAR(effect->GetColor().a, step.m_fAlpha, 1e-5f) << step.m_fTime;
    }
    EXPECT_EQ(effect->GetCurrentStep(), CameraEffect::STEP_NONE);
    EXPECT_NE(effect->GetQuad(), nullptr) << "a sequence ending with a fade in keeps the cover";
    // A step of no length is over at once instead of dividing by zero.
    CameraEffectPtr instant = new CameraEffect;
    instant->Start(0.0f, 0.0f, 1, 1);
    instant->Update(5.0f);
    EXPECT_EQ(instant->GetCurrentStep(), CameraEffect::STEP_NONE);
    EXPECT_FALSE(std::isnan(instant->GetColor().a));
}

TEST_F(ScreenOverlaysTest, TheCameraStepsSetAndClearTheOverride) {
    // The scene is one shared instance, so an override that an effect failed to clear would carry
    // over into later tests.
    FieldScene& scene = FieldScene::Instance();
    CameraEffectPtr effect = new CameraEffect;
    effect->m_kCameraOffset = NiPoint3(10.0f, 20.0f, 30.0f);
    effect->m_fCameraParam = 250.0f;
    effect->SetTargetAngles(45.0f, 30.0f);
    // Kind 3 queues the fade and then the camera step, so the angles reach the scene at the third
    // update, once the screen is covered. The first angle becomes the yaw, the second the pitch.
    effect->Start(0.0f, 0.5f, 3, 1);
    effect->Update(1.0f); // fade in
    effect->Update(2.0f); // its end
    effect->Update(3.0f); // the camera step
    EXPECT_EQ(scene.GetYawOverride(), 45.0f);
    EXPECT_EQ(scene.GetPitchOverride(), 30.0f);
    effect->Stop();
    // -1 is the scene's value for no override; Stop must put both angles back to it.
    EXPECT_EQ(scene.GetYawOverride(), -1.0f);
    EXPECT_EQ(scene.GetPitchOverride(), -1.0f);

    CameraEffectPtr dropping = new CameraEffect;
    dropping->SetTargetAngles(90.0f, 10.0f);
    dropping->Start(0.0f, 0.5f, 4, 1);
    // Fade in, its end, then step 5. Nothing calls Stop here, so the step itself must have cleared
    // the override.
    for (float time : {1.0f, 2.0f, 3.0f}) {
        dropping->Update(time);
    }
    EXPECT_EQ(scene.GetYawOverride(), -1.0f) << "applied, then cleared with the far characters";
    EXPECT_NE(dropping->GetQuad(), nullptr) << "the screen stays covered";
}

TEST_F(ScreenOverlaysTest, TargetAnglesAreWrappedIntoTheirRanges) {
    const float inf = std::numeric_limits<float>::infinity();
    // The first angle wraps by 360, the second by 90. The upper bound itself is kept: 720 becomes
    // 360 and not 0, and 90 stays 90. Negative values are raised until they reach zero or more, so
    // -30 gives 330, -360 gives 0 and, for the second angle, -1 gives 89.
    const struct {
        float m_fFirst;
        float m_fSecond;
        float m_fExpectFirst;
        float m_fExpectSecond;
    } cases[] = {
        {-30.0f, 100.0f, 330.0f, 10.0f}, {720.0f, 45.0f, 360.0f, 45.0f},
        {0.0f, 90.0f, 0.0f, 90.0f},      {-360.0f, -90.0f, 0.0f, 0.0f},
        {725.0f, 185.0f, 5.0f, 5.0f},    {-1.0f, -1.0f, 359.0f, 89.0f},
        // Values that would never get there one step at a time leave the angle free.
        {inf, std::nanf(""), -1.0f, -1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.m_fFirst << ", " << c.m_fSecond);
        CameraEffect effect;
        effect.SetTargetAngles(c.m_fFirst, c.m_fSecond);
        EXPECT_NEAR(effect.GetFirstAngle(), c.m_fExpectFirst, 1e-3f);
        EXPECT_NEAR(effect.GetSecondAngle(), c.m_fExpectSecond, 1e-3f);
    }
    // A huge finite value wraps as well, at once.
    EXPECT_GE(CameraEffect::WrapAngle(1e30f, 360.0f), 0.0f);
    EXPECT_LE(CameraEffect::WrapAngle(-1e30f, 360.0f), 360.0f);
}

TEST_F(ScreenOverlaysTest, ResultBannersShowLoadedSlotsOnlyWithTheirSound) {
    TestDataRoot root("result_banners");
    // Only slots 0 and 14 get a scene file. Load must still succeed with the other files absent.
    for (std::uint32_t index : {0u, 14u}) {
        root.WriteBytes(std::string("ResEffect/") + ResultBannerSet::GetSceneFile(index),
                        combattext::BuildBannerNif("WIN", 255, 200, 0, 1.0f));
    }
    // Never handed to the banner set, yet it counts the sounds Show plays, so it has to exist
    // before the first Show.
    SoundMgr sound;
    ResultBannerSet banners;
    ASSERT_TRUE(banners.Load());
    // Slot 5 has no file here, and 15 and 0xFFFFFFFF check that an index past the last slot used
    // is refused rather than looked up. In all three cases no sound may play either.
    const struct {
        std::uint32_t m_uiIndex;
        bool m_bShown;
        const char* m_pcSound;
    } cases[] = {{0, true, "interface\\KQSpringWin.wav"},
                 {14, true, "interface\\Start2.wav"},
                 {5, false, nullptr},
                 {15, false, nullptr},
                 {0xFFFFFFFF, false, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_uiIndex);
        // Read anew for each case, so the difference belongs to this one call: one sound for a
        // shown banner, none for a refused one.
        const std::uint32_t before = sound.GetNamedSoundCount();
        EXPECT_EQ(banners.Show(c.m_uiIndex), c.m_bShown);
        EXPECT_EQ(sound.GetNamedSoundCount(), before + (c.m_bShown ? 1 : 0));
        if (c.m_pcSound) {
            EXPECT_EQ(sound.GetLastNamedSound(), c.m_pcSound);
        }
    }
    EXPECT_EQ(banners.GetBanner(0).m_spScene->GetTranslate(), NiPoint3(512.0f, -500.0f, 0.0f));
}

} // namespace
