// The account window: Enter and Tab between the name and password boxes, the input check
// before a log-in (its error box and the field it focuses), and the launcher's automatic
// log-in. The screen behind it records the log-ins instead of connecting.

#include "login/AccountFrameWork.h"
#include "login/AccountWin.h"
#include "login/LoginInfo.h"
#include "tests/ui/DialogTestSupport.h"
#include "ui/EditWin.h"
#include "ui/MsgBox.h"

#include <string>
#include <vector>

namespace {

constexpr const char* kAccountWinPanel = R"(root LoginInputPanel
texture panel file "Account\Login.tga" size 64 64
texture btn color 84 88 116 255 size 48 8
quad InputPanel 0 0 280 170 texture panel uv 0 0 64 64
quad ID 70 20 190 22
quad Password 70 52 190 22
button Login 20 90 115 26 texture btn uv 0 0 16 8 states "" Click Over
button Quit 145 90 115 26 texture btn uv 0 0 16 8 states "" Click Over
button Register 20 128 115 22 texture btn uv 0 0 16 8 states Nomal Click Over
button ForgotPW 145 128 115 22 texture btn uv 0 0 16 8 states Nomal Click Over
)";

class AccountWinTestScreen : public AccountFrameWork {
public:
    bool Login(std::string_view name, std::string_view password) override {
        m_kLogins.push_back(std::string(name) + "/" + std::string(password));
        return true;
    }
    std::vector<std::string> m_kLogins;
};

class AccountWinTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        LoginInfo::Instance() = LoginInfo();
        m_kData.WriteBytes("ResMenu/Account/Login.tga", DialogTestTga(64, 64));
        std::string kError;
        ASSERT_TRUE(WriteLayoutFile(kAccountWinPanel,
                                    m_kData.Real("ResMenu/Account/LoginInputPanel.nif"), kError))
            << kError;
        platform::PathResolver::Instance().ForgetListings();
        m_pkWin = AccountWin::New(&m_kScreen);
        ASSERT_NE(m_pkWin, nullptr);
        ASSERT_NE(m_pkWin->GetNameBox(), nullptr);
        ASSERT_NE(m_pkWin->GetPasswordBox(), nullptr);
        m_kMgr.Open(m_pkWin);
    }
    void TearDown() override {
        LoginInfo::Instance() = LoginInfo();
        DialogTest::TearDown();
    }
    void Fill(const char* pcName, const char* pcPassword) {
        m_pkWin->GetNameBox()->SetText(pcName);
        m_pkWin->GetPasswordBox()->SetText(pcPassword);
    }

    AccountWinTestScreen m_kScreen;
    AccountWin* m_pkWin = nullptr;
};

TEST_F(AccountWinTest, EnterAndTabMoveTheFocusAndEnterLogsInWhenBothAreFilled) {
    struct Case {
        const char* m_pcWhat;
        const char* m_pcName;
        const char* m_pcPassword;
        bool m_bInPassword; // the password box holds the focus before the key
        std::int32_t m_iKey; // 1 Enter, 2 Tab
        std::int32_t m_iFocusAfter;
        std::vector<std::string> m_kLogins;
    };
    const Case kCases[] = {
        {"Enter in the name box", "user", "", false, 1, 2, {}},
        {"Tab in the name box", "", "", false, 2, 2, {}},
        {"Enter in the password box", "user", "pw", true, 1, 0, {"user/pw"}},
        {"Tab in the password box", "user", "pw", true, 2, 1, {}},
        {"Enter with an empty name", "", "pw", true, 1, 1, {}},
        {"Enter with an empty password", "user", "", true, 1, 1, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_pcWhat);
        m_kScreen.m_kLogins.clear();
        m_pkWin->OnOpen(); // the name box holds the focus
        Fill(c.m_pcName, c.m_pcPassword);
        if (c.m_bInPassword) {
            m_pkWin->OnEditNotify(2, 0);
            ASSERT_EQ(m_pkWin->GetFocus(), 2);
        }
        m_pkWin->OnEditNotify(c.m_iKey, 0);
        if (c.m_iFocusAfter != 0) {
            EXPECT_EQ(m_pkWin->GetFocus(), c.m_iFocusAfter);
        }
        EXPECT_EQ(m_kScreen.m_kLogins, c.m_kLogins);
        EXPECT_EQ(m_kMgr.GetModal(), nullptr); // Enter never shows the error box
    }
}

TEST_F(AccountWinTest, LoginButtonChecksTheInputAndTheBoxFocusesTheFieldInError) {
    struct Case {
        const char* m_pcName;
        const char* m_pcPassword;
        std::int32_t m_iError;
        std::int32_t m_iFocusAfterBox;
    };
    const Case kCases[] = {
        {"", "pw", AccountWin::ERROR_EMPTY_NAME, 1},
        {"", "", AccountWin::ERROR_EMPTY_NAME, 1},
        {"user", "", AccountWin::ERROR_EMPTY_PASSWORD, 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.m_pcName) + "/" + c.m_pcPassword);
        Fill(c.m_pcName, c.m_pcPassword);
        m_pkWin->OnCommand(AccountWin::CMD_LOGIN, 0);
        EXPECT_TRUE(m_kScreen.m_kLogins.empty());
        EXPECT_EQ(m_pkWin->GetInputError(), c.m_iError);
        EXPECT_EQ(m_pkWin->GetFocus(), 0);
        auto* pkBox = NiDynamicCast<MsgBox>(m_kMgr.GetModal());
        ASSERT_NE(pkBox, nullptr);
        pkBox->PressButton1();
        m_kMgr.ProcessRequests();
        m_kMgr.ProcessRequests();
        EXPECT_EQ(m_pkWin->GetFocus(), c.m_iFocusAfterBox);
        EXPECT_EQ(m_pkWin->GetInputError(), AccountWin::ERROR_NONE);
    }
    Fill("user", "pw");
    m_pkWin->OnCommand(AccountWin::CMD_LOGIN, 0);
    EXPECT_EQ(m_kScreen.m_kLogins, (std::vector<std::string>{"user/pw"}));
}

TEST_F(AccountWinTest, LauncherLogsInOnceByItselfAndHidesTheWindow) {
    LoginInfo::Instance().m_bLauncher = true;
    Fill("", "");
    m_pkWin->Update(1.0f);
    m_pkWin->Update(2.0f);
    EXPECT_EQ(m_kScreen.m_kLogins, (std::vector<std::string>{"/"}));
    EXPECT_TRUE(m_pkWin->GetAppCulled());
}

TEST_F(AccountWinTest, EnableInputClearsThePasswordAndFocusesTheName) {
    Fill("user", "pw");
    m_pkWin->DisableInput();
    EXPECT_EQ(m_pkWin->GetFocus(), 0);
    m_pkWin->EnableInput();
    EXPECT_EQ(m_pkWin->GetFocus(), 1);
    EXPECT_STREQ(m_pkWin->GetNameBox()->GetText(), "user");
    EXPECT_STREQ(m_pkWin->GetPasswordBox()->GetText(), "");
}

} // namespace
