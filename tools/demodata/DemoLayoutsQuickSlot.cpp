// The layouts of the quick-slot bars and the skill information panel.

#include "tools/demodata/DemoWindowLayouts.h"

#include <string>

namespace {

// One slot of a bar is 38 pixels along it: a 3-pixel edge, the 32-pixel icon room and a
// 3-pixel edge.
constexpr int kSlotPitch = 38;
constexpr int kPanelLength = 28;
constexpr int kBarDepth = 40;
constexpr int kSlots = 18;

// A quad showing the atlas region `uv` ("u v w h" in texels): the bar's pieces are
// pictures of the interface atlas, which the bar puts on them.
std::string AtlasPiece(const std::string& name, int x, int y, int w, int h, const char* uv) {
    return DemoQuad(name, x, y, w, h, std::string("texture iface uv ") + uv + " alpha");
}

// Regions of the interface atlas: a clear one, the frame, the field, the keys' panel and
// the three button looks.
constexpr const char* kClear = "200 200 8 8";
constexpr const char* kPanel = "64 0 64 64";
constexpr const char* kEdge = "0 64 4 16";
constexpr const char* kSlot = "128 32 64 32";
constexpr const char* kButton = "0 96 16 8";
constexpr const char* kButtonDown = "16 96 16 8";
constexpr const char* kButtonOver = "32 96 16 8";

// The nodes of one form of the bar: "01" lies along x, "02" along y. Positions are given
// along and across the bar and turned for the vertical form.
std::string DemoBarForm(bool vertical) {
    const std::string s = vertical ? "02" : "01";
    auto q = [&](const std::string& name, int along, int across, int length, int depth, const char* uv) {
        return vertical ? AtlasPiece(name, across, along, depth, length, uv) : AtlasPiece(name, along, across, length, depth, uv);
    };
    const int length = kPanelLength + kSlots * kSlotPitch + 34;
    std::string d;
    d += q("Frame" + s, 0, 0, length, kBarDepth, kClear);
    d += q("Panel" + s, 0, 0, kPanelLength, kBarDepth, kPanel);
    d += q("QSlot" + s + "_1", kPanelLength, 0, 3, kBarDepth, kEdge);
    d += q("QSlot" + s + "_2", kPanelLength + 3, 0, 32, kBarDepth, kSlot);
    d += q("QSlot" + s + "_3", kPanelLength + 35, 0, 3, kBarDepth, kEdge);
    d += q("PrePanelNor" + s, 4, 3, 20, 8, kButton);
    d += q("PageNum" + s, 4, 13, 20, 14, kEdge);
    d += q("NextPanelNor" + s, 4, 29, 20, 8, kButton);
    // The handle starts after slot 12; the two buttons beside it follow it.
    const int handle = kPanelLength + 12 * kSlotPitch;
    d += q("MovePanelBtn" + s, handle, 0, 6, kBarDepth, kButtonDown);
    d += q("MovePanel" + s, handle, 0, 6, kBarDepth, kButtonDown);
    d += q("SubPanelBtnNor" + s, handle + 8, 2, 16, 16, kButton);
    d += q("SubPanelBtnOver" + s, handle + 8, 2, 16, 16, kButtonOver);
    d += q("PanelTurnBtnNor" + s, handle + 8, 22, 16, 16, kButton);
    d += q("PanelTurnBtnOver" + s, handle + 8, 22, 16, 16, kButtonOver);
    return d;
}

std::string DemoQuickSlotLayout() {
    std::string d = "root QuickSlot\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += DemoBarForm(false);
    d += DemoBarForm(true);
    return d;
}

// A 3 x 5 dot picture of each character the labels use.
const char* Glyph(char c) {
    switch (c) {
    case '0': return "111101101101111";
    case '1': return "010110010010111";
    case '2': return "111001111100111";
    case '3': return "111001111001111";
    case '4': return "101101111001001";
    case '5': return "111100111001111";
    case '6': return "111100111101111";
    case '7': return "111001001001001";
    case '8': return "111101111101111";
    case '9': return "111101111001111";
    case '-': return "000000111000000";
    case '=': return "000111000111000";
    case 'S': return "111100111001111";
    case 'C': return "111100100100111";
    case 'A': return "010101111101101";
    case '+': return "000010111010000";
    default: return "000000000000000";
    }
}

// A label picture: the text in 2-pixel dots, light on clear, and its quad.
std::string Label(const std::string& name, const std::string& text) {
    const int w = 8 * static_cast<int>(text.size());
    std::string d = "texture t" + name + " color 0 0 0 0 size " + std::to_string(w) + " 12\n";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* dots = Glyph(text[i]);
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 3; ++col) {
                if (dots[row * 3 + col] == '1') {
                    d += "paint t" + name + " " + std::to_string(8 * static_cast<int>(i) + 1 + 2 * col) + " " +
                         std::to_string(1 + 2 * row) + " 2 2 240 230 170 255\n";
                }
            }
        }
    }
    d += "quad " + name + " 0 0 " + std::to_string(w) + " 12 texture t" + name + " alpha\n";
    return d;
}

// The key labels of the bars: the number keys by their key codes ("48" the key 0, "189"
// minus, "187" equals), the modifiers and the two empty labels.
std::string DemoMainNumberLayout() {
    std::string d = "root MainNumber\n";
    for (char c = '0'; c <= '9'; ++c) {
        d += Label(std::to_string(static_cast<int>(c)), std::string(1, c));
    }
    d += Label("189", "-");
    d += Label("187", "=");
    d += Label("ShiftPlus", "S+");
    d += Label("CtrlPlus", "C+");
    d += Label("AltPlus", "A+");
    d += "texture empty color 0 0 0 0 size 8 8\n";
    d += "quad SmallNumTrans01 0 0 8 12 texture empty alpha\n";
    d += "quad SmallNumTrans02 0 0 8 12 texture empty alpha\n";
    return d;
}

} // namespace

std::vector<DemoWindowLayout> DemoQuickSlotLayouts() {
    return {
        {"ResMenu/Game/QuickSlot.nif", DemoQuickSlotLayout()},
        {"ResMenu/Game/MainNumber.nif", DemoMainNumberLayout()},
    };
}
