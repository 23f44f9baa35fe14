/*
 * Logs in to the world manager and reports the outcome to the account framework. Start queues a
 * connect message, Update dispatches it, and HandleMessage opens the connection and begins the
 * wait; the seed packet then makes OnPacket send the login. An accepted or refused login, a failed
 * connection and an expired wait each post a message to the account framework and stop this one.
 * One wait covers the whole exchange, so the seed's arrival does not end it.
 */
#include "login/LoginWorldNetFrameWork.h"

#include "app/Net.h"
#include "app/NetMgr.h"
#include "data/AccountCharData.h"
#include "login/AccountFrameWork.h"
#include "login/AccountLoginMessages.h"
#include "login/LoginInfo.h"
#include "login/WorldLoginMessages.h"
#include "platform/Log.h"

#include <algorithm>
#include <span>

RkImplementFrameWork(LoginWorldNetFrameWork, RkFrameWork);

LoginWorldNetFrameWork::LoginWorldNetFrameWork() = default;
LoginWorldNetFrameWork::~LoginWorldNetFrameWork() = default;

bool LoginWorldNetFrameWork::Start(const RkFrameRecord* pkRecord) {
    RkFrameWork::Start(pkRecord);
    m_spWorldNet = NetMgr::Instance().GetWorld();
    m_kWait.Clear();
    RkFrameRecord kConnect;
    kConnect.iKind = MSG_CONNECT;
    // Connecting is left to the queue, so it happens when Update dispatches the message and not
    // inside Start.
    PostToSelf(&kConnect);
    m_bRunning = true;
    return true;
}

void LoginWorldNetFrameWork::Update(float fTime) {
    // Without a connection the queue is still drained; HandleMessage then ignores the connect
    // message.
    if (!m_spWorldNet) {
        DispatchQueuedMessages();
        return;
    }
    m_spWorldNet->ProcessPackets(this, kMaxPacketsPerFrame);
    DispatchQueuedMessages();
    // Flushed after both packets and queued messages were handled, so that what they wrote to the
    // connection is included.
    m_spWorldNet->Flush();
    if (m_spWorldNet->IsClosed()) {
        m_kWait.Clear();
        StopSelf();
        return;
    }
    if (m_kWait.Update(fTime) != 0) {
        // The world manager stayed silent: its connection is closed and the account
        // screen tells the player as for a connection that failed to open.
        platform::Log(platform::LogLevel::Error, "the world manager did not answer in time");
        m_spWorldNet->Disconnect();
        PostToAccount(MSG_CONNECT, 0);
        StopSelf();
    }
}

void LoginWorldNetFrameWork::Stop() {
    m_kWait.Clear();
    m_bRunning = false;
    m_pkParentId = nullptr;
}

void LoginWorldNetFrameWork::PostToAccount(std::int32_t iKind, std::intptr_t a) {
    RkFrameRecord kMessage;
    kMessage.iKind = iKind;
    kMessage.a = a;
    PostToOther(&AccountFrameWork::ms_RTTI, &kMessage);
}

void LoginWorldNetFrameWork::HandleMessage(std::int32_t iKind, std::intptr_t, std::intptr_t) {
    if (iKind != MSG_CONNECT || !m_spWorldNet) {
        return;
    }
    // A world-manager login begins on a new connection: its seed starts the login.
    if (m_spWorldNet->IsConnected()) {
        m_spWorldNet->Disconnect();
    }
    if (!m_spWorldNet->ConnectStored()) {
        platform::Log(platform::LogLevel::Error, "the world manager cannot be reached");
        PostToAccount(MSG_CONNECT, 0);
        StopSelf();
        return;
    }
    // Begun only once the connection is open. The dispatching Update reaches m_kWait.Update later
    // in the same frame, which starts the 30-second clock.
    m_kWait.Begin(WAIT_LOGIN);
}

void LoginWorldNetFrameWork::SendLogin() {
    if (!m_spWorldNet) {
        return;
    }
    const AccountCharData& kAccount = AccountCharData::Instance();
    const std::span<const std::uint8_t, WorldLogin::kKeySize> kKey(kAccount.GetLoginBlock(),
                                                                  WorldLogin::kKeySize);
    auto kBody = WorldLogin::MakeLogin(kAccount.GetAccountName(), kKey);
    // The department sits above the low 10 bits and the command within them: department 2 with
    // command 5 would give 2 * 1024 + 5 = 2053.
    const std::uint16_t usOpcode = AccountLogin::kUser << 10 | WorldLogin::kLoginCommand;
    m_spWorldNet->Append(&usOpcode, sizeof(usOpcode));
    m_spWorldNet->Send(kBody.data(), static_cast<std::uint32_t>(kBody.size()));
    // The body was made from the account's login block, so the local copy is wiped once it has
    // been handed to Send.
    kBody.fill(0);
}

std::int32_t LoginWorldNetFrameWork::OnPacket(std::uint32_t uiDepartment,
                                              std::uint32_t uiCommand, std::int32_t iLength,
                                              const std::uint8_t* pucPayload) {
    // A null payload or a negative length becomes an empty span, so the readers below see a short
    // message and not a bad range.
    const std::span<const std::uint8_t> kPayload(
        pucPayload, pucPayload ? static_cast<std::size_t>(std::max(iLength, 0)) : 0);
    if (uiDepartment == AccountLogin::kMisc && uiCommand == AccountLogin::kSeedCommand) {
        const std::optional<std::uint16_t> kSeed = AccountLogin::ReadCode(kPayload);
        if (!kSeed) {
            return 0;
        }
        // The seed has to be set before SendLogin, since the login is the first message sent under
        // it.
        if (m_spWorldNet) {
            m_spWorldNet->SetCipherSeed(*kSeed);
        }
        SendLogin();
        return iLength;
    }
    if (uiDepartment == AccountLogin::kAct && uiCommand == WorldLogin::kIgnoredActCommand) {
        return iLength;
    }
    if (uiDepartment != AccountLogin::kUser) {
        return 0;
    }
    if (uiCommand == WorldLogin::kAcceptedCommand) {
        const std::optional<WorldLogin::CharList> kList = WorldLogin::ReadCharList(kPayload);
        if (!kList) {
            platform::Log(platform::LogLevel::Error,
                          "the world manager's character list is shorter than its count");
            return 0;
        }
        // Session and character slots are stored before MSG_ACCEPTED is posted, so the account
        // framework finds them when it handles the message.
        LoginInfo::Instance().m_usWorldSession = kList->m_usSession;
        AccountCharData::Instance().SetCharSlots(kList->m_kRecords.data(),
                                                 kList->m_kRecords.size(), kList->m_ucCount);
        m_kWait.Clear();
        PostToAccount(MSG_ACCEPTED, 0);
        StopSelf();
        // Acceptance leaves the connection open, unlike a refusal, and acknowledges the list on
        // it.
        if (m_spWorldNet) {
            m_spWorldNet->SendAck();
        }
        return iLength;
    }
    if (uiCommand == WorldLogin::kRefusedCommand) {
        // A refusal without its code is a refusal all the same (shown with code 0).
        const std::optional<std::uint16_t> kCode = AccountLogin::ReadCode(kPayload);
        m_kWait.Clear();
        if (m_spWorldNet) {
            m_spWorldNet->Disconnect(); // the next world choice logs in anew
        }
        PostToAccount(MSG_REFUSED, kCode.value_or(0));
        StopSelf();
        return iLength;
    }
    // A result of 0 marks a packet not taken here; the branches that handle one answer its full
    // length.
    return 0;
}
