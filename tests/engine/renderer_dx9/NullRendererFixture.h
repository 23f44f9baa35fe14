#pragma once
// Renderer tests over the recording null device: a capability profile, one adapter with
// a fake list of display modes, the device's call log and the renderer's trace lines.
// Every test leaves no device object and no renderer behind.

#include "engine/renderer_dx9/NiDX9AdapterDesc.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiDX9Trace.h"
#include "platform/D3D9NullDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class NullRendererTest : public ::testing::Test {
protected:
    static D3DDISPLAYMODE Mode(std::uint32_t width, std::uint32_t height, std::uint32_t rate) {
        return D3DDISPLAYMODE{width, height, rate, D3DFMT_X8R8G8B8};
    }

    void SetUp() override {
        NiDX9Renderer::StartupLibrary();
        NiDX9SetTraceSink([this](std::string_view line) { m_kTrace.emplace_back(line); });
        m_spModes->AddAdapter(Mode(1024, 768, 60),
                              {Mode(640, 480, 60), Mode(800, 600, 60), Mode(1024, 768, 60),
                               Mode(1024, 768, 75), Mode(1024, 768, 85)});
        UseProfile("modern");
    }

    void TearDown() override {
        m_spRenderer = nullptr;
        EXPECT_EQ(NiRenderer::GetRenderer(), nullptr);
        NiDX9Renderer::ShutdownLibrary();
        platform::SetDirect3DBackEnd({});
        NiDX9SetTraceSink({});
        EXPECT_EQ(platform::GetNullD3D9ObjectCount(), 0u);
    }

    // Installs the null device with a named profile. A test that changes m_kProfile
    // installs again (Install) before the first creation or enumeration.
    void UseProfile(const char* name) {
        const platform::D3D9NullProfile* profile = platform::FindD3D9NullProfile(name);
        ASSERT_NE(profile, nullptr) << name;
        m_kProfile = *profile;
        Install();
    }

    void Install() {
        platform::SetDirect3DBackEnd(platform::MakeNullDirect3DCreate9(
            platform::D3D9NullSetup{m_kProfile, m_spModes, m_spLog}));
    }

    // Windowed at the window's size with the given flags and the defaults otherwise.
    NiDX9Renderer* CreateWindowed(std::uint32_t flags = 0,
                                  std::uint32_t kind = NiDX9Renderer::DEVKIND_HAL_PURE) {
        m_spRenderer = NiDX9Renderer::Create(0, 0, flags, m_hWindow, m_hWindow, 0, kind);
        return m_spRenderer;
    }

    // The trace lines that begin with the text.
    std::vector<std::string> Traces(const std::string& start) const {
        std::vector<std::string> lines;
        for (const std::string& line : m_kTrace) {
            if (line.compare(0, start.size(), start) == 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    std::vector<std::string> CreateDeviceLines() const {
        return m_spLog->Matching("CreateDevice(");
    }

    std::shared_ptr<platform::FakeDisplayModeSource> m_spModes =
        std::make_shared<platform::FakeDisplayModeSource>();
    std::shared_ptr<platform::D3D9CallLog> m_spLog = std::make_shared<platform::D3D9CallLog>();
    platform::D3D9NullProfile m_kProfile;
    std::vector<std::string> m_kTrace;
    NiDX9RendererPtr m_spRenderer;
    HWND m_hWindow = reinterpret_cast<HWND>(0x5000);
};
