// The instance dungeon of the demo data: its map rows (a map without a field of its own,
// offered by the events scenario's level offers), the names of the three levels and the
// layouts of the level choice and of the single level's confirmation.

#include "tools/demodata/DemoTables.h"
#include "tools/demodata/DemoWindowLayouts.h"

#include <string>

namespace {

constexpr const char* kIndunDemoMap = "IDDragon";
constexpr const char* kIndunDemoMapShown = "용의 동굴";
constexpr std::uint8_t kIndunMapKind = 1;

const char* const kIndunLayoutTextures = R"(texture iface file "MainInterface.tga" size 256 256
texture text color 20 22 34 200 size 8 8
)";

// The frame, its skin strip and the dungeon's line at the top.
std::string IndunHead(const char* root, int h) {
    std::string d = std::string("root ") + root + "\n" + kIndunLayoutTextures;
    d += DemoQuad("Panel01", 0, 0, 280, h, "texture iface uv 64 0 64 64");
    d += DemoQuad("Theme", 4, 4, 272, 18, "texture iface uv 128 0 64 32");
    return d;
}

// Three level buttons down the middle and the quit button under them.
std::string IndunSelectLayout() {
    std::string d = IndunHead("ModeIDWin", 230);
    d += DemoQuad("Textbox", 14, 28, 252, 36, "texture text alpha");
    for (int i = 0; i < 3; ++i) {
        d += DemoAtlasButton("Btn0" + std::to_string(i + 1), 70, 74 + 34 * i, 140, 28);
    }
    d += DemoAtlasButton("QuitBtn", 90, 186, 100, 26);
    return d;
}

std::string IndunConfirmLayout() {
    std::string d = IndunHead("ModeIDMsg", 150);
    d += DemoQuad("TextBox01", 14, 28, 252, 36, "texture text alpha");
    d += DemoQuad("TextBox02", 14, 68, 252, 24, "texture text alpha");
    d += DemoAtlasButton("Btn01", 40, 108, 90, 26);
    d += DemoAtlasButton("Btn02", 150, 108, 90, 26);
    return d;
}

} // namespace

std::vector<DemoWindowLayout> DemoIndunLayouts() {
    return {
        {"ResMenu/Game/ModeIDWin.nif", IndunSelectLayout()},
        {"ResMenu/Game/ModeIDMsg.nif", IndunConfirmLayout()},
    };
}

void BuildDemoIndun(DemoTables& tables) {
    ZrnRowBuilder info = tables.NewRow("MapInfo.zrn");
    info.U16(0, kDemoIndunMapId)
        .Text(2, 12, kIndunDemoMap)
        .Text(14, 32, DemoText(kIndunDemoMapShown))
        .U8(58, kIndunMapKind)
        .Text(59, 12, kIndunDemoMap)
        .U32(72, 5000)
        .I32(76, -1); // on no region of the world map
    tables.Add("MapInfo.zrn", info);
    // Listed on no map window; the route finder knows it as a map of its own.
    ZrnRowBuilder view = tables.NewRow("MapViewInfo.zrn");
    view.U16(0, kDemoIndunMapId).Text(2, 12, kIndunDemoMap).Text(118, 12, kIndunDemoMap);
    tables.Add("MapViewInfo.zrn", view);
    AddDemoText(tables, "TextData3.zrn", 0xA7E9DC3F, DemoText("보통"));
    AddDemoText(tables, "TextData3.zrn", 0xA7432633, DemoText("어려움"));
    AddDemoText(tables, "TextData3.zrn", 0xA8E9DF2A, DemoText("매우 어려움"));
}
