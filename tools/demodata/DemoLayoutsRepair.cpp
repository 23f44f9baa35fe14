// The layout of the repair dialog the costume repair kits and the house furniture repair
// share: the item's slot, the kit's repair amount and the item's durability, OK and Cancel.

#include "tools/demodata/DemoWindowLayouts.h"

#include <string>

std::vector<DemoWindowLayout> DemoRepairLayouts() {
    std::string d = R"(root MyHomeRepairKit
texture iface file "MainInterface.tga" size 256 256
texture theme color 120 170 110 40 size 8 8
texture panel color 30 36 32 220 size 8 8
texture field color 12 14 12 255 size 8 8
)";
    d += DemoQuad("Frame", 0, 0, 240, 168, "texture iface uv 64 0 64 64");
    d += DemoQuad("Theme", 4, 4, 232, 18, "texture theme alpha");
    d += DemoQuad("WinTitle", 12, 5, 180, 16);
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 218, 5, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoQuad("Panel01", 8, 26, 224, 100, "texture panel alpha");
    d += DemoQuad("Plane", 12, 30, 216, 92, "texture panel alpha");
    d += DemoQuad("IconSlot", 20, 40, 36, 36, "texture field");
    d += DemoQuad("InvItemSlot001", 22, 42, 32, 32);
    d += DemoQuad("Text02", 64, 40, 80, 18);
    d += DemoQuad("TextVal02", 148, 40, 76, 18, "texture field");
    d += DemoQuad("Text03", 64, 66, 80, 18);
    d += DemoQuad("TextVal03", 64, 88, 160, 18, "texture field");
    d += DemoButton("Btn01Nor", "Btn01Click", "Btn01Over", 30, 134, 80, 24, "iface", kDemoAtlasButtonV);
    d += DemoButton("Btn02Nor", "Btn02Click", "Btn02Over", 130, 134, 80, 24, "iface", kDemoAtlasButtonV);
    return {{"ResMenu/Game/MyHomeRepairKit.nif", d}};
}
