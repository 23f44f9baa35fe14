// The development server's scenario scripts (messages fired by client messages and by
// timers from the map's readiness) and the zone role's answer to a ready map.

#include "tools/devserver/DevScenario.h"
#include "tools/devserver/DevZone.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using devserver::DevReply;
using devserver::DevScenario;

// "dept/cmd:payload bytes" of each reply, for short comparisons.
std::vector<std::string> Describe(const std::vector<DevReply>& kReplies) {
    std::vector<std::string> kOut;
    for (const DevReply& kReply : kReplies) {
        std::string kText = std::to_string(kReply.department) + "/" + std::to_string(kReply.command);
        for (std::uint8_t ucByte : kReply.payload) {
            kText += " " + std::to_string(ucByte);
        }
        kOut.push_back(kText);
    }
    return kOut;
}

std::vector<std::string> Describe(const std::vector<std::pair<int, DevReply>>& kDue) {
    std::vector<std::string> kOut;
    for (const auto& [iConnection, kReply] : kDue) {
        kOut.push_back(std::to_string(iConnection) + ": " + Describe({kReply}).front());
    }
    return kOut;
}

TEST(DevScenarioTest, RulesFireOnMessagesAndOnTimersFromTheStart) {
    DevScenario kScenario;
    std::string kError;
    ASSERT_TRUE(kScenario.Load("# the notice after the map is ready\n"
                               "on 6/3 send 2/66 D40F\n"
                               "  on 6/3 send 8/17   # a second rule for the same message\n"
                               "after 500 send 2/72 3C000000\n"
                               "every 200 send 2/4\n",
                               kError))
        << kError;
    EXPECT_EQ(kScenario.RuleCount(), 4u);
    EXPECT_EQ(Describe(kScenario.OnMessage(6, 3)), (std::vector<std::string>{"2/66 212 15", "8/17"}));
    EXPECT_TRUE(kScenario.OnMessage(6, 4).empty());

    EXPECT_TRUE(kScenario.Tick(10000).empty()) << "no connection has started";
    kScenario.Start(7, 1000);
    EXPECT_TRUE(kScenario.Tick(1199).empty());
    EXPECT_EQ(Describe(kScenario.Tick(1200)), (std::vector<std::string>{"7: 2/4"}));
    EXPECT_EQ(Describe(kScenario.Tick(1500)), (std::vector<std::string>{"7: 2/72 60 0 0 0", "7: 2/4"}));
    // A late tick sends a periodic message once, not the ones it missed.
    EXPECT_EQ(Describe(kScenario.Tick(2900)), (std::vector<std::string>{"7: 2/4"}));
    EXPECT_TRUE(kScenario.Tick(2999).empty());
    EXPECT_EQ(Describe(kScenario.Tick(3000)), (std::vector<std::string>{"7: 2/4"}));
    kScenario.Stop(7);
    EXPECT_TRUE(kScenario.Tick(5000).empty());
}

TEST(DevScenarioTest, AMalformedLineRefusesTheWholeScriptAndKeepsTheRulesBefore) {
    DevScenario kScenario;
    std::string kError;
    ASSERT_TRUE(kScenario.Load("on 6/3 send 2/66\n", kError));
    const std::pair<const char*, const char*> kCases[] = {
        {"on 6/3 send 64/1\n", "line 1"},             // department beyond 63
        {"on 6/3 send 2/1024\n", "line 1"},           // command beyond 1023
        {"\nafter -5 send 2/4\n", "line 2"},          // a negative time
        {"every 1 send 2/4\n", "line 1"},             // a period that floods the client
        {"on 6/3 send 2/66 ABC\n", "line 1"},         // odd hex
        {"on 6/3 send 2/66 AB CD\n", "line 1"},       // a word too many
        {"on 6/3 post 2/66\n", "line 1"},             // not "send"
        {"later 5 send 2/4\n", "line 1"},             // no such trigger
        {"on 6 send 2/4\n", "line 1"},                // no command
    };
    for (const auto& [pcScript, pcLine] : kCases) {
        EXPECT_FALSE(kScenario.Load(pcScript, kError)) << pcScript;
        EXPECT_NE(kError.find(pcLine), std::string::npos) << kError;
        EXPECT_EQ(kScenario.RuleCount(), 1u) << "the earlier rules stay";
    }
    EXPECT_FALSE(kScenario.LoadFile("/nonexistent/scenario.txt", kError));
}

TEST(DevZoneMapReadyTest, AReadyMapStartsTheSightUpdatesOfItsSession) {
    devserver::DevLogin kLogin;
    devserver::DevChar kChar;
    kChar.account = "tester";
    kChar.name = "Alpha";
    kChar.map = "Rou";
    kLogin.AddChar(kChar);
    devserver::DevZone kZone(kLogin);
    std::vector<std::pair<int, std::string>> kStarted;
    kZone.SetSightStarter([&](int iConnection, const std::string& kAccount) {
        kStarted.emplace_back(iConnection, kAccount);
        return std::vector<DevReply>{{7, 7, {0}}};
    });
    std::string kNote;
    EXPECT_TRUE(kZone.Handle(3, 6, 3, {}, kNote).empty());
    EXPECT_EQ(kNote, "map ready without login");
    EXPECT_TRUE(kStarted.empty());

    // The zone login (digests of a folder the zone did not read are zero, as the client's
    // for tables it did not load).
    std::vector<std::uint8_t> kBody(devserver::DevZone::kLoginSize, 0);
    kBody[0] = 9;
    std::copy_n("Alpha", 5, kBody.begin() + 2);
    ASSERT_FALSE(kZone.Handle(3, 6, 1, kBody, kNote).empty());
    EXPECT_EQ(Describe(kZone.Handle(3, 6, 3, {}, kNote)), (std::vector<std::string>{"7/7 0"}));
    EXPECT_EQ(kNote, "map ready session 9");
    EXPECT_EQ(kStarted, (std::vector<std::pair<int, std::string>>{{3, "tester"}}));
    // The logout start is noted; its exit is the world manager's.
    EXPECT_TRUE(kZone.Handle(3, 4, 113, {}, kNote).empty());
    EXPECT_EQ(kNote, "logout started session 9");
}

} // namespace
