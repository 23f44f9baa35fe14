// The layouts of the kingdom quest's and the events' windows: the timer with its lives and
// kill count (the dungeon and event timers share it), the two-sided score, the event
// ranking and the kingdom quest's result and live rankings, the attendance calendar with its
// button and reward message, the puzzle's stop-watch and the event's friend counter. Frames
// and panels come from the interface atlas; the kill-count icon's three looks, the calendar's
// stamps and gifts and the stop-watch's digits are painted in pictures of their own so that
// a player tells them apart. Also the attendance's rewards, texts and effects.

#include "tools/demodata/DemoTables.h"
#include "tools/demodata/DemoWindowLayouts.h"

#include <cstdint>

namespace {

constexpr const char* kKqFrameUv = "0 0 64 64";
constexpr const char* kKqPanelUv = "64 0 64 64";
constexpr const char* kKqDarkUv = "128 0 64 32";
constexpr const char* kKqFieldUv = "0 64 64 16";

// The timer, one row 30 pixels high (the dungeon and event timers stand 30 pixels apart
// under it): the kill-count icon, the time field and five lives. The marks picture holds
// the kill-count icon's off look (16), its on look (32) and the reward chest (48), 16
// texels each.
std::string DemoQuestTimeLayout() {
    std::string d = R"(root QuestTime
texture iface file "MainInterface.tga" size 256 256
texture marks color 0 0 0 0 size 64 16
paint marks 16 0 16 16 90 90 100 255
paint marks 19 3 10 10 150 150 160 255
paint marks 32 0 16 16 200 120 40 255
paint marks 35 3 10 10 250 200 80 255
paint marks 48 4 16 10 150 100 40 255
paint marks 48 2 16 3 240 200 60 255
paint marks 54 6 4 4 250 230 120 255
)";
    d += DemoAtlasQuad("Frame", 0, 0, 270, 30, kKqFrameUv);
    d += DemoAtlasQuad("Panel01", 2, 2, 266, 26, kKqPanelUv);
    d += DemoQuad("KillCount_Off", 4, 3, 24, 24, "texture marks uv 16 0 16 16 alpha");
    d += DemoQuad("KillCount_On", 4, 3, 24, 24, "texture marks uv 32 0 16 16 alpha");
    d += DemoQuad("Reward", 4, 3, 24, 24, "texture marks uv 48 0 16 16 alpha");
    d += DemoAtlasQuad("Time", 32, 2, 120, 24, kKqDarkUv);
    // The lives are drawn with the interface atlas: its plus sign.
    for (int i = 0; i < 5; ++i) {
        d += DemoAtlasQuad("Life0" + std::to_string(i + 1), 158 + 22 * i, 7, 18, 16, "0 176 16 8");
    }
    return d;
}

// The score: a header strip, the two header places, a name field and a score place per
// side.
std::string DemoKQScoreLayout() {
    std::string d = "root KQScoreWin\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += DemoAtlasQuad("Panel01", 0, 0, 150, 78, kKqFrameUv);
    d += DemoAtlasQuad("Theme", 4, 4, 142, 18, kKqDarkUv);
    d += DemoAtlasQuad("Panel02", 4, 24, 142, 50, kKqPanelUv);
    d += DemoQuad("Text01", 8, 5, 66, 16);
    d += DemoQuad("Text02", 78, 5, 66, 16);
    d += DemoAtlasQuad("GuildName01", 8, 28, 66, 18, kKqFieldUv);
    d += DemoAtlasQuad("GuildName02", 8, 52, 66, 18, kKqFieldUv);
    d += DemoQuad("Score01", 78, 28, 66, 18);
    d += DemoQuad("Score02", 78, 52, 66, 18);
    return d;
}

// The event ranking: the list window's head, a panel, three column headings over the
// rank list, the toggle button and the close button under it.
std::string DemoEventRankLayout() {
    std::string d = ProdHead("RankingWin_Olympic", "Frame", 320, 356);
    d += DemoAtlasQuad("Plane", 6, 24, 308, 326, kKqPanelUv);
    d += DemoQuad("Text01", 14, 30, 50, 16);
    d += DemoQuad("Text02", 70, 30, 150, 16);
    d += DemoQuad("Text03", 226, 30, 70, 16);
    d += ProdList("TextBox02", {"ColumnBarNor"}, 12, 50, 280, 256,
                  {{"Column01", {14, 50}}, {"Column02", {70, 150}}, {"Column03", {226, 64}}});
    d += DemoButton("BtnNor01", "BtnClick01", "BtnOver01", 40, 316, 110, 26, "iface", kDemoAtlasButtonV);
    d += DemoButton("BtnNor02", "BtnClick02", "BtnOver02", 170, 316, 110, 26, "iface", kDemoAtlasButtonV);
    return d;
}

// The kingdom quest's result ranking: the list window's head, the subtitle and the first
// player's name above the six-column list with its titles, the close button under it.
std::string DemoPkKqRankingLayout() {
    std::string d = ProdHead("RankingWin", "Frame", 460, 400);
    d += DemoAtlasQuad("Panel01", 6, 24, 448, 370, kKqPanelUv);
    d += DemoAtlasQuad("IconSlot", 8, 5, 16, 16, kKqFieldUv);
    d += DemoQuad("Txt02", 100, 44, 220, 18);
    d += DemoQuad("Txt01", 100, 76, 220, 24);
    const int titleX[6] = {14, 60, 190, 250, 310, 370};
    const int titleW[6] = {44, 128, 58, 58, 58, 60};
    for (int i = 0; i < 6; ++i) {
        const std::string n = DemoTwoDigits(i + 1);
        d += DemoAtlasQuad("Title" + n + "Nor", titleX[i], 104, titleW[i], 18, kKqDarkUv);
        d += DemoAtlasQuad("Title" + n + "Over", titleX[i], 104, titleW[i], 18, kKqFieldUv);
    }
    d += ProdList("Text01", {"ColumnBarNor", "ColumnBarClick", "ColumnBarOver"}, 12, 124, 420, 224,
                  {{"Column01", {14, 44}}, {"Column02", {60, 128}}, {"Column03", {190, 58}},
                   {"Column04", {250, 58}}, {"Column05", {310, 58}}, {"Column06", {370, 60}}});
    d += DemoAtlasButton("Btn01", 180, 360, 100, 26);
    return d;
}

// The live ranking: a narrow head with the fold button, five column titles (the last two
// over the win and loss pictures) and ten rows.
std::string DemoLiveRankLayout() {
    std::string d = R"(root KDScoreRealTime
texture iface file "MainInterface.tga" size 256 256
texture winlose color 0 0 0 0 size 16 8
paint winlose 0 0 8 8 90 200 90 255
paint winlose 8 0 8 8 210 80 80 255
)";
    d += DemoAtlasQuad("Frame", 0, 0, 250, 214, kKqFrameUv);
    d += DemoAtlasQuad("Theme", 4, 4, 242, 18, kKqDarkUv);
    d += DemoQuad("WinTitle", 10, 5, 200, 16);
    d += DemoAtlasButton("Cls", 228, 5, 16, 16);
    d += DemoAtlasQuad("Plane", 4, 24, 242, 186, kKqPanelUv);
    const int titleX[5] = {8, 46, 92, 172, 208};
    const int titleW[5] = {36, 44, 78, 34, 34};
    for (int i = 0; i < 5; ++i) {
        d += DemoAtlasButton("Title0" + std::to_string(i + 1), titleX[i], 28, titleW[i], 16);
    }
    d += DemoQuad("Win", 183, 31, 12, 10, "texture winlose uv 0 0 8 8 alpha");
    d += DemoQuad("Lose", 219, 31, 12, 10, "texture winlose uv 8 0 8 8 alpha");
    d += DemoAtlasQuad("Plane01", 8, 46, 234, 160, kKqFieldUv);
    d += DemoAtlasQuad("ColumnBarNor", 8, 46, 234, 16, kKqDarkUv);
    d += DemoQuad("Column01", 8, 47, 36, 14);
    d += DemoQuad("Column02", 46, 47, 44, 14);
    d += DemoQuad("Column03", 92, 47, 78, 14);
    d += DemoQuad("Column04", 172, 47, 34, 14);
    d += DemoQuad("Column05", 208, 47, 34, 14);
    return d;
}


// The attendance calendar: the head with its title and close button, the headline, four
// weeks of seven day cells (the "Start" node is the first cell; 2 pixels between cells)
// and the count of attended days under them.
constexpr int kAttendCell = 58;
std::string DemoAttendWinLayout() {
    std::string d = "root AttendWin\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += DemoAtlasQuad("Frame", 0, 0, 448, 330, kKqFrameUv);
    d += DemoAtlasQuad("Panel01", 6, 24, 436, 300, kKqPanelUv);
    d += DemoQuad("WinTitle", 24, 5, 390, 16);
    d += DemoButton("CloseBtnNor", "CloseBtnClick", "CloseBtnOver", 426, 5, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoQuad("Text02", 14, 28, 420, 20);
    d += DemoQuad("Start", 14, 52, kAttendCell, kAttendCell);
    d += DemoQuad("Text01", 14, 296, 420, 20);
    return d;
}

// One day cell: its four stamps (blank, attended, missed, a gift still to come), the date
// above them and the gift button's three looks (normal, pressed, received).
std::string DemoAttendStampLayout() {
    std::string d = R"(root AttendStamp
texture stamp color 0 0 0 0 size 64 16
paint stamp 0 0 16 16 50 58 90 255
paint stamp 1 1 14 14 64 74 112 255
paint stamp 16 0 16 16 120 200 130 255
paint stamp 20 6 8 7 60 150 80 255
paint stamp 32 0 16 16 225 150 150 255
paint stamp 36 7 8 2 170 60 60 255
paint stamp 48 0 16 16 140 140 150 255
paint stamp 52 7 8 7 110 110 120 255
paint stamp 51 5 10 2 170 170 180 255
texture gift color 0 0 0 0 size 48 16
paint gift 1 4 14 11 220 170 40 255
paint gift 7 4 2 11 200 40 40 255
paint gift 1 2 14 3 240 200 80 255
paint gift 17 4 14 11 250 210 80 255
paint gift 23 4 2 11 230 70 60 255
paint gift 17 2 14 3 255 230 120 255
paint gift 33 4 14 11 120 120 130 255
paint gift 36 8 3 3 90 200 90 255
paint gift 39 6 5 3 90 200 90 255
)";
    d += DemoQuad("BaseStamp", 0, 0, kAttendCell, kAttendCell, "texture stamp uv 0 0 16 16 alpha");
    d += DemoQuad("SuccessStamp", 0, 0, kAttendCell, kAttendCell, "texture stamp uv 16 0 16 16 alpha");
    d += DemoQuad("FailStamp", 0, 0, kAttendCell, kAttendCell, "texture stamp uv 32 0 16 16 alpha");
    d += DemoQuad("GiftDisableBtn", 0, 0, kAttendCell, kAttendCell, "texture stamp uv 48 0 16 16 alpha");
    d += DemoQuad("Month", 4, 3, 20, 14);
    d += DemoQuad("Slash", 24, 3, 8, 14);
    d += DemoQuad("Day", 32, 3, 22, 14);
    d += DemoQuad("GiftBtnNor", 11, 18, 36, 36, "texture gift uv 0 0 16 16 alpha");
    d += DemoQuad("GiftBtnClick", 11, 18, 36, 36, "texture gift uv 16 0 16 16 alpha");
    d += DemoQuad("MissonComplete", 11, 18, 36, 36, "texture gift uv 32 0 16 16 alpha");
    return d;
}

// The attendance button: a calendar sheet, grey while nothing waits, gold while a reward
// can be claimed.
std::string DemoAttendButtonLayout() {
    return R"(root AttendButton
texture sheet color 0 0 0 0 size 64 16
paint sheet 1 2 14 13 120 120 135 255
paint sheet 1 2 14 3 90 90 110 255
paint sheet 4 7 8 2 200 200 210 255
paint sheet 4 11 8 2 200 200 210 255
paint sheet 17 2 14 13 150 150 170 255
paint sheet 17 2 14 3 110 110 130 255
paint sheet 33 2 14 13 240 190 60 255
paint sheet 33 2 14 3 200 60 50 255
paint sheet 36 7 8 2 255 250 220 255
paint sheet 36 11 8 2 255 250 220 255
paint sheet 49 2 14 13 255 220 110 255
paint sheet 49 2 14 3 230 80 60 255
quad InertNor 0 0 40 40 texture sheet uv 0 0 16 16 alpha
quad InertClick 0 0 40 40 texture sheet uv 16 0 16 16 alpha
quad ActiveNor 0 0 40 40 texture sheet uv 32 0 16 16 alpha
quad AcctiveClick 0 0 40 40 texture sheet uv 48 0 16 16 alpha
)";
}

// The reward message: title, close button, the line, the item in its slot with its name,
// and OK.
std::string DemoAttendMsgLayout() {
    std::string d = "root AttendMsg\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += DemoAtlasQuad("Frame", 0, 0, 300, 200, kKqFrameUv);
    d += DemoQuad("Title", 20, 5, 256, 16);
    d += DemoButton("CloseBtnNor", "CloseBtnClick", "CloseBtnOver", 278, 5, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoAtlasQuad("Panel01", 6, 24, 288, 170, kKqPanelUv);
    d += DemoQuad("Text01", 14, 32, 272, 36);
    d += DemoAtlasQuad("IconSlot", 30, 80, 36, 36, kKqFieldUv);
    d += DemoQuad("Image", 32, 82, 32, 32);
    d += DemoQuad("Text02", 76, 89, 210, 18);
    d += DemoAtlasButton("OkBtn", 110, 160, 80, 24);
    return d;
}

// The stop-watch: its case, its face and four digit places of seven-segment digits, with a
// colon between the minutes and the seconds.
std::string DemoStopWatchLayout() {
    std::string d = R"(root StopWatch
texture case color 0 0 0 0 size 32 32
paint case 2 4 28 26 90 96 110 255
paint case 4 6 24 22 60 64 76 255
paint case 13 0 6 4 150 150 160 255
texture face color 20 24 20 255 size 69 30
paint face 33 10 2 2 255 90 60 255
paint face 33 18 2 2 255 90 60 255
texture digits color 0 0 0 0 size 160 24
)";
    // Segments a-g of each digit: left, top, width, height in its 16 x 24 cell.
    const int segments[7][4] = {{3, 1, 10, 3}, {12, 3, 3, 9}, {12, 12, 3, 9}, {3, 20, 10, 3},
                                {1, 12, 3, 9}, {1, 3, 3, 9},  {3, 10, 10, 3}};
    const char* lit[10] = {"abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"};
    for (int digit = 0; digit < 10; ++digit) {
        for (const char* c = lit[digit]; *c; ++c) {
            const int* seg = segments[*c - 'a'];
            d += "paint digits " + std::to_string(16 * digit + seg[0]) + " " + std::to_string(seg[1]) + " " +
                 std::to_string(seg[2]) + " " + std::to_string(seg[3]) + " 255 90 60 255\n";
        }
    }
    d += DemoQuad("Panel01", 0, 0, 170, 96, "texture case alpha");
    d += DemoQuad("Panel02", 16, 22, 138, 60, "texture face");
    const int placeX[4] = {22, 52, 90, 120};
    for (int place = 0; place < 4; ++place) {
        const int count = place % 2 == 0 ? 6 : 10;
        for (int digit = 0; digit < count; ++digit) {
            d += DemoQuad("Num0" + std::to_string(place + 1) + "_" + std::to_string(digit), placeX[place], 30, 28,
                          44, "texture digits uv " + std::to_string(16 * digit) + " 0 16 24 alpha");
        }
    }
    return d;
}

// The friend counter: one line on a dark strip.
std::string DemoMessageWin02Layout() {
    std::string d = "root MessageWin02\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += DemoAtlasQuad("Panel01", 0, 0, 200, 30, kKqFrameUv);
    d += DemoAtlasQuad("Theme", 3, 3, 194, 24, kKqDarkUv);
    return d;
}

// An effect of the windows: a glow of the colour over a place of its window.
std::string DemoEventGlow(const char* root, int x, int y, int w, int h, int r, int g, int b) {
    return std::string("root ") + root + "\ntexture glow color " + std::to_string(r) + " " + std::to_string(g) +
           " " + std::to_string(b) + " 110 size 8 8\nquad Glow " + std::to_string(x) + " " + std::to_string(y) +
           " " + std::to_string(w) + " " + std::to_string(h) + " texture glow alpha\n";
}

} // namespace

std::vector<DemoWindowLayout> DemoKingdomEventLayouts() {
    return {
        {"ResMenu/Game/QuestTime.nif", DemoQuestTimeLayout()},
        {"ResMenu/Game/KQScoreWin.nif", DemoKQScoreLayout()},
        {"ResMenu/Game/RankingWin_Olympic.nif", DemoEventRankLayout()},
        {"ResMenu/Game/RankingWin.nif", DemoPkKqRankingLayout()},
        {"ResMenu/Game/KDScoreRealTime.nif", DemoLiveRankLayout()},
        {"ResMenu/Game/AttendWin.nif", DemoAttendWinLayout()},
        {"ResMenu/Game/AttendStamp.nif", DemoAttendStampLayout()},
        {"ResMenu/Game/AttendButton.nif", DemoAttendButtonLayout()},
        {"ResMenu/Game/AttendMsg.nif", DemoAttendMsgLayout()},
        {"ResMenu/Game/StopWatch.nif", DemoStopWatchLayout()},
        {"ResMenu/Game/MessageWin02.nif", DemoMessageWin02Layout()},
    };
}

void BuildDemoEventAttendance(DemoTables& tables) {
    // The rewards: the four weekly gifts (ids 0-3, the calendar's rows) and two month
    // rewards, 20 days and the whole month; ids equal their places in the table.
    const struct {
        std::uint8_t m_ucId;
        std::uint32_t m_uiKind;
        std::uint8_t m_ucCount;
        const char* m_pcItem;
    } rewards[] = {{0, 0, 1, "DemoHPPotion"}, {1, 0, 2, "DemoSPPotion"}, {2, 0, 3, "DemoHPPotion"},
                   {3, 0, 4, "DemoSPPotion"}, {4, 1, 20, "DemoHPPotion"}, {5, 1, 28, "DemoSPPotion"}};
    for (const auto& reward : rewards) {
        ZrnRowBuilder row = tables.NewRow("AttendReward.zrn");
        row.U8(0, reward.m_ucId).U32(1, reward.m_uiKind).U8(5, reward.m_ucCount).Text(6, 32, reward.m_pcItem);
        tables.Add("AttendReward.zrn", row);
    }
    const struct {
        const char* m_pcFile;
        std::uint32_t m_uiId;
        const char* m_pcText;
    } texts[] = {
        {"TextData2.zrn", 0xE53D4A31, "출석 체크"},
        {"TextData2.zrn", 0x327E8F83, "매일 접속하고 선물을 받으세요!"},
        {"TextData2.zrn", 0xDE3B4A41, "출석 %d / %d일"},
        {"TextData2.zrn", 0xD7323F31, "오늘의 출석이 확인되었습니다."},
        {"TextData2.zrn", 0x79C8E7C9, "출석 도장을 찍었습니다."},
        {"TextData2.zrn", 0xB00C3516, "%d주차 출석 선물을 받았습니다."},
        {"TextData2.zrn", 0xB5C40D32, "%d일 출석 보상을 받았습니다."},
        {"TextData2.zrn", 0x6C9DDED9, "주간 출석 선물"},
        {"TextData2.zrn", 0x69ADE1D1, "한 주 동안 빠짐없이 출석하셨습니다."},
        {"TextData2.zrn", 0x80CFF8D2, "개근 보상"},
        {"TextData2.zrn", 0x84879985, "한 달 동안 빠짐없이 출석하셨습니다!"},
        {"TextData2.zrn", 0xD414371B, "출석 보상"},
        {"TextData2.zrn", 0x90D2F0CF, "출석 일수를 채우셨습니다."},
        {"TextData.zrn", 0xE2E5D02C, "함께한 친구 %d명"},
    };
    for (const auto& text : texts) {
        AddDemoText(tables, text.m_pcFile, text.m_uiId, DemoText(text.m_pcText));
    }
    // The effects: the lit gift (on its button), the whole month (over the calendar), the
    // lit attendance button and the burning stop-watch.
    AddDemoLayout(tables, "ResEffect/AttendReward.nif", DemoEventGlow("AttendReward", -3, -3, 42, 42, 255, 230, 90));
    AddDemoLayout(tables, "ResEffect/AttendRewardFull.nif",
                  DemoEventGlow("AttendRewardFull", 0, 0, 448, 330, 255, 220, 120));
    AddDemoLayout(tables, "ResEffect/AttendButtonEff.nif",
                  DemoEventGlow("AttendButtonEff", -4, -4, 48, 48, 255, 210, 80));
    AddDemoLayout(tables, "ResEffect/StopWatchFire.nif",
                  DemoEventGlow("StopWatchFire", -6, -6, 182, 108, 255, 110, 30));
}
