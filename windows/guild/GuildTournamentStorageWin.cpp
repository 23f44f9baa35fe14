#include "windows/guild/GuildTournamentStorageWin.h"

#include "windows/guild/GuildTask.h"

void GuildTournamentStorageWin::TakeStorageValues(std::int32_t iFirst, std::int32_t iSecond) {
    if (GuildTask* pkGuild = GuildTask::GetInstance()) {
        pkGuild->SetStorageValues(iFirst, iSecond);
    }
    SetValues(iFirst, iSecond);
}
