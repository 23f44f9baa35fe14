#pragma once
// The mini house's settings page ("Game\MiniHomeSetting.nif"), tab 4 of the house's pages:
// the owner edits the title, the maximum of visitors, the lock and its password, the
// greeting and an option; a visitor sees the same form read-only. It is the entrance
// form's twin (MiniHouseForm) with the pages' tab strip; OK asks first and then the game
// framework sends what changed (framework message 195).

#include "game/GameServices.h"
#include "game/MiniHouseWinViews.h"
#include "ui/RkWinFrame.h"
#include "windows/minihouse/MiniHouseForm.h"
#include "windows/minihouse/MiniHousePage.h"

#include <cstdint>

class IDirectMessenger;
struct MiniHouseRecord;

class mhSettingWin : public RkWinFrame, public IMiniHouseSettingView, public IMiniHouseTabView {
public:
    static constexpr const char* kLayoutFile = "Game\\MiniHomeSetting.nif";
    enum Command : std::int32_t { CMD_OK = 7, CMD_LOCK = 8, CMD_OPTION = 9, CMD_CLOSE = 10, CMD_HELP = 11 };
    static constexpr std::int32_t kOwnTab = 4;
    static constexpr std::uint32_t kTitleText = 0xDEE82F0D;   // second table
    static constexpr std::uint32_t kConfirmText = 0x839089AE; // second table
    static constexpr std::int32_t kSendMessage = 195;
    static constexpr std::int32_t kPasswordMessage = 217;

    ~mhSettingWin() override;
    static mhSettingWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The form filled from the info page's values (the greeting from the house's record).
    void SetHouseSettings(const MiniHouseInfoValues& kValues) override;
    void SetPassword(const char* pcPassword) override { m_kForm.SetPassword(pcPassword); }
    void SelectTab() override { m_kPage.PressOwnTab(true); }
    // The toggle's pressed and enabled state; the lock's password box follows it.
    void SetLock(std::size_t uiToggle, bool bEnabled, bool bPressed);

    // The values to send: what the form holds against what the house has now. The house's
    // stored password takes the form's (the settings are being sent).
    void Read(MiniHouseSettings& kSettings, MiniHouseRecord& kRecord) const;

    MiniHouseForm& GetForm() { return m_kForm; }
    MiniHousePage& GetPage() { return m_kPage; }

    // A visitor's form is read-only.
    void OnOpen() override;
    void OnClose() override;
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

private:
    bool IsOwner() const;

    MiniHouseForm m_kForm;
    MiniHousePage m_kPage;
};
