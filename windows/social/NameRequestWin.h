#pragma once
// The small window in which the player types a character name and confirms: the window
// then sends its one request naming that character (a friend request, a holy-promise
// request) and closes. An empty name sends nothing. Both windows share the layout
// "Game\AddFriendList.nif"; the game framework opens them, offering the name of the
// targeted player.

#include "data/CharName.h"
#include "game/SocialWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>

class EditWin;
class RkWinText;

class NameRequestWin : public RkWinFrame, public INameRequestView {
public:
    static constexpr const char* kLayoutFile = "Game\\AddFriendList.nif";
    static constexpr std::int32_t CMD_SUBMIT = 0;
    static constexpr std::int32_t CMD_CANCEL = 1;
    static constexpr std::int32_t kMaxTyped = 16;
    static constexpr std::uint32_t kEditStyle = 0x50000000;
    static constexpr std::uint32_t kCancelCaption = 0x88A297E1; // TextData

    // The typed text into the box, the caret at its end; null changes nothing. It takes
    // the place of the window's own naming (RkWin::SetName, which Create calls before the
    // box exists), so the frame's node keeps no name.
    void SetName(const char* pcText) override;
    void SetRequestName(const char* pcText) override { SetName(pcText); }
    // The typed name (at most 20 bytes, zero-filled) goes out unless empty; the box is
    // emptied and the window closes.
    void SubmitName();

    void OnOpen() override;
    void OnClose() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnEditNotify(std::int32_t a, std::intptr_t b) override;
    void Update(float fTime) override;

    EditWin* GetInputBox() const { return m_pInputBox; }
    RkWinText* GetPrompt() const { return m_pPrompt; }

protected:
    // Builds the window under the name, with the prompt (moved `iPromptDy` pixels down)
    // and the confirm caption.
    bool CreateNamed(IDirectMessenger* pkOwner, const char* pcName, const char* pcPrompt,
                     std::int32_t iPromptDy, const char* pcConfirm);
    // The request naming the character.
    virtual void SendRequest(const CharName& kName) = 0;

private:
    void CloseSelf();

    EditWin* m_pInputBox = nullptr;
    RkWinText* m_pPrompt = nullptr;
};
