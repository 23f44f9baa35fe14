// The shader time controller: the geometry's "NDL_UpdateTime" it keeps (reused when
// present), updates it skips, its clones, and a scene saved without it.

#include "engine/core/NiIntegerExtraData.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiStream.h"
#include "engine/renderer_dx9/NiD3DTimeSyncController.h"
#include "tests/engine/renderer_dx9/GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

namespace {

// A plain streamable controller to stand behind the time controller in a chain.
class TimeSyncChainController : public NiTimeController {
    NiDeclareRTTI;

public:
    static NiObject* CreateObject() { return new TimeSyncChainController; }
    void Update(float) override {}
    bool TargetIsRequiredType() const override { return true; }
};
NiImplementRTTI(TimeSyncChainController, NiTimeController);

class TimeSyncBaseController : public NiD3DController {
public:
    void Update(float) override {}
    bool TargetIsRequiredType() const override { return true; }
};

class TimeSyncControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        NiMainInit();
        NiStream::RegisterLoader("TimeSyncChainController", &TimeSyncChainController::CreateObject);
    }
    void TearDown() override {
        NiStream::UnregisterLoader("TimeSyncChainController");
        NiMainShutdown();
    }
};

TEST_F(TimeSyncControllerTest, TheTargetsTimeIsKeptInItsFloatExtraData) {
    NiPointer<NiTriShape> shape = geometry_test::MakeShape(3, 1);
    NiPointer<NiD3DTimeSyncController> controller = new NiD3DTimeSyncController;
    EXPECT_EQ(controller->GetBeginKeyTime(), 0.0f);
    EXPECT_FALSE(controller->GetComputesScaledTime());
    EXPECT_FALSE(controller->IsStreamable());
    controller->SetTarget(shape);
    EXPECT_TRUE(controller->TargetIsRequiredType());
    auto* time = NiDynamicCast<NiFloatExtraData>(shape->GetExtraData("NDL_UpdateTime"));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(controller->GetTimeExtraData(), time);
    controller->Update(2.5f);
    EXPECT_EQ(time->GetValue(), 2.5f);
    // An inactive controller's update is skipped and leaves the time.
    controller->SetActive(false);
    controller->Update(4.0f);
    EXPECT_EQ(time->GetValue(), 2.5f);

    // A geometry that already has the time keeps it and gets no second one; a node is
    // no geometry.
    NiPointer<NiTriShape> other = geometry_test::MakeShape(3, 1);
    NiPointer<NiFloatExtraData> existing = new NiFloatExtraData(7.0f);
    other->AddExtraData("NDL_UpdateTime", existing);
    NiPointer<NiD3DTimeSyncController> second = new NiD3DTimeSyncController;
    second->SetTarget(other);
    EXPECT_EQ(second->GetTimeExtraData(), existing);
    EXPECT_EQ(other->GetExtraDataCount(), 1u);
    NiNodePtr node = new NiNode;
    second->SetTarget(node);
    EXPECT_FALSE(second->TargetIsRequiredType());

    // The renderer's base controller spans every time.
    NiPointer<TimeSyncBaseController> base = new TimeSyncBaseController;
    EXPECT_EQ(base->GetBeginKeyTime(), -FLT_MAX);
    EXPECT_EQ(base->GetEndKeyTime(), FLT_MAX);
}

TEST_F(TimeSyncControllerTest, AClonedGeometrysControllerWritesTheClonesTime) {
    NiPointer<NiTriShape> shape = geometry_test::MakeShape(3, 1);
    NiPointer<NiD3DTimeSyncController> controller = new NiD3DTimeSyncController;
    controller->SetTarget(shape); // joins the shape's chain
    NiPointer<NiTriShape> clone = static_cast<NiTriShape*>(shape->Clone());
    auto* cloned = NiDynamicCast<NiD3DTimeSyncController>(clone->GetControllers());
    ASSERT_NE(cloned, nullptr);
    cloned->Update(3.0f);
    auto* cloneTime = NiDynamicCast<NiFloatExtraData>(clone->GetExtraData("NDL_UpdateTime"));
    ASSERT_NE(cloneTime, nullptr);
    EXPECT_EQ(cloned->GetTimeExtraData(), cloneTime);
    EXPECT_EQ(cloneTime->GetValue(), 3.0f);
    EXPECT_EQ(static_cast<NiFloatExtraData*>(shape->GetExtraData("NDL_UpdateTime"))->GetValue(),
              0.0f);
}

TEST_F(TimeSyncControllerTest, ASavedSceneKeepsTheControllersBehindItOnly) {
    NiNodePtr node = new NiNode;
    NiPointer<TimeSyncChainController> behind = new TimeSyncChainController;
    behind->SetTarget(node);
    NiPointer<NiD3DTimeSyncController> time = new NiD3DTimeSyncController;
    time->SetTarget(node);
    ASSERT_EQ(node->GetControllers(), time);

    NiStream out;
    out.InsertObject(node);
    std::unique_ptr<unsigned char[]> block;
    unsigned int size = 0;
    ASSERT_TRUE(out.SaveToMemory(block, size));
    NiStream in;
    ASSERT_TRUE(in.LoadFromMemory(block.get(), size));
    ASSERT_EQ(in.GetObjectCount(), 1u);
    auto* loaded = NiDynamicCast<NiNode>(in.GetObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->GetControllers(), nullptr);
    EXPECT_NE(NiDynamicCast<TimeSyncChainController>(loaded->GetControllers()), nullptr);
    EXPECT_EQ(loaded->GetControllers()->GetNext(), nullptr);
    // The time itself is an ordinary float extra data and goes with the node.
    EXPECT_NE(NiDynamicCast<NiFloatExtraData>(loaded->GetExtraData("NDL_UpdateTime")), nullptr);
}

} // namespace
