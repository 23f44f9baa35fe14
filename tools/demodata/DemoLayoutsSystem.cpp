// The layouts of the system menu, the logout countdown (the message frame's), the option
// window's frame and its three pages, and the key remapping window. Frames and panels come
// from the interface atlas; the check boxes are small painted pictures of their own.

#include "tools/demodata/DemoWindowLayouts.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char* kSystemFrameUv = "0 0 64 64";
constexpr const char* kSystemPanelUv = "64 0 64 64";
constexpr const char* kSystemDarkUv = "128 0 64 32";
constexpr const char* kSystemFieldUv = "0 64 64 16";

// The check box pictures: an empty square and one with a green mark.
constexpr const char* kSystemCheckTextures = R"(texture check color 20 20 28 255 size 16 16
paint check 0 0 16 1 150 150 190 255
paint check 0 15 16 1 150 150 190 255
paint check 0 0 1 16 150 150 190 255
paint check 15 0 1 16 150 150 190 255
texture checked color 20 20 28 255 size 16 16
paint checked 0 0 16 1 150 150 190 255
paint checked 0 15 16 1 150 150 190 255
paint checked 0 0 1 16 150 150 190 255
paint checked 15 0 1 16 150 150 190 255
paint checked 4 4 8 8 120 230 120 255
texture theme color 120 140 220 40 size 8 8
)";

std::string SystemCheck(const std::string& normal, const std::string& clicked, int x, int y) {
    return DemoQuad(normal, x, y, 14, 14, "texture check") + DemoQuad(clicked, x, y, 14, 14, "texture checked");
}

std::string SystemNumbered(const char* format, int number) {
    char name[48];
    std::snprintf(name, sizeof(name), format, number);
    return name;
}

// A title bar, a close button and the frame.
std::string SystemFrame(const char* root, int w, int h) {
    std::string d = std::string("root ") + root + "\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += kSystemCheckTextures;
    d += DemoAtlasQuad("Frame", 0, 0, w, h, kSystemFrameUv);
    d += DemoQuad("Theme", 4, 4, w - 8, 18, "texture theme alpha");
    d += DemoQuad("WinTitle", 20, 5, w - 40, 16);
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", w - 22, 5, 16, 16, "iface", kDemoAtlasButtonV);
    return d;
}

// Nine buttons in a column under the title.
std::string DemoSystemWinLayout() {
    std::string d = SystemFrame("SystemWin", 200, 326);
    d += DemoAtlasQuad("Panel01", 6, 26, 188, 294, kSystemPanelUv);
    d += DemoAtlasQuad("Panel02", 14, 34, 172, 278, kSystemDarkUv);
    const char* const buttons[] = {"Help",       "Game",   "Graphic", "Sound", "KeyRemapping",
                                   "SelectChar", "Logout", "Quit",    "Cancel"};
    for (int i = 0; i < 9; ++i) {
        // The exits stand apart from the options, the cancel button apart from the exits.
        const int y = 40 + 29 * i + (i >= 5 ? 8 : 0) + (i >= 8 ? 8 : 0);
        d += DemoAtlasButton(buttons[i], 24, y, 152, 24);
    }
    return d;
}

// The option frame: title, two subtitles over the page, a note and the three buttons.
std::string DemoOptionCommonLayout() {
    std::string d = SystemFrame("Option_common", 360, 470);
    d += DemoAtlasQuad("Panel01", 6, 26, 348, 400, kSystemPanelUv);
    d += DemoAtlasQuad("Panel02", 6, 428, 348, 36, kSystemDarkUv);
    d += DemoQuad("SubTitle01", 20, 30, 150, 16);
    d += DemoQuad("SubTitle02", 190, 30, 150, 16);
    d += DemoQuad("Text01", 14, 404, 332, 16);
    d += DemoAtlasButton("Ok", 20, 434, 96, 24);
    d += DemoAtlasButton("Creat", 132, 434, 96, 24);
    d += DemoAtlasButton("Quit", 244, 434, 96, 24);
    return d;
}

// The pages stand 15 pixels left of the frame's corner: their nodes are 15 to the right.
constexpr int kPageX = 15;

std::string OptionPage(const char* root, const char* panel) {
    std::string d = std::string("root ") + root + "\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += kSystemCheckTextures;
    d += DemoAtlasQuad(panel, kPageX + 14, 50, 332, 350, kSystemDarkUv);
    d += DemoAtlasQuad("MovingPoint", 0, 0, 8, 14, kSystemPanelUv);
    return d;
}

// A labelled bar: the label, then the track between its two step buttons.
std::string OptionBar(const std::string& label, const std::string& bar, int y) {
    std::string d = DemoQuad(label, kPageX + 24, y, 120, 16);
    d += DemoAtlasButton(bar + "Low", kPageX + 150, y + 1, 14, 14);
    d += DemoAtlasQuad(bar, kPageX + 168, y + 3, 140, 10, kSystemFieldUv);
    d += DemoAtlasButton(bar + "High", kPageX + 312, y + 1, 14, 14);
    return d;
}

std::string DemoOptionSoundLayout() {
    std::string d = OptionPage("Option_Sound", "Panel_Sound");
    const char* const bars[] = {"ToSdOpt", "BaGdOpt", "EfSdOpt", "EnEfOpt"};
    for (int i = 0; i < 4; ++i) {
        d += OptionBar(bars[i], std::string(bars[i]) + "Bar", 66 + 30 * i);
    }
    return d;
}

std::string DemoOptionGraphicLayout() {
    std::string d = OptionPage("Option_Graphic", "Panel_Graphic");
    d += OptionBar("LongGround", "LongGroundBar", 60);
    d += OptionBar("LongObject", "LongObjectBar", 86);
    d += OptionBar("ChrShadow", "ChrShadowBar", 112);
    d += DemoQuad("Resolution", kPageX + 24, 142, 120, 16);
    d += DemoAtlasButton("Resolution", kPageX + 168, 140, 140, 20);
    // The checks with their labels; the popup menus' check entries take the outline's
    // pictures as well.
    const struct {
        const char* label;
        const char* normal;
        const char* clicked;
    } checks[] = {{"ChrOline", "ChrOlineChNor", "ChrOlineChClick"},
                  {"WindowMod", "WindowModNor", "WindowModClick"},
                  {"MultiSample", "MultiSampleNor", "MultiSampleClick"},
                  {"GlowEffect", "GlowEffectNor", "GlowEffectClick"},
                  {"CameraShake", "CameraShakeNor", "CameraShaketClick"},
                  {"ChrAura", "ChrAuraNor", "ChrAuraClick"}};
    for (int i = 0; i < 6; ++i) {
        const int x = kPageX + 24 + (i % 2) * 156;
        const int y = 172 + (i / 2) * 26;
        d += SystemCheck(checks[i].normal, checks[i].clicked, x, y + 1);
        d += DemoQuad(checks[i].label, x + 20, y, 130, 16);
    }
    d += DemoQuad("HideUITitle", kPageX + 24, 256, 300, 16);
    d += SystemCheck("HideUINor", "HideUIClick", kPageX + 24, 281);
    d += DemoQuad("HideUI", kPageX + 44, 280, 280, 16);
    return d;
}

std::string DemoOptionSystemLayout() {
    std::string d = OptionPage("Option_System", "Panel_System");
    const struct {
        const char* label;
        const char* check;
    } rows[] = {{"MyChrName", "MyNmCh"},         {"OtChrName", "OtNmCh"},
                {"NpcName", "NPCNmCh"},          {"MonName", "MonNmCh"},
                {"ItName", "ItNmCh"},            {"HpName", "HPNmCh"},
                {"SpName", "SPNmCh"},            {"InterfaceName", "InterfaceNmCh"},
                {"SpeechName", "SpeechNmCh"},    {"InterfacePosName", "InterfacePosCh"},
                {"ChattingHideName", "ChattingHideCh"}, {"WisRej", "WisRejCh"},
                {"TrdRej", "TrdRejCh"},          {"ParRej", "ParRejCh"},
                {"AgRej", "AgRejCh"},            {"SystemMsgRej", "SystemMsgCh"},
                {"OKMsgBoxRej", "OKMsgBoxCh"},   {"ChatInputRej", "ChatInputCh"},
                {"NamePanel3D", "NamePanel3D"},  {"GameTipOn", "GameTipOnCh"},
                {"PlayGuideOn", "PlayGuideOnCh"}, {"InvAutoStack", "InvAutoStackCh"}};
    for (int i = 0; i < 22; ++i) {
        // Two columns of eleven.
        const int x = kPageX + 24 + (i / 11) * 164;
        const int y = 58 + (i % 11) * 30;
        const std::string check = rows[i].check;
        d += SystemCheck(check + "Nor", check + "Click", x, y + 1);
        d += DemoQuad(rows[i].label, x + 20, y, 136, 16);
    }
    return d;
}

// Three tabs over two columns of twelve slots (name, then key), the page buttons and
// the apply, default and cancel buttons.
std::string DemoKeyRemappingLayout() {
    std::string d = SystemFrame("KeyRemappingWin", 520, 470);
    d += DemoAtlasQuad("Panel01", 6, 26, 508, 438, kSystemPanelUv);
    d += DemoAtlasQuad("Panel02", 14, 60, 492, 350, kSystemDarkUv);
    d += DemoQuad("Plane", 14, 60, 492, 2);
    for (int i = 1; i <= 3; ++i) {
        const int x = 14 + 100 * (i - 1);
        d += DemoAtlasQuad(SystemNumbered("Tab%02d_Off", i), x, 32, 96, 24, kSystemDarkUv);
        d += DemoAtlasQuad(SystemNumbered("Tab%02d_On", i), x, 32, 96, 24, kSystemFieldUv);
    }
    for (int i = 1; i <= 24; ++i) {
        const int x = 20 + ((i - 1) / 12) * 244;
        const int y = 68 + ((i - 1) % 12) * 28;
        d += DemoAtlasQuad(SystemNumbered("SlotBox%02d", i), x, y, 128, 24, kSystemPanelUv);
        d += DemoAtlasQuad(SystemNumbered("SlotMap%02d", i), x + 132, y, 100, 24, kSystemFieldUv);
        d += DemoAtlasQuad(SystemNumbered("SlotMap%02dOver", i), x + 132, y, 100, 24, kSystemDarkUv);
    }
    d += DemoAtlasButton("PrePage", 200, 414, 50, 20);
    d += DemoAtlasButton("NextPage", 270, 414, 50, 20);
    d += DemoButton("ApplyNor", "ApplyOver", "ApplyClick", 120, 438, 90, 24, "iface", kDemoAtlasButtonV);
    d += DemoButton("DefaultNor", "DefaultOver", "DefaultClick", 216, 438, 90, 24, "iface", kDemoAtlasButtonV);
    d += DemoButton("CancelNor", "CancelOver", "CancelClick", 312, 438, 90, 24, "iface", kDemoAtlasButtonV);
    return d;
}

} // namespace

std::vector<DemoWindowLayout> DemoSystemLayouts() {
    return {
        {"ResMenu/Game/SystemWin.nif", DemoSystemWinLayout()},
        {"ResMenu/Game/Option_common.nif", DemoOptionCommonLayout()},
        {"ResMenu/Game/Option_Sound.nif", DemoOptionSoundLayout()},
        {"ResMenu/Game/Option_Graphic.nif", DemoOptionGraphicLayout()},
        {"ResMenu/Game/Option_System.nif", DemoOptionSystemLayout()},
        {"ResMenu/Game/KeyRemappingWin.nif", DemoKeyRemappingLayout()},
    };
}
