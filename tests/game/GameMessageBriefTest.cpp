#include "actors/ActorModelCache.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "app/NetMgr.h"
#include "game/GameFrameWork.h"
#include "game/GameMessageTable.h"
#include "game/SightServices.h"
#include "tests/actors/CharTestSupport.h"
#include "tests/game/RequestCapture.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kOwnHandle = 7;

Bytes BriefList(const std::vector<Bytes>& records) {
    Bytes body{static_cast<std::uint8_t>(records.size())};
    for (const Bytes& record : records) {
        body.insert(body.end(), record.begin(), record.end());
    }
    return body;
}

// A player record the sight messages show: shown byte 1, no map mark unless asked.
Bytes BriefPlayer(std::uint16_t handle, const char* name, std::uint8_t classId = 1,
                  std::uint8_t aura = 0, std::uint8_t mapMark = 2) {
    const PlayerRecord record = CharTestPlayerRecord(handle, name, classId, 100, 100);
    Bytes bytes(record.Bytes(), record.Bytes() + PlayerRecord::kSize);
    bytes[197] = aura;
    bytes[233] = mapMark;
    return bytes;
}

Bytes BriefMob(std::uint16_t handle, std::uint16_t mobId, std::uint8_t mapMark = 2) {
    Bytes bytes(MobRecord::kSize, 0);
    bytes[0] = static_cast<std::uint8_t>(handle);
    bytes[1] = static_cast<std::uint8_t>(handle >> 8);
    bytes[3] = static_cast<std::uint8_t>(mobId);
    bytes[4] = static_cast<std::uint8_t>(mobId >> 8);
    bytes[14] = 2;
    bytes[147] = mapMark;
    return bytes;
}

Bytes BriefDoor(std::uint16_t handle, std::uint8_t state) {
    Bytes bytes(ObjectMobRecord::kSize, 0);
    bytes[0] = static_cast<std::uint8_t>(handle);
    bytes[1] = static_cast<std::uint8_t>(handle >> 8);
    bytes[2] = MOB_NPC;
    bytes[13] = state;
    std::memcpy(bytes.data() + 14, "Gate", 4);
    bytes[46] = 0xE8; // scale 1000
    bytes[47] = 0x03;
    return bytes;
}

class GameMessageBriefTest : public CharEngineTest {
protected:
    void SetUp() override {
        CharEngineTest::SetUp();
        m_pkTables = std::make_unique<CharTestTables>();
        for (const char* folder : {"Wolf", "Herb", "Keeper"}) {
            WriteCharOneClipModel(m_pkTables->Root(), std::string("ResChar/") + folder,
                                  std::string(folder) + ".kfm", false);
        }
        m_pkCache = std::make_unique<ActorModelCache>();
        m_pkManager = std::make_unique<CharacterManager>();
        ASSERT_TRUE(m_pkManager->CreateMainChar());
        std::vector<std::uint8_t> block(MainChar::kCharDataSize, 0);
        block[0] = kOwnHandle;
        g_pkMainChar->InitFromCharData(block.data(), block.size()); // the handle is what counts
        ASSERT_EQ(g_pkMainChar->GetHandle(), kOwnHandle);

        g_pkRequestFrameSent = &m_kSent;
        platform::SetTcpSocketFactory(&MakeRequestFrameSocket);
        ASSERT_TRUE(NetMgr::Instance().Initialize());
        ASSERT_TRUE(m_kGame.AttachConnections());
        Net* zone = m_kGame.GetZoneNet();
        zone->SetAddress("127.0.0.1");
        zone->SetPort(9000);
        ASSERT_TRUE(zone->ConnectStored());

        SightServices& services = GetSightServices();
        services.m_kAddCharMark = [this](std::uint16_t h) { m_kCalls.push_back("mark " + std::to_string(h)); };
        services.m_kRemoveCharMark = [this](std::uint16_t h) { m_kCalls.push_back("unmark " + std::to_string(h)); };
        services.m_kRemoveMobMark = [this](std::uint16_t h) { m_kCalls.push_back("unmob " + std::to_string(h)); };
        services.m_kRemoveDecal = [this](std::uint16_t h) { m_kCalls.push_back("decal " + std::to_string(h)); };
        services.m_kEffectAt = [this](const char* name, const NiPoint3&) { m_kCalls.push_back(std::string("effect ") + name); };
        services.m_kSetAura = [this](Char& actor, const char* name) {
            m_kCalls.push_back("aura " + std::to_string(actor.GetHandle()) + " " + (name ? name : "-"));
        };
        g_fAppTime = 10.0f;
    }
    void TearDown() override {
        GetSightServices() = SightServices{};
        GameFrameWork::SetHideOthers(false);
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        g_pkRequestFrameSent = nullptr;
        m_pkManager.reset();
        FieldScene::Instance().ClearCharNodes();
        m_pkCache.reset();
        m_pkTables.reset();
        CharEngineTest::TearDown();
    }
    std::int32_t Send(std::uint32_t command, const Bytes& body) {
        return GameMessageTable::Route(m_kGame, 7, command, static_cast<std::int32_t>(body.size()),
                                       body.data(), -1);
    }
    std::vector<RequestBytes> Sent() { return RequestMessages(m_kSent); }
    CharacterManager& Manager() { return *m_pkManager; }
    std::vector<std::string> TakeCalls() { return std::exchange(m_kCalls, {}); }

    std::unique_ptr<CharTestTables> m_pkTables;
    std::unique_ptr<ActorModelCache> m_pkCache;
    std::unique_ptr<CharacterManager> m_pkManager;
    RequestBytes m_kSent;
    GameFrameWork m_kGame;
    std::vector<std::string> m_kCalls;
};

// 7/1 body: {own handle, tag opcode, handle}; opcode 7169.
RequestBytes BriefRequest(std::uint16_t tag, std::uint16_t handle) {
    return {0x01, 0x1C, kOwnHandle, 0, static_cast<std::uint8_t>(tag), static_cast<std::uint8_t>(tag >> 8),
            static_cast<std::uint8_t>(handle), static_cast<std::uint8_t>(handle >> 8)};
}

TEST_F(GameMessageBriefTest, AnUnknownActorIsAskedForOnceASecondPerHandleAndTag) {
    EXPECT_EQ(m_kGame.FindActorOrRequest(300, 7, 2), nullptr);
    g_fAppTime = 10.9f;
    EXPECT_EQ(m_kGame.FindActorOrRequest(300, 7, 2), nullptr); // within the second
    EXPECT_EQ(m_kGame.FindActorOrRequest(300, 4, 190), nullptr); // another tag
    EXPECT_EQ(m_kGame.FindActorOrRequest(301, 7, 2), nullptr);   // another handle
    g_fAppTime = 11.0f;
    EXPECT_EQ(m_kGame.FindActorOrRequest(300, 7, 2), nullptr); // a full second later
    EXPECT_EQ(Sent(), (std::vector<RequestBytes>{BriefRequest(7 << 10 | 2, 300),
                                                 BriefRequest(4 << 10 | 190, 300),
                                                 BriefRequest(7 << 10 | 2, 301),
                                                 BriefRequest(7 << 10 | 2, 300)}));

    // A message about an unknown actor changes nothing but asks the same way.
    g_fAppTime = 20.0f;
    EXPECT_EQ(Send(2, {0x2D, 0x01, 10, 0, 0, 0, 0, 0}), 8);
    ASSERT_EQ(Sent().size(), 5u);
    EXPECT_EQ(Sent().back(), BriefRequest(7 << 10 | 2, 301));
}

TEST_F(GameMessageBriefTest, KnownActorsAreFoundAndHideOthersFindsNoneAndAsksNothing) {
    Char* ann = Manager().CreatePlayer(CharTestPlayerRecord(40, "Ann"));
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(m_kGame.FindActorOrRequest(40, 7, 2), ann);
    EXPECT_EQ(m_kGame.FindActorOrRequest(kOwnHandle, 7, 2), g_pkMainChar);
    GameFrameWork::SetHideOthers(true);
    EXPECT_EQ(m_kGame.FindActorOrRequest(40, 7, 2), nullptr);
    EXPECT_EQ(m_kGame.FindActorOrRequest(41, 7, 2), nullptr);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(GameMessageBriefTest, OnePlayerComesIntoSight) {
    // Shown byte 0, and anything during hide-others, make nothing.
    Bytes hidden = BriefPlayer(40, "Ann");
    hidden[32] = 0;
    EXPECT_EQ(Send(6, hidden), static_cast<std::int32_t>(hidden.size()));
    GameFrameWork::SetHideOthers(true);
    EXPECT_EQ(Send(6, BriefPlayer(41, "Bob")), static_cast<std::int32_t>(PlayerRecord::kSize));
    GameFrameWork::SetHideOthers(false);
    EXPECT_EQ(Manager().GetCharCount(), 1u);
    EXPECT_TRUE(TakeCalls().empty());

    // Made, its regen effect (it stands in sight), its mini-map mark.
    Send(6, BriefPlayer(40, "Ann", 1, 0, 0));
    Char* ann = Manager().FindByHandle(40);
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"effect Regen", "mark 40"}));

    // The own handle makes no actor but the main character takes the looks.
    Send(6, BriefPlayer(kOwnHandle, "Me", 4, 120));
    EXPECT_EQ(Manager().GetCharCount(), 2u);
    g_pkMainChar->GetShape().SetClassByte(4);
    Send(6, BriefPlayer(kOwnHandle, "Me", 4, 120));
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"effect Regen", "effect Regen",
                                                     "aura 7 Aura120"}));

    // A record cut short is dropped whole.
    Bytes cut = BriefPlayer(42, "Cut");
    cut.pop_back();
    Send(6, cut);
    EXPECT_EQ(Manager().FindByHandle(42), nullptr);
}

TEST_F(GameMessageBriefTest, AuraClassesWearTheAuraOfTheirLevel) {
    struct Case {
        std::uint8_t classId, aura;
        const char* expected; // null: no aura
    };
    const Case cases[] = {{4, 119, "Aura100"}, {4, 120, "Aura120"}, {27, 0, "Aura100"},
                          {3, 200, nullptr}};
    std::uint16_t handle = 50;
    std::vector<Bytes> records;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        records.push_back(BriefPlayer(handle, ("P" + std::to_string(handle)).c_str(), c.classId, c.aura));
        if (c.expected) {
            expected.push_back("aura " + std::to_string(handle) + " " + c.expected);
        }
        ++handle;
    }
    const Bytes list = BriefList(records);
    EXPECT_EQ(Send(7, list), static_cast<std::int32_t>(list.size()));
    EXPECT_EQ(Manager().GetCharCount(), 5u);
    EXPECT_EQ(TakeCalls(), expected);
    EXPECT_EQ(Manager().FindByHandle(51)->GetAuraLevel(), 120);
}

TEST_F(GameMessageBriefTest, ListCountsAreCheckedAgainstTheBody) {
    struct Case {
        std::uint32_t command;
        Bytes body;
    };
    Bytes players = BriefList({BriefPlayer(60, "Ann"), BriefPlayer(61, "Bob")});
    players.pop_back();
    Bytes mobs = BriefList({BriefMob(62, MOB_WOLF), BriefMob(63, MOB_WOLF)});
    mobs.resize(mobs.size() - 149);
    Bytes doors = BriefList({BriefDoor(64, 0)});
    doors[0] = 2;
    const Case cases[] = {{7, players}, {9, mobs}, {16, doors}, {7, {}}, {9, {3}}};
    for (const Case& c : cases) {
        EXPECT_EQ(Send(c.command, c.body), static_cast<std::int32_t>(c.body.size()));
    }
    EXPECT_EQ(Manager().GetCharCount(), 1u);
}

TEST_F(GameMessageBriefTest, MobsComeIntoSightAndLeaveIt) {
    Send(8, BriefMob(70, MOB_WOLF, 0));
    Char* wolf = Manager().FindByHandle(70);
    ASSERT_NE(wolf, nullptr);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"effect Regen", "mark 70"}));
    Send(8, BriefMob(71, MOB_NPC)); // NPCs come without the regen effect
    EXPECT_TRUE(TakeCalls().empty());
    const Bytes list = BriefList({BriefMob(72, MOB_WOLF), BriefMob(73, MOB_HERB)});
    Send(9, list);
    EXPECT_NE(Manager().FindByHandle(73), nullptr);

    // Leaving: the manager deletes it at its next update; an unknown handle still loses
    // its marks and decal.
    Send(14, {70, 0});
    EXPECT_TRUE(Manager().IsMarkedForDeletion(70));
    Send(14, {0x2C, 0x01});
    EXPECT_FALSE(Manager().IsMarkedForDeletion(300));
    Send(14, {kOwnHandle, 0});
    EXPECT_FALSE(Manager().IsMarkedForDeletion(kOwnHandle));
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"unmark 70", "unmob 70", "decal 70",
                                                     "unmark 300", "unmob 300", "decal 300",
                                                     "unmark 7", "unmob 7", "decal 7"}));
}

TEST_F(GameMessageBriefTest, DoorsOpenCloseOrAreSkippedByState) {
    const Bytes list = BriefList({BriefDoor(80, 0), BriefDoor(81, 2), BriefDoor(82, 3),
                                  BriefDoor(kOwnHandle, 1)});
    EXPECT_EQ(Send(16, list), static_cast<std::int32_t>(list.size()));
    EXPECT_NE(Manager().FindByHandle(80), nullptr);
    EXPECT_NE(Manager().FindByHandle(81), nullptr);
    EXPECT_EQ(Manager().FindByHandle(82), nullptr);
    EXPECT_EQ(Manager().GetCharCount(), 3u); // the own handle makes no door
}

} // namespace
