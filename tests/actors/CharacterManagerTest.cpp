/*
 * Feeds a CharacterManager hand-built record bytes and list messages, then checks which actors
 * exist, how they are found, and when their models load or they disappear. A shared fixture gives
 * each test a fresh manager that already holds the main character, so expected counts start at
 * one. Tests create actors from records, step time with Update and compare the character list, the
 * handle and name lookups and the two pending-load queues. Some state lives outside the manager,
 * in the main character pointer, the field scene, the quest marker finder, the stale flag and the
 * shader factory, so tests and teardown put much of it back.
 */
#include "actors/CharacterManager.h"
#include "actors/ActorModelCache.h"
#include "actors/CarToonShader.h"
#include "actors/Mover.h"
#include "actors/Pet.h"
#include "data/AccountCharData.h"
#include "engine/core/NiShaderFactory.h"
#include "tests/actors/CharTestSupport.h"
#include "tests/actors/ToonShadingSupport.h"
#include "world/FieldScene.h"
#include "world/WdFadeNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Writes "ResChar\<folder>\<folder>.kfm" over a one-node model with an idle clip, the
// files a mob's actor is read from.
void WriteCharManagerMobModel(const TestDataRoot& root, const std::string& folder) {
    WriteCharOneClipModel(root, "ResChar/" + folder, folder + ".kfm", false);
}

// A list message: count byte and the records back to back.
template <class Record>
std::vector<std::uint8_t> CharManagerList(const std::vector<Record>& records) {
    // The braces make a vector of one element that holds the count; parentheses would make that
    // many zero bytes. The count is cut to one byte, so a list must stay at 255 records or fewer
    // to describe itself correctly.
    std::vector<std::uint8_t> body{static_cast<std::uint8_t>(records.size())};
    for (const Record& record : records) {
        // The finished body is 1 + n * kSize bytes long. The list tests depend on this exact size
        // when they cut or add one byte.
        body.insert(body.end(), record.Bytes(), record.Bytes() + Record::kSize);
    }
    return body;
}

// Builds a record in which little more than the handle and the id is set; the other bytes stay as
// the record's constructor left them. The handle is low byte first at offset 0 for all types,
// while the id's offset and width depend on the type, hence the compile-time branches.
template <class Record> Record CharManagerRecord(std::uint16_t handle, std::uint32_t id) {
    Record record;
    std::uint8_t* bytes = record.MutableBytes();
    bytes[0] = static_cast<std::uint8_t>(handle);
    bytes[1] = static_cast<std::uint8_t>(handle >> 8);
    if constexpr (std::is_same_v<Record, MobRecord>) {
        // Just the low 16 bits of the id are stored, so 0xFFFF survives whole, while any higher
        // bits of a larger id would be lost.
        bytes[3] = static_cast<std::uint8_t>(id);
        bytes[4] = static_cast<std::uint8_t>(id >> 8);
        bytes[14] = 2; // no extra field
    } else if constexpr (std::is_same_v<Record, ObjectMobRecord>) {
        bytes[2] = static_cast<std::uint8_t>(id);
        bytes[3] = static_cast<std::uint8_t>(id >> 8);
        // Low byte first, D0 07 reads as 0x07D0 = 2000, which the object mob test expects to
        // become a node scale of 2.0.
        bytes[46] = 0xD0; // scale 2000 thousandths
        bytes[47] = 0x07;
        // Copies the 14 letters without a closing zero, filling bytes 14 to 27. Where the name
        // ends for a reader therefore depends on what the constructor left in byte 28.
        std::memcpy(bytes + 14, "GateOfTheNorth", 14);
    } else {
        // Movers and pets take a four-byte id here, copied in the host's byte order because offset
        // 2 need not be aligned for a 32-bit write. On a little-endian host a mover's 0xFFFF
        // becomes FF FF 00 00, and a pet's 0xFFFFFFFF fills all four bytes.
        std::memcpy(bytes + 2, &id, 4);
    }
    return record;
}

// Owns the tables, the model cache and the manager, and builds them in that order for each test.
// Teardown releases them in reverse, so the manager and its actors go while the cache and the
// tables still exist.
class CharacterManagerTest : public CharEngineTest {
protected:
    void SetUp() override {
        CharEngineTest::SetUp();
        // The tables come first because the model folders are written below their root directory,
        // and those files must be there before a mob is created.
        m_pkTables = std::make_unique<CharTestTables>();
        WriteCharManagerMobModel(m_pkTables->Root(), "Wolf");
        WriteCharManagerMobModel(m_pkTables->Root(), "Herb");
        WriteCharManagerMobModel(m_pkTables->Root(), "Keeper");
        m_pkCache = std::make_unique<ActorModelCache>();
        m_pkManager = std::make_unique<CharacterManager>();
        // A failed assertion here makes GoogleTest skip the test body but still run TearDown, so
        // the tests can rely on a main character being present.
        ASSERT_TRUE(m_pkManager->CreateMainChar());
    }
    void TearDown() override {
        // Destroying the manager first lets the next two checks prove that it cleared the global
        // main character pointer and took its actors' nodes out of the scene.
        m_pkManager.reset();
        EXPECT_EQ(g_pkMainChar, nullptr);
        // The character root may not exist if nothing needed it; that counts as zero children, not
        // as a failure.
        EXPECT_EQ(FieldScene::Instance().GetCharRoot()
                      ? FieldScene::Instance().GetCharRoot()->GetChildCount()
                      : 0u,
                  0u);
        FieldScene::Instance().ClearCharNodes();
        m_pkCache.reset();
        m_pkTables.reset();
        CharEngineTest::TearDown();
    }
    CharacterManager& Manager() { return *m_pkManager; }

    std::unique_ptr<CharTestTables> m_pkTables;
    std::unique_ptr<ActorModelCache> m_pkCache;
    std::unique_ptr<CharacterManager> m_pkManager;
};

TEST_F(CharacterManagerTest, TheMainCharacterComesFirstAndOutlivesRemoveAll) {
    ASSERT_NE(g_pkMainChar, nullptr);
    EXPECT_EQ(Manager().GetCharList().front(), g_pkMainChar);
    EXPECT_TRUE(g_pkMainChar->IsNeverCulled());
    // The main character's node is not registered with the field scene as other players' nodes
    // are, yet the manager's lookup by node must still find it.
    EXPECT_FALSE(FieldScene::Instance().HasChar(g_pkMainChar->GetRootNode()));
    EXPECT_EQ(Manager().FindByNode(g_pkMainChar->GetRootNode()), g_pkMainChar);

    ASSERT_NE(Manager().CreatePlayer(CharTestPlayerRecord(5, "Ann")), nullptr);
    ASSERT_NE(Manager().CreateMobFromRecord(CharManagerRecord<MobRecord>(6, MOB_WOLF)), nullptr);
    // No actor has handle 9, so the check after RemoveAll shows that the marks themselves are
    // cleared, not merely those of the actors it removed.
    Manager().MarkForDeletion(9);
    Manager().RemoveAll();
    EXPECT_EQ(Manager().GetCharCount(), 1u);
    EXPECT_EQ(Manager().GetCharList().front(), g_pkMainChar);
    EXPECT_EQ(Manager().GetPendingLoadCount(), 0u);
    EXPECT_FALSE(Manager().IsMarkedForDeletion(9));

    // Unlike RemoveAll, this also releases the main character and clears the global pointer.
    // Teardown then destroys a manager that is already empty, which has to work too.
    Manager().ReleaseAll();
    EXPECT_EQ(g_pkMainChar, nullptr);
    EXPECT_EQ(Manager().GetCharCount(), 0u);
}

TEST_F(CharacterManagerTest, APlayerAnnouncedAgainMovesOrIsReplacedByName) {
    Char* ann = Manager().CreatePlayer(CharTestPlayerRecord(5, "Ann", 1, 100, 200));
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(Manager().FindByHandle(5), ann);
    EXPECT_EQ(Manager().FindByName("Ann"), ann);
    EXPECT_TRUE(FieldScene::Instance().HasChar(ann->GetRootNode()));
    EXPECT_EQ(*ann->GetNodePosition(), NiPoint3(100, 200, 0));
    EXPECT_EQ(Manager().GetPendingLoadCount(), 1u);

    // Same handle and name: the same actor moves and queues one more load.
    Manager().MarkForDeletion(5);
    // Getting the same pointer back matters: other code may hold the actor, so a repeated
    // announcement must update it in place. The pending count rises to 2 because the second
    // announcement adds an entry for the same actor.
    EXPECT_EQ(Manager().CreatePlayer(CharTestPlayerRecord(5, "Ann", 1, 300, 400)), ann);
    EXPECT_EQ(*ann->GetNodePosition(), NiPoint3(300, 400, 0));
    EXPECT_TRUE(ann->GetAppearFlag());
    EXPECT_EQ(Manager().GetPendingLoadCount(), 2u);
    EXPECT_FALSE(Manager().IsMarkedForDeletion(5)) << "announced again before the update";
    // Had the deletion mark outlived the second announcement, this update would remove Ann;
    // finding her under handle 5 afterwards proves that it did not.
    Manager().Update(1.0f);
    EXPECT_EQ(Manager().FindByHandle(5), ann);

    // Another name under the handle: a new actor replaces the old one.
    Char* bob = Manager().CreatePlayer(CharTestPlayerRecord(5, "Bob"));
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(Manager().FindByHandle(5), bob);
    EXPECT_EQ(Manager().FindByName("Ann"), nullptr);
    // Two means the main character and Bob; Ann must be gone from the list as well as from the
    // name lookup.
    EXPECT_EQ(Manager().GetCharCount(), 2u);

    // A record whose appearance disagrees with its class byte makes nothing.
    PlayerRecord bad = CharTestPlayerRecord(8, "Cid");
    bad.MutableBytes()[32] = 6;
    // The refusal must leave no trace: handle 8 is not found and the count stays at 2.
    EXPECT_EQ(Manager().CreatePlayer(bad), nullptr);
    EXPECT_EQ(Manager().FindByHandle(8), nullptr);
    EXPECT_EQ(Manager().GetCharCount(), 2u);
}

TEST_F(CharacterManagerTest, QueuedPlayerModelsLoadOneEverySecondUpdate) {
    const auto body =
        CharManagerList<PlayerRecord>({CharTestPlayerRecord(1, "A"), CharTestPlayerRecord(2, "B"),
                                       CharTestPlayerRecord(3, "C"), CharTestPlayerRecord(4, "D")});
    ASSERT_TRUE(Manager().CreatePlayers(body.data(), body.size()));
    ASSERT_EQ(Manager().GetPendingLoadCount(), 4u);
    // A player removed before its load leaves no entry behind.
    const std::uint16_t gone = 2;
    // Takes one of the four queued players away, so the updates below start with three entries.
    ASSERT_TRUE(Manager().RemoveByHandle(&gone));
    EXPECT_EQ(Manager().FindPendingLoad(2), nullptr);
    ASSERT_NE(Manager().FindPendingLoad(3), nullptr);

    std::vector<std::size_t> left;
    for (int update = 1; update <= 6; ++update) {
        Manager().Update(static_cast<float>(update));
        left.push_back(Manager().GetPendingLoadCount());
    }
    // The three entries go at updates 2, 4 and 6, and the odd updates load nothing. The sequence
    // relies on the fixture's new manager, whose pacing counter is 1 after its first update.
    EXPECT_EQ(left, (std::vector<std::size_t>{3, 2, 2, 1, 1, 0}));

    // LoadPendingNow takes an entry out of turn, once.
    Char* late = Manager().CreatePlayer(CharTestPlayerRecord(7, "Late"));
    // The queue is empty before Late is added, so the first call takes the sole entry. The second
    // finds nothing and returns false instead of loading the model again.
    EXPECT_TRUE(Manager().LoadPendingNow(late));
    EXPECT_FALSE(Manager().LoadPendingNow(late));
    EXPECT_EQ(Manager().GetPendingLoadCount(), 0u);
}

TEST_F(CharacterManagerTest, PacedMobsStandAtOnceAndTakeTheirModelsFourAnUpdate) {
    std::vector<MobRecord> records;
    // Handles 10 to 18 make nine wolves; with the archer below that is ten records, and eleven
    // characters once the main character is counted.
    for (std::uint16_t handle = 10; handle < 19; ++handle) {
        records.push_back(CharManagerRecord<MobRecord>(handle, MOB_WOLF));
    }
    records.push_back(CharManagerRecord<MobRecord>(19, MOB_ARCHER)); // its model is missing
    const auto body = CharManagerList<MobRecord>(records);
    ASSERT_TRUE(Manager().CreateMobsPaced(body.data(), body.size()));
    EXPECT_EQ(Manager().GetCharCount(), 11u);
    EXPECT_EQ(Manager().GetPendingMobLoadCount(), 10u);
    Char* first = Manager().FindByHandle(10);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetActorManager(), nullptr) << "no model in the message's frame";
    // One removed while it waits takes its entry along.
    const std::uint16_t gone = 11;
    ASSERT_TRUE(Manager().RemoveByHandle(&gone));
    EXPECT_EQ(Manager().GetPendingMobLoadCount(), 9u);

    std::vector<std::size_t> left;
    for (int update = 1; update <= 3; ++update) {
        Manager().Update(static_cast<float>(update));
        left.push_back(Manager().GetPendingMobLoadCount());
    }
    // Nine entries remain after the removal: 9 - 4 = 5, 5 - 4 = 1, then the last one. Unlike the
    // player queue, this one moves on at every update here.
    EXPECT_EQ(left, (std::vector<std::size_t>{5, 1, 0}));
    EXPECT_NE(first->GetActorManager(), nullptr);
    EXPECT_EQ(Manager().FindByHandle(19), nullptr) << "a mob without a model goes at its load";
    // Eleven characters, less the wolf removed while waiting and the archer whose load failed,
    // leaves the main character and eight wolves.
    EXPECT_EQ(Manager().GetCharCount(), 9u);
}

TEST_F(CharacterManagerTest, ThePacingCounterWrapsAfterAThousand) {
    // The assertion inside the loop stops at the first wrong value instead of reporting up to a
    // thousand failures.
    for (int i = 1; i <= 1000; ++i) {
        Manager().Update(0.0f);
        ASSERT_EQ(Manager().GetLoadPacing(), i);
    }
    // The counter does reach 1000; the 1001st update is the one that brings it back to 0.
    Manager().Update(0.0f);
    EXPECT_EQ(Manager().GetLoadPacing(), 0);
}

TEST_F(CharacterManagerTest, ListMessagesMustHoldExactlyTheirRecords) {
    const auto players =
        CharManagerList<PlayerRecord>({CharTestPlayerRecord(1, "A"), CharTestPlayerRecord(2, "B")});
    // The unusable id sits between two good records, so the case shows what happens both before
    // and after the failure.
    const auto mobs = CharManagerList<MobRecord>({CharManagerRecord<MobRecord>(11, MOB_WOLF),
                                                  CharManagerRecord<MobRecord>(12, 0xFFFF),
                                                  CharManagerRecord<MobRecord>(13, MOB_WOLF)});
    const auto movers = CharManagerList<MoverRecord>({CharManagerRecord<MoverRecord>(21, 0xFFFF)});
    const auto pets = CharManagerList<PetRecord>({CharManagerRecord<PetRecord>(31, 0xFFFFFFFF)});
    using Create = bool (CharacterManager::*)(const std::uint8_t*, std::size_t);
    // Each row pairs a list method with a body, the expected return value and the handles that
    // must exist afterwards. The small lambdas run at once and return an altered copy, leaving the
    // shared player list intact for the other rows.
    const struct {
        const char* name;
        Create create;
        std::vector<std::uint8_t> body;
        bool result;
        std::vector<std::uint16_t> made;
    } cases[] = {
        {"players", &CharacterManager::CreatePlayers, players, true, {1, 2}},
        {"players one byte short",
         &CharacterManager::CreatePlayers,
         {players.begin(), players.end() - 1},
         false,
         {}},
        {"players count too high",
         &CharacterManager::CreatePlayers,
         [&] {
             // Claims three records while the bytes hold two, so the size check must fail before
             // any player is made.
             auto b = players;
             b[0] = 3;
             return b;
         }(),
         false,
         {}},
        {"players one byte over",
         &CharacterManager::CreatePlayers,
         [&] {
             auto b = players;
             b.push_back(0);
             return b;
         }(),
         false,
         {}},
        {"no body", &CharacterManager::CreatePlayers, {}, false, {}},
        {"no records", &CharacterManager::CreateMobs, {0}, true, {}},
        {"mobs stop at a none id", &CharacterManager::CreateMobs, mobs, false, {11}},
        {"mover none id", &CharacterManager::CreateMovers, movers, false, {}},
        {"pet none id", &CharacterManager::CreatePets, pets, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Calls through the member pointer. For the row without a body the vector is empty, so
        // data() may be null and the length is 0; the method must return false without reading a
        // count byte.
        EXPECT_EQ((Manager().*c.create)(c.body.data(), c.body.size()), c.result);
        // The leading 1 is the main character. For the mob list with a bad id, handle 11 stays
        // although the call returns false: earlier records are not undone, and handle 13 after the
        // bad one is never made.
        EXPECT_EQ(Manager().GetCharCount(), 1 + c.made.size());
        for (std::uint16_t handle : c.made) {
            EXPECT_NE(Manager().FindByHandle(handle), nullptr) << handle;
        }
        // Empties the manager between rows, because the rows reuse handles and a leftover actor
        // would upset the next count.
        Manager().RemoveAll();
    }
}

TEST_F(CharacterManagerTest, MobsReplaceAFadingActorAndFadedActorsGoAtTheUpdate) {
    MobRecord record = CharManagerRecord<MobRecord>(40, MOB_WOLF);
    // The direction byte counts in steps of two degrees, so 45 gives 90 degrees and a facing of
    // (1, 0).
    record.MutableBytes()[13] = 45; // 90 degrees
    record.MutableBytes()[147] = 7; // team
    Char* wolf = Manager().CreateMobFromRecord(record);
    ASSERT_NE(wolf, nullptr);
    EXPECT_NEAR(wolf->GetFacing().x, 1.0f, 1e-5f);
    EXPECT_NEAR(wolf->GetFacing().y, 0.0f, 1e-5f);
    EXPECT_EQ(wolf->GetTeam(), 7);
    EXPECT_NE(wolf->GetActorManager(), nullptr);
    EXPECT_EQ(Manager().FindMobHandleById(MOB_WOLF), 40);
    EXPECT_EQ(Manager().FindByNode(wolf->GetRootNode()), wolf);
    Manager().Update(0.0f);

    Manager().BeginFadeOutRemoval(wolf);
    EXPECT_TRUE(Manager().IsFadingOut(40));
    // Announcing the handle during the fade drops the old wolf at once, so the count stays at two.
    // The handle must also leave the fading set, or the new wolf would be taken for one that is on
    // its way out.
    Char* again = Manager().CreateMobFromRecord(record);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(Manager().IsFadingOut(40)) << "the fading handle is forgotten";
    EXPECT_EQ(Manager().GetCharCount(), 2u);

    // The fade runs two seconds; the fade node sees its end at the update after the one
    // that passed it. Each frame the field scene's character pass advances the chars'
    // nodes after the manager's update, so the actor goes at the manager's next update.
    const auto frame = [this](float time) {
        // The manager runs before the nodes advance, as in a real frame. Swapping the two steps
        // would let the manager see the end of the fade one frame earlier and break the timings
        // below.
        Manager().Update(time);
        for (Char* actor : Manager().GetCharList()) {
            actor->SetEffectRoot(FieldScene::Instance().GetCharRoot());
        }
    };
    // Sets the clock to 1.0 before the fade begins, so two seconds end at 3.0. The frame at 3.5 is
    // the first past that, the fade node sees it during 4.0 after the manager has already run, and
    // the actor therefore goes at 4.1.
    frame(1.0f);
    Manager().BeginFadeOutRemoval(again);
    frame(2.0f);
    frame(3.5f);
    EXPECT_EQ(Manager().FindByHandle(40), again);
    EXPECT_TRUE(Manager().IsFadingOut(40));
    frame(4.0f);
    EXPECT_EQ(Manager().FindByHandle(40), again) << "the fade has just seen its end";
    frame(4.1f);
    EXPECT_EQ(Manager().FindByHandle(40), nullptr);
    EXPECT_FALSE(Manager().IsFadingOut(40));
    EXPECT_FALSE(Manager().IsMarkedForDeletion(40));
    EXPECT_EQ(Manager().GetCharCount(), 1u);

    // A mob without model or MobInfo row is not made, and nothing is registered.
    EXPECT_EQ(Manager().CreateMobFromRecord(CharManagerRecord<MobRecord>(41, MOB_NOVIEW)), nullptr);
    EXPECT_EQ(Manager().CreateMobFromRecord(CharManagerRecord<MobRecord>(41, 999)), nullptr);
    // Both failed attempts used handle 41, so a registration left by either one would show up
    // here.
    EXPECT_EQ(Manager().FindByHandle(41), nullptr);
    EXPECT_EQ(Manager().GetCharCount(), 1u);
}

TEST_F(CharacterManagerTest, ObjectMobsAreAlwaysShownScaledAndNamed) {
    ObjectMobRecord record = CharManagerRecord<ObjectMobRecord>(50, MOB_WOLF);
    Char* gate = Manager().CreateObjectMob(record);
    ASSERT_NE(gate, nullptr);
    // An object mob must be flagged as shown and also have a root node that is not culled; the two
    // are checked apart because they are separate states.
    EXPECT_TRUE(gate->IsAlwaysShown());
    EXPECT_FALSE(gate->GetRootNode()->GetAppCulled());
    EXPECT_FLOAT_EQ(gate->GetRootNode()->GetScale(), 2.0f);
    EXPECT_STREQ(gate->GetObjectName(), "GateOfTheNorth");
    // Direction 0 turns a half turn more: 90 x 2 degrees.
    EXPECT_NEAR(gate->GetFacing().y, -1.0f, 1e-5f);
    EXPECT_EQ(Manager().CreateObjectMob(CharManagerRecord<ObjectMobRecord>(51, 0xFFFF)), nullptr);
}

TEST_F(CharacterManagerTest, ARecordNeverReplacesTheLocalPlayer) {
    // Gives the main character handle 60 directly, without going through the manager's create
    // methods, which is why the handle map does not know it.
    ASSERT_TRUE(g_pkMainChar->InitFromMobInfo(MOB_WOLF, 60));
    MainChar* main = g_pkMainChar;
    EXPECT_EQ(Manager().FindByHandle(60), main) << "found though the handle map lacks it";
    // A different name under a used handle normally replaces the old actor, as Bob replaces Ann.
    // Here the holder is the local player, so the player, mob and pet paths must each refuse and
    // return null.
    EXPECT_EQ(Manager().CreatePlayer(CharTestPlayerRecord(60, "Intruder")), nullptr);
    EXPECT_EQ(Manager().CreateMobFromRecord(CharManagerRecord<MobRecord>(60, MOB_WOLF)), nullptr);
    EXPECT_EQ(Manager().CreatePetFromRecord(CharManagerRecord<PetRecord>(60, 3)), nullptr);
    EXPECT_EQ(g_pkMainChar, main);
    EXPECT_EQ(Manager().GetCharCount(), 1u);
}

TEST_F(CharacterManagerTest, RemovalsForgetTheActorEverywhere) {
    Char* ann = Manager().CreatePlayer(CharTestPlayerRecord(5, "Ann", 1, 10, 0));
    Char* far = Manager().CreatePlayer(CharTestPlayerRecord(6, "Far", 1, 500, 0));
    ASSERT_TRUE(ann && far);
    // Targeting Ann creates a reference outside the manager's own lists. After her removal the
    // target handle must read 0xFFFF, or the main character would keep pointing at a deleted
    // actor.
    g_pkMainChar->SetTarget(ann);
    const std::uint16_t handle = 5;
    EXPECT_TRUE(Manager().RemoveByHandle(&handle));
    EXPECT_FALSE(Manager().RemoveByHandle(&handle));
    EXPECT_EQ(g_pkMainChar->GetTargetHandle(), 0xFFFF);
    EXPECT_EQ(Manager().Contains(ann), nullptr);
    EXPECT_EQ(Manager().FindPendingLoad(5), nullptr);
    EXPECT_EQ(Manager().FindByName("Ann"), nullptr);
    // Removing null has to be harmless.
    Manager().RemoveChar(nullptr);

    // Beyond the view distance (strictly) is removed.
    g_pkMainChar->SetViewDistance(490);
    Char* edge = Manager().CreatePlayer(CharTestPlayerRecord(7, "Edge", 1, 490, 0));
    Manager().RemoveFarChars();
    EXPECT_EQ(Manager().Contains(far), nullptr);
    EXPECT_EQ(Manager().Contains(edge), edge);

    // The initialiser fills the bytes after the name with zeros, so all 20 bytes of the key are
    // defined however many of them a lookup compares.
    char key[20] = "Edge";
    EXPECT_EQ(Manager().FindByNameKey(key), edge);
    EXPECT_EQ(Manager().FindPlayerByName(key), edge);
    EXPECT_EQ(Manager().FindPlayerByNameText(nullptr), nullptr);
    EXPECT_EQ(Manager().FindByName(nullptr), nullptr);

    // Hiding others keeps the main character and NPCs only.
    Char* keeper = Manager().CreateMobFromRecord(CharManagerRecord<MobRecord>(8, MOB_NPC));
    ASSERT_NE(keeper, nullptr);
    // Checks the premise first: if the keeper were not an NPC, its survival below would prove
    // nothing about the rule.
    ASSERT_TRUE(keeper->IsNpc());
    Manager().RemoveNonNpcs();
    EXPECT_EQ(Manager().FindByHandle(7), nullptr);
    EXPECT_EQ(Manager().FindByHandle(8), keeper);
    EXPECT_EQ(Manager().GetCharCount(), 2u);
}

TEST_F(CharacterManagerTest, ToonShadingSwitchesTheOutlineButSkipsGatheringObjects) {
    ToonShadingFactory factory(kToonAllShaders);
    Char* wolf = Manager().CreateMobFromRecord(CharManagerRecord<MobRecord>(10, MOB_WOLF));
    Char* herb = Manager().CreateMobFromRecord(CharManagerRecord<MobRecord>(11, MOB_HERB));
    ASSERT_TRUE(wolf && herb);
    ASSERT_TRUE(herb->IsGatherObject());
    NiPointer<NiTriShape> wolfSkin = MakeToonGeometry("wolf", true, TOON_BASE);
    NiPointer<NiTriShape> herbSkin = MakeToonGeometry("herb", true, TOON_BASE);
    // Hangs a skin shape below each actor so that the shading pass has geometry to reach and the
    // test has a shader name to read.
    wolf->GetNodeB()->AttachChild(wolfSkin);
    herb->GetNodeB()->AttachChild(herbSkin);

    // On, off and on again: the last row shows that the outline returns after being switched off,
    // not just that the first switch works.
    const struct {
        bool outline;
        const char* wolfShader;
    } cases[] = {{true, "FxSkinningBaseMapWithOutLine"},
                 {false, "FxSkinningBaseMap"},
                 {true, "FxSkinningBaseMapWithOutLine"}};
    for (const auto& c : cases) {
        Manager().ApplyToonShading(c.outline);
        EXPECT_EQ(CarToonShader::GetInstance().IsOutline(), c.outline);
        EXPECT_EQ(ToonShaderName(wolfSkin), c.wolfShader) << c.outline;
        // An empty name means that no toon shader was put on the herb's skin in either mode.
        EXPECT_EQ(ToonShaderName(herbSkin), "") << "a gathering object keeps its shading";
    }
    // Leaves no shader factory installed for the tests that follow.
    NiShaderFactory::SetShaderFactory(nullptr);
}

// A loaded NPC model marks the quest markers stale; the next step has every NPC (and only
// NPCs) ask the quest manager for its marker and hang the marker above its head; then the
// marks are fresh until a quest change marks them stale again.
TEST_F(CharacterManagerTest, NpcsChooseTheirQuestMarkersWhileTheMarksAreStale) {
    // The account data is a singleton shared between tests, so the level is saved here and put
    // back at the end.
    const std::uint8_t oldLevel = AccountCharData::Instance().GetLevel();
    AccountCharData::Instance().SetLevel(36);
    int quest = 0;
    std::vector<std::uint16_t> asked;
    // Replaces the quest lookup with a stub that records each mob id it is asked about and returns
    // a fixed choice. The kind 4 and level 30 checked on the marker come from here.
    QuestMarkerHolder::GetFinder() = [&](std::uint16_t mobId, std::int32_t, std::int32_t, std::int32_t) {
        asked.push_back(mobId);
        return QuestMarkerHolder::Choice{4, &quest, 30};
    };
    // Starts from fresh marks, so the stale flag seen after the two creations must have been
    // raised by them.
    Char::SetQuestMarksStale(false);
    Char* wolf = Manager().CreateMobFromRecord(CharManagerRecord<MobRecord>(10, MOB_WOLF));
    Char* keeper = Manager().CreateMobFromRecord(CharManagerRecord<MobRecord>(11, MOB_NPC));
    ASSERT_TRUE(wolf && keeper && keeper->GetRootNode());
    EXPECT_TRUE(Char::AreQuestMarksStale()) << "the NPC's model load asks for new marks";

    Manager().Update(1.0f);
    // One entry with the keeper's id proves two things: the NPC asked once, and the wolf did not
    // ask at all.
    EXPECT_EQ(asked, (std::vector<std::uint16_t>{MOB_NPC}));
    EXPECT_FALSE(Char::AreQuestMarksStale());
    ASSERT_NE(keeper->GetQuestMarker(), nullptr);
    EXPECT_EQ(keeper->GetQuestMarker()->GetKind(), 4);
    EXPECT_EQ(keeper->GetQuestMarker()->GetLevel(), 30);
    EXPECT_TRUE(keeper->IsQuestMarkerAnimated());
    EXPECT_EQ(keeper->GetQuestMarkerNode()->GetParent(), keeper->GetRootNode());
    EXPECT_EQ(wolf->GetQuestMarkerNode(), nullptr) << "a monster has no marker";

    Manager().Update(2.0f);
    EXPECT_EQ(asked.size(), 1u) << "fresh marks are not chosen again";
    // Stands in for a quest change; the next update must ask once more, taking the total from 1 to
    // 2.
    Char::SetQuestMarksStale(true);
    Manager().Update(3.0f);
    EXPECT_EQ(asked.size(), 2u);

    // The finder holds references to the local variables quest and asked, so it must be cleared
    // before they go out of scope, or a later update would use dead storage.
    QuestMarkerHolder::GetFinder() = nullptr;
    AccountCharData::Instance().SetLevel(oldLevel);
}

} // namespace
