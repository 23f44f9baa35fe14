// The layouts of the gamble house's windows: the slot machine and its folded button, the
// money window with its folded button, the balance card and the coin exchange.

#include "tools/demodata/DemoWindowLayouts.h"

#include <cstdio>
#include <string>

namespace {

const char* const kGambleTextures = R"(texture iface file "MainInterface.tga" size 256 256
texture slotbtn file "GB_SlotButtons.tga" size 256 240
texture theme color 170 140 60 60 size 8 8
texture panel color 34 28 40 225 size 8 8
texture field color 12 10 16 255 size 8 8
texture lamp color 70 60 40 255 size 8 8
texture lit color 255 220 60 200 size 8 8
texture frameLit color 255 220 60 0 size 16 16
paint frameLit 0 0 16 3 255 220 60 230
paint frameLit 0 13 16 3 255 220 60 230
paint frameLit 0 0 3 16 255 220 60 230
paint frameLit 13 0 3 16 255 220 60 230
texture pip color 255 200 80 255 size 8 8
texture coins color 0 0 0 0 size 24 8
paint coins 0 0 8 8 196 120 60 255
paint coins 8 0 8 8 200 204 214 255
paint coins 16 0 8 8 240 200 40 255
texture buttons color 0 0 0 0 size 64 16
paint buttons 0 0 16 16 90 70 130 255
paint buttons 16 0 16 16 150 120 200 255
paint buttons 32 0 16 16 120 96 170 255
paint buttons 48 0 16 16 60 60 64 255
)";

// The head every gamble-house window shares: frame, theme strip, title and close button.
std::string GambleHead(const char* root, int width, int height, const char* close = "Cls") {
    std::string d = std::string("root ") + root + "\n" + kGambleTextures;
    d += DemoQuad("Frame", 0, 0, width, height, "texture iface uv 64 0 64 64");
    d += DemoQuad("Theme", 4, 4, width - 8, 18, "texture theme alpha");
    d += DemoQuad("WinTitle", 12, 5, width - 60, 16);
    const std::string prefix(close);
    d += DemoButton(prefix + "Nor", prefix + "Click", prefix + "Over", width - 22, 5, 16, 16, "iface",
                    kDemoAtlasButtonV);
    return d;
}

// A button of four looks (normal, pressed, over, disabled) from row `row` of the captioned
// button picture (DemoGambleHouse.cpp: BetOne, BetEight, CancelOneBet, Reset, Spin, Stop,
// Change).
std::string GambleButton(const std::string& prefix, int x, int y, int w, int h, int row, const char* states = "") {
    return "button " + prefix + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
           std::to_string(h) + " texture slotbtn uv 0 " + std::to_string(row * 24) + " 64 24 alpha" + states + "\n";
}

// The pay table's kinds of win, 24 x 24 each side by side: a dark board of 3 x 3 cells
// with the lines of the kind drawn across it: one row, two rows, three rows, all eight
// lines, the centre cell, and every cell gold for the jackpot.
std::string SlotLegendTexture() {
    std::string d = "texture legend color 30 24 36 255 size 144 24\n";
    const auto paint = [&d](int x, int y, int w, int h, const char* rgba) {
        d += "paint legend " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
             std::to_string(h) + " " + rgba + "\n";
    };
    const char* const cell = "80 70 60 255";
    const char* const line = "255 220 60 255";
    for (int kind = 0; kind < 6; ++kind) {
        const int x0 = 24 * kind;
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                paint(x0 + 2 + 7 * column, 2 + 7 * row, 6, 6, kind == 5 ? line : cell);
            }
        }
        const int rows = kind < 3 ? kind + 1 : kind == 3 ? 3 : 0;
        for (int r = 0; r < rows; ++r) {
            paint(x0 + 1, 4 + 7 * r, 22, 2, line);
        }
        if (kind == 3) {
            for (int c = 0; c < 3; ++c) {
                paint(x0 + 4 + 7 * c, 1, 2, 22, line);
            }
            for (int k = 0; k < 20; k += 2) {
                paint(x0 + 2 + k, 2 + k, 2, 2, line);
                paint(x0 + 20 - k, 2 + k, 2, 2, line);
            }
        }
        if (kind == 4) {
            paint(x0 + 9, 9, 6, 6, line);
        }
    }
    return d;
}

// The machine: a 3 x 3 board of cells with their highlights, the eight line lamps (rows on
// the left, columns above, the diagonals at the corners), the 32 bet pips under the board,
// the pay table on the right and the six command buttons at the bottom.
std::string SlotMachineLayout() {
    constexpr int kW = 640;
    constexpr int kH = 430;
    std::string d = std::string("root GB_SlotMachineMain\n") + kGambleTextures;
    d += DemoQuad("Frame", 0, 0, kW, kH, "texture iface uv 64 0 64 64");
    d += DemoQuad("Panel01", 8, 26, kW - 16, kH - 34, "texture panel alpha");
    d += DemoQuad("Title01", 12, 5, 240, 16);
    d += DemoQuad("Title02", 260, 5, 200, 16);
    // The hall of fame, the help and the exit captioned beside the pay table's kinds (rows
    // 7-9 of the button picture); the folding and the close buttons in the title bar.
    const auto command = [](const char* prefix, int x, int y, int row) {
        return std::string("button ") + prefix + " " + std::to_string(x) + " " + std::to_string(y) +
               " 80 24 texture slotbtn uv 0 " + std::to_string(row * 24) + " 80 24 alpha states Nor Click Over\n";
    };
    d += DemoButton("MinNor", "MinClick", "MinOver", kW - 41, 5, 16, 16, "iface", kDemoAtlasMinusV);
    d += command("Ranking", 440, 72, 7);
    d += command("Help", 530, 72, 8);
    d += DemoButton("CloseNor", "CloseClick", "CloseOver", kW - 22, 5, 16, 16, "iface", kDemoAtlasButtonV);
    d += command("Exit", 530, 102, 9);
    // The board.
    constexpr int kBoardX = 96;
    constexpr int kBoardY = 64;
    constexpr int kCell = 80;
    constexpr int kStep = 86;
    d += DemoQuad("BaseSlot", kBoardX - 8, kBoardY - 8, 3 * kStep + 10, 3 * kStep + 10, "texture field");
    d += "repeat 9 columns 3 step 86 86 first 1\n" + DemoQuad("Slot%02d", kBoardX, kBoardY, kCell, kCell);
    d += "repeat 9 columns 3 step 86 86 first 1\n" +
         DemoQuad("SlotHighLight%02d", kBoardX - 3, kBoardY - 3, kCell + 6, kCell + 6, "texture frameLit alpha");
    // The lamps: rows 1, 8, 3 on the left; columns 2, 7, 4 above; diagonals 6 and 5.
    const struct {
        int m_iLine;
        int m_iX;
        int m_iY;
    } lamps[] = {
        {1, kBoardX - 30, kBoardY + 32},           {8, kBoardX - 30, kBoardY + 32 + kStep},
        {3, kBoardX - 30, kBoardY + 32 + 2 * kStep}, {2, kBoardX + 32, kBoardY - 30},
        {7, kBoardX + 32 + kStep, kBoardY - 30},   {4, kBoardX + 32 + 2 * kStep, kBoardY - 30},
        {6, kBoardX - 30, kBoardY - 30},           {5, kBoardX + 3 * kStep + 8, kBoardY - 30},
    };
    for (const auto& lamp : lamps) {
        char name[32];
        std::snprintf(name, sizeof(name), "LineDarkLight%02d", lamp.m_iLine);
        d += DemoQuad(name, lamp.m_iX, lamp.m_iY, 18, 18, "texture lamp");
        std::snprintf(name, sizeof(name), "LineHighLight%02d", lamp.m_iLine);
        d += DemoQuad(name, lamp.m_iX, lamp.m_iY, 18, 18, "texture lit alpha");
    }
    // The 32 bet pips.
    d += "repeat 32 step 8 0 first 1\n" + DemoQuad("Bet%02d", kBoardX, kBoardY + 3 * kStep + 8, 6, 10, "texture pip");
    // The pay table: the kinds of win with their tooltips, each a small board of the lines
    // it takes, and the amounts by bet unit (500, 100 and 10 from the top), the coin of the
    // machine's own unit beside its row.
    d += SlotLegendTexture();
    const char* symbols[] = {"Button1", "Button2", "Button3", "ButtonAll", "ButtonCenter", "ButtonJackpot"};
    for (int i = 0; i < 6; ++i) {
        d += DemoQuad(symbols[i], 400, 40 + 30 * i, 24, 24, "texture legend uv " + std::to_string(24 * i) + " 0 24 24");
    }
    d += DemoQuad("Coin", 440, 230, 180, 82, "texture field");
    d += "repeat 3 columns 1 step 0 26 first 1\n" + DemoQuad("Coin%02d", 470, 236, 140, 20);
    d += DemoQuad("Cooper", 444, 290, 16, 16, "texture coins uv 0 0 8 8");
    d += DemoQuad("Silver", 444, 264, 16, 16, "texture coins uv 8 0 8 8");
    d += DemoQuad("Gold", 444, 238, 16, 16, "texture coins uv 16 0 8 8");
    // The three coin displays: the player's coins (12 digits), the stake and the win.
    d += "repeat 12 step 14 0 first 1\n" + DemoQuad("MyMoney%02d", 440, 40, 12, 18, "texture field");
    d += "repeat 7 step 14 0 first 1\n" + DemoQuad("BetCoin%02d", 454, 330, 12, 18, "texture field");
    d += DemoQuad("BetCoin08", 440, 330, 12, 18, "texture field");
    d += "repeat 7 step 14 0 first 1\n" + DemoQuad("ShareCoin%02d", 454, 354, 12, 18, "texture field");
    d += DemoQuad("ShareCoin08", 440, 354, 12, 18, "texture field");
    // The command buttons.
    const char* buttons[] = {"BetOne", "BetEight", "CancelOneBet", "Reset", "Spin", "Stop"};
    for (int i = 0; i < 6; ++i) {
        d += GambleButton(buttons[i], 20 + 68 * i, kH - 44, 64, 24, i);
    }
    return d;
}

std::string SlotMachineMinLayout() {
    std::string d = std::string("root SlotMachineMinimised\n") + kGambleTextures;
    d += "texture folded file \"GB_FoldedButtons.tga\" size 144 88\n";
    d += "button GB_SlotMachineMin 0 0 48 48 texture folded uv 0 0 48 48 alpha states \"\"\n";
    return d;
}

// The money window and the balance card: the two balances under their labels.
std::string BalanceLayout(const char* root, bool leaveButton) {
    std::string d = GambleHead(root, 240, leaveButton ? 150 : 118);
    d += DemoQuad("Panel01", 8, 26, 224, 84, "texture panel alpha");
    d += DemoQuad("Text01", 14, 32, 90, 18);
    d += DemoQuad("Text03", 104, 32, 88, 18, "texture field");
    d += DemoQuad("TextCoin01", 194, 32, 34, 18);
    d += DemoQuad("Text02", 14, 62, 90, 18);
    d += DemoQuad("Text04", 104, 62, 88, 18, "texture field");
    d += DemoQuad("TextCoin02", 194, 62, 34, 18);
    if (leaveButton) {
        d += DemoButton("BtnNor", "BtnClick", "BtnOver", 60, 116, 120, 24, "iface", kDemoAtlasButtonV);
    }
    return d;
}

std::string MoneyInfoMinLayout() {
    std::string d = std::string("root GB_MoneyInfoMin\n") + kGambleTextures;
    d += "texture folded file \"GB_FoldedButtons.tga\" size 144 88\n";
    d += "button Minimum 0 0 40 40 texture folded uv 0 48 40 40 alpha states Nor Click Over\n";
    return d;
}

// The exchange: the two tabs, the balance, the amount box, the preview in gem, gold,
// silver and copper, and Change.
std::string ChangeCoinLayout() {
    std::string d = GambleHead("GB_ChangeCoin", 320, 250);
    // The panel carries the marks of the four money parts left of their fields, at a quarter
    // of its size (the data stays within its size budget): 3 x 3 texels, 12 x 12 pixels.
    d += "texture xpanel color 34 28 40 225 size 76 48\n";
    const char* marks[] = {"170 90 220 255", "240 200 60 255", "200 200 210 255", "200 120 60 255"};
    for (int i = 0; i < 4; ++i) {
        d += "paint xpanel " + std::to_string(2 + 18 * i) + " 23 3 3 " + marks[i] + "\n";
    }
    d += DemoQuad("Panel01", 8, 52, 304, 190, "texture xpanel alpha");
    d += DemoQuad("CoinChangeOff", 10, 26, 120, 24, "texture buttons uv 0 0 16 16");
    d += DemoQuad("CoinChangeOn", 10, 26, 120, 24, "texture buttons uv 16 0 16 16");
    d += DemoQuad("MoneyChangeOff", 134, 26, 120, 24, "texture buttons uv 0 0 16 16");
    d += DemoQuad("MoneyChangeOn", 134, 26, 120, 24, "texture buttons uv 16 0 16 16");
    d += DemoQuad("Text01", 16, 60, 110, 18);
    d += DemoQuad("Text04", 130, 60, 130, 18, "texture field");
    d += DemoQuad("TextCoin01", 264, 60, 40, 18);
    d += DemoQuad("Text02", 16, 88, 110, 18);
    d += DemoQuad("Text05", 130, 88, 130, 18, "texture field");
    d += DemoQuad("TextCoin02", 264, 88, 40, 18);
    d += DemoQuad("Text03", 16, 116, 288, 18);
    const char* money[] = {"GemInput", "GoldInput", "SilverInput", "CopperInput"};
    for (int i = 0; i < 4; ++i) {
        d += DemoQuad(money[i], 32 + 72 * i, 140, 50, 18, "texture field");
    }
    d += DemoQuad("Text06", 16, 166, 288, 36);
    d += GambleButton("ChangeBtn", 128, 212, 64, 24, 6, " states Nor Click Over Off");
    return d;
}

} // namespace

std::vector<DemoWindowLayout> DemoGambleLayouts() {
    std::string card = BalanceLayout("GB_MoneyCard", false);
    return {
        {"ResMenu/Game/GB_SlotMachineMain.nif", SlotMachineLayout()},
        {"ResMenu/Game/GB_SlotMachineMin.nif", SlotMachineMinLayout()},
        {"ResMenu/Game/GB_MoneyInfoMax.nif", BalanceLayout("GB_MoneyInfoMax", true)},
        {"ResMenu/Game/GB_MoneyInfoMin.nif", MoneyInfoMinLayout()},
        {"ResMenu/Game/GB_MoneyCard.nif", card},
        {"ResMenu/Game/GB_ChangeCoin.nif", ChangeCoinLayout()},
    };
}
