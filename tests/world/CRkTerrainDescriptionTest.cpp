// Reading the terrain description, its height files and layer images, from files made by
// the map generator.

#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiImageConverter.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriShapeData.h"
#include "platform/Log.h"
#include "platform/MessageBox.h"
#include "tests/support/TestDataRoot.h"
#include "tools/mapgen/TerrainWriter.h"
#include "world/CRkTerrain.h"
#include "world/DecalMeshData.h"
#include "world/WdAseHeightGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using RkWdTerrain::CRkTerrain;

// Every log line and message box of a test, in order ("box caption: text" for boxes).
class Messages {
public:
    // Installs both hooks for the lifetime of the object and keeps what was there before. The
    // lambdas hold `this`, so the object has to stay where it was built until the destructor has
    // taken them out again.
    Messages() {
        m_kOldSink = platform::SetLogSink([this](platform::LogLevel, std::string_view text) {
            m_kLines.emplace_back(text);
        });
        m_kOldBox = platform::SetMessageBoxPresenter(
            [this](std::string_view text, std::string_view caption) {
                // The text and caption arrive as views that own nothing, so they are joined into a
                // string that outlives the call.
                m_kBoxes.push_back(std::string(caption) + ": " + std::string(text));
            });
    }
    // Puts the earlier hooks back. When one Messages lives inside another's scope, the inner one
    // ends first and the outer one receives lines again.
    ~Messages() {
        platform::SetLogSink(m_kOldSink);
        platform::SetMessageBoxPresenter(m_kOldBox);
    }
    // Looks for `part` as a case-sensitive piece of a line, so a test need not repeat the full
    // wording of a message.
    bool Logged(std::string_view part) const {
        for (const std::string& line : m_kLines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> m_kLines;
    std::vector<std::string> m_kBoxes;

private:
    platform::LogSink m_kOldSink;
    platform::MessageBoxPresenter m_kOldBox;
};

class TerrainDescriptionTest : public ::testing::Test {
protected:
    // GoogleTest calls this once for each suite that uses the fixture, and TerrainLoadTest
    // inherits it, so both init functions have to bear a second call in one process.
    static void SetUpTestSuite() {
        NiMainInit();
        NiGeometryInit();
    }
    // Writes the demo files afresh before each test, which lets tests overwrite or delete them
    // without spoiling the next one. The image converter is set first, since the layer images are
    // decoded through it.
    void SetUp() override {
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        for (const mapgen::MapFile& file : mapgen::DemoTerrainFiles("Map\\Demo\\Terrain.ini")) {
            Write(file.m_kPath, file.m_kBytes);
        }
        // The spec describes the demo's two layers, with grass at the bottom and rock over it.
        // Several tests rely on this order, because index 0 is the layer that gets hidden and
        // index 1 the one that hides it.
        m_kSpec.m_kLayers.resize(2);
        m_kSpec.m_kLayers[0].m_kDiffuse = "Map\\Demo\\Tex\\Grass.dds";
        m_kSpec.m_kLayers[0].m_kBlend = "Map\\Demo\\Tex\\Grass.tga";
        m_kSpec.m_kLayers[1].m_kDiffuse = "Map\\Demo\\Tex\\Rock.dds";
        m_kSpec.m_kLayers[1].m_kBlend = "Map\\Demo\\Tex\\Rock.tga";
    }
    // Leaves a plain converter behind, so that the one set for this test does not stay in place
    // after it.
    void TearDown() override { NiImageConverter::SetImageConverter(new NiImageConverter); }

    // Takes a path as the terrain spells it, with backslashes, and stores the bytes at the
    // matching place below the test's data root.
    void Write(const std::string& dataPath, const std::vector<std::uint8_t>& bytes) {
        m_kRoot.WriteBytes(mapgen::ToFolderPath(dataPath), bytes);
    }
    // The text goes out byte for byte, with no terminator and no change to line ends.
    void WriteText(const std::string& dataPath, const std::string& text) {
        Write(dataPath, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    // The description of the spec, with `replace` swapped for `with` when given.
    bool LoadSpec(CRkTerrain& terrain, const std::string& replace = {}, const std::string& with = {}) {
        // The text is made from m_kSpec on each call, so changes a test makes to the spec
        // beforehand take effect here.
        std::string text = mapgen::WriteTerrainDescription(m_kSpec);
        if (!replace.empty()) {
            // Only the first match is swapped. A key that occurs once a layer, such as "#Width :
            // 17", therefore changes in the first layer alone.
            const std::size_t at = text.find(replace);
            // A pattern that is not found fails the test, because the unchanged description would
            // otherwise be loaded and the case would prove nothing. ASSERT cannot be used here, as
            // it needs a function returning void.
            EXPECT_NE(at, std::string::npos) << replace;
            if (at != std::string::npos) {
                text.replace(at, replace.size(), with);
            }
        }
        // Each call overwrites the same file, so a test can load one variant after another.
        WriteText("Map\\Test.ini", text);
        return terrain.LoadDescription("Map\\Test.ini");
    }

    TestDataRoot m_kRoot{"terrain"};
    mapgen::TerrainSpec m_kSpec;
};

TEST_F(TerrainDescriptionTest, DemoTerrainLoadsItsGridAndLayers) {
    Messages messages;
    CRkTerrain terrain;
    ASSERT_TRUE(terrain.LoadDescription("Map\\Demo\\Terrain.ini"));
    EXPECT_TRUE(messages.m_kBoxes.empty());
    EXPECT_EQ(terrain.GetWidth(), 17);
    EXPECT_EQ(terrain.GetHeight(), 17);
    EXPECT_FLOAT_EQ(terrain.GetCellWidth(), 100.0f);
    // 17 vertices a side make 16 quads, which is exactly one block of 16.
    EXPECT_EQ(terrain.GetBlocksAcross(), 1u);
    EXPECT_EQ(terrain.GetBlocksDown(), 1u);
    const std::vector<float> hill = mapgen::HillHeights(17, 17, 200.0f);
    // The extra heights are not in the final ones yet at this stage: column 5 has 10 extra, but
    // GetHeights still equals the plain hill. Only after Load does
    // DemoTerrainHasOneMeshPerShownLayer find the sum there.
    EXPECT_EQ(terrain.GetHeights(), hill);
    EXPECT_EQ(terrain.GetBaseHeights(), hill);
    // The "G" file: 2 per column.
    ASSERT_EQ(terrain.GetExtraHeights().size(), 17u * 17u);
    // Heights are stored row by row, so this is row 3, column 5, and 2 x 5 gives 10.
    EXPECT_FLOAT_EQ(terrain.GetExtraHeights()[17 * 3 + 5], 10.0f);
    ASSERT_EQ(terrain.GetLayers().size(), 2u);
    EXPECT_EQ(terrain.GetLayerCount(), 2u);
    for (const RkWdTerrain::LayerInfo& layer : terrain.GetLayers()) {
        EXPECT_NE(layer.m_spDiffuse, nullptr);
        EXPECT_NE(layer.m_spBlend, nullptr);
        EXPECT_EQ(layer.m_uiBlendWidth, 16u);
        EXPECT_EQ(layer.m_uiBlendHeight, 16u);
        // 16 quads spread over 16 blend pixels give one cell a pixel.
        EXPECT_FLOAT_EQ(layer.m_fBlendPixelWidth, 1.0f);
        EXPECT_FLOAT_EQ(layer.m_fUVScaleDiffuse, 8.0f);
    }
    // The rock is opaque in the centre: the grass under it is gone, not at the corner.
    const RkWdTerrain::LayerInfo& grass = terrain.GetLayers()[0];
    // Blend values run from 0 to 255, not 0 to 1. Index 8 * 16 + 8 is the pixel at row 8, column 8
    // of the 16 x 16 image.
    EXPECT_FLOAT_EQ(grass.m_kBlendValues[8 * 16 + 8], 0.0f);
    EXPECT_FLOAT_EQ(grass.m_kBlendValues[0], 255.0f);
    EXPECT_FLOAT_EQ(terrain.GetLayers()[1].m_kBlendValues[8 * 16 + 8], 255.0f);
}

TEST_F(TerrainDescriptionTest, KeysMatchInAnyCase) {
    CRkTerrain terrain;
    std::string text = mapgen::WriteTerrainDescription(m_kSpec);
    for (const char* key : {"HEIGHTMAP_WIDTH", "RKFILE", "DiffuseFileName", "Layer"}) {
        std::string lower(key);
        for (char& c : lower) {
            // std::tolower is undefined for negative values other than EOF, which a plain char can
            // hold, so the character goes through unsigned char.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // The lower-case key has the same length as the original, so positions stay valid while
        // replacing. The search goes on one character further and does not find the same place
        // again.
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
            text.replace(at, lower.size(), lower);
        }
    }
    // The kind's value too.
    text.replace(text.find("HeightMap"), 9, "HEIGHTMAP");
    WriteText("Map\\Test.ini", text);
    ASSERT_TRUE(terrain.LoadDescription("Map\\Test.ini"));
    EXPECT_EQ(terrain.GetWidth(), 17);
    ASSERT_EQ(terrain.GetLayers().size(), 2u);
    // Only keys are matched without regard to case. The file name comes through with its capitals
    // as written.
    EXPECT_EQ(terrain.GetLayers()[1].m_kDiffuseFileName, "Map\\Demo\\Tex\\Rock.dds");
}

TEST_F(TerrainDescriptionTest, KindVersionAndExtensionDecide) {
    struct Case {
        const char* replace;
        const char* with;
        bool loads;
    };
    // "Heightmaps" shows that the whole kind has to match, not just its beginning. "Terrain.htd"
    // loads although the file was written as Terrain.HTD, so neither the extension check nor the
    // search for the file may depend on case.
    const Case cases[] = {
        {"HeightMap", "Heightmaps", false},
        {"\"0.01\"", "\"0.02\"", false},
        {"#RKFILE : HeightMap\n", "", false},
        {"Terrain.HTD\"", "Terrain.htd\"", true},
        // Another extension fails without a message box.
        {"Terrain.HTD\"", "Terrain.raw\"", false},
        {"Terrain.HTD\"", "Terrain\"", false},
    };
    // A new terrain and a new recorder for each case keep the result of one from leaking into the
    // next.
    for (const Case& c : cases) {
        Messages messages;
        CRkTerrain terrain;
        EXPECT_EQ(LoadSpec(terrain, c.replace, c.with), c.loads) << c.with;
        EXPECT_TRUE(messages.m_kBoxes.empty()) << c.with;
    }
    // No description at all: false, no message either.
    Messages messages;
    CRkTerrain terrain;
    EXPECT_FALSE(terrain.LoadDescription("Map\\Missing.ini"));
    EXPECT_TRUE(messages.m_kBoxes.empty());
}

TEST_F(TerrainDescriptionTest, HeightFileCountAndPresence) {
    // A count one short of W x H fails the load (the file is read whole and let go).
    std::vector<std::uint8_t> htd = mapgen::WriteHeightFile(std::vector<float>(17 * 17 - 1, 1.0f));
    Write("Map\\Demo\\Terrain.HTD", htd);
    {
        CRkTerrain terrain;
        EXPECT_FALSE(LoadSpec(terrain));
        // A refused height file leaves the terrain as empty as one that was never loaded, with no
        // partly filled heights.
        EXPECT_FALSE(terrain.IsLoaded());
        EXPECT_TRUE(terrain.GetHeights().empty());
    }
    // The right count but the file ends early.
    htd = mapgen::WriteHeightFile(std::vector<float>(17 * 17, 1.0f));
    // Four bytes are one float, so the file lacks just its last height.
    htd.resize(htd.size() - 4);
    Write("Map\\Demo\\Terrain.HTD", htd);
    {
        CRkTerrain terrain;
        EXPECT_FALSE(LoadSpec(terrain));
    }
    // No "G" file: the final heights are the height file's, the extra ones 0.
    Write("Map\\Demo\\Terrain.HTD", mapgen::WriteHeightFile(std::vector<float>(17 * 17, 3.0f)));
    // SetUp wrote this file along with the rest of the demo terrain, so it has to go before the
    // case without extra heights can be tried.
    std::filesystem::remove(m_kRoot.Root() / "Map/Demo/Terrain.HTDG");
    // The file was deleted without the resolver knowing. Its remembered folder listings have to be
    // dropped, or it could still report the file as present.
    platform::PathResolver::Instance().ForgetListings();
    {
        CRkTerrain terrain;
        ASSERT_TRUE(LoadSpec(terrain));
        EXPECT_EQ(terrain.GetHeights(), std::vector<float>(17 * 17, 3.0f));
        EXPECT_EQ(terrain.GetExtraHeights(), std::vector<float>(17 * 17, 0.0f));
    }
    // A "G" file of the wrong count leaves the extra heights at 0.
    Write("Map\\Demo\\Terrain.HTDG", mapgen::WriteHeightFile(std::vector<float>(16, 9.0f)));
    {
        CRkTerrain terrain;
        ASSERT_TRUE(LoadSpec(terrain));
        // A bad "G" file is treated like a missing one: the load succeeds, and none of its 16
        // values of 9 reach the 289 extra heights.
        EXPECT_EQ(terrain.GetExtraHeights(), std::vector<float>(17 * 17, 0.0f));
    }
    // No height file: a message box with the path.
    std::filesystem::remove(m_kRoot.Root() / "Map/Demo/Terrain.HTD");
    platform::PathResolver::Instance().ForgetListings();
    // The recorder starts only here, so the single box counted below belongs to this load and not
    // to the earlier ones.
    Messages messages;
    CRkTerrain terrain;
    EXPECT_FALSE(LoadSpec(terrain));
    ASSERT_EQ(messages.m_kBoxes.size(), 1u);
    EXPECT_EQ(messages.m_kBoxes[0], "FileOpenError: Map\\Demo\\Terrain.HTD");
}

TEST_F(TerrainDescriptionTest, SizesAreCheckedBeforeAnythingIsRead) {
    struct Case {
        const char* replace;
        const char* with;
    };
    // The cases cover too small, negative, huge, absent and zero values. 17 x 2000000000 is
    // 34000000000, which does not fit in 32 bits, so the sides have to be judged before their
    // product is used to size anything.
    const Case cases[] = {
        {"#HEIGHTMAP_WIDTH : 17", "#HEIGHTMAP_WIDTH : 1"},
        {"#HEIGHTMAP_WIDTH : 17", "#HEIGHTMAP_WIDTH : -17"},
        {"#HEIGHTMAP_WIDTH : 17", "#HEIGHTMAP_WIDTH : 100000"},
        {"#HEIGHTMAP_HEIGHT : 17", "#HEIGHTMAP_HEIGHT : 2000000000"},
        {"#HEIGHTMAP_HEIGHT : 17", ""},
        {"#QuadsWide : 16", "#QuadsWide : 0"},
        {"#QuadsHigh : 16", "#QuadsHigh : -4"},
        {"#OneBlockWidth : 100", "#OneBlockWidth : 0"},
        {"#OneBlockHeight : 100", "#OneBlockHeight : -5"},
    };
    for (const Case& c : cases) {
        Messages messages;
        CRkTerrain terrain;
        EXPECT_FALSE(LoadSpec(terrain, c.replace, c.with)) << c.with;
        // A bad size ends with a log line holding "refused", unlike a wrong kind or extension, for
        // which KindVersionAndExtensionDecide only requires that no box appears.
        EXPECT_TRUE(messages.Logged("refused")) << c.with;
        EXPECT_TRUE(terrain.GetHeights().empty());
    }
}

TEST_F(TerrainDescriptionTest, BadKeysAndLayersAreSkippedWithALogLine) {
    struct Case {
        const char* replace;
        const char* with;
        const char* logged;
        std::size_t layers;
    };
    const Case cases[] = {
        // A layer key before any layer.
        {"#Layer\n", "#Width : 9\n#Layer\n", "outside a layer", 2},
        // A key without its value: the width stays unread, the load refuses later.
        {"#QuadsWide : 16", "#QuadsWide", "has no value", 2},
        // A layer one vertex wide.
        {"#Width : 17", "#Width : 1", "no usable extent", 1},
    };
    for (const Case& c : cases) {
        Messages messages;
        CRkTerrain terrain;
        // The result is left unchecked on purpose, as it differs between the cases: a missing
        // block width makes the load fail, while a skipped key or layer does not have to.
        LoadSpec(terrain, c.replace, c.with);
        EXPECT_TRUE(messages.Logged(c.logged)) << c.with;
        // Reading goes on after a bad line. Even in the case whose load is refused, both layers
        // that follow have been read, and the layer without a usable extent is the only one
        // dropped.
        EXPECT_EQ(terrain.GetLayers().size(), c.layers) << c.with;
        EXPECT_TRUE(messages.m_kBoxes.empty()) << c.with;
    }
}

TEST_F(TerrainDescriptionTest, LayerCountErrorIsShownAndLoadingGoesOn) {
    // The 68 added layers are copies of the rock layer, whose images exist, so the only message
    // box can come from the count.
    m_kSpec.m_kLayers.resize(70, m_kSpec.m_kLayers[1]);
    Messages messages;
    CRkTerrain terrain;
    ASSERT_TRUE(LoadSpec(terrain));
    // GetLayerCount keeps the number the description holds, while GetLayers stops at 64, so the
    // last 6 of the 70 are dropped. Code that walks the layers has to go by the size of GetLayers.
    EXPECT_EQ(terrain.GetLayerCount(), 70u);
    EXPECT_EQ(terrain.GetLayers().size(), 64u);
    ASSERT_EQ(messages.m_kBoxes.size(), 1u);
    EXPECT_EQ(messages.m_kBoxes[0], "TerrainLoding Error: LayerCount Error");
}

TEST_F(TerrainDescriptionTest, MissingBlendImagesAreShownAndLoadingGoesOn) {
    m_kSpec.m_kLayers[0].m_kBlend = "Map\\None0.tga";
    m_kSpec.m_kLayers[1].m_kBlend = "Map\\None1.tga";
    Messages messages;
    CRkTerrain terrain;
    ASSERT_TRUE(LoadSpec(terrain));
    ASSERT_EQ(messages.m_kBoxes.size(), 2u);
    EXPECT_EQ(messages.m_kBoxes[0], "LayerImageNotFound: Map\\None0.tga");
    EXPECT_EQ(messages.m_kBoxes[1], "LayerImageNotFound: Map\\None1.tga");
    // The first layer stays solid, the second shows nothing.
    ASSERT_EQ(terrain.GetLayers().size(), 2u);
    // Without an image a layer gets a single blend value instead of a full grid. It is 255 for the
    // bottom layer, so the ground stays covered, and 0 for a later one, so it does not hide what
    // lies below.
    EXPECT_EQ(terrain.GetLayers()[0].m_kBlendValues, std::vector<float>{255.0f});
    EXPECT_EQ(terrain.GetLayers()[1].m_kBlendValues, std::vector<float>{0.0f});
}

TEST_F(TerrainDescriptionTest, ResolvePathJoinsTheBase) {
    CRkTerrain terrain;
    terrain.SetBasePath("Data\\");
    // A leading "..\" is cut off rather than followed: the result stays inside Data instead of
    // climbing out of it. A leading ".\" goes the same way, and an empty path gives the bare base.
    EXPECT_EQ(terrain.ResolvePath("..\\Tex\\a.dds"), "Data\\Tex\\a.dds");
    EXPECT_EQ(terrain.ResolvePath(".\\a.dds"), "Data\\a.dds");
    EXPECT_EQ(terrain.ResolvePath(""), "Data\\");
    // A path with a drive letter is passed through without the base.
    EXPECT_EQ(terrain.ResolvePath("C:\\x"), "C:\\x");
    // A drive path is then found below the data root.
    m_kRoot.WriteText("x", "1");
    EXPECT_TRUE(platform::PathResolver::Instance().Resolve(terrain.ResolvePath("C:\\x")));
}

TEST_F(TerrainDescriptionTest, BlendImageRowsTurnBottomFirst) {
    // 4 x 2: top row values 10..13, bottom row 20..23; alpha = value + 1.
    std::vector<std::uint8_t> rgb;
    for (int v : {10, 11, 12, 13, 20, 21, 22, 23}) {
        // Red holds the value and green the value plus one, so the checks below can tell which
        // channel ends up where.
        rgb.insert(rgb.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v + 1), 0});
    }
    Write("Map\\Blend.tga", mapgen::WriteTga24(4, 2, rgb));
    CRkTerrain terrain;
    std::vector<float> values;
    NiSourceTexturePtr texture = terrain.LoadBlendMap("Map\\Blend.tga", values);
    ASSERT_NE(texture, nullptr);
    // The values come from the red channel, and the image's bottom row (20..23) is first, so that
    // row 0 matches row 0 of the terrain grid.
    EXPECT_EQ(values, (std::vector<float>{20, 21, 22, 23, 10, 11, 12, 13}));
    const NiPixelData* pixels = texture->GetSourcePixelData();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->GetPixelFormat(), NiPixelFormat::RGBA32);
    // The texture is filled from green: the first pixel is 20 + 1 = 21 in its first byte and again
    // in its fourth, the alpha.
    EXPECT_EQ(pixels->GetPixels()[0], 21);
    EXPECT_EQ(pixels->GetPixels()[3], 21);
    // Four pixels of four bytes make a row, so byte 16 starts the second one. It holds 10 + 1 from
    // the image's top row, which shows the texture is turned over like the values.
    EXPECT_EQ(pixels->GetPixels()[4 * 4], 11);

    // The solid map takes only the size.
    texture = terrain.MakeSolidBlendMap("Map\\Blend.tga", values, 255.0f);
    ASSERT_NE(texture, nullptr);
    // The values of the earlier call are replaced, not added to: 4 x 2 pixels give 8 entries. None
    // of the image's own colours remain.
    EXPECT_EQ(values, std::vector<float>(8, 255.0f));
    EXPECT_EQ(texture->GetWidth(), 4u);
    EXPECT_EQ(texture->GetHeight(), 2u);
    // This is the third byte of pixel 7, the last one, so the fill reaches the end of the image
    // and colour channels as well as alpha.
    EXPECT_EQ(texture->GetSourcePixelData()->GetPixels()[7 * 4 + 2], 255);
}

TEST_F(TerrainDescriptionTest, OpaqueLaterLayerHidesTheFirst) {
    // Layer 1 covers columns 0..8 fully (left half of its blend image opaque).
    std::vector<std::uint8_t> half;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            half.push_back(x < 8 ? 255 : 0);
        }
    }
    // Takes the place of the demo's rock image. The grass image stays as SetUp wrote it.
    Write("Map\\Demo\\Tex\\Rock.tga", mapgen::WriteBlendImage(16, 16, half));
    CRkTerrain terrain;
    ASSERT_TRUE(LoadSpec(terrain));
    const std::vector<float>& grass = terrain.GetLayers()[0].m_kBlendValues;
    // Inside the opaque half (away from its edge, which the check widens by a pixel).
    EXPECT_FLOAT_EQ(grass[5 * 16 + 3], 0.0f);
    EXPECT_FLOAT_EQ(grass[5 * 16 + 12], 255.0f);
    // Column 8 is the first pixel where the rock is clear, so the grass has to stay there. Hiding
    // it would leave a gap along the border between the two layers.
    EXPECT_FLOAT_EQ(grass[5 * 16 + 8], 255.0f);
    // The blend textures keep their pixels.
    EXPECT_EQ(terrain.GetLayers()[0].m_spBlend->GetSourcePixelData()->GetPixels()[(5 * 16 + 3) * 4], 255);
}

TEST_F(TerrainDescriptionTest, VertexColourImageMustMatchTheGrid) {
    Write("Map\\Colours17.tga", mapgen::WriteTga24(17, 17, std::vector<std::uint8_t>(17 * 17 * 3, 9)));
    Write("Map\\Colours16.tga", mapgen::WriteTga24(16, 17, std::vector<std::uint8_t>(16 * 17 * 3, 9)));
    {
        CRkTerrain terrain;
        // Replacing "#QuadsWide" with a new line plus "#QuadsWide" itself inserts a key and leaves
        // the rest of the description as it was.
        ASSERT_TRUE(LoadSpec(terrain, "#QuadsWide", "#VerTexColorTexture : \"Map\\Colours17.tga\"\n#QuadsWide"));
        EXPECT_NE(terrain.GetVertexColorImage(), nullptr);
    }
    Messages messages;
    CRkTerrain terrain;
    // An image one column short is dropped with a log line, yet the terrain still loads, only
    // without vertex colours.
    ASSERT_TRUE(LoadSpec(terrain, "#QuadsWide", "#VerTexColorTexture : \"Map\\Colours16.tga\"\n#QuadsWide"));
    EXPECT_EQ(terrain.GetVertexColorImage(), nullptr);
    EXPECT_TRUE(messages.Logged("vertex-colour image"));
}

TEST_F(TerrainDescriptionTest, AseGridFillsTheHeights) {
    // 17 x 17 cells of 50 units; vertex z = column + 100 x row.
    std::string ase = "*MESH {\n*MESH_NUMVERTEX 289\n*MESH_VERTEX_LIST {\n";
    int n = 0;
    for (int r = 0; r < 17; ++r) {
        for (int c = 0; c < 17; ++c) {
            // The 50-unit spacing matters: the reader turns positions into cells by it, so vertex
            // (250, 150) lands in column 5, row 3.
            ase += "*MESH_VERTEX " + std::to_string(n++) + "\t" + std::to_string(c * 50) + ".0\t" +
                   std::to_string(r * 50) + ".0\t" + std::to_string(c + 100 * r) + ".0\n";
        }
    }
    ase += "}\n}\n";
    WriteText("Map\\Grid.ASE", ase);
    CRkTerrain terrain;
    // The extension of the height file picks the reader, so changing the name is enough to take
    // the heights from the ASE grid.
    ASSERT_TRUE(LoadSpec(terrain, "Map\\Demo\\Terrain.HTD", "Map\\Grid.ASE"));
    // Column 5 plus 100 x row 3 gives 305. Swapped rows and columns would give 503 instead.
    EXPECT_FLOAT_EQ(terrain.GetHeights()[3 * 17 + 5], 305.0f);
    EXPECT_EQ(terrain.GetBaseHeights(), terrain.GetHeights());

    // A grid short of W x H is refused.
    WriteText("Map\\Grid.ASE", "*MESH_NUMVERTEX 16\n*MESH_VERTEX 0 0 0 1\n");
    Messages messages;
    // The same terrain object is used again after a good load, and the short grid still has to
    // make this load fail.
    EXPECT_FALSE(LoadSpec(terrain, "Map\\Demo\\Terrain.HTD", "Map\\Grid.ASE"));
    EXPECT_TRUE(messages.Logged("fewer cells"));
}

TEST(WdAseHeightGridTest, VerticesLandInTheNearestCell) {
    struct Case {
        double v;
        std::int64_t cell;
    };
    // Cells are 50 units wide and a position exactly halfway stays in the lower one: 25 gives 0
    // and 75 gives 1. The step to cell 2 comes between 75.9 and 76, and -26 gives 0 rather than a
    // negative cell.
    const Case cases[] = {{0.0, 0}, {25.0, 0}, {26.0, 1}, {75.0, 1}, {76.0, 2}, {75.9, 1}, {-26.0, 0}};
    for (const Case& c : cases) {
        // The odd start value shows up in the check if CellOf returns true without writing a cell.
        std::int64_t cell = -99;
        ASSERT_TRUE(WdAseHeightGrid::CellOf(c.v, cell));
        EXPECT_EQ(cell, c.cell) << c.v;
    }
    std::int64_t cell = 0;
    // 1e300 is far outside the range of a 64-bit integer, where the conversion would be undefined,
    // so the call has to report failure.
    EXPECT_FALSE(WdAseHeightGrid::CellOf(1e300, cell));

    WdAseHeightGrid grid;
    ASSERT_TRUE(grid.ReadText("*MESH_NUMVERTEX 9 *MESH_VERTEX 0 76 0 7.5 *MESH_VERTEX 1 75 50 2 "
                              "*MESH_VERTEX 2 1000 1000 9 *MESH_NUMVERTEX 100 *MESH_VERTEX 3 0 100 4"));
    // Nine vertices make a grid of 3 x 3. The later count of 100 changes nothing.
    EXPECT_EQ(grid.GetWidth(), 3);
    // (76, 0) goes to column 2, row 0, index 2; (75, 50) to column 1, row 1, index 4; (0, 100) to
    // column 0, row 2, index 6. The vertex at (1000, 1000) is outside and is left out, and cells
    // without a vertex stay 0.
    EXPECT_EQ(grid.GetHeights(), (std::vector<float>{0, 0, 7.5f, 0, 2, 0, 4, 0, 0}));
    // A count the text cannot hold is refused before it sizes anything.
    EXPECT_FALSE(grid.ReadText("*MESH_NUMVERTEX 2000000000 *MESH_VERTEX 0 0 0 1"));
    // Without a count there is no grid size, so a vertex alone is not enough.
    EXPECT_FALSE(grid.ReadText("*MESH_VERTEX 0 0 0 1"));
}

// Terrains built from the map generator's files, loaded whole.
class TerrainLoadTest : public TerrainDescriptionTest {
protected:
    // One layer over a flat grid, opaque: one blend pixel a quad (a quad inside one
    // pixel of a coarser image would count no pixel).
    bool LoadFlat(CRkTerrain& terrain, std::int32_t w, std::int32_t h, std::int32_t quads) {
        // The blend image is square and sized by the longer side: a grid of 21 x 9 vertices gets
        // 20 x 20 pixels.
        const auto side = static_cast<std::uint16_t>(std::max(w, h) - 1);
        std::vector<std::uint8_t> values;
        // These changes to m_kSpec remain after the call. Tests build on that by adding a layer or
        // a key and writing the description again.
        m_kSpec.m_iWidth = w;
        m_kSpec.m_iHeight = h;
        m_kSpec.m_iQuadsWide = quads;
        m_kSpec.m_iQuadsHigh = quads;
        m_kSpec.m_kHeightFile = "Map\\Flat.HTD";
        m_kSpec.m_kLayers.resize(1);
        m_kSpec.m_kLayers[0].m_kBlend = "Map\\Flat.tga";
        if (values.empty()) {
            values.assign(static_cast<std::size_t>(side) * side, 255);
        }
        Write("Map\\Flat.tga", mapgen::WriteBlendImage(side, side, values));
        Write("Map\\Flat.HTD", mapgen::WriteHeightFile(std::vector<float>(
                                   static_cast<std::size_t>(w) * h, 5.0f)));
        WriteText("Map\\Test.ini", mapgen::WriteTerrainDescription(m_kSpec));
        return terrain.Load("Map\\Test.ini");
    }
    // Gives one entry for each child slot of the root, so the size counts slots. A child that is
    // not a NiTriShape enters as null, and a test has to check for that before using it.
    static std::vector<NiTriShape*> Meshes(const CRkTerrain& terrain) {
        std::vector<NiTriShape*> meshes;
        for (unsigned int i = 0; i < terrain.GetRoot()->GetArrayCount(); ++i) {
            meshes.push_back(NiDynamicCast<NiTriShape>(terrain.GetRoot()->GetAt(i)));
        }
        return meshes;
    }
    static NiTriShapeData* DataOf(NiTriShape* mesh) {
        return NiDynamicCast<NiTriShapeData>(mesh->GetModelData());
    }
};

TEST_F(TerrainLoadTest, DemoTerrainHasOneMeshPerShownLayer) {
    CRkTerrain terrain;
    ASSERT_TRUE(terrain.Load("Map\\Demo\\Terrain.ini"));
    ASSERT_TRUE(terrain.IsLoaded());
    auto* alpha = NiDynamicCast<NiAlphaProperty>(terrain.GetRoot()->GetProperty(NiProperty::ALPHA));
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->GetFlags(), 0x20ED);
    ASSERT_EQ(terrain.GetBlocks().size(), 1u);
    // The demo terrain is a single block, and both its layers show somewhere in it.
    EXPECT_EQ(terrain.GetBlocks()[0].m_kLayers, (std::set<std::uint32_t>{0, 1}));
    const std::vector<NiTriShape*> meshes = Meshes(terrain);
    ASSERT_EQ(meshes.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        ASSERT_NE(meshes[k], nullptr);
        // Mesh objects are keyed by layer index, and the root holds the meshes in the same order,
        // so child k belongs to layer k.
        EXPECT_EQ(terrain.GetBlocks()[0].m_kObjects.at(static_cast<std::uint32_t>(k))->m_spMesh, meshes[k]);
        NiTriShapeData* data = DataOf(meshes[k]);
        EXPECT_EQ(data->GetTextureSetCount(), 2u);
        auto* texturing =
            NiDynamicCast<NiTexturingProperty>(meshes[k]->GetProperty(NiProperty::TEXTURING));
        ASSERT_NE(texturing, nullptr);
        ASSERT_NE(texturing->GetBaseMap(), nullptr);
        // The base map has to exist but carries no texture. The real textures sit in the shader
        // maps, 0 for the diffuse and 1 for the blend image.
        EXPECT_EQ(texturing->GetBaseMap()->GetTexture(), nullptr);
        EXPECT_EQ(texturing->GetBaseMap()->GetFilterMode(), NiTexturingProperty::FILTER_BILERP_MIPNEAREST);
        const RkWdTerrain::LayerInfo& layer = terrain.GetLayers()[k];
        const NiTexture* expected[2] = {layer.m_spDiffuse, layer.m_spBlend};
        for (unsigned int id = 0; id < 2; ++id) {
            const NiTexturingProperty::ShaderMap* map = texturing->GetShaderMap(id);
            ASSERT_NE(map, nullptr);
            EXPECT_EQ(map->GetTexture(), expected[id]);
            EXPECT_EQ(map->GetTextureIndex(), 1u);
            EXPECT_EQ(map->GetID(), id);
        }
        // Normals point up over the hill.
        EXPECT_GT(data->GetNormals()[0].z, 0.0f);
    }
    // The rock hides the grass in the centre: the grass has fewer than all 256 quads.
    EXPECT_LT(DataOf(meshes[0])->GetTriListLength(), 256u * 6u);
    // Every vertex a mesh uses holds base + extra heights.
    NiTriShapeData* rock = DataOf(meshes[1]);
    for (std::uint16_t i = 0; i < rock->GetVertexCount(); ++i) {
        const NiPoint3& p = rock->GetVertices()[i];
        // Turns a position back into a grid index with cells of 100 units: x = 500, y = 300 gives
        // 3 * 17 + 5 = 56. Rounding takes up small float errors.
        const auto g = static_cast<std::size_t>(std::lround(p.y / 100.0f) * 17 + std::lround(p.x / 100.0f));
        EXPECT_FLOAT_EQ(p.z, terrain.GetBaseHeights()[g] + terrain.GetExtraHeights()[g]);
        // After the full load GetHeights holds the sum that the meshes use, so queries and drawing
        // agree.
        EXPECT_FLOAT_EQ(terrain.GetHeights()[g], p.z);
    }
}

TEST_F(TerrainLoadTest, BlocksCutTheGridInWholeSquares) {
    {
        CRkTerrain terrain;
        // 257 vertices are 256 quads, cut into 16 blocks of 16. The 17 rows make one block down.
        ASSERT_TRUE(LoadFlat(terrain, 257, 17, 16));
        EXPECT_EQ(terrain.GetBlocksAcross(), 16u);
        EXPECT_EQ(terrain.GetBlocksDown(), 1u);
        // Block 3 starts at 3 x 16 = 48 and is 17 vertices wide, since neighbouring blocks both
        // hold the vertices on their common edge.
        EXPECT_EQ(terrain.GetBlocks()[3].m_uiX0, 48u);
        EXPECT_EQ(terrain.GetBlocks()[3].m_uiVerticesAcross, 17u);
        EXPECT_EQ(Meshes(terrain).size(), 16u);
    }
    // 20 quads across in blocks of 8: the last 4 columns of quads are drawn by no block.
    CRkTerrain terrain;
    ASSERT_TRUE(LoadFlat(terrain, 21, 9, 8));
    EXPECT_EQ(terrain.GetBlocksAcross(), 2u);
    float maxX = 0.0f;
    for (NiTriShape* mesh : Meshes(terrain)) {
        NiTriShapeData* data = DataOf(mesh);
        for (std::uint16_t i = 0; i < data->GetVertexCount(); ++i) {
            maxX = std::max(maxX, data->GetVertices()[i].x);
        }
    }
    // Two blocks of 8 quads of 100 units end at 1600, although the grid goes on to 2000.
    EXPECT_FLOAT_EQ(maxX, 1600.0f);
}

TEST_F(TerrainLoadTest, MeshSharesVerticesAndSplitsByParity) {
    // 3 x 3 vertices, one block of 2 x 2 quads.
    CRkTerrain terrain;
    ASSERT_TRUE(LoadFlat(terrain, 3, 3, 2));
    const std::vector<NiTriShape*> meshes = Meshes(terrain);
    ASSERT_EQ(meshes.size(), 1u);
    NiTriShapeData* data = DataOf(meshes[0]);
    // Quads share their corners: 2 x 2 quads with four vertices each would need 16. The list still
    // has 4 quads x 2 triangles x 3 = 24 indices.
    EXPECT_EQ(data->GetVertexCount(), 9u);
    ASSERT_EQ(data->GetTriListLength(), 24u);
    // Quad (0, 0) is even: its first triangle is c0, c1, c2; quad (1, 0) is odd: c0, c1, c3.
    auto corner = [&](std::uint32_t k) {
        // `k` is a place in the triangle list, not a vertex number. Quad 0 takes places 0 to 5 and
        // quad 1 places 6 to 11, and the result is the grid column and row of that corner.
        const NiPoint3& p = data->GetVertices()[data->GetTriList()[k]];
        return std::make_pair(std::lround(p.x / 100.0f), std::lround(p.y / 100.0f));
    };
    EXPECT_EQ(corner(0), std::make_pair(0L, 0L));
    EXPECT_EQ(corner(1), std::make_pair(1L, 0L));
    EXPECT_EQ(corner(2), std::make_pair(0L, 1L));
    // The diagonal turns from quad to quad: the even one is split between c1 and c2, the odd one
    // between c0 and c3. Here c0 is (1, 0), c1 is (2, 0) and c3 is (2, 1).
    EXPECT_EQ(corner(6), std::make_pair(1L, 0L));
    EXPECT_EQ(corner(7), std::make_pair(2L, 0L));
    EXPECT_EQ(corner(8), std::make_pair(2L, 1L));
    // Set 0 tiles the diffuse texture (8 cells a repeat), set 1 spans the blend image.
    const NiPoint2* uv = data->GetTextures();
    // This is the vertex at column 2, row 1, as corner(8) has just shown.
    const std::uint16_t last = data->GetTriList()[8];
    EXPECT_FLOAT_EQ(uv[last].x, 2.0f / 8.0f);
    // The second set follows the first in the same array, so it starts at the vertex count, 9. The
    // vertex is 2 of 2 quads across and 1 of 2 down, hence 1.0 and 0.5.
    EXPECT_FLOAT_EQ(uv[9 + last].x, 1.0f);
    EXPECT_FLOAT_EQ(uv[9 + last].y, 0.5f);
}

TEST_F(TerrainLoadTest, LayerShowingNothingHasNoMesh) {
    CRkTerrain terrain;
    m_kSpec.m_kLayers.resize(1);
    // This first load also writes the flat files and reshapes the spec, which the second
    // description below is built from.
    ASSERT_TRUE(LoadFlat(terrain, 9, 9, 8));
    // A second layer whose blend is 0 everywhere.
    m_kSpec.m_kLayers.push_back(m_kSpec.m_kLayers[0]);
    m_kSpec.m_kLayers[1].m_kBlend = "Map\\Clear.tga";
    Write("Map\\Clear.tga", mapgen::WriteBlendImage(8, 8, std::vector<std::uint8_t>(64, 0)));
    WriteText("Map\\Test.ini", mapgen::WriteTerrainDescription(m_kSpec));
    ASSERT_TRUE(terrain.Load("Map\\Test.ini"));
    EXPECT_EQ(Meshes(terrain).size(), 1u);
    // The block keeps an entry for the clear layer too, but with a null mesh, so code that walks
    // m_kObjects has to check m_spMesh.
    ASSERT_EQ(terrain.GetBlocks()[0].m_kObjects.size(), 2u);
    EXPECT_EQ(terrain.GetBlocks()[0].m_kObjects.at(1)->m_spMesh, nullptr);
}

TEST_F(TerrainLoadTest, VertexColoursComeFromTheImageRowsBottomFirst) {
    std::vector<std::uint8_t> rgb;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            // Red grows with the image row, counted from the top, and green with the column, so a
            // flip or a swap of the two shows at once.
            rgb.insert(rgb.end(), {static_cast<std::uint8_t>(r * 20), static_cast<std::uint8_t>(c * 20), 7});
        }
    }
    Write("Map\\Colours.tga", mapgen::WriteTga24(9, 9, rgb));
    m_kSpec.m_kHeightFile = "Map\\Flat.HTD";
    CRkTerrain terrain;
    // Loaded once without colours to write the flat files and set the spec. The description with
    // the extra key in front is then written over it and loaded again.
    ASSERT_TRUE(LoadFlat(terrain, 9, 9, 8));
    WriteText("Map\\Test.ini", "#VerTexColorTexture : \"Map\\Colours.tga\"\n" +
                                   mapgen::WriteTerrainDescription(m_kSpec));
    ASSERT_TRUE(terrain.Load("Map\\Test.ini"));
    NiTriShapeData* data = DataOf(Meshes(terrain).at(0));
    for (std::uint16_t i = 0; i < data->GetVertexCount(); ++i) {
        const long c = std::lround(data->GetVertices()[i].x / 100.0f);
        const long r = std::lround(data->GetVertices()[i].y / 100.0f);
        // The vertices of row 0 take the image's bottom row: (8 - 0) x 20 = 160. The bytes are
        // scaled to 0..1, and alpha is 1 since a 24-bit image has none.
        EXPECT_FLOAT_EQ(data->GetColors()[i].r, static_cast<float>((8 - r) * 20) / 255.0f);
        EXPECT_FLOAT_EQ(data->GetColors()[i].g, static_cast<float>(c * 20) / 255.0f);
        EXPECT_FLOAT_EQ(data->GetColors()[i].a, 1.0f);
    }
}

TEST_F(TerrainLoadTest, BlockPastSixteenBitIndicesIsNotDrawn) {
    Messages messages;
    CRkTerrain terrain;
    // One block of 256 x 256 quads needs 257 x 257 = 66049 vertices, more than the 65536 a 16-bit
    // index can reach. The load still succeeds, and the block is left out with a log line.
    ASSERT_TRUE(LoadFlat(terrain, 257, 257, 256));
    EXPECT_EQ(Meshes(terrain).size(), 0u);
    EXPECT_TRUE(messages.Logged("16-bit"));
}

TEST_F(TerrainLoadTest, FailedLoadBuildsNothing) {
    CRkTerrain terrain;
    // Starts from a terrain that loaded well, so the checks below show that a failed load also
    // clears the blocks and heights of the one before.
    ASSERT_TRUE(terrain.Load("Map\\Demo\\Terrain.ini"));
    EXPECT_FALSE(terrain.Load("Map\\Missing.ini"));
    WriteText("Map\\Test.ini", "#RKFILE : Other");
    EXPECT_FALSE(terrain.Load("Map\\Test.ini"));
    EXPECT_FALSE(terrain.IsLoaded());
    EXPECT_TRUE(terrain.GetBlocks().empty());
    float z = 0.0f;
    // A query on an empty terrain has to answer false without touching any heights.
    EXPECT_FALSE(terrain.GetHeight(50.0f, 50.0f, z, nullptr));
}

TEST_F(TerrainLoadTest, HeightQueriesAndDecalsFollowTheLoadedGround) {
    CRkTerrain terrain;
    ASSERT_TRUE(terrain.Load("Map\\Demo\\Terrain.ini"));
    const std::vector<float>& heights = terrain.GetHeights();
    // At grid points the height is the final (base + extra) height.
    for (int r : {0, 5, 8, 15}) {
        for (int c : {0, 3, 8, 15}) {
            float z = 0.0f;
            NiPoint3 normal;
            // The normal is optional. Other calls pass nullptr when only the height matters.
            ASSERT_TRUE(terrain.GetHeight(c * 100.0f, r * 100.0f, z, &normal));
            const float expected = terrain.GetBaseHeights()[r * 17 + c] + terrain.GetExtraHeights()[r * 17 + c];
            EXPECT_NEAR(z, expected, 1e-3f) << c << "," << r;
            EXPECT_NEAR(z, heights[r * 17 + c], 1e-3f);
            EXPECT_GE(normal.z, 0.0f);
            EXPECT_NEAR(normal.Length(), 1.0f, 5e-3f); // the engine's fast square root
        }
    }
    NiPoint3 point;
    ASSERT_TRUE(terrain.GetGroundPoint(812.5f, 790.0f, point, nullptr));
    EXPECT_FLOAT_EQ(point.x, 812.5f);
    EXPECT_GT(point.z, 150.0f); // near the hill's top
    // 16 cells of 100 units end at 1600, and a point exactly on that edge is already outside.
    EXPECT_FALSE(terrain.GetGroundPoint(1600.0f, 10.0f, point, nullptr));

    // A 50 x 50 shadow decal on the hill's side lies on the final heights.
    NiPointer<NiTriShape> piece = new NiTriShape(CreateDecalMeshData(4, 2));
    ASSERT_TRUE(terrain.BuildDecalMesh(430.0f, 610.0f, 50.0f, 50.0f, piece));
    auto* data = NiDynamicCast<NiTriShapeDynamicData>(piece->GetModelData());
    ASSERT_NE(data, nullptr);
    // The decal is centred on the point: x runs from 405 to 455, inside column 4, and y from 585
    // to 635, across rows 5 and 6. One by two cells need 2 x 3 = 6 vertices.
    EXPECT_EQ(data->GetActiveVertexCount(), 6u); // one column, two rows of cells
    // Only the active vertices belong to this decal. The piece is made for a set size, and the
    // rest of its array is not part of the result.
    for (std::uint16_t i = 0; i < data->GetActiveVertexCount(); ++i) {
        const NiPoint3& p = data->GetVertices()[i];
        float z = 0.0f;
        ASSERT_TRUE(terrain.GetHeight(p.x, p.y, z, nullptr));
        EXPECT_NEAR(p.z, z, 1e-3f);
    }
}

} // namespace
