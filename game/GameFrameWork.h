#pragma once
// The in-game framework. So far only what the lower layers ask of it: the replies of the
// scenario area triggers and the triggers object it owns, the switch that leaves the
// Escape key to the game in a frame, and the market search window's last request.

#include "app/RkFrameWork.h"
#include "game/RequestFrame.h"

#include <array>
#include <cstdint>
#include <string>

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

    // ---- Server messages and requests (the message table and the request frame) ----
    // Every message of the two game connections: offered to the task tree, then routed by
    // department and command to one handler or inline case. Returns the length when a
    // handler, an inline case or a task took the message, else 0.
    std::int32_t OnPacket(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                          std::int32_t iLength, const std::uint8_t* pucPayload) override;
    // A line of the system's own in the chat (kept as the last one until the chat window
    // comes).
    void ShowSystemMessage(const char* pcText);
    const std::string& GetLastSystemMessage() const { return m_kLastSystemMessage; }

    // Requests: the opcode (department << 10 | command), then the body, sent as one
    // message. Begin* appends the opcode; End* sends what was appended with a last piece.
    void BeginZoneMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand);
    void EndZoneMessage(const void* pvBody, std::uint32_t uiLength);
    void SendZoneMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand, const void* pvBody,
                         std::uint32_t uiLength);
    void BeginWorldMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand);
    void EndWorldMessage(const void* pvBody, std::uint32_t uiLength);
    void SendWorldMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand, const void* pvBody,
                          std::uint32_t uiLength);
    // A null body sends the opcode alone.
    void SendWorldRecord(const SendRecord& kRecord);
    // As SendWorldRecord on the zone connection; refused in a mini house.
    void SendZoneRecord(const SendRecord& kRecord);
    // 8/18: the main character's position, truncated toward zero.
    void SendPositionReq(float fX, float fY);
    // 8/23: a move from one point to another.
    void SendMoveReq(float fFromX, float fFromY, float fToX, float fToY);
    // 8/25: the same layout for a move in another move mode; sent only while the
    // move-report switch is on.
    void SendMoveModeReq(float fFromX, float fFromY, float fToX, float fToY);
    void SetMoveReport(bool bOn) { m_bMoveReport = bOn; }
    bool IsMoveReport() const { return m_bMoveReport; }
    // 32/1 to the world manager: the reported character's name (20 bytes), the two texts
    // the player entered (16 and 256 bytes, cut and zero-filled) and the report text with
    // its 16-bit length (at most 2048). An empty report text shows a box and sends nothing.
    void SendReportReq(const char* pcName, const char* pcShortText, const char* pcLongText);
    // The report text 32/1 carries: at most kReportTextSize bytes, read up to its NUL.
    static constexpr std::uint32_t kReportTextSize = 2048;
    void SetReportText(const char* pcText);
    void ClearReportText() { m_acReportText.fill(0); }

    // The handler operations of the message table (game/GameMessageRows.inc).
#define GAME_HANDLER(department, command, operation)                                           \
    std::int32_t operation(std::int32_t iLength, const std::uint8_t* pucPayload);
#define GAME_ACTION(department, command, operation) GAME_HANDLER(department, command, operation)
#define GAME_NONE(department, command)
#define GAME_TEXT(department, command, table, id)
#include "game/GameMessageRows.inc"
#undef GAME_HANDLER
#undef GAME_ACTION
#undef GAME_NONE
#undef GAME_TEXT
    // ---- end of server messages and requests ----

private:
    void SendMoveBody(std::uint32_t uiCommand, float fFromX, float fFromY, float fToX, float fToY);

    bool m_bEscapeToGame = false;
    RkWin* m_pkMarketSearchWin = nullptr;
    float m_fLastMarketSearchTime = 0.0f;
    std::string m_kLastSystemMessage;
    bool m_bMoveReport = false;
    std::array<char, kReportTextSize> m_acReportText{};
};
