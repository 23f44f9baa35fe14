// Staging sequences: the metamorphosis pair played on a character, one sequence at a
// time, names kept unique, and the part timing with its carried-over overshoot.

#include "effects/DirectionControllers.h"

#include "actors/Char.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what the sequences ask of the character.
class DirectionFixture : public ::testing::Test {
protected:
    // Swaps the character hooks for recorders and keeps the installed ones for TearDown. The
    // recorders capture this fixture, so they must not stay installed after it is gone. Each one
    // also checks that it is called for the fixture's own character.
    void SetUp() override {
        m_kInstalledHooks = GetDirectionCharHooks();
        SetDirectionCharHooks(DirectionCharHooks{
            [this](Char& kChar, const char* pcAction) {
                EXPECT_EQ(&kChar, &m_kChar);
                m_kCalls.push_back(pcAction);
            },
            [this](Char& kChar) {
                EXPECT_EQ(&kChar, &m_kChar);
                m_kCalls.push_back("end");
            }});
        m_spSet = BuildMetamorphosisDirections(m_kChar);
    }
    void TearDown() override { SetDirectionCharHooks(m_kInstalledHooks); }

    DirectionCharHooks m_kInstalledHooks;
    Char m_kChar;
    // Declared after m_kChar and so destroyed before it, which keeps the character alive for as
    // long as the sequences built on it.
    DirectionControllersPtr m_spSet;
    std::vector<std::string> m_kCalls;
};

TEST_F(DirectionFixture, MetamorphosisPlaysItsActionAtOnceAndTheIdleTwoSecondsLater) {
    ASSERT_TRUE(m_spSet->Start("Metamorphosis"));
    EXPECT_TRUE(m_spSet->IsRunning());
    EXPECT_TRUE(m_kCalls.empty()) << "nothing fires before the first update";
    // The first update sets the starting point of the sequence, so the delay counts from 10 and
    // not from the call to Start.
    m_spSet->Update(10.0f);
    EXPECT_EQ(m_kCalls, std::vector<std::string>{"Metamorphosis"});
    m_spSet->Update(11.0f);
    m_spSet->Update(11.9f);
    EXPECT_EQ(m_kCalls.size(), 1u);
    EXPECT_TRUE(m_spSet->IsRunning());
    // The updates at 11 and 11.9 are 1 and 1.9 seconds in, too early for the second part; 12.05 is
    // the first one past 12.
    m_spSet->Update(12.05f);
    EXPECT_EQ(m_kCalls, (std::vector<std::string>{"Metamorphosis", "bird_idle"}));
    EXPECT_FALSE(m_spSet->IsRunning()) << "ends in the update that plays the idle";
}

TEST_F(DirectionFixture, OneSequenceAtATimeAndUniqueNames) {
    ASSERT_TRUE(m_spSet->Start("UnMetamorphosis"));
    DirectionController* pkRunning = m_spSet->Find("UnMetamorphosis");
    EXPECT_FALSE(m_spSet->Start("Metamorphosis")) << "refused while running";
    EXPECT_FALSE(m_spSet->Start("UnMetamorphosis"));
    m_spSet->Update(1.0f);
    EXPECT_EQ(m_kCalls, std::vector<std::string>{"UnMetamorphosis"}) << "the running one goes on";
    EXPECT_TRUE(pkRunning->IsActive());
    // Exactly 2 seconds after the first update at 1, which is enough for the second part to fire.
    m_spSet->Update(3.0f);
    EXPECT_EQ(m_kCalls.back(), "end");
    EXPECT_FALSE(m_spSet->IsRunning());
    EXPECT_FALSE(m_spSet->Start("Missing"));

    DirectionController* pkFirst = m_spSet->Find("Metamorphosis");
    DirectionControllerPtr spOther = new DirectionController;
    EXPECT_FALSE(m_spSet->Add("Metamorphosis", spOther));
    EXPECT_EQ(m_spSet->Find("Metamorphosis"), pkFirst);
    // A single reference, the local one, shows that the set did not hold on to the sequence it
    // turned down.
    EXPECT_EQ(spOther->GetRefCount(), 1u) << "the refused sequence is not kept";
}

TEST_F(DirectionFixture, ASecondRunFiresEarlierByTheFirstRunsOvershoot) {
    ASSERT_TRUE(m_spSet->Start("UnMetamorphosis"));
    m_spSet->Update(5.0f);
    // The delay ran out at 5 + 2 = 7, so 0.25 seconds are left over and stay with the sequence.
    m_spSet->Update(7.25f); // 0.25 s past the delay
    ASSERT_EQ(m_kCalls.back(), "end");
    ASSERT_FALSE(m_spSet->IsRunning());

    m_kCalls.clear();
    ASSERT_TRUE(m_spSet->Start("UnMetamorphosis"));
    // The first part still fires at once; the overshoot only shortens the wait for the second.
    m_spSet->Update(20.0f);
    // The second part is now due at 20 + 2 - 0.25 = 21.75, so 21.7 must stay quiet and 21.76 must
    // fire.
    m_spSet->Update(21.7f);
    EXPECT_EQ(m_kCalls, std::vector<std::string>{"UnMetamorphosis"});
    m_spSet->Update(21.76f);
    EXPECT_EQ(m_kCalls.back(), "end") << "1.75 s after the start, not 2";
}

} // namespace
