// The development server's parties, friends and expeditions between two characters: who
// gets which message for an invitation and its acceptance, a friend request and its
// answers, an expedition made from the party with its chat and notice, a rename, and a
// character leaving.

#include "tools/devserver/DevSocial.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using devserver::DevSocial;
using Bytes = std::vector<std::uint8_t>;

// Makes the fixed name field of 20 bytes: "Me" becomes two letters and 18 zeros. A longer name
// would be cut at 20, with no zero at its end.
Bytes SocialName(const std::string& kName) {
    Bytes kBytes(kName.begin(), kName.end());
    kBytes.resize(20, 0);
    return kBytes;
}

// The first part is taken by value, so the caller's bytes stay as they were and calls can be
// nested to build longer bodies.
Bytes SocialJoin(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Gives each test a fresh DevSocial with three known characters, and turns its replies into short
// strings so that receivers and order can be compared at once.
class DevSocialTest : public ::testing::Test {
protected:
    // "to dept/cmd" for each message, in order.
    std::vector<std::string> Run(int iFrom, unsigned uiDept, unsigned uiCommand, const Bytes& kBody) {
        std::string kNote;
        std::vector<std::string> kSent;
        for (const auto& [iTo, kReply] : m_kSocial.Handle(iFrom, uiDept, uiCommand, kBody, kNote)) {
            kSent.push_back(std::to_string(iTo) + " " + std::to_string(kReply.department) + "/" +
                            std::to_string(kReply.command));
            // Only the newest payload for each receiver is kept, and it stays through later calls
            // that send that receiver nothing.
            m_kLast[iTo] = kReply.payload;
        }
        return kSent;
    }
    std::map<int, std::string> m_kNames = {{1, "Me"}, {2, "Talker"}, {3, "Other"}};
    // The first callback gives an id's name, or an empty string for an unknown id; the count check
    // keeps the lookup from adding one. The second gives a level by name: 6 for Talker and 1 for
    // everybody else.
    DevSocial m_kSocial{[this](int iId) { return m_kNames.count(iId) ? m_kNames[iId] : std::string(); },
                        [](const std::string& kName) { return static_cast<std::uint16_t>(kName == "Talker" ? 6 : 1); }};
    std::map<int, Bytes> m_kLast;
};

using Sent = std::vector<std::string>;

TEST_F(DevSocialTest, AnAcceptedInvitationMakesAPartyOfBoth) {
    // DevSocial meets an id here only through Handle, so 1 sends an empty message before 2 invites
    // it by name.
    Run(1, 14, 0, {});
    EXPECT_EQ(Run(2, 14, 2, SocialName("Me")), (Sent{"1 14/3"}));
    // The invitation names its target on the way in and the inviter on the way out.
    EXPECT_EQ(m_kLast[1], SocialName("Talker"));
    EXPECT_EQ(Run(2, 14, 2, SocialName("Nobody")), Sent{});
    std::map<std::string, Bytes> kBodies;
    std::string kNote;
    std::vector<std::string> kSent;
    // Handle is called directly because Run would keep just the last payload for each receiver,
    // while the checks below need one for each command.
    for (const auto& [iTo, kReply] : m_kSocial.Handle(1, 14, 4, SocialName("Talker"), kNote)) {
        const std::string kName = std::to_string(kReply.department) + "/" + std::to_string(kReply.command);
        kSent.push_back(std::to_string(iTo) + " " + kName);
        kBodies[kName] = kReply.payload;
    }
    // The member list, then every member's class, level and maxima and its points: the
    // member panels' bars fill from these.
    EXPECT_EQ(kSent, (Sent{"2 14/7", "2 14/9", "1 14/9", "2 14/51", "1 14/51", "2 14/50", "1 14/50"}));
    // The inviter comes first, which also makes 2 the master in the expedition test.
    EXPECT_EQ(m_kSocial.PartyOf(1), (std::vector<int>{2, 1}));
    ASSERT_EQ(kBodies["14/9"].size(), 1u + 2 * 22);
    EXPECT_EQ(kBodies["14/9"][0], 2);
    // After the count byte come records of 35 bytes, so the second starts at 36. The level sits 21
    // bytes into a record: index 22 for Talker and 57 for Me.
    const Bytes& kInfo = kBodies["14/51"];
    ASSERT_EQ(kInfo.size(), 1u + 2 * 35);
    EXPECT_EQ(Bytes(kInfo.begin() + 1, kInfo.begin() + 21), SocialName("Talker"));
    EXPECT_EQ(kInfo[22], 6) << "Talker's level";
    EXPECT_EQ(kInfo[23] | kInfo[24] << 8, 1000) << "maximum HP";
    EXPECT_EQ(kInfo[27] | kInfo[28] << 8, 300) << "maximum SP";
    EXPECT_EQ(kInfo[36 + 21], 1) << "Me's level, unknown to the store";
    // These records are 32 bytes long and have HP straight after the name, so the first one's HP
    // starts at index 21.
    const Bytes& kPoints = kBodies["14/50"];
    ASSERT_EQ(kPoints.size(), 1u + 2 * 32);
    EXPECT_EQ(kPoints[21] | kPoints[22] << 8, 1000) << "HP";
    EXPECT_EQ(kPoints[25] | kPoints[26] << 8, 300) << "SP";
    // Invitations to a member are not passed on.
    EXPECT_EQ(Run(3, 14, 2, SocialName("Me")), Sent{});
}

TEST_F(DevSocialTest, FriendRequestsAndTheirAnswers) {
    Run(1, 14, 0, {});
    EXPECT_EQ(Run(2, 21, 1, SocialJoin(SocialName("Talker"), SocialName("Me"))), (Sent{"1 21/3"}));
    // An answer holds the answerer's name, the asker's name and a byte, 1 to accept or 0 to
    // refuse. Acceptance reaches both, while the refusal below goes to the asker alone.
    EXPECT_EQ(Run(1, 21, 4, SocialJoin(SocialJoin(SocialName("Me"), SocialName("Talker")), {1})),
              (Sent{"2 21/8", "1 21/8", "2 21/9"}));
    EXPECT_EQ(m_kLast[1].size(), 72u);
    EXPECT_EQ(Run(1, 21, 4, SocialJoin(SocialJoin(SocialName("Me"), SocialName("Talker")), {0})), (Sent{"2 21/11"}));
    // A short answer gets nothing.
    EXPECT_EQ(Run(1, 21, 4, SocialJoin(SocialName("Me"), SocialName("Talker"))), Sent{});
}

TEST_F(DevSocialTest, ThePartyMasterMakesAnExpeditionThatChatsAndGivesNotices) {
    Run(1, 14, 0, {});
    Run(2, 14, 2, SocialName("Me"));
    Run(1, 14, 4, SocialName("Talker"));
    EXPECT_EQ(Run(1, 44, 1, {0}), Sent{}) << "only the master";
    // The maker alone gets 44/2, then both members get 44/3 and 44/5. The last payload kept for 1
    // is therefore its 44/5.
    EXPECT_EQ(Run(2, 44, 1, {0}), (Sent{"2 44/2", "2 44/3", "2 44/5", "1 44/3", "1 44/5"}));
    EXPECT_EQ(m_kLast[1].size(), 542u);
    EXPECT_TRUE(m_kSocial.IsRaid(1));
    // The body is a length byte and that many letters; what goes out has the speaker's name put in
    // front.
    EXPECT_EQ(Run(2, 44, 66, {2, 'g', 'o'}), (Sent{"2 44/68", "1 44/68"}));
    EXPECT_EQ(m_kLast[1], SocialJoin(SocialName("Talker"), {2, 'g', 'o'}));
    // A length byte past the body is cut to it.
    Run(1, 44, 63, {9, 'h', 'i'});
    EXPECT_EQ(m_kLast[2], SocialJoin(SocialName("Me"), {2, 'h', 'i'}));
}

TEST_F(DevSocialTest, ARenameIsAnnouncedAndALeaverEndsATwoPersonParty) {
    Run(1, 14, 0, {});
    Run(3, 14, 0, {});
    EXPECT_EQ(Run(2, 45, 9, SocialJoin({0}, SocialName("Teller"))), (Sent{"1 45/13", "3 45/13", "2 45/13"}));
    // The announcement repeats the leading byte, then gives the old name and the new one, 41 bytes
    // in all.
    EXPECT_EQ(m_kLast[1], SocialJoin(SocialJoin({0}, SocialName("Talker")), SocialName("Teller")));
    Run(2, 14, 2, SocialName("Me"));
    // The fixture's name map still says Talker, so the acceptance uses that name even after the
    // rename.
    Run(1, 14, 4, SocialName("Talker"));
    std::string kNote;
    // Forget returns its messages directly instead of going through Run. The count is asserted
    // before the third is read, which tells the one left behind, whose party is then empty.
    const DevSocial::Sends kSends = m_kSocial.Forget(2);
    ASSERT_EQ(kSends.size(), 3u);
    EXPECT_EQ(kSends[2].first, 1);
    EXPECT_EQ(kSends[2].second.command, 30u);
    EXPECT_TRUE(m_kSocial.PartyOf(1).empty());
}

} // namespace
