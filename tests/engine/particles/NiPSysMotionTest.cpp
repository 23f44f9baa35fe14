// Motion modifiers: position, gravity, drag, rotation and bomb.

#include "engine/particles/NiPSysBombModifier.h"
#include "engine/particles/NiPSysDragModifier.h"
#include "engine/particles/NiPSysGravityModifier.h"
#include "engine/particles/NiPSysPositionModifier.h"
#include "engine/particles/NiPSysRotationModifier.h"
#include "tests/engine/particles/ParticleTestSupport.h"

#include <cmath>

namespace {

using NiPSysMotionTest = ParticleForceTest;

TEST_F(NiPSysMotionTest, ThePositionModifierMovesOverEachParticlesOwnStepAndStampsIt) {
    Data().SetActiveVertexCount(1);
    SetParticle(Data(), 0, NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), 1.0f);
    // A particle added during this update moves too.
    const std::uint16_t added = Data().AddParticle();
    SetParticle(Data(), added, NiPoint3(5, 0, 0), NiPoint3(0, 2, 0), 1.25f);
    NiPointer<NiPSysPositionModifier> move = new NiPSysPositionModifier;
    move->Update(1.5f, &Data());
    ASSERT_EQ(Data().GetActiveVertexCount(), 2);
    EXPECT_EQ(Data().GetVertices()[0], NiPoint3(0.5f, 0, 0));
    EXPECT_EQ(Data().GetVertices()[1], NiPoint3(5, 0.5f, 0));
    EXPECT_EQ(Data().GetParticleInfo()[0].m_fLastUpdate, 1.5f);
}

TEST_F(NiPSysMotionTest, GravityPullsAlongItsAxisOrTowardsItsCentre) {
    NiPointer<NiPSysGravityModifier> gravity = new NiPSysGravityModifier;
    m_spSystem->AddModifier(gravity);
    gravity->SetGravityObject(m_spPlace);
    gravity->SetStrength(10.0f);
    gravity->SetGravityAxis(NiPoint3(0, 0, -1));
    Data().SetActiveVertexCount(2);
    SetParticle(Data(), 0, NiPoint3(3, 0, 5), NiPoint3(), 0.0f);
    SetParticle(Data(), 1, NiPoint3(0, 0, 0), NiPoint3(), 0.1f);
    gravity->Update(0.1f, &Data());
    ExpectNear(Velocity(0), NiPoint3(0, 0, -1.6f));
    // No elapsed time, no change.
    EXPECT_EQ(Velocity(1), NiPoint3());

    // Spherical: the same pull at any distance without decay, exp(-distance) of it with 1.
    gravity->SetForceType(NiPSysGravityModifier::FORCE_SPHERICAL);
    for (float decay : {0.0f, 1.0f}) {
        gravity->SetDecay(decay);
        SetParticle(Data(), 0, NiPoint3(3, 0, 0), NiPoint3(), 0.0f);
        SetParticle(Data(), 1, NiPoint3(0, 0, 1), NiPoint3(), 0.0f);
        gravity->Update(0.1f, &Data());
        const float far = decay == 0.0f ? 1.0f : std::exp(-3.0f);
        const float near = decay == 0.0f ? 1.0f : std::exp(-1.0f);
        ExpectNear(Velocity(0), NiPoint3(-1.6f * far, 0, 0));
        ExpectNear(Velocity(1), NiPoint3(0, 0, -1.6f * near));
    }

    // A force type past the two changes nothing; no object, nothing either.
    gravity->SetForceType(2);
    SetParticle(Data(), 0, NiPoint3(3, 0, 0), NiPoint3(), 0.0f);
    gravity->Update(0.1f, &Data());
    EXPECT_EQ(Velocity(0), NiPoint3());
    gravity->SetForceType(NiPSysGravityModifier::FORCE_PLANAR);
    gravity->SetGravityObject(nullptr);
    gravity->Update(0.1f, &Data());
    EXPECT_EQ(Velocity(0), NiPoint3());
}

TEST_F(NiPSysMotionTest, DragFadesFromItsRangeToItsFalloffAndNeverReversesTheAxisPart) {
    NiPointer<NiPSysDragModifier> drag = new NiPSysDragModifier;
    m_spSystem->AddModifier(drag);
    drag->SetDragObject(m_spPlace);
    drag->SetDragAxis(NiPoint3(1, 0, 0));
    drag->SetPercentage(0.1f);
    drag->SetRange(10.0f);
    drag->SetRangeFalloff(20.0f);
    Data().SetActiveVertexCount(4);
    const float distances[] = {5.0f, 15.0f, 20.0f, 25.0f};
    const float shares[] = {0.1f, 0.05f, 0.0f, 0.0f};
    for (std::uint16_t i = 0; i < 4; ++i) {
        SetParticle(Data(), i, NiPoint3(0, distances[i], 0), NiPoint3(10, 3, 0), 0.0f);
    }
    // One thirtieth of a second: one share.
    drag->Update(0.0333333f, &Data());
    for (std::uint16_t i = 0; i < 4; ++i) {
        ExpectNear(Velocity(i), NiPoint3(10.0f * (1.0f - shares[i]), 3, 0), 1e-4f);
    }
    // A whole second: k x share = 3 > 1 removes the part along the axis and nothing else.
    SetParticle(Data(), 0, NiPoint3(0, 5, 0), NiPoint3(10, 3, 0), 0.0f);
    drag->Update(1.0f, &Data());
    ExpectNear(Velocity(0), NiPoint3(0, 3, 0));
}

TEST_F(NiPSysMotionTest, RotationAnglesWrapBelowATurnAndStartAgainPastFiveTurns) {
    m_spSystem = new NiParticleSystem(new NiPSysData(4, false, false, false, true, true), true);
    NiPointer<NiPSysRotationModifier> rotation = new NiPSysRotationModifier;
    m_spSystem->AddModifier(rotation);
    Data().SetActiveVertexCount(3);
    const float starts[] = {6.0f, 0.0f, -1.0f};
    const float speeds[] = {1.0f, 40.0f, -3.0f};
    for (std::uint16_t i = 0; i < 3; ++i) {
        Data().GetRotationAngles()[i] = starts[i];
        Data().GetRotationSpeeds()[i] = speeds[i];
        Data().GetParticleInfo()[i].m_fLastUpdate = 0.0f;
    }
    rotation->Update(1.0f, &Data());
    EXPECT_NEAR(Data().GetRotationAngles()[0], 7.0f - 6.2831855f, 1e-5f);
    EXPECT_EQ(Data().GetRotationAngles()[1], 0.0f);
    // Negative angles are left as they are.
    EXPECT_EQ(Data().GetRotationAngles()[2], -4.0f);
}

TEST_F(NiPSysMotionTest, NewParticlesGetTheirSpinAxisAndRandomSign) {
    m_spSystem = new NiParticleSystem(new NiPSysData(64, false, false, false, true, true), true);
    NiPointer<NiPSysRotationModifier> rotation = new NiPSysRotationModifier;
    m_spSystem->AddModifier(rotation);
    rotation->SetInitialRotSpeed(2.0f);
    rotation->SetInitialRotAngle(0.5f);
    rotation->SetRandomRotSpeedSign(true);
    int negative = 0;
    for (std::uint16_t i = 0; i < 64; ++i) {
        m_spSystem->PrepareNewParticle(i);
        EXPECT_EQ(Data().GetRotationAngles()[i], 0.5f);
        EXPECT_EQ(std::fabs(Data().GetRotationSpeeds()[i]), 2.0f);
        EXPECT_NEAR(Data().GetRotationAxes()[i].Length(), 1.0f, 1e-5f);
        negative += Data().GetRotationSpeeds()[i] < 0.0f ? 1 : 0;
    }
    EXPECT_GT(negative, 8);
    EXPECT_LT(negative, 56);
    rotation->SetRandomInitialAxis(false);
    rotation->SetInitialAxis(NiPoint3(0, 1, 0));
    m_spSystem->PrepareNewParticle(0);
    EXPECT_EQ(Data().GetRotationAxes()[0], NiPoint3(0, 1, 0));
}

TEST_F(NiPSysMotionTest, ABombPushesAwayWithItsDecayAndNotAtItsCentre) {
    NiPointer<NiPSysBombModifier> bomb = new NiPSysBombModifier;
    m_spSystem->AddModifier(bomb);
    bomb->SetBombObject(m_spPlace);
    bomb->SetDeltaV(2.0f);
    bomb->SetDecay(10.0f);
    bomb->SetDecayType(NiPSysBombModifier::DECAY_LINEAR);
    Data().SetActiveVertexCount(5);
    SetParticle(Data(), 0, NiPoint3(5, 0, 0), NiPoint3(), 0.0f);
    SetParticle(Data(), 1, NiPoint3(0, 10, 0), NiPoint3(), 0.0f);
    SetParticle(Data(), 2, NiPoint3(0, 0, 11), NiPoint3(), 0.0f);
    // Decision: a particle at the centre has no way away from it and is not pushed.
    SetParticle(Data(), 3, NiPoint3(0, 0, 0), NiPoint3(), 0.0f);
    // Not behind the update time: skipped.
    SetParticle(Data(), 4, NiPoint3(1, 0, 0), NiPoint3(), 0.5f);
    bomb->Update(0.5f, &Data());
    ExpectNear(Velocity(0), NiPoint3(0.5f, 0, 0));
    EXPECT_EQ(Velocity(1), NiPoint3());
    EXPECT_EQ(Velocity(2), NiPoint3());
    EXPECT_EQ(Velocity(3), NiPoint3());
    EXPECT_EQ(Velocity(4), NiPoint3());

    // Planar: both sides of the plane through the bomb are pushed away from it.
    bomb->SetSymmType(NiPSysBombModifier::PLANAR);
    bomb->SetBombAxis(NiPoint3(0, 0, 1));
    bomb->SetDecayType(NiPSysBombModifier::DECAY_NONE);
    Data().SetActiveVertexCount(2);
    SetParticle(Data(), 0, NiPoint3(3, 1, 2), NiPoint3(), 0.0f);
    SetParticle(Data(), 1, NiPoint3(-1, 0, -2), NiPoint3(), 0.0f);
    bomb->Update(0.5f, &Data());
    ExpectNear(Velocity(0), NiPoint3(0, 0, 1));
    ExpectNear(Velocity(1), NiPoint3(0, 0, -1));
}

TEST_F(NiPSysMotionTest, OlderGravityAndRotationLayoutsLoadAndSaveTheNewest) {
    const std::uint32_t v10_0_1_0 = NiStream::GetVersion(10, 0, 1, 0);
    NifBytes gravity;
    gravity.U32(0).Str("g").U32(2).Link(NiStream::NULL_LINKID).U8(1);
    gravity.Link(NiStream::NULL_LINKID).F32(0).F32(0).F32(-1).F32(0.5f).F32(3).U32(1);
    NiObjectPtr object = LoadBody(v10_0_1_0, "NiPSysGravityModifier", gravity.Bytes());
    auto* loaded = NiDynamicCast<NiPSysGravityModifier>(object.Get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetStrength(), 3.0f);
    EXPECT_EQ(loaded->GetForceType(), 1u);
    EXPECT_EQ(loaded->GetTurbulence(), 0.0f);
    EXPECT_EQ(loaded->GetTurbulenceScale(), 1.0f);
    NiObjectPtr again = RoundTrip(loaded);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->EqualsObject(loaded));

    NifBytes rotation;
    rotation.U32(0).Str("r").U32(2).Link(NiStream::NULL_LINKID).U8(1);
    rotation.F32(1.5f).U8(0).F32(0).F32(1).F32(0);
    object = LoadBody(v10_0_1_0, "NiPSysRotationModifier", rotation.Bytes());
    auto* spin = NiDynamicCast<NiPSysRotationModifier>(object.Get());
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->GetInitialRotSpeed(), 1.5f);
    EXPECT_FALSE(spin->GetRandomInitialAxis());
    EXPECT_EQ(spin->GetInitialAxis(), NiPoint3(0, 1, 0));
    EXPECT_EQ(spin->GetInitialRotAngleVar(), 0.0f);
    again = RoundTrip(spin);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->EqualsObject(spin));
}

} // namespace
