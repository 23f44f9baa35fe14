// The scripted second player: its way into the game, whom it greets (a player that logged
// in, not the server's crowd), the greeting, the one whisper and the later lines on their
// times, and the answer to every whisper.

#include "tools/chatpeer/ChatPeer.h"
#include "tools/devserver/DevStore.h"

#include "tools/devserver/DevLogin.h"
#include "tools/devserver/DevSight.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using chatpeer::ChatPeer;
using chatpeer::PeerSend;
using devserver::DevReply;

// Names connection, department and command of each message in the order sent, so one string
// comparison checks order and count as well. Payloads are left out and need their own checks; an
// empty list gives "".
std::string PeerDescribe(const std::vector<PeerSend>& kSends) {
    std::string kText;
    for (const PeerSend& kSend : kSends) {
        kText += (kSend.zone ? "zone " : "world ") + std::to_string(kSend.message.department) +
                 "/" + std::to_string(kSend.message.command) + ";";
    }
    return kText;
}

// Takes what follows the length byte at uiLengthAt up to the payload's end. The length byte itself
// is skipped, not compared, and the payload must reach at least that far. A whisper has a 20-byte
// name first, so its length is at 20 and its text starts at 21.
std::string PeerText(const DevReply& kMessage, std::size_t uiLengthAt) {
    return std::string(kMessage.payload.begin() + static_cast<std::ptrdiff_t>(uiLengthAt + 1),
                       kMessage.payload.end());
}

// The message that brings a player into sight. Callers vary only the handle and the name; the rest
// of the record is fixed.
DevReply PeerPlayer(std::uint16_t usHandle, const char* pcName) {
    return {7, 6, devserver::DevSight::PlayerRecordOf(usHandle, pcName, 1, 1, 0, 1, true)};
}

TEST(ChatPeerTest, ItEntersTheGameGreetsAPlayerAndAnswersWhispers) {
    chatpeer::PeerOptions kOptions;
    kOptions.slot = 1;
    ChatPeer kPeer(kOptions, std::vector<std::array<char, 32>>(49));

    const std::vector<PeerSend> kLogin = kPeer.OnWorldReady();
    ASSERT_EQ(PeerDescribe(kLogin), "world 3/15;");
    // The name has a field of 256 bytes, and all that follows it must be exactly the world key.
    EXPECT_EQ(devserver::FieldText(kLogin[0].message.payload, 0, 256), "talker");
    EXPECT_EQ(std::vector<std::uint8_t>(kLogin[0].message.payload.begin() + 256,
                                        kLogin[0].message.payload.end()),
              devserver::DevLogin::WorldKey(1));

    // Session 7, two characters: the one of slot 1 is started.
    std::vector<std::uint8_t> kList{7, 0, 2};
    for (const char* pcName : {"Other", "Talker"}) {
        std::vector<std::uint8_t> kRecord(130, 0);
        std::copy_n(pcName, std::string(pcName).size(), kRecord.begin() + 4);
        // The list holds only its 3 leading bytes when the first record is built, so "Other" gets
        // slot 0; by the second it holds 133, so "Talker" gets slot 1.
        kRecord[26] = static_cast<std::uint8_t>(kList.size() > 3 ? 1 : 0);
        kList.insert(kList.end(), kRecord.begin(), kRecord.end());
    }
    const std::vector<PeerSend> kStart = kPeer.Take(false, {3, 20, kList}, 0);
    ASSERT_EQ(PeerDescribe(kStart), "world 4/1;");
    EXPECT_EQ(kStart[0].message.payload, (std::vector<std::uint8_t>{1}));
    std::vector<std::uint8_t> kZone(18, 0);
    // The port is in the last two bytes, low byte first: 0x39 and 0x30 make 0x3039, or 12345.
    kZone[16] = 0x39;
    kZone[17] = 0x30;
    // Learning the port sends nothing yet: the zone login waits for OnZoneReady.
    EXPECT_TRUE(kPeer.Take(false, {4, 3, kZone}, 0).empty());
    EXPECT_EQ(kPeer.GetZonePort(), 0x3039);
    EXPECT_EQ(kPeer.GetStep(), ChatPeer::Step::ZoneLogin);

    const std::vector<PeerSend> kZoneLogin = kPeer.OnZoneReady();
    ASSERT_EQ(PeerDescribe(kZoneLogin), "zone 6/1;");
    // Two bytes of session, a name of 20 and the 49 entries of 32 given to the constructor: 1590
    // bytes.
    EXPECT_EQ(kZoneLogin[0].message.payload.size(), 2u + 20u + 49u * 32u);
    EXPECT_EQ(kZoneLogin[0].message.payload[0], 7);
    EXPECT_EQ(devserver::FieldText(kZoneLogin[0].message.payload, 2, 20), "Talker");
    // The bytes F6 01 are 0x01F6, or 502, the peer's own handle; the "Talker" record below carries
    // the same one.
    EXPECT_EQ(PeerDescribe(kPeer.Take(true, {6, 2, {0xF6, 0x01}}, 0)), "zone 6/3;");
    EXPECT_EQ(kPeer.GetStep(), ChatPeer::Step::InGame);

    // The crowd and itself are not greeted; the first player that logged in is.
    EXPECT_TRUE(kPeer.Take(true, PeerPlayer(1003, "Passer03"), 0).empty());
    EXPECT_TRUE(kPeer.Take(true, PeerPlayer(0x1F6, "Talker"), 0).empty());
    EXPECT_TRUE(kPeer.Take(true, PeerPlayer(501, "Demo"), 1000).empty());
    // A second player who logged in does not replace the first as partner.
    EXPECT_TRUE(kPeer.Take(true, PeerPlayer(503, "Late"), 1000).empty());
    EXPECT_EQ(kPeer.GetPartner(), "Demo");
    // Time is whatever the caller passes in, so the edges can be tested to the millisecond. Demo
    // came into sight at 1000 and is greeted at 2500, not at 2499.
    EXPECT_TRUE(kPeer.Tick(2499).empty());
    const std::vector<PeerSend> kGreet = kPeer.Tick(2500);
    ASSERT_EQ(PeerDescribe(kGreet), "zone 8/1;");
    EXPECT_EQ(PeerText(kGreet[0].message, 0), "Hello, Demo!");
    EXPECT_TRUE(kPeer.Tick(3499).empty());
    // The whisper follows the greeting by 1000 ms and goes through the world connection, while the
    // spoken lines go through the zone.
    const std::vector<PeerSend> kWhisper = kPeer.Tick(3500);
    ASSERT_EQ(PeerDescribe(kWhisper), "world 8/12;");
    EXPECT_EQ(devserver::FieldText(kWhisper[0].message.payload, 0, 20), "Demo");
    EXPECT_TRUE(kPeer.Tick(3500 + kOptions.sayMs - 1).empty());
    EXPECT_EQ(PeerDescribe(kPeer.Tick(3500 + kOptions.sayMs)), "zone 8/1;");

    // A whisper is answered to its sender.
    std::vector<std::uint8_t> kReceived(20, 0);
    std::copy_n("Demo", 4, kReceived.begin());
    // A received whisper has one byte between the sender's name and the length, here 2 for "hi".
    // The answer has no such byte: its length follows the name directly.
    kReceived.insert(kReceived.end(), {0, 2, 'h', 'i'});
    const std::vector<PeerSend> kAnswer = kPeer.Take(false, {8, 13, kReceived}, 0);
    ASSERT_EQ(PeerDescribe(kAnswer), "world 8/12;");
    EXPECT_EQ(devserver::FieldText(kAnswer[0].message.payload, 0, 20), "Demo");
    EXPECT_EQ(PeerText(kAnswer[0].message, 20), "Yes, Demo, I hear you.");
}

TEST(ChatPeerTest, ItInvitesBefriendsAndLeadsAnExpedition) {
    chatpeer::PeerOptions kOptions;
    ChatPeer kPeer(kOptions, {});
    kPeer.OnWorldReady();
    // The character list and the zone login are left out here: this message is enough for the peer
    // to start its timed actions.
    kPeer.Take(true, {6, 2, {0xF6, 0x01}}, 0);
    kPeer.Take(true, PeerPlayer(501, "Demo"), 1000);
    EXPECT_TRUE(kPeer.Tick(1000 + kOptions.greetMs - 1).empty());
    // Nothing ticked since the greeting fell due, so this one tick sends the invitation, the
    // friend request and the late greeting together.
    const std::string kSocial = PeerDescribe(kPeer.Tick(1000 + kOptions.socialMs));
    EXPECT_EQ(kSocial, "world 14/2;world 21/1;zone 8/1;");
    EXPECT_TRUE(kPeer.Tick(1000 + kOptions.socialMs).empty());

    std::vector<std::uint8_t> kJoined(20, 0);
    std::copy_n("Demo", 4, kJoined.begin());
    // After the name and one more byte comes the result, low byte first: C1 04 is 0x04C1. Only
    // this result makes the peer found an expedition; changing byte 22 below turns it into 0x05C1.
    kJoined.insert(kJoined.end(), {1, 0xC1, 0x04});
    EXPECT_EQ(PeerDescribe(kPeer.Take(false, {14, 7, kJoined}, 0)), "world 44/1;");
    kJoined[22] = 0x05; // another result: no expedition
    EXPECT_EQ(PeerDescribe(kPeer.Take(false, {14, 7, kJoined}, 0)), "");
    const std::vector<PeerSend> kLines = kPeer.Take(false, {44, 3, {}}, 0);
    ASSERT_EQ(PeerDescribe(kLines), "world 44/66;world 44/63;");
    EXPECT_EQ(PeerText(kLines[0].message, 0), ChatPeer::kNoticeText);

    std::vector<std::uint8_t> kAsk(20, 0);
    std::vector<std::uint8_t> kAsker(20, 0);
    std::copy_n("Demo", 4, kAsker.begin());
    // The request holds two names of 20 bytes, with the asker second. The answer is one byte
    // longer, 41, and that last byte is 1.
    kAsk.insert(kAsk.end(), kAsker.begin(), kAsker.end());
    const std::vector<PeerSend> kAnswer = kPeer.Take(false, {21, 3, kAsk}, 0);
    ASSERT_EQ(PeerDescribe(kAnswer), "world 21/4;");
    EXPECT_EQ(kAnswer[0].message.payload.size(), 41u);
    EXPECT_EQ(kAnswer[0].message.payload[40], 1);
    EXPECT_EQ(PeerDescribe(kPeer.Take(false, {14, 3, kAsker}, 0)), "world 14/4;");
}

// A social time of -1 (a scenario that wants the player's way clear): no invitation and no
// friend request, however long the player stays in sight.
TEST(ChatPeerTest, WithoutASocialTimeItNeitherInvitesNorBefriends) {
    chatpeer::PeerOptions kOptions;
    kOptions.socialMs = -1;
    ChatPeer kPeer(kOptions, {});
    kPeer.OnWorldReady();
    kPeer.Take(true, {6, 2, {0xF6, 0x01}}, 0);
    kPeer.Take(true, PeerPlayer(501, "Demo"), 1000);
    // Everything sent in ten minutes of ticks is gathered in one string, so a request at any
    // moment would be found. The last check makes sure the peer was not simply silent.
    std::string sent;
    for (long long ms = 1000; ms <= 1000 + 600000; ms += 500) {
        sent += PeerDescribe(kPeer.Tick(ms));
    }
    EXPECT_EQ(sent.find("14/2"), std::string::npos) << sent;
    EXPECT_EQ(sent.find("21/1"), std::string::npos) << sent;
    EXPECT_NE(sent.find("zone 8/1"), std::string::npos) << "it still talks";
}

// Options that keep the peer's lines and social requests out of the way.
chatpeer::PeerOptions PeerQuietOptions() {
    chatpeer::PeerOptions kOptions;
    // Ten minutes is later than the ticks of the trade and store tests, which compare all that is
    // sent and would fail on a stray greeting or invitation.
    kOptions.socialMs = 600000;
    kOptions.greetMs = 600000;
    return kOptions;
}

// The peer in the game as handle 502, the player "Demo" (501) coming into sight at 1 s.
void PeerMeetsDemo(ChatPeer& kPeer) {
    kPeer.OnWorldReady();
    kPeer.Take(true, {6, 2, {0xF6, 0x01}}, 0);
    // The delays count from this sighting: a trade time of 6000 falls due at 7000, a store time of
    // 45000 at 46000.
    kPeer.Take(true, PeerPlayer(501, "Demo"), 1000);
}

TEST(ChatPeerTest, WithATradeTimeItProposesOffersLocksConfirmsOrCancels) {
    chatpeer::PeerOptions kOptions = PeerQuietOptions();
    kOptions.tradeMs = 6000;
    ChatPeer kPeer(kOptions, {});
    PeerMeetsDemo(kPeer);
    EXPECT_EQ(PeerDescribe(kPeer.Tick(6999)), "");
    const std::vector<PeerSend> kPropose = kPeer.Tick(7000);
    ASSERT_EQ(PeerDescribe(kPropose), "zone 19/1;");
    // The proposal names its target by handle: F5 01 is 0x01F5, or 501, Demo.
    EXPECT_EQ(kPropose[0].message.payload, (std::vector<std::uint8_t>{0xF5, 0x01}));
    EXPECT_EQ(PeerDescribe(kPeer.Tick(7000)), "");
    // The player's own proposal is accepted.
    EXPECT_EQ(PeerDescribe(kPeer.Take(true, {19, 2, {}}, 7500)), "zone 19/6;");
    // The start of the trade draws the whole offer at once, in this order; the peer does not wait
    // for the player's side.
    const std::vector<PeerSend> kOffer = kPeer.Take(true, {19, 9, {0xF5, 0x01}}, 8000);
    ASSERT_EQ(PeerDescribe(kOffer), "zone 19/13;zone 19/21;zone 19/25;");
    EXPECT_EQ(kOffer[0].message.payload, std::vector<std::uint8_t>{ChatPeer::kTradeBagSlot});
    EXPECT_EQ(kOffer[1].message.payload.size(), 8u);
    EXPECT_EQ(PeerDescribe(kPeer.Take(true, {19, 27, {}}, 9000)), "") << "its own lock";
    EXPECT_EQ(PeerDescribe(kPeer.Take(true, {19, 28, {}}, 9000)), "zone 19/31;") << "the player's lock";
    // Not done in time: canceled once.
    EXPECT_EQ(PeerDescribe(kPeer.Tick(8000 + kOptions.tradeWaitMs)), "zone 19/10;");
    // The wait counts from the trade's start at 8000, not from the lock at 9000, so the cancel has
    // already gone out and is not repeated.
    EXPECT_EQ(PeerDescribe(kPeer.Tick(9000 + kOptions.tradeWaitMs)), "");
    // A trade that ends in time is not canceled.
    kPeer.Take(true, {19, 9, {0xF5, 0x01}}, 40000);
    // This message ends the trade, so the tick at which the wait would run out sends nothing.
    kPeer.Take(true, {19, 35, {}}, 41000);
    EXPECT_EQ(PeerDescribe(kPeer.Tick(40000 + kOptions.tradeWaitMs)), "");
}

// The store's open request is one the development server's stores take: two wares at the
// peer's prices, a sign for the player.
TEST(ChatPeerTest, WithAStoreTimeItOpensItsStoreOnce) {
    chatpeer::PeerOptions kOptions = PeerQuietOptions();
    kOptions.storeMs = 45000;
    ChatPeer kPeer(kOptions, {});
    PeerMeetsDemo(kPeer);
    EXPECT_EQ(PeerDescribe(kPeer.Tick(45999)), "");
    const std::vector<PeerSend> kOpen = kPeer.Tick(46000);
    ASSERT_EQ(PeerDescribe(kOpen), "zone 26/1;");
    EXPECT_EQ(PeerDescribe(kPeer.Tick(47000)), "");

    // The store knows two players by id: 1 is Demo with handle 501, 2 is the peer with 502. The
    // last callback gives the other of the two, as 3 - 2 = 1.
    devserver::DevStore kStore([](int iId) { return static_cast<std::uint16_t>(500 + iId); },
                               [](std::uint16_t usHandle) { return static_cast<int>(usHandle) - 500; },
                               [](int iId) { return std::vector<int>{3 - iId}; });
    std::string kNote;
    // The peer's payload goes in unchanged, so the test fails if the two sides disagree on its
    // layout.
    ASSERT_EQ(kStore.Handle(2, 1, kOpen[0].message.payload, kNote).size(), 2u);
    ASSERT_TRUE(kStore.IsOpen(2));
    // Player 1 asks for the store by its owner's handle, 0x01F6, which the second callback turns
    // back into id 2.
    const auto kList = kStore.Handle(1, 7, {0xF6, 0x01}, kNote);
    ASSERT_EQ(kList.size(), 1u);
    const std::vector<std::uint8_t>& kWares = kList[0].second.payload;
    ASSERT_GT(kWares.size(), 9u);
    EXPECT_EQ(kWares[4], 3) << "three wares";
    // The first ware's price starts at byte 7, low byte first. Only two bytes are read, so the
    // comparison holds only for a price below 65536.
    EXPECT_EQ(kWares[7] | kWares[8] << 8, static_cast<int>(ChatPeer::kStorePrices[0]));
}

} // namespace
