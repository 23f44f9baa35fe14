#pragma once
// Running cooldowns of skills and item actions. Every running cooldown is one
// SkillUseRecord in a global list, in the order the records were added; a record runs
// while (now - start) < length. The icons that show cooldowns belong to the windows,
// reached through the data services. "now" is the application clock in seconds.

#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"
#include "engine/core/NiTPointerList.h"

#include <cstdint>

class SkillUseRecord : public NiRefObject {
public:
    // Set for item-action cooldowns; 0xFFFF for skill records.
    std::uint16_t m_usItemActionId = 0xFFFF;
    // Set for skill cooldowns (the key skill records are found by); 0xFFFF for item
    // actions.
    std::uint16_t m_usSkillId = 0xFFFF;
    // The ActiveSkill row's group word, or the ItemAction row's 16-bit group.
    std::uint32_t m_uiGroup = 0;
    // Length and start in seconds (kept in double so a long session keeps its precision).
    double m_dLength = 0.0;
    double m_dStart = 0.0;

    double GetElapsed(double now) const { return now - m_dStart; }
    bool IsRunning(double now) const { return GetElapsed(now) < m_dLength; }
};

// Nodes come from the heap, not the engine's shared pool: the list outlives the engine.
using SkillCooldownList = NiTList<NiPointer<SkillUseRecord>>;
SkillCooldownList& GetSkillCooldownList();
int GetSkillCooldownCount();

// Starts (or restarts) the skill's cooldown: one record per skill, started `elapsed`
// seconds before `now`. A length of 0 or less takes the row's cooldown less the
// reduction of the skill's fourth empower level. A skill with the group-share flag also
// starts a record for every other skill of its group.
void StartSkillCooldown(std::uint16_t skillId, float now, float elapsed, float length);
// The same for an item action (ItemAction.zrn); the members of its cooldown group (when
// it is not 0) start with it.
void StartItemActionCooldown(std::uint16_t itemActionId, float now, float elapsed, float length);
// Makes the cooldown end `seconds` from now, starting it when there is none (a skill
// without a record and no time left stays ready: nothing is started).
void SetSkillCooldownRemaining(std::uint16_t skillId, float seconds);
void SetItemActionCooldownRemaining(std::uint16_t itemActionId, float seconds);
// Removes every record of the skill.
void StopSkillCooldown(std::uint16_t skillId);
// Every skill's cooldown ends now (a charged item's reset); item actions keep theirs. The
// ended records leave the list at the next ExpireSkillCooldowns.
void EndSkillCooldowns();
// Every frame: removes the records that ran out (length <= now - start), then clears the
// icons' cooling marks and, when one was cleared, shows the running cooldowns again.
void ExpireSkillCooldowns(float now);
// Empties the record list.
void ClearSkillCooldowns();

// Queries (the application clock is now). A cooldown counts as over 0.3 s early.
bool IsSkillCooldownOver(std::uint16_t skillId);
bool IsItemActionCooldownOver(std::uint16_t itemActionId);
// length - (now - start) of the first record of the skill (item action); 0 when none.
float GetSkillCooldownRemaining(std::uint16_t skillId);
float GetItemActionCooldownRemaining(std::uint16_t itemActionId);
// Shows every running record on the icons of its skill or item-action group.
void UpdateSkillCooldowns();
