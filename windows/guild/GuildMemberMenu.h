#pragma once
// The member commands of the guild window's member list: which popup entries a row
// offers for the own grade, and what a chosen entry starts. The grade entries need the
// master, removal needs grade 0 or 1, the academy-master entries need the academy master
// or the guild master; whispering is always offered for another member.

#include <cstdint>
#include <string>
#include <vector>

class CClientGuild;

namespace GuildMemberMenu {

// The entries' commands.
constexpr std::int32_t kGrade0 = 34;
constexpr std::int32_t kGrade1 = 35;
constexpr std::int32_t kGrade2 = 36;
constexpr std::int32_t kGrade3 = 37;
constexpr std::int32_t kGrade4 = 38;
constexpr std::int32_t kGrade6 = 39;
constexpr std::int32_t kRemove = 40;
constexpr std::int32_t kWhisper = 41;
constexpr std::int32_t kAppointAcademyMaster = 1011;
constexpr std::int32_t kReleaseAcademyMaster = 1012;
// The highest grade the academy master may hand the academy.
constexpr std::uint8_t kAcademyMasterMaxGrade = 3;

// The entries offered for a row, in menu order; empty when no menu opens.
std::vector<std::int32_t> Commands(const CClientGuild& kGuild, bool bOwnRow, bool bAcademyMaster);

// The grade a grade entry sets; -1 for another command.
std::int32_t GradeOf(std::int32_t iCommand);

// What a chosen entry did for the member record (name, grade, level).
struct Choice {
    // The request task started ("grade", "remove", "appoint", "release"), or empty.
    std::string m_kStarted;
    // A refusal shown as a system text, or 0.
    std::uint32_t m_uiRefusalText = 0;
};

// Starts the request task of the entry for the member: a grade change (the level only for
// the master hand-over), the removal, the academy master's appointment (grade 3 or lower)
// or release (the guild master only, for the own name). Whispering is the caller's.
Choice Choose(std::int32_t iCommand, const CClientGuild& kGuild, bool bAcademyMaster,
              const char* pcMemberName, std::uint8_t ucMemberGrade, std::uint8_t ucMemberLevel,
              const char* pcOwnName);

} // namespace GuildMemberMenu
