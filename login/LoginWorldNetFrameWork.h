#pragma once
// The world-manager login: a framework without a screen of its own that runs beside the
// account screen once the login server has named the world manager. It connects the
// network manager's world-manager connection (address and port set by the account
// screen), logs in with the account name and the session key when the scramble seed
// arrives, stores the character list the world manager answers with, and reports the
// outcome to the account screen with a framework message; then it stops itself. The
// account screen starts it again for every new world choice.

#include "app/RkFrameWork.h"
#include "engine/core/NiPointer.h"
#include "login/LoginAnswerWait.h"

#include <cstdint>

class Net;

class LoginWorldNetFrameWork : public RkFrameWork {
    RkDeclareFrameWork;

public:
    // Framework messages: to itself, "connect now"; to the account screen, the outcome.
    enum Message : std::int32_t {
        MSG_CONNECT = 9,        // to itself; to the account screen: the connect failed
        MSG_ACCEPTED = 10,      // the character list is stored
        MSG_REFUSED = 11,       // a = the world manager's result code
    };
    static constexpr std::int32_t kMaxPacketsPerFrame = 100;
    // The wait from the connect to the character list (3/20) or the refusal (3/21).
    static constexpr std::int32_t WAIT_LOGIN = 1;

    LoginWorldNetFrameWork();
    ~LoginWorldNetFrameWork() override;

    // Takes the world-manager connection and posts itself the connect message, so that
    // the connection opens at the framework manager's next update.
    bool Start(const RkFrameRecord* pkRecord) override;
    // Reads and answers the connection's messages, then flushes it; a closed connection
    // stops the framework (the account screen, which watches the same connection, tells
    // the player). A world manager that leaves the login unanswered for the wait's limit
    // has its connection closed, and the account screen hears "connect failed".
    void Update(float fTime) override;
    void Render() override {}
    // The connection reference stays until the framework is destroyed.
    void Stop() override;
    std::int32_t OnPacket(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                          std::int32_t iLength, const std::uint8_t* pucPayload) override;
    void HandleMessage(std::int32_t iKind, std::intptr_t a, std::intptr_t b) override;

    // The world-manager login (3/15): account name and session key.
    void SendLogin();

    Net* GetWorldNet() const { return m_spWorldNet; }

private:
    void PostToAccount(std::int32_t iKind, std::intptr_t a);

    NiPointer<Net> m_spWorldNet;
    LoginAnswerWait m_kWait;
};
