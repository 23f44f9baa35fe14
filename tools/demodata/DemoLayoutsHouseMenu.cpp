// The layout of the mini house's furniture menu: the piece's name, three rows of five
// action icons (their pictures come from the emotion rows) and the five menu buttons
// under them.

#include "tools/demodata/DemoWindowLayouts.h"

#include <cstdio>
#include <string>

std::vector<DemoWindowLayout> DemoHouseMenuLayouts() {
    std::string d = R"(root MyHomeMenu
texture iface file "MainInterface.tga" size 256 256
texture theme color 120 170 110 40 size 8 8
texture panel color 30 36 32 220 size 8 8
)";
    d += DemoQuad("Frame", 0, 0, 184, 262, "texture iface uv 64 0 64 64");
    d += DemoQuad("WinTitle", 8, 4, 168, 18);
    d += DemoQuad("Panel01", 6, 24, 172, 108, "texture panel alpha");
    char acName[32];
    for (int i = 0; i < 15; ++i) {
        const int x = 10 + (i % 5) * 34;
        const int y = 28 + (i / 5) * 34;
        std::snprintf(acName, sizeof(acName), "Btn%02d", i + 1);
        const std::string kName = acName;
        d += DemoButton(kName + "Nor", kName + "Click", kName + "Over", x, y, 32, 32, "iface", kDemoAtlasButtonV);
    }
    for (int i = 0; i < 5; ++i) {
        std::snprintf(acName, sizeof(acName), "MenuBtn%02d", i + 1);
        const std::string kName = acName;
        d += DemoButton(kName + "Nor", kName + "Click", kName + "Over", 12, 136 + i * 24, 160, 22, "iface",
                        kDemoAtlasButtonV);
    }
    return {{"ResMenu/Game/MyHomeMenu.nif", d}};
}
