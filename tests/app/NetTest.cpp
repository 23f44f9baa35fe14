// The game connection and the network manager against scripted sockets.

#include "app/AppServices.h"
#include "app/GameFrameClock.h"
#include "app/NetMgr.h"
#include "tests/app/FakeSocket.h"
#include "tests/app/NetTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using NetBytes = std::vector<std::uint8_t>;

class NetTest : public ::testing::Test {
protected:
    // The connection succeeds against the scripted socket, so no server is needed and tests feed
    // bytes through Script().
    void SetUp() override {
        g_fAppTime = 0.0f;
        m_spNet = new Net;
        m_spNet->SetAddress("127.0.0.1");
        m_spNet->SetPort(9000);
        ASSERT_TRUE(m_spNet->ConnectStored());
    }
    void TearDown() override { g_fAppTime = 0.0f; }
    FakeSocketScript& Script() { return m_kScope.Script(); }

    // Declared first and so destroyed last: the scripted sockets are still in place when the
    // connection goes.
    FakeSocketScope m_kScope;
    NiPointer<Net> m_spNet;
    // Built without a connection, it records a seed message but does not apply it; tests call
    // SetCipherSeed themselves.
    RecordingFrameWork m_kHandler{nullptr};
};

TEST_F(NetTest, KeepAliveIsAnsweredOnlyAfterTheSeed) {
    // One frame: length 2, then opcode bytes 04 08, which is 0x0804 or department 2, command 4.
    Script().Queue({0x02, 0x04, 0x08});
    m_spNet->ProcessPackets(&m_kHandler, 100);
    EXPECT_TRUE(Script().sent.empty());
    EXPECT_TRUE(m_kHandler.kPackets.empty()); // taken by the connection all the same

    g_fAppTime = 3.0f;
    m_spNet->SetCipherSeed(7);
    // Seeding also stamps the keep-alive time, so the idle period counts from the seed.
    EXPECT_EQ(m_spNet->GetLastKeepAliveTime(), 3.0f);
    g_fAppTime = 8.0f;
    Script().Queue({0x02, 0x04, 0x08});
    m_spNet->ProcessPackets(&m_kHandler, 100);
    // The length byte goes out plain; the two bytes of 2/5 are scrambled with table entries 7 and
    // 8, so the prefix does not move the index.
    EXPECT_EQ(Script().sent,
              (NetBytes{0x02, ScrambledAt(7, Body(2, 5))[0], ScrambledAt(7, Body(2, 5))[1]}));
    EXPECT_EQ(m_spNet->GetLastKeepAliveTime(), 8.0f);

    // A reconnect turns answering off again until the next seed.
    m_spNet->Disconnect();
    ASSERT_TRUE(m_spNet->ConnectStored());
    EXPECT_FALSE(m_spNet->IsKeepAliveEnabled());
}

TEST_F(NetTest, DepartmentTwoMessagesTakenOrPassedOn) {
    struct Case {
        NetBytes kFrame;
        bool bReachesFrameWork;
    };
    const Case cases[] = {
        {{0x02, 0x19, 0x08}, false},            // 2/25 accepted, not read
        {{0x04, 0x07, 0x08, 0x34, 0x12}, true}, // 2/7 seed: the framework's business
        {{0x02, 0x0D, 0x08}, true},             // 2/13 is not taken
        {{0x02, 0x04, 0x0C}, true},             // 3/4: another department
    };
    for (const Case& kCase : cases) {
        // Cleared for each case so that the expected count is 1 or 0 on its own.
        m_kHandler.kPackets.clear();
        Script().Queue(kCase.kFrame);
        m_spNet->ProcessPackets(&m_kHandler, 100);
        EXPECT_EQ(m_kHandler.kPackets.size(), kCase.bReachesFrameWork ? 1u : 0u)
            << int(kCase.kFrame[1]) << "," << int(kCase.kFrame[2]);
    }
}

TEST_F(NetTest, ServerTimeSetsTheGameClockAndShortPayloadsAreIgnored) {
    std::vector<std::string> kClockCalls;
    GetAppServices().m_kSetGameClock = [&](std::uint8_t h, std::uint8_t m, std::uint8_t s,
                                          float fNow) {
        kClockCalls.push_back(std::to_string(h) + ":" + std::to_string(m) + ":" +
                              std::to_string(s) + "@" + std::to_string(static_cast<int>(fNow)));
    };
    g_fAppTime = 100.0f;
    // The frame is complete, but its payload is shorter than the three time bytes. It is dropped
    // without reaching the clock or the handler.
    Script().Queue({0x03, 0x0E, 0x08, 0x01}); // 2/14 with one byte only
    m_spNet->ProcessPackets(&m_kHandler, 100);
    EXPECT_TRUE(kClockCalls.empty());
    Script().Queue({0x05, 0x0E, 0x08, 1, 30, 15});
    m_spNet->ProcessPackets(&m_kHandler, 100);
    EXPECT_EQ(kClockCalls, std::vector<std::string>{"1:30:15@100"});
    EXPECT_TRUE(m_kHandler.kPackets.empty());
    GetAppServices() = AppServices();
}

TEST_F(NetTest, IdleTenSecondsAfterTheLastKeepAlive) {
    NiPointer<Net> spFresh = new Net;
    // 8.9 - (-1.0) = 9.9 is under ten seconds, while 9.0 gives exactly 10, which already counts as
    // idle.
    g_fAppTime = 8.9f;
    EXPECT_FALSE(spFresh->IsIdle());
    g_fAppTime = 9.0f; // compared with -1.0 before any seed
    EXPECT_TRUE(spFresh->IsIdle());
    spFresh->SetCipherSeed(1);
    EXPECT_FALSE(spFresh->IsIdle());
    // The seed at 9.0 moved the stamp, so the limit is reached again at 19.0.
    g_fAppTime = 19.0f;
    EXPECT_TRUE(spFresh->IsIdle());
}

TEST_F(NetTest, NamesAreCutToTheirField) {
    const char* pcName = "ThisNameIsMuchLongerThanThirtyFourCharacters";
    // The returned pointer lies behind the terminator of the whole 44-character input, not of the
    // shortened copy, so a caller reading several strings in a row keeps its place.
    EXPECT_EQ(m_spNet->SetName(pcName), pcName + std::strlen(pcName) + 1);
    EXPECT_EQ(m_spNet->GetName().size(), Net::kMaxNameLength);
}

TEST(NetMgr, InitializeNamesTheSevenConnections) {
    NetMgr kMgr;
    EXPECT_EQ(kMgr.GetZone(), nullptr);
    // Before Initialize there are no connections, and calls that send must cope with that.
    kMgr.SendToZone(1, 1, nullptr, 0); // nothing to send on: nothing happens
    EXPECT_EQ(kMgr.SendToWorld(1, 1, nullptr, 0), 0);
    EXPECT_FALSE(kMgr.KeepWorldAlive());
    ASSERT_TRUE(kMgr.Initialize());
    EXPECT_EQ(kMgr.GetLogin()->GetName(), "LogIn");
    EXPECT_EQ(kMgr.GetWorld()->GetName(), "WorldMgr");
    for (int i = 0; i < NetMgr::kZoneCount; ++i) {
        EXPECT_EQ(kMgr.GetZoneConnection(i)->GetName(), "Zone" + std::to_string(i));
    }
    // Zone indexes run from 0 to 4; one past the end gives null instead of an invalid element.
    EXPECT_EQ(kMgr.GetZoneConnection(5), nullptr);
    // A frame delta needs two times: 2.5 - 2.0 = 0.5. The current zone gets it along with the
    // login, while zone 1, not in use, stays at 0.
    kMgr.SetTime(2.0f);
    kMgr.SetTime(2.5f);
    EXPECT_FLOAT_EQ(kMgr.GetLogin()->GetFrameDelta(), 0.5f);
    EXPECT_FLOAT_EQ(kMgr.GetZone()->GetFrameDelta(), 0.5f);
    EXPECT_FLOAT_EQ(kMgr.GetZoneConnection(1)->GetFrameDelta(), 0.0f);
    kMgr.Release();
    EXPECT_EQ(kMgr.GetLogin(), nullptr);
}

TEST(NetMgr, ZoneConnectionsRotateAndSendToZoneFramesTheOpcode) {
    FakeSocketScope kScope;
    NetMgr kMgr;
    kMgr.Initialize();
    std::vector<int> kIndexes;
    Net* pkPrevious = kMgr.GetZone();
    for (int i = 0; i < 5; ++i) {
        Net* pkZone = kMgr.NextZoneConnection("127.0.0.1", 7000 + i);
        kIndexes.push_back(kMgr.GetZoneIndex());
        EXPECT_EQ(pkZone, kMgr.GetZone());
        EXPECT_NE(pkZone, pkPrevious);
        EXPECT_EQ(pkZone->GetPort(), static_cast<std::uint32_t>(7000 + i));
        pkPrevious = pkZone;
    }
    // The index advances before it is used, so 0 comes last, after the wrap from 4.
    EXPECT_EQ(kIndexes, (std::vector<int>{1, 2, 3, 4, 0}));
    ASSERT_TRUE(kMgr.GetZone()->ConnectStored());
    const NetBytes kPayload = {1, 2, 3, 4, 5};
    kMgr.SendToZone(7, 1, kPayload.data(), 5);
    // Opcode 7/1 is 7 << 10 | 1 = 0x1C01, low byte first. The connection was never seeded, so its
    // scramble starts at index 0.
    const NetBytes kBody = ScrambledAt(0, {0x01, 0x1C, 1, 2, 3, 4, 5});
    // The plain length: two opcode bytes plus five of payload.
    NetBytes kExpected = {7};
    kExpected.insert(kExpected.end(), kBody.begin(), kBody.end());
    EXPECT_EQ(kScope.Script().sent, kExpected);
}

TEST(NetMgr, KeepWorldAliveOnlyWhenIdleWithKeepAliveOn) {
    FakeSocketScope kScope;
    NetMgr kMgr;
    kMgr.Initialize();
    g_fAppTime = 50.0f;
    kMgr.GetWorld()->SetAddress("127.0.0.1");
    ASSERT_TRUE(kMgr.GetWorld()->ConnectStored());
    EXPECT_FALSE(kMgr.KeepWorldAlive()); // idle, but no seed yet
    // The seed switches keep-alive on and stamps the time 50, which ends the idle state at the
    // same moment.
    kMgr.GetWorld()->SetCipherSeed(0);
    EXPECT_FALSE(kMgr.KeepWorldAlive()); // not idle
    g_fAppTime = 60.0f;
    EXPECT_TRUE(kMgr.KeepWorldAlive());
    EXPECT_EQ(kScope.Script().sent,
              (NetBytes{0x02, ScrambledAt(0, Body(2, 5))[0], ScrambledAt(0, Body(2, 5))[1]}));
    // The message just sent stamped 60, so a repeated call in the same frame sends nothing more.
    EXPECT_FALSE(kMgr.KeepWorldAlive());
    // The app time is global and would otherwise carry over into later tests.
    g_fAppTime = 0.0f;
}

} // namespace
