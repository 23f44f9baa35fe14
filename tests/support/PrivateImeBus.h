#pragma once
// A private D-Bus bus (dbus-daemon on a socket of its own, its configuration in a temporary
// folder) with the scripted input-method service on it (the ime_bus_peer program named by
// IME_BUS_PEER).
// The service prints one line for each call it gets; the tests wait for them.

#include "platform/ChildProcess.h"
#include "tests/support/TestTempFolder.h"
#include "tests/support/TestWait.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

class PrivateImeBus {
public:
    PrivateImeBus() = default;
    PrivateImeBus(const PrivateImeBus&) = delete;
    PrivateImeBus& operator=(const PrivateImeBus&) = delete;
    ~PrivateImeBus() {
        m_kPeer.CloseInput();
        if (m_kPeer.Wait(2000) < 0) {
            m_kPeer.Kill();
        }
        m_kDaemon.Kill();
    }

    // Starts the bus and the service; false with the reason in GetError().
    bool Start() {
        const char* pcPeer = std::getenv("IME_BUS_PEER");
        if (!pcPeer) {
            m_kError = "IME_BUS_PEER names no program";
            return false;
        }
        const std::string kConfig = (m_kFolder.Path() / "bus.conf").string();
        // The daemon makes its socket under /tmp with a name of its own: a socket path in
        // the test's folder outgrew the 108 bytes a socket address holds when the build
        // folder lay deep (a clone in a long temporary path), and no bus started.
        std::ofstream(kConfig)
            << "<busconfig><type>session</type><listen>unix:tmpdir=/tmp"
            << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
               "<allow own=\"*\"/></policy></busconfig>\n";
        // It says on its error output that it may not raise its file limit.
        m_kDaemon.DiscardErrors(true);
        if (!m_kDaemon.Start({"dbus-daemon", {"--config-file=" + kConfig, "--nofork",
                                              "--print-address"}})) {
            m_kError = "dbus-daemon cannot be started";
            return false;
        }
        m_kAddress = ReadLine(m_kDaemon, m_kDaemonOutput);
        if (m_kAddress.empty()) {
            m_kError = "dbus-daemon printed no address";
            return false;
        }
        m_kPeer.DiscardErrors(false);
        // The service is built with the sanitizers; GLib's caches it keeps to the end are
        // no leaks of ours.
        if (!m_kPeer.Start({pcPeer, {"--address", m_kAddress, "--max-seconds", "120"}},
                           {{"ASAN_OPTIONS", "detect_leaks=0"}})) {
            m_kError = "the input-method service cannot be started";
            return false;
        }
        if (ReadLine(m_kPeer, m_kPeerOutput) != "ready") {
            m_kError = "the input-method service did not take its name";
            return false;
        }
        return true;
    }
    const std::string& GetAddress() const { return m_kAddress; }
    const std::string& GetError() const { return m_kError; }

    // Waits for the service's next call line that starts with `prefix` (lines before it
    // are passed over); empty after the wait.
    std::string WaitForCall(const std::string& prefix, int timeoutMs = 10000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            const std::string line = ReadLine(m_kPeer, m_kPeerOutput, 100);
            if (line.rfind(prefix, 0) == 0) {
                return line;
            }
        }
        return {};
    }

private:
    // One line of the child's output within the time; empty when none came.
    static std::string ReadLine(platform::ChildProcess& child, std::string& buffer,
                                int timeoutMs = 10000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (true) {
            const std::size_t newline = buffer.find('\n');
            if (newline != std::string::npos) {
                std::string line = buffer.substr(0, newline);
                buffer.erase(0, newline + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || child.OutputEnded()) {
                return {};
            }
            child.Read(buffer, static_cast<int>(left.count()));
        }
    }

    TestTempFolder m_kFolder{"ime_bus"};
    platform::ChildProcess m_kDaemon;
    platform::ChildProcess m_kPeer;
    std::string m_kDaemonOutput;
    std::string m_kPeerOutput;
    std::string m_kAddress;
    std::string m_kError;
};
