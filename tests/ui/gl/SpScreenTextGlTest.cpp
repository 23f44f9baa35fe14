// A short laid-out text drawn by the window manager on the OpenGL device. Glyph shapes
// differ from font to font, so the image is checked against the laid-out quads: every
// drawn pixel lies on a quad, and takes that quad's colour blended over the background.

#include "tests/engine/renderer_dx9/gl/OrthoRendererFixture.h"
#include "tests/ui/TextTestSupport.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"

#include <cstdlib>

namespace {

class ScreenTextGlTest : public OrthoRendererGlTest {
protected:
    void ReleaseScene() override {
        SpScreenGeometryClip::SetClipCamera(nullptr);
        m_spFont = nullptr;
        if (m_pkMgr) {
            m_pkMgr->Shutdown();
            delete m_pkMgr;
            m_pkMgr = nullptr;
        }
    }

    RkWinMgr* m_pkMgr = nullptr;
    NiPointer<RkFont> m_spFont;
};

int Channel(std::uint32_t pixel, int shift) {
    return static_cast<int>((pixel >> shift) & 0xFF);
}

TEST_F(ScreenTextGlTest, GlyphsAreDrawnOnTheirQuadsInTheirColours) {
    m_pkMgr = new RkWinMgr();
    ASSERT_TRUE(m_pkMgr->Init());
    m_spFont = fonttest::MakeFont(14);
    ASSERT_TRUE(m_spFont->IsReady());
    const int left = 4;
    const int top = 20;
    RkWinText* win = RkWinText::New(left, top, 56, 30, m_spFont, nullptr, "text", 1);
    ASSERT_NE(win, nullptr);
    win->SetAlign(0);
    win->SetText("{color,red,HE}LL");
    m_pkMgr->Open(win);
    m_pkMgr->Update(0.0f);
    m_pkMgr->Render(m_spRenderer);

    const std::vector<texttest::Quad> quads = texttest::Quads(*win->GetTextGeometry());
    ASSERT_EQ(quads.size(), 4u);
    const std::vector<std::uint32_t> pixels = ReadBackBuffer();
    int red = 0;
    int white = 0;
    int stray = 0;
    for (int y = 0; y < static_cast<int>(kSize); ++y) {
        for (int x = 0; x < static_cast<int>(kSize); ++x) {
            const std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * kSize + x];
            const int r = Channel(pixel, 16);
            const int g = Channel(pixel, 8);
            if (r < 64) {
                continue; // the blue background, or a glyph's faint edge
            }
            const texttest::Quad* on = nullptr;
            for (const texttest::Quad& quad : quads) {
                if (x >= left + quad.m_fLeft - 1 && x <= left + quad.m_fLeft + quad.m_fWidth &&
                    y >= top + quad.m_fTop - 1 && y <= top + quad.m_fTop + quad.m_fHeight) {
                    on = &quad;
                }
            }
            if (!on) {
                ++stray;
                continue;
            }
            // Red over blue keeps green at 0; white over blue raises red and green alike.
            if (on->m_kColor.g == 0.0f) {
                EXPECT_LT(g, 32) << x << "," << y;
                ++red;
            } else {
                EXPECT_LT(std::abs(r - g), 32) << x << "," << y;
                ++white;
            }
        }
    }
    EXPECT_EQ(stray, 0);
    EXPECT_GT(red, 10);
    EXPECT_GT(white, 10);
}

} // namespace
