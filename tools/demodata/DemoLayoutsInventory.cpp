// The layouts of the inventory, its item actions and the gem windows.

#include "tools/demodata/DemoWindowLayouts.h"

#include <cstdio>
#include <string>

namespace {

// The inventory: the equipment grid (26 slot places, 8 to a row), the bag-view switch and
// the mini-monster buttons, then the bag part: six page tabs, the side-inventory buttons,
// 24 slots (6 x 4), auto-arrange and remote storage, the side inventories' page row and
// the money row.
std::string DemoChrInvLayout() {
    // A layout is one text: the root line, the textures, then the quads. The quads refer to these
    // textures by name, so renaming one here means changing each quad below that uses it. The
    // paint lines fill texels 1 to 6 of an 8 x 8 picture, which leaves a one-texel border in the
    // base colour and makes neighbouring slots distinguishable.
    std::string d = R"(root ChrInv
texture iface file "MainInterface.tga" size 256 256
texture theme color 120 140 220 40 size 8 8
texture slot color 20 20 28 255 size 8 8
paint slot 1 1 6 6 60 60 80 255
texture equip color 24 22 34 255 size 8 8
paint equip 1 1 6 6 70 62 96 255
texture tab color 52 54 74 255 size 8 8
texture tabon color 120 126 164 255 size 8 8
texture tabdis color 10 10 14 160 size 8 8
texture num color 200 200 210 255 size 8 8
texture mark color 250 200 60 255 size 8 8
texture side color 70 90 70 255 size 8 8
texture sideon color 120 170 120 255 size 8 8
texture coin color 210 170 60 255 size 8 8
texture field color 12 12 18 255 size 8 8
texture panel color 30 32 44 220 size 8 8
)";
    d += DemoQuad("Frame", 0, 0, 300, 404, "texture iface uv 64 0 64 64");
    d += DemoQuad("Theme", 4, 4, 292, 18, "texture theme alpha");
    d += DemoQuad("WinTitle", 20, 4, 260, 18, "");
    d += DemoQuad("Panel02", 8, 26, 284, 142, "texture panel alpha");
    d += DemoQuad("Plane01", 8, 168, 284, 2, "texture panel alpha");
    d += DemoQuad("Object02", 8, 170, 284, 2, "texture panel alpha");
    d += DemoQuad("Panel01", 8, 188, 284, 184, "texture panel alpha");
    d += DemoQuad("Panel05", 8, 24, 284, 2, "texture panel alpha");
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 278, 5, 16, 16, "iface", kDemoAtlasButtonV);
    // The step equals the slot size, so the slots touch and only the painted border parts them.
    // The last one, i = 25, falls in column 1 of row 3, at x = 14 + 34 = 48 and y = 30 + 102 =
    // 132. It ends at y = 166, just inside Panel02, which ends at 168; a fifth row would run into
    // the buttons at y = 170.
    for (int i = 0; i < 26; ++i) {
        char node[32];
        std::snprintf(node, sizeof(node), "EquipSlot%03d", i + 1);
        d += DemoQuad(node, 14 + 34 * (i % 8), 30 + 34 * (i / 8), 34, 34, "texture equip");
    }
    // The node names break the Nor/Click/Over pattern here: ChrEquipON goes in the first look's
    // place and ChrEquipOff in the second's. This row of controls fills the gap between the
    // equipment panel (ends at 168) and the bag panel (starts at 188).
    d += DemoButton("ChrEquipON", "ChrEquipOff", "ChrEquipOver", 14, 170, 60, 16, "iface", kDemoAtlasButtonV);
    d += DemoButton("MiniMonNor", "MiniMonClick", "MiniMonOver", 200, 170, 20, 16, "iface", kDemoAtlasButtonV);
    // Same rectangle as the button above, so the two must be moved or resized together.
    d += DemoQuad("MiniMonDisable", 200, 170, 20, 16, "texture tabdis alpha");
    // The ON and OFF marks share one place: they are alternatives, not neighbours.
    d += DemoQuad("MiniMonON", 222, 172, 12, 12, "texture sideon");
    d += DemoQuad("MiniMonOFF", 222, 172, 12, 12, "texture side");
    d += DemoButton("MiniMonAutoUseNor", "MiniMonAutoUseClick", "MiniMonAutoUseOver", 240, 170, 20, 16, "iface",
                    kDemoAtlasButtonV);
    d += DemoQuad("MiniMonAutoUseDisable", 240, 170, 20, 16, "texture tabdis alpha");
    // Each tab is three looks on one rectangle plus a number. The names keep "th" for every number
    // (Inv1thTabOff, Inv2thTabOff). Tabs are 36 wide with a step of 38, so the sixth runs from x =
    // 202 to 238 and stays clear of PCBangOff at 244.
    for (int i = 0; i < 6; ++i) {
        char off[32], on[32], dis[32], num[32];
        std::snprintf(off, sizeof(off), "Inv%dthTabOff", i + 1);
        std::snprintf(on, sizeof(on), "Inv%dthTabOn", i + 1);
        std::snprintf(dis, sizeof(dis), "Inv%dthTabDis", i + 1);
        std::snprintf(num, sizeof(num), "Num%02d", i + 1);
        const int x = 12 + 38 * i;
        d += DemoQuad(off, x, 192, 36, 16, "texture tab");
        d += DemoQuad(on, x, 192, 36, 16, "texture tabon");
        d += DemoQuad(dis, x, 192, 36, 16, "texture tabdis alpha");
        // Centres the 8 x 10 mark in the 36 x 16 tab: 14 pixels free on both sides, 3 above and
        // below.
        d += DemoQuad(num, x + 14, 195, 8, 10, "texture num");
    }
    d += DemoQuad("PCBangOff", 244, 192, 20, 16, "texture side");
    d += DemoQuad("PCBangOn", 244, 192, 20, 16, "texture sideon");
    d += DemoQuad("PCBangDis", 244, 192, 20, 16, "texture tabdis alpha");
    // The mark sits in the button's top right corner and ends at x = 264 like the button, but
    // starts 2 pixels above it. NewItem below does the same for the button at 268.
    d += DemoQuad("NewItem01", 258, 190, 6, 6, "texture mark");
    d += DemoQuad("InvCommercialOff", 268, 192, 20, 16, "texture side");
    d += DemoQuad("InvCommercialOn", 268, 192, 20, 16, "texture sideon");
    d += DemoQuad("InvCommercialDis", 268, 192, 20, 16, "texture tabdis alpha");
    d += DemoQuad("NewItem", 282, 190, 6, 6, "texture mark");
    // Backs the slot grid below with a margin of 4 pixels at the sides and 2 above and below, so
    // its size depends on the grid's.
    d += DemoQuad("IconSlot", 44, 210, 212, 140, "texture panel alpha");
    // Six to a row: i = 23 gives column 5, row 3, so x = 218 and y = 314. The grid ends at y =
    // 348, 4 pixels above the button row at 352.
    for (int i = 0; i < 24; ++i) {
        char node[32];
        std::snprintf(node, sizeof(node), "InvItemSlot%03d", i + 1);
        d += DemoQuad(node, 48 + 34 * (i % 6), 212 + 34 * (i / 6), 34, 34, "texture slot");
    }
    d += DemoButton("AutoArrayNor", "AutoArrayClick", "AutoArrayOver", 14, 352, 60, 16, "iface", kDemoAtlasButtonV);
    d += DemoQuad("AutoArrayDisable", 14, 352, 60, 16, "texture tabdis alpha");
    d += DemoButton("InventoryOpenNor", "InventoryOpenClick", "InventoryOpenOver", 80, 352, 60, 16, "iface",
                    kDemoAtlasButtonV);
    d += DemoQuad("InventoryOpenDisable", 80, 352, 60, 16, "texture tabdis alpha");
    // The side inventories' page row (the bag itself has no pages to turn here).
    d += DemoButton("PrePageNor", "PrePageClick", "PrePageOver", 186, 352, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoQuad("PageNum", 206, 352, 44, 16, "texture field");
    d += DemoButton("NextPageNor", "NextPageClick", "NextPageOver", 254, 352, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoQuad("Panel03", 8, 372, 284, 26, "texture panel alpha");
    d += DemoQuad("Theme01", 4, 398, 292, 2, "texture theme alpha");
    d += DemoQuad("Panel04", 8, 400, 284, 2, "texture panel alpha");
    // These words are the prefixes of the node names, such as GemBtn and GemInput, and their order
    // is the order from left to right.
    const char* coins[4] = {"Gem", "Gold", "Silver", "Copper"};
    for (int i = 0; i < 4; ++i) {
        // The fourth column starts at x = 226 and its field ends at 226 + 12 + 52 = 290, 2 pixels
        // inside Panel03's right edge.
        const int x = 16 + 70 * i;
        d += DemoQuad((std::string(coins[i]) + "Btn").c_str(), x, 380, 10, 10, "texture coin");
        d += DemoQuad((std::string(coins[i]) + "Input").c_str(), x + 12, 376, 52, 18, "texture field");
    }
    return d;
}

// The gem window of one to three rows: the weapon's slot on top, then per row the gem's
// title, its slot and the register button (with its locked look); the locked row's
// marker sits on the last row's button.
std::string DemoEnchantLayout(int rows) {
    // 122 pixels above the rows, 44 per row and 28 for the footer: one row gives 194, two give
    // 238, three give 282.
    const int height = 150 + 44 * rows;
    std::string d = R"(root EnchantWin
texture iface file "MainInterface.tga" size 256 256
texture theme color 120 140 220 40 size 8 8
texture panel color 30 32 44 220 size 8 8
texture slot color 20 20 28 255 size 8 8
paint slot 1 1 6 6 60 60 80 255
texture target color 40 30 20 255 size 8 8
paint target 1 1 6 6 120 90 40 255
texture reg color 70 110 70 255 size 8 8
texture regon color 100 160 100 255 size 8 8
texture regdown color 50 80 50 255 size 8 8
texture lock color 60 60 60 255 size 8 8
texture marker color 200 60 60 200 size 8 8
)";
    d += DemoQuad("Panel01", 0, 0, 240, height, "texture iface uv 64 0 64 64");
    d += DemoQuad("Theme", 4, 4, 232, 18, "texture theme alpha");
    d += DemoQuad("WinTitle", 20, 4, 200, 18, "");
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 218, 5, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoQuad("Panel02", 8, 26, 224, 36, "texture panel alpha");
    d += DemoQuad("NPCText", 12, 28, 216, 32, "");
    d += DemoQuad("ItemName", 12, 104, 216, 16, "");
    d += DemoQuad("TgetSlot", 103, 66, 34, 34, "texture target");
    d += DemoQuad("Panel03", 8, 122, 224, 44 * rows, "texture panel alpha");
    // Only the three-row window has this extra panel. It starts at 122 + 2 * 44 = 210 and covers
    // exactly the third row's band of Panel03.
    if (rows == 3) {
        d += DemoQuad("Panel04", 8, 122 + 88, 224, 44, "texture panel alpha");
    }
    // Counts from 1 because i is also the number in the node names; the position uses i - 1, so
    // the rows start at y = 126, 170 and 214.
    for (int i = 1; i <= rows; ++i) {
        const int y = 126 + 44 * (i - 1);
        char node[32], over[32], click[32], lock[32], marker[32], title[32], slot[32];
        std::snprintf(title, sizeof(title), "TitleName%02d", i);
        std::snprintf(slot, sizeof(slot), "Slot%02d", i);
        std::snprintf(node, sizeof(node), "RegBtnNor%02d", i);
        std::snprintf(over, sizeof(over), "RegBtnOver%02d", i);
        std::snprintf(click, sizeof(click), "RegBtnClick%02d", i);
        std::snprintf(lock, sizeof(lock), "RegBtnLock%02d", i);
        std::snprintf(marker, sizeof(marker), "RegCancelBtnNor%02d", i);
        d += DemoQuad(slot, 14, y, 34, 34, "texture slot");
        d += DemoQuad(title, 54, y + 8, 120, 18, "");
        // The button's three looks, the locked look and the marker all share this rectangle, so a
        // change of place or size has to be made in all five lines.
        d += DemoQuad(node, 180, y + 8, 48, 18, "texture reg");
        d += DemoQuad(over, 180, y + 8, 48, 18, "texture regon");
        d += DemoQuad(click, 180, y + 8, 48, 18, "texture regdown");
        d += DemoQuad(lock, 180, y + 8, 48, 18, "texture lock");
        d += DemoQuad(marker, 180, y + 8, 48, 18, "texture marker alpha");
    }
    // Measured from the bottom edge, so the button follows the row count: it is always 4 pixels
    // under Panel03 and 6 above the frame's end.
    d += DemoButton("QuitBtnNor", "QuitBtnClick", "QuitBtnOver", 90, height - 24, 60, 18, "iface", kDemoAtlasButtonV);
    return d;
}

// The socket panel: three rows of a slot, a title and a lock marker, the second and third
// on their own panels, and the footer line.
std::string DemoEnchantToolTipLayout() {
    std::string d = R"(root EnchantToolTip
texture iface file "MainInterface.tga" size 256 256
texture panel color 24 24 34 230 size 8 8
texture slot color 20 20 28 255 size 8 8
paint slot 1 1 6 6 60 60 80 255
texture marker color 200 60 60 200 size 8 8
)";
    d += DemoQuad("Panel01", 0, 0, 180, 150, "texture iface uv 64 0 64 64");
    d += DemoQuad("Panel02", 4, 44, 172, 40, "texture panel alpha");
    d += DemoQuad("Panel03", 4, 84, 172, 40, "texture panel alpha");
    for (int i = 1; i <= 3; ++i) {
        // The rows start at y = 6, 46 and 86. Panel02 (44 to 84) and Panel03 (84 to 124) therefore
        // lie behind rows two and three, while row one sits directly on Panel01.
        const int y = 6 + 40 * (i - 1);
        char title[32], slot[32], marker[32];
        std::snprintf(title, sizeof(title), "TitleName%02d", i);
        std::snprintf(slot, sizeof(slot), "Slot%02d", i);
        std::snprintf(marker, sizeof(marker), "RegCancelBtnNor%02d", i);
        d += DemoQuad(slot, 8, y, 34, 34, "texture slot");
        d += DemoQuad(title, 48, y + 8, 124, 18, "");
        // Here the marker covers the slot; in the gem window the nodes of the same name cover the
        // register button.
        d += DemoQuad(marker, 8, y, 34, 34, "texture marker alpha");
    }
    d += DemoQuad("Text01", 8, 128, 164, 18, "");
    return d;
}

} // namespace

// Pairs each layout text with the file path it stands for. The three gem windows come from one
// builder and share the root name EnchantWin; the argument must match the number in the path,
// since it decides how many numbered nodes exist. EnchantWin01, for example, has Slot01 but no
// Slot02.
std::vector<DemoWindowLayout> DemoInventoryLayouts() {
    return {{"ResMenu/Game/ChrInv.nif", DemoChrInvLayout()},
            {"ResMenu/Game/EnchantWin01.nif", DemoEnchantLayout(1)},
            {"ResMenu/Game/EnchantWin02.nif", DemoEnchantLayout(2)},
            {"ResMenu/Game/EnchantWin03.nif", DemoEnchantLayout(3)},
            {"ResMenu/Game/EnchantToolTip.nif", DemoEnchantToolTipLayout()}};
}
