/*
 * Checks the packets a CVirtualServer makes up itself and hands to the frame work once their delay
 * has passed. Spawns and hits are queued against the global clock g_fAppTime, and Update delivers
 * those whose time has come, so each test moves the clock by hand before calling it. The recorded
 * payloads are then read field by field at fixed byte offsets.
 */
#include "app/CVirtualServer.h"
#include "app/GameFrameClock.h"
#include "tests/app/NetTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Low byte first, so the bytes 0xD2 0x04 give 1234. The offset and the byte after it must lie
// inside the body.
std::uint32_t Read16(const std::vector<std::uint8_t>& kBody, std::size_t uiOffset) {
    return kBody[uiOffset] | (kBody[uiOffset + 1] << 8);
}

std::uint32_t Read32(const std::vector<std::uint8_t>& kBody, std::size_t uiOffset) {
    return Read16(kBody, uiOffset) | (Read16(kBody, uiOffset + 2) << 16);
}

class CVirtualServerTest : public ::testing::Test {
protected:
    // The start at 10 is what makes a spawn with its three-second delay due at 13. The clock is
    // global, so TearDown sets it back to 0 for the tests that follow.
    void SetUp() override { g_fAppTime = 10.0f; }
    void TearDown() override { g_fAppTime = 0.0f; }
};

TEST_F(CVirtualServerTest, MessagesArriveAfterTheirDelay) {
    CVirtualServer kServer;
    RecordingFrameWork kFrameWork;
    kServer.SetFrameWork(&kFrameWork);
    kServer.Update(); // nothing queued: not enabled
    EXPECT_FALSE(kServer.IsEnabled());
    const std::uint16_t usHandle = kServer.SpawnCharacter(8, 1, 1234.9f, 70000.0f, 40);
    EXPECT_TRUE(kServer.IsEnabled());
    g_fAppTime = 13.0f; // due at 13: not before the clock yet
    kServer.Update();
    EXPECT_TRUE(kFrameWork.kPackets.empty());
    g_fAppTime = 13.5f;
    kServer.Update();
    ASSERT_EQ(kFrameWork.kPackets.size(), 1u);
    EXPECT_EQ(kServer.GetQueuedCount(), 0u);
    const ReceivedPacket& kPacket = kFrameWork.kPackets[0];
    EXPECT_EQ(kPacket.uiDepartment, 7u);
    EXPECT_EQ(kPacket.uiCommand, 6u);
    ASSERT_EQ(kPacket.kPayload.size(), 235u);
    EXPECT_EQ(Read16(kPacket.kPayload, 0), usHandle);
    EXPECT_EQ(kPacket.kPayload[2], 0); // empty name
    // The fraction is cut off, not rounded: 1234.9 becomes 1234.
    EXPECT_EQ(Read32(kPacket.kPayload, 22), 1234u);
    EXPECT_EQ(Read32(kPacket.kPayload, 26), 0xFFFFu); // clamped to 16 bits
    EXPECT_EQ(kPacket.kPayload[32], 8);
    // The class sits above the two lowest bits: 8 << 2 is 32, and with 0x80 the byte is 160.
    EXPECT_EQ(kPacket.kPayload[33], (8 << 2) | 0x80);
}

TEST_F(CVirtualServerTest, EquipmentComesFromTheChooser) {
    CVirtualServer kServer;
    std::vector<std::uint32_t> kAsked;
    kServer.SetEquipmentChooser([&kAsked](std::uint32_t uiKind, std::uint8_t ucClass,
                                          std::uint8_t ucLevel) -> std::uint16_t {
        kAsked.push_back(uiKind);
        // Folds the arguments into the item number so that the result shows what was passed: kind
        // 7 with class 1 and level 10 gives 700 + 1 + 10 = 711.
        return static_cast<std::uint16_t>(uiKind * 100 + ucClass + ucLevel);
    });
    const std::vector<std::uint8_t> kBody = kServer.FillLoginCharacter(5, 1, 0, 0.0f, 0.0f, 10);
    EXPECT_EQ(kAsked, (std::vector<std::uint32_t>{7, 19, 21}));
    for (std::size_t uiPosition = 0; uiPosition < 20; ++uiPosition) {
        // The item numbers are 16 bits wide and start at byte 37, so position 3 is read from byte
        // 43. Kinds 7, 19 and 21 land in positions 3, 5 and 6; a position without an item holds
        // 0xFFFF.
        const std::uint32_t uiItem = Read16(kBody, 37 + 2 * uiPosition);
        switch (uiPosition) {
        case 3:
            EXPECT_EQ(uiItem, 711u);
            break;
        case 5:
            EXPECT_EQ(uiItem, 1911u);
            break;
        case 6:
            EXPECT_EQ(uiItem, 2111u);
            break;
        default:
            EXPECT_EQ(uiItem, 0xFFFFu) << uiPosition;
        }
    }
}

TEST_F(CVirtualServerTest, EveryOtherCharacterHitsTheFirst) {
    CVirtualServer kServer;
    RecordingFrameWork kFrameWork;
    kServer.SetFrameWork(&kFrameWork);
    // A fixed seed keeps the random classes and places the same from run to run.
    kServer.SetRandomSeed(5);
    kServer.SpawnRandomCharacters(500.0f, 500.0f);
    ASSERT_EQ(kServer.GetHandles().size(), 20u);
    kServer.HitFirstCharacter();
    g_fAppTime = 20.0f;
    kServer.Update();
    ASSERT_GE(kFrameWork.kPackets.size(), 20u);
    std::size_t uiHits = 0;
    for (const ReceivedPacket& kPacket : kFrameWork.kPackets) {
        if (kPacket.uiDepartment == 9) {
            ++uiHits;
            EXPECT_EQ(kPacket.uiCommand, 73u);
            ASSERT_EQ(kPacket.kPayload.size(), 13u);
            // The character being hit is at byte 2 and the one hitting at byte 0, so the first
            // character must not hit itself.
            EXPECT_EQ(Read16(kPacket.kPayload, 2), kServer.GetHandles().front());
            EXPECT_NE(Read16(kPacket.kPayload, 0), kServer.GetHandles().front());
            EXPECT_EQ(Read32(kPacket.kPayload, 5), 1000u);
        } else {
            const std::uint8_t ucClass = kPacket.kPayload[32];
            EXPECT_TRUE(ucClass == 1 || ucClass == 8 || ucClass == 15 || ucClass == 22);
            // The spawn centre is 500, and this coordinate may stray by at most 300 to either
            // side.
            EXPECT_LE(Read32(kPacket.kPayload, 22), 800u);
            EXPECT_GE(Read32(kPacket.kPayload, 22), 200u);
        }
    }
    // The number of hits is left open, but the packets that are not hits must be exactly the
    // twenty spawns.
    EXPECT_EQ(uiHits, kFrameWork.kPackets.size() - 20u);
}

} // namespace
