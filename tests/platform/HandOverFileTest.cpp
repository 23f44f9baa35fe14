/*
 * Checks the taking of a file that another program leaves in the runtime folder, against real
 * files there. The fixture writes a file with chosen bytes and mode, a test takes it by name with
 * a size limit, and the result, the bytes handed back and what is left on disk are compared. A
 * taken file is gone afterwards and a refused one stays, so the order of the takes within a test
 * matters.
 */
#include "platform/HandOverFile.h"

#include "platform/UserFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr fs::perms kHandOverPrivate = fs::perms::owner_read | fs::perms::owner_write;

class HandOverFileTest : public ::testing::Test {
protected:
    // The names here must cover what the tests create in the shared runtime folder. The error code
    // overload keeps a name that was not created from throwing, and a link is removed itself, not
    // its target.
    void TearDown() override {
        for (const char* name : {"a.txt", "link.txt", "folder", "big.txt"}) {
            std::error_code error;
            fs::remove_all(platform::RuntimeFolder() + name, error);
        }
    }
    static std::string Path(const std::string& name) { return platform::RuntimeFolder() + name; }
    static void Write(const std::string& name, const std::string& bytes,
                      fs::perms mode = kHandOverPrivate) {
        // The unnamed stream is closed at the end of this statement, so the bytes are on disk
        // before the mode changes. A mode such as 0400 set earlier would stop the write.
        std::ofstream(Path(name), std::ios::binary | std::ios::trunc) << bytes;
        fs::permissions(Path(name), mode);
    }
};

} // namespace

TEST_F(HandOverFileTest, APrivateFileIsTakenOnceAndOthersAreLeftAlone) {
    struct Case {
        const char* m_pcWhat;
        fs::perms m_eMode;
        platform::HandOverResult m_eResult;
    };
    const Case cases[] = {
        {"mode 0600", kHandOverPrivate, platform::HandOverResult::Taken},
        {"mode 0644", kHandOverPrivate | fs::perms::group_read | fs::perms::others_read,
         platform::HandOverResult::Refused},
        {"mode 0400", fs::perms::owner_read, platform::HandOverResult::Refused},
        {"mode 0700", fs::perms::owner_all, platform::HandOverResult::Refused},
        {"mode 0660", kHandOverPrivate | fs::perms::group_write, platform::HandOverResult::Refused},
    };
    for (const Case& c : cases) {
        Write("a.txt", "payload", c.m_eMode);
        // A marker rather than an empty string, so that a refusal that touched the output would
        // show.
        std::string bytes = "before";
        EXPECT_EQ(platform::TakeHandOverFile("a.txt", 100, bytes), c.m_eResult) << c.m_pcWhat;
        const bool taken = c.m_eResult == platform::HandOverResult::Taken;
        EXPECT_EQ(bytes, taken ? "payload" : "before") << c.m_pcWhat;
        EXPECT_EQ(fs::exists(Path("a.txt")), !taken) << c.m_pcWhat;
        // The second take proves the first one's effect: a taken file is now missing, a refused
        // one is refused again for the same reason.
        EXPECT_EQ(platform::TakeHandOverFile("a.txt", 100, bytes),
                  taken ? platform::HandOverResult::Missing : c.m_eResult)
            << c.m_pcWhat;
        fs::remove(Path("a.txt"));
    }
}

TEST_F(HandOverFileTest, LinksFoldersLargeFilesAndNamesOutsideAreNotRead) {
    std::string bytes;
    Write("a.txt", "secret");
    fs::create_symlink(Path("a.txt"), Path("link.txt"));
    EXPECT_EQ(platform::TakeHandOverFile("link.txt", 100, bytes),
              platform::HandOverResult::Refused);
    EXPECT_TRUE(fs::exists(Path("a.txt")));
    EXPECT_TRUE(fs::is_symlink(Path("link.txt")));

    fs::create_directory(Path("folder"));
    // The folder gets the mode of a private file, so its mode cannot be the reason for the
    // refusal.
    fs::permissions(Path("folder"), kHandOverPrivate);
    EXPECT_EQ(platform::TakeHandOverFile("folder", 100, bytes), platform::HandOverResult::Refused);

    // One byte over the limit of 100 passed below.
    Write("big.txt", std::string(101, 'b'));
    EXPECT_EQ(platform::TakeHandOverFile("big.txt", 100, bytes),
              platform::HandOverResult::TooLarge);
    EXPECT_FALSE(fs::exists(Path("big.txt"))) << "a hand-over file too large is not kept";
    EXPECT_TRUE(bytes.empty());

    for (const char* name : {"", ".", "..", "folder/..", "../lodestar"}) {
        EXPECT_EQ(platform::TakeHandOverFile(name, 100, bytes), platform::HandOverResult::Refused)
            << '"' << name << '"';
    }
    EXPECT_EQ(platform::TakeHandOverFile("missing.txt", 100, bytes),
              platform::HandOverResult::Missing);
    // A full path into the runtime folder is the same file.
    EXPECT_EQ(platform::TakeHandOverFile(Path("a.txt"), 100, bytes),
              platform::HandOverResult::Taken);
    EXPECT_EQ(bytes, "secret");
}
