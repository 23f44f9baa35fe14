#pragma once
// The mini house of the demo: its furniture models (each with its collision volume
// "CollNode000" and its seat "ActPos00"; the chair with a "_02" variant), the house model
// that stands in the field, and the room map "MHRoom" (a mini-house map, kind 2): its
// map-object file and the room shell with the "T" and "R" variants of its floor and walls.
// Every run writes the same bytes.

#include "tools/mapgen/TerrainWriter.h"

#include "engine/core/NiNode.h"

#include <vector>

namespace mapgen {

// The room map's name and where one enters it.
constexpr const char* kDemoRoomMap = "MHRoom";
constexpr float kDemoRoomEntryX = 500.0f;
constexpr float kDemoRoomEntryY = 500.0f;
// The room's floor stands above the hill of the map's terrain.
constexpr float kDemoRoomFloorZ = 300.0f;

// A piece of furniture: a box from `lo` to `hi` in the colour, a collision volume
// "CollNode000" of the same box and the seat "ActPos00" on its top.
NiNodePtr BuildFurnitureModel(const NiPoint3& lo, const NiPoint3& hi, const NiColor& colour);

// The files: "ResItem\MHItem\<model>\<model>[_02].nif", "ResChar\MiniHouse\mushroom.nif",
// "ResMap\MHfield\MHRoom\MHRoom.zrmd" and the shell "ResMap\Object\MHRoomShell.nif";
// empty when a model cannot be written.
std::vector<MapFile> DemoMiniHouseFiles();

} // namespace mapgen
