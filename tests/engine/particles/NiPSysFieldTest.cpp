// Force fields: vortex, turbulence, radial, gravity, drag and air.

#include "engine/core/RandomMath.h"
#include "engine/particles/NiPSysAirFieldModifier.h"
#include "engine/particles/NiPSysDragFieldModifier.h"
#include "engine/particles/NiPSysGravityFieldModifier.h"
#include "engine/particles/NiPSysRadialFieldModifier.h"
#include "engine/particles/NiPSysTurbulenceFieldModifier.h"
#include "engine/particles/NiPSysVortexFieldModifier.h"
#include "tests/engine/particles/ParticleTestSupport.h"

namespace {

// Applies one force field at a time to a few hand-placed particles and compares the velocities
// that result. Make adds a field to the system and ties it to the place node, Particles fills the
// slots, and the test then calls the field's own Update, so other fields in the system do not act.
// Since the particles were last advanced at time 0, the time passed to Update is also their
// elapsed time. Velocities add up over updates, so the particles are laid out again before each
// new case.
constexpr float kStep = 0.1f;

class NiPSysFieldTest : public ParticleForceTest {
protected:
    // The field in the system, at the place node, with this magnitude.
    template <class Field> NiPointer<Field> Make(float magnitude, const char* name = nullptr) {
        NiPointer<Field> field = new Field;
        field->SetName(name);
        m_spSystem->AddModifier(field);
        field->SetFieldObject(m_spPlace);
        field->SetMagnitude(magnitude);
        return field;
    }
    // Particles at rest (or moving) at the places, last advanced to 0.
    void Particles(std::initializer_list<NiPoint3> places, const NiPoint3& velocity = {}) {
        // Slots are filled from 0 and the live count is set to match, so a second call replaces
        // the particles of the first.
        std::uint16_t i = 0;
        for (const NiPoint3& place : places) {
            SetParticle(Data(), i++, place, velocity, 0.0f);
        }
        Data().SetActiveVertexCount(i);
    }
};

TEST_F(NiPSysFieldTest, AVortexSwirlsAroundItsAxisWeakerWithAttenuation) {
    auto vortex = Make<NiPSysVortexFieldModifier>(1.0f);
    vortex->SetDirection(NiPoint3(0, 0, 1));
    // The second particle lies on the axis, where there is no direction to swirl in, so it must
    // stay at rest.
    Particles({{1, 0, 0}, {0, 0, 2}});
    vortex->Update(kStep, &Data());
    // The push goes along axis x offset: z x x = y. Its size is magnitude * time = 0.1.
    ExpectNear(Velocity(0), NiPoint3(0, kStep, 0));
    EXPECT_EQ(Velocity(1), NiPoint3());

    vortex->SetAttenuation(2.0f);
    Particles({{2, 0, 0}});
    vortex->Update(kStep, &Data());
    // At distance 2 an attenuation of 2 gives 1 / 2^2 = 0.25. The swirl direction has unit length,
    // so distance counts only through the attenuation.
    ExpectNear(Velocity(0), NiPoint3(0, kStep * 0.25f, 0));

    // Back to 0, so that distance cuts the push off at the limit but does not weaken it.
    vortex->SetAttenuation(0.0f);
    vortex->SetUseMaxDistance(true);
    vortex->SetMaxDistance(5.0f);
    Particles({{0, 4, 0}, {0, 6, 0}});
    vortex->Update(kStep, &Data());
    // Distance 4 is inside the limit of 5 and gets the full push; z x y = -x.
    ExpectNear(Velocity(0), NiPoint3(-kStep, 0, 0));
    EXPECT_EQ(Velocity(1), NiPoint3());
}

TEST_F(NiPSysFieldTest, TurbulenceKicksOncePerPeriodAndOnlyAffectedParticlesDraw) {
    auto turbulence = Make<NiPSysTurbulenceFieldModifier>(1.0f);
    // Two kicks a second make a period of 0.5, so the updates at 0.3 and 0.9 fall between kicks.
    turbulence->SetFrequency(2.0f);
    Particles({{0, 0, 0}});
    std::vector<float> kicks;
    for (float time : {0.0f, 0.3f, 0.5f, 0.9f, 1.0f}) {
        // A kick is recognised by the change of the last kick time, so no random velocity has to
        // be predicted here.
        const float before = turbulence->GetLastKickTime();
        turbulence->Update(time, &Data());
        if (turbulence->GetLastKickTime() != before) {
            kicks.push_back(time);
        }
    }
    EXPECT_EQ(kicks, std::vector<float>({0.0f, 0.5f, 1.0f}));
    turbulence->SetFrequency(0.0f);
    // A frequency of 0 has no reciprocal, and this long period takes its place.
    EXPECT_EQ(turbulence->GetPeriod(), 10000.0f);

    // Out of range: no draw; the particle in range gets the first three draws.
    auto limited = Make<NiPSysTurbulenceFieldModifier>(2.0f);
    limited->SetFrequency(1.0f);
    limited->SetUseMaxDistance(true);
    limited->SetMaxDistance(3.0f);
    Particles({{10, 0, 0}, {1, 0, 0}});
    // Seeded once for the field and once more for the test, so both see the same sequence.
    ProjectSeedRand(7);
    limited->Update(5.0f, &Data());
    ProjectSeedRand(7);
    // Three statements fix the order x, y, z; as arguments of one call the draws could be made in
    // any order.
    const float x = RandomSigned();
    const float y = RandomSigned();
    const float z = RandomSigned();
    EXPECT_EQ(Velocity(0), NiPoint3());
    // The kick is the random vector times the magnitude, not scaled by the 5 s that have passed.
    // Had the particle at 10 drawn as well, these values would differ.
    EXPECT_EQ(Velocity(1), NiPoint3(x, y, z) * 2.0f);
}

TEST_F(NiPSysFieldTest, ARadialFieldPushesAlongTheLineFromItsCentre) {
    auto radial = Make<NiPSysRadialFieldModifier>(1.0f);
    Particles({{3, 0, 0}, {0, -1, 0}});
    // The second particle has no elapsed time, the first still uses its own place.
    Data().GetParticleInfo()[1].m_fLastUpdate = kStep;
    radial->Update(kStep, &Data());
    // The offset is not brought to unit length: without attenuation the push grows with distance,
    // here 3 * 0.1.
    ExpectNear(Velocity(0), NiPoint3(3 * kStep, 0, 0));
    EXPECT_EQ(Velocity(1), NiPoint3());

    radial->SetAttenuation(1.0f);
    radial->SetRadialType(1.0f);
    Particles({{4, 0, 0}, {0.5f, 0, 0}});
    radial->Update(kStep, &Data());
    // At distance 4 the offset of 4 times a falloff of 1/4 leaves 1.
    ExpectNear(Velocity(0), NiPoint3(kStep, 0, 0));
    // Closer than 1 the falloff does not rise above 1 with these settings, so the push is the
    // offset of 0.5 itself and not 0.5 * 2.
    ExpectNear(Velocity(1), NiPoint3(kStep * 0.5f, 0, 0));
}

TEST_F(NiPSysFieldTest, AGravityFieldPullsAlongItsUnitDirection) {
    auto gravity = Make<NiPSysGravityFieldModifier>(9.8f);
    // A length of 2 must not double the pull, as the field uses the unit vector.
    gravity->SetDirection(NiPoint3(0, -2, 0));
    EXPECT_EQ(gravity->GetUnitDirection(), NiPoint3(0, -1, 0));
    Particles({{5, 5, 5}});
    gravity->Update(kStep, &Data());
    ExpectNear(Velocity(0), NiPoint3(0, -9.8f * kStep, 0));
}

// Decision: with the direction switched on but zero, the drag acts on the whole velocity
// (k = 1), as it does without a direction.
TEST_F(NiPSysFieldTest, ADragFieldHalvesInAQuarterSecondAndStopsInHalfOne) {
    // The share of velocity lost is magnitude * time: 2 * 0.25 = 0.5 halves it, and 2 * 0.5 = 1
    // stops the particle.
    auto drag = Make<NiPSysDragFieldModifier>(2.0f);
    for (bool useDirection : {false, true}) {
        drag->SetUseDirection(useDirection);
        Particles({{1, 0, 0}}, NiPoint3(4, -2, 0));
        drag->Update(0.25f, &Data());
        ExpectNear(Velocity(0), NiPoint3(2, -1, 0));
        // Laid out again, since the update above has already halved the velocity.
        Particles({{1, 0, 0}}, NiPoint3(4, -2, 0));
        drag->Update(0.5f, &Data());
        EXPECT_EQ(Velocity(0), NiPoint3());
    }
    // With a direction only the share along it counts; moving against it speeds up.
    drag->SetDirection(NiPoint3(1, 0, 0));
    Particles({{1, 0, 0}, {1, 0, 0}}, NiPoint3(4, 0, 0));
    Data().GetParticleInfo()[1].m_kVelocity = NiPoint3(-4, 0, 0);
    drag->Update(0.25f, &Data());
    ExpectNear(Velocity(0), NiPoint3(2, 0, 0));
    // The share along the direction is -1 here, so the factor becomes 1 + 0.5 and -4 turns into
    // -6.
    ExpectNear(Velocity(1), NiPoint3(-6, 0, 0));
}

TEST_F(NiPSysFieldTest, AirCarriesParticlesTowardsTheWindButNeverPushesFasterOnes) {
    auto wind = Make<NiPSysAirFieldModifier>(10.0f);
    wind->SetDirection(NiPoint3(1, 0, 0));
    wind->SetAirFriction(2.0f);
    // One particle at rest, one already faster than the wind and one moving across it.
    Particles({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    Data().GetParticleInfo()[1].m_kVelocity = NiPoint3(12, 0, 0);
    Data().GetParticleInfo()[2].m_kVelocity = NiPoint3(0, 5, 0);
    wind->Update(kStep, &Data());
    // The gap to the wind speed times friction times time: 10 * 2 * 0.1 = 2.
    ExpectNear(Velocity(0), NiPoint3(20 * kStep, 0, 0));
    EXPECT_EQ(Velocity(1), NiPoint3(12, 0, 0));
    // Only the part along the wind changes; the 5 across it stays.
    ExpectNear(Velocity(2), NiPoint3(20 * kStep, 5, 0));

    // The limit with attenuation 1: half the push at half the distance, none at its end.
    wind->SetUseMaxDistance(true);
    wind->SetMaxDistance(10.0f);
    wind->SetAttenuation(1.0f);
    Particles({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
    wind->Update(kStep, &Data());
    ExpectNear(Velocity(0), NiPoint3(20 * kStep, 0, 0));
    // The factor is 1 - 5 / 10 = 0.5.
    ExpectNear(Velocity(1), NiPoint3(10 * kStep, 0, 0));
    EXPECT_EQ(Velocity(2), NiPoint3());
}

TEST_F(NiPSysFieldTest, AirInheritsTheFieldObjectsMotion) {
    // A magnitude of 0 leaves the object's motion as the only source of wind.
    auto wind = Make<NiPSysAirFieldModifier>(0.0f);
    wind->SetInheritVelocity(1.0f);
    wind->SetAirFriction(1.0f);
    wind->SetDirection(NiPoint3(0, 0, 0));
    // A zero direction cannot be brought to unit length and falls back to the x axis.
    EXPECT_EQ(wind->GetUnitDirection(), NiPoint3(1, 0, 0));
    Particles({{0, 0, 0}});
    // The first update only remembers where the object was.
    wind->Update(0.0f, &Data());
    EXPECT_EQ(Velocity(0), NiPoint3());
    // The world transform is set directly, since no scene update runs in this test.
    m_spPlace->SetWorldTransform(Placed(NiPoint3(3, 0, 0)));
    wind->Update(0.5f, &Data());
    // A wind of (6, 0, 0) over the particle's half second.
    ExpectNear(Velocity(0), NiPoint3(3, 0, 0));
}

TEST_F(NiPSysFieldTest, FieldsSaveTheirOwnValuesAndCloneThem) {
    // The field object is in the saved scene: it holds the system.
    m_spPlace->AttachChild(m_spSystem);
    auto radial = Make<NiPSysRadialFieldModifier>(1.5f, "radial");
    radial->SetRadialType(2.0f);
    radial->SetUseMaxDistance(true);
    radial->SetMaxDistance(3.0f);
    auto turbulence = Make<NiPSysTurbulenceFieldModifier>(1.0f, "turbulence");
    turbulence->SetFrequency(4.0f);
    auto wind = Make<NiPSysAirFieldModifier>(1.0f, "wind");
    wind->SetSpread(0.5f);
    wind->SetEnableSpread(true);
    wind->SetInheritRotation(true);
    NiObjectPtr loaded = RoundTrip(m_spPlace);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->EqualsObject(m_spPlace));
    auto* system = NiDynamicCast<NiParticleSystem>(NiDynamicCast<NiNode>(loaded.Get())->GetAt(0));
    ASSERT_NE(system, nullptr);
    // The link must lead to the loaded node, not to the one that was saved.
    EXPECT_EQ(
        NiDynamicCast<NiPSysFieldModifier>(system->GetModifierByName("wind"))->GetFieldObject(),
        loaded.Get());
    auto* copy = NiDynamicCast<NiPSysRadialFieldModifier>(system->GetModifierByName("radial"));
    ASSERT_NE(copy, nullptr);
    // The square is worked out again from the saved distance of 3.
    EXPECT_EQ(copy->GetMaxDistanceSqr(), 9.0f);
    EXPECT_EQ(copy->GetRadialType(), 2.0f);
    auto* kicks =
        NiDynamicCast<NiPSysTurbulenceFieldModifier>(system->GetModifierByName("turbulence"));
    ASSERT_NE(kicks, nullptr);
    // The period follows from the saved frequency: 1 / 4.
    EXPECT_EQ(kicks->GetPeriod(), 0.25f);

    NiObjectPtr clone = m_spSystem->Clone();
    EXPECT_TRUE(clone->EqualsObject(m_spSystem));
}

} // namespace
