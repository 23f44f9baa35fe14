// The layouts of the skill book, the action windows, the main menu bar and the walk/run button.

#include "tools/demodata/DemoWindowLayouts.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

namespace {

// The menu buttons' looks in the interface atlas: a colour per button in this row, the
// lighter look under the mouse 16 texels lower.
constexpr int kMenuIconV = 112;
constexpr int kMenuButtonSide = 28;
constexpr int kMenuButtonStep = 30;

std::string AtlasRect(const std::string& name, int x, int y, int w, int h, int u, int v, int tw, int th) {
    const std::string uv = std::to_string(u) + " " + std::to_string(v) + " " + std::to_string(tw) + " " + std::to_string(th);
    return DemoAtlasQuad(name, x, y, w, h, uv.c_str());
}

// A menu button left of the System button: its normal and its over look.
std::string MenuButton(const char* prefix, int index, int x) {
    const int y = -kMenuButtonSide / 2 - 2;
    return AtlasRect(std::string(prefix) + "Nor", x, y, kMenuButtonSide, kMenuButtonSide, 16 * index, kMenuIconV, 16, 16) +
           AtlasRect(std::string(prefix) + "Over", x, y, kMenuButtonSide, kMenuButtonSide, 16 * index, kMenuIconV + 16, 16,
                16);
}

const char* const kMenuButtons[] = {"System", "MiniHouse", "Action", "Comu",     "Quest",
                                    "Skill",  "Inventory", "ItemMall", "Question", "Status"};

// The bar hangs left of the System button, which stands at the layout's origin.
std::string DemoMenuLayout() {
    std::string d = "root Menu\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    for (int i = 0; i < 10; ++i) {
        if (i != 8) { // the Question button lives in the second layout
            d += MenuButton(kMenuButtons[i], i, -kMenuButtonStep * i);
        }
    }
    // The fold button at the bar's left end; the unfold button takes the MiniHouse
    // button's place once the bar is folded away.
    d += MenuButton("PanelBtn01", 10, -kMenuButtonStep * 10);
    d += MenuButton("PanelBtn02", 11, 0);
    d += AtlasRect("NewItem", -kMenuButtonStep * 6 + 18, -kMenuButtonSide / 2, 8, 8, 192, kMenuIconV, 8, 8);
    return d;
}

std::string DemoMenu01Layout() {
    return "root Menu01\ntexture iface file \"MainInterface.tga\" size 256 256\n" +
           MenuButton("Question", 8, -kMenuButtonStep * 8);
}

std::string DemoRunButtonLayout() {
    return R"(root RunButton
texture iface file "MainInterface.tga" size 256 256
quad Panel01 0 0 40 40 texture iface uv 64 0 64 64
)" + DemoButton("BtnNormal", "BtnClick", "BtnOver", 6, 6, 28, 28, "iface", kDemoAtlasButtonV);
}

// The skill book: three tab buttons, eight row boxes (the row templates give each row's
// icon, name, power-up, level and level buttons inside its box), the page line and the
// point lines.
std::string DemoSkillBookLayout() {
    std::string d = R"(root ChrSkill
texture iface file "MainInterface.tga" size 256 256
texture theme color 120 140 220 40 size 8 8
quad Frame 0 0 320 430 texture iface uv 0 0 64 64
quad Theme 4 4 312 18 texture theme alpha
quad WinTitle 20 4 280 18
quad Panel01 8 54 304 310 texture iface uv 128 0 64 32
)";
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 298, 5, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoAtlasButton("ActSk", 12, 28, 92, 20);
    d += DemoAtlasButton("PasSk", 114, 28, 92, 20);
    d += DemoAtlasButton("ProSk", 216, 28, 92, 20);
    for (int i = 0; i < 8; ++i) {
        char node[24];
        std::snprintf(node, sizeof(node), "IconSlotBox%02d", i + 1);
        d += AtlasRect(node, 12, 58 + 38 * i, 296, 36, 128, 32, 64, 32);
    }
    // Row templates: places inside a row's box.
    d += R"(quad IconSlot00 2 2 32 32
quad IconTxtPro 40 2 150 16
quad IconLevelPro 196 2 50 16
)";
    // The power-up button lies over the name: clear until pressed or pointed at.
    d += AtlasRect("ImPowerNor", 40, 2, 150, 14, 224, 224, 16, 16);
    d += AtlasRect("ImPowerClick", 40, 2, 150, 14, 16, kDemoAtlasButtonV, 16, 8);
    d += AtlasRect("ImPowerOver", 40, 2, 150, 14, 224, 224, 16, 16);
    d += DemoButton("PreLevelNor", "PreLevelClick", "PreLevelOver", 250, 4, 14, 14, "iface", kDemoAtlasButtonV);
    d += DemoButton("NextLevelNor", "NextLevelClick", "NextLevelOver", 270, 4, 14, 14, "iface", kDemoAtlasButtonV);
    d += R"(quad Text01 12 368 296 14
quad Number 130 388 60 18 texture iface uv 0 64 64 16
quad Number01 130 388 60 18
quad SPwrPt 12 410 80 14
quad SPwrPtBox 96 408 30 18 texture iface uv 0 64 64 16
quad SPwrPt01 150 410 90 14
quad SPwrPtBox01 244 408 30 18 texture iface uv 0 64 64 16
)";
    d += DemoAtlasButton("PrePage", 100, 389, 24, 16);
    d += DemoAtlasButton("NextPage", 196, 389, 24, 16);
    d += AtlasRect("PBtn", 284, 408, 24, 18, 32, kDemoAtlasButtonV, 16, 8);
    return d;
}

// The action window: two tabs, the basic actions (slots 1-18) and the emotes (19-36) in
// rows of six under their titles.
std::string DemoActionLayout(bool premium) {
    std::string d = premium ? "root ActionWin_Premium\n" : "root ActionWin\n";
    d += R"(texture iface file "MainInterface.tga" size 256 256
texture theme color 120 140 220 40 size 8 8
quad Frame 0 0 260 330 texture iface uv 0 0 64 64
quad Theme 4 4 252 18 texture theme alpha
quad WinTitle 20 4 220 18
)";
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 238, 5, 16, 16, "iface", kDemoAtlasButtonV);
    d += AtlasRect("Tab00Off", 12, 28, 80, 20, 0, kDemoAtlasButtonV, 16, 8);
    d += AtlasRect("Tab00On", 12, 28, 80, 20, 32, kDemoAtlasButtonV, 16, 8);
    d += AtlasRect("Tab01Off", 96, 28, 80, 20, 0, kDemoAtlasButtonV, 16, 8);
    d += AtlasRect("Tab01On", 96, 28, 80, 20, 32, kDemoAtlasButtonV, 16, 8);
    const int slots = premium ? 42 : 36;
    if (!premium) {
        d += "quad Title01 12 54 236 16\nquad Title02 12 180 236 16\n";
    } else {
        d += "quad Title01 12 54 236 16\n";
    }
    for (int i = 0; i < slots; ++i) {
        char node[24];
        std::snprintf(node, sizeof(node), "IconSlot%03d", i + 1);
        const int section = premium ? 0 : i / 18;
        const int k = premium ? i : i % 18;
        const int x = 16 + 38 * (k % 6);
        const int y = 72 + section * 126 + 36 * (k / 6);
        d += AtlasRect(node, x, y, 34, 34, 128, 32, 64, 32);
    }
    return d;
}

// The regions of the interface atlas the production and power-up windows draw with.
constexpr const char* kProdFrameUv = "0 0 64 64";
constexpr const char* kProdPanelUv = "64 0 64 64";
constexpr const char* kProdDarkUv = "128 0 64 32";
constexpr const char* kProdFieldUv = "0 64 64 16";
constexpr const char* kProdSlotUv = "128 32 64 32";

} // namespace

// The head every one of these windows shares: the frame (named `frame`), the skin strip,
// the title, the close button and the help link.
std::string ProdHead(const char* root, const char* frame, int w, int h) {
    std::string d = std::string("root ") + root + "\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += "texture theme color 120 140 220 40 size 8 8\n";
    d += DemoAtlasQuad(frame, 0, 0, w, h, kProdFrameUv);
    d += DemoQuad("Theme", 4, 4, w - 8, 18, "texture theme alpha");
    d += DemoQuad("WinTitle", 24, 5, w - 70, 16);
    d += DemoButton("HelpLinkNor", "HelpLinkClick", "HelpLinkOver", w - 42, 5, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", w - 22, 5, 16, 16, "iface", kDemoAtlasButtonV);
    return d;
}

// A list box with its header frames, its columns (name, x, width) and its scroll bar.
std::string ProdList(const std::string& box, std::initializer_list<const char*> header, int x, int y, int w, int h,
                     std::initializer_list<std::pair<const char*, std::pair<int, int>>> columns) {
    std::string d = DemoAtlasQuad(box, x, y, w, h, kProdDarkUv);
    int look = 0;
    for (const char* frame : header) {
        const std::string uv = std::to_string(16 * look++) + " " + std::to_string(kDemoAtlasButtonV) + " 16 8";
        d += DemoAtlasQuad(frame, x, y, w, 16, uv.c_str());
    }
    for (const auto& [name, place] : columns) {
        d += DemoQuad(name, place.first, y + 1, place.second, 14);
    }
    d += DemoAtlasQuad("SlideBar", x + w + 2, y + 12, 12, h - 24, kProdFieldUv);
    d += DemoAtlasButton("SlideBar_UpBtn", x + w + 2, y, 12, 12);
    d += DemoAtlasButton("SlideBar_DnBtn", x + w + 2, y + h - 12, 12, 12);
    d += DemoAtlasQuad("SlideBar_SlideBtnMiddle", x + w + 2, y + 12, 12, 24, kProdPanelUv);
    return d;
}

namespace {

// The skill power-up window: the target slot and the skill's name at the top, the four
// kinds' rows (icon, name, description, up and down buttons), the help list and the
// confirm and reset buttons.
std::string DemoSkillPowerLayout() {
    std::string d = ProdHead("ChrSkillPwr", "Plane01", 300, 420);
    d += DemoAtlasQuad("Plane02", 8, 28, 284, 44, kProdPanelUv);
    d += DemoAtlasQuad("PwrTgetSlot", 14, 32, 38, 38, kProdSlotUv);
    d += DemoAtlasQuad("SelectionName", 58, 42, 226, 18, kProdFieldUv);
    d += DemoAtlasQuad("Plane03", 8, 76, 284, 176, kProdPanelUv);
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        const std::string nn = "0" + n;
        const int y = 80 + 42 * i;
        d += DemoAtlasQuad("PwrSlot" + n, 12, y, 38, 38, kProdSlotUv);
        d += DemoQuad("Title" + n + "Name", 56, y + 2, 180, 16);
        d += DemoQuad("Title" + n + "Desc", 56, y + 20, 180, 16);
        d += DemoButton("PwrUpNor" + nn, "PwrUpClick" + nn, "PwrUpOver" + nn, 246, y + 2, 18, 16, "iface",
                        kDemoAtlasPlusV);
        d += DemoButton("PwrDnNor" + nn, "PwrDnClick" + nn, "PwrDnOver" + nn, 246, y + 20, 18, 16, "iface",
                        kDemoAtlasMinusV);
    }
    d += ProdList("Help", {"ColumnBarNor01"}, 12, 262, 262, 110, {{"Column01", {16, 200}}, {"Column02", {216, 50}}});
    d += DemoAtlasButton("Ok", 60, 386, 80, 22);
    d += DemoAtlasButton("Cancel", 160, 386, 80, 22);
    return d;
}

// The production window: the trade's recipes by grade on the left with the mastery gauge
// above them, the product and its ten material places on the right, the quantity and the
// product button at the bottom.
std::string DemoProductionLayout() {
    std::string d = ProdHead("ProductWin", "Frame", 560, 430);
    d += "texture gauge color 240 200 60 255 size 8 8\n";
    d += DemoAtlasQuad("Panel01", 8, 28, 544, 360, kProdPanelUv);
    d += DemoAtlasQuad("IconSlot", 8, 5, 14, 14, kProdFieldUv);
    d += DemoAtlasQuad("ProductSkill", 12, 32, 220, 18, kProdFieldUv);
    d += DemoAtlasQuad("Fill_Skill_Panel", 12, 54, 220, 16, kProdDarkUv);
    d += DemoAtlasQuad("Fill_Skill_Back", 14, 56, 216, 12, kProdFieldUv);
    d += DemoQuad("Fill_Skill", 14, 56, 216, 12, "texture gauge");
    d += ProdList("ColumnBox", {"ColumnBarNor", "ColumnBarClick", "ColumnBarOver"}, 12, 76, 206, 304, {{"Column", {14, 140}}, {"ProductSkillTab", {156, 60}}});
    d += DemoAtlasQuad("Product", 244, 32, 300, 18, kProdFieldUv);
    d += DemoAtlasQuad("TargetSlot", 248, 56, 38, 38, kProdSlotUv);
    d += DemoAtlasQuad("ProductName", 292, 56, 252, 18, kProdFieldUv);
    d += DemoAtlasQuad("ProductItemIntro", 292, 76, 252, 18, kProdDarkUv);
    d += DemoAtlasQuad("Material", 244, 102, 300, 18, kProdFieldUv);
    for (int i = 0; i < 10; ++i) {
        char node[32];
        const int x = 248 + 150 * (i / 5);
        const int y = 124 + 40 * (i % 5);
        std::snprintf(node, sizeof(node), "MaterialSlot%02d", i + 1);
        d += DemoAtlasQuad(node, x, y, 36, 36, kProdSlotUv);
        std::snprintf(node, sizeof(node), "MaterialIntro%02d", i + 1);
        d += DemoQuad(node, x + 40, y + 2, 106, 14);
        std::snprintf(node, sizeof(node), "MaterialIntroNum%02d", i + 1);
        d += DemoQuad(node, x + 40, y + 18, 106, 14);
    }
    d += DemoAtlasButton("PreNum", 300, 336, 20, 20);
    d += DemoAtlasQuad("Num", 324, 336, 80, 20, kProdFieldUv);
    d += DemoAtlasButton("NextNum", 408, 336, 20, 20);
    d += DemoAtlasButton("Product", 340, 394, 96, 24);
    d += DemoAtlasButton("Cancel", 446, 394, 96, 24);
    return d;
}

// The trade choice window: the two choice slots at the top, the five offered trades with
// their names and descriptions below, confirm and cancel at the bottom.
std::string DemoProductSkillSelectLayout() {
    std::string d = ProdHead("ProductSkillSelect", "Frame", 340, 420);
    d += DemoAtlasQuad("Panel01", 8, 28, 324, 350, kProdPanelUv);
    d += DemoAtlasQuad("IconSlot", 8, 5, 14, 14, kProdFieldUv);
    d += DemoAtlasQuad("Plane", 12, 32, 316, 60, kProdDarkUv);
    for (int i = 0; i < 2; ++i) {
        char node[32];
        std::snprintf(node, sizeof(node), "IconSlotBox%02d", i + 1);
        d += DemoAtlasQuad(node, 20 + 160 * i, 38, 38, 38, kProdSlotUv);
        std::snprintf(node, sizeof(node), "IconSlot%02d", i);
        d += DemoQuad(node, 23 + 160 * i, 41, 32, 32);
        std::snprintf(node, sizeof(node), "IconTxt%02d", i + 1);
        d += DemoQuad(node, 62 + 160 * i, 48, 100, 16);
    }
    for (int i = 0; i < 5; ++i) {
        char node[32];
        const int y = 100 + 54 * i;
        std::snprintf(node, sizeof(node), "IconSlotBox%02d", i + 3);
        d += DemoAtlasQuad(node, 16, y, 38, 38, kProdSlotUv);
        std::snprintf(node, sizeof(node), "IconSlot%02d", i + 2);
        d += DemoQuad(node, 19, y + 3, 32, 32);
        std::snprintf(node, sizeof(node), "IconTxt%02d", i + 3);
        d += DemoQuad(node, 60, y, 100, 16);
        std::snprintf(node, sizeof(node), "IconTxt%02d_", i + 3);
        d += DemoQuad(node, 60, y + 18, 264, 16);
    }
    d += DemoAtlasButton("Btn01", 70, 386, 90, 24);
    d += DemoAtlasButton("Btn02", 180, 386, 90, 24);
    return d;
}

// The trade reset window: the explanation, the one slot and its name, confirm and cancel.
std::string DemoProductSkillReloadLayout() {
    std::string d = ProdHead("ProductSkillReload", "Frame", 300, 250);
    d += DemoAtlasQuad("Panel01", 8, 28, 284, 180, kProdPanelUv);
    d += DemoAtlasQuad("IconSlot", 8, 5, 14, 14, kProdFieldUv);
    d += DemoAtlasQuad("Plane", 12, 32, 276, 80, kProdDarkUv);
    d += DemoQuad("IconTxt01_", 16, 34, 268, 72);
    d += DemoAtlasQuad("IconSlotBox01", 20, 130, 38, 38, kProdSlotUv);
    d += DemoQuad("IconSlot01", 23, 133, 32, 32);
    d += DemoQuad("IconTxt01", 64, 140, 200, 16);
    d += DemoAtlasButton("Btn01", 50, 216, 90, 24);
    d += DemoAtlasButton("Btn02", 160, 216, 90, 24);
    return d;
}

} // namespace

std::vector<DemoWindowLayout> DemoSkillLayouts() {
    return {
        {"ResMenu/Game/Menu.nif", DemoMenuLayout()},
        {"ResMenu/Game/Menu01.nif", DemoMenu01Layout()},
        {"ResMenu/Game/RunButton.nif", DemoRunButtonLayout()},
        {"ResMenu/Game/ChrSkill.nif", DemoSkillBookLayout()},
        {"ResMenu/Game/ActionWin.nif", DemoActionLayout(false)},
        {"ResMenu/Game/ActionWin_Premium.nif", DemoActionLayout(true)},
        {"ResMenu/Game/ChrSkillPwr.nif", DemoSkillPowerLayout()},
        {"ResMenu/Game/ProductWin.nif", DemoProductionLayout()},
        {"ResMenu/Game/ProductSkillSelect.nif", DemoProductSkillSelectLayout()},
        {"ResMenu/Game/ProductSkillReload.nif", DemoProductSkillReloadLayout()},
    };
}
