// The layouts of the mini house's windows: the menu, the entrance form, the password
// prompt, the house's five pages (info, guest book, edit, portal list, settings) and the
// house's item window.

#include "tools/demodata/DemoWindowLayouts.h"

#include <cstdio>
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

// The six page tabs along the top of every house page, under the title.
std::string DemoHousePageTabs(int width) {
    std::string d;
    const int tabW = (width - 16) / 6;
    for (int i = 0; i < 6; ++i) {
        d += DemoNumberedButton(i + 1, 8 + tabW * i, 26, tabW - 2, 20, "iface", kDemoAtlasButtonV);
    }
    return d;
}

// The head of a house page: the window head and the tab strip.
std::string DemoHousePageHead(const char* root, int width, int height) {
    return DemoHouseHead(root, width, height) + DemoHousePageTabs(width);
}

// The info page: owner, title, visitors and greeting, then the list of the people present.
std::string DemoMiniHomeInfoLayout() {
    std::string d = DemoHousePageHead("MiniHomeInfo", 300, 430);
    d += DemoQuad("Panel01", 8, 50, 284, 372, "texture panel alpha");
    d += DemoQuad("Panel02", 12, 54, 276, 94, "texture panel alpha");
    d += DemoQuad("Panel04", 12, 152, 276, 74, "texture panel alpha");
    d += DemoQuad("Panel05", 12, 230, 276, 188, "texture panel alpha");
    const char* labels[] = {"Text01", "Text02", "Text03"};
    const char* fields[] = {"TextField01", "TextField02", "TextField03"};
    for (int i = 0; i < 3; ++i) {
        d += DemoQuad(labels[i], 16, 58 + 30 * i, 80, 20);
        d += DemoQuad(fields[i], 100, 58 + 30 * i, 180, 20, "texture field");
    }
    d += DemoQuad("Text04", 16, 156, 80, 18);
    d += DemoQuad("TextField04", 16, 176, 268, 46, "texture field");
    d += ProdList("ColumnBox", {"ColumnBarNor", "ColumnBarClick", "ColumnBarOver"}, 16, 236, 254, 176,
                  {{"Column01", {20, 170}}, {"Column02", {194, 70}}});
    return d;
}

// The guest book page: a frame around the web view's panel.
std::string DemoMiniHomeGuestRecordLayout() {
    std::string d = DemoHousePageHead("MiniHomeGuestRecord", 300, 430);
    d += DemoQuad("Panel01", 8, 50, 284, 372, "texture panel alpha");
    d += DemoQuad("Panel02", 12, 54, 276, 340, "texture field");
    d += DemoQuad("Panel04", 12, 398, 276, 20, "texture panel alpha");
    return d;
}

// The edit page: the four store tabs, the 7 x 7 slots, the two store-page buttons and the
// web view's panel below.
std::string DemoMiniHomeEditLayout() {
    std::string d = DemoHousePageHead("MiniHomeEdit", 300, 470);
    d += DemoQuad("Panel01", 8, 50, 284, 412, "texture panel alpha");
    d += DemoQuad("Panel03", 12, 78, 276, 268, "texture panel alpha");
    const char* tabs[4][2] = {
        {"Tab01_Off", "Tab01_On"}, {"Tab02_Off", "Tab021_On"}, {"Tab03_Off", "Tab03_On"}, {"Tab04_Off", "Tab04_On"}};
    for (int i = 0; i < 4; ++i) {
        const int x = 14 + 68 * i;
        d += DemoAtlasQuad(tabs[i][0], x, 54, 66, 20, "0 96 16 8");
        d += DemoAtlasQuad(tabs[i][1], x, 54, 66, 20, "16 96 16 8");
    }
    for (int i = 0; i < 49; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "ItemSlot%02d", i + 1);
        d += DemoAtlasQuad(name, 28 + 35 * (i % 7), 84 + 35 * (i / 7), 34, 34, "128 32 64 32");
    }
    d += DemoAtlasQuad("InvFitTabOn", 100, 334, 40, 10, "16 96 16 8");
    d += DemoAtlasQuad("InvFitTabDis", 100, 334, 40, 10, "0 96 16 8");
    d += DemoAtlasQuad("InvSecTabOn", 150, 334, 40, 10, "16 96 16 8");
    d += DemoAtlasQuad("InvSecTabDis", 150, 334, 40, 10, "0 96 16 8");
    d += DemoQuad("Panel02", 12, 350, 276, 90, "texture field");
    d += DemoQuad("Panel04", 12, 442, 276, 16, "texture panel alpha");
    return d;
}

// The portal list page: the list, OK (set the portal up) and Cancel (take it down).
std::string DemoMiniHomePortalListLayout() {
    std::string d = DemoHousePageHead("MiniHomePortalList", 300, 430);
    d += DemoQuad("Panel01", 8, 50, 284, 372, "texture panel alpha");
    d += DemoQuad("Panel02", 12, 54, 276, 320, "texture panel alpha");
    d += DemoQuad("Panel03", 12, 378, 276, 40, "texture panel alpha");
    d += DemoQuad("Panel04", 14, 56, 272, 4, "texture theme alpha");
    d += ProdList("ColumnBox", {"ColumnBarNor", "ColumnBarClick", "ColumnBarOver"}, 16, 62, 254, 306,
                  {{"Column01", {20, 244}}});
    d += DemoButton("OKBtnNor", "OKBTNClick", "OKBtnOver", 50, 386, 90, 24, "iface", kDemoAtlasButtonV);
    d += DemoButton("CancelBtnNor", "CancelBTNClick", "CancelBtnOver", 160, 386, 90, 24, "iface", kDemoAtlasButtonV);
    return d;
}

// The settings page: the entrance form's fields under the tab strip, with OK.
std::string DemoMiniHomeSettingLayout() {
    std::string d = DemoHousePageHead("MiniHomeSetting", 300, 430);
    d += DemoQuad("Panel01", 8, 50, 284, 372, "texture panel alpha");
    d += DemoQuad("Panel02", 12, 54, 276, 150, "texture panel alpha");
    d += DemoQuad("Panel03", 12, 208, 276, 168, "texture panel alpha");
    d += DemoQuad("Panel04", 12, 380, 276, 38, "texture panel alpha");
    d += DemoQuad("Text01", 16, 62, 80, 18);
    d += DemoQuad("TextField01", 100, 60, 180, 20, "texture field");
    d += DemoQuad("Text04", 16, 90, 80, 18);
    d += DemoQuad("TextField04", 100, 88, 40, 20, "texture field");
    d += DemoQuad("Text02", 16, 118, 80, 18);
    d += DemoQuad("Text02Nor", 100, 119, 16, 16, "texture check uv 0 0 8 8");
    d += DemoQuad("Text02Click", 100, 119, 16, 16, "texture check uv 8 0 8 8");
    d += DemoQuad("Text02_1", 120, 118, 50, 18);
    d += DemoQuad("Text03", 16, 146, 80, 18);
    d += DemoQuad("TextField03", 100, 144, 120, 20, "texture field");
    d += DemoQuad("Text05", 16, 174, 80, 18);
    d += DemoQuad("Text05Nor", 100, 175, 16, 16, "texture check uv 0 0 8 8");
    d += DemoQuad("Text05Click", 100, 175, 16, 16, "texture check uv 8 0 8 8");
    d += DemoQuad("Text05_1", 120, 174, 50, 18);
    d += DemoQuad("Text06", 16, 212, 80, 18);
    d += DemoQuad("TextField06", 16, 232, 268, 140, "texture field");
    d += DemoButton("OKBtnNor", "OKBTNClick", "OKBtnOver", 105, 387, 90, 24, "iface", kDemoAtlasButtonV);
    return d;
}

// The house's item window: the house slot with the house's picture beside it, ten further
// slots, then 4 rows of 6 stored items and the (one) page's buttons.
std::string DemoMinihouseInvLayout() {
    std::string d = DemoHouseHead("MinihouseInv", 260, 384);
    d += DemoQuad("Panel01", 8, 26, 244, 350, "texture panel alpha");
    d += DemoQuad("Panel02", 12, 30, 236, 154, "texture panel alpha");
    d += DemoAtlasQuad("MinihouseSlot", 20, 36, 34, 34, "128 32 64 32");
    d += DemoQuad("Plane01", 64, 36, 96, 72, "texture field");
    for (int i = 1; i <= 10; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "EquipSlot%02d", i);
        d += DemoAtlasQuad(name, 20 + 45 * ((i - 1) % 5), 112 + 36 * ((i - 1) / 5), 34, 34, "128 32 64 32");
    }
    d += DemoQuad("IconSlot", 12, 188, 236, 4, "texture theme alpha");
    for (int i = 0; i < 24; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "InvItemSlot%03d", i + 1);
        d += DemoAtlasQuad(name, 22 + 36 * (i % 6), 196 + 36 * (i / 6), 34, 34, "128 32 64 32");
    }
    d += DemoAtlasButton("PrePage", 60, 346, 50, 18);
    d += DemoAtlasButton("NextPage", 150, 346, 50, 18);
    return d;
}

// The minimised button: the house picture's button that brings the pages back.
std::string DemoMyHomeMinButtonLayout() {
    std::string d = std::string("root MyHomeMinButton\n") + kDemoHouseTextures;
    d += DemoButton("MyHomeBtnNor", "MyHomeBtnClick", "MyHomeBtnOver", 0, 0, 48, 32, "iface", kDemoAtlasButtonV);
    return d;
}

} // namespace

std::vector<DemoWindowLayout> DemoMiniHouseLayouts() {
    return {
        {"ResMenu/Game/MiniHouseMenu.nif", DemoMiniHouseMenuLayout()},
        {"ResMenu/Game/MiniHomeEntrance.nif", DemoMiniHomeEntranceLayout()},
        {"ResMenu/Game/InputPassword.nif", DemoInputPasswordLayout()},
        {"ResMenu/Game/MiniHomeInfo.nif", DemoMiniHomeInfoLayout()},
        {"ResMenu/Game/MiniHomeGuestRecord.nif", DemoMiniHomeGuestRecordLayout()},
        {"ResMenu/Game/MiniHomeEdit.nif", DemoMiniHomeEditLayout()},
        {"ResMenu/Game/MiniHomePortalList.nif", DemoMiniHomePortalListLayout()},
        {"ResMenu/Game/MiniHomeSetting.nif", DemoMiniHomeSettingLayout()},
        {"ResMenu/Game/MinihouseInv.nif", DemoMinihouseInvLayout()},
        {"ResMenu/Game/MyHomeMinButton.nif", DemoMyHomeMinButtonLayout()},
    };
}
