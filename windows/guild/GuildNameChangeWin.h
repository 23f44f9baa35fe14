#pragma once
// The guild rename dialog that a guild-name stone opens: a title, a message line and one
// field for the new name. Confirming hands the name to the opener's callback (a name the
// slander filter would change is refused and the dialog stays); confirming, cancelling or
// closing destroys the dialog with its callback.

#include "ui/RkWinFrame.h"

#include <functional>
#include <string>

class EditWin;
class IDirectMessenger;
class RkWinBut;
class RkWinText;

class GuildNameChangeWin : public RkWinFrame {
public:
    enum Command : std::int32_t { CMD_SUBMIT = 0, CMD_CANCEL = 1, CMD_HELP = 2 };
    static constexpr std::int32_t kMaxNameLength = 16;
    static constexpr std::uint32_t kOkCaption = 0x4F5F499F;     // TextData
    static constexpr std::uint32_t kCancelCaption = 0x88A297E1; // TextData
    static constexpr std::uint32_t kSlanderText = 0x24663F86;   // TextData
    using NameCallback = std::function<void(const std::string&)>;

    ~GuildNameChangeWin() override;

    // Registered and built from "Game\GuildChangeName.nif"; null without the layout.
    static GuildNameChangeWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    // Made, titled and opened; null when it cannot be made.
    static GuildNameChangeWin* Open(const char* pcTitle);

    void SetMessage(const char* pcText);
    void SetCallback(NameCallback kCallback) { m_fnOnName = std::move(kCallback); }
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    // The entered name to the callback unless the slander filter changes it (then the
    // dialog stays with a text); otherwise the dialog goes.
    void Submit();

    EditWin* GetNameEdit() const { return m_pNameEdit; }
    const char* GetTitle() const;
    const char* GetMessage() const;

private:
    void SetTitle(const char* pcTitle);

    RkWinBut* m_pCloseBut = nullptr;
    RkWinBut* m_pOkBut = nullptr;
    RkWinBut* m_pCancelBut = nullptr;
    EditWin* m_pNameEdit = nullptr;
    RkWinText* m_pTitle = nullptr;
    RkWinText* m_pMessage = nullptr;
    NameCallback m_fnOnName;
};
