// Compiled HLSL programs kept between runs: an entry answers only the exact program it
// was made for, a damaged entry is ignored, and a compile through the cache gives the
// same tokens as one without.

#include "platform/HlslCompiler.h"
#include "platform/HlslProgramCache.h"
#include "tests/support/TestTempFolder.h"

#include <gtest/gtest.h>

#include <gnu/libc-version.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kHlslCacheFixture = R"(float4 Tint;
float4 main(float4 color : COLOR0) : COLOR0 { return color * Tint; }
)";

std::vector<std::filesystem::path> HlslCacheEntries(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> entries;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        entries.push_back(entry.path());
    }
    return entries;
}

TEST(HlslProgramCacheTest, ARecordAnswersOnlyTheProgramItWasMadeFor) {
    const std::vector<std::uint32_t> tokens = {0xFFFF0200u, 7u, 0x0000FFFFu};
    const std::vector<std::uint8_t> record =
        platform::HlslProgramCache::WriteRecord("build", "source", "main", "ps_2_0", tokens);
    std::vector<std::uint32_t> read;
    ASSERT_TRUE(platform::HlslProgramCache::ReadRecord(record, "build", "source", "main",
                                                       "ps_2_0", read));
    EXPECT_EQ(read, tokens);

    const struct {
        const char* m_pcBuild;
        const char* m_pcSource;
        const char* m_pcEntry;
        const char* m_pcProfile;
    } kOthers[] = {
        {"other", "source", "main", "ps_2_0"},
        {"build", "sourcf", "main", "ps_2_0"},
        {"build", "source ", "main", "ps_2_0"},
        {"build", "source", "Main", "ps_2_0"},
        {"build", "source", "main", "ps_3_0"},
        // The same bytes split differently between the fields.
        {"build", "sourcemain", "", "ps_2_0"},
    };
    for (const auto& other : kOthers) {
        read.clear();
        EXPECT_FALSE(platform::HlslProgramCache::ReadRecord(
            record, other.m_pcBuild, other.m_pcSource, other.m_pcEntry, other.m_pcProfile, read))
            << other.m_pcBuild << "/" << other.m_pcSource << "/" << other.m_pcEntry << "/"
            << other.m_pcProfile;
        EXPECT_TRUE(read.empty());
    }

    // Every shortened record, a longer one and damaged counts are refused.
    for (std::size_t size = 0; size < record.size(); ++size) {
        const std::vector<std::uint8_t> cut(record.begin(), record.begin() + size);
        EXPECT_FALSE(platform::HlslProgramCache::ReadRecord(cut, "build", "source", "main",
                                                            "ps_2_0", read))
            << size;
    }
    std::vector<std::uint8_t> longer = record;
    longer.push_back(0);
    EXPECT_FALSE(platform::HlslProgramCache::ReadRecord(longer, "build", "source", "main",
                                                        "ps_2_0", read));
    for (const std::size_t at : {std::size_t{0}, std::size_t{4}, std::size_t{8},
                                 record.size() - 4 * tokens.size() - 4}) {
        std::vector<std::uint8_t> damaged = record;
        damaged[at] ^= 0x40;
        EXPECT_FALSE(platform::HlslProgramCache::ReadRecord(damaged, "build", "source", "main",
                                                            "ps_2_0", read))
            << at;
    }
}

TEST(HlslProgramCacheTest, KeptProgramsAreFoundAndDamagedEntriesIgnored) {
    ASSERT_FALSE(platform::HlslProgramCache::CompilerBuild().empty());
    const TestTempFolder folder("hlsl_cache");
    const std::filesystem::path entries = folder.Path() / "hlsl";
    const platform::HlslProgramCache cache(entries.string());
    const std::vector<std::uint32_t> tokens = {0xFFFF0200u, 1u, 2u, 0x0000FFFFu};
    std::vector<std::uint32_t> read;
    EXPECT_FALSE(cache.Find(kHlslCacheFixture, "main", "ps_2_0", read));
    cache.Keep(kHlslCacheFixture, "main", "ps_2_0", tokens);
    ASSERT_TRUE(cache.Find(kHlslCacheFixture, "main", "ps_2_0", read));
    EXPECT_EQ(read, tokens);
    EXPECT_FALSE(cache.Find(kHlslCacheFixture, "other", "ps_2_0", read));

    const std::vector<std::filesystem::path> kept = HlslCacheEntries(entries);
    ASSERT_EQ(kept.size(), 1u);
    std::ofstream(kept[0], std::ios::binary | std::ios::trunc) << "not a record";
    EXPECT_FALSE(cache.Find(kHlslCacheFixture, "main", "ps_2_0", read));
    // Kept again over the damaged entry.
    cache.Keep(kHlslCacheFixture, "main", "ps_2_0", tokens);
    EXPECT_TRUE(cache.Find(kHlslCacheFixture, "main", "ps_2_0", read));

    // Without a folder nothing is kept or found.
    const platform::HlslProgramCache none{std::string()};
    none.Keep(kHlslCacheFixture, "main", "ps_2_0", tokens);
    EXPECT_FALSE(none.Find(kHlslCacheFixture, "main", "ps_2_0", read));
}

// The user's cache answers a second compile with the first one's tokens; failures leave
// nothing behind and are reported every time.
TEST(HlslProgramCacheTest, CompilesThroughTheUserCacheGiveTheSameTokens) {
    const std::string source = std::string(kHlslCacheFixture) + "// cache test\n";
    std::vector<std::uint32_t> first;
    std::vector<std::uint32_t> second;
    std::string errors;
    ASSERT_TRUE(platform::CompileHlsl(source.c_str(), source.size(), "main", "ps_2_0", first,
                                      errors))
        << errors;
    ASSERT_TRUE(platform::CompileHlsl(source.c_str(), source.size(), "main", "ps_2_0", second,
                                      errors));
    EXPECT_EQ(first, second);

    const std::string bad = "float4 main() : COLOR0 { return missing; }\n";
    for (int round = 0; round < 2; ++round) {
        std::vector<std::uint32_t> tokens = {1u};
        errors.clear();
        EXPECT_FALSE(platform::CompileHlsl(bad.c_str(), bad.size(), "main", "ps_2_0", tokens,
                                           errors));
        EXPECT_TRUE(tokens.empty());
        EXPECT_NE(errors.find("missing"), std::string::npos) << errors;
    }
}

} // namespace

namespace {

// One ELF note: header, name and description, each padded to four bytes.
void PutNote(std::vector<std::uint8_t>& out, std::uint32_t type, const std::string& name,
             const std::vector<std::uint8_t>& desc) {
    constexpr std::size_t pad = 4;
    const auto put32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    put32(static_cast<std::uint32_t>(name.size() + 1));
    put32(static_cast<std::uint32_t>(desc.size()));
    put32(type);
    const auto padTo = [&out](std::size_t start) {
        while ((out.size() - start) % pad != 0) {
            out.push_back(0);
        }
    };
    std::size_t start = out.size();
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
    padTo(start);
    start = out.size();
    out.insert(out.end(), desc.begin(), desc.end());
    padTo(start);
}

} // namespace

// The build id is found after other notes (a property note as one linker puts it in the
// same segment, the ABI tag); a segment without one, or cut short, gives none (and the
// cache then keeps nothing).
TEST(HlslProgramCacheTest, BuildIdIsFoundAmongOtherNotes) {
    constexpr std::uint32_t kBuildId = 3;
    constexpr std::uint32_t kAbiTag = 1;
    constexpr std::uint32_t kProperty = 5;
    const std::vector<std::uint8_t> id = {0xde, 0xad, 0xbe, 0xef, 0x01};
    struct Case {
        const char* m_pcName;
        bool m_bProperty;
        bool m_bAbiTag;
        bool m_bBuildId;
        std::size_t m_uiCut; // bytes dropped from the end
        const char* m_pcExpected;
    };
    const Case cases[] = {
        {"build id alone", false, false, true, 0, "deadbeef01"},
        {"after the ABI tag", false, true, true, 0, "deadbeef01"},
        {"after a property note", true, false, true, 0, "deadbeef01"},
        {"after both", true, true, true, 0, "deadbeef01"},
        {"property note only", true, false, false, 0, ""},
        {"ABI tag only", false, true, false, 0, ""},
        {"build id cut short", false, true, true, 3, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> notes;
        if (c.m_bProperty) {
            // x86 feature bits: type, size 4, value, padding to eight.
            PutNote(notes, kProperty, "GNU", {2, 0, 0, 0xc0, 4, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0});
        }
        if (c.m_bAbiTag) {
            PutNote(notes, kAbiTag, "GNU", {0, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0});
        }
        if (c.m_bBuildId) {
            PutNote(notes, kBuildId, "GNU", id);
        }
        notes.resize(notes.size() - c.m_uiCut);
        EXPECT_EQ(platform::HlslProgramCache::BuildIdInNotes(notes.data(), notes.size()),
                  c.m_pcExpected)
            << c.m_pcName;
    }
}

// The C library, like the client, is linked with its property note in a segment of its
// own before the build id's: the id is found all the same.
TEST(HlslProgramCacheTest, BuildIdOfALibraryWithSeveralNoteSegments) {
    const std::string id =
        platform::HlslProgramCache::BuildIdOf(reinterpret_cast<const void*>(&gnu_get_libc_version));
    EXPECT_EQ(id.size(), 40u) << id;
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
}
