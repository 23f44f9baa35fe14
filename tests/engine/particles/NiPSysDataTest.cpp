// The added-particle window of the particle data: where new particles go, what removal
// moves, and how the window joins the live range.

#include "tests/engine/particles/ParticleTestSupport.h"

namespace {

// Checks the bookkeeping of particle slots: live particles fill the slots from 0, and new ones
// wait in a window behind them until they are folded in. Removal fills the gap with the last live
// particle, which can leave a hole between the live range and the window. The tests mark particles
// by their vertex x or by distinct record values, so that each move can be followed. Cloning must
// carry the records and the open window along.
class NiPSysDataTest : public ParticleTest {};

TEST_F(NiPSysDataTest, AddParticleFillsOnlyTheRoomPastTheLiveRange) {
    NiPSysDataPtr full = MakeData(10, 10);
    EXPECT_EQ(full->AddParticle(), NiPSysData::INVALID_PARTICLE);
    EXPECT_EQ(full->GetNumAddedParticles(), 0);

    NiPSysDataPtr data = MakeData(10, 8);
    EXPECT_EQ(data->AddParticle(), 8);
    EXPECT_EQ(data->AddParticle(), 9);
    EXPECT_EQ(data->AddParticle(), NiPSysData::INVALID_PARTICLE);
    EXPECT_EQ(data->GetNumAddedParticles(), 2);
    // The base stays at the live count, 8, while the window grows to cover slots 8 and 9.
    EXPECT_EQ(data->GetAddedParticlesBase(), 8);
}

// Live 0-9 in 16 slots; the steps run in order (a number removes that slot, 'a' adds a
// particle, marking its slot), then the window is folded in.
struct FoldCase {
    const char* m_pcName;
    bool m_bFoldFirst; // an earlier update left the base at the live count
    std::vector<int> m_kSteps;
    std::vector<std::uint16_t> m_kAddedSlots;
    std::vector<int> m_kLive;
    // After the fold the base equals the new live count, the size of m_kLive: 11, 11 and 9 in the
    // three cases.
    std::uint16_t m_usBase;
};

// Steps are signed, so -1 cannot be mistaken for a slot to remove.
constexpr int ADD = -1;

TEST_F(NiPSysDataTest, FoldingInFillsTheHolesThatRemovalsLeft) {
    // In the first case the window is slots 10 and 11 when slot 3 is removed. Particle 9 moves to
    // slot 3 and leaves slot 9 empty, and the fold moves the last added particle, 11, into that
    // hole while 10 stays. In the second case the removal comes first, so the window opens at 9
    // and no hole appears.
    const FoldCase cases[] = {
        {"removed after two adds",
         false,
         {ADD, ADD, 3},
         {10, 11},
         {0, 1, 2, 9, 4, 5, 6, 7, 8, 11, 10},
         11},
        {"removed before two adds",
         false,
         {3, ADD, ADD},
         {9, 10},
         {0, 1, 2, 9, 4, 5, 6, 7, 8, 9, 10},
         11},
        {"removed without adds", true, {3}, {}, {0, 1, 2, 9, 4, 5, 6, 7, 8}, 9},
    };
    for (const FoldCase& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        NiPSysDataPtr data = MakeData(16, 10);
        // Only the case without adds needs this: the base is already 10 when the removal lowers
        // the live count to 9, and the fold must bring it down even though the window is empty.
        if (c.m_bFoldFirst) {
            data->FoldInAddedParticles();
            ASSERT_EQ(data->GetAddedParticlesBase(), 10);
        }
        std::vector<std::uint16_t> added;
        for (int step : c.m_kSteps) {
            if (step == ADD) {
                const std::uint16_t slot = data->AddParticle();
                added.push_back(slot);
                // The new particle is marked with its slot.
                data->GetVertices()[slot].x = static_cast<float>(slot);
            } else {
                data->RemoveParticle(static_cast<std::uint16_t>(step));
            }
        }
        EXPECT_EQ(added, c.m_kAddedSlots);
        data->FoldInAddedParticles();
        // The order matters as well as the content, since the marks are compared slot by slot.
        EXPECT_EQ(LiveMarks(*data), c.m_kLive);
        EXPECT_EQ(data->GetAddedParticlesBase(), c.m_usBase);
        EXPECT_EQ(data->GetNumAddedParticles(), 0);
    }
}

TEST_F(NiPSysDataTest, RemovalMovesTheLastParticlesRecordAndArrays) {
    // All flags are on because the test writes the colour, radius, rotation speed and rotation
    // angle arrays, which have to move together with the record.
    NiPSysDataPtr data = new NiPSysData(4, true, true, true, true, true);
    data->SetActiveVertexCount(3);
    data->GetParticleInfo()[2].m_fAge = 7.0f;
    data->GetParticleInfo()[2].m_usCode = 42;
    data->GetColors()[2] = NiColorA(0.5f, 0.25f, 0.125f, 1.0f);
    data->GetRadii()[2] = 3.0f;
    data->GetRotationSpeeds()[2] = 2.0f;
    data->GetRotationAngles()[2] = 1.5f;
    // With slots 0 to 2 live, particle 2 is the last and must arrive whole in slot 0. An array
    // left out of the move would keep the dead particle's value there.
    data->RemoveParticle(0);
    EXPECT_EQ(data->GetActiveVertexCount(), 2);
    EXPECT_EQ(data->GetParticleInfo()[0].m_fAge, 7.0f);
    EXPECT_EQ(data->GetParticleInfo()[0].m_usCode, 42);
    EXPECT_EQ(data->GetColors()[0], NiColorA(0.5f, 0.25f, 0.125f, 1.0f));
    EXPECT_EQ(data->GetRadii()[0], 3.0f);
    EXPECT_EQ(data->GetRotationSpeeds()[0], 2.0f);
    EXPECT_EQ(data->GetRotationAngles()[0], 1.5f);
    // A slot outside the live range is left alone.
    data->RemoveParticle(3);
    // Slot 3 is within the four allocated slots but past the two live ones, so the live count must
    // not drop.
    EXPECT_EQ(data->GetActiveVertexCount(), 2);
}

TEST_F(NiPSysDataTest, CloneCopiesRecordsWindowAndBound) {
    NiPSysDataPtr data = new NiPSysData(4, true, true, true, true, true);
    data->SetActiveVertexCount(2);
    data->GetParticleInfo()[1].m_kVelocity = NiPoint3(1.0f, 2.0f, 3.0f);
    data->GetRotationSpeeds()[1] = 0.5f;
    // The added particle is left unfolded on purpose, so that the clone has an open window to
    // copy: one particle, with its base at 2.
    data->AddParticle();
    NiObjectPtr clone = data->Clone();
    auto* copy = NiDynamicCast<NiPSysData>(clone.Get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetParticleInfo(), data->GetParticleInfo());
    EXPECT_EQ(copy->GetParticleInfo()[1].m_kVelocity, NiPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(copy->GetRotationSpeeds()[1], 0.5f);
    EXPECT_EQ(copy->GetNumAddedParticles(), 1);
    EXPECT_EQ(copy->GetAddedParticlesBase(), 2);
    EXPECT_TRUE(copy->EqualsObject(data));
    // Changing one field of one record is enough to make the two unequal, so the comparison looks
    // into the records and not just at the counts.
    copy->GetParticleInfo()[1].m_usGeneration = 3;
    EXPECT_FALSE(copy->EqualsObject(data));
}

} // namespace
