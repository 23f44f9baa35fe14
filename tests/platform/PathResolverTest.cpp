/*
 * Builds a small tree of files in a temporary folder and checks how paths written the Windows way
 * are matched to what is really on disk. The fixture makes the tree and points the process-wide
 * resolver at it before a test body runs, and the tests then compare answers with paths joined
 * from the same root. Refusals are told apart by error code: a path that climbs out of the root, a
 * missing file, an empty path and a malformed one. The data root tests build resolvers of their
 * own, since the shared one already has a root set.
 */
#include "platform/PathResolver.h"

#include "platform/Log.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class PathResolverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs going on at the same time out of each
        // other's folders.
        m_root = fs::temp_directory_path() /
                 ("resolver_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that broke off may have left this folder behind, and its extra files would change
        // which names match.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "ressystem");
        fs::create_directories(m_root / "Loading");
        Touch("ressystem/ITEMINFO.ZRN");
        Touch("Loading/NowLoading.TGA");
        platform::PathResolver::Instance().SetDataRoot(m_root.string());
    }
    void TearDown() override { fs::remove_all(m_root); }

    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // next lookup. The folder must exist already.
    void Touch(const std::string& relative) { std::ofstream(m_root / relative) << "data"; }
    // Only joins the names and checks nothing, so it can also give the path expected for a file
    // that does not exist.
    std::string Real(const std::string& relative) const { return (m_root / relative).string(); }

    platform::PathResolver& Resolver() { return platform::PathResolver::Instance(); }

    fs::path m_root;
};

TEST_F(PathResolverTest, FindsWindowsPathsInAnyCase) {
    struct Case {
        const char* asked;
        const char* found;
    };
    // A drive letter or a leading separator stands for the data root, doubled separators count as
    // one, and ".." is fine while it stays inside: Loading\.. is back at the root, and ResSystem
    // goes down from there.
    const std::vector<Case> cases = {
        {"ResSystem\\ItemInfo.zrn", "ressystem/ITEMINFO.ZRN"},
        {"RESSYSTEM/iteminfo.ZRN", "ressystem/ITEMINFO.ZRN"},
        {"c:\\ResSystem\\\\ItemInfo.zrn", "ressystem/ITEMINFO.ZRN"},
        {"\\loading\\.\\nowloading.tga", "Loading/NowLoading.TGA"},
        {"Loading\\..\\ResSystem\\ItemInfo.zrn", "ressystem/ITEMINFO.ZRN"},
        {"loading", "Loading"},
    };
    for (const Case& c : cases) {
        const platform::ResolvedPath result = Resolver().Resolve(c.asked);
        ASSERT_TRUE(result) << c.asked;
        EXPECT_EQ(result.path, Real(c.found)) << c.asked;
    }
}

TEST_F(PathResolverTest, RefusesPathsThatLeaveTheRoot) {
    // One step down and two up ends above the root. After "c:" the walk is already at the root, so
    // a single ".." leaves it.
    for (const char* asked : {"..\\secret.txt", "ResSystem\\..\\..\\x", "c:\\..\\x", "../../etc/passwd"}) {
        const platform::ResolvedPath result = Resolver().Resolve(asked);
        EXPECT_EQ(result.error, platform::PathError::EscapesRoot) << asked;
        EXPECT_EQ(Resolver().ResolveForWrite(asked).error, platform::PathError::EscapesRoot) << asked;
    }
}

TEST_F(PathResolverTest, ReportsMissingAndEmptyPaths) {
    const platform::ResolvedPath missing = Resolver().Resolve("ResSystem\\NoSuch.zrn");
    EXPECT_EQ(missing.error, platform::PathError::NotFound);
    // The path is filled in even on failure, with the asked spelling kept: "ResSystem", although
    // the folder on disk is "ressystem".
    EXPECT_EQ(missing.path, Real("ResSystem/NoSuch.zrn"));
    EXPECT_STREQ(platform::PathErrorText(missing.error), "file not found");
    EXPECT_EQ(Resolver().Resolve("").error, platform::PathError::Empty);
    // The length is given because a string made from the bare literal would end at the null byte
    // and be just "a".
    EXPECT_EQ(Resolver().Resolve(std::string("a\0b", 3)).error, platform::PathError::Invalid);
}

TEST_F(PathResolverTest, SeesFilesAddedAfterTheFolderWasListed) {
    // This lookup comes first so that the folder has been read before the new file appears in it.
    ASSERT_TRUE(Resolver().Resolve("ResSystem\\ItemInfo.zrn"));
    Touch("ressystem/MapInfo.zrn");
    const platform::ResolvedPath result = Resolver().Resolve("RESSYSTEM\\MAPINFO.ZRN");
    ASSERT_TRUE(result);
    EXPECT_EQ(result.path, Real("ressystem/MapInfo.zrn"));
}

// A folder listed long after its last change is not listed again for each name it lacks,
// but an entry added later still changes the folder's time and is found.
TEST_F(PathResolverTest, SeesFilesAddedToAFolderListedLongAfterItsLastChange) {
    // Sets both access and modification time to a moment in 2001.
    const struct timespec past[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, Real("ressystem").c_str(), past, 0), 0);
    EXPECT_FALSE(Resolver().Resolve("ResSystem\\MapInfo.zrn"));
    EXPECT_FALSE(Resolver().Resolve("ResSystem\\MapInfo.zrn"));
    // Creating the file moves the folder's modification time from 2001 to now.
    Touch("ressystem/MapInfo.zrn");
    const platform::ResolvedPath result = Resolver().Resolve("RESSYSTEM\\MAPINFO.ZRN");
    ASSERT_TRUE(result);
    EXPECT_EQ(result.path, Real("ressystem/MapInfo.zrn"));
}

TEST_F(PathResolverTest, CaseVariantsPreferTheExactNameThenSortedOrder) {
    Touch("ressystem/iteminfo.zrn");
    std::vector<std::string> warnings;
    platform::LogSink previous = platform::SetLogSink(
        [&](platform::LogLevel, std::string_view text) { warnings.emplace_back(text); });
    EXPECT_EQ(Resolver().Resolve("ressystem\\iteminfo.zrn").path, Real("ressystem/iteminfo.zrn"));
    // Neither file has this exact spelling, so sorted order decides: 'I' (73) comes before 'i'
    // (105).
    EXPECT_EQ(Resolver().Resolve("ressystem\\ItemInfo.zrn").path, Real("ressystem/ITEMINFO.ZRN"));
    // The sink holds a reference to the local list of warnings, so the former one must be back
    // before the test returns.
    platform::SetLogSink(std::move(previous));
    EXPECT_FALSE(warnings.empty());
}

TEST_F(PathResolverTest, WritePathsKeepTheGivenNameInAnExistingFolder) {
    platform::ResolvedPath result = Resolver().ResolveForWrite("RESSYSTEM\\New.mco");
    ASSERT_TRUE(result);
    EXPECT_EQ(result.path, Real("ressystem/New.mco"));
    // The name exists in another case, so the answer is the existing file and not a second one
    // beside it.
    result = Resolver().ResolveForWrite("ressystem\\iteminfo.zrn");
    EXPECT_EQ(result.path, Real("ressystem/ITEMINFO.ZRN"));
    EXPECT_EQ(Resolver().ResolveForWrite("NoFolder\\x.mco").error, platform::PathError::NotFound);
    // Nothing is left after the drive to name a file.
    EXPECT_EQ(Resolver().ResolveForWrite("c:\\").error, platform::PathError::Invalid);
}

TEST_F(PathResolverTest, AbsolutePathsAreMatchedButNotConfined) {
    const std::string asked = (m_root / "RESSYSTEM" / "itemInfo.zrn").string();
    const platform::ResolvedPath result = Resolver().Resolve(asked);
    ASSERT_TRUE(result);
    EXPECT_EQ(result.path, Real("ressystem/ITEMINFO.ZRN"));
    EXPECT_TRUE(Resolver().Resolve("/"));
}

TEST_F(PathResolverTest, DataRootComesFromTheEnvironmentUntilSet) {
    // The last argument lets the value replace one already in the environment.
    ASSERT_EQ(::setenv("CLIENT_DATA_DIR", m_root.c_str(), 1), 0);
    platform::PathResolver fresh;
    EXPECT_EQ(fresh.DataRoot(), m_root.string());
    fresh.SetDataRoot("/somewhere/else/");
    // The trailing slash is dropped.
    EXPECT_EQ(fresh.DataRoot(), "/somewhere/else");
    ::unsetenv("CLIENT_DATA_DIR");
}

// A root given relative to the working folder (as `make run` gives it) is kept absolute:
// a found path handed back to the resolver (a folder listing's files, opened in turn)
// finds the same file instead of being joined to the root a second time.
TEST_F(PathResolverTest, ARelativeRootAnswersPathsThatResolveAgain) {
    // From a working folder /a/b this gives something like ../../tmp/resolver_..., so the root
    // itself may begin with "..".
    const fs::path relative = fs::relative(m_root, fs::current_path());
    ASSERT_TRUE(relative.is_relative()) << relative;
    for (const bool fromEnvironment : {false, true}) {
        platform::PathResolver fresh;
        if (fromEnvironment) {
            ASSERT_EQ(::setenv("CLIENT_DATA_DIR", relative.c_str(), 1), 0);
        } else {
            fresh.SetDataRoot(relative.string() + "/");
        }
        EXPECT_TRUE(fs::path(fresh.DataRoot()).is_absolute()) << fresh.DataRoot();
        // Compares the folders themselves and not their spelling, which may differ for the same
        // place.
        EXPECT_TRUE(fs::equivalent(fresh.DataRoot(), m_root)) << fresh.DataRoot();
        const platform::ResolvedPath found = fresh.Resolve("ResSystem\\ItemInfo.zrn");
        ASSERT_TRUE(found) << fromEnvironment;
        EXPECT_TRUE(fs::equivalent(found.path, Real("ressystem/ITEMINFO.ZRN"))) << found.path;
        const platform::ResolvedPath again = fresh.Resolve(found.path);
        ASSERT_TRUE(again) << fromEnvironment;
        // Here the text must match exactly: resolving a found path changes nothing more.
        EXPECT_EQ(again.path, found.path);
        ::unsetenv("CLIENT_DATA_DIR");
    }
}

} // namespace
