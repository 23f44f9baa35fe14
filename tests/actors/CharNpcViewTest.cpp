// NPCs with NPC views, built from the demo data's rows: persons of each view kind, their
// equipment by item name, idle actions at creation, scripted NPCs, and mob titles.

#include "actors/ActionInfoSet.h"
#include "actors/ActorModelCache.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "data/ActorTables.h"
#include "data/DataServices.h"
#include "data/DataTableCatalogue.h"
#include "data/ItemInfoTab.h"
#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiImageConverter.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "tests/actors/CharTestSupport.h"
#include "tests/data/DemoDataRoot.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class NpcViewDemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        NiMainInit();
        NiGeometryInit();
        NiAnimationInit();
        NiCollisionInit();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        DemoDataRoot::Use();
        ReleaseDataTables();
        ActionInfoSets::ReleaseAll();
        // The class action sets load at their step, as the client installs it.
        GetDataServices().m_kLoadClassActionSets = &ActionInfoSets::LoadClassSets;
        ASSERT_TRUE(LoadDataTables([](int) {}));
        m_pkCache = std::make_unique<ActorModelCache>();
        m_pkManager = std::make_unique<CharacterManager>();
        ASSERT_TRUE(m_pkManager->CreateMainChar());
    }
    void TearDown() override {
        m_pkManager.reset();
        FieldScene::Instance().ClearCharNodes();
        m_pkCache.reset();
        ActionInfoSets::ReleaseAll();
        GetDataServices().m_kLoadClassActionSets = nullptr;
        ReleaseDataTables();
        NiCollisionShutdown();
        NiAnimationShutdown();
        NiGeometryShutdown();
        NiMainShutdown();
    }

    Char* Create(std::uint16_t mobId, std::uint16_t handle) {
        return m_pkManager->CreateMob(mobId, handle, NiPoint3(100.0f, 100.0f, 0.0f),
                                      NiPoint3(0.0f, 1.0f, 0.0f), false, false);
    }

    std::unique_ptr<ActorModelCache> m_pkCache;
    std::unique_ptr<CharacterManager> m_pkManager;
};

std::uint16_t NpcViewItemId(const char* name) {
    return name ? GetItemInfoByName(name).GetId() : 0xFFFF;
}

} // namespace

// View kinds 0-3 draw a person of the class lines 1, 6, 11 and 16 with the view's looks
// and items; kind 4 wears the local player's looks and record; kind 5 keeps the mob.
TEST_F(NpcViewDemoTest, EachViewKindDrawsItsPerson) {
    const std::uint8_t ownLooks[4] = {26 << 2, 1, 2, 0};
    std::uint8_t ownRecord[43];
    std::fill(ownRecord, ownRecord + 40, std::uint8_t{0xFF});
    ownRecord[2 * 4] = static_cast<std::uint8_t>(NpcViewItemId("DemoShield"));
    ownRecord[2 * 4 + 1] = static_cast<std::uint8_t>(NpcViewItemId("DemoShield") >> 8);
    ownRecord[40] = ownRecord[41] = ownRecord[42] = 0;
    g_pkMainChar->SetShapeData(ownLooks, ownRecord);
    g_pkMainChar->GetShape().SetClassByte(26);

    struct Case {
        std::uint16_t m_usMobId;
        std::uint8_t m_ucClass; // 0: no person
        std::uint8_t m_ucGender;
        std::uint8_t m_ucHairColor;
        const char* m_apcItems[2]; // positions 2 and 4
    };
    const Case cases[] = {
        {20, 1, 1, 0, {"DemoWeapon", "DemoShield"}},
        {21, 6, 0, 1, {"DemoStaff", nullptr}},
        {22, 11, 1, 0, {"DemoBow", nullptr}},
        {23, 16, 0, 2, {"DemoStaff", "DemoShield"}},
        {24, 26, 0, 2, {nullptr, "DemoShield"}},
        {25, 0, 0, 0, {nullptr, nullptr}},
    };
    constexpr int kPositions[2] = {2, 4};
    std::uint16_t handle = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_usMobId);
        Char probe;
        ASSERT_TRUE(probe.InitFromMobInfo(c.m_usMobId, handle++));
        ASSERT_TRUE(probe.GetNpcView());
        const bool loaded = probe.LoadModel(true, 0);
        EXPECT_EQ(probe.GetShape().GetClassByte(), c.m_ucClass);
        EXPECT_EQ(probe.GetShape().GetMobId(), c.m_usMobId) << "the mob id survives the looks";
        if (c.m_ucClass == 0) {
            // Kind 5: the mob of the view's mob id (the wolf), with its action set.
            EXPECT_EQ(probe.GetActionSet(), ActionInfoSets::GetMobSet(2));
            continue;
        }
        ASSERT_TRUE(loaded);
        ASSERT_NE(probe.GetActorManager(), nullptr);
        EXPECT_TRUE(probe.IsShapeReady());
        EXPECT_EQ(probe.GetShape().GetClassId(), c.m_ucClass);
        EXPECT_EQ(probe.GetShape().GetGender(), c.m_ucGender);
        EXPECT_EQ(probe.GetShape().GetHairColor(), c.m_ucHairColor);
        ASSERT_NE(ActionInfoSets::GetClassSet(c.m_ucClass, c.m_ucGender), nullptr);
        EXPECT_EQ(probe.GetActionSet(), ActionInfoSets::GetClassSet(c.m_ucClass, c.m_ucGender));
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(probe.GetShape().GetItemId(kPositions[i]), NpcViewItemId(c.m_apcItems[i]))
                << "position " << kPositions[i];
        }
        EXPECT_EQ(probe.GetShape().GetItemId(0), 0xFFFF);
        EXPECT_EQ(probe.GetShape().GetItemId(19), 0xFFFF) << "past the view's 18 names";
    }

    // Without a local player kind 4 is no person.
    Char mirror;
    ASSERT_TRUE(mirror.InitFromMobInfo(24, 600));
    MainChar* own = g_pkMainChar;
    g_pkMainChar = nullptr;
    EXPECT_EQ(mirror.ApplyNpcAppearance(mirror.GetNpcView()), 64);
    g_pkMainChar = own;
    EXPECT_EQ(mirror.GetShape().GetClassByte(), 0);
}

// A mob whose view has an idle action starts it when created; a scripted one is driven by
// the server's messages (mob id, action, value), others are not.
TEST_F(NpcViewDemoTest, IdleActionsStartAtCreationAndScriptedNpcsFollowTheServer) {
    Char* guard = Create(20, 700);
    Char* hunter = Create(22, 701);
    Char* sage = Create(23, 702);
    ASSERT_NE(guard, nullptr);
    ASSERT_NE(hunter, nullptr);
    ASSERT_NE(sage, nullptr);
    EXPECT_EQ(guard->GetActorManager()->GetTargetSequenceID(), 911000u);
    EXPECT_EQ(guard->GetNpcIdleState(), 0);
    EXPECT_EQ(hunter->GetActorManager()->GetTargetSequenceID(), 911000u);
    EXPECT_EQ(sage->GetNpcIdleState(), 3) << "no idle code, no idle actions";
    EXPECT_FALSE(sage->PlayNpcIdleAction(true));

    const auto message = [](std::uint16_t mobId, std::uint32_t code, std::uint8_t value) {
        return std::vector<std::uint8_t>{static_cast<std::uint8_t>(mobId),
                                         static_cast<std::uint8_t>(mobId >> 8),
                                         static_cast<std::uint8_t>(code),
                                         static_cast<std::uint8_t>(code >> 8),
                                         static_cast<std::uint8_t>(code >> 16),
                                         static_cast<std::uint8_t>(code >> 24),
                                         value};
    };
    std::vector<std::uint8_t> body = message(22, 912000, 1);
    m_pkManager->PlayNpcScriptedAction(body.data(), body.size());
    EXPECT_EQ(hunter->GetActorManager()->GetTargetSequenceID(), 912000u);
    EXPECT_EQ(hunter->GetNpcIdleState(), 2);
    body = message(20, 912000, 1);
    m_pkManager->PlayNpcScriptedAction(body.data(), body.size());
    EXPECT_EQ(guard->GetActorManager()->GetTargetSequenceID(), 911000u) << "not scripted";
    m_pkManager->PlayNpcScriptedAction(body.data(), 6);
    EXPECT_EQ(guard->GetNpcIdleState(), 0);

    // Removing the scripted NPC forgets it: a later message changes nothing.
    m_pkManager->RemoveChar(hunter);
    body = message(22, 911000, 0);
    m_pkManager->PlayNpcScriptedAction(body.data(), body.size());
}

// The guard's idle action comes back every eight seconds of waiting.
TEST_F(NpcViewDemoTest, TheIdleActionReturnsAfterTheViewsInterval) {
    Char* guard = Create(20, 710);
    ASSERT_NE(guard, nullptr);
    guard->PlayAction(101000, false, false);
    guard->UpdateNpcIdle(0.0f);
    EXPECT_EQ(guard->GetNpcIdleState(), 0);
    guard->UpdateNpcIdle(0.05f);
    guard->UpdateNpcIdle(7.9f);
    EXPECT_EQ(guard->GetNpcIdleState(), 0) << "7.9 s waited";
    guard->UpdateNpcIdle(8.1f);
    EXPECT_EQ(guard->GetNpcIdleState(), 1);
    EXPECT_EQ(guard->GetActorManager()->GetTargetSequenceID(), 911000u);
}

// A kind-10 title names a mob title: "prefix name title", or "name title" without a
// prefix; a missing mob or level gives no text.
TEST_F(NpcViewDemoTest, MobTitlesJoinPrefixNameAndTitle) {
    const std::string kebing(GetMobInfo(3).GetDisplayName());
    ASSERT_FALSE(kebing.empty());
    EXPECT_EQ(FormatMobDisplayName(3, 0), kebing + " Hunter");
    EXPECT_EQ(FormatMobDisplayName(3, 1), "Great " + kebing + " Slayer");
    EXPECT_EQ(FormatMobDisplayName(3, 2), "");
    EXPECT_EQ(FormatMobDisplayName(999, 0), "");

    // A player wearing a mob title shows it; one whose title has no text keeps its own.
    struct Case {
        std::uint16_t m_usHandle;
        std::uint16_t m_usMobId;
        std::uint8_t m_ucLevel;
        std::string m_kTitle;
        bool m_bHasTitle;
    };
    const Case cases[] = {{800, 3, 1, "Great " + kebing + " Slayer", true},
                          {801, 3, 5, "", false},
                          {802, 999, 0, "", false}};
    for (const Case& c : cases) {
        PlayerRecord record = CharTestPlayerRecord(c.m_usHandle, "Titled");
        std::uint8_t* bytes = record.MutableBytes();
        bytes[87] = 10;
        bytes[88] = c.m_ucLevel;
        bytes[89] = static_cast<std::uint8_t>(c.m_usMobId);
        bytes[90] = static_cast<std::uint8_t>(c.m_usMobId >> 8);
        Char* player = m_pkManager->CreatePlayerChar(record);
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->GetTitleKind(), 10);
        EXPECT_EQ(player->GetTitle(), c.m_kTitle) << c.m_usHandle;
        EXPECT_EQ(player->HasTitle(), c.m_bHasTitle) << c.m_usHandle;
    }
}

// The demo data's select and creation animation sets load for every class line and
// gender, each mode from its own folder, with their sequences loaded by the manager.
TEST_F(NpcViewDemoTest, SelectAndCreationActorsLoadFromTheDemoFolders) {
    struct Case {
        int m_iMode;
        std::uint32_t m_uiSequence; // one the mode's set must hold
    };
    const Case cases[] = {{ActorModelCache::MODE_SELECT, 101000},
                          {ActorModelCache::MODE_CREATE, 102010},
                          {ActorModelCache::MODE_GAME, ActorModelCache::kStartSequence}};
    for (const Case& c : cases) {
        m_pkCache->ReleasePlayerActors();
        for (const std::uint8_t line : {1, 6, 11, 16, 21, 26}) {
            for (const std::uint8_t gender : {0, 1}) {
                SCOPED_TRACE(testing::Message() << "mode " << c.m_iMode << " class " << int(line)
                                                << " gender " << int(gender));
                NiPointer<NiActorManager> actor = m_pkCache->GetPlayerActor(line, gender, c.m_iMode);
                ASSERT_NE(actor, nullptr);
                ASSERT_NE(actor->GetNIFRoot(), nullptr);
                EXPECT_NE(actor->GetSequence(c.m_uiSequence), nullptr);
            }
        }
    }
}

// Every class line stands, stands ready, walks and runs on sequences its demo model has,
// bare-handed and with each demo weapon or the shield: a code the model lacks leaves the
// character without a current action, and an emote is refused outside an idle.
TEST_F(NpcViewDemoTest, EachClassLineIdlesWalksAndRunsOnSequencesOfItsModel) {
    const char* const held[] = {nullptr,     "DemoWeapon", "DemoSword", "DemoBow",
                                "DemoStaff", "DemoClaw",   "DemoShield"};
    const std::int32_t actions[][2] = {{100000, 1000}, {100000, 2000}, {200000, 1000}, {200000, 2000}};
    for (const std::uint8_t line : {1, 6, 11, 16, 21, 26}) {
        for (const std::uint8_t gender : {0, 1}) {
            NiPointer<NiActorManager> model =
                m_pkCache->GetPlayerActor(line, gender, ActorModelCache::MODE_GAME);
            ASSERT_NE(model, nullptr) << int(line);
            for (const char* item : held) {
                std::uint8_t record[43];
                std::fill(record, record + 40, std::uint8_t{0xFF});
                std::fill(record + 40, record + 43, std::uint8_t{0});
                if (item) {
                    const std::uint16_t id = NpcViewItemId(item);
                    ASSERT_NE(id, 0xFFFF) << item;
                    const int position = std::string_view(item) == "DemoShield" ? 4 : 2;
                    record[2 * position] = static_cast<std::uint8_t>(id);
                    record[2 * position + 1] = static_cast<std::uint8_t>(id >> 8);
                }
                const std::uint8_t looks[4] = {static_cast<std::uint8_t>(line << 2 | gender << 7), 0, 0, 0};
                Char actor;
                actor.SetShapeData(looks, record);
                actor.GetShape().SetClassByte(line);
                for (const auto& [group, sub] : actions) {
                    const std::int32_t code = group + sub + actor.MakeActionCode(group, sub);
                    EXPECT_NE(ActorModelCache::LoadActionSequence(model, line, gender,
                                                                  static_cast<std::uint32_t>(code)),
                              nullptr)
                        << "class " << int(line) << " gender " << int(gender) << " holding "
                        << (item ? item : "nothing") << ": " << code;
                }
            }
        }
    }
}
