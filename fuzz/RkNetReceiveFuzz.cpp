// Bytes from a server: whatever arrives, cutting messages out of the receive buffer and
// dispatching them must stay inside the buffers, hand on only non-negative payload
// lengths that fit the message buffer, and end the connection cleanly.
//
// Input: a sequence of chunks, each a length byte (0-255) followed by that many bytes;
// each chunk is what one receive call returns. The end of the input is the peer closing.

#include "app/Net.h"
#include "app/RkFrameWork.h"
#include "engine/core/NiPointer.h"
#include "fuzz/FuzzTarget.h"
#include "platform/Socket.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace rknet_receive_target {

namespace {

struct Script {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t read = 0;
};

Script g_script;

class ScriptedSocket : public platform::TcpSocket {
public:
    bool Open() override {
        m_bOpen = true;
        return true;
    }
    bool IsOpen() const override { return m_bOpen; }
    bool Connect(const std::uint8_t*, std::uint16_t, std::uint32_t) override { return m_bOpen; }
    void Close(std::uint32_t) override { m_bOpen = false; }
    platform::SocketResult Send(const std::uint8_t*, std::size_t size,
                                std::size_t& moved) override {
        moved = size;
        return m_bOpen ? platform::SocketResult::Done : platform::SocketResult::Failed;
    }
    platform::SocketResult Receive(std::uint8_t* data, std::size_t size,
                                   std::size_t& moved) override {
        moved = 0;
        if (!m_bOpen) {
            return platform::SocketResult::Failed;
        }
        if (g_script.read >= g_script.size) {
            return platform::SocketResult::Closed;
        }
        std::size_t chunk = g_script.data[g_script.read++];
        if (chunk == 0) {
            return platform::SocketResult::WouldBlock;
        }
        if (chunk > g_script.size - g_script.read) {
            chunk = g_script.size - g_script.read;
        }
        if (chunk > size) {
            chunk = size;
        }
        std::memcpy(data, g_script.data + g_script.read, chunk);
        g_script.read += chunk;
        moved = chunk;
        return platform::SocketResult::Done;
    }

private:
    bool m_bOpen = false;
};

std::unique_ptr<platform::TcpSocket> MakeScripted() {
    return std::make_unique<ScriptedSocket>();
}

class CheckingFrameWork : public RkFrameWork {
public:
    explicit CheckingFrameWork(Net* pkNet) : m_pkNet(pkNet) {}
    std::int32_t OnPacket(std::uint32_t uiDepartment, std::uint32_t uiCommand, std::int32_t iLength,
                          const std::uint8_t* pucPayload) override {
        if (iLength < 0 || iLength > 32763 || uiDepartment > 63 || uiCommand > 1023 ||
            !pucPayload) {
            std::abort();
        }
        std::uint32_t uiSum = 0;
        for (std::int32_t i = 0; i < iLength; ++i) {
            uiSum += pucPayload[i]; // every byte handed on must be readable
        }
        m_uiSum += uiSum;
        if (uiDepartment == 2 && uiCommand == 7 && iLength >= 2) {
            m_pkNet->SetCipherSeed(static_cast<std::uint16_t>(pucPayload[0] | pucPayload[1] << 8));
        }
        return iLength;
    }
    std::uint32_t m_uiSum = 0;

private:
    Net* m_pkNet;
};

} // namespace

// Longest input: receive chunks carrying messages of up to 32767 bytes.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    platform::SetTcpSocketFactory(&MakeScripted);
    g_script = Script{data, size, 0};
    {
        NiPointer<Net> spNet = new Net;
        CheckingFrameWork kHandler(spNet);
        if (!spNet->Connect(127, 0, 0, 1, 9)) {
            std::abort();
        }
        int iDisconnects = 0;
        for (int iFrame = 0; iFrame < 64 && spNet->IsConnected(); ++iFrame) {
            spNet->ProcessPackets(&kHandler, 100);
            spNet->Flush();
            if (spNet->IsClosed()) {
                ++iDisconnects;
            }
        }
        if (iDisconnects > 1) {
            std::abort();
        }
    }
    platform::SetTcpSocketFactory(nullptr);
    return 0;
}

} // namespace rknet_receive_target
