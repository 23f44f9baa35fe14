#pragma once
// Sockets that keep what the game's connections send, and the reader that splits it back
// into messages: each frame's length prefix cut off and its bytes unscrambled, the
// scramble running on from message to message of one connection.

#include "app/Net.h"
#include "app/NetMgr.h"
#include "platform/Socket.h"
#include "tests/app/NetTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using GameTestBytes = std::vector<std::uint8_t>;

// A name in a 20-byte field, zero-padded (the messages' character-name field).
inline GameTestBytes GameTestName20(const std::string& kName) {
    GameTestBytes kBytes(kName.begin(), kName.end());
    kBytes.resize(20, 0);
    return kBytes;
}

inline std::vector<GameTestBytes> GameTestMessages(const GameTestBytes& kSent) {
    std::vector<GameTestBytes> kMessages;
    std::uint32_t uiIndex = 0;
    std::size_t uiAt = 0;
    while (uiAt < kSent.size()) {
        std::size_t uiLength = kSent[uiAt++];
        if (uiLength == 0) {
            uiLength = kSent.at(uiAt) | kSent.at(uiAt + 1) << 8;
            uiAt += 2;
        }
        const GameTestBytes kBody(kSent.begin() + static_cast<long>(uiAt),
                                  kSent.begin() + static_cast<long>(uiAt + uiLength));
        kMessages.push_back(ScrambledAt(uiIndex, kBody));
        uiIndex = static_cast<std::uint32_t>((uiIndex + uiLength) % AppSettings::kPacketScrambleSize);
        uiAt += uiLength;
    }
    return kMessages;
}

// The messages sent since the last call: `uiTaken` counts those handed out before and
// moves past the new ones.
inline std::vector<GameTestBytes> GameTestNewMessages(const GameTestBytes& kSent,
                                                      std::size_t& uiTaken) {
    const std::vector<GameTestBytes> kAll = GameTestMessages(kSent);
    std::vector<GameTestBytes> kFresh(kAll.begin() + static_cast<long>(std::min(uiTaken, kAll.size())),
                                      kAll.end());
    uiTaken = kAll.size();
    return kFresh;
}

// A socket that keeps every byte sent into the buffer it was given, or into its own.
class GameTestSocket : public platform::TcpSocket {
public:
    explicit GameTestSocket(GameTestBytes* pkSent) : m_pkSent(pkSent ? pkSent : &m_kOwn) {}
    bool Open() override { return m_bOpen = true; }
    bool IsOpen() const override { return m_bOpen; }
    bool Connect(const std::uint8_t*, std::uint16_t, std::uint32_t) override { return m_bOpen; }
    void Close(std::uint32_t) override { m_bOpen = false; }
    platform::SocketResult Send(const std::uint8_t* data, std::size_t size,
                                std::size_t& moved) override {
        moved = 0;
        if (!m_bOpen) {
            return platform::SocketResult::Failed;
        }
        m_pkSent->insert(m_pkSent->end(), data, data + size);
        moved = size;
        return platform::SocketResult::Done;
    }
    platform::SocketResult Receive(std::uint8_t*, std::size_t, std::size_t& moved) override {
        moved = 0;
        return m_bOpen ? platform::SocketResult::WouldBlock : platform::SocketResult::Failed;
    }

private:
    GameTestBytes m_kOwn;
    GameTestBytes* m_pkSent;
    bool m_bOpen = false;
};

// The buffers of the sockets made next, in the order the connections make them (the
// network manager: login, world manager, then the zone connections); a socket made when
// the list is empty keeps its bytes to itself.
inline std::deque<GameTestBytes*>& GameTestSocketBuffers() {
    static std::deque<GameTestBytes*> s_kBuffers;
    return s_kBuffers;
}

inline std::unique_ptr<platform::TcpSocket> MakeGameTestSocket() {
    GameTestBytes* pkSent = nullptr;
    if (!GameTestSocketBuffers().empty()) {
        pkSent = GameTestSocketBuffers().front();
        GameTestSocketBuffers().pop_front();
    }
    return std::make_unique<GameTestSocket>(pkSent);
}

inline void ConnectGameTestNet(Net* pkNet) {
    pkNet->SetAddress("127.0.0.1");
    pkNet->SetPort(9000);
    ASSERT_TRUE(pkNet->ConnectStored());
}

// The network manager's login, world-manager and zone connections, made on sockets that
// keep what each sends into its buffer, and connected.
inline void ConnectGameTestNets(GameTestBytes& kLogin, GameTestBytes& kWorld, GameTestBytes& kZone) {
    platform::SetTcpSocketFactory(&MakeGameTestSocket);
    GameTestSocketBuffers() = {&kLogin, &kWorld, &kZone};
    ASSERT_TRUE(NetMgr::Instance().Initialize());
    GameTestSocketBuffers().clear();
    for (Net* pkNet : {NetMgr::Instance().GetZone(), NetMgr::Instance().GetWorld(),
                       NetMgr::Instance().GetLogin()}) {
        ConnectGameTestNet(pkNet);
    }
}

// A message as it goes out: the opcode (department << 10 | command), then the body.
inline GameTestBytes GameTestMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                     const GameTestBytes& kBody = {}) {
    const std::uint32_t uiOpcode = uiDepartment << 10 | uiCommand;
    GameTestBytes kMessage = {static_cast<std::uint8_t>(uiOpcode & 0xFF),
                              static_cast<std::uint8_t>(uiOpcode >> 8)};
    kMessage.insert(kMessage.end(), kBody.begin(), kBody.end());
    return kMessage;
}
