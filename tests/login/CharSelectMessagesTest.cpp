// The character select screen's message bodies: the rename request's fixed 20-byte name
// field, and the readers' refusal of payloads shorter than their fields.

#include "login/CharSelectMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Checks the bytes MakeRename builds and the payload lengths at which the CharSelectMsg readers
// begin to return a value, using only in-memory buffers. Readers whose length is fixed for the
// given bytes run through one table, while those whose length depends on a leading result or count
// are tried separately with hand-made payloads.
TEST(CharSelectMessagesTest, TheRenameNameFieldIsExactlyTwentyBytes) {
    const auto kBody = CharSelectMsg::MakeRename(3, MakeCharName("Sixteen_Letters1"));
    // One slot byte plus the 20-byte name; the assertion stops the test before the indexing below
    // could run past a shorter body.
    ASSERT_EQ(kBody.size(), 21u);
    EXPECT_EQ(kBody[0], 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(kBody.data() + 1), 16), "Sixteen_Letters1");
    // The 16 letters occupy bytes 1 to 16, so bytes 17 to 20 must be zero padding.
    for (std::size_t i = 17; i < 21; ++i) {
        EXPECT_EQ(kBody[i], 0) << i;
    }
    // A 20-character name fills the field with no terminator.
    const auto kFull = CharSelectMsg::MakeRename(0, MakeCharName("ABCDEFGHIJKLMNOPQRSTUVWX"));
    // Of the 24 letters given, only the first 20 arrive; the explicit length matters because no
    // zero ends the field.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(kFull.data() + 1), 20),
              "ABCDEFGHIJKLMNOPQRST");
}

TEST(CharSelectMessagesTest, ReadersRefuseShortPayloadsAndReadWholeOnes) {
    using Reader = std::function<bool(std::span<const std::uint8_t>)>;
    struct Case {
        const char* m_pcName;
        std::size_t m_uiNeeded;
        Reader m_kRead;
    };
    // Each lambda reduces its reader's own optional type to a bool, so all of them fit one table.
    const Case akCases[] = {
        {"code", 2, [](auto p) { return CharSelectMsg::ReadCode(p).has_value(); }},
        {"zone address", 18, [](auto p) { return CharSelectMsg::ReadZoneAddress(p).has_value(); }},
        {"slot", 1, [](auto p) { return CharSelectMsg::ReadSlot(p).has_value(); }},
        {"renamed", 23, [](auto p) { return CharSelectMsg::ReadRenamed(p).has_value(); }},
        {"forced renamed", 23,
         [](auto p) { return CharSelectMsg::ReadForcedRenamed(p).has_value(); }},
        {"prison", 2, [](auto p) { return CharSelectMsg::ReadPrison(p).has_value(); }},
    };
    // Zeros keep the prison reader at its two-byte form, and 40 bytes cover the longest case, 23.
    const std::vector<std::uint8_t> kBytes(40, 0);
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // For the slot reader this is an empty payload, 1 - 1 = 0 bytes.
        EXPECT_FALSE(kCase.m_kRead({kBytes.data(), kCase.m_uiNeeded - 1}));
        EXPECT_TRUE(kCase.m_kRead({kBytes.data(), kCase.m_uiNeeded}));
    }
    // 3/52 with 7768 needs its key; any other result does not.
    std::vector<std::uint8_t> kBack = {0x58, 0x1E};
    EXPECT_FALSE(CharSelectMsg::ReadBackAnswer(kBack).has_value());
    // Keeps the little-endian result 0x1E58 (7768) and appends 32 key bytes of 7, giving 2 + 32 =
    // 34.
    kBack.resize(34, 7);
    const auto kAnswer = CharSelectMsg::ReadBackAnswer(kBack);
    ASSERT_TRUE(kAnswer.has_value());
    EXPECT_TRUE(kAnswer->m_bHasKey);
    EXPECT_EQ(kAnswer->m_aucKey[31], 7);
    EXPECT_FALSE(CharSelectMsg::ReadBackAnswer(std::vector<std::uint8_t>{1, 0})->m_bHasKey);
    // 31/7 with 3504 needs its value.
    EXPECT_FALSE(CharSelectMsg::ReadPrison(std::vector<std::uint8_t>{0xB0, 0x0D, 1}).has_value());
    // 28/50: the count's entries must be there.
    std::uint16_t usCount = 0;
    std::vector<std::uint8_t> kList = {2, 0};
    // Two entries take 14 bytes after the count, so 13 leaves the second one byte short until the
    // push_back below.
    kList.resize(2 + 13, 1);
    EXPECT_FALSE(CharSelectMsg::ReadShortCutList(kList, usCount).has_value());
    kList.push_back(1);
    ASSERT_TRUE(CharSelectMsg::ReadShortCutList(kList, usCount).has_value());
    EXPECT_EQ(usCount, 2);
}

} // namespace
