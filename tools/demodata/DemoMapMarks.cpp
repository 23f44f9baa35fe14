// The NPCs of the map marks' demonstration (the maps scenario): one person NPC of each of
// several mark kinds (the full map draws each kind's picture), one of the kind that no map
// marks, and the kingdom quest's boss, a monster of kind 13 named "KQ_G_Boss". Their mob
// ids are 6600-6620 (mob ids are 16-bit).

#include "data/QuestInfoRow.h"
#include "tools/demodata/DemoTables.h"
#include "tools/demodata/TgaWriter.h"
#include "tools/zrn/QuestDataWriter.h"

#include <cmath>
#include <vector>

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

// The tracked quests of the maps scenario (ids 6621-6640): a hunt of boars and bats, a
// spider hunt, their monsters and the monsters' places on Rou (the full map's quest list
// numbers them 1, 1, 2; the boars live in two places, one quest mark and two areas).
constexpr std::uint16_t kDemoMapHuntQuest = 6621;
constexpr std::uint16_t kDemoMapSpiderQuest = 6622;
constexpr std::uint16_t kDemoMapQuestGiver = 6603;
struct DemoMapMonster {
    std::uint16_t m_usMobId;
    const char* m_pcName;
    const char* m_pcDisplay; // UTF-8
};
const DemoMapMonster kDemoMapMonsters[] = {
    {6621, "MapBoar", "멧돼지"}, {6622, "MapBat", "동굴 박쥐"}, {6623, "MapSpider", "독거미"}};
struct DemoMapPlace {
    std::uint16_t m_usMobId;
    std::uint32_t m_uiX, m_uiY, m_uiRangeX, m_uiRangeY, m_uiRadius;
};
const DemoMapPlace kDemoMapPlaces[] = {
    {6621, 4400, 3300, 1600, 1000, 0}, {6621, 4700, 2500, 0, 0, 900}, {6622, 2500, 4400, 0, 0, 0},
    {6623, 2700, 2700, 1200, 1200, 0}};
struct DemoMapQuestText {
    std::uint32_t m_uiId;
    const char* m_pcText; // UTF-8
};
const DemoMapQuestText kDemoMapQuestTexts[] = {
    {6621, "로우 남쪽 들판의 멧돼지와 박쥐 사냥"},
    {6622, "멧돼지 다섯 마리와 박쥐 세 마리를 잡으세요."},
    {6623, "거미 퇴치"},
    {6624, "독거미 네 마리를 잡고 의뢰인에게 돌아오세요."}};

// Interface texture 21: the monster area, a translucent red disc with a darker rim.
std::vector<std::uint8_t> DemoMobAreaPicture() {
    constexpr int kSide = 64;
    std::vector<std::uint8_t> rgba(kSide * kSide * 4, 0);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const double d = std::hypot(x + 0.5 - kSide / 2.0, y + 0.5 - kSide / 2.0);
            std::uint8_t* p = &rgba[static_cast<std::size_t>((y * kSide + x) * 4)];
            if (d < kSide / 2.0 - 3) {
                p[0] = 230, p[1] = 60, p[2] = 40, p[3] = 90;
            } else if (d < kSide / 2.0) {
                p[0] = 200, p[1] = 30, p[2] = 20, p[3] = 200;
            }
        }
    }
    return rgba;
}

} // namespace

void AddDemoMapQuests(DemoTables& tables, QuestDataWriter& writer) {
    for (const DemoMapQuestText& text : kDemoMapQuestTexts) {
        ZrnRowBuilder dialog = tables.NewRow("QuestDialog.zrn");
        dialog.U32(0, text.m_uiId).Text(4, 64, DemoText(text.m_pcText));
        tables.Add("QuestDialog.zrn", dialog);
    }
    for (const DemoMapMonster& mob : kDemoMapMonsters) {
        tables.Add("MobViewInfo.zrn", AddDemoMob(tables, mob.m_usMobId, mob.m_pcName, mob.m_pcDisplay, 8, 300, 0));
    }
    std::uint16_t row = 6621;
    for (const DemoMapPlace& place : kDemoMapPlaces) {
        ZrnRowBuilder coordinate = tables.NewRow("MobCoordinate.zrn");
        coordinate.U16(0, row++)
            .U16(2, place.m_usMobId)
            .Text(4, 12, "Rou")
            .U32(16, place.m_uiX)
            .U32(20, place.m_uiY)
            .U32(24, place.m_uiRangeX)
            .U32(28, place.m_uiRangeY)
            .U32(32, place.m_uiRadius);
        tables.Add("MobCoordinate.zrn", coordinate);
    }
    // Five boars and three bats, then back to the quest giver; four spiders, then back.
    ZrnRowBuilder hunt(QuestInfoRow::kFixedSize);
    hunt.U16(0x04, kDemoMapHuntQuest)
        .U32(0x08, 6621)
        .U32(0x0c, 6622)
        .U8(0x18, 1)
        .U8(0x1a, 1)
        .U8(0x1b, 1)
        .U8(0x1c, 60)
        .U8(0x1d, 1)
        .U16(0x1e, kDemoMapQuestGiver)
        .U8(0x5c, 1)
        .U16(0x5e, 6621)
        .U8(0x60, QuestInfoRow::kGoalKill)
        .U8(0x61, 5)
        .U8(0x64, 1)
        .U16(0x66, 6622)
        .U8(0x68, QuestInfoRow::kGoalKill)
        .U8(0x69, 3)
        .U8(0x6c, 1)
        .U16(0x6e, kDemoMapQuestGiver)
        .U8(0x70, QuestInfoRow::kGoalReport);
    ZrnRowBuilder spiders(QuestInfoRow::kFixedSize);
    spiders.U16(0x04, kDemoMapSpiderQuest)
        .U32(0x08, 6623)
        .U32(0x0c, 6624)
        .U8(0x18, 1)
        .U8(0x1a, 1)
        .U8(0x1b, 1)
        .U8(0x1c, 60)
        .U8(0x1d, 1)
        .U16(0x1e, kDemoMapQuestGiver)
        .U8(0x5c, 1)
        .U16(0x5e, 6623)
        .U8(0x60, QuestInfoRow::kGoalKill)
        .U8(0x61, 4)
        .U8(0x64, 1)
        .U16(0x66, kDemoMapQuestGiver)
        .U8(0x68, QuestInfoRow::kGoalReport);
    writer.AddRow(hunt);
    writer.AddRow(spiders);
}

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
    tables.AddFile("ResMenu/Game/MainInterface_6.tga", WriteTga32(64, 64, DemoMobAreaPicture()));
}
