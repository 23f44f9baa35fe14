#pragma once
// The prompt in which the expedition's leader or a sub-leader types the name of a
// character to invite (44/12). The expedition window's invite button opens it through the
// game; OK or Enter invites (an empty name invites nobody) and closes it, Cancel and
// Escape close it without a request. The box is emptied each time, so every opening
// starts empty.

#include "engine/core/NiPointer.h"
#include "ui/RkWinFrame.h"

#include <cstdint>

class EditWin;
class GameFrameWork;
class IDirectMessenger;
class RkWinText;

class ExpeditionMemberAddWin : public RkWinFrame {
public:
    static constexpr const char* kLayoutFile = "Game\\MessageWin.nif";
    static constexpr std::int32_t CMD_OK = 0;
    static constexpr std::int32_t CMD_CANCEL = 1;
    // The longest name the box takes.
    static constexpr std::int32_t kMaxNameLength = 16;
    // TextData2: the prompt; TextData: the two captions.
    static constexpr std::uint32_t kPromptText2 = 0x89694B76;
    static constexpr std::uint32_t kOkCaption = 0x43706657;
    static constexpr std::uint32_t kCancelCaption = 0x88A297E1;

    static ExpeditionMemberAddWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The name box's text as a name; the invitation when it is not empty; the box emptied
    // and the prompt closed by the game.
    void Submit();

    void OnOpen() override;
    void OnClose() override;
    void OnEditNotify(std::int32_t a, std::intptr_t b) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void Update(float fTime) override;

    EditWin* GetNameEdit() const { return m_spNameEdit; }
    RkWinText* GetPrompt() const { return m_pPrompt; }

private:
    // The game closes the prompt (its own close, when there is no game).
    void CloseByGame();
    GameFrameWork* Game() const;

    NiPointer<EditWin> m_spNameEdit;
    RkWinText* m_pPrompt = nullptr;
};
