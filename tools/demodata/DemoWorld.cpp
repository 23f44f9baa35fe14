// The demo tables of the classes, the world and the looks: job classes, races, mobs,
// maps (with each map's terrain), emotes, attendance rewards, colours, titles, pets,
// rides, hair and faces.

#include "tools/dds/DdsWriter.h"
#include "tools/demodata/CharModelWriter.h"
#include "tools/demodata/DemoPicture.h"
#include "tools/demodata/DemoTables.h"
#include "tools/demodata/TgaWriter.h"
#include "tools/mapgen/DemoMapWriter.h"
#include "tools/mapgen/TerrainWriter.h"

#include "tools/decalmodel/DecalModelWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct ClassSpec {
    const char* m_pcFolder;  // the class folder name (row offset 5)
    const char* m_pcDisplay; // the display name, UTF-8 (row offset 21)
};

// Job classes 0-27; each line of five is named by its first class.
const ClassSpec kClasses[28] = {
    {"None", "-"},
    {"Fighter", "파이터"},
    {"CleverFighter", "클레버파이터"},
    {"Warrior", "워리어"},
    {"Gladiator", "글래디에이터"},
    {"Knight", "나이트"},
    {"Cleric", "클레릭"},
    {"HighCleric", "하이클레릭"},
    {"Paladin", "팔라딘"},
    {"HolyKnight", "홀리나이트"},
    {"Guardian", "가디언"},
    {"Archer", "아처"},
    {"HawkArcher", "호크아처"},
    {"Scout", "스카우트"},
    {"SharpShooter", "샤프슈터"},
    {"Ranger", "레인저"},
    {"Mage", "메이지"},
    {"WizMage", "위즈메이지"},
    {"Enchanter", "인챈터"},
    {"Warlock", "워록"},
    {"Wizard", "위자드"},
    {"Joker", "조커"},
    {"Chaser", "체이서"},
    {"Cruel", "크루얼"},
    {"Closer", "클로저"},
    {"Assassin", "어쌔신"},
    {"Sentinel", "센티넬"},
    {"Savior", "세이비어"},
};

struct MapSpec {
    std::uint16_t m_usId;
    const char* m_pcName;    // 12-byte map name
    const char* m_pcDisplay; // UTF-8
    std::int32_t m_iX;
    std::int32_t m_iY;
    std::uint8_t m_ucKind;
    // The terrain: vertices along each side and the cell size, wide enough for the start
    // point to stand on it.
    std::int32_t m_iTerrainSide;
    float m_fTerrainCell;
};

const MapSpec kMaps[] = {
    {1, "Rou", "로우", 3550, 3634, 0, 33, 250.0f},
    {2, "Eld", "엘드", 8000, 8000, 0, 65, 250.0f},
    {3, "RouN", "로우 북쪽", 4200, 5100, 0, 33, 250.0f},
    {4, "EldPri", "엘드 감옥", 500, 500, 2, 17, 100.0f},
    // The demo's mini house (its room map and shell: tools/mapgen/MiniHouseWriter).
    {5, "MHRoom", "미니 하우스", 500, 500, 2, 17, 100.0f},
    // The gamble house (a map of kind 7; its hall: tools/mapgen/GambleHouseWriter).
    {6, "GBHouse", "도박장", 800, 560, 7, 17, 100.0f},
};

// The folder of a map's files below the data root by the map's kind (kind 0 is a
// field, kind 2 a mini house).
std::string MapFolder(const MapSpec& map) {
    const char* kind = map.m_ucKind == 2 ? "MHfield" : "field";
    return std::string("ResMap\\") + kind + "\\" + map.m_pcName + "\\";
}

// The map's terrain description, heights and layer images.
// The map picture's scale: its 512 texels span the terrain's side (map units are world
// units x 0.02).
float DemoMapPictureScale(const MapSpec& map) {
    const float side = static_cast<float>(map.m_iTerrainSide - 1) * map.m_fTerrainCell;
    return side * 0.02f / 512.0f;
}

// A plain top-down picture of the map, 512 texels square (north up): grass, a darker
// line every 64 texels, a sandy square around the start point and a border.
std::vector<std::uint8_t> DemoMapPicture(const MapSpec& map) {
    constexpr int kSide = 512;
    std::vector<std::uint8_t> rgba(std::size_t{kSide} * kSide * 4);
    const float side = static_cast<float>(map.m_iTerrainSide - 1) * map.m_fTerrainCell;
    const int sx = static_cast<int>(static_cast<float>(map.m_iX) / side * kSide);
    const int sy = kSide - 1 - static_cast<int>(static_cast<float>(map.m_iY) / side * kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            std::uint8_t r = 70, g = 130 + static_cast<std::uint8_t>((x + y) % 17), b = 60;
            if (x % 64 == 0 || y % 64 == 0) {
                r = 50, g = 100, b = 45;
            }
            if (std::abs(x - sx) < 24 && std::abs(y - sy) < 24) {
                r = 200, g = 180, b = 120;
            }
            if (x < 3 || y < 3 || x >= kSide - 3 || y >= kSide - 3) {
                r = 40, g = 40, b = 40;
            }
            std::uint8_t* p = &rgba[(std::size_t(y) * kSide + std::size_t(x)) * 4];
            p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
        }
    }
    return WriteDds32(kSide, kSide, rgba);
}

void BuildMapTerrain(DemoTables& tables, const MapSpec& map) {
    for (mapgen::MapFile& file : mapgen::MapTerrainFiles(MapFolder(map), map.m_pcName,
                                                         map.m_iTerrainSide, map.m_fTerrainCell)) {
        tables.AddFile(mapgen::ToFolderPath(file.m_kPath), std::move(file.m_kBytes));
    }
}

struct MobSpec {
    std::uint16_t m_usId;
    const char* m_pcName;
    const char* m_pcDisplay; // UTF-8
    std::int32_t m_iLevel;
    std::uint32_t m_uiMaxHP;
    std::uint8_t m_ucNpc;
    std::uint8_t m_aucSkin[3]; // the monster's colour
    charmodel::MobShape m_eShape;
    const char* m_pcProjectile = nullptr; // what a ranged monster shoots
};

const MobSpec kMobs[] = {
    {1, "Slime", "슬라임", 1, 50, 0, {60, 200, 80}, charmodel::MobShape::Slime},
    {2, "Wolf", "늑대", 5, 220, 0, {110, 110, 120}, charmodel::MobShape::Wolf},
    {3, "Kebing", "케빙", 12, 900, 0, {200, 70, 50}, charmodel::MobShape::Crab},
    {4, "MerchantRou", "상인", 30, 10000, 1, {0, 0, 0}, charmodel::MobShape::Person},
    {5, "Bowman", "궁수", 8, 400, 0, {170, 120, 60}, charmodel::MobShape::Archer, "Arrow"},
};

void BuildClasses(DemoTables& tables) {
    for (int i = 0; i < 28; ++i) {
        ZrnRowBuilder row = tables.NewRow("ClassName.zrn");
        row.U8(0, static_cast<std::uint8_t>(i))
            .Text(5, 16, kClasses[i].m_pcFolder)
            .Text(21, 32, DemoText(kClasses[i].m_pcDisplay));
        tables.Add("ClassName.zrn", row);
    }
    const char* races[] = {"Human", "Elf", "Dark"};
    for (int i = 0; i < 3; ++i) {
        ZrnRowBuilder row = tables.NewRow("RaceNameInfo.zrn");
        row.U8(0, static_cast<std::uint8_t>(i + 1)).Text(1, 32, races[i]);
        tables.Add("RaceNameInfo.zrn", row);
    }
}

// A monster's portrait: its colour in a dark frame, lighter towards the top.
std::vector<std::uint8_t> DemoMobPortrait(const std::uint8_t (&skin)[3]) {
    constexpr int kSide = 48;
    DemoPicture picture(kSide, kSide);
    picture.Fill(0, 0, kSide, kSide, {20, 20, 24, 255});
    for (int band = 0; band < 4; ++band) {
        const auto lift = [band](std::uint8_t value) {
            return static_cast<std::uint8_t>(std::min(255, value + (3 - band) * 20));
        };
        picture.Fill(3, 3 + band * 10, kSide - 6, band == 3 ? 12 : 10,
                     {lift(skin[0]), lift(skin[1]), lift(skin[2]), 255});
    }
    return picture.ToTga();
}

// The mount status windows' faces: the default one, the riding wolf's and the cart's
// (normal, hungry in grey, eating brighter).
void BuildMountFaces(DemoTables& tables) {
    const struct {
        const char* m_pcName;
        std::uint8_t m_aucColour[3];
    } faces[] = {
        {"coll01", {110, 110, 120}},     {"WolfFace", {110, 110, 120}}, {"WolfHungry", {70, 68, 66}},
        {"WolfEat", {190, 190, 210}},    {"CartFace", {120, 90, 50}},   {"CartHungry", {80, 78, 75}},
        {"CartEat", {200, 170, 90}},
    };
    for (const auto& face : faces) {
        tables.AddFile(std::string("ResMenu/game/MobPortrait/") + face.m_pcName + ".tga",
                       DemoMobPortrait(face.m_aucColour));
    }
}

void BuildMobs(DemoTables& tables) {
    for (const MobSpec& mob : kMobs) {
        ZrnRowBuilder view = AddDemoMob(tables, mob.m_usId, mob.m_pcName, mob.m_pcDisplay,
                                        mob.m_iLevel, mob.m_uiMaxHP, mob.m_ucNpc);
        if (!mob.m_ucNpc) {
            // The monsters of the sight scenario: a body of the mob's own shape in its
            // colours, and a portrait in its colour for the windows that show the monster.
            view.Text(66, 32, mob.m_pcName).Text(134, 32, mob.m_pcName);
            if (mob.m_pcProjectile) {
                view.U16(98, 1).Text(102, 32, mob.m_pcProjectile);
            }
            tables.AddFile(std::string("ResMenu/game/MobPortrait/") + mob.m_pcName + ".tga",
                           DemoMobPortrait(mob.m_aucSkin));
            for (charmodel::File& file :
                 charmodel::BuildMobFolder(mob.m_pcName, mob.m_aucSkin[0], mob.m_aucSkin[1],
                                           mob.m_aucSkin[2], mob.m_eShape)) {
                tables.AddFile(std::move(file.m_kPath), std::move(file.m_kBytes));
            }
        }
        tables.Add("MobViewInfo.zrn", view);
        ZrnRowBuilder coordinate = tables.NewRow("MobCoordinate.zrn");
        coordinate.U16(0, mob.m_usId)
            .U16(2, mob.m_usId)
            .Text(4, 12, "Rou")
            .U32(16, 3600 + 40u * mob.m_usId)
            .U32(20, 3600);
        tables.Add("MobCoordinate.zrn", coordinate);
    }
}

void BuildMaps(DemoTables& tables) {
    for (const MapSpec& map : kMaps) {
        ZrnRowBuilder info = tables.NewRow("MapInfo.zrn");
        info.U16(0, map.m_usId)
            .Text(2, 12, map.m_pcName)
            .Text(14, 32, DemoText(map.m_pcDisplay))
            .I32(50, map.m_iX)
            .I32(54, map.m_iY)
            .U8(58, map.m_ucKind)
            .Text(59, 12, map.m_pcName)
            .U32(72, 5000)
            .I32(76, map.m_usId); // the world map's region
        tables.Add("MapInfo.zrn", info);
        ZrnRowBuilder view = tables.NewRow("MapViewInfo.zrn");
        view.U16(0, map.m_usId).Text(2, 12, map.m_pcName).Text(118, 12, map.m_pcName);
        // Every map shows the same loading picture while it is entered.
        view.Text(132, 32, "MapLoading");
        // One music track (the second name "-" ends the list), a 3 s pause, 80 % volume.
        view.Text(14, 32, kDemoMapTrack).Text(46, 32, "-").Text(78, 32, "-");
        view.U16(110, 3000).U32(164, 80);
        // Each map shows its own minimap and full map, reaches the world map and is
        // listed in id order (the fields); the picture's 512 texels span the whole terrain.
        // The mini-house room and the gamble house are no fields: the full map does not
        // list them.
        const bool bField = std::string_view(map.m_pcName) != "MHRoom" && map.m_ucKind != 7;
        view.U8(130, 1).U8(131, 1).U8(211, bField ? static_cast<std::uint8_t>(map.m_usId) : 0);
        view.F32(112, DemoMapPictureScale(map)).U16(169, 0).U16(171, 0).U16(173, 511).U16(175, 511);
        tables.Add("MapViewInfo.zrn", view);
        tables.AddFile(std::string("ResMenu/minimap/") + map.m_pcName + ".dds", DemoMapPicture(map));
        ZrnRowBuilder avatar = tables.NewRow("WorldMapAvatarInfo.zrn");
        avatar.Text(0, 12, map.m_pcName)
            .I32(12, 40 + 90 * map.m_usId)
            .I32(16, 120 + 30 * map.m_usId)
            .U8(20, map.m_ucKind == 2 ? 1 : 0);
        tables.Add("WorldMapAvatarInfo.zrn", avatar);
        BuildMapTerrain(tables, map);
    }
    // The map-object files and what the map load reads beside them, the shared object
    // models and the dropped items' models. The map pictures above stay: they match the
    // view records' bounds, where the map writer's small pictures do not.
    for (mapgen::MapFile& file : mapgen::AllDemoMapFiles()) {
        std::string path = mapgen::ToFolderPath(file.m_kPath);
        if (path.starts_with("ResMenu/minimap/")) {
            continue;
        }
        tables.AddFile(std::move(path), std::move(file.m_kBytes));
    }
}

// The route graph of the map navigator: way points on Rou, RouN and Eld, walked within a
// map and joined across maps at their gates (point kind 2): Rou's north gate leads to
// RouN, RouN's east gate to Eld.
struct WayPointSpec {
    std::uint16_t m_usMapId;
    std::int32_t m_iX;
    std::int32_t m_iY;
    std::int32_t m_iKind;
};

const WayPointSpec kWayPoints[] = {
    {1, 3600, 3700, 1}, // 0 Rou, by the start point
    {1, 4000, 4000, 1}, // 1 Rou
    {1, 4100, 4300, 2}, // 2 Rou, the gate to RouN
    {3, 4200, 4900, 2}, // 3 RouN, the gate from Rou
    {3, 4300, 5300, 1}, // 4 RouN
    {3, 4600, 5600, 2}, // 5 RouN, the gate to Eld
    {2, 7900, 7900, 2}, // 6 Eld, the gate from RouN
    {2, 8100, 8200, 1}, // 7 Eld
};

struct LinkSpec {
    std::int32_t m_iFrom;
    std::int32_t m_iTo;
    std::int32_t m_iOneWay; // 0 both ways
    std::int32_t m_iCost;   // below 0: the distance on one map, 0 across maps
};

const LinkSpec kLinks[] = {
    {0, 1, 0, -1}, {1, 2, 0, -1}, {2, 3, 0, -1}, {3, 4, 0, -1},
    {4, 5, 0, -1}, {5, 6, 0, -1}, {6, 7, 0, -1},
};

void BuildRouteGraphRows(DemoTables& tables) {
    for (const WayPointSpec& point : kWayPoints) {
        ZrnRowBuilder row = tables.NewRow("MapWayPoint.zrn");
        row.U16(0, point.m_usMapId).I32(2, point.m_iX).I32(6, point.m_iY).I32(10, point.m_iKind);
        tables.Add("MapWayPoint.zrn", row);
    }
    for (const LinkSpec& link : kLinks) {
        ZrnRowBuilder row = tables.NewRow("MapLinkPoint.zrn");
        row.I32(0, link.m_iFrom).I32(4, link.m_iTo).I32(8, link.m_iOneWay).I32(12, link.m_iCost);
        tables.Add("MapLinkPoint.zrn", row);
    }
}

void BuildEmotesAndRewards(DemoTables& tables) {
    const char* emotes[] = {"Greeting", "Laugh", "Cry", "Sit", "Dance"};
    for (int i = 0; i < 5; ++i) {
        ZrnRowBuilder row = tables.NewRow("ActionViewInfo.zrn");
        row.U8(0, static_cast<std::uint8_t>(i + 1))
            .Text(1, 32, emotes[i])
            .Text(67, 32, "ActionIcon01")
            .U16(99, static_cast<std::uint16_t>(i));
        tables.Add("ActionViewInfo.zrn", row);
    }
}

// The colour table holds exactly 55 rows.
void BuildColors(DemoTables& tables) {
    for (int i = 0; i < 55; ++i) {
        ZrnRowBuilder row = tables.NewRow("ColorInfo.zrn");
        char name[24];
        std::snprintf(name, sizeof(name), "Color%02d", i);
        row.U8(0, static_cast<std::uint8_t>(i))
            .U8(1, static_cast<std::uint8_t>(i * 4))
            .U8(2, static_cast<std::uint8_t>(255 - i * 4))
            .U8(3, 128)
            .Text(4, 32, name);
        tables.Add("ColorInfo.zrn", row);
    }
}

void BuildTitles(DemoTables& tables) {
    // Row n holds title n; title 0 is "no title".
    const char* titles[3][4] = {{"No title", "No title", "No title", "No title"},
                                {"Novice", "Adept", "Expert", "Master"},
                                {"Scout", "Ranger", "Pathfinder", "Wayfarer"}};
    for (std::uint16_t id = 0; id <= 2; ++id) {
        ZrnRowBuilder row = tables.NewRow("CharacterTitleData.zrn");
        row.U16(0, id);
        for (int level = 0; level < 4; ++level) {
            row.Text(12 + 40 * static_cast<std::size_t>(level), 40, titles[id][level]);
        }
        tables.Add("CharacterTitleData.zrn", row);
    }
    // What each title gives, by title and level.
    const struct {
        std::uint32_t m_uiId;
        std::uint8_t m_ucLevel;
        const char* m_pcText;
    } stats[] = {{1, 0, "STR +1"}, {1, 1, "STR +2"},  {1, 1, "CON +1"},  {1, 2, "STR +3"}, {1, 2, "CON +2"},
                 {2, 0, "DEX +1"}, {2, 0, "INT +1"}, {2, 1, "DEX +2"}, {2, 1, "INT +2"}, {2, 1, "MEN +1"},
                 // The expert's nine lines: a panel shows the first six.
                 {2, 2, "STR +1"}, {2, 2, "CON +1"}, {2, 2, "DEX +3"}, {2, 2, "INT +3"}, {2, 2, "MEN +2"},
                 {2, 2, "HP +50"}, {2, 2, "SP +50"}, {2, 2, "AC +5"}, {2, 2, "MR +5"}};
    for (const auto& stat : stats) {
        ZrnRowBuilder row = tables.NewRow("CharacterTitleStateView.zrn");
        row.U32(0, stat.m_uiId).U8(4, stat.m_ucLevel).Text(5, 39, stat.m_pcText);
        tables.Add("CharacterTitleStateView.zrn", row);
    }
}

// Where a colour row names its detail map, and where a face row's model and texture
// numbers of the class lines begin (man's pair, woman's pair).
constexpr std::size_t kDemoHairDetailName = 46;
constexpr std::size_t kDemoFaceNumbers = 34;
struct DemoHairDetail {
    const char* m_pcName;
    std::uint8_t m_aucColour[3];
};
const DemoHairDetail kDemoHairDetails[2] = {{"HairColor01", {150, 80, 30}}, {"HairColor02", {235, 195, 70}}};

void BuildLooks(DemoTables& tables) {
    ZrnRowBuilder pet = tables.NewRow("PupMain.zrn");
    pet.U32(0, 1).Text(4, 32, "Puppy").Text(36, 32, "Puppy");
    tables.Add("PupMain.zrn", pet);
    ZrnRowBuilder petView = tables.NewRow("PupView.zrn");
    petView.Text(0, 32, "Puppy").Text(32, 32, DemoText("강아지")).Text(64, 32, "PuppyFace");
    tables.Add("PupView.zrn", petView);
    // The riding wolf (the demo wolf's model) eats the demo feed (no-feed word 0), holds
    // 100 of hunger, runs at 4.5 and has its three faces (normal, hungry, eating).
    ZrnRowBuilder ride = tables.NewRow("Riding.zrn");
    ride.U16(0, 1).Text(2, 32, "RideWolf").Text(34, 32, DemoText("회색 늑대")).Text(98, 32, "Wolf")
        .U16(130, 0).Text(132, 32, "DemoFeed").Text(164, 32, "Wolf").U16(198, 100).U16(206, 45)
        .Text(234, 16, "WolfFace").Text(250, 16, "WolfHungry").Text(266, 16, "WolfEat");
    tables.Add("Riding.zrn", ride);
    // The wolf cub takes no feed ("-"): its window has no feed tooltip and refuses every
    // feed.
    ZrnRowBuilder cub = tables.NewRow("Riding.zrn");
    cub.U16(0, 2).Text(2, 32, "RideCub").Text(34, 32, DemoText("새끼 늑대")).Text(98, 32, "Wolf")
        .Text(132, 32, "-").Text(164, 32, "Wolf").U16(198, 80).U16(206, 35)
        .Text(234, 16, "WolfFace").Text(250, 16, "WolfHungry").Text(266, 16, "WolfEat");
    tables.Add("Riding.zrn", cub);
    BuildMountFaces(tables);
    // Hair 0-2: grade 0 and offered to both genders of every class line (availability 3);
    // hair 3 only to men (1) and hair 4 only to women (2), which the model preload reads;
    // they are of grade 9, so the creation screen does not list them. Part 0 is the model
    // of the hair's own style ("Hair001" to "Hair005"), part 1 the body's own "#Hair01";
    // the rest none.
    // The names the creation screen's labels show (code page 949).
    const char* const hairNames[5] = {
        "\xB8\xD3\xB8\xAE 1", // 머리 1
        "\xB8\xD3\xB8\xAE 2", // 머리 2
        "\xB8\xD3\xB8\xAE 3", // 머리 3
        "\xB8\xD3\xB8\xAE 4", // 머리 4
        "\xB8\xD3\xB8\xAE 5", // 머리 5
    };
    const char* const colourNames[3] = {
        "\xB0\xCB\xC0\xBA\xBB\xF6", // 검은색
        "\xB0\xA5\xBB\xF6",         // 갈색
        "\xB1\xDD\xBB\xF6",         // 금색
    };
    const char* const faceNames[3] = {
        "\xBE\xF3\xB1\xBC 1", // 얼굴 1
        "\xBE\xF3\xB1\xBC 2", // 얼굴 2
        "\xBE\xF3\xB1\xBC 3", // 얼굴 3
    };
    for (std::uint8_t i = 0; i < 5; ++i) {
        ZrnRowBuilder hair = tables.NewRow("HairInfo.zrn");
        hair.U8(0, i).Text(1, 32, "Hair").Text(33, 32, hairNames[i]).U8(65, i < 3 ? 0 : 9);
        const std::int32_t availability = i < 3 ? 3 : i == 3 ? 1 : 2;
        for (std::size_t line = 0; line < 6; ++line) {
            hair.I32(66 + 4 * line, availability);
        }
        char model[16];
        std::snprintf(model, sizeof(model), "Hair%03u", static_cast<unsigned>(i + 1));
        hair.U8(90, 1).Text(91, 32, model).Text(123, 32, "Hair001");
        hair.U8(155, 0).Text(156, 32, "Hair01").Text(188, 32, "-");
        for (std::size_t flag : {220u, 293u, 358u, 423u}) {
            hair.U8(flag, 0).Text(flag + 1, 32, "-").Text(flag + 33, 32, "-");
        }
        tables.Add("HairInfo.zrn", hair);
    }
    // Colour 0 leaves the hair as its models paint it; colours 1 and 2 lay their detail
    // map ("ResChar/HDetail/<name>.tga") over it. Face 0 is the body's own head with the
    // first skin; faces 1 and 2 put the face models 2 and 3 on with the skins 2 and 3, for
    // every class line and gender.
    for (std::uint8_t i = 0; i < 3; ++i) {
        ZrnRowBuilder color = tables.NewRow("HairColorInfo.zrn");
        color.U8(0, i).Text(1, 15, "HairColor").Text(16, 30, colourNames[i]);
        if (i > 0) {
            color.Text(kDemoHairDetailName, 32, kDemoHairDetails[i - 1].m_pcName);
        }
        tables.Add("HairColorInfo.zrn", color);
        ZrnRowBuilder face = tables.NewRow("FaceInfo.zrn");
        face.U8(0, i).Text(1, 32, faceNames[i]);
        for (std::size_t line = 0; line < 6 && i > 0; ++line) {
            for (std::size_t gender = 0; gender < 2; ++gender) {
                const std::size_t at = kDemoFaceNumbers + 4 * line + 2 * gender;
                face.U8(at, static_cast<std::uint8_t>(i + 1)).U8(at + 1, static_cast<std::uint8_t>(i + 1));
            }
        }
        tables.Add("FaceInfo.zrn", face);
    }
    for (const DemoHairDetail& detail : kDemoHairDetails) {
        // Laid over the hair at twice its value: half the colour shows the colour itself.
        std::vector<std::uint8_t> rgba;
        for (int t = 0; t < 16; ++t) {
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(detail.m_aucColour[0] / 2),
                                     static_cast<std::uint8_t>(detail.m_aucColour[1] / 2),
                                     static_cast<std::uint8_t>(detail.m_aucColour[2] / 2), 255});
        }
        tables.AddFile(std::string("ResChar/HDetail/") + detail.m_pcName + ".tga", WriteTga32(4, 4, rgba));
    }
}

// The field scene's three ground markers: flat rings and a disc whose "Plane01" carries
// the look the markers take.
void BuildFieldMarkers(DemoTables& tables) {
    struct Marker {
        const char* m_pcPath;
        const char* m_pcRoot;
        std::uint8_t m_aucInner[4];
        std::uint8_t m_aucOuter[4];
        bool m_bRing;
    };
    static const Marker kMarkers[] = {
        {"ResSystem/Misc/MoveTargetPoint.nif", "MoveTargetPoint", {90, 230, 90, 0}, {90, 230, 90, 255}, true},
        {"ResSystem/Misc/CharSelectMark.nif", "CharSelectMark", {255, 255, 255, 0}, {255, 255, 255, 255}, true},
        {"ResSystem/Misc/SkillAreaMark.nif", "SkillAreaMark", {240, 120, 40, 96}, {240, 120, 40, 200}, false},
    };
    for (const Marker& marker : kMarkers) {
        DecalModelSpec spec;
        spec.m_kRootName = marker.m_pcRoot;
        spec.m_kObjectName = "Plane01";
        std::copy(std::begin(marker.m_aucInner), std::end(marker.m_aucInner), spec.m_aucInner);
        std::copy(std::begin(marker.m_aucOuter), std::end(marker.m_aucOuter), spec.m_aucOuter);
        spec.m_bRing = marker.m_bRing;
        spec.m_bAlphaBlend = true;
        spec.m_bTwoSided = true;
        std::vector<std::uint8_t> bytes;
        std::string error;
        if (!WriteDecalModelNif(spec, bytes, error)) {
            // The specs are part of the program: a bad one is a bug to fix at once.
            std::fprintf(stderr, "demodata: %s: %s\n", marker.m_pcPath, error.c_str());
            std::abort();
        }
        tables.AddFile(marker.m_pcPath, std::move(bytes));
    }
}

} // namespace

void BuildDemoClassesAndWorld(DemoTables& tables, const DemoDataOptions&) {
    BuildClasses(tables);
    BuildMobs(tables);
    BuildMaps(tables);
    BuildRouteGraphRows(tables);
    BuildFieldMarkers(tables);
    BuildEmotesAndRewards(tables);
    BuildColors(tables);
    BuildTitles(tables);
    BuildLooks(tables);
}
