// The account window: Enter and Tab between the name and password boxes, the input check
// before a log-in (its error box and the field it focuses), and the launcher's automatic
// log-in. The screen behind it records the log-ins instead of connecting.

#include "login/AccountFrameWork.h"
#include "login/AccountWin.h"
#include "login/LoginInfo.h"
#include "platform/KeyboardFocus.h"
#include "platform/VirtualKeys.h"
#include "tests/ui/DialogTestSupport.h"
#include "app/ScrambledListFile.h"
#include "ui/EditWin.h"
#include "ui/MsgBox.h"
#include "ui/WebCtrlWindow.h"

#include <string>
#include <vector>

namespace {

// SetUp writes this out as LoginInputPanel.nif. The texture path is relative to ResMenu, where
// SetUp also puts Login.tga.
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
        // The slash keeps empty fields visible: a log-in with neither name nor password is
        // recorded as "/".
        m_kLogins.push_back(std::string(name) + "/" + std::string(password));
        return true;
    }
    std::vector<std::string> m_kLogins;
};

class AccountWinTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // LoginInfo is one object shared by the whole process, so it is reset before and after
        // each test; the launcher flag set in one test would otherwise reach the next.
        LoginInfo::Instance() = LoginInfo();
        m_kData.WriteBytes("ResMenu/Account/Login.tga", DialogTestTga(64, 64));
        std::string kError;
        ASSERT_TRUE(WriteLayoutFile(kAccountWinPanel,
                                    m_kData.Real("ResMenu/Account/LoginInputPanel.nif"), kError))
            << kError;
        // The path resolver keeps directory listings, so they are dropped after the files are
        // written and before the window looks for them.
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

    // The window gets the address of this screen, which is how its log-ins end up in m_kLogins.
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
        // 1 is the name box and 2 the password box; 0 means that the row makes no claim about the
        // focus.
        std::int32_t m_iFocusAfter;
        std::vector<std::string> m_kLogins;
    };
    // Tab goes round from the password box to the name box. Enter in the password box logs in only
    // with both texts present; otherwise it goes to the name box, even when the password is the
    // one missing.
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
        // One window and one screen serve all rows, so the log-ins of the row before have to go.
        m_kScreen.m_kLogins.clear();
        m_pkWin->OnOpen(); // the name box holds the focus
        Fill(c.m_pcName, c.m_pcPassword);
        if (c.m_bInPassword) {
            // A Tab from the name box puts the focus where the row needs it, and the assert makes
            // sure of that before the key under test.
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

// Typed as a player does: Tab moves the focus to the password box a few request passes
// after its release, and the characters typed on at once, between those passes, all land
// in the password box; none stays in the name box or is lost.
TEST_F(AccountWinTest, CharactersTypedRightAfterTabReachThePasswordBox) {
    using namespace platform;
    // The focus at the time of dispatch, not of posting, decides which control is handed a
    // message.
    const auto pump = [] {
        WindowMessage message;
        while (PeekWindowMessage(message)) {
            DispatchToKeyboardFocus(message);
        }
    };
    const auto post = [](std::uint32_t uiMessage, std::uintptr_t key) {
        PostWindowMessage(nullptr, uiMessage, key, 0);
    };
    ClearWindowMessages();
    m_pkWin->OnOpen();
    for (char c : std::string("user")) {
        post(WM_CHAR, static_cast<std::uint8_t>(c));
    }
    // One press of Tab yields a key down, a '\t' character and a key up. The character must not be
    // added to either text, as the exact comparisons at the end show.
    post(WM_KEYDOWN, VK_TAB);
    post(WM_CHAR, '\t');
    post(WM_KEYUP, VK_TAB);
    // This is queued behind the Tab with no request pass between them, so it is dispatched before
    // the focus has had a chance to move.
    post(WM_CHAR, 'p');
    pump();
    // One character follows each request pass, so typing goes on through every stage of the focus
    // change. With the 'p' before them they must arrive in order as "pw!x".
    for (char c : std::string("w!x")) {
        m_kMgr.ProcessRequests();
        post(WM_CHAR, static_cast<std::uint8_t>(c));
        pump();
    }
    // These further passes give characters still held back the time to arrive before the texts are
    // read.
    for (int pass = 0; pass < 3; ++pass) {
        m_kMgr.ProcessRequests();
        EndKeyboardFrame();
        pump();
    }
    EXPECT_EQ(m_pkWin->GetFocus(), 2);
    EXPECT_STREQ(m_pkWin->GetNameBox()->GetText(), "user");
    EXPECT_STREQ(m_pkWin->GetPasswordBox()->GetText(), "pw!x");
    ClearWindowMessages();
}

TEST_F(AccountWinTest, LoginButtonChecksTheInputAndTheBoxFocusesTheFieldInError) {
    struct Case {
        const char* m_pcName;
        const char* m_pcPassword;
        std::int32_t m_iError;
        std::int32_t m_iFocusAfterBox;
    };
    // The name is checked first: with both fields empty only its error is reported.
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
        // While the error box is up neither field has the focus; it goes to the field in error
        // once the box is dismissed.
        EXPECT_EQ(m_pkWin->GetFocus(), 0);
        auto* pkBox = NiDynamicCast<MsgBox>(m_kMgr.GetModal());
        ASSERT_NE(pkBox, nullptr);
        pkBox->PressButton1();
        // The focus comes back through queued requests, so passes have to run between the button
        // press and the check.
        m_kMgr.ProcessRequests();
        m_kMgr.ProcessRequests();
        EXPECT_EQ(m_pkWin->GetFocus(), c.m_iFocusAfterBox);
        EXPECT_EQ(m_pkWin->GetInputError(), AccountWin::ERROR_NONE);
    }
    Fill("user", "pw");
    m_pkWin->OnCommand(AccountWin::CMD_LOGIN, 0);
    // The list was never cleared in this test, so a single entry also proves that none of the
    // refused attempts got through.
    EXPECT_EQ(m_kScreen.m_kLogins, (std::vector<std::string>{"user/pw"}));
}

TEST_F(AccountWinTest, LauncherLogsInOnceByItselfAndHidesTheWindow) {
    // The window already exists when the flag is set, so it has to read the flag in Update and not
    // just when it is made.
    LoginInfo::Instance().m_bLauncher = true;
    Fill("", "");
    m_pkWin->Update(1.0f);
    m_pkWin->Update(2.0f);
    // Both fields are empty, yet the log-in goes out as "/": the launcher's path does not apply
    // the empty-field check of the button. The second Update adds no further entry.
    EXPECT_EQ(m_kScreen.m_kLogins, (std::vector<std::string>{"/"}));
    EXPECT_TRUE(m_pkWin->GetAppCulled());
}

TEST_F(AccountWinTest, EnableInputClearsThePasswordAndFocusesTheName) {
    Fill("user", "pw");
    m_pkWin->DisableInput();
    EXPECT_EQ(m_pkWin->GetFocus(), 0);
    // The name typed before is kept, so after a failed attempt only the password has to be entered
    // again.
    m_pkWin->EnableInput();
    EXPECT_EQ(m_pkWin->GetFocus(), 1);
    EXPECT_STREQ(m_pkWin->GetNameBox()->GetText(), "user");
    EXPECT_STREQ(m_pkWin->GetPasswordBox()->GetText(), "");
}

constexpr const char* kAccountWinSignUpButton = R"(root SpawnAppsButton
texture panel file "Account\SignUp.tga" size 64 64
texture btn color 84 88 116 255 size 48 8
quad Frame 0 0 140 40 texture panel uv 0 0 64 64
button Register 10 8 120 24 texture btn uv 0 0 16 8 states Nor Click Over
)";

constexpr const char* kAccountWinNotice = R"(root SpawnAppsNotice
texture panel file "Account\SignUp.tga" size 64 64
texture btn color 84 88 116 255 size 48 8
quad Frame 0 0 420 320 texture panel uv 0 0 64 64
quad Title 10 8 400 20
quad WebPage 10 34 400 240
button Cls 330 284 80 26 texture btn uv 0 0 16 8 states Nor Click Over
)";

// The sign-up windows take their targets from "ResSystem\SpawnApps.hb" and open them in
// the browser: the button its page, the notice a page window over its "WebPage" node,
// which goes when the notice closes.
TEST_F(AccountWinTest, SignUpTargetsComeFromTheListFileAndOpenInTheBrowser) {
    std::vector<std::string> kOpened;
    // The opener holds a reference to the local kOpened, so it is replaced at the end of the test,
    // before that list goes away.
    SetWebCtrlOpener([&](const WebCtrlRequest& kRequest) {
        kOpened.push_back(kRequest.m_kTarget + "|" + kRequest.m_kBody);
        return true;
    });
    ASSERT_TRUE(RegisterWebCtrlClass());
    m_kData.WriteBytes("ResMenu/Account/SignUp.tga", DialogTestTga(64, 64));
    std::string kError;
    ASSERT_TRUE(WriteLayoutFile(kAccountWinSignUpButton,
                                m_kData.Real("ResMenu/Account/SpawnAppsButton.nif"), kError));
    ASSERT_TRUE(WriteLayoutFile(kAccountWinNotice,
                                m_kData.Real("ResMenu/Account/SpawnAppsNotice.nif"), kError));
    ScrambledListFile kList;
    // The second number picks the target: 0 is the page of the button, 1 that of the notice.
    ASSERT_TRUE(kList.Insert(1, 0, "https://example.com/signup?from=login"));
    ASSERT_TRUE(kList.Insert(1, 1, "https://example.com/notice"));
    m_kData.WriteBytes("ResSystem/SpawnApps.hb", kList.ToBytes());
    // The layouts and the list were written after SetUp dropped the listings, so they are dropped
    // once more before the windows are made.
    platform::PathResolver::Instance().ForgetListings();

    SignUpWin* pkSignUp = SignUpWin::New(&m_kScreen);
    ASSERT_NE(pkSignUp, nullptr);
    EXPECT_EQ(pkSignUp->GetTarget(), "https://example.com/signup?from=login");
    pkSignUp->OnCommand(0, 0);
    // The stored target keeps its query; on opening it is cut at the '?', the part before becoming
    // the target and "from=login" the body.
    EXPECT_EQ(kOpened, (std::vector<std::string>{"https://example.com/signup|from=login"}));

    SpawnAppsWin* pkNotice = SpawnAppsWin::New(&m_kScreen);
    ASSERT_NE(pkNotice, nullptr);
    m_kMgr.Open(pkNotice);
    ASSERT_EQ(kOpened.size(), 2u);
    // An address without a query leaves the body empty, so nothing follows the bar.
    EXPECT_EQ(kOpened[1], "https://example.com/notice|");
    pkNotice->OnCommand(SpawnAppsWin::kCloseCommand, 0);
    // The notice counts as closed right after the command, with no request pass in between.
    EXPECT_FALSE(m_kMgr.IsOpen(pkNotice));
    UnregisterWebCtrlClass();
    SetWebCtrlOpener({});
}

// Without the list file the targets stay empty and nothing opens.
TEST_F(AccountWinTest, MissingListFileLeavesTheTargetsEmpty) {
    // SetUp writes no SpawnApps.hb, so both lookups run without a list and have to give an empty
    // text instead of failing.
    EXPECT_EQ(ReadSpawnAppsTarget(0), "");
    EXPECT_EQ(ReadSpawnAppsTarget(1), "");
}

} // namespace
