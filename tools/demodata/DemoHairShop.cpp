// The demo data of the hair shop: its room (a camera over the floor "Object33" with the
// preview's anchors "Avatar01" and "Avatar_Face"), the shop window, the purchase panel and
// the turn buttons; the picture of interface texture 5; more hair colours, 30 in all with
// the world's and the creation screen's, so that the first sub-tab has more than its 25
// swatches (the graded hair styles and faces are the creation screen's); and the six
// coupon items (ids 220 to 225, one per coupon kind). Rows keep their id equal to their
// index. The swatches' pictures are the cells of the icon atlas "HairColor" (cell = the
// colour's row index, 32 x 32).

#include "tools/demodata/DemoTables.h"
#include "tools/demodata/IconAtlas.h"
#include "tools/demodata/TgaWriter.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char* kDemoHairShopRoom = R"(root HairShopBack
texture floor color 92 78 70 255 size 8 8
paint floor 0 0 4 4 110 94 84 255
paint floor 4 4 4 4 110 94 84 255
camera HairShopCamera at 0 -260 90 look 0 1 -0.12 up 0 0 1 frustum -0.5 0.5 0.375 -0.375 1 3000
quad Object33 -300 -300 600 600 texture floor
node Avatar01
end
node Avatar_Face
end
)";

constexpr const char* kDemoHairShopSkin = R"(texture skin color 40 44 66 235 size 64 64
paint skin 0 40 16 8 84 88 116 255
paint skin 16 40 16 8 52 54 74 255
paint skin 32 40 16 8 120 126 164 255
paint skin 48 40 16 8 70 70 70 255
paint skin 0 48 16 8 150 120 60 255
paint skin 16 48 16 8 200 170 90 255
paint skin 0 56 16 8 30 30 30 255
)";

std::string DemoHairShopQuad(const char* name, int x, int y, int w, int h, const char* uv) {
    return std::string("quad ") + name + " " + std::to_string(x) + " " + std::to_string(y) +
           " " + std::to_string(w) + " " + std::to_string(h) + " texture skin uv " + uv + "\n";
}

std::string DemoHairShopWindow() {
    std::string d = "root HairShopWin\n";
    d += kDemoHairShopSkin;
    d += DemoHairShopQuad("Panel01", 0, 0, 260, 420, "2 2 8 8");
    d += DemoHairShopQuad("Panel03", 6, 200, 248, 214, "2 2 8 8");
    d += DemoHairShopQuad("Theme", 4, 4, 252, 24, "0 56 16 8");
    d += "quad WinTitle01 10 6 240 20\n";
    d += "quad WinTitle02 10 204 240 20\n";
    // Category tabs (their normal pictures double as the list sub-tabs' selected ones).
    const char* tabs[3] = {"Shape_Tab01_", "Shape_Tab02_", "Shape_Tab03_"};
    for (int i = 0; i < 3; ++i) {
        const std::string x = std::to_string(10 + 80 * i);
        d += "button " + std::string(tabs[i]) + " " + x +
             " 32 76 22 texture skin uv 0 48 16 8 states On Off\n";
    }
    d += "button Shape_Tab04_ 10 172 76 22 texture skin uv 0 40 16 8 states Nor Click Over Off\n";
    const char* colours[3] = {"Color_Tab01_", "Color_Tab02_", "Color_Tab03_"};
    for (int i = 0; i < 3; ++i) {
        const std::string x = std::to_string(10 + 80 * i);
        d += "button " + std::string(colours[i]) + " " + x +
             " 228 76 22 texture skin uv 0 48 16 8 states Off On\n";
    }
    d += DemoHairShopQuad("TextBox", 10, 58, 240, 110, "0 56 16 8");
    d += "button ColumnBar 0 0 238 20 texture skin uv 0 40 16 8 states Nor Click Over\n";
    d += "quad Column01 4 0 230 20\n";
    d += "repeat 25 columns 5 step 48 36 first 1\n";
    d += DemoHairShopQuad("IconSlot%02d", 12, 256, 34, 34, "48 40 16 8");
    return d;
}

std::string DemoHairShopPanel() {
    std::string d = "root ShopPanel\n";
    d += kDemoHairShopSkin;
    d += DemoHairShopQuad("Frame", 0, 0, 300, 120, "2 2 8 8");
    d += DemoHairShopQuad("TextPanel", 8, 8, 284, 60, "0 56 16 8");
    d += DemoHairShopQuad("Plane01", 0, 112, 300, 8, "0 48 16 8");
    d += "button PrePage 8 76 90 30 texture skin uv 0 40 16 8 states Nor Click Over\n";
    d += "button CreatChar 104 76 90 30 texture skin uv 0 40 16 8 states Nor Click Over\n";
    d += "button Start 200 76 90 30 texture skin uv 0 40 16 8 states Nor Click Over\n";
    return d;
}

std::string DemoHairShopTurnButtons() {
    std::string d = "root CreatCharTurnButton\n";
    d += kDemoHairShopSkin;
    d += "button TurnL 0 0 40 40 texture skin uv 0 40 16 8 states \"\" Click\n";
    d += "button TurnR 60 0 40 40 texture skin uv 0 40 16 8 states \"\" Click\n";
    return d;
}

// Interface texture 5: a plain button picture in its first cells.
std::vector<std::uint8_t> DemoHairShopTexture5() {
    constexpr std::size_t n = 64;
    std::vector<std::uint8_t> rgba(n * n * 4);
    for (std::size_t i = 0; i < n * n; ++i) {
        const bool light = (i % n) / 16 % 2 == 0;
        rgba[4 * i] = light ? 150 : 90;
        rgba[4 * i + 1] = light ? 160 : 100;
        rgba[4 * i + 2] = light ? 190 : 130;
        rgba[4 * i + 3] = 255;
    }
    return rgba;
}

void AddDemoHairShopRows(DemoTables& tables) {
    // Colours 6 to 29 of grade 1: with the world's three of grade 0 and the creation
    // screen's grade-1 colour, sub-tab 0 holds 28 and shows the first 25.
    for (std::uint8_t id = 6; id < 30; ++id) {
        char name[32];
        std::snprintf(name, sizeof(name), "HairColor %u", static_cast<unsigned>(id));
        ZrnRowBuilder color = tables.NewRow("HairColorInfo.zrn");
        color.U8(0, id).Text(1, 15, "HairColor").Text(16, 32, name).U8(61, 1);
        tables.Add("HairColorInfo.zrn", color);
    }
    // The coupons: not stackable beyond 99, not worn.
    for (std::uint16_t kind = 0; kind < 6; ++kind) {
        const std::uint16_t id = static_cast<std::uint16_t>(220 + kind);
        char index[32];
        std::snprintf(index, sizeof(index), "HairCoupon%u", static_cast<unsigned>(kind));
        ZrnRowBuilder info = tables.NewRow("ItemInfo.zrn");
        info.U16(0, id)
            .Text(2, 32, index)
            .Text(34, 64, index)
            .U32(106, 99)
            .U32(110, 255)
            .U32(118, 1)
            .U32(127, 1);
        tables.Add("ItemInfo.zrn", info);
        ZrnRowBuilder view = tables.NewRow("ItemViewInfo.zrn");
        view.U16(0, id)
            .Text(2, 32, index)
            .U32(34, id % 64)
            .Text(38, 32, "ItemIcon01")
            .Text(70, 32, "-")
            .U32(102, 0xFFFFFFFF)
            .Text(106, 32, "-")
            .U32(138, 0xFFFFFFFF);
        tables.Add("ItemViewInfo.zrn", view);
    }
}

} // namespace

void BuildDemoHairShop(DemoTables& tables) {
    AddDemoLayout(tables, "ResMenu/shop/HairShopBack.nif", kDemoHairShopRoom);
    AddDemoLayout(tables, "ResMenu/shop/HairShopWin.nif", DemoHairShopWindow());
    AddDemoLayout(tables, "ResMenu/shop/ShopPanel.nif", DemoHairShopPanel());
    AddDemoLayout(tables, "ResMenu/shop/CreatCharTurnButton.nif", DemoHairShopTurnButtons());
    tables.AddFile("ResMenu/Common/LogInterface.tga", WriteTga32(64, 64, DemoHairShopTexture5()));
    const std::string conf = "[WorldSetting]\r\nGround_DL_Enable=FALSE\r\n";
    tables.AddFile("shop/shop.conf", std::vector<std::uint8_t>(conf.begin(), conf.end()));
    AddDemoHairShopRows(tables);
    // 32 cells: one for each of the 30 colours and room to spare.
    tables.AddFile("ResMenu/Icon/HairColor.dds", MakeIconAtlasDds(256, 128, 32));
}
