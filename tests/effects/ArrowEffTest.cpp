// Projectiles: the flight at its speed to a (moving) target, arrival within 20 units, the
// hit effect and sound at removal ("-" drops both but not the damage), damage applied when
// a shot goes before it arrives, the launch rules (speed 0, "MyWeapon" in any case) and
// the lookup by attack id.

#include "effects/ArrowEff.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "data/SkillTables.h"
#include "tests/actors/CharTestSupport.h"
#include "tests/effects/EffectTestSupport.h"
#include "world/WdFadeNode.h"

#include <cmath>

namespace {

class ArrowEffTest : public EffectTestFixture {
protected:
    void SetUp() override {
        EffectTestFixture::SetUp();
        m_kChars.CreateMainChar();
        m_pkShooter = m_kChars.CreatePlayerChar(CharTestPlayerRecord(5, "Ann"));
        m_pkTarget = m_kChars.CreatePlayerChar(CharTestPlayerRecord(6, "Bob"));
        ASSERT_NE(m_pkShooter, nullptr);
        ASSERT_NE(m_pkTarget, nullptr);
        Place(*m_pkShooter, NiPoint3(0, 0, 0));
        Place(*m_pkTarget, NiPoint3(1000, 0, 0));
        AttackSequenceManager::GetHooks().m_kCombatText = [this](Char& target, std::uint32_t) {
            m_kHits.push_back(target.GetHandle());
        };
        WriteScene("Arrow", Scene(0.0f));
        WriteScene("ArrowHit", Scene(1.0f));
    }
    void TearDown() override {
        AttackSequenceManager::GetHooks().m_kCombatText = nullptr;
        m_kChars.ReleaseAll();
        EffectTestFixture::TearDown();
    }
    static void Place(Char& actor, const NiPoint3& point) {
        actor.SetPositionAndHeading(point, NiPoint3(1, 0, 0));
        actor.GetRootNode()->SetAppCulled(false); // shown
        actor.GetRootNode()->Update(0.0f);
    }
    DamageInfoList OneHit() const {
        DamageInfoList damage;
        damage.Add(0, m_pkTarget->GetHandle(), DamageInfo::kSerialNone, 50, 1, false, -1);
        return damage;
    }
    ArrowEff* Launch(const char* hit, float speed = 500.0f) {
        const DamageInfoList damage = OneHit();
        if (!m_pkManager->LaunchProjectile("Arrow", hit, "ArrowSound", m_pkShooter, m_pkTarget,
                                           0.0f, speed, &damage, 0, true)) {
            return nullptr;
        }
        return static_cast<ArrowEff*>(m_pkManager->GetLiveEffects().back().Get());
    }
    // A skill use with three hits on the target: an extra one, then two shown.
    std::unique_ptr<SkillSequence> SkillUse(std::uint16_t id) const {
        auto sequence = std::make_unique<SkillSequence>();
        sequence->m_usSkillId = id;
        sequence->m_kDamage.Add(1, m_pkTarget->GetHandle(), DamageInfo::kSerialExtra, 60, 0, false, 0);
        sequence->m_kDamage.Add(2, m_pkTarget->GetHandle(), 3, 50, 1, false, 1);
        sequence->m_kDamage.Add(3, m_pkTarget->GetHandle(), 4, 40, 1, false, 2);
        return sequence;
    }
    std::size_t CountLive(const char* name) const {
        std::size_t count = 0;
        for (const EffectPtr& effect : m_pkManager->GetLiveEffects()) {
            count += effect->GetName() == name;
        }
        return count;
    }

    CharacterManager m_kChars;
    Char* m_pkShooter = nullptr;
    Char* m_pkTarget = nullptr;
    std::vector<std::uint16_t> m_kHits;
};

// 1,000 units at 500 a second: about 2 s; the shot goes on the first check after it came
// within 20 units, and only then does the hit land.
TEST_F(ArrowEffTest, ASpeedOf500CoversAThousandUnitsInAboutTwoSeconds) {
    ArrowEff* shot = Launch("ArrowHit");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->GetTranslate(), NiPoint3(0, 0, 30)) << "the hand, at chest height";
    EffectPtr held = shot;
    float t = 0.0f;
    for (; t < 3.0f && m_pkManager->IsLive(shot); t += 0.01f) {
        m_fNow = t;
        m_pkManager->Update(t);
        if (t < 1.9f) {
            EXPECT_TRUE(m_kHits.empty()) << t;
        }
    }
    EXPECT_NEAR(t, 1.97f, 0.025f) << "within 20 units after 1.96 s, removed at the next check";
    EXPECT_EQ(m_kHits, std::vector<std::uint16_t>{6});
    EXPECT_EQ(CountLive("ArrowHit"), 1u) << "the hit effect plays at the target";
    EXPECT_TRUE(shot->GetDamageList().IsEmpty());
}

TEST_F(ArrowEffTest, ADashSuppressesHitEffectAndSoundButNotTheDamage) {
    ASSERT_NE(Launch("-"), nullptr);
    for (float t = 0.0f; t < 3.0f; t += 0.05f) {
        m_pkManager->Update(t);
    }
    EXPECT_EQ(m_pkManager->GetLiveCount(), 0u);
    EXPECT_EQ(CountLive("-"), 0u);
    EXPECT_EQ(m_kHits, std::vector<std::uint16_t>{6});
}

// A moving target is followed: each frame the straight path is aimed at where it is now.
TEST_F(ArrowEffTest, TheShotFollowsAMovingTarget) {
    ArrowEff* shot = Launch("ArrowHit");
    ASSERT_NE(shot, nullptr);
    EffectPtr held = shot;
    m_pkManager->Update(0.5f);
    Place(*m_pkTarget, NiPoint3(250, 400, 0));
    m_pkManager->Update(0.6f);
    m_pkManager->Update(0.7f);
    const NiPoint3 position = shot->GetTranslate();
    EXPECT_GT(position.y, 0.0f) << "turned towards the target's new place";
    NiPoint3 toTarget = m_pkTarget->GetHitPoint() - position;
    toTarget.Unitize();
    NiPoint3 flying = position - shot->GetMover().GetPreviousPositionRef();
    flying.Unitize();
    EXPECT_GT(flying.Dot(toTarget), 0.999f);
}

// The shooter leaves sight while his arrow flies: the shot plays on without an owner to
// its end (it kept a pointer to the deleted shooter and read it every frame). Its hits go
// with the shooter, who is found by handle when they land.
TEST_F(ArrowEffTest, AShotWhoseShooterIsRemovedFliesOnWithoutAnOwner) {
    ArrowEff* shot = Launch("ArrowHit");
    ASSERT_NE(shot, nullptr);
    EffectPtr held = shot;
    m_pkManager->Update(0.5f);
    ASSERT_EQ(shot->GetOwner(), m_pkShooter);
    m_kChars.RemoveChar(m_pkShooter);
    m_pkShooter = nullptr;
    EXPECT_EQ(shot->GetOwner(), nullptr);
    for (float t = 0.5f; t < 3.0f && m_pkManager->IsLive(shot); t += 0.01f) {
        m_fNow = t;
        m_pkManager->Update(t);
    }
    EXPECT_FALSE(m_pkManager->IsLive(shot));
    EXPECT_TRUE(shot->GetDamageList().IsEmpty());
}

// Removed before it arrives (a map change): the damage lands when the shot is destroyed;
// a target that disappears stops the shot at once.
TEST_F(ArrowEffTest, DamageIsAppliedWhenTheShotGoesEarly) {
    ASSERT_NE(Launch("ArrowHit"), nullptr);
    m_pkManager->Update(0.5f);
    EXPECT_TRUE(m_kHits.empty());
    m_pkManager->DetachAll();
    EXPECT_EQ(m_kHits, std::vector<std::uint16_t>{6});
    EXPECT_EQ(CountLive("ArrowHit"), 0u);

    m_kHits.clear();
    ArrowEff* shot = Launch("ArrowHit");
    ASSERT_NE(shot, nullptr);
    m_pkManager->Update(0.5f);
    // The target is gone for a frame, then found again when the shot is removed.
    AttackSequenceManager::GetHooks().m_kFindChar = [this](std::uint16_t handle) -> Char* {
        return handle == 6 ? nullptr : m_kChars.FindByHandle(handle);
    };
    m_pkManager->Update(0.6f);
    AttackSequenceManager::GetHooks().m_kFindChar = nullptr;
    EXPECT_TRUE(shot->HasArrived()) << "a lost target stops the shot";
    EXPECT_TRUE(m_kHits.empty());
    m_pkManager->Update(0.7f);
    EXPECT_EQ(m_pkManager->GetLiveCount(), 1u) << "only the hit effect";
    EXPECT_EQ(m_kHits, std::vector<std::uint16_t>{6});
}

TEST_F(ArrowEffTest, LaunchRules) {
    const DamageInfoList damage = OneHit();
    EXPECT_FALSE(m_pkManager->LaunchProjectile("Arrow", "ArrowHit", "", m_pkShooter, m_pkTarget,
                                               0.0f, 0.0f, &damage, 0, true))
        << "speed 0";
    EXPECT_FALSE(m_pkManager->LaunchProjectile("Arrow", "ArrowHit", "", nullptr, m_pkTarget, 0.0f,
                                               500.0f, &damage, 0, true));
    EXPECT_FALSE(m_pkManager->LaunchProjectile("Arrow", "ArrowHit", "", m_pkShooter, nullptr, 0.0f,
                                               500.0f, &damage, 0, true));
    EXPECT_FALSE(m_pkManager->LaunchProjectile("NoSuchShot", "ArrowHit", "", m_pkShooter,
                                               m_pkTarget, 0.0f, 500.0f, &damage, 0, true));
    // "MyWeapon" in any case throws a copy of the right hand's weapon; no hand, no shot.
    EXPECT_FALSE(m_pkManager->LaunchProjectile("MyWeapon", "ArrowHit", "", m_pkShooter,
                                               m_pkTarget, 0.0f, 500.0f, &damage, 0, true));
    NiNodePtr hand = new NiNode;
    hand->SetName("RightHand");
    NiNodePtr sword = new NiNode;
    sword->SetName("Sword");
    hand->AttachChild(sword);
    m_pkShooter->GetRootNode()->AttachChild(hand);
    EXPECT_EQ(m_pkManager->GetLiveCount(), 0u);
    for (const char* name : {"MyWeapon", "myweapon01", "MYWEAPONx"}) {
        ASSERT_TRUE(m_pkManager->LaunchProjectile(name, "ArrowHit", "", m_pkShooter, m_pkTarget,
                                                  0.0f, 500.0f, &damage, 0, true))
            << name;
        Effect* shot = m_pkManager->GetLiveEffects().back();
        NiAVObject* weapon = shot->GetScene();
        ASSERT_NE(weapon, nullptr);
        EXPECT_STREQ(weapon->GetName(), "MyWeapon");
        EXPECT_NE(weapon, hand.Get()) << "a copy";
        EXPECT_NE(shot->FindObject("Sword"), nullptr);
        NiMatrix3 turn;
        turn.MakeZRotation(-1.5707964f);
        EXPECT_EQ(weapon->GetRotate(), turn);
        // The weapon spins about its own y axis while it flies.
        m_pkManager->Update(0.1f);
        m_pkManager->Update(0.2f);
        EXPECT_NE(weapon->GetRotate(), turn) << name;
        m_pkManager->DetachAll();
    }
}

// The demo's shot scene, as the writer makes it: the shot drags the trail of its
// "AfterImg000" node, which goes when the shot arrives.
TEST_F(ArrowEffTest, TheShotDragsTheTrailOfItsAfterImageNode) {
    WriteScene("DemoArrow", DemoArrowDesc());
    const DamageInfoList damage = OneHit();
    ASSERT_TRUE(m_pkManager->LaunchProjectile("DemoArrow", "-", "", m_pkShooter, m_pkTarget, 0.0f,
                                              500.0f, &damage, 0, true));
    auto* shot = static_cast<ArrowEff*>(m_pkManager->GetLiveEffects().back().Get());
    EffectPtr held = shot;
    AfterImgEff* trail = shot->GetTrail();
    ASSERT_NE(trail, nullptr);
    EXPECT_FALSE(trail->HasTextKeys()) << "a shot's trail ends by its life";
    EXPECT_FLOAT_EQ(trail->GetParams().m_fWidth, 6.0f);
    EXPECT_EQ(trail->GetNode()->GetParent(), FieldScene::Instance().GetEffectRoot());
    for (float t = 0.05f; t < 0.5f; t += 0.05f) {
        m_pkManager->Update(t);
        FieldScene::Instance().GetEffectRoot()->Update(t);
    }
    // 25 units a frame: 1 + 8 samples 3 units apart each frame (less the aged ones).
    const AfterImgShape* shape = trail->GetShape();
    ASSERT_GT(shape->GetCount(), 9);
    EXPECT_NEAR((shape->GetSampleA(shape->GetCount() - 1) - shape->GetSampleA(shape->GetCount() - 2))
                    .Length(),
                3.0f, 0.01f);
    for (float t = 0.5f; m_pkManager->IsLive(shot) && t < 3.0f; t += 0.05f) {
        m_pkManager->Update(t);
    }
    EXPECT_EQ(shot->GetTrail(), nullptr);
}

TEST_F(ArrowEffTest, TheFlyingShotOfAnAttackIsFoundByItsIdAndShooter) {
    const DamageInfoList damage = OneHit();
    const DataRow noRow;
    ASSERT_TRUE(m_pkManager->LaunchSequenceProjectile("Arrow", noRow, m_pkShooter, m_pkTarget,
                                                      0.0f, 500.0f, 7, &damage, 1, false));
    auto* shot = static_cast<ArrowEff*>(m_pkManager->GetLiveEffects().back().Get());
    EXPECT_TRUE(shot->GetHitEffectName().empty());
    EXPECT_EQ(m_pkManager->FindArrowEffect(7, 5), shot);
    EXPECT_EQ(m_pkManager->FindArrowEffect(8, 5), nullptr);
    EXPECT_EQ(m_pkManager->FindArrowEffect(7, 6), nullptr);
    // A second hit of the attack joins the shot's open record.
    ASSERT_NE(shot->FindOpenDamage(), nullptr);
    EXPECT_EQ(shot->FindOpenDamage()->m_usTarget, 6);
    ASSERT_TRUE(m_pkManager->LaunchTaggedProjectile("Arrow", "ArrowHit", m_pkShooter, m_pkTarget,
                                                    0.0f, 500.0f, nullptr, 1, true, 33));
    EXPECT_EQ(m_pkManager->GetLiveEffects().back()->GetWeaponEffectId(), 33);
}

// The battle messages give a shot's flight time in ms; the shot takes the speed that
// covers its distance in that time.
TEST(FlightSpeedTest, FlightTimesBecomeSpeeds) {
    struct Case {
        float m_fDistance;
        std::uint32_t m_uiMs;
        float m_fSpeed;
    };
    const Case cases[] = {
        {1000.0f, 2000, 500.0f}, {300.0f, 100, 3000.0f}, {1000.0f, 0, 0.0f}, {0.0f, 500, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(EffectMgr::FlightSpeed(c.m_fDistance, c.m_uiMs), c.m_fSpeed)
            << c.m_fDistance << " in " << c.m_uiMs;
    }
}


// A projectile skill sends all its queued damage with its shot, landing when the shot
// arrives; a skill without an effect lands it at once.
TEST_F(ArrowEffTest, AProjectileSkillCarriesAllItsDamage) {
    ZrnWriter views(ActSkillViewInfoTab::kTableId);
    views.SetRowSize(360);
    views.AddRow(ZrnRowBuilder(360).U16(0, 7).I32(91, 1).U32(191, 500).Text(195, 32, "Arrow")
                     .Text(227, 32, "-").Text(291, 32, "ArrowHit").Text(327, 32, "-"));
    views.AddRow(ZrnRowBuilder(360).U16(0, 8).I32(91, 1).U32(191, 500).Text(195, 32, "-")
                     .Text(227, 32, "-").Text(291, 32, "-").Text(327, 32, "-"));
    m_kRoot.WriteBytes("ResSystem/ActiveSkillView.zrn", views.Build());
    ASSERT_TRUE(ActSkillViewInfoTab::Load("ResSystem\\ActiveSkillView.zrn"));
    auto skill = [this](std::uint16_t id) { return SkillUse(id); };
    m_pkShooter->QueueSkillSequence(skill(7));
    // Even the one-hit step hands the shot every hit.
    EXPECT_TRUE(m_pkShooter->EndSkillSequence(m_pkShooter, false, true));
    ASSERT_EQ(CountLive("Arrow"), 1u);
    auto* shot = static_cast<ArrowEff*>(m_pkManager->GetLiveEffects().back().Get());
    EXPECT_EQ(shot->GetDamageList().GetCount(), 3u);
    EXPECT_TRUE(m_kHits.empty());
    for (float t = 0.0f; t < 3.0f && m_pkManager->GetLiveCount() > 0; t += 0.01f) {
        m_pkManager->Update(t);
    }
    EXPECT_EQ(m_kHits, (std::vector<std::uint16_t>{6, 6}));

    EXPECT_TRUE(m_pkShooter->EndSkillSequence(m_pkShooter, true, false)) << "the spent use goes";
    EXPECT_EQ(m_pkShooter->GetSkillCount(), 0u);

    m_kHits.clear();
    m_pkShooter->QueueSkillSequence(skill(8));
    EXPECT_TRUE(m_pkShooter->EndSkillSequence(m_pkShooter, true, false));
    EXPECT_EQ(m_kHits, (std::vector<std::uint16_t>{6, 6})) << "no effect: the hits land now";
    EXPECT_EQ(m_pkShooter->GetSkillCount(), 0u);
    ActSkillViewInfoTab::ReleaseInstance();
}

// The skill sequence's launch and the skill phase's launch read one layout of the view row:
// the effect, speed, hit effect, aim kind and hit sound reach the shot alike.
TEST_F(ArrowEffTest, BothSkillLaunchesReadOneViewLayout) {
    ZrnWriter views(ActSkillViewInfoTab::kTableId);
    views.SetRowSize(360);
    views.AddRow(ZrnRowBuilder(360).U16(0, 9).I32(91, 1).U32(191, 600).Text(195, 32, "Arrow")
                     .Text(227, 32, "-").Text(291, 32, "ArrowHit").U32(323, 2).Text(327, 32, "HitSound"));
    m_kRoot.WriteBytes("ResSystem/ActiveSkillView.zrn", views.Build());
    ASSERT_TRUE(ActSkillViewInfoTab::Load("ResSystem\\ActiveSkillView.zrn"));

    m_pkShooter->QueueSkillSequence(SkillUse(9));
    EXPECT_TRUE(m_pkShooter->EndSkillSequence(m_pkShooter, true, false));
    m_pkShooter->QueueSkillSequence(SkillUse(9));
    m_pkShooter->StartAttackOn(m_pkTarget, 0); // the skill target
    m_pkShooter->GetActionMgr(0).m_iSkillId = 9;
    m_pkShooter->LaunchSkillProjectile();
    EXPECT_EQ(m_pkShooter->GetSkillCount(), 0u);
    ASSERT_EQ(CountLive("Arrow"), 2u);
    for (const EffectPtr& effect : m_pkManager->GetLiveEffects()) {
        auto* shot = NiDynamicCast<ArrowEff>(effect.Get());
        if (!shot) {
            continue;
        }
        EXPECT_FLOAT_EQ(shot->GetSpeed(), 600.0f);
        EXPECT_EQ(shot->GetHitEffectName(), "ArrowHit");
        EXPECT_EQ(shot->GetHitSoundName(), "HitSound");
        EXPECT_EQ(shot->GetAimKind(), 2u);
        EXPECT_EQ(shot->GetTargetHandle(), m_pkTarget->GetHandle());
        EXPECT_EQ(shot->GetDamageList().GetCount(), 3u);
    }
    ActSkillViewInfoTab::ReleaseInstance();
}

} // namespace
