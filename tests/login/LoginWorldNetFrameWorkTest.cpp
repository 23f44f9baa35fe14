// The world-manager login against the development server's world role on loopback: the
// login body the server reads, the character list stored from its answer and the session
// start after it, the refusal, a failed connect and a closed connection; the seed arriving
// twice; and the character-list reader's checks on payloads without a server behind them.

#include "app/NetMgr.h"
#include "app/RkFrameMgr.h"
#include "data/AccountCharData.h"
#include "data/CMD5Checksum.h"
#include "login/AccountFrameWork.h"
#include "login/LoginInfo.h"
#include "login/LoginWorldNetFrameWork.h"
#include "login/WorldLoginMessages.h"
#include "tests/app/DevServerProcess.h"
#include "tests/login/LoginServerTestSupport.h"
#include "tests/support/TestDataRoot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

// The account screen as the world-manager login sees it: it only hears the outcome.
class WorldNetTestAccount : public AccountFrameWork {
public:
    void HandleMessage(std::int32_t iKind, std::intptr_t a, std::intptr_t) override {
        m_kHeard.push_back(std::to_string(iKind) + "/" + std::to_string(a));
    }
    std::vector<std::string> m_kHeard;
};

// One 130-byte slot record with the name and slot number.
std::vector<std::uint8_t> WorldNetTestRecord(const char* pcName, std::uint8_t ucSlot) {
    std::vector<std::uint8_t> record(WorldLogin::kCharRecordSize, 0);
    for (std::size_t i = 0; pcName[i] && i < 20; ++i) {
        record[4 + i] = static_cast<std::uint8_t>(pcName[i]);
    }
    record[26] = ucSlot;
    return record;
}

class LoginWorldNetFrameWorkTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoginInfo::Instance() = LoginInfo();
        AccountCharData::Instance().SetCharSlots(nullptr, 0, 0);
        ASSERT_TRUE(NetMgr::Instance().Initialize());
        m_pkFrame = new LoginWorldNetFrameWork;
        m_pkAccount = new WorldNetTestAccount;
        Mgr().Register(m_pkFrame);
        Mgr().Register(m_pkAccount);
        Mgr().Init();
        m_kData.WriteText("accounts.txt",
                          "account tester " + ComputeMD5Hex("pw", 2) +
                              "\nworld 3 Lodestar 6\n"
                              "char tester 2 Beta 40 Eld\n"
                              "char other 0 Gamma 5 Rou\n"
                              "char tester 0 Alpha 12 Rou\n");
        AccountCharData::Instance().SetAccountName("tester");
        const auto key = DevServerWorldKey(3);
        AccountCharData::Instance().SetLoginBlock(key.data(), key.size());
    }
    void TearDown() override {
        Mgr().Shutdown();
        m_kServer.Stop();
        NetMgr::Instance().Release();
        LoginInfo::Instance() = LoginInfo();
        AccountCharData::Instance().SetCharSlots(nullptr, 0, 0);
    }
    static RkFrameMgr& Mgr() { return RkFrameMgr::Instance(); }

    void StartServer(std::vector<std::string> kExtra = {}) {
        std::vector<std::string> kArgs = {"--role", "world", "--accounts",
                                          m_kData.Real("accounts.txt"), "--keepalive-ms", "0",
                                          "--max-seconds", "120"};
        kArgs.insert(kArgs.end(), kExtra.begin(), kExtra.end());
        ASSERT_TRUE(m_kServer.Start(kArgs)) << m_kServer.GetError();
        Net* pkWorld = NetMgr::Instance().GetWorld();
        pkWorld->SetAddress("127.0.0.1");
        pkWorld->SetPort(m_kServer.Port());
    }
    void StartFrame() {
        ASSERT_TRUE(Mgr().Start(&LoginWorldNetFrameWork::ms_RTTI, nullptr));
    }
    // Runs the manager's frames until the condition holds (bounded by kTestEventWait).
    bool Pump(const std::function<bool()>& kDone) {
        const auto kEnd = std::chrono::steady_clock::now() + kTestEventWait;
        while (std::chrono::steady_clock::now() < kEnd) {
            Mgr().Update(m_fTime += 0.02f);
            m_pkAccount->DispatchQueuedMessages();
            if (kDone()) {
                return true;
            }
            m_kServer.Drain(5);
        }
        return false;
    }
    bool Heard() { return !m_pkAccount->m_kHeard.empty(); }

    TestDataRoot m_kData{"world_net"};
    DevServerProcess m_kServer;
    LoginWorldNetFrameWork* m_pkFrame = nullptr;
    WorldNetTestAccount* m_pkAccount = nullptr;
    float m_fTime = 1.0f;
};

TEST_F(LoginWorldNetFrameWorkTest, LoginStoresTheCharacterListAndStartsTheSession) {
    StartServer();
    StartFrame();
    EXPECT_TRUE(m_pkFrame->IsRunning());
    ASSERT_TRUE(Pump([&] { return Heard(); }));
    EXPECT_EQ(m_pkAccount->m_kHeard, std::vector<std::string>{"10/0"});

    // 3/15: the name zero-padded to 256 bytes, then the key of world 3.
    const auto key = DevServerWorldKey(3);
    const auto kBody = WorldLogin::MakeLogin("tester", key);
    const std::string kRecv = m_kServer.WaitFor("recv 1 3 15 ");
    EXPECT_EQ(kRecv, "recv 1 3 15 322 " +
                         DevServerHex(std::vector<std::uint8_t>(kBody.begin(), kBody.end())));
    EXPECT_FALSE(m_kServer.WaitFor("world 1 login tester world 3 session 1 chars 2").empty());
    // The session start follows the accepted login.
    EXPECT_FALSE(m_kServer.WaitFor("world 1 session start").empty());

    EXPECT_EQ(LoginInfo::Instance().m_usWorldSession, 1);
    const AccountCharData& kChars = AccountCharData::Instance();
    ASSERT_EQ(kChars.GetCharSlotCount(), 2);
    EXPECT_EQ(kChars.GetCharSlotByIndex(0)->GetName(), "Alpha");
    EXPECT_EQ(kChars.GetCharSlotByIndex(0)->GetLevel(), 12);
    EXPECT_EQ(kChars.GetCharSlotByIndex(0)->GetMapName(), "Rou");
    EXPECT_EQ(kChars.GetCharSlotByIndex(1)->GetName(), "Beta");
    EXPECT_EQ(kChars.GetCharSlotByIndex(1)->GetSlotNumber(), 2);
    EXPECT_FALSE(m_pkFrame->IsRunning());
}

TEST_F(LoginWorldNetFrameWorkTest, RefusalAndFailedConnectReachTheAccountScreen) {
    struct Case {
        const char* m_pcWhat;
        bool m_bServer;
        std::uint8_t ucKeyWorld;
        const char* m_pcAccount;
        std::string m_kHeard;
    };
    const Case kCases[] = {
        {"a key no world handed out", true, 4, "tester", "11/69"},
        {"an unknown account", true, 3, "nobody", "11/69"},
        {"nobody listening", false, 3, "tester", "9/0"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_pcWhat);
        m_pkAccount->m_kHeard.clear();
        if (c.m_bServer) {
            StartServer();
        } else {
            // A port the server held a moment ago: the connect is refused at once.
            StartServer();
            m_kServer.Kill();
        }
        AccountCharData::Instance().SetAccountName(c.m_pcAccount);
        const auto key = DevServerWorldKey(c.ucKeyWorld);
        AccountCharData::Instance().SetLoginBlock(key.data(), key.size());
        StartFrame();
        ASSERT_TRUE(Pump([&] { return Heard(); }));
        EXPECT_EQ(m_pkAccount->m_kHeard, std::vector<std::string>{c.m_kHeard});
        Pump([&] { return !m_pkFrame->IsRunning(); });
        EXPECT_FALSE(m_pkFrame->IsRunning());
        EXPECT_EQ(AccountCharData::Instance().GetCharSlotCount(), 0);
        m_kServer.Stop();
        NetMgr::Instance().GetWorld()->Disconnect();
    }
}

// A world manager that stays silent on the login, or refuses it without a code: the
// connection is closed and the account screen hears of it (as a failed connect, or a
// refusal with code 0); the next start logs in on a new connection.
TEST_F(LoginWorldNetFrameWorkTest, SilenceAndARefusalWithoutItsCodeEndTheLogin) {
    StartServer({"--fault", "worldlogin:silent", "--fault", "worldlogin:empty"});
    const std::string kHeard[] = {"9/0", "11/0", "10/0"};
    for (const std::string& kExpected : kHeard) {
        SCOPED_TRACE(kExpected);
        m_pkAccount->m_kHeard.clear();
        StartFrame();
        if (kExpected == "9/0") {
            ASSERT_TRUE(Pump([&] { return !m_kServer.Take("fault 1 worldlogin silent").empty(); }));
            Mgr().Update(m_fTime += 1.0f);
            EXPECT_FALSE(Heard());
            Mgr().Update(m_fTime += LoginAnswerWait::kLimitSeconds);
        }
        ASSERT_TRUE(Pump([&] { return Heard(); }));
        EXPECT_EQ(m_pkAccount->m_kHeard, std::vector<std::string>{kExpected});
        Pump([&] { return !m_pkFrame->IsRunning(); });
        EXPECT_FALSE(m_pkFrame->IsRunning());
        if (kExpected != "10/0") {
            EXPECT_FALSE(NetMgr::Instance().GetWorld()->IsConnected());
        }
    }
    EXPECT_EQ(AccountCharData::Instance().GetCharSlotCount(), 2);
    EXPECT_FALSE(m_kServer.WaitFor("accept 3").empty());
}

TEST_F(LoginWorldNetFrameWorkTest, SeedTwiceSendsTheLoginTwiceAndAClosedConnectionStops) {
    StartServer({"--manual"});
    StartFrame();
    // The connect waits for the manager's next update.
    EXPECT_TRUE(m_kServer.WaitFor("accept 1", 200).empty());
    Mgr().Update(m_fTime += 0.02f);
    ASSERT_FALSE(m_kServer.WaitFor("accept 1").empty());
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(m_kServer.Command("seed last 5"));
        std::string kLine;
        for (int n = 0; n < 100 && kLine.empty(); ++n) {
            Mgr().Update(m_fTime += 0.02f);
            kLine = m_kServer.WaitFor("recv 1 3 15 ", 20);
        }
        EXPECT_FALSE(kLine.empty()) << "login " << i;
    }
    // 8/17 is taken without an answer; the connection's loss stops the framework quietly.
    ASSERT_TRUE(m_kServer.Command("send last 8 17"));
    ASSERT_TRUE(m_kServer.Command("close last"));
    ASSERT_TRUE(Pump([&] { return !m_pkFrame->IsRunning(); }));
    EXPECT_TRUE(m_pkAccount->m_kHeard.empty());
}

TEST_F(LoginWorldNetFrameWorkTest, CharacterListsAreCheckedBeforeTheyAreStored) {
    struct Case {
        const char* m_pcWhat;
        std::uint8_t m_ucCount;
        int m_iRecords; // records the payload holds
        std::int32_t m_iHandled;
        int m_iStored;
        bool m_bPosted;
    };
    const Case kCases[] = {
        {"no characters still reports the login", 0, 0, 3, 0, true},
        {"two characters", 2, 2, 3 + 260, 2, true},
        {"eight characters keep the first six", 8, 8, 3 + 8 * 130, 6, true},
        {"a count past the bytes is refused", 2, 1, 0, -1, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_pcWhat);
        AccountCharData::Instance().SetCharSlots(nullptr, 0, 0);
        AccountCharData::Instance().AddCharSlot(CharSlotInfo()); // to see what is replaced
        m_pkAccount->m_kHeard.clear();
        std::vector<std::uint8_t> kPayload = {0x34, 0x12, c.m_ucCount};
        for (int i = 0; i < c.m_iRecords; ++i) {
            const std::string kName = "Hero" + std::to_string(i);
            const auto kRecord = WorldNetTestRecord(kName.c_str(), static_cast<std::uint8_t>(i));
            kPayload.insert(kPayload.end(), kRecord.begin(), kRecord.end());
        }
        EXPECT_EQ(m_pkFrame->OnPacket(3, 20, static_cast<std::int32_t>(kPayload.size()),
                                      kPayload.data()),
                  c.m_iHandled);
        Mgr().Update(m_fTime += 0.02f);
        m_pkAccount->DispatchQueuedMessages();
        EXPECT_EQ(m_pkAccount->m_kHeard.size(), c.m_bPosted ? 1u : 0u);
        if (c.m_iStored >= 0) {
            EXPECT_EQ(LoginInfo::Instance().m_usWorldSession, 0x1234);
            ASSERT_EQ(AccountCharData::Instance().GetCharSlotCount(), c.m_iStored);
            if (c.m_iStored > 0) {
                EXPECT_EQ(AccountCharData::Instance().GetCharSlotByIndex(c.m_iStored - 1)->GetName(),
                          "Hero" + std::to_string(c.m_iStored - 1));
            }
        } else {
            EXPECT_EQ(AccountCharData::Instance().GetCharSlotCount(), 1);
        }
        LoginInfo::Instance().m_usWorldSession = 0xFFFF;
    }
    // Other messages: an unknown command is not taken; 8/17 is, and so is a refusal too
    // short for its code (a refusal all the same).
    const std::uint8_t kOne[1] = {7};
    EXPECT_EQ(m_pkFrame->OnPacket(3, 21, 1, kOne), 1);
    EXPECT_EQ(m_pkFrame->OnPacket(3, 99, 1, kOne), 0);
    EXPECT_EQ(m_pkFrame->OnPacket(8, 17, 1, kOne), 1);
    EXPECT_EQ(m_pkFrame->OnPacket(2, 7, 1, kOne), 0);
}

} // namespace
