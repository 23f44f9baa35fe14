// The development server's trades between two zone characters: who gets which message for
// a proposal and its answers, the offers of a trade, its end by both confirms or by a
// cancel, and a character leaving in the middle.

#include "tools/devserver/DevTrade.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using devserver::DevTrade;
using Bytes = std::vector<std::uint8_t>;
using Sent = std::vector<std::string>;

class DevTradeTest : public ::testing::Test {
protected:
    // "to dept/cmd" for each message, in order.
    Sent Run(int iFrom, unsigned uiCommand, const Bytes& kBody = {}) {
        std::string kNote;
        Sent kSent;
        for (const auto& [iTo, kReply] : m_kTrade.Handle(iFrom, uiCommand, kBody, kNote)) {
            kSent.push_back(std::to_string(iTo) + " " + std::to_string(kReply.department) + "/" +
                            std::to_string(kReply.command));
            m_kLast[iTo] = kReply.payload;
        }
        return kSent;
    }
    // Connection 1 is handle 0x0101, 2 is 0x0202, 3 is 0x0303.
    DevTrade m_kTrade{[](int iId) { return static_cast<std::uint16_t>(iId * 0x0101); },
                      [](std::uint16_t usHandle) { return usHandle % 0x0101 == 0 && usHandle <= 0x0303 ? usHandle / 0x0101 : -1; }};
    std::map<int, Bytes> m_kLast;
};

TEST_F(DevTradeTest, AProposalIsPassedOnAndItsAnswersGoBack) {
    EXPECT_EQ(Run(1, 1, {0x09, 0x09}), Sent{});
    EXPECT_EQ(Run(1, 1, {0x01, 0x01}), Sent{});
    EXPECT_EQ(Run(1, 1, {0x02, 0x02}), (Sent{"2 19/2"}));
    EXPECT_EQ(Run(2, 3), (Sent{"1 19/4"}));
    EXPECT_EQ(Run(2, 3), Sent{});
    EXPECT_EQ(Run(1, 1, {0x02, 0x02}), (Sent{"2 19/2"}));
    EXPECT_EQ(Run(1, 7), (Sent{"2 19/8"}));
    EXPECT_EQ(Run(2, 6), Sent{});
    EXPECT_EQ(Run(1, 1, {0x02, 0x02}), (Sent{"2 19/2"}));
    EXPECT_EQ(Run(2, 6), (Sent{"1 19/9", "2 19/9"}));
    EXPECT_EQ(m_kLast[1], (Bytes{0x02, 0x02}));
    EXPECT_EQ(m_kLast[2], (Bytes{0x01, 0x01}));
    EXPECT_EQ(m_kTrade.PartnerOf(1), 2);
    // Nobody proposes to a trader, and a trader proposes to nobody.
    EXPECT_EQ(Run(3, 1, {0x01, 0x01}), Sent{});
    EXPECT_EQ(Run(1, 1, {0x03, 0x03}), Sent{});
}

TEST_F(DevTradeTest, OffersReachThePartnerAndTwoConfirmsEndTheTrade) {
    Run(1, 1, {0x02, 0x02});
    Run(2, 6);
    EXPECT_EQ(Run(1, 13, {7}), (Sent{"1 19/15", "2 19/16"}));
    EXPECT_EQ(m_kLast[1], (Bytes{7, 0}));
    ASSERT_GT(m_kLast[2].size(), 3u);
    EXPECT_EQ(m_kLast[2][0], 0) << "the trade slot, then the item record";
    EXPECT_EQ(Run(1, 13, {8}), (Sent{"1 19/15", "2 19/16"}));
    EXPECT_EQ(m_kLast[1], (Bytes{8, 1}));
    EXPECT_EQ(Run(1, 17, {0}), (Sent{"1 19/19", "2 19/20"}));
    const Bytes kMoney = {1, 2, 3, 4, 0, 0, 0, 0};
    EXPECT_EQ(Run(2, 21, kMoney), (Sent{"1 19/24"}));
    EXPECT_EQ(m_kLast[1], kMoney);
    EXPECT_EQ(Run(2, 21, {1, 2}), Sent{});
    EXPECT_EQ(Run(2, 25), (Sent{"2 19/27", "1 19/28"})) << "the locker's own lock, the partner's lock";
    EXPECT_EQ(Run(2, 13, {3}), (Sent{"2 19/15", "1 19/16"}));
    EXPECT_EQ(Run(1, 31), (Sent{"2 19/34"}));
    // Done: the offered cells emptied (12/1 with no item), the other's items arriving (1's
    // item of bag slot 8 into 2's freed cell 3; 2's item into 1's freed cell 8).
    EXPECT_EQ(Run(2, 31), (Sent{"1 19/34", "2 19/35", "1 19/35", "2 12/1", "1 12/1", "1 12/1", "2 12/1"}));
    const Bytes kArrival = m_kLast[1];
    ASSERT_GT(kArrival.size(), 5u);
    EXPECT_EQ(kArrival[0] | kArrival[1] << 8, 9 << 10 | 8);
    EXPECT_EQ(m_kTrade.PartnerOf(1), -1);
    EXPECT_EQ(Run(1, 31), Sent{});
}

TEST_F(DevTradeTest, ACancelOrALeavingCharacterEndsTheTrade) {
    Run(1, 1, {0x02, 0x02});
    Run(2, 6);
    EXPECT_EQ(Run(2, 10), (Sent{"1 19/11", "2 19/36"}));
    EXPECT_EQ(m_kTrade.PartnerOf(1), -1);

    Run(1, 1, {0x02, 0x02});
    Run(2, 6);
    const DevTrade::Sends kSends = m_kTrade.Forget(1);
    ASSERT_EQ(kSends.size(), 1u);
    EXPECT_EQ(kSends[0].first, 2);
    EXPECT_EQ(kSends[0].second.command, 11u);
    EXPECT_EQ(m_kTrade.PartnerOf(2), -1);
    // A proposal of a character that left is forgotten.
    Run(3, 1, {0x02, 0x02});
    m_kTrade.Forget(3);
    EXPECT_EQ(Run(2, 6), Sent{});
}

} // namespace
