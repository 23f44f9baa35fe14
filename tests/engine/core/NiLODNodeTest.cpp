#include "engine/core/NiLODNode.h"
#include "engine/core/NiRangeLODData.h"
#include "engine/core/NiScreenLODData.h"

#include "tests/engine/core/CullTestSupport.h"
#include "tests/engine/core/LODTestSupport.h"
#include "tests/engine/core/NifTestSupport.h"

#include <gtest/gtest.h>

namespace {

class NiLODNodeTest : public EngineTest {
protected:
    // A LOD node at `position` with one leaf (radius 1) per slot; a false entry of
    // `filled` leaves that slot empty.
    NiPointer<NiLODNode> MakeNode(const NiPoint3& position, const std::vector<bool>& filled) {
        NiPointer<NiLODNode> node = new NiLODNode;
        node->SetTranslate(position);
        m_kLeaves.clear();
        for (unsigned int i = 0; i < filled.size(); ++i) {
            GeometryLeaf* leaf = filled[i] ? new GeometryLeaf : nullptr;
            m_kLeaves.push_back(leaf);
            if (leaf) {
                node->SetAt(i, leaf);
            }
        }
        return node;
    }
    // The slot of the one leaf a pass shows, or -1 when it shows none.
    int ShownSlot(const NiCamera& camera, NiLODNode& node) {
        const std::vector<const GeometryLeaf*> seen = CullLeaves(camera, node);
        if (seen.empty()) {
            return -1;
        }
        EXPECT_EQ(seen.size(), 1u);
        for (size_t i = 0; i < m_kLeaves.size(); ++i) {
            if (m_kLeaves[i] == seen[0]) {
                return static_cast<int>(i);
            }
        }
        return -2;
    }

    std::vector<GeometryLeaf*> m_kLeaves;
};

TEST_F(NiLODNodeTest, RangesChooseByDepthAlongTheViewDirection) {
    // The camera looks along +x from the origin.
    NiPointer<NiCamera> camera = MakeCamera(NiPoint3::ZERO, NiPoint3(1, 0, 0));
    struct Case {
        float depth;
        float lodScale;
        std::vector<bool> filled;
        int shown;
    };
    const Case cases[] = {
        {30.0f, 1.0f, {true, true, true}, 1},    {5.0f, 1.0f, {true, true, true}, 0},
        {50.0f, 1.0f, {true, true, true}, 2},    // near bounds are inclusive
        {30.0f, 2.0f, {true, true, true}, 2},    // depth 60 after the LOD scale
        {2000.0f, 1.0f, {true, true, true}, -1}, // beyond every range: nothing
        {30.0f, 1.0f, {true, false, true}, 0},   // an empty slot: the next lower child
        {300.0f, 1.0f, {true, true}, 1},         // level past the children: the last one
        {300.0f, 1.0f, {false, false}, -1},
    };
    for (const Case& c : cases) {
        NiPointer<NiLODNode> node = MakeNode(NiPoint3(c.depth, 0, 0), c.filled);
        node->SetLODData(MakeRanges({{0, 10}, {10, 50}, {50, 1000}}));
        camera->SetLODAdjust(c.lodScale);
        node->Update(0.0f);
        EXPECT_EQ(ShownSlot(*camera, *node), c.shown) << c.depth << " x" << c.lodScale;
    }
}

TEST_F(NiLODNodeTest, RangeDepthIgnoresSidewaysDistanceAndFollowsTheNodeScale) {
    NiPointer<NiCamera> camera = MakeCamera(NiPoint3::ZERO, NiPoint3(1, 0, 0));
    NiPointer<NiLODNode> node = MakeNode(NiPoint3(0, 0, 30), {true, true, true});
    NiPointer<NiRangeLODData> ranges = MakeRanges({{0, 10}, {10, 50}, {50, 1000}});
    node->SetLODData(ranges);
    node->Update(0.0f);
    // 30 units to the side: depth 0.
    EXPECT_EQ(ranges->GetLODLevel(*camera, *node), 0);

    // A centre offset in model space and a scaled node: the world ranges scale too.
    node->SetTranslate(NiPoint3(40, 0, 0));
    node->SetScale(2.0f);
    ranges->SetCenter(NiPoint3(5, 0, 0));
    node->Update(0.0f);
    EXPECT_EQ(ranges->GetWorldCenter(), NiPoint3(50, 0, 0));
    float nearDistance = 0;
    float farDistance = 0;
    ASSERT_TRUE(ranges->GetWorldRange(1, nearDistance, farDistance));
    EXPECT_EQ(nearDistance, 20.0f);
    EXPECT_EQ(farDistance, 100.0f);
    EXPECT_EQ(ranges->GetLODLevel(*camera, *node), 1);
}

TEST_F(NiLODNodeTest, RangeTablesResizeKeepingTheirHeadAndIndexLevelsByNearDistance) {
    NiPointer<NiRangeLODData> ranges = MakeRanges({{50, 100}, {0, 10}, {10, 50}, {10, 60}});
    EXPECT_EQ(ranges->GetLODIndex(0), 1);
    EXPECT_EQ(ranges->GetLODIndex(1), 2); // ties keep array order
    EXPECT_EQ(ranges->GetLODIndex(2), 3);
    EXPECT_EQ(ranges->GetLODIndex(-5), 1);
    EXPECT_EQ(ranges->GetLODIndex(9), 0);

    ranges->SetRangeCount(2);
    float nearDistance = 0;
    float farDistance = 0;
    ASSERT_TRUE(ranges->GetRange(1, nearDistance, farDistance));
    EXPECT_EQ(farDistance, 10.0f);
    EXPECT_FALSE(ranges->GetRange(2, nearDistance, farDistance));
    EXPECT_FALSE(ranges->SetRange(2, 1, 2));
    ranges->SetRangeCount(3);
    ASSERT_TRUE(ranges->GetRange(2, nearDistance, farDistance));
    EXPECT_EQ(nearDistance, 0.0f);
    ranges->SetRangeCount(0);
    EXPECT_EQ(ranges->GetLODIndex(0), -1);
    NiPointer<NiCamera> camera = MakeCamera(NiPoint3::ZERO, NiPoint3(1, 0, 0));
    NiPointer<NiLODNode> node = new NiLODNode;
    EXPECT_EQ(ranges->GetLODLevel(*camera, *node), -1);
}

TEST_F(NiLODNodeTest, ScreenSizeChoosesByProjectedRadius) {
    // Window +-0.5: size = 2 x radius / distance x LOD scale.
    NiPointer<NiCamera> camera = MakeCamera(NiPoint3::ZERO, NiPoint3(1, 0, 0));
    struct Case {
        float radiusOverDistance;
        float lodScale;
        int shown;
    };
    const Case cases[] = {
        {0.3f, 1.0f, 0},  // size 0.6
        {0.15f, 1.0f, 1}, // 0.3
        {0.04f, 1.0f, 2}, // 0.08
        {0.01f, 1.0f, 2}, // 0.02: below every proportion, the last child
        {0.3f, 0.5f, 1},  // the LOD scale shrinks the measure
        {0.04f, 4.0f, 1},
    };
    for (const Case& c : cases) {
        NiPointer<NiLODNode> node = MakeNode(NiPoint3(100, 0, 0), {true, true, true});
        node->SetLODData(MakeProportions(100.0f * c.radiusOverDistance));
        camera->SetLODAdjust(c.lodScale);
        node->Update(0.0f);
        EXPECT_EQ(ShownSlot(*camera, *node), c.shown) << c.radiusOverDistance << " x" << c.lodScale;
    }
}

TEST_F(NiLODNodeTest, ScreenSizeDegenerateCases) {
    NiPointer<NiCamera> camera = MakeCamera(NiPoint3::ZERO, NiPoint3(1, 0, 0));
    NiPointer<NiLODNode> node = MakeNode(NiPoint3(5, 0, 0), {true, true, true});
    NiPointer<NiScreenLODData> data = MakeProportions(0.01f);
    node->SetLODData(data);
    node->Update(0.0f);
    // Smaller than every proportion: the count, which the node clamps to its last child.
    EXPECT_EQ(data->GetLODLevel(*camera, *node), 3);
    data->SetBound(NiBound(NiPoint3::ZERO, 6.0f)); // the camera inside the sphere
    node->Update(0.0f);
    EXPECT_EQ(data->GetLODLevel(*camera, *node), 0);

    // Orthographic: the radius is not divided by the distance (window +-50 units).
    NiPointer<NiCamera> ortho =
        MakeCamera(NiPoint3::ZERO, NiPoint3(1, 0, 0), 50.0f, 10000.0f, true);
    data->SetBound(NiBound(NiPoint3::ZERO, 6.0f)); // size 0.12
    node->SetTranslate(NiPoint3(500, 0, 0));
    node->Update(0.0f);
    EXPECT_EQ(data->GetLODLevel(*ortho, *node), 2);
    data->SetProportionCount(0);
    EXPECT_EQ(data->GetLODLevel(*ortho, *node), 0);
    EXPECT_EQ(data->GetLODIndex(-1), 0);
    EXPECT_EQ(data->GetLODIndex(4), 0);
}

TEST_F(NiLODNodeTest, AScreenBoundOfRadiusZeroIsTakenFromTheChildrenOnce) {
    NiPointer<NiLODNode> node = MakeNode(NiPoint3(10, 0, 0), {true, true});
    node->SetScale(2.0f);
    m_kLeaves[0]->SetTranslate(NiPoint3(0, 1, 0));
    m_kLeaves[1]->SetTranslate(NiPoint3(0, -1, 0));
    NiPointer<NiScreenLODData> data = MakeProportions(0.0f);
    node->SetLODData(data);
    node->SetIndex(0);
    node->Update(0.0f);
    // Both children, though only one is active: leaves of radius 2 at y = +-2 in world.
    EXPECT_NEAR(data->GetWorldBound().GetRadius(), 4.0f, 1e-5f);
    EXPECT_EQ(data->GetWorldBound().GetCenter(), NiPoint3(10, 0, 0));
    EXPECT_NEAR(data->GetBound().GetRadius(), 2.0f, 1e-5f); // in the node's model space
    EXPECT_EQ(node->GetChildStamp(1), node->GetUpdateStamp());

    m_kLeaves[1]->SetTranslate(NiPoint3(0, -5, 0));
    node->Update(0.0f);
    EXPECT_NEAR(data->GetBound().GetRadius(), 2.0f, 1e-5f); // kept from the first time
}

TEST_F(NiLODNodeTest, ANodeShowingNothingStaysTestableAndComesBack) {
    NiPointer<NiCamera> camera = MakeCamera(NiPoint3::ZERO, NiPoint3(1, 0, 0));
    NiPointer<NiLODNode> node = MakeNode(NiPoint3(2000, 0, 0), {true, true, true});
    node->SetLODData(MakeRanges({{0, 10}, {10, 50}, {50, 1000}}));
    node->Update(0.0f);
    EXPECT_EQ(ShownSlot(*camera, *node), -1);
    // A bound update while nothing is shown must not leave the node unbounded, and the
    // bound moves with the node.
    node->UpdateUpPass();
    node->SetTranslate(NiPoint3(30, 0, 0));
    node->Update(0.0f);
    EXPECT_EQ(node->GetWorldBound().GetCenter(), NiPoint3(30, 0, 0));
    EXPECT_EQ(ShownSlot(*camera, *node), 1);
}

TEST_F(NiLODNodeTest, SelectionCanBeSwitchedOffOrLeftWithoutData) {
    NiPointer<NiCamera> camera = MakeCamera(NiPoint3::ZERO, NiPoint3(1, 0, 0));
    NiPointer<NiLODNode> node = MakeNode(NiPoint3(30, 0, 0), {true, true, true});
    node->SetIndex(2);
    node->Update(0.0f);
    EXPECT_EQ(ShownSlot(*camera, *node), 2);
    node->SetLODData(MakeRanges({{0, 10}, {10, 50}}));
    node->Update(0.0f); // the data's world values follow the node's world update
    node->SetLODActive(false);
    EXPECT_EQ(ShownSlot(*camera, *node), 2);
    node->SetLODActive(true);
    EXPECT_EQ(ShownSlot(*camera, *node), 1);
}

TEST_F(NiLODNodeTest, ClonesGetTheirOwnDataAndCompareByIt) {
    NiPointer<NiLODNode> node = MakeNode(NiPoint3::ZERO, {true});
    node->DetachChildAt(0);
    NiPointer<NiRangeLODData> ranges = MakeRanges({{0, 10}, {10, 50}});
    ranges->SetCenter(NiPoint3(1, 2, 3));
    node->SetLODData(ranges);
    NiPointer<NiLODNode> clone = static_cast<NiLODNode*>(node->Clone());
    ASSERT_NE(clone->GetLODData(), nullptr);
    EXPECT_NE(clone->GetLODData(), ranges.Get());
    EXPECT_TRUE(clone->EqualsObject(node));
    EXPECT_EQ(static_cast<NiRangeLODData*>(clone->GetLODData())->GetCenter(), NiPoint3(1, 2, 3));

    ranges->SetRange(1, 10, 60);
    EXPECT_FALSE(clone->EqualsObject(node));
    clone->SetLODData(MakeProportions(1.0f)); // data of another kind
    EXPECT_FALSE(clone->EqualsObject(node));
    clone->SetLODData(nullptr);
    EXPECT_FALSE(clone->EqualsObject(node));
    node->SetLODData(nullptr);
    EXPECT_TRUE(clone->EqualsObject(node));

    NiDebugStringArray strings;
    node->GetDebugStrings(strings);
    EXPECT_EQ(strings.back(), "NULL LOD Data");
    strings.clear();
    ranges->GetDebugStrings(strings);
    EXPECT_EQ(strings.back(), "range[1] = 10   60");
}

} // namespace
