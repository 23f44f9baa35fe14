#pragma once
// The academy notice editor: the guild notice editor's layout and field
// ("Game\GuildEditor.nif", 400 characters, Enter starts a new line) for the academy's notice.
// Every opening starts empty; confirming a text that is not empty hands it to the academy
// notice task (38/36), and confirming or cancelling closes the editor.

#include "windows/guild/GuildNoticeEditorWin.h"

class GuildAcademyNoticeEditorWin : public GuildNoticeEditorWin {
public:
    static GuildAcademyNoticeEditorWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void OnOpen() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
};
