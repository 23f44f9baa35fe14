/*
 * Handles the department 2 messages on top of RkNet and keeps the time at which the connection was
 * last kept alive. SetCipherSeed starts that time and turns answering on; ConnectStored turns it
 * off, so a new connection gives no answers until its own seed arrives. Each answer moves the time
 * forward, and IsIdle measures the application clock against it.
 */
#include "app/Net.h"

#include "app/AppServices.h"
#include "app/GameFrameClock.h"

#include <cstring>

bool Net::ConnectStored() {
    const bool bResult = RkNet::ConnectStored();
    // Runs whatever the result was, so a failed attempt also leaves answering off.
    SetKeepAliveEnabled(false);
    return bResult;
}

void Net::SetCipherSeed(std::uint16_t usSeed) {
    // Without this, idle time would count from the initial -1 or from an earlier connection.
    m_fLastKeepAliveTime = g_fAppTime;
    SetKeepAliveEnabled(true);
    m_kSocket.SetSeed(usSeed);
}

void Net::SendKeepAliveAnswer() {
    const std::uint16_t usOpcode = PacketOpcode(kNetDepartmentMisc, kNetKeepAliveAnswer);
    // The low byte goes first: 0x1234 is sent as 34 12.
    const std::uint8_t aucOpcode[2] = {static_cast<std::uint8_t>(usOpcode & 0xFF),
                                       static_cast<std::uint8_t>(usOpcode >> 8)};
    Append(aucOpcode, 2);
    Send(nullptr, 0);
    m_fLastKeepAliveTime = g_fAppTime;
}

bool Net::OnPacket(std::uint32_t uiDepartment, std::uint32_t uiCommand, std::int32_t iLength,
                   const std::uint8_t* pucPayload) {
    if (uiDepartment != kNetDepartmentMisc) {
        return false;
    }
    switch (uiCommand) {
    case kNetKeepAlive:
        if (m_bKeepAliveEnabled) {
            SendKeepAliveAnswer();
            Flush();
            Flush();
        }
        // The message counts as handled even when answering is off.
        return true;
    case kNetServerTime:
        // Hour, minute, second; a shorter payload is taken but not read.
        if (iLength >= 3 && pucPayload) {
            if (const auto& setClock = GetAppServices().m_kSetGameClock) {
                setClock(pucPayload[0], pucPayload[1], pucPayload[2], g_fAppTime);
            }
        }
        return true;
    case kNetIgnored:
        return true;
    default:
        return false;
    }
}

const char* Net::SetName(const char* pcName) {
    if (!pcName) {
        m_kName.clear();
        return nullptr;
    }
    const std::size_t uiLength = std::strlen(pcName);
    m_kName.assign(pcName, uiLength < kMaxNameLength ? uiLength : kMaxNameLength);
    // Steps over the whole source even when the name was cut: 40 characters store 34 and return
    // pcName + 41.
    return pcName + uiLength + 1;
}

bool Net::IsIdle() const {
    return g_fAppTime - m_fLastKeepAliveTime >= kIdleSeconds;
}

// Unlike the keep-alive answer, this leaves the keep-alive time alone.
void Net::SendAck() {
    const std::uint16_t usOpcode = PacketOpcode(kNetDepartmentMisc, kNetAck);
    const std::uint8_t aucOpcode[2] = {static_cast<std::uint8_t>(usOpcode & 0xFF),
                                       static_cast<std::uint8_t>(usOpcode >> 8)};
    Append(aucOpcode, 2);
    Send(nullptr, 0);
}
