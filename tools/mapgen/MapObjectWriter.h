#pragma once
// Writes a map-object file ("zrmd0_5"): the sky, water and ground models, the global
// light, fog, background colour and view distance, the placed data objects and the
// optional main-light colours. Numbers are written so that they read back exactly.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace mapgen {

using Rgb = std::array<float, 3>;

struct MapObjectPlacement {
    std::array<float, 3> m_afTranslation = {0.0f, 0.0f, 0.0f};
    std::array<float, 4> m_afRotation = {0.0f, 0.0f, 0.0f, 1.0f}; // x, y, z, w
    float m_fScale = 1.0f;
};

struct MapObjectBlock {
    std::string m_kModel; // a data path, no white space
    std::vector<MapObjectPlacement> m_kPlacements;
};

struct MapObjectSpec {
    std::optional<std::string> m_kSky; // none: "Sky 0"
    std::vector<std::string> m_kWater;
    std::vector<std::string> m_kGroundObjects;
    Rgb m_kGlobalLight = {1.0f, 1.0f, 1.0f};
    float m_fFogDepth = 3000.0f;
    Rgb m_kFogColor = {0.6f, 0.7f, 0.8f};
    Rgb m_kBackgroundColor = {0.6f, 0.7f, 0.8f};
    float m_fFrustum = 20000.0f;
    std::vector<MapObjectBlock> m_kDataObjects;
    bool m_bEndLine = true; // "DataObjectLoadingEnd" after the blocks
    std::optional<Rgb> m_kAmbient;
    std::optional<Rgb> m_kDiffuse;
};

// The file's text, lines ending in a line feed; empty when a model name is empty or holds
// white space, or a line would be longer than the 255 characters a reader takes.
std::string WriteMapObjectFile(const MapObjectSpec& spec);

} // namespace mapgen
