// Screen texts drawn by the window manager on the recording null device: one draw per
// glyph page, and clipped pages drawn through a narrowed UI camera.

#include "tests/engine/renderer_dx9/NullRendererFixture.h"
#include "tests/ui/TextTestSupport.h"
#include "tests/ui/WinTestSupport.h"
#include "ui/RkWinText.h"

namespace {

class TextRenderTest : public NullRendererTest {
protected:
    void TearDown() override {
        SpScreenGeometryClip::SetClipCamera(nullptr);
        m_spFont = nullptr;
        if (m_pkMgr) {
            m_pkMgr->Shutdown();
            delete m_pkMgr;
        }
        ResetWinInput();
        NullRendererTest::TearDown();
    }

    // Draws of one UI pass.
    std::size_t RenderPass() {
        EXPECT_TRUE(m_spRenderer->BeginFrame());
        EXPECT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(
            m_spRenderer->GetDefaultRenderTargetGroup(), NiRenderer::CLEAR_BACKBUFFER));
        const std::size_t before = Draws();
        m_pkMgr->Update(0.0f);
        m_pkMgr->Render(m_spRenderer);
        const std::size_t draws = Draws() - before;
        m_spRenderer->EndUsingRenderTargetGroup();
        m_spRenderer->EndFrame();
        m_spRenderer->DisplayFrame();
        return draws;
    }
    std::size_t Draws() const { return m_spLog->Matching("DrawIndexedPrimitive").size(); }

    RkWinMgr* m_pkMgr = nullptr;
    NiPointer<RkFont> m_spFont;
};

TEST_F(TextRenderTest, ATextIsOneDrawPerPageAndClippedPagesNeedTheClipCamera) {
    m_spModes->AddAdapter(Mode(800, 600, 60), {Mode(800, 600, 60)});
    ASSERT_NE(CreateWindowed(), nullptr);
    ResetWinInput();
    m_pkMgr = new RkWinMgr();
    ASSERT_TRUE(m_pkMgr->Init());
    m_spFont = fonttest::MakeFont();
    ASSERT_TRUE(m_spFont->IsReady());

    RkWinText* win = RkWinText::New(20, 30, 200, 40, m_spFont, nullptr, "text", 1);
    ASSERT_NE(win, nullptr);
    win->SetText("Hello {color,red,world}");
    m_pkMgr->Open(win);
    EXPECT_EQ(RenderPass(), 1u);
    EXPECT_EQ(texttest::Quads(*win->GetTextGeometry()).size(), 10u);

    // Clipped without the camera: nothing is drawn.
    win->GetTextGeometry()->SetClipEnabled(true);
    EXPECT_EQ(RenderPass(), 0u);

    // With the camera: drawn, between two camera changes.
    SpScreenGeometryClip::SetClipCamera(m_pkMgr->GetCamera());
    const std::size_t viewports = m_spLog->Matching("SetViewport").size();
    EXPECT_EQ(RenderPass(), 1u);
    EXPECT_GT(m_spLog->Matching("SetViewport").size(), viewports);
}

} // namespace
