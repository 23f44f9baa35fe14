// The demo NPCs that have NPC views: one person NPC of each class view kind (0-3), one
// that looks like the local player (4), one drawn as another mob (5), the gamble house's
// usher, and the mob titles
// (WeaponTitleData rows with prefix and title) players may wear.

#include "data/ActorTables.h"
#include "tools/demodata/DemoTables.h"

namespace {

struct DemoNpcViewSpec {
    std::uint16_t m_usMobId;  // MobInfo id of the NPC; its NPC view has the same id
    const char* m_pcName;
    const char* m_pcDisplay;  // UTF-8
    std::uint32_t m_uiKind;
    std::uint8_t m_ucGenderOrMob; // gender (kinds 0-4) or the low byte of the view's mob id
    std::uint8_t m_ucHair;
    std::uint8_t m_ucHairColor;
    std::uint8_t m_ucFace;
    const char* m_apcItems[2]; // weapon, shield
    std::int32_t m_iIdleCode;
    std::uint32_t m_uiIdleIntervalMs;
    std::uint8_t m_ucFlags;
};

// clang-format off
const DemoNpcViewSpec kDemoNpcViews[] = {
    {20, "NpcGuard",    "경비병",   0, 1, 1, 0, 0, {"DemoWeapon", "DemoShield"}, 911000, 8000, 0},
    {21, "NpcPriest",   "사제",     1, 0, 1, 1, 0, {"DemoStaff", nullptr},                               912000, 12000, 0},
    {22, "NpcHunter",   "사냥꾼",   2, 1, 1, 0, 0, {"DemoBow", nullptr},                                 911000, 10000, 1},
    {23, "NpcSage",     "현자",     3, 0, 1, 2, 0, {"DemoStaff", "DemoShield"},                          0, 0, 0},
    {24, "NpcMirror",   "거울",     4, 0, 0, 0, 0, {nullptr, nullptr},                                   0, 0, 0},
    {25, "NpcWolfKing", "늑대 왕",  5, 2, 0, 0, 0, {nullptr, nullptr},                                   0, 0, 0},
    // The usher by Rou's entry point who takes the player into the gamble house.
    {kDemoGambleUsherMob, "NpcGambleUsher", "도박장 안내원", 0, 0, 2, 1, 0, {nullptr, nullptr},         911000, 9000, 0},
};
// clang-format on

// Shape record positions of the two item columns.
constexpr int kDemoNpcItemPositions[2] = {2, 4};

} // namespace

void BuildDemoNpcViews(DemoTables& tables) {
    for (const DemoNpcViewSpec& npc : kDemoNpcViews) {
        ZrnRowBuilder view =
            AddDemoMob(tables, npc.m_usMobId, npc.m_pcName, npc.m_pcDisplay, 30, 10000, 1);
        view.U16(174, npc.m_usMobId);
        tables.Add("MobViewInfo.zrn", view);
        ZrnRowBuilder row = tables.NewRow("NPCViewInfo.zrn");
        row.U16(0, npc.m_usMobId)
            .U32(2, npc.m_uiKind)
            .U8(6, npc.m_ucGenderOrMob)
            .U8(8, npc.m_ucHair)
            .U8(9, npc.m_ucHairColor)
            .U8(10, npc.m_ucFace)
            .I32(NpcViewInfo::kIdleCode, npc.m_iIdleCode)
            .U32(NpcViewInfo::kIdleInterval, npc.m_uiIdleIntervalMs)
            .U8(NpcViewInfo::kFlags, npc.m_ucFlags);
        for (int i = 0; i < 2; ++i) {
            if (npc.m_apcItems[i]) {
                row.Text(NpcViewInfo::kItemNames +
                             static_cast<std::size_t>(kDemoNpcItemPositions[i]) *
                                 NpcViewInfo::kItemNameSize,
                         NpcViewInfo::kItemNameSize, npc.m_apcItems[i]);
            }
        }
        tables.Add("NPCViewInfo.zrn", row);
    }
    // Mob titles of the Kebing (mob 3): one without and one with a prefix.
    const struct {
        std::uint8_t m_ucLevel;
        const char* m_pcPrefix;
        const char* m_pcTitle;
        std::uint32_t m_uiThreshold;
    } titles[] = {{0, "", "Hunter", 10}, {1, "Great", "Slayer", 40}};
    for (const auto& title : titles) {
        ZrnRowBuilder row = tables.NewRow("WeaponTitleData.zrn");
        row.U16(0, 3)
            .U8(2, title.m_ucLevel)
            .Text(3, 16, title.m_pcPrefix)
            .Text(19, 16, title.m_pcTitle)
            .U32(35, title.m_uiThreshold);
        tables.Add("WeaponTitleData.zrn", row);
    }
}
