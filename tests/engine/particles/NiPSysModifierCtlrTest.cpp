// Modifier controllers: each binds one parameter of one kind of modifier, found by name in
// the target system.

#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/particles/NiPSysAirFieldModifier.h"
#include "engine/particles/NiPSysGravityModifier.h"
#include "engine/particles/NiPSysModifierFloatCtlr.h"
#include "engine/particles/NiPSysRotationModifier.h"
#include "engine/particles/NiPSysVolumeEmitter.h"
#include "tests/engine/particles/ParticleTestSupport.h"

#include <functional>

namespace {

class NiPSysModifierCtlrTest : public ParticleTest {
protected:
    static NiPointer<NiPSysModifierFloatCtlr> MakeFloatCtlr(const char* className);
};

// A key range of 0 to 10, clamped: the scaled time is the update time.
void KeyRange(NiTimeController& controller) {
    controller.SetBeginKeyTime(0.0f);
    controller.SetEndKeyTime(10.0f);
    controller.SetCycleType(NiTimeController::CLAMP);
}

enum class Kind { EMITTER, ROTATION, GRAVITY, AIR_FIELD };

NiPSysModifierPtr MakeModifier(Kind kind) {
    switch (kind) {
    case Kind::EMITTER:
        return new NiPSysBoxEmitter;
    case Kind::ROTATION:
        return new NiPSysRotationModifier;
    case Kind::GRAVITY:
        return new NiPSysGravityModifier;
    case Kind::AIR_FIELD:
        break;
    }
    return new NiPSysAirFieldModifier;
}

struct Binding {
    const char* m_pcClass;
    NiCreateFunction m_pfnCreate;
    Kind m_eKind;
    std::function<float(NiPSysModifier&)> m_kRead;
};

template <class M> std::function<float(NiPSysModifier&)> Reader(float (M::*get)() const) {
    return [get](NiPSysModifier& modifier) { return (static_cast<M&>(modifier).*get)(); };
}

const std::vector<Binding>& FloatBindings() {
    static const std::vector<Binding> bindings = {
        {"NiPSysEmitterSpeedCtlr", &NiPSysEmitterSpeedCtlr::CreateObject, Kind::EMITTER,
         Reader(&NiPSysEmitter::GetSpeed)},
        {"NiPSysEmitterDeclinationCtlr", &NiPSysEmitterDeclinationCtlr::CreateObject, Kind::EMITTER,
         Reader(&NiPSysEmitter::GetDeclination)},
        {"NiPSysEmitterDeclinationVarCtlr", &NiPSysEmitterDeclinationVarCtlr::CreateObject,
         Kind::EMITTER, Reader(&NiPSysEmitter::GetDeclinationVar)},
        {"NiPSysEmitterPlanarAngleCtlr", &NiPSysEmitterPlanarAngleCtlr::CreateObject, Kind::EMITTER,
         Reader(&NiPSysEmitter::GetPlanarAngle)},
        {"NiPSysEmitterPlanarAngleVarCtlr", &NiPSysEmitterPlanarAngleVarCtlr::CreateObject,
         Kind::EMITTER, Reader(&NiPSysEmitter::GetPlanarAngleVar)},
        {"NiPSysEmitterInitialRadiusCtlr", &NiPSysEmitterInitialRadiusCtlr::CreateObject,
         Kind::EMITTER, Reader(&NiPSysEmitter::GetInitialRadius)},
        {"NiPSysEmitterLifeSpanCtlr", &NiPSysEmitterLifeSpanCtlr::CreateObject, Kind::EMITTER,
         Reader(&NiPSysEmitter::GetLifeSpan)},
        {"NiPSysInitialRotSpeedCtlr", &NiPSysInitialRotSpeedCtlr::CreateObject, Kind::ROTATION,
         Reader(&NiPSysRotationModifier::GetInitialRotSpeed)},
        {"NiPSysInitialRotSpeedVarCtlr", &NiPSysInitialRotSpeedVarCtlr::CreateObject,
         Kind::ROTATION, Reader(&NiPSysRotationModifier::GetInitialRotSpeedVar)},
        {"NiPSysInitialRotAngleCtlr", &NiPSysInitialRotAngleCtlr::CreateObject, Kind::ROTATION,
         Reader(&NiPSysRotationModifier::GetInitialRotAngle)},
        {"NiPSysInitialRotAngleVarCtlr", &NiPSysInitialRotAngleVarCtlr::CreateObject,
         Kind::ROTATION, Reader(&NiPSysRotationModifier::GetInitialRotAngleVar)},
        {"NiPSysGravityStrengthCtlr", &NiPSysGravityStrengthCtlr::CreateObject, Kind::GRAVITY,
         Reader(&NiPSysGravityModifier::GetStrength)},
        {"NiPSysFieldMagnitudeCtlr", &NiPSysFieldMagnitudeCtlr::CreateObject, Kind::AIR_FIELD,
         Reader(&NiPSysFieldModifier::GetMagnitude)},
        {"NiPSysFieldAttenuationCtlr", &NiPSysFieldAttenuationCtlr::CreateObject, Kind::AIR_FIELD,
         Reader(&NiPSysFieldModifier::GetAttenuation)},
        {"NiPSysFieldMaxDistanceCtlr", &NiPSysFieldMaxDistanceCtlr::CreateObject, Kind::AIR_FIELD,
         Reader(&NiPSysFieldModifier::GetMaxDistance)},
        {"NiPSysAirFieldAirFrictionCtlr", &NiPSysAirFieldAirFrictionCtlr::CreateObject,
         Kind::AIR_FIELD, Reader(&NiPSysAirFieldModifier::GetAirFriction)},
        {"NiPSysAirFieldInheritVelocityCtlr", &NiPSysAirFieldInheritVelocityCtlr::CreateObject,
         Kind::AIR_FIELD, Reader(&NiPSysAirFieldModifier::GetInheritVelocity)},
        {"NiPSysAirFieldSpreadCtlr", &NiPSysAirFieldSpreadCtlr::CreateObject, Kind::AIR_FIELD,
         Reader(&NiPSysAirFieldModifier::GetSpread)},
    };
    return bindings;
}

NiPointer<NiPSysModifierFloatCtlr> NiPSysModifierCtlrTest::MakeFloatCtlr(const char* className) {
    for (const Binding& binding : FloatBindings()) {
        if (std::string(binding.m_pcClass) == className) {
            NiObjectPtr object = binding.m_pfnCreate();
            return NiDynamicCast<NiPSysModifierFloatCtlr>(object.Get());
        }
    }
    ADD_FAILURE() << className;
    return nullptr;
}

TEST_F(NiPSysModifierCtlrTest, EveryFloatControllerDrivesItsParameterOfItsKindOfModifier) {
    ASSERT_EQ(FloatBindings().size(), 18u);
    for (const Binding& binding : FloatBindings()) {
        SCOPED_TRACE(binding.m_pcClass);
        NiParticleSystemPtr system = MakeSystem(4, 0);
        NiPSysModifierPtr modifier = MakeModifier(binding.m_eKind);
        modifier->SetName("M");
        system->AddModifier(modifier);
        NiPointer<NiPSysModifierFloatCtlr> controller = MakeFloatCtlr(binding.m_pcClass);
        ASSERT_NE(controller, nullptr);
        controller->SetModifierName("M");
        controller->SetInterpolator(new NiFloatInterpolator(0.75f));
        KeyRange(*controller);
        controller->SetTarget(system);
        EXPECT_EQ(controller->GetModifier(), modifier);
        EXPECT_TRUE(controller->InterpTargetIsCorrectType(system));
        controller->Update(1.0f);
        EXPECT_EQ(binding.m_kRead(*modifier), 0.75f);

        // A modifier of another kind under the same name is not bound.
        NiParticleSystemPtr other = MakeSystem(4, 0);
        other->AddModifier(new TestModifier("M", 0));
        controller->SetTarget(other);
        EXPECT_EQ(controller->GetModifier(), nullptr);
        EXPECT_FALSE(controller->InterpTargetIsCorrectType(other));
        controller->Update(2.0f);
    }
}

TEST_F(NiPSysModifierCtlrTest, AirFieldSharesAreClampedAndTheMaximumDistanceSquared) {
    struct Case {
        const char* m_pcClass;
        float m_fKey;
        float m_fStored;
    };
    const Case cases[] = {
        {"NiPSysAirFieldAirFrictionCtlr", 1.5f, 1.0f},
        {"NiPSysAirFieldAirFrictionCtlr", -0.2f, 0.0f},
        {"NiPSysAirFieldInheritVelocityCtlr", 1.5f, 1.0f},
        {"NiPSysAirFieldInheritVelocityCtlr", -0.2f, 0.0f},
        {"NiPSysAirFieldSpreadCtlr", 1.5f, 1.0f},
        {"NiPSysAirFieldSpreadCtlr", -0.2f, 0.0f},
        {"NiPSysFieldMaxDistanceCtlr", 3.0f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.m_pcClass) + " " + std::to_string(c.m_fKey));
        NiParticleSystemPtr system = MakeSystem(4, 0);
        NiPointer<NiPSysAirFieldModifier> field = new NiPSysAirFieldModifier;
        field->SetName("Wind");
        system->AddModifier(field);
        NiPointer<NiPSysModifierFloatCtlr> controller = MakeFloatCtlr(c.m_pcClass);
        controller->SetModifierName("Wind");
        controller->SetInterpolator(new NiFloatInterpolator(c.m_fKey));
        KeyRange(*controller);
        controller->SetTarget(system);
        controller->Update(0.5f);
        const Binding* binding = nullptr;
        for (const Binding& b : FloatBindings()) {
            if (std::string(b.m_pcClass) == c.m_pcClass) {
                binding = &b;
            }
        }
        ASSERT_NE(binding, nullptr);
        EXPECT_EQ(binding->m_kRead(*field), c.m_fStored);
        if (std::string(c.m_pcClass) == "NiPSysFieldMaxDistanceCtlr") {
            EXPECT_EQ(field->GetMaxDistanceSqr(), 9.0f);
        }
    }
}

TEST_F(NiPSysModifierCtlrTest, TheActiveControllerSetsTheFlagOnlyWhenItChanges) {
    NiParticleSystemPtr system = MakeSystem(4, 0);
    TestModifierPtr modifier = new TestModifier("M", 0);
    system->AddModifier(modifier);
    NiPointer<NiPSysModifierActiveCtlr> controller = new NiPSysModifierActiveCtlr("M");
    NiPointer<NiBoolInterpolator> value = new NiBoolInterpolator(true);
    controller->SetInterpolator(value);
    KeyRange(*controller);
    controller->SetTarget(system);
    EXPECT_TRUE(controller->InterpTargetIsCorrectType(system));
    controller->Update(0.5f);
    EXPECT_EQ(modifier->m_iSetActiveCalls, 0);
    controller->SetInterpolator(new NiBoolInterpolator(false));
    controller->Update(1.0f);
    controller->Update(2.0f);
    EXPECT_EQ(modifier->m_iSetActiveCalls, 1);
    EXPECT_FALSE(modifier->GetActive());
}

TEST_F(NiPSysModifierCtlrTest, AnUnknownModifierNameBindsNothing) {
    NiParticleSystemPtr system = MakeSystem(4, 0);
    system->AddModifier(new TestModifier("M", 0));
    NiPointer<NiPSysModifierActiveCtlr> controller = new NiPSysModifierActiveCtlr("Missing");
    controller->SetInterpolator(new NiBoolInterpolator(false));
    KeyRange(*controller);
    controller->SetTarget(system);
    EXPECT_EQ(controller->GetModifier(), nullptr);
    EXPECT_FALSE(controller->InterpTargetIsCorrectType(system));
    controller->Update(1.0f);
    EXPECT_TRUE(system->GetModifierByName("M")->GetActive());
    EXPECT_STREQ(controller->GetControllerID(), "Missing");
}

TEST_F(NiPSysModifierCtlrTest, ClonedControllersDriveTheClonesModifiers) {
    NiParticleSystemPtr system = MakeSystem(4, 0);
    NiPSysBoxEmitterPtr emitter = new NiPSysBoxEmitter;
    emitter->SetName("E");
    system->AddModifier(emitter);
    NiPointer<NiPSysModifierFloatCtlr> controller = MakeFloatCtlr("NiPSysEmitterSpeedCtlr");
    controller->SetModifierName("E");
    controller->SetInterpolator(new NiFloatInterpolator(4.0f));
    KeyRange(*controller);
    controller->SetTarget(system);

    NiObjectPtr cloned = system->Clone();
    auto* clone = NiDynamicCast<NiParticleSystem>(cloned.Get());
    ASSERT_NE(clone, nullptr);
    auto* cloneController = NiDynamicCast<NiPSysModifierFloatCtlr>(clone->GetControllers());
    ASSERT_NE(cloneController, nullptr);
    EXPECT_EQ(cloneController->GetModifier(), clone->GetModifierByName("E"));
    cloneController->Update(1.0f);
    EXPECT_EQ(static_cast<NiPSysEmitter*>(clone->GetModifierByName("E"))->GetSpeed(), 4.0f);
    EXPECT_EQ(emitter->GetSpeed(), 0.0f);
}

} // namespace
