#pragma once
// Tests of the render-state, light and constant managers over the null device: the
// engine's main library (for the default properties), a renderer on the "modern"
// profile unless a test picks another, and helpers that count the device calls made
// since the log was last cleared.

#include "NullRendererFixture.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/renderer_dx9/NiDX9LightManager.h"
#include "engine/renderer_dx9/NiDX9RenderState.h"

#include <cstdio>
#include <string>

class StateManagerTest : public NullRendererTest {
protected:
    void SetUp() override {
        NiMainInit();
        NullRendererTest::SetUp();
    }
    void TearDown() override {
        NullRendererTest::TearDown();
        NiMainShutdown();
    }

    // The renderer on the current profile, with the log cleared after creation.
    NiDX9Renderer* Start() {
        NiDX9Renderer* renderer = CreateWindowed();
        EXPECT_NE(renderer, nullptr) << NiDX9Renderer::GetLastErrorString();
        if (renderer) {
            m_pkState = renderer->GetRenderState();
            m_pkLights = renderer->GetLightManager();
        }
        m_spLog->Clear();
        return renderer;
    }

    std::size_t Calls(const std::string& prefix) const { return m_spLog->Matching(prefix).size(); }
    static std::string RenderStateLine(std::uint32_t state, std::uint32_t value) {
        char line[64];
        std::snprintf(line, sizeof(line), "SetRenderState(%u, %u)", state, value);
        return line;
    }
    // How often the device was told this render state (any value).
    std::size_t RenderStateCalls(std::uint32_t state) const {
        return Calls("SetRenderState(" + std::to_string(state) + ",");
    }
    // The value the device was last given for the state; -1 when it was not told.
    std::int64_t LastSent(std::uint32_t state) const {
        const auto lines = m_spLog->Matching("SetRenderState(" + std::to_string(state) + ",");
        if (lines.empty()) {
            return -1;
        }
        unsigned int s = 0;
        unsigned int v = 0;
        std::sscanf(lines.back().c_str(), "SetRenderState(%u, %u)", &s, &v);
        return v;
    }

    NiDX9RenderState* m_pkState = nullptr;
    NiDX9LightManager* m_pkLights = nullptr;
};
