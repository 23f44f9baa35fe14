// The layouts of the guild war board and the guild notice editor.

#include "tools/demodata/DemoWindowLayouts.h"

namespace {

constexpr const char* kWarFrameUv = "0 0 64 64";
constexpr const char* kWarPanelUv = "64 0 64 64";
constexpr const char* kWarDarkUv = "128 0 64 32";
constexpr const char* kWarFieldUv = "0 64 64 16";

// A list box of the board: the row frames, the columns side by side (one header button
// each above the box, `title` numbered from `firstTitle`), and the scroll bar at its right
// whose track is `track` and whose step buttons are "<up|dn>" + state.
std::string DemoWarList(const std::string& box, const std::string& rowSuffix, const std::vector<int>& widths,
                        int firstColumn, const std::string& track, const std::string& up, const std::string& dn,
                        int x, int y, int w, int h) {
    std::string d;
    int cx = x + 2;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const int number = firstColumn + static_cast<int>(i);
        const std::string two = DemoTwoDigits(number);
        d += DemoAtlasButton("Title" + two, cx, y - 18, widths[i], 16);
        cx += widths[i];
    }
    d += DemoAtlasQuad(box, x, y, w, h, kWarDarkUv);
    d += DemoAtlasQuad("ColumnBarNor" + rowSuffix, x, y, w - 14, 16, kWarDarkUv);
    d += DemoAtlasQuad("ColumnBarClick" + rowSuffix, x, y, w - 14, 16, kWarFieldUv);
    d += DemoAtlasQuad("ColumnBarOver" + rowSuffix, x, y, w - 14, 16, kWarPanelUv);
    cx = x + 2;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const int number = firstColumn + static_cast<int>(i);
        const std::string two = DemoTwoDigits(number);
        d += DemoQuad("Column" + two, cx, y + 1, widths[i], 14);
        cx += widths[i];
    }
    d += DemoAtlasQuad(track, x + w - 12, y + 12, 12, h - 24, kWarFieldUv);
    for (const char* state : {"Nor", "Click", "Over"}) {
        d += DemoAtlasQuad(up + state, x + w - 12, y, 12, 12, kWarPanelUv);
        d += DemoAtlasQuad(dn + state, x + w - 12, y + h - 12, 12, 12, kWarPanelUv);
    }
    return d;
}

// The war board: the wars above (six columns), the guilds below (five columns), the search
// line, the refresh and declare buttons.
std::string DemoGuildWarMenuLayout() {
    std::string d = "root GuildWarMenu\ntexture iface file \"MainInterface.tga\" size 256 256\n"
                    "texture theme color 120 140 220 40 size 8 8\n";
    d += DemoAtlasQuad("Frame", 0, 0, 520, 470, kWarFrameUv);
    d += DemoAtlasQuad("Panel01", 6, 22, 508, 442, kWarPanelUv);
    d += DemoQuad("Theme", 4, 4, 512, 18, "texture theme alpha");
    d += DemoQuad("WinTitle", 12, 3, 300, 16);
    d += DemoAtlasButton("HelpLink", 420, 4, 70, 15);
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 498, 3, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoAtlasQuad("IconSlot", 12, 26, 16, 16, kWarFieldUv);
    d += DemoQuad("GuildWarList", 32, 26, 220, 16);
    d += DemoWarList("Text01", "", {40, 100, 130, 66, 66, 78}, 1, "SlideBar", "SlideBar_UpBtn", "SlideBar_DnBtn", 12,
                     64, 496, 130);
    d += DemoQuad("GuildList", 32, 200, 220, 16);
    d += DemoWarList("Text02", "01", {40, 130, 130, 100, 80}, 7, "SlideBar01", "SlideBar01_UpBtn",
                     "SlideBar01_DnBtn", 12, 238, 496, 170);
    d += DemoAtlasQuad("SlideBar_SlideBtnMiddle", 0, 0, 12, 24, kWarPanelUv);
    d += DemoQuad("Text03", 12, 418, 64, 18);
    d += DemoAtlasQuad("Search_Input", 80, 418, 150, 18, kWarFieldUv);
    d += DemoAtlasButton("SearchBtn", 236, 416, 64, 22);
    d += DemoAtlasButton("Btn01", 306, 416, 90, 22);
    d += DemoAtlasButton("GuildWarApply", 408, 416, 100, 22);
    return d;
}

// The notice editor: the many-line field over its panel, the confirm ("AddFrnd") and
// cancel ("AddFrnd..01") buttons, the help link.
std::string DemoGuildEditorLayout() {
    std::string d = "root GuildEditor\ntexture iface file \"MainInterface.tga\" size 256 256\n"
                    "texture theme color 120 140 220 40 size 8 8\n";
    d += DemoAtlasQuad("Frame", 0, 0, 340, 300, kWarFrameUv);
    d += DemoAtlasQuad("Panel01", 4, 22, 332, 274, kWarPanelUv);
    d += DemoAtlasQuad("Panel02", 12, 30, 316, 218, kWarDarkUv);
    d += DemoQuad("Theme", 4, 4, 332, 18, "texture theme alpha");
    d += DemoQuad("WinTitle", 12, 3, 240, 16);
    d += DemoAtlasButton("HelpLink", 254, 4, 62, 15);
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 318, 3, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoQuad("Text01", 18, 36, 304, 206);
    d += DemoAtlasButton("AddFrnd", 64, 260, 96, 24);
    d += DemoButton("AddFrndNor01", "AddFrndClick01", "AddFrndOver01", 180, 260, 96, 24, "iface",
                    kDemoAtlasButtonV);
    return d;
}

} // namespace

std::vector<DemoWindowLayout> DemoGuildWarLayouts() {
    return {
        {"ResMenu/Game/GuildWarMenu.nif", DemoGuildWarMenuLayout()},
        {"ResMenu/Game/GuildEditor.nif", DemoGuildEditorLayout()},
    };
}
