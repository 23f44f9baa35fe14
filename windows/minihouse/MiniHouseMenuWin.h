#pragma once
// The mini house's menu of the game screen ("Game\MiniHouseMenu.nif"): rest, private store,
// entrance (outside a house the house's creation form, inside it leaving the house), the
// furniture inventory and close. Each choice hands a message to the game framework, which
// does the work, and closes the menu; the rest and private-store buttons follow the main
// character's state every frame.

#include "game/MiniHouseWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;
class RkWinBut;
class RkWinText;

class MiniHouseMenuWin : public RkWinFrame, public IMiniHouseMenuView {
public:
    static constexpr const char* kLayoutFile = "Game\\MiniHouseMenu.nif";
    enum Command : std::int32_t {
        CMD_REST = 1,
        CMD_PRIVATE_STORE = 2,
        CMD_ENTRANCE = 3,
        CMD_EDIT = 4,
        CMD_CHANGE = 6,
        CMD_QUIT = 7,
        CMD_HELP = 8,
    };
    // The framework messages of the choices.
    static constexpr std::int32_t kRestMessage = 167;
    static constexpr std::int32_t kPrivateStoreMessage = 157;
    static constexpr std::int32_t kEntranceOutsideMessage = 186;
    static constexpr std::int32_t kEntranceInsideMessage = 200;
    static constexpr std::int32_t kEditMessage = 213;
    static constexpr std::int32_t kChangeMessage = 178;
    // The main character's states: sitting at rest, and a state that allows neither.
    static constexpr std::uint8_t kRestingState = 4;
    static constexpr std::uint8_t kBusyState = 5;
    // The labels (main text table).
    static constexpr std::uint32_t kTitleText = 0xE539443F;
    static constexpr std::uint32_t kRestText = 0x92B1FCEF;
    static constexpr std::uint32_t kStandUpText = 0xE0F65B33;
    static constexpr std::uint32_t kPrivateStoreText = 0x9CE9FCEB;
    static constexpr std::uint32_t kEntranceText = 0xFAF63B39;
    static constexpr std::uint32_t kChangeText = 0x798D9488;
    static constexpr std::uint32_t kQuitText = 0x3C359B91;
    // Shown instead of the private store inside a house.
    static constexpr std::uint32_t kNoStoreInHouseText = 0x87EBC3DC;

    ~MiniHouseMenuWin() override;
    // Registered and built from its layout; null without the layout, "Frame" or "WinTitle".
    static MiniHouseMenuWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The entrance button's label (a null text is ignored).
    void SetEntranceLabel(const char* pcText);
    void SetTitle(const char* pcTitle) override { SetEntranceLabel(pcTitle); }

    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    RkWinBut* GetRestButton() const { return m_pkRest; }
    RkWinBut* GetPrivateStoreButton() const { return m_pkPrivateStore; }
    RkWinBut* GetEntranceButton() const { return m_pkEntrance; }
    RkWinText* GetRestLabel() const { return m_pkRestLabel; }
    RkWinText* GetPrivateStoreLabel() const { return m_pkPrivateStoreLabel; }
    RkWinText* GetEntranceLabel() const { return m_pkEntranceLabel; }

private:
    RkWinBut* m_pkPrivateStore = nullptr;
    RkWinBut* m_pkRest = nullptr;
    RkWinBut* m_pkEntrance = nullptr;
    RkWinText* m_pkRestLabel = nullptr;
    RkWinText* m_pkPrivateStoreLabel = nullptr;
    RkWinText* m_pkEntranceLabel = nullptr;
};
