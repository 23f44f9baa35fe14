// The zone role's answer to a targeting: the target's information with the values every
// character has, so that the target frame's bars fill.

#include "tools/devserver/DevZone.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using devserver::DevZone;
using Bytes = std::vector<std::uint8_t>;

std::uint32_t ZoneU32(const Bytes& kBytes, std::size_t at) {
    return kBytes[at] | kBytes[at + 1] << 8 | kBytes[at + 2] << 16 |
           static_cast<std::uint32_t>(kBytes[at + 3]) << 24;
}

TEST(DevZoneTest, ATargetingIsAnsweredWithTheTargetsFullValues) {
    const std::optional<devserver::DevReply> kInfo = DevZone::TargetInfo({0x1C, 0x0C});
    ASSERT_TRUE(kInfo.has_value());
    EXPECT_EQ(kInfo->department, 9u);
    EXPECT_EQ(kInfo->command, 2u);
    const Bytes& kBody = kInfo->payload;
    // Kind, handle, six values, level, HP sequence number.
    ASSERT_EQ(kBody.size(), 30u);
    EXPECT_EQ(kBody[0], 0) << "the main character's target";
    EXPECT_EQ(kBody[1] | kBody[2] << 8, 0x0C1C);
    EXPECT_EQ(ZoneU32(kBody, 3), devserver::kDevCharMaxHP);
    EXPECT_EQ(ZoneU32(kBody, 7), devserver::kDevCharMaxHP);
    EXPECT_EQ(ZoneU32(kBody, 11), devserver::kDevCharMaxSP);
    EXPECT_EQ(ZoneU32(kBody, 15), devserver::kDevCharMaxSP);
    EXPECT_EQ(ZoneU32(kBody, 19), 0u);
    EXPECT_EQ(kBody[27], 1) << "level";
    EXPECT_FALSE(DevZone::TargetInfo({0x1C}).has_value()) << "no handle";
}

TEST(DevZoneTest, TheSidePagesAreEmptyPagesAndNothingElseIsAnswered) {
    const std::optional<devserver::DevReply> kCharged = DevZone::EmptySidePage(12, 32);
    ASSERT_TRUE(kCharged.has_value());
    EXPECT_EQ(kCharged->command, 33u);
    // Result 4161, the list emptied first, no records.
    EXPECT_EQ(kCharged->payload, (Bytes{0x41, 0x10, 1, 0, 0}));
    const std::optional<devserver::DevReply> kCompensation = DevZone::EmptySidePage(12, 44);
    ASSERT_TRUE(kCompensation.has_value());
    EXPECT_EQ(kCompensation->command, 45u);
    EXPECT_EQ(kCompensation->payload, (Bytes{0}));
    EXPECT_FALSE(DevZone::EmptySidePage(12, 34).has_value());
    EXPECT_FALSE(DevZone::EmptySidePage(13, 32).has_value());
}

} // namespace
