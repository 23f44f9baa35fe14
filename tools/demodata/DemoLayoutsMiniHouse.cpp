// The layouts of the mini house's windows: the menu, the entrance form and the password
// prompt.

#include "tools/demodata/DemoWindowLayouts.h"

#include <string>

namespace {

const char* const kDemoHouseTextures = R"(texture iface file "MainInterface.tga" size 256 256
texture theme color 120 170 110 40 size 8 8
texture panel color 30 36 32 220 size 8 8
texture field color 12 14 12 255 size 8 8
texture check color 60 66 60 255 size 16 8
paint check 9 1 6 6 150 210 120 255
)";

// The head every house window shares: frame, theme strip, title, help and close buttons.
std::string DemoHouseHead(const char* root, int width, int height) {
    std::string d = std::string("root ") + root + "\n" + kDemoHouseTextures;
    d += DemoQuad("Frame", 0, 0, width, height, "texture iface uv 64 0 64 64");
    d += DemoQuad("Theme", 4, 4, width - 8, 18, "texture theme alpha");
    d += DemoQuad("WinTitle", 12, 5, width - 60, 16);
    d += DemoButton("HelpLinkNor", "HelpLinkClick", "HelpLinkOver", width - 40, 5, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", width - 22, 5, 16, 16, "iface", kDemoAtlasButtonV);
    return d;
}

// The menu: five buttons under each other (rest, private store, entrance, furniture, close).
std::string DemoMiniHouseMenuLayout() {
    std::string d = DemoHouseHead("MiniHouseMenu", 200, 214);
    d += DemoQuad("Panel01", 8, 26, 184, 180, "texture panel alpha");
    d += DemoQuad("Panel02", 12, 30, 176, 172, "texture panel alpha");
    const char* buttons[] = {"Rest", "PrivatStore", "Entance", "Change", "Quit"};
    for (int i = 0; i < 5; ++i) {
        const std::string prefix = buttons[i];
        d += DemoButton(prefix + "Nor", prefix + "Click", prefix + "Over", 24, 36 + 33 * i, 152, 26, "iface",
                        kDemoAtlasButtonV);
    }
    return d;
}

// The entrance form: the title, the visitors, the lock with its password, the option and
// the greeting, each with its label, then OK and Cancel.
std::string DemoMiniHomeEntranceLayout() {
    std::string d = DemoHouseHead("MiniHomeEntrance", 300, 324);
    d += DemoQuad("Panel01", 8, 26, 284, 290, "texture panel alpha");
    d += DemoQuad("Panel02", 12, 30, 276, 146, "texture panel alpha");
    d += DemoQuad("Panel03", 12, 180, 276, 100, "texture panel alpha");
    d += DemoQuad("Text01", 16, 38, 80, 18);
    d += DemoQuad("TextField01", 100, 36, 180, 20, "texture field");
    d += DemoQuad("Text04", 16, 66, 80, 18);
    d += DemoQuad("TextField04", 100, 64, 40, 20, "texture field");
    d += DemoQuad("Text02", 16, 94, 80, 18);
    d += DemoQuad("Text02Nor", 100, 95, 16, 16, "texture check uv 0 0 8 8");
    d += DemoQuad("Text02Click", 100, 95, 16, 16, "texture check uv 8 0 8 8");
    d += DemoQuad("Text02_1", 120, 94, 50, 18);
    d += DemoQuad("Text03", 16, 122, 80, 18);
    d += DemoQuad("TextField03", 100, 120, 120, 20, "texture field");
    d += DemoQuad("Text05", 16, 150, 80, 18);
    d += DemoQuad("Text05Nor", 100, 151, 16, 16, "texture check uv 0 0 8 8");
    d += DemoQuad("Text05Click", 100, 151, 16, 16, "texture check uv 8 0 8 8");
    d += DemoQuad("Text05_1", 120, 150, 50, 18);
    d += DemoQuad("Text06", 16, 184, 80, 18);
    d += DemoQuad("TextField06", 16, 204, 268, 72, "texture field");
    d += DemoButton("OKBtnNor", "OKBTNClick", "OKBtnOver", 60, 288, 80, 24, "iface", kDemoAtlasButtonV);
    d += DemoButton("CancelBtnNor", "CancelBTNClick", "CancelBtnOver", 160, 288, 80, 24, "iface", kDemoAtlasButtonV);
    return d;
}

// The password prompt: the question, the field, OK and Cancel.
std::string DemoInputPasswordLayout() {
    std::string d = std::string("root InputPassword\n") + kDemoHouseTextures;
    d += DemoQuad("Panel01", 0, 0, 220, 112, "texture iface uv 64 0 64 64");
    d += DemoQuad("Text01", 10, 12, 200, 18);
    d += DemoQuad("TextInput01", 40, 40, 140, 20, "texture field");
    d += DemoButton("BtnNor01", "BtnClick01", "BtnOver01", 20, 76, 80, 24, "iface", kDemoAtlasButtonV);
    d += DemoButton("BtnNor02", "BtnClick02", "BtnOver02", 120, 76, 80, 24, "iface", kDemoAtlasButtonV);
    return d;
}

} // namespace

std::vector<DemoWindowLayout> DemoMiniHouseLayouts() {
    return {
        {"ResMenu/Game/MiniHouseMenu.nif", DemoMiniHouseMenuLayout()},
        {"ResMenu/Game/MiniHomeEntrance.nif", DemoMiniHomeEntranceLayout()},
        {"ResMenu/Game/InputPassword.nif", DemoInputPasswordLayout()},
    };
}
