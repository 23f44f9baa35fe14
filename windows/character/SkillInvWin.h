#pragma once
// One row icon of the skill book: the skill shown (0xFFFF none) and whether it is a
// passive skill. A click posts the icon's command with its row to the book, but only
// for an active-kind icon: passive skills can be neither dragged nor used.

#include "ui/SkillIcon.h"

#include <cstdint>

class SkillInvWin : public SkillIcon {
public:
    static SkillInvWin* New(std::int32_t x, std::int32_t y, std::int32_t iRow, NiNode* pkParent);
    bool CreateRow(std::int32_t x, std::int32_t y, std::int32_t iRow, NiNode* pkParent);

    // 0xFFFF clears and hides the icon; otherwise the picture of the skill's view row (a
    // missing row leaves the picture as it was). The id and kind are kept in every case.
    void SetSkill(std::uint16_t usId, bool bPassive);

    void FireCommand() override;
    void FireRightCommand() override;
    // The skill information panel of the shown skill (an active skill with its own
    // empower levels), or of the guild-tournament skill shown.
    void ShowTooltip() override;
    // The first guild-tournament skill of the kind after position `iAfter` whose skill
    // and description rows carry the same keys: shown (the description row's picture),
    // kept for the tooltip, and its position answered. -1 (the icon cleared and
    // disabled) when none follows.
    std::int32_t SetGuildTournamentSkill(std::int32_t iAfter, std::uint32_t uiKind);
    bool IsGuildTournamentSkill() const { return m_ucTournament != 0; }
    std::uint16_t GetTournamentKey(int i) const { return m_ausTournamentKeys[i == 0 ? 0 : 1]; }

    std::uint16_t GetShownSkill() const { return m_usShown; }
    bool IsPassive() const { return m_bPassive; }
    std::int32_t GetRow() const { return m_iRow; }

private:
    std::uint16_t m_usShown = 0xFFFF;
    bool m_bPassive = false;
    std::int32_t m_iRow = -1;
    std::uint8_t m_ucTournament = 0;
    std::uint16_t m_ausTournamentKeys[2] = {0xFFFF, 0xFFFF};
};
