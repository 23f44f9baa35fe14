// The account screen against the development server's login role on loopback: the whole
// road from the seed to the world's address, with the bytes of every request the client
// sends as the server reads them; refusals, the re-login key, the launcher's token, the
// session-result flag and lost connections; and the answers of the screen to server
// messages it gets without a server behind them.

#include "login/AccountFrameWork.h"
#include "app/DisplayState.h"
#include "app/NetMgr.h"
#include "app/OptionFiles.h"
#include "app/OptionRecords.h"
#include "app/RkFrameMgr.h"
#include "data/AccountCharData.h"
#include "data/CMD5Checksum.h"
#include "data/ErrorCodeText.h"
#include "data/TextData.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiSceneHelpers.h"
#include "engine/core/NiStream.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriShapeData.h"
#include "login/LoginInfo.h"
#include "tests/app/DevServerProcess.h"
#include "tests/support/TestDataRoot.h"
#include "tools/demodata/DemoData.h"
#include "ui/KeyMap.h"
#include "world/Shadow.h"
#include "tests/support/DemoDataCopy.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

namespace {

using AccountFrameBytes = std::vector<std::uint8_t>;

std::string AccountFrameHex(const AccountFrameBytes& kBytes) {
    return DevServerHex(kBytes);
}

template <std::size_t N> std::string AccountFrameHex(const std::array<std::uint8_t, N>& a) {
    return AccountFrameHex(AccountFrameBytes(a.begin(), a.end()));
}

// The demo text tables of the data root, loaded while the object lives.
class AccountFrameTexts {
public:
    AccountFrameTexts() {
        m_bLoaded = TextData::Load("ResSystem\\TextData.zrn") &&
                    TextData2::Load("ResSystem\\TextData2.zrn") &&
                    TextData3::Load("ResSystem\\TextData3.zrn");
    }
    ~AccountFrameTexts() {
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        TextData3::ReleaseInstance();
    }
    AccountFrameTexts(const AccountFrameTexts&) = delete;
    AccountFrameTexts& operator=(const AccountFrameTexts&) = delete;
    bool Loaded() const { return m_bLoaded; }
    static std::string Text(std::uint32_t uiId) {
        const char* pcText = TextData::GetText(uiId);
        return pcText ? pcText : "";
    }

private:
    bool m_bLoaded = false;
};

// The demo data (for the background scene), the network manager's connections and the
// login server with one account and two worlds.
class AccountFrameWorkTest : public ::testing::Test {
protected:
    static constexpr const char* kPassword = "s3cret!";

    void SetUp() override {
        NiMainInit();
        NiGeometryInit();
        NiCollisionInit(); // the background's ground pieces carry collision data
        std::string kError;
        ASSERT_TRUE(WriteDemoDataCopy(m_kData.Root().string(), kError)) << kError;
        AccountFrameWork::ResetShownBefore();
        LoginInfo::Instance() = LoginInfo();
        ASSERT_TRUE(NetMgr::Instance().Initialize());
        m_kData.WriteText("accounts.txt",
                          "account tester " + ComputeMD5Hex(kPassword, 7) +
                              "\nworld 3 Lodestar 1\nworld 7 Harbor 2\n");
        ASSERT_TRUE(m_kServer.Start({"--role", "login", "--accounts",
                                     m_kData.Real("accounts.txt"), "--world-port", "9123",
                                     "--keepalive-ms", "0", "--max-seconds", "120"}))
            << m_kServer.GetError();
        Net* pkLogin = NetMgr::Instance().GetLogin();
        pkLogin->SetAddress("127.0.0.1");
        pkLogin->SetPort(m_kServer.Port());
        ASSERT_TRUE(m_kFrame.Start(nullptr));
    }
    void TearDown() override {
        m_kFrame.Stop();
        // The hand-overs the screen posted (the world-manager login it starts) are not
        // left for the next test's frameworks.
        RkFrameMgr::Instance().Shutdown();
        m_kServer.Stop();
        NetMgr::Instance().Release();
        LoginInfo::Instance() = LoginInfo();
        std::remove(AccountFrameWork::GetConnectWorldInfoPath().c_str());
    }

    // Runs frames until the condition holds (bounded by kTestEventWait).
    bool Pump(const std::function<bool()>& kDone) {
        const auto kEnd = std::chrono::steady_clock::now() + kTestEventWait;
        while (std::chrono::steady_clock::now() < kEnd) {
            m_fTime += 0.02f;
            m_kFrame.Update(m_fTime);
            if (kDone()) {
                return true;
            }
            m_kServer.Drain(5);
        }
        return false;
    }
    // The payload of the next message the server reads with that department and command.
    std::string Received(unsigned uiDepartment, unsigned uiCommand) {
        const std::string kPrefix =
            "recv 1 " + std::to_string(uiDepartment) + " " + std::to_string(uiCommand) + " ";
        std::string kLine;
        for (int i = 0; i < 50 && kLine.empty(); ++i) {
            m_kFrame.Update(m_fTime += 0.02f);
            kLine = m_kServer.WaitFor(kPrefix, 100);
        }
        std::istringstream kIn(kLine.substr(kLine.empty() ? 0 : kPrefix.size()));
        std::string kLength, kHex;
        kIn >> kLength >> kHex;
        return kHex;
    }
    // Logs in and waits for the world list.
    void LogInAsTester() {
        ASSERT_TRUE(m_kFrame.Login("tester", kPassword));
        ASSERT_TRUE(Pump([&] { return m_kFrame.IsWorldListShown(); }));
    }

    TestDataRoot m_kData{"account_frame"};
    DevServerProcess m_kServer;
    AccountFrameWork m_kFrame;
    float m_fTime = 1.0f;
};

TEST_F(AccountFrameWorkTest, LoginRoadFromSeedToTheWorldAddress) {
    ASSERT_TRUE(m_kFrame.Login("tester", kPassword));
    // 3/101: the build stamp of the settings module.
    EXPECT_EQ(Received(3, 101), AccountFrameHex(AccountLogin::MakeBuildStamp("20261214000000")));
    // 3/90: name, digest, channel; then 3/4 with the version text.
    EXPECT_EQ(Received(3, 90),
              AccountFrameHex(AccountLogin::MakeLogin(
                  "tester", "ca6c5d8960b5f761e1676d26b282889c", "Original")));
    EXPECT_EQ(Received(3, 4),
              "1d" + AccountFrameHex(AccountFrameBytes{'4', 'c', '6', 'f', '6', '4', '6', '5',
                                                       '7', '3', '7', '4', '6', '1', '7', '2',
                                                       '2', 'd', '6', '3', '6', 'c', '6', '9',
                                                       '6', '5', '6', 'e', 0}));
    ASSERT_TRUE(Pump([&] { return m_kFrame.IsWorldListShown(); }));
    EXPECT_FALSE(m_kServer.WaitFor("login 1 account tester Original accepted").empty());
    ASSERT_EQ(LoginInfo::Instance().GetWorldCount(), 2);
    EXPECT_EQ(LoginInfo::Instance().GetWorlds()[1].m_ucNumber, 7);
    EXPECT_EQ(LoginInfo::Instance().GetWorlds()[1].m_ucStatus, 2);

    // F5 (framework message 19) asks for the list again: 3/27 without payload.
    m_kFrame.HandleMessage(AccountFrameWork::MSG_REQUEST_WORLD_LIST, 0, 0);
    EXPECT_FALSE(m_kServer.WaitFor("recv 1 3 27 2").empty());

    // One world choice until its answer comes.
    m_kFrame.SelectWorld(7);
    m_kFrame.RequestWorld();
    m_kFrame.RequestWorld();
    EXPECT_TRUE(m_kFrame.IsWorldRequested());
    EXPECT_EQ(Received(3, 11), "07");
    ASSERT_TRUE(Pump([&] { return !m_kFrame.IsWorldRequested(); }));
    EXPECT_TRUE(m_kServer.Take("recv 1 3 11").empty());
    // The answer hands the world manager's address and the session key over.
    Net* pkWorld = NetMgr::Instance().GetWorld();
    EXPECT_STREQ(pkWorld->GetAddress(), "127.0.0.1");
    EXPECT_EQ(pkWorld->GetPort(), 9123u);
    EXPECT_EQ(AccountCharData::Instance().GetLoginBlock()[1], 7 * 31 + 1);
    EXPECT_FALSE(NetMgr::Instance().GetLogin()->IsConnected());

    std::ifstream kInfo(AccountFrameWork::GetConnectWorldInfoPath());
    std::string kLine;
    std::getline(kInfo, kLine);
    EXPECT_EQ(kLine, "WorldName [ Harbor ]");
}

TEST_F(AccountFrameWorkTest, WrongPasswordIsRefusedAndTheNextLoginConnectsAgain) {
    const AccountFrameTexts kTexts;
    ASSERT_TRUE(kTexts.Loaded());
    ASSERT_TRUE(m_kFrame.Login("tester", "wrong"));
    ASSERT_TRUE(Pump([&] { return !NetMgr::Instance().GetLogin()->IsConnected(); }));
    EXPECT_FALSE(m_kServer.WaitFor("login 1 account tester Original refused").empty());
    EXPECT_FALSE(m_kFrame.IsWorldListShown());
    EXPECT_FALSE(m_kFrame.GetWait().IsWaiting());
    // The server refuses a wrong password with its code, whose text says so (not the
    // generic text with a number).
    const char* pcText = GetErrorCodeText(kLoginWrongPasswordCode);
    ASSERT_TRUE(pcText && *pcText);
    EXPECT_EQ(m_kFrame.GetLastBoxText(), pcText);
    EXPECT_EQ(std::string(pcText).find("69"), std::string::npos) << pcText;

    ASSERT_TRUE(m_kFrame.Login("tester", kPassword));
    ASSERT_FALSE(m_kServer.WaitFor("accept 2").empty());
    ASSERT_TRUE(Pump([&] { return m_kFrame.IsWorldListShown(); }));
}

// Every wait for the login server ends in a box and the login form: a refusal without
// its code, a server that stays silent on the login or on the world choice, and one that
// drops the connection. The connection is closed; the next log-in connects anew and gets
// through (the fault is spent).
TEST_F(AccountFrameWorkTest, EveryWaitForTheLoginServerEndsInABoxAndTheNextLoginWorks) {
    const AccountFrameTexts kTexts;
    ASSERT_TRUE(kTexts.Loaded());
    struct Case {
        const char* m_pcFault;
        bool m_bWorldChoice;
        bool m_bSilent;
        std::string m_kBox;
    };
    const Case kCases[] = {
        {"login:empty", false, false, AccountFrameTexts::Text(kGenericErrorTextId)},
        {"login:silent", false, true,
         AccountFrameTexts::Text(AccountFrameWork::kConnectFailedText)},
        {"login:drop", false, false, AccountFrameTexts::Text(AccountFrameWork::kLostLoginText)},
        {"world:silent", true, true, AccountFrameTexts::Text(AccountFrameWork::kLostLoginText)},
        {"world:drop", true, false, AccountFrameTexts::Text(AccountFrameWork::kLostLoginText)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_pcFault);
        ASSERT_FALSE(c.m_kBox.empty());
        ASSERT_TRUE(m_kServer.Command(std::string("fault ") + c.m_pcFault));
        ASSERT_TRUE(m_kFrame.Login("tester", kPassword));
        if (c.m_bWorldChoice) {
            ASSERT_TRUE(Pump([&] { return m_kFrame.IsWorldListShown(); }));
            m_kFrame.SelectWorld(3);
            m_kFrame.RequestWorld();
        }
        ASSERT_TRUE(Pump([&] { return !m_kServer.Take("fault ").empty(); }));
        if (c.m_bSilent) {
            // Nothing comes: a frame past the limit ends the wait.
            m_kFrame.Update(m_fTime += 1.0f);
            EXPECT_TRUE(m_kFrame.GetWait().IsWaiting());
            m_kFrame.Update(m_fTime += LoginAnswerWait::kLimitSeconds);
        }
        ASSERT_TRUE(Pump([&] { return m_kFrame.GetLastBoxText() == c.m_kBox; }));
        ASSERT_TRUE(Pump([&] { return !m_kFrame.IsWorldListShown(); }));
        EXPECT_FALSE(NetMgr::Instance().GetLogin()->IsConnected());
        EXPECT_FALSE(m_kFrame.GetWait().IsWaiting());
        EXPECT_FALSE(m_kFrame.IsWorldRequested());

        // Again: the log-in opens a new connection, and the world's address comes.
        LogInAsTester();
        m_kFrame.SelectWorld(3);
        m_kFrame.RequestWorld();
        ASSERT_TRUE(Pump([&] { return !m_kFrame.IsWorldRequested(); }));
        EXPECT_EQ(AccountCharData::Instance().GetLoginBlock()[1], 3 * 31 + 1);
        EXPECT_FALSE(m_kFrame.GetWait().IsWaiting());
        m_kFrame.HandleMessage(AccountFrameWork::MSG_BACK_TO_LOGIN_FORM, 0, 0);
    }
}

// The world manager's failure after the world's address (its connection failed, or it
// refused the login) leads back to the login form: the login connection closed when the
// address came, so only a new log-in can choose a world again.
TEST_F(AccountFrameWorkTest, WorldManagerFailuresLeadBackToTheLoginForm) {
    for (const std::int32_t iKind :
         {AccountFrameWork::MSG_WORLD_CONNECT_FAILED, AccountFrameWork::MSG_WORLD_LOGIN_REFUSED}) {
        SCOPED_TRACE(iKind);
        LogInAsTester();
        m_kFrame.HandleMessage(iKind, 69, 0);
        ASSERT_TRUE(Pump([&] { return !m_kFrame.IsWorldListShown(); }));
        m_kFrame.HandleMessage(AccountFrameWork::MSG_BACK_TO_LOGIN_FORM, 0, 0);
    }
}

TEST_F(AccountFrameWorkTest, ReloginKeyReplacesNameAndPasswordOnce) {
    std::array<std::uint8_t, 32> kKey{};
    for (std::size_t i = 0; i < kKey.size(); ++i) {
        kKey[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    m_kFrame.ArmRelogin(kKey);
    ASSERT_TRUE(m_kFrame.Login("", ""));
    EXPECT_EQ(Received(3, 55), AccountFrameHex(kKey));
    EXPECT_FALSE(m_kFrame.IsReloginArmed());
    ASSERT_TRUE(Pump([&] { return m_kFrame.IsWorldListShown(); }));
    EXPECT_TRUE(m_kServer.Take("recv 1 3 90").empty());
}

TEST_F(AccountFrameWorkTest, LauncherTokenLogsIn) {
    LoginInfo::Instance().m_bLauncher = true;
    LoginInfo::Instance().SetToken("tester;" + ComputeMD5Hex(kPassword, 7) + ",extra");
    ASSERT_TRUE(m_kFrame.Login("ignored", "ignored"));
    EXPECT_EQ(Received(3, 90),
              AccountFrameHex(AccountLogin::MakeLogin("tester", ComputeMD5Hex(kPassword, 7),
                                                      "Original")));
    ASSERT_TRUE(Pump([&] { return m_kFrame.IsWorldListShown(); }));
}

// While the world list is shown it is asked for again every 10 seconds of frame time.
TEST_F(AccountFrameWorkTest, WorldListIsRefreshedEveryTenSeconds) {
    LogInAsTester();
    m_kServer.Drain(50);
    m_kServer.Take("recv 1 3 27");
    const float fStart = m_fTime;
    for (float fStep : {0.0f, 5.0f, 9.9f}) {
        m_kFrame.Update(fStart + fStep);
    }
    m_kServer.Drain(100);
    EXPECT_TRUE(m_kServer.Take("recv 1 3 27").empty());
    m_kFrame.Update(fStart + 10.0f);
    EXPECT_FALSE(m_kServer.WaitFor("recv 1 3 27 2").empty());
    m_kFrame.Update(fStart + 15.0f);
    m_kServer.Drain(100);
    EXPECT_TRUE(m_kServer.Take("recv 1 3 27").empty());
}

// The screen's own bindings and choices: F5 on release asks for the world list, and the
// resolution entries set the display options for the next idle step.
TEST_F(AccountFrameWorkTest, RefreshKeyAndResolutionEntries) {
    ASSERT_NE(m_kFrame.GetKeyMap(), nullptr);
    const auto& kBindings = m_kFrame.GetKeyMap()->GetBindings();
    auto pos = kBindings.GetHeadPos();
    ASSERT_TRUE(pos);
    const KeyMap::KeyNode* pkNode = kBindings.GetNext(pos);
    EXPECT_FALSE(pos); // the only binding
    EXPECT_EQ(pkNode->m_iKey, AccountFrameWork::kRefreshKey);
    EXPECT_EQ(pkNode->m_iTrigger, KeyMap::TRIGGER_RELEASE);
    EXPECT_EQ(pkNode->m_iAction, AccountFrameWork::MSG_REQUEST_WORLD_LIST);

    struct Case {
        std::int32_t m_iMessage;
        std::uint32_t m_uiWidth;
        std::uint32_t m_uiHeight;
    };
    const Case kCases[] = {{22, 800, 600}, {24, 1280, 768}, {29, 1600, 900}, {36, 1920, 1080}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_iMessage);
        GetDisplayState().m_bOptionDisplayModeRequest = false;
        m_kFrame.HandleMessage(c.m_iMessage, 0, 0);
        EXPECT_EQ(GetSystemOptions().m_uiScreenWidth, c.m_uiWidth);
        EXPECT_EQ(GetSystemOptions().m_uiScreenHeight, c.m_uiHeight);
        EXPECT_TRUE(GetDisplayState().m_bOptionDisplayModeRequest);
    }
    GetDisplayState().m_bOptionDisplayModeRequest = false;
}

// 3/23 with 1667 changes the text of the next lost-connection box, once.
TEST_F(AccountFrameWorkTest, SessionResultChangesTheNextLostConnectionText) {
    LogInAsTester();
    ASSERT_TRUE(m_kServer.Command("send last 3 23 8306"));
    ASSERT_TRUE(Pump([] { return LoginInfo::Instance().m_bSessionResult; }));
    ASSERT_TRUE(m_kServer.Command("close last"));
    ASSERT_TRUE(Pump([&] { return !LoginInfo::Instance().m_bSessionResult; }));
    const char* pcOther = TextData::GetText(AccountFrameWork::kSessionResultText);
    EXPECT_EQ(m_kFrame.GetLastBoxText(), pcOther ? pcOther : "");
    // Back on the login form the world list is gone.
    ASSERT_TRUE(Pump([&] { return !m_kFrame.IsWorldListShown(); }));
}

// Messages the screen answers without a server: what each handles, what it refuses
// (short payloads), and the world-address refusals, which change no connection.
TEST_F(AccountFrameWorkTest, ServerMessagesAreCheckedBeforeTheyAreTaken) {
    struct Case {
        const char* m_pcWhat;
        std::uint32_t m_uiDepartment;
        std::uint32_t m_uiCommand;
        AccountFrameBytes m_kPayload;
        std::int32_t m_iHandled;
    };
    AccountFrameBytes kRefusal(83, 0);
    kRefusal[0] = 3;
    AccountFrameBytes kAbove(83, 0);
    kAbove[0] = 11;
    const Case kCases[] = {
        {"3/5 consumed", 3, 5, {}, 0},
        {"8/17 consumed", 8, 17, {1, 2}, 2},
        {"short seed", 2, 7, {1}, 0},
        {"refusal without its code (taken, generic text)", 3, 9, {}, 0},
        {"short world address", 3, 12, AccountFrameBytes(82, 6), 0},
        {"world refusal 3", 3, 12, kRefusal, 83},
        {"world refusal above 10", 3, 12, kAbove, 83},
        {"world list cut short", 3, 28, {2, 1, 'a'}, 0},
        {"empty world list", 3, 28, {0}, 1},
        {"unknown command", 3, 999, {}, 0},
        {"other department", 4, 9, {0, 0}, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_pcWhat);
        m_kFrame.SelectWorld(3);
        m_kFrame.RequestWorld();
        const std::int32_t iLength = static_cast<std::int32_t>(c.m_kPayload.size());
        EXPECT_EQ(m_kFrame.OnPacket(c.m_uiDepartment, c.m_uiCommand, iLength,
                                    c.m_kPayload.empty() ? nullptr : c.m_kPayload.data()),
                  c.m_iHandled);
        if (c.m_uiCommand == 12 && c.m_iHandled != 0) {
            EXPECT_FALSE(m_kFrame.IsWorldRequested());
        }
        m_kFrame.HandleMessage(AccountFrameWork::MSG_BACK_TO_LOGIN_FORM, 0, 0);
    }
    EXPECT_EQ(m_kFrame.GetLastBoxText(), AccountFrameWork::kUnknownWorldRefusal);
    EXPECT_EQ(LoginInfo::Instance().GetWorldCount(), 0);
}

// The background's logo: the intro on the first showing of a run, the lasting logo on
// every later one.
TEST_F(AccountFrameWorkTest, LogoIntroOnlyOnTheFirstShowing) {
    ASSERT_NE(m_kFrame.GetCamera(), nullptr);
    ASSERT_NE(m_kFrame.GetLogoIntro(), nullptr);
    EXPECT_FALSE(m_kFrame.GetLogoIntro()->GetAppCulled());
    EXPECT_TRUE(m_kFrame.GetLogo()->GetAppCulled());
    m_kFrame.Stop();
    ASSERT_TRUE(m_kFrame.Start(nullptr));
    EXPECT_TRUE(m_kFrame.GetLogoIntro()->GetAppCulled());
    EXPECT_FALSE(m_kFrame.GetLogo()->GetAppCulled());
}

// The shown pieces of a shadow that hold triangles.
unsigned AccountShadowFilledPieces(const Shadow& kShadow) {
    unsigned uiFilled = 0;
    NiNode* pkModel = kShadow.GetModel();
    for (unsigned i = 0; pkModel && i < pkModel->GetArrayCount(); ++i) {
        auto* pkPiece = NiDynamicCast<NiTriShape>(pkModel->GetAt(i));
        auto* pkData = pkPiece ? NiDynamicCast<NiTriShapeDynamicData>(pkPiece->GetModelData())
                               : nullptr;
        if (pkData && !pkPiece->GetAppCulled() && pkData->GetActiveTriangleCount() > 0) {
            ++uiFilled;
        }
    }
    return uiFilled;
}

// Three blob shadows under the background's casters: the ground pieces move below
// "ShadowNode", the shadow of a caster that stands on the ground gets its triangles
// every frame and follows the caster when it moves, the others stay empty.
TEST_F(AccountFrameWorkTest, BlobShadowsLieUnderTheCastersOnTheGround) {
    ASSERT_EQ(m_kFrame.GetShadows().size(), AccountFrameWork::kShadowCount);
    ASSERT_EQ(m_kFrame.GetCasterNodes().size(), 3u);
    ASSERT_EQ(m_kFrame.GetGroundNodes().size(), 3u);
    NiAVObject* pkShadowNode = m_kFrame.GetRoot()->GetObjectByName("ShadowNode");
    ASSERT_NE(pkShadowNode, nullptr);
    for (NiAVObject* pkGround : m_kFrame.GetGroundNodes()) {
        EXPECT_EQ(pkGround->GetParent(), pkShadowNode);
    }
    for (const auto& spShadow : m_kFrame.GetShadows()) {
        ASSERT_NE(spShadow->GetModel(), nullptr);
        EXPECT_EQ(spShadow->GetModel()->GetParent(), m_kFrame.GetPropertyNode());
        EXPECT_EQ(spShadow->GetBuilder().GetTargetScene(), pkShadowNode);
        EXPECT_FLOAT_EQ(spShadow->GetBuilder().GetXSize(), Shadow::kSize);
    }
    m_kFrame.Update(m_fTime += 0.02f);
    // "dragon" and "cat" stand in the sky; "Sphere01" sits on the ground.
    const auto& kShadows = m_kFrame.GetShadows();
    EXPECT_EQ(AccountShadowFilledPieces(*kShadows[0]), 0u);
    EXPECT_EQ(AccountShadowFilledPieces(*kShadows[1]), 0u);
    EXPECT_EQ(AccountShadowFilledPieces(*kShadows[2]), 1u);
    for (const auto& spShadow : kShadows) {
        EXPECT_FALSE(spShadow->GetModel()->GetAppCulled());
    }

    // The caster leaves the ground: its shadow empties.
    NiAVObject* pkSphere = m_kFrame.GetCasterNodes()[2];
    pkSphere->SetTranslate(NiPoint3(0.0f, -200.0f, 0.0f));
    m_kFrame.Update(m_fTime += 0.02f);
    m_kFrame.Update(m_fTime += 0.02f);
    EXPECT_EQ(AccountShadowFilledPieces(*kShadows[2]), 0u);
}

// With fewer casters than shadows the extra shadows are hidden every frame.
TEST_F(AccountFrameWorkTest, ShadowsBeyondTheCastersAreHidden) {
    m_kFrame.Stop();
    const std::string kBackground = "ResMenu/Account/LoginBackground.nif";
    NiNodePtr spScene = LoadNifObject(kBackground.c_str());
    ASSERT_NE(spScene, nullptr);
    ASSERT_NE(spScene->GetObjectByName("cat"), nullptr);
    spScene->GetObjectByName("cat")->SetName("notacaster");
    spScene->GetObjectByName("Sphere01")->SetName("notacaster2");
    NiStream kSaver;
    kSaver.InsertObject(spScene->GetAt(0));
    std::unique_ptr<unsigned char[]> spBlock;
    unsigned int uiSize = 0;
    ASSERT_TRUE(kSaver.SaveToMemory(spBlock, uiSize));
    m_kData.WriteBytes(kBackground, AccountFrameBytes(spBlock.get(), spBlock.get() + uiSize));
    ASSERT_TRUE(m_kFrame.Start(nullptr));
    ASSERT_EQ(m_kFrame.GetCasterNodes().size(), 1u);
    for (int i = 0; i < 2; ++i) {
        m_kFrame.Update(m_fTime += 0.02f);
        const auto& kShadows = m_kFrame.GetShadows();
        ASSERT_EQ(kShadows.size(), 3u);
        EXPECT_FALSE(kShadows[0]->GetModel()->GetAppCulled());
        EXPECT_TRUE(kShadows[1]->GetModel()->GetAppCulled());
        EXPECT_TRUE(kShadows[2]->GetModel()->GetAppCulled());
        kShadows[1]->GetModel()->SetAppCulled(false);
    }
}

TEST_F(AccountFrameWorkTest, MissingBackgroundFailsTheStart) {
    m_kFrame.Stop();
    std::filesystem::remove(m_kData.Real("ResMenu/Account/LoginBackground.nif"));
    platform::PathResolver::Instance().ForgetListings();
    EXPECT_FALSE(m_kFrame.Start(nullptr));
}

} // namespace
