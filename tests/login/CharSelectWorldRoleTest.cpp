// The character select screen against the development server's world-manager role on
// loopback, after the world-manager login: the game start answered with the zone
// server's address, a deletion, a rename, the stored options the zone login waits for,
// and the way back to the world list with the re-login key; the shortcuts the game saves
// come back with the character's next start.
//
// Then with the zone login, against the server playing every role in one process as
// `make run` starts it: one character store for all roles, so a rename or a deletion on
// the select screen is what the zone server finds; and every wait of a game start,
// deletion, rename or the way back ends, whether the server refuses, drops the
// connection or stays silent, with the next start entering the game.

#include "actors/ActionInfoSet.h"
#include "actors/ActorModelCache.h"
#include "actors/CharacterManager.h"
#include "app/NetMgr.h"
#include "app/RkFrameMgr.h"
#include "client/ServiceHooks.h"
#include "data/AccountCharData.h"
#include "data/CMD5Checksum.h"
#include "data/CQuest.h"
#include "data/DataFileCheckList.h"
#include "data/DataTableCatalogue.h"
#include "data/DataTableRegistry.h"
#include "data/TextData.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "login/AccountFrameWork.h"
#include "login/CharOptionStore.h"
#include "login/CharSelectFrameWork.h"
#include "login/CharSelectMessages.h"
#include "login/LoginInfo.h"
#include "login/LoginServices.h"
#include "login/LoginWorldNetFrameWork.h"
#include "login/ZoneCharMessages.h"
#include "login/ZoneLoginNetFrameWork.h"
#include "tests/app/DevServerProcess.h"
#include "tests/login/CharSelectTestSupport.h"
#include "tests/login/LoginServerTestSupport.h"
#include "tests/support/TestDataRoot.h"
#include "tools/demodata/DemoData.h"
#include "windows/character/ShortCutMgr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string CharSelectRoleText(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

class CharSelectWorldRoleTest : public ::testing::Test {
protected:
    // Every role in one process, with the zone login beside the screen; otherwise the
    // world-manager role alone, which names a zone server at port 9555.
    virtual bool AllRoles() const { return false; }

    void SetUp() override {
        m_pkWorld = std::make_unique<CharSelectTestWorld>(m_kData);
        ASSERT_TRUE(m_pkWorld->Ready());
        LoginInfo::Instance() = LoginInfo();
        AccountCharData::Instance().SetCharSlots(nullptr, 0, 0);
        ASSERT_TRUE(NetMgr::Instance().Initialize());
        m_pkWorldLogin = new LoginWorldNetFrameWork;
        m_pkAccount = new LoginTestAccount;
        m_pkScreen = new CharSelectFrameWork;
        Mgr().Register(m_pkWorldLogin);
        Mgr().Register(m_pkAccount);
        Mgr().Register(m_pkScreen);
        if (AllRoles()) {
            m_pkZoneLogin = new ZoneLoginNetFrameWork;
            Mgr().Register(m_pkZoneLogin);
            ZoneCharMessages::SetQuestManager(&m_kQuest);
        }
        Mgr().Init();
        ZoneLoginNetFrameWork::ClearMarks();
        CharSelectFrameWork::ClearLastBoxText();
        // The shortcut model is reached through the client's services.
        InstallLoginServiceHooks();
        m_kData.WriteText("accounts.txt", "account tester " + ComputeMD5Hex("pw", 2) +
                                              "\nworld 3 Lodestar 6\n"
                                              "char tester 0 Alpha 12 Rou 1 1\n"
                                              "char tester 2 Beta 40 Eld 6 0\n"
                                              "char tester 3 Gamma 7 Rou 11 1\n");
        AccountCharData::Instance().SetAccountName("tester");
        const auto key = DevServerWorldKey(3);
        AccountCharData::Instance().SetLoginBlock(key.data(), key.size());
        std::vector<std::string> kArguments = {"--accounts", m_kData.Real("accounts.txt")};
        for (const char* pcArgument : {"--keepalive-ms", "0", "--max-seconds", "300"}) {
            kArguments.emplace_back(pcArgument);
        }
        if (AllRoles()) {
            kArguments.insert(kArguments.end(), {"--role", "all", "--data"});
            kArguments.push_back(m_kData.Root().string());
        } else {
            kArguments.insert(kArguments.end(), {"--role", "world", "--zone-port", "9555"});
        }
        ASSERT_TRUE(m_kServer.Start(kArguments)) << m_kServer.GetError();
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
        GetLoginServices() = LoginServices();
    }
    static RkFrameMgr& Mgr() { return RkFrameMgr::Instance(); }
    // Runs the manager's frames until the condition holds (bounded by kTestEventWait).
    bool Pump(const std::function<bool()>& kDone) {
        return PumpLoginFrames(
            m_kServer, m_fTime, kDone, [this] { m_pkAccount->DispatchQueuedMessages(); });
    }
    // The world-manager login with the account's character list, then the screen.
    void EnterSelect() {
        const std::size_t uiHeard = m_pkAccount->m_kHeard.size();
        ASSERT_TRUE(Mgr().Start(&LoginWorldNetFrameWork::ms_RTTI, nullptr));
        ASSERT_TRUE(Pump([&] { return m_pkAccount->m_kHeard.size() > uiHeard; }));
        ASSERT_EQ(m_pkAccount->m_kHeard.back(), LoginWorldNetFrameWork::MSG_ACCEPTED);
        ASSERT_TRUE(Mgr().Start(&CharSelectFrameWork::ms_RTTI, nullptr));
    }

    TestDataRoot m_kData{"char_select_role"};
    DevServerProcess m_kServer;
    std::unique_ptr<CharSelectTestWorld> m_pkWorld;
    LoginWorldNetFrameWork* m_pkWorldLogin = nullptr;
    LoginTestAccount* m_pkAccount = nullptr;
    ZoneLoginNetFrameWork* m_pkZoneLogin = nullptr;
    CQuest m_kQuest{nullptr};
    CharSelectFrameWork* m_pkScreen = nullptr;
    float m_fTime = 1.0f;
};

TEST_F(CharSelectWorldRoleTest, StartDeleteRenameOptionsAndBack) {
    AccountCharData& kAccount = AccountCharData::Instance();
    ASSERT_NE(m_pkScreen->GetAvatar(0), nullptr);
    ASSERT_NE(m_pkScreen->GetAvatar(2), nullptr);

    // Game start: 4/1 with the slot, answered with the zone server's address.
    m_pkScreen->SelectSlot(0);
    m_pkScreen->StartGame();
    EXPECT_FALSE(m_kServer.WaitFor("recv 1 4 1 3 00").empty());
    ASSERT_TRUE(Pump([] { return LoginInfo::Instance().m_uiZonePort == 9555; }));
    EXPECT_STREQ(LoginInfo::Instance().m_acZoneAddress, "127.0.0.1");
    EXPECT_FALSE(m_kServer.WaitFor("world 1 start Alpha zone 9555").empty());

    // The zone login's requests bring the stored options; every mark is set.
    Net* pkWorld = NetMgr::Instance().GetWorld();
    for (auto [d, c] : {std::pair{28u, 4u}, std::pair{28u, 12u}, std::pair{31u, 6u}}) {
        NetMgr::Instance().SendToWorld(d, c, nullptr, 0);
    }
    pkWorld->Flush();
    ASSERT_TRUE(Pump([] { return ZoneLoginNetFrameWork::AllMarksSet(); }));
    EXPECT_TRUE(g_bBarLayoutAccepted);
    EXPECT_TRUE(g_bWindowLayoutAccepted);
    EXPECT_FALSE(ZoneLoginNetFrameWork::HasMark(ZoneLoginNetFrameWork::MARK_KEY_MAP)) << "28/51 came first";
    m_pkScreen->HandleMessage(CharSelectFrameWork::MSG_START_ENDED, 0, 0);

    // Deletion of slot 2.
    m_pkScreen->SetDeleteSlot(2);
    m_pkScreen->SendDeleteRequest();
    ASSERT_TRUE(Pump([&] { return kAccount.FindCharSlot(2) == nullptr; }));
    EXPECT_EQ(m_pkScreen->GetAvatar(2), nullptr);
    EXPECT_EQ(m_pkScreen->GetDeleteSlot(), -1);

    // Rename of the selected character; a taken name is refused.
    m_pkScreen->SendRenameRequest(MakeCharName("Gamma"));
    EXPECT_FALSE(m_kServer.WaitFor("world 1 rename Gamma refused").empty());
    m_pkScreen->SendRenameRequest(MakeCharName("Alphonse"));
    ASSERT_TRUE(Pump([&] { return kAccount.FindCharSlot(0)->GetName() == "Alphonse"; }));

    // Back to the world list: 3/51, answered with 7768 and the key the account screen logs
    // in again with.
    m_pkScreen->BackToWorldSelect();
    ASSERT_TRUE(Pump([&] { return m_pkAccount->IsReloginArmed(); }));
    EXPECT_FALSE(m_kServer.WaitFor("recv 1 3 51 2").empty());
    EXPECT_EQ(m_pkAccount->GetReloginKey()[0], 0xA0);
    EXPECT_EQ(m_pkAccount->GetReloginKey()[31], 0xBF);
    ASSERT_TRUE(Pump([&] { return m_pkAccount->m_iStarts == 1; })) << "switched to the account screen";
    EXPECT_FALSE(m_pkScreen->IsRunning());
}

TEST_F(CharSelectWorldRoleTest, SavedShortcutsComeBackOnTheNextStart) {
    ShortCutMgr kShortCuts;
    ASSERT_EQ(ShortCutMgr::GetInstance(), &kShortCuts);
    Net* pkWorld = NetMgr::Instance().GetWorld();
    auto startAndAsk = [&] {
        ZoneLoginNetFrameWork::ClearMarks();
        m_pkScreen->SelectSlot(0);
        m_pkScreen->StartGame();
        EXPECT_TRUE(Pump([] { return LoginInfo::Instance().m_uiZonePort == 9555; }));
        m_pkScreen->HandleMessage(CharSelectFrameWork::MSG_START_ENDED, 0, 0);
        LoginInfo::Instance().m_uiZonePort = 0;
        NetMgr::Instance().SendToWorld(28, 4, nullptr, 0);
        pkWorld->Flush();
        return Pump([] { return ZoneLoginNetFrameWork::HasMark(ZoneLoginNetFrameWork::MARK_SHORTCUTS); });
    };
    ASSERT_TRUE(startAndAsk());
    EXPECT_FALSE(m_kServer.WaitFor("world 1 shortcuts 0").empty());

    // In the game: a skill in slot 4, an item in slot 60, then slot 4 emptied again and a
    // skill in slot 99; the changes go out together once the second has passed.
    const NiPointer<ShortCutSkill> pkSkill = new ShortCutSkill;
    pkSkill->SetSkillId(0x0457);
    const ShortCutRecord kItemRecord{60, ShortCutRecord::kCodeItem, 0x1234};
    auto* pkItem = new ShortCutItem;
    pkItem->SetFromRecord(&kItemRecord);
    kShortCuts.SetShortCut(pkSkill.Get(), 4, true);
    kShortCuts.SetShortCut(pkItem, 60, true);
    kShortCuts.SendChanges(100.0f);
    kShortCuts.SendChanges(101.5f);
    pkWorld->Flush();
    EXPECT_FALSE(m_kServer.WaitFor("world 1 shortcuts saved 2 of Alpha").empty());
    kShortCuts.SetShortCut(nullptr, 4, true);
    kShortCuts.SetShortCut(pkSkill.Get(), 99, true);
    kShortCuts.SendChanges(103.0f);
    pkWorld->Flush();
    EXPECT_FALSE(m_kServer.WaitFor("world 1 shortcuts saved 2 of Alpha").empty());

    // The next start brings the stored slots back in place of what the model holds.
    kShortCuts.ClearAll();
    kShortCuts.SetShortCut(new ShortCutSoulStone, 5, false);
    ASSERT_TRUE(startAndAsk());
    EXPECT_FALSE(m_kServer.WaitFor("world 1 shortcuts 2").empty());
    EXPECT_EQ(kShortCuts.GetShortCut(4), nullptr);
    EXPECT_EQ(kShortCuts.GetShortCut(5), nullptr);
    auto* pkBackSkill = dynamic_cast<ShortCutSkill*>(kShortCuts.GetShortCut(99));
    auto* pkBackItem = dynamic_cast<ShortCutItem*>(kShortCuts.GetShortCut(60));
    ASSERT_NE(pkBackSkill, nullptr);
    ASSERT_NE(pkBackItem, nullptr);
    EXPECT_EQ(pkBackSkill->GetSkillId(), 0x0457);
    EXPECT_EQ(pkBackItem->GetItemId(), 0x1234);
    EXPECT_TRUE(kShortCuts.GetChangedSlots().empty());
}

// Every role in one process, the zone login beside the screen.
class LoginRoadServerTest : public CharSelectWorldRoleTest {
protected:
    bool AllRoles() const override { return true; }

    // Two frames a second and the wait's limit apart: an unanswered request ends.
    void LetTheWaitRunOut() {
        Mgr().Update(m_fTime += 1.0f);
        Mgr().Update(m_fTime += LoginAnswerWait::kLimitSeconds);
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
        ASSERT_FALSE(CharSelectRoleText(c.m_uiBox).empty());
        ASSERT_TRUE(m_kServer.Command(std::string("fault ") + c.m_pcFault));
        CharSelectFrameWork::ClearLastBoxText();
        m_pkScreen->SelectSlot(0);
        m_pkScreen->StartGame();
        ASSERT_TRUE(Pump([&] { return !m_kServer.Take("fault ").empty(); }));
        if (c.m_bSilent) {
            LetTheWaitRunOut();
        }
        ASSERT_TRUE(Pump([&] { return !CharSelectFrameWork::GetLastBoxText().empty(); }));
        EXPECT_EQ(CharSelectFrameWork::GetLastBoxText(), CharSelectRoleText(c.m_uiBox));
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
                  CharSelectRoleText(CharSelectFrameWork::kLostText));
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
