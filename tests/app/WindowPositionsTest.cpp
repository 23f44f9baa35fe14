/*
 * Checks the store of window positions, which keeps each position under its window's name as
 * fractions of the screen size, so that it can be restored at another resolution. Saving and
 * finding work on one shared list, which the write and read functions turn into bytes and back.
 * Since that list outlives a test, the fixture empties it before and after each one.
 */
#include "app/WindowPositions.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class WindowPositionsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearWindowPositions(); }
    void TearDown() override { ClearWindowPositions(); }
};

// The saved pixels are divided by the screen size: 512 / 1024 = 0.5 and 192 / 768 = 0.25.
// Restoring multiplies by the new size, giving 0.5 * 1920 = 960 and 0.25 * 1080 = 270.
TEST_F(WindowPositionsTest, PositionsAreFractionsOfTheScreen) {
    ASSERT_TRUE(SaveWindowPosition("InventoryWin", 512, 192, 1024, 768));
    const MachineOpt::WinPos* entry = FindWindowPosition("InventoryWin");
    ASSERT_TRUE(entry);
    EXPECT_FLOAT_EQ(entry->m_fX, 0.5f);
    EXPECT_FLOAT_EQ(entry->m_fY, 0.25f);

    // After a change of resolution the window comes back at the same fractions.
    int x = 0;
    int y = 0;
    ASSERT_TRUE(RestoreWindowPosition("InventoryWin", 1920, 1080, x, y));
    EXPECT_EQ(x, 960);
    EXPECT_EQ(y, 270);
    EXPECT_FALSE(RestoreWindowPosition("inventorywin", 1920, 1080, x, y)); // exact names
    EXPECT_FALSE(RestoreWindowPosition("SkillWin", 1920, 1080, x, y));
}

TEST_F(WindowPositionsTest, SavingAgainUpdatesTheEntryOfThatName) {
    ASSERT_TRUE(SaveWindowPosition("FriendWin", 100, 100, 1000, 1000));
    ASSERT_TRUE(SaveWindowPosition("ChatWin", 0, 0, 1000, 1000));
    ASSERT_TRUE(SaveWindowPosition("FriendWin", 300, 400, 1000, 1000));
    EXPECT_EQ(GetWindowPositions().GetSize(), 2u);
    EXPECT_FLOAT_EQ(FindWindowPosition("FriendWin")->m_fX, 0.3f);
    // The entry is changed in place: it stays at the head and the count stays at 2, instead of a
    // new entry being added behind "ChatWin".
    EXPECT_EQ(GetWindowPositions().GetHead()->m_kName, "FriendWin");

    // No name, or no screen: nothing stored.
    EXPECT_FALSE(SaveWindowPosition("", 1, 1, 1000, 1000));
    // The screen size is the divisor of the fractions, so zero or negative sizes are refused.
    EXPECT_FALSE(SaveWindowPosition("Other", 1, 1, 0, 768));
    EXPECT_FALSE(SaveWindowPosition("Other", 1, 1, 1024, -1));
    EXPECT_EQ(GetWindowPositions().GetSize(), 2u);

    ClearWindowPositions();
    EXPECT_TRUE(GetWindowPositions().IsEmpty());
    EXPECT_EQ(FindWindowPosition("FriendWin"), nullptr);
}

TEST_F(WindowPositionsTest, BytesRoundTrip) {
    SaveWindowPosition("A", 10, 20, 100, 100);
    SaveWindowPosition("LongerName", 50, 75, 100, 100);
    const std::vector<std::uint8_t> bytes = WriteWindowPositions();
    // u32 count, then {u32 length with terminator, name, terminator, f32, f32}.
    ASSERT_EQ(bytes.size(), 4u + (4 + 2 + 8) + (4 + 11 + 8));
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[4], 2);
    EXPECT_EQ(bytes[9], 0);

    ClearWindowPositions();
    ASSERT_TRUE(ReadWindowPositions(bytes.data(), bytes.size()));
    ASSERT_EQ(GetWindowPositions().GetSize(), 2u);
    EXPECT_FLOAT_EQ(FindWindowPosition("LongerName")->m_fY, 0.75f);
    // Writing the restored list again must give identical bytes, which also proves that the order
    // of entries survives.
    EXPECT_EQ(WriteWindowPositions(), bytes);
}

TEST_F(WindowPositionsTest, ShortOrDamagedBytesStopTheRead) {
    SaveWindowPosition("First", 10, 20, 100, 100);
    SaveWindowPosition("Second", 50, 75, 100, 100);
    const std::vector<std::uint8_t> bytes = WriteWindowPositions();
    ClearWindowPositions();

    // Cut inside the second entry: the first is kept.
    EXPECT_FALSE(ReadWindowPositions(bytes.data(), bytes.size() - 3));
    EXPECT_EQ(GetWindowPositions().GetSize(), 1u);
    EXPECT_TRUE(FindWindowPosition("First"));

    // A name length past the end, of zero, or a name without its terminator.
    ClearWindowPositions();
    std::vector<std::uint8_t> lying = bytes;
    // The length of "First" becomes 0xFFFF, or 65535, far more than the bytes that follow.
    lying[4] = 0xFF;
    lying[5] = 0xFF;
    EXPECT_FALSE(ReadWindowPositions(lying.data(), lying.size()));
    std::vector<std::uint8_t> zero = bytes;
    zero[4] = 0;
    EXPECT_FALSE(ReadWindowPositions(zero.data(), zero.size()));
    std::vector<std::uint8_t> unterminated = bytes;
    // Offset 13 is the terminator of "First": 4 bytes of count, 4 of length, then 5 letters.
    unterminated[4 + 4 + 5] = 'X';
    EXPECT_FALSE(ReadWindowPositions(unterminated.data(), unterminated.size()));
    EXPECT_TRUE(GetWindowPositions().IsEmpty());
    EXPECT_FALSE(ReadWindowPositions(nullptr, 0));
    // Three bytes are too few even for the count.
    EXPECT_FALSE(ReadWindowPositions(bytes.data(), 3));
}

} // namespace
