// The zone login's bodies: the zone entry message byte for byte against bytes assembled by
// hand from known digests, and the readers of the zone server's answers on whole, short
// and lying payloads.

#include "data/CMD5Checksum.h"
#include "data/ChargedEffectTable.h"
#include "data/DataFileCheckList.h"
#include "login/ZoneLoginMessages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Takes ints so that the cases can list plain literals, and keeps the low eight bits of each; an
// empty list gives an empty payload.
std::vector<std::uint8_t> ZoneMsgBytes(std::initializer_list<int> kValues) {
    std::vector<std::uint8_t> kBytes;
    for (int v : kValues) {
        kBytes.push_back(static_cast<std::uint8_t>(v));
    }
    return kBytes;
}

// The expected body is a 2-byte key, a 20-byte name and 49 digests of 32 hex characters, so 2 + 20
// + 49 * 32 = 1590 bytes.
TEST(ZoneLoginMessagesTest, LoginCarriesKeyNameAndDigestsInListOrder) {
    DataFileCheckList kList;
    // Digests of two tables, registered out of order; entries never registered stay zero.
    const std::string kAbc = ComputeMD5Hex("abc", 3);
    const std::string kEmpty = ComputeMD5Hex("", 0);
    ASSERT_EQ(kAbc, "900150983cd24fb0d6963f7d28e17f72");
    ASSERT_EQ(kEmpty, "d41d8cd98f00b204e9800998ecf8427e");
    ASSERT_TRUE(kList.Register("WeaponAttrib.zrn", kEmpty));
    ASSERT_TRUE(kList.Register("ResSystem/Abstate.zrn", kAbc));
    // Entry 48 fills the end of the body: it starts at 22 + 48 * 32 = 1558 and its 32 characters
    // reach 1590. A writer that stopped one entry early would leave it zero.
    const char* pcLast = kList.GetName(48);
    ASSERT_NE(pcLast, nullptr);
    ASSERT_TRUE(kList.Register(pcLast, kAbc));

    // A name of all 20 characters has no terminator in its field.
    const char acName[] = "ABCDEFGHIJKLMNOPQRST";
    const ZoneLogin::LoginBody kBody = ZoneLogin::MakeLogin(
        0x1234, reinterpret_cast<const std::uint8_t*>(acName), kList);

    std::vector<std::uint8_t> kExpected(1590, 0);
    // The key goes low byte first, so 0x1234 becomes 0x34, 0x12.
    kExpected[0] = 0x34;
    kExpected[1] = 0x12;
    // Copies 20 of the array's 21 bytes. The literal's terminator must stay out, because byte 22
    // already belongs to the first digest.
    std::memcpy(kExpected.data() + 2, acName, 20);
    // This table was registered second but takes slot 0: the place comes from the list, not from
    // the order of the calls.
    std::memcpy(kExpected.data() + 22 + 0 * 32, kAbc.data(), 32);
    std::uint32_t uiWeapon = 0;
    // Finds the slot by name, so the test does not depend on its number. The list holds the name
    // in lower case although it was registered in mixed case. A match is what ends the loop, so
    // the name must stay listed.
    while (std::string(kList.GetName(uiWeapon)) != "weaponattrib.zrn") {
        ++uiWeapon;
    }
    std::memcpy(kExpected.data() + 22 + uiWeapon * 32, kEmpty.data(), 32);
    std::memcpy(kExpected.data() + 22 + 48 * 32, kAbc.data(), 32);
    ASSERT_EQ(kBody.size(), 1590u);
    EXPECT_EQ(std::vector<std::uint8_t>(kBody.begin(), kBody.end()), kExpected);

    // Without a selected character the name field stays zero.
    const ZoneLogin::LoginBody kNoName = ZoneLogin::MakeLogin(7, nullptr, kList);
    // Bytes 0 and 1 hold the key, so the name is the range from 2 up to, but not including, 22.
    EXPECT_EQ(std::vector<std::uint8_t>(kNoName.begin() + 2, kNoName.begin() + 22),
              std::vector<std::uint8_t>(20, 0));
}

TEST(ZoneLoginMessagesTest, RefusalReadsTheTableIndexOnlyForTheDataTableCode) {
    struct Case {
        std::vector<std::uint8_t> m_kPayload;
        bool m_bRead;
        std::uint16_t m_usCode;
        int m_iIndex; // -1: none
    };
    // Codes are read low byte first: 0x47, 0x01 is 71 + 256 = 327, and 0x43, 0x01 is 323. The
    // third byte counts as an index for 327 and is ignored for 323. A 327 without it is still
    // read, just with no index, while a single byte cannot hold a code.
    const Case kCases[] = {
        {{}, false, 0, -1},
        {ZoneMsgBytes({0x47}), false, 0, -1},
        {ZoneMsgBytes({0x47, 0x01, 0x04}), true, 327, 4},
        {ZoneMsgBytes({0x47, 0x01}), true, 327, -1},
        {ZoneMsgBytes({0x43, 0x01, 0x04}), true, 323, -1},
    };
    for (const Case& c : kCases) {
        const auto kRefusal = ZoneLogin::ReadRefusal(c.m_kPayload);
        ASSERT_EQ(kRefusal.has_value(), c.m_bRead) << c.m_kPayload.size();
        // A refused payload has no value to look into; the code and index in those rows are
        // fillers.
        if (!kRefusal) {
            continue;
        }
        EXPECT_EQ(kRefusal->m_usCode, c.m_usCode);
        // Folds a missing index into -1, so one comparison checks both its presence and its value.
        EXPECT_EQ(kRefusal->m_kFileIndex ? int(*kRefusal->m_kFileIndex) : -1, c.m_iIndex);
    }
}

TEST(ZoneLoginMessagesTest, ReadersRefuseShortPayloadsAndTakeWholeOnes) {
    // Coins: two 64-bit values.
    std::vector<std::uint8_t> kCoins(16, 0);
    kCoins[0] = 0x10;
    kCoins[4] = 0x01; // 2^32 + 16
    kCoins[8] = 0x05;
    // Byte 15 is the top byte of the second value, so 0x80 sets bit 63. Reading only 32 bits would
    // lose it.
    kCoins[15] = 0x80;
    const auto kRead = ZoneLogin::ReadCoins(kCoins);
    ASSERT_TRUE(kRead);
    EXPECT_EQ(kRead->m_ulCoin, 0x100000010ull);
    EXPECT_EQ(kRead->m_ulGBCoin, 0x8000000000000005ull);
    EXPECT_FALSE(ZoneLogin::ReadCoins(std::span(kCoins).first(15)));

    // Charged effects: a count of 2 with one record behind it is refused whole.
    std::vector<std::uint8_t> kEffects = {2, 0};
    // The record's 14 bytes count up from 1, so a field's value shows where it was read: the key
    // from the first four gives 0x04030201, the effect id from the next two 0x0605.
    for (int i = 0; i < 14; ++i) {
        kEffects.push_back(static_cast<std::uint8_t>(i + 1));
    }
    EXPECT_FALSE(ZoneLogin::ReadChargedEffects(kEffects));
    // The same 16 bytes now agree with their count: 2 for the count and 14 for one record.
    kEffects[0] = 1;
    const auto kOne = ZoneLogin::ReadChargedEffects(kEffects);
    ASSERT_TRUE(kOne);
    ASSERT_EQ(kOne->size(), 1u);
    EXPECT_EQ((*kOne)[0].m_uiKey, 0x04030201u);
    EXPECT_EQ((*kOne)[0].m_usEffectId, 0x0605);
    // A zero count is a valid empty list, unlike the single byte below, which is too short for the
    // two-byte count itself.
    const auto kNone = ZoneLogin::ReadChargedEffects(ZoneMsgBytes({0, 0}));
    ASSERT_TRUE(kNone);
    EXPECT_TRUE(kNone->empty());
    EXPECT_FALSE(ZoneLogin::ReadChargedEffects(ZoneMsgBytes({1})));

    EXPECT_FALSE(ZoneLogin::ReadStoreSlots({}));
    // The reader passes 21 through unchanged; the limit of 20 slots belongs to the message
    // handler, not to this function.
    EXPECT_EQ(ZoneLogin::ReadStoreSlots(ZoneMsgBytes({21})), 21);

    std::vector<std::uint8_t> kReset(16, 0);
    kReset[0] = 1;
    // Byte 15 is the top byte of the fourth signed 32-bit time, which makes it 0xFF000000, a
    // negative number.
    kReset[15] = 0xFF;
    const auto kTimes = ZoneLogin::ReadQuestReset(kReset);
    ASSERT_TRUE(kTimes);
    EXPECT_EQ((*kTimes)[0], 1);
    EXPECT_EQ((*kTimes)[3], static_cast<std::int32_t>(0xFF000000u));
    EXPECT_FALSE(ZoneLogin::ReadQuestReset(std::span(kReset).first(15)));
}

TEST(ZoneLoginMessagesTest, ZoneChangeRecordRoundTrips) {
    ZoneLogin::OtherZoneTarget kTarget;
    kTarget.m_usMap = 17;
    kTarget.m_uiX = 3550;
    // The top bit is set, so a coordinate that lost its upper bits on the way would not compare
    // equal.
    kTarget.m_uiY = 0xFFFFFFF0u;
    kTarget.m_kAddress = "192.168.100.200"; // 15 characters
    kTarget.m_usPort = 9120;
    kTarget.m_usKey = 0xBEEF;
    const auto kBytes = ZoneLogin::MakeOtherZoneTarget(kTarget);
    const auto kRead = ZoneLogin::ReadOtherZoneTarget(kBytes);
    ASSERT_TRUE(kRead);
    EXPECT_EQ(kRead->m_usMap, 17);
    EXPECT_EQ(kRead->m_uiX, 3550u);
    EXPECT_EQ(kRead->m_uiY, 0xFFFFFFF0u);
    EXPECT_EQ(kRead->m_kAddress, "192.168.100.200");
    EXPECT_EQ(kRead->m_usPort, 9120);
    EXPECT_EQ(kRead->m_usKey, 0xBEEF);
    // The record is 2 + 4 + 4 + 16 + 2 + 2 = 30 bytes, so 29 cuts the last byte of the key.
    EXPECT_FALSE(ZoneLogin::ReadOtherZoneTarget(std::span(kBytes).first(29)));

    // An address of all 16 characters has no terminator and is read whole.
    kTarget.m_kAddress = "1234567890123456";
    EXPECT_EQ(ZoneLogin::ReadOtherZoneTarget(ZoneLogin::MakeOtherZoneTarget(kTarget))->m_kAddress,
              "1234567890123456");

    // A move within the same zone server carries just the map and two 32-bit coordinates, 10 bytes
    // with no address, port or key.
    const auto kSame = ZoneLogin::ReadSameZoneTarget(ZoneMsgBytes({5, 0, 1, 0, 0, 0, 2, 0, 0, 0}));
    ASSERT_TRUE(kSame);
    EXPECT_EQ(kSame->m_usMap, 5);
    EXPECT_EQ(kSame->m_uiX, 1u);
    EXPECT_EQ(kSame->m_uiY, 2u);
}

TEST(ZoneLoginMessagesTest, UserInfoCutsTheNameAndMasksControlCharacters) {
    // Of these 24 letters the first 20 are kept, so U to X are missing from the expected text.
    const std::string kName = "ABCDEFGHIJKLMNOPQRSTUVWX"; // longer than the field
    const std::string kText = ZoneLogin::FormatUserInfo(
        "acc\nount", 42,
        std::span(reinterpret_cast<const std::uint8_t*>(kName.data()), kName.size()), "Fighter");
    EXPECT_EQ(kText, "UserAccount [ acc?ount ]\nCharID [ 42 ]\nCharName [ ABCDEFGHIJKLMNOPQRST ]\n"
                     "CharClass [ Fighter ]\n");
    // The zero at index 2 ends the name, so the x behind it must not appear. The id of -1 prints
    // with its sign, and an empty class leaves its two spaces between the brackets.
    const std::uint8_t aucShort[20] = {'B', 'o', 0, 'x'};
    EXPECT_EQ(ZoneLogin::FormatUserInfo("a", -1, aucShort, ""),
              "UserAccount [ a ]\nCharID [ -1 ]\nCharName [ Bo ]\nCharClass [  ]\n");
}

} // namespace
