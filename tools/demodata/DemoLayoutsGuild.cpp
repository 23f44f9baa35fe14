// The layouts of the guild window, guild list, select, war, creation and menu windows.

#include "tools/demodata/DemoWindowLayouts.h"

#include <cstdio>

namespace {

// Writes the guild page and the guild master's emblem picker as layout text, one node to a line,
// and pairs each text with the path of its window file. DemoGuildLayouts is the entry point: it
// calls a builder for each of the two windows and adds the small highlight layout as a literal. A
// builder starts a string with the root and texture lines, then appends quads and buttons at fixed
// pixel positions. The page's three lists go through DemoGuildList, and the rectangles below are
// the atlas looks that both windows share.
constexpr const char* kGuildFrameUv = "0 0 64 64";
constexpr const char* kGuildPanelUv = "64 0 64 64";
constexpr const char* kGuildDarkUv = "128 0 64 32";
constexpr const char* kGuildFieldUv = "0 64 64 16";

// A list box with its row frames (<nor>, <click>, <over>), its columns side by side and a
// scroll bar of the number at its right.
std::string DemoGuildList(const std::string& box, const std::string& nor, const std::string& click,
                          const std::string& over, const std::vector<std::pair<std::string, int>>& columns,
                          const std::string& number, int x, int y, int w, int h) {
    // The width includes the scroll bar. Row frames take w - 14, which leaves a 2 pixel gap and a
    // 12 pixel bar: at x 18 and w 384 the frames span 18 to 388 and the bar 390 to 402.
    std::string d = DemoAtlasQuad(box, x, y, w, h, kGuildDarkUv);
    d += DemoAtlasQuad(nor, x, y, w - 14, 16, kGuildDarkUv);
    // An empty click name means the list has just the normal row frame. The over name is tested
    // through click as well, so pass both or neither.
    if (!click.empty()) {
        d += DemoAtlasQuad(click, x, y, w - 14, 16, kGuildFieldUv);
        d += DemoAtlasQuad(over, x, y, w - 14, 16, kGuildPanelUv);
    }
    // Columns begin 2 pixels inside the frame and must fit in w - 16. The member list's widths add
    // up to 366 of the 368 available.
    int cx = x + 2;
    for (const auto& [name, width] : columns) {
        d += DemoQuad(name, cx, y + 1, width, 14);
        cx += width;
    }
    d += DemoAtlasQuad("SlideBar" + number, x + w - 12, y + 12, 12, h - 24, kGuildFieldUv);
    // The three looks of an arrow lie on the same spot. The list number ends each name, as in
    // "SlideBar_UpBtnNor02", which keeps the page's three bars apart.
    for (const char* state : {"Nor", "Click", "Over"}) {
        d += DemoAtlasQuad(std::string("SlideBar_UpBtn") + state + number, x + w - 12, y, 12, 12, kGuildPanelUv);
        d += DemoAtlasQuad(std::string("SlideBar_DnBtn") + state + number, x + w - 12, y + h - 12, 12, 12,
                           kGuildPanelUv);
    }
    return d;
}

// The guild page of the community windows: three tabs (information with the notice,
// members, history), the guild's buttons and the community page buttons.
std::string DemoGuildWinLayout() {
    std::string d = "root GuildWin\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += DemoAtlasQuad("Frame", 0, 0, 420, 460, kGuildFrameUv);
    d += DemoAtlasQuad("Panel01", 6, 22, 408, 432, kGuildPanelUv);
    d += DemoQuad("WinTitle", 12, 3, 300, 16);
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 398, 3, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoQuad("Text04", 12, 26, 120, 16);
    d += DemoQuad("Category", 140, 26, 140, 16);
    // Parallel arrays: the button and its caption share an index and a position. The names differ
    // at index 1 ("Master" and "HolyPromise"), so one array can't serve for both.
    const char* pages[] = {"Friend", "Master", "Guild", "GuildAcademy", "Wedding", "PartyMatch"};
    const char* labels[] = {"Friend", "HolyPromise", "Guild", "GuildAcademy", "Wedding", "PartyMatch"};
    for (int i = 0; i < 6; ++i) {
        d += DemoAtlasButton(pages[i], 12 + 66 * i, 46, 62, 16);
        d += DemoQuad(labels[i], 12 + 66 * i, 47, 62, 14);
    }
    for (int i = 1; i <= 3; ++i) {
        const std::string tab = "Tab0" + std::to_string(i);
        d += DemoAtlasQuad(tab + "_Off", 12 + 90 * (i - 1), 70, 86, 18, kGuildDarkUv);
        d += DemoAtlasQuad(tab + "_On", 12 + 90 * (i - 1), 70, 86, 18, kGuildFieldUv);
    }
    // The three panels cover one rectangle, and the contents of all the tabs below are placed over
    // it. They overlap unless the nodes of the other tabs are hidden.
    d += DemoAtlasQuad("Panel04", 12, 92, 396, 320, kGuildDarkUv);
    d += DemoAtlasQuad("Panel02", 12, 92, 396, 320, kGuildDarkUv);
    d += DemoAtlasQuad("Panel03", 12, 92, 396, 320, kGuildDarkUv);
    // Information tab: seven lines, the status line and the notice.
    d += DemoQuad("Text01", 18, 96, 310, 126);
    // The emblem beside the information lines: the guild's own, or the button that asks
    // for one ("Dis" before, "Active" when pressed).
    d += DemoAtlasQuad("GuildEmblemDis", 334, 100, 68, 68, kGuildFieldUv);
    d += DemoAtlasQuad("GuildEmblemActive", 334, 100, 68, 68, kGuildPanelUv);
    // The emblem is 64 pixels square, centred in the 68 pixel frames with a 2 pixel margin.
    d += DemoQuad("GuildEmblem", 336, 102, 64, 64);
    d += DemoQuad("Text02", 18, 224, 384, 16);
    d += DemoGuildList("SubText02", "ColumnBarNor01", "", "", {{"Column06", 366}}, "01", 18, 244, 384, 140);
    d += DemoAtlasButton("Btn05", 322, 388, 80, 18);
    // Member tab.
    const char* titles[] = {"Title01", "Title02", "Title03", "Title04", "Title05"};
    // These widths repeat the column widths given to the member list below, and x starts at 20
    // because that list starts at 18 and insets its columns by 2. Change both sets together or the
    // headers drift off their columns.
    const int widths[] = {100, 80, 50, 80, 56};
    int x = 20;
    for (int i = 0; i < 5; ++i) {
        d += DemoAtlasButton(titles[i], x, 96, widths[i], 16);
        x += widths[i];
    }
    d += DemoGuildList("SubText01", "ColumnBarNor", "ColumnBarClick", "ColumnBarOver",
                       {{"Column01", 100}, {"Column02", 80}, {"Column03", 50}, {"Column04", 80}, {"Column05", 56}},
                       "02", 18, 116, 384, 290);
    // History tab.
    d += DemoAtlasQuad("TitleHis01Nor", 20, 96, 90, 16, kGuildDarkUv);
    // The history headers are placed by hand at 20, 110 and 220, the running sums of the widths
    // 90, 110 and 166 used in the list below.
    d += DemoAtlasQuad("TitleHis02Nor", 110, 96, 110, 16, kGuildDarkUv);
    d += DemoAtlasQuad("TitleHis03Nor", 220, 96, 166, 16, kGuildDarkUv);
    d += DemoGuildList("SubText03", "ColumnBar01Nor", "ColumnBar01Click", "ColumnBar01Over",
                       {{"ColumnHis01", 90}, {"ColumnHis02", 110}, {"ColumnHis03", 166}}, "03", 18, 116, 384, 290);
    // The slider has no list number: it is written once for the page, at the origin and not on one
    // of the tracks.
    d += DemoAtlasQuad("SlideBar_SlideBtnMiddle", 0, 0, 12, 24, kGuildPanelUv);
    d += DemoAtlasQuad("Base", 6, 416, 408, 38, kGuildPanelUv);
    d += DemoAtlasButton("Btn01", 14, 424, 120, 22);
    d += DemoAtlasButton("Btn02", 150, 424, 120, 22);
    d += DemoAtlasButton("Btn03", 286, 424, 120, 22);
    return d;
}

// The guild master's emblem picker: the outline colours in a row, the 8 x 8 symbol grid
// below, the preview, notice, page and OK buttons on the right.
std::string DemoGuildEmblemWinLayout() {
    // The outline colours, as the emblem atlases' rows draw them (DemoGuildEmblems.cpp).
    constexpr int outlines[8][3] = {{220, 50, 50},  {240, 140, 30}, {240, 220, 60}, {60, 200, 80},
                                    {60, 200, 220}, {70, 110, 230}, {170, 80, 220}, {235, 235, 235}};
    std::string d = "root GuildEmblemWin\ntexture iface file \"MainInterface.tga\" size 256 256\n"
                    "texture outline color 0 0 0 255 size 64 8\n";
    // Each colour fills an 8 pixel square of the 64 x 8 strip, so index 2 gives "paint outline 16
    // 0 8 8 240 220 60 255". The slots further down read the same i * 8 offsets back as their uv.
    for (int i = 0; i < 8; ++i) {
        d += "paint outline " + std::to_string(i * 8) + " 0 8 8 " + std::to_string(outlines[i][0]) + " " +
             std::to_string(outlines[i][1]) + " " + std::to_string(outlines[i][2]) + " 255\n";
    }
    d += DemoAtlasQuad("Frame", 0, 0, 420, 440, kGuildFrameUv);
    d += DemoAtlasQuad("Theme", 6, 22, 408, 412, kGuildPanelUv);
    d += DemoAtlasQuad("Panel01", 10, 40, 296, 42, kGuildDarkUv);
    d += DemoAtlasQuad("Panel02", 10, 102, 296, 292, kGuildDarkUv);
    d += DemoAtlasQuad("Panel03", 314, 40, 96, 312, kGuildDarkUv);
    d += DemoAtlasQuad("IconSlot", 328, 62, 68, 68, kGuildFieldUv);
    d += DemoQuad("WinTitle", 12, 3, 300, 16);
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 398, 3, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoAtlasQuad("OutlineText", 12, 24, 200, 16, kGuildDarkUv);
    d += DemoAtlasQuad("SymbolText01", 12, 84, 200, 16, kGuildDarkUv);
    d += DemoAtlasQuad("NoticeText00", 316, 140, 92, 60, kGuildDarkUv);
    for (int i = 0; i < 8; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "OutlineColorSlot%02d", i);
        d += DemoQuad(name, 14 + 36 * i, 45, 32, 32,
                      "texture outline uv " + std::to_string(i * 8) + " 0 8 8");
    }
    // Slots run row by row from index 0: 13 is column 5 of row 1, at x 14 + 180 = 194 and y 106 +
    // 36 = 142. The 36 pixel step leaves 4 pixels between slots.
    for (int i = 0; i < 64; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "SymbolEmblemSlot%02d", i);
        d += DemoAtlasQuad(name, 14 + 36 * (i % 8), 106 + 36 * (i / 8), 32, 32, kGuildFieldUv);
    }
    d += DemoQuad("EmblemSlot", 330, 64, 64, 64);
    d += DemoButton("OutlinePage_Nor00", "OutlinePage_Click00", "OutlinePage_Over00", 322, 300, 36, 18, "iface",
                    kDemoAtlasButtonV);
    d += DemoButton("OutlinePage_Nor01", "OutlinePage_Click01", "OutlinePage_Over01", 366, 300, 36, 18, "iface",
                    kDemoAtlasButtonV);
    d += DemoAtlasButton("HelpLink", 322, 326, 80, 18);
    d += DemoAtlasButton("Ok", 322, 404, 80, 22);
    return d;
}

} // namespace

std::vector<DemoWindowLayout> DemoGuildLayouts() {
    // The highlights are 36 pixels square, 4 more than a picker slot. The click texture is opaque
    // white with its middle 30 x 30 cleared, leaving a 3 pixel rim; the over texture is a plain
    // tint. The raw string opens right before "root" so that the text doesn't begin with an empty
    // line.
    return {
        {"ResMenu/Game/GuildWin.nif", DemoGuildWinLayout()},
        {"ResMenu/Game/GuildEmblemWin.nif", DemoGuildEmblemWinLayout()},
        // The emblem icons' highlights: pressed (the selected symbol and colour) and hovered.
        {"ResMenu/Game/GuildEmblemPick.nif", R"(root GuildEmblemPick
texture click color 255 255 255 255 size 36 36
paint click 3 3 30 30 0 0 0 0
texture over color 255 240 160 96 size 8 8
quad GuildEmblemPickClick 0 0 36 36 texture click alpha
quad GuildEmblemPickOver 0 0 36 36 texture over alpha
)"},
    };
}
