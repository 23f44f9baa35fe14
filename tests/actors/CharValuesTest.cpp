// The initialisers of a Char (player record, MobInfo row, preview entry) and its value
// rules: state, hit points with their sequence numbers, level gap, relations, ranges,
// random idles, armour type and death.

#include "actors/ActorRecords.h"
#include "actors/Char.h"
#include "actors/MainChar.h"
#include "data/AccountCharData.h"
#include "engine/core/RandomMath.h"
#include "tests/actors/CharTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

// A player record of a class and state with the given equipment.
PlayerRecord MakeCharValuesRecord(std::uint8_t classByte, std::uint8_t appearanceClass,
                                  std::uint8_t state) {
    // The bytes are written straight into the record at fixed offsets. Two-byte values go low byte
    // first, so 0x34 and 0x12 at offset 0 read back as handle 0x1234.
    PlayerRecord record;
    std::uint8_t* bytes = record.MutableBytes();
    bytes[0] = 0x34;
    bytes[1] = 0x12;
    // Five characters are copied without a terminator, so the name ends at "Hanna" only if the
    // rest of its field is zero.
    std::memcpy(bytes + 2, "Hanna", 5);
    bytes[31] = state;
    bytes[32] = classByte;
    // The class is packed into the appearance byte a second time, apart from the class byte at 32.
    // The two arguments are separate so that a test can make them disagree.
    bytes[33] = CharTestAppearance(appearanceClass, false);
    bytes[34] = 3;
    // The equipment block starts at offset 37. In state 5 the same bytes are read as mode data, so
    // a mode test may overwrite what is copied here.
    const auto shape = CharTestShapeRecord(ITEM_SWORD);
    std::memcpy(bytes + 37, shape.data(), shape.size());
    bytes[190] = 0x78;
    bytes[191] = 0x56;
    bytes[194] = 0;
    bytes[230] = 0x22;
    bytes[231] = 0x00;
    bytes[232] = 2;
    bytes[233] = 5;
    return record;
}

// Resets the state that outlives a test: the Char services and g_pkMainChar are global, and tests
// fill them with lambdas that capture locals and with the address of a local MainChar. Left in
// place, they would reach into the next test.
class CharValuesTest : public ::testing::Test {
protected:
    void TearDown() override {
        Char::GetServices() = {};
        g_pkMainChar = nullptr;
    }
    // A member rather than a local, so it exists before the test body runs and a new one is made
    // for each test.
    CharTestTables m_kTables;
};

TEST_F(CharValuesTest, PlayerRecordFillsTheCharAndAClassMismatchIsRefusedUntouched) {
    // Must be set before the initialiser runs, because the sight range expected below depends on
    // the map.
    Char::GetServices().m_kMapName = [] { return std::string_view("Rou"); };
    const PlayerRecord record = MakeCharValuesRecord(4, 4, 1);
    Char actor;
    ASSERT_TRUE(actor.InitFromPlayerRecord(&record));
    EXPECT_EQ(actor.GetHandle(), 0x1234);
    EXPECT_STREQ(actor.GetName(), "Hanna");
    EXPECT_EQ(actor.GetClassId(), 4);
    EXPECT_EQ(actor.GetShape().GetClassId(), 4);
    EXPECT_EQ(actor.GetShape().GetHairId(), 3);
    EXPECT_EQ(actor.GetShape().GetWeaponKind(), 10) << "the equipment block reached the shape";
    EXPECT_EQ(actor.GetGuildId(), 0x5678u);
    EXPECT_EQ(actor.GetVehicleHandle(), 0x22);
    EXPECT_EQ(actor.GetSeat(), 2);
    EXPECT_EQ(actor.GetTeam(), 5);
    EXPECT_TRUE(actor.IsReadyToShow());
    EXPECT_EQ(actor.GetSightRange(), 2400.0f) << "the map's view distance";
    EXPECT_FALSE(actor.IsMob());

    // Class 3 in the appearance byte, 4 in the class byte: refused, the record unchanged.
    const PlayerRecord mismatch = MakeCharValuesRecord(4, 3, 1);
    const PlayerRecord copy = mismatch;
    Char refused;
    EXPECT_FALSE(refused.InitFromPlayerRecord(&mismatch));
    EXPECT_EQ(std::memcmp(mismatch.Bytes(), copy.Bytes(), PlayerRecord::kSize), 0);
    // 0xFFFF is the empty slot. The record does carry a sword, so the refusal comes before any
    // equipment reaches the shape.
    EXPECT_EQ(refused.GetShape().GetItemId(CharShape::POS_WEAPON), 0xFFFF);
    EXPECT_FALSE(refused.InitFromPlayerRecord(nullptr));
}

TEST_F(CharValuesTest, ModeStatesTakeTheModeDataInsteadOfEquipment) {
    PlayerRecord record = MakeCharValuesRecord(2, 2, 5);
    std::uint8_t* bytes = record.MutableBytes();
    // Overwrites the start of the equipment block with the model id, low byte first: 0x99 and 0x01
    // give 0x199.
    bytes[37] = 0x99;
    bytes[38] = 0x01;
    bytes[49] = 7;
    // Seven four-byte values follow the flag, from offset 50 to 77. The last one, for i = 6,
    // starts at 74 and holds 16, which is checked below through GetModeData()[6].
    for (int i = 0; i < 7; ++i) {
        const std::uint8_t value[4] = {static_cast<std::uint8_t>(10 + i), 0, 0, 0};
        std::memcpy(bytes + 50 + 4 * i, value, 4);
    }
    bytes[78] = 9;
    Char actor;
    ASSERT_TRUE(actor.InitFromPlayerRecord(&record));
    EXPECT_TRUE(actor.IsInMode5());
    EXPECT_TRUE(actor.IsAppearanceDirty());
    EXPECT_EQ(actor.GetModeModelId(), 0x199);
    EXPECT_EQ(actor.GetMode5Flag(), 1) << "non-zero becomes 1";
    EXPECT_EQ(actor.GetModeData()[6], 16);
    // The helper wrote a sword into this record, so an empty weapon slot shows that state 5 does
    // not read the block as equipment.
    EXPECT_EQ(actor.GetShape().GetItemId(CharShape::POS_WEAPON), 0xFFFF);
    EXPECT_EQ(actor.GetGuildId(), 0u) << "the guild is not read in a mode state";

    // State 6 differs from state 5: it takes the ride value from offset 80 and still reads the
    // equipment, hence weapon kind 10.
    PlayerRecord mounted = MakeCharValuesRecord(2, 2, 6);
    mounted.MutableBytes()[80] = 0x31;
    Char rider;
    ASSERT_TRUE(rider.InitFromPlayerRecord(&mounted));
    EXPECT_EQ(rider.GetShape().GetRideValue(), 0x31);
    EXPECT_EQ(rider.GetShape().GetWeaponKind(), 10);
}

TEST_F(CharValuesTest, MobInfoAndPreviewInitialisers) {
    Char wolf;
    EXPECT_FALSE(wolf.InitFromMobInfo(999, 1));
    EXPECT_TRUE(wolf.IsPlayerType()) << "a failed initialiser leaves the player type";
    ASSERT_TRUE(wolf.InitFromMobInfo(MOB_WOLF, 77));
    EXPECT_EQ(wolf.GetHandle(), 77);
    EXPECT_STREQ(wolf.GetName(), "Grey Wolf");
    EXPECT_EQ(wolf.GetMaxHP(), 900u);
    EXPECT_EQ(wolf.GetWalkSpeed(), 40.0f);
    EXPECT_EQ(wolf.GetRunSpeed(), 90.0f);
    EXPECT_EQ(wolf.GetMover().GetSpeed(), 90.0f) << "the mover runs at the run speed";
    EXPECT_TRUE(wolf.IsMob());
    EXPECT_EQ(wolf.GetClassId(), 0);
    EXPECT_EQ(wolf.GetMobLevel(), 12);
    EXPECT_NE(wolf.GetMobViewInfo(), nullptr);

    std::vector<std::uint8_t> entry(91, 0);
    std::memcpy(entry.data() + 27, "Rou", 3);
    entry[44] = CharTestAppearance(11, true);
    const auto shape = CharTestShapeRecord(ITEM_BOW);
    std::memcpy(entry.data() + 48, shape.data(), shape.size());
    Char preview;
    EXPECT_TRUE(preview.InitFromPreview(entry.data(), entry.size()));
    EXPECT_EQ(preview.GetShape().GetClassId(), 11);
    EXPECT_EQ(preview.GetClassId(), 11) << "the class byte that chooses the model";
    EXPECT_EQ(preview.GetShape().GetGender(), 1);
    EXPECT_EQ(preview.GetShape().GetWeaponKind(), 60);
    EXPECT_EQ(preview.GetSightRange(), 2400.0f);
    Char shortEntry;
    // A short entry is not an error: the call returns true, but the class stays 0 although byte 44
    // lies within the 60 bytes and says 11.
    EXPECT_TRUE(shortEntry.InitFromPreview(entry.data(), 60)) << "too short: defaults kept";
    EXPECT_EQ(shortEntry.GetShape().GetClassId(), 0);
}

TEST_F(CharValuesTest, StateChangesMarkTheAppearanceAndDeathCleansUp) {
    Char actor;
    actor.SetState(2);
    EXPECT_EQ(actor.GetResting(), 1u);
    EXPECT_FALSE(actor.IsAppearanceDirty());
    actor.SetState(4);
    EXPECT_EQ(actor.GetResting(), 0u);
    EXPECT_TRUE(actor.IsAppearanceDirty());
    // The mark stays set until it is cleared, so without this call the step from 4 to 5 could not
    // be told from the earlier change.
    actor.ClearAppearanceDirty();
    actor.SetState(5);
    EXPECT_FALSE(actor.IsAppearanceDirty()) << "4 to 5 stays in the mode appearance";
    actor.SetState(1);
    EXPECT_TRUE(actor.IsAppearanceDirty());

    actor.AddAbState(1, -1.0f, true);
    actor.AddAbState(2, -1.0f, true);
    actor.SetRunSpeed(400.0f);
    actor.SetState(3);
    EXPECT_FALSE(actor.IsAlive());
    EXPECT_EQ(actor.GetStateCount(), 0u) << "death removes the abnormal states";
    EXPECT_EQ(actor.GetRunSpeed(), Char::GetDefaultRunSpeed());
}

TEST_F(CharValuesTest, HitPointsFollowTheirRules) {
    Char actor;
    actor.SetMaxHP(100);
    actor.SetHP(80);
    EXPECT_EQ(actor.GetHP(), 80);
    EXPECT_EQ(actor.GetPreviousHP(), 0);
    actor.SetHP(60);
    EXPECT_EQ(actor.GetPreviousHP(), 80);
    actor.SetHP(60);
    EXPECT_EQ(actor.GetPreviousHP(), 80) << "the same value changes nothing";
    // Dropping to zero also clears the previous value, which would otherwise be 60.
    actor.SetHP(0);
    EXPECT_EQ(actor.GetHP(), 0);
    EXPECT_EQ(actor.GetPreviousHP(), 0);
    actor.SetHP(100);
    EXPECT_EQ(actor.GetPreviousHP(), 0);
    // Repeating a value normally leaves the previous one alone, as with 60 above. At the maximum
    // of 100 the repeat moves the previous value from 0 to 100.
    actor.SetHP(100);
    EXPECT_EQ(actor.GetPreviousHP(), 100) << "full again while full: the previous follows";
    actor.SetHP(50);
    actor.SetHP(100);
    EXPECT_EQ(actor.GetPreviousHP(), 50);

    // The local player's full HP is its account's maximum, and its HP reaches the account.
    MainChar main;
    g_pkMainChar = &main;
    // The char's own maximum of 5 does not limit the 40 set next.
    main.SetMaxHP(5);
    main.SetSyncCounter(1, 40);
    EXPECT_EQ(main.GetHP(), 40);
    EXPECT_EQ(AccountCharData::Instance().GetHP(), 40u);
    // The account data is a single shared instance that TearDown does not touch, so the test puts
    // its HP back to zero itself.
    AccountCharData::Instance().SetHP(0);
}

TEST_F(CharValuesTest, SequenceNumbersWrapAndRejectOldUpdates) {
    struct Step {
        std::uint16_t m_usNumber;
        std::int32_t m_iHP;
        std::int32_t m_iExpected;
    };
    // Each road is a run of updates for a fresh Char. An equal or lower number is refused, so
    // after 500 both 500 and 499 leave HP at 10 and 501 is taken. A low number counts as newer
    // only after one above 60000: 5 is taken after 60001 but refused after 60000. A first number
    // of 0 is taken like any other, and its repeat is refused.
    const std::vector<std::vector<Step>> roads = {
        {{500, 10, 10}, {500, 20, 10}, {499, 30, 10}, {501, 40, 40}},
        {{60001, 10, 10}, {5, 20, 20}, {6, 30, 30}},
        {{60000, 10, 10}, {5, 20, 10}},
        {{0, 10, 10}, {0, 20, 10}, {1, 30, 30}},
    };
    for (const auto& road : roads) {
        Char actor;
        Char status;
        for (const Step& step : road) {
            SCOPED_TRACE(step.m_usNumber);
            actor.SetSyncCounter(step.m_usNumber, step.m_iHP);
            // HP and status value 7 keep separate sequence numbers but obey the same rule, so a
            // second Char runs the same steps.
            status.SetStatusValue7Synced(step.m_usNumber, step.m_iHP);
            EXPECT_EQ(actor.GetHP(), step.m_iExpected);
            EXPECT_EQ(status.GetStatusValue(7), step.m_iExpected);
            EXPECT_EQ(status.GetHP(), 0) << "the second number stores status value 7 only";
        }
    }
    Char actor;
    actor.SetSyncCounter(700, 1);
    actor.ResetSyncCounter();
    // 3 is below 700 and 700 is too low for a wrap, so only the reset lets this update in.
    actor.SetSyncCounter(3, 2);
    EXPECT_EQ(actor.GetHP(), 2) << "after a reset any number is taken";
}

TEST_F(CharValuesTest, LevelGapGrades) {
    Char player;
    player.SetLevel(20);
    // The grade follows the other level minus the own level of 20: +6 gives 0, +5 to +3 give 1, +2
    // to -2 give 2, -3 to -5 give 3, -6 to -150 give 4, and -151 gives 5. The cases sit on both
    // sides of each border.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {26, 0}, {25, 1}, {23, 1}, {22, 2}, {18, 2}, {17, 3}, {15, 3}, {14, 4}, {-130, 4}, {-131, 5},
    };
    for (const auto& [other, grade] : cases) {
        EXPECT_EQ(player.GetLevelGapGrade(other), grade) << other;
    }
    Char wolf;
    ASSERT_TRUE(wolf.InitFromMobInfo(MOB_WOLF, 1));
    // 18 - 12 = 6 gives grade 0, and 10 - 12 = -2 gives grade 2, by the same borders as for a
    // player.
    EXPECT_EQ(wolf.GetLevelGapGrade(18), 0) << "a mob compares its MobInfo level (12)";
    EXPECT_EQ(wolf.GetLevelGapGrade(10), 2);
}

TEST_F(CharValuesTest, RelationsFollowTheParty) {
    std::set<std::uint16_t> party;
    // Both lambdas hold the set by reference, so assigning to party below changes the answers
    // without setting the services again.
    Char::GetServices().m_kPartyMemberCount = [&party] {
        return static_cast<std::uint32_t>(party.size());
    };
    Char::GetServices().m_kIsPartyMember = [&party](std::uint16_t h) { return party.count(h) > 0; };
    PlayerRecord record = MakeCharValuesRecord(1, 1, 1);
    Char other;
    ASSERT_TRUE(other.InitFromPlayerRecord(&record));
    MainChar main;
    g_pkMainChar = &main;
    Char wolf;
    ASSERT_TRUE(wolf.InitFromMobInfo(MOB_WOLF, 1));

    EXPECT_TRUE(other.IsInRelation(1)) << "no party: every other player";
    EXPECT_FALSE(other.IsInRelation(2));
    EXPECT_FALSE(main.IsInRelation(1));
    EXPECT_TRUE(main.IsInRelation(2));
    EXPECT_TRUE(wolf.IsInRelation(5));
    EXPECT_TRUE(other.IsInRelation(3));
    // 0x1234 is the handle that the record helper writes, so this makes the other player a member.
    party = {0x1234};
    EXPECT_TRUE(other.IsInRelation(1)) << "a party: its members";
    EXPECT_TRUE(other.IsInRelation(6));
    // The party is not empty but lacks the other player, who therefore no longer passes as in the
    // case without a party.
    party = {0x999};
    EXPECT_FALSE(other.IsInRelation(5));
    EXPECT_FALSE(other.IsInRelation(2));
}

TEST_F(CharValuesTest, RangesAndRadii) {
    Char player;
    Char wolf;
    ASSERT_TRUE(wolf.InitFromMobInfo(MOB_WOLF, 1));
    Char herb;
    ASSERT_TRUE(herb.InitFromMobInfo(MOB_HERB, 2));
    Char other;
    EXPECT_EQ(player.GetAttackRange(nullptr), 50.0f);
    EXPECT_EQ(player.GetAttackRange(&wolf), 100.0f) << "size 2000 x 50 / 1000";
    EXPECT_EQ(player.GetAttackRange(&other), 50.0f);
    // An unknown skill falls back to a flat 50; the wolf's size of 2000 adds nothing.
    EXPECT_EQ(player.GetSkillRange(&wolf, 999), 50.0f) << "unknown skill";
    EXPECT_EQ(player.GetSkillRange(nullptr, 999), 50.0f);
    EXPECT_EQ(player.GetSkillRange(nullptr, kCharTestSkill), 120.0f);
    // The target's body radius is added to the skill's 120: 50 for a player makes 170, and 100 for
    // the wolf makes 220. Without a target nothing is added.
    EXPECT_EQ(player.GetSkillRange(&other, kCharTestSkill), 170.0f);
    EXPECT_EQ(player.GetSkillRange(&wolf, kCharTestSkill), 220.0f);
    EXPECT_EQ(player.GetBodyRadius(nullptr), 50.0f);
    EXPECT_EQ(player.GetBodyRadius(&herb), 10.0f);
    EXPECT_EQ(player.GetBodyRadius(&wolf), 100.0f);
    EXPECT_EQ(player.GetBodyRadius(&other), 50.0f);
}

TEST_F(CharValuesTest, RandomIdlesArmourAndDeath) {
    Char wolf;
    EXPECT_EQ(wolf.PickRandomMobEntry(), 0) << "no MobInfo row";
    ASSERT_TRUE(wolf.InitFromMobInfo(MOB_WOLF, 1));
    std::set<std::int32_t> seen;
    // A fixed seed makes the 40 draws the same on every run, enough for both entries to turn up.
    // The set drops repeats, and comparing it whole also catches an entry that should not be
    // picked.
    ProjectSeedRand(1);
    for (int i = 0; i < 40; ++i) {
        seen.insert(wolf.PickRandomMobEntry());
    }
    EXPECT_EQ(seen, (std::set<std::int32_t>{110010, 110020})) << "exact names only";
    Char herb;
    ASSERT_TRUE(herb.InitFromMobInfo(MOB_HERB, 1));
    EXPECT_EQ(herb.PickRandomMobEntry(), 0);

    EXPECT_EQ(wolf.GetArmorType(), 5);
    Char player;
    EXPECT_EQ(player.GetArmorType(), 1) << "no own equipment";
    // Only slot 7 answers with an item; every other slot reports 0xFFFF, so the result of 4
    // depends on that slot being asked for.
    Char::GetServices().m_kOwnEquipment = [](int slot) -> std::uint16_t {
        return slot == 7 ? ITEM_ARMOUR : 0xFFFF;
    };
    EXPECT_EQ(player.GetArmorType(), 4) << "any player answers with the local armour";

    wolf.SetHP(70);
    wolf.AddAbState(3, -1.0f, true);
    wolf.Die();
    EXPECT_EQ(wolf.GetState(), 3);
    EXPECT_EQ(wolf.GetHP(), 0);
    EXPECT_EQ(wolf.GetStateCount(), 0u);
}

TEST(ActorRecords, DecodeOnlyWholeRecords) {
    std::vector<std::uint8_t> bytes(PlayerRecord::kSize, 0);
    bytes[0] = 1;
    bytes[2] = 'A';
    // The name field spans offsets 2 to 21. 'A' and nineteen 'x' fill all 20 bytes, so the length
    // must come from the field size and not from a terminator.
    for (std::size_t i = 3; i < 22; ++i) {
        bytes[i] = 'x';
    }
    PlayerRecord player;
    // One byte short is refused, and the handle stays 0 although byte 0 holds 1.
    EXPECT_FALSE(player.Decode(bytes.data(), bytes.size() - 1));
    EXPECT_EQ(player.GetHandle(), 0);
    ASSERT_TRUE(player.Decode(bytes.data(), bytes.size()));
    EXPECT_EQ(player.GetName().size(), 20u) << "a full name field has no terminator";

    std::vector<std::uint8_t> mobBytes(MobRecord::kSize, 0);
    mobBytes[3] = 0x64;
    mobBytes[14] = 1;
    std::memcpy(mobBytes.data() + 15, "Rou", 3);
    mobBytes[146] = 4;
    MobRecord mob;
    EXPECT_FALSE(mob.Decode(mobBytes.data(), 148));
    ASSERT_TRUE(mob.Decode(mobBytes.data(), mobBytes.size()));
    EXPECT_EQ(mob.GetMobId(), 0x64);
    EXPECT_EQ(mob.GetMapName(), "Rou");
    EXPECT_EQ(mob.GetIdleVariant(), 4);

    std::vector<std::uint8_t> objectBytes(ObjectMobRecord::kSize, 0);
    // The scale is stored low byte first: 0xE8 and 0x03 make 0x03E8, which is 1000.
    objectBytes[46] = 0xE8;
    objectBytes[47] = 0x03;
    ObjectMobRecord object;
    EXPECT_FALSE(object.Decode(nullptr, 48));
    ASSERT_TRUE(object.Decode(objectBytes.data(), objectBytes.size()));
    EXPECT_EQ(object.GetScale(), 1000);
    std::uint8_t bits[99] = {};
    // Bit 10 lies in byte 10 / 8 = 1 at position 10 % 8 = 2, whose mask is 0x4.
    bits[1] = 0x4;
    EXPECT_TRUE(IsAbStateBitSet(bits, 10));
    EXPECT_FALSE(IsAbStateBitSet(bits, 11));
    // 99 bytes hold bits 0 to 791, so 792 is the first index past the end and must answer false.
    EXPECT_FALSE(IsAbStateBitSet(bits, 792));
}

} // namespace
