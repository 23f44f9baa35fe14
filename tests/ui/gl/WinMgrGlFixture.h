#pragma once
// A window manager on the OpenGL device: the orthographic fixture's frame is ended at
// once, so a test draws its own frames (a render-to-texture pass is a frame of its own).

#include "effects/SoundMgr.h"
#include "tests/engine/renderer_dx9/gl/OrthoRendererFixture.h"
#include "tests/ui/WinTestSupport.h"
#include "ui/RkWinMgr.h"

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

    SoundMgr m_kSound;
    RkWinMgr* m_pkMgr = nullptr;
};
