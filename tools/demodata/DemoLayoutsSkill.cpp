// The layouts of the skill book, the action windows, the main menu bar and the walk/run button.

#include "tools/demodata/DemoWindowLayouts.h"

#include <cstdio>
#include <string>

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

} // namespace

std::vector<DemoWindowLayout> DemoSkillLayouts() {
    return {
        {"ResMenu/Game/Menu.nif", DemoMenuLayout()},
        {"ResMenu/Game/Menu01.nif", DemoMenu01Layout()},
        {"ResMenu/Game/RunButton.nif", DemoRunButtonLayout()},
        {"ResMenu/Game/ChrSkill.nif", DemoSkillBookLayout()},
        {"ResMenu/Game/ActionWin.nif", DemoActionLayout(false)},
        {"ResMenu/Game/ActionWin_Premium.nif", DemoActionLayout(true)},
    };
}
