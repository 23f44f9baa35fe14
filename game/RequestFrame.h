#pragma once
// The frame every request of the game screen shares: the 16-bit opcode (department << 10 |
// command, little-endian), then the body, handed to the connection as one message. The
// connection drops it while it is not connected or its sending is off, and refuses a
// message that outgrows its assembly buffer.

#include <cstdint>

class RkNet;

// One request: body null sends the opcode alone.
struct SendRecord {
    std::uint16_t usDepartment = 0;
    std::uint16_t usCommand = 0;
    const void* pvBody = nullptr;
    std::uint32_t uiLength = 0;
};

class RequestFrame {
public:
    // Departments are below 64; the command keeps its low ten bits.
    static constexpr std::uint16_t Opcode(std::uint32_t uiDepartment, std::uint32_t uiCommand) {
        return static_cast<std::uint16_t>(uiDepartment << 10 | (uiCommand & 0x3FF));
    }

    // Appends the opcode to the message being built on `pkNet` (nothing without one).
    static void Begin(RkNet* pkNet, std::uint32_t uiDepartment, std::uint32_t uiCommand);
    // Sends what was appended, with `pvBody` as its last piece.
    static void End(RkNet* pkNet, const void* pvBody, std::uint32_t uiLength);
    // Begin, then End with the body.
    static void Send(RkNet* pkNet, std::uint32_t uiDepartment, std::uint32_t uiCommand,
                     const void* pvBody, std::uint32_t uiLength);
    static void Send(RkNet* pkNet, const SendRecord& kRecord);

    // Whether the player is in a mini house, where zone records are refused. Waits for the
    // field scene's mini-house map, which installs the question; none means "not inside".
    using MiniHouseQuery = bool (*)();
    static void SetMiniHouseQuery(MiniHouseQuery pfnQuery);
    static bool HasMiniHouseQuery();
    static bool IsInMiniHouse();
};
