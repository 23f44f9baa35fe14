// The single-instance lock: a second holder, in this process or another, is refused.

#include "platform/SingleInstance.h"
#include "tests/support/TestTempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(SingleInstanceTest, SecondHolderIsRefusedUntilTheFirstReleases) {
    const TestTempFolder temp("instance-lock");
    ASSERT_FALSE(temp.Path().empty());
    const std::string folder = temp / "";
    platform::SingleInstanceLock first;
    platform::SingleInstanceLock second;
    ASSERT_TRUE(first.Acquire("TamselOnline", folder));
    EXPECT_TRUE(first.Acquire("TamselOnline", folder)); // held already
    EXPECT_FALSE(second.Acquire("TamselOnline", folder));
    EXPECT_TRUE(second.WasTaken());
    // Another process finds it taken too.
    const pid_t child = ::fork();
    if (child == 0) {
        platform::SingleInstanceLock other;
        ::_exit(other.Acquire("TamselOnline", folder) ? 1 : (other.WasTaken() ? 0 : 2));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    first.Release();
    EXPECT_TRUE(second.Acquire("TamselOnline", folder));
    // Another name is another lock; names cannot leave the folder.
    platform::SingleInstanceLock third;
    EXPECT_TRUE(third.Acquire("Other", folder));
    platform::SingleInstanceLock bad;
    EXPECT_FALSE(bad.Acquire("../escape", folder));
    EXPECT_FALSE(bad.WasTaken());
}

TEST(SingleInstanceTest, DefaultFolderIsTheRuntimeFolder) {
    platform::SingleInstanceLock lock;
    EXPECT_TRUE(lock.Acquire("LockInRuntimeFolder"));
    platform::SingleInstanceLock again;
    EXPECT_FALSE(again.Acquire("LockInRuntimeFolder"));
}

} // namespace
