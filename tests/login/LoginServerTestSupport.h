#pragma once
// What the login tests against the development server share: the session key its login
// role hands out for a world, the account screen as the other frameworks see it, and the
// pump that runs the framework manager's frames until a condition holds.

#include "app/RkFrameMgr.h"
#include "login/AccountFrameWork.h"
#include "tests/app/DevServerProcess.h"
#include "tests/support/TestWait.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

// The 64-byte key the login role's world choice hands out for a world (the world role
// checks it).
inline std::array<std::uint8_t, 64> DevServerWorldKey(std::uint8_t ucWorld) {
    std::array<std::uint8_t, 64> key{};
    for (std::size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<std::uint8_t>(ucWorld * 31 + i);
    }
    return key;
}

// The account screen as the other frameworks see it: it hears their messages, and a
// switch to it only counts.
class LoginTestAccount : public AccountFrameWork {
public:
    bool Start(const RkFrameRecord*) override {
        m_bRunning = true;
        ++m_iStarts;
        return true;
    }
    void Stop() override { m_bRunning = false; }
    void Update(float) override { DispatchQueuedMessages(); }
    void Render() override {}
    void HandleMessage(std::int32_t iKind, std::intptr_t, std::intptr_t) override {
        m_kHeard.push_back(iKind);
    }
    std::vector<std::int32_t> m_kHeard;
    int m_iStarts = 0;
};

// Runs the framework manager's frames, 0.02 s of frame time each, until kDone holds (at
// most kTestEventWait of real time), reading the server's lines between frames;
// kEachFrame runs after every frame's update.
inline bool PumpLoginFrames(DevServerProcess& kServer, float& fTime,
                            const std::function<bool()>& kDone,
                            const std::function<void()>& kEachFrame = {}) {
    const auto kEnd = std::chrono::steady_clock::now() + kTestEventWait;
    while (std::chrono::steady_clock::now() < kEnd) {
        RkFrameMgr::Instance().Update(fTime += 0.02f);
        if (kEachFrame) {
            kEachFrame();
        }
        if (kDone()) {
            return true;
        }
        kServer.Drain(5);
    }
    return false;
}
