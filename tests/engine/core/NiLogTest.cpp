/*
 * Drives the slot-based log functions and reads back the files they write. Opening a log returns a
 * small slot number, text then goes out by slot or through a channel bound to a slot, and closing
 * adds a second banner. Open slots and channel bindings are process-wide state, so the fixture
 * closes every log around each test, and the tests count on slots starting at 0. Most logs go to a
 * temporary folder, while relative names and the two behaviours write to the platform log folder,
 * where the tests delete their files themselves.
 */
#include "engine/core/NiLog.h"

#include "platform/UserFolders.h"
#include "tests/support/TestTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

class NiLogTest : public ::testing::Test {
protected:
    void SetUp() override { NiLogCloseAll(); }
    // Runs before the fixture's members are destroyed, so the logs are closed while m_kFolder
    // still exists.
    void TearDown() override { NiLogCloseAll(); }
    std::string PathOf(const std::string& name) const { return (m_folder / name).string(); }
    static std::string Contents(const std::string& path) {
        // Binary mode keeps the bytes as stored, so sizes and prefixes can be compared exactly.
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Lines without their newlines.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        // A final newline yields no extra empty line: "a\nb\n" gives two entries.
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    // In the shape, '#' stands for a digit and '@' for a digit or a blank.
    static bool MatchesShape(const std::string& line, const std::string& shape) {
        // Equal lengths are a precondition of the loop, which indexes both strings with the same
        // i.
        if (line.size() != shape.size()) {
            return false;
        }
        for (size_t i = 0; i < line.size(); ++i) {
            const bool digit = line[i] >= '0' && line[i] <= '9';
            const bool ok = shape[i] == '#'   ? digit
                            : shape[i] == '@' ? digit || line[i] == ' '
                                              : line[i] == shape[i];
            if (!ok) {
                return false;
            }
        }
        return true;
    }

    // Must stay declared before m_folder, which is initialised from it; members are built in
    // declaration order.
    TestTempFolder m_kFolder{"nilog"};
    const fs::path& m_folder = m_kFolder.Path();
};

TEST_F(NiLogTest, OpeningAndClosingWriteBanners) {
    const std::string path = PathOf("engine.log");
    const int slot = NiLogOpen(path.c_str(), NiLogFile::OVERWRITE, false, true);
    ASSERT_EQ(slot, 0);
    EXPECT_TRUE(NiLogWrite(slot, "a message\n"));
    NiLogCloseAll();

    const std::string stars(54, '*');
    // The '@' lets a one-digit hour be padded with a blank, so both " 9:05:07" and "19:05:07" fit.
    const std::string time = "*     ##/##/#### - @#:##:## UTC (@#:##:## local)";
    const std::vector<std::string> shapes = {
        "/" + stars, "* " + path + " - Log File Opened", time, stars + "/", "a message",
        "/" + stars, "* " + path + " - Log File Closed", time, stars + "/",
    };
    const std::string contents = Contents(path);
    const std::vector<std::string> lines = Lines(contents);
    // Four banner lines, the message and four more make nine. This has to be an ASSERT, since the
    // loop below indexes shapes by the line count.
    ASSERT_EQ(lines.size(), shapes.size()) << contents;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(MatchesShape(lines[i], shapes[i])) << lines[i];
    }
    // Lines() drops the last newline, so it is checked on the raw text.
    EXPECT_EQ(contents.back(), '\n');

    // Appending keeps what was there.
    ASSERT_EQ(NiLogOpen(path.c_str(), NiLogFile::APPEND, true, false), 0);
    NiLogCloseAll();
    // A result of 0 means the whole earlier text is still the prefix of the file.
    EXPECT_EQ(Contents(path).compare(0, contents.size(), contents), 0);
    EXPECT_GT(Contents(path).size(), contents.size());
}

TEST_F(NiLogTest, SixteenLogsAtMostInTheLowestFreeSlots) {
    for (int i = 0; i < NI_LOG_MAX_FILES; ++i) {
        const std::string path = PathOf("log" + std::to_string(i));
        EXPECT_EQ(NiLogOpen(path.c_str(), NiLogFile::OVERWRITE, false, false), i);
    }
    EXPECT_EQ(NiLogGetOpenCount(), 16);
    EXPECT_EQ(NiLogOpen(PathOf("log16").c_str(), NiLogFile::OVERWRITE, false, false), -1);
    // The refused seventeenth open must not leave an empty file behind either.
    EXPECT_FALSE(fs::exists(m_folder / "log16"));
    NiLogCloseAll();
    EXPECT_EQ(NiLogGetOpenCount(), 0);
    EXPECT_FALSE(NiLogWrite(0, "x"));
    EXPECT_EQ(NiLogOpen(PathOf("again").c_str(), NiLogFile::OVERWRITE, false, false), 0);
}

TEST_F(NiLogTest, LogsThatCannotOpenTakeNoSlot) {
    EXPECT_EQ(NiLogOpen(PathOf("bad-mode").c_str(), 2, false, false), -1);
    // The parent folder does not exist, and opening a log does not create it.
    EXPECT_EQ(NiLogOpen(PathOf("missing/folder.log").c_str(), NiLogFile::OVERWRITE, false, false),
              -1);
    EXPECT_EQ(NiLogOpen("..\\outside.log", NiLogFile::OVERWRITE, false, false), -1);
    EXPECT_EQ(NiLogOpen("", NiLogFile::OVERWRITE, false, false), -1);
    EXPECT_EQ(NiLogOpen(nullptr, NiLogFile::OVERWRITE, false, false), -1);
    EXPECT_EQ(NiLogGetOpenCount(), 0);

    // A constructor cannot return -1, so an object built with a bad mode reports the failure
    // through IsOpen().
    NiLogFile closed(PathOf("bad-mode").c_str(), 5, true, false);
    EXPECT_FALSE(closed.IsOpen());
    closed.Write("ignored"); // harmless
    closed.Close();
}

TEST_F(NiLogTest, RelativeNamesGoToTheLogFolder) {
    const int slot = NiLogOpen("relative-test.log", NiLogFile::OVERWRITE, true, false);
    ASSERT_GE(slot, 0);
    const std::string path = platform::LogFolder() + "relative-test.log";
    // The banner shows the name as it was passed, not the resolved path. The file is read while
    // the log is still open, so the banner must already have reached it.
    EXPECT_NE(Contents(path).find("* relative-test.log - Log File Opened\n"), std::string::npos);
    // Closing comes before the removal because some platforms refuse to delete an open file.
    NiLogCloseAll();
    fs::remove(path);
}

TEST_F(NiLogTest, BehavioursBindChannelsToTheirLogs) {
    // The order of the two Initialize calls fixes the slots expected below: memory opens first and
    // gets 0, profile gets 1.
    NiMemoryLogBehavior memory;
    memory.Initialize();
    NiProfileLogBehavior profile;
    profile.Initialize();
    ASSERT_EQ(NiLogGetOpenCount(), 2);
    for (unsigned int channel = 0; channel < NI_LOG_MAX_CHANNELS; ++channel) {
        const NiLogChannel* entry = NiLogGetChannel(channel);
        ASSERT_NE(entry, nullptr);
        // Channels 6 to 9 belong to the memory log and 3 to 5 to the profile log. The others stay
        // disabled with slot -1.
        const bool memoryChannel = channel >= 6 && channel <= 9;
        const bool profileChannel = channel >= 3 && channel <= 5;
        EXPECT_EQ(entry->m_bEnabled, memoryChannel || profileChannel) << channel;
        EXPECT_EQ(entry->m_iLogSlot, memoryChannel ? 0 : profileChannel ? 1 : -1) << channel;
        EXPECT_EQ(entry->m_bEchoToDebug, channel == 9) << channel;
    }
    // The channel count is itself one past the last valid index.
    EXPECT_EQ(NiLogGetChannel(NI_LOG_MAX_CHANNELS), nullptr);
    EXPECT_TRUE(NiLogChannelWrite(7, "allocation\n"));
    EXPECT_TRUE(NiLogChannelWrite(4, "frame\n"));
    EXPECT_FALSE(NiLogChannelWrite(0, "nowhere\n"));
    EXPECT_NE(Contents(platform::LogFolder() + "NiMemory.log").find("allocation\n"),
              std::string::npos);
    EXPECT_NE(Contents(platform::LogFolder() + "NiProfile.log").find("frame\n"), std::string::npos);

    NiLogCloseAll();
    // Closing the logs also disables their channels, so a later channel write fails instead of
    // reaching a stale slot.
    EXPECT_FALSE(NiLogGetChannel(7)->m_bEnabled);
    EXPECT_FALSE(NiLogChannelWrite(7, "after close\n"));
    fs::remove(platform::LogFolder() + "NiMemory.log");
    fs::remove(platform::LogFolder() + "NiProfile.log");
}

} // namespace
