#pragma once
// The zone login: the last step of the login road, a framework without a screen of its
// own that runs beside the character select screen once the world manager has named the
// zone server of the chosen character. It connects the current zone connection, logs the
// character in with the world-manager session number and the digests of the data tables,
// takes the character's state from the zone server's answers, asks the world manager for
// the character's stored options and prison state, and, when the select screen has set
// every completion mark from the world manager's answers, tells the select screen that
// the game may start and stops itself.

#include "app/RkFrameWork.h"
#include "engine/core/NiPointer.h"
#include "login/LoginAnswerWait.h"

#include <cstdint>
#include <span>

class Net;

class ZoneLoginNetFrameWork : public RkFrameWork {
    RkDeclareFrameWork;

public:
    // Framework messages: to itself, "connect now"; to the character select screen, the
    // outcome.
    enum Message : std::int32_t {
        MSG_CONNECT = 9,        // to itself
        MSG_CONNECT_FAILED = 11,
        MSG_DATA_FILE_REFUSED = 12, // 6/4 with the data-table code
        MSG_REFUSED = 13,       // a = the zone server's result code
        MSG_COMPLETE = 15,
    };
    // The completion marks the select screen sets from the world manager's answers. The
    // login completes when each of the six marks holds; mark 4 holds with either of its
    // two flags.
    enum Mark : std::int32_t {
        MARK_SHORTCUTS = 0,     // 28/3 or 28/50
        MARK_BAR_LAYOUT,        // 28/5
        MARK_WINDOW_LAYOUT,     // 28/13
        MARK_KEY_MAP,           // 28/15
        MARK_KEY_LIST,          // 28/51
        MARK_GAME_OPTIONS,      // 28/52, 28/11 or 22/11
        MARK_PRISON,            // 31/7
        MARK_COUNT
    };
    static constexpr std::int32_t kMaxPacketsPerFrame = 100;
    // The wait from the connect until every answer of the login has come.
    static constexpr std::int32_t WAIT_LOGIN = 1;
    // Text of the box for a data table the zone server does not accept.
    static constexpr std::uint32_t kDataFileRefusedText = 0x8899DAD5;

    static void SetMark(Mark eMark);
    static bool HasMark(Mark eMark);
    static bool AllMarksSet();
    static void ClearMarks();

    ZoneLoginNetFrameWork();
    ~ZoneLoginNetFrameWork() override;

    // Takes the current zone connection with the zone address and port of the login
    // information and posts itself the connect message; empties the quest list.
    bool Start(const RkFrameRecord* pkRecord) override;
    // With every mark set: clears them, reports completion, stops and holds the zone
    // connection's sending until the game takes it. Otherwise reads and answers the zone
    // connection's messages and flushes it. A zone connection that closes, or a login
    // that does not complete within the wait's limit, ends the login: the connection is
    // closed and the select screen hears "connect failed".
    void Update(float fTime) override;
    void Render() override {}
    void Stop() override;
    std::int32_t OnPacket(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                          std::int32_t iLength, const std::uint8_t* pucPayload) override;
    void HandleMessage(std::int32_t iKind, std::intptr_t a, std::intptr_t b) override;

    // 6/1: the session number, the selected character's name and the table digests.
    void SendLogin();
    // The crash reporter's user information log ("UserInfo.txt"): account, character
    // number, name and class, written anew after every shape message.
    static void WriteUserInfoLog();

    Net* GetZoneNet() const { return m_spZoneNet; }
    const RkFrameRecord& GetResult() const { return m_kResult; }

private:
    void PostToSelect(std::int32_t iKind, std::intptr_t a);
    void Fail();
    void OnRefused(std::span<const std::uint8_t> payload);
    void OnAccepted(std::span<const std::uint8_t> payload);

    NiPointer<Net> m_spZoneNet;
    RkFrameRecord m_kResult;
    LoginAnswerWait m_kWait;
};
