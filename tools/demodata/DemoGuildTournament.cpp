// The guild tournament's table rows: the entry requirements (row 0 of the require table:
// a level, a member count and the entry fee), the team skills and their descriptions and the
// capture points' views that the tournament's notices name; the captions and texts of the
// tournament's windows and the two capture flags' pictures.

#include "tools/demodata/DemoTables.h"
#include "tools/demodata/TgaWriter.h"

#include <vector>

namespace {

// Require row: u8 level (0), u16 members (1), u32 entry fee in copper (3).
constexpr std::uint8_t kDemoRequiredLevel = 20;
constexpr std::uint16_t kDemoRequiredMembers = 10;
constexpr std::uint32_t kDemoEntryFee = 5000000;

// The tournament windows' captions, phases, time formats and labels.
const struct {
    const char* m_pcFile;
    std::uint32_t m_uiId;
    const char* m_pcText;
} kDemoTournamentTexts[] = {
    // The base window's buttons and its entry question; the money units.
    {"TextData.zrn", 0xDAD8D1E9, "참가 신청"},
    {"TextData2.zrn", 0x76A107E5, "참가 길드 목록"},
    {"TextData.zrn", 0x16231A36, "대진표"},
    {"TextData.zrn", 0xE6D8D434, "보관함"},
    {"TextData2.zrn", 0x2D555492, "참가비 %s이(가) 필요합니다. 참가하시겠습니까?"},
    {"TextData.zrn", 0x475F9699, "젬"},
    {"TextData.zrn", 0x47A395A3, "골드"},
    {"TextData.zrn", 0x98B595EF, "실버"},
    {"TextData.zrn", 0x88AF99F5, "코퍼"},
    // The bracket: its label, the times and the phases.
    {"TextData2.zrn", 0x94F6DED2, "길드 토너먼트 대진표"},
    {"TextData.zrn", 0x29966E75, "시각은 서버 시각"},
    {"TextData2.zrn", 0x504D8F7C, "시작 %m/%d %H:%M"},
    {"TextData2.zrn", 0x4BA58B78, "서버 %m/%d %H:%M"},
    {"TextData2.zrn", 0xD8DB2709, "%m/%d %H:%M"},
    {"TextData.zrn", 0x75776984, "대기 중"},
    {"TextData.zrn", 0x645558BC, "참가 신청 중"},
    {"TextData.zrn", 0x5BA6B3E3, "신청 마감"},
    {"TextData.zrn", 0xC0AEB512, "16강 전반"},
    {"TextData.zrn", 0xC0AEB513, "16강 후반"},
    {"TextData.zrn", 0x7E70B8D6, "8강"},
    {"TextData.zrn", 0x23785992, "4강"},
    {"TextData.zrn", 0xCDDD1E31, "결승"},
    {"TextData.zrn", 0xEB181838, "시상"},
    {"TextData.zrn", 0xCFDD0F27, "토너먼트 종료"},
    {"TextData.zrn", 0x44673993, "16강 전반 종료"},
    {"TextData.zrn", 0x45673993, "16강 후반 종료"},
    {"TextData.zrn", 0x14423F82, "8강 종료"},
    {"TextData.zrn", 0x14423B82, "4강 종료"},
    {"TextData.zrn", 0x14423982, "결승 종료"},
    // The battle boards: title, labels, tabs and columns.
    {"TextData2.zrn", 0x34A29797, "전투 현황"},
    {"TextData2.zrn", 0xDAEC3E0E, "길드"},
    {"TextData2.zrn", 0xDD4D411F, "점수"},
    {"TextData2.zrn", 0xCFDBDA42, "깃발"},
    {"TextData2.zrn", 0x3A533D48, "전체"},
    {"TextData2.zrn", 0xEE604948, "우리 길드"},
    {"TextData2.zrn", 0x33559A95, "상대 길드"},
    {"TextData2.zrn", 0x2F4F3F9A, "이름"},
    {"TextData2.zrn", 0x2F59888C, "등급"},
    {"TextData2.zrn", 0x80948CEC, "처치"},
    {"TextData2.zrn", 0xC1ECEAF0, "사망"},
    {"TextData2.zrn", 0x89F4F4DD, "도움"},
    {"TextData2.zrn", 0x7C9FE4F5, "점령"},
    // The dice.
    {"TextData2.zrn", 0xAFF00929, "선공을 정할 주사위를 던집니다."},
    // The storage's tab and the team skills' title, tabs, points label and use notice.
    {"TextData.zrn", 0x89C2B5DB, "토너먼트 보관함"},
    {"TextData2.zrn", 0xBDF42A3A, "팀 스킬"},
    {"TextData2.zrn", 0xBAFECD34, "공격"},
    {"TextData2.zrn", 0xB6341543, "방어"},
    {"TextData2.zrn", 0xC40ADCD2, "포인트"},
    {"TextData2.zrn", 0x9A889ED5, "%s 길드가 %s을(를) 사용했습니다."},
};

// The team skills: four on the attack tab (kind 10), two on the defence tab (kind 9); the
// description rows follow the skill rows in the same order.
struct DemoTeamSkill {
    std::uint16_t m_usKey;
    std::uint16_t m_usId;
    std::uint32_t m_uiCost;
    std::uint32_t m_uiKind;
    std::uint32_t m_uiCoolMs;
    std::int32_t m_iIconCell;
    const char* m_pcName;
    const char* m_pcText;
};
const DemoTeamSkill kDemoTeamSkills[] = {
    {1, 1, 3, 10, 30000, 1, "돌격의 함성", "아군 전원의 공격력이 잠시 오릅니다."},
    {2, 2, 5, 9, 45000, 4, "철벽 방어", "아군 전원의 방어력이 잠시 오릅니다."},
    {3, 3, 8, 10, 60000, 2, "불화살 비", "상대 진영에 불화살을 퍼붓습니다."},
    {4, 4, 12, 10, 90000, 3, "전장의 북소리", "아군의 이동 속도가 오릅니다."},
    {5, 5, 4, 9, 30000, 5, "치유의 바람", "아군 전원의 생명력을 회복합니다."},
    {6, 6, 20, 10, 120000, 6, "최후의 일격", "상대 깃발 수호자에게 큰 피해를 줍니다."},
};

// A capture flag: a pole at the left and the cloth in the colour.
std::vector<std::uint8_t> DemoFlagPicture(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    constexpr int kSide = 32;
    std::vector<std::uint8_t> rgba(kSide * kSide * 4, 0);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            std::uint8_t* pixel = rgba.data() + 4 * (y * kSide + x);
            if (x >= 4 && x < 7 && y >= 2) {
                pixel[0] = pixel[1] = pixel[2] = 200;
                pixel[3] = 255;
            } else if (x >= 7 && x < 30 && y >= 3 && y < 19) {
                pixel[0] = r;
                pixel[1] = g;
                pixel[2] = b;
                pixel[3] = 255;
            }
        }
    }
    return rgba;
}

} // namespace

void BuildDemoGuildTournament(DemoTables& tables) {
    tables.Add("GuildTournamentRequire.zrn", tables.NewRow("GuildTournamentRequire.zrn")
                                                 .U8(0, kDemoRequiredLevel)
                                                 .U16(1, kDemoRequiredMembers)
                                                 .U32(3, kDemoEntryFee));
    // Skills: u16 key (0), u16 skill id (2), u32 cost (4), u32 kind (38), u32 cool time in
    // milliseconds (42). Descriptions: the two keys, u32 icon cell (4), icon file (8), name
    // (40, 32 bytes), description (72).
    for (const DemoTeamSkill& skill : kDemoTeamSkills) {
        tables.Add("GuildTournamentSkill.zrn", tables.NewRow("GuildTournamentSkill.zrn")
                                                   .U16(0, skill.m_usKey)
                                                   .U16(2, skill.m_usId)
                                                   .U32(4, skill.m_uiCost)
                                                   .U32(38, skill.m_uiKind)
                                                   .U32(42, skill.m_uiCoolMs));
        tables.Add("GuildTournamentSkillDesc.zrn", tables.NewRow("GuildTournamentSkillDesc.zrn")
                                                       .U16(0, skill.m_usKey)
                                                       .U16(2, skill.m_usId)
                                                       .U32(4, static_cast<std::uint32_t>(skill.m_iIconCell))
                                                       .Text(8, 32, "SkillIcon01")
                                                       .Text(40, 32, DemoText(skill.m_pcName))
                                                       .Text(72, 128, DemoText(skill.m_pcText)));
    }
    // Views: code (0), name (34, 32 bytes), kind (66: 1 a gate, 2 a flag).
    const struct {
        std::uint8_t m_ucCode;
        const char* m_pcName;
        std::uint8_t m_ucKind;
    } views[] = {{1, "북쪽 성문", 1}, {2, "남쪽 성문", 1}, {3, "중앙 깃발", 2}};
    for (const auto& view : views) {
        tables.Add("GTIView.zrn", tables.NewRow("GTIView.zrn")
                                      .U8(0, view.m_ucCode)
                                      .Text(34, 32, DemoText(view.m_pcName))
                                      .U8(66, view.m_ucKind));
    }
    for (const auto& text : kDemoTournamentTexts) {
        AddDemoText(tables, text.m_pcFile, text.m_uiId, DemoText(text.m_pcText));
    }
    tables.AddFile("ResMenu/Game/guildflag_Red.tga", WriteTga32(32, 32, DemoFlagPicture(230, 40, 40)));
    tables.AddFile("ResMenu/Game/guildflag_Blue.tga", WriteTga32(32, 32, DemoFlagPicture(62, 158, 255)));
}
