// The layouts of the minimap, the full map and the world map. Every picture but the round
// mask and rim of the minimap comes from the interface atlas; the marks are its small
// coloured regions (the main character's arrow points up).

#include "tools/demodata/DemoWindowLayouts.h"

#include <cmath>
#include <string>
#include <utility>

namespace {

constexpr const char* kMapFrameUv = "0 0 64 64";
constexpr const char* kMapPanelUv = "64 0 64 64";
constexpr const char* kMapDarkUv = "128 0 64 32";
constexpr const char* kMapFieldUv = "0 64 64 16";
// The mark regions of the atlas.
constexpr const char* kArrowUv = "0 160 16 16";
constexpr const char* kBlinkArrowUv = "56 160 16 16";
constexpr const char* kNpcUv = "16 160 8 8";
constexpr const char* kLinkUv = "24 160 8 8";
constexpr const char* kPartyUv = "32 160 8 8";
constexpr const char* kRedUv = "40 160 8 8";
constexpr const char* kBlueUv = "48 160 8 8";

// A picture of a disc (`inner` 0) or a ring of the side, white where it is drawn and
// transparent elsewhere, one painted run per texel row.
std::string DemoRoundPicture(const char* id, int side, int inner) {
    std::string d = std::string("texture ") + id + " color 0 0 0 0 size " + std::to_string(side) +
                    " " + std::to_string(side) + "\n";
    const double r = side / 2.0;
    auto half = [&](double radius, int y) {
        const double dy = y + 0.5 - r;
        return radius * radius > dy * dy ? std::sqrt(radius * radius - dy * dy) : -1.0;
    };
    auto paint = [&](int x0, int x1, int y) {
        if (x1 > x0) {
            d += std::string("paint ") + id + " " + std::to_string(x0) + " " + std::to_string(y) +
                 " " + std::to_string(x1 - x0) + " 1 255 255 255 255\n";
        }
    };
    for (int y = 0; y < side; ++y) {
        const double outer = half(r, y);
        if (outer < 0.0) {
            continue;
        }
        const int x0 = static_cast<int>(std::lround(r - outer));
        const int x1 = static_cast<int>(std::lround(r + outer));
        const double hole = inner > 0 ? half(r - inner, y) : -1.0;
        if (hole < 0.0) {
            paint(x0, x1, y);
        } else {
            paint(x0, static_cast<int>(std::lround(r - hole)), y);
            paint(static_cast<int>(std::lround(r + hole)), x1, y);
        }
    }
    return d;
}

std::string MarkQuads(const char* arrow) {
    std::string d;
    d += DemoAtlasQuad(arrow, 0, 0, 16, 16, kArrowUv);
    d += DemoAtlasQuad("NPCImg", 0, 0, 8, 8, kNpcUv);
    d += DemoAtlasQuad("LinkImg", 0, 0, 8, 8, kLinkUv);
    d += DemoAtlasQuad("ParImg", 0, 0, 8, 8, kPartyUv);
    d += DemoAtlasQuad("ForceRed", 0, 0, 8, 8, kRedUv);
    d += DemoAtlasQuad("ForceBlue", 0, 0, 8, 8, kBlueUv);
    return d;
}

// The round map 160 pixels across under its title, the zoom and full-map buttons beside
// it and the shortcut row below.
std::string DemoMiniMapLayout() {
    std::string d = "root Minimap\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += DemoRoundPicture("mask", 160, 0);
    d += DemoRoundPicture("rim", 164, 3);
    d += "texture clear color 0 0 0 0 size 8 8\n";
    d += DemoAtlasQuad("Frame", 0, 0, 180, 214, kMapFrameUv);
    d += DemoQuad("EventPanel", 0, 0, 8, 8) ;
    d += DemoQuad("WinTitle", 10, 4, 150, 16);
    d += "quad Map_Mask 10 24 160 160 texture mask\n";
    d += "quad Map_Mask01 8 22 164 164 texture rim alpha\n";
    d += "quad Plane01 10 24 160 160 texture clear alpha\n";
    d += DemoQuad("Map_Coordinate", 0, 0, 160, 160);
    d += MarkQuads("ChrImg01");
    d += DemoAtlasButton("MaxBtn", 156, 168, 16, 16);
    d += DemoAtlasButton("MinBtn", 156, 168, 16, 16);
    d += DemoAtlasQuad("MinBtnDisableBack", 156, 168, 16, 16, kMapDarkUv);
    d += DemoAtlasQuad("MinBtnDisable", 158, 170, 12, 12, kMapFieldUv);
    d += DemoAtlasButton("AllMapBtn", 8, 168, 16, 16);
    const char* const shortcuts[] = {"ScheduleBtn", "PartyMatching", "Expedition", "Product"};
    for (int i = 0; i < 4; ++i) {
        d += DemoAtlasQuad("Plane0" + std::to_string(i + 2), 34 + 30 * i, 190, 24, 18, kMapDarkUv);
        d += DemoAtlasButton(shortcuts[i], 38 + 30 * i, 192, 16, 14);
    }
    d += DemoAtlasQuad("NewKQuest", 150, 192, 6, 6, kRedUv);
    d += DemoAtlasQuad("GuildQuitPanel", 10, 190, 160, 20, kMapPanelUv);
    d += DemoAtlasButton("Cls", 154, 193, 12, 12);
    d += DemoAtlasQuad("HardModeFlag", 162, 4, 12, 12, kRedUv);
    return d;
}

// The full map's mark pictures: one small square of its own colour each (a framed square
// for the NPC roles, a disc-like plain square for the rest), the quest-state icons above
// them and the auto-run highlight ring.
std::string DemoFullMapMarkPictures() {
    struct Mark {
        const char* name;
        int r, g, b;
    };
    static const Mark marks[] = {
        {"NPCLink", 80, 200, 255},      {"NPCSoulStone", 170, 90, 255}, {"NPCQuest", 255, 220, 40},
        {"NPCStore", 80, 220, 80},      {"NPCKingdom", 255, 120, 0},    {"NPCMine", 150, 110, 60},
        {"NPCFurniture", 200, 160, 120}, {"NPCSmith", 160, 160, 170},   {"NPCSkill", 60, 120, 255},
        {"NPCHelp", 255, 255, 255},     {"NPCTempler", 220, 220, 120},  {"NPCItem", 0, 180, 160},
        {"NPCNormal", 200, 200, 200},   {"NPCWtitle", 255, 100, 180},
        {"NPCLinkTown", 40, 150, 255},  {"Party", 60, 255, 60},         {"MiniHouse", 230, 140, 80},
        {"GuilWarFlag_Yellow", 255, 255, 0}, {"GuilWarFlag_Red", 255, 40, 40}, {"GuilWarFlag_Blue", 40, 80, 255},
        {"WarpGray", 128, 128, 128},    {"WarpRed", 200, 40, 60},       {"WarpBlue", 40, 60, 200},
        {"ForceRed", 255, 0, 0},        {"ForceBlue", 0, 90, 255},      {"ChiefMonster", 180, 0, 0},
        {"NormalMonster", 255, 140, 140}, {"Broken", 90, 90, 90},       {"RedWood", 160, 40, 20},
        {"BlueWood", 20, 40, 160},      {"Flag", 255, 255, 160},        {"NPCQuestING", 120, 200, 255},
        {"NPCQuestEND", 40, 255, 40},   {"NPCQuestLowLevel", 150, 150, 150}};
    std::string d = "texture marks color 0 0 0 0 size 64 64\n";
    int i = 0;
    for (const Mark& mark : marks) {
        const int u = (i % 8) * 8, v = (i / 8) * 8;
        const std::string rgb = std::to_string(mark.r) + " " + std::to_string(mark.g) + " " + std::to_string(mark.b);
        d += "paint marks " + std::to_string(u) + " " + std::to_string(v) + " 8 8 20 20 20 255\n";
        d += "paint marks " + std::to_string(u + 1) + " " + std::to_string(v + 1) + " 6 6 " + rgb + " 255\n";
        const bool icon = std::string(mark.name).rfind("NPCQuest", 0) == 0 && std::string(mark.name) != "NPCQuest";
        d += "quad " + std::string(mark.name) + " 0 0 " + (icon ? "8 8" : "10 10") + " texture marks uv " +
             std::to_string(u) + " " + std::to_string(v) + " 8 8 alpha\n";
        ++i;
    }
    d += DemoRoundPicture("ring", 20, 2);
    d += "quad AutoRunTarget 0 0 20 20 texture ring alpha\n";
    return d;
}

// The digits 0-9 as 3 x 5 pixel patterns, rows top to bottom, bit 2 the left column.
constexpr unsigned char kDemoDigitRows[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

// The quest list: its two panels over the map's upper right, the list of title and goal
// lines (the number ball's column, then the text), its slide bar and the buttons that
// open and close it; the number ball and the numbers 1-40 (dark red digits on a texture
// of their own); the monster area's picture in interface texture 21.
std::string DemoFullMapQuestList() {
    std::string d = "texture nums color 0 0 0 0 size 128 128\n";
    // The area's node: its picture comes from interface texture 21, whole.
    d += "texture area color 255 80 60 90 size 8 8\n";
    d += DemoAtlasQuad("Panel03", 300, 32, 224, 20, kMapDarkUv);
    d += DemoAtlasQuad("Panel04", 300, 52, 224, 262, kMapPanelUv);
    d += DemoAtlasQuad("SubText01", 279, 56, 202, 254, kMapDarkUv);
    d += DemoAtlasQuad("ColumnBarNor", 304, 56, 202, 16, kMapDarkUv);
    d += DemoAtlasQuad("ColumnBarClick", 304, 56, 202, 16, kMapFieldUv);
    d += DemoAtlasQuad("ColumnBarOver", 304, 56, 202, 16, kMapPanelUv);
    d += DemoQuad("Column03", 306, 57, 18, 14);
    d += DemoQuad("Column01", 326, 57, 178, 14);
    d += DemoAtlasQuad("SlideBar", 508, 68, 12, 230, kMapFieldUv);
    for (const char* state : {"Nor", "Click", "Over"}) {
        d += DemoAtlasQuad(std::string("SlideBar_UpBtn") + state, 508, 56, 12, 12, kMapPanelUv);
        d += DemoAtlasQuad(std::string("SlideBar_DnBtn") + state, 508, 298, 12, 12, kMapPanelUv);
    }
    d += DemoButton("ExBtn_R_Nor", "ExBtn_R_Click", "ExBtn_R_Over", 424, 548, 40, 14, "iface", kDemoAtlasButtonV);
    d += DemoButton("ExBtn_R_Nor01", "ExBtn_R_Click01", "ExBtn_R_Over01", 424, 548, 40, 14, "iface",
                    kDemoAtlasButtonV);
    // The ball: a gold disc with a light middle.
    d += "paint nums 2 64 12 16 230 170 30 255\npaint nums 0 66 16 12 230 170 30 255\n";
    d += "paint nums 1 65 14 14 230 170 30 255\npaint nums 2 66 12 12 255 230 140 255\n";
    d += "quad QuestListNumBall 0 0 16 16 texture nums uv 0 64 16 16 alpha\n";
    // Each number 13 x 10 texels, its digits two texels a pixel.
    for (int n = 1; n <= 40; ++n) {
        const int u = ((n - 1) % 8) * 16, v = ((n - 1) / 8) * 12;
        const int digits[2] = {n / 10, n % 10};
        for (int i = n < 10 ? 1 : 0; i < 2; ++i) {
            const int x = n < 10 ? u + 3 : u + 7 * i;
            for (int row = 0; row < 5; ++row) {
                for (int col = 0; col < 3; ++col) {
                    if (kDemoDigitRows[digits[i]][row] & (4 >> col)) {
                        d += "paint nums " + std::to_string(x + 2 * col) + " " + std::to_string(v + 2 * row) +
                             " 2 2 90 20 0 255\n";
                    }
                }
            }
        }
        d += "quad QuestListNum" + DemoTwoDigits(n) + " 0 0 13 10 texture nums uv " +
             std::to_string(u) + " " + std::to_string(v) + " 13 10 alpha\n";
    }
    d += "quad MobRange 0 0 64 64 texture area uv 0 0 8 8 alpha\n";
    return d;
}

// The 512 x 512 map with the alpha slider, grid, world map and map list buttons below,
// the legend over its left side and the map list over its lower right.
std::string DemoFullMapLayout() {
    std::string d = "root MinimapFull\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += "texture clear color 0 0 0 0 size 8 8\ntexture line color 255 255 255 90 size 8 8\n";
    d += DemoAtlasQuad("Frame", 0, 0, 540, 580, kMapFrameUv);
    d += DemoAtlasQuad("Panel01", 6, 22, 528, 552, kMapPanelUv);
    d += DemoQuad("WinTitle", 12, 3, 300, 16);
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 518, 3, 16, 16, "iface", kDemoAtlasButtonV);
    d += "quad Gride_Num 14 28 512 512 texture clear alpha\n";
    d += DemoQuad("fullmap", 14, 28, 512, 512);
    d += DemoAtlasQuad("Me01", 0, 0, 16, 16, kArrowUv);
    d += DemoAtlasQuad("Me02", 0, 0, 16, 16, kBlinkArrowUv);
    // The wing-stone preview's mark of the saved point.
    d += DemoAtlasQuad("NPCGuild", 0, 0, 8, 8, kRedUv);
    d += DemoAtlasQuad("AlphaOptBar", 40, 550, 160, 10, kMapFieldUv);
    d += DemoAtlasButton("AlphaOptBarLow", 24, 548, 14, 14);
    d += DemoAtlasButton("AlphaOptBarHigh", 202, 548, 14, 14);
    d += DemoAtlasQuad("MovingPoint", 40, 548, 8, 14, kMapPanelUv);
    d += DemoAtlasQuad("Panel02", 230, 546, 296, 20, kMapDarkUv);
    d += DemoAtlasButton("Grid", 236, 548, 40, 14);
    d += DemoAtlasButton("AllMapBtn", 282, 548, 40, 14);
    d += DemoAtlasButton("Btn", 478, 548, 40, 14);
    d += DemoAtlasQuad("Btn_arrow", 506, 551, 8, 8, kLinkUv);
    for (int i = 1; i <= 11; ++i) {
        const int step = 512 * i / 12;
        d += "quad Grid" + DemoTwoDigits(i) + " " +
             std::to_string(14 + step) + " 28 1 512 texture line alpha\n";
        d += "quad Grid" + std::to_string(i + 11) + " 14 " + std::to_string(28 + step) +
             " 512 1 texture line alpha\n";
    }
    d += DemoAtlasQuad("Panel06", 18, 52, 150, 360, kMapPanelUv);
    d += DemoAtlasQuad("Panel05", 18, 32, 150, 20, kMapDarkUv);
    for (int i = 1; i <= 17; ++i) {
        d += DemoQuad("Text" + DemoTwoDigits(i), 24, 36 + 20 * i, 140, 18);
    }
    d += DemoButton("ExBtn_L_Nor", "ExBtn_L_Click", "ExBtn_L_Over", 330, 548, 40, 14, "iface",
                    kDemoAtlasButtonV);
    d += DemoButton("ExBtn_L_Nor01", "ExBtn_L_Click01", "ExBtn_L_Over01", 330, 548, 40, 14, "iface",
                    kDemoAtlasButtonV);
    d += DemoAtlasQuad("Panel07", 330, 318, 194, 20, kMapDarkUv);
    d += DemoAtlasQuad("Panel08", 330, 338, 194, 200, kMapPanelUv);
    d += DemoAtlasQuad("SubText02", 334, 342, 172, 190, kMapDarkUv);
    d += DemoAtlasQuad("ColumnBarNor01", 334, 342, 172, 18, kMapDarkUv);
    d += DemoAtlasQuad("ColumnBarClick01", 334, 342, 172, 18, kMapFieldUv);
    d += DemoAtlasQuad("ColumnBarOver01", 334, 342, 172, 18, kMapPanelUv);
    d += DemoQuad("Column02", 338, 344, 164, 14);
    d += DemoAtlasQuad("SlideBar01", 508, 354, 12, 166, kMapFieldUv);
    for (const char* state : {"Nor", "Click", "Over"}) {
        d += DemoAtlasQuad(std::string("SlideBar_UpBtn") + state + "01", 508, 342, 12, 12, kMapPanelUv);
        d += DemoAtlasQuad(std::string("SlideBar_DnBtn") + state + "01", 508, 520, 12, 12, kMapPanelUv);
    }
    d += DemoAtlasQuad("SlideBar_SlideBtnMiddle", 508, 354, 12, 24, kMapPanelUv);
    d += DemoFullMapMarkPictures();
    d += DemoFullMapQuestList();
    return d;
}

// The world as one picture with a row of region buttons, the region name and the two
// position markers.
std::string DemoWorldMapLayout() {
    std::string d = "root WorldMap\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += "texture world color 40 90 140 255 size 64 64\n";
    d += "paint world 8 12 20 16 90 150 80 255\npaint world 34 20 22 30 120 160 90 255\n";
    d += DemoAtlasQuad("Panel02", 0, 0, 520, 420, kMapFrameUv);
    d += "quad Panel01:0 10 26 500 350 texture world\n";
    d += DemoAtlasQuad("Panel01:1", 10, 380, 500, 32, kMapPanelUv);
    for (int i = 1; i <= 32; ++i) {
        const std::string number = DemoTwoDigits(i);
        const int x = 14 + ((i - 1) % 16) * 31;
        const int y = 384 + ((i - 1) / 16) * 14;
        d += DemoButton("WM" + number + "Nor", "WM" + number + "Click", "WM" + number + "Over", x, y,
                        28, 12, "iface", kDemoAtlasButtonV);
    }
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 498, 4, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoQuad("MapName", 14, 4, 300, 18);
    d += DemoAtlasQuad("Avatar01", 0, 0, 8, 8, kRedUv);
    d += DemoAtlasQuad("Avatar02", 0, 0, 8, 8, kBlueUv);
    return d;
}

// The report form: the explanation, the name, reason and text fields with their captions,
// the state line over the text field's place, OK and Cancel.
std::string DemoReportLayout() {
    std::string d = R"(root ReportWin
texture iface file "MainInterface.tga" size 256 256
texture theme color 120 140 220 40 size 8 8
quad Frame 0 0 360 330 texture iface uv 0 0 64 64
quad Theme 4 4 352 18 texture theme alpha
quad Panel01 8 26 344 262 texture iface uv 128 32 64 32
quad WinTitle 10 6 300 16
quad ReportText 16 32 328 44
quad CharName 16 84 96 18
quad CharNameInput 116 82 180 18 texture iface uv 0 64 64 16
quad ReportType 16 108 96 18
quad ReportTypeInput 116 106 228 20 texture iface uv 0 64 64 16
quad ReportInfo 16 132 96 18
quad ReportInfoInput 16 154 328 126 texture iface uv 0 64 64 16
quad ReportProcess 16 154 328 24
)";
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 338, 6, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoButton("OkNor", "OkClick", "OkOver", 90, 296, 80, 24, "iface", kDemoAtlasButtonV);
    d += DemoButton("CancelNor", "CancelClick", "CancelOver", 190, 296, 80, 24, "iface", kDemoAtlasButtonV);
    return d;
}

} // namespace

std::vector<DemoWindowLayout> DemoMapLayouts() {
    std::vector<DemoWindowLayout> layouts = {
        {"ResMenu/Game/Minimap.nif", DemoMiniMapLayout()},
        {"ResMenu/Game/MinimapFull.nif", DemoFullMapLayout()},
        {"ResMenu/Game/WorldMap.nif", DemoWorldMapLayout()},
        {"ResMenu/Game/ReportWin.nif", DemoReportLayout()},
    };
    for (DemoWindowLayout& layout : DemoTravelLayouts()) {
        layouts.push_back(std::move(layout));
    }
    return layouts;
}
