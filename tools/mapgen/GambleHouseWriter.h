#pragma once
// The gamble house of the demo: the map "GBHouse" (a gamble-house map, kind 7), a hall
// above the hill of its terrain with a carpet up its middle, walls on three sides (the
// camera looks in from the open south), its map-object file and the block map that keeps
// the player inside. The dice table and the slot machine are no part of the map: they
// are actors the server places (tools/devserver/scenarios/gamble.txt), whose models carry
// the seats "Avatar01"... (tools/demodata/CharModelWriter). Every run writes the same bytes.

#include "tools/mapgen/TerrainWriter.h"

#include "engine/core/NiNode.h"

#include <vector>

namespace mapgen {

constexpr const char* kDemoGambleMap = "GBHouse";
// Where one enters, by the hall's open side.
constexpr float kDemoGambleEntryX = 800.0f;
constexpr float kDemoGambleEntryY = 560.0f;
// The hall's floor, above the hill of the map's terrain, and the inside of its walls.
constexpr float kDemoGambleFloorZ = 300.0f;
constexpr float kDemoGambleWest = 520.0f;
constexpr float kDemoGambleEast = 1080.0f;
constexpr float kDemoGambleSouth = 460.0f;
constexpr float kDemoGambleNorth = 1040.0f;
// Where the server places the dice table and the slot machine.
constexpr float kDemoDiceTableX = 660.0f;
constexpr float kDemoDiceTableY = 740.0f;
constexpr float kDemoSlotMachineX = 940.0f;
constexpr float kDemoSlotMachineY = 720.0f;

// The hall: floor (the characters stand on its "#CD" copy), carpet, walls and pillars.
NiNodePtr BuildGambleHallModel();
// "ResMap\field\GBHouse\GBHouse.zrmd", its ".zrbd" and the hall "ResMap\Object\GBHall.nif";
// empty when the model cannot be written.
std::vector<MapFile> DemoGambleHouseFiles();

} // namespace mapgen
