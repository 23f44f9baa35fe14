// The development server's scenario scripts (messages fired by client messages and by
// timers from the map's readiness) and the zone role's answer to a ready map.

#include "tools/devserver/DevScenario.h"
#include "tools/devserver/DevZone.h"

#include "data/RowScanTables.h"
#include "data/WorldTables.h"
#include "tests/support/TestDataRoot.h"
#include "tools/zrn/ZrnWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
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

// A fired rule: its message, or "link same|other <map>".
std::string Describe(const DevScenario::Fired& kFired) {
    if (!kFired.linkMap.empty()) {
        return std::string("link ") + (kFired.linkOther ? "other " : "same ") + kFired.linkMap;
    }
    return Describe(std::vector<DevReply>{kFired.reply}).front();
}

std::vector<std::string> Describe(const std::vector<DevScenario::Fired>& kFired) {
    std::vector<std::string> kOut;
    for (const DevScenario::Fired& kOne : kFired) {
        kOut.push_back(Describe(kOne));
    }
    return kOut;
}

std::vector<std::string> Describe(const std::vector<std::pair<int, DevScenario::Fired>>& kDue) {
    std::vector<std::string> kOut;
    for (const auto& [iConnection, kFired] : kDue) {
        kOut.push_back(std::to_string(iConnection) + ": " + Describe(kFired));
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
        {"on 6/3 link sideways Eld\n", "line 1"},     // neither same nor other
        {"on 6/3 link same\n", "line 1"},             // no map
        {"after 5 link other Rou ThirteenBytes\n", "line 1"}, // a name beyond its field
        {"on 6/3 body send 2/4\n", "line 1"},        // a body that is no hex
        {"on 6/3 body 0 send 2/4\n", "line 1"},      // odd hex
        {"on 6/3 body 01 body 02 send 2/4\n", "line 1"}, // two bodies
        {"on 6/3 after 5 after 6 send 2/4\n", "line 1"}, // two delays
        {"on 6/3 after -1 send 2/4\n", "line 1"},    // a negative delay
        {"on 6/3 after 5\n", "line 1"},              // nothing to do
        {"after 5 body 03 send 2/4\n", "line 1"},    // a body on a timer
        {"in\n", "line 1"},                          // no map
        {"in Rou\n", "line 1"},                      // no rule
        {"in Rou in Eld after 5 send 2/4\n", "line 1"}, // two maps
        {"in ThirteenBytes after 5 send 2/4\n", "line 1"}, // a name beyond its field
    };
    for (const auto& [pcScript, pcLine] : kCases) {
        EXPECT_FALSE(kScenario.Load(pcScript, kError)) << pcScript;
        EXPECT_NE(kError.find(pcLine), std::string::npos) << kError;
        EXPECT_EQ(kScenario.RuleCount(), 1u) << "the earlier rules stay";
    }
    EXPECT_FALSE(kScenario.LoadFile("/nonexistent/scenario.txt", kError));
}

// An "on" rule may ask for the start of the client's body and answer after a delay, on
// the connection that asked; a stopped connection is owed nothing.
TEST(DevScenarioTest, OnRulesMatchTheStartOfTheBodyAndAnswerAfterTheirDelay) {
    DevScenario kScenario;
    std::string kError;
    ASSERT_TRUE(kScenario.Load("on 12/21 body 03 send 12/22 0007\n"
                               "on 12/21 body 03 after 2500 send 12/26\n"
                               "on 12/21 body 0409 after 100 send 12/22 0107\n"
                               "on 12/21 body 05 after 100 send 2/5\n"
                               "on 12/21 send 2/4\n",
                               kError))
        << kError;
    EXPECT_EQ(Describe(kScenario.OnMessage(12, 21, {3, 9}, 7, 1000)), (std::vector<std::string>{"12/22 0 7", "2/4"}));
    EXPECT_EQ(Describe(kScenario.OnMessage(12, 21, {4}, 8, 1000)), (std::vector<std::string>{"2/4"}))
        << "a body shorter than the rule's start";
    EXPECT_EQ(Describe(kScenario.OnMessage(12, 21, {4, 9, 1}, 8, 1200)), (std::vector<std::string>{"2/4"}));
    EXPECT_TRUE(kScenario.Tick(1299).empty());
    EXPECT_EQ(Describe(kScenario.Tick(1300)), (std::vector<std::string>{"8: 12/22 1 7"}));
    EXPECT_TRUE(kScenario.Tick(3499).empty());
    // Answers of one tick come earliest first: the one fired later falls due sooner.
    EXPECT_EQ(kScenario.OnMessage(12, 21, {5}, 7, 3000).size(), 1u);
    EXPECT_EQ(Describe(kScenario.Tick(4000)), (std::vector<std::string>{"7: 2/5", "7: 12/26"}));
    // A connection that goes is owed nothing; the others keep theirs.
    kScenario.OnMessage(12, 21, {4, 9}, 8, 5000);
    kScenario.OnMessage(12, 21, {3}, 7, 5000);
    kScenario.Stop(8);
    EXPECT_TRUE(kScenario.Tick(7499).empty());
    EXPECT_EQ(Describe(kScenario.Tick(7500)), (std::vector<std::string>{"7: 12/26"}));
    EXPECT_TRUE(kScenario.Tick(100000).empty());
    // Which requests a rule takes, delayed ones included.
    EXPECT_TRUE(kScenario.Answers(12, 21, {9}));
    EXPECT_FALSE(kScenario.Answers(12, 22, {}));
    DevScenario kBodies;
    ASSERT_TRUE(kBodies.Load("on 12/34 body e9 after 100 send 12/35\n", kError)) << kError;
    EXPECT_TRUE(kBodies.Answers(12, 34, {0xE9, 3}));
    EXPECT_FALSE(kBodies.Answers(12, 34, {0xEA, 3})) << "another body";
    EXPECT_FALSE(kBodies.Answers(12, 34, {})) << "a body shorter than the rule's start";
}

// A rule of one map: its timers run from a map ready there, its "on" rule fires while the
// character stands there; the rules of every map hold everywhere.
TEST(DevScenarioTest, RulesOfAMapHoldOnlyOnThatMap) {
    DevScenario kScenario;
    std::string kError;
    ASSERT_TRUE(kScenario.Load("in Rou on 8/10 body 0a70 link same GBHouse\n"
                               "in GBHouse after 1000 send 47/4 88\n"
                               "in GBHouse on 47/2 after 500 link same Rou\n"
                               "after 200 send 2/4\n",
                               kError))
        << kError;
    EXPECT_TRUE(kScenario.OnMessage(8, 10, {0x0A, 0x70}, 3, 0, "GBHouse").empty());
    EXPECT_TRUE(kScenario.OnMessage(8, 10, {0x0A, 0x70}, 3, 0).empty()) << "no map: only the rules of every map";
    EXPECT_EQ(Describe(kScenario.OnMessage(8, 10, {0x0A, 0x70}, 3, 0, "Rou")),
              (std::vector<std::string>{"link same GBHouse"}));
    EXPECT_TRUE(kScenario.Answers(8, 10, {0x0A, 0x70}, "Rou"));
    EXPECT_FALSE(kScenario.Answers(8, 10, {0x0A, 0x70}, "GBHouse"));
    kScenario.Start(3, 0, "Rou");
    EXPECT_EQ(Describe(kScenario.Tick(5000)), (std::vector<std::string>{"3: 2/4"}));
    kScenario.Start(3, 10000, "GBHouse");
    EXPECT_EQ(Describe(kScenario.Tick(11000)), (std::vector<std::string>{"3: 47/4 136", "3: 2/4"})) << "in rule order";
    EXPECT_TRUE(kScenario.OnMessage(47, 2, {}, 3, 12000, "GBHouse").empty());
    EXPECT_EQ(Describe(kScenario.Tick(12500)), (std::vector<std::string>{"3: link same Rou"}));
}

TEST(DevScenarioTest, LinkRulesTakeTheirMapsInTurn) {
    DevScenario kScenario;
    std::string kError;
    ASSERT_TRUE(kScenario.Load("every 1000 link other Eld Rou\n"
                               "on 6/3 link same RouN\n",
                               kError))
        << kError;
    EXPECT_EQ(Describe(kScenario.OnMessage(6, 3)), (std::vector<std::string>{"link same RouN"}));
    EXPECT_EQ(Describe(kScenario.OnMessage(6, 3)), (std::vector<std::string>{"link same RouN"}));
    kScenario.Start(4, 0);
    EXPECT_EQ(Describe(kScenario.Tick(1000)), (std::vector<std::string>{"4: link other Eld"}));
    // The turn is the rule's, not the connection's: a reconnect goes on with the next map.
    kScenario.Stop(4);
    kScenario.Start(5, 1000);
    EXPECT_EQ(Describe(kScenario.Tick(2000)), (std::vector<std::string>{"5: link other Rou"}));
    EXPECT_EQ(Describe(kScenario.Tick(3000)), (std::vector<std::string>{"5: link other Eld"}));
}

TEST(DevScenarioTest, TheScriptsThatComeWithTheServerLoad) {
    const char* pcFolder = std::getenv("DEVSERVER_SCENARIOS");
    ASSERT_NE(pcFolder, nullptr);
    for (const char* pcName : {"map-link-other.txt", "map-link-same.txt"}) {
        DevScenario kScenario;
        std::string kError;
        EXPECT_TRUE(kScenario.LoadFile(std::string(pcFolder) + "/" + pcName, kError)) << kError;
        EXPECT_EQ(kScenario.RuleCount(), 1u) << pcName;
    }
    DevScenario kSocial;
    std::string kError;
    EXPECT_TRUE(kSocial.LoadFile(std::string(pcFolder) + "/social.txt", kError)) << kError;
    EXPECT_EQ(kSocial.RuleCount(), 7u);
    DevScenario kScene;
    EXPECT_TRUE(kScene.LoadFile(std::string(pcFolder) + "/scene.txt", kError)) << kError;
    EXPECT_EQ(kScene.RuleCount(), 12u);
    // The boards scenario: twenty players in one list, the three guilds' names answered
    // by guild number, the picker opened and its OK answered.
    DevScenario kBoards;
    EXPECT_TRUE(kBoards.LoadFile(std::string(pcFolder) + "/boards.txt", kError)) << kError;
    EXPECT_EQ(kBoards.RuleCount(), 13u);
    kBoards.Start(1, 0);
    std::size_t uiPlayers = 0;
    for (const auto& [connection, fired] : kBoards.Tick(40000)) {
        if (fired.reply.department == 7 && fired.reply.command == 7) {
            ASSERT_FALSE(fired.reply.payload.empty());
            EXPECT_EQ(fired.reply.payload[0], 20u);
            EXPECT_EQ(fired.reply.payload.size(), 1u + 20u * 235u);
            uiPlayers += fired.reply.payload[0];
        }
    }
    EXPECT_EQ(uiPlayers, 20u);
    for (const std::uint8_t guild : {77, 88, 99}) {
        const std::vector<DevScenario::Fired> kName = kBoards.OnMessage(29, 118, {guild, 0, 0, 0});
        ASSERT_EQ(kName.size(), 1u) << int{guild};
        EXPECT_EQ(kName[0].reply.payload.size(), 22u);
        EXPECT_EQ(kName[0].reply.payload[0], guild);
    }
    EXPECT_EQ(kBoards.OnMessage(29, 261, {0, 3}).size(), 1u);
    // The trade scenario: the kingdom-quest list, the server's calendar time, the vote's
    // three messages, two charged effects and the market search's answer (the trade is the
    // second player's).
    DevScenario kTrade;
    EXPECT_TRUE(kTrade.LoadFile(std::string(pcFolder) + "/trade.txt", kError)) << kError;
    EXPECT_EQ(kTrade.RuleCount(), 9u);
    std::size_t uiListed = 0;
    for (const DevScenario::Fired& kFired : kTrade.OnMessage(22, 27)) {
        EXPECT_EQ(kFired.reply.command, 29u);
        EXPECT_EQ(kFired.reply.payload.size(), 2u + 3u * 141u) << "three quest records";
        ++uiListed;
    }
    EXPECT_EQ(uiListed, 1u);
    // A quest's participants: result 12568 and three 23-byte records.
    const std::vector<DevScenario::Fired> kMembers = kTrade.OnMessage(22, 49);
    ASSERT_EQ(kMembers.size(), 1u);
    EXPECT_EQ(kMembers[0].reply.command, 50u);
    ASSERT_EQ(kMembers[0].reply.payload.size(), 3u + 3u * 23u);
    EXPECT_EQ(kMembers[0].reply.payload[0] | kMembers[0].reply.payload[1] << 8, 12568);
    // The loot: two items dropped and a claim roll for the second.
    DevScenario kLoot;
    EXPECT_TRUE(kLoot.LoadFile(std::string(pcFolder) + "/loot.txt", kError)) << kError;
    EXPECT_EQ(kLoot.RuleCount(), 3u);
    // The reward offer: one message, 7264 and the 64-bit amount.
    DevScenario kReward;
    EXPECT_TRUE(kReward.LoadFile(std::string(pcFolder) + "/reward.txt", kError)) << kError;
    EXPECT_EQ(kReward.RuleCount(), 1u);
    // The fight: its first exchange (to 5.9 s, the read-back picture's moment) is the
    // monster's and the character's alone; the skills and states follow, with the stun
    // (key 0x0444) put on at 12.5 s and taken off at 15.5 s.
    DevScenario kFight;
    kError.clear();
    ASSERT_TRUE(kFight.LoadFile(std::string(pcFolder) + "/fight.txt", kError)) << kError;
    kFight.Start(1, 0);
    for (const auto& [iConnection, kFired] : kFight.Tick(5900)) {
        (void)iConnection;
        const auto& kReply = kFired.reply;
        EXPECT_TRUE(kReply.department == 7 || (kReply.department == 9 && kReply.command >= 61 &&
                                                 kReply.command <= 72))
            << kReply.department << "/" << kReply.command;
    }
    const std::vector<std::uint8_t> kStun{0xed, 0x03, 0x44, 0x04, 0x00, 0x00};
    std::vector<std::string> kStunMessages;
    // Its result banners: VICTORY after the kill, DEFEAT with the character's death.
    std::vector<std::string> kBanners;
    for (long long iMs = 6000; iMs <= 36000; iMs += 500) {
        for (const auto& [iConnection, kFired] : kFight.Tick(iMs)) {
            (void)iConnection;
            if (kFired.reply.payload == kStun) {
                kStunMessages.push_back(std::to_string(kFired.reply.command) + " at " +
                                        std::to_string(iMs));
            }
            if (kFired.reply.department == 8 && kFired.reply.command == 119) {
                kBanners.push_back(std::to_string(kFired.reply.payload.at(0)) + " at " + std::to_string(iMs));
            }
        }
    }
    EXPECT_EQ(kStunMessages, (std::vector<std::string>{"39 at 12500", "40 at 15500"}));
    EXPECT_EQ(kBanners, (std::vector<std::string>{"0 at 17500", "1 at 35000"}));
    // The skills: the bowman's fourth shot kills at 10 s, the revival follows at 13 s, and
    // the character's killing blow at 15 s comes before the drop it releases.
    DevScenario kSkills;
    kError.clear();
    ASSERT_TRUE(kSkills.LoadFile(std::string(pcFolder) + "/skills.txt", kError)) << kError;
    kSkills.Start(1, 0);
    const std::vector<std::pair<long long, std::vector<std::string>>> kMoments = {
        {10000, {"9/71", "9/72"}}, {10100, {"9/74"}}, {13000, {"18/30"}}, {15000, {"9/71", "9/72", "7/10"}}};
    for (const auto& [iMs, kExpected] : kMoments) {
        kSkills.Tick(iMs - 1);
        std::vector<std::string> kSeen;
        for (const auto& [iConnection, kFired] : kSkills.Tick(iMs)) {
            (void)iConnection;
            kSeen.push_back(std::to_string(kFired.reply.department) + "/" + std::to_string(kFired.reply.command));
        }
        EXPECT_EQ(kSeen, kExpected) << iMs;
    }
}

// Loads a script that comes with the server into the scenario.
void LoadShipped(DevScenario& kScenario, const std::string& kName) {
    const char* pcFolder = std::getenv("DEVSERVER_SCENARIOS");
    ASSERT_NE(pcFolder, nullptr);
    std::string kError;
    ASSERT_TRUE(kScenario.LoadFile(std::string(pcFolder) + "/" + kName, kError)) << kError;
}

// The commands script: the ground skill first, then the party, the items on the ground
// and the mini monster switched on; each message once, at its moment.
// The gamble script: the usher in Rou leads into the gamble house; there the two objects
// stand with the handles the seat answers name (the dice table kind 1, the slot machine
// kind 2), the balances come, sitting at the machine starts it, its lists hold whole rows,
// and leaving goes back to Rou.
TEST(DevScenarioTest, TheGambleScriptLeadsFromRouIntoTheHouseAndBack) {
    const char* pcFolder = std::getenv("DEVSERVER_SCENARIOS");
    ASSERT_NE(pcFolder, nullptr);
    DevScenario kScript;
    std::string kError;
    ASSERT_TRUE(kScript.LoadFile(std::string(pcFolder) + "/gamble.txt", kError)) << kError;
    const auto u16 = [](const std::vector<std::uint8_t>& kBytes, std::size_t uiAt) {
        return static_cast<std::uint16_t>(kBytes[uiAt] | kBytes[uiAt + 1] << 8);
    };
    constexpr std::size_t kMobRecord = 149;

    kScript.Start(1, 0, "Rou");
    std::vector<DevReply> kRou;
    for (const auto& [iConnection, kFired] : kScript.Tick(10000)) {
        kRou.push_back(kFired.reply);
    }
    ASSERT_EQ(kRou.size(), 1u) << "only the usher in Rou";
    ASSERT_EQ(Describe(std::vector<DevReply>{kRou[0]}).front().substr(0, 4), "7/8 ");
    ASSERT_EQ(kRou[0].payload.size(), kMobRecord);
    const std::uint16_t usUsher = u16(kRou[0].payload, 0);
    EXPECT_EQ(u16(kRou[0].payload, 3), 8662);
    const std::vector<std::uint8_t> kTalk = {static_cast<std::uint8_t>(usUsher), static_cast<std::uint8_t>(usUsher >> 8)};
    EXPECT_EQ(Describe(kScript.OnMessage(8, 10, kTalk, 1, 10000, "Rou")),
              (std::vector<std::string>{"link same GBHouse"}));
    EXPECT_TRUE(kScript.OnMessage(8, 10, kTalk, 1, 10000, "GBHouse").empty());

    kScript.Start(1, 20000, "GBHouse");
    std::map<std::string, DevReply> kHouse;
    for (const auto& [iConnection, kFired] : kScript.Tick(30000)) {
        kHouse[std::to_string(kFired.reply.department) + "/" + std::to_string(kFired.reply.command)] = kFired.reply;
    }
    for (const char* pcSent : {"7/9", "4/222", "47/4", "47/5", "47/14", "47/12"}) {
        EXPECT_TRUE(kHouse.count(pcSent)) << pcSent;
    }
    // The changer in the hall is not the usher: talking to him opens the exchange again (it
    // opens once by itself and Change closes it), and sends nobody back to Rou.
    ASSERT_TRUE(kHouse.count("7/8")) << "the changer";
    ASSERT_EQ(kHouse["7/8"].payload.size(), kMobRecord);
    const std::uint16_t usChanger = u16(kHouse["7/8"].payload, 0);
    EXPECT_NE(usChanger, usUsher);
    EXPECT_EQ(Describe(kScript.OnMessage(8, 10, {static_cast<std::uint8_t>(usChanger), static_cast<std::uint8_t>(usChanger >> 8)},
                                         1, 30000, "GBHouse")),
              (std::vector<std::string>{"47/12 0"}));
    EXPECT_TRUE(kScript.OnMessage(8, 10, kTalk, 1, 30000, "GBHouse").empty()) << "the usher stays in Rou";
    const std::vector<std::uint8_t>& kObjects = kHouse["7/9"].payload;
    ASSERT_EQ(kObjects.size(), 1 + 2 * kMobRecord);
    ASSERT_EQ(kObjects[0], 2);
    const struct {
        std::uint16_t m_usMob;
        std::uint8_t m_ucKind;
    } kExpected[] = {{8660, 1}, {8661, 2}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const std::size_t uiAt = 1 + i * kMobRecord;
        EXPECT_EQ(u16(kObjects, uiAt + 3), kExpected[i].m_usMob);
        const std::uint16_t usHandle = u16(kObjects, uiAt);
        const std::vector<DevScenario::Fired> kSeat = kScript.OnMessage(
            47, 23, {static_cast<std::uint8_t>(usHandle), static_cast<std::uint8_t>(usHandle >> 8)}, 1, 30000,
            "GBHouse");
        ASSERT_EQ(kSeat.size(), 1u);
        const std::vector<std::uint8_t>& kBody = kSeat[0].reply.payload;
        ASSERT_EQ(kBody.size(), 9u);
        EXPECT_EQ(u16(kBody, 0), 9728);
        EXPECT_EQ(u16(kBody, 2), usHandle);
        EXPECT_EQ(kBody[4], kExpected[i].m_ucKind);
        EXPECT_EQ(kBody[8], 0) << "seat 0: \"Avatar01\"";
        // Furniture is no fighter: its targeting is answered with no hit points at all
        // (the server's default answer would give it a fighter's full HP and SP).
        const std::vector<DevScenario::Fired> kTarget = kScript.OnMessage(
            9, 1, {static_cast<std::uint8_t>(usHandle), static_cast<std::uint8_t>(usHandle >> 8)}, 1, 30000,
            "GBHouse");
        ASSERT_EQ(kTarget.size(), 1u);
        EXPECT_EQ(Describe(std::vector<DevReply>{kTarget[0].reply}).front().substr(0, 4), "9/2 ");
        const std::vector<std::uint8_t>& kInfo = kTarget[0].reply.payload;
        ASSERT_EQ(kInfo.size(), 30u);
        EXPECT_EQ(kInfo[0], 0) << "the main character's target";
        EXPECT_EQ(u16(kInfo, 1), usHandle);
        EXPECT_TRUE(std::all_of(kInfo.begin() + 3, kInfo.begin() + 27, [](std::uint8_t b) { return b == 0; }))
            << "HP, SP and LP and their maxima all 0";
    }
    EXPECT_TRUE(kScript.OnMessage(47, 100, {0x11, 0x70, 0, 0}, 1, 30000, "GBHouse").empty())
        << "the dice table's seat is the server's table's to answer";
    EXPECT_EQ(Describe(kScript.OnMessage(47, 200, {0x12, 0x70, 0, 0}, 1, 30000, "GBHouse")).size(), 2u);
    // The lists by name: the best jackpot (first) and the winnings summed (second), which
    // are never below a player's best.
    std::map<std::string, std::uint32_t> kBest;
    std::map<std::string, std::uint32_t> kSummed;
    for (const unsigned uiAsk : {217u, 219u}) {
        const std::vector<DevScenario::Fired> kList = kScript.OnMessage(47, uiAsk, {0}, 1, 30000, "GBHouse");
        ASSERT_EQ(kList.size(), 1u);
        const std::vector<std::uint8_t>& kBody = kList[0].reply.payload;
        ASSERT_FALSE(kBody.empty());
        ASSERT_EQ(kBody.size(), 1u + kBody[0] * 24u) << uiAsk;
        for (std::size_t i = 0; i < kBody[0]; ++i) {
            const std::size_t uiAt = 1 + 24 * i;
            const std::string kName(reinterpret_cast<const char*>(kBody.data() + uiAt));
            (uiAsk == 217u ? kBest : kSummed)[kName] = u16(kBody, uiAt + 20) | u16(kBody, uiAt + 22) << 16;
        }
    }
    for (const auto& [kName, uiSummed] : kSummed) {
        EXPECT_GE(uiSummed, kBest[kName]) << kName;
    }
    // The exchange is the server's purse's to answer (tools/devserver/DevGambleBank.h).
    for (const unsigned uiExchange : {15u, 19u}) {
        EXPECT_TRUE(kScript.OnMessage(47, uiExchange, {10, 0, 0, 0, 0, 0, 0, 0}, 1, 30000, "GBHouse").empty())
            << uiExchange;
    }
    // The spin stops on one symbol three times along the top line, the line the outcome
    // pays; not the blank (symbol 0) the machine shows while it stands.
    const std::vector<DevScenario::Fired> kSymbols = kScript.OnMessage(47, 206, {0}, 1, 30000, "GBHouse");
    ASSERT_EQ(kSymbols.size(), 1u);
    const std::vector<std::uint8_t>& kCells = kSymbols[0].reply.payload;
    ASSERT_EQ(kCells.size(), 11u);
    EXPECT_EQ(u16(kCells, 0), 10450);
    EXPECT_NE(kCells[2], 0);
    EXPECT_EQ(kCells[3], kCells[2]);
    EXPECT_EQ(kCells[4], kCells[2]);
    EXPECT_NE(kCells[5], kCells[2]) << "the middle line does not win";
    const std::vector<DevScenario::Fired> kOutcome = kScript.OnMessage(47, 208, {0}, 1, 30000, "GBHouse");
    ASSERT_EQ(kOutcome.size(), 1u);
    ASSERT_GE(kOutcome[0].reply.payload.size(), 10u);
    EXPECT_EQ(kOutcome[0].reply.payload[8], 1) << "the top line";
    EXPECT_EQ(Describe(kScript.OnMessage(47, 2, {}, 1, 40000, "GBHouse")), (std::vector<std::string>{"47/3 0 40"}));
    EXPECT_EQ(Describe(kScript.Tick(41000)), (std::vector<std::string>{"1: link same Rou"}));
}

TEST(DevScenarioTest, TheCommandsScriptSetsTheScreenUpInOrder) {
    DevScenario kScenario;
    ASSERT_NO_FATAL_FAILURE(LoadShipped(kScenario, "commands.txt"));
    kScenario.Start(1, 0);
    std::vector<std::string> kOrder;
    for (const long long iMs : {999, 1000, 2000, 2300, 2400, 3000, 4000, 9000}) {
        for (const auto& [iConnection, kFired] : kScenario.Tick(iMs)) {
            (void)iConnection;
            const std::string kText = Describe(kFired);
            kOrder.push_back(kText.substr(0, kText.find(' ')));
        }
    }
    EXPECT_EQ(kOrder, (std::vector<std::string>{"18/4", "14/9", "14/51", "14/50", "7/11", "4/189"}));
}

// The hud script: the clock, the field state, the notice, the battle line, the prison and
// the soul stone, each once and in that order, the clock's body the 37 bytes of 2/73.
TEST(DevScenarioTest, TheHudScriptSendsItsSixMessagesInOrder) {
    DevScenario kScenario;
    ASSERT_NO_FATAL_FAILURE(LoadShipped(kScenario, "hud.txt"));
    kScenario.Start(1, 0);
    std::vector<std::string> kOrder;
    std::size_t uiClockBytes = 0;
    for (const long long iMs : {999, 1000, 1500, 2500, 3000, 3500, 4000, 60000}) {
        for (const auto& [iConnection, kFired] : kScenario.Tick(iMs)) {
            (void)iConnection;
            const std::string kText = Describe(kFired);
            kOrder.push_back(kText.substr(0, kText.find(' ')));
            if (kFired.reply.department == 2 && kFired.reply.command == 73) {
                uiClockBytes = kFired.reply.payload.size();
            }
        }
    }
    EXPECT_EQ(kOrder, (std::vector<std::string>{"2/73", "6/18", "8/17", "9/58", "31/3", "20/8"}));
    EXPECT_EQ(uiClockBytes, 37u);
}

// The tutorial's script: the bag's scroll and the free stat points, then step 1 a second
// after the map is ready; step 2 on the acknowledgement of step 1, the shop and step 3 on
// that of step 2 (the client's script acknowledges a step once).
TEST(DevScenarioTest, TheTutorialSendsItsStepsOnTimeAndOnAcknowledgement) {
    DevScenario kScenario;
    ASSERT_NO_FATAL_FAILURE(LoadShipped(kScenario, "tutorial.txt"));
    kScenario.Start(1, 0);
    EXPECT_TRUE(kScenario.Tick(999).empty());
    const auto kFired = kScenario.Tick(1000);
    ASSERT_EQ(kFired.size(), 4u);
    EXPECT_EQ(Describe(kFired.back().second), "4/278 1") << "the step comes after the bag and the points";
    EXPECT_EQ(Describe(kFired[2].second), "4/91 2");
    EXPECT_EQ(Describe(kScenario.OnMessage(4, 279, {1})), (std::vector<std::string>{"4/278 2"}));
    const std::vector<std::string> kShop = Describe(kScenario.OnMessage(4, 279, {2}));
    ASSERT_EQ(kShop.size(), 2u);
    EXPECT_EQ(kShop.front().substr(0, 5), "15/9 ");
    EXPECT_EQ(kShop.back(), "4/278 3");
    EXPECT_TRUE(kScenario.OnMessage(4, 279, {3}).empty());
    EXPECT_TRUE(kScenario.OnMessage(4, 278).empty());
}

// The demo money item (124) is an amount item: its icon shows the share of its 200 that
// the record's amount holds, so the stacks the items script puts into the bag carry one;
// the recall scroll (112) is a stack whose count byte the icon shows.
TEST(DevScenarioTest, TheItemsScriptsMoneyStacksCarryTheirAmounts) {
    DevScenario kScenario;
    ASSERT_NO_FATAL_FAILURE(LoadShipped(kScenario, "items.txt"));
    kScenario.Start(1, 0);
    std::vector<std::uint32_t> kAmounts;
    std::vector<std::uint32_t> kScrolls;
    for (const auto& [iConnection, kFired] : kScenario.Tick(1000)) {
        (void)iConnection;
        const std::vector<std::uint8_t>& kBody = kFired.reply.payload;
        // 12/1: old and new location, then the packed record: item id and its amount (a
        // stack: its count byte).
        if (kFired.reply.department != 12 || kFired.reply.command != 1 || kBody.size() < 10) {
            continue;
        }
        const int iItem = kBody[4] | kBody[5] << 8;
        if (iItem == 124) {
            kAmounts.push_back(kBody[6] | kBody[7] << 8 | kBody[8] << 16 | static_cast<std::uint32_t>(kBody[9]) << 24);
        } else if (iItem == 112) {
            kScrolls.push_back(kBody[6]);
        }
    }
    EXPECT_EQ(kAmounts, (std::vector<std::uint32_t>{150, 60}));
    EXPECT_EQ(kScrolls, (std::vector<std::uint32_t>{1})) << "a stack of none would read 0";
}

// The items script answers the uses by the bag cell they name: a potion at once, the warp
// scroll when its cast would end; the gathering and the brewing when their time is up.
TEST(DevScenarioTest, TheItemsScriptAnswersEachUseByItsCell) {
    DevScenario kScenario;
    ASSERT_NO_FATAL_FAILURE(LoadShipped(kScenario, "items.txt"));
    kScenario.Start(1, 0);
    const auto kOpcodes = [](const auto& kFired) {
        std::vector<std::string> kSeen;
        for (const auto& kOne : kFired) {
            const DevReply* pkReply = nullptr;
            if constexpr (std::is_same_v<std::decay_t<decltype(kOne)>, DevScenario::Fired>) {
                pkReply = &kOne.reply;
            } else {
                pkReply = &kOne.second.reply;
            }
            kSeen.push_back(std::to_string(pkReply->department) + "/" + std::to_string(pkReply->command));
        }
        return kSeen;
    };
    kScenario.Tick(10000); // the bag, the vein and the pick
    const std::vector<std::string> kPotion = {"12/26", "9/14", "12/22", "12/1"};
    EXPECT_EQ(kOpcodes(kScenario.OnMessage(12, 21, {4, 9}, 1, 20000)), kPotion);
    const auto kSpirit = kScenario.OnMessage(12, 21, {5, 9}, 1, 20000);
    ASSERT_EQ(kSpirit.size(), 4u);
    EXPECT_EQ(Describe(kSpirit[1]), "9/15 88 2 0 0") << "spirit 600";
    EXPECT_EQ(Describe(kSpirit[2]), "12/22 0 7 212 0") << "used (1792), the spirit potion";
    // The scroll's answer waits for the end of its three-second cast.
    EXPECT_TRUE(kScenario.OnMessage(12, 21, {6, 9}, 1, 20000).empty());
    EXPECT_TRUE(kScenario.Tick(22999).empty());
    EXPECT_EQ(kOpcodes(kScenario.Tick(23000)), (std::vector<std::string>{"12/26", "12/22", "12/1"}));
    // The other items' uses are declined without a text (1802), so that they end.
    for (std::uint8_t ucCell : {0, 1, 2, 3, 7, 8}) {
        const auto kDeclined = kScenario.OnMessage(12, 21, {ucCell, 9}, 1, 30000);
        ASSERT_EQ(kDeclined.size(), 1u) << int(ucCell);
        EXPECT_EQ(Describe(kDeclined[0]), "12/22 10 7 255 255");
    }
    EXPECT_TRUE(kScenario.OnMessage(12, 21, {10, 9}, 1, 30000).empty()) << "an empty cell";
    // Gathering: agreed at once (the pick, the vein, success), ended after five seconds.
    const auto kGather = kScenario.OnMessage(8, 45, {0x48, 0x0D}, 1, 40000);
    ASSERT_EQ(kGather.size(), 1u);
    EXPECT_EQ(Describe(kGather[0]), "8/46 214 0 72 13 1 11");
    EXPECT_TRUE(kScenario.Tick(44999).empty());
    EXPECT_EQ(kOpcodes(kScenario.Tick(45000)), (std::vector<std::string>{"8/51", "12/1"}));
    // Brewing recipe 20100 succeeds after four seconds; another recipe gets no answer.
    EXPECT_TRUE(kScenario.OnMessage(8, 53, {0x01, 0x00}, 1, 50000).empty());
    EXPECT_TRUE(kScenario.OnMessage(8, 53, {0x84, 0x4E}, 1, 50000).empty());
    EXPECT_EQ(kOpcodes(kScenario.Tick(54000)), (std::vector<std::string>{"8/59", "12/1", "12/1"}));
    EXPECT_TRUE(kScenario.Tick(100000).empty());
}

// The zone login of `name` with a session number on a connection of `zone`; the text of
// the base record's map field (4/56), empty when the login was refused.
std::string ZoneLoginMap(devserver::DevZone& kZone, int iConnection, const char* pcName,
                         std::uint16_t usSession, std::string& kNote) {
    std::vector<std::uint8_t> kBody(devserver::DevZone::kLoginSize, 0);
    kBody[0] = static_cast<std::uint8_t>(usSession);
    kBody[1] = static_cast<std::uint8_t>(usSession >> 8);
    std::copy_n(pcName, std::strlen(pcName), kBody.begin() + 2);
    // The client's digests are those of the tables the zone read.
    for (std::size_t i = 0; i < devserver::DevZone::kDigestCount; ++i) {
        std::copy(kZone.Digests()[i].begin(), kZone.Digests()[i].end(),
                  kBody.begin() + 22 + static_cast<std::ptrdiff_t>(i * devserver::DevZone::kDigestSize));
    }
    for (const DevReply& kReply : kZone.Handle(iConnection, 6, 1, kBody, kNote)) {
        if (kReply.department == 4 && kReply.command == 56) {
            return devserver::FieldText(kReply.payload, 66, 12);
        }
    }
    return "";
}

TEST(DevZoneLinkTest, MapChangesGoToTheEntryPointAndTheNextLoginArrivesThere) {
    TestDataRoot kData("devzone_link");
    ZrnWriter kMaps(MapInfoTab::kTableId);
    kMaps.AddRow(ZrnRowBuilder(80).U16(0, 1).Text(2, 12, "Rou").I32(50, 3550).I32(54, 3634));
    kMaps.AddRow(ZrnRowBuilder(80).U16(0, 2).Text(2, 12, "Eld").I32(50, 8000).I32(54, 8000));
    kData.WriteBytes("ResSystem/MapInfo.zrn", kMaps.Build());
    devserver::DevLogin kLogin;
    devserver::DevChar kChar;
    kChar.account = "tester";
    kChar.name = "Alpha";
    kChar.map = "Eld";
    kLogin.AddChar(kChar);
    kChar.name = "Beta";
    kChar.map = "Rou";
    kLogin.AddChar(kChar);
    devserver::DevZone kZone(kLogin);
    kZone.ComputeDigests(kData.Root().string());

    std::string kNote;
    EXPECT_FALSE(kZone.Link(3, "Rou", false, "127.0.0.1", 9013, kNote));
    EXPECT_EQ(kNote, "link without login");
    ASSERT_EQ(ZoneLoginMap(kZone, 3, "Alpha", 9, kNote), "Eld");
    EXPECT_FALSE(kZone.Link(3, "Nowhere", true, "127.0.0.1", 9013, kNote));
    EXPECT_EQ(kNote, "link to unknown map Nowhere");

    // On this server: the map's id and entry point; the session is on the map at once.
    const std::optional<DevReply> kSame = kZone.Link(3, "Rou", false, "127.0.0.1", 9013, kNote);
    ASSERT_TRUE(kSame);
    EXPECT_EQ(Describe(std::vector<DevReply>{*kSame}), (std::vector<std::string>{"6/9 1 0 222 13 0 0 50 14 0 0"}));
    EXPECT_EQ(kNote, "link same Rou");
    EXPECT_EQ(kZone.MapOf(3), "Rou");
    EXPECT_EQ(kZone.PlaceOf(3).x, 3550);
    EXPECT_EQ(kZone.PlaceOf(3).y, 3634);

    // To another server: the target, this role's address and port, and a session key.
    const std::optional<DevReply> kOther = kZone.Link(3, "Eld", true, "127.0.0.1", 9013, kNote);
    ASSERT_TRUE(kOther);
    EXPECT_EQ(Describe(std::vector<DevReply>{*kOther}),
              (std::vector<std::string>{"6/10 2 0 64 31 0 0 64 31 0 0 "
                                        "49 50 55 46 48 46 48 46 49 0 0 0 0 0 0 0 "
                                        "53 35 0 76"}));
    EXPECT_EQ(kNote, "link other Eld session 19456");
    const std::optional<DevReply> kNext = kZone.Link(3, "Rou", true, "127.0.0.1", 9013, kNote);
    ASSERT_TRUE(kNext);
    EXPECT_EQ(kNext->payload[29] << 8 | kNext->payload[28], 0x4C01) << "each change its own key";

    // Only the character the key was given for arrives with it, and only once.
    EXPECT_EQ(ZoneLoginMap(kZone, 4, "Beta", 0x4C00, kNote), "Rou");
    EXPECT_EQ(kNote, "login Beta session 19456");
    EXPECT_EQ(ZoneLoginMap(kZone, 5, "Alpha", 0x4C01, kNote), "Rou");
    EXPECT_EQ(kNote, "login Alpha session 19457 map Rou");
    EXPECT_EQ(kZone.PlaceOf(5).x, 3550);
    EXPECT_EQ(kZone.MapOf(5), "Rou");
    EXPECT_EQ(ZoneLoginMap(kZone, 6, "Alpha", 0x4C01, kNote), "Eld");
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

TEST(DevZoneMapReadyTest, TheCrowdStaysOutsideAMiniHouseRoomAndTheGambleHouse) {
    TestDataRoot kData("devzone_room");
    ZrnWriter kMaps(MapInfoTab::kTableId);
    // The kind is the map table's (byte 58): the view table's value at 212 is whether the
    // navigator may go there, and a room's 0 there does not let the crowd in.
    kMaps.AddRow(ZrnRowBuilder(80).U16(0, 1).Text(2, 12, "Rou").I32(50, 3550).I32(54, 3634).U8(58, 0));
    kMaps.AddRow(ZrnRowBuilder(80).U16(0, 2).Text(2, 12, "MHRoom").I32(50, 100).I32(54, 100).U8(58, 2));
    kMaps.AddRow(ZrnRowBuilder(80).U16(0, 3).Text(2, 12, "GBHouse").I32(50, 800).I32(54, 560).U8(58, 7));
    kData.WriteBytes("ResSystem/MapInfo.zrn", kMaps.Build());
    ZrnWriter kViews(MapViewInfoTab::kTableId);
    for (const char* pcMap : {"Rou", "MHRoom", "GBHouse"}) {
        kViews.AddRow(ZrnRowBuilder(216).Text(2, 12, pcMap).I32(212, 0));
    }
    kData.WriteBytes("ResSystem/MapViewInfo.zrn", kViews.Build());
    devserver::DevLogin kLogin;
    devserver::DevChar kChar;
    kChar.account = "tester";
    kChar.name = "Alpha";
    kChar.map = "Rou";
    kLogin.AddChar(kChar);
    devserver::DevZone kZone(kLogin);
    kZone.ComputeDigests(kData.Root().string());
    int iStarts = 0;
    kZone.SetSightStarter([&](int, const std::string&) {
        ++iStarts;
        return std::vector<DevReply>{};
    });
    std::string kNote;
    ASSERT_EQ(ZoneLoginMap(kZone, 3, "Alpha", 9, kNote), "Rou");
    kZone.Handle(3, 6, 3, {}, kNote);
    EXPECT_EQ(iStarts, 1) << "the field gets its crowd";
    ASSERT_TRUE(kZone.Link(3, "MHRoom", false, "127.0.0.1", 9013, kNote));
    kZone.Handle(3, 6, 3, {}, kNote);
    EXPECT_EQ(iStarts, 1) << "a house room gets none";
    EXPECT_EQ(kNote, "map ready session 9 (a house room: no crowd)");
    ASSERT_TRUE(kZone.Link(3, "GBHouse", false, "127.0.0.1", 9013, kNote));
    kZone.Handle(3, 6, 3, {}, kNote);
    EXPECT_EQ(iStarts, 1) << "nor does the gamble house";
    EXPECT_EQ(kNote, "map ready session 9 (the gamble house: no crowd)");
    EXPECT_TRUE(kZone.KeepsCrowdOut(3)) << "nor the fighting monster";
    ASSERT_TRUE(kZone.Link(3, "Rou", false, "127.0.0.1", 9013, kNote));
    kZone.Handle(3, 6, 3, {}, kNote);
    EXPECT_EQ(iStarts, 2) << "back on the field";
    EXPECT_FALSE(kZone.KeepsCrowdOut(3));
}

TEST(DevZoneAdminTest, AnAdministratorsAdminLevelLineGetsTheNotice) {
    devserver::DevLogin kLogin;
    std::string kError;
    ASSERT_TRUE(kLogin.ParseAccounts("account boss fe01ce2a7fbac8fafaed7c982a04e229 admin\n"
                                     "account plain fe01ce2a7fbac8fafaed7c982a04e229\n"
                                     "char boss 0 Chief 1 Rou\nchar plain 0 Joe 1 Rou\n",
                                     kError))
        << kError;
    EXPECT_TRUE(kLogin.IsAdmin("boss"));
    EXPECT_FALSE(kLogin.IsAdmin("plain"));
    EXPECT_NE(kLogin.FormatAccounts().find("boss fe01ce2a7fbac8fafaed7c982a04e229 admin\n"),
              std::string::npos)
        << "the mark is written back";
    EXPECT_FALSE(kLogin.ParseAccounts("account x fe01ce2a7fbac8fafaed7c982a04e229 root\n", kError));

    devserver::DevZone kZone(kLogin);
    std::string kNote;
    for (const auto& [iConnection, pcName] : {std::pair{3, "Chief"}, std::pair{4, "Joe"}}) {
        std::vector<std::uint8_t> kBody(devserver::DevZone::kLoginSize, 0);
        std::copy_n(pcName, std::strlen(pcName), kBody.begin() + 2);
        ASSERT_FALSE(kZone.Handle(iConnection, 6, 1, kBody, kNote).empty());
    }
    const std::string kAsk = "&adminlevel";
    std::vector<std::uint8_t> kLine(1, static_cast<std::uint8_t>(kAsk.size()));
    kLine.insert(kLine.end(), kAsk.begin(), kAsk.end());
    const std::vector<DevReply> kNotice = kZone.Handle(3, 8, 1, kLine, kNote);
    ASSERT_EQ(kNotice.size(), 1u);
    EXPECT_EQ(kNotice[0].department, 8u);
    EXPECT_EQ(kNotice[0].command, 17u);
    EXPECT_EQ(std::string(kNotice[0].payload.begin() + 1, kNotice[0].payload.end()),
              "Admin level is 100");
    EXPECT_EQ(kNotice[0].payload[0], 18);
    EXPECT_TRUE(kZone.Handle(4, 8, 1, kLine, kNote).empty()) << "not an administrator";
    EXPECT_EQ(kNote, "admin level asked: not an administrator");
    EXPECT_TRUE(kZone.Handle(9, 8, 1, kLine, kNote).empty()) << "no login";
    kLine.pop_back();
    EXPECT_TRUE(kZone.Handle(3, 8, 1, kLine, kNote).empty()) << "a shorter line";
    EXPECT_TRUE(kZone.Handle(3, 8, 1, {}, kNote).empty()) << "an empty body";
}

} // namespace

// The quest script: the wolf hunt starts a second after the map is ready, and each kill
// the monster takes is counted for it (one entry {monster 2, quest 1}).
TEST(DevScenarioTest, TheQuestScriptStartsTheHuntAndCountsItsKills) {
    const char* pcFolder = std::getenv("DEVSERVER_SCENARIOS");
    ASSERT_NE(pcFolder, nullptr);
    DevScenario kScenario;
    std::string kError;
    ASSERT_TRUE(kScenario.LoadFile(std::string(pcFolder) + "/quest.txt", kError)) << kError;
    kScenario.Start(1, 0);
    EXPECT_EQ(Describe(kScenario.Tick(1000)),
              std::vector<std::string>{"1: 17/1 1 0 6 0 0 0 0 1 0 0 0 0 0 0 0 0 0"});
    std::vector<std::string> kKills;
    for (const long long iMs : {6200, 10000, 12000}) {
        for (const std::string& kFired : Describe(kScenario.Tick(iMs))) {
            if (kFired.find("17/13") != std::string::npos) {
                kKills.push_back(kFired);
            }
        }
    }
    EXPECT_EQ(kKills, std::vector<std::string>(3, "1: 17/13 1 2 0 1 0"));
}

namespace {

// The messages a scenario sends in answer to one client message, as "dept/cmd".
std::vector<std::string> Answered(DevScenario& kScenario, unsigned department, unsigned command,
                                  const std::vector<std::uint8_t>& body = {}) {
    std::vector<std::string> kSent;
    for (const DevScenario::Fired& kFired : kScenario.OnMessage(department, command, body, 1, 0)) {
        kSent.push_back(std::to_string(kFired.reply.department) + "/" + std::to_string(kFired.reply.command));
    }
    return kSent;
}

} // namespace

// The guild script: after the guild's stay, Talker's guild invitation (36 bytes: the
// guild and the inviter), the academy invitation and the server's question, each answered
// when the client answers it.
TEST(DevScenarioTest, TheGuildScriptInvitesAndAsksAndAnswersTheReplies) {
    DevScenario kScenario;
    ASSERT_NO_FATAL_FAILURE(LoadShipped(kScenario, "guild.txt"));
    kScenario.Start(1, 0);
    std::vector<std::string> kOrder;
    for (const long long iMs : {11999, 12000, 16000, 20000, 60000}) {
        for (const auto& [iConnection, kFired] : kScenario.Tick(iMs)) {
            (void)iConnection;
            if (iMs >= 12000) {
                kOrder.push_back(std::to_string(kFired.reply.department) + "/" + std::to_string(kFired.reply.command) +
                                 ":" + std::to_string(kFired.reply.payload.size()));
            }
        }
    }
    EXPECT_EQ(kOrder, (std::vector<std::string>{"29/11:36", "38/43:36", "29/155:0"}));
    EXPECT_EQ(Answered(kScenario, 29, 12), (std::vector<std::string>{"29/13"}));
    EXPECT_EQ(Answered(kScenario, 38, 44), (std::vector<std::string>{"38/45"}));
    EXPECT_EQ(Answered(kScenario, 29, 156), (std::vector<std::string>{"29/157"}));
}

// The guild NPC's part of the guild script: the guard's guild button brings the NPC
// function, the guild list comes in three parts (two chunks, then the end), a dismissal
// is agreed to and followed by leaving the guild, and a founding request is answered with
// a new guild.
TEST(DevScenarioTest, TheGuildScriptServesTheGuildNpcsWindows) {
    DevScenario kScenario;
    ASSERT_NO_FATAL_FAILURE(LoadShipped(kScenario, "guild.txt"));
    kScenario.Start(1, 0);
    kScenario.Tick(60000); // the timed messages are not looked at here
    EXPECT_EQ(Answered(kScenario, 8, 29, {4}), (std::vector<std::string>{"15/12"}));
    EXPECT_TRUE(Answered(kScenario, 8, 29, {5}).empty());
    const auto later = [&](long long iMs) {
        std::vector<std::string> kSent;
        for (const auto& [iConnection, kFired] : kScenario.Tick(iMs)) {
            (void)iConnection;
            const auto& payload = kFired.reply.payload;
            kSent.push_back(std::to_string(kFired.reply.department) + "/" + std::to_string(kFired.reply.command) +
                            ":" + std::to_string(payload.size()));
        }
        return kSent;
    };
    EXPECT_EQ(Answered(kScenario, 29, 3), (std::vector<std::string>{"29/4"}));
    EXPECT_EQ(later(300), (std::vector<std::string>{"29/4:99"}));
    EXPECT_EQ(later(600), (std::vector<std::string>{"29/4:2"}));
    EXPECT_EQ(Answered(kScenario, 29, 7), (std::vector<std::string>{"29/8"}));
    EXPECT_EQ(later(800), (std::vector<std::string>{"29/48:0"}));
    const std::vector<DevScenario::Fired> kFounded = kScenario.OnMessage(29, 5, {}, 1, 0);
    ASSERT_EQ(kFounded.size(), 1u);
    EXPECT_EQ(kFounded[0].reply.payload.size(), 27u) << "result, number, name, propensity, time";
}

// The guild script's war board, notice and emblem: both lists for the board's request,
// the war list again, the declaration's, the notice's and the picker's answers, and the
// own emblem a few seconds in.
TEST(DevScenarioTest, TheGuildScriptAnswersTheWarBoardTheNoticeAndTheEmblem) {
    DevScenario kScenario;
    ASSERT_NO_FATAL_FAILURE(LoadShipped(kScenario, "guild.txt"));
    const auto sized = [&](unsigned department, unsigned command) {
        std::vector<std::string> kSent;
        for (const DevScenario::Fired& kFired : kScenario.OnMessage(department, command, {}, 1, 0)) {
            kSent.push_back(std::to_string(kFired.reply.department) + "/" + std::to_string(kFired.reply.command) + ":" +
                            std::to_string(kFired.reply.payload.size()));
        }
        return kSent;
    };
    // Twelve 42-byte guild entries and two 234-byte wars, each after its 5-byte head.
    EXPECT_EQ(sized(29, 36), (std::vector<std::string>{"29/37:509", "29/39:473"}));
    EXPECT_EQ(sized(29, 38), (std::vector<std::string>{"29/39:473"}));
    EXPECT_EQ(sized(29, 34), (std::vector<std::string>{"29/35:2"}));
    EXPECT_EQ(Answered(kScenario, 29, 16), (std::vector<std::string>{"29/17", "29/45"}));
    EXPECT_EQ(sized(29, 257), (std::vector<std::string>{"29/258:2"}));
    kScenario.Start(1, 0);
    std::vector<std::string> kEmblem;
    for (const auto& [iConnection, kFired] : kScenario.Tick(4000)) {
        (void)iConnection;
        if (kFired.reply.command == 266) {
            kEmblem.push_back(std::to_string(kFired.reply.payload.size()));
        }
    }
    EXPECT_EQ(kEmblem, (std::vector<std::string>{"3"}));
}

// The tournament script: the guild, the schedule and the match, its start, two kills and
// two flags, the quit panel and the end; the end box's answer resets the match.
TEST(DevScenarioTest, TheTournamentScriptPlaysAMatchInOrder) {
    DevScenario kScenario;
    ASSERT_NO_FATAL_FAILURE(LoadShipped(kScenario, "tournament.txt"));
    kScenario.Start(1, 0);
    std::vector<std::string> kOrder;
    for (const long long iMs :
         {2000, 2500, 3000, 3500, 6000, 6500, 7000, 7500, 8000, 8500, 10000, 10500, 11000, 12000, 13000, 16000, 60000}) {
        for (const auto& [iConnection, kFired] : kScenario.Tick(iMs)) {
            (void)iConnection;
            kOrder.push_back(std::to_string(kFired.reply.department) + "/" + std::to_string(kFired.reply.command));
        }
    }
    // The team skills' points come at 9 s.
    EXPECT_EQ(kOrder, (std::vector<std::string>{"4/18", "29/127", "29/131", "29/224", "29/205", "29/210", "29/214",
                                                "29/221", "29/205", "29/221", "29/242", "29/206", "29/221", "29/242",
                                                "29/242", "29/216", "29/226"}));
    EXPECT_EQ(Answered(kScenario, 4, 185), (std::vector<std::string>{"29/132"}));
    // The tournament windows' requests: the bracket, the entered guilds and their end (the
    // end later), the entry's acceptance, a watched slot; the throw's two results come later.
    EXPECT_EQ(Answered(kScenario, 29, 126), (std::vector<std::string>{"29/127"}));
    EXPECT_EQ(Answered(kScenario, 29, 233), (std::vector<std::string>{"29/234"}));
    EXPECT_EQ(Answered(kScenario, 29, 122), (std::vector<std::string>{"29/123"}));
    EXPECT_EQ(Answered(kScenario, 29, 215, {3}), (std::vector<std::string>{"29/216"}));
    // The storage: its contents, a withdrawal's result, a right click's two cell changes;
    // a team skill's use is confirmed.
    EXPECT_EQ(Answered(kScenario, 29, 145), (std::vector<std::string>{"29/146"}));
    EXPECT_EQ(Answered(kScenario, 12, 38), (std::vector<std::string>{"12/39"}));
    EXPECT_EQ(Answered(kScenario, 12, 11), (std::vector<std::string>{"12/1", "12/1"}));
    const std::vector<std::string> kUsed = Answered(kScenario, 29, 207);
    ASSERT_FALSE(kUsed.empty());
    EXPECT_EQ(kUsed.front(), "29/208");
}

// The academy script: the guild and the academy at login, the members asked for by the
// client, the war list, the guild NPC's function; then an answer of the right size to each request of the academy
// menu and its windows.
TEST(DevScenarioTest, TheAcademyScriptAnswersTheAcademyMenusRequests) {
    DevScenario kScenario;
    ASSERT_NO_FATAL_FAILURE(LoadShipped(kScenario, "academy.txt"));
    kScenario.Start(1, 0);
    std::vector<std::string> kOrder;
    for (const long long iMs : {2000, 2500, 3000, 60000}) {
        for (const auto& [iConnection, kFired] : kScenario.Tick(iMs)) {
            (void)iConnection;
            kOrder.push_back(std::to_string(kFired.reply.department) + "/" + std::to_string(kFired.reply.command) +
                             ":" + std::to_string(kFired.reply.payload.size()));
        }
    }
    // The login: number, flag and the 736-byte section; two 5-byte war entries; the
    // character made the guild's master (29/27).
    EXPECT_EQ(kOrder, (std::vector<std::string>{"4/18:1071", "4/151:741", "38/124:12", "29/27:226", "15/12:0"}));
    const auto sized = [&](unsigned department, unsigned command) {
        std::vector<std::string> kSent;
        for (const DevScenario::Fired& kFired : kScenario.OnMessage(department, command, {}, 1, 0)) {
            kSent.push_back(std::to_string(kFired.reply.department) + "/" + std::to_string(kFired.reply.command) + ":" +
                            std::to_string(kFired.reply.payload.size()));
        }
        return kSent;
    };
    // Three 109-byte members; six 42-byte academies; five 44-byte places; four 103-byte
    // characters; two 32-byte events.
    EXPECT_EQ(sized(38, 13), (std::vector<std::string>{"38/14:333"}));
    EXPECT_EQ(sized(38, 11), (std::vector<std::string>{"38/12:263"}));
    EXPECT_EQ(sized(38, 77), (std::vector<std::string>{"38/78:271"}));
    EXPECT_EQ(sized(38, 73), (std::vector<std::string>{"38/74:479"}));
    EXPECT_EQ(sized(38, 17), (std::vector<std::string>{"38/18:18"}));
    EXPECT_EQ(sized(38, 7), (std::vector<std::string>{"38/8:38"}));
    EXPECT_EQ(sized(38, 27), (std::vector<std::string>{"38/28:2"}));
    EXPECT_EQ(sized(38, 143), (std::vector<std::string>{"38/144:72"}));
    EXPECT_EQ(Answered(kScenario, 8, 29, {4}), (std::vector<std::string>{"15/12"}));
}

TEST(DevScenarioTest, TheTitlesScriptAnswersTheTitleAndWeaponTitleRequests) {
    const char* pcFolder = std::getenv("DEVSERVER_SCENARIOS");
    ASSERT_NE(pcFolder, nullptr);
    DevScenario kTitles;
    std::string kError;
    ASSERT_TRUE(kTitles.LoadFile(std::string(pcFolder) + "/titles.txt", kError)) << kError;
    const auto describe = [](const std::vector<DevScenario::Fired>& kFired) {
        std::vector<std::string> kSeen;
        for (const DevScenario::Fired& f : kFired) {
            const std::size_t uiLast = f.reply.payload.empty() ? 0 : f.reply.payload.size() - 1;
            kSeen.push_back(std::to_string(f.reply.department) + "/" + std::to_string(f.reply.command) + " " +
                            std::to_string(f.reply.payload.empty() ? 0 : f.reply.payload[uiLast]));
        }
        return kSeen;
    };
    // Wearing the Pathfinder is refused (2564 = 0x0A04); the Adept is granted (2561).
    EXPECT_EQ(describe(kTitles.OnMessage(24, 1, {2, 2, 0, 0})), (std::vector<std::string>{"24/2 10"}));
    EXPECT_EQ(kTitles.OnMessage(24, 1, {2, 2, 0, 0}).at(0).reply.payload.at(4), 0x04);
    EXPECT_EQ(kTitles.OnMessage(24, 1, {1, 1, 0, 0}).at(0).reply.payload.at(4), 0x01);
    // The licence registration: the sword's new record first, then the result (item and
    // weapon locations, the window flag, the code: 2489 = 0x09B9); the same for the removal
    // with the clear item (2529 = 0x09E1).
    const std::vector<std::uint8_t> kRegister{0x06, 0x24, 0x05, 0x24, 0, 0, 1};
    const std::vector<std::uint8_t> kRemove{0x07, 0x24, 0x05, 0x24, 3, 0, 0};
    EXPECT_EQ(describe(kTitles.OnMessage(23, 1, kRegister)), (std::vector<std::string>{"12/1 0", "23/2 9"}));
    EXPECT_EQ(kTitles.OnMessage(23, 1, kRegister).at(1).reply.payload,
              (std::vector<std::uint8_t>{0x06, 0x24, 0x05, 0x24, 1, 0xB9, 0x09}));
    EXPECT_EQ(describe(kTitles.OnMessage(23, 1, kRemove)), (std::vector<std::string>{"12/1 0", "23/2 9"}));
    EXPECT_EQ(kTitles.OnMessage(23, 1, kRemove).at(1).reply.payload,
              (std::vector<std::uint8_t>{0x07, 0x24, 0x05, 0x24, 0, 0xE1, 0x09}));
}

// The shops script: each merchant's menu button asks for its own shop (8/29 11 to 14 give
// 15/11, 15/11, 15/5 and 15/10), and a talk to the title merchant opens its menu (8/28 of
// mob 45).
TEST(DevScenarioTest, TheShopsScriptOpensEachMerchantsShop) {
    DevScenario kScenario;
    ASSERT_NO_FATAL_FAILURE(LoadShipped(kScenario, "shops.txt"));
    kScenario.Start(1, 0);
    const struct {
        std::uint8_t m_ucButton;
        std::uint8_t m_ucDepartment;
        std::uint16_t m_usCommand;
    } kButtons[] = {{11, 15, 11}, {12, 15, 11}, {13, 15, 5}, {14, 15, 10}};
    for (const auto& kButton : kButtons) {
        const auto kReplies = kScenario.OnMessage(8, 29, {kButton.m_ucButton});
        ASSERT_EQ(kReplies.size(), 1u) << int(kButton.m_ucButton);
        EXPECT_EQ(kReplies[0].reply.department, kButton.m_ucDepartment);
        EXPECT_EQ(kReplies[0].reply.command, kButton.m_usCommand);
    }
    const auto kMenu = kScenario.OnMessage(8, 10, {0x60, 0x0d});
    ASSERT_EQ(kMenu.size(), 1u);
    EXPECT_EQ(kMenu[0].reply.payload, (std::vector<std::uint8_t>{45, 0}));
}
