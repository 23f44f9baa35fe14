// The play guide's demo data: the guide window's layout (fourteen list rows, the search
// box, the page view between the first and last row) and its small button, eight
// categories with their pages (the first category has five), search words, the links
// from words to pages, the window topics that help links ask for, a picture per page and
// the window's texts.

#include "engine/devices/NiPNGWriter.h"
#include "tools/demodata/DemoPicture.h"
#include "tools/demodata/DemoTables.h"
#include "tools/demodata/DemoWindowLayouts.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* kGuidePanelUv = "64 0 64 64";
constexpr const char* kGuideDarkUv = "128 0 64 32";
constexpr const char* kGuideFieldUv = "0 64 64 16";
constexpr int kGuideRows = 14;
constexpr int kGuideRowTop = 60;
constexpr int kGuideRowStep = 27;
constexpr int kGuidePictureW = 256;
constexpr int kGuidePictureH = 128;
// BasicInfoLink.zrn: category, page id, step kind and key, the seen flag, title, picture,
// explanation.
constexpr std::size_t kLinkTitleAt = 77;
constexpr std::size_t kLinkPictureAt = 333;
constexpr std::size_t kLinkExplanationAt = 397;

// The page buttons' looks: three looks (normal, pressed, over) of a slate button with a
// white arrow, the left-pointing ones in the top row, the right-pointing ones below.
std::string DemoPagerTexture() {
    std::string d = "texture pager color 0 0 0 0 size 48 32\n";
    const int fills[3][3] = {{84, 88, 116}, {52, 54, 74}, {120, 126, 164}};
    for (int look = 0; look < 3; ++look) {
        const std::string fill = std::to_string(fills[look][0]) + " " + std::to_string(fills[look][1]) + " " +
                                 std::to_string(fills[look][2]) + " 255";
        for (int row = 0; row < 2; ++row) {
            const int u = 16 * look;
            const int v = 16 * row;
            d += "paint pager " + std::to_string(u) + " " + std::to_string(v) + " 16 16 " + fill + "\n";
            // The arrow: columns growing toward its base.
            for (int c = 0; c < 6; ++c) {
                const int x = row == 0 ? u + 5 + c : u + 10 - c;
                d += "paint pager " + std::to_string(x) + " " + std::to_string(v + 8 - c) + " 1 " +
                     std::to_string(2 * c + 1) + " 255 255 255 255\n";
            }
        }
    }
    return d;
}

// A page button: its three looks from the pager texture's row `v`.
std::string DemoPagerButton(const char* number, int x, int v) {
    std::string d;
    const char* states[3] = {"GuidePage_Nor", "GuidePage_Click", "GuidePage_Over"};
    for (int look = 0; look < 3; ++look) {
        d += DemoQuad(std::string(states[look]) + number, x, 378, 26, 26,
                      "texture pager uv " + std::to_string(16 * look) + " " + std::to_string(v) + " 16 16");
    }
    return d;
}

// The guide: the title bar, the search bar, the list rows down the left with the scroll
// bar beside them, and the page view (title, picture, explanation, page buttons and the
// counter) between the first and the last row.
std::string DemoPlayGuideLayout() {
    std::string d = "root PlayGuideWin\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += "texture guide color 40 44 64 255 size 8 8\n";
    d += DemoPagerTexture();
    d += DemoAtlasQuad("Frame", 0, 0, 360, 450, kGuideDarkUv);
    d += DemoAtlasQuad("Panel01", 6, 24, 348, 420, kGuidePanelUv);
    d += DemoQuad("WinTitle", 40, 4, 280, 16);
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 338, 5, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoAtlasQuad("Panel02", 8, 28, 344, 26, kGuideDarkUv);
    d += DemoAtlasQuad("GuideSerchText", 14, 31, 212, 18, kGuideFieldUv);
    d += DemoAtlasButton("ListBtn", 240, 30, 90, 22);
    d += DemoAtlasQuad("Theme", 12, 86, 316, 322, kGuideDarkUv);
    for (int i = 0; i < kGuideRows; ++i) {
        char number[16];
        std::snprintf(number, sizeof(number), "%02d", i);
        d += DemoButton(std::string("TextList") + number + "Nor", std::string("TextList") + number + "Click",
                        std::string("TextList") + number + "Over", 12, kGuideRowTop + kGuideRowStep * i, 316, 24,
                        "iface", kDemoAtlasButtonV);
    }
    const int bottom = kGuideRowTop + kGuideRowStep * (kGuideRows - 1) + 24;
    d += DemoAtlasButton("SlideBar_UpBtn", 332, kGuideRowTop, 14, 12);
    d += DemoAtlasQuad("SlideBar", 332, kGuideRowTop + 12, 14, bottom - kGuideRowTop - 24, kGuideFieldUv);
    d += DemoAtlasButton("SlideBar_DnBtn", 332, bottom - 12, 14, 12);
    d += DemoAtlasQuad("SlideBar_SlideBtnMiddle", 332, kGuideRowTop + 12, 14, 24, kGuidePanelUv);
    d += DemoQuad("GuideTitle", 20, 92, 300, 20);
    d += DemoQuad("GuideImage", 42, 116, 256, 128, "texture guide");
    d += DemoQuad("GuideExplanation", 22, 252, 298, 118);
    d += DemoPagerButton("00", 30, 0);
    d += DemoQuad("GuidePageNumText", 120, 382, 100, 18);
    d += DemoPagerButton("01", 260, 16);
    return d;
}

// The small guide button: a round-cornered blue square with an "i" in its three looks.
std::string DemoPlayGuideMinLayout() {
    std::string d = "root PlayGuideMin\ntexture mark color 0 0 0 0 size 48 16\n";
    const int fills[3][3] = {{70, 110, 200}, {40, 70, 150}, {100, 150, 240}};
    for (int look = 0; look < 3; ++look) {
        const int u = 16 * look;
        const std::string fill = std::to_string(fills[look][0]) + " " + std::to_string(fills[look][1]) + " " +
                                 std::to_string(fills[look][2]) + " 255";
        d += "paint mark " + std::to_string(u + 1) + " 0 14 16 " + fill + "\n";
        d += "paint mark " + std::to_string(u) + " 1 16 14 " + fill + "\n";
        d += "paint mark " + std::to_string(u + 7) + " 3 2 2 255 255 255 255\n";
        d += "paint mark " + std::to_string(u + 7) + " 6 2 7 255 255 255 255\n";
    }
    d += "quad MinimumNor 0 0 32 32 texture mark uv 0 0 16 16\n";
    d += "quad MinimumClick 0 0 32 32 texture mark uv 16 0 16 16\n";
    d += "quad MinimumOver 0 0 32 32 texture mark uv 32 0 16 16\n";
    return d;
}

struct GuidePage {
    std::int32_t m_iId;
    std::int32_t m_iCategory;
    const char* m_pcPicture;
    const char* m_pcTitle;
    const char* m_pcText;
};

// Every category's pages have consecutive ids: a page's "k/n" counts them upward.
const GuidePage kGuidePages[] = {
    {1, 0, "Welcome", "플레이 가이드", "게임을 하며 처음 만나는 것들을 이 가이드가 알려 드립니다. 왼쪽 목록에서 주제를 고르거나 위의 검색창에 낱말을 넣어 보세요."},
    {2, 0, "TalkNpc", "NPC와 대화", "NPC를 클릭하면 대화창이 열립니다. 상점, 창고, 퀘스트가 모두 NPC에게서 시작됩니다."},
    {3, 0, "CharInfo", "캐릭터 정보", "C 키로 캐릭터 정보창을 엽니다. 레벨이 오를 때 얻는 포인트로 능력치를 올릴 수 있습니다."},
    {4, 0, "Title", "호칭", "조건을 채우면 호칭을 얻습니다. 호칭 목록에서 골라 달면 캐릭터 이름 위에 보입니다."},
    {5, 0, "Option", "옵션", "시스템 메뉴의 게임 옵션에서 화면, 소리, 단축키를 바꿀 수 있습니다."},
    {12, 3, "Bag", "가방", "I 키로 가방을 엽니다. 아이템을 오른쪽 클릭하면 사용하거나 착용합니다."},
    {13, 3, "Equip", "장비 착용", "무기와 방어구를 착용하면 캐릭터 정보창의 능력치가 오릅니다."},
    {14, 3, "Potion", "물약 사용", "HP가 절반 아래로 떨어졌습니다. 물약을 단축 슬롯에 올려 두고 바로 쓰세요."},
    {20, 5, "LearnSkill", "스킬 배우기", "스킬 책은 스킬 상인 NPC에게서 삽니다. 가방에서 오른쪽 클릭하면 배웁니다."},
    {21, 5, "SkillWin", "스킬 창", "K 키로 스킬 창을 엽니다. 스킬을 단축 슬롯으로 끌어다 놓으세요."},
    {22, 5, "SkillPower", "스킬 강화", "스킬 포인트로 스킬의 위력, SP 소모, 재사용 시간을 강화합니다."},
    {40, 2, "Attack", "공격하기", "몬스터를 클릭하면 공격합니다. 대상의 HP는 화면 위쪽에 보입니다."},
    {41, 2, "UseSkill", "스킬 사용", "단축 슬롯의 숫자 키로 스킬을 씁니다. SP가 모자라면 쓸 수 없습니다."},
    {42, 2, "Death", "죽었을 때", "HP가 0이 되면 쓰러집니다. 마을로 돌아가거나 부활 아이템을 쓰세요."},
    {60, 4, "GetQuest", "퀘스트 받기", "머리 위에 느낌표가 있는 NPC가 퀘스트를 줍니다."},
    {61, 4, "QuestWin", "퀘스트 창", "L 키로 퀘스트 창을 엽니다. 진행 중인 퀘스트의 목표가 보입니다."},
    {62, 4, "QuestReward", "퀘스트 보상", "퀘스트를 마치면 보상을 받습니다. 고를 수 있는 보상은 하나를 선택하세요."},
    {80, 6, "Friend", "친구", "친구를 등록하면 접속 여부를 알 수 있습니다."},
    {81, 6, "FindFriend", "친구 찾기", "친구 찾기 탭에서 함께할 사람을 찾습니다."},
    {82, 6, "Party", "파티", "파티를 맺으면 경험치와 아이템을 나눕니다."},
    {100, 7, "ClassChange", "전직", "전직 아이템을 쓰면 같은 계열의 다른 직업으로 바꿀 수 있습니다. 비용을 확인하세요."},
    {188, 1, "Town", "마을", "마을에는 상점과 창고, 전직 NPC가 있습니다."},
    {189, 1, "Map", "지도", "M 키로 지도를 엽니다. 미니맵의 표시로 NPC를 찾으세요."},
    {190, 1, "Dungeon", "던전", "던전에는 강한 몬스터가 있습니다. 파티를 맺고 들어가세요."},
};

const char* const kGuideCategories[] = {"게임 시작", "이동과 지도", "전투", "아이템", "퀘스트", "스킬", "파티와 친구", "전직"};

struct GuideWord {
    std::int32_t m_iId;
    const char* m_pcWord;
    std::vector<std::int32_t> m_kPages;
};

const GuideWord kGuideWords[] = {
    {0, "퀘스트", {60, 61, 62}},
    {1, "스킬", {20, 21, 22, 41}},
    {2, "HP 회복", {14, 42, 40}},
    {3, "지도", {189, 188}},
    {4, "친구", {80, 81}},
    {5, "파티", {82, 190}},
    {6, "전직", {100}},
    {7, "NPC", {2, 60}},
    {8, "호칭", {4}},
    {9, "캐릭터", {3, 4}},
    {10, "아이템", {12, 13, 14}},
};

struct GuideTopic {
    const char* m_pcName;
    std::int32_t m_iWord;
    std::int32_t m_iEntry;
};

// The topics the help links ask for: a word to search for and the page a window shows once.
const GuideTopic kGuideTopics[] = {
    {"ChrStatus", 9, 3},   {"CharTitle", 8, 4},      {"ChrSkill", 1, 21},           {"ChrSkillPwr", 1, 22},
    {"QuestWin", 0, 61},   {"EpicQuestWin", 0, 61},  {"QuestWin_QuickStart", 0, 60}, {"NpcQuestWin", 7, 2},
    {"NPCKDQuest", 0, 60}, {"ClassChangeWin", 6, 100}, {"FriendList", 4, 80},        {"ChrInv", 10, 12},
};

// A page's picture: its category's colour, a frame and the page's title.
std::vector<std::uint8_t> GuidePicture(const GuidePage& page) {
    static const DemoColour colours[] = {{70, 120, 190, 255}, {70, 150, 90, 255},  {170, 70, 60, 255},
                                         {170, 130, 50, 255}, {120, 80, 160, 255}, {50, 140, 150, 255},
                                         {160, 90, 120, 255}, {110, 110, 120, 255}};
    DemoPicture picture(kGuidePictureW, kGuidePictureH);
    const DemoColour fill = colours[static_cast<std::size_t>(page.m_iCategory) % std::size(colours)];
    picture.Panel(0, 0, kGuidePictureW, kGuidePictureH, 3, fill, {235, 235, 240, 255});
    picture.Fill(12, 12, kGuidePictureW - 24, 36, {0, 0, 0, 70});
    picture.Caption(12, 12, kGuidePictureW - 24, 36, DemoText(page.m_pcTitle), {255, 255, 255, 255}, 20, true);
    std::vector<std::uint8_t> bytes = NiEncodePNGRgba(kGuidePictureW, kGuidePictureH, picture.GetPixels());
    if (bytes.empty()) {
        // The picture is the program's own: one that cannot be encoded is a bug to fix.
        std::fprintf(stderr, "demodata: a play-guide picture cannot be encoded\n");
        std::abort();
    }
    return bytes;
}

} // namespace

std::vector<DemoWindowLayout> DemoPlayGuideLayouts() {
    return {
        {"ResMenu/Game/PlayGuideWin.nif", DemoPlayGuideLayout()},
        {"ResMenu/Game/PlayGuideMin.nif", DemoPlayGuideMinLayout()},
    };
}

void BuildDemoPlayGuide(DemoTables& tables) {
    for (std::uint32_t i = 0; i < std::size(kGuideCategories); ++i) {
        ZrnRowBuilder row = tables.NewRow("BasicInfoTitle.zrn");
        row.U32(0, i).Text(4, 60, DemoText(kGuideCategories[i]));
        tables.Add("BasicInfoTitle.zrn", row);
    }
    for (const GuidePage& page : kGuidePages) {
        ZrnRowBuilder row = tables.NewRow("BasicInfoLink.zrn");
        row.I32(0, page.m_iCategory)
            .I32(4, page.m_iId)
            .U8(76, 1)
            .Text(kLinkTitleAt, 256, DemoText(page.m_pcTitle))
            .Text(kLinkPictureAt, 64, page.m_pcPicture)
            .Text(kLinkExplanationAt, 512, DemoText(page.m_pcText));
        tables.Add("BasicInfoLink.zrn", row);
        tables.AddFile(std::string("ResMenu/playguide/") + page.m_pcPicture + ".png", GuidePicture(page));
    }
    for (const GuideWord& word : kGuideWords) {
        ZrnRowBuilder row = tables.NewRow("BasicInfoFindWord.zrn");
        row.I32(0, word.m_iId).Text(4, 36, DemoText(word.m_pcWord));
        tables.Add("BasicInfoFindWord.zrn", row);
        for (std::int32_t page : word.m_kPages) {
            ZrnRowBuilder link = tables.NewRow("BasicInfoFind.zrn");
            link.I32(0, page).I32(4, word.m_iId);
            tables.Add("BasicInfoFind.zrn", link);
        }
    }
    for (const GuideTopic& topic : kGuideTopics) {
        ZrnRowBuilder row = tables.NewRow("BasicInfoFindUI.zrn");
        row.Text(0, 64, topic.m_pcName).I32(64, topic.m_iWord).I32(68, topic.m_iEntry);
        tables.Add("BasicInfoFindUI.zrn", row);
    }
    const struct {
        const char* m_pcFile;
        std::uint32_t m_uiId;
        const char* m_pcText;
    } texts[] = {
        {"TextData3.zrn", 0x8095BCC4, "검색어 입력"},
        {"TextData3.zrn", 0xBED5D4DE, "검색"},
        {"TextData3.zrn", 0x1E390354, "%d/%d"},
        {"TextData3.zrn", 0x4B70D6D2, "검색어가 너무 짧습니다."},
        {"TextData3.zrn", 0x487D7DCC, "검색 결과가 없습니다."},
    };
    for (const auto& text : texts) {
        AddDemoText(tables, text.m_pcFile, text.m_uiId, DemoText(text.m_pcText));
    }
}
