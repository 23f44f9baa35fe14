// The guild window's, the guild war board's and the notice editor's texts: the captions of
// every control and what the windows tell the player.

#include "tools/demodata/DemoTables.h"

namespace {

// Supplies the demo text tables with the Korean captions and messages of the guild window, the
// guild war board and the notice editor. Each entry pairs a target table file and a numeric id
// with its text, and the build function below walks the list once and adds one text per entry. The
// id, not the wording, tells entries apart: "평화" stands under 0xA9E9BA32 for the window and again
// under 0x3E3D34A2 for the board, so changing one leaves the other as it was. Near-equal ids can
// differ in meaning too: 0xACDCC82E reports a war the player's guild declared, 0xACDC0C2E one
// declared by the other guild.
const struct {
    const char* m_pcFile;
    std::uint32_t m_uiId;
    const char* m_pcText;
} kGuildWarTexts[] = {
    // The guild window: its buttons, tabs, column headers and information lines.
    {"TextData.zrn", 0xC9253B46, "길드전"},
    {"TextData.zrn", 0x2D8F829F, "길드 토너먼트"},
    {"TextData.zrn", 0x848289E8, "길드 메뉴"},
    {"TextData.zrn", 0x92D1BCF5, "공지 작성"},
    {"TextData3.zrn", 0x25581D98, "정보"},
    {"TextData3.zrn", 0x2CA1668B, "길드원"},
    {"TextData3.zrn", 0x8BA56B9D, "기록"},
    {"TextData.zrn", 0xB8E4BFEC, "등급"},
    {"TextData.zrn", 0x398A90A7, "기여도"},
    {"TextData3.zrn", 0x8D927778, "날짜"},
    {"TextData3.zrn", 0xE7C0CC1B, "이름"},
    {"TextData3.zrn", 0x9B957B82, "내용"},
    {"TextData3.zrn", 0x171B0262, "길드 마스터 %s (%s 창설)"},
    {"TextData.zrn", 0xDDC9DF24, "성향"},
    {"TextData.zrn", 0xA9E9BA32, "평화"},
    {"TextData.zrn", 0x235C708D, "전투"},
    {"TextData.zrn", 0x5EA56BE6, "중립"},
    {"TextData.zrn", 0x54B070D9, "수호"},
    {"TextData.zrn", 0x6FAB679A, "정복"},
    {"TextData3.zrn", 0xC0D2B71E, "길드 수치: %d"},
    {"TextData3.zrn", 0xDADCD821, "길드전 점수: %u"},
    {"TextData.zrn", 0xCCA32130, "길드원 %d명 (접속 %u명)"},
    {"TextData2.zrn", 0x809BDFE9, "길드 창고: %d / %d"},
    {"TextData.zrn", 0xDF3F2351, "길드 공지"},
    {"TextData.zrn", 0x8693CAE1, "작성자"},
    {"TextData.zrn", 0x83936495, "작성일"},
    {"TextData2.zrn", 0x1A2B4123, "%Y-%m-%d %H:%M"},
    {"TextData.zrn", 0xE5E1C0D9, "내용"},
    {"TextData.zrn", 0x043C1E7A, "공지를 작성할 권한이 없습니다."},
    {"TextData3.zrn", 0x6E9EAD92, "길드 마크"},
    {"TextData.zrn", 0x0E152929, "마스터"},
    {"TextData.zrn", 0x6368886B, "부마스터"},
    // The guild war board.
    {"TextData.zrn", 0x88CBE8E1, "번호"},
    {"TextData.zrn", 0x86D1C8EA, "길드"},
    {"TextData.zrn", 0x838775A8, "남은 시간"},
    {"TextData.zrn", 0x79D5EDE2, "아군 처치"},
    {"TextData.zrn", 0xCDDB185B, "적군 처치"},
    {"TextData.zrn", 0x887C7E8D, "상태"},
    {"TextData.zrn", 0x88C9DFD4, "성향"},
    {"TextData.zrn", 0x1B242C77, "순위"},
    {"TextData.zrn", 0x20132187, "길드전 목록"},
    {"TextData.zrn", 0xE2CF342C, "선전 포고"},
    {"TextData3.zrn", 0x0B306566, "길드 찾기"},
    {"TextData3.zrn", 0x67775F79, "찾기"},
    {"TextData3.zrn", 0x7272A2ED, "새로 고침"},
    {"TextData.zrn", 0xEAF20F2B, "선포"},
    {"TextData.zrn", 0xA2FC1727, "수락"},
    {"TextData.zrn", 0x6D738A94, "없음"},
    {"TextData.zrn", 0x7CB5CAE6, "준비"},
    {"TextData.zrn", 0xB0BAD2D2, "전쟁 중"},
    {"TextData.zrn", 0xC4B9C9EB, "종료"},
    {"TextData.zrn", 0x3E3D34A2, "평화"},
    {"TextData.zrn", 0x3E486D96, "전투"},
    {"TextData.zrn", 0x05081E30, "-"},
    {"TextData.zrn", 0x48B19EA3, "시간"},
    {"TextData.zrn", 0xA1B497E2, "분"},
    {"TextData3.zrn", 0x032D6F69, "잠시 후에 다시 시도하세요."},
    {"TextData.zrn", 0x6B8371C7, "선전 포고할 권한이 없습니다."},
    {"TextData.zrn", 0x00825A98, "선전 포고할 길드를 고르세요."},
    {"TextData.zrn", 0xACE3043B, "이미 선전 포고한 길드전이 있습니다."},
    {"TextData.zrn", 0xC4342323, "성향이 맞지 않아 선전 포고할 수 없습니다."},
    {"TextData3.zrn", 0x96D0CDB6, "찾을 이름을 더 입력하세요."},
    {"TextData3.zrn", 0xB5D1D1A8, "찾는 길드가 없습니다."},
    {"TextData.zrn", 0xACDCC82E, "%s 길드에 선전 포고했습니다."},
    {"TextData.zrn", 0xACDC0C2E, "%s 길드가 선전 포고했습니다."},
    {"TextData.zrn", 0x0D52147A, "길드전까지 %s"},
    // The notice editor.
    {"TextData.zrn", 0x3D25058E, "길드 공지 작성"},
    {"TextData.zrn", 0x237746A2, "공지를 바꾸지 못했습니다."},
};

} // namespace

// The range loop takes its length from the array, so a new entry needs no count changed elsewhere,
// but it must name its own table file, as the entries are spread over three. Placeholders are not
// filled in here, so their number, order and types have to survive any rewording: "길드원 %d명 (접속
// %u명)" takes a signed number, then an unsigned one. In "%Y-%m-%d %H:%M" the same %d is a date
// pattern's day of the month.
void BuildDemoGuildWar(DemoTables& tables) {
    for (const auto& text : kGuildWarTexts) {
        AddDemoText(tables, text.m_pcFile, text.m_uiId, DemoText(text.m_pcText));
    }
}
