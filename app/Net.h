#pragma once
// The game's connection: answers the server's keep-alive once the scramble seed has
// arrived, takes the server time, and reports itself idle when nothing kept it alive for
// ten seconds.

#include "app/RkNet.h"

#include <cstdint>
#include <string>

// Messages of department 2 that every connection handles or sends.
inline constexpr std::uint32_t kNetDepartmentMisc = 2;
inline constexpr std::uint32_t kNetKeepAlive = 4;       // server -> client
inline constexpr std::uint32_t kNetKeepAliveAnswer = 5; // client -> server
inline constexpr std::uint32_t kNetSeed = 7;            // server -> client, u16 seed
inline constexpr std::uint32_t kNetAck = 13;            // client -> server, no payload
inline constexpr std::uint32_t kNetServerTime = 14;     // server -> client, h m s bytes
inline constexpr std::uint32_t kNetIgnored = 25;        // server -> client, not read

class Net : public RkNet {
public:
    static constexpr std::size_t kMaxNameLength = 34;
    static constexpr float kIdleSeconds = 10.0f;

    Net() = default;
    ~Net() override = default;

    // Connects to the stored address; keep-alive answering stays off until the seed.
    bool ConnectStored() override;
    // Keep-alive answering on from now, then the seed goes to the socket layer.
    void SetCipherSeed(std::uint16_t usSeed) override;
    bool OnPacket(std::uint32_t uiDepartment, std::uint32_t uiCommand, std::int32_t iLength,
                  const std::uint8_t* pucPayload) override;

    virtual void SetKeepAliveEnabled(bool bEnabled) { m_bKeepAliveEnabled = bEnabled; }
    // Takes at most kMaxNameLength characters; returns the position just past the
    // source's terminator.
    virtual const char* SetName(const char* pcName);
    // The application clock is at least ten seconds past the last keep-alive time.
    virtual bool IsIdle() const;

    // Sends 2/13 (no payload).
    void SendAck();
    // Sends the keep-alive answer 2/5 and notes the time.
    void SendKeepAliveAnswer();

    const std::string& GetName() const { return m_kName; }
    bool IsKeepAliveEnabled() const { return m_bKeepAliveEnabled; }
    float GetLastKeepAliveTime() const { return m_fLastKeepAliveTime; }

private:
    float m_fLastKeepAliveTime = -1.0f;
    bool m_bKeepAliveEnabled = false;
    std::string m_kName;
};
