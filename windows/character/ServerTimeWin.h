#pragma once
// The server clock of the game screen ("Game\Timeserver.nif"): the server's time of day as
// "%H:%M" with its GMT offset in yellow, advancing with the time passed since the server's
// last 2/73, the server's date as the tooltip, and a lock that pins the window in place.
// It reads the game's copy of the server calendar (ServerCalendar); until one came it shows
// nothing.

#include "ui/RkWinFrame.h"

#include <cstdint>
#include <functional>
#include <string>

class ColumnBut;
class IDirectMessenger;
class RkWinText;

class ServerTimeWin : public RkWinFrame {
public:
    static constexpr const char* kLayoutFile = "Game\\Timeserver.nif";
    static constexpr std::int32_t kLockCommand = 0;
    static constexpr float kPlaceX = 0.65f;

    // bRunning: the clock runs (the game screen makes it running).
    static ServerTimeWin* New(IDirectMessenger* pkOwner, bool bRunning);
    bool Create(IDirectMessenger* pkOwner);
    ~ServerTimeWin() override;

    void SetRunning(bool bRunning) { m_bRunning = bRunning; }
    bool IsRunning() const { return m_bRunning; }
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // The shown text: the calendar advanced by whole seconds, "%H:%M", then the offset as
    // " {color,yellow,GMT(+%d)}" (or "-" with its magnitude); the date "%Y-%m-%d (%a)".
    static std::string ClockText(const std::int32_t (&aiFields)[6], std::int64_t iElapsed, std::int8_t cOffset);
    static std::string DateText(const std::int32_t (&aiFields)[6], std::int64_t iElapsed);

    RkWinText* GetTimeText() const { return m_pkText; }
    ColumnBut* GetLock() const { return m_pkLock; }
    // The clock the elapsed time is read from (seconds; the monotonic clock by default).
    static std::function<double()> ms_kNow;

private:
    RkWinText* m_pkText = nullptr;
    ColumnBut* m_pkLock = nullptr;
    bool m_bRunning = false;
};

NiSmartPointer(ServerTimeWin);
