/*
 * Tests when a jump may start, what a repeated start leaves alone, and how the end of a jump is
 * reported. The actor double answers sequence lookups from a set that each test fills, so Start
 * can be accepted or refused without loading a model. The controller double sets the phase
 * directly, which stands in for the frame updates that are not run here.
 */
#include "actors/CharJump.h"
#include "actors/Char.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace {

// An actor that has the animation sequences of some action codes.
class TestChar : public Char {
public:
    std::set<std::uint32_t> m_kSequences;
    // Grows with every lookup and is not cleared, so the list equals {kRun} only after the first
    // Start.
    std::vector<std::uint32_t> m_kAsked;

    NiControllerSequence* FindActionSequence(std::uint32_t code) override {
        m_kAsked.push_back(code);
        // Only compared with null: any non-null address stands for a sequence.
        return m_kSequences.count(code) ? reinterpret_cast<NiControllerSequence*>(this) : nullptr;
    }
};

// A jump controller whose per-frame step the test plays.
class SteppedJump : public CharJump {
public:
    using CharJump::CharJump;
    void SetPhase(std::uint32_t phase) { m_uiPhase = phase; }
};

constexpr std::uint32_t kStand = 100;
constexpr std::uint32_t kRun = 200;

TEST(CharJump, StartNeedsBothStartSequences) {
    TestChar actor;
    CharJump& jump = actor.GetJump();
    EXPECT_EQ(jump.GetOwner(), &actor);
    jump.Configure(kStand, kRun, 300, 400, 500);
    EXPECT_EQ(jump.GetAction(CharJump::RUN_LAND), 500u);

    actor.m_kSequences = {kStand};
    EXPECT_FALSE(jump.Start(1.0f, 1.0f, 2.0f, 3.0f)) << "the running start is missing";
    EXPECT_EQ(actor.m_kAsked, (std::vector<std::uint32_t>{kRun})) << "asked first, alone";
    EXPECT_FALSE(jump.IsActive());
    EXPECT_EQ(jump.GetStartZ(), 0.0f);

    actor.m_kSequences = {kRun};
    EXPECT_FALSE(jump.Start(1.0f, 1.0f, 2.0f, 3.0f)) << "the standing start is missing";
    // Codes 300, 400 and 500 still have no sequence, yet Start succeeds: only the two start codes
    // are required.
    actor.m_kSequences = {kRun, kStand};
    EXPECT_TRUE(jump.Start(1.0f, 1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(jump.IsActive());
    EXPECT_FALSE(jump.IsJumping()) << "the step moves the phase on";
    EXPECT_EQ(jump.GetStartZ(), 3.0f);

    CharJump orphan;
    EXPECT_FALSE(orphan.Start(0.0f, 1.0f, 1.0f, 1.0f));
}

TEST(CharJump, StartWhileJumpingKeepsTheStartPosition) {
    TestChar actor;
    actor.m_kSequences = {kStand, kRun};
    // The controller keeps a pointer to the actor, so the actor is declared first and outlives it.
    SteppedJump jump(&actor);
    jump.Configure(kStand, kRun, 0, 0, 0);
    ASSERT_TRUE(jump.Start(0.0f, 1.0f, 2.0f, 3.0f));
    jump.SetPhase(2);
    // Returns true although nothing restarts: x stays 1, z stays 3 and the phase stays 2.
    EXPECT_TRUE(jump.Start(0.0f, 7.0f, 8.0f, 9.0f));
    EXPECT_EQ(jump.GetStartPosition().x, 1.0f);
    EXPECT_EQ(jump.GetStartZ(), 3.0f);
    EXPECT_EQ(jump.GetPhase(), 2u);
}

TEST(CharJump, EndedIsTakenOnceAfterAReset) {
    SteppedJump jump;
    EXPECT_FALSE(jump.TakeEnded());
    jump.SetPhase(3);
    jump.Reset(0);
    EXPECT_FALSE(jump.IsJumping());
    EXPECT_TRUE(jump.TakeEnded());
    EXPECT_FALSE(jump.TakeEnded());
    // The phase is already 0 here, so Reset itself raises the ended flag, even with no jump under
    // way.
    jump.Reset(0);
    EXPECT_TRUE(jump.TakeEnded());
}

TEST(CharJump, CurrentPositionCopiesThreeWords) {
    CharJump jump;
    jump.SetCurrentPosition({1.5f, -2.0f, 8.0f});
    const float expected[3] = {1.5f, -2.0f, 8.0f};
    EXPECT_EQ(std::memcmp(jump.GetCurrentPosition(), expected, sizeof(expected)), 0);
}

TEST(Char, WithoutAnimationsNoSequenceIsFound) {
    Char actor;
    EXPECT_EQ(actor.FindActionSequence(kStand), nullptr);
    EXPECT_FALSE(actor.GetJump().Start(0.0f, 0.0f, 0.0f, 0.0f));
    actor.SetNodePosition({4.0f, 5.0f, 6.0f});
    EXPECT_EQ(actor.GetNodePosition()->y, 5.0f);
}

} // namespace
