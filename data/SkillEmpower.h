#pragma once
// Empowerment of active skills: a skill's levels form a chain of ActiveSkill rows named
// stem + "01", stem + "02", ... with consecutive ids; each learned level carries four
// empower levels (one per empower kind) that shorten the skill's cooldown (fourth kind)
// and a value (second kind). Empower requests wait in a list for the server's answer.
// Also the learned-skill list message of the zone login.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct SkillEmpowerRequest {
    // 6 bytes on the wire: u16 skill id, four signed steps (one per empower kind).
    struct EmpowerReq {
        std::uint16_t m_usSkillId = 0;
        std::int8_t m_acSteps[4] = {};
    };
};

using EmpowerSums = std::array<std::int8_t, 4>;

// The first row id of the skill's chain (its level 1), and in `nextLevel` the first level
// whose row does not continue the chain; 0xFFFF when the skill has no row (next level 1),
// its name cannot hold a level or the chain has no level 1.
std::uint16_t GetSkillChain(std::uint16_t skillId, int* nextLevel);
// The four empower sums over the learned levels of the skill's chain, from level 1 to the
// first level not learned; zeros for ids from 20000.
EmpowerSums SumSkillEmpower(std::uint16_t skillId);
// The row's cooldown (ms) less the reduction of the fourth empower sum when it is not 0,
// never below 0; 0 without a row.
std::uint32_t GetEmpoweredCooldown(std::uint16_t skillId);
// The row's value at 160 less the reduction of the second empower sum, likewise.
std::uint32_t GetEmpoweredValue160(std::uint16_t skillId);

// Appends a request; the steps are one word, lowest byte for the first kind.
void AddEmpowerRequest(std::uint16_t skillId, std::uint32_t steps);
// The server accepted the skill's first request: its steps go onto the learned entry and
// their sum off the skill power points (never below 0).
void ApplyEmpowerResult(std::uint16_t skillId);
// Drops the skill's first request.
void CancelEmpowerRequest(std::uint16_t skillId);
const std::vector<SkillEmpowerRequest::EmpowerReq>& GetEmpowerRequestList();
void ClearEmpowerRequests();

// An empower change of one skill as the skill-power window and request 18/17 carry it:
// two words of four 4-bit counts each (kind k in bits 4k to 4k+3), the points added and
// the points taken away.
struct SkillEmpowerChange {
    std::uint16_t m_usSkillId = 0;
    std::uint16_t m_usAdded = 0;
    std::uint16_t m_usTaken = 0;

    // The 4-bit count of kind k (0-3) in a word.
    static int Count(std::uint16_t word, int kind) { return (word >> (4 * kind)) & 0xF; }
    bool IsEmpty() const { return m_usAdded == 0 && m_usTaken == 0; }
    bool operator==(const SkillEmpowerChange&) const = default;
};

// Spreads the change the player made to a skill over the levels of its chain: every
// point added goes to the chain's first level; points taken away come from the levels in
// order, each giving up at most what it holds (a level not learned holds 0). One change
// per level whose added and taken counts differ, in chain order; what the chain cannot
// give is dropped. Nothing when the skill has no row, its name is longer than 31
// characters or its chain has no first level.
std::vector<SkillEmpowerChange> DistributeSkillEmpower(const SkillEmpowerChange& change);
// The change's steps (added - taken per kind) as one word, lowest byte for kind 0: the
// pending change AddEmpowerRequest keeps.
std::uint32_t EmpowerChangeSteps(const SkillEmpowerChange& change);

// The learned-skill list message:
//   0 u8 skill power points    1 u8 flags (bit 0: clear the lists and cooldowns first)
//   2 u16 value (kept)         8 u16 entry count    10 entries of 12 bytes:
//   {u16 skill id, u32 remaining cooldown (s, 0 none), u8 empower kinds 1 (low) and 2
//   (high), u8 kinds 3 (low) and 4 (high), u32 value}
// False (nothing changed) for a message shorter than its head; entries past the message
// are dropped.
bool ApplySkillListPacket(const std::uint8_t* message, std::size_t size);
