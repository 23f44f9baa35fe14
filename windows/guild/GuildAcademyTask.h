#pragma once
// The guild academy as the client knows it: one task while the game screen runs, holding
// the academy's windows. (Its model and messages come with the academy's windows; for now
// it holds the storage window.) Every caller accepts that there is none.

#include "ui/RkWin.h"

#include <memory>

class GuildAcademyStorageWin;
class IDirectMessenger;

class GuildAcademyTask {
public:
    // Makes the one task when there is none, its windows with the owner; the task.
    static GuildAcademyTask* New(IDirectMessenger* pkOwner);
    static void Release();
    static GuildAcademyTask* GetInstance() { return ms_spInstance.get(); }

    GuildAcademyStorageWin* GetStorageWin() const;

private:
    static std::unique_ptr<GuildAcademyTask> ms_spInstance;
    RkWinPtr m_spStorageWin;
};
