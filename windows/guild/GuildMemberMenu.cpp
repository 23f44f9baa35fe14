/*
 * Decides which commands a guild member's popup offers and carries out the one chosen. Commands
 * builds the list from the player's own rights, and Choose later maps the picked number to a
 * request task or to a refusal text. No state is kept between the two, so the caller passes the
 * guild and the academy-master flag again.
 */
#include "windows/guild/GuildMemberMenu.h"

#include "windows/guild/GuildRequestTasks.h"
#include "windows/guild/GuildTask.h"

namespace GuildMemberMenu {

namespace {

constexpr std::uint32_t kAcademyGradeTooHighText = 0xBD4E5E5C;
constexpr std::uint32_t kNotAcademyMasterText = 0x66B58AC6;
constexpr std::uint32_t kNotMasterText = 0x28233E34;

} // namespace

// The order of the insertions is the order in the menu. With every right granted, another member's
// row gives 34, 35, 37, 38, 39, 1011, 1012, 40, 41; with none it gives just 41. The own row offers
// the release to the guild master and nothing to others.
std::vector<std::int32_t> Commands(const CClientGuild& kGuild, bool bOwnRow, bool bAcademyMaster) {
    if (bOwnRow) {
        return kGuild.IsMaster() ? std::vector<std::int32_t>{kReleaseAcademyMaster} : std::vector<std::int32_t>{};
    }
    std::vector<std::int32_t> commands;
    if (kGuild.MaySetGrades()) {
        commands.insert(commands.end(), {kGrade0, kGrade1, kGrade3, kGrade4, kGrade6});
    }
    if (bAcademyMaster) {
        commands.push_back(kAppointAcademyMaster);
    }
    if (kGuild.IsMaster()) {
        commands.push_back(kReleaseAcademyMaster);
    }
    if (kGuild.MayUseMemberCommands()) {
        commands.push_back(kRemove);
    }
    commands.push_back(kWhisper);
    return commands;
}

// The table is needed because grade 5 has no command: 38 gives 4, but 39 gives 6. The range test
// runs before the table is indexed.
std::int32_t GradeOf(std::int32_t iCommand) {
    constexpr std::int32_t kGrades[] = {0, 1, 2, 3, 4, 6};
    return iCommand >= kGrade0 && iCommand <= kGrade6 ? kGrades[iCommand - kGrade0] : -1;
}

Choice Choose(std::int32_t iCommand, const CClientGuild& kGuild, bool bAcademyMaster,
              const char* pcMemberName, std::uint8_t ucMemberGrade, std::uint8_t ucMemberLevel,
              const char* pcOwnName) {
    Choice choice;
    if (const std::int32_t grade = GradeOf(iCommand); grade >= 0) {
        // The member's level goes along only when grade 0 is handed over; other grades send 0.
        ISingletonTask<GuildMemberGradeSetupTask>::GetInstance()->SetTarget(
            pcMemberName, static_cast<std::uint8_t>(grade), grade == 0 ? ucMemberLevel : 0);
        choice.m_kStarted = "grade";
    } else if (iCommand == kRemove) {
        ISingletonTask<GuildMemberVanishTask>::GetInstance()->SetTarget(pcMemberName);
        choice.m_kStarted = "remove";
    } else if (iCommand == kAppointAcademyMaster) {
        // The flag is tested before the grade, so a player who is not academy master gets that
        // refusal whatever the member's grade. Grade 3 still passes, 4 is refused.
        if (!bAcademyMaster) {
            choice.m_uiRefusalText = kNotAcademyMasterText;
        } else if (ucMemberGrade > kAcademyMasterMaxGrade) {
            choice.m_uiRefusalText = kAcademyGradeTooHighText;
        } else {
            ISingletonTask<GuildAcademyMasterAppointTask>::GetInstance()->SetTarget(pcMemberName);
            choice.m_kStarted = "appoint";
        }
    } else if (iCommand == kReleaseAcademyMaster) {
        if (kGuild.IsMaster()) {
            // The release names the player's own name, not the member whose row was clicked.
            ISingletonTask<GuildAcademyMasterInitializeTask>::GetInstance()->SetTarget(pcOwnName);
            choice.m_kStarted = "release";
        } else {
            choice.m_uiRefusalText = kNotMasterText;
        }
    }
    // Whispering and unknown commands arrive here with an empty m_kStarted and a refusal of 0.
    return choice;
}

} // namespace GuildMemberMenu
