#pragma once
// The logout countdown: a half-dark overlay over the whole screen that holds a small panel
// ("Game\MessageWin.nif") counting the seconds until the chosen exit (log out, back to
// character selection, quit) and offering a cancel button. The game framework keeps the
// count itself: it opens the overlay with the exit's kind when the count starts, carries
// out the exit when ten seconds have passed, and closes the overlay; the panel shows the
// seconds left and cancels the count on request.

#include "engine/geometry/NiScreenElements.h"
#include "ui/RkWin.h"
#include "ui/RkWinFrame.h"

#include <cstdint>

class GameFrameWork;
class IDirectMessenger;
class RkWinBut;
class RkWinText;

class LogoutAfterMinutesWin : public RkWinFrame {
public:
    static constexpr const char* kLayoutFile = "Game\\MessageWin.nif";
    static constexpr std::int32_t CMD_CANCEL = 0;
    static constexpr std::uint32_t kCancelText = 0x88A297E1;
    // A printf format with one integer, the seconds left.
    static constexpr std::uint32_t kCountText = 0x3F543D74;
    static constexpr std::int32_t kCountY = 20;

    static LogoutAfterMinutesWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    using RkWinFrame::Create;

    // The text shows the seconds the framework's count has left, rounded up.
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // Whole seconds shown for the time left: 10 during the first second, 1 during the
    // tenth, 0 once the count is over.
    static std::int32_t ShownSeconds(float fSecondsLeft);
    const char* GetCountText() const;
    RkWinBut* GetCancelButton() const { return m_pkCancel; }

private:
    RkWinBut* m_pkCancel = nullptr;
    RkWinText* m_pkCount = nullptr;
};

class WaitingForLogoutWin : public RkWin {
public:
    enum Mode : std::int32_t { MODE_LOGOUT = 0, MODE_SELECT_CHAR = 1, MODE_QUIT = 2 };

    static WaitingForLogoutWin* New(std::uint32_t uiWidth, std::uint32_t uiHeight, IDirectMessenger* pkOwner);
    bool Create(std::uint32_t uiWidth, std::uint32_t uiHeight, IDirectMessenger* pkOwner);
    using RkWin::Create;

    // The panel stands at a fifth of the screen's height, centred across.
    void OnOpen() override;
    void OnClose() override;

    void SetMode(std::int32_t iMode) { m_iMode = iMode; }
    std::int32_t GetMode() const { return m_iMode; }
    bool IsOpenFlag() const { return m_bOpen; }
    LogoutAfterMinutesWin* GetPanel() const { return m_pkPanel; }
    GameFrameWork* GetGame() const;

    // The overlay opens for the exit's kind (the status window's blinking stops), or
    // closes (it blinks again).
    void Begin(std::int32_t iMode);
    void End();
    // The framework's logout hooks: Begin and End on the game screen's overlay.
    static void OpenFor(std::int32_t iMode);
    static void CloseAll();

private:
    std::int32_t m_iMode = MODE_LOGOUT;
    bool m_bOpen = false;
    IDirectMessenger* m_pkOwner = nullptr;
    LogoutAfterMinutesWin* m_pkPanel = nullptr;
    NiScreenElementsPtr m_spOverlay;
};
