// The layouts of the NPC shops, the storage and the money dialog.

#include "tools/demodata/DemoWindowLayouts.h"

#include <cstdio>
#include <string>

namespace {

const char* const kDemoShopTextures = R"(texture iface file "MainInterface.tga" size 256 256
texture theme color 120 140 220 40 size 8 8
texture slot color 20 20 28 255 size 8 8
paint slot 1 1 6 6 60 60 80 255
texture panel color 30 32 44 220 size 8 8
texture tab color 52 54 74 255 size 8 8
texture tabon color 120 126 164 255 size 8 8
texture tabdis color 10 10 14 160 size 8 8
texture num color 200 200 210 255 size 8 8
texture coin color 210 170 60 255 size 8 8
texture field color 12 12 18 255 size 8 8
)";

// The common head of an NPC slot window: frame, theme, title, close and help buttons, the
// two panels and the slot area with `slots` numbered slots, `columns` to a row.
std::string DemoShopHead(const char* root, int width, int height, int slots, int columns, int slotsX, int slotsY) {
    std::string d = std::string("root ") + root + "\n" + kDemoShopTextures;
    d += DemoQuad("Frame", 0, 0, width, height, "texture iface uv 64 0 64 64");
    d += DemoQuad("Theme", 4, 4, width - 8, 18, "texture theme alpha");
    d += DemoQuad("WinTitle", 20, 4, width - 40, 18);
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", width - 22, 5, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoButton("HelpLinkNor", "HelpLinkClick", "HelpLinkOver", width - 40, 5, 16, 16, "iface",
                    kDemoAtlasButtonV);
    d += DemoQuad("Panel01", 8, 26, width - 16, height - 34, "texture panel alpha");
    d += DemoQuad("Panel02", 8, 26, width - 16, 22, "texture panel alpha");
    const int rows = (slots + columns - 1) / columns;
    d += DemoQuad("IconSlot", slotsX - 2, slotsY - 2, columns * 34 + 4, rows * 34 + 4, "texture panel alpha");
    for (int i = 0; i < slots; ++i) {
        char node[32];
        std::snprintf(node, sizeof(node), "IconSlot%03d", i + 1);
        d += DemoQuad(node, slotsX + 34 * (i % columns), slotsY + 34 * (i / columns), 34, 34, "texture slot");
    }
    return d;
}

// The page row under the slots: previous and next buttons round the page number.
std::string DemoShopPager(int width, int y) {
    std::string d;
    d += DemoButton("PrePageNor", "PrePageClick", "PrePageOver", width / 2 - 60, y, 20, 16, "iface",
                    kDemoAtlasButtonV);
    d += DemoQuad("Number", width / 2 - 36, y, 72, 16, "texture field");
    d += DemoQuad("Number01", width / 2 - 36, y, 72, 16);
    d += DemoButton("NextPageNor", "NextPageClick", "NextPageOver", width / 2 + 40, y, 20, 16, "iface",
                    kDemoAtlasButtonV);
    return d;
}

// The item shop: four tabs (weapons, armour, goods, repurchase) over 42 slots (7 x 6) and
// the page row.
std::string DemoNpcItemLayout() {
    std::string d = DemoShopHead("NPCItem", 260, 300, 42, 7, 11, 54);
    const char* tabs[4] = {"Wea", "Arm", "Acc", "Repurchase"};
    for (int i = 0; i < 4; ++i) {
        const std::string prefix = tabs[i];
        d += DemoButton(prefix + "Nor", prefix + "Click", prefix + "Over", 12 + 60 * i, 28, 56, 18, "iface",
                        kDemoAtlasButtonV);
    }
    d += DemoShopPager(260, 264);
    return d;
}

// The NPC shop with special tabs: the title shop's tabs (licences, enchant items) and the
// general shop's (goods, repurchase) share the tab row, only one pair showing at a time;
// 42 slots (7 x 6) and the page row.
std::string DemoNpcWTitleLayout() {
    std::string d = DemoShopHead("NPCWTitle", 260, 300, 42, 7, 11, 54);
    const char* tabs[4] = {"WTitle", "Enchant", "General", "Repurchase"};
    for (int i = 0; i < 4; ++i) {
        const std::string prefix = tabs[i];
        d += DemoButton(prefix + "Nor", prefix + "Click", prefix + "Over", 12 + 80 * (i % 2), 28, 76, 18, "iface",
                        kDemoAtlasButtonV);
    }
    d += DemoShopPager(260, 264);
    return d;
}

// The soul-stone shop: the slot area whose first two slots carry the HP and SP stone
// buttons (their pictures are the nodes "HPSoulNor" and "SPSoulNor"), the power-soul
// button and the page row.
std::string DemoNpcSoulLayout() {
    std::string d = DemoShopHead("NPCSoul", 260, 300, 42, 7, 11, 54);
    d += "texture hpsoul color 200 40 50 255 size 8 8\npaint hpsoul 2 2 4 4 255 150 150 255\n";
    d += "texture spsoul color 40 80 210 255 size 8 8\npaint spsoul 2 2 4 4 150 190 255 255\n";
    d += DemoQuad("HPSoulNor", 12, 55, 32, 32, "texture hpsoul");
    d += DemoQuad("SPSoulNor", 46, 55, 32, 32, "texture spsoul");
    d += DemoButton("PwrSoulNor", "PwrSoulClick", "PwrSoulOver", 12, 28, 76, 18, "iface", kDemoAtlasButtonV);
    d += DemoShopPager(260, 264);
    return d;
}

// The skill trainer: the kind tabs (active, passive, production) over 36 slots (6 x 6),
// the six class-line tabs down the left side (each with its selected look) and the page
// row.
std::string DemoNpcSkillLayout() {
    std::string d = DemoShopHead("NPCSkill", 300, 330, 36, 6, 84, 54);
    const char* kinds[3] = {"ActSk", "PasSk", "ProSk"};
    for (int i = 0; i < 3; ++i) {
        const std::string prefix = kinds[i];
        d += DemoButton(prefix + "Nor", prefix + "Click", prefix + "Over", 84 + 68 * i, 28, 64, 18, "iface",
                        kDemoAtlasButtonV);
    }
    for (int i = 0; i < 6; ++i) {
        char off[32], on[32];
        std::snprintf(off, sizeof(off), "JobTabOff%02d", i + 1);
        std::snprintf(on, sizeof(on), "JobTabOn%02d", i + 1);
        d += DemoQuad(off, 10, 54 + 34 * i, 70, 30, "texture tab");
        d += DemoQuad(on, 10, 54 + 34 * i, 70, 30, "texture tabon");
    }
    d += DemoShopPager(300, 296);
    return d;
}

// The mystery vault badge: its plane, the button, the two digit strips (units "Num00" to
// "Num09", tens "Num10" to "Num90", each digit drawn in dots) and the backing plane of
// the digits.
std::string DemoMysteryVaultLayout() {
    std::string d = "root MysteryVault\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    // The backing of the digits lies over them: it only tints.
    d += "texture back color 120 90 200 70 size 8 8\n";
    d += DemoQuad("Plane01", 0, 0, 64, 84, "texture iface uv 64 0 64 64");
    d += DemoButton("Btn01_Nor", "Btn01_Click", "Btn01_Over", 8, 58, 48, 20, "iface", kDemoAtlasButtonV);
    d += DemoQuad("Plane02", 12, 8, 40, 44, "texture back alpha");
    // The ten digits side by side on one strip (a sprite's frames share their picture),
    // each 3 x 5 cells of 4 pixels.
    const char* glyphs[10] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111",
                              "101101111001001", "111100111001111", "111100111101111", "111001001001001",
                              "111101111101111", "111101111001111"};
    d += "texture digits color 0 0 0 0 size 128 32\n";
    for (int digit = 0; digit < 10; ++digit) {
        for (int cell = 0; cell < 15; ++cell) {
            if (glyphs[digit][cell] == '1') {
                d += "paint digits " + std::to_string(12 * digit + 4 * (cell % 3)) + " " +
                     std::to_string(4 * (cell / 3)) + " 4 4 250 220 120 255\n";
            }
        }
    }
    for (int digit = 0; digit < 10; ++digit) {
        for (int place = 0; place < 2; ++place) {
            if (place == 1 && digit == 0) {
                continue;
            }
            char name[16];
            std::snprintf(name, sizeof(name), "Num%d%d", place == 1 ? digit : 0, place == 1 ? 0 : digit);
            d += DemoQuad(name, place == 1 ? 18 : 32, 20, 12, 20,
                          "texture digits uv " + std::to_string(12 * digit) + " 0 12 20 alpha");
        }
    }
    return d;
}

// The vault's glow when the level is reached.
std::string DemoMysteryVaultEffectLayout() {
    std::string d = "root MysteryVaultEffect\ntexture glow color 255 230 140 120 size 8 8\n";
    d += DemoQuad("Glow", 0, 0, 64, 84, "texture glow alpha");
    return d;
}

// The item mall's menu: three buttons under each other (open the mall, the charged items,
// close).
std::string DemoMallMenuLayout() {
    std::string d = std::string("root MallMenu\n") + kDemoShopTextures;
    d += DemoQuad("Frame", 0, 0, 200, 150, "texture iface uv 64 0 64 64");
    d += DemoQuad("Theme", 4, 4, 192, 18, "texture theme alpha");
    d += DemoQuad("WinTitle", 12, 5, 140, 16);
    d += DemoButton("HelpLinkNor", "HelpLinkClick", "HelpLinkOver", 160, 5, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 178, 5, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoQuad("Panel01", 8, 26, 184, 116, "texture panel alpha");
    d += DemoQuad("Panel02", 12, 30, 176, 108, "texture panel alpha");
    for (int i = 1; i <= 3; ++i) {
        const std::string prefix = "Btn0" + std::to_string(i);
        d += DemoButton(prefix + "Nor", prefix + "Click", prefix + "Over", 24, 34 + 34 * (i - 1), 152, 26, "iface",
                        kDemoAtlasButtonV);
    }
    return d;
}

// The item mall's frame: the title and the close button over the panel the page window
// covers (1020 x 768 from the panel's top).
std::string DemoItemMallLayout() {
    std::string d = std::string("root ItemMall\n") + kDemoShopTextures;
    d += DemoQuad("Frame", 0, 0, 1024, 28, "texture iface uv 64 0 64 64");
    d += DemoQuad("WinTitle", 12, 5, 400, 16);
    d += DemoButton("HelpLinkNor", "HelpLinkClick", "HelpLinkOver", 984, 5, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 1004, 5, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoQuad("Panel01", 2, 26, 1020, 2, "texture panel alpha");
    d += DemoQuad("Panel02", 2, 24, 1020, 2, "texture panel alpha");
    return d;
}

// The storage: four tabs over 36 slots (6 x 6), the money row (a coin and a field for gem,
// gold, silver and copper) and the deposit and withdraw buttons.
std::string DemoNpcBankLayout() {
    std::string d = DemoShopHead("NPCBank", 228, 346, 36, 6, 12, 54);
    for (int i = 0; i < 4; ++i) {
        char off[32], dis[32], on[32], num[32];
        std::snprintf(off, sizeof(off), "Tab%02d_Off", i + 1);
        std::snprintf(dis, sizeof(dis), "Tab%02d_Dis", i + 1);
        std::snprintf(on, sizeof(on), "Tab%02d_On", i + 1);
        std::snprintf(num, sizeof(num), "Num%02d", i + 1);
        const int x = 12 + 52 * i;
        d += DemoQuad(off, x, 28, 48, 18, "texture tab");
        d += DemoQuad(dis, x, 28, 48, 18, "texture tabdis alpha");
        d += DemoQuad(on, x, 28, 48, 18, "texture tabon");
        d += DemoQuad(num, x + 20, 32, 8, 10, "texture num");
    }
    const char* coins[4] = {"Gem", "Gold", "Silver", "Copper"};
    for (int i = 0; i < 4; ++i) {
        const std::string coin = coins[i];
        const int x = 12 + 52 * i;
        d += DemoQuad(coin + "Btn", x, 266, 10, 10, "texture coin");
        d += DemoQuad(coin + "Input", x + 12, 262, 38, 16, "texture field");
    }
    d += DemoButton("PayNor", "PayClick", "PayOver", 24, 300, 80, 24, "iface", kDemoAtlasButtonV);
    d += DemoButton("DrawNor", "DrawClick", "DrawOver", 124, 300, 80, 24, "iface", kDemoAtlasButtonV);
    return d;
}

} // namespace

std::vector<DemoWindowLayout> DemoShopLayouts() {
    return {
        {"ResMenu/Game/NPCItem.nif", DemoNpcItemLayout()},
        {"ResMenu/Game/NPCBank.nif", DemoNpcBankLayout()},
        {"ResMenu/Game/NPCWTitle.nif", DemoNpcWTitleLayout()},
        {"ResMenu/Game/NPCSoul.nif", DemoNpcSoulLayout()},
        {"ResMenu/Game/NPCSkill.nif", DemoNpcSkillLayout()},
        {"ResMenu/Game/MysteryVault.nif", DemoMysteryVaultLayout()},
        {"ResMenu/Game/MysteryVaultEffect.nif", DemoMysteryVaultEffectLayout()},
        {"ResMenu/Game/MallMenu.nif", DemoMallMenuLayout()},
        {"ResMenu/Game/ItemMall.nif", DemoItemMallLayout()},
    };
}
