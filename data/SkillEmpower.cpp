/*
 * Handles the four empower kinds of active skills, their pending requests and the skill list
 * message. The levels of a skill form a chain of rows with consecutive ids and names ending in a
 * two-digit level; WalkChain follows it, and the empower sums and DistributeSkillEmpower build on
 * that walk. Requests wait in a shared list until ApplyEmpowerResult books them on the skill and
 * the power points, or CancelEmpowerRequest drops them. The skill list message fills the learned
 * skills and restarts cooldowns that still have time left.
 */
#include "data/SkillEmpower.h"

#include "data/DataServices.h"
#include "data/LearnedSkills.h"
#include "data/SkillCooldown.h"
#include "data/SkillTables.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr std::size_t kMaxChainNameLength = 31;
constexpr int kSecondKind = 1;
constexpr int kFourthKind = 3;

std::vector<SkillEmpowerRequest::EmpowerReq>& Requests() {
    static std::vector<SkillEmpowerRequest::EmpowerReq> requests;
    return requests;
}

std::string LevelName(const std::string& stem, int level) {
    char digits[16];
    // Levels below 10 get a leading zero, as in 01, to match the two characters WalkChain cuts
    // off.
    std::snprintf(digits, sizeof(digits), "%02d", level);
    return stem + digits;
}

// Walks the chain from level 1, calling visit (level, row id) for each level whose row
// continues it; stops when visit answers false. Returns the level-1 id (0xFFFF for none)
// and the first level that did not continue.
template <class Visit> std::uint16_t WalkChain(std::uint16_t skillId, int* nextLevel, Visit visit) {
    // Set before the early exits, so a caller that loops while level < nextLevel sees an empty
    // chain when there is none.
    if (nextLevel) {
        *nextLevel = 1;
    }
    const ActSkillInfoTab* table = ActSkillInfoTab::GetInstance();
    const ActiveSkillInfo row = GetActiveSkillInfo(skillId);
    if (!table || !row) {
        return 0xFFFF;
    }
    const std::string_view name = row.GetIndexName();
    // The last two characters are the level, so a shorter name has no stem to search with.
    if (name.size() < 2 || name.size() > kMaxChainNameLength) {
        return 0xFFFF;
    }
    const std::string stem(name.substr(0, name.size() - 2));
    const ActiveSkillInfo first = table->FindByName(LevelName(stem, 1));
    if (!first) {
        return 0xFFFF;
    }
    int level = 1;
    std::uint32_t id = first.GetId();
    while (id < 0xFFFF) {
        const ActiveSkillInfo levelRow = GetActiveSkillInfo(static_cast<std::uint16_t>(id));
        // Both id and name must continue: if the stem is Abc and Abc01 has id 500, level 2 has to
        // be id 501 named Abc02. The visitor runs last, so it sees only rows that belong to the
        // chain.
        if (!levelRow || levelRow.GetIndexName() != LevelName(stem, level) ||
            !visit(level, static_cast<std::uint16_t>(id))) {
            break;
        }
        ++level;
        ++id;
    }
    if (nextLevel) {
        *nextLevel = level;
    }
    return first.GetId();
}

std::uint32_t Reduce(std::uint32_t value, std::uint32_t reduction) {
    // The values are unsigned, so a reduction larger than the value has to stop at 0 instead of
    // wrapping round.
    return value > reduction ? value - reduction : 0;
}

} // namespace

std::uint16_t GetSkillChain(std::uint16_t skillId, int* nextLevel) {
    return WalkChain(skillId, nextLevel, [](int, std::uint16_t) { return true; });
}

EmpowerSums SumSkillEmpower(std::uint16_t skillId) {
    EmpowerSums sums{};
    // Ids from 20000 up get zero sums, and so keep the unreduced values of their rows.
    if (skillId >= 20000) {
        return sums;
    }
    WalkChain(skillId, nullptr, [&sums](int, std::uint16_t id) {
        const ActiveSkillEntry* entry = FindActiveSkill(id);
        // The sum ends at the first level without a learned entry; entries of higher levels are
        // not counted.
        if (!entry) {
            return false;
        }
        for (int k = 0; k < 4; ++k) {
            sums[k] = static_cast<std::int8_t>(sums[k] + entry->m_aucEmpower[k]);
        }
        return true;
    });
    return sums;
}

std::uint32_t GetEmpoweredCooldown(std::uint16_t skillId) {
    const ActiveSkillInfo row = GetActiveSkillInfo(skillId);
    if (!row) {
        return 0;
    }
    const int level = SumSkillEmpower(skillId)[kFourthKind];
    if (level == 0) {
        return row.GetCooldownMs();
    }
    // The fourth kind summed over the chain picks the reduction: 8000 ms with a reduction of 1500
    // gives 6500 ms.
    return Reduce(row.GetCooldownMs(), row.GetCooldownReduction(level));
}

std::uint32_t GetEmpoweredValue160(std::uint16_t skillId) {
    const ActiveSkillInfo row = GetActiveSkillInfo(skillId);
    if (!row) {
        return 0;
    }
    const int level = SumSkillEmpower(skillId)[kSecondKind];
    if (level == 0) {
        return row.GetValue160();
    }
    return Reduce(row.GetValue160(), row.GetValue160Reduction(level));
}

void AddEmpowerRequest(std::uint16_t skillId, std::uint32_t steps) {
    SkillEmpowerRequest::EmpowerReq request;
    request.m_usSkillId = skillId;
    for (int k = 0; k < 4; ++k) {
        // One signed byte per kind, lowest byte first: 0x00FF0002 means +2 for kind 0 and -1 for
        // kind 2. EmpowerChangeSteps packs the same layout.
        request.m_acSteps[k] = static_cast<std::int8_t>(steps >> (8 * k));
    }
    Requests().push_back(request);
}

void ApplyEmpowerResult(std::uint16_t skillId) {
    auto& requests = Requests();
    const auto found = std::find_if(requests.begin(), requests.end(),
                                    [skillId](const auto& r) { return r.m_usSkillId == skillId; });
    if (found == requests.end()) {
        return;
    }
    // Copied because the erase below invalidates the iterator, and the steps are still needed.
    const SkillEmpowerRequest::EmpowerReq request = *found;
    requests.erase(found);
    ActiveSkillEntry* entry = FindActiveSkill(skillId);
    std::int64_t spent = 0;
    for (int k = 0; k < 4; ++k) {
        if (entry) {
            entry->m_aucEmpower[k] =
                static_cast<std::uint8_t>(entry->m_aucEmpower[k] + request.m_acSteps[k]);
        }
        // Negative steps lower the cost, so taking empower back returns points: +2 and -3 give -1,
        // one point more.
        spent += request.m_acSteps[k];
    }
    // Signed 64-bit arithmetic lets the balance go below 0 before it is clamped; 3 points less 5
    // would wrap in 32 unsigned bits.
    const std::int64_t points = static_cast<std::int64_t>(GetSkillPowerPoint()) - spent;
    SetSkillPowerPoint(static_cast<std::uint32_t>(std::max<std::int64_t>(points, 0)));
}

void CancelEmpowerRequest(std::uint16_t skillId) {
    auto& requests = Requests();
    const auto found = std::find_if(requests.begin(), requests.end(),
                                    [skillId](const auto& r) { return r.m_usSkillId == skillId; });
    // Points are left alone, since they are charged only when the result is applied.
    if (found != requests.end()) {
        requests.erase(found);
    }
}

const std::vector<SkillEmpowerRequest::EmpowerReq>& GetEmpowerRequestList() {
    return Requests();
}

void ClearEmpowerRequests() {
    Requests().clear();
}

std::vector<SkillEmpowerChange> DistributeSkillEmpower(const SkillEmpowerChange& change) {
    std::vector<SkillEmpowerChange> out;
    int diff[4];
    for (int k = 0; k < 4; ++k) {
        // Added and taken counts of a kind cancel out first, so each kind ends up as a pure gain,
        // a pure loss or nothing.
        diff[k] = SkillEmpowerChange::Count(change.m_usAdded, k) -
                  SkillEmpowerChange::Count(change.m_usTaken, k);
    }
    const auto settled = [&diff] {
        return diff[0] == 0 && diff[1] == 0 && diff[2] == 0 && diff[3] == 0;
    };
    if (settled()) {
        return out;
    }
    int nextLevel = 1;
    const std::uint16_t first = GetSkillChain(change.m_usSkillId, &nextLevel);
    if (first == 0xFFFF) {
        return out;
    }
    for (int level = 1; level < nextLevel && !settled(); ++level) {
        // Chain ids are consecutive, so the level gives the id directly.
        const auto id = static_cast<std::uint16_t>(first + level - 1);
        const ActiveSkillEntry* held = FindActiveSkill(id);
        SkillEmpowerChange step;
        step.m_usSkillId = id;
        for (int k = 0; k < 4; ++k) {
            // Gains go to level 1 in full, at 4 bits a kind: 3 steps of kind 2 become 0x300.
            if (level == 1 && diff[k] > 0) {
                step.m_usAdded = static_cast<std::uint16_t>(step.m_usAdded | diff[k] << (4 * k));
                diff[k] = 0;
            }
            if (diff[k] < 0) {
                // Losses are drawn from level 1 upwards, limited by what each level holds: taking
                // 5 where level 1 has 3 and level 2 has 4 gives steps of 3 and 2. A level not
                // learned gives 0, and a loss the chain cannot cover is dropped.
                const int taken = std::min(-diff[k], held ? int{held->m_aucEmpower[k]} : 0);
                if (taken > 0) {
                    // The wire keeps 4 bits a kind.
                    step.m_usTaken = static_cast<std::uint16_t>(step.m_usTaken | (taken & 0xF) << (4 * k));
                    diff[k] += taken;
                }
            }
        }
        // A level that neither gains nor loses has zero in both words and needs no step.
        if (step.m_usAdded != step.m_usTaken) {
            out.push_back(step);
        }
    }
    return out;
}

std::uint32_t EmpowerChangeSteps(const SkillEmpowerChange& change) {
    std::uint32_t steps = 0;
    for (int k = 0; k < 4; ++k) {
        const int step = SkillEmpowerChange::Count(change.m_usAdded, k) -
                         SkillEmpowerChange::Count(change.m_usTaken, k);
        // The cast to one byte keeps the sign bits of a negative step out of the higher kinds: -1
        // for kind 1 gives 0x0000FF00.
        steps |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(step)) << (8 * k);
    }
    return steps;
}

bool ApplySkillListPacket(const std::uint8_t* message, std::size_t size) {
    constexpr std::size_t kHeaderSize = 10;
    constexpr std::size_t kEntrySize = 12;
    if (!message || size < kHeaderSize) {
        return false;
    }
    // Bit 0 asks for a fresh list; without it the entries are added to the lists already held.
    if (message[1] & 1) {
        ClearSkillLists();
    }
    SetSkillPowerPoint(message[0]);
    SetSkillListValue(static_cast<std::uint16_t>(message[2] | message[3] << 8));
    SetSkillWinValueC(5);
    const std::size_t count = static_cast<std::size_t>(message[8] | message[9] << 8);
    const float now = GetApplicationTime();
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t offset = kHeaderSize + kEntrySize * i;
        // A count larger than the data ends the loop at the last whole entry; what was read stays
        // applied and the function still returns true.
        if (offset + kEntrySize > size) {
            break;
        }
        const std::uint8_t* entry = message + offset;
        const std::uint16_t id = static_cast<std::uint16_t>(entry[0] | entry[1] << 8);
        const std::uint32_t remaining =
            static_cast<std::uint32_t>(entry[2]) | static_cast<std::uint32_t>(entry[3]) << 8 |
            static_cast<std::uint32_t>(entry[4]) << 16 | static_cast<std::uint32_t>(entry[5]) << 24;
        // Four levels of 4 bits, low half first: bytes 0x21 and 0x43 give 1, 2, 3, 4.
        const std::uint8_t levels[4] = {
            static_cast<std::uint8_t>(entry[6] & 0x0F), static_cast<std::uint8_t>(entry[6] >> 4),
            static_cast<std::uint8_t>(entry[7] & 0x0F), static_cast<std::uint8_t>(entry[7] >> 4)};
        const std::uint32_t value = static_cast<std::uint32_t>(entry[8]) |
                                    static_cast<std::uint32_t>(entry[9]) << 8 |
                                    static_cast<std::uint32_t>(entry[10]) << 16 |
                                    static_cast<std::uint32_t>(entry[11]) << 24;
        AddLearnedSkill(id, levels, value);
        if (remaining != 0) {
            // The message gives the remaining time in seconds, but a cooldown starts from the
            // elapsed time: 10000 ms with 4 s remaining gives 6 s elapsed. More time remaining
            // than the full cooldown is clamped to 0 elapsed. The length of 0 below makes
            // StartSkillCooldown take the same empowered cooldown.
            const std::int64_t elapsedMs = static_cast<std::int64_t>(GetEmpoweredCooldown(id)) -
                                           1000 * static_cast<std::int64_t>(remaining);
            const float elapsed =
                static_cast<float>(std::max<std::int64_t>(elapsedMs, 0)) / 1000.0f;
            StartSkillCooldown(id, now, elapsed, 0.0f);
        }
    }
    const DataServices& services = GetDataServices();
    if (services.m_kRefreshSkillIcons) {
        services.m_kRefreshSkillIcons();
    }
    return true;
}
