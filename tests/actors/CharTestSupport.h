#pragma once
// Fixtures of the actor tests: a private data root with the tables a Char reads (items,
// mobs, mob views, maps, skills, random idles, mob conditions, weapon attributes), each
// written by our table writer, and an animated model whose animation set names action
// codes, written by our KF and KFM writers.

#include "actors/ActionInfoSet.h"
#include "actors/ActorRecords.h"
#include "actors/Char.h"
#include "data/ActorTables.h"
#include "data/DataFileCheckList.h"
#include "data/ItemInfoTab.h"
#include "data/ItemTables.h"
#include "data/RowScanTables.h"
#include "data/SkillTables.h"
#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiBoneLODController.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiTransformController.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiStream.h"
#include "tests/support/TestDataRoot.h"
#include "tools/actionfile/ActionFileWriter.h"
#include "tools/kf/KfWriter.h"
#include "tools/kfm/KfmWriter.h"
#include "tools/zrn/AbStateTableWriter.h"
#include "tools/zrn/ZrnWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Item ids of the fixture and what they are.
enum CharTestItem : std::uint16_t {
    ITEM_SWORD = 10,     // class 1, one-handed, weapon class 1 -> kind 10
    ITEM_BOW = 11,       // class 2, two-handed, weapon class 3 -> kind 60
    ITEM_CLAW = 12,      // class 18, two-handed, weapon class 18 -> kind 90
    ITEM_HOE = 13,       // class 15 "Hoe"
    ITEM_TWO_SWORD = 14, // class 21, two-handed, weapon class 5 -> kind 20
    ITEM_SHIELD = 15,    // class 7, weapon class 2 (a bow-class off-hand)
    ITEM_ARMOUR = 16,    // class 6, armour type 4
    ITEM_BLADE = 17,     // class 19, two-handed
    ITEM_AXE = 18,       // class 15 "axe"
    ITEM_PICK = 19,      // class 15 "Pick"
    ITEM_UPPER = 20,     // class 2, two-handed bow whose weapon attributes play upper-body
};

// Mob ids of the fixture.
enum CharTestMob : std::uint16_t {
    MOB_WOLF = 100,   // level 12, size 2000, weapon class 3, armour 5, "Wolf"
    MOB_NPC = 101,    // NPC flag, view kind 5
    MOB_HERB = 102,   // type 9 (gathering)
    MOB_ARCHER = 103, // ranged view, type 11
    MOB_NOVIEW = 104, // MobInfo row without MobViewInfo row
    MOB_GAMBLE = 105, // NPC flag, type 23 (a gamble-house dice table)
};

constexpr std::uint16_t kCharTestSkill = 7; // range 120

inline std::vector<std::uint8_t> CharTestTable(std::uint32_t tableId,
                                               const std::vector<ZrnRowBuilder>& rows) {
    ZrnWriter writer(tableId);
    for (const ZrnRowBuilder& row : rows) {
        writer.AddRow(row);
    }
    return writer.Build();
}

inline ZrnRowBuilder CharTestItemRow(std::uint16_t id, const char* name, std::uint32_t itemClass,
                                     std::uint8_t twoHanded, std::uint32_t weaponClass,
                                     std::int32_t armour = 0) {
    ZrnRowBuilder row(260);
    row.U16(0, id).Text(2, 32, name).U32(102, itemClass).U8(122, twoHanded).U32(232, weaponClass)
        .I32(236, armour);
    return row;
}

inline ZrnRowBuilder CharTestMobRow(std::uint16_t id, const char* idName, const char* display,
                                    std::int32_t level, bool npc, std::int32_t type,
                                    std::uint32_t size) {
    ZrnRowBuilder row(120);
    row.U16(0, id).Text(2, 32, idName).Text(34, 32, display).I32(66, level).U32(70, 900)
        .U32(74, 40).U32(78, 90).U8(82, npc ? 1 : 0).U32(83, 1000).I32(87, 3).I32(91, 5)
        .I32(99, type).U32(104, size);
    return row;
}

inline ZrnRowBuilder CharTestViewRow(std::uint16_t id, const char* folder, std::uint16_t ranged,
                                     std::uint32_t kind) {
    ZrnRowBuilder row(200);
    row.U16(0, id).Text(34, 32, folder).U16(98, ranged).U32(170, kind);
    return row;
}

// The tables a Char reads, loaded from a private data root; released at the end.
class CharTestTables {
public:
    CharTestTables() : m_kRoot("actors_tables") {
        // Every load registers with the login's check list, which takes 49 in all.
        DataFileCheckList::Instance().Reset();
        Write("ItemInfo", ItemInfoTab::kTableId,
              {CharTestItemRow(ITEM_SWORD, "Sword", 1, 0, 1),
               CharTestItemRow(ITEM_BOW, "Bow", 2, 1, 3),
               CharTestItemRow(ITEM_CLAW, "Claw", 18, 1, 18),
               CharTestItemRow(ITEM_HOE, "Hoe", 15, 0, 0),
               CharTestItemRow(ITEM_TWO_SWORD, "GreatSword", 21, 1, 5),
               CharTestItemRow(ITEM_SHIELD, "Buckler", 7, 0, 2),
               CharTestItemRow(ITEM_ARMOUR, "Mail", 6, 0, 0, 4),
               CharTestItemRow(ITEM_BLADE, "Blade", 19, 1, 19),
               CharTestItemRow(ITEM_AXE, "axe", 15, 0, 0),
               CharTestItemRow(ITEM_PICK, "Pick", 15, 0, 0),
               CharTestItemRow(ITEM_UPPER, "LongBow", 22, 1, 3)});
        EXPECT_TRUE(ItemInfoTab::Load("ResSystem\\ItemInfo.zrn"));
        Write("MobInfo", MobInfoTab::kTableId,
              {CharTestMobRow(MOB_WOLF, "Wolf", "Grey Wolf", 12, false, 1, 2000),
               CharTestMobRow(MOB_NPC, "NPC_Gate", "Gate Keeper", 1, true, 0, 0),
               CharTestMobRow(MOB_HERB, "Herb", "Herb", 1, false, 9, 0),
               CharTestMobRow(MOB_ARCHER, "WolfArcher", "Archer", 3, false, 11, 1000),
               CharTestMobRow(MOB_NOVIEW, "Ghost", "Ghost", 1, false, 0, 0),
               CharTestMobRow(MOB_GAMBLE, "DiceTable", "Dice Table", 1, true, 23, 0)});
        EXPECT_TRUE(MobInfoTab::Load("ResSystem\\MobInfo.zrn"));
        Write("MobViewInfo", MobViewInfoTab::kTableId,
              {CharTestViewRow(MOB_WOLF, "Wolf", 0, 0), CharTestViewRow(MOB_NPC, "Keeper", 0, 5),
               CharTestViewRow(MOB_HERB, "Herb", 0, 0),
               CharTestViewRow(MOB_ARCHER, "Missing", 1, 0), CharTestViewRow(MOB_GAMBLE, "DiceTable", 0, 0)});
        EXPECT_TRUE(MobViewInfoTab::Load("ResSystem\\MobViewInfo.zrn"));
        ZrnRowBuilder map(80);
        map.U16(0, 1).Text(2, 12, "Rou").U32(72, 2400);
        Write("MapInfo", MapInfoTab::kTableId, {map});
        EXPECT_TRUE(MapInfoTab::Load("ResSystem\\MapInfo.zrn"));
        ZrnRowBuilder skill(600);
        // Kind 6: no weapon needed.
        skill.U16(0, kCharTestSkill).Text(2, 32, "Shot01").U32(196, 120).U32(271, 6);
        Write("ActiveSkill", ActSkillInfoTab::kTableId, {skill});
        EXPECT_TRUE(ActSkillInfoTab::Load("ResSystem\\ActiveSkill.zrn"));
        ZrnRowBuilder idleA(64);
        idleA.Text(0, 32, "Wolf").I32(32, 110010);
        ZrnRowBuilder idleB(64);
        idleB.Text(0, 32, "Wolf").I32(32, 110020);
        ZrnRowBuilder idleOther(64);
        idleOther.Text(0, 32, "Wolfman").I32(32, 110030);
        Write("MobRandomIdleAni", MobRandomIdleAniTab::kTableId, {idleA, idleOther, idleB});
        EXPECT_TRUE(MobRandomIdleAniTab::Load("ResSystem\\MobRandomIdleAni.zrn"));
        ZrnRowBuilder condition(64);
        condition.Text(0, 32, "Wolf").I32(32, 2).I32(36, 3).I32(40, 203010);
        Write("MobConditionView", MobConditionViewTab::kTableId, {condition});
        EXPECT_TRUE(MobConditionViewTab::Load("ResSystem\\MobConditionView.zrn"));
        ZrnRowBuilder upper(44);
        upper.U32(0, 22).U8(6, 1);
        ZrnRowBuilder plain(44);
        plain.U32(0, 2).U8(6, 0);
        Write("WeaponAttrib", WeaponAttribTab::kTableId, {plain, upper});
        EXPECT_TRUE(WeaponAttribTab::Load("ResSystem\\WeaponAttrib.zrn"));
    }
    ~CharTestTables() {
        ActionInfoSets::ReleaseAll();
        ItemInfoTab::ReleaseInstance();
        MobInfoTab::ReleaseInstance();
        MobViewInfoTab::ReleaseInstance();
        MapInfoTab::ReleaseInstance();
        ActSkillInfoTab::ReleaseInstance();
        MobRandomIdleAniTab::ReleaseInstance();
        MobConditionViewTab::ReleaseInstance();
        WeaponAttribTab::ReleaseInstance();
        AbnormalStateInfoTab::ReleaseInstance();
        AbnormalStateViewInfoTab::ReleaseInstance();
        SubAbStateInfoTab::ReleaseInstance();
    }
    CharTestTables(const CharTestTables&) = delete;
    CharTestTables& operator=(const CharTestTables&) = delete;

    void Write(const std::string& name, std::uint32_t tableId,
               const std::vector<ZrnRowBuilder>& rows) const {
        m_kRoot.WriteBytes("ResSystem/" + name + ".zrn", CharTestTable(tableId, rows));
    }
    const TestDataRoot& Root() const { return m_kRoot; }
    // The three abnormal-state tables of the states and sub-states, written and loaded.
    void LoadAbStates(const std::vector<AbStateDesc>& states,
                      const std::vector<SubAbStateDesc>& subStates) const {
        // A table needs a row: an unused one stands in for none.
        const AbStateTables tables = BuildAbStateTables(
            states, subStates.empty() ? std::vector<SubAbStateDesc>{{"Unused"}} : subStates);
        m_kRoot.WriteBytes("ResSystem/AbState.zrn", tables.m_kStates);
        m_kRoot.WriteBytes("ResSystem/AbStateView.zrn", tables.m_kViews);
        m_kRoot.WriteBytes("ResSystem/SubAbState.zrn", tables.m_kSubStates);
        EXPECT_TRUE(AbnormalStateInfoTab::Load("ResSystem\\AbState.zrn"));
        EXPECT_TRUE(AbnormalStateViewInfoTab::Load("ResSystem\\AbStateView.zrn"));
        EXPECT_TRUE(SubAbStateInfoTab::Load("ResSystem\\SubAbState.zrn"));
    }

private:
    TestDataRoot m_kRoot;
};

// A shape record with the weapon (position 2) and shield (position 4) items.
inline std::vector<std::uint8_t> CharTestShapeRecord(std::uint16_t weapon,
                                                     std::uint16_t shield = 0xFFFF) {
    std::vector<std::uint8_t> record(43, 0xFF);
    record[40] = record[41] = record[42] = 0;
    record[4] = static_cast<std::uint8_t>(weapon);
    record[5] = static_cast<std::uint8_t>(weapon >> 8);
    record[8] = static_cast<std::uint8_t>(shield);
    record[9] = static_cast<std::uint8_t>(shield >> 8);
    return record;
}

// The first appearance byte of a class and gender.
inline std::uint8_t CharTestAppearance(std::uint8_t classId, bool male) {
    return static_cast<std::uint8_t>(classId << 2 | (male ? 0x80 : 0) | 0x1);
}

// A player record of a class (appearance and class byte agreeing) at (x, y), no emote, no
// metamorphosis, every item slot empty.
inline PlayerRecord CharTestPlayerRecord(std::uint16_t handle, const char* name,
                                         std::uint8_t classId = 1, std::uint32_t x = 0,
                                         std::uint32_t y = 0) {
    std::vector<std::uint8_t> bytes(PlayerRecord::kSize, 0);
    const auto put16 = [&](std::size_t at, std::uint16_t v) {
        bytes[at] = static_cast<std::uint8_t>(v);
        bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    const auto put32 = [&](std::size_t at, std::uint32_t v) {
        put16(at, static_cast<std::uint16_t>(v));
        put16(at + 2, static_cast<std::uint16_t>(v >> 16));
    };
    put16(0, handle);
    for (std::size_t i = 0; name[i] && i < 20; ++i) {
        bytes[2 + i] = static_cast<std::uint8_t>(name[i]);
    }
    put32(22, x);
    put32(26, y);
    bytes[31] = 1;
    bytes[32] = classId;
    bytes[33] = CharTestAppearance(classId, true);
    const std::vector<std::uint8_t> shape = CharTestShapeRecord(0xFFFF);
    std::copy(shape.begin(), shape.end(), bytes.begin() + 37);
    put16(82, 0xFFFF);
    bytes[84] = 0xFF;
    bytes[233] = 2;
    PlayerRecord record;
    EXPECT_TRUE(record.Decode(bytes.data(), bytes.size()));
    return record;
}

// Engine libraries for tests that load animated models.
class CharEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        NiMainInit();
        NiAnimationInit();
        NiCollisionInit();
    }
    void TearDown() override {
        NiCollisionShutdown();
        NiAnimationShutdown();
        NiMainShutdown();
    }
};

// Action codes of the animated fixture: each a two-second clip that slides "Bip01".
enum CharTestCode : std::uint32_t {
    CODE_IDLE = 101000,
    CODE_BATTLE = 102000,
    CODE_WALK = 201000,
    CODE_SWING = 301000,  // played once and held
    CODE_SWORD = 301010,  // "Hit" keys at 0.5 s and 1.0 s
    CODE_DEATH = 501000,
    CODE_STEP = 203010,   // the chain's intermediate sequence
    CODE_GOAL = 901000,   // reached from idle through a chain over CODE_STEP
    CODE_LAYER = 601000,  // moves the arm, played as a layer
    CODE_GONE = 902000,   // its KF file is missing
};

// Writes the model "Char/model.nif", the KF files and the set "Char/actor.kfm".
inline void WriteCharTestModel(const TestDataRoot& root) {
    std::filesystem::create_directories(root.Root() / "Char" / "kf");
    platform::PathResolver::Instance().ForgetListings();
    {
        NiNodePtr root = new NiNode;
        root->SetName("Scene Root");
        for (const char* name : {"Bip01", "Arm"}) {
            NiNode* bone = new NiNode;
            bone->SetName(name);
            NiTransformControllerPtr controller = new NiTransformController;
            controller->SetTarget(bone);
            root->AttachChild(bone);
        }
        NiStream stream;
        stream.InsertObject(root);
        ASSERT_TRUE(stream.Save("Char/model.nif"));
    }
    const auto clip = [](const char* name, const char* object) {
        KfWriter writer(name);
        KfWriter::TransformChannel channel;
        channel.m_kObjectName = object;
        channel.m_kTranslations = {{0.0f, NiPoint3(0, 0, 0)}, {2.0f, NiPoint3(1, 0, 0)}};
        writer.AddChannel(channel);
        writer.AddTextKey(0.0f, "start");
        writer.AddTextKey(2.0f, "end");
        writer.SetKeyRange(0.0f, 2.0f);
        return writer;
    };
    const KfWriter idle = clip("idle", "Bip01");
    const KfWriter battle = clip("battle", "Bip01");
    const KfWriter walk = clip("walk", "Bip01");
    const KfWriter swing = clip("swing", "Bip01");
    // The sword swing strikes twice: "Hit" keys at 0.5 s and 1.0 s.
    KfWriter sword = clip("sword", "Bip01");
    sword.AddTextKey(0.5f, "Hit");
    sword.AddTextKey(1.0f, "Hit");
    const KfWriter death = clip("death", "Bip01");
    const KfWriter step = clip("step", "Bip01");
    const KfWriter goal = clip("goal", "Bip01");
    const KfWriter layer = clip("layer", "Arm");
    ASSERT_TRUE(KfmWriter::WriteSequences(
        "Char/kf/all.kf", {&idle, &battle, &walk, &swing, &sword, &death, &step, &goal, &layer}));
    KfmWriter set;
    set.m_kModelPath = "model.nif";
    set.m_kModelRoot = "Scene Root";
    const std::uint32_t codes[] = {CODE_IDLE, CODE_BATTLE, CODE_WALK, CODE_SWING, CODE_SWORD,
                                   CODE_DEATH, CODE_STEP,  CODE_GOAL, CODE_LAYER};
    for (int i = 0; i < 9; ++i) {
        set.AddSequence(codes[i], "kf\\all.kf", i);
    }
    set.AddSequence(CODE_GONE, "kf\\gone.kf", 0);
    set.AddTransition(CODE_IDLE, CODE_GOAL, NiKFMTool::TRANS_CHAIN, 0.0f).m_kChain = {
        {CODE_STEP, -1.0f}};
    set.AddTransition(CODE_IDLE, CODE_STEP, NiKFMTool::TRANS_BLEND, 0.1f);
    set.AddTransition(CODE_STEP, CODE_GOAL, NiKFMTool::TRANS_BLEND, 0.1f);
    ASSERT_TRUE(KfmWriter::WriteFile("Char/actor.kfm", set.SaveBinary("2.0.0.0")));
}

// Writes "<folder>/model.nif" (a "Scene Root" over the animated bone "Bip01", with a bone
// controller of three levels on the root when asked), "<folder>/idle.kf" and
// "<folder>/<kfmName>", whose one sequence CODE_IDLE slides the bone for two seconds.
// A "Scene Root" over the animated bone "Bip01".
inline NiNodePtr MakeCharTestBoneModel() {
    NiNodePtr model = new NiNode;
    model->SetName("Scene Root");
    NiNode* bone = new NiNode;
    bone->SetName("Bip01");
    NiTransformControllerPtr controller = new NiTransformController;
    controller->SetTarget(bone);
    model->AttachChild(bone);
    return model;
}

inline void WriteCharOneClipModel(const TestDataRoot& root, const std::string& folder,
                                  const std::string& kfmName, bool boneLevels) {
    std::filesystem::create_directories(root.Root() / folder);
    platform::PathResolver::Instance().ForgetListings();
    const std::string base = folder + "/";
    {
        NiNodePtr model = MakeCharTestBoneModel();
        NiNode* bone = NiDynamicCast<NiNode>(model->GetObjectByName("Bip01"));
        if (boneLevels) {
            NiBoneLODControllerPtr levels = new NiBoneLODController;
            levels->SetLevels({{bone}, {}, {}}, {{}, {}, {}}, {});
            levels->SetTarget(model);
        }
        NiStream stream;
        stream.InsertObject(model);
        ASSERT_TRUE(stream.Save((base + "model.nif").c_str()));
    }
    KfWriter idle("idle");
    KfWriter::TransformChannel channel;
    channel.m_kObjectName = "Bip01";
    channel.m_kTranslations = {{0.0f, NiPoint3(0, 0, 0)}, {2.0f, NiPoint3(1, 0, 0)}};
    idle.AddChannel(channel);
    idle.SetKeyRange(0.0f, 2.0f);
    ASSERT_TRUE(KfmWriter::WriteSequences((base + "idle.kf").c_str(), {&idle}));
    KfmWriter set;
    set.m_kModelPath = "model.nif";
    set.m_kModelRoot = "Scene Root";
    set.AddSequence(CODE_IDLE, "idle.kf", 0);
    ASSERT_TRUE(KfmWriter::WriteFile((base + kfmName).c_str(), set.SaveBinary("2.0.0.0")));
}

// A Char over the animated model, with an action set of the entries the derived fixture
// names in AddActions.
class CharModelTest : public CharEngineTest {
protected:
    void SetUp() override {
        CharEngineTest::SetUp();
        m_pkTables = std::make_unique<CharTestTables>();
        WriteCharTestModel(m_pkTables->Root());
        m_spActor = NiActorManager::Create("Char\\actor.kfm");
        ASSERT_NE(m_spActor, nullptr);
        m_pkChar = std::make_unique<Char>();
        m_pkChar->SetActorManager(m_spActor);
        AddActions(m_kWriter);
        const auto bytes = m_kWriter.Build();
        m_pkSet.reset(ActionInfoSet::LoadFromBytes(bytes.data(), bytes.size()));
        m_pkChar->SetActionSet(m_pkSet.get());
    }
    void TearDown() override {
        m_pkChar.reset();
        m_spActor = nullptr;
        m_pkSet.reset();
        m_pkTables.reset();
        CharEngineTest::TearDown();
    }
    virtual void AddActions(ActionFileWriter& writer) = 0;

    std::unique_ptr<CharTestTables> m_pkTables;
    NiActorManagerPtr m_spActor;
    std::unique_ptr<Char> m_pkChar;
    ActionFileWriter m_kWriter;
    std::unique_ptr<ActionInfoSet> m_pkSet;
};
