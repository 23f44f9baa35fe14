#pragma once
// Shared set-up of the input tests: an input system over the scripted input service,
// with a keyboard and a mouse attached, and a trace recorder.

#include "engine/devices/NiDI8InputSystem.h"
#include "engine/devices/NiInputTrace.h"
#include "platform/FakeInputBackend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Collects the input traces while it lives.
class TraceRecorder {
public:
    TraceRecorder() {
        SetInputTraceSink([this](std::string_view text) { lines.emplace_back(text); });
    }
    ~TraceRecorder() { SetInputTraceSink({}); }
    bool Contains(const std::string& text) const {
        for (const std::string& line : lines) {
            if (line == text) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> lines;
};

class FakeInputTest : public ::testing::Test {
protected:
    static constexpr std::uint32_t kForegroundShared =
        NiInputSystem::FOREGROUND | NiInputSystem::NONEXCLUSIVE;

    void SetUp() override {
        keyboard = backend.AddKeyboard();
        mouse = backend.AddMouse();
        params.SetInputBackend(&backend);
        params.SetOwnerWindow(&window);
        params.SetKeyboardFlags(kForegroundShared);
        params.SetMouseFlags(kForegroundShared);
    }

    // Creates the system from `params`; null when creation failed.
    NiDI8InputSystem* Create() {
        system = NiInputSystem::Create(&params);
        return NiDynamicCast<NiDI8InputSystem>(system.Get());
    }

    // Creates the system and opens the mouse and the keyboard, as the program does.
    NiDI8InputSystem* Start() {
        NiDI8InputSystem* created = Create();
        EXPECT_NE(created, nullptr);
        if (created) {
            EXPECT_NE(created->OpenMouse(), nullptr);
            EXPECT_NE(created->OpenKeyboard(), nullptr);
        }
        return created;
    }

    platform::FakeInputBackend backend;
    std::shared_ptr<platform::FakeInputDevice> keyboard;
    std::shared_ptr<platform::FakeInputDevice> mouse;
    int window = 0; // its address stands for the owner window
    NiDI8InputSystem::DI8CreateParams params;
    NiInputSystemPtr system;
};
