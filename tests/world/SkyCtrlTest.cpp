// The sky's day cycle: its animations' length in whole seconds and the game time they
// run on.

#include "engine/core/NiNode.h"
#include "engine/core/NiTimeController.h"
#include "tests/world/FieldSceneTestSupport.h"
#include "world/SkyCtrl.h"

#include <gtest/gtest.h>

namespace {

// A controller that animates nothing: it has a key time range for the sky to measure and notes the
// last time it was updated with.
class SkyKeys : public NiTimeController {
public:
    explicit SkyKeys(float fEnd) {
        SetBeginKeyTime(0.0f);
        SetEndKeyTime(fEnd);
    }
    void Update(float fTime) override { m_fLast = fTime; }
    // Accepting any target lets the controller sit on a plain node.
    bool TargetIsRequiredType() const override { return true; }
    // The value -1 stands for "not updated yet".
    float m_fLast = -1.0f;
};

TEST(SkyCtrl, TheCycleIsTheAnimationsLengthInWholeSeconds) {
    NiNodePtr sky = new NiNode;
    NiPointer<SkyKeys> keys = new SkyKeys(24.5f);
    // The controller has to be on the node before Attach, which takes the cycle length from it:
    // 24.5 seconds become 24.
    keys->SetTarget(sky);
    SkyCtrl ctrl;
    EXPECT_TRUE(ctrl.Attach(sky));
    EXPECT_EQ(ctrl.GetCycleLength(), 24);
    EXPECT_EQ(ctrl.GetSky(), sky.Get());
    // Without animations: cycle 0, and the sky stands at time 0.
    NiNodePtr still = new NiNode;
    EXPECT_TRUE(ctrl.Attach(still));
    EXPECT_EQ(ctrl.GetCycleLength(), 0);
    // A cycle of 0 gives time 0 whatever the clock says.
    EXPECT_EQ(SkyCtrl::SkyTime(5000.0f, 14400.0f, 0, "Rou"), 0.0f);
    ctrl.Clear();
    EXPECT_EQ(ctrl.GetSky(), nullptr);
}

TEST(SkyCtrl, TheSkyRunsOnTheGameDay) {
    struct Case {
        float m_fGameTime;
        float m_fDay;
        std::int32_t m_iCycle;
        const char* m_pcMap;
        float m_fSkyTime;
    };
    // The sky time is the game time divided by the day length, times the cycle: 6000 / 14400 * 24
    // = 10. A full day gives 24 and does not wrap to 0. On "KDVictor" the game time is passed
    // through unchanged, and the two similar names show that the whole name has to match.
    const Case cases[] = {
        {14400.0f, 14400.0f, 24, "Rou", 24.0f},
        {6000.0f, 14400.0f, 24, "Rou", 10.0f},
        {3600.0f, 7200.0f, 24, "Rou", 12.0f},
        {14400.0f, 14400.0f, 24, "KDVictor", 14400.0f},
        {14400.0f, 14400.0f, 24, "KDVictorX", 24.0f},
        {14400.0f, 14400.0f, 24, "KDVicto", 24.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(SkyCtrl::SkyTime(c.m_fGameTime, c.m_fDay, c.m_iCycle, c.m_pcMap), c.m_fSkyTime)
            << c.m_pcMap << " at " << c.m_fGameTime;
    }
}

// A map without a row in the map table leaves the sky alone; the clock still runs.
TEST(SkyCtrl, AMapOutsideTheTableLeavesTheSky) {
    WorldServicesReset reset;
    int clockCalls = 0;
    // The function refers to the local counter, so it must not be called once this test has
    // returned.
    GetWorldServices().m_kUpdateGameClock = [&](float now) {
        ++clockCalls;
        return now;
    };
    NiNodePtr sky = new NiNode;
    NiPointer<SkyKeys> keys = new SkyKeys(24.5f);
    keys->SetTarget(sky);
    SkyCtrl ctrl;
    ctrl.Attach(sky);
    // Attach may already have updated the keys, so the mark is set again here and can only be
    // changed by the Update below.
    keys->m_fLast = -1.0f;
    ctrl.Update(100.0f, "Nowhere");
    EXPECT_EQ(clockCalls, 1);
    EXPECT_EQ(keys->m_fLast, -1.0f);
}

} // namespace
