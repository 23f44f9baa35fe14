/*
 * Opens a frame in SetUp and closes it in TearDown, so a test body only draws, records the shapes
 * it expects with Paint and asks CountWrong for the number of differing pixels. Paint changes just
 * the expected image and never touches the renderer. The back end is installed before the renderer
 * is created, and teardown undoes the steps roughly in reverse, with everything that hangs on the
 * renderer released first.
 */
#pragma once
// A renderer on the OpenGL device inside a frame, its camera orthographic over x, y in
// [-1, 1] looking down +z from z = -10, the background blue, with an expected image to
// paint and compare against what was drawn.

#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiPropertyState.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "tests/engine/renderer_dx9/gl/ExpectedImage.h"
#include "tests/platform/gl/GlDeviceFixture.h"

class OrthoRendererGlTest : public GlDeviceTest {
protected:
    // Has to match the colour given to SetBackgroundColor in SetUp: alpha FF, red 00, green 00,
    // blue FF is opaque (0, 0, 1).
    static constexpr std::uint32_t kBackground = 0xFF0000FF;
    static constexpr std::uint32_t kDontCare = 0;

    void SetUp() override {
        NiMainInit();
        NiDX9Renderer::StartupLibrary();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        platform::SetDirect3DBackEnd(platform::MakeGlDirect3DCreate9());
        m_hWindow = platform::CreateRenderWindow("geometry", kSize, kSize);
        ASSERT_NE(m_hWindow, nullptr) << platform::GetGlBackEndError();
        m_spRenderer = NiDX9Renderer::Create(0, 0, 0, m_hWindow, m_hWindow);
        ASSERT_NE(m_spRenderer, nullptr)
            << NiDX9Renderer::GetLastErrorString() << " " << platform::GetGlBackEndError();
        m_pkDevice = m_spRenderer->GetD3DDevice();
        m_spRenderer->SetBackgroundColor(NiColor(0.0f, 0.0f, 1.0f));
        m_spProperties = new NiPropertyState;
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(
            m_spRenderer->GetDefaultRenderTargetGroup(), 7));
        // Left, right, top, bottom, near, far. With the camera at z = -10, near 1 and far 100 keep
        // geometry from z = -9 to z = 90.
        NiFrustum frustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 100.0f);
        frustum.m_bOrtho = true;
        ASSERT_TRUE(m_spRenderer->SetCameraData(
            NiPoint3(0.0f, 0.0f, -10.0f), NiPoint3(0.0f, 0.0f, 1.0f), NiPoint3(0.0f, 1.0f, 0.0f),
            NiPoint3(1.0f, 0.0f, 0.0f), frustum, NiViewport{}));
        m_kExpected = ExpectedImage(kSize, kBackground, kDontCare);
    }

    void TearDown() override {
        // TearDown also runs after a failed assertion in SetUp, when there may be no renderer or
        // no open frame to end.
        if (m_spRenderer && m_spRenderer->GetFrameState() == NiRenderer::FRAMESTATE_INSIDE_FRAME) {
            m_spRenderer->EndUsingRenderTargetGroup();
            m_spRenderer->EndFrame();
            m_spRenderer->DisplayFrame();
        }
        ReleaseScene();
        m_spProperties = nullptr;
        m_spRenderer = nullptr;
        // This plain pointer came from the renderer, so it is cleared once the renderer is let go.
        m_pkDevice = nullptr;
        NiImageConverter::SetImageConverter(nullptr);
        NiDX9Renderer::ShutdownLibrary();
        platform::SetDirect3DBackEnd({});
        GlDeviceTest::TearDown();
        NiMainShutdown();
    }

    // What a test kept that must go before the renderer does.
    virtual void ReleaseScene() {}

    void Paint(float x1, float y1, float x2, float y2, std::uint32_t colour) {
        m_kExpected.Paint(x1, y1, x2, y2, colour);
    }
    std::uint32_t CountWrong(int tolerance = 3) {
        return m_kExpected.CountWrong(ReadBackBuffer(), tolerance);
    }

    NiDX9RendererPtr m_spRenderer;
    NiPointer<NiPropertyState> m_spProperties;
    ExpectedImage m_kExpected{kSize, kBackground, kDontCare};
};
