#pragma once
// The house's access form that the entrance form (mhJoinWin, before the house is first set
// up) and the settings page (mhSettingWin, inside the house) share: from one set of layout
// node names, two toggles (the lock, an option), four boxes (title, maximum visitors,
// password, greeting) and their labels. What differs between the two windows comes in a
// table; the windows keep their own commands.

#include "engine/core/NiNode.h"
#include "game/GameServices.h"

#include <array>
#include <cstdint>
#include <string>

class ColumnBut;
class EditWin;
class IDirectMessenger;
class RkWinBut;
class RkWinFrame;
class RkWinText;

struct MiniHouseFormSpec {
    const char* m_pcLayoutFile;
    const char* m_pcWindowName;
    int m_iPanelCount;           // "Panel01" ..
    std::uint32_t m_uiTitleText;
    bool m_bTitleInMainTable;    // else the second text table
    std::int32_t m_iOkCommand;
    std::int32_t m_iCancelCommand; // negative: no cancel button
    std::int32_t m_iLockCommand;
    std::int32_t m_iOptionCommand;
    std::int32_t m_iCloseCommand;
    std::int32_t m_iHelpCommand;
};

class MiniHouseForm {
public:
    enum Toggle : std::size_t { kLock = 0, kOption = 1, kToggleCount = 2 };
    static constexpr std::int32_t kTitleChars = 20;
    static constexpr std::int32_t kVisitorChars = 2;
    static constexpr std::int32_t kPasswordChars = 8;
    static constexpr std::int32_t kGreetingChars = 100;
    static constexpr std::uint32_t kOkText = 0x4F5F499F;     // main table
    static constexpr std::uint32_t kCancelText = 0x88B298A0; // main table

    // Loads the layout (a missing file is reported through the engine's message box as
    // "<layout> load fail"), makes the frame, its pictures, title, buttons, toggles, boxes
    // and labels; false without the file, "Frame" or "WinTitle". The layout is handed back
    // when asked for (the settings page adds its tab strip from it).
    bool Build(RkWinFrame& kWin, IDirectMessenger* pkOwner, const MiniHouseFormSpec& kSpec,
               NiNodePtr* pspLayout = nullptr);

    // The toggle's pressed state; the lock also shows and enables the password box exactly
    // when pressed (a released lock takes the focus from it).
    void SetToggle(std::size_t uiToggle, bool bPressed);
    bool IsPressed(std::size_t uiToggle) const;
    // Each frame: the pressed toggles keep their pressed look.
    void ShowToggles();
    void EnableToggle(std::size_t uiToggle, bool bEnable);
    // The password box holds the text; a text presses the lock, an empty one releases it.
    void SetPassword(const char* pcPassword);
    // The four boxes lose the keyboard focus.
    void DropFocus();
    // The four boxes can (or cannot) take the keyboard focus.
    void SetFocusable(bool bFocusable);
    // A pressed lock with an empty password box is released, so that a house is never
    // locked with an empty password.
    void ReleaseEmptyLock();

    // The values as the framework sends them (the visitors box read as a decimal).
    void Read(MiniHouseSettings& kSettings) const;
    std::string GetTitle() const;
    std::string GetVisitors() const;
    std::string GetPassword() const;
    std::string GetGreeting() const;
    void SetTitle(const char* pcText);
    void SetVisitors(const char* pcText);
    void SetGreeting(const char* pcText);

    EditWin* GetTitleBox() const { return m_pkTitle; }
    EditWin* GetVisitorBox() const { return m_pkVisitors; }
    EditWin* GetPasswordBox() const { return m_pkPassword; }
    EditWin* GetGreetingBox() const { return m_pkGreeting; }
    ColumnBut* GetToggle(std::size_t uiToggle) const;
    RkWinBut* GetOkButton() const { return m_pkOk; }
    RkWinText* GetOkLabel() const { return m_pkOkLabel; }

private:
    std::array<ColumnBut*, kToggleCount> m_apToggles{};
    std::array<bool, kToggleCount> m_abPressed{};
    EditWin* m_pkTitle = nullptr;
    EditWin* m_pkVisitors = nullptr;
    EditWin* m_pkPassword = nullptr;
    EditWin* m_pkGreeting = nullptr;
    RkWinBut* m_pkOk = nullptr;
    RkWinText* m_pkOkLabel = nullptr;
};
