// Message 2/16 and the two values that live for one frame.

#include "app/OneFrameTimers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Feeds timer messages to a process-wide pair of 16-bit values and checks which of them change.
// Byte 0 is the kind, and for kind 1 the next two bytes are the first value, low byte first: 0x34,
// 0x12 gives 0x1234. Other kinds are accepted without effect, while an empty or cut message is
// refused.
TEST(OneFrameTimersTest, TimerMessageSetsTheFirstValueOnlyForKindOne) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> body;
        bool read;
        std::uint16_t first;
    };
    const std::vector<Case> cases = {
        {"kind 1", {1, 0x34, 0x12}, true, 0x1234},
        {"kind 1 with more bytes", {1, 0xFF, 0xFF, 9}, true, 0xFFFF},
        {"another kind keeps the value", {2, 0x34, 0x12}, true, 0},
        {"kind 1 cut short", {1, 0x34}, false, 0},
        {"empty", {}, false, 0},
    };
    for (const Case& c : cases) {
        OneFrameTimers::ClearAll();
        // A nonzero second value shows that no message touches it.
        OneFrameTimers::Set(1, 7);
        EXPECT_EQ(OneFrameTimers::ApplyTimerMessage(c.body.data(), c.body.size()), c.read) << c.name;
        EXPECT_EQ(OneFrameTimers::Get(0), c.first) << c.name;
        EXPECT_EQ(OneFrameTimers::Get(1), 7) << c.name << ": the second value is not the message's";
    }
    EXPECT_FALSE(OneFrameTimers::ApplyTimerMessage(nullptr, 3));
    OneFrameTimers::ClearAll();
    EXPECT_EQ(OneFrameTimers::Get(1), 0);
    // Indexes outside the pair read 0 and store nothing.
    OneFrameTimers::Set(2, 5);
    OneFrameTimers::Set(-1, 5);
    EXPECT_EQ(OneFrameTimers::Get(2), 0);
    EXPECT_EQ(OneFrameTimers::Get(-1), 0);
}
