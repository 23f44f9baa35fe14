// The web-page window class: its address rule (a query part becomes a form body), the
// refused addresses, the class's registration and the windows' life. No browser starts:
// the requests go to a recorder.

#include "ui/WebCtrlWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class WebCtrlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetWebCtrlOpener([this](const WebCtrlRequest& kRequest) {
            m_kOpened.push_back(kRequest.m_kTarget + "|" + kRequest.m_kBody);
            return true;
        });
    }
    void TearDown() override {
        UnregisterWebCtrlClass();
        SetWebCtrlOpener({});
    }
    std::vector<std::string> m_kOpened;
};

TEST_F(WebCtrlWindowTest, AddressRuleSplitsTargetAndFormBody) {
    struct Case {
        std::string m_kAddress;
        bool m_bOpened;
        std::string m_kTarget;
        std::string m_kBody;
    };
    const Case kCases[] = {
        {"a.htm?x=1", true, "a.htm", "x=1"},
        {"a.htm", true, "a.htm", ""},
        {"https://h/p?name=value&x=1", true, "https://h/p", "name=value&x=1"},
        {"https://h/p?a?b", true, "https://h/p", "a?b"}, // only the first "?" splits
        {"https://h/p?", true, "https://h/p", ""},
        {"?x=1", false, "", ""},                     // empty target
        {"", false, "", ""},
        {std::string(255, 'a'), true, std::string(255, 'a'), ""},
        {std::string(256, 'a'), false, "", ""},      // too long
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_kAddress.substr(0, 40));
        const auto kRequest = SplitWebCtrlAddress(c.m_kAddress);
        ASSERT_EQ(kRequest.has_value(), c.m_bOpened);
        if (kRequest) {
            EXPECT_EQ(kRequest->m_kTarget, c.m_kTarget);
            EXPECT_EQ(kRequest->m_kBody, c.m_kBody);
        }
    }
    EXPECT_STREQ(WebCtrlRequest::kHeaders, "Content-Type: application/x-www-form-urlencoded");
}

TEST_F(WebCtrlWindowTest, WindowsExistOnlyWhileTheClassIsRegistered) {
    EXPECT_EQ(CreateWebCtrlWindow("https://h/a", 0, 0, 10, 10), 0);
    EXPECT_TRUE(m_kOpened.empty());
    EXPECT_TRUE(RegisterWebCtrlClass());
    EXPECT_TRUE(RegisterWebCtrlClass()); // a second call finds the class
    const std::int32_t iWindow = CreateWebCtrlWindow("https://h/a?k=v", 5, 6, 300, 200);
    ASSERT_NE(iWindow, 0);
    EXPECT_TRUE(IsWebCtrlWindow(iWindow));
    EXPECT_EQ(m_kOpened, (std::vector<std::string>{"https://h/a|k=v"}));
    // A new text navigates again; moving and showing change nothing on the screen.
    EXPECT_TRUE(SetWebCtrlWindowText(iWindow, "https://h/b"));
    EXPECT_EQ(GetWebCtrlWindowText(iWindow), "https://h/b");
    EXPECT_TRUE(MoveWebCtrlWindow(iWindow, 1, 2, 3, 4));
    EXPECT_TRUE(ShowWebCtrlWindow(iWindow, false));
    EXPECT_EQ(m_kOpened.size(), 2u);
    EXPECT_TRUE(DestroyWebCtrlWindow(iWindow));
    EXPECT_FALSE(IsWebCtrlWindow(iWindow));
    EXPECT_FALSE(DestroyWebCtrlWindow(iWindow));
    EXPECT_FALSE(MoveWebCtrlWindow(iWindow, 1, 2, 3, 4));
    EXPECT_FALSE(DestroyWebCtrlWindow(0));
    // Unregistering takes the remaining windows with it.
    const std::int32_t iSecond = CreateWebCtrlWindow("https://h/c", 0, 0, 1, 1);
    EXPECT_TRUE(UnregisterWebCtrlClass());
    EXPECT_FALSE(IsWebCtrlWindow(iSecond));
    EXPECT_FALSE(UnregisterWebCtrlClass());
}

TEST_F(WebCtrlWindowTest, RefusedAddressesReachNoBrowser) {
    ASSERT_TRUE(RegisterWebCtrlClass());
    const std::int32_t iWindow = CreateWebCtrlWindow("?only=body", 0, 0, 1, 1);
    EXPECT_NE(iWindow, 0); // the window exists but stays empty
    EXPECT_FALSE(OpenWebCtrlAddress(std::string(300, 'h')));
    EXPECT_TRUE(m_kOpened.empty());
}

// Without a recorder the system browser is asked, which opens only http and https.
TEST_F(WebCtrlWindowTest, TheSystemBrowserRefusesOtherSchemes) {
    SetWebCtrlOpener({});
    EXPECT_FALSE(OpenWebCtrlAddress("file:///etc/passwd"));
    EXPECT_FALSE(OpenWebCtrlAddress("javascript:alert(1)?x"));
}

} // namespace
