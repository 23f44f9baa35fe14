// The Steam glue over the absent and a scripted launcher SDK; the Steam start address is
// built from the list file, the salt and the id, and matches precomputed digests.

#include "app/SteamGlue.h"
#include "OptionTestSupport.h"
#include "app/ScrambledListFile.h"
#include "platform/LauncherSdk.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

namespace {

class SteamGlueTest : public ::testing::Test {
protected:
    void TearDown() override { platform::Settings::Instance().Reset(); }
    void WriteList(const std::string& format) {
        ScrambledListFile list;
        ASSERT_TRUE(list.Insert(0, 0, format));
        m_kData.WriteBytes("ResSystem/SteamStartURL.hb", list.ToBytes());
    }
    OptionDataRoot m_kData;
};

TEST_F(SteamGlueTest, SteamIsNotAvailable) {
    ClearSteamLogin();
    EXPECT_FALSE(StartSteamLogin());
    EXPECT_FALSE(IsSteamLogin());
    EXPECT_EQ(GetSteamCallback(), nullptr);
    EXPECT_FALSE(GetSteamUserId().has_value());
    SteamCallback callback;
    EXPECT_FALSE(callback.IsRegistered());
    // The account screen's frame step makes the holder and runs nothing.
    RunSteamCallbacks();
    ASSERT_NE(GetSteamCallback(), nullptr);
    ReleaseSteamCallback();
    SetSteamLogin();
    EXPECT_TRUE(IsSteamLogin());
    ClearSteamLogin();
}

// The glue over a scripted SDK: the login step, the holder's registrations and the frame's
// callback run.
class SteamGlueSdkTest : public SteamGlueTest {
protected:
    void SetUp() override {
        ClearSteamLogin();
        ReleaseSteamCallback();
        platform::SetLauncherSdk(&m_kSdk);
    }
    void TearDown() override {
        ReleaseSteamCallback();
        platform::SetLauncherSdk(nullptr);
        ClearSteamLogin();
        SteamGlueTest::TearDown();
    }
    platform::ScriptedLauncherSdk m_kSdk;
};

TEST_F(SteamGlueSdkTest, LoginStartsOnlyWithARunningClientThatInitialises) {
    struct Case {
        const char* m_pcWhat;
        bool m_bRunning;
        bool m_bInit;
        bool m_bLogin;
        std::vector<std::string> m_kCalls;
    };
    const Case kCases[] = {
        {"not running", false, true, false, {"running"}},
        {"init fails", true, false, false, {"running", "init"}},
        {"started", true, true, true, {"running", "init", "register 163", "register 331"}},
    };
    for (const Case& c : kCases) {
        ClearSteamLogin();
        ReleaseSteamCallback();
        m_kSdk.m_kCalls.clear();
        m_kSdk.m_bRunning = c.m_bRunning;
        m_kSdk.m_bInitResult = c.m_bInit;
        EXPECT_EQ(StartSteamLogin(), c.m_bLogin) << c.m_pcWhat;
        EXPECT_EQ(IsSteamLogin(), c.m_bLogin) << c.m_pcWhat;
        EXPECT_EQ(GetSteamCallback() != nullptr, c.m_bLogin) << c.m_pcWhat;
        EXPECT_EQ(m_kSdk.m_kCalls, c.m_kCalls) << c.m_pcWhat;
    }
    // A second start keeps the holder it has.
    SteamCallback* pkHolder = GetSteamCallback();
    m_kSdk.m_kCalls.clear();
    EXPECT_TRUE(StartSteamLogin());
    EXPECT_EQ(GetSteamCallback(), pkHolder);
    EXPECT_EQ(m_kSdk.m_kCalls, (std::vector<std::string>{"running", "init"}));
}

TEST_F(SteamGlueSdkTest, TheHolderUnregistersOnlyWhatTheSdkTook) {
    {
        SteamCallback kBoth;
        EXPECT_TRUE(kBoth.IsRegistered());
        EXPECT_EQ(m_kSdk.RegisteredCount(), 2u);
    }
    EXPECT_EQ(m_kSdk.RegisteredCount(), 0u);
    EXPECT_EQ(m_kSdk.m_kCalls, (std::vector<std::string>{"register 163", "register 331",
                                                         "unregister 163", "unregister 331"}));
    m_kSdk.m_kCalls.clear();
    m_kSdk.m_kRefusedIds = {331};
    {
        SteamCallback kOne;
        EXPECT_FALSE(kOne.IsRegistered());
        EXPECT_TRUE(kOne.IsRegistered(SteamCallback::kAuthSessionTicketResponse));
        EXPECT_FALSE(kOne.IsRegistered(SteamCallback::kGameOverlayActivated));
    }
    EXPECT_EQ(m_kSdk.m_kCalls,
              (std::vector<std::string>{"register 163", "register 331", "unregister 163"}));
}

TEST_F(SteamGlueSdkTest, TheFrameStepMakesTheHolderThenRunsTheCallbacks) {
    m_kSdk.m_kDue = {{163, "ticket"}, {331, "overlay"}, {7, "other"}};
    RunSteamCallbacks();
    ASSERT_NE(GetSteamCallback(), nullptr);
    EXPECT_EQ(m_kSdk.m_kCalls,
              (std::vector<std::string>{"register 163", "register 331", "run"}));
    EXPECT_TRUE(m_kSdk.m_kDue.empty());
    RunSteamCallbacks();
    EXPECT_EQ(m_kSdk.m_kCalls.back(), "run");
    EXPECT_EQ(m_kSdk.RegisteredCount(), 2u);
    // The user's id: none, then a negative one as the SDK gives it.
    EXPECT_FALSE(GetSteamUserId().has_value());
    m_kSdk.m_kUserId = -42;
    EXPECT_EQ(GetSteamUserId(), std::optional<std::int64_t>(-42));
}

TEST_F(SteamGlueTest, StartAddressMatchesTestVectors) {
    // MD5("k7Qm2XwR9tLd4VbN" "76561198000000042"), the built-in salt.
    EXPECT_EQ(ComputeSteamStartDigest(76561198000000042LL), "0bdee27f71cfa319d343a79cdd9383a8");
    ASSERT_TRUE(platform::Settings::Instance().LoadText("SteamStartUrlSalt = ABCDEFGHIJ012345\n"));
    // A negative id keeps its sign in the digested text: MD5("ABCDEFGHIJ012345-17").
    EXPECT_EQ(ComputeSteamStartDigest(-17), "7e5c47ccb88a84cd9a5df9acb11c8f42");
    WriteList("https://example.test/start?id=%s&key=%s");
    const char* url = GetSteamStartURL(-17);
    ASSERT_NE(url, nullptr);
    EXPECT_STREQ(url, "https://example.test/start?id=-17&key=7e5c47ccb88a84cd9a5df9acb11c8f42");
    // A salt that is not 16 letters and digits is not used.
    ASSERT_TRUE(platform::Settings::Instance().LoadText("SteamStartUrlSalt = short\n"));
    EXPECT_EQ(ComputeSteamStartDigest(76561198000000042LL), "0bdee27f71cfa319d343a79cdd9383a8");
}

TEST_F(SteamGlueTest, MissingListOrEntryGivesNull) {
    EXPECT_EQ(GetSteamStartURL(1), nullptr);
    ScrambledListFile list;
    ASSERT_TRUE(list.Insert(1, 0, "other key"));
    m_kData.WriteBytes("ResSystem/SteamStartURL.hb", list.ToBytes());
    EXPECT_EQ(GetSteamStartURL(1), nullptr);
    // A format with a conversion too many prints it literally instead of reading past
    // the two texts.
    WriteList("%s/%s/%s/%d");
    const char* url = GetSteamStartURL(5);
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(std::string(url).substr(0, 2), "5/");
}

} // namespace
