// Skill icons: the picture and colour of the view row, the four empower gauges, the
// split at id 20000, and the list of every skill icon.

#include "ui/SkillIcon.h"

#include "engine/core/NiAlphaProperty.h"
#include "tests/ui/IconTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Nothing is learned in these tests, so gauges worked out from the skill come to zero. Levels set
// by hand beforehand therefore show whether that calculation ran.
class SkillIconTest : public IconTest {
protected:
    SkillIcon* MakeIcon() {
        SkillIcon* pkIcon = SkillIcon::New(0, 0, nullptr);
        // ASSERT_NE cannot be used in a function that returns a value, so a null icon is reported
        // here and still handed back.
        EXPECT_NE(pkIcon, nullptr);
        return pkIcon;
    }
    static std::vector<std::uint32_t> Filled(const SkillIcon& kIcon) {
        std::vector<std::uint32_t> kFilled;
        for (int i = 0; i < 4; ++i) {
            kFilled.push_back(kIcon.GetEmpowerBar(i)->GetFilledLength());
        }
        return kFilled;
    }
};

TEST_F(SkillIconTest, EmpowerLevelsFillTheGauges) {
    SkillIcon* pkIcon = MakeIcon();
    ASSERT_NE(pkIcon->GetEmpowerBar(3), nullptr);
    // Levels 1, 0, 5, 6 (lowest byte first): 4 of 16, empty, full, and 19 of 16 drawn full.
    pkIcon->SetEmpower(0x06050001);
    EXPECT_EQ(Filled(*pkIcon), (std::vector<std::uint32_t>{4, 0, 16, 16}));
    // Only the drawn length stops at 16; the gauge's value keeps the 19.
    EXPECT_FLOAT_EQ(pkIcon->GetEmpowerBar(3)->GetValue(), 19.0f);
    EXPECT_EQ(pkIcon->GetEmpower(), 0x06050001u);
    // The gauges sit along the four edges.
    EXPECT_EQ(pkIcon->GetEmpowerBar(1)->GetX(), 28);
    EXPECT_EQ(pkIcon->GetEmpowerBar(3)->GetY(), 28);
    EXPECT_FALSE(pkIcon->GetEmpowerBar(0)->IsEnabled());
}

TEST_F(SkillIconTest, IdsFromTwentyThousandShowNoQuadsAndKeepTheGauges) {
    SkillIcon* pkIcon = MakeIcon();
    // Set before the skill, so the test can tell gauges left alone from gauges worked out again.
    pkIcon->SetEmpower(0x06050001);
    pkIcon->SetSkill(20000);
    EXPECT_TRUE(pkIcon->IsShown());
    EXPECT_EQ(pkIcon->GetCell(), 9);
    EXPECT_FALSE(Shown(pkIcon->GetBackQuad()));
    EXPECT_FALSE(Shown(pkIcon->GetTintQuad()));
    EXPECT_EQ(Filled(*pkIcon), (std::vector<std::uint32_t>{4, 0, 16, 16})) << "left as they were";
    auto* pkAlpha = NiDynamicCast<NiAlphaProperty>(
        pkIcon->GetPicture()->GetProperty(NiProperty::ALPHA));
    ASSERT_NE(pkAlpha, nullptr);
    EXPECT_TRUE(pkAlpha->GetAlphaBlending());

    // The last id below the split takes the other path: both quads return and the gauges are
    // overwritten.
    pkIcon->SetSkill(19999);
    EXPECT_TRUE(Shown(pkIcon->GetBackQuad()));
    EXPECT_TRUE(Shown(pkIcon->GetTintQuad()));
    EXPECT_EQ(Filled(*pkIcon), (std::vector<std::uint32_t>{0, 0, 0, 0}))
        << "from the summed empowerment (nothing learned)";
    // An opaque red, where a newly made icon has a half-transparent yellow.
    EXPECT_EQ(pkIcon->GetBackQuad()->GetScreenData()->GetColors()[0],
              NiColorA(200 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1.0f));
    // Show (true) brings the quads back for any id.
    pkIcon->SetSkill(20000);
    pkIcon->Show(true);
    EXPECT_TRUE(Shown(pkIcon->GetBackQuad()));
}

TEST_F(SkillIconTest, NoSkillHidesAndAnUnknownIdOnlyStoresIt) {
    SkillIcon* pkIcon = MakeIcon();
    // Starts from a shown, enabled icon, so that the hiding below is a real change.
    pkIcon->SetSkill(1);
    ASSERT_TRUE(pkIcon->IsEnabled());
    pkIcon->SetSkill(-1);
    EXPECT_EQ(pkIcon->GetSkillId(), -1);
    EXPECT_TRUE(pkIcon->GetAppCulled());
    EXPECT_FALSE(pkIcon->IsEnabled());
    pkIcon->SetSkill(1);
    const std::int32_t iCell = pkIcon->GetCell();
    // The new id is stored while the cell and the visibility stay those of skill 1, so after an
    // unknown id the stored id and the picture no longer belong together.
    pkIcon->SetSkill(777);
    EXPECT_EQ(pkIcon->GetSkillId(), 777);
    EXPECT_EQ(pkIcon->GetCell(), iCell);
    EXPECT_FALSE(pkIcon->GetAppCulled());
}

TEST_F(SkillIconTest, RefreshAllReachesEveryLivingSkillIcon) {
    std::vector<SkillIcon*> kIcons = {MakeIcon(), MakeIcon(), MakeIcon()};
    for (SkillIcon* pkIcon : kIcons) {
        pkIcon->SetSkill(1);
        // Must follow SetSkill, which works the levels out again and would overwrite them. Being
        // non-zero, they also make the effect of RefreshAll visible.
        pkIcon->SetEmpower(0x05050505);
    }
    m_kMgr.Destroy(kIcons[1]);
    // A destroyed icon has to leave the shared list, or RefreshAll would reach a window that is
    // gone. The count of 2 also needs the list to hold no icons from earlier tests.
    EXPECT_EQ(SkillIcon::GetSkillIcons().size(), 2u);
    SkillIcon::RefreshAll();
    EXPECT_EQ(kIcons[0]->GetEmpower(), 0u);
    EXPECT_EQ(kIcons[2]->GetEmpower(), 0u);
}

TEST_F(SkillIconTest, TintAndBackColours) {
    SkillIcon* pkIcon = MakeIcon();
    EXPECT_EQ(pkIcon->GetBackQuad()->GetScreenData()->GetColors()[0],
              NiColorA(1, 1, 0, 128 / 255.0f));
    pkIcon->SetTintColor(255, 0, 0, 102);
    // 102 / 255 = 0.4.
    EXPECT_EQ(pkIcon->GetTintQuad()->GetScreenData()->GetColors()[0], NiColorA(1, 0, 0, 0.4f));
    pkIcon->SetTintColor(0, 0, 0, 0);
    EXPECT_EQ(pkIcon->GetTintQuad()->GetScreenData()->GetColors()[0], NiColorA(0, 0, 0, 0));
    // A tint given again (the quick slots give theirs every frame) marks nothing changed,
    // so the quad is not sent to the device again; another tint reaches every vertex.
    NiScreenElementsData* pkTint = pkIcon->GetTintQuad()->GetScreenData();
    // The earlier colour changes have left marks, so they are cleared before the repeated tint is
    // tried.
    pkTint->ClearChangedMarks();
    pkIcon->SetTintColor(0, 0, 0, 0);
    EXPECT_EQ(pkTint->GetChangedMarks(), 0u);
    pkIcon->SetTintColor(0, 0, 255, 255);
    EXPECT_NE(pkTint->GetChangedMarks() & NiGeometryData::COLORS_CHANGED, 0u);
    for (std::uint16_t i = 0; i < pkTint->GetVertexCount(); ++i) {
        EXPECT_EQ(pkTint->GetColors()[i], NiColorA(0, 0, 1, 1)) << i;
    }
}

} // namespace
