// The layouts of the player trade window, the charged item list and the market search.

#include "tools/demodata/DemoWindowLayouts.h"

#include <cstdio>
#include <string>
#include <utility>

namespace {

// Builds the text descriptions of three windows, one string per window. Each builder writes the
// root and texture lines first, then appends quads and buttons through the shared helpers, the
// window's outer frame before what lies on it. Positions count from the window's top left corner
// and are written out by hand, so moving or resizing a panel means adjusting its contents too.
// DemoTradeLayouts runs the builders and pairs each string with a window path. Apart from the
// constants below the builders share no state, so their order does not matter.
constexpr const char* kTradeFrameUv = "64 0 64 64";
constexpr const char* kTradeDarkUv = "128 0 64 32";
constexpr const char* kTradeSlotUv = "128 32 64 32";
constexpr const char* kTradeFieldUv = "0 64 64 16";
constexpr const char* kTradeCoinUv = "32 96 16 8";
constexpr const char* kTradeButtonUv = "0 96 16 8";

// These strings become parts of node names, such as "OtherGemBtn", "MyGemInput" and "GemBtn", so
// changing one renames nodes in both the trade window and the market search. The order is also the
// order on screen: top to bottom in the trade window, left to right in the market search.
const char* const kTradeCoins[4] = {"Gem", "Gold", "Silver", "Copper"};

// The trade window: the partner's side on the left, the own side on the right; each with
// its name, twelve slots in three rows, its lamps or buttons and its money (a coin and a
// field per coin); the trade and cancel buttons below.
std::string DemoUserTradeLayout() {
    std::string d = "root UserTrade\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += "texture theme color 120 140 220 40 size 8 8\n";
    d += DemoAtlasQuad("Frame", 0, 0, 384, 336, kTradeFrameUv);
    d += DemoQuad("Theme", 4, 4, 376, 18, "texture theme alpha");
    d += DemoQuad("WinTitle", 20, 4, 344, 18);
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 362, 5, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoAtlasQuad("Panel01", 8, 26, 182, 262, kTradeDarkUv);
    d += DemoAtlasQuad("Panel02", 194, 26, 182, 262, kTradeDarkUv);
    d += DemoQuad("OtherName", 14, 30, 170, 18);
    d += DemoQuad("MyName", 200, 30, 170, 18);
    // Four slots to a row, numbered from 000. Slot 5 gets x = 16 + 42 * 1 = 58 and y = 54 + 40 * 1
    // = 94; slot 11 ends at y 168, ten above the lock row at 178.
    for (int i = 0; i < 12; ++i) {
        char node[32];
        const int x = 16 + 42 * (i % 4);
        const int y = 54 + 40 * (i / 4);
        std::snprintf(node, sizeof(node), "OtherSlot%03d", i);
        d += DemoAtlasQuad(node, x, y, 34, 34, kTradeSlotUv);
        std::snprintf(node, sizeof(node), "MySlot%03d", i);
        // The shift of 186 is the distance between the two panels (194 - 8), so both sides keep
        // the same inner margins. The lock row and the money rows repeat the same shift.
        d += DemoAtlasQuad(node, x + 186, y, 34, 34, kTradeSlotUv);
    }
    // The two states of each lamp take the same rectangle. The layout does not choose between
    // them, so both nodes exist and their sizes must be changed together.
    d += DemoAtlasQuad("OtherLockNor", 16, 178, 78, 20, kTradeFieldUv);
    d += DemoAtlasQuad("OtherLockLock", 16, 178, 78, 20, kTradeButtonUv);
    d += DemoAtlasQuad("OtherOKNor", 100, 178, 78, 20, kTradeFieldUv);
    d += DemoAtlasQuad("OtherOKOff", 100, 178, 78, 20, kTradeDarkUv);
    d += DemoButton("MyLockNor", "MyLockClick", "MyLockOver", 202, 178, 78, 20, "iface", kDemoAtlasButtonV);
    d += DemoAtlasQuad("MyLockLock", 202, 178, 78, 20, kTradeDarkUv);
    // Rows start at 206, 226, 246 and 266. The last field ends at 284, inside the panels that end
    // at 288, so a fifth row would not fit. The 10 high coin sits 4 below the top of its 18 high
    // field, which centres it.
    for (int i = 0; i < 4; ++i) {
        const int y = 206 + 20 * i;
        const std::string coin = kTradeCoins[i];
        d += DemoAtlasQuad("Other" + coin + "Btn", 18, y + 4, 10, 10, kTradeCoinUv);
        d += DemoAtlasQuad("Other" + coin + "Input", 32, y, 80, 18, kTradeFieldUv);
        d += DemoAtlasQuad("My" + coin + "Btn", 204, y + 4, 10, 10, kTradeCoinUv);
        d += DemoAtlasQuad("My" + coin + "Input", 218, y, 80, 18, kTradeFieldUv);
    }
    // The two buttons cover 104 to 184 and 200 to 280, leaving 104 free on either side of the 384
    // wide frame. Each Off quad repeats the rectangle of its button.
    d += DemoButton("MyOKNor", "MyOKClick", "MyOKOver", 104, 298, 80, 26, "iface", kDemoAtlasButtonV);
    d += DemoAtlasQuad("MyOKOff", 104, 298, 80, 26, kTradeDarkUv);
    d += DemoButton("MyCancelNor", "MyCancelClick", "MyCancelOver", 200, 298, 80, 26, "iface", kDemoAtlasButtonV);
    d += DemoAtlasQuad("MyCancelOff", 200, 298, 80, 26, kTradeDarkUv);
    return d;
}

// The charged item list: four rows (slot, name, period) and the page buttons.
std::string DemoComItemLayout() {
    std::string d = "root ComItemWin\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += "texture theme color 120 140 220 40 size 8 8\n";
    d += DemoAtlasQuad("Panel01", 0, 0, 300, 246, kTradeFrameUv);
    d += DemoQuad("Theme", 4, 4, 292, 18, "texture theme alpha");
    d += DemoAtlasQuad("Panel02", 8, 26, 284, 180, kTradeDarkUv);
    d += DemoQuad("WinTitle", 20, 4, 260, 18);
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 278, 5, 16, 16, "iface", kDemoAtlasButtonV);
    // Node numbers start at 01 here, not at 0 as in the trade window, hence i + 1. Rows start at
    // 32, 76, 120 and 164; the last slot ends at 202, just inside Panel02, which ends at 206. The
    // two text lines fit within the slot's 38 height, the lower one ending at y + 36.
    for (int i = 0; i < 4; ++i) {
        char node[32];
        const int y = 32 + 44 * i;
        std::snprintf(node, sizeof(node), "Slot%02d", i + 1);
        d += DemoAtlasQuad(node, 14, y, 38, 38, kTradeSlotUv);
        std::snprintf(node, sizeof(node), "ItemTxt%02d", i + 1);
        d += DemoQuad(node, 58, y + 2, 226, 16);
        std::snprintf(node, sizeof(node), "ItemUseTerm%02d", i + 1);
        d += DemoQuad(node, 58, y + 20, 226, 16);
    }
    d += DemoAtlasQuad("Panel03", 8, 210, 284, 28, kTradeDarkUv);
    d += DemoButton("PrePageNor", "PrePageClick", "PrePageOver", 90, 214, 20, 20, "iface", kDemoAtlasButtonV);
    d += DemoButton("NextPageNor", "NextPageClick", "NextPageOver", 190, 214, 20, 20, "iface", kDemoAtlasButtonV);
    // The field and the quad after it share one rectangle: the first gives the background, the
    // second adds a separate node over it. They lie centred on x = 150 between the two page
    // buttons.
    d += DemoAtlasQuad("Number", 116, 214, 68, 20, kTradeFieldUv);
    d += DemoQuad("Number01", 116, 214, 68, 20);
    return d;
}

// The market search: the search area (name field and check, grade pull-down, search
// and locate buttons), the three headers, the result list with its slide bar.
std::string DemoMarketSearchLayout() {
    std::string d = "root MarketSearch\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += "texture theme color 120 140 220 40 size 8 8\n";
    d += DemoAtlasQuad("Frame", 0, 0, 480, 440, kTradeFrameUv);
    d += DemoQuad("Theme", 4, 4, 472, 18, "texture theme alpha");
    d += DemoQuad("WinTitle", 20, 4, 440, 18);
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 458, 5, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoAtlasQuad("Plane01", 8, 26, 464, 66, kTradeDarkUv);
    d += DemoAtlasQuad("Line01", 8, 94, 464, 2, kTradeFieldUv);
    d += DemoQuad("Text_ItemName", 14, 32, 70, 18);
    d += DemoAtlasQuad("Text_ItemNameInput", 86, 32, 180, 18, kTradeFieldUv);
    // All four states of the check stand at one spot, so the suffix is the only thing that tells
    // these nodes apart.
    for (const char* state : {"Nor", "Click", "Over", "Disable"}) {
        d += DemoAtlasQuad(std::string("MyNmCh") + state, 274, 34, 14, 14, kTradeButtonUv);
    }
    d += DemoQuad("Text01", 292, 32, 90, 18);
    d += DemoQuad("Text_ItemGrade", 14, 60, 70, 18);
    d += DemoAtlasButton("ItemGrade", 86, 60, 120, 18);
    d += DemoAtlasQuad("ItemGradeDisable", 86, 60, 120, 18, kTradeDarkUv);
    d += DemoAtlasQuad("ItemGrade01", 208, 60, 14, 18, kTradeFieldUv);
    // Starts at 78, exactly where the grade button ends (60 + 18), and reaches down to 242, so it
    // overlaps the headers and the upper part of the list.
    d += DemoAtlasQuad("ItemGradePulldown", 86, 78, 120, 164, kTradeDarkUv);
    for (int i = 0; i < 8; ++i) {
        // The zero is part of the literal, so names keep two digits only up to 9. The eighth row
        // starts at 220 and ends at 238, inside the pull-down's end at 242.
        d += DemoQuad("Text_ItemGradeList0" + std::to_string(i + 1), 88, 80 + 20 * i, 116, 18);
    }
    // The pair deduces its first member as const char*, so the prefix must be turned into a
    // std::string before "Disable" can be appended to it.
    for (const auto& [prefix, y] : {std::pair{"SearchBtn", 32}, std::pair{"Btn01", 60}}) {
        d += DemoAtlasButton(prefix, 390, y, 76, 22);
        d += DemoAtlasQuad(std::string(prefix) + "Disable", 390, y, 76, 22, kTradeDarkUv);
    }
    // Left edge and width of each header. They end at 220, 272 and 450, which leaves gaps of 2 and
    // closes flush with the list box (14 + 436). The row cells further down follow the same
    // columns, so a new width here must be carried over to them.
    const int titles[][2] = {{14, 206}, {222, 50}, {274, 176}};
    for (int i = 0; i < 3; ++i) {
        const std::string prefix = "Title0" + std::to_string(i + 1);
        d += DemoAtlasButton(prefix, titles[i][0], 100, titles[i][1], 18);
        d += DemoAtlasQuad(prefix + "Disable", titles[i][0], 100, titles[i][1], 18, kTradeDarkUv);
    }
    // The coins stand on the third header, each above the span of its own price field: the first
    // at 290 over the field from 274 to 314, the last at 410 over 406 to 446.
    for (int i = 0; i < 4; ++i) {
        d += DemoAtlasQuad(std::string(kTradeCoins[i]) + "Btn", 290 + 40 * i, 104, 10, 10, kTradeCoinUv);
    }
    d += DemoAtlasQuad("ColumnBox", 14, 120, 436, 300, kTradeDarkUv);
    // Only one row is laid out, 20 high at the top of a box 300 high, which has room for fifteen.
    // The three bar states share its rectangle, and the cells after them lie on it with a margin
    // of 2 above and below.
    d += DemoAtlasQuad("ColumnBarNor", 14, 120, 436, 20, kTradeDarkUv);
    d += DemoAtlasQuad("ColumnBarClick", 14, 120, 436, 20, kTradeFieldUv);
    d += DemoAtlasQuad("ColumnBarOver", 14, 120, 436, 20, kTradeFieldUv);
    d += DemoQuad("Column01", 16, 122, 18, 16);
    d += DemoQuad("InvItemSlot001_icon", 16, 122, 18, 16);
    d += DemoQuad("Column02", 38, 122, 180, 16);
    d += DemoQuad("Column03", 222, 122, 48, 16);
    for (int i = 0; i < 4; ++i) {
        d += DemoQuad(std::string(kTradeCoins[i]) + "Input", 274 + 44 * i, 122, 40, 16);
    }
    // The track fills the space between the step buttons, from 132 to 408, and the three together
    // match the list box's 120 to 420. The slider starts at the top; with its height of 24 it has
    // 276 - 24 = 252 to travel.
    d += DemoAtlasQuad("SlideBar", 452, 132, 14, 276, kTradeFieldUv);
    d += DemoAtlasButton("SlideBar_UpBtn", 452, 120, 14, 12);
    d += DemoAtlasButton("SlideBar_DnBtn", 452, 408, 14, 12);
    d += DemoAtlasQuad("SlideBar_SlideBtnMiddle", 452, 132, 14, 24, kTradeFrameUv);
    return d;
}

} // namespace

std::vector<DemoWindowLayout> DemoTradeLayouts() {
    // In each entry the file name without its ending equals the root name written by the builder,
    // so rename both together.
    return {{"ResMenu/Game/UserTrade.nif", DemoUserTradeLayout()},
            {"ResMenu/Game/ComItemWin.nif", DemoComItemLayout()},
            {"ResMenu/Game/MarketSearch.nif", DemoMarketSearchLayout()}};
}
