#pragma once
// The seven server connections: the login connection, the world-manager connection and
// five zone connections of which one is current. The frameworks connect and poll them;
// the manager names them, passes them the frame time, rotates the zone connections,
// sends the generic requests, and runs the leave and quit sequences.

#include "app/Net.h"
#include "engine/core/NiPointer.h"

#include <cstdint>

class NetMgr {
public:
    static constexpr std::int32_t kZoneCount = 5;
    // The pause between the leave or quit message and the disconnect, so the server
    // reads the message before the connection closes (none when no message went out).
    static constexpr std::uint32_t kLeaveWaitMs = 1000;

    // The process-wide manager.
    static NetMgr& Instance();

    NetMgr() = default;
    NetMgr(const NetMgr&) = delete;
    NetMgr& operator=(const NetMgr&) = delete;
    virtual ~NetMgr();

    // Creates and names the seven connections ("LogIn", "WorldMgr", "Zone0".."Zone4").
    bool Initialize();
    // Releases the login, the world-manager and then the zone connections.
    void Release();
    // Passes the time to the login, world-manager and current zone connection.
    void SetTime(float fTime);
    // Moves to the next zone connection (4 wraps to 0), gives it the address and port and
    // returns it for the caller to connect. The previous one is left as it is.
    Net* NextZoneConnection(const char* pcAddress, std::uint32_t uiPort);
    // Opcode and payload on the current zone connection; nothing without one.
    void SendToZone(std::uint32_t uiDepartment, std::uint32_t uiCommand, const void* pvPayload,
                    std::uint32_t uiLength);
    // The same on the world-manager connection; 0 when there is none, else 1.
    std::int32_t SendToWorld(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                             const void* pvPayload, std::uint32_t uiLength);
    // Disconnects the login, world-manager and current zone connection.
    void CloseConnections();
    // Leave (3/24, byte 1) on the world-manager and current zone connection, the wait,
    // then disconnects the login and zone connections; the world manager stays.
    void LeaveZone();
    // Quit (3/24, byte 0) on the login, world-manager and current zone connection, the
    // wait, then disconnects all three.
    void DisconnectAll();
    // When the world-manager connection has been idle with keep-alive on: sends 2/5 and
    // flushes. True when it sent.
    bool KeepWorldAlive();

    Net* GetLogin() const { return m_spLogin; }
    Net* GetWorld() const { return m_spWorld; }
    Net* GetZone() const { return m_aspZones[m_iZoneIndex]; }
    Net* GetZoneConnection(std::int32_t iIndex) const;
    std::int32_t GetZoneIndex() const { return m_iZoneIndex; }

private:
    // True when the connection was connected and took the message.
    static bool SendLeave(Net* pkNet, std::uint8_t ucByte);
    static void LeaveWait();

    std::int32_t m_iZoneIndex = 0;
    NiPointer<Net> m_aspZones[kZoneCount];
    NiPointer<Net> m_spLogin;
    NiPointer<Net> m_spWorld;
};
