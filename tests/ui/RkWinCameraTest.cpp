// The UI camera: one unit per pixel of the back buffer with pixel centres on whole
// coordinates and y growing downwards. Checked on the frustum it fits and on where the
// null device's transforms put an open window's corners on the screen.

#include "ui/RkWinCamera.h"
#include "tests/ui/WinRendererFixture.h"

namespace {

struct ScreenCase {
    std::uint32_t m_uiWidth; // 0: no renderer
    std::uint32_t m_uiHeight;
    float m_fRight;
    float m_fTop;
    float m_fRootY;
};

class WinCameraTest : public WinRendererTest {
protected:
    // The point on the device's screen (Direct3D pixel coordinates, pixel centres on whole
    // numbers) that the current world, view, projection and viewport give a local point.
    NiPoint2 ToScreen(const NiPoint3& kLocal) const {
        const D3DMATRIX* apkMatrices[] = {&m_spRenderer->GetD3DWorld(), &m_spRenderer->GetD3DView(),
                                          &m_spRenderer->GetD3DProj()};
        float afIn[4] = {kLocal.x, kLocal.y, kLocal.z, 1.0f};
        for (const D3DMATRIX* pkMatrix : apkMatrices) {
            float afOut[4] = {};
            for (int c = 0; c < 4; ++c) {
                for (int r = 0; r < 4; ++r) {
                    afOut[c] += afIn[r] * pkMatrix->m[r][c];
                }
            }
            std::copy(afOut, afOut + 4, afIn);
        }
        const D3DVIEWPORT9& kPort = m_spRenderer->GetD3DViewport();
        const float fX = afIn[0] / afIn[3];
        const float fY = afIn[1] / afIn[3];
        return NiPoint2(kPort.X + (fX + 1.0f) * 0.5f * kPort.Width,
                        kPort.Y + (1.0f - fY) * 0.5f * kPort.Height);
    }

    // A 32 x 16 window at (x, y), opened and drawn through the manager's camera in one
    // frame: where its top-left and bottom-right corners land on the device's screen.
    // False (with a test failure) when it was not drawn once.
    bool DrawWindowCorners(std::int32_t x, std::int32_t y, NiPoint2& kTopLeft,
                           NiPoint2& kBottomRight) {
        RkWin* pkWin = new RkWin();
        EXPECT_TRUE(m_pkMgr->Register(pkWin));
        pkWin->Create(x, y, 32, 16, nullptr, "win", 0);
        pkWin->AttachChild(MakeQuad(0.0f, 0.0f, 32.0f, 16.0f));
        EXPECT_TRUE(m_pkMgr->Open(pkWin));
        m_pkMgr->Update(0.0f);
        EXPECT_TRUE(m_spRenderer->BeginFrame());
        EXPECT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(
            m_spRenderer->GetDefaultRenderTargetGroup(), NiRenderer::CLEAR_BACKBUFFER));
        m_spLog->Clear();
        m_pkMgr->Render(m_spRenderer);
        const bool bDrawn = m_spLog->Matching("DrawIndexedPrimitive").size() == 1u;
        EXPECT_TRUE(bDrawn);
        // The quad spans the window's own size from its origin.
        kTopLeft = ToScreen(NiPoint3(0.0f, 0.0f, 0.0f));
        kBottomRight = ToScreen(NiPoint3(32.0f, 16.0f, 0.0f));
        m_spRenderer->EndUsingRenderTargetGroup();
        m_spRenderer->EndFrame();
        m_spRenderer->DisplayFrame();
        return bDrawn;
    }
};

TEST_F(WinCameraTest, FitsTheFrustumToTheBackBufferOneUnitPerPixel) {
    const ScreenCase kCases[] = {
        {0, 0, 1024.5f, 767.5f, -768.0f}, // without a renderer: the default screen
        {1024, 768, 1024.5f, 767.5f, -768.0f},
        {800, 600, 800.5f, 599.5f, -600.0f},
        {1366, 705, 1366.5f, 704.5f, -705.0f},
    };
    for (const ScreenCase& kCase : kCases) {
        SCOPED_TRACE(kCase.m_uiWidth);
        if (kCase.m_uiWidth != 0) {
            m_spRenderer =
                NiDX9Renderer::Create(kCase.m_uiWidth, kCase.m_uiHeight, 0, m_hWindow, m_hWindow);
            ASSERT_NE(m_spRenderer, nullptr) << NiDX9Renderer::GetLastErrorString();
        }
        RkWinCameraPtr spCamera = new RkWinCamera(m_spRenderer);
        const NiFrustum& kFrustum = spCamera->GetViewFrustum();
        EXPECT_FLOAT_EQ(kFrustum.m_fLeft, 0.5f);
        EXPECT_FLOAT_EQ(kFrustum.m_fRight, kCase.m_fRight);
        EXPECT_FLOAT_EQ(kFrustum.m_fTop, kCase.m_fTop);
        EXPECT_FLOAT_EQ(kFrustum.m_fBottom, -0.5f);
        EXPECT_FLOAT_EQ(kFrustum.m_fNear, 1.0f);
        EXPECT_FLOAT_EQ(kFrustum.m_fFar, 10000.0f);
        EXPECT_TRUE(kFrustum.m_bOrtho);
        EXPECT_EQ(spCamera->GetUIRoot()->GetTranslate(), NiPoint3(0.0f, kCase.m_fRootY, 1.0f));
        EXPECT_EQ(spCamera->GetWorldDirection(), NiPoint3(0.0f, 0.0f, 1.0f));
        EXPECT_EQ(spCamera->GetWorldUpVector(), NiPoint3(0.0f, -1.0f, 0.0f));
        spCamera = nullptr;
        m_spRenderer = nullptr;
    }
}

TEST_F(WinCameraTest, AnOpenWindowCoversExactlyItsPixelsOnTheScreen) {
    m_spRenderer = NiDX9Renderer::Create(800, 600, 0, m_hWindow, m_hWindow);
    ASSERT_NE(m_spRenderer, nullptr) << NiDX9Renderer::GetLastErrorString();
    ResetWinInput();
    m_pkMgr = new RkWinMgr();
    ASSERT_TRUE(m_pkMgr->Init());

    NiPoint2 kTopLeft;
    NiPoint2 kBottomRight;
    ASSERT_TRUE(DrawWindowCorners(10, 20, kTopLeft, kBottomRight));
    // Direct3D puts pixel centres on whole coordinates, so a window covering pixels 10..41
    // and 20..35 has its edges half a pixel outside them.
    EXPECT_NEAR(kTopLeft.x, 9.5f, 1e-3f);
    EXPECT_NEAR(kTopLeft.y, 19.5f, 1e-3f);
    EXPECT_NEAR(kBottomRight.x, 41.5f, 1e-3f);
    EXPECT_NEAR(kBottomRight.y, 35.5f, 1e-3f);
    const D3DVIEWPORT9& kPort = m_spRenderer->GetD3DViewport();
    EXPECT_EQ(kPort.Width, 800u);
    EXPECT_EQ(kPort.Height, 600u);
}

// The renderer made anew at another size (full screen at the desktop's size after an
// 800 x 600 start): the window manager's next step fits its camera to the new screen, so a
// window laid out against the new screen's corner is drawn there, one unit a pixel, and the
// windows' root keeps its place in depth.
TEST_F(WinCameraTest, ARendererMadeAnewAtAnotherSizeIsSeenWholeAfterTheNextStep) {
    m_spRenderer = NiDX9Renderer::Create(800, 600, 0, m_hWindow, m_hWindow);
    ASSERT_NE(m_spRenderer, nullptr) << NiDX9Renderer::GetLastErrorString();
    ResetWinInput();
    m_pkMgr = new RkWinMgr();
    ASSERT_TRUE(m_pkMgr->Init());
    const float fRootDepth = m_pkMgr->GetRoot()->GetTranslate().z;
    // A screen layer's own camera (the combat texts keep one) follows the same way.
    RkWinCameraPtr spLayer = new RkWinCamera(m_spRenderer);
    EXPECT_FALSE(spLayer->FollowScreen()) << "fitted already";
    ASSERT_EQ(m_spRenderer->Recreate(1280, 1024, NiDX9Renderer::CREATE_STENCIL, nullptr, 0, 0, 1, 1,
                                     0, 1, 0),
              2u);
    EXPECT_TRUE(spLayer->FollowScreen());
    EXPECT_FLOAT_EQ(spLayer->GetViewFrustum().m_fRight, 1280.5f);
    EXPECT_EQ(spLayer->GetUIRoot()->GetTranslate(), NiPoint3(0.0f, -1024.0f, 1.0f));
    EXPECT_FALSE(spLayer->FollowScreen()) << "fitted once";
    spLayer = nullptr;
    m_pkMgr->ProcessRequests();
    EXPECT_EQ(RkWin::ms_uiScreenWidth, 1280u);
    EXPECT_EQ(RkWin::ms_uiScreenHeight, 1024u);
    const NiFrustum& kFrustum = m_pkMgr->GetCamera()->GetViewFrustum();
    EXPECT_FLOAT_EQ(kFrustum.m_fRight, 1280.5f);
    EXPECT_FLOAT_EQ(kFrustum.m_fTop, 1023.5f);
    EXPECT_EQ(m_pkMgr->GetRoot()->GetTranslate(), NiPoint3(0.0f, -1024.0f, fRootDepth));

    // A window in the new screen's bottom-right corner.
    NiPoint2 kTopLeft;
    NiPoint2 kBottomRight;
    ASSERT_TRUE(DrawWindowCorners(1248, 1008, kTopLeft, kBottomRight));
    EXPECT_NEAR(kTopLeft.x, 1247.5f, 1e-2f);
    EXPECT_NEAR(kTopLeft.y, 1007.5f, 1e-2f);
    EXPECT_NEAR(kBottomRight.x, 1279.5f, 1e-2f);
    EXPECT_NEAR(kBottomRight.y, 1023.5f, 1e-2f);
}

} // namespace
