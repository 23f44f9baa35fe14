#include "tools/mapgen/GambleHouseWriter.h"

#include "tools/mapfiles/BlockMapWriter.h"
#include "tools/mapgen/DemoMapWriter.h"
#include "tools/mapgen/GroundItemWriter.h"
#include "tools/mapgen/MapObjectWriter.h"

#include <cmath>
#include <string>

namespace mapgen {

namespace {

const std::string kGambleObjectFolder = "ResMap\\Object\\";
constexpr float kGambleWallThickness = 10.0f;
constexpr float kGambleWallHeight = 220.0f;
constexpr float kGambleBlockCell = 6.25f;
// The terrain's side (17 vertices 100 apart), which the block map covers.
constexpr float kGambleMapSide = 1600.0f;

} // namespace

NiNodePtr BuildGambleHallModel() {
    NiNodePtr root = new NiNode;
    root->SetName("GBHall");
    const float z = kDemoGambleFloorZ;
    const float w = kDemoGambleWest - kGambleWallThickness;
    const float e = kDemoGambleEast + kGambleWallThickness;
    const float s = kDemoGambleSouth - kGambleWallThickness;
    const float n = kDemoGambleNorth + kGambleWallThickness;
    // The floor, dark wood, which the characters stand on.
    root->AttachChild(BuildBlockModel("GBHallFloor", "FloorBox", NiPoint3(w, s, z - 6.0f), NiPoint3(e, n, z),
                                      NiColor(0.35f, 0.22f, 0.14f), false));
    // A red carpet from the entry to the back wall, a shade above the floor (no copy: the
    // floor's is the ground).
    NiNodePtr carpet = BuildBlockModel("GBHallCarpet", "CarpetBox", NiPoint3(kDemoGambleEntryX - 60.0f, s, z),
                                       NiPoint3(kDemoGambleEntryX + 60.0f, kDemoGambleNorth, z + 0.5f),
                                       NiColor(0.55f, 0.08f, 0.1f), false);
    if (NiAVObject* copy = carpet->GetObjectByName("#CD")) {
        carpet->DetachChild(copy);
    }
    root->AttachChild(carpet);
    // The walls, gold-brown, in the way of whoever walks into them.
    const NiColor wall(0.62f, 0.48f, 0.22f);
    const float top = z + kGambleWallHeight;
    root->AttachChild(BuildBlockModel("GBHallWallN", "WallNBox", NiPoint3(w, kDemoGambleNorth, z), NiPoint3(e, n, top),
                                      wall, true));
    root->AttachChild(BuildBlockModel("GBHallWallW", "WallWBox", NiPoint3(w, s, z),
                                      NiPoint3(kDemoGambleWest, kDemoGambleNorth, top), wall, true));
    root->AttachChild(BuildBlockModel("GBHallWallE", "WallEBox", NiPoint3(kDemoGambleEast, s, z),
                                      NiPoint3(e, kDemoGambleNorth, top), wall, true));
    // Two pillars by the back wall.
    const NiColor pillar(0.85f, 0.75f, 0.45f);
    for (const float x : {kDemoGambleWest + 60.0f, kDemoGambleEast - 60.0f}) {
        const std::string name = x < kDemoGambleEntryX ? "GBHallPillarW" : "GBHallPillarE";
        root->AttachChild(BuildBlockModel(name.c_str(), (name + "Box").c_str(),
                                          NiPoint3(x - 15.0f, kDemoGambleNorth - 40.0f, z),
                                          NiPoint3(x + 15.0f, kDemoGambleNorth - 10.0f, top), pillar, true));
    }
    root->Update(0.0f);
    return root;
}

std::vector<MapFile> DemoGambleHouseFiles() {
    std::vector<MapFile> files = WriteModelFiles(kGambleObjectFolder, {{"GBHall", BuildGambleHallModel()}});
    if (files.empty()) {
        return {};
    }
    MapObjectSpec objects;
    objects.m_kGroundObjects = {kGambleObjectFolder + "GBHall.nif"};
    objects.m_kGlobalLight = {0.85f, 0.78f, 0.65f};
    objects.m_fFogDepth = 0.95f;
    objects.m_kFogColor = {0.16f, 0.1f, 0.08f};
    objects.m_kBackgroundColor = {0.16f, 0.1f, 0.08f};
    objects.m_kAmbient = Rgb{0.55f, 0.5f, 0.45f};
    objects.m_kDiffuse = Rgb{0.95f, 0.88f, 0.75f};
    const std::string base = MapFolder(kDemoGambleMap) + kDemoGambleMap;
    const std::string text = WriteMapObjectFile(objects);
    files.push_back({base + ".zrmd", {text.begin(), text.end()}});
    // Everything but the hall's inside is blocked: a click past a wall or off the open
    // side is refused rather than walked to.
    const auto cells = static_cast<std::int32_t>(std::ceil(kGambleMapSide / kGambleBlockCell));
    BlockMapWriter blocks((cells + 7) / 8);
    const auto cell = [](float v) { return static_cast<std::int32_t>(v / kGambleBlockCell); };
    blocks.SetRect(0, 0, blocks.GetCellsPerSide() - 1, blocks.GetCellsPerSide() - 1);
    blocks.SetRect(cell(kDemoGambleWest) + 1, cell(kDemoGambleSouth) + 1, cell(kDemoGambleEast) - 1,
                   cell(kDemoGambleNorth) - 1, false);
    files.push_back({base + ".zrbd", blocks.Build()});
    return files;
}

} // namespace mapgen
