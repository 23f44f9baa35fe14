#pragma once
// What the game screen's connections hand to their sockets, read back as messages: a
// socket that records every byte sent, and the reader that cuts the frames and takes the
// scramble off.

#include "platform/Socket.h"
#include "tests/app/NetTestSupport.h"

#include <cstdint>
#include <memory>
#include <vector>

using RequestBytes = std::vector<std::uint8_t>;

// The messages in what the socket sent: each frame's length prefix is cut off and its
// bytes unscrambled, the scramble running on from message to message.
inline std::vector<RequestBytes> RequestMessages(const RequestBytes& kSent) {
    std::vector<RequestBytes> kMessages;
    std::uint32_t uiIndex = 0;
    std::size_t uiAt = 0;
    while (uiAt < kSent.size()) {
        std::size_t uiLength = kSent[uiAt++];
        if (uiLength == 0) {
            uiLength = kSent.at(uiAt) | kSent.at(uiAt + 1) << 8;
            uiAt += 2;
        }
        const RequestBytes kBody(kSent.begin() + static_cast<long>(uiAt),
                                 kSent.begin() + static_cast<long>(uiAt + uiLength));
        kMessages.push_back(ScrambledAt(uiIndex, kBody));
        uiIndex = static_cast<std::uint32_t>((uiIndex + uiLength) % AppSettings::kPacketScrambleSize);
        uiAt += uiLength;
    }
    return kMessages;
}

// Every byte any connection of the test hands to its socket.
inline RequestBytes* g_pkRequestFrameSent = nullptr;

class RequestFrameSocket : public platform::TcpSocket {
public:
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
        g_pkRequestFrameSent->insert(g_pkRequestFrameSent->end(), data, data + size);
        moved = size;
        return platform::SocketResult::Done;
    }
    platform::SocketResult Receive(std::uint8_t*, std::size_t, std::size_t& moved) override {
        moved = 0;
        return m_bOpen ? platform::SocketResult::WouldBlock : platform::SocketResult::Failed;
    }

private:
    bool m_bOpen = false;
};

inline std::unique_ptr<platform::TcpSocket> MakeRequestFrameSocket() {
    return std::make_unique<RequestFrameSocket>();
}

