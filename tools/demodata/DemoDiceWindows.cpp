// The dice table in the demo data: the dice-table piece of furniture (item 6800, whose
// furniture row's value 1 makes a double click join the table; its model is written by
// tools/mapgen/MiniHouseWriter), the layouts of the board, the help window, the payout
// sheet, the money report, the folded board's button and the hall of fame (shared with the
// slot machine), and the texts they show.

#include "data/MiniHouseTables.h"
#include "tools/demodata/DemoPicture.h"
#include "tools/demodata/DemoTables.h"
#include "tools/demodata/DemoWindowLayouts.h"

#include <cstdio>
#include <string>

namespace {

const char* const kDiceWinTextures = R"(texture iface file "MainInterface.tga" size 256 256
texture theme color 150 110 60 60 size 8 8
texture panel color 40 30 24 220 size 8 8
texture field color 14 12 10 255 size 8 8
texture clear color 0 0 0 0 size 8 8
texture gem color 170 90 220 255 size 8 8
texture gold color 240 200 60 255 size 8 8
texture silver color 200 200 210 255 size 8 8
texture copper color 200 120 60 255 size 8 8
)";

// Frame, theme strip, title and close button of a side window.
std::string DemoDiceHead(const char* root, int w, int h) {
    std::string d = std::string("root ") + root + "\n" + kDiceWinTextures;
    d += DemoAtlasQuad("Frame", 0, 0, w, h, "0 0 64 64");
    d += DemoQuad("Theme", 4, 4, w - 8, 18, "texture theme alpha");
    d += DemoQuad("WinTitle", 12, 5, w - 60, 16);
    d += DemoAtlasButton("Cls", w - 22, 5, 16, 16);
    return d;
}

// A scroll bar beside a list: track, step buttons and slider.
std::string DemoDiceBar(int x, int y, int h) {
    std::string d = DemoAtlasQuad("SlideBar", x, y + 12, 12, h - 24, "0 64 64 16");
    d += DemoAtlasButton("SlideBar_UpBtn", x, y, 12, 12);
    d += DemoAtlasButton("SlideBar_DnBtn", x, y + h - 12, 12, 12);
    d += DemoAtlasQuad("SlideBar_SlideBtnMiddle", x, y + 12, 12, 24, "64 0 64 64");
    return d;
}

// The help: the rules' list (the window moves the list 20 right and 50 down from where
// "Plane01" stands), its bar, and the button to the payout sheet.
std::string DemoDiceHelpLayout() {
    std::string d = DemoDiceHead("DiceGameHelp", 340, 420);
    d += DemoQuad("Panel01", 8, 26, 324, 386, "texture panel alpha");
    d += DemoQuad("Panel02", 16, 46, 298, 308, "texture field");
    d += DemoQuad("Plane01", 0, 0, 290, 300, "texture clear alpha");
    d += DemoQuad("Column01", 0, 0, 286, 16, "texture clear alpha");
    d += DemoDiceBar(316, 46, 308);
    d += DemoAtlasButton("Btn02", 120, 378, 100, 24);
    return d;
}

// The payout sheet: four column heads, fifteen rows of a bet kind and its payout, the number
// of cases, each under its head, and the button back to the help.
std::string DemoDiceRateSheetLayout() {
    std::string d = DemoDiceHead("DiceGameRateSheet", 420, 470);
    d += DemoQuad("Panel01", 8, 26, 404, 402, "texture panel alpha");
    d += DemoQuad("Plane02", 12, 56, 396, 338, "texture field");
    const int heads[4][2] = {{14, 150}, {166, 90}, {258, 70}, {330, 78}};
    for (int i = 0; i < 4; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "Text_menu%02d", i + 1);
        d += DemoAtlasQuad(name, heads[i][0], 32, heads[i][1], 20, "0 96 16 8");
    }
    for (int i = 0; i < 15; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "Text_case%02d", i + 1);
        d += DemoQuad(name, heads[0][0], 60 + 22 * i, heads[0][1], 20);
        std::snprintf(name, sizeof(name), "Text_rate%02d", i + 1);
        d += DemoQuad(name, heads[1][0], 60 + 22 * i, heads[1][1], 20);
    }
    d += DemoQuad("Text_caseNum", heads[2][0], 60, heads[2][1], 20);
    d += DemoAtlasButton("Btn01", 160, 436, 100, 24);
    return d;
}

// The money report: the text box, the four money parts (gem, gold, silver, copper from the
// left), the second text box, the reward's accept and cancel buttons and the OK button.
std::string DemoDiceReportLayout() {
    std::string d = std::string("root DiceGameReport\n") + kDiceWinTextures;
    d += DemoAtlasQuad("Plane01", 0, 0, 300, 240, "0 0 64 64");
    d += DemoQuad("TextBox", 12, 12, 276, 70, "texture field");
    const char* parts[4][3] = {{"MyGemBtn", "MyGemInput", "gem"},
                               {"MyGoldBtn", "MyGoldInput", "gold"},
                               {"MySilverBtn", "MySilverInput", "silver"},
                               {"MyCopperBtn", "MyCopperInput", "copper"}};
    for (int i = 0; i < 4; ++i) {
        const int x = 12 + 70 * i;
        d += DemoQuad(parts[i][0], x, 94, 14, 14, std::string("texture ") + parts[i][2]);
        d += DemoQuad(parts[i][1], x + 18, 90, 46, 22, "texture field");
    }
    d += DemoQuad("TextBox01", 12, 124, 276, 60, "texture field");
    d += DemoAtlasButton("Btn01", 40, 200, 100, 26);
    d += DemoAtlasButton("Btn02", 160, 200, 100, 26);
    d += DemoAtlasButton("OK", 100, 200, 100, 26);
    return d;
}

// The hall of fame: two tabs, the column heads, the list of 15 rows with its bar, the
// medals and the OK button.
std::string DemoDiceHallOfFameLayout() {
    std::string d = DemoDiceHead("DiceGameHallOfFame", 360, 450);
    d += DemoQuad("Panel01", 8, 26, 344, 416, "texture panel alpha");
    d += DemoQuad("Panel02", 12, 58, 336, 24, "texture field");
    d += DemoQuad("Panel03", 12, 84, 336, 312, "texture field");
    d += DemoQuad("Plane01", 12, 400, 336, 2, "texture theme alpha");
    for (int i = 0; i < 2; ++i) {
        char off[32], on[32];
        std::snprintf(off, sizeof(off), "JobTabOff%02d", i + 1);
        std::snprintf(on, sizeof(on), "JobTabOn%02d", i + 1);
        d += DemoAtlasQuad(off, 14 + 112 * i, 30, 110, 24, "0 96 16 8");
        d += DemoAtlasQuad(on, 14 + 112 * i, 30, 110, 24, "16 96 16 8");
    }
    d += DemoQuad("Text01", 16, 60, 54, 20);
    d += DemoQuad("Text02", 76, 60, 160, 20);
    d += DemoQuad("Text03", 240, 60, 86, 20);
    d += ProdList("TextBox", {"ColumnBarNor", "ColumnBarOver"}, 16, 86, 312, 300,
                  {{"Column01", {16, 54}}, {"Column02", {76, 160}}, {"Column03", {240, 86}}});
    d += DemoQuad("Rank_Gold", 0, 0, 14, 14, "texture gold");
    d += DemoQuad("Rank_Silver", 0, 0, 14, 14, "texture silver");
    d += DemoQuad("Rank_Bronze", 0, 0, 14, 14, "texture copper");
    d += DemoAtlasButton("Btn01", 130, 410, 100, 26);
    return d;
}

// Seven-segment digits 0-9, each a 10 x 16 cell of the texture `name` (100 x 16).
std::string DemoDiceDigitTexture(const char* name, const char* colour) {
    // Segments a-g as (x, y, w, h) in a cell.
    const int segments[7][4] = {{2, 1, 6, 2}, {7, 2, 2, 6}, {7, 8, 2, 6}, {2, 13, 6, 2},
                                {1, 8, 2, 6}, {1, 2, 2, 6}, {2, 7, 6, 2}};
    const char* lit[10] = {"abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"};
    std::string d = std::string("texture ") + name + " color 0 0 0 0 size 100 16\n";
    for (int digit = 0; digit < 10; ++digit) {
        for (const char* c = lit[digit]; *c; ++c) {
            const int* seg = segments[*c - 'a'];
            d += std::string("paint ") + name + " " + std::to_string(10 * digit + seg[0]) + " " +
                 std::to_string(seg[1]) + " " + std::to_string(seg[2]) + " " + std::to_string(seg[3]) + " " + colour +
                 "\n";
        }
    }
    return d;
}

// The six faces of a die, each an 18 x 18 cell of the texture "faces" (108 x 18).
std::string DemoDiceFaceTexture() {
    const int pips[7][2] = {{3, 3}, {11, 3}, {3, 7}, {7, 7}, {11, 7}, {3, 11}, {11, 11}};
    const char* faces[6] = {"3", "05", "035", "0156", "01356", "012456"};
    std::string d = "texture faces color 245 245 235 255 size 108 18\n";
    for (int face = 0; face < 6; ++face) {
        for (const char* c = faces[face]; *c; ++c) {
            const int* pip = pips[*c - '0'];
            d += "paint faces " + std::to_string(18 * face + pip[0]) + " " + std::to_string(pip[1] + 1) +
                 " 4 4 180 20 20 255\n";
        }
    }
    return d;
}

// The bet buttons' pictures: one picture per row of the board, each kind a column of three
// captioned looks (normal, staked, lost) the size of its button, and under them a strip of
// the glow's colour that the fourth frame, drawn over a button, stretches over it (a
// sprite's frames share its one picture, so the glow lies in the same one).
struct DemoBetRow {
    const char* m_pcPicture;
    int m_iW;
    int m_iH;
    std::vector<std::pair<std::string, std::string>> m_kKinds; // node, caption (UTF-8)
};

std::vector<DemoBetRow> DemoBetRows() {
    std::vector<DemoBetRow> rows = {
        {"DiceBoardBets1.tga", 186, 44,
         {{"bet_EVENNor", "짝수"}, {"bet_ODDNor", "홀수"}, {"bet_BIGNor", "대 (11-17)"}, {"bet_SMALLNor", "소 (4-10)"}}},
        {"DiceBoardBets2.tga", 55, 44, {}},
        {"DiceBoardBets3.tga", 51, 44, {}},
        {"DiceBoardBets4.tga", 48, 44, {}},
        {"DiceBoardBets5.tga", 124, 44, {}},
    };
    for (int face = 1; face <= 6; ++face) {
        const std::string f = std::to_string(face);
        rows[1].m_kKinds.emplace_back("bet_Dice" + f + f + "Nor", f + " " + f);
    }
    for (int face = 1; face <= 6; ++face) {
        const std::string f = std::to_string(face);
        rows[1].m_kKinds.emplace_back("bet_Dice" + f + f + f + "Nor", f + f + f);
    }
    rows[1].m_kKinds.emplace_back("bet_AnyTripleNor", "트리플");
    for (int total = 4; total <= 17; ++total) {
        rows[2].m_kKinds.emplace_back("bet_Num" + std::to_string(total) + "Nor", "합 " + std::to_string(total));
    }
    for (const char* pair : {"12", "13", "14", "15", "16", "23", "24", "25", "26", "34", "35", "36", "45", "46", "56"}) {
        rows[3].m_kKinds.emplace_back(std::string("bet_Dice") + pair + "Nor",
                                      std::string(1, pair[0]) + "-" + std::string(1, pair[1]));
    }
    const char* faces[] = {"ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX"};
    for (int face = 1; face <= 6; ++face) {
        rows[4].m_kKinds.emplace_back(std::string("bet_") + faces[face - 1] + "Nor", "단일 " + std::to_string(face));
    }
    return rows;
}

// The looks of the bet buttons: green felt, brighter when staked, grey when lost; the glow
// a see-through gold. The strip is four pixels high and the glow takes its middle two (no
// look above it bleeds in).
constexpr int kDemoBetGlowStrip = 4;

int DemoBetPictureHeight(const DemoBetRow& row) {
    return row.m_iH * 3 + kDemoBetGlowStrip;
}

std::vector<std::uint8_t> DemoBetRowPicture(const DemoBetRow& row) {
    const DemoColour fills[3] = {{40, 90, 50, 255}, {70, 150, 80, 255}, {70, 70, 70, 255}};
    const DemoColour captions[3] = {{250, 245, 220, 255}, {255, 255, 255, 255}, {170, 170, 170, 255}};
    DemoPicture picture(static_cast<std::uint16_t>(row.m_iW * static_cast<int>(row.m_kKinds.size())),
                        static_cast<std::uint16_t>(DemoBetPictureHeight(row)));
    for (std::size_t k = 0; k < row.m_kKinds.size(); ++k) {
        const int x = row.m_iW * static_cast<int>(k);
        for (int look = 0; look < 3; ++look) {
            const int y = row.m_iH * look;
            picture.Panel(x, y, row.m_iW, row.m_iH, 2, fills[look], {200, 180, 110, 255});
            picture.Caption(x, y, row.m_iW, row.m_iH, DemoText(row.m_kKinds[k].second), captions[look],
                            row.m_iW < 60 ? 11 : 13, true);
        }
    }
    picture.Fill(0, row.m_iH * 3, row.m_iW * static_cast<int>(row.m_kKinds.size()), kDemoBetGlowStrip,
                 {255, 230, 80, 90});
    return picture.ToTga();
}

// The chips and the command buttons, a row of four looks (normal, pressed, over, disabled)
// each: the six mini-house chips, the five gamble-house chips, then hall of fame, help
// and exit, and last the folded board's button (three looks, the chips' colours).
constexpr int kDemoChipW = 64;
constexpr int kDemoChipH = 32;
constexpr int kDemoCommandW = 70;
constexpr int kDemoCommandH = 24;
constexpr int kDemoFoldW = 56;
constexpr int kDemoFoldH = 40;
constexpr int kDemoFoldY = kDemoChipH * 11 + kDemoCommandH * 3;
constexpr int kDemoButtonsW = kDemoCommandW * 4;
constexpr int kDemoButtonsH = kDemoFoldY + kDemoFoldH;
const char* const kDemoChipCaptions[] = {"100 코퍼", "1 실버", "10 실버", "100 실버", "1 골드", "MAX",
                                         "100",      "500",    "1000",    "10000",    "MAX"};
const char* const kDemoCommandCaptions[] = {"명예의 전당", "도움말", "나가기"};

std::vector<std::uint8_t> DemoBoardButtonsPicture() {
    const DemoButtonLooks chipLooks = {
        {{180, 60, 60, 255}, {110, 40, 40, 255}, {230, 100, 100, 255}, {60, 60, 60, 255}},
        {240, 200, 120, 255},
        {255, 250, 235, 255},
        {140, 140, 140, 255},
    };
    DemoPicture picture(kDemoButtonsW, kDemoButtonsH);
    int y = 0;
    for (const char* caption : kDemoChipCaptions) {
        picture.Button(0, y, kDemoChipW, kDemoChipH, DemoText(caption), 4, chipLooks, 12);
        y += kDemoChipH;
    }
    for (const char* caption : kDemoCommandCaptions) {
        picture.Button(0, y, kDemoCommandW, kDemoCommandH, DemoText(caption), 3, kDemoButtonLooks, 12);
        y += kDemoCommandH;
    }
    picture.Button(0, kDemoFoldY, kDemoFoldW, kDemoFoldH, DemoText("주사위"), 3, chipLooks, 12);
    return picture.ToTga();
}

std::string DemoBoardButtonsTexture() {
    return "texture buttons file \"DiceBoardButtons.tga\" size " + std::to_string(kDemoButtonsW) + " " +
           std::to_string(kDemoButtonsH) + "\n";
}

// The folded board: one button, captioned with the game it brings back.
std::string DemoDiceMinLayout() {
    std::string d = std::string("root DiceGameMainMin\n") + kDiceWinTextures + DemoBoardButtonsTexture();
    d += "button 100Copper 0 0 " + std::to_string(kDemoFoldW) + " " + std::to_string(kDemoFoldH) +
         " texture buttons uv 0 " + std::to_string(kDemoFoldY) + " " + std::to_string(kDemoFoldW) + " " +
         std::to_string(kDemoFoldH) + " states Nor Click Over\n";
    return d;
}

// A bet button: its node and the nodes with the suffixes 02 (staked), 03 (lost) and 04
// (the highlight drawn over it), from column `column` of its row's picture.
std::string DemoDiceBet(const std::string& node, int x, int y, const DemoBetRow& row, int texture, int column) {
    const std::string tex = "texture bets" + std::to_string(texture) + " uv " + std::to_string(row.m_iW * column) + " ";
    const std::string size = " " + std::to_string(row.m_iW) + " " + std::to_string(row.m_iH) + " alpha";
    std::string d = DemoQuad(node, x, y, row.m_iW, row.m_iH, tex + "0" + size);
    d += DemoQuad(node + "02", x, y, row.m_iW, row.m_iH, tex + std::to_string(row.m_iH) + size);
    d += DemoQuad(node + "03", x, y, row.m_iW, row.m_iH, tex + std::to_string(2 * row.m_iH) + size);
    d += DemoQuad(node + "04", x, y, row.m_iW, row.m_iH,
                  tex + std::to_string(3 * row.m_iH + 1) + " " + std::to_string(row.m_iW) + " 2 alpha");
    return d;
}

// The board: the dice and their ring of lights in the middle, the history and the purse
// on the left, the stake, winnings and buttons on the right, the 52 bet buttons in five
// rows and the chips below. The gamble house's board ("GB_DiceGameMain") counts coins:
// seven stake and winnings digits, twelve purse digits and five chips.
std::string DemoDiceMainLayout(bool gamble) {
    std::string d = std::string("root ") + (gamble ? "GB_DiceGameMain" : "DiceGameMain") + "\n" + kDiceWinTextures;
    const std::vector<DemoBetRow> rows = DemoBetRows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        d += "texture bets" + std::to_string(r + 1) + " file \"" + rows[r].m_pcPicture + "\" size " +
             std::to_string(rows[r].m_iW * static_cast<int>(rows[r].m_kKinds.size())) + " " +
             std::to_string(DemoBetPictureHeight(rows[r])) + "\n";
    }
    d += DemoBoardButtonsTexture();
    d += "texture lamp color 255 220 90 255 size 8 8\n";
    d += "texture marker color 230 80 60 255 size 8 8\n";
    d += DemoDiceDigitTexture("digits", "250 230 120 255");
    d += DemoDiceDigitTexture("betdigits", "140 240 140 255");
    d += DemoDiceFaceTexture();
    d += "texture shares color 0 0 0 0 size 40 8\n";
    for (int i = 1; i <= 5; ++i) {
        d += "paint shares " + std::to_string(8 * (i - 1)) + " 0 8 8 240 " + std::to_string(240 - 40 * i) + " 40 " +
             std::to_string(100 + 30 * i) + "\n";
    }
    d += DemoAtlasQuad("Frame", 0, 0, 800, 504, "0 0 64 64");
    d += DemoQuad("Title", 250, 6, 300, 20);
    d += DemoQuad("Panel01", 8, 30, 784, 466, "texture panel alpha");
    d += DemoQuad("Panel02", 16, 40, 250, 166, "texture field");
    d += DemoQuad("Panel03", 534, 40, 250, 166, "texture field");
    d += DemoQuad("Panel04", 16, 456, 768, 40, "texture field");
    d += DemoQuad("Panel_dice", 296, 62, 208, 126, "texture field");
    d += DemoQuad("TimmerFill", 290, 40, 220, 8, "texture theme");
    d += DemoQuad("TimmerFillBack", 290, 40, 220, 8, "texture silver");
    d += DemoQuad("Timmer", 282, 34, 10, 18, "texture marker");
    // The ring: 9 lights along the top, 7 down the right, 9 along the bottom, 7 up the left.
    int n = 1;
    auto light = [&d, &n](int x, int y) {
        char name[32];
        std::snprintf(name, sizeof(name), "ResultLight%02d", n++);
        d += DemoQuad(name, x, y, 8, 8, "texture lamp");
    };
    for (int i = 0; i < 9; ++i) {
        light(286 + 28 * i, 52);
    }
    for (int i = 1; i <= 7; ++i) {
        light(510, 52 + 18 * i);
    }
    for (int i = 8; i >= 0; --i) {
        light(286 + 28 * i, 196);
    }
    for (int i = 7; i >= 1; --i) {
        light(286, 52 + 18 * i);
    }
    d += DemoQuad("TextBox_DiceResult", 350, 150, 100, 30);
    for (int i = 1; i <= 3; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "ResultDice%02d", i);
        d += DemoQuad(name, 330 + 50 * (i - 1), 80, 36, 36, "texture clear alpha");
    }
    for (int f = 1; f <= 6; ++f) {
        char name[32], uv[32];
        std::snprintf(uv, sizeof(uv), "uv %d 0 18 18", 18 * (f - 1));
        std::snprintf(name, sizeof(name), "ResultDiceNum%02d", f);
        d += DemoQuad(name, 0, 0, 36, 36, std::string("texture faces ") + uv);
        std::snprintf(name, sizeof(name), "History_dice%02d", f);
        d += DemoQuad(name, 0, 0, 18, 18, std::string("texture faces ") + uv);
    }
    for (int r = 1; r <= 7; ++r) {
        for (int p = 1; p <= 3; ++p) {
            char name[32];
            std::snprintf(name, sizeof(name), "History%d_%d", r, p);
            d += DemoQuad(name, 28 + 22 * (p - 1), 46 + 22 * (r - 1), 18, 18, "texture clear alpha");
        }
    }
    for (int i = 0; i < 10; ++i) {
        char name[32], uv[32];
        std::snprintf(uv, sizeof(uv), "uv %d 0 10 16", 10 * i);
        std::snprintf(name, sizeof(name), "Num%02d", i);
        d += DemoQuad(name, 0, 0, 10, 16, std::string("texture digits ") + uv + " alpha");
        std::snprintf(name, sizeof(name), "BetMoneyNum%02d", i);
        d += DemoQuad(name, 0, 0, 10, 16, std::string("texture betdigits ") + uv + " alpha");
    }
    if (gamble) {
        d += "repeat 12 step 12 0 first 1\n" + DemoQuad("MyMoney%02d", 110, 186, 10, 16, "texture clear alpha");
        d += "repeat 7 step 12 0 first 1\n" + DemoQuad("BetCoin%02d", 610, 52, 10, 16, "texture clear alpha");
        d += "repeat 7 step 12 0 first 1\n" + DemoQuad("ShareCoin%02d", 610, 88, 10, 16, "texture clear alpha");
    } else {
        const char* purse[] = {"MyMoney_Gem03",    "MyMoney_Gem02",    "MyMoney_Gem01",   "MyMoney_Gold02",
                               "MyMoney_Gold01",   "MyMoney_Silver03", "MyMoney_Silver02", "MyMoney_Silver01",
                               "MyMoney_Cooper03", "MyMoney_Cooper02", "MyMoney_Cooper01"};
        for (int i = 0; i < 11; ++i) {
            d += DemoQuad(purse[i], 110 + 12 * i + 4 * (i >= 3) + 4 * (i >= 5) + 4 * (i >= 8), 186, 10, 16,
                          "texture clear alpha");
        }
        const char* money[] = {"Gold02", "Gold01", "Silver03", "Silver02", "Silver01", "Cooper03", "Cooper02", "Cooper01"};
        for (int i = 0; i < 8; ++i) {
            const int x = 600 + 12 * i + 4 * (i >= 2) + 4 * (i >= 5);
            d += DemoQuad(std::string("bet_") + money[i], x, 52, 10, 16, "texture clear alpha");
            d += DemoQuad(std::string("Share_") + money[i], x, 88, 10, 16, "texture clear alpha");
        }
    }
    // The tooltip areas over the stake, the winnings and the purse.
    d += DemoQuad("Tip_Betting", 596, 48, 110, 24, "texture clear alpha");
    d += DemoQuad("Tip_Share", 596, 84, 110, 24, "texture clear alpha");
    d += DemoQuad("Tip_InvenMoney", 106, 182, 156, 24, "texture clear alpha");
    const int commandTop = kDemoChipH * 11;
    const char* commands[] = {"Ranking", "Help", "Exit"};
    for (int i = 0; i < 3; ++i) {
        d += "button " + std::string(commands[i]) + " " + std::to_string(548 + 76 * i) + " 130 " +
             std::to_string(kDemoCommandW) + " " + std::to_string(kDemoCommandH) + " texture buttons uv 0 " +
             std::to_string(commandTop + kDemoCommandH * i) + " " + std::to_string(kDemoCommandW) + " " +
             std::to_string(kDemoCommandH) + " alpha states Nor Click Over\n";
    }
    // The fold button shows its minus: two like squares side by side did not tell it from
    // the close.
    d += DemoButton("MinNor", "MinClick", "MinOver", 748, 6, 16, 16, "iface", kDemoAtlasMinusV);
    d += DemoAtlasButton("Cls", 770, 6, 16, 16);
    // The bet buttons in their rows.
    const int rowX[5] = {16, 16, 16, 16, 16};
    const int rowStep[5] = {194, 59, 55, 51, 128};
    const int rowY[5] = {214, 262, 310, 358, 406};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t k = 0; k < rows[r].m_kKinds.size(); ++k) {
            d += DemoDiceBet(rows[r].m_kKinds[k].first, rowX[r] + rowStep[r] * static_cast<int>(k), rowY[r], rows[r],
                             static_cast<int>(r + 1), static_cast<int>(k));
        }
    }
    for (int i = 1; i <= 5; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "ChipPatternA%02d", i);
        d += DemoQuad(name, 0, 0, 16, 16, "texture shares uv " + std::to_string(8 * (i - 1) + 1) + " 1 6 6 alpha");
    }
    const char* houseChips[] = {"100Copper", "1Siver", "10Siver", "100Siver", "Gold", "Max"};
    const char* gambleChips[] = {"Coin01", "Coin02", "Coin03", "Coin04", "CoinMax"};
    const int chipCount = gamble ? 5 : 6;
    for (int i = 0; i < chipCount; ++i) {
        const std::string c = gamble ? gambleChips[i] : houseChips[i];
        // The chips that the table's limit may disable have a disabled look.
        const bool disabling = gamble ? (i == 2 || i == 3) : (i >= 2 && i <= 4);
        const int row = gamble ? 6 + i : i;
        d += "button " + c + " " + std::to_string(180 + 76 * i) + " 460 " + std::to_string(kDemoChipW) + " " +
             std::to_string(kDemoChipH) + " texture buttons uv 0 " + std::to_string(row * kDemoChipH) + " " +
             std::to_string(kDemoChipW) + " " + std::to_string(kDemoChipH) +
             (disabling ? " states Nor Click Over Disable\n" : " states Nor Click Over\n");
    }
    return d;
}

struct DiceWinText {
    const char* m_pcFile;
    std::uint32_t m_uiId;
    const char* m_pcText;
};

constexpr DiceWinText kDiceWinTexts[] = {
    // The help.
    {"TextData2.zrn", 0x34361593, "게임 도움말"},
    {"TextData2.zrn", 0xE2ED9AD6, "배당표"},
    {"TextData2.zrn", 0x40311889, "주사위 세 개를 굴려 나온 결과에 돈을 겁니다."},
    {"TextData2.zrn", 0x47311344, "칩을 고른 뒤 판의 칸을 왼쪽 클릭하면 걸고, 오른쪽 클릭하면 되돌립니다."},
    {"TextData2.zrn", 0x4B352598, "첫 돈이 걸리면 시간이 흐르고, 시간이 끝나면 주사위를 굴립니다."},
    {"TextData2.zrn", 0x808782DD, "맞힌 칸은 배당표의 배율만큼 받고, 수수료를 뗍니다."},
    {"TextData2.zrn", 0x3F768289, "짝/홀: 합이 짝수 또는 홀수 (트리플 제외)"},
    {"TextData2.zrn", 0x3F778289, "대/소: 합 11-17 또는 4-10 (트리플 제외)"},
    {"TextData2.zrn", 0x3F788289, "더블/트리플: 같은 눈 둘 또는 셋"},
    {"TextData2.zrn", 0x3F798289, "합: 세 눈의 합 4-17"},
    {"TextData2.zrn", 0x3F7A8289, "조합/단일: 두 눈이 함께, 또는 한 눈이 나옴"},
    {"TextData2.zrn", 0x68B3DAA3, "최대 배팅은 테이블의 한도를 넘을 수 없습니다."},
    // The payout sheet.
    {"TextData2.zrn", 0x16313564, "주사위 배당표"},
    {"TextData2.zrn", 0xAA926474, "종류"},
    {"TextData2.zrn", 0xDFD0BEE9, "배당"},
    {"TextData2.zrn", 0x8DEAA2C7, "경우"},
    {"TextData2.zrn", 0x7E97C0C9, "점유율"},
    {"TextData2.zrn", 0x7495D5CE, "짝 / 홀"},
    {"TextData2.zrn", 0x8F6E81D2, "대 / 소"},
    {"TextData2.zrn", 0x7D7870E5, "더블"},
    {"TextData2.zrn", 0x354C7E7B, "트리플 (지정)"},
    {"TextData2.zrn", 0x94A5C5C3, "트리플 (아무거나)"},
    {"TextData2.zrn", 0x28164A15, "합 4 / 17"},
    {"TextData2.zrn", 0x27164A16, "합 5 / 16"},
    {"TextData2.zrn", 0x26164A17, "합 6 / 15"},
    {"TextData2.zrn", 0x25164A18, "합 7 / 14"},
    {"TextData2.zrn", 0x24164A19, "합 8 / 13"},
    {"TextData2.zrn", 0x32064E66, "합 9 - 12"},
    {"TextData2.zrn", 0x2E507E74, "조합"},
    {"TextData2.zrn", 0x96F0BDDD, "단일 (한 개)"},
    {"TextData2.zrn", 0x9BF0C7E6, "단일 (두 개)"},
    {"TextData2.zrn", 0x88F0C4DB, "단일 (세 개)"},
    {"TextData2.zrn", 0xF2F81C2D, "1 : 1"},
    {"TextData2.zrn", 0xF2F8232D, "1 : 8"},
    {"TextData2.zrn", 0x222D1C2D, "1 : 150"},
    {"TextData2.zrn", 0xF22C1D2D, "1 : 24"},
    {"TextData2.zrn", 0xF228202D, "1 : 50"},
    {"TextData2.zrn", 0xF2281E2D, "1 : 18"},
    {"TextData2.zrn", 0xF2301C2D, "1 : 14"},
    {"TextData2.zrn", 0xF22A1C2D, "1 : 12"},
    {"TextData2.zrn", 0xF2F8212D, "1 : 6"},
    {"TextData2.zrn", 0xF2F8202D, "1 : 5"},
    {"TextData2.zrn", 0xF2F81D2D, "1 : 2"},
    {"TextData2.zrn", 0xF2F81E2D, "1 : 3"},
    {"TextData2.zrn", 0xE7F2D5E8, "216 가지"},
    // The money report.
    {"TextData2.zrn", 0x96947FE1, "받기"},
    {"TextData2.zrn", 0x8C94D3E2, "닫기"},
    {"TextData2.zrn", 0x96E6C0DE, "주사위 테이블이 모은 돈입니다."},
    {"TextData2.zrn", 0x889AABCD, "받기를 누르면 가방으로 옮깁니다."},
    {"TextData2.zrn", 0xA1737AE5, "받은 돈은 되돌릴 수 없습니다."},
    // The hall of fame.
    {"TextData2.zrn", 0x38956697, "명예의 전당"},
    {"TextData2.zrn", 0xAA906580, "최고 당첨"},
    {"TextData2.zrn", 0x41382D9E, "누적 당첨"},
    {"TextData.zrn", 0x1F4282A9, "이름"},
    {"TextData2.zrn", 0xF7402742, "금액"},
    {"TextData2.zrn", 0x80FBD6CE, "잭팟"},
    {"TextData2.zrn", 0xD75E3C3E, "잭팟 금액"},
    // The board: the countdown, the tooltips of its areas and chips.
    {"TextData2.zrn", 0xF2E7153E, "%d"},
    {"TextData2.zrn", 0xFAE4B91C, "이번 판에 건 돈"},
    {"TextData2.zrn", 0x4445191E, "가진 돈 (건 돈을 뺀 값)"},
    {"TextData2.zrn", 0x9B8D6ACE, "최대: 한도까지 겁니다"},
    {"TextData2.zrn", 0x4F1704F0, "100 코인"},
    {"TextData2.zrn", 0x4F1704F4, "500 코인"},
    {"TextData2.zrn", 0x1B1DF85A, "1000 코인"},
    {"TextData2.zrn", 0x21116226, "10000 코인"},
};

} // namespace

std::vector<DemoWindowLayout> DemoDiceWindowLayouts() {
    return {
        {"ResMenu/Game/DiceGameHelp.nif", DemoDiceHelpLayout()},
        {"ResMenu/Game/DiceGameRateSheet.nif", DemoDiceRateSheetLayout()},
        {"ResMenu/Game/DiceGameReport.nif", DemoDiceReportLayout()},
        {"ResMenu/Game/DiceGameMainMin.nif", DemoDiceMinLayout()},
        {"ResMenu/Game/DiceGameHallOfFame.nif", DemoDiceHallOfFameLayout()},
        {"ResMenu/Game/DiceGameMain.nif", DemoDiceMainLayout(false)},
        {"ResMenu/Game/GB_DiceGameMain.nif", DemoDiceMainLayout(true)},
    };
}

void BuildDemoDiceWindows(DemoTables& tables) {
    for (const DemoBetRow& row : DemoBetRows()) {
        tables.AddFile(std::string("ResMenu/Game/") + row.m_pcPicture, DemoBetRowPicture(row));
    }
    tables.AddFile("ResMenu/Game/DiceBoardButtons.tga", DemoBoardButtonsPicture());
    for (const DiceWinText& text : kDiceWinTexts) {
        AddDemoText(tables, text.m_pcFile, text.m_uiId, DemoText(text.m_pcText));
    }
    // The dice-table piece: an item of the house's stores and its furniture row.
    ZrnRowBuilder info = tables.NewRow("ItemInfo.zrn");
    info.U16(0, kDemoDiceTableId)
        .Text(2, 32, kDemoDiceTableName)
        .Text(34, 64, DemoText("주사위 테이블"))
        .U32(98, 1)
        .U32(102, 9)
        .U32(106, 1)
        .U32(110, 255)
        .U32(118, 1)
        .U32(127, 1);
    tables.Add("ItemInfo.zrn", info);
    ZrnRowBuilder view = tables.NewRow("ItemViewInfo.zrn");
    view.U16(0, kDemoDiceTableId)
        .Text(2, 32, kDemoDiceTableName)
        .U32(34, kDemoDiceTableId % 64)
        .Text(38, 32, "ItemIcon01")
        .Text(70, 32, "-")
        .U32(102, 0xFFFFFFFF)
        .Text(106, 32, "-")
        .U32(138, 0xFFFFFFFF);
    tables.Add("ItemViewInfo.zrn", view);
    using Row = MiniHouseFurnitureRow;
    ZrnRowBuilder row = tables.NewRow("MiniHouseFurniture.zrn");
    row.U16(0, kDemoDiceTableId)
        .Text(Row::kNameOffset, Row::kNameSize, kDemoDiceTableName)
        .Text(Row::kKindOffset, Row::kKindSize, "MINIGAME")
        .U32(Row::kValueOffset, 1)
        .Text(Row::kModelOffset, Row::kModelSize, kDemoDiceTableName)
        .U8(Row::kFlagOffset, 1)
        .U8(Row::kSeatCountOffset, 0)
        .U16(143, kDemoDiceTableId);
    tables.Add("MiniHouseFurniture.zrn", row);
    ZrnRowBuilder endure = tables.NewRow("MiniHouseEndure.zrn");
    endure.U16(0, kDemoDiceTableId).U16(2, 720);
    tables.Add("MiniHouseEndure.zrn", endure);
}
