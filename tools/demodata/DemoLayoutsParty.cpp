// The layouts of the party member windows, loot rules, invitation prompts, the expedition
// window, its party windows and its loot windows.

#include "tools/demodata/DemoWindowLayouts.h"

#include "tools/demodata/IconPictures.h"
#include "tools/demodata/TgaWriter.h"

#include <cstdio>
#include <string>

namespace {

// The faces a full panel shows instead of the member's portrait, one 32 x 32 cell each in
// "PartyFaces.tga": a member out of sight (a figure with a question mark), one logged off
// (a grey figure, crossed out) and one in the mini house (a house).
constexpr int kDemoPartyFaceSide = 32;
constexpr int kDemoPartyFacesWidth = 128;

// The pictures of the party panels: the interface atlas for the frames, the faces' picture,
// flat colours for the gauges and state boxes.
constexpr const char* kDemoPartyTextures = R"(texture iface file "MainInterface.tga" size 256 256
texture faces file "PartyFaces.tga" size 128 32
texture face color 20 20 28 255 size 8 8
texture mask color 255 255 255 255 size 8 8
texture ground color 12 12 18 255 size 8 8
texture hp color 200 40 40 255 size 8 8
texture hpcap color 255 120 110 255 size 8 8
texture sp color 40 90 220 255 size 8 8
texture spcap color 120 170 255 255 size 8 8
texture lp color 200 160 60 255 size 8 8
texture lpcap color 250 210 120 255 size 8 8
texture crown color 255 215 0 255 size 8 8
texture box color 30 30 40 255 size 8 8
texture monster color 90 40 90 255 size 8 8
texture clear color 0 0 0 0 size 8 8
)";

// The state rows of a panel: fifteen buff boxes over fifteen debuff boxes, 12 pixels each,
// with the extend buttons over the first box of each row.
std::string DemoPartyStateRows(int x, int buffY, int debuffY) {
    std::string d = "repeat 15 step 12 0 first 0\n" + DemoQuad("CharBuffBox%02d", x, buffY, 11, 11, "texture box");
    d += "repeat 15 step 12 0 first 0\n" + DemoQuad("CharDBuffBox%02d", x, debuffY, 11, 11, "texture box");
    d += DemoAtlasButton("BuffExtend", x, buffY, 11, 11);
    d += DemoAtlasButton("DeBuffExtend", x, debuffY, 11, 11);
    return d;
}

// The name line, the leader mark and the job icon of a panel.
std::string DemoPartyNameLine(int x, int w) {
    std::string d = DemoQuad("CharName", x, 3, w - 24, 16);
    d += DemoQuad("Chief_Party", x + w - 44, 2, 20, 12, "texture crown");
    d += DemoQuad("Panel_job", x + w - 20, 2, 18, 18, "texture ground");
    d += DemoQuad("Char_Job", x + w - 19, 3, 16, 16);
    return d;
}

// The full panel ("Panel03") with portrait and level, and the bars over the characters'
// heads, which share the gauges' nodes (the head bars place them by hand and take their
// sizes only).
std::string DemoPtyWinLayout() {
    std::string d = std::string("root PtyWin\n") + kDemoPartyTextures;
    d += R"(quad Panel03 0 0 234 76 texture iface uv 0 0 64 64
quad EventPanel 0 0 234 76 texture clear alpha
quad FaceCut_Mask 4 6 40 40 texture mask
quad FaceCut_Mon 4 6 40 40 texture monster
quad FaceCut_OtherMap 4 6 40 40 texture faces uv 0 0 32 32
quad FaceCut_LogOff 4 6 40 40 texture faces uv 32 0 32 32
quad FaceCut_MiniHouse 4 6 40 40 texture faces uv 64 0 32 32
quad Panel04 48 2 182 18 texture iface uv 128 32 64 32
quad HPground 48 22 64 9 texture ground
quad SPground 48 31 64 8 texture ground
quad LPground 48 31 64 8 texture ground
quad Fill_HP_Start 50 24 2 5 texture hpcap
quad Fill_HP_End 108 24 2 5 texture hpcap
quad Fill_HP 50 24 60 5 texture hp
quad Fill_SP_Start 50 33 2 4 texture spcap
quad Fill_SP_End 108 33 2 4 texture spcap
quad Fill_SP 50 33 60 4 texture sp
quad Fill_LP_Start 50 33 2 4 texture lpcap
quad Fill_LP_End 108 33 2 4 texture lpcap
quad Fill_LP 50 33 60 4 texture lp
quad Num_Level 4 48 40 12
quad HPground01 50 24 60 5 texture ground alpha
quad SPground01 50 33 60 4 texture ground alpha
quad LPground01 50 33 60 4 texture ground alpha
)";
    d += DemoPartyNameLine(50, 180);
    d += DemoPartyStateRows(48, 46, 60);
    return d;
}

// The compact panel ("Panel01"): name, gauges and states.
std::string DemoPtyWinMiniLayout() {
    std::string d = std::string("root PtyWin_Mini\n") + kDemoPartyTextures;
    d += R"(quad Panel01 0 0 188 58 texture iface uv 0 0 64 64
quad EventPanel 0 0 188 58 texture clear alpha
quad Panel02 2 2 184 18 texture iface uv 128 32 64 32
quad SPground 4 29 100 6 texture ground
quad LPground 4 29 100 6 texture ground
quad Fill_HP_Start 5 22 2 5 texture hpcap
quad Fill_HP_End 101 22 2 5 texture hpcap
quad Fill_HP 5 22 98 5 texture hp
quad Fill_SP_Start 5 30 2 4 texture spcap
quad Fill_SP_End 101 30 2 4 texture spcap
quad Fill_SP 5 30 98 4 texture sp
quad Fill_LP_Start 5 30 2 4 texture lpcap
quad Fill_LP_End 101 30 2 4 texture lpcap
quad Fill_LP 5 30 98 4 texture lp
)";
    d += DemoPartyNameLine(4, 182);
    d += DemoPartyStateRows(4, 37, 47);
    return d;
}

// The loot rules: three labelled choice buttons with their value texts.
std::string DemoPartyRootOptionLayout() {
    std::string d = R"(root PartyRootOption
texture iface file "MainInterface.tga" size 256 256
quad Frame 0 0 280 150 texture iface uv 0 0 64 64
quad Theme 4 4 272 18 texture iface uv 128 0 64 32
quad Panel01 6 26 268 54 texture iface uv 64 0 64 64
quad Panel02 6 84 268 58 texture iface uv 64 0 64 64
quad WinTitle 20 5 240 18
quad GainMethod 14 32 96 20
quad GainMethod_Text 120 32 130 20
quad ItemGrade 14 56 96 20
quad ItemGrade_Text 120 56 130 20
quad RootSelect 14 96 96 20
quad RootSelect_Text 120 96 130 20
)";
    d += DemoAtlasButton("GainMethod", 114, 32, 156, 20);
    d += DemoAtlasButton("ItemGrade", 114, 56, 156, 20);
    d += DemoAtlasButton("RootSelect", 114, 96, 156, 20);
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 258, 5, 16, 16, "iface", kDemoAtlasButtonV);
    return d;
}

// The expedition window: four parties of five member cells, the picked member's panel
// (the first cell's nodes), the form / leave / invite buttons and the loot options.
std::string DemoRaidWinLayout() {
    std::string d = R"(root RaidWin
texture iface file "MainInterface.tga" size 256 256
texture cell color 24 26 38 255 size 8 8
texture crown color 255 215 0 255 size 8 8
texture sub color 190 190 220 255 size 8 8
texture loot color 90 200 120 255 size 8 8
texture fighter color 200 60 50 255 size 8 8
texture cleric color 230 230 230 255 size 8 8
texture archer color 70 170 70 255 size 8 8
texture mage color 70 100 220 255 size 8 8
texture joker color 160 70 170 255 size 8 8
texture sentinel color 220 140 40 255 size 8 8
quad Frame 0 0 516 346 texture iface uv 0 0 64 64
quad Theme 4 4 508 18 texture iface uv 128 0 64 32
quad WinTitle 20 5 476 18
quad Plane 6 26 504 236 texture iface uv 64 0 64 64
quad Plane01 6 266 504 74 texture iface uv 64 0 64 64
quad Chief01 500 0 12 10 texture crown
quad Chief02 500 0 12 10 texture sub
quad Rooter 500 0 12 12 texture loot
)";
    const char* const classes[] = {"Fighter", "Cleric", "Archer", "Mage", "Joker", "Sentinel"};
    const char* const classTextures[] = {"fighter", "cleric", "archer", "mage", "joker", "sentinel"};
    for (int p = 1; p <= 4; ++p) {
        const int x = 10 + 125 * (p - 1);
        char party[32];
        std::snprintf(party, sizeof(party), "Party%02d", p % 100);
        d += DemoAtlasButton(party, x, 28, 121, 20);
        for (int m = 1; m <= 5; ++m) {
            char cell[48];
            std::snprintf(cell, sizeof(cell), "Party%02dMember%02d", p % 100, m % 100);
            const std::string c = cell;
            const int y = 52 + 42 * (m - 1);
            d += DemoQuad(c, x, y, 121, 38, "texture cell");
            for (int i = 0; i < 6; ++i) {
                d += DemoQuad(c + "Class" + classes[i], x + 3, y + 3, 14, 14, std::string("texture ") + classTextures[i]);
            }
            d += DemoQuad(c + "Chief", x + 20, y + 4, 12, 10);
            d += DemoQuad(c + "Level", x + 3, y + 20, 30, 16);
            d += DemoQuad(c + "Name", x + 34, y + 3, 84, 16);
            d += DemoQuad(c + "Root", x + 105, y + 22, 12, 12);
        }
    }
    d += R"(quad GainMethod 14 272 90 20
quad GainMethod_Text 112 272 140 20
quad ItemGrade 14 298 90 20
quad ItemGrade_Text 112 298 140 20
)";
    d += DemoAtlasButton("GainMethod", 108, 272, 150, 20);
    d += DemoAtlasButton("ItemGrade", 108, 298, 150, 20);
    for (int i = 1; i <= 3; ++i) {
        const std::string n = std::string("0").append(std::to_string(i));
        const int x = 272 + 80 * (i - 1);
        d += DemoButton("OKNor" + n, "OKClick" + n, "OKOver" + n, x, 284, 76, 24, "iface", kDemoAtlasButtonV);
        d += DemoQuad("OKDisable" + n, x, 284, 76, 24, "texture cell");
    }
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 494, 5, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoAtlasButton("RootOption", 272, 312, 236, 22);
    return d;
}

// One expedition party: the title strip (the frame), five rows of a name over an HP bar in
// the class colour, the close, minimise and maximise buttons.
std::string DemoRaidPartyWinLayout() {
    std::string d = R"(root RaidPartyWin
texture iface file "MainInterface.tga" size 256 256
texture fighter color 200 60 50 255 size 8 8
texture cleric color 230 230 230 255 size 8 8
texture archer color 70 170 70 255 size 8 8
texture mage color 70 100 220 255 size 8 8
texture joker color 160 70 170 255 size 8 8
texture sentinel color 220 140 40 255 size 8 8
quad Party01Member01NameText 0 0 160 20 texture iface uv 128 0 64 32
quad Panel01 0 20 160 128 texture iface uv 64 0 64 64
quad HP_Fighter 0 0 110 6 texture fighter
quad HP_Cleric 0 0 110 6 texture cleric
quad HP_Archer 0 0 110 6 texture archer
quad HP_Mage 0 0 110 6 texture mage
quad HP_Joker 0 0 110 6 texture joker
quad HP_Sentinel 0 0 110 6 texture sentinel
)";
    d += DemoAtlasButton("Party01", 0, 0, 104, 20);
    d += DemoButton("MinNor", "MinClick", "MinOver", 122, 2, 16, 16, "iface", kDemoAtlasMinusV);
    d += DemoButton("MaxNor", "MaxClick", "MaxOver", 122, 2, 16, 16, "iface", kDemoAtlasPlusV);
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 142, 2, 16, 16, "iface", kDemoAtlasButtonV);
    for (int r = 1; r <= 5; ++r) {
        char row[32];
        std::snprintf(row, sizeof(row), "Party01Member%02d", r % 100);
        const int y = 24 + 24 * (r - 1);
        d += DemoQuad(std::string(row) + "Name", 8, y, 144, 14);
        d += DemoQuad(row, 8, y + 15, 110, 6);
    }
    return d;
}

// The loot options per item row: five labelled rows with their method buttons, the
// loot-master button and the loot master's name.
std::string DemoRaidRootOptionLayout() {
    std::string d = R"(root RaidRootOption
texture iface file "MainInterface.tga" size 256 256
quad Frame 0 0 280 236 texture iface uv 0 0 64 64
quad Theme 4 4 272 18 texture iface uv 128 0 64 32
quad Panel01 6 26 268 146 texture iface uv 64 0 64 64
quad Panel02 6 176 268 54 texture iface uv 64 0 64 64
quad WinTitle 10 5 220 18
quad RootName 10 208 260 18
)";
    d += DemoButton("HelpLinkNor", "HelpLinkClick", "HelpLinkOver", 238, 5, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 258, 5, 16, 16, "iface", kDemoAtlasButtonV);
    for (int i = 1; i <= 5; ++i) {
        char n[16];
        std::snprintf(n, sizeof(n), "%02d", i % 100);
        const int y = 30 + 28 * (i - 1);
        d += DemoQuad(std::string("RootItemText") + n, 12, y, 110, 22);
        d += DemoAtlasButton(std::string("RootItem") + n, 128, y, 140, 22);
    }
    d += DemoAtlasButton("Btn", 80, 180, 120, 24);
    return d;
}

// The loot-master list: the members' names with a scroll bar.
std::string DemoRaidRootSelectLayout() {
    std::string d = R"(root RaidRootSelect
texture iface file "MainInterface.tga" size 256 256
quad Frame 0 0 200 270 texture iface uv 0 0 64 64
quad Theme 4 4 192 18 texture iface uv 128 0 64 32
quad Panel01 6 26 188 238 texture iface uv 64 0 64 64
quad WinTitle 10 5 160 18
quad Textbox 10 30 164 228 texture iface uv 128 0 64 32
quad Column 12 31 160 14
quad SlideBar 178 42 12 204 texture iface uv 0 64 64 16
quad SlideBar_SlideBtnMiddle 178 42 12 24 texture iface uv 64 0 64 64
)";
    d += DemoButton("ColumnBarNor", "ColumnBarClick", "ColumnBarOver", 10, 30, 164, 16, "iface", kDemoAtlasButtonV);
    d += DemoAtlasButton("SlideBar_UpBtn", 178, 30, 12, 12);
    d += DemoAtlasButton("SlideBar_DnBtn", 178, 246, 12, 12);
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 178, 5, 16, 16, "iface", kDemoAtlasButtonV);
    return d;
}

} // namespace

std::vector<std::uint8_t> DemoPartyFacesPicture() {
    using namespace icon_colour;
    const IconPainter::Background ground = {{52, 58, 78, 255}, {30, 32, 44, 255}};
    IconPainter away;
    DrawIconPicture(away, {IconPicture::Person, {96, 120, 170, 255}});
    away.Ring(25, 7, 4, 2.5f, kGold);
    away.Erase(19, 7, 25, 13);
    away.Rect(24, 10, 26.5f, 13.5f, kGold);
    away.Disc(25.25f, 16.5f, 1.5f, kGold);
    IconPainter loggedOff;
    DrawIconPicture(loggedOff, {IconPicture::Person, {110, 110, 110, 255}});
    loggedOff.Line(7, 7, 25, 25, 2.5f, kRed);
    loggedOff.Line(25, 7, 7, 25, 2.5f, kRed);
    IconPainter miniHouse;
    DrawIconPicture(miniHouse, {IconPicture::House, {190, 80, 60, 255}});
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kDemoPartyFacesWidth) * kDemoPartyFaceSide * 4, 0);
    const IconPainter* faces[] = {&away, &loggedOff, &miniHouse};
    for (int i = 0; i < 3; ++i) {
        faces[i]->Paint(rgba, kDemoPartyFacesWidth, i * kDemoPartyFaceSide, 0, kDemoPartyFaceSide, &ground);
    }
    return WriteTga32(kDemoPartyFacesWidth, kDemoPartyFaceSide, rgba);
}

std::vector<DemoWindowLayout> DemoPartyLayouts() {
    return {
        {"ResMenu/Game/PtyWin.nif", DemoPtyWinLayout()},
        {"ResMenu/Game/PtyWin_Mini.nif", DemoPtyWinMiniLayout()},
        {"ResMenu/Game/PartyRootOption.nif", DemoPartyRootOptionLayout()},
        {"ResMenu/Game/RaidWin.nif", DemoRaidWinLayout()},
        {"ResMenu/Game/RaidPartyWin.nif", DemoRaidPartyWinLayout()},
        {"ResMenu/Game/RaidRootOption.nif", DemoRaidRootOptionLayout()},
        {"ResMenu/Game/RaidRootSelect.nif", DemoRaidRootSelectLayout()},
    };
}
