/*
 * Exercises path splitting, fixed-size text buffers, resource folder names, child processes, quit
 * requests, interface sounds and the startup log. The process tests start real programs and judge
 * them by exit code or by a file they wrote; the log tests read back what landed on disk. Several
 * tests change state that belongs to the whole process, such as PATH, the frame manager and the
 * app services, and set it again at their end so that later tests do not inherit it.
 */
#include "app/ProcessUtil.h"
#include "app/AppServices.h"
#include "app/InterfaceSounds.h"
#include "app/ResourcePaths.h"
#include "app/RkFrameMgr.h"
#include "app/StartupLog.h"
#include "platform/UserFolders.h"
#include "tests/app/OptionTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Copies the whole stream buffer in one step. A file that cannot be opened gives an empty string,
// not an error, so a caller sees missing and empty files alike.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ProcessUtil, ArgvSplitsTheModulePath) {
    Argv program("/opt/game/client");
    EXPECT_EQ(program.GetFolder(), "/opt/game/");
    EXPECT_EQ(program.GetFileName(), "client");
    // The relative name is appended as it stands: its backslash is not turned into a slash.
    EXPECT_EQ(program.Join("ResSystem\\Tamsel.ini"), "/opt/game/ResSystem\\Tamsel.ini");

    // A program in a root folder keeps the whole root as its folder.
    EXPECT_EQ(Argv("/client").GetFolder(), "/");
    // A backslash ends a folder as well, and a drive root keeps its own, so the folder can be put
    // directly in front of a file name.
    EXPECT_EQ(Argv("C:\\Game.exe").GetFolder(), "C:\\");
    EXPECT_EQ(Argv("C:\\Game.exe").GetFileName(), "Game.exe");
    EXPECT_EQ(Argv("bare").GetFolder(), "");

    // Without an argument the path is that of the running program, so the file name below must
    // match the name of the test executable.
    Argv running;
    EXPECT_EQ(running.GetFolder(), platform::ProgramFolder());
    EXPECT_EQ(running.GetFileName(), "test_app");
}

TEST(ProcessUtil, StaticBufferAndFixedNames) {
    const char* first = ConcatToStaticBuffer("ResMap\\", "Rou.shmd");
    EXPECT_STREQ(first, "ResMap\\Rou.shmd");
    const char* second = ConcatToStaticBuffer("a", "b");
    // Both sides are const char*, so this compares addresses, not text.
    EXPECT_EQ(first, second); // one buffer: the first result now holds the second
    EXPECT_STREQ(first, "ab");
    // Too long for the buffer: cut, still terminated.
    const std::string longText(kStaticPathBufferSize, 'x');
    // The x characters alone would fill every byte of the buffer. The last byte goes to the
    // terminator, which leaves size - 1 characters and no room for any of "tail".
    EXPECT_EQ(std::strlen(ConcatToStaticBuffer(longText, "tail")), kStaticPathBufferSize - 1);

    // Exactly 12 characters: the array is full and holds no terminator, so GetText must stop at
    // the array's end by itself.
    const FixedName12 map("Rouvalley015");
    EXPECT_EQ(map.GetText(), "Rouvalley015");
    const FixedName12 cut("FifteenLetters!");
    // The explicit length is needed, because a read up to a terminator would run past the array.
    EXPECT_EQ(std::string(cut.m_acName, 12), "FifteenLette"); // no terminator
    const FixedName12 shortName("Rou");
    // Index 3 is the first unused byte and index 11 the last: a short name is padded with zeros to
    // the end.
    EXPECT_EQ(shortName.m_acName[3], 0);
    EXPECT_EQ(shortName.m_acName[11], 0);

    NoOp();
    EXPECT_EQ(ReturnNull(), 0);
}

TEST(ProcessUtil, ResourceFolders) {
    EXPECT_EQ(GetMenuResourcePath(), "ResMenu\\");
    EXPECT_EQ(GetEffectResourcePath(), "ResEffect\\");
    EXPECT_EQ(GetSystemResourcePath(), "ResSystem\\");
    EXPECT_EQ(GetResourcePath(ResourceFolder::MHItem), "ResItem\\MHItem\\");
    EXPECT_EQ(GetResourcePath(ResourceFolder::MHField), "ResMap\\MHField\\");
    EXPECT_EQ(GetResourcePath(ResourceFolder::LuaScript), "LuaScript\\");
    EXPECT_EQ(GetCharResourcePath(), "ResChar\\");
    // Count is passed here as if it were a folder, and the answer is empty text.
    EXPECT_EQ(GetResourcePath(ResourceFolder::Count), "");
}

TEST(ProcessUtil, LaunchProgramRunsInItsOwnFolder) {
    // The shell exits with 3 only if its working directory is /bin, the folder of the program; a
    // mismatch ends with the status of the failed test, 1. Both sides use pwd -P because /bin may
    // be a symbolic link.
    const pid_t pid =
        LaunchProgram("/bin/sh", {"-c", "test \"$(pwd -P)\" = \"$(cd /bin && pwd -P)\" && exit 3"});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(platform::WaitForProcess(pid), 3);
    // Arguments are never parsed by a shell.
    const pid_t quoted = LaunchProgram("/bin/echo", {"a; exit 9", "$(false)"});
    // Had a shell read these arguments, "; exit 9" would have ended it with 9. As plain arguments
    // they are just printed, and echo ends with 0.
    ASSERT_GT(quoted, 0);
    EXPECT_EQ(platform::WaitForProcess(quoted), 0);
    // A name without a path is not looked up; a missing program does not start.
    EXPECT_EQ(LaunchProgram("sh", {}), 0);
    // Zero stands for "not started", which is why the successful launches above are checked with a
    // pid greater than 0.
    EXPECT_EQ(LaunchProgram("/nonexistent/program", {}), 0);
}

TEST(ProcessUtil, WebPagesOpenThroughXdgOpenOnly) {
    // A stand-in xdg-open first in PATH records its arguments.
    OptionDataRoot scratch;
    const std::filesystem::path bin = scratch.Root() / "bin";
    const std::filesystem::path record = scratch.Root() / "opened.txt";
    std::filesystem::create_directories(bin);
    {
        // The inner block closes the stream, so the script is completely written before it is run.
        std::ofstream script(bin / "xdg-open");
        // Each argument is recorded with a '|' after it, so an address split at its blank would
        // show up as two fields.
        script << "#!/bin/sh\nprintf '%s|' \"$@\" > '" << record.string() << "'\n";
    }
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    // Copied into a string, since the pointer from getenv may become invalid once setenv changes
    // the variable. An unset PATH counts as empty.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);

    const pid_t pid = OpenWithShell("https://example.com/a b?c=$(id)");
    ASSERT_GT(pid, 0);
    // The record file is complete only after the script has ended, so the wait must come before
    // the read.
    EXPECT_EQ(platform::WaitForProcess(pid), 0);
    // The blank and the $(id) arrive unchanged, in a single argument.
    EXPECT_EQ(ReadText(record.string()), "https://example.com/a b?c=$(id)|");

    // Refused are other schemes, an http address with nothing behind the slashes, empty text, a
    // word that looks like an option, and an address with a line break. Each gives 0, as a failed
    // launch does.
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "http://", "", "-h",
                                "http://x\nrm", "ftp://example.com"}) {
        EXPECT_EQ(OpenWithShell(refused), 0) << refused;
    }
    // The scheme is recognised in capitals too.
    EXPECT_TRUE(platform::IsWebAddress("HTTP://Example.com"));
    setenv("PATH", oldPath.c_str(), 1);
}

TEST(ProcessUtil, DisconnectAndQuitAsksForExitCodeZero) {
    RkFrameMgr::Instance().Init();
    // Asks for code 5 first, so the 0 expected below is checked on a manager that has already been
    // given another exit code.
    RkFrameMgr::Instance().RequestQuit(5);
    RkFrameMgr::Instance().Init();
    // Returns normally: it leaves a request in the manager and does not end the process itself, so
    // the checks below still run.
    DisconnectAndQuit();
    EXPECT_TRUE(RkFrameMgr::Instance().IsQuitRequested());
    EXPECT_EQ(RkFrameMgr::Instance().GetExitCode(), 0);
    RkFrameMgr::Instance().Init();
}

TEST(InterfaceSounds, CuesPlayTheirKeys) {
    // A copy of all services, put back at the end. The replacement callback holds a reference to
    // the local vector and must not stay installed after this test.
    AppServices saved = GetAppServices();
    std::vector<int> played;
    GetAppServices().m_kPlayStaticSound = [&played](int key, int argument) {
        EXPECT_EQ(argument, 0);
        played.push_back(key);
    };
    SetWindowOpenSoundEnabled(false);
    PlayWindowOpenSound();
    SetWindowOpenSoundEnabled(true);
    PlayWindowOpenSound();
    PlayButtonSound();
    SetWindowCloseSoundPending(true);
    PlayWindowCloseSound();
    PlayWindowCloseSound(); // the flag was used up
    EXPECT_FALSE(IsWindowCloseSoundPending());
    PlaySpareSound1();
    PlaySpareSound2();
    // The first open is silent because its sound is off. Then come 27 for the second open, 4 for
    // the button, 27 for the single close, and 28 and 29 for the spare sounds; opening and closing
    // share key 27.
    EXPECT_EQ(played, (std::vector<int>{27, 4, 27, 28, 29}));
    GetAppServices() = saved;
    // This switch is not part of the saved services, so it needs its own reset.
    SetWindowOpenSoundEnabled(false);
}

TEST(StartupLog, BannerAndLines) {
    EXPECT_EQ(LogMessage("nothing open %d\n", 1), 0);
    // A folder or file name that climbs with ".." is refused, whichever of the two contains it.
    EXPECT_FALSE(OpenLogFile("..", "start.log", "x"));
    EXPECT_FALSE(OpenLogFile("logs", "../start.log", "x"));
    ASSERT_TRUE(OpenLogFile("startup", "start.log", "Client 1.0"));
    EXPECT_EQ(LogMessage("line %d\n", 7), 7);
    // The log is still open here, so a message must have reached the file by the time LogMessage
    // returns.
    const std::string text = ReadText(GetLogFilePath());
    // A reverse search from position 0 can match only at the very start, so this tests the
    // beginning of the file.
    EXPECT_EQ(text.rfind("=============================Starting Log====", 0), 0u);
    EXPECT_NE(text.find("\nDescriptor: Client 1.0\nDate: "), std::string::npos);
    EXPECT_NE(text.find("\nTime: "), std::string::npos);
    EXPECT_NE(text.find("M\n======================================================================"
                        "=\nline 7\n"),
              std::string::npos);
    EXPECT_EQ(GetLogFilePath(), platform::LogFolder() + "startup/start.log");
    // Opening again empties the file.
    ASSERT_TRUE(OpenLogFile("startup", "start.log", "again"));
    EXPECT_EQ(ReadText(GetLogFilePath()).find("line 7"), std::string::npos);
    CloseLogFile();
    EXPECT_EQ(LogMessage("after\n"), 0);
}

// Builds Frame with the children Render and Update, and Text below Render. The dump goes depth
// first: Text follows Render and comes before Update.
TEST(StartupLog, ProfileDumpWalksEachRecordBeforeItsChildren) {
    ProfileRecord root;
    root.m_kName = "Frame";
    root.m_uiCalls = 10;
    root.m_fTime = 1.5f;
    auto child = std::make_unique<ProfileRecord>();
    child->m_kName = "Render";
    child->m_uiCalls = 10;
    auto grandchild = std::make_unique<ProfileRecord>();
    grandchild->m_kName = "Text";
    grandchild->m_uiCalls = 3;
    // A moved unique_ptr is left empty, so the grandchild has to be attached while child still
    // owns its record, before child itself moves into root.
    child->m_kChildren.push_back(std::move(grandchild));
    root.m_kChildren.push_back(std::move(child));
    auto second = std::make_unique<ProfileRecord>();
    second->m_kName = "Update";
    root.m_kChildren.push_back(std::move(second));
    // Nesting shows only in the order, as lines are not indented. Times have six decimals, and
    // values that were not set print as zero.
    EXPECT_EQ(FormatProfile(root), "Frame: calls(10) time(1.500000) \n"
                                   "Render: calls(10) time(0.000000) \n"
                                   "Text: calls(3) time(0.000000) \n"
                                   "Update: calls(0) time(0.000000) \n");
    ASSERT_TRUE(DumpProfile(root));
    EXPECT_EQ(ReadText(platform::LogFolder() + "profile.txt"), FormatProfile(root));
}

} // namespace
