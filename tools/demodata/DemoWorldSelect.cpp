// The demo data of the world selection: the world list's layout (frame, eight name
// buttons with their load-state pictures, the select button), the exit, option and
// option-set layouts, the panel texture (interface texture 16, with the pictures of the
// five load states) and the world-name atlas (interface texture 17: per world three
// 268 x 32 pictures, normal, mouse over and pressed, three worlds side by side).

#include "tools/demodata/DemoTables.h"
#include "tools/demodata/TgaWriter.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The panel texture, 64 x 64: the frame's fill and border, three button looks in the
// bottom rows, and one 8 x 8 patch per load state (each with a gap around it).
constexpr std::uint16_t kDemoWorldPanelSize = 64;
struct DemoWorldPatch {
    std::uint32_t x, y, w, h;
    std::uint8_t rgba[4];
};
constexpr DemoWorldPatch kDemoWorldPatches[] = {
    {0, 0, 64, 42, {170, 170, 200, 255}},   // border
    {2, 2, 60, 38, {28, 32, 50, 235}},      // panel
    {0, 52, 16, 12, {84, 88, 116, 255}},    // button normal
    {16, 52, 16, 12, {52, 54, 74, 255}},    // button pressed
    {32, 52, 16, 12, {120, 126, 164, 255}}, // button over
    {48, 52, 16, 12, {70, 70, 70, 255}},    // button disabled
    {0, 44, 8, 8, {60, 200, 80, 255}},      // good
    {8, 44, 8, 8, {230, 140, 40, 255}},     // busy
    {16, 44, 8, 8, {70, 130, 230, 255}},    // normal
    {24, 44, 8, 8, {230, 210, 60, 255}},    // check
    {32, 44, 8, 8, {110, 110, 110, 255}},   // closed
};

std::vector<std::uint8_t> DemoWorldPanelPixels() {
    const std::size_t n = kDemoWorldPanelSize;
    std::vector<std::uint8_t> rgba(n * n * 4);
    for (const DemoWorldPatch& patch : kDemoWorldPatches) {
        for (std::uint32_t y = patch.y; y < patch.y + patch.h; ++y) {
            for (std::uint32_t x = patch.x; x < patch.x + patch.w; ++x) {
                std::copy(patch.rgba, patch.rgba + 4, &rgba[(y * n + x) * 4]);
            }
        }
    }
    return rgba;
}

// The name atlas: each world's cell in its own hue, with a few light bars standing for
// its name (world e has e + 2 of them); mouse over lighter, pressed darker.
constexpr std::uint16_t kDemoWorldAtlasWidth = 1024;
constexpr std::uint16_t kDemoWorldAtlasHeight = 256;

std::vector<std::uint8_t> DemoWorldAtlasPixels() {
    std::vector<std::uint8_t> rgba(std::size_t{kDemoWorldAtlasWidth} * kDemoWorldAtlasHeight * 4);
    auto fill = [&](std::uint32_t x0, std::uint32_t y0, std::uint32_t w, std::uint32_t h,
                    const std::uint8_t c[4]) {
        for (std::uint32_t y = y0; y < y0 + h && y < kDemoWorldAtlasHeight; ++y) {
            for (std::uint32_t x = x0; x < x0 + w && x < kDemoWorldAtlasWidth; ++x) {
                std::copy(c, c + 4, &rgba[(std::size_t{y} * kDemoWorldAtlasWidth + x) * 4]);
            }
        }
    };
    for (std::uint32_t e = 0; e < 6; ++e) {
        const std::uint32_t x = 270 * (e % 3) + 2;
        const std::uint32_t y = 102 * (e / 3) + 2;
        const std::uint8_t hue[3] = {static_cast<std::uint8_t>(40 + 30 * e),
                                     static_cast<std::uint8_t>(70 + 10 * (e % 3)),
                                     static_cast<std::uint8_t>(150 - 15 * e)};
        for (std::uint32_t state = 0; state < 3; ++state) {
            const int lift = state == 1 ? 50 : state == 2 ? -25 : 0;
            std::uint8_t cell[4] = {0, 0, 0, 255};
            for (int i = 0; i < 3; ++i) {
                cell[i] = static_cast<std::uint8_t>(std::clamp(hue[i] + lift, 0, 255));
            }
            const std::uint32_t top = y + 34 * state;
            fill(x, top, 268, 32, cell);
            const std::uint8_t text[4] = {235, 235, 225, 255};
            for (std::uint32_t bar = 0; bar < e + 2; ++bar) {
                fill(x + 12 + 22 * bar, top + 9, 16, 14, text);
            }
        }
    }
    return rgba;
}

std::string DemoWorldButton(const std::string& prefix, int x, int y, int w, int h,
                            const std::string& states) {
    return "button " + prefix + " " + std::to_string(x) + " " + std::to_string(y) + " " +
           std::to_string(w) + " " + std::to_string(h) + " texture panel uv 0 53 16 10 states " +
           states + "\n";
}

constexpr const char* kDemoWorldPanelTexture =
    "texture panel file \"Account\\Account_SvList.tga\" size 64 64\n";

std::string DemoLoginServerList() {
    std::string d = "root LoginServerList\n";
    d += kDemoWorldPanelTexture;
    d += "texture names file \"Account\\ServerList.tga\" size 1024 256\n";
    d += "quad Frame 0 0 340 352 texture panel uv 0 0 64 42\n";
    d += "quad Panel01 6 6 328 290 texture panel uv 4 4 8 8\n";
    const char* states[] = {"ServerConGood_", "ServerConBusy_", "ServerConNormal_",
                            "ServerConCheck_", "ServerConClosed_"};
    for (int k = 1; k <= 8; ++k) {
        char suffix[16];
        std::snprintf(suffix, sizeof(suffix), "_%02d", k);
        const int y = 12 + 35 * (k - 1);
        d += "button ServerName 14 " + std::to_string(y) + " 268 32 texture names uv 2 2 268 32 "
             "states Nor" + std::string(suffix) + " Click" + suffix + " Over" + suffix + "\n";
        for (int s = 0; s < 5; ++s) {
            char name[32];
            std::snprintf(name, sizeof(name), "%s%02d", states[s], k);
            d += "quad " + std::string(name) + " 296 " + std::to_string(y + 6) +
                 " 20 20 texture panel uv " + std::to_string(8 * s + 1) + " 45 6 6\n";
        }
    }
    d += DemoWorldButton("Select", 110, 306, 120, 34, "Nor Click Over");
    return d;
}

std::string DemoWorldExit() {
    std::string d = "root Exit\n";
    d += kDemoWorldPanelTexture;
    d += "quad Frame 0 0 120 40 texture panel uv 0 0 64 42\n";
    d += DemoWorldButton("Cancel", 6, 6, 108, 28, "Nor Click Over");
    return d;
}

std::string DemoWorldOption() {
    std::string d = "root Option\n";
    d += kDemoWorldPanelTexture;
    d += "quad Frame 0 0 120 40 texture panel uv 0 0 64 42\n";
    d += DemoWorldButton("Option", 6, 6, 108, 28, "Nor Click Over Disable");
    return d;
}

std::string DemoWorldOptionSet() {
    std::string d = "root OptionSet\n";
    d += kDemoWorldPanelTexture;
    d += "quad Panel01 0 0 240 150 texture panel uv 0 0 64 42\n";
    d += "quad Theme 2 2 236 146 texture panel uv 4 4 8 8\n";
    d += "quad Panel02 10 10 220 92 texture panel uv 4 4 8 8\n";
    d += DemoWorldButton("Resolution", 20, 20, 200, 26, "Nor Click Over Disable");
    d += DemoWorldButton("WinMode", 20, 60, 26, 26, "Nor Click");
    d += "quad WinModeText 52 60 168 26\n";
    d += DemoWorldButton("Apply", 20, 112, 96, 28, "Nor Click Over Disable");
    d += DemoWorldButton("Cls", 124, 112, 96, 28, "Nor Click Over Disable");
    return d;
}

} // namespace

void BuildDemoWorldSelect(DemoTables& tables) {
    AddDemoLayout(tables, "ResMenu/Account/LoginServerList.nif", DemoLoginServerList());
    AddDemoLayout(tables, "ResMenu/Account/Exit.nif", DemoWorldExit());
    AddDemoLayout(tables, "ResMenu/Account/Option.nif", DemoWorldOption());
    AddDemoLayout(tables, "ResMenu/Account/OptionSet.nif", DemoWorldOptionSet());
    tables.AddFile("ResMenu/Account/Account_SvList.tga",
                   WriteTga32(kDemoWorldPanelSize, kDemoWorldPanelSize, DemoWorldPanelPixels()));
    tables.AddFile("ResMenu/Account/ServerList.tga",
                   WriteTga32(kDemoWorldAtlasWidth, kDemoWorldAtlasHeight, DemoWorldAtlasPixels()));
}
