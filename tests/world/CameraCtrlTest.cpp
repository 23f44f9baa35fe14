// The orbit camera (distance rules, zoom levels, smoothing, the pitch ranges, the queued
// turn and the orbit position with its 3.14) and the shakes (the decaying square wave,
// the names, starts from a shake-table row and by id).

#include "world/CameraCtrl.h"
#include "world/Oscillation.h"

#include "data/WorldTables.h"
#include "tests/support/TestDataRoot.h"
#include "tools/zrn/ZrnWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The camera shared by the tests below: z is the first axis passed, then x and y, and distances
// are held to 40 to 600. The expected limits in the zoom cases come from this range.
CameraCtrl MakeFieldCamera() {
    CameraCtrl kCamera;
    kCamera.SetAxes(NiPoint3(0, 0, 1), NiPoint3(1, 0, 0), NiPoint3(0, 1, 0));
    kCamera.SetDistanceRange(40.0f, 600.0f);
    return kCamera;
}

TEST(CameraCtrl, DistancesAreHeldAndZoomLevelsFollowTheTarget) {
    CameraCtrl kCamera = MakeFieldCamera();
    kCamera.SetDistance(10.0f);
    EXPECT_EQ(kCamera.GetDistance(), 40.0f);
    kCamera.SetDistance(700.0f);
    EXPECT_EQ(kCamera.GetDistance(), 600.0f);
    kCamera.SetDistanceNow(10.0f);
    // SetDistanceNow skips the range, so 10 stays 10 where SetDistance gave 40.
    EXPECT_EQ(kCamera.GetDistance(), 10.0f);

    struct Case {
        float fStart;
        int iDelta;
        float fTarget;
        int iLevel;
    };
    // Zoom moves the target by delta / 1000 of the distance, and a positive delta goes nearer: 300
    // - 300 x 0.12 = 264, 500 + 500 x 0.12 = 560. 580 would reach 649.6 and 45 would reach -9, so
    // both end at a limit. The level follows the target, not the current distance, and here does
    // not drop under 8.
    const Case akCases[] = {
        {300.0f, 120, 264.0f, 8},
        {500.0f, -120, 560.0f, 13},
        {580.0f, -120, 600.0f, 14}, // held at the maximum
        {45.0f, 1200, 40.0f, 8},    // held at the minimum
    };
    for (const Case& kCase : akCases) {
        kCamera.SetDistance(kCase.fStart);
        kCamera.Zoom(kCase.iDelta);
        EXPECT_NEAR(kCamera.GetTargetDistance(), kCase.fTarget, 1e-3f) << kCase.fStart;
        EXPECT_EQ(kCamera.m_iZoomLevel, kCase.iLevel) << kCase.fStart;
        EXPECT_EQ(kCamera.GetDistance(), kCase.fStart) << "the current distance glides later";
    }
    // The expected levels agree with (distance - 35) / 40 cut to a whole number: 395 gives 9,
    // 394.9 gives 8, 560 gives 13. By that rule 264 would be level 5, but the floor at 360 lifts
    // it to 8.
    const std::pair<float, int> akLevels[] = {{360.0f, 8}, {395.0f, 9}, {394.9f, 8}};
    for (const auto& [fDistance, iLevel] : akLevels) {
        kCamera.SetDistance(fDistance);
        EXPECT_EQ(kCamera.m_iZoomLevel, iLevel) << fDistance;
    }
    // Without the floor at 360.
    kCamera.SetDistanceNow(290.0f);
    // Called directly, the level is taken from 290 as it is: 255 / 40 cut to 6.
    kCamera.UpdateZoomLevel();
    EXPECT_EQ(kCamera.m_iZoomLevel, 6);
}

TEST(CameraCtrl, SmoothingClosesEightyPercentPerTenthOfASecond) {
    CameraCtrl kCamera = MakeFieldCamera();
    kCamera.SetDistance(100.0f);
    kCamera.Zoom(-1000); // target 200
    // Smooth takes the current time, not a step. The share closed is 0.8 x k, where k is the
    // elapsed time over 0.1 s and counts as 1 at most: the first call closes 80 of the 100 between
    // 100 and 200.
    kCamera.Smooth(0.2f);
    EXPECT_NEAR(kCamera.GetDistance(), 180.0f, 1e-4f);
    kCamera.Smooth(0.2f);
    EXPECT_NEAR(kCamera.GetDistance(), 180.0f, 1e-4f) << "the same time changes nothing";
    // 0.05 s after the last call k is 0.05 / 0.1, so 180 + 0.4 x 20 = 188.
    kCamera.Smooth(0.25f); // k = 0.5: 40 % of the remaining 20
    EXPECT_NEAR(kCamera.GetDistance(), 188.0f, 1e-3f);
}

TEST(CameraCtrl, ThePositionOrbitsTheFocusWithTheCamerasOwnPi) {
    CameraCtrl kCamera = MakeFieldCamera();
    kCamera.SetDistance(100.0f);
    kCamera.SetFocus(NiPoint3(10, 20, 30));
    kCamera.m_fPitch = 30.0f;
    kCamera.m_fYaw = 90.0f;
    const NiPoint3 kPosition = kCamera.ComputePosition();
    // Degrees become radians with 3.14: sin and cos of slightly less than 30 and 90.
    const double fP = 30.0 * 3.14 / 180.0;
    // 90 degrees become 1.57, whose cosine is about 0.0008 instead of 0. Times 100 and the pitch's
    // cosine that is 0.069, so y is about 19.93, and the 0.05 margin below tells 3.14 from pi.
    const double fY = 90.0 * 3.14 / 180.0;
    EXPECT_NEAR(kPosition.x, 10 + 100 * std::cos(fP) * std::sin(fY), 1e-3);
    EXPECT_NEAR(kPosition.y, 20 - 100 * std::cos(fP) * std::cos(fY), 1e-3);
    EXPECT_NEAR(kPosition.z, 30 + 100 * std::sin(fP), 1e-3);
    EXPECT_LT(kPosition.y, 20.0f - 0.05f) << "with pi this would be 20";
}

TEST(CameraCtrl, PitchStepsStopAtTheAllowedRanges) {
    struct Case {
        float fPitch;
        float fSpeed;
        float fAfter;
    };
    // The allowed pitches are 0 to 89 and 271 up to 360. A step that ends in or crosses the band
    // between stops at the limit it meets first, even if the wrapped sum would be allowed: 300 -
    // 1000 wraps to 20, yet 271 is expected. Steps that are not finite leave the pitch alone.
    const Case akCases[] = {
        {80.0f, 20.0f, 89.0f},   // 100 lies in (89, 271): the step stops at the limit
        {10.0f, -15.0f, 355.0f}, // wraps into the upper range
        {80.0f, 9.0f, 89.0f},    // the limits themselves are allowed
        {280.0f, -9.0f, 271.0f},
        {350.0f, 20.0f, 10.0f},
        // One mouse delta of hundreds of pixels (0.35 degrees each) tilts as far as it can.
        {35.0f, 105.0f, 89.0f},
        {35.0f, -150.0f, 271.0f},
        {300.0f, -1000.0f, 271.0f},
        {10.0f, 1.0e9f, 89.0f},
        {10.0f, -1.0e9f, 271.0f},
        {45.0f, std::numeric_limits<float>::infinity(), 45.0f},
        {45.0f, std::numeric_limits<float>::quiet_NaN(), 45.0f},
        // A script stored a pitch inside the band: a step that stays inside is refused,
        // one that leaves it is taken.
        {180.0f, 10.0f, 180.0f},
        {180.0f, -100.0f, 80.0f},
    };
    for (const Case& kCase : akCases) {
        CameraCtrl kCamera = MakeFieldCamera();
        kCamera.m_fPitch = kCase.fPitch;
        kCamera.SetRotationSpeeds(0.0f, kCase.fSpeed);
        kCamera.ComputePosition();
        EXPECT_NEAR(kCamera.m_fPitch, kCase.fAfter, 1e-4f) << kCase.fPitch << " + " << kCase.fSpeed;
        // ComputePosition uses the speed up, also when the step was refused, so a turn is applied
        // once.
        EXPECT_EQ(kCamera.GetPitchSpeed(), 0.0f);
    }
    CameraCtrl kCamera = MakeFieldCamera();
    kCamera.m_fYaw = 10.0f;
    kCamera.SetRotationSpeeds(30.0f, 0.0f);
    kCamera.ComputePosition();
    // Yaw speed is subtracted, while pitch speed is added: 10 - 30 = -20, which wraps to 340.
    EXPECT_NEAR(kCamera.m_fYaw, 340.0f, 1e-4f);
    // A script may store any angle: far outside one turn it still wraps, and at once.
    kCamera.m_fYaw = 1.0e30f;
    kCamera.m_fPitch = 3600010.0f; // 10 degrees, ten thousand turns on
    kCamera.ComputePosition();
    // Only the range is checked for yaw, since neighbouring floats near 1e30 lie far more than a
    // full turn apart.
    EXPECT_GE(kCamera.m_fYaw, 0.0f);
    EXPECT_LT(kCamera.m_fYaw, 360.0f);
    EXPECT_NEAR(kCamera.m_fPitch, 10.0f, 1e-3f);
    // The mouse sets speeds, not angles, at 0.35 degrees a pixel: 10 gives 3.5 and -4 gives -1.4.
    // The next ComputePosition applies them.
    kCamera.RotateByMouse(10, -4);
    EXPECT_NEAR(kCamera.GetYawSpeed(), 3.5f, 1e-6f);
    EXPECT_NEAR(kCamera.GetPitchSpeed(), -1.4f, 1e-6f);
}

TEST(CameraCtrl, AQueuedTurnSpreadsOverFifteenFramesAndHoldsTheMouse) {
    CameraCtrl kCamera = MakeFieldCamera();
    kCamera.QueueRotation(540);
    ASSERT_EQ(kCamera.GetQueuedSteps(), 15u);
    // 540 x 0.35 = 189 degrees in all, and 14 steps of 13.041 plus a last one of 6.426 add up to
    // it.
    EXPECT_NEAR(kCamera.GetYawSteps().front(), 13.041f, 1e-3f);
    EXPECT_NEAR(kCamera.GetYawSteps().back(), 6.426f, 1e-3f);
    // While steps are queued, mouse input is dropped and the yaw speed stays 0.
    kCamera.RotateByMouse(100, 100);
    EXPECT_EQ(kCamera.GetYawSpeed(), 0.0f);
    kCamera.SetAutoYawSpeed(1, 5.0f);
    EXPECT_EQ(kCamera.GetYawSpeed(), 5.0f) << "the swing ignores the queue";
    for (int i = 0; i < 15; ++i) {
        kCamera.ComputePosition();
    }
    // One step is taken per ComputePosition. From a yaw of 0 the full 189 is subtracted, and the
    // swing's 5 set above does not add to it.
    EXPECT_NEAR(kCamera.m_fYaw, 360.0f - 189.0f, 1e-3f);
    EXPECT_EQ(kCamera.GetQueuedSteps(), 0u);

    CameraCtrl kBack = MakeFieldCamera();
    kBack.QueueRotation(-540);
    // The same split in the other direction without its last -6.426, so this turn covers 182.574
    // degrees, not 189.
    ASSERT_EQ(kBack.GetQueuedSteps(), 14u) << "the negative remainder is dropped";
    EXPECT_NEAR(kBack.GetYawSteps().front(), -13.041f, 1e-3f);
    CameraCtrl kCopy = kBack;
    EXPECT_EQ(kCopy.GetQueuedSteps(), 14u);

    CameraCtrl kNone = MakeFieldCamera();
    kNone.QueueRotation(0);
    EXPECT_EQ(kNone.GetQueuedSteps(), 0u);
}

TEST(Oscillation, ADecayingSquareWaveFlipsEveryFrameAfterTheFirstBoundary) {
    OscillationEx kShake;
    EXPECT_FALSE(kShake.HasDuration());
    kShake.Start(1.0f, 0.1f, 0.5f, 1, 0.0f);
    // The sizes match the decay at a quarter and three quarters of the 0.1 period: exp(-0.5 x
    // 0.025) = 0.9876 and exp(-0.5 x 0.075) = 0.963. Taken at the frame time 0.6 it would be about
    // 0.74.
    const std::pair<float, float> akFrames[] = {{0.0f, 1.0f}, {0.3f, 1.0f}, {0.6f, -0.9875f},
                                                {0.9f, 0.963f}};
    for (const auto& [fTime, fDisplacement] : akFrames) {
        kShake.Update(fTime);
        EXPECT_NEAR(kShake.GetDisplacement(), fDisplacement, 1e-3f) << fTime;
    }
    EXPECT_EQ(kShake.GetAxisSelector(), 1);

    // At 60 updates a second it dies out after about 9.2 seconds.
    OscillationEx kLong;
    kLong.Start(1.0f, 0.1f, 0.5f, 0, 0.0f);
    int iFrames = 0;
    // The cap of 6000 frames, 100 seconds, makes a shake that does not end fail the check below
    // instead of hanging the test. At 9.2 s exp(-0.5 x t) has fallen to about 0.01.
    while (kLong.HasDuration() && iFrames < 6000) {
        ++iFrames;
        kLong.Update(static_cast<float>(iFrames) / 60.0f);
    }
    EXPECT_NEAR(iFrames / 60.0f, 9.2f, 0.1f);
    EXPECT_EQ(kLong.GetDisplacement(), 0.0f);

    kShake.Reset();
    EXPECT_FALSE(kShake.HasDuration());
    EXPECT_EQ(kShake.GetAxisSelector(), 0);
}

TEST(Oscillation, NamesAndShakeTableRows) {
    EXPECT_EQ(GetOscillationName(0), "FMyCamOsc");
    EXPECT_EQ(GetOscillationName(7), "AllCamOsc");
    EXPECT_EQ(GetOscillationName(8), "DmgOsc");
    EXPECT_EQ(GetOscillationName(9), "");
    EXPECT_EQ(GetOscillationName(-1), "");
    EXPECT_FALSE(FindShakeInfo(3)) << "no table";

    TestDataRoot kRoot("shake_rows");
    // Only the id is declared as a column. The other fields are placed by offset: 2 bytes of id
    // and four 4-byte values make the 18-byte row.
    ZrnWriter kWriter(ShakeEffectViewInfoTab::kTableId);
    kWriter.AddColumn("id", zrn::kColumnU16, 0, 2);
    kWriter.SetRowSize(18);
    const struct {
        std::int16_t sId;
        std::uint32_t uiAmplitude, uiPeriod, uiDecay;
        std::int32_t iAxis;
    } akRows[] = {{4, 250, 20, 150, 1}, {9, 100, 10, 50, 2}, {4, 999, 10, 50, 0}};
    for (const auto& kRow : akRows) {
        ZrnRowBuilder kBuilder(18);
        kBuilder.U16(0, static_cast<std::uint16_t>(kRow.sId))
            .U32(2, kRow.uiAmplitude)
            .U32(6, kRow.uiPeriod)
            .U32(10, kRow.uiDecay)
            .U32(14, static_cast<std::uint32_t>(kRow.iAxis));
        kWriter.AddRow(kBuilder);
    }
    kRoot.WriteBytes("ResSystem/EffectViewInfo.zrn", kWriter.Build());
    ASSERT_TRUE(ShakeEffectViewInfoTab::Load("ResSystem\\EffectViewInfo.zrn"));
    EXPECT_EQ(GetShakeInfoCount(), 3u);

    OscillationEx kShake;
    kShake.StartById(4, 1.0f);
    EXPECT_TRUE(kShake.HasDuration());
    EXPECT_FLOAT_EQ(kShake.GetAmplitude(), 2.5f) << "the first row with the id";
    EXPECT_FLOAT_EQ(kShake.GetPeriod(), 0.2f);
    EXPECT_FLOAT_EQ(kShake.GetDecayRate(), 1.5f);
    EXPECT_EQ(kShake.GetAxisSelector(), 1);
    // Without this reset the shake from id 4 would still have a duration, and the check for the
    // unknown id 5 would prove nothing.
    kShake.Reset();
    kShake.StartById(5, 1.0f);
    EXPECT_FALSE(kShake.HasDuration()) << "no row with the id";
    // The table outlives the test's objects, so it is released here. The "no table" check at the
    // top depends on none being loaded.
    ShakeEffectViewInfoTab::ReleaseInstance();
    EXPECT_EQ(GetShakeInfoCount(), 0u);
}

} // namespace
