/*
 * Checks file replacement and size-limited reads inside a scratch folder, then web address
 * filtering and child process handling. The file tests share only the fixture's folder, which is
 * rebuilt around each test, so they can run in any order. The process tests fork the test program
 * itself: the copy takes the branch where ForkProcess gave 0 and ends there, while the parent goes
 * on to WaitForProcess and checks what came back.
 */
#include "platform/AtomicFile.h"
#include "platform/Process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <unistd.h>

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folders.
        // Ids get reused, so leftovers under the same name are removed before the folder is
        // created.
        m_kFolder =
            std::filesystem::temp_directory_path() / ("atomic_test_" + std::to_string(getpid()));
        std::filesystem::remove_all(m_kFolder);
        std::filesystem::create_directories(m_kFolder);
    }
    void TearDown() override { std::filesystem::remove_all(m_kFolder); }

    // Counts direct entries only, subfolders included and their contents not.
    std::size_t FileCount() const {
        return static_cast<std::size_t>(std::distance(
            std::filesystem::directory_iterator(m_kFolder), std::filesystem::directory_iterator()));
    }

    std::filesystem::path m_kFolder;
};

TEST_F(AtomicFileTest, WritesReplaceWholeFilesAndLeaveNoTemporaries) {
    const std::string path = (m_kFolder / "Option.mco").string();
    const std::vector<std::uint8_t> first = {1, 2, 3};
    ASSERT_TRUE(platform::WriteFileAtomically(path, first.data(), first.size()));
    // Shorter than the first content on purpose: overwriting in place without truncating would
    // read back as 9, 2, 3.
    const std::vector<std::uint8_t> second = {9};
    ASSERT_TRUE(platform::WriteFileAtomically(path, second.data(), second.size()));
    std::vector<std::uint8_t> read;
    ASSERT_EQ(platform::ReadWholeFile(path, read, 100), platform::FileReadResult::Read);
    EXPECT_EQ(read, second);
    EXPECT_EQ(FileCount(), 1u);
    // The mask drops the set-id and sticky bits, leaving mode 0600 to compare.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // An empty file is a file.
    ASSERT_TRUE(platform::WriteFileAtomically(path, nullptr, 0));
    // The vector still holds the 9 from the previous read, so this also shows that reading an
    // empty file clears it.
    ASSERT_EQ(platform::ReadWholeFile(path, read, 100), platform::FileReadResult::Read);
    EXPECT_TRUE(read.empty());
}

TEST_F(AtomicFileTest, ReadsReportWhatIsWrong) {
    // The 7 is a marker: it must survive all the unsuccessful reads below.
    std::vector<std::uint8_t> read = {7};
    EXPECT_EQ(platform::ReadWholeFile((m_kFolder / "none").string(), read, 100),
              platform::FileReadResult::Missing);
    EXPECT_EQ(platform::ReadWholeFile((m_kFolder / "none" / "deeper").string(), read, 100),
              platform::FileReadResult::Missing);
    EXPECT_EQ(platform::ReadWholeFile(m_kFolder.string(), read, 100),
              platform::FileReadResult::Failed); // a folder
    const std::string path = (m_kFolder / "big").string();
    // One byte over the limit of 100 passed to the read.
    const std::vector<std::uint8_t> bytes(101, 0);
    ASSERT_TRUE(platform::WriteFileAtomically(path, bytes.data(), bytes.size()));
    EXPECT_EQ(platform::ReadWholeFile(path, read, 100), platform::FileReadResult::TooLarge);
    EXPECT_EQ(read, std::vector<std::uint8_t>{7}); // untouched

    // A write into a missing folder fails and leaves nothing.
    EXPECT_FALSE(platform::WriteFileAtomically((m_kFolder / "no" / "file").string(), "x", 1));
    // The one entry is "big" from above.
    EXPECT_EQ(FileCount(), 1u);
}

TEST(Process, WebAddressesAreHttpOrHttpsOnly) {
    struct Case {
        const char* m_pcUrl;
        bool m_bAccepted;
    };
    const Case cases[] = {
        {"http://example.com", true},   {"https://example.com/p?q=1", true},
        {"HtTpS://EXAMPLE.com", true},  {"http://", false},
        {"https:/example.com", false},  {"file:///etc/passwd", false},
        {"javascript:alert(1)", false}, {"-http://x", false},
        {"http://a\tb", false},         {"http://a\x7f", false},
        {" http://example.com", false}, {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::IsWebAddress(c.m_pcUrl), c.m_bAccepted) << c.m_pcUrl;
    }
    EXPECT_EQ(platform::OpenWebAddress("file:///x"), 0);
    EXPECT_EQ(platform::SpawnProcess({}), 0);
    EXPECT_EQ(platform::WaitForProcess(0), -1);
}

// A copy of the process reports back through its exit status, a copy that does not exit
// normally as -1 (the corpus replay runs each target in such a copy).
TEST(Process, AForkedCopyIsWaitedForWithItsExitStatus) {
    pid_t copy = platform::ForkProcess();
    ASSERT_GE(copy, 0);
    // _exit skips exit handlers and stdio flushing, so the copy neither runs the remaining tests
    // nor prints buffered output twice.
    if (copy == 0) {
        ::_exit(platform::CurrentProcessId() != 0 ? 7 : 1);
    }
    EXPECT_EQ(platform::WaitForProcess(copy), 7);

    copy = platform::ForkProcess();
    ASSERT_GE(copy, 0);
    // SIGKILL cannot be caught, so the exit with 0 is reached only if raising it failed, and the
    // parent's check for -1 would then fail.
    if (copy == 0) {
        ::raise(SIGKILL);
        ::_exit(0);
    }
    EXPECT_EQ(platform::WaitForProcess(copy), -1);
}

// The processor time a waited-for copy used is counted once it is waited for, not before.
TEST(Process, AWaitedCopysProcessorTimeIsCounted) {
    // The total covers every child waited for so far, earlier tests' included, so only the
    // difference counts.
    const double before = platform::WaitedChildrenCpuSeconds();
    const pid_t copy = platform::ForkProcess();
    ASSERT_GE(copy, 0);
    if (copy == 0) {
        // A fifth of a second of its own processor time, however loaded the machine.
        const std::clock_t start = std::clock();
        while (std::clock() - start < CLOCKS_PER_SEC / 5) {
        }
        ::_exit(0);
    }
    // Exact comparison of doubles holds here because no child has been waited for in between,
    // whether the copy is still running or already finished.
    EXPECT_EQ(platform::WaitedChildrenCpuSeconds(), before);
    EXPECT_EQ(platform::WaitForProcess(copy), 0);
    // Slightly under the 0.2 seconds spent, to allow for rounding between the two clocks.
    EXPECT_GE(platform::WaitedChildrenCpuSeconds() - before, 0.19);
}

} // namespace
