#include "engine/collision/NiPickResultSink.h"
#include "engine/core/NiNode.h"
#include "tests/engine/collision/CollisionTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Keeps what it is handed, as the world's picker will.
class RecordingPickSink : public NiPickResultSink {
public:
    bool GetCullBackFaces() const override { return m_bCull; }
    bool GetWantsNormals() const override { return m_bNormals; }
    void AddPick(const NiPick& pick) override {
        m_kPicks.push_back(pick);
        m_kObjects.push_back(pick.m_pkObject);
    }

    bool m_bCull = true;
    bool m_bNormals = false;
    std::vector<NiPick> m_kPicks;
    std::vector<NiAVObjectPtr> m_kObjects;
};

TEST(NiPickResultSink, TriangleHitsCarryPointDistanceAndAskedForNormal) {
    NiNodePtr object = new NiNode;
    const NiPoint3 p0(0, 0, 0);
    const NiPoint3 p1(2, 0, 0);
    const NiPoint3 p2(0, 2, 0);
    RecordingPickSink sink;
    // From above (the front), along a direction of length 2: distance in its units.
    EXPECT_TRUE(
        PickTriangle(sink, object, NiPoint3(0.5f, 0.5f, 4), NiPoint3(0, 0, -2), p0, p1, p2));
    ASSERT_EQ(sink.m_kPicks.size(), 1u);
    EXPECT_EQ(sink.m_kPicks[0].m_pkObject, object);
    EXPECT_TRUE(CollisionNear(sink.m_kPicks[0].m_kPoint, NiPoint3(0.5f, 0.5f, 0), 1e-6f));
    EXPECT_FLOAT_EQ(sink.m_kPicks[0].m_fDistance, 2.0f);
    EXPECT_FALSE(sink.m_kPicks[0].m_bHasNormal);

    // From below: culled by default, a hit with the normal when the sink wants both.
    EXPECT_FALSE(
        PickTriangle(sink, object, NiPoint3(0.5f, 0.5f, -4), NiPoint3(0, 0, 1), p0, p1, p2));
    EXPECT_EQ(sink.m_kPicks.size(), 1u);
    sink.m_bCull = false;
    sink.m_bNormals = true;
    EXPECT_TRUE(
        PickTriangle(sink, object, NiPoint3(0.5f, 0.5f, -4), NiPoint3(0, 0, 1), p0, p1, p2));
    ASSERT_EQ(sink.m_kPicks.size(), 2u);
    EXPECT_TRUE(sink.m_kPicks[1].m_bHasNormal);
    EXPECT_EQ(sink.m_kPicks[1].m_kNormal, NiPoint3(0, 0, 1));
    EXPECT_FLOAT_EQ(sink.m_kPicks[1].m_fDistance, 4.0f);

    // A miss hands nothing over.
    EXPECT_FALSE(PickTriangle(sink, object, NiPoint3(5, 5, 4), NiPoint3(0, 0, -1), p0, p1, p2));
    EXPECT_EQ(sink.m_kPicks.size(), 2u);
}

} // namespace
