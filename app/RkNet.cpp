/*
 * Keeps one connection's state around an RkSocket: outgoing bytes gather in the assembly buffer
 * until Send passes them on as a single body, and incoming bodies land in the message buffer,
 * where ProcessPackets splits off the opcode. The connected flag gates both directions, so Append,
 * Send and ProcessPackets do nothing before a successful Connect. Flush has to be called again
 * while the socket still holds unsent bytes.
 */
#include "app/RkNet.h"

#include "app/RkFrameWork.h"

#include <cstring>

RkNet::RkNet() : m_aucMessage(kRkNetBufferSize), m_aucAssembly(kRkNetBufferSize) {}

RkNet::~RkNet() {
    m_uiAssemblyLength = 0;
}

bool RkNet::Connect(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d,
                    std::uint32_t uiPort) {
    if (m_bConnected) {
        return true;
    }
    m_bConnected = m_kSocket.Connect(a, b, c, d, uiPort);
    return m_bConnected;
}

bool RkNet::ConnectStored() {
    if (m_bConnected) {
        return true;
    }
    std::uint8_t aucAddress[4];
    if (!platform::ParseIPv4(m_acAddress, aucAddress)) {
        return false;
    }
    return Connect(aucAddress[0], aucAddress[1], aucAddress[2], aucAddress[3], m_uiPort);
}

void RkNet::SetCipherSeed(std::uint16_t usSeed) {
    m_kSocket.SetSeed(usSeed);
}

void RkNet::SetAddress(const char* pcAddress) {
    // Zeroing the array first and copying at most one byte less than its size keeps the text
    // terminated even when the source is longer; null leaves an empty address.
    std::memset(m_acAddress, 0, sizeof(m_acAddress));
    if (pcAddress) {
        std::strncpy(m_acAddress, pcAddress, sizeof(m_acAddress) - 1);
    }
}

void RkNet::Disconnect() {
    m_bClosed = false;
    if (m_bConnected) {
        m_kSocket.Close();
        m_kSocket.Create();
        m_bConnected = false;
    }
}

bool RkNet::Append(const void* pvBytes, std::uint32_t n) {
    if (!m_bConnected || !m_bSendEnabled || n == 0 || !pvBytes) {
        return false;
    }
    // Subtracting from the limit avoids the wrap that adding a huge n to the length could cause.
    // The flag stays set until Send or Flush, so a small later piece cannot join a body with a gap
    // in it.
    if (m_bAssemblyOverflow || n > kRkNetMaxBody - m_uiAssemblyLength) {
        m_bAssemblyOverflow = true;
        return false;
    }
    std::memcpy(m_aucAssembly.data() + m_uiAssemblyLength, pvBytes, n);
    m_uiAssemblyLength += n;
    return true;
}

bool RkNet::Send(const void* pvBytes, std::uint32_t n) {
    if (!m_bConnected || !m_bSendEnabled) {
        return false;
    }
    if (n > 0) {
        Append(pvBytes, n);
    }
    // The state is copied and reset before the outcome is known, so a refused body leaves nothing
    // behind for the next message.
    const bool bOverflow = m_bAssemblyOverflow;
    const std::uint32_t uiLength = m_uiAssemblyLength;
    m_uiAssemblyLength = 0;
    m_bAssemblyOverflow = false;
    if (bOverflow || uiLength == 0) {
        return false;
    }
    return m_kSocket.SendMessage(m_aucAssembly.data(), uiLength);
}

bool RkNet::Flush() {
    m_uiAssemblyLength = 0;
    m_bAssemblyOverflow = false;
    if (!m_bConnected || !m_bSendEnabled) {
        return true;
    }
    if (m_kSocket.FlushSend() != 0) {
        m_kSocket.Close();
        m_bClosed = true;
        m_bConnected = false;
        return false;
    }
    return true;
}

void RkNet::SetTime(float fTime) {
    m_fFrameDelta = fTime - m_fLastTime;
    m_fLastTime = fTime;
}

bool RkNet::OnPacket(std::uint32_t, std::uint32_t, std::int32_t, const std::uint8_t*) {
    return false;
}

void RkNet::ReadMessage() {
    if (!m_bConnected) {
        m_iMessageLength = 0;
        return;
    }
    m_iMessageLength = m_kSocket.Receive(m_aucMessage);
    if (m_iMessageLength < 0) {
        m_iMessageLength = 0;
        m_bClosed = true;
        // OnDisconnect runs before the connected flag is cleared, so an override sees both the
        // closed and the connected flag set.
        OnDisconnect();
        m_bConnected = false;
    }
}

void RkNet::ProcessPackets(RkFrameWork* pkHandler, std::int32_t iMax) {
    if (!m_bConnected) {
        return;
    }
    for (std::int32_t i = 0; i < iMax && m_bReceiveEnabled; ++i) {
        ReadMessage();
        const std::int32_t iLength = m_iMessageLength;
        m_iMessageLength = 0;
        // A body shorter than its opcode carries nothing to dispatch: it is dropped.
        if (iLength >= 2) {
            // The opcode is little-endian, with the department in the top 6 bits and the command
            // in the low 10: bytes 07 08 give 0x0807, so department 2 and command 7.
            const std::uint16_t usOpcode =
                static_cast<std::uint16_t>(m_aucMessage[0] | (m_aucMessage[1] << 8));
            const std::uint32_t uiDepartment = usOpcode >> 10;
            const std::uint32_t uiCommand = usOpcode & 0x3FF;
            const std::uint8_t* pucPayload = m_aucMessage.data() + 2;
            if (!OnPacket(uiDepartment, uiCommand, iLength - 2, pucPayload) && pkHandler) {
                pkHandler->OnPacket(uiDepartment, uiCommand, iLength - 2, pucPayload);
            }
        }
        // A read that found the socket empty ends this frame's reading: the attempts
        // left would find it empty too (a system call each) and what arrives later is
        // read next frame.
        if (!m_bConnected || (iLength == 0 && m_kSocket.FoundSocketEmpty())) {
            break;
        }
    }
}
