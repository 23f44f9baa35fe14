// The crash handler: a child process that crashes leaves a crash log with its name,
// version, signal, backtrace and the attached files, and still dies of the signal.

#include "platform/CrashHandler.h"
#include "tests/support/TestTempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A file that cannot be opened gives an empty string, so a log that was not written fails the
// searches below.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CrashHandlerTest, FatalSignalWritesLogWithBacktraceAndAttachedFiles) {
    const TestTempFolder temp("crash-log");
    ASSERT_FALSE(temp.Path().empty());
    const std::string folder = temp / "";
    const std::string attached = folder + "UserInfo.txt";
    // The stream is a temporary, so the file is flushed and closed before the fork.
    std::ofstream(attached) << "attached line\n";
    const pid_t child = ::fork();
    // Only the child crashes. It leaves through _exit, so it never runs the test runner's own exit
    // work; 3 means the handler was not installed, 4 that the raise returned.
    if (child == 0) {
        platform::CrashReportSetup setup;
        setup.m_kAppName = "TamselOnline";
        setup.m_kVersion = "USA_Release test";
        setup.m_kFolder = folder;
        if (!platform::InstallCrashHandler(setup)) {
            ::_exit(3);
        }
        platform::AttachCrashLogFile(attached);
        platform::AttachCrashLogFile(folder + "missing.txt");
        ::raise(SIGABRT);
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    // The log is named after the process that crashed, so the parent finds it by the pid that fork
    // returned.
    const std::string log = ReadFile(folder + "crash-" + std::to_string(child) + ".log");
    EXPECT_NE(log.find("application: TamselOnline"), std::string::npos) << log;
    EXPECT_NE(log.find("version: USA_Release test"), std::string::npos);
    EXPECT_NE(log.find("signal: 6 (ABRT)"), std::string::npos);
    EXPECT_NE(log.find("backtrace:\n"), std::string::npos);
    // At least one frame line after the header.
    EXPECT_GT(log.find("\n", log.find("backtrace:\n") + 11), log.find("backtrace:\n") + 11);
    // The text comes from UserInfo.txt; the file that does not exist is noted in the log as
    // missing rather than stopping it.
    EXPECT_NE(log.find("attached line"), std::string::npos);
    EXPECT_NE(log.find("(missing)"), std::string::npos);
}

TEST(CrashHandlerTest, PathIsKnownOnlyOnceInstalled) {
    // Uninstalling first makes the answer independent of earlier tests in this process.
    platform::UninstallCrashHandler();
    EXPECT_TRUE(platform::GetCrashLogPath().empty());
}

} // namespace
