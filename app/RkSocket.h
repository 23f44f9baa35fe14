#pragma once
// The socket layer of one connection. Outgoing message bodies are framed (a one-byte
// length for bodies of 1-255 bytes, else a zero byte and a 16-bit little-endian length),
// scrambled with the packet scramble table and handed to a non-blocking socket; bytes the
// socket does not take stay held for the next flush. Incoming bytes are cut back into
// bodies; they arrive plain and are never unscrambled.

#include "app/AppSettings.h"
#include "platform/Socket.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// Both directions use 32768-byte buffers; a body holds at most 32765 bytes (the buffer
// less the three prefix bytes).
inline constexpr std::uint32_t kRkNetBufferSize = 32768;
inline constexpr std::uint32_t kRkNetMaxBody = 32765;

// Opcode of a message: department << 10 | command.
constexpr std::uint16_t PacketOpcode(std::uint32_t uiDepartment, std::uint32_t uiCommand) {
    return static_cast<std::uint16_t>((uiDepartment << 10) | (uiCommand & 0x3FF));
}

// Process-wide socket start-up, before the network manager is made, and its end at
// shut-down. Sockets need no library start on this system: both only keep count, so a
// second start or an unmatched cleanup is harmless.
bool StartupWinsock();
void CleanupWinsock();
bool IsWinsockStarted();

class RkSocket {
public:
    // How long a connect may take, and how long a close waits for the peer.
    static constexpr std::uint32_t kConnectTimeoutMs = 5000;
    static constexpr std::uint32_t kCloseLingerMs = 10000;

    RkSocket();
    RkSocket(const RkSocket&) = delete;
    RkSocket& operator=(const RkSocket&) = delete;
    ~RkSocket();

    // Closes any socket held and opens a fresh unconnected one.
    bool Create();
    // Orderly close (bounded wait for the peer); the buffers are not touched.
    void Close();
    bool IsOpen() const { return m_pkSocket->IsOpen(); }

    // Connects within kConnectTimeoutMs, opening a socket first when none is open. On
    // success both buffers are emptied. A failed attempt closes its socket, so the next
    // attempt starts on a fresh one.
    bool Connect(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d,
                 std::uint32_t uiPort);
    // The same with a dotted address ("127.0.0.1"); anything else is refused.
    bool ConnectText(const char* pcAddress, std::uint32_t uiPort);

    // Frames and scrambles one body into the held bytes and flushes at once. n = 0 sends
    // nothing and succeeds. False when the body is longer than kRkNetMaxBody or no room
    // can be made for it (the body is dropped whole).
    bool SendMessage(const std::uint8_t* pucBody, std::uint32_t n);
    // Hands the held bytes to the socket: 0 when nothing went wrong (what the socket did
    // not take stays held, in order), 1 on a socket error (the bytes stay held).
    int FlushSend();

    // Cuts one body out of the receive buffer into `kOut`: its length; 0 when no whole
    // body is buffered (a zero-length frame is consumed and also gives 0); -1 when the
    // buffered frame can never be delivered (longer than kRkNetMaxBody or than `kOut`).
    int TakeMessage(std::span<std::uint8_t> kOut);
    // A buffered body, else one receive call and another try: the body length, 0 when no
    // whole body is available, -1 when the connection ended (the socket is then closed).
    int Receive(std::span<std::uint8_t> kOut);
    // Whether the last Receive found no body and the socket had nothing to give.
    bool FoundSocketEmpty() const { return m_bSocketEmpty; }

    // Scramble index := seed mod 499.
    void SetSeed(std::uint16_t usSeed);
    // XORs each byte with the table at the running index, which wraps at 499.
    void Scramble(std::uint8_t* pucBytes, std::uint32_t n);

    std::uint16_t GetScrambleIndex() const { return m_usScrambleIndex; }
    std::uint32_t GetHeldLength() const { return m_uiHeld; }
    // Received bytes not yet cut into bodies.
    std::int32_t GetFilledLength() const { return m_iFilled - m_iTaken; }
    const std::uint8_t* GetHeldBytes() const { return m_aucSend.data(); }

private:
    std::uint16_t m_usScrambleIndex = 0;
    std::unique_ptr<platform::TcpSocket> m_pkSocket;
    std::vector<std::uint8_t> m_aucSend;    // framed, scrambled bytes not yet sent
    std::vector<std::uint8_t> m_aucReceive; // raw received bytes
    std::uint32_t m_uiHeld = 0;
    // Received bytes end at m_iFilled; those before m_iTaken are cut already (they are
    // moved out of the way once per receive call, not after every body).
    std::int32_t m_iFilled = 0;
    std::int32_t m_iTaken = 0;
    bool m_bSocketEmpty = false;
    std::array<std::uint8_t, AppSettings::kPacketScrambleSize> m_aucTable;
};
