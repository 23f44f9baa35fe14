// The hand item's weapon trail: made from the text-key node below the weapon link with the
// char's actor manager and a life of 60 s, restarted (not made again) by the next swing,
// made anew for another weapon, hidden when its time is over; the item effects a worn
// model carries follow the equipment.

#include "actors/Char.h"
#include "app/GameFrameClock.h"
#include "effects/AfterImgEff.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/core/NiIntegerExtraData.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/core/NiStream.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "tests/actors/ActionModelSupport.h"
#include "tools/demodata/CharModelWriter.h"

namespace {

// A weapon model as the demo sword is made: a blade, the trail's key and its two dummies.
NiNodePtr TrailTestSword(const char* keyText) {
    NiNodePtr sword = new NiNode;
    sword->SetName("Sword");
    auto* vertices = new NiPoint3[3]{NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(0, 1, 0)};
    auto* triangles = new std::uint16_t[3]{0, 1, 2};
    sword->AttachChild(new NiTriShape(3, vertices, nullptr, nullptr, nullptr, 0, 0, 1, triangles));
    for (const char* name : {"AftImgDummy0", "AftImgDummy1"}) {
        NiNodePtr dummy = new NiNode;
        dummy->SetName(name);
        sword->AttachChild(dummy);
    }
    if (keyText) {
        NiPointer<NiTextKeyExtraData> keys = new NiTextKeyExtraData;
        keys->SetKeys({NiTextKey(0.0f, keyText)});
        sword->AddExtraDataAutoName(keys);
    }
    return sword;
}

class CharWeaponTrailTest : public ActionModelTest {
protected:
    void SetUp() override {
        ActionModelTest::SetUp();
        m_fSavedAppTime = g_fAppTime;
        g_fAppTime = 10.0f;
        m_spBody = new NiNode;
        m_spWeaponLink = new NiNode;
        m_spWeaponLink->SetName("Weapon");
        m_spBody->AttachChild(m_spWeaponLink);
        m_pkChar->GetShape().BindBody(m_spBody);
    }
    void TearDown() override {
        m_pkChar->StopWeaponTrail();
        g_fAppTime = m_fSavedAppTime;
        ActionModelTest::TearDown();
    }
    void Hold(NiNode* sword) {
        while (m_spWeaponLink->GetArrayCount() > 0) {
            m_spWeaponLink->DetachChildAt(0);
        }
        if (sword) {
            m_spWeaponLink->AttachChild(sword);
        }
    }

    float m_fSavedAppTime = 0.0f;
    NiNodePtr m_spBody;
    NiNodePtr m_spWeaponLink;
};

TEST_F(CharWeaponTrailTest, ASwingStartsTheTrailAndTheNextRestartsIt) {
    NiNodePtr sword = TrailTestSword("Type 0 Width 12");
    Hold(sword);
    m_pkChar->StartWeaponTrail(1.5f);
    auto* trail = static_cast<AfterImgEff*>(m_pkChar->GetWeaponTrail());
    ASSERT_NE(trail, nullptr);
    EXPECT_TRUE(m_kEffects.IsLive(trail));
    EXPECT_FLOAT_EQ(trail->GetLifeTime(), 60.0f);
    EXPECT_FLOAT_EQ(trail->GetStartTime(), 10.0f);
    EXPECT_TRUE(trail->HasTextKeys()) << "it ends with its owner, not by its life";
    EXPECT_EQ(trail->GetDummyA(), sword->GetObjectByName("AftImgDummy0"));
    EXPECT_TRUE(trail->IsVisible());
    const std::size_t live = m_kEffects.GetLiveCount();

    // The time is over: the ribbon hides; the next swing shows the same trail again.
    m_pkChar->UpdateWeaponTrail(11.4f);
    EXPECT_TRUE(trail->IsVisible());
    m_pkChar->UpdateWeaponTrail(11.6f);
    EXPECT_FALSE(trail->IsVisible());
    g_fAppTime = 12.0f;
    m_pkChar->PlayAttack2();
    EXPECT_EQ(m_pkChar->GetWeaponTrail(), trail) << "restarted, not made again";
    EXPECT_FLOAT_EQ(trail->GetStartTime(), 12.0f);
    EXPECT_TRUE(trail->IsVisible());
    EXPECT_EQ(m_kEffects.GetLiveCount(), live);

    // Another weapon gets a trail of its own; the old one goes.
    NiNodePtr axe = TrailTestSword("Type 1 Width 4");
    Hold(axe);
    m_pkChar->StartWeaponTrail(1.5f);
    auto* axeTrail = static_cast<AfterImgEff*>(m_pkChar->GetWeaponTrail());
    ASSERT_NE(axeTrail, nullptr);
    EXPECT_EQ(axeTrail->GetDummyA(), axe->GetObjectByName("AftImgDummy0"));
    EXPECT_EQ(m_kEffects.GetLiveCount(), live);
}

TEST_F(CharWeaponTrailTest, WeaponsWithoutAValidKeyHaveNoTrail) {
    const struct {
        const char* m_pcKey; // null: no text-key block
        const char* m_pcWhy;
    } cases[] = {{nullptr, "no text keys"}, {"Type 1 Width", "a keyword without its value"},
                 {"Type 1 Length 3", "a word that is not a keyword"}};
    for (const auto& c : cases) {
        Hold(TrailTestSword(c.m_pcKey));
        m_pkChar->StartWeaponTrail(1.5f);
        EXPECT_EQ(m_pkChar->GetWeaponTrail(), nullptr) << c.m_pcWhy;
    }
    // An empty hand drops the trail of the weapon held before.
    Hold(TrailTestSword("Type 0 Width 2"));
    m_pkChar->StartWeaponTrail(1.5f);
    Effect* trail = m_pkChar->GetWeaponTrail();
    ASSERT_NE(trail, nullptr);
    Hold(nullptr);
    m_pkChar->StartWeaponTrail(1.5f);
    EXPECT_EQ(m_pkChar->GetWeaponTrail(), nullptr);
    EXPECT_FALSE(m_kEffects.IsLive(trail));
}

// A worn model's glow runs as an effect; taking the model off takes the effect away, and
// the glow goes back into its model, so wearing it again shows it again.
TEST_F(CharWeaponTrailTest, ItemEffectsFollowWhatIsWorn) {
    NiNode* model = NiDynamicCast<NiNode>(m_spActor->GetNIFRoot());
    ASSERT_NE(model, nullptr);
    NiNodePtr hat = new NiNode;
    NiNodePtr glow = new NiNode;
    glow->SetName("NOOUTLINE");
    hat->AttachChild(glow);
    model->AttachChild(hat);
    m_pkChar->RestartItemEffects();
    EXPECT_EQ(m_pkChar->GetItemEffectCount(), 1u);
    EXPECT_NE(glow->GetParent(), hat.Get()) << "the glow runs as an effect";
    m_pkChar->RestartItemEffects();
    EXPECT_EQ(m_pkChar->GetItemEffectCount(), 1u) << "a model still worn keeps its glow";

    model->DetachChild(hat);
    m_pkChar->RestartItemEffects();
    EXPECT_EQ(m_pkChar->GetItemEffectCount(), 0u);
    EXPECT_EQ(glow->GetParent(), hat.Get());
    model->AttachChild(hat);
    m_pkChar->RestartItemEffects();
    EXPECT_EQ(m_pkChar->GetItemEffectCount(), 1u);
    m_pkChar->StopItemEffects();
    model->DetachChild(hat);
}

// The demo's glowing sword as the weapon link holds it: its "NOOUTLINE" sheath runs as an
// effect of the wearer while worn and goes back into the sword once it is taken off.
TEST_F(CharWeaponTrailTest, TheDemoGlowSwordsSheathIsAnEffectWhileWorn) {
    NiGeometryInit();
    const std::vector<std::uint8_t> bytes =
        charmodel::BuildMarkedSwordNif("DemoGlowSword", charmodel::SwordMark::NoOutline);
    NiStream stream;
    ASSERT_TRUE(stream.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())));
    NiNodePtr sword = NiDynamicCast<NiNode>(stream.GetObjectAt(0));
    ASSERT_NE(sword, nullptr);
    NiAVObject* sheath = sword->GetObjectByName("NOOUTLINE");
    ASSERT_NE(sheath, nullptr);
    ASSERT_NE(sword->GetObjectByName("DemoGlowSwordGlow"), nullptr);
    NiNode* model = NiDynamicCast<NiNode>(m_spActor->GetNIFRoot());
    ASSERT_NE(model, nullptr);
    model->AttachChild(m_spBody);
    Hold(sword);
    m_pkChar->RestartItemEffects();
    EXPECT_EQ(m_pkChar->GetItemEffectCount(), 1u);
    EXPECT_NE(sheath->GetParent(), sword.Get()) << "the sheath runs as an effect";
    Hold(nullptr);
    m_pkChar->RestartItemEffects();
    EXPECT_EQ(m_pkChar->GetItemEffectCount(), 0u) << "taken off, no effect";
    EXPECT_EQ(sheath->GetParent(), sword.Get()) << "the sheath is back in its sword";
    model->DetachChild(m_spBody);

    // The plain demo sword carries no effect part.
    const std::vector<std::uint8_t> plain = charmodel::BuildSwordNif("DemoSword");
    NiStream plainStream;
    ASSERT_TRUE(plainStream.LoadFromMemory(plain.data(), static_cast<unsigned int>(plain.size())));
    EXPECT_FALSE(m_pkChar->StartItemEffects(NiDynamicCast<NiNode>(plainStream.GetObjectAt(0)), 1));
    NiGeometryShutdown();
}

// The shape tells the char once per change, however many equips the change makes inside.
TEST_F(CharWeaponTrailTest, TheShapeReportsEachEquipmentChangeOnce) {
    int changes = 0;
    m_pkChar->GetShape().SetEquipmentChanged([&changes] { ++changes; });
    m_pkChar->GetShape().UnequipItem(11); // puts the shield back on inside
    EXPECT_EQ(changes, 1);
    m_pkChar->GetShape().UnequipItem(9);
    EXPECT_EQ(changes, 2);
    m_pkChar->GetShape().SetEquipmentChanged(nullptr);
}

} // namespace
