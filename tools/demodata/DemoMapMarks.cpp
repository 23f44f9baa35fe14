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
}
