#include "windows/guild/GuildAcademyTask.h"

#include "windows/guild/GuildAcademyStorageWin.h"

std::unique_ptr<GuildAcademyTask> GuildAcademyTask::ms_spInstance;

GuildAcademyTask* GuildAcademyTask::New(IDirectMessenger* pkOwner) {
    if (!ms_spInstance) {
        ms_spInstance = std::make_unique<GuildAcademyTask>();
        ms_spInstance->m_spStorageWin = GuildAcademyStorageWin::New(pkOwner);
    }
    return ms_spInstance.get();
}

void GuildAcademyTask::Release() {
    ms_spInstance.reset();
}

GuildAcademyStorageWin* GuildAcademyTask::GetStorageWin() const {
    return static_cast<GuildAcademyStorageWin*>(static_cast<RkWin*>(m_spStorageWin));
}
