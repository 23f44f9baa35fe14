#include "tools/mapgen/DemoMapWriter.h"

#include "engine/animation/NiMaterialColorController.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiPosData.h"
#include "engine/animation/NiPosKey.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiStringExtraData.h"
#include "engine/core/NiVertexColorProperty.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "tools/dds/DdsWriter.h"
#include "tools/layout/LayoutWriter.h"
#include "tools/mapfiles/AreaFileWriter.h"
#include "tools/mapfiles/BlockMapWriter.h"
#include "tools/mapfiles/DoorBlockWriter.h"
#include "tools/mapgen/GambleHouseWriter.h"
#include "tools/mapgen/GroundItemWriter.h"
#include "tools/mapgen/MapObjectWriter.h"
#include "tools/mapgen/MiniHouseWriter.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

namespace mapgen {

namespace {

constexpr float kCellSize = 6.25f; // of the block map
// The sky dome: its radius (the field scene draws the sky through a frustum of its own
// that reaches far beyond it) and the faces round each ring.
constexpr float kSkyRadius = 5000.0f;
constexpr int kSkySegments = 24;
const std::string kObjectFolder = "ResMap\\Object\\";

// Triangles of axis-aligned boxes, four vertices a face so each face has its normal.
struct BoxMesh {
    std::vector<NiPoint3> m_kPositions;
    std::vector<NiPoint3> m_kNormals;
    std::vector<std::uint16_t> m_kTriangles;

    // The faces of the box from `lo` to `hi`, each counter-clockwise seen from outside;
    // without `top` the upward face is left out.
    void Add(const NiPoint3& lo, const NiPoint3& hi, bool top = true) {
        const NiPoint3 corner[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, hi.y, lo.z},
                                    {hi.x, hi.y, lo.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z},
                                    {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}};
        const struct {
            int c[4];
            NiPoint3 normal;
        } faces[6] = {{{0, 2, 3, 1}, {0, 0, -1}}, {{4, 5, 7, 6}, {0, 0, 1}},
                      {{0, 1, 5, 4}, {0, -1, 0}}, {{2, 6, 7, 3}, {0, 1, 0}},
                      {{0, 4, 6, 2}, {-1, 0, 0}}, {{1, 3, 7, 5}, {1, 0, 0}}};
        for (const auto& face : faces) {
            if (!top && face.normal.z > 0.0f) {
                continue;
            }
            const auto base = static_cast<std::uint16_t>(m_kPositions.size());
            for (int k = 0; k < 4; ++k) {
                m_kPositions.push_back(corner[face.c[k]]);
                m_kNormals.push_back(face.normal);
            }
            for (const std::uint16_t k : {0, 1, 2, 0, 2, 3}) {
                m_kTriangles.push_back(static_cast<std::uint16_t>(base + k));
            }
        }
    }

    // With `textured` every vertex carries one texture coordinate (0, 0): enough for a
    // texture of one colour.
    NiPointer<NiTriShape> Build(const char* name, bool textured = false) const {
        const auto vertices = static_cast<std::uint16_t>(m_kPositions.size());
        auto* positions = new NiPoint3[vertices];
        auto* normals = new NiPoint3[vertices];
        auto* triangles = new std::uint16_t[m_kTriangles.size()];
        std::copy(m_kPositions.begin(), m_kPositions.end(), positions);
        std::copy(m_kNormals.begin(), m_kNormals.end(), normals);
        std::copy(m_kTriangles.begin(), m_kTriangles.end(), triangles);
        NiPoint2* uvs = textured ? new NiPoint2[vertices]() : nullptr;
        NiPointer<NiTriShape> shape =
            new NiTriShape(vertices, positions, normals, nullptr, uvs, textured ? 1 : 0, 0,
                           static_cast<std::uint16_t>(m_kTriangles.size() / 3), triangles);
        shape->SetName(name);
        return shape;
    }
};

// An axis-aligned box from `lo` to `hi`.
NiPointer<NiTriShape> Box(const NiPoint3& lo, const NiPoint3& hi, const char* name, bool textured = false) {
    BoxMesh mesh;
    mesh.Add(lo, hi);
    return mesh.Build(name, textured);
}

NiPointer<NiTriShape> Square(float side, float z, const char* name) {
    const float h = side * 0.5f;
    auto* positions = new NiPoint3[4]{NiPoint3(-h, -h, z), NiPoint3(h, -h, z), NiPoint3(-h, h, z),
                                      NiPoint3(h, h, z)};
    auto* normals =
        new NiPoint3[4]{NiPoint3(0, 0, 1), NiPoint3(0, 0, 1), NiPoint3(0, 0, 1), NiPoint3(0, 0, 1)};
    auto* triangles = new std::uint16_t[6]{0, 1, 2, 2, 1, 3};
    NiPointer<NiTriShape> square =
        new NiTriShape(4, positions, normals, nullptr, nullptr, 0, 0, 2, triangles);
    square->SetName(name);
    return square;
}

NiMaterialProperty* Material(const NiColor& diffuse, const NiColor& emittance = NiColor()) {
    auto* material = new NiMaterialProperty;
    material->SetAmbientColor(diffuse);
    material->SetDiffuseColor(diffuse);
    material->SetEmittance(emittance);
    return material;
}

// A model's collision copy: the same box, hidden, named so the map load moves it to
// the collision root (a placed object's copy must be named exactly "#CD"). The copy of
// something that stands in the way (not the ground one walks on) carries the box as its
// collision volume, so the main character's collision test meets it. `overhead` adds the
// sides and the underside of a box overhead (a tree's crown) to the copy's triangles but
// not to its volume: the camera, which is pulled in front of the copy's triangles, stays
// out of it, the characters walk under it, and the ground-height pick, which looks down
// for upward faces, goes through it.
void AddCollision(NiNode* model, const NiPoint3& lo, const NiPoint3& hi, bool standsInTheWay,
                  const NiPoint3* overheadLo = nullptr, const NiPoint3* overheadHi = nullptr) {
    BoxMesh mesh;
    mesh.Add(lo, hi);
    if (overheadLo && overheadHi) {
        mesh.Add(*overheadLo, *overheadHi, false);
    }
    NiPointer<NiTriShape> box = mesh.Build("#CD");
    box->SetAppCulled(true);
    if (standsInTheWay) {
        auto* collision = new NiCollisionData(box);
        collision->SetCollisionMode(NiCollisionData::USE_ABV);
        collision->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
        collision->SetLocalBoundingVolume(std::make_unique<NiBoxBV>(
            (lo + hi) * 0.5f, NiPoint3(1.0f, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f),
            NiPoint3(0.0f, 0.0f, 1.0f), (hi - lo) * 0.5f));
    }
    model->AttachChild(box);
}

NiNodePtr Finish(NiNode* root) {
    root->Update(0.0f);
    return root;
}

// A model of one coloured box with its collision copy.
NiNodePtr BlockModel(const char* name, const char* part, const NiPoint3& lo, const NiPoint3& hi,
                     const NiColor& colour, bool standsInTheWay, bool textured = false) {
    NiNodePtr root = new NiNode;
    root->SetName(name);
    NiPointer<NiTriShape> box = Box(lo, hi, part, textured);
    box->AddProperty(Material(colour));
    root->AttachChild(box);
    AddCollision(root, lo, hi, standsInTheWay);
    return Finish(root);
}

std::vector<std::uint8_t> Text(const std::string& text) {
    return {text.begin(), text.end()};
}

// An object standing on the map's ground, its foot a little below it on a slope.
mapgen::MapObjectPlacement Place(const DemoMapSpec& map, float x, float y, float turn,
                                 float scale) {
    MapObjectPlacement placement;
    const float z = MapTerrainHeight(map.m_iTerrainSide, map.m_fTerrainCell, x, y) - 4.0f;
    placement.m_afTranslation = {x, y, z};
    placement.m_afRotation = {0.0f, 0.0f, std::sin(turn * 0.5f), std::cos(turn * 0.5f)};
    placement.m_fScale = scale;
    return placement;
}

} // namespace

NiNodePtr BuildBlockModel(const char* name, const char* part, const NiPoint3& lo, const NiPoint3& hi,
                          const NiColor& colour, bool standsInTheWay, bool textured) {
    return BlockModel(name, part, lo, hi, colour, standsInTheWay, textured);
}

std::vector<DemoMapSpec> DemoMaps() {
    return {{"Rou", 3550.0f, 3634.0f, 33, 250.0f},
            {"RouN", 4200.0f, 5100.0f, 33, 250.0f},
            {"Eld", 8000.0f, 8000.0f, 65, 250.0f}};
}

std::string MapFolder(const std::string& name) {
    return "ResMap\\field\\" + name + "\\";
}

NiNodePtr BuildSkyModel() {
    NiNodePtr root = new NiNode;
    root->SetName("Sky");
    // A sphere seen from inside (the field scene draws the sky around the camera, behind
    // everything), closed below so that a camera looking down past the map's edge still
    // sees sky: rings of vertices from the nadir up to the zenith, each face
    // counter-clockwise seen from the middle. The colours are the vertices' own, given out
    // as light whatever the lights: a deep blue overhead, paling to a hazy white at the
    // horizon, a little greyer below it.
    const float degree = 3.14159265f / 180.0f;
    const float elevations[] = {-90.0f, -60.0f, -30.0f, -5.0f, 0.0f, 6.0f, 15.0f, 28.0f, 45.0f, 65.0f, 90.0f};
    constexpr int kRings = static_cast<int>(std::size(elevations));
    const NiColorA below(0.62f, 0.68f, 0.74f, 1.0f);
    const NiColorA horizon(0.86f, 0.9f, 0.95f, 1.0f);
    const NiColorA zenith(0.22f, 0.42f, 0.82f, 1.0f);
    const auto blend = [](const NiColorA& a, const NiColorA& b, float t) {
        return NiColorA(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f);
    };
    const auto vertices = static_cast<std::uint16_t>(kRings * (kSkySegments + 1));
    auto* positions = new NiPoint3[vertices];
    auto* normals = new NiPoint3[vertices];
    auto* colours = new NiColorA[vertices];
    std::uint16_t v = 0;
    for (const float elevation : elevations) {
        const float up = std::sin(elevation * degree);
        const float out = std::cos(elevation * degree);
        const NiColorA colour = elevation <= 0.0f
                                    ? blend(horizon, below, std::min(1.0f, -elevation / 30.0f))
                                    : blend(horizon, zenith, std::pow(elevation / 90.0f, 0.6f));
        for (int segment = 0; segment <= kSkySegments; ++segment) {
            const float turn = 360.0f * static_cast<float>(segment) / kSkySegments * degree;
            const NiPoint3 direction(out * std::cos(turn), out * std::sin(turn), up);
            positions[v] = direction * kSkyRadius;
            normals[v] = -direction;
            colours[v] = colour;
            ++v;
        }
    }
    const auto triangleCount = static_cast<std::uint16_t>((kRings - 1) * kSkySegments * 2);
    auto* triangles = new std::uint16_t[triangleCount * 3];
    std::size_t t = 0;
    for (int ring = 0; ring + 1 < kRings; ++ring) {
        for (int segment = 0; segment < kSkySegments; ++segment) {
            const auto a = static_cast<std::uint16_t>(ring * (kSkySegments + 1) + segment);
            const auto b = static_cast<std::uint16_t>(a + 1);
            const auto c = static_cast<std::uint16_t>(a + kSkySegments + 1);
            const auto d = static_cast<std::uint16_t>(c + 1);
            // Seen from the middle, going round counter-clockwise from above is clockwise
            // on the inside of the dome: a, c, b and b, c, d face inwards.
            for (const std::uint16_t index : {a, c, b, b, c, d}) {
                triangles[t++] = index;
            }
        }
    }
    NiPointer<NiTriShape> dome = new NiTriShape(vertices, positions, normals, colours, nullptr, 0,
                                                0, triangleCount, triangles);
    dome->SetName("SkyDome");
    auto* glow = new NiVertexColorProperty;
    glow->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    glow->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    dome->AddProperty(glow);
    dome->AddProperty(Material(NiColor(0.0f, 0.0f, 0.0f)));
    root->AttachChild(dome);
    return Finish(root);
}

NiNodePtr BuildWaterModel(float side) {
    NiNodePtr root = new NiNode;
    root->SetName("Water");
    NiPointer<NiTriShape> surface = Square(side, -30.0f, "WaterSurface");
    NiMaterialProperty* material = Material(NiColor(0.1f, 0.3f, 0.5f));
    material->SetAlpha(0.6f);
    surface->AddProperty(material);
    NiAlphaPropertyPtr alpha = new NiAlphaProperty;
    alpha->SetAlphaBlending(true);
    alpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    alpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    surface->AddProperty(alpha);
    root->AttachChild(surface);
    return Finish(root);
}

NiNodePtr BuildPlatformModel() {
    return BlockModel("Platform", "Slab", NiPoint3(-120, -120, -10), NiPoint3(120, 120, 20),
                      NiColor(0.6f, 0.58f, 0.55f), false);
}

NiNodePtr BuildTreeModel() {
    NiNodePtr root = new NiNode;
    root->SetName("Tree");
    NiPointer<NiTriShape> trunk = Box(NiPoint3(-8, -8, 0), NiPoint3(8, 8, 90), "Trunk");
    trunk->AddProperty(Material(NiColor(0.4f, 0.27f, 0.15f)));
    const NiPoint3 crownLo(-45, -45, 80);
    const NiPoint3 crownHi(45, 45, 170);
    NiPointer<NiTriShape> crown = Box(crownLo, crownHi, "Crown");
    crown->AddProperty(Material(NiColor(0.2f, 0.5f, 0.2f)));
    root->AttachChild(trunk);
    root->AttachChild(crown);
    AddCollision(root, NiPoint3(-8, -8, 0), NiPoint3(8, 8, 170), true, &crownLo, &crownHi);
    return Finish(root);
}

NiNodePtr BuildRockModel() {
    return BlockModel("Rock", "Stone", NiPoint3(-30, -25, 0), NiPoint3(30, 25, 40),
                      NiColor(0.5f, 0.5f, 0.52f), true);
}

NiNodePtr BuildLightFogModel() {
    NiNodePtr root = new NiNode;
    root->SetName("LightFog");
    // Colours at midnight, morning, noon, evening and midnight again: ten key seconds
    // make one game day.
    const struct {
        const char* name;
        NiColor night;
        NiColor day;
        NiColor dusk;
    } parts[] = {
        {"Fog", NiColor(0.15f, 0.17f, 0.25f), NiColor(0.7f, 0.78f, 0.85f),
         NiColor(0.75f, 0.55f, 0.45f)},
        {"Light", NiColor(0.2f, 0.2f, 0.3f), NiColor(0.55f, 0.55f, 0.6f),
         NiColor(0.5f, 0.4f, 0.35f)},
        {"BackGround", NiColor(0.05f, 0.06f, 0.12f), NiColor(0.6f, 0.72f, 0.88f),
         NiColor(0.7f, 0.5f, 0.4f)},
    };
    for (const auto& part : parts) {
        NiNodePtr holder = new NiNode;
        holder->SetName(part.name);
        NiPointer<NiTriShape> swatch = Square(1.0f, 0.0f, "Swatch");
        NiMaterialProperty* material = Material(part.day);
        swatch->AddProperty(material);
        swatch->SetAppCulled(true);
        const NiColor colours[5] = {part.night, part.dusk, part.day, part.dusk, part.night};
        auto* keys = new NiPosKeyLin[5];
        for (int i = 0; i < 5; ++i) {
            keys[i].SetTime(2.5f * static_cast<float>(i));
            keys[i].SetValue(NiPoint3(colours[i].r, colours[i].g, colours[i].b));
        }
        NiPosDataPtr data = new NiPosData;
        data->ReplaceKeys(keys, 5, LINKEY);
        NiMaterialColorControllerPtr controller = new NiMaterialColorController;
        controller->SetSelector(NiMaterialColorController::DIFF);
        controller->SetInterpolator(new NiPoint3Interpolator(data));
        controller->SetCycleType(NiTimeController::LOOP);
        controller->SetBeginKeyTime(0.0f);
        controller->SetEndKeyTime(10.0f);
        controller->SetTarget(material);
        holder->AttachChild(swatch);
        root->AttachChild(holder);
    }
    return Finish(root);
}

NiNodePtr BuildGlobalLightModel(float x, float y) {
    NiNodePtr root = new NiNode;
    root->SetName("GlobalLights");
    NiPointer<NiTriShape> zone =
        Box(NiPoint3(x - 200, y - 200, -100), NiPoint3(x + 200, y + 200, 400), "GlobalLight01");
    zone->AddExtraData("AmbLight", new NiStringExtraData("AmbLight 0.75 0.7 0.6"));
    zone->SetAppCulled(true);
    root->AttachChild(zone);
    return Finish(root);
}

std::vector<MapFile> DemoMapFiles(const DemoMapSpec& spec) {
    const std::string folder = MapFolder(spec.m_kName);
    const std::string base = folder + spec.m_kName;
    const float x = spec.m_fSpawnX;
    const float y = spec.m_fSpawnY;
    std::vector<MapFile> files;

    MapObjectSpec objects;
    objects.m_kSky = kObjectFolder + "Sky.nif";
    objects.m_kWater = {kObjectFolder + "Water.nif"};
    objects.m_kGroundObjects = {kObjectFolder + "Platform.nif"};
    objects.m_kGlobalLight = {0.6f, 0.6f, 0.62f};
    objects.m_fFogDepth = 0.6f; // of the view range: haze only far off
    objects.m_kFogColor = {0.7f, 0.78f, 0.85f};
    objects.m_kBackgroundColor = {0.6f, 0.72f, 0.88f};
    objects.m_fFrustum = 50000.0f; // taken as 20000
    objects.m_kDataObjects = {
        {kObjectFolder + "Tree.nif",
         {Place(spec, x + 300, y, 0.0f, 1.0f), Place(spec, x - 250, y + 200, 1.0f, 1.2f),
          Place(spec, x + 150, y - 320, 2.0f, 0.9f), Place(spec, x - 400, y - 150, 0.5f, -1.1f)}},
        // Clear of the development server's crowd (north-east of the entry, 400 units
        // and more from where the player stands) and of its walkers' squares.
        {kObjectFolder + "Rock.nif",
         {Place(spec, x - 450, y + 120, 0.3f, 1.0f), Place(spec, x + 450, y - 250, 1.2f, 1.5f)}},
    };
    objects.m_kAmbient = Rgb{0.35f, 0.35f, 0.4f};
    objects.m_kDiffuse = Rgb{0.9f, 0.88f, 0.8f};
    files.push_back({base + ".zrmd", Text(WriteMapObjectFile(objects))});

    // The block map covers the entry point with room to walk: the rocks and a yard wall
    // block their cells, a door closes a passage beside the entry.
    const float extent = std::max(x, y) + 1000.0f;
    const auto cells = static_cast<std::int32_t>(std::ceil(extent / kCellSize));
    BlockMapWriter blocks((cells + 7) / 8);
    const auto cell = [](float v) { return static_cast<std::int32_t>(v / kCellSize); };
    for (const MapObjectPlacement& rock : objects.m_kDataObjects[1].m_kPlacements) {
        const float rx = rock.m_afTranslation[0];
        const float ry = rock.m_afTranslation[1];
        blocks.SetRect(cell(rx - 30), cell(ry - 30), cell(rx + 30), cell(ry + 30));
    }
    // A yard wall south of the entry, three cells thick and 75 units long, across the way
    // to the open ground beyond it: a walk from the entry to the ground behind it goes
    // around one of its ends, well away from the straight line.
    blocks.SetRect(cell(x + kYardWallWest), cell(y + kYardWallSouth), cell(x + kYardWallEast),
                   cell(y + kYardWallNorth));
    files.push_back({base + ".zrbd", blocks.Build()});
    DoorBlockWriter doors;
    // Doors cover whole bytes of the bitmap and whole groups of eight rows: 16 columns
    // from the multiple of 8 at 200 units west of the entry, 24 rows around its row.
    const std::int32_t doorX = (cell(x - 200) / 8) * 8;
    const std::int32_t doorY = (cell(y) / 8) * 8 - 8;
    doors.Add(DoorBlockWriter::SolidDoor("Gate", doorX, doorY, doorX + 15, doorY + 23));
    files.push_back({base + ".sbi", doors.Build()});
    AreaFileWriter areas;
    areas.AddCircle("Square", x, y, 250.0f);
    areas.AddRectangle("Grove", x - 300, y, 200.0f, 150.0f, 30.0f);
    files.push_back({base + ".aid", areas.Build()});
    // The northern map (where make run's second character starts) also turns the glow on.
    std::string conf = "[WorldSetting]\r\nGround_DL_Enable=TRUE\r\n";
    if (spec.m_kName == "RouN") {
        conf += "[GlowScreenEffect]\r\nEnable=TRUE\r\n";
    }
    files.push_back({base + ".conf", Text(conf)});

    std::string error;
    MapFile light{base + ".nif", {}};
    MapFile zones{folder + "GlobalLight.nif", {}};
    if (SaveLayoutScene(BuildLightFogModel(), light.m_kBytes, error) &&
        SaveLayoutScene(BuildGlobalLightModel(x, y), zones.m_kBytes, error)) {
        files.push_back(std::move(light));
        files.push_back(std::move(zones));
    }

    // The minimap: grass with a lighter square where the entry point lies.
    constexpr std::uint32_t kSide = 64;
    std::vector<std::uint8_t> rgba;
    rgba.reserve(kSide * kSide * 4);
    for (std::uint32_t row = 0; row < kSide; ++row) {
        for (std::uint32_t column = 0; column < kSide; ++column) {
            const bool centre = row >= 24 && row < 40 && column >= 24 && column < 40;
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(centre ? 180 : 70),
                                     static_cast<std::uint8_t>(centre ? 170 : 130),
                                     static_cast<std::uint8_t>(centre ? 120 : 60), 255});
        }
    }
    files.push_back({"ResMenu\\minimap\\" + spec.m_kName + ".dds", WriteDds32(kSide, kSide, rgba)});
    return files;
}

std::vector<MapFile> DemoMapModelFiles() {
    return WriteModelFiles(kObjectFolder, {{"Sky", BuildSkyModel()},
                                           {"Water", BuildWaterModel(30000.0f)},
                                           {"Platform", BuildPlatformModel()},
                                           {"Tree", BuildTreeModel()},
                                           {"Rock", BuildRockModel()}});
}

std::vector<MapFile> AllDemoMapFiles() {
    std::vector<MapFile> files;
    for (const DemoMapSpec& map : DemoMaps()) {
        std::vector<MapFile> own = DemoMapFiles(map);
        files.insert(files.end(), own.begin(), own.end());
    }
    std::vector<MapFile> models = DemoMapModelFiles();
    std::vector<MapFile> items = GroundItemFiles();
    std::vector<MapFile> house = DemoMiniHouseFiles();
    std::vector<MapFile> gamble = DemoGambleHouseFiles();
    if (models.empty() || items.empty() || house.empty() || gamble.empty()) {
        return {};
    }
    files.insert(files.end(), models.begin(), models.end());
    files.insert(files.end(), items.begin(), items.end());
    files.insert(files.end(), house.begin(), house.end());
    files.insert(files.end(), gamble.begin(), gamble.end());
    return files;
}

} // namespace mapgen
