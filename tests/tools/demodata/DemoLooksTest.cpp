// The demo's looks as the data tree holds them: every cell of the icon atlases and every
// button of the main menu bar is a picture (many colours, not a flat square), no two
// cells of an atlas look alike, a button under the mouse looks lighter than it does
// otherwise, the marks laid over item icons leave the icon visible around them, and the
// monsters wear bodies of their own, not the people's.

#include "engine/core/NiMemStream.h"
#include "engine/core/NiPixelData.h"
#include "engine/devices/NiTGAReader.h"
#include "tests/tools/demodata/DemoFilesByPath.h"
#include "tools/demodata/CharModelWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A picture as RGBA rows, top row first.
struct LooksImage {
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
    Bytes m_kRgba;

    // The texels of a square cell, row by row.
    Bytes Cell(std::uint32_t x, std::uint32_t y, std::uint32_t side) const {
        Bytes texels;
        for (std::uint32_t row = y; row < y + side; ++row) {
            const std::uint8_t* start = &m_kRgba[(std::size_t{row} * m_uiWidth + x) * 4];
            texels.insert(texels.end(), start, start + std::size_t{side} * 4);
        }
        return texels;
    }
};

// An uncompressed 32-bit DDS file (bytes B, G, R, A) as RGBA.
LooksImage LooksReadDds(const Bytes& file) {
    LooksImage image;
    if (file.size() < 128) {
        return image;
    }
    std::uint32_t height = 0;
    std::uint32_t width = 0;
    std::memcpy(&height, &file[12], 4);
    std::memcpy(&width, &file[16], 4);
    if (file.size() < 128 + std::size_t{width} * height * 4) {
        return image;
    }
    image.m_uiWidth = width;
    image.m_uiHeight = height;
    for (std::size_t i = 128; i < 128 + std::size_t{width} * height * 4; i += 4) {
        image.m_kRgba.insert(image.m_kRgba.end(), {file[i + 2], file[i + 1], file[i], file[i + 3]});
    }
    return image;
}

LooksImage LooksReadTga(const Bytes& file) {
    NiMemStream stream(file.data(), static_cast<unsigned int>(file.size()));
    NiTGAReader reader;
    NiPixelDataPtr pixels = reader.ReadFile(stream, nullptr);
    LooksImage image;
    if (pixels && pixels->GetPixelStride() == 4) {
        image.m_uiWidth = pixels->GetWidth();
        image.m_uiHeight = pixels->GetHeight();
        image.m_kRgba.assign(pixels->GetPixels(), pixels->GetPixels() + std::size_t{image.m_uiWidth} * image.m_uiHeight * 4);
    }
    return image;
}

std::size_t LooksColourCount(const Bytes& texels) {
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < texels.size(); i += 4) {
        colours.insert(static_cast<std::uint32_t>(texels[i] | texels[i + 1] << 8 | texels[i + 2] << 16 |
                                                  texels[i + 3] << 24));
    }
    return colours.size();
}

double LooksBrightness(const Bytes& texels) {
    double sum = 0.0;
    for (std::size_t i = 0; i + 3 < texels.size(); i += 4) {
        sum += texels[i] + texels[i + 1] + texels[i + 2];
    }
    return sum / static_cast<double>(texels.size());
}

} // namespace

TEST(DemoLooksTest, EveryAtlasCellIsAPictureOfItsOwn) {
    const struct {
        const char* m_pcName;
        std::uint32_t m_uiWidth;
        std::uint32_t m_uiHeight;
        std::uint32_t m_uiCell;
    } kAtlases[] = {{"ItemIcon01", 256, 256, 32},
                    {"SkillIcon01", 256, 256, 32},
                    {"ActionIcon01", 256, 96, 32},
                    {"AbState01", 256, 64, 16}};
    for (const auto& atlas : kAtlases) {
        SCOPED_TRACE(atlas.m_pcName);
        const auto file = DemoFilesByPath().find(std::string("ResMenu/Icon/") + atlas.m_pcName + ".dds");
        ASSERT_NE(file, DemoFilesByPath().end());
        const LooksImage image = LooksReadDds(file->second);
        ASSERT_EQ(image.m_uiWidth, atlas.m_uiWidth);
        ASSERT_EQ(image.m_uiHeight, atlas.m_uiHeight);
        std::set<Bytes> seen;
        for (std::uint32_t y = 0; y < image.m_uiHeight; y += atlas.m_uiCell) {
            for (std::uint32_t x = 0; x < image.m_uiWidth; x += atlas.m_uiCell) {
                const Bytes cell = image.Cell(x, y, atlas.m_uiCell);
                // A picture with its outline and shading, on its slot: many colours.
                EXPECT_GE(LooksColourCount(cell), atlas.m_uiCell) << "cell at " << x << ", " << y;
                EXPECT_TRUE(seen.insert(cell).second) << "cell at " << x << ", " << y << " repeats another";
            }
        }
    }
}

TEST(DemoLooksTest, OverlayMarksLeaveTheIconVisible) {
    for (const char* name : {"VarItem000", "SubIcon01"}) {
        SCOPED_TRACE(name);
        const LooksImage image = LooksReadDds(DemoFilesByPath().at(std::string("ResMenu/Icon/") + name + ".dds"));
        ASSERT_GT(image.m_uiWidth, 0u);
        std::set<Bytes> seen;
        for (std::uint32_t y = 0; y < image.m_uiHeight; y += 32) {
            for (std::uint32_t x = 0; x < image.m_uiWidth; x += 32) {
                const Bytes cell = image.Cell(x, y, 32);
                std::size_t clear = 0;
                std::size_t marked = 0;
                for (std::size_t i = 3; i < cell.size(); i += 4) {
                    clear += cell[i] == 0 ? 1 : 0;
                    marked += cell[i] == 255 ? 1 : 0;
                }
                // A mark in a corner: most of the cell lets the icon show through.
                EXPECT_GT(clear, cell.size() / 4 * 3 / 4) << x << ", " << y;
                EXPECT_GT(marked, 16u) << x << ", " << y;
                EXPECT_TRUE(seen.insert(cell).second) << x << ", " << y;
            }
        }
    }
}

TEST(DemoLooksTest, MenuBarButtonsArePicturesThatLightUp) {
    // The bar's twelve buttons, 16 x 16 texels from (0, 112) of the interface atlas, and
    // their looks under the mouse 16 texels lower (DemoLayoutsSkill.cpp).
    const LooksImage atlas = LooksReadTga(DemoFilesByPath().at("ResMenu/Game/MainInterface.tga"));
    ASSERT_EQ(atlas.m_uiWidth, 256u);
    std::set<Bytes> seen;
    for (std::uint32_t i = 0; i < 12; ++i) {
        const Bytes normal = atlas.Cell(16 * i, 112, 16);
        const Bytes over = atlas.Cell(16 * i, 128, 16);
        EXPECT_GE(LooksColourCount(normal), 12u) << i;
        EXPECT_TRUE(seen.insert(normal).second) << "button " << i << " looks like another";
        EXPECT_GT(LooksBrightness(over), LooksBrightness(normal) + 5.0) << i;
    }
}

TEST(DemoLooksTest, MonstersWearBodiesOfTheirOwn) {
    const Bytes person = charmodel::BuildBodyNif();
    std::set<Bytes> bodies;
    for (const char* monster : {"Slime", "Wolf", "Kebing", "Bowman"}) {
        const auto file = DemoFilesByPath().find(std::string("ResChar/") + monster + "/" + monster + ".nif");
        ASSERT_NE(file, DemoFilesByPath().end()) << monster;
        EXPECT_NE(file->second, person) << monster << " is shaped as a person";
        EXPECT_TRUE(bodies.insert(file->second).second) << monster << " looks like another monster";
    }
}

// The slot machine's reel strip: nine symbols under each other. A standing machine shows
// symbol 0 in every cell, so it is a blank (its fill and edge only: nine marks of a kind
// read as a win); every other symbol carries a mark of its own.
TEST(DemoLooksTest, TheReelStripsFirstSymbolIsABlankAndTheOthersAreMarked) {
    const auto file = DemoFilesByPath().find("ResMenu/Game/GB_SlotMachine02.tga");
    ASSERT_NE(file, DemoFilesByPath().end());
    const LooksImage image = LooksReadTga(file->second);
    ASSERT_EQ(image.m_uiWidth, 64u);
    ASSERT_EQ(image.m_uiHeight, 9u * 64u);
    std::set<Bytes> seen;
    for (std::uint32_t symbol = 0; symbol < 9; ++symbol) {
        const Bytes cell = image.Cell(0, 64 * symbol, 64);
        if (symbol == 0) {
            EXPECT_LE(LooksColourCount(cell), 2u) << "a blank";
        } else {
            EXPECT_GT(LooksColourCount(cell), 2u) << "symbol " << symbol << " has its mark";
        }
        EXPECT_TRUE(seen.insert(cell).second) << "symbol " << symbol << " repeats another";
    }
}

// The folded slot machine and the folded money window are buttons with their captions, not
// plain squares: a player finds the window again by what the button says.
TEST(DemoLooksTest, TheFoldedGambleWindowsButtonsAreCaptioned) {
    const auto file = DemoFilesByPath().find("ResMenu/Game/GB_FoldedButtons.tga");
    ASSERT_NE(file, DemoFilesByPath().end());
    const LooksImage image = LooksReadTga(file->second);
    ASSERT_EQ(image.m_uiWidth, 144u);
    ASSERT_EQ(image.m_uiHeight, 88u);
    EXPECT_GE(LooksColourCount(image.Cell(0, 0, 48)), 8u) << "the slot machine's";
    EXPECT_GE(LooksColourCount(image.Cell(0, 48, 40)), 8u) << "the money window's";
}
