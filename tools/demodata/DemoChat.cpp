// The chat window of the demo data: its layout "Game\Chatting.nif" (the frame, the text
// panel, the tabs, the scroll, filter, lock and command buttons, the input line with the
// whisper-name field, the command panel and the spam panel), its nine-part panel picture
// (interface texture 11), the labels of tabs, menus and buttons, the chat colours and
// the emotes of the emote menu; the system message panel's layout "Game\SystemMessage.nif"
// and the texts of the panel and the announcements.

#include "tools/demodata/DemoTables.h"
#include "tools/demodata/TgaWriter.h"

#include <cstdio>
#include <string>

namespace {

// A button of three looks (normal, pressed, over) from the picture "btn".
std::string Button(const char* pcPrefix, int x, int y, int w, int h) {
    char acLine[256];
    std::snprintf(acLine, sizeof(acLine),
                  "quad %sNor %d %d %d %d texture btn uv 0 0 16 8\n"
                  "quad %sClick %d %d %d %d texture btn uv 16 0 16 8\n"
                  "quad %sOver %d %d %d %d texture btn uv 32 0 16 8\n",
                  pcPrefix, x, y, w, h, pcPrefix, x, y, w, h, pcPrefix, x, y, w, h);
    return acLine;
}

// Frame 520 x 232 at the screen's lower left; the tabs on top, the text panel under
// them, the input line at the bottom; the command and spam panels right of the text.
std::string ChattingLayout() {
    std::string d = R"(root Chatting
texture clear color 0 0 0 0 size 8 8
texture btn color 70 74 100 255 size 48 8
paint btn 16 0 16 8 40 42 60 255
paint btn 32 0 16 8 110 116 150 255
texture tab color 40 44 64 220 size 16 8
paint tab 8 0 8 8 80 86 120 240
texture panel color 24 26 40 220 size 8 8
texture mark color 200 200 90 255 size 8 8
texture knob color 220 220 230 255 size 8 8
texture track color 60 60 80 255 size 8 8
quad Panel 0 480 520 232 texture clear alpha
quad ChaBox 0 502 440 180
quad CharNameEdit 0 686 100 22
quad ChaMsgView 118 686 322 22
quad ChaK 444 690 14 14 texture mark
quad ChaE 444 690 14 14 texture mark
quad ChatCommandPanel 460 480 124 226 texture panel alpha
quad SpamBlockPanel 460 480 160 96 texture panel alpha
quad SpamOnOff 482 486 120 16
quad SpamView 482 506 120 16
quad SpamFiltering 466 526 150 16
quad SpamBlockSlideBar 480 552 120 10 texture track
quad SpamMovingPoint 480 548 8 18 texture knob
)";
    const char* apcTabs[] = {"Tab05", "Tab01", "Tab02", "Tab03", "Tab04"};
    for (int i = 0; i < 5; ++i) {
        char acLine[160];
        std::snprintf(acLine, sizeof(acLine),
                      "quad %s_Off %d 480 60 20 texture tab uv 0 0 8 8\n"
                      "quad %s_On %d 480 60 20 texture tab uv 8 0 8 8\n",
                      apcTabs[i], 62 * i, apcTabs[i], 62 * i);
        d += acLine;
    }
    d += Button("Unlock", 312, 482, 16, 16);
    d += Button("Fillter", 332, 482, 16, 16);
    d += Button("ChatBlock", 352, 482, 16, 16);
    d += Button("SpamBlock", 372, 482, 16, 16);
    d += Button("ChatCommand", 392, 482, 16, 16);
    d += Button("PreUp", 442, 502, 16, 16);
    d += Button("NextDown", 442, 520, 16, 16);
    d += Button("Down", 442, 664, 16, 16);
    d += "quad DownNor01 100 686 16 22 texture btn uv 0 0 16 8\n"
         "quad DownClick01 100 686 16 22 texture btn uv 16 0 16 8\n"
         "quad DownOver01 100 686 16 22 texture btn uv 32 0 16 8\n";
    d += Button("SpamOnOff", 464, 486, 14, 14);
    d += Button("SpamView", 464, 506, 14, 14);
    d += Button("SpamBlockLow", 464, 550, 14, 14);
    d += Button("SpamBlockHigh", 602, 550, 14, 14);
    for (int i = 1; i <= 11; ++i) {
        char acPrefix[32];
        std::snprintf(acPrefix, sizeof(acPrefix), "Chat_Cmd_Name%02d_", i);
        d += Button(acPrefix, 464, 484 + 20 * (i - 1), 116, 18);
    }
    return d;
}

// The system message panel: a clear frame 300 x 170 with the text panel under a row of the
// lock and filter buttons, the scroll buttons right of the panel.
std::string SystemMessageLayout() {
    std::string d = R"(root SystemMessage
texture clear color 0 0 0 0 size 8 8
texture btn color 70 74 100 255 size 48 8
paint btn 16 0 16 8 40 42 60 255
paint btn 32 0 16 8 110 116 150 255
quad Frame 0 0 300 170 texture clear alpha
quad ChaBox 0 20 280 150
)";
    d += Button("Unlock", 4, 2, 16, 16);
    d += Button("Fillter", 24, 2, 16, 16);
    d += Button("PreUp", 282, 20, 16, 16);
    d += Button("NextDown", 282, 38, 16, 16);
    d += Button("Down", 282, 152, 16, 16);
    d += Button("Report", 44, 2, 16, 16);
    return d;
}

// The panel's nine-part picture: 32 x 32 with a 7-texel border.
std::vector<std::uint8_t> ChattingPicture() {
    std::vector<std::uint8_t> rgba(32 * 32 * 4);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool bEdge = x < 2 || y < 2 || x >= 30 || y >= 30;
            std::uint8_t* p = &rgba[static_cast<std::size_t>(y * 32 + x) * 4];
            p[0] = bEdge ? 120 : 16;
            p[1] = bEdge ? 126 : 18;
            p[2] = bEdge ? 160 : 30;
            p[3] = bEdge ? 230 : 170;
        }
    }
    return rgba;
}

struct ChatText {
    const char* m_pcFile;
    std::uint32_t m_uiId;
    const char* m_pcText;
};

const ChatText kChatTexts[] = {
    // Tabs and the filter menu.
    {"TextData.zrn", 0xEF05252B, "일반"},
    {"TextData.zrn", 0xF54E1743, "귓속말"},
    {"TextData.zrn", 0xF605CB45, "파티"},
    {"TextData.zrn", 0xEEFCDF27, "길드"},
    {"TextData.zrn", 0x86A3E3E4, "아카데미"},
    {"TextData.zrn", 0xEE4B1720, "외치기"},
    {"TextData.zrn", 0x253B184C, "아카데미 대화"},
    {"TextData2.zrn", 0xFDF7DB2E, "원정대"},
    {"TextData2.zrn", 0x42A6726B, "방송"},
    // The window and its buttons.
    {"TextData.zrn", 0xA1ACEDF7, "대화창"},
    {"TextData.zrn", 0x9AE3BFC8, "채팅 명령"},
    {"TextData.zrn", 0xA8A1608F, "최근 귓속말 상대"},
    {"TextData.zrn", 0xF6FF2527, "대화 걸러 보기"},
    {"TextData2.zrn", 0x10D7C7C8, "창 고정"},
    {"TextData2.zrn", 0xA89379EC, "대화 차단 목록"},
    // The name menu.
    {"TextData.zrn", 0x1B50368C, "친구 추가"},
    {"TextData.zrn", 0x353D9AAA, "파티 초대"},
    {"TextData.zrn", 0xE42F3F31, "대화 차단"},
    {"TextData.zrn", 0xDDE7EBEF, "닫기"},
    {"TextData2.zrn", 0xEC03F7F6, "신고"},
    // Typed lines and chat commands.
    {"TextData.zrn", 0x28597396, "알 수 없는 명령입니다."},
    {"TextData.zrn", 0xBAD72752, "귓속말 상대의 이름이 올바르지 않습니다."},
    {"TextData.zrn", 0x48706B65, "답장할 귓속말 상대가 없습니다."},
    {"TextData.zrn", 0x3E738588, "%s 님의 대화를 차단합니다."},
    {"TextData.zrn", 0x7D9CEEE9, "파티에 속해 있지 않습니다."},
    {"TextData3.zrn", 0x0E45192D, "대화 입력에는 탭 문자를 쓸 수 없습니다."},
    // The command panel.
    {"TextData.zrn", 0x3D421B33, "일반 대화"},
    {"TextData.zrn", 0xA1DFB4C7, "귓속말 보내기"},
    {"TextData.zrn", 0x374D0E99, "파티 대화"},
    {"TextData.zrn", 0x2F44227B, "길드 대화"},
    {"TextData.zrn", 0xEE03CF47, "답장"},
    {"TextData.zrn", 0xF650262A, "감정 표현"},
    {"TextData.zrn", 0x95876FE6, "내용"},
    {"TextData.zrn", 0x4965747D, "이름"},
    {"TextData.zrn", 0x43706657, "외치기"},
    {"TextData.zrn", 0x9D8CC0C7, "전체"},
    {"TextData.zrn", 0xFAF72626, "원정대"},
    // The spam panel.
    {"TextData2.zrn", 0x5F3C838F, "도배 차단"},
    {"TextData2.zrn", 0x26544341, "차단 강도"},
    {"TextData2.zrn", 0x294D858C, "도배 차단 켜기"},
    {"TextData2.zrn", 0x6D8EA7D6, "차단된 대화 보기"},
    // The system message panel's filter, the announcements (server notice, field state,
    // welcome).
    {"TextData.zrn", 0xD812DC42, "메시지 걸러 보기"},
    {"TextData.zrn", 0xF6063034, "시스템 메시지"},
    {"TextData.zrn", 0xF607102A, "전투 메시지"},
    {"TextData.zrn", 0x3830508A, "[공지] %s"},
    {"TextData2.zrn", 0x8AF6DEFC, "이 지역은 전투 지역입니다."},
    {"TextData2.zrn", 0xB8E6E207, "로드스타에 오신 것을 환영합니다."},
    // The battle line of the hidden revival skill (9/58 of skill 4520).
    {"TextData2.zrn", 0x90A492AE, "보이지 않는 부활의 기운이 감돕니다."},
    // The prison's box: minutes, reason, remark.
    {"TextData.zrn", 0x3A5A878D, "%d분 동안 감옥에 갇힙니다. 사유: %s (%s)"},
    // Trades and the kingdom-quest vote.
    {"TextData.zrn", 0x6B9BE5DE, "거래 요청이 왔습니다. 수락하시겠습니까?"},
    {"TextData.zrn", 0x91E3D4F9, "거래를 요청했습니다."},
    {"TextData.zrn", 0x89E1C8CB, "상대가 거래를 거절했습니다."},
    {"TextData.zrn", 0xE8320D1D, "거래 요청이 취소되었습니다."},
    {"TextData.zrn", 0x2B272E7A, "거래가 취소되었습니다."},
    {"TextData.zrn", 0x3E4E223B, "거래가 완료되었습니다."},
    {"TextData.zrn", 0x32353C81, "거래가 끝났습니다."},
    {"TextData3.zrn", 0x25292A38, "%s 님 추방 투표: 찬성 %d, 반대 %d, 기권 %d"},
    {"TextData2.zrn", 0x7FFDEBD5, "%s 님에 대한 투표가 끝났습니다."},
};

} // namespace

void BuildDemoChat(DemoTables& tables) {
    AddDemoLayout(tables, "ResMenu/Game/Chatting.nif", ChattingLayout());
    AddDemoLayout(tables, "ResMenu/Game/SystemMessage.nif", SystemMessageLayout());
    tables.AddFile("ResMenu/Game/Chatting.tga", WriteTga32(32, 32, ChattingPicture()));
    for (const ChatText& kText : kChatTexts) {
        AddDemoText(tables, kText.m_pcFile, kText.m_uiId, DemoText(kText.m_pcText));
    }
    // Chat colour codes 1 to 4: sky blue, orange, green, pink.
    const std::uint8_t aucColors[4][3] = {{120, 200, 255}, {255, 170, 60}, {120, 230, 120}, {255, 140, 200}};
    for (std::uint8_t i = 0; i < 4; ++i) {
        ZrnRowBuilder row = tables.NewRow("ChatColor.zrn");
        row.U8(0, static_cast<std::uint8_t>(i + 1))
            .U8(1, aucColors[i][0])
            .U8(2, aucColors[i][1])
            .U8(3, aucColors[i][2]);
        tables.Add("ChatColor.zrn", row);
    }
    // The emotes of the emote menu: top-level rows (parent -1) of type 1, each playing an
    // action of the class models (CharModelWriter.cpp), which P (the emote again) finds
    // the row of.
    const struct {
        const char* m_pcName;
        const char* m_pcText;
        std::int32_t m_iAction;
    } emotes[] = {{"Bow", "인사", 912000}, {"Clap", "박수", 911000}, {"Cheer", "환호", 911000}};
    for (std::uint8_t i = 0; i < 3; ++i) {
        ZrnRowBuilder row = tables.NewRow("ActionViewInfo.zrn");
        row.U8(0, static_cast<std::uint8_t>(20 + i))
            .Text(1, 32, emotes[i].m_pcName)
            .Text(33, 32, DemoText(emotes[i].m_pcText))
            .U16(65, 0xFFFF)
            .Text(67, 32, "ActionIcon01")
            .U16(99, static_cast<std::uint16_t>(18 + i)) // their pictures (DemoIcons.cpp)
            .U32(101, 1)
            .I32(105, emotes[i].m_iAction);
        tables.Add("ActionViewInfo.zrn", row);
    }
    // A variant of the bow, after it: the action window's bow sends the variant's id.
    ZrnRowBuilder variant = tables.NewRow("ActionViewInfo.zrn");
    variant.U8(0, 50).Text(1, 32, "BowDeep").U16(65, 20).Text(67, 32, "ActionIcon01").U16(99, 18).U32(101, 1);
    tables.Add("ActionViewInfo.zrn", variant);
    // The premium action the charged-action item (id 127) gives once it is used.
    ZrnRowBuilder premium = tables.NewRow("ActionViewInfo.zrn");
    premium.U8(0, 60)
        .Text(1, 32, "DemoChargedAction")
        .Text(33, 32, DemoText("춤"))
        .U16(65, 0xFFFF)
        .Text(67, 32, "ActionIcon01")
        .U16(99, 21)
        .U32(101, 2);
    tables.Add("ActionViewInfo.zrn", premium);
    // Mini house 1 lets its guests bow and clap (the other actions are dimmed there).
    for (std::uint8_t ucAction : {std::uint8_t{20}, std::uint8_t{21}}) {
        ZrnRowBuilder emotion = tables.NewRow("MHEmotion.zrn");
        emotion.U16(0, 1).U8(2, ucAction);
        tables.Add("MHEmotion.zrn", emotion);
    }
}
