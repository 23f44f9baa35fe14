#pragma once
// The "Skill" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing. The skill messages already call the
// operations below; they count their calls for the layout that will draw them.

#include "ui/RkWinFrame.h"

#include <cstdint>
#include <vector>

class IDirectMessenger;

class SkillWin : public RkWinFrame {
public:
    static SkillWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }

    // The learned skills changed: the list is drawn again.
    void RefreshSkillList() { ++m_uiListRefreshes; }
    // The empower points of a skill changed: the empower page is drawn again.
    void RefreshEmpowerPage() { ++m_uiEmpowerRefreshes; }
    // A forgotten summoning skill leaves the summon page.
    void RemoveSummonSkill(std::uint16_t usSkill) { m_kRemovedSummons.push_back(usSkill); }

    unsigned GetListRefreshes() const { return m_uiListRefreshes; }
    unsigned GetEmpowerRefreshes() const { return m_uiEmpowerRefreshes; }
    const std::vector<std::uint16_t>& GetRemovedSummons() const { return m_kRemovedSummons; }

private:
    unsigned m_uiListRefreshes = 0;
    unsigned m_uiEmpowerRefreshes = 0;
    std::vector<std::uint16_t> m_kRemovedSummons;
};
