#pragma once
// Shared pieces of the connection tests: a framework that records what reaches it and
// takes the seed message as the real frameworks do, the scramble as the server sees it,
// and a bounded pump.

#include "app/AppSettings.h"
#include "app/RkFrameWork.h"
#include "app/RkNet.h"
#include "tests/support/TestWait.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

struct ReceivedPacket {
    std::uint32_t uiDepartment;
    std::uint32_t uiCommand;
    std::vector<std::uint8_t> kPayload;
};

class RecordingFrameWork : public RkFrameWork {
public:
    explicit RecordingFrameWork(RkNet* pkNet = nullptr) : m_pkNet(pkNet) {}
    std::int32_t OnPacket(std::uint32_t uiDepartment, std::uint32_t uiCommand, std::int32_t iLength,
                          const std::uint8_t* pucPayload) override {
        kPackets.push_back(
            {uiDepartment, uiCommand, std::vector<std::uint8_t>(pucPayload, pucPayload + iLength)});
        if (m_pkNet && uiDepartment == 2 && uiCommand == 7 && iLength >= 2) {
            m_pkNet->SetCipherSeed(static_cast<std::uint16_t>(pucPayload[0] | pucPayload[1] << 8));
        }
        return iLength;
    }
    std::vector<ReceivedPacket> kPackets;

private:
    RkNet* m_pkNet;
};

// The bytes the client sends for `plain` when its scramble index is `index`.
inline std::vector<std::uint8_t> ScrambledAt(std::uint32_t uiIndex,
                                             const std::vector<std::uint8_t>& kPlain) {
    const auto kTable = AppSettings::PacketScrambleTable();
    std::vector<std::uint8_t> kOut = kPlain;
    for (std::uint8_t& ucByte : kOut) {
        ucByte ^= kTable[uiIndex];
        uiIndex = (uiIndex + 1) % AppSettings::kPacketScrambleSize;
    }
    return kOut;
}

// g++ 12's optimiser takes the vector for the size it had before the bytes were added and
// reports a copy past its end; adding them grows it first.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wstringop-overread"
inline std::vector<std::uint8_t> Body(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                      std::vector<std::uint8_t> kPayload = {}) {
    const std::uint16_t usOpcode = static_cast<std::uint16_t>(uiDepartment << 10 | uiCommand);
    std::vector<std::uint8_t> kBody = {static_cast<std::uint8_t>(usOpcode & 0xFF),
                                       static_cast<std::uint8_t>(usOpcode >> 8)};
    kBody.insert(kBody.end(), kPayload.begin(), kPayload.end());
    return kBody;
}
#pragma GCC diagnostic pop

// Sends one message the way callers build it: the opcode, then the payload.
inline bool SendMessage(RkNet& kNet, std::uint32_t uiDepartment, std::uint32_t uiCommand,
                        const std::vector<std::uint8_t>& kPayload = {}) {
    const std::vector<std::uint8_t> kOpcode = Body(uiDepartment, uiCommand);
    kNet.Append(kOpcode.data(), 2);
    return kNet.Send(kPayload.data(), static_cast<std::uint32_t>(kPayload.size()));
}

// Polls the connection (ProcessPackets, then Flush) until `done` or the time limit.
inline bool PumpUntil(RkNet& kNet, RkFrameWork* pkHandler, const std::function<bool()>& done,
                      int iTimeoutMs = kTestEventWaitMs) {
    const auto kEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(iTimeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > kEnd) {
            return false;
        }
        kNet.ProcessPackets(pkHandler, 100);
        kNet.Flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
