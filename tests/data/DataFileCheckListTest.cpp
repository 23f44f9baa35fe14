/*
 * Checks the fixed list of 49 data file names, which holds a digest for each listed file once it
 * has been registered. A path is matched by its components, the digest is stored under the
 * matching entry, and a running count limits how many registrations of listed files are accepted.
 * Most tests use a list of their own; the last one goes through CDataReader, which registers each
 * loaded file with the shared instance and fails the load when the registration is refused.
 */
#include "data/DataFileCheckList.h"

#include "data/CDataReader.h"
#include "tests/data/DataTestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kDigestA(32, 'a');
// Has the required 32 characters but differs from kDigestA, so a replaced digest can be told from
// a kept one.
const std::string kDigestB = "0123456789abcdef0123456789abcdef";

TEST(DataFileCheckList, NamesAreTheListedFilesLowerCased) {
    DataFileCheckList list;
    EXPECT_STREQ(list.GetName(0), "abstate.zrn");
    EXPECT_STREQ(list.GetName(8), "iteminfo.zrn");
    EXPECT_STREQ(list.GetName(20), "minihousefurnitureobjeffect.zrn");
    EXPECT_STREQ(list.GetName(48), "chargeddeletablebuff.zrn");
    EXPECT_EQ(list.GetName(49), nullptr);
    EXPECT_EQ(list.GetDigest(49), nullptr);
    // An entry never registered holds 32 zero bytes. The explicit length is needed because a
    // string built from the pointer alone would stop at the first of them.
    EXPECT_EQ(std::string(list.GetDigest(48), 32), std::string(32, '\0'));
    EXPECT_EQ(list.GetRegistrationCount(), 0u);
}

TEST(DataFileCheckList, MatchesAnyComponentRegardlessOfCaseAndSeparator) {
    // A whole component has to match, whichever separator is used: a prefix as in MyItemInfo.zrn
    // or a suffix as in .bak is not enough. Unlisted paths are accepted too but leave the count at
    // 0.
    const struct {
        const char* path;
        int entry; // -1: not listed
    } cases[] = {
        {"ResSystem\\ItemInfo.zrn", 8},
        {"RESSYSTEM/ITEMINFO.ZRN", 8},
        {"/opt/game//ResSystem\\iteminfo.zrn", 8},
        {"ItemInfo.zrn", 8},
        {"ResSystem\\SubAbState.zrn", 16},
        {"ResSystem\\ItemInfo.zrn.bak", -1},
        {"ResSystem\\MyItemInfo.zrn", -1},
        {"ResSystem\\TextData.zrn", -1},
    };
    for (const auto& c : cases) {
        // A new list for each case, so the count can only be 0 or 1.
        DataFileCheckList list;
        EXPECT_TRUE(list.Register(c.path, kDigestA)) << c.path;
        for (std::uint32_t n = 0; n < DataFileCheckList::kEntryCount; ++n) {
            EXPECT_EQ(list.IsRegistered(n), static_cast<int>(n) == c.entry) << c.path << " " << n;
        }
        EXPECT_EQ(list.GetRegistrationCount(), c.entry >= 0 ? 1u : 0u) << c.path;
        if (c.entry >= 0) {
            EXPECT_EQ(std::string(list.GetDigest(c.entry), 32), kDigestA);
        }
    }
}

TEST(DataFileCheckList, ReRegistrationReplacesAndCountsAgainUntilTheLimit) {
    DataFileCheckList list;
    ASSERT_TRUE(list.Register("ResSystem\\MapInfo.zrn", kDigestA));
    ASSERT_TRUE(list.Register("ResSystem\\MapInfo.zrn", kDigestB));
    // The newer digest replaces the old one, yet the count is 2: it counts registrations, not
    // distinct files.
    EXPECT_EQ(std::string(list.GetDigest(9), 32), kDigestB);
    EXPECT_EQ(list.GetRegistrationCount(), 2u);
    // Registrations 3 to 50 still pass; once the count exceeds 49 they are refused.
    for (int i = 2; i < 50; ++i) {
        // The limit is tested before counting. At a count of 49 one more passes and makes 50; from
        // then on listed files are refused.
        ASSERT_TRUE(list.Register("MobInfo.zrn", kDigestA)) << i;
    }
    EXPECT_EQ(list.GetRegistrationCount(), 50u);
    EXPECT_FALSE(list.Register("MobInfo.zrn", kDigestB));
    // The refused call must leave the earlier digest in place.
    EXPECT_EQ(std::string(list.GetDigest(13), 32), kDigestA);
    EXPECT_TRUE(list.Register("NotListed.zrn", kDigestB)) << "unlisted files always pass";
}

TEST(DataFileCheckList, RefusesOverlongPathsAndMalformedDigests) {
    DataFileCheckList list;
    // The path has 120 + 13 = 133 characters. It is refused for its length even though its last
    // component is a listed name.
    EXPECT_FALSE(list.Register(std::string(120, 'x') + "/ItemInfo.zrn", kDigestA));
    EXPECT_FALSE(list.Register("ItemInfo.zrn", "abc"));
    EXPECT_EQ(list.GetRegistrationCount(), 0u);
}

TEST(DataFileCheckList, ReaderRecordsDigestsOfListedFiles) {
    DataTestRoot root;
    // The reader registers with this shared instance, so the counts below hold only if nothing was
    // registered in it earlier in the process.
    DataFileCheckList& list = DataFileCheckList::Instance();
    root.Write("ResSystem/ItemInfo.zrn", MakeIdTable(19303, {1, 2}));
    root.Write("ResSystem/Other.zrn", MakeIdTable(5, {1}));

    CDataReader reader;
    ASSERT_TRUE(reader.Load("ResSystem\\Other.zrn"));
    EXPECT_EQ(list.GetRegistrationCount(), 0u);
    // The file was written under mixed-case names; the load finds it in upper case as well, and
    // the digest still lands in entry 8.
    ASSERT_TRUE(reader.Load("RESSYSTEM/ITEMINFO.ZRN"));
    EXPECT_EQ(std::string(list.GetDigest(8), 32), std::string(reader.GetDigest()));
    // Loading the same file again counts again, just like a direct registration.
    ASSERT_TRUE(reader.Load("ResSystem\\ItemInfo.zrn"));
    EXPECT_EQ(list.GetRegistrationCount(), 2u);
    // The neighbouring entry stays zero, so the digest went to its own entry only.
    EXPECT_EQ(std::string(list.GetDigest(9), 32), std::string(32, '\0'));

    // Past the limit the load fails, although the rows are in place.
    for (int i = 2; i < 50; ++i) {
        // Two loads have counted already, so these 48 registrations bring the count to 50.
        ASSERT_TRUE(list.Register("ItemInfo.zrn", kDigestA));
    }
    // The rows are read before the digest is registered. A caller has to go by the result, because
    // the row count is 2 even after this failure.
    EXPECT_FALSE(reader.Load("ResSystem\\ItemInfo.zrn"));
    EXPECT_EQ(reader.GetRowCount(), 2u);
}

} // namespace
