// Programs driven through pipes: what is written comes back through a filter program, the
// end of the input ends it, a silent child times out, and a missing program is refused.

#include "platform/ChildProcess.h"

#include <gtest/gtest.h>

namespace {

platform::SpawnRequest ChildProcessRequest(std::string program,
                                           std::vector<std::string> arguments = {}) {
    platform::SpawnRequest request;
    request.m_kProgram = std::move(program);
    request.m_kArguments = std::move(arguments);
    return request;
}

// Reads until `expected` bytes arrived or the output ended (bounded).
std::string ChildProcessReadAll(platform::ChildProcess& child, std::size_t expected) {
    std::string out;
    for (int round = 0; round < 200 && out.size() < expected && !child.OutputEnded(); ++round) {
        child.Read(out, 50);
    }
    return out;
}

TEST(ChildProcessTest, InputComesBackAndItsEndEndsTheFilter) {
    platform::ChildProcess child;
    ASSERT_TRUE(child.Start(ChildProcessRequest("cat")));
    EXPECT_FALSE(child.Start(ChildProcessRequest("cat"))); // one run at a time
    ASSERT_TRUE(child.Write("first line\nsecond\n"));
    EXPECT_EQ(ChildProcessReadAll(child, 18), "first line\nsecond\n");
    child.CloseInput();
    EXPECT_EQ(child.Wait(5000), 0);
    EXPECT_FALSE(child.IsRunning());
    std::string rest;
    EXPECT_EQ(child.Read(rest, 1000), 0u);
    EXPECT_TRUE(child.OutputEnded());
    EXPECT_FALSE(child.Write("late\n")); // nobody reads any more, and we are not ended by it
}

TEST(ChildProcessTest, EnvironmentAdditionsReachTheChildAndExitStatusComesBack) {
    platform::ChildProcess child;
    ASSERT_TRUE(child.Start(ChildProcessRequest("sh", {"-c", "printf %s \"$CHILD_WORD\"; exit 3"}),
                            {{"CHILD_WORD", "first"}, {"CHILD_WORD", "later"}}));
    EXPECT_EQ(ChildProcessReadAll(child, 5), "later");
    platform::ChildUsage usage;
    usage.m_dUserSeconds = -1.0;
    EXPECT_EQ(child.Wait(5000, &usage), 3);
    EXPECT_GE(usage.m_dUserSeconds, 0.0);
}

TEST(ChildProcessTest, SilentChildTimesOutAndIsKilled) {
    platform::ChildProcess child;
    ASSERT_TRUE(child.Start(ChildProcessRequest("sleep", {"30"})));
    std::string out;
    EXPECT_EQ(child.Read(out, 20), 0u);
    EXPECT_FALSE(child.OutputEnded());
    EXPECT_EQ(child.Wait(20), -1);
    EXPECT_TRUE(child.IsRunning());
    child.Terminate();
    EXPECT_EQ(child.Wait(5000), -1); // ended by a signal, not an exit
    EXPECT_FALSE(child.IsRunning());
    ASSERT_TRUE(child.Start(ChildProcessRequest("sleep", {"30"}))); // a new run after the first
    child.Kill();
    EXPECT_FALSE(child.IsRunning());
}

TEST(ChildProcessTest, MissingProgramIsRefused) {
    platform::ChildProcess child;
    EXPECT_FALSE(child.Start(ChildProcessRequest("")));
    EXPECT_FALSE(child.Start(ChildProcessRequest("/nonexistent/child-process-program")));
    EXPECT_FALSE(child.IsRunning());
    EXPECT_EQ(child.Wait(0), -1);
}

} // namespace
