#pragma once
// The house's entrance form ("Game\MiniHomeEntrance.nif"): before the player's house is
// first set up, the title, the maximum number of visitors, the lock with its password, an
// option and the greeting, with OK (the game framework sends the set-up request from the
// form) and Cancel. The settings page inside the house is the same form (MiniHouseForm).

#include "game/MiniHouseWinViews.h"
#include "ui/RkWinFrame.h"
#include "windows/minihouse/MiniHouseForm.h"

#include <cstdint>

class IDirectMessenger;

class mhJoinWin : public RkWinFrame, public IMiniHouseJoinView {
public:
    static constexpr const char* kLayoutFile = "Game\\MiniHomeEntrance.nif";
    enum Command : std::int32_t { CMD_OK = 0, CMD_CANCEL = 1, CMD_LOCK = 2, CMD_OPTION = 3, CMD_HELP = 4 };
    // The framework's messages: send the set-up request; refill the password.
    static constexpr std::int32_t kSendMessage = 195;
    static constexpr std::int32_t kPasswordMessage = 217;
    static constexpr std::uint32_t kTitleText = 0xFAF63B39;    // main table
    static constexpr std::uint32_t kGreetingText = 0xECF6DCD4; // second table
    static constexpr const char* kDefaultVisitors = "2";

    ~mhJoinWin() override;
    // Registered and built from its layout; null without the layout, "Frame" or "WinTitle".
    static mhJoinWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The boxes emptied, the option and the lock released, the visitors box holding the
    // count.
    void ResetJoin(const char* pcCount) override;
    void SetToggle(std::size_t uiToggle, bool bPressed) { m_kForm.SetToggle(uiToggle, bPressed); }
    void SetPassword(const char* pcPassword) { m_kForm.SetPassword(pcPassword); }
    MiniHouseForm& GetForm() { return m_kForm; }

    // The greeting box takes the default greeting.
    void OnOpen() override;
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

private:
    MiniHouseForm m_kForm;
};
