// The layouts and texts of the guild academy's windows at the guild NPC: the academy
// list, its hall of fame and ranking (the menu shares the guild menus' layout, the notice
// editor the guild notice editor's).

#include "tools/demodata/DemoTables.h"
#include "tools/demodata/DemoWindowLayouts.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// Writes the layout text of the guild academy's six windows and adds the academy's strings to the
// demo tables. The two jobs have separate entry points, DemoGuildAcademyLayouts and
// BuildDemoGuildAcademyTexts, which share no data and can run in either order. Each layout starts
// from DemoAcademyHead, directly or through DemoAcademyRewardHead, because that writes the root
// and texture lines; the builder then appends panels, lists and buttons at fixed pixel positions.
// Select, honour and ranking use DemoAcademyList, which makes its own headers, while the community
// page uses DemoAcademyPageList and places its headers itself.
constexpr const char* kAcademyFrameUv = "0 0 64 64";
constexpr const char* kAcademyPanelUv = "64 0 64 64";
constexpr const char* kAcademyDarkUv = "128 0 64 32";
constexpr const char* kAcademyFieldUv = "0 64 64 16";

// The frame, the theme strip, the title, the help link and the close button.
std::string DemoAcademyHead(const char* root, int w, int h) {
    // Has to be the first piece of a layout, since it names the root and the "iface" texture that
    // the buttons refer to. The help and close buttons hang from the right edge: at w 500 they
    // start at 458 and 478. The title's width of w - 60 stops it 6 pixels short of the help
    // button.
    std::string d = std::string("root ") + root + "\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += DemoAtlasQuad("Frame", 0, 0, w, h, kAcademyFrameUv);
    d += DemoAtlasQuad("Theme", 4, 4, w - 8, 18, kAcademyDarkUv);
    d += DemoQuad("WinTitle", 12, 5, w - 60, 16);
    d += DemoButton("HelpLinkNor", "HelpLinkClick", "HelpLinkOver", w - 42, 5, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", w - 22, 5, 16, 16, "iface", kDemoAtlasButtonV);
    return d;
}

// Header buttons "Title01" on over a list from the box node, with its columns and bar.
std::string DemoAcademyList(const char* box, int x, int y, int h, std::initializer_list<int> widths) {
    // The caller gives no total width: it is the sum of the column widths, and the bar stands
    // outside it, taking 14 pixels more. The height is that of the box alone; the headers and the
    // gap under them add 22. The academy list's widths add up to 460, so from x 14 the box ends at
    // 474 and the bar at 488.
    std::string d;
    int cx = x;
    int n = 1;
    std::string columns;
    for (const int w : widths) {
        const std::string index = DemoTwoDigits(n);
        d += DemoAtlasButton("Title" + index, cx, y, w, 18);
        cx += w;
        ++n;
    }
    // The header loop has moved cx to the right edge of the last column, so the width is known
    // only from here on. Box, frames and bar all depend on it.
    const int width = cx - x;
    d += DemoAtlasQuad(box, x, y + 22, width, h, kAcademyDarkUv);
    // The three row frames take neighbouring 16 x 8 pieces of the atlas's button row, at u 0, 16
    // and 32 for normal, click and over. The order of the names therefore chooses the look.
    int look = 0;
    for (const char* frame : {"ColumnBarNor", "ColumnBarClick", "ColumnBarOver"}) {
        const std::string uv = std::to_string(16 * look++) + " " + std::to_string(kDemoAtlasButtonV) + " 16 8";
        d += DemoAtlasQuad(frame, x, y + 22, width, 16, uv.c_str());
    }
    // A second pass from the same start, so that "Column01" lies under "Title01" with the same x
    // and width. Without resetting both cx and n, the cells would go on to the right of the box
    // under the wrong numbers.
    cx = x;
    n = 1;
    for (const int w : widths) {
        const std::string index = DemoTwoDigits(n);
        d += DemoQuad("Column" + index, cx, y + 23, w, 14);
        cx += w;
        ++n;
    }
    // The box starts at y + 22, so the track starts 12 lower, below the up arrow, and is 24
    // shorter than the box to leave room for both arrows. With y 32 and h 250 the track runs from
    // 66 to 292 and the down arrow from 292 to 304.
    d += DemoAtlasQuad("SlideBar", x + width + 2, y + 34, 12, h - 24, kAcademyFieldUv);
    d += DemoAtlasButton("SlideBar_UpBtn", x + width + 2, y + 22, 12, 12);
    d += DemoAtlasButton("SlideBar_DnBtn", x + width + 2, y + 22 + h - 12, 12, 12);
    d += DemoAtlasQuad("SlideBar_SlideBtnMiddle", x + width + 2, y + 34, 12, 16, kAcademyPanelUv);
    return d;
}

// The academy list: five sortable columns, join, hall of fame and ranking, the search
// line and the refresh.
std::string DemoAcademySelectLayout() {
    std::string d = DemoAcademyHead("GuildAcademySelect", 500, 400);
    d += DemoAtlasQuad("Plane", 6, 26, 488, 368, kAcademyPanelUv);
    // Header, gap and box end at 32 + 22 + 250 = 304, 8 pixels above the search line. A taller
    // list needs the search line and the buttons moved down too.
    d += DemoAcademyList("Plane01", 14, 32, 250, {130, 110, 70, 80, 70});
    d += DemoQuad("Text01", 14, 312, 200, 20);
    d += DemoAtlasQuad("Search_Input", 214, 312, 150, 20, kAcademyFieldUv);
    d += DemoAtlasButton("SearchBtn", 370, 312, 56, 20);
    d += DemoAtlasButton("Btn04", 430, 312, 56, 20);
    d += DemoAtlasButton("Btn01", 14, 360, 150, 26);
    d += DemoAtlasButton("Btn02", 174, 360, 150, 26);
    d += DemoAtlasButton("Btn03", 334, 360, 150, 26);
    return d;
}

// The hall of fame: the academy, the date and the figure in the head, five columns and
// the OK button.
std::string DemoAcademyHonorLayout() {
    std::string d = DemoAcademyHead("GuildAcademyHonor", 500, 400);
    d += DemoAtlasQuad("Panel01", 6, 26, 488, 70, kAcademyPanelUv);
    // Parallel arrays: a label and its value share a row. The rows start at 32, 52 and 72, and the
    // last ends at 90, inside the head panel that ends at 96.
    const char* labels[] = {"Guild01", "Guild02", "Guild03"};
    const char* values[] = {"Title1Desc", "Title2Desc", "Title3Desc"};
    for (int i = 0; i < 3; ++i) {
        d += DemoQuad(labels[i], 20, 32 + 20 * i, 90, 18);
        d += DemoAtlasQuad(values[i], 120, 32 + 20 * i, 180, 18, kAcademyFieldUv);
    }
    d += DemoAtlasQuad("Panel03", 6, 100, 488, 294, kAcademyPanelUv);
    // The widths total 470, which puts the right edge of the bar at 498 in a window 500 wide. To
    // widen one column, take the pixels from another.
    d += DemoAcademyList("Panel02", 14, 106, 230, {110, 80, 60, 110, 110});
    d += DemoAtlasButton("Btn01", 200, 364, 100, 26);
    return d;
}

// The ranking: the date in the head, four columns and the two rankings' buttons.
std::string DemoAcademyRankingLayout() {
    std::string d = DemoAcademyHead("GuildAcademyRanking", 460, 380);
    d += DemoAtlasQuad("Panel01", 6, 26, 448, 30, kAcademyPanelUv);
    d += DemoQuad("FinalRecruitDate", 20, 32, 110, 18);
    d += DemoAtlasQuad("Date", 140, 32, 140, 18, kAcademyFieldUv);
    d += DemoAtlasQuad("Panel03", 6, 60, 448, 314, kAcademyPanelUv);
    // Four widths give four headers and four cells; they total 420, so the bar ends at 448, inside
    // the panel that ends at 454. The box ends at 338, 6 pixels above the buttons.
    d += DemoAcademyList("Panel02", 14, 66, 250, {60, 140, 140, 80});
    d += DemoAtlasButton("Btn01", 20, 344, 130, 26);
    d += DemoAtlasButton("Btn02", 160, 344, 130, 26);
    d += DemoAtlasButton("Btn03", 330, 344, 100, 26);
    return d;
}

// A list box of the academy page with its row frames, its columns side by side and the
// numbered scroll bar at its right.
std::string DemoAcademyPageList(const std::string& box, const std::vector<std::string>& rows,
                                const std::vector<std::pair<std::string, int>>& columns, const std::string& number,
                                int x, int y, int w, int h) {
    // Unlike DemoAcademyList, the width here includes the bar and no headers are written. Frames
    // get w - 14, the bar the last 12 pixels. The number is added to the bar's names because the
    // page holds three lists under one root.
    std::string d = DemoAtlasQuad(box, x, y, w, h, kAcademyDarkUv);
    const char* looks[] = {kAcademyDarkUv, kAcademyFieldUv, kAcademyPanelUv};
    // Names are matched to looks by position: normal, click, over. A single name gives a list with
    // just the normal frame, as for the notice; the bound of 3 keeps the index inside looks, so a
    // fourth name would be dropped.
    for (std::size_t i = 0; i < rows.size() && i < 3; ++i) {
        d += DemoAtlasQuad(rows[i], x, y, w - 14, 16, looks[i]);
    }
    // The 2 pixel inset has to agree with the headers that the page builder places itself: its
    // lists start at 18, its headers at 20.
    int cx = x + 2;
    for (const auto& [name, width] : columns) {
        d += DemoQuad(name, cx, y + 1, width, 14);
        cx += width;
    }
    d += DemoAtlasQuad("SlideBar" + number, x + w - 12, y + 12, 12, h - 24, kAcademyFieldUv);
    for (const char* state : {"Nor", "Click", "Over"}) {
        d += DemoAtlasQuad(std::string("SlideBar_UpBtn") + state + number, x + w - 12, y, 12, 12, kAcademyPanelUv);
        d += DemoAtlasQuad(std::string("SlideBar_DnBtn") + state + number, x + w - 12, y + h - 12, 12, 12,
                           kAcademyPanelUv);
    }
    return d;
}

// The academy page of the community windows: three tabs (information with the notice,
// members, history), the academy's buttons and the community page buttons.
std::string DemoAcademyWinLayout() {
    std::string d = DemoAcademyHead("GuildAcademyWin", 420, 460);
    d += DemoAtlasQuad("Panel01", 6, 26, 408, 428, kAcademyPanelUv);
    d += DemoQuad("Text03", 12, 28, 120, 16);
    d += DemoQuad("Category", 140, 28, 140, 16);
    // Captions are separate nodes laid over the buttons, paired by index. The second pair has
    // different names, "Master" and "HolyPromise", so keep the order of both arrays the same.
    const char* pages[] = {"Friend", "Master", "Guild", "GuildAcademy", "Wedding", "PartyMatch"};
    const char* labels[] = {"Friend", "HolyPromise", "Guild", "GuildAcademy", "Wedding", "PartyMatch"};
    for (int i = 0; i < 6; ++i) {
        d += DemoAtlasButton(pages[i], 12 + 66 * i, 46, 62, 16);
        d += DemoQuad(labels[i], 12 + 66 * i, 47, 62, 14);
    }
    // Tabs count from 1, at x 12, 102 and 192. The off and on pictures of a tab share one
    // rectangle, so a tab changes its look without moving.
    for (int i = 1; i <= 3; ++i) {
        const std::string tab = "Tab0" + std::to_string(i);
        d += DemoAtlasQuad(tab + "_Off", 12 + 90 * (i - 1), 70, 86, 18, kAcademyDarkUv);
        d += DemoAtlasQuad(tab + "_On", 12 + 90 * (i - 1), 70, 86, 18, kAcademyFieldUv);
    }
    // One rectangle for all three panels. The notice, member and history nodes that follow are
    // laid out over the same area, so the tabs rely on the unused ones being hidden.
    d += DemoAtlasQuad("Panel04", 12, 92, 396, 320, kAcademyDarkUv);
    d += DemoAtlasQuad("Panel02", 12, 92, 396, 320, kAcademyDarkUv);
    d += DemoAtlasQuad("Panel03", 12, 92, 396, 320, kAcademyDarkUv);
    // Information tab: five lines and the notice with its button.
    d += DemoQuad("Text01", 18, 96, 384, 100);
    d += DemoAcademyPageList("SubText02", {"ColumnBarNor01"}, {{"Column06", 366}}, "01", 18, 200, 384, 184);
    d += DemoAtlasButton("Btn05", 322, 388, 80, 18);
    // Member tab.
    const int widths[] = {100, 80, 50, 70, 66};
    int x = 20;
    for (int i = 0; i < 5; ++i) {
        d += DemoAtlasButton("Title0" + std::to_string(i + 1), x, 96, widths[i], 16);
        x += widths[i];
    }
    d += DemoAcademyPageList("SubText01", {"ColumnBarNor", "ColumnBarClick", "ColumnBarOver"},
                             {{"Column01", 100}, {"Column02", 80}, {"Column03", 50}, {"Column04", 70}, {"Column05", 66}},
                             "02", 18, 116, 384, 290);
    // History tab (the layouts spell the third frame "Titel").
    const int historyWidths[] = {90, 110, 166};
    // Back to 20 for the next row of headers, as the member loop left x at 386. The widths here
    // must match those of the "ColumnHis" columns below.
    x = 20;
    for (int i = 0; i < 3; ++i) {
        const std::string number = std::to_string(i + 1);
        d += DemoButton("TitleHis0" + number + "Nor", "TitleHis0" + number + "Click", "TitelHis0" + number + "Over", x,
                        96, historyWidths[i], 16, "iface", kDemoAtlasButtonV);
        x += historyWidths[i];
    }
    d += DemoAcademyPageList("SubText03", {"ColumnBar01Nor", "ColumnBar01Click", "ColumnBar01Over"},
                             {{"ColumnHis01", 90}, {"ColumnHis02", 110}, {"ColumnHis03", 166}}, "03", 18, 116, 384, 290);
    // Written once, without a list number, and at the origin: it belongs to none of the three
    // numbered bars by name or by place.
    d += DemoAtlasQuad("SlideBar_SlideBtnMiddle", 0, 0, 12, 24, kAcademyPanelUv);
    d += DemoAtlasQuad("Base", 6, 416, 408, 38, kAcademyPanelUv);
    d += DemoAtlasButton("Btn01", 14, 424, 120, 22);
    d += DemoAtlasButton("Btn02", 150, 424, 120, 22);
    d += DemoAtlasButton("Btn03", 286, 424, 120, 22);
    return d;
}

// What the two reward windows share: the figures, the storage money and the buttons.
std::string DemoAcademyRewardHead(const char* root, int w, int h, const char* moneySuffix) {
    // The figures hang from the top and the storage money and buttons from the bottom edge (h -
    // 70, h - 64, h - 36), which leaves the middle to the caller. The suffix completes the names
    // of the money boxes and must not be one that the caller uses for its own boxes.
    std::string d = DemoAcademyHead(root, w, h);
    d += DemoAtlasQuad("Panel01", 6, 26, w - 12, 64, kAcademyPanelUv);
    d += DemoQuad("GuildInfoText", 14, 34, w - 28, 46);
    d += DemoAtlasQuad("Panel02", 6, h - 70, w - 12, 64, kAcademyPanelUv);
    const char* units[] = {"GemInput", "GoldInput", "SilverInput", "CopperInput"};
    for (int i = 0; i < 4; ++i) {
        d += DemoAtlasQuad(std::string(units[i]) + moneySuffix, 14 + 70 * i, h - 64, 60, 18, kAcademyFieldUv);
    }
    // The 40 pixels are two margins of 14 and two gaps of 6. At w 400 the buttons are 120 wide and
    // start at 14, 140 and 266; at w 540 the division rounds 166.67 down to 166, so the row ends 2
    // pixels short of the margin.
    const int buttonWidth = (w - 40) / 3;
    for (int i = 0; i < 3; ++i) {
        d += DemoAtlasButton("Btn0" + std::to_string(i + 1), 14 + (buttonWidth + 6) * i, h - 36, buttonWidth, 24);
    }
    return d;
}

// The money rewards: ten level brackets of four amount boxes.
std::string DemoAcademyMoneyRewardLayout() {
    // Suffix "11" because the rows below use "01" to "10" with the same four box names; a lower
    // number would give two nodes the same name.
    std::string d = DemoAcademyRewardHead("GuildAcademyGift", 400, 460, "11");
    const char* units[] = {"GemInput", "GoldInput", "SilverInput", "CopperInput"};
    // Rows count from 1 for the names but from 0 for the position: row 3 stands at 96 + 28 * 2 =
    // 152. The tenth ends at 368, above the storage panel that starts at 390.
    for (int row = 1; row <= 10; ++row) {
        char number[16] = {};
        std::snprintf(number, sizeof(number), "%02d", row);
        const int y = 96 + 28 * (row - 1);
        d += DemoQuad(std::string("Level") + number, 14, y, 90, 20);
        for (int i = 0; i < 4; ++i) {
            d += DemoAtlasQuad(std::string(units[i]) + number, 110 + 68 * i, y, 60, 20, kAcademyFieldUv);
        }
    }
    return d;
}

// The item rewards: 51 cells (levels 10 to 60) of a level, an icon slot and a count box.
std::string DemoAcademyItemRewardLayout() {
    std::string d = DemoAcademyRewardHead("GuildAcademyItemGift", 540, 640, "01");
    d += DemoQuad("Count52", 14, 92, 510, 14);
    // Cells fill four columns row by row. Cell 7 has index 6, so it is column 2 of row 1: x 14 +
    // 260 = 274, y 108 + 36 = 144. The 51 cells need 13 rows, the last holding three.
    for (int n = 1; n <= 51; ++n) {
        char number[16] = {};
        std::snprintf(number, sizeof(number), "%02d", n);
        const int x = 14 + 130 * ((n - 1) % 4);
        const int y = 108 + 36 * ((n - 1) / 4);
        // The last cell's label is named "Count53" and has no background, where the others are
        // "Level01" to "Level50". Together with "Count52" above, it lies outside the "Count01" to
        // "Count51" of the count boxes, so the names don't clash.
        d += n <= 50 ? DemoAtlasQuad(std::string("Level") + number, x, y + 8, 40, 18, kAcademyDarkUv)
                     : DemoQuad("Count53", x, y + 8, 40, 18);
        d += DemoAtlasQuad(std::string("IconSlot") + number, x + 42, y, 34, 34, kAcademyDarkUv);
        d += DemoAtlasQuad(std::string("Count") + number, x + 80, y + 8, 36, 18, kAcademyFieldUv);
    }
    return d;
}

// One string of the tables: the text file it goes into, its id there and the text. The pointers
// refer to string literals, so a row owns nothing and needs no clean-up.
struct DemoAcademyText {
    const char* m_pcFile;
    std::uint32_t m_uiId;
    const char* m_pcText;
};

// Rows are kept per use, not per wording: "레벨" stands under one id for the academy list and
// another for the hall of fame, so rows with equal text are not duplicates to merge. The file name
// matters as much as the id, since some rows go to TextData2.zrn or TextData3.zrn. The texts with
// %s, %d or %u are printf-style formats: when rewording one, keep the number, order and type of
// its placeholders.
const DemoAcademyText kDemoAcademyTexts[] = {
    // The academy list.
    {"TextData.zrn", 0x369271A4, "아카데미 목록"},
    {"TextData.zrn", 0x92B39CE7, "마스터"},
    {"TextData.zrn", 0x75867FA9, "인원"},
    {"TextData.zrn", 0xEA472B3C, "레벨"},
    {"TextData.zrn", 0xD0502C33, "가입 신청"},
    {"TextData.zrn", 0x73F2C2B5, "명예의 전당"},
    {"TextData.zrn", 0x23312946, "아카데미 순위"},
    {"TextData.zrn", 0x6E82B0C0, "레벨 %d 이상은 아카데미에 가입할 수 없습니다."},
    {"TextData.zrn", 0x919486CC, "아카데미를 고르세요."},
    {"TextData.zrn", 0x7398D1CB, "[%s] 아카데미에 가입을 신청하시겠습니까?"},
    // The hall of fame.
    {"TextData.zrn", 0xD8ECE04D, "아카데미"},
    {"TextData.zrn", 0x6F877BF6, "기록일"},
    {"TextData.zrn", 0x3533398B, "명성"},
    {"TextData.zrn", 0x403E237F, "레벨"},
    {"TextData.zrn", 0x2445899E, "가입일"},
    {"TextData.zrn", 0xC6DFB9BB, "졸업일"},
    // The ranking.
    {"TextData.zrn", 0x78ACC6BC, "아카데미 순위"},
    {"TextData.zrn", 0x13A97372, "집계일"},
    {"TextData.zrn", 0x9BAADEE3, "순위"},
    {"TextData.zrn", 0x5592667C, "전체 순위"},
    {"TextData.zrn", 0x4D937075, "이달의 순위"},
    // The academy menu.
    {"TextData.zrn", 0x4AAD92A3, "아카데미 목록"},
    {"TextData.zrn", 0xED4F2825, "우리 명예의 전당"},
    {"TextData.zrn", 0xFD2D3B43, "골드 보상"},
    {"TextData.zrn", 0xE903174C, "아이템 보상"},
    {"TextData.zrn", 0x91B58A99, "아카데미 탈퇴"},
    {"TextData.zrn", 0x026A937C, "아카데미에 가입되어 있지 않습니다."},
    {"TextData.zrn", 0x1D2F7C72, "길드나 아카데미에 가입되어 있지 않습니다."},
    {"TextData.zrn", 0x86D6CFB9, "[%s] 아카데미에서 탈퇴하시겠습니까?"},
    {"TextData.zrn", 0x629B6588, "[%s] 아카데미에서 탈퇴했습니다."},
    // The academy page.
    {"TextData.zrn", 0xEE01D3E7, "최근 접속"},
    {"TextData.zrn", 0x26579485, "마스터 위임"},
    {"TextData.zrn", 0x2B3D9AB4, "파티 초대"},
    {"TextData.zrn", 0xBEEF0012, "귓속말"},
    {"TextData.zrn", 0x2C517CA2, "길드 가입 권유"},
    {"TextData.zrn", 0xD7E44E28, "멘토 지정"},
    {"TextData3.zrn", 0x0F3D8756, "멘토 해제"},
    {"TextData.zrn", 0xA9A897DD, "추방"},
    {"TextData3.zrn", 0x70B4C7CA, "아카데미 마스터 : %s"},
    {"TextData3.zrn", 0x9DA4BDA3, "접속 인원 : %d / %d"},
    {"TextData3.zrn", 0x00005F67, "졸업생 : %u"},
    {"TextData3.zrn", 0x7C862DFC, "아카데미 포인트 : %u"},
    {"TextData2.zrn", 0xEFCFDD01, "누적 시간 : %u시간 %u분"},
    {"TextData3.zrn", 0x0B454C62, "아카데미 공지"},
    {"TextData.zrn", 0x3D634B4E, "아카데미 마스터만 할 수 있습니다."},
    {"TextData.zrn", 0x8AA587D4, "멤버를 고르세요."},
    {"TextData.zrn", 0x1844307B, "멤버"},
    {"TextData3.zrn", 0x4C8D4E49, "가입"},
    {"TextData3.zrn", 0x4C3D0909, "탈퇴"},
    {"TextData3.zrn", 0x5435FF50, "졸업"},
    {"TextData3.zrn", 0x498B5859, "추방"},
    // The reward windows.
    {"TextData.zrn", 0x739A99BB, "골드 보상"},
    {"TextData.zrn", 0xC605FF25, "아이템 보상"},
    {"TextData.zrn", 0xCF512932, "접속 %d / 인원 %d   졸업 %u   포인트 %u"},
    {"TextData.zrn", 0xF54672A1, "보상은 아카데미 창고에서 나갑니다."},
    {"TextData.zrn", 0x958A94C3, "아카데미 창고"},
    {"TextData.zrn", 0x186E6673, "아카데미 마스터만 보상을 정할 수 있습니다."},
    {"TextData.zrn", 0x909494C4, "보상을 모두 지우시겠습니까?"},
    {"TextData.zrn", 0xC56E142E, "아카데미 마스터만 보상을 지울 수 있습니다."},
    {"TextData.zrn", 0x1D6C5880, "아카데미 창고의 아이템만 놓을 수 있습니다."},
    {"TextData.zrn", 0x60915CF4, "가득 찬 묶음만 놓을 수 있습니다."},
    {"TextData.zrn", 0xB9E7482C, "%s 은(는) %u 개까지만 줄 수 있습니다."},
    {"TextData.zrn", 0xD5D1C1BE, "레벨마다 아이템과 수량"},
    {"TextData.zrn", 0x6BCCC8E3, "길드 마스터만 꺼낼 수 있습니다."},
    // The academy's notices.
    {"TextData.zrn", 0x0323435F, "%s 님이 아카데미 마스터가 되었습니다."},
    {"TextData.zrn", 0xAAED2111, "%s 님이 아카데미에 들어왔습니다."},
    {"TextData.zrn", 0xCCEDD5FF, "%s 님이 아카데미를 떠났습니다."},
    {"TextData.zrn", 0x2F9B6F74, "[%s] 아카데미에 가입했습니다."},
    {"TextData.zrn", 0xCEF8D8D4, "잠시 후 다시 해 주세요."},
};

} // namespace

// The texts are built anew on each call and returned by value. In each pair the file name without
// its extension is also the root name that the builder writes, as with "GuildAcademyGift", so
// rename both together.
std::vector<DemoWindowLayout> DemoGuildAcademyLayouts() {
    return {
        {"ResMenu/Game/GuildAcademySelect.nif", DemoAcademySelectLayout()},
        {"ResMenu/Game/GuildAcademyHonor.nif", DemoAcademyHonorLayout()},
        {"ResMenu/Game/GuildAcademyRanking.nif", DemoAcademyRankingLayout()},
        {"ResMenu/Game/GuildAcademyWin.nif", DemoAcademyWinLayout()},
        {"ResMenu/Game/GuildAcademyGift.nif", DemoAcademyMoneyRewardLayout()},
        {"ResMenu/Game/GuildAcademyItemGift.nif", DemoAcademyItemRewardLayout()},
    };
}

// Adds the rows in table order to the tables it is given and removes nothing that they already
// hold. Each text passes through DemoText first, so the table above can keep plain literals.
void BuildDemoGuildAcademyTexts(DemoTables& tables) {
    for (const DemoAcademyText& text : kDemoAcademyTexts) {
        AddDemoText(tables, text.m_pcFile, text.m_uiId, DemoText(text.m_pcText));
    }
}
