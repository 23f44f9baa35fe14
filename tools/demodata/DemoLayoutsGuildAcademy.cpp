// The layouts and texts of the guild academy's windows at the guild NPC: the academy
// list, its hall of fame and ranking (the menu shares the guild menus' layout, the notice
// editor the guild notice editor's).

#include "tools/demodata/DemoTables.h"
#include "tools/demodata/DemoWindowLayouts.h"

#include <cstdint>
#include <string>

namespace {

constexpr const char* kAcademyFrameUv = "0 0 64 64";
constexpr const char* kAcademyPanelUv = "64 0 64 64";
constexpr const char* kAcademyDarkUv = "128 0 64 32";
constexpr const char* kAcademyFieldUv = "0 64 64 16";

// The frame, the theme strip, the title, the help link and the close button.
std::string DemoAcademyHead(const char* root, int w, int h) {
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
    std::string d;
    int cx = x;
    int n = 1;
    std::string columns;
    for (const int w : widths) {
        const std::string index = (n < 10 ? "0" : "") + std::to_string(n);
        d += DemoAtlasButton("Title" + index, cx, y, w, 18);
        cx += w;
        ++n;
    }
    const int width = cx - x;
    d += DemoAtlasQuad(box, x, y + 22, width, h, kAcademyDarkUv);
    int look = 0;
    for (const char* frame : {"ColumnBarNor", "ColumnBarClick", "ColumnBarOver"}) {
        const std::string uv = std::to_string(16 * look++) + " " + std::to_string(kDemoAtlasButtonV) + " 16 8";
        d += DemoAtlasQuad(frame, x, y + 22, width, 16, uv.c_str());
    }
    cx = x;
    n = 1;
    for (const int w : widths) {
        const std::string index = (n < 10 ? "0" : "") + std::to_string(n);
        d += DemoQuad("Column" + index, cx, y + 23, w, 14);
        cx += w;
        ++n;
    }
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
    const char* labels[] = {"Guild01", "Guild02", "Guild03"};
    const char* values[] = {"Title1Desc", "Title2Desc", "Title3Desc"};
    for (int i = 0; i < 3; ++i) {
        d += DemoQuad(labels[i], 20, 32 + 20 * i, 90, 18);
        d += DemoAtlasQuad(values[i], 120, 32 + 20 * i, 180, 18, kAcademyFieldUv);
    }
    d += DemoAtlasQuad("Panel03", 6, 100, 488, 294, kAcademyPanelUv);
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
    d += DemoAcademyList("Panel02", 14, 66, 250, {60, 140, 140, 80});
    d += DemoAtlasButton("Btn01", 20, 344, 130, 26);
    d += DemoAtlasButton("Btn02", 160, 344, 130, 26);
    d += DemoAtlasButton("Btn03", 330, 344, 100, 26);
    return d;
}

struct DemoAcademyText {
    const char* m_pcFile;
    std::uint32_t m_uiId;
    const char* m_pcText;
};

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
    // The academy's notices.
    {"TextData.zrn", 0x0323435F, "%s 님이 아카데미 마스터가 되었습니다."},
    {"TextData.zrn", 0xAAED2111, "%s 님이 아카데미에 들어왔습니다."},
    {"TextData.zrn", 0xCCEDD5FF, "%s 님이 아카데미를 떠났습니다."},
    {"TextData.zrn", 0x2F9B6F74, "[%s] 아카데미에 가입했습니다."},
    {"TextData.zrn", 0xCEF8D8D4, "잠시 후 다시 해 주세요."},
};

} // namespace

std::vector<DemoWindowLayout> DemoGuildAcademyLayouts() {
    return {
        {"ResMenu/Game/GuildAcademySelect.nif", DemoAcademySelectLayout()},
        {"ResMenu/Game/GuildAcademyHonor.nif", DemoAcademyHonorLayout()},
        {"ResMenu/Game/GuildAcademyRanking.nif", DemoAcademyRankingLayout()},
    };
}

void BuildDemoGuildAcademyTexts(DemoTables& tables) {
    for (const DemoAcademyText& text : kDemoAcademyTexts) {
        AddDemoText(tables, text.m_pcFile, text.m_uiId, DemoText(text.m_pcText));
    }
}
