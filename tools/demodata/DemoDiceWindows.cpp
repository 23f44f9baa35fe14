// The dice table's side windows in the demo data: the layouts of the help window, the
// payout sheet, the money report, the folded board's button and the hall of fame (shared
// with the slot machine), and the texts they show.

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

// The payout sheet: four column heads, fifteen rows of a bet kind and its payout, and the
// button back to the help.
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
        d += DemoQuad(name, 16, 60 + 22 * i, 236, 20);
        std::snprintf(name, sizeof(name), "Text_rate%02d", i + 1);
        d += DemoQuad(name, 258, 60 + 22 * i, 70, 20);
    }
    d += DemoQuad("Text_caseNum", 330, 60, 78, 20);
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

// The folded board: one chip-shaped button.
std::string DemoDiceMinLayout() {
    std::string d = std::string("root DiceGameMainMin\n") + kDiceWinTextures;
    d += DemoButton("100CopperNor", "100CopperClick", "100CopperOver", 0, 0, 56, 40, "iface", kDemoAtlasButtonV);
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

struct DiceWinText {
    const char* m_pcFile;
    std::uint32_t m_uiId;
    const char* m_pcText;
};

constexpr DiceWinText kDiceWinTexts[] = {
    // The help.
    {"TextData2.zrn", 0x34361593, "주사위 게임 도움말"},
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
};

} // namespace

std::vector<DemoWindowLayout> DemoDiceWindowLayouts() {
    return {
        {"ResMenu/Game/DiceGameHelp.nif", DemoDiceHelpLayout()},
        {"ResMenu/Game/DiceGameRateSheet.nif", DemoDiceRateSheetLayout()},
        {"ResMenu/Game/DiceGameReport.nif", DemoDiceReportLayout()},
        {"ResMenu/Game/DiceGameMainMin.nif", DemoDiceMinLayout()},
        {"ResMenu/Game/DiceGameHallOfFame.nif", DemoDiceHallOfFameLayout()},
    };
}

void BuildDemoDiceWindowTexts(DemoTables& tables) {
    for (const DiceWinText& text : kDiceWinTexts) {
        AddDemoText(tables, text.m_pcFile, text.m_uiId, DemoText(text.m_pcText));
    }
}
