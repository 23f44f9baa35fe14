// The map-object file: what our writer writes reads back whole in both forms, and every
// fault stops the read in its own section with what came before kept.

#include "world/MapObjectFile.h"

#include "tests/support/TestDataRoot.h"
#include "tools/mapgen/MapObjectWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Section = MapObjectFile::Section;

// Every optional part is present, so the written file has 20 lines in a fixed order, and the fault
// test addresses them by number. Adding a model, name or instance here shifts those numbers.
mapgen::MapObjectSpec FullSpec() {
    mapgen::MapObjectSpec spec;
    spec.m_kSky = "Map\\Rou\\Sky.nif";
    spec.m_kWater = {"Map\\Rou\\Water1.nif", "Map\\Rou\\Water2.nif"};
    spec.m_kGroundObjects = {"Map\\Rou\\Hall.nif", "Map\\Rou\\Bridge.nif"};
    spec.m_kGlobalLight = {0.25f, 0.5f, 0.75f};
    spec.m_fFogDepth = 1234.5f;
    spec.m_kFogColor = {0.1f, 0.2f, 0.3f};
    spec.m_kBackgroundColor = {0.4f, 0.5f, 0.6f};
    spec.m_fFrustum = 50000.0f;
    mapgen::MapObjectPlacement tree;
    tree.m_afTranslation = {100.0f, -200.5f, 3.25f};
    tree.m_afRotation = {0.0f, 0.0f, 0.70710677f, 0.70710677f};
    tree.m_fScale = -2.0f;
    mapgen::MapObjectPlacement rock;
    // Values that decimal text easily spoils: 1e-7 is lost with few decimals, and 16777217 is 2^24
    // + 1, which a float already rounds to 16777216. The sign of -0.0f goes unchecked, since it
    // compares equal to 0.0f.
    rock.m_afTranslation = {1e-7f, 16777217.0f, -0.0f};
    spec.m_kDataObjects = {{"Map\\Rou\\Tree.nif", {tree, rock}}, {"Map\\Rou\\Lamp.nif", {}}};
    spec.m_kAmbient = mapgen::Rgb{0.2f, 0.2f, 0.25f};
    spec.m_kDiffuse = mapgen::Rgb{0.9f, 0.85f, 0.8f};
    return spec;
}

// Compares without tolerance, so the written text needs enough digits for 0.1f to come back as the
// same float and not a near one.
void ExpectColor(const NiColor& color, const mapgen::Rgb& rgb) {
    EXPECT_EQ(color.r, rgb[0]);
    EXPECT_EQ(color.g, rgb[1]);
    EXPECT_EQ(color.b, rgb[2]);
}

TEST(MapObjectFileTest, TheWrittenFileReadsBackWhole) {
    const mapgen::MapObjectSpec spec = FullSpec();
    const std::string text = mapgen::WriteMapObjectFile(spec);
    ASSERT_FALSE(text.empty());
    // The same lines with Windows line ends read alike.
    std::string crlf;
    // A reader that kept the carriage return would show it at the end of names such as the sky's.
    for (char c : text) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    for (const std::string& form : {text, crlf}) {
        MapObjectFile file;
        const MapObjectFile::Result result = file.Read(form);
        ASSERT_TRUE(result.Ok()) << result.m_kError;
        EXPECT_EQ(result.m_uiLine, 0u);
        EXPECT_EQ(file.m_iSkyCount, 1);
        EXPECT_EQ(file.m_kSky, *spec.m_kSky);
        EXPECT_EQ(file.m_kWater, spec.m_kWater);
        EXPECT_EQ(file.m_kGroundObjects, spec.m_kGroundObjects);
        ExpectColor(file.m_kGlobalLight, spec.m_kGlobalLight);
        EXPECT_EQ(file.m_fFogDepth, spec.m_fFogDepth);
        ExpectColor(file.m_kFogColor, spec.m_kFogColor);
        ExpectColor(file.m_kBackgroundColor, spec.m_kBackgroundColor);
        EXPECT_EQ(file.m_fFrustum, 50000.0f);
        // The view distance is the frustum capped at 20000: 50000 gives 20000, while a frustum of
        // 900 stays 900.
        EXPECT_EQ(file.GetViewDistance(), 20000.0f);
        ASSERT_EQ(file.m_kDataObjects.size(), 2u);
        const MapObjectFile::DataObject& trees = file.m_kDataObjects[0];
        EXPECT_EQ(trees.m_kModel, "Map\\Rou\\Tree.nif");
        ASSERT_EQ(trees.m_iCount, 2);
        ASSERT_EQ(trees.m_kInstances.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            const mapgen::MapObjectPlacement& written = spec.m_kDataObjects[0].m_kPlacements[i];
            const MapObjectFile::Instance& read = trees.m_kInstances[i];
            EXPECT_EQ(read.m_kTranslation,
                      NiPoint3(written.m_afTranslation[0], written.m_afTranslation[1],
                               written.m_afTranslation[2]));
            EXPECT_EQ(read.m_kRotation.m_fX, written.m_afRotation[0]);
            EXPECT_EQ(read.m_kRotation.m_fY, written.m_afRotation[1]);
            EXPECT_EQ(read.m_kRotation.m_fZ, written.m_afRotation[2]);
            EXPECT_EQ(read.m_kRotation.m_fW, written.m_afRotation[3]);
            EXPECT_EQ(read.m_fScale, written.m_fScale);
        }
        EXPECT_EQ(file.m_kDataObjects[1].m_kModel, "Map\\Rou\\Lamp.nif");
        EXPECT_TRUE(file.m_kDataObjects[1].m_kInstances.empty());
        EXPECT_TRUE(file.m_bEndLine);
        ASSERT_TRUE(file.m_bHasAmbient && file.m_bHasDiffuse);
        ExpectColor(file.m_kAmbient, *spec.m_kAmbient);
        ExpectColor(file.m_kDiffuse, *spec.m_kDiffuse);
    }
}

// Everything after the frustum line is optional, and leaving it out is no fault. The two flags,
// not the black colours, tell a missing main light from one written as black.
TEST(MapObjectFileTest, AFileEndingAfterTheFrustumHasNoObjectsAndBlackMainLight) {
    mapgen::MapObjectSpec spec;
    spec.m_fFrustum = 20000.0f;
    spec.m_bEndLine = false;
    MapObjectFile file;
    ASSERT_TRUE(file.Read(mapgen::WriteMapObjectFile(spec)).Ok());
    EXPECT_EQ(file.m_iSkyCount, 0);
    EXPECT_TRUE(file.m_kSky.empty());
    EXPECT_TRUE(file.m_kDataObjects.empty());
    EXPECT_FALSE(file.m_bEndLine);
    EXPECT_EQ(file.GetViewDistance(), 20000.0f);
    EXPECT_FALSE(file.m_bHasAmbient || file.m_bHasDiffuse);
    EXPECT_EQ(file.m_kAmbient, NiColor(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(file.m_kDiffuse, NiColor(0.0f, 0.0f, 0.0f));
}

// The scan works on tokens alone, without sections or a version tag, so bare fragments serve as
// input. It takes the token after each "Fog" as a number: "7#" is split at the "#" and gives 7.
TEST(MapObjectFileTest, TheReloadScanFindsEveryFogDepth) {
    EXPECT_EQ(MapObjectFile::ScanFogDepths(mapgen::WriteMapObjectFile(FullSpec())),
              std::vector<float>{1234.5f});
    struct ScanCase {
        const char* text;
        std::vector<float> depths;
    };
    const ScanCase cases[] = {
        {"fOG 12\n#Fog\t3.5 1 1 1", {12.0f, 3.5f}}, // any case; "#" splits tokens
        {"Fog", {}},                                // no depth after the last one
        {"FOG abc", {0.0f}},                        // read as atof reads it
        {"Fogs 5 xFog 6 Fog 7#", {7.0f}},           // whole tokens only
    };
    for (const ScanCase& c : cases) {
        EXPECT_EQ(MapObjectFile::ScanFogDepths(c.text), c.depths) << c.text;
    }
}

TEST(MapObjectFileTest, AFaultStopsTheReadInItsSectionKeepingWhatCameBefore) {
    const std::string good = mapgen::WriteMapObjectFile(FullSpec());
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < good.size();) {
        // Relies on each line ending in a line feed. Without the last one, find would return npos,
        // end + 1 would wrap to 0 and the loop would start over.
        const std::size_t end = good.find('\n', start);
        lines.push_back(good.substr(start, end - start));
        start = end + 1;
    }
    // Lines: 1 tag, 2-3 sky, 4-6 water, 7-9 ground, 10 light, 11 fog, 12 background,
    // 13 frustum, 14-16 trees, 17 lamps, 18 end, 19-20 main light.
    ASSERT_EQ(lines.size(), 20u);
    const auto join = [](const std::vector<std::string>& parts) {
        std::string text;
        for (const std::string& part : parts) {
            text += part + "\n";
        }
        return text;
    };
    // Lines are numbered from 1, as the reader reports them, hence the - 1 below.
    const auto edited = [&](std::size_t line, const std::string& replacement) {
        std::vector<std::string> copy = lines;
        copy[line - 1] = replacement;
        return join(copy);
    };
    const auto cut = [&](std::size_t count) {
        return join(std::vector<std::string>(lines.begin(), lines.begin() + count));
    };
    struct FaultCase {
        const char* what;
        std::string text;
        Section section;
        std::size_t line;
    };
    const FaultCase cases[] = {
        {"older version", edited(1, "zrmd0_4"), Section::Version, 1},
        {"empty file", "", Section::Version, 1},
        {"no water line", cut(3), Section::Water, 4},
        {"misplaced keyword", edited(7, "GlobalLight 1 1 1"), Section::GroundObject, 7},
        {"count without a number", edited(4, "Water many"), Section::Water, 4},
        {"count past the file", edited(7, "GroundObject 2000000000"), Section::GroundObject, 21},
        {"count beyond 32 bits", edited(4, "Water 4294967296"), Section::Water, 4},
        {"line too long", edited(8, std::string(255, 'a')), Section::GroundObject, 8},
        {"three fog numbers", edited(11, "Fog 1 2 3"), Section::Fog, 11},
        {"light without colour", edited(10, "GlobalLight"), Section::GlobalLight, 10},
        {"frustum without number", edited(13, "Frustum far"), Section::Frustum, 13},
        {"block head without count", edited(17, "Map\\Rou\\Lamp.nif"), Section::DataObjects, 17},
        {"instance of seven numbers", edited(16, "1 2 3 0 0 0 1"), Section::DataObjects, 16},
        {"missing instance line", cut(15), Section::DataObjects, 16},
    };
    for (const FaultCase& c : cases) {
        MapObjectFile file;
        const MapObjectFile::Result result = file.Read(c.text);
        EXPECT_FALSE(result.Ok()) << c.what;
        EXPECT_EQ(result.m_eReached, c.section) << c.what;
        EXPECT_EQ(result.m_uiLine, c.line) << c.what;
        EXPECT_FALSE(result.m_kError.empty()) << c.what;
        // What lies before the fault was read whole.
        if (result.HasRead(Section::Water)) {
            EXPECT_EQ(file.m_kWater.size(), 2u) << c.what;
        }
        if (result.HasRead(Section::Frustum)) {
            EXPECT_EQ(file.m_fFrustum, 50000.0f) << c.what;
        }
    }

    // The longest line a reader takes: 254 characters and the line feed.
    MapObjectFile file;
    EXPECT_TRUE(file.Read(edited(8, std::string(254, 'a'))).Ok());
    EXPECT_EQ(file.m_kGroundObjects[0], std::string(254, 'a'));

    // A missing instance line keeps the instances read before it.
    ASSERT_FALSE(file.Read(cut(15)).Ok());
    ASSERT_EQ(file.m_kDataObjects.size(), 1u);
    EXPECT_EQ(file.m_kDataObjects[0].m_iCount, 2);
    EXPECT_EQ(file.m_kDataObjects[0].m_kInstances.size(), 1u);
}

TEST(MapObjectFileTest, CountsAndOptionalLinesReadAsTheGameReadsThem) {
    mapgen::MapObjectSpec spec = FullSpec();
    spec.m_kAmbient.reset();
    const std::string text = mapgen::WriteMapObjectFile(spec);
    // One object takes four texts in turn, so each Read has to replace what the one before left
    // behind.
    MapObjectFile file;
    // A diffuse line without the ambient one is taken as the ambient slot and dropped.
    ASSERT_TRUE(file.Read(text).Ok());
    EXPECT_FALSE(file.m_bHasAmbient || file.m_bHasDiffuse);
    EXPECT_EQ(file.m_kDiffuse, NiColor(0.0f, 0.0f, 0.0f));

    // Any sky count but 0 means one sky line; a negative block count means no lines.
    std::string threeSkies = text;
    // Were 3 taken as a number of lines, the water lines would be read as skies. The reader takes
    // one path and keeps the 3 just in m_iSkyCount.
    threeSkies.replace(threeSkies.find("Sky 1"), 5, "Sky 3");
    ASSERT_TRUE(file.Read(threeSkies).Ok());
    EXPECT_EQ(file.m_iSkyCount, 3);
    EXPECT_EQ(file.m_kSky, "Map\\Rou\\Sky.nif");
    std::string negative = text;
    // The count stays in m_iCount as written, so it can be negative and is not fit as a size or
    // loop bound without a check.
    negative.replace(negative.find("Lamp.nif 0"), 10, "Lamp.nif -4");
    ASSERT_TRUE(file.Read(negative).Ok());
    EXPECT_EQ(file.m_kDataObjects[1].m_iCount, -4);
    EXPECT_TRUE(file.m_kDataObjects[1].m_kInstances.empty());
    // Numbers are their tokens' leading numbers; a line ends at a zero character.
    std::string lead = text;
    lead.replace(lead.find("Frustum 50000"), 13, "Frustum 900abc");
    // The explicit length of 13 carries the string past its zero character; built from the bare
    // literal it would end at "Lamp.nif 0". The " 9" after the zero must not count as part of the
    // line.
    lead.replace(lead.find("Lamp.nif 0"), 10, std::string("Lamp.nif 0\0 9", 13));
    ASSERT_TRUE(file.Read(lead).Ok());
    EXPECT_EQ(file.m_fFrustum, 900.0f);
    EXPECT_EQ(file.GetViewDistance(), 900.0f);
}

// The writer refuses by returning an empty string. Names are single tokens, so a blank would split
// one in two; 300 characters exceed the 254 a line may hold; and an empty model would leave a
// block head without its name.
TEST(MapObjectFileTest, TheWriterRefusesWhatNoReaderTakes) {
    mapgen::MapObjectSpec spec;
    spec.m_kWater = {"two words.nif"};
    EXPECT_TRUE(mapgen::WriteMapObjectFile(spec).empty());
    spec.m_kWater = {std::string(300, 'w')};
    EXPECT_TRUE(mapgen::WriteMapObjectFile(spec).empty());
    // Without this the overlong water name would still be refused and hide whether the empty model
    // is.
    spec.m_kWater.clear();
    spec.m_kDataObjects = {{"", {}}};
    EXPECT_TRUE(mapgen::WriteMapObjectFile(spec).empty());
}

TEST(MapObjectFileTest, FilesComeFromTheDataFolder) {
    TestDataRoot root("map_objects");
    root.WriteText("ResMap/Rou.zrmd", mapgen::WriteMapObjectFile(FullSpec()));
    MapObjectFile file;
    // Slash and letter case differ from the file written above, and the lookup has to bridge both.
    ASSERT_TRUE(file.Load("ResMap\\rou.zrmd").Ok());
    EXPECT_EQ(file.m_kDataObjects.size(), 2u);
    std::vector<float> depths;
    ASSERT_TRUE(MapObjectFile::ScanFogDepthsFile("ResMap\\Rou.zrmd", depths));
    EXPECT_EQ(depths, std::vector<float>{1234.5f});

    // The object and the vector still hold what the earlier calls read, so the empty results show
    // that a failed load clears them. A missing file stops in the same section as an empty one.
    const MapObjectFile::Result missing = file.Load("ResMap\\Eld.zrmd");
    EXPECT_EQ(missing.m_eReached, Section::Version);
    EXPECT_FALSE(missing.m_kError.empty());
    EXPECT_TRUE(file.m_kDataObjects.empty());
    EXPECT_FALSE(MapObjectFile::ScanFogDepthsFile("ResMap\\Eld.zrmd", depths));
    EXPECT_TRUE(depths.empty());
}

} // namespace
