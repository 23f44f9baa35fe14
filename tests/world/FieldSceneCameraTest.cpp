// The field camera: the frusta of the field of view, the view distance, the overrides of
// camera effects, the pull-in in front of a wall, the fading of objects between camera and
// character, and the shake that moves the camera's parent.

#include "engine/core/NiCamera.h"
#include "tests/world/FieldSceneTestSupport.h"
#include "world/WdFadeNode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(FieldSceneCamera, TheFrustaFollowTheFieldOfView) {
    const float v = static_cast<float>(std::tan(25.0 * 3.14159265358979323846 / 180.0));
    struct Case {
        float m_fWidth;
        float m_fHeight;
        float m_fHalfWidth;
        float m_fHalfHeight;
    };
    for (const Case& c : {Case{1024.0f, 768.0f, v * 4.0f / 3.0f, v}, Case{768.0f, 1024.0f, v, v * 4.0f / 3.0f},
                          Case{500.0f, 500.0f, v, v}}) {
        TestFieldScene scene;
        scene.SetFieldOfView(50.0f, c.m_fWidth, c.m_fHeight);
        // The extents are slopes at distance 1, not sizes on the near plane: they stay below 1
        // although the near distance is 10. Code that needs a size on the near plane has to
        // multiply by the near distance.
        for (const NiFrustum* frustum : {&scene.GetSkyFrustum(), &scene.GetMainFrustum()}) {
            EXPECT_NEAR(frustum->m_fRight, c.m_fHalfWidth, 1e-5f);
            EXPECT_NEAR(frustum->m_fLeft, -c.m_fHalfWidth, 1e-5f);
            EXPECT_NEAR(frustum->m_fTop, c.m_fHalfHeight, 1e-5f);
            EXPECT_NEAR(frustum->m_fBottom, -c.m_fHalfHeight, 1e-5f);
            EXPECT_EQ(frustum->m_fNear, 10.0f);
        }
        EXPECT_EQ(scene.GetSkyFrustum().m_fFar, 1000000.0f);
    }
    EXPECT_NEAR(v, 0.4663f, 1e-4f);
}

// The main far plane is base distance times scale, capped at 20000, unless a locked distance
// replaces it. The steps share one scene, so each starts from the scale and base the previous one
// left.
TEST(FieldSceneCamera, TheViewDistanceScalesAndStaysWhileLocked) {
    TestFieldScene scene;
    scene.SetBaseViewDistance(5000.0f);
    const float scales[] = {0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
    for (int level = 0; level < 5; ++level) {
        scene.SetViewDistanceLevel(level);
        EXPECT_FLOAT_EQ(scene.GetMainFrustum().m_fFar, 5000.0f * scales[level]);
    }
    // The option's scale as stored, held within its range.
    struct Scale {
        float m_fIn;
        float m_fUsed;
    };
    // Values outside 0.6 to 1.0 go to the nearer end. NaN needs its own row because every ordered
    // comparison with it is false, so a simple range check could let it through; it has to give
    // the full distance.
    for (const Scale& c : {Scale{0.8f, 0.8f}, Scale{0.0f, 0.6f}, Scale{7.0f, 1.0f},
                           Scale{std::nanf(""), 1.0f}}) {
        scene.SetViewDistanceScale(c.m_fIn);
        EXPECT_FLOAT_EQ(scene.GetMainFrustum().m_fFar, 5000.0f * c.m_fUsed) << c.m_fIn;
    }
    scene.SetBaseViewDistance(90000.0f);
    EXPECT_FLOAT_EQ(scene.GetMainFrustum().m_fFar, 20000.0f) << "at most 20000";
    scene.SetLockedViewDistance(1234.0f);
    scene.SetBaseViewDistance(4000.0f);
    // The level set under the lock has no effect on the far plane yet, but it is remembered: after
    // the unlock the result is 4000 * 0.6 = 2400.
    scene.SetViewDistanceLevel(0);
    EXPECT_FLOAT_EQ(scene.GetMainFrustum().m_fFar, 1234.0f) << "kept while locked";
    scene.ClearViewDistanceLock();
    scene.SetBaseViewDistance(4000.0f);
    EXPECT_FLOAT_EQ(scene.GetMainFrustum().m_fFar, 2400.0f);
    EXPECT_EQ(scene.GetSkyFrustum().m_fFar, 1000000.0f);
}

TEST(FieldSceneCamera, OverridesAreWrappedIntoOneTurn) {
    struct Case {
        float m_fIn;
        float m_fOut;
    };
    // Exactly -1 passes through unwrapped, while other negatives gain a turn, as -30 becomes 330.
    // Positive whole turns end at 360 rather than 0, so 720 gives 360, but -360 gives 0. For 1e30
    // the expected value is the function's own result, so that row rests on the range checks
    // below.
    for (const Case& c : {Case{370.0f, 10.0f}, Case{-30.0f, 330.0f}, Case{-1.0f, -1.0f},
                          Case{0.0f, 0.0f}, Case{360.0f, 360.0f}, Case{720.0f, 360.0f},
                          Case{-360.0f, 0.0f}, Case{1.0e30f, WrapCameraOverride(1.0e30f)}}) {
        EXPECT_EQ(WrapCameraOverride(c.m_fIn), c.m_fOut) << c.m_fIn;
        EXPECT_GE(WrapCameraOverride(c.m_fIn), -1.0f);
        EXPECT_LE(WrapCameraOverride(c.m_fIn), 360.0f);
    }
    TestFieldScene scene;
    scene.SetCameraEffect(0, 0, 0, 370.0f, -30.0f, 100.0f);
    EXPECT_EQ(scene.GetYawOverride(), 10.0f);
    EXPECT_EQ(scene.GetPitchOverride(), 330.0f);
}

// The maximum is a ceiling, not a target: 300 is cut to 200, but 150 under a maximum of 180 stays
// 150.
TEST(FieldSceneCamera, TheMaximumDistancePullsTheCameraIn) {
    TestFieldScene scene;
    scene.GetCameraCtrl().SetDistanceRange(40.0f, 600.0f);
    scene.GetCameraCtrl().SetDistance(300.0f);
    scene.SetCameraMaxDistance(200.0f);
    EXPECT_EQ(scene.GetCameraDistance(), 200.0f);
    scene.GetCameraCtrl().SetDistance(150.0f);
    scene.SetCameraMaxDistance(180.0f);
    EXPECT_EQ(scene.GetCameraDistance(), 150.0f);
    EXPECT_EQ(scene.GetCameraMaxDistance(), 180.0f);
}

class FieldSceneCameraFrame : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here skips the test body, but TearDown still runs, so Release is also
        // called after an Init that returned false.
        ASSERT_TRUE(m_kScene.Init(1024.0f, 768.0f));
        // The callback captures the fixture and reads m_kFocus at each call, so it must not be
        // called once the fixture is gone.
        GetWorldServices().m_kMainCharLookAt = [this](NiPoint3& point) {
            point = m_kFocus;
            return true;
        };
    }
    void TearDown() override { m_kScene.Release(); }
    // The camera's place after the first frame: the orbit at 35 degrees, 300 behind.
    NiPoint3 Orbit() const {
        const float pitch = CameraCtrl::DegreesToRadians(35.0f);
        // With the focus at height 100 this is about (0, -245.7, 272.1).
        return m_kFocus + NiPoint3(0.0f, -300.0f * std::cos(pitch), 300.0f * std::sin(pitch));
    }

    // Members are destroyed in reverse order, so the scene goes before the services reset and the
    // data folder declared above it.
    FieldSceneData m_kData{"field_camera"};
    WorldServicesReset m_kReset;
    TestFieldScene m_kScene;
    NiPoint3 m_kFocus{0.0f, 0.0f, 100.0f};
};

TEST_F(FieldSceneCameraFrame, WithoutObstaclesTheCameraStandsOnTheOrbit) {
    m_kScene.UpdateCamera(0.0f);
    const NiPoint3 at = m_kScene.GetCamera()->GetWorldTranslate();
    EXPECT_NEAR((at - Orbit()).Length(), 0.0f, 0.05f);
    EXPECT_EQ(m_kScene.GetViewCenter(), m_kFocus);
    EXPECT_EQ(m_kScene.GetCameraPosition(), at);
    // The camera looks at the focus.
    const NiPoint3 view = m_kScene.GetCamera()->GetWorldRotate().GetCol(0);
    const NiPoint3 toFocus = (m_kFocus - at) / (m_kFocus - at).Length();
    EXPECT_NEAR(view.Dot(toFocus), 1.0f, 1e-4f);
}

TEST_F(FieldSceneCameraFrame, AWallPullsTheCameraIn) {
    // A box between the character and the camera's orbit place.
    const NiPoint3 wall = m_kFocus + (Orbit() - m_kFocus) * 0.5f;
    NiNodePtr box = MakeBoxTarget("Wall", wall, 30.0f);
    m_kScene.GetGroundObjectRoot()->AttachChild(box);
    // Picking works on world transforms and bounds, which are only current after this update.
    m_kScene.GetGroundObjectRoot()->Update(0.0f);
    m_kScene.UpdateCamera(0.0f);
    const NiPoint3 at = m_kScene.GetCamera()->GetWorldTranslate();
    // The box's near face, then off it along its normal by 1.5 near-plane half-diagonals.
    NiPoint3 hit;
    NiPoint3 normal;
    float entry = 0.0f;
    // The same pick supplies the expected hit, so the test need not work out which box face the
    // ray meets.
    ASSERT_TRUE(m_kScene.PickCameraRay(m_kFocus, Orbit(), hit, normal, &entry));
    const NiFrustum& frustum = m_kScene.GetMainFrustum();
    // The frustum extents are per unit of distance, so the factor 10, the near distance, turns
    // their diagonal into a length on the near plane.
    const float off = 10.0f * std::sqrt(frustum.m_fRight * frustum.m_fRight + frustum.m_fTop * frustum.m_fTop) * 1.5f;
    EXPECT_NEAR((at - (hit + normal * off)).Length(), 0.0f, 0.05f);
    EXPECT_LT((at - m_kFocus).Length(), entry);
    const NiPoint3 toCamera = (at - m_kFocus) / (at - m_kFocus).Length();
    const NiPoint3 toOrbit = (Orbit() - m_kFocus) / (Orbit() - m_kFocus).Length();
    // The offset follows the face normal rather than the ray, so the camera may leave the line to
    // the orbit slightly; 0.99 allows about 8 degrees.
    EXPECT_GT(toCamera.Dot(toOrbit), 0.99f);
}

TEST_F(FieldSceneCameraFrame, ObjectsBetweenCameraAndCharacterFade) {
    // A placed object ("Scene Root" below "[PN]") whose ball lies on the camera's ray.
    NiPointer<WdFadeNode> placed = new WdFadeNode(false);
    placed->SetName("Scene Root");
    const NiPoint3 middle = m_kFocus + (Orbit() - m_kFocus) * 0.5f;
    placed->AttachChild(MakeSphereTarget("Pillar", middle, 20.0f));
    m_kScene.GetStaticObjectRoot()->AttachChild(placed);
    m_kScene.GetObjectRoot()->Update(0.0f);

    const NiPoint3 focus = m_kFocus;
    const NiPoint3 direction = (Orbit() - focus) / (Orbit() - focus).Length();
    // The call below gets only a direction; how far it searches comes from this distance. The
    // pillar's centre is 150 from the focus, well within 300.
    m_kScene.GetCameraCtrl().SetDistanceNow(300.0f);
    // The result tells whether a new fade began, not whether something is in the way. The repeated
    // call therefore returns false while the occluder count stays at 1.
    EXPECT_TRUE(m_kScene.FadeCameraOccluders(focus, direction));
    EXPECT_EQ(placed->GetFadeState(), WdFadeNode::FADE_OUT);
    EXPECT_FALSE(placed->GetHideWhenFaded());
    EXPECT_EQ(m_kScene.GetOccluderCount(), 1u);
    EXPECT_TRUE(m_kScene.IsFading(placed));
    // Still in the way: not started again.
    EXPECT_FALSE(m_kScene.FadeCameraOccluders(focus, direction));
    EXPECT_EQ(m_kScene.GetOccluderCount(), 1u);
    // Out of the way: it fades back in.
    EXPECT_FALSE(m_kScene.FadeCameraOccluders(focus, NiPoint3(1.0f, 0.0f, 0.0f)));
    EXPECT_EQ(m_kScene.GetOccluderCount(), 0u);
    EXPECT_EQ(placed->GetFadeState(), WdFadeNode::FADE_IN);
    EXPECT_TRUE(placed->GetHideWhenFaded());
    // Beyond the camera's distance nothing fades.
    m_kScene.GetCameraCtrl().SetDistanceNow(50.0f);
    // The previous step left the node fading in, so its state is cleared before the short-distance
    // case.
    placed->SetFadeState(WdFadeNode::FADE_NONE);
    EXPECT_FALSE(m_kScene.FadeCameraOccluders(focus, direction));
    EXPECT_EQ(m_kScene.GetOccluderCount(), 0u);
}

TEST_F(FieldSceneCameraFrame, TheShakeMovesTheCameraParent) {
    struct Case {
        std::int32_t m_iAxis;
        int m_iColumn;
    };
    // Axis 1 shakes along column 1 of the camera's rotation, its up vector; 0 and the out-of-range
    // 5 both use column 2, its right vector.
    for (const Case& c : {Case{1, 1}, Case{0, 2}, Case{5, 2}}) {
        m_kScene.GetCameraShake().Start(5.0f, 0.1f, 0.5f, c.m_iAxis, 0.0f);
        m_kScene.UpdateCamera(0.01f);
        const NiPoint3 axis = m_kScene.GetCamera()->GetWorldRotate().GetCol(c.m_iColumn);
        const NiPoint3 moved = m_kScene.GetCameraParent()->GetTranslate();
        // The shake may swing either way, so only the size of the movement along the axis is
        // compared with the strength of 5.
        EXPECT_NEAR(std::fabs(moved.Dot(axis)), 5.0f, 0.1f) << "axis " << c.m_iAxis;
        // Ends this shake so that the next case starts without its remaining time.
        m_kScene.GetCameraShake().Reset();
    }
}

} // namespace
