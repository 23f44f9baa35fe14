/*
 * Checks how a controller turns application time into key time and how it sits in its target's
 * chain. ComputeScaledTime remembers the last time it was given and adds the scaled difference, so
 * results depend on the order of calls and each row of the time table gets a fresh controller.
 * SetTarget links a controller into the new target's chain and out of the old one, which the
 * saving and subtree tests build on. Old versions and looping chains are read from hand-made
 * bytes.
 */
#include "engine/core/NiGeometry.h"
#include "engine/core/NiGeometryData.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiTimeController.h"

#include "tests/engine/core/NifTestSupport.h"

#include <gtest/gtest.h>

namespace {

class NiTimeControllerTest : public EngineTest {};

// The rest stays at its defaults: APP_TIME, frequency 1, phase 0 and forwards. Callers change what
// they need before the first time is computed.
NiPointer<TestController> Keyed(NiTimeController::CycleType cycle, float low, float high) {
    NiPointer<TestController> controller = new TestController;
    controller->SetCycleType(cycle);
    controller->SetBeginKeyTime(low);
    controller->SetEndKeyTime(high);
    return controller;
}

TEST_F(NiTimeControllerTest, ScaledTimeCyclesWithinTheKeyRange) {
    struct Case {
        NiTimeController::CycleType cycle;
        float low, high, time, expected;
        bool backwards;
    };
    using C = NiTimeController;
    // LOOP at 5 over 0..2 leaves 5 mod 2 = 1. REVERSE at 3 is one unit into the pass back: 2 - 1 =
    // 1. With keys 1..3, LOOP at -0.5 takes fmod(-1.5, 2) = -1.5, adds 2 and then the low key:
    // 1.5. REVERSE at 1 uses the remainder of 1, not of 1 - 1, so it gives 1 + 1 = 2 where LOOP
    // gives 1. Playing backwards mirrors the result: 0 + 2 - 0.5 = 1.5. A zero span gives the low
    // key.
    const Case cases[] = {
        {C::LOOP, 0, 2, 5, 1, false},
        {C::REVERSE, 0, 2, 3, 1, false},
        {C::REVERSE, 0, 2, 5, 1, false},
        {C::CLAMP, 0, 2, 5, 2, false},
        {C::CLAMP, 0, 2, -1, 0, false},
        {C::REVERSE, 1, 3, 1, 2, false}, // the remainder of t itself
        {C::LOOP, 1, 3, 1, 1, false},
        {C::LOOP, 1, 3, -0.5f, 1.5f, false}, // fmod keeps the sign; one span added
        {C::CLAMP, 0, 2, 0.5f, 1.5f, true},
        {C::LOOP, 4, 4, 9, 4, false},    // zero span
        {C::REVERSE, 4, 4, 9, 4, false}, // zero span
    };
    for (const Case& c : cases) {
        NiPointer<TestController> controller = Keyed(c.cycle, c.low, c.high);
        controller->SetPlayBackwards(c.backwards);
        // APP_TIME: the first update takes the time itself.
        EXPECT_FLOAT_EQ(controller->ComputeScaledTime(c.time), c.expected)
            << "cycle " << c.cycle << " keys " << c.low << ".." << c.high << " t " << c.time;
    }
}

TEST_F(NiTimeControllerTest, AppInitCountsFromItsStartAndFrequencyScales) {
    NiPointer<TestController> init = Keyed(NiTimeController::CLAMP, 0, 100);
    init->SetAnimType(NiTimeController::APP_INIT);
    init->SetFrequency(2.0f);
    init->Start(10.0f);
    EXPECT_FLOAT_EQ(init->ComputeScaledTime(10.0f), 0.0f);
    // (12 - 10) * 2 = 4: the time since the start, times the frequency.
    EXPECT_FLOAT_EQ(init->ComputeScaledTime(12.0f), 4.0f);
    EXPECT_FLOAT_EQ(init->GetStartTime(), 10.0f);

    NiPointer<TestController> appTime = Keyed(NiTimeController::CLAMP, 0, 100);
    appTime->SetFrequency(2.0f);
    // APP_TIME has no start to subtract, so 10 * 2 = 20. The step back to 9 then takes off 1 * 2
    // and gives 18.
    EXPECT_FLOAT_EQ(appTime->ComputeScaledTime(10.0f), 20.0f);
    // Time running backwards subtracts.
    EXPECT_FLOAT_EQ(appTime->ComputeScaledTime(9.0f), 18.0f);

    NiPointer<TestController> phased = Keyed(NiTimeController::CLAMP, 0, 100);
    phased->SetPhase(3.0f);
    EXPECT_FLOAT_EQ(phased->ComputeScaledTime(1.0f), 4.0f);
}

TEST_F(NiTimeControllerTest, WithoutKeyTimesTheResultIsUnset) {
    NiPointer<TestController> controller = new TestController;
    EXPECT_EQ(controller->ComputeScaledTime(5.0f), NiTimeController::UNSET_HIGH);
}

TEST_F(NiTimeControllerTest, TargetsKeepOneEntryPerController) {
    NiPointer<NiNode> first = new NiNode;
    NiPointer<NiNode> second = new NiNode;
    NiPointer<TestController> controller = new TestController;
    controller->SetTarget(first);
    // The link to the next controller lives in the controller itself, so a second entry for it
    // would make the chain run back into itself.
    controller->SetTarget(first);
    EXPECT_EQ(NiTimeController::CountChain(first->GetControllers()), 1u);
    controller->SetTarget(second);
    EXPECT_EQ(first->GetControllers(), nullptr);
    EXPECT_EQ(second->GetControllers(), controller.Get());
    // Puts another controller ahead in the chain, so that the first one is no longer its head when
    // it leaves and returns. The count must then be 2, not 3.
    second->PrependController(new TestController);
    controller->SetTarget(nullptr);
    controller->SetTarget(second);
    EXPECT_EQ(NiTimeController::CountChain(second->GetControllers()), 2u);
}

TEST_F(NiTimeControllerTest, VertexControllersMakeTheirTargetsDataVolatile) {
    struct VertexController : TestController {
        bool IsVertexController() const override { return true; }
    };
    // Gives the geometry a data object of its own, since that is where SetTarget leaves the
    // VOLATILE mark.
    struct Shape : NiGeometry {
        Shape() : NiGeometry(new NiGeometryData) {}
    };
    NiPointer<NiGeometry> geometry = new Shape;
    // Checked first: if the data started out volatile, the last check would prove nothing.
    ASSERT_NE(geometry->GetModelData()->GetConsistency(), NiGeometryData::VOLATILE);
    NiPointer<TestController> plain = new TestController;
    plain->SetTarget(geometry);
    EXPECT_NE(geometry->GetModelData()->GetConsistency(), NiGeometryData::VOLATILE);
    NiPointer<VertexController> vertex = new VertexController;
    vertex->SetTarget(geometry);
    EXPECT_EQ(geometry->GetModelData()->GetConsistency(), NiGeometryData::VOLATILE);
}

TEST_F(NiTimeControllerTest, StartAnimationsReachesTheWholeSubtree) {
    NiPointer<NiNode> root = new NiNode;
    NiNode* child = new NiNode;
    root->AttachChild(child);
    auto* property = new TestProperty;
    child->AddProperty(property);
    auto* onChild = new TestController;
    auto* onProperty = new TestController;
    onChild->SetAnimType(NiTimeController::APP_INIT);
    onChild->SetTarget(child);
    onProperty->SetTarget(property);
    // Both are stopped first, so being active below can come only from StartAnimations, which goes
    // from the root to the child and on to the child's property.
    onChild->Stop();
    onProperty->Stop();
    NiTimeController::StartAnimations(root, 7.0f);
    EXPECT_TRUE(onChild->GetActive());
    EXPECT_TRUE(onProperty->GetActive());
    EXPECT_EQ(onChild->GetStartTime(), 7.0f);
}

TEST_F(NiTimeControllerTest, OldFlagsAreConverted) {
    // 10.0.1.0 with flags 0x0018: bits 4+ move up (0x0028), then only bits 0-4 stay.
    // Files from 5.0.0.6 to 10.1.0.113 begin every body with an object-group index.
    NifBytes table;
    table.U32(1).ClassTable({"TestController"}, {0}).Groups({});
    // 0x0018 has bits 3 and 4 set. Bit 4 moves to bit 5, giving 0x08 + 0x20 = 0x28; keeping bits
    // 0-4 leaves 0x08. The stream reports the value from before the cut.
    table.U32(0).Link(NiStream::NULL_LINKID).U16(0x0018).F32(1).F32(0).F32(0).F32(1);
    table.Link(NiStream::NULL_LINKID).TopObjects({0});
    VersionedStream stream(NiStream::GetVersion(10, 0, 1, 0));
    ASSERT_TRUE(stream.LoadBody(table.Bytes())) << stream.GetLastErrorMessage();
    auto* controller = static_cast<TestController*>(stream.GetObjectAt(0));
    EXPECT_EQ(controller->GetFlags(), 0x0008);
    EXPECT_EQ(stream.GetLastObjectFlags(), 0x0028);

    // Exactly 10.0.1.1 carries a play-backwards byte.
    NifBytes backwards;
    backwards.U32(1).ClassTable({"TestController"}, {0}).Groups({});
    backwards.U32(0).Link(NiStream::NULL_LINKID).U16(0x0008).F32(1).F32(0).F32(0).F32(1);
    // The play-backwards byte stands after the last link. Left unread, it would shift the
    // top-object list by one byte.
    backwards.Link(NiStream::NULL_LINKID).U8(1).TopObjects({0});
    VersionedStream exact(NiStream::GetVersion(10, 0, 1, 1));
    ASSERT_TRUE(exact.LoadBody(backwards.Bytes())) << exact.GetLastErrorMessage();
    EXPECT_TRUE(static_cast<TestController*>(exact.GetObjectAt(0))->GetPlayBackwards());
}

TEST_F(NiTimeControllerTest, UnstreamableControllersAreLeftOutOfTheSavedChain) {
    struct Transient : TestController {
        bool IsStreamable() const override { return false; }
    };
    NiPointer<NiNode> node = new NiNode;
    auto* kept = new TestController;
    kept->SetTarget(node);
    auto* transient = new Transient;
    transient->SetTarget(node); // chain: transient, kept
    // The transient controller is the head, so saving has to step over it and link the node to the
    // kept one. A count of 2 after loading would mean it was written.
    const std::vector<std::uint8_t> bytes = Save({node});
    NiStream loader;
    ASSERT_TRUE(loader.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())));
    auto* loaded = static_cast<NiNode*>(loader.GetObjectAt(0));
    EXPECT_EQ(NiTimeController::CountChain(loaded->GetControllers()), 1u);
}

TEST_F(NiTimeControllerTest, TheUpdateGateSkipsWhatWouldChangeNothing) {
    NiPointer<TestController> controller = Keyed(NiTimeController::CLAMP, 0, 2);
    // The call is not a plain query: it computes and stores the scaled time that the next call
    // compares with.
    EXPECT_FALSE(controller->ShouldSkipUpdate(1.0f));
    EXPECT_FLOAT_EQ(controller->GetLastScaledTime(), 1.0f);
    EXPECT_TRUE(controller->ShouldSkipUpdate(1.0f)) << "same time";
    EXPECT_TRUE(controller->ShouldSkipUpdate(1.0f + 0.0f));
    // A later time that clamps to the same scaled time changes nothing either.
    EXPECT_FALSE(controller->ShouldSkipUpdate(3.0f));
    EXPECT_TRUE(controller->ShouldSkipUpdate(4.0f)) << "clamped to the same key time";
    EXPECT_FLOAT_EQ(controller->GetLastScaledTime(), 2.0f);

    // A forced update goes through once.
    controller->SetForceUpdate(true);
    // Time 4 was just skipped, so only the force flag lets it through, and the same call clears
    // the flag.
    EXPECT_FALSE(controller->ShouldSkipUpdate(4.0f));
    EXPECT_FALSE(controller->GetForceUpdate());
    EXPECT_TRUE(controller->ShouldSkipUpdate(4.0f));

    // Without a scaled time only the time itself counts.
    controller->SetComputeScaledTime(false);
    // With the scaled time on, 5 would clamp to 2 again and be skipped.
    EXPECT_FALSE(controller->ShouldSkipUpdate(5.0f));
    EXPECT_FLOAT_EQ(controller->GetLastScaledTime(), 2.0f) << "left as it was";

    controller->SetActive(false);
    controller->SetForceUpdate(true);
    EXPECT_TRUE(controller->ShouldSkipUpdate(6.0f)) << "inactive, even when forced";
}

// A file may link a controller of one object to the chain of another: the loaded chain
// ends before the other object's controller, which stays in its own object's chain only.
TEST_F(NiTimeControllerTest, AChainEndsWhereItReachesAnotherObjectsController) {
    NiPointer<NiNode> root = new NiNode;
    NiPointer<NiNode> child = new NiNode;
    root->AttachChild(child);
    auto* rootsOwn = new TestController;
    rootsOwn->SetTarget(root);
    auto* childsOwn = new TestController;
    childsOwn->SetTarget(child);
    childsOwn->SetNext(rootsOwn); // the child's chain runs on into the root's
    const std::vector<std::uint8_t> bytes = Save({root});
    childsOwn->SetNext(nullptr);
    NiStream loader;
    ASSERT_TRUE(loader.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())));
    auto* loaded = static_cast<NiNode*>(loader.GetObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    auto* loadedChild = static_cast<NiNode*>(loaded->GetAt(0));
    ASSERT_NE(loadedChild, nullptr);
    ASSERT_NE(loadedChild->GetControllers(), nullptr);
    // The root's controller is saved with the root as its target, so it is foreign to the child's
    // chain and the next link to it is dropped.
    EXPECT_EQ(loadedChild->GetControllers()->GetNext(), nullptr);
    ASSERT_NE(loaded->GetControllers(), nullptr);
    EXPECT_EQ(loaded->GetControllers()->GetTarget(), loaded);
    EXPECT_EQ(NiTimeController::CountChain(loaded->GetControllers()), 1u);
}

TEST_F(NiTimeControllerTest, AChainThatLoopsDamagesTheFile) {
    const auto controller = [](std::uint32_t next) {
        NifBytes body;
        body.Link(next).U16(8).F32(1).F32(0).F32(0).F32(1).Link(NiStream::NULL_LINKID);
        return body.Bytes();
    };
    const std::uint32_t version = NiStream::GetCurrentVersion();
    struct Case {
        std::vector<std::uint32_t> nexts;
        bool loads;
    };
    // Entry i is the next link of object i. {1, 2, 1} runs 0, 1, 2, 1 and never comes back to 0,
    // so comparing with the head alone would not end the walk. {0} is a controller that follows
    // itself.
    const Case cases[] = {
        {{1, 2, NiStream::NULL_LINKID}, true},
        {{1, 0}, false},
        {{0}, false},
        {{1, 2, 1}, false}, // a loop behind the head
    };
    for (const Case& c : cases) {
        std::vector<HandObject> objects;
        for (std::uint32_t next : c.nexts) {
            objects.push_back({"TestController", controller(next)});
        }
        VersionedStream stream(version);
        EXPECT_EQ(stream.LoadBody(BuildFileBody(version, objects, {0})), c.loads) << c.nexts.size();
    }
}

} // namespace
