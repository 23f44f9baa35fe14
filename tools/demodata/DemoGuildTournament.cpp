// The guild tournament's table rows: the entry requirements (row 0 of the require table:
// a level, a member count and the entry fee), two team skills' descriptions and the
// capture points' views that the tournament's notices name.

#include "tools/demodata/DemoTables.h"

namespace {

// Require row: u8 level (0), u16 members (1), u32 entry fee in copper (3).
constexpr std::uint8_t kDemoRequiredLevel = 20;
constexpr std::uint16_t kDemoRequiredMembers = 10;
constexpr std::uint32_t kDemoEntryFee = 5000000;

} // namespace

void BuildDemoGuildTournament(DemoTables& tables) {
    tables.Add("GuildTournamentRequire.zrn", tables.NewRow("GuildTournamentRequire.zrn")
                                                 .U8(0, kDemoRequiredLevel)
                                                 .U16(1, kDemoRequiredMembers)
                                                 .U32(3, kDemoEntryFee));
    // Skill descriptions: u16 key (2), name (40, 36 bytes).
    const struct {
        std::uint16_t m_usKey;
        const char* m_pcName;
    } skills[] = {{1, "돌격의 함성"}, {2, "철벽 방어"}};
    for (const auto& skill : skills) {
        tables.Add("GuildTournamentSkillDesc.zrn", tables.NewRow("GuildTournamentSkillDesc.zrn")
                                                       .U8(0, static_cast<std::uint8_t>(skill.m_usKey))
                                                       .U16(2, skill.m_usKey)
                                                       .Text(40, 36, DemoText(skill.m_pcName)));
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
}
