// The layouts and texts of the guild NPC's windows: the guild list, the guild select
// window, the founding dialog and the three guild menus.

#include "tools/demodata/DemoTables.h"
#include "tools/demodata/DemoWindowLayouts.h"

#include <cstdint>
#include <string>
#include <utility>

namespace {

constexpr const char* kGuildNpcFrameUv = "0 0 64 64";
constexpr const char* kGuildNpcPanelUv = "64 0 64 64";
constexpr const char* kGuildNpcDarkUv = "128 0 64 32";
constexpr const char* kGuildNpcFieldUv = "0 64 64 16";

// The frame, the theme strip, the title, the help link and the close button of a small
// guild window, and its panels.
std::string DemoGuildNpcHead(const char* root, int w, int h) {
    std::string d = std::string("root ") + root + "\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += DemoAtlasQuad("Frame", 0, 0, w, h, kGuildNpcFrameUv);
    d += DemoAtlasQuad("Theme", 4, 4, w - 8, 18, kGuildNpcDarkUv);
    d += DemoQuad("WinTitle", 12, 5, w - 60, 16);
    d += DemoButton("HelpLinkNor", "HelpLinkClick", "HelpLinkOver", w - 42, 5, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", w - 22, 5, 16, 16, "iface", kDemoAtlasButtonV);
    return d;
}

// The three guild menus: seven buttons under each other (the NPC's menu uses five, the
// master's six).
std::string DemoGuildMenuLayout() {
    std::string d = DemoGuildNpcHead("GuildMenu", 200, 256);
    d += DemoAtlasQuad("Panel01", 6, 26, 188, 224, kGuildNpcPanelUv);
    d += DemoAtlasQuad("Panel02", 10, 30, 180, 216, kGuildNpcDarkUv);
    for (int i = 1; i <= 7; ++i) {
        d += DemoAtlasButton("Btn0" + std::to_string(i), 20, 36 + 30 * (i - 1), 160, 24);
    }
    return d;
}

// The guild NPC's first choice: the guild or the guild academy.
std::string DemoGuildSelectLayout() {
    std::string d = DemoGuildNpcHead("GuildSelect", 220, 130);
    d += DemoAtlasQuad("Panel01", 6, 26, 208, 98, kGuildNpcPanelUv);
    d += DemoAtlasQuad("Panel02", 10, 30, 200, 90, kGuildNpcDarkUv);
    d += DemoAtlasButton("Btn01", 20, 40, 180, 30);
    d += DemoQuad("Text01", 20, 46, 180, 18);
    d += DemoAtlasButton("Btn02", 20, 80, 180, 30);
    d += DemoQuad("Text02", 20, 86, 180, 18);
    return d;
}

// The founding dialog: the name and password rows with their notes, the two options,
// the note under them and the confirm and cancel buttons.
std::string DemoGuildCreateLayout() {
    std::string d = DemoGuildNpcHead("GuildCreate", 320, 300);
    d += DemoAtlasQuad("Panel01", 6, 26, 308, 268, kGuildNpcPanelUv);
    d += DemoAtlasQuad("Panel02", 10, 30, 300, 226, kGuildNpcDarkUv);
    d += DemoQuad("Text01", 18, 36, 90, 18);
    d += DemoAtlasQuad("Text02", 110, 34, 190, 20, kGuildNpcFieldUv);
    d += DemoQuad("Text03", 110, 56, 190, 16);
    d += DemoQuad("Text05", 18, 80, 90, 18);
    d += DemoAtlasQuad("Text07", 110, 78, 190, 20, kGuildNpcFieldUv);
    d += DemoQuad("Text09", 110, 100, 190, 16);
    d += DemoQuad("Text06", 18, 124, 280, 18);
    // The option boxes: empty, and with a yellow mark when pressed.
    d += "texture check color 150 150 180 255 size 32 16\n"
         "paint check 2 2 12 12 20 20 30 255\n"
         "paint check 18 2 12 12 20 20 30 255\n"
         "paint check 21 5 6 6 240 220 80 255\n";
    for (const auto& [suffix, x] : {std::pair<const char*, int>{"", 134}, {"01", 205}}) {
        d += DemoQuad(std::string("MyNmChNor") + suffix, x, 125, 16, 16, "texture check uv 0 0 16 16");
        d += DemoQuad(std::string("MyNmChClick") + suffix, x, 125, 16, 16, "texture check uv 16 0 16 16");
    }
    d += DemoQuad("Text08", 18, 172, 284, 80);
    d += DemoAtlasButton("AddFrnd", 60, 262, 90, 24);
    d += DemoButton("AddFrndNor01", "AddFrndClick01", "AddFrndOver01", 170, 262, 90, 24, "iface", kDemoAtlasButtonV);
    return d;
}

// The guild list: six sortable headers over the list, the count, the search kind, the
// search field and button, and "show all".
std::string DemoGuildListLayout() {
    std::string d = DemoGuildNpcHead("GuildList", 480, 420);
    d += DemoAtlasQuad("Panel01", 6, 26, 468, 388, kGuildNpcPanelUv);
    const char* titles[] = {"Title01", "Title02", "Title03", "Title04", "Title05", "Title06"};
    const int widths[] = {40, 110, 110, 80, 50, 50};
    int x = 14;
    for (int i = 0; i < 6; ++i) {
        d += DemoAtlasButton(titles[i], x, 32, widths[i], 18);
        x += widths[i];
    }
    d += ProdList("SubText01", {"ColumnBarNor", "ColumnBarClick", "ColumnBarOver"}, 14, 54, 440, 290,
                  {{"Column01", {14, 40}},
                   {"Column02", {54, 110}},
                   {"Column03", {164, 110}},
                   {"Column04", {274, 80}},
                   {"Column05", {354, 50}},
                   {"Column06", {404, 50}}});
    d += DemoAtlasQuad("Count_total", 14, 352, 120, 20, kGuildNpcDarkUv);
    d += DemoAtlasButton("SearchChoice", 140, 352, 90, 20);
    d += DemoAtlasQuad("Search_Input", 236, 352, 140, 20, kGuildNpcFieldUv);
    // The search button: a magnifier on each of its three looks.
    d += "texture find color 90 90 130 255 size 96 20\n";
    for (int look = 0; look < 3; ++look) {
        const int u = 32 * look;
        const std::string shade =
            look == 1 ? " 60 60 90 255\n" : look == 2 ? " 120 120 160 255\n" : " 90 90 130 255\n";
        d += "paint find " + std::to_string(u) + " 0 32 20" + shade;
        d += "paint find " + std::to_string(u + 11) + " 3 9 9 235 235 235 255\n";
        d += "paint find " + std::to_string(u + 13) + " 5 5 5" + shade;
        d += "paint find " + std::to_string(u + 19) + " 11 3 3 235 235 235 255\n";
        d += "paint find " + std::to_string(u + 21) + " 13 3 3 235 235 235 255\n";
    }
    d += DemoQuad("SearchNor", 382, 352, 72, 20, "texture find uv 0 0 32 20");
    d += DemoQuad("SearchClick", 382, 352, 72, 20, "texture find uv 32 0 32 20");
    d += DemoQuad("SearchOver", 382, 352, 72, 20, "texture find uv 64 0 32 20");
    d += DemoAtlasButton("Btn01", 360, 384, 94, 22);
    return d;
}

struct DemoGuildNpcText {
    const char* m_pcFile;
    std::uint32_t m_uiId;
    const char* m_pcText;
};

const DemoGuildNpcText kDemoGuildNpcTexts[] = {
    // The menus' title.
    {"TextData.zrn", 0x363D3C93, "길드 메뉴"},
    // The guild NPC's menu.
    {"TextData.zrn", 0x8DD4E1DB, "길드 창설"},
    {"TextData.zrn", 0x898688E7, "길드 목록"},
    {"TextData.zrn", 0xE2E3D820, "길드 해체"},
    {"TextData.zrn", 0x1F46265A, "아카데미 창고"},
    {"TextData2.zrn", 0x4D562842, "처음으로"},
    {"TextData.zrn", 0x6E784590, "이미 길드에 가입되어 있습니다."},
    {"TextData.zrn", 0x76816B99, "길드에 가입되어 있지 않습니다."},
    {"TextData.zrn", 0xDFE80C1E, "길드 마스터만 할 수 있습니다."},
    {"TextData2.zrn", 0x328E9279, "정말 길드를 해체하시겠습니까?"},
    {"TextData.zrn", 0x7290F5A0, "길드에 가입해야 아카데미 창고를 쓸 수 있습니다."},
    // The founding dialog.
    {"TextData.zrn", 0x381C213C, "길드 이름"},
    {"TextData.zrn", 0x2A3A5E67, "한글 8자, 영문 16자까지"},
    {"TextData.zrn", 0x829378A1, "길드 암호"},
    {"TextData.zrn", 0x7B8DCCF0, "영문과 숫자 8자까지"},
    {"TextData.zrn", 0x8A747095, "길드 성향:        평화            전투"},
    {"TextData.zrn", 0x2C676292,
     "길드를 만들려면 레벨 20 이상이어야 하며\n창설 비용이 듭니다.\n길드 암호는 길드를 해체할 때 필요합니다."},
    // The founding answers and the dismissal's password box.
    {"TextData.zrn", 0x243F1C56, "길드 [%s]을(를) 창설했습니다."},
    {"TextData.zrn", 0xFA2A187F, "이미 있는 길드 이름입니다."},
    {"TextData.zrn", 0x06324CA2, "길드를 창설할 수 없습니다."},
    {"TextData.zrn", 0x82EFD4ED, "길드 암호를 입력하세요."},
    {"TextData.zrn", 0x33431998, "길드 암호가 맞지 않습니다. 다시 입력하세요."},
    {"TextData.zrn", 0x22748095, "길드를 해체할 수 없습니다."},
    // The guild menu and the master's menu.
    {"TextData.zrn", 0x1A757781, "길드원 알림 "},
    {"TextData.zrn", 0x2C132121, "길드원 초대"},
    {"TextData.zrn", 0x95C0D7E2, "길드 탈퇴"},
    {"TextData.zrn", 0x363B0D6C, "길드 마스터는 탈퇴할 수 없습니다."},
    {"TextData.zrn", 0x28233E34, "길드 마스터만 쓸 수 있습니다."},
    {"TextData.zrn", 0x80D5CBDB, "초대할 권한이 없습니다."},
    {"TextData.zrn", 0xC9253B46, "길드전"},
    {"TextData.zrn", 0x7D7EEFDC, "길드 권한"},
    {"TextData.zrn", 0x8AD5E9E2, "길드 공지"},
    {"TextData.zrn", 0x82CBDCE2, "길드 문장"},
    {"TextData.zrn", 0xD2C9E4E6, "길드 성향"},
    {"TextData.zrn", 0xD4EB2F17, "길드 이름 변경"},
    // The guild list.
    {"TextData2.zrn", 0x2C5335A1, "길드 목록"},
    {"TextData2.zrn", 0x26B17C8F, "번호"},
    {"TextData2.zrn", 0xD90AE9EE, "길드 이름"},
    {"TextData2.zrn", 0xE012F32C, "마스터"},
    {"TextData2.zrn", 0x29633D92, "종류"},
    {"TextData2.zrn", 0xBFFAD625, "인원"},
    {"TextData2.zrn", 0x3B544247, "길드 수: %d"},
    {"TextData2.zrn", 0x4A8E7A8A, "모두 보기"},
    {"TextData.zrn", 0x3E3D34A2, "평화"},
    {"TextData.zrn", 0x3E486D96, "전투"},
};

} // namespace

std::vector<DemoWindowLayout> DemoGuildNpcLayouts() {
    return {
        {"ResMenu/Game/GuildMenu.nif", DemoGuildMenuLayout()},
        {"ResMenu/Game/GuildSelect.nif", DemoGuildSelectLayout()},
        {"ResMenu/Game/GuildCreate.nif", DemoGuildCreateLayout()},
        {"ResMenu/Game/GuildList.nif", DemoGuildListLayout()},
    };
}

void BuildDemoGuildNpcTexts(DemoTables& tables) {
    for (const DemoGuildNpcText& text : kDemoGuildNpcTexts) {
        AddDemoText(tables, text.m_pcFile, text.m_uiId, DemoText(text.m_pcText));
    }
}
