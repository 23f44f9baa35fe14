#pragma once
// Writes the files a map load reads beside the terrain, for the demo maps: the map-object
// file ("zrmd") with a sky, water, a ground platform and placed trees and rocks (each
// model with a "#CD" collision copy), the block map ("zrbd", with a yard wall), the door blocks ("sbi"),
// the area shapes ("aid"), the world configuration ("conf"), the global-light zones
// ("GlobalLight.nif"), the light-and-fog colours ("nif") and the minimap picture. Every
// run writes the same bytes.

#include "tools/mapgen/TerrainWriter.h"

#include "engine/core/NiColor.h"
#include "engine/core/NiNode.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mapgen {

struct DemoMapSpec {
    std::string m_kName;    // the map table's file name ("Rou")
    float m_fSpawnX = 0.0f; // where the player enters; the objects stand around it
    float m_fSpawnY = 0.0f;
    // The map's terrain (MapTerrainFiles): vertices along a side and the cell size; the
    // objects stand on it.
    std::int32_t m_iTerrainSide = 33;
    float m_fTerrainCell = 250.0f;
};

// The yard wall of every demo map's block map, in units from the entry point: the
// blocked cells run from x + west to x + east and from y + south to y + north. The entry
// is free and the wall stands across the way to the ground south of it.
constexpr float kYardWallWest = -30.0f;
constexpr float kYardWallEast = 45.0f;
constexpr float kYardWallSouth = -52.0f;
constexpr float kYardWallNorth = -40.0f;

// The demo maps Rou, RouN and Eld with the entry points of the demo's map table.
std::vector<DemoMapSpec> DemoMaps();

// The folder of a field map's files: "ResMap\field\<name>\".
std::string MapFolder(const std::string& name);

// The shared models the map-object files name ("ResMap\Object\...").
NiNodePtr BuildSkyModel();
NiNodePtr BuildWaterModel(float side);
NiNodePtr BuildPlatformModel();
NiNodePtr BuildTreeModel();
NiNodePtr BuildRockModel();
// The light-and-fog colours: objects "Fog", "Light" and "BackGround", each holding a
// square whose material's diffuse colour follows the day (keys 0 to 10, looping).
NiNodePtr BuildLightFogModel();
// One global-light zone "GlobalLight01" around the point, its ambient colour in the
// "AmbLight r g b" text.
NiNodePtr BuildGlobalLightModel(float x, float y);

// A model of one coloured box from `lo` to `hi` (its shape named `part`) with its hidden
// "#CD" collision copy, which carries the box as its volume when it stands in the way.
// A `textured` box carries texture coordinates, for a texture of one colour.
NiNodePtr BuildBlockModel(const char* name, const char* part, const NiPoint3& lo, const NiPoint3& hi,
                          const NiColor& colour, bool standsInTheWay, bool textured = false);

// The map's own files (not the terrain's, not the shared models).
std::vector<MapFile> DemoMapFiles(const DemoMapSpec& spec);
// The shared models; empty when one cannot be written.
std::vector<MapFile> DemoMapModelFiles();

// Every file of the demo maps beyond their terrain (which the demo data writes with each
// map's own size): the maps' own files, the shared models, the dropped-item models, the
// mini house and the gamble house;
// empty when a model cannot be written.
std::vector<MapFile> AllDemoMapFiles();

} // namespace mapgen
