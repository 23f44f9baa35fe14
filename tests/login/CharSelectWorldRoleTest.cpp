// The character select screen against the development server's world-manager role on
// loopback, after the world-manager login: the game start answered with the zone
// server's address, a deletion, a rename, the stored options the zone login waits for,
// and the way back to the world list with the re-login key; the shortcuts the game saves
// come back with the character's next start.

#include "actors/ActionInfoSet.h"
#include "actors/ActorModelCache.h"
#include "actors/CharacterManager.h"
#include "app/NetMgr.h"
#include "app/RkFrameMgr.h"
#include "data/AccountCharData.h"
#include "data/CMD5Checksum.h"
#include "data/DataFileCheckList.h"
#include "data/DataTableCatalogue.h"
#include "data/DataTableRegistry.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "login/AccountFrameWork.h"
#include "login/CharOptionStore.h"
#include "login/CharSelectFrameWork.h"
#include "login/CharSelectMessages.h"
#include "login/LoginInfo.h"
#include "login/ZoneLoginNetFrameWork.h"
#include "login/LoginWorldNetFrameWork.h"
#include "tests/app/DevServerProcess.h"
#include "tests/login/CharSelectTestSupport.h"
#include "tests/support/TestDataRoot.h"
#include "tools/demodata/DemoData.h"
#include "windows/character/ShortCutMgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace {

// The account screen as the other frameworks see it: it hears their messages, and a
// switch to it starts nothing.
class CharSelectRoleAccount : public AccountFrameWork {
public:
    bool Start(const RkFrameRecord*) override {
        m_bRunning = true;
        ++m_iStarts;
        return true;
    }
    void Stop() override { m_bRunning = false; }
    void Update(float) override { DispatchQueuedMessages(); }
    void Render() override {}
    void HandleMessage(std::int32_t iKind, std::intptr_t, std::intptr_t) override {
        m_kHeard.push_back(iKind);
    }
    std::vector<std::int32_t> m_kHeard;
    int m_iStarts = 0;
};

std::array<std::uint8_t, 64> CharSelectRoleKey(std::uint8_t ucWorld) {
    std::array<std::uint8_t, 64> key{};
    for (std::size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<std::uint8_t>(ucWorld * 31 + i);
    }
    return key;
}

class CharSelectWorldRoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pkWorld = std::make_unique<CharSelectTestWorld>(m_kData);
        ASSERT_TRUE(m_pkWorld->Ready());
        LoginInfo::Instance() = LoginInfo();
        AccountCharData::Instance().SetCharSlots(nullptr, 0, 0);
        ASSERT_TRUE(NetMgr::Instance().Initialize());
        m_pkWorldLogin = new LoginWorldNetFrameWork;
        m_pkAccount = new CharSelectRoleAccount;
        m_pkScreen = new CharSelectFrameWork;
        Mgr().Register(m_pkWorldLogin);
        Mgr().Register(m_pkAccount);
        Mgr().Register(m_pkScreen);
        Mgr().Init();
        ZoneLoginNetFrameWork::ClearMarks();
        m_kData.WriteText("accounts.txt", "account tester " + ComputeMD5Hex("pw", 2) +
                                              "\nworld 3 Lodestar 6\n"
                                              "char tester 0 Alpha 12 Rou 1 1\n"
                                              "char tester 2 Beta 40 Eld 6 0\n"
                                              "char tester 3 Gamma 7 Rou 11 1\n");
        AccountCharData::Instance().SetAccountName("tester");
        const auto key = CharSelectRoleKey(3);
        AccountCharData::Instance().SetLoginBlock(key.data(), key.size());
        ASSERT_TRUE(m_kServer.Start({"--role", "world", "--accounts", m_kData.Real("accounts.txt"),
                                     "--zone-port", "9555", "--keepalive-ms", "0",
                                     "--max-seconds", "120"}))
            << m_kServer.GetError();
        Net* pkWorld = NetMgr::Instance().GetWorld();
        pkWorld->SetAddress("127.0.0.1");
        pkWorld->SetPort(m_kServer.Port());
        // The world-manager login first, then the screen.
        ASSERT_TRUE(Mgr().Start(&LoginWorldNetFrameWork::ms_RTTI, nullptr));
        ASSERT_TRUE(Pump([&] { return !m_pkAccount->m_kHeard.empty(); }));
        ASSERT_EQ(m_pkAccount->m_kHeard.front(), LoginWorldNetFrameWork::MSG_ACCEPTED);
        ASSERT_TRUE(Mgr().Start(&CharSelectFrameWork::ms_RTTI, nullptr));
    }
    void TearDown() override {
        Mgr().Shutdown();
        m_kServer.Stop();
        NetMgr::Instance().Release();
        m_pkWorld.reset();
        LoginInfo::Instance() = LoginInfo();
        AccountCharData::Instance().SetCharSlots(nullptr, 0, 0);
        AccountCharData::Instance().SetSelectedSlot(AccountCharData::kNoSlot);
        CharSelectFrameWork::ms_bPosePending = false;
    }
    static RkFrameMgr& Mgr() { return RkFrameMgr::Instance(); }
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

    TestDataRoot m_kData{"char_select_role"};
    DevServerProcess m_kServer;
    std::unique_ptr<CharSelectTestWorld> m_pkWorld;
    LoginWorldNetFrameWork* m_pkWorldLogin = nullptr;
    CharSelectRoleAccount* m_pkAccount = nullptr;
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

} // namespace
