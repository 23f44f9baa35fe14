#pragma once
// A bounded wait for a server's answer on the login road. A request that expects an
// answer begins it and the answer ends it; its clock starts at the owner's next frame
// (the frame time the framework is given). When the limit passes first, Update reports
// the request once and the wait ends: the owner closes the connection that stayed silent
// and tells the player, so no screen waits without end.

#include "app/IntervalTimer.h"

#include <cstdint>

class LoginAnswerWait {
public:
    // How long a server may take to answer a request of the login road.
    static constexpr float kLimitSeconds = 30.0f;

    // Waits for the answer to request `iWhat` (not 0) in place of any wait under way.
    void Begin(std::int32_t iWhat);
    // The answer to `iWhat` came: its wait ends; a wait for another request goes on.
    void End(std::int32_t iWhat);
    // No wait any more (the screen stops, the connection is gone).
    void Clear();
    bool IsWaiting() const { return m_iWhat != 0; }
    bool IsWaitingFor(std::int32_t iWhat) const { return iWhat != 0 && m_iWhat == iWhat; }
    // At frame time fTime: the request whose answer did not come in time (its wait then
    // ends), else 0.
    std::int32_t Update(float fTime);

private:
    std::int32_t m_iWhat = 0;
    bool m_bClockStarted = false;
    CountdownTimer m_kTimer;
};
