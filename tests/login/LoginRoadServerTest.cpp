// The character select screen and the zone login against the development server playing
// every role in one process on loopback, as `make run` starts it: one character store
// for all roles, so a rename or a deletion on the select screen is what the zone server
// finds; and every wait of a game start, deletion, rename or the way back ends, whether
// the server refuses, drops the connection or stays silent, with the next start entering
// the game.

#include "app/NetMgr.h"
#include "app/RkFrameMgr.h"
#include "data/AccountCharData.h"
#include "data/CMD5Checksum.h"
#include "data/CQuest.h"
#include "data/TextData.h"
#include "login/AccountFrameWork.h"
#include "login/CharSelectFrameWork.h"
#include "login/CharSelectMessages.h"
#include "login/LoginInfo.h"
#include "login/LoginWorldNetFrameWork.h"
#include "login/ZoneCharMessages.h"
#include "login/ZoneLoginNetFrameWork.h"
#include "tests/app/DevServerProcess.h"
#include "tests/login/CharSelectTestSupport.h"
#include "tests/login/LoginServerTestSupport.h"
#include "tests/support/TestDataRoot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string RoadServerText(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

class LoginRoadServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pkWorld = std::make_unique<CharSelectTestWorld>(m_kData);
        ASSERT_TRUE(m_pkWorld->Ready());
        LoginInfo::Instance() = LoginInfo();
        AccountCharData::Instance().SetCharSlots(nullptr, 0, 0);
        ZoneCharMessages::SetQuestManager(&m_kQuest);
        ZoneLoginNetFrameWork::ClearMarks();
        CharSelectFrameWork::ClearLastBoxText();
        ASSERT_TRUE(NetMgr::Instance().Initialize());
        m_pkAccount = new LoginTestAccount;
        m_pkScreen = new CharSelectFrameWork;
        m_pkZoneLogin = new ZoneLoginNetFrameWork;
        Mgr().Register(new LoginWorldNetFrameWork);
        Mgr().Register(m_pkAccount);
        Mgr().Register(m_pkScreen);
        Mgr().Register(m_pkZoneLogin);
        Mgr().Init();
        m_kData.WriteText("accounts.txt", "account tester " + ComputeMD5Hex("pw", 2) +
                                              "\nworld 3 Lodestar 6\n"
                                              "char tester 0 Alpha 12 Rou 1 1\n"
                                              "char tester 2 Beta 40 Eld 6 0\n");
        AccountCharData::Instance().SetAccountName("tester");
        const auto key = DevServerWorldKey(3);
        AccountCharData::Instance().SetLoginBlock(key.data(), key.size());
        ASSERT_TRUE(m_kServer.Start({"--role", "all", "--accounts", m_kData.Real("accounts.txt"),
                                     "--data", m_kData.Root().string(), "--keepalive-ms", "0",
                                     "--max-seconds", "300"}))
            << "set DEVSERVER_PATH to the built devserver";
        Net* pkWorld = NetMgr::Instance().GetWorld();
        pkWorld->SetAddress("127.0.0.1");
        pkWorld->SetPort(m_kServer.RolePort("world"));
        ASSERT_NE(pkWorld->GetPort(), 0u);
        EnterSelect();
    }
    void TearDown() override {
        Mgr().Shutdown();
        m_kServer.Stop();
        NetMgr::Instance().Release();
        ZoneCharMessages::SetQuestManager(nullptr);
        ZoneLoginNetFrameWork::ClearMarks();
        m_pkWorld.reset();
        LoginInfo::Instance() = LoginInfo();
        AccountCharData::Instance().SetCharSlots(nullptr, 0, 0);
        AccountCharData::Instance().SetSelectedSlot(AccountCharData::kNoSlot);
        CharSelectFrameWork::ms_bPosePending = false;
    }
    static RkFrameMgr& Mgr() { return RkFrameMgr::Instance(); }

    // Runs the manager's frames until the condition holds (at most ten seconds).
    bool Pump(const std::function<bool()>& kDone) {
        return PumpLoginFrames(
            m_kServer, m_fTime, kDone, [this] { m_pkAccount->DispatchQueuedMessages(); }, 10);
    }
    // Two frames a second and the wait's limit apart: an unanswered request ends.
    void LetTheWaitRunOut() {
        Mgr().Update(m_fTime += 1.0f);
        Mgr().Update(m_fTime += LoginAnswerWait::kLimitSeconds);
    }
    // The world-manager login with the account's character list, then the select screen.
    void EnterSelect() {
        const std::size_t uiHeard = m_pkAccount->m_kHeard.size();
        ASSERT_TRUE(Mgr().Start(&LoginWorldNetFrameWork::ms_RTTI, nullptr));
        ASSERT_TRUE(Pump([&] { return m_pkAccount->m_kHeard.size() > uiHeard; }));
        ASSERT_EQ(m_pkAccount->m_kHeard.back(), LoginWorldNetFrameWork::MSG_ACCEPTED);
        ASSERT_TRUE(Mgr().Start(&CharSelectFrameWork::ms_RTTI, nullptr));
    }
    // The game start of the character in the slot through the zone login, until the
    // select screen leaves for the loading screen; the zone server's log line of the login.
    void StartAndEnterTheGame(std::uint8_t ucSlot, const std::string& kName) {
        m_pkScreen->SelectSlot(ucSlot);
        m_pkScreen->StartGame();
        ASSERT_TRUE(m_pkScreen->IsStartRequested());
        ASSERT_TRUE(Pump([&] { return !m_pkScreen->IsRunning(); }))
            << "box '" << CharSelectFrameWork::GetLastBoxText() << "'";
        EXPECT_FALSE(m_pkZoneLogin->IsRunning());
        EXPECT_NE(m_kServer.WaitFor("zone ").find(" login " + kName + " session "),
                  std::string::npos);
        EXPECT_EQ(AccountCharData::Instance().GetCharName(), kName);
        // The game would take the zone connection and switch its sending on again.
        NetMgr::Instance().GetZone()->SetSendEnabled(true);
    }

    TestDataRoot m_kData{"login_road_server"};
    DevServerProcess m_kServer;
    std::unique_ptr<CharSelectTestWorld> m_pkWorld;
    CQuest m_kQuest{nullptr};
    LoginTestAccount* m_pkAccount = nullptr;
    CharSelectFrameWork* m_pkScreen = nullptr;
    ZoneLoginNetFrameWork* m_pkZoneLogin = nullptr;
    float m_fTime = 1.0f;
};

// A rename and a deletion on the select screen change the one store: the zone server
// logs the renamed character in by its new name and no longer knows the deleted one.
TEST_F(LoginRoadServerTest, RenamesAndDeletionsAreWhatTheZoneServerFinds) {
    AccountCharData& kAccount = AccountCharData::Instance();
    m_pkScreen->SelectSlot(0);
    m_pkScreen->SendRenameRequest(MakeCharName("Alphonse"));
    ASSERT_TRUE(Pump([&] { return kAccount.FindCharSlot(0)->GetName() == "Alphonse"; }));
    EXPECT_FALSE(m_pkScreen->GetWait().IsWaiting());
    StartAndEnterTheGame(0, "Alphonse");
    // The looks the store keeps reach the game: a male of class 1.
    EXPECT_EQ(kAccount.GetClass(), 1);

    // Back on the select screen (as after the game), Beta is deleted.
    ASSERT_TRUE(Mgr().Start(&CharSelectFrameWork::ms_RTTI, nullptr));
    std::vector<std::uint8_t> kBeta(kAccount.FindCharSlot(2)->Bytes(),
                                    kAccount.FindCharSlot(2)->Bytes() + 130);
    m_pkScreen->SelectSlot(2);
    m_pkScreen->SetDeleteSlot(2);
    m_pkScreen->SendDeleteRequest();
    ASSERT_TRUE(Pump([&] { return kAccount.FindCharSlot(2) == nullptr; }));
    EXPECT_FALSE(m_pkScreen->GetWait().IsWaiting());

    // A zone login in Beta's name: the zone server refuses it.
    CharSlotInfo kOld;
    std::memcpy(kOld.Bytes(), kBeta.data(), kBeta.size());
    kAccount.AddCharSlot(kOld);
    kAccount.SetSelectedSlot(2);
    ASSERT_TRUE(Mgr().Start(&ZoneLoginNetFrameWork::ms_RTTI, nullptr));
    ASSERT_TRUE(Pump([&] { return !m_pkZoneLogin->IsRunning(); }));
    EXPECT_NE(m_kServer.WaitFor("zone ").find(" login Beta unknown"), std::string::npos);
}

// A game start the world manager refuses, or a zone login the zone server refuses, drops
// or leaves unanswered: each ends in a box (the wait box goes), the zone connection is
// closed, and the next start logs in on a new connection and enters the game.
TEST_F(LoginRoadServerTest, AFailedGameStartEndsInABoxAndTheNextStartEntersTheGame) {
    struct Case {
        const char* m_pcFault;
        bool m_bSilent;
        std::uint32_t m_uiBox;
    };
    const Case kCases[] = {
        {"start:refuse:324", false, 0x2B4E8FA1},
        {"start:empty", false, CharSelectFrameWork::kZoneFailedText},
        {"zone:refuse:323", false, CharSelectFrameWork::kZoneFailedText},
        {"zone:drop", false, CharSelectFrameWork::kZoneFailedText},
        {"zone:silent", true, CharSelectFrameWork::kZoneFailedText},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_pcFault);
        ASSERT_FALSE(RoadServerText(c.m_uiBox).empty());
        ASSERT_TRUE(m_kServer.Command(std::string("fault ") + c.m_pcFault));
        CharSelectFrameWork::ClearLastBoxText();
        m_pkScreen->SelectSlot(0);
        m_pkScreen->StartGame();
        ASSERT_TRUE(Pump([&] { return !m_kServer.Take("fault ").empty(); }));
        if (c.m_bSilent) {
            LetTheWaitRunOut();
        }
        ASSERT_TRUE(Pump([&] { return !CharSelectFrameWork::GetLastBoxText().empty(); }));
        EXPECT_EQ(CharSelectFrameWork::GetLastBoxText(), RoadServerText(c.m_uiBox));
        EXPECT_EQ(m_pkScreen->GetWaitBox(), nullptr);
        ASSERT_TRUE(Pump([&] { return !m_pkZoneLogin->IsRunning(); }));
        if (std::string(c.m_pcFault).rfind("zone", 0) == 0) {
            EXPECT_FALSE(NetMgr::Instance().GetZone()->IsConnected());
        }
        EXPECT_TRUE(NetMgr::Instance().GetWorld()->IsConnected());
        // The box's button ends the start; the next one enters the game.
        m_pkScreen->HandleMessage(CharSelectFrameWork::MSG_START_ENDED, 0, 0);
        EXPECT_FALSE(m_pkScreen->IsStartRequested());
        StartAndEnterTheGame(0, "Alpha");
        ASSERT_TRUE(Mgr().Start(&CharSelectFrameWork::ms_RTTI, nullptr));
    }
}

// A world manager that leaves a game start, a deletion, a rename or the way back
// unanswered: the wait ends in the lost-connection box, the world connection is closed
// and the box leads to the login screen; logging in again brings the screen back.
TEST_F(LoginRoadServerTest, AWorldManagerThatStaysSilentEndsInABoxAndTheLoginScreen) {
    AccountCharData& kAccount = AccountCharData::Instance();
    const std::function<void()> kRequests[] = {
        [&] {
            m_pkScreen->SelectSlot(0);
            m_pkScreen->StartGame();
        },
        [&] {
            m_pkScreen->SelectSlot(2);
            m_pkScreen->SetDeleteSlot(2);
            m_pkScreen->SendDeleteRequest();
        },
        [&] {
            m_pkScreen->SelectSlot(2);
            m_pkScreen->SendRenameRequest(MakeCharName("Bettina"));
        },
        [&] {
            m_pkScreen->SelectSlot(2);
            m_pkScreen->SendForcedRenameRequest(MakeCharName("Bettina"));
        },
        [&] { m_pkScreen->BackToWorldSelect(); },
    };
    const char* kFaults[] = {"start:silent", "delete:silent", "rename:silent", "rename:silent",
                             "back:silent"};
    for (std::size_t i = 0; i < std::size(kRequests); ++i) {
        SCOPED_TRACE(kFaults[i]);
        ASSERT_TRUE(m_kServer.Command(std::string("fault ") + kFaults[i]));
        CharSelectFrameWork::ClearLastBoxText();
        const int iStarts = m_pkAccount->m_iStarts;
        kRequests[i]();
        ASSERT_TRUE(Pump([&] { return !m_kServer.Take("fault ").empty(); }));
        EXPECT_TRUE(m_pkScreen->GetWait().IsWaiting());
        LetTheWaitRunOut();
        EXPECT_EQ(CharSelectFrameWork::GetLastBoxText(),
                  RoadServerText(CharSelectFrameWork::kLostText));
        EXPECT_EQ(m_pkScreen->GetWaitBox(), nullptr);
        EXPECT_FALSE(NetMgr::Instance().GetWorld()->IsConnected());
        ASSERT_TRUE(Pump([&] { return m_pkAccount->m_iStarts == iStarts + 1; }));
        EXPECT_FALSE(m_pkScreen->IsRunning());
        EnterSelect();
        ASSERT_NE(kAccount.FindCharSlot(2), nullptr) << "nothing was deleted";
        EXPECT_EQ(kAccount.FindCharSlot(2)->GetName(), "Beta");
    }
}

} // namespace
