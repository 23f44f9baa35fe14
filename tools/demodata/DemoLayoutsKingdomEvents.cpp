// The layouts of the kingdom quest's and the events' windows: the timer with its lives and
// kill count (the dungeon and event timers share it), the two-sided score, the event
// ranking and the kingdom quest's result and live rankings. Frames and panels come from the
// interface atlas; the kill-count icon's three looks are painted in a picture of their
// own so that a player tells them apart.

#include "tools/demodata/DemoWindowLayouts.h"

namespace {

constexpr const char* kKqFrameUv = "0 0 64 64";
constexpr const char* kKqPanelUv = "64 0 64 64";
constexpr const char* kKqDarkUv = "128 0 64 32";
constexpr const char* kKqFieldUv = "0 64 64 16";

// The timer, one row 30 pixels high (the dungeon and event timers stand 30 pixels apart
// under it): the kill-count icon, the time field and five lives. The marks picture holds
// the kill-count icon's off look (16), its on look (32) and the reward chest (48), 16
// texels each.
std::string DemoQuestTimeLayout() {
    std::string d = R"(root QuestTime
texture iface file "MainInterface.tga" size 256 256
texture marks color 0 0 0 0 size 64 16
paint marks 16 0 16 16 90 90 100 255
paint marks 19 3 10 10 150 150 160 255
paint marks 32 0 16 16 200 120 40 255
paint marks 35 3 10 10 250 200 80 255
paint marks 48 4 16 10 150 100 40 255
paint marks 48 2 16 3 240 200 60 255
paint marks 54 6 4 4 250 230 120 255
)";
    d += DemoAtlasQuad("Frame", 0, 0, 270, 30, kKqFrameUv);
    d += DemoAtlasQuad("Panel01", 2, 2, 266, 26, kKqPanelUv);
    d += DemoQuad("KillCount_Off", 4, 3, 24, 24, "texture marks uv 16 0 16 16 alpha");
    d += DemoQuad("KillCount_On", 4, 3, 24, 24, "texture marks uv 32 0 16 16 alpha");
    d += DemoQuad("Reward", 4, 3, 24, 24, "texture marks uv 48 0 16 16 alpha");
    d += DemoAtlasQuad("Time", 32, 2, 120, 24, kKqDarkUv);
    // The lives are drawn with the interface atlas: its plus sign.
    for (int i = 0; i < 5; ++i) {
        d += DemoAtlasQuad("Life0" + std::to_string(i + 1), 158 + 22 * i, 7, 18, 16, "0 176 16 8");
    }
    return d;
}

// The score: a header strip, the two header places, a name field and a score place per
// side.
std::string DemoKQScoreLayout() {
    std::string d = "root KQScoreWin\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += DemoAtlasQuad("Panel01", 0, 0, 150, 78, kKqFrameUv);
    d += DemoAtlasQuad("Theme", 4, 4, 142, 18, kKqDarkUv);
    d += DemoAtlasQuad("Panel02", 4, 24, 142, 50, kKqPanelUv);
    d += DemoQuad("Text01", 8, 5, 66, 16);
    d += DemoQuad("Text02", 78, 5, 66, 16);
    d += DemoAtlasQuad("GuildName01", 8, 28, 66, 18, kKqFieldUv);
    d += DemoAtlasQuad("GuildName02", 8, 52, 66, 18, kKqFieldUv);
    d += DemoQuad("Score01", 78, 28, 66, 18);
    d += DemoQuad("Score02", 78, 52, 66, 18);
    return d;
}

// The event ranking: the list window's head, a panel, three column headings over the
// rank list, the toggle button and the close button under it.
std::string DemoEventRankLayout() {
    std::string d = ProdHead("RankingWin_Olympic", "Frame", 320, 356);
    d += DemoAtlasQuad("Plane", 6, 24, 308, 326, kKqPanelUv);
    d += DemoQuad("Text01", 14, 30, 50, 16);
    d += DemoQuad("Text02", 70, 30, 150, 16);
    d += DemoQuad("Text03", 226, 30, 70, 16);
    d += ProdList("TextBox02", {"ColumnBarNor"}, 12, 50, 280, 256,
                  {{"Column01", {14, 50}}, {"Column02", {70, 150}}, {"Column03", {226, 64}}});
    d += DemoButton("BtnNor01", "BtnClick01", "BtnOver01", 40, 316, 110, 26, "iface", kDemoAtlasButtonV);
    d += DemoButton("BtnNor02", "BtnClick02", "BtnOver02", 170, 316, 110, 26, "iface", kDemoAtlasButtonV);
    return d;
}

// The kingdom quest's result ranking: the list window's head, the subtitle and the first
// player's name above the six-column list with its titles, the close button under it.
std::string DemoPkKqRankingLayout() {
    std::string d = ProdHead("RankingWin", "Frame", 460, 400);
    d += DemoAtlasQuad("Panel01", 6, 24, 448, 370, kKqPanelUv);
    d += DemoAtlasQuad("IconSlot", 8, 5, 16, 16, kKqFieldUv);
    d += DemoQuad("Txt02", 100, 44, 220, 18);
    d += DemoQuad("Txt01", 100, 76, 220, 24);
    const int titleX[6] = {14, 60, 190, 250, 310, 370};
    const int titleW[6] = {44, 128, 58, 58, 58, 60};
    for (int i = 0; i < 6; ++i) {
        const std::string n = "0" + std::to_string(i + 1);
        d += DemoAtlasQuad("Title" + n + "Nor", titleX[i], 104, titleW[i], 18, kKqDarkUv);
        d += DemoAtlasQuad("Title" + n + "Over", titleX[i], 104, titleW[i], 18, kKqFieldUv);
    }
    d += ProdList("Text01", {"ColumnBarNor", "ColumnBarClick", "ColumnBarOver"}, 12, 124, 420, 224,
                  {{"Column01", {14, 44}}, {"Column02", {60, 128}}, {"Column03", {190, 58}},
                   {"Column04", {250, 58}}, {"Column05", {310, 58}}, {"Column06", {370, 60}}});
    d += DemoAtlasButton("Btn01", 180, 360, 100, 26);
    return d;
}

// The live ranking: a narrow head with the fold button, five column titles (the last two
// over the win and loss pictures) and ten rows.
std::string DemoLiveRankLayout() {
    std::string d = R"(root KDScoreRealTime
texture iface file "MainInterface.tga" size 256 256
texture winlose color 0 0 0 0 size 16 8
paint winlose 0 0 8 8 90 200 90 255
paint winlose 8 0 8 8 210 80 80 255
)";
    d += DemoAtlasQuad("Frame", 0, 0, 250, 214, kKqFrameUv);
    d += DemoAtlasQuad("Theme", 4, 4, 242, 18, kKqDarkUv);
    d += DemoQuad("WinTitle", 10, 5, 200, 16);
    d += DemoAtlasButton("Cls", 228, 5, 16, 16);
    d += DemoAtlasQuad("Plane", 4, 24, 242, 186, kKqPanelUv);
    const int titleX[5] = {8, 46, 92, 172, 208};
    const int titleW[5] = {36, 44, 78, 34, 34};
    for (int i = 0; i < 5; ++i) {
        d += DemoAtlasButton("Title0" + std::to_string(i + 1), titleX[i], 28, titleW[i], 16);
    }
    d += DemoQuad("Win", 183, 31, 12, 10, "texture winlose uv 0 0 8 8 alpha");
    d += DemoQuad("Lose", 219, 31, 12, 10, "texture winlose uv 8 0 8 8 alpha");
    d += DemoAtlasQuad("Plane01", 8, 46, 234, 160, kKqFieldUv);
    d += DemoAtlasQuad("ColumnBarNor", 8, 46, 234, 16, kKqDarkUv);
    d += DemoQuad("Column01", 8, 47, 36, 14);
    d += DemoQuad("Column02", 46, 47, 44, 14);
    d += DemoQuad("Column03", 92, 47, 78, 14);
    d += DemoQuad("Column04", 172, 47, 34, 14);
    d += DemoQuad("Column05", 208, 47, 34, 14);
    return d;
}

} // namespace

std::vector<DemoWindowLayout> DemoKingdomEventLayouts() {
    return {
        {"ResMenu/Game/QuestTime.nif", DemoQuestTimeLayout()},
        {"ResMenu/Game/KQScoreWin.nif", DemoKQScoreLayout()},
        {"ResMenu/Game/RankingWin_Olympic.nif", DemoEventRankLayout()},
        {"ResMenu/Game/RankingWin.nif", DemoPkKqRankingLayout()},
        {"ResMenu/Game/KDScoreRealTime.nif", DemoLiveRankLayout()},
    };
}
