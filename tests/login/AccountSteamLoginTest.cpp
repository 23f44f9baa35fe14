// The account screen under a Steam login over a scripted launcher SDK: the sign-up page is
// the start address of the signed-in user's id, a login without a user stops the screen
// with nothing of it left open, and every frame runs the SDK's callbacks.

#include "app/ScrambledListFile.h"
#include "app/SteamGlue.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "login/AccountFrameWork.h"
#include "login/AccountWin.h"
#include "login/LoginInfo.h"
#include "platform/LauncherSdk.h"
#include "tests/support/DemoDataCopy.h"
#include "tests/ui/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class AccountSteamLoginTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        NiCollisionInit(); // the background's ground pieces carry collision data
        std::string kError;
        ASSERT_TRUE(WriteDemoDataCopy(m_kData.Root().string(), kError)) << kError;
        ScrambledListFile kList;
        ASSERT_TRUE(kList.Insert(0, 0, "https://example.test/start?id=%s&key=%s"));
        m_kData.WriteBytes("ResSystem/SteamStartURL.hb", kList.ToBytes());
        platform::PathResolver::Instance().ForgetListings();
        LoginInfo::Instance() = LoginInfo();
        AccountFrameWork::ResetShownBefore();
        // A holder an earlier account screen made (its frames make one) registered with the
        // SDK of its time.
        ReleaseSteamCallback();
        platform::SetLauncherSdk(&m_kSdk);
        ClearSteamLogin();
        ASSERT_TRUE(StartSteamLogin());
    }
    void TearDown() override {
        m_kFrame.Stop();
        ReleaseSteamCallback();
        ClearSteamLogin();
        platform::SetLauncherSdk(nullptr);
        LoginInfo::Instance() = LoginInfo();
        DialogTest::TearDown();
    }
    bool IsOpen(RkWin* pkWin) {
        const std::vector<RkWin*> kOpen = m_kMgr.GetOpenWindows();
        return std::find(kOpen.begin(), kOpen.end(), pkWin) != kOpen.end();
    }

    platform::ScriptedLauncherSdk m_kSdk;
    AccountFrameWork m_kFrame;
};

TEST_F(AccountSteamLoginTest, TheSignUpPageIsTheUsersStartAddress) {
    m_kSdk.m_kUserId = -17;
    ASSERT_TRUE(m_kFrame.Start(nullptr));
    EXPECT_TRUE(m_kFrame.IsRunning());
    ASSERT_NE(m_kFrame.GetAccountWin(), nullptr);
    // The negative id keeps its sign, in the address and under the digest.
    EXPECT_EQ(m_kFrame.GetAccountWin()->GetSignUpUrl(),
              "https://example.test/start?id=-17&key=" + ComputeSteamStartDigest(-17));
    // Each frame runs the SDK's callbacks through the holder made at the login.
    m_kSdk.m_kCalls.clear();
    m_kFrame.Update(1.0f);
    m_kFrame.Update(1.02f);
    EXPECT_EQ(std::count(m_kSdk.m_kCalls.begin(), m_kSdk.m_kCalls.end(), "run"), 2);
    EXPECT_EQ(m_kSdk.RegisteredCount(), 2u);
}

TEST_F(AccountSteamLoginTest, WithoutAUserTheScreenStaysStopped) {
    ASSERT_FALSE(m_kSdk.m_kUserId.has_value());
    const std::vector<RkWin*> kBefore = m_kMgr.GetOpenWindows();
    EXPECT_FALSE(m_kFrame.Start(nullptr));
    EXPECT_FALSE(m_kFrame.IsRunning());
    // No login form is left open behind the stopped screen.
    EXPECT_EQ(m_kFrame.GetAccountWin(), nullptr);
    m_kMgr.ProcessRequests();
    EXPECT_EQ(m_kMgr.GetOpenWindows(), kBefore);
    // Without a Steam login the same screen starts.
    ClearSteamLogin();
    EXPECT_TRUE(m_kFrame.Start(nullptr));
    ASSERT_NE(m_kFrame.GetAccountWin(), nullptr);
    EXPECT_TRUE(IsOpen(m_kFrame.GetAccountWin()));
}

} // namespace
