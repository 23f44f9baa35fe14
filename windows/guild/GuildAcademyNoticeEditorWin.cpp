/*
 * Turns the guild notice editor into one for the academy by changing only how it opens and how it
 * ends. Opening empties the field before the base class does its own work. Confirm stores the text
 * in the singleton notify task, which sends it when it starts, and all commands but confirm and
 * cancel stay with the base class.
 */
#include "windows/guild/GuildAcademyNoticeEditorWin.h"

#include "ui/EditWin.h"
#include "ui/RkWinMgr.h"
#include "windows/guild/GuildAcademyRequestTasks.h"

GuildAcademyNoticeEditorWin* GuildAcademyNoticeEditorWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GuildAcademyNoticeEditorWin>(pkOwner);
}

bool GuildAcademyNoticeEditorWin::Create(IDirectMessenger* pkOwner) {
    if (!GuildNoticeEditorWin::Create(pkOwner)) {
        return false;
    }
    SetName("GuildAcademyNoticeEditorWin");
    return true;
}

void GuildAcademyNoticeEditorWin::OnOpen() {
    if (EditWin* edit = GetNoticeEdit()) {
        edit->SetText("");
    }
    GuildNoticeEditorWin::OnOpen();
}

void GuildAcademyNoticeEditorWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    if (iId != CMD_CONFIRM && iId != CMD_CANCEL) {
        GuildNoticeEditorWin::OnCommand(iId, data);
        return;
    }
    if (iId == CMD_CONFIRM) {
        // A null field, null text or empty string creates no task, yet the window still closes
        // below.
        const char* text = GetNoticeEdit() ? GetNoticeEdit()->GetText() : nullptr;
        if (text && *text) {
            ISingletonTask<GuildAcademyNotifyTask>::GetInstance()->SetText(text);
        }
    }
    if (RkWinMgr* manager = RkWinMgr::GetInstance()) {
        manager->Close(this);
    }
}
