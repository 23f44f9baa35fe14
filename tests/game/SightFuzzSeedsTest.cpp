// The seeds of the sight_messages fuzz target (fuzz/corpus/sight_messages), made by the
// message builders of the sight tests: one or two of every kind of body the departments
// 4, 6 and 7 read, and a few cut short. With SIGHT_FUZZ_SEED_DIR set the seeds are
// written there instead of compared.

#include "tests/game/SightTestSupport.h"
#include "tests/support/TestVariable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// The name is also the file name in the corpus, so renaming a seed means renaming its file.
struct SightSeed {
    std::string m_kName;
    std::vector<std::uint8_t> m_kBytes;
};

// The target's input: the department's pick (4, 6, 7 -> 0, 1, 2), the command, the body.
SightSeed MakeSightSeed(const char* name, std::uint32_t department, std::uint16_t command,
                        const SightBytes& body) {
    // Any department other than 4 and 6 is written as 2, so only 4, 6 and 7 should be passed. The
    // command takes two bytes, low byte first: 4/217 starts with 0, 0xD9, 0.
    SightSeed seed{name, {department == 4 ? std::uint8_t(0) : department == 6 ? std::uint8_t(1)
                                                                                : std::uint8_t(2),
                          static_cast<std::uint8_t>(command),
                          static_cast<std::uint8_t>(command >> 8)}};
    seed.m_kBytes.insert(seed.m_kBytes.end(), body.begin(), body.end());
    return seed;
}

// The bodies are built by the same helpers the sight tests use. A change to a helper or a record
// size therefore changes these bytes, and the corpus files have to be written anew before the
// comparison passes again.
std::vector<SightSeed> MakeSightSeeds() {
    std::vector<SightSeed> seeds;
    // Given an aura value and map mark 0, unlike Bob below, who keeps the defaults, so the player
    // list holds both kinds of record.
    const SightBytes player = BriefPlayer(40, "Ann", 4, 120, 0);
    seeds.push_back(MakeSightSeed("player_7_6", 7, 6, player));
    seeds.push_back(MakeSightSeed("players_7_7", 7, 7, BriefList({player, BriefPlayer(41, "Bob")})));
    SightBytes cut = BriefList({player, BriefPlayer(41, "Bob")});
    // The count byte still says two, but the second record lacks its last byte, so a reader that
    // trusts the count would run past the end.
    cut.pop_back();
    seeds.push_back(MakeSightSeed("players_cut_7_7", 7, 7, cut));
    seeds.push_back(MakeSightSeed("mob_7_8", 7, 8, BriefMob(50, 100, 0)));
    seeds.push_back(MakeSightSeed("mobs_7_9", 7, 9, BriefList({BriefMob(50, 100), BriefMob(51, 101)})));
    seeds.push_back(MakeSightSeed("leave_7_14", 7, 14, {50, 0}));
    seeds.push_back(MakeSightSeed("doors_7_16", 7, 16, BriefList({BriefDoor(60, 0), BriefDoor(61, 3)})));
    seeds.push_back(MakeSightSeed("look_7_2", 7, 2, {40, 0, 10, 0, 17, 0, 0, 0}));
    // Handle 40, the number 2, then two groups of twelve bytes that begin with 7 and 8: 3 + 2 * 12
    // = 27 bytes.
    seeds.push_back(MakeSightSeed("abstates_7_25", 7, 25,
                                  {40, 0, 2, 7, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, //
                                   8, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
    seeds.push_back(MakeSightSeed("remove_6_5", 6, 5, {0xC0, 0x5D})); // 24000
    seeds.push_back(MakeSightSeed("effects_6_5", 6, 5, {0xAC, 0x4C})); // 19500
    // Thirty bytes, all zero except for the character '1' at position 10, so the two link seeds
    // differ in length as well as in content.
    SightBytes other(30, 0);
    other[10] = '1';
    seeds.push_back(MakeSightSeed("link_other_6_10", 6, 10, other));
    seeds.push_back(MakeSightSeed("link_same_6_9", 6, 9, SightBytes(10, 1)));
    seeds.push_back(MakeSightSeed("wingstone_6_21", 6, 21, {0x41, 0x11}));
    seeds.push_back(MakeSightSeed("stats_4_52", 4, 52, {2, 0, 11, 0, 0, 0, 30, 1, 0, 0, 0}));
    // The first byte says 3 with only five bytes behind it, where the seed before says 2 with ten
    // behind it, so this body ends early.
    seeds.push_back(MakeSightSeed("stats_cut_4_53", 4, 53, {3, 0, 11, 0, 0, 0}));
    // Numbers are low byte first here too: 0x2C, 0x01 is 300.
    seeds.push_back(MakeSightSeed("death_4_77", 4, 77, {0x2C, 0x01, 0, 0, 9, 1, 0, 0, 0}));
    seeds.push_back(MakeSightSeed("class_4_90", 4, 90, {40, 0, 4}));
    seeds.push_back(MakeSightSeed("metamorph_4_175", 4, 175, {40, 0, 100, 0, 0x18, 0x03}));
    seeds.push_back(MakeSightSeed("guides_4_217", 4, 217, {3, 0, 42, 200}));
    SightBytes attend(70, 0);
    attend[65] = 4;
    seeds.push_back(MakeSightSeed("attend_4_237", 4, 237, attend));
    return seeds;
}

TEST(SightFuzzSeeds, SeedsMatchTheCorpus) {
    // The variable picks the mode for the whole run. When it is set, files are written and nothing
    // is compared, so a pass then says nothing about the corpus.
    const char* writeTo = std::getenv("SIGHT_FUZZ_SEED_DIR");
    const std::filesystem::path corpus =
        std::filesystem::path(TestVariable("CLIENT_FUZZ_CORPUS")) / "sight_messages";
    for (const SightSeed& seed : MakeSightSeeds()) {
        SCOPED_TRACE(seed.m_kName);
        if (writeTo) {
            // The directory has to exist beforehand, because an ofstream creates the file but no
            // folders. Binary mode keeps bytes of value 10 from being turned into two on Windows.
            std::ofstream out(std::filesystem::path(writeTo) / seed.m_kName, std::ios::binary);
            out.write(reinterpret_cast<const char*>(seed.m_kBytes.data()),
                      static_cast<std::streamsize>(seed.m_kBytes.size()));
            continue;
        }
        std::ifstream file(corpus / seed.m_kName, std::ios::binary);
        // A missing file ends the test at this seed, and the later ones are not looked at; the
        // trace above names the one that stopped it. A difference in content is only an EXPECT, so
        // the loop goes on.
        ASSERT_TRUE(file.good());
        // The stream buffer iterator takes every byte as it is, where a formatted istream_iterator
        // would skip those that look like white space. The extra parentheses keep the line from
        // being read as a function declaration.
        const std::vector<std::uint8_t> stored((std::istreambuf_iterator<char>(file)),
                                               std::istreambuf_iterator<char>());
        EXPECT_EQ(stored, seed.m_kBytes);
    }
}

} // namespace
