#pragma once
// What the skill and abnormal-state messages (department 9) ask of the windows beside the
// actors. The client's start-up installs every slot whose answering class exists; an empty
// slot does nothing, so a message still changes its actors and the cast state without
// them. Each slot names the class that answers it.

#include <cstdint>
#include <functional>

struct SkillServices {
    // The casting bar (CastingProgressWin): the cast is complete.
    std::function<void()> m_kFinishCastingBar;
    // The ten quick-slot windows (ShortCutWin): a skill locked, unlocked, whether one of
    // them has it locked, and one hit counted off its cooldown.
    std::function<void(std::uint16_t usSkill)> m_kLockSkill;
    std::function<void(std::uint16_t usSkill)> m_kUnlockSkill;
    std::function<bool(std::uint16_t usSkill)> m_kIsSkillLocked;
    std::function<void(std::uint16_t usSkill)> m_kCountDownSkill;
    // The production window (ProductionWin), when it is shown: refreshes its selected
    // product; closes.
    std::function<void()> m_kRefreshProduction;
    std::function<void()> m_kCloseProduction;
};

// The installed services (a process-wide object).
SkillServices& GetSkillServices();
