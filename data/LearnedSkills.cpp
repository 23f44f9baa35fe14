/*
 * Keeps the learned skills in one state object that every function here reaches through
 * LearnedState, with separate lists for active, passive, summoning and new skills. AddLearnedSkill
 * picks the active or passive list by id range, while the other add functions append to their own
 * list whatever the id. Adding does not look for duplicates, so the find functions return the
 * first match and the remove functions erase all matches.
 */
#include "data/LearnedSkills.h"

#include "data/SkillCooldown.h"
#include "data/SkillTables.h"

#include <algorithm>
#include <vector>

namespace {

// The add functions refuse an entry once a list holds kLearnedSkillCapacity, so the reserved
// vectors never reallocate. Removal still moves later entries down, so a pointer held across it
// may refer to another skill or to none.
struct LearnedSkillState {
    // Full capacity up front, so entry pointers stay valid while skills are added.
    LearnedSkillState() {
        m_kActive.reserve(kLearnedSkillCapacity);
        m_kPassive.reserve(kLearnedSkillCapacity);
        m_kNew.reserve(kLearnedSkillCapacity);
    }
    std::vector<ActiveSkillEntry> m_kActive;
    std::vector<PassiveSkillEntry> m_kPassive;
    std::vector<std::uint16_t> m_kNew;
    // Not reserved: no function hands out a pointer into this list, so growth cannot leave a
    // caller with a stale one.
    std::vector<std::uint16_t> m_kSummon;
    std::uint32_t m_uiPowerPoints = 0;
    std::uint8_t m_ucCharacterFlag = 0;
    std::uint32_t m_auiWinValues[3] = {};
    std::uint16_t m_usListValue = 0;
};

LearnedSkillState& LearnedState() {
    static LearnedSkillState state;
    return state;
}

// The two overloads let RemoveById treat entry structs and bare ids alike; for a plain id the
// non-template one is chosen.
template <class Entry> std::uint16_t IdOf(const Entry& entry) {
    return entry.m_usSkillId;
}
std::uint16_t IdOf(std::uint16_t id) {
    return id;
}

// Removes every entry with the id; false when there is none.
template <class Entry> bool RemoveById(std::vector<Entry>& list, std::uint16_t id) {
    const auto removed = std::erase_if(list, [id](const Entry& e) { return IdOf(e) == id; });
    return removed != 0;
}

// The ids from 20000 that AddLearnedSkill stores: 29199 and 29207 pass, 29200 and 29209 do not.
bool IsPassiveStoredId(std::uint16_t id) {
    return (id >= 20000 && id <= 29199) || id == 29206 || id == 29207 || id == 29208;
}

} // namespace

bool AddLearnedSkill(std::uint16_t id, const std::uint8_t* empower, std::uint32_t value) {
    LearnedSkillState& state = LearnedState();
    if (state.m_kActive.size() >= kLearnedSkillCapacity) {
        return false;
    }
    if (IsPassiveStoredId(id)) {
        if (state.m_kPassive.size() >= kLearnedSkillCapacity) {
            return false;
        }
        state.m_kPassive.push_back({id, value});
        return true;
    }
    // Active entries have no field for the value, so it is dropped here. An id such as 29200 fits
    // neither branch and still returns true.
    if (id < 20000) {
        ActiveSkillEntry entry;
        entry.m_usSkillId = id;
        // A non-null pointer must have four readable bytes; with null the levels keep their
        // default of 0.
        if (empower) {
            std::copy(empower, empower + 4, entry.m_aucEmpower);
        }
        state.m_kActive.push_back(entry);
    }
    return true;
}

int GetActiveSkillCount() {
    return static_cast<int>(LearnedState().m_kActive.size());
}

const ActiveSkillEntry* GetActiveSkillEntry(int index) {
    const auto& list = LearnedState().m_kActive;
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[index] : nullptr;
}

// The entry can be changed in place through the pointer, but its id is what all lookups and
// removals compare.
ActiveSkillEntry* FindActiveSkill(std::uint16_t id) {
    for (ActiveSkillEntry& entry : LearnedState().m_kActive) {
        if (entry.m_usSkillId == id) {
            return &entry;
        }
    }
    return nullptr;
}

bool HasActiveSkill(std::uint16_t id) {
    return FindActiveSkill(id) != nullptr;
}

bool RemoveActiveSkill(std::uint16_t id) {
    return RemoveById(LearnedState().m_kActive, id);
}

std::uint32_t GetActiveSkillEmpower(std::uint16_t id) {
    const ActiveSkillEntry* entry = id < 20000 ? FindActiveSkill(id) : nullptr;
    if (!entry) {
        return 0;
    }
    // Levels 1, 2, 3, 4 give 0x04030201.
    std::uint32_t word = 0;
    for (int k = 0; k < 4; ++k) {
        word |= static_cast<std::uint32_t>(entry->m_aucEmpower[k]) << (8 * k);
    }
    return word;
}

void ClearActiveSkillEmpower() {
    for (ActiveSkillEntry& entry : LearnedState().m_kActive) {
        std::fill(std::begin(entry.m_aucEmpower), std::end(entry.m_aucEmpower), 0);
    }
}

// Asks the skill table, not the learned list, so the answer does not depend on whether the skill
// was learned.
bool IsActiveSkillFlagSet(std::uint16_t id) {
    const ActiveSkillInfo row = GetActiveSkillInfo(id);
    return row && row.GetFlagWord() != 0;
}

int GetPassiveSkillCount() {
    return static_cast<int>(LearnedState().m_kPassive.size());
}

const PassiveSkillEntry* GetPassiveSkillEntry(int index) {
    const auto& list = LearnedState().m_kPassive;
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[index] : nullptr;
}

PassiveSkillEntry* FindPassiveSkill(std::uint16_t id) {
    for (PassiveSkillEntry& entry : LearnedState().m_kPassive) {
        if (entry.m_usSkillId == id) {
            return &entry;
        }
    }
    return nullptr;
}

bool RemovePassiveSkill(std::uint16_t id) {
    return RemoveById(LearnedState().m_kPassive, id);
}

// Unlike AddLearnedSkill, this checks no id range, is not held up by a full active list, and
// starts the value at 0.
bool AddPassiveSkill(std::uint16_t id) {
    auto& list = LearnedState().m_kPassive;
    if (list.size() >= kLearnedSkillCapacity) {
        return false;
    }
    list.push_back({id, 0});
    return true;
}

// An id added twice counts twice in GetSummonSkillCount, until RemoveSummonSkill erases both.
bool AddSummonSkill(std::uint16_t id) {
    auto& list = LearnedState().m_kSummon;
    if (list.size() >= kLearnedSkillCapacity) {
        return false;
    }
    list.push_back(id);
    return true;
}

bool HasSummonSkill(std::uint16_t id) {
    const auto& list = LearnedState().m_kSummon;
    return std::find(list.begin(), list.end(), id) != list.end();
}

bool RemoveSummonSkill(std::uint16_t id) {
    return RemoveById(LearnedState().m_kSummon, id);
}

int GetSummonSkillCount() {
    return static_cast<int>(LearnedState().m_kSummon.size());
}

bool AddNewSkill(std::uint16_t id) {
    auto& list = LearnedState().m_kNew;
    if (list.size() >= kLearnedSkillCapacity) {
        return false;
    }
    list.push_back(id);
    return true;
}

std::uint16_t GetNewSkill(int index) {
    const auto& list = LearnedState().m_kNew;
    // A negative index gives kNoSkillId too, so callers can test for that one value.
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : kNoSkillId;
}

int GetNewSkillCount() {
    return static_cast<int>(LearnedState().m_kNew.size());
}

bool HasNewSkill(std::uint16_t id) {
    const auto& list = LearnedState().m_kNew;
    return std::find(list.begin(), list.end(), id) != list.end();
}

bool RemoveNewSkill(std::uint16_t id) {
    return RemoveById(LearnedState().m_kNew, id);
}

void ClearNewSkillList() {
    LearnedState().m_kNew.clear();
}

void SetNewSkillList(const std::uint8_t* message, std::size_t size) {
    // Cleared before the message is checked, so a null or too short message leaves an empty list,
    // not the previous one.
    ClearNewSkillList();
    if (!message || size < 2) {
        return;
    }
    // Lowest byte first: the bytes 2, 1 give a count of 258.
    const std::size_t count = static_cast<std::size_t>(message[0] | message[1] << 8);
    // Both bytes of an id must lie in the message. With a size of 7, the ids at offsets 2 and 4
    // are read and the single byte at 6 is ignored, even if the count is higher.
    for (std::size_t i = 0; i < count && 2 + 2 * i + 2 <= size; ++i) {
        const std::uint8_t* id = message + 2 + 2 * i;
        if (!AddNewSkill(static_cast<std::uint16_t>(id[0] | id[1] << 8))) {
            break;
        }
    }
}

std::uint32_t GetSkillPowerPoint() {
    return LearnedState().m_uiPowerPoints;
}
void SetSkillPowerPoint(std::uint32_t points) {
    LearnedState().m_uiPowerPoints = points;
}
void SetCharacterSkillFlag(std::uint8_t flag) {
    LearnedState().m_ucCharacterFlag = flag;
}
std::uint8_t GetCharacterSkillFlag() {
    return LearnedState().m_ucCharacterFlag;
}
void SetSkillWinValueA(std::uint32_t value) {
    LearnedState().m_auiWinValues[0] = value;
}
std::uint32_t GetSkillWinValueA() {
    return LearnedState().m_auiWinValues[0];
}
void SetSkillWinValueB(std::uint32_t value) {
    LearnedState().m_auiWinValues[1] = value;
}
std::uint32_t GetSkillWinValueB() {
    return LearnedState().m_auiWinValues[1];
}
void SetSkillWinValueC(std::uint32_t value) {
    LearnedState().m_auiWinValues[2] = value;
}
std::uint32_t GetSkillWinValueC() {
    return LearnedState().m_auiWinValues[2];
}
void SetSkillListValue(std::uint16_t value) {
    LearnedState().m_usListValue = value;
}
std::uint16_t GetSkillListValue() {
    return LearnedState().m_usListValue;
}

// The new-skill list, the power points and the window values survive this call; entry pointers
// taken earlier do not.
void ClearSkillLists() {
    LearnedState().m_kActive.clear();
    LearnedState().m_kPassive.clear();
    LearnedState().m_kSummon.clear();
    ClearSkillCooldowns();
}

bool IsSkillInRange29000(std::uint16_t id) {
    return id >= 29000 && id <= 29099;
}
bool IsPassiveSkillSpecialRange(std::uint16_t id) {
    return id >= 29100 && id <= 29199;
}
// Wider than the set AddLearnedSkill stores: 29205 passes here but goes into no list there.
bool IsPassiveSkillId(std::uint16_t id) {
    return id >= 20000 && id <= 29998;
}
bool IsSkill29206(std::uint16_t id) {
    return id == 29206;
}

bool IsGatheringSkill(std::uint16_t id) {
    const ActiveSkillInfo row = GetActiveSkillInfo(id);
    if (row && (row.GetIndexName() == "Herbing" || row.GetIndexName() == "WoodCutting")) {
        return true;
    }
    // Any id in the passive list counts, whatever the skill is, so the two functions below limit
    // the ids they try.
    return FindPassiveSkill(id) != nullptr;
}

bool HasLearnedGatheringSkill() {
    for (std::uint16_t id = 29100; id <= 29199; ++id) {
        if (IsGatheringSkill(id)) {
            return true;
        }
    }
    return false;
}

// Each of the six ids adds at most 1, however often it is listed, so the result is 0 to 6.
int CountLearnedGatheringSkills() {
    int count = 0;
    for (std::uint16_t id = 29100; id <= 29105; ++id) {
        count += IsGatheringSkill(id) ? 1 : 0;
    }
    return count;
}
