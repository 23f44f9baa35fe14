// Sprite windows on a renderer over the recording null device: only the shown frame is
// drawn, and the texture's device texture is reachable for the cursor's copy.

#include "engine/core/NiPixelData.h"
#include "tests/ui/WinRendererFixture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinSpr.h"

namespace {

// Adds a draw count to the renderer fixture. The test drives whole frames by hand and compares
// counts taken around each one, so draws already in the log do not matter.
class WinSprRenderTest : public WinRendererTest {
protected:
    std::size_t Draws() const { return m_spLog->Matching("DrawIndexedPrimitive").size(); }
};

TEST_F(WinSprRenderTest, OnlyTheShownFrameIsDrawn) {
    ASSERT_NE(CreateWindowed(), nullptr);
    ResetWinInput();
    m_pkMgr = new RkWinMgr();
    ASSERT_TRUE(m_pkMgr->Init());

    NiPixelDataPtr spPixels = new NiPixelData(64, 32, NiPixelFormat::RGBA32, 1, 1);
    NiSourceTexturePtr spTexture = NiSourceTexture::CreateFromPixelData(spPixels, {});
    ASSERT_NE(GetD3DTexture(spTexture), nullptr);
    EXPECT_EQ(GetD3DTexture(nullptr), nullptr);

    // Each entry is left, width, top, height, so the 64 x 32 texture is split into two 32 x 32
    // frames side by side.
    const RkSprRect akRects[] = {{0, 32, 0, 32}, {32, 32, 0, 32}};
    RkWinSpr* pkWin = RkWinSpr::New(
        10, 10, CreateSprDataFromTextureGrid(spTexture, false, akRects, 2), nullptr, "spr", 0);
    ASSERT_NE(pkWin, nullptr);
    m_pkMgr->Open(pkWin);

    auto drawOnce = [&] {
        EXPECT_TRUE(m_spRenderer->BeginFrame());
        EXPECT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(
            m_spRenderer->GetDefaultRenderTargetGroup(), NiRenderer::CLEAR_BACKBUFFER));
        // Taken after the target is bound and cleared, so the difference covers only what follows
        // from the manager's update on.
        const std::size_t uiBefore = Draws();
        m_pkMgr->Update(0.0f);
        m_pkMgr->Render(m_spRenderer);
        m_spRenderer->EndUsingRenderTargetGroup();
        m_spRenderer->EndFrame();
        m_spRenderer->DisplayFrame();
        return Draws() - uiBefore;
    };
    EXPECT_EQ(drawOnce(), 1u);
    // Another frame, now cut to 10 wide, must replace the first one: two draws would mean the old
    // frame stayed attached.
    pkWin->SetFrame(1);
    pkWin->SetSprWidthCut(10, false);
    EXPECT_EQ(drawOnce(), 1u);
    pkWin->ClearFrame();
    EXPECT_EQ(drawOnce(), 0u);
}

} // namespace
