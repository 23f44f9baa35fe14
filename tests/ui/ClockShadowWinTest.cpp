// The cool-time clock wipe: the covered part of the square shrinks clockwise from twelve
// o'clock; the shadow hides itself at the end and removes its key's cooldown record once.

#include "ui/ClockShadowWin.h"

#include "data/LearnedSkills.h"
#include "data/SkillCooldown.h"
#include "tests/ui/IconTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ClockShadowWinTest = IconTest;

// The vertex positions, triangle by triangle, as "x,y" texts.
std::vector<std::string> ClockShadowPoints(const ClockShadowWin& kShadow) {
    std::vector<std::string> kPoints;
    const NiPoint3* pkVertices = kShadow.GetVertices();
    for (int i = 0; i < ClockShadowWin::kVertexCount; ++i) {
        char acText[32];
        std::snprintf(acText, sizeof(acText), "%.2f,%.2f", pkVertices[i].x + 0.0f,
                      pkVertices[i].y + 0.0f);
        kPoints.emplace_back(acText);
    }
    return kPoints;
}

TEST_F(ClockShadowWinTest, TheWipeUncoversTheSquareClockwise) {
    ClockShadowWin* pkShadow = ClockShadowWin::New(0, 0, nullptr);
    ASSERT_NE(pkShadow, nullptr);
    EXPECT_FALSE(pkShadow->IsEnabled()) << "the icon beneath keeps the mouse";
    struct Case {
        float m_fElapsed;
        int m_iCollapsed;       // triangles 0 .. n-1 collapsed onto their corner
        int m_iMoving;          // the triangle whose first vertex the hand moves
        float m_fX, m_fY;       // where the hand meets the border
    };
    const Case kCases[] = {
        {0.0f, 0, 0, 16.0f, 0.0f},   // r = 0: nothing uncovered
        {1.25f, 0, 0, 32.0f, 0.0f},  // r = 0.125: triangle 0 not yet collapsed
        {2.5f, 1, 1, 32.0f, 16.0f},  // r = 0.25: three o'clock
        {5.0f, 2, 2, 16.0f, 32.0f},  // r = 0.5: the right half uncovered
        {8.75f, 4, 4, 0.0f, 0.0f},   // r = 0.875: only the top-left corner to 12:00 left
    };
    const float kReset[15][2] = {{16, 0},  {16, 16}, {32, 0},  {32, 0}, {16, 16},
                                 {32, 32}, {32, 32}, {16, 16}, {0, 32}, {0, 32},
                                 {16, 16}, {0, 0},   {0, 0},   {16, 16}, {16, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE("elapsed " + std::to_string(c.m_fElapsed));
        pkShadow->SetTime(100.0f, 10.0f, c.m_fElapsed);
        pkShadow->Update(100.0f);
        ASSERT_TRUE(pkShadow->IsRunning());
        EXPECT_TRUE(pkShadow->IsShown());
        const NiPoint3* pkVertices = pkShadow->GetVertices();
        for (int t = 0; t < ClockShadowWin::kTriangleCount; ++t) {
            float x = kReset[3 * t][0], y = kReset[3 * t][1];
            if (t < c.m_iCollapsed) {
                x = kReset[3 * t + 2][0], y = kReset[3 * t + 2][1];
            }
            if (t == c.m_iMoving) {
                x = c.m_fX, y = c.m_fY;
            }
            EXPECT_NEAR(pkVertices[3 * t].x, x, 1e-3f) << "triangle " << t;
            EXPECT_NEAR(pkVertices[3 * t].y, y, 1e-3f) << "triangle " << t;
            EXPECT_EQ(pkVertices[3 * t + 1], NiPoint3(16, 16, 0)) << "the centre stays";
        }
    }
}

TEST_F(ClockShadowWinTest, SetTimeRebuildsTheWipeFromTheFullSquare) {
    ClockShadowWin* pkShadow = ClockShadowWin::New(0, 0, nullptr);
    ASSERT_NE(pkShadow, nullptr);
    pkShadow->SetTime(0.0f, 10.0f, 9.0f);
    pkShadow->Update(0.0f);
    const std::vector<std::string> kLate = ClockShadowPoints(*pkShadow);
    pkShadow->SetTime(0.0f, 10.0f, 0.0f);
    EXPECT_NE(ClockShadowPoints(*pkShadow), kLate);
    pkShadow->Update(0.0f);
    EXPECT_EQ(ClockShadowPoints(*pkShadow)[0], "16.00,0.00");
    EXPECT_EQ(ClockShadowPoints(*pkShadow)[12], "0.00,0.00");
}

TEST_F(ClockShadowWinTest, TheEndHidesTheShadowAndRemovesTheKeysRecordOnce) {
    StartSkillCooldown(1, 0.0f, 0.0f, 10.0f);
    StartSkillCooldown(2, 0.0f, 0.0f, 10.0f);
    ASSERT_EQ(GetSkillCooldownCount(), 2);
    ClockShadowWin* pkShadow = ClockShadowWin::New(0, 0, nullptr);
    ASSERT_NE(pkShadow, nullptr);
    pkShadow->SetTime(0.0f, 10.0f, 0.0f);
    pkShadow->CountDown(1); // remembers the key; 9 s left of the wipe
    EXPECT_FLOAT_EQ(pkShadow->GetTotal(), 9.0f);
    pkShadow->Update(5.0f);
    EXPECT_TRUE(pkShadow->IsRunning());
    EXPECT_EQ(GetSkillCooldownCount(), 2);
    pkShadow->Update(9.0f);
    EXPECT_FALSE(pkShadow->IsRunning());
    EXPECT_FALSE(pkShadow->IsShown());
    EXPECT_EQ(GetSkillCooldownCount(), 1) << "skill 1's record is gone";
    EXPECT_EQ(pkShadow->GetKey(), -1);
    // A record started again later is not removed by the finished shadow.
    StartSkillCooldown(1, 20.0f, 0.0f, 10.0f);
    pkShadow->Update(21.0f);
    EXPECT_EQ(GetSkillCooldownCount(), 2);
    ClearSkillLists();
}

TEST_F(ClockShadowWinTest, CountDownToZeroRemovesTheRecordAtOnce) {
    StartSkillCooldown(3, 0.0f, 0.0f, 10.0f);
    ClockShadowWin* pkShadow = ClockShadowWin::New(0, 0, nullptr);
    ASSERT_NE(pkShadow, nullptr);
    pkShadow->SetTime(0.0f, 1.0f, 0.0f);
    pkShadow->CountDown(3);
    EXPECT_EQ(pkShadow->GetTotal(), 0.0f);
    EXPECT_EQ(GetSkillCooldownCount(), 0);
    // A total of 0 ends the wipe on the next update.
    pkShadow->Update(0.0f);
    EXPECT_FALSE(pkShadow->IsRunning());
    ClearSkillLists();
}

TEST_F(ClockShadowWinTest, AHiddenShadowStillAdvances) {
    ClockShadowWin* pkShadow = ClockShadowWin::New(0, 0, nullptr);
    ASSERT_NE(pkShadow, nullptr);
    pkShadow->SetShowWhenRunning(false);
    pkShadow->SetTime(0.0f, 10.0f, 0.0f);
    pkShadow->Update(5.0f);
    EXPECT_TRUE(pkShadow->IsRunning());
    EXPECT_FALSE(pkShadow->IsShown());
    EXPECT_EQ(ClockShadowPoints(*pkShadow)[6], "16.00,32.00");
}

} // namespace
