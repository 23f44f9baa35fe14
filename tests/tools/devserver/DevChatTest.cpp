// The development server's chat: nearby chat relayed as 8/2, whispers routed between the
// characters of world-manager connections, and characters of the zone seeing each other
// once their maps are ready.

#include "tools/devserver/DevChat.h"
#include "tools/devserver/DevZone.h"

#include "data/RowScanTables.h"
#include "tests/support/TestDataRoot.h"
#include "tools/zrn/ZrnWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using devserver::DevChat;
using devserver::DevReply;
using Bytes = std::vector<std::uint8_t>;

// Copies the characters without a closing zero, so a body built from it needs its length byte put
// in front separately.
Bytes ChatBytes(std::string_view kText) {
    return Bytes(kText.begin(), kText.end());
}

// The name sits at the start of 20 zero bytes. Nothing checks its length, so a name of more than
// 20 characters would be copied past the end of the vector.
Bytes ChatName20(const char* pcName) {
    Bytes kName(20, 0);
    std::memcpy(kName.data(), pcName, std::strlen(pcName));
    return kName;
}

// Joins the parts in order into one body. A braced part such as {3} becomes a single byte of value
// 3, not three bytes, which is how the tests spell length bytes.
Bytes Cat(std::initializer_list<Bytes> kParts) {
    Bytes kAll;
    for (const Bytes& kPart : kParts) {
        kAll.insert(kAll.end(), kPart.begin(), kPart.end());
    }
    return kAll;
}

TEST(DevChatTest, NearbyChatBecomesALineForTheWindowsOfItsSpeaker) {
    const std::optional<DevReply> kLine = DevChat::Say(0x1234, Cat({{3}, ChatBytes("hey")}));
    ASSERT_TRUE(kLine);
    EXPECT_EQ(kLine->department, 8u);
    EXPECT_EQ(kLine->command, 2u);
    // The speaker's handle goes out low byte first, so 0x1234 becomes 0x34, 0x12. The text's
    // length follows, then three fixed bytes, and the text starts at byte 6.
    EXPECT_EQ(kLine->payload, Cat({{0x34, 0x12, 3, 2, 0, 0}, ChatBytes("hey")}));
    // A length past the body takes what is there; an empty text or body says nothing.
    EXPECT_EQ(DevChat::Say(1, Cat({{50}, ChatBytes("ab")}))->payload,
              Cat({{1, 0, 2, 2, 0, 0}, ChatBytes("ab")}));
    EXPECT_FALSE(DevChat::Say(1, {0}));
    // The length byte matches the 11 characters here, so it is the leading & that keeps the line
    // from being relayed.
    EXPECT_FALSE(DevChat::Say(1, Cat({{11}, ChatBytes("&adminlevel")})));
    EXPECT_FALSE(DevChat::Say(1, {}));
    // Here the body really holds 200 characters, so the cut comes from the limit of 127: 6 bytes
    // of header and 127 of text make 133.
    EXPECT_EQ(DevChat::Say(1, Cat({{200}, Bytes(200, 'a')}))->payload.size(), 6u + 127u);
}

TEST(DevChatTest, WhispersReachTheNamedCharacterAndEchoToTheSender) {
    DevChat kChat;
    kChat.NoteCharacter(1, "Demo");
    kChat.NoteCharacter(2, "Talker");
    std::string kNote;

    // A whisper names its target in the first 20 bytes, then gives the length and the text. The
    // sender is known by the connection number alone.
    const auto kSent = kChat.Whisper(1, Cat({ChatName20("Talker"), {2}, ChatBytes("hi")}), kNote);
    EXPECT_EQ(kNote, "whisper Demo to Talker");
    ASSERT_EQ(kSent.size(), 2u);
    EXPECT_EQ(kSent[0].first, 2);
    EXPECT_EQ(kSent[0].second.command, 13u);
    // The receiver's copy carries the sender's name and has a zero byte between name and length.
    // The echo below carries the target's name and lacks that byte, so the two layouts can't be
    // swapped.
    EXPECT_EQ(kSent[0].second.payload, Cat({ChatName20("Demo"), {0, 2}, ChatBytes("hi")}));
    EXPECT_EQ(kSent[1].first, 1);
    EXPECT_EQ(kSent[1].second.command, 15u);
    EXPECT_EQ(kSent[1].second.payload, Cat({ChatName20("Talker"), {2}, ChatBytes("hi")}));

    const auto kUnknown = kChat.Whisper(1, Cat({ChatName20("Nobody"), {1}, ChatBytes("x")}), kNote);
    ASSERT_EQ(kUnknown.size(), 1u);
    EXPECT_EQ(kUnknown[0].first, 1);
    EXPECT_EQ(kUnknown[0].second.command, 14u);
    // The error code is sent low byte first: 0x0F69 is 3945. It goes back to the sender's own
    // connection.
    EXPECT_EQ(kUnknown[0].second.payload, (Bytes{0x69, 0x0F})); // 3945
    EXPECT_EQ(kNote, "whisper to unknown Nobody");

    // No character yet, or a body without its length byte: nothing.
    EXPECT_TRUE(kChat.Whisper(3, Cat({ChatName20("Demo"), {1}, ChatBytes("x")}), kNote).empty());
    // The body ends after the 20 name bytes, so there is no length at index 20 to read.
    EXPECT_TRUE(kChat.Whisper(1, ChatName20("Talker"), kNote).empty());
    kChat.Forget(2);
    EXPECT_EQ(kChat.Whisper(1, Cat({ChatName20("Talker"), {1}, ChatBytes("x")}), kNote)
                  .front()
                  .second.command,
              14u);
}

TEST(DevChatTest, CharactersOnTheSameReadyMapSeeEachOtherBesideTheEntryPoint) {
    TestDataRoot kData("devchat_sight");
    ZrnWriter kMaps(MapInfoTab::kTableId);
    // The row is 80 bytes long. The value at offset 50 becomes the x at which the first character
    // is placed, checked below as 3550.
    kMaps.AddRow(ZrnRowBuilder(80).U16(0, 1).Text(2, 12, "Rou").I32(50, 3550).I32(54, 3634));
    kData.WriteBytes("ResSystem/MapInfo.zrn", kMaps.Build());
    devserver::DevLogin kLogin;
    for (const char* pcName : {"Demo", "Talker"}) {
        devserver::DevChar kChar;
        kChar.account = pcName;
        kChar.name = pcName;
        kChar.map = "Rou";
        kLogin.AddChar(kChar);
    }
    devserver::DevZone kZone(kLogin);
    // This has to run before the logins, because each login body copies the zone's digests.
    kZone.ComputeDigests(kData.Root().string());
    std::string kNote;
    // Builds a login body with the name at byte 2 and the digests from byte 22, 32 bytes apiece,
    // so the second one starts at 54. The ASSERT inside leaves this lambda and not the test, so
    // the checks after a failed login still run.
    auto Login = [&](int iConnection, const char* pcName) {
        Bytes kBody(devserver::DevZone::kLoginSize, 0);
        std::memcpy(kBody.data() + 2, pcName, std::strlen(pcName));
        for (std::size_t i = 0; i < devserver::DevZone::kDigestCount; ++i) {
            std::copy(kZone.Digests()[i].begin(), kZone.Digests()[i].end(),
                      kBody.begin() + 22 + static_cast<std::ptrdiff_t>(i * 32));
        }
        const std::vector<DevReply> kReplies = kZone.Handle(iConnection, 6, 1, kBody, kNote);
        const auto kStats = std::find_if(kReplies.begin(), kReplies.end(), [](const DevReply& r) {
            return r.department == 6 && r.command == 2;
        });
        ASSERT_NE(kStats, kReplies.end());
        // The stat block names the character's handle.
        EXPECT_EQ(kStats->payload[0] | kStats->payload[1] << 8, kZone.HandleOf(iConnection));
    };
    Login(1, "Demo");
    Login(2, "Talker");
    EXPECT_EQ(kZone.HandleOf(1), 501);
    EXPECT_EQ(kZone.HandleOf(2), 502);
    EXPECT_EQ(kZone.PlaceOf(1).x, 3550);
    // The second character stands a gap further along x, so the two don't cover each other.
    EXPECT_EQ(kZone.PlaceOf(2).x, 3550 + devserver::DevZone::kNeighbourGap);

    // Nobody is in sight before the map is ready.
    EXPECT_TRUE(kZone.InSight(1).empty());
    // Message 6/3 reports the map as ready. With nobody else ready there is no one to meet, yet
    // the character already counts itself as in sight.
    kZone.Handle(1, 6, 3, {}, kNote);
    EXPECT_TRUE(kZone.Meet(1).empty());
    EXPECT_EQ(kZone.InSight(1), (std::vector<int>{1}));
    kZone.Handle(2, 6, 3, {}, kNote);
    // The second arrival yields one message for each side: connection 1 learns of Talker, and
    // connection 2 learns of Demo. The payload starts with the handle, low byte first, and the
    // name follows at byte 2.
    const auto kMet = kZone.Meet(2);
    ASSERT_EQ(kMet.size(), 2u);
    EXPECT_EQ(kMet[0].first, 1);
    EXPECT_EQ(kMet[0].second.command, 6u);
    EXPECT_EQ(devserver::FieldText(kMet[0].second.payload, 2, 20), "Talker");
    EXPECT_EQ(kMet[0].second.payload[0] | kMet[0].second.payload[1] << 8, 502);
    EXPECT_EQ(kMet[1].first, 2);
    EXPECT_EQ(devserver::FieldText(kMet[1].second.payload, 2, 20), "Demo");
    EXPECT_EQ(kZone.InSight(2), (std::vector<int>{1, 2}));
    // Once a connection is forgotten it drops out of the other's sight, leaving that one with
    // itself.
    kZone.Forget(1);
    EXPECT_EQ(kZone.InSight(2), (std::vector<int>{2}));
}

} // namespace
