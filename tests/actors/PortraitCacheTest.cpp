// The portrait caches: the background of a drawn portrait by class line or level grade,
// mob pictures read once (a missing one answered by the cached "MP_None.png"), drawn
// portraits kept by appearance (a failed drawing is not kept), and the icon portrait that
// is drawn again once per gain of state 372 or 567.

#include "actors/PortraitCache.h"
#include "tests/actors/CharTestSupport.h"
#include "ui/RenderTextureTarget.h"

#include <gtest/gtest.h>

namespace {

TEST(PortraitBackground, ClassLinesAndGrades) {
    struct Case {
        std::uint8_t m_ucClassId;
        std::uint16_t m_usMob;
        std::int32_t m_iGrade;
        bool m_bRow;
        int m_aiColour[3];
    };
    // With mob id 0xFFFF the class line alone picks the colour, and ids outside the lines, such as
    // 0 and 28, give black. With a mob id the grade decides and the class is ignored; grades 4 and
    // 5 share one grey. A mob without its row is black and does not fall back to the class colour.
    const Case cases[] = {
        {1, 0xFFFF, 5, false, {255, 188, 137}}, {10, 0xFFFF, 5, false, {0, 255, 248}},
        {13, 0xFFFF, 5, false, {0, 255, 189}},  {16, 0xFFFF, 5, false, {255, 137, 247}},
        {25, 0xFFFF, 5, false, {120, 0, 0}},    {26, 0xFFFF, 5, false, {0, 255, 0}},
        {27, 0xFFFF, 5, false, {0, 255, 0}},    {0, 0xFFFF, 5, false, {0, 0, 0}},
        {28, 0xFFFF, 5, false, {0, 0, 0}},      {1, 100, 0, true, {190, 37, 29}},
        {1, 100, 1, true, {255, 160, 37}},      {1, 100, 2, true, {255, 243, 50}},
        {1, 100, 3, true, {90, 231, 86}},       {1, 100, 4, true, {192, 192, 192}},
        {1, 100, 5, true, {192, 192, 192}},     {1, 100, 2, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const NiColorA colour =
            GetPortraitBackground(GetPortraitClassLine(c.m_ucClassId), c.m_usMob, c.m_iGrade, c.m_bRow);
        EXPECT_NEAR(colour.r * 255.0f, c.m_aiColour[0], 0.01f) << int(c.m_ucClassId) << " " << c.m_iGrade;
        EXPECT_NEAR(colour.g * 255.0f, c.m_aiColour[1], 0.01f) << int(c.m_ucClassId) << " " << c.m_iGrade;
        EXPECT_NEAR(colour.b * 255.0f, c.m_aiColour[2], 0.01f) << int(c.m_ucClassId) << " " << c.m_iGrade;
        EXPECT_EQ(colour.a, 1.0f);
    }
    // The fields are packed side by side: class in bits 0-5, the flag in bit 6, then values from
    // bits 7, 14 and 21. Here that is 11 + 64 + 384 + 65536 + 10485760 = 10551755.
    EXPECT_EQ(MakePortraitIconKey(11, true, 3, 4, 5), 11u | 1u << 6 | 3u << 7 | 4u << 14 | 5u << 21);
}

class PortraitCacheTest : public CharEngineTest {
protected:
    void SetUp() override {
        CharEngineTest::SetUp();
        m_pkTables = std::make_unique<CharTestTables>();
        // The cache outlives a single test, so portraits left by an earlier one would be returned
        // without any drawing and upset the counts.
        ReleasePortraitCache();
        SetPortraitRenderer([this](std::uint8_t, bool, std::uint8_t, std::uint8_t, std::uint8_t,
                                   std::uint32_t exponent, std::uint16_t) -> std::unique_ptr<RenderTextureTarget> {
            // The size exponent is noted before the result is chosen, so failed drawings are
            // counted as well.
            m_kDrawn.push_back(exponent);
            return m_bDrawFails ? nullptr : std::make_unique<RenderTextureTarget>();
        });
    }
    void TearDown() override {
        // The renderer captures the fixture and is taken out first; the cached pictures are
        // released while the tables and the engine still exist.
        SetPortraitRenderer(nullptr);
        ReleasePortraitCache();
        m_pkTables.reset();
        CharEngineTest::TearDown();
    }

    std::unique_ptr<CharTestTables> m_pkTables;
    std::vector<std::uint32_t> m_kDrawn;
    bool m_bDrawFails = false;
};

TEST_F(PortraitCacheTest, MobPicturesAreReadOnce) {
    m_pkTables->Root().WriteBytes("ResMenu/game/MobPortrait/MP_None.png", {1, 2, 3});
    // The counter is not assumed to start at zero, so the checks compare against its value at this
    // point.
    const std::uint32_t reads = GetPortraitFileReads();
    // The wolf's view row names no picture: "MP_None.png" answers, and is kept.
    NiTexture* wolf = GetMobPortraitTexture(MOB_WOLF);
    EXPECT_EQ(GetPortraitFileReads(), reads + 1);
    EXPECT_EQ(GetMobPortraitTexture(MOB_WOLF), wolf);
    EXPECT_EQ(GetMobPortraitTexture(0x7777), GetNoPortraitTexture()) << "no view row";
    // The other lookup is answered from the kept picture as well, which the unchanged read count
    // below confirms.
    EXPECT_EQ(LoadMobCharInfoPortrait(MOB_WOLF), LoadMobCharInfoPortrait(MOB_WOLF));
    EXPECT_EQ(GetPortraitFileReads(), reads + 1) << "nothing read twice";
    EXPECT_EQ(GetMoverPortraitTexture(5), nullptr) << "no mover rows";
    ReleasePortraitCache();
    GetMobPortraitTexture(MOB_WOLF);
    EXPECT_EQ(GetPortraitFileReads(), reads + 2) << "read anew after the release";
}

TEST_F(PortraitCacheTest, DrawnPortraitsAreKeptByAppearance) {
    m_bDrawFails = true;
    EXPECT_EQ(GetPortraitByAppearance(11, true, 1, 2, 3, 0xFFFF, 5), GetNoPortraitTexture());
    GetPortraitByAppearance(11, true, 1, 2, 3, 0xFFFF, 5);
    // Portraits by appearance are drawn with exponent 6, the icon further down with 7.
    EXPECT_EQ(m_kDrawn, (std::vector<std::uint32_t>{6, 6})) << "a failed drawing is tried again";
    m_bDrawFails = false;
    GetPortraitByAppearance(11, true, 1, 2, 3, 0xFFFF, 5);
    GetPortraitByAppearance(11, true, 1, 2, 3, 0xFFFF, 5);
    // Two failed drawings and one successful one make three; the fourth request is answered from
    // the cache.
    EXPECT_EQ(m_kDrawn.size(), 3u) << "the same appearance shares one portrait";
    GetPortraitByAppearance(11, true, 1, 2, 4, 0xFFFF, 5);
    EXPECT_EQ(m_kDrawn.size(), 4u) << "another hair colour is drawn anew";
}

TEST_F(PortraitCacheTest, IconIsDrawnAgainOncePerGainOfItsStates) {
    AbStateDesc desc;
    // Id and key differ on purpose: the actor gains the state by its id 1, while the icon reacts
    // to the key 372.
    desc.m_usId = 1;
    desc.m_usKey = 372;
    desc.m_kName = "Shape";
    m_pkTables->LoadAbStates({desc}, {});
    Char actor;
    GetCharIconTexture(actor);
    GetCharIconTexture(actor);
    EXPECT_EQ(m_kDrawn, (std::vector<std::uint32_t>{7}));
    ASSERT_TRUE(actor.AddAbState(1, 0.0f, true));
    GetCharIconTexture(actor);
    GetCharIconTexture(actor);
    EXPECT_EQ(m_kDrawn.size(), 2u) << "once while the state lasts";
    actor.RemoveAbState(1, true);
    // Losing the state draws nothing: the total is 2 before this call and only 3 after the second
    // gain, where a drawing here would have made it 4.
    GetCharIconTexture(actor);
    ASSERT_TRUE(actor.AddAbState(1, 0.0f, true));
    GetCharIconTexture(actor);
    EXPECT_EQ(m_kDrawn.size(), 3u) << "once more for the next gain";
}

} // namespace
