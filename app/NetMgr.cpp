/*
 * Holds the login, world-manager and zone connections and sends requests on them. Initialize must
 * run first; before it and after Release the pointers are null and the senders do nothing. Zone
 * traffic goes to the connection at m_iZoneIndex, which NextZoneConnection alone moves. A message
 * is built by appending its two opcode bytes and then calling Send with the payload. Leaving and
 * quitting send their notices, wait once for all of them, and then disconnect.
 */
#include "app/NetMgr.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// Leave message 3/24: one byte, 0 = quit, 1 = leave the zone.
constexpr std::uint32_t kLeaveDepartment = 3;
constexpr std::uint32_t kLeaveCommand = 24;

// Call this before Send on the same connection, so that the opcode stands in front of the payload.
void AppendOpcode(Net* pkNet, std::uint32_t uiDepartment, std::uint32_t uiCommand) {
    const std::uint16_t usOpcode = PacketOpcode(uiDepartment, uiCommand);
    const std::uint8_t aucOpcode[2] = {static_cast<std::uint8_t>(usOpcode & 0xFF),
                                       static_cast<std::uint8_t>(usOpcode >> 8)};
    pkNet->Append(aucOpcode, 2);
}

} // namespace

NetMgr& NetMgr::Instance() {
    static NetMgr kInstance;
    return kInstance;
}

NetMgr::~NetMgr() {
    m_spWorld = nullptr;
    m_spLogin = nullptr;
    for (std::int32_t i = kZoneCount - 1; i >= 0; --i) {
        m_aspZones[i] = nullptr;
    }
}

bool NetMgr::Initialize() {
    m_spLogin = new Net;
    m_spLogin->SetName("LogIn");
    m_spWorld = new Net;
    m_spWorld->SetName("WorldMgr");
    for (std::int32_t i = 0; i < kZoneCount; ++i) {
        char acName[16];
        std::snprintf(acName, sizeof(acName), "Zone%d", static_cast<int>(i));
        m_aspZones[i] = new Net;
        m_aspZones[i]->SetName(acName);
    }
    return true;
}

// The zone index is not reset, so after another Initialize the same slot is current again.
void NetMgr::Release() {
    m_spLogin = nullptr;
    m_spWorld = nullptr;
    for (NiPointer<Net>& spZone : m_aspZones) {
        spZone = nullptr;
    }
}

// The index comes from outside and needs the check; GetZone does without one because m_iZoneIndex
// stays within 0 to 4.
Net* NetMgr::GetZoneConnection(std::int32_t iIndex) const {
    return iIndex >= 0 && iIndex < kZoneCount ? m_aspZones[iIndex].Get() : nullptr;
}

void NetMgr::SetTime(float fTime) {
    if (m_spLogin) {
        m_spLogin->SetTime(fTime);
    }
    if (m_spWorld) {
        m_spWorld->SetTime(fTime);
    }
    if (Net* pkZone = GetZone()) {
        pkZone->SetTime(fTime);
    }
}

Net* NetMgr::NextZoneConnection(const char* pcAddress, std::uint32_t uiPort) {
    // The index moves before it is used, so from the initial 0 the first call gives Zone1, and
    // Zone0 comes on the fifth. GetZone returns the new connection from here on, before the caller
    // has connected it.
    m_iZoneIndex = (m_iZoneIndex + 1) % kZoneCount;
    Net* pkZone = GetZone();
    if (pkZone) {
        pkZone->SetAddress(pcAddress);
        pkZone->SetPort(uiPort);
    }
    return pkZone;
}

void NetMgr::SendToZone(std::uint32_t uiDepartment, std::uint32_t uiCommand, const void* pvPayload,
                        std::uint32_t uiLength) {
    Net* pkZone = GetZone();
    if (!pkZone) {
        return;
    }
    AppendOpcode(pkZone, uiDepartment, uiCommand);
    pkZone->Send(pvPayload, uiLength);
}

std::int32_t NetMgr::SendToWorld(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                 const void* pvPayload, std::uint32_t uiLength) {
    if (!m_spWorld) {
        return 0;
    }
    AppendOpcode(m_spWorld, uiDepartment, uiCommand);
    m_spWorld->Send(pvPayload, uiLength);
    // 1 says that the world connection exists and was given the message, not that it is connected.
    return 1;
}

void NetMgr::CloseConnections() {
    if (m_spLogin) {
        m_spLogin->Disconnect();
    }
    if (m_spWorld) {
        m_spWorld->Disconnect();
    }
    if (Net* pkZone = GetZone()) {
        pkZone->Disconnect();
    }
}

bool NetMgr::SendLeave(Net* pkNet, std::uint8_t ucByte) {
    if (!pkNet || !pkNet->IsConnected()) {
        return false;
    }
    AppendOpcode(pkNet, kLeaveDepartment, kLeaveCommand);
    pkNet->Send(&ucByte, 1);
    // Pushes the notice out now, since the callers go on to wait and disconnect.
    pkNet->Flush();
    return true;
}

void NetMgr::LeaveWait() {
    std::this_thread::sleep_for(std::chrono::milliseconds(kLeaveWaitMs));
}

void NetMgr::LeaveZone() {
    Net* pkZone = GetZone();
    // The wait gives a server time to read the notice; with nothing sent, nobody waits for it.
    const bool bSentWorld = SendLeave(m_spWorld, 1);
    // SendLeave stands left of the ||, so the zone gets its notice even when the world notice went
    // out; the other way round it would be skipped.
    if (SendLeave(pkZone, 1) || bSentWorld) {
        LeaveWait();
    }
    if (m_spLogin) {
        m_spLogin->Disconnect();
    }
    if (pkZone) {
        pkZone->Disconnect();
    }
}

void NetMgr::DisconnectAll() {
    Net* pkZone = GetZone();
    bool bSent = SendLeave(m_spLogin, 0);
    // Again the call comes first, so that an earlier success does not skip it.
    bSent = SendLeave(m_spWorld, 0) || bSent;
    if (SendLeave(pkZone, 0) || bSent) {
        LeaveWait();
    }
    if (m_spLogin) {
        m_spLogin->Disconnect();
    }
    if (m_spWorld) {
        m_spWorld->Disconnect();
    }
    if (pkZone) {
        pkZone->Disconnect();
    }
}

bool NetMgr::KeepWorldAlive() {
    if (!m_spWorld || !m_spWorld->IsIdle() || !m_spWorld->IsKeepAliveEnabled()) {
        return false;
    }
    // This renews the keep-alive time, so IsIdle holds the next send back for another ten seconds.
    m_spWorld->SendKeepAliveAnswer();
    m_spWorld->Flush();
    return true;
}
