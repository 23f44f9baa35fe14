// The system update: time base, resets, run order of modifiers, world and local space,
// cloning.

#include "engine/core/NiCloneContext.h"
#include "engine/core/NiNode.h"
#include "engine/particles/NiPSysVolumeEmitter.h"
#include "tests/engine/particles/ParticleTestSupport.h"

namespace {

// Adds nothing to ParticleTest. The separate name groups these tests, and each of them gets the
// libraries started before it and shut down after it.
class NiParticleSystemTest : public ParticleTest {};

TEST_F(NiParticleSystemTest, FirstUpdateSeesNoElapsedTime) {
    NiParticleSystemPtr system = MakeSystem(4, 0);
    TestModifierPtr modifier = new TestModifier("m", 0);
    system->AddModifier(modifier);
    system->UpdateSystem(5.0f);
    system->UpdateSystem(6.0f);
    EXPECT_EQ(modifier->m_kUpdates, (std::vector<float>{5.0f, 6.0f}));
    // At the first update the last update time is already the update's own time.
    EXPECT_EQ(modifier->m_kSystemTimes, (std::vector<float>{5.0f, 5.0f}));
    // The second update was given 6 but the modifier still read 5 from the system, so the system
    // stores the new time after its modifiers have run. Only then does the last update time become
    // 6.
    EXPECT_EQ(system->GetLastUpdateTime(), 6.0f);
}

TEST_F(NiParticleSystemTest, AnEarlierTimeResetsAndAnEqualOneDoesNot) {
    NiParticleSystemPtr system = MakeSystem(8, 5);
    TestModifierPtr modifier = new TestModifier("m", 0);
    system->AddModifier(modifier);
    system->UpdateSystem(2.0f);
    system->GetPSysData()->AddParticle();
    // Five particles are alive and a sixth is waiting. An update at the same time 2 still folds it
    // in, giving six, and must not count as a step back.
    system->UpdateSystem(2.0f);
    EXPECT_EQ(modifier->m_iResets, 0);
    EXPECT_EQ(system->GetPSysData()->GetActiveVertexCount(), 6);

    // This seventh particle is still waiting when the time steps back from 2 to 1. The reset has
    // to drop it together with the six live ones, which is why the added count and the base are
    // checked as well as the active count.
    system->GetPSysData()->AddParticle();
    system->UpdateSystem(1.0f);
    EXPECT_EQ(modifier->m_iResets, 1);
    EXPECT_EQ(system->GetPSysData()->GetActiveVertexCount(), 0);
    EXPECT_EQ(system->GetPSysData()->GetNumAddedParticles(), 0);
    EXPECT_EQ(system->GetPSysData()->GetAddedParticlesBase(), 0);
    // The reset restarted the time base: the modifiers saw no elapsed time.
    EXPECT_EQ(modifier->m_kSystemTimes.back(), 1.0f);

    // A requested reset happens at the next update, once.
    system->SetResetSystem(true);
    system->UpdateSystem(3.0f);
    system->UpdateSystem(4.0f);
    // One reset came from the step back to 1 and one from the request. The update at 4 adds none,
    // because the update at 3 cleared the request.
    EXPECT_EQ(modifier->m_iResets, 2);
    EXPECT_FALSE(system->GetResetSystem());
}

TEST_F(NiParticleSystemTest, AnUpdateWithoutModifiersFoldsInAndMarksTheDataChanged) {
    NiParticleSystemPtr system = MakeSystem(4, 1);
    NiPSysData* data = system->GetPSysData();
    // Clears what building the data may have marked, so the marks checked below can only come from
    // AddParticle and the update.
    data->ClearChangedMarks();
    data->AddParticle();
    system->UpdateSystem(1.0f);
    EXPECT_EQ(data->GetActiveVertexCount(), 2);
    // Looks at the lowest three bits alone. All three must be set, and higher bits may have either
    // value.
    EXPECT_EQ(data->GetChangedMarks() & 7u, 7u);
    EXPECT_EQ(system->GetLastUpdateTime(), 1.0f);
}

TEST_F(NiParticleSystemTest, ModifiersRunByOrderValueEqualOnesInTheOrderAdded) {
    std::vector<std::string> log;
    NiParticleSystemPtr system = MakeSystem(4, 0);
    system->AddModifier(new TestModifier("first five", 5, &log));
    system->AddModifier(new TestModifier("second five", 5, &log));
    system->AddModifier(new TestModifier("four", 4, &log));
    system->UpdateSystem(0.0f);
    EXPECT_EQ(log,
              (std::vector<std::string>{"update four", "update first five", "update second five"}));

    // The file's link order gives the same list.
    log.clear();
    NiObjectPtr loaded = RoundTrip(system);
    auto* copy = NiDynamicCast<NiParticleSystem>(loaded.Get());
    ASSERT_NE(copy, nullptr);
    for (const NiPSysModifierPtr& modifier : copy->GetModifiers()) {
        // CreateObject makes a modifier without a log, so each loaded one is pointed at this log
        // before the update; otherwise the list would stay empty. The static cast holds because
        // the system was given nothing but TestModifiers.
        static_cast<TestModifier*>(modifier.Get())->m_pkLog = &log;
        EXPECT_EQ(modifier->GetSystem(), copy);
    }
    copy->UpdateSystem(0.0f);
    EXPECT_EQ(log,
              (std::vector<std::string>{"update four", "update first five", "update second five"}));
}

TEST_F(NiParticleSystemTest, InactiveModifiersSkipUpdatesButPrepareNewParticles) {
    NiParticleSystemPtr system = MakeSystem(4, 0);
    TestModifierPtr active = new TestModifier("on", 0);
    TestModifierPtr inactive = new TestModifier("off", 1);
    inactive->SetActive(false);
    system->AddModifier(active);
    system->AddModifier(inactive);
    system->UpdateSystem(1.0f);
    // Called directly, with no emitter involved. Slot 2 has to reach both modifiers, so a modifier
    // that is switched on later has not missed the particles made in the meantime.
    system->PrepareNewParticle(2);
    EXPECT_EQ(active->m_kUpdates.size(), 1u);
    EXPECT_TRUE(inactive->m_kUpdates.empty());
    EXPECT_EQ(active->m_kPrepared, (std::vector<std::uint16_t>{2}));
    EXPECT_EQ(inactive->m_kPrepared, (std::vector<std::uint16_t>{2}));
    system->SetResetSystem(true);
    system->UpdateSystem(2.0f);
    // The reset reaches the inactive modifier as well. The count of one also shows that the first
    // update, at time 1, was not a reset.
    EXPECT_EQ(inactive->m_iResets, 1);
}

TEST_F(NiParticleSystemTest, ModifiersAreFoundByExactName) {
    NiParticleSystemPtr system = MakeSystem(4, 0);
    TestModifierPtr first = new TestModifier("Name", 0);
    TestModifierPtr second = new TestModifier("Name", 1);
    system->AddModifier(first);
    system->AddModifier(second);
    // Names need not be unique. With two matches the lookup gives the one that was added last and
    // has the higher order value, so callers cannot count on getting the first.
    EXPECT_EQ(system->GetModifierByName("Name"), second);
    EXPECT_EQ(system->GetModifierByName("name"), nullptr);
    EXPECT_EQ(system->GetModifierCount(), 2u);
    // A modifier of another system is refused.
    NiParticleSystemPtr other = MakeSystem(4, 0);
    // The modifier still belongs to the first system, and AddModifier reports the refusal by
    // returning false.
    EXPECT_FALSE(other->AddModifier(first));
}

TEST_F(NiParticleSystemTest, WorldSpaceParticlesStayWhileLocalOnesFollowTheNode) {
    for (bool worldSpace : {true, false}) {
        SCOPED_TRACE(worldSpace ? "world space" : "local space");
        NiNodePtr root = new NiNode;
        NiParticleSystemPtr system = MakeSystem(4, 1, worldSpace);
        root->AttachChild(system);
        root->SetScale(2.0f);
        root->Update(0.0f);
        root->SetTranslate(NiPoint3(5.0f, 0.0f, 0.0f));
        root->Update(1.0f);
        // The parent's scale reaches the system in both modes. Only the translation differs: world
        // space leaves it at zero, local space takes over the node's 5.
        EXPECT_EQ(system->GetWorldScale(), 2.0f);
        const NiPoint3 expected = worldSpace ? NiPoint3(0, 0, 0) : NiPoint3(5, 0, 0);
        EXPECT_EQ(system->GetWorldTranslate(), expected);
        // The particle at (1, 0, 0) is drawn at the world transform applied to it.
        const NiPoint3 drawn =
            system->GetWorldTransform() * system->GetPSysData()->GetVertices()[1];
        // The scale comes before the translation: (1, 0, 0) times 2 is (2, 0, 0), and local space
        // then adds 5 to give (7, 0, 0).
        EXPECT_EQ(drawn, worldSpace ? NiPoint3(2, 0, 0) : NiPoint3(7, 0, 0));
    }
}

TEST_F(NiParticleSystemTest, AClonesDataAndModifiersAreItsOwn) {
    NiNodePtr root = new NiNode;
    NiNodePtr emitterObject = new NiNode;
    emitterObject->SetName("emitter object");
    // Attached before the system, so the emitter object is child 0 and the system child 1. The
    // GetAt calls on the clone rely on this order.
    root->AttachChild(emitterObject);
    NiParticleSystemPtr system = MakeSystem(4, 2);
    root->AttachChild(system);
    // Not attached to the root, so it is not part of the tree that gets cloned.
    NiNodePtr outside = new NiNode;
    NiPSysBoxEmitterPtr inside = new NiPSysBoxEmitter;
    inside->SetName("inside");
    inside->SetEmitterObject(emitterObject);
    NiPSysBoxEmitterPtr away = new NiPSysBoxEmitter;
    away->SetName("away");
    away->SetEmitterObject(outside);
    system->AddModifier(inside);
    system->AddModifier(away);
    system->AddModifier(new TestModifier("test", 3));

    NiNodePtr rootClone = NiDynamicCast<NiNode>(root->Clone());
    ASSERT_NE(rootClone, nullptr);
    auto* clone = NiDynamicCast<NiParticleSystem>(rootClone->GetAt(1));
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->GetPSysData(), system->GetPSysData());
    EXPECT_EQ(clone->GetPSysData()->GetActiveVertexCount(), 2);
    ASSERT_EQ(clone->GetModifierCount(), 3u);
    for (const NiPSysModifierPtr& modifier : clone->GetModifiers()) {
        EXPECT_EQ(modifier->GetSystem(), clone);
        EXPECT_EQ(clone->GetModifierByName(modifier->GetName()), modifier);
        // The three names differ, so each lookup has one possible answer, and the original system
        // must answer with another object than the clone does.
        EXPECT_NE(system->GetModifierByName(modifier->GetName()), modifier);
    }
    auto* insideClone = NiDynamicCast<NiPSysBoxEmitter>(clone->GetModifierByName("inside"));
    auto* awayClone = NiDynamicCast<NiPSysBoxEmitter>(clone->GetModifierByName("away"));
    // A link to a node inside the cloned tree moves to that node's clone, while a link to a node
    // outside the tree goes on pointing at the original node.
    EXPECT_EQ(insideClone->GetEmitterObject(), rootClone->GetAt(0));
    EXPECT_EQ(awayClone->GetEmitterObject(), outside);
    // The two systems hold different objects and still compare equal, so equality goes by content
    // and not by address.
    EXPECT_TRUE(clone->EqualsObject(system));
}

} // namespace
