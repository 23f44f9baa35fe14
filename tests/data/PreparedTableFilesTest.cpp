// Table files read ahead: a load that takes the prepared bytes ends exactly as a load
// that reads the file itself (rows, header, digest, check-list entry, refusal), for plain,
// scrambled and damaged files; files that could not be read are not prepared, and a
// prepared file serves one load only.

#include "data/PreparedTableFiles.h"
#include "data/CDataReader.h"
#include "data/DataSettings.h"
#include "data/ZrnFormat.h"
#include "tests/data/DataTestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Installs a prepared set for the loads of one scope.
class PreparedFilesInUse {
public:
    explicit PreparedFilesInUse(PreparedTableFiles& files)
        : m_pkPrevious(CDataReader::SetPreparedFiles(&files)) {}
    ~PreparedFilesInUse() { CDataReader::SetPreparedFiles(m_pkPrevious); }
    PreparedFilesInUse(const PreparedFilesInUse&) = delete;
    PreparedFilesInUse& operator=(const PreparedFilesInUse&) = delete;

private:
    PreparedTableFiles* m_pkPrevious;
};

// What a load leaves for the program to see.
struct LoadOutcome {
    bool m_bLoaded = false;
    std::uint32_t m_uiTableId = 0;
    std::vector<std::vector<std::uint8_t>> m_kRows;
    std::string m_kDigest;
    std::uint32_t m_uiRegistrations = 0;
    std::string m_kListedDigest; // entry 0 of the check list ("iteminfo.zrn")

    bool operator==(const LoadOutcome&) const = default;
};

LoadOutcome LoadOnce(const std::string& path) {
    DataFileCheckList::Instance().Reset();
    CDataReader reader;
    LoadOutcome outcome;
    outcome.m_bLoaded = reader.Load(path);
    outcome.m_uiTableId = reader.GetTableId();
    for (std::uint32_t i = 0; i < reader.GetRowCount(); ++i) {
        const DataRow row = reader.GetRow(i);
        const auto* bytes = static_cast<const std::uint8_t*>(row.Data());
        outcome.m_kRows.emplace_back(bytes, bytes + row.Size());
    }
    outcome.m_kDigest = std::string(reader.GetDigest());
    outcome.m_uiRegistrations = DataFileCheckList::Instance().GetRegistrationCount();
    outcome.m_kListedDigest = std::string(DataFileCheckList::Instance().GetDigest(0), 32);
    return outcome;
}

void Scramble(std::vector<std::uint8_t>& file) {
    file[zrn::kScrambleFlagOffset] = 1;
    zrn::ScrambleBody(file.data() + zrn::kBodyOffset, file.size() - zrn::kBodyOffset,
                      DataSettings::ZrnBodyKey());
}

class PreparedTableFilesTest : public ::testing::Test {
protected:
    DataTestRoot m_kRoot;
};

TEST_F(PreparedTableFilesTest, APreparedLoadEndsAsAPlainLoadDoes) {
    const std::vector<std::uint8_t> plain = MakeIdTable(19303, {1, 2, 3, 500}, 300).Build();
    std::vector<std::uint8_t> scrambled = plain;
    Scramble(scrambled);
    std::vector<std::uint8_t> tooManyRows = plain;
    tooManyRows[zrn::kRowCountOffset] = 9;
    std::vector<std::uint8_t> scrambledCut = scrambled;
    scrambledCut.pop_back();
    const struct {
        const char* m_pcWhat;
        std::vector<std::uint8_t> m_kFile;
    } cases[] = {
        {"plain", plain},
        {"scrambled", scrambled},
        {"more rows than the file holds", tooManyRows},
        {"scrambled and cut inside the last row", scrambledCut},
        {"shorter than the header", {1, 2, 3}},
    };
    // The check list's first entry, so that its registration shows.
    const std::string path = "ResSystem\\ItemInfo.zrn";
    for (const auto& c : cases) {
        m_kRoot.WriteBytes("ResSystem/ItemInfo.zrn", c.m_kFile);
        const LoadOutcome expected = LoadOnce(path);

        PreparedTableFiles files;
        const std::vector<std::string> paths = {path};
        files.Prepare(paths);
        ASSERT_EQ(files.GetCount(), 1u) << c.m_pcWhat;
        // The file changes on disk after it was prepared: the load must take the
        // prepared bytes, not read the file again.
        m_kRoot.WriteBytes("ResSystem/ItemInfo.zrn", MakeIdTable(7, {9}).Build());
        const PreparedFilesInUse inUse(files);
        EXPECT_EQ(LoadOnce(path), expected) << c.m_pcWhat;
        EXPECT_EQ(files.GetCount(), 0u) << c.m_pcWhat << ": taken by its load";
    }
}

TEST_F(PreparedTableFilesTest, FilesThatCannotBeReadAreLeftToTheirLoads) {
    m_kRoot.WriteBytes("ResSystem/Empty.zrn", {});
    m_kRoot.Write("ResSystem/Rows.zrn", MakeIdTable(386, {7, 8}));
    const std::string tooLong = "ResSystem\\" + std::string(114, 'x') + ".zrn";
    PreparedTableFiles files;
    const std::vector<std::string> paths = {
        "ResSystem\\Missing.zrn", "ResSystem\\Empty.zrn", tooLong, "",
        "ResSystem\\Rows.zrn",    "ResSystem\\Rows.zrn"};
    files.Prepare(paths);
    EXPECT_EQ(files.GetCount(), 1u) << "only the readable file, once";
    EXPECT_EQ(files.Take("ResSystem\\Missing.zrn"), nullptr);
    EXPECT_EQ(files.Take("ResSystem\\Empty.zrn"), nullptr);

    // Each of them still fails at its own load, the way it does without a prepared set.
    const PreparedFilesInUse inUse(files);
    CDataReader reader;
    ASSERT_TRUE(reader.Load("ResSystem\\Rows.zrn"));
    EXPECT_FALSE(reader.Load("ResSystem\\Empty.zrn"));
    EXPECT_EQ(reader.GetBufferCapacity(), 0u);
    EXPECT_FALSE(reader.Load("ResSystem\\Missing.zrn"));
    EXPECT_FALSE(reader.Load(tooLong));
}

TEST_F(PreparedTableFilesTest, APreparedFileServesOneLoadAndTheFileSourceComesFirst) {
    m_kRoot.Write("ResSystem/Rows.zrn", MakeIdTable(386, {7, 8}));
    PreparedTableFiles files;
    const std::vector<std::string> paths = {"ResSystem\\Rows.zrn"};
    files.Prepare(paths);
    m_kRoot.Write("ResSystem/Rows.zrn", MakeIdTable(387, {9}));
    const PreparedFilesInUse inUse(files);

    // A test's file source still answers before the prepared set, which keeps its file.
    static const std::vector<std::uint8_t> held = MakeIdTable(388, {1, 2, 3}).Build();
    const CDataReader::FileSource previous = CDataReader::SetFileSource(
        [](std::string_view) -> const std::vector<std::uint8_t>* { return &held; });
    CDataReader reader;
    ASSERT_TRUE(reader.Load("ResSystem\\Rows.zrn"));
    EXPECT_EQ(reader.GetTableId(), 388u);
    CDataReader::SetFileSource(previous);
    EXPECT_EQ(files.GetCount(), 1u);

    ASSERT_TRUE(reader.Load("ResSystem\\Rows.zrn"));
    EXPECT_EQ(reader.GetTableId(), 386u) << "the prepared bytes";
    EXPECT_EQ(reader.GetRowCount(), 2u);
    ASSERT_TRUE(reader.Load("ResSystem\\Rows.zrn"));
    EXPECT_EQ(reader.GetTableId(), 387u) << "a second load reads the file";
}

} // namespace
