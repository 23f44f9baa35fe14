#pragma once
// The password prompt of a locked house ("Game\InputPassword.nif"): the visitor types the
// house's password; OK hands it to the game framework, which sends the password request for
// the house it asked to visit; Cancel closes the prompt.

#include "game/MiniHouseWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>
#include <string>

class EditWin;
class IDirectMessenger;

class mhInputPassWordWin : public RkWinFrame, public IPasswordInputView {
public:
    static constexpr const char* kLayoutFile = "Game\\InputPassword.nif";
    enum Command : std::int32_t { CMD_CANCEL = 0, CMD_OK = 1 };
    static constexpr std::int32_t kSendMessage = 199;
    static constexpr std::int32_t kPasswordChars = 8;
    static constexpr std::uint32_t kPromptText = 0xA7F6EEE4; // main table
    static constexpr std::uint32_t kOkText = 0x4F5F499F;
    static constexpr std::uint32_t kCancelText = 0x88A297E1;

    ~mhInputPassWordWin() override;
    // Registered and built from its layout; null without the layout or "Panel01".
    static mhInputPassWordWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void ClearPassword() override;
    std::string GetPassword() const;
    EditWin* GetPasswordBox() const { return m_pkPassword; }

    void OnCommand(std::int32_t iId, std::intptr_t data) override;

private:
    EditWin* m_pkPassword = nullptr;
};
