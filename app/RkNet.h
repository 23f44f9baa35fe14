#pragma once
// One TCP connection to a game server, polled by the framework that holds it once a frame.
// A message is built as Append (the 16-bit opcode) followed by Send (the payload): Send
// frames, scrambles and sends the assembled body at once. ProcessPackets reads framed
// messages and offers each to the connection's own OnPacket and then to the holding
// framework's OnPacket.

#include "app/RkSocket.h"
#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"

#include <cstdint>
#include <string>
#include <vector>

class RkFrameWork;

class RkNet : public NiRefObject {
public:
    RkNet();
    ~RkNet() override;

    // Both return true at once when already connected; otherwise they connect (bounded by
    // RkSocket::kConnectTimeoutMs) and the result becomes the connected flag.
    virtual bool Connect(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d,
                         std::uint32_t uiPort);
    // Connects to the stored address (dotted, never resolved) and port.
    virtual bool ConnectStored();
    // The scramble index starts at seed mod 499 (the seed message, department 2 command 7).
    virtual void SetCipherSeed(std::uint16_t usSeed);
    // Reads and dispatches: at most iMax read attempts, each one receive at most; stops
    // early when receiving is paused or the connection ends. The payload pointer handed on
    // stays valid until the next read on this connection.
    virtual void ProcessPackets(RkFrameWork* pkHandler, std::int32_t iMax);
    // Frame delta := t - last time; last time := t.
    virtual void SetTime(float fTime);
    // True when the connection handled the message itself.
    virtual bool OnPacket(std::uint32_t uiDepartment, std::uint32_t uiCommand, std::int32_t iLength,
                          const std::uint8_t* pucPayload);
    // Called once when a read finds the connection ended.
    virtual void OnDisconnect() {}

    // At most 31 characters of a dotted address.
    void SetAddress(const char* pcAddress);
    void SetPort(std::uint32_t uiPort) { m_uiPort = uiPort; }
    const char* GetAddress() const { return m_acAddress; }
    std::uint32_t GetPort() const { return m_uiPort; }

    // Clears the closed flag; when connected, closes the socket, opens a fresh one and
    // clears the connected flag.
    void Disconnect();
    // Appends to the message being built while connected and sending is enabled. False
    // when nothing was appended; a body that would outgrow kRkNetMaxBody is refused and
    // the whole message is dropped at its Send.
    bool Append(const void* pvBytes, std::uint32_t n);
    // Appends (when n > 0), then frames, scrambles and sends the assembled body and starts
    // a new one. False when nothing was sent (not connected, sending disabled, an
    // oversized body, or no room).
    bool Send(const void* pvBytes, std::uint32_t n);
    // Drops the message being built; while connected and sending is enabled, hands the
    // held bytes to the socket. On a socket error the connection ends (closed flag set)
    // and the result is false. Bytes the socket cannot take yet stay held: not an error.
    bool Flush();

    void PauseReceive() { m_bReceiveEnabled = false; }
    void ResumeReceive() { m_bReceiveEnabled = true; }
    void SetSendEnabled(bool bEnabled) { m_bSendEnabled = bEnabled; }

    bool IsConnected() const { return m_bConnected; }
    bool IsClosed() const { return m_bClosed; }
    bool IsReceiveEnabled() const { return m_bReceiveEnabled; }
    bool IsSendEnabled() const { return m_bSendEnabled; }
    float GetFrameDelta() const { return m_fFrameDelta; }
    float GetLastTime() const { return m_fLastTime; }
    std::uint32_t GetAssemblyLength() const { return m_uiAssemblyLength; }
    RkSocket& GetSocket() { return m_kSocket; }

protected:
    // One read attempt into the message buffer; ends the connection when the socket layer
    // reports it gone.
    void ReadMessage();

    bool m_bConnected = false;
    bool m_bClosed = false;
    bool m_bReceiveEnabled = true;
    bool m_bSendEnabled = true;
    std::int32_t m_iMessageLength = 0;
    std::vector<std::uint8_t> m_aucMessage; // the last message read: opcode, payload
    std::uint32_t m_uiAssemblyLength = 0;
    bool m_bAssemblyOverflow = false;
    std::vector<std::uint8_t> m_aucAssembly; // the body being built
    char m_acAddress[32] = {};
    std::uint32_t m_uiPort = 0;
    RkSocket m_kSocket;
    float m_fFrameDelta = 0.0f;
    float m_fLastTime = 0.0f;
};
