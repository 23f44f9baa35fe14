// The zone login against the development server's zone role on loopback: the login body
// the server reads, the character data applied from its answers, the session kept for the
// way back to character select, the completion marks in any order, and the refusals; then
// the handlers' limits on payloads without a server behind them.

#include "login/ZoneLoginNetFrameWork.h"
#include "actors/MainChar.h"
#include "app/Net.h"
#include "app/NetMgr.h"
#include "app/RkFrameMgr.h"
#include "data/AccountCharData.h"
#include "data/CMD5Checksum.h"
#include "data/CQuest.h"
#include "data/ChargedEffectTable.h"
#include "data/DataFileCheckList.h"
#include "data/LearnedSkills.h"
#include "data/RowScanTables.h"
#include "login/CharSelectFrameWork.h"
#include "login/LoginInfo.h"
#include "login/ZoneCharMessages.h"
#include "login/ZoneLoginMessages.h"
#include "platform/UserFolders.h"
#include "tests/app/DevServerProcess.h"
#include "tests/support/TestDataRoot.h"
#include "tools/zrn/ZrnWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The character select screen as the zone login sees it: it only hears the outcome.
class ZoneNetTestSelect : public CharSelectFrameWork {
public:
    void HandleMessage(std::int32_t iKind, std::intptr_t a, std::intptr_t) override {
        m_kHeard.push_back(std::to_string(iKind) + "/" + std::to_string(a));
    }
    std::vector<std::string> m_kHeard;
};

std::string ZoneNetTestReadFile(const std::string& kPath) {
    std::ifstream in(kPath, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class ZoneLoginNetFrameWorkTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoginInfo::Instance() = LoginInfo();
        DataFileCheckList::Instance().Reset();
        ZoneLoginNetFrameWork::ClearMarks();
        std::vector<std::uint8_t> kRecord(130, 0);
        std::memcpy(kRecord.data() + 4, "Alpha", 5);
        AccountCharData& kAccount = AccountCharData::Instance();
        kAccount.SetCharSlots(kRecord.data(), kRecord.size(), 1);
        kAccount.SetSelectedSlot(0);
        kAccount.SetAccountName("tester");
        ASSERT_TRUE(NetMgr::Instance().Initialize());
        m_pkFrame = new ZoneLoginNetFrameWork;
        m_pkSelect = new ZoneNetTestSelect;
        Mgr().Register(m_pkFrame);
        Mgr().Register(m_pkSelect);
        Mgr().Init();
        m_kData.WriteText("accounts.txt", "account tester " + ComputeMD5Hex("pw", 2) +
                                              "\nworld 3 Lodestar 6\n"
                                              "char tester 0 Alpha 12 Rou\n"
                                              "char tester 3 Beta 40 Eld\n");
        ZoneCharMessages::SetQuestManager(&m_kQuest);
        LoginInfo::Instance().m_usWorldSession = 7;
    }
    void TearDown() override {
        Mgr().Shutdown();
        m_kServer.Stop();
        NetMgr::Instance().Release();
        ZoneCharMessages::SetQuestManager(nullptr);
        ZoneLoginNetFrameWork::ClearMarks();
        LoginInfo::Instance() = LoginInfo();
        AccountCharData::Instance().SetCharSlots(nullptr, 0, 0);
        std::filesystem::remove(platform::LogFolder() + "/UserInfo.txt");
    }
    static RkFrameMgr& Mgr() { return RkFrameMgr::Instance(); }

    void StartServer(const std::string& kDataFolder) {
        ASSERT_TRUE(m_kServer.Start({"--role", "zone", "--accounts", m_kData.Real("accounts.txt"),
                                     "--data", kDataFolder, "--keepalive-ms", "0",
                                     "--max-seconds", "120"}))
            << m_kServer.GetError();
        LoginInfo& kInfo = LoginInfo::Instance();
        std::memcpy(kInfo.m_acZoneAddress, "127.0.0.1", 9);
        kInfo.m_uiZonePort = m_kServer.Port();
    }
    void StartFrame() { ASSERT_TRUE(Mgr().Start(&ZoneLoginNetFrameWork::ms_RTTI, nullptr)); }
    // Runs the manager's frames until the condition holds (bounded by kTestEventWait).
    bool Pump(const std::function<bool()>& kDone) {
        const auto kEnd = std::chrono::steady_clock::now() + kTestEventWait;
        while (std::chrono::steady_clock::now() < kEnd) {
            Mgr().Update(m_fTime += 0.02f);
            m_pkSelect->DispatchQueuedMessages();
            if (kDone()) {
                return true;
            }
            m_kServer.Drain(5);
        }
        return false;
    }
    bool Heard() { return !m_pkSelect->m_kHeard.empty(); }
    std::int32_t Packet(std::uint32_t d, std::uint32_t c, const std::vector<std::uint8_t>& p) {
        return m_pkFrame->OnPacket(d, c, static_cast<std::int32_t>(p.size()), p.data());
    }

    TestDataRoot m_kData{"zone_net"};
    DevServerProcess m_kServer;
    CQuest m_kQuest{nullptr};
    ZoneLoginNetFrameWork* m_pkFrame = nullptr;
    ZoneNetTestSelect* m_pkSelect = nullptr;
    float m_fTime = 1.0f;
};

TEST_F(ZoneLoginNetFrameWorkTest, LoginAppliesTheCharacterAndCompletesOnTheMarks) {
    StartServer(m_kData.Root().string());
    StartFrame();
    EXPECT_TRUE(m_pkFrame->IsRunning());
    // 6/2 is the zone server's last answer; it makes the result the completion message.
    ASSERT_TRUE(Pump([&] { return m_pkFrame->GetResult().iKind == 15; }));

    const ZoneLogin::LoginBody kBody = ZoneLogin::MakeLogin(
        7, AccountCharData::Instance().GetSelectedChar()->Bytes() + 4, DataFileCheckList::Instance());
    EXPECT_EQ(m_kServer.WaitFor("recv 1 6 1 "),
              "recv 1 6 1 1592 " + DevServerHex(std::vector<std::uint8_t>(kBody.begin(), kBody.end())));
    EXPECT_FALSE(m_kServer.WaitFor("zone 1 login Alpha session 7").empty());

    const AccountCharData& kAccount = AccountCharData::Instance();
    EXPECT_EQ(kAccount.GetCharName(), "Alpha");
    EXPECT_EQ(kAccount.GetMapName(), "Rou");
    EXPECT_EQ(kAccount.GetLevel(), 12);
    EXPECT_EQ(kAccount.GetCoin(), 1000u);
    EXPECT_EQ(kAccount.GetClass(), 1);
    // The crash report's user information names the account and the character.
    const std::string kInfo = ZoneNetTestReadFile(platform::LogFolder() + "/UserInfo.txt");
    EXPECT_NE(kInfo.find("UserAccount [ tester ]"), std::string::npos) << kInfo;
    EXPECT_NE(kInfo.find("CharName [ Alpha ]"), std::string::npos) << kInfo;

    // The session is kept: the game's logout start is known as this session's.
    const std::uint16_t usBack = ZoneLogin::Opcode(ZoneLogin::kChar, ZoneLogin::kBackToSelectCommand);
    m_pkFrame->GetZoneNet()->Append(&usBack, 2);
    m_pkFrame->GetZoneNet()->Send(nullptr, 0);
    EXPECT_FALSE(m_kServer.WaitFor("zone 1 logout started session 7").empty());

    // The marks, set in an order of their own; mark 4 by the key map alone. Nothing
    // completes while one is missing.
    using Z = ZoneLoginNetFrameWork;
    const Z::Mark kOrder[] = {Z::MARK_PRISON, Z::MARK_KEY_MAP, Z::MARK_WINDOW_LAYOUT,
                              Z::MARK_SHORTCUTS, Z::MARK_GAME_OPTIONS, Z::MARK_BAR_LAYOUT};
    for (const Z::Mark eMark : kOrder) {
        Mgr().Update(m_fTime += 0.02f);
        m_pkSelect->DispatchQueuedMessages();
        EXPECT_FALSE(Heard()) << eMark;
        Z::SetMark(eMark);
    }
    ASSERT_TRUE(Pump([&] { return Heard(); }));
    EXPECT_EQ(m_pkSelect->m_kHeard, std::vector<std::string>{"15/0"});
    Pump([&] { return !m_pkFrame->IsRunning(); });
    EXPECT_FALSE(m_pkFrame->IsRunning());
    EXPECT_FALSE(Z::HasMark(Z::MARK_PRISON));
    EXPECT_FALSE(Z::HasMark(Z::MARK_KEY_MAP));
    // Sending stays off until the game takes the connection.
    EXPECT_FALSE(NetMgr::Instance().GetZone()->IsSendEnabled());
    NetMgr::Instance().GetZone()->SetSendEnabled(true);
}

TEST_F(ZoneLoginNetFrameWorkTest, TablesTheClientLoadedMatchTheServersDigests) {
    // A listed table, loaded the client's way, registers the digest the server computes
    // over the same file; a table the client never loaded is zero on both sides.
    ZrnWriter kMaps(MapInfoTab::kTableId);
    ZrnRowBuilder kRow(80);
    kRow.U16(0, 1).Text(2, 12, "Rou");
    kMaps.AddRow(kRow);
    m_kData.WriteBytes("ResSystem/MapInfo.zrn", kMaps.Build());
    ASSERT_TRUE(MapInfoTab::Load("ResSystem\\MapInfo.zrn"));
    std::uint32_t uiMapInfo = 0;
    while (std::string(DataFileCheckList::Instance().GetName(uiMapInfo)) != "mapinfo.zrn") {
        ++uiMapInfo;
    }
    EXPECT_TRUE(DataFileCheckList::Instance().IsRegistered(uiMapInfo));
    StartServer(m_kData.Root().string());
    StartFrame();
    ASSERT_TRUE(Pump([&] { return m_pkFrame->GetResult().iKind == 15 || Heard(); }));
    EXPECT_FALSE(Heard());
    EXPECT_FALSE(m_kServer.WaitFor("zone 1 login Alpha session 7").empty());
    MapInfoTab::ReleaseInstance();
}

TEST_F(ZoneLoginNetFrameWorkTest, MarkFourHoldsWithEitherFlag) {
    using Z = ZoneLoginNetFrameWork;
    const Z::Mark kOthers[] = {Z::MARK_SHORTCUTS, Z::MARK_BAR_LAYOUT, Z::MARK_WINDOW_LAYOUT,
                               Z::MARK_GAME_OPTIONS, Z::MARK_PRISON};
    for (const Z::Mark eFour : {Z::MARK_KEY_MAP, Z::MARK_KEY_LIST}) {
        Z::ClearMarks();
        for (const Z::Mark eMark : kOthers) {
            Z::SetMark(eMark);
        }
        EXPECT_FALSE(Z::AllMarksSet());
        Z::SetMark(eFour);
        EXPECT_TRUE(Z::AllMarksSet()) << eFour;
    }
}

TEST_F(ZoneLoginNetFrameWorkTest, RefusalsAndAFailedConnectReachTheSelectScreen) {
    // A data table the client never loaded: its digest is all zero on the client's side.
    TestDataRoot kTables{"zone_tables"};
    kTables.WriteText("ResSystem/ClassName.zrn", "not the client's table");
    std::uint32_t uiClassName = 0;
    while (std::string(DataFileCheckList::Instance().GetName(uiClassName)) != "classname.zrn") {
        ++uiClassName;
    }
    struct Case {
        const char* m_pcWhat;
        std::string m_kData;
        const char* m_pcChar;
        bool m_bServer;
        std::string m_kHeard;
        std::string m_kServerNote;
    };
    const Case kCases[] = {
        {"a table that differs", kTables.Root().string(), "Alpha", true, "12/0",
         "login digest " + std::to_string(uiClassName) + " differs"},
        {"a character the zone does not know", m_kData.Root().string(), "Gamma", true, "13/323",
         "login Gamma unknown"},
        {"nobody listening", m_kData.Root().string(), "Alpha", false, "11/0", ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_pcWhat);
        m_pkSelect->m_kHeard.clear();
        StartServer(c.m_kData);
        if (!c.m_bServer) {
            m_kServer.Kill();
        }
        std::vector<std::uint8_t> kRecord(130, 0);
        std::memcpy(kRecord.data() + 4, c.m_pcChar, std::strlen(c.m_pcChar));
        AccountCharData::Instance().SetCharSlots(kRecord.data(), kRecord.size(), 1);
        StartFrame();
        ASSERT_TRUE(Pump([&] { return Heard(); }));
        EXPECT_EQ(m_pkSelect->m_kHeard, std::vector<std::string>{c.m_kHeard});
        if (!c.m_kServerNote.empty()) {
            // "zone <connection> <note>": the note is what matters, not which connection.
            const std::string kLine = m_kServer.WaitFor("zone ");
            EXPECT_TRUE(kLine.size() > c.m_kServerNote.size() &&
                        kLine.compare(kLine.size() - c.m_kServerNote.size(), std::string::npos,
                                      c.m_kServerNote) == 0)
                << "line: " << kLine << "\nthe server said:\n" << m_kServer.Transcript();
        }
        Pump([&] { return !m_pkFrame->IsRunning(); });
        EXPECT_FALSE(m_pkFrame->IsRunning());
        m_kServer.Stop();
        NetMgr::Instance().GetZone()->Disconnect();
    }
}

// A refused, lost or silent zone login ends with a message to the select screen and the
// zone connection closed; the next zone login connects anew (a new seed) and logs in.
TEST_F(ZoneLoginNetFrameWorkTest, ARefusedLostOrSilentLoginEndsAndTheNextOneLogsIn) {
    struct Case {
        const char* m_pcFault;
        bool m_bSilent;
        std::string m_kHeard;
    };
    const Case kCases[] = {
        {"zone:refuse:323", false, "13/323"},
        {"zone:refuse:327", false, "12/0"},
        {"zone:empty", false, "13/0"},
        {"zone:drop", false, "11/0"},
        {"zone:silent", true, "11/0"},
    };
    StartServer(m_kData.Root().string());
    Net* pkZone = NetMgr::Instance().GetZone();
    int iConnection = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_pcFault);
        ASSERT_TRUE(m_kServer.Command(std::string("fault ") + c.m_pcFault));
        m_pkSelect->m_kHeard.clear();
        StartFrame();
        ++iConnection;
        ASSERT_TRUE(Pump([&] { return !m_kServer.Take("fault ").empty(); }));
        if (c.m_bSilent) {
            Mgr().Update(m_fTime += 1.0f);
            m_pkSelect->DispatchQueuedMessages();
            EXPECT_FALSE(Heard());
            Mgr().Update(m_fTime += LoginAnswerWait::kLimitSeconds);
        }
        ASSERT_TRUE(Pump([&] { return Heard(); }));
        EXPECT_EQ(m_pkSelect->m_kHeard, std::vector<std::string>{c.m_kHeard});
        Pump([&] { return !m_pkFrame->IsRunning(); });
        EXPECT_FALSE(m_pkFrame->IsRunning());
        EXPECT_FALSE(pkZone->IsConnected());

        // The next game start: a new connection, its seed, the login and the character.
        m_pkSelect->m_kHeard.clear();
        StartFrame();
        ++iConnection;
        ASSERT_TRUE(Pump([&] { return m_pkFrame->GetResult().iKind == 15; }));
        EXPECT_FALSE(m_kServer.WaitFor("zone " + std::to_string(iConnection) +
                                       " login Alpha session 7")
                         .empty());
        for (std::int32_t i = 0; i < ZoneLoginNetFrameWork::MARK_COUNT; ++i) {
            ZoneLoginNetFrameWork::SetMark(static_cast<ZoneLoginNetFrameWork::Mark>(i));
        }
        ASSERT_TRUE(Pump([&] { return Heard() && !m_pkFrame->IsRunning(); }));
        EXPECT_EQ(m_pkSelect->m_kHeard, std::vector<std::string>{"15/0"});
        pkZone->SetSendEnabled(true);
    }
}

TEST_F(ZoneLoginNetFrameWorkTest, TitleListGoesToTheMainCharacter) {
    // Worn title 5 at level 1 (no worn mob), then two titles: 5 worn, 6 owned.
    const std::vector<std::uint8_t> kBody = {5, 1, 0xFF, 0xFF, 2, 0, 5, 1 | 3 << 6, 6, 2 | 2 << 6};
    EXPECT_EQ(Packet(4, 73, kBody), static_cast<std::int32_t>(kBody.size()));
    MainChar kMain;
    g_pkMainChar = &kMain;
    EXPECT_EQ(Packet(4, 73, kBody), static_cast<std::int32_t>(kBody.size()));
    ASSERT_EQ(kMain.GetTitleCount(), 3);
    EXPECT_EQ(kMain.GetTitle(1).m_ucId, 5);
    EXPECT_EQ(kMain.GetTitle(1).GetState(), 3);
    EXPECT_EQ(kMain.GetTitle(2).m_ucId, 6);
    // A list shorter than its count leaves only the no-title entry; the message is taken.
    EXPECT_EQ(Packet(4, 73, {0, 0, 0xFF, 0xFF, 2, 0, 5}), 7);
    EXPECT_EQ(kMain.GetTitleCount(), 1);
    g_pkMainChar = nullptr;
}

TEST_F(ZoneLoginNetFrameWorkTest, HandlersKeepTheirLimits) {
    // Private-store slots: at most 20; a larger count changes nothing.
    struct StoreCase {
        std::uint8_t m_ucSent;
        std::uint8_t m_ucKept;
    };
    ZoneCharMessages::SetPrivateStoreSlotCount(5);
    for (const StoreCase c : {StoreCase{21, 5}, StoreCase{20, 20}, StoreCase{255, 20},
                              StoreCase{0, 0}}) {
        EXPECT_EQ(Packet(36, 16, {c.m_ucSent}), 1);
        EXPECT_EQ(ZoneCharMessages::GetPrivateStoreSlotCount(), c.m_ucKept) << int(c.m_ucSent);
    }

    // Skill ids: the list is refilled in order up to its capacity.
    std::vector<std::uint8_t> kIds = {0xBD, 0x0B}; // 3005
    for (int i = 0; i < 3005; ++i) {
        kIds.push_back(static_cast<std::uint8_t>(i));
        kIds.push_back(static_cast<std::uint8_t>(i >> 8));
    }
    EXPECT_EQ(Packet(4, 62, kIds), static_cast<std::int32_t>(kIds.size()));
    EXPECT_EQ(GetNewSkillCount(), kLearnedSkillCapacity);
    EXPECT_EQ(GetNewSkill(kLearnedSkillCapacity - 1), kLearnedSkillCapacity - 1);
    EXPECT_EQ(Packet(4, 62, {1, 0, 9, 0}), 4);
    EXPECT_EQ(GetNewSkillCount(), 1);

    // Charged effects: count 0 removes every one; a list shorter than its count keeps them.
    std::vector<std::uint8_t> kOne = {1, 0};
    for (int i = 0; i < 14; ++i) {
        kOne.push_back(static_cast<std::uint8_t>(i + 1));
    }
    EXPECT_EQ(Packet(4, 74, kOne), 16);
    ASSERT_EQ(GetChargedEffectList().size(), 1u);
    EXPECT_EQ(Packet(4, 74, {2, 0, 1, 2, 3}), 5);
    EXPECT_EQ(GetChargedEffectList().size(), 1u);
    EXPECT_EQ(Packet(4, 74, {0, 0}), 2);
    EXPECT_TRUE(GetChargedEffectList().empty());

    // The quest record's four reset times.
    std::vector<std::uint8_t> kReset(16, 0);
    kReset[4] = 9;
    kReset[12] = 3;
    EXPECT_EQ(Packet(17, 30, kReset), 16);
    EXPECT_EQ(m_kQuest.GetResetTime(1), 9);
    EXPECT_EQ(m_kQuest.GetResetTime(3), 3);

    // Every shape message writes the user information anew.
    for (const char* pcName : {"First", "Second"}) {
        std::vector<std::uint8_t> kBase(105, 0);
        std::memcpy(kBase.data() + 4, pcName, std::strlen(pcName));
        EXPECT_EQ(Packet(4, 56, kBase), 105);
        EXPECT_EQ(Packet(4, 57, {0x05 << 2, 0, 0, 0}), 4);
    }
    const std::string kInfo = ZoneNetTestReadFile(platform::LogFolder() + "/UserInfo.txt");
    EXPECT_NE(kInfo.find("CharName [ Second ]"), std::string::npos) << kInfo;
    EXPECT_EQ(kInfo.find("First"), std::string::npos) << kInfo;

    // Messages it does not know, and a seed too short to read, are left to others.
    EXPECT_EQ(Packet(28, 3, {1}), 0);
    EXPECT_EQ(Packet(2, 7, {1}), 0);
    EXPECT_EQ(Packet(4, 72, {}), 0);
    EXPECT_EQ(Packet(4, 72, {1}), 1);
    EXPECT_EQ(Packet(8, 17, {1}), 1);
}

} // namespace
