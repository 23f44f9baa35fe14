/*
 * Checks splitting a path into drive, folder, name and extension, joining it again, and listing
 * the places to look for a file. The split table sends a string through Split and back through
 * Merge, so the two must undo each other on these inputs. The search tests set both paths and
 * drain the candidates in a loop, which moves a position kept in the search object until Reset.
 */
#include "engine/core/NiPath.h"
#include "engine/core/NiSearchPath.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(NiPath, SplitsWithBothSeparatorsAndMergesBack) {
    struct Case {
        const char* path;
        const char* drive;
        const char* directory;
        const char* name;
        const char* extension;
    };
    const Case cases[] = {
        {"c:\\data\\x.nif", "c:", "\\data\\", "x", ".nif"},
        {"a\\b.nif", "", "a\\", "b", ".nif"},
        {"ResSystem/sub\\Item.Info.zrn", "", "ResSystem/sub\\", "Item.Info", ".zrn"},
        {"dir.ext\\name", "", "dir.ext\\", "name", ""},
        {"name.", "", "", "name", "."},
        {".hidden", "", "", "", ".hidden"},
        {"D:file.txt", "D:", "", "file", ".txt"},
        {"\\\\server\\", "", "\\\\server\\", "", ""},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        NiPath path;
        // Split has to clear a leftover sub-folder; otherwise Merge would put "stale" before the
        // name and the round trip would fail.
        path.m_kSubFolder = "stale";
        path.Split(c.path);
        EXPECT_EQ(path.m_kDrive, c.drive) << c.path;
        EXPECT_EQ(path.m_kDirectory, c.directory) << c.path;
        EXPECT_EQ(path.m_kFileName, c.name) << c.path;
        EXPECT_EQ(path.m_kExtension, c.extension) << c.path;
        EXPECT_EQ(path.m_kSubFolder, "") << c.path;
        EXPECT_EQ(path.Merge(), c.path) << c.path;
    }
}

TEST(NiPath, MergeAddsSeparatorsDotsAndTheSubFolder) {
    struct Case {
        NiPath parts;
        const char* merged;
    };
    // The parts are drive, folder, name, extension and sub-folder. Missing separators are added
    // but present ones are not doubled: "data/" with sub-folder "a" gives "data/a\b".
    const Case cases[] = {
        {{"c", "data", "x", "nif", ""}, "c:data\\x.nif"},
        {{"", "data/", "x", ".nif", ""}, "data/x.nif"},
        {{"", "c:\\data\\", "b", ".nif", "a\\"}, "c:\\data\\a\\b.nif"},
        {{"", "c:\\data", "b", ".nif", "a"}, "c:\\data\\a\\b.nif"},
        {{"", "data/", "b", "", "a"}, "data/a\\b"},
        {{"", "", "b", ".nif", "a"}, "a\\b.nif"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.parts.Merge(), c.merged);
    }
}

std::vector<std::string> AllCandidates(NiSearchPath& search) {
    std::vector<std::string> candidates;
    std::string out = "untouched";
    while (search.GetNextSearchPath(out)) {
        candidates.push_back(out);
        // Ends a search that would not stop by itself, so it fails as a wrong list and not as a
        // hang.
        if (candidates.size() > 10) {
            break;
        }
    }
    // The call that returns false must leave the string as it was.
    EXPECT_EQ(out, candidates.empty() ? "untouched" : candidates.back());
    return candidates;
}

TEST(NiSearchPath, YieldsFourCandidatesThenStopsUntilReset) {
    NiSearchPath search;
    search.SetFilePath("a\\b.nif");
    search.SetReferencePath("c:\\data\\x.nif");
    EXPECT_EQ(search.GetReferencePath(), "c:\\data\\");
    // The order is the path as given, its bare name, then the same two behind the reference
    // folder.
    const std::vector<std::string> expected = {"a\\b.nif", "b.nif", "c:\\data\\a\\b.nif",
                                               "c:\\data\\b.nif"};
    EXPECT_EQ(AllCandidates(search), expected);
    std::string out;
    EXPECT_FALSE(search.GetNextSearchPath(out));
    search.Reset();
    EXPECT_EQ(AllCandidates(search), expected);
}

TEST(NiSearchPath, WithoutAReferenceFolderAndWithoutAFolder) {
    NiSearchPath search;
    search.SetFilePath("textures/wall.dds");
    // A null reference counts as no folder, so the last two candidates repeat the first two;
    // repeats are not filtered out.
    search.SetReferencePath(nullptr);
    EXPECT_EQ(AllCandidates(search), (std::vector<std::string>{"textures/wall.dds", "wall.dds",
                                                               "textures/wall.dds", "wall.dds"}));

    NiSearchPath bare;
    bare.SetFilePath("wall.dds");
    bare.SetReferencePath("maps/field/scene.nif");
    EXPECT_EQ(AllCandidates(bare),
              (std::vector<std::string>{"wall.dds", "wall.dds", "maps/field/wall.dds",
                                        "maps/field/wall.dds"}));
    bare.SetReferencePath("");
    EXPECT_EQ(bare.GetReferencePath(), "");
}

} // namespace
