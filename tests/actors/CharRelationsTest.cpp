// How one char stands to another (relation codes), the targeting and resting tests, the
// sight range and the gathering cursor.

#include "actors/MainChar.h"
#include "actors/Pet.h"
#include "tests/actors/CharTestSupport.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

// Mob ids of this file's MobInfo table, by what their rows say.
enum RelationMob : std::uint16_t {
    // The ids need to be distinct, and each one needs its row in SetUp. The tests pass 999 as the
    // id without a row, so 999 has to stay out of this table.
    REL_WOLF = 300,       // a plain hostile mob
    REL_NPC_KIND2 = 301,  // NPC, NPC kind 2
    REL_NPC = 302,        // NPC, NPC kind 0
    REL_TYPE24 = 303,
    REL_TYPE25 = 304,
    REL_TYPE27 = 305,
    REL_TYPE12 = 306,     // not targetable
    REL_TYPE17 = 307,     // a metamorphosis form: may target nothing
    REL_TYPE30 = 308,
    REL_ORE = 310,        // gathering types 8, 9, 10, 21, 22
    REL_HERB = 311,
    REL_WOOD = 312,
    REL_TYPE21 = 313,
    REL_TYPE22 = 314,
};

// Takes the shared mob row and overwrites one byte, offset 103, with the NPC kind. Only
// REL_NPC_KIND2 passes a kind other than 0.
ZrnRowBuilder RelationMobRow(std::uint16_t id, bool npc, std::int32_t type, std::uint8_t npcKind = 0) {
    ZrnRowBuilder row = CharTestMobRow(id, "Mob", "Mob", 1, npc, type, 1000);
    row.U8(103, npcKind);
    return row;
}

// A mob whose id has no MobInfo row.
class RowlessMob : public Char {
public:
    // Sets the type and handle directly, because InitFromMobInfo fails without a row. Player type
    // 0 marks the char as a mob.
    explicit RowlessMob(std::uint16_t handle) {
        m_ucPlayerType = 0;
        m_usHandle = handle;
    }
};

// Each test gets a fresh main character in guild 77 and a loaded MobInfo table. Outside facts such
// as grouping, guild wars and handle guilds come from the Char services, which a test fills with
// lambdas when it needs them.
class CharRelationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_kTables.Write("MobInfo", MobInfoTab::kTableId,
                        {RelationMobRow(REL_WOLF, false, 1), RelationMobRow(REL_NPC_KIND2, true, 0, 2),
                         RelationMobRow(REL_NPC, true, 0), RelationMobRow(REL_TYPE24, false, 24),
                         RelationMobRow(REL_TYPE25, false, 25), RelationMobRow(REL_TYPE27, false, 27),
                         RelationMobRow(REL_TYPE12, false, 12), RelationMobRow(REL_TYPE17, false, 17),
                         RelationMobRow(REL_TYPE30, false, 30), RelationMobRow(REL_ORE, false, 8),
                         RelationMobRow(REL_HERB, false, 9), RelationMobRow(REL_WOOD, false, 10),
                         RelationMobRow(REL_TYPE21, false, 21), RelationMobRow(REL_TYPE22, false, 22)});
        // The old instance is released before the load, so lookups see the rows written above and
        // not those of an earlier test.
        MobInfoTab::ReleaseInstance();
        ASSERT_TRUE(MobInfoTab::Load("ResSystem\\MobInfo.zrn"));
        // The global points into the fixture, so TearDown has to clear it before the fixture is
        // destroyed.
        g_pkMainChar = &m_kMain;
        m_kMain.SetGuild(77, 0);
    }
    void TearDown() override {
        // The services hold lambdas that capture locals of the test body by reference. Clearing
        // them keeps a later test from calling into variables that are gone.
        Char::GetServices() = {};
        g_pkMainChar = nullptr;
    }
    // A mob of the id (a mob id without a row: a mob judged by the guild test alone).
    std::unique_ptr<Char> Mob(std::uint16_t id, std::uint16_t handle = 40) {
        // If the id has no row, this half-built char is dropped and a RowlessMob with the same
        // handle is returned instead, so callers get a usable mob either way.
        auto mob = std::make_unique<Char>();
        if (!mob->InitFromMobInfo(id, handle)) {
            return std::make_unique<RowlessMob>(handle);
        }
        return mob;
    }
    // Every player made here has handle 50. The tests tell players apart by name, which the
    // grouping service receives, and by guild.
    std::unique_ptr<Char> Player(const char* name, std::uint32_t guild = 0) {
        auto player = std::make_unique<Char>();
        const PlayerRecord record = CharTestPlayerRecord(50, name);
        // EXPECT and not ASSERT, since the ASSERT macros return without a value and so need a void
        // function.
        EXPECT_TRUE(player->InitFromPlayerRecord(&record));
        player->SetGuild(guild, 0);
        return player;
    }

    // Declared before m_kMain and therefore destroyed after it, so the tables outlive the main
    // character.
    CharTestTables m_kTables;
    MainChar m_kMain;
};

TEST_F(CharRelationsTest, MobsNpcsAndPetsByTheirRowsAndTheGuildMap) {
    std::set<std::uint16_t> alliedHandles = {41};
    // Writes guild 77, the player's own, for every handle but returns true only for 41. The wolf
    // with handle 40 must still come out as 3, which shows that the return value decides and not
    // the number written.
    Char::GetServices().m_kGuildOfHandle = [&](std::uint16_t handle, std::uint32_t& guild) {
        guild = 77;
        return alliedHandles.count(handle) != 0;
    };
    struct Case {
        std::uint16_t id, handle;
        std::int32_t relation;
    };
    const Case cases[] = {
        {REL_WOLF, 40, 3},      {REL_WOLF, 41, 1},  // the same guild as the player
        {REL_NPC_KIND2, 40, 2}, {REL_NPC, 40, 1},   {REL_TYPE24, 40, 1}, {REL_TYPE25, 40, 1},
        {REL_TYPE27, 40, 0},    {999, 40, 3},       {999, 41, 1}, // no row: the guild test alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " handle " + std::to_string(c.handle));
        EXPECT_EQ(m_kMain.GetRelation(Mob(c.id, c.handle).get()), c.relation);
    }
    EXPECT_EQ(m_kMain.GetRelation(nullptr), 0);
    EXPECT_EQ(m_kMain.GetRelation(&m_kMain), 0);
    Pet pet;
    pet.InitFromPetRecord(1, 60, "Pup");
    EXPECT_EQ(m_kMain.GetRelation(&pet), 9);
    // The same row gave 1 in the table above, so the mode byte alone turns the relation into 3.
    auto npcInMode5 = Mob(REL_NPC);
    npcInMode5->SetModeByte(5);
    EXPECT_EQ(m_kMain.GetRelation(npcInMode5.get()), 3) << "mode 5 is hostile before all";
}

// The lambdas read the locals by reference, so assigning to a local changes what the next
// GetRelation call sees.
TEST_F(CharRelationsTest, PlayersByFieldFlagsGroupingTeamsAndGuildWars) {
    std::set<std::string> group;
    std::uint8_t warKind = 0;
    std::set<std::uint32_t> warActive;
    bool ownGuild = true;
    Char::Services& services = Char::GetServices();
    services.m_kIsGrouped = [&](const char* name) { return group.count(name) != 0; };
    services.m_kGuildWarKind = [&] { return warKind; };
    services.m_kHasOwnGuild = [&] { return ownGuild; };
    // This and the next service read the same set, so a guild here is either both a war guild and
    // at active war, or neither.
    services.m_kIsWarActiveWith = [&](std::uint32_t guild) { return warActive.count(guild) != 0; };
    services.m_kIsWarGuild = [&](std::uint32_t guild) { return warActive.count(guild) != 0; };

    struct Case {
        const char* what;
        std::uint8_t flags;
        bool grouped;
        std::uint8_t warMapKind;
        std::uint32_t otherGuild;
        bool atWar; // the own guild's war with the other's is active
        std::int32_t relation;
    };
    // Example: with flags 1, grouped, no war map and guild 78, the result is 0 while the guilds
    // are at peace and 3 once they are at war. Being grouped therefore does not outweigh a guild
    // war.
    const Case cases[] = {
        {"peace", 0, false, 0, 0, false, 0},
        {"bit 1, not grouped", 2, false, 0, 0, false, 3},
        {"bit 1, grouped", 2, true, 0, 0, false, 0},
        {"bit 0, not grouped", 1, false, 0, 0, false, 3},
        {"bit 0, own guild on a war map", 1, false, 4, 77, false, 0},
        {"bit 0, other guild on a war map", 1, false, 4, 78, false, 3},
        {"bit 0, grouped on a war map at war", 1, true, 4, 78, true, 3},
        {"bit 0, grouped off the war map: the final guild test", 1, true, 0, 78, false, 0},
        {"bit 0, grouped off the war map, guilds at war", 1, true, 0, 78, true, 3},
        {"no flags, guilds at war", 0, false, 0, 78, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto other = Player("Other", c.otherGuild);
        // m_kMain and the captured locals live on from case to case, so every case has to set the
        // flags, group, war kind and active wars anew.
        m_kMain.SetFieldFlags(c.flags);
        group = c.grouped ? std::set<std::string>{"Other"} : std::set<std::string>{};
        warKind = c.warMapKind;
        warActive = c.atWar ? std::set<std::uint32_t>{c.otherGuild} : std::set<std::uint32_t>{};
        EXPECT_EQ(m_kMain.GetRelation(other.get()), c.relation);
    }

    // Without an own guild the final test is peace; a held kind-335 state is hostile.
    m_kMain.SetFieldFlags(0);
    // Guild 78 is at war as in the last case, which gave 3. Only the missing own guild brings the
    // result down to 0.
    ownGuild = false;
    warActive = {78};
    auto other = Player("Other", 78);
    EXPECT_EQ(m_kMain.GetRelation(other.get()), 0);
    other->ApplyAbStateKind(335, false, 1);
    EXPECT_EQ(m_kMain.GetRelation(other.get()), 3);
    // Takes back the count added above. If it stayed held, the state could decide the team checks
    // below.
    other->ApplyAbStateKind(335, true, -1);

    // Teams count with bit 2 when the player has a team.
    m_kMain.SetFieldFlags(4);
    // The guild service still reports no own guild, so the active war with 78 does not interfere:
    // teams 1 and 0 give 3, teams 1 and 1 give 0.
    m_kMain.SetTeam(1);
    other->SetTeam(0);
    EXPECT_EQ(m_kMain.GetRelation(other.get()), 3);
    other->SetTeam(1);
    EXPECT_EQ(m_kMain.GetRelation(other.get()), 0);
}

TEST_F(CharRelationsTest, TargetingRefusesDeadOrUntargetableMobsAndHeldLocks) {
    EXPECT_FALSE(m_kMain.CanTarget(nullptr));
    EXPECT_TRUE(m_kMain.CanTarget(Mob(REL_WOLF).get()));
    EXPECT_FALSE(m_kMain.CanTarget(Mob(REL_TYPE12).get()));
    EXPECT_FALSE(m_kMain.CanTarget(Mob(REL_TYPE27).get()));
    EXPECT_TRUE(m_kMain.CanTarget(Mob(999).get())) << "a mob without a row";
    // A type-17 form targets nothing.
    EXPECT_FALSE(Mob(REL_TYPE17)->CanTarget(Mob(REL_WOLF).get()));
    // A state table with a single entry: id 1 with key 392. AddAbState names the state by id only,
    // so the table has to be loaded first.
    AbStateDesc noTarget;
    noTarget.m_usId = 1;
    noTarget.m_usKey = 392;
    m_kTables.LoadAbStates({noTarget}, {});
    m_kMain.AddAbState(1, -1.0f, true);
    EXPECT_FALSE(m_kMain.CanTarget(Mob(REL_WOLF).get()));
    m_kMain.RemoveAbState(1, true);
    // The state is held by m_kMain, while the char asked below is a different player without it.
    m_kMain.ApplyAbStateKind(335, false, 1);
    EXPECT_FALSE(Player("Other")->CanTarget(Mob(REL_WOLF).get()))
        << "the local player's kind-335 state blocks every char's targeting";
    m_kMain.ApplyAbStateKind(335, true, -1);
    EXPECT_TRUE(m_kMain.CanTarget(Mob(REL_WOLF).get()));
}

// Locks are counted, and each is set and cleared on its own so that a failure points to one cause.
TEST_F(CharRelationsTest, ActingLocksRestingAndMobKinds) {
    EXPECT_TRUE(m_kMain.IsFreeToAct());
    m_kMain.ApplyAbStateKind(335, false, 1);
    m_kMain.ApplyAbStateKind(562, false, 1);
    // Kinds 335 and 562 were each raised by one and only 335 is lowered here, so one hold remains
    // and the char is still not free.
    m_kMain.ApplyAbStateKind(335, true, -1);
    EXPECT_FALSE(m_kMain.IsFreeToAct()) << "one of two untouchable states is still held";
    m_kMain.ApplyAbStateKind(562, true, -1);
    EXPECT_EQ(m_kMain.GetKind335Sum(), 0);
    m_kMain.SetMoveLockCount(1);
    EXPECT_FALSE(m_kMain.IsFreeToAct());
    m_kMain.SetMoveLockCount(0);
    m_kMain.SetActLockCount(1);
    EXPECT_FALSE(m_kMain.IsFreeToAct());
    m_kMain.SetActLockCount(0);
    EXPECT_TRUE(m_kMain.IsFreeToAct());

    EXPECT_TRUE(m_kMain.CanRest());
    m_kMain.SetInCombat(true);
    EXPECT_FALSE(m_kMain.CanRest());
    m_kMain.SetInCombat(false);

    struct Case {
        std::uint16_t id;
        std::int32_t cursor, special;
    };
    // The gathering types 8, 9, 10, 21 and 22 map to cursors 6, 5, 4, 8 and 7 and report no
    // special type. Types 17 and 30 do the reverse: cursor 0, with their own type returned as the
    // special one.
    for (const Case& c : {Case{REL_ORE, 6, 0}, Case{REL_HERB, 5, 0}, Case{REL_WOOD, 4, 0},
                          Case{REL_TYPE21, 8, 0}, Case{REL_TYPE22, 7, 0}, Case{REL_WOLF, 0, 0},
                          Case{REL_TYPE17, 0, 17}, Case{REL_TYPE30, 0, 30}, Case{999, 0, 0}}) {
        SCOPED_TRACE(c.id);
        const auto mob = Mob(c.id);
        EXPECT_EQ(Char::GetGatherCursorKind(mob.get()), c.cursor);
        EXPECT_EQ(mob->GetSpecialMobType(), c.special);
    }
    EXPECT_EQ(Char::GetGatherCursorKind(nullptr), 0);
    EXPECT_EQ(Char::GetGatherCursorKind(Player("Other").get()), 0);
}

TEST_F(CharRelationsTest, SightRangeIsStrictlyWithinFromTheViewCentre) {
    // Without a map the sight range is the default 1000.
    const float range = m_kMain.GetSightRange();
    // With the default of 1000, a point at 999 is inside and one at exactly 1000 is outside.
    EXPECT_TRUE(m_kMain.IsInSightRange(NiPoint3(range - 1.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(m_kMain.IsInSightRange(NiPoint3(range, 0.0f, 0.0f)));
    // 1000 + 499 = 1499 lies just inside the NPC's limit of 1500, though well beyond the player's
    // own range.
    EXPECT_TRUE(Mob(REL_NPC)->IsInSightRange(NiPoint3(range + 499.0f, 0.0f, 0.0f)))
        << "NPCs see 500 further";
}

} // namespace
