// The temporary actor a portrait is drawn from: a player of the appearance on its class
// model, its skin cut into partitions of at most four bones, idling at the origin facing
// -y, and drawn with the greyscale glow pair exactly when the view row of the mob id it
// is drawn for asks for grey (a mob without view row, or no mob, keeps the colours).

#include "actors/PortraitCache.h"
#include "actors/CarToonShader.h"
#include "actors/ActorModelCache.h"
#include "actors/Char.h"
#include "actors/SpactralGlowController.h"
#include "engine/animation/NiActorManager.h"
#include "engine/core/NiDynamicEffect.h"
#include "engine/core/NiNode.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/geometry/NiSkinPartition.h"
#include "tests/actors/ActorModelTestSupport.h"
#include "tests/actors/ToonShadingSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint16_t kGreyMob = 1;
constexpr std::uint16_t kColourMob = 2;
constexpr std::uint16_t kViewlessMob = 3;
constexpr std::uint16_t kNoMob = 0xFFFF;

class PortraitCharTest : public ModelCacheFixture {
protected:
    void SetUp() override {
        ModelCacheFixture::SetUp();
        ZrnRowBuilder grey(200);
        grey.U16(0, kGreyMob).Text(34, 32, "Fighter-m").U8(180, 1);
        ZrnRowBuilder colour(200);
        colour.U16(0, kColourMob).Text(34, 32, "Fighter-m");
        Write("MobViewInfo", MobViewInfoTab::kTableId, {grey, colour});
        MobViewInfoTab::ReleaseInstance();
        ASSERT_TRUE(MobViewInfoTab::Load("ResSystem\\MobViewInfo.zrn"));
    }
};

std::vector<NiGeometry*> PortraitGeometry(NiNode* root) {
    FindChildGeometry find;
    find.Collect(root);
    return find.GetGeometry();
}

TEST_F(PortraitCharTest, ThePortraitActorStandsOnSmallBonePalettesAndIsGreyWhenItsViewSaysSo) {
    ToonShadingFactory factory({"FxSkinning_Greyscale", "FxNoSkinning_Greyscale"});
    const struct {
        std::uint16_t m_usMob;
        bool m_bGrey;
    } kCases[] = {{kNoMob, false}, {kGreyMob, true}, {kColourMob, false}, {kViewlessMob, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "mob " << c.m_usMob);
        std::unique_ptr<Char> actor = CreatePortraitChar(1, true, 0, 0, 0, c.m_usMob);
        ASSERT_NE(actor, nullptr);
        ASSERT_NE(actor->GetActorManager(), nullptr);
        auto* root = NiDynamicCast<NiNode>(actor->GetActorManager()->GetNIFRoot());
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(actor->GetShape().GetGlow().IsGlowOn(), c.m_bGrey);

        std::size_t skinned = 0;
        for (NiGeometry* geometry : PortraitGeometry(root)) {
            const std::string name = ToonShaderName(geometry);
            if (CarToonShader::IsSkinned(geometry)) {
                ++skinned;
                EXPECT_EQ(name == "FxSkinning_Greyscale", c.m_bGrey) << geometry->GetName();
                auto* skin = NiDynamicCast<NiSkinInstance>(geometry->GetSkinInstance());
                NiSkinPartition* partition = skin ? skin->GetSkinPartition() : nullptr;
                ASSERT_NE(partition, nullptr) << geometry->GetName();
                for (std::uint32_t i = 0; i < partition->GetPartitionCount(); ++i) {
                    EXPECT_LE(partition->GetPartition(i).m_usBones, 4u) << geometry->GetName();
                }
            } else {
                EXPECT_EQ(name == "FxNoSkinning_Greyscale", c.m_bGrey) << geometry->GetName();
            }
        }
        EXPECT_GT(skinned, 0u) << "the body is skinned";

        NiPoint3 position(9.0f, 9.0f, 9.0f);
        actor->GetPosition(position);
        EXPECT_EQ(position, NiPoint3(0.0f, 0.0f, 0.0f));
        const NiPoint3* heading = actor->GetHeadingVector();
        ASSERT_NE(heading, nullptr);
        EXPECT_NEAR(heading->y, -1.0f, 1e-5f);
    }
}

TEST_F(PortraitCharTest, AClassWithoutModelGivesNoPortraitActor) {
    EXPECT_EQ(CreatePortraitChar(6, true, 0, 0, 0, kNoMob), nullptr) << "the Cleric line has no folder here";
}

} // namespace

// The lights a portrait is lit by stay off on the actors of the game: players and mobs.
TEST_F(PortraitCharTest, TheGamesActorsCarryTheirPortraitLightsSwitchedOff) {
    const auto expectLightsOff = [](NiActorManager* manager, const char* what) {
        SCOPED_TRACE(what);
        ASSERT_NE(manager, nullptr);
        auto* lights = NiDynamicCast<NiNode>(manager->GetNIFRoot()->GetObjectByName("Zeduru Light"));
        ASSERT_NE(lights, nullptr);
        ASSERT_GT(lights->GetArrayCount(), 0u);
        for (unsigned int i = 0; i < lights->GetArrayCount(); ++i) {
            auto* light = NiDynamicCast<NiDynamicEffect>(lights->GetAt(i));
            ASSERT_NE(light, nullptr);
            EXPECT_FALSE(light->GetSwitchState()) << light->GetName();
        }
        auto* root = NiDynamicCast<NiNode>(manager->GetNIFRoot());
        ASSERT_NE(root, nullptr);
        for (NiDynamicEffect* effect : root->GetEffectList()) {
            EXPECT_FALSE(effect->GetSwitchState()) << effect->GetName() << " on the model root";
        }
    };
    Char actor;
    const std::uint8_t appearance[4] = {1 << 2 | 0x80, 0, 0, 0};
    actor.SetShapeData(appearance, nullptr);
    actor.GetShape().SetClassByte(1);
    ASSERT_TRUE(actor.LoadModel(false, 0));
    expectLightsOff(actor.GetActorManager(), "a player");
    // The tutorial's wolf: a mob's model comes through the textured-actor path.
    expectLightsOff(ActorModelCache::GetInstance()->GetMobActor(2), "a mob");
}
