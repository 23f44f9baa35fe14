/*
 * Turns message bodies into a framed TCP byte stream and back. Outgoing bodies get a length
 * prefix, are XORed with a table and wait in the send buffer until FlushSend moves them to the
 * platform socket; incoming bytes collect in the receive buffer, from which TakeMessage cuts one
 * body at a time. Only sending goes through Scramble: received bodies are handed on as they
 * arrived. Both buffers keep partial data between calls.
 */
#include "app/RkSocket.h"

#include <algorithm>
#include <cstring>

namespace {

int g_iWinsockStarts = 0;

} // namespace

// Only a counter moves here; no platform call is made. Cleanup stops at zero, so an extra call
// changes nothing.
bool StartupWinsock() {
    ++g_iWinsockStarts;
    return true;
}

void CleanupWinsock() {
    if (g_iWinsockStarts > 0) {
        --g_iWinsockStarts;
    }
}

bool IsWinsockStarted() {
    return g_iWinsockStarts > 0;
}

RkSocket::RkSocket()
    : m_pkSocket(platform::MakeTcpSocket()), m_aucSend(kRkNetBufferSize),
      m_aucReceive(kRkNetBufferSize), m_aucTable(AppSettings::PacketScrambleTable()) {}

RkSocket::~RkSocket() {
    Close();
}

bool RkSocket::Create() {
    Close();
    return m_pkSocket->Open();
}

void RkSocket::Close() {
    m_pkSocket->Close(kCloseLingerMs);
}

bool RkSocket::Connect(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d,
                       std::uint32_t uiPort) {
    // The cast further down would silently wrap a larger value: 65616 would become port 80.
    if (uiPort > 0xFFFF) {
        return false;
    }
    if (!m_pkSocket->IsOpen() && !Create()) {
        return false;
    }
    const std::uint8_t aucAddress[4] = {a, b, c, d};
    if (!m_pkSocket->Connect(aucAddress, static_cast<std::uint16_t>(uiPort), kConnectTimeoutMs)) {
        m_pkSocket->Close(0);
        return false;
    }
    // Leftover bytes belong to the previous connection; keeping them would put part of an old
    // frame in front of the new stream.
    m_iFilled = 0;
    m_iTaken = 0;
    m_uiHeld = 0;
    return true;
}

bool RkSocket::ConnectText(const char* pcAddress, std::uint32_t uiPort) {
    std::uint8_t aucAddress[4];
    if (!platform::ParseIPv4(pcAddress, aucAddress)) {
        return false;
    }
    return Connect(aucAddress[0], aucAddress[1], aucAddress[2], aucAddress[3], uiPort);
}

bool RkSocket::SendMessage(const std::uint8_t* pucBody, std::uint32_t n) {
    if (n == 0) {
        return true;
    }
    if (!pucBody || n > kRkNetMaxBody) {
        return false;
    }
    // The 3 is the longest prefix. The check comes before scrambling so that a dropped message
    // does not advance the table index, which has to move only with bytes that enter the stream.
    if (m_uiHeld + n + 3 > kRkNetBufferSize) {
        if (FlushSend() != 0 || m_uiHeld + n + 3 > kRkNetBufferSize) {
            return false; // no room: the message is dropped whole
        }
    }
    std::uint8_t* pucOut = m_aucSend.data() + m_uiHeld;
    std::uint32_t uiPrefix = 1;
    // Zero marks the long form: a body of 300 bytes goes out as 0, 0x2C, 0x01 and then the body,
    // while a length of 255 still fits the single byte.
    if (n < 256) {
        pucOut[0] = static_cast<std::uint8_t>(n);
    } else {
        pucOut[0] = 0;
        pucOut[1] = static_cast<std::uint8_t>(n & 0xFF);
        pucOut[2] = static_cast<std::uint8_t>(n >> 8);
        uiPrefix = 3;
    }
    std::memcpy(pucOut + uiPrefix, pucBody, n);
    Scramble(pucOut + uiPrefix, n);
    m_uiHeld += uiPrefix + n;
    FlushSend();
    return true;
}

int RkSocket::FlushSend() {
    if (m_uiHeld == 0) {
        return 0;
    }
    std::size_t uiMoved = 0;
    switch (m_pkSocket->Send(m_aucSend.data(), m_uiHeld, uiMoved)) {
    case platform::SocketResult::Done:
        if (uiMoved >= m_uiHeld) {
            m_uiHeld = 0;
        } else {
            // The socket took part of it: the rest stays, in order, for the next flush.
            const std::uint32_t uiRest = m_uiHeld - static_cast<std::uint32_t>(uiMoved);
            // The ranges can overlap, hence memmove: with 100 bytes held and 40 sent, 60 slide to
            // the front.
            std::memmove(m_aucSend.data(), m_aucSend.data() + uiMoved, uiRest);
            m_uiHeld = uiRest;
        }
        return 0;
    case platform::SocketResult::WouldBlock:
        return 0;
    default:
        return 1;
    }
}

// Returns the body length, 0 when no body is ready, or -1 when the frame cannot be accepted, on
// which Receive closes the socket.
int RkSocket::TakeMessage(std::span<std::uint8_t> kOut) {
    const std::int32_t iFilled = m_iFilled - m_iTaken;
    std::uint8_t* pucIn = m_aucReceive.data() + m_iTaken;
    // A two-byte body fills exactly 3 bytes with its prefix, and the test for 3 or fewer below
    // would leave it waiting for a fourth.
    if (iFilled == 3 && pucIn[0] == 2) {
        if (kOut.size() < 2) {
            return -1;
        }
        kOut[0] = pucIn[1];
        kOut[1] = pucIn[2];
        m_iFilled = m_iTaken = 0;
        return 2;
    }
    // A long prefix that announces more than a body may hold can never complete.
    if (iFilled >= 3 && pucIn[0] == 0) {
        const std::uint32_t uiLength = pucIn[1] | (static_cast<std::uint32_t>(pucIn[2]) << 8);
        if (uiLength > kRkNetMaxBody) {
            return -1;
        }
    }
    if (iFilled <= 3) {
        return 0;
    }
    std::uint32_t uiLength = pucIn[0];
    std::uint32_t uiPrefix = 1;
    if (uiLength == 0) {
        uiLength = pucIn[1] | (static_cast<std::uint32_t>(pucIn[2]) << 8);
        uiPrefix = 3;
    }
    if (uiLength > kRkNetMaxBody || uiLength > kOut.size()) {
        return -1;
    }
    const std::uint32_t uiFrame = uiPrefix + uiLength;
    if (static_cast<std::uint32_t>(iFilled) < uiFrame) {
        return 0;
    }
    std::memcpy(kOut.data(), pucIn + uiPrefix, uiLength);
    m_iTaken += static_cast<std::int32_t>(uiFrame);
    if (m_iTaken == m_iFilled) {
        m_iFilled = m_iTaken = 0;
    }
    return static_cast<int>(uiLength);
}

int RkSocket::Receive(std::span<std::uint8_t> kOut) {
    m_bSocketEmpty = false;
    // A body already buffered is returned without touching the socket, so one large read can serve
    // several calls.
    int iLength = TakeMessage(kOut);
    if (iLength != 0) {
        if (iLength < 0) {
            Close();
        }
        return iLength;
    }
    // The bytes of a body begun stay; those cut already make room.
    if (m_iTaken > 0) {
        std::memmove(m_aucReceive.data(), m_aucReceive.data() + m_iTaken,
                     static_cast<std::size_t>(m_iFilled - m_iTaken));
        m_iFilled -= m_iTaken;
        m_iTaken = 0;
    }
    const std::uint32_t uiFree = kRkNetBufferSize - static_cast<std::uint32_t>(m_iFilled);
    if (uiFree == 0) {
        Close(); // cannot happen with the length checks above; never ask for 0 bytes
        return -1;
    }
    std::size_t uiMoved = 0;
    switch (m_pkSocket->Receive(m_aucReceive.data() + m_iFilled, uiFree, uiMoved)) {
    case platform::SocketResult::Done:
        m_iFilled += static_cast<std::int32_t>(uiMoved > uiFree ? uiFree : uiMoved);
        iLength = TakeMessage(kOut);
        if (iLength < 0) {
            Close();
        }
        return iLength;
    case platform::SocketResult::WouldBlock:
        m_bSocketEmpty = true;
        return 0;
    default:
        Close();
        return -1;
    }
}

void RkSocket::SetSeed(std::uint16_t usSeed) {
    // The remainder keeps the index inside the table, which Scramble relies on when it subtracts
    // the index from the size.
    m_usScrambleIndex = static_cast<std::uint16_t>(usSeed % AppSettings::kPacketScrambleSize);
}

void RkSocket::Scramble(std::uint8_t* pucBytes, std::uint32_t n) {
    constexpr auto kSize = static_cast<std::uint32_t>(AppSettings::kPacketScrambleSize);
    std::uint32_t uiIndex = m_usScrambleIndex;
    // Runs up to the table's end: plain XOR loops without a wrap test per byte.
    while (n > 0) {
        // With 499 table bytes, an index of 490 and n of 20, the first run covers 9 bytes and the
        // second 11, leaving the index at 11 for the next body.
        const std::uint32_t uiRun = std::min(n, kSize - uiIndex);
        const std::uint8_t* pucTable = m_aucTable.data() + uiIndex;
        for (std::uint32_t i = 0; i < uiRun; ++i) {
            pucBytes[i] ^= pucTable[i];
        }
        pucBytes += uiRun;
        n -= uiRun;
        uiIndex += uiRun;
        if (uiIndex == kSize) {
            uiIndex = 0;
        }
    }
    m_usScrambleIndex = static_cast<std::uint16_t>(uiIndex);
}
