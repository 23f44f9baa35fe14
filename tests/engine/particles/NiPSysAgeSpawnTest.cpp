// Ageing, death and spawning: when a particle dies, how many children it gets, their
// generation, age, time and direction, and a full data.

#include "engine/core/RandomMath.h"
#include "engine/particles/NiPSysAgeDeathModifier.h"
#include "engine/particles/NiPSysSpawnModifier.h"
#include "tests/engine/particles/ParticleTestSupport.h"

namespace {

class NiPSysAgeSpawnTest : public ParticleTest {
protected:
    // A system with an age-and-death modifier that spawns through a spawn modifier of
    // exactly one child per parent and one generation.
    void Build(std::uint16_t maximum, std::uint16_t live) {
        m_spSystem = MakeSystem(maximum, live);
        m_spSpawn = new NiPSysSpawnModifier;
        m_spSpawn->SetName("spawn");
        m_spSpawn->SetLifeSpan(2.0f);
        m_spAge = new NiPSysAgeDeathModifier;
        m_spAge->SetName("age");
        m_spAge->SetSpawnOnDeath(true);
        m_spAge->SetSpawnModifier(m_spSpawn);
        m_spSystem->AddModifier(m_spSpawn);
        m_spSystem->AddModifier(m_spAge);
    }
    void TearDown() override {
        m_spAge = nullptr;
        m_spSpawn = nullptr;
        m_spSystem = nullptr;
        ParticleTest::TearDown();
    }
    NiPSysData& Data() { return *m_spSystem->GetPSysData(); }

    NiParticleSystemPtr m_spSystem;
    NiPointer<NiPSysSpawnModifier> m_spSpawn;
    NiPointer<NiPSysAgeDeathModifier> m_spAge;
};

TEST_F(NiPSysAgeSpawnTest, AParticleDiesOnlyOnceItsAgeExceedsItsLifeSpan) {
    Build(4, 2);
    m_spAge->SetSpawnOnDeath(false);
    SetParticle(Data(), 0, NiPoint3(0, 0, 0), NiPoint3(), 0.0f, 0.0f, 1.0f);
    SetParticle(Data(), 1, NiPoint3(1, 0, 0), NiPoint3(), 0.0f, 0.0f, 0.75f);
    m_spAge->Update(1.0f, &Data());
    // Age = life span survives; the last update is not the modifier's to move.
    EXPECT_EQ(LiveMarks(Data()), std::vector<int>({0}));
    EXPECT_EQ(Data().GetParticleInfo()[0].m_fAge, 1.0f);
    EXPECT_EQ(Data().GetParticleInfo()[0].m_fLastUpdate, 0.0f);
    EXPECT_EQ(Data().GetNumAddedParticles(), 0);
}

TEST_F(NiPSysAgeSpawnTest, TheChildCountRoundsTheDrawnShareOfTheRange) {
    struct Case {
        std::uint16_t m_usMin, m_usMax;
        float m_fU;
        std::uint16_t m_usExpected;
    };
    const Case cases[] = {
        {2, 4, 0.5f, 3}, {2, 4, 0.9f, 4}, {2, 4, 0.6f, 3}, {0, 0, 0.7f, 1},
        {0, 0, 0.0f, 1}, {1, 1, 1.0f, 1}, {4, 2, 0.5f, 3}, // a maximum below the minimum
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NiPSysSpawnModifier::ChildCount(c.m_usMin, c.m_usMax, c.m_fU), c.m_usExpected)
            << c.m_usMin << ".." << c.m_usMax << " at " << c.m_fU;
    }
}

TEST_F(NiPSysAgeSpawnTest, AChildIsBornAtItsParentsDeathAndNeverSpawnsPastTheLastGeneration) {
    Build(4, 1);
    SetParticle(Data(), 0, NiPoint3(2, 0, 0), NiPoint3(0, 0, 3), 0.0f, 0.0f, 1.0f);
    // At 1.5 the parent is 1.5 s old: it died at 1.0.
    m_spAge->Update(1.5f, &Data());
    Data().FoldInAddedParticles();
    ASSERT_EQ(Data().GetActiveVertexCount(), 1);
    const ParticleRecord& child = Data().GetParticleInfo()[0];
    EXPECT_EQ(child.m_usGeneration, 1);
    EXPECT_FLOAT_EQ(child.m_fAge, 0.5f);
    EXPECT_FLOAT_EQ(child.m_fLastUpdate, 1.0f);
    EXPECT_EQ(Data().GetVertices()[0], NiPoint3(2, 0, 0));
    // No chaos: the parent's velocity.
    EXPECT_NEAR(child.m_kVelocity.x, 0.0f, 1e-5f);
    EXPECT_NEAR(child.m_kVelocity.z, 3.0f, 1e-5f);

    // Generation 1 is the last (one generation): the child dies without children.
    m_spAge->Update(10.0f, &Data());
    Data().FoldInAddedParticles();
    EXPECT_EQ(Data().GetActiveVertexCount(), 0);
}

TEST_F(NiPSysAgeSpawnTest, AFullDataStillKillsButMakesNoChild) {
    Build(1, 1);
    SetParticle(Data(), 0, NiPoint3(), NiPoint3(1, 0, 0), 0.0f, 0.0f, 1.0f);
    m_spAge->Update(2.0f, &Data());
    Data().FoldInAddedParticles();
    EXPECT_EQ(Data().GetActiveVertexCount(), 0);
    EXPECT_EQ(Data().GetNumAddedParticles(), 0);
}

TEST_F(NiPSysAgeSpawnTest, ChildrenGoIntoTheSpawnModifiersOwnSystemInItsFrame) {
    Build(4, 1);
    // The parents live in a second system, placed 10 along x.
    NiParticleSystemPtr parents = MakeSystem(2, 1, false);
    parents->SetWorldTransform(Placed(NiPoint3(10, 0, 0)));
    NiPSysData& parentData = *parents->GetPSysData();
    SetParticle(parentData, 0, NiPoint3(1, 0, 0), NiPoint3(0, 2, 0), 0.0f, 0.0f, 1.0f);
    m_spSpawn->SpawnChildren(1.0f, 1.0f, 0, parents);
    ASSERT_EQ(Data().GetNumAddedParticles(), 1);
    const std::uint16_t slot = Data().GetAddedParticlesBase();
    EXPECT_EQ(Data().GetVertices()[slot], NiPoint3(11, 0, 0));
    EXPECT_NEAR(Data().GetParticleInfo()[slot].m_kVelocity.y, 2.0f, 1e-5f);
}

// Decision: a child's local direction, drawn around +Z, is carried by the rotation that
// turns +Z onto the parent's velocity; along the z axis that is the identity or a half
// turn, never a mirror.
TEST_F(NiPSysAgeSpawnTest, TheChildsDirectionTurnsPlusZOntoTheParentsVelocity) {
    const NiPoint3 velocities[] = {{1, 0, 0},     {0, -2, 0}, {1, 2, -2},    {0, 0, 3},
                                   {0, 0, -0.5f}, {0, 0, 0},  {1e-4f, 0, -1}};
    for (const NiPoint3& v : velocities) {
        SCOPED_TRACE(v.GetDebugString("velocity"));
        const NiMatrix3 turn = NiPSysSpawnModifier::TurnZOnto(v);
        EXPECT_NEAR(turn.Determinant(), 1.0f, 1e-5f);
        const NiPoint3 z = turn * NiPoint3(0, 0, 1);
        if (v.SqrLength() > 0.0f) {
            const NiPoint3 expected = v / v.Length();
            EXPECT_NEAR(z.x, expected.x, 1e-5f);
            EXPECT_NEAR(z.y, expected.y, 1e-5f);
            EXPECT_NEAR(z.z, expected.z, 1e-5f);
        } else {
            EXPECT_EQ(z, NiPoint3(0, 0, 1));
        }
        // A rotation keeps lengths.
        EXPECT_NEAR((turn * NiPoint3(0.6f, 0, 0.8f)).Length(), 1.0f, 1e-5f);
    }
    EXPECT_EQ(NiPSysSpawnModifier::TurnZOnto(NiPoint3(0, 0, 3)), NiMatrix3::IDENTITY);
    EXPECT_EQ(NiPSysSpawnModifier::TurnZOnto(NiPoint3(0, 0, -3)),
              NiMatrix3(1, 0, 0, 0, -1, 0, 0, 0, -1));
}

TEST_F(NiPSysAgeSpawnTest, AfterLoadingTheSpawnLinkSurvivesOnlyWhenASystemHoldsTheModifier) {
    Build(4, 0);
    NiObjectPtr loaded = RoundTrip(m_spSystem);
    auto* system = NiDynamicCast<NiParticleSystem>(loaded.Get());
    ASSERT_NE(system, nullptr);
    auto* age = NiDynamicCast<NiPSysAgeDeathModifier>(system->GetModifierByName("age"));
    ASSERT_NE(age, nullptr);
    EXPECT_EQ(age->GetSpawnModifier(), system->GetModifierByName("spawn"));
    EXPECT_TRUE(age->GetSpawnOnDeath());
    EXPECT_TRUE(system->EqualsObject(m_spSystem));

    // A spawn modifier outside every system would be freed with the stream.
    NiPointer<NiPSysAgeDeathModifier> alone = new NiPSysAgeDeathModifier;
    alone->SetName("alone");
    NiPointer<NiPSysSpawnModifier> orphan = new NiPSysSpawnModifier;
    orphan->SetName("orphan");
    alone->SetSpawnModifier(orphan);
    const std::vector<std::uint8_t> bytes = Save({alone, orphan});
    NiPointer<NiPSysAgeDeathModifier> copy;
    {
        NiStream stream;
        ASSERT_TRUE(stream.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())));
        copy = NiDynamicCast<NiPSysAgeDeathModifier>(stream.GetObjectAt(0));
    }
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetSpawnModifier(), nullptr);
}

} // namespace
