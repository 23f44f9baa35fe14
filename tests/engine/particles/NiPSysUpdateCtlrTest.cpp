// The update controller (last in the chain, unlooped time) and the reset-on-loop
// controller.

#include "engine/particles/NiPSysUpdateCtlr.h"
#include "tests/engine/particles/ParticleTestSupport.h"

namespace {

class NiPSysUpdateCtlrTest : public ParticleTest {};

NiTimeController* LastOf(NiObjectNET& object) {
    NiTimeController* last = object.GetControllers();
    while (last && last->GetNext()) {
        last = last->GetNext();
    }
    return last;
}

TEST_F(NiPSysUpdateCtlrTest, TheUpdateControllerStaysLastInTheChain) {
    NiParticleSystemPtr system = MakeSystem(4, 0);
    NiTimeControllerPtr before = new TestController;
    before->SetTarget(system);
    NiPointer<NiPSysUpdateCtlr> update = new NiPSysUpdateCtlr;
    update->SetTarget(system);
    EXPECT_EQ(LastOf(*system), update);
    EXPECT_EQ(system->GetControllers(), before);
    NiTimeControllerPtr after = new TestController;
    after->SetTarget(system);
    EXPECT_EQ(LastOf(*system), update);
    EXPECT_EQ(update->GetBeginKeyTime(), 0.0f);
    EXPECT_EQ(update->GetEndKeyTime(), 0.0f);
}

TEST_F(NiPSysUpdateCtlrTest, FrequencyScalesTheSystemsTimeWithoutWrapping) {
    NiParticleSystemPtr system = MakeSystem(4, 0);
    NiPointer<NiPSysUpdateCtlr> update = new NiPSysUpdateCtlr;
    update->SetFrequency(2.0f);
    update->SetCycleType(NiTimeController::LOOP);
    update->SetBeginKeyTime(0.0f);
    update->SetEndKeyTime(1.0f);
    update->SetTarget(system);
    system->Update(1.0f);
    system->Update(3.0f);
    EXPECT_EQ(system->GetLastUpdateTime(), 6.0f);
    // The key range is left empty for the sequences the controller may belong to.
    EXPECT_EQ(update->GetBeginKeyTime(), 0.0f);
    EXPECT_EQ(update->GetEndKeyTime(), 0.0f);
}

TEST_F(NiPSysUpdateCtlrTest, ResetOnLoopResetsOnceWhenTheLoopWraps) {
    NiParticleSystemPtr system = MakeSystem(4, 0);
    TestModifierPtr modifier = new TestModifier("m", 0);
    system->AddModifier(modifier);
    NiPointer<NiPSysResetOnLoopCtlr> reset = new NiPSysResetOnLoopCtlr;
    reset->SetBeginKeyTime(0.0f);
    reset->SetEndKeyTime(1.0f);
    reset->SetTarget(system);
    NiPointer<NiPSysUpdateCtlr> update = new NiPSysUpdateCtlr;
    update->SetTarget(system);
    const float times[] = {0.9f, 0.95f, 1.1f, 1.2f};
    const int resets[] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        system->Update(times[i]);
        EXPECT_EQ(modifier->m_iResets, resets[i]) << "at " << times[i];
    }
    // The time the system saw was never looped.
    EXPECT_EQ(system->GetLastUpdateTime(), 1.2f);
}

TEST_F(NiPSysUpdateCtlrTest, BothControllersWantAParticleSystem) {
    NiNodePtr node = new NiNode;
    NiPointer<NiPSysUpdateCtlr> update = new NiPSysUpdateCtlr;
    NiPointer<NiPSysResetOnLoopCtlr> reset = new NiPSysResetOnLoopCtlr;
    update->SetTarget(node);
    reset->SetTarget(node);
    EXPECT_FALSE(update->TargetIsRequiredType());
    EXPECT_FALSE(reset->TargetIsRequiredType());
    node->Update(1.0f);
    NiParticleSystemPtr system = MakeSystem(4, 0);
    update->SetTarget(system);
    EXPECT_TRUE(update->TargetIsRequiredType());
}

} // namespace
