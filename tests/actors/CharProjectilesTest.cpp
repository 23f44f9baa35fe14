// Which swings fly and how a flying swing carries its damage: the archer line with its bow
// classes, mobs and metamorphosed chars by their view row, the direct hit of a mob without
// row, the damage that lands at once when nothing can fly, and the swings that cannot fly.

#include "actors/AttackSequenceManager.h"
#include "actors/SwingProjectile.h"
#include "tests/actors/ActionModelSupport.h"

#include <map>

namespace {

TEST(SwingProjectile, ArchersAndRangedRowsFly) {
    ZrnRowBuilder ranged(200);
    ranged.U16(98, 1).Text(102, 32, "Spit");
    ZrnRowBuilder melee(200);
    melee.U16(98, 0).Text(102, 32, "Spit");
    const std::vector<std::uint8_t> rangedBytes = ranged.Bytes();
    const std::vector<std::uint8_t> meleeBytes = melee.Bytes();
    const MobViewInfo rangedRow(rangedBytes.data(), static_cast<std::uint32_t>(rangedBytes.size()));
    const MobViewInfo meleeRow(meleeBytes.data(), static_cast<std::uint32_t>(meleeBytes.size()));
    struct Case {
        const char* m_pcName;
        bool m_bMobRow;
        std::uint8_t m_ucLine;
        std::int32_t m_iWeaponClass;
        const MobViewInfo* m_pkView;
        std::optional<std::string> m_kExpected;
    };
    const Case cases[] = {
        {"archer with weapon class 10", false, 11, 10, nullptr, "Arrow"},
        {"archer with weapon class 2", false, 11, 2, nullptr, "Arrow"},
        {"archer with another weapon", false, 11, 3, nullptr, std::nullopt},
        {"another line with a bow", false, 6, 10, nullptr, std::nullopt},
        {"ranged mob", true, 0, 0, &rangedRow, "Spit"},
        {"melee mob", true, 0, 0, &meleeRow, std::nullopt},
        {"mob without row", true, 0, 0, nullptr, std::nullopt},
        {"metamorphosed archer uses the row", true, 11, 10, &meleeRow, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PickSwingProjectile(c.m_bMobRow, c.m_ucLine, c.m_iWeaponClass, c.m_pkView), c.m_kExpected)
            << c.m_pcName;
    }
}

class CharProjectilesTest : public ActionModelTest {
protected:
    void SetUp() override {
        ActionModelTest::SetUp();
        m_pkTarget = std::make_unique<ActionModelChar>();
        m_pkTarget->InitFromMobInfo(MOB_WOLF, 2);
        m_pkTarget->SetMaxHP(100);
        m_pkTarget->SetHP(100);
        auto& hooks = AttackSequenceManager::GetHooks();
        hooks.m_kFindChar = [this](std::uint16_t handle) -> Char* {
            return handle == 2 ? m_pkTarget.get() : nullptr;
        };
        hooks.m_kCombatText = [this](Char&, std::uint32_t flags) { m_kTexts.push_back(flags); };
    }
    void TearDown() override {
        AttackSequenceManager::GetHooks() = AttackSequenceManager::Hooks{};
        m_pkTarget.reset();
        ActionModelTest::TearDown();
    }
    static AttackSequence Swing(std::uint16_t target, std::int16_t id) {
        AttackSequence swing;
        swing.m_sSequenceId = id;
        swing.m_kDamage.Add(0x10, target, DamageInfo::kSerialNone, 50, 1, false, 0);
        return swing;
    }

    std::unique_ptr<ActionModelChar> m_pkTarget;
    std::vector<std::uint32_t> m_kTexts;
};

TEST_F(CharProjectilesTest, AMobWithoutRangedRowHitsDirectly) {
    ActionModelChar wolf;
    ASSERT_TRUE(wolf.InitFromMobInfo(MOB_WOLF, 5));
    EXPECT_EQ(wolf.GetSwingProjectileName(), std::nullopt);
    AttackSequence swing = Swing(2, 4);
    EXPECT_TRUE(wolf.ApplySequenceHit(swing, 1));
    EXPECT_EQ(m_kTexts, (std::vector<std::uint32_t>{0x10}));
}

TEST_F(CharProjectilesTest, ARangedMobsFailedShotLandsAtOnce) {
    ActionModelChar archer;
    ASSERT_TRUE(archer.InitFromMobInfo(MOB_ARCHER, 6));
    EXPECT_EQ(archer.GetSwingProjectileName(), std::optional<std::string>(""));
    // Nothing to fly for: no target, or no sequence id; the damage waits.
    AttackSequence lost = Swing(9, 4);
    EXPECT_FALSE(archer.ApplySequenceHit(lost, 0));
    AttackSequence unnumbered = Swing(2, -1);
    EXPECT_FALSE(archer.ApplySequenceHit(unnumbered, 0));
    EXPECT_EQ(unnumbered.m_kDamage.GetCount(), 1u);
    EXPECT_TRUE(m_kTexts.empty());
    // The shot's model ("Arrow" for an empty name) is not there: the hit lands at once.
    AttackSequence swing = Swing(2, 4);
    EXPECT_TRUE(archer.ApplySequenceHit(swing, 0));
    EXPECT_EQ(m_kTexts, (std::vector<std::uint32_t>{0x10}));
    EXPECT_TRUE(swing.m_kDamage.IsEmpty());
}

} // namespace
