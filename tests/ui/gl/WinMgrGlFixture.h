#pragma once
// A window manager on the OpenGL device: the orthographic fixture's frame is ended at
// once, so a test draws its own frames (a render-to-texture pass is a frame of its own).

#include "tests/engine/renderer_dx9/gl/OrthoRendererFixture.h"
#include "tests/ui/WinTestSupport.h"
#include "ui/RkWinMgr.h"

#include <cstdint>
#include <vector>

class WinMgrGlTest : public OrthoRendererGlTest {
protected:
    void SetUp() override {
        OrthoRendererGlTest::SetUp();
        m_spRenderer->EndUsingRenderTargetGroup();
        m_spRenderer->EndFrame();
        m_spRenderer->DisplayFrame();
        ResetWinInput();
    }
    void ReleaseScene() override {
        if (m_pkMgr) {
            m_pkMgr->Shutdown();
            delete m_pkMgr;
            m_pkMgr = nullptr;
        }
        ResetWinInput();
    }

    // One frame of the open windows on a cleared back buffer; its pixels before it is
    // shown (none when the frame could not begin).
    std::vector<std::uint32_t> DrawWindows() {
        m_pkMgr->GetRoot()->UpdateProperties();
        m_pkMgr->Update(0.0f);
        if (!m_spRenderer->BeginFrame()) {
            ADD_FAILURE() << "the frame did not begin";
            return {};
        }
        EXPECT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(
            m_spRenderer->GetDefaultRenderTargetGroup(),
            NiRenderer::CLEAR_BACKBUFFER | NiRenderer::CLEAR_ZBUFFER | NiRenderer::CLEAR_STENCIL));
        m_pkMgr->Render(m_spRenderer);
        std::vector<std::uint32_t> pixels = ReadBackBuffer();
        m_spRenderer->EndUsingRenderTargetGroup();
        m_spRenderer->EndFrame();
        m_spRenderer->DisplayFrame();
        return pixels;
    }

    RkWinMgr* m_pkMgr = nullptr;
};
