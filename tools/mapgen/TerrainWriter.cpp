/*
 * Builds the files of a hill terrain in memory and computes the ground height of that same
 * surface. HillTerrainFiles does the assembly: it turns one TerrainSpec into the description text,
 * two height files and a pair of images per layer, each paired with its data path.
 * DemoTerrainFiles and MapTerrainFiles differ only in the spec and paths they hand to it.
 * MapTerrainHeight reads none of these files but recomputes hill and slope, so a change to either
 * formula has to be made in both places. No state is kept between calls.
 */
#include "tools/mapgen/TerrainWriter.h"

#include "tools/dds/DdsWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace mapgen {

// Values are stored row by row, so vertex (c, r) is at r * width + c; the slope and
// MapTerrainHeight index by the same rule.
std::vector<float> HillHeights(std::int32_t width, std::int32_t height, float peak) {
    std::vector<float> heights;
    // A side of one vertex would divide by zero below, so such a grid gives an empty list, which
    // callers have to expect.
    if (width < 2 || height < 2) {
        return heights;
    }
    heights.reserve(static_cast<std::size_t>(width) * height);
    constexpr double kPi = 3.14159265358979323846;
    for (std::int32_t r = 0; r < height; ++r) {
        for (std::int32_t c = 0; c < width; ++c) {
            const double u = static_cast<double>(c) / (width - 1) * 2.0 - 1.0;
            const double v = static_cast<double>(r) / (height - 1) * 2.0 - 1.0;
            // The distance from the centre is capped at 1, where the cosine term reaches 0;
            // without the cap the corners, at about 1.41, would rise again. On a 17 x 17 grid with
            // peak 200, vertex (8, 8) has d = 0 and height 200, (4, 8) has d = 0.5 and height 100,
            // and (0, 8) has height 0.
            const double d = std::min(1.0, std::sqrt(u * u + v * v));
            heights.push_back(static_cast<float>(peak * 0.5 * (1.0 + std::cos(kPi * d))));
        }
    }
    return heights;
}

std::vector<std::uint8_t> WriteHeightFile(const std::vector<float>& heights) {
    // An empty list still gives a four-byte file holding the count 0. Count and floats are copied
    // in the machine's own byte order.
    std::vector<std::uint8_t> bytes(4 + 4 * heights.size());
    const auto count = static_cast<std::int32_t>(heights.size());
    std::memcpy(bytes.data(), &count, 4);
    if (!heights.empty()) {
        std::memcpy(bytes.data() + 4, heights.data(), 4 * heights.size());
    }
    return bytes;
}

namespace {

// %g keeps six significant digits and drops trailing zeros, so 100.0f becomes "100" and 0.5f stays
// "0.5".
std::string Real(float v) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(v));
    return text;
}

} // namespace

std::string WriteAseHeightGrid(std::int32_t width, std::int32_t height, float spacing,
                               const std::vector<float>& heights) {
    // The product is widened before it is formed, so a large grid does not overflow 32 bits in the
    // vertex count.
    std::string t = "*GEOMOBJECT {\n\t*MESH {\n\t\t*MESH_NUMVERTEX " +
                    std::to_string(static_cast<long long>(width) * height) +
                    "\n\t\t*MESH_VERTEX_LIST {\n";
    std::size_t n = 0;
    for (std::int32_t r = 0; r < height; ++r) {
        for (std::int32_t c = 0; c < width; ++c, ++n) {
            // A list shorter than the grid is filled up with height 0, and surplus heights are
            // ignored, so the vertex count always agrees with the lines written.
            const float z = n < heights.size() ? heights[n] : 0.0f;
            t += "\t\t\t*MESH_VERTEX " + std::to_string(n) + "\t" + Real(c * spacing) + "\t" +
                 Real(r * spacing) + "\t" + Real(z) + "\n";
        }
    }
    t += "\t\t}\n\t}\n}\n";
    return t;
}

std::string WriteTerrainDescription(const TerrainSpec& spec) {
    std::string t;
    t += "#RKFILE : HeightMap\n";
    t += "#FILE_VER : \"0.01\"\n";
    t += "#HeightFileName : \"" + spec.m_kHeightFile + "\"\n";
    t += "#HEIGHTMAP_WIDTH : " + std::to_string(spec.m_iWidth) + "\n";
    t += "#HEIGHTMAP_HEIGHT : " + std::to_string(spec.m_iHeight) + "\n";
    t += "#OneBlockWidth : " + Real(spec.m_fCellWidth) + "\n";
    t += "#OneBlockHeight : " + Real(spec.m_fCellHeight) + "\n";
    t += "#QuadsWide : " + std::to_string(spec.m_iQuadsWide) + "\n";
    t += "#QuadsHigh : " + std::to_string(spec.m_iQuadsHigh) + "\n";
    // Layers are written in the order of the spec; a width or height of 0 or less is replaced by
    // the grid's vertex count, so the text holds the resolved extent and not the 0.
    for (const TerrainLayer& layer : spec.m_kLayers) {
        const float w = layer.m_fWidth > 0.0f ? layer.m_fWidth : static_cast<float>(spec.m_iWidth);
        const float h =
            layer.m_fHeight > 0.0f ? layer.m_fHeight : static_cast<float>(spec.m_iHeight);
        t += "#Layer\n{\n";
        t += "\t#DiffuseFileName : \"" + layer.m_kDiffuse + "\"\n";
        t += "\t#BlendFileName : \"" + layer.m_kBlend + "\"\n";
        t += "\t#StartPos_X : " + Real(layer.m_fStartX) + "\n";
        t += "\t#StartPos_Y : " + Real(layer.m_fStartY) + "\n";
        t += "\t#Width : " + Real(w) + "\n";
        t += "\t#Height : " + Real(h) + "\n";
        t += "\t#UVScaleDiffuse : " + Real(layer.m_fUVScaleDiffuse) + "\n";
        t += "\t#UVScaleBlend : " + Real(layer.m_fUVScaleBlend) + "\n";
        t += "}\n";
    }
    return t;
}

std::vector<std::uint8_t> WriteTga24(std::uint16_t width, std::uint16_t height,
                                     const std::vector<std::uint8_t>& rgb) {
    if (width == 0 || height == 0 || rgb.size() != 3u * width * height) {
        return {};
    }
    std::vector<std::uint8_t> bytes(18, 0);
    bytes[2] = 2; // uncompressed true colour
    // Sizes are stored low byte first: a width of 300 (0x012C) gives 0x2C, then 0x01.
    bytes[12] = static_cast<std::uint8_t>(width & 0xFF);
    bytes[13] = static_cast<std::uint8_t>(width >> 8);
    bytes[14] = static_cast<std::uint8_t>(height & 0xFF);
    bytes[15] = static_cast<std::uint8_t>(height >> 8);
    bytes[16] = 24;
    bytes[17] = 0x20; // top row first
    // TGA stores each pixel as blue, green, red, so the RGB input is swapped here.
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        bytes.push_back(rgb[i + 2]);
        bytes.push_back(rgb[i + 1]);
        bytes.push_back(rgb[i]);
    }
    return bytes;
}

std::vector<std::uint8_t> WriteBlendImage(std::uint16_t width, std::uint16_t height,
                                          const std::vector<std::uint8_t>& values) {
    if (values.size() != static_cast<std::size_t>(width) * height) {
        return {};
    }
    std::vector<std::uint8_t> rgb;
    rgb.reserve(3 * values.size());
    // Red and green both carry the value and blue stays 0.
    for (std::uint8_t v : values) {
        rgb.push_back(v);
        rgb.push_back(v);
        rgb.push_back(0);
    }
    return WriteTga24(width, height, rgb);
}

std::vector<std::uint8_t> WriteDiffuseTexture(std::uint32_t side, std::uint32_t colourA,
                                              std::uint32_t colourB) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(4u * side * side);
    for (std::uint32_t y = 0; y < side; ++y) {
        for (std::uint32_t x = 0; x < side; ++x) {
            // The squares alternate by the parity of their column plus row: pixel (0, 0) gets
            // colourA, (8, 0) colourB and (8, 8) colourA again. Colours are packed as 0xRRGGBB, so
            // 0x3C8C32 is written as 60, 140, 50 with full alpha.
            const std::uint32_t c = ((x / 8 + y / 8) % 2 == 0) ? colourA : colourB;
            rgba.push_back(static_cast<std::uint8_t>(c >> 16));
            rgba.push_back(static_cast<std::uint8_t>(c >> 8));
            rgba.push_back(static_cast<std::uint8_t>(c));
            rgba.push_back(255);
        }
    }
    return WriteDds32(side, side, rgba);
}

std::string ToFolderPath(std::string dataPath) {
    for (char& c : dataPath) {
        c = c == '\\' ? '/' : c;
    }
    return dataPath;
}

namespace {

// A grass layer and a rock layer over the whole grid, their textures and blend images in
// `textures` (a data path ending in a backslash); the heights a hill with a gentle slope
// along x as the extra heights.
std::vector<MapFile> HillTerrainFiles(const std::string& description, TerrainSpec spec,
                                      const std::string& textures) {
    TerrainLayer grass;
    grass.m_kDiffuse = textures + "Grass.dds";
    grass.m_kBlend = textures + "Grass.tga";
    // Copying grass gives both layers the same extent and UV scales; only the image paths differ.
    TerrainLayer rock = grass;
    rock.m_kDiffuse = textures + "Rock.dds";
    rock.m_kBlend = textures + "Rock.tga";
    spec.m_kLayers = {grass, rock};

    std::vector<MapFile> files;
    files.push_back({description, {}});
    const std::string text = WriteTerrainDescription(spec);
    files.back().m_kBytes.assign(text.begin(), text.end());
    const std::vector<float> hill = HillHeights(spec.m_iWidth, spec.m_iHeight, spec.m_fHillHeight);
    files.push_back({spec.m_kHeightFile, WriteHeightFile(hill)});
    // Sized from the hill, so both height files hold the same count. i % width is the column, so
    // on a 17-wide grid the extra height runs from 0 to 32. An empty hill skips the loop, and with
    // it a modulo by a zero width.
    std::vector<float> slope(hill.size());
    for (std::size_t i = 0; i < slope.size(); ++i) {
        slope[i] = 2.0f * static_cast<float>(i % static_cast<std::size_t>(spec.m_iWidth));
    }
    files.push_back({spec.m_kHeightFile + "G", WriteHeightFile(slope)});
    files.push_back({grass.m_kDiffuse, WriteDiffuseTexture(64, 0x3C8C32, 0x50A03C)});
    files.push_back({rock.m_kDiffuse, WriteDiffuseTexture(64, 0x8C8278, 0x6E6660)});
    // Grass blend: only its size counts. Rock: opaque in a disc around the centre, fading
    // out towards a ring. A blend image has at least a pixel per grid quad: a quad whose
    // share of the image holds no covered pixel is not drawn.
    const auto kBlendSide = static_cast<std::uint16_t>(
        std::clamp<std::int32_t>(std::max(spec.m_iWidth, spec.m_iHeight) - 1, 16, 256));
    files.push_back(
        {grass.m_kBlend, WriteBlendImage(kBlendSide, kBlendSide,
                                         std::vector<std::uint8_t>(kBlendSide * kBlendSide, 255))});
    std::vector<std::uint8_t> disc;
    const double unit = kBlendSide / 16.0; // the disc's radii are 3 and 6 sixteenths
    for (int y = 0; y < kBlendSide; ++y) {
        for (int x = 0; x < kBlendSide; ++x) {
            // Measured from the pixel's centre in sixteenths of the image, which keeps the disc in
            // proportion at each image size. With side 16, pixel (12, 8) has dx = 4.5, dy = 0.5
            // and d of about 4.53, so a is about 0.49 and the stored value 125.
            const double dx = (x + 0.5 - kBlendSide / 2.0) / unit;
            const double dy = (y + 0.5 - kBlendSide / 2.0) / unit;
            const double d = std::sqrt(dx * dx + dy * dy);
            const double a = d < 3.0 ? 1.0 : d > 6.0 ? 0.0 : (6.0 - d) / 3.0;
            disc.push_back(static_cast<std::uint8_t>(std::lround(255.0 * a)));
        }
    }
    files.push_back({rock.m_kBlend, WriteBlendImage(kBlendSide, kBlendSide, disc)});
    return files;
}

} // namespace

std::vector<MapFile> DemoTerrainFiles(const std::string& description) {
    return HillTerrainFiles(description, TerrainSpec{}, "Map\\Demo\\Tex\\");
}

float MapTerrainHeight(std::int32_t side, float cell, float x, float y) {
    // The peak is the TerrainSpec default, which MapTerrainFiles leaves as it is; setting another
    // one there would part this height from the written file. The whole grid is computed again on
    // each call, which costs side * side steps.
    const std::vector<float> hill = HillHeights(side, side, TerrainSpec().m_fHillHeight);
    // Written as a negation so that a NaN cell is turned away along with zero and negative ones.
    if (hill.empty() || !(cell > 0.0f)) {
        return 0.0f;
    }
    // The heights file plus the extra heights (two units a column).
    const auto at = [&](std::int32_t c, std::int32_t r) {
        return hill[static_cast<std::size_t>(r) * side + c] + 2.0f * static_cast<float>(c);
    };
    const float last = static_cast<float>(side - 1);
    const float gx = std::clamp(x / cell, 0.0f, last);
    const float gy = std::clamp(y / cell, 0.0f, last);
    // The quad's first column stops at side - 2 so that c + 1 still exists. With side 17 and cell
    // 100, x = 1650 is clamped to gx = 16, giving c = 15 and fx = 1, which is exactly the last
    // column.
    const auto c = std::min(static_cast<std::int32_t>(gx), side - 2);
    const auto r = std::min(static_cast<std::int32_t>(gy), side - 2);
    const float fx = gx - static_cast<float>(c);
    const float fy = gy - static_cast<float>(r);
    // Blends along x on the quad's two rows, then along y between the results. At x = y = 800 on
    // that grid both fractions are 0, leaving the peak of 200 plus 16 of slope, 216.
    const float low = at(c, r) * (1.0f - fx) + at(c + 1, r) * fx;
    const float high = at(c, r + 1) * (1.0f - fx) + at(c + 1, r + 1) * fx;
    return low * (1.0f - fy) + high * fy;
}

std::vector<MapFile> MapTerrainFiles(const std::string& folder, const std::string& name,
                                     std::int32_t side, float cell) {
    TerrainSpec spec;
    // HillTerrainFiles uses this path both inside the description and as the file's own path, and
    // appends "G" to it for the extra heights.
    spec.m_kHeightFile = folder + name + ".HTD";
    spec.m_iWidth = side;
    spec.m_iHeight = side;
    spec.m_fCellWidth = cell;
    spec.m_fCellHeight = cell;
    return HillTerrainFiles(folder + name + ".ini", spec, folder + "Tex\\");
}

} // namespace mapgen
