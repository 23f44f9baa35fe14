// The layouts of the guild tournament's windows: the bracket, the two battle boards, the
// dice, the capture flag, the storage and the team skills with their small form (the base
// window and the request list use the guild menu's and the guild list's layouts).

#include "tools/demodata/DemoWindowLayouts.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char* kTournamentPanelUv = "64 0 64 64";
constexpr const char* kTournamentDarkUv = "128 0 64 32";
constexpr const char* kTournamentFieldUv = "0 64 64 16";

// The bracket: five rounds left to right (16, 8, 4, 2 and the winner), each slot midway
// between the two that feed it; the phase and the label above, the times at the top right.
std::string DemoTournamentScheduleLayout() {
    std::string d = ProdHead("GuildTornament", "Panel01", 590, 430);
    d += DemoAtlasQuad("Panel02", 6, 26, 578, 398, kTournamentPanelUv);
    d += DemoQuad("Text01", 12, 28, 300, 18);
    d += DemoQuad("Text03", 12, 48, 300, 18);
    const int sizes[5] = {16, 8, 4, 2, 1};
    for (int round = 0; round < 5; ++round) {
        const int step = 22 << round;
        for (int i = 0; i < sizes[round]; ++i) {
            char prefix[32];
            std::snprintf(prefix, sizeof(prefix), "Step%d_%02d", round + 1, i + 1);
            d += DemoAtlasButton(prefix, 12 + 112 * round, 70 + step / 2 - 11 + step * i, 104, 20);
        }
    }
    d += DemoAtlasQuad("Panel03", 460, 70, 124, 84, kTournamentDarkUv);
    return d;
}

// The small board: the two guilds' names left and right, the labels of their score and
// third count between them, and the button that opens the full board.
std::string DemoTournamentStatusMiniLayout() {
    std::string d = ProdHead("GuildTBattleStatusMin", "Frame", 260, 118);
    d += DemoButton("MaxNor", "MaxClick", "MaxOver", 260 - 62, 5, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoAtlasQuad("Panel01", 6, 26, 248, 86, kTournamentPanelUv);
    d += DemoAtlasQuad("Panel02", 96, 30, 68, 78, kTournamentDarkUv);
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        d += DemoAtlasQuad("Text0" + n, 98, 32 + 26 * i, 64, 20, kTournamentFieldUv);
    }
    for (int side = 0; side < 2; ++side) {
        const std::string n = DemoTwoDigits(side + 1);
        const int x = side == 0 ? 10 : 168;
        d += DemoAtlasQuad("GuildName" + n, x, 32, 82, 20, kTournamentFieldUv);
        d += DemoQuad("Score" + n, x, 58, 82, 20);
        d += DemoQuad("Flag" + n, x, 84, 82, 20);
    }
    return d;
}

// The full board: the two guilds' names and scores, three tabs, seven sortable headers
// over the fighters' list, and the button back to the small board.
std::string DemoTournamentStatusLayout() {
    std::string d = ProdHead("GuildTBattleStatus", "Frame", 560, 420);
    d += DemoButton("MinNor", "MinClick", "MinOver", 560 - 62, 5, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoAtlasQuad("Panel01", 6, 26, 548, 388, kTournamentPanelUv);
    d += DemoAtlasQuad("Panel02", 10, 30, 540, 28, kTournamentDarkUv);
    d += DemoQuad("GuildName01", 14, 34, 190, 20);
    d += DemoQuad("Score01", 204, 34, 70, 20);
    d += DemoQuad("Score02", 286, 34, 70, 20);
    d += DemoQuad("GuildName02", 356, 34, 190, 20);
    for (int i = 0; i < 3; ++i) {
        const std::string tab = "Tab0" + std::to_string(i + 1);
        d += DemoAtlasQuad(tab, 14 + 96 * i, 64, 92, 20, kTournamentDarkUv);
        d += DemoAtlasQuad(tab + "Text", 14 + 96 * i, 64, 92, 20, kTournamentFieldUv);
    }
    const int widths[7] = {110, 70, 60, 60, 60, 60, 104};
    int x = 14;
    for (int i = 0; i < 7; ++i) {
        d += DemoAtlasButton("Title0" + std::to_string(i + 1), x, 90, widths[i], 18);
        x += widths[i];
    }
    d += ProdList("SubText01", {"ColumnBar01Nor", "ColumnBar01Click", "ColumnBar01Over"}, 14, 112, 524, 292,
                  {{"Column01", {14, 110}},
                   {"Column02", {124, 70}},
                   {"Column03", {194, 60}},
                   {"Column04", {254, 60}},
                   {"Column05", {314, 60}},
                   {"Column06", {374, 60}},
                   {"Column07", {434, 104}}});
    return d;
}

// The dice: the two guilds' names over their dice (six faces each, at one place) and the
// throw button.
std::string DemoTournamentDiceLayout() {
    std::string d = ProdHead("GuildTDiceWin", "Frame", 280, 200);
    // The six faces, 16 x 16 each side by side: white with dark pips.
    d += "texture dice color 245 245 245 255 size 96 16\n";
    const int pips[6][6][2] = {{{7, 7}},
                               {{3, 3}, {11, 11}},
                               {{3, 3}, {7, 7}, {11, 11}},
                               {{3, 3}, {11, 3}, {3, 11}, {11, 11}},
                               {{3, 3}, {11, 3}, {7, 7}, {3, 11}, {11, 11}},
                               {{3, 3}, {11, 3}, {3, 7}, {11, 7}, {3, 11}, {11, 11}}};
    for (int face = 0; face < 6; ++face) {
        for (int pip = 0; pip <= face; ++pip) {
            d += "paint dice " + std::to_string(16 * face + pips[face][pip][0] - 1) + " " +
                 std::to_string(pips[face][pip][1] - 1) + " 3 3 40 40 60 255\n";
        }
    }
    d += DemoAtlasQuad("Panel01", 6, 26, 268, 168, kTournamentPanelUv);
    d += DemoAtlasQuad("Panel02", 14, 56, 118, 96, kTournamentDarkUv);
    d += DemoAtlasQuad("Panel03", 148, 56, 118, 96, kTournamentDarkUv);
    d += DemoAtlasQuad("Panel05", 14, 30, 252, 22, kTournamentDarkUv);
    d += DemoAtlasQuad("Text01", 14, 32, 118, 20, kTournamentFieldUv);
    d += DemoAtlasQuad("Text02", 148, 32, 118, 20, kTournamentFieldUv);
    for (int i = 0; i < 12; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "Dice%02d", i + 1);
        const int x = i < 6 ? 41 : 175;
        d += DemoQuad(name, x, 72, 64, 64, "texture dice uv " + std::to_string(16 * (i % 6)) + " 0 16 16");
    }
    // The throw button: a die on each of its three looks (normal, pressed, hovered).
    d += "texture throw color 90 90 130 255 size 48 8\n";
    const char* shades[3] = {" 90 90 130 255\n", " 60 60 90 255\n", " 120 120 160 255\n"};
    for (int look = 0; look < 3; ++look) {
        const std::string u = std::to_string(16 * look);
        d += "paint throw " + u + " 0 16 8" + shades[look];
        d += "paint throw " + std::to_string(16 * look + 6) + " 1 4 6 245 245 245 255\n";
        d += "paint throw " + std::to_string(16 * look + 7) + " 3 2 2 40 40 60 255\n";
    }
    d += DemoButton("BtnNor", "BtnClick", "BtnOver", 90, 160, 100, 26, "throw", 0);
    return d;
}

// The capture flag: one picture, its texture given by the window (the red or blue flag).
std::string DemoTournamentFlagLayout() {
    return "root GuildTFlag\ntexture flag file \"guildflag_Red.tga\" size 32 32\n" +
           DemoQuad("Plane01", 0, 0, 48, 48, "texture flag alpha");
}

// The pictures of the storage's and the team skills' slots, tab and fields.
const char* const kTournamentSlotTextures = R"(texture slot color 20 20 28 255 size 8 8
paint slot 1 1 6 6 60 60 80 255
texture tab color 52 54 74 255 size 8 8
texture tabon color 120 126 164 255 size 8 8
texture tabdis color 10 10 14 160 size 8 8
texture num color 0 0 0 0 size 8 10
paint num 3 1 2 8 230 230 240 255
paint num 2 2 1 1 230 230 240 255
paint num 2 8 4 1 230 230 240 255
texture pager color 0 0 0 0 size 48 16
texture coin color 210 170 60 255 size 8 8
texture field color 12 12 18 255 size 8 8
)";

// The page buttons' looks: a left arrow (row 0) and a right arrow (row 8), each in the
// normal, pressed and hovered shade.
std::string DemoTournamentPagerPaint() {
    std::string d;
    const char* shades[3] = {" 90 90 130 255\n", " 60 60 90 255\n", " 120 120 160 255\n"};
    for (int row = 0; row < 2; ++row) {
        for (int look = 0; look < 3; ++look) {
            const int u = 16 * look;
            const int v = 8 * row;
            d += "paint pager " + std::to_string(u) + " " + std::to_string(v) + " 16 8" + shades[look];
            for (int step = 0; step < 3; ++step) {
                const int x = row == 0 ? u + 9 - step : u + 6 + step;
                d += "paint pager " + std::to_string(x) + " " + std::to_string(v + 1 + step) + " 1 " +
                     std::to_string(6 - 2 * step) + " 245 245 245 255\n";
            }
        }
    }
    return d;
}

// The storage: its tab over 36 slots (6 x 6), the money row (a coin and a field for gem,
// gold, silver and copper), the line of the guild's two storage values and the withdraw
// button (the window moves it 60 pixels right of its node).
std::string DemoTournamentStorageLayout() {
    std::string d = ProdHead("GuildTStore", "Frame", 228, 344) + kTournamentSlotTextures;
    d += DemoAtlasQuad("Panel01", 6, 26, 216, 312, kTournamentPanelUv);
    d += DemoAtlasQuad("Panel02", 10, 50, 208, 208, kTournamentDarkUv);
    d += DemoQuad("IconSlot", 10, 52, 208, 208, "texture field alpha");
    for (int i = 0; i < 36; ++i) {
        char node[32];
        std::snprintf(node, sizeof(node), "IconSlot%03d", i + 1);
        d += DemoQuad(node, 12 + 34 * (i % 6), 54 + 34 * (i / 6), 34, 34, "texture slot");
    }
    d += DemoQuad("Tab01_Off", 12, 28, 60, 18, "texture tab");
    d += DemoQuad("Tab01_Dis", 12, 28, 60, 18, "texture tabdis alpha");
    d += DemoQuad("Tab01_On", 12, 28, 60, 18, "texture tabon");
    d += DemoQuad("Num01", 38, 32, 8, 10, "texture num alpha");
    const char* coins[4] = {"Gem", "Gold", "Silver", "Copper"};
    for (int i = 0; i < 4; ++i) {
        const std::string coin = coins[i];
        const int x = 12 + 52 * i;
        d += DemoQuad(coin + "Btn", x, 268, 10, 10, "texture coin");
        d += DemoQuad(coin + "Input", x + 12, 264, 38, 16, "texture field");
    }
    d += DemoAtlasQuad("Text01", 12, 286, 204, 18, kTournamentFieldUv);
    d += DemoButton("DrawNor", "DrawClick", "DrawOver", 14, 310, 80, 24, "iface", kDemoAtlasButtonV);
    return d;
}

// The team skills: the two tabs, the points with their label, nine slots (3 x 3) each with
// its cost under it, and the page buttons.
std::string DemoTournamentSkillLayout() {
    std::string d = ProdHead("GuildSkill", "Frame", 220, 300) + kTournamentSlotTextures;
    d += DemoAtlasQuad("Panel01", 6, 26, 208, 268, kTournamentPanelUv);
    d += DemoAtlasQuad("Panel02", 10, 74, 200, 178, kTournamentDarkUv);
    d += DemoQuad("IconSlot", 12, 76, 196, 174, "texture field alpha");
    for (int i = 0; i < 2; ++i) {
        const std::string tab = "Tab0" + std::to_string(i + 1);
        d += DemoQuad(tab + "_Off", 12 + 70 * i, 28, 66, 18, "texture tab");
        d += DemoQuad(tab + "_On", 12 + 70 * i, 28, 66, 18, "texture tabon alpha");
    }
    d += DemoAtlasQuad("Text01", 12, 50, 96, 20, kTournamentFieldUv);
    d += DemoAtlasQuad("DeathCount10", 112, 50, 96, 20, kTournamentFieldUv);
    for (int i = 0; i < 9; ++i) {
        const int x = 32 + 60 * (i % 3);
        const int y = 80 + 56 * (i / 3);
        d += DemoQuad("IconSlot00" + std::to_string(i + 1), x, y, 34, 34, "texture slot");
        d += DemoQuad("DeathCount0" + std::to_string(i + 1), x - 8, y + 36, 50, 16, "texture field");
    }
    d += DemoTournamentPagerPaint();
    d += DemoButton("PrePageNor", "PrePageClick", "PrePageOver", 70, 262, 30, 20, "pager", 0);
    d += DemoButton("NextPageNor", "NextPageClick", "NextPageOver", 120, 262, 30, 20, "pager", 8);
    return d;
}

// The small form: one skill picture that opens the full window and the points under it.
std::string DemoTournamentMiniSkillLayout() {
    std::string d = std::string("root GuildSkill_Min\ntexture iface file \"MainInterface.tga\" size 256 256\n") +
                    kTournamentSlotTextures;
    d += DemoAtlasQuad("Frame", 0, 0, 64, 70, kTournamentPanelUv);
    d += "texture badge color 170 60 50 255 size 16 16\n"
         "paint badge 3 2 10 2 250 220 120 255\npaint badge 7 4 2 10 250 220 120 255\n"
         "paint badge 4 12 8 2 250 220 120 255\n";
    d += DemoQuad("IconSlot", 14, 6, 36, 36, "texture badge");
    d += DemoQuad("DeathCount01", 6, 46, 52, 18, "texture field");
    return d;
}

} // namespace

std::vector<DemoWindowLayout> DemoGuildTournamentLayouts() {
    return {
        {"ResMenu/Game/GuildTornament.nif", DemoTournamentScheduleLayout()},
        {"ResMenu/Game/GuildTBattleStatusMin.nif", DemoTournamentStatusMiniLayout()},
        {"ResMenu/Game/GuildTBattleStatus.nif", DemoTournamentStatusLayout()},
        {"ResMenu/Game/GuildTDiceWin.nif", DemoTournamentDiceLayout()},
        {"ResMenu/Game/GuildTFlag.nif", DemoTournamentFlagLayout()},
        {"ResMenu/Game/GuildTStore.nif", DemoTournamentStorageLayout()},
        {"ResMenu/Game/GuildSkill.nif", DemoTournamentSkillLayout()},
        {"ResMenu/Game/GuildSkill_Min.nif", DemoTournamentMiniSkillLayout()},
    };
}
