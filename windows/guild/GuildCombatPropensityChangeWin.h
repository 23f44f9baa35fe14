#pragma once
// The guild combat propensity dialog that a guild-tendency stone opens: a title, three
// lines of explanation and two radio buttons. Confirming with a choice hands it (1 or 2)
// to the opener's callback; confirming, cancelling or closing destroys the dialog.

#include "ui/RkWinFrame.h"

#include <array>
#include <functional>

class ColumnBut;
class IDirectMessenger;
class RkWinAbbreviateText;
class RkWinBut;
class RkWinText;

class GuildCombatPropensityChangeWin : public RkWinFrame {
public:
    enum Command : std::int32_t {
        CMD_CONFIRM = 0, CMD_CANCEL = 1, CMD_CHOICE1 = 2, CMD_CHOICE2 = 3, CMD_HELP = 4
    };
    static constexpr std::uint32_t kOkCaption = 0x4F5F499F;     // TextData
    static constexpr std::uint32_t kCancelCaption = 0x88A297E1; // TextData
    using ChoiceCallback = std::function<void(std::int32_t)>;

    ~GuildCombatPropensityChangeWin() override;

    // Registered and built from "Game\GuildChangeAttribute.nif"; null without the layout.
    static GuildCombatPropensityChangeWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    static GuildCombatPropensityChangeWin* Open(const char* pcTitle);

    void SetTexts(const char* pcFirst, const char* pcSecond, const char* pcThird);
    void SetCallback(ChoiceCallback kCallback) { m_fnOnChoice = std::move(kCallback); }
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    // The choice to the callback when one is made; the dialog goes either way.
    void Confirm();

    // 0 none, 1 or 2.
    std::int32_t GetChoice() const { return m_iChoice; }
    const char* GetTitle() const;
    const char* GetText(std::size_t uiLine) const;
    ColumnBut* GetChoiceButton(int iChoice) const { return iChoice == 1 ? m_pChoice1But : m_pChoice2But; }

private:
    void Choose(std::int32_t iChoice);

    RkWinBut* m_pCloseBut = nullptr;
    RkWinBut* m_pOkBut = nullptr;
    RkWinBut* m_pCancelBut = nullptr;
    RkWinText* m_pTitle = nullptr;
    std::array<RkWinAbbreviateText*, 3> m_pText{};
    ColumnBut* m_pChoice1But = nullptr;
    ColumnBut* m_pChoice2But = nullptr;
    std::int32_t m_iChoice = 0;
    ChoiceCallback m_fnOnChoice;
};
