#pragma once
// The in-game framework. So far only what the lower layers ask of it: the replies of the
// scenario area triggers and the triggers object it owns, the switch that leaves the
// Escape key to the game in a frame, and the market search window's last request.

#include "app/RkFrameWork.h"

#include <array>
#include <cstdint>

class RkWin;
class ScenarioAreaTriggers;

class GameFrameWork : public RkFrameWork {
    RkDeclareFrameWork;

public:
    static constexpr std::uint32_t kScenarioDepartment = 27;
    static constexpr std::uint32_t kAreaEnteredCommand = 6;
    static constexpr std::uint32_t kAreaLeftCommand = 8;
    static constexpr std::uint32_t kAreaNameSize = 32;
    static constexpr float kMarketSearchRecentSeconds = 3.0f;

    GameFrameWork() = default;
    ~GameFrameWork() override = default;

    // 27/6 on the zone connection: the main character entered the area. The body is the
    // name in 32 bytes (at most 32 characters, zero-padded).
    void SendScenarioReply6(const char* areaName);
    // 27/8: the main character left the area.
    void SendScenarioReply8(const char* areaName);
    // The abnormal-state request (9/84) on the zone connection: the message is the opcode
    // 9300 then the state's 16-bit key, little-endian.
    static std::array<std::uint8_t, 4> BuildAbStateRequest(std::uint16_t usKey);
    void SendAbStateRequest(std::uint16_t usKey);
    // The area triggers of scenarios (the process-wide object).
    ScenarioAreaTriggers* GetAreaTriggers();

    // The registered game framework, or null.
    static GameFrameWork* Find();

    // Whether the game acts on the Escape key in this frame; windows that take Escape
    // clear it.
    void SetEscapeToGame(bool bEscape) { m_bEscapeToGame = bEscape; }
    bool IsEscapeToGame() const { return m_bEscapeToGame; }

    // The market search window (not counted) and the application time of its last search
    // request, in seconds. Waits for MarketSearchWin, which sets both.
    void SetMarketSearchWin(RkWin* pkWin) { m_pkMarketSearchWin = pkWin; }
    bool HasMarketSearchWin() const { return m_pkMarketSearchWin != nullptr; }
    void SetLastMarketSearchTime(float fTime) { m_fLastMarketSearchTime = fTime; }
    float GetLastMarketSearchTime() const { return m_fLastMarketSearchTime; }
    // A search request counts as recent for 3 seconds (3 included).
    bool IsMarketSearchRecent(float fNow) const;

private:
    bool m_bEscapeToGame = false;
    RkWin* m_pkMarketSearchWin = nullptr;
    float m_fLastMarketSearchTime = 0.0f;
};
