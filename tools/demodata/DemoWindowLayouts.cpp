// The window layout scenes of the demo data, written by the layout writer, and the two
// interface textures the dialogs draw their frames from. Each screen that reads a layout
// file gets its description here: the small scenes the window framework itself reads
// (the dragged item's frame, the icons' pick highlights and the icon material) and the
// dialogs' (message boxes, text input and the quantity dialog, the input box, the number
// pad, the money dialogs).

#include "tools/demodata/DemoWindowLayouts.h"
#include "tools/demodata/IconPictures.h"

#include "tools/demodata/DemoTables.h"
#include "tools/demodata/TgaWriter.h"
#include "tools/layout/LayoutWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

// Three states of a button picture side by side, each 16 x 8 texels: normal, pressed,
// mouse over.
constexpr const char* kDemoButtonTexture = R"(texture btn color 84 88 116 255 size 48 8
paint btn 16 0 16 8 52 54 74 255
paint btn 32 0 16 8 120 126 164 255
)";

// The quads of a button whose states are named <normal>, <pressed>, <over>, with the
// looks of the picture `texture` from the texel row `v` (16 x 8 texels each, side by side).
std::string DemoButton(const std::string& normal, const std::string& pressed,
                       const std::string& over, int x, int y, int w, int h,
                       const char* texture, int v) {
    // Appended piece by piece: g++ 12 at -O3 reports a false overlap in long chains of
    // string temporaries here.
    std::string place;
    for (int value : {x, y, w, h}) {
        place.append(" ").append(std::to_string(value));
    }
    place.append(" texture ").append(texture).append(" uv ");
    std::string quads;
    const std::pair<const std::string*, int> states[] = {{&normal, 0}, {&pressed, 16}, {&over, 32}};
    for (const auto& [name, u] : states) {
        quads.append("quad ").append(*name).append(place).append(std::to_string(u));
        quads.append(" ").append(std::to_string(v)).append(" 16 8\n");
    }
    return quads;
}

// "BtnNor07", "BtnClick07", "BtnOver07".
std::string DemoTwoDigits(int number) {
    // Formatted, not "0" + a number's text: g++ 12 at -O3 reports that prepend as an
    // overlapping copy.
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%02d", number);
    return digits;
}

std::string DemoNumberedButton(int number, int x, int y, int w, int h, const char* texture,
                               int v) {
    char suffix[8];
    std::snprintf(suffix, sizeof(suffix), "%02d", number);
    return DemoButton(std::string("BtnNor") + suffix, std::string("BtnClick") + suffix,
                      std::string("BtnOver") + suffix, x, y, w, h, texture, v);
}

// A flat button of the interface atlas: its normal, pressed and over looks.
std::string DemoAtlasButton(const std::string& prefix, int x, int y, int w, int h) {
    return DemoButton(prefix + "Nor", prefix + "Click", prefix + "Over", x, y, w, h, "iface", kDemoAtlasButtonV);
}

std::string DemoQuad(const std::string& name, int x, int y, int w, int h, const std::string& rest) {
    std::string d = "quad " + name;
    for (int value : {x, y, w, h}) {
        d.append(" ").append(std::to_string(value));
    }
    if (!rest.empty()) {
        d.append(" ").append(rest);
    }
    return d.append("\n");
}

std::string DemoAtlasQuad(const std::string& name, int x, int y, int w, int h, const char* uv) {
    std::string d = "quad " + name;
    for (int value : {x, y, w, h}) {
        d.append(" ").append(std::to_string(value));
    }
    return d.append(" texture iface uv ").append(uv).append("\n");
}

namespace {

// The interface atlas ("Game\MainInterface.tga", interface texture 4) the dialog frames
// take their pictures from: the message frame, the number pad's frame, display and key
// panel, and a text field.
constexpr std::uint16_t kDemoAtlasSide = 256;
struct DemoAtlasRegion {
    int m_iX, m_iY, m_iW, m_iH;
    std::uint8_t m_aucFill[4];
    std::uint8_t m_aucBorder[4];
};
constexpr DemoAtlasRegion kDemoAtlasRegions[] = {
    {0, 0, 64, 64, {30, 34, 52, 235}, {170, 170, 200, 255}},  // message frame
    {64, 0, 64, 64, {36, 40, 60, 240}, {170, 170, 200, 255}}, // number pad frame
    {128, 0, 64, 32, {16, 18, 26, 255}, {90, 90, 110, 255}},  // number pad display
    {128, 32, 64, 32, {48, 52, 72, 255}, {90, 90, 110, 255}}, // number pad keys
    {0, 64, 64, 16, {12, 12, 18, 255}, {90, 90, 110, 255}},   // text field
    // The message frame's button looks: normal, pressed, mouse over (flat).
    {0, 96, 16, 8, {84, 88, 116, 255}, {84, 88, 116, 255}},
    {16, 96, 16, 8, {52, 54, 74, 255}, {52, 54, 74, 255}},
    {32, 96, 16, 8, {120, 126, 164, 255}, {120, 126, 164, 255}},
    // The new-item mark: a small red square.
    {192, 112, 8, 8, {255, 80, 60, 255}, {255, 80, 60, 255}},
    // The map marks, from row 160: the main character's arrow (a bar and its head, pointing
    // up) and its blink twin, NPC, link gate, party member, red and blue side.
    {6, 164, 4, 12, {255, 220, 40, 255}, {255, 220, 40, 255}},
    {2, 160, 12, 5, {255, 220, 40, 255}, {255, 220, 40, 255}},
    {62, 164, 4, 12, {255, 255, 255, 255}, {255, 255, 255, 255}},
    {58, 160, 12, 5, {255, 255, 255, 255}, {255, 255, 255, 255}},
    {16, 160, 8, 8, {60, 220, 90, 255}, {20, 60, 20, 255}},
    {24, 160, 8, 8, {80, 150, 255, 255}, {20, 30, 80, 255}},
    {32, 160, 8, 8, {60, 230, 230, 255}, {10, 60, 60, 255}},
    {40, 160, 8, 8, {230, 50, 40, 255}, {90, 10, 10, 255}},
    {48, 160, 8, 8, {60, 80, 240, 255}, {10, 10, 90, 255}},
    // The plus and minus buttons' looks (kDemoAtlasPlusV, kDemoAtlasMinusV): the message
    // frame's button colours with a light sign over them.
    {0, 176, 16, 8, {84, 88, 116, 255}, {84, 88, 116, 255}},
    {16, 176, 16, 8, {52, 54, 74, 255}, {52, 54, 74, 255}},
    {32, 176, 16, 8, {120, 126, 164, 255}, {120, 126, 164, 255}},
    {0, 184, 16, 8, {84, 88, 116, 255}, {84, 88, 116, 255}},
    {16, 184, 16, 8, {52, 54, 74, 255}, {52, 54, 74, 255}},
    {32, 184, 16, 8, {120, 126, 164, 255}, {120, 126, 164, 255}},
    {4, 179, 8, 2, {235, 235, 245, 255}, {235, 235, 245, 255}},
    {7, 177, 2, 6, {235, 235, 245, 255}, {235, 235, 245, 255}},
    {20, 179, 8, 2, {235, 235, 245, 255}, {235, 235, 245, 255}},
    {23, 177, 2, 6, {235, 235, 245, 255}, {235, 235, 245, 255}},
    {36, 179, 8, 2, {255, 255, 255, 255}, {255, 255, 255, 255}},
    {39, 177, 2, 6, {255, 255, 255, 255}, {255, 255, 255, 255}},
    {4, 187, 8, 2, {235, 235, 245, 255}, {235, 235, 245, 255}},
    {20, 187, 8, 2, {235, 235, 245, 255}, {235, 235, 245, 255}},
    {36, 187, 8, 2, {255, 255, 255, 255}, {255, 255, 255, 255}},
};

// The main menu bar's twelve buttons (DemoLayoutsSkill.cpp), 16 x 16 texels each from
// (0, kDemoMenuIconV) in the bar's order, their looks under the mouse 16 texels lower:
// system, mini house, actions, community, quests, skills, inventory, item mall, help,
// character, and the fold and unfold buttons.
constexpr int kDemoMenuIconV = 112;
constexpr IconSpec kDemoMenuIcons[12] = {
    {IconPicture::Gear, icon_colour::kSteel},      {IconPicture::House, icon_colour::kRed},
    {IconPicture::Hand, icon_colour::kSkin},       {IconPicture::TwoHeads, icon_colour::kBlue},
    {IconPicture::Letter, icon_colour::kRed},      {IconPicture::Book, icon_colour::kPurple},
    {IconPicture::Pouch, icon_colour::kLeather},   {IconPicture::Gift, icon_colour::kRed},
    {IconPicture::Question, icon_colour::kGold},   {IconPicture::Person, icon_colour::kGreen},
    {IconPicture::ChevronsRight, icon_colour::kSteel}, {IconPicture::ChevronsLeft, icon_colour::kSteel},
};

// Under the mouse a button lights up: its slot and its picture, a third of the way to white.
void PaintDemoMenuIcons(std::vector<std::uint8_t>& rgba, int side) {
    const auto lit = [](std::uint8_t channel) {
        return static_cast<std::uint8_t>(channel + (255 - channel) / 3);
    };
    for (int i = 0; i < 12; ++i) {
        IconPainter painter;
        DrawIconPicture(painter, kDemoMenuIcons[i]);
        painter.Paint(rgba, side, 16 * i, kDemoMenuIconV, 16, &kIconSlot);
        const DemoColour& tint = kDemoMenuIcons[i].m_kTint;
        IconPainter over;
        DrawIconPicture(over, {kDemoMenuIcons[i].m_ePicture, {lit(tint.r), lit(tint.g), lit(tint.b), tint.a}});
        over.Paint(rgba, side, 16 * i, kDemoMenuIconV + 16, 16, &kIconSlotLit);
    }
}

// The quest-news mark: an exclamation mark a player reads as "something new to take", gold
// with a dark edge so that it stands out on the notice's dark panel.
void PaintDemoQuestNewsMark(std::vector<std::uint8_t>& rgba, int side) {
    constexpr DemoColour kEdge{40, 28, 8, 255};
    IconPainter painter;
    painter.Rect(12, 3, 20, 21, kEdge).Rect(13.5f, 4.5f, 18.5f, 19.5f, icon_colour::kGold);
    painter.Disc(16, 26.5f, 4.5f, kEdge).Disc(16, 26.5f, 3, icon_colour::kGold);
    painter.Paint(rgba, side, kDemoAtlasQuestNewsX, kDemoAtlasQuestNewsY, 16, nullptr);
}

// The quest window's marks: each kind a picture of its own a player tells apart at a
// glance (a scroll, a star, a pickaxe, a gift, a sun, a key), the new-quest label a red
// flag and the auto-run button green chevrons, lit under the mouse.
void PaintDemoQuestMarks(std::vector<std::uint8_t>& rgba, int side) {
    using namespace icon_colour;
    constexpr DemoColour kSunYellow{250, 210, 60, 255};
    constexpr DemoColour kLitGreen{150, 230, 150, 255};
    const IconSpec marks[kQuestMarkCount] = {
        {IconPicture::Scroll, kPaper},    {IconPicture::Star, kPurple},
        {IconPicture::Pickaxe, kSteel},   {IconPicture::Gift, kRed},
        {IconPicture::Sun, kSunYellow},  {IconPicture::Key, kGold},
        {IconPicture::Flag, kRed},        {IconPicture::ChevronsRight, kGreen},
        {IconPicture::ChevronsRight, kLitGreen},
    };
    for (int i = 0; i < kQuestMarkCount; ++i) {
        IconPainter painter;
        DrawIconPicture(painter, marks[i]);
        painter.Paint(rgba, side, 16 * i, kDemoAtlasQuestMarksV, 16, nullptr);
    }
}

// A picture of `side` x `side` texels, transparent but for the regions (each with a
// 2-texel border).
std::vector<std::uint8_t> DemoRegionPicture(std::uint16_t side, const DemoAtlasRegion* pkRegions,
                                            std::size_t uiCount) {
    std::vector<std::uint8_t> rgba(std::size_t{side} * side * 4, 0);
    for (std::size_t r = 0; r < uiCount; ++r) {
        const DemoAtlasRegion& region = pkRegions[r];
        for (int y = region.m_iY; y < region.m_iY + region.m_iH; ++y) {
            for (int x = region.m_iX; x < region.m_iX + region.m_iW; ++x) {
                const bool border = x < region.m_iX + 2 || y < region.m_iY + 2 ||
                                    x >= region.m_iX + region.m_iW - 2 ||
                                    y >= region.m_iY + region.m_iH - 2;
                const std::uint8_t* colour = border ? region.m_aucBorder : region.m_aucFill;
                std::copy(colour, colour + 4, &rgba[(std::size_t(y) * side + std::size_t(x)) * 4]);
            }
        }
    }
    return rgba;
}

// The nine-part frame ("Common\FrameBox.tga", interface texture 1) of the self-sizing
// boxes and the candidate list: 32 x 32 with a 7-texel border.
std::vector<std::uint8_t> DemoFrameBoxPicture() {
    const DemoAtlasRegion kFrame[] = {{0, 0, 32, 32, {24, 26, 40, 230}, {150, 150, 190, 255}}};
    std::vector<std::uint8_t> rgba = DemoRegionPicture(32, kFrame, 1);
    // A second, darker ring inside the border so the cut at 7 texels shows.
    for (int i = 5; i < 27; ++i) {
        const std::pair<int, int> ring[] = {{i, 5}, {i, 26}, {5, i}, {26, i}};
        for (const std::pair<int, int>& texel : ring) {
            std::uint8_t* p = &rgba[(std::size_t(texel.second) * 32 + std::size_t(texel.first)) * 4];
            p[0] = 80, p[1] = 80, p[2] = 110, p[3] = 255;
        }
    }
    return rgba;
}

// The message box (six lines, the buttons of every style), the text-input window's field
// and the item slot of style 8.
std::string DemoMessageWinLayout() {
    std::string d = R"(root MessageWin
texture iface file "MainInterface.tga" size 256 256
texture theme color 120 140 220 40 size 8 8
texture slot color 20 20 28 255 size 8 8
paint slot 1 1 6 6 60 60 80 255
quad Panel01 0 0 320 150 texture iface uv 0 0 64 64
quad Theme 2 2 316 146 texture theme alpha
)";
    // The buttons' looks lie in the interface atlas, which the rename dialog puts on them.
    d += DemoNumberedButton(1, 120, 116, 80, 24, "iface", kDemoAtlasButtonV);
    d += DemoNumberedButton(2, 70, 116, 80, 24, "iface", kDemoAtlasButtonV);
    d += DemoNumberedButton(3, 170, 116, 80, 24, "iface", kDemoAtlasButtonV);
    d += DemoNumberedButton(4, 170, 116, 80, 24, "iface", kDemoAtlasButtonV);
    // The server menu's first answer of three (beside buttons 1 and 4).
    d += DemoNumberedButton(5, 20, 116, 80, 24, "iface", kDemoAtlasButtonV);
    for (int i = 0; i < 4; ++i) {
        d += DemoNumberedButton(6 + i, 10 + 76 * i, 116, 72, 24, "iface", kDemoAtlasButtonV);
    }
    d += R"(quad LotInput 60 60 200 20 texture iface uv 0 64 64 16
quad ItemSlot 143 44 34 34 texture slot
quad Text01 40 82 240 16
)";
    return d;
}

// The input box: a prompt, a text field and OK / Cancel.
std::string DemoAddFriendListLayout() {
    std::string d = R"(root AddFriendList
texture panel color 30 34 52 235 size 16 16
paint panel 0 0 16 2 170 170 200 255
paint panel 0 14 16 2 170 170 200 255
paint panel 0 0 2 16 170 170 200 255
paint panel 14 0 2 16 170 170 200 255
texture theme color 120 140 220 40 size 8 8
texture field color 12 12 18 255 size 8 8
quad Panel01 0 0 280 120 texture panel
quad Theme 2 2 276 116 texture theme alpha
quad TextBox 20 14 240 18
quad InputBox 40 44 190 18 texture field
)";
    d += kDemoButtonTexture;
    d += DemoNumberedButton(2, 50, 84, 80, 24);
    d += DemoNumberedButton(3, 150, 84, 80, 24);
    return d;
}

// The number pad: the display with its message lines and field, a key grid (7 8 9 M /
// 4 5 6 C / 1 2 3 + / 0 00 -) and OK / Cancel.
std::string DemoCalculatorLayout() {
    std::string d = R"(root Calculator
texture iface file "MainInterface.tga" size 256 256
quad Frame 0 0 200 276 texture iface uv 64 0 64 64
quad Panel01 10 10 180 66 texture iface uv 128 0 64 32
quad Panel02 10 80 180 146 texture iface uv 128 32 64 32
quad CalTex 14 12 172 36
quad CalNumInput 14 52 172 20
)";
    d += kDemoButtonTexture;
    const char* grid[4][4] = {{"CalNum07", "CalNum08", "CalNum09", "CalMax"},
                              {"CalNum04", "CalNum05", "CalNum06", "CalClear"},
                              {"CalNum01", "CalNum02", "CalNum03", "Plus"},
                              {"CalNum00", "CalNum000", "Minus", nullptr}};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const char* key = grid[row][column];
            if (!key) {
                continue;
            }
            const std::string name(key);
            const int x = 16 + 42 * column;
            const int y = 86 + 34 * row;
            if (name == "Plus" || name == "Minus") {
                d += DemoButton(name + "Nor", name + "Click", name + "Over", x, y, 40, 30);
            } else {
                d += DemoButton(name, name + "Click", name + "Over", x, y, 40, 30);
            }
        }
    }
    d += DemoButton("OkNor", "OkClick", "OkOver", 30, 240, 64, 24);
    d += DemoButton("CancelNor", "CancelClick", "CancelOver", 106, 240, 64, 24);
    return d;
}

// The two money dialogs: the frame, the caption and message places, the four coins (gem,
// gold, silver, copper from the left: each coin's picture with the dark field beside it,
// the field's node over that part) and OK / Cancel. The reward dialog has a second message
// place instead of the caption.
std::string DemoMoneyLayout(const char* root, bool reward) {
    std::string d = std::string("root ") + root + "\n";
    d += R"(texture iface file "MainInterface.tga" size 256 256
texture theme color 120 140 220 40 size 8 8
quad Plane01 0 0 300 190 texture iface uv 0 0 64 64
quad Theme 2 2 296 186 texture theme alpha
)";
    d += reward ? "quad TextBox01 14 12 272 20\nquad TextBox02 14 34 272 20\n"
                : "quad TextBox 14 12 272 20\nquad TextBox01 14 34 272 20\n";
    const struct {
        const char* m_pcCoin;
        const char* m_pcColour;
    } coins[] = {{"Gem", "120 200 255 255"},
                 {"Gold", "240 200 60 255"},
                 {"Silver", "200 200 210 255"},
                 {"Copper", "200 120 70 255"}};
    for (int i = 0; i < 4; ++i) {
        const std::string coin = coins[i].m_pcCoin;
        const std::string x = std::to_string(12 + 70 * i);
        const std::string fieldX = std::to_string(12 + 70 * i + 18);
        d += "texture coin" + coin + " color 12 12 18 255 size 32 8\n";
        d += "paint coin" + coin + " 0 0 7 8 " + coins[i].m_pcColour + "\n";
        // The coin alone (the painted part of its picture), so that the item tooltip's
        // money rows show a coin beside each figure.
        d += "quad My" + coin + "Btn " + x + " 80 14 14 texture coin" + coin + " uv 0 0 7 8\n";
        d += "quad My" + coin + "Input " + fieldX + " 74 44 20\n";
    }
    d += DemoButton("OKNor", "OKClick", "OKOver", 60, 150, 80, 24, "iface", kDemoAtlasButtonV);
    d += DemoButton("CancelNor", "CancelClick", "CancelOver", 160, 150, 80, 24, "iface",
                    kDemoAtlasButtonV);
    return d;
}

// The kingdom quest team board: its frame, the round text's place, ten digit pictures for
// the tens and the ones of each team and five round flags per team.
std::string DemoKDTeamScoreLayout() {
    std::string d = R"(root KDTeamScoreWin
texture iface file "MainInterface.tga" size 256 256
quad Frame 0 0 240 72 texture iface uv 64 0 64 64
quad Theme 4 4 232 16 texture iface uv 128 0 64 32
quad Panel00 4 22 232 46 texture iface uv 128 32 64 32
quad TextRound 70 4 100 16
)";
    const char* teams[2] = {"Red", "Blue"};
    for (int team = 0; team < 2; ++team) {
        const int left = team == 0 ? 12 : 176;
        for (int n = 0; n < 10; ++n) {
            d += "quad " + std::string(teams[team]) + "TenNum" + std::to_string(n) + " " +
                 std::to_string(left) + " 26 24 24 texture iface uv 128 0 16 16\n";
            d += "quad " + std::string(teams[team]) + "OneNum" + std::to_string(n) + " " +
                 std::to_string(left + 26) + " 26 24 24 texture iface uv 128 0 16 16\n";
        }
        for (int n = 0; n < 5; ++n) {
            d += "quad " + std::string(teams[team]) + "Flag0" + std::to_string(n) + " " +
                 std::to_string(left + 10 * n) + " 54 8 12 texture iface uv 128 32 8 8\n";
        }
    }
    return d;
}

// The game master's command panel: its frame, panel, title place, close button and four
// command buttons.
std::string DemoGMCommandLayout() {
    std::string d = R"(root GMCommand
texture iface file "MainInterface.tga" size 256 256
quad Frame 0 0 140 170 texture iface uv 0 0 64 64
quad Panel01 6 26 128 138 texture iface uv 128 32 64 32
quad WinTitle 8 6 100 16
)";
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 118, 6, 16, 16, "iface", kDemoAtlasButtonV);
    for (int i = 0; i < 4; ++i) {
        d += "quad Btn0" + std::to_string(i + 1) + "Nor 14 " + std::to_string(34 + 32 * i) +
             " 112 26 texture iface uv 0 " + std::to_string(kDemoAtlasButtonV) + " 16 8\n";
    }
    return d;
}

// The game master's prison window: the name, minutes and reason fields with their
// captions, the remark field and the imprison and change buttons.
std::string DemoGMArrestLayout() {
    std::string d = R"(root GMArrest
texture iface file "MainInterface.tga" size 256 256
quad Frame 0 0 300 270 texture iface uv 0 0 64 64
quad Panel01 8 28 284 196 texture iface uv 128 32 64 32
quad WinTitle 10 6 200 16
quad ID 16 38 80 16
quad InputID 100 36 170 18 texture iface uv 0 64 64 16
quad Time 16 62 80 16
quad InputTime 100 60 170 18 texture iface uv 0 64 64 16
quad Reason 16 86 80 16
quad InputReason 100 84 170 18 texture iface uv 0 64 64 16
quad Editor 16 110 268 106 texture iface uv 0 64 64 16
)";
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 276, 6, 16, 16, "iface", kDemoAtlasButtonV);
    for (const auto& [name, x] : {std::pair<const char*, int>{"Ok", 60}, {"Modif", 160}}) {
        d += std::string("quad ") + name + " " + std::to_string(x) +
             " 234 80 24 texture iface uv 0 " + std::to_string(kDemoAtlasButtonV) + " 16 8\n";
    }
    return d;
}

// The two guild dialogs: title, close button, confirm and cancel; the rename dialog's
// message line and name field, the propensity dialog's two radio buttons and three lines.
std::string DemoGuildDialogLayout(const char* root, bool rename) {
    std::string d = std::string("root ") + root + "\n";
    d += R"(texture iface file "MainInterface.tga" size 256 256
texture theme color 120 140 220 40 size 8 8
texture field color 12 12 18 255 size 8 8
quad Frame 0 0 300 180 texture iface uv 64 0 64 64
quad Panel01 4 24 292 150 texture iface uv 128 0 64 32
quad Panel02 14 34 272 96 texture iface uv 128 32 64 32
quad Theme 4 4 292 18 texture theme alpha
quad WinTitle 20 4 260 18
)";
    d += kDemoButtonTexture;
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 278, 5, 16, 16);
    d += DemoButton("Btn01Nor", "Btn01Click", "Btn01Over", 60, 142, 80, 24, "iface", kDemoAtlasButtonV);
    d += DemoButton("Btn02Nor", "Btn02Click", "Btn02Over", 160, 142, 80, 24, "iface", kDemoAtlasButtonV);
    if (rename) {
        d += R"(quad Text01 20 44 260 18
quad Panel03 50 84 200 18 texture field
)";
    } else {
        d += DemoButton("RadioBox01Nor", "RadioBox01Click", "RadioBox01Over", 30, 40, 16, 16);
        d += DemoButton("RadioBox02Nor", "RadioBox02Click", "RadioBox02Over", 160, 40, 16, 16);
        d += R"(quad Text01 20 64 260 18 texture field
quad Text02 20 86 260 18 texture field
quad Text03 20 108 260 18 texture field
)";
    }
    return d;
}

// The player store window: title, close button, the store's name and its field, twenty
// slots in four rows of five, the list and notice lines, the money line (a coin picture
// and a field for gem, gold, silver and copper) and the main and cancel buttons.
std::string DemoPrivateStoreLayout() {
    // Every picture lies in the interface atlas, which the window puts on its pieces.
    std::string d = R"(root PrivateStore
texture iface file "MainInterface.tga" size 256 256
texture theme color 120 140 220 40 size 8 8
quad Frame 0 0 300 336 texture iface uv 64 0 64 64
quad Theme 4 4 292 18 texture theme alpha
quad WinTitle 20 4 260 18
quad Panel01 8 26 284 264 texture iface uv 128 0 64 32
quad StoreName 16 34 84 18
quad StoreNameInput 100 32 180 18 texture iface uv 0 64 64 16
quad text01 16 58 268 16
quad IconSlot 36 76 228 160 texture iface uv 128 0 64 32
)";
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 278, 5, 16, 16, "iface", kDemoAtlasButtonV);
    for (int i = 0; i < 20; ++i) {
        char node[16];
        std::snprintf(node, sizeof(node), "Slot%03d", i + 1);
        d += std::string("quad ") + node + " " + std::to_string(42 + 44 * (i % 5)) + " " +
             std::to_string(80 + 39 * (i / 5)) + " 34 34 texture iface uv 128 32 64 32\n";
    }
    d += R"(quad text03 16 240 268 16
quad PriceMy 16 264 60 16
)";
    const char* coins[4] = {"Gem", "Gold", "Silver", "Copper"};
    for (int i = 0; i < 4; ++i) {
        const std::string x = std::to_string(80 + 52 * i);
        const std::string field = std::to_string(80 + 52 * i + 12);
        d += std::string("quad ") + coins[i] + "Btn01 " + x + " 266 10 10 texture iface uv 32 " +
             std::to_string(kDemoAtlasButtonV) + " 16 8\n";
        d += std::string("quad ") + coins[i] + "Input01 " + field + " 262 38 16 texture iface uv 0 64 64 16\n";
    }
    d += DemoButton("OkNor", "OkClick", "OkOver", 60, 300, 80, 24, "iface", kDemoAtlasButtonV);
    d += DemoButton("CancelNor", "CancelClick", "CancelOver", 160, 300, 80, 24, "iface", kDemoAtlasButtonV);
    return d;
}

// The loot windows: the claim roll (item slot, name, explanation, time gauge and two
// answers) and the question before a pick-up (item slot, explanation, two answers).
std::string DemoBelongDiceLayout(bool roll) {
    std::string d = std::string("root ") + (roll ? "BelongDiceMain" : "BelongDiceMsg") + "\n";
    d += R"(texture iface file "MainInterface.tga" size 256 256
texture theme color 120 140 220 40 size 8 8
texture slot color 20 20 28 255 size 8 8
paint slot 1 1 6 6 60 60 80 255
texture gauge color 230 180 60 255 size 8 8
texture gaugebox color 12 12 18 255 size 8 8
)";
    const int height = roll ? 156 : 140;
    d += "quad Panel01 0 0 300 " + std::to_string(height) + " texture iface uv 0 0 64 64\n";
    d += "quad Theme 2 2 296 " + std::to_string(height - 4) + " texture theme alpha\n";
    if (roll) {
        d += R"(quad InvItemSlot001 16 14 34 34 texture slot
quad TextBox01 58 20 226 20 texture iface uv 0 64 64 16
quad TextBox02 16 54 268 38
quad Fill_Skill_Panel 16 98 268 12 texture gaugebox
quad Fill_Skill 18 100 264 8 texture gauge
quad Fill_Skill_Start 18 100 4 8 texture gauge
quad Fill_Skill_End 278 100 4 8 texture gauge
)";
    } else {
        d += R"(quad InvItemSlot001 133 12 34 34 texture slot
quad TextBox 16 52 268 42
)";
    }
    const int buttonY = height - 36;
    d += DemoNumberedButton(2, 50, buttonY, 90, 24, "iface", kDemoAtlasButtonV);
    d += DemoNumberedButton(3, 160, buttonY, 90, 24, "iface", kDemoAtlasButtonV);
    return d;
}

// The kingdom-quest window: the level and all tabs, the four column titles over the quest
// list, the details list beside it, a scroll bar for each, join and cancel, the
// participant button and the clock. Every picture comes from the interface atlas (the
// window draws them all with its panel's picture).
std::string DemoKingdomQuestLayout() {
    constexpr const char* kFrameUv = "0 0 64 64";
    constexpr const char* kPanelUv = "64 0 64 64";
    constexpr const char* kDarkUv = "128 0 64 32";
    constexpr const char* kFieldUv = "0 64 64 16";
    std::string d = "root NPCKDQuest\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += DemoAtlasQuad("Frame", 0, 0, 684, 400, kFrameUv);
    d += DemoAtlasQuad("Panel01", 6, 24, 672, 370, kPanelUv);
    d += DemoAtlasQuad("Theme", 4, 4, 676, 18, kDarkUv);
    d += DemoAtlasQuad("IconSlot", 10, 5, 16, 16, kFieldUv);
    d += "quad WinTitle 30 5 600 18\n";
    d += DemoAtlasButton("Tab01", 14, 28, 80, 20);
    d += DemoAtlasButton("Tab02", 98, 28, 80, 20);
    const int titles[][2] = {{14, 144}, {160, 40}, {202, 100}, {304, 70}};
    for (int i = 0; i < 4; ++i) {
        d += DemoAtlasButton("Title0" + std::to_string(i + 1), titles[i][0], 50, titles[i][1], 18);
    }
    d += DemoAtlasQuad("SubText01", 14, 70, 360, 280, kDarkUv);
    d += DemoAtlasButton("ColumnBar", 14, 70, 360, 20);
    const int columns[][2] = {{18, 140}, {162, 36}, {204, 96}, {306, 66}};
    for (int i = 0; i < 4; ++i) {
        d += "quad Column0" + std::to_string(i + 1) + " " + std::to_string(columns[i][0]) + " 73 " +
             std::to_string(columns[i][1]) + " 14\n";
    }
    d += DemoAtlasQuad("SlideBar", 376, 70, 12, 280, kFieldUv);
    d += DemoAtlasButton("SlideBar_UpBtn", 376, 58, 12, 12);
    d += DemoAtlasButton("SlideBar_DnBtn", 376, 350, 12, 12);
    d += DemoAtlasQuad("SlideBar_SlideBtnMiddle", 376, 70, 12, 24, kPanelUv);
    d += DemoAtlasQuad("SubText02", 392, 50, 272, 300, kDarkUv);
    d += DemoAtlasQuad("ColumnBarNor01", 392, 50, 272, 18, kDarkUv);
    d += "quad Column05 396 52 190 14\nquad Column06 588 52 74 14\n";
    d += DemoAtlasQuad("SlideBar01", 666, 50, 10, 300, kFieldUv);
    for (const char* state : {"Nor", "Click", "Over"}) {
        d += DemoAtlasQuad(std::string("SlideBar_UpBtn") + state + "01", 666, 38, 10, 12, kPanelUv);
        d += DemoAtlasQuad(std::string("SlideBar_DnBtn") + state + "01", 666, 350, 10, 12, kPanelUv);
    }
    d += DemoAtlasButton("Ok", 14, 362, 96, 26);
    d += DemoAtlasQuad("OkDisable", 14, 362, 96, 26, kDarkUv);
    d += DemoAtlasQuad("CancelBtnNor", 116, 362, 96, 26, "0 96 16 8");
    d += DemoAtlasButton("PlayerListBtn", 392, 362, 120, 26);
    d += DemoAtlasQuad("panel02", 560, 362, 116, 26, kFieldUv);
    d += "quad Time 560 364 116 22\n";
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 660, 5, 16, 16, "iface", kDemoAtlasButtonV);
    return d;
}

// The kingdom-quest participant lists, laid over the right of the kingdom-quest window
// (their coordinates are the window's): the list without teams, and the two team lists
// (blue on the left, red on the right) with a join button and a mark for each team.
std::string DemoKQListLayout(bool teams) {
    constexpr const char* kPanelUv = "64 0 64 64";
    constexpr const char* kDarkUv = "128 0 64 32";
    constexpr const char* kFieldUv = "0 64 64 16";
    std::string d = std::string("root ") + (teams ? "NPCKDQuest_TeamSelect" : "NPCKDQuest_TeamNone") +
                    "\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    const int left = teams ? 200 : 388;
    d += DemoAtlasQuad("Panel03", left, 24, 680 - left, 370, kPanelUv);
    d += DemoButton("ClsNor01", "ClsClick01", "ClsOver01", 660, 28, 16, 16, "iface", kDemoAtlasButtonV);
    d += "quad JoinPlayerList " + std::to_string(left + 10) + " 28 250 16\n";
    // One list: its titles, box, row bar, three columns (level, class, name) and slide bar.
    const auto list = [&d](int x, int width, int title, const std::string& number,
                           const char* const (&columns)[3], const char* slider) {
        const int level = 32, klass = (width - level) / 3, name = width - level - klass;
        const int widths[3] = {level, klass, name};
        for (int i = 0, cx = x; i < 3; cx += widths[i] + 2, ++i) {
            char prefix[16];
            std::snprintf(prefix, sizeof(prefix), "Title%02d", title + i);
            d += DemoAtlasButton(prefix, cx, 66, widths[i], 18);
            d += "quad " + std::string(columns[i]) + " " + std::to_string(cx + 2) + " 90 " +
                 std::to_string(widths[i] - 2) + " 14\n";
        }
        d += DemoAtlasQuad(number == "03" ? "Object02" : "Object01", x, 88, width + 4, 236, kDarkUv);
        d += DemoButton("ColumnBarNor" + number, "ColumnBarClick" + number, "ColumnBarOver" + number, x, 88,
                        width + 4, 18, "iface", kDemoAtlasButtonV);
        const int bar = x + width + 6;
        d += DemoAtlasQuad("SlideBar" + number, bar, 88, 10, 236, kFieldUv);
        for (const char* state : {"Nor", "Click", "Over"}) {
            d += DemoAtlasQuad(std::string("SlideBar_UpBtn") + state + number, bar, 76, 10, 12, kPanelUv);
            d += DemoAtlasQuad(std::string("SlideBar_DnBtn") + state + number, bar, 324, 10, 12, kPanelUv);
        }
        d += DemoAtlasQuad(slider, bar, 88, 10, 24, kPanelUv);
    };
    const char* const first[3] = {"Column09", "Column07", "Column08"};
    if (teams) {
        const char* const second[3] = {"Column10", "Column11", "Column12"};
        list(212, 212, 5, "02", first, "SlideBar_SlideBtnMiddle");
        list(444, 212, 8, "03", second, "SlideBar_SlideBtnMiddle01");
        d += DemoAtlasButton("Blue", 212, 340, 100, 24);
        d += DemoAtlasButton("Red", 444, 340, 100, 24);
        d += DemoAtlasQuad("Blue_Select", 212, 46, 16, 16, "0 96 16 8");
        d += DemoAtlasQuad("Red_Select", 444, 46, 16, 16, "32 96 16 8");
    } else {
        list(398, 256, 5, "02", first, "SlideBar_SlideBtnMiddle");
    }
    d += DemoAtlasButton("Btn", 570, 364, 100, 24);
    return d;
}

// The vote window: who asks and against whom, the reason button with its pull-down of the
// four reasons, the reason box, the count-down and the two answer buttons.
std::string DemoKQVoteLayout() {
    std::string d = R"(root KQVote
texture iface file "MainInterface.tga" size 256 256
quad Frame 0 0 300 276 texture iface uv 0 0 64 64
quad Panel01 6 24 288 246 texture iface uv 64 0 64 64
quad Theme 4 4 292 18 texture iface uv 128 0 64 32
quad WinTitle 20 5 260 18
quad User 16 32 80 18 texture iface uv 128 32 64 32
quad Text01 100 32 184 18
quad TargetName 16 54 80 18 texture iface uv 128 32 64 32
quad Text02 100 54 184 18
quad Text04 16 102 268 84 texture iface uv 0 64 64 16
quad Text07 16 192 268 18
quad ReasonPulldown 100 96 164 80 texture iface uv 64 0 64 64
)";
    d += DemoAtlasButton("Reason", 100, 76, 164, 20);
    d += DemoAtlasButton("Reason01", 266, 76, 18, 20);
    for (int i = 0; i < 4; ++i) {
        d += DemoAtlasButton("Text_ReasonList0" + std::to_string(i + 1), 102, 98 + 19 * i, 160, 18);
    }
    d += DemoAtlasButton("Btn01", 40, 236, 100, 26);
    d += DemoAtlasButton("Btn02", 160, 236, 100, 26);
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 278, 5, 16, 16, "iface", kDemoAtlasButtonV);
    return d;
}

std::vector<DemoWindowLayout> DemoCommonLayouts() {
    return {
        {"ResMenu/Game/ItemCursor.nif", R"(root ItemCursor
texture frame color 0 0 0 0 size 32 32
paint frame 0 0 32 2 255 220 120 255
paint frame 0 30 32 2 255 220 120 255
paint frame 0 0 2 32 255 220 120 255
paint frame 30 0 2 32 255 220 120 255
quad ItemCurser 0 0 32 32 texture frame alpha
)"},
        {"ResMenu/Game/ItemPick.nif", R"(root ItemPick
texture click color 255 255 255 96 size 8 8
texture over color 255 240 160 64 size 8 8
quad ItemClick 0 0 32 32 texture click alpha
quad ItemOver 0 0 32 32 texture over alpha
)"},
        {"ResMenu/Game/IconMaterial.nif", R"(root IconMaterial
quad Plane01 0 0 32 32 alpha
)"},
        {"ResMenu/Game/MessageWin.nif", DemoMessageWinLayout()},
        {"ResMenu/Game/AddFriendList.nif", DemoAddFriendListLayout()},
        {"ResMenu/Game/Calculator.nif", DemoCalculatorLayout()},
        {"ResMenu/Game/KDTeamScoreWin.nif", DemoKDTeamScoreLayout()},
        {"ResMenu/Game/Money.nif", DemoMoneyLayout("Money", false)},
        {"ResMenu/Game/HolyPReward.nif", DemoMoneyLayout("HolyPReward", true)},
        {"ResMenu/Game/GMCommand.nif", DemoGMCommandLayout()},
        {"ResMenu/Game/GMArrest.nif", DemoGMArrestLayout()},
        {"ResMenu/Game/NPCKDQuest.nif", DemoKingdomQuestLayout()},
        {"ResMenu/Game/KQVote.nif", DemoKQVoteLayout()},
        {"ResMenu/Game/NPCKDQuest_TeamNone.nif", DemoKQListLayout(false)},
        {"ResMenu/Game/NPCKDQuest_TeamSelect.nif", DemoKQListLayout(true)},
        {"ResMenu/Game/GuildChangeName.nif", DemoGuildDialogLayout("GuildChangeName", true)},
        {"ResMenu/Game/GuildChangeAttribute.nif", DemoGuildDialogLayout("GuildChangeAttribute", false)},
        {"ResMenu/Game/PrivateStore.nif", DemoPrivateStoreLayout()},
        {"ResMenu/Game/BelongDiceMain.nif", DemoBelongDiceLayout(true)},
        {"ResMenu/Game/BelongDiceMsg.nif", DemoBelongDiceLayout(false)},
        // The mini house's mouse-control sign: the turning arrows either side of the
        // control-key sign, each in its normal and its pressed picture.
        {"ResMenu/Game/MyHomeMouseControl.nif", R"(root MyHomeMouseControl
texture arrow color 200 200 120 255 size 8 8
texture pressed color 250 230 90 255 size 8 8
texture ctrl color 120 160 220 255 size 8 8
texture ctrlon color 170 210 255 255 size 8 8
quad TurnL 0 4 12 16 texture arrow
quad TurnLClick 0 4 12 16 texture pressed
quad CtrlNor 14 0 24 24 texture ctrl
quad CtrlClick 14 0 24 24 texture ctrlon
quad TurnR 40 4 12 16 texture arrow
quad TurnRClick 40 4 12 16 texture pressed
)"},
    };
}

// Every window's layout: the dialogs' above, then each area's own.
std::vector<DemoWindowLayout> DemoWindowLayouts() {
    std::vector<DemoWindowLayout> layouts = DemoCommonLayouts();
    for (auto area : {DemoInventoryLayouts, DemoItemInfoLayouts, DemoQuickSlotLayouts,
                      DemoHudLayouts, DemoCharInfoLayouts, DemoSkillLayouts, DemoMapLayouts,
                      DemoSystemLayouts, DemoNpcDialogLayouts, DemoQuestLayouts,
                      DemoPartyLayouts, DemoFriendsLayouts, DemoShopLayouts, DemoTradeLayouts,
                      DemoGuildLayouts, DemoGuildNpcLayouts, DemoGuildWarLayouts,
                      DemoGuildAcademyLayouts, DemoGuildTournamentLayouts, DemoItemWorkLayouts,
                      DemoKingdomEventLayouts, DemoMiniHouseLayouts}) {
        for (DemoWindowLayout& layout : area()) {
            layouts.push_back(std::move(layout));
        }
    }
    // The card collection's windows.
    for (DemoWindowLayout& layout : DemoCollectLayouts()) {
        layouts.push_back(std::move(layout));
    }
    // The wedding's windows.
    for (DemoWindowLayout& layout : DemoWeddingLayouts()) {
        layouts.push_back(std::move(layout));
    }
    // The instance dungeon's level windows.
    for (DemoWindowLayout& layout : DemoIndunLayouts()) {
        layouts.push_back(std::move(layout));
    }
    // The repair dialog.
    for (DemoWindowLayout& layout : DemoRepairLayouts()) {
        layouts.push_back(std::move(layout));
    }
    // The mini house's furniture menu.
    for (DemoWindowLayout& layout : DemoHouseMenuLayouts()) {
        layouts.push_back(std::move(layout));
    }
    // The gamble house's windows.
    for (DemoWindowLayout& layout : DemoGambleLayouts()) {
        layouts.push_back(std::move(layout));
    }
    // The dice table's side windows.
    for (DemoWindowLayout& layout : DemoDiceWindowLayouts()) {
        layouts.push_back(std::move(layout));
    }
    return layouts;
}

} // namespace

std::string DemoQuestMarkUv(DemoQuestMark mark) {
    return std::to_string(16 * static_cast<int>(mark)) + " " + std::to_string(kDemoAtlasQuestMarksV) + " 16 16";
}

void BuildDemoWindowLayouts(DemoTables& tables) {
    for (const DemoWindowLayout& layout : DemoWindowLayouts()) {
        std::vector<std::uint8_t> bytes;
        std::string error;
        if (!WriteLayoutNif(layout.m_kDescription, bytes, error)) {
            // The descriptions are part of the program: a bad one is a bug to fix at once.
            std::fprintf(stderr, "demodata: %s: %s\n", layout.m_pcPath, error.c_str());
            std::abort();
        }
        tables.AddFile(layout.m_pcPath, std::move(bytes));
    }
    std::vector<std::uint8_t> atlas =
        DemoRegionPicture(kDemoAtlasSide, kDemoAtlasRegions, std::size(kDemoAtlasRegions));
    PaintDemoMenuIcons(atlas, kDemoAtlasSide);
    PaintDemoQuestNewsMark(atlas, kDemoAtlasSide);
    PaintDemoQuestMarks(atlas, kDemoAtlasSide);
    tables.AddFile("ResMenu/Game/MainInterface.tga", WriteTga32(kDemoAtlasSide, kDemoAtlasSide, atlas));
    tables.AddFile("ResMenu/Common/FrameBox.tga", WriteTga32(32, 32, DemoFrameBoxPicture()));
    tables.AddFile("ResMenu/Game/PartyFaces.tga", DemoPartyFacesPicture());
    // Interface textures 18 and 28 share the atlas's pictures: the layouts that name them
    // as themes draw from the same places.
    for (const char* path : {"ResMenu/Game/Maininterface_3.tga", "ResMenu/Game/MainInterface_10.tga"}) {
        tables.AddFile(path, WriteTga32(kDemoAtlasSide, kDemoAtlasSide, atlas));
    }
}
