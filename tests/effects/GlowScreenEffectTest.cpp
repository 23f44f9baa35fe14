// The glow: its pass schedules with the shift each pass is drawn with, the Gaussian
// table, the down-scale offsets, the blur size from "DownScaling", and the order in which
// a configuration file's keys act.

#include "effects/CGlowScreenEffect.h"
#include "tests/effects/ScreenEffectTestSupport.h"
#include "tests/support/TestDataRoot.h"

#include <cmath>
#include <numeric>

namespace {

using screen_effect_test::ScreenEffectTest;
using Log = std::vector<std::string>;

// Checks the glow through what can be read from outside: the shader constants it writes, the
// targets and maps its passes share, and the draws the recording renderer logs. The fixture takes
// the effect from the screen effect manager and resets its static tuning before and after a test,
// so that values do not leak into the next one. The usual order is to enable the effect, which
// creates its targets and initial constants, then change a setting and read the result. Tests that
// set a value earlier show what initialisation keeps and what it replaces.
class GlowTest : public ScreenEffectTest {
protected:
    void SetUp() override {
        ScreenEffectTest::SetUp();
        CGlowScreenEffect::ResetTuning();
        m_pkGlow = dynamic_cast<CGlowScreenEffect*>(
            ScreenEffectMgr::GetInstance()->FindByKind(CPostProcessEffect::KIND_GLOW));
        ASSERT_NE(m_pkGlow, nullptr);
    }
    void TearDown() override {
        CGlowScreenEffect::ResetTuning();
        ScreenEffectTest::TearDown();
    }
    void NameGlow() {
        NameEffect(m_pkGlow, "glow");
        NameEffect(m_pkGlow->GetGridPass(), "grid");
        NameEffect(m_pkGlow->GetDownScalePass(), "down");
        NameEffect(m_pkGlow->GetGlownessPass(), "glowness");
        NameEffect(m_pkGlow->GetBlurPassA(), "blurA");
        NameEffect(m_pkGlow->GetBlurPassB(), "blurB");
    }
    // The glow's passes as "<drawn quad> > <target>" with the shift written before each,
    // while it renders into the back buffer.
    Log Schedule() {
        // Render begins its own groups, so the one in use is ended first. Old lines are dropped
        // before that, and the loop skips all but begin and draw lines.
        m_spRenderer->TakeLog();
        m_spRenderer->EndUsingRenderTargetGroup();
        Log passes;
        std::string target;
        m_pkGlow->Render(m_spRenderer->GetDefaultRenderTargetGroup());
        for (const std::string& line : m_spRenderer->TakeLog()) {
            if (line.rfind("begin ", 0) == 0) {
                target = line.substr(6, line.rfind(' ') - 6);
            } else if (line.rfind("draw ", 0) == 0) {
                // "draw grid quad" has 14 characters; without "draw " and " quad" 14 - 10 = 4 are
                // left, "grid". The draw belongs to the group begun last.
                passes.push_back(line.substr(5, line.size() - 10) + " > " + target);
            }
        }
        return passes;
    }

    // Borrowed from the manager, so the fixture does not delete it.
    CGlowScreenEffect* m_pkGlow = nullptr;
};

TEST_F(GlowTest, PassSchedulesFollowNumBlurring) {
    ASSERT_TRUE(m_pkGlow->SetEnabled(true));
    NameGlow();
    struct Case {
        std::uint32_t m_uiNumBlurring;
        Log m_kPasses;
    };
    // Every schedule starts with the down-scale's sample grid, which the down-scale reads.
    const Log one = {"grid > grid", "down > glowness", "glowness > down", "glow > back"};
    // The down-scale and blur A share one texture, glowness and blur B the other, and the passes
    // alternate between them. Here the down-scale fills the first, blur A reads it into the second
    // and glowness writes back to the first, which the final quad reads. The shortest schedule
    // ends in the same texture by sending the down-scale to the second.
    const Log two = {"grid > grid", "down > blurA", "blurA > glowness", "glowness > down",
                     "glow > back"};
    const Log four = {"grid > grid",      "down > blurA",    "blurA > blurB", "blurB > blurA",
                      "blurA > glowness", "glowness > down", "glow > back"};
    // 0 to 2 share the shortest schedule, 3 has its own, and 4 and 9 take the longest. The number
    // is still reported as it was set, 9 included.
    const Case cases[] = {{0, one}, {1, one}, {2, one}, {3, two}, {4, four}, {9, four}};
    for (const Case& c : cases) {
        m_pkGlow->SetNumBlurring(c.m_uiNumBlurring);
        EXPECT_EQ(m_pkGlow->GetPassSchedule(), c.m_uiNumBlurring);
        EXPECT_EQ(Schedule(), c.m_kPasses) << "NumBlurring " << c.m_uiNumBlurring;
    }
}

TEST_F(GlowTest, EachScheduleLeavesItsLastShiftInTheConstant) {
    ASSERT_TRUE(m_pkGlow->SetEnabled(true));
    const std::pair<std::uint32_t, std::vector<float>> cases[] = {
        {1, {0.0f, 0.002f}}, {3, {0.001f, 0.0f}}, {4, {0.0f, -0.002f}}};
    for (const auto& [numBlurring, sift] : cases) {
        m_pkGlow->SetNumBlurring(numBlurring);
        // The constant is read after the whole render, so it shows the shift written last.
        Schedule();
        EXPECT_EQ(Constant("g_ScreenSift"), sift) << numBlurring;
    }
}

TEST_F(GlowTest, TheGaussianTableHasThirteenDescendingWeightsSummingToOne) {
    ASSERT_TRUE(m_pkGlow->SetEnabled(true));
    const std::vector<float> weights = Constant("g_fSampleWeights");
    const std::vector<float> offsets = Constant("g_fSampleOffsets");
    ASSERT_EQ(weights.size(), 64u);
    ASSERT_EQ(offsets.size(), 32u);
    float sum = 0.0f;
    for (std::size_t i = 0; i < 16; ++i) {
        for (std::size_t k = 1; k < 4; ++k) {
            EXPECT_EQ(weights[4 * i + k], weights[4 * i]) << "all four floats of entry " << i;
        }
        // Thirteen texels lie within two steps of the centre, counted as |u| + |v|: the centre, 4
        // at one step and 8 at two. The three entries left over must be zero.
        if (i < 13) {
            EXPECT_GT(weights[4 * i], 0.0f) << i;
        } else {
            EXPECT_EQ(weights[4 * i], 0.0f) << i;
            EXPECT_EQ(offsets[2 * i], 0.0f);
        }
        if (i > 0) {
            // Equal neighbours are allowed, because texels at the same distance weigh the same.
            EXPECT_LE(weights[4 * i], weights[4 * (i - 1)]) << i;
        }
        sum += weights[4 * i];
    }
    EXPECT_NEAR(sum, 1.0f, 1e-5f);
    // The centre is heaviest: exp(0) against the four neighbours' exp(-1/2).
    EXPECT_EQ(offsets[0], 0.0f);
    EXPECT_EQ(offsets[1], 0.0f);
    // Entry 1 lies one texel out. Taking the ratio cancels the scaling that brings the sum to 1.
    EXPECT_NEAR(weights[4] / weights[0], std::exp(-0.5f), 1e-5f);
    // Offsets are in blur-target texels (256 by default), at most two away.
    for (std::size_t i = 0; i < 13; ++i) {
        const float u = offsets[2 * i] * 256.0f;
        const float v = offsets[2 * i + 1] * 256.0f;
        EXPECT_LE(std::abs(u) + std::abs(v), 2.0f + 1e-4f);
    }
}

TEST_F(GlowTest, DownScaleOffsetsCoverFourByFourTexels) {
    ASSERT_TRUE(m_pkGlow->SetEnabled(true));
    const std::vector<float> offsets = Constant("g_fDownScaleOffsets");
    ASSERT_EQ(offsets.size(), 32u);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // The samples sit at -1.5, -0.5, 0.5 and 1.5 texels on each axis. For i = 1 and j = 2
            // the pair is at 12 and 13: 0.5 / 256 in u and -0.5 / 256 in v.
            EXPECT_FLOAT_EQ(offsets[2 * (4 * i + j)], (j - 1.5f) / 256.0f);
            EXPECT_FLOAT_EQ(offsets[2 * (4 * i + j) + 1], (i - 1.5f) / 256.0f);
        }
    }
}

TEST_F(GlowTest, DownScalingGivesTheBlurSide) {
    // The side is two to the power of the value: 2^7.5 is about 181.02 and gives 181. At -1 the
    // power is 0.5, so the floor of one texel applies.
    const std::pair<float, std::int32_t> sides[] = {
        {8.0f, 256}, {7.5f, 181}, {0.0f, 1}, {-1.0f, 1}, {-30.0f, 1}, {1.0f, 2}};
    for (const auto& [value, side] : sides) {
        EXPECT_EQ(CGlowScreenEffect::BlurSideOf(value), side) << value;
    }
    ASSERT_TRUE(m_pkGlow->SetEnabled(true));
    m_pkGlow->SetDownScaling(7.5f);
    EXPECT_EQ(m_pkGlow->GetBlurWidth(), 181);
    EXPECT_EQ(m_pkGlow->GetBlurHeight(), 181);
    NiRenderedTexture* first = m_pkGlow->GetDownScalePass()->GetTarget();
    EXPECT_EQ(first->GetWidth(), 181u);
    EXPECT_EQ(m_pkGlow->GetBlurPassA()->GetTarget(), first) << "blur A draws into the first";
    EXPECT_EQ(m_pkGlow->GetBlurPassB()->GetTarget(), m_pkGlow->GetGlownessPass()->GetTarget());
    EXPECT_EQ(m_pkGlow->GetQuadMap(1), first) << "the quad reads the finished glow";
    CScreenEffect* grid = m_pkGlow->GetGridPass();
    EXPECT_EQ(grid->GetTarget()->GetWidth(), 182u) << "the grid has a point more each way";
    EXPECT_EQ(grid->GetTarget()->GetHeight(), 182u);
    EXPECT_EQ(grid->GetQuadMap(0), m_pkGlow->GetTarget()) << "the grid reads the scene";
    EXPECT_EQ(m_pkGlow->GetDownScalePass()->GetQuadMap(0), grid->GetTarget());
    m_pkGlow->SetDownScaling(-2.0f);
    // The target is asked for again, because the size change may have released the one in first.
    // 2^-2 is 0.25, hence the clamp.
    EXPECT_EQ(m_pkGlow->GetDownScalePass()->GetTarget()->GetWidth(), 1u)
        << "below 0 the side is clamped to one texel";
    EXPECT_EQ(grid->GetTarget()->GetWidth(), 2u);
    EXPECT_EQ(m_pkGlow->GetDownScalePass()->GetQuadMap(0), grid->GetTarget());
    ASSERT_TRUE(m_pkGlow->Resize(800, 600));
    EXPECT_EQ(grid->GetQuadMap(0), m_pkGlow->GetTarget()) << "a new scene target is read";
    EXPECT_EQ(m_pkGlow->GetQuadMap(0), m_pkGlow->GetTarget());
    // The clamp acts on the side; the stored value stays as it was set.
    EXPECT_EQ(m_pkGlow->GetDownScaling(), -2.0f);
}

TEST_F(GlowTest, AGaussFactorSetBeforeEnablingIsReplacedAtInitialisation) {
    m_pkGlow->SetGaussFactor(3.0f);
    const std::vector<float> wide = Constant("g_fSampleWeights");
    ASSERT_TRUE(m_pkGlow->SetEnabled(true));
    const std::vector<float> atOne = Constant("g_fSampleWeights");
    EXPECT_NE(atOne, wide);
    EXPECT_EQ(m_pkGlow->GetGaussFactor(), 3.0f) << "the stored value stays";
    // This equals the stored value, so the setter must not return early when nothing seems to
    // change: initialisation has written the table for another factor.
    m_pkGlow->SetGaussFactor(3.0f);
    EXPECT_EQ(Constant("g_fSampleWeights"), wide);
}

TEST_F(GlowTest, TuningKeysWriteTheirConstants) {
    m_pkGlow->SetGlowness(0.25f);
    m_pkGlow->SetBlendFactor(0.75f);
    EXPECT_EQ(Constant("g_fGlowness"), (std::vector<float>{0.25f}));
    EXPECT_EQ(Constant("g_fBlendFactor"), (std::vector<float>{0.75f}));
    EXPECT_EQ(m_pkGlow->GetGlowness(), 0.25f);
}

TEST_F(GlowTest, KeysActInNameOrderSoDownScalingBesideTheFirstEnableDoesNotAct) {
    TestDataRoot root("glow_keys");
    // Enable stands first in the file, so the results below come from sorting by name:
    // DownScaling, Enable, NumBlurring.
    root.WriteText("glow.conf", "[GlowScreenEffect]\r\nEnable=TRUE\r\nDownScaling=7\r\n"
                                "NumBlurring=4\r\n");
    ASSERT_TRUE(GetWorldConfigList()->Load("glow.conf"));
    EXPECT_TRUE(m_pkGlow->IsEnabled());
    EXPECT_EQ(m_pkGlow->GetBlurWidth(), 256) << "DownScaling came before Enable";
    EXPECT_EQ(m_pkGlow->GetDownScaling(), 7.0f);
    EXPECT_EQ(m_pkGlow->GetPassSchedule(), 4u);
    ASSERT_TRUE(GetWorldConfigList()->Load("glow.conf"));
    // 2^7 is 128. The targets exist by now, so the same key resizes them.
    EXPECT_EQ(m_pkGlow->GetBlurWidth(), 128) << "a second load acts";
}

} // namespace
