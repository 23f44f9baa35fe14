#pragma once
// Writes a map's terrain: its description (a node file), the ".HTD" heights and the "G"
// extra heights, a diffuse DDS texture and a blend TGA per layer. The heights are a
// deterministic hill, so every run writes the same bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace mapgen {

struct TerrainLayer {
    std::string m_kDiffuse; // data path of the diffuse texture
    std::string m_kBlend;   // data path of the blend image
    float m_fStartX = 0.0f;
    float m_fStartY = 0.0f;
    float m_fWidth = 0.0f; // grid vertices spanned; 0 = the whole grid
    float m_fHeight = 0.0f;
    float m_fUVScaleDiffuse = 8.0f;
    float m_fUVScaleBlend = 1.0f;
};

struct TerrainSpec {
    std::string m_kHeightFile = "Map\\Demo\\Terrain.HTD"; // as the description names it
    std::int32_t m_iWidth = 17;
    std::int32_t m_iHeight = 17;
    float m_fCellWidth = 100.0f;
    float m_fCellHeight = 100.0f;
    std::int32_t m_iQuadsWide = 16;
    std::int32_t m_iQuadsHigh = 16;
    float m_fHillHeight = 200.0f; // peak of the hill above the plain
    std::vector<TerrainLayer> m_kLayers;
};

// The hill: a raised cosine bump in the grid's centre, 0 at the edges.
std::vector<float> HillHeights(std::int32_t width, std::int32_t height, float peak);
// An ".HTD" (or "G") file: int32 count, then the float32 heights.
std::vector<std::uint8_t> WriteHeightFile(const std::vector<float>& heights);
// An ".ASE" text of one mesh whose vertices lie `spacing` apart on a width x height grid.
std::string WriteAseHeightGrid(std::int32_t width, std::int32_t height, float spacing,
                               const std::vector<float>& heights);
// The description text of the spec.
std::string WriteTerrainDescription(const TerrainSpec& spec);
// A 24-bit TGA (top row first, stored top-down) from RGB bytes; empty for a bad size.
std::vector<std::uint8_t> WriteTga24(std::uint16_t width, std::uint16_t height,
                                     const std::vector<std::uint8_t>& rgb);
// A blend image whose first byte (the blend value) and second byte (the texture's alpha)
// follow `values` (one a pixel, top row first).
std::vector<std::uint8_t> WriteBlendImage(std::uint16_t width, std::uint16_t height,
                                          const std::vector<std::uint8_t>& values);
// A diffuse texture: a checker of two colours in 8 x 8 squares.
std::vector<std::uint8_t> WriteDiffuseTexture(std::uint32_t side, std::uint32_t colourA,
                                              std::uint32_t colourB);

// A file of the map, as a relative data path and its bytes.
struct MapFile {
    std::string m_kPath;
    std::vector<std::uint8_t> m_kBytes;
};

// A data path ("Map\Demo\Terrain.ini") as a relative path with '/' separators, the
// file's place below a folder on this system.
std::string ToFolderPath(std::string dataPath);

// The demo terrain: a 17 x 17 hill with a grass layer and a rock layer blended over its
// centre. `description` names the description file.
std::vector<MapFile> DemoTerrainFiles(const std::string& description);
// The ground height at (x, y) of a map terrain of MapTerrainFiles (side x side grid of
// `cell` units), interpolated within its grid quad; the grid's edge outside it.
float MapTerrainHeight(std::int32_t side, float cell, float x, float y);

// A map's terrain of the same kind: a side x side grid of `cell` units, every file in
// `folder` (a data path ending in a backslash): name.ini (the description), name.HTD,
// name.HTDG, and the layers' images below Tex\.
std::vector<MapFile> MapTerrainFiles(const std::string& folder, const std::string& name,
                                     std::int32_t side, float cell);

} // namespace mapgen
