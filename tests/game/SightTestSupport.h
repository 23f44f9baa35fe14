/*
 * Provides the record builders and the fixture for tests that feed sight messages into the game
 * framework and watch the effects. A test builds a body with the Brief functions and passes it to
 * Send, which routes it through the message table as if it had arrived. The results then show in
 * three places: the character manager, the bytes on the recording zone socket, and the list of
 * service calls kept as text. The fixture fills several globals, among them the main character,
 * the socket factory, the sight services and the clock, so its set-up and tear-down orders matter.
 */
#pragma once
// The game screen's message tests of the sight, map and character departments: a
// character manager with the actor fixture's tables and models, the main character with
// a handle, the zone connection recording what is sent, and the sight services recording
// their calls as text.

#include "actors/ActorModelCache.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "app/NetMgr.h"
#include "game/GameFrameWork.h"
#include "game/GameMessageTable.h"
#include "game/SightServices.h"
#include "tests/actors/CharTestSupport.h"
#include "tests/game/GameTestSockets.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using SightBytes = std::vector<std::uint8_t>;

// Has to stay below 256, because SetUp writes it into a single byte of the character block.
inline constexpr std::uint16_t kOwnHandle = 7;

// Every byte the test's connections hand to their sockets.
inline GameTestBytes* g_pkSightTestSent = nullptr;

// The socket gets the buffer's address when it is made, so g_pkSightTestSent must be set before
// any connection opens one.
inline std::unique_ptr<platform::TcpSocket> MakeSightTestSocket() {
    return std::make_unique<GameTestSocket>(g_pkSightTestSent);
}

// The count is a single byte, so a list can hold at most 255 records. An empty list gives a body
// of one zero byte.
inline SightBytes BriefList(const std::vector<SightBytes>& records) {
    SightBytes body{static_cast<std::uint8_t>(records.size())};
    for (const SightBytes& record : records) {
        body.insert(body.end(), record.begin(), record.end());
    }
    return body;
}

// A player record the sight messages show: shown byte 1, no map mark unless asked.
inline SightBytes BriefPlayer(std::uint16_t handle, const char* name, std::uint8_t classId = 1,
                  std::uint8_t aura = 0, std::uint8_t mapMark = 2) {
    const PlayerRecord record = CharTestPlayerRecord(handle, name, classId, 100, 100);
    SightBytes bytes(record.Bytes(), record.Bytes() + PlayerRecord::kSize);
    // These two fields are overwritten by position after the record is copied. The offsets belong
    // to the PlayerRecord layout and must move with it.
    bytes[197] = aura;
    bytes[233] = mapMark;
    return bytes;
}

// The handle goes low byte first into bytes 0 and 1 and the mob id into bytes 3 and 4, so handle
// 300 is written as 0x2C, 0x01. Fields not set here stay zero.
inline SightBytes BriefMob(std::uint16_t handle, std::uint16_t mobId, std::uint8_t mapMark = 2) {
    SightBytes bytes(MobRecord::kSize, 0);
    bytes[0] = static_cast<std::uint8_t>(handle);
    bytes[1] = static_cast<std::uint8_t>(handle >> 8);
    bytes[3] = static_cast<std::uint8_t>(mobId);
    bytes[4] = static_cast<std::uint8_t>(mobId >> 8);
    bytes[14] = 2;
    bytes[147] = mapMark;
    return bytes;
}

inline SightBytes BriefDoor(std::uint16_t handle, std::uint8_t state) {
    SightBytes bytes(ObjectMobRecord::kSize, 0);
    bytes[0] = static_cast<std::uint8_t>(handle);
    bytes[1] = static_cast<std::uint8_t>(handle >> 8);
    bytes[2] = MOB_NPC;
    bytes[13] = state;
    // Only the four letters are copied, without a terminator; the zero-filled record already
    // supplies the end of the name.
    std::memcpy(bytes.data() + 14, "Gate", 4);
    bytes[46] = 0xE8; // scale 1000
    bytes[47] = 0x03;
    return bytes;
}

// Builds on the actor fixture and adds a main character with a known handle and an open zone
// connection. Tests reach the pieces through Send, Sent, TakeCalls and Manager.
class GameSightTest : public CharEngineTest {
protected:
    void SetUp() override {
        CharEngineTest::SetUp();
        // The tables come first because their root folder is where the three models are written.
        // The models in turn have to be there before the cache and the manager are asked for them.
        m_pkTables = std::make_unique<CharTestTables>();
        for (const char* folder : {"Wolf", "Herb", "Keeper"}) {
            WriteCharOneClipModel(m_pkTables->Root(), std::string("ResChar/") + folder,
                                  std::string(folder) + ".kfm", false);
        }
        m_pkCache = std::make_unique<ActorModelCache>();
        m_pkManager = std::make_unique<CharacterManager>();
        ASSERT_TRUE(m_pkManager->CreateMainChar());
        std::vector<std::uint8_t> block(MainChar::kCharDataSize, 0);
        // The handle's low byte is the only one set, and the rest of the block stays zero. The
        // check below makes sure the handle arrived, since tests tell the own character from
        // others by it.
        block[0] = kOwnHandle;
        g_pkMainChar->InitFromCharData(block.data(), block.size()); // the handle is what counts
        ASSERT_EQ(g_pkMainChar->GetHandle(), kOwnHandle);

        g_pkSightTestSent = &m_kSent;
        platform::SetTcpSocketFactory(&MakeSightTestSocket);
        ASSERT_TRUE(NetMgr::Instance().Initialize());
        ASSERT_TRUE(m_kGame.AttachConnections());
        Net* zone = m_kGame.GetZoneNet();
        zone->SetAddress("127.0.0.1");
        zone->SetPort(9000);
        ASSERT_TRUE(zone->ConnectStored());

        // The handlers capture this fixture, so they must not outlive it; TearDown replaces the
        // whole set with an empty one first.
        SightServices& services = GetSightServices();
        services.m_kAddCharMark = [this](std::uint16_t h) { m_kCalls.push_back("mark " + std::to_string(h)); };
        services.m_kRemoveCharMark = [this](std::uint16_t h) { m_kCalls.push_back("unmark " + std::to_string(h)); };
        services.m_kRemoveMobMark = [this](std::uint16_t h) { m_kCalls.push_back("unmob " + std::to_string(h)); };
        services.m_kRemoveDecal = [this](std::uint16_t h) { m_kCalls.push_back("decal " + std::to_string(h)); };
        services.m_kEffectAt = [this](const char* name, const NiPoint3&) { m_kCalls.push_back(std::string("effect ") + name); };
        // A null name is recorded as "-", so a test can tell "aura 40 -" from a call that never
        // came.
        services.m_kSetAura = [this](Char& actor, const char* name) {
            m_kCalls.push_back("aura " + std::to_string(actor.GetHandle()) + " " + (name ? name : "-"));
        };
        // The clock is a global, and a fixed start keeps timed behaviour independent of the test
        // that ran before.
        g_fAppTime = 10.0f;
    }
    void TearDown() override {
        GetSightServices() = SightServices{};
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        g_pkSightTestSent = nullptr;
        // The manager goes before the scene's character nodes are cleared, and the model cache and
        // tables go last, which is the reverse of how they were built.
        m_pkManager.reset();
        FieldScene::Instance().ClearCharNodes();
        m_pkCache.reset();
        m_pkTables.reset();
        CharEngineTest::TearDown();
    }
    // Most sight messages belong to department 7, so the short form fills it in: Send(14, {50, 0})
    // is message 7/14 for handle 50.
    std::int32_t Send(std::uint32_t command, const SightBytes& body) { return Send(7, command, body); }
    std::int32_t Send(std::uint32_t department, std::uint32_t command, const SightBytes& body) {
        // The call goes straight to the message table with the body and its length; no receiving
        // socket takes part.
        return GameMessageTable::Route(m_kGame, department, command,
                                       static_cast<std::int32_t>(body.size()), body.data(), -1);
    }
    // Decodes the buffer from its start each time and does not empty it, so the result also holds
    // what earlier steps of the test sent.
    std::vector<GameTestBytes> Sent() { return GameTestMessages(m_kSent); }
    // The hide-others mode switched on or off as the player switches it (the interval
    // between two switches passed first).
    void SwitchHideOthers() {
        // The clock really moves on and is not put back, so anything else timed in the same test
        // ages by the same amount.
        g_fAppTime += GameFrameWork::kHideOthersSeconds + 1.0f;
        m_kGame.SetHideOthersEnabled(true);
        m_kGame.ToggleHideOthers();
    }
    // The brief-information requests (7/1) among what was sent.
    std::size_t BriefRequestsSent() {
        std::size_t count = 0;
        for (const GameTestBytes& message : Sent()) {
            // 7/1 is 7 * 1024 + 1 = 0x1C01, which arrives as 01 1C. The size is tested first, so a
            // shorter message is skipped without being read.
            count += message.size() >= 2 && message[0] == 0x01 && message[1] == 0x1C ? 1 : 0;
        }
        return count;
    }
    CharacterManager& Manager() { return *m_pkManager; }
    // Hands over the calls and leaves the list empty, so each check sees only what happened since
    // the one before.
    std::vector<std::string> TakeCalls() { return std::exchange(m_kCalls, {}); }

    std::unique_ptr<CharTestTables> m_pkTables;
    std::unique_ptr<ActorModelCache> m_pkCache;
    std::unique_ptr<CharacterManager> m_pkManager;
    GameTestBytes m_kSent;
    GameFrameWork m_kGame;
    std::vector<std::string> m_kCalls;
};

