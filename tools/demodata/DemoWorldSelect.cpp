// The demo data of the world selection: the world list's layout (frame, eight name
// buttons with their load-state pictures, the select button), the exit, option and
// option-set layouts, the panel texture (interface texture 16: the frame, the pictures of
// the five load states and the buttons' looks with their captions) and the world-name
// atlas (interface texture 17: per world three 268 x 32 pictures of its name, normal,
// mouse over and pressed, three worlds side by side).

#include "tools/demodata/DemoPicture.h"
#include "tools/demodata/DemoTables.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The panel texture, 1024 x 256: the frame's fill and border (64 x 42), one 8 x 8 patch per
// load state (each with a gap around it), then one row per button's looks.
constexpr std::uint16_t kDemoWorldPanelWidth = 1024;
constexpr std::uint16_t kDemoWorldPanelHeight = 256;
const DemoColour kDemoWorldStates[5] = {
    {60, 200, 80, 255},   // good
    {230, 140, 40, 255},  // busy
    {70, 130, 230, 255},  // normal
    {230, 210, 60, 255},  // check
    {110, 110, 110, 255}, // closed
};
const DemoColour kDemoWorldPanelFill = {28, 32, 50, 235};
const DemoColour kDemoWorldPanelEdge = {170, 170, 200, 255};

// A button of the panel texture: its place in the window and its looks' row.
struct DemoWorldButtonArt {
    const char* m_pcPrefix;
    const char* m_pcCaption; // empty: the window writes its own caption
    int m_iX, m_iY, m_iW, m_iH;
    int m_iU, m_iV;
    const char* m_pcStates;
};
const DemoWorldButtonArt kDemoWorldSelect = {"Select", "\xC1\xA2\xBC\xD3", 110, 306, 120, 34,
                                             0, 64, "Nor Click Over"}; // 접속
// The cancel and option windows stand centred at 95 % of the screen's width, the age mark
// at 90 % (6 % and 15 % of the height for the windows, 10 % for the mark): the windows are
// narrow enough that the mark stays whole beside them from 800 pixels wide on.
constexpr int kDemoWorldCornerWidth = 46;
constexpr int kDemoWorldCornerHeight = 30;
const DemoWorldButtonArt kDemoWorldCancel = {"Cancel", "\xC3\xEB\xBC\xD2", 2, 2, 42, 26,
                                             0, 100, "Nor Click Over"}; // 취소
const DemoWorldButtonArt kDemoWorldOption = {"Option", "\xBF\xC9\xBC\xC7", 2, 2, 42, 26,
                                             400, 100, "Nor Click Over Disable"}; // 옵션
const DemoWorldButtonArt kDemoWorldSetButtons[] = {
    {"Resolution", "", 20, 20, 200, 26, 0, 130, "Nor Click Over Disable"},
    {"Apply", "", 20, 112, 96, 28, 0, 160, "Nor Click Over Disable"},
    {"Cls", "\xB4\xDD\xB1\xE2", 124, 112, 96, 28, 400, 160, "Nor Click Over Disable"}, // 닫기
};
// The window mode's check box (empty, then ticked) and the dark field under its caption.
constexpr int kDemoWorldCheckU = 0;
constexpr int kDemoWorldCheckV = 200;
constexpr int kDemoWorldCheckSide = 26;
constexpr int kDemoWorldFieldU = 60;
constexpr int kDemoWorldFieldV = 200;

int DemoWorldStates(const DemoWorldButtonArt& button) {
    return std::string(button.m_pcStates).find("Disable") != std::string::npos ? 4 : 3;
}

std::vector<std::uint8_t> DemoWorldPanelPicture() {
    DemoPicture picture(kDemoWorldPanelWidth, kDemoWorldPanelHeight);
    picture.Panel(0, 0, 64, 42, 2, kDemoWorldPanelFill, kDemoWorldPanelEdge);
    for (int s = 0; s < 5; ++s) {
        picture.Fill(8 * s, 44, 8, 8, kDemoWorldStates[s]);
    }
    std::vector<DemoWorldButtonArt> buttons = {kDemoWorldSelect, kDemoWorldCancel,
                                               kDemoWorldOption};
    buttons.insert(buttons.end(), std::begin(kDemoWorldSetButtons), std::end(kDemoWorldSetButtons));
    for (const DemoWorldButtonArt& button : buttons) {
        picture.Button(button.m_iU, button.m_iV, button.m_iW, button.m_iH, button.m_pcCaption,
                       DemoWorldStates(button));
    }
    const DemoColour box = {16, 18, 28, 255};
    const int side = kDemoWorldCheckSide;
    for (int state = 0; state < 2; ++state) {
        const int u = kDemoWorldCheckU + side * state;
        picture.Panel(u, kDemoWorldCheckV, side, side, 2, box, kDemoWorldPanelEdge);
        if (state == 1) {
            picture.Fill(u + 7, kDemoWorldCheckV + 7, side - 14, side - 14, {120, 230, 120, 255});
        }
    }
    picture.Panel(kDemoWorldFieldU, kDemoWorldFieldV, 168, 26, 1, {16, 18, 28, 255},
                  {90, 90, 110, 255});
    return picture.ToTga();
}

// The name atlas: each world's cell in its own hue with its name; mouse over lighter,
// pressed darker.
constexpr std::uint16_t kDemoWorldAtlasWidth = 1024;
constexpr std::uint16_t kDemoWorldAtlasHeight = 256;
// World index e's name (the development server's worlds take the first two).
const char* const kDemoWorldNames[6] = {"Lodestar", "Harbor", "Ember", "Glade", "Summit", "Tide"};

std::vector<std::uint8_t> DemoWorldAtlas() {
    DemoPicture picture(kDemoWorldAtlasWidth, kDemoWorldAtlasHeight);
    for (int e = 0; e < 6; ++e) {
        const int x = 270 * (e % 3) + 2;
        const int y = 102 * (e / 3) + 2;
        const int hue[3] = {40 + 30 * e, 70 + 10 * (e % 3), 150 - 15 * e};
        for (int state = 0; state < 3; ++state) {
            const int lift = state == 1 ? 50 : state == 2 ? -25 : 0;
            DemoColour cell = {0, 0, 0, 255};
            std::uint8_t* channels[3] = {&cell.r, &cell.g, &cell.b};
            for (int i = 0; i < 3; ++i) {
                *channels[i] = static_cast<std::uint8_t>(std::clamp(hue[i] + lift, 0, 255));
            }
            const int top = y + 34 * state;
            picture.Fill(x, top, 268, 32, cell);
            picture.Caption(x + 12, top, 160, 32, kDemoWorldNames[e], {240, 240, 232, 255}, 16,
                            true);
        }
    }
    return picture.ToTga();
}

std::string DemoWorldButton(const DemoWorldButtonArt& button) {
    return "button " + std::string(button.m_pcPrefix) + " " + std::to_string(button.m_iX) + " " +
           std::to_string(button.m_iY) + " " + std::to_string(button.m_iW) + " " +
           std::to_string(button.m_iH) + " texture panel uv " + std::to_string(button.m_iU) +
           " " + std::to_string(button.m_iV) + " " + std::to_string(button.m_iW) + " " +
           std::to_string(button.m_iH) + " states " + button.m_pcStates + "\n";
}

constexpr const char* kDemoWorldPanelTexture =
    "texture panel file \"Account\\Account_SvList.tga\" size 1024 256\n";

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
    d += DemoWorldButton(kDemoWorldSelect);
    return d;
}

// The frame of the cancel and option windows.
std::string DemoWorldCornerFrame() {
    return "quad Frame 0 0 " + std::to_string(kDemoWorldCornerWidth) + " " +
           std::to_string(kDemoWorldCornerHeight) + " texture panel uv 0 0 64 42\n";
}

std::string DemoWorldExit() {
    std::string d = "root Exit\n";
    d += kDemoWorldPanelTexture;
    d += DemoWorldCornerFrame();
    d += DemoWorldButton(kDemoWorldCancel);
    return d;
}

std::string DemoWorldOption() {
    std::string d = "root Option\n";
    d += kDemoWorldPanelTexture;
    d += DemoWorldCornerFrame();
    d += DemoWorldButton(kDemoWorldOption);
    return d;
}

std::string DemoWorldOptionSet() {
    std::string d = "root OptionSet\n";
    d += kDemoWorldPanelTexture;
    d += "quad Panel01 0 0 240 150 texture panel uv 0 0 64 42\n";
    d += "quad Theme 2 2 236 146 texture panel uv 4 4 8 8\n";
    d += "quad Panel02 10 10 220 92 texture panel uv 4 4 8 8\n";
    d += DemoWorldButton(kDemoWorldSetButtons[0]);
    d += "button WinMode 20 60 26 26 texture panel uv " + std::to_string(kDemoWorldCheckU) + " " +
         std::to_string(kDemoWorldCheckV) + " 26 26 states Nor Click\n";
    d += "quad WinModeText 52 60 168 26 texture panel uv " + std::to_string(kDemoWorldFieldU) +
         " " + std::to_string(kDemoWorldFieldV) + " 168 26\n";
    d += DemoWorldButton(kDemoWorldSetButtons[1]);
    d += DemoWorldButton(kDemoWorldSetButtons[2]);
    return d;
}

} // namespace

void BuildDemoWorldSelect(DemoTables& tables) {
    AddDemoLayout(tables, "ResMenu/Account/LoginServerList.nif", DemoLoginServerList());
    AddDemoLayout(tables, "ResMenu/Account/Exit.nif", DemoWorldExit());
    AddDemoLayout(tables, "ResMenu/Account/Option.nif", DemoWorldOption());
    AddDemoLayout(tables, "ResMenu/Account/OptionSet.nif", DemoWorldOptionSet());
    tables.AddFile("ResMenu/Account/Account_SvList.tga", DemoWorldPanelPicture());
    tables.AddFile("ResMenu/Account/ServerList.tga", DemoWorldAtlas());
}
