// The demo data tree the build writes for the tests (tests/support/DemoDataCopy.h) holds
// exactly what the generator builds: the same files in the same order with the same
// bytes, so a test reading it sees the data it would have built itself.

#include "tests/support/DemoDataCopy.h"
#include "tests/support/TestTempFolder.h"
#include "tools/demodata/DemoData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

TEST(DemoDataTreeTest, TheBuildsTreeHoldsWhatTheGeneratorBuilds) {
    const char* tree = std::getenv("CLIENT_DEMO_TREE");
    ASSERT_NE(tree, nullptr);
    const std::vector<DemoFile> read = ReadDemoDataTree(tree);
    ASSERT_FALSE(read.empty()) << tree << " is missing or unfinished";
    const std::vector<DemoFile> built = BuildDemoData();
    ASSERT_EQ(read.size(), built.size());
    for (std::size_t i = 0; i < built.size(); ++i) {
        ASSERT_EQ(read[i].m_kPath, built[i].m_kPath);
        EXPECT_TRUE(read[i].m_kBytes == built[i].m_kBytes) << built[i].m_kPath;
    }
    EXPECT_EQ(&DemoDataFiles(), &DemoDataFiles());
    EXPECT_EQ(DemoDataFiles().size(), built.size());
}

// An unfinished tree (no completion mark) or none at all reads as empty: the program
// builds the tree itself then.
TEST(DemoDataTreeTest, AnUnfinishedTreeReadsAsNone) {
    const TestTempFolder folder("demo_tree");
    const std::filesystem::path root = folder.Path() / "tree";
    std::filesystem::create_directories(root / "ResSystem");
    { std::ofstream(root / "ResSystem" / "ItemInfo.zrn") << "rows"; }
    EXPECT_TRUE(ReadDemoDataTree(root).empty());
    { std::ofstream(root.string() + ".complete"); }
    const std::vector<DemoFile> read = ReadDemoDataTree(root);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].m_kPath, "ResSystem/ItemInfo.zrn");
    EXPECT_EQ(read[0].m_kBytes, (std::vector<std::uint8_t>{'r', 'o', 'w', 's'}));
    EXPECT_TRUE(ReadDemoDataTree(root / "nowhere").empty());
}

} // namespace
