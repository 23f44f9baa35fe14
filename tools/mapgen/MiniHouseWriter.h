#pragma once
// The mini house of the demo: its furniture models (each with its collision volume
// "CollNode000" and its seat "ActPos00"; the chair with a "_02" variant), the house model
// that stands in the field, and the room map "MHRoom" (a mini-house map, kind 2): its
// map-object file and the room shell with the "T" and "R" variants of its floor and walls;
// the lamp, an animated (KFM) piece that grows in, glows on in a loop and shrinks away.
// Every run writes the same bytes.

#include "tools/mapgen/TerrainWriter.h"

#include "engine/core/NiColor.h"
#include "engine/core/NiNode.h"

#include <cstdint>
#include <string>
#include <utility>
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

// One sequence of an animated piece: its sequence id and name, the scale of the piece's
// body over one second at its keys (time, scale) and whether it plays once and holds its
// end (else it loops).
struct FurnitureClip {
    std::uint32_t m_uiSequenceId;
    const char* m_pcName;
    std::vector<std::pair<float, float>> m_kScales;
    bool m_bOnce = true;
};
// An animated piece "<folder><name>.nif" (BuildFurnitureModel's, its body driven by a
// transform controller), "<name>.kf" with one clip per sequence and the animation set
// "<name>.kfm"; empty when a file cannot be written.
std::vector<MapFile> AnimatedFurnitureFiles(const std::string& folder, const std::string& name,
                                            const NiPoint3& lo, const NiPoint3& hi, const NiColor& colour,
                                            const std::vector<FurnitureClip>& clips);
// The demo lamp's sequences: appear, the looped glow and disappear.
constexpr std::uint32_t kDemoLampAppear = 1;
constexpr std::uint32_t kDemoLampGlow = 2;
constexpr std::uint32_t kDemoLampDisappear = 3;

// The files: "ResItem\MHItem\<model>\<model>[_02].nif", "ResChar\MiniHouse\mushroom.nif",
// "ResMap\MHfield\MHRoom\MHRoom.zrmd" and the shell "ResMap\Object\MHRoomShell.nif";
// empty when a model cannot be written.
std::vector<MapFile> DemoMiniHouseFiles();

} // namespace mapgen
