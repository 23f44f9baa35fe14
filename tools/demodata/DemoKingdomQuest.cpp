// The kingdom quests of the demo data: the texts of the quest list window (title, tabs,
// column titles, state names, details) and of the vote window, the quests' descriptions,
// which quests allow a vote, and the four reasons of a vote.

#include "tools/demodata/DemoTables.h"

#include <cstdint>
#include <string>

namespace {

struct KQText {
    const char* m_pcFile;
    std::uint32_t m_uiId;
    const char* m_pcText;
};

const KQText kKingdomQuestTexts[] = {
    // The list window.
    {"TextData.zrn", 0x94ABFCF8, "왕국 퀘스트"},
    {"TextData.zrn", 0xCE1D3A35, "인원"},
    {"TextData.zrn", 0x75948EF3, "시간"},
    {"TextData.zrn", 0xF207FCE6, "상태"},
    {"TextData.zrn", 0x8B779780, "참가 신청"},
    {"TextData.zrn", 0xF7F5F458, "내 레벨"},
    {"TextData.zrn", 0xE0EC5B44, "전체"},
    {"TextData.zrn", 0x213635A0, "신청 취소"},
    {"TextData.zrn", 0x9FB2A8D5, "준비"},
    {"TextData.zrn", 0x9FB2A8D6, "예고"},
    {"TextData.zrn", 0x9FB2A8D7, "모집 중"},
    {"TextData.zrn", 0x9FB2A8D9, "진행 중"},
    {"TextData.zrn", 0x9FB2A8DA, "성공"},
    {"TextData.zrn", 0x9FB2A8DB, "실패"},
    {"TextData.zrn", 0x9FB2A8DC, "종료"},
    {"TextData.zrn", 0x9FB2A8DD, "취소"},
    {"TextData.zrn", 0x9FB2A8DE, "대기"},
    {"TextData.zrn", 0x9FB2D8D6, "마감"},
    {"TextData.zrn", 0x9A9A9181, "퀘스트: %s"},
    {"TextData2.zrn", 0x5A55283C, "종료 %02d:%02d"},
    {"TextData.zrn", 0x3841364F, "보상 %d"},
    {"TextData.zrn", 0xE608F644, "레벨 %d ~ %d"},
    {"TextData.zrn", 0x2D4A4395, "%d / %d명"},
    {"TextData.zrn", 0xC2EADB35, "참가자"},
    {"TextData.zrn", 0x34489F8B, "서버 시각 %02d:%02d"},
    {"TextData2.zrn", 0xB444334E, "참가자 목록"},
    // The participant lists.
    {"TextData2.zrn", 0x283CA263, "참가자 목록을 다시 받습니다."},
    {"TextData2.zrn", 0x08332EB1, "새로 고침"},
    {"TextData.zrn", 0x98A49F99, "레벨"},
    {"TextData.zrn", 0x96B28AA0, "직업"},
    {"TextData.zrn", 0x4EA49695, "이름"},
    {"TextData2.zrn", 0xDC604216, "오른쪽 단추로 메뉴를 엽니다."},
    {"TextData2.zrn", 0xF0CE2E33, "함께 싸우는 참가자"},
    {"TextData2.zrn", 0x297C7396, "참가 신청한 사람"},
    {"TextData3.zrn", 0xB90A33FF, "레드 팀"},
    {"TextData3.zrn", 0xB848380A, "블루 팀"},
    {"TextData3.zrn", 0x3533043B, "레드 팀에 들어갔습니다."},
    {"TextData3.zrn", 0x3A3E0379, "블루 팀에 들어갔습니다."},
    {"TextData3.zrn", 0x5996302D, "팀 인원이 가득 찼습니다."},
    {"TextData3.zrn", 0x1AA74246, "팀을 바꿀 수 없습니다."},
    // The vote window and its answers.
    {"TextData2.zrn", 0x93958BA1, "추방 투표"},
    {"TextData2.zrn", 0xE5F5C8E0, "신청자"},
    {"TextData2.zrn", 0x94B07FCD, "대상"},
    {"TextData2.zrn", 0xDAFAF0C3, "누르면 사유를 직접 쓸 수 있습니다."},
    {"TextData2.zrn", 0xBAEAE224, "신청"},
    {"TextData2.zrn", 0xA6E6DFD7, "취소"},
    {"TextData2.zrn", 0x7999D1F1, "찬성"},
    {"TextData2.zrn", 0xBFEDD632, "반대"},
    {"TextData2.zrn", 0x89B7C9DC, "남은 시간 %d초"},
    {"TextData2.zrn", 0x91B0E8D5, "투표하지 않았습니다."},
    {"TextData2.zrn", 0x39939695, "%s 님의 추방에 찬성했습니다."},
    {"TextData2.zrn", 0x8D98D7DB, "%s 님의 추방에 반대했습니다."},
};

// The descriptions, by quest data index.
const char* const kDescriptions[] = {
    "폐허로 몰려오는 몬스터를\n30분 동안 막아 내십시오.",
    "왕의 사냥터에서 가장 많은\n몬스터를 잡는 편이 이깁니다.",
    "고대 유적 깊은 곳의\n수호자를 쓰러뜨리십시오.",
};

// The four reasons: short text, long text.
const char* const kReasons[][2] = {
    {"자리 비움", "퀘스트 중에 자리를 비우고 있습니다."},
    {"방해 행위", "다른 참가자의 진행을 방해합니다."},
    {"욕설", "채팅으로 욕설을 합니다."},
    {"기타", "기타 사유입니다."},
};

} // namespace

void BuildDemoKingdomQuests(DemoTables& tables) {
    for (const KQText& kText : kKingdomQuestTexts) {
        AddDemoText(tables, kText.m_pcFile, kText.m_uiId, DemoText(kText.m_pcText));
    }
    for (const char* pcDescription : kDescriptions) {
        ZrnRowBuilder row = tables.NewRow("KingdomQuestDesc.zrn");
        row.Text(0, 192, DemoText(pcDescription));
        tables.Add("KingdomQuestDesc.zrn", row);
    }
    // Quest data 0 and 2 allow a vote, 1 does not.
    for (std::uint16_t usIndex = 0; usIndex < 3; ++usIndex) {
        ZrnRowBuilder row = tables.NewRow("KQIsVote.zrn");
        row.U16(0, usIndex).U8(2, usIndex == 1 ? 0 : 1);
        tables.Add("KQIsVote.zrn", row);
    }
    // Quest data 1 has two teams; 0 and 2 one list of participants.
    for (std::uint16_t usIndex = 0; usIndex < 3; ++usIndex) {
        ZrnRowBuilder row = tables.NewRow("KQTeam.zrn");
        row.U16(0, usIndex).U16(4, usIndex == 1 ? 2 : 0);
        tables.Add("KQTeam.zrn", row);
    }
    for (std::uint8_t i = 0; i < 4; ++i) {
        ZrnRowBuilder row = tables.NewRow("KQVoteDesc.zrn");
        row.U8(0, static_cast<std::uint8_t>(i + 1)).Text(1, 64, DemoText(kReasons[i][0])).Text(65, 256, DemoText(kReasons[i][1]));
        tables.Add("KQVoteDesc.zrn", row);
    }
}
