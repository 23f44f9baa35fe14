#pragma once
// A private X server without a window manager, as a player's display may be: Xvfb started
// with a screen of the given size on a display number it picks itself (which it prints),
// stopped with the object. Display() is empty when it did not start (no Xvfb).

#include "platform/ChildProcess.h"

#include <string>

class PrivateXServer {
public:
    PrivateXServer(int width, int height) {
        platform::SpawnRequest request;
        request.m_kProgram = "Xvfb";
        request.m_kArguments = {"-displayfd", "1", "-screen", "0",
                                std::to_string(width) + "x" + std::to_string(height) + "x24",
                                "-nolisten", "tcp"};
        m_kServer.DiscardErrors(true);
        if (!m_kServer.Start(request)) {
            return;
        }
        std::string text;
        while (text.find('\n') == std::string::npos && !m_kServer.OutputEnded()) {
            if (m_kServer.Read(text, 10000) == 0 && text.empty()) {
                break;
            }
        }
        const std::size_t end = text.find('\n');
        if (end != std::string::npos && end > 0) {
            m_kDisplay = ":" + text.substr(0, end);
        }
    }
    ~PrivateXServer() {
        if (m_kServer.IsRunning()) {
            m_kServer.Terminate();
            m_kServer.Wait(10000);
        }
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    const std::string& Display() const { return m_kDisplay; }

private:
    platform::ChildProcess m_kServer;
    std::string m_kDisplay;
};
