#pragma once
// The guild notice editor: one many-line field (Enter starts a new line, 400 bytes at
// most) for a new notice of the own guild. Confirming a text that is not empty starts the
// notice request; confirming, cancelling and closing all close the editor, which keeps its
// text for the next opening. The guild window makes it and opens it for the grades that
// may write the notice.

#include "ui/RkWinFrame.h"

#include <cstdint>

class EditWin;
class IDirectMessenger;

class GuildNoticeEditorWin : public RkWinFrame {
public:
    enum Command : std::int32_t { CMD_CONFIRM = 0, CMD_CANCEL = 1, CMD_HELP = 2 };
    static constexpr std::int32_t kMaxNoticeLength = 400;

    GuildNoticeEditorWin();
    ~GuildNoticeEditorWin() override;

    // Registered and built from "Game\GuildEditor.nif"; null without the layout or its title.
    static GuildNoticeEditorWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void OnOpen() override;
    void OnClose() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    EditWin* GetNoticeEdit() const { return m_pNoticeEdit; }

private:
    void Close();

    EditWin* m_pNoticeEdit = nullptr;
};
