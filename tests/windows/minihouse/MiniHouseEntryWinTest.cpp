// The way into a mini house on the demo data, through the game framework: the main menu's
// house button opens the menu, whose entrance opens the entrance form outside a house (and
// leaves the house inside one); the form's OK sends the set-up request (35/3) built from
// the form, with the visitor count checked first; a locked house's visit opens the
// password prompt, whose OK sends the password request (35/16).

#include "windows/minihouse/MiniHouseMenuWin.h"
#include "windows/minihouse/mhInputPassWordWin.h"
#include "windows/minihouse/mhJoinWin.h"

#include "actors/ActorModelCache.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/NetMgr.h"
#include "client/GameWindowFactory.h"
#include "client/ServiceHooks.h"
#include "data/TextData.h"
#include "engine/core/NiSystem.h"
#include "game/GameFrameWork.h"
#include "game/GameServices.h"
#include "tests/game/GameTestSockets.h"
#include "tests/game/GameWindowTestSupport.h"
#include "tests/ui/IconTestSupport.h"
#include "ui/ColumnBut.h"
#include "ui/EditWin.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinText.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

class MiniHouseEntryWinTest : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
        m_pkCache = std::make_unique<ActorModelCache>();
        m_pkManager = std::make_unique<CharacterManager>();
        ASSERT_TRUE(m_pkManager->CreateMainChar());
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        ASSERT_TRUE(m_kGame.AttachConnections());
        InstallGameServiceHooks();
        InstallMiniHouseServiceHooks();
        GameServices& services = GetGameServices();
        services.m_kMakeWindow = [](const GameWinRequest& request) -> RkWin* {
            if (request.m_eClass == GameWinClass::MiniHouseMenuWin || request.m_eClass == GameWinClass::mhJoinWin ||
                request.m_eClass == GameWinClass::mhInputPassWordWin) {
                return MakeGameWindow(request);
            }
            return RkWin::New(0, 0, 100, 40, nullptr, GameWinClassName(request.m_eClass), 0);
        };
        services.m_kIsWindowClassBuilt = IsGameWindowClassBuilt;
        ASSERT_TRUE(m_kGame.CreateWindows());
        m_pkMenu = dynamic_cast<MiniHouseMenuWin*>(m_kGame.GetWin(GameWinSlot::MiniHouseMenuWin));
        m_pkJoin = dynamic_cast<mhJoinWin*>(m_kGame.GetWin(GameWinSlot::MHJoinWin));
        m_pkPrompt = dynamic_cast<mhInputPassWordWin*>(m_kGame.GetWin(GameWinSlot::MHInputPassWordWin));
        ASSERT_NE(m_pkMenu, nullptr);
        ASSERT_NE(m_pkJoin, nullptr);
        ASSERT_NE(m_pkPrompt, nullptr);
        GameFrameWork::SetMiniHouseState(0);
        Zone();
    }
    void TearDown() override {
        GameFrameWork::SetMiniHouseState(0);
        FieldScene::Instance().SetHouseOwner(false);
        DestroyGameTestWindows(m_kGame, m_kMgr);
        m_kMgr.ProcessRequests();
        RemoveServiceHooks();
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        m_pkManager.reset();
        m_pkCache.reset();
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        IconTest::TearDown();
    }
    std::vector<Bytes> Zone() { return GameTestNewMessages(m_kZoneSent, m_uiZoneTaken); }
    // The framework's queued messages handled, the window requests done.
    void Settle() {
        m_kGame.DispatchQueuedMessages();
        m_kMgr.ProcessRequests();
    }
    void OpenForm() {
        m_kGame.HandleMessage(156, 0, 0);
        Settle();
        ASSERT_TRUE(m_pkMenu->IsShown());
        m_pkMenu->OnCommand(MiniHouseMenuWin::CMD_ENTRANCE, 0);
        Settle();
        ASSERT_TRUE(m_pkJoin->IsShown());
    }
    // The set-up request the form's values make: visitors, password, title, option, greeting.
    static Bytes SetUpRequest(std::uint8_t ucVisitors, const std::string& kPassword, const std::string& kTitle,
                              std::uint8_t ucOption, const std::string& kGreeting) {
        Bytes body(133, 0);
        body[0] = ucVisitors;
        std::copy(kPassword.begin(), kPassword.end(), body.begin() + 1);
        std::copy(kTitle.begin(), kTitle.end(), body.begin() + 10);
        body[31] = ucOption;
        std::copy(kGreeting.begin(), kGreeting.end(), body.begin() + 32);
        return GameTestMessage(35, 3, body);
    }

    std::unique_ptr<ActorModelCache> m_pkCache;
    std::unique_ptr<CharacterManager> m_pkManager;
    GameFrameWork m_kGame;
    Bytes m_kLoginSent;
    Bytes m_kWorldSent;
    Bytes m_kZoneSent;
    std::size_t m_uiZoneTaken = 0;
    MiniHouseMenuWin* m_pkMenu = nullptr;
    mhJoinWin* m_pkJoin = nullptr;
    mhInputPassWordWin* m_pkPrompt = nullptr;
};

std::string LabelOf(RkWinText* pkLabel) {
    return pkLabel && pkLabel->GetText() ? pkLabel->GetText() : "";
}

} // namespace

TEST_F(MiniHouseEntryWinTest, TheMenuOpensTheFormOutsideAndLeavesInside) {
    ASSERT_NO_FATAL_FAILURE(OpenForm());
    EXPECT_EQ(LabelOf(m_pkMenu->GetEntranceLabel()), TextData::GetText(MiniHouseMenuWin::kEntranceText));
    EXPECT_FALSE(m_pkMenu->IsShown()) << "a choice closes the menu";
    EXPECT_EQ(m_pkJoin->GetForm().GetVisitors(), "2");
    EXPECT_EQ(m_pkJoin->GetForm().GetGreeting(), TextData2::GetText(mhJoinWin::kGreetingText));
    // Inside a house the entrance leaves it (35/24 asks the server) and the private store
    // only says that it is not open here.
    m_kGame.ResetMHJoinWin();
    GameFrameWork::SetMiniHouseState(1);
    m_kGame.HandleMessage(156, 0, 0);
    Settle();
    EXPECT_EQ(LabelOf(m_pkMenu->GetEntranceLabel()), TextData2::GetText(0xFA4A423F));
    m_pkMenu->OnCommand(MiniHouseMenuWin::CMD_PRIVATE_STORE, 0);
    Settle();
    EXPECT_FALSE(m_pkMenu->IsShown());
    EXPECT_TRUE(Zone().empty());
    m_kGame.HandleMessage(156, 0, 0);
    Settle();
    m_pkMenu->OnCommand(MiniHouseMenuWin::CMD_ENTRANCE, 0);
    Settle();
    EXPECT_FALSE(m_pkJoin->IsShown());
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(35, 24)});
}

TEST_F(MiniHouseEntryWinTest, TheMainCharactersStateDisablesButtons) {
    struct Case {
        std::uint8_t m_ucState;
        bool m_bRest;
        bool m_bStore;
        std::uint32_t m_uiRestText;
    };
    const Case cases[] = {
        {0, true, true, MiniHouseMenuWin::kRestText},
        {MiniHouseMenuWin::kRestingState, true, false, MiniHouseMenuWin::kStandUpText},
        {MiniHouseMenuWin::kBusyState, false, false, MiniHouseMenuWin::kRestText},
    };
    for (const Case& c : cases) {
        g_pkMainChar->SetState(c.m_ucState);
        m_pkMenu->Update(0.0f);
        EXPECT_EQ(m_pkMenu->GetRestButton()->IsEnabled(), c.m_bRest) << int(c.m_ucState);
        EXPECT_EQ(m_pkMenu->GetPrivateStoreButton()->IsEnabled(), c.m_bStore) << int(c.m_ucState);
        EXPECT_EQ(LabelOf(m_pkMenu->GetRestLabel()), TextData::GetText(c.m_uiRestText)) << int(c.m_ucState);
    }
    g_pkMainChar->SetState(0);
}

TEST_F(MiniHouseEntryWinTest, TheFormSendsTheSetUpRequestAfterItsChecks) {
    ASSERT_NO_FATAL_FAILURE(OpenForm());
    MiniHouseForm& form = m_pkJoin->GetForm();
    form.SetTitle("Rose cottage");
    form.SetGreeting("Hello");
    // Sixteen visitors are too many: the box shows the most, nothing goes out.
    form.SetVisitors("16");
    m_pkJoin->OnCommand(mhJoinWin::CMD_OK, 0);
    Settle();
    EXPECT_TRUE(Zone().empty());
    EXPECT_EQ(form.GetVisitors(), "15");
    EXPECT_TRUE(m_pkJoin->IsShown());
    // No visitors count as two; a pressed lock without a password is released and the
    // house is set up open; the form closes.
    form.SetVisitors("0");
    m_pkJoin->OnCommand(mhJoinWin::CMD_LOCK, 0);
    Settle();
    EXPECT_TRUE(form.IsPressed(MiniHouseForm::kLock));
    EXPECT_TRUE(form.GetPasswordBox()->IsShown());
    m_pkJoin->OnCommand(mhJoinWin::CMD_OPTION, 0);
    m_pkJoin->OnCommand(mhJoinWin::CMD_OK, 0);
    Settle();
    EXPECT_EQ(Zone(), std::vector<Bytes>{SetUpRequest(2, "", "Rose cottage", 1, "Hello")});
    EXPECT_FALSE(form.IsPressed(MiniHouseForm::kLock));
    EXPECT_FALSE(form.GetPasswordBox()->IsShown());
    EXPECT_FALSE(m_pkJoin->IsShown());
    // The server's yes: the next house entered is the player's own.
    const Bytes ok{0x81, 0x11};
    m_kGame.OnPacket(35, 4, 2, ok.data());
    EXPECT_TRUE(FieldScene::Instance().IsHouseOwner());
}

TEST_F(MiniHouseEntryWinTest, ALockedHousesPasswordAndCancel) {
    ASSERT_NO_FATAL_FAILURE(OpenForm());
    MiniHouseForm& form = m_pkJoin->GetForm();
    // A password locks the house; Cancel empties the form again.
    m_pkJoin->OnCommand(mhJoinWin::CMD_LOCK, 0);
    form.GetPasswordBox()->SetText("rose");
    form.SetTitle("Rose cottage");
    form.SetVisitors("5");
    m_pkJoin->OnCommand(mhJoinWin::CMD_OK, 0);
    Settle();
    EXPECT_EQ(Zone(), std::vector<Bytes>{SetUpRequest(5, "rose", "Rose cottage", 0,
                                                      TextData2::GetText(mhJoinWin::kGreetingText))});
    m_kGame.ShowMHJoinWin();
    Settle();
    m_pkJoin->OnCommand(mhJoinWin::CMD_CANCEL, 0);
    Settle();
    EXPECT_FALSE(m_pkJoin->IsShown());
    EXPECT_EQ(form.GetTitle(), "");
    EXPECT_EQ(form.GetVisitors(), "2");
    EXPECT_FALSE(form.IsPressed(MiniHouseForm::kLock));
    // A visit of a locked house (35/15, not direct) opens the prompt; its OK sends the
    // password for the house asked for and closes it.
    m_kGame.SendMiniHouseVisit(0x0102);
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(35, 14, {0x02, 0x01})});
    const Bytes locked{0x81, 0x11, 0, 0, 0};
    m_kGame.OnPacket(35, 15, 5, locked.data());
    Settle();
    ASSERT_TRUE(m_pkPrompt->IsShown());
    m_pkPrompt->GetPasswordBox()->SetText("rose");
    m_pkPrompt->OnCommand(mhInputPassWordWin::CMD_OK, 0);
    Settle();
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(35, 16, {0x02, 0x01, 'r', 'o', 's', 'e', 0, 0, 0, 0, 0})});
    EXPECT_FALSE(m_pkPrompt->IsShown());
    // Opened again, the prompt shows no password.
    m_kGame.OnPacket(35, 15, 5, locked.data());
    Settle();
    EXPECT_TRUE(m_pkPrompt->IsShown());
    EXPECT_EQ(m_pkPrompt->GetPassword(), "");
}

TEST_F(MiniHouseEntryWinTest, AMissingLayoutIsReported) {
    static std::string reported;
    const NiMessageBoxFunction old = NiMessageBoxHook;
    NiMessageBoxHook = [](const char* pcText, const char* pcCaption, unsigned int) {
        reported = std::string(pcText) + "|" + pcCaption;
        return 0;
    };
    const MiniHouseFormSpec spec{"Game\\NoSuchEntrance.nif", "mhJoinWin", 3, 0, true, 0, 1, 2, 3, 1, 4};
    MiniHouseForm form;
    NiPointer<mhJoinWin> spWin = new mhJoinWin;
    EXPECT_FALSE(form.Build(*spWin, nullptr, spec));
    EXPECT_EQ(reported, "Game\\NoSuchEntrance.nif load fail|LoadFail");
    NiMessageBoxHook = old;
}
