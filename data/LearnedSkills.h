#pragma once
// The main character's learned skills: the active skills with their four empower levels,
// the passive skills with a value, and the newly learned skills; the remaining skill power
// (empower) points and a few values of the skill windows. Each list holds at most 3000
// entries. Skill ids below 20000 are active skills; 20000-29199 and 29206-29208 passive
// skills; 29200-29205 and from 29209 are accepted but stored nowhere.

#include <cstddef>
#include <cstdint>

struct ActiveSkillEntry {
    std::uint16_t m_usSkillId = 0;
    // Empower levels of the four kinds, 0-15 each.
    std::uint8_t m_aucEmpower[4] = {};
};

struct PassiveSkillEntry {
    std::uint16_t m_usSkillId = 0;
    std::uint32_t m_uiValue = 0;
};

constexpr int kLearnedSkillCapacity = 3000;
constexpr std::uint16_t kNoSkillId = 0xFFFF;

// Adds a skill by its id range (see above); `empower` holds the four levels in order, or
// is null for none. False when the active list is full (whatever the id) or a passive id
// finds the passive list full.
bool AddLearnedSkill(std::uint16_t id, const std::uint8_t* empower, std::uint32_t value);

int GetActiveSkillCount();
const ActiveSkillEntry* GetActiveSkillEntry(int index);
ActiveSkillEntry* FindActiveSkill(std::uint16_t id);
bool HasActiveSkill(std::uint16_t id);
// Removes every entry with the id; false (list unchanged) when there is none.
bool RemoveActiveSkill(std::uint16_t id);
// The four empower bytes as one word, lowest byte first; 0 for ids from 20000 and for
// skills not learned.
std::uint32_t GetActiveSkillEmpower(std::uint16_t id);
// All empower levels to 0 (the server reset the empower points).
void ClearActiveSkillEmpower();
// Whether the skill's ActiveSkill row exists and its flag word is non-zero.
bool IsActiveSkillFlagSet(std::uint16_t id);

int GetPassiveSkillCount();
const PassiveSkillEntry* GetPassiveSkillEntry(int index);
PassiveSkillEntry* FindPassiveSkill(std::uint16_t id);
bool RemovePassiveSkill(std::uint16_t id);
// Adds a passive skill learned by message (any id); false when the passive list is full.
bool AddPassiveSkill(std::uint16_t id);

// The summoning skills (skills whose action summons a mate), at most 3000 ids.
bool AddSummonSkill(std::uint16_t id);
bool HasSummonSkill(std::uint16_t id);
bool RemoveSummonSkill(std::uint16_t id);
int GetSummonSkillCount();

bool AddNewSkill(std::uint16_t id);
// The id at the index; 0xFFFF past the count.
std::uint16_t GetNewSkill(int index);
int GetNewSkillCount();
bool HasNewSkill(std::uint16_t id);
bool RemoveNewSkill(std::uint16_t id);
void ClearNewSkillList();
// The new-skill message: u16 count, then the u16 ids; ids past the capacity or past the
// message are dropped.
void SetNewSkillList(const std::uint8_t* message, std::size_t size);

std::uint32_t GetSkillPowerPoint();
void SetSkillPowerPoint(std::uint32_t points);
void SetCharacterSkillFlag(std::uint8_t flag);
std::uint8_t GetCharacterSkillFlag();
// Values the skill power window stores and the skill window reads.
void SetSkillWinValueA(std::uint32_t value);
std::uint32_t GetSkillWinValueA();
void SetSkillWinValueB(std::uint32_t value);
std::uint32_t GetSkillWinValueB();
void SetSkillWinValueC(std::uint32_t value);
std::uint32_t GetSkillWinValueC();
// The 16-bit value of the last skill list message.
void SetSkillListValue(std::uint16_t value);
std::uint16_t GetSkillListValue();

// Empties the active, passive and summoning lists and the skill-use records.
void ClearSkillLists();

bool IsSkillInRange29000(std::uint16_t id);
bool IsPassiveSkillSpecialRange(std::uint16_t id);
bool IsPassiveSkillId(std::uint16_t id);
bool IsSkill29206(std::uint16_t id);
// True when the skill's ActiveSkill row is named "Herbing" or "WoodCutting", or when the
// id is in the passive list.
bool IsGatheringSkill(std::uint16_t id);
// Whether some id 29100-29199 passes IsGatheringSkill.
bool HasLearnedGatheringSkill();
// How many of the ids 29100-29105 pass it.
int CountLearnedGatheringSkills();
