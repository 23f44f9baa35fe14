// The queued swings and skill uses of an actor with the damage that waits for them: how
// one hit shows on its target, how hits gather in a list and land (one real hit with the
// extra hits before it, or all), the queue's limits and damage reports, the swing speed
// fitted to the server's hit time, and the per-frame step that ends a mob's swing with
// its damage.

#include "actors/AttackSequenceManager.h"
#include "actors/Char.h"
#include "engine/animation/NiControllerSequence.h"
#include "tests/actors/ActionModelSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A char whose current action the test sets and which counts its damage shakes.
class AttackSeqProbe : public Char {
public:
    explicit AttackSeqProbe(std::uint16_t handle) { m_usHandle = handle; }
    void SetCode(std::int32_t code) { m_iCurrentCode = code; }
    void SetMob(bool mob) { m_bMob = mob; }
    bool IsMob() const override { return m_bMob; }
    void ShakeOnDamage(std::uint32_t, bool) override { ++m_iShakes; }

    int m_iShakes = 0;
    bool m_bMob = false;
};

// The chars the hits find by handle, and what the hit shows.
class AttackSeqWorld {
public:
    AttackSeqWorld() {
        auto& hooks = AttackSequenceManager::GetHooks();
        hooks.m_kFindChar = [this](std::uint16_t handle) -> Char* {
            const auto found = m_kChars.find(handle);
            return found == m_kChars.end() ? nullptr : found->second;
        };
        hooks.m_kCombatText = [this](Char&, std::uint32_t flags) { m_kTexts.push_back(flags); };
        hooks.m_kHitSound = [this](Char*, Char&) { ++m_iSounds; };
    }
    ~AttackSeqWorld() { AttackSequenceManager::GetHooks() = AttackSequenceManager::Hooks{}; }
    void Add(Char& actor) { m_kChars[actor.GetHandle()] = &actor; }

    std::map<std::uint16_t, Char*> m_kChars;
    std::vector<std::uint32_t> m_kTexts;
    int m_iSounds = 0;
};

std::unique_ptr<AttackSequence> AttackSeqSwing(std::uint16_t target, std::uint32_t flags = 0x10,
                                               float start = 0.0f, float duration = 1.0f) {
    auto swing = std::make_unique<AttackSequence>();
    swing->m_fStartTime = start;
    swing->m_fDuration = duration;
    if (target != 0xFFFF) {
        swing->m_kDamage.Add(flags, target, DamageInfo::kSerialNone, 50, 1, false, 0);
    }
    return swing;
}

TEST(AttackSequenceDamage, OneHitShowsWhatItsFlagsAllow) {
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiFlags;
        std::uint8_t m_ucShow;
        int m_iShakes;
        std::vector<std::uint32_t> m_kTexts;
        int m_iSounds;
        bool m_bDies;
    };
    const Case cases[] = {
        {"plain hit", 0x00000064, 1, 1, {0x00000064}, 1, false},
        {"not shown", 0x00000064, 0, 1, {}, 1, false},
        {"killing hit", 0x80000064, 1, 1, {0x00000064}, 1, true},
        {"kill held back", 0x84000064, 1, 0, {}, 0, false},
        {"held back, text kept", 0x85000064, 1, 0, {0x85000064 & DamageInfo::kTextMask}, 0, false},
        {"no serial", 0x20000010, 1, 0, {0x20000010}, 0, false},
        {"special text", 0x1F000005, 1, 0, {0x10000005}, 0, false},
        {"silent", 0x00800001, 1, 1, {0x00800001}, 0, false},
        {"hidden bits masked", 0x08200007, 1, 1, {0x00000007}, 1, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.m_pcName);
        AttackSeqWorld world;
        AttackSeqProbe target(7);
        target.SetMaxHP(100);
        target.SetHP(100);
        world.Add(target);
        DamageInfo hit;
        hit.m_uiFlags = test.m_uiFlags;
        hit.m_usTarget = 7;
        hit.m_ucShow = test.m_ucShow;
        hit.Apply(nullptr);
        EXPECT_EQ(target.m_iShakes, test.m_iShakes);
        EXPECT_EQ(world.m_kTexts, test.m_kTexts);
        EXPECT_EQ(world.m_iSounds, test.m_iSounds);
        EXPECT_EQ(target.GetState() == 3, test.m_bDies);
        if (!test.m_bDies) {
            EXPECT_EQ(target.GetPreviousHP(), 100) << "a full target remembers its hit points";
        }
    }
    // A target that is gone is skipped.
    AttackSeqWorld world;
    DamageInfo lost;
    lost.m_usTarget = 99;
    lost.m_ucShow = 1;
    lost.Apply(nullptr);
    EXPECT_TRUE(world.m_kTexts.empty());
}

TEST(AttackSequenceDamage, ListLandsOneRealHitWithTheExtraHitsBeforeIt) {
    AttackSeqWorld world;
    AttackSeqProbe first(1);
    AttackSeqProbe second(2);
    world.Add(first);
    world.Add(second);

    DamageInfoList list;
    // Two extra hits (not shown, travelling with the next real one), a real hit, another.
    list.Add(0x1, 1, DamageInfo::kSerialExtra, 90, 0, false, 0);
    list.Add(0x2, 2, DamageInfo::kSerialExtra, 80, 0, false, 1);
    list.Add(0x3, 1, 5, 70, 1, false, 2);
    list.Add(0x4, 2, 6, 60, 1, false, 3);
    EXPECT_TRUE(list.ApplyAll(nullptr, 0));
    EXPECT_EQ(world.m_kTexts, (std::vector<std::uint32_t>{0x3}));
    EXPECT_EQ(first.m_iShakes + second.m_iShakes, 3);
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_TRUE(list.ApplyAll(nullptr, 0));
    EXPECT_FALSE(list.ApplyAll(nullptr, 0)) << "an empty list reaches no real hit";
    EXPECT_TRUE(list.ApplyAll(nullptr, 1));

    // A hit without its own id on the newest record's target replaces that record; the
    // target's hit points follow the report unless the hit keeps no serial.
    list.Add(0x10, 1, 9, 40, 1, false, -1);
    list.Add(0x11, 1, 10, 35, 1, false, -1);
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(first.GetHP(), 35);
    list.Add(DamageInfo::kNoSerial, 1, 11, 5, 1, false, -1);
    EXPECT_EQ(first.GetHP(), 35);
    list.Add(0x12, 2, 12, 20, 1, false, -1);
    EXPECT_EQ(list.GetCount(), 2u);
    world.m_kTexts.clear();
    EXPECT_TRUE(list.ApplyAll(nullptr, 1));
    EXPECT_EQ(world.m_kTexts, (std::vector<std::uint32_t>{DamageInfo::kNoSerial, 0x12}));
    EXPECT_TRUE(list.IsEmpty());
}

TEST(AttackSequenceQueue, QueueKeepsFiveSwingsAndShowsWhatCannotWait) {
    AttackSeqWorld world;
    AttackSeqProbe owner(1);
    AttackSeqProbe target(2);
    world.Add(owner);
    world.Add(target);

    // A dying attacker cannot swing: its damage shows at once.
    owner.SetCode(501000);
    owner.BeginSequence(AttackSeqSwing(2, 0x21), 0.0f);
    EXPECT_EQ(owner.GetQueuedCount(), 0u);
    EXPECT_EQ(world.m_kTexts, (std::vector<std::uint32_t>{0x21}));

    owner.SetCode(101000);
    for (int i = 0; i < 5; ++i) {
        owner.BeginSequence(AttackSeqSwing(2, 0x30u + static_cast<std::uint32_t>(i)), 0.0f);
    }
    EXPECT_EQ(owner.GetQueuedCount(), 5u);
    EXPECT_EQ(owner.GetLastTarget(), 2);
    // The first two learn their server ids; a sixth swing evicts the oldest without one,
    // unshown.
    EXPECT_TRUE(owner.AddDamage(40, 0, 0, 2, DamageInfo::kSerialNone, 10, 1));
    EXPECT_TRUE(owner.AddDamage(41, 0, 0, 2, DamageInfo::kSerialNone, 10, 1));
    owner.BeginSequence(AttackSeqSwing(2, 0x40), 0.0f);
    EXPECT_EQ(owner.GetQueuedCount(), 5u);
    ASSERT_NE(owner.GetOldestSequence(), nullptr);
    EXPECT_EQ(owner.GetOldestSequence()->m_sSequenceId, 40);
    // Once all waiting swings know their ids a further one is dropped.
    for (std::int16_t id = 42; id < 45; ++id) {
        EXPECT_TRUE(owner.AddDamage(id, 0, 0, 2, DamageInfo::kSerialNone, 10, 1));
    }
    owner.BeginSequence(AttackSeqSwing(2, 0x50), 0.0f);
    EXPECT_EQ(owner.GetQueuedCount(), 5u);
    EXPECT_EQ(world.m_kTexts.size(), 1u) << "neither the evicted nor the dropped swing showed";

    // A report for a known melee swing joins its list; an unknown id shows at once.
    EXPECT_TRUE(owner.AddDamage(41, 3, 0x60, 2, DamageInfo::kSerialNone, 9, 1));
    EXPECT_FALSE(owner.AddDamage(77, 0, 0x61, 2, DamageInfo::kSerialNone, 8, 1));
    EXPECT_EQ(world.m_kTexts.back(), 0x61u);

    // Everything pending lands when the swings are given up.
    world.m_kTexts.clear();
    owner.ApplyAllPending(1);
    EXPECT_EQ(owner.GetQueuedCount(), 0u);
    EXPECT_EQ(world.m_kTexts.size(), 6u);

    // A mob's swing, and a killing one, finish with the swing's end.
    struct Finish {
        bool m_bMob;
        std::uint32_t m_uiFlags;
        int m_iFinish;
    };
    for (const Finish& test : {Finish{true, 0x10, 1}, Finish{false, DamageInfo::kKills | 1, 1},
                               Finish{false, 0x10, 0}}) {
        owner.ClearAttackSequences();
        owner.SetMob(test.m_bMob);
        owner.BeginSequence(AttackSeqSwing(2, test.m_uiFlags), 0.0f);
        ASSERT_NE(owner.GetOldestSequence(), nullptr);
        EXPECT_EQ(owner.GetOldestSequence()->m_ucFinishAtEnd, test.m_iFinish);
    }
}

TEST(AttackSequenceQueue, SkillDamageLandsWhenTheSkillEnds) {
    AttackSeqWorld world;
    AttackSeqProbe owner(1);
    AttackSeqProbe target(2);
    world.Add(owner);
    world.Add(target);
    auto skill = std::make_unique<SkillSequence>();
    skill->m_usSkillId = 7;
    skill->m_kDamage.Add(0x71, 2, DamageInfo::kSerialExtra, 5, 0, false, 0);
    skill->m_kDamage.Add(0x72, 2, 3, 4, 1, false, 1);
    skill->m_kDamage.Add(0x73, 2, 4, 3, 1, false, 2);
    owner.QueueSkillSequence(std::move(skill));
    // Kept: one real hit lands, the check sees damage left.
    EXPECT_FALSE(owner.EndSkillSequence(&owner, false, true));
    EXPECT_EQ(world.m_kTexts, (std::vector<std::uint32_t>{0x72}));
    EXPECT_EQ(owner.GetSkillCount(), 1u);
    // Removed: the rest lands and the sequence is gone.
    EXPECT_TRUE(owner.EndSkillSequence(&owner, true, false));
    EXPECT_EQ(world.m_kTexts, (std::vector<std::uint32_t>{0x72, 0x73}));
    EXPECT_EQ(owner.GetSkillCount(), 0u);
    EXPECT_TRUE(owner.EndSkillSequence(nullptr, true, true));
}

// ---- swings on an animated model -------------------------------------------------------

class AttackSequenceModelTest : public ActionModelTest {
protected:
    void SetUp() override {
        ActionModelTest::SetUp();
        m_pkTarget = std::make_unique<AttackSeqProbe>(2);
        m_pkWorld = std::make_unique<AttackSeqWorld>();
        m_pkWorld->Add(*m_pkTarget);
        m_pkChar->PlayAction(AM_IDLE, false, false);
        Advance(0.0f);
    }
    void TearDown() override {
        m_pkWorld.reset();
        m_pkTarget.reset();
        ActionModelTest::TearDown();
    }
    // Queues a swing at the target while the char plays the two-second swing clip (one
    // animation frame in, so the clip is running).
    void QueueSwing(float duration, std::uint32_t flags = 0x10) {
        m_pkChar->PlayAction(AM_SWING, false, false);
        m_pkChar->BeginSequence(AttackSeqSwing(2, flags, m_fNow, duration), m_fNow);
        RunAnimationOnly(1.0f / 60.0f);
    }

    std::unique_ptr<AttackSeqProbe> m_pkTarget;
    std::unique_ptr<AttackSeqWorld> m_pkWorld;
};

TEST_F(AttackSequenceModelTest, SwingSpeedMeetsTheServersHitTime) {
    const NiControllerSequence* swing = m_spActor->GetSequence(AM_SWING);
    ASSERT_NE(swing, nullptr);
    const float length = swing->GetEndKeyTime();
    // The fitted speed is the clip's length over the time left, within 0.1-3.0; a swing
    // that is still late then speeds up beyond it towards its hit.
    struct Case {
        float m_fDuration;
        float m_fLow;
        float m_fHigh;
    };
    const Case cases[] = {{length, 0.95f, 1.15f},
                          {length / 2.0f, 1.9f, 2.25f},
                          {0.1f, 3.0f, 100.0f},
                          {30.0f, 0.1f, 0.1f}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.m_fDuration);
        // A fresh char back in idle for each swing.
        m_pkChar->PlayAction(AM_IDLE, false, false);
        RunAnimationOnly(0.5f);
        m_pkChar = std::make_unique<ActionModelChar>();
        m_pkChar->SetActorManager(m_spActor);
        QueueSwing(test.m_fDuration);
        m_pkChar->AttackSequenceManager::Update(m_fNow);
        ASSERT_NE(m_pkChar->GetOldestSequence(), nullptr);
        EXPECT_TRUE(m_pkChar->GetOldestSequence()->m_ucStarted);
        EXPECT_GE(m_pkChar->GetRate(), test.m_fLow - 1e-4f);
        EXPECT_LE(m_pkChar->GetRate(), test.m_fHigh + 1e-4f);
        EXPECT_FLOAT_EQ(m_pkChar->GetClockRate(), m_pkChar->GetRate()) << "the char's clock runs at it";
    }
}

TEST_F(AttackSequenceModelTest, SwingAtAKilledTargetShowsItsDamageWhenTheSwingEnds) {
    // The target is already dead: no report will come, the swing lands at its end.
    QueueSwing(0.5f, 0x77);
    m_pkTarget->SetKilled(true);
    for (int frame = 0; frame < 600 && m_pkChar->GetQueuedCount() > 0; ++frame) {
        Advance(1.0f / 60.0f);
    }
    EXPECT_EQ(m_pkChar->GetQueuedCount(), 0u);
    EXPECT_EQ(m_pkWorld->m_kTexts, (std::vector<std::uint32_t>{0x77}));
    EXPECT_FLOAT_EQ(m_pkChar->GetClockRate(), 1.0f);
}

TEST_F(AttackSequenceModelTest, HiddenCharStillLandsItsPendingDamage) {
    // A melee swing without its report waits for its hit; once the char is out of sight
    // the frame lands it rather than losing it.
    QueueSwing(1.0f, 0x88);
    m_pkChar->AttackSequenceManager::Update(m_fNow);
    EXPECT_TRUE(m_pkChar->IsWaitingForHit());
    ASSERT_TRUE(m_pkChar->IsHidden());
    Advance(1.0f / 60.0f);
    EXPECT_EQ(m_pkChar->GetQueuedCount(), 0u);
    EXPECT_EQ(m_pkWorld->m_kTexts, (std::vector<std::uint32_t>{0x88}));
}

// ---- hit keys ---------------------------------------------------------------------------

// The swing's "Hit" keys (0.2, 0.4 and 0.4 s) queue when it starts and pass one by one.
TEST_F(AttackSequenceModelTest, HitKeysQueueWithTheSwingAndPassInOrder) {
    EXPECT_EQ(m_pkChar->GetActionEffectCount(AM_SWING), 3u);
    EXPECT_EQ(m_pkChar->GetActionEffectCount(AM_IDLE), 0u);
    EXPECT_FALSE(m_pkChar->UpdateActionEffects(false)) << "idle is not an attack";
    m_pkChar->PlayAttack1();
    EXPECT_EQ(m_pkChar->GetActionCode(false, nullptr, nullptr), static_cast<std::int32_t>(AM_SWING));
    EXPECT_EQ(m_pkChar->GetHitKeys(), (std::vector<float>{0.2f, 0.4f, 0.4f}));
    EXPECT_EQ(m_pkChar->GetActionEffectCount(0), 3u);

    const NiControllerSequence* swing = m_spActor->GetSequence(AM_SWING);
    ASSERT_NE(swing, nullptr);
    std::vector<float> passed;
    for (int frame = 0; frame < 120 && !m_pkChar->GetHitKeys().empty(); ++frame) {
        RunAnimationOnly(1.0f / 60.0f);
        if (m_pkChar->UpdateActionEffects(false)) {
            passed.push_back(swing->GetLastScaledTime());
            EXPECT_TRUE(m_pkChar->UpdateActionEffects(true));
        }
    }
    ASSERT_EQ(passed.size(), 3u);
    EXPECT_GE(passed[0], 0.2f);
    EXPECT_LT(passed[0], 0.4f);
    EXPECT_GE(passed[1], 0.4f);
    EXPECT_GE(passed[2], 0.4f);
    EXPECT_FALSE(m_pkChar->UpdateActionEffects(false));

    m_pkChar->RestartActionEffects();
    m_pkChar->RemoveActionEffect(1);
    m_pkChar->RemoveActionEffect(7);
    EXPECT_EQ(m_pkChar->GetHitKeys(), (std::vector<float>{0.2f, 0.4f}));
    m_pkChar->ClearActionEffects();
    EXPECT_EQ(m_pkChar->GetActionEffectCount(0), 0u);
}

// A swing with three reported hits shows one hit per key the animation passes, never
// before the first key; kinds 0-2 play the three swings.
TEST_F(AttackSequenceModelTest, SwingDamageLandsOnItsHitKeys) {
    auto swing = AttackSeqSwing(2, 0x41, m_fNow, 1.0f);
    swing->m_kDamage.Add(0x42, 2, DamageInfo::kSerialNone, 40, 1, false, 1);
    swing->m_kDamage.Add(0x43, 2, DamageInfo::kSerialNone, 30, 1, false, 2);
    swing->m_ucDamageArrived = 1;
    m_pkChar->BeginSequence(std::move(swing), m_fNow);
    const NiControllerSequence* clip = m_spActor->GetSequence(AM_SWING);
    ASSERT_NE(clip, nullptr);
    std::vector<float> landed;
    for (int frame = 0; frame < 240 && landed.size() < 3; ++frame) {
        RunAnimationOnly(1.0f / 60.0f);
        m_pkChar->AttackSequenceManager::Update(m_fNow);
        m_pkChar->UpdateTargetTracking(m_fNow);
        while (landed.size() < m_pkWorld->m_kTexts.size()) {
            landed.push_back(clip->GetLastScaledTime());
        }
    }
    EXPECT_EQ(m_pkWorld->m_kTexts, (std::vector<std::uint32_t>{0x41, 0x42, 0x43}));
    ASSERT_EQ(landed.size(), 3u);
    EXPECT_GE(landed[0], 0.2f);
    EXPECT_GE(landed[1], 0.4f);
    EXPECT_EQ(m_pkChar->GetTargetHandle(), 2);

    // A target that dies is let go.
    m_pkTarget->SetState(3);
    m_pkChar->UpdateTargetTracking(m_fNow);
    EXPECT_EQ(m_pkChar->GetTargetHandle(), 0xFFFF);

    // Swing kinds 0-7 play the attack group's sub-actions; only the clip of kind 0 exists.
    const std::int32_t subs[8] = {1000, 2000, 3000, 1500, 2500, 3500, 7000, 8000};
    for (std::int32_t kind = 0; kind < 8; ++kind) {
        EXPECT_EQ(m_pkChar->GetAttackCodeForKind(kind), 300000 + subs[kind]);
    }
    EXPECT_EQ(m_pkChar->GetAttackCodeForKind(8), 0);
}

TEST_F(AttackSequenceModelTest, NewestSwingTakesReplacedDamage) {
    QueueSwing(1.0f, 0x51);
    DamageInfoList replaced;
    replaced.Add(0x61, 2, DamageInfo::kSerialNone, 10, 1, false, 0);
    replaced.Add(0x62, 2, DamageInfo::kSerialNone, 5, 1, false, 1);
    m_pkChar->ReplaceSkillDamage(std::move(replaced));
    m_pkChar->ApplyAllPending(1);
    EXPECT_EQ(m_pkWorld->m_kTexts, (std::vector<std::uint32_t>{0x61, 0x62}));
    // Nothing queued: nothing to replace, nothing shown.
    DamageInfoList lost;
    lost.Add(0x63, 2, DamageInfo::kSerialNone, 1, 1, false, 0);
    m_pkChar->ReplaceSkillDamage(std::move(lost));
    m_pkChar->ApplyAllPending(1);
    EXPECT_EQ(m_pkWorld->m_kTexts.size(), 2u);
}

TEST(AttackSequenceQueue, KillingBlowTakesTheDeathOfPendingDamage) {
    AttackSeqWorld world;
    AttackSeqProbe killer(1);
    AttackSeqProbe victim(2);
    AttackSeqProbe other(3);
    world.Add(killer);
    world.Add(victim);
    world.Add(other);
    killer.SetCode(101000);
    // Nothing pending for the victim: its death shows at once.
    EXPECT_FALSE(killer.AssignKillingBlow(victim));
    auto swing = AttackSeqSwing(3, 0x10);
    swing->m_kDamage.Add(0x20000000, 2, DamageInfo::kSerialExtra, 0, 0, false, 1);
    swing->m_kDamage.Add(0x15, 2, 7, 20, 1, false, 2);
    killer.BeginSequence(std::move(swing), 0.0f);
    EXPECT_TRUE(killer.AssignKillingBlow(victim));
    EXPECT_TRUE(victim.IsKilled());
    killer.ApplyAllPending(1);
    EXPECT_EQ(victim.GetState(), 3) << "the blow kills when it lands";
    EXPECT_EQ(world.m_kTexts.back(), 0x15u);

    // A record that already kills defers the death without another change.
    AttackSeqProbe second(4);
    world.Add(second);
    auto skill = std::make_unique<SkillSequence>();
    skill->m_kDamage.Add(DamageInfo::kKills | 0x9, 4, 8, 0, 0, false, 0);
    killer.QueueSkillSequence(std::move(skill));
    EXPECT_TRUE(killer.AssignKillingBlow(second));
    EXPECT_FALSE(second.IsKilled());
}

} // namespace
