// The NPCs of the map marks' demonstration (the maps scenario): one person NPC of each of
// several mark kinds (the full map draws each kind's picture), one of the kind that no map
// marks, and the kingdom quest's boss, a monster of kind 13 named "KQ_G_Boss". Their mob
// ids are 6600-6620 (mob ids are 16-bit).

#include "tools/demodata/DemoTables.h"

namespace {

struct DemoMapNpcSpec {
    std::uint16_t m_usMobId;
    const char* m_pcName;
    const char* m_pcDisplay; // UTF-8
    std::uint32_t m_uiKind;  // MobViewInfo byte 170: the mark's picture
};

// clang-format off
const DemoMapNpcSpec kDemoMapNpcs[] = {
    {6600, "MapNpcCarpenter", "목수",        0},
    {6601, "MapNpcGuild",     "길드 관리인", 1},
    {6602, "MapNpcItem",      "아이템 상인", 3},
    {6603, "MapNpcQuest",     "의뢰인",      7},
    {6604, "MapNpcSmith",     "대장장이",    9},
    {6605, "MapNpcStore",     "창고지기",    11},
    {6606, "MapNpcHouse",     "집 관리인",   15},
    {6607, "MapNpcWarp",      "차원문",      19},
    {6608, "MapNpcTown",      "마을 안내인", 23},
    {6609, "MapNpcVillager",  "마을 사람",   31},
    {6610, "MapNpcHidden",    "숨은 사람",   22},
};
// clang-format on

constexpr std::uint16_t kDemoMapBoss = 6620;

// The report form's captions, states and refusals, and the navigation line of a clicked
// map mark.
struct DemoMapText {
    const char* m_pcFile;
    std::uint32_t m_uiId;
    const char* m_pcText; // UTF-8
};
const DemoMapText kDemoMapTexts[] = {
    {"TextData.zrn", 0xED05F83B, "신고하기"},
    {"TextData.zrn", 0xECF14A2E, "캐릭터 이름"},
    {"TextData.zrn", 0xE9444134, "신고 번호"},
    {"TextData.zrn", 0x383F4141, "불편을 준 플레이어를 신고합니다. 최근 대화 내용이 함께 전송됩니다."},
    {"TextData.zrn", 0xF2F74733, "신고 내용"},
    {"TextData.zrn", 0xE9013C3B, "신고"},
    {"TextData.zrn", 0x31363B3B, "신고 취소"},
    {"TextData.zrn", 0xF0364B3C, "닫기"},
    {"TextData.zrn", 0x49433B8F, "신고 내역"},
    {"TextData.zrn", 0x2E525785, "접수 대기 중입니다."},
    {"TextData.zrn", 0x343D8D8E, "신고가 접수되었습니다."},
    {"TextData.zrn", 0xE9F94832, "신고가 처리되었습니다."},
    {"TextData.zrn", 0x8799869A, "신고가 거절되었습니다."},
    {"TextData.zrn", 0xB2D1E7DA, "사유를 입력해 주세요."},
    {"TextData.zrn", 0xA0919B86, "신고 내용을 입력해 주세요."},
    {"TextData.zrn", 0xDE3C2B23, "신고할 대화 내용이 없습니다."},
    {"TextData.zrn", 0x023C3216, "신고를 취소했습니다."},
    {"TextData.zrn", 0xC3E8E91A, "신고를 취소할 수 없습니다."},
    {"TextData.zrn", 0x38443D4C, "지금은 신고할 수 없습니다."},
    {"TextData.zrn", 0xED241873, "신고 내용이 올바르지 않습니다."},
    {"TextData.zrn", 0x0E1E96A5, "이미 접수된 신고가 있습니다."},
    {"TextData2.zrn", 0x9F9CD2DC, "%s에게 자동으로 이동합니다."},
};
constexpr std::uint32_t kDemoMapBossKind = 13;

} // namespace

void BuildDemoMapMarks(DemoTables& tables) {
    std::uint8_t look = 0;
    for (const DemoMapNpcSpec& npc : kDemoMapNpcs) {
        ZrnRowBuilder view = AddDemoMob(tables, npc.m_usMobId, npc.m_pcName, npc.m_pcDisplay, 30, 10000, 1);
        view.U16(174, npc.m_usMobId).U32(170, npc.m_uiKind);
        tables.Add("MobViewInfo.zrn", view);
        // Drawn as people.
        ZrnRowBuilder person = tables.NewRow("NPCViewInfo.zrn");
        person.U16(0, npc.m_usMobId).U32(2, look % 4).U8(6, look % 2).U8(8, 1).U8(9, look % 3).U8(10, 0);
        tables.Add("NPCViewInfo.zrn", person);
        ++look;
    }
    // The boss wears the wolf's body.
    ZrnRowBuilder boss = AddDemoMob(tables, kDemoMapBoss, "KQ_G_Boss", "왕국의 수호자", 40, 50000, 0);
    boss.Text(34, 32, "Wolf").Text(66, 32, "Wolf").Text(134, 32, "Wolf").U32(170, kDemoMapBossKind);
    tables.Add("MobViewInfo.zrn", boss);
    for (const DemoMapText& text : kDemoMapTexts) {
        AddDemoText(tables, text.m_pcFile, text.m_uiId, DemoText(text.m_pcText));
    }
}
